// No error ends the program: the guard around every event, a lost connection, ending on a
// signal, and the small faults of the main window and the password change that a user meets first.
#include "support/DbHelpers.h"
#include "support/MainWindowSupport.h"
#include "core/app/ZeltoApp.h"
#include "core/data/DmKonDb.h"
#include "core/data/DmMabDb.h"
#include "core/data/DmProDb.h"
#include "core/data/DmZefDb.h"
#include "core/data/NoPermission.h"
#include "core/messages/MessAlgText.h"
#include "core/messages/MessBenText.h"
#include "platform/db/DataSet.h"
#include "core/users/UsersSupport.h"
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QProcess>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtWidgets/QToolButton>
#include <csignal>
#include <filesystem>

namespace {

using K = TSegDatDlg::Kind;

QToolButton* buttonOf(QAction* a)
{
    for (QObject* o : a->associatedObjects())
        if (auto* b = qobject_cast<QToolButton*>(o)) return b;
    return nullptr;
}

// Ends every attachment of the program from a second one, as an administrator or a server
// restart does.
void endOtherAttachments(zdb::Database& db)
{
    zdb::Transaction tr(db);
    zdb::execute(tr, "DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$SYSTEM_FLAG = 0");
    tr.commit();
}

} // namespace

TEST(ErrorGuard, AnErrorInASlotIsShownInGermanAndTheProgramGoesOn)
{
    struct Fall { const char* why; std::function<void()> wirf; QString text; };
    const Fall faelle[] = {
        {"another workstation holds the row", [] { throw zdb::Error("lock conflict on no wait transaction", {335544345L}); },
         AlgMeldungText(3)},
        {"an engine error without a message of its own",
         [] { throw zdb::Error("arithmetic exception, numeric overflow", {335544321L}); },
         "Die Aktion konnte wegen eines Datenbankfehlers nicht ausgeführt werden.\n\narithmetic exception, numeric overflow"},
        {"a right the database refuses (a store's own unit)",
         [] { throw zdb::Error("no permission for INSERT access to TABLE ZAPDATEN\n-Effective user is ZELTO", {335544352L}); },
         "Keine Berechtigung zum Einfügen in die Tabelle <ZAPDATEN> in der Datenbank <"},
        {"a file error", [] { throw std::filesystem::filesystem_error("cannot open", std::make_error_code(std::errc::permission_denied)); },
         "Eine Datei konnte nicht gelesen oder geschrieben werden."},
        {"any other error", [] { throw std::runtime_error("kaputt"); },
         "Die Aktion konnte wegen eines Fehlers nicht ausgeführt werden.\n\nkaputt"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.why);
        MsgBox::clearShown();
        QWidget w;
        auto* b = new QPushButton("Los", &w);
        int clicks = 0;
        QObject::connect(b, &QPushButton::clicked, [&] { if (++clicks == 1) f.wirf(); });
        w.show();
        QTest::mouseClick(b, Qt::LeftButton);
        ASSERT_EQ(MsgBox::shown().size(), 1);
        EXPECT_EQ(MsgBox::shown().first().kind, MsgBox::Kind::Error);
        EXPECT_TRUE(MsgBox::shown().first().text.startsWith(f.text)) << MsgBox::shown().first().text.toStdString();
        // The program lives: the next click runs its slot again.
        QTest::mouseClick(b, Qt::LeftButton);
        EXPECT_EQ(clicks, 2);
    }
    // No attachment here to make anew after the refused right.
    NoPermission::takeReattach();
}

TEST(ErrorGuard, AnErrorInATimerIsShownToo)
{
    MsgBox::clearShown();
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; throw zdb::Error("deadlock", {335544336L}); });
    QTRY_VERIFY(ran);
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{AlgMeldungText(3)});
}

