/*
 * Draws the payroll printouts: payslips, the transfer list of a run and the annual wage report.
 * Each entry point loads its rows through LonDruckStore on DM1->IB1, then hands PrnBericht a
 * callback that draws them; the two lists also set a page head callback. Payslips use fixed page
 * coordinates, with a body that grows downwards between a fixed head and foot, while the lists
 * advance the report's Y and change pages themselves. Number, date and currency formats all come
 * from MFormat.
 */
#include "accounting/payroll/LonDrucken.h"
#include "accounting/payroll/LonDruckStore.h"
#include "core/data/DM1.h"
#include "core/data/Settings.h"
#include "core/print/PrintForms.h"
#include "core/print/PrnLbDialog.h"
#include "core/print/PrnPrevDialog.h"
#include "core/print/PrnStandard.h"
#include "platform/ValueKind.h"
#include "platform/print/PrintPreview.h"
#include "shared/VarGlobal.h"
#include <algorithm>

namespace {

QString kurz(const QDate& d) { return ValueKind::dateText(d, MFormat); }
// Drops the time of day; an invalid time gives an empty text instead of reaching the date
// formatter.
QString kurz(const QDateTime& t) { return t.isValid() ? kurz(t.date()) : QString(); }
// Money: grouped, two places, the currency drawn on its own.
QString geld(const Decimal& d) { return ValueKind::amountText(d, 2, MFormat); }
// Fixed-point numbers (hours, bases, rates) without grouping.
QString zahl(const Decimal& d, int stellen) { return ValueKind::numberText(d, stellen, MFormat); }
QString waehrung() { return MFormat.currencySymbol(); }

PrintPreview& PP() { return *PrnPrevDlg->PP1; }

// The settings the payslip's head shows: read once for all payslips of a print, not for every one
// (each reading looks through the settings' rows).
struct Kopf {
    bool logo = false;
    int logoNr = 0;
    int S = 0, A = 0;   // the sender's and the address's left edge
    QString firma, strasse, ortZeile, telefon, mail;
};

// Must run before any payslip is drawn, since LohnKopf takes all sender data and both column
// positions from the result.
Kopf LiesKopf()
{
    const int L = RandLinks;
    // An empty setting counts with its catalogue value (50, 54, 91: "0").
    auto wahl = [](int nr) { return Settings::textOrDefault(nr).trimmed().toInt(); };
    Kopf k;
    // The logo needs all three: setting 54 present and 0, and setting 91 present to supply its
    // number. A missing row 54 therefore means no logo, although its catalogue value would be 0.
    k.logo = Settings::rowExists(54) && wahl(54) == 0 && Settings::rowExists(91);
    if (k.logo) k.logoNr = wahl(91);
    // Sender and address change sides by setting 50 (1: the address window on the right).
    const bool da50 = Settings::rowExists(50);
    const int w50 = da50 ? wahl(50) : 0;
    // Value 0 puts the address at the left edge and the sender at 1220; value 1 puts the sender at
    // the left edge and the address at 1400.
    k.S = !da50 || w50 == 1 ? L : 1220;
    k.A = da50 && w50 != 0 ? 1400 : L;
    k.firma = Settings::text(10);
    k.strasse = Settings::text(11);
    k.ortZeile = Settings::text(12);
    k.telefon = Settings::text(13);
    k.mail = Settings::text(15);
    return k;
}

// Declared ahead because the loop below calls it while its body follows further down, after the
// head and foot helpers it uses.
void Lohnabrechnung(const LonAbrechnung& a, const Kopf& k);

// Lines into the scratch memo and out word-wrapped; returns the y of the last line drawn.
int memo(int x, int y, const QStringList& zeilen, int size)
{
    // Memo1 is shared by all calls, so the previous text has to go first; otherwise the bank lines
    // could turn up under the remarks.
    PrnLbDlg->Memo1.Clear();
    PrnLbDlg->Memo1.SetText(zeilen.join('\n'));
    PrnMemoText(x, y, 1500, 45, size, false, alLinks);
    return y;
}

// The payslip pages of `liste`, each on a page of its own; no page footer.
std::vector<int> Lohnabrechnungen(const std::vector<LonAbrechnung>& liste)
{
    // Filled while the report runs, one id after each drawn payslip, so the caller can compare it
    // with the run through NichtGedruckt(). An empty list returns no ids.
    std::vector<int> gedruckt;
    PrnBericht b(PrnHochformat, "Lohndaten drucken");
    b.MitFusszeile = false;
    b.Drucken([&](PrnBericht& r) {
        const Kopf k = LiesKopf();
        for (const LonAbrechnung& a : liste) {
            // The report already provides the first page; changing pages before the first payslip
            // too would leave a blank sheet in front.
            if (!gedruckt.empty()) r.NeueSeite();
            Lohnabrechnung(a, k);
            gedruckt.push_back(a.LolId);
        }
    });
    return gedruckt;
}

}  // namespace

