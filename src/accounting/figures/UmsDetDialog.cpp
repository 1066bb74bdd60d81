/*
 * Shows the records behind one month cell as a read-only list in a modal window. The caller sets
 * the public fields first, because each showing reloads the grid from them through the same store
 * that computes the cells, so list and cell share one predicate. The grid is reset before anything
 * can fail: an unknown kind, a month outside 1..12, a database error or an empty result all leave
 * an empty table.
 */
#include "accounting/figures/UmsDetDialog.h"
#include "accounting/figures/UmsDatStore.h"
#include "core/app/ZeltoApp.h"
#include "core/data/DM1.h"
#include "core/forms/FmBldDialog.h"
#include "platform/StringGrid.h"
#include "platform/ValueKind.h"
#include "shared/VarGlobal.h"
#include "platform/WaitCursor.h"
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// Indexed by UmsArt, so the order must follow that enum; the trailing blanks separate the text
// from the month name.
const char* kTitel[kArten] = {"Zahlungseingang ", "IST-Umsatz ", "Geplanter Umsatz ", "Externe Kosten ",
                              "Bestelleingang ", "Bestelleingang (BE=U)  "};

}  // namespace

TUmsDetDlg::TUmsDetDlg(QWidget* owner) : QDialog(owner)
{
    setObjectName("UmsDetDlg");
    Sg1 = new StringGrid(5, 2, this);
    Sg1->setObjectName("Sg1");
    connect(Sg1, &StringGrid::widthChanged, this, &TUmsDetDlg::Spaltenbreiten);
    if (DM1) DM1->InitGrid(*Sg1);
    else ApplyStandardGridLook(*Sg1);
    Sg1->setEditable(false);
    Sg1->setRowSelect(true);
    Sg1->setRowTexts(0, {"Datum", "Kunde", "Projekt-Nr", "Projektbezeichnung", "Betrag (exkl. MwSt)"});
    // The header returns early, so its customer and project name captions keep the grid's default
    // alignment.
    Sg1->setCellStyleHook([](int col, int row, bool, StringGrid::CellStyle& s) {
        if (row == 0) {
            if (col == 0 || col == 2 || col == 4) s.alignment = Qt::AlignCenter;
            return;
        }
        s.alignment = col == 0 || col == 2 ? Qt::AlignCenter
                      : col == 4           ? (Qt::AlignRight | Qt::AlignVCenter)
                                           : (Qt::AlignLeft | Qt::AlignVCenter);
    });
    BtnBeenden = new QPushButton("Beenden", this);
    BtnBeenden->setObjectName("BtnBeenden");
    auto* unten = new QHBoxLayout;
    unten->addStretch(1);
    unten->addWidget(BtnBeenden);
    auto* vl = new QVBoxLayout(this);
    vl->addWidget(Sg1, 1);
    vl->addLayout(unten);
    connect(BtnBeenden, &QPushButton::clicked, this, &QDialog::accept);
    TFmBldDlg::InitFormFonts(this);
    resize(900, 450);
}

void TUmsDetDlg::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FormActivate();
}

void TUmsDetDlg::FormActivate()
{
    Sg1->setRowCount(2);
    Sg1->clearRows(1);
    Sg1->setEmptyHiddenRow();
    if (AnzTyp < 0 || AnzTyp >= kArten || Monat < 1 || Monat > 12) return;
    setWindowTitle(kTitel[AnzTyp] + MFormat.monthName(Monat) + "/" + QString::number(Jahr));
    // Filled by position: the two ids are both strings, so swapping them would still compile but
    // filter wrongly.
    UmsFilter f{MaTyp, MaTypId, AktKnrId};
    WaitCursor busy;
    std::vector<UmsDetail> l;
    try {
        l = UmsDatStore(DM1->IB1).Details(AnzTyp, Jahr, Monat, f);
        DM1->IB1.commitRetaining();
    } catch (...) {
        // Restores the cursor before the error is reported, not only when the scope ends.
        busy.release();
        ZeltoApplication::reportError(std::current_exception());
        return;
    }
    busy.release();
    if (l.empty()) return;
    Sg1->setRowCount(int(l.size()) + 1);
    for (int i = 0; i < int(l.size()); ++i) {
        const UmsDetail& d = l[size_t(i)];
        Sg1->setRowHidden(i + 1, false);
        Sg1->setRowTexts(i + 1, {ValueKind::dateText(d.Datum, MFormat), d.Kunde, d.ProNr, d.Projekt,
                                 ValueKind::currencyText(d.Betrag, 2, MFormat) + "  "});
    }
    Spaltenbreiten();
}

void TUmsDetDlg::Spaltenbreiten()
{
    Sg1->setColWidth(0, 100);
    Sg1->setColWidth(2, 100);
    Sg1->setColWidth(4, 130);
    // 330 is the sum of the fixed columns (100 + 100 + 130). A viewport of 900 gives 285 here and
    // 283 for the project name, 898 in all.
    const int rest = std::max(40, (Sg1->viewport()->width() - 330) / 2);
    Sg1->setColWidth(1, rest);
    Sg1->setColWidth(3, std::max(20, Sg1->viewport()->width() - 330 - rest - 2));
}
