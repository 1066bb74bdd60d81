/*
 * Runs a print job from the choice of printer to paper or preview. Both buttons take the same
 * path: ask the derived dialog for permission, pass the copy count to the shared printer, draw the
 * report into the preview component, then call the follow-up hook. They differ in the direct-print
 * switch of that component, which has to be set before drawing starts. The global print forms must
 * exist before either button is used.
 */
#include "core/print/PrinterDialog.h"
#include "core/print/PrintForms.h"
#include "core/print/PrnFrame.h"
#include "core/print/PrnPrevDialog.h"
#include "core/forms/FmBldDialog.h"
#include "platform/MsgBox.h"
#include "platform/print/PrintPreview.h"
#include "platform/print/PrinterSystem.h"
#include "shared/VarGlobal.h"
#include "platform/WaitCursor.h"
#include <QtCore/QPointer>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QVBoxLayout>
#include <exception>

TPrinterDlg::TPrinterDlg(const QString& jobKey, QWidget* owner) : QDialog(owner)
{
    if (QWidget* w = QApplication::activeWindow()) setWindowIcon(w->windowIcon());
    PrnAuswahl1 = new TPrnAuswahl(this);
    GBOptionen = new QGroupBox("Druckoptionen", this);
    GBOptionen->setObjectName("GBOptionen");
    // The layout installs itself in the group box, which then owns it.
    new QVBoxLayout(GBOptionen);

    LKopien = new QLabel("Anzahl Kopien:", this);
    SEKopien = new QSpinBox(this);
    SEKopien->setObjectName("SEKopien");
    SEKopien->setRange(1, 100);
    SEKopien->setValue(1);
    LKopien->setBuddy(SEKopien);

    BtnDrucken = new QPushButton("Drucken", this);
    BtnDrucken->setObjectName("BtnDrucken");
    BtnVorschau = new QPushButton("Vorschau", this);
    BtnVorschau->setObjectName("BtnVorschau");
    BtnVorschau->setDefault(true);
    BtnAbbrechen = new QPushButton("Abbrechen", this);
    BtnAbbrechen->setObjectName("BtnAbbrechen");

    auto* kl = new QHBoxLayout;
    kl->addWidget(LKopien);
    kl->addWidget(SEKopien);
    kl->addStretch(1);
    auto* bl = new QHBoxLayout;
    bl->addStretch(1);
    bl->addWidget(BtnDrucken);
    bl->addWidget(BtnVorschau);
    bl->addWidget(BtnAbbrechen);
    auto* vl = new QVBoxLayout(this);
    vl->addWidget(PrnAuswahl1);
    vl->addWidget(GBOptionen, 1);
    vl->addLayout(kl);
    vl->addLayout(bl);

    connect(BtnDrucken, &QPushButton::clicked, this, &TPrinterDlg::BtnDruckenClick);
    connect(BtnVorschau, &QPushButton::clicked, this, &TPrinterDlg::BtnVorschauClick);
    connect(BtnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);

    // Opening the dialog already has an effect: this call selects the job's printer and, if that
    // works, writes the job file, even when the user cancels later.
    PrnAuswahl1->InitFrame(jobKey);
    TFmBldDlg::InitFormFonts(this);
}

void TPrinterDlg::KopienInOptionen()
{
    // Takes both widgets out of whichever nested row holds them; they stay alive as children of
    // the dialog and can be placed again.
    for (QLayout* l : layout()->findChildren<QLayout*>()) {
        l->removeWidget(LKopien);
        l->removeWidget(SEKopien);
    }
    auto* kl = new QHBoxLayout;
    kl->addWidget(LKopien);
    kl->addWidget(SEKopien);
    kl->addStretch(1);
    // The cast is unchecked, so a derived dialog must not give GBOptionen another kind of layout.
    static_cast<QVBoxLayout*>(GBOptionen->layout())->addLayout(kl);
}

void TPrinterDlg::SetKopienSichtbar(bool on)
{
    LKopien->setVisible(on);
    SEKopien->setVisible(on);
}

int TPrinterDlg::Ausfuehren()
{
    adjustSize();
    // Centred across, but with only a third of the spare height above: in an area 1000 wide and
    // 900 high, a dialog of 400 x 300 lands 300 from the left and 200 from the top.
    move(ClientLinks + (ClientRechts - ClientLinks - width()) / 2,
         ClientOben + (ClientUnten - ClientOben - height()) / 3);
    return exec();
}

void TPrinterDlg::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Runs before the focus is chosen, because a derived dialog may hide the copies box here.
    FormActivate();
    if (SEKopien->isVisible()) SEKopien->setFocus();
    else BtnVorschau->setFocus();
}

bool TPrinterDlg::RunReport()
{
    try {
        PrintReport();
        return true;
    } catch (const std::exception& e) {
        // Drops the pages drawn before the exception, so that no partial report is left behind.
        if (PrnPrevDlg) PrnPrevDlg->PP1->clear();
        MsgBox::error(QString("Der Druck konnte nicht erstellt werden:\n%1").arg(QString::fromUtf8(e.what())), this);
        return false;
    }
}

void TPrinterDlg::BtnDruckenClick()
{
    // A refusal returns before the printer or the preview is touched.
    if (!VorDemDruck(true)) return;
    AnzKopien = SEKopien->value();
    PrinterSystem::printer().setCopyCount(AnzKopien);
    WaitCursor busy;
    PrnPrevDlg->PP1->setDirectPrint(true);
    const bool ok = RunReport();
    // RunReport() turns standard exceptions into false, so this reset is reached after a failed
    // report too and later prints do not inherit the direct mode.
    PrnPrevDlg->PP1->setDirectPrint(false);
    // The wait cursor has to go before a message box asks for a click.
    busy.release();
    if (ok && PrnPrevDlg->PP1->directPrintFailed())
        MsgBox::error("Der Drucker konnte nicht gestartet werden. Es wurde nichts gedruckt.", this);
    else if (ok)
        NachDemDruck(true);
    // The dialog closes with "accepted" even after a failed print; only VorDemDruck() keeps it
    // open.
    accept();
}

void TPrinterDlg::BtnVorschauClick()
{
    if (!VorDemDruck(false)) return;
    WaitCursor busy;
    AnzKopien = SEKopien->value();
    PrinterSystem::printer().setCopyCount(AnzKopien);
    PrnPrevDlg->PP1->setDirectPrint(false);
    const bool ok = RunReport();
    busy.release();
    if (ok) {
        // Called once the report is drawn, before the preview is shown; printing from the preview
        // is reported separately through the callback below.
        NachDemDruck(false);
        PrnPrevDlg->Titel = PreviewTitle();
        // In a scripted run the preview stays open after this returns: only a dialog that still
        // exists hears of its printing.
        QPointer<TPrinterDlg> selbst(this);
        PrnPrevDlg->ShowPreview([selbst](int von, int bis) {
            if (selbst) selbst->NachDemVorschauDruck(von, bis);
        });
    }
    accept();
}
