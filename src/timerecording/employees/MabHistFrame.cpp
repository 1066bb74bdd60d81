/*
 * Shows the yearly holiday or flextime balances of one employee, as m_art says, in a grid above a
 * chart, and takes new start values. Lade fills both for a given Zustand and keeps it, so that
 * later reloads run under the same settings. A typed value goes through the binding to
 * ZelleBearbeitet, which hands it to m_store; Speichern stores it, regenerates the target hours of
 * the years concerned and reloads, while Verwerfen drops it. The button of a row opens
 * StartwertDialog instead, after typed values have been saved.
 */
#include "timerecording/employees/MabHistFrame.h"
#include "core/data/DM1.h"
#include "core/data/DmZefDb.h"
#include "core/data/Settings.h"
#include "platform/GridBinding.h"
#include "platform/MsgBox.h"
#include "platform/StringGrid.h"
#include "platform/ValueKind.h"
#include "timerecording/employees/MabDatStore.h"
#include "platform/WaitCursor.h"
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QDateTimeAxis>
#include <QtCharts/QLegend>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <QtCore/QLocale>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>

// Shared by all frames and set from outside; as long as it is empty the buttons stay disabled and
// SetzenClick does nothing.
MabHistFrame::StartwertFn MabHistFrame::StartwertDialog;

namespace {

const ValueKind& stunden()
{
    static const ValueKind k = ValueKind::amount(2, 12);
    return k;
}

// A missing balance gives an empty cell, not zero; 12.5 reads "12.50  Std.  ", the blanks behind
// it keeping the text off the right edge.
QString stundenText(const std::optional<Decimal>& v) { return v ? v->toString(2) + "  Std.  " : QString(); }

// The month label of the charts' axes.
QString monat(const QDate& d) { return QLocale(QLocale::German, QLocale::Switzerland).toString(d, "MMM/yyyy"); }

}

MabHistFrame::MabHistFrame(Art art, QWidget* parent) : QWidget(parent), m_art(art)
{
    const bool ferien = art == Art::Ferien;
    setObjectName(ferien ? "MabHistFer" : "MabHistGlaz");
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    const int spalten = ferien ? 6 : 5;
    Sg = new StringGrid(spalten, 2, this);
    Sg->setObjectName(ferien ? "SgFer" : "SgGlaz");
    Sg->setFixedRows(1);
    if (DM1) DM1->InitGrid(*Sg);
    // These settings come after InitGrid so that they have the last word over it.
    Sg->setRowSelect(false);
    Sg->setSortOnHeaderClick(false);
    const QStringList kopf = ferien ? QStringList{"Jahr", "Jahresguthaben", "Stand 1.Januar", "Stand 31. Dezember",
                                                  "Startwert setzen", ""}
                                    : QStringList{"Jahr", "Stand 1.Januar", "Stand 31. Dezember", "Startwert setzen", ""};
    for (int c = 0; c < spalten; ++c) {
        Sg->setCell(c, 0, kopf[c]);
        Sg->setCellAlignment(c, 0, Qt::AlignCenter);
        const bool mitte = c == JahrSpalte() || c == KnopfSpalte();
        Sg->setColAlignment(c, mitte ? Qt::AlignCenter : Qt::AlignRight | Qt::AlignVCenter);
    }
    // Column of width 0 that carries the personnel number of the row; SetzenClick reads it back
    // from there.
    Sg->setColWidth(PerNrSpalte(), 0);
    // The hook reads m_z when a cell is styled, so a new Lade takes effect without setting it
    // again. With old years locked and today in 2024, the text of 2022 and earlier gets the other
    // colour, that of 2023 stays black.
    Sg->setCellStyleHook([this](int col, int row, bool, StringGrid::CellStyle& s) {
        if (row < 1) return;
        const int jahr = Sg->cellInt(JahrSpalte(), row);
        if (col == KnopfSpalte()) s.background = palette().color(QPalette::Window);
        else s.background = Settings::colorFromStored(jahr == m_z.heute.year() ? 16119285 : 15793151);
        s.text = m_z.alteGesperrt && jahr < m_z.heute.year() - 1 ? Settings::colorFromStored(12632256) : QColor(Qt::black);
    });
    Sg->setEditable(true);
    m_bind = new GridBinding(Sg, this);
    m_bind->bind(StartSpalte(), ferien ? "ZEF_FERALT" : "ZEF_GLAZALT", stunden());
    m_bind->setUnit(StartSpalte(), "Std.");
    m_bind->setCanEditHook([this](int col, int row) { return col == StartSpalte() && ZeileOffen(row); });
    // Keeps the text from before the edit, which ZelleBearbeitet puts back when the value is not
    // taken.
    m_bind->setEditorHook([this](int col, int row, QWidget*) { m_vorher = Sg->cell(col, row); });
    connect(m_bind, &GridBinding::cellChanged, this, &MabHistFrame::ZelleBearbeitet);
    connect(Sg, &StringGrid::widthChanged, this, &MabHistFrame::Spaltenbreiten);
    Sg->setMinimumHeight(150);
    l->addWidget(Sg, 2);

    Chart = new QChart;
    Chart->setObjectName(ferien ? "ChartFer" : "ChartGlaz");
    Chart->setAnimationOptions(QChart::NoAnimation);
    Chart->setLocale(QLocale(QLocale::German, QLocale::Switzerland));   // month names of the axes
    Chart->legend()->setAlignment(Qt::AlignBottom);
    ChartView = new QChartView(Chart, this);
    ChartView->setObjectName(ferien ? "ChartFerView" : "ChartGlazView");
    ChartView->setRenderHint(QPainter::Antialiasing);
    ChartView->setMinimumHeight(220);
    l->addWidget(ChartView, 3);
}

