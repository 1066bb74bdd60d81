/*
 * Fills the example firm with accounting data whose dates follow from the day passed in: invoices
 * with payments and a reminder, wages, wage runs and a workbook of overhead costs. The database
 * work goes through the stores and datasets, and a save that fails or a row that is not found
 * throws zdb::Error, which ends the run at that point. The workbook function instead reports by
 * its return value and an error text. The projects and employees must exist beforehand, since they
 * are looked up by fixed keys. Kalender moves invoice dates and paydays to working days.
 */
#include "demo/DemoAccounting.h"
#include "accounting/debtors/ZahlErfStore.h"
#include "accounting/figures/KostenMappe.h"
#include "accounting/invoices/RecShoStore.h"
#include "accounting/layout/RecDruckStore.h"
#include "accounting/payplan/ProZapStore.h"
#include "accounting/payroll/LohnRechnung.h"
#include "accounting/payroll/LonDatStore.h"
#include "core/data/DM1.h"
#include "core/data/DmMabDb.h"
#include "core/data/Settings.h"
#include "platform/XlsxWriter.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "projects/orders/ProTplStore.h"
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QLocale>
#include <algorithm>
#include <vector>

namespace {

// Takes plain ASCII amounts such as "44.50" and gives them two decimals, as the money fields here
// are set.
Decimal geld(const char* t) { return Decimal::parse(QString::fromLatin1(t)).rescaled(2); }

// What a failed save showed is in the message log; the demo is not made half.
void gespeichert(bool ok, const char* was)
{
    // Callers also pass the result of a locate or a check for missing rates, so absent base data
    // stops the demo just like a failed save.
    if (!ok) throw zdb::Error(QString("Das Beispiel konnte nicht gespeichert werden: %1").arg(QString::fromUtf8(was)));
}

// Runs the work as one RunSave and turns any result other than Saved into an exception, so the
// caller can go on without checking.
void einheit(TDM1& dm, const std::function<void()>& arbeit, const char* was)
{
    gespeichert(dm.RunSave(arbeit) == TDM1::SaveResult::Saved, was);
}

// Positions of the example firm (db/demo/Beispielfirma.sql).
enum Projekt { Schulhaus = 1, Werkleitungen = 2, Aarehof = 3 };
// Used as BEB_PPOID to find the amount row of the supplement order in Debitoren.
enum { PpoVorprojekt = 7 };

// A position of an invoice: its type (RETDATEN: 1 title, 2 text, 3 service, 4 incidental costs in
// percent, 5 deduction), text, quantity, unit and price (empty: none); the factor is the one the
// editor gives.
struct Position {
    int typ;
    QString text;
    QString anzahl = {};
    QString einheit = {};
    QString preis = {};
};

// The two last dates steer what is recorded after the invoice is written: a valid one leads to a
// payment or a reminder, an invalid one to nothing.
struct Rechnung {
    int proId;
    QString nummer;
    QString text;
    QDate datum;
    std::vector<Position> positionen;
    QDate bezahlt;      // invalid: open
    QDate gemahnt;      // first reminder; invalid: none
};

struct Termin {
    int proId;
    const char* text;
    QDate datum;
    const char* betrag;
};

// The positions' amounts as the editor reckons them; a percentage applies to the services above it.
Decimal Summe(const std::vector<Position>& pos, std::vector<Decimal>& betraege, std::vector<Decimal>& faktoren,
              std::vector<QString>& preise)
{
    // leistungen collects the type 3 amounts met so far, summe the amounts of all positions.
    Decimal summe(0, 2), leistungen(0, 2);
    for (const Position& p : pos) {
        const Decimal faktor = RecShoStore::FaktorBeiAnlage(p.typ, 0);
        Decimal preis = !p.preis.isEmpty() ? Decimal::parse(p.preis).rescaled(2) : Decimal(0, 2);
        // The price of a percentage line is the services' sum up to here, so its place in the list
        // matters. With a factor of 1 for services, 120 h at 140 and 64 h at 150 give 16800 + 9600
        // = 26400 as its price.
        if (p.typ == 4) preis = leistungen;
        Decimal betrag(0, 2);
        // Titles, texts and positions without a quantity keep the amount 0.00.
        if (p.typ >= 3 && !p.anzahl.isEmpty()) betrag = RecShoStore::Betrag(Decimal::parse(p.anzahl).rescaled(4), preis, faktor);
        if (p.typ == 3) leistungen += betrag;
        summe += betrag;
        // The three lists grow by one entry per position and so share its index. They are added
        // to, not cleared, so the caller has to pass empty ones.
        betraege.push_back(betrag);
        faktoren.push_back(faktor);
        // An empty price marks titles and texts, for which no unit price is stored later.
        preise.push_back(p.typ >= 3 ? preis.toString() : QString());
    }
    return summe;
}

// The plan's entries of a project as the payment plan page saves them; returns the new keys in order.
std::vector<int> PlanEintraege(TDM1& dm, int proId, const std::vector<std::vector<zdb::Value>>& zeilen)
{
    // The values of a row are matched to these columns by position. A row may be shorter, as the
    // open terms are: they give four values and leave the invoice number and type unset. A row
    // longer than this list would read past its end.
    static const char* const kSpalten[] = {"ZAP_PDATUM", "ZAP_IDATUM", "ZAP_BETRAG", "ZAP_TEXT", "ZAP_RECHNR", "ZAP_TYP"};
    zdb::DataSet ds(dm.IB1, "IBQZapDemo");
    ProZapStore(dm.IB1).RichteEin(ds, proId);
    ds.open();
    // The project may already have plan entries; the rows from this index on are the ones added
    // here.
    const int vorher = ds.rowCount();
    for (const auto& z : zeilen) {
        ds.append();
        for (size_t i = 0; i < z.size(); ++i) ds.setField(kSpalten[i], z[i]);
        ds.post();
    }
    std::vector<int> ids;
    // The keys are read before the save, so they must already be assigned when a row is posted.
    // Their order is that of the rows passed in, on which the caller relies.
    for (int r = vorher; r < ds.rowCount(); ++r) ids.push_back(int(ds.value(r, "ZAP_ID").toInt()));
    gespeichert(dm.Save(ds), "Zahlungsplan");
    return ids;
}

// The invoice's settings and positions as the invoice editor writes them.
// The period billed runs from a Monday to a Sunday, as the editor asks.
void Rechnungsinhalt(TDM1& dm, int zapId, const QString& titel, const std::vector<Position>& pos, const QDate& von,
                     const QDate& bis)
{
    RecShoStore store(dm.IB1);
    // The head is read before anything is written, because SchreibeKopf is given the earlier value
    // of each column along with the new one.
    const RecShoStore::Kopf k = store.LeseKopf(zapId);
    const std::pair<const char*, zdb::Value> kopf[] = {
        {"ZAP_MWSTSATZ", Settings::toDecimal(24, Decimal(0, 2)).rescaled(2)},
        {"ZAP_VORLAGE", Settings::text(55)},
        {"ZAP_RECBEZEICHNUNG", titel},
        {"ZAP_ANZRAHMEN", 1},
        {"ZAP_ANZPOS", 1},
        {"ZAP_AVERDATUM", von},
        {"ZAP_LVERDATUM", bis},
    };
    // The head fields are written in one save, so they are stored together or the demo stops.
    einheit(dm, [&] {
        for (const auto& [spalte, wert] : kopf) store.SchreibeKopf(zapId, spalte, k[spalte], wert);
    }, "Rechnungskopf");

    std::vector<Decimal> betraege, faktoren;
    std::vector<QString> preise;
    // The returned total is not needed here: the same calculation already supplied the amount of
    // the plan entry.
    Summe(pos, betraege, faktoren, preise);
    zdb::DataSet ds(dm.IB1, "IBQRecDemo");
    store.RichteEin(ds, zapId);
    ds.open();
    for (size_t i = 0; i < pos.size(); ++i) {
        const Position& p = pos[i];
        ds.append();
        // Position number and order both count from 1 in the order of the list.
        ds.setField("REC_POS", int(i + 1));
        ds.setField("REC_REI", int(i + 1));
        ds.setField("REC_POSTYP", p.typ);
        ds.setField("REC_TEXT", p.text);
        ds.setField("REC_FAKTOR", faktoren[i]);
        ds.setField("REC_BETRAG", betraege[i]);
        if (!p.anzahl.isEmpty()) ds.setField("REC_ANZAHL", Decimal::parse(p.anzahl).rescaled(4));
        if (!p.einheit.isEmpty()) ds.setField("REC_EINHEIT", p.einheit);
        // Takes the calculated price and not the text of the position, since a percentage line has
        // no price text of its own.
        if (!preise[i].isEmpty()) ds.setField("REC_EPREIS", Decimal::parse(preise[i]).rescaled(2));
        ds.post();
    }
    gespeichert(dm.Save(ds), "Rechnungspositionen");
}

} // namespace

