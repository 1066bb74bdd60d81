// New rows saved by two workstations at the same instant on a real Firebird server: the other
// workstation's insert is held uncommitted while this one saves its own; both are stored, with
// keys of their own, and nobody is told anything.
#include "ServerSupport.h"
#include "core/data/DM1.h"
#include "core/data/DmMabDb.h"
#include "core/data/DmProDb.h"
#include "core/data/DmZefDb.h"
#include "accounting/invoices/RecShoStore.h"
#include "platform/MsgBox.h"
#include "support/AppFixture.h"
#include "support/KeyTables.h"
#include "timerecording/sheet/ZeitErfStore.h"

namespace {

class ServerNewKeys : public servertest::OnServer<Dm1Test> {
protected:
    void SetUp() override
    {
        servertest::OnServer<Dm1Test>::SetUp();
        if (!m_up) return;
        zdb::Transaction tr(*db);
        keytables::elterZeilen(tr);
        zdb::execute(tr, "UPDATE SYSDATEN SET SYS_PARWERT = '2026' WHERE SYS_ID IN (60, 61)");
        tr.commit();
        dm->IBQSys.open();
        // The generated tables as the program makes them, as the workstations' database user.
        zef = std::make_unique<TDBZef>(*dm);
        pro = std::make_unique<TDBPro>(*dm);
        zef->CheckZeitErfassTabellen(true, false);
        pro->CheckProKosten("4711");
        pro->CheckJahrKosten("2026");
        dm->IB1.commit();
    }
    void TearDown() override
    {
        pro.reset();
        zef.reset();
        servertest::OnServer<Dm1Test>::TearDown();
    }
    qint64 anzahl(const QString& sql)
    {
        zdb::Transaction tr(*db);
        const qint64 n = zdb::selectValue(tr, sql).toInt();
        tr.commit();
        return n;
    }
    std::unique_ptr<TDBZef> zef;
    std::unique_ptr<TDBPro> pro;
};

TEST_F(ServerNewKeys, EveryKindOfTableStoresBothRowsWhileTheOtherInsertIsHeld)
{
    auto andere = tdb->attach();
    for (const keytables::Tabelle& t : keytables::alle()) {
        SCOPED_TRACE(t.name);
        // The other workstation's new row, not committed yet.
        zdb::Transaction gehalten(*andere);
        const int dort = TDM1::NextId(gehalten, t.name, t.schluessel);
        keytables::schreibe(gehalten, t, dort, 1);
        // This workstation's, saved meanwhile as every save is.
        MsgBox::clearShown();
        int hier = 0;
        const auto r = dm->RunSave([&] {
            hier = dm->NextId(t.name, t.schluessel);
            keytables::schreibe(dm->IB1, t, hier, 2);
        });
        EXPECT_EQ(r, TDM1::SaveResult::Saved);
        EXPECT_TRUE(MsgBox::shownTexts().isEmpty()) << MsgBox::shownTexts().join("\n").toStdString();
        gehalten.commit();
        EXPECT_NE(hier, dort);
        EXPECT_EQ(anzahl(QString("SELECT COUNT(*) FROM %1 WHERE %2 IN (%3, %4)").arg(t.name, t.schluessel).arg(hier).arg(dort)), 2);
    }
}

// The program's own saves of the three kinds a whole office adds at the end of a week: a line of
// the week sheet, an invoice position and an absence, each while the other workstation holds its
// own new row of the same table.
TEST_F(ServerNewKeys, WeekLinesInvoicePositionsAndAbsencesAreNeverRefusedForAKey)
{
    auto andere = tdb->attach();
    {
        zdb::Transaction tr(*db);
        zdb::execute(tr, "INSERT INTO Z26DATEN (ZEF_ID, ZEF_PERNR, ZEF_KW, ZEF_STATUS) VALUES (900, 'W1', 10, 0)");
        tr.commit();
    }
    ZeitErfStore woche(*dm, *zef);
    struct Fall {
        const char* tabelle;
        const char* schluessel;
        const char* andereZeile;   // the other workstation's row: its key, then these columns
        std::function<qint64()> speichern;   // this workstation's save: the new row's key, 0 if refused
    };
    const Fall faelle[] = {
        {"P26DATEN", "ZPO_ID", "ZPO_PERNR, ZPO_KW, ZPO_POS) VALUES (?, 'W2', 10, 1",
         [&] {
             qint64 id = 0;
             return woche.NeueZeile(2026, 900, "W1", 10, 1, 1, "Zeile", &id) == ZeitErfStore::Ergebnis::Geschrieben ? id : 0;
         }},
        {"RECDATEN", "REC_ID", "REC_ZAPID, REC_TEXT) VALUES (?, 1, 'dort'",
         [&] {
             zdb::DataSet ds(dm->IB1, "IBQRecSho");
             RecShoStore(dm->IB1).RichteEin(ds, 1);
             ds.open();
             ds.append();
             ds.setField("REC_TEXT", "hier");
             ds.post();
             return dm->Save(ds) ? ds.field("REC_ID").toInt() : 0;
         }},
        {"ABSDATEN", "ABS_ID", "ABS_MABID, ABS_TITEL) VALUES (?, 2, 'dort'",
         [&] {
             TDBMab mab(*dm);
             mab.IBQAbs.open();
             mab.IBQAbs.append();
             mab.IBQAbs.setField("ABS_MABID", 1);
             mab.IBQAbs.setField("ABS_TITEL", "hier");
             mab.IBQAbs.post();
             return dm->Save(mab.IBQAbs) ? mab.IBQAbs.field("ABS_ID").toInt() : 0;
         }},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.tabelle);
        zdb::Transaction gehalten(*andere);
        const int dort = TDM1::NextId(gehalten, f.tabelle, f.schluessel);
        zdb::execute(gehalten, QString("INSERT INTO %1 (%2, %3)").arg(f.tabelle, f.schluessel, f.andereZeile), {dort});
        MsgBox::clearShown();
        const qint64 hier = f.speichern();
        EXPECT_NE(hier, 0);
        EXPECT_TRUE(MsgBox::shownTexts().isEmpty()) << MsgBox::shownTexts().join("\n").toStdString();
        gehalten.commit();
        EXPECT_NE(hier, dort);
        EXPECT_EQ(anzahl(QString("SELECT COUNT(*) FROM %1").arg(f.tabelle)), 2);
    }
}

} // namespace

namespace {

// The workstations' database user takes keys from the sequences and may do nothing else with them.
TEST_F(ServerNewKeys, TheWorkstationsUserUsesTheSequencesAndCannotSetThemBack)
{
    EXPECT_GT(dm->NextId("RECDATEN", "REC_ID"), 0);
    {
        zdb::Transaction tr(*db);
        EXPECT_EQ(zdb::selectValue(tr, "SELECT LIST(TRIM(RDB$PRIVILEGE)) FROM RDB$USER_PRIVILEGES "
                                       "WHERE RDB$USER = ? AND RDB$RELATION_NAME = 'REC_GEN'",
                                   {servertest::programUser().toUpper()})
                      .toString(),
                  "G");
        tr.commit();
    }
    EXPECT_THROW(db->executeImmediate("ALTER SEQUENCE REC_GEN RESTART WITH 0"), zdb::Error);
    EXPECT_THROW(db->executeImmediate("DROP SEQUENCE REC_GEN"), zdb::Error);
}

} // namespace