QPushButton* MabHistFrame::SetzenKnopf(int row) const
{
    // The button sits inside a centring box, so it is looked up as a child of the cell's widget.
    // Note the order: the cell widget calls take the row first, cell and setCell the column first.
    QWidget* w = Sg->cellWidget(row, KnopfSpalte());
    return w ? w->findChild<QPushButton*>() : nullptr;
}

// Gives -1 when the year is not shown; the hidden filler row of an empty grid is not matched.
// ZeileOffen and SetzenClick both turn away rows below 1, so the result can be passed on
// unchecked.
int MabHistFrame::ZeileVon(int jahr) const
{
    for (int r = 1; r < Sg->rowCount(); ++r)
        if (!Sg->isRowHidden(r) && Sg->cellInt(JahrSpalte(), r) == jahr) return r;
    return -1;
}

// The row is tested before its year is read, which keeps -1 away from cellInt. Without the lock no
// row is open for typing; start values then go through the button.
bool MabHistFrame::ZeileOffen(int row) const
{
    // While old years are locked, the current and later years take a typed start value.
    return m_z.schreibrecht && m_z.alteGesperrt && row >= 1 && !Sg->isRowHidden(row) &&
           Sg->cellInt(JahrSpalte(), row) >= m_z.heute.year();
}

// ---------------------------------------------------------------- loading

void MabHistFrame::Lade(int mabId, const Zustand& z)
{
    m_mabId = mabId;
    m_z = z;
    // Typed values not yet saved are lost here, so whoever wants to keep them calls Speichern
    // before Lade.
    m_store.Verwerfen();
    m_perNr = MabDatStore::PerNr(mabId, "0000");
    // Remembers the selected row before the grid is rebuilt; a hidden row 1 means that no year was
    // shown.
    const int merke = Sg->isRowHidden(1) ? 1 : std::max(1, Sg->currentRow());
    const std::vector<MabHistStore::Jahr> jahre = MabHistStore::Salden(m_art, m_perNr, z.erstesJahr, z.letztesJahr);
    for (int r = 1; r < Sg->rowCount(); ++r) Sg->removeCellWidget(r, KnopfSpalte());
    // At least one row stays below the heading, hidden when there are no years: three years make 4
    // rows, none makes 2.
    Sg->setRowCount(1 + std::max<int>(1, int(jahre.size())));
    Sg->clearNormalCells();
    Sg->setRowHidden(1, jahre.empty());
    // Read below with the same index as jahre, so it needs an entry for each year.
    const std::vector<std::optional<Decimal>> guthaben = MabHistStore::Guthaben(jahre, z.heute.year());
    {
        StringGrid::Fill fill(*Sg);
        for (size_t i = 0; i < jahre.size(); ++i) {
            const int r = int(i) + 1;
            const MabHistStore::Jahr& j = jahre[i];
            Sg->setCell(JahrSpalte(), r, QString::number(j.jahr));
            Sg->setCell(StartSpalte(), r, stundenText(j.start));
            Sg->setCell(EndeSpalte(), r, stundenText(j.ende));
            if (m_art == Art::Ferien) Sg->setCell(1, r, stundenText(guthaben[i]));
            Sg->setCell(PerNrSpalte(), r, m_perNr);
        }
    }
    for (size_t i = 0; i < jahre.size(); ++i) {
        const int r = int(i) + 1;
        auto* box = new QWidget;
        auto* h = new QHBoxLayout(box);
        h->setContentsMargins(0, 0, 0, 0);
        auto* b = new QPushButton("Setzen", box);
        b->setObjectName(QString("BtnSetzen%1").arg(jahre[i].jahr));
        b->setFixedSize(50, 22);
        // Wider than ZeileOffen: without the lock the button works for earlier years too, provided
        // tabelle is set for the year.
        b->setEnabled(z.schreibrecht && StartwertDialog && jahre[i].tabelle &&
                      (!z.alteGesperrt || jahre[i].jahr >= z.heute.year()));
        h->addWidget(b, 0, Qt::AlignCenter);
        Sg->setCellWidget(r, KnopfSpalte(), box);
        // Keeps the year, not the row, and looks the row up at the click, so the button does not
        // rely on its year staying in the same row.
        connect(b, &QPushButton::clicked, this, [this, jahr = jahre[i].jahr] { SetzenClick(ZeileVon(jahr)); });
    }
    // The week-1 rows of the open years are read with the page: a typed value is saved against
    // what the user saw.
    for (const MabHistStore::Jahr& j : jahre)
        if (j.tabelle && ZeileOffen(ZeileVon(j.jahr))) m_store.Woche1(j.jahr, m_perNr);
    // The remembered row is capped at the last one: row 6 with only four years left selects row 4.
    if (!jahre.empty()) Sg->setCurrentCell(std::min(merke, Sg->rowCount() - 1), JahrSpalte());
    Spaltenbreiten();
    LadeChart();
}

