// The help window in this process: requests through the request file, activation, the manual.
#include "support/ViewerTestEnv.h"
#include "helpviewer/AdoHilfe.h"
#include "platform/Broadcast.h"
#include "platform/MsgBox.h"
#include "shared/VarGlobal.h"
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <gtest/gtest.h>
#include <memory>

using viewertest::waitFor;

namespace {

// These tests drive one THelpForm inside the test process, with its manual, request file and
// status file kept by env. A typical test makes a manual, activates the form, writes a request,
// calls handleRequest() and then compares the page shown with what is left in the request file.
// The order matters: the manual has to exist before the first activation loads it, and a request
// counts only after that activation. Failures the form reports are read back from the messages
// MsgBox recorded, which SetUp() empties before each test.
class HelpViewerFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MsgBox::clearShown();
        // The window finds its per-user folder as the program does (here in the test's own folder).
        env.dataDir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Kastrel/Zelto ZU103";
        // Tests write and delete files below this folder, so a location outside the test's own
        // root fails SetUp(), and the test body then does not run.
        ASSERT_TRUE(env.dataDir.startsWith(env.root()));
    }
    // Shows the form and waits for its first activation.
    void activate(THelpForm& form)
    {
        form.show();
        form.activateWindow();
        // Activation comes from the window system through events, so it is polled for up to five
        // seconds. A fatal assertion here leaves only this helper, not the calling test.
        ASSERT_TRUE(waitFor([&] { return form.Aktiv(); }, 5000));
    }
    viewertest::Env env;
};

TEST_F(HelpViewerFormTest, SetsTheDataFolderAndTheFixedWindow)
{
    THelpForm form;
    // Constructing the form is enough to set the folder; it is neither shown nor activated in this
    // test.
    EXPECT_EQ(AktDataDir.toStdString(), env.dataDir.toStdString());
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("Hilfeanzeige für Zelto-ZI102"));
    EXPECT_EQ(form.size(), QSize(866, 586));
    EXPECT_FALSE(form.Aktiv());
}

// One row of the request table. "<missing>" serves in both file fields, since readRequest() is
// expected to give the same text when there is no file.
struct RequestCase {
    const char* name;
    QByteArray file;       // "<missing>": no request file
    int page;              // the page shown afterwards (the form starts on page 5)
    QByteArray fileAfter;  // the request file afterwards
};

TEST_F(HelpViewerFormTest, RequestsTurnThePageAndEmptyTheFile)
{
    // Fifteen pages put 12 within the manual and 99 beyond it.
    ASSERT_TRUE(viewertest::makePdf(env.manual(), 15));
    const QByteArray tag = "Guog hgm lfsc Cwdrerudfu2";
    // A request that is understood empties the file even if the page does not change: 99 leaves
    // page 5 but is used up. One that is not understood leaves both as they were. A blank first
    // line is not an empty file: the 3 below it is not read, and page 1 is not shown.
    const RequestCase cases[] = {
        {"page with tag line", "12\r\n" + tag + "\r\n", 12, ""},
        {"empty file means page 1", "", 1, ""},
        {"blanks around the number", " 7 \r\n", 7, ""},
        {"not a number", "abc\r\n", 5, "abc\r\n"},
        {"empty first line", "\r\n3\r\n", 5, "\r\n3\r\n"},
        {"no request file", "<missing>", 5, "<missing>"},
        {"beyond the last page", "99\r\n", 5, ""},
    };
    THelpForm form;
    activate(form);
    ASSERT_EQ(form.pageCount(), 15);
    for (const RequestCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from page 5, so an expected 5 means the page did not move, whatever the
        // row before left behind.
        env.writeRequest("5\r\n");
        form.handleRequest();
        ASSERT_EQ(form.currentPage(), 5);
        // The page 5 request emptied the file but left it in place, so this row has to delete it.
        if (c.file == "<missing>") QFile::remove(env.requestFile());
        else env.writeRequest(c.file);
        form.handleRequest();
        EXPECT_EQ(form.currentPage(), c.page);
        EXPECT_EQ(env.readRequest(), c.fileAfter);
        EXPECT_FALSE(form.closePending());
    }
    // Unreadable and out-of-range requests pass without a message to the user.
    EXPECT_TRUE(MsgBox::shown().isEmpty());
}

TEST_F(HelpViewerFormTest, RequestBeforeFirstActivationIsIgnoredAndKept)
{
    ASSERT_TRUE(viewertest::makePdf(env.manual(), 6));
    THelpForm form;
    env.writeRequest("4\r\nGuog hgm lfsc Cwdrerudfu2\r\n");
    form.handleRequest();
    // Page 0 means that no manual is loaded yet.
    EXPECT_EQ(form.currentPage(), 0);
    EXPECT_EQ(env.readRequest(), "4\r\nGuog hgm lfsc Cwdrerudfu2\r\n");

    activate(form);
    // Activation opens page 1 and does not pick up the waiting request; page 4 comes only with the
    // next handleRequest().
    EXPECT_EQ(form.currentPage(), 1);
    form.handleRequest();
    EXPECT_EQ(form.currentPage(), 4);
    EXPECT_EQ(env.readRequest(), "");
}