namespace DemoAccounting {

// Reads the holidays once. Year 0 stands for a holiday of every year, kept as month * 100 + day,
// so 1 August becomes 801. An entry with a year is kept only if it is a real date.
Kalender::Kalender(TDM1& dm)
{
    zdb::Query q(dm.IB1, "SELECT FET_TAG, FET_MONAT, FET_JAHR FROM FETDATEN");
    for (q.open(); !q.eof(); q.next()) {
        const int tag = int(q.field(0).toInt()), monat = int(q.field(1).toInt()), jahr = int(q.field(2).toInt());
        if (jahr == 0)
            m_jedesJahr.insert(monat * 100 + tag);
        else if (QDate::isValid(jahr, monat, tag))
            m_tage.insert(QDate(jahr, monat, tag));
    }
}

bool Kalender::Feiertag(const QDate& d) const
{
    return m_tage.contains(d) || m_jedesJahr.contains(d.month() * 100 + d.day());
}

// Qt counts the weekdays from Monday = 1, so up to 5 is Monday to Friday.
bool Kalender::Werktag(const QDate& d) const { return d.dayOfWeek() <= 5 && !Feiertag(d); }

// Returns the day itself if it is a working day, otherwise the nearest one before it: a Sunday
// becomes the Friday, or the Thursday if that Friday is a holiday.
QDate Kalender::WerktagBis(const QDate& d) const
{
    QDate t = d;
    while (!Werktag(t)) t = t.addDays(-1);
    return t;
}

// The counterpart going forward: a Saturday becomes the Monday, or a later day if that is a
// holiday.
QDate Kalender::WerktagAb(const QDate& d) const
{
    QDate t = d;
    while (!Werktag(t)) t = t.addDays(1);
    return t;
}

// The first day of the same month one year back: from 15 May the demo reaches back to 1 May of the
// year before.
QDate ErsterMonat(const QDate& heute) { return QDate(heute.year() - 1, heute.month(), 1); }

// Returns the first day of a month and a working day in it that is not after today. If 1 September
// is a Sunday, the last working day is Friday 30 August and so before the month; the result is
// then 1 August with its payday, Friday 23 August if that is no holiday.
std::pair<QDate, QDate> MonatInPruefung(const Kalender& kal, const QDate& heute)
{
    const QDate erster(heute.year(), heute.month(), 1);
    const QDate tag = kal.WerktagBis(heute);
    if (tag >= erster) return {erster, tag};
    const QDate vorher = erster.addMonths(-1);
    return {vorher, Zahltag(kal, vorher)};
}

// The 25th, or the last working day before it; only year and month of the argument count.
QDate Zahltag(const Kalender& kal, const QDate& monat) { return kal.WerktagBis(QDate(monat.year(), monat.month(), 25)); }

// Builds the list of invoices in memory first, then saves project by project: the plan entries,
// the content of each invoice, its payment and its reminder. At the end it adds an order with its
// amount. Within a project the invoices must be listed by date, because each billing period
// follows from the one before.
void Debitoren(TDM1& dm, const Kalender& kal, const QDate& heute)
{
    const QLocale de(QLocale::German, QLocale::Switzerland);
    const QDate neujahr(heute.year(), 1, 1);
    // A day of this year where this year has a working day up to today (else the last one before).
    const auto diesesJahr = [&](const QDate& d) {
        QDate t = kal.WerktagBis(std::max(d, neujahr));
        // On 5 January, a date in late December is first raised to 1 January. If that is a
        // holiday, the step back lands in the old year, and the first working day of January is
        // taken instead, provided it is not after today.
        if (t < neujahr && kal.WerktagAb(neujahr) <= heute) t = kal.WerktagAb(neujahr);
        return t;
    };
    const auto bezahltAm = [&](const QDate& rechnung, int tage) {
        // Not later than today, and not before the invoice even when the step back to a working
        // day would pass it.
        return std::max(rechnung, kal.WerktagBis(std::min(heute, rechnung.addDays(tage))));
    };
    std::vector<Rechnung> rechnungen = {
        {Schulhaus, kBezahltVorjahr, "1. Teilrechnung", kal.WerktagBis(QDate(heute.year() - 1, 9, 30)),
         {{1, "Leistungen|Phasen 32 und 41 nach SIA 102"},
          {3, "Bauprojekt: Pläne 1:100, Baubeschrieb und Kostenvoranschlag +/- 10 %", "120", "h", "140"},
          {3, "Ausschreibung: Devis Baumeister- und Holzbauarbeiten, Submission und Vergabeantrag", "64", "h", "150"},
          {4, "Nebenkosten (Kopien, Plandruck, Fahrten) pauschal", "3", "%"},
          {2, "Die Leistungen der Bauleitung werden nach Aufwand separat abgerechnet."}},
         kal.WerktagBis(QDate(heute.year() - 1, 10, 28)), {}},
        {Schulhaus, kUeberfaellig, "2. Teilrechnung", kal.WerktagBis(heute.addDays(-75)),
         {{1, "Leistungen|Phase 51 Bauleitung"},
          {3, "Bauleitung Rohbau: Baustellensitzungen, Kontrollen, Ausmass", "96", "h", "165"},
          {3, "Ausführungspläne Turnhalle", "40", "h", "140"},
          {4, "Nebenkosten pauschal", "3", "%"}},
         {}, kal.WerktagBis(heute.addDays(-30))},
    };

    // The Aarehof, billed by effort: a payment on account at the start of the demo's year, then
    // the services of every month at its end, each paid about three weeks later; the last one,
    // of about a week ago, open and not yet due.
    const QDate erster = ErsterMonat(heute);
    // Date of the last, open invoice; the monthly ones below stop before it.
    const QDate offen = diesesJahr(heute.addDays(-8));
    // The first working day from the 10th of the first month on.
    const QDate akonto = kal.WerktagAb(erster.addDays(9));
    int nr = 0;
    // Each call takes the next number, 24003-01, 24003-02 and so on, so the calls have to stay in
    // the order of the invoice dates.
    const auto nummer = [&nr] { return QString("24003-%1").arg(++nr, 2, 10, QChar('0')); };
    rechnungen.push_back({Aarehof, nummer(), "Akontorechnung", akonto,
                          {{1, "Leistungen|Vorprojekt"}, {3, "Vorprojekt: Varianten und Grobkostenschätzung", "60", "h", "150"}},
                          bezahltAm(akonto, 20), {}});
    int teil = 0;
    for (QDate m = erster;; m = m.addMonths(1)) {
        const QDate datum = kal.WerktagBis(QDate(m.year(), m.month(), m.daysInMonth()));
        // This ends the loop: the month ends keep rising until one reaches the date of the open
        // invoice, which bills that remainder.
        if (datum >= offen) break;
        // A month whose end is not after the payment on account gets no invoice and uses up no
        // number.
        if (datum <= akonto) continue;
        // A little more or less work from month to month.
        const int mehr = (m.month() * 7) % 5 * 4;
        // mehr runs from 0 to 16 in steps of 4. For March, 21 % 5 = 1 gives 4 and thus 68, 248 and
        // 100 hours; for May, 35 % 5 = 0 leaves 64, 240 and 96.
        rechnungen.push_back(
            {Aarehof, nummer(), QString("%1. Teilrechnung").arg(++teil), datum,
             {{1, "Leistungen nach Aufwand|" + de.monthName(m.month()) + " " + QString::number(m.year())},
              {3, "Projektleitung, Sitzungen Bauherr", QString::number(64 + mehr), "h", "180"},
              {3, "Vorprojekt und Bauprojekt: Varianten, Pläne, Kostenschätzung", QString::number(240 + 2 * mehr), "h", "150"},
              {3, "Pläne und Visualisierungen", QString::number(96 + mehr), "h", "120"},
              {4, "Nebenkosten pauschal", "2", "%"}},
             bezahltAm(datum, 20), {}});
    }
    // Neither payment nor reminder date is set, so this invoice stays open.
    rechnungen.push_back({Aarehof, nummer(), QString("%1. Teilrechnung").arg(++teil), offen,
                          {{1, "Leistungen nach Aufwand|bis " + de.toString(offen, "d. MMMM yyyy")},
                           {3, "Vorprojekt: Projektdossier und Kostenschätzung +/- 15 %", "72", "h", "150"},
                           {4, "Nebenkosten pauschal", "2", "%"}},
                          {}, {}});

    // Terms still to be billed: the pipe project's at the end of this month (today on the last day
    // of a month), the others in the coming months.
    const std::vector<Termin> termine = {
        {Werkleitungen, "Abrechnung Vermessung", QDate(heute.year(), heute.month(), heute.daysInMonth()), "4200"},
        {Schulhaus, "3. Teilrechnung", heute.addMonths(1), "25000"},
        {Schulhaus, "Schlussrechnung", heute.addMonths(4), "18000"},
        {Werkleitungen, "Abrechnung nach Aufwand", heute.addMonths(1), "6500"},
        {Aarehof, "Nächste Teilrechnung", heute.addMonths(1), "15000"},
    };

    // One project at a time, since both the plan dataset and the chain of billing periods belong
    // to a single project.
    for (const int proId : {int(Schulhaus), int(Werkleitungen), int(Aarehof)}) {
        std::vector<std::vector<zdb::Value>> zeilen;
        std::vector<Rechnung*> ihre;
        for (Rechnung& r : rechnungen) {
            if (r.proId != proId) continue;
            std::vector<Decimal> b, f;
            std::vector<QString> p;
            zeilen.push_back({r.datum, r.datum, Summe(r.positionen, b, f, p), r.text, r.nummer, 0});
            // The pointers stay valid because rechnungen no longer grows from here on.
            ihre.push_back(&r);
        }
        for (const Termin& t : termine)
            if (t.proId == proId) zeilen.push_back({t.datum, zdb::Value(), geld(t.betrag), QString::fromUtf8(t.text)});
        // The invoices were put in before the terms, so ids[i] is the key of ihre[i] as long as i
        // counts invoices; the keys of the terms follow and are not used.
        const std::vector<int> ids = PlanEintraege(dm, proId, zeilen);
        // Each invoice bills from the Monday after the period of the one before (the first from
        // the contract's Monday) up to the Sunday before its own week.
        QDate von = zdb::selectValue(dm.IB1, "SELECT PRO_DATVERTRAG FROM PRODATEN WHERE PRO_ID = ?", {proId}).toDate();
        for (size_t i = 0; i < ihre.size(); ++i) {
            Rechnung& r = *ihre[i];
            // Moves on to the next Monday and leaves a Monday as it is: a Wednesday gives (8 - 3)
            // % 7 = 5 days, a Monday 7 % 7 = 0.
            von = von.addDays((8 - von.dayOfWeek()) % 7);
            QDate bis = RecShoStore::PeriodenEnde(r.datum);
            // If the period would end before it begins, as with two invoices close together, one
            // full week from Monday to Sunday is billed.
            if (bis < von) bis = von.addDays(6);
            Rechnungsinhalt(dm, ids[i], "Rechnung Nr. " + r.nummer, r.positionen, von, bis);
            // The day after the Sunday is a Monday, so the next invoice joins on without a gap.
            von = bis.addDays(1);
            if (r.bezahlt.isValid()) {
                // Speichere needs these two lists, but their content is not looked at; the result
                // of the save decides.
                QStringList anderswo, geloescht;
                einheit(dm, [&] { ZahlErfStore(dm.IB1).Speichere({{ids[i], r.bezahlt, r.nummer}}, anderswo, geloescht); },
                        "Zahlungseingang");
            }
            if (r.gemahnt.isValid())
                einheit(dm, [&] { RecDruckStore(dm.IB1).StempleMahnung(ids[i], 1, r.gemahnt); }, "Mahnung");
        }
    }

    // This year's order intake: a supplement of the Aarehof.
    ProTplStore tpl(dm.IB1);
    int tplId = 0;
    // The order and its amount rows are made in one save. tplId is captured by reference because
    // the amounts are opened with it afterwards.
    einheit(dm, [&] {
        tplId = tpl.NeuerAuftrag(Aarehof, "Nachtrag Variante Attika", diesesJahr(heute.addDays(-20)));
        tpl.SperreAuftrag(tplId);
        tpl.FehlendeBetraege(tplId, Aarehof);
    }, "Auftrag");
    zdb::DataSet beb(dm.IB1, "IBQBebDemo");
    tpl.RichteBetraegeEin(beb, tplId);
    beb.open();
    // Relies on FehlendeBetraege having created the row for this key; without it the demo stops
    // here instead of editing another row.
    gespeichert(beb.locate("BEB_PPOID", int(PpoVorprojekt)), "Auftragsbetrag");
    beb.edit();
    beb.setField("BEB_BETRAG", geld("14000"));
    beb.post();
    gespeichert(dm.Save(beb), "Auftragsbetrag");
}

// Works in two passes joined by the employee key: personal data into the employee rows first, then
// the wage data, for which the birth dates of the first pass give the age. Both expect the
// employees to exist.
void Lohndaten(TDM1& dm, TDBMab& mab, const QDate& heute)
{
    const int j = heute.year();
    // Birth dates by age, so that the firm never ages: Frei is under 25, nobody near 65.
    struct Person {
        int mabId;
        QDate geburt;
        const char *ahvNr, *beruf, *strasse, *plz, *ort, *bank, *bankStrasse, *bankOrt, *iban;
    };
    // The wage pass finds a person by leute[mabId - 1], so the keys must run from 1 without a gap
    // and in this order.
    const Person leute[] = {
        {1, QDate(j - 44, 6, 12), "756.1234.5678.97", "Bauingenieurin", "Lindenweg 3", "3012", "Bern",
         "Berner Kantonalbank", "Bundesplatz 8", "3011 Bern", "CH56 0079 0016 1234 5678 9"},
        {2, QDate(j - 52, 2, 3), "756.2345.6789.01", "Bauleiter", "Kirchstrasse 21", "3097", "Liebefeld",
         "PostFinance AG", "Mingerstrasse 20", "3030 Bern", "CH44 0900 0000 3012 3456 7"},
        {3, QDate(j - 36, 11, 23), "756.3456.7890.12", "Bauingenieurin", "Seftigenstrasse 40", "3007", "Bern",
         "Raiffeisenbank Bern", "Marktgasse 6", "3011 Bern", "CH12 8080 8001 2345 6789 0"},
        {4, QDate(j - 29, 8, 17), "756.4567.8901.23", "Bauingenieur", "Aareweg 5", "3063", "Ittigen",
         "UBS Switzerland AG", "Bubenbergplatz 3", "3011 Bern", "CH93 0023 5235 1234 5678 M"},
        {5, QDate(j - 22, 4, 9), "756.5678.9012.34", "Zeichnerin", "Bahnhofweg 2", "3072", "Ostermundigen",
         "Valiant Bank AG", "Bundesplatz 4", "3001 Bern", "CH31 0630 0016 9464 6010 4"},
    };
    zdb::DataSet& ma = mab.IBQMab;
    if (!ma.isOpen()) ma.open();
    for (const Person& p : leute) {
        // The locate also places the dataset on the row that edit then changes.
        gespeichert(ma.locate("MAB_ID", p.mabId), "Mitarbeiter");
        ma.edit();
        ma.setField("MAB_GEBDATUM", p.geburt);
        const std::pair<const char*, const char*> texte[] = {
            {"MAB_AHVNR", p.ahvNr},          {"MAB_BERUF", p.beruf},      {"MAB_PRIVSTRASSE", p.strasse},
            {"MAB_PRIVPLZ", p.plz},          {"MAB_PRIVORT", p.ort},      {"MAB_BANK", p.bank},
            {"MAB_BANKSTR", p.bankStrasse},  {"MAB_BANKORT", p.bankOrt},  {"MAB_BANKIBAN", p.iban},
        };
        for (const auto& [spalte, text] : texte) ma.setField(spalte, QString::fromUtf8(text));
        // The result of each post is checked here, whereas the wage rows below are saved together
        // after their loop.
        gespeichert(ma.post(), "Mitarbeiter");
    }

    // Wage data: monthly wages, one hourly wage, an allowance, child allowances, flat expenses,
    // the employee's pension fund share and the sickness and accident insurance rates.
    struct Lohndaten {
        // A null text means that the item does not apply and its field in the input keeps its
        // default. The pension share pk has no such check and must be given.
        int mabId;
        bool stdLohn;
        const char *lohn, *stunden, *ansatz, *zulage, *kinder, *pauschal, *pk;
    };
    const Lohndaten daten[] = {
        {1, false, "9200", nullptr, nullptr, "400", nullptr, "300", "620"},
        {2, false, "9800", nullptr, nullptr, nullptr, "430", "400", "680"},
        {3, false, "6400", nullptr, nullptr, nullptr, nullptr, "100", "380"},
        {4, true, nullptr, "168", "44.50", nullptr, nullptr, nullptr, "250"},
        {5, false, "3900", nullptr, nullptr, nullptr, nullptr, nullptr, "120"},
    };
    LonDatStore store(dm.IB1);
    // Has to run before the wage dataset is opened, since the loop expects a wage row for each
    // employee listed.
    einheit(dm, [&] { store.ErgaenzeLohnzeilen(); }, "Lohndaten");
    const std::optional<Lohn::Saetze> saetze = Lohn::LiesSaetze();
    // saetze is dereferenced for each employee below, so missing rates must stop the demo here.
    gespeichert(saetze.has_value(), "Sätze AHV/IV/EO und ALV");
    zdb::DataSet& lon = mab.IBQLon;
    lon.open();
    for (const Lohndaten& d : daten) {
        gespeichert(lon.locate("LON_MABID", d.mabId), "Lohndaten");
        // A new input for each employee, so that no allowance or hours carry over from the one
        // before.
        Lohn::Eingabe e;
        e.stdMon = d.stdLohn;
        if (d.lohn) e.monatsLohn = geld(d.lohn);
        if (d.stunden) e.stunden = geld(d.stunden);
        if (d.ansatz) e.stdAnsatz = geld(d.ansatz);
        if (d.zulage) {
            e.zul1 = geld(d.zulage);
            e.zul1A = true;
        }
        if (d.kinder) e.kZulagen = geld(d.kinder);
        if (d.pauschal) e.pSpesen = geld(d.pauschal);
        // The same two rates for all employees, with three decimals; only the pension share
        // differs.
        e.abzPKtg = Decimal::parse("0.6").rescaled(3);
        e.abzPNbu = Decimal::parse("1.2").rescaled(3);
        e.abzBPk = geld(d.pk);
        const Person& p = leute[d.mabId - 1];
        const Lohn::Ergebnis r = Lohn::Berechne(e, *Lohn::AlterAm(p.geburt, heute), *saetze);   // every demo employee has a birth date
        lon.edit();
        lon.setField("LON_STDMON", e.stdMon ? 1 : 0);
        // Paid by the hour: the monthly wage is hours x rate, as the wage page reckons it.
        if (d.stdLohn) {
            lon.setField("LON_STUNDEN", e.stunden);
            lon.setField("LON_STDANSATZ", e.stdAnsatz);
        }
        // Taken from the calculation and not from the input, because an hourly employee has no
        // monthly wage there: 168 hours at 44.50 make 7476.00.
        lon.setField("LON_MONATSLOHN", r.monatsLohn.rescaled(2));
        // Thirteen monthly wages: 7476.00 gives 97188.00.
        lon.setField("LON_JAHRESLOHNPK", (r.monatsLohn * Decimal::fromInt(13)).rescaled(2));
        if (d.zulage) {
            lon.setField("LON_ZUL1T", QString("Funktionszulage"));
            lon.setField("LON_ZUL1", e.zul1);
            lon.setField("LON_ZUL1A", 1);
        }
        lon.setField("LON_KZULAGEN", e.kZulagen);
        lon.setField("LON_PSPESEN", e.pSpesen);
        lon.setField("LON_SPESEN", Decimal(0, 2));
        lon.setField("LON_ABZPKTG", e.abzPKtg);
        lon.setField("LON_ABZPNBU", e.abzPNbu);
        lon.setField("LON_ABZBPK", e.abzBPk);
        // These four fields store what Berechne returned, so they match the age and the rates used
        // on the demo's day.
        lon.setField("LON_ANSAHV", r.ansAhv);
        lon.setField("LON_ANSALV", r.ansAlv);
        lon.setField("LON_ANSKTG", r.ansKtg);
        lon.setField("LON_ANSNBU", r.ansNbu);
        lon.post();
    }
    // One save for the rows of all employees.
    gespeichert(dm.Save(lon), "Lohndaten");
}

// Creates a wage run dated 9:00 on the given day and returns its key. With abschliessen it also
// generates the payslips and completes the run; without, the run stays open. monat only supplies
// the name and may differ from the month of datum.
int Lohnlauf(TDM1& dm, TDBMab& mab, const QDate& monat, const QDate& datum, bool abschliessen)
{
    LonDatStore store(dm.IB1);
    const QDateTime zeit(datum, QTime(9, 0));
    int id = 0;
    // A save of its own, since the key of the run is needed by the steps that follow.
    einheit(dm, [&] { id = store.NeuerLauf(zeit); }, "Lohnlauf");
    if (abschliessen) {
        // Generated and completed on its day (as printing its payslips completes it).
        const std::optional<Lohn::Saetze> saetze = Lohn::LiesSaetze();
        gespeichert(saetze.has_value(), "Sätze AHV/IV/EO und ALV");
        LonGeneriert g;
        einheit(dm, [&] { g = store.Generiere(id, *saetze, zeit); }, "Lohnzettel");
        // A generation that saves well but yields no payslip also counts as failed, so an empty
        // run is not completed.
        gespeichert(!g.Lohnzettel.empty(), "Lohnzettel");
        einheit(dm, [&] { store.SchliesseLaufAb(id); }, "Lohnlauf abschliessen");
    }
    const QLocale de(QLocale::German, QLocale::Switzerland);
    zdb::DataSet& lgn = mab.IBQLGN;
    // Closed and opened again, because the run was created through the store and a dataset opened
    // earlier may not hold its row.
    if (lgn.isOpen()) lgn.close();
    lgn.open();
    gespeichert(lgn.locate("LGN_ID", id), "Lohnlauf");
    lgn.edit();
    lgn.setField("LGN_BEZEICHNUNG", "Lohn " + de.monthName(monat.month()) + " " + QString::number(monat.year()));
    lgn.post();
    gespeichert(dm.Save(lgn), "Lohnlauf");
    return id;
}

// Returns true if the workbook of the year was written or is already there. On failure it returns
// false, with the reason in fehler, which may be null. An invalid ersterMonat means that the costs
// begin in January.
bool Kostenmappe(const QString& datenOrdner, const QDate& heute, QString* fehler, const QDate& ersterMonat)
{
    const int jahr = heute.year();
    const QString name = KostenMappeLesen::Name(jahr, QString());
    QDir ordner(datenOrdner + "/GKDaten");
    if (!ordner.exists() && !QDir().mkpath(ordner.path())) {
        if (fehler) *fehler = "Der Ordner " + ordner.path() + " kann nicht angelegt werden.";
        return false;
    }
    // Compared without regard to letter case, so that a file system which tells case apart does
    // not get a second workbook beside an existing one.
    for (const QString& da : ordner.entryList(QDir::Files))
        if (da.compare(name, Qt::CaseInsensitive) == 0) return true;   // the firm's own stays

    // The insurances as billed to the firm (employer's and employees' shares): the business figures
    // subtract the employees' shares of the payslips.
    struct Kosten { int zeile; const char* text; int betrag; };
    // The row numbers come from the constants of KostenMappe, so the order of this list does not
    // matter; the amounts are per month.
    const Kosten kosten[] = {
        {KostenMappe::PK, "Pensionskasse", 4300},            {KostenMappe::AHV, "AHV/IV/EO/FAK", 4300},
        {KostenMappe::ALV, "ALV", 900},                       {KostenMappe::NBU, "Unfallversicherung", 680},
        {KostenMappe::KTG, "Krankentaggeld", 480},            {KostenMappe::AndereVers, "Übrige Versicherungen", 90},
        {KostenMappe::Sachvers, "Sachversicherungen", 180},   {KostenMappe::Steuern, "Steuern", 750},
        {KostenMappe::MwSt, "MWST Saldosteuer", 1100},        {KostenMappe::Miete, "Miete", 5200},
        {KostenMappe::Telefon, "Telefon und Internet", 420},  {KostenMappe::Strom, "Strom und Heizung", 310},
        {KostenMappe::EDV, "EDV und Software", 1350},         {KostenMappe::Werbung, "Werbung", 250},
        {KostenMappe::Buchhaltung, "Buchhaltung und Revision", 600}, {KostenMappe::Diverse, "Diverses", 280},
    };
    const QLocale de(QLocale::German, QLocale::Switzerland);
    const bool ok = XlsxWriter::Schreibe(ordner.filePath(name), [&](XlsxWriter::Mappe& m, QString* f) {
        // Without a sheet nothing can be written; the workbook's own error text is handed on.
        XlsxWriter::Blatt* b = m.blatt("Summe");
        if (!b) {
            if (f) *f = m.fehler();
            return false;
        }
        const int fett = m.format({true, false, {}});
        const int zahl = m.format({false, false, "#,##0.00"});
        b->breite(0, 0, 30);
        // Month mo has its budget in column 2 * mo and its actual costs in the next: January in 2
        // and 3, December in 24 and 25. Column 1 stays empty.
        b->breite(2, 25, 11);
        b->text(0, 0, "Gemeinkosten " + QString::number(jahr), fett);
        for (int mo = 1; mo <= 12; ++mo) {
            b->text(1, 2 * mo, de.monthName(mo), fett);
            b->text(2, 2 * mo, "Budget", fett);
            b->text(2, 2 * mo + 1, "Ist", fett);
        }
        for (const Kosten& k : kosten) {
            b->text(k.zeile, 0, QString::fromUtf8(k.text));
            for (int mo = 1; mo <= 12; ++mo) {
                // Nothing before the firm's first month.
                if (ersterMonat.isValid() && QDate(jahr, mo, 1) < QDate(ersterMonat.year(), ersterMonat.month(), 1)) continue;
                // The budget is filled to the end of the year, the actual costs only up to the
                // current month. They change in a cycle of three months, 100, 104 and 96 percent:
                // a rent of 5200 becomes 5200, 5408 and 4992. Dividing by 100.0 keeps the cents,
                // as in 680 * 96 / 100.0 = 652.80.
                b->zahl(k.zeile, 2 * mo, k.betrag, zahl);
                // The actual costs of the months begun: a little above or below the budget.
                if (mo <= heute.month()) b->zahl(k.zeile, 2 * mo + 1, k.betrag * (100 + (mo % 3 - 1) * 4) / 100.0, zahl);
            }
        }
        return true;
    }, fehler);
    // The workbook is the office's, read from every workstation: not only by the one that wrote it.
    if (ok)
        QFile::setPermissions(ordner.filePath(name), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                         QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                         QFileDevice::ReadOther);
    // Tells only whether the workbook was written; the outcome of setting the permissions does not
    // change it.
    return ok;
}

} // namespace DemoAccounting