void MabHistFrame::Spaltenbreiten()
{
    const int w = std::max(100, Sg->viewport()->width());
    // Number of visible columns; the one for the personnel number behind them is left out of the
    // sum.
    const int n = m_art == Art::Ferien ? 5 : 4;
    auto summe = [&] {
        int s = 0;
        for (int c = 0; c < n; ++c) s += Sg->columnWidth(c);
        return s;
    };
    // Flextime: four equal columns, the year's narrowed until all fit; holidays: the year 110
    // pixels, four equal columns, the button column narrowed.
    const int schmal = m_art == Art::Ferien ? 4 : 0;
    // The added 1 makes the columns slightly too wide rather than leave a gap, and the loop below
    // takes the surplus from one column. Flextime at 402 pixels: four times 101 is 404, so the
    // year shrinks to 99. Holidays at 600: 110 and four times 123 is 602, so the button column
    // shrinks to 121. At a width of 10 the narrowing stops.
    if (m_art == Art::Ferien) {
        Sg->setColWidth(0, 110);
        for (int c = 1; c < n; ++c) Sg->setColWidth(c, (w - 110) / 4 + 1);
    } else {
        for (int c = 0; c < n; ++c) Sg->setColWidth(c, w / 4 + 1);
    }
    while (summe() > w && Sg->columnWidth(schmal) > 10) Sg->setColWidth(schmal, Sg->columnWidth(schmal) - 1);
    Sg->setColWidth(PerNrSpalte(), 0);
}

// ---------------------------------------------------------------- charts

void MabHistFrame::LadeChart()
{
    if (m_art == Art::Ferien) LadeFerienChart();
    else LadeGleitzeitChart();
}

