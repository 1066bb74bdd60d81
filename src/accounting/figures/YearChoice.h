#pragma once
// The year box of the figures windows: "Letztes Jahr", the list of years and "Nächstes Jahr" on a
// tool bar. Stepping or choosing from the list starts a one-shot timer of 100 ms; only when it
// fires is the year taken (signal `gewaehlt`), so that browsing through the years computes once.
// While the window is being created, closing the list changes nothing.
#include <QtCore/QObject>

class QAction;
class QComboBox;
class QTimer;
class QToolBar;

class YearChoice : public QObject {
    Q_OBJECT
public:
    // The years from `erstes` to `letztes` on `bar`, the last one chosen.
    YearChoice(QToolBar* bar, int erstes, int letztes, QObject* parent);

    QAction* BtnPrev;
    QComboBox* CB0;
    QAction* BtnNext;
    QTimer* Timer1;

    int Jahr() const;
    // The creation phase is over: choices from the list count from now on.
    void Bereit() { m_laden = false; }

    void BtnPrevClick();
    void BtnNextClick();
    // What the timer does when it fires: stops, takes the year, sets the arrows.
    void JahrWechsel();

signals:
    void gewaehlt(int jahr);

private:
    void PfeileSetzen();
    bool m_laden = true;
};
