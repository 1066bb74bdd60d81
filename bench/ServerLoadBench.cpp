// Load on a Firebird server: 20 workstations, each a thread with its own attachment and
// transaction, record and save time lines and edit projects for a minute (or the seconds given).
// Every save is what the program does: a new line takes the highest key + 1 (once more with a
// fresh key when another took it), a changed field is written only where the row still holds the
// value the workstation read, and each save is committed at once. Prints saves per second, the
// 99th percentile of the save time, the conflicts reported and the rows lost (must be 0).
//
// The floor: the same saves (the same statements, the same rows, the same choices drawn from the
// same seeds) on a second database of its own, by 20 attachments of the bare client library whose
// statements are prepared once and executed again and again. The ratio is the floor's saves per
// second over the program's.
//
// Needs a server on this machine's loopback address: run it through scripts/test-server.sh, e.g.
//   eval "$(scripts/test-server.sh start build/test-server)"; build/bin/bench_serverload 60
#include "BenchSupport.h"
#include "core/data/DM1.h"
#include "core/data/DmZefDb.h"
#include "platform/db/ProgramUser.h"
#include <firebird/Interface.h>
#include <ibase.h>
#include <QtCore/QElapsedTimer>
#include <QtCore/QRandomGenerator>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <thread>

namespace {

constexpr int kStations = 20;
constexpr int kProjects = 50;

struct Station {
    std::vector<qint64> saveNs;
    qint64 runMs = 0;   // from the common start to its last save
    int conflicts = 0;
    QString error;
    std::map<int, int> lines;                                     // line key -> minutes last saved
    std::map<int, std::vector<std::pair<QString, QString>>> edits;  // project -> (old, new) saved
};

bool conflict(const zdb::Error& e) { return e.isConflict() || e.isKeyViolation(); }

// Hundredths of an hour, as the week sheet stores minutes.
qint64 hundredths(int minutes) { return minutes * 100 / 60; }

// The statements of one workstation's saves. Failures come as zdb::Error with the server's codes,
// so that both kinds of workstation tell a conflict apart alike.
class Saves {
public:
    virtual ~Saves() = default;
    virtual int nextLineKey() = 0;
    virtual void insertLine(int key, int pos, const QString& pernr, int project, qint64 hours) = 0;
    virtual int updateHours(int key, qint64 hours, qint64 old) = 0;
    virtual QString projectName(int project) = 0;
    virtual int updateProjectName(int project, const QString& name, const QString& old) = 0;
    virtual void commitRetaining() = 0;
    virtual void rollbackRetaining() = 0;
    virtual void commit() = 0;
};

// ---- The program's way: its database layer, a statement prepared where it is run.
class ProgramSaves : public Saves {
public:
    ProgramSaves(const QString& conn, const QString& table) : m_table(table)
    {
        m_db.open(conn);
        m_tr = std::make_unique<zdb::Transaction>(m_db);
    }
    ~ProgramSaves() override
    {
        m_tr.reset();
        m_db.close();
    }
    int nextLineKey() override
    {
        return int(zdb::selectValue(*m_tr, "SELECT COALESCE(MAX(ZPO_ID), 0) + 1 FROM " + m_table).toInt());
    }
    void insertLine(int key, int pos, const QString& pernr, int project, qint64 hours) override
    {
        zdb::execute(*m_tr, "INSERT INTO " + m_table + " (ZPO_ID, ZPO_POS, ZPO_PERNR, ZPO_KW, ZPO_PPOID, ZPO_TMO) "
                                                       "VALUES (?, ?, ?, 12, ?, ?)",
                     {key, pos, pernr, project, Decimal(hours, 2)});
    }
    int updateHours(int key, qint64 hours, qint64 old) override
    {
        return zdb::execute(*m_tr, "UPDATE " + m_table + " SET ZPO_TMO = ? WHERE ZPO_ID = ? AND ZPO_TMO IS NOT DISTINCT FROM ?",
                            {Decimal(hours, 2), key, Decimal(old, 2)});
    }
    QString projectName(int project) override
    {
        return zdb::selectValue(*m_tr, "SELECT PRO_BEZEICHNUNG FROM PRODATEN WHERE PRO_ID = ?", {project}).toString();
    }
    int updateProjectName(int project, const QString& name, const QString& old) override
    {
        return zdb::execute(*m_tr, "UPDATE PRODATEN SET PRO_BEZEICHNUNG = ? WHERE PRO_ID = ? AND PRO_BEZEICHNUNG IS NOT DISTINCT FROM ?",
                            {name, project, old});
    }
    void commitRetaining() override { m_tr->commitRetaining(); }
    void rollbackRetaining() override { m_tr->rollbackRetaining(); }
    void commit() override { m_tr->commit(); }

private:
    QString m_table;
    zdb::Database m_db;
    std::unique_ptr<zdb::Transaction> m_tr;
};

// ---- The floor: the client library's own interfaces, each statement prepared once.
namespace bare {
using namespace Firebird;

IMaster* master() { return fb_get_master_interface(); }

// Runs a call with a fresh status; a failure becomes zdb::Error with the status vector's codes.
template <typename F>
auto fb(F&& f)
{
    CheckStatusWrapper st(master()->getStatus());
    struct Guard { CheckStatusWrapper& s; ~Guard() { s.dispose(); } } g{st};
    auto fail = [&] {
        std::vector<long> codes;
        for (const intptr_t* v = st.getErrors(); v && *v != isc_arg_end;) {
            const intptr_t tag = *v++;
            if (tag == isc_arg_gds) codes.push_back(long(*v++));
            else v += tag == isc_arg_cstring ? 2 : 1;
        }
        char text[1024];
        master()->getUtilInterface()->formatStatus(text, sizeof text, &st);
        return zdb::Error(QString::fromUtf8(text), codes);
    };
    if constexpr (std::is_void_v<decltype(f(&st))>) {
        f(&st);
        if (st.getState() & IStatus::STATE_ERRORS) throw fail();
    } else {
        auto r = f(&st);
        if (st.getState() & IStatus::STATE_ERRORS) throw fail();
        return r;
    }
}

// A message of fixed columns: its metadata and one buffer, fields written and read in place.
class Message {
public:
    // A VARCHAR's length is its bytes without the length word: four per character in UTF8.
    struct Column { unsigned type; unsigned length; int scale = 0; };
    explicit Message(std::initializer_list<Column> cols)
    {
        m_meta = fb([&](CheckStatusWrapper* st) {
            IMetadataBuilder* b = master()->getMetadataBuilder(st, unsigned(cols.size()));
            unsigned i = 0;
            for (const Column& c : cols) {
                b->setType(st, i, c.type | 1);   // nullable
                b->setLength(st, i, c.length);
                b->setScale(st, i, c.scale);
                if (c.type == SQL_VARYING) b->setCharSet(st, i, 4);   // UTF8
                ++i;
            }
            IMessageMetadata* m = b->getMetadata(st);
            b->release();
            return m;
        });
        fb([&](CheckStatusWrapper* st) {
            m_buf.assign(m_meta->getMessageLength(st), 0);
            for (unsigned i = 0; i < cols.size(); ++i) {
                m_offset.push_back(m_meta->getOffset(st, i));
                m_nullOffset.push_back(m_meta->getNullOffset(st, i));
                m_length.push_back(m_meta->getLength(st, i));
            }
        });
    }
    ~Message() { m_meta->release(); }
    Message(const Message&) = delete;
    Message& operator=(const Message&) = delete;