void MabHistFrame::LadeGleitzeitChart()
{
    const int jahr = m_z.heute.year();
    Chart->setTitle(QString("Gleizeitverlauf ab dem 1. Januar %1<br>-").arg(jahr - 1));
    // On an empty chart value(0) yields null, so the first call goes into the branch that creates
    // series and axes; later calls find them again and only exchange the points.
    auto* s = qobject_cast<QLineSeries*>(Chart->series().value(0));
    auto* x = qobject_cast<QDateTimeAxis*>(Chart->axes(Qt::Horizontal).value(0));
    auto* y = qobject_cast<QValueAxis*>(Chart->axes(Qt::Vertical).value(0));
    if (!s || !x || !y) {
        // Made once: a chart whose axes are swapped under it lays their labels out badly.
        s = new QLineSeries;
        s->setName("Gleitzeitverlauf");
        Chart->addSeries(s);
        x = new QDateTimeAxis;
        x->setFormat("MMM/yyyy");
        x->setTickCount(9);
        y = new QValueAxis;
        y->setTitleText("Stunden");
        Chart->addAxis(x, Qt::AlignBottom);
        Chart->addAxis(y, Qt::AlignLeft);
        s->attachAxis(x);
        s->attachAxis(y);
    }
    // Emptied before the return below, so that an employee without data for both years does not
    // show the curve of the one before.
    s->clear();
    x->setRange(QDate(jahr - 1, 1, 1).startOfDay(), QDate(jahr, 12, 31).startOfDay());
    if (jahr - 1 < m_z.erstesJahr || jahr > m_z.letztesJahr) return;
    // Despite its name this is used: it receives the year the week belongs to and is compared with
    // the calendar year.
    int dummy = 0;
    const int kw = TDBZef::DatumToKw(m_z.heute, dummy);
    // The ISO week of today may belong to the year before (1 January on a Friday): none of this year yet.
    const int bisKw = dummy == jahr ? kw : 0;
    QList<QPointF> punkte;
    // Starting both at 0 keeps the zero line within the axis even if all values lie on one side.
    double lo = 0, hi = 0;
    for (const MabHistStore::Punkt& p : MabHistStore::Gleitzeitverlauf(m_perNr, jahr, bisKw)) {
        const double wert = p.y.toDouble();
        // A QDateTimeAxis expects its x values as milliseconds since the epoch.
        punkte << QPointF(double(p.x.startOfDay().toMSecsSinceEpoch()), wert);
        lo = std::min(lo, wert);
        hi = std::max(hi, wert);
    }
    s->replace(punkte);
    // Five percent of the span at each end, at least one hour: values from -10 to 30 give -12 to
    // 32, and a curve flat at zero still gets -1 to 1 before the rounding to nice numbers.
    const double rand = std::max(1.0, (hi - lo) * 0.05);
    y->setRange(lo - rand, hi + rand);
    y->applyNiceNumbers();
}

void MabHistFrame::LadeFerienChart()
{
    const QDate heute = m_z.heute;
    const std::optional<std::vector<MabHistStore::Monat>> monate = MabHistStore::Ferienbezug(m_perNr, heute);
    if (!monate) {
        // No holiday position: nothing to count. The bars of the employee shown before go, so
        // that they are not taken for this one's.
        if (auto* alt = qobject_cast<QBarSeries*>(Chart->series().value(0))) alt->clear();
        return;
    }
    auto* s = qobject_cast<QBarSeries*>(Chart->series().value(0));
    auto* x = qobject_cast<QBarCategoryAxis*>(Chart->axes(Qt::Horizontal).value(0));
    auto* y = qobject_cast<QValueAxis*>(Chart->axes(Qt::Vertical).value(0));
    if (!s || !x || !y) {
        s = new QBarSeries;
        Chart->addSeries(s);
        x = new QBarCategoryAxis;
        x->setLabelsAngle(-90);
        y = new QValueAxis;
        Chart->addAxis(x, Qt::AlignBottom);
        Chart->addAxis(y, Qt::AlignLeft);
        s->attachAxis(x);
        s->attachAxis(y);
    }
    // This also deletes the old bar sets, which is why both are made anew on each load while
    // series and axes are kept.
    s->clear();
    Chart->setTitle(QString("Ferienbezug seit dem 1. Januar %1<br>-").arg(heute.year() - 1));
    auto* monat1 = new QBarSet("Ferienbezug");
    monat1->setColor(Settings::colorFromStored(50176));
    auto* kumuliert = new QBarSet("Ferienbezug kumuliert pro Jahr");
    kumuliert->setColor(Settings::colorFromStored(14069658));
    QStringList achse;
    const std::vector<TDM1::WochenZeit> zeiten = m_z.inTagen ? DM1->WochenZeiten() : std::vector<TDM1::WochenZeit>{};
    // The number zero, not a missing value; it serves for comparing and for resetting the sum.
    const Decimal null = Decimal::fromInt(0, 2);
    Decimal summe = null;
    for (size_t i = 0; i < monate->size(); ++i) {
        const MabHistStore::Monat& m = (*monate)[i];
        // The 15th of the month, used for the weekly hours and for the label; inside the loop this
        // x hides the axis of the same name.
        const QDate x(m.jahr, m.monat, 15);
        // In days: the company's weekly hours of the month's 15th over five days; a month outside
        // every period is divided by -1, its hours shown negated, so that the missing weekly
        // hours show.
        Decimal wert = m.stunden;
        if (m_z.inTagen && m.stunden > null) {
            const std::optional<Decimal> woche = TDM1::WochenStunden(zeiten, x);
            // With 42 weekly hours a day has 8.4, so 16.8 hours in the month show as 2 days.
            const Decimal tag = woche && *woche > null ? woche->dividedBy(Decimal::fromInt(5), 4) : Decimal::fromInt(-1);
            wert = m.stunden.dividedBy(tag, 4);
        }
        monat1->append(wert.toDouble());
        // Months without positive hours leave the yearly sum untouched, though they keep their own
        // bar and label.
        if (m.stunden > null) summe += wert;
        // The yearly total is shown at December and at the last month loaded; the months between
        // get 0, so that both sets have one value per category. Twelve months of 2 give eleven
        // zeros and then 24. The reset follows the append, otherwise December would show nothing.
        const bool ende = m.monat == 12 || i + 1 == monate->size();
        kumuliert->append(ende ? summe.toDouble() : 0.0);
        if (m.monat == 12) summe = null;
        achse << monat(x);
    }
    s->append(monat1);
    s->append(kumuliert);
    x->setCategories(achse);
    y->setTitleText(m_z.inTagen ? "Tage" : "Stunden");
    // Starting at 1 gives the axis a height even when there are no bars or all are zero.
    double hi = 1;
    for (int i = 0; i < monat1->count(); ++i) hi = std::max({hi, monat1->at(i), kumuliert->at(i)});
    y->setRange(0, hi * 1.05);
    y->applyNiceNumbers();
}

