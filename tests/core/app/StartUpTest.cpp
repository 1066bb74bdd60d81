#include "core/data/DM1.h"
#include "core/data/DmZefDb.h"
#include "core/app/MainForm.h"
#include <QtCore/QPointer>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include "core/messages/MessAlgText.h"
#include "core/app/StartUp.h"
#include "core/print/PrintForms.h"
#include "platform/MsgBox.h"
#include "platform/SingleInstance.h"
#include "shared/VarGlobal.h"
#include "support/FirstCopy.h"
#include "support/TestDatabase.h"
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QLocalSocket>
#include <QtTest/QSignalSpy>

namespace {

const QStringList kNormalLines = {" [1] Das MMI wird vorbereitet ....", "[2] Datenbank wird geöffnet ...",
                                  "[3] Die Datenbanken werden geöffnet ...",
                                  "[5] Zeiterfassungstabellen werden initialisiert...",
                                  "[6] Standardformulare werden initialisiert..."};

class StartUpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetVarGlobal();
        MsgBox::setScripted(true);
        ProgName = "Zelto Professional ZI102";
        old = QDir::currentPath();
        QDir::setCurrent(cwd.path());
        QDir().mkpath("User/sub");
    }
    void TearDown() override { QDir::setCurrent(old); }
    void writeFile(const QString& rel, const QByteArray& content)
    {
        QFile f(cwd.filePath(rel));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    QTemporaryDir cwd;
    QString old;
    TestDatabase tdb;
};

} // namespace

