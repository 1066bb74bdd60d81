/*
 * Lays out, paints and handles input for a grid of days with one row per position. The setters for
 * month, positions and items end in relayout(), which rebuilds the caches that painting and hit
 * testing read; m_spans and m_lanes run parallel to m_items. paintEvent and itemAt both take their
 * rectangles from itemRectAt, so a bar is hit where it is drawn. Input events turn a point or key
 * into an item or cell, change the selection or the drag offset, and report by signals.
 */
#include "platform/MonthPlanner.h"
#include <QtGui/QContextMenuEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>
#include <algorithm>
#include <numeric>

namespace {
const char* const kDayNames[] = {"MO", "DI", "MI", "DO", "FR", "SA", "SO"};
}

std::vector<int> MonthPlanner::assignLanes(const std::vector<Span>& spans, int* laneCount)
{
    // Sorts indices, not the spans, so that lanes[i] answers to spans[i] in the caller's order.
    std::vector<size_t> order(spans.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return spans[a].first < spans[b].first; });
    std::vector<int> lanes(spans.size(), 0);
    std::vector<int> laneEnd;   // last day taken in each lane
    for (size_t i : order) {
        // A lane is busy while its last day is on or after the span's first, as both ends belong
        // to a span. With 1-5, 3-8 and 6-9, the first takes lane 1, the second finds day 5 taken
        // and opens lane 2, and the third fits into lane 1 again.
        size_t z = 0;
        while (z < laneEnd.size() && laneEnd[z] >= spans[i].first) ++z;
        if (z == laneEnd.size()) laneEnd.push_back(0);
        laneEnd[z] = spans[i].last;
        lanes[i] = int(z) + 1;
    }
    if (laneCount) *laneCount = int(laneEnd.size());
    return lanes;
}

// The span counts itself, so 1 means that it overlaps no other; relayout tests for more than 1.
int MonthPlanner::overlapCount(const std::vector<Span>& spans, size_t i)
{
    int n = 0;
    for (const Span& s : spans)
        if (s.overlaps(spans[i])) ++n;
    return n;
}

MonthPlanner::MonthPlanner(QWidget* parent) : QAbstractScrollArea(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setMouseTracking(false);
    setFocusPolicy(Qt::StrongFocus);
    const QDate heute = QDate::currentDate();
    setMonth(heute.year(), heute.month());
}

void MonthPlanner::setMonth(int year, int month)
{
    m_year = year;
    m_month = month;
    // relayout() cuts the spans with m_days, so it must be set first. A selected day that the new
    // month lacks moves to the last one: 31 becomes 30. Cell colours are kept by day number and
    // are not touched here.
    m_days = QDate(year, month, 1).daysInMonth();
    if (m_selDay > m_days) m_selDay = m_days;
    relayout();
}

MonthPlanner::Span MonthPlanner::spanOf(const Item& it) const
{
    const QDate erster(m_year, m_month, 1), letzter(m_year, m_month, m_days);
    const QDate von = it.start.date();
    // A missing end, or one before the start, makes a one-day item. The ends are then cut to the
    // month: from the 28th of the month before to the 3rd gives 1 to 3. An item outside the month
    // or without a valid start returns first 0, which keeps it out of m_rowItems.
    const QDate bis = it.end.isValid() && it.end.date() >= von ? it.end.date() : von;
    if (!von.isValid() || bis < erster || von > letzter) return {};
    return {von < erster ? 1 : von.day(), bis > letzter ? m_days : bis.day()};
}

void MonthPlanner::setPositions(const QStringList& captions)
{
    m_positions = captions;
    // Colours belong to row numbers, so new captions drop them and the owner must set them
    // afterwards. A selected row past the end moves to the last one.
    m_cellColors.assign(size_t(captions.size()), {});
    if (m_selPos >= captions.size()) m_selPos = captions.isEmpty() ? -1 : int(captions.size()) - 1;
    relayout();
}

void MonthPlanner::setCornerCaption(const QString& text)
{
    m_corner = text;
    viewport()->update();
}

void MonthPlanner::setItems(std::vector<Item> items)
{
    m_items = std::move(items);
    if (m_selItem && !item(m_selItem)) m_selItem = 0;
    relayout();
}

