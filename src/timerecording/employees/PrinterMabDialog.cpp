/*
 * Lets the user choose which employee sheets and whether the cost-centre list are printed. The
 * constructor only builds the widgets; FormActivate fills the lists and presets them from AnzTyp,
 * AnzIcon and AnzId, so these must be set before the dialog is shown. FuelleMitarbeiter rebuilds
 * the employee list from the department and the filter box, and Freigabe derives from the ticks
 * and the selection what can be operated. While m_fuellt is set, the handlers of the two combo
 * boxes ignore changes made by code.
 */
#include "timerecording/employees/PrinterMabDialog.h"
#include "core/app/MainForm.h"
#include "core/forms/FmBldDialog.h"
#include "core/print/PrintForms.h"
#include "core/print/PrnLbDialog.h"
#include "platform/print/PrinterSystem.h"
#include "shared/VarGlobal.h"
#include "timerecording/employees/MabDrucken.h"
#include "timerecording/employees/MabDruckStore.h"
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QVBoxLayout>

namespace {
// Kinds of the employee window's tree nodes that the dialog presets from.
constexpr int kAlle = 0, kAbteilung = 11, kMitarbeiter = 12, kGleitzeit = 15, kFerien = 17,
              kKostenstellen = 30;

// An id the list does not hold leaves the selection as it is, so a hidden employee ends at "Alle
// Mitarbeiter".
void waehle(QComboBox* cb, int id)
{
    const int i = cb->findData(id);
    if (i >= 0) cb->setCurrentIndex(i);
}
}

TPrinterMabDlg::TPrinterMabDlg(QWidget* owner) : TPrinterDlg("MabDrucken", owner)
{
    setObjectName("PrinterMabDlg");
    setWindowTitle("Mitarbeiterdaten / Kostenstellen drucken");
    auto* l = static_cast<QVBoxLayout*>(GBOptionen->layout());
    CB0 = new QCheckBox("   Mitarbeiterdaten drucken", GBOptionen);
    CB0->setObjectName("CB0");
    CBGrp = new QComboBox(GBOptionen);
    CBGrp->setObjectName("CBGrp");
    CBMab = new QComboBox(GBOptionen);
    CBMab->setObjectName("CBMab");
    CB4 = new QCheckBox("   Deaktivierte MA ausblenden", GBOptionen);
    CB4->setObjectName("CB4");
    CB4->setChecked(true);
    CB2 = new QCheckBox(QString("   Kostenstellen (%1) drucken").arg(MabDruckStore::AnzahlKostenstellen()), GBOptionen);
    CB2->setObjectName("CB2");
    l->addWidget(CB0);
    l->addWidget(CBGrp);
    l->addWidget(CBMab);
    l->addWidget(CB4);
    l->addSpacing(10);
    l->addWidget(CB2);
    // clicked comes from the user only, not from setChecked; FormActivate therefore calls Freigabe
    // itself after presetting the ticks.
    connect(CB0, &QCheckBox::clicked, this, &TPrinterMabDlg::Freigabe);
    connect(CBGrp, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_fuellt) FuelleMitarbeiter();
    });
    connect(CB4, &QCheckBox::clicked, this, [this] { FuelleMitarbeiter(); });
    connect(CBMab, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_fuellt) Freigabe();
    });
    if (MainForm)
        if (QWidget* w = MainForm->ActiveMDIChild()) setWindowIcon(w->windowIcon());
    TFmBldDlg::InitFormFonts(this);
}

int TPrinterMabDlg::Ausfuehren()
{
    adjustSize();
    // Centred across, with a third of the spare height above: 900 of client height and a dialog of
    // 300 leave 200 over it. The size must be settled by adjustSize first.
    move(ClientLinks + (ClientRechts - ClientLinks - width()) / 2, ClientOben + (ClientUnten - ClientOben - height()) / 3);
    return TMainForm::ExecModal(*this);
}

