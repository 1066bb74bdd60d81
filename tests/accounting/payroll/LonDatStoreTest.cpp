// The payroll's store on a real database: deductions and net wages of generated payslips, the
// vacation balance, unpaid expenses, completing and resetting runs, and what a second
// workstation does meanwhile.
#include "PayrollSupport.h"
#include "core/data/Settings.h"
#include "platform/ValueKind.h"
#include <QtCore/QElapsedTimer>

namespace {

// The time of generation, later than the March and April runs that use it. The age rules must go
// by the run's date: on 2 May 2025 someone born on 15 March 1960 is a pensioner, yet that person's
// March payslip still carries the full deductions.
const QDateTime kGeneriert(QDate(2025, 5, 2), QTime(9, 15));

// One employee of the table below: the figures of the wage row, keyed by column name without the
// LON_ prefix, and the expected payslip amounts as text with two decimals, so that a difference of
// one cent shows.
struct Fall {
    const char* name;
    QDate geboren;
    std::map<QString, QString> lohn;
    const char *ahv, *alv, *ktg, *nbu, *total, *netto;
    const char* note;
};

// Adds the two insurance rates that the cases share, 0.5 % and 1.25 %. emplace leaves an existing
// key alone, so a case that gives its own rate keeps it.
std::map<QString, QString> mit(std::map<QString, QString> m)
{
    m.emplace("ABZPKTG", "0.500");
    m.emplace("ABZPNBU", "1.250");
    return m;
}

} // namespace

// Generates six different employees in one March run and compares each payslip with amounts worked
// out by hand. A second run in April holds only the third employee, and at the end the run's own
// sums are checked against the payslips.
TEST_F(PayrollTest, GeneratedPayslipsCarryRoundedDeductionsAndNetWages)
{
    // The first case in numbers: the base is 6000 + 200 + 300 = 6500, as allowance 2 is not
    // flagged and child allowances stay out. 5.3 % gives 344.50, 1.1 % 71.50, 0.5 % 32.50 and 1.25
    // % 81.25; with 250 and 50 on top the deductions are 829.75. All allowances and the expenses
    // are paid out: 6902.43 - 829.75 = 6072.68, which becomes 6072.70 in steps of 0.05.
    const Fall faelle[] = {
        {"Erwachsen", QDate(1980, 6, 1),
         mit({{"MONATSLOHN", "6000"}, {"ZUL1", "200"}, {"ZUL1A", "1"}, {"ZUL2", "100"}, {"ZUL2A", "0"}, {"PSPESEN", "300"},
              {"KZULAGEN", "215"}, {"ABZBPK", "250"}, {"ABZ1", "50"}, {"SPESEN", "87.43"}}),
         "344.50", "71.50", "32.50", "81.25", "829.75", "6072.70", "allowance 2 and child allowances outside the base"},
        {"Jung", QDate(2008, 2, 1), mit({{"MONATSLOHN", "1200"}}), "0.00", "0.00", "6.00", "15.00", "21.00", "1179.00",
         "young: no AHV, no ALV"},
        {"Maerz60", QDate(1960, 3, 15), mit({{"MONATSLOHN", "2500"}}), "132.50", "27.50", "12.50", "31.25", "203.75",
         "2296.25", "turns 65 in March: not yet a pensioner in March"},
        {"Rentner", QDate(1950, 1, 1), mit({{"MONATSLOHN", "1000"}}), "0.00", "0.00", "0.00", "12.50", "12.50", "987.50",
         "pensioner under the exemption limit"},
        {"Stunden", QDate(1990, 1, 1), mit({{"STDMON", "1"}, {"STUNDEN", "86.50"}, {"STDANSATZ", "32.40"}}), "148.54",
         "30.83", "14.01", "35.03", "228.41", "2574.20", "hours x rate is the wage"},
        {"Rundung", QDate(1985, 1, 1), mit({{"MONATSLOHN", "4000.35"}}), "212.02", "44.00", "20.00", "50.00", "326.02",
         "3674.35", "lines rounded first: unrounded lines would give 3674.30"},
    };
    abteilung(1, "Büro");
    // The employees are numbered from 1 in table order; the checking loop further down counts the
    // same way, so the position in the table is the only link between a case and its payslip.
    std::vector<int> ids;
    int id = 1;
    for (const Fall& f : faelle) {
        mitarbeiter(id, f.name, 1, f.geboren);
        lohn(id, f.lohn);
        ids.push_back(id++);
    }
    lauf(1, QDateTime(QDate(2025, 3, 31), QTime(16, 0)), ids);
    // The same wage row as in March, one month later and generated at the same moment, so a
    // difference between the two payslips can only come from the run's date.
    lauf(2, QDateTime(QDate(2025, 4, 30), QTime(16, 0)), {3});
    const LonGeneriert g = generiere(1, kGeneriert);
    EXPECT_EQ(g.Lohnzettel.size(), std::size(faelle));
    EXPECT_TRUE(g.Uebergangen.empty());
    generiere(2, kGeneriert);

    // Back to the first employee, as the loop that filled the tables has counted past the last
    // one.
    id = 1;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::string(f.name) + ": " + f.note);
        // The column name is put into the SQL text because a statement parameter can only stand
        // for a value. The employee's number is read at the time of the call, so id may only be
        // raised after the last check of a case.
        const auto sp = [&](const char* col) { return geld(QString("SELECT %1 FROM LOLDATEN WHERE LOL_LGNID = 1 AND LOL_MABID = ?").arg(col), {id}); };
        EXPECT_EQ(sp("LOL_ABZBAHV"), f.ahv);
        // For the hourly case the wage is 86.50 x 32.40 = 2802.60; 1.1 % of it is 30.8286, stored
        // as 30.83. Each line is rounded to the cent by itself before the lines are added.
        EXPECT_EQ(sp("LOL_ABZBALV"), f.alv);
        EXPECT_EQ(sp("LOL_ABZBKTG"), f.ktg);
        EXPECT_EQ(sp("LOL_ABZBNBU"), f.nbu);
        EXPECT_EQ(sp("LOL_ABZUEGE"), f.total);
        // The rounding case shows why the order matters: the rounded lines add up to 326.02 and
        // leave 3674.33, so 3674.35 is paid. Unrounded they would be 326.028525, leaving
        // 3674.321475 and a payment of 3674.30.
        EXPECT_EQ(sp("LOL_NETTOLOHN"), f.netto);
        ++id;
    }
    // The same employee, generated the same day for April: a pensioner since April.
    const auto april = [&](const char* col) { return geld(QString("SELECT %1 FROM LOLDATEN WHERE LOL_LGNID = 2").arg(col)); };
    // A pensioner pays AHV only on what exceeds the exemption limit: 2500 - 1400 = 1100, and 5.3 %
    // of that is 58.30.
    EXPECT_EQ(april("LOL_ANSAHV"), "1100.00");
    EXPECT_EQ(april("LOL_ABZBAHV"), "58.30");
    // ALV and daily sickness insurance fall away for a pensioner, while accident insurance is
    // still taken from the full 2500: 31.25. Together with the AHV that makes 89.55.
    EXPECT_EQ(april("LOL_ABZBALV"), "0.00");
    EXPECT_EQ(april("LOL_ABZBKTG"), "0.00");
    EXPECT_EQ(april("LOL_ABZBNBU"), "31.25");
    EXPECT_EQ(april("LOL_ABZUEGE"), "89.55");
    EXPECT_EQ(april("LOL_NETTOLOHN"), "2410.45");
    // For an hourly wage the payslip also changes the label of the wage line, and the amount
    // beside it is hours x rate, since this wage row has no monthly wage at all.
    EXPECT_EQ(wert("SELECT LOL_MONATSLOHNT FROM LOLDATEN WHERE LOL_LGNID = 1 AND LOL_MABID = 5").toString(), "Stundenlohn");
    EXPECT_EQ(geld("SELECT LOL_MONATSLOHN FROM LOLDATEN WHERE LOL_LGNID = 1 AND LOL_MABID = 5"), "2802.60");
    EXPECT_EQ(geld("SELECT LOL_ABZPAHV FROM LOLDATEN WHERE LOL_LGNID = 1 AND LOL_MABID = 1"), "5.30");

    // The run's sums add the rounded lines; its net is the sum of the nets before the 0.05 rounding.
    EXPECT_EQ(geld("SELECT LGN_SUMALLEABZUEGE FROM LGNDATEN WHERE LGN_ID = 1"),
              geld("SELECT SUM(LOL_ABZUEGE) FROM LOLDATEN WHERE LOL_LGNID = 1"));
    // The gross sum holds wages and all allowances but not the expenses: 6815 for the first
    // employee and 11502.95 for the other five. The 87.43 of expenses has its own sum.
    EXPECT_EQ(geld("SELECT LGN_BRUTTO FROM LGNDATEN WHERE LGN_ID = 1"), "18317.95");
    // 18317.95 + 87.43 - 1621.43 of deductions = 16783.95. Adding the six nets as paid would give
    // 16784.00, so the run's net can differ from the sum of the payslips by some centimes.
    EXPECT_EQ(geld("SELECT LGN_NETTO FROM LGNDATEN WHERE LGN_ID = 1"), "16783.95");
    EXPECT_EQ(geld("SELECT LGN_SUMSPESEN FROM LGNDATEN WHERE LGN_ID = 1"), "87.43");
    EXPECT_FALSE(wert("SELECT LGN_GDATUM FROM LGNDATEN WHERE LGN_ID = 1").isNull());
}

