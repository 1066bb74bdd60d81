/*
 * Lets the user choose and order the columns of a list. The grid holds one row per field: tick,
 * text, and, in two columns of zero width, the column width and field number. The first show fills
 * it from the stored selection and the catalogue, an event filter on the grid's viewport turns a
 * mouse drag into a row move, and OK stores the ticked rows from top to bottom. AnzTyp, AnzBereich
 * and AnzText must be set before the first show, because loading uses all three and saving uses
 * the first two again.
 */
#include "projects/addresses/KonTabDialog.h"
#include "core/app/MainForm.h"
#include "core/data/DM1.h"
#include "core/forms/FmBldDialog.h"
#include "platform/StringGrid.h"
#include "projects/addresses/KonDatStore.h"
#include "shared/VarGlobal.h"
#include <QtGui/QMouseEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TKonTabDlg::TKonTabDlg(QWidget* owner) : QDialog(owner)
{
    setObjectName("KonTabDlg");
    setWindowFlag(Qt::Tool);
    Sg1 = new StringGrid(4, 0, this);
    Sg1->setObjectName("Sg1");
    Sg1->setFixedRows(0);
    Sg1->setRowSelect(true);
    Sg1->setGridBackground(QColor(0xF0, 0xFB, 0xFF));
    Sg1->setToolTip("<b>Hilfe zum Thema</b><br>Selektieren Sie die gewünschten Felder und <br>"
                    "verschieben Sie diese so dass die gewünschte  <br>Reihenfolge entsteht");
    // Not the columns: a row is dragged to its new place with the mouse.
    Sg1->viewport()->installEventFilter(this);
    BtnOk = new QPushButton("OK", this);
    BtnOk->setObjectName("BtnOk");
    BtnOk->setEnabled(false);
    BtnAbbrechen = new QPushButton("&Abbrechen", this);
    BtnAbbrechen->setObjectName("BtnAbbrechen");
    BtnHilfe = new QPushButton("Hilfe", this);
    BtnHilfe->setObjectName("BtnHilfe");
    auto* bl = new QHBoxLayout;
    bl->addStretch(1);
    bl->addWidget(BtnOk);
    bl->addWidget(BtnAbbrechen);
    bl->addWidget(BtnHilfe);
    auto* vl = new QVBoxLayout(this);
    vl->addWidget(Sg1, 1);
    vl->addLayout(bl);
    resize(320, 420);
    connect(BtnOk, &QPushButton::clicked, this, &TKonTabDlg::BtnOkClick);
    connect(BtnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnHilfe, &QPushButton::clicked, this, [] {
        AktHilfeNr = 33;
        if (MainForm) MainForm->HilfethemenClick();
    });
    connect(Sg1, &StringGrid::checkBoxClicked, this, [this] { OkFreigeben(); });
    TFmBldDlg::InitFormFonts(this);
}

// Loading waits for the show because the caller sets the public members after construction.
// m_geladen keeps a second show from throwing away ticks and moves not yet stored.
void TKonTabDlg::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!m_geladen) Laden();
}

