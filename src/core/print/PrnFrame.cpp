/*
 * Lets the user choose printer, paper bin and quality for one print job and keeps widgets, program
 * printer and job file in step. InitFrame() restores the stored choice, applies it and saves it
 * again; afterwards each change by the user is applied and saved by its slot. Bin names and bin
 * numbers are held in two parallel lists, so an index in the bin box is also the index of the
 * number. A loading flag silences the slots while code fills the boxes. The printer has to be
 * selected before its bins are read, because they are asked for by the current printer's name.
 */
#include "core/print/PrnFrame.h"
#include "platform/LineFile.h"
#include "core/forms/FmBldDialog.h"
#include "platform/MsgBox.h"
#include "platform/print/PrinterSystem.h"
#include "shared/VarGlobal.h"
#include "platform/WaitCursor.h"
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QSaveFile>
#include <QtCore/QTextStream>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

namespace {
// The job key of the frame initialised last (print dialogs are modal: one frame at a time).
QString g_jobKey;

}

TPrnAuswahl::TPrnAuswahl(QWidget* parent) : QWidget(parent)
{
    setObjectName("PrnAuswahl1");
    auto* gDrucker = new QGroupBox("Drucker", this);
    gDrucker->setObjectName("GBDrucker");
    CBPrn = new QComboBox(gDrucker);
    CBPrn->setObjectName("CBPrn");
    CBPrn->setEditable(false);   // installed printers only
    CBPrn->setMinimumContentsLength(24);
    CBSchacht = new QComboBox(gDrucker);
    CBSchacht->setObjectName("CBSchacht");
    CBSchacht->setEditable(false);
    auto* fl = new QFormLayout(gDrucker);
    fl->addRow("Name:", CBPrn);
    fl->addRow("Schacht:", CBSchacht);

    auto* gQual = new QGroupBox("Qualität", this);
    gQual->setObjectName("GBQualitaet");
    RB0 = new QRadioButton("Entwurf", gQual);
    RB0->setObjectName("RB0");
    RB1 = new QRadioButton("Mittel", gQual);
    RB1->setObjectName("RB1");
    RB2 = new QRadioButton("Hoch", gQual);
    RB2->setObjectName("RB2");
    RB1->setChecked(true);
    auto* ql = new QVBoxLayout(gQual);
    ql->addWidget(RB0);
    ql->addWidget(RB1);
    ql->addWidget(RB2);

    auto* hl = new QHBoxLayout(this);
    hl->setContentsMargins(0, 0, 0, 0);
    hl->addWidget(gDrucker, 1);
    hl->addWidget(gQual);

    connect(CBPrn, &QComboBox::currentIndexChanged, this, &TPrnAuswahl::CBPrnChange);
    connect(CBSchacht, &QComboBox::currentIndexChanged, this, &TPrnAuswahl::CBSchachtChange);
    // clicked comes from the user only, so setChecked() in InitFrame() does not trigger a save.
    for (QRadioButton* b : {RB0, RB1, RB2}) connect(b, &QRadioButton::clicked, this, &TPrnAuswahl::RBClick);
}

QString TPrnAuswahl::JobDatei(const QString& FBez) { return AktDataDir + "/User/" + FBez + ".cfg"; }

int TPrnAuswahl::Qualitaet() const { return RB0->isChecked() ? 0 : RB2->isChecked() ? 2 : 1; }

void TPrnAuswahl::InitFrame(const QString& FBez)
{
    // Filling the boxes emits index changes; without the flag the slots would save half-loaded
    // values over the job file.
    m_loading = true;
    TFmBldDlg::InitFormFonts(this);
    m_jobKey = FBez;
    g_jobKey = FBez;

    QStringList printers = PrinterSystem::backend().printerNames();
    printers.sort(Qt::CaseInsensitive);
    CBPrn->clear();
    CBPrn->addItems(printers);
    CBSchacht->clear();
    LBSchachttext.clear();
    LBSchachtNummer.clear();

    LBPrn = LineFile::read(JobDatei(FBez));
    while (!LBPrn.isEmpty() && LBPrn.last().isEmpty()) LBPrn.removeLast();

    bool ok = true;
    // Falls back to the program's current printer, or to the first in the list if that one is not
    // installed; then the program printer is switched as well, so that box and printer agree.
    auto selectCurrent = [&] {
        CBPrn->setCurrentIndex(CBPrn->findText(PrinterSystem::currentPrinterName()));
        if (CBPrn->currentIndex() < 0 && CBPrn->count() > 0) {
            CBPrn->setCurrentIndex(0);
            PrinterSystem::selectPrinter(CBPrn->currentText());
        }
        ok = LadeSchacht();
        if (ok) FuelleSchacht();
    };

    if (LBPrn.isEmpty()) {
        if (CBPrn->count() > 0) selectCurrent();
        RB1->setChecked(true);
    } else {
        // A stored printer that is no longer installed loses its bin too, since bin numbers belong
        // to a printer; the stored quality is still used below.
        const int stored = CBPrn->findText(LBPrn.value(0));
        if (stored < 0) {
            if (CBPrn->count() > 0) selectCurrent();
        } else {
            CBPrn->setCurrentIndex(stored);
            PrinterSystem::selectPrinter(CBPrn->currentText());
            ok = LadeSchacht();
            if (ok) {
                FuelleSchacht();
                bool num = false;
                const int bin = LBPrn.value(1).trimmed().toInt(&num);
                // Going through int normalises the text, so "07" finds the entry "7". Unreadable
                // text and -1 give no match, and the first bin stays selected.
                const int idx = num && bin != -1 ? LBSchachtNummer.indexOf(QString::number(bin)) : -1;
                if (idx >= 0) CBSchacht->setCurrentIndex(idx);
            }
        }
        const QString q = LBPrn.value(2).trimmed();
        // Set first as the default, so a missing or unknown value ends as "Mittel".
        RB1->setChecked(true);
        if (q == "0") RB0->setChecked(true);
        else if (q == "2") RB2->setChecked(true);
    }

    // With no printer, or with bins that could not be read, nothing is applied and the existing
    // job file stays untouched.
    if (ok && CBPrn->currentIndex() >= 0) {
        if (CBSchacht->count() > 0) Schachtsetzen(CBSchacht->currentIndex());
        QualitaetSetzen();
        Speichern();
    }
    m_loading = false;
}

