/*
 * Shows the projects booked for one employee in one week and prints the hours and expense reports
 * for those left ticked. Activation loads the list through ZefDruckStore, every tick ends in
 * Knoepfe, which opens or closes printing, and PrintReport passes the chosen keys on through
 * PrnLbDlg->LB0. KW, Jahr, PerNr and Name must be set before activation, since the query reads
 * them. The free functions build, size and read the project grid, and the dialog for a period uses
 * them too.
 */
#include "timerecording/reports/PrinterZefDialog.h"
#include "core/data/DM1.h"
#include "core/data/DmZefDb.h"
#include "core/forms/FmBldDialog.h"
#include "core/print/PrintForms.h"
#include "core/print/PrnLbDialog.h"
#include "platform/LineFile.h"
#include "platform/StringGrid.h"
#include "shared/VarGlobal.h"
#include "timerecording/reports/ZefDruckStore.h"
#include "timerecording/reports/ZefDrucken.h"
#include <QtCore/QFile>
#include <QtCore/QTextStream>
#include <QtGui/QAction>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QVBoxLayout>

// Column 4 has no width: it carries the project key that ZefGewaehlteProjekte returns, so the
// column order here must match the row texts both dialogs write.
StringGrid* ZefProjektListe(QWidget* parent)
{
    auto* g = new StringGrid(5, 2, parent);
    g->setObjectName("Sg1");
    DM1->InitGrid(*g);
    g->setFixedRows(1);
    g->setRowSelect(true);
    g->setRowTexts(0, {"", "Pro-NR.", "Projekt", "Kunde"});
    g->setColAlignment(0, Qt::AlignCenter);
    g->setColAlignment(1, Qt::AlignCenter);
    g->setColWidth(4, 0);
    g->setMinimumHeight(160);
    // The columns share the width left of the scroll bar whether a list is long or short.
    g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return g;
}

void ZefProjektSpalten(StringGrid& g)
{
    const int b = g.viewport()->width();
    g.setColWidth(0, 30);
    g.setColWidth(1, 80);
    // The 110 pixels are the two fixed columns. A viewport of 601 leaves 491: 245 for the project
    // and 246 for the customer, who gets the odd pixel. The floor of 10 keeps both columns visible
    // in a very narrow grid.
    const int rest = std::max(10, (b - 110) / 2);
    g.setColWidth(2, rest);
    g.setColWidth(3, std::max(10, b - 110 - rest));
    g.setColWidth(4, 0);
}

// Starts below the header. A row without tick box or key, such as the filler row of an empty list,
// is passed over.
QStringList ZefGewaehlteProjekte(const StringGrid& g)
{
    QStringList l;
    for (int r = 1; r < g.rowCount(); ++r)
        if (g.hasCheckBox(0, r) && g.isChecked(0, r) && !g.cell(4, r).isEmpty()) l << g.cell(4, r);
    return l;
}

QStringList LeseZefPrnIni()
{
    QStringList l;
    QFile f(AktDataDir + "/User/PrnZef.Ini");
    // A file that cannot be opened gives an empty list, with no message.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return l;
    QTextStream in(&f);
    while (!in.atEnd()) l << in.readLine();
    return l;
}

TPrinterZefDlg::TPrinterZefDlg(QWidget* owner) : TPrinterDlg("ZefGlobal", owner)
{
    setObjectName("PrinterZefDlg");
    setWindowTitle("Zeiterfassung Drucken");
    if (owner) setWindowIcon(owner->windowIcon());
    (void)LeseZefPrnIni();
    auto* gb = new QGroupBox("Projektfilter", this);
    gb->setObjectName("GBProjekte");
    auto* gl = new QVBoxLayout(gb);
    Sg1 = ZefProjektListe(gb);
    connect(Sg1, &StringGrid::widthChanged, this, [this] { ZefProjektSpalten(*Sg1); });
    gl->addWidget(Sg1);
    Sg1->setContextMenuPolicy(Qt::ActionsContextMenu);
    PmAlle = new QAction("Alle Markieren", Sg1);
    PmAlle->setObjectName("PmAlle");
    PmKeine = new QAction("Markierung aufheben", Sg1);
    PmKeine->setObjectName("PmKeine");
    Sg1->addAction(PmAlle);
    Sg1->addAction(PmKeine);
    // Sets all boxes first and updates the buttons once at the end.
    auto alle = [this](bool an) {
        for (int r = 1; r < Sg1->rowCount(); ++r)
            if (Sg1->hasCheckBox(0, r)) Sg1->setChecked(0, r, an);
        Knoepfe();
    };
    connect(PmAlle, &QAction::triggered, this, [alle] { alle(true); });
    connect(PmKeine, &QAction::triggered, this, [alle] { alle(false); });
    connect(Sg1, &StringGrid::checkBoxClicked, this, [this] { Knoepfe(); });
    // The cast relies on the base dialog having a vertical layout; the list goes in as its second
    // item.
    static_cast<QVBoxLayout*>(layout())->insertWidget(1, gb, 2);

    CBStunden = new QCheckBox("Stundennachweis drucken", GBOptionen);
    CBStunden->setObjectName("CBStunden");
    CBStunden->setChecked(true);
    CBSpesen = new QCheckBox("Spesenabrechnung drucken", GBOptionen);
    CBSpesen->setObjectName("CBSpesen");
    auto* ol = static_cast<QVBoxLayout*>(GBOptionen->layout());
    ol->addWidget(CBStunden);
    ol->addWidget(CBSpesen);
    KopienInOptionen();
    connect(CBStunden, &QCheckBox::toggled, this, [this] { Knoepfe(); });
    connect(CBSpesen, &QCheckBox::toggled, this, [this] { Knoepfe(); });
    TFmBldDlg::InitFormFonts(this);
    // Wide enough for the projects' names, also when the dialog is fitted to its contents.
    setMinimumWidth(620);
    resize(620, 560);
}

void TPrinterZefDlg::FormActivate()
{
    SEKopien->setValue(1);
    // The week's projects, every one ticked.
    ZefDruckStore ds(*DM1, *DBZef);
    // The same week serves as both ends, so the range query covers just this week.
    const std::vector<ZefDruckProjekt> p = ds.Projekte(PerNr, Jahr, KW, Jahr, KW);
    Sg1->clearNormalCells();
    // At least one row stays below the header: no project gives 2 rows, three projects give 4.
    Sg1->setRowCount(1 + std::max<int>(1, int(p.size())));
    for (size_t i = 0; i < p.size(); ++i) {
        const int r = 1 + int(i);
        Sg1->setRowTexts(r, {QString(), p[i].nummer, p[i].bezeichnung, p[i].kunde, QString::number(p[i].id)});
        Sg1->addCheckBox(0, r, true);
    }
    ZefProjektSpalten(*Sg1);
    Knoepfe();
}

QStringList TPrinterZefDlg::Gewaehlt() const { return ZefGewaehlteProjekte(*Sg1); }

// Printing and preview need at least one ticked project and at least one of the two reports.
void TPrinterZefDlg::Knoepfe()
{
    const bool frei = !Gewaehlt().isEmpty() && (CBStunden->isChecked() || CBSpesen->isChecked());
    BtnDrucken->setEnabled(frei);
    BtnVorschau->setEnabled(frei);
}

void TPrinterZefDlg::PrintReport()
{
    // Must come before the print call, whose arguments do not include the projects.
    PrnLbDlg->LB0 = Gewaehlt();
    DruckeZeiterfassung(KW, Jahr, PerNr, Name, CBStunden->isChecked(), CBSpesen->isChecked());
}
