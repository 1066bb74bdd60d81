#include "accounting/payroll/LonLohnFrame.h"
#include "core/forms/WindowParts.h"
#include "platform/RecordBinding.h"
#include "platform/ValueKind.h"
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>

namespace {

// The number fields of the page and what the calculation takes from each.
struct Zahlfeld {
    const char* spalte;
    Decimal Lohn::Eingabe::*wert;
    int stellen;
};
const Zahlfeld kZahlfelder[] = {
    {"LON_STUNDEN", &Lohn::Eingabe::stunden, 2},       {"LON_STDANSATZ", &Lohn::Eingabe::stdAnsatz, 2},
    {"LON_MONATSLOHN", &Lohn::Eingabe::monatsLohn, 2}, {"LON_ZUL1", &Lohn::Eingabe::zul1, 2},
    {"LON_ZUL2", &Lohn::Eingabe::zul2, 2},             {"LON_PSPESEN", &Lohn::Eingabe::pSpesen, 2},
    {"LON_KZULAGEN", &Lohn::Eingabe::kZulagen, 2},     {"LON_SPESEN", &Lohn::Eingabe::spesen, 2},
    {"LON_ABZPKTG", &Lohn::Eingabe::abzPKtg, 3},       {"LON_ABZPNBU", &Lohn::Eingabe::abzPNbu, 3},
    {"LON_ABZBPK", &Lohn::Eingabe::abzBPk, 2},         {"LON_ABZ1", &Lohn::Eingabe::abz1, 2},
    {"LON_ABZ2", &Lohn::Eingabe::abz2, 2},
};

// Whether the calculation uses the field: paid by the hour not the monthly wage typed, paid by
// the month not the hours and the hourly wage.
bool zaehlt(const QString& spalte, bool stdMon)
{
    return stdMon ? spalte != "LON_MONATSLOHN" : spalte != "LON_STUNDEN" && spalte != "LON_STDANSATZ";
}

} // namespace

TLonLohnFrm::TLonLohnFrm(bool readOnly, QWidget* parent)
    : LonLohnSeite(false, parent), m_readOnly(readOnly), m_bind(std::make_unique<RecordBinding>(this))
{
    setObjectName("TsLohn");
    connect(BtnSpesen, &QToolButton::clicked, this, &TLonLohnFrm::SpesenBerechnen);
}

TLonLohnFrm::~TLonLohnFrm() = default;

void TLonLohnFrm::SetDataSet(zdb::DataSet* ds, std::function<bool(zdb::DataSet&)> saver)
{
    m_bind->setDataSet(ds);
    m_bind->setSaver(std::move(saver));
    // Rates are 0 to 100 %; wages, allowances and flat-rate expenses are never below 0. The
    // individual expenses may be: the expense calculation stores what was paid too much as such.
    static const QStringList kNichtNegativ{"LON_STUNDEN", "LON_STDANSATZ", "LON_MONATSLOHN", "LON_ZUL1",
                                           "LON_ZUL2",    "LON_PSPESEN",   "LON_KZULAGEN"};
    for (const Feld& f : Felder()) {
        QLineEdit* e = this->*(f.ed);
        const QString col = QString("LON_") + f.spalte;
        if (f.stellen == 0) {
            m_bind->bindText(e, col, col == "LON_BEMERKUNG" ? 249 : 60);
            continue;
        }
        const ValueKind art = f.stellen == 3             ? ValueKind::percent(3, 9)
                              : kNichtNegativ.contains(col) ? ValueKind::amountNotNegative(2, 12)
                                                            : ValueKind::amount(2, 12);
        m_arten.emplace(col, art);
        if (col != "LON_MONATSLOHN") m_bind->bindKind(e, col, art);   // the monthly wage below
    }
    // The base amounts the page works out go into the row through fields of their own, set only
    // after a change of the user; the shown bases are always computed.
    for (const char* col : {"LON_ANSAHV", "LON_ANSALV", "LON_ANSKTG", "LON_ANSNBU"}) {
        auto* versteckt = new QLineEdit(this);
        versteckt->setObjectName(QString("Gespeichert_") + col);
        versteckt->hide();
        m_bind->bindDecimal(versteckt, col, 2, 12);
    }
    // The monthly wage field shows hours x rate for an employee paid by the hour, and what merely
    // shows is no change of the row. The column has a field of its own, which follows the shown
    // one as the user types a monthly wage, and takes hours x rate only when the user changes
    // the page or saves it.
    m_lohnGespeichert = new QLineEdit(this);
    m_lohnGespeichert->setObjectName("Gespeichert_LON_MONATSLOHN");
    m_lohnGespeichert->hide();
    m_bind->bindKind(m_lohnGespeichert, "LON_MONATSLOHN", m_arten.at("LON_MONATSLOHN"));
    WindowParts::refuseByKind(EdMonatslohn, m_arten.at("LON_MONATSLOHN"));
    connect(EdMonatslohn, &QLineEdit::textEdited, this, [this](const QString& t) {
        m_lohnFolgt = true;
        m_lohnGespeichert->setText(t);
        m_lohnFolgt = false;
    });
    connect(m_lohnGespeichert, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!m_lohnFolgt && !CbStdMon->isChecked()) EdMonatslohn->setText(t);
    });
    m_bind->bindCheck(CbStdMon, "LON_STDMON", 1, 0);
    m_bind->bindCheck(CbZul1A, "LON_ZUL1A", 1, 0);
    m_bind->bindCheck(CbZul2A, "LON_ZUL2A", 1, 0);
    m_bind->setReadOnly(m_readOnly);
    // An entry that ends with a valid value makes it the one that refused text falls back to.
    for (const Zahlfeld& z : kZahlfelder)
        if (auto* e = qobject_cast<QLineEdit*>(m_bind->field(z.spalte)->widget()))
            connect(e, &QLineEdit::editingFinished, this, &TLonLohnFrm::Festhalten);
    connect(EdMonatslohn, &QLineEdit::editingFinished, this, &TLonLohnFrm::Festhalten);
    connect(m_bind.get(), &RecordBinding::fieldEdited, this, [this](const QString& col) {
        if (col == "LON_STDMON") Stundenlohn(CbStdMon->isChecked(), !m_readOnly);
        BerechneLohn(true);
    });
}

