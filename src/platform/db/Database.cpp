/*
 * Puts the Firebird client interface behind Database, Transaction and Query and turns its status
 * vectors into zdb::Error. A Query replaces named parameters by "?", prepares on the attachment,
 * starting the transaction if none runs, writes its values into a message buffer laid out by the
 * engine's metadata and decodes each fetched row into Values. Transactions and queries register
 * with their Database, so that closing it can give up cursors, statements and transactions before
 * the attachment. They should end before their owner does; those that outlive it are cut loose and
 * reported.
 */
#include "platform/db/Database.h"
#include "platform/db/Columns.h"
#include "platform/db/EngineCache.h"
#include "platform/db/Leftover.h"

#include <firebird/Interface.h>
#include <ibase.h>
#include <QtCore/QHash>
#include <QtCore/QRegularExpression>
#include <algorithm>
#include <set>

using namespace Firebird;

namespace zdb {

namespace {

IMaster* master() { static IMaster* m = fb_get_master_interface(); return m; }
IUtil* util() { return master()->getUtilInterface(); }

// Error codes that the callers care about (see iberror.h).
constexpr long kDeadlock = 335544336L;
constexpr long kLockConflict = 335544345L;
constexpr long kUpdateConflict = 335544451L;
constexpr long kNoDup = 335544349L;
constexpr long kUniqueKey = 335544665L;
constexpr long kForeignKey = 335544466L;
constexpr long kReferencesPresent = 335544839L;
constexpr long kIoError = 335544344L;
constexpr long kUnavailable = 335544375L;
constexpr long kNetworkError = 335544721L;
constexpr long kBadDbFormat = 335544323L;
constexpr long kBadDbHandle = 335544324L;
constexpr long kShutdown = 335544528L;
constexpr long kShutInProgress = 335544506L;
constexpr long kNetConnectErr = 335544722L;
constexpr long kNetReadErr = 335544726L;
constexpr long kNetWriteErr = 335544727L;
constexpr long kLostDbConnection = 335544741L;
constexpr long kAttShutdown = 335544856L;
constexpr long kNoPriv = 335544352L;
constexpr long kRelationErr = 335544580L;
constexpr long kTableNotFound = 336397206L;
constexpr long kArithExcept = 335544321L;
constexpr long kConvertError = 335544334L;
constexpr long kNotValid = 335544347L;
constexpr long kCheckConstraint = 335544558L;
constexpr long kTransliterationFailed = 335544565L;
constexpr long kIntegerOverflow = 335544779L;
constexpr long kDateRangeExceeded = 335544810L;
constexpr long kMalformedString = 335544849L;
constexpr long kNotValidFor = 335544880L;
constexpr long kStringTruncation = 335544914L;
constexpr long kNumericOutOfRange = 335544916L;
constexpr long kTruncLimits = 335545033L;
constexpr long kCancelled = 335544794L;

// Collects the codes apart from the text, so callers decide by hasCode and not by the wording of a
// message.
Error toError(IStatus* st)
{
    std::vector<long> codes;
    const intptr_t* v = st->getErrors();
    while (v && *v != isc_arg_end) {
        // The vector is a run of tags, each followed by its value. A counted string takes two
        // places, its length and its pointer, the others one; a wrong step would read a pointer as
        // a tag.
        intptr_t tag = *v++;
        if (tag == isc_arg_gds) codes.push_back(long(*v++));
        else if (tag == isc_arg_cstring) v += 2;
        else v += 1;
    }
    char buf[2048];
    util()->formatStatus(buf, sizeof buf, st);
    return Error(QString::fromUtf8(buf), codes);
}

// Runs a call with a status object and turns a failure into zdb::Error.
template <typename F>
auto call(F&& f)
{
    // The wrapper does not throw by itself: an error shows only in its state, which must be asked
    // after the call. The guard disposes of it on both ways out, after toError has copied what it
    // needs.
    CheckStatusWrapper st(master()->getStatus());
    struct Guard { CheckStatusWrapper& s; ~Guard() { s.dispose(); } } g{st};
    // A call without a result needs its own branch, since a void value cannot be stored while the
    // state is tested.
    if constexpr (std::is_void_v<decltype(f(&st))>) {
        f(&st);
        if (st.getState() & IStatus::STATE_ERRORS) throw toError(&st);
    } else {
        auto r = f(&st);
        if (st.getState() & IStatus::STATE_ERRORS) throw toError(&st);
        return r;
    }
}

QByteArray envValue(const char* name) { return qgetenv(name); }

} // namespace

// One error usually carries several codes, a general one followed by more exact ones, so the whole
// list is searched.
bool Error::hasCode(long code) const
{
    for (long c : m_codes) if (c == code) return true;
    return false;
}
bool Error::isConflict() const { return hasCode(kDeadlock) || hasCode(kLockConflict) || hasCode(kUpdateConflict); }
bool Error::isKeyViolation() const { return hasCode(kNoDup) || hasCode(kUniqueKey); }
bool Error::isForeignKeyViolation() const { return hasCode(kForeignKey); }
// The foreign key code comes both for a child without a parent and for a parent that still has
// children; the second code tells the latter case.
bool Error::isStillReferenced() const { return hasCode(kForeignKey) && hasCode(kReferencesPresent); }
bool Error::isRowMissing() const { return hasCode(RowMissing); }
bool Error::isCancelled() const { return hasCode(kCancelled); }
bool isValueRefused(const Error& e)
{
    for (long c : {kArithExcept, kConvertError, kNotValid, kCheckConstraint, kTransliterationFailed, kIntegerOverflow,
                   kDateRangeExceeded, kMalformedString, kNotValidFor, kStringTruncation, kNumericOutOfRange, kTruncLimits})
        if (e.hasCode(c)) return true;
    return false;
}
bool Error::isConnectionFailure() const
{
    return hasCode(kIoError) || hasCode(kUnavailable) || hasCode(kNetworkError) || hasCode(kBadDbFormat);
}
// Says that an attachment is of no more use, while isConnectionFailure is about reaching a
// database; some codes belong to both. NotOpen is included, so work on a closed Database is
// treated like a dropped connection.
bool Error::isConnectionLost() const
{
    for (long c : {kNetworkError, kNetConnectErr, kNetReadErr, kNetWriteErr, kLostDbConnection, kShutdown,
                   kShutInProgress, kAttShutdown, kBadDbHandle, kUnavailable, NotOpen})
        if (hasCode(c)) return true;
    return false;
}
bool Error::isUnknownTable() const { return hasCode(kRelationErr) || hasCode(kTableNotFound); }
bool Error::isNoPermission() const { return hasCode(kNoPriv); }

// ---------------------------------------------------------------------------------------------
struct Database::Impl {
    // Null means not open. The two sets hold plain pointers they do not own; the objects enter
    // themselves when built and leave when destroyed.
    IAttachment* att = nullptr;
    std::set<Transaction*> transactions;
    std::set<Query*> queries;
};

// Where and how one parameter or field lies in a message buffer.
struct FieldMeta {
    // Offsets count bytes from the start of the message buffer; nullOffset is the place of the
    // short that marks the value as null.
    unsigned type, offset, nullOffset, length, charset;
    int scale, subType;
};

struct Transaction::Impl {
    // Null while no transaction runs. The object outlives commit and rollback and can be started
    // again.
    ITransaction* tra = nullptr;
    int queries = 0;        // live statements on it: its end looks for leftovers only when there are some
    bool detached = false;  // its database went first
    QString lastSql;        // names the transaction when it is left over
};

struct Query::Impl {
    IStatement* stmt = nullptr;
    IResultSet* rs = nullptr;
    IMessageMetadata* inMeta = nullptr;
    IMessageMetadata* outMeta = nullptr;
    std::vector<unsigned char> inBuf, outBuf;
    // Bindings outlast an execution and a release of the statement, so a query can run again
    // without being bound anew.
    std::vector<Value> params;               // by position
    // A name used twice has two positions: ":A" as first and second parameter gives A -> 0, 1.
    QHash<QString, std::vector<int>> names;  // ":NAME" -> positions
    QString fbSql;                           // with "?" in place of ":NAME"
    QHash<QString, int> fieldIdx;
    QStringList fieldNames;
    std::vector<FieldMeta> fields;           // read once per prepare: rows are read without asking again
    std::vector<Value> row;
    bool prepared = false;
    bool detached = false;   // its transaction or database went first
    unsigned stmtType = 0;
    // A successful close also gives up the interface; after a failed one the reference is still
    // held and has to be released. The status is local and nothing is thrown, so destructors can
    // call this.
    void releaseCursor() { if (rs) { CheckStatusWrapper st(master()->getStatus()); rs->close(&st); if (st.getState() & IStatus::STATE_ERRORS) rs->release(); st.dispose(); rs = nullptr; } }
    // The cursor goes before its statement. SQL text, names and parameters stay, so after the
    // Database is opened again the next exec() prepares the same query afresh.
    void release()
    {
        releaseCursor();
        if (inMeta) { inMeta->release(); inMeta = nullptr; }
        if (outMeta) { outMeta->release(); outMeta = nullptr; }
        if (stmt) { stmt->release(); stmt = nullptr; }
        prepared = false;
    }
};

namespace {

int g_pageBuffers = kEmbeddedPageBuffers;

std::vector<unsigned char> buildDpb(bool create, int pageSize, bool forcedWrites, int pageBuffers)
{
    return call([&](CheckStatusWrapper* st) {
        IXpbBuilder* b = util()->getXpbBuilder(st, IXpbBuilder::DPB, nullptr, 0);
        // Empty variables add nothing to the block, which leaves the choice of the login to the
        // client library.
        QByteArray user = envValue("ISC_USER"), pass = envValue("ISC_PASSWORD");
        if (!user.isEmpty()) b->insertString(st, isc_dpb_user_name, user.constData());
        if (!pass.isEmpty()) b->insertString(st, isc_dpb_password, pass.constData());
        // The text conversions in writeParam and readField rely on this: both treat what passes
        // the attachment as UTF-8.
        b->insertString(st, isc_dpb_lc_ctype, "UTF8");
        if (create) {
            b->insertInt(st, isc_dpb_sql_dialect, 3);
            b->insertInt(st, isc_dpb_page_size, pageSize);
            b->insertString(st, isc_dpb_set_db_charset, "UTF8");
            if (!forcedWrites) b->insertInt(st, isc_dpb_force_write, 0);
        }
        // The page cache goes as configuration of the attachment: the embedded engine takes it
        // when this attachment opens the database (the cache size item of the attachment is
        // not honoured by this engine).
        if (pageBuffers > 0)
            b->insertString(st, isc_dpb_config, QByteArray("DefaultDbCachePages = " + QByteArray::number(pageBuffers)).constData());
        const unsigned char* p = b->getBuffer(st);
        // The bytes are copied because the buffer belongs to the builder and goes with dispose().
        std::vector<unsigned char> out(p, p + b->getBufferLength(st));
        b->dispose();
        return out;
    });
}

} // namespace

namespace {

LeftoverHandler& leftoverHandler()
{
    static LeftoverHandler h;
    return h;
}

void reportLeftover(const QString& message)
{
    // An installed handler takes the message and the program goes on. Without one a debug build of
    // Qt's macros ends the program through qFatal, while a release build only logs.
    if (const LeftoverHandler& h = leftoverHandler()) {
        h(message);
        return;
    }
#ifdef QT_NO_DEBUG
    qCritical("%s", qPrintable(message));
#else
    qFatal("%s", qPrintable(message));
#endif
}

QString statementText(const QString& sql) { return sql.simplified().left(300); }

}  // namespace

// Returns the handler that was set before, so a caller can put it back; an empty one restores the
// default behaviour.
LeftoverHandler setLeftoverHandler(LeftoverHandler handler)
{
    LeftoverHandler before = std::move(leftoverHandler());
    leftoverHandler() = std::move(handler);
    return before;
}

Database::Database() : d(std::make_unique<Impl>()) {}

Database::~Database()
{
    // A destructor must not throw, and a lost connection is a likely reason for close() to fail.
    try { close(); } catch (...) {}
    if (d->transactions.empty() && d->queries.empty()) return;
    // Statement handles went with close(); what is left is only told that its database is gone,
    // so that its own end touches nothing of this one.
    const QString wo = m_connection.isEmpty() ? QString("(not open)") : m_connection;
    QStringList was;
    // The detached flag keeps the later destructors of these objects from reaching into the sets
    // of a Database that no longer exists.
    for (Query* q : d->queries) was << q->detach();
    for (Transaction* t : d->transactions) {
        t->d->detached = true;
        t->d->queries = 0;
        was << "transaction" + (t->d->lastSql.isEmpty() ? QString() : ", its last statement: " + statementText(t->d->lastSql));
    }
    d->queries.clear();
    d->transactions.clear();
    reportLeftover(QString("zdb: %1 object(s) outlive their database %2\n  %3").arg(was.size()).arg(wo, was.join("\n  ")));
}

bool Database::isOpen() const { return d->att != nullptr; }

void Database::open(const QString& connection) { attach(connection, false, 0, true); }

void Database::takeOver(Database& other)
{
    if (&other == this) return;
    // Checked before anything changes, so a refusal leaves both sides as they were. Transactions
    // and queries refer to the Database they were made with and could not follow the attachment.
    if (!other.d->transactions.empty() || !other.d->queries.empty())
        throw Error("Die Verbindung zur Datenbank wird noch gebraucht.");
    // Closes this side's own attachment first. Transactions and queries registered here stay and
    // begin afresh on the one taken over.
    close();
    d->att = other.d->att;
    other.d->att = nullptr;
    m_connection = other.m_connection;
    other.m_connection.clear();
}

void Database::create(const QString& connection, int pageSize, bool forcedWrites)
{
    attach(connection, true, pageSize, forcedWrites);
}

void Database::attach(const QString& connection, bool create, int pageSize, bool forcedWrites)
{
    // The old attachment is gone even if the new one fails. m_connection is set only at the end,
    // so after a failure it still names the database attached last.
    close();
    // No file system takes a longer path; the client library would only spend time on it.
    if (connection.size() > 4096) throw Error("Der Datenbankname ist zu lang.");
    if (connection.trimmed().isEmpty()) throw Error("Kein Datenbankname angegeben.");
    // The page cache is passed only when this process opens an existing database itself; a server
    // follows its own configuration.
    auto dpb = buildDpb(create, pageSize, forcedWrites, !create && isEmbeddedConnection(connection) ? g_pageBuffers : 0);
    QByteArray name = connection.toUtf8();
    d->att = call([&](CheckStatusWrapper* st) {
        IProvider* prov = master()->getDispatcher();
        IAttachment* a = create ? prov->createDatabase(st, name.constData(), unsigned(dpb.size()), dpb.data())
                                : prov->attachDatabase(st, name.constData(), unsigned(dpb.size()), dpb.data());
        // The provider is needed only for the call. An error is still in the status here and is
        // thrown by call() afterwards, so the release happens in both cases.
        prov->release();
        return a;
    });
    m_connection = connection;
}

void Database::reconnect()
{
    // close() leaves the name in place, which makes it possible to reconnect after the attachment
    // was closed or lost.
    const QString connection = m_connection;
    attach(connection, false, 0, true);
}

// Throws when the attachment does not answer; the codes of the error then tell through
// isConnectionLost whether reconnecting makes sense.
void Database::ping()
{
    if (!d->att) throw Error("Die Datenbank ist nicht verbunden.", {Error::NotOpen});
    call([&](CheckStatusWrapper* st) { d->att->ping(st); });
}

void Database::cancelOperation()
{
    if (!d->att) return;
    // Nothing running to cancel is no failure.
    CheckStatusWrapper st(master()->getStatus());
    // Meant to be called from another thread while one is busy in the engine. The interrupted call
    // fails there with the code that isCancelled() looks for; the status of the request itself is
    // dropped.
    d->att->cancelOperation(&st, fb_cancel_raise);
    st.dispose();
}

void Database::clearCancel()
{
    if (!d->att) return;
    // Disabling drops a cancel that is still pending; enabling lets the next ones through.
    CheckStatusWrapper st(master()->getStatus());
    d->att->cancelOperation(&st, fb_cancel_disable);
    st.init();
    d->att->cancelOperation(&st, fb_cancel_enable);
    st.dispose();
}

namespace {
// A result other than 0 refuses the shutdown. Only one caused by a signal is refused, so the
// regular end of the process still closes the engine.
int refuseSignalShutdown(const int reason, const int, void*) { return reason == fb_shutrsn_signal ? 1 : 0; }
}

// Takes effect with the next attachment. Negative numbers become 0, and with 0 no cache size is
// passed at all.
void setEmbeddedPageBuffers(int pages) { g_pageBuffers = std::max(0, pages); }

int embeddedPageBuffers() { return g_pageBuffers; }

bool isEmbeddedConnection(const QString& connection)
{
    // "host:path", "host/port:path" and "inet://..." name a server; a path has no colon before
    // its first slash.
    const QString c = connection.trimmed();
    const int colon = int(c.indexOf(':'));
    if (colon < 0) return true;
    const int slash = int(c.indexOf('/'));
    // "/data/a.fdb" starts with a slash and is a path; "srv:/data/a.fdb" has its colon first and
    // names a server. In "srv/3050:/data/a.fdb" the slash comes first, but only digits stand
    // between it and the colon, so that is a port. "data/a:b.fdb" has no such digits and is a
    // path.
    return slash == 0 || (slash >= 0 && slash < colon && !c.mid(slash, colon - slash).contains(QRegularExpression("^/[0-9]+$")));
}

void Database::keepEngineOnSignals()
{
    static bool done = false;
    if (done) return;
    ISC_STATUS_ARRAY status{};
    fb_shutdown_callback(status, refuseSignalShutdown, fb_shut_confirmation, nullptr);
    // Set only on success, so a failed registration is tried again at the next call, while a
    // successful one is made once per process.
    done = status[1] == 0;
}

void Database::releaseDependents()
{
    // Statements and cursors go first, then the transactions they ran in. Work not yet committed
    // is rolled back, and errors are swallowed because the connection may already be dead.
    for (Query* q : std::set<Query*>(d->queries)) q->d->release();
    for (Transaction* t : std::set<Transaction*>(d->transactions)) {
        if (t->d->tra) { try { t->rollback(); } catch (...) {} }
    }
}

void Database::close()
{
    if (!d->att) return;
    releaseDependents();
    CheckStatusWrapper st(master()->getStatus());
    d->att->detach(&st);
    // After a failed detach the handle is still held and is released instead, so the Database ends
    // up closed in either case and close() reports no error.
    if (st.getState() & IStatus::STATE_ERRORS) d->att->release();
    st.dispose();
    d->att = nullptr;
}

void Database::drop()
{
    if (!d->att) return;
    releaseDependents();
    // Unlike close(), a failure is thrown, and the attachment stays set because the database is
    // still there and open.
    call([&](CheckStatusWrapper* st) { d->att->dropDatabase(st); });
    d->att = nullptr;
}

// Runs in a transaction of its own; if the statement fails, the destructor of that transaction
// rolls it back. The text goes to the engine without parameter translation, so colons and question
// marks stay as written.
void Database::executeImmediate(const QString& sql)
{
    Transaction tr(*this);
    tr.start();
    QByteArray s = sql.toUtf8();
    call([&](CheckStatusWrapper* st) {
        d->att->execute(st, tr.d->tra, 0, s.constData(), SQL_DIALECT_V6, nullptr, nullptr, nullptr, nullptr);
    });
    tr.commit();
}

bool Database::tableExists(const QString& name)
{
    Transaction tr(*this);
    const bool da = relationExists(tr, name);
    tr.commit();
    return da;
}

bool relationExists(Transaction& tr, const QString& name)
{
    // The catalogue keeps unquoted names in upper case, hence the conversion; a table created
    // under a quoted name in mixed case is not found. Views are listed there as well and count as
    // existing.
    return !selectValue(tr, "SELECT FIRST 1 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?", {name.trimmed().toUpper()})
                .isNull();
}

QStringList Database::attachedUsers()
{
    Transaction tr(*this);
    // The flag leaves out the engine's own attachments. A user appears once per attachment, this
    // one included. The engine keeps its monitoring figures for the length of a transaction, so a
    // new one is needed to see the present state.
    Query q(tr, "SELECT TRIM(MON$USER) AS U FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0 ORDER BY MON$ATTACHMENT_ID");
    QStringList out;
    for (q.open(); !q.eof(); q.next()) out << q.field("U").toString();
    q.close();
    tr.commit();
    return out;
}

// ---------------------------------------------------------------------------------------------
Transaction::Transaction(Database& db) : m_db(db), d(std::make_unique<Impl>()) { db.d->transactions.insert(this); }

Transaction::~Transaction()
{
    // The Database is gone, so not even m_db may be touched.
    if (d->detached) return;
    if (d->tra) { try { rollback(); } catch (...) {} }
    if (d->queries > 0) {
        QStringList was;
        for (Query* q : std::set<Query*>(m_db.d->queries)) {
            if (&q->m_tr != this) continue;
            was << q->detach();
            // A detached query does not take itself out of the set later, so it has to be taken
            // out here.
            m_db.d->queries.erase(q);
        }
        reportLeftover(QString("zdb: %1 statement(s) outlive their transaction on %2\n  %3")
                           .arg(was.size()).arg(m_db.m_connection, was.join("\n  ")));
    }
    m_db.d->transactions.erase(this);
}

bool Transaction::inTransaction() const { return d->tra != nullptr; }

void Transaction::start()
{
    // Calling it again while a transaction runs changes nothing, which lets prepare() and exec()
    // call it without asking.
    if (d->tra) return;
    if (d->detached || !m_db.d->att) throw Error("Die Datenbank ist nicht geöffnet.", {Error::NotOpen});
    d->tra = call([&](CheckStatusWrapper* st) {
        IXpbBuilder* b = util()->getXpbBuilder(st, IXpbBuilder::TPB, nullptr, 0);
        b->insertTag(st, isc_tpb_write);
        b->insertTag(st, isc_tpb_read_committed);
        // With record versions a read gets the last committed state of a row even while someone
        // else is changing it. Together with nowait a write to such a row fails at once with a
        // conflict (see isConflict) instead of waiting.
        b->insertTag(st, isc_tpb_rec_version);
        b->insertTag(st, isc_tpb_nowait);
        ITransaction* t = m_db.d->att->startTransaction(st, b->getBufferLength(st), b->getBuffer(st));
        b->dispose();
        return t;
    });
}

void Transaction::commit()
{
    if (!d->tra) return;
    // Cursors cannot outlive the transaction, but the statements stay prepared and can run in the
    // next one.
    for (Query* q : m_db.d->queries) if (&q->m_tr == this) q->d->releaseCursor();
    // If the commit fails, tra stays set, and the caller can still roll back or try again.
    call([&](CheckStatusWrapper* st) { d->tra->commit(st); });
    d->tra = nullptr;
}

void Transaction::commitRetaining()
{
    if (!d->tra) return;
    // Makes the work durable but keeps the same transaction going, which is why open cursors are
    // not closed here.
    call([&](CheckStatusWrapper* st) { d->tra->commitRetaining(st); });
}

void Transaction::rollback()
{
    if (!d->tra) return;
    for (Query* q : m_db.d->queries) if (&q->m_tr == this) q->d->releaseCursor();
    CheckStatusWrapper st(master()->getStatus());
    d->tra->rollback(&st);
    bool failed = st.getState() & IStatus::STATE_ERRORS;
    // The error is copied before the status is disposed of and thrown only at the very end, when
    // the object already counts as without a transaction.
    Error err = failed ? toError(&st) : Error({});
    st.dispose();
    if (failed) d->tra->release();
    d->tra = nullptr;
    if (failed && m_db.d->att) throw err;
}

void Transaction::rollbackRetaining()
{
    if (!d->tra) return;
    call([&](CheckStatusWrapper* st) { d->tra->rollbackRetaining(st); });
}

namespace {
QString checkedSavepointName(const QString& name)
{
    // A savepoint name cannot be bound as a parameter and becomes part of the statement text, so
    // its form is checked: a letter and up to 30 letters, digits or underscores, 31 characters at
    // most.
    static const QRegularExpression re("^[A-Za-z][A-Za-z0-9_]{0,30}$");
    if (!re.match(name).hasMatch()) throw Error("Ungültiger Savepoint-Name: " + name);
    return name;
}
}

// Going through Query starts the transaction if none is running.
void Transaction::savepoint(const QString& name) { Query(*this, "SAVEPOINT " + checkedSavepointName(name)).exec(); }
void Transaction::rollbackToSavepoint(const QString& name) { Query(*this, "ROLLBACK TO SAVEPOINT " + checkedSavepointName(name)).exec(); }
// ONLY keeps the savepoints that were set after this one; without it they would be released too.
void Transaction::releaseSavepoint(const QString& name) { Query(*this, "RELEASE SAVEPOINT " + checkedSavepointName(name) + " ONLY").exec(); }

// ---------------------------------------------------------------------------------------------
namespace {

// Replaces ":NAME" outside of quotes and comments by "?" and records the positions.
QString translateParams(const QString& sql, QHash<QString, std::vector<int>>& names, int& count)
{
    QString head = sql.trimmed().left(16).toUpper();
    // The bodies of these statements have variables written with a colon of their own. For them
    // ":NAME" and "?" pass unchanged and the count stays 0.
    const bool ddl = head.startsWith("CREATE") || head.startsWith("ALTER") || head.startsWith("RECREATE")
        || head.startsWith("EXECUTE BLOCK") || head.startsWith("DECLARE");
    QString out;
    out.reserve(sql.size());
    count = 0;
    for (int i = 0; i < sql.size(); ++i) {
        QChar c = sql[i];
        if (c == '\'' || c == '"') {
            // A doubled quote belongs to the text: in 'a''b' the search finds position 2, sees a
            // quote at 3, goes on from 4 and ends at 5. A quote that is not closed runs to the end
            // of the statement.
            int j = sql.indexOf(c, i + 1);
            while (j >= 0 && j + 1 < sql.size() && sql[j + 1] == c) j = sql.indexOf(c, j + 2);
            if (j < 0) j = sql.size() - 1;
            out += sql.mid(i, j - i + 1);
            i = j;
        } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
            int j = sql.indexOf('\n', i);
            if (j < 0) j = sql.size() - 1;
            out += sql.mid(i, j - i + 1);
            i = j;
        } else if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
            int j = sql.indexOf("*/", i + 2);
            j = j < 0 ? sql.size() - 1 : j + 1;
            out += sql.mid(i, j - i + 1);
            i = j;
        } else if (c == '?' && !ddl) {
            out += c;
            ++count;
        } else if (c == ':' && !ddl && i + 1 < sql.size() && (sql[i + 1].isLetter() || sql[i + 1] == '_')) {
            int j = i + 1;
            while (j < sql.size() && (sql[j].isLetterOrNumber() || sql[j] == '_' || sql[j] == '$')) ++j;
            // "A = :X AND B = ? AND C = :x" gives X -> 0, 2 and a count of 3: plain question marks
            // take a position too, and case makes no difference.
            names[sql.mid(i + 1, j - i - 1).toUpper()].push_back(count++);
            out += '?';
            // One back, because the loop moves on by itself.
            i = j - 1;
        } else {
            out += c;
        }
    }
    return out;
}

