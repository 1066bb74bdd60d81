/*
 * Funnels the two arrows and the year list into one delayed year change. PfeileSetzen adapts the
 * arrows at once, while Timer1 later runs JahrWechsel, which reads the year then shown and emits
 * gewaehlt. Until Bereit is called a choice from the list starts no timer, but the arrows already
 * do.
 */
#include "accounting/figures/YearChoice.h"
#include "platform/Clock.h"
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolBar>

YearChoice::YearChoice(QToolBar* bar, int erstes, int letztes, QObject* parent) : QObject(parent)
{
    QStyle* st = bar->style();
    BtnPrev = bar->addAction(st->standardIcon(QStyle::SP_ArrowLeft), "Letztes Jahr");
    BtnPrev->setObjectName("BtnPrev");
    CB0 = new QComboBox(bar);
    CB0->setObjectName("CB0");
    CB0->setMinimumWidth(90);
    bar->addWidget(CB0);
    BtnNext = bar->addAction(st->standardIcon(QStyle::SP_ArrowRight), "Nächstes Jahr");
    BtnNext->setObjectName("BtnNext");
    // With erstes above letztes the list stays empty: the index is -1, both arrows are disabled
    // and Jahr gives 0.
    for (int j = erstes; j <= letztes; ++j) CB0->addItem(QString::number(j));
    CB0->setCurrentIndex(CB0->count() - 1);
    PfeileSetzen();

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setSingleShot(true);
    Timer1->setInterval(Clock::interval(100));

    connect(BtnPrev, &QAction::triggered, this, &YearChoice::BtnPrevClick);
    connect(BtnNext, &QAction::triggered, this, &YearChoice::BtnNextClick);
    connect(CB0, &QComboBox::activated, this, [this] {
        PfeileSetzen();
        if (!m_laden) Timer1->start();
    });
    connect(Timer1, &QTimer::timeout, this, &YearChoice::JahrWechsel);
}

int YearChoice::Jahr() const
{
    return CB0->currentText().toInt();
}

void YearChoice::PfeileSetzen()
{
    BtnPrev->setEnabled(CB0->currentIndex() > 0);
    BtnNext->setEnabled(CB0->currentIndex() >= 0 && CB0->currentIndex() < CB0->count() - 1);
}

void YearChoice::BtnPrevClick()
{
    if (CB0->currentIndex() > 0) CB0->setCurrentIndex(CB0->currentIndex() - 1);
    PfeileSetzen();
    // Setting the index from code does not emit activated, so the timer is started here. Starting
    // it while it runs begins the wait anew.
    Timer1->start();
}

void YearChoice::BtnNextClick()
{
    if (CB0->currentIndex() < CB0->count() - 1) CB0->setCurrentIndex(CB0->currentIndex() + 1);
    PfeileSetzen();
    Timer1->start();
}

void YearChoice::JahrWechsel()
{
    // When called directly, this also drops a pending timeout, so the same step is not announced
    // twice.
    Timer1->stop();
    bool ok = false;
    const int j = CB0->currentText().toInt(&ok);
    PfeileSetzen();
    if (ok) emit gewaehlt(j);
}
