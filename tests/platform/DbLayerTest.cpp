/*
 * Runs the database layer against real Firebird databases: locking between attachments,
 * savepoints, typed parameters, procedures, the page cache, and building and upgrading a database
 * from its scripts. Most tests follow one path: a Transaction is opened on the fixture's db,
 * execute() or a Query works in it, it is committed, and a fresh Transaction reads the result
 * back. Lifetimes matter throughout: a statement ends before its transaction, and a transaction
 * before its attachment; one test breaks that order on purpose and collects the reports. The
 * upgrade tests run the scripts twice to show that the second run changes nothing.
 */
#include "platform/db/Database.h"
#include "platform/db/EngineCache.h"
#include "platform/db/Leftover.h"
#include "platform/db/SchemaScript.h"
#include "support/TestDatabase.h"
#include <QtCore/QElapsedTimer>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>

using namespace zdb;

TEST_F(DbTest, ConflictingUpdateFailsAtOnceAsConflict)
{
    auto other = tdb->attach();
    // Two attachments stand for two workstations. The first update stays uncommitted, so the
    // second meets a row that is held.
    Transaction a(*db), b(*other);
    execute(a, "UPDATE SYSDATEN SET SYS_PARWERT = 'A' WHERE SYS_ID = 10");
    // Tells a refusal at once from a wait for the lock: two seconds are generous for the one and
    // would be exceeded by a long wait.
    QElapsedTimer t;
    t.start();
    try {
        execute(b, "UPDATE SYSDATEN SET SYS_PARWERT = 'B' WHERE SYS_ID = 10");
        // Reached only when no error came; it ends the test, so the catch block is the only way
        // on.
        FAIL() << "the second update must fail";
    } catch (const Error& e) {
        EXPECT_TRUE(e.isConflict()) << e.message().toStdString();
        EXPECT_FALSE(e.isKeyViolation());
    }
    EXPECT_LT(t.elapsed(), 2000);
    // After the first commits, the second transaction (read committed) still conflicts on the
    // version it did not see; a fresh one succeeds.
    a.commit();
    // Ends the refused transaction. The same object then serves for the fresh one, and its update
    // changes exactly one row.
    b.rollback();
    EXPECT_EQ(execute(b, "UPDATE SYSDATEN SET SYS_PARWERT = 'B' WHERE SYS_ID = 10"), 1);
    b.commit();
}

TEST_F(DbTest, TwoTransactionsCommitRetainingAndSavepoints)
{
    // Both transactions run on the same attachment, so what one sees of the other depends on
    // commits alone.
    Transaction ib1(*db), ibp(*db);
    execute(ib1, "UPDATE SYSDATEN SET SYS_PARWERT = 'eins' WHERE SYS_ID = 10");
    ib1.commitRetaining();
    // commitRetaining() makes the change visible to others yet leaves the transaction open for the
    // next statements.
    EXPECT_TRUE(ib1.inTransaction());
    // The other transaction on the same attachment sees the committed value.
    EXPECT_EQ(selectValue(ibp, "SELECT SYS_PARWERT FROM SYSDATEN WHERE SYS_ID = 10").toString(), "eins");

    // A failed batch rolled back to its savepoint keeps what was done before it.
    execute(ib1, "UPDATE SYSDATEN SET SYS_PARWERT = 'zwei' WHERE SYS_ID = 11");
    // Marks the state after 'zwei'. The update to 'drei' succeeds, the insert fails on the
    // existing key 10, and the rollback takes both back, so the commit stores 'zwei' and leaves
    // row 12 null.
    ib1.savepoint("BATCH");
    execute(ib1, "UPDATE SYSDATEN SET SYS_PARWERT = 'drei' WHERE SYS_ID = 12");
    EXPECT_THROW(execute(ib1, "INSERT INTO SYSDATEN (SYS_ID) VALUES (10)"), Error);
    ib1.rollbackToSavepoint("BATCH");
    ib1.commit();
    Transaction check(*db);
    EXPECT_EQ(selectValue(check, "SELECT SYS_PARWERT FROM SYSDATEN WHERE SYS_ID = 11").toString(), "zwei");
    EXPECT_TRUE(selectValue(check, "SELECT SYS_PARWERT FROM SYSDATEN WHERE SYS_ID = 12").isNull());
    EXPECT_THROW(ib1.savepoint("bad name; drop"), Error);
}

