/*
 * Builds the named widgets that windows and dialogs are put together from, and keeps some of them
 * in order afterwards. The plain makers set object name, look and parent and hand the widget back.
 * Lasting behaviour sits in small helper objects that are children of the widget they serve and
 * die with it: NumberFit for the width, KindCheck for refused entries, FirstPaint for delayed
 * work. The first two are found again by their object names, which therefore must not change.
 * PairRow and placeDialog fit content to the room there is, the one by breaking rows, the other by
 * scrolling and moving.
 */
#include "core/forms/WindowParts.h"
#include "platform/DateEdit.h"
#include "platform/MsgBox.h"
#include "platform/ValueKind.h"
#include "platform/StringGrid.h"
#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtGui/QAction>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionFrame>
#include <QtGui/QFontMetrics>
#include <QtGui/QGuiApplication>
#include <QtGui/QResizeEvent>
#include <QtGui/QScreen>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QApplication>
#include <algorithm>
#include <map>

namespace WindowParts {

QColor creme() { return QColor(0xff, 0xfb, 0xf0); }

void setCreme(QWidget* w)
{
    // Works on a copy of the widget's palette, so the other colours stay; Base is the background
    // of text fields and lists.
    QPalette p = w->palette();
    p.setColor(QPalette::Base, creme());
    w->setPalette(p);
}

QAction* action(QMenu* menu, const char* name, const QString& text)
{
    QAction* a = menu->addAction(text);
    a->setObjectName(name);
    return a;
}

QAction* action(QToolBar* bar, const char* name, QStyle::StandardPixmap icon, const QString& text)
{
    QAction* a = bar->addAction(standardIcon(icon), text);
    a->setObjectName(name);
    return a;
}

QAction* action(QMenu* menu, const char* name, const QString& text, const QIcon& icon)
{
    QAction* a = menu->addAction(icon, text);
    a->setObjectName(name);
    return a;
}

QAction* action(QToolBar* bar, const char* name, const QIcon& icon, const QString& text)
{
    QAction* a = bar->addAction(icon, text);
    a->setObjectName(name);
    return a;
}

QComboBox* comboBox(QWidget* parent, const char* name)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    return c;
}

void setDeleteState(StringGrid* grid, int row, const QString& state)
{
    // The text goes in first, as the item fetched below is the one that carries it. setCell takes
    // the column before the row, item the row before the column.
    grid->setCell(0, row, state);
    QTableWidgetItem* it = grid->item(row, 0);
    if (!it) return;
    // Empty clears the icon, "0" shows the apply mark and any other state the link; the tool tip
    // appears for "1" alone, and is cleared otherwise.
    it->setIcon(state.isEmpty() ? QIcon()
                                : standardIcon(state == "0" ? QStyle::SP_DialogApplyButton : QStyle::SP_FileLinkIcon));
    it->setToolTip(state == "1" ? "In Gebrauch" : QString());
}