// Checks the age rule by itself, at the days on which it switches. The pension rule looks at the
// month, the rule for the young only at the calendar year.
TEST_F(PayrollTest, AgeRulesFollowTheMonthOfTheDay)
{
    using Lohn::Alter;
    struct {
        QDate geboren, tag;
        // Empty stands for an unknown age, which callers must keep apart from Normal.
        std::optional<Alter> erwartet;
        const char* note;
    } const faelle[] = {
        {QDate(1960, 3, 15), QDate(2025, 3, 31), Alter::Normal, "65th birthday's month"},
        {QDate(1960, 3, 15), QDate(2025, 4, 1), Alter::Rentner, "the month after"},
        {QDate(1960, 3, 15), QDate(2026, 1, 5), Alter::Rentner, "the next year"},
        {QDate(2007, 9, 1), QDate(2024, 12, 31), Alter::Jung, "young through the year of the 17th"},
        {QDate(2007, 9, 1), QDate(2025, 1, 1), Alter::Normal, "full bases from the year of the 18th"},
        {QDate(), QDate(2025, 1, 1), std::nullopt, "no birth date: no rule, never a pensioner"},
    };
    // The young case shows the year rule: born on 1 September 2007, the person is 17 on both days,
    // but 2025 is the year of the 18th birthday, so the full bases apply from 1 January.
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.note);
        EXPECT_EQ(Lohn::AlterAm(f.geboren, f.tag), f.erwartet);
    }
    // Net wages to 0.05 (half away from zero where a value is exactly halfway).
    EXPECT_EQ(Lohn::Runde05(Decimal(123452, 2)).toString(), "1234.50");
    EXPECT_EQ(Lohn::Runde05(Decimal(123453, 2)).toString(), "1234.55");
    EXPECT_EQ(Lohn::Runde05(Decimal(-123453, 2)).toString(), "-1234.55");
}

