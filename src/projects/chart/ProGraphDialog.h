#pragma once
// "Projektkostenverlauf": the cost chart of one project month by month over its whole life:
// order intake (or billable value), internal and external costs of each month, cumulated total
// cost and cumulated invoiced amounts, eight months at a time, moved month by month with the two
// arrow buttons. The chart can be copied to the clipboard and printed.
#include "projects/chart/ProGraphStore.h"
#include <QtCore/QPointF>
#include <QtCore/QStringList>
#include <QtWidgets/QDialog>
#include <vector>

class QAction;
class QBarCategoryAxis;
class QBarSeries;
class QBarSet;
class QChart;
class QChartView;
class QImage;
class QMenuBar;
class QScatterSeries;
class QToolBar;
class QToolButton;
class QValueAxis;
class StringGrid;

class TProGraphDlg : public QDialog {
    Q_OBJECT
public:
    explicit TProGraphDlg(QWidget* owner = nullptr);
    ~TProGraphDlg() override;

    // The project shown; set before the window is shown.
    int ProId = 0;

    // ---- components
    QMenuBar* MainMenu = nullptr;
    QAction *MnuBeenden = nullptr, *MnuGraphikDrucken = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QAction *AdvToolBarMenuButton1 = nullptr, *BtnDrucken = nullptr, *BtnHilfe = nullptr;
    QChartView* Chart1View = nullptr;
    QChart* Chart1 = nullptr;
    QScatterSeries* BarBE = nullptr;
    QBarSeries* Balken = nullptr;   // holds the four bar series below
    QBarSet *BarDL = nullptr, *BarHW = nullptr, *BarKOS = nullptr, *BarANZ = nullptr;
    QBarCategoryAxis* AchseUnten = nullptr;
    QValueAxis* AchseLinks = nullptr;
    QToolButton *BtnLeft = nullptr, *BtnRight = nullptr;
    StringGrid* Sg1 = nullptr;       // hidden: the month table as text

    // The window of months shown.
    int ErsterMonat = 0;
    int AnzahlMonate = 0;

    // The chart title's first line (also the print's letterhead title).
    QString TitelZeile() const { return m_titel; }
    const std::vector<ProGraphMonat>& Tabelle() const { return m_tabelle; }

    // Loads the project and its month table, places the window of months and draws it.
    void FormActivate();
    void LadeVerlauf();
    void ZeigeVerlauf();
    int SucheMonatsZeile(const QDate& datum) const;
    void BtnLeftClick();
    void BtnRightClick();
    // Copies the chart as a picture.
    void AdvToolBarMenuButton1Click();
    // Opens the print dialog.
    void BtnDruckenClick();

    // The value labels of the order-intake points shown, left to right, in the money format.
    QStringList BestelleingangTexte() const;

    // The chart drawn as a picture of the given pixel size (white background), as it looks now.
    QImage ChartBild(const QSize& pixel);

    // The moment that decides the current month; tests fix it.
    std::function<QDateTime()> Jetzt = [] { return QDateTime::currentDateTime(); };

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void PfeileSetzen();
    void BeschrifteBestelleingang(const QList<QPointF>& punkte, const QStringList& texte);
    std::vector<ProGraphMonat> m_tabelle;
    // One label-only series per order-intake point: a point label can only show the point's
    // double, which the chart writes as "2.13638e+06"; each of these carries its exact text.
    QList<QScatterSeries*> m_beTexte;
    QString m_titel;
    bool m_verlassen = false;
};
