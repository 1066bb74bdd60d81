#include "ZefTestFixture.h"
#include "core/data/Settings.h"
#include "platform/MsgBox.h"
#include "shared/VarGlobal.h"
#include "support/TimeLimits.h"
#include <QtCore/QElapsedTimer>

namespace {

QString yy(int jahr) { return QString("%1").arg(jahr % 100, 2, 10, QChar('0')); }

TEST_F(ZefDbTest, FreshDatabaseGetsTheYearRangeWrittenBackAndAllTablesWithRowsOfTheEmptyNumber)
{
    ASSERT_TRUE(Settings::isEmpty(60));
    ASSERT_TRUE(Settings::isEmpty(61));
    QElapsedTimer t;
    t.start();
    zef->CheckZeitErfassTabellen(true, true);
    const qint64 ms = t.elapsed();

    EXPECT_EQ(Settings::text(60), "1999");
    EXPECT_EQ(Settings::text(61), "2026");
    EXPECT_EQ(ZefStartJahr, 1999);
    EXPECT_EQ(ZefEndJahr, 2026);
    // Stored, not only cached.
    zdb::Transaction andere(*db);
    EXPECT_EQ(zdb::selectValue(andere, "SELECT SYS_PARWERT FROM SYSDATEN WHERE SYS_ID = 61").toString(), "2026");
    andere.commit();
    for (int j = 1999; j <= 2026; ++j) {
        SCOPED_TRACE(j);
        EXPECT_TRUE(tabelle("Z" + yy(j) + "DATEN"));
        EXPECT_TRUE(tabelle("P" + yy(j) + "DATEN"));
        EXPECT_TRUE(tabelle("GLZ" + yy(j) + "DATEN"));
    }
    EXPECT_FALSE(tabelle("Z98DATEN"));
    EXPECT_FALSE(tabelle("Z27DATEN"));
    // The administrator has no personnel number: only the empty number gets its weeks.
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM Z99DATEN WHERE ZEF_PERNR = ''"), 53);
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM Z26DATEN"), 53);
    EXPECT_EQ(anzahl("SELECT COUNT(DISTINCT ZEF_KW) FROM Z26DATEN WHERE ZEF_KW BETWEEN 1 AND 53"), 53);
    std::cout << "first start, 28 years: " << ms << " ms\n";
}

TEST_F(ZefDbTest, NewPersonnelNumberGetsItsWeekRowsWithoutAnyTableCreated)
{
    starte("2023", "2026");
    const qint64 tabellen = anzahl("SELECT COUNT(*) FROM RDB$RELATIONS");
    ausfuehren("INSERT INTO BENDATEN (BEN_ID, BEN_NAME, BEN_PERNR) VALUES (2, 'Muster', '4711')");
    mitarbeiter(1, "4711");   // the same number as the user: one set of rows
    mitarbeiter(2, "0815");
    mitarbeiter(3, QString());  // a null number is the empty one, which has its rows
    mitarbeiter(4, "0815 ");    // the same number for the database
    // A user's number too long for the time tables is left out; the start goes on.
    ausfuehren("INSERT INTO BENDATEN (BEN_ID, BEN_NAME, BEN_PERNR) VALUES (3, 'Lang', '1234567890123')");

    zef->CheckZeitErfassTabellen(false, true);

    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM RDB$RELATIONS"), tabellen);
    EXPECT_EQ(Settings::text(61), "2026");
    for (int j = 2023; j <= 2026; ++j) {
        SCOPED_TRACE(j);
        const QString t = "Z" + yy(j) + "DATEN";
        EXPECT_EQ(anzahl("SELECT COUNT(*) FROM " + t), 3 * 53);
        // Keys go on from the highest key, in list order: users before employees.
        EXPECT_EQ(anzahl("SELECT MIN(ZEF_ID) FROM " + t + " WHERE ZEF_PERNR = '4711'"), 54);
        EXPECT_EQ(anzahl("SELECT MAX(ZEF_ID) FROM " + t + " WHERE ZEF_PERNR = '0815'"), 159);
        EXPECT_EQ(anzahl("SELECT COUNT(*) FROM " + t + " WHERE ZEF_PERNR = '0815' AND ZEF_ID = 106 + ZEF_KW"), 53);
        EXPECT_EQ(anzahl("SELECT COUNT(*) FROM " + t + " WHERE ZEF_STATUS = 0 AND ZEF_SOLLSTD = 0 AND ZEF_ISTSTD = 0 "
                         "AND ZEF_GLAZALT = 0 AND ZEF_GLAZNEU = 0 AND ZEF_FERALT = 0 AND ZEF_FERNEU = 0 "
                         "AND ZEF_ABZSTD IS NULL AND ZEF_FERIST IS NULL AND ZEF_PRUEFER IS NULL AND ZEF_PRUEDAT IS NULL"),
                  3 * 53);
    }
    // The new numbers' first weeks lie before their other weeks in the table: the start's check
    // finds every number on the first page instead of reading a page per number.
    {
        zdb::Query q(dm->IB1, "SELECT FIRST 2 ZEF_KW FROM Z25DATEN WHERE ZEF_ID > 53 PLAN (Z25DATEN NATURAL)");
        int erste = 0;
        for (q.open(); !q.eof(); q.next()) erste += q.field(0).toInt() == 1;
        EXPECT_EQ(erste, 2);
    }

    // Nothing missing: nothing added.
    zef->CheckZeitErfassTabellen(true, true);
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM Z25DATEN"), 3 * 53);
}

TEST_F(ZefDbTest, DroppedMiddleYearIsCreatedAgainAtTheNextStart)
{
    starte("2022", "2026");
    mitarbeiter(1, "A1");
    zef->CheckZeitErfassTabellen(false, true);
    // The program ends; meanwhile the tables of 2024 vanish; the program starts again.
    delete zef;
    DBZef = zef = nullptr;
    delete dm;
    DM1 = dm = nullptr;
    {
        zdb::Transaction tr(*db);
        zdb::execute(tr, "DROP TABLE Z24DATEN");
        zdb::execute(tr, "DROP TABLE GLZ24DATEN");
        tr.commit();
    }
    DM1 = dm = new TDM1();
    DBZef = zef = new TDBZef(*dm);
    zef->Jetzt = [this] { return jetzt; };
    ASSERT_FALSE(tabelle("Z24DATEN"));
    mitarbeiter(2, "A2");

    // What the splash's wait reads ahead: a step for each year up to the next one, the missing
    // table passed over, nothing created or written.
    std::vector<std::function<void()>> vorlesen = TDBZef::WochenZeilenVorlesen(*dm);
    EXPECT_EQ(vorlesen.size(), size_t(QDate::currentDate().year() + 1 - 2022 + 1));
    for (const auto& schritt : vorlesen) EXPECT_NO_THROW(schritt());
    EXPECT_FALSE(tabelle("Z24DATEN"));
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM Z23DATEN WHERE ZEF_PERNR = 'A2'"), 0);

    zef->CheckZeitErfassTabellen(true, true);

    EXPECT_TRUE(tabelle("Z24DATEN"));
    EXPECT_TRUE(tabelle("GLZ24DATEN"));
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM Z24DATEN WHERE ZEF_PERNR = 'A1'"), 53);
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM Z24DATEN WHERE ZEF_PERNR = ''"), 53);
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM Z23DATEN"), 3 * 53);
}

TEST_F(ZefDbTest, YearRangeSettings)
{
    struct Fall { const char* von; const char* bis; const char* vonDanach; const char* bisDanach; int start, ende; };
    const Fall faelle[] = {
        {"2020", "2030", "2020", "2030", 2020, 2030},   // sufficient range stays
        {"2021", "2025", "2021", "2026", 2021, 2026},   // last year raised to next year
        {"abc", "xyz", "1999", "2026", 1999, 2026},     // not a number: counts as empty
        {"2024", "", "2024", "2026", 2024, 2026},        // empty end: the start, then raised
        {"2027", "", "2027", "", 2027, 2027},            // start after next year, end empty: start
        {"20.5", "1e3", "1999", "2026", 1999, 2026},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::string(f.von) + " / " + f.bis);
        starte(f.von, f.bis);
        EXPECT_EQ(Settings::text(60), f.vonDanach);
        EXPECT_EQ(Settings::text(61), f.bisDanach);
        EXPECT_EQ(ZefStartJahr, f.start);
        EXPECT_EQ(ZefEndJahr, f.ende);
        EXPECT_TRUE(tabelle("Z" + yy(f.ende) + "DATEN"));
    }
}

