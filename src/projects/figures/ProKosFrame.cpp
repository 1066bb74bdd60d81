/*
 * Shows a project's cost structure in a grid whose two header rows are written by InitFrame and
 * whose body is rebuilt on every load. LadeKostenUebersicht empties the body, has the cost table
 * checked and starts the read; ZahlenDa later receives the figures, sizes the grid and writes each
 * line through Zeile. Spaltenbreiten shares out the width again after the headers, after new rows
 * and when the grid's width changes.
 */
#include "projects/figures/ProKosFrame.h"
#include "platform/ValueKind.h"
#include "core/data/DM1.h"
#include "core/data/DmProDb.h"
#include "platform/db/BackgroundReader.h"
#include "core/forms/FmBldDialog.h"
#include "platform/StringGrid.h"
#include "projects/figures/ProKosStore.h"
#include "projects/window/ProDatDialog.h"
#include "shared/VarGlobal.h"
#include <algorithm>
#include <QtWidgets/QVBoxLayout>

namespace {

const QColor kCreme(0xFF, 0xFB, 0xF0);   // $F0FBFF
const QColor kRot(0xFF, 0x00, 0x00);     // colour value 255

} // namespace

TProKosFrm::TProKosFrm(QWidget* parent) : TProFrame(parent)
{
    setObjectName("ProKosFrm1");
    SgKos = new StringGrid(7, 4, this);
    SgKos->setObjectName("SgKos");
    SgKos->setFixedRows(2);
    SgKos->setRowSelect(true);
    SgKos->setEditable(false);
    // With this scroll bar off, a column beyond the edge could not be scrolled to with it, so
    // Spaltenbreiten has to fit all seven into the viewport.
    SgKos->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(SgKos);
    connect(SgKos, &StringGrid::widthChanged, this, &TProKosFrm::Spaltenbreiten);
}

TProKosFrm::~TProKosFrm() = default;

bool TProKosFrm::Laedt() const { return m_leser && m_leser->busy(); }

QString TProKosFrm::Zahl(const Decimal& d) { return ValueKind::amountText(d, 2, MFormat) + " "; }

void TProKosFrm::InitFrame()
{
    TFmBldDlg::InitFormFonts(this);
    if (DM1) DM1->InitGrid(*SgKos);
    else ApplyStandardGridLook(*SgKos);
    SgKos->setCell(0, 0, "Kostenstruktur");
    SgKos->setCell(1, 0, "Aktuelle Daten in [" + MFormat.currencySymbol() + "]");
    SgKos->setCell(5, 0, "Marge");
    const char* const spalten[6] = {"Bestellungen", "Istkosten", "Offene Kost.", "Kosten-Ges.", "in sFr.", "in %"};
    for (int c = 1; c <= 6; ++c) SgKos->setCell(c, 1, spalten[c - 1]);
    SgKos->mergeCells(0, 0, 1, 2);
    SgKos->mergeCells(1, 0, 4, 1);
    SgKos->mergeCells(5, 0, 2, 1);
    for (int c = 1; c <= 6; ++c) {
        SgKos->setCellAlignment(c, 0, Qt::AlignCenter);
        SgKos->setCellAlignment(c, 1, Qt::AlignCenter);
        SgKos->setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    Spaltenbreiten();
}

void TProKosFrm::Zeile(int row, const ProKosZeile& z)
{
    SgKos->setCell(0, row, z.Text);
    const Decimal werte[6] = {z.Bestellungen, z.Istkosten, z.Offen, z.Gesamt, z.Marge, z.Prozent};
    for (int c = 1; c <= 6; ++c) {
        // Rounded before the sign is tested, so that the colour agrees with the text: -0.004
        // counts as zero and stays black.
        const Decimal w = werte[c - 1].rescaled(2);
        SgKos->setCell(c, row, Zahl(w));
        SgKos->setCellAlignment(c, row, Qt::AlignRight | Qt::AlignVCenter);
        SgKos->setCellFontColor(c, row, w < Decimal(0, 2) ? kRot : QColor(Qt::black));
    }
}

void TProKosFrm::LadeKostenUebersicht(int ProNr, int ProId)
{
    for (int r = 0; r < SgKos->rowCount(); ++r)
        if (r >= SgKos->fixedRows()) SgKos->setRowHidden(r, false);
    SgKos->clearNormalCells();

    // A missing cost table is made here, on the program's attachment; the reader only reads.
    if (DBPro) DBPro->CheckProKosten(QString::number(ProNr));
    if (!m_leser) {
        m_leser = std::make_unique<zdb::BackgroundReader>(DM1->DBProf.connection());
        connect(m_leser.get(), &zdb::BackgroundReader::arrived, SgKos, [this] { SgKos->unsetCursor(); });
    }
    SgKos->setCursor(Qt::BusyCursor);
    // The first function works on the reader's transaction and holds only copies of the two
    // numbers, so it touches no widget; the second hands the result to the grid.
    m_leser->read<ProKosZahlen>(
        [ProNr, ProId](zdb::Transaction& tr) { return ProKosStore(tr).Kostenstruktur(ProNr, ProId, false); },
        [this](ProKosZahlen z) { ZahlenDa(z); });
}

void TProKosFrm::ZahlenDa(const ProKosZahlen& z)
{
    const int n = int(z.Positionen.size());
    // Two header rows, n positions, one empty row and the sum: n = 3 makes 7 rows, with positions
    // in 2 to 4, row 5 empty and the sum in 6.
    SgKos->setRowCount(n + 4);
    for (int i = 0; i < n; ++i) Zeile(2 + i, z.Positionen[size_t(i)]);
    const int summe = n + 3;
    Zeile(summe, z.Summe);
    for (int r = 2; r < SgKos->rowCount(); ++r) {
        // Alternate rows banded: the grid's cream and white.
        SgKos->setRowColor(r, (r % 2 == 0) ? kCreme : QColor(Qt::white));
        // Set to false as well as true, since a row that held the sum in an earlier load may now
        // hold a position.
        for (int c = 0; c < 7; ++c) SgKos->setCellBold(c, r, r == summe);
    }
    Spaltenbreiten();
}

void TProKosFrm::Spaltenbreiten()
{
    const int breite = SgKos->width();
    // Each figure column gets 11 % of the width, rounded down: 800 gives 88, which leaves 800 -
    // 528 + 2 = 274 for the first column, or 252 if the viewport is only 780 wide.
    const int spalte = breite * 11 / 100;
    for (int c = 1; c <= 6; ++c) SgKos->setColWidth(c, std::max(spalte, 1));
    // The first column takes the rest and gives way until all seven columns are visible.
    const int erste = std::min(breite - 6 * spalte + 2, SgKos->viewport()->width() - 6 * spalte);
    SgKos->setColWidth(0, std::max(erste, 1));
}
