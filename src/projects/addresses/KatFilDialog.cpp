/*
 * Shows the categories in a grid, edits their names and ticks them for the person in AktKopId. The
 * constructor fills the grid from KatFilStore; the ticks follow in showEvent, because AktKopId can
 * only be set after construction. Column 3 holds the category key and column 4 the key of the
 * stored assignment, empty when there is none. Names, new categories and deletions go through
 * DBKon->IBQKat at once, while ticks stay in the grid until done writes them together. Row changes
 * and closing first pass NameSichern, which can keep the user on the current name.
 */
#include "projects/addresses/KatFilDialog.h"
#include "core/app/MainForm.h"
#include "core/data/DM1.h"
#include "core/data/DmKonDb.h"
#include "core/forms/FmBldDialog.h"
#include "core/messages/MessAdrText.h"
#include "core/messages/MessAlgText.h"
#include "platform/MsgBox.h"
#include "platform/StringGrid.h"
#include "projects/addresses/KatFilStore.h"
#include "shared/VarGlobal.h"
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

TKatFilDlg::TKatFilDlg(QWidget* owner) : QDialog(owner)
{
    setObjectName("KatFilDlg");
    setWindowTitle("Kategorien zuordnen / anpassen");
    setWindowFlag(Qt::Tool);
    AktHilfeNr = 36;
    auto* gb = new QGroupBox("Verfügbare Kategorien", this);
    auto* gl = new QVBoxLayout(gb);
    Sg1 = new StringGrid(5, 1, gb);
    Sg1->setObjectName("Sg1");
    Sg1->setFixedRows(0);
    Sg1->setRowSelect(true);
    Sg1->setContextMenuPolicy(Qt::CustomContextMenu);
    gl->addWidget(Sg1);
    auto* gn = new QGroupBox("Kategoriename", this);
    auto* nl = new QHBoxLayout(gn);
    EdKatName = new QLineEdit(gn);
    EdKatName->setObjectName("EdKatName");
    EdKatName->setEnabled(false);
    EdKatName->setMaxLength(60);
    BtnFreigabe = new QToolButton(gn);
    BtnFreigabe->setObjectName("BtnFreigabe");
    BtnFreigabe->setText("✎");
    BtnFreigabe->setToolTip("Freigabe Editierfunktion");
    nl->addWidget(EdKatName, 1);
    nl->addWidget(BtnFreigabe);
    BtnOk = new QPushButton("OK", this);
    BtnOk->setObjectName("BtnOk");
    BtnAbbrechen = new QPushButton("&Abbrechen", this);
    BtnAbbrechen->setObjectName("BtnAbbrechen");
    BtnHilfe = new QPushButton("Hilfe", this);
    auto* bl = new QHBoxLayout;
    bl->addStretch(1);
    bl->addWidget(BtnOk);
    bl->addWidget(BtnAbbrechen);
    bl->addWidget(BtnHilfe);
    auto* vl = new QVBoxLayout(this);
    vl->addWidget(gb, 1);
    vl->addWidget(gn);
    vl->addLayout(bl);
    resize(360, 400);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->addAction("Neue Kategorie", this, &TKatFilDlg::NeueKategorieClick);
    PopupMenu1->addAction("Kategorie löschen", this, &TKatFilDlg::KategorieLoeschenClick);
    connect(Sg1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->popup(Sg1->viewport()->mapToGlobal(p)); });
    connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
    // m_abbruch tells done to skip the ticks. It is reset afterwards because done can return with
    // the dialog still open when NameSichern refuses; a later OK must then store the ticks again.
    // A typed name is still checked and saved on this path.
    connect(BtnAbbrechen, &QPushButton::clicked, this, [this] {
        m_abbruch = true;
        done(QDialog::Rejected);
        m_abbruch = false;
    });
    connect(BtnHilfe, &QPushButton::clicked, this, [] {
        AktHilfeNr = 36;
        if (MainForm) MainForm->HilfethemenClick();
    });
    connect(BtnFreigabe, &QToolButton::clicked, this, &TKatFilDlg::FreigabeClick);
    // m_wechsel is set while code rebuilds, sorts or moves rows, so that those current cell
    // changes do not save or load a name.
    connect(Sg1, &QTableWidget::currentCellChanged, this, [this](int neu, int, int alt, int) {
        if (!m_wechsel) ZeileGewechselt(neu, alt);
    });
    TFmBldDlg::InitFormFonts(this);
    Laden();
}

// The blank row of an empty list has no text in column 3, so it is passed over before the keys are
// compared.
int TKatFilDlg::Zeile(int katId) const
{
    for (int r = 0; r < Sg1->rowCount(); ++r)
        if (!Sg1->cell(3, r).isEmpty() && Sg1->cellInt(3, r) == katId) return r;
    return -1;
}