bool TLonLohnFrm::Zeige(int lonId, const QString& name, std::optional<Lohn::Alter> alter)
{
    m_name = name;
    m_alter = alter;
    if (lonId <= 0 || !m_bind->loadByKey(lonId)) return false;
    ZeigeGespeichert();
    return true;
}

bool TLonLohnFrm::HatZeile() const { return m_bind->hasRecord(); }

void TLonLohnFrm::SetzeSaetze(const std::optional<Lohn::Saetze>& s, const QString& fehler)
{
    m_saetze = s;
    m_satzFehler = fehler;
}

bool TLonLohnFrm::IstGeaendert() const { return m_bind->isModified(); }

bool TLonLohnFrm::Sichern()
{
    StundenlohnUebernehmen();
    return m_bind->save();
}

void TLonLohnFrm::Verwerfen()
{
    m_bind->cancel();
    if (m_bind->hasRecord()) ZeigeGespeichert();
}

void TLonLohnFrm::ZeigeGespeichert()
{
    m_angenommen.clear();
    Festhalten();
    Stundenlohn(CbStdMon->isChecked(), !m_readOnly);
    if (!CbStdMon->isChecked()) EdMonatslohn->setText(m_lohnGespeichert->text());
    BerechneLohn(false);
}

void TLonLohnFrm::SetzeSpesen(const Decimal& d)
{
    if (m_readOnly || !m_bind->hasRecord()) return;
    m_bind->setValue("LON_SPESEN", d);
    Festhalten();
    BerechneLohn(true);
}

void TLonLohnFrm::SpesenMoeglich(bool an) { BtnSpesen->setEnabled(an); }

std::optional<Decimal> TLonLohnFrm::Gueltig(const char* spalte, int stellen) const
{
    // Checked by the field's kind whether typed or stored: a stored value out of range is shown
    // (and is no change of the row) but nothing is computed from it.
    const auto* e = qobject_cast<const QLineEdit*>(m_bind->field(spalte)->widget());
    const auto art = m_arten.find(spalte);
    if (!e || art == m_arten.end() || !art->second.complaint(e->text()).isEmpty()) return std::nullopt;
    bool ok = true;
    const zdb::Value v = art->second.parse(e->text(), &ok);
    if (!ok) return std::nullopt;
    return v.isNull() ? Decimal(0, stellen) : v.toDecimal(stellen);
}

void TLonLohnFrm::Festhalten()
{
    for (const Zahlfeld& z : kZahlfelder)
        if (const std::optional<Decimal> d = Gueltig(z.spalte, z.stellen)) m_angenommen[z.spalte] = *d;
}

