/*
 * Lets the user choose a date range and a single project and prints that employee's time records
 * for it. The constructor presets the whole previous month; from activation on, each change of
 * year, month or day runs Neuberechnen, which turns the dates into weeks and reloads the projects.
 * PrintReport uses the weeks stored by that last run together with the exact dates. PerNr must be
 * set before activation, because the project query reads it.
 */
#include "timerecording/reports/PrinterZefMDialog.h"
#include "core/data/DM1.h"
#include "core/data/DmZefDb.h"
#include "core/data/KwFunktionen.h"
#include "core/forms/FmBldDialog.h"
#include "core/print/PrintForms.h"
#include "core/print/PrnLbDialog.h"
#include "platform/StringGrid.h"
#include "shared/VarGlobal.h"
#include "timerecording/reports/PrinterZefDialog.h"
#include "timerecording/reports/ZefDruckStore.h"
#include "timerecording/reports/ZefDrucken.h"
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

// Replaceable source of today's date. The constructor reads it once, so another one must be in
// place before the dialog is created.
std::function<QDate()> TPrinterZefMDlg::Heute = [] { return QDate::currentDate(); };

TPrinterZefMDlg::TPrinterZefMDlg(QWidget* owner) : TPrinterDlg("ZefGlobal", owner)
{
    setObjectName("PrinterZefMDlg");
    setWindowTitle("Zeiterfassung Monatsabrechnung");
    if (owner) setWindowIcon(owner->windowIcon());
    (void)LeseZefPrnIni();
    SetKopienSichtbar(false);

    auto combo = [this](const char* name) {
        auto* c = new QComboBox(GBOptionen);
        c->setObjectName(name);
        return c;
    };
    CBSJahr = combo("CBSJahr");
    CBSTag = combo("CBSTag");
    CBSMonat = combo("CBSMonat");
    CBEJahr = combo("CBEJahr");
    CBETag = combo("CBETag");
    CBEMonat = combo("CBEMonat");
    auto* g = new QGridLayout;
    g->addWidget(new QLabel("Start Jahr, Tag, Monat,:", GBOptionen), 0, 0);
    g->addWidget(CBSJahr, 0, 1);
    g->addWidget(CBSTag, 0, 2);
    g->addWidget(CBSMonat, 0, 3);
    g->addWidget(new QLabel("End Jahr, Tag, Monat:", GBOptionen), 1, 0);
    g->addWidget(CBEJahr, 1, 1);
    g->addWidget(CBETag, 1, 2);
    g->addWidget(CBEMonat, 1, 3);
    static_cast<QVBoxLayout*>(GBOptionen->layout())->addLayout(g);

    auto* gb = new QGroupBox(QString::fromUtf8("Projekt auswählen"), this);
    gb->setObjectName("GBProjekt");
    auto* gl = new QVBoxLayout(gb);
    Sg1 = ZefProjektListe(gb);
    connect(Sg1, &StringGrid::widthChanged, this, [this] { ZefProjektSpalten(*Sg1); });
    gl->addWidget(Sg1);
    static_cast<QVBoxLayout*>(layout())->insertWidget(2, gb, 2);
    // One project at a time.
    connect(Sg1, &StringGrid::checkBoxClicked, this, [this](int, int row, bool an) {
        // Only ticking clears the other rows. Unticking the chosen project leaves none, and
        // Knoepfe then disables printing.
        if (an)
            for (int r = 1; r < Sg1->rowCount(); ++r)
                if (r != row && Sg1->hasCheckBox(0, r)) Sg1->setChecked(0, r, false);
        Knoepfe();
    });

    // The previous month of the years from the first year of time recording to this one.
    const QDate heute = Heute();
    const int erstes = ZefStartJahr > 0 ? ZefStartJahr : 1999;
    // Last year is always offered, because in January the preset month lies in it. With a first
    // year of 2026 and today 15 January 2026, the list starts at 2025, so December 2025 can be
    // selected.
    for (int j = std::min(erstes, heute.year() - 1); j <= heute.year(); ++j) {
        CBSJahr->addItem(QString::number(j));
        CBEJahr->addItem(QString::number(j));
    }
    const QDate vormonat = heute.addMonths(-1);
    SMonat = EMonat = vormonat.month();
    CBSJahr->setCurrentText(QString::number(vormonat.year()));
    CBEJahr->setCurrentText(QString::number(vormonat.year()));
    SJahr = EJahr = vormonat.year();
    for (int m = 1; m <= 12; ++m) {
        CBSMonat->addItem(MFormat.monthName(m, QLocale::LongFormat));
        CBEMonat->addItem(MFormat.monthName(m, QLocale::LongFormat));
    }
    CBSMonat->setCurrentIndex(SMonat - 1);
    CBEMonat->setCurrentIndex(EMonat - 1);
    // Year and month must be selected by now, as they decide the number of days. An empty day list
    // makes Tage pick the last day, so the start is set back to the first afterwards.
    Tage(CBSJahr, CBSMonat, CBSTag);
    Tage(CBEJahr, CBEMonat, CBETag);
    CBSTag->setCurrentIndex(0);
    CBETag->setCurrentIndex(CBETag->count() - 1);

    // Connected after the lists are filled, so the filling starts no handler. The day list is
    // rebuilt before Neuberechnen, which reads its dates from it.
    for (QComboBox* m : {CBSMonat, CBEMonat}) {
        connect(m, &QComboBox::currentIndexChanged, this, [this, m] {
            if (m == CBSMonat) Tage(CBSJahr, CBSMonat, CBSTag);
            else Tage(CBEJahr, CBEMonat, CBETag);
            Neuberechnen();
        });
    }
    for (QComboBox* j : {CBSJahr, CBEJahr}) {
        connect(j, &QComboBox::currentIndexChanged, this, [this, j] {
            // Only February has days that depend on the year.
            if (!Anlauf) {
                // Index 1 is February. Going from 2024 to 2023 with the 29th chosen rebuilds the
                // list and selects the 28th.
                if (j == CBSJahr && CBSMonat->currentIndex() == 1) Tage(CBSJahr, CBSMonat, CBSTag);
                if (j == CBEJahr && CBEMonat->currentIndex() == 1) Tage(CBEJahr, CBEMonat, CBETag);
            }
            Neuberechnen();
        });
    }
    for (QComboBox* t : {CBSTag, CBETag}) connect(t, &QComboBox::currentIndexChanged, this, [this] { Neuberechnen(); });
    TFmBldDlg::InitFormFonts(this);
    // Wide enough for the projects' names, also when the dialog is fitted to its contents.
    setMinimumWidth(620);
    resize(620, 560);
}

