/*
 * These tests run the time-recording object zef against a database and check the weekly flexitime
 * and holiday balances and the target hours it stores. A test fills week rows of a year table by
 * SQL, calls UpdateGlazFerien or SollZeitGenerieren, and reads the stored columns back as text.
 * Each week's new balance becomes the old balance of the next, so one changed week shows in the
 * later ones. Rows must exist before they are filled, because the helpers only update and read.
 */
#include "ZefTestFixture.h"
#include "core/data/Settings.h"

namespace {

class ZefSaldoTest : public ZefDbTest {
protected:
    void SetUp() override
    {
        ZefDbTest::SetUp();
        // The year table used most, Z25DATEN, lies inside this span; a test needing an earlier
        // year calls starte again.
        starte("2024", "2026");
    }
    // Sets columns of A1's week in 2025.
    void woche(int kw, const QString& set) { ausfuehren("UPDATE Z25DATEN SET " + set + " WHERE ZEF_PERNR = 'A1' AND ZEF_KW = ?", {kw}); }
    QString spalte(const QString& col, int kw, const QString& perNr = "A1", const QString& t = "Z25DATEN")
    {
        // Column and table names cannot be bound as parameters, so they are joined into the text,
        // while the personnel number and week are bound.
        const zdb::Value v = wert("SELECT " + col + " FROM " + t + " WHERE ZEF_PERNR = ? AND ZEF_KW = ?", {perNr, kw});
        // Two fixed decimals let the tests compare exact strings such as "7.00"; a NULL column
        // gives "null" and so differs from a stored zero.
        return v.isNull() ? QString("null") : v.toDecimal(2).toString();
    }
    // The three weeks of the example: payout in week 1, holiday in week 2, no hours in week 3.
    void beispiel()
    {
        mitarbeiter(1, "A1");
        zef->CheckZeitErfassTabellen(false, true);
        woche(1, "ZEF_GLAZALT = 10, ZEF_SOLLSTD = 40, ZEF_ISTSTD = 45, ZEF_ABZSTD = 8, ZEF_FERALT = 100");
        woche(2, "ZEF_SOLLSTD = 40, ZEF_ISTSTD = 38, ZEF_FERIST = 8");
        woche(3, "ZEF_SOLLSTD = 40, ZEF_ISTSTD = 0");
        woche(4, "ZEF_SOLLSTD = 40, ZEF_ISTSTD = 42");
        // The surplus of 5 hours is there to show that week 53 ignores worked and target hours in
        // this year.
        woche(53, "ZEF_SOLLSTD = 40, ZEF_ISTSTD = 45, ZEF_ABZSTD = 1, ZEF_FERIST = 2");
    }
};

TEST_F(ZefSaldoTest, CarryForwardOverThreeWeeksWithPayoutInWeekOne)
{
    beispiel();
    // Week 1 supplies the opening balances, 10 hours and 100 holiday hours; the last argument
    // false leaves weeks without hours uncounted.
    zef->UpdateGlazFerien("A1", "25", 1, false);

    struct Erwartet { int kw; const char *glazAlt, *glazNeu, *ferAlt, *ferNeu; };
    const Erwartet e[] = {
        {1, "10.00", "7.00", "100.00", "100.00"},   // 10 + 45 - 40 - 8 paid out
        {2, "7.00", "5.00", "100.00", "92.00"},
        {3, "5.00", "5.00", "92.00", "92.00"},      // no hours, not gap-free: unchanged
        {4, "5.00", "7.00", "92.00", "92.00"},
        {30, "7.00", "7.00", "92.00", "92.00"},
        {53, "7.00", "6.00", "92.00", "90.00"},     // week 53 of a 52-week year only carries, less payout and holiday
    };
    for (const Erwartet& x : e) {
        SCOPED_TRACE(x.kw);
        EXPECT_EQ(spalte("ZEF_GLAZALT", x.kw), x.glazAlt);
        EXPECT_EQ(spalte("ZEF_GLAZNEU", x.kw), x.glazNeu);
        EXPECT_EQ(spalte("ZEF_FERALT", x.kw), x.ferAlt);
        EXPECT_EQ(spalte("ZEF_FERNEU", x.kw), x.ferNeu);
    }
    // Other personnel numbers are not touched.
    EXPECT_EQ(spalte("ZEF_GLAZNEU", 1, ""), "0.00");
}

TEST_F(ZefSaldoTest, GapFreeRecordingCountsWeeksWithoutHours)
{
    beispiel();
    zef->UpdateGlazFerien("A1", "25", 1, true);
    // With the flag true week 3 counts its full target: 5 + 0 - 40 = -35. Week 4 then adds 42 -
    // 40, and week 53 takes off its payout of 1.
    EXPECT_EQ(spalte("ZEF_GLAZNEU", 3), "-35.00");
    EXPECT_EQ(spalte("ZEF_GLAZNEU", 4), "-33.00");
    EXPECT_EQ(spalte("ZEF_GLAZNEU", 53), "-34.00");
}

TEST_F(ZefSaldoTest, AWeekCountsFromTheEndOfItsMonday)
{
    beispiel();
    woche(3, "ZEF_ISTSTD = 44");
    struct Fall { QTime zeit; const char* neu; };
    // One millisecond decides whether week 3 counts: before it the 5.00 of week 2 is carried on,
    // after it 5 + 44 - 40 = 9.
    const Fall faelle[] = {{QTime(23, 59, 59, 998), "5.00"}, {QTime(23, 59, 59, 999), "9.00"}};
    for (const Fall& f : faelle) {
        jetzt = QDateTime(QDate(2025, 1, 13), f.zeit);   // Monday of week 3
        // The second run can follow the first without a reset, since it starts again from week 1's
        // old balance, which is an input.
        zef->UpdateGlazFerien("A1", "25", 1, false);
        EXPECT_EQ(spalte("ZEF_GLAZNEU", 3), f.neu);
        EXPECT_EQ(spalte("ZEF_GLAZNEU", 4), f.neu);   // week 4 has not begun
    }
}

TEST_F(ZefSaldoTest, WeeksBeforeTheEmployeesStartDoNotCountButTheirPayoutDoes)
{
    // neu1 is 10 - 8 = 2 when week 1 does not count and 7 when it does; week 2 then takes off 2
    // more hours only if it counts.
    struct Fall { QDate startZef, eintritt; const char *neu1, *neu2; };
    const Fall faelle[] = {
        {QDate(2025, 1, 8), QDate(), "2.00", "0.00"},              // starts in week 2
        {QDate(), QDate(2025, 1, 8), "2.00", "0.00"},              // entry date when no start of recording
        {QDate(2025, 1, 8), QDate(2020, 1, 1), "2.00", "0.00"},    // start of recording before entry
        {QDate(2024, 12, 30), QDate(), "7.00", "5.00"},            // 30 Dec 2024 is in week 1 of 2025
        {QDate(2026, 3, 1), QDate(), "2.00", "2.00"},              // starts in a later year
        {QDate(), QDate(), "7.00", "5.00"},                        // no date: from 1999 on
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.startZef.toString(Qt::ISODate).toStdString() + " " + f.eintritt.toString(Qt::ISODate).toStdString());
        // The employee is removed first because beispiel inserts the same one again in each round.
        ausfuehren("DELETE FROM MABDATEN");
        beispiel();
        ausfuehren("UPDATE MABDATEN SET MAB_STARTZEF = ?, MAB_EINTRITT = ?", {f.startZef, f.eintritt});
        zef->UpdateGlazFerien("A1", "25", 1, false);
        EXPECT_EQ(spalte("ZEF_GLAZNEU", 1), f.neu1);
        EXPECT_EQ(spalte("ZEF_GLAZNEU", 2), f.neu2);
    }
}