// Settings 22 and 23 hold the AHV and ALV rates, without which nothing can be calculated, so
// reading them fails as a whole and the message names the setting. Setting 21, the exemption
// limit, is treated more leniently.
TEST_F(PayrollTest, AMissingOrUnreadableRateStopsWithTheSettingNamed)
{
    QString fehler;
    setting(22, "fünf");
    EXPECT_FALSE(Lohn::LiesSaetze(&fehler));
    EXPECT_TRUE(fehler.contains("Einstellung 22")) << fehler.toStdString();
    // Setting 22 must be readable again before 23 is emptied, otherwise the message could name the
    // wrong one.
    setting(22, "5.3");
    setting(23, nullptr);
    EXPECT_FALSE(Lohn::LiesSaetze(&fehler));
    EXPECT_TRUE(fehler.contains("Einstellung 23")) << fehler.toStdString();
    setting(23, "1.1");
    // An unreadable exemption limit does not stop the reading: it counts as 0.00, and the rates
    // are returned.
    setting(21, "viel");
    const auto s = Lohn::LiesSaetze(&fehler);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->freigrenze.toString(), "0.00");
}

// Two different outcomes are kept apart here: a missing birth date stops the whole run, while the
// other reasons only leave out the member concerned and are reported by name.
TEST_F(PayrollTest, MembersWithoutPayslipAreListedWithTheirReason)
{
    abteilung(1, "Büro");
    mitarbeiter(1, "Aktiv", 1, QDate(1980, 1, 1));
    mitarbeiter(2, "Ohne Abteilung", nullptr, QDate(1980, 1, 1));
    mitarbeiter(3, "Ausgetreten", 1, QDate(1980, 1, 1), {}, false);
    mitarbeiter(4, "Ohne Lohn", 1, QDate(1980, 1, 1));
    mitarbeiter(5, "Ohne Geburtstag", 1, QDate());
    mitarbeiter(6, "Ausgetreten ohne Geburtstag", 1, QDate(), {}, false);
    // Number 4 gets no wage row on purpose, which later gives the reason "keine Lohndaten".
    for (int m : {1, 2, 3, 5, 6}) lohn(m, {{"MONATSLOHN", "1000"}});
    lauf(1, QDateTime(QDate(2025, 3, 31), QTime(8, 0)), {1, 2, 3, 4, 5, 6});
    // A member to be paid without a birth date: nothing generated, the run as it was. One who is
    // not paid anyway (inactive) is not named.
    LonGeneriert g = generiere(1, kGeneriert);
    EXPECT_EQ(g.OhneGeburtsdatum, QStringList({"Ohne Geburtstag"}));
    EXPECT_TRUE(g.Lohnzettel.empty());
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM LOLDATEN"), 0);
    EXPECT_TRUE(wert("SELECT LGN_GDATUM FROM LGNDATEN WHERE LGN_ID = 1").isNull());
    EXPECT_TRUE(wert("SELECT LGN_SUMLOHN FROM LGNDATEN WHERE LGN_ID = 1").isNull());
    // Taken out of the run, the others are generated and those left out named with their reason.
    anderer("DELETE FROM LLMDATEN WHERE LLM_MABID = 5");
    g = generiere(1, kGeneriert);
    ASSERT_EQ(g.Lohnzettel.size(), 1u);
    // Collected by name, so the comparison does not depend on the order in which the members were
    // left out.
    std::map<QString, QString> gruende;
    for (const LonUebergangen& u : g.Uebergangen) gruende[u.Name] = u.Grund;
    EXPECT_EQ(gruende, (std::map<QString, QString>{{"Ohne Abteilung", "keine Abteilung"},
                                                   {"Ausgetreten", "nicht aktiv"},
                                                   {"Ausgetreten ohne Geburtstag", "nicht aktiv"},
                                                   {"Ohne Lohn", "keine Lohndaten"}}));
    // A second generation of the same run is refused: it is generated already.
    EXPECT_TRUE(generiere(1, kGeneriert).SchonGeneriert);
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM LOLDATEN"), 1);
}

// The balance is in days, the hours of the last checked week divided by the hours of a working
// day. When there is none, the balance stays NULL and a separate status column says why, so a
// negative balance cannot be mistaken for a code.
TEST_F(PayrollTest, VacationBalanceOfTheRunsYearOrWhyThereIsNone)
{
    // 42 hours a week make 8.4 hours a day over five days: 84.00 h are 10.00 days and -16.80 h are
    // -2.00 days.
    anderer("INSERT INTO WOCDATEN (WOC_ID, WOC_SDATUM, WOC_EDATUM, WOC_STD) VALUES (1, '2020-01-01', '2030-12-31', 42)");
    // The table with the weeks of 2025, the year of the run. The test creates none for 2026, the
    // year in which the run is generated.
    anderer("CREATE TABLE Z25DATEN (ZEF_ID INTEGER NOT NULL PRIMARY KEY, ZEF_PERNR VARCHAR(12), ZEF_KW INTEGER, "
            "ZEF_STATUS INTEGER, ZEF_FERNEU NUMERIC(12,2))");
    abteilung(1, "Büro");
    struct {
        int id;
        const char* ferien;   // hours at the last checked week, nullptr: no week above status 1
        const char* prozent;  // employment share, nullptr: no period on the run's day
        bool offen;           // the period has no end
        const char *saldo, *status;
        const char* note;
    } const faelle[] = {
        {1, "84.00", "100", false, "10.00", "NULL", "84 h of 8.4 h a day"},
        {2, "-16.80", "100", false, "-2.00", "NULL", "a negative balance is a balance, not a code"},
        {3, nullptr, "0", false, "NULL", "-1", "paid by the hour"},
        {4, nullptr, "80", true, "NULL", "-2", "salaried without a checked week; open-ended period matches"},
        {5, nullptr, nullptr, false, "NULL", "-3", "no period on the run's day"},
    };
    std::vector<int> ids;
    for (const auto& f : faelle) {
        mitarbeiter(f.id, QString("M%1").arg(f.id), 1, QDate(1980, 1, 1));
        lohn(f.id, {{"MONATSLOHN", "1000"}});
        if (f.ferien) {
            // Week 20 has status 3 and counts as checked. Week 21 is later but has only status 1,
            // so its 999 hours must not be taken.
            anderer("INSERT INTO Z25DATEN VALUES (?, ?, 20, 3, ?)", {f.id * 10, QString("P%1").arg(f.id), QString(f.ferien)});
            anderer("INSERT INTO Z25DATEN VALUES (?, ?, 21, 1, 999)", {f.id * 10 + 1, QString("P%1").arg(f.id)});
        }
        // Without a percentage no period is stored, which is the case for status -3. An open
        // period is stored with a NULL end, which must count as still running on the day of the
        // run.
        if (f.prozent)
            anderer("INSERT INTO ANSDATEN (ANS_ID, ANS_MABID, ANS_PROZENT, ANS_SDATUM, ANS_EDATUM) VALUES (?, ?, ?, ?, ?)",
                    {f.id, f.id, QString(f.prozent), QDate(2020, 1, 1), f.offen ? zdb::Value() : zdb::Value(QDate(2025, 3, 31))});
        ids.push_back(f.id);
    }
    // The run's date has a time of day; the period ending that day still counts.
    lauf(1, QDateTime(QDate(2025, 3, 31), QTime(17, 30)), ids);
    generiere(1, QDateTime(QDate(2026, 1, 10), QTime(9, 0)));   // generated in the next year
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.note);
        // An empty balance is compared as the text NULL, so a stored 0.00 would not pass for a
        // missing balance.
        EXPECT_EQ(geld("SELECT LOL_FERIENSALDO FROM LOLDATEN WHERE LOL_MABID = ?", {f.id}), f.saldo);
        const zdb::Value st = wert("SELECT LOL_FERIENSTATUS FROM LOLDATEN WHERE LOL_MABID = ?", {f.id});
        EXPECT_EQ(st.isNull() ? QString("NULL") : st.toString(), f.status);
    }
    // The date shown with the balance is the Sunday of the checked week: week 20 of 2025 runs from
    // 12 to 18 May.
    EXPECT_EQ(wert("SELECT LOL_FERIENSALDODATUM FROM LOLDATEN WHERE LOL_MABID = 1").toDate(), QDate(2025, 5, 18));
}

