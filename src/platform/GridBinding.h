#pragma once
// Grid columns bound to the columns of a dataset's rows: the grid twin of RecordBinding. Each
// data row of the grid carries its row's key in a hidden key column. The binding keeps, per row
// and bound column, the value read when the row was loaded (and shows it in an "as loaded"
// column where a window keeps one), refuses typed text that is not a value of the column's kind
// where it is typed, and knows which rows the user changed.
//
// A save writes only the changed cells of the changed rows into the dataset (found by key;
// a row without key is appended; a stored row the user cleared or removed is deleted), and the
// saver applies them in one unit. After a failed save the cells the user did not touch show the
// values as they are stored now, the typed ones stay, and a row that another workstation
// deleted leaves the grid; a second save writes the user's values knowingly. The dataset holds
// no edits between saves: the grid holds them.
#include "platform/StringGrid.h"
#include "platform/ValueKind.h"
#include "platform/db/DbValue.h"
#include <QtCore/QHash>
#include <QtCore/QObject>
#include <functional>
#include <memory>
#include <vector>

namespace zdb { class DataSet; }

class GridBinding : public QObject {
    Q_OBJECT
public:
    explicit GridBinding(StringGrid* grid, QObject* parent = nullptr);
    ~GridBinding() override;

    StringGrid* grid() const { return m_grid; }

    // The rows. The saver writes the dataset's cached changes in one unit and tells the user of
    // a failure (the data module's save); without one the dataset applies them itself.
    void setDataSet(zdb::DataSet* ds) { m_ds = ds; }
    zdb::DataSet* dataSet() const { return m_ds; }
    void setSaver(std::function<bool(zdb::DataSet&)> saver) { m_saver = std::move(saver); }

    // On: each grid column holds a record (a day of a week) and its fields stand one below the
    // other. Then every "column" of this binding's functions is a grid row, and every "row" a
    // grid column: bind() names the grid row of a field, the key column is a hidden grid row,
    // the first row is the first record column. Off (default): a record per grid row.
    void setRecordsInColumns(bool on) { m_byColumn = on; }

    // The hidden grid column that holds each row's key (the dataset's key column).
    void setKeyColumn(int col) { m_keyCol = col; }
    int keyColumn() const { return m_keyCol; }
    // The first data row (default: the first row below the fixed rows).
    void setFirstRow(int row) { m_firstRow = row; }
    int firstRow() const;

    // A grid cell bound to a dataset column; loadedCol, where given, is a hidden column that
    // shows the value as loaded (and as saved).
    void bind(int col, const QString& column, const ValueKind& kind, int loadedCol = -1);
    // The text a bound cell shows for a value (default: the kind's display), e.g. a rate with
    // its padding. Typed text is read by the kind after trimming.
    void setDisplay(int col, std::function<QString(const zdb::Value&)> display);
    // A unit the cell shows after its value ("12.50  Std."): typed without it, read without it.
    void setUnit(int col, const QString& unit);
    // A dataset column that no single cell holds: its value is read from the grid row and shown
    // into it by the window's functions (an origin shown as a word, a place taken from the row).
    void bindComputed(const QString& column, const ValueKind& kind, std::function<zdb::Value(int row)> read,
                      std::function<void(int row, const zdb::Value&)> show = {});
    // A row whose cell in this column is empty counts as cleared: a stored row is deleted by the
    // save, a new one is not written. Without it a row is cleared when all bound cells are empty.
    void setRequiredColumn(int col) { m_requiredCol = col; }
    // Or the window says when a row counts as cleared (e.g. a row of amounts that are all zero).
    void setClearedTest(std::function<bool(int row)> test) { m_clearedTest = std::move(test); }
    // Off: a stored row that the user cleared is saved with its empty cells, not deleted (a list
    // whose rows are deleted by a command of their own, after their delete test).
    void setDeletesClearedRows(bool on) { m_deletesCleared = on; }

    // How a message about a cell names it ("Montag, Zeile 3"): the complaint follows the name.
    // Without it the complaint stands alone.
    void setCellName(std::function<QString(int col, int row)> name) { m_cellName = std::move(name); }
    // On: a refused cell keeps the typed text, to be mended (it is not written and is told again
    // at the save). Off (default): the cell shows what it held before. A date cell always keeps
    // what was typed. Date cells are edited in the date field with its calendar.
    void setKeepsRefusedText(bool on) { m_keepsRefused = on; }

    // The grid's edit hooks pass through the binding: read-only mode and the kinds come first.
    void setCanEditHook(StringGrid::CanEditFn fn) { m_canEdit = std::move(fn); }
    void setEditorHook(StringGrid::EditorFn fn) { m_editorHook = std::move(fn); }
    // Called after a row was shown from the dataset (load, save, a refresh after a failure):
    // the window fills the cells that derive from the bound ones.
    std::function<void(int row)> afterShowRow;

    // Forgets all rows and changes; the grid is left as it is (the window clears it).
    void clear();
    // Shows the dataset's row dsRow in the grid row and remembers its values as loaded.
    void showRow(int row, int dsRow);
    // The dataset's rows from the first data row on, in order; the grid gets emptyRows empty
    // rows after them. Forgets all changes.
    void load(int emptyRows = 0);
    // The grid row of a key, or -1.
    int rowOfKey(const zdb::Value& key) const;
    // A row deleted elsewhere (by the window's own command): no later save touches it again.
    void forgetKey(const zdb::Value& key);

