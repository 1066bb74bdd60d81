// The payroll prints as drawn: the payslip page with every deduction line, net wage, expenses and
// foot; sender and address by setting 50; a run's payslips one page each; the transfer list with
// the total of the rounded net wages; the annual wage report's lines for entries, leavers, a
// final pay after leaving and a run late on 31 December.
#include "PayPrintSupport.h"
#include "accounting/payroll/LonDrucken.h"
#include "core/print/PrnStandard.h"

namespace {

using LonDruckenTest = PayPrintTest;

TEST_F(LonDruckenTest, ThePayslipOfTheAdultCaseHasEveryLineAndItsFoot)
{
    ASSERT_EQ(DruckeLohnabrechnungen(0, 1), std::vector<int>{1});
    EXPECT_EQ(pp().totalPages(), 1);
    const int L = RandLinks;

    // Deductions: base, rate and amount, the amount ending at x + 1300.
    struct Abzug { const char *titel, *basis, *satz, *betrag; };
    const Abzug abzuege[] = {
        {"AHV / IV / EO  pflichtig *)", "6500.00", "5.300", "344.50"},
        {"ALV", "6500.00", "1.100", "71.50"},
        {"Krankentaggeld", "6500.00", "0.500", "32.50"},
        {"Nichtbetriebsunfall", "6500.00", "1.250", "81.25"},
    };
    for (const Abzug& a : abzuege) {
        SCOPED_TRACE(a.titel);
        const QStringList z = zeile(a.titel);
        EXPECT_EQ(z, QStringList({a.titel, a.basis, MFormat.currencySymbol(), a.satz, "%", geld(a.betrag), MFormat.currencySymbol()}));
        const auto* b = finde(geld(a.betrag));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(rechts(b), L + 1300);
    }
    // Wage lines ending at x + 1600, "*)" on what is subject to AHV.
    EXPECT_EQ(zeile("Monatslohn"), QStringList({"Monatslohn", geld("6000"), MFormat.currencySymbol(), "*)"}));
    EXPECT_EQ(zeile("Funktionszulage"), QStringList({"Funktionszulage", geld("200"), MFormat.currencySymbol(), "*)"}));
    EXPECT_EQ(zeile("Essenszulage"), QStringList({"Essenszulage", geld("100"), MFormat.currencySymbol()}));
    EXPECT_EQ(zeile("Pauschalspesen"), QStringList({"Pauschalspesen", geld("300"), MFormat.currencySymbol(), "*)"}));
    EXPECT_EQ(zeile("Kinderzulagen"), QStringList({"Kinderzulagen", geld("215"), MFormat.currencySymbol()}));
    EXPECT_EQ(zeile("Bruttolohn"), QStringList({"Bruttolohn", geld("6815"), MFormat.currencySymbol()}));
    EXPECT_EQ(zeile("Individualspesen:"), QStringList({"Individualspesen:", geld("87.43"), MFormat.currencySymbol()}));
    EXPECT_EQ(zeile("Parkplatz"), QStringList({"Parkplatz", geld("50"), MFormat.currencySymbol()}));
    EXPECT_EQ(zeile("Pensionskasse"), QStringList({"Pensionskasse", geld("250"), MFormat.currencySymbol()}));
    EXPECT_EQ(zeile("Total Abzüge"), QStringList({"Total Abzüge", geld("829.75"), MFormat.currencySymbol()}));
    EXPECT_EQ(finde(geld("829.75"))->style & fsBold, fsBold);

    const QString netto = geld("6072.70");
    EXPECT_EQ(netto, "6’072.70");
    const auto* n = finde(netto);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(rechts(n), L + 1600);
    EXPECT_EQ(n->style, fsBold | fsUnderline);
    EXPECT_NE(finde("Nettolohn (gerundet auf 0.05 " + MFormat.currencySymbol() + ")"), nullptr);

    // Heads: sender, address, personal data, run and town with date.
    EXPECT_NE(finde("Finanzbuchhaltung"), nullptr);
    EXPECT_EQ(zeile("Personal-Nr:"), QStringList({"Personal-Nr:", "1001"}));
    EXPECT_EQ(zeile("Abteilung:"), QStringList({"Abteilung:", "Planung"}));
    EXPECT_EQ(zeile("AHV-Nummer:"), QStringList({"AHV-Nummer:", "756.1234.5678.97"}));
    EXPECT_NE(finde("Frau"), nullptr);
    EXPECT_NE(finde("3012 Bern"), nullptr);
    EXPECT_NE(finde("März 2025"), nullptr);
    EXPECT_NE(finde("Bern, 31.03.2025"), nullptr);

    // The foot: a real negative balance is a balance, not the status "week reports incomplete".
    EXPECT_EQ(zeile("Feriensaldo per 30.03.2025:"), QStringList({"Feriensaldo per 30.03.2025:", "-2.00 Tage"}));
    EXPECT_EQ(finde("konnte nicht ermittelt werden (Wochenberichte unvollständig)"), nullptr);
    EXPECT_EQ(zeile("Ausbezahlt an:"), QStringList({"Ausbezahlt an:", "Berner Kantonalbank / Bundesplatz 8 / Bern"}));
    EXPECT_NE(finde("Konto-Nr: 16 123.456.7.89"), nullptr);
    EXPECT_NE(finde("IBAN-Nr:  CH93 0079 0016 1234 5678 9"), nullptr);
    EXPECT_EQ(zeile("Bemerkungen / "), QStringList({"Bemerkungen / ", "Ab April neuer Ansatz KTG"}));
    // Payslips carry no page footer.
    for (const auto& t : pp().textLog()) EXPECT_FALSE(t.text.startsWith("Seite ")) << t.text.toStdString();
}

TEST_F(LonDruckenTest, TheVacationStatusPrintsItsTextHourlyPayItsHoursAndRate)
{
    struct Fall { int status; const char* text; };
    const Fall faelle[] = {
        {-1, "Abrechnung Stundenlohn / Ferienanteil im Stundenlohn enthalten"},
        {-2, "konnte nicht ermittelt werden (Wochenberichte unvollständig)"},
        {-3, "Anstellungsdaten unvollständig ausgefüllt"},
    };
    sql("UPDATE LOLDATEN SET LOL_STDMON = 1, LOL_STUNDEN = 86.5, LOL_STDANSATZ = 32.4, LOL_MONATSLOHNT = 'Stundenlohn', "
        "LOL_FERIENSALDO = NULL, LOL_FERIENSALDODATUM = NULL WHERE LOL_ID = 1");
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.status);
        sql("UPDATE LOLDATEN SET LOL_FERIENSTATUS = ? WHERE LOL_ID = 1", {f.status});
        pp().clearTextLog();
        DruckeLohnabrechnungen(0, 1);
        EXPECT_EQ(zeile("Feriensaldo:"), QStringList({"Feriensaldo:", f.text}));
        ASSERT_NE(finde(f.text), nullptr);
        EXPECT_EQ(finde(f.text)->style, fsItalic);
    }
    EXPECT_EQ(zeile("Stundenlohn"),
              QStringList({"Stundenlohn", "86.50", "Std.", "a 32.40", MFormat.currencySymbol(), geld("6000"),
                           MFormat.currencySymbol(), "*)"}));
}

