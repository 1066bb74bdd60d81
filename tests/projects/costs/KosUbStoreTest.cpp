/*
 * Calls KosUbStore without a window and checks the lines and totals it builds from the test
 * database. A KosFilter goes into ZeigeKosten() and a KosUebersicht comes back: its Zeilen hold
 * title, head, entries and sum of each position, then the closing line over all of them, while
 * Stunden and Kosten hold the same totals as numbers. Further cases cover the surcharge, the
 * filter files, dates in several locales and the Excel export. The cases that need rows load the
 * example with beispiel() first.
 */
#include "KosTestFixture.h"
#include "platform/ValueKind.h"
#include "core/data/Surcharge.h"
#include "platform/LineFile.h"
#include "support/XlsxLesen.h"
#include <QtCore/QMap>

namespace {

using Zeilen = std::vector<KosZeile>;

// Compares the whole text, leading blank included, and gives the first hit or -1. The tests use -1
// to show that a block is absent.
int zeileMit(const Zeilen& z, int spalte, const QString& text)
{
    for (size_t i = 0; i < z.size(); ++i)
        if (z[i][size_t(spalte)] == text) return int(i);
    return -1;
}

} // namespace

// The sums of each case are worked out by hand from the rows of the example (see the fixture).
TEST_F(KosTest, OverviewSumsForPeriodViewScopeAndExpenses)
{
    beispiel();
    // anzTyp 0 is the internal and 1 the billing view; maTyp 0 takes all employees, 1 a
    // department, 2 one employee, with the key in maId; kosTyp 0 takes everything, 1 leaves
    // expenses out, 2 takes expenses without hours. External costs stay in the total in each case,
    // even with kosTyp 2: 45.50 + 1250.00 = 1295.50.
    struct Fall {
        const char* warum;
        int anzTyp, maTyp; const char* maId; int kosTyp; QDate von;
        const char* stdPos, *kostenPos, *kostenExtern, *stunden, *kosten;
    };
    // Expenses of a week count by its Friday. Week 9 reaches 1 March with its Saturday, yet its
    // 12.00 enters only with the earlier start: 997.50 against 985.50.
    const Fall faelle[] = {
        {"internal: 2*100 + 3*100 + 4*80 + 1.5*80 (type 10 counts once) + 45.50; 1000 / 0.8",
         0, 0, "0", 0, QDate(2025, 3, 1), "10.50", "985.50", "1250.00", "10.5", "2235.50"},
        {"billing: 5*150 + 5.5*120 + 45.50; the surcharge in both views",
         1, 0, "0", 0, QDate(2025, 3, 1), "10.50", "1455.50", "1250.00", "10.5", "2705.50"},
        {"department Bau: Brunner's hours only; external costs know no scope",
         0, 1, "2", 0, QDate(2025, 3, 1), "5.50", "440.00", "1250.00", "5.5", "1690.00"},
        {"Amsler's expenses only", 0, 2, "100", 2, QDate(2025, 3, 1), "0.00", "45.50", "1250.00", "0", "1295.50"},
        {"without expenses", 0, 0, "0", 1, QDate(2025, 3, 1), "10.50", "940.00", "1250.00", "10.5", "2190.00"},
        {"from 2023: week 9's expenses (Friday 28 Feb) count; 2023 has no time lines and adds nothing",
         0, 0, "0", 0, QDate(2023, 1, 1), "10.50", "997.50", "1250.00", "10.5", "2247.50"},
    };
    KosUbStore store(dm->IB1);
    for (const Fall& c : faelle) {
        SCOPED_TRACE(c.warum);
        // A fresh filter for each case, since ZeigeKosten() takes it by reference and may change
        // it, as the fixed price case shows.
        KosFilter f = maerz();
        f.StartDatum = c.von;
        f.AnzTyp = c.anzTyp;
        f.MaTyp = c.maTyp;
        f.MaId = c.maId;
        f.KosTyp = c.kosTyp;
        const KosUebersicht u = store.ZeigeKosten(f);
        const Zeilen& z = u.Zeilen;
        const int planung = zeileMit(z, 0, " Pos. 010 Planung / Verr. nach Aufwand");
        const int material = zeileMit(z, 0, " Pos. 020 Material / Verr. nach Aufwand");
        ASSERT_GE(planung, 0);
        ASSERT_GE(material, 0);
        EXPECT_LT(planung, material);
        EXPECT_EQ(zeileMit(z, 0, " Pos. 030 Reserve / Verr. nach Aufwand"), -1);   // no entries: no block
        // Each block: title, head, entries, sum; the sum line is the first "S1" after the title.
        auto summe = [&](int titel) {
            for (size_t i = size_t(titel); i < z.size(); ++i)
                if (z[i][6] == "S1") return int(i);
            return -1;
        };
        const int sp = summe(planung), sm = summe(material);
        EXPECT_EQ(z[size_t(sp)][3], c.stdPos);
        EXPECT_EQ(z[size_t(sp)][5], c.kostenPos);
        EXPECT_EQ(z[size_t(sm)][5], c.kostenExtern);
        // External costs have no hours; their sum leaves the field empty instead of showing 0.00.
        EXPECT_EQ(z[size_t(sm)][3], "");
        EXPECT_EQ(u.Stunden, d(c.stunden));
        EXPECT_EQ(u.Kosten, d(c.kosten));
        const KosZeile& s2 = z.back();
        EXPECT_EQ(s2[6], "S2");
        EXPECT_EQ(s2[0], " SUMME ALLE POSITIONEN");
        EXPECT_EQ(s2[3], QString(c.stunden) + " Std.  ");
        EXPECT_TRUE(s2[5].contains(ValueKind::amountText(d(c.kosten), 2, MFormat))) << s2[5].toStdString();
        EXPECT_TRUE(s2[5].endsWith(' '));
        EXPECT_EQ(z[z.size() - 2], KosZeile());   // an empty line before the closing line
    }
}

