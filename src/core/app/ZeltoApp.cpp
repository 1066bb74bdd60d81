#include "core/app/ZeltoApp.h"
#include "core/app/MainForm.h"
#include "core/data/DM1.h"
#include "core/data/NoPermission.h"
#include "core/messages/MessAlgText.h"
#include "platform/MsgBox.h"
#include "platform/WaitCursor.h"
#include "platform/db/BackgroundReader.h"
#include "platform/db/DataSet.h"
#include "shared/VarGlobal.h"
#include <QtCore/QElapsedTimer>
#include <QtCore/QLibraryInfo>
#include <QtCore/QLocale>
#include <QtCore/QTranslator>
#include <QtCore/QSocketNotifier>
#include <QtGui/QSessionManager>
#include "platform/TerminationSignals.h"
#include <csignal>
#include <filesystem>
#include <ios>
#include <sys/socket.h>
#include <cerrno>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace {

bool g_lost = false;          // the attachment is gone and not back yet
bool g_reporting = false;     // a box of the guard is open
bool g_ending = false;        // ending in order after a signal
quint64 g_action = 0;         // counts user actions (input events)
quint64 g_lostShownFor = ~quint64(0);
QElapsedTimer g_lastAttempt;
int g_signalFds[2] = {-1, -1};

bool isUserAction(const QEvent* e)
{
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::Shortcut:
    case QEvent::Close:
        return true;
    default:
        return false;
    }
}

QString databaseName()
{
    if (DM1 && !DM1->DBProf.connection().isEmpty()) return DM1->DBProf.connection();
    return DBBez;
}

QString lostText()
{
    return "Die Verbindung zur Datenbank <" + databaseName() + "> ist unterbrochen (Server beendet oder neu "
           "gestartet, Netzwerk unterbrochen oder Verbindung vom Administrator beendet).\n"
           "Ungespeicherte Änderungen bleiben in ihren Fenstern erhalten. Sobald die Datenbank wieder "
           "erreichbar ist, wird bei der nächsten Aktion neu verbunden; danach können sie gespeichert werden.";
}

QString withDetail(const QString& sentence, const QString& detail)
{
    return detail.trimmed().isEmpty() ? sentence : sentence + "\n\n" + detail.trimmed();
}

} // namespace

ZeltoApplication::ZeltoApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    // A desktop logout asks every window's save question; a refused close keeps the session.
    connect(this, &QGuiApplication::commitDataRequest, this, [](QSessionManager& m) {
        if (!MainForm || !MainForm->isVisible() || !m.allowsInteraction()) return;
        const bool closed = MainForm->close();
        m.release();
        if (!closed) m.cancel();
    });
}

ZeltoApplication::~ZeltoApplication() = default;