TEST_F(StartUpTest, PathFileCases)
{
    const QByteArray good = tdb.path().toUtf8() + "\n" + cwd.filePath("shared").toUtf8() + "\n";
    struct Case {
        const char* name;
        QStringList args;
        const char* file;          // written below User/
        QByteArray content;
        TStartUp::Result result;
        const char* lastLine;
        bool pathMessage;          // the box about the missing database path
    };
    const Case cases[] = {
        {"no argument", {"ZeltoMain"}, "PfadDB.CFG", good, TStartUp::Result::Started, nullptr, false},
        {"empty argument", {"ZeltoMain", ""}, "PfadDB.CFG", good, TStartUp::Result::Started, nullptr, false},
        {"other file", {"ZeltoMain", "Test.cfg"}, "Test.cfg", good, TStartUp::Result::Started, nullptr, false},
        {"folder part kept", {"ZeltoMain", "sub/x.cfg"}, "sub/x.cfg", good, TStartUp::Result::Started, nullptr, false},
        {"windows line ends", {"ZeltoMain", "crlf.cfg"}, "crlf.cfg",
         tdb.path().toUtf8() + "\r\n" + cwd.filePath("shared").toUtf8() + "\r\n", TStartUp::Result::Started, nullptr, false},
        {"missing file", {"ZeltoMain", "fehlt.cfg"}, nullptr, {}, TStartUp::Result::ErrorEnd, " [Fehler] DBBez ist leer!", true},
        {"empty line 1", {"ZeltoMain", "leer.cfg"}, "leer.cfg", "\n/tmp\n", TStartUp::Result::ErrorEnd, " [Fehler] DBBez ist leer!", true},
        {"one line", {"ZeltoMain", "eins.cfg"}, "eins.cfg", tdb.path().toUtf8(), TStartUp::Result::ErrorEnd,
         " [Fehler] PfadDB ist ungültig!", false},
        {"line 2 begins with a blank", {"ZeltoMain", "blank.cfg"}, "blank.cfg", tdb.path().toUtf8() + "\n /srv/daten\n",
         TStartUp::Result::ErrorEnd, " [Fehler] PfadDB ist ungültig!", false},
        {"line 2 empty", {"ZeltoMain", "leer2.cfg"}, "leer2.cfg", tdb.path().toUtf8() + "\n\n",
         TStartUp::Result::ErrorEnd, " [Fehler] PfadDB ist ungültig!", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetVarGlobal();
        MsgBox::clearShown();
        if (c.file) writeFile(QString("User/") + c.file, c.content);
        TStartUp s;
        EXPECT_EQ(s.Start(c.args), c.result);
        if (c.result == TStartUp::Result::Started) {
            EXPECT_EQ(s.ProgressLines(), kNormalLines);
            EXPECT_EQ(DBBez, tdb.path());
            EXPECT_TRUE(MsgBox::shown().isEmpty());
        } else {
            EXPECT_EQ(s.ProgressLines().last(), c.lastLine);
            EXPECT_EQ(s.ProgressLines().first(), " [1] Das MMI wird vorbereitet ....");
            EXPECT_EQ(MainForm, nullptr);
            ASSERT_EQ(MsgBox::shown().size(), c.pathMessage ? 1 : 0);
            if (c.pathMessage)
                EXPECT_EQ(MsgBox::shown().first().text, "Keine gültiger Datenbankpfad in Datei /USER/" + AktConfig
                                                             + "!\rDie Programmbearbeitung wird abgebrochen!");
        }
    }
}

TEST_F(StartUpTest, UnreachableDatabaseShowsX12ThenTheSplashError)
{
    writeFile("User/PfadDB.CFG", "/nirgends/zelto.fdb\n/tmp\n");
    TStartUp s;
    EXPECT_EQ(s.Start({"ZeltoMain"}), TStartUp::Result::ErrorEnd);
    ASSERT_EQ(MsgBox::shown().size(), 1);
    EXPECT_EQ(MsgBox::shown().first().kind, MsgBox::Kind::Error);
    EXPECT_EQ(MsgBox::shown().first().text, AlgMeldungText(12, "/nirgends/zelto.fdb"));
    EXPECT_EQ(s.ProgressLines(), (QStringList{" [1] Das MMI wird vorbereitet ....",
                                              " [Fehler] Datenbank konnte nicht geöffnet werden!"}));
    EXPECT_EQ(DlgErgebnis, MsgBox::mrOk);
}

TEST_F(StartUpTest, NormalStartCreatesEverythingInTheFixedOrder)
{
    writeFile("User/PfadDB.CFG", tdb.path().toUtf8() + "\n" + cwd.filePath("shared").toUtf8());
    TStartUp s;
    ASSERT_EQ(s.Start({"ZeltoMain"}), TStartUp::Result::Started);
    EXPECT_EQ(s.CreationOrder(), (QStringList{"TMainForm", "TFmBldDlg", "TDM1", "TDBKon", "TDBMab", "TDBPro",
                                              "TDBZef", "TPrnPrevDlg", "TPrnLbDlg", "TLogoDlg"}));
    ASSERT_NE(DM1, nullptr);
    EXPECT_TRUE(DM1->DBProf.isOpen());
    EXPECT_EQ(PfadDB, cwd.filePath("shared"));
    EXPECT_TRUE(QDir(PfadDB + "/Profiles").exists());
    EXPECT_TRUE(QDir(PfadDB + "/Vorlagen").exists());
    EXPECT_EQ(WpFontName, "Calibri");
    EXPECT_EQ(AktBenId, 1);
    EXPECT_EQ(ZefModus, -1);
    EXPECT_EQ(Men[12].DlgName, "ZeitErfDlg");
    EXPECT_EQ(Men[41].DlgName, "LifUbDlg");
    EXPECT_TRUE(Men[4].DlgName.isEmpty());
}

// A start leaves the print system and the spreadsheet writer alone: no printer object (it loads
// Qt's CUPS support, which asks CUPS for its printers), neither libcups nor libxlsxwriter. They
// are loaded on the first print or export.
TEST_F(StartUpTest, AStartLoadsNeitherThePrintSystemNorTheSpreadsheetWriter)
{
    writeFile("User/PfadDB.CFG", tdb.path().toUtf8() + "\n" + cwd.filePath("shared").toUtf8());
    TStartUp s;
    ASSERT_EQ(s.Start({"ZeltoMain"}), TStartUp::Result::Started);
    ASSERT_NE(PrnPrevDlg, nullptr);
    QFile maps("/proc/self/maps");
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QByteArray geladen = maps.readAll();
    for (const char* bibliothek : {"libcupsprintersupport", "libcups.so", "libxlsxwriter", "zelto-xlsx"})
        EXPECT_FALSE(geladen.contains(bibliothek)) << bibliothek;
}

TEST(MainFormStartCounter, CountsStartsInConfigIni)
{
    QTemporaryDir d;
    const QString f = d.filePath("Config.Ini");
    EXPECT_EQ(TMainForm::ZaehleStart(f), 0);   // first start: no file, counter 0
    EXPECT_EQ(TMainForm::ZaehleStart(f), 1);
    QFile file(f);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "AnzLogin=1\n");
    file.close();
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("AnzLogin=abc\n");
    file.close();
    EXPECT_EQ(TMainForm::ZaehleStart(f), 1);   // not a number: starts again at 1
}

