// The monthly cost snapshot: which month, which projects, what cost, once per project and month,
// completed after a failure, and run by the main window before the login.
#include "projects/figures/FiguresSupport.h"
#include "core/data/DM1.h"
#include "core/app/MainForm.h"
#include "core/app/PassWortDialog.h"
#include "platform/Clock.h"
#include "platform/MsgBox.h"
#include "projects/figures/VspCheckDialog.h"
#include "projects/figures/VspCheckStore.h"
#include <QtGui/QWindow>
#include <QtCore/QCoreApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <map>
#include <thread>
#include <optional>

namespace {

const QDate kHeute(2024, 3, 10);
const QDate kEnde(2024, 2, 29);

class VspCheckTest : public FiguresTest {
protected:
    // The internal project that every database holds is an open project without billing mode
    // too; these cases count the customer projects alone.
    void SetUp() override
    {
        FiguresTest::SetUp();
        sql("DELETE FROM PRODATEN WHERE PRO_ID = 0");
    }
    // Five projects: 1 fixed price with figures (11100 expected), 2 billed by effort, 3 closed,
    // 4 open without anything and without a cost table yet, 5 in progress with one booked row.
    void projekte()
    {
        festpreis();
        nachAufwand();
        projekt(3, 5003, 1, 5, "Abgeschlossen");
        projekt(4, 5004, 2, 4, "Garantie");
        projekt(5, 5005, 3, 2, "Umbau");
        gebucht(5005, 1, 11, "1", "123.45");
        extern_(10, 5, 12, 1, "0.05");
    }
    // project -> cost of the month's rows (as text), read by the other workstation.
    std::map<int, QString> zeilen(const QDate& ende = kEnde)
    {
        std::map<int, QString> m;
        zdb::Transaction tr(*db);
        zdb::Query q(tr, "SELECT VSP_PROID, VSP_KOSTEN FROM VSPDATEN WHERE VSP_DATUM = ? ORDER BY VSP_PROID");
        q.bind(0, ende);
        for (q.open(); !q.eof(); q.next()) m[int(q.field(0).toInt())] = q.field(1).toDecimal(2).toString();
        tr.commit();
        return m;
    }
    void lauf(VspCheckStore& s, QStringList* texte = nullptr)
    {
        s.ErstelleMonatswerte(kHeute, [texte](const QString& t) { if (texte) *texte << t; });
    }
    const std::map<int, QString> alle{{1, "11100.00"}, {4, "0.00"}, {5, "123.50"}};
};

} // namespace

