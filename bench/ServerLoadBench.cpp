// Load on a Firebird server: 20 workstations at once, each a thread with its own attachment and
// transaction, record time lines in their week sheets, edit projects, add invoice positions and
// absences for a minute (or the seconds given). The program's side is the program's own save
// code: the week sheet's store (ZeitErfStore: a new line, a cell of hours), the project window's
// project dataset, the invoice's positions (RecShoStore's dataset) and the absences (TDBMab's
// dataset), saved through the data module (TDM1::Save), each workstation with its own data module.
// Prints saves per second, the median and 99th percentile time of each kind of save, the saves
// refused (X-3; the user saves once more, counted as retried) and the rows lost (must be 0).
// New rows take their keys from the tables' sequences: none may be refused for a key.
//
// The floor: the same saves (the same rows, the same guarantees, the same choices drawn from the
// same seeds) on a second database of its own, by 20 attachments of the bare client library whose
// statements a careful programmer writes once and runs again and again. Printed beside the
// program's: each kind's median time and the ratio, and saves per second.
//
// Needs a server on this machine's loopback address: run it through scripts/test-server.sh, e.g.
//   eval "$(scripts/test-server.sh start build/test-server)"; build/bin/bench_serverload 60
#include "BenchSupport.h"
#include "core/data/DM1.h"
#include "core/data/DmMabDb.h"
#include "core/data/DmProDb.h"
#include "accounting/invoices/RecShoStore.h"
#include "core/data/DmZefDb.h"
#include "timerecording/sheet/ZeitErfStore.h"
#include "platform/db/ProgramUser.h"
#include <firebird/Interface.h>
#include <ibase.h>
#include <QtCore/QElapsedTimer>
#include <QtCore/QRandomGenerator>
#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace {

constexpr int kStations = 20;
constexpr int kProjects = 50;

// The kinds of save a workstation makes, in the order printed.
enum Kind { NewLine, Hours, ProjectName, NewPosition, NewAbsence, kKinds };
const char* const kKindNames[kKinds] = {"week sheet, new line", "week sheet, hours of a line",
                                        "project window, project's name", "invoice, new position",
                                        "absence planner, new absence"};

struct Station {
    std::array<std::vector<qint64>, kKinds> saveNs;
    qint64 runMs = 0;   // from the common start to its last save
    std::array<int, kKinds> conflicts{};
    std::array<int, kKinds> retried{};
    QString error;
    std::map<int, QString> positions, absences;   // key -> text saved
    std::map<int, int> lines;                                     // line key -> minutes last saved (0: none)
    std::map<int, std::vector<std::pair<QString, QString>>> edits;  // project -> (old, new) saved
};

bool conflict(const zdb::Error& e) { return e.isConflict() || e.isKeyViolation(); }

// Hundredths of an hour, as the week sheet stores minutes.
qint64 hundredths(int minutes) { return minutes * 100 / 60; }

// One workstation's saves, as its user makes them. Each gives false (0 for a new line) for a
// save refused as changed meanwhile (X-3, the edit stays with the user); other failures throw.
class Saves {
public:
    virtual ~Saves() = default;
    // A new time line of the week at the first free position from pos on: its key.
    virtual int newLine(int pos, int project, const QString& text) = 0;
    // The Monday hours of a line typed over what the sheet showed (nullopt: the cell was empty).
    virtual bool setHours(int key, std::optional<qint64> old, qint64 hours) = 0;
    // A project's name as the project window saves it: the row read, the name typed, saved; old
    // gets the name read.
    virtual bool renameProject(int project, const QString& name, QString& old) = 0;
    // A new position of the workstation's invoice, a new absence of its employee: the key, 0
    // when refused.
    virtual int newPosition(const QString& text) = 0;
    virtual int newAbsence(const QString& title) = 0;
    // The end of the run: the transaction committed.
    virtual void finish() = 0;
};

// The invoice (payment plan entry) and the employee of a workstation.
int invoiceKey(int nr) { return 100 + nr; }
int employeeKey(int nr) { return nr; }

