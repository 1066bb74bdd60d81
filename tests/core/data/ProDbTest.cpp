/*
 * Tests TDBPro on a real database: number texts, look-up lists, the cost tables made while the
 * program runs, project sums, saving beside a second workstation, and the search for free numbers.
 * Rows are prepared with SQL through the fixture's helpers, then a method or dataset of pro is
 * called and the result compared with the database. Cost tables are named after a project number
 * or a year, so the number decides which table a booking, a sum or a free-number search meets. The
 * number formats and the currency format are globals and must be set before the calls that read
 * them.
 */
#include "core/data/DM1.h"
#include "support/ProTestFixture.h"
#include "platform/db/SchemaScript.h"
#include "support/TestDatabase.h"
#include "core/messages/MessAlgText.h"
#include "platform/MsgBox.h"
#include "shared/VarGlobal.h"
#include <QtCore/QElapsedTimer>

namespace {

TEST(ProNummernText, ProjectNumbersGetLeadingZerosPrefixAndSuffix)
{
    // The length is a minimum: 57 is filled up to 00057, while 123456 keeps its six digits at
    // length 4. Prefix and suffix are put on afterwards and do not count towards it.
    struct Fall { qint64 nr; int laenge; const char* vor; const char* nach; const char* text; };
    const Fall faelle[] = {
        {57, 5, "A", "", "A00057"},
        {123456, 4, "", "", "123456"},
        {0, 3, "", "", "000"},
        {4711, 1, "P-", "/Z", "P-4711/Z"},
        {26003, 5, "", "", "26003"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.nr);
        ProNrLaenge = f.laenge;
        ProNrVorangestellt = f.vor;
        ProNrNachgestellt = f.nach;
        EXPECT_EQ(TDBPro::ErstelleProNr(f.nr), f.text);
    }
    // The formats are globals that outlive this test; left set, they would change the number texts
    // of later tests in the same run.
    ResetVarGlobal();
}

TEST(ProNummernText, CustomerNumbersHaveNoLeadingZerosOfTheirOwn)
{
    struct Fall { qint64 nr; const char* vor; const char* nach; const char* text; };
    const Fall faelle[] = {
        {7, "K", "-Z", "K7-Z"},
        {0, "", "", "0"},
        {123, "00", "", "00123"},   // the zeros of setting 47 stand in the prefix
        {10, "", "", "10"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.nr);
        // A length is set on purpose: 7 still comes out as K7-Z, so this text, unlike a project
        // number's, is not filled up to it.
        KnrNrLaenge = 5;
        KnrNrVorangestellt = f.vor;
        KnrNrNachgestellt = f.nach;
        EXPECT_EQ(TDBPro::ErstelleKnrNr(f.nr), f.text);
    }
    ResetVarGlobal();
}

TEST_F(ProDbTest, LookupListsAreOpenWithTheRowsOfTheDatabaseAndEveryReadDatasetOpens)
{
    // ASSERT where the next line reads the located row: if locate failed, that line would test
    // whichever row happens to be current.
    ASSERT_TRUE(pro->IBQZam.locate("ZAM_ID", 5));
    EXPECT_EQ(pro->IBQZam.field("ZAM_BEZEICHNUNG").toString(), "Nach Aufwand");
    ASSERT_TRUE(pro->IBQDst.locate("DST_ID", 3));
    EXPECT_EQ(pro->IBQDst.field("DST_BEZEICHNUNG").toString(), "Erledigt");
    EXPECT_TRUE(pro->IBQHst.locate("HST_ID", 4));
    EXPECT_TRUE(pro->IBQPst.locate("PST_ID", 1));
    EXPECT_TRUE(pro->IBQPst.locate("PST_ID", 5));
    EXPECT_TRUE(pro->IBQPrs.locate("PRS_ID", 4));
    // The loop below reads rows 0 to 4, so it may run only when there are exactly five.
    ASSERT_EQ(pro->IBQRet.rowCount(), 5);
    for (int r = 0; r < 5; ++r) EXPECT_EQ(pro->IBQRet.value(r, "RET_ID").toInt(), r + 1);

    // No rows are expected here. Opening is enough to show that each SELECT matches the tables and
    // columns of the schema.
    for (zdb::DataSet* ds : {&pro->IBQPpo, &pro->IBQKpo, &pro->IBQZep, &pro->IBQBeb, &pro->IBQVsp, &pro->IBQPot,
                             &pro->IBQZap, &pro->IBQARec, &pro->IBQHwk, &pro->IBQDlk, &pro->IBQRec}) {
        SCOPED_TRACE(ds->name().toStdString());
        EXPECT_NO_THROW(ds->open());
    }
}

TEST_F(ProDbTest, ReleasedPositionsComeWithProjectAndCustomerInNumberAndPositionOrder)
{
    kunde(1, 10);
    // Keys and numbers run against each other, here and in the positions below, so that sorting by
    // key would give a different order from sorting by number and position.
    projekt(1, 4712);
    projekt(2, 4711);
    // Only project 1 gets a customer. The row of project 2 must still appear, with empty customer
    // fields, which a plain inner join would drop.
    ausfuehren("UPDATE PRODATEN SET PRO_KNRID = 1 WHERE PRO_ID = 1");
    ausfuehren("INSERT INTO PPODATEN (PPO_ID, PPO_PROID, PPO_POS, PPO_BEZEICHNUNG) VALUES (1, 1, '020', 'Bau')");
    ausfuehren("INSERT INTO PPODATEN (PPO_ID, PPO_PROID, PPO_POS, PPO_BEZEICHNUNG) VALUES (2, 1, '010', 'Plan')");
    ausfuehren("INSERT INTO PPODATEN (PPO_ID, PPO_PROID, PPO_POS, PPO_BEZEICHNUNG) VALUES (3, 2, '010', 'Intern')");
    ausfuehren("INSERT INTO ZEPDATEN (ZEP_ID, ZEP_PPOID) VALUES (1, 1)");
    ausfuehren("INSERT INTO ZEPDATEN (ZEP_ID, ZEP_PPOID) VALUES (2, 2)");
    ausfuehren("INSERT INTO ZEPDATEN (ZEP_ID, ZEP_PPOID) VALUES (3, 3)");
    pro->IBQZep.open();
    ASSERT_EQ(pro->IBQZep.rowCount(), 3);
    // Expected order: 4711/010, 4712/010, 4712/020, which are the position keys 3, 2, 1.
    EXPECT_EQ(pro->IBQZep.value(0, "PPO_ID").toInt(), 3);
    EXPECT_TRUE(pro->IBQZep.value(0, "KNR_FIRMA").isNull());   // a project without customer
    EXPECT_EQ(pro->IBQZep.value(1, "PPO_POS").toString(), "010");
    EXPECT_EQ(pro->IBQZep.value(2, "PPO_POS").toString(), "020");
    EXPECT_EQ(pro->IBQZep.value(2, "KNR_FIRMA").toString(), "Kunde 1");
}

TEST_F(ProDbTest, RatePickListTextCarriesTheCurrencySymbolOfTheProgram)
{
    MFormat = QLocale(QLocale::German, QLocale::Switzerland);
    ausfuehren("INSERT INTO ETSDATEN (ETS_ID, ETS_NAME, ETS_ANSATZ) VALUES (1, 'Beratung', 120)");
    ausfuehren("INSERT INTO ETSDATEN (ETS_ID, ETS_NAME, ETS_ANSATZ) VALUES (2, 'Ausführung', 95.5)");
    pro->IBQAEts.open();
    ASSERT_EQ(pro->IBQAEts.rowCount(), 2);
    // The argument is the row in the list, not ETS_ID: the list is sorted by name, so row 0 is the
    // rate with key 2.
    EXPECT_EQ(pro->AEtsAnzeige(0), "Ausführung     CHF 95.50 / Std. ");
    EXPECT_EQ(pro->AEtsAnzeige(1), "Beratung     CHF 120.00 / Std. ");
}

// ---------------------------------------------------------------------------------------------
// Cost tables

TEST_F(ProDbTest, ProjectCostTableIsCreatedOnceWithItsColumnsAndIndexes)
{
    // The number is passed as text and becomes the middle of the table name, P4711KOSTEN.
    pro->CheckProKosten("4711");
    ASSERT_TRUE(tabelle("P4711KOSTEN"));
    // A second call finds it and changes nothing.
    EXPECT_NO_THROW(pro->CheckProKosten("4711"));
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME STARTING WITH 'P4711'"), 1);

    // Read in the order of the columns in the table, so the comparison also fails when two columns
    // change places.
    QStringList spalten;
    zdb::Query q(dm->IB1, "SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'P4711KOSTEN' "
                          "ORDER BY RDB$FIELD_POSITION");
    for (q.open(); !q.eof(); q.next()) spalten << q.field(0).toString();
    q.close();
    EXPECT_EQ(spalten, (QStringList{"PKO_ID", "PKO_PERNR", "PKO_JAHR", "PKO_KW", "PKO_ZPOID", "PKO_BEZEICHNUNG",
                                    "PKO_PPOID", "PKO_AZEIT", "PKO_STD", "PKO_STDSATZ1", "PKO_STDSATZ2", "PKO_SPESEN",
                                    "PKO_KOSTEN", "PKO_BUCHDAT"}));
    // Gives one text per index, its name and its columns. Indexes that the engine named itself are
    // left out because their names are not fixed.
    auto indexe = [&] {
        QStringList i;
        zdb::Query x(dm->IB1, "SELECT TRIM(S.RDB$INDEX_NAME) || ':' || LIST(TRIM(S.RDB$FIELD_NAME), ',') "
                              "FROM RDB$INDEX_SEGMENTS S JOIN RDB$INDICES I ON I.RDB$INDEX_NAME = S.RDB$INDEX_NAME "
                              "WHERE I.RDB$RELATION_NAME = 'P4711KOSTEN' AND I.RDB$INDEX_NAME NOT STARTING WITH 'RDB$' "
                              "GROUP BY S.RDB$INDEX_NAME ORDER BY 1");
        for (x.open(); !x.eof(); x.next()) i << x.field(0).toString();
        return i;
    };
    // Made with its key only; the look-up indexes come once, before rows are booked into it.
    EXPECT_EQ(indexe(), QStringList{"P4711KOSTEN_IDDESC:PKO_ID"});
    // Called twice: the second call has to find both indexes and leave them, as CREATE INDEX fails
    // on a name already in use.
    pro->KostenIndizesSichern("P4711KOSTEN");
    EXPECT_NO_THROW(pro->KostenIndizesSichern("P4711KOSTEN"));
    EXPECT_EQ(indexe(), (QStringList{"P4711KOSTEN_IDDESC:PKO_ID", "P4711KOSTEN_PERKW:PKO_PERNR,PKO_JAHR,PKO_KW",
                                     "P4711KOSTEN_POS:PKO_PPOID"}));
    // The booking writes into it with the key, exact amounts and its flags.
    ausfuehren("INSERT INTO P4711KOSTEN (PKO_ID, PKO_PERNR, PKO_JAHR, PKO_KW, PKO_STD, PKO_SPESEN, PKO_KOSTEN) "
               "VALUES (1, '0815', 2026, 53, 7.25, 0, 906.25)");
    // The descending index is the table's key: a second row with the same key is refused.
    EXPECT_THROW(ausfuehren("INSERT INTO P4711KOSTEN (PKO_ID, PKO_KOSTEN) VALUES (1, 1)"), zdb::Error);
    // IBQPko has no fixed table; this call points it at the project's own one and so has to come
    // before open.
    pro->SetPkoProjekt(4711);
    pro->IBQPko.open();
    ASSERT_EQ(pro->IBQPko.rowCount(), 1);
    EXPECT_EQ(pro->IBQPko.field("PKO_KOSTEN").toDecimal(2), betrag("906.25"));
    // A minus sign cannot be part of the table name, so a negative number is refused before any
    // SQL uses it.
    EXPECT_THROW(pro->SetPkoProjekt(-1), zdb::Error);
}

TEST_F(ProDbTest, YearCostTableHasTheSameLayoutWithItsOwnPrefix)
{
    pro->CheckJahrKosten("2026");
    ASSERT_TRUE(tabelle("J2026KOSTEN"));
    pro->CheckJahrKosten("2026");
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'J2026KOSTEN' "
                     "AND RDB$FIELD_NAME STARTING WITH 'JKO_'"), 14);
    // Unlike a project's table, the year's table has its look-up indexes from CheckJahrKosten
    // alone; KostenIndizesSichern is not called here.
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$RELATION_NAME = 'J2026KOSTEN' "
                     "AND RDB$INDEX_NAME IN ('J2026KOSTEN_POS', 'J2026KOSTEN_PERKW')"), 2);
}