// ---------------------------------------------------------------- editing and saving

void MabHistFrame::ZelleBearbeitet(int col, int row)
{
    if (col != StartSpalte() || !ZeileOffen(row)) return;
    // The binding refused what is no amount of hours; an emptied cell keeps its value.
    const zdb::Value wert = m_bind->value(row, col);
    const int jahr = Sg->cellInt(JahrSpalte(), row);
    // The null test comes first, so an emptied cell never reaches the store and is put back
    // without a message; a year the store refuses is reported. An accepted value waits in m_store
    // until Speichern.
    if (wert.isNull() || !m_store.SetzeStart(jahr, m_perNr, m_art, wert.toDecimal(2))) {
        if (!wert.isNull())
            MsgBox::error(QString("Für %1 sind im Jahr %2 keine Wochendaten vorhanden.").arg(m_perNr.trimmed()).arg(jahr), this);
        Sg->setCell(col, row, m_vorher);
    }
}

bool MabHistFrame::Speichern()
{
    // Taken before saving, because the years are needed afterwards, both to mark missing rows on
    // failure and to regenerate the target hours. With nothing changed the answer is true, which
    // lets SetzenClick go on.
    const QList<int> jahre = m_store.Geaendert();
    if (jahre.isEmpty()) return true;
    if (!m_store.Speichern()) {
        // Told (X-3, or the week row is gone); the typed values stay, a row deleted meanwhile
        // shows as gone.
        for (int j : jahre) {
            // No dataset or one without rows means that the week row is gone; the start value of
            // that year is then blanked, the others stay as typed.
            zdb::DataSet* ds = m_store.Woche1(j, m_perNr);
            const int r = ZeileVon(j);
            if (r > 0 && (!ds || ds->rowCount() == 0)) Sg->setCell(StartSpalte(), r, QString());
        }
        return false;
    }
    WaitCursor busy;
    // The new start carries through the year's weeks.
    for (int j : jahre) DBZef->SollZeitGenerieren(j, m_perNr);
    busy.release();
    // Rereads the grid and chart, since regenerated weeks can move the balances. Lade gets m_z by
    // reference and assigns it to itself, so it must not clear m_z before it has read the
    // parameter.
    Lade(m_mabId, m_z);
    return true;
}

void MabHistFrame::Verwerfen()
{
    // Needed although Lade does it too, because without a loaded employee there is no reload.
    m_store.Verwerfen();
    if (m_mabId > 0) Lade(m_mabId, m_z);
}

void MabHistFrame::SetzenClick(int row)
{
    if (row < 1 || !m_z.schreibrecht || !StartwertDialog) return;
    // Year and number are read before Speichern, whose reload rebuilds the rows and could put
    // another year in this one.
    const int jahr = Sg->cellInt(JahrSpalte(), row);
    const QString perNr = Sg->cell(PerNrSpalte(), row);
    // A typed start value goes first: the dialog reads the rows as stored.
    if (!Speichern()) return;
    // The signal goes out only when the dialog returns true, with true for holidays and false for
    // flextime. The frame does not reload itself at this point.
    if (StartwertDialog(this, m_art, perNr, jahr)) emit gesetzt(m_art == Art::Ferien);
}