TEST_F(LonDruckenTest, SettingFiftyPutsSenderAndAddressOnTheirSides)
{
    PrnSeiteEinrichten(PrnHochformat, "x");
    const int L = RandLinks;
    struct Fall { const char* wert; int sender, adresse, ortDatum; };
    const Fall faelle[] = {
        {"1", L, 1400, 1400},      // the address window on the right
        {"0", 1220, L, 1220},      // the address on the left; town and date in the sender column
        {nullptr, 1220, L, 1220},  // empty: the catalogue's 0
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.wert ? f.wert : "leer");
        setting(50, f.wert ? QString(f.wert) : QString());
        pp().clearTextLog();
        DruckeLohnabrechnungen(0, 1);
        ASSERT_NE(finde("Finanzbuchhaltung"), nullptr);
        EXPECT_EQ(finde("Finanzbuchhaltung")->rect.left(), f.sender);
        EXPECT_EQ(finde("Keller Anna")->rect.left(), f.adresse);
        EXPECT_EQ(finde("Bern, 31.03.2025")->rect.left(), f.ortDatum);
        EXPECT_EQ(finde("Personal-Nr:")->rect.left(), L);
    }
}

TEST_F(LonDruckenTest, ARunPrintsOnePagePerPayslipByNameAndMembersWithoutPayslipPrintNothing)
{
    mitarbeiter(3, "Aebi Marc", "1003", "", "1990-01-01");
    sql("INSERT INTO LLMDATEN (LLM_ID, LLM_LGNID, LLM_MABID) VALUES (1, 1, 1)");
    sql("INSERT INTO LLMDATEN (LLM_ID, LLM_LGNID, LLM_MABID) VALUES (2, 1, 2)");
    sql("INSERT INTO LLMDATEN (LLM_ID, LLM_LGNID, LLM_MABID) VALUES (3, 1, 3)");
    lauf(2, "April 2025", QDateTime(QDate(2025, 4, 30), QTime(8, 0)), 1);
    young(3, 2, 1);   // another run's payslip stays out

    EXPECT_EQ(DruckeLohnabrechnungen(1, 0), std::vector<int>({2, 1}));
    EXPECT_EQ(pp().totalPages(), 2);
    EXPECT_EQ(PreviewLog::pageOf("Brunner Lea"), 1);
    EXPECT_EQ(PreviewLog::pageOf("Keller Anna"), 2);
    EXPECT_EQ(PreviewLog::pageOf("Aebi Marc"), 0);
    EXPECT_EQ(PreviewLog::pageOf("April 2025"), 0);

    // An employee's year: the payslips of runs dated in it, whatever their status, by date.
    pp().clearTextLog();
    sql("UPDATE LGNDATEN SET LGN_STATUS = 2 WHERE LGN_ID = 1");
    EXPECT_EQ(DruckeJahresabrechnungen(1, 2025), std::vector<int>({1, 3}));
    EXPECT_EQ(PreviewLog::pageOf("März 2025"), 1);
    EXPECT_EQ(PreviewLog::pageOf("April 2025"), 2);
    EXPECT_TRUE(DruckeJahresabrechnungen(1, 2024).empty());
}