    IMessageMetadata* meta() const { return m_meta; }
    unsigned char* data() { return m_buf.data(); }

    void setInt(unsigned i, ISC_LONG v) { put(i, &v, sizeof v); }
    void setInt64(unsigned i, ISC_INT64 v) { put(i, &v, sizeof v); }
    void setText(unsigned i, const QString& s)
    {
        const QByteArray u = s.toUtf8();
        const ISC_USHORT n = ISC_USHORT(std::min<qsizetype>(u.size(), m_length[i]));
        std::memcpy(m_buf.data() + m_offset[i], &n, sizeof n);
        std::memcpy(m_buf.data() + m_offset[i] + 2, u.constData(), n);
        setNotNull(i);
    }
    ISC_INT64 int64(unsigned i) const
    {
        ISC_INT64 v = 0;
        std::memcpy(&v, m_buf.data() + m_offset[i], sizeof v);
        return v;
    }
    QString text(unsigned i) const
    {
        if (isNull(i)) return {};
        ISC_USHORT n = 0;
        std::memcpy(&n, m_buf.data() + m_offset[i], sizeof n);
        return QString::fromUtf8(reinterpret_cast<const char*>(m_buf.data() + m_offset[i] + 2), n);
    }
    bool isNull(unsigned i) const
    {
        ISC_SHORT f = 0;
        std::memcpy(&f, m_buf.data() + m_nullOffset[i], sizeof f);
        return f != 0;
    }

private:
    void put(unsigned i, const void* v, size_t n)
    {
        std::memcpy(m_buf.data() + m_offset[i], v, n);
        setNotNull(i);
    }
    void setNotNull(unsigned i)
    {
        const ISC_SHORT f = 0;
        std::memcpy(m_buf.data() + m_nullOffset[i], &f, sizeof f);
    }
    IMessageMetadata* m_meta = nullptr;
    std::vector<unsigned char> m_buf;
    std::vector<unsigned> m_offset, m_nullOffset, m_length;
};

class BareSaves : public Saves {
public:
    BareSaves(const QString& conn, const QString& table)
    {
        const QByteArray user = qgetenv("ISC_USER"), password = qgetenv("ISC_PASSWORD");
        m_att = fb([&](CheckStatusWrapper* st) {
            IXpbBuilder* dpb = master()->getUtilInterface()->getXpbBuilder(st, IXpbBuilder::DPB, nullptr, 0);
            dpb->insertString(st, isc_dpb_user_name, user.constData());
            dpb->insertString(st, isc_dpb_password, password.constData());
            dpb->insertString(st, isc_dpb_lc_ctype, "UTF8");
            IProvider* prov = master()->getDispatcher();
            IAttachment* a = prov->attachDatabase(st, conn.toUtf8().constData(), dpb->getBufferLength(st), dpb->getBuffer(st));
            prov->release();
            dpb->dispose();
            return a;
        });
        try {
            start();
            m_nextKey = prepare("SELECT COALESCE(MAX(ZPO_ID), 0) + 1 FROM " + table);
            m_insert = prepare("INSERT INTO " + table + " (ZPO_ID, ZPO_POS, ZPO_PERNR, ZPO_KW, ZPO_PPOID, ZPO_TMO) VALUES (?, ?, ?, 12, ?, ?)");
            m_hours = prepare("UPDATE " + table + " SET ZPO_TMO = ? WHERE ZPO_ID = ? AND ZPO_TMO IS NOT DISTINCT FROM ?");
            m_name = prepare("SELECT PRO_BEZEICHNUNG FROM PRODATEN WHERE PRO_ID = ?");
            m_setName = prepare("UPDATE PRODATEN SET PRO_BEZEICHNUNG = ? WHERE PRO_ID = ? AND PRO_BEZEICHNUNG IS NOT DISTINCT FROM ?");
        } catch (...) {
            close();
            throw;
        }
    }
    ~BareSaves() override { close(); }