constexpr int kKw = 12;

// Building and ending the data modules sets the program's globals (the database name, the
// settings' source): one workstation at a time, before and after the timed run.
std::mutex g_module;

// ---- The program's own save code: the week sheet's store and the project window's dataset,
// saved through the data module as the windows save them.
class ProgramSaves : public Saves {
public:
    ProgramSaves(const QString& conn, int year, const QString& pernr, int zefId, int nr)
        : m_year(year), m_pernr(pernr), m_zefId(zefId), m_nr(nr)
    {
        std::lock_guard<std::mutex> l(g_module);
        DBBez = conn;
        m_dm = std::make_unique<TDM1>();
        m_zef = std::make_unique<TDBZef>(*m_dm);
        m_pro = std::make_unique<TDBPro>(*m_dm);
        m_mab = std::make_unique<TDBMab>(*m_dm);
        m_store = std::make_unique<ZeitErfStore>(*m_dm, *m_zef);
        (void)m_pro->IBQPro.rowCount();   // the project window has read its projects when it opens
        // The invoice window shows its positions, the absence planner its absences.
        m_rec = std::make_unique<zdb::DataSet>(m_dm->IB1, "IBQRecSho");
        RecShoStore(m_dm->IB1).RichteEin(*m_rec, invoiceKey(nr));
        m_rec->open();
        m_mab->IBQAbs.setSelectSql("SELECT * FROM ABSDATEN WHERE ABS_MABID = " + QString::number(employeeKey(nr)) +
                                   " ORDER BY ABS_ID");
        m_mab->IBQAbs.open();
    }
    ~ProgramSaves() override
    {
        std::lock_guard<std::mutex> l(g_module);
        m_rec.reset();
        m_mab.reset();
        m_store.reset();
        m_pro.reset();
        m_zef.reset();
        m_dm.reset();
    }
    int newLine(int pos, int project, const QString& text) override
    {
        qint64 id = 0;
        int taken = 0;
        const auto e = m_store->NeueZeile(m_year, m_zefId, m_pernr, kKw, pos, project, text, &id, &taken);
        return e == ZeitErfStore::Ergebnis::Geschrieben ? int(id) : 0;
    }
    bool setHours(int key, std::optional<qint64> old, qint64 hours) override
    {
        const zdb::Value alt = old ? zdb::Value(Decimal(*old, 2)) : zdb::Value();
        return m_store->SetzeZelle(m_year, m_zefId, key, "ZPO_TMO", alt, Decimal(hours, 2), Decimal(70, 2)) ==
               ZeitErfStore::Ergebnis::Geschrieben;
    }
    bool renameProject(int project, const QString& name, QString& old) override
    {
        // As the project window loads a project and saves its fields (TDM1::Save after the post).
        zdb::DataSet& ds = m_pro->IBQPro;
        if (!ds.fetchRow(project)) throw zdb::Error(QString("Projekt %1 fehlt").arg(project));
        old = ds.field("PRO_BEZEICHNUNG").toString();
        ds.setField("PRO_BEZEICHNUNG", name);
        if (ds.post()) return true;
        ds.cancelUpdates();   // the user would load the project again
        return false;
    }
    int newPosition(const QString& text) override
    {
        zdb::DataSet& ds = *m_rec;
        ds.append();
        ds.setField("REC_TEXT", text);
        ds.setField("REC_BETRAG", Decimal(10000, 2));
        ds.post();
        const int key = int(ds.field("REC_ID").toInt());
        if (m_dm->Save(ds)) return key;
        ds.cancelUpdates();   // the user would type it again
        return 0;
    }
    int newAbsence(const QString& title) override
    {
        zdb::DataSet& ds = m_mab->IBQAbs;
        ds.append();
        ds.setField("ABS_MABID", employeeKey(m_nr));
        ds.setField("ABS_TITEL", title);
        ds.setField("ABS_START", QDateTime(QDate(2026, 3, 2), QTime(8, 0)));
        ds.setField("ABS_ENDE", QDateTime(QDate(2026, 3, 2), QTime(17, 0)));
        ds.post();
        const int key = int(ds.field("ABS_ID").toInt());
        if (m_dm->Save(ds)) return key;
        ds.cancelUpdates();
        return 0;
    }
    void finish() override { m_dm->IB1.commit(); }

private:
    int m_year;
    QString m_pernr;
    int m_zefId;
    int m_nr;
    std::unique_ptr<TDM1> m_dm;
    std::unique_ptr<TDBZef> m_zef;
    std::unique_ptr<TDBPro> m_pro;
    std::unique_ptr<TDBMab> m_mab;
    std::unique_ptr<ZeitErfStore> m_store;
    std::unique_ptr<zdb::DataSet> m_rec;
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
        layout();
    }
    // The message a statement describes (its own output), taken over.
    explicit Message(IMessageMetadata* meta) : m_meta(meta) { layout(); }
    ~Message() { m_meta->release(); }
    Message(const Message&) = delete;
    Message& operator=(const Message&) = delete;

    IMessageMetadata* meta() const { return m_meta; }
    unsigned char* data() { return m_buf.data(); }

    void setNull(unsigned i)
    {
        const ISC_SHORT f = -1;
        std::memcpy(m_buf.data() + m_nullOffset[i], &f, sizeof f);
    }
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
    void layout()
    {
        fb([&](CheckStatusWrapper* st) {
            m_buf.assign(m_meta->getMessageLength(st), 0);
            const unsigned count = m_meta->getCount(st);
            for (unsigned i = 0; i < count; ++i) {
                m_offset.push_back(m_meta->getOffset(st, i));
                m_nullOffset.push_back(m_meta->getNullOffset(st, i));
                m_length.push_back(m_meta->getLength(st, i));
            }
        });
    }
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

