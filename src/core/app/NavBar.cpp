/*
 * A vertical navigation bar: a scrollable column of group headers, each followed by a body of
 * clickable rows and thin separators. AddGroup creates a closed group and returns its index, which
 * AddItem and AddSeparator then need to place their rows, so groups come first. A click on a
 * header flips its group through SetGroupExpanded. A left click on a row runs from press to
 * release to Click(), whose clicked signal the bar passes on as itemClicked. All drawing is done
 * by hand in the paint events from the colours and sizes below.
 */
#include "core/app/NavBar.h"
#include "shared/VarGlobal.h"
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QVBoxLayout>
#include <functional>

namespace {
// The blue office scheme.
const QColor kBarBack(0xd5, 0xe4, 0xf2);
const QColor kHeadTop(0xe3, 0xef, 0xff);
const QColor kHeadBottom(0xaf, 0xd2, 0xff);
const QColor kHeadBorder(0x65, 0x8b, 0xc6);
const QColor kHeadText(0x15, 0x42, 0x8b);
const QColor kHoverTop(0xff, 0xf5, 0xcc);
const QColor kHoverBottom(0xff, 0xdb, 0x75);
const QColor kItemText(0x1e, 0x39, 0x5b);
const QColor kSeparator(0x9e, 0xbe, 0xf5);

// Sizes in pixels. The row height in sizeHint and the text offsets in both paint events are
// derived from these, so a change here moves the layout with it.
constexpr int kItemImageW = 40;
constexpr int kItemImageH = 30;
constexpr int kGroupImage = 32;

// The size is in pixels, not points, so that text keeps its proportion to the fixed pixel heights
// of headers and rows. Calibri steps in when no font name is set.
QFont barFont(int pixelSize, bool bold)
{
    QFont f(WpFontName.isEmpty() ? QStringLiteral("Calibri") : WpFontName);
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

// A plain picture when no image was given: a rounded tile with the number.
void drawPlaceholder(QPainter& p, const QRect& r, int number, const QColor& base)
{
    // The caller goes on drawing with the same painter, so pen, brush, font and render hint are
    // put back at the end.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, base.lighter(140));
    g.setColorAt(1, base);
    p.setBrush(g);
    p.setPen(base.darker(140));
    p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    p.setPen(Qt::white);
    QFont f = p.font();
    // Half the tile height: 16 for a 32 pixel group picture, 15 for a 30 pixel item picture, never
    // below 8.
    f.setPixelSize(qMax(8, r.height() / 2));
    f.setBold(true);
    p.setFont(f);
    p.drawText(r, Qt::AlignCenter, QString::number(number));
    p.restore();
}

// Without an icon the number tile stands in, grey when disabled. With one, QIcon supplies the
// disabled look itself.
void drawImage(QPainter& p, const QRect& r, const QIcon& icon, int number, const QColor& base, bool enabled)
{
    if (icon.isNull()) {
        drawPlaceholder(p, r, number, enabled ? base : QColor(0xa0, 0xa0, 0xa0));
        return;
    }
    icon.paint(&p, r, Qt::AlignCenter, enabled ? QIcon::Normal : QIcon::Disabled);
}

// The header of a group: a click opens or closes the group.
class GroupHeader : public QWidget {
public:
    GroupHeader(const QString& caption, const QIcon& image, int index, QWidget* parent)
        : QWidget(parent), m_caption(caption), m_image(image), m_index(index)
    {
        // With a height of 44 the 32 pixel picture sits 6 pixels from the top, equal to its left
        // margin.
        setFixedHeight(44);
        setCursor(Qt::PointingHandCursor);
        // Makes Qt repaint on entering and leaving, which paintEvent needs because it reads the
        // hover state from underMouse() and keeps no flag.
        setAttribute(Qt::WA_Hover);
    }
    std::function<void()> onClick;
    QIcon m_image;
    bool m_expanded = false;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QRect r = rect();
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        const bool hot = underMouse();
        g.setColorAt(0, hot ? kHoverTop : kHeadTop);
        g.setColorAt(1, hot ? kHoverBottom : kHeadBottom);
        p.fillRect(r, g);
        p.setPen(kHeadBorder);
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topLeft(), r.topRight());
        const QRect img(6, (r.height() - kGroupImage) / 2, kGroupImage, kGroupImage);
        drawImage(p, img, m_image, m_index + 1, QColor(0x2a, 0x6a, 0xc0), true);
        p.setPen(kHeadText);
        // Text starts at 46, 8 pixels after the picture ends (6 + 32). The 26 pixels kept free on
        // the right hold the chevron.
        QRect text = r.adjusted(kGroupImage + 14, 0, -26, 0);
        // A long title in a narrow bar (a scroll bar takes its part of the width) gets a
        // smaller font before it would be cut.
        int punkte = 17;
        p.setFont(barFont(punkte, true));
        // Goes down one pixel at a time from 17 to 10 at the smallest. A title still too wide at
        // 10 is cut with an ellipsis by elidedText below.
        while (punkte > 10 && p.fontMetrics().horizontalAdvance(m_caption) > text.width())
            p.setFont(barFont(--punkte, true));
        p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft, p.fontMetrics().elidedText(m_caption, Qt::ElideRight, text.width()));
        // The chevron: up when open, down when closed.
        p.setRenderHint(QPainter::Antialiasing);
        QPen pen(kHeadText, 2);
        p.setPen(pen);
        const int cx = r.right() - 14, cy = r.center().y();
        if (m_expanded) {
            p.drawLine(cx - 5, cy + 2, cx, cy - 3);
            p.drawLine(cx, cy - 3, cx + 5, cy + 2);
        } else {
            p.drawLine(cx - 5, cy - 2, cx, cy + 3);
            p.drawLine(cx, cy + 3, cx + 5, cy - 2);
        }
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // A release outside the header does nothing, so a press can be abandoned by dragging away.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && onClick) onClick();
    }

