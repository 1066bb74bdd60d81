/*
 * Shows the monthly amounts of one project as a chart, four of them as bars and the order intake
 * as squares, for a range of months that two arrow buttons shift. FormActivate reads project and
 * month table from the database, chooses the first range and draws. Scrolling then redraws from
 * m_tabelle without a new query. ErsterMonat and AnzahlMonate describe the range and are shared by
 * drawing and arrows. ProId must be set before the window is shown, since showing it triggers the
 * load, as does coming back to it later.
 */
#include "projects/chart/ProGraphDialog.h"
#include "core/app/MainForm.h"
#include "core/data/DM1.h"
#include "core/forms/FmBldDialog.h"
#include "core/forms/ImageLists.h"
#include "core/print/ChartBild.h"
#include "platform/StringGrid.h"
#include "platform/ValueKind.h"
#include "projects/chart/PrinterProGraphDialog.h"
#include "shared/VarGlobal.h"
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLegend>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGraphicsLayout>
#include <QtWidgets/QGraphicsScene>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>

namespace {

// The series' colours.
const QColor kBestelleingang(0x84, 0x84, 0xFF);   // $FF8484
// The values at the line ends list the bytes as blue, green, red, the reverse of the QColor
// arguments.
const QColor kDienstleistung(0xFF, 0xFF, 0xCA);   // $CAFFFF
const QColor kHardware(0x00, 0xD9, 0xD9);         // $D9D900
const QColor kKosten(0xFF, 0xA6, 0xA6);           // $A6A6FF
const QColor kAnzahlung(0x80, 0xFF, 0x80);        // $80FF80

// For plotting only. Texts are made from the Decimal itself, so the inexactness of double does not
// reach them.
double wert(const Decimal& d) { return d.toDouble(); }

// The set is created without a parent; the bar series takes ownership when it is appended.
QBarSet* balken(const QString& titel, const QColor& farbe)
{
    auto* s = new QBarSet(titel);
    s->setColor(farbe);
    s->setBorderColor(farbe.darker(140));
    return s;
}

} // namespace