// A new key of a table in one statement, as a careful programmer writes it once: from the
// table's sequence, lifted past the highest key where rows came in another way.
QString keyBlock(const QString& table, const QString& key, const QString& sequence)
{
    return "EXECUTE BLOCK RETURNS (ID BIGINT) AS DECLARE M BIGINT; BEGIN "
           "SELECT COALESCE(MAX(" + key + "), 0) FROM " + table + " INTO :M; ID = GEN_ID(" + sequence + ", 1); "
           "IF (ID <= M) THEN ID = GEN_ID(" + sequence + ", M + 1 - ID); SUSPEND; END";
}

// What a careful programmer writes for the same rows with the same guarantees: the week row
// locked while its status is checked (an approval elsewhere waits or fails), a new line at a free
// position with a key from the table's sequence (once more on a taken key), a cell written only over the
// value the sheet showed with the line's sum in the same statement, the project's fields read
// for the window and its name written only over the name read; each save committed at once.
class BareSaves : public Saves {
public:
    BareSaves(const QString& conn, int year, const QString& pernr, int zefId, int nr)
        : m_pernr(pernr), m_zefId(zefId), m_nr(nr)
    {
        const QString zt = TDBZef::ZefTabelle(year), pt = TDBZef::ZpoTabelle(year);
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
            m_lock = prepare("SELECT ZEF_STATUS FROM " + zt + " WHERE ZEF_ID = ? WITH LOCK");
            m_posTaken = prepare("SELECT COUNT(*) FROM " + pt + " WHERE ZPO_PERNR = ? AND ZPO_KW = ? AND ZPO_POS = ?");
            m_nextKey = prepare(keyBlock(pt, "ZPO_ID", QString(pt).replace("DATEN", "_GEN")));
            m_recKey = prepare(keyBlock("RECDATEN", "REC_ID", "REC_GEN"));
            m_recInsert = prepare("INSERT INTO RECDATEN (REC_ID, REC_ZAPID, REC_TEXT, REC_BETRAG) VALUES (?, ?, CAST(? AS VARCHAR(200)), 100)");
            m_absKey = prepare(keyBlock("ABSDATEN", "ABS_ID", "ABS_GEN"));
            m_absInsert = prepare("INSERT INTO ABSDATEN (ABS_ID, ABS_MABID, ABS_TITEL, ABS_START, ABS_ENDE) "
                                  "VALUES (?, ?, ?, '2026-03-02 08:00', '2026-03-02 17:00')");
            m_insert = prepare("INSERT INTO " + pt + " (ZPO_ID, ZPO_POS, ZPO_PERNR, ZPO_KW, ZPO_PPOID, ZPO_BEZEICHNUNG, "
                               "ZPO_AZEIT) VALUES (?, ?, ?, ?, ?, ?, 100)");
            m_hours = prepare("UPDATE " + pt + " SET ZPO_TMO = ?, ZPO_TSUMME = CAST(? AS NUMERIC(18, 2)) + COALESCE(ZPO_TDI, 0) "
                              "+ COALESCE(ZPO_TMI, 0) + COALESCE(ZPO_TDO, 0) + COALESCE(ZPO_TFR, 0) + COALESCE(ZPO_TSA, 0) "
                              "+ COALESCE(ZPO_TSO, 0) WHERE ZPO_ID = ? AND ZPO_TMO IS NOT DISTINCT FROM ?");
            // The fields the project window shows and edits.
            m_row = prepare("SELECT PRO_BEZEICHNUNG, PRO_ID, PRO_KNRID, PRO_NUMMER, PRO_MABID, PRO_PSTID, PRO_APPID, "
                            "PRO_ZAMID, PRO_PRSID, PRO_BSTNUMMER, PRO_KNREFERENZ, PRO_RECKONID, PRO_RECKOPID, "
                            "PRO_DATVERTRAG, PRO_DATSTARTDL, PRO_DATENDEDL, PRO_DATPROENDE, PRO_DATTEUERUNG, "
                            "PRO_ZFRIST, PRO_RECTEXT, PRO_KOSTENDACH FROM PRODATEN WHERE PRO_ID = ?");
            m_rowOut = std::make_unique<Message>(fb([&](CheckStatusWrapper* st) { return m_row->getOutputMetadata(st); }));
            m_setName = prepare("UPDATE PRODATEN SET PRO_BEZEICHNUNG = ? WHERE PRO_ID = ? AND PRO_BEZEICHNUNG IS NOT DISTINCT FROM ?");
        } catch (...) {
            close();
            throw;
        }
    }
    ~BareSaves() override { close(); }

    int newLine(int pos, int project, const QString& text) override
    {
        return save([&]() -> int {
            for (int versuch = 0;; ++versuch) {
                try {
                    if (!weekOpen()) return 0;
                    m_posIn.setText(0, m_pernr);
                    m_posIn.setInt(1, kKw);
                    for (;; ++pos) {
                        m_posIn.setInt(2, pos);
                        execute(m_posTaken, &m_posIn, &m_countOut);
                        if (m_countOut.int64(0) == 0) break;
                    }
                    execute(m_nextKey, nullptr, &m_keyOut);
                    const int key = int(m_keyOut.int64(0));
                    m_insertIn.setInt(0, key);
                    m_insertIn.setInt(1, pos);
                    m_insertIn.setText(2, m_pernr);
                    m_insertIn.setInt(3, kKw);
                    m_insertIn.setInt(4, project);
                    m_insertIn.setText(5, text.left(60));
                    execute(m_insert, &m_insertIn, nullptr);
                    return key;
                } catch (const zdb::Error& e) {
                    // Another workstation took the key: once more with a fresh one.
                    if (!e.isKeyViolation() || versuch > 0) throw;
                    rollbackRetaining();
                }
            }
        });
    }
    int newPosition(const QString& text) override
    {
        return save([&]() -> int {
            execute(m_recKey, nullptr, &m_keyOut);
            const int key = int(m_keyOut.int64(0));
            m_recIn.setInt(0, key);
            m_recIn.setInt(1, invoiceKey(m_nr));
            m_recIn.setText(2, text);
            execute(m_recInsert, &m_recIn, nullptr);
            return key;
        });
    }
    int newAbsence(const QString& title) override
    {
        return save([&]() -> int {
            execute(m_absKey, nullptr, &m_keyOut);
            const int key = int(m_keyOut.int64(0));
            m_absIn.setInt(0, key);
            m_absIn.setInt(1, employeeKey(m_nr));
            m_absIn.setText(2, title);
            execute(m_absInsert, &m_absIn, nullptr);
            return key;
        });
    }

    bool setHours(int key, std::optional<qint64> old, qint64 hours) override
    {
        return save([&]() -> int {
            if (!weekOpen()) return 0;
            m_hoursIn.setInt64(0, hours);
            m_hoursIn.setInt64(1, hours);
            m_hoursIn.setInt(2, key);
            if (old) m_hoursIn.setInt64(3, *old);
            else m_hoursIn.setNull(3);
            return execute(m_hours, &m_hoursIn, nullptr) == 1;
        }) != 0;
    }
    bool renameProject(int project, const QString& name, QString& old) override
    {
        return save([&]() -> int {
            m_proIn.setInt(0, project);
            m_rowOut->setNull(0);
            execute(m_row, &m_proIn, m_rowOut.get());
            old = m_rowOut->text(0);
            m_setNameIn.setText(0, name);
            m_setNameIn.setInt(1, project);
            m_setNameIn.setText(2, old);
            return execute(m_setName, &m_setNameIn, nullptr) == 1;
        }) != 0;
    }
    void finish() override
    {
        fb([&](CheckStatusWrapper* st) { m_tra->commit(st); });
        m_tra = nullptr;
    }

