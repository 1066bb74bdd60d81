#pragma once
// Local (Unix domain) stream sockets between the programs of one user: a listener that tells of
// each line a peer sends, and a short-lived client. The sockets are the ones Qt's QLocalServer and
// QLocalSocket use on this system (a bare name lies in the temporary folder), so that either end
// may be one of those; the program itself does without Qt's network module, which would bring
// Kerberos and the proxy libraries into every start.
#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <memory>

class QSocketNotifier;

namespace local {

// The socket file of a name: an absolute path as it is, a bare name in the temporary folder.
QString socketPath(const QString& name);
// Removes a socket file left by a program that has ended.
void removeSocket(const QString& name);

// One peer connected to a Listener. What the peer sends arrives by received(); answer() writes
// back. The connection goes (deleteLater) when the peer closes its end.
class Connection : public QObject {
    Q_OBJECT
public:
    Connection(int fd, QObject* parent);
    ~Connection() override;
    void answer(const QByteArray& data);
signals:
    void received(const QByteArray& data);
private:
    void readAvailable();
    int m_fd;
    QSocketNotifier* m_notifier;
};

// Listens on a socket for peers; only this user may connect (the file is the owner's alone).
class Listener : public QObject {
    Q_OBJECT
public:
    explicit Listener(QObject* parent = nullptr);
    ~Listener() override;   // closes and removes the socket file
    bool listen(const QString& name);
    bool isListening() const { return m_fd >= 0; }
signals:
    void connected(local::Connection* c);
private:
    void acceptAll();
    int m_fd = -1;
    QString m_path;
    QSocketNotifier* m_notifier = nullptr;
};

// A client's end, for one short exchange; blocking with time limits.
class Client {
public:
    enum class Result { Connected, NobodyListens, NotAccepted };
    Client() = default;
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;
    // NobodyListens: no socket file, or one nobody listens on (left by an ended program).
    // NotAccepted: a program listens but does not take the connection within timeoutMs.
    Result connectTo(const QString& name, int timeoutMs);
    bool write(const QByteArray& data, int timeoutMs);
    // What arrives until a line is complete, the peer closes, or timeoutMs pass.
    QByteArray readLine(int timeoutMs);
    void close();
private:
    int m_fd = -1;
};

} // namespace local