    int nextLineKey() override
    {
        execute(m_nextKey, nullptr, &m_keyOut);
        return int(m_keyOut.int64(0));
    }
    void insertLine(int key, int pos, const QString& pernr, int project, qint64 hours) override
    {
        m_insertIn.setInt(0, key);
        m_insertIn.setInt(1, pos);
        m_insertIn.setText(2, pernr);
        m_insertIn.setInt(3, project);
        m_insertIn.setInt64(4, hours);
        execute(m_insert, &m_insertIn, nullptr);
    }
    int updateHours(int key, qint64 hours, qint64 old) override
    {
        m_hoursIn.setInt64(0, hours);
        m_hoursIn.setInt(1, key);
        m_hoursIn.setInt64(2, old);
        return execute(m_hours, &m_hoursIn, nullptr);
    }
    QString projectName(int project) override
    {
        m_nameIn.setInt(0, project);
        execute(m_name, &m_nameIn, &m_nameOut);
        return m_nameOut.text(0);
    }
    int updateProjectName(int project, const QString& name, const QString& old) override
    {
        m_setNameIn.setText(0, name);
        m_setNameIn.setInt(1, project);
        m_setNameIn.setText(2, old);
        return execute(m_setName, &m_setNameIn, nullptr);
    }
    void commitRetaining() override { fb([&](CheckStatusWrapper* st) { m_tra->commitRetaining(st); }); }
    void rollbackRetaining() override { fb([&](CheckStatusWrapper* st) { m_tra->rollbackRetaining(st); }); }
    void commit() override
    {
        fb([&](CheckStatusWrapper* st) { m_tra->commit(st); });
        m_tra = nullptr;
    }

private:
    void close()
    {
        CheckStatusWrapper st(master()->getStatus());
        for (IStatement* s : {m_nextKey, m_insert, m_hours, m_name, m_setName})
            if (s) s->release();
        // What fails to end on the server is let go here all the same.
        if (m_tra) {
            m_tra->rollback(&st);
            if (st.getState() & IStatus::STATE_ERRORS) m_tra->release();
            st.init();
        }
        m_att->detach(&st);
        if (st.getState() & IStatus::STATE_ERRORS) m_att->release();
        st.dispose();
    }
    void start()
    {
        m_tra = fb([&](CheckStatusWrapper* st) {
            IXpbBuilder* tpb = master()->getUtilInterface()->getXpbBuilder(st, IXpbBuilder::TPB, nullptr, 0);
            tpb->insertTag(st, isc_tpb_write);
            tpb->insertTag(st, isc_tpb_read_committed);
            tpb->insertTag(st, isc_tpb_rec_version);
            tpb->insertTag(st, isc_tpb_nowait);
            ITransaction* t = m_att->startTransaction(st, tpb->getBufferLength(st), tpb->getBuffer(st));
            tpb->dispose();
            return t;
        });
    }
    IStatement* prepare(const QString& sql)
    {
        return fb([&](CheckStatusWrapper* st) {
            return m_att->prepare(st, m_tra, 0, sql.toUtf8().constData(), SQL_DIALECT_V6, 0);
        });
    }
    // Runs a statement (a select of one row into out); the rows it changed.
    int execute(IStatement* s, Message* in, Message* out)
    {
        return fb([&](CheckStatusWrapper* st) {
            s->execute(st, m_tra, in ? in->meta() : nullptr, in ? in->data() : nullptr,
                       out ? out->meta() : nullptr, out ? out->data() : nullptr);
            if (st->getState() & IStatus::STATE_ERRORS) return 0;
            return out ? 0 : int(s->getAffectedRecords(st));
        });
    }