TEST_F(ProDbTest, CostTablesKeepTheirColumnTypesOnADatabaseMadeBeforeTheNamedTypesAndAfterItsUpgrade)
{
    // Each column's type as the catalogue holds it, in column order; and how many columns have a
    // type of their own (made by the engine for that column) instead of a named one.
    auto typen = [&](const QString& tabelle) {
        // Each column becomes one comma-separated text and the columns are joined by blanks, so
        // two layouts can be compared as single strings. COALESCE gives every missing attribute a
        // fixed number, so that it takes part in the comparison too.
        QStringList t;
        zdb::Query q(dm->IB1, "SELECT TRIM(R.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, COALESCE(F.RDB$FIELD_SUB_TYPE, 0), "
                              "COALESCE(F.RDB$FIELD_SCALE, 0), COALESCE(F.RDB$FIELD_PRECISION, 0), "
                              "COALESCE(F.RDB$CHARACTER_LENGTH, 0), COALESCE(F.RDB$CHARACTER_SET_ID, -1), "
                              "COALESCE(R.RDB$COLLATION_ID, F.RDB$COLLATION_ID, 0), "
                              "COALESCE(R.RDB$NULL_FLAG, F.RDB$NULL_FLAG, 0) FROM RDB$RELATION_FIELDS R "
                              "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE "
                              "WHERE R.RDB$RELATION_NAME = ? ORDER BY R.RDB$FIELD_POSITION");
        q.bind(0, tabelle);
        for (q.open(); !q.eof(); q.next()) {
            QStringList f;
            for (int i = 0; i < q.fieldCount(); ++i) f << q.field(i).toString();
            t << f.join(',');
        }
        q.close();
        return t.join(' ');
    };
    // Firebird stores a type written out in a column as a domain of its own with a name starting
    // with RDB$. Counting these tells written-out types from named ones, which typen cannot show.
    auto eigene = [&](const QString& tabelle) {
        return anzahl("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = ? "
                      "AND RDB$FIELD_SOURCE STARTING WITH 'RDB$'", {tabelle});
    };
    // The layout the cost tables have always had, written out.
    for (const char* p : {"PKO", "JKO"})
        andere(QString("CREATE TABLE ALT%1 (%1_ID INTEGER NOT NULL PRIMARY KEY, %1_PERNR VARCHAR(12), %1_JAHR INTEGER, "
                       "%1_KW INTEGER, %1_ZPOID INTEGER, %1_BEZEICHNUNG VARCHAR(60), %1_PPOID INTEGER, "
                       "%1_AZEIT NUMERIC(12,2), %1_STD NUMERIC(12,2), %1_STDSATZ1 NUMERIC(12,2), "
                       "%1_STDSATZ2 NUMERIC(12,2), %1_SPESEN INTEGER, %1_KOSTEN NUMERIC(12,2), %1_BUCHDAT DATE)")
                   .arg(p));
    const QString altP = typen("ALTPKO"), altJ = typen("ALTJKO");
    // 14 columns are separated by 13 blanks. This also rules out an empty text, with which the
    // comparisons below would prove nothing.
    ASSERT_EQ(altP.count(' '), 13);

    EXPECT_EQ(eigene("ALTPKO"), 14);
    // A new database has the named types.
    EXPECT_TRUE(TDBPro::KostenDomaenenDa(dm->IB1));

    // vorher is a statement run before the upgrade, or null for none; eigeneDanach is the number
    // of columns with a written-out type in tables made after it.
    struct Fall { const char* warum; const char* vorher; int nr; const char* jahr; qint64 eigeneDanach; };
    const Fall faelle[] = {
        // A type of one of the names made by someone else, with another length: the upgrade
        // leaves it, and the program writes the types out as before.
        {"a type of that name with another length", "CREATE DOMAIN VC12 AS VARCHAR(20)", 200, "2031", 9},
        {"a database made before the named types", nullptr, 300, "2032", 0},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.warum);
        // Dropping the four types takes the database back to the state before them. Firebird
        // refuses to drop a domain that a column uses, so the order of the cases matters: the
        // first leaves no cost table using them, the second does.
        for (const char* d : {"INT_K", "VC12", "VC60", "DAT_K"}) andere(QString("DROP DOMAIN %1").arg(d));
        if (f.vorher) andere(f.vorher);
        // Before the upgrade the program still makes its tables, with the types of old.
        const QString vorP = QString("P%1KOSTEN").arg(f.nr), vorJ = QString("J%1KOSTEN").arg(f.jahr);
        // Must run before the upgrade, because these tables are the ones that show what a later
        // upgrade does to existing columns.
        ASSERT_NO_THROW(pro->CheckProKosten(QString::number(f.nr)));
        ASSERT_NO_THROW(pro->CheckJahrKosten(f.jahr));
        EXPECT_EQ(typen(vorP), altP);
        EXPECT_EQ(typen(vorJ), altJ);

        zdb::upgradeFromScripts(*db, dbScriptDir());
        zdb::upgradeFromScripts(*db, dbScriptDir());   // a second run changes nothing
        // The upgrade has made whichever of the four types were missing, and made none of them
        // twice.
        EXPECT_EQ(anzahl("SELECT COUNT(*) FROM RDB$FIELDS WHERE RDB$FIELD_NAME IN ('INT_K', 'VC12', 'VC60', 'DAT_K')"), 4);
        // A type already there keeps its length of 20; otherwise the upgrade makes it with 12.
        EXPECT_EQ(wert("SELECT RDB$CHARACTER_LENGTH FROM RDB$FIELDS WHERE RDB$FIELD_NAME = 'VC12'").toInt(),
                  f.vorher ? 20 : 12);

        // The tables made before keep their columns; those made after have the same types.
        const QString nachP = QString("P%1KOSTEN").arg(f.nr + 1);
        // The next number, since CheckProKosten would find the table of f.nr and create nothing.
        pro->CheckProKosten(QString::number(f.nr + 1));
        // Ten years on, not one: 2031 + 1 is the year of the second case, whose table would then
        // exist before its turn.
        pro->CheckJahrKosten(QString::number(QString(f.jahr).toInt() + 10));
        const QString nachJ = QString("J%1KOSTEN").arg(QString(f.jahr).toInt() + 10);
        EXPECT_EQ(typen(vorP), altP);
        EXPECT_EQ(typen(nachP), altP);
        EXPECT_EQ(typen(nachJ), altJ);
        // 9 of the 14 columns have written-out types even before the upgrade; the other five, the
        // NUMERIC(12,2) amounts, use a named type that was not dropped.
        EXPECT_EQ(eigene(vorP), 9);
        EXPECT_EQ(eigene(nachP), f.eigeneDanach);
        EXPECT_EQ(eigene(nachJ), f.eigeneDanach);
        // The booking writes into and reads from both alike.
        for (const QString& t : {vorP, nachP}) {
            // Both texts fill their columns completely. The 60 letters are outside ASCII, so a
            // length counted in bytes of UTF-8 would be too short for them.
            ausfuehren("INSERT INTO " + t + " (PKO_ID, PKO_PERNR, PKO_JAHR, PKO_KW, PKO_BEZEICHNUNG, PKO_KOSTEN, PKO_BUCHDAT) "
                       "VALUES (1, '123456789012', 2026, 53, ?, 906.25, DATE '2026-12-31')", {QString(60, QChar(0x00E4))});
            // 13 characters must fail even in the case where VC12 allows 20, which shows that the
            // column did not take that type.
            EXPECT_THROW(ausfuehren("INSERT INTO " + t + " (PKO_ID, PKO_PERNR) VALUES (2, '1234567890123')"), zdb::Error);
            EXPECT_EQ(wert("SELECT PKO_KOSTEN FROM " + t).toDecimal(2), betrag("906.25"));
        }
    }
}