TEST_F(ZefSaldoTest, LaterStartWeekTakesItsStoredBalancesAndMissingRowsChangeNothing)
{
    beispiel();
    // These values do not follow from the week's own inputs, so they show that the start week is
    // taken as stored and not recalculated.
    woche(3, "ZEF_GLAZNEU = 100, ZEF_FERNEU = 50");
    zef->UpdateGlazFerien("A1", "25", 3, false);
    EXPECT_EQ(spalte("ZEF_GLAZNEU", 3), "100.00");
    EXPECT_EQ(spalte("ZEF_GLAZALT", 4), "100.00");
    // 100 + 42 - 40 = 102.
    EXPECT_EQ(spalte("ZEF_GLAZNEU", 4), "102.00");
    EXPECT_EQ(spalte("ZEF_FERALT", 4), "50.00");
    EXPECT_EQ(spalte("ZEF_GLAZNEU", 2), "0.00");   // earlier weeks untouched

    EXPECT_NO_THROW(zef->UpdateGlazFerien("UNBEKANNT", "25", 1, false));
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM Z25DATEN WHERE ZEF_PERNR = 'UNBEKANNT'"), 0);
}

TEST_F(ZefSaldoTest, TargetHoursOfAYearWithHolidaysAndAPartTimePeriod)
{
    ausfuehren("UPDATE SYSDATEN SET SYS_PARWERT = '1' WHERE SYS_ID = 6");
    // The query is opened after the update so that the changed setting is the one in use.
    dm->IBQSys.open();
    ausfuehren("INSERT INTO WOCDATEN VALUES (1, '2025-01-01', '2025-12-31', 42)");
    ausfuehren("INSERT INTO FETDATEN (FET_ID, FET_BEZEICHNUNG, FET_TAG, FET_MONAT, FET_JAHR, FET_TYP, FET_HALBTAG) "
               "VALUES (1, 'Neujahr', 1, 1, 0, 0, FALSE)");
    ausfuehren("INSERT INTO FETDATEN (FET_ID, FET_BEZEICHNUNG, FET_TAG, FET_MONAT, FET_JAHR, FET_TYP, FET_HALBTAG) "
               "VALUES (2, 'Karfreitag', 18, 4, 2025, 0, NULL)");
    ausfuehren("INSERT INTO FETDATEN (FET_ID, FET_BEZEICHNUNG, FET_TAG, FET_MONAT, FET_JAHR, FET_TYP, FET_HALBTAG) "
               "VALUES (3, 'Heiligabend', 24, 12, 0, 2, TRUE)");
    mitarbeiter(1, "A1");
    mitarbeiter(2, "B2");
    // Half time from 3 March 2025 without an end; the other employee's period does not count.
    ausfuehren("INSERT INTO ANSDATEN VALUES (1, 1, 50, '2025-03-03', NULL)");
    // If this 20 percent period were applied to A1, the full 42 hours expected in weeks 2 and 9
    // would fail.
    ausfuehren("INSERT INTO ANSDATEN VALUES (2, 2, 20, '2020-01-01', NULL)");
    zef->CheckZeitErfassTabellen(false, true);

    // This call also brings the balances up to date, as the checks on ZEF_GLAZNEU below run
    // without a call of UpdateGlazFerien.
    zef->SollZeitGenerieren(2025, "A1");

    struct Fall { int kw; const char* soll; };
    // A full day is 42 / 5 = 8.4 hours, a half-time day 4.2. Week 1 is 2 * 10 + 0 + 2 * 8.4 =
    // 36.8, week 16 is 21 - 4.2 = 16.8 and week 52 is 21 - 2.1 = 18.9.
    const Fall faelle[] = {
        {1, "36.80"},    // 30 and 31 Dec 2024 outside the weekly hours: 10 each; New Year free
        {2, "42.00"},
        {9, "42.00"},
        {10, "21.00"},   // half time begins
        {16, "16.80"},   // Good Friday
        {52, "18.90"},   // Christmas Eve, half day
        {53, "0.00"},    // 2025 has 52 weeks
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.kw);
        EXPECT_EQ(spalte("ZEF_SOLLSTD", f.kw), f.soll);
    }
    // Only the named employee gets target hours, although B2 has rows too.
    EXPECT_EQ(spalte("ZEF_SOLLSTD", 2, "B2"), "0.00");
    // Setting 6 is on: weeks without hours count, up to the current week (24).
    EXPECT_EQ(spalte("ZEF_GLAZNEU", 1), "-36.80");
    EXPECT_EQ(spalte("ZEF_GLAZNEU", 2), "-78.80");
    EXPECT_EQ(spalte("ZEF_GLAZALT", 25), spalte("ZEF_GLAZNEU", 24));
    EXPECT_EQ(spalte("ZEF_GLAZNEU", 52), spalte("ZEF_GLAZNEU", 24));
}

