#include "platform/db/DataSet.h"
#include <QtCore/QRegularExpression>

namespace zdb {

int DataSet::s_savepointSeq = 0;

DataSet::DataSet(Transaction& tr, const QString& name) : m_tr(tr), m_name(name) {}
DataSet::~DataSet() = default;

void DataSet::setSelectSql(const QString& sql)
{
    close();
    m_selectSql = sql;
    m_params.clear();
}

void DataSet::setParam(const QString& name, const Value& v) { m_params.insert(name.toUpper(), v); }

void DataSet::setUpdateTable(const QString& table, const QString& keyColumn, const QStringList& columns)
{
    m_key = keyColumn.toUpper();
    QStringList sets, cols, vals;
    for (const QString& c : columns) {
        const QString u = c.toUpper();
        sets << u + " = :" + u;
        cols << u;
        vals << ":" + u;
    }
    m_modifySql = "UPDATE " + table + " SET " + sets.join(", ") + " WHERE " + m_key + " = :OLD_" + m_key;
    m_insertSql = "INSERT INTO " + table + " (" + cols.join(", ") + ") VALUES (" + vals.join(", ") + ")";
    m_deleteSql = "DELETE FROM " + table + " WHERE " + m_key + " = :OLD_" + m_key;
}

void DataSet::requireOpen() const
{
    if (!m_open) throw Error("Die Datenmenge " + m_name + " ist nicht geöffnet.");
}

void DataSet::open()
{
    close();
    Query q(m_tr, m_selectSql);
    for (auto it = m_params.begin(); it != m_params.end(); ++it) q.bind(it.key(), it.value());
    q.exec();
    m_fields.clear();
    m_fieldIdx.clear();
    for (int i = 0; i < q.fieldCount(); ++i) {
        m_fields << q.fieldName(i);
        if (!m_fieldIdx.contains(q.fieldName(i))) m_fieldIdx.insert(q.fieldName(i), i);
    }
    for (; !q.eof(); q.next()) {
        Row r;
        for (int i = 0; i < q.fieldCount(); ++i) r.v.push_back(q.field(i));
        r.orig = r.v;
        m_rows.push_back(std::move(r));
    }
    m_open = true;
    m_cur = m_rows.empty() ? -1 : 0;
}

void DataSet::close()
{
    m_rows.clear();
    m_deleted.clear();
    m_cur = -1;
    m_state = State::Browse;
    m_open = false;
}

void DataSet::refresh()
{
    Value key = (!m_key.isEmpty() && m_cur >= 0) ? field(m_key) : Value();
    int at = m_cur;
    open();
    if (!key.isNull() && locate(m_key, key)) return;
    setRecNo(std::min(at, rowCount() - 1));
}

int DataSet::fieldIndex(const QString& name) const { return m_fieldIdx.value(name.toUpper(), -1); }

Value DataSet::value(int row, const QString& column) const
{
    int i = fieldIndex(column);
    if (i < 0) throw Error("Feld " + column + " gibt es nicht in " + m_name);
    if (row < 0 || row >= rowCount()) return {};
    return m_rows[size_t(row)].v[size_t(i)];
}

void DataSet::setRecNo(int row)
{
    if (m_state != State::Browse) post();
    m_cur = (row >= 0 && row < rowCount()) ? row : (rowCount() ? 0 : -1);
}

bool DataSet::locate(const QString& column, const Value& v)
{
    int i = fieldIndex(column);
    if (i < 0) return false;
    for (int r = 0; r < rowCount(); ++r) {
        const Value& x = m_rows[size_t(r)].v[size_t(i)];
        bool same = (x.type() == Value::Type::Text || v.type() == Value::Type::Text) ? x.toString() == v.toString()
                                                                                    : x.toInt() == v.toInt();
        if (!x.isNull() && same) {
            m_cur = r;
            return true;
        }
    }
    return false;
}

void DataSet::append()
{
    requireOpen();
    if (m_state != State::Browse) post();
    Row r;
    r.v.assign(size_t(m_fields.size()), Value());
    r.orig = r.v;
    r.st = Row::Inserted;
    m_rows.push_back(r);
    m_cur = rowCount() - 1;
    m_state = State::Insert;
    if (afterInsert) afterInsert(*this);
}

void DataSet::edit()
{
    requireOpen();
    if (m_cur < 0) throw Error("Kein Datensatz ausgewählt.");
    if (m_state == State::Browse) {
        m_backup = m_rows[size_t(m_cur)];
        m_state = State::Edit;
    }
}

void DataSet::setField(const QString& column, const Value& v)
{
    if (m_state == State::Browse) edit();
    int i = fieldIndex(column);
    if (i < 0) throw Error("Feld " + column + " gibt es nicht in " + m_name);
    m_rows[size_t(m_cur)].v[size_t(i)] = v;
}

bool DataSet::post()
{
    if (m_state == State::Browse) return true;
    if (beforePost && (m_state == State::Insert || m_rows[size_t(m_cur)].v != m_rows[size_t(m_cur)].orig))
        beforePost(*this);
    Row& r = m_rows[size_t(m_cur)];
    if (m_state == State::Edit && r.st == Row::Clean && r.v != r.orig) r.st = Row::Modified;
    m_state = State::Browse;
    return afterPost ? afterPost(*this) : true;
}

void DataSet::cancel()
{
    if (m_state == State::Insert) {
        m_rows.erase(m_rows.begin() + m_cur);
        m_cur = std::min(m_cur, rowCount() - 1);
    } else if (m_state == State::Edit) {
        m_rows[size_t(m_cur)] = m_backup;
    }
    m_state = State::Browse;
}

bool DataSet::remove()
{
    requireOpen();
    if (m_state == State::Insert) { cancel(); return true; }
    if (m_state == State::Edit) cancel();
    if (m_cur < 0) return true;
    Row r = m_rows[size_t(m_cur)];
    if (r.st != Row::Inserted) m_deleted.push_back(r);
    m_rows.erase(m_rows.begin() + m_cur);
    m_cur = std::min(m_cur, rowCount() - 1);
    return afterDelete ? afterDelete(*this) : true;
}

bool DataSet::hasPendingUpdates() const
{
    if (!m_deleted.empty()) return true;
    for (const Row& r : m_rows) if (r.st != Row::Clean) return true;
    return false;
}

void DataSet::revertDeletes()
{
    for (Row& r : m_deleted) m_rows.push_back(std::move(r));
    m_deleted.clear();
    if (m_cur < 0 && !m_rows.empty()) m_cur = 0;
}

void DataSet::runStatement(const QString& sql, const Row& row)
{
    if (sql.isEmpty()) throw Error("Keine Änderungsanweisung für " + m_name);
    Query q(m_tr, sql);
    static const QRegularExpression param(":([A-Za-z_][A-Za-z0-9_$]*)");
    QSet<QString> done;
    for (auto m = param.globalMatch(sql); m.hasNext();) {
        const QString name = m.next().captured(1).toUpper();
        if (done.contains(name)) continue;
        done.insert(name);
        const bool old = name.startsWith("OLD_");
        const int i = fieldIndex(old ? name.mid(4) : name);
        if (i < 0) throw Error("Parameter :" + name + " hat kein Feld in " + m_name);
        q.bind(name, old ? row.orig[size_t(i)] : row.v[size_t(i)]);
    }
    q.exec();
    // An update that finds no row must not pass for a save; a row already deleted is deleted.
    if (sql == m_modifySql && q.rowsAffected() == 0)
        throw Error("Der Datensatz wurde zwischenzeitlich von einem andern Benutzer gelöscht.", {Error::RowMissing});
}

void DataSet::applyOnce()
{
    const QString sp = QString("ZDS_%1").arg(++s_savepointSeq);
    m_tr.savepoint(sp);
    try {
        for (const Row& r : m_deleted) runStatement(m_deleteSql, r);
        for (const Row& r : m_rows) if (r.st == Row::Modified) runStatement(m_modifySql, r);
        for (const Row& r : m_rows) if (r.st == Row::Inserted) runStatement(m_insertSql, r);
    } catch (...) {
        try { m_tr.rollbackToSavepoint(sp); } catch (...) {}
        throw;
    }
    m_tr.releaseSavepoint(sp);
}

void DataSet::applyUpdates()
{
    requireOpen();
    if (m_state != State::Browse) post();
    if (!hasPendingUpdates()) return;
    try {
        applyOnce();
    } catch (const Error& e) {
        const int k = fieldIndex(m_key);
        bool inserted = false;
        for (const Row& r : m_rows) inserted = inserted || r.st == Row::Inserted;
        if (!e.isKeyViolation() || !newKey || k < 0 || !inserted) throw;
        // Another workstation took the key: draw fresh keys for the new rows and try once more.
        const int keep = m_cur;
        for (int i = 0; i < rowCount(); ++i) {
            if (m_rows[size_t(i)].st != Row::Inserted) continue;
            m_cur = i;
            m_rows[size_t(i)].v[size_t(k)] = newKey(*this);
        }
        m_cur = keep;
        applyOnce();
    }
    m_deleted.clear();
    for (Row& r : m_rows) {
        r.orig = r.v;
        r.st = Row::Clean;
    }
}

} // namespace zdb