TEST_F(ProDbTest, ATableNameIsBuiltOnlyFromAPlainNumber)
{
    // Counted before the attempts, so that the comparison afterwards shows that no refused name
    // left a table behind.
    const qint64 vorher = anzahl("SELECT COUNT(*) FROM RDB$RELATIONS");
    // Refused are an empty text, letters, signs, inner blanks and SQL, and also plain digits that
    // are too many, such as the eleven of 12345678901.
    for (const char* nr : {"", "47a1", "-5", "47 11", "1;DROP", "12345678901", "99999999999999"}) {
        SCOPED_TRACE(nr);
        EXPECT_THROW(pro->CheckProKosten(nr), zdb::Error);
    }
    // A year needs exactly four digits; 2O26 has the letter O in place of the zero.
    for (const char* jahr : {"", "26", "20266", "2O26", "-202"}) {
        SCOPED_TRACE(jahr);
        EXPECT_THROW(pro->CheckJahrKosten(jahr), zdb::Error);
    }
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM RDB$RELATIONS"), vorher);
    // Surrounding blanks of a number are no part of it.
    pro->CheckProKosten(" 0 ");
    EXPECT_TRUE(tabelle("P0KOSTEN"));
}

TEST_F(ProDbTest, TableCreatedByTheOtherWorkstationCountsAsDoneAndWorkOfIB1StaysUntouched)
{
    // Uncommitted work of this workstation survives the creation of a table.
    zdb::execute(dm->IB1, "UPDATE SYSDATEN SET SYS_PARWERT = 'x' WHERE SYS_ID = 80");
    // Made with a single column: CheckProKosten goes by the name alone and neither compares nor
    // completes the layout of a table it finds.
    andere("CREATE TABLE P5000KOSTEN (PKO_ID INTEGER NOT NULL PRIMARY KEY)");
    EXPECT_NO_THROW(pro->CheckProKosten("5000"));
    pro->CheckProKosten("5001");
    EXPECT_TRUE(tabelle("P5001KOSTEN"));
    // The look-up indexes alike: made there, they count; made here, they leave IB1's work alone.
    andere("CREATE INDEX P5001KOSTEN_POS ON P5001KOSTEN (PKO_PPOID)");
    andere("CREATE INDEX P5001KOSTEN_PERKW ON P5001KOSTEN (PKO_PERNR, PKO_JAHR, PKO_KW)");
    EXPECT_NO_THROW(pro->KostenIndizesSichern("P5001KOSTEN"));
    // From here the table and its indexes are made by this workstation, while the update of IB1
    // above is still open.
    pro->CheckProKosten("5002");
    pro->KostenIndizesSichern("P5002KOSTEN");
    // The index of the key and the two look-up indexes.
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$RELATION_NAME = 'P5002KOSTEN'"), 3);
    // If creating tables or indexes had rolled IB1 back, the old value would stand here.
    EXPECT_EQ(wert("SELECT SYS_PARWERT FROM SYSDATEN WHERE SYS_ID = 80").toString(), "x");
}