qint64 pow10i(int n) { qint64 r = 1; while (n-- > 0) r *= 10; return r; }

FieldMeta fieldMeta(IMessageMetadata* meta, unsigned i)
{
    return call([&](CheckStatusWrapper* st) {
        FieldMeta m{};
        // The lowest bit only says that the column may be null: 448 and 449 are both SQL_VARYING.
        // It is cleared so that the type matches the constants in the switches.
        m.type = meta->getType(st, i) & ~1u;
        m.offset = meta->getOffset(st, i);
        m.nullOffset = meta->getNullOffset(st, i);
        m.length = meta->getLength(st, i);
        m.charset = meta->getCharSet(st, i);
        m.scale = meta->getScale(st, i);
        m.subType = meta->getSubType(st, i);
        return m;
    });
}

void writeParam(IAttachment* att, ITransaction* tra, IMessageMetadata* meta, unsigned i, unsigned char* buf,
                const Value& v)
{
    CheckStatusWrapper stw(master()->getStatus());
    struct G { CheckStatusWrapper& s; ~G() { s.dispose(); } } g{stw};
    auto check = [&] { if (stw.getState() & IStatus::STATE_ERRORS) throw toError(&stw); };
    const FieldMeta m = fieldMeta(meta, i);
    const unsigned type = m.type, off = m.offset, nullOff = m.nullOffset, len = m.length;
    const int scale = m.scale;
    short* nullFlag = reinterpret_cast<short*>(buf + nullOff);
    // A parameter of type SQL_NULL, as in "? IS NULL", has no place for a value; only its flag is
    // sent.
    if (v.isNull() || type == SQL_NULL) { *nullFlag = v.isNull() ? -1 : 0; return; }
    *nullFlag = 0;
    unsigned char* p = buf + off;
    // The engine keeps exact numbers as integers with a negative scale: 12.34 in a column of scale
    // -2 is sent as 1234. Text is parsed as a decimal, so it does not pass through a double and
    // lose digits, and text that is no number is refused.
    auto scaled = [&]() -> qint64 {
        if (scale == 0 && v.type() == Value::Type::Text) {
            bool ok = false;
            Decimal d = Decimal::parse(v.toString(), &ok);
            if (!ok) throw Error("Keine gültige Zahl: " + v.toString());
            return d.toInt();
        }
        if (scale == 0) return v.toInt();
        if (v.type() == Value::Type::Text) {
            bool ok = false;
            Decimal d = Decimal::parse(v.toString(), &ok);
            if (!ok) throw Error("Keine gültige Zahl: " + v.toString());
            return d.rescaled(-scale).units();
        }
        return v.toDecimal(-scale).units();
    };
    switch (type) {
    case SQL_TEXT: {
        QByteArray s = v.toString().toUtf8();
        // The limit is in bytes, not characters; an umlaut takes two in UTF-8.
        if (unsigned(s.size()) > len) throw Error("Text zu lang für das Feld (" + QString::number(len) + " Bytes).");
        // A CHAR value has a fixed length, so the rest of the field is filled with blanks.
        memset(p, ' ', len);
        memcpy(p, s.constData(), size_t(s.size()));
        break;
    }
    case SQL_VARYING: {
        QByteArray s = v.toString().toUtf8();
        if (unsigned(s.size()) > len) throw Error("Text zu lang für das Feld (" + QString::number(len) + " Bytes).");
        unsigned short n = static_cast<unsigned short>(s.size());
        // A VARCHAR starts with its length in two bytes, followed by the text itself.
        memcpy(p, &n, 2);
        memcpy(p + 2, s.constData(), n);
        break;
    }
    case SQL_SHORT: { short x = short(scaled()); memcpy(p, &x, 2); break; }
    case SQL_LONG: { ISC_LONG x = ISC_LONG(scaled()); memcpy(p, &x, 4); break; }
    case SQL_INT64: { ISC_INT64 x = scaled(); memcpy(p, &x, 8); break; }
    case SQL_FLOAT: { float x = float(v.toDouble()); memcpy(p, &x, 4); break; }
    case SQL_DOUBLE:
    case SQL_D_FLOAT: { double x = v.toDouble(); memcpy(p, &x, 8); break; }
    case SQL_BOOLEAN: { unsigned char x = v.toBool() ? 1 : 0; *p = x; break; }
    case SQL_TYPE_DATE: {
        QDate d = v.toDate();
        if (!d.isValid()) throw Error("Kein gültiges Datum: " + v.toString());
        ISC_DATE x = util()->encodeDate(unsigned(d.year()), unsigned(d.month()), unsigned(d.day()));
        memcpy(p, &x, 4);
        break;
    }
    case SQL_TYPE_TIME: {
        QTime t = v.toTime();
        // The engine counts in tenths of a millisecond, so 250 ms are passed as 2500; readField
        // divides by 10 again.
        ISC_TIME x = util()->encodeTime(unsigned(t.hour()), unsigned(t.minute()), unsigned(t.second()), unsigned(t.msec()) * 10);
        memcpy(p, &x, 4);
        break;
    }
    case SQL_TIMESTAMP: {
        QDateTime dt = v.toDateTime();
        if (!dt.isValid()) throw Error("Kein gültiger Zeitpunkt: " + v.toString());
        ISC_TIMESTAMP x;
        x.timestamp_date = util()->encodeDate(unsigned(dt.date().year()), unsigned(dt.date().month()), unsigned(dt.date().day()));
        x.timestamp_time = util()->encodeTime(unsigned(dt.time().hour()), unsigned(dt.time().minute()),
                                             unsigned(dt.time().second()), unsigned(dt.time().msec()) * 10);
        memcpy(p, &x, 8);
        break;
    }
    case SQL_BLOB: {
        // Bytes are stored as they are, other values as UTF-8 text. The message holds only the
        // blob's id; the content is written separately, within the same transaction.
        QByteArray data = v.type() == Value::Type::Bytes ? v.toBytes() : v.toString().toUtf8();
        ISC_QUAD id;
        IBlob* blob = att->createBlob(&stw, tra, &id, 0, nullptr); check();
        // Written in pieces, because a segment has a limited size: 70000 bytes go as 32768, 32768
        // and 4464. An empty value writes no segment and gives an empty blob, not null.
        for (int pos = 0; pos < data.size(); pos += 32768) {
            int n = std::min(32768, int(data.size()) - pos);
            blob->putSegment(&stw, unsigned(n), data.constData() + pos);
            if (stw.getState() & IStatus::STATE_ERRORS) { Error e = toError(&stw); blob->release(); throw e; }
        }
        blob->close(&stw); check();
        memcpy(p, &id, sizeof id);
        break;
    }
    default:
        throw Error("Nicht unterstützter Parametertyp " + QString::number(type));
    }
}

