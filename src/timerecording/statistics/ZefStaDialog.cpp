/*
 * Shows one year's hours and costs, month by month, as a grid and as a stacked bar chart that
 * share one place in the window. Rechne starts each read: it sets the caption, shows empty figures
 * and hands the query to a background reader, whose result comes back through ZahlenDa into
 * m_statistik. ZeigeStatistik and FuelleChart both draw from that member, so grid and chart show
 * the same figures. Rows and chart series depend on the number of overhead positions, so
 * BaueZeilen has to run before the first Rechne.
 */
#include "timerecording/statistics/ZefStaDialog.h"
#include "core/data/DmZefDb.h"
#include "core/app/MainForm.h"
#include "core/data/DM1.h"
#include "core/data/Settings.h"
#include "core/forms/ImageLists.h"
#include "core/print/ChartBild.h"
#include "platform/Clock.h"
#include "platform/StringGrid.h"
#include "platform/ValueKind.h"
#include "platform/db/BackgroundReader.h"
#include "shared/VarGlobal.h"
#include "timerecording/statistics/PrinterZefUbDialog.h"
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLegend>
#include <QtCharts/QStackedBarSeries>
#include <QtCharts/QValueAxis>
#include <QtCore/QTimer>
#include <QtGui/QFontMetrics>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

// A replaceable source of today's date. The constructor takes the last year of the list from it,
// so a substitute has to be set before the window is made.
std::function<QDate()> TZefStaDlg::Heute = [] { return QDate::currentDate(); };

namespace {

constexpr int kHilfeNr = 60;
// Column 0 is the position, 1 its text, 2 to 13 are the months, 14 is the year's sum; 15 gets
// width 0 in SpaltenBreiten.
constexpr int kSpalten = 16;
const QColor kSummenFarbe(0xFB, 0xF5, 0xE1);   // $E1F5FB
const Decimal kNull(0, 2);

// The bars: customer projects first, then the overhead rows.
const QColor kFarben[11] = {QColor(0x4F, 0x81, 0xBD), QColor(0xC0, 0x50, 0x4D), QColor(0x9B, 0xBB, 0x59),
                            QColor(0x80, 0x64, 0xA2), QColor(0x4B, 0xAC, 0xC6), QColor(0xF7, 0x96, 0x46),
                            QColor(0x2C, 0x4D, 0x75), QColor(0x77, 0x2C, 0x2A), QColor(0x5F, 0x75, 0x30),
                            QColor(0xB6, 0x5C, 0x9F), QColor(0x9E, 0x9E, 0x9E)};

// Also formats the productivity. The trailing blank keeps a right-aligned figure off the cell's
// edge.
QString stunden(const Decimal& d) { return ValueKind::amountText(d, 2, MFormat) + " "; }
// Whole units: the currency stands in the row's text, so that a firm's yearly costs fit the column.
QString geld(const Decimal& d) { return ValueKind::amountText(d, 0, MFormat) + " "; }
Decimal positiv(const Decimal& d) { return d > kNull ? d : kNull; }

// A small bar chart for the chart button.
QIcon balkenSymbol()
{
    QPixmap bild(16, 16);
    bild.fill(Qt::transparent);
    QPainter p(&bild);
    p.fillRect(1, 9, 4, 6, kFarben[0]);
    p.fillRect(6, 4, 4, 11, kFarben[1]);
    p.fillRect(11, 7, 4, 8, kFarben[2]);
    p.setPen(Qt::darkGray);
    p.drawLine(0, 15, 15, 15);
    return QIcon(bild);
}

QAction* knopf(QToolBar* bar, const QIcon& icon, const QString& text, const QString& name, bool umschalten = false)
{
    QAction* a = bar->addAction(icon, text);
    a->setObjectName(name);
    a->setCheckable(umschalten);
    return a;
}

} // namespace

