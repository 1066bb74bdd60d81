/*
 * Binds input widgets to the columns of one dataset row and tracks what the user has changed. A
 * field object turns its widget's content into a Value and back, and compares it with m_old, the
 * value last taken as stored. Widget signals run through edited() to fieldWasEdited(), which
 * updates the modified state; m_loading is set while code fills the widgets, so that this does not
 * count as typing. load() fills the fields, post() writes differences into the dataset, and save()
 * also passes them to m_saver. m_key remembers the row, because the dataset's cursor may be moved
 * elsewhere in between.
 */
#include "platform/RecordBinding.h"
#include "platform/DateEdit.h"
#include "platform/db/Columns.h"
#include "platform/MsgBox.h"
#include "platform/ValueKind.h"
#include "platform/db/DataSet.h"
#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtGui/QPalette>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTextEdit>

namespace {

using zdb::Value;

// The colour of read-only fields.
const QColor kCream(255, 251, 240);

// Null matches null alone, so an empty key is never taken for the key 0. If one side is text, both
// are compared as text; otherwise both are compared as integers.
bool sameKey(const Value& a, const Value& b)
{
    if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
    if (a.type() == Value::Type::Text || b.type() == Value::Type::Text) return a.toString() == b.toString();
    return a.toInt() == b.toInt();
}

// Converts a combo entry's item data. An entry without data gives null, and types not listed, such
// as bool, are stored as their text.
Value fromVariant(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::Short:
        return Value(v.toLongLong());
    case QMetaType::QString: return Value(v.toString());
    case QMetaType::Double: return Value(v.toDouble());
    default: return v.isValid() ? Value(v.toString()) : Value();
    }
}

QString plainLines(QString s)
{
    // The pair must go first: "a\r\nb" becomes "a\nb", while replacing single '\r' first would
    // give "a\n\nb" and a line too many.
    s.replace("\r\n", "\n");
    s.replace('\r', '\n');
    return s;
}

// ---- the kinds of fields

class TextField : public FieldBinding {
public:
    TextField(RecordBinding& o, QLineEdit* w, const QString& c, int maxLength) : FieldBinding(o, w, c), m_w(w)
    {
        // With 0 the widget keeps the limit it already has.
        if (maxLength > 0) w->setMaxLength(maxLength);
        QObject::connect(w, &QLineEdit::textChanged, &m_owner, [this] { edited(); });
    }
    Value read(bool* ok) const override
    {
        if (ok) *ok = true;
        // An emptied field is stored as null, not as an empty string.
        return m_w->text().isEmpty() ? Value() : Value(m_w->text());
    }
    void show(const Value& v) override { m_w->setText(v.toString()); }
    bool same(const Value& a, const Value& b) const override { return a.toString() == b.toString(); }

protected:
    QLineEdit* m_w;
};

// A text field takes no more characters than its column holds, so that a save is never refused
// for a text too long (a length given at binding may be shorter still).
void limitToColumn(zdb::DataSet* ds, FieldBinding& f)
{
    // KindField derives from TextField, so date and number fields pass this test too.
    auto* text = dynamic_cast<TextField*>(&f);
    auto* e = qobject_cast<QLineEdit*>(f.widget());
    if (!text || !e || !ds || ds->updateTable().isEmpty()) return;
    try {
        const int n = zdb::charLength(ds->transaction(), ds->updateTable(), f.column());
        // The limit is only ever lowered: with 20 set at binding, a column of 50 leaves 20 and a
        // column of 10 makes it 10.
        if (n > 0 && e->maxLength() > n) e->setMaxLength(n);
    } catch (const zdb::Error&) {
        // Not known now (the connection is away): the next load asks again.
    }
}

template <class W>
class MemoField : public FieldBinding {
public:
    MemoField(RecordBinding& o, W* w, const QString& c) : FieldBinding(o, w, c), m_w(w)
    {
        QObject::connect(w, &W::textChanged, &m_owner, [this] { edited(); });
    }
    Value read(bool* ok) const override
    {
        if (ok) *ok = true;
        const QString t = m_w->toPlainText();
        return t.isEmpty() ? Value() : Value(t);
    }
    void show(const Value& v) override { m_w->setPlainText(v.toString()); }
    bool same(const Value& a, const Value& b) const override
    {
        // The widget returns line ends as "\n", so a stored text with "\r\n" would otherwise count
        // as changed as soon as it was shown.
        return plainLines(a.toString()) == plainLines(b.toString());
    }

private:
    W* m_w;
};