Value readField(IAttachment* att, ITransaction* tra, const FieldMeta& m, const unsigned char* buf)
{
    const unsigned type = m.type, off = m.offset, nullOff = m.nullOffset, len = m.length, charset = m.charset;
    const int scale = m.scale, subType = m.subType;
    if (*reinterpret_cast<const short*>(buf + nullOff)) return {};
    const unsigned char* p = buf + off;
    auto text = [&](const char* s, int n) -> Value {
        // Character set 1 is raw bytes; decoding those as UTF-8 would damage them.
        if (charset == 1 /* OCTETS */) return QByteArray(s, n);
        return QString::fromUtf8(s, n);
    };
    // 1234 with scale -2 becomes the decimal 12.34; without a negative scale the result is an
    // integer.
    auto number = [&](qint64 x) -> Value { return scale < 0 ? Value(Decimal(x, -scale)) : Value(x * pow10i(scale)); };
    switch (type) {
    case SQL_TEXT: {
        // The blanks that fill up a CHAR are taken off, so blanks the user typed at its end are
        // lost as well. A VARCHAR keeps its own.
        int n = int(len);
        while (n > 0 && p[n - 1] == ' ') --n;
        return text(reinterpret_cast<const char*>(p), n);
    }
    case SQL_VARYING: {
        unsigned short n;
        memcpy(&n, p, 2);
        return text(reinterpret_cast<const char*>(p + 2), n);
    }
    case SQL_SHORT: { short x; memcpy(&x, p, 2); return number(x); }
    case SQL_LONG: { ISC_LONG x; memcpy(&x, p, 4); return number(x); }
    case SQL_INT64: { ISC_INT64 x; memcpy(&x, p, 8); return number(x); }
    case SQL_FLOAT: { float x; memcpy(&x, p, 4); return double(x); }
    case SQL_DOUBLE:
    case SQL_D_FLOAT: { double x; memcpy(&x, p, 8); return x; }
    case SQL_BOOLEAN: return bool(*p);
    case SQL_TYPE_DATE: {
        ISC_DATE x; memcpy(&x, p, 4);
        unsigned y, m, d;
        util()->decodeDate(x, &y, &m, &d);
        return QDate(int(y), int(m), int(d));
    }
    case SQL_TYPE_TIME: {
        ISC_TIME x; memcpy(&x, p, 4);
        unsigned h, mi, s, f;
        util()->decodeTime(x, &h, &mi, &s, &f);
        return QTime(int(h), int(mi), int(s), int(f / 10));
    }
    case SQL_TIMESTAMP: {
        ISC_TIMESTAMP x; memcpy(&x, p, 8);
        unsigned y, m, d, h, mi, s, f;
        util()->decodeDate(x.timestamp_date, &y, &m, &d);
        util()->decodeTime(x.timestamp_time, &h, &mi, &s, &f);
        return QDateTime(QDate(int(y), int(m), int(d)), QTime(int(h), int(mi), int(s), int(f / 10)));
    }
    case SQL_BLOB: {
        CheckStatusWrapper stw(master()->getStatus());
        struct G { CheckStatusWrapper& s; ~G() { s.dispose(); } } g{stw};
        auto check = [&] { if (stw.getState() & IStatus::STATE_ERRORS) throw toError(&stw); };
        ISC_QUAD id; memcpy(&id, p, sizeof id);
        IBlob* blob = att->openBlob(&stw, tra, &id, 0, nullptr); check();
        QByteArray data;
        char chunk[32768];
        for (;;) {
            unsigned got = 0;
            int r = blob->getSegment(&stw, sizeof chunk, chunk, &got);
            if (stw.getState() & IStatus::STATE_ERRORS) { Error e = toError(&stw); blob->release(); throw e; }
            // Appended before the end is tested; a call can deliver part of a segment, and the
            // loop goes on until the engine has no more data.
            data.append(chunk, int(got));
            if (r == IStatus::RESULT_NO_DATA) break;
        }
        blob->close(&stw); check();
        // Subtype 1 is text, unless its character set is raw bytes; other blobs are returned as
        // bytes.
        if (subType == 1 && charset != 1) return QString::fromUtf8(data);
        return data;
    }
    default:
        throw Error("Nicht unterstützter Feldtyp " + QString::number(type));
    }
}

} // namespace