TEST_F(KosTest, EntriesOfAnHoursBlockByDateAndName)
{
    beispiel();
    KosUbStore store(dm->IB1);
    KosFilter f = maerz();
    const Zeilen z = store.ZeigeKosten(f).Zeilen;
    // A line has nine fields: six shown columns, the tag (T1 title, T2 head, E entry, S1 sum, S2
    // closing line), the key of the cost row, and a mark that is "10" for Brunner's entries here.
    const KosZeile kopf{"Datum", "Bearbeiter", "Tätigkeit", "Stunden", "Int.Std.Satz", "Int. Kosten", "T2", "", ""};
    EXPECT_EQ(z[1], kopf);
    // Sorted by date, then name. On 3 March Amsler's expenses, key 3, stand before her work, key
    // 1, so the key does not decide the order.
    struct E { const char *datum, *name, *text, *std, *satz, *kosten, *pko, *zehn; };
    const E erwartet[] = {
        {"03.03.2025", "Amsler Anna", "Spesen  ", "0.00", "0.00", "45.50", "3", ""},   // expenses under the Monday
        {"03.03.2025", "Amsler Anna", "Entwurf", "2.00", "100.00", "200.00", "1", ""},
        {"03.03.2025", "Brunner Beat", "Sitzung", "4.00", "80.00", "320.00", "2", "10"},
        {"04.03.2025", "Amsler Anna", "Entwurf", "3.00", "100.00", "300.00", "1", ""},
        {"07.03.2025", "Brunner Beat", "Sitzung", "1.50", "80.00", "120.00", "2", "10"},
    };
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const E& e = erwartet[i];
        EXPECT_EQ(z[size_t(i + 2)], (KosZeile{e.datum, e.name, e.text, e.std, e.satz, e.kosten, "E", e.pko, e.zehn}));
    }
    EXPECT_EQ(z[7][6], "S1");
    EXPECT_EQ(z[8], KosZeile());   // an empty line after an hours block
    EXPECT_EQ(z[9][6], "T1");
    EXPECT_EQ(z[10], (KosZeile{"Datum", "Firma", "Beschreibung", "", "", "Int. Kosten", "T2", "", ""}));
    EXPECT_EQ(z[11], (KosZeile{"05.03.2025", "Holz AG", "Bretter", "", "", "1250.00", "E", "", ""}));
}