    // The value a bound cell holds now (ok false when the typed text cannot be read), and the
    // value it held when loaded.
    zdb::Value value(int row, int col, bool* ok = nullptr) const;
    zdb::Value loadedValue(int row, int col) const;
    // Sets a bound cell by code (a picker, a double click): counts as the user's change.
    void setValue(int row, int col, const zdb::Value& v);
    // Tells the binding that the window changed cells itself (text it wrote with setCell).
    void touched();

    bool isRowChanged(int row) const;
    bool isRowCleared(int row) const;
    // The user changed a cell, added or cleared a row, or removed a loaded one.
    bool isModified() const;
    QList<int> changedRows() const;

    // Checks every bound cell of the changed rows; the first bad one is told and selected.
    bool check();
    // check, then the changed cells into the dataset, then the saver; true when saved (or when
    // nothing was to save). On success the saved values become the loaded ones and new rows
    // get their keys.
    bool save();
    // The same for one row only (a window that saves as each row is left).
    bool saveRow(int row);
    // For a window that saves the grid together with other rows in one unit of its own (two
    // grids and the window's fields): check, then the changed cells into the dataset (false when
    // a cell is refused: nothing is posted). The window applies the dataset in its unit and then
    // says how it went: saved, the saved values become the loaded ones and new rows get their
    // keys; not saved, the dataset drops the posted edits and the grid is as after a failed save
    // (typed cells stay, the others show the row as stored now; the dataset must hold the rows
    // as they are stored).
    bool postChanges();
    void finishSave(bool saved);
    // The bound grid columns of a row whose value differs from the one loaded (or cannot be
    // read), and the dataset column a grid column is bound to (empty when none).
    QList<int> changedCells(int row) const;
    QString columnName(int col) const;
    // Drops the changes: the dataset's rows are shown again.
    void cancel();

    // The user's edits of bound cells, undone one at a time, the last first ("Undo Last"): the
    // cell gets the text it had before. clear and load forget the steps, and so does clearUndo,
    // for a window that adds, removes or sorts rows (the steps no longer fit them).
    bool canUndo() const { return !m_undo.empty(); }
    void undo();
    void clearUndo() { m_undo.clear(); }

    void setReadOnly(bool on);
    bool isReadOnly() const { return m_readOnly; }

signals:
    void modifiedChanged(bool modified);
    // A bound cell was edited by the user and its text taken.
    void cellChanged(int col, int row);

private:
    struct Column {
        int col = -1;
        QString column;
        ValueKind kind;
        int loadedCol = -1;
        std::function<QString(const zdb::Value&)> display;
        QString unit;
        std::function<zdb::Value(int)> read;
        std::function<void(int, const zdb::Value&)> show;
    };
    using Values = std::vector<zdb::Value>;
    const Column* columnAt(int col) const;
    int indexOf(int col) const;
    QString keyText(int row) const;
    zdb::Value readColumn(const Column& c, int row, bool* ok = nullptr) const;
    // A cell's text without the column's unit.
    static QString ohneEinheit(const Column& c, const QString& text);
    QString shown(const Column& c, const zdb::Value& v) const;
    void showColumn(const Column& c, int row, const zdb::Value& v);
    Values loadedOf(int row) const;
    bool rowDiffers(int row, const Values& loaded) const;
    // A stored row the save deletes: cleared by the user where cleared rows go.
    bool toDelete(int row) const;
    bool post(int onlyRow, std::vector<std::pair<int, int>>& added, QStringList& deleted);
    bool write(int onlyRow);
    void afterSaved(const std::vector<std::pair<int, int>>& added, const QStringList& deleted, int onlyRow);
    void afterFailed(int onlyRow);
    void cellEdited(int col, int row);
    bool refuse(int row, const Column& c);
    QString complaintAt(int row, const Column& c, const QString& text) const;
    void updateModified();
    // A grid cell by field and record, whichever way the records stand.
    QString at(int field, int record) const;
    void put(int field, int record, const QString& text);
    int records() const;
    void setRecords(int n);
    int fixedRecords() const;
    void select(int field, int record);
    void removeRecord(int record);

    StringGrid* m_grid;
    bool m_byColumn = false;
    zdb::DataSet* m_ds = nullptr;
    std::function<bool(zdb::DataSet&)> m_saver;
    std::vector<Column> m_cols;
    QHash<QString, Values> m_loaded;   // by key text
    int m_keyCol = -1;
    int m_firstRow = -1;
    int m_requiredCol = -1;
    std::function<bool(int)> m_clearedTest;
    bool m_deletesCleared = true;
    bool m_keepsRefused = false;
    std::function<QString(int, int)> m_cellName;
    bool m_readOnly = false;
    bool m_modified = false;
    bool m_showing = false;
    bool m_staged = false;             // postChanges posted, finishSave not yet told
    std::vector<std::pair<int, int>> m_stagedAdded;
    QStringList m_stagedDeleted;
    QString m_before;                  // a cell's text when its editor opened
    struct Step { int col, row; QString before; };
    std::vector<Step> m_undo;
    StringGrid::CanEditFn m_canEdit;
    StringGrid::EditorFn m_editorHook;
};
