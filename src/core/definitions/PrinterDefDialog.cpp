/*
 * Adds five check boxes to the option group of the common printer dialog and passes their state to
 * the definitions print. The caller sets Alle or Nr before the dialog is activated, because
 * FormActivate turns them into ticks. PrintReport then reads only the boxes, so the user's changes
 * count.
 */
#include "core/definitions/PrinterDefDialog.h"
#include "core/forms/WindowParts.h"
#include "core/app/MainForm.h"
#include "core/definitions/DefDrucken.h"
#include "shared/VarGlobal.h"
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QSpinBox>

TPrinterDefDlg::TPrinterDefDlg(QWidget* owner) : TPrinterDlg("DefDrucken", owner)
{
    setObjectName("PrinterDefDlg");
    setWindowTitle(" Listen der Definitionsdaten drucken");
    auto* spalten = new QWidget(GBOptionen);
    auto* g = new QGridLayout(spalten);
    g->setContentsMargins(0, 0, 0, 0);
    auto kopf = [&](const char* text, int col) {
        auto* l = new QLabel(text, spalten);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        g->addWidget(l, 0, col);
    };
    kopf("Stundensätze", 0);
    kopf("Auftragsarten", 1);
    kopf("Abrechnungen", 2);
    auto box = [&](const char* name, const char* text, int row, int col) {
        auto* c = new QCheckBox(text, spalten);
        c->setObjectName(name);
        g->addWidget(c, row, col);
        return c;
    };
    CBIntern = box("CBIntern", "  Intern", 1, 0);
    CBExtern = box("CBExtern", "  Extern", 2, 0);
    CBAuftragsarten = box("CBAuftragsarten", "  Auftragsarten", 1, 1);
    CBPreisstellung = box("CBPreisstellung", "  Preisstellung", 1, 2);
    CBZahlungsarten = box("CBZahlungsarten", "  Zahlungsarten", 2, 2);
    // Relies on the base dialog having given GBOptionen a layout already.
    GBOptionen->layout()->addWidget(spalten);
    LKopien->setText("Anzahl Kopien:");
    SEKopien->setRange(1, 100);
    SEKopien->setValue(1);
    if (MainForm)
        if (QWidget* w = MainForm->ActiveMDIChild()) setWindowIcon(w->windowIcon());
}

// Only sets ticks and clears none. Nr 20 ticks the order types alone, Alle ticks all five, and Nr
// 0 without Alle ticks nothing.
void TPrinterDefDlg::FormActivate()
{
    const std::pair<int, QCheckBox*> boxen[] = {
        {10, CBIntern}, {11, CBExtern}, {20, CBAuftragsarten}, {30, CBPreisstellung}, {31, CBZahlungsarten}};
    for (const auto& [code, cb] : boxen)
        if (Alle || code == Nr) cb->setChecked(true);
}

int TPrinterDefDlg::Ausfuehren()
{
    // Must come first, since the position is computed from the final width and height. The dialog
    // is centred across, with a third of the spare height above it: 900 free and 300 high leaves
    // 200 on top.
    adjustSize();
    WindowParts::placeDialog(this, ClientLinks + (ClientRechts - ClientLinks - width()) / 2,
         ClientOben + (ClientUnten - ClientOben - height()) / 3);
    return TMainForm::ExecModal(*this);
}

void TPrinterDefDlg::PrintReport()
{
    // The arguments are all bool, so a swapped pair would compile and print the wrong list.
    DruckeDefinitionen(CBIntern->isChecked(), CBExtern->isChecked(), CBAuftragsarten->isChecked(),
                       CBPreisstellung->isChecked(), CBZahlungsarten->isChecked());
}
