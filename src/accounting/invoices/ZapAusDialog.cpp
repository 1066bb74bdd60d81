#include "accounting/invoices/ZapAusDialog.h"
#include "accounting/invoices/RecShoStore.h"
#include "core/data/DM1.h"
#include "core/forms/FmBldDialog.h"
#include "core/forms/ImageLists.h"
#include "platform/StringGrid.h"
#include "platform/ValueKind.h"
#include "shared/VarGlobal.h"
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TZapAusDlg::TZapAusDlg(QWidget* owner) : QDialog(owner)
{
    setObjectName("ZapAusDlg");
    setWindowTitle("Verrechnung auswählen (Doppelklick)");
    setWindowFlags(windowFlags() | Qt::Tool);
    auto* top = new QVBoxLayout(this);
    auto* gb = new QGroupBox("Liste der Verrechnungen innerhalb des Projekts", this);
    auto* gl = new QVBoxLayout(gb);
    SgZap = new StringGrid(4, 2, gb);
    SgZap->setObjectName("SgZap");
    gl->addWidget(SgZap);
    top->addWidget(gb);
    auto* bl = new QHBoxLayout;
    bl->addStretch();
    auto* ab = new QPushButton("Abbrechen", this);
    ab->setObjectName("BtnAbbrechen");
    bl->addWidget(ab);
    top->addLayout(bl);
    resize(620, 360);
    connect(ab, &QPushButton::clicked, this, &QDialog::reject);
    connect(SgZap, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { SgZapDblClick(row); });
    setWindowIcon(ILZeltoKlein(AktMenNr));
    TFmBldDlg::InitFormFonts(this);
    DM1->InitGrid(*SgZap);
    SgZap->setRowTexts(0, {"Datum", "Rechnungstitel", "Betrag", ""});
    SgZap->setColWidth(CDatum, 140);
    SgZap->setColWidth(CTitel, 260);
    SgZap->setColWidth(CBetrag, 200);
    SgZap->setColWidth(CZapId, 0);
    SgZap->setCellStyleHook([](int col, int row, bool, StringGrid::CellStyle& s) {
        if (col == CDatum || row == 0) s.alignment = Qt::AlignCenter;
        else if (col == CBetrag) s.alignment = Qt::AlignRight | Qt::AlignVCenter;
    });
}

void TZapAusDlg::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FormActivate();
}

void TZapAusDlg::FormActivate()
{
    RecShoStore store(DM1->IB1);
    SgZap->setRowCount(1);
    for (int id : Kandidaten) {
        const RecShoStore::Rechnung r = store.LeseRechnung(id);
        if (r.zapId == 0) continue;   // gone meanwhile
        const int z = SgZap->addRow();
        SgZap->setRowTexts(z, {r.datum.toString("dd.MM.yyyy"), r.text, ValueKind::currencyText(r.betrag) + "    ",
                               QString::number(r.zapId)});
    }
    if (SgZap->rowCount() == 1) SgZap->setEmptyHiddenRow();
    SgZap->setSelectedRow(1);
    SgZap->setFocus();
}

void TZapAusDlg::SgZapDblClick(int row)
{
    if (row < 1 || row >= SgZap->rowCount() || SgZap->cell(CZapId, row).isEmpty()) return;
    ZapId = SgZap->cellInt(CZapId, row);
    accept();
}