// ---------------------------------------------------------------------------------------------
// Sums

TEST_F(ProDbTest, InvoicedAndPlannedAmountsAreSplitByTheInvoiceDate)
{
    projekt(1, 100);
    projekt(2, 200);
    // A project without payments gives 0, although SUM over no rows is null in SQL.
    EXPECT_EQ(pro->VerBetrag(1), betrag("0"));
    EXPECT_EQ(pro->GplBetrag(1), betrag("0"));
    // An empty ZAP_IDATUM makes the amount a planned one, a date makes it an invoiced one. Project
    // 1 so has 1000.10 + 0.20 = 1000.30 planned and nothing invoiced.
    ausfuehren("INSERT INTO ZAPDATEN (ZAP_ID, ZAP_PROID, ZAP_BETRAG, ZAP_IDATUM) VALUES (1, 1, 1000.10, NULL)");
    ausfuehren("INSERT INTO ZAPDATEN (ZAP_ID, ZAP_PROID, ZAP_BETRAG, ZAP_IDATUM) VALUES (2, 1, 0.20, NULL)");
    ausfuehren("INSERT INTO ZAPDATEN (ZAP_ID, ZAP_PROID, ZAP_BETRAG, ZAP_IDATUM) VALUES (3, 2, 77, '2026-01-05')");
    EXPECT_EQ(pro->VerBetrag(1), betrag("0"));
    EXPECT_EQ(pro->GplBetrag(1), betrag("1000.30"));
    ausfuehren("INSERT INTO ZAPDATEN (ZAP_ID, ZAP_PROID, ZAP_BETRAG, ZAP_IDATUM) VALUES (4, 1, 500.05, '2026-02-01')");
    // With a date the amount goes to the invoiced sum and the planned one stays as it was. The row
    // after it has a date but no amount and must not turn the sum into null.
    ausfuehren("INSERT INTO ZAPDATEN (ZAP_ID, ZAP_PROID, ZAP_BETRAG, ZAP_IDATUM) VALUES (5, 1, NULL, '2026-03-01')");
    EXPECT_EQ(pro->VerBetrag(1), betrag("500.05"));
    EXPECT_EQ(pro->GplBetrag(1), betrag("1000.30"));
    EXPECT_EQ(pro->VerBetrag(2), betrag("77"));
}