TEST_F(DbTest, TypedParametersRoundTripExactly)
{
    // One column for each kind of value, and Z to carry a null. The table is created outside the
    // transaction that fills it.
    db->executeImmediate("CREATE TABLE T_TYPES (I INTEGER, B BIGINT, D DOUBLE PRECISION, N NUM12_2, "
                         "S VARCHAR(40), C CHAR(3), DT DATE, TS TIMESTAMP, M BLOB SUB_TYPE TEXT, Z INTEGER)");
    Transaction tr(*db);
    Query ins(tr, "INSERT INTO T_TYPES (I, B, D, N, S, C, DT, TS, M, Z) VALUES (:I, :B, :D, :N, :S, :C, :DT, :TS, :M, :Z)");
    // The 120 milliseconds show whether fractions of a second survive the round trip.
    const QDateTime ts(QDate(2026, 12, 31), QTime(23, 59, 58, 120));
    // 8 characters times 5000 make 40000, more than a VARCHAR can hold, so the text has to travel
    // as a real blob.
    const QString memo = QString("Zeile ü\n").repeated(5000);
    // The BIGINT is 2^53 + 1, the first whole number a double cannot represent; a detour through
    // floating point would come back as ...992. The umlauts, the ampersand and the quotes test the
    // text encoding and the binding.
    ins.bind("I", -2147483647).bind("B", qint64(9007199254740993LL)).bind("D", 0.1)
       .bind("N", Decimal::parse("1234567890.05")).bind("S", "Grüße, Müller & Söhne 'AG'")
       .bind("C", "ab").bind("DT", QDate(2020, 2, 29)).bind("TS", ts).bind("M", memo).bind("Z", Value());
    ins.exec();
    // A NUMERIC parameter given as text is read with point or comma.
    Query ins2(tr, "INSERT INTO T_TYPES (I, N) VALUES (2, ?)");
    // Bound by position, counted from 0, while the statement above binds by name. "0,15" has to
    // arrive as 15 units with two decimals.
    ins2.bind(0, "0,15").exec();
    tr.commit();

    Query q(tr, "SELECT * FROM T_TYPES ORDER BY I");
    // open() already stands on the first row, so the fields are read before next() is called.
    ASSERT_TRUE(q.open());
    // The column is called I; the small letter shows that field names are found regardless of
    // case.
    EXPECT_EQ(q.field("i").toInt(), -2147483647);
    EXPECT_EQ(q.field("B").toInt(), 9007199254740993LL);
    EXPECT_EQ(q.field("D").toDouble(), 0.1);
    EXPECT_EQ(q.field("N").type(), Value::Type::Decimal);
    // A decimal is held as whole units: 1234567890.05 with two places is 123456789005.
    EXPECT_EQ(q.field("N").toDecimal().units(), 123456789005LL);
    EXPECT_EQ(q.field("N").toString(), "1234567890.05");
    EXPECT_EQ(q.field("S").toString(), "Grüße, Müller & Söhne 'AG'");
    // The database pads CHAR(3) with a blank; the layer gives the text back without it.
    EXPECT_EQ(q.field("C").toString(), "ab");
    EXPECT_EQ(q.field("DT").toDate(), QDate(2020, 2, 29));
    EXPECT_EQ(q.field("TS").toDateTime(), ts);
    EXPECT_EQ(q.field("M").toString(), memo);
    EXPECT_TRUE(q.field("Z").isNull());
    EXPECT_THROW(q.field("NOPE"), Error);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.field("N").toDecimal(), Decimal(15, 2));
    EXPECT_FALSE(q.next());
    EXPECT_TRUE(q.eof());
}