// Lists keep the stored value until the user picks an entry: a stored key that the list does not
// offer (a leader who is no longer active) shows empty and is not overwritten.
class ComboField : public FieldBinding {
public:
    ComboField(RecordBinding& o, QComboBox* w, const QString& c, bool byKey)
        : FieldBinding(o, w, c), m_w(w), m_byKey(byKey)
    {
        // A list that is not editable, or one bound by key, changes through its index. An editable
        // text list must follow its text instead, because a typed text need not match an entry.
        if (byKey || !w->isEditable())
            QObject::connect(w, &QComboBox::currentIndexChanged, &m_owner, [this](int i) { picked(i); });
        else
            QObject::connect(w, &QComboBox::currentTextChanged, &m_owner, [this](const QString& t) {
                m_value = t.isEmpty() ? Value() : Value(t);
                edited();
            });
    }
    Value read(bool* ok) const override
    {
        if (ok) *ok = true;
        return m_value;
    }
    void show(const Value& v) override
    {
        // Without this, setting the index here would run picked() as if the user had chosen the
        // entry.
        const QSignalBlocker b(m_w);
        int at = -1;
        for (int i = 0; i < m_w->count() && at < 0 && !v.isNull(); ++i)
            if (m_byKey ? sameKey(fromVariant(m_w->itemData(i)), v) : m_w->itemText(i) == v.toString()) at = i;
        // A stored key 7 in a list of 1 and 2 gives index -1, yet m_value below still holds 7, so
        // read() returns 7 and the field is unchanged.
        m_w->setCurrentIndex(at);
        if (at < 0 && !m_byKey && m_w->isEditable()) m_w->setEditText(v.toString());
        m_value = v;
    }
    bool same(const Value& a, const Value& b) const override
    {
        return m_byKey ? sameKey(a, b) : a.toString() == b.toString();
    }

private:
    void picked(int i)
    {
        // Index -1, as after the list is emptied, is taken as no value and counts as an edit.
        if (i >= 0) m_value = m_byKey ? fromVariant(m_w->itemData(i)) : Value(m_w->itemText(i));
        else m_value = Value();
        edited();
    }
    QComboBox* m_w;
    bool m_byKey;
    Value m_value;
};

// Keeps the stored value beside the tick: a column holding "Y" under a "T"/"F" box still reads as
// "Y" until the box is toggled, and then gets m_on or m_off.
class CheckField : public FieldBinding {
public:
    CheckField(RecordBinding& o, QCheckBox* w, const QString& c, const Value& on, const Value& off)
        : FieldBinding(o, w, c), m_w(w), m_on(on), m_off(off)
    {
        QObject::connect(w, &QCheckBox::toggled, &m_owner, [this](bool t) {
            m_value = t ? m_on : m_off;
            edited();
        });
    }
    Value read(bool* ok) const override
    {
        if (ok) *ok = true;
        return m_value;
    }
    void show(const Value& v) override
    {
        m_value = v;
        const QSignalBlocker b(m_w);
        m_w->setChecked(ticked(v));
    }
    // "T" and "Y" both tick a "T"/"F" box; no value counts as clear.
    bool same(const Value& a, const Value& b) const override { return ticked(a) == ticked(b); }

private:
    // Comparing with m_on rather than with true allows inverted boxes: with on = 0 and off = 1, a
    // stored 0 ticks the box. Null never ticks it, even then.
    bool ticked(const Value& v) const { return !v.isNull() && v.toBool() == m_on.toBool(); }
    QCheckBox* m_w;
    Value m_on, m_off, m_value;
};

