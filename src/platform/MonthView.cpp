/*
 * Paints a month as a fixed grid of weeks and lets the user move the selected day by mouse or
 * keys. The shown month follows from m_date alone: firstShown() gives the Monday in the top left
 * cell, and dayRect() and dateAt() count days from there. Clicks and keys go through pick(), which
 * calls setDate() and then emits daySelected, while a program's own call to setDate() raises just
 * the change signals.
 */
#include "platform/MonthView.h"
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtCore/QLocale>

namespace {
// Six weeks hold any month: 31 days starting on a Sunday need 6 + 31 = 37 cells, more than the 35
// of five weeks. A fixed count also keeps the cells the same size from month to month.
constexpr int kWeeks = 6;
constexpr int kWeekCol = 36;   // width of the "KW" column
const char* const kDayNames[] = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};
}

MonthView::MonthView(QWidget* parent) : QWidget(parent), m_date(QDate::currentDate())
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void MonthView::setDate(const QDate& d)
{
    // An invalid date or the present one emits nothing, so two widgets that set each other's date
    // do not call back and forth forever.
    if (!d.isValid() || d == m_date) {
        update();
        return;
    }
    const int altJahr = m_date.year();
    // Stored before the signals, so that slots read the new date; the old year is saved above for
    // the comparison.
    m_date = d;
    update();
    emit dateChanged(m_date);
    if (m_date.year() != altJahr) emit yearChanged(m_date.year());
}

// paintEvent calls the hook for each of the 42 cells on every repaint, so it should be quick. An
// empty function turns the colouring off.
void MonthView::setDayColorHook(DayColorFn fn)
{
    m_dayColor = std::move(fn);
    update();
}

int MonthView::titleHeight() const { return fontMetrics().height() + 14; }
int MonthView::headHeight() const { return fontMetrics().height() + 8; }

QRect MonthView::gridRect() const
{
    const int top = titleHeight() + headHeight();
    return QRect(kWeekCol, top, width() - kWeekCol, height() - top);
}

QDate MonthView::firstShown() const
{
    const QDate erster(m_date.year(), m_date.month(), 1);
    // Qt counts Monday as 1: a 1st that is a Wednesday goes back 2 days, a Monday stays.
    return erster.addDays(1 - erster.dayOfWeek());   // the Monday of the first week
}

QRect MonthView::dayRect(const QDate& d) const
{
    const qint64 i = firstShown().daysTo(d);
    if (i < 0 || i >= kWeeks * 7) return {};
    const QRect g = gridRect();
    const int col = int(i % 7), row = int(i / 7);
    // Multiplies before dividing, so the pixels left over are spread and the last cell ends at the
    // grid's edge. A width of 284 puts the column edges at 0, 40, 81, 121 and so on.
    const int x0 = g.left() + g.width() * col / 7, x1 = g.left() + g.width() * (col + 1) / 7;
    const int y0 = g.top() + g.height() * row / kWeeks, y1 = g.top() + g.height() * (row + 1) / kWeeks;
    return QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1));
}

QDate MonthView::dateAt(const QPoint& p) const
{
    const QRect g = gridRect();
    // The size test guards the divisions below. The invalid date returned outside the grid makes
    // pick() do nothing.
    if (!g.contains(p) || g.width() <= 0 || g.height() <= 0) return {};
    const int col = qBound(0, (p.x() - g.left()) * 7 / g.width(), 6);
    const int row = qBound(0, (p.y() - g.top()) * kWeeks / g.height(), kWeeks - 1);
    return firstShown().addDays(row * 7 + col);
}

QRect MonthView::buttonRect(Button b) const
{
    // With a font height of 16 the buttons are 28 by 24; the left pair starts at 4 and 36, the
    // right pair at 64 and 32 before the right edge.
    const int h = titleHeight() - 6, w = h + 4;
    switch (b) {
    case Button::PrevYear: return QRect(4, 3, w, h);
    case Button::PrevMonth: return QRect(8 + w, 3, w, h);
    case Button::NextMonth: return QRect(width() - 8 - 2 * w, 3, w, h);
    case Button::NextYear: return QRect(width() - 4 - w, 3, w, h);
    }
    return {};
}

QSize MonthView::sizeHint() const
{
    return QSize(kWeekCol + 7 * 40, titleHeight() + headHeight() + kWeeks * 28);
}

QSize MonthView::minimumSizeHint() const
{
    return QSize(kWeekCol + 7 * 26, titleHeight() + headHeight() + kWeeks * 18);
}

void MonthView::pick(const QDate& d)
{
    // Order matters here: dateChanged and yearChanged come before daySelected. Picking the day
    // already selected still emits daySelected, though setDate() then reports no change.
    if (!d.isValid()) return;
    setDate(d);
    emit daySelected(m_date);
}