// The pointer leads into m_items and holds until the next setItems(). An id of 0 would not work,
// as 0 stands for no item in the selection, the drag and itemAt().
const MonthPlanner::Item* MonthPlanner::item(int id) const
{
    for (const Item& it : m_items)
        if (it.id == id) return &it;
    return nullptr;
}

int MonthPlanner::laneOf(int id) const
{
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].id == id) return m_lanes[i];
    return 0;
}

int MonthPlanner::lanesOfRow(int pos) const
{
    return pos >= 0 && pos < int(m_rowLanes.size()) ? m_rowLanes[size_t(pos)] : 0;
}

void MonthPlanner::relayout()
{
    const size_t rows = size_t(m_positions.size());
    m_spans.assign(m_items.size(), {});
    m_lanes.assign(m_items.size(), 0);
    m_rowLanes.assign(rows, 0);
    m_rowItems.assign(rows, {});
    for (size_t i = 0; i < m_items.size(); ++i) {
        m_spans[i] = spanOf(m_items[i]);
        const int p = m_items[i].position;
        // Items left out here are neither painted nor hit. The indices keep the order of m_items,
        // which is the drawing order within a row.
        if (m_spans[i].first > 0 && p >= 0 && size_t(p) < rows) m_rowItems[size_t(p)].push_back(i);
    }
    // Lanes per row among the bars; an item that overlaps none of them keeps the row's middle.
    for (size_t r = 0; r < rows; ++r) {
        std::vector<Span> spans;
        std::vector<size_t> idx;
        for (size_t i : m_rowItems[r])
            if (!m_items[i].background) {
                spans.push_back(m_spans[i]);
                idx.push_back(i);
            }
        int n = 0;
        const std::vector<int> lanes = assignLanes(spans, &n);
        if (n < 2) continue;
        m_rowLanes[r] = n;
        // lanes[k] belongs to the row's k-th bar, and idx[k] leads back to m_items. Bars 1-5, 3-8
        // and 20-22 need two lanes: the first two get 1 and 2, while the third overlaps nothing
        // and gets 0, the middle of the row.
        for (size_t k = 0; k < idx.size(); ++k)
            m_lanes[idx[k]] = overlapCount(spans, k) > 1 ? lanes[k] : 0;
    }
    updateScroll();
    viewport()->update();
}

void MonthPlanner::setCellColor(int pos, int day, const QColor& c)
{
    if (pos < 0 || size_t(pos) >= m_cellColors.size() || day < 1 || day > 31) return;
    auto& row = m_cellColors[size_t(pos)];
    // A row gets its storage with its first colour; 32 entries let the day itself be the index,
    // with entry 0 unused.
    if (row.size() < 32) row.resize(32);
    row[size_t(day)] = c;
    viewport()->update();
}

QColor MonthPlanner::cellColor(int pos, int day) const
{
    if (pos < 0 || size_t(pos) >= m_cellColors.size() || day < 1 || day > 31) return {};
    const auto& row = m_cellColors[size_t(pos)];
    return size_t(day) < row.size() ? row[size_t(day)] : QColor();
}

void MonthPlanner::clearCellColors()
{
    for (auto& row : m_cellColors) row.clear();
    viewport()->update();
}

QColor MonthPlanner::dayColor(int day) const
{
    const int wd = QDate(m_year, m_month, day).dayOfWeek();
    return wd == 7 ? sundayColor : wd == 6 ? saturdayColor : workdayColor;
}

void MonthPlanner::selectCell(int pos, int day)
{
    m_selPos = pos;
    m_selDay = day;
    m_selItem = 0;
    viewport()->update();
}

void MonthPlanner::selectItem(int id)
{
    // An unknown id clears the item selection. m_selPos and m_selDay stay: paintEvent does not
    // mark that cell while an item is selected, but the arrow keys go on from it.
    m_selItem = item(id) ? id : 0;
    viewport()->update();
}

int MonthPlanner::headerHeight() const { return 2 * fontMetrics().height() + 10; }

double MonthPlanner::dayWidth() const
{
    return std::max(4.0, double(viewport()->width() - m_captionWidth) / std::max(1, m_days));
}

// Multiplies before cutting to whole pixels, so that rounding does not add up over the month. With
// 800 pixels for 31 days, days 2 and 3 start 25 and 51 pixels after the captions.
int MonthPlanner::dayX(int day) const { return m_captionWidth + int((day - 1) * dayWidth()); }