// A run id other than 0 takes precedence and LolId is then ignored; pass 0 as LgnId to print a
// single payslip. If that payslip no longer exists, the list is empty and so is the result.
std::vector<int> DruckeLohnabrechnungen(int LgnId, int LolId)
{
    LonDruckStore store(DM1->IB1);
    if (LgnId != 0) return Lohnabrechnungen(store.Abrechnungen(LgnId));
    std::vector<LonAbrechnung> eine;
    if (auto a = store.Abrechnung(LolId)) eine.push_back(*a);
    return Lohnabrechnungen(eine);
}

std::vector<int> DruckeJahresabrechnungen(int MabId, int Jahr)
{
    return Lohnabrechnungen(LonDruckStore(DM1->IB1).Jahresabrechnungen(MabId, Jahr));
}

namespace {

// The payslip's head: logo, sender, the employee's address and personal data, title and date.
void LohnKopf(const LonAbrechnung& a, const Kopf& k)
{
    const int L = RandLinks;
    if (k.logo) PrnLogo(k.logoNr);

    const int S = k.S, A = k.A;
    int y = 420;
    // Empty lines still take their 45 units, so the sender block keeps its places: 420, 465, 510
    // and 555.
    for (const QString& t : {k.firma, QString("Finanzbuchhaltung"), k.strasse, k.ortZeile}) {
        PrnText(S, y, 9, fsNone, t, alLinks);
        y += 45;
    }
    // Phone and mail start at a fixed height; without a phone number the mail line moves up to
    // 660.
    y = 660;
    if (!k.telefon.isEmpty()) {
        PrnText(S, y, 9, fsNone, "Telefon:", alLinks);
        PrnText(S + 220, y, 9, fsNone, k.telefon, alLinks);
        y += 45;
    }
    if (!k.mail.isEmpty()) {
        PrnText(S, y, 9, fsNone, "E-Mail:", alLinks);
        PrnText(S + 220, y, 9, fsNone, k.mail, alLinks);
    }

    // Without an employee row, address and personal data stay blank, but the title and date below
    // are still printed.
    if (a.MabVorhanden) {
        y = 560;
        // Trimming keeps a missing postcode or town from leaving a stray blank, which would shift
        // the line.
        for (const QString& t : {a.Anrede, a.Name, a.Strasse, (a.Plz + " " + a.Ort).trimmed()}) {
            PrnText(A, y, 10, fsNone, t, alLinks);
            y += 45;
        }
        const std::pair<QString, QString> personal[] = {
            {"Personal-Nr:", a.PerNr}, {"Abteilung:", a.Abteilung}, {"AHV-Nummer:", a.AhvNr}};
        y = 945;
        for (const auto& [titel, wert] : personal) {
            PrnText(L, y, 10, fsNone, titel, alLinks);
            PrnText(L + 350, y, 10, fsNone, wert, alLinks);
            y += 45;
        }
    }

    PrnText(L, 1175, 12, fsBold, a.LgnBezeichnung, alLinks);
    const QString& ortZeile = k.ortZeile;
    if (!ortZeile.isEmpty()) {
        // Takes the town from the postcode line: "8000 Zürich" gives "Zürich". Without a blank
        // indexOf returns -1, so mid(0) keeps the whole text.
        const QString ort = ortZeile.mid(ortZeile.indexOf(' ') + 1);
        // The place and date go beside the title, in whichever column is not at the left edge: the
        // sender's if the address is on the left, otherwise the address's.
        PrnText(A < L + 20 ? S : A, 1175, 9, fsNone, ort + ", " + kurz(a.LgnDatum), alLinks);
    }

}

// A grey rule across the foot at y; the next line's place below it.
int Trennlinie(int y)
{
    // The pen colour is shared drawing state, so it is set back to black before returning; later
    // lines would otherwise come out grey.
    PrnStiftGrau();
    PrnLinieH(RandLinks, y, RandRechts - 50, 1);
    PrnStiftSchwarz();
    return y + 30;
}

// The payslip's foot: the vacation balance, where the wage goes, remarks.
void LohnFuss(const LonAbrechnung& a)
{
    const int L = RandLinks, x = L;
    // Measured from the bottom margin, so the foot sits at the same height however many rows the
    // body has.
    int y = RandUnten - 600;
    y = Trennlinie(y);
    // A negative status wins over a stored balance: the reason is printed in its place. Values
    // other than -1 and -2 share the last text.
    if (a.Ferienstatus < 0) {
        PrnText(x, y, 8, fsNone, "Feriensaldo:", alLinks);
        const QString grund = a.Ferienstatus == -1   ? QString("Abrechnung Stundenlohn / Ferienanteil im Stundenlohn enthalten")
                              : a.Ferienstatus == -2 ? QString("konnte nicht ermittelt werden (Wochenberichte unvollständig)")
                                                     : QString("Anstellungsdaten unvollständig ausgefüllt");
        PrnText(L + 400, y, 8, fsItalic, grund, alLinks);
    } else if (a.Feriensaldo) {
        int breite = 0;
        // Draws the caption and reports its width, because the date makes it longer than the plain
        // one. The balance starts at L + 400 or 20 units after the caption, whichever is further
        // right: a width of 450 moves it to L + 470.
        PrnTextBreite(x, y, 8, false, "Feriensaldo per " + kurz(a.FeriensaldoDatum) + ":", alLinks, breite);
        PrnText(std::max(L + 400, x + breite + 20), y, 8, fsNone, zahl(*a.Feriensaldo, 2) + " Tage", alLinks);
    } else {
        PrnText(x, y, 8, fsNone, "Feriensaldo:", alLinks);
    }
    y += 70;
    y = Trennlinie(y);
    PrnText(x, y, 8, fsNone, "Ausbezahlt an:", alLinks);
    QString bank = a.Bank;
    if (!a.BankStr.isEmpty()) bank += " / " + a.BankStr;
    if (!a.BankOrt.isEmpty()) bank += " / " + a.BankOrt;
    QStringList zahlung{bank};
    if (!a.BankKonto.isEmpty()) zahlung << "Konto-Nr: " + a.BankKonto;
    if (!a.BankIban.isEmpty()) zahlung << "IBAN-Nr:  " + a.BankIban;
    // The memo's last y is taken over so that the next rule stays below the account lines, be it
    // one line or three.
    y = memo(L + 400, y, zahlung, 8);
    y += 70;
    y = Trennlinie(y);
    PrnText(x, y, 8, fsNone, "Bemerkungen / ", alLinks);
    PrnText(x, y + 45, 8, fsNone, "Mitteilungen: ", alLinks);
    memo(L + 400, y, a.Bemerkung.isEmpty() ? QStringList() : QStringList{a.Bemerkung}, 8);
}

}  // namespace