    IAttachment* m_att = nullptr;
    ITransaction* m_tra = nullptr;
    IStatement* m_nextKey = nullptr;
    IStatement* m_insert = nullptr;
    IStatement* m_hours = nullptr;
    IStatement* m_name = nullptr;
    IStatement* m_setName = nullptr;
    Message m_keyOut{{SQL_INT64, 8}};
    Message m_insertIn{{SQL_LONG, 4}, {SQL_LONG, 4}, {SQL_VARYING, 12 * 4}, {SQL_LONG, 4}, {SQL_INT64, 8, -2}};
    Message m_hoursIn{{SQL_INT64, 8, -2}, {SQL_LONG, 4}, {SQL_INT64, 8, -2}};
    Message m_nameIn{{SQL_LONG, 4}};
    Message m_nameOut{{SQL_VARYING, 100 * 4}};
    Message m_setNameIn{{SQL_VARYING, 100 * 4}, {SQL_LONG, 4}, {SQL_VARYING, 100 * 4}};
};
} // namespace bare

using SavesFactory = std::function<std::unique_ptr<Saves>(const QString& conn, const QString& table)>;

void workstation(int nr, const SavesFactory& make, const QString& conn, const QString& table, qint64 ms,
                 Station& st, std::atomic<int>& ready)
{
    bool counted = false;
    try {
        std::unique_ptr<Saves> db = make(conn, table);
        QRandomGenerator rnd(quint32(nr + 1));
        const QString pernr = QString("B%1").arg(nr, 2, 10, QChar('0'));
        int counter = 0;
        ++ready;
        counted = true;
        while (ready < kStations) std::this_thread::yield();
        QElapsedTimer run;
        run.start();
        while (run.elapsed() < ms) {
            QElapsedTimer t;
            t.start();
            bool saved = false;
            const int what = int(rnd.bounded(10));
            try {
                if (what < 3 || st.lines.empty()) {
                    // A new time line of this week.
                    const int minutes = int(rnd.bounded(1, 600));
                    for (int versuch = 0;; ++versuch) {
                        const int id = db->nextLineKey();
                        try {
                            db->insertLine(id, int(st.lines.size()) + 1, pernr, int(rnd.bounded(1, kProjects + 1)),
                                           hundredths(minutes));
                            db->commitRetaining();
                            st.lines[id] = minutes;
                            saved = true;
                            break;
                        } catch (const zdb::Error& e) {
                            db->rollbackRetaining();
                            if (!conflict(e) || versuch > 0) throw;
                        }
                    }
                } else if (what < 7) {
                    // Hours of one of its own lines changed.
                    auto it = st.lines.begin();
                    std::advance(it, rnd.bounded(int(st.lines.size())));
                    const int minutes = int(rnd.bounded(1, 600));
                    const int n = db->updateHours(it->first, hundredths(minutes), hundredths(it->second));
                    db->commitRetaining();
                    if (n == 1) { it->second = minutes; saved = true; }
                    else ++st.conflicts;
                } else {
                    // A project's name, as the project window saves it: read, typed, saved.
                    const int pro = int(rnd.bounded(1, kProjects + 1));
                    const QString alt = db->projectName(pro);
                    db->commitRetaining();
                    const QString neu = QString("%1/%2").arg(pernr).arg(++counter);
                    const int n = db->updateProjectName(pro, neu, alt);
                    db->commitRetaining();
                    if (n == 1) { st.edits[pro].push_back({alt, neu}); saved = true; }
                    else ++st.conflicts;
                }
            } catch (const zdb::Error& e) {
                if (!conflict(e)) throw;
                try { db->rollbackRetaining(); } catch (const zdb::Error&) {}
                ++st.conflicts;   // the edit stays with the user, who saves again
            }
            if (saved) st.saveNs.push_back(t.nsecsElapsed());
        }
        st.runMs = run.elapsed();
        db->commit();
    } catch (const std::exception& e) {
        st.error = QString::fromLocal8Bit(e.what());
        if (!counted) ++ready;   // the others do not wait for a workstation that never came
    }
}

// The figures of one run of the 20 workstations.
struct Result {
    double secs = 0;
    size_t saves = 0;
    double p50 = 0, p99 = 0;
    int conflicts = 0, lost = 0;
    bool failed = false;
    double perSecond() const { return secs > 0 ? saves / secs : 0; }
};

// A database for one run, made by the administrator, with the program's user, one customer, the
// projects and this year's tables (made as the program makes them at start, as that user).
// Returns the name of the year's time-line table.
QString newDatabase(const QString& conn, const QByteArray& programPassword)
{
    qputenv("ISC_USER", qgetenv("ZELTO_TEST_SERVER_ADMIN"));
    qputenv("ISC_PASSWORD", qgetenv("ZELTO_TEST_SERVER_PASSWORD"));
    {
        zdb::NewDatabaseOptions o;
        o.connection = conn;
        o.scriptDir = QStringLiteral(ZELTO_SOURCE_DIR "/db");
        o.adminLogin = "admin";
        zdb::createNewDatabase(o);
        zdb::Database db;
        db.open(conn);
        zdb::createProgramUser(db, "ZELTO_BENCH", QString::fromLatin1(programPassword));
        zdb::grantProgramRights(db, "ZELTO_BENCH");
        zdb::Transaction tr(db);
        zdb::execute(tr, "INSERT INTO KNRDATEN (KNR_ID, KNR_FIRMA, KNR_NUMMER) VALUES (1, 'Beta AG', 10)");
        for (int i = 1; i <= kProjects; ++i)
            zdb::execute(tr, "INSERT INTO PRODATEN (PRO_ID, PRO_KNRID, PRO_NUMMER, PRO_BEZEICHNUNG, PRO_PSTID, PRO_ZAMID) "
                             "VALUES (?, 1, ?, 'Projekt', 1, 1)", {i, 26000 + i});
        tr.commit();
        db.close();
    }
    qputenv("ISC_USER", "ZELTO_BENCH");
    qputenv("ISC_PASSWORD", programPassword);
    const int year = QDate::currentDate().year();
    DBBez = conn;
    DM1 = new TDM1();
    {
        TDBZef zef(*DM1);
        zdb::Transaction tr(DM1->DBProf);
        zdb::execute(tr, "UPDATE SYSDATEN SET SYS_PARWERT = ? WHERE SYS_ID IN (60, 61)", {QString::number(year)});
        tr.commit();
        DM1->IBQSys.open();
        zef.CheckZeitErfassTabellen(true, false);
    }
    BenchEnde();
    return TDBZef::ZpoTabelle(year);
}

// What the workstations were told was saved, against what the database holds: the rows lost.
int rowsLost(const QString& conn, const QString& table, const std::vector<Station>& st)
{
    int lost = 0;
    std::map<int, int> lines;
    std::map<int, std::vector<std::pair<QString, QString>>> edits;
    for (const Station& s : st) {
        for (auto [id, m] : s.lines) lines[id] = m;
        for (const auto& [pro, e] : s.edits) edits[pro].insert(edits[pro].end(), e.begin(), e.end());
    }
    zdb::Database db;
    db.open(conn);
    zdb::Transaction tr(db);
    {
        std::map<int, qint64> held;   // hundredths of hours
        zdb::Query q(tr, "SELECT ZPO_ID, ZPO_TMO FROM " + table);
        for (q.open(); !q.eof(); q.next()) held[int(q.field(0).toInt())] = q.field(1).toDecimal(2).units();
        for (auto [id, m] : lines)
            if (!held.count(id) || held[id] != hundredths(m)) ++lost;
        if (held.size() != lines.size()) lost += int(std::max(held.size(), lines.size()) - std::min(held.size(), lines.size()));
    }
    // Each project's saved names form one chain from "Projekt" to what the row holds: an update
    // that overwrote another unseen would break it.
    for (int pro = 1; pro <= kProjects; ++pro) {
        auto e = edits[pro];
        QString at = "Projekt";
        while (!e.empty()) {
            auto it = std::find_if(e.begin(), e.end(), [&](const auto& p) { return p.first == at; });
            if (it == e.end()) break;
            at = it->second;
            e.erase(it);
        }
        const QString final = zdb::selectValue(tr, "SELECT PRO_BEZEICHNUNG FROM PRODATEN WHERE PRO_ID = ?", {pro}).toString();
        lost += int(e.size()) + (final != at ? 1 : 0);
    }
    tr.commit();
    db.close();
    return lost;
}

Result run(const SavesFactory& make, const QString& conn, const QString& table, qint64 seconds)
{
    std::vector<Station> st(kStations);
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kStations; ++i)
        threads.emplace_back(workstation, i + 1, std::cref(make), conn, table, seconds * 1000, std::ref(st[i]), std::ref(ready));
    for (auto& t : threads) t.join();
    // Saves per second over the time the workstations saved, without attaching and detaching.
    Result r;
    for (const Station& s : st) r.secs = std::max(r.secs, s.runMs / 1000.0);

