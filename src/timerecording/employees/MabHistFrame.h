#pragma once
// A balance page of the employee window: the flextime ("Gleizeitdaten") or the holiday history
// ("Feriendaten") of one employee, year by year with the start and end balances of the week
// tables, the start value of a year set through its start-balance dialog ("Setzen") or typed into
// the rows that are open, and a chart of the flextime balance or of the holidays taken.
#include "timerecording/employees/MabHistStore.h"
#include <QtCore/QDate>
#include <QtWidgets/QWidget>
#include <functional>

class GridBinding;
class StringGrid;
class QChart;
class QChartView;
class QPushButton;

class MabHistFrame : public QWidget {
    Q_OBJECT
public:
    using Art = MabHistStore::Art;
    MabHistFrame(Art art, QWidget* parent = nullptr);

    // The whole of "Setzen" for a year: other users warned of, the start-balance dialog
    // shown modally (owner: this page), and when it stored a balance the year's target hours
    // generated again with the balances carried forward; true when the pages should load again.
    // Without it the buttons stay disabled.
    using StartwertFn = std::function<bool(QWidget* owner, Art art, const QString& perNr, int jahr)>;
    static StartwertFn StartwertDialog;   // set in timerecording/employees/EmployeesWindows.cpp

    struct Zustand {
        int erstesJahr = 2018, letztesJahr = 2018;
        QDate heute;
        bool alteGesperrt = false;   // BtnAlt down
        bool inTagen = false;        // BtnTage down
        bool schreibrecht = true;
    };
    // Fills grid and chart for an employee (MAB_ID); unsaved typed start values are dropped.
    void Lade(int mabId, const Zustand& z);
    int MabId() const { return m_mabId; }
    const QString& PerNr() const { return m_perNr; }

    // Typed start values not yet stored.
    bool Geaendert() const { return !m_store.Geaendert().isEmpty(); }
    // Stores them (one unit; X-3 on a conflict with the typed values kept), then generates the
    // target hours of those years again, which carries the balances forward; reloads the page.
    bool Speichern();
    void Verwerfen();

    StringGrid* Sg = nullptr;    // SgGlaz or SgFer
    QChart* Chart = nullptr;
    QChartView* ChartView = nullptr;
    // The "Setzen" button of a grid row (nullptr when none).
    QPushButton* SetzenKnopf(int row) const;
    // The grid row of a year, or -1.
    int ZeileVon(int jahr) const;

signals:
    // A start-balance dialog stored a balance: the pages it touches load again.
    void gesetzt(bool beideSeiten);

private:
    int JahrSpalte() const { return 0; }
    int StartSpalte() const { return m_art == Art::Ferien ? 2 : 1; }
    int EndeSpalte() const { return StartSpalte() + 1; }
    int KnopfSpalte() const { return EndeSpalte() + 1; }
    int PerNrSpalte() const { return KnopfSpalte() + 1; }
    bool ZeileOffen(int row) const;
    void SetzenClick(int row);
    void ZelleBearbeitet(int col, int row);
    void Spaltenbreiten();
    void LadeChart();
    void LadeGleitzeitChart();
    void LadeFerienChart();

    Art m_art;
    MabHistStore m_store;
    int m_mabId = -1;
    QString m_perNr;
    Zustand m_z;
    // The start values are typed through it: an amount of hours, refused where typed.
    GridBinding* m_bind = nullptr;
    QString m_vorher;   // a start value's text when its editor opened
};