TreeSplit treeSplit(QWidget* owner, QBoxLayout* into, const QString& treeTitleText, const QColor& titleColour,
                    const TreeSplitNames& names)
{
    TreeSplit t;
    t.splitter = new QSplitter(Qt::Horizontal, owner);
    t.splitter->setObjectName("Splitter1");
    into->addWidget(t.splitter, 1);

    // A splitter takes its children as panes in the order they are made: the tree panel is pane 0,
    // the right panel pane 1. TTreeWindow sets sizes and stretch by these numbers.
    t.treePanel = new QWidget(t.splitter);
    t.treePanel->setObjectName(names.treePanel);
    auto* tl = new QVBoxLayout(t.treePanel);
    tl->setContentsMargins(0, 0, 0, 0);
    tl->setSpacing(0);
    t.treeTitle = new QLabel(treeTitleText, t.treePanel);
    t.treeTitle->setObjectName(names.treeTitle);
    t.tree = new QTreeWidget(t.treePanel);
    t.tree->setObjectName("TV1");
    t.tree->setHeaderHidden(true);
    t.tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The tree opens no menu by itself; it emits customContextMenuRequested, which the window has
    // to connect.
    t.tree->setContextMenuPolicy(Qt::CustomContextMenu);
    setCreme(t.tree);
    tl->addWidget(t.treeTitle);
    tl->addWidget(t.tree, 1);

    t.rightPanel = new QWidget(t.splitter);
    t.rightPanel->setObjectName(names.rightPanel);
    auto* rl = new QVBoxLayout(t.rightPanel);
    rl->setContentsMargins(0, 0, 0, 0);
    rl->setSpacing(0);
    t.title = new QLabel(t.rightPanel);
    t.title->setObjectName(names.title);
    for (QLabel* l : {t.treeTitle, t.title}) {
        // A label does not fill its background on its own, so the title colour would not show
        // without this.
        l->setAutoFillBackground(true);
        QPalette p = l->palette();
        p.setColor(QPalette::Window, titleColour);
        l->setPalette(p);
        l->setMinimumHeight(26);
        l->setContentsMargins(6, 0, 6, 0);
    }
    t.pages = new QStackedWidget(t.rightPanel);
    t.pages->setObjectName("PC1");
    rl->addWidget(t.title);
    rl->addWidget(t.pages, 1);
    return t;
}

PickerBody pickerBody(QDialog* dlg, const QString& boxTitle, const char* gridName, const QStringList& headings)
{
    PickerBody b;
    auto* top = new QVBoxLayout(dlg);
    b.box = new QGroupBox(boxTitle, dlg);
    b.box->setObjectName("GroupBox1");
    auto* gl = new QVBoxLayout(b.box);
    // One column per heading and two rows: row 0 takes the headings, the other becomes the empty
    // hidden row below.
    b.grid = new StringGrid(int(headings.size()), 2, b.box);
    b.grid->setObjectName(gridName);
    ApplyStandardGridLook(*b.grid);
    b.grid->setRowSelect(true);
    b.grid->setRowTexts(0, headings);
    b.grid->setEmptyHiddenRow();
    gl->addWidget(b.grid);
    top->addWidget(b.box, 1);
    auto* bl = new QHBoxLayout;
    bl->addStretch();
    b.abbrechen = new QPushButton("Abbrechen", dlg);
    b.abbrechen->setObjectName("BtnAbbrechen");
    bl->addWidget(b.abbrechen);
    top->addLayout(bl);
    // Cancelling is the one way out wired here; accepting a choice is left to the dialog.
    QObject::connect(b.abbrechen, &QPushButton::clicked, dlg, &QDialog::reject);
    return b;
}

namespace {

// Puts the dialog's layout into a scroll area that fills the dialog. Once per dialog.
QScrollArea* inScrollArea(QWidget* dlg)
{
    // A dialog placed a second time already has its scroll area. The search stops at direct
    // children, so an area deeper in the content is not taken for it.
    if (auto* sa = dlg->findChild<QScrollArea*>("DialogScroll", Qt::FindDirectChildrenOnly)) return sa;
    QLayout* l = dlg->layout();
    if (!l) return nullptr;
    auto* inhalt = new QWidget;
    inhalt->setObjectName("DialogInhalt");
    inhalt->setLayout(l);   // takes the layout, and with it the widgets, from the dialog
    auto* sa = new QScrollArea(dlg);
    sa->setObjectName("DialogScroll");
    sa->setFrameShape(QFrame::NoFrame);
    sa->setWidgetResizable(true);
    sa->setWidget(inhalt);
    // Possible only now that the old layout has moved away: a widget takes no second layout while
    // it has one.
    auto* vl = new QVBoxLayout(dlg);
    vl->setContentsMargins(0, 0, 0, 0);
    vl->addWidget(sa);
    return sa;
}

} // namespace

