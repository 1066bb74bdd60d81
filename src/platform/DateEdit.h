#pragma once
// The one date field of the program: a line edit that reads what is typed through the date kind
// (ValueKind::parseDate: "1.2.26", "01.02.2026", "15.4.") and a calendar that drops down from
// its button, F4 or Alt+Down. Typing over a selection replaces the whole text as in any edit
// field, so a typed date never keeps a part of the date it replaced. Empty text is no date.
//
// Text that is no date is refused where it is typed: when the entry ends the field keeps the text
// and tells X-97 (a field bound by RecordBinding is told by the binding instead), and date() is
// no date until the text is mended.
#include <QtCore/QDate>
#include <QtWidgets/QLineEdit>

class QCalendarWidget;
class QFontMetrics;
class QFrame;

class DateEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget* parent = nullptr);
    ~DateEdit() override;

    // The date the text reads as; an invalid QDate when the text is empty or no date.
    QDate date() const;
    // Shows the date in the user's short date format; an invalid date empties the field.
    void setDate(const QDate& d);
    // The text reads as a date (false when empty or unreadable).
    bool hasDate() const { return date().isValid(); }
    // Why the text is no date; empty when it is a date or empty.
    QString complaint() const;
    // The text is a date or empty.
    bool isAcceptable() const { return complaint().isEmpty(); }

    // For a command that needs the field's date: true when the text is a date (or empty and no
    // date is required); otherwise X-97 is told, unless it was told for this text already, and
    // the field gets the focus with its text selected.
    bool checkDate(bool required = true);

    // The width the field needs at least in a font: a date and the calendar button. A grid column
    // that opens it as its cell editor is made as wide, or the field covers the cell beside it.
    static int minimumWidthFor(const QFontMetrics& fm);

    // Off: the field does not tell bad text itself (the owner checks it, as RecordBinding does).
    void setTellsBadInput(bool on) { m_tells = on; }

    // The calendar that drops down; shown by the button, F4 or Alt+Down.
    void showCalendar();
    QCalendarWidget* calendar() const { return m_calendar; }
    bool isCalendarShown() const;

signals:
    // The date the field holds changed: by a pick in the calendar, by setDate, or when a typed
    // entry ends with another date than before (no date counts as one value).
    void dateChanged(const QDate& date);
    // A day was picked in the calendar (after the text took it).
    void datePicked(const QDate& date);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void entryEnded();
    void tell(const QString& text);
    void picked(const QDate& d);
    void announce();

    QFrame* m_popup = nullptr;
    QCalendarWidget* m_calendar = nullptr;
    QAction* m_button = nullptr;
    QDate m_announced;       // the date last told by dateChanged
    bool m_tells = true;
    QString m_toldText;      // bad text already told, not told twice
};
