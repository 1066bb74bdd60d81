/*
 * Prints or previews an invoice, or a reminder of it, after storing a changed VAT rate.
 * FormActivate reads the stored rate and reminder dates and fills the fields. VorDemDruck then
 * checks the input, loads invoice and template into m_daten and m_vorlage and fixes the level in
 * m_stufe; PrintReport draws from these members, and NachDemDruck stores the date of a new
 * reminder. So VorDemDruck must have returned true before the other two run.
 */
#include "accounting/layout/PrinterRecDialog.h"
#include "accounting/layout/RecDruckStore.h"
#include "accounting/layout/RecDrucken.h"
#include "core/app/MainForm.h"
#include "core/data/DM1.h"
#include "core/forms/FmBldDialog.h"
#include "platform/MsgBox.h"
#include "platform/ValueKind.h"
#include "platform/print/PrinterSystem.h"
#include <QtPrintSupport/QPrinter>
#include "shared/VarGlobal.h"
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QVBoxLayout>

namespace {
const QString kGeloescht = "Die Rechnung wurde zwischenzeitlich von einem andern Benutzer gelöscht.";
}

TPrinterRecDlg::TPrinterRecDlg(QWidget* owner) : TPrinterRecDlg("PrnRechnung", owner)
{
    setObjectName("PrinterRecDlg");
    setWindowTitle("Rechnung drucken");
}

// For derived dialogs with a job key of their own; Baue adds the shared widgets before the derived
// constructor's body runs.
TPrinterRecDlg::TPrinterRecDlg(const QString& jobKey, QWidget* owner) : TPrinterDlg(jobKey, owner)
{
    Baue();
}

void TPrinterRecDlg::Baue()
{
    CBKop = new QCheckBox("Kopie für interne Ablage :", GBOptionen);
    CBKop->setObjectName("CBKop");
    CBKop->setLayoutDirection(Qt::RightToLeft);   // the caption before the box
    EdMwStSatz = new QLineEdit(GBOptionen);
    EdMwStSatz->setObjectName("EdMwStSatz");
    EdMwStSatz->setMaximumWidth(70);
    EdMwStSatz->setAlignment(Qt::AlignRight);
    auto* satz = new QHBoxLayout;
    auto* l = new QLabel("Mehrwertsteuersatz :", GBOptionen);
    l->setBuddy(EdMwStSatz);
    satz->addWidget(l);
    satz->addWidget(EdMwStSatz);
    satz->addWidget(new QLabel("in %", GBOptionen));
    satz->addStretch(1);
    auto* kop = new QHBoxLayout;
    kop->addWidget(CBKop);
    kop->addStretch(1);
    auto* vl = static_cast<QVBoxLayout*>(GBOptionen->layout());
    vl->addLayout(kop);
    vl->addLayout(satz);
    TFmBldDlg::InitFormFonts(this);
}

int TPrinterRecDlg::Ausfuehren()
{
    // The position needs the final size: the dialog is centred across the client area with a third
    // of the free height above it, so a dialog 300 high in an area of 900 starts 200 below its
    // top.
    adjustSize();
    move(ClientLinks + (ClientRechts - ClientLinks - width()) / 2,
         ClientOben + (ClientUnten - ClientOben - height()) / 3);
    return TMainForm::ExecModal(*this);
}

void TPrinterRecDlg::FormActivate()
{
    CBKop->setChecked(false);
    // A deleted entry gives a rate of 0.00 and no reminder dates; the message about it comes from
    // VorDemDruck.
    const auto stand = RecDruckStore(DM1->IB1).LeseStand(ZapId);
    m_vorhanden = stand.has_value();
    m_satz = stand ? stand->MwStSatz : Decimal(0, 2);
    for (int i = 0; i < 3; ++i) m_mahnDatum[i] = stand ? stand->MDatum[i] : QDate();
    // Runs after the dates are in place, since a derived dialog sets its choice from them.
    Gelesen();
    EdMwStSatz->setText(ValueKind::amountText(m_satz, 2, MFormat));
    PrinterSystem::printer().setCopyCount(1);
    SEKopien->setValue(1);
}