// A line edit whose text must read as a value of the column's kind: refused where it is typed.
class KindField : public TextField {
public:
    KindField(RecordBinding& o, QLineEdit* w, const QString& c, const ValueKind& kind)
        : TextField(o, w, c, 0), m_kind(kind)
    {
        if (kind.type() == ValueKind::Type::Amount) w->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // A field that still shows its stored value holds no input of the user: a value stored
    // before the kind refused it (a row of an older version) is no change and is not refused
    // until it is typed over; the window says what is wrong with it.
    Value read(bool* ok) const override
    {
        // Only text that differs from the display of the old value is parsed.
        if (!untouched()) return m_kind.parse(m_w->text(), ok);
        if (ok) *ok = true;
        return oldValue();
    }
    void show(const Value& v) override { m_w->setText(m_kind.display(v)); }
    bool same(const Value& a, const Value& b) const override { return m_kind.same(a, b); }
    QString badInputText() const override { return untouched() ? QString() : m_kind.complaint(m_w->text()); }
    // Rewrites accepted input in the kind's display form. The caller must have m_loading set,
    // since setText() would otherwise report an edit.
    void tidy() override
    {
        bool ok = true;
        const Value v = read(&ok);
        if (ok) show(v);
    }

private:
    // Decided by the text, so typing something else and then restoring the old text makes the
    // field untouched again. With a null old value the text is always parsed.
    bool untouched() const { return !oldValue().isNull() && m_w->text() == m_kind.display(oldValue()); }
    ValueKind m_kind;
};

} // namespace

// ---- FieldBinding

FieldBinding::FieldBinding(RecordBinding& owner, QWidget* w, const QString& column)
    : m_owner(owner), m_widget(w), m_column(column.toUpper())
{
    // A field that is read-only by design stays so whatever the record allows.
    if (auto* e = qobject_cast<QLineEdit*>(w)) m_designReadOnly = e->isReadOnly();
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) m_designReadOnly = p->isReadOnly();
    else if (auto* t = qobject_cast<QTextEdit*>(w)) m_designReadOnly = t->isReadOnly();
    else if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) m_designReadOnly = s->isReadOnly();
    else m_designReadOnly = !w->isEnabled();
}

FieldBinding::~FieldBinding() = default;

// The general rule, under which null and an empty text differ; the field kinds above replace it
// with comparisons of their own.
bool FieldBinding::same(const zdb::Value& a, const zdb::Value& b) const
{
    if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
    return a.toString() == b.toString();
}

bool FieldBinding::changed() const
{
    bool ok = true;
    const zdb::Value v = read(&ok);
    // Input that cannot be read counts as a change, so the record stays modified and the bad entry
    // is not silently lost.
    return !ok || !same(v, m_old);
}

void FieldBinding::setReadOnly(bool on)
{
    on = on || m_designReadOnly;
    QWidget* w = m_widget;
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->setReadOnly(on);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) p->setReadOnly(on);
    else if (auto* t = qobject_cast<QTextEdit*>(w)) t->setReadOnly(on);
    else if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) s->setReadOnly(on);
    else w->setEnabled(!on);
    // m_palette is set exactly while the field is cream. Saving the palette on a second call with
    // true would store cream as the original colour, and it could not be restored.
    if (on && !m_palette) {
        m_palette = std::make_unique<QPalette>(w->palette());
        QPalette p = w->palette();
        p.setColor(QPalette::Base, kCream);
        w->setPalette(p);
    } else if (!on && m_palette) {
        w->setPalette(*m_palette);
        m_palette.reset();
    }
}

void FieldBinding::edited() { m_owner.fieldWasEdited(*this); }

// ---- RecordBinding

RecordBinding::RecordBinding(QObject* parent) : QObject(parent) {}
RecordBinding::~RecordBinding() = default;

// With readNow false, a dataset that is not yet loaded leaves the fields empty and read-only. A
// null dataset goes through load(), which finds no record.
void RecordBinding::setDataSet(zdb::DataSet* ds, bool readNow)
{
    m_ds = ds;
    for (auto& f : m_fields) limitToColumn(m_ds, *f);
    if (readNow || !m_ds || m_ds->isLoaded()) load();
    else loadNone();
}