    std::vector<qint64> all;
    for (const Station& s : st) {
        if (!s.error.isEmpty()) {
            std::fprintf(stderr, "a workstation failed: %s\n", qPrintable(s.error));
            r.failed = true;
        }
        all.insert(all.end(), s.saveNs.begin(), s.saveNs.end());
        r.conflicts += s.conflicts;
    }
    r.lost = rowsLost(conn, table, st);
    r.failed = r.failed || r.lost != 0;
    std::sort(all.begin(), all.end());
    r.saves = all.size();
    r.p99 = all.empty() ? 0 : all[std::min(all.size() - 1, size_t(all.size() * 0.99))] / 1e6;
    r.p50 = all.empty() ? 0 : all[all.size() / 2] / 1e6;
    return r;
}

void print(const Result& r)
{
    std::printf("  saves            %zu in %.1f s (%.0f per second)\n", r.saves, r.secs, r.perSecond());
    std::printf("  save time        median %.2f ms, 99th percentile %.2f ms\n", r.p50, r.p99);
    std::printf("  conflicts (X-3)  %d\n", r.conflicts);
    std::printf("  rows lost        %d\n", r.lost);
}

} // namespace

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    const QString server = qEnvironmentVariable("ZELTO_TEST_SERVER");
    const QString folder = qEnvironmentVariable("ZELTO_TEST_SERVER_DIR");
    if (server.isEmpty() || folder.isEmpty()) {
        std::fprintf(stderr, "no server: eval \"$(scripts/test-server.sh start build/test-server)\" first\n");
        return 2;
    }
    if (!server.startsWith("127.0.0.1/") && !server.startsWith("localhost/")) {
        std::fprintf(stderr, "the benchmark runs against this machine's loopback address only, not %s\n", qPrintable(server));
        return 2;
    }
    const qint64 seconds = argc > 1 ? QString(argv[1]).toLongLong() : 60;
    const QString stem = folder + QString("/bench-load-%1").arg(QCoreApplication::applicationPid());
    const QString conn = server + ":" + stem + ".fdb";
    const QString floorConn = server + ":" + stem + "-floor.fdb";

    // The workstations log in as the program's user, with a password of this run only.
    const QByteArray programPassword = "bench-" + QByteArray::number(QRandomGenerator::global()->generate());
    Result prog, floor;
    bool ok = true;
    try {
        const QString table = newDatabase(conn, programPassword);
        newDatabase(floorConn, programPassword);
        prog = run([](const QString& c, const QString& t) { return std::make_unique<ProgramSaves>(c, t); }, conn, table, seconds);
        floor = run([](const QString& c, const QString& t) { return std::make_unique<bare::BareSaves>(c, t); }, floorConn, table, seconds);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "failed: %s\n", e.what());
        ok = false;
    }
    if (ok) {
        std::printf("server load: %d workstations for %lld s each run on %s\n", kStations, seconds, qPrintable(server));
        print(prog);
        std::printf("floor: the same saves by %d bare attachments, statements prepared once\n", kStations);
        print(floor);
        std::printf("ratio (floor's saves per second over the program's) %.2f\n",
                    prog.perSecond() > 0 ? floor.perSecond() / prog.perSecond() : 0.0);
    }

    // The databases go again, dropped by their owner, the administrator.
    qputenv("ISC_USER", qgetenv("ZELTO_TEST_SERVER_ADMIN"));
    qputenv("ISC_PASSWORD", qgetenv("ZELTO_TEST_SERVER_PASSWORD"));
    for (const QString& c : {conn, floorConn}) {
        try {
            zdb::Database owner;
            owner.open(c);
            owner.drop();
        } catch (const zdb::Error& e) {
            std::fprintf(stderr, "the benchmark's database %s stays: %s\n", qPrintable(c), qPrintable(e.message()));
        }
    }
    return ok && !prog.failed && !floor.failed ? 0 : 1;
}