Query::Query(Transaction& tr, const QString& sql) : m_tr(tr), d(std::make_unique<Impl>())
{
    // A query on a cut-off transaction does not register anywhere; it can be built and destroyed,
    // but prepare() refuses to run it.
    if (tr.d->detached) {
        d->detached = true;
    } else {
        tr.m_db.d->queries.insert(this);
        ++tr.d->queries;
    }
    if (!sql.isEmpty()) setSql(sql);
}

Query::~Query()
{
    d->release();
    if (d->detached) return;
    m_tr.m_db.d->queries.erase(this);
    --m_tr.d->queries;
}

void Query::setSql(const QString& sql)
{
    // The old statement is given up and all parameters start as null, so one that is not bound is
    // sent as null. Nothing goes to the database before prepare().
    d->release();
    m_sql = sql;
    int count = 0;
    d->names.clear();
    d->fbSql = translateParams(sql, d->names, count);
    d->params.assign(size_t(count), Value());
    d->row.clear();
    m_eof = true;
}

void Query::prepare()
{
    if (d->prepared) return;
    if (d->detached) throw Error("Die Datenbank ist nicht geöffnet.", {Error::NotOpen});
    IAttachment* att = m_tr.m_db.d->att;
    if (!att) throw Error("Die Datenbank ist nicht geöffnet.", {Error::NotOpen});
    // The engine prepares within a transaction, so one has to run by now.
    m_tr.start();
    m_tr.d->lastSql = m_sql;
    QByteArray s = d->fbSql.toUtf8();
    d->stmt = call([&](CheckStatusWrapper* st) {
        return att->prepare(st, m_tr.d->tra, 0, s.constData(), SQL_DIALECT_V6, IStatement::PREPARE_PREFETCH_METADATA);
    });
    d->stmtType = call([&](CheckStatusWrapper* st) { return d->stmt->getType(st); });
    d->inMeta = call([&](CheckStatusWrapper* st) { return d->stmt->getInputMetadata(st); });
    d->outMeta = call([&](CheckStatusWrapper* st) { return d->stmt->getOutputMetadata(st); });
    d->inBuf.assign(call([&](CheckStatusWrapper* st) { return d->inMeta->getMessageLength(st); }), 0);
    // One buffer serves all rows; each fetch overwrites it, and next() decodes it into Values
    // straight away.
    d->outBuf.assign(call([&](CheckStatusWrapper* st) { return d->outMeta->getMessageLength(st); }), 0);
    unsigned n = call([&](CheckStatusWrapper* st) { return d->outMeta->getCount(st); });
    d->fieldIdx.clear();
    d->fieldNames.clear();
    d->fields.clear();
    for (unsigned i = 0; i < n; ++i) {
        d->fields.push_back(fieldMeta(d->outMeta, i));
        QString alias = QString::fromUtf8(call([&](CheckStatusWrapper* st) { return d->outMeta->getAlias(st, i); })).trimmed().toUpper();
        d->fieldNames << alias;
        if (!d->fieldIdx.contains(alias)) d->fieldIdx.insert(alias, int(i));
    }
    unsigned pin = call([&](CheckStatusWrapper* st) { return d->inMeta->getCount(st); });
    // The engine's count decides. For statements that translateParams leaves alone it was 0 until
    // now, so their parameters can be bound only after prepare().
    if (pin != d->params.size()) d->params.resize(pin);
    d->prepared = true;
}

