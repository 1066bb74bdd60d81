// The week sheet's time lines on a real server: each cell is written at once by the line's key
// and the value the sheet showed, so two workstations on one line keep each other's columns, and
// a line held by the other one gives X-3 at once instead of a window that waits.
#include "ServerSupport.h"
#include "core/app/ZeltoApp.h"
#include "core/messages/MessAlgText.h"
#include "platform/GridBinding.h"
#include "platform/StringGrid.h"
#include "support/GridSupport.h"
#include "timerecording/sheet/ProPosDialog.h"
#include "timerecording/sheet/SheetSupport.h"
#include "timerecording/sheet/ZeitErfStore.h"
#include <QtCore/QElapsedTimer>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>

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
    // The user's hand on the lines grid: a click, a double click, typing into a cell (the first
    // key opens it, Enter ends it).
    void klicke(int row, int col)
    {
        QApplication::processEvents();
        StringGrid* g = zeilen();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(row, col)).center());
    }
    void doppelklick(int row, int col)
    {
        klicke(row, col);
        StringGrid* g = zeilen();
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(row, col)).center());
    }
    // The position picker answers with the position of that name.
    static void waehlePosition(const QString& name)
    {
        TMainForm::ExecModal = [name](QDialog& d) {
            auto* p = qobject_cast<TProPosDlg*>(&d);
            if (!p) return 0;
            p->show();
            for (int r = 1; r < p->SgPos->rowCount(); ++r)
                if (p->SgPos->cell(4, r) == name) p->SgPosDblClick(r);
            return p->result();
        };
    }
    QString positionen()
    {
        return wert("SELECT LIST(ZPO_POS || ':' || ZPO_BEZEICHNUNG, ' ') FROM (SELECT ZPO_POS, ZPO_BEZEICHNUNG FROM P25DATEN "
                    "WHERE ZPO_PERNR = '100' AND ZPO_KW = 25 ORDER BY ZPO_POS)").toString();
    }
    QString verbindungWeg() const { return "Die Verbindung zur Datenbank <" + tdb->path() + "> ist unterbrochen"; }
    bool m_up = false;
};

// The server is started again at the end of a test that stopped it, also when it failed.
struct ServerWiederDa {
    ~ServerWiederDa() { servertest::startServer(); }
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

// Both workstations showed week 25 empty; the other one put its line into the first row first.
// The line added here takes the next free position, both lines show on the sheet with their
// hours, and the sheet goes on: typing, the arrows, closing. Lines that an older version left on
// one position are put apart when the week is read.
TEST_F(ServerWeekSheet, TwoWorkstationsAddingALineInTheSameEmptyRowKeepBothLines)
{
    for (int ppo : {1, 2, 3}) ausfuehren("INSERT INTO ZEPDATEN (ZEP_ID, ZEP_PPOID) VALUES (?, ?)", {ppo, ppo});
    oeffne(0, 12);
    ASSERT_EQ(zeilen()->cell(20, 2), "");
    anderswo("INSERT INTO P25DATEN (ZPO_ID, ZPO_POS, ZPO_PERNR, ZPO_KW, ZPO_PPOID, ZPO_BEZEICHNUNG, ZPO_AZEIT, ZPO_TMO, "
             "ZPO_TSUMME) VALUES (1, 0, '100', 25, 3, 'Planung', 100, 8, 8)");

    waehlePosition("Administration");
    doppelklick(2, 1);
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty()) << MsgBox::shownTexts().join("|").toStdString();
    EXPECT_EQ(positionen(), "0:Planung 1:Administration");
    EXPECT_EQ(zeilen()->cell(3, 2), "Planung");
    EXPECT_EQ(zeilen()->cell(5, 2), "8.00");
    EXPECT_EQ(zeilen()->cell(3, 3), "Administration");
    TypeIntoCell(zeilen(), 6, 3, "7");
    EXPECT_EQ(wert("SELECT ZPO_TDI FROM P25DATEN WHERE ZPO_PPOID = 1").toString(), "7.00");
    EXPECT_EQ(fenster->findChild<QLabel*>("PnlWoche")->text(), "15.00");
    EXPECT_EQ(spalte("ZEF_ISTSTD", "100", 25), "15.00");