TEST_F(ZefSaldoTest, TwoDigitYearOfTheLastCenturyIsThatYear)
{
    starte("1999", "2026");
    ausfuehren("UPDATE Z99DATEN SET ZEF_SOLLSTD = 40 WHERE ZEF_PERNR = '' AND ZEF_KW = 2");
    // Week 2 of 1999 is past and counts as 0 - 40; read as 2099 it would lie ahead and leave the
    // balance at zero.
    zef->UpdateGlazFerien("", "99", 1, true);
    EXPECT_EQ(spalte("ZEF_GLAZNEU", 2, "", "Z99DATEN"), "-40.00");
}

} // namespace

TEST_F(ZefSaldoTest, WeeklyHoursChangedAtAnotherWorkstationCountInTheNextRun)
{
    ausfuehren("INSERT INTO WOCDATEN VALUES (1, '2025-01-01', '2025-12-31', 42)");
    mitarbeiter(1, "A1");
    ausfuehren("INSERT INTO ANSDATEN VALUES (1, 1, 100, '2020-01-01', NULL)");
    zef->CheckZeitErfassTabellen(false, true);
    zef->SollZeitGenerieren(2025, "A1");
    EXPECT_EQ(spalte("ZEF_SOLLSTD", 2), "42.00");

    // A second connection stands for the other workstation; its change becomes visible to others
    // only with the commit.
    auto other = tdb->attach();
    zdb::Transaction otr(*other);
    zdb::execute(otr, "UPDATE WOCDATEN SET WOC_STD = 40 WHERE WOC_ID = 1");
    otr.commit();
    zef->SollZeitGenerieren(2025, "A1");
    EXPECT_EQ(spalte("ZEF_SOLLSTD", 2), "40.00");
    // The direct lookup must give the new value as well, not just the generated target hours.
    EXPECT_EQ(dm->WochenStunden(QDate(2025, 5, 5))->toString(), "40.00");
}