void TKonTabDlg::Laden()
{
    m_geladen = true;
    setWindowTitle(" Ansicht " + AnzText + " anpassen ...");
    KonDatStore store(DM1->IB1, DM1->IBP);
    const QList<KonSpalte> auswahl = store.Auswahl(AktBenId, AnzBereich, AnzTyp);
    const QList<KonSpalte> katalog = store.Katalog(AnzBereich);
    // Field numbers that have no row yet. A selected field is taken out when its row is added, so
    // a field stored twice gets one row and one missing from the catalogue gets none. Selection 5,
    // 2, 5 with catalogue 1, 2, 5 gives 5 and 2 ticked, then 1 unticked.
    QList<int> frei;
    for (const KonSpalte& k : katalog) frei << k.feldNr;
    Sg1->setRowCount(0);
    auto zeile = [this](bool an, const KonSpalte& s) {
        const int r = Sg1->rowCount();
        Sg1->setRowCount(r + 1);
        Sg1->addCheckBox(0, r, an);
        Sg1->setCell(1, r, s.text);
        Sg1->setCellInt(2, r, s.breite);
        Sg1->setCellInt(3, r, s.feldNr);
    };
    for (const KonSpalte& s : auswahl) {
        if (!frei.contains(s.feldNr)) continue;
        frei.removeAll(s.feldNr);
        zeile(true, s);
    }
    for (const KonSpalte& k : katalog)
        if (frei.contains(k.feldNr)) zeile(false, k);
    const int w = Sg1->viewport()->width();
    // The text column takes the rest after truncation, so both widths add up to the viewport: 301
    // pixels give 60 and 241.
    Sg1->setColWidth(0, int(w * 0.2));
    Sg1->setColWidth(1, w - int(w * 0.2));
    Sg1->setColWidth(2, 0);
    Sg1->setColWidth(3, 0);
    Sg1->setColAlignment(0, Qt::AlignCenter);
    BtnOk->setEnabled(!auswahl.isEmpty());
    Sg1->setFocus();
}

void TKonTabDlg::OkFreigeben()
{
    bool einer = false;
    for (int r = 0; r < Sg1->rowCount(); ++r) einer = einer || Sg1->isChecked(0, r);
    BtnOk->setEnabled(einer);
}

// `nach` is the row's final index in both directions, because the row is removed before the new
// one is inserted. From A B C D, moving 0 to 2 gives B C A D, and moving 3 to 1 gives A D B C.
void TKonTabDlg::ZeileVerschieben(int von, int nach)
{
    if (von < 0 || nach < 0 || von >= Sg1->rowCount() || nach >= Sg1->rowCount() || von == nach) return;
    if (Sg1->cell(1, von).isEmpty()) return;
    // Tick and texts must be read before the row is removed. The texts carry the hidden width and
    // field number along.
    const bool an = Sg1->isChecked(0, von);
    const QStringList texte = Sg1->rowTexts(von);
    Sg1->removeRows(von);
    Sg1->insertRows(nach);
    Sg1->setRowTexts(nach, texte);
    Sg1->addCheckBox(0, nach, an);
    Sg1->setSelectedRow(nach);
}

bool TKonTabDlg::eventFilter(QObject* o, QEvent* e)
{
    if (o == Sg1->viewport()) {
        if (e->type() == QEvent::MouseButtonPress) {
            auto* m = static_cast<QMouseEvent*>(e);
            // The press is only noted and still reaches the grid, so selecting and ticking keep
            // working. Other buttons store -1, which makes the release do nothing.
            m_ziehen = m->button() == Qt::LeftButton ? Sg1->rowAt(m->position().toPoint().y()) : -1;
        } else if (e->type() == QEvent::MouseButtonRelease) {
            auto* m = static_cast<QMouseEvent*>(e);
            const int nach = Sg1->rowAt(m->position().toPoint().y());
            const int von = m_ziehen;
            m_ziehen = -1;
            if (von >= 0 && nach >= 0 && nach != von) {
                ZeileVerschieben(von, nach);
                // The release that ended a move is kept from the grid; a release on the starting
                // row goes through as a normal click.
                return true;
            }
        }
    }
    return QDialog::eventFilter(o, e);
}

void TKonTabDlg::BtnOkClick()
{
    QList<KonSpalte> spalten;
    for (int r = 0; r < Sg1->rowCount(); ++r)
        if (Sg1->isChecked(0, r)) {
            // The text stays empty here: only field number and width are set, and the position in
            // the list gives the order.
            KonSpalte s;
            s.feldNr = Sg1->cellInt(3, r);
            s.breite = Sg1->cellInt(2, r);
            spalten << s;
        }
    KonDatStore(DM1->IB1, DM1->IBP).AuswahlSpeichern(AktBenId, AnzBereich, AnzTyp, spalten);
    accept();
}
