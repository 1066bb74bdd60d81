/*
 * Lets the user choose which of two lists, user groups and users, are printed, and shows the
 * number of entries of each in its check box. The caller sets AnzTyp between construction and
 * Ausfuehren. FormActivate turns that value into checked and enabled boxes, and PrintReport hands
 * the state of the boxes to DruckeBenutzerGruppen.
 */
#include "core/users/PrinterSegDialog.h"
#include "core/data/DM1.h"
#include "core/app/MainForm.h"
#include "core/users/SegDatStore.h"
#include "core/users/SegDrucken.h"
#include "platform/print/PrinterSystem.h"
#include "shared/VarGlobal.h"
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QVBoxLayout>

TPrinterSegDlg::TPrinterSegDlg(QWidget* owner) : TPrinterDlg("SegDrucken", owner)
{
    setObjectName("PrinterSegDlg");
    setWindowTitle("Benutzer / Benutzergruppen drucken");
    GBOptionen->setTitle("Druckbereich");
    GBOptionen->setObjectName("GBDruckbereich");
    const SegDatStore store(DM1->IB1);
    CB0 = new QCheckBox(QString("   Benutzergruppen (%1) drucken").arg(store.AnzahlGruppen()), GBOptionen);
    CB0->setObjectName("CB0");
    CB1 = new QCheckBox(QString("   Benutzerdaten (%1) drucken").arg(store.AnzahlBenutzer()), GBOptionen);
    CB1->setObjectName("CB1");
    // AnzTyp is not set yet at this point, so both boxes start disabled. FormActivate enables what
    // fits: with AnzTyp 1, CB1 stays disabled and unchecked.
    CB0->setEnabled(false);
    CB1->setEnabled(false);
    GBOptionen->layout()->addWidget(CB0);
    GBOptionen->layout()->addWidget(CB1);
    LKopien->setText("Anzahl Kopien:");
    if (MainForm)
        if (QWidget* w = MainForm->ActiveMDIChild()) setWindowIcon(w->windowIcon());
}

void TPrinterSegDlg::FormActivate()
{
    PrinterSystem::printer().setCopyCount(1);
    SEKopien->setValue(1);
    if (AnzTyp == 0 || AnzTyp == 1) {
        CB0->setChecked(true);
        CB0->setEnabled(true);
    }
    if (AnzTyp == 0 || AnzTyp == 2) {
        CB1->setChecked(true);
        CB1->setEnabled(true);
    }
}

void TPrinterSegDlg::showEvent(QShowEvent* e)
{
    TPrinterDlg::showEvent(e);
    BtnVorschau->setFocus();   // this dialog starts in "Vorschau", not in the copies
}

int TPrinterSegDlg::Ausfuehren()
{
    // The size has to be settled before the move, because centring uses it: a main window at x
    // 100, 1000 wide, and a dialog 400 wide give x 400.
    adjustSize();
    if (QWidget* m = MainForm) move(m->x() + (m->width() - width()) / 2, m->y() + (m->height() - height()) / 2);
    return TMainForm::ExecModal(*this);
}

void TPrinterSegDlg::PrintReport()
{
    DruckeBenutzerGruppen(CB0->isChecked(), CB1->isChecked());
}