    // An older version left a third line on position 1.
    anderswo("INSERT INTO P25DATEN (ZPO_ID, ZPO_POS, ZPO_PERNR, ZPO_KW, ZPO_PPOID, ZPO_BEZEICHNUNG, ZPO_AZEIT, ZPO_TMI, "
             "ZPO_TSUMME) VALUES (99, 1, '100', 25, 2, 'Ferien', 100, 4, 4)");
    MsgBox::clearShown();
    QTest::mouseClick(fenster->findChild<QToolButton*>("BtnRechts"), Qt::LeftButton);
    EXPECT_EQ(fenster->KW(), 26);
    QTest::mouseClick(fenster->findChild<QToolButton*>("BtnLinks"), Qt::LeftButton);
    ASSERT_EQ(fenster->KW(), 25);
    EXPECT_EQ(positionen(), "0:Planung 1:Administration 2:Ferien");
    EXPECT_EQ(zeilen()->cell(3, 4), "Ferien");
    EXPECT_EQ(fenster->findChild<QLabel*>("PnlWoche")->text(), "19.00");
    TypeIntoCell(zeilen(), 8, 4, "2");
    EXPECT_EQ(wert("SELECT ZPO_TDO FROM P25DATEN WHERE ZPO_ID = 99").toString(), "2.00");
    EXPECT_FALSE(fenster->ZeilenBindung()->isModified());
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty()) << MsgBox::shownTexts().join("|").toStdString();
    fenster->findChild<QAction*>("MnuBeenden")->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(fenster.isNull() || !fenster->isVisible());
}

// The server goes away under the sheet: the hours typed meanwhile are said to be unsaved and stay
// on the sheet; once the server is back the next entry writes them all, and the arrows work. A
// server restarted between two entries is not even noticed: the entry after it is written
// without a word.
TEST_F(ServerWeekSheet, HoursTypedWhileTheServerIsAwayAreWrittenOnceItIsBack)
{
    zeile(1, "100", 25, 0, 3, {});
    oeffne(0, 12);
    TypeIntoCell(zeilen(), 5, 2, "8");
    ASSERT_EQ(wert("SELECT ZPO_TMO FROM P25DATEN WHERE ZPO_ID = 1").toString(), "8.00");

    ServerWiederDa wiederDa;
    ASSERT_TRUE(servertest::stopServer());
    MsgBox::clearShown();
    TypeIntoCell(zeilen(), 6, 2, "7");
    ASSERT_FALSE(MsgBox::shownTexts().isEmpty());
    EXPECT_TRUE(MsgBox::shownTexts().first().startsWith(verbindungWeg())) << MsgBox::shownTexts().join("|").toStdString();
    EXPECT_EQ(zeilen()->cell(6, 2), "7.00");
    TypeIntoCell(zeilen(), 7, 2, "6");
    EXPECT_EQ(zeilen()->cell(7, 2), "6.00");
    EXPECT_EQ(zeilen()->cell(6, 2), "7.00");

    ASSERT_TRUE(servertest::startServer());
    db->reconnect();   // the second workstation's attachment went down as well
    // While the server was away the program tried at most once a second.
    QTest::qWait(1100);
    MsgBox::clearShown();
    TypeIntoCell(zeilen(), 8, 2, "5");
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty()) << MsgBox::shownTexts().join("|").toStdString();
    EXPECT_FALSE(ZeltoApplication::connectionLost());
    auto zeile1 = [&] {
        return wert("SELECT ZPO_TMO || ' ' || ZPO_TDI || ' ' || ZPO_TMI || ' ' || ZPO_TDO || ' ' || ZPO_TSUMME "
                    "FROM P25DATEN WHERE ZPO_ID = 1").toString();
    };
    EXPECT_EQ(zeile1(), "8.00 7.00 6.00 5.00 26.00");
    EXPECT_EQ(fenster->findChild<QLabel*>("PnlWoche")->text(), "26.00");
    EXPECT_EQ(spalte("ZEF_ISTSTD", "100", 25), "26.00");
    EXPECT_FALSE(fenster->ZeilenBindung()->isModified());

    // Restarted while nobody typed: the next entry and the arrows work without a message.
    ASSERT_TRUE(servertest::restartServer());
    db->reconnect();
    MsgBox::clearShown();
    TypeIntoCell(zeilen(), 9, 2, "4");
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty()) << MsgBox::shownTexts().join("|").toStdString();
    EXPECT_EQ(wert("SELECT ZPO_TFR FROM P25DATEN WHERE ZPO_ID = 1").toString(), "4.00");
    // The other workstation changes Saturday meanwhile: both stay.
    anderswo("UPDATE P25DATEN SET ZPO_TSA = 1 WHERE ZPO_ID = 1");
    TypeIntoCell(zeilen(), 11, 2, "2");
    EXPECT_EQ(zeile1(), "8.00 7.00 6.00 5.00 33.00");
    QTest::mouseClick(fenster->findChild<QToolButton*>("BtnRechts"), Qt::LeftButton);
    EXPECT_EQ(fenster->KW(), 26);
    QTest::mouseClick(fenster->findChild<QToolButton*>("BtnLinks"), Qt::LeftButton);
    EXPECT_EQ(fenster->KW(), 25);
    EXPECT_EQ(zeilen()->cell(10, 2), "1.00");
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty()) << MsgBox::shownTexts().join("|").toStdString();
}

}  // namespace