// Works in four steps: find the screen, estimate the frame, shrink a dialog that is too large,
// then push it inside the free area. The position given is that of the frame, as with move.
void placeDialog(QWidget* dlg, int left, int top)
{
    if (!dlg) return;
    // The screen is chosen by the dialog's centre at the wanted place: left 100 and width 600 look
    // at x 400. If that point is on no screen, the parent's screen counts, then the primary one.
    QScreen* screen = QGuiApplication::screenAt(QPoint(left + dlg->width() / 2, top + dlg->height() / 2));
    if (!screen && dlg->parentWidget()) screen = dlg->parentWidget()->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) {
        dlg->move(left, top);
        return;
    }
    const QRect frei = screen->availableGeometry();
    // The frame the window manager adds; before the first show it is not known yet.
    QMargins rahmen(0, 0, 0, 0);
    // A visible dialog with a frame is measured. One not shown yet gets an assumed frame of 4, 30,
    // 4 and 4 pixels, and a frameless one none.
    if (dlg->isVisible() && dlg->frameGeometry() != dlg->geometry()) {
        const QRect f = dlg->frameGeometry(), g = dlg->geometry();
        rahmen = QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
    } else if (!dlg->windowFlags().testFlag(Qt::FramelessWindowHint)) {
        rahmen = QMargins(4, 30, 4, 4);
    }
    // The limits for the dialog without its frame: a free area of 1920 by 1040 with the assumed
    // frame leaves 1912 by 1006.
    const int maxB = frei.width() - rahmen.left() - rahmen.right();
    const int maxH = frei.height() - rahmen.top() - rahmen.bottom();
    if (dlg->width() > maxB || dlg->height() > maxH) {
        if (QScrollArea* sa = inScrollArea(dlg)) {
            // Content taller than the limit brings a vertical bar, which takes width from it.
            // Content of 620 by 1200 in a dialog 600 wide, with a bar of 16 and a limit of 1006,
            // gives 636 by 1006.
            const int balken = sa->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
            const QSize inhalt = sa->widget()->sizeHint();
            const int b = std::min(std::max(dlg->width(), inhalt.width() + (inhalt.height() > maxH ? balken : 0)), maxB);
            const int h = std::min(std::max(dlg->height(), inhalt.height()), maxH);
            // Has to come before the resize, which would otherwise stop at a larger minimum size.
            dlg->setMinimumSize(0, 0);
            dlg->resize(b, h);
        } else {
            // A dialog without a layout cannot scroll; it is just cut down to the limits.
            dlg->resize(std::min(dlg->width(), maxB), std::min(dlg->height(), maxH));
        }
    }
    const int aussenB = dlg->width() + rahmen.left() + rahmen.right();
    const int aussenH = dlg->height() + rahmen.top() + rahmen.bottom();
    // The right edge is applied first and the left edge last, so that a frame wider than the area
    // still starts at its left. With a free width of 1920 and a frame of 608, left 1500 becomes
    // 1312. Left plus width is used because QRect::right() is one less.
    left = std::max(frei.left(), std::min(left, frei.left() + frei.width() - aussenB));
    top = std::max(frei.top(), std::min(top, frei.top() + frei.height() - aussenH));
    dlg->move(left, top);
}

QComboBox* comboBox(QWidget* parent, const QString& name, const QStringList& entries)
{
    // The temporary UTF-8 bytes live until this call ends, and the object name is a copy of them.
    QComboBox* c = comboBox(parent, name.toUtf8().constData());
    c->addItems(entries);
    return c;
}

QLineEdit* lineEdit(QWidget* parent, const QString& name, int maxLength)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    // Zero or less keeps Qt's own limit.
    if (maxLength > 0) e->setMaxLength(maxLength);
    return e;
}

void allowOnly(QLineEdit* e, const QString& pattern)
{
    // The edit owns the validator. It holds back typed text that cannot become a match, but
    // setText from the program is not checked.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), e));
}

QString widestText(const NumberFormat& f)
{
    // At least one digit, even for a format with none. Six digits with grouping, sign and two
    // decimals give "-888'888.88".
    QString ganz(std::max(1, f.digits), QChar('8'));
    if (f.grouping)
        for (int i = int(ganz.size()) - 3; i > 0; i -= 3) ganz.insert(i, QChar('\''));
    // The separators went in from the right, so the places still to come did not shift: seven
    // digits are split at 4, then at 1, as 8'888'888.
    QString t = (f.sign ? QStringLiteral("-") : QString()) + ganz;
    if (f.decimals > 0) t += QChar('.') + QString(f.decimals, QChar('8'));
    return t + f.suffix;
}

