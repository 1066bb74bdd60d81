/*
 * Stream sockets bound to a file path, for talk between processes on one machine. The listening
 * side runs on the event loop: Listener accepts clients and emits a Connection for each, which
 * emits the bytes it receives and deletes itself when the peer goes. The Client side blocks its
 * caller instead, each step within a time limit, in the order connectTo, write, readLine. Both
 * sides turn a name into a path through the same function, so equal names meet only if their
 * temporary directory is the same.
 */
#include "platform/LocalSocket.h"
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QSocketNotifier>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace local {

namespace {

bool address(const QString& name, sockaddr_un* a)
{
    const QByteArray p = QFile::encodeName(socketPath(name));
    std::memset(a, 0, sizeof *a);
    a->sun_family = AF_UNIX;
    // A path that fills sun_path completely is refused too, since the zero byte that ends it must
    // still fit.
    if (p.isEmpty() || size_t(p.size()) >= sizeof a->sun_path) return false;
    std::memcpy(a->sun_path, p.constData(), size_t(p.size()));
    return true;
}

void setTimeout(int fd, int option, int ms)
{
    // 1500 ms becomes 1 s and 500000 µs. Zero would mean no limit at all to the socket.
    timeval tv{ms / 1000, (ms % 1000) * 1000};
    setsockopt(fd, SOL_SOCKET, option, &tv, sizeof tv);
}

} // namespace

QString socketPath(const QString& name)
{
    return QDir::isAbsolutePath(name) ? name : QDir::tempPath() + '/' + name;
}

// bind() fails while a file stands at the path, and listen() does not remove one, so a file left
// by a listener that ended abruptly has to go first.
void removeSocket(const QString& name) { ::unlink(QFile::encodeName(socketPath(name)).constData()); }

// ---------------------------------------------------------------- Connection

Connection::Connection(int fd, QObject* parent) : QObject(parent), m_fd(fd)
{
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &Connection::readAvailable);
}

Connection::~Connection() { ::close(m_fd); }

void Connection::readAvailable()
{
    char buf[4096];
    // At most 4096 bytes are taken per call; the notifier fires again for the rest. A longer
    // message therefore arrives as several received signals, and the receiver has to join them.
    const ssize_t n = ::recv(m_fd, buf, sizeof buf, MSG_DONTWAIT);
    if (n > 0) {
        emit received(QByteArray(buf, int(n)));
        return;
    }
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
    // The peer has gone.
    m_notifier->setEnabled(false);
    deleteLater();
}

void Connection::answer(const QByteArray& data)
{
    // A few bytes to a peer that waits for them: written at once, never blocking the program.
    ::send(m_fd, data.constData(), size_t(data.size()), MSG_DONTWAIT | MSG_NOSIGNAL);
}

// ---------------------------------------------------------------- Listener

Listener::Listener(QObject* parent) : QObject(parent) {}

Listener::~Listener()
{
    if (m_fd < 0) return;
    // The notifier goes before its descriptor is closed, so it never watches a closed one.
    delete m_notifier;
    ::close(m_fd);
    ::unlink(QFile::encodeName(m_path).constData());
}

bool Listener::listen(const QString& name)
{
    sockaddr_un a;
    if (isListening() || !address(name, &a)) return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    // The file is the owner's alone before anyone can connect to it.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::chmod(a.sun_path, S_IRWXU) != 0 ||
        ::listen(fd, 50) != 0) {
        ::close(fd);
        return false;
    }
    // Members are set only after every step succeeded, so a failed call leaves the listener idle
    // and the destructor removes no file.
    m_fd = fd;
    m_path = socketPath(name);
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &Listener::acceptAll);
    return true;
}

void Listener::acceptAll()
{
    // One activation may stand for several waiting clients; the non-blocking accept fails once the
    // queue is empty, which ends the loop.
    for (;;) {
        const int c = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (c < 0) return;
        emit connected(new Connection(c, this));
    }
}

// ---------------------------------------------------------------- Client

Client::~Client() { close(); }

void Client::close()
{
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

Client::Result Client::connectTo(const QString& name, int timeoutMs)
{
    close();
    sockaddr_un a;
    // A path too long for an address cannot be listened on either, so nobody can be there.
    if (!address(name, &a)) return Result::NobodyListens;
    m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_fd < 0) return Result::NotAccepted;
    // A listener whose queue is full keeps the connection waiting up to the send time limit.
    setTimeout(m_fd, SO_SNDTIMEO, timeoutMs);
    int r;
    do r = ::connect(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    while (r != 0 && errno == EINTR);
    if (r == 0) return Result::Connected;
    // Kept before close(), which may overwrite errno. A missing file or a refused connection means
    // that no listener is there; other errors, such as a full queue until the time limit, count as
    // not accepted.
    const int err = errno;
    close();
    return (err == ENOENT || err == ECONNREFUSED || err == ENOTDIR) ? Result::NobodyListens : Result::NotAccepted;
}

bool Client::write(const QByteArray& data, int timeoutMs)
{
    if (m_fd < 0) return false;
    setTimeout(m_fd, SO_SNDTIMEO, timeoutMs);
    qsizetype done = 0;
    while (done < data.size()) {
        // The limit holds for each send, not for the whole data. MSG_NOSIGNAL turns a vanished
        // peer into an error return, where SIGPIPE would end the process.
        const ssize_t n = ::send(m_fd, data.constData() + done, size_t(data.size() - done), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += n;
    }
    return true;
}

QByteArray Client::readLine(int timeoutMs)
{
    QByteArray got;
    if (m_fd < 0) return got;
    QElapsedTimer t;
    t.start();
    while (!got.contains('\n')) {
        // One limit covers all rounds: of 1000 ms, 700 remain for poll after 300 have passed.
        const qint64 left = timeoutMs - t.elapsed();
        if (left <= 0) break;
        pollfd p{m_fd, POLLIN, 0};
        const int r = ::poll(&p, 1, int(left));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        char buf[256];
        const ssize_t n = ::recv(m_fd, buf, sizeof buf, 0);
        if (n <= 0) break;   // the peer closed (or went)
        got.append(buf, int(n));
    }
    // The result may lack "\n" after a timeout or a close, and may hold bytes beyond it.
    return got;
}

} // namespace local