bool TPrinterRecDlg::VorDemDruck(bool direkt)
{
    QString klage;
    const auto satz = ValueKind::parseAmount(EdMwStSatz->text(), 2, 5, &klage);
    if (!satz) {
        MsgBox::error(klage.isEmpty() ? QString("Bitte einen Mehrwertsteuersatz in % eingeben.") : klage, this);
        EdMwStSatz->setFocus();
        return false;
    }
    m_stufe = Mahnstufe();
    m_daten = RecDruckStore(DM1->IB1).Laden(ZapId);
    if (!m_daten.Kopf.Vorhanden) {
        MsgBox::error(kGeloescht, this);
        reject();
        return false;
    }
    // Read fresh: another workstation may have entered the payment since the list was loaded.
    if (m_stufe >= 1 && m_daten.Kopf.ZDatum.isValid()) {
        MsgBox::error(QString("Die Rechnung %1 wurde am %2 bezahlt. Es wird keine Mahnung gedruckt.")
                          .arg(RecNr, ValueKind::dateText(m_daten.Kopf.ZDatum)),
                      this);
        reject();
        return false;
    }
    // Written only when changed, along with the rate read before. This happens before the question
    // about the template, so the rate stays stored even if the user declines there.
    if (*satz != m_satz) {
        const auto r = DM1->RunSave([&] { RecDruckStore(DM1->IB1).SpeichereMwStSatz(ZapId, m_satz, *satz); }, kGeloescht);
        if (r != TDM1::SaveResult::Saved) {
            // The rate stored now becomes the one read, so that a second click writes knowingly.
            if (const auto s = RecDruckStore(DM1->IB1).LeseStand(ZapId)) m_satz = s->MwStSatz;
            if (r == TDM1::SaveResult::RowGone) reject();
            return false;
        }
        m_satz = *satz;
    }
    // m_daten was loaded before the save and may still hold the old rate.
    m_daten.Kopf.MwStSatz = *satz;

    // A reminder level shown for the first time, printed or previewed, gets today as its date.
    m_neueMahnung = false;
    // Levels count from 1, the dates in MDatum from 0. The date goes into m_daten now, so that it
    // is there for the drawing; Stempeln stores it later.
    if (m_stufe >= 1 && m_stufe <= 3 && !m_daten.Kopf.MDatum[m_stufe - 1].isValid()) {
        m_daten.Kopf.MDatum[m_stufe - 1] = QDate::currentDate();
        m_neueMahnung = true;
    }

    m_vorlage = InvoiceTemplate::load(m_daten.Kopf.Vorlage);
    QStringList gruende = m_vorlage.errors;
    // These reasons go in front, so that they survive the cut below.
    if (m_daten.Kopf.Vorlage.trimmed().isEmpty())
        gruende.prepend("Für diese Rechnung ist keine Druckvorlage gewählt: es gäbe eine leere Seite.");
    else if (m_daten.Positionen.empty())
        gruende.prepend("Die Rechnung hat keine Positionen: es gäbe eine leere Seite.");
    if (!gruende.isEmpty()) {
        // Up to 12 reasons are shown in full; 13 become the first 10 and "… und 3 weitere.".
        if (gruende.size() > 12) {
            const int mehr = int(gruende.size()) - 10;
            gruende = gruende.mid(0, 10);
            gruende << QString("… und %1 weitere.").arg(mehr);
        }
        const QString frage = QString("Die Druckvorlage \"%1\" ist nicht in Ordnung:\n\n%2\n\n%3")
                                  .arg(m_daten.Kopf.Vorlage, gruende.join('\n'),
                                       direkt ? QString("Trotzdem drucken?") : QString("Trotzdem anzeigen?"));
        if (!MsgBox::confirm(frage, this)) return false;
    }
    return true;
}

void TPrinterRecDlg::PrintReport() { DruckeRechnung(m_daten, m_vorlage, CBKop->isChecked(), m_stufe); }

void TPrinterRecDlg::NachDemDruck(bool direkt)
{
    // A preview is stamped as a print is: it is often saved as PDF and sent from there.
    Q_UNUSED(direkt);
    Stempeln();
}

void TPrinterRecDlg::Stempeln()
{
    if (!m_neueMahnung) return;
    // Cleared before the save, so each prepared print stamps at most once.
    m_neueMahnung = false;
    // The date given to the drawing, not today's read again, so that both agree even across
    // midnight.
    const QDate heute = m_daten.Kopf.MDatum[m_stufe - 1];
    DM1->RunSave([&] { RecDruckStore(DM1->IB1).StempleMahnung(ZapId, m_stufe, heute); }, kGeloescht);
}