TEST_F(ProDbTest, FixedPriceProjectIsWorthItsOrderedAmounts)
{
    projekt(1, 300, 1);
    // Besides returning 0, this call creates the project's cost table, even for a fixed price that
    // needs no bookings; the next line checks that.
    EXPECT_EQ(pro->BebBetrag(1), betrag("0"));
    EXPECT_TRUE(tabelle("P300KOSTEN"));
    ausfuehren("INSERT INTO PPODATEN (PPO_ID, PPO_PROID, PPO_POS) VALUES (1, 1, '010')");
    ausfuehren("INSERT INTO PPODATEN (PPO_ID, PPO_PROID, PPO_POS) VALUES (2, 1, '020')");
    ausfuehren("INSERT INTO PPODATEN (PPO_ID, PPO_PROID, PPO_POS) VALUES (3, 1, '030')");   // no amounts
    ausfuehren("INSERT INTO TPLDATEN (TPL_ID, TPL_PROID, TPL_NUMMER) VALUES (1, 1, 0)");
    ausfuehren("INSERT INTO TPLDATEN (TPL_ID, TPL_PROID, TPL_NUMMER) VALUES (2, 1, 1)");
    // An amount hangs on a position and on a TPLDATEN row, and both rows of project 1 count:
    // 10000.50 + 0 + 2500.25 = 12500.75.
    ausfuehren("INSERT INTO BEBDATEN (BEB_ID, BEB_TPLID, BEB_PPOID, BEB_BETRAG) VALUES (1, 1, 1, 10000.50)");
    ausfuehren("INSERT INTO BEBDATEN (BEB_ID, BEB_TPLID, BEB_PPOID, BEB_BETRAG) VALUES (2, 1, 2, 0)");
    ausfuehren("INSERT INTO BEBDATEN (BEB_ID, BEB_TPLID, BEB_PPOID, BEB_BETRAG) VALUES (3, 2, 2, 2500.25)");
    // Another project's amounts do not count.
    projekt(2, 301, 1);
    ausfuehren("INSERT INTO PPODATEN (PPO_ID, PPO_PROID, PPO_POS) VALUES (4, 2, '010')");
    ausfuehren("INSERT INTO TPLDATEN (TPL_ID, TPL_PROID, TPL_NUMMER) VALUES (3, 2, 0)");
    ausfuehren("INSERT INTO BEBDATEN (BEB_ID, BEB_TPLID, BEB_PPOID, BEB_BETRAG) VALUES (4, 3, 4, 99)");
    EXPECT_EQ(pro->BebBetrag(1), betrag("12500.75"));
    // No project, or one without number, is worth nothing.
    EXPECT_EQ(pro->BebBetrag(99), betrag("0"));
    // Without a number there is no name for a cost table; the result has to be 0 and not an error.
    projekt(3, zdb::Value(), 1);
    EXPECT_EQ(pro->BebBetrag(3), betrag("0"));
}