int widthFor(const QLineEdit* e, const QString& text)
{
    // As the line edit lays its text out: the text, the cursor behind it, the edit's own margin
    // of 2 on each side, the text and contents margins, then the frame its style draws.
    QStyleOptionFrame opt;
    opt.initFrom(e);
    opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    if (e->isReadOnly()) opt.state |= QStyle::State_ReadOnly;
    const QMargins tm = e->textMargins(), cm = e->contentsMargins();
    const QFontMetrics fm(e->font());
    // The 1 is the cursor, the 2 * 2 the edit's inner margin. A text of 60 pixels without further
    // margins gives 65 here.
    const int innen = fm.horizontalAdvance(text) + 1 + 2 * 2 + tm.left() + tm.right() + cm.left() + cm.right();
    const QSize s = e->style()->sizeFromContents(QStyle::CT_LineEdit, &opt, QSize(innen, fm.height()), e);
    return s.width() + 2;
}

int widthFor(const QLabel* l, const QString& text)
{
    const QFontMetrics fm(l->font());
    const QMargins cm = l->contentsMargins();
    int einzug = l->indent();
    // A negative indent means "not set"; QLabel then uses half the width of an "x" if it has a
    // frame, and none otherwise.
    if (einzug < 0) einzug = l->frameWidth() > 0 ? fm.horizontalAdvance(QChar('x')) / 2 : 0;
    return fm.horizontalAdvance(text) + 2 * l->margin() + einzug + cm.left() + cm.right() + 2 * l->frameWidth() + 1;
}

namespace {

// Keeps a field or label as wide as its format's widest value and the value it shows: again
// when the text or the font changes.
class NumberFit : public QObject {
public:
    // The widget is the parent, which makes the cast in apply valid and ends the filter together
    // with the widget.
    NumberFit(QWidget* w, const NumberFormat& f) : QObject(w), m_format(f)
    {
        setObjectName("NumberFit");
        w->installEventFilter(this);
    }
    void setFormat(const NumberFormat& f) { m_format = f; }
    void apply()
    {
        auto* w = static_cast<QWidget*>(parent());
        // The larger of two widths counts, so a value beyond the format widens the field and a
        // shorter one lets it go back to the format's width. A label with word wrap is measured by
        // the format alone, since its text can break.
        int breite = 0;
        if (auto* e = qobject_cast<QLineEdit*>(w))
            breite = std::max(widthFor(e, widestText(m_format)), widthFor(e, e->text()));
        else if (auto* l = qobject_cast<QLabel*>(w))
            breite = std::max(widthFor(l, widestText(m_format)), l->wordWrap() ? 0 : widthFor(l, l->text()));
        // Set only on a change: apply also runs from a label's paint event, and a new minimum each
        // time would ask for layout and paint again.
        if (w->minimumWidth() != breite) w->setMinimumWidth(breite);
        // A maximum below the needed width is raised with it; a larger one stays.
        if (w->maximumWidth() < breite) w->setMaximumWidth(breite);
    }
    bool eventFilter(QObject* o, QEvent* ev) override
    {
        switch (ev->type()) {
        case QEvent::FontChange:
        case QEvent::StyleChange:
        case QEvent::ContentsRectChange:
        // A label says nothing when its text is set; it repaints, and its size follows its text.
        case QEvent::Paint:
            // Line edits report their text through the connection made in fitOf, so their paint
            // events are passed over.
            if (ev->type() != QEvent::Paint || qobject_cast<QLabel*>(o)) apply();
            break;
        default: break;
        }
        // The filter just watches; the widget still gets the event.
        return false;
    }

private:
    NumberFormat m_format;
};

NumberFit* fitOf(QWidget* w, const NumberFormat& f)
{
    // A second call swaps the format in the existing helper, so the filter and the connection are
    // not doubled. The caller has to run apply afterwards.
    if (auto* n = w->findChild<NumberFit*>("NumberFit", Qt::FindDirectChildrenOnly)) {
        n->setFormat(f);
        return n;
    }
    auto* n = new NumberFit(w, f);
    if (auto* e = qobject_cast<QLineEdit*>(w)) QObject::connect(e, &QLineEdit::textChanged, n, [n] { n->apply(); });
    return n;
}

}  // namespace