private:
    QString m_caption;
    int m_index;
};
}

// The bar's record of one group. The header holds the open state and the picture; body is the
// widget shown or hidden as a whole; items keeps rows and separators in the order they were added.
struct NavBar::Group {
    QString name;
    QString caption;
    GroupHeader* header = nullptr;
    QWidget* body = nullptr;
    QVBoxLayout* layout = nullptr;
    QList<NavBarItem*> items;
};

// ---------------------------------------------------------------- items

NavBarItem::NavBarItem(const QString& name, const QString& caption, int tag, const QIcon& image, bool separator,
                       QWidget* parent)
    : QWidget(parent), m_caption(caption), m_tag(tag), m_image(image), m_separator(separator)
{
    setObjectName(name);
    setAttribute(Qt::WA_Hover);
    if (!separator) {
        setCursor(Qt::PointingHandCursor);
        setToolTip(caption);
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void NavBarItem::SetImage(const QIcon& image)
{
    m_image = image;
    update();
}

// Rows are 40 high, separators 9. The vertical policy is Fixed, so these heights are final, while
// the width of 200 is only a wish and stretches with the bar.
QSize NavBarItem::sizeHint() const { return m_separator ? QSize(200, 9) : QSize(200, kItemImageH + 10); }

// Mouse clicks and calls from code both pass through here, so a disabled item or a separator never
// emits the signal.
void NavBarItem::Click()
{
    if (m_separator || !isEnabled()) return;
    emit clicked(this);
}

void NavBarItem::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = rect();
    if (m_separator) {
        p.setPen(kSeparator);
        const int y = r.center().y();
        p.drawLine(r.left() + 12, y, r.right() - 12, y);
        return;
    }
    const bool on = isEnabled();
    // The hover flag can still be set when an item is disabled under the mouse, hence the test of
    // on. A pressed row shows the hover gradient upside down.
    if (on && (m_hover || m_pressed)) {
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, m_pressed ? kHoverBottom : kHoverTop);
        g.setColorAt(1, m_pressed ? kHoverTop : kHoverBottom);
        QPainterPath path;
        path.addRoundedRect(QRectF(r).adjusted(4.5, 1.5, -4.5, -1.5), 3, 3);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(path, g);
        p.setPen(QColor(0xe5, 0xc3, 0x65));
        p.drawPath(path);
        p.setRenderHint(QPainter::Antialiasing, false);
    }
    const QRect img(14, (r.height() - kItemImageH) / 2, kItemImageW, kItemImageH);
    drawImage(p, img, m_image, m_tag, QColor(0x3d, 0x82, 0xd6), on);
    p.setFont(barFont(15, false));
    p.setPen(on ? kItemText : QColor(0x90, 0x98, 0xa4));
    const QRect text = r.adjusted(kItemImageW + 24, 0, -6, 0);
    p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
               p.fontMetrics().elidedText(m_caption, Qt::ElideRight, text.width()));
}

void NavBarItem::enterEvent(QEnterEvent*)
{
    m_hover = true;
    update();
}

void NavBarItem::leaveEvent(QEvent*)
{
    m_hover = false;
    // Leaving also drops a pending press, so the row is not left drawn as pressed.
    m_pressed = false;
    update();
}

void NavBarItem::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && !m_separator) {
        m_pressed = true;
        update();
    }
}

void NavBarItem::mouseReleaseEvent(QMouseEvent* e)
{
    // The flag is copied before it is cleared: a click counts only if the press began on this item
    // and the release is still inside it. Click() comes last because the connected slots run
    // within it, when the item is already back to its normal state.
    const bool wasPressed = m_pressed;
    m_pressed = false;
    update();
    if (wasPressed && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) Click();
}

