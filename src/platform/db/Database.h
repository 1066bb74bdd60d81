#pragma once
// Thin layer over the Firebird client library: an attachment, transactions on it, and
// statements with bound typed parameters whose rows are read by field name.
//
// Connection strings: a file path opens the embedded engine; "host:path" or "host/port:path"
// a Firebird server. User and password come from ISC_USER / ISC_PASSWORD in the environment.
#include "platform/db/DbError.h"
#include "platform/db/DbValue.h"
#include <QtCore/QStringList>
#include <memory>
#include <vector>

namespace zdb {

class Transaction;
class Query;

class Database {
public:
    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void open(const QString& connection);
    // Takes over the attachment of `other`, which holds no transaction or statement: one
    // attachment instead of a second one (each costs the engine its own reading of the tables).
    void takeOver(Database& other);
    void close();                  // rolls back transactions still active
    bool isOpen() const;
    const QString& connection() const { return m_connection; }
    // Attaches again to the same database after the connection was lost. What the old attachment
    // held is let go: transactions start anew and statements are prepared again at their next use.
    void reconnect();
    // Asks the server whether this attachment still stands: one round trip, no transaction.
    // Throws the connection error when it is gone (server restarted, attachment ended).
    void ping();
    // Called from another thread while this attachment runs a statement: the statement stops with
    // an error that isCancelled() tells. A cancel that finds nothing running is kept by the engine
    // for the next call; clearCancel(), on the attachment's own thread, drops such a one.
    void cancelOperation();
    void clearCancel();
    // The client library ends its engine on SIGINT and SIGTERM unless told otherwise; the program
    // ends in its own order instead. Call once before the first attachment.
    static void keepEngineOnSignals();

    // Creates an empty dialect-3 UTF8 database and leaves it attached. Without forced writes
    // (scratch databases of tests and tools only) pages are not flushed at every commit.
    void create(const QString& connection, int pageSize = 8192, bool forcedWrites = true);
    // Drops the attached database (tests, tools).
    void drop();

    bool tableExists(const QString& name);
    // Login names of all attachments to the database (this one included).
    QStringList attachedUsers();
    // Runs a statement that needs no parameters in a transaction of its own and commits it.
    void executeImmediate(const QString& sql);

    struct Impl;
    Impl* impl() const { return d.get(); }

private:
    friend class Transaction;
    friend class Query;
    void attach(const QString& connection, bool create, int pageSize, bool forcedWrites = true);
    void releaseDependents();
    std::unique_ptr<Impl> d;
    QString m_connection;
};

// Read committed, record versions, no wait: an update of a row that another transaction
// changed fails at once with a conflict error instead of waiting.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    Database& database() const { return m_db; }
    void start();              // statements start it on demand too
    bool inTransaction() const;
    void commit();
    void commitRetaining();
    void rollback();
    void rollbackRetaining();
    void savepoint(const QString& name);
    void rollbackToSavepoint(const QString& name);
    void releaseSavepoint(const QString& name);

    struct Impl;
    Impl* impl() const { return d.get(); }

private:
    friend class Database;
    friend class Query;
    Database& m_db;
    std::unique_ptr<Impl> d;
};

// A statement. Parameters are written ":NAME" (bound by name) or "?" (bound by position, from 0).
class Query {
public:
    explicit Query(Transaction& tr, const QString& sql = {});
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    void setSql(const QString& sql);
    const QString& sql() const { return m_sql; }
    Transaction& transaction() const { return m_tr; }
    void prepare();

    Query& bind(int index, const Value& v);
    Query& bind(const QString& name, const Value& v);
    // The values in order, to the "?" parameters from the first on.
    Query& bind(const std::vector<Value>& values);
    void clearBindings();

    // Runs a statement; a select stays open on its first row (eof() tells whether there is one).
    void exec();
    // Same as exec(), for readability with selects; returns !eof().
    bool open();
    bool next();             // moves to the next row; false at the end
    bool eof() const { return m_eof; }
    void close();
    bool isOpen() const;
    int rowsAffected() const { return m_rowsAffected; }

    int fieldCount() const;
    QString fieldName(int i) const;
    int fieldIndex(const QString& name) const;   // -1 when absent, case-insensitive
    // The current row's fields: valid until the next row is read or the statement closes.
    const Value& field(const QString& name) const;   // throws on an unknown name
    const Value& field(int i) const;                 // a null value beyond the row
    const Value& operator[](const QString& name) const { return field(name); }

    struct Impl;

private:
    friend class Database;
    friend class Transaction;
    // Its database or transaction went first: lets the statement go without touching either and
    // says what it was.
    QString detach();
    Transaction& m_tr;
    QString m_sql;
    std::unique_ptr<Impl> d;
    bool m_eof = true;
    int m_rowsAffected = 0;
};

// One-line helpers for the common cases.
Value selectValue(Transaction& tr, const QString& sql, const std::vector<Value>& params = {});
// Whether a table or view of this name exists, as the transaction sees it: one look-up by the
// name's index (a database with a cost table per project holds many thousands of them).
bool relationExists(Transaction& tr, const QString& name);
int execute(Transaction& tr, const QString& sql, const std::vector<Value>& params = {});

} // namespace zdb