// The administrator ends the program's attachment while a window holds an edit: the next action
// finds the database there, attaches again before it acts and saves without a word. A database
// still away at the click is said to be lost and the edit stays; the click after it is back
// saves it.
TEST_F(UsersTest, ALostConnectionKeepsTheEditAndTheSaveSucceedsAfterReconnecting)
{
    addGroup(2, "Zeichner", {}, {});
    ASSERT_TRUE(loginWith("admin", "admin"));
    form->show();
    TSegDatDlg* d = open();
    ASSERT_NE(d, nullptr);
    AutoSichern = false;
    select(d, K::KGruppe, 2);
    type(d->EdSegName, "Konstrukteure");
    QToolButton* sichern = buttonOf(d->BtnSichern);
    ASSERT_NE(sichern, nullptr);

    endOtherAttachments(*db);
    MsgBox::clearShown();
    QTest::mouseClick(sichern, Qt::LeftButton);
    EXPECT_TRUE(MsgBox::shown().isEmpty()) << MsgBox::shownTexts().join("|").toStdString();
    EXPECT_FALSE(ZeltoApplication::connectionLost());
    EXPECT_EQ(dbValue("SELECT SEG_NAME FROM SEGDATEN WHERE SEG_ID = 2").toString(), "Konstrukteure");

    type(d->EdSegName, "Zeichnerinnen");
    {
        testdb::DatenbankWeg weg(*db, tdb->path(), DM1->DBProf);
        MsgBox::clearShown();
        QTest::mouseClick(sichern, Qt::LeftButton);
        ASSERT_EQ(MsgBox::shown().size(), 1);
        EXPECT_TRUE(MsgBox::shown().first().text.startsWith("Die Verbindung zur Datenbank <" + tdb->path() + "> ist unterbrochen"))
            << MsgBox::shown().first().text.toStdString();
        EXPECT_TRUE(ZeltoApplication::connectionLost());
        EXPECT_EQ(d->EdSegName->text(), "Zeichnerinnen");
    }
    EXPECT_EQ(dbValue("SELECT SEG_NAME FROM SEGDATEN WHERE SEG_ID = 2").toString(), "Konstrukteure");

    MsgBox::clearShown();
    QTest::mouseClick(sichern, Qt::LeftButton);
    EXPECT_TRUE(MsgBox::shown().isEmpty()) << MsgBox::shownTexts().join("|").toStdString();
    EXPECT_FALSE(ZeltoApplication::connectionLost());
    EXPECT_EQ(dbValue("SELECT SEG_NAME FROM SEGDATEN WHERE SEG_ID = 2").toString(), "Zeichnerinnen");
    EXPECT_EQ(d->FindNode(K::KGruppe, 2)->text(0), "Zeichnerinnen");
}

// The connection is lost just as a new group or user is begun: the new row is not left behind
// half begun, so the next click creates it without asking to save changes nobody made.
TEST_F(UsersTest, ALostConnectionAtNewLeavesNoHalfBegunRow)
{
    ASSERT_TRUE(loginWith("admin", "admin"));
    form->show();
    TSegDatDlg* d = open();
    ASSERT_NE(d, nullptr);
    QToolButton* neu = buttonOf(d->BtnNeu);
    ASSERT_NE(neu, nullptr);
    struct Fall { int liste; int knoten; const char* tabelle; };
    for (const Fall& f : {Fall{K::KGruppen, K::KGruppe, "SEGDATEN WHERE SEG_ID"},
                          Fall{K::KBenutzerListe, K::KBenutzer, "BENDATEN WHERE BEN_ID"}}) {
        SCOPED_TRACE(f.tabelle);
        select(d, f.liste, 0);
        {
            testdb::DatenbankWeg weg(*db, tdb->path(), DM1->DBProf);
            MsgBox::clearShown();
            QTest::mouseClick(neu, Qt::LeftButton);
            ASSERT_EQ(MsgBox::shown().size(), 1);
            EXPECT_TRUE(MsgBox::shown().first().text.startsWith("Die Verbindung zur Datenbank <"));
        }

        MsgBox::clearShown();
        QTest::mouseClick(neu, Qt::LeftButton);
        EXPECT_TRUE(MsgBox::shown().isEmpty()) << MsgBox::shownTexts().join("|").toStdString();
        QTreeWidgetItem* n = d->TV1->currentItem();
        ASSERT_EQ(TSegDatDlg::NodeKind(n), f.knoten);
        EXPECT_EQ(dbValue(QString("SELECT 1 FROM ") + f.tabelle + " = ?", {TSegDatDlg::NodeData(n)}).toInt(), 1);
        EXPECT_FALSE(DM1->IBQSeg.hasPendingUpdates());
        EXPECT_FALSE(DM1->IBQBen.hasPendingUpdates());
    }
}

