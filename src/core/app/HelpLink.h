#pragma once
// The main program's link to the help viewer: it starts ZeltoHelpViewer and asks it for pages
// through the request file "KomFil.txt" in the per-user data folder and the broadcast message;
// page 0 closes the viewer. Also the start of other programs from the program folder.
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>

class QTimer;
class QWidget;

class HelpLink : public QObject {
    Q_OBJECT
public:
    static constexpr const char* Message = "Our broadcast message";
    static constexpr const char* RequestName = "KomFil.txt";
    static constexpr const char* RequestTag = "Guog hgm lfsc Cwdrerudfu2";
    static constexpr const char* ViewerName = "ZeltoHelpViewer";

    // window: parent of the message boxes (the main window).
    explicit HelpLink(QWidget* window = nullptr, QObject* parent = nullptr);
    ~HelpLink() override;

    // "Hilfefenster öffnen": starts the viewer and sets HilfeGestartet; false, after a message,
    // when the viewer cannot be started.
    bool MnuHelpWindowClick();
    // The help entry of every window: shows page AktHilfeNr. Starts the viewer when it does not
    // run and sends the request one second later.
    void HilfethemenClick();
    // The main window really closes (every child window agreed): page 0 closes the viewer.
    void SendClose();

    // The delayed first request is waiting.
    bool requestPending() const;
    // Process id of the viewer this link started last (0: none).
    qint64 viewerPid() const { return m_pid; }

    // AktDataDir + "/KomFil.txt".
    static QString requestFile();
    // Replaces the request file; on failure shows the error and returns false.
    static bool writeRequest(const QStringList& lines, QWidget* parent);

    // The folder of the running program, from which the programs of the system are started.
    static QString programDir();
    // Tests point it elsewhere; an empty text returns to the running program's folder.
    static void setProgramDir(const QString& dir);
    // Starts name from the program folder with args, in the current folder; a clear message and
    // false when the program is missing or does not start.
    static bool startProgram(const QString& name, const QStringList& args, QWidget* parent,
                             qint64* pid = nullptr);

signals:
    // The viewer was started: the main window hides "Hilfefenster öffnen" and its separator.
    void viewerStarted();

private:
    // Writes the page request and broadcasts it; the number of receivers reached, -1 when the
    // file could not be written.
    int sendPage();
    void Timer5Timer();

    QWidget* m_window;
    QTimer* Timer5;
    qint64 m_pid = 0;
};
