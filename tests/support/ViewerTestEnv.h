#pragma once
// A private world for a help-viewer test: own per-user data folder, own socket folder (so that
// viewers of tests running side by side never meet), own current folder with the manual, and
// the viewer's status file. Restores the environment afterwards.
#include <QtCore/QByteArray>
#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QMap>
#include <QtCore/QProcessEnvironment>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>
#include <functional>
#include <signal.h>

namespace viewertest {

// A PDF of n pages, each saying which page it is.
inline bool makePdf(const QString& path, int pages)
{
    QPdfWriter w(path);
    w.setPageSize(QPageSize(QPageSize::A4));
    QPainter p(&w);
    if (!p.isActive()) return false;
    for (int i = 1; i <= pages; ++i) {
        if (i > 1) w.newPage();
        p.drawText(200, 400, QString("Seite %1").arg(i));
    }
    return p.end();
}

// Spins the event loop until pred holds or ms have passed.
inline bool waitFor(const std::function<bool()>& pred, int ms = 15000)
{
    QDeadlineTimer dl(ms);
    while (!pred()) {
        if (dl.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    return true;
}

// A process ended (gone or a zombie).
inline bool processEnded(qint64 pid)
{
    if (pid <= 0) return true;
    QFile stat(QString("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return true;
    const QByteArray s = stat.readAll();
    const qsizetype close = s.lastIndexOf(')');
    return close < 0 || s.mid(close + 2, 1) == "Z";
}

class Env {
public:
    Env()
    {
        m_oldCwd = QDir::currentPath();
        const QString root = m_tmp.path();
        for (const char* d : {"data", "home", "run", "cwd"}) QDir(root).mkpath(d);
        save("XDG_DATA_HOME", root + "/data");
        save("HOME", root + "/home");
        save("TMPDIR", root + "/run");
        save("ZELTO_HELPVIEWER_STATUS", root + "/status.txt");
        dataDir = root + "/data/Kastrel/Zelto ZU103";
        QDir().mkpath(dataDir);
        cwd = root + "/cwd";
        QDir::setCurrent(cwd);
    }
    ~Env()
    {
        for (qint64 pid : pids)
            if (!processEnded(pid)) ::kill(pid_t(pid), SIGKILL);
        QDir::setCurrent(m_oldCwd);
        for (auto it = m_saved.begin(); it != m_saved.end(); ++it) {
            if (m_unset.contains(it.key())) qunsetenv(it.key().constData());
            else qputenv(it.key().constData(), it.value());
        }
    }
    QString root() const { return m_tmp.path(); }
    QString manual() const { return cwd + "/Beschrieb ZeltoMain.pdf"; }
    QString requestFile() const { return dataDir + "/KomFil.txt"; }
    QString statusFile() const { return m_tmp.path() + "/status.txt"; }

    // The viewer's reported state: "Aktiv", "Seite", "Hervorgeholt"; -1 when not reported.
    int status(const QString& key) const
    {
        QFile f(statusFile());
        if (!f.open(QIODevice::ReadOnly)) return -1;
        for (const QByteArray& line : f.readAll().split('\n')) {
            const QList<QByteArray> kv = line.split('=');
            if (kv.size() == 2 && QString::fromLatin1(kv[0]) == key) return kv[1].toInt();
        }
        return -1;
    }
    QByteArray readRequest() const
    {
        QFile f(requestFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    void writeRequest(const QByteArray& data) const
    {
        QFile f(requestFile());
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(data);
    }

    QString dataDir;
    QString cwd;
    QList<qint64> pids;  // viewers started by the test, ended at the latest here

private:
    void save(const char* name, const QString& value)
    {
        if (!qEnvironmentVariableIsSet(name)) m_unset.append(name);
        m_saved.insert(name, qgetenv(name));
        qputenv(name, value.toLocal8Bit());
    }
    QTemporaryDir m_tmp;
    QString m_oldCwd;
    QMap<QByteArray, QByteArray> m_saved;
    QList<QByteArray> m_unset;
};

} // namespace viewertest