// Follows one employee's expenses through the states of a run. Those still open are the recorded
// expenses less what completed runs have paid; the amount in the wage row is what the next run
// will pay, and completing a run takes it off there.
TEST_F(PayrollTest, UnpaidExpensesAndCompletingARunPaysThemOnce)
{
    setting(64, "1");
    // Expenses count from week 40 of 2023 on, so the 100.00 of week 39 are left out.
    setting(65, "2023");
    setting(66, "40");
    abteilung(1, "Büro");
    mitarbeiter(1, "Spesen", 1, QDate(1980, 1, 1), "S1");
    lohn(1, {{"MONATSLOHN", "1000"}});
    for (const auto& [jahr, kw, betrag] : std::vector<std::tuple<int, int, const char*>>{
             {2023, 39, "100.00"}, {2023, 40, "120.00"}, {2024, 5, "80.50"}, {2025, 2, "45.25"}}) {
        const QString t = QString("J%1KOSTEN").arg(jahr);
        // Each year has its own table. 2023 comes twice in the list, so the table is only created
        // if it is not there yet.
        if (anzahl("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?", {t}) == 0)
            anderer("CREATE TABLE " + t + " (JKO_ID INTEGER NOT NULL PRIMARY KEY, JKO_PERNR VARCHAR(12), JKO_KW INTEGER, "
                                          "JKO_SPESEN INTEGER, JKO_KOSTEN NUMERIC(12,2))");
        anderer("INSERT INTO " + t + " VALUES (?, 'S1', ?, 1, ?)", {kw, kw, QString(betrag)});
        anderer("INSERT INTO " + t + " VALUES (?, 'S1', ?, 0, 1000)", {kw + 100, kw});   // hours, not expenses
    }
    // Paid 120.00 in a completed run, 80.50 in a run still in check.
    lauf(1, QDateTime(QDate(2023, 12, 1), QTime(8, 0)), {}, 2);
    anderer("INSERT INTO LOLDATEN (LOL_ID, LOL_LGNID, LOL_MABID, LOL_SPESEN) VALUES (1, 1, 1, 120)");
    lauf(2, QDateTime(QDate(2024, 3, 1), QTime(8, 0)), {});
    anderer("INSERT INTO LOLDATEN (LOL_ID, LOL_LGNID, LOL_MABID, LOL_SPESEN) VALUES (2, 2, 1, 80.50)");
    const QDateTime jetzt(QDate(2025, 6, 1), QTime(10, 0));
    // 120.00 + 80.50 + 45.25 = 245.75 are recorded, and only the 120.00 of the completed run count
    // as paid. The 80.50 of the run in check are still open, which leaves 125.75.
    EXPECT_EQ(LonDatStore(dm->IB1).OffeneSpesen(1, jetzt).toString(), "125.75");

    anderer("DELETE FROM LGNDATEN WHERE LGN_ID = 2");
    // 125.75 + 80.50: the wage row is set to pay more than is open once the run in check is
    // deleted in this direct way, so the balance below goes negative.
    anderer("UPDATE LONDATEN SET LON_SPESEN = 206.25 WHERE LON_MABID = 1");
    lauf(3, jetzt, {1});
    generiere(3, jetzt);
    EXPECT_EQ(geld("SELECT LOL_SPESEN FROM LOLDATEN WHERE LOL_LGNID = 3"), "206.25");
    EXPECT_TRUE(LohnlaufAbschliessen(3));
    EXPECT_EQ(anzahl("SELECT LGN_STATUS FROM LGNDATEN WHERE LGN_ID = 3"), 2);
    EXPECT_EQ(geld("SELECT LON_SPESEN FROM LONDATEN WHERE LON_MABID = 1"), "0.00");
    // Completing again reports success but must not book a second time; otherwise the wage row
    // would stand at -206.25.
    EXPECT_TRUE(LohnlaufAbschliessen(3)) << "completed already: still completed, nothing deducted twice";
    EXPECT_EQ(geld("SELECT LON_SPESEN FROM LONDATEN WHERE LON_MABID = 1"), "0.00");
    // 245.75 - 120.00 - 206.25 = -80.50.
    EXPECT_EQ(LonDatStore(dm->IB1).OffeneSpesen(1, jetzt).toString(), "-80.50") << "the deleted run's 80.50 was never booked back";

    // The next run pays nothing of it again.
    lauf(4, jetzt.addMonths(1), {1});
    generiere(4, jetzt.addMonths(1));
    EXPECT_EQ(geld("SELECT LOL_SPESEN FROM LOLDATEN WHERE LOL_LGNID = 4"), "0.00");

    // Putting the completed run back in check adds its expenses back.
    EXPECT_TRUE(speichere([](LonDatStore& s) { return s.SetzeErledigtZurueck(3); }));
    EXPECT_EQ(anzahl("SELECT LGN_STATUS FROM LGNDATEN WHERE LGN_ID = 3"), 1);
    EXPECT_EQ(geld("SELECT LON_SPESEN FROM LONDATEN WHERE LON_MABID = 1"), "206.25");
    EXPECT_FALSE(speichere([](LonDatStore& s) { return s.SetzeErledigtZurueck(3); }));
    EXPECT_FALSE(LohnlaufAbschliessen(99));
}

