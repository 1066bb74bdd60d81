#include "projects/positions/RatePicker.h"
#include "core/data/DM1.h"
#include "core/forms/FmBldDialog.h"
#include "platform/StringGrid.h"
#include "shared/VarGlobal.h"
#include <QtCore/QEvent>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

void PlacePicker(QWidget* dlg)
{
    const int links = ClientLinks + (ClientRechts - ClientLinks - dlg->width()) / 2;
    int oben = ClientOben + (ClientUnten - ClientOben - dlg->height()) / 3;
    if (oben < 0) oben = 10;
    dlg->move(links, oben);
}

TRatePicker::TRatePicker(QWidget* owner, const QString& name, const QString& caption) : QDialog(owner)
{
    setObjectName(name);
    setWindowTitle(caption);
    resize(420, 360);
    auto* top = new QVBoxLayout(this);
    GroupBox1 = new QGroupBox(this);
    GroupBox1->setObjectName("GroupBox1");
    auto* gl = new QVBoxLayout(GroupBox1);
    SgDat = new StringGrid(3, 2, GroupBox1);
    SgDat->setObjectName("SgDat");
    if (DM1) DM1->InitGrid(*SgDat);
    else ApplyStandardGridLook(*SgDat);
    SgDat->setRowSelect(true);
    SgDat->setRowTexts(0, {" Stundensatzname", "Stundensatz", ""});
    SgDat->setColAlignment(1, Qt::AlignCenter);
    SgDat->setEmptyHiddenRow();
    gl->addWidget(SgDat);
    top->addWidget(GroupBox1, 1);
    auto* bl = new QHBoxLayout;
    bl->addStretch();
    BtnAbbrechen = new QPushButton("Abbrechen", this);
    BtnAbbrechen->setObjectName("BtnAbbrechen");
    bl->addWidget(BtnAbbrechen);
    top->addLayout(bl);
    connect(BtnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
    SgDat->viewport()->installEventFilter(this);
    connect(SgDat, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { SgDatDblClick(row); });
    TFmBldDlg::InitFormFonts(this);
    PlacePicker(this);
}

void TRatePicker::Fuelle(const std::vector<Zeile>& zeilen)
{
    SgDat->clearNormalCells();
    if (zeilen.empty()) {
        SgDat->setRowCount(2);
        SgDat->setEmptyHiddenRow();
        return;
    }
    SgDat->setRowCount(int(zeilen.size()) + 1);
    for (int r = 0; r < int(zeilen.size()); ++r) {
        const Zeile& z = zeilen[size_t(r)];
        SgDat->setRowTexts(r + 1, {z.name, z.satz, QString::number(z.id)});
    }
}

void TRatePicker::Waehle(int id)
{
    for (int r = 1; r < SgDat->rowCount(); ++r)
        if (!SgDat->isRowHidden(r) && !SgDat->cell(2, r).isEmpty() && SgDat->cellInt(2, r) == id) {
            SgDat->setSelectedRow(r);
            return;
        }
}

void TRatePicker::SgDatDblClick(int row)
{
    if (row < 1 || row >= SgDat->rowCount() || SgDat->isRowHidden(row) || SgDat->cell(2, row).isEmpty()) return;
    Wert() = SgDat->cellInt(2, row);
    accept();
}

bool TRatePicker::eventFilter(QObject* o, QEvent* e)
{
    if (o == SgDat->viewport() && e->type() == QEvent::Resize) Spaltenbreiten();
    return QDialog::eventFilter(o, e);
}

void TRatePicker::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    Spaltenbreiten();
}

void TRatePicker::Spaltenbreiten()
{
    SgDat->setColWidth(1, 140);
    SgDat->setColWidth(0, std::max(40, SgDat->viewport()->width() - 140));
    SgDat->setColWidth(2, 0);
}