// Creates a field and brings it into the binding's present state, so fields may be bound before or
// after the dataset is set.
template <class F, class... A>
FieldBinding& RecordBinding::add(A&&... a)
{
    m_fields.push_back(std::make_unique<F>(*this, std::forward<A>(a)...));
    FieldBinding& f = *m_fields.back();
    limitToColumn(m_ds, f);
    m_loading = true;
    // A column the dataset does not have shows as empty.
    const zdb::Value v = m_hasRecord && m_ds->fieldIndex(f.column()) >= 0 ? m_ds->field(f.column()) : zdb::Value();
    f.show(v);
    bool ok = true;
    // m_old is not yet set for this row, so a KindField really parses its text here, and ok tells
    // whether the stored value fits the kind.
    const zdb::Value gelesen = f.read(&ok);
    f.m_old = ok ? gelesen : v;   // a stored value its kind refuses stays the old value as stored
    m_loading = false;
    f.setReadOnly(m_readOnly || !m_hasRecord);
    if (auto* e = qobject_cast<QLineEdit*>(f.widget())) {
        // The pointer stays valid when m_fields grows, because the vector moves its unique_ptrs
        // and not the fields.
        FieldBinding* fp = &f;
        connect(e, &QLineEdit::editingFinished, this, [this, fp] { checkTyped(*fp); });
    }
    return f;
}

FieldBinding& RecordBinding::bindText(QLineEdit* w, const QString& c, int maxLength) { return add<TextField>(w, c, maxLength); }
FieldBinding& RecordBinding::bindMemo(QPlainTextEdit* w, const QString& c) { return add<MemoField<QPlainTextEdit>>(w, c); }
FieldBinding& RecordBinding::bindMemo(QTextEdit* w, const QString& c) { return add<MemoField<QTextEdit>>(w, c); }
// Stores the item data of the picked entry, whereas bindTextCombo stores its text.
FieldBinding& RecordBinding::bindKeyCombo(QComboBox* w, const QString& c) { return add<ComboField>(w, c, true); }
FieldBinding& RecordBinding::bindTextCombo(QComboBox* w, const QString& c) { return add<ComboField>(w, c, false); }
FieldBinding& RecordBinding::bindCheck(QCheckBox* w, const QString& c, const zdb::Value& on, const zdb::Value& off)
{
    return add<CheckField>(w, c, on, off);
}
FieldBinding& RecordBinding::bindDate(QLineEdit* w, const QString& c) { return add<KindField>(w, c, ValueKind::date()); }
FieldBinding& RecordBinding::bindDate(DateEdit* w, const QString& c)
{
    w->setTellsBadInput(false);
    return add<KindField>(static_cast<QLineEdit*>(w), c, ValueKind::date());
}
FieldBinding& RecordBinding::bindDecimal(QLineEdit* w, const QString& c, int places, int precision)
{
    return add<KindField>(w, c, ValueKind::amount(places, precision));
}
FieldBinding& RecordBinding::bindInteger(QLineEdit* w, const QString& c) { return add<KindField>(w, c, ValueKind::integer()); }
FieldBinding& RecordBinding::bindKind(QLineEdit* w, const QString& c, const ValueKind& kind)
{
    return add<KindField>(w, c, kind);
}

// Case does not matter, since FieldBinding keeps its column in upper case. If a column is bound
// twice, the field bound first is found.
FieldBinding* RecordBinding::field(const QString& column) const
{
    const QString c = column.toUpper();
    for (const auto& f : m_fields)
        if (f->column() == c) return f.get();
    return nullptr;
}

// With keepChanged, fields the user has altered keep their input while the others take the row's
// values. Without a record every field is emptied.
void RecordBinding::showRow(bool keepChanged)
{
    m_loading = true;
    for (const auto& f : m_fields) {
        const zdb::Value v = m_hasRecord ? m_ds->field(f->column()) : zdb::Value();
        // changed() must be asked before m_old is replaced. If the old value was "A", the user
        // typed "B" and the row now holds "C", the field keeps "B" with "C" as its old value; a
        // row that now holds "B" makes it unchanged.
        if (keepChanged && m_hasRecord && f->changed()) {
            // While the dataset holds this binding's posted edit, the row shows the typed value,
            // not the stored one.
            if (!m_pending) f->m_old = v;
            continue;
        }
        f->show(v);
        f->m_old = v;
    }
    m_loading = false;
}

// Takes the dataset's current row as the bound record and discards what was typed. m_hasRecord has
// to be set before showRow() and applyReadOnly(), which both depend on it.
void RecordBinding::load()
{
    m_pending = false;
    m_toldField = nullptr;
    m_hasRecord = m_ds && m_ds->isOpen() && m_ds->recNo() >= 0;
    m_key = (m_hasRecord && !m_ds->keyColumn().isEmpty()) ? m_ds->field(m_ds->keyColumn()) : zdb::Value();
    showRow(false);
    applyReadOnly();
    updateModified();
}