TEST_F(HelpViewerFormTest, BroadcastReachesTheForm)
{
    ASSERT_TRUE(viewertest::makePdf(env.manual(), 4));
    Broadcast message(QString::fromLatin1(HelpViewer::Message));
    ASSERT_TRUE(message.listen());
    THelpForm form;
    // The form is declared after the listener and so destroyed first; as receiver of the
    // connection it is disconnected by Qt at that point.
    QObject::connect(&message, &Broadcast::received, &form, &THelpForm::handleRequest);
    activate(form);
    env.writeRequest("3\r\n");
    EXPECT_GE(Broadcast::send("Our broadcast message"), 1);
    // The page may turn only once events are processed, so it is polled rather than read straight
    // after send().
    EXPECT_TRUE(waitFor([&] { return form.currentPage() == 3; }, 5000));
}

TEST_F(HelpViewerFormTest, PageZeroClosesTheWindowAfterTheTimer)
{
    ASSERT_TRUE(viewertest::makePdf(env.manual(), 4));
    THelpForm form;
    activate(form);
    env.writeRequest("0\r\n");
    form.handleRequest();
    EXPECT_TRUE(form.closePending());
    EXPECT_TRUE(form.isVisible());  // not at once: the timer closes it
    // The request is used up at once, while the window is still open.
    EXPECT_EQ(env.readRequest(), "");
    EXPECT_TRUE(waitFor([&] { return !form.isVisible(); }, 5000));
}

TEST_F(HelpViewerFormTest, ReactivationKeepsTheManualAndItsPage)
{
    ASSERT_TRUE(viewertest::makePdf(env.manual(), 6));
    THelpForm form;
    activate(form);
    env.writeRequest("3\r\n");
    form.handleRequest();
    ASSERT_EQ(form.currentPage(), 3);
    QEvent activation(QEvent::WindowActivate);
    QApplication::sendEvent(&form, &activation);
    // sendEvent() delivers directly; this also runs whatever the activation handler may have
    // posted. Page 1 here would mean that the manual had been loaded afresh.
    QCoreApplication::processEvents();
    EXPECT_EQ(form.currentPage(), 3);
    EXPECT_TRUE(MsgBox::shown().isEmpty());
}

// The status file follows what the viewer does: activation and the page of a request; tearing the
// window down writes nothing (its view signals a page change then, from a form that is half gone).
TEST_F(HelpViewerFormTest, StatusFollowsTheViewerAndNotItsTeardown)
{
    ASSERT_TRUE(viewertest::makePdf(env.manual(), 6));
    // Held by pointer so that the form can be destroyed before the last check.
    auto form = std::make_unique<THelpForm>();
    activate(*form);
    EXPECT_EQ(env.status("Aktiv"), 1);
    EXPECT_EQ(env.status("Seite"), 1);
    env.writeRequest("3\r\n");
    form->handleRequest();
    EXPECT_EQ(env.status("Seite"), 3);

    // With the file gone, any write during teardown shows up as a new file, even one that repeats
    // page 3.
    ASSERT_TRUE(QFile::remove(env.statusFile()));
    form->close();
    form.reset();
    QCoreApplication::processEvents();
    EXPECT_FALSE(QFile::exists(env.statusFile())) << env.status("Seite");
}

TEST_F(HelpViewerFormTest, MissingOrBrokenManualIsReportedOnce)
{
    struct Case {
        const char* name;
        QByteArray content;  // empty: no file
        const char* says;
    } cases[] = {
        {"missing", "", "wurde nicht gefunden"},
        {"broken", "dies ist kein PDF", "beschädigt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The count of exactly one message below holds per case, so the previous case's message
        // has to go.
        MsgBox::clearShown();
        QFile::remove(env.manual());
        if (!c.content.isEmpty()) {
            // The inner scope closes the file, and so flushes its content, before the form opens
            // it.
            QFile f(env.manual());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.content);
        }
        THelpForm form;
        activate(form);
        ASSERT_TRUE(waitFor([] { return !MsgBox::shown().isEmpty(); }, 5000));
        ASSERT_EQ(MsgBox::shown().size(), 1);
        EXPECT_EQ(MsgBox::shown()[0].kind, MsgBox::Kind::Error);
        EXPECT_TRUE(MsgBox::shown()[0].text.contains(QString::fromUtf8(c.says))) << MsgBox::shown()[0].text.toStdString();
        EXPECT_TRUE(MsgBox::shown()[0].text.contains("Beschrieb ZeltoMain.pdf"));
        // The window itself says which file it looked for and where, instead of staying grey.
        auto* hinweis = form.findChild<QLabel*>("LHinweis");
        ASSERT_TRUE(hinweis);
        EXPECT_TRUE(hinweis->isVisible());
        EXPECT_TRUE(hinweis->text().contains("Beschrieb ZeltoMain.pdf"));
        EXPECT_TRUE(hinweis->text().contains(QDir::toNativeSeparators(QFileInfo(env.manual()).absolutePath())))
            << hinweis->text().toStdString();

        // Another activation does not repeat the message; a request does no harm.
        QEvent activation(QEvent::WindowActivate);
        QApplication::sendEvent(&form, &activation);
        QCoreApplication::processEvents();
        EXPECT_EQ(MsgBox::shown().size(), 1);
        env.writeRequest("2\r\n");
        form.handleRequest();
        // Without a manual, page 2 cannot be shown and the page stays 0, which is not taken for
        // the request 0 that closes the window.
        EXPECT_EQ(form.currentPage(), 0);
        EXPECT_TRUE(form.isVisible());
    }
}

} // namespace