// Takes one run through its whole life: created with members, members changed, generated, reset,
// generated again and deleted. Each step is allowed only in a certain state of the run, and a
// refused step answers false.
TEST_F(PayrollTest, RunsNewMembersResetAndDeleteAreUnitsOnTheRunsState)
{
    abteilung(1, "Büro");
    mitarbeiter(1, "Anna", 1, QDate(1980, 1, 1));
    mitarbeiter(2, "Bruno", 1, QDate(1980, 1, 1));
    mitarbeiter(3, "Cäsar", nullptr, QDate(1980, 1, 1));
    mitarbeiter(4, "Dora", 1, QDate(1980, 1, 1), {}, false);
    lauf(9, QDateTime(QDate(2024, 1, 31), QTime(8, 0)), {1}, 2);   // an older completed run: LLM_ID 1

    // Wage rows for everyone shown in the tree (with a department), once.
    EXPECT_EQ(speichere([](LonDatStore& s) { return s.ErgaenzeLohnzeilen() == 3; }), true);
    EXPECT_EQ(speichere([](LonDatStore& s) { return s.ErgaenzeLohnzeilen() == 0; }), true);
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM LONDATEN WHERE LON_MABID = 3"), 0);
    anderer("UPDATE LONDATEN SET LON_MONATSLOHN = 3000 WHERE LON_MABID IN (1, 2)");

    int id = 0;
    // The new number follows the highest one, 9, even though that run is completed.
    speichere([&](LonDatStore& s) { return (id = s.NeuerLauf(QDateTime(QDate(2025, 2, 28), QTime(10, 0)))) > 0; });
    EXPECT_EQ(id, 10);
    EXPECT_EQ(wert("SELECT LIST(LLM_MABID || ':' || LLM_ID) FROM (SELECT LLM_MABID, LLM_ID FROM LLMDATEN WHERE LLM_LGNID = 10 ORDER BY LLM_ID)").toString(),
              "1:2,2:3,3:4") << "every active employee, keys on from the highest";
    // Cäsar is a member of the run, as he is active, but the page does not list him without a
    // department. He turns up again below among those left out of the generation.
    const std::vector<LonMitglied> m = LonDatStore(dm->IB1).Mitglieder(id);
    ASSERT_EQ(m.size(), 2u) << "the page lists active employees with a department";
    EXPECT_TRUE(m[0].Angewaehlt && m[1].Angewaehlt);

    EXPECT_TRUE(speichere([&](LonDatStore& s) { return s.SetzeMitglied(id, 2, false); }));
    EXPECT_TRUE(speichere([&](LonDatStore& s) { return s.SetzeMitglied(id, 2, true); }));
    EXPECT_TRUE(speichere([&](LonDatStore& s) { return s.SetzeMitglied(id, 2, true); })) << "ticked twice: one row";
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM LLMDATEN WHERE LLM_LGNID = 10 AND LLM_MABID = 2"), 1);
    // Bruno is left out at the end, so the generation has only Anna to pay and Cäsar to pass over.
    EXPECT_TRUE(speichere([&](LonDatStore& s) { return s.SetzeMitglied(id, 2, false); }));

    const LonGeneriert g = generiere(id, kGeneriert);
    ASSERT_EQ(g.Lohnzettel.size(), 1u);
    EXPECT_EQ(g.Lohnzettel[0].second, "Anna");
    ASSERT_EQ(g.Uebergangen.size(), 1u);
    EXPECT_EQ(g.Uebergangen[0].Grund, "keine Abteilung");
    EXPECT_FALSE(speichere([&](LonDatStore& s) { return s.SetzeMitglied(id, 2, true); })) << "members are fixed once generated";

    // Asks for the runs with status 1; the completed run 9 must not appear among them.
    const std::vector<LonLauf> inPruefung = LonDatStore(dm->IB1).Laeufe(1);
    ASSERT_EQ(inPruefung.size(), 1u);
    EXPECT_TRUE(inPruefung[0].Generiert);
    EXPECT_EQ(inPruefung[0].Lohnzettel.size(), 1u);

    // Resetting removes the payslips and empties the date and the sums of the run, after which it
    // can be generated again. The members stay, as the next generation still finds them.
    EXPECT_TRUE(speichere([&](LonDatStore& s) { return s.SetzeGenerierungZurueck(id); }));
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM LOLDATEN WHERE LOL_LGNID = 10"), 0);
    EXPECT_TRUE(wert("SELECT LGN_GDATUM FROM LGNDATEN WHERE LGN_ID = 10").isNull());
    EXPECT_TRUE(wert("SELECT LGN_NETTO FROM LGNDATEN WHERE LGN_ID = 10").isNull());
    EXPECT_FALSE(speichere([&](LonDatStore& s) { return s.SetzeGenerierungZurueck(id); })) << "not generated";

    generiere(id, kGeneriert);
    EXPECT_FALSE(speichere([](LonDatStore& s) { return s.LoescheLauf(9); })) << "a completed run stays";
    // A run in check may be deleted even when it is generated, and its members and payslips go
    // with it.
    EXPECT_TRUE(speichere([&](LonDatStore& s) { return s.LoescheLauf(id); }));
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM LLMDATEN WHERE LLM_LGNID = 10"), 0);
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM LOLDATEN WHERE LOL_LGNID = 10"), 0);
    EXPECT_FALSE(speichere([&](LonDatStore& s) { return s.LoescheLauf(id); })) << "gone";

    // The employee with a payslip of the completed run may not be deleted, one with a wage row only may.
    anderer("INSERT INTO LOLDATEN (LOL_ID, LOL_LGNID, LOL_MABID) VALUES (50, 9, 1)");
    EXPECT_FALSE(dm->DelTest("MAB_DEL_TST", 1));
    EXPECT_TRUE(dm->DelTest("MAB_DEL_TST", 4));
    anderer("DELETE FROM MABDATEN WHERE MAB_ID = 4");
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM LONDATEN WHERE LON_MABID = 4"), 0) << "the wage row goes with its employee";
}