// Datasets without edits are read again after the reconnect: a row another workstation added
// meanwhile is there.
TEST_F(UsersTest, DatasetsWithoutEditsAreReadAgainAfterReconnecting)
{
    ASSERT_TRUE(DM1->IBQSys.isOpen());
    endOtherAttachments(*db);
    {
        zdb::Transaction tr(*db);
        zdb::execute(tr, "UPDATE SYSDATEN SET SYS_PARWERT = 'neu' WHERE SYS_ID = (SELECT MIN(SYS_ID) FROM SYSDATEN)");
        tr.commit();
    }
    const int id = int(dbValue("SELECT MIN(SYS_ID) FROM SYSDATEN").toInt());
    ASSERT_TRUE(ZeltoApplication::reconnect());
    ASSERT_TRUE(DM1->IBQSys.locate("SYS_ID", id));
    EXPECT_EQ(DM1->IBQSys.field("SYS_PARWERT").toString(), "neu");
}

// One click on an item brings its window up, visible and active, and the shade of the empty area
// does not stay over it once its timer has run.
TEST_F(UsersTest, OneClickOnANavigationItemShowsItsWindow)
{
    ASSERT_TRUE(loginWith("admin", "admin"));
    form->show();
    for (int nr : {3, 27, 15}) {
        SCOPED_TRACE(nr);
        NavBarItem* item = NavItem(*form, nr);
        ASSERT_NE(item, nullptr);
        form->NB1->SetGroupExpanded(item->Group(), true);
        QTest::mouseClick(item, Qt::LeftButton);
        QMdiSubWindow* sub = form->FindeFenster(Men[size_t(nr)].DlgName);
        ASSERT_NE(sub, nullptr);
        EXPECT_TRUE(sub->isVisible());
        EXPECT_EQ(form->Mdi()->activeSubWindow(), sub);
        QTest::qWait(50);
        EXPECT_TRUE(sub->isVisible());
        EXPECT_EQ(form->Mdi()->activeSubWindow(), sub);
        EXPECT_FALSE(form->SH1->isVisible());
    }
}

// Payment entry is a modal dialog: one click shows it once, with its caption.
TEST_F(UsersTest, OneClickOnPaymentEntryShowsItsDialog)
{
    ASSERT_TRUE(loginWith("admin", "admin"));
    form->show();
    NavBarItem* item = NavItem(*form, 29);
    ASSERT_NE(item, nullptr);
    form->NB1->SetGroupExpanded(item->Group(), true);
    ASSERT_TRUE(item->isEnabled());
    const auto oldExec = TMainForm::ExecModal;
    QStringList shown;
    TMainForm::ExecModal = [&](QDialog& d) {
        shown << d.windowTitle();
        return int(QDialog::Rejected);
    };
    QTest::mouseClick(item, Qt::LeftButton);
    TMainForm::ExecModal = oldExec;
    EXPECT_EQ(shown, QStringList{"Zahlungeeingang erfassen"});
}

// Enter on the B-13 box closes it; the release of that key lands in the password field and must
// not bring the box back.
TEST_F(UsersTest, EnterOnAnErrorBoxOfThePasswordChangeClosesItOnce)
{
    TPassWortDlg d;
    d.show();
    d.EdLogin->setText("admin");
    d.EdPasswort->setText("falsch");
    d.BtnKennwortClick();
    d.EdPasswortneu->setText("neu");
    d.EdBestaetigen->setText("neu");
    MsgBox::clearShown();
    QTest::keyClick(d.EdBestaetigen, Qt::Key_Return);
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{BenMeldungText(13)});
    QTest::keyRelease(d.EdPasswort, Qt::Key_Return);   // the box took the press, the field gets the release
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{BenMeldungText(13)});
    EXPECT_EQ(d.EdPasswort->text(), "falsch");
    EXPECT_EQ(d.EdPasswortneu->text(), "neu");
    EXPECT_NE(d.result(), QDialog::Accepted);
}