// A second start of the real program hands over to the running copy and ends at once.
TEST(SingleInstanceHandOver, SecondCopyRaisesTheFirstAndEnds)
{
    // A folder of temporary files of its own, where the guard listens: a copy of the program that
    // the same account runs meanwhile is no part of this test.
    QTemporaryDir tmp;
    const QByteArray oldTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", tmp.path().toLocal8Bit());
    struct Back { QByteArray v; ~Back() { if (v.isEmpty()) qunsetenv("TMPDIR"); else qputenv("TMPDIR", v); } } back{oldTmp};
    SingleInstance first("MyZeltoXE");
    ASSERT_TRUE(first.tryBecomePrimary());
    QSignalSpy raised(&first, &SingleInstance::activationRequested);
    QTemporaryDir cwd;
    QProcess second;
    second.setWorkingDirectory(cwd.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    second.setProcessEnvironment(env);
    // The first copy answers from its event loop: wait in one.
    QSignalSpy finished(&second, &QProcess::finished);
    QElapsedTimer t;
    t.start();
    second.start(binDir() + "/ZeltoMain", {});
    ASSERT_TRUE(finished.count() > 0 || finished.wait(10000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(raised.count() > 0 || raised.wait(3000));
    // It showed nothing: no path file was needed, no splash error.
    EXPECT_FALSE(QDir(cwd.filePath("User")).exists());
}

// A start made while the running copy is ending (freeing its windows, leaving the database) does
// not hand over to it and end unseen: it waits for that copy to be gone and then runs, or, when
// the copy does not go, says so in German.
TEST(SingleInstanceHandOver, StartWhileTheFirstCopyEndsWaitsAndRuns)
{
    using A = FirstCopy::Answers;
    struct Fall { const char* why; A answers; int goneAfter; bool runs; };
    const Fall faelle[] = {
        {"first copy answers nothing, gone after 3 s", A::Nothing, 3000, true},
        {"first copy answers ending, gone after 3 s", A::Ending, 3000, true},
        {"first copy answers ending and never goes", A::Ending, -1, false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.why);
        OwnTempDir tmp;
        FirstCopy first("MyZeltoXE", f.answers, f.goneAfter);
        ASSERT_TRUE(first.listening());
        QTemporaryDir cwd;
        QProcess second;
        second.setWorkingDirectory(cwd.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("TMPDIR", tmp.path());
        second.setProcessEnvironment(env);
        second.start(binDir() + "/ZeltoMain", {});
        ASSERT_TRUE(second.waitForStarted(10000));
        QElapsedTimer t;
        t.start();
        if (f.runs) {
            // Never ends while the first copy is there; once it has gone, the new copy takes the
            // guard (and then shows its start: here the question for the path file).
            bool took = false;
            while (!took && t.elapsed() < 20000) {
                EXPECT_FALSE(second.waitForFinished(200)) << "ended with " << second.exitCode() << ": "
                                                          << second.readAllStandardError().toStdString();
                if (second.state() == QProcess::NotRunning) break;
                if (first.gone()) {
                    QLocalSocket probe;
                    probe.connectToServer(SingleInstance::socketName("MyZeltoXE"));
                    took = probe.waitForConnected(200);
                }
            }
            EXPECT_TRUE(took);
            EXPECT_GE(t.elapsed(), 2900);
            EXPECT_EQ(first.asked() > 0, true);
        } else {
            // Neither hands over nor runs: says why instead of ending unseen with 0.
            QByteArray err;
            while (!err.contains("kann nicht starten") && t.elapsed() < 20000) {
                second.waitForReadyRead(200);
                err += second.readAllStandardError();
                if (second.state() == QProcess::NotRunning) {
                    err += second.readAllStandardError();
                    EXPECT_NE(second.exitCode(), 0);
                    break;
                }
            }
            EXPECT_TRUE(QString::fromUtf8(err).contains(SingleInstance::failedText())) << err.toStdString();
            EXPECT_GE(t.elapsed(), 9500);
        }
        second.kill();
        second.waitForFinished(5000);
    }
}

// A database the start cannot use gives a German message that says why, then the splash error.
TEST_F(StartUpTest, ForeignOrUnreadableDatabaseIsSaidInGerman)
{
    const QString fremd = cwd.filePath("fremd.fdb");
    {
        zdb::Database x;
        x.create(fremd, 4096, false);
        x.executeImmediate("CREATE TABLE FREMD (A INTEGER)");
    }
    struct Fall { const char* why; QString db; const char* user; QString text; };
    const Fall faelle[] = {
        {"tables of another schema", fremd, nullptr,
         "Die Datenbank <" + fremd + "> ist keine Datenbank dieses Systems: ihr fehlen die Tabellen des Programms."},
        {"an account without rights on the tables", tdb.path(), "FREMDER",
         "Keine Berechtigung: das Konto <FREMDER> darf die Tabellen der Datenbank <" + tdb.path() + "> nicht lesen."},
    };
    const QByteArray oldUser = qgetenv("ISC_USER");
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.why);
        MsgBox::clearShown();
        writeFile("User/PfadDB.CFG", f.db.toUtf8() + "\n/tmp\n");
        if (f.user) qputenv("ISC_USER", f.user);
        TStartUp s;
        EXPECT_EQ(s.Start({"ZeltoMain"}), TStartUp::Result::ErrorEnd);
        if (f.user) { if (oldUser.isEmpty()) qunsetenv("ISC_USER"); else qputenv("ISC_USER", oldUser); }
        EXPECT_EQ(MsgBox::shownTexts(), QStringList{f.text});
        EXPECT_EQ(s.ProgressLines().last(), " [Fehler] Datenbank konnte nicht geöffnet werden!");
    }
}

// A path line of 10 MB: the message comes at once and shows the start and end of the name.
TEST_F(StartUpTest, AHugePathLineGivesItsMessageAtOnce)
{
    const QByteArray name = "/nirgends/" + QByteArray(10 * 1024 * 1024, 'x') + "/ende.fdb";
    writeFile("User/PfadDB.CFG", name + "\n/tmp\n");
    QElapsedTimer t;
    t.start();
    TStartUp s;
    EXPECT_EQ(s.Start({"ZeltoMain"}), TStartUp::Result::ErrorEnd);
    EXPECT_LT(t.elapsed(), 1000);
    ASSERT_EQ(MsgBox::shown().size(), 1);
    const QString shown = MsgBox::shown().first().text;
    EXPECT_LT(shown.size(), 1000);
    EXPECT_TRUE(shown.contains("/nirgends/xxx")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("xxx/ende.fdb")) << shown.toStdString();
    EXPECT_TRUE(shown.contains(" … "));
}

// The program ends with the address book open as its close does: the child windows are closed
// (each frees itself later), the event loop ends at once and the start's objects go as the
// program's scope ends. No child window may outlive the data modules it was made on.
TEST_F(StartUpTest, EndingWithTheAddressBookOpenFreesTheWindowBeforeTheDataModules)
{
    writeFile("User/PfadDB.CFG", tdb.path().toUtf8() + "\n" + cwd.filePath("shared").toUtf8());
    QPointer<QWidget> adressbuch;
    bool vorDenDaten = false;
    {
        TMainForm::RegisterZeltoForms();
        TStartUp s;
        ASSERT_EQ(s.Start({"ZeltoMain"}), TStartUp::Result::Started);
        MainForm->LadeForm(7);
        for (QMdiSubWindow* w : MainForm->Mdi()->subWindowList()) adressbuch = w->widget();
        ASSERT_NE(adressbuch.data(), nullptr);
        QObject::connect(adressbuch.data(), &QObject::destroyed, [&] { vorDenDaten = DM1 != nullptr; });
        EXPECT_TRUE(MainForm->SchliesseKindFenster());
    }
    EXPECT_TRUE(adressbuch.isNull());
    EXPECT_TRUE(vorDenDaten);
    for (int n = 1; n <= MaxMen; ++n) TMainForm::UnregisterForm(n);   // the other tests register their own
}
