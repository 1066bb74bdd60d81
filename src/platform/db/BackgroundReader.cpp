#include "platform/db/BackgroundReader.h"
#include "platform/Speicher.h"
#include <QtCore/QCoreApplication>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <atomic>
#include <chrono>
#include <exception>
#include <mutex>
#include <vector>

namespace zdb {

namespace {

// Attachments of ended readers, for the next reader of the same database; at most a few, all of
// one database, each for a minute: an attachment that read thousands of cost tables holds tens of
// megabytes in the engine, which a window closed for good should not keep for the rest of the day.
constexpr size_t kIdleMax = 2;
std::atomic<int> g_idleMs{60000};
using Uhr = std::chrono::steady_clock;
struct Idle {
    std::unique_ptr<Database> db;
    Uhr::time_point seit;
    Database* operator->() const { return db.get(); }
};
std::mutex g_idleMutex;
// Never destroyed at the program's exit: the embedded engine may be gone by then.
std::vector<Idle>& g_idle = *new std::vector<Idle>;

void closeExpired();

// A precise timer: a coarse one may fire a little early, find nothing due and never come back.
void scheduleExpiry(int ms)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread()) QTimer::singleShot(ms, Qt::PreciseTimer, app, [] { closeExpired(); });
}

void closeAll(std::vector<std::unique_ptr<Database>>& gone)
{
    if (gone.empty()) return;
    for (auto& d : gone) {
        try { d->close(); } catch (...) {}
    }
    gone.clear();
    Speicher::gibZurueck();
}

// Closes the attachments idle for their minute and looks again when the next one's is over.
void closeExpired()
{
    std::vector<std::unique_ptr<Database>> gone;
    qint64 naechste = -1;
    {
        std::lock_guard<std::mutex> l(g_idleMutex);
        const auto jetzt = Uhr::now();
        const auto grenze = jetzt - std::chrono::milliseconds(g_idleMs.load());
        for (auto it = g_idle.begin(); it != g_idle.end();)
            if (it->seit <= grenze) {
                gone.push_back(std::move(it->db));
                it = g_idle.erase(it);
            } else {
                const qint64 rest = std::chrono::duration_cast<std::chrono::milliseconds>(it->seit - grenze).count();
                if (naechste < 0 || rest < naechste) naechste = rest;
                ++it;
            }
    }
    closeAll(gone);
    if (naechste >= 0) scheduleExpiry(int(naechste) + 10);
}

std::unique_ptr<Database> takeIdle(const QString& connection)
{
    std::unique_ptr<Database> db;
    {
        std::lock_guard<std::mutex> l(g_idleMutex);
        for (auto it = g_idle.begin(); it != g_idle.end(); ++it)
            if ((*it)->connection() == connection) {
                db = std::move(it->db);
                g_idle.erase(it);
                break;
            }
    }
    if (!db) return db;
    // A server restarted meanwhile: a fresh attachment rather than a failed read.
    try {
        db->clearCancel();
        db->ping();
    } catch (...) {
        try { db->close(); } catch (...) {}
        db.reset();
    }
    return db;
}

void putIdle(std::unique_ptr<Database> db)
{
    std::vector<std::unique_ptr<Database>> gone;
    {
        std::lock_guard<std::mutex> l(g_idleMutex);
        for (auto it = g_idle.begin(); it != g_idle.end();)
            if ((*it)->connection() != db->connection()) {
                gone.push_back(std::move(it->db));
                it = g_idle.erase(it);
            } else {
                ++it;
            }
        if (g_idle.size() < kIdleMax) g_idle.push_back({std::move(db), Uhr::now()});
        else gone.push_back(std::move(db));
    }
    closeAll(gone);
}

} // namespace

void BackgroundReader::closeIdle()
{
    std::vector<std::unique_ptr<Database>> gone;
    {
        std::lock_guard<std::mutex> l(g_idleMutex);
        for (Idle& i : g_idle) gone.push_back(std::move(i.db));
        g_idle.clear();
    }
    closeAll(gone);
}

void BackgroundReader::setIdleMs(int ms) { g_idleMs = ms; }