// Puts the binding into the state without a record, even if the dataset stands on a row.
void RecordBinding::loadNone()
{
    m_pending = false;
    m_toldField = nullptr;
    m_hasRecord = false;
    m_key = zdb::Value();
    showRow(false);
    applyReadOnly();
    updateModified();
}

bool RecordBinding::loadByKey(const zdb::Value& key)
{
    if (!m_ds) return false;
    // Reading again would lose edits still cached in the dataset, so with pending updates the key
    // is looked up in the rows at hand.
    if (!m_ds->hasPendingUpdates()) {
        if (m_ds->isOpen()) m_ds->refresh();
        else m_ds->open();
    }
    if (m_ds->locate(m_ds->keyColumn(), key)) {
        load();
        return true;
    }
    loadNone();
    return false;
}

// Moves the dataset back to the bound row if something else has moved it. Without a key, as in a
// new row that has none yet, the current row is accepted; false means the row is gone.
bool RecordBinding::standOnKey()
{
    if (!m_ds || !m_ds->isOpen() || m_ds->recNo() < 0) return false;
    if (m_key.isNull() || m_ds->keyColumn().isEmpty()) return true;
    if (sameKey(m_ds->field(m_ds->keyColumn()), m_key)) return true;
    return m_ds->locate(m_ds->keyColumn(), m_key);
}

void RecordBinding::reload()
{
    if (!m_ds) return;
    // A dataset read again holds none of the edits this binding posted before.
    if (m_pending && !m_ds->hasPendingUpdates()) m_pending = false;
    const bool was = m_hasRecord;
    // A binding without a record stays without one, whatever row the dataset is on. If the bound
    // row is gone, the fields are emptied, typed input included.
    m_hasRecord = was && standOnKey();
    showRow(m_hasRecord);
    applyReadOnly();
    updateModified();
}

bool RecordBinding::isModified() const
{
    // m_hasRecord is never true without a dataset, so m_ds can be used below without a test.
    if (!m_hasRecord) return false;
    // A new row, or a column the window set in the dataset itself (a picked address), counts too.
    if (m_pending || m_ds->state() != zdb::DataSet::State::Browse) return true;
    for (const auto& f : m_fields)
        if (f->changed()) return true;
    return false;
}

// Lists column, old value and present value. Edits that are posted but not saved still appear,
// because post() leaves m_old as it was.
QList<RecordBinding::Change> RecordBinding::changes() const
{
    QList<Change> out;
    if (!m_hasRecord) return out;
    for (const auto& f : m_fields)
        if (f->changed()) out.push_back({f->column(), f->oldValue(), f->read()});
    return out;
}

// Reads the widget, not the dataset. Null can mean an empty field or a column that is not bound.
zdb::Value RecordBinding::value(const QString& column) const
{
    FieldBinding* f = field(column);
    return f ? f->read() : zdb::Value();
}

// Acts like an edit by the user: m_old stays, so a differing value counts as changed. Without a
// record or in read-only state the call does nothing.
void RecordBinding::setValue(const QString& column, const zdb::Value& v)
{
    FieldBinding* f = field(column);
    if (!f || !m_hasRecord || m_readOnly) return;
    m_loading = true;
    f->show(v);
    m_loading = false;
    // Reported by hand, once, because m_loading muted the widget's signals and some fields block
    // them in show().
    fieldWasEdited(*f);
}

void RecordBinding::fieldWasEdited(FieldBinding& f)
{
    if (m_loading) return;
    // After a new edit the same bad text is told again.
    if (m_toldField == &f) m_toldField = nullptr;
    emit fieldEdited(f.column());
    updateModified();
}

void RecordBinding::checkTyped(FieldBinding& f)
{
    if (m_loading || !m_hasRecord) return;
    // Bad input stays as typed so that the user can correct it; tidy() runs on accepted input
    // only.
    if (refuse(f, false)) return;
    m_loading = true;
    f.tidy();
    m_loading = false;
}