TEST_F(VspCheckTest, TheMonthRecordedIsTheOneBeforeTheStart)
{
    struct Fall { QDate heute, anfang, ende; } faelle[] = {
        {{2024, 3, 10}, {2024, 2, 1}, {2024, 2, 29}},     // leap year
        {{2025, 1, 15}, {2024, 12, 1}, {2024, 12, 31}},   // January: December of the year before
        {{2100, 3, 1}, {2100, 2, 1}, {2100, 2, 28}},      // 2100 is no leap year
        {{2024, 5, 31}, {2024, 4, 1}, {2024, 4, 30}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.heute.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(VspCheckStore::MonatsAnfang(f.heute), f.anfang);
        EXPECT_EQ(VspCheckStore::MonatsEnde(f.heute), f.ende);
    }
}

TEST_F(VspCheckTest, FreshMonthRecordsEachOpenFixedPriceProjectOnce)
{
    projekte();
    // A row of January does not count for February.
    sql("INSERT INTO VSPDATEN (VSP_ID, VSP_PROID, VSP_KOSTEN, VSP_DATUM) VALUES (7, 1, 1, '2024-01-31')");
    VspCheckStore s(dm->IB1);
    EXPECT_FALSE(s.DatenVorhanden(kHeute));
    QStringList texte;
    lauf(s, &texte);
    EXPECT_EQ(texte, QStringList({"Projekt 5001 Projekt wir bearbeitet ...", "Projekt 5004 Garantie wir bearbeitet ...",
                                  "Projekt 5005 Umbau wir bearbeitet ..."}));
    // 1: all booked cost with expenses 5100 + planned not done 1000 + every external cost 5000.
    EXPECT_EQ(zeilen(), alle);
    EXPECT_TRUE(db->tableExists("P5004KOSTEN"));
    EXPECT_EQ(wert("SELECT LIST(VSP_ID) FROM (SELECT VSP_ID FROM VSPDATEN WHERE VSP_DATUM = ? ORDER BY VSP_ID)", {kEnde})
                  .toString(), "8,9,10");

    // The next start: nothing due, and a run records nothing more.
    EXPECT_TRUE(s.DatenVorhanden(kHeute));
    texte.clear();
    lauf(s, &texte);
    EXPECT_TRUE(texte.isEmpty());
    EXPECT_EQ(zeilen(), alle);
}

// Every row the run makes is the one each project's own sums give (its cost table, its planned
// services not done, its external costs, asked project by project), on the cases that differ:
// no cost table yet, no number, no billing mode or status, only done planned services, sums of
// nothing but empty amounts, negative amounts, and projects left out with figures of their own.
TEST_F(VspCheckTest, EachRowIsTheSumOfItsProjectsOwnFigures)
{
    projekte();
    sql("INSERT INTO PRODATEN (PRO_ID, PRO_NUMMER, PRO_BEZEICHNUNG) VALUES (7, NULL, 'Ohne Nummer')");
    sql("INSERT INTO PRODATEN (PRO_ID, PRO_NUMMER, PRO_BEZEICHNUNG) VALUES (8, 5008, 'Ohne Modus')");
    projekt(9, 5009, 2, 1, "Erledigt geplant");
    projekt(10, 5010, 1, 3, "Leere Beträge");
    // 7: planned open 250 + without status 10 (counts) + done 40 (does not); external 5.
    geplant(20, 7, 11, 1, "2", "250");
    sql("INSERT INTO DLKDATEN (DLK_ID, DLK_PROID, DLK_DSTID, DLK_BETRAG) VALUES (21, 7, NULL, 10)");
    geplant(22, 7, 11, 3, "1", "40");
    extern_(20, 7, 12, 1, "5");
    // 8: a credit among its external costs.
    gebucht(5008, 1, 11, "1", "70.10");
    extern_(21, 8, 12, 4, "100");
    extern_(22, 8, 12, 4, "-20.05");
    // 9: only done planned services.
    geplant(23, 9, 11, 3, "3", "300");
    // 10: a cost table, planned services and external costs whose amounts are all empty.
    gebucht(5010, 1, 11, "1", "0");
    sql("UPDATE P5010KOSTEN SET PKO_KOSTEN = NULL");
    sql("INSERT INTO DLKDATEN (DLK_ID, DLK_PROID, DLK_DSTID, DLK_BETRAG) VALUES (24, 10, 1, NULL)");
    sql("INSERT INTO HWKDATEN (HWK_ID, HWK_PROID, HWK_HSTID, HWK_BETRAG) VALUES (23, 10, 1, NULL)");
    // Figures of the projects left out: billed by effort (2) and closed (3).
    geplant(25, 3, 11, 1, "1", "77");
    extern_(24, 3, 12, 1, "88");

    VspCheckStore s(dm->IB1);
    lauf(s);

    // Each open fixed-price project's own sums, one question each.
    std::map<int, QString> erwartet;
    {
        zdb::Transaction tr(*db);
        zdb::Query q(tr, "SELECT PRO_ID, PRO_NUMMER FROM PRODATEN WHERE PRO_ZAMID IS DISTINCT FROM 5 "
                         "AND PRO_PSTID IS DISTINCT FROM 5");
        const auto summe = [&tr](const QString& sql, const std::vector<zdb::Value>& p = {}) {
            const zdb::Value v = zdb::selectValue(tr, sql, p);
            return v.isNull() ? Decimal(0, 2) : v.toDecimal(2);
        };
        for (q.open(); !q.eof(); q.next()) {
            const int id = int(q.field(0).toInt());
            const Decimal k1 = q.field(1).isNull()
                                   ? Decimal(0, 2)
                                   : summe("SELECT SUM(PKO_KOSTEN) FROM P" + q.field(1).toString() + "KOSTEN");
            const Decimal k2 = summe("SELECT SUM(DLK_BETRAG) FROM DLKDATEN WHERE DLK_PROID = ? AND DLK_DSTID IS DISTINCT FROM 3", {id});
            const Decimal k3 = summe("SELECT SUM(HWK_BETRAG) FROM HWKDATEN WHERE HWK_PROID = ?", {id});
            erwartet[id] = (k3 + k2 + k1).rescaled(2).toString();
        }
        tr.commit();
    }
    EXPECT_EQ(zeilen(), erwartet);
    // The same by hand.
    EXPECT_EQ(zeilen(), (std::map<int, QString>{{1, "11100.00"}, {4, "0.00"}, {5, "123.50"}, {7, "265.00"},
                                                {8, "150.05"}, {9, "0.00"}, {10, "0.00"}}));
    EXPECT_TRUE(db->tableExists("P5004KOSTEN"));
    EXPECT_TRUE(db->tableExists("P5009KOSTEN"));
}

TEST_F(VspCheckTest, AtMostOneProjectMeansNothingToRecord)
{
    VspCheckStore s(dm->IB1);
    EXPECT_TRUE(s.DatenVorhanden(kHeute));
    projekt(1, 5001, 1);
    EXPECT_TRUE(s.DatenVorhanden(kHeute));
    projekt(2, 5002, 1);
    EXPECT_FALSE(s.DatenVorhanden(kHeute));
    // Only projects that are not to be recorded: nothing due.
    sql("UPDATE PRODATEN SET PRO_PSTID = 5 WHERE PRO_ID = 1");
    sql("UPDATE PRODATEN SET PRO_ZAMID = 5 WHERE PRO_ID = 2");
    EXPECT_TRUE(s.DatenVorhanden(kHeute));
}

TEST_F(VspCheckTest, ARunThatStoppedMidwayIsCompletedAtTheNextStart)
{
    projekte();
    VspCheckStore s(dm->IB1);
    s.VorEinfuegen = [](int proId) {
        if (proId == 4) throw zdb::Error("Verbindung unterbrochen");
    };
    EXPECT_THROW(lauf(s), zdb::Error);
    // What was recorded before the failure stays.
    EXPECT_EQ(zeilen(), (std::map<int, QString>{{1, "11100.00"}}));

    VspCheckStore neu(dm->IB1);
    EXPECT_FALSE(neu.DatenVorhanden(kHeute));
    QStringList texte;
    lauf(neu, &texte);
    // Only the projects still without their row.
    EXPECT_EQ(texte, QStringList({"Projekt 5004 Garantie wir bearbeitet ...", "Projekt 5005 Umbau wir bearbeitet ..."}));
    EXPECT_EQ(zeilen(), alle);
    EXPECT_TRUE(neu.DatenVorhanden(kHeute));
}

TEST_F(VspCheckTest, TwoWorkstationsRecordEachProjectOnce)
{
    projekte();
    VspCheckStore s(dm->IB1);
    // The other workstation's keys, from the same sequence.
    const auto schluessel = [this] {
        zdb::Transaction tr(*db);
        const int k = TDM1::NextId(tr, "VSPDATEN", "VSP_ID");
        tr.commit();
        return k;
    };
    s.VorEinfuegen = [&](int proId) {
        // The other workstation recorded a row just now, and project 5 itself between our
        // check and our insert.
        if (proId == 1)
            sql("INSERT INTO VSPDATEN (VSP_ID, VSP_PROID, VSP_KOSTEN, VSP_DATUM) VALUES (?, 3, 0, '2023-12-31')", {schluessel()});
        if (proId == 5)
            sql("INSERT INTO VSPDATEN (VSP_ID, VSP_PROID, VSP_KOSTEN, VSP_DATUM) VALUES (?, 5, 99, ?)", {schluessel(), kEnde});
    };
    lauf(s);
    EXPECT_EQ(zeilen(), (std::map<int, QString>{{1, "11100.00"}, {4, "0.00"}, {5, "99.00"}}));
}

// Another workstation recording at the same moment, one row committed and one in its
// transaction not yet committed: the run goes on, every project once.
TEST_F(VspCheckTest, KeysTakenTwiceInARowByAnotherWorkstationDoNotStopTheRun)
{
    projekte();
    VspCheckStore s(dm->IB1);
    auto other = tdb->attach();
    std::optional<zdb::Transaction> offen;
    s.VorEinfuegen = [&](int proId) {
        if (proId != 1) return;
        {
            zdb::Transaction tr(*other);
            zdb::execute(tr, "INSERT INTO VSPDATEN (VSP_ID, VSP_PROID, VSP_KOSTEN, VSP_DATUM) VALUES (?, 3, 0, '2023-12-31')",
                         {TDM1::NextId(tr, "VSPDATEN", "VSP_ID")});
            tr.commit();
        }
        offen.emplace(*other);
        zdb::execute(*offen, "INSERT INTO VSPDATEN (VSP_ID, VSP_PROID, VSP_KOSTEN, VSP_DATUM) VALUES (?, 3, 0, '2023-11-30')",
                     {TDM1::NextId(*offen, "VSPDATEN", "VSP_ID")});
    };
    EXPECT_NO_THROW(lauf(s));
    offen->commit();
    EXPECT_EQ(zeilen(), alle);
}

// Another workstation recording the same month holds its row of a project uncommitted when the
// run comes to it: the run commits its own rows first (so the other never waits for it), waits
// for the other, and then records the project once: the other's row when it commits, its own
// when the other gives up.
TEST_F(VspCheckTest, ARowHeldByAnotherWorkstationIsWaitedForAndRecordedOnce)
{
    projekte();
    auto other = tdb->attach();
    for (const bool festgeschrieben : {true, false}) {
        SCOPED_TRACE(festgeschrieben);
        sql("DELETE FROM VSPDATEN");
        zdb::Transaction offen(*other);
        zdb::execute(offen, "INSERT INTO VSPDATEN (VSP_ID, VSP_PROID, VSP_KOSTEN, VSP_DATUM) VALUES (?, 5, 99, ?)",
                     {TDM1::NextId(offen, "VSPDATEN", "VSP_ID"), kEnde});
        std::map<int, QString> beimWarten;
        std::thread ende;
        VspCheckStore s(dm->IB1);
        s.VorEinfuegen = [&](int proId) {
            if (proId != 5) return;
            ende = std::thread([&] {
                // What the other workstation sees while the run waits for it.
                QThread::msleep(300);
                beimWarten = zeilen();
                if (festgeschrieben)
                    offen.commit();
                else
                    offen.rollback();
            });
        };
        EXPECT_NO_THROW(lauf(s));
        ende.join();
        EXPECT_EQ(beimWarten, (std::map<int, QString>{{1, "11100.00"}, {4, "0.00"}}));
        EXPECT_EQ(zeilen(), (std::map<int, QString>{{1, "11100.00"}, {4, "0.00"}, {5, festgeschrieben ? "99.00" : "123.50"}}));
    }
}

// A workstation whose network dropped in the middle of its own run keeps its transaction, and
// with it its uncommitted row of a project, open for longer than the run waits: that project is
// left for the next start and named, every other project is recorded.
TEST_F(VspCheckTest, ARowHeldLongerThanTheWaitIsLeftForTheNextStartAndTheOthersAreRecorded)
{
    projekte();
    auto other = tdb->attach();
    zdb::Transaction haengt(*other);
    zdb::execute(haengt, "INSERT INTO VSPDATEN (VSP_ID, VSP_PROID, VSP_KOSTEN, VSP_DATUM) VALUES (?, 4, 77, ?)",
                 {TDM1::NextId(haengt, "VSPDATEN", "VSP_ID"), kEnde});
    VspCheckStore s(dm->IB1);
    s.WartenHoechstMs = 300;
    QElapsedTimer uhr;
    uhr.start();
    EXPECT_NO_THROW(lauf(s));
    EXPECT_LT(uhr.elapsed(), 5000);
    EXPECT_EQ(s.NichtErfasst, QStringList({"5004 Garantie"}));
    EXPECT_EQ(zeilen(), (std::map<int, QString>{{1, "11100.00"}, {5, "123.50"}}));

    // The next start: still due for that project; once the other workstation's transaction is
    // gone (its server noticed the dropped network), it is recorded, each project once.
    haengt.rollback();
    VspCheckStore neu(dm->IB1);
    EXPECT_FALSE(neu.DatenVorhanden(kHeute));
    lauf(neu);
    EXPECT_TRUE(neu.NichtErfasst.isEmpty());
    EXPECT_EQ(zeilen(), alle);
    zdb::Transaction tr(*db);
    EXPECT_EQ(zdb::selectValue(tr, "SELECT COUNT(*) FROM VSPDATEN").toInt(), 3);
    tr.commit();
}

// The run waits for held rows once in all, not once per held row: a workstation that dropped
// with twenty rows uncommitted does not make the start wait twenty times.
TEST_F(VspCheckTest, SeveralHeldRowsShareOneWait)
{
    for (int i = 0; i < 6; ++i) projekt(20 + i, 6000 + i, 1, 2, "Festpreis " + QString::number(i));
    auto other = tdb->attach();
    zdb::Transaction haengt(*other);
    for (int proId : {21, 22, 23, 24})
        zdb::execute(haengt, "INSERT INTO VSPDATEN (VSP_ID, VSP_PROID, VSP_KOSTEN, VSP_DATUM) VALUES (?, ?, 0, ?)",
                     {TDM1::NextId(haengt, "VSPDATEN", "VSP_ID"), proId, kEnde});
    VspCheckStore s(dm->IB1);
    s.WartenHoechstMs = 400;
    QElapsedTimer uhr;
    uhr.start();
    lauf(s);
    EXPECT_LT(uhr.elapsed(), 1200);   // four times the wait would be 1.6 s
    EXPECT_EQ(s.NichtErfasst, QStringList({"6001 Festpreis 1", "6002 Festpreis 2", "6003 Festpreis 3", "6004 Festpreis 4"}));
    EXPECT_EQ(zeilen().size(), 2u);
    haengt.rollback();
}

TEST_F(VspCheckTest, AProjectDeletedMeanwhileIsLeftOutAndTheRunGoesOn)
{
    projekte();
    VspCheckStore s(dm->IB1);
    QStringList texte;
    // Project 4 goes while project 1 is worked on; project 5 between its sums and its insert.
    s.VorEinfuegen = [this](int proId) {
        if (proId == 1) sql("DELETE FROM PRODATEN WHERE PRO_ID = 4");
        if (proId == 5) {
            sql("DELETE FROM HWKDATEN WHERE HWK_PROID = 5");
            sql("DELETE FROM PRODATEN WHERE PRO_ID = 5");
        }
    };
    lauf(s, &texte);
    EXPECT_EQ(zeilen(), (std::map<int, QString>{{1, "11100.00"}}));
    EXPECT_FALSE(db->tableExists("P5004KOSTEN"));   // no cost table for a project that is gone
    EXPECT_TRUE(s.DatenVorhanden(kHeute));
}

// ---------------------------------------------------------------- the window at start

namespace {

class VspStartTest : public VspCheckTest {
protected:
    void SetUp() override
    {
        VspCheckTest::SetUp();
        MsgBox::clearShown();
        AktDataDir = dataDir.path();
        MainForm = form = new TMainForm();
        TMainForm::RegisterZeltoForms();
        TMainForm::RunLoginDialog = [this](TPassWortDlg& d) {
            ablauf << "Anmeldung";
            d.EdLogin->setText("admin");
            d.EdPasswort->setText("admin");
            d.BtnUebernehmenClick();
        };
    }
    void TearDown() override
    {
        TMainForm::RunLoginDialog = [](TPassWortDlg& d) { d.exec(); };
        TMainForm::ExecModal = [](QDialog& d) { return d.exec(); };
        for (QMdiSubWindow* sw : form->Mdi()->subWindowList()) delete sw;
        delete MainForm;
        MainForm = form = nullptr;
        VspCheckTest::TearDown();
    }
    // The main window shown as at start, until the login ran.
    void starte()
    {
        form->show();
        for (int i = 0; i < 100 && !ablauf.contains("Anmeldung"); ++i) {
            QCoreApplication::processEvents();
            form->Timer1Timer();
        }
    }
    TMainForm* form = nullptr;
    QTemporaryDir dataDir;
    QStringList ablauf;
};

} // namespace

TEST_F(VspStartTest, TheMainWindowRecordsTheMonthBeforeTheLogin)
{
    projekte();
    const QDate ende = VspCheckStore::MonatsEnde(QDate::currentDate());
    TMainForm::ExecModal = [this](QDialog& d) {
        auto& vsp = dynamic_cast<TVspCheckDlg&>(d);
        ablauf << vsp.windowTitle() << vsp.LZ->text();
        const int r = vsp.exec();
        ablauf << vsp.LZ->text();
        return r;
    };
    starte();
    EXPECT_EQ(ablauf, QStringList({"Projektkostenberechnung", "Aktion wird vorbereitet",
                                   "Projekt 5005 Umbau wir bearbeitet ...", "Anmeldung"}));
    EXPECT_EQ(zeilen(ende), alle);
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty());
}

