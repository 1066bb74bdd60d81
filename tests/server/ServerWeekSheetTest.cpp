// The week sheet's time lines on a real server: each cell is written at once by the line's key
// and the value the sheet showed, so two workstations on one line keep each other's columns, and
// a line held by the other one gives X-3 at once instead of a window that waits.
#include "ServerSupport.h"
#include "core/messages/MessAlgText.h"
#include "timerecording/sheet/SheetSupport.h"
#include "timerecording/sheet/ZeitErfStore.h"
#include <QtCore/QElapsedTimer>

namespace {

class ServerWeekSheet : public SheetTest {
protected:
    void SetUp() override
    {
        REQUIRE_SERVER();
        SheetTest::SetUp();
        m_up = true;
    }
    void TearDown() override
    {
        if (m_up) SheetTest::TearDown();
    }
    QString zpo(const QString& col, qint64 id)
    {
        const zdb::Value v = wert("SELECT " + col + " FROM P25DATEN WHERE ZPO_ID = ?", {id});
        return v.isNull() ? QString("null") : v.toString();
    }
    bool m_up = false;
};

using E = ZeitErfStore::Ergebnis;

TEST_F(ServerWeekSheet, ATimeLineIsWrittenAgainstASecondWorkstation)
{
    ZeitErfStore store(*dm, *zef);
    const ZefWoche woche = *store.Woche(2025, 25, "100");
    const Decimal rate(70, 2);
    qint64 id = 0;
    ASSERT_EQ(store.NeueZeile(2025, woche.id, "100", 25, 0, 3, "Planung", &id), E::Geschrieben);
    ASSERT_EQ(store.SetzeZelle(2025, woche.id, id, "ZPO_TMO", {}, Decimal(800, 2), rate), E::Geschrieben);

    // Another day of the line there, Tuesday here: both stay, the week's sum counts both.
    anderswo("UPDATE P25DATEN SET ZPO_TMI = 4, ZPO_TSUMME = 12 WHERE ZPO_ID = ?", {id});
    EXPECT_EQ(store.SetzeZelle(2025, woche.id, id, "ZPO_TDI", {}, Decimal(200, 2), rate), E::Geschrieben);
    EXPECT_EQ(zpo("ZPO_TMI", id), "4.00");
    EXPECT_EQ(zpo("ZPO_TDI", id), "2.00");
    EXPECT_EQ(zpo("ZPO_TSUMME", id), "14.00");

    // Monday on both: X-3, the other's value stays; written knowingly over the value now shown.
    anderswo("UPDATE P25DATEN SET ZPO_TMO = 6 WHERE ZPO_ID = ?", {id});
    MsgBox::clearShown();
    EXPECT_EQ(store.SetzeZelle(2025, woche.id, id, "ZPO_TMO", Decimal(800, 2), Decimal(900, 2), rate), E::Geaendert);
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{AlgMeldungText(3)});
    EXPECT_EQ(zpo("ZPO_TMO", id), "6.00");
    EXPECT_EQ(store.SetzeZelle(2025, woche.id, id, "ZPO_TMO", Decimal(600, 2), Decimal(900, 2), rate), E::Geschrieben);
    EXPECT_EQ(zpo("ZPO_TMO", id), "9.00");

    // The line held in the other's open transaction: X-3 at once; written once it has finished.
    zdb::Transaction held(*db);
    ASSERT_EQ(zdb::execute(held, "UPDATE P25DATEN SET ZPO_TFR = 1 WHERE ZPO_ID = ?", {id}), 1);
    MsgBox::clearShown();
    QElapsedTimer t;
    t.start();
    EXPECT_NE(store.SetzeZelle(2025, woche.id, id, "ZPO_TDO", {}, Decimal(300, 2), rate), E::Geschrieben);
    EXPECT_LT(t.elapsed(), 3000);
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{AlgMeldungText(3)});
    held.commit();
    EXPECT_EQ(store.SetzeZelle(2025, woche.id, id, "ZPO_TDO", {}, Decimal(300, 2), rate), E::Geschrieben);
    EXPECT_EQ(zpo("ZPO_TDO", id), "3.00");
    EXPECT_EQ(zpo("ZPO_TFR", id), "1.00");
}

}  // namespace