// What the reader and its worker share. The attachment is opened, used and closed in the worker
// thread only; the reader's thread touches it under the mutex, to cancel what runs.
struct BackgroundReader::Shared {
    QString connection;
    std::atomic<quint64> generation{0};   // the read whose result is wanted
    std::mutex mutex;
    std::unique_ptr<Database> db;
    quint64 running = 0;                  // the read that runs (0: none)

    // The reader ends: a sound attachment waits for the next reader.
    void keepDb()
    {
        std::unique_ptr<Database> alt;
        {
            std::lock_guard<std::mutex> l(mutex);
            alt = std::move(db);
        }
        if (alt && alt->isOpen()) putIdle(std::move(alt));
    }
    void closeDb()
    {
        std::unique_ptr<Database> alt;
        {
            std::lock_guard<std::mutex> l(mutex);
            alt = std::move(db);
        }
        if (alt) {
            try { alt->close(); } catch (...) {}
            Speicher::gibZurueck();
        }
    }
};

BackgroundReader::BackgroundReader(const QString& connection, QObject* parent)
    : QObject(parent), m_shared(std::make_shared<Shared>())
{
    m_shared->connection = connection;
    m_thread = new QThread;
    m_thread->setObjectName("BackgroundReader");
    m_worker = new QObject;
    m_worker->moveToThread(m_thread);
    m_thread->start();
}

BackgroundReader::~BackgroundReader()
{
    cancel();
    // The last job of the worker: the attachment is put aside in the thread that used it, then
    // the thread ends.
    std::shared_ptr<Shared> shared = m_shared;
    QMetaObject::invokeMethod(m_worker, [shared] {
        shared->keepDb();
        QThread::currentThread()->quit();
    }, Qt::QueuedConnection);
    m_thread->wait();
    delete m_worker;
    delete m_thread;
    // The attachment just put aside goes when its minute is over, unless a reader took it.
    scheduleExpiry(g_idleMs.load() + 50);
}

void BackgroundReader::cancel()
{
    ++m_shared->generation;
    m_pending = false;
    std::lock_guard<std::mutex> l(m_shared->mutex);
    if (m_shared->running && m_shared->db) m_shared->db->cancelOperation();
}

void BackgroundReader::post(Job job)
{
    cancel();
    const quint64 gen = m_shared->generation;
    m_pending = true;
    std::shared_ptr<Shared> shared = m_shared;
    BackgroundReader* self = this;
    QMetaObject::invokeMethod(m_worker, [shared, gen, job = std::move(job), self] {
        if (shared->generation != gen) return;
        std::function<void()> deliver;
        std::exception_ptr error;
        try {
            if (!shared->db) {
                auto db = takeIdle(shared->connection);
                if (!db) {
                    db = std::make_unique<Database>();
                    db->open(shared->connection);
                }
                std::lock_guard<std::mutex> l(shared->mutex);
                shared->db = std::move(db);
            }
            {
                std::lock_guard<std::mutex> l(shared->mutex);
                if (shared->generation != gen) return;
                shared->db->clearCancel();
                shared->running = gen;
            }
            Transaction tr(*shared->db);
            deliver = job(tr);
            tr.commit();
        } catch (...) {
            error = std::current_exception();
        }
        {
            std::lock_guard<std::mutex> l(shared->mutex);
            shared->running = 0;
        }
        // After a failure the attachment is let go; the next read attaches anew (the server may
        // have been restarted meanwhile; a cancel may have cut the rollback of the read's
        // transaction, which only the end of the attachment then ends for sure).
        if (error) shared->closeDb();
        if (shared->generation != gen) return;
        // The reader waits for this thread before it ends: while the worker runs, it is there,
        // and what is posted to it now is dropped with it.
        QMetaObject::invokeMethod(self, [self, shared, gen, deliver = std::move(deliver), error] {
            if (shared->generation != gen) return;
            self->m_pending = false;
            if (error) {
                emit self->arrived();
                std::rethrow_exception(error);
            }
            deliver();
            emit self->arrived();
        }, Qt::QueuedConnection);
    }, Qt::QueuedConnection);
}

} // namespace zdb