private:
    // One save: committed when work gives non-zero, else undone; a conflict with another
    // workstation undoes it and gives 0.
    int save(const std::function<int()>& work)
    {
        try {
            const int r = work();
            if (r) commitRetaining();
            else rollbackRetaining();
            return r;
        } catch (const zdb::Error& e) {
            rollbackRetaining();
            if (!conflict(e)) throw;
            return 0;
        }
    }
    // The week row locked; true while it is open (below status 2).
    bool weekOpen()
    {
        m_zefIn.setInt(0, m_zefId);
        m_statusOut.setNull(0);
        execute(m_lock, &m_zefIn, &m_statusOut);
        return !m_statusOut.isNull(0) && m_statusOut.int64(0) < 2;
    }
    void commitRetaining() { fb([&](CheckStatusWrapper* st) { m_tra->commitRetaining(st); }); }
    void rollbackRetaining() { fb([&](CheckStatusWrapper* st) { m_tra->rollbackRetaining(st); }); }
    void close()
    {
        CheckStatusWrapper st(master()->getStatus());
        for (IStatement* s : {m_lock, m_posTaken, m_nextKey, m_insert, m_hours, m_row, m_setName, m_recKey, m_recInsert,
                              m_absKey, m_absInsert})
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

    QString m_pernr;
    int m_zefId;
    int m_nr;
    IAttachment* m_att = nullptr;
    ITransaction* m_tra = nullptr;
    IStatement* m_lock = nullptr;
    IStatement* m_posTaken = nullptr;
    IStatement* m_nextKey = nullptr;
    IStatement* m_insert = nullptr;
    IStatement* m_hours = nullptr;
    IStatement* m_row = nullptr;
    IStatement* m_setName = nullptr;
    IStatement* m_recKey = nullptr;
    IStatement* m_recInsert = nullptr;
    IStatement* m_absKey = nullptr;
    IStatement* m_absInsert = nullptr;
    Message m_zefIn{{SQL_LONG, 4}};
    Message m_statusOut{{SQL_INT64, 8}};
    Message m_posIn{{SQL_VARYING, 12 * 4}, {SQL_LONG, 4}, {SQL_LONG, 4}};
    Message m_countOut{{SQL_INT64, 8}};
    Message m_keyOut{{SQL_INT64, 8}};
    Message m_insertIn{{SQL_LONG, 4}, {SQL_LONG, 4}, {SQL_VARYING, 12 * 4}, {SQL_LONG, 4}, {SQL_LONG, 4}, {SQL_VARYING, 60 * 4}};
    Message m_hoursIn{{SQL_INT64, 8, -2}, {SQL_INT64, 8, -2}, {SQL_LONG, 4}, {SQL_INT64, 8, -2}};
    Message m_proIn{{SQL_LONG, 4}};
    std::unique_ptr<Message> m_rowOut;
    Message m_setNameIn{{SQL_VARYING, 100 * 4}, {SQL_LONG, 4}, {SQL_VARYING, 100 * 4}};
    Message m_recIn{{SQL_LONG, 4}, {SQL_LONG, 4}, {SQL_VARYING, 200 * 4}};
    Message m_absIn{{SQL_LONG, 4}, {SQL_LONG, 4}, {SQL_VARYING, 60 * 4}};
};
} // namespace bare