// Positions start at 0 and follow the order in the text, named parameters included. The value
// stays bound for later executions.
Query& Query::bind(int index, const Value& v)
{
    if (index < 0 || size_t(index) >= d->params.size()) throw Error("Parameter " + QString::number(index) + " gibt es nicht.");
    d->params[size_t(index)] = v;
    return *this;
}

Query& Query::bind(const QString& name, const Value& v)
{
    auto it = d->names.find(name.toUpper());
    if (it == d->names.end()) throw Error("Parameter :" + name + " gibt es nicht.");
    for (int i : *it) d->params[size_t(i)] = v;
    return *this;
}

// Fewer values than parameters leave the others as they were; one too many throws.
Query& Query::bind(const std::vector<Value>& values)
{
    for (size_t i = 0; i < values.size(); ++i) bind(int(i), values[i]);
    return *this;
}

void Query::clearBindings() { for (Value& v : d->params) v = Value(); }

void Query::exec()
{
    close();
    prepare();
    // Needed although prepare() starts one too: a statement that is still prepared after a commit
    // makes prepare() return at once, with no transaction running.
    m_tr.start();
    IAttachment* att = m_tr.m_db.d->att;
    ITransaction* tra = m_tr.d->tra;
    unsigned pin = call([&](CheckStatusWrapper* st) { return d->inMeta->getCount(st); });
    std::fill(d->inBuf.begin(), d->inBuf.end(), 0);
    for (unsigned i = 0; i < pin; ++i) writeParam(att, tra, d->inMeta, i, d->inBuf.data(), d->params[i]);
    m_rowsAffected = 0;
    if (d->stmtType == isc_info_sql_stmt_select || d->stmtType == isc_info_sql_stmt_select_for_upd) {
        d->rs = call([&](CheckStatusWrapper* st) {
            return d->stmt->openCursor(st, tra, d->inMeta, d->inBuf.data(), d->outMeta, 0);
        });
        // The first row is fetched right away, so eof() is already true after exec() when a select
        // finds nothing.
        next();
    } else {
        call([&](CheckStatusWrapper* st) {
            d->stmt->execute(st, tra, d->inMeta, d->inBuf.data(), d->outMeta, d->outBuf.data());
        });
        m_rowsAffected = int(call([&](CheckStatusWrapper* st) { return d->stmt->getAffectedRecords(st); }));
        // EXECUTE PROCEDURE and RETURNING give one row of output.
        if (!d->fieldNames.isEmpty()) {
            // This single row has no cursor behind it, so the next call of next() reports the end.
            d->row.clear();
            for (int i = 0; i < d->fieldNames.size(); ++i)
                d->row.push_back(readField(att, tra, d->fields[size_t(i)], d->outBuf.data()));
            m_eof = false;
        }
    }
}

