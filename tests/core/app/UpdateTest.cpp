// The update check on the version markers in program files, the updater start, the info box.
#include "support/ViewerTestEnv.h"
#include "core/app/HelpDialog.h"
#include "core/app/HelpLink.h"
#include "core/messages/MessAlgText.h"
#include "core/app/ProgramUpdate.h"
#include "platform/MsgBox.h"
#include "shared/VarGlobal.h"
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

using namespace ProgramUpdate;
using viewertest::waitFor;

namespace {

// A file standing in for a program: some bytes, a false start, the marker (unless empty), more bytes.
void writeProgram(const QString& path, const QString& version, qsizetype padding = 5000)
{
    // Opening a file for writing does not create missing folders, so the folder is made first. The
    // ASSERT below leaves only this helper when it fails; the calling test runs on.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(padding, '\x7f'));
    // The length 15 is given because the text ends in a zero byte, at which the constructor
    // without a length would stop. This entry and the next take 15 + 18 bytes, so the full marker
    // begins at padding + 33.
    f.write(QByteArray("ZELTO-VERSION:\0", 15));  // the search text itself stands in programs too
    f.write("ZELTO-VERSION:1.2;");                  // not four numbers
    // With an empty version the file still holds both false starts, so an empty result shows that
    // neither was taken for a version.
    if (!version.isEmpty()) f.write("ZELTO-VERSION:" + version.toLatin1() + ";");
    f.write(QByteArray(padding, '\0'));
}

TEST(ProgramVersion, MarkerOfTheBuiltPrograms)
{
    // Unlike the small files made below, these are real executables, so the marker has to be found
    // among their code and data.
    EXPECT_EQ(FileVersionString(ZELTO_BIN_DIR "/ZeltoMain"), ZeltoVersion());
    EXPECT_EQ(FileVersionString(ZELTO_BIN_DIR "/ZeltoHelpViewer"), ZeltoVersion());
    EXPECT_EQ(ZeltoVersion().split('.').size(), 4);
}

TEST(ProgramVersion, MarkerInFiles)
{
    // The boundary case has padding 1048576 - 40 = 1048536, so its marker begins at 1048569: seven
    // bytes, "ZELTO-V", lie before the megabyte boundary and the rest after it. A search by
    // separate megabyte blocks without overlap would miss it.
    QTemporaryDir tmp;
    struct Case {
        const char* name;
        QString version;
        qsizetype padding;
        QString expected;
    } cases[] = {
        {"small file", "1.10.0.3", 100, "1.10.0.3"},
        {"marker at a megabyte boundary", "10.3.2.7", (1 << 20) - 40, "10.3.2.7"},
        {"far into a large file", "2.0.0.1", 3 << 20, "2.0.0.1"},
        {"no marker", "", 100, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases write the same path. Opening with WriteOnly truncates, so the last case finds
        // no marker left over from the longer file before it.
        const QString path = tmp.path() + "/prog";
        writeProgram(path, c.version, c.padding);
        EXPECT_EQ(FileVersionString(path), c.expected);
    }
    // A file that does not exist and one of zero bytes both give an empty version, the same answer
    // as a file without a marker.
    EXPECT_EQ(FileVersionString(tmp.path() + "/gibt-es-nicht"), "");
    QFile leer(tmp.path() + "/leer");
    ASSERT_TRUE(leer.open(QIODevice::WriteOnly));
    leer.close();
    EXPECT_EQ(FileVersionString(leer.fileName()), "");
}

TEST(ProgramVersion, Order)
{
    struct Case {
        const char *candidate, *current;
        bool newer;
    } cases[] = {
        {"1.10.0.0", "1.9.0.0", true}, {"1.9.0.0", "1.10.0.0", false}, {"1.9.0.0", "1.9.0.0", false},
        {"2.0.0.0", "1.99.99.99", true}, {"1.0.0.10", "1.0.0.9", true}, {"1.0.1.0", "1.0.0.99", true},
    };
    for (const Case& c : cases) EXPECT_EQ(IsNewer(c.candidate, c.current), c.newer) << c.candidate << " vs " << c.current;
}

TEST(ProgramVersion, VerNrDropsTheLastNumber)
{
    InitVerNr();
    const QString v = ZeltoVersion();
    EXPECT_EQ(VerNr, v.left(v.lastIndexOf('.')));
    EXPECT_EQ(VerNr.split('.').size(), 3);
}

TEST(UpdateCheck, ComparesProgramAndUpdateFolder)
{
    struct Case {
        const char* name;
        const char* local;   // nullptr: no program file
        const char* update;  // nullptr: no program file in the update folder
        bool useUpdateDir;   // false: setting 2 empty
        bool sign;
        const char* verNetz;
    } cases[] = {
        {"newer in the update folder", "1.9.0.0", "1.10.0.0", true, true, "1.10.0.0"},
        {"older in the update folder", "1.10.0.0", "1.9.0.0", true, false, "1.9.0.0"},
        {"equal", "10.3.2.7", "10.3.2.7", true, false, "10.3.2.7"},
        {"update folder without the program", "1.0.0.0", nullptr, true, false, ""},
        {"update file without version", "1.0.0.0", "", true, false, ""},
        {"own program file unreadable", nullptr, "2.0.0.0", true, false, "2.0.0.0"},
        {"no update folder set", "1.0.0.0", "2.0.0.0", false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // CheckUpdate leaves what it read in the globals VerLocal and VerNetz. They are reset so
        // that a value from the case before cannot satisfy the checks below.
        ResetVarGlobal();
        QTemporaryDir tmp;
        const QString prg = tmp.path() + "/Programm";
        const QString upd = tmp.path() + "/Update Ordner";
        QDir().mkpath(prg);
        QDir().mkpath(upd);
        // A null pointer writes no file, while an empty string writes a file that holds only the
        // false starts. Both read as an empty version.
        if (c.local) writeProgram(prg + "/ZeltoMain", c.local);
        if (c.update) writeProgram(upd + "/ZeltoMain", c.update);
        EXPECT_EQ(CheckUpdate(c.useUpdateDir ? upd : QString(), prg), c.sign);
        EXPECT_EQ(VerLocal, QString(c.local ? c.local : ""));
        EXPECT_EQ(VerNetz, QString(c.verNetz));
    }
}

class UpdaterStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        MsgBox::clearShown();
        prg = tmp.path() + "/Zelto Programm";
        QDir().mkpath(prg);
        // StartUpdate is not told the program folder, so the tests set it here; TearDown sets it
        // back for the tests that follow.
        HelpLink::setProgramDir(prg);
    }
    void TearDown() override { HelpLink::setProgramDir({}); }
    // An updater that writes its arguments, one a line, beside itself.
    void installUpdater()
    {
        QFile f(prg + "/UpdZelto");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The arguments go to a temporary name that is renamed at the end, so args.txt is complete
        // as soon as it exists. Quoting "$@" keeps an argument with blanks on one line.
        f.write("#!/bin/sh\nout=\"$(dirname \"$0\")/args.txt\"\n: > \"$out.tmp\"\n"
                "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$out.tmp\"; done\nmv \"$out.tmp\" \"$out\"\n");
        f.close();
        // Without the execute right the script could not be started as a program.
        f.setPermissions(f.permissions() | QFile::ExeOwner);
    }
    QStringList updaterArgs()
    {
        QFile f(prg + "/args.txt");
        // The updater runs as a process of its own, so its file may appear only after StartUpdate
        // has returned. The placeholder is a single entry and can match neither the expected list
        // nor its size of 4.
        if (!waitFor([&] { return f.exists(); }, 5000) || !f.open(QIODevice::ReadOnly)) return {"<not started>"};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    QTemporaryDir tmp;
    QString prg;
    // The blank in this path and in the program folder would show up as extra arguments if the
    // command line were split at blanks.
    const QString upd = "/mnt/Update Server/Zelto";
};

TEST_F(UpdaterStart, StartsTheUpdaterWithItsFourArguments)
{
    installUpdater();
    // The order is update folder, program folder, program file, and the program folder once more.
    EXPECT_EQ(UpdaterArguments(upd, prg), QStringList({upd, prg, prg + "/ZeltoMain", prg}));
    MsgBox::queueAnswer(MsgBox::mrYes);
    EXPECT_TRUE(StartUpdate(upd, false, nullptr, nullptr));
    ASSERT_EQ(MsgBox::shown().size(), 1);
    EXPECT_EQ(MsgBox::shown()[0].text, AlgMeldungText(1));
    EXPECT_EQ(MsgBox::shown()[0].kind, MsgBox::Kind::Confirmation);
    EXPECT_EQ(updaterArgs(), QStringList({upd, prg, prg + "/ZeltoMain", prg}));
}

TEST_F(UpdaterStart, AnswersAndChildWindows)
{
    // X-1 is asked first; X-4 follows only when child windows are open. The callback that closes
    // them runs after both are answered yes, and its false result stops the start.
    installUpdater();
    struct Case {
        const char* name;
        QList<int> answers;
        bool childrenOpen;
        bool childrenClose;
        bool started;
        int asked;
        bool closeCalled;
    } cases[] = {
        {"X-1 declined", {MsgBox::mrNo}, false, true, false, 1, false},
        {"X-4 declined: no window closed", {MsgBox::mrYes, MsgBox::mrNo}, true, true, false, 2, false},
        {"a child window refuses", {MsgBox::mrYes, MsgBox::mrYes}, true, false, false, 2, true},
        {"child windows closed", {MsgBox::mrYes, MsgBox::mrYes}, true, true, true, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A file left by an earlier case would pass for a start in this one.
        QFile::remove(prg + "/args.txt");
        MsgBox::clearShown();
        for (int a : c.answers) MsgBox::queueAnswer(a);
        bool closeCalled = false;
        const bool r = StartUpdate(upd, c.childrenOpen, [&] { closeCalled = true; return c.childrenClose; }, nullptr);
        EXPECT_EQ(r, c.started);
        EXPECT_EQ(closeCalled, c.closeCalled);
        ASSERT_EQ(MsgBox::shown().size(), c.asked);
        if (c.asked == 2) EXPECT_EQ(MsgBox::shown()[1].text, AlgMeldungText(4));
        if (c.started) EXPECT_EQ(updaterArgs().size(), 4);
        else {
            // Nothing signals that a process was not started, so a wrongly started updater gets
            // 100 ms to write its file before the check.
            QCoreApplication::processEvents();
            QThread::msleep(100);
            EXPECT_FALSE(QFile::exists(prg + "/args.txt"));
        }
    }
}

TEST_F(UpdaterStart, MissingUpdaterIsReportedAndTheProgramStays)
{
    // No updater is installed here. The question still comes first, so the error is the second
    // box, and the false result tells the caller that no update is under way.
    MsgBox::queueAnswer(MsgBox::mrYes);
    EXPECT_FALSE(StartUpdate(upd, false, nullptr, nullptr));
    ASSERT_EQ(MsgBox::shown().size(), 2);
    EXPECT_EQ(MsgBox::shown()[1].kind, MsgBox::Kind::Error);
    EXPECT_TRUE(MsgBox::shown()[1].text.contains("UpdZelto"));
    EXPECT_TRUE(MsgBox::shown()[1].text.contains("nicht gefunden"));
}

TEST(InfoBox, ShowsNameVersionAndNotice)
{
    THelpDlg dlg;
    // The dialog is shown without its own event loop, so the test can go on to read the labels and
    // click the button itself.
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), "Info");
    EXPECT_EQ(dlg.findChild<QLabel*>("LVersion")->text(), ZeltoVersion());
    EXPECT_FALSE(dlg.findChild<QLabel*>("Label1")->text().isEmpty());
    EXPECT_FALSE(dlg.findChild<QLabel*>("Label3")->text().isEmpty());
    EXPECT_EQ(dlg.findChild<QLabel*>("Im1")->size(), QSize(39, 39));
    dlg.findChild<QPushButton*>("BtnOk")->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_FALSE(dlg.isVisible());
}

} // namespace