// Hours over a year's end: each cost row finds its time line in the table of its own year, by
// key and only on its own position, whether the keys lie close together or far apart.
TEST_F(KosTest, HoursOverSeveralYearTablesAddUpExactly)
{
    beispiel();
    zeitzeile(2024, 1, 11, "Alt", {d("7")});                                    // the same key as a line of 2025
    // The five values are Monday to Friday. Each day with hours becomes a line of its own, so this
    // one fills z[3] to z[7] and costs 15 * 100 = 1500.
    zeitzeile(2024, 5, 11, "Jahresende", {d("1"), d("2"), d("3"), d("4"), d("5")});
    // An empty Monday gives no line; the Tuesday of week 1 is 31.12.2024. The year of the cost
    // row, 2025, chooses the table, not the calendar year of the day.
    zeitzeile(2025, 9000000, 11, "Fern", {zdb::Value(), d("2")});              // a key far from the others
    kostenzeile(4711, {20, "100", 2024, 52, 5, 11, "1", d("100"), d("150"), 0, d("0")});   // Mon 23 Dec 2024
    kostenzeile(4711, {21, "200", 2025, 1, 9000000, 11, "1", d("80"), d("120"), 0, d("0")});  // Mon 30 Dec 2024
    kostenzeile(4711, {22, "100", 2025, 10, 1, 13, "1", d("100"), d("150"), 0, d("0")});  // line of position 11
    // Key 1 exists in both years. Read from the wrong table, this row would bring the hours of the
    // 2025 line instead of the 7 h of "Alt".
    kostenzeile(4711, {24, "200", 2024, 50, 1, 11, "1", d("80"), d("120"), 0, d("0")});   // Mon 9 Dec 2024
    KosUbStore store(dm->IB1);
    KosFilter f = maerz();
    f.StartDatum = QDate(2024, 12, 1);
    const KosUebersicht u = store.ZeigeKosten(f);
    const Zeilen z = u.Zeilen;
    ASSERT_EQ(z[0][0], " Pos. 010 Planung / Verr. nach Aufwand");
    EXPECT_EQ(z[2], (KosZeile{"09.12.2024", "Brunner Beat", "Alt", "7.00", "80.00", "560.00", "E", "24", ""}));
    EXPECT_EQ(z[3], (KosZeile{"23.12.2024", "Amsler Anna", "Jahresende", "1.00", "100.00", "100.00", "E", "20", ""}));
    EXPECT_EQ(z[8], (KosZeile{"31.12.2024", "Brunner Beat", "Fern", "2.00", "80.00", "160.00", "E", "21", ""}));
    // Hours: 7 + (1 + 2 + 3 + 4 + 5) + 2 and the 10.5 of March; cost: 560 + 1500 + 160 and the
    // 997.50 of March with both expenses of Brunner (week 9) and Amsler.
    const int summe = zeileMit(z, 6, "S1");
    EXPECT_EQ(z[size_t(summe)][3], "34.50");
    EXPECT_EQ(z[size_t(summe)][5], "3217.50");
    EXPECT_EQ(zeileMit(z, 0, " Pos. 030 Reserve / Verr. nach Aufwand"), -1);   // the foreign line adds nothing
    EXPECT_EQ(u.Stunden, d("34.5"));
    EXPECT_EQ(u.Kosten, d("4467.50"));
}