bool Query::open()
{
    exec();
    return !m_eof;
}

bool Query::next()
{
    if (!d->rs) { m_eof = true; return false; }
    int r = call([&](CheckStatusWrapper* st) { return d->rs->fetchNext(st, d->outBuf.data()); });
    if (r != IStatus::RESULT_OK) {
        // The cursor is closed as soon as the rows run out, so a query read to its end holds none
        // until it is executed again.
        d->releaseCursor();
        d->row.clear();
        m_eof = true;
        return false;
    }
    d->row.clear();
    IAttachment* att = m_tr.m_db.d->att;
    for (int i = 0; i < d->fieldNames.size(); ++i)
        d->row.push_back(readField(att, m_tr.d->tra, d->fields[size_t(i)], d->outBuf.data()));
    m_eof = false;
    return true;
}

// Gives up the cursor and the current row but keeps the prepared statement, so running it again
// costs no new prepare.
void Query::close()
{
    d->releaseCursor();
    d->row.clear();
    m_eof = true;
}

// True only while a cursor is open: false after the last row was passed and for statements that
// are no select.
bool Query::isOpen() const { return d->rs != nullptr; }

int Query::fieldCount() const { return int(d->fieldNames.size()); }
QString Query::fieldName(int i) const { return d->fieldNames.value(i); }
int Query::fieldIndex(const QString& name) const { return d->fieldIdx.value(name.toUpper(), -1); }