bool RecordBinding::refuse(FieldBinding& f, bool always)
{
    const QString text = f.badInputText();
    if (text.isEmpty()) return false;
    QWidget* w = f.widget();
    // Leaving the field for the message box ends the entry once more: told once is enough.
    if (always || m_toldField != &f || m_toldText != text) {
        // Stored before the box opens, because the box takes the focus and this function is then
        // entered again for the same field while the box is still up.
        m_toldField = &f;
        m_toldText = text;
        MsgBox::error(text, w);
    }
    // Deferred until the running focus change is over, which would otherwise take the focus away
    // again. With w as context, nothing runs if the widget is destroyed first.
    QTimer::singleShot(0, w, [w] {
        w->setFocus();
        if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
    });
    return true;
}

bool RecordBinding::post()
{
    // Without a record nothing is modified, so this reports success.
    if (!m_ds || !m_hasRecord) return !isModified();
    // Checks the fields before writing any, so that a refused entry does not leave the row half
    // written. The first bad field ends the call.
    for (const auto& f : m_fields)
        if (refuse(*f, true)) return false;
    if (!standOnKey()) return false;
    bool wrote = false;
    for (const auto& f : m_fields) {
        const zdb::Value v = f->read();
        // Compared with the dataset and not with m_old, so a value posted earlier is not set a
        // second time.
        if (f->same(v, m_ds->field(f->column()))) continue;
        m_ds->setField(f->column(), v);
        wrote = true;
    }
    bool ok = true;
    // A row the window itself began to insert or edit is posted too, even if no bound field
    // differs.
    if (wrote || m_ds->state() != zdb::DataSet::State::Browse) ok = m_ds->post();
    // With cached updates the edit has reached the dataset but not yet the database; the record
    // stays modified until save() succeeds.
    m_pending = m_ds->hasPendingUpdates();
    return ok;
}

// Posts, then lets m_saver write the cached updates; if there is no saver or nothing is pending,
// the result of post() stands.
bool RecordBinding::save()
{
    if (!m_ds || !m_hasRecord) return !isModified();
    bool ok = post();
    if (ok && m_saver && m_ds->hasPendingUpdates()) ok = m_saver(*m_ds);
    if (ok) {
        m_pending = false;
        // Read again because saving can change the key, for instance when a new row receives one.
        if (!m_ds->keyColumn().isEmpty()) m_key = m_ds->field(m_ds->keyColumn());
        m_loading = true;
        for (const auto& f : m_fields) {
            f->m_old = m_ds->field(f->column());
            // Shown again only where the stored value differs, which leaves the text and cursor of
            // the other fields alone.
            if (!f->same(f->read(), f->m_old)) f->show(f->m_old);
        }
        m_loading = false;
    } else {
        // Set before reload(), which keeps the typed values and needs to know whether the dataset
        // still holds the posted ones.
        m_pending = m_ds->hasPendingUpdates();
        reload();
    }
    updateModified();
    return ok;
}

void RecordBinding::cancel()
{
    if (!m_ds) return;
    // The new row vanishes with the cancel, so the binding takes whatever row the dataset stands
    // on afterwards, or none.
    if (m_ds->state() == zdb::DataSet::State::Insert) {
        m_ds->cancel();
        load();
        return;
    }
    if (m_ds->state() == zdb::DataSet::State::Edit) m_ds->cancel();
    if (m_pending) {
        // The posted edit is still cached in the dataset: read the record as it is stored.
        m_ds->refresh();
        m_pending = false;
        // Reading again may have moved the cursor or lost the row, so the record is looked up by
        // its key.
        m_hasRecord = m_hasRecord && standOnKey();
    }
    m_toldField = nullptr;
    // Typed input is dropped here in favour of the dataset's values.
    showRow(false);
    applyReadOnly();
    updateModified();
}

void RecordBinding::setReadOnly(bool on)
{
    m_readOnly = on;
    applyReadOnly();
}

void RecordBinding::applyReadOnly()
{
    // Without a record the fields are locked as well, since there is no row to receive the input.
    for (const auto& f : m_fields) f->setReadOnly(m_readOnly || !m_hasRecord);
}

// Compares with the state last reported, so listeners get one signal per change and not one per
// keystroke.
void RecordBinding::updateModified()
{
    const bool m = isModified();
    if (m == m_modified) return;
    m_modified = m;
    emit modifiedChanged(m);
}