// These rules are enforced by the database itself, so they hold for statements that do not pass
// through the store as well.
TEST_F(PayrollTest, TheSchemaKeepsOneRowPerEmployeeAndRun)
{
    abteilung(1, "Büro");
    mitarbeiter(1, "Anna", 1, QDate(1980, 1, 1));
    lohn(1, {});
    lauf(1, QDateTime(QDate(2025, 1, 31), QTime(8, 0)), {1});
    // True only if the statement failed on a key or foreign key. Success and any other error, such
    // as a misspelt column, give false, so a check cannot pass for the wrong reason.
    const auto scheitert = [&](const QString& sql) {
        try {
            anderer(sql);
        } catch (const zdb::Error& e) {
            return e.isKeyViolation() || e.isForeignKeyViolation();
        }
        return false;
    };
    EXPECT_TRUE(scheitert("INSERT INTO LONDATEN (LON_ID, LON_MABID) VALUES (2, 1)"));
    EXPECT_TRUE(scheitert("INSERT INTO LLMDATEN (LLM_ID, LLM_LGNID, LLM_MABID) VALUES (2, 1, 1)"));
    // The first payslip is accepted. It is the partner for the duplicate below and also what keeps
    // the employee from being deleted at the end.
    anderer("INSERT INTO LOLDATEN (LOL_ID, LOL_LGNID, LOL_MABID) VALUES (1, 1, 1)");
    // The row number 2 is new, so only the pair of run and employee can collide.
    EXPECT_TRUE(scheitert("INSERT INTO LOLDATEN (LOL_ID, LOL_LGNID, LOL_MABID) VALUES (2, 1, 1)"));
    // There is no run 7, so here the foreign key to the run has to refuse.
    EXPECT_TRUE(scheitert("INSERT INTO LOLDATEN (LOL_ID, LOL_LGNID, LOL_MABID) VALUES (3, 7, 1)"));
    EXPECT_TRUE(scheitert("DELETE FROM MABDATEN WHERE MAB_ID = 1")) << "an employee with payslips stays";
}

// Plays two workstations with a second connection to the same database, first with an open change
// to a wage row, then with an open generation of the same run.
TEST_F(PayrollTest, ASecondWorkstationChangingAWageRowDuringGenerationLeavesOneState)
{
    abteilung(1, "Büro");
    for (int i = 1; i <= 3; ++i) {
        mitarbeiter(i, QString("M%1").arg(i), 1, QDate(1980, 1, 1));
        lohn(i, {{"MONATSLOHN", "1000"}});
    }
    lauf(1, QDateTime(QDate(2025, 3, 31), QTime(8, 0)), {1, 2, 3});
    // The other workstation has changed a wage row and not committed yet: the run takes the
    // stored state, whole, and does not wait.
    std::unique_ptr<zdb::Database> zweiter = tdb->attach();
    zdb::Transaction tr(*zweiter);
    zdb::execute(tr, "UPDATE LONDATEN SET LON_MONATSLOHN = 9000 WHERE LON_MABID = 2");
    generiere(1, kGeneriert);
    // Committed only after the generation, so the 9000 was pending the whole time. Three times
    // 1000 makes 3000.00; had the open change been read, the sum would be 11000.00.
    tr.commit();
    EXPECT_EQ(geld("SELECT SUM(LOL_MONATSLOHN) FROM LOLDATEN WHERE LOL_LGNID = 1"), "3000.00");
    EXPECT_EQ(geld("SELECT LGN_SUMLOHN FROM LGNDATEN WHERE LGN_ID = 1"), "3000.00");

    // A workstation generating the same run at the same moment holds the run's row: this one
    // waits for it a while and, the other not done by then, says so (not X-3) and writes nothing.
    anderer("UPDATE LGNDATEN SET LGN_GDATUM = NULL WHERE LGN_ID = 1");
    anderer("DELETE FROM LOLDATEN");
    zdb::Transaction tr2(*zweiter);
    zdb::execute(tr2, "UPDATE LGNDATEN SET LGN_GDATUM = CURRENT_TIMESTAMP WHERE LGN_ID = 1");
    const Lohn::Saetze s = *Lohn::LiesSaetze();
    LonGeneriert g;
    // The save itself succeeds: being held up by the other workstation is an answer of the store,
    // told through a flag in the result, and not an error of the database.
    EXPECT_EQ(dm->RunSave([&] { g = LonDatStore(dm->IB1).Generiere(1, s, kGeneriert); }), TDM1::SaveResult::Saved);
    EXPECT_TRUE(g.AndererGeneriert);
    EXPECT_TRUE(g.Lohnzettel.empty());
    // The other workstation gives up its change, so a date or payslip found afterwards could only
    // have been written by this one.
    tr2.rollback();
    EXPECT_TRUE(wert("SELECT LGN_GDATUM FROM LGNDATEN WHERE LGN_ID = 1").isNull());
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM LOLDATEN"), 0);
}