TEST_F(VspStartTest, NothingDueShowsNoWindow)
{
    projekte();
    const QDate heute = QDate::currentDate();
    VspCheckStore(dm->IB1).ErstelleMonatswerte(heute, {});
    TMainForm::ExecModal = [this](QDialog& d) {
        ablauf << d.windowTitle();
        return int(QDialog::Rejected);
    };
    starte();
    EXPECT_EQ(ablauf, QStringList({"Anmeldung"}));
}

TEST_F(VspStartTest, AFailureIsShownTheWindowStaysOpenAndTheLoginFollows)
{
    projekte();
    // A project whose number names no cost table stops the run there.
    projekt(6, -7, 1, 1, "Kaputt");
    bool offen = false;
    TMainForm::ExecModal = [&](QDialog& d) {
        d.show();
        for (int i = 0; i < 100 && MsgBox::shown().isEmpty(); ++i) QCoreApplication::processEvents();
        for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
        offen = d.isVisible();
        d.reject();   // the user closes it
        return d.result();
    };
    starte();
    EXPECT_TRUE(offen);
    ASSERT_EQ(MsgBox::shownTexts().size(), 1);
    EXPECT_TRUE(MsgBox::shownTexts().at(0).contains("Ungültige Projektnummer")) << MsgBox::shownTexts().at(0).toStdString();
    EXPECT_EQ(ablauf, QStringList({"Anmeldung"}));
    // The projects before it were recorded.
    EXPECT_EQ(zeilen(VspCheckStore::MonatsEnde(QDate::currentDate())), alle);
}