TEST_F(ProDbTest, EffortProjectIsWorthHoursExternalCostsWithSurchargeAndOpenPlannedServices)
{
    // Kind 5 is the one called "Nach Aufwand" in IBQZam: its value comes from the work done and
    // not from ordered amounts.
    projekt(1, 4711, 5);
    // This call also creates P4711KOSTEN, into which the bookings below are written, so it cannot
    // simply be left out.
    EXPECT_EQ(pro->BebBetrag(1), betrag("0"));   // nothing booked, bought or planned

    ausfuehren("INSERT INTO ETSDATEN (ETS_ID, ETS_NAME, ETS_ANSATZ) VALUES (1, 'Beratung', 100)");
    ausfuehren("INSERT INTO ETSDATEN (ETS_ID, ETS_NAME, ETS_ANSATZ) VALUES (2, 'Ausführung', 80.50)");
    // '' sorts first and has no number: it is skipped, the positions after it still count.
    ausfuehren("INSERT INTO PPODATEN (PPO_ID, PPO_PROID, PPO_POS, PPO_ETSID, PPO_HWSATZ) VALUES (1, 1, '010', 1, 10)");
    // An empty surcharge counts as none: the external 50.00 of this position goes in unchanged.
    ausfuehren("INSERT INTO PPODATEN (PPO_ID, PPO_PROID, PPO_POS, PPO_ETSID, PPO_HWSATZ) VALUES (2, 1, '020', 2, NULL)");
    ausfuehren("INSERT INTO PPODATEN (PPO_ID, PPO_PROID, PPO_POS, PPO_ETSID, PPO_HWSATZ) VALUES (3, 1, '', 1, 0)");
    // Without a rate the three hours booked on this position are worth nothing, but the
    // calculation must not stop at it.
    ausfuehren("INSERT INTO PPODATEN (PPO_ID, PPO_PROID, PPO_POS, PPO_ETSID, PPO_HWSATZ) VALUES (4, 1, '030', NULL, 0)");
    // An empty position number is skipped like the '' above. Both positions have a rate and ten
    // booked hours, so counting either would add 1000.00.
    ausfuehren("INSERT INTO PPODATEN (PPO_ID, PPO_PROID, PPO_POS, PPO_ETSID, PPO_HWSATZ) VALUES (5, 1, NULL, 1, 0)");
    // Booked rows: hours count, expenses rows do not.
    const char* buchung = "INSERT INTO P4711KOSTEN (PKO_ID, PKO_PPOID, PKO_STD, PKO_SPESEN) VALUES (?, ?, ?, ?)";
    ausfuehren(buchung, {1, 1, Decimal::parse("2.5"), 0});
    // PKO_SPESEN 1 marks an expenses row: its 9 stays out of the hours, which would otherwise add
    // 900.00.
    ausfuehren(buchung, {2, 1, Decimal::parse("9"), 1});
    ausfuehren(buchung, {3, 2, Decimal::parse("4"), 0});
    ausfuehren(buchung, {4, 3, Decimal::parse("10"), 0});
    ausfuehren(buchung, {5, 4, Decimal::parse("3"), 0});
    ausfuehren(buchung, {6, 5, Decimal::parse("10"), 0});
    const char* extern_ = "INSERT INTO HWKDATEN (HWK_ID, HWK_PROID, HWK_PPOID, HWK_BETRAG, HWK_HSTID) VALUES (?, 1, ?, ?, 1)";
    // The two amounts of position 010 are added before the surcharge of 10 %: 1200 x 1.1 =
    // 1320.00.
    ausfuehren(extern_, {1, 1, Decimal::parse("1000")});
    ausfuehren(extern_, {2, 1, Decimal::parse("200")});
    ausfuehren(extern_, {3, 2, Decimal::parse("50")});
    // Bought for the position without a number, so it is left out together with that position's
    // hours.
    ausfuehren(extern_, {4, 3, Decimal::parse("999")});
    const char* dienst = "INSERT INTO DLKDATEN (DLK_ID, DLK_PROID, DLK_PPOID, DLK_STUNDEN, DLK_DSTID) VALUES (?, 1, ?, ?, ?)";
    ausfuehren(dienst, {1, 1, Decimal::parse("5"), 1});
    ausfuehren(dienst, {2, 1, Decimal::parse("7"), 3});   // done: left out
    // A service without a state counts as open: 2 hours x 80.50 = 161.00.
    ausfuehren(dienst, {3, 2, Decimal::parse("2"), zdb::Value()});

    // 010: 100 x 2.5 + 1.1 x 1200 + 100 x 5 = 2070; 020: 80.50 x 4 + 50 + 80.50 x 2 = 533;
    // 030: no rate, 0.
    EXPECT_EQ(pro->BebBetrag(1), betrag("2603.00"));
}