TProGraphDlg::TProGraphDlg(QWidget* owner) : QDialog(owner)
{
    setObjectName("ProGraphDlg");
    setWindowTitle("Projektkostenverlauf");
    setWindowIcon(ILZeltoKlein(AktMenNr));

    MainMenu = new QMenuBar(this);
    QMenu* datei = MainMenu->addMenu("&Datei");
    // "Graphik drucken" is there as the window always had it and does nothing (the toolbar
    // prints); "Beenden" closes the window.
    MnuGraphikDrucken = datei->addAction("Graphik drucken");
    MnuGraphikDrucken->setObjectName("MnuGraphikDrucken");
    MnuBeenden = datei->addAction("Beenden");
    MnuBeenden->setObjectName("MnuBeenden");
    connect(MnuBeenden, &QAction::triggered, this, &QDialog::close);

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName("ToolBar1");
    QStyle* st = style();
    AdvToolBarMenuButton1 = ToolBar1->addAction(ILMenus(MiKopieren), "In Zwischenablage kopieren");
    AdvToolBarMenuButton1->setObjectName("AdvToolBarMenuButton1");
    BtnDrucken = ToolBar1->addAction(ILMenus(MiDrucken), "Daten drucken");
    BtnDrucken->setObjectName("BtnDrucken");
    ToolBar1->addSeparator();
    BtnHilfe = ToolBar1->addAction(st->standardIcon(QStyle::SP_DialogHelpButton), "Hilfe zum Thema");
    BtnHilfe->setObjectName("BtnHilfe");

    // No parent here: the QChartView created below takes ownership of the chart.
    Chart1 = new QChart;
    Chart1->setObjectName("Chart1");
    Chart1->legend()->setAlignment(Qt::AlignBottom);
    Chart1->legend()->setVisible(true);
    Chart1->setAnimationOptions(QChart::NoAnimation);

    Balken = new QBarSeries;
    // The four bars of a month together take half of its width on the axis.
    Balken->setBarWidth(0.5);
    BarDL = balken("Plan-Istkosten DL", kDienstleistung);
    BarHW = balken("Plan-Istkosten HW", kHardware);
    BarKOS = balken("Summe Kosten", kKosten);
    BarANZ = balken("Anzahlungen", kAnzahlung);
    for (QBarSet* s : {BarDL, BarHW, BarKOS, BarANZ}) Balken->append(s);

    BarBE = new QScatterSeries;
    BarBE->setName("Bestelleingang");
    BarBE->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
    BarBE->setMarkerSize(11);
    BarBE->setColor(kBestelleingang);
    BarBE->setBorderColor(kBestelleingang.darker(140));
    // The values are labelled by the series of BeschrifteBestelleingang, which follow this one's font.
    BarBE->setPointLabelsVisible(false);
    BarBE->setPointLabelsClipping(false);
    connect(BarBE, &QXYSeries::pointLabelsFontChanged, this, [this](const QFont& f) {
        for (QScatterSeries* s : m_beTexte) s->setPointLabelsFont(f);
    });

    Chart1->addSeries(Balken);
    Chart1->addSeries(BarBE);
    AchseUnten = new QBarCategoryAxis;
    AchseUnten->setTitleText("Zeitachse");
    AchseLinks = new QValueAxis;
    AchseLinks->setTitleText("Beträge in sFr.");
    AchseLinks->setLabelFormat("%.0f");
    Chart1->addAxis(AchseUnten, Qt::AlignBottom);
    Chart1->addAxis(AchseLinks, Qt::AlignLeft);
    // attachAxis works only when series and axis both belong to the chart, so this has to follow
    // addSeries and addAxis.
    for (QAbstractSeries* s : std::initializer_list<QAbstractSeries*>{Balken, BarBE}) {
        s->attachAxis(AchseUnten);
        s->attachAxis(AchseLinks);
    }

    Chart1View = new QChartView(Chart1, this);
    Chart1View->setObjectName("Chart1View");
    Chart1View->setRenderHint(QPainter::Antialiasing);
    Chart1View->setRubberBand(QChartView::NoRubberBand);

    BtnLeft = new QToolButton(this);
    BtnLeft->setObjectName("BtnLeft");
    BtnLeft->setArrowType(Qt::LeftArrow);
    BtnRight = new QToolButton(this);
    BtnRight->setObjectName("BtnRight");
    BtnRight->setArrowType(Qt::RightArrow);

    // Text copy of the month table, one row per month. It is hidden and in no layout, and the
    // drawing does not read it.
    Sg1 = new StringGrid(7, 1, this);
    Sg1->setObjectName("Sg1");
    Sg1->setFixedRows(0);
    Sg1->hide();

    auto* pfeile = new QHBoxLayout;
    pfeile->addWidget(BtnLeft);
    pfeile->addStretch(1);
    pfeile->addWidget(BtnRight);
    auto* vl = new QVBoxLayout(this);
    vl->setContentsMargins(0, 0, 0, 4);
    vl->setMenuBar(MainMenu);
    vl->addWidget(ToolBar1);
    vl->addWidget(Chart1View, 1);
    vl->addLayout(pfeile);

    connect(AdvToolBarMenuButton1, &QAction::triggered, this, &TProGraphDlg::AdvToolBarMenuButton1Click);
    connect(BtnDrucken, &QAction::triggered, this, &TProGraphDlg::BtnDruckenClick);
    connect(BtnLeft, &QToolButton::clicked, this, &TProGraphDlg::BtnLeftClick);
    connect(BtnRight, &QToolButton::clicked, this, &TProGraphDlg::BtnRightClick);

    TFmBldDlg::InitFormFonts(this);
    resize(1000, 640);
}

TProGraphDlg::~TProGraphDlg() = default;

void TProGraphDlg::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FormActivate();
}

// m_verlassen is set when the window loses activation and cleared on return, so each return loads
// once. The reload also puts the months shown back to the starting range.
void TProGraphDlg::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    if (e->type() != QEvent::ActivationChange) return;
    // Coming back (from the print dialog, another program): the data may have changed meanwhile.
    if (!isActiveWindow()) m_verlassen = true;
    else if (m_verlassen && isVisible()) {
        m_verlassen = false;
        FormActivate();
    }
}