// At the start: the other projects are recorded, the window closes itself, a German message
// names the project left for the next start (never the engine's text), and the login follows.
TEST_F(VspStartTest, AHeldRowIsNamedInGermanTheWindowClosesItselfAndTheLoginFollows)
{
    projekte();
    const QDate ende = VspCheckStore::MonatsEnde(QDate::currentDate());
    auto other = tdb->attach();
    zdb::Transaction haengt(*other);
    zdb::execute(haengt, "INSERT INTO VSPDATEN (VSP_ID, VSP_PROID, VSP_KOSTEN, VSP_DATUM) VALUES (?, 5, 77, ?)",
                 {TDM1::NextId(haengt, "VSPDATEN", "VSP_ID"), ende});
    int ergebnis = -1;
    TMainForm::ExecModal = [&](QDialog& d) {
        ablauf << d.windowTitle();
        ergebnis = d.exec();   // returns only when the window closes: it closes itself
        return ergebnis;
    };
    starte();
    EXPECT_EQ(ergebnis, int(QDialog::Accepted));
    EXPECT_EQ(ablauf, QStringList({"Projektkostenberechnung", "Anmeldung"}));
    ASSERT_EQ(MsgBox::shownTexts().size(), 1);
    const QString text = MsgBox::shownTexts().at(0);
    EXPECT_TRUE(text.contains("5005 Umbau")) << text.toStdString();
    EXPECT_TRUE(text.contains("beim nächsten Programmstart")) << text.toStdString();
    EXPECT_FALSE(text.contains("duplicate")) << text.toStdString();
    EXPECT_EQ(zeilen(ende), (std::map<int, QString>{{1, "11100.00"}, {4, "0.00"}}));
    haengt.rollback();
}