QRect MonthPlanner::cellRect(int pos, int day) const
{
    const int y = headerHeight() + pos * m_rowHeight - verticalScrollBar()->value();
    // The right edge comes from the next day's left edge, so neighbouring cells meet without a
    // gap. QRect's corners are inclusive, hence the - 1.
    return QRect(QPoint(dayX(day), y), QPoint(dayX(day + 1) - 1, y + m_rowHeight - 1));
}

QRect MonthPlanner::itemRectAt(size_t i, int dragDays) const
{
    const Item& it = m_items[i];
    const Span s = m_spans[i];
    // Needs an item with a span and a row, which the callers ensure. A bar dragged past the
    // month's end is squeezed at the edge: 28 to 30 moved by 3 in a month of 31 days shows on day
    // 31 alone.
    const int first = std::clamp(s.first + dragDays, 1, m_days), last = std::clamp(s.last + dragDays, 1, m_days);
    const QRect zeile = cellRect(it.position, first).united(cellRect(it.position, last));
    if (it.background) return zeile.adjusted(0, 1, 0, 0);
    const int lanes = lanesOfRow(it.position);
    const int lane = m_lanes[i];
    if (lane == 0 || lanes < 2) return QRect(zeile.left() + 1, zeile.top() + 4, zeile.width() - 2, m_rowHeight - 8);
    // The lanes share the row's height less 4: in a row of 28, two lanes get 12 each, so the bars
    // are 11 high and start at 2 and 14.
    const int h = std::max(3, (m_rowHeight - 4) / lanes);
    return QRect(zeile.left() + 1, zeile.top() + 2 + (lane - 1) * h, zeile.width() - 2, h - 1);
}

QRect MonthPlanner::itemRect(int id) const
{
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].id == id && m_spans[i].first > 0 && m_items[i].position >= 0 &&
            m_items[i].position < positionCount())
            return itemRectAt(i, 0);
    return {};
}

int MonthPlanner::itemAt(const QPoint& p) const
{
    int pos = -1, day = 0;
    if (!cellAt(p, &pos, &day)) return 0;
    // Bars before background items; among bars the last drawn (the topmost) first.
    const auto& row = m_rowItems[size_t(pos)];
    for (auto it = row.rbegin(); it != row.rend(); ++it)
        if (!m_items[*it].background && itemRectAt(*it, 0).contains(p)) return m_items[*it].id;
    for (auto it = row.rbegin(); it != row.rend(); ++it)
        if (m_items[*it].background && itemRectAt(*it, 0).contains(p)) return m_items[*it].id;
    return 0;
}

bool MonthPlanner::cellAt(const QPoint& p, int* pos, int* day) const
{
    // Tested before the division, which rounds towards zero and would turn a point just above the
    // rows into row 0. On failure pos and day are left as they were.
    if (p.x() < m_captionWidth || p.y() < headerHeight()) return false;
    const int r = (p.y() - headerHeight() + verticalScrollBar()->value()) / m_rowHeight;
    if (r < 0 || r >= positionCount()) return false;
    const int d = 1 + int((p.x() - m_captionWidth) / dayWidth());
    if (d < 1 || d > m_days) return false;
    *pos = r;
    *day = d;
    return true;
}

void MonthPlanner::ensurePositionVisible(int pos)
{
    const int top = pos * m_rowHeight, sichtbar = viewport()->height() - headerHeight();
    QScrollBar* sb = verticalScrollBar();
    // Scrolls no further than needed. With 280 pixels for the rows and no scrolling yet, row 12
    // ends at 364, so the value becomes 84.
    if (top < sb->value()) sb->setValue(top);
    else if (top + m_rowHeight > sb->value() + sichtbar) sb->setValue(top + m_rowHeight - sichtbar);
}

void MonthPlanner::updateScroll()
{
    const int total = positionCount() * m_rowHeight;
    const int sichtbar = std::max(0, viewport()->height() - headerHeight());
    verticalScrollBar()->setRange(0, std::max(0, total - sichtbar));
    verticalScrollBar()->setPageStep(sichtbar);
    verticalScrollBar()->setSingleStep(m_rowHeight);
}

void MonthPlanner::resizeEvent(QResizeEvent* e)
{
    QAbstractScrollArea::resizeEvent(e);
    updateScroll();
}