TEST_F(DbTest, TextTooLongForItsColumnIsRefused)
{
    Transaction tr(*db);
    // The value must raise an error and not be stored cut off.
    EXPECT_THROW(execute(tr, "UPDATE SYSDATEN SET SYS_PARWERT = ? WHERE SYS_ID = 1", {QString(300, 'x')}), Error);
}

TEST_F(DbTest, ProceduresAndTableCatalogue)
{
    Transaction tr(*db);
    // Two ways to call a procedure: one that returns rows is selected from like a table, the other
    // is executed and its output read through field() without open().
    Query sel(tr, "SELECT ID, BEZEICHNUNG FROM SEG_NEU");
    ASSERT_TRUE(sel.open());
    EXPECT_EQ(sel.field("ID").toInt(), 2);
    EXPECT_EQ(sel.field("BEZEICHNUNG").toString(), "Gruppe 2");
    sel.close();

    Query ex(tr, "EXECUTE PROCEDURE BEN_NAM_TST(:ID, :NAME)");
    ex.bind("ID", 99).bind("NAME", "ADMIN").exec();
    EXPECT_EQ(ex.field("ERR").toInt(), 1);
    // Only NAME is bound anew; ID keeps the 99 of the first run, so a statement can be repeated
    // with one parameter changed.
    ex.bind("NAME", "neu").exec();
    EXPECT_EQ(ex.field("ERR").toInt(), 0);

    EXPECT_TRUE(db->tableExists("SYSDATEN"));
    EXPECT_TRUE(db->tableExists("sysdaten"));
    EXPECT_FALSE(db->tableExists("Z99DATEN"));
    // Held in a variable so that the second attachment is still alive when the users are listed.
    auto other = tdb->attach();
    EXPECT_GE(db->attachedUsers().size(), 2);
}

// The embedded engine reads firm-scale tables from its own cache, not its default 2,048 pages;
// a server keeps the cache its administrator set.
TEST_F(DbTest, TheEmbeddedEngineTakesTheProgramsPageCache)
{
    Transaction tr(*db);
    // Asks the running engine itself for the cache in use, not a setting of the program.
    EXPECT_EQ(selectValue(tr, "SELECT MON$PAGE_BUFFERS FROM MON$DATABASE").toInt(), kEmbeddedPageBuffers);
    tr.commit();
    // A colon alone does not decide: "/daten/a:b/zelto.fdb" is a local path with a colon in it.
    // Nor does a slash before the colon: "server/3051:/data/zelto.fdb" names a host with its port.
    struct Fall { const char* verbindung; bool eingebettet; } faelle[] = {
        {"/var/lib/zelto/zelto.fdb", true},   {"zelto.fdb", true},
        {"/daten/a:b/zelto.fdb", true},       {"server:/var/lib/zelto/zelto.fdb", false},
        {"server/3051:/data/zelto.fdb", false}, {"192.168.1.10:zelto", false},
        {"inet://server/zelto", false},       {"localhost:C:/daten/zelto.fdb", false},
    };
    for (const Fall& f : faelle) EXPECT_EQ(isEmbeddedConnection(f.verbindung), f.eingebettet) << f.verbindung;
}

namespace {
// Collects what the layer reports as left over, in place of the suite's own failure.
struct Leftovers {
    QStringList messages;
    // The handler that was set before; the destructor puts it back, also when an ASSERT leaves the
    // test early.
    zdb::LeftoverHandler before;
    // The handler keeps a pointer to this object, so the object must stay where it is until the
    // destructor has taken the handler out again.
    Leftovers() { before = setLeftoverHandler([this](const QString& m) { messages << m; }); }
    ~Leftovers() { setLeftoverHandler(before); }
};
}

