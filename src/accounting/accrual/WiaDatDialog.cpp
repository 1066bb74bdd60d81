/*
 * Lists projects with unbilled work and prints them. Rechne empties the grid and starts a
 * background read with the two toolbar options; the worker runs WiaDatStore, and Fuelle puts the
 * result and a total row into the grid. m_summe ties the parts together: it is true just while a
 * total row stands in the grid, and it decides the bold last row and whether printing is allowed.
 * Printing copies the grid into the shared scratch grid before the print dialog runs.
 */
#include "accounting/accrual/WiaDatDialog.h"
#include "accounting/accrual/PrinterWiaDialog.h"
#include "core/forms/WindowParts.h"
#include "core/data/DM1.h"
#include "core/forms/ImageLists.h"
#include "core/print/PrintForms.h"
#include "core/print/PrnLbDialog.h"
#include "platform/StringGrid.h"
#include "platform/db/BackgroundReader.h"
#include "platform/ValueKind.h"
#include "shared/VarGlobal.h"
#include <QtCore/QEvent>
#include <QtGui/QCloseEvent>
#include <QtGui/QAction>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

namespace {

// The two trailing blanks keep right-aligned amounts off the cell border; the printing code trims
// them away again.
QString geld(const Decimal& d) { return ValueKind::amountText(d, 2, MFormat) + "  "; }

}  // namespace

TWiaDatDlg::TWiaDatDlg(QWidget* owner) : TListWindow("WiaDatDlg", "Sg1", KSpalten, owner), Sg1(ListGrid())
{
    QStyle* st = style();
    MnuDrucken = Entry(Menu("Drucken"), "Projektdaten drucken", "MnuDrucken", ILMenus(MiDrucken));

    BtnAbgeschlossen = Button(st->standardIcon(QStyle::SP_DialogApplyButton), "Nur Projekte die nicht abgeschlossen sind",
                              "BtnAbgeschlossen");
    BtnAbgeschlossen->setCheckable(true);
    BtnAbgeschlossen->setChecked(true);
    BtnSortiert = Button(st->standardIcon(QStyle::SP_DirHomeIcon), "Sortiert nach Kunden", "BtnSortiert");
    BtnSortiert->setCheckable(true);
    ToolBar1->addSeparator();
    PrintAndHelp(BtnDrucken, BtnHilfe);
    BtnHilfe->setEnabled(false);

    Sg1->setRowTexts(0, {" Kunde", "Pro-Nr.", " Projektbezeichnung", " Verrechnet [VE]", " Geplant [VP]",
                         " Best.Eingang [BE]", " Delta VE-BE", ""});
    // Without the test of m_summe the last row would turn bold even when it is no total, as in an
    // emptied list.
    Sg1->setCellStyleHook([this](int col, int row, bool, StringGrid::CellStyle& s) {
        if (row == 0) {
            if (col == CProNr || col >= CVE) s.alignment = Qt::AlignCenter;
            return;
        }
        if (col == CProNr) s.alignment = Qt::AlignCenter;
        else if (col >= CVE) s.alignment = Qt::AlignRight | Qt::AlignVCenter;
        if (col == CDelta) s.text = QColor(255, 0, 0);
        if (m_summe && row == Sg1->rowCount() - 1) s.font.setBold(true);
    });
    Arrange();

    // A checkable action has already changed its state when triggered arrives, so Rechne reads the
    // new choice.
    connect(BtnAbgeschlossen, &QAction::triggered, this, [this] { Rechne(); });
    connect(BtnSortiert, &QAction::triggered, this, [this] { Rechne(); });
    connect(BtnDrucken, &QAction::triggered, this, &TWiaDatDlg::BtnDruckenClick);
    connect(MnuDrucken, &QAction::triggered, this, &TWiaDatDlg::BtnDruckenClick);

    m_leser = std::make_unique<zdb::BackgroundReader>(DM1->DBProf.connection());
    // Arrived or failed: the list is itself again; a failed read leaves it empty.
    connect(m_leser.get(), &zdb::BackgroundReader::arrived, this, [this] { Sg1->unsetCursor(); });

    Present("Offene nicht verrechnete Leistungen (Abrechnechnung nach Aufwand)", 1, 1100, 600);
    Knoepfe();
}

// The reader goes first: what it still reads is cancelled and never arrives.
TWiaDatDlg::~TWiaDatDlg() { m_leser.reset(); }