// Draws straight away and starts no report of its own, so the page has to be begun by the caller.
// The head settings are read on each call; for many payslips the list functions above do this
// once.
void DruckeLohnabrechnung(const LonAbrechnung& a) { Lohnabrechnung(a, LiesKopf()); }

namespace {

// Draws one complete page. The captions and `y` are shared by the lambdas through reference
// capture, so the order of the calls is the order on paper. The net wage lands at 1830 with no
// optional row and at 2275 with all of them; keep this clear of the foot when adding rows.
void Lohnabrechnung(const LonAbrechnung& a, const Kopf& k)
{
    const int L = RandLinks;

    LohnKopf(a, k);

    // The body: captions at x, amounts ending at x + 1600, "*)" marks what is subject to AHV.
    const int x = L;
    int y = 1300;
    // Leaves `y` alone, so the caller picks the gap: 50 to the next row, 95 to set a block apart.
    auto zeile = [&](const QString& titel, const Decimal& betrag, int stil, bool ahv) {
        PrnText(x, y, 9, stil, titel, alLinks);
        PrnText(x + 1600, y, 9, stil, geld(betrag), alRechts);
        int breite = 0;
        PrnTextBreite(x + 1610, y, 9, stil & fsBold, waehrung(), alLinks, breite);
        // After the currency, however long the system's currency string is.
        if (ahv) PrnText(std::max(x + 1660, x + 1610 + breite + 10), y, 7, fsNone, "*)", alLinks);
    };
    // Hours and hourly rate go on the same row as the wage, between its caption and amount, so `y`
    // does not move.
    if (a.StdMon) {
        PrnText(x + 1050, y, 9, fsNone, zahl(a.Stunden, 2), alRechts);
        PrnText(x + 1060, y, 9, fsNone, "Std.", alLinks);
        PrnText(x + 1300, y, 9, fsNone, "a " + zahl(a.StdAnsatz, 2), alRechts);
        PrnText(x + 1310, y, 9, fsNone, waehrung(), alLinks);
    }
    zeile(a.MonatslohnT, a.Monatslohn, fsNone, true);
    y += 50;
    // Allowances depend on their caption, not their amount: one with a caption and amount 0 is
    // printed, one without a caption is not.
    if (!a.Zul1T.isEmpty()) {
        zeile(a.Zul1T, a.Zul1, fsNone, a.Zul1A);
        y += 50;
    }
    if (!a.Zul2T.isEmpty()) {
        zeile(a.Zul2T, a.Zul2, fsNone, a.Zul2A);
        y += 50;
    }
    if (!a.PSpesen.isZero()) {
        zeile("Pauschalspesen", a.PSpesen, fsNone, true);
        y += 50;
    }
    zeile("Kinderzulagen", a.KZulagen, fsNone, false);
    y += 95;
    zeile("Bruttolohn", a.Bruttolohn, fsBold, false);
    y += 95;
    if (a.Spesen > Decimal(0, 2)) {
        zeile("Individualspesen:", a.Spesen, fsNone, false);
        y += 95;
    }

    // Deductions: base, rate and deduction; the free deductions and the pension fund by amount.
    auto abzug = [&](const QString& titel, const Decimal& basis, const Decimal& satz, const Decimal& betrag) {
        PrnText(x, y, 9, fsNone, titel, alLinks);
        PrnText(x + 800, y, 9, fsNone, zahl(basis, 2), alRechts);
        PrnText(x + 810, y, 9, fsNone, waehrung(), alLinks);
        PrnText(x + 1050, y, 9, fsNone, zahl(satz, 3), alRechts);
        PrnText(x + 1060, y, 9, fsNone, "%", alLinks);
        PrnText(x + 1300, y, 9, fsNone, geld(betrag), alRechts);
        PrnText(x + 1310, y, 9, fsNone, waehrung(), alLinks);
        y += 50;
    };
    auto betragAbzug = [&](const QString& titel, const Decimal& betrag, int stil) {
        PrnText(x, y, 9, stil, titel, alLinks);
        PrnText(x + 1300, y, 9, stil, geld(betrag), alRechts);
        PrnText(x + 1310, y, 9, stil, waehrung(), alLinks);
    };
    abzug("AHV / IV / EO  pflichtig *)", a.AnsAhv, a.AbzPAhv, a.AbzBAhv);
    abzug("ALV", a.AnsAlv, a.AbzPAlv, a.AbzBAlv);
    // These two depend on the rate, so an insured employee still sees a row when the deduction
    // came to 0.00. AHV and ALV are printed even at a rate of zero.
    if (!a.AbzPKtg.isZero()) abzug("Krankentaggeld", a.AnsKtg, a.AbzPKtg, a.AbzBKtg);
    if (!a.AbzPNbu.isZero()) abzug("Nichtbetriebsunfall", a.AnsNbu, a.AbzPNbu, a.AbzBNbu);
    // The free deductions go by their amount, unlike the allowances above: a caption with amount 0
    // prints nothing.
    if (!a.Abz1.isZero()) {
        betragAbzug(a.Abz1T, a.Abz1, fsNone);
        y += 50;
    }
    if (!a.Abz2.isZero()) {
        betragAbzug(a.Abz2T, a.Abz2, fsNone);
        y += 50;
    }
    betragAbzug("Pensionskasse", a.AbzBPk, fsNone);
    y += 95;
    betragAbzug("Total Abzüge", a.Abzuege, fsBold);
    y += 95;
    PrnText(x, y, 10, fsBold, "Nettolohn (gerundet auf 0.05 " + waehrung() + ")", alLinks);
    // Prints the stored net wage; the rounding named in the caption is not done here.
    PrnText(x + 1600, y, 10, fsBold | fsUnderline, geld(a.Nettolohn), alRechts);
    PrnText(x + 1610, y, 10, fsBold, waehrung(), alLinks);

    LohnFuss(a);
}

}  // namespace