TEST_F(DbTest, ObjectsThatOutliveTheirDatabaseAreReportedAndDetachedSafely)
{
    // Declared before all other objects and thus destroyed after them, so it also catches what
    // their destructors report.
    Leftovers gemeldet;
    {
        // The normal order: statements, then their transaction, then the attachment.
        auto other = tdb->attach();
        Transaction tr(*other);
        Query q(tr, "SELECT SYS_PARWERT FROM SYSDATEN WHERE SYS_ID = 10");
        q.open();
        other->close();   // closing with its statements alive is no fault: reconnecting prepares them again
        other->reconnect();
        EXPECT_TRUE(q.open());
    }
    // Neither the close and reconnect nor the end of the block, which destroys query, transaction
    // and attachment in that order, gave a report.
    EXPECT_TRUE(gemeldet.messages.isEmpty()) << gemeldet.messages.join("\n").toStdString();

    // A statement and its transaction kept beyond the attachment: named in the report, then they
    // refuse to run and end without touching the dead attachment.
    auto other = tdb->attach();
    // Held by pointers so that the test can end them in the wrong order.
    auto tr = std::make_unique<Transaction>(*other);
    auto q = std::make_unique<Query>(*tr, "SELECT SYS_PARWERT FROM SYSDATEN WHERE SYS_ID = 11");
    q->open();
    other.reset();
    // One report covers both leftovers: it quotes the statement's text and mentions the
    // transaction.
    ASSERT_EQ(gemeldet.messages.size(), 1);
    EXPECT_TRUE(gemeldet.messages[0].contains("SELECT SYS_PARWERT FROM SYSDATEN WHERE SYS_ID = 11"))
        << gemeldet.messages[0].toStdString();
    EXPECT_TRUE(gemeldet.messages[0].contains("transaction")) << gemeldet.messages[0].toStdString();
    // The result that was open has ended with its attachment, so no further row is offered.
    EXPECT_TRUE(q->eof());
    EXPECT_THROW(q->open(), Error);
    EXPECT_THROW(tr->start(), Error);
    // A new statement on the dead transaction is refused just like the old one.
    EXPECT_THROW(Query(*tr, "SELECT 1 FROM RDB$DATABASE").open(), Error);
    q.reset();
    tr.reset();
    // Ending the leftovers afterwards must not report them a second time.
    EXPECT_EQ(gemeldet.messages.size(), 1);

    // A statement kept beyond its transaction on a living attachment.
    auto tr2 = std::make_unique<Transaction>(*db);
    auto q2 = std::make_unique<Query>(*tr2, "SELECT SYS_PARWERT FROM SYSDATEN WHERE SYS_ID = 12");
    q2->open();
    // Now only the transaction goes while its attachment lives on; the statement is left without
    // one and must refuse to run.
    tr2.reset();
    ASSERT_EQ(gemeldet.messages.size(), 2);
    EXPECT_TRUE(gemeldet.messages[1].contains("SYS_ID = 12")) << gemeldet.messages[1].toStdString();
    EXPECT_THROW(q2->open(), Error);
    q2.reset();
    // The attachment still works after a statement was cut off from its transaction.
    Transaction danach(*db);
    EXPECT_EQ(selectValue(danach, "SELECT COUNT(*) FROM SYSDATEN WHERE SYS_ID = 10").toInt(), 1);
    EXPECT_EQ(gemeldet.messages.size(), 2);
}

TEST(DbCreate, DatabaseIsBuiltInProcessFromTheScripts)
{
    // Declared before the database, so the attachment is gone before the folder is deleted.
    QTemporaryDir dir;
    Database db;
    createDatabaseFromScripts(db, dir.filePath("neu.fdb"), dbScriptDir());
    EXPECT_TRUE(db.tableExists("BENDATEN"));
    Transaction tr(db);
    EXPECT_EQ(selectValue(tr, "SELECT COUNT(*) FROM ABTDATEN").toInt(), 9);
    EXPECT_EQ(selectValue(tr, "SELECT COUNT(*) FROM SYSDATEN WHERE SYS_ID IN (4, 60, 61, 90)").toInt(), 4);
}