TEST_F(KosTest, FixedPriceProjectShowsPlannedCostAndNoSurchargeAndFallsBackToInternalView)
{
    beispiel();
    // PRO_ZAMID = 1 makes this a fixed price project. The planned cost of a position is the sum of
    // its BEB_KOSTEN, 12000 + 345.5 = 12345.50 for key 11; key 12 has no row and shows 0.00.
    ausfuehren("UPDATE PRODATEN SET PRO_ZAMID = 1 WHERE PRO_ID = 1");
    ausfuehren("INSERT INTO TPLDATEN (TPL_ID, TPL_PROID) VALUES (1, 1)");
    ausfuehren("INSERT INTO BEBDATEN (BEB_ID, BEB_TPLID, BEB_PPOID, BEB_KOSTEN) VALUES (1, 1, 11, 12000)");
    ausfuehren("INSERT INTO BEBDATEN (BEB_ID, BEB_TPLID, BEB_PPOID, BEB_KOSTEN) VALUES (2, 1, 11, 345.5)");
    KosUbStore store(dm->IB1);
    KosFilter f = maerz();
    f.AnzTyp = 1;
    const KosUebersicht u = store.ZeigeKosten(f);
    // ZeigeKosten() sets the caller's own filter back to the internal view, so f has changed after
    // the call.
    EXPECT_EQ(f.AnzTyp, 0);
    EXPECT_EQ(u.LT5, "Stunden und Kosten (Intern)");
    EXPECT_GE(zeileMit(u.Zeilen, 0, " Pos. 010 Planung / geplant  sFr. 12’345.50"), 0);
    EXPECT_GE(zeileMit(u.Zeilen, 0, " Pos. 020 Material / geplant  sFr. 0.00"), 0);
    EXPECT_EQ(u.Kosten, d("1985.50"));   // 985.50 + 1000 without surcharge
    EXPECT_EQ(u.Caption, "Kostenübersicht Projekt 4711");
    EXPECT_EQ(u.LT1, "Muster AG");
}

// The percentage is a share of the selling price, not of the cost: 20 % of 1250 is 250, which
// leaves the 1000. From 100 % on the divisor would be zero or negative, so the percentage is added
// to the cost instead: 100 * 2.5 = 250 for 150 %. The text is compared, so the number of decimal
// places counts as well.
TEST_F(KosTest, SurchargeAsTheViewSaysAndBeyondOneHundredPercent)
{
    struct Fall { const char* betrag; int s; const char* ergebnis; };
    const Fall faelle[] = {
        {"1000", 20, "1250.0000"},   // x / (1 - 0.2)
        {"100", 30, "142.8571"},     // 100 / 0.7, half away from zero at four places
        {"100", 0, "100.00"},
        {"100", 100, "200.0000"},    // x / 0 has no meaning: (1 + s/100) x
        {"100", 150, "250.0000"},
        {"-100", 20, "-125.0000"},
    };
    for (const Fall& c : faelle) {
        SCOPED_TRACE(c.s);
        EXPECT_EQ(Surcharge::asShareOfPrice(d(c.betrag), c.s).toString(), c.ergebnis);
    }
}

TEST_F(KosTest, HiddenPositionsUnknownProjectAndScopeWithoutMatch)
{
    beispiel();
    KosUbStore store(dm->IB1);
    KosFilter f = maerz();
    f.LP = {"11"};
    KosUebersicht u = store.ZeigeKosten(f);
    EXPECT_EQ(zeileMit(u.Zeilen, 0, " Pos. 010 Planung / Verr. nach Aufwand"), -1);
    EXPECT_EQ(u.Kosten, d("1250"));
    EXPECT_EQ(u.LT7, "diverse Positionen ausgeblendet (Hint)");
    EXPECT_EQ(u.LT7Hint, "010  Planung");

    f.LP = {"11", "12", "13"};
    u = store.ZeigeKosten(f);
    ASSERT_EQ(u.Zeilen.size(), 2u);   // line 0 empty, line 1 the closing line
    EXPECT_EQ(u.Zeilen[1][3], "0 Std.  ");

    f = maerz();
    // A key that is no number matches no department: the hours drop out, while the external costs
    // stay because they know no scope.
    f.MaTyp = 1;
    f.MaId = "nicht-eine-zahl";   // reaches SQL only as a number, never as text
    EXPECT_EQ(store.ZeigeKosten(f).Kosten, d("1250"));

    f.AktProId = 99;
    u = store.ZeigeKosten(f);
    EXPECT_FALSE(u.Gefunden);
    EXPECT_EQ(u.LT2, "Kein Projekt verfügbar");
    EXPECT_EQ(u.LT1, "Keine Kundennummer verfügbar");
    EXPECT_EQ(u.Zeilen.size(), 2u);
}