void fitNumber(QLineEdit* e, const NumberFormat& f) { fitOf(e, f)->apply(); }

void fitNumber(QLabel* l, const NumberFormat& f) { fitOf(l, f)->apply(); }

QLineEdit* numberField(QWidget* parent, const QString& name, const NumberFormat& f)
{
    QLineEdit* e = lineEdit(parent, name);
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setCreme(e);
    // Comes after setReadOnly, because widthFor hands the read-only state to the style.
    fitNumber(e, f);
    return e;
}

QLineEdit* shownText(QWidget* parent, const QString& name, const QString& text)
{
    QLineEdit* e = lineEdit(parent, name);
    e->setReadOnly(true);
    e->setText(text);
    setCreme(e);
    return e;
}

QLabel* numberLabel(QWidget* parent, const QString& name, const NumberFormat& f)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    fitNumber(l, f);
    return l;
}

QLineEdit* numberEdit(QWidget* parent, const QString& name, int digits, int decimals)
{
    QLineEdit* e = lineEdit(parent, name);
    e->setAlignment(Qt::AlignRight);
    // Measured without sign and grouping, in line with the pattern below, which admits neither.
    fitNumber(e, NumberFormat{digits, decimals, false, false, {}});
    // Five digits and two decimals give ^\d{0,5}([.,]\d{0,2})?$: it takes "12345", "12," and ",5"
    // as well as an empty field, and refuses "-1" and "123456".
    allowOnly(e, decimals > 0 ? QString("^\\d{0,%1}([.,]\\d{0,%2})?$").arg(digits).arg(decimals)
                              : QString("^\\d{0,%1}$").arg(digits));
    return e;
}

namespace {
// The kind a field is checked by, kept with the field.
class KindCheck : public QObject {
public:
    KindCheck(QLineEdit* e, const ValueKind& kind) : QObject(e), m_kind(kind) { setObjectName("KindCheck"); }
    // True means the entry is refused. With always the message comes each time; otherwise the same
    // complaint is told again only after an edit.
    bool refuse(QLineEdit* e, bool always)
    {
        const QString text = m_kind.complaint(e->text());
        if (text.isEmpty()) return false;
        // Leaving the field for the message box ends the entry once more: told once is enough.
        if (always || text != m_told) {
            // Noted before the box opens, because the second end of entry arrives while it is
            // still open.
            m_told = text;
            MsgBox::error(text, e);
        }
        // Left to the event loop, since the focus is still on its way to another widget here. It
        // also runs when no message was shown, so the user is brought back either way. If the
        // field is deleted first, the call is dropped.
        QTimer::singleShot(0, e, [e] {
            e->setFocus();
            e->selectAll();
        });
        return true;
    }
    void edited() { m_told.clear(); }

private:
    ValueKind m_kind;
    QString m_told;
};
} // namespace

void refuseByKind(QLineEdit* e, const ValueKind& kind)
{
    // Call once per field: each call adds a checker with its own connections, and refusedByKind
    // asks just one.
    auto* k = new KindCheck(e, kind);
    QObject::connect(e, &QLineEdit::editingFinished, k, [k, e] { k->refuse(e, false); });
    // textEdited comes from the user's typing and not from setText, so a value set by the program
    // does not bring the message back.
    QObject::connect(e, &QLineEdit::textEdited, k, [k] { k->edited(); });
}

bool refusedByKind(QLineEdit* e)
{
    auto* k = e->findChild<KindCheck*>("KindCheck", Qt::FindDirectChildrenOnly);
    // A field without a checker is never refused. Here the message is shown even if the same text
    // was told before.
    return k && k->refuse(e, true);
}