TEST_F(DbTest, EveryNewDatabaseHoldsTheInternalProjectAndTheUpgradeAddsItWhereItIsMissing)
{
    auto zeile = [&] {
        // A new transaction on every call, so the lambda reads what is committed by then. It also
        // asks db anew each time, which still works after db is replaced at the end of the test.
        Transaction tr(*db);
        Query q(tr, "SELECT PRO_NUMMER, PRO_BEZEICHNUNG, PRO_PSTID, PRO_KNRID FROM PRODATEN WHERE PRO_ID = 0");
        if (!q.open()) return QString("keine");
        return QString("%1|%2|%3|%4").arg(q.field(0).toString(), q.field(1).toString(), q.field(2).toString(),
                                          q.field(3).isNull() ? QString("ohne Kunde") : q.field(3).toString());
    };
    auto aendere = [&](const QString& sql) {
        Transaction tr(*db);
        execute(tr, sql);
        tr.commit();
    };
    // What the rest of the database holds: upgrading must leave it as it is.
    auto rest = [&] {
        Transaction tr(*db);
        // The internal project is left out of the count because the upgrade may add it; the
        // parameter values are listed, not counted, so a changed one shows too.
        return selectValue(tr, "SELECT (SELECT COUNT(*) FROM PRODATEN WHERE PRO_ID <> 0) || '/' || "
                               "(SELECT LIST(SYS_PARWERT, ',') FROM SYSDATEN) || '/' || (SELECT COUNT(*) FROM PPODATEN) || '/' || "
                               "(SELECT COUNT(*) FROM BENDATEN) FROM RDB$DATABASE").toString();
    };
    // Open (status below 5), no customer, number 0: the week report lists its lines.
    EXPECT_EQ(zeile(), "0|Interne Aufwände|2|ohne Kunde");

    struct Fall { const char* vorher; const char* erwartet; const char* warum; };
    const Fall faelle[] = {
        {"DELETE FROM PRODATEN WHERE PRO_ID = 0", "0|Interne Aufwände|2|ohne Kunde", "an older database without it"},
        {"UPDATE PRODATEN SET PRO_NUMMER = 77, PRO_BEZEICHNUNG = 'Gemeinkosten' WHERE PRO_ID = 0", "77|Gemeinkosten|2|ohne Kunde",
         "the firm's own number and name stay"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.warum);
        aendere(f.vorher);
        // A customer project with a higher number: as 0 is free, the missing internal project
        // still gets 0 and not 26002.
        aendere("INSERT INTO PRODATEN (PRO_ID, PRO_NUMMER, PRO_BEZEICHNUNG) VALUES (5, 26001, 'Schulhaus')");
        const QString davor = rest();
        EXPECT_GE(upgradeFromScripts(*db, dbScriptDir()), 1);
        EXPECT_EQ(zeile(), f.erwartet);
        EXPECT_EQ(rest(), davor);
        upgradeFromScripts(*db, dbScriptDir());   // a second run changes nothing
        EXPECT_EQ(zeile(), f.erwartet);
        // Clears the way for the next case, which inserts the same key again.
        aendere("DELETE FROM PRODATEN WHERE PRO_ID = 5");
    }

    // Number 0 taken by a customer project: the internal project gets the one above the highest.
    aendere("DELETE FROM PRODATEN WHERE PRO_ID = 0");
    // Project 5 holds number 0 and project 6 the highest, 26001, so the internal project is
    // expected at 26001 + 1 = 26002.
    aendere("INSERT INTO PRODATEN (PRO_ID, PRO_NUMMER, PRO_BEZEICHNUNG) VALUES (5, 0, 'Null')");
    aendere("INSERT INTO PRODATEN (PRO_ID, PRO_NUMMER, PRO_BEZEICHNUNG) VALUES (6, 26001, 'Schulhaus')");
    upgradeFromScripts(*db, dbScriptDir());
    EXPECT_EQ(zeile(), "26002|Interne Aufwände|2|ohne Kunde");

    // The same through the tool that scripts/upgrade.sh runs.
    aendere("DELETE FROM PRODATEN");
    // The tool works on the file in a process of its own, so this attachment is given up first and
    // a new one made afterwards.
    db->close();
    QProcess p;
    p.start(binDir() + "/zelto-newdb", {"--upgrade", tdb->path(), "--scripts", dbScriptDir()});
    // False after 30 seconds without an end; the exit code means something only once the process
    // has finished.
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    db = tdb->attach();
    EXPECT_EQ(zeile(), "0|Interne Aufwände|2|ohne Kunde");
}

