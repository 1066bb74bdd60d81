// Two workstations pressing "Neuer Lohnlauf" or "Lohnabrechnung Generieren" at the same moment on
// a real server: the second waits for the first, is told that the other workstation did it (not
// X-3), and its tree shows that run or those payslips; nothing is made twice.
#include "ServerSupport.h"
#include "accounting/payroll/LonDatWindowSupport.h"
#include "core/messages/MessAlgText.h"
#include <chrono>
#include <thread>

using ServerPayroll = servertest::OnServer<LonDatTest>;

namespace {
// The other workstation's unit, committed a little later from a thread of its own, while this
// workstation's command waits for it.
void spaeterFestschreiben(std::unique_ptr<zdb::Transaction>& tr, std::thread& t)
{
    t = std::thread([&tr] {
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        tr->commit();
    });
}
} // namespace

TEST_F(ServerPayroll, TwoWorkstationsMakingANewRunAtOnceMakeOneAndTheSecondIsShownIt)
{
    TLonDatDlg* d = oeffne();
    ASSERT_NE(d, nullptr);
    waehle(d, d->FindNode(TLonDatDlg::KLaeufe));
    ASSERT_TRUE(d->findChild<QAction*>("BtnNeu")->isEnabled());

    // The other workstation is making its new run: its unit is not committed yet.
    auto andere = tdb->attach();
    auto tr = std::make_unique<zdb::Transaction>(*andere);
    const LonNeuerLauf dort = LonDatStore(*tr).NeuerLaufEinmal(QDateTime(QDate(2025, 3, 31), QTime(9, 59)), {});
    ASSERT_FALSE(dort.VonAnderem);
    std::thread t;
    spaeterFestschreiben(tr, t);
    MsgBox::clearShown();
    klick(d->findChild<QToolBar*>("ToolBar1"), d->findChild<QAction*>("BtnNeu"));
    t.join();

    ASSERT_EQ(MsgBox::shownTexts().size(), 1) << MsgBox::shownTexts().join("|").toStdString();
    const QString m = MsgBox::shownTexts()[0];
    EXPECT_TRUE(m.contains("Ein anderer Arbeitsplatz hat am 31.03.2025 um 09:59 Uhr den Lohnlauf <Monatslauf> angelegt"))
        << m.toStdString();
    EXPECT_NE(m, AlgMeldungText(3));
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM LGNDATEN"), 1) << "one run";
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM LLMDATEN"), 3) << "its members once";
    QTreeWidgetItem* n = d->FindNode(TLonDatDlg::KLaufOffen, dort.LgnId);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(d->TV1->currentItem(), n);
    EXPECT_EQ(d->PC1->currentWidget(), d->findChild<QWidget*>("tsLolOffen"));

    // Pressed again, knowing that run: a second one is made.
    waehle(d, d->FindNode(TLonDatDlg::KLaeufe));
    MsgBox::clearShown();
    klick(d->findChild<QToolBar*>("ToolBar1"), d->findChild<QAction*>("BtnNeu"));
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty()) << MsgBox::shownTexts().join("|").toStdString();
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM LGNDATEN"), 2);
    EXPECT_EQ(d->FindNode(TLonDatDlg::KPruefung)->childCount(), 2);
    schliesse(d);
}

TEST_F(ServerPayroll, TwoWorkstationsGeneratingARunAtOnceGenerateItOnceAndTheSecondShowsItsPayslips)
{
    lohn(2, {{"MONATSLOHN", "4000"}});
    lauf(5, QDateTime(QDate(2025, 3, 31), QTime(8, 0)), {1, 2});
    TLonDatDlg* d = oeffne();
    ASSERT_NE(d, nullptr);
    QTreeWidgetItem* n = d->FindNode(TLonDatDlg::KLaufOffen, 5);
    waehle(d, n);
    ASSERT_TRUE(d->findChild<QPushButton*>("BtnGenerieren")->isEnabled());

    // The other workstation is generating the run: its payslips are not committed yet.
    auto andere = tdb->attach();
    auto tr = std::make_unique<zdb::Transaction>(*andere);
    const std::optional<Lohn::Saetze> saetze = Lohn::LiesSaetze();
    ASSERT_TRUE(saetze);
    const LonGeneriert dort = LonDatStore(*tr).Generiere(5, *saetze, QDateTime(QDate(2025, 3, 31), QTime(9, 59)));
    ASSERT_EQ(dort.Lohnzettel.size(), 2u);
    std::thread t;
    spaeterFestschreiben(tr, t);
    MsgBox::clearShown();
    QTest::mouseClick(d->findChild<QPushButton*>("BtnGenerieren"), Qt::LeftButton);
    t.join();

    ASSERT_EQ(MsgBox::shownTexts().size(), 1) << MsgBox::shownTexts().join("|").toStdString();
    EXPECT_EQ(MsgBox::shownTexts()[0], "Der Lohnlauf <Lauf 5> wurde inzwischen an einem anderen Arbeitsplatz generiert. "
                                       "Seine Lohnabrechnungen werden angezeigt.");
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM LOLDATEN WHERE LOL_LGNID = 5"), 2) << "generated once";
    ASSERT_EQ(n->childCount(), 2);
    EXPECT_EQ(n->child(0)->text(0), "Anna");
    EXPECT_EQ(n->child(1)->text(0), "Bruno");
    EXPECT_FALSE(d->findChild<QPushButton*>("BtnGenerieren")->isEnabled());
    EXPECT_TRUE(d->findChild<QPushButton*>("BtnRuecksetzen")->isEnabled());
    EXPECT_FALSE(d->findChild<QLineEdit*>("EdLgnGDatum")->text().isEmpty());
    schliesse(d);
}
