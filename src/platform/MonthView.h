#pragma once
// A painted month calendar: the weeks of one month from Monday to Sunday with their ISO 8601 week
// numbers under the caption "KW", the month and year in a title with buttons for the previous and
// next month and year, one selected day, and a hook that colours the day numbers (the holidays).
// Days of the neighbouring months fill the first and last week in grey; a click on one selects it.
#include <QtCore/QDate>
#include <QtGui/QColor>
#include <QtWidgets/QWidget>
#include <functional>

class MonthView : public QWidget {
    Q_OBJECT
public:
    explicit MonthView(QWidget* parent = nullptr);

    QDate date() const { return m_date; }
    // Selects a day and shows its month; emits dateChanged when the date changes and
    // yearChanged when the year changes.
    void setDate(const QDate& d);

    // The colour of a day's number; an invalid colour leaves the normal one.
    using DayColorFn = std::function<QColor(const QDate&)>;
    void setDayColorHook(DayColorFn fn);

    // Geometry for a user's clicks: the cell of a shown day (empty when not shown), the day under
    // a point (invalid outside the day cells), and the title's four buttons.
    QRect dayRect(const QDate& d) const;
    QDate dateAt(const QPoint& p) const;
    enum class Button { PrevYear, PrevMonth, NextMonth, NextYear };
    QRect buttonRect(Button b) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The user picked a day (click or keys).
    void daySelected(const QDate& d);
    // The selected date changed, by the user or by setDate.
    void dateChanged(const QDate& d);
    void yearChanged(int year);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void pick(const QDate& d);
    QDate firstShown() const;
    int titleHeight() const;
    int headHeight() const;
    QRect gridRect() const;

    QDate m_date;
    DayColorFn m_dayColor;
};