TZefStaDlg::TZefStaDlg(QWidget* owner) : TChildWindow("ZefStaDlg", owner)
{
    // Holds until FormActivate. Filling CB0 below changes its index, which would otherwise start
    // Timer1 and read the same year a second time.
    m_laden = true;
    QStyle* st = style();

    MainMenu = new QMenuBar(this);
    QMenu* datei = MainMenu->addMenu("&Datei");
    MnuBeenden = datei->addAction(ILMenus(MiSchliessen), "Beenden");
    MnuBeenden->setObjectName("MnuBeenden");
    QMenu* anzeige = MainMenu->addMenu("&Anzeige");
    MnuTabellenform = anzeige->addAction("Tabellenform");
    MnuTabellenform->setObjectName("MnuTabellenform");
    MnuTabellenform->setCheckable(true);
    MnuTabellenform->setChecked(true);
    MnuGraphik = anzeige->addAction("Graphik");
    MnuGraphik->setObjectName("MnuGraphik");
    MnuGraphik->setCheckable(true);
    MnuFilter = anzeige->addAction(ILMenus(MiFilter), "Filter");
    MnuFilter->setObjectName("MnuFilter");
    QMenu* drucken = MainMenu->addMenu("Drucken");
    MnuStatistikDrucken = drucken->addAction(ILMenus(MiDrucken), "Statistiktabelle drucken");
    MnuStatistikDrucken->setObjectName("MnuStatistikDrucken");

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName("ToolBar1");
    BtnPrev = knopf(ToolBar1, st->standardIcon(QStyle::SP_ArrowLeft), "Letztes Jahr", "BtnPrev");
    CB0 = new QComboBox(ToolBar1);
    CB0->setObjectName("CB0");
    CB0->setMinimumWidth(90);
    ToolBar1->addWidget(CB0);
    BtnNext = knopf(ToolBar1, st->standardIcon(QStyle::SP_ArrowRight), "Nächstes Jahr", "BtnNext");
    ToolBar1->addSeparator();
    BtnAnzeige = knopf(ToolBar1, ILMenus(MiFilter), "Anzeigefilter setzen", "BtnAnzeige");
    BtnTabelle = knopf(ToolBar1, st->standardIcon(QStyle::SP_FileDialogDetailedView), "Tabelle anzeigen", "BtnTabelle", true);
    BtnTabelle->setChecked(true);
    BtnGraphik = knopf(ToolBar1, balkenSymbol(), "Graphik anzeigen", "BtnGraphik", true);
    ToolBar1->addSeparator();
    BtnDrucken = knopf(ToolBar1, ILMenus(MiDrucken), "Daten drucken", "BtnDrucken");
    BtnHilfe = knopf(ToolBar1, st->standardIcon(QStyle::SP_DialogHelpButton), "Hilfe zum Thema", "BtnHilfe");
    ToolBar1->setToolButtonStyle(Qt::ToolButtonIconOnly);

    Sg1 = new StringGrid(kSpalten, 18, this);
    Sg1->setObjectName("Sg1");
    Sg1->setFixedRows(2);
    if (DM1) DM1->InitGrid(*Sg1);
    else ApplyStandardGridLook(*Sg1);
    Sg1->setEditable(false);

    Chart1 = new QChart;
    Chart1->setObjectName("Chart1");
    Chart1->setAnimationOptions(QChart::NoAnimation);
    Chart1->legend()->setAlignment(Qt::AlignBottom);
    Chart1->legend()->setVisible(true);
    Balken = new QStackedBarSeries;
    Chart1->addSeries(Balken);
    AchseUnten = new QBarCategoryAxis;
    AchseUnten->setTitleText("Monate");
    AchseLinks = new QValueAxis;
    AchseLinks->setTitleText("Auslastung in Stunden");
    AchseLinks->setLabelFormat("%.0f");
    Chart1->addAxis(AchseUnten, Qt::AlignBottom);
    Chart1->addAxis(AchseLinks, Qt::AlignLeft);
    // An axis can be attached only when it and the series are both in the chart. Without this the
    // bars would not follow the range set on AchseLinks.
    Balken->attachAxis(AchseUnten);
    Balken->attachAxis(AchseLinks);
    // Month names that are wider than a month's share of the plot stand upright instead of
    // being cut ("September...." ).
    connect(Chart1, &QChart::plotAreaChanged, this, [this](const QRectF&) { MonateAufrichten(); });
    // The view takes over the chart, and with it the series and both axes, so none of them needs
    // deleting here.
    Chart1View = new QChartView(Chart1, this);
    Chart1View->setObjectName("Chart1View");
    Chart1View->setRenderHint(QPainter::Antialiasing);
    Chart1View->hide();

    // Each change of CB0 starts the single shot again, so quick steps through several years end in
    // one read, for the last year reached.
    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setSingleShot(true);
    Timer1->setInterval(Clock::interval(100));

    // The chart lies over the grid's place.
    auto* flaeche = new QWidget(this);
    flaeche->setObjectName("Panel1");
    auto* fl = new QGridLayout(flaeche);
    fl->setContentsMargins(0, 0, 0, 0);
    fl->addWidget(Sg1, 0, 0);
    fl->addWidget(Chart1View, 0, 0);
    auto* vl = new QVBoxLayout(this);
    vl->setContentsMargins(0, 0, 0, 0);
    vl->setSpacing(0);
    vl->setMenuBar(MainMenu);
    vl->addWidget(ToolBar1);
    vl->addWidget(flaeche, 1);

    connect(MnuBeenden, &QAction::triggered, this, &TChildWindow::CloseFrame);
    connect(MnuTabellenform, &QAction::triggered, this, [this] { ZeigeGraphik(false); });
    connect(MnuGraphik, &QAction::triggered, this, [this] { ZeigeGraphik(true); });
    // The signal comes from a user's click and not from setChecked, so ZeigeGraphik can set all
    // four actions without being called again. The flag is the state after the click: pressing
    // BtnTabelle while it is down gives false and therefore switches to the chart. The menu
    // entries, in contrast, choose their own view whatever their check mark was.
    connect(BtnTabelle, &QAction::triggered, this, [this](bool an) { ZeigeGraphik(!an); });
    connect(BtnGraphik, &QAction::triggered, this, [this](bool an) { ZeigeGraphik(an); });
    connect(MnuFilter, &QAction::triggered, this, &TZefStaDlg::BtnAnzeigeClick);
    connect(BtnAnzeige, &QAction::triggered, this, &TZefStaDlg::BtnAnzeigeClick);
    connect(BtnPrev, &QAction::triggered, this, &TZefStaDlg::BtnPrevClick);
    connect(BtnNext, &QAction::triggered, this, &TZefStaDlg::BtnNextClick);
    connect(BtnDrucken, &QAction::triggered, this, &TZefStaDlg::BtnDruckenClick);
    connect(MnuStatistikDrucken, &QAction::triggered, this, &TZefStaDlg::BtnDruckenClick);
    connect(BtnHilfe, &QAction::triggered, this, [this] {
        AktHilfeNr = kHilfeNr;
        if (MainForm) MainForm->HilfethemenClick();
    });
    connect(CB0, &QComboBox::currentIndexChanged, this, [this] {
        PfeileSetzen();
        if (!m_laden) Timer1->start();
    });
    connect(Timer1, &QTimer::timeout, this, &TZefStaDlg::JahrWechsel);
    connect(Sg1, &StringGrid::widthChanged, this, &TZefStaDlg::SpaltenBreiten);

    SetHilfeNr(kHilfeNr);
    AktHilfeNr = kHilfeNr;
    setWindowIcon(ILZeltoKlein(MenNr()));
    m_leser = std::make_unique<zdb::BackgroundReader>(DM1->DBProf.connection());
    // Arrived or failed: the window is itself again.
    connect(m_leser.get(), &zdb::BackgroundReader::arrived, this, [this] {
        for (QWidget* w : {static_cast<QWidget*>(Sg1), static_cast<QWidget*>(Chart1View)}) w->unsetCursor();
        BtnDrucken->setEnabled(true);
        MnuStatistikDrucken->setEnabled(true);
    });

    {
        ZefStaStore store(DM1->IB1);
        // Read once per window. The rows, the chart series and the copy given to the background
        // read all follow this list and its order.
        m_positionen = store.GkPositionen();
    }
    BaueZeilen();

    // The years from the first year of time recording (setting 60) up to this one.
    const int diesesJahr = Heute().year();
    int erstes = Settings::toInt(60, 0);
    // A first year that fails the table check, such as a missing setting that came back as 0,
    // gives way to ZefStartJahr, or to 2003 when that fails too.
    if (!TDBZef::JahrMitTabellen(erstes)) erstes = TDBZef::JahrMitTabellen(ZefStartJahr) ? ZefStartJahr : 2003;
    // A first year after the current one would leave the list empty; capped, it holds at least the
    // current year.
    erstes = std::min(erstes, diesesJahr);
    for (int j = erstes; j <= diesesJahr; ++j) CB0->addItem(QString::number(j));
    CB0->setCurrentIndex(CB0->count() - 1);
    // Set directly, because m_laden keeps the timer still and JahrWechsel does not run for the
    // selection made above.
    Jahr = diesesJahr;
    PfeileSetzen();

    Filter = AswFilter{};
    InitFonts();
    Rechne();
    SpaltenBreiten();
}