TEST_F(KosTest, ARateMissingInTheViewCostsMinusOnePerHour)
{
    beispiel();
    // PKO_STDSATZ2 is the billing rate. The filter leaves Amsler's 5 h without expenses, so
    // Zeilen[2] is her first working entry and her cost is 5 * -1 = -5. The negative amount makes
    // a missing rate visible, where zero would pass unnoticed.
    ausfuehren("UPDATE P4711KOSTEN SET PKO_STDSATZ2 = NULL WHERE PKO_ID = 1");
    KosUbStore store(dm->IB1);
    KosFilter f = maerz();
    f.AnzTyp = 1;
    f.MaTyp = 2;
    f.MaId = "100";
    f.KosTyp = 1;
    const KosUebersicht u = store.ZeigeKosten(f);
    EXPECT_EQ(u.Zeilen[2][4], "-1.00");
    EXPECT_EQ(u.Kosten, d("1245"));   // -5 + 1250
}

TEST_F(KosTest, FilterFilesAreWrittenAndReadBack)
{
    beispiel();
    KosUbStore store(dm->IB1);
    // The clock is replaced so that the end of an open period can be checked against a known
    // moment.
    store.Jetzt = [this] { return jetzt; };

    // No file: the defaults (project 0, which does not exist here), and both files exist afterwards.
    KosFilter f;
    store.LadeFilter(f);
    EXPECT_EQ(f.StartDatum, QDate(1999, 1, 1));
    EXPECT_EQ(f.EndDatum, jetzt);
    EXPECT_EQ(f.AktProId, 0);
    EXPECT_EQ(f.MaTyp, 0);
    EXPECT_EQ(f.KosTyp, 0);
    EXPECT_TRUE(QFile::exists(shared.path() + "/Profiles/100KosFilter.Ini"));
    EXPECT_TRUE(QFile::exists(shared.path() + "/Profiles/100PosFilter.Ini"));

    f = maerz();
    f.AnzTyp = 1;
    f.MaTyp = 2;
    f.MaId = "200";
    f.KosTyp = 2;
    f.LP = {"13", "12"};
    store.SichereFilter(f);
    EXPECT_EQ(LineFile::read(KosUbStore::KosFilterDatei()),
              (QStringList{"StartDatum = 01.03.2025", "EndDatum = 31.03.2025", "AnzTyp = 1", "AktProId = 1",
                           "MaTyp = 2", "MaId = 200", "KosTyp = 2"}));
    KosFilter g;
    store.LadeFilter(g);
    EXPECT_EQ(g.StartDatum, f.StartDatum);
    EXPECT_EQ(g.EndDatum.date(), f.EndDatum.date());
    EXPECT_EQ(g.AnzTyp, 1);
    EXPECT_EQ(g.MaTyp, 2);
    EXPECT_EQ(g.MaId, "200");
    EXPECT_EQ(g.KosTyp, 2);
    EXPECT_EQ(g.LP, (QStringList{"13", "12"}));

    // A period ending today is saved open and keeps ending on the current day.
    f.EndDatum = jetzt;
    store.SichereFilter(f);
    EXPECT_EQ(LineFile::read(KosUbStore::KosFilterDatei())[1], "EndDatum = ");
    // Three days later the empty end is filled from the clock again; a stored date would have
    // frozen the period at the day of saving.
    store.Jetzt = [this] { return jetzt.addDays(3); };
    store.LadeFilter(g);
    EXPECT_EQ(g.EndDatum.date(), jetzt.date().addDays(3));
}

TEST_F(KosTest, FilterDatesReadBackInEveryLocale)
{
    struct Fall { QLocale locale; const char* getippt; QDate erwartet; };
    const Fall faelle[] = {
        {QLocale(QLocale::German, QLocale::Switzerland), "5.3.25", QDate(2025, 3, 5)},   // 20yy
        {QLocale(QLocale::English, QLocale::UnitedStates), "3/5/2025", QDate(2025, 3, 5)},
        {QLocale::c(), "05.03.2025", QDate(2025, 3, 5)},   // month in words: day.month.year instead
    };
    // QLocale() copies the current default. setDefault() acts on the whole process, so it is put
    // back at the end; the loop uses no ASSERT, which would return before that.
    const QLocale vorher;
    for (const Fall& c : faelle) {
        SCOPED_TRACE(c.locale.name().toStdString());
        QLocale::setDefault(c.locale);
        // Day 24 cannot be taken for a month, and the year has to appear in full: two digits, 31,
        // would leave the century open.
        const QDate d(2031, 12, 24);
        EXPECT_TRUE(ValueKind::dateText(d).contains("2031"));
        EXPECT_EQ(ValueKind::parseDate(ValueKind::dateText(d)), d);
        EXPECT_EQ(ValueKind::parseDate(c.getippt), c.erwartet);
        EXPECT_FALSE(ValueKind::parseDate("31.02.2025").has_value());   // no such day in any order
    }
    QLocale::setDefault(vorher);
}