// The order matters: the table must be loaded before the starting range can be worked out from its
// size and the current month's row, and drawing and arrows need that range. If the project is not
// found, the chart keeps its previous title and the remaining steps still run.
void TProGraphDlg::FormActivate()
{
    ProGraphStore store(DM1->IB1);
    const ProGraphProjekt p = store.Projekt(ProId);
    if (p.Gefunden) {
        m_titel = "[" + p.Nummer + "] " + p.Firma + " / " + p.Bezeichnung;
        Chart1->setTitle(m_titel + "\n  ");
    }
    LadeVerlauf();
    const ProGraphStore::Fenster f =
        ProGraphStore::StartFenster(int(m_tabelle.size()), SucheMonatsZeile(Jetzt().date()));
    ErsterMonat = f.ErsterMonat;
    AnzahlMonate = f.AnzahlMonate;
    ZeigeVerlauf();
    PfeileSetzen();
    setWindowTitle(p.NachAufwand ? "Projektkostenverlauf Verrechnung nach Aufwand"
                                 : "Projektkostenverlauf Verrechnung pauschal");
}

void TProGraphDlg::LadeVerlauf()
{
    BarBE->clear();
    // remove(0, count()) empties a set but keeps the object with its colour and legend entry.
    for (QBarSet* s : {BarDL, BarHW, BarKOS, BarANZ}) s->remove(0, s->count());
    ProGraphStore store(DM1->IB1);
    // The store gets the same clock that FormActivate uses to find the current month, so both
    // agree on today.
    store.Jetzt = Jetzt;
    m_tabelle = store.LadeVerlauf(ProId);

    Sg1->setRowCount(int(m_tabelle.size()));
    for (int i = 0; i < int(m_tabelle.size()); ++i) {
        const ProGraphMonat& m = m_tabelle[size_t(i)];
        Sg1->setRowTexts(i, {QString::number(m.Jahr), QString::number(m.Monat),
                             ProGraphStore::Allgemein(m.Bestelleingang), ProGraphStore::Allgemein(m.Dienstleistungen),
                             ProGraphStore::Allgemein(m.Hardware), ProGraphStore::Allgemein(m.Gesamtkosten),
                             ProGraphStore::Allgemein(m.Anzahlungen)});
    }
}

// Draws the months from ErsterMonat up to, but not including, ErsterMonat + AnzahlMonate, cut to
// the table. With 20 months, first month 12 and a count of 12, the end is min(24, 20) = 20, so
// rows 12 to 19 appear at x = 0 to 7.
void TProGraphDlg::ZeigeVerlauf()
{
    BarBE->clear();
    for (QBarSet* s : {BarDL, BarHW, BarKOS, BarANZ}) s->remove(0, s->count());
    QStringList monate;
    QList<QPointF> bePunkte;
    QStringList beTexte;
    // Starting both at 0 keeps the zero line in view even when all amounts lie on one side of it.
    double tief = 0, hoch = 0;
    const int ende = std::min(ErsterMonat + AnzahlMonate, int(m_tabelle.size()));
    for (int i = std::max(ErsterMonat, 0); i < ende; ++i) {
        const ProGraphMonat& m = m_tabelle[size_t(i)];
        // Taken before the month is appended, so it is the month's index on the category axis, not
        // in the table. That puts the square in the middle of its group of bars.
        const int x = int(monate.size());
        monate << m.Mitte().toString("dd.MM.yy");
        BarBE->append(x, wert(m.Bestelleingang));
        bePunkte << QPointF(x, wert(m.Bestelleingang));
        beTexte << ValueKind::amountText(m.Bestelleingang, 2, MFormat);
        BarKOS->append(wert(m.Gesamtkosten));
        BarDL->append(wert(m.Dienstleistungen));
        BarHW->append(wert(m.Hardware));
        BarANZ->append(wert(m.Anzahlungen));
        // The bars stand side by side and are not stacked, so the largest single amount sets the
        // height, not a sum.
        for (const Decimal& d : {m.Bestelleingang, m.Gesamtkosten, m.Dienstleistungen, m.Hardware, m.Anzahlungen}) {
            tief = std::min(tief, wert(d));
            hoch = std::max(hoch, wert(d));
        }
    }
    // append() adds to the existing categories and skips a text already there, so the old months
    // must go first. The year in the text keeps the same month of two years apart.
    AchseUnten->clear();
    AchseUnten->append(monate);
    BeschrifteBestelleingang(bePunkte, beTexte);
    // Room above the highest point for its label.
    if (hoch <= tief) hoch = tief + 100;
    // With no months, or only zero amounts, the range starts as 0 to 100 and becomes 0 to 110.
    // With -200 and 1000 the top is 1000 + 120 = 1120. applyNiceNumbers then adjusts the limits to
    // round values.
    AchseLinks->setRange(tief, hoch + (hoch - tief) * 0.1);
    AchseLinks->applyNiceNumbers();
}

