#include "demo/DemoFirm.h"
#include "demo/DemoAccounting.h"
#include "accounting/debtors/ZahlErfStore.h"
#include "accounting/payroll/LonDatStore.h"
#include "platform/db/DbError.h"
#include "core/data/DM1.h"
#include "core/data/DmProDb.h"
#include "core/data/DmZefDb.h"
#include "core/data/KwFunktionen.h"
#include "core/data/Settings.h"
#include "platform/db/Database.h"
#include "shared/VarGlobal.h"
#include "timerecording/booking/BuchDatStore.h"
#include "timerecording/sheet/ZeitErfStore.h"

namespace {

const char* const kTage[7] = {"ZPO_TMO", "ZPO_TDI", "ZPO_TMI", "ZPO_TDO", "ZPO_TFR", "ZPO_TSA", "ZPO_TSO"};

// Positions of the example firm (db/demo/Beispielfirma.sql).
enum Ppo { Bauprojekt = 1, Ausschreibung = 2, Bauleitung = 3, Projektierung = 5, Vermessung = 6, Vorprojekt = 7, Ferien = 8, Krankheit = 9, Administration = 12 };

// Easter Sunday of a year (Gregorian calendar, the anonymous algorithm).
QDate ostern(int j)
{
    const int a = j % 19, b = j / 100, c = j % 100, d = b / 4, e = b % 4, f = (b + 8) / 25, g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30, i = c / 4, k = c % 4, l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int monat = (h + l - 7 * m + 114) / 31, tag = (h + l - 7 * m + 114) % 31 + 1;
    return QDate(j, monat, tag);
}

int wert(TDM1& dm, const QString& sql, const std::vector<zdb::Value>& p = {})
{
    return int(zdb::selectValue(dm.IB1, sql, p).toInt());
}

void ausfuehren(TDM1& dm, const QString& sql, const std::vector<zdb::Value>& p = {})
{
    zdb::execute(dm.IB1, sql, p);
    dm.IB1.commitRetaining();
}

// The holidays that move with Easter, in the year given, where the year has none on that day.
void FeiertageNachOstern(TDM1& dm, int jahr)
{
    const QDate o = ostern(jahr);
    const std::pair<int, const char*> tage[] = {{-2, "Karfreitag"}, {1, "Ostermontag"}, {39, "Auffahrt"}, {50, "Pfingstmontag"}};
    for (const auto& [abstand, name] : tage) {
        const QDate d = o.addDays(abstand);
        if (wert(dm, "SELECT COUNT(*) FROM FETDATEN WHERE FET_JAHR IN (0, ?) AND FET_MONAT = ? AND FET_TAG = ?",
                 {jahr, d.month(), d.day()}) > 0)
            continue;
        ausfuehren(dm, "INSERT INTO FETDATEN (FET_ID, FET_BEZEICHNUNG, FET_TAG, FET_MONAT, FET_JAHR, FET_TYP) "
                       "VALUES (?, ?, ?, ?, ?, 0)",
                   {dm.NextId("FETDATEN", "FET_ID"), QString::fromUtf8(name), d.day(), d.month(), jahr});
    }
}

// A time line: its position and the hours of Monday to Friday (empty: none), expenses on Monday.
struct Zeile {
    int ppoId;
    const char* text;
    std::array<const char*, 5> stunden;
    const char* km = nullptr;
    const char* bahn = nullptr;
};

// Writes the lines of a week as the week sheet does, then its totals and the balances after it.
void Woche(TDBZef& zef, ZeitErfStore& store, const QString& perNr, const QDate& montag, const QDate& heute,
           const std::vector<Zeile>& zeilen)
{
    int jahr = 0;
    const int kw = Kw::DatumToKw(montag, jahr);
    const std::optional<ZefWoche> w = store.Woche(jahr, kw, perNr);
    if (!w) return;
    const QSet<QDate> feiertage = store.Feiertage(montag);
    const Decimal km = store.KmAnsatz();
    int pos = 0;
    for (const Zeile& z : zeilen) {
        qint64 id = 0;
        if (store.NeueZeile(jahr, w->id, perNr, kw, pos, z.ppoId, QString::fromUtf8(z.text), &id) !=
            ZeitErfStore::Ergebnis::Geschrieben)
            continue;
        ++pos;
        std::vector<ZeitErfStore::Zelle> zellen;
        for (int t = 0; t < 5; ++t)
            if (z.stunden[size_t(t)] && !feiertage.contains(montag.addDays(t)))
                zellen.push_back({id, kTage[t], zdb::Value(), Decimal::parse(z.stunden[size_t(t)]).rescaled(2)});
        if (z.km) zellen.push_back({id, "ZPO_SPKM", zdb::Value(), Decimal::parse(z.km).rescaled(2)});
        if (z.bahn) zellen.push_back({id, "ZPO_SPBAHN", zdb::Value(), Decimal::parse(z.bahn).rescaled(2)});
        store.SetzeZellen(jahr, w->id, zellen, km);
    }
    const std::optional<ZefWoche> neu = store.Woche(jahr, kw, perNr);
    // A week counts for the flextime balance once it is over; the sheet decides anew when it shows it.
    const bool zaehlt = montag.addDays(6) < heute;
    const ZefSummen s = BerechneZefSummen(store.Zeilen(jahr, kw, perNr), std::nullopt, store.InterneProNr(), *neu, zaehlt);
    store.SchreibeSummen(jahr, w->id, s.ist, s.ferien, zaehlt);
    zef.UpdateGlazFerienJahr(perNr, jahr, kw, store.LueckenlosErfassen());
}

// Hands a week in and approves it, as the employee and the checker do.
void Genehmigen(BuchDatStore& buch, const QString& perNr, const QDate& montag)
{
    int jahr = 0;
    const int kw = Kw::DatumToKw(montag, jahr);
    buch.SetzeStatus(jahr, kw, perNr, 0, 1);
    buch.SetzeStatus(jahr, kw, perNr, 1, 2);
}

void Absenz(TDM1& dm, int mabId, int typ, const QString& titel, const QDate& von, const QDate& bis)
{
    ausfuehren(dm, "INSERT INTO ABSDATEN (ABS_ID, ABS_MABID, ABS_TYP, ABS_TITEL, ABS_START, ABS_ENDE) VALUES (?, ?, ?, ?, ?, ?)",
               {dm.NextId("ABSDATEN", "ABS_ID"), mabId, typ, titel, QDateTime(von, QTime(8, 0)), QDateTime(bis, QTime(17, 0))});
}

// The clocks of the stores the demo writes through, set to the day it stands at: the booking run,
// the week balances and the payroll take their day from there, not from the machine. The
// clocks are given back as they were when the demo is done.
class Uhr {
public:
    explicit Uhr(TDBZef& zef) : m_zef(zef), m_zefAlt(zef.Jetzt), m_lonAlt(LonDatStore::Jetzt), m_zahlAlt(ZahlErfStore::Jetzt) {}
    ~Uhr()
    {
        m_zef.Jetzt = m_zefAlt;
        LonDatStore::Jetzt = m_lonAlt;
        ZahlErfStore::Jetzt = m_zahlAlt;
    }
    Uhr(const Uhr&) = delete;
    Uhr& operator=(const Uhr&) = delete;
    void Stelle(const QDate& tag)
    {
        const QDateTime jetzt(tag, QTime(17, 0));
        m_zef.Jetzt = LonDatStore::Jetzt = ZahlErfStore::Jetzt = [jetzt] { return jetzt; };
    }

private:
    TDBZef& m_zef;
    std::function<QDateTime()> m_zefAlt, m_lonAlt, m_zahlAlt;
};

// An employee's usual week: the lines with the hours of the days worked (part-time employees
// work the first days of the week).
struct Mitarbeiter {
    const char* perNr;
    std::vector<Zeile> woche;
};

// The usual week of an employee, with a vacation day now and then (a different week for each)
// and a week of summer holidays.
std::vector<Zeile> UeblicheWoche(const Mitarbeiter& m, int index, const QDate& montag)
{
    std::vector<Zeile> zeilen = m.woche;
    int jahr = 0;
    const int kw = Kw::DatumToKw(montag, jahr);
    int letzter = -1;   // the last day worked
    for (const Zeile& z : zeilen)
        for (int t = 0; t < 5; ++t)
            if (z.stunden[size_t(t)]) letzter = std::max(letzter, t);
    if (letzter < 0) return zeilen;
    std::array<const char*, 5> ferien{};
    if (kw == 28 + 2 * index) {
        for (int t = 0; t <= letzter; ++t) ferien[size_t(t)] = "8.4";
    } else if ((kw + 3 * index) % 7 == 0) {
        ferien[size_t(letzter)] = "8.4";
    } else {
        return zeilen;
    }
    for (Zeile& z : zeilen)
        for (int t = 0; t < 5; ++t)
            if (ferien[size_t(t)]) z.stunden[size_t(t)] = nullptr;
    zeilen.push_back({Ferien, "Ferien", ferien});
    return zeilen;
}

// Approves the weeks handed in and books them, as the checker does in the booking window.
void Buchen(TDM1& dm, TDBPro& pro, TDBZef& zef)
{
    BuchungsLauf lauf(dm, pro, zef);
    lauf.Ermitteln();
    lauf.Projekttabellen();
    lauf.Pruefen();
    lauf.Verbuchen();
}

} // namespace