void MonthPlanner::paintEvent(QPaintEvent* e)
{
    QPainter p(viewport());
    const QRect clip = e->rect();
    const int kopf = headerHeight();
    const int w = viewport()->width(), h = viewport()->height();
    const bool aktiv = isEnabled();
    p.fillRect(clip, aktiv ? QColor(Qt::white) : QColor(0xF0, 0xF0, 0xF0));
    const QColor linie(0xA0, 0xA0, 0xA0);
    const QFontMetrics fm = fontMetrics();

    // Rows: only those in view.
    const int scroll = verticalScrollBar()->value();
    const int r0 = std::max(0, scroll / m_rowHeight);
    const int r1 = std::min(positionCount() - 1, (scroll + h - kopf) / m_rowHeight);
    // Keeps rows and bars that are scrolled partly under the header from painting into it; lifted
    // again before the header is drawn.
    p.setClipRect(QRect(0, kopf, w, h - kopf));
    for (int r = r0; r <= r1; ++r) {
        const int y = kopf + r * m_rowHeight - scroll;
        for (int d = 1; d <= m_days; ++d) {
            const QRect c = cellRect(r, d);
            QColor f = cellColor(r, d);
            if (!f.isValid()) f = dayColor(d);
            if (r == m_selPos && d == m_selDay && m_selItem == 0) f = f.darker(125);
            p.fillRect(c, f);
        }
        p.fillRect(QRect(0, y, m_captionWidth, m_rowHeight), headerColor);
        p.setPen(aktiv ? QColor(Qt::black) : QColor(0x80, 0x80, 0x80));
        p.drawText(QRect(4, y, m_captionWidth - 8, m_rowHeight), Qt::AlignVCenter | Qt::AlignLeft,
                   fm.elidedText(m_positions.at(r), Qt::ElideRight, m_captionWidth - 8));
        p.setPen(linie);
        p.drawLine(0, y + m_rowHeight - 1, w, y + m_rowHeight - 1);
    }
    // Day lines over the rows.
    p.setPen(QColor(0xD0, 0xD0, 0xD0));
    const int unten = std::min(h, kopf + positionCount() * m_rowHeight - scroll);
    for (int d = 1; d <= m_days; ++d) p.drawLine(dayX(d), kopf, dayX(d), unten);
    p.setPen(linie);
    p.drawLine(m_captionWidth - 1, kopf, m_captionWidth - 1, unten);

    // Items: background items first, then the bars.
    for (int pass = 0; pass < 2; ++pass)
        for (int r = r0; r <= r1; ++r)
            for (size_t i : m_rowItems[size_t(r)]) {
                const Item& it = m_items[i];
                if (it.background != (pass == 0)) continue;
                // A drag changes just the drawing; m_items keeps the old dates until the owner
                // sets new ones.
                const int dd = m_dragging && it.id == m_dragId ? m_dragDays : 0;
                const QRect rc = itemRectAt(i, dd);
                if (it.background) {
                    p.fillRect(rc, QBrush(it.color, Qt::DiagCrossPattern));
                    continue;
                }
                p.fillRect(rc, it.color);
                const bool sel = it.id == m_selItem;
                p.setPen(sel ? QPen(Qt::black, 2) : QPen(it.color.darker(140)));
                p.drawRect(rc.adjusted(0, 0, -1, -1));
                if (rc.height() >= fm.height() - 4 && rc.width() > 12) {
                    p.setPen(qGray(it.color.rgb()) < 110 ? Qt::white : Qt::black);
                    p.drawText(rc.adjusted(3, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft,
                               fm.elidedText(it.caption, Qt::ElideRight, rc.width() - 5));
                }
            }
    p.setClipping(false);

    // The day header and the corner.
    p.fillRect(QRect(0, 0, w, kopf), headerColor);
    const int zeile = fm.height() + 3;
    for (int d = 1; d <= m_days; ++d) {
        const QRect c(QPoint(dayX(d), 0), QPoint(dayX(d + 1) - 1, kopf - 1));
        const int wd = QDate(m_year, m_month, d).dayOfWeek();
        p.setPen(wd >= 6 ? QColor(0xA0, 0x20, 0x20) : QColor(Qt::black));
        p.drawText(QRect(c.left(), 3, c.width(), zeile), Qt::AlignCenter, kDayNames[wd - 1]);
        p.drawText(QRect(c.left(), 3 + zeile, c.width(), zeile), Qt::AlignCenter, QString::number(d));
        p.setPen(linie);
        p.drawLine(c.left(), 0, c.left(), kopf);
    }
    QFont fett = font();
    fett.setBold(true);
    p.setFont(fett);
    p.setPen(Qt::black);
    p.drawText(QRect(4, 0, m_captionWidth - 8, kopf), Qt::AlignVCenter | Qt::AlignLeft, m_corner);
    p.setPen(linie);
    p.drawLine(0, kopf - 1, w, kopf - 1);
    p.drawLine(m_captionWidth - 1, 0, m_captionWidth - 1, kopf);
}

void MonthPlanner::mousePressEvent(QMouseEvent* e)
{
    setFocus(Qt::MouseFocusReason);
    const QPoint pos = e->position().toPoint();
    const int id = itemAt(pos);
    if (id) {
        if (m_selItem != id) {
            selectItem(id);
            emit itemSelected(id);
        }
        // Looked up after the signal, because a slot may have set new items and left an earlier
        // pointer dangling.
        const Item* it = item(id);
        if (e->button() == Qt::LeftButton && m_dragEnabled && it && !it->readOnly) {
            m_dragId = id;
            m_dragDays = 0;
            m_dragStartX = pos.x();
            m_dragging = false;
        }
        return;
    }
    int r = -1, d = 0;
    if (cellAt(pos, &r, &d)) {
        selectCell(r, d);
        emit cellSelected(r, d);
    }
}

void MonthPlanner::mouseMoveEvent(QMouseEvent* e)
{
    if (!m_dragId || !(e->buttons() & Qt::LeftButton)) return;
    const int dx = int(e->position().x()) - m_dragStartX;
    // The distance is tested until the drag begins; after that the bar follows small movements
    // too, even back to its own days.
    if (!m_dragging && std::abs(dx) < QApplication::startDragDistance()) return;
    m_dragging = true;
    // Rounds to the nearest day: with columns of 30 pixels, 40 pixels make 1 day and 46 make 2. To
    // the left the count is negative.
    m_dragDays = int(std::lround(dx / dayWidth()));
    viewport()->update();
}

void MonthPlanner::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || !m_dragId) return;
    const int id = m_dragId, tage = m_dragging ? m_dragDays : 0;
    // Cleared before the signal, so that a slot which sets new items or opens a dialog finds no
    // drag under way. A drag that ends on its own days raises nothing.
    m_dragId = 0;
    m_dragDays = 0;
    m_dragging = false;
    viewport()->update();
    if (tage != 0) emit itemMoved(id, tage);
}

