#pragma once
// Edit fields bound to the columns of one record: the current row of a dataset. The binding keeps,
// per field, the value read from the record (old) and the value the widget holds (new), tells the
// window when the record has unsaved changes, writes only the changed fields into the dataset when
// it is saved, and puts the widgets back on cancel. Typed text that is not a date or a number is
// refused where it is typed. After a refresh of the record the fields the user did not touch show
// the stored values while the fields the user changed keep what was typed, so a save that failed
// because another workstation changed the row loses nothing.
#include "platform/db/DbValue.h"
#include <QtCore/QObject>
#include <functional>
#include <memory>
#include <vector>

class DateEdit;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPalette;
class QPlainTextEdit;
class QTextEdit;
class QWidget;
class ValueKind;

namespace zdb { class DataSet; }

class RecordBinding;

// One widget bound to one column. The kinds are made by RecordBinding's bind functions.
class FieldBinding {
public:
    virtual ~FieldBinding();
    const QString& column() const { return m_column; }
    QWidget* widget() const { return m_widget; }
    // The value read from the record when it was loaded (or last saved).
    const zdb::Value& oldValue() const { return m_old; }
    // The widget's value as the column stores it; ok is false when the typed text cannot be read.
    virtual zdb::Value read(bool* ok = nullptr) const = 0;
    // Shows a stored value.
    virtual void show(const zdb::Value& v) = 0;
    // Whether two stored values count as the same for this field (text ignores NULL against "").
    virtual bool same(const zdb::Value& a, const zdb::Value& b) const;
    // The message for typed text that cannot be read; empty when the text is fine.
    virtual QString badInputText() const { return {}; }
    virtual void setReadOnly(bool on);
    bool changed() const;

protected:
    FieldBinding(RecordBinding& owner, QWidget* w, const QString& column);
    void edited();                 // to be called by the widget's change signals
    // Shows a typed value in the field's own format once the entry ends ("12,5" as "12.50").
    virtual void tidy() {}
    RecordBinding& m_owner;

private:
    friend class RecordBinding;
    QWidget* m_widget;
    QString m_column;
    zdb::Value m_old;
    bool m_designReadOnly = false;
    std::unique_ptr<QPalette> m_palette;   // the widget's own palette while painted read-only
};

class RecordBinding : public QObject {
    Q_OBJECT
public:
    explicit RecordBinding(QObject* parent = nullptr);
    ~RecordBinding() override;

    // The dataset whose current row the fields show. The saver writes it (the data module's save:
    // apply, commit, message on failure); without one a save only posts. Without readNow, a
    // dataset opened lazily and not read yet stays unread: the fields show no row until the
    // window loads one (a window that fetches its row by key need not read every row first).
    void setDataSet(zdb::DataSet* ds, bool readNow = true);
    zdb::DataSet* dataSet() const { return m_ds; }
    void setSaver(std::function<bool(zdb::DataSet&)> saver) { m_saver = std::move(saver); }

    // Binding widgets; each returns its field. Columns are given as the select names them.
    FieldBinding& bindText(QLineEdit* w, const QString& column, int maxLength = 0);
    FieldBinding& bindMemo(QPlainTextEdit* w, const QString& column);
    FieldBinding& bindMemo(QTextEdit* w, const QString& column);
    // A list whose entries carry the stored key as item data (int or text).
    FieldBinding& bindKeyCombo(QComboBox* w, const QString& column);
    // A list (or an editable combo) that stores the entry's text.
    FieldBinding& bindTextCombo(QComboBox* w, const QString& column);
    // A check box storing on when ticked and off when clear ("T"/"F", 1/0, "1"/"0").
    FieldBinding& bindCheck(QCheckBox* w, const QString& column, const zdb::Value& on, const zdb::Value& off);
    // A date typed into an edit, read by the date kind; empty is no date.
    FieldBinding& bindDate(QLineEdit* w, const QString& column);
    // The date field with its calendar; the binding tells bad text, not the field.
    FieldBinding& bindDate(DateEdit* w, const QString& column);
    // An exact decimal number with the given number of places (money: 2) in a column of
    // `precision` digits (NUMERIC(12,2): 12).
    FieldBinding& bindDecimal(QLineEdit* w, const QString& column, int places = 2, int precision = 18);
    FieldBinding& bindInteger(QLineEdit* w, const QString& column);
    // A line edit read as a value of the kind.
    FieldBinding& bindKind(QLineEdit* w, const QString& column, const ValueKind& kind);

    FieldBinding* field(const QString& column) const;
    const std::vector<std::unique_ptr<FieldBinding>>& fields() const { return m_fields; }

    // Shows the dataset's current row and forgets all changes. Without a row the fields are
    // empty and cannot be edited.
    void load();
    // Shows no record (the window has none of this kind to show): the fields are empty and
    // cannot be edited.
    void loadNone();
    // Refreshes the dataset, stands on the record with the key and shows it; false (fields empty)
    // when another workstation deleted it. A dataset holding unsaved changes is not reread.
    bool loadByKey(const zdb::Value& key);
    // Shows the record again after the dataset was refreshed: fields the user did not change
    // take the stored values, changed fields keep what was typed.
    void reload();
    // The record shown is still there (false when none was loaded or it vanished on a reload).
    bool hasRecord() const { return m_hasRecord; }
    const zdb::Value& key() const { return m_key; }

    // The user changed a field since the load or the last save, a failed save left changes, or
    // the dataset's row is new or in edit.
    bool isModified() const;
    struct Change {
        QString column;
        zdb::Value oldValue, newValue;
    };
    QList<Change> changes() const;

    // The value a field holds now, and setting it by code (a picker, a "today" button): counts
    // as a change of the user.
    zdb::Value value(const QString& column) const;
    void setValue(const QString& column, const zdb::Value& v);

    // Checks every field (the first bad one is named and gets the focus), then writes the
    // changed fields into the dataset's current row and posts it. False when refused.
    bool post();
    // post, then the saver. On success the saved values become the old ones. On failure the
    // typed values stay, the fields the user did not change show the row as it now is, and the
    // binding stays modified so that a second save writes the changes knowingly.
    bool save();
    // Drops the changes: the dataset's pending edit of the record is discarded and the fields
    // show the record as stored.
    void cancel();

    void setReadOnly(bool on);
    bool isReadOnly() const { return m_readOnly; }

signals:
    // The record turned modified or unmodified (a window enables its save action by it).
    void modifiedChanged(bool modified);
    // The user changed a field.
    void fieldEdited(const QString& column);

private:
    friend class FieldBinding;
    template <class F, class... A> FieldBinding& add(A&&... a);
    void fieldWasEdited(FieldBinding& f);
    void checkTyped(FieldBinding& f);
    bool refuse(FieldBinding& f, bool always);
    void showRow(bool keepChanged);
    bool standOnKey();
    void applyReadOnly();
    void updateModified();

    zdb::DataSet* m_ds = nullptr;
    std::function<bool(zdb::DataSet&)> m_saver;
    std::vector<std::unique_ptr<FieldBinding>> m_fields;
    zdb::Value m_key;
    bool m_hasRecord = false;
    bool m_readOnly = false;
    bool m_loading = false;
    bool m_pending = false;        // edits posted into the dataset and not yet saved
    bool m_modified = false;
    FieldBinding* m_toldField = nullptr;   // the last bad text already refused, not told twice
    QString m_toldText;
};