DateEdit* dateEdit(QWidget* parent, const QString& name)
{
    auto* e = new DateEdit(parent);
    e->setObjectName(name);
    e->setPlaceholderText("TT.MM.JJJJ");
    return e;
}

QCheckBox* checkBox(QWidget* parent, const QString& name, const QString& text)
{
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(name);
    return c;
}

QLabel* fieldLabel(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

QLabel* hint(const QString& text)
{
    // Made without a parent: the layout it is added to, or the caller, has to take it.
    auto* l = new QLabel(text);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Qt::gray);
    l->setPalette(p);
    return l;
}

void makeScrolling(QScrollArea* area, QWidget* inner)
{
    // Lets the inner widget grow with the area; without it the widget would keep its own size.
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidget(inner);
}

QScrollArea* scrolling(QWidget* inner, const char* name)
{
    auto* s = new QScrollArea;
    s->setObjectName(name);
    makeScrolling(s, inner);
    return s;
}

namespace {
// Shows label and field pairs side by side, as many to a row as the width allows, and breaks them
// anew on a resize or when a field needs more room.
class PairRow : public QWidget {
public:
    explicit PairRow(QWidget* parent) : QWidget(parent), m_grid(new QGridLayout(this)) { m_grid->setContentsMargins(0, 2, 0, 2); }
    void add(QLabel* l, QWidget* f) { m_pairs.emplace_back(l, f); }
    // One pair to a row is the narrowest arrangement, so the row may be squeezed that far;
    // sizeHint asks for the width of all pairs in one row.
    QSize minimumSizeHint() const override { return QSize(noetig(1), m_grid->minimumSize().height()); }
    QSize sizeHint() const override { return QSize(noetig(int(m_pairs.size())), m_grid->minimumSize().height()); }
    void ordne()
    {
        // Starts with all pairs in one row and halves, rounding up, until they fit: 5, 3, 2, 1. At
        // one pair to a row it stops, fitting or not.
        int jeZeile = std::max(1, int(m_pairs.size()));
        while (jeZeile > 1 && noetig(jeZeile) > width()) jeZeile = (jeZeile + 1) / 2;
        // Also ends the chain of events: placing widgets in the grid posts a LayoutRequest, which
        // calls this again.
        if (jeZeile == m_jeZeile) return;
        m_jeZeile = jeZeile;
        for (auto& [l, f] : m_pairs) {
            m_grid->removeWidget(l);
            m_grid->removeWidget(f);
        }
        // The grid keeps its columns after widgets leave, so the stretch of the former arrangement
        // has to be cleared.
        for (int c = 0; c < m_grid->columnCount(); ++c) m_grid->setColumnStretch(c, 0);
        for (int i = 0; i < int(m_pairs.size()); ++i) {
            // Each pair has three grid columns: label, field and gap. With three to a row, the
            // pair at index 4 goes to row 1, columns 3 and 4.
            const int r = i / jeZeile, k = i % jeZeile;
            m_grid->addWidget(m_pairs[size_t(i)].first, r, k * 3);
            m_grid->addWidget(m_pairs[size_t(i)].second, r, k * 3 + 1);
        }
        // Spare width goes into the gaps between pairs, not behind the last one: with three to a
        // row, columns 2 and 5 stretch.
        for (int k = 0; k + 1 < jeZeile; ++k) m_grid->setColumnStretch(k * 3 + 2, 1);
        updateGeometry();
    }

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        QWidget::resizeEvent(e);
        ordne();
    }
    bool event(QEvent* e) override
    {
        // A field grown to a longer value may no longer leave room for the others.
        if (e->type() == QEvent::LayoutRequest) ordne();
        return QWidget::event(e);
    }

private:
    // The width the pairs need at `jeZeile` to a row: each column as wide as its widest pair.
    int noetig(int jeZeile) const
    {
        // The grid may answer -1 for its spacing, which would make the sum too small.
        const int abstand = std::max(0, m_grid->horizontalSpacing());
        int w = 0;
        for (int k = 0; k < jeZeile; ++k) {
            int lb = 0, fb = 0;
            // Steps through the pairs that share column k: with two to a row and five pairs, k = 1
            // looks at 1 and 3.
            for (size_t i = size_t(k); i < m_pairs.size(); i += size_t(jeZeile)) {
                lb = std::max(lb, m_pairs[i].first->minimumSizeHint().width());
                const QWidget* f = m_pairs[i].second;
                // A width set by fitNumber is found in minimumWidth, not in the hint, so the
                // larger of the two counts.
                fb = std::max(fb, std::max(f->minimumWidth(), f->minimumSizeHint().width()));
            }
            // The first pair has one spacing, between label and field; each further one adds those
            // on both sides of the gap. Two pairs of 40 + 60 at a spacing of 6 need 106 + 118 =
            // 224, plus the margins.
            w += lb + fb + abstand * (k > 0 ? 3 : 1);
        }
        const QMargins m = m_grid->contentsMargins();
        return w + m.left() + m.right();
    }
    QGridLayout* m_grid;
    std::vector<std::pair<QLabel*, QWidget*>> m_pairs;
    // 0 is no possible arrangement, so the first call of ordne places the pairs in any case.
    int m_jeZeile = 0;
};
}  // namespace