TEST_F(LonDruckenTest, TheTransferListAddsTheRoundedNetWagesAsPrinted)
{
    // The run's own sum is of the unrounded nets; the list adds what it prints.
    sql("UPDATE LGNDATEN SET LGN_NETTO = 7251.68, LGN_STATUS = 2 WHERE LGN_ID = 1");
    EXPECT_EQ(DruckeUeberweisungsliste(1).toString(2), "7251.70");
    EXPECT_EQ(zeile("Total Lohnüberweisungen:"),
              QStringList({"Total Lohnüberweisungen:", geld("7251.70"), MFormat.currencySymbol()}));
    EXPECT_EQ(finde(geld("7251.68")), nullptr);
    EXPECT_EQ(rechts(finde(geld("7251.70"))), RandLinks + 900);

    EXPECT_EQ(zeile("Bezeichnung:"), QStringList({"Bezeichnung:", "März 2025"}));
    EXPECT_EQ(zeile("Ausführung am:"), QStringList({"Ausführung am:", "31.03.2025"}));
    EXPECT_EQ(zeile("Keller Anna"), QStringList({"Keller Anna", "Betrag:", geld("6072.70"), MFormat.currencySymbol(),
                                                 "Berner Kantonalbank"}));
    EXPECT_EQ(zeile("Bauingenieurin"), QStringList({"Bauingenieurin", "Info:", "Lohn und Spesen", "Bundesplatz 8"}));
    EXPECT_EQ(zeile("Brunner Lea")[2], geld("1179.00"));
    EXPECT_NE(finde("Lohn (keine Spesen)"), nullptr);
    EXPECT_NE(finde("CH93 0079 0016 1234 5678 9"), nullptr);
    EXPECT_NE(finde("Seite 1/1"), nullptr);
}