// Generates 150 employees twice and compares the results as text, so anything that a reset leaves
// behind or that depends on the first pass would show up as a difference.
TEST_F(PayrollTest, ALargeRunGeneratedResetAndGeneratedAgainGivesTheSamePayslips)
{
    abteilung(1, "Büro");
    std::vector<int> ids;
    {
        zdb::Transaction tr(*db);
        // The figures spread over the rules: birth years from 1950 to 2009 give young, normal and
        // pensioner, wages run from 3017.17 to 5575.50, and the allowance is flagged for every
        // second employee only.
        for (int i = 1; i <= 150; ++i) {
            zdb::execute(tr, "INSERT INTO MABDATEN (MAB_ID, MAB_NAME, MAB_GRPID, MAB_AKTIV, MAB_PERNR, MAB_GEBDATUM) VALUES (?, ?, 1, '1', ?, ?)",
                         {i, QString("M%1").arg(i, 3, 10, QChar('0')), QString("P%1").arg(i), QDate(1950 + i % 60, 1 + i % 12, 1)});
            zdb::execute(tr, "INSERT INTO LONDATEN (LON_ID, LON_MABID, LON_MONATSLOHN, LON_PSPESEN, LON_ZUL1, LON_ZUL1A, LON_ABZPKTG, LON_ABZPNBU, LON_SPESEN) "
                             "VALUES (?, ?, ?, 100, 33.35, ?, 0.5, 1.25, 12.40)",
                         {i, i, Decimal(300000 + i * 1717, 2), i % 2});
            ids.push_back(i);
        }
        tr.commit();
    }
    lauf(1, QDateTime(QDate(2025, 3, 31), QTime(8, 0)), ids);
    // Joins all payslips into one text, in the order of the employees so that both passes can be
    // compared. The status is NULL when there is a balance, and a NULL in the chain would make the
    // whole row NULL and drop it from the list, hence the 0 in its place.
    const QString alle = "SELECT LIST(Z, '|') FROM (SELECT LOL_MABID || ';' || LOL_BRUTTOLOHN || ';' || LOL_ABZUEGE || ';' || "
                         "LOL_NETTOLOHN || ';' || LOL_ANSAHV || ';' || COALESCE(LOL_FERIENSTATUS, 0) AS Z FROM LOLDATEN ORDER BY LOL_MABID)";
    EXPECT_EQ(generiere(1, kGeneriert).Lohnzettel.size(), 150u);
    const QString erst = wert(alle).toString();
    const QString summen = wert("SELECT LGN_BRUTTO || ';' || LGN_NETTO || ';' || LGN_SUMALLEABZUEGE FROM LGNDATEN").toString();
    EXPECT_TRUE(speichere([](LonDatStore& s) { return s.SetzeGenerierungZurueck(1); }));
    generiere(1, kGeneriert);
    EXPECT_EQ(wert(alle).toString(), erst);
    EXPECT_EQ(wert("SELECT LGN_BRUTTO || ';' || LGN_NETTO || ';' || LGN_SUMALLEABZUEGE FROM LGNDATEN").toString(), summen);
}

