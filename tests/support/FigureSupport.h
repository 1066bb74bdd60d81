#pragma once
// Whether a field, label or grid cell shows its number whole: measured as the widget lays out and
// paints its text, not from the sizes a builder asked for.
#include <QtCore/QRegularExpression>
#include <QtGui/QFontMetrics>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionFrame>
#include <algorithm>

namespace figures {

// A number as the program shows one: a minus, digits grouped by ' (or the typographic one),
// decimals, a unit or currency before or behind it. "-103'224.80", "9'900.00 CHF", "5.300 %",
// "42.50 Std.", "24.00", "17".
inline const QRegularExpression& numberPattern()
{
    static const QRegularExpression re(
        QStringLiteral("^(CHF ?)?[-\u2212]?\\d{1,3}(['\u2019]?\\d{3})*([.,]\\d+)?( ?(CHF|%|Std\\.?|Tage?|h|Wochen))?$"));
    return re;
}
inline bool isNumber(const QString& text) { return numberPattern().match(text.trimmed()).hasMatch(); }

// A number standing anywhere in a text ("Summe Netto: 33'241.96").
inline bool holdsNumber(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("\\d(['\u2019]?\\d{3})*[.,]\\d\\d|\\d['\u2019]\\d{3}"));
    return re.match(text).hasMatch();
}

// The width, in pixels, the widget has for its text (its rectangle as far as an ancestor that
// cannot scroll lets it be seen).
inline int seenWidth(const QWidget* w, int width)
{
    QRect r(w->mapTo(w->window(), QPoint(0, 0)), QSize(width, 1));
    for (const QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget()) {
        // Inside a scroll area the user scrolls to it.
        if (qobject_cast<const QAbstractScrollArea*>(p->parentWidget()) ) break;
        const QRect pr(p->mapTo(w->window(), QPoint(0, 0)), p->size());
        r.setLeft(std::max(r.left(), pr.left()));
        r.setRight(std::min(r.right(), pr.right()));
    }
    return std::max(0, r.width());
}

// How many pixels the line edit's text lacks (0: it is shown whole). As QLineEdit paints: the
// style's contents rectangle, less the text margins and the edit's margin of 2 each side, must
// take the text and the cursor behind it.
inline int missingPixels(const QLineEdit* e)
{
    // The option QLineEdit paints with.
    QStyleOptionFrame opt;
    opt.initFrom(e);
    opt.rect = e->rect();
    opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    if (e->isReadOnly()) opt.state |= QStyle::State_ReadOnly;
    QRect r = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e);
    const QMargins tm = e->textMargins();
    r = r.marginsRemoved(tm).adjusted(2, 0, -2, 0);
    const int weg = e->width() - seenWidth(e, e->width());
    const int brauch = e->fontMetrics().horizontalAdvance(e->text()) + 1;
    return std::max(0, brauch - (r.width() - weg));
}

// The same for a label: its contents rectangle less margin and indent.
inline int missingPixels(const QLabel* l)
{
    const QFontMetrics fm(l->font());
    int einzug = l->indent();
    if (einzug < 0) einzug = l->frameWidth() > 0 ? fm.horizontalAdvance(QChar('x')) / 2 : 0;
    const int frei = l->contentsRect().width() - 2 * l->margin() - einzug - (l->width() - seenWidth(l, l->width()));
    return std::max(0, fm.horizontalAdvance(l->text()) - frei);
}

}  // namespace figures