// Returns the sum of the net wages listed, 0.00 for a run that does not exist or has no payslips.
// The page head is still drawn then, with empty values for a missing run.
Decimal DruckeUeberweisungsliste(int LgnId)
{
    LonDruckStore store(DM1->IB1);
    const auto kopf = store.LaufKopf(LgnId);
    const std::vector<LonAbrechnung> liste = kopf ? store.Abrechnungen(LgnId) : std::vector<LonAbrechnung>{};
    Decimal total(0, 2);

    PrnBericht b(PrnHochformat, "Lohnauszahlungsliste drucken");
    // Returns the y where the rows begin below the head. It refers to `kopf` of this function,
    // which therefore has to outlive the Drucken call.
    b.SeitenKopf = [&](int) {
        const int L = RandLinks;
        int y = 0;
        PrnBriefkopf("Lohnüberweisungsliste", y);
        y += 10;
        PrnText(L, y, 9, fsNone, "Bezeichnung:", alLinks);
        PrnText(L + 300, y, 10, fsNone, kopf ? kopf->Bezeichnung : QString(), alLinks);
        y += 50;
        PrnText(L, y, 9, fsNone, "Ausführung am:", alLinks);
        PrnText(L + 300, y, 10, fsNone, kopf ? kurz(kopf->Datum) : QString(), alLinks);
        y += 70;
        PrnStiftGrau();
        PrnLinieH(L, y, RandRechts, 1);
        PrnStiftSchwarz();
        return y + 80;
    };
    b.Drucken([&](PrnBericht& r) {
        const int L = RandLinks;
        for (const LonAbrechnung& a : liste) {
            // Keeps an entry in one piece: its last row is at y + 200 and the next entry follows
            // at 320, so one starting just above the limit still ends before the bottom margin.
            if (r.Y >= RandUnten - 400) r.NeueSeite();
            const int y = r.Y;
            PrnText(L, y, 9, fsBold, a.Name, alLinks);
            PrnText(L, y + 50, 9, fsNone, a.Beruf, alLinks);
            PrnText(L, y + 100, 9, fsNone, a.Strasse, alLinks);
            PrnText(L, y + 150, 9, fsNone, (a.Plz + " " + a.Ort).trimmed(), alLinks);
            PrnText(L + 580, y, 9, fsBold, "Betrag:", alLinks);
            PrnText(L + 580, y + 50, 9, fsNone, "Info:", alLinks);
            PrnText(L + 900, y, 9, fsBold, geld(a.Nettolohn), alRechts);
            PrnText(L + 920, y, 9, fsBold, waehrung(), alLinks);
            const Decimal null(0, 2);
            const QString info = a.Spesen <= null          ? QString("Lohn (keine Spesen)")
                                 : a.Monatslohn > null     ? QString("Lohn und Spesen")
                                                           : QString("Spesen)");
            PrnText(L + 700, y + 50, 9, fsNone, info, alLinks);
            const int R = RandRechts;
            PrnText(R - 620, y, 9, fsBold, a.Bank, alLinks);
            PrnText(R - 620, y + 50, 9, fsNone, a.BankStr, alLinks);
            PrnText(R - 620, y + 100, 9, fsNone, a.BankOrt, alLinks);
            PrnText(R - 750, y + 150, 9, fsNone, "Konto:", alLinks);
            PrnText(R - 620, y + 150, 9, fsBold, a.BankKonto, alLinks);
            PrnText(R - 750, y + 200, 9, fsNone, "IBAN:", alLinks);
            PrnText(R - 620, y + 200, 9, fsBold, a.BankIban, alLinks);
            // Added up as the entries are drawn, so the total must be printed after the loop and
            // returned after Drucken.
            total += a.Nettolohn;
            r.Y += 320;
        }
        // The total of what the list pays: the rounded net wages as printed above.
        if (!liste.empty()) {
            // The total needs less room than an entry, so it may start lower on the page before a
            // new one is begun.
            if (r.Y >= RandUnten - 200) r.NeueSeite();
            PrnStiftGrau();
            PrnLinieH(L, r.Y, RandRechts, 1);
            PrnStiftSchwarz();
            const int y = r.Y + 30;
            PrnText(L, y, 9, fsBold, "Total Lohnüberweisungen:", alLinks);
            PrnText(L + 900, y, 9, fsBold, geld(total), alRechts);
            PrnText(L + 920, y, 9, fsBold, waehrung(), alLinks);
            r.Y = y + 60;
        }
    });
    return total;
}