bool CompleteDemoFirm(TDM1& dm, TDBMab& mab, TDBPro& pro, TDBZef& zef, const QDate& today, const QString& sharedFolder)
{
    Uhr uhr(zef);
    uhr.Stelle(today);
    if (!dm.IBQSys.isOpen()) dm.IBQSys.open();
    zef.CheckZeitErfassTabellen(true, true);

    const QDate diese = today.addDays(1 - today.dayOfWeek());   // Monday of this week
    const QDate wochen[3] = {diese.addDays(-14), diese.addDays(-7), diese};
    // Meier works part-time: her two weeks before this one's last, both booked, lie within the
    // last 31 days that the part-time statement shows first.
    const QDate teilzeit[2] = {diese.addDays(-21), diese.addDays(-14)};
    int jahr0 = 0, jahr2 = 0;
    const int kw0 = Kw::DatumToKw(wochen[0], jahr0);
    Kw::DatumToKw(wochen[2], jahr2);
    if (wert(dm, "SELECT COUNT(*) FROM " + TDBZef::ZpoTabelle(jahr0) + " WHERE ZPO_PERNR IN ('1001', '1002') AND ZPO_KW >= ?",
             {kw0}) > 0)
        return false;

    // The demo's year of business begins in the same month a year ago, with its first Monday.
    const QDate ersterMonat = DemoAccounting::ErsterMonat(today);
    const QDate ersterMontag = ersterMonat.addDays((8 - ersterMonat.dayOfWeek()) % 7);
    int jahrA = 0;
    Kw::DatumToKw(ersterMontag, jahrA);
    for (int j = ersterMonat.year(); j <= today.year() + 1; ++j) FeiertageNachOstern(dm, j);
    const DemoAccounting::Kalender kal(dm);

    // Opening balances in week 1 of every year of the demo: 25 days of 8.4 hours of vacation, no
    // flextime; then every employee's target hours of every year, carried forward.
    const int vonJahr = std::min(Settings::toInt(60, jahrA), jahrA), bisJahr = std::max(ZefEndJahr, jahr2);
    std::vector<QString> nummern;
    {
        zdb::Query q(dm.IB1, "SELECT MAB_PERNR FROM MABDATEN WHERE MAB_AKTIV = '1' AND MAB_ZRFID > 1 ORDER BY MAB_ID");
        for (q.open(); !q.eof(); q.next()) nummern.push_back(q.field(0).toString());
    }
    for (int j = jahrA; j <= jahr2; ++j)
        ausfuehren(dm, "UPDATE " + TDBZef::ZefTabelle(j) + " SET ZEF_FERALT = 210, ZEF_FERNEU = 210, ZEF_GLAZALT = 0, "
                       "ZEF_GLAZNEU = 0 WHERE ZEF_KW = 1");
    for (const QString& nr : nummern)
        for (int j = vonJahr; j <= bisJahr; ++j) zef.SollZeitGenerieren(j, nr);

    ZeitErfStore store(dm, zef);
    BuchDatStore buch(dm, pro, zef);
    if (AktBenId <= 0) AktBenId = 1;
    DemoAccounting::Lohndaten(dm, mab, today);

    // Everybody's usual week over the year: Keller leads the Aarehof, Huber the school project's
    // site, Meier (80 %) writes its tenders, Weber (paid by the hour) surveys the pipes, Frei
    // (60 %) draws. Their weeks up to the last ones below are handed in, approved and booked month
    // by month, and each month's payroll run is made on its payday, before the next month's weeks.
    const std::vector<Mitarbeiter> leute = {
        {"1001", {{Vorprojekt, "Projektleitung Aarehof", {"5", "5", "5", "5", "5"}},
                  {Bauprojekt, "Pläne Bauprojekt", {"2", "2", "2", "2", "2"}},
                  {Administration, "Administration", {"1.4", "1.4", "1.4", "1.4", "1.4"}}}},
        {"1002", {{Bauleitung, "Bauleitung Rohbau", {"7", "7", "7", "7", "7"}, "45"},
                  {Vermessung, "Aufnahme Leitungen", {"1", "1", "1", "1", "1"}},
                  {Administration, "Rapporte", {"0.4", "0.4", "0.4", "0.4", "0.4"}}}},
        {"1003", {{Ausschreibung, "Devis Baumeister", {"4", "4", "4", "4", nullptr}},
                  {Vorprojekt, "Varianten Aarehof", {"4.4", "4.4", "4.4", "4.4", nullptr}}}},
        {"1004", {{Vermessung, "Vermessung Werkleitungen", {"6", "6", "6", "6", "6"}, "30"},
                  {Projektierung, "Projektierung Werkleitungen", {"2", "2", "2", "2", "2"}}}},
        {"1005", {{Vorprojekt, "Pläne Aarehof", {"6.4", "6.4", "6.4", nullptr, nullptr}},
                  {Bauprojekt, "Pläne Bauprojekt", {"2", "2", "2", nullptr, nullptr}}}},
    };
    // The weeks after these are the recent ones below (Weber and Frei have none of those).
    const QDate bis[5] = {wochen[0], wochen[0], teilzeit[0], wochen[1], wochen[1]};
    QDate montag = ersterMontag;
    const auto wochenBis = [&](const QDate& stichtag, const QDate& letzterSonntag) {
        for (; montag.addDays(6) <= letzterSonntag; montag = montag.addDays(7))
            for (size_t i = 0; i < leute.size(); ++i) {
                if (montag >= bis[i]) continue;
                const QString nr = QString::fromLatin1(leute[i].perNr);
                Woche(zef, store, nr, montag, stichtag, UeblicheWoche(leute[i], int(i), montag));
                Genehmigen(buch, nr, montag);
            }
    };
    const auto [inPruefung, pruefDatum] = DemoAccounting::MonatInPruefung(kal, today);
    for (QDate monat = ersterMonat; monat < inPruefung; monat = monat.addMonths(1)) {
        const QDate zahltag = DemoAccounting::Zahltag(kal, monat);
        uhr.Stelle(zahltag);
        wochenBis(zahltag, zahltag);
        Buchen(dm, pro, zef);
        DemoAccounting::Lohnlauf(dm, mab, monat, zahltag, true);
    }
    uhr.Stelle(today);
    wochenBis(today, wochen[1].addDays(-1));

    // The recent weeks of Keller (1001) and Huber (1002): the oldest booked, the next approved,
    // this one in work.
    const std::vector<Zeile> keller[3] = {
        {{Bauprojekt, "Pläne Bauprojekt", {"6", "6", "6", "6", "4"}},
         {Vorprojekt, "Vorprojekt Aarehof", {"2", "2", "2", "2", "2"}},
         {Administration, "Administration", {"0.4", "0.4", "0.4", "0.4", "2.4"}}},
        {{Bauprojekt, "Pläne Bauprojekt", {"7", "7", "6", "8", nullptr}},
         {Vorprojekt, "Sitzung Bauherr", {"1.4", "1.4", "2.4", "0.4", nullptr}, "38", nullptr},
         {Ferien, "Ferien", {nullptr, nullptr, nullptr, nullptr, "8.4"}}},
        {{Bauprojekt, "Kostenvoranschlag", {"6.5", "7", "8.4", nullptr, nullptr}},
         {Administration, "Administration", {"1.9", "1.4", nullptr, nullptr, nullptr}}},
    };
    const std::vector<Zeile> huber[3] = {
        {{Bauleitung, "Bauleitung Rohbau", {"8", "8", "4", "8", "8"}, "45", "12.40"},
         {Vermessung, "Aufnahme Leitungen", {"0.4", "0.4", "4.4", "0.4", "0.4"}}},
        {{Bauleitung, "Bauleitung Rohbau", {"8.4", nullptr, "8", "8", "8"}, "52", nullptr},
         {Krankheit, "Krankheit", {nullptr, "8.4", nullptr, nullptr, nullptr}},
         {Administration, "Rapporte", {nullptr, nullptr, "0.4", "0.4", "0.4"}}},
        {{Bauleitung, "Bauleitung Rohbau", {"8", "8.4", nullptr, nullptr, nullptr}, nullptr, "24.60"},
         {Vermessung, "Nachmessung", {"0.4", nullptr, nullptr, nullptr, nullptr}}},
    };
    for (int i = 0; i < 3; ++i) {
        Woche(zef, store, "1001", wochen[i], today, keller[i]);
        Woche(zef, store, "1002", wochen[i], today, huber[i]);
    }
    const std::vector<Zeile> meier[2] = {
        {{Bauprojekt, "Pläne Bauprojekt", {"6.4", "6.4", "6.4", "6.4", nullptr}},
         {Ausschreibung, "Devis Holzbau", {"2", "2", "2", "2", nullptr}}},
        {{Ausschreibung, "Devis Baumeister", {"8.4", "8.4", "4.4", "6.4", nullptr}},
         {Vorprojekt, "Varianten Aarehof", {nullptr, nullptr, "4", "2", nullptr}}},
    };
    for (int i = 0; i < 2; ++i) Woche(zef, store, "1003", teilzeit[i], today, meier[i]);

    // The oldest week approved and booked, the next approved, this one in work.
    for (const char* nr : {"1001", "1002"}) Genehmigen(buch, nr, wochen[0]);
    for (const QDate& w : teilzeit) Genehmigen(buch, "1003", w);
    Buchen(dm, pro, zef);
    for (const char* nr : {"1001", "1002"}) Genehmigen(buch, nr, wochen[1]);

    // Absences: Keller's vacation day and holidays to come, Huber's sick day and a military course.
    Absenz(dm, 1, 0, "Ferien", wochen[1].addDays(4), wochen[1].addDays(4));
    Absenz(dm, 1, 0, "Ferien", diese.addDays(21), diese.addDays(25));
    Absenz(dm, 2, 1, "Krankheit", wochen[1].addDays(1), wochen[1].addDays(1));
    Absenz(dm, 2, 3, "WK", diese.addDays(7), diese.addDays(9));

    DemoAccounting::Debitoren(dm, kal, today);
    // This month's run in check, not generated yet.
    DemoAccounting::Lohnlauf(dm, mab, inPruefung, pruefDatum, false);
    QString fehler;
    if (!sharedFolder.isEmpty())
        for (int j = ersterMonat.year(); j <= today.year(); ++j)
            if (!DemoAccounting::Kostenmappe(sharedFolder, j < today.year() ? QDate(j, 12, 31) : today, &fehler, ersterMonat))
                throw zdb::Error(fehler);
    return true;
}