TEST_F(VspStartTest, TheSnapshotAppearsOverTheDrawnMainWindow)
{
    projekte();
    // Counts the paints of the main window up to the snapshot's window.
    struct Maler : QObject {
        int n = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint) ++n;
            return false;
        }
    } maler;
    form->installEventFilter(&maler);
    int gemalt = -1;
    bool aufDemBildschirm = false;
    TMainForm::ExecModal = [&](QDialog& d) {
        gemalt = maler.n;
        aufDemBildschirm = form->windowHandle() && form->windowHandle()->isExposed();
        ablauf << d.windowTitle();
        return int(QDialog::Rejected);
    };
    starte();
    EXPECT_TRUE(aufDemBildschirm);
    EXPECT_GT(gemalt, 0);
    EXPECT_EQ(ablauf, QStringList({"Projektkostenberechnung", "Anmeldung"}));
}

// The status line names every project, the run pauses half a second at each, and the pauses end
// once they make 5 s in all: a small firm sees the run as it always was, a firm with thousands
// of fixed-price projects does not wait for the better part of an hour.
TEST_F(VspStartTest, ThePausesEndAtFiveSecondsInAll)
{
    // Projects in all (each run records all of them again), pauses of the run.
    struct Fall { int projekte, gewartetMs; } faelle[] = {{3, 1500}, {10, 5000}, {20, 5000}, {60, 5000}};
    int da = 0;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.projekte);
        sql("DELETE FROM VSPDATEN");
        for (; da < f.projekte; ++da) projekt(20 + da, 6000 + da, 1, 2, "Festpreis " + QString::number(da));
        // Every text the status line is painted with.
        struct Leser : QObject {
            QLabel* lz = nullptr;
            QStringList texte;
            bool eventFilter(QObject*, QEvent* e) override
            {
                if (e->type() == QEvent::Paint && (texte.isEmpty() || texte.last() != lz->text())) texte << lz->text();
                return false;
            }
        } leser;
        TVspCheckDlg vsp;
        ASSERT_FALSE(vsp.DatVor);
        leser.lz = vsp.LZ;
        vsp.LZ->installEventFilter(&leser);
        EXPECT_EQ(vsp.exec(), int(QDialog::Accepted));
        vsp.LZ->removeEventFilter(&leser);
        EXPECT_EQ(vsp.GewartetMs, f.gewartetMs);
        // The window's messages ran after each project: the status line was painted with each.
        for (int i = 0; i < f.projekte; ++i)
            EXPECT_TRUE(leser.texte.contains("Projekt " + QString::number(6000 + i) + " Festpreis " + QString::number(i) +
                                             " wir bearbeitet ..."))
                << i;
        EXPECT_EQ(int(zeilen(VspCheckStore::MonatsEnde(QDate::currentDate())).size()), f.projekte);
    }
}

// At the program's own pace: 30 projects take the 5 s of pauses, not 15 s (here at a fifth of the
// pace: 1 s, not 3 s).
TEST_F(VspStartTest, TheRunDoesNotWaitAtEveryProject)
{
    for (int i = 0; i < 30; ++i) projekt(20 + i, 6000 + i, 1, 2, "Festpreis " + QString::number(i));
    const double scale = Clock::scale();
    Clock::setScale(0.2);
    QElapsedTimer uhr;
    TMainForm::ExecModal = [this, &uhr](QDialog& d) {
        uhr.start();
        const int r = d.exec();
        ablauf << QString::number(uhr.elapsed());
        return r;
    };
    starte();
    Clock::setScale(scale);
    ASSERT_EQ(ablauf.size(), 2);
    // The timer's 100 ms before the start, 1 s of pauses and a moment for the 30 projects;
    // waiting at each project took 3 s at least (generous for a busy machine).
    EXPECT_GE(ablauf.first().toInt(), 1000);
    EXPECT_LT(ablauf.first().toInt(), 2600);
    EXPECT_EQ(ablauf.last(), "Anmeldung");
}