// Defined here, where BackgroundReader is a complete type, as the unique_ptr needs to delete it.
TZefStaDlg::~TZefStaDlg() = default;

bool TZefStaDlg::Laedt() const { return m_leser->busy(); }

void TZefStaDlg::FormActivate()
{
    TChildWindow::FormActivate();
    // From the first activation on, a change of CB0 leads to a read.
    m_laden = false;
}

// Lays out the grid for n overhead positions. Rows 0 and 1 are the head, 2 to n + 1 the positions,
// and the sums follow at fixed distances from n with blank rows between the blocks. For n = 5 the
// positions fill rows 2 to 6, their sum stands in row 8, the productivity in 15 and the total cost
// in 20, the last of 21 rows. ZeigeStatistik writes by the same offsets, so both must change
// together.
void TZefStaDlg::BaueZeilen()
{
    const int n = AnzGkPos();
    Sg1->splitAllCells();
    Sg1->setRowCount(n + 16);
    Sg1->clearCells();
    Sg1->setCell(0, 0, "Pos");
    Sg1->setCell(1, 0, "Positionsklartext");
    // The arguments are column, row, width and height. Both titles span the two head rows, because
    // row 1 is filled only under the months, with their week ranges.
    Sg1->mergeCells(0, 0, 1, 2);
    Sg1->mergeCells(1, 0, 1, 2);
    for (int m = 1; m <= 12; ++m) Sg1->setCell(m + 1, 0, QLocale(QLocale::German).standaloneMonthName(m));
    Sg1->setCell(14, 0, "Summe");
    for (int i = 0; i < n; ++i) {
        Sg1->setCell(0, i + 2, "[" + m_positionen[size_t(i)].Pos + "]");
        Sg1->setCell(1, i + 2, m_positionen[size_t(i)].Bezeichnung);
    }
    const QString w = MFormat.currencySymbol();
    auto band = [this](int row, const QString& text) {
        Sg1->setCell(0, row, text);
        Sg1->mergeCells(0, row, 2, 1);
    };
    band(n + 3, " Summe Gk-Stunden");
    Sg1->setRowTexts(n + 5, {"[---]", "Aufendungen Gk-Positionen [Std.]"});
    Sg1->setRowTexts(n + 6, {"[---]", "Kundenprojekte [Std.]"});
    band(n + 8, "Summe Stunden");
    band(n + 10, "Produktivität in %");
    Sg1->setRowTexts(n + 12, {"[---]", "Int. Kosten Gk-Positione [" + w + "]"});
    Sg1->setRowTexts(n + 13, {"[---]", "Int. Kosten Kundenprojekte [" + w + "]"});
    band(n + 15, "Summe Kosten Dienstleistungen [" + w + "]");

    for (int c = 0; c < kSpalten; ++c) {
        Sg1->setCellAlignment(c, 0, c == 1 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
        Sg1->setCellAlignment(c, 1, c == 1 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
    }
    for (int r = 2; r < n + 16; ++r) {
        // The bracket in the text decides: position numbers are centred, band titles and blank
        // rows stand left. The texts must therefore be set before this loop.
        Sg1->setCellAlignment(0, r, Sg1->cell(0, r).startsWith('[') ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
        for (int c = 2; c <= 14; ++c) Sg1->setCellAlignment(c, r, Qt::AlignRight | Qt::AlignVCenter);
        Sg1->setCellColor(14, r, kSummenFarbe);
    }
    for (int r : {n + 3, n + 8, n + 10, n + 15})
        for (int c = 0; c < kSpalten; ++c) Sg1->setCellColor(c, r, kSummenFarbe);

    // The chart's series follow the rows: with more than ten overhead rows the last series
    // takes the rest together.
    Balken->clear();
    // Clearing the series has deleted the old sets, so the pointers must not outlive them. A slot
    // that stays null stands for a series this window does not have, and FuelleChart skips it.
    for (QBarSet*& s : Series) s = nullptr;
    Series[0] = new QBarSet("Projekte");
    Series[0]->setObjectName("Series1");
    // Series k shows position k - 1, whose text stands in row k + 1. With n = 3 the slots 1 to 3
    // are used; with n = 12 the slots 1 to 9 show one position each and slot 10 takes positions 9
    // to 11 together.
    for (int k = 1; k <= 10 && k <= n; ++k) {
        QString titel = Sg1->cell(0, k + 1) + " " + Sg1->cell(1, k + 1);
        if (k == 10 && n > 10) titel = "[xxx] Diverse Positionen";
        Series[k] = new QBarSet(titel);
        Series[k]->setObjectName("Series" + QString::number(k + 1));
    }
    for (int k = 0; k < 11; ++k)
        if (Series[k]) {
            Series[k]->setColor(kFarben[k]);
            Series[k]->setBorderColor(kFarben[k].darker(130));
            // Balken owns the set from here on; Series only keeps a pointer for filling it. The
            // order of appending is the order of the stack, projects at the bottom.
            Balken->append(Series[k]);
        }
}

void TZefStaDlg::SetzeTitel()
{
    ZefStaStore store(DM1->IB1);
    // Must come before the chart title, which is built from the new caption and the year chosen in
    // CB0.
    SetCaption(store.Titel(Filter.MaTyp, Filter.MaTypId));
    m_chartTitel = Caption() + " " + CB0->currentText();
    Chart1->setTitle(m_chartTitel);
}

void TZefStaDlg::Rechne()
{
    SetzeTitel();
    // Until the figures arrive the grid and the chart show none: not those of the year or scope
    // chosen before.
    m_statistik = ZefStatistik::Leer(Jahr, m_positionen);
    // Both displays index the hours by position, so even the empty figures must hold a row for
    // each of the n positions.
    ZeigeStatistik();
    FuelleChart();
    for (QWidget* w : {static_cast<QWidget*>(Sg1), static_cast<QWidget*>(Chart1View)}) w->setCursor(Qt::BusyCursor);
    // Printing now would give empty figures. The handler of the reader's arrived signal, set up in
    // the constructor, enables both actions again and removes the busy cursor.
    BtnDrucken->setEnabled(false);
    MnuStatistikDrucken->setEnabled(false);
    // The read gets copies, so that it does not touch the window's members while it runs in the
    // background.
    const int jahr = Jahr, typ = Filter.MaTyp;
    const QString schluessel = Filter.MaTypId;
    const std::vector<ZefStaPosition> positionen = m_positionen;
    m_leser->read<ZefStatistik>(
        [jahr, typ, schluessel, positionen](zdb::Transaction& tr) {
            // This store works in the reader's own transaction, not on the DM1->IB1 that the
            // window uses for caption and positions.
            return ZefStaStore(tr).Rechne(jahr, positionen, typ, schluessel);
        },
        [this](ZefStatistik s) { ZahlenDa(std::move(s)); });
}

void TZefStaDlg::ZahlenDa(ZefStatistik s)
{
    m_statistik = std::move(s);
    ZeigeStatistik();
    FuelleChart();
    // Comes last, since the widths are measured from the texts now in the cells.
    SpaltenBreiten();
}

void TZefStaDlg::ZeigeStatistik()
{
    const int n = AnzGkPos();
    const ZefStatistik& s = m_statistik;
    // Figures that are not above zero are not written below, so without this clearing a figure of
    // the previous year or scope would stay in its cell.
    for (int r = 2; r < n + 16; ++r)
        for (int c = 2; c < kSpalten; ++c) Sg1->setCell(c, r, QString());
    auto setze = [this](int c, int r, const Decimal& d, bool kosten = false) {
        if (d > kNull) Sg1->setCell(c, r, kosten ? geld(d) : stunden(d));
    };
    const std::array<ZefStaWochen, 12> wochen = ZefStaStore::Wochenbereiche(Jahr);
    std::vector<Decimal> jahrGk(size_t(n), kNull);
    Decimal jGkSumme = kNull, jKunden = kNull, jTotal = kNull, jGkKosten = kNull, jKuKosten = kNull, jKosten = kNull;
    for (int m = 0; m < 12; ++m) {
        const size_t mi = size_t(m);
        const int c = m + 2;
        Sg1->setCell(c, 1, "KW " + QString::number(wochen[mi].Von) + "-" + QString::number(wochen[mi].Bis));
        Decimal gk = kNull;
        for (int i = 0; i < n; ++i) {
            const Decimal& h = s.GkStunden[size_t(i)][mi];
            setze(c, i + 2, h);
            gk += positiv(h);
            jahrGk[size_t(i)] += positiv(h);
        }
        setze(c, n + 3, gk);
        // The same sum stands twice: once under the list of positions and once beside the customer
        // hours it is compared with.
        setze(c, n + 5, gk);
        const Decimal kunden = positiv(s.KundenStunden[mi]);
        setze(c, n + 6, kunden);
        const Decimal total = gk + kunden;
        // The share is worked out only when there are hours to divide by. With 40.00 overhead and
        // 120.00 customer hours the total is 160.00 and the productivity 75. It bypasses setze, so
        // a month with overhead hours alone gets its zero written instead of an empty cell.
        if (total > kNull) {
            setze(c, n + 8, total);
            Sg1->setCell(c, n + 10, stunden(ZefStaStore::Prozent(kunden, total)));
        }
        const Decimal gkK = positiv(s.GkKosten[mi]), kuK = positiv(s.KundenKosten[mi]);
        setze(c, n + 12, gkK, true);
        setze(c, n + 13, kuK, true);
        // Added before the amounts are cut to whole units, so the sum may differ by one from the
        // two figures shown above it.
        setze(c, n + 15, gkK + kuK, true);
        jGkSumme += gk;
        jKunden += kunden;
        jTotal += total;
        jGkKosten += gkK;
        jKuKosten += kuK;
        jKosten += gkK + kuK;
    }
    for (int i = 0; i < n; ++i) setze(14, i + 2, jahrGk[size_t(i)]);
    setze(14, n + 3, jGkSumme);
    setze(14, n + 5, jGkSumme);
    setze(14, n + 6, jKunden);
    setze(14, n + 8, jTotal);
    // Taken from the year's hours, not as the mean of the months: 10 of 20 hours in one month and
    // 90 of 100 in another give 100 of 120, about 83.33, not 70.
    if (jGkSumme + jKunden > kNull) Sg1->setCell(14, n + 10, stunden(ZefStaStore::Prozent(jKunden, jGkSumme + jKunden)));
    setze(14, n + 12, jGkKosten, true);
    setze(14, n + 13, jKuKosten, true);
    setze(14, n + 15, jKosten, true);
}

void TZefStaDlg::MonateAufrichten()
{
    const QStringList monate = AchseUnten->categories();
    // The plot area can change before FuelleChart has set the month names; the division below
    // needs at least one.
    if (monate.isEmpty()) return;
    const QFontMetrics fm(AchseUnten->labelsFont());
    int breitester = 0;
    for (const QString& m : monate) breitester = std::max(breitester, fm.horizontalAdvance(m));
    const qreal platz = Chart1->plotArea().width() / monate.size();
    // Example: a plot 600 pixels wide leaves 50 per month, so a widest name of 62 pixels turns all
    // labels upright. The average character width keeps neighbouring names apart.
    const int winkel = breitester + fm.averageCharWidth() <= platz ? 0 : -90;
    // A new angle can change the plot area and so call this method again; the comparison ends that
    // circle.
    if (AchseUnten->labelsAngle() != winkel) AchseUnten->setLabelsAngle(winkel);
}

void TZefStaDlg::FuelleChart()
{
    const int n = AnzGkPos();
    const ZefStatistik& s = m_statistik;
    QStringList monate;
    // Two digits with a leading zero: 2005 gives "05" and the label "Januar.05".
    const QString jj = QString::number(Jahr % 100).rightJustified(2, '0');
    const QLocale deutsch(QLocale::German);
    for (int m = 1; m <= 12; ++m) monate << deutsch.standaloneMonthName(m) + "." + jj;
    AchseUnten->setCategories(monate);
    // Called here as well, because new names need not change the plot area and so may not raise
    // its signal.
    MonateAufrichten();
    double hoechster = 0;
    std::array<double, 12> summe{};
    // Fills one series and adds its bars to the height of each month's stack. The old values go
    // first, so that a set holds twelve values however often the chart is filled.
    auto werte = [&](QBarSet* set, const std::function<Decimal(size_t)>& wert) {
        if (!set) return;
        set->remove(0, set->count());
        for (size_t m = 0; m < 12; ++m) {
            const double v = positiv(wert(m)).toDouble();
            set->append(v);
            summe[m] += v;
        }
    };
    werte(Series[0], [&](size_t m) { return s.KundenStunden[m]; });
    for (int k = 1; k <= 10 && k <= n; ++k) {
        if (k == 10 && n > 10)
            werte(Series[k], [&](size_t m) {
                Decimal rest = kNull;
                // Index 9 is the tenth position, the first without a series of its own. Each one
                // is cut off at zero before adding, so the collected bar agrees with the grid's
                // sums.
                for (int i = 9; i < n; ++i) rest += positiv(s.GkStunden[size_t(i)][m]);
                return rest;
            });
        else
            werte(Series[k], [&](size_t m) { return s.GkStunden[size_t(k - 1)][m]; });
    }
    for (double v : summe) hoechster = std::max(hoechster, v);
    // The axis follows the tallest stack, not the tallest single bar, with 5 % to spare: 200 hours
    // give 210, which applyNiceNumbers then widens to round ticks. A year without hours gets 0 to
    // 10, since a range of no height could not be drawn.
    AchseLinks->setRange(0, hoechster > 0 ? hoechster * 1.05 : 10);
    AchseLinks->applyNiceNumbers();
}

void TZefStaDlg::BtnAnzeigeClick()
{
    // When the dialog returns false, the figures on display stay and nothing is read.
    if (!TAswFilDlg::Waehle(this, " Filter Auslastungsübersicht.....", Filter)) return;
    Rechne();
}

void TZefStaDlg::PfeileSetzen()
{
    // The years ascend in CB0, so index 0 is the earliest. With no entry selected the index is -1
    // and both arrows are off.
    BtnPrev->setEnabled(CB0->currentIndex() > 0);
    BtnNext->setEnabled(CB0->currentIndex() >= 0 && CB0->currentIndex() < CB0->count() - 1);
}

void TZefStaDlg::BtnPrevClick()
{
    // Only the selection moves here; its signal starts Timer1, and JahrWechsel then reads the
    // year.
    if (CB0->currentIndex() > 0) CB0->setCurrentIndex(CB0->currentIndex() - 1);
    PfeileSetzen();
}

void TZefStaDlg::BtnNextClick()
{
    if (CB0->currentIndex() < CB0->count() - 1) CB0->setCurrentIndex(CB0->currentIndex() + 1);
    PfeileSetzen();
}

void TZefStaDlg::JahrWechsel()
{
    Timer1->stop();
    bool ok = false;
    // With nothing selected the text is empty and the conversion fails, which leaves year and
    // figures as they are.
    const int j = CB0->currentText().toInt(&ok);
    if (!ok) return;
    Jahr = j;
    Rechne();
    // Takes the focus from CB0, so that the arrow keys no longer change the year.
    if (GraphikModus()) Chart1View->setFocus();
    else Sg1->setFocus();
}

bool TZefStaDlg::GraphikModus() const { return BtnGraphik->isChecked(); }

// Sets buttons, menu entries and both views together. GraphikModus reads the state back from
// BtnGraphik, so a change of view has to go through here.
void TZefStaDlg::ZeigeGraphik(bool graphik)
{
    BtnGraphik->setChecked(graphik);
    BtnTabelle->setChecked(!graphik);
    MnuGraphik->setChecked(graphik);
    MnuTabellenform->setChecked(!graphik);
    Chart1View->setVisible(graphik);
    Sg1->setVisible(!graphik);
}

void TZefStaDlg::BtnDruckenClick()
{
    TPrinterZefUbDlg dlg(this);
    dlg.Graph = GraphikModus();
    dlg.AnzGkPos = AnzGkPos();
    dlg.Titel = Caption();
    // The dialog reads the grid and chart through this pointer while it runs; being modal and
    // local, it is gone before the window is used again.
    dlg.Statistik = this;
    dlg.adjustSize();
    // Centred across the client area, with a third of the free height above: 900 high and a dialog
    // of 300 leave 600, so it starts 200 below the top.
    dlg.move(ClientLinks + (ClientRechts - ClientLinks - dlg.width()) / 2,
             ClientOben + (ClientUnten - ClientOben - dlg.height()) / 3);
    TMainForm::ExecModal(dlg);
}

QImage TZefStaDlg::ChartBild(const QSize& pixel) { return ChartAlsBild(*Chart1, pixel); }

void TZefStaDlg::SpaltenBreiten()
{
    // The figure columns are as wide as their longest figure needs, at least 80 (the sum 100):
    // the costs of a whole firm do not fit into 80 pixels.
    const QFontMetrics fm(Sg1->font());
    // Measures every row, the head included, so long month names and week ranges count too; 12
    // pixels are added as margin.
    auto noetig = [&](int c, int mindestens) {
        int b = mindestens;
        for (int r = 0; r < Sg1->rowCount(); ++r) b = std::max(b, fm.horizontalAdvance(Sg1->cell(c, r)) + 12);
        return b;
    };
    // Starts with the 50 of column 0. With all months at 80 and the sum at 100 it reaches 1110, so
    // a view 1300 wide leaves 188 for the text column. In a narrow view that column keeps 150 and
    // the grid becomes wider than the view.
    int belegt = 50;
    Sg1->setColWidth(15, 0);
    Sg1->setColWidth(0, 50);
    for (int c = 2; c <= 14; ++c) {
        const int b = noetig(c, c == 14 ? 100 : 80);
        Sg1->setColWidth(c, b);
        belegt += b;
    }
    // The text column takes the rest, so that all fifteen columns stay in view.
    Sg1->setColWidth(1, std::max(150, Sg1->viewport()->width() - belegt - 2));
}
