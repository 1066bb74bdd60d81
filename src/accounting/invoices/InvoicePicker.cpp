/*
 * Runs the shared course of the position pickers. Showing the dialog centres it and calls
 * FormActivate, which empties the list, lets the derived class fill it through Fuellen and lays
 * out the columns. A double click passes through DblClick to the derived Uebernehmen and closes
 * the dialog.
 */
#include "accounting/invoices/InvoicePicker.h"
#include "core/forms/FmBldDialog.h"
#include "core/forms/ImageLists.h"
#include "core/forms/WindowParts.h"
#include "platform/StringGrid.h"
#include "shared/VarGlobal.h"
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QPushButton>

void CentreOnEditor(QWidget* dlg)
{
    QWidget* ed = dlg->parentWidget();
    if (!ed) return;
    const QRect r = ed->window()->frameGeometry();
    // An editor at x 100 and 1200 wide puts a dialog of 940 at 230.
    dlg->move(r.x() + (r.width() - dlg->width()) / 2, r.y() + (r.height() - dlg->height()) / 2);
}

TInvoicePicker::TInvoicePicker(QWidget* owner, const char* name, const QString& caption, const QString& boxTitle,
                               const char* gridName, const QStringList& headings, const QList<int>& widths, int keyCol)
    : QDialog(owner), m_widths(widths), m_keyCol(keyCol)
{
    setObjectName(name);
    setWindowTitle(caption);
    setWindowFlags(windowFlags() | Qt::Tool);
    const WindowParts::PickerBody body = WindowParts::pickerBody(this, boxTitle, gridName, headings);
    GroupBox1 = body.box;
    m_grid = body.grid;
    BtnAbbrechen = body.abbrechen;
    // The list is not filled here: Fuellen belongs to the derived class, which is not yet
    // constructed, and its inputs are still unset.
    connect(m_grid, &StringGrid::widthChanged, this, &TInvoicePicker::Spaltenbreiten);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { DblClick(row); });
    setWindowIcon(ILZeltoKlein(AktMenNr));
    TFmBldDlg::InitFormFonts(this);
}

void TInvoicePicker::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    CentreOnEditor(this);
    FormActivate();
}

void TInvoicePicker::FormActivate()
{
    m_grid->clearNormalCells();
    // Only the heading row stays, so Fuellen can append from row 1. If it adds nothing, a hidden
    // row keeps row 1 present for the selection below.
    m_grid->setRowCount(1);
    Fuellen();
    if (m_grid->rowCount() == 1) {
        m_grid->setRowCount(2);
        m_grid->setEmptyHiddenRow();
    }
    m_grid->setSelectedRow(1);
    m_grid->setFocus();
    Spaltenbreiten();
}

void TInvoicePicker::DblClick(int row)
{
    if (row < 1 || row >= m_grid->rowCount() || m_grid->isRowHidden(row) || m_grid->cell(m_keyCol, row).isEmpty()) return;
    // The outputs are set before accept, so they are ready when the caller sees OK.
    Uebernehmen(row);
    accept();
}

void TInvoicePicker::Spaltenbreiten()
{
    // The flexible column takes what the others leave; when that is too little, the first column
    // gives way, so that the visible columns all fit.
    constexpr int kMindestens = 80;
    int fest = 0, rest = -1;
    for (int c = 0; c < m_widths.size(); ++c) {
        if (m_widths[c] < 0) rest = c;
        else fest += m_widths[c];
    }
    const int frei = m_grid->viewport()->width() - fest;
    int erste = m_widths.value(0);
    // With widths 120, -1, 150, 150, 150 and a viewport of 600, fest is 570 and frei 30: the first
    // column shrinks by 50 to 70 and the flexible one gets 80. The first column stops at 20; in a
    // still narrower viewport the columns run over.
    if (rest > 0 && frei < kMindestens) erste = std::max(20, erste - (kMindestens - frei));
    for (int c = 0; c < m_widths.size(); ++c) {
        if (c == rest) m_grid->setColWidth(c, std::max(kMindestens, frei + m_widths.value(0) - erste));
        else m_grid->setColWidth(c, c == 0 ? erste : m_widths[c]);
    }
}