using SavesFactory =
    std::function<std::unique_ptr<Saves>(const QString& conn, int year, const QString& pernr, int zefId, int nr)>;

QString pernrOf(int nr) { return QString("B%1").arg(nr, 2, 10, QChar('0')); }
// The key of the week row of a workstation's employee.
int weekKey(int nr) { return 1000 + nr; }

void workstation(int nr, const SavesFactory& make, const QString& conn, int year, qint64 ms, Station& st,
                 std::atomic<int>& ready)
{
    bool counted = false;
    try {
        const QString pernr = pernrOf(nr);
        std::unique_ptr<Saves> db = make(conn, year, pernr, weekKey(nr), nr);
        QRandomGenerator rnd(quint32(nr + 1));
        int counter = 0;
        ++ready;
        counted = true;
        while (ready < kStations) std::this_thread::yield();
        QElapsedTimer run;
        run.start();
        // the edit stays with the user, who saves once more (a retried save).
        auto timed = [&](Kind k, const std::function<bool()>& save) {
            for (int versuch = 0; versuch < 2; ++versuch) {
                if (versuch > 0) ++st.retried[size_t(k)];
                QElapsedTimer t;
                t.start();
                const bool saved = save();
                if (saved) {
                    st.saveNs[size_t(k)].push_back(t.nsecsElapsed());
                    return true;
                }
                ++st.conflicts[size_t(k)];
            }
            return false;
        };
        while (run.elapsed() < ms) {
            // The same choices on both sides, drawn before any save.
            const int what = int(rnd.bounded(12));
            const int minutes = int(rnd.bounded(1, 600));
            const int project = int(rnd.bounded(1, kProjects + 1));
            const int pick = int(rnd.bounded(1 << 20));
            if (what < 3 || st.lines.empty()) {
                // A new time line of this week: the position chosen, then its Monday hours typed.
                int id = 0;
                if (!timed(NewLine, [&] {
                        id = db->newLine(int(st.lines.size()) + 1, project, QString("Projekt %1").arg(project));
                        return id != 0;
                    }))
                    continue;
                st.lines[id] = 0;
                if (timed(Hours, [&] { return db->setHours(id, std::nullopt, hundredths(minutes)); })) st.lines[id] = minutes;
            } else if (what < 7) {
                // Hours of one of its own lines changed.
                auto it = st.lines.begin();
                std::advance(it, pick % int(st.lines.size()));
                const std::optional<qint64> old = it->second ? std::optional<qint64>(hundredths(it->second)) : std::nullopt;
                if (timed(Hours, [&] { return db->setHours(it->first, old, hundredths(minutes)); })) it->second = minutes;
            } else if (what >= 9) {
                // A new invoice position or a new absence, as their windows save them.
                const bool position = what < 11;
                const QString text = QString("%1/%2").arg(pernr).arg(++counter);
                int id = 0;
                if (timed(position ? NewPosition : NewAbsence, [&] {
                        id = position ? db->newPosition(text) : db->newAbsence(text);
                        return id != 0;
                    }))
                    (position ? st.positions : st.absences)[id] = text;
            } else {
                // A project's name, as the project window saves it: read, typed, saved.
                const QString neu = QString("%1/%2").arg(pernr).arg(++counter);
                QString alt;
                if (timed(ProjectName, [&] { return db->renameProject(project, neu, alt); }))
                    st.edits[project].push_back({alt, neu});
            }
        }
        st.runMs = run.elapsed();
        db->finish();
    } catch (const std::exception& e) {
        st.error = QString::fromLocal8Bit(e.what());
        if (!counted) ++ready;   // the others do not wait for a workstation that never came
    }
}