// The null test covers calls made before the constructor has created the reader.
bool TWiaDatDlg::Laedt() const { return m_leser && m_leser->busy(); }

void TWiaDatDlg::closeEvent(QCloseEvent* e)
{
    TListWindow::closeEvent(e);
    // Closed: the figures still on their way are not wanted, and the engine stops reading them now
    // rather than when the window is deleted.
    if (e->isAccepted()) m_leser->cancel();
}

void TWiaDatDlg::Rechne()
{
    // Until the figures arrive the list shows none, not those of the options chosen before, and
    // nothing can be printed.
    m_summe = false;
    EmptyList();
    Spaltenbreiten();
    Knoepfe();
    Sg1->setCursor(Qt::BusyCursor);
    // The options are read from the buttons here and captured by value, because the first lambda
    // runs in the worker thread, where widgets must not be touched.
    const bool nurOffene = BtnAbgeschlossen->isChecked(), nachKunde = BtnSortiert->isChecked();
    m_leser->read<std::vector<WiaZeile>>(
        [nurOffene, nachKunde](zdb::Transaction& tr) { return WiaDatStore(tr).Liste(nurOffene, nachKunde); },
        [this](std::vector<WiaZeile> liste) { Fuelle(liste); });
}

void TWiaDatDlg::Fuelle(const std::vector<WiaZeile>& liste)
{
    const int n = int(liste.size());
    if (n > 0) {
        // One head row, n projects, a blank row and the total. With n = 3 that makes 6 rows:
        // projects in 1 to 3, the blank one in 4 and the total in 5, which is n + 2.
        Sg1->setRowCount(1 + n + 2);
        StringGrid::Fill fill(*Sg1);
        Decimal summe(0, 2);
        for (int i = 0; i < n; ++i) {
            const WiaZeile& z = liste[size_t(i)];
            Sg1->setRowTexts(1 + i, {z.Kunde, z.ProNr, z.Bezeichnung, geld(z.VE), geld(z.VP), geld(z.BE), geld(z.Delta()),
                                     QString::number(z.ProId)});
            // Delta is VE less BE, so the listed differences and their total are negative.
            summe += z.Delta();
        }
        Sg1->setCell(CKunde, n + 2, "Summen");
        Sg1->setCell(CDelta, n + 2, geld(summe));
        m_summe = true;
        Sg1->setSelectedRow(1);
    }
    // Reached for an empty result too: m_summe is then still false from Rechne, and printing stays
    // disabled.
    Spaltenbreiten();
    Knoepfe();
}

// Has to run after each change of m_summe, since the actions do not follow it by themselves.
void TWiaDatDlg::Knoepfe()
{
    BtnDrucken->setEnabled(m_summe);
    MnuDrucken->setEnabled(m_summe);
}

void TWiaDatDlg::BtnDruckenClick()
{
    if (!m_summe) return;
    // The print code reads its rows from this shared grid, so it must be filled before the dialog
    // runs. The head row, the blank row and the total go along, as does the hidden project id.
    TPrnGrid& sg = PrnLbDlg->SgDat;
    sg.SetColCount(KSpalten);
    sg.SetFixedRows(1);
    sg.SetRowCount(Sg1->rowCount());
    for (int r = 0; r < Sg1->rowCount(); ++r) sg.SetRow(r, Sg1->rowTexts(r));
    TPrinterWiaDlg dlg(this);
    // The button means open projects only, hence the negation.
    dlg.Alle = !BtnAbgeschlossen->isChecked();
    dlg.Ausfuehren();
}

void TWiaDatDlg::Spaltenbreiten()
{
    const int w = Sg1->viewport()->width();
    const double s = WidthScale();
    Sg1->setColWidth(CProNr, int(80 * s));
    for (int c = CVE; c <= CDelta; ++c) Sg1->setColWidth(c, int(100 * s));
    Sg1->setColWidth(CProId, 0);
    // The two text columns share what the fixed ones leave. With w = 1000 and s = 1 the rest is
    // 1000 - 80 - 400 = 520, so each gets 260; in a very narrow window both stop at 40.
    const int rest = w - int(80 * s) - 4 * int(100 * s);
    const int halb = std::max(40, rest / 2);
    Sg1->setColWidth(CKunde, halb);
    Sg1->setColWidth(CBezeichnung, std::max(40, rest - halb));
}