TEST_F(LonDruckenTest, TheTransferListBreaksPagesBeforeABlockWouldStartLow)
{
    lauf(5, "Zwanzig", QDateTime(QDate(2025, 5, 31), QTime(10, 0)), 2);
    for (int i = 0; i < 20; ++i) {
        mitarbeiter(10 + i, QString("Person %1").arg(i, 2, 10, QChar('0')), QString::number(2000 + i), "", "1985-01-01");
        abrechnung(10 + i, 5, 10 + i, {"LOL_MONATSLOHN=0", "LOL_SPESEN=12.5", "LOL_NETTOLOHN=12.50"});
    }
    EXPECT_EQ(DruckeUeberweisungsliste(5).toString(2), "250.00");
    ASSERT_GT(pp().totalPages(), 1);
    for (const auto& t : pp().textLog()) {
        if (!t.text.startsWith("Person ")) continue;
        EXPECT_LT(t.rect.top(), RandUnten - 400) << t.text.toStdString();
    }
    for (int p = 1; p <= pp().totalPages(); ++p) {
        SCOPED_TRACE(p);
        EXPECT_NE(finde("Lohnüberweisungsliste", p), nullptr);
        EXPECT_NE(finde("Zwanzig", p), nullptr);
    }
    // Expenses without a wage.
    EXPECT_NE(finde("Spesen)"), nullptr);
}