// Wage rows stored before the wage page refused such figures (or by an upgrade that left them):
// the generation names every member and figure in one answer, writes no payslip and leaves the
// run as it was; a figure the calculation does not use stops nothing.
TEST_F(PayrollTest, StoredFiguresOutOfRangeStopTheGenerationNamingEachAndWriteNothing)
{
    abteilung(1, "Büro");
    mitarbeiter(1, "Anna", 1, QDate(1980, 5, 1));
    mitarbeiter(2, "Bruno", 1, QDate(1990, 7, 1));
    lohn(1, {{"MONATSLOHN", "6000"}});
    lohn(2, {{"MONATSLOHN", "4000"}});
    lauf(5, QDateTime(QDate(2025, 3, 31), QTime(8, 0)), {1, 2});
    struct Fall {
        int mab;
        std::map<QString, QString> lohn;   // the wage row's figures for the case
        QStringList genannt;              // the lines the answer holds; none: generated
        const char* note;
    };
    const QString negativ = ": kann nicht negativ sein";
    const QString satz = ": erlaubt sind 0 bis 100 %";
    // Rates are named with three decimals and amounts with two. Several lines for one member come
    // in the generation's own order, not in that of the map: flat-rate expenses before child
    // allowances.
    const Fall faelle[] = {
        {1, {{"ABZPNBU", "150"}}, {"Anna: Satz Unfallversicherung (NBU) 150.000 %" + satz}, "a rate above 100 %"},
        {2, {{"ABZPKTG", "-2"}}, {"Bruno: Satz Krankentaggeld -2.000 %" + satz}, "a rate below 0"},
        {1, {{"MONATSLOHN", "-5000"}}, {"Anna: Monatslohn " + ValueKind::amountText(Decimal::parse("-5000")) + negativ}, "a negative wage"},
        {2, {{"ZUL1", "-1"}, {"ZUL2", "-2"}}, {"Bruno: Zulage 1 -1.00" + negativ, "Bruno: Zulage 2 -2.00" + negativ}, "every field named"},
        {1, {{"PSPESEN", "-300"}, {"KZULAGEN", "-215"}}, {"Anna: Pauschalspesen -300.00" + negativ, "Anna: Kinderzulagen -215.00" + negativ},
         "flat-rate expenses and child allowances"},
        {2, {{"STDMON", "1"}, {"STUNDEN", "-10"}, {"STDANSATZ", "30"}}, {"Bruno: Stunden -10.00" + negativ}, "hours of an hourly wage"},
        {2, {{"STDMON", "1"}, {"STUNDEN", "10"}, {"STDANSATZ", "-30"}}, {"Bruno: Stundenlohn -30.00" + negativ}, "an hourly wage"},
        {2, {{"STDMON", "1"}, {"STUNDEN", "10"}, {"STDANSATZ", "30"}, {"MONATSLOHN", "-5"}}, {},
         "the monthly wage of an hourly wage is hours x rate: the stored one stops nothing"},
        {1, {{"STUNDEN", "-10"}}, {}, "hours of a monthly wage are not used"},
        {1, {{"ABZPNBU", "100"}, {"ABZPKTG", "0"}, {"ZUL1", "0"}}, {}, "the bounds are allowed"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.note);
        // Column list and values are filled in the same pass, so each question mark meets its
        // value; the employee's number comes last, for the WHERE.
        QStringList set;
        std::vector<zdb::Value> werte;
        for (const auto& [k, v] : f.lohn) {
            set << "LON_" + k + " = ?";
            werte.emplace_back(v);
        }
        werte.emplace_back(f.mab);
        anderer("UPDATE LONDATEN SET " + set.join(", ") + " WHERE LON_MABID = ?", werte);
        const LonGeneriert g = generiere(5, kGeneriert);
        EXPECT_EQ(g.Ausserhalb, f.genannt);
        if (f.genannt.isEmpty()) {
            EXPECT_EQ(anzahl("SELECT COUNT(*) FROM LOLDATEN WHERE LOL_LGNID = 5"), 2);
            // The reset lets the next case generate the same run again and keeps the payslip table
            // empty, on which the count over all runs in the other branch relies.
            EXPECT_TRUE(speichere([](LonDatStore& s) { return s.SetzeGenerierungZurueck(5); }));
        } else {
            EXPECT_TRUE(g.Lohnzettel.empty());
            EXPECT_EQ(anzahl("SELECT COUNT(*) FROM LOLDATEN"), 0) << "no payslip";
            EXPECT_TRUE(wert("SELECT LGN_GDATUM FROM LGNDATEN WHERE LGN_ID = 5").isNull()) << "the run as it was";
            EXPECT_TRUE(wert("SELECT LGN_NETTO FROM LGNDATEN WHERE LGN_ID = 5").isNull());
        }
        // Clears every column that a case may set and stores a valid monthly wage, 4000.00 for
        // Anna and 5000.00 for Bruno. A new case that uses another column needs it added here, or
        // its figure carries over into the next case.
        anderer("UPDATE LONDATEN SET LON_MONATSLOHN = LON_MABID * 1000 + 3000, LON_STDMON = 0, LON_STUNDEN = NULL, "
                "LON_STDANSATZ = NULL, LON_ZUL1 = NULL, LON_ZUL2 = NULL, LON_PSPESEN = NULL, LON_KZULAGEN = NULL, "
                "LON_ABZPKTG = NULL, LON_ABZPNBU = NULL");
    }

    // Both at once: one answer naming both.
    anderer("UPDATE LONDATEN SET LON_ABZPNBU = 150 WHERE LON_MABID = 1");
    anderer("UPDATE LONDATEN SET LON_MONATSLOHN = -5000 WHERE LON_MABID = 2");
    const LonGeneriert g = generiere(5, kGeneriert);
    ASSERT_EQ(g.Ausserhalb.size(), 2);
    EXPECT_TRUE(g.Ausserhalb[0].startsWith("Anna: ") && g.Ausserhalb[1].startsWith("Bruno: ")) << g.Ausserhalb.join("|").toStdString();
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM LOLDATEN"), 0);
}

// Paid by the hour, the generation stores hours x rate as the monthly wage when the row holds
// another; the payslip was always computed from hours x rate.
TEST_F(PayrollTest, TheGenerationStoresHoursTimesRateAsTheMonthlyWageOfAnHourlyWage)
{
    abteilung(1, "Büro");
    mitarbeiter(1, "Anna", 1, QDate(1980, 5, 1));
    mitarbeiter(2, "Bruno", 1, QDate(1990, 7, 1));
    lohn(1, {{"MONATSLOHN", "6000"}});
    // The stored 100 is deliberately wrong: 86.50 x 32.40 = 2802.60 must appear on the payslip and
    // replace it in the wage row.
    lohn(2, {{"STDMON", "1"}, {"STUNDEN", "86.50"}, {"STDANSATZ", "32.40"}, {"MONATSLOHN", "100"}});
    lauf(5, QDateTime(QDate(2025, 3, 31), QTime(8, 0)), {1, 2});
    const LonGeneriert g = generiere(5, kGeneriert);
    ASSERT_EQ(g.Lohnzettel.size(), 2u);
    EXPECT_EQ(geld("SELECT LOL_MONATSLOHN FROM LOLDATEN WHERE LOL_MABID = 2"), "2802.60");
    EXPECT_EQ(geld("SELECT LON_MONATSLOHN FROM LONDATEN WHERE LON_MABID = 2"), "2802.60");
    EXPECT_EQ(geld("SELECT LON_MONATSLOHN FROM LONDATEN WHERE LON_MABID = 1"), "6000.00") << "a monthly wage as it was";
}

// A readable rate must also lie between 0 and 100 %, with both bounds allowed.
TEST_F(PayrollTest, ARateSettingOutOfRangeStopsWithTheSettingNamed)
{
    struct Fall { int nr; const char* wert; bool gilt; };
    const Fall faelle[] = {{23, "100.5", false}, {22, "-1", false}, {22, "100", true}, {23, "0", true}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::string(f.wert));
        // Both rates are made valid for each case before one is overwritten, so the setting under
        // test is the only one that can be refused.
        setting(22, "5.300");
        setting(23, "1.100");
        setting(f.nr, f.wert);
        QString fehler;
        EXPECT_EQ(Lohn::LiesSaetze(&fehler).has_value(), f.gilt);
        if (!f.gilt) {
            EXPECT_TRUE(fehler.contains(QString("Einstellung %1").arg(f.nr))) << fehler.toStdString();
            EXPECT_TRUE(fehler.contains("erlaubt sind 0 bis 100 %")) << fehler.toStdString();
        }
    }
}