TEST_F(ZefDbTest, GlazTableFromTwoOrFourDigitsIsTheSameAndBadYearTextIsRefused)
{
    zef->CheckGlazFil("2031");
    EXPECT_TRUE(tabelle("GLZ31DATEN"));
    const qint64 n = anzahl("SELECT COUNT(*) FROM RDB$RELATIONS");
    zef->CheckGlazFil("31");
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM RDB$RELATIONS"), n);
    zef->CheckZefFil("31");
    EXPECT_TRUE(tabelle("Z31DATEN"));
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM Z31DATEN"), 0);   // no rows from CheckZefFil
    EXPECT_THROW(zef->CheckZefFil("3x"), zdb::Error);
    EXPECT_THROW(zef->CheckGlazFil("31; DROP TABLE SYSDATEN"), zdb::Error);
    EXPECT_THROW(zef->SetZefJahr("203"), zdb::Error);
}

TEST_F(ZefDbTest, ConcurrentPreparationOfTheSameYearDoesNotStopTheStart)
{
    starte("2024", "2026");
    mitarbeiter(1, "N1");
    // Another workstation is filling 2025 for the same number and has not committed yet.
    auto other = tdb->attach();
    zdb::Transaction otr(*other);
    zdb::execute(otr, "INSERT INTO Z25DATEN (ZEF_ID, ZEF_PERNR, ZEF_KW, ZEF_STATUS) VALUES (54, 'N1', 1, 0)");

    EXPECT_NO_THROW(zef->CheckZeitErfassTabellen(true, true));
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM Z24DATEN WHERE ZEF_PERNR = 'N1'"), 53);
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM Z26DATEN WHERE ZEF_PERNR = 'N1'"), 53);
    otr.rollback();

    // Once the other workstation is gone, the next check completes the year.
    zef->CheckZeitErfassTabellen(false, true);
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM Z25DATEN WHERE ZEF_PERNR = 'N1'"), 53);
}

