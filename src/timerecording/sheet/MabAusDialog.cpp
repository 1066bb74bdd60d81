#include "timerecording/sheet/MabAusDialog.h"
#include "core/data/DM1.h"
#include "core/forms/FmBldDialog.h"
#include "core/forms/WindowParts.h"
#include "platform/StringGrid.h"
#include <QtWidgets/QGroupBox>

TMabAusDlg::TMabAusDlg(QWidget* owner) : QDialog(owner)
{
    setObjectName("MabAusDlg");
    setWindowTitle("Mitarbeiter Auswählen");
    resize(460, 420);
    const WindowParts::PickerBody body =
        WindowParts::pickerBody(this, QString(), "SgMab", {" Mitarbeitername", " Gruppe", "", ""});
    GroupBox1 = body.box;
    SgMab = body.grid;
    BtnAbbrechen = body.abbrechen;
    connect(SgMab, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { SgMabDblClick(row); });
    TFmBldDlg::InitFormFonts(this);
}

void TMabAusDlg::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    Lade();
}

void TMabAusDlg::Lade()
{
    if (!Titel.isEmpty()) setWindowTitle(Titel);
    QString bedingung;
    if (MabAktiv) bedingung += " AND M.MAB_AKTIV = '1'";
    if (MabMZef) bedingung += " AND M.MAB_ZRFID > 1";
    zdb::Query q(DM1->IB1, "SELECT M.MAB_ID, M.MAB_NAME, M.MAB_PERNR, G.GRP_NAME FROM MABDATEN M "
                           "JOIN GRPDATEN G ON M.MAB_GRPID = G.GRP_ID WHERE 1 = 1" + bedingung +
                           " ORDER BY M.MAB_NAME, M.MAB_ID");
    std::vector<QStringList> zeilen;
    for (q.open(); !q.eof(); q.next())
        zeilen.push_back({q.field("MAB_NAME").toString(), q.field("GRP_NAME").toString(),
                          QString::number(q.field("MAB_ID").toInt()), q.field("MAB_PERNR").toString()});
    SgMab->clearNormalCells();
    if (zeilen.empty()) {
        SgMab->setRowCount(2);
        SgMab->setEmptyHiddenRow();
    } else {
        SgMab->setRowCount(int(zeilen.size()) + 1);
        StringGrid::Fill fill(*SgMab);
        for (int r = 0; r < int(zeilen.size()); ++r) SgMab->setRowTexts(r + 1, zeilen[size_t(r)]);
    }
    int wahl = 1;
    for (int r = 1; r < SgMab->rowCount(); ++r)
        if (!SgMab->cell(2, r).isEmpty() && SgMab->cellInt(2, r) == MabId) wahl = r;
    if (!SgMab->isEmptyHiddenRow()) SgMab->setSelectedRow(wahl);
    Spaltenbreiten();
}

void TMabAusDlg::SgMabDblClick(int row)
{
    if (SgMab->isEmptyHiddenRow() || row < 1 || row >= SgMab->rowCount() || SgMab->cell(2, row).isEmpty()) {
        MabId = 0;
        MabPerNr = "0";
    } else {
        MabId = SgMab->cellInt(2, row);
        MabPerNr = SgMab->cell(3, row);
    }
    accept();
}

void TMabAusDlg::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    Spaltenbreiten();
}

void TMabAusDlg::Spaltenbreiten()
{
    const int w = SgMab->viewport()->width();
    SgMab->setColWidth(0, std::max(40, w / 2));
    SgMab->setColWidth(1, std::max(40, w - w / 2 - 2));
    SgMab->setColWidth(2, 0);
    SgMab->setColWidth(3, 0);
}
