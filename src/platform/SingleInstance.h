#pragma once
// One running copy per user: the first copy listens on a per-user local socket named after the
// guard; a second copy connects and asks the first to restore and raise its window. The first
// copy confirms with "ok" once its window is up, or answers "ending" while it is on its way out
// (it keeps listening until it has gone, so that no new copy meets what it still holds). A new
// copy that is told "ending" or gets no answer waits for the old copy to be gone and then runs.
#include <QtCore/QObject>
#include <QtCore/QString>

namespace local { class Listener; }

class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Role {
        Primary,     // this is the only copy and now listens
        HandedOver,  // a running copy confirmed that it came to the front: end this one
        Failed       // a copy still holds the guard but neither confirms nor goes away
    };

    explicit SingleInstance(const QString& name, QObject* parent = nullptr);
    ~SingleInstance() override;
    // Becomes the running copy or hands over to the one that runs. A running copy must confirm
    // within confirmMs; one that does not, or that is ending, is waited for up to waitMs.
    Role claim(int confirmMs = 2000, int waitMs = 10000);
    // claim() == Role::Primary.
    bool tryBecomePrimary();
    // From now on a second start is told that this copy is ending (also done when the event loop
    // is left). The guard itself stays until this object goes.
    void setEnding();
    bool isEnding() const { return m_ending; }
    // The socket name used for this guard (per user).
    static QString socketName(const QString& name);
    // What a second start is told when it cannot run.
    static QString failedText();
signals:
    // A second start asks this copy to come to the front. A receiver that finds this copy ending
    // calls setEnding() before it returns; the second start is told so.
    void activationRequested();
private:
    enum class Answer { NoOne, Confirmed, Ending, Silent };
    Answer askRunningCopy(const QString& sock, int confirmMs);
    bool listen(const QString& sock);

    QString m_name;
    local::Listener* m_server = nullptr;
    bool m_ending = false;
};