TEST_F(KosTest, FilterFileValuesThatNoLongerFitFallBack)
{
    beispiel();
    KosUbStore store(dm->IB1);
    store.Jetzt = [this] { return jetzt; };
    QDir().mkpath(shared.path() + "/profiles");   // an existing folder of another case is found
    struct Fall { const char* warum; QStringList datei; QDate start; int proId, maTyp; };
    // The project falls back to the first one only after the file was read to its end. The second
    // case names no project and gets 1; the third stops at the bad date, so AktProId keeps 0 and
    // its KosTyp = 2 is not reached.
    const Fall faelle[] = {
        {"two-digit year means 20yy; deleted project: the first one; unknown group: all",
         {"StartDatum = 02.03.25", "AktProId = 77", "MaTyp = 1", "MaId = 9"}, QDate(2025, 3, 2), 1, 0},
        {"an employee who exists keeps the scope", {"MaTyp = 2", "MaId = 100"}, QDate(1999, 1, 1), 1, 2},
        {"an unreadable date stops the reading; the values so far stay",
         {"MaTyp = 2", "MaId = 100", "StartDatum = gestern", "KosTyp = 2"}, QDate(1999, 1, 1), 0, 2},
    };
    for (const Fall& c : faelle) {
        SCOPED_TRACE(c.warum);
        ASSERT_TRUE(LineFile::write(shared.path() + "/profiles/100KosFilter.Ini", c.datei));
        KosFilter f;
        store.LadeFilter(f);
        EXPECT_EQ(f.StartDatum, c.start);
        EXPECT_EQ(f.AktProId, c.proId);
        // A scope is kept only while its key exists: employee 100 does, group 9 does not, so MaTyp
        // returns to 0 there.
        EXPECT_EQ(f.MaTyp, c.maTyp);
        EXPECT_EQ(f.KosTyp, 0);
    }
}

TEST_F(KosTest, ExportOpensAgainAsAWorkbook)
{
    beispiel();
    KosUbStore store(dm->IB1);
    KosFilter f = maerz();
    const KosUebersicht u = store.ZeigeKosten(f);
    const QString datei = shared.path() + "/Kosten.xlsx";
    ASSERT_TRUE(KosUbStore::ExportXlsx(u.Zeilen, datei));
    QString blatt;
    const QMap<QString, QString> c = XlsxZellen(datei, &blatt);
    EXPECT_EQ(blatt, "Projektkosten");
    // Sheet row n is line n - 1 of Zeilen, and columns A to F are fields 0 to 5: F5 is z[4][5],
    // Brunner's 320.00.
    EXPECT_EQ(c.value("A1"), " Pos. 010 Planung / Verr. nach Aufwand");
    EXPECT_EQ(c.value("B2"), "Bearbeiter");
    EXPECT_EQ(c.value("A3"), "03.03.2025");
    EXPECT_EQ(c.value("C4"), "Entwurf");
    EXPECT_EQ(c.value("F5").toDouble(), 320.0);
    EXPECT_EQ(c.value("D8").toDouble(), 10.5);
    EXPECT_EQ(c.value("F8").toDouble(), 985.5);
    EXPECT_EQ(c.value("F12").toDouble(), 1250.0);
    EXPECT_EQ(c.value("A15"), " SUMME ALLE POSITIONEN");
    EXPECT_TRUE(c.value("F15").contains("2’235.50"));

    // The missing folder is not created; the failure comes back as false.
    EXPECT_FALSE(KosUbStore::ExportXlsx(u.Zeilen, shared.path() + "/fehlt/Kosten.xlsx"));
}