// Releases the handles while the attachment may still be there, and returns the statement's text
// for the report.
QString Query::detach()
{
    d->release();
    d->row.clear();
    d->detached = true;
    m_eof = true;
    return "statement: " + statementText(m_sql);
}

// An unknown name throws, but a known one without a current row gives null. The reference points
// into the current row and ends with the next next(), close() or exec().
const Value& Query::field(const QString& name) const
{
    int i = fieldIndex(name);
    if (i < 0) throw Error("Feld " + name + " gibt es nicht in: " + m_sql.left(200));
    return field(i);
}

const Value& Query::field(int i) const
{
    static const Value kein;
    if (i < 0 || size_t(i) >= d->row.size()) return kein;
    return d->row[size_t(i)];
}

Value selectValue(Transaction& tr, const QString& sql, const std::vector<Value>& params)
{
    Query q(tr, sql);
    q.bind(params);
    q.open();
    // Takes the first column of the first row. No row and a null in that column give the same
    // result.
    Value v = q.eof() ? Value() : q.field(0);
    q.close();
    return v;
}

int charLength(Transaction& tr, const QString& table, const QString& column)
{
    // Kept for the life of the process under the table name alone, without regard to which
    // database was asked.
    static QHash<QString, QHash<QString, int>> laengen;
    const QString t = table.trimmed().toUpper();
    if (t.isEmpty()) return 0;
    auto it = laengen.find(t);
    if (it == laengen.end()) {
        QHash<QString, int> spalten;
        Query q(tr, "SELECT TRIM(R.RDB$FIELD_NAME), F.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS R "
                    "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE "
                    "WHERE R.RDB$RELATION_NAME = ? AND F.RDB$FIELD_TYPE IN (14, 37)");
        q.bind(0, t);
        for (q.open(); !q.eof(); q.next()) spalten.insert(q.field(0).toString().toUpper(), int(q.field(1).toInt()));
        q.close();
        // An empty answer is kept too, so a table that is not there is looked up once and then
        // gives 0 for its columns.
        it = laengen.insert(t, spalten);
    }
    return it->value(column.trimmed().toUpper(), 0);
}

// The result is the number of rows changed, by which a caller can tell whether an update or delete
// found its row.
int execute(Transaction& tr, const QString& sql, const std::vector<Value>& params)
{
    Query q(tr, sql);
    q.bind(params);
    q.exec();
    return q.rowsAffected();
}

} // namespace zdb
