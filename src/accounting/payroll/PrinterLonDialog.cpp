#include "accounting/payroll/PrinterLonDialog.h"
#include "accounting/payroll/LonDatStore.h"
#include "accounting/payroll/LonDruckStore.h"
#include "accounting/payroll/LonDrucken.h"
#include "core/data/DM1.h"
#include "core/print/PrintForms.h"
#include "core/print/PrnPrevDialog.h"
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
        RB2->setText(QString("  Lohnliste von (%1) drucken").arg(CBMab->currentText()));
        RB1->setEnabled(false);
        RB2->setChecked(true);
    }
    SEKopien->setValue(1);
}

bool TPrinterLonDlg::VorDemDruck(bool)
{
    LonDruckStore store(DM1->IB1);
    m_gedruckt.clear();
    m_ganzerLauf = false;
    if (Typ != 1) {
        if (!store.Abrechnung(LolId)) {
            MsgBox::error(kAbrechnungGeloescht, this);
            reject();
            return false;
        }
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
    m_ganzerLauf = kopf->Status == 1;
    return true;
}

void TPrinterLonDlg::PrintReport() { m_gedruckt = DruckeLohnabrechnungen(m_lgnId, m_lolId); }

void TPrinterLonDlg::NachDemDruck(bool direkt)
{
    // Only payslips that went to the printer complete the run; a preview changes nothing.
    if (direkt && m_ganzerLauf) Abschliessen(m_gedruckt);
}

void TPrinterLonDlg::NachDemVorschauDruck(int von, int bis)
{
    if (!m_ganzerLauf) return;
    // Page n holds the n-th payslip drawn: a page range prints only those payslips.
    std::vector<int> gesendet;
    for (int seite = std::max(1, von); seite <= bis && seite <= int(m_gedruckt.size()); ++seite)
        gesendet.push_back(m_gedruckt[size_t(seite - 1)]);
    Abschliessen(gesendet);
}

void TPrinterLonDlg::Abschliessen(const std::vector<int>& gesendet)
{
    const std::set<int> gedruckt(gesendet.begin(), gesendet.end());
    const std::set<int> gezeichnet(m_gedruckt.begin(), m_gedruckt.end());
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
    if (r != TDM1::SaveResult::Saved) {
        m_abgeschlossen = false;
        return;
    }
    if (weg) {
        MsgBox::error(kLaufGeloescht, this);
    } else if (!fehlend.empty()) {
        QStringList namen;
        bool nachher = false;   // generated after the print was drawn, or only left out of the pages sent
        for (const LonEintrag& e : fehlend) {
            namen << (e.Name.isEmpty() ? QString("<unbekannt>") : e.Name);
            nachher = nachher || !gezeichnet.count(e.LolId);
        }
        if (namen.size() > 12) {
            const int mehr = int(namen.size()) - 10;
            namen = namen.mid(0, 10);
            namen << QString("… und %1 weitere").arg(mehr);
        }
        const QString grund = nachher ? "diese Lohnabrechnungen sind erst nach dem Druck dazugekommen und wurden nicht gedruckt"
                                      : "diese Lohnabrechnungen wurden nicht gedruckt";
        MsgBox::warning(QString("Der Lohnlauf bleibt in Prüfung: %1:\n\n%2").arg(grund, namen.join('\n')),
                        isVisible() ? static_cast<QWidget*>(this) : PrnPrevDlg);
    }
}