TEST_F(DbTest, TheUpgradeGivesTheYearlyTablesOfAnOlderDatabaseTheirIndexes)
{
    // The indexes on the week status of a table: name list, in name order.
    auto indexe = [&](const QString& tabelle) {
        Transaction tr(*db);
        // Finds an index that contains ZEF_STATUS at any position, which is why Z21_PS is listed
        // beside the new one. Names are trimmed because the system tables may pad them with
        // blanks.
        return selectValue(tr, "SELECT LIST(N, ',') FROM (SELECT TRIM(I.RDB$INDEX_NAME) AS N FROM RDB$INDICES I "
                               "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = I.RDB$INDEX_NAME "
                               "WHERE I.RDB$RELATION_NAME = ? AND S.RDB$FIELD_NAME = 'ZEF_STATUS' ORDER BY 1)",
                           {tabelle})
            .toString();
    };
    auto aendere = [&](const QString& sql) {
        Transaction tr(*db);
        execute(tr, sql);
        tr.commit();
    };
    // The primary key brings an index of its own, but on ZEF_ID, so it does not appear in the
    // lists.
    const QString alt = "(ZEF_ID INTEGER NOT NULL PRIMARY KEY, ZEF_PERNR VARCHAR(12), ZEF_KW INTEGER, ZEF_STATUS INTEGER)";
    struct Fall { const char* tabelle; const char* vorher; const char* erwartet; const char* warum; };
    const Fall faelle[] = {
        {"Z19DATEN", nullptr, "Z19DATEN_STATUS", "a week table of an older program gets the index"},
        {"Z20DATEN", "CREATE INDEX Z20_EIGEN ON Z20DATEN (ZEF_STATUS)", "Z20_EIGEN", "one that has such an index keeps it alone"},
        {"Z21DATEN", "CREATE INDEX Z21_PS ON Z21DATEN (ZEF_PERNR, ZEF_STATUS)", "Z21DATEN_STATUS,Z21_PS",
         "an index where the status is not the first column does not count"},
    };
    for (const Fall& f : faelle) {
        aendere(QString("CREATE TABLE %1 %2").arg(f.tabelle, alt));
        if (f.vorher) aendere(f.vorher);
        // Status 2 is the last value; the count further down looks for this row after the upgrade.
        aendere(QString("INSERT INTO %1 VALUES (1, '100', 1, 2)").arg(f.tabelle));
    }
    // Names that only look alike are no week tables.
    aendere("CREATE TABLE Z22DATEN (X INTEGER)");
    aendere("CREATE TABLE Z23DATENX (ZEF_STATUS INTEGER)");

    upgradeFromScripts(*db, dbScriptDir());
    for (const Fall& f : faelle) EXPECT_EQ(indexe(f.tabelle), f.erwartet) << f.warum;
    EXPECT_EQ(indexe("Z23DATENX"), "");
    upgradeFromScripts(*db, dbScriptDir());   // a second run changes nothing
    for (const Fall& f : faelle) EXPECT_EQ(indexe(f.tabelle), f.erwartet) << f.warum;
    // The rows stay, and the approved week is found through the index.
    {
        Transaction tr(*db);
        EXPECT_EQ(selectValue(tr, "SELECT COUNT(*) FROM Z19DATEN WHERE ZEF_STATUS = 2").toInt(), 1);
    }

    // The cost tables of projects and years get a descending index on their key (the booking
    // run's look-up of the highest key), where they have none.
    auto absteigend = [&](const QString& tabelle) {
        Transaction tr(*db);
        // Index type 1 is a descending index in Firebird. The result pairs name and column, as in
        // "P4712_AB:PKO_ID", so an index on the wrong column would show.
        return selectValue(tr, "SELECT LIST(N, ',') FROM (SELECT TRIM(I.RDB$INDEX_NAME) || ':' || TRIM(S.RDB$FIELD_NAME) AS N "
                               "FROM RDB$INDICES I JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = I.RDB$INDEX_NAME "
                               "WHERE I.RDB$RELATION_NAME = ? AND I.RDB$INDEX_TYPE = 1 ORDER BY 1)",
                           {tabelle})
            .toString();
    };
    // Both primary keys are backed by ascending indexes, which do not count here. The key columns
    // differ, PKO_ID and JKO_ID, so the upgrade has to pick the one that belongs to the table.
    aendere("CREATE TABLE P4711KOSTEN (PKO_ID INTEGER NOT NULL PRIMARY KEY, PKO_STD NUMERIC(12,2))");
    aendere("CREATE TABLE J2020KOSTEN (JKO_ID INTEGER NOT NULL PRIMARY KEY, JKO_STD NUMERIC(12,2))");
    aendere("CREATE TABLE P4712KOSTEN (PKO_ID INTEGER NOT NULL PRIMARY KEY)");
    // A descending index under a name of its own: the upgrade must leave it as the only one.
    aendere("CREATE DESCENDING INDEX P4712_AB ON P4712KOSTEN (PKO_ID)");
    // No number between P and KOSTEN, so this is no project's cost table and gets no index.
    aendere("CREATE TABLE PXKOSTEN (PKO_ID INTEGER)");
    upgradeFromScripts(*db, dbScriptDir());
    upgradeFromScripts(*db, dbScriptDir());
    EXPECT_EQ(absteigend("P4711KOSTEN"), "P4711KOSTEN_IDDESC:PKO_ID");
    EXPECT_EQ(absteigend("J2020KOSTEN"), "J2020KOSTEN_IDDESC:JKO_ID");
    EXPECT_EQ(absteigend("P4712KOSTEN"), "P4712_AB:PKO_ID");
    EXPECT_EQ(absteigend("PXKOSTEN"), "");
}