void TKatFilDlg::Laden()
{
    m_wechsel = true;
    Sg1->setRowCount(0);
    for (const KatFilStore::Kategorie& k : KatFilStore(DM1->IB1).Kategorien()) {
        const int r = Sg1->rowCount();
        Sg1->setRowCount(r + 1);
        Sg1->addCheckBox(0, r, false);
        Sg1->setCell(1, r, k.name);
        Sg1->setCell(2, r, "(" + QString::number(k.personen) + ")");
        Sg1->setCellInt(3, r, k.id);
    }
    // An empty list keeps one blank row. Its empty key in column 3 is what the other methods test
    // to recognise it.
    if (Sg1->rowCount() == 0) Sg1->setRowCount(1);
    Sg1->sortRows(1, true, 0, Sg1->rowCount() - 1);
    const int w = qMax(200, Sg1->viewport()->width());
    Sg1->setColWidth(0, int(w * 0.15));
    Sg1->setColWidth(1, int(w * 0.6));
    // The last visible column takes the remainder, so rounding loses no pixel: a width of 333
    // gives 49, 199 and 85.
    Sg1->setColWidth(2, w - int(w * 0.15) - int(w * 0.6));
    Sg1->setColWidth(3, 0);
    Sg1->setColWidth(4, 0);
    Sg1->setColAlignment(0, Qt::AlignCenter);
    Sg1->setColAlignment(2, Qt::AlignCenter);
    m_wechsel = false;
}

void TKatFilDlg::Zuordnungen()
{
    const QHash<int, int> kas = KatFilStore(DM1->IB1).Zuordnungen(AktKopId);
    for (int r = 0; r < Sg1->rowCount(); ++r) {
        if (Sg1->cell(3, r).isEmpty()) continue;
        const int id = Sg1->cellInt(3, r);
        Sg1->setChecked(0, r, kas.contains(id));
        // The assignment key kept here is both the record of what is stored and the key needed to
        // delete it later.
        Sg1->setCell(4, r, kas.contains(id) ? QString::number(kas.value(id)) : QString());
    }
}

void TKatFilDlg::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    BtnOk->setFocus();
    Zuordnungen();
    EdKatName->setEnabled(false);
    SelectRow(0);
}

void TKatFilDlg::SelectRow(int row)
{
    if (row < 0 || row >= Sg1->rowCount()) return;
    const int alt = Sg1->selectedRow();
    // Selecting the row that is already current raises no currentCellChanged, so the name edit is
    // loaded by a direct call. The -1 means there is no former row to return to.
    if (alt == row) {
        ZeileGewechselt(row, -1);
        return;
    }
    Sg1->setSelectedCell(1, row);
}

void TKatFilDlg::ZeileGewechselt(int neu, int alt)
{
    // The grid has already moved when this runs. If the typed name is to be corrected, the
    // selection goes back to the former row under m_wechsel, otherwise going back would start the
    // same check again.
    if (!NameSichern()) {
        m_wechsel = true;
        if (alt >= 0) Sg1->setSelectedCell(1, alt);
        m_wechsel = false;
        EdKatName->setFocus();
        return;
    }
    EdKatName->setEnabled(false);
    m_katId = -1;
    const QString id = Sg1->cell(3, neu);
    if (!id.isEmpty() && KategoriePositionieren(id.toInt())) {
        m_katId = id.toInt();
        m_nameAlt = DBKon->IBQKat.field("KAT_NAME").toString();
        EdKatName->setText(m_nameAlt);
        BtnFreigabe->setEnabled(true);
    } else {
        EdKatName->clear();
        m_nameAlt.clear();
        BtnFreigabe->setEnabled(false);
    }
}

bool TKatFilDlg::KategoriePositionieren(int katId)
{
    // The list is read fresh; a category another workstation created since the dataset was
    // read is found after a refresh (never over edits of our own).
    zdb::DataSet& kat = DBKon->IBQKat;
    if (kat.locate("KAT_ID", katId)) return true;
    if (kat.hasPendingUpdates()) return false;
    kat.refresh();
    return kat.locate("KAT_ID", katId);
}

void TKatFilDlg::FreigabeClick()
{
    if (m_katId < 0) return;
    EdKatName->setEnabled(true);
    EdKatName->setFocus();
}

bool TKatFilDlg::NameSichern()
{
    // With no category loaded, or with the text unchanged, there is nothing to save and the caller
    // may go on.
    if (m_katId < 0 || EdKatName->text() == m_nameAlt) return true;
    KatMod = true;
    const QString name = EdKatName->text();
    if (DM1->NamTest("KAT_NAM_TST", m_katId, name)) {
        zdb::DataSet& kat = DBKon->IBQKat;
        if (KategoriePositionieren(m_katId)) {
            kat.setField("KAT_NAME", name.trimmed());
            if (!kat.post()) return false;
        }
        // The text is remembered as typed, not trimmed, since it is compared with the edit as it
        // stands. With \" Holz \" typed, the trimmed name goes to the dataset and the grid, and
        // the next call still sees no change.
        m_nameAlt = name;
        const int r = Zeile(m_katId);
        if (r >= 0) Sg1->setCell(1, r, name.trimmed());
        return true;
    }
    // Abort puts the former name back and lets the caller continue; the other answer keeps the
    // edit open and stops the caller.
    if (MsgBox::show(MsgBox::Kind::Error, KonMeldungText(1, name), MsgBox::Ok | MsgBox::Abort, this) == MsgBox::mrAbort) {
        EdKatName->setText(m_nameAlt);
        return true;
    }
    EdKatName->setEnabled(true);
    EdKatName->setFocus();
    return false;
}

