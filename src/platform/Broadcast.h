#pragma once
// A message for every listening program of this user, named by its text. Each listener opens a
// local socket of its own in a per-user folder named after the message; a sender writes the
// message to every socket there and waits for no one. The message carries no data: whatever a
// receiver needs it reads from a file the sender wrote before.
#include <QtCore/QObject>
#include <QtCore/QString>

namespace local { class Listener; }

class Broadcast : public QObject {
    Q_OBJECT
public:
    // A receiver of the message named by text (it starts listening with listen()).
    explicit Broadcast(const QString& message, QObject* parent = nullptr);
    ~Broadcast() override;

    // Opens this receiver's socket; false when the per-user folder or socket cannot be made.
    bool listen();
    bool isListening() const;
    QString message() const { return m_message; }

    // Sends message to every receiver of that name of this user; returns how many were reached.
    // Receivers that do not take the connection at once are skipped, sockets left behind by
    // ended programs are removed.
    static int send(const QString& message);

    // The per-user folder holding the receivers' sockets of a message.
    static QString folder(const QString& message);

signals:
    void received();

private:
    QString m_message;
    local::Listener* m_server = nullptr;
};