void TPrinterZefMDlg::Tage(QComboBox* jahr, QComboBox* monat, QComboBox* tag)
{
    // The chosen day counted from 1, or 0 when the list is still empty. Changing from 31 January
    // to February 2025 gives alt 31 and n 28, so index 27, the 28th, is selected.
    const int alt = tag->currentIndex() + 1;
    const int n = QDate(jahr->currentText().toInt(), monat->currentIndex() + 1, 1).daysInMonth();
    // Clearing and refilling change the current index; unblocked, that would run Neuberechnen on a
    // half-filled list. Callers recalculate themselves once the list is complete.
    const QSignalBlocker sperre(tag);
    tag->clear();
    for (int d = 1; d <= n; ++d) tag->addItem(QString::number(d));
    // The chosen day where it still exists, else the month's last.
    tag->setCurrentIndex(alt >= 1 && alt <= n ? alt - 1 : n - 1);
}

QDate TPrinterZefMDlg::StartDatum() const
{
    // Months and days are listed from 1 without gaps, so index plus one is the number.
    return QDate(CBSJahr->currentText().toInt(), CBSMonat->currentIndex() + 1, CBSTag->currentIndex() + 1);
}

QDate TPrinterZefMDlg::EndDatum() const
{
    return QDate(CBEJahr->currentText().toInt(), CBEMonat->currentIndex() + 1, CBETag->currentIndex() + 1);
}

void TPrinterZefMDlg::FormActivate()
{
    // Opens the guard in Neuberechnen, which must happen before the call below or no projects
    // would be loaded.
    Anlauf = false;
    Neuberechnen();
    Sg1->setFocus();
}

void TPrinterZefMDlg::Neuberechnen()
{
    if (Anlauf) return;
    // Each bound as (ISO week-year, week): a January day in the previous year's last week
    // belongs to that year, a December day in week 1 to the next.
    SMonat = CBSMonat->currentIndex() + 1;
    EMonat = CBEMonat->currentIndex() + 1;
    // SJahr receives the year of the week and can differ from the year in the box: 31 December
    // 2024 gives week 1 of 2025. The query therefore works in whole weeks, while the exact dates
    // go only to the print.
    SKw = Kw::DatumToKw(StartDatum(), SJahr);
    EKw = Kw::DatumToKw(EndDatum(), EJahr);
    ZefDruckStore ds(*DM1, *DBZef);
    const std::vector<ZefDruckProjekt> p = ds.Projekte(PerNr, SJahr, SKw, EJahr, EKw);
    Sg1->clearNormalCells();
    Sg1->setRowCount(1 + std::max<int>(1, int(p.size())));
    for (size_t i = 0; i < p.size(); ++i) {
        const int r = 1 + int(i);
        Sg1->setRowTexts(r, {QString(), p[i].nummer, p[i].bezeichnung, p[i].kunde, QString::number(p[i].id)});
        // Rows start unticked, so any change of the range drops the earlier choice and disables
        // printing until a project is ticked again.
        Sg1->addCheckBox(0, r, false);
    }
    ZefProjektSpalten(*Sg1);
    Knoepfe();
    // The title shows the weeks, not the dates: February 2025 reads "2025 5-2025 9".
    setWindowTitle(QString("%1 %2-%3 %4").arg(SJahr).arg(SKw).arg(EJahr).arg(EKw));
}

// There is no choice of reports here, so a ticked project is enough.
void TPrinterZefMDlg::Knoepfe()
{
    const bool frei = !ZefGewaehlteProjekte(*Sg1).isEmpty();
    BtnDrucken->setEnabled(frei);
    BtnVorschau->setEnabled(frei);
}

// The stored weeks match the dates read here because each change of a date box recalculates them.
// LB0 is filled first, as the call itself names no project.
void TPrinterZefMDlg::PrintReport()
{
    PrnLbDlg->LB0 = ZefGewaehlteProjekte(*Sg1);
    DruckeZeiterfassungPeriode(SJahr, EJahr, SKw, EKw, StartDatum(), EndDatum(), PerNr, Name);
}
