/*
 * Prints the payslips of a whole run, of one employee in it, or a single payslip, and can complete
 * the run afterwards. FormActivate fills the choices from the store. VorDemDruck reads the store
 * again and settles in m_lgnId and m_lolId what is printed; PrintReport draws that and keeps the
 * payslips drawn in m_gedruckt; NachDemDruck hands them to Abschliessen if the whole run was
 * chosen. Each step relies on what the one before it left in the members.
 */
#include "accounting/payroll/PrinterLonDialog.h"
#include "accounting/payroll/LonDatStore.h"
#include "accounting/payroll/LonDruckStore.h"
#include "accounting/payroll/LonDrucken.h"
#include "core/data/DM1.h"
#include "core/print/PrintForms.h"
#include "core/forms/FmBldDialog.h"
#include "platform/MsgBox.h"
#include "platform/ValueKind.h"
#include "platform/db/Database.h"
#include "shared/VarGlobal.h"
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>
#include <set>

namespace {
const QString kLaufGeloescht = "Der Lohnlauf wurde zwischenzeitlich von einem andern Benutzer gelöscht.";
const QString kAbrechnungGeloescht = "Die Lohnabrechnung wurde zwischenzeitlich von einem andern Benutzer gelöscht.";
}  // namespace

TPrinterLonDlg::TPrinterLonDlg(QWidget* owner) : PayrollPrintDialog("LolDrucken", owner)
{
    setObjectName("PrinterLonDlg");
    setWindowTitle("Lohndaten drucken");
    RB1 = new QRadioButton(GBOptionen);
    RB1->setObjectName("RB1");
    RB2 = new QRadioButton(GBOptionen);
    RB2->setObjectName("RB2");
    CBMab = new QComboBox(GBOptionen);
    CBMab->setObjectName("CBMab");
    CBMab->setMinimumWidth(220);
    auto* zwei = new QHBoxLayout;
    zwei->addWidget(RB2);
    zwei->addWidget(CBMab);
    zwei->addStretch(1);
    auto* vl = static_cast<QVBoxLayout*>(GBOptionen->layout());
    vl->addWidget(RB1);
    vl->addLayout(zwei);
    TFmBldDlg::InitFormFonts(this);
}

void TPrinterLonDlg::FormActivate()
{
    LonDruckStore store(DM1->IB1);
    const auto kopf = store.LaufKopf(LgnId);
    const std::vector<LonEintrag> alle = store.Eintraege(LgnId);
    CBMab->clear();
    CBMabId.clear();
    for (const LonEintrag& e : alle) {
        // For a single payslip the list keeps just its own entry. Skipping before both additions
        // keeps CBMab and CBMabId in step.
        if (Typ != 1 && e.LolId != LolId) continue;
        CBMab->addItem(e.Name);
        CBMabId.push_back(e.MabId);
    }
    if (CBMab->count() > 0) CBMab->setCurrentIndex(0);

    const QString lauf = kopf ? (ValueKind::dateText(kopf->Datum.date(), MFormat) + " " + kopf->Bezeichnung).trimmed()
                              : QString();
    RB1->setText(QString("  Lohnlisten vom (%1) drucken. Alle (%2) Mitarbeiter").arg(lauf).arg(alle.size()));
    if (Typ == 1) {
        RB1->setEnabled(true);
        RB1->setChecked(true);
        RB2->setText("  Lohnlisten eines Mitarbeiters drucken");
        CBMab->setVisible(true);
    } else {
        CBMab->setVisible(false);
        // The hidden list still supplies the name, as its entry is the payslip's own employee.
        RB2->setText(QString("  Lohnliste von (%1) drucken").arg(CBMab->currentText()));
        RB1->setEnabled(false);
        RB2->setChecked(true);
    }
    SEKopien->setValue(1);
}