// SIGTERM to the running program ends it in order: status 0 within 2 s, and the database opens
// cleanly afterwards with no attachment left behind. So does a signal that comes while the program
// is still starting (as soon as its single-instance socket is there).
TEST(EndingInOrder, SigtermEndsTheRunningProgramWithStatusZero)
{
    struct Case { int sig; int msAfterStart; };
    for (const Case c : {Case{SIGTERM, 2500}, Case{SIGHUP, 2500}, Case{SIGTERM, 0}}) {
        SCOPED_TRACE(QString("signal %1, %2 ms after the start").arg(c.sig).arg(c.msAfterStart).toStdString());
        TestDatabase tdb;
        QTemporaryDir cwd, home, tmp;
        QDir(cwd.path()).mkpath("User");
        QDir(cwd.path()).mkpath("shared");
        QFile cfg(cwd.filePath("User/PfadDB.CFG"));
        ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
        cfg.write(tdb.path().toUtf8() + "\n" + cwd.filePath("shared").toUtf8() + "\n");
        cfg.close();
        QProcess p;
        p.setWorkingDirectory(cwd.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("HOME", home.path());
        env.insert("TMPDIR", tmp.path());
        env.insert("XDG_RUNTIME_DIR", tmp.path());
        p.setProcessEnvironment(env);
        p.start(binDir() + "/ZeltoMain", {});
        ASSERT_TRUE(p.waitForStarted(5000));
        // Running: its single-instance socket is there; then, but for the last case, give it time
        // to attach and show.
        QElapsedTimer up;
        up.start();
        auto socketDa = [&] { return !QDir(tmp.path()).entryList({"zelto-*"}, QDir::System).isEmpty(); };
        while (!socketDa() && up.elapsed() < 10000) QThread::msleep(20);
        ASSERT_TRUE(socketDa());
        QThread::msleep(c.msAfterStart);
        ASSERT_EQ(p.state(), QProcess::Running);
        QElapsedTimer t;
        t.start();
        ::kill(pid_t(p.processId()), c.sig);
        ASSERT_TRUE(p.waitForFinished(2000)) << "still running after 2 s";
        EXPECT_LT(t.elapsed(), 2000);
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0);
        auto db = tdb.attach();
        zdb::Transaction tr(*db);
        EXPECT_EQ(zdb::selectValue(tr, "SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0").toInt(), 1);
        EXPECT_GT(zdb::selectValue(tr, "SELECT COUNT(*) FROM SYSDATEN").toInt(), 0);
    }
}

// The database is away when "Kunden- / Projektdaten" is opened from the main window: the lost
// connection is said, and no busy cursor stays after the message; once the database is back the
// next click opens the window with the normal cursor.
TEST_F(UsersTest, ALostConnectionWhileAWindowOpensLeavesNoBusyCursor)
{
    ASSERT_TRUE(loginWith("admin", "admin"));
    // The data modules of the program, as its start makes them; its windows go before them.
    struct Datenmodule {
        TMainForm* form;
        explicit Datenmodule(TMainForm* f) : form(f)
        {
            DBKon = new TDBKon(*DM1);
            DBMab = new TDBMab(*DM1);
            DBPro = new TDBPro(*DM1);
            DBZef = new TDBZef(*DM1);
        }
        ~Datenmodule()
        {
            for (QMdiSubWindow* w : form->Mdi()->subWindowList()) delete w;
            delete DBZef; DBZef = nullptr;
            delete DBPro; DBPro = nullptr;
            delete DBMab; DBMab = nullptr;
            delete DBKon; DBKon = nullptr;
        }
    } module(form);
    form->show();
    // The start's busy cursor goes once the main window's first work has run.
    for (QElapsedTimer t; !t.isValid() || (QApplication::overrideCursor() && t.elapsed() < 5000);) {
        if (!t.isValid()) t.start();
        QTest::qWait(20);
    }
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    NavBarItem* item = NavItem(*form, 10);
    ASSERT_NE(item, nullptr);
    form->NB1->SetGroupExpanded(item->Group(), true);
    {
        testdb::DatenbankWeg weg(*db, tdb->path(), DM1->DBProf);
        MsgBox::clearShown();
        QTest::mouseClick(item, Qt::LeftButton);
        ASSERT_EQ(MsgBox::shown().size(), 1);
        EXPECT_TRUE(MsgBox::shown().first().text.startsWith("Die Verbindung zur Datenbank <" + tdb->path() + "> ist unterbrochen"))
            << MsgBox::shown().first().text.toStdString();
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    MsgBox::clearShown();
    QTest::mouseClick(item, Qt::LeftButton);
    EXPECT_TRUE(MsgBox::shown().isEmpty()) << MsgBox::shownTexts().join("|").toStdString();
    EXPECT_NE(form->FindeFenster(Men[10].DlgName), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
