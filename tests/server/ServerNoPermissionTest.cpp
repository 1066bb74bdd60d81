// A right the server withholds from the workstations' database user (a sequence of a new version
// whose rights were not granted yet): the save says so, naming the sequence, never that another
// user changed the row; once the administrator grants it, the next action attaches again and the
// same save goes through without a restart.
#include "ServerSupport.h"
#include "core/app/ZeltoApp.h"
#include "core/data/DM1.h"
#include "core/messages/MessAlgText.h"
#include "platform/MsgBox.h"
#include "support/AppFixture.h"

namespace {

class ServerNoPermission : public servertest::OnServer<Dm1Test> {
protected:
    void recht(const QString& sql)
    {
        auto admin = servertest::attachAsAdministrator(tdb->path());
        admin->executeImmediate(sql + " USAGE ON SEQUENCE GRP_GEN " + (sql == "GRANT" ? "TO" : "FROM") + " USER " +
                                servertest::programUser().toUpper());
        admin->close();
    }
    // A new department saved as every save is; its key, 0 when refused.
    int neueAbteilung(const QString& name)
    {
        int id = 0;
        const auto r = dm->RunSave([&] {
            id = dm->NextId("GRPDATEN", "GRP_ID");
            zdb::execute(dm->IB1, "INSERT INTO GRPDATEN (GRP_ID, GRP_NAME) VALUES (?, ?)", {id, name});
        });
        return r == TDM1::SaveResult::Saved ? id : 0;
    }
};

TEST_F(ServerNoPermission, ARefusedSequenceIsSaidAsSuchAndAGrantWorksAtTheNextAction)
{
    recht("REVOKE");
    // The workstation attached before the right went; the engine may keep what it knew.
    dm->DBProf.reconnect();
    // Another workstation holds a new row of another table meanwhile, as in every save.
    auto andere = tdb->attach();
    zdb::Transaction gehalten(*andere);
    zdb::execute(gehalten, "INSERT INTO KATDATEN (KAT_ID, KAT_NAME) VALUES (-7, 'dort')");

    MsgBox::clearShown();
    EXPECT_EQ(neueAbteilung("Bau"), 0);
    ASSERT_EQ(MsgBox::shown().size(), 1);
    const QString text = MsgBox::shown().first().text;
    EXPECT_TRUE(text.startsWith("Keine Berechtigung zum Verwenden der Sequenz <GRP_GEN> in der Datenbank <" + tdb->path() + ">"))
        << text.toStdString();
    EXPECT_FALSE(text.contains(AlgMeldungText(3)));
    gehalten.commit();

    // Granted meanwhile: the next user action attaches again, and the save goes through.
    recht("GRANT");
    EXPECT_TRUE(ZeltoApplication::checkConnection());
    MsgBox::clearShown();
    const int id = neueAbteilung("Bau");
    EXPECT_GT(id, 0);
    EXPECT_TRUE(MsgBox::shown().isEmpty()) << MsgBox::shownTexts().join("\n").toStdString();
    zdb::Transaction tr(*db);
    EXPECT_EQ(zdb::selectValue(tr, "SELECT GRP_NAME FROM GRPDATEN WHERE GRP_ID = ?", {id}).toString(), "Bau");
    EXPECT_EQ(zdb::selectValue(tr, "SELECT KAT_NAME FROM KATDATEN WHERE KAT_ID = -7").toString(), "dort");
    tr.commit();
}

} // namespace
