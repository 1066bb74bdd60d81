#pragma once
// A painted month planner: one row per position (an employee), one column per day of one month,
// and items (absences) as coloured bars over the days they cover. Rows scroll under a fixed day
// header; the row captions stay at the left. Items of one row that overlap are stacked in lanes,
// as few as the greatest overlap needs; background items fill the whole row, hatched, without
// text. Cells may have a background colour of their own (holidays).
//
// The planner holds no data of its own beyond what it shows: a double click, a drag along the
// row or a context menu only raise signals, and the owner writes and then sets the items again.
#include <QtCore/QDateTime>
#include <QtCore/QStringList>
#include <QtGui/QColor>
#include <QtWidgets/QAbstractScrollArea>
#include <vector>

class MonthPlanner : public QAbstractScrollArea {
    Q_OBJECT
public:
    struct Item {
        int id = 0;
        int position = -1;          // row index; items of no row are not shown
        QDateTime start, end;
        QString caption;
        QColor color;
        bool background = false;    // hatched over the whole row, no caption
        bool readOnly = false;      // not dragged
    };

    // The days of an item within a month, 1-based.
    struct Span {
        int first = 0, last = 0;
        bool overlaps(const Span& o) const { return first <= o.last && o.first <= last; }
    };
    // Lanes for spans so that no two overlapping spans share one: each span in order of its first
    // day takes the lowest lane (1, 2, ...) that is free on that day. The number of lanes used is
    // the greatest number of spans that share one day.
    static std::vector<int> assignLanes(const std::vector<Span>& spans, int* laneCount = nullptr);
    // How many of the spans (the span itself included) share at least one day with span i.
    static int overlapCount(const std::vector<Span>& spans, size_t i);

    explicit MonthPlanner(QWidget* parent = nullptr);

    void setMonth(int year, int month);
    int year() const { return m_year; }
    int month() const { return m_month; }
    int days() const { return m_days; }
    // The days of an item within the shown month (first 0 when it lies outside).
    Span spanOf(const Item& it) const;

    void setPositions(const QStringList& captions);
    int positionCount() const { return int(m_positions.size()); }
    QString positionCaption(int pos) const { return m_positions.value(pos); }
    void setCornerCaption(const QString& text);
    QString cornerCaption() const { return m_corner; }

    void setItems(std::vector<Item> items);
    const std::vector<Item>& items() const { return m_items; }
    const Item* item(int id) const;
    // The lane of an item in its row (1-based) and the lanes of its row; 0 when it needs none.
    int laneOf(int id) const;
    int lanesOfRow(int pos) const;

    // Background colour of one cell (invalid: the day's colour).
    void setCellColor(int pos, int day, const QColor& c);
    QColor cellColor(int pos, int day) const;
    void clearCellColors();

    // The day colours (also used by the print) and the day header's colour.
    QColor workdayColor = QColor(0xC0, 0xDA, 0xFC);
    QColor saturdayColor = QColor(0xC0, 0xC0, 0xC0);
    QColor sundayColor = QColor(0xB1, 0xB1, 0xB1);
    QColor headerColor = QColor(0xFF, 0xFB, 0xF0);
    QColor dayColor(int day) const;

    // Items can be dragged along their row.
    void setDragEnabled(bool on) { m_dragEnabled = on; }
    bool dragEnabled() const { return m_dragEnabled; }

    // Selection: one cell, or one item (selecting one clears the other).
    int selectedPosition() const { return m_selPos; }
    int selectedDay() const { return m_selDay; }
    void selectCell(int pos, int day);
    int selectedItem() const { return m_selItem; }
    void selectItem(int id);

    // Geometry in viewport coordinates, for the owner's menus and for tests.
    QRect cellRect(int pos, int day) const;
    QRect itemRect(int id) const;
    int itemAt(const QPoint& viewportPos) const;
    bool cellAt(const QPoint& viewportPos, int* pos, int* day) const;
    void ensurePositionVisible(int pos);

    int rowHeight() const { return m_rowHeight; }
    int captionWidth() const { return m_captionWidth; }

signals:
    void itemDoubleClicked(int id);
    // An item was dragged by whole days along its row.
    void itemMoved(int id, int days);
    void cellSelected(int pos, int day);
    void itemSelected(int id);
    // The context menu: itemId 0 when it was asked on a cell.
    void contextMenuAt(const QPoint& globalPos, int itemId);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void relayout();
    void updateScroll();
    int headerHeight() const;
    double dayWidth() const;
    int dayX(int day) const;          // left edge of a day column
    QRect itemRectAt(size_t index, int dragDays) const;

    int m_year = 2000, m_month = 1, m_days = 31;
    QStringList m_positions;
    QString m_corner;
    std::vector<Item> m_items;
    std::vector<Span> m_spans;        // per item
    std::vector<int> m_lanes;         // per item; 0 = middle of the row
    std::vector<int> m_rowLanes;      // per row
    std::vector<std::vector<size_t>> m_rowItems;
    std::vector<std::vector<QColor>> m_cellColors;
    int m_rowHeight = 28;
    int m_captionWidth = 200;
    bool m_dragEnabled = true;
    int m_selPos = -1, m_selDay = 0, m_selItem = 0;
    int m_dragId = 0, m_dragDays = 0, m_dragStartX = 0;
    bool m_dragging = false;
};