TEST_F(ProDbTest, EffortProjectValueIsAddedExactlyAndRoundedOnce)
{
    // 80.55 x 0.25 h = 20.1375 on each of three positions: 60.4125 in all, 60.41 once rounded;
    // rounding each term first gave 3 x 20.14 = 60.42, a cent above the cost-structure total.
    projekt(1, 4712, 5);
    // The bookings come before the first BebBetrag here, so the table has to be made by hand.
    pro->CheckProKosten("4712");
    ausfuehren("INSERT INTO ETSDATEN (ETS_ID, ETS_NAME, ETS_ANSATZ) VALUES (1, 'Beratung', 80.55)");
    const char* buchung = "INSERT INTO P4712KOSTEN (PKO_ID, PKO_PPOID, PKO_STD, PKO_SPESEN) VALUES (?, ?, ?, 0)";
    for (int i = 1; i <= 3; ++i) {
        ausfuehren("INSERT INTO PPODATEN (PPO_ID, PPO_PROID, PPO_POS, PPO_ETSID, PPO_HWSATZ) VALUES (?, 1, ?, 1, 0)",
                   {i, QString("0%10").arg(i)});
        ausfuehren(buchung, {i, i, Decimal::parse("0.25")});
    }
    EXPECT_EQ(pro->BebBetrag(1), betrag("60.41"));
    // External costs with a surcharge of 15 %: 0.03 x 1.15 = 0.0345 three times is 0.1035, 0.10.
    const char* extern_ = "INSERT INTO HWKDATEN (HWK_ID, HWK_PROID, HWK_PPOID, HWK_BETRAG, HWK_HSTID) VALUES (?, 1, ?, 0.03, 1)";
    // Without a WHERE the surcharge applies to all three positions; the hours are not touched by
    // it.
    ausfuehren("UPDATE PPODATEN SET PPO_HWSATZ = 15");
    for (int i = 1; i <= 3; ++i) ausfuehren(extern_, {i, i});
    // Rounding hours and external costs separately would give 60.41 + 0.10 = 60.51, so the one
    // rounding has to cover both.
    EXPECT_EQ(pro->BebBetrag(1), betrag("60.52"));   // 60.4125 + 0.1035 = 60.516
}

// ---------------------------------------------------------------------------------------------
// Saving, with a second workstation on the same database

TEST_F(ProDbTest, NewProjectsOfTwoWorkstationsAtOnceTakeKeysOfTheirOwn)
{
    projekt(1, 100);
    pro->IBQPro.open();
    pro->IBQPro.append();
    // The key is taken at append, not at post, so it is already used up while the user is still
    // typing.
    EXPECT_EQ(pro->IBQPro.field("PRO_ID").toInt(), 2);
    pro->IBQPro.setField("PRO_NUMMER", 101);
    pro->IBQPro.setField("PRO_BEZEICHNUNG", "Neubau");
    // The other workstation's new project meanwhile, its key from the same sequence.
    {
        zdb::Transaction tr(*db);
        // 3 and not 2: a sequence works outside transactions, so the key taken by the unsaved row
        // above is not handed out again.
        const int dort = TDM1::NextId(tr, "PRODATEN", "PRO_ID");
        EXPECT_EQ(dort, 3);
        zdb::execute(tr, "INSERT INTO PRODATEN (PRO_ID, PRO_NUMMER, PRO_BEZEICHNUNG) VALUES (?, 102, 'Drüben')", {dort});
        tr.commit();
    }
    EXPECT_TRUE(pro->IBQPro.post());
    EXPECT_EQ(anzahl("SELECT PRO_ID FROM PRODATEN WHERE PRO_NUMMER = 101"), 2);
    EXPECT_EQ(wert("SELECT PRO_BEZEICHNUNG FROM PRODATEN WHERE PRO_ID = 3").toString(), "Drüben");
    EXPECT_FALSE(pro->IBQPro.hasPendingUpdates());
}

TEST_F(ProDbTest, ProjectNumberTakenByTheOtherWorkstationMeanwhileIsNotStoredTwice)
{
    pro->IBQPro.open();
    pro->IBQPro.append();
    pro->IBQPro.setField("PRO_NUMMER", 26001);
    // Only the project number clashes; the key 7 is far from the one the appended row holds, so
    // the key cannot be what stops the save.
    andere("INSERT INTO PRODATEN (PRO_ID, PRO_NUMMER, PRO_BEZEICHNUNG) VALUES (7, 26001, 'Drüben')");
    EXPECT_FALSE(pro->IBQPro.post());
    EXPECT_EQ(MsgBox::shownTexts().last(), AlgMeldungText(3));
    // The edit stays pending, so another number can be entered without typing the whole project
    // again.
    EXPECT_TRUE(pro->IBQPro.hasPendingUpdates());
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM PRODATEN WHERE PRO_NUMMER = 26001"), 1);
    EXPECT_EQ(wert("SELECT PRO_BEZEICHNUNG FROM PRODATEN WHERE PRO_NUMMER = 26001").toString(), "Drüben");
    EXPECT_FALSE(pro->ProNummerFrei(26001));
}

