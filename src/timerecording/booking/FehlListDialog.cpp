/*
 * Shows the text file named in ErrorFilBez in a read-only box and prints what the box holds. The
 * opener sets ErrorFilBez first, because showing the dialog triggers showEvent, which calls
 * FormActivate to read the file as UTF-8. Printing works from the box and borrows the preview
 * object of the global PrnPrevDlg, switched to direct print for the length of the job.
 */
#include "timerecording/booking/FehlListDialog.h"
#include "core/forms/FmBldDialog.h"
#include "core/print/PrintForms.h"
#include "core/print/PrnPrevDialog.h"
#include "core/print/PrnStandard.h"
#include "platform/MsgBox.h"
#include "platform/print/PrintPreview.h"
#include "shared/VarGlobal.h"
#include "platform/WaitCursor.h"
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QFontDatabase>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QVBoxLayout>

TFehlListDlg::TFehlListDlg(QWidget* owner) : QDialog(owner)
{
    setObjectName("FehlListDlg");
    setWindowTitle("Fehlerliste");
    RE1 = new QTextEdit(this);
    RE1->setObjectName("RE1");
    RE1->setReadOnly(true);
    RE1->setLineWrapMode(QTextEdit::NoWrap);
    // $F0FBFF, the cream of read-only fields.
    RE1->setStyleSheet("QTextEdit { background-color: #FFFBF0; }");
    BtnDrucken = new QPushButton("&Drucken", this);
    BtnDrucken->setObjectName("BtnDrucken");
    BtnBeenden = new QPushButton("&Beenden", this);
    BtnBeenden->setObjectName("BtnBeenden");
    auto* unten = new QHBoxLayout;
    unten->addStretch(1);
    unten->addWidget(BtnDrucken);
    unten->addWidget(BtnBeenden);
    auto* vl = new QVBoxLayout(this);
    vl->addWidget(RE1, 1);
    vl->addLayout(unten);
    resize(900, 540);   // a report line of the usual length without scrolling
    connect(BtnDrucken, &QPushButton::clicked, this, &TFehlListDlg::BtnDruckenClick);
    connect(BtnBeenden, &QPushButton::clicked, this, &QDialog::accept);
    TFmBldDlg::InitFormFonts(this);
    // The report lines up its fields with blanks (" - Jahr        : "): they stand in a column
    // only in a font of fixed pitch.
    QFont fest = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fest.setPointSizeF(RE1->font().pointSizeF());
    RE1->setFont(fest);
}

void TFehlListDlg::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Runs at each show event, so a dialog that is shown again reads the file afresh.
    FormActivate();
}

void TFehlListDlg::FormActivate()
{
    QFile f(ErrorFilBez);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        // Emptied before the message, so that text of an earlier load does not stand under the
        // name of a file that could not be read.
        RE1->clear();
        MsgBox::error("Die Fehlerliste <" + MsgBox::shorten(ErrorFilBez, 120) + "> kann nicht gelesen werden.", this);
        return;
    }
    RE1->setPlainText(QString::fromUtf8(f.readAll()));
}

void TFehlListDlg::BtnDruckenClick()
{
    if (!PrnPrevDlg) return;
    // Taken from the box and not from the file, so the paper matches the screen even if the file
    // has changed since. An empty box still gives one empty line.
    const QStringList zeilen = RE1->toPlainText().split('\n');
    PrintPreview& pp = *PrnPrevDlg->PP1;
    WaitCursor busy;
    // The flag sits on the shared preview object and outlives this method. It is therefore reset
    // on both ways out, also when printing throws, or the next user of the preview would find it
    // still set.
    pp.setDirectPrint(true);
    try {
        PrnBericht b(PrnHochformat, QFileInfo(ErrorFilBez).fileName());
        b.Drucken([&](PrnBericht& r) {
            for (const QString& z : zeilen) {
                r.Platz(130);
                PrnTextGekuerzt(RandLinks, r.Y, 9, RandRechts - RandLinks, fsNone, z, alLinks);
                // Empty lines advance by the same 42 units, so the gaps of the report are kept on
                // paper.
                r.Y += 42;
            }
        });
    } catch (...) {
        pp.setDirectPrint(false);
        throw;
    }
    pp.setDirectPrint(false);
    busy.release();
    if (pp.directPrintFailed()) MsgBox::error("Der Drucker konnte nicht gestartet werden. Es wurde nichts gedruckt.", this);
}
