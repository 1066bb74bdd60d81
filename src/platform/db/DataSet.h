#pragma once
// A dataset of rows read by a select, with cached inserts, updates and deletes that are applied
// by update statements on its table. Applying runs inside a savepoint of the dataset's
// transaction: a failure rolls back to the savepoint, the edits stay cached and the error goes to
// the caller, so nothing of a failed apply becomes durable with a later commit.
//
// Two workstations share the rows. An update writes only the columns the user changed and finds
// its row by the key and the old values of those columns; a delete finds its row by the key and
// the old values of all written columns. When that finds nothing, the row is read again by its
// key: gone -> Error::isRowMissing() and the row leaves the dataset; changed -> a conflict error
// (Error::isConflict()), the row's other columns take the stored values and the user's edits stay,
// so that the next apply writes them knowingly.
#include "platform/db/Database.h"
#include <QtCore/QHash>
#include <functional>
#include <optional>

namespace zdb {

class DataSet {
public:
    enum class State { Browse, Edit, Insert };

    explicit DataSet(Transaction& tr, const QString& name = {});
    ~DataSet();
    DataSet(const DataSet&) = delete;
    DataSet& operator=(const DataSet&) = delete;

    const QString& name() const { return m_name; }
    Transaction& transaction() const { return m_tr; }

    // The select; parameters ":NAME" are set with setParam before open.
    void setSelectSql(const QString& sql);
    void setParam(const QString& name, const Value& v);
    // The table written, its key column and the written columns: an insert writes them all, an
    // update those of them that changed (see above).
    void setUpdateTable(const QString& table, const QString& keyColumn, const QStringList& columns);
    const QString& updateTable() const { return m_table; }
    // Or given by hand: parameters ":COLUMN" for new values and ":OLD_COLUMN" for the old ones.
    // Such statements find their row by what they say; an update that finds none is RowMissing.
    void setModifySql(const QString& sql) { m_modifySql = sql; }
    void setInsertSql(const QString& sql) { m_insertSql = sql; }
    void setDeleteSql(const QString& sql) { m_deleteSql = sql; }
    const QString& keyColumn() const { return m_key; }

    void open();                     // reads all rows; cached edits are dropped
    // Counts as open at once but reads its rows only when they are first asked for (rows, fields,
    // the current row, an edit): a data module opens its large datasets so, and start-up does
    // not read them. A refresh before that leaves it so; open() or close() end it.
    void openLazily();
    void close();
    bool isOpen() const { return m_open; }
    // Open with its rows read (not waiting for a first use).
    bool isLoaded() const { return m_open && !m_lazy; }
    // Reads again and stands on the row with the same key, if it is still there.
    void refresh();
    // Reads the row of the key afresh from the table and stands on it; a row that another
    // workstation created joins the dataset. False when the row is gone: it leaves the dataset
    // and no row is current. Unsaved edits of the row stay on top of the stored values.
    bool fetchRow(const Value& key);

    int rowCount() const { load(); return int(m_rows.size()); }
    bool isEmpty() const { load(); return m_rows.empty(); }
    const QStringList& fieldNames() const { load(); return m_fields; }
    int fieldIndex(const QString& name) const;
    Value value(int row, const QString& column) const;

    // The current row.
    int recNo() const { load(); return m_cur; }
    void setRecNo(int row);
    bool locate(const QString& column, const Value& v);
    Value field(const QString& column) const
    {
        load();
        return value(m_cur, column);
    }
    State state() const { return m_state; }

    // Editing the current row. setField puts the dataset into edit state when browsing.
    void append();                   // a new row at the end; runs afterInsert
    void edit();
    void setField(const QString& column, const Value& v);
    // Runs beforePost when the row holds something to save, caches the change and runs afterPost;
    // returns what afterPost returns (true without it).
    bool post();
    void cancel();
    // Caches the deletion of the current row and runs afterDelete.
    bool remove();
    // Caches the deletion of the current row only (the caller applies it in its own save).
    void markDeleted();
    // Drops every cached change: deleted rows come back, edited rows take their read values,
    // new rows go.
    void cancelUpdates();

    bool hasPendingUpdates() const;
    // After a reconnect: reads again every open dataset of the database that holds no edits;
    // a dataset with edits keeps them, to be saved on the new attachment.
    static void reopenUnchanged(Database& db);
    bool hasPendingDeletes() const { return !m_deleted.empty(); }
    // Puts the rows of the cached deletions back (the database refused to delete them).
    void revertDeletes();
    // Applies the cached changes inside a savepoint; throws zdb::Error and keeps the cache on
    // failure. New rows have their keys from afterInsert (TDM1::NextId): no other workstation
    // can hold the same one.
    void applyUpdates();

    std::function<void(DataSet&)> afterInsert;
    // Last changes to a row that is about to be cached (a change stamp); setField works here.
    std::function<void(DataSet&)> beforePost;
    std::function<bool(DataSet&)> afterPost;
    std::function<bool(DataSet&)> afterDelete;

private:
    struct Row {
        std::vector<Value> v;
        std::vector<Value> orig;
        enum { Clean, Inserted, Modified } st = Clean;
    };
    void requireOpen() const;
    // Reads the rows of a lazily opened dataset at their first use.
    void load() const
    {
        if (m_lazy) const_cast<DataSet*>(this)->open();
    }
    void runStatement(const QString& sql, const Row& row);
    void applyOnce();
    void finishEdit();
    void updateRow(size_t i);
    void deleteRow(size_t i);
    // The stored row of the key as (field index, value) pairs; nullopt when it is gone.
    std::optional<std::vector<std::pair<int, Value>>> readStored(const Value& key);
    static void mergeStored(Row& r, const std::vector<std::pair<int, Value>>& stored);
    int findKey(const Value& key) const;
    void removeAt(int i);

    Transaction& m_tr;
    QString m_name;
    QString m_selectSql, m_modifySql, m_insertSql, m_deleteSql, m_key, m_table;
    QStringList m_columns;
    QHash<QString, Value> m_params;
    QStringList m_fields;
    QHash<QString, int> m_fieldIdx;
    std::vector<Row> m_rows;
    std::vector<Row> m_deleted;
    Row m_backup;
    int m_cur = -1;
    State m_state = State::Browse;
    bool m_open = false;
    bool m_lazy = false;
};

} // namespace zdb
