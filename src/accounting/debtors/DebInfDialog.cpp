/*
 * Shows the payment overview for the period and customer the caller has put into the public
 * fields. Each show runs FormActivate, which reloads the rows through DebDatStore, selects the
 * first one and fits the columns. The grid is rebuilt from the query result and nothing is written
 * back.
 */
#include "accounting/debtors/DebInfDialog.h"
#include "accounting/debtors/DebDatStore.h"
#include "core/data/DM1.h"
#include "core/forms/FmBldDialog.h"
#include "core/forms/ImageLists.h"
#include "platform/StringGrid.h"
#include "platform/ValueKind.h"
#include "shared/VarGlobal.h"
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {
// The trailing blanks hold right-aligned figures off the cell edge; "--" gets the same ones so
// that it lines up with them.
QString zahl(const Decimal& d) { return ValueKind::amountText(d, 2, MFormat) + "    "; }
QString tage(const std::optional<Decimal>& d) { return d ? zahl(*d) : QString("--    "); }
}

TDebInfDlg::TDebInfDlg(QWidget* owner) : QDialog(owner)
{
    setObjectName("DebInfDlg");
    setWindowTitle("Uebersicht Zahlungseingang");
    setWindowIcon(ILZeltoKlein(AktMenNr));
    SgDat = new StringGrid(6, 2, this);
    SgDat->setObjectName("SgDat");
    // The dialog can be built without the data module, but Lade() dereferences DM1, so it must
    // exist before the dialog is shown.
    if (DM1) DM1->InitGrid(*SgDat);
    else ApplyStandardGridLook(*SgDat);
    SgDat->setRowSelect(true);
    SgDat->setRowTexts(0, {"Nummer", " Kunde", "Betrag", "Mittl. Zahlungsfrist", "", ""});
    SgDat->setColAlignment(0, Qt::AlignCenter);
    SgDat->setColAlignment(1, Qt::AlignLeft | Qt::AlignVCenter);
    SgDat->setColAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    SgDat->setColAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    connect(SgDat, &StringGrid::widthChanged, this, &TDebInfDlg::Spaltenbreiten);
    BtnAbbrechen = new QPushButton("Abbrechen", this);
    BtnAbbrechen->setObjectName("BtnAbbrechen");
    auto* bl = new QHBoxLayout;
    bl->addStretch(1);
    bl->addWidget(BtnAbbrechen);
    auto* vl = new QVBoxLayout(this);
    vl->addWidget(SgDat, 1);
    vl->addLayout(bl);
    resize(820, 460);
    connect(BtnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
    TFmBldDlg::InitFormFonts(this);
}

void TDebInfDlg::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FormActivate();
}

void TDebInfDlg::FormActivate()
{
    setWindowTitle("Übersicht Zahlungseingang vom " + ValueKind::dateText(StartDatum) + " bis " + ValueKind::dateText(EndDatum));
    Lade();
    // Selected only after Lade(), which changes the row count.
    SgDat->setSelectedRow(1);
    Spaltenbreiten();
}

void TDebInfDlg::Lade()
{
    const std::vector<DebZahlung> l = DebDatStore(DM1->IB1).Zahlungseingang(StartDatum, EndDatum, KnrId);
    SgDat->clearNormalCells();
    const int n = int(l.size());
    // Heading row 0, customers in 1 to n, a blank row n + 1 and the sums in n + 2. An empty result
    // still has three rows, with a zero amount and "--" in row 2.
    SgDat->setRowCount(n + 3);
    Decimal summe(0, 2);
    {
        StringGrid::Fill fill(*SgDat);
        for (int i = 0; i < n; ++i) {
            const DebZahlung& z = l[size_t(i)];
            // A row without key gathers the projects that have no customer.
            const QString kunde = z.KnrId ? z.Firma + " / " + z.Plz + " " + z.Ort : QString("(ohne Kunde)");
            SgDat->setRowTexts(i + 1, {z.Nummer, kunde, zahl(z.Betrag), tage(z.Tage)});
            summe += z.Betrag;
        }
        // The mean is taken over the customers' means, so it cannot be derived from the amounts or
        // from invoice counts.
        SgDat->setRowTexts(n + 2, {QString(), "Summen:", zahl(summe), tage(DebDatStore::MittelDerKunden(l))});
        for (int r = 1; r < SgDat->rowCount(); ++r) SgDat->setCellBold(3, r, true);
        if (SgDat->rowCount() > 2)
            for (int c = 0; c < 4; ++c) SgDat->setCellBold(c, n + 2, true);
    }
}

void TDebInfDlg::Spaltenbreiten()
{
    const int w = SgDat->viewport()->width();
    SgDat->setColWidth(0, 110);
    SgDat->setColWidth(2, 130);
    SgDat->setColWidth(3, 150);
    SgDat->setColWidth(4, 0);
    SgDat->setColWidth(5, 0);
    // 390 is the sum of the fixed widths 110, 130 and 150. A viewport of 800 leaves 410 for the
    // customer; below 450 the minimum of 60 applies and the columns no longer fit.
    SgDat->setColWidth(1, std::max(60, w - 390));
}