void MonthPlanner::mouseDoubleClickEvent(QMouseEvent* e)
{
    const int id = itemAt(e->position().toPoint());
    if (id && e->button() == Qt::LeftButton) {
        m_dragId = 0;
        selectItem(id);
        emit itemDoubleClicked(id);
    }
}

void MonthPlanner::contextMenuEvent(QContextMenuEvent* e)
{
    const QPoint pos = viewport()->mapFrom(this, e->pos());
    const int id = itemAt(pos);
    if (id) {
        // The selection moves before the menu is asked for, so the owner finds it on what lies
        // under the pointer.
        selectItem(id);
        emit itemSelected(id);
    } else {
        int r = -1, d = 0;
        if (!cellAt(pos, &r, &d)) return;
        selectCell(r, d);
        emit cellSelected(r, d);
    }
    emit contextMenuAt(e->globalPos(), id);
}

void MonthPlanner::keyPressEvent(QKeyEvent* e)
{
    if (positionCount() == 0 || m_selPos < 0) {
        QAbstractScrollArea::keyPressEvent(e);
        return;
    }
    // Day 0, the state before a selection, counts as day 1, so Right then leads to day 2.
    int r = m_selPos, d = std::max(1, m_selDay);
    switch (e->key()) {
    case Qt::Key_Left: d = std::max(1, d - 1); break;
    case Qt::Key_Right: d = std::min(m_days, d + 1); break;
    case Qt::Key_Up: r = std::max(0, r - 1); break;
    case Qt::Key_Down: r = std::min(positionCount() - 1, r + 1); break;
    default: QAbstractScrollArea::keyPressEvent(e); return;
    }
    selectCell(r, d);
    ensurePositionVisible(r);
    emit cellSelected(r, d);
}