TEST_F(ProDbTest, EditOfAProjectTheOtherWorkstationDeletedIsNotWrittenAnywhere)
{
    projekt(1, 100);
    projekt(2, 200);
    pro->IBQPro.open();
    ASSERT_TRUE(pro->IBQPro.locate("PRO_ID", 1));
    // The row is deleted after the dataset has read it, so the edit below starts from a row that
    // no longer exists.
    andere("DELETE FROM PRODATEN WHERE PRO_ID = 1");
    pro->IBQPro.setField("PRO_BEZEICHNUNG", "Geändert");
    EXPECT_FALSE(pro->IBQPro.post());
    EXPECT_EQ(MsgBox::shownTexts().last(), AlgMeldungText(3));
    // The save must neither insert the project again nor, as the next line checks, put the text on
    // the row beside it.
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM PRODATEN WHERE PRO_ID = 1"), 0);
    EXPECT_EQ(wert("SELECT PRO_BEZEICHNUNG FROM PRODATEN WHERE PRO_ID = 2").toString(), "Projekt 2");
}

TEST_F(ProDbTest, CustomerSaveRecordsWhoAndWhenWhileTheOtherWorkstationEditsAnotherCustomer)
{
    // The save writes this login into KNR_MODNAME, so it has to be set before post.
    AktPwLogin = "Muster";
    kunde(1, 10);
    kunde(2, 11);
    pro->IBQKnr.open();
    ASSERT_TRUE(pro->IBQKnr.locate("KNR_ID", 1));
    // Another customer's row: the two saves share the table but no row, so neither may stop the
    // other or overwrite its change.
    andere("UPDATE KNRDATEN SET KNR_FIRMA = 'Drüben AG' WHERE KNR_ID = 2");
    // One second earlier, so that a stored time with a coarser resolution than this clock does not
    // look older than the start.
    const QDateTime vorher = QDateTime::currentDateTime().addSecs(-1);
    pro->IBQKnr.setField("KNR_FIRMA", "Hier GmbH");
    EXPECT_TRUE(pro->IBQKnr.post());
    EXPECT_FALSE(pro->IBQKnr.hasPendingUpdates());

    // A transaction of its own sees only what the post has committed.
    zdb::Transaction tr(*db);
    EXPECT_EQ(zdb::selectValue(tr, "SELECT KNR_FIRMA FROM KNRDATEN WHERE KNR_ID = 1").toString(), "Hier GmbH");
    EXPECT_EQ(zdb::selectValue(tr, "SELECT KNR_MODNAME FROM KNRDATEN WHERE KNR_ID = 1").toString(), "Muster");
    EXPECT_GE(zdb::selectValue(tr, "SELECT KNR_MODDAT FROM KNRDATEN WHERE KNR_ID = 1").toDateTime(), vorher);
    EXPECT_EQ(zdb::selectValue(tr, "SELECT KNR_FIRMA FROM KNRDATEN WHERE KNR_ID = 2").toString(), "Drüben AG");
    tr.commit();
}

// ---------------------------------------------------------------------------------------------
// Free numbers

TEST_F(ProDbTest, NumbersOfProjectsAndOfLeftoverCostTablesAreNotFree)
{
    projekt(1, 101);
    pro->CheckProKosten("103");   // a deleted project's table
    pro->CheckProKosten("2000");  // outside the band
    // 101 belongs to a project and 103 to a table without one, and both are missing from the list.
    // Both ends of the band are included, and the last argument limits how many numbers are
    // returned.
    EXPECT_EQ(pro->FreieProNummern(100, 105, 200), (QList<qint64>{100, 102, 104, 105}));
    // The limit counts the free numbers found, not those looked at: 101 is passed over and 102 is
    // still returned.
    EXPECT_EQ(pro->FreieProNummern(100, 105, 2), (QList<qint64>{100, 102}));
    EXPECT_TRUE(pro->ProNummerFrei(100));
    EXPECT_FALSE(pro->ProNummerFrei(101));
    // No project has this number. The table alone blocks it, since a new project with it would
    // take over the old bookings.
    EXPECT_FALSE(pro->ProNummerFrei(103));
}

TEST_F(ProDbTest, MillionNumberBandIsComputedQuickly)
{
    // The customers hold both ends of the band and one number in the middle: 1000000 - 3 = 999997
    // free ones, from 2 to 999999.
    kunde(1, 1);
    kunde(2, 500000);
    kunde(3, 1000000);
    projekt(1, 999999);
    QElapsedTimer t;
    t.start();
    const QList<qint64> frei = pro->FreieKnrNummern(1, 1000000);
    // A limit of -1 means no limit; only 999999 is taken, which leaves 999999 numbers.
    const QList<qint64> proFrei = pro->FreieProNummern(1, 1000000, -1);
    // The six seconds cover both searches, two million numbers together; a query for each number
    // would hardly keep within them.
    EXPECT_LT(t.elapsed(), 6000);
    ASSERT_EQ(frei.size(), 999997);
    EXPECT_EQ(frei.first(), 2);
    EXPECT_EQ(frei.last(), 999999);
    EXPECT_EQ(proFrei.size(), 999999);
    EXPECT_EQ(proFrei.last(), 1000000);
    // The customer being changed keeps its own number.
    EXPECT_EQ(pro->FreieKnrNummern(1, 3, "1"), (QList<qint64>{1, 2, 3}));
    // The second argument is the key of the customer being changed: number 1 is free for customer
    // 1, who has it, and taken for customer 2.
    EXPECT_TRUE(pro->KnrNummerFrei(1, 1));
    EXPECT_FALSE(pro->KnrNummerFrei(1, 2));
}

} // namespace