// Checks against fresh data, as the run or payslip may have been deleted since the dialog was
// filled. Where the run or the single payslip is gone, reject() closes the dialog; where only the
// selection yields nothing to print, the method just returns false.
bool TPrinterLonDlg::VorDemDruck(bool)
{
    LonDruckStore store(DM1->IB1);
    // Reset first, so that a refused or narrower print can't inherit the state of an earlier
    // whole-run print.
    m_gedruckt.clear();
    m_ganzerLauf = false;
    if (Typ != 1) {
        if (!store.Abrechnung(LolId)) {
            MsgBox::error(kAbrechnungGeloescht, this);
            reject();
            return false;
        }
        // One of the two keys is 0 and the other names what to print: the run, or one payslip.
        m_lgnId = 0;
        m_lolId = LolId;
        return true;
    }
    const auto kopf = store.LaufKopf(LgnId);
    if (!kopf) {
        MsgBox::error(kLaufGeloescht, this);
        reject();
        return false;
    }
    if (RB2->isChecked()) {
        const int i = CBMab->currentIndex();
        // An empty list gives index -1, so mabId becomes 0 and the lookup is skipped, which ends
        // in the message below.
        const int mabId = i >= 0 && i < int(CBMabId.size()) ? CBMabId[size_t(i)] : 0;
        const auto lol = mabId ? store.AbrechnungVon(LgnId, mabId) : std::nullopt;
        if (!lol) {
            MsgBox::error(QString("Für \"%1\" gibt es im Lohnlauf \"%2\" keine Lohnabrechnung. Es wird nichts gedruckt.")
                              .arg(MsgBox::shorten(CBMab->currentText(), 60), MsgBox::shorten(kopf->Bezeichnung, 60)),
                          this);
            return false;
        }
        m_lgnId = 0;
        m_lolId = *lol;
        return true;
    }
    if (store.Eintraege(LgnId).empty()) {
        MsgBox::error(QString("Der Lohnlauf \"%1\" hat keine Lohnabrechnungen. Es wird nichts gedruckt.")
                          .arg(MsgBox::shorten(kopf->Bezeichnung, 60)),
                      this);
        return false;
    }
    m_lgnId = LgnId;
    m_lolId = 0;
    // Only a run in check is completed after printing; a run with another status is printed all
    // the same.
    m_ganzerLauf = kopf->Status == 1;
    return true;
}

void TPrinterLonDlg::PrintReport() { m_gedruckt = DruckeLohnabrechnungen(m_lgnId, m_lolId); }

void TPrinterLonDlg::NachDemDruck(bool)
{
    // All payslips of the run in check, printed or previewed: the run is completed, for the
    // preview before it shows (a run saved as PDF from there gets its transfer list as well).
    if (m_ganzerLauf) Abschliessen(m_gedruckt);
}

// Compares and completes inside one RunSave call and shows its messages after that call has
// returned. The lambda reports back through weg and fehlend.
void TPrinterLonDlg::Abschliessen(const std::vector<int>& gezeichnet)
{
    const std::set<int> gedruckt(gezeichnet.begin(), gezeichnet.end());
    std::vector<LonEintrag> fehlend;
    bool weg = false;
    const auto r = DM1->RunSave([&] {
        LonDruckStore store(DM1->IB1);
        const auto kopf = store.LaufKopf(LgnId);
        if (!kopf) {
            weg = true;
            return;
        }
        if (kopf->Status != 1) return;   // completed meanwhile at another workstation
        fehlend = store.NichtGedruckt(LgnId, gedruckt);
        if (!fehlend.empty()) return;
        // Status and the expenses paid now, in this one unit.
        m_abgeschlossen = LonDatStore(DM1->IB1).SchliesseLaufAb(LgnId);
    });
    // The lambda may have set the flag before the save failed, so it is taken back; otherwise
    // Abgeschlossen() would report a completion that was not saved.
    if (r != TDM1::SaveResult::Saved) {
        m_abgeschlossen = false;
        return;
    }
    if (weg) {
        MsgBox::error(kLaufGeloescht, this);
    } else if (!fehlend.empty()) {
        // Generated anew at another workstation after this print was drawn.
        QStringList namen;
        for (const LonEintrag& e : fehlend) namen << (e.Name.isEmpty() ? QString("<unbekannt>") : e.Name);
        // Up to 12 names are listed in full; with 13, the first 10 are shown and the last line
        // counts 3 more.
        if (namen.size() > 12) {
            const int mehr = int(namen.size()) - 10;
            namen = namen.mid(0, 10);
            namen << QString("… und %1 weitere").arg(mehr);
        }
        MsgBox::warning(QString("Der Lohnlauf bleibt in Prüfung: diese Lohnabrechnungen sind erst nach dem Druck dazugekommen "
                                "und wurden nicht gedruckt:\n\n%1").arg(namen.join('\n')),
                        this);
    }
}
