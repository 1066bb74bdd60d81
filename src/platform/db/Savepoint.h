#pragma once
// One unit of work inside a transaction: a savepoint that is rolled back when the object goes
// out of scope without commit(), so that a failed save leaves nothing behind for a later commit.
#include <QtCore/QString>

namespace zdb {

class Transaction;

class Savepoint {
public:
    explicit Savepoint(Transaction& tr);
    ~Savepoint();
    Savepoint(const Savepoint&) = delete;
    Savepoint& operator=(const Savepoint&) = delete;

    // Keeps the work in the transaction (releases the savepoint) without committing it.
    void release();
    // Keeps the work and commits the transaction with retaining.
    void commit();

private:
    Transaction& m_tr;
    QString m_name;
    bool m_done = false;
    static int s_seq;
};

} // namespace zdb