// A label format applies to a whole series, so each point gets a series of its own to carry its
// own text. `texte` must have an entry for every point. The series are rebuilt on each drawing.
void TProGraphDlg::BeschrifteBestelleingang(const QList<QPointF>& punkte, const QStringList& texte)
{
    for (QScatterSeries* s : m_beTexte) {
        Chart1->removeSeries(s);
        // removeSeries hands ownership back, so the series has to be deleted here.
        delete s;
    }
    // The pointers are dead now, and the font handler and BestelleingangTexte both walk this list.
    m_beTexte.clear();
    for (int i = 0; i < punkte.size(); ++i) {
        auto* s = new QScatterSeries;
        s->setMarkerSize(11);
        // The marker is invisible: the square comes from BarBE, this series adds only the label.
        s->setColor(Qt::transparent);
        s->setBorderColor(Qt::transparent);
        s->append(punkte[i]);
        // No placeholder in the format: the label is the text itself.
        s->setPointLabelsFormat(texte[i]);
        s->setPointLabelsFont(BarBE->pointLabelsFont());
        s->setPointLabelsColor(BarBE->pointLabelsColor());
        s->setPointLabelsClipping(false);
        s->setPointLabelsVisible(true);
        Chart1->addSeries(s);
        s->attachAxis(AchseUnten);
        s->attachAxis(AchseLinks);
        // The legend entry exists only once the series is in the chart. Hidden, it leaves the
        // legend with the five named series.
        for (QLegendMarker* m : Chart1->legend()->markers(s)) m->setVisible(false);
        m_beTexte << s;
    }
}

// Read back from the label series, so the result is what the chart shows now, one text per visible
// month from left to right.
QStringList TProGraphDlg::BestelleingangTexte() const
{
    QStringList r;
    for (const QScatterSeries* s : m_beTexte) r << s->pointLabelsFormat();
    return r;
}

int TProGraphDlg::SucheMonatsZeile(const QDate& datum) const
{
    return ProGraphStore::SucheMonatsZeile(m_tabelle, datum);
}

// With 20 months and 12 shown, the left arrow is off at first month 0 and the right one at 8,
// because 8 + 12 reaches the end.
void TProGraphDlg::PfeileSetzen()
{
    BtnLeft->setEnabled(ErsterMonat > 0);
    BtnRight->setEnabled(ErsterMonat + AnzahlMonate < int(m_tabelle.size()));
}

// The limit is tested here too, so a call that does not come from the button cannot move the range
// below 0.
void TProGraphDlg::BtnLeftClick()
{
    if (ErsterMonat > 0) {
        --ErsterMonat;
        ZeigeVerlauf();
    }
    PfeileSetzen();
}

void TProGraphDlg::BtnRightClick()
{
    if (ErsterMonat + AnzahlMonate < int(m_tabelle.size())) {
        // Only the start moves; the number of months shown stays the same.
        ++ErsterMonat;
        ZeigeVerlauf();
    }
    PfeileSetzen();
}

void TProGraphDlg::AdvToolBarMenuButton1Click()
{
    // Copies the view at its size on the screen, whereas ChartBild renders at a size given by the
    // caller.
    if (QClipboard* cb = QGuiApplication::clipboard()) cb->setPixmap(Chart1View->grab());
}

void TProGraphDlg::BtnDruckenClick()
{
    TPrinterProGraphDlg dlg(this);
    dlg.Graph = this;
    // The size must be final before the centring below, which works with half the width and
    // height. On a screen with its centre at x = 959, a dialog 400 wide starts at 759. Without an
    // active window the dialog is not moved.
    dlg.adjustSize();
    if (QWidget* w = QApplication::activeWindow(); w && w->screen()) {
        const QRect s = w->screen()->availableGeometry();
        dlg.move(s.center() - QPoint(dlg.width() / 2, dlg.height() / 2));
    }
    TMainForm::ExecModal(dlg);
}

// Works on the live chart, so the picture contains the months currently scrolled to.
QImage TProGraphDlg::ChartBild(const QSize& pixel) { return ChartAlsBild(*Chart1, pixel); }