void TPrinterMabDlg::FormActivate()
{
    PrinterSystem::printer().setCopyCount(1);
    SEKopien->setValue(1);
    // clear, addItem and setCurrentIndex emit currentIndexChanged; without the flag the employees
    // would be loaded in the middle of the filling.
    m_fuellt = true;
    CBGrp->clear();
    CBGrp->addItem("Alle Abteilungen", 0);
    for (const MabDruckStore::Eintrag& g : MabDruckStore::Abteilungen()) CBGrp->addItem(g.name, g.id);
    CBGrp->setCurrentIndex(0);
    m_fuellt = false;
    FuelleMitarbeiter();

    // FuelleMitarbeiter has left the flag false, so it is raised again for the presetting below.
    m_fuellt = true;
    if (AnzTyp == 2) {
        CB0->setChecked(false);
        CB0->setEnabled(false);
        CB2->setChecked(true);
        CB2->setEnabled(true);
    } else if (AnzTyp == 1) {
        CB0->setEnabled(true);
        CB0->setChecked(true);
        CB2->setEnabled(false);
        CB2->setChecked(false);
        // In this view the department is preset without narrowing the list of employees.
        if (AnzIcon == kAbteilung) waehle(CBGrp, AnzId);
        if (AnzIcon == kMitarbeiter || AnzIcon == kGleitzeit) waehle(CBMab, AnzId);
    } else {
        CB0->setEnabled(true);
        CB2->setEnabled(true);
        CB0->setChecked(AnzIcon != kKostenstellen);
        // Kind 0 ticks both boxes, kind 30 only the cost centres, a department (11) only the
        // employee sheets.
        CB2->setChecked(AnzIcon == kAlle || AnzIcon == kKostenstellen);
        if (AnzIcon == kAbteilung) {
            waehle(CBGrp, AnzId);
            m_fuellt = false;
            FuelleMitarbeiter();
            m_fuellt = true;
        } else if (AnzIcon >= kMitarbeiter && AnzIcon <= kFerien) {
            // Kinds 12 to 17 are looked up as an employee, over the list of all departments.
            waehle(CBMab, AnzId);
        }
    }
    m_fuellt = false;
    // The handlers were silent during the presetting, so the enabled states are brought up to date
    // here.
    Freigabe();
}

// Selects "Alle Mitarbeiter" again, so a change of department or of CB4 drops an employee chosen
// before.
void TPrinterMabDlg::FuelleMitarbeiter()
{
    m_fuellt = true;
    CBMab->clear();
    CBMab->addItem("Alle Mitarbeiter", 0);
    for (const MabDruckStore::Eintrag& m : MabDruckStore::Mitarbeiter(CBGrp->currentData().toInt(), CB4->isChecked()))
        CBMab->addItem(m.name, m.id);
    CBMab->setCurrentIndex(0);
    m_fuellt = false;
    Freigabe();
}

void TPrinterMabDlg::Freigabe()
{
    const bool blaetter = CB0->isChecked();
    // A single employee makes the department meaningless, so it is locked until "Alle Mitarbeiter"
    // (index 0) is chosen again.
    CBGrp->setEnabled(blaetter && CBMab->currentIndex() <= 0);
    CBMab->setEnabled(blaetter);
    CB4->setEnabled(blaetter);
}

// The department and CB4 act only through what the combo box lists. Entry 0 is "Alle Mitarbeiter"
// and is skipped; with no employee listed the result is empty.
QStringList TPrinterMabDlg::GewaehlteMitarbeiter() const
{
    QStringList l;
    if (CBMab->currentIndex() > 0) return {QString::number(CBMab->currentData().toInt())};
    for (int i = 1; i < CBMab->count(); ++i) l << QString::number(CBMab->itemData(i).toInt());
    return l;
}

void TPrinterMabDlg::PrintReport()
{
    // DruckeOrganisation takes just the two ticks; the ids go through the shared PrnLbDlg and have
    // to be there before the call.
    PrnLbDlg->LB0 = GewaehlteMitarbeiter();
    DruckeOrganisation(CB0->isChecked(), CB2->isChecked());
}