bool TPrnAuswahl::LadeSchacht()
{
    LBSchachttext.clear();
    LBSchachtNummer.clear();
    const QString name = PrinterSystem::currentPrinterName();
    // No current printer is not an error: the lists stay empty and no message appears.
    if (name.isEmpty()) return true;
    QList<PrinterSystem::Bin> bins;
    QString error;
    if (!PrinterSystem::backend().bins(name, bins, &error)) {
        MsgBox::error("DeviceCapabilities reports different number of bins and bin names!", this);
        return false;
    }
    for (const PrinterSystem::Bin& b : bins) {
        // Shortening affects only the display; a bin is identified by its number.
        LBSchachttext << b.name.left(24);
        LBSchachtNummer << QString::number(b.number);
    }
    return true;
}

void TPrnAuswahl::FuelleSchacht()
{
    // Restores the former state instead of clearing it, because InitFrame() calls this while its
    // own loading is still going on.
    const bool was = m_loading;
    m_loading = true;
    CBSchacht->clear();
    CBSchacht->addItems(LBSchachttext);
    if (CBSchacht->count() > 0) CBSchacht->setCurrentIndex(0);
    m_loading = was;
}

void TPrnAuswahl::Schachtsetzen(int index)
{
    // Also covers an empty bin list and the -1 of an empty box.
    if (index < 0 || index >= LBSchachtNummer.size()) return;
    PrinterSystem::backend().applyBin(PrinterSystem::printer(), LBSchachtNummer[index].toInt());
}

void TPrnAuswahl::QualitaetSetzen()
{
    if (CBPrn->currentIndex() < 0) return;
    PrinterSystem::backend().applyQuality(PrinterSystem::printer(), PrinterSystem::Quality(Qualitaet()));
}

void TPrnAuswahl::Speichern()
{
    if (CBPrn->currentIndex() < 0) return;
    // A printer without bins is stored with "-1", which InitFrame() reads as no bin choice.
    LBPrn = QStringList{CBPrn->currentText(),
                        CBSchacht->count() > 0 ? LBSchachtNummer.value(CBSchacht->currentIndex(), "-1") : QString("-1"),
                        QString::number(Qualitaet())};
    // A file that cannot be written is passed over; the old one stays as it was.
    QDir().mkpath(AktDataDir + "/User");
    LineFile::write(JobDatei(m_jobKey), LBPrn);
}

void TPrnAuswahl::CBPrnChange()
{
    if (m_loading || CBPrn->currentIndex() < 0) return;
    PrinterSystem::selectPrinter(CBPrn->currentText());
    // Emptying the box would otherwise call CBSchachtChange(), which would save the new printer
    // with no bin.
    m_loading = true;
    CBSchacht->clear();
    m_loading = false;
    bool ok;
    {
        WaitCursor wc;
        ok = LadeSchacht();
    }
    // The new printer is already selected here, but the bin box stays empty and the job file keeps
    // its previous content.
    if (!ok) return;
    FuelleSchacht();
    if (CBSchacht->count() > 0) Schachtsetzen(CBSchacht->currentIndex());
    Speichern();
}

void TPrnAuswahl::CBSchachtChange()
{
    if (m_loading) return;
    if (CBSchacht->count() > 0) Schachtsetzen(CBSchacht->currentIndex());
    Speichern();
}

void TPrnAuswahl::RBClick()
{
    if (m_loading) return;
    QualitaetSetzen();
    Speichern();
}
