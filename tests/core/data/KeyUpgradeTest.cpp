// A database made by the previous version (its db/ scripts, kept in tests/support/previous-db,
// and the yearly and cost tables as its program made them), filled with rows, then upgraded as
// scripts/upgrade.sh does: every table's sequence starts above the highest key present, and the
// first new row of each table gets a key above it.
#include "core/data/DM1.h"
#include "platform/MsgBox.h"
#include "platform/db/SchemaScript.h"
#include "shared/VarGlobal.h"
#include "support/KeyTables.h"
#include "support/TestDatabase.h"
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The generated tables as the previous program made them (their key and the columns rows need).
const char* const kAlteTabellen[] = {
    "CREATE TABLE Z26DATEN (ZEF_ID INTEGER NOT NULL PRIMARY KEY, ZEF_PERNR VARCHAR(12), ZEF_KW INTEGER, "
    "ZEF_STATUS INTEGER, CONSTRAINT Z26DATEN_PERKW UNIQUE (ZEF_PERNR, ZEF_KW))",
    "CREATE TABLE P26DATEN (ZPO_ID INTEGER NOT NULL PRIMARY KEY, ZPO_POS INTEGER, ZPO_PERNR VARCHAR(12), ZPO_KW INTEGER)",
    "CREATE DESCENDING INDEX P26DATEN_IDDESC ON P26DATEN (ZPO_ID)",
    "CREATE TABLE GLZ26DATEN (GLZ_ID INTEGER NOT NULL PRIMARY KEY, GLZ_PERNR VARCHAR(12), GLZ_KW INTEGER, GLZ_DATUM DATE)",
    "CREATE TABLE P4711KOSTEN (PKO_ID INTEGER NOT NULL, PKO_PERNR VARCHAR(12), "
    "CONSTRAINT P4711KOSTEN_PK PRIMARY KEY (PKO_ID) USING DESCENDING INDEX P4711KOSTEN_IDDESC)",
    // A second project's table with a higher key: the one sequence of all project tables starts above both.
    "CREATE TABLE P4712KOSTEN (PKO_ID INTEGER NOT NULL, PKO_PERNR VARCHAR(12), "
    "CONSTRAINT P4712KOSTEN_PK PRIMARY KEY (PKO_ID) USING DESCENDING INDEX P4712KOSTEN_IDDESC)",
    "CREATE TABLE J2026KOSTEN (JKO_ID INTEGER NOT NULL, JKO_PERNR VARCHAR(12), "
    "CONSTRAINT J2026KOSTEN_PK PRIMARY KEY (JKO_ID) USING DESCENDING INDEX J2026KOSTEN_IDDESC)",
};

class KeyUpgrade : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetVarGlobal();
        MsgBox::setScripted(true);
        MsgBox::clearShown();
        pfad = dir.filePath("alt.fdb");
        zdb::createDatabaseFromScripts(db, pfad, dbScriptDir() + "/../tests/support/previous-db", false);
        for (const char* ddl : kAlteTabellen) db.executeImmediate(ddl);
        zdb::Transaction tr(db);
        keytables::elterZeilen(tr);
        tr.commit();
    }
    void TearDown() override
    {
        delete DM1;
        DM1 = nullptr;
        db.close();
    }
    zdb::Value wert(const QString& sql)
    {
        zdb::Transaction tr(db);
        const zdb::Value v = zdb::selectValue(tr, sql);
        tr.commit();
        return v;
    }
    QTemporaryDir dir;
    QString pfad;
    zdb::Database db;
};

TEST_F(KeyUpgrade, TheFirstNewRowOfEveryTableGetsAKeyAboveTheHighestPresent)
{
    // Rows of every table with keys of their own, far above what a new database counts from; the
    // second project table's key the highest of the project tables.
    QHash<QString, qint64> hoechster;
    {
        zdb::Transaction tr(db);
        qint64 key = 500;
        for (const keytables::Tabelle& t : keytables::alle()) {
            key += 37;
            keytables::schreibe(tr, t, key, 1);
            hoechster.insert(t.name, key);
        }
        zdb::execute(tr, "INSERT INTO P4712KOSTEN (PKO_ID) VALUES (5000)");
        tr.commit();
    }
    hoechster["P4711KOSTEN"] = 5000;
    // The lines of a new database's address tables had their sequence already, left behind here.
    EXPECT_EQ(wert("SELECT GEN_ID(KON_GEN, 0) FROM RDB$DATABASE").toInt(), 0);

    EXPECT_GT(zdb::upgradeFromScripts(db, dbScriptDir()), 0);

    DBBez = pfad;
    DM1 = new TDM1();
    for (const keytables::Tabelle& t : keytables::alle()) {
        SCOPED_TRACE(t.name);
        const QString folge = TDM1::KeySequence(t.name);
        EXPECT_GE(wert("SELECT GEN_ID(" + folge + ", 0) FROM RDB$DATABASE").toInt(), hoechster[t.name]);
        const int neu = DM1->NextId(t.name, t.schluessel);
        EXPECT_GT(neu, hoechster[t.name]);
        ASSERT_EQ(DM1->RunSave([&] { keytables::schreibe(DM1->IB1, t, neu, 2); }), TDM1::SaveResult::Saved);
    }
    // The new keys with a default name of users, groups, employees, departments and cost centres.
    for (const char* proc : {"BEN_NEU", "SEG_NEU", "MAB_NEU", "GRP_NEU", "KST_NEU"}) {
        SCOPED_TRACE(proc);
        const int id = DM1->NeuId(proc).first;
        const QString t = QString(proc).left(3) + "DATEN";
        EXPECT_GT(id, wert("SELECT MAX(" + QString(proc).left(3) + "_ID) FROM " + t).toInt());
    }
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty()) << MsgBox::shownTexts().join("\n").toStdString();

    // Run again (after the next update): nothing is made twice, and no sequence goes back.
    const qint64 vorher = DM1->NextId("RECDATEN", "REC_ID");
    delete DM1;
    DM1 = nullptr;
    EXPECT_NO_THROW(zdb::upgradeFromScripts(db, dbScriptDir()));
    DM1 = new TDM1();
    EXPECT_GT(DM1->NextId("RECDATEN", "REC_ID"), vorher);
    // The descending index that answers the highest key at once, on the tables that lacked one.
    for (const char* t : {"RECDATEN", "ABSDATEN", "GLZ26DATEN", "PROADRDATEN"})
        EXPECT_EQ(wert(QString("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = '%1_IDDESC'").arg(t)).toInt(), 1) << t;
}

} // namespace
