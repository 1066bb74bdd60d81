/*
 * Picks one project from a list that KosUbStore supplies and hands its id back in ProId. The first
 * show loads the list and selects the project passed in; toggling the check box afterwards loads
 * it again. A choice is taken over only once a project line has been pressed, so the preselected
 * line alone does not count. Column 3 carries the project id out of sight and links the chosen row
 * back to its project.
 */
#include "projects/costs/KosProDialog.h"
#include "core/data/DM1.h"
#include "core/forms/FmBldDialog.h"
#include "platform/StringGrid.h"
#include "projects/costs/KosUbStore.h"
#include <QtGui/QScreen>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TKosProDlg::TKosProDlg(QWidget* owner) : QDialog(owner)
{
    setObjectName("KosProDlg");
    setWindowTitle("Projektkostenübersicht Projektauswahl");
    Sg1 = new StringGrid(4, 2, this);
    Sg1->setObjectName("Sg1");
    connect(Sg1, &StringGrid::widthChanged, this, &TKosProDlg::Spaltenbreiten);
    Sg1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    CBAbgeschlossen = new QCheckBox(" Abgeschlossene Projekte ausblenden", this);
    CBAbgeschlossen->setObjectName("CBAbgeschlossen");
    CBAbgeschlossen->setChecked(true);
    BtnUebernehmen = new QPushButton("Übernehmen", this);
    BtnUebernehmen->setObjectName("BtnUebernehmen");
    BtnUebernehmen->setDefault(true);
    BtnAbbrechen = new QPushButton("Abbrechen", this);
    BtnAbbrechen->setObjectName("BtnAbbrechen");
    auto* bl = new QHBoxLayout;
    bl->addWidget(CBAbgeschlossen);
    bl->addStretch(1);
    bl->addWidget(BtnUebernehmen);
    bl->addWidget(BtnAbbrechen);
    auto* vl = new QVBoxLayout(this);
    vl->addWidget(Sg1, 1);
    vl->addLayout(bl);
    resize(640, 480);

    TFmBldDlg::InitFormFonts(this);
    if (DM1) DM1->InitGrid(*Sg1);
    Sg1->setCell(0, 0, "Nummer");
    Sg1->setCell(1, 0, " Kunde");
    Sg1->setCell(2, 0, " Projektbezeichnung");
    Sg1->setColAlignment(0, Qt::AlignCenter);
    Sg1->setSortOnHeaderClick(true);
    // Compared as numbers; as text, 10 would come before 9.
    Sg1->setColSortType(0, StringGrid::SortType::Number);

    connect(BtnUebernehmen, &QPushButton::clicked, this, &TKosProDlg::BtnUebernehmenClick);
    connect(BtnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
    connect(Sg1, &QTableWidget::cellPressed, this, [this](int row, int) { if (row >= Sg1->fixedRows()) m_gedrueckt = true; });
    // The press that starts a double click has already set m_gedrueckt, so the check in
    // BtnUebernehmenClick lets it through.
    connect(Sg1, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        if (row >= Sg1->fixedRows()) BtnUebernehmenClick();
    });
    connect(CBAbgeschlossen, &QCheckBox::toggled, this, [this] {
        if (!m_erstellen) LadeProjekte();
    });
    if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}

void TKosProDlg::Spaltenbreiten()
{
    // A 600 pixel viewport gives widths of 120, 228 and 252; the last column takes the rest, so
    // rounding leaves no gap.
    const int W = Sg1->viewport()->width();
    const int w0 = int(0.2 * W), w1 = int(0.38 * W);
    Sg1->setColWidth(0, w0);
    Sg1->setColWidth(1, w1);
    Sg1->setColWidth(2, qMax(10, W - w0 - w1));
    Sg1->setColWidth(3, 0);
}

void TKosProDlg::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!m_erstellen) return;
    LadeProjekte();
    // Row 1 is the fallback when the project passed in is not in the list, for example because
    // closed projects are left out.
    int zeile = 1;
    for (int r = 1; r < Sg1->rowCount(); ++r)
        if (!Sg1->isEmptyHiddenRow() && Sg1->cellInt(3, r) == ProId) zeile = r;
    if (!Sg1->isEmptyHiddenRow()) Sg1->setSelectedRow(zeile);
    m_erstellen = false;
    Sg1->setFocus();
}

void TKosProDlg::LadeProjekte()
{
    KosUbStore store(DM1->IB1);
    const QList<KosProjekt> l = store.Projekte(CBAbgeschlossen->isChecked());
    Sg1->clearNormalCells();
    // An empty list keeps its heading and one hidden row; isEmptyHiddenRow then tells the other
    // methods that there is no project id to read.
    if (l.isEmpty()) {
        Sg1->setRowCount(2);
        Sg1->setEmptyHiddenRow();
    } else {
        Sg1->setRowCount(int(l.size()) + 1);
        for (int i = 0; i < l.size(); ++i) {
            Sg1->setRowTexts(i + 1, {QString::number(l[i].Nummer), l[i].Kunde, l[i].Bezeichnung,
                                     QString::number(l[i].ProId)});
        }
    }
    Spaltenbreiten();
}

void TKosProDlg::BtnUebernehmenClick()
{
    if (!m_gedrueckt) return;
    if (Sg1->isEmptyHiddenRow()) ProId = 0;
    else {
        const int r = Sg1->selectedRow();
        if (r < Sg1->fixedRows()) return;
        ProId = Sg1->cellInt(3, r);
    }
    accept();
}