// The figures of one run of the workstations.
struct Result {
    double secs = 0;
    size_t saves = 0;
    std::array<size_t, kKinds> count{};
    std::array<int, kKinds> conflictsOf{}, retriedOf{};
    std::array<double, kKinds> p50{}, p99{};   // ms
    int conflicts = 0, lost = 0;
    bool failed = false;
    double perSecond() const { return secs > 0 ? saves / secs : 0; }
};

// A database for one run, made by the administrator, with the program's user, one customer, the
// projects, this year's tables (made as the program makes them at start, as that user) and an open
// week of each workstation's employee. Returns the year.
int newDatabase(const QString& conn, const QByteArray& programPassword)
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
        // Each workstation's invoice and employee.
        for (int nr = 1; nr <= kStations; ++nr) {
            zdb::execute(tr, "INSERT INTO ZAPDATEN (ZAP_ID, ZAP_PROID, ZAP_TEXT) VALUES (?, 1, 'Rechnung')", {invoiceKey(nr)});
            zdb::execute(tr, "INSERT INTO MABDATEN (MAB_ID, MAB_NAME, MAB_AKTIV) VALUES (?, ?, '1')",
                         {employeeKey(nr), QString("Mitarbeiter %1").arg(nr)});
        }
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
        zdb::Transaction wochen(DM1->DBProf);
        for (int nr = 1; nr <= kStations; ++nr)
            zdb::execute(wochen, "INSERT INTO " + TDBZef::ZefTabelle(year) + " (ZEF_ID, ZEF_PERNR, ZEF_KW, ZEF_STATUS) "
                                 "VALUES (?, ?, ?, 0)", {weekKey(nr), pernrOf(nr), kKw});
        wochen.commit();
    }
    BenchEnde();
    return year;
}