TEST_F(ZefDbTest, TwoWorkstationsStartingTheNewYearAtTheSameMomentBothGoOn)
{
    starte("2024", "2026");
    MsgBox::clearShown();
    jetzt = QDateTime(QDate(2026, 1, 5), QTime(7, 30));   // the first start of 2026 asks for 2027
    struct Fall { const char* warum; bool festgeschrieben; };
    const Fall faelle[] = {
        {"the other one has written the year and created the tables, not yet committed", false},
        {"the other one committed just before our start", true},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.warum);
        ausfuehren("UPDATE SYSDATEN SET SYS_PARWERT = '2026' WHERE SYS_ID = 61");
        for (const char* t : {"Z27DATEN", "P27DATEN", "GLZ27DATEN"})
            if (tabelle(t)) ausfuehren(QString("DROP TABLE ") + t);
        dm->IBQSys.refresh();

        auto other = tdb->attach();
        TDM1* wir = DM1;
        auto otr = std::make_unique<zdb::Transaction>(*other);
        zdb::execute(*otr, "UPDATE SYSDATEN SET SYS_PARWERT = '2027' WHERE SYS_ID = 61");
        for (const QString& ddl : zef->ZefDdl(27) + zef->ZpoDdl(27)) zdb::execute(*otr, ddl);
        if (f.festgeschrieben) otr->commit();

        EXPECT_NO_THROW(zef->CheckZeitErfassTabellen(true, true));
        EXPECT_EQ(DM1, wir);
        EXPECT_TRUE(MsgBox::shownTexts().isEmpty()) << MsgBox::shownTexts().join("\n").toStdString();
        EXPECT_EQ(ZefEndJahr, 2027);
        EXPECT_TRUE(tabelle("GLZ27DATEN"));   // the one the other had not begun
        if (!f.festgeschrieben) otr->commit();
        EXPECT_EQ(wert("SELECT SYS_PARWERT FROM SYSDATEN WHERE SYS_ID = 61").toString(), "2027");
        EXPECT_TRUE(tabelle("Z27DATEN"));
        EXPECT_TRUE(tabelle("P27DATEN"));
        otr.reset();
    }
}