void DruckeJahreslohnmeldung(int Jahr)
{
    const std::vector<LonMeldeZeile> zeilen = LonDruckStore(DM1->IB1).Jahreslohnmeldung(Jahr);
    // One arg() call fills both places, since Qt replaces every occurrence of the same marker:
    // 2024 gives "2024 per 31.12.2024".
    const QString titel = QString("Lohnmeldeliste SVA für das Jahr %1 per 31.12.%1").arg(Jahr);

    PrnBericht b(PrnQuerformat, "Lohnmeldeliste drucken");
    b.SeitenKopf = [&](int) {
        const int L = RandLinks, R = RandRechts;
        int y = 0;
        PrnBriefkopf(titel, y);
        y += 70;
        const int unten =
            PrnListenRaster(y, 100, 100, RandUnten - 200, {L, L + 300, R - 1750, R - 1500, R - 1250, R - 750, R - 375, R});
        // Splits the employment column, R - 1250 to R - 750, into "von" and "bis"; it starts 60
        // lower so that the shared title above is not cut.
        PrnLinieV(R - 1000, y + 60, unten, 1);
        struct Titel { const char* text; int x, dy, align; };
        // Centred titles use the middle of their column: the birth date between R - 1750 and R -
        // 1500 is centred at R - 1625.
        const Titel titelZeile[] = {
            {"Versichertennummer", L + 150, 25, alMitte},     {"Mitarbeitername/Vorname", L + 320, 25, alLinks},
            {"Geburtsdatum", R - 1625, 25, alMitte},          {"Anstellung", R - 1375, 25, alMitte},
            {"Beschäftigungsdauer", R - 1000, 20, alMitte},   {"von", R - 1125, 60, alMitte},
            {"bis", R - 875, 60, alMitte},                    {"Ausbezahlter", R - 560, 20, alMitte},
            {"Jahreslohn", R - 560, 60, alMitte},             {"Meldung", R - 185, 20, alMitte},
            {"AHV-Jahreslohn", R - 185, 60, alMitte},
        };
        for (const Titel& t : titelZeile) PrnText(t.x, y + t.dy, 8, fsNone, QString::fromUtf8(t.text), t.align);
        PrnStiftSchwarz();
        return y + 130;
    };
    b.Drucken([&](PrnBericht& r) {
        const int L = RandLinks, R = RandRechts;
        for (const LonMeldeZeile& z : zeilen) {
            if (r.Y >= RandUnten - 400) r.NeueSeite();
            const int y = r.Y;
            PrnText(L + 150, y, 9, fsNone, z.AhvNr, alMitte);
            // The width is the distance from the text's start to the column's right border less
            // 20, so a long name is shortened before it reaches the birth date.
            PrnTextGekuerzt(L + 320, y, 9, R - 1750 - (L + 320) - 20, fsNone, z.Name, alLinks);
            PrnText(R - 1625, y, 9, fsNone, kurz(z.GebDatum), alMitte);
            const QString anstellung =
                z.Prozent && *z.Prozent > Decimal(0, 2) ? QString::number(z.Prozent->toInt()) + " %" : QString("Stundenlohn");
            PrnText(R - 1375, y, 9, fsNone, anstellung, alMitte);
            PrnText(R - 1125, y, 9, fsNone, kurz(z.Von), alMitte);
            PrnText(R - 875, y, 9, fsNone, kurz(z.Bis), alMitte);
            // Without payslips in the year both amounts stay blank, so a printed zero means
            // payslips that add up to zero.
            if (z.MitBetraegen) {
                // The paid wage is the sum of the NBU bases, the reported wage beside it the sum
                // of the AHV bases. Each ends 30 units before its column's right border.
                PrnText(R - 405, y, 9, fsNone, ValueKind::currencyText(z.Jahreslohn, 2, MFormat), alRechts);
                PrnText(R - 30, y, 9, fsNone, ValueKind::currencyText(z.AhvJahreslohn, 2, MFormat), alRechts);
            }
            r.Y += 100;
        }
    });
}
