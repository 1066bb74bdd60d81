#include "platform/DateEdit.h"
#include "platform/MsgBox.h"
#include "platform/ValueKind.h"
#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTableView>
#include <QtWidgets/QVBoxLayout>

namespace {

// A small calendar sheet drawn in the palette's text colour: no icon theme is needed.
QIcon kalenderSymbol(const QPalette& pal)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    const QColor farbe = pal.color(QPalette::Text);
    p.setPen(farbe);
    p.drawRect(1, 2, 13, 12);
    p.fillRect(1, 2, 14, 3, farbe);
    for (int y = 7; y <= 11; y += 4)
        for (int x = 3; x <= 11; x += 4) p.fillRect(x, y, 2, 2, farbe);
    return QIcon(pm);
}

} // namespace

DateEdit::DateEdit(QWidget* parent) : QLineEdit(parent)
{
    m_button = addAction(kalenderSymbol(palette()), QLineEdit::TrailingPosition);
    m_button->setToolTip("Kalender");
    connect(m_button, &QAction::triggered, this, &DateEdit::showCalendar);
    connect(this, &QLineEdit::editingFinished, this, &DateEdit::entryEnded);
    connect(this, &QLineEdit::textChanged, this, [this] { m_toldText.clear(); });
    setMinimumWidth(minimumWidthFor(fontMetrics()));
}

int DateEdit::minimumWidthFor(const QFontMetrics& fm)
{
    return fm.horizontalAdvance("00.00.00000") + 40;
}

DateEdit::~DateEdit() = default;

QDate DateEdit::date() const
{
    const std::optional<QDate> d = ValueKind::parseDate(text());
    return d ? *d : QDate();
}

void DateEdit::setDate(const QDate& d)
{
    const QString t = ValueKind::dateText(d);
    if (t != text()) setText(t);
    announce();
}

QString DateEdit::complaint() const
{
    QString klage;
    ValueKind::parseDate(text(), &klage);
    return klage;
}

void DateEdit::announce()
{
    const QDate d = date();
    if (d == m_announced || (!isAcceptable())) return;
    m_announced = d;
    emit dateChanged(d);
}

void DateEdit::entryEnded()
{
    const QString klage = complaint();
    if (klage.isEmpty()) {
        // The entry in the user's format: "1.2.26" shows as 01.02.2026.
        const QString t = ValueKind::dateText(date());
        if (t != text()) setText(t);
        announce();
        return;
    }
    if (!m_tells || isReadOnly()) return;
    tell(klage);
}

void DateEdit::tell(const QString& klage)
{
    if (m_toldText != text() || text().trimmed().isEmpty()) {
        m_toldText = text();
        MsgBox::error(klage, this);
    }
    // Back into the field with the text kept, ready to be typed over.
    QTimer::singleShot(0, this, [this] {
        setFocus();
        selectAll();
    });
}

bool DateEdit::checkDate(bool required)
{
    if (hasDate() || (!required && text().trimmed().isEmpty())) return true;
    tell(ValueKind::badDateText(text()));
    return false;
}

void DateEdit::picked(const QDate& d)
{
    if (m_popup) m_popup->hide();
    if (isReadOnly()) return;
    // As if typed: a binding sees the text change and the entry end.
    setText(ValueKind::dateText(d));
    setFocus();
    announce();
    emit editingFinished();
    emit datePicked(d);
}

bool DateEdit::isCalendarShown() const { return m_popup && m_popup->isVisible(); }

void DateEdit::showCalendar()
{
    if (isReadOnly() || !isEnabled()) return;
    if (!m_popup) {
        m_popup = new QFrame(this, Qt::Popup);
        m_popup->setObjectName("DateEditPopup");
        m_popup->setFrameShape(QFrame::StyledPanel);
        auto* lay = new QVBoxLayout(m_popup);
        lay->setContentsMargins(1, 1, 1, 1);
        m_calendar = new QCalendarWidget(m_popup);
        m_calendar->setObjectName("DateEditCalendar");
        m_calendar->setFont(font());   // the window's font, as the field has it
        m_calendar->setLocale(locale());
        m_calendar->setFirstDayOfWeek(Qt::Monday);
        m_calendar->setGridVisible(true);
        m_calendar->setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
        m_calendar->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
        // Each column wide enough for the longest short day name ("Mo.", "Mi."), which a
        // narrow popup would cut to "…".
        int breit = 0;
        const QFontMetrics fm(m_calendar->font());
        for (int t = 1; t <= 7; ++t)
            breit = std::max(breit, fm.horizontalAdvance(m_calendar->locale().dayName(t, QLocale::ShortFormat)));
        breit = std::max(breit, fm.horizontalAdvance("00")) + 16;
        m_calendar->setMinimumWidth(breit * 8 + 8);
        if (auto* tabelle = m_calendar->findChild<QTableView*>()) {
            tabelle->horizontalHeader()->setMinimumSectionSize(breit);
            tabelle->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        }
        lay->addWidget(m_calendar);
        // No date editor of the calendar's own (it reads the typed digits in a format of its
        // own and showed nonsense such as "31.-2147483648.00"): what is typed goes into the field.
        m_calendar->setDateEditEnabled(false);
        connect(m_calendar, &QCalendarWidget::clicked, this, &DateEdit::picked);
        connect(m_calendar, &QCalendarWidget::activated, this, &DateEdit::picked);
        m_calendar->installEventFilter(this);
        if (auto* tabelle = m_calendar->findChild<QTableView*>()) tabelle->installEventFilter(this);
    }
    const QDate d = date();
    m_calendar->setSelectedDate(d.isValid() ? d : QDate::currentDate());
    m_popup->adjustSize();
    // Below the field, or above it where the screen ends.
    QPoint wo = mapToGlobal(QPoint(0, height()));
    if (const QScreen* s = screen()) {
        const QRect r = s->availableGeometry();
        if (wo.y() + m_popup->height() > r.bottom()) wo.setY(mapToGlobal(QPoint(0, 0)).y() - m_popup->height());
        if (wo.x() + m_popup->width() > r.right()) wo.setX(r.right() - m_popup->width());
    }
    m_popup->move(wo);
    m_popup->show();
    m_calendar->setFocus();
}

bool DateEdit::eventFilter(QObject* o, QEvent* e)
{
    const bool imKalender = m_calendar && (o == m_calendar || o->parent() == m_calendar);
    if (imKalender && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Escape) {
            m_popup->hide();
            setFocus();
            return true;
        }
        // A character typed (no command key): the calendar closes and the field takes it over
        // the date it held, as typing over a selected date does.
        const QString t = k->text();
        const bool zeichen = !t.isEmpty() && t.at(0).isPrint() && !t.at(0).isSpace()
                             && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (zeichen && !isReadOnly()) {
            m_popup->hide();
            setFocus();
            selectAll();
            QKeyEvent nachgereicht(QEvent::KeyPress, k->key(), k->modifiers(), t, k->isAutoRepeat(), ushort(k->count()));
            QLineEdit::keyPressEvent(&nachgereicht);
            return true;
        }
    }
    return QLineEdit::eventFilter(o, e);
}

void DateEdit::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F4 || (e->key() == Qt::Key_Down && (e->modifiers() & Qt::AltModifier))) {
        showCalendar();
        return;
    }
    QLineEdit::keyPressEvent(e);
}
