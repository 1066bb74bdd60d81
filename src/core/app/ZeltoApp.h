#pragma once
// The application object of ZeltoMain: one guard around every user action. Event dispatch and
// timers run through notify(): an error no window handled is shown in German and the program
// goes on. A lost connection to the database is said as such; the next user action attaches
// again. SIGTERM, SIGINT and SIGHUP end the program in order without questions; a desktop
// session end runs the normal close with its questions.
#include <QtWidgets/QApplication>
#include <exception>

class QSocketNotifier;

class ZeltoApplication : public QApplication {
    Q_OBJECT
public:
    ZeltoApplication(int& argc, char** argv);
    ~ZeltoApplication() override;

    bool notify(QObject* receiver, QEvent* e) override;

    // Qt's own dialogs in German (Qt's translations), and under a C or POSIX locale the Swiss
    // German formats (CHF, ’ between thousands, day.month.year).
    static void UseGermanTexts(QCoreApplication* app);

    // The German text shown for an error (the catalogue's message where one fits).
    static QString errorText(std::exception_ptr e);
    // Shows an error as the guard does; a lost connection marks the database for reconnecting.
    static void reportError(std::exception_ptr e);

    // The connection to the database was lost and is not back yet.
    static bool connectionLost();
    // Attaches again after a lost connection: statements are prepared anew and the datasets
    // without edits read again. True when attached.
    static bool reconnect();
    // Before a user action, and before a save that no user action started (a timer's): asks
    // whether the attachment still stands and attaches again when it went while nobody acted.
    // True when attached.
    static bool checkConnection();

    // Blocks SIGTERM, SIGINT and SIGHUP in the calling thread and every thread it starts later:
    // called first in main, before any thread exists, so that no signal lands in the database
    // client's threads or handlers.
    static void blockTerminationSignals();
    // From now on SIGTERM, SIGINT and SIGHUP end the program in order. Called again after the
    // first attachment, whose client library installs handlers of its own.
    void catchTerminationSignals();
    // Ends without questions: transactions rolled back, attachment closed, event loops left
    // with 0; a program that does not get out in time ends hard at the 2 s mark.
    static void endInOrder();
    static bool ending();

private:
    void onSignal();
    QSocketNotifier* m_signalNotifier = nullptr;
};