TEST_F(LonDruckenTest, TheAnnualReportListsEveryoneEmployedOrPaidInTheYear)
{
    auto eintritt = [&](int id, const char* von, const char* bis) {
        sql("UPDATE MABDATEN SET MAB_EINTRITT = ?, MAB_AUSTRITT = ? WHERE MAB_ID = ?",
            {von ? zdb::Value(QDate::fromString(von, "yyyy-MM-dd")) : zdb::Value(),
             bis ? zdb::Value(QDate::fromString(bis, "yyyy-MM-dd")) : zdb::Value(), id});
    };
    auto anstellung = [&](int id, int mabId, const char* prozent, const char* von, const char* bis) {
        sql("INSERT INTO ANSDATEN (ANS_ID, ANS_MABID, ANS_PROZENT, ANS_SDATUM, ANS_EDATUM) VALUES (?, ?, ?, ?, ?)",
            {id, mabId, Decimal::parse(prozent), QDate::fromString(von, "yyyy-MM-dd"),
             bis ? zdb::Value(QDate::fromString(bis, "yyyy-MM-dd")) : zdb::Value()});
    };
    mitarbeiter(3, "Joined", "3", "756.0000.0000.03", "1990-01-01");
    eintritt(3, "2025-03-01", nullptr);
    anstellung(1, 3, "100", "2025-03-01", nullptr);
    mitarbeiter(4, "Left", "4", "756.0000.0000.04", "1970-05-05");
    eintritt(4, "2010-01-01", "2025-06-30");
    anstellung(2, 4, "60", "2010-01-01", "2019-12-31");
    anstellung(3, 4, "80", "2020-01-01", "2025-06-30");
    mitarbeiter(5, "Final pay", "5", "756.0000.0000.05", "1960-07-07");
    eintritt(5, "2000-01-01", "2024-12-31");
    anstellung(4, 5, "100", "2000-01-01", "2024-12-31");
    mitarbeiter(6, "Gone", "6", "756.0000.0000.06", "1975-01-01");
    eintritt(6, "2000-01-01", "2024-06-30");
    mitarbeiter(7, "Later", "7", "756.0000.0000.07", "1995-01-01");
    eintritt(7, "2026-02-01", nullptr);
    eintritt(1, nullptr, nullptr);   // no entry date: before the year
    mitarbeiter(8, "Next year", "8", "756.0000.0000.08", "1985-03-03");
    eintritt(8, "2015-05-01", "2026-01-31");
    anstellung(5, 8, "50", "2015-05-01", nullptr);
    mitarbeiter(9, "New Year", "9", "756.0000.0000.09", "1999-09-09");
    eintritt(9, "2010-01-01", "2025-01-01");   // one day in the year is a day employed
    mitarbeiter(10, "Changed", "10", "756.0000.0000.10", "1988-10-10");
    eintritt(10, "2012-01-01", nullptr);
    anstellung(6, 10, "40", "2012-01-01", "2030-12-31");
    anstellung(7, 10, "90", "2025-01-01", "2025-06-30");   // starts later, read last, over by December

    lauf(10, "Schlusszahlung", QDateTime(QDate(2025, 1, 10), QTime(9, 0)), 2);
    abrechnung(10, 10, 5, {"LOL_ANSAHV=6500", "LOL_ANSNBU=6500", "LOL_NETTOLOHN=6000"});
    lauf(11, "Dezember 2025", QDateTime(QDate(2025, 12, 31), QTime(14, 30)), 1);
    abrechnung(11, 11, 1, {"LOL_ANSAHV=1000", "LOL_ANSNBU=1000", "LOL_NETTOLOHN=900"});
    lauf(12, "Januar 2026", QDateTime(QDate(2026, 1, 1), QTime(0, 0)), 1);
    abrechnung(12, 12, 1, {"LOL_ANSAHV=7777", "LOL_ANSNBU=7777", "LOL_NETTOLOHN=7000"});

    pp().setPrintableAreaOverride(QRect(QPoint(50, 40), QPoint(2920, 2050)));   // landscape
    DruckeJahreslohnmeldung(2025);
    EXPECT_NE(finde("Lohnmeldeliste SVA für das Jahr 2025 per 31.12.2025"), nullptr);
    auto chf = [](const char* t) { return ValueKind::currencyText(Decimal::parse(t), 2, MFormat); };
    struct Fall { const char* name; QStringList erwartet; };
    const Fall faelle[] = {
        // Entered in the year with an open period.
        {"Joined", {"756.0000.0000.03", "Joined", "01.01.1990", "100 %", "01.03.2025", "31.12.2025"}},
        // Left in the year: the period ended on 30 June, none covers 31 December.
        {"Left", {"756.0000.0000.04", "Left", "05.05.1970", "Stundenlohn", "01.01.2025", "30.06.2025"}},
        // Left before the year, paid in it: listed with the amounts.
        {"Final pay", {"756.0000.0000.05", "Final pay", "07.07.1960", "Stundenlohn", chf("6500"), chf("6500")}},
        // Two periods in the year: the one that covers 31 December, not the one read last.
        {"Changed", {"756.0000.0000.10", "Changed", "10.10.1988", "40 %", "01.01.2025", "31.12.2025"}},
        // Left in the next year: the whole year; an open period counts.
        {"Next year", {"756.0000.0000.08", "Next year", "03.03.1985", "50 %", "01.01.2025", "31.12.2025"}},
        {"New Year", {"756.0000.0000.09", "New Year", "09.09.1999", "Stundenlohn", "01.01.2025", "01.01.2025"}},
        // A run on 31 December at 14:30 counts in its year; 1 January of the next year does not.
        // No employment period at all: paid by the hour.
        {"Keller Anna", {"756.1234.5678.97", "Keller Anna", "12.04.1980", "Stundenlohn", "01.01.2025", "31.12.2025", chf("7500"), chf("7500")}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(zeile(f.name), f.erwartet);
    }
    EXPECT_EQ(finde("Gone"), nullptr);
    EXPECT_EQ(finde("Later"), nullptr);
    // Everyone by name.
    EXPECT_LT(finde("Brunner Lea")->rect.top(), finde("Final pay")->rect.top());
    EXPECT_LT(finde("Final pay")->rect.top(), finde("Joined")->rect.top());
}

}  // namespace