void MonthView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPalette& pal = palette();
    p.fillRect(rect(), pal.color(QPalette::Base));

    // Title with the month, the year and the four buttons.
    const QRect titel(0, 0, width(), titleHeight());
    p.fillRect(titel, QColor(0xE8, 0xEE, 0xF7));
    QFont fett = font();
    fett.setBold(true);
    p.setFont(fett);
    p.setPen(pal.color(QPalette::Text));
    p.drawText(titel, Qt::AlignCenter, QLocale().standaloneMonthName(m_date.month()) + " " + QString::number(m_date.year()));
    p.setFont(font());
    const std::pair<Button, const char*> knoepfe[] = {
        {Button::PrevYear, "«"}, {Button::PrevMonth, "‹"}, {Button::NextMonth, "›"}, {Button::NextYear, "»"}};
    for (const auto& [b, text] : knoepfe) {
        const QRect r = buttonRect(b);
        p.setPen(QColor(0xB0, 0xB8, 0xC8));
        p.drawRoundedRect(r.adjusted(0, 0, -1, -1), 3, 3);
        p.setPen(pal.color(QPalette::Text));
        p.drawText(r, Qt::AlignCenter, text);
    }

    // Day names and the week column's caption.
    const QRect g = gridRect();
    const int kopfY = titleHeight();
    p.setPen(QColor(0x60, 0x60, 0x60));
    p.drawText(QRect(0, kopfY, kWeekCol, headHeight()), Qt::AlignCenter, "KW");
    for (int c = 0; c < 7; ++c) {
        // The same division as in dayRect(), so that the names stand exactly over their columns.
        const int x0 = g.left() + g.width() * c / 7, x1 = g.left() + g.width() * (c + 1) / 7;
        p.drawText(QRect(x0, kopfY, x1 - x0, headHeight()), Qt::AlignCenter, kDayNames[c]);
    }
    p.setPen(QColor(0xC8, 0xC8, 0xC8));
    p.drawLine(0, g.top() - 1, width(), g.top() - 1);
    p.drawLine(kWeekCol - 1, kopfY, kWeekCol - 1, height());

    const QDate start = firstShown();
    const QDate heute = QDate::currentDate();
    for (int row = 0; row < kWeeks; ++row) {
        const QDate montag = start.addDays(row * 7);
        const QRect r0 = dayRect(montag);
        p.setPen(QColor(0x80, 0x80, 0x80));
        // ISO weeks run from Monday to Sunday, so the Monday's number holds for the whole row.
        p.drawText(QRect(0, r0.top(), kWeekCol - 2, r0.height()), Qt::AlignCenter, QString::number(montag.weekNumber()));
        for (int c = 0; c < 7; ++c) {
            const QDate d = montag.addDays(c);
            const QRect r = dayRect(d);
            const bool anderer = d.month() != m_date.month();
            if (c >= 5) p.fillRect(r, QColor(0xF4, 0xF4, 0xF4));
            if (d == m_date) {
                p.fillRect(r.adjusted(2, 2, -2, -2), hasFocus() ? pal.color(QPalette::Highlight) : QColor(0xC8, 0xD8, 0xF0));
            }
            if (d == heute) {
                p.setPen(QColor(0x20, 0x60, 0xC0));
                p.drawRect(r.adjusted(1, 1, -2, -2));
            }
            QColor farbe = anderer ? QColor(0xA8, 0xA8, 0xA8) : pal.color(QPalette::Text);
            if (m_dayColor) {
                const QColor c2 = m_dayColor(d);
                if (c2.isValid()) farbe = anderer ? c2.lighter(150) : c2;
            }
            // The highlight's text colour replaces just the normal one; a colour from the hook
            // stays visible on the selected day.
            if (d == m_date && hasFocus() && farbe == pal.color(QPalette::Text)) farbe = pal.color(QPalette::HighlightedText);
            p.setPen(farbe);
            p.drawText(r, Qt::AlignCenter, QString::number(d.day()));
        }
    }
}

void MonthView::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) return;
    setFocus(Qt::MouseFocusReason);
    const QPoint pos = e->position().toPoint();
    // addMonths and addYears cut the day to the length of the target month: 31 January leads to
    // the last day of February, and going back from there does not return to the 31st.
    if (buttonRect(Button::PrevYear).contains(pos)) pick(m_date.addYears(-1));
    else if (buttonRect(Button::PrevMonth).contains(pos)) pick(m_date.addMonths(-1));
    else if (buttonRect(Button::NextMonth).contains(pos)) pick(m_date.addMonths(1));
    else if (buttonRect(Button::NextYear).contains(pos)) pick(m_date.addYears(1));
    else pick(dateAt(pos));
}

void MonthView::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Left: pick(m_date.addDays(-1)); break;
    case Qt::Key_Right: pick(m_date.addDays(1)); break;
    case Qt::Key_Up: pick(m_date.addDays(-7)); break;
    case Qt::Key_Down: pick(m_date.addDays(7)); break;
    case Qt::Key_PageUp: pick(m_date.addMonths(-1)); break;
    case Qt::Key_PageDown: pick(m_date.addMonths(1)); break;
    default: QWidget::keyPressEvent(e);
    }
}