void ZeltoApplication::UseGermanTexts(QCoreApplication* app)
{
    // A C or POSIX locale (a server's, a fresh account's) has no currency and no group separator:
    // the program then uses the Swiss German formats of the firm.
    const QLocale system = QLocale::system();
    if (system.language() == QLocale::C || system.name() == "C" || system.name() == "POSIX")
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Switzerland));
    // Qt's own dialogs and buttons in German, whatever the system's language.
    auto* qt = new QTranslator(app);
    if (qt->load(QLocale(QLocale::German, QLocale::Switzerland), "qtbase", "_",
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    else
        delete qt;
}

bool ZeltoApplication::ending() { return g_ending; }
bool ZeltoApplication::connectionLost() { return g_lost; }

bool ZeltoApplication::notify(QObject* receiver, QEvent* e)
{
    if (!g_ending && isUserAction(e) && !g_reporting) {
        ++g_action;
        // The user acts again: try once to attach, at most once a second while the server is away.
        if (g_lost && (!g_lastAttempt.isValid() || g_lastAttempt.elapsed() >= 1000)) reconnect();
        else if (!g_lost) checkConnection();
    }
    try {
        return QApplication::notify(receiver, e);
    } catch (...) {
        reportError(std::current_exception());
    }
    return true;
}

bool ZeltoApplication::checkConnection()
{
    if (!DM1 || !DM1->DBProf.isOpen() || g_ending) return !g_lost;
    // A right was refused: a new attachment gets the rights the administrator granted meanwhile.
    if (NoPermission::takeReattach()) {
        zdb::BackgroundReader::closeIdle();
        return reconnect();
    }
    // One round trip without a transaction: cheap enough for every key and click.
    try {
        DM1->DBProf.ping();
        return true;
    } catch (const zdb::Error& e) {
        if (!e.isConnectionLost() && !e.isConnectionFailure()) return true;
    }
    // Gone while nobody acted (a server restarted meanwhile): attached again before the action
    // runs, so that it neither fails nor speaks when the server is back. A server still away is
    // met by the action, which says so.
    g_lost = true;
    return reconnect();
}

bool ZeltoApplication::reconnect()
{
    if (!DM1) return false;
    g_lastAttempt.start();
    try {
        DM1->DBProf.reconnect();
        zdb::DataSet::reopenUnchanged(DM1->DBProf);
    } catch (const zdb::Error&) {
        return false;
    }
    g_lost = false;
    g_lostShownFor = ~quint64(0);
    // The pause between attempts is for a server that is away; a later loss may try at once.
    g_lastAttempt.invalidate();
    return true;
}

QString ZeltoApplication::errorText(std::exception_ptr ep)
{
    try {
        std::rethrow_exception(ep);
    } catch (const zdb::Error& e) {
        if (e.isConnectionLost()) return lostText();
        if (e.isNoPermission()) return NoPermission::text(e, databaseName());
        if (e.isConflict()) return AlgMeldungText(3);
        if (e.isRowMissing()) return e.message();
        if (e.isKeyViolation() || e.isForeignKeyViolation()) return withDetail(AlgMeldungText(5), e.message());
        if (e.isUnknownTable())
            return withDetail("Die Datenbank <" + databaseName() + "> ist keine Datenbank dieses Systems: "
                              "eine Tabelle fehlt.", e.message());
        return withDetail("Die Aktion konnte wegen eines Datenbankfehlers nicht ausgeführt werden.", e.message());
    } catch (const std::filesystem::filesystem_error& e) {
        return withDetail("Eine Datei konnte nicht gelesen oder geschrieben werden.", QString::fromLocal8Bit(e.what()));
    } catch (const std::ios_base::failure& e) {
        return withDetail("Eine Datei konnte nicht gelesen oder geschrieben werden.", QString::fromLocal8Bit(e.what()));
    } catch (const std::bad_alloc&) {
        return "Die Aktion konnte nicht ausgeführt werden: zu wenig Arbeitsspeicher.";
    } catch (const std::exception& e) {
        return withDetail("Die Aktion konnte wegen eines Fehlers nicht ausgeführt werden.", QString::fromLocal8Bit(e.what()));
    } catch (...) {
        return "Die Aktion konnte wegen eines unbekannten Fehlers nicht ausgeführt werden.";
    }
}

void ZeltoApplication::reportError(std::exception_ptr ep)
{
    if (g_ending) return;   // the attachment was closed on purpose: nothing to tell
    bool lost = false;
    try { std::rethrow_exception(ep); } catch (const zdb::Error& e) { lost = e.isConnectionLost(); } catch (...) {}
    if (lost) {
        g_lost = true;
        // Once per user action: a timer failing again meanwhile adds no further box.
        if (g_lostShownFor == g_action) return;
        g_lostShownFor = g_action;
    }
    if (g_reporting) return;
    g_reporting = true;
    // The action that failed is over: no busy cursor stays over the message or after it.
    WaitCursor::clearAll();
    try {
        MsgBox::error(errorText(ep));
    } catch (...) {
    }
    g_reporting = false;
}

// ---------------------------------------------------------------------------------------------
// Signals: blocked in every thread from the start (see TerminationSignals); one thread of ours
// takes them with sigwait and hands them to the event loop through a socket pair. A signal that
// comes while a program is being started (the only time they are unblocked) reaches the same
// socket through a handler.

namespace {
// Whatever hangs (a long step of the start that processes no events, a server that does not
// answer), the program is gone 1.5 s after it was told to end: a thread of ours waits on this
// pipe from the start, and a byte written to it (safe in a signal handler too) starts its time.
int g_watchdogFds[2] = {-1, -1};
constexpr int kWatchdogMs = 1500;

void armExitWatchdog()
{
    const char c = 1;
    if (g_watchdogFds[1] >= 0) {
        [[maybe_unused]] auto n = ::write(g_watchdogFds[1], &c, 1);
    }
}

void startExitWatchdog()
{
    if (::pipe2(g_watchdogFds, O_CLOEXEC) != 0) return;
    std::thread([] {
        char c = 0;
        for (;;) {
            const ssize_t r = ::read(g_watchdogFds[0], &c, 1);
            if (r == 1) break;
            if (r < 0 && errno == EINTR) continue;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kWatchdogMs));
        ::_exit(0);
    }).detach();
}

void signalHandler(int sig)
{
    armExitWatchdog();
    const char c = char(sig);
    [[maybe_unused]] auto n = ::write(g_signalFds[0], &c, 1);
}
}

void ZeltoApplication::blockTerminationSignals() { TerminationSignals::block(); }

void ZeltoApplication::catchTerminationSignals()
{
    if (g_signalFds[0] < 0) {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalFds) != 0) return;
        m_signalNotifier = new QSocketNotifier(g_signalFds[1], QSocketNotifier::Read, this);
        connect(m_signalNotifier, &QSocketNotifier::activated, this, &ZeltoApplication::onSignal);
        TerminationSignals::block();
        startExitWatchdog();
        std::thread([] {
            const sigset_t set = TerminationSignals::set();
            for (;;) {
                int sig = 0;
                if (sigwait(&set, &sig) == 0) signalHandler(sig);
            }
        }).detach();
    }
    // Replaces a handler the database client installed at its first attachment.
    struct sigaction sa {};
    sa.sa_handler = signalHandler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &sa, nullptr);
}

void ZeltoApplication::onSignal()
{
    char c = 0;
    [[maybe_unused]] auto n = ::read(g_signalFds[1], &c, 1);
    endInOrder();
}

void ZeltoApplication::endInOrder()
{
    if (g_ending) return;
    g_ending = true;
    if (g_watchdogFds[1] < 0) startExitWatchdog();
    armExitWatchdog();
    if (DM1) {
        try { DM1->IB1.rollback(); } catch (...) {}
        try { DM1->IBP.rollback(); } catch (...) {}
        zdb::BackgroundReader::closeIdle();
        try { DM1->DBProf.close(); } catch (...) {}
    }
    QCoreApplication::exit(0);
}