// What the workstations were told was saved, against what the database holds: the rows lost.
int rowsLost(const QString& conn, const QString& table, const std::vector<Station>& st)
{
    int lost = 0;
    std::map<int, int> lines;
    std::map<int, std::vector<std::pair<QString, QString>>> edits;
    std::map<int, QString> positions, absences;
    for (const Station& s : st) {
        positions.insert(s.positions.begin(), s.positions.end());
        absences.insert(s.absences.begin(), s.absences.end());
        for (auto [id, m] : s.lines) lines[id] = m;
        for (const auto& [pro, e] : s.edits) edits[pro].insert(edits[pro].end(), e.begin(), e.end());
    }
    zdb::Database db;
    db.open(conn);
    zdb::Transaction tr(db);
    {
        std::map<int, qint64> held;   // hundredths of hours
        zdb::Query q(tr, "SELECT ZPO_ID, ZPO_TMO FROM " + table);
        for (q.open(); !q.eof(); q.next())
            held[int(q.field(0).toInt())] = q.field(1).isNull() ? 0 : q.field(1).toDecimal(2).units();
        for (auto [id, m] : lines)
            if (!held.count(id) || held[id] != hundredths(m)) ++lost;
        if (held.size() != lines.size()) lost += int(std::max(held.size(), lines.size()) - std::min(held.size(), lines.size()));
    }
    // Every position and absence a workstation was told saved, with its text, and no other row.
    for (const auto& [table, rows] : {std::pair<QString, const std::map<int, QString>*>{"RECDATEN|REC_ID|REC_TEXT", &positions},
                                      {"ABSDATEN|ABS_ID|ABS_TITEL", &absences}}) {
        const QStringList n = table.split('|');
        std::map<int, QString> held;
        zdb::Query q(tr, "SELECT " + n[1] + ", " + n[2] + " FROM " + n[0]);
        for (q.open(); !q.eof(); q.next()) held[int(q.field(0).toInt())] = q.field(1).toString();
        for (const auto& [id, text] : *rows)
            if (!held.count(id) || held[id] != text) ++lost;
        if (held.size() > rows->size()) lost += int(held.size() - rows->size());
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

Result run(const SavesFactory& make, const QString& conn, int year, qint64 seconds)
{
    std::vector<Station> st(kStations);
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kStations; ++i)
        threads.emplace_back(workstation, i + 1, std::cref(make), conn, year, seconds * 1000, std::ref(st[i]), std::ref(ready));
    for (auto& t : threads) t.join();
    // Saves per second over the time the workstations saved, without attaching and detaching.
    Result r;
    for (const Station& s : st) r.secs = std::max(r.secs, s.runMs / 1000.0);

    std::array<std::vector<qint64>, kKinds> all;
    for (const Station& s : st) {
        if (!s.error.isEmpty()) {
            std::fprintf(stderr, "a workstation failed: %s\n", qPrintable(s.error));
            r.failed = true;
        }
        for (int k = 0; k < kKinds; ++k) all[k].insert(all[k].end(), s.saveNs[k].begin(), s.saveNs[k].end());
        for (int k = 0; k < kKinds; ++k) {
            r.conflictsOf[k] += s.conflicts[k];
            r.retriedOf[k] += s.retried[k];
            r.conflicts += s.conflicts[k];
        }
    }
    r.lost = rowsLost(conn, TDBZef::ZpoTabelle(year), st);
    r.failed = r.failed || r.lost != 0;
    for (int k = 0; k < kKinds; ++k) {
        std::vector<qint64>& a = all[k];
        std::sort(a.begin(), a.end());
        r.count[k] = a.size();
        r.saves += a.size();
        r.p99[k] = a.empty() ? 0 : a[std::min(a.size() - 1, size_t(a.size() * 0.99))] / 1e6;
        r.p50[k] = a.empty() ? 0 : a[a.size() / 2] / 1e6;
    }
    return r;
}

void print(const char* what, const Result& r)
{
    std::printf("%s\n", what);
    std::printf("  saves            %zu in %.1f s (%.0f per second)\n", r.saves, r.secs, r.perSecond());
    for (int k = 0; k < kKinds; ++k)
        std::printf("  %-32s %6zu saves, median %.2f ms, 99th percentile %.2f ms, %d refused (X-3), %d retried\n",
                    kKindNames[k], r.count[k], r.p50[k], r.p99[k], r.conflictsOf[k], r.retriedOf[k]);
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
        const int year = newDatabase(conn, programPassword);
        newDatabase(floorConn, programPassword);
        prog = run([](const QString& c, int y, const QString& p, int z, int n) { return std::make_unique<ProgramSaves>(c, y, p, z, n); },
                   conn, year, seconds);
        floor = run([](const QString& c, int y, const QString& p, int z, int n) { return std::make_unique<bare::BareSaves>(c, y, p, z, n); },
                    floorConn, year, seconds);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "failed: %s\n", e.what());
        ok = false;
    }
    if (ok) {
        std::printf("server load: %d workstations at once, %lld s each run, on %s\n", kStations, seconds, qPrintable(server));
        print("program: the week sheet's store (ZeitErfStore) and the project window's project dataset saved "
              "through TDM1::Save, one data module and attachment per workstation", prog);
        print("floor: the same saves as bare statements of the client library, prepared once, "
              "one attachment per workstation", floor);
        std::printf("median time of one save, program against floor:\n");
        for (int k = 0; k < kKinds; ++k)
            std::printf("  %-32s time %.2f ms   floor %.2f ms   ratio %.2f\n", kKindNames[k], prog.p50[k], floor.p50[k],
                        floor.p50[k] > 0 ? prog.p50[k] / floor.p50[k] : 0.0);
        std::printf("saves per second: program %.0f   floor %.0f   ratio (floor over program) %.2f\n", prog.perSecond(),
                    floor.perSecond(), prog.perSecond() > 0 ? floor.perSecond() / prog.perSecond() : 0.0);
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