std::optional<Lohn::Eingabe> TLonLohnFrm::AngenommeneEingabe() const
{
    Lohn::Eingabe e;
    e.stdMon = CbStdMon->isChecked();
    e.zul1A = CbZul1A->isChecked();
    e.zul2A = CbZul2A->isChecked();
    for (const Zahlfeld& z : kZahlfelder) {
        if (!zaehlt(z.spalte, e.stdMon)) continue;
        // Text the field refuses (no number, out of range) is not taken: the value the field
        // held when its entry began stays.
        if (const std::optional<Decimal> d = Gueltig(z.spalte, z.stellen)) {
            e.*(z.wert) = *d;
            continue;
        }
        const auto it = m_angenommen.find(z.spalte);
        if (it == m_angenommen.end()) return std::nullopt;
        e.*(z.wert) = it->second;
    }
    return e;
}

QStringList TLonLohnFrm::GespeichertAusserhalb() const
{
    Lohn::Eingabe e;
    e.stdMon = m_bind->field("LON_STDMON")->oldValue().toInt() == 1;
    for (const Zahlfeld& z : kZahlfelder) {
        const zdb::Value& v = m_bind->field(z.spalte)->oldValue();
        if (!v.isNull()) e.*(z.wert) = v.toDecimal(z.stellen);
    }
    return Lohn::Ausserhalb(e);
}

void TLonLohnFrm::StundenlohnUebernehmen()
{
    if (m_readOnly || !m_bind->hasRecord() || !CbStdMon->isChecked()) return;
    const std::optional<Lohn::Eingabe> e = AngenommeneEingabe();
    if (!e) return;
    const Decimal lohn = (e->stunden * e->stdAnsatz).rescaled(2);
    const zdb::Value alt = m_bind->value("LON_MONATSLOHN");
    if (alt.isNull() || alt.toDecimal(2) != lohn) BerechneLohn(true);
}

void TLonLohnFrm::BerechneLohn(bool eingabe)
{
    if (m_rechnet || !m_bind->hasRecord()) return;
    m_rechnet = true;
    QStringList hinweise;
    const QStringList ausserhalb = GespeichertAusserhalb();
    if (!ausserhalb.isEmpty())
        hinweise << "Gespeicherte Lohndaten ausserhalb des Erlaubten; mit ihnen wird keine Lohnabrechnung generiert. "
                    "Bitte berichtigen und sichern:\n" +
                        ausserhalb.join("\n");
    if (!m_alter)
        hinweise << Lohn::OhneGeburtsdatumText(m_name);
    else if (!m_saetze)
        hinweise << m_satzFehler;
    ZeigeHinweis(hinweise.join("\n"));
    const std::optional<Lohn::Eingabe> e = AngenommeneEingabe();
    if (!e) {
        ZeigeOhneErgebnis();
        PruefeTitel();
        m_rechnet = false;
        return;
    }
    const Lohn::Ergebnis r = Lohn::Berechne(*e, m_alter.value_or(Lohn::Alter::Normal), m_saetze.value_or(Lohn::Saetze{}));
    // Paid by the hour, the monthly wage shown is hours x rate; the row takes it when the user
    // changes the page or saves it, not when it is only looked at.
    if (e->stdMon) EdMonatslohn->setText(ValueKind::amount(2).display(r.monatsLohn));
    if (eingabe && !m_readOnly) {
        const auto anders = [this](const char* col, const Decimal& d) {
            const zdb::Value alt = m_bind->value(col);
            return alt.isNull() || alt.toDecimal(2) != d;
        };
        if (e->stdMon && anders("LON_MONATSLOHN", r.monatsLohn)) m_bind->setValue("LON_MONATSLOHN", r.monatsLohn);
        // Without a birth date there are no base amounts.
        if (m_alter)
            for (const auto& [col, d] : {std::pair{"LON_ANSAHV", r.ansAhv}, {"LON_ANSALV", r.ansAlv}, {"LON_ANSKTG", r.ansKtg},
                                         {"LON_ANSNBU", r.ansNbu}})
                if (anders(col, d)) m_bind->setValue(col, d);
    }
    ZeigeErgebnis(r, m_alter ? m_saetze : std::nullopt);
    if (!m_alter)
        for (QLineEdit* f : {EdAnsAhv, EdAnsAlv, EdAnsKtg, EdAnsNbu}) f->setText("--");
    PruefeTitel();
    m_rechnet = false;
}
