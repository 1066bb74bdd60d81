/*
 * Holds the rows of a select in memory, each with its current and its original values, and turns
 * the differences into SQL. An edit goes from append or edit through setField to post and ends as
 * a mark on the row; a deletion moves the row to m_deleted. applyUpdates sends deletions, changes
 * and new rows in that order and makes the current values the new originals only after all of them
 * went through. The originals also find the row in the table, which is how a change by another
 * transaction is noticed. Committing is left to the caller.
 */
#include "platform/db/DataSet.h"
#include "platform/db/Savepoint.h"
#include <QtCore/QRegularExpression>
#include <set>

namespace zdb {

namespace {
// The engine's own code for a row changed by another transaction (isc_update_conflict): the
// callers treat a row changed meanwhile exactly as such a conflict.
constexpr long kUpdateConflict = 335544451L;

// Null matches nothing, not even another null, so a row without a key is not found by one. If
// either side is text both are compared as text: the number 7 finds "7" but not "07".
bool sameKey(const Value& a, const Value& b)
{
    if (a.isNull() || b.isNull()) return false;
    if (a.type() == Value::Type::Text || b.type() == Value::Type::Text) return a.toString() == b.toString();
    return a.toInt() == b.toInt();
}
} // namespace

namespace {
// A static inside a function, so that the set exists before the first dataset enters itself,
// whatever order globals are built in.
std::set<DataSet*>& allDataSets() { static std::set<DataSet*> s; return s; }
}

DataSet::DataSet(Transaction& tr, const QString& name) : m_tr(tr), m_name(name) { allDataSets().insert(this); }
DataSet::~DataSet() { allDataSets().erase(this); }

void DataSet::reopenUnchanged(Database& db)
{
    // The loop runs over a copy, so a dataset that registers during a refresh does not disturb it.
    // A lazily opened dataset passes the test too, but its refresh returns at once.
    for (DataSet* ds : std::set<DataSet*>(allDataSets()))
        if (&ds->m_tr.database() == &db && ds->isOpen() && ds->m_state == State::Browse && !ds->hasPendingUpdates())
            ds->refresh();
}

// Drops the parameters along with the rows, so setParam has to come after this call.
void DataSet::setSelectSql(const QString& sql)
{
    close();
    m_selectSql = sql;
    m_params.clear();
}

// Upper case here and in Query::bind makes the names match in any spelling. A name the select does
// not contain makes open() throw.
void DataSet::setParam(const QString& name, const Value& v) { m_params.insert(name.toUpper(), v); }

void DataSet::setUpdateTable(const QString& table, const QString& keyColumn, const QStringList& columns)
{
    m_table = table;
    m_key = keyColumn.toUpper();
    m_columns.clear();
    QStringList vals;
    for (const QString& c : columns) {
        m_columns << c.toUpper();
        vals << ":" + c.toUpper();
    }
    // Update and delete are built per row from what changed.
    m_modifySql.clear();
    // Statements given by hand before this call are lost. Once a table is set, updateRow and
    // deleteRow build their own SQL and do not look at these two.
    m_deleteSql.clear();
    // Columns A and B of table T give "INSERT INTO T (A, B) VALUES (:A, :B)", which runStatement
    // fills from the fields of those names. The key is written only if it is among the columns.
    m_insertSql = "INSERT INTO " + table + " (" + m_columns.join(", ") + ") VALUES (" + vals.join(", ") + ")";
}

void DataSet::requireOpen() const
{
    if (!m_open) throw Error("Die Datenmenge " + m_name + " ist nicht geöffnet.");
    load();
}

// The select does not run here, so a mistake in it shows only at the first access, when load()
// calls open().
void DataSet::openLazily()
{
    close();
    m_open = true;
    m_lazy = true;
}

void DataSet::open()
{
    // Clears m_lazy before anything is read; otherwise the first accessor would call open() again.
    // It also means that a failed select leaves the dataset closed.
    close();
    Query q(m_tr, m_selectSql);
    for (auto it = m_params.begin(); it != m_params.end(); ++it) q.bind(it.key(), it.value());
    q.exec();
    m_fields.clear();
    m_fieldIdx.clear();
    for (int i = 0; i < q.fieldCount(); ++i) {
        m_fields << q.fieldName(i);
        // With two columns of one name, as a join can give, the name stands for the first; the
        // second is reachable by no name.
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
    m_lazy = false;
}

void DataSet::refresh()
{
    if (m_lazy) return;   // its first use reads the rows as they are then
    // The key must be taken before open(), which throws the rows away.
    Value key = (!m_key.isEmpty() && m_cur >= 0) ? field(m_key) : Value();
    int at = m_cur;
    open();
    if (!key.isNull() && locate(m_key, key)) return;
    // The old position is the fallback: on row 9 of 10, with 8 rows left after reading, it becomes
    // min(9, 7) = 7, the last row.
    setRecNo(std::min(at, rowCount() - 1));
}

int DataSet::fieldIndex(const QString& name) const
{
    load();
    return m_fieldIdx.value(name.toUpper(), -1);
}

// An unknown column is an error, but a row out of range gives null; so field() on a dataset
// without a current row returns null.
Value DataSet::value(int row, const QString& column) const
{
    int i = fieldIndex(column);
    if (i < 0) throw Error("Feld " + column + " gibt es nicht in " + m_name);
    if (row < 0 || row >= rowCount()) return {};
    return m_rows[size_t(row)].v[size_t(i)];
}

// Leaving a row saves its edit through post(), callbacks included; the answer of afterPost is not
// looked at. An index out of range goes to the first row: 50 of 3 rows becomes 0.
void DataSet::setRecNo(int row)
{
    if (m_state != State::Browse) post();
    m_cur = (row >= 0 && row < rowCount()) ? row : (rowCount() ? 0 : -1);
}

// Takes the first row whose current value matches and leaves the position alone when there is
// none. Unlike setRecNo it ends an edit without running beforePost and afterPost.
bool DataSet::locate(const QString& column, const Value& v)
{
    int i = fieldIndex(column);
    if (i < 0) return false;
    for (int r = 0; r < rowCount(); ++r) {
        if (sameKey(m_rows[size_t(r)].v[size_t(i)], v)) {
            if (r != m_cur) finishEdit();   // the edit of the row left stays cached
            m_cur = r;
            return true;
        }
    }
    return false;
}

// Looks at the original key as well as the current one, so a row whose key was edited is found by
// either.
int DataSet::findKey(const Value& key) const
{
    const int k = fieldIndex(m_key);
    if (k < 0) return -1;
    for (int r = 0; r < rowCount(); ++r)
        if (sameKey(m_rows[size_t(r)].orig[size_t(k)], key) || sameKey(m_rows[size_t(r)].v[size_t(k)], key)) return r;
    return -1;
}

void DataSet::removeAt(int i)
{
    m_rows.erase(m_rows.begin() + i);
    // The position stays on the same row: with row 5 current, removing row 2 makes it 4. If the
    // current row itself goes, the edit state must end with it, because finishEdit would otherwise
    // index with -1.
    if (m_cur == i) {
        m_cur = -1;
        m_state = State::Browse;
    } else if (m_cur > i) {
        --m_cur;
    }
}

std::optional<std::vector<std::pair<int, Value>>> DataSet::readStored(const Value& key)
{
    if (m_table.isEmpty()) throw Error("Die Datenmenge " + m_name + " hat keine Tabelle zum Nachlesen.");
    Query q(m_tr, "SELECT * FROM " + m_table + " WHERE " + m_key + " = ?");
    q.bind(0, key);
    if (!q.open()) return std::nullopt;
    std::vector<std::pair<int, Value>> out;
    for (int c = 0; c < q.fieldCount(); ++c) {
        // Only columns that the select also has are returned. Fields of the select that the table
        // lacks, such as joined ones, are missing from the result.
        const int i = fieldIndex(q.fieldName(c));
        if (i >= 0) out.emplace_back(i, q.field(c));
    }
    return out;
}

void DataSet::mergeStored(Row& r, const std::vector<std::pair<int, Value>>& stored)
{
    for (const auto& [i, value] : stored) {
        // Read as 1, edited to 2, stored meanwhile as 3: the value stays 2 and the original
        // becomes 3, so the next update searches for 3. Had the other user stored 2 as well,
        // nothing would be left to save.
        const bool edited = r.st == Row::Modified && r.v[size_t(i)] != r.orig[size_t(i)];
        if (!edited) r.v[size_t(i)] = value;
        r.orig[size_t(i)] = value;
    }
    if (r.st != Row::Inserted) r.st = r.v != r.orig ? Row::Modified : Row::Clean;
}

bool DataSet::fetchRow(const Value& key)
{
    requireOpen();
    finishEdit();   // an edit in progress stays cached
    const int at = findKey(key);
    // A new row is not in the table yet; reading it would report it as gone and drop it.
    if (at >= 0 && m_rows[size_t(at)].st == Row::Inserted) {
        m_cur = at;
        return true;
    }
    const auto stored = readStored(key);
    if (!stored) {
        if (at >= 0) removeAt(at);
        m_cur = -1;
        return false;
    }
    if (at >= 0) {
        mergeStored(m_rows[size_t(at)], *stored);
        m_cur = at;
        return true;
    }
    Row r;
    r.v.assign(size_t(m_fields.size()), Value());
    for (const auto& [i, value] : *stored) r.v[size_t(i)] = value;
    r.orig = r.v;
    m_rows.push_back(std::move(r));
    m_cur = rowCount() - 1;
    return true;
}

void DataSet::append()
{
    requireOpen();
    if (m_state != State::Browse) post();
    Row r;
    r.v.assign(size_t(m_fields.size()), Value());
    r.orig = r.v;
    r.st = Row::Inserted;
    const int before = m_cur;
    m_rows.push_back(r);
    m_cur = rowCount() - 1;
    // Set before afterInsert runs, so that its setField calls write straight into the new row
    // instead of starting an edit.
    m_state = State::Insert;
    if (!afterInsert) return;
    try {
        afterInsert(*this);
    } catch (...) {
        // The new row's first values could not be had (e.g. the connection is lost): no row was
        // begun, so none is left behind as an edit to save or to ask about later.
        m_rows.pop_back();
        m_cur = before;
        m_state = State::Browse;
        throw;
    }
}

void DataSet::edit()
{
    requireOpen();
    if (m_cur < 0) throw Error("Kein Datensatz ausgewählt.");
    if (m_state == State::Browse) {
        // The copy includes the row's mark, so cancel() undoes this edit only and keeps what
        // earlier posts had cached.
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
    // An unchanged row skips beforePost; a change stamp set there would otherwise turn merely
    // looking at a row into an update.
    if (beforePost && (m_state == State::Insert || m_rows[size_t(m_cur)].v != m_rows[size_t(m_cur)].orig))
        beforePost(*this);
    // Must come before afterPost, so that a save started there finds the row marked.
    finishEdit();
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
    markDeleted();
    return afterDelete ? afterDelete(*this) : true;
}

void DataSet::markDeleted()
{
    requireOpen();
    if (m_state == State::Insert) { cancel(); return; }
    // The unfinished edit goes first, so the row enters m_deleted as it was last cached.
    if (m_state == State::Edit) cancel();
    if (m_cur < 0) return;
    Row r = m_rows[size_t(m_cur)];
    // A row that was new has nothing in the table to delete, so it just disappears.
    if (r.st != Row::Inserted) m_deleted.push_back(r);
    m_rows.erase(m_rows.begin() + m_cur);
    m_cur = std::min(m_cur, rowCount() - 1);
}

void DataSet::cancelUpdates()
{
    if (m_state != State::Browse) cancel();
    // Backwards, because removeAt moves the rows behind it forward. Deleted rows come back at the
    // end, not in their old place.
    for (size_t i = m_rows.size(); i-- > 0;) {
        Row& r = m_rows[i];
        if (r.st == Row::Inserted) removeAt(int(i));
        else { r.v = r.orig; r.st = Row::Clean; }
    }
    for (Row& r : m_deleted) {
        r.v = r.orig;
        r.st = Row::Clean;
        m_rows.push_back(std::move(r));
    }
    m_deleted.clear();
}

// An edit of a clean row that is still in progress does not count; it is marked only by
// finishEdit. A row being inserted counts from append() on.
bool DataSet::hasPendingUpdates() const
{
    if (!m_deleted.empty()) return true;
    for (const Row& r : m_rows) if (r.st != Row::Clean) return true;
    return false;
}

// The rows keep their marks, so one that was edited before its deletion is still waiting to be
// updated.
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
        // ":OLD_NAME" takes the original value of NAME, ":NAME" the current one. Query::bind fills
        // all places of a name, so once per name is enough.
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

void DataSet::updateRow(size_t i)
{
    if (m_table.isEmpty()) {
        runStatement(m_modifySql, m_rows[i]);
        return;
    }
    Row& r = m_rows[i];
    const int k = fieldIndex(m_key);
    if (k < 0) throw Error("Schlüsselfeld " + m_key + " fehlt in " + m_name);
    QStringList sets, where{m_key + " = ?"};
    // The original key, since the table still holds the row under it even if the user changed the
    // key.
    std::vector<Value> setVals, whereVals{r.orig[size_t(k)]};
    for (const QString& c : m_columns) {
        const int f = fieldIndex(c);
        if (f < 0 || r.v[size_t(f)] == r.orig[size_t(f)]) continue;
        sets << c + " = ?";
        setVals.push_back(r.v[size_t(f)]);
        where << c + " IS NOT DISTINCT FROM ?";
        // With A changed from 1 to 2 this gives SET A = ? WHERE key = ? AND A IS NOT DISTINCT FROM
        // ?, bound to 2, the key and 1. A plain "=" would not find a row whose old value is null.
        whereVals.push_back(r.orig[size_t(f)]);
    }
    // Only fields outside the written columns differ, or the edit was taken back; there is nothing
    // to send.
    if (sets.isEmpty()) return;
    Query q(m_tr, "UPDATE " + m_table + " SET " + sets.join(", ") + " WHERE " + where.join(" AND "));
    int p = 0;
    for (const Value& v : setVals) q.bind(p++, v);
    for (const Value& v : whereVals) q.bind(p++, v);
    q.exec();
    if (q.rowsAffected() > 0) return;

    // Another workstation changed or deleted the row since it was read.
    const auto stored = readStored(r.orig[size_t(k)]);
    if (!stored) {
        removeAt(int(i));
        throw Error("Der Datensatz wurde zwischenzeitlich von einem andern Benutzer gelöscht.", {Error::RowMissing});
    }
    mergeStored(r, *stored);
    throw Error("Der Datensatz wurde zwischenzeitlich von einem andern Benutzer geändert.", {kUpdateConflict});
}

void DataSet::deleteRow(size_t i)
{
    const Row r = m_deleted[i];
    if (m_table.isEmpty()) {
        runStatement(m_deleteSql, r);
        return;
    }
    const int k = fieldIndex(m_key);
    if (k < 0) throw Error("Schlüsselfeld " + m_key + " fehlt in " + m_name);
    QStringList where{m_key + " = ?"};
    std::vector<Value> vals{r.orig[size_t(k)]};
    // All written columns are compared, not just edited ones: a row that someone else altered
    // should not vanish unseen.
    for (const QString& c : m_columns) {
        const int f = fieldIndex(c);
        if (f < 0 || c == m_key) continue;
        where << c + " IS NOT DISTINCT FROM ?";
        vals.push_back(r.orig[size_t(f)]);
    }
    Query q(m_tr, "DELETE FROM " + m_table + " WHERE " + where.join(" AND "));
    for (size_t p = 0; p < vals.size(); ++p) q.bind(int(p), vals[p]);
    q.exec();
    if (q.rowsAffected() > 0) return;
    const auto stored = readStored(r.orig[size_t(k)]);
    if (!stored) return;   // deleted already: what the user wanted holds
    // Changed meanwhile: the row comes back as it is stored now; a second delete deletes it knowingly.
    Row back;
    back.v.assign(size_t(m_fields.size()), Value());
    for (const auto& [f, value] : *stored) back.v[size_t(f)] = value;
    back.orig = back.v;
    m_deleted.erase(m_deleted.begin() + std::ptrdiff_t(i));
    m_rows.push_back(std::move(back));
    throw Error("Der Datensatz wurde zwischenzeitlich von einem andern Benutzer geändert.", {kUpdateConflict});
}

void DataSet::applyOnce()
{
    Savepoint sp(m_tr);
    // Deletions go first, so a unique value they free can be used by an update or an insert of the
    // same apply.
    for (size_t i = 0; i < m_deleted.size(); ++i) deleteRow(i);
    for (size_t i = 0; i < m_rows.size(); ++i) if (m_rows[i].st == Row::Modified) updateRow(i);
    for (const Row& r : m_rows) if (r.st == Row::Inserted) runStatement(m_insertSql, r);
    sp.release();
}

void DataSet::finishEdit()
{
    if (m_state == State::Browse) return;
    Row& r = m_rows[size_t(m_cur)];
    // A new row keeps its Inserted mark however often it is edited; marked Modified it would be
    // sent as an update and find no row.
    if (m_state == State::Edit && r.st == Row::Clean && r.v != r.orig) r.st = Row::Modified;
    m_state = State::Browse;
}

void DataSet::applyUpdates()
{
    requireOpen();
    finishEdit();
    if (!hasPendingUpdates()) return;
    // If this throws, the lines below do not run and the marks stay for another try.
    applyOnce();
    m_deleted.clear();
    for (Row& r : m_rows) {
        r.orig = r.v;
        r.st = Row::Clean;
    }
}

} // namespace zdb