void TKatFilDlg::NeueKategorieClick()
{
    if (!NameSichern()) return;
    zdb::DataSet& kat = DBKon->IBQKat;
    kat.append();
    // The new row is posted before it is named, so that KAT_ID can be read for the grid and the
    // name edited like that of an existing category.
    if (!kat.post()) {
        kat.open();
        return;
    }
    KatMod = true;
    const int id = int(kat.field("KAT_ID").toInt());
    int r = Sg1->rowCount();
    // The blank row of an empty list is used for the first category instead of adding a second
    // row.
    if (r == 1 && Sg1->cell(3, 0).isEmpty()) r = 0;
    else Sg1->setRowCount(r + 1);
    m_wechsel = true;
    Sg1->addCheckBox(0, r, false);
    Sg1->setCell(1, r, kat.field("KAT_NAME").toString());
    Sg1->setCell(2, r, "(0)");
    Sg1->setCellInt(3, r, id);
    Sg1->setCell(4, r, QString());
    Sg1->sortRows(1, true, 0, Sg1->rowCount() - 1);
    m_wechsel = false;
    // Sorting may have moved the new row, so it is looked up again by its key.
    SelectRow(Zeile(id));
    EdKatName->setEnabled(true);
    EdKatName->setFocus();
}

void TKatFilDlg::KategorieLoeschenClick()
{
    const int r = Sg1->selectedRow();
    if (r < 0 || Sg1->cell(3, r).isEmpty()) return;
    const int id = Sg1->cellInt(3, r);
    zdb::DataSet& kat = DBKon->IBQKat;
    if (!KategoriePositionieren(id)) return;
    const QString name = Sg1->cell(1, r), anzahl = Sg1->cell(2, r);
    const QString text = anzahl == "(0)" ? KonMeldungText(3, name) : KonMeldungText(2, name, anzahl);
    if (MsgBox::show(MsgBox::Kind::Warning, text, MsgBox::Yes | MsgBox::No, this) != MsgBox::mrYes) return;
    if (!kat.remove()) return;
    KatMod = true;
    // The category is gone, so its name must not be saved when the selection moves on; -1 makes
    // NameSichern return at once.
    m_katId = -1;
    m_wechsel = true;
    if (Sg1->rowCount() == 1) {
        Sg1->clearCells();
        Sg1->removeCheckBox(0, 0);
    } else Sg1->removeRows(r);
    m_wechsel = false;
    // The row that moved up is selected, or the new last row: deleting row 4 of rows 0 to 4
    // selects row 3.
    SelectRow(qMin(r, Sg1->rowCount() - 1));
}

// The ticks that differ from what is stored are written as one unit; a failed save (its
// message shown by the save) leaves nothing written and shows the assignments as stored now.
bool TKatFilDlg::ZuordnungenSchreiben()
{
    QList<KatFilStore::Aenderung> aenderungen;
    for (int r = 0; r < Sg1->rowCount(); ++r) {
        if (Sg1->cell(3, r).isEmpty()) continue;
        const bool an = Sg1->isChecked(0, r);
        const QString kas = Sg1->cell(4, r);
        // Tick and stored key agree, so nothing is to be written. A ticked row without a key
        // becomes an insert, an unticked row with key 17 a delete of 17.
        if (an == !kas.isEmpty()) continue;
        aenderungen.push_back({Sg1->cellInt(3, r), an, kas.toInt()});
    }
    if (aenderungen.isEmpty()) return true;
    QHash<int, int> neu;
    if (DM1->RunSave([&] { neu = KatFilStore(DM1->IB1).Schreibe(AktKopId, aenderungen); }) != TDM1::SaveResult::Saved) {
        Zuordnungen();
        return false;
    }
    // The grid holds the keys as stored now, so a later close writes nothing twice.
    for (const KatFilStore::Aenderung& a : aenderungen) {
        const int r = Zeile(a.katId);
        if (r >= 0) Sg1->setCell(4, r, a.an ? QString::number(neu.value(a.katId)) : QString());
    }
    KatMod = true;
    return true;
}

void TKatFilDlg::done(int r)
{
    // OK, Escape and the close button all arrive here. Returning before QDialog::done keeps the
    // dialog open, either for a name to be corrected or after a refused save.
    if (!NameSichern()) return;
    // Only "Abbrechen" leaves the assignments as they were; the close button stores them too.
    if (!m_abbruch && !ZuordnungenSchreiben()) return;
    QDialog::done(r);
}
