/*
 * Ties the cells of a string grid to the rows of a dataset and saves what the user changed. load
 * shows the rows and remembers their values in m_loaded under the row's key; a row counts as
 * changed, new or deleted by comparing its cells with that memory. Saving runs through post, which
 * checks the rows and puts the differences into the dataset, then through afterSaved or
 * afterFailed, which bring grid and memory in line with the outcome. Columns have to be bound
 * before load, because remembered values are matched to them by position.
 */
#include "platform/GridBinding.h"
#include "platform/DateEdit.h"
#include "platform/MsgBox.h"
#include "platform/db/DataSet.h"
#include "platform/db/WithoutAfterPost.h"
#include <QtCore/QSet>
#include <QtWidgets/QLineEdit>
#include <utility>

using zdb::Value;

GridBinding::GridBinding(StringGrid* grid, QObject* parent) : QObject(parent), m_grid(grid)
{
    // The grid speaks of (column, row); the binding of (field, record): the same unless each
    // record stands in a column.
    grid->setCanEditHook([this](int col, int row) {
        if (m_byColumn) std::swap(col, row);
        if (m_readOnly || row < firstRow()) return false;
        // A test given by the window decides alone, even for a column that is not bound; without
        // one, the bound columns can be edited.
        return m_canEdit ? m_canEdit(col, row) : columnAt(col) != nullptr;
    });
    grid->setEditorFactory([this](int col, int row, QWidget* parent) -> QWidget* {
        if (m_byColumn) std::swap(col, row);
        const Column* c = columnAt(col);
        if (!c || c->kind.type() != ValueKind::Type::Date) return nullptr;
        // The program's one date field, its calendar included; the binding tells bad text.
        auto* ed = new DateEdit(parent);
        ed->setTellsBadInput(false);
        ed->setFrame(false);
        // A picked day ends the entry at once, so the cell takes the date without a further key.
        connect(ed, &DateEdit::datePicked, m_grid, [this, ed] { m_grid->commitEditor(ed); });
        return ed;
    });
    grid->setEditorHook([this](int col, int row, QWidget* editor) {
        if (m_byColumn) std::swap(col, row);
        // Kept for cellEdited, which puts this text back when the entry is refused and records it
        // as the undo step when it is accepted.
        m_before = at(col, row);
        if (const Column* c = columnAt(col)) {
            auto* ed = qobject_cast<QLineEdit*>(editor);
            // The unit is taken off before the length limit is set, since setMaxLength cuts a text
            // that is too long.
            if (ed && !c->unit.isEmpty()) ed->setText(ohneEinheit(*c, ed->text()));
            if (ed && c->kind.type() == ValueKind::Type::Text && c->kind.maxLength() > 0) ed->setMaxLength(c->kind.maxLength());
            if (ed && (c->kind.type() == ValueKind::Type::Amount || c->kind.type() == ValueKind::Type::Hours))
                ed->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        // The window's own hook comes last, so it finds the editor set up and can change what was
        // set here.
        if (m_editorHook) m_editorHook(col, row, editor);
    });
    connect(grid, &StringGrid::cellEdited, this, [this](int col, int row) {
        if (m_byColumn) std::swap(col, row);
        cellEdited(col, row);
    });
}

// ---- the grid's cells by field and record

QString GridBinding::at(int field, int record) const
{
    return m_byColumn ? m_grid->cell(record, field) : m_grid->cell(field, record);
}

void GridBinding::put(int field, int record, const QString& text)
{
    if (m_byColumn) m_grid->setCell(record, field, text);
    else m_grid->setCell(field, record, text);
}

// Counts the fixed and the empty records too; loops over the data therefore start at firstRow.
int GridBinding::records() const { return m_byColumn ? m_grid->columnCount() : m_grid->rowCount(); }

void GridBinding::setRecords(int n)
{
    if (m_byColumn) m_grid->setColumnCount(n);
    else m_grid->setRowCount(n);
}

int GridBinding::fixedRecords() const { return m_byColumn ? m_grid->fixedCols() : m_grid->fixedRows(); }

void GridBinding::select(int field, int record)
{
    if (m_byColumn) m_grid->setSelectedCell(record, field);
    else m_grid->setSelectedCell(field, record);
}

void GridBinding::removeRecord(int record)
{
    if (m_byColumn) m_grid->removeColumn(record);
    else m_grid->removeRows(record, 1);
}

GridBinding::~GridBinding() = default;

// A first row set explicitly wins, otherwise the data starts right after the fixed records.
int GridBinding::firstRow() const { return m_firstRow >= 0 ? m_firstRow : fixedRecords(); }

void GridBinding::bind(int col, const QString& column, const ValueKind& kind, int loadedCol)
{
    Column c;
    c.col = col;
    c.column = column.toUpper();
    c.kind = kind;
    // A second grid column that shows the value as loaded; it is filled on load and renewed after
    // a save, and is not read back.
    c.loadedCol = loadedCol;
    m_cols.push_back(std::move(c));
}

void GridBinding::setDisplay(int col, std::function<QString(const Value&)> display)
{
    // The column has to be bound first; for an unknown one the call does nothing.
    const int i = indexOf(col);
    if (i >= 0) m_cols[size_t(i)].display = std::move(display);
}

void GridBinding::setUnit(int col, const QString& unit)
{
    const int i = indexOf(col);
    if (i >= 0) m_cols[size_t(i)].unit = unit;
}

// The counterpart of shown: with the unit "kg", "12.50  kg  " is trimmed, loses its last two
// characters and comes back as "12.50". Text that does not end with the unit is returned
// untouched, blanks included.
QString GridBinding::ohneEinheit(const Column& c, const QString& text)
{
    if (c.unit.isEmpty()) return text;
    const QString t = text.trimmed();
    return t.endsWith(c.unit) ? t.chopped(c.unit.size()).trimmed() : text;
}

QString GridBinding::shown(const Column& c, const Value& v) const
{
    const QString t = c.display ? c.display(v) : c.kind.display(v);
    // An empty value gets no unit, so its cell stays empty and still counts as cleared.
    return c.unit.isEmpty() || t.isEmpty() ? t : t + "  " + c.unit + "  ";
}

// Binds a dataset column that has no grid cell of its own: read supplies the value for a row and
// show, if given, displays one. Such a column takes part in comparing and saving but is left out
// of the checks of typed text.
void GridBinding::bindComputed(const QString& column, const ValueKind& kind, std::function<Value(int)> read,
                               std::function<void(int, const Value&)> show)
{
    Column c;
    c.column = column.toUpper();
    c.kind = kind;
    c.read = std::move(read);
    c.show = std::move(show);
    m_cols.push_back(std::move(c));
}

const GridBinding::Column* GridBinding::columnAt(int col) const
{
    const int i = indexOf(col);
    return i >= 0 ? &m_cols[size_t(i)] : nullptr;
}

int GridBinding::indexOf(int col) const
{
    // Computed columns are skipped, so a lookup by grid column does not find them.
    for (size_t i = 0; i < m_cols.size(); ++i)
        if (col >= 0 && m_cols[i].col == col && !m_cols[i].read) return int(i);
    return -1;
}

QString GridBinding::keyText(int row) const { return m_keyCol >= 0 ? at(m_keyCol, row).trimmed() : QString(); }

Value GridBinding::readColumn(const Column& c, int row, bool* ok) const
{
    if (c.read) {
        if (ok) *ok = true;
        return c.read(row);
    }
    const QString t = ohneEinheit(c, at(c.col, row));
    // Blanks around a text are part of its value; for the other kinds they are dropped before
    // reading.
    return c.kind.parse(c.kind.type() == ValueKind::Type::Text ? t : t.trimmed(), ok);
}

void GridBinding::showColumn(const Column& c, int row, const Value& v)
{
    if (c.read) {
        if (c.show) c.show(row, v);
        return;
    }
    put(c.col, row, shown(c, v));
}

// For a row without a key, or with one that was not loaded, the result is a list of empty values
// as long as m_cols, so callers can index it by column position either way.
GridBinding::Values GridBinding::loadedOf(int row) const
{
    const QString k = keyText(row);
    const auto it = k.isEmpty() ? m_loaded.end() : m_loaded.find(k);
    return it != m_loaded.end() ? *it : Values(m_cols.size());
}

bool GridBinding::rowDiffers(int row, const Values& loaded) const
{
    for (size_t i = 0; i < m_cols.size(); ++i) {
        bool ok = true;
        const Value v = readColumn(m_cols[i], row, &ok);
        // Text that cannot be read counts as a difference; otherwise bad input would pass as
        // unchanged and escape the check before saving.
        if (!ok || !m_cols[i].kind.same(v, loaded[i])) return true;
    }
    return false;
}

// ---- loading

void GridBinding::clear()
{
    m_loaded.clear();
    m_undo.clear();
    updateModified();
}

void GridBinding::showRow(int row, int dsRow)
{
    // Keeps cellEdited from taking the cells filled here for typing.
    m_showing = true;
    const Value key = m_ds->value(dsRow, m_ds->keyColumn());
    if (m_keyCol >= 0) put(m_keyCol, row, key.toString());
    Values werte;
    werte.reserve(m_cols.size());
    for (const Column& c : m_cols) {
        // A bound column the dataset does not have is shown and remembered as an empty value,
        // which keeps the list in step with m_cols.
        const Value v = m_ds->fieldIndex(c.column) >= 0 ? m_ds->value(dsRow, c.column) : Value();
        showColumn(c, row, v);
        if (c.loadedCol >= 0) put(c.loadedCol, row, shown(c, v));
        werte.push_back(v);
    }
    // Remembers the dataset's values and not the cell texts, so a display that shortens or rounds
    // does not alter what is compared.
    m_loaded.insert(key.toString(), std::move(werte));
    if (afterShowRow) afterShowRow(row);
    m_showing = false;
}

void GridBinding::load(int emptyRows)
{
    m_loaded.clear();
    m_undo.clear();
    const int first = firstRow();
    const int n = m_ds && m_ds->isOpen() ? m_ds->rowCount() : 0;
    m_grid->clearNormalCells();
    // With one fixed row, 3 dataset rows and emptyRows = 2 the grid gets 6 records, the last two
    // free for new entries. A missing or closed dataset counts as 0 rows.
    setRecords(first + n + emptyRows);
    {
        StringGrid::Fill fill(*m_grid);
        for (int i = 0; i < n; ++i) showRow(first + i, i);
    }
    updateModified();
}

int GridBinding::rowOfKey(const Value& key) const
{
    // An empty key finds nothing, or it would match the first empty row.
    const QString k = key.toString();
    for (int r = firstRow(); r < records() && !k.isEmpty(); ++r)
        if (keyText(r) == k) return r;
    return -1;
}

void GridBinding::forgetKey(const Value& key)
{
    // Once forgotten, a row no longer shown is not deleted by the next save, and one still shown
    // with contents counts as new.
    m_loaded.remove(key.toString());
    updateModified();
}

// ---- values

Value GridBinding::value(int row, int col, bool* ok) const
{
    const Column* c = columnAt(col);
    if (!c) {
        if (ok) *ok = false;
        return {};
    }
    return readColumn(*c, row, ok);
}

Value GridBinding::loadedValue(int row, int col) const
{
    const int i = indexOf(col);
    return i >= 0 ? loadedOf(row)[size_t(i)] : Value();
}

void GridBinding::setValue(int row, int col, const Value& v)
{
    const Column* c = columnAt(col);
    if (!c || m_readOnly) return;
    // With m_showing set the change is not treated as typing: no complaint, no undo step and no
    // cellChanged. The modified state is brought up to date afterwards.
    m_showing = true;
    showColumn(*c, row, v);
    m_showing = false;
    updateModified();
}

void GridBinding::touched() { updateModified(); }

// Three rules in order: the window's own test, then the required column alone, then all bound
// cells being blank. Computed columns do not count in the last, as they may have a value in an
// empty row.
bool GridBinding::isRowCleared(int row) const
{
    if (m_clearedTest) return m_clearedTest(row);
    if (m_requiredCol >= 0) return at(m_requiredCol, row).trimmed().isEmpty();
    for (const Column& c : m_cols)
        if (!c.read && !at(c.col, row).trimmed().isEmpty()) return false;
    return true;
}

// Clearing a row deletes it where m_deletesCleared allows this, and only if it was loaded; an
// empty row that was never stored has nothing to delete.
bool GridBinding::toDelete(int row) const
{
    const QString k = keyText(row);
    return m_deletesCleared && !k.isEmpty() && m_loaded.contains(k) && isRowCleared(row);
}

bool GridBinding::isRowChanged(int row) const
{
    const QString k = keyText(row);
    // A row that was not loaded is new, and counts as a change as soon as it holds something.
    if (k.isEmpty() || !m_loaded.contains(k)) return !isRowCleared(row);
    return toDelete(row) || rowDiffers(row, m_loaded.value(k));
}

bool GridBinding::isModified() const
{
    if (m_readOnly) return false;
    // The keys still in the grid; a loaded key missing from them belongs to a row that was taken
    // out and has to be deleted by the next save.
    QSet<QString> gezeigt;
    for (int r = firstRow(); r < records(); ++r) {
        if (isRowChanged(r)) return true;
        gezeigt.insert(keyText(r));
    }
    for (auto it = m_loaded.begin(); it != m_loaded.end(); ++it)
        if (!gezeigt.contains(it.key())) return true;   // a loaded row the user removed
    return false;
}

QList<int> GridBinding::changedCells(int row) const
{
    QList<int> out;
    const Values alt = loadedOf(row);
    for (size_t i = 0; i < m_cols.size(); ++i) {
        const Column& c = m_cols[i];
        // A computed column has no cell that could be reported.
        if (c.read) continue;
        bool ok = true;
        const Value v = readColumn(c, row, &ok);
        if (!ok || !c.kind.same(v, alt[i])) out << c.col;
    }
    return out;
}

QString GridBinding::columnName(int col) const
{
    const Column* c = columnAt(col);
    return c ? c->column : QString();
}

QList<int> GridBinding::changedRows() const
{
    QList<int> out;
    for (int r = firstRow(); r < records(); ++r)
        if (isRowChanged(r)) out << r;
    return out;
}

// ---- typing

QString GridBinding::complaintAt(int row, const Column& c, const QString& text) const
{
    const QString klage = c.kind.complaint(ohneEinheit(c, text).trimmed());
    if (klage.isEmpty() || !m_cellName) return klage;
    const QString name = m_cellName(c.col, row);
    return name.isEmpty() ? klage : name + ": " + klage;
}

// Returns true when the cell is refused, after the complaint was shown and the cell selected; the
// callers stop at the first such cell, so the user sees one message at a time.
bool GridBinding::refuse(int row, const Column& c)
{
    const QString text = complaintAt(row, c, at(c.col, row));
    if (text.isEmpty()) return false;
    MsgBox::error(text, m_grid);
    select(c.col, row);
    return true;
}

void GridBinding::cellEdited(int col, int row)
{
    if (m_showing) return;
    const Column* c = columnAt(col);
    if (c && row >= firstRow()) {
        const QString text = at(col, row);
        const QString klage = complaintAt(row, *c, text);
        // Stays set while the message box is open and while the cell is rewritten, so neither
        // starts this handling again.
        m_showing = true;
        if (!klage.isEmpty()) {
            // Refused where it is typed: the cell shows what it held before, or keeps the typed
            // text to be mended.
            MsgBox::error(klage, m_grid);
            // A date keeps its bad text even when m_keepsRefused is off, and the cell is selected
            // for mending.
            if (m_keepsRefused || c->kind.type() == ValueKind::Type::Date) select(col, row);
            else put(col, row, m_before);
        } else if (c->kind.type() != ValueKind::Type::Text) {
            // The value in the column's own form ("12,5" as "12.50").
            showColumn(*c, row, readColumn(*c, row));
        }
        m_showing = false;
        // Read again after the cell was rewritten, so undo steps compare the texts as shown:
        // "12,5" typed over "12.50" ends as "12.50" and adds no step.
        if (klage.isEmpty()) {
            const QString now = at(col, row);
            if (now != m_before) m_undo.push_back({col, row, m_before});
            m_before = now;
            emit cellChanged(col, row);
        }
    }
    updateModified();
}

void GridBinding::undo()
{
    if (m_undo.empty()) return;
    const Step s = m_undo.back();
    m_undo.pop_back();
    // A step whose row no longer exists is used up without effect.
    if (s.row < records()) put(s.col, s.row, s.before);
    touched();
}

bool GridBinding::check()
{
    for (int r = firstRow(); r < records(); ++r) {
        // Rows about to be deleted need no valid contents, and unchanged ones have nothing to
        // save.
        if (toDelete(r) || !isRowChanged(r)) continue;
        for (const Column& c : m_cols)
            if (!c.read && refuse(r, c)) return false;
    }
    return true;
}

// ---- saving

bool GridBinding::post(int onlyRow, std::vector<std::pair<int, int>>& added, QStringList& deleted)
{
    // onlyRow = -1 stands for all rows. All checks run before the dataset is touched, so a refusal
    // leaves nothing half posted.
    const int first = onlyRow >= 0 ? onlyRow : firstRow();
    const int last = onlyRow >= 0 ? onlyRow : records() - 1;
    for (int r = first; r <= last; ++r) {
        if (toDelete(r) || !isRowChanged(r)) continue;
        for (const Column& c : m_cols)
            if (!c.read && refuse(r, c)) return false;
    }
    zdb::DataSet& ds = *m_ds;
    const QString key = ds.keyColumn();
    // Deletions first, then changes, then new rows: the new rows' places in the dataset stay
    // as they were appended, to give each grid row its key after the save.
    QSet<QString> gezeigt;
    for (int r = first; r <= last; ++r) {
        const QString k = keyText(r);
        gezeigt.insert(k);
        if (!toDelete(r)) continue;
        if (ds.locate(key, Value(k))) ds.markDeleted();
        deleted << k;
    }
    // With a single row gezeigt holds just that row's key, and all other loaded rows would look
    // removed; hence only a full save deletes them.
    if (onlyRow < 0)
        for (auto it = m_loaded.begin(); it != m_loaded.end(); ++it) {
            if (gezeigt.contains(it.key())) continue;
            if (ds.locate(key, Value(it.key()))) ds.markDeleted();
            deleted << it.key();
        }
    for (int r = first; r <= last; ++r) {
        const QString k = keyText(r);
        if (k.isEmpty() || !m_loaded.contains(k) || toDelete(r)) continue;
        const Values& alt = m_loaded[k];
        if (!rowDiffers(r, alt) || !ds.locate(key, Value(k))) continue;
        for (size_t i = 0; i < m_cols.size(); ++i) {
            const Column& c = m_cols[i];
            const Value v = readColumn(c, r);
            // Only what the user changed; its old value is what the row held when loaded.
            if (c.kind.same(v, alt[i]) || ds.fieldIndex(c.column) < 0 || c.kind.same(v, ds.field(c.column))) continue;
            ds.setField(c.column, v);
        }
        ds.post();
    }
    for (int r = first; r <= last; ++r) {
        const QString k = keyText(r);
        // A key that is not in m_loaded makes the row new as well, not just an empty one.
        if ((!k.isEmpty() && m_loaded.contains(k)) || isRowCleared(r)) continue;
        ds.append();
        for (const Column& c : m_cols) {
            const Value v = readColumn(c, r);
            if (v.isNull() || ds.fieldIndex(c.column) < 0 || c.kind.same(v, ds.field(c.column))) continue;
            ds.setField(c.column, v);
        }
        ds.post();
        // Pairs the grid row with its place in the dataset, where afterSaved picks up the key.
        added.emplace_back(r, ds.recNo());
    }
    return true;
}

bool GridBinding::write(int onlyRow)
{
    if (m_readOnly) return true;
    // Without an open dataset the call succeeds only if there is nothing to save.
    if (!m_ds || !m_ds->isOpen()) return !isModified();
    std::vector<std::pair<int, int>> added;
    QStringList deleted;
    bool saved = false;
    {
        // The dataset's own afterPost stays out of the way: the saver writes the rows in one unit.
        zdb::WithoutAfterPost ohne(*m_ds);
        try {
            if (!post(onlyRow, added, deleted)) {
                m_ds->cancelUpdates();
                return false;
            }
            // The edits came to nothing the dataset does not hold already; the remembered values
            // are still renewed, so the grid no longer counts as modified.
            if (!m_ds->hasPendingUpdates()) {
                afterSaved(added, deleted, onlyRow);
                return true;
            }
            if (m_saver) {
                // A saver that reports success but leaves updates pending counts as failed.
                saved = m_saver(*m_ds) && !m_ds->hasPendingUpdates();
            } else {
                m_ds->applyUpdates();
                saved = true;
            }
        } catch (...) {
            // The dataset drops the posted rows while the grid keeps what was typed, so the user
            // can try again after the caller has handled the exception.
            m_ds->cancelUpdates();
            afterFailed(onlyRow);
            throw;
        }
    }
    if (saved) {
        afterSaved(added, deleted, onlyRow);
    } else {
        // The grid holds the edits; the dataset goes back to the rows as stored.
        m_ds->cancelUpdates();
        afterFailed(onlyRow);
    }
    updateModified();
    return saved;
}

bool GridBinding::save() { return write(-1); }

// First half of a save whose writing is done by the caller: the changes are posted and stay
// pending until finishSave is told the outcome. The added rows are noted by grid row, so rows must
// not move in between.
bool GridBinding::postChanges()
{
    m_staged = false;
    m_stagedAdded.clear();
    m_stagedDeleted.clear();
    if (m_readOnly) return true;
    if (!m_ds || !m_ds->isOpen()) return !isModified();
    zdb::WithoutAfterPost ohne(*m_ds);
    try {
        if (!post(-1, m_stagedAdded, m_stagedDeleted)) {
            m_ds->cancelUpdates();
            return false;
        }
    } catch (...) {
        m_ds->cancelUpdates();
        throw;
    }
    m_staged = true;
    return true;
}

void GridBinding::finishSave(bool saved)
{
    // Nothing was staged when postChanges refused, threw, or found the binding read-only or the
    // dataset closed, so calling this then is harmless.
    if (!m_staged) return;
    m_staged = false;
    if (saved) {
        afterSaved(m_stagedAdded, m_stagedDeleted, -1);
    } else {
        m_ds->cancelUpdates();
        afterFailed(-1);
    }
    m_stagedAdded.clear();
    m_stagedDeleted.clear();
    updateModified();
}

// A fixed row or one outside the grid has nothing to save and counts as saved.
bool GridBinding::saveRow(int row) { return row >= firstRow() && row < records() ? write(row) : true; }

void GridBinding::afterSaved(const std::vector<std::pair<int, int>>& added, const QStringList& deleted, int onlyRow)
{
    zdb::DataSet& ds = *m_ds;
    const QString key = ds.keyColumn();
    m_showing = true;
    for (const QString& k : deleted) {
        m_loaded.remove(k);
        for (int r = firstRow(); r < records(); ++r) {
            if (keyText(r) != k) continue;
            // Without its key the cleared row counts as an empty new one and can be filled again.
            put(m_keyCol, r, QString());
            for (const Column& c : m_cols)
                if (c.loadedCol >= 0) put(c.loadedCol, r, QString());
        }
    }
    // The new keys have to be in the grid before the loop below, which finds the dataset row by
    // the key in the cell.
    for (const auto& [r, dsRow] : added) put(m_keyCol, r, ds.value(dsRow, key).toString());
    QHash<QString, int> zeile;
    for (int i = 0; i < ds.rowCount(); ++i) zeile.insert(ds.value(i, key).toString(), i);
    const int first = onlyRow >= 0 ? onlyRow : firstRow();
    const int last = onlyRow >= 0 ? onlyRow : records() - 1;
    for (int r = first; r <= last; ++r) {
        const QString k = keyText(r);
        const auto it = zeile.find(k);
        if (k.isEmpty() || it == zeile.end()) continue;
        Values werte;
        for (const Column& c : m_cols) {
            const Value v = ds.fieldIndex(c.column) >= 0 ? ds.value(*it, c.column) : Value();
            // The saved value in the column's own form; a cell the window fills stays as it is.
            if (!c.read) showColumn(c, r, v);
            if (c.loadedCol >= 0) put(c.loadedCol, r, shown(c, v));
            werte.push_back(v);
        }
        // The saved values become the ones to compare with, which ends the row's state of being
        // changed.
        m_loaded.insert(k, std::move(werte));
    }
    m_showing = false;
    updateModified();
}

void GridBinding::afterFailed(int onlyRow)
{
    zdb::DataSet& ds = *m_ds;
    const QString key = ds.keyColumn();
    QHash<QString, int> zeile;
    for (int i = 0; i < ds.rowCount(); ++i) zeile.insert(ds.value(i, key).toString(), i);
    m_showing = true;
    const int first = onlyRow >= 0 ? onlyRow : firstRow();
    const int last = onlyRow >= 0 ? onlyRow : records() - 1;
    QSet<QString> gezeigt;
    // From the bottom up, because removing a record moves the ones after it; those have been dealt
    // with by then.
    for (int r = last; r >= first; --r) {
        const QString k = keyText(r);
        if (k.isEmpty() || !m_loaded.contains(k)) continue;
        gezeigt.insert(k);
        const auto it = zeile.find(k);
        if (it == zeile.end()) {
            // Deleted by another workstation meanwhile: the row leaves the grid.
            m_loaded.remove(k);
            removeRecord(r);
            continue;
        }
        Values& alt = m_loaded[k];
        bool gezeigtNeu = false;
        for (size_t i = 0; i < m_cols.size(); ++i) {
            const Column& c = m_cols[i];
            if (ds.fieldIndex(c.column) < 0) continue;
            const Value stored = ds.value(*it, c.column);
            bool ok = true;
            const Value v = readColumn(c, r, &ok);
            // Decided against the old loaded value, before that is replaced by the stored one
            // below; unreadable text counts as typed.
            const bool getippt = !ok || !c.kind.same(v, alt[i]);
            // Untouched cells show the row as it is stored now; typed ones keep what was typed,
            // and the stored value becomes the old one, so that a second save writes it knowingly.
            if (!getippt && !c.kind.same(stored, alt[i])) {
                showColumn(c, r, stored);
                gezeigtNeu = true;
            }
            alt[i] = stored;
            if (c.loadedCol >= 0) put(c.loadedCol, r, shown(c, stored));
        }
        // The window is called again only for rows whose cells changed here, so it can renew what
        // it derives from them.
        if (gezeigtNeu && afterShowRow) afterShowRow(r);
    }
    if (onlyRow < 0) {
        // A row the user removed that is gone from the database as well: nothing is left to do.
        for (auto it = m_loaded.begin(); it != m_loaded.end();) {
            // A removed row that is still stored stays in m_loaded, so the next save tries to
            // delete it again.
            if (!gezeigt.contains(it.key()) && !zeile.contains(it.key())) it = m_loaded.erase(it);
            else ++it;
        }
    }
    m_showing = false;
    updateModified();
}

void GridBinding::cancel()
{
    if (m_ds && m_ds->isOpen()) m_ds->cancelUpdates();
    // Keeps the size of the grid: with 20 records, one of them fixed, and 15 dataset rows, load
    // gets 4 empty ones. The pending updates are cancelled first, so that appended rows are not
    // counted.
    const int leer = std::max(0, records() - firstRow() - (m_ds ? m_ds->rowCount() : 0));
    load(leer);
}

void GridBinding::setReadOnly(bool on)
{
    m_readOnly = on;
    updateModified();
}

void GridBinding::updateModified()
{
    // Compares the whole grid again, but signals only when the answer differs from the last one,
    // so repeated calls are harmless.
    const bool m = isModified();
    if (m == m_modified) return;
    m_modified = m;
    emit modifiedChanged(m);
}
