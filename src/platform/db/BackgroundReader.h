#pragma once
// Reads on an attachment of its own in a worker thread, so that a window shows at once and fills
// its grids when the figures arrive, while the rest of it stays usable.
//
// One reader per window. Its attachment is made at the first read and kept for the next ones;
// when the reader ends, the attachment is kept idle for a minute for the next reader of the same
// database (a fresh attachment first checks the rights and loads the layout of every table it
// reads again: a second on the firm's thousands of cost tables), then closed, and the engine's
// memory for those tables goes back to the system. Each read runs in a transaction of its own (read committed: what other workstations and the
// window's own attachment have committed). A new read makes the one still running obsolete: that
// one is cancelled in the engine and its result never arrives. Ending the reader (the window
// closes) cancels what runs, waits for the thread and detaches; nothing arrives afterwards. A
// failed read arrives as its error, thrown on the reader's thread inside the event loop, where
// the program's one guard shows it as it does every other database error.
#include "platform/db/Database.h"
#include <QtCore/QObject>
#include <QtCore/QString>
#include <functional>
#include <memory>

class QThread;

namespace zdb {

class BackgroundReader : public QObject {
    Q_OBJECT
public:
    explicit BackgroundReader(const QString& connection, QObject* parent = nullptr);
    ~BackgroundReader() override;

    // Runs work(transaction) in the worker thread and then done(result) on this object's thread,
    // unless another read or the end of the reader came first.
    template <class T>
    void read(std::function<T(Transaction&)> work, std::function<void(T)> done)
    {
        post([work = std::move(work), done = std::move(done)](Transaction& tr) -> std::function<void()> {
            auto result = std::make_shared<T>(work(tr));
            return [done, result] { done(std::move(*result)); };
        });
    }

    // A read is on its way (started and not yet arrived, failed or made obsolete).
    bool busy() const { return m_pending; }

    // Cancels the read that runs; its result never arrives.
    void cancel();

    // Closes the attachments kept idle; before the program's own attachment to the database closes.
    static void closeIdle();
    // How long an attachment is kept idle (a minute; tests shorten it).
    static void setIdleMs(int ms);

signals:
    // After the result of a read was handed over (or its error thrown).
    void arrived();

private:
    using Job = std::function<std::function<void()>(Transaction&)>;
    void post(Job job);

    struct Shared;
    std::shared_ptr<Shared> m_shared;
    QThread* m_thread = nullptr;
    QObject* m_worker = nullptr;   // lives in m_thread
    bool m_pending = false;
};

} // namespace zdb
