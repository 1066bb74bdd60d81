#pragma once
// "Statistik Zeiterfassung": how the booked hours of a year divide month by month between the
// overhead positions of the internal project and the customer projects, for all employees, one
// department or one employee: hours per overhead position, their sum, the customer-project hours,
// the total, the productivity and the internal costs; as a table or as a stacked bar chart
// "Auslastung Mitarbeiter", year by year, and printed. Nothing is edited here.
#include "core/forms/ChildWindow.h"
#include "core/scope/AswFilDialog.h"
#include "timerecording/statistics/ZefStaStore.h"
#include <QtCore/QDate>
#include <functional>
#include <memory>

class QAction;
class QBarCategoryAxis;
class QBarSet;
class QChart;
class QChartView;
class QComboBox;
class QImage;
class QMenuBar;
class QStackedBarSeries;
class QTimer;
class QToolBar;
class QValueAxis;
class StringGrid;
namespace zdb { class BackgroundReader; }

class TZefStaDlg : public TChildWindow {
    Q_OBJECT
public:
    explicit TZefStaDlg(QWidget* owner = nullptr);
    ~TZefStaDlg() override;

    // ---- components
    QMenuBar* MainMenu = nullptr;
    QAction *MnuBeenden = nullptr, *MnuTabellenform = nullptr, *MnuGraphik = nullptr, *MnuFilter = nullptr;
    QAction* MnuStatistikDrucken = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QAction *BtnPrev = nullptr, *BtnNext = nullptr, *BtnAnzeige = nullptr, *BtnTabelle = nullptr,
            *BtnGraphik = nullptr, *BtnDrucken = nullptr, *BtnHilfe = nullptr;
    QComboBox* CB0 = nullptr;
    StringGrid* Sg1 = nullptr;
    QChartView* Chart1View = nullptr;
    QChart* Chart1 = nullptr;
    QStackedBarSeries* Balken = nullptr;
    QBarSet* Series[11] = {};          // Series1 "Projekte", Series2 .. Series11 the overhead rows
    QBarCategoryAxis* AchseUnten = nullptr;
    QValueAxis* AchseLinks = nullptr;
    QTimer* Timer1 = nullptr;

    // ---- window state
    int Jahr = 0;
    AswFilter Filter;                  // the scope; all employees at each creation
    int AnzGkPos() const { return int(m_positionen.size()); }   // N: the overhead rows
    const ZefStatistik& Statistik() const { return m_statistik; }

    // Grid rows (N = AnzGkPos()).
    int ZeileGkSumme() const { return AnzGkPos() + 3; }
    int ZeileGkStunden() const { return AnzGkPos() + 5; }
    int ZeileKunden() const { return AnzGkPos() + 6; }
    int ZeileSummeStunden() const { return AnzGkPos() + 8; }
    int ZeileProduktivitaet() const { return AnzGkPos() + 10; }
    int ZeileGkKosten() const { return AnzGkPos() + 12; }
    int ZeileKundenKosten() const { return AnzGkPos() + 13; }
    int ZeileSummeKosten() const { return AnzGkPos() + 15; }

    void FormActivate() override;
    // Computes the year's figures for the scope and shows them in grid and chart. The figures are
    // read on an attachment of the window's own while the window stays usable; until they arrive
    // the grid and the chart are empty and printing waits.
    void Rechne();
    // The figures are being read.
    bool Laedt() const;
    // The scope filter; after "Übernehmen" the figures are computed again.
    void BtnAnzeigeClick();
    void BtnPrevClick();
    void BtnNextClick();
    // The year chosen in CB0 is taken over (what Timer1 does when it fires).
    void JahrWechsel();
    // Table or chart: the chart is shown exactly when `graphik`.
    void ZeigeGraphik(bool graphik);
    bool GraphikModus() const;
    void BtnDruckenClick();

    // The chart's title line (the print's letterhead).
    QString ChartTitelZeile() const { return m_chartTitel; }
    // The chart drawn as a picture of the given pixel size, as it looks now.
    QImage ChartBild(const QSize& pixel);

    // Today, for the year list and the first year shown; tests fix it.
    static std::function<QDate()> Heute;

private:
    void BaueZeilen();
    void ZeigeStatistik();
    void FuelleChart();
    void MonateAufrichten();
    void SpaltenBreiten();
    void PfeileSetzen();
    void SetzeTitel();

    void ZahlenDa(ZefStatistik s);

    std::unique_ptr<zdb::BackgroundReader> m_leser;
    std::vector<ZefStaPosition> m_positionen;
    ZefStatistik m_statistik;
    QString m_chartTitel;
    bool m_laden = true;
};