void NavBarItem::changeEvent(QEvent* e)
{
    // The enabled state decides the picture, text colour and highlight, so a change must redraw
    // the row.
    if (e->type() == QEvent::EnabledChange) update();
    QWidget::changeEvent(e);
}

// ---------------------------------------------------------------- bar

NavBar::NavBar(QWidget* parent) : QScrollArea(parent)
{
    setObjectName("NB1");
    // The content follows the width of the viewport, which is why the horizontal scroll bar can
    // stay off and long captions are elided instead.
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_content = new QWidget;
    m_content->setObjectName("NB1Content");
    m_content->setAutoFillBackground(true);
    QPalette pal = m_content->palette();
    pal.setColor(QPalette::Window, kBarBack);
    m_content->setPalette(pal);
    auto* lay = new QVBoxLayout(m_content);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    // The stretch takes the spare height and keeps the groups at the top. It must remain the last
    // entry, as AddGroup inserts in front of it.
    lay->addStretch(1);
    setWidget(m_content);
}

int NavBar::AddGroup(const QString& name, const QString& caption, const QIcon& largeImage)
{
    auto* g = new Group;
    const int index = int(m_groups.size());
    g->name = name;
    g->caption = caption;
    g->header = new GroupHeader(caption, largeImage, index, m_content);
    g->header->setObjectName(name);
    g->body = new QWidget(m_content);
    g->body->setObjectName(name + "Items");
    g->layout = new QVBoxLayout(g->body);
    g->layout->setContentsMargins(0, 4, 0, 6);
    g->layout->setSpacing(0);
    // Starts closed, in step with the header's m_expanded, which is false at first.
    g->body->setVisible(false);
    auto* lay = static_cast<QVBoxLayout*>(m_content->layout());
    // count() - 1 is the place of the stretch. For the first group the header goes to 0 and the
    // body to 1; for the second, to 2 and 3.
    lay->insertWidget(lay->count() - 1, g->header);
    lay->insertWidget(lay->count() - 1, g->body);
    m_groups.append(g);
    // The index is captured by value, so it stays right only while groups keep their position in
    // m_groups.
    g->header->onClick = [this, index] { SetGroupExpanded(index, !GroupExpanded(index)); };
    return index;
}

// The group must be an index returned by AddGroup. The row is a child of the group's body and so
// hides with it; it is listed both in the group and in m_items, which the searches use.
NavBarItem* NavBar::AddItem(int group, const QString& name, const QString& caption, int tag, const QIcon& smallImage)
{
    Group* g = m_groups.at(group);
    auto* it = new NavBarItem(name, caption, tag, smallImage, false, g->body);
    it->m_group = group;
    g->layout->addWidget(it);
    g->items.append(it);
    m_items.append(it);
    connect(it, &NavBarItem::clicked, this, &NavBar::itemClicked);
    return it;
}

NavBarItem* NavBar::AddSeparator(int group, const QString& name)
{
    Group* g = m_groups.at(group);
    // The name doubles as caption and the tag is 0. The clicked signal is not connected, since a
    // separator never sends it.
    auto* it = new NavBarItem(name, name, 0, QIcon(), true, g->body);
    it->m_group = group;
    g->layout->addWidget(it);
    g->items.append(it);
    m_items.append(it);
    return it;
}

QString NavBar::GroupName(int group) const { return m_groups.at(group)->name; }
QString NavBar::GroupCaption(int group) const { return m_groups.at(group)->caption; }
QIcon NavBar::GroupImage(int group) const { return m_groups.at(group)->header->m_image; }

void NavBar::SetGroupImage(int group, const QIcon& image)
{
    m_groups.at(group)->header->m_image = image;
    m_groups.at(group)->header->update();
}

QList<NavBarItem*> NavBar::GroupItems(int group) const { return m_groups.at(group)->items; }

bool NavBar::GroupExpanded(int group) const { return m_groups.at(group)->header->m_expanded; }

// Sets the flag that the chevron shows together with the visibility of the body, so the two cannot
// drift apart. Other groups are left as they are; several can be open at once.
void NavBar::SetGroupExpanded(int group, bool on)
{
    Group* g = m_groups.at(group);
    g->header->m_expanded = on;
    g->body->setVisible(on);
    g->header->update();
}

// Searches the items of all groups, separators included, whether open or closed. With equal names
// the one added first wins; without a match the result is null.
NavBarItem* NavBar::Item(const QString& name) const
{
    for (NavBarItem* it : m_items)
        if (it->objectName() == name) return it;
    return nullptr;
}

// Separators are skipped because they all carry tag 0 and would otherwise answer a search for 0.
NavBarItem* NavBar::ItemByTag(int tag) const
{
    for (NavBarItem* it : m_items)
        if (!it->IsSeparator() && it->Tag() == tag) return it;
    return nullptr;
}