QWidget* fieldPairs(QWidget* parent, const char* name, const std::vector<std::pair<QString, QWidget*>>& pairs)
{
    auto* row = new PairRow(parent);
    row->setObjectName(name);
    for (const auto& [text, f] : pairs) {
        // The fields pass to the row and are deleted with it.
        f->setParent(row);
        row->add(new QLabel(text, row), f);
    }
    row->ordne();
    return row;
}

void FieldRows::add(const QString& label, QWidget* field, QWidget* right)
{
    // A row takes up to three columns from m_column on: label, field and, where given, the widget
    // to its right.
    m_grid->addWidget(m_rechts ? fieldLabel(label, m_grid->parentWidget()) : new QLabel(label), m_row, m_column);
    m_grid->addWidget(field, m_row, m_column + 1);
    if (right) m_grid->addWidget(right, m_row, m_column + 2);
    ++m_row;
}

void FieldRows::column(int column, int fromRow)
{
    // Later calls of add continue from here; a block beside another one has to start behind the
    // columns that one uses.
    m_column = column;
    m_row = fromRow;
}

void FieldRows::ende()
{
    // Uses the current column and the row after the last field, so call it after the last add: the
    // fields take the spare width, and the empty row keeps them at the top.
    m_grid->setColumnStretch(m_column + 1, 1);
    m_grid->setRowStretch(m_row, 1);
}

}  // namespace WindowParts

namespace {
// Waits for the first paint of its widget; then hands the work to the event loop and goes.
class FirstPaint : public QObject {
public:
    // Belongs to the widget: if that is deleted before its first paint, the work is not done.
    FirstPaint(QWidget* w, std::function<void()> work) : QObject(w), m_work(std::move(work)) { w->installEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && !m_painted) {
            m_painted = true;
            // One paint is enough; the flag holds even if another paint comes before the timer.
            o->removeEventFilter(this);
            // After the paint has reached the screen, not inside it.
            QTimer::singleShot(0, this, [this] {
                // Moved to a local first, because the work may delete the widget and this object
                // with it, while the function still has to run to its end.
                const std::function<void()> work = std::move(m_work);
                deleteLater();
                work();
            });
        }
        return false;
    }

private:
    std::function<void()> m_work;
    bool m_painted = false;
};
}

QIcon WindowParts::standardIcon(QStyle::StandardPixmap p)
{
    // The style is asked once for each picture and the icon kept, so repeated calls share it. The
    // first request for a picture needs a running QApplication.
    static std::map<int, QIcon> bilder;
    const auto it = bilder.find(int(p));
    if (it != bilder.end()) return it->second;
    return bilder[int(p)] = QApplication::style()->standardIcon(p);
}

void WindowParts::afterFirstPaint(QWidget* w, std::function<void()> work) { new FirstPaint(w, std::move(work)); }