// The settings dataset was read before another workstation stored a later last year: the start
// takes that year and does not write its own smaller one over it.
TEST_F(ZefDbTest, ALaterLastYearWrittenMeanwhileByAnotherWorkstationStays)
{
    starte("2024", "2026");
    dm->IB1.commitRetaining();
    jetzt = QDateTime(QDate(2026, 1, 5), QTime(7, 30));   // asks for 2027
    auto other = tdb->attach();
    {
        zdb::Transaction otr(*other);
        zdb::execute(otr, "UPDATE SYSDATEN SET SYS_PARWERT = '2030' WHERE SYS_ID = 61");
        otr.commit();
    }
    MsgBox::clearShown();
    EXPECT_NO_THROW(zef->CheckZeitErfassTabellen(true, true));
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty()) << MsgBox::shownTexts().join("\n").toStdString();
    EXPECT_EQ(wert("SELECT SYS_PARWERT FROM SYSDATEN WHERE SYS_ID = 61").toString(), "2030");
    EXPECT_EQ(ZefEndJahr, 2030);
}

TEST_F(ZefDbTest, SecondStartWithNothingMissingIsCheap)
{
    // A firm of 50 over the full range.
    starte("1999", "2026");
    for (int i = 1; i <= 50; ++i) mitarbeiter(i, QString("M%1").arg(i));
    zef->CheckZeitErfassTabellen(true, true);
    ASSERT_EQ(anzahl("SELECT COUNT(*) FROM Z12DATEN"), 51 * 53);

    qint64 best = std::numeric_limits<qint64>::max();
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer t;
        t.start();
        zef->CheckZeitErfassTabellen(true, true);
        best = std::min(best, t.elapsed());
    }
    std::cout << "second start, 28 years, 51 numbers: " << best << " ms\n";
    EXPECT_LT(best, timeLimit(100));
}

TEST_F(ZefDbTest, WeekSheetDatasetFollowsTheYearAndLeavesThePayoutAlone)
{
    starte("2024", "2026");
    ausfuehren("UPDATE Z25DATEN SET ZEF_ABZSTD = 4 WHERE ZEF_KW = 10");
    zef->SetZefJahr("25");
    zef->IBQZef.open();
    EXPECT_EQ(zef->IBQZef.rowCount(), 53);
    ASSERT_TRUE(zef->IBQZef.locate("ZEF_KW", 10));
    zef->IBQZef.setField("ZEF_ISTSTD", Decimal::parse("41.5"));
    zef->IBQZef.setField("ZEF_ABZSTD", Decimal::parse("99"));   // not among the written columns
    EXPECT_TRUE(zef->IBQZef.post());
    EXPECT_EQ(wert("SELECT ZEF_ISTSTD FROM Z25DATEN WHERE ZEF_KW = 10").toDecimal(2).toString(), "41.50");
    EXPECT_EQ(wert("SELECT ZEF_ABZSTD FROM Z25DATEN WHERE ZEF_KW = 10").toDecimal(2).toString(), "4.00");

    zef->SetZefJahr("2024");
    EXPECT_FALSE(zef->IBQZef.isOpen());
    zef->IBQZef.open();
    ASSERT_TRUE(zef->IBQZef.locate("ZEF_KW", 10));
    EXPECT_EQ(zef->IBQZef.field("ZEF_ISTSTD").toDecimal(2).toString(), "0.00");
}

} // namespace