TEST(DbCreate, MissingDatabaseIsAConnectionFailure)
{
    // No fixture here: the test needs a Database that has never been open.
    Database db;
    try {
        db.open("/nonexistent/folder/x.fdb");
        FAIL();
    } catch (const Error& e) {
        EXPECT_TRUE(e.isConnectionFailure()) << e.message().toStdString();
    }
    // After a failed open() the object is left closed, not half open.
    EXPECT_FALSE(db.isOpen());
}

TEST(SqlScript, SplitsOnTerminatorsAndRespectsQuotesAndSetTerm)
{
    // Semicolons that must not split stand in a line comment, in quotes, in a procedure body under
    // the terminator ^ and in a block comment. The last statement has no terminator at all.
    const QString script =
        "-- comment; with a semicolon\n"
        "CREATE TABLE A (X VARCHAR(5));\n"
        "INSERT INTO A VALUES ('a;b');\n"
        "SET TERM ^ ;\n"
        "CREATE PROCEDURE P AS BEGIN EXIT; END^\n"
        "SET TERM ; ^\n"
        "COMMIT;\n"
        "/* block ; comment */ INSERT INTO A VALUES ('it''s');";
    const QStringList s = zdb::splitSqlScript(script);
    // Two inserts, the table and the procedure: the SET TERM lines only steer the splitting, and
    // COMMIT is not handed on as a statement either.
    ASSERT_EQ(s.size(), 4);
    EXPECT_EQ(s[0], "CREATE TABLE A (X VARCHAR(5))");
    EXPECT_EQ(s[1], "INSERT INTO A VALUES ('a;b')");
    EXPECT_EQ(s[2], "CREATE PROCEDURE P AS BEGIN EXIT; END");
    // Compares the end only, so it does not matter whether the block comment stays in front of the
    // statement. The doubled quote must be kept as written.
    EXPECT_TRUE(s[3].endsWith("INSERT INTO A VALUES ('it''s')"));
}
