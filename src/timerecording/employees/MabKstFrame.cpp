/*
 * Lets the user edit the list of cost centres in a grid bound to the dataset IBQKst. Loading fills
 * the grid through the binding and then marks in column 0 which cost centres are in use, and that
 * mark decides what may be deleted. Typed changes stay in the grid until SpeichereKstListe writes
 * them, whereas deleting a stored row takes effect in the database at once. Changes to the
 * selection, the rows or the edits are announced by befehleGeaendert, so that the window can
 * refresh its commands.
 */
#include "timerecording/employees/MabKstFrame.h"
#include "core/data/DM1.h"
#include "core/data/DmMabDb.h"
#include "core/data/Settings.h"
#include "core/forms/WindowParts.h"
#include "core/messages/MessAlgText.h"
#include "platform/Clock.h"
#include "platform/GridBinding.h"
#include "platform/MsgBox.h"
#include "platform/StringGrid.h"
#include "platform/ValueKind.h"
#include "timerecording/employees/MabDatStore.h"
#include "core/messages/MessMabText.h"
#include "platform/WaitCursor.h"
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>

TMabKstFrm::TMabKstFrm(MabDatStore& store, QWidget* window, QWidget* focusBeforeNew)
    : m_store(store), m_fenster(window), m_fokusVorNeu(focusBeforeNew)
{
    setObjectName("TsKst");
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    // Column 0 holds the status, 1 to 3 the visible fields, 4 the key, and 5 to 7 the values to
    // which 1 to 3 can be set back. Column 8 is hidden as well.
    SgDat = new StringGrid(9, 2, this);
    SgDat->setObjectName("SgDat");
    SgDat->setFixedRows(1);
    ApplyStandardGridLook(*SgDat);
    SgDat->setRowSelect(false);
    connect(SgDat, &StringGrid::widthChanged, this, &TMabKstFrm::KstSpaltenBreiten);
    SgDat->setEditable(true);
    // The handler for header clicks below sorts by itself, which limits sorting to columns 1 to 3
    // and lets it clear the undo steps.
    SgDat->setSortOnHeaderClick(false);
    SgDat->setContextMenuPolicy(Qt::CustomContextMenu);
    for (int c = 1; c <= 3; ++c) SgDat->setColSortType(c, StringGrid::SortType::Text);
    SgDat->setCellStyleHook([this](int col, int row, bool, StringGrid::CellStyle& s) {
        if (row < 1) return;
        if (col == 0) {
            s.text = QColor(0, 0, 0, 0);   // the status shows as its image
            s.background = Settings::colorFromStored(15793151);
        } else {
            s.background = palette().color(QPalette::Base);
        }
    });
    l->addWidget(SgDat);

    PmKst = new QMenu(this);
    PmKst->setObjectName("PmKst");
    PmKstNeu = WindowParts::action(PmKst, "PmKstNeu", "Neues Objekt");
    PmKstLoeschen = WindowParts::action(PmKst, "PmKstLoeschen", "Objekt löschen");
    connect(PmKstNeu, &QAction::triggered, this, &TMabKstFrm::KstNeu);
    connect(PmKstLoeschen, &QAction::triggered, this, &TMabKstFrm::KstLoeschen);
    connect(SgDat, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        // Sent before the menu opens, so its entries can be brought up to date for the current row
        // first.
        emit befehleGeaendert();
        PmKst->popup(SgDat->viewport()->mapToGlobal(p));
    });
    connect(SgDat, &QTableWidget::currentCellChanged, this, [this](int, int, int, int) { emit befehleGeaendert(); });
    // Sorting by a header takes the number, name or leader; the undo steps no longer fit the rows.
    connect(SgDat, &StringGrid::fixedCellClicked, this, [this](int col, int) {
        if (col < 1 || col > 3) return;
        // The first click on a column sorts upwards, and a second click on the same column turns
        // the order round.
        const bool auf = !(SgDat->sortColumn() == col && SgDat->sortAscending());
        SgDat->sortRows(col, auf);
        m_kstBind->clearUndo();
        emit befehleGeaendert();
    });

    m_kstBind = std::make_unique<GridBinding>(SgDat);
    m_kstBind->setDataSet(&DBMab->IBQKst);
    m_kstBind->setKeyColumn(4);
    m_kstBind->setFirstRow(1);
    // The last argument is the hidden companion column, always the visible column plus 4.
    // SpeichereKstListe depends on this distance.
    m_kstBind->bind(1, "KST_NUMMER", ValueKind::text(12), 5);
    m_kstBind->bind(2, "KST_NAME", ValueKind::text(30), 6);
    m_kstBind->bind(3, "KST_LEITER", ValueKind::text(30), 7);
    // Keeps the user from typing into the status, the key and the companion columns.
    m_kstBind->setCanEditHook([](int col, int) { return col >= 1 && col <= 3; });
    m_kstBind->setSaver([](zdb::DataSet& ds) {
        return DM1->Save(ds, "Eine Kostenstelle wurde zwischenzeitlich von einem andern Benutzer gelöscht!");
    });
    connect(m_kstBind.get(), &GridBinding::cellChanged, this, [this] {
        m_geaendert = true;
        emit befehleGeaendert();
    });
}

// Defined here, where GridBinding is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
TMabKstFrm::~TMabKstFrm() = default;

// Works in one direction only, as nothing on this page lifts it again. The flag is kept too,
// because KstNeu and KstLoeschen change the grid directly and have to check it themselves.
void TMabKstFrm::SetReadOnly()
{
    m_readOnly = true;
    m_kstBind->setReadOnly(true);
    SgDat->setEditable(false);
}

void TMabKstFrm::SetzeKstStatus(int row, const QString& status) { WindowParts::setDeleteState(SgDat, row, status); }

// The widget may be destroyed before the timer fires, so it is held by a QPointer and checked. If
// the page itself goes first, the call is dropped.
void TMabKstFrm::FokusSpaeter(QWidget* w)
{
    QTimer::singleShot(Clock::interval(50), this, [w = QPointer<QWidget>(w)] {
        if (w) w->setFocus();
    });
}

void TMabKstFrm::KstSpaltenBreiten()
{
    const int w = std::max(100, SgDat->viewport()->width());
    SgDat->setColWidth(0, w / 10);
    SgDat->setColWidth(1, w * 20 / 100);
    SgDat->setColWidth(2, w * 35 / 100);
    // The last visible column takes what integer division leaves over: a width of 333 gives 33,
    // 66, 116 and 118, which adds up to 333.
    SgDat->setColWidth(3, std::max(10, w - w / 10 - w * 20 / 100 - w * 35 / 100));
    // Width 0 hides the columns but keeps their cells, which the status check and the save read.
    for (int c = 4; c <= 8; ++c) SgDat->setColWidth(c, 0);
}

void TMabKstFrm::LadeKostenstellen()
{
    WaitCursor busy;
    zdb::DataSet& ds = DBMab->IBQKst;
    ds.open();
    m_kstBind->clear();
    SgDat->clearNormalCells();
    const QStringList kopf{"", " Nummer", " Name", " Leiter", "", "", "", "", ""};
    for (int c = 0; c < kopf.size(); ++c) SgDat->setCell(c, 0, kopf[c]);
    // At least one row stays below the header, so an empty list still offers a place to type.
    // Record r stands in grid row r + 1.
    SgDat->setRowCount(std::max(2, ds.rowCount() + 1));
    SgDat->clearNormalCells();
    for (int r = 0; r < ds.rowCount(); ++r) m_kstBind->showRow(r + 1, r);
    m_kstBind->touched();
    KstSpaltenBreiten();
    // Has to follow the filling of the rows, since it reads their keys from column 4.
    PruefeKostenstellen();
    m_geaendert = false;
    SgDat->setSelectedCell(1, 1);
    emit befehleGeaendert();
}

// Asks for all stored keys in a single call instead of row by row. While the page is not active
// nothing is marked, and SetAktiv does not catch up on it, so this has to be called once the page
// is shown.
void TMabKstFrm::PruefeKostenstellen()
{
    if (!m_aktiv || !DM1) return;
    QList<int> ids;
    for (int r = 1; r < SgDat->rowCount(); ++r)
        if (SgDat->cellInt(4, r) > 0) ids << SgDat->cellInt(4, r);
    const QSet<int> belegt = m_store.BelegteKostenstellen(ids);
    for (int r = 1; r < SgDat->rowCount(); ++r) {
        const int id = SgDat->cellInt(4, r);
        // A new row that already carries a mark is free to delete; a blank row without one stays
        // unmarked.
        if (id > 0) SetzeKstStatus(r, belegt.contains(id) ? "1" : "0");
        else if (!SgDat->cell(0, r).isEmpty()) SetzeKstStatus(r, "0");
    }
}

bool TMabKstFrm::Geaendert() const { return m_geaendert || m_kstBind->isModified(); }

// Each row is compared with the rows above it, so the lower one of a pair is reported. Spaces at
// the ends do not count: "100" and "100 " are the same number.
bool TMabKstFrm::PruefeKstListe()
{
    int fehler = -1;
    QString meldung;
    for (int r = 2; r < SgDat->rowCount() && fehler < 0; ++r)
        for (int v = 1; v < r; ++v)
            if (SgDat->cell(1, r).trimmed() == SgDat->cell(1, v).trimmed()) {
                fehler = r;
                meldung = MabMeldungText(35, SgDat->cell(1, r).trimmed());
                break;
            }
    // Runs only when no number was found twice, so the first message is not overwritten.
    if (fehler < 0)
        for (int r = 1; r < SgDat->rowCount(); ++r)
            if (SgDat->cell(1, r).trimmed().isEmpty() &&
                (!SgDat->cell(2, r).trimmed().isEmpty() || !SgDat->cell(3, r).trimmed().isEmpty())) {
                fehler = r;
                meldung = MabMeldungText(36);
            }
    if (fehler < 0) return true;
    MsgBox::error(meldung, m_fenster);
    SgDat->setSelectedCell(1, fehler);
    FokusSpaeter(SgDat);
    return false;
}

// Does not call PruefeKstListe; that check is up to the caller. After a successful save the list
// is loaded again, which renews keys and marks. After a failed one the grid is not reloaded.
bool TMabKstFrm::SpeichereKstListe()
{
    // A cost centre in use that the user emptied gets its values back instead of going.
    QList<int> geleert;
    for (int r = 1; r < SgDat->rowCount(); ++r)
        if (SgDat->cellInt(4, r) > 0 && SgDat->cell(1, r).trimmed().isEmpty() && SgDat->cell(2, r).trimmed().isEmpty() &&
            SgDat->cell(3, r).trimmed().isEmpty())
            geleert << r;
    if (!geleert.isEmpty()) {
        QList<int> ids;
        for (int r : geleert) ids << SgDat->cellInt(4, r);
        const QSet<int> belegt = m_store.BelegteKostenstellen(ids);
        for (int r : geleert)
            if (belegt.contains(SgDat->cellInt(4, r))) {
                // Has to happen before the save, which would otherwise take the emptied row as one
                // to remove. Column 2, for example, gets its value back from column 6.
                for (int c = 1; c <= 3; ++c) SgDat->setCell(c, r, SgDat->cell(c + 4, r));
                SetzeKstStatus(r, "1");
            }
        m_kstBind->touched();
    }
    if (!m_kstBind->save()) return false;
    LadeKostenstellen();
    return true;
}

void TMabKstFrm::KstNeu()
{
    if (m_readOnly || !m_aktiv) return;
    if (m_fokusVorNeu) m_fokusVorNeu->setFocus();
    // currentRow is -1 without a selection, and row 0 is the header, so the new row goes to row 1
    // at the earliest.
    const int r = std::max(1, SgDat->currentRow());
    // An empty list already shows one blank row; it is used instead of adding a second one.
    if (SgDat->rowCount() == 2 && SgDat->cellInt(4, 1) <= 0 && SgDat->cell(1, 1).isEmpty()) {
        SgDat->setSelectedCell(1, 1);
    } else {
        SgDat->insertRows(r, 1);
        SgDat->setSelectedCell(1, r);
    }
    // Without this mark LoeschenErlaubt would refuse the new row, because it accepts only "0".
    SetzeKstStatus(SgDat->currentRow(), "0");
    m_kstBind->touched();
    m_kstBind->clearUndo();
    SgDat->setFocus();
    emit befehleGeaendert();
}

// A row without a key exists only in the grid and goes without a question. A stored one is fetched
// again first, then confirmed and deleted in the database before its grid row disappears.
void TMabKstFrm::KstLoeschen()
{
    const int r = SgDat->currentRow();
    if (m_readOnly || r < 1 || SgDat->cell(0, r) == "1") return;
    const int id = SgDat->cellInt(4, r);
    if (id > 0) {
        zdb::DataSet& ds = DBMab->IBQKst;
        if (!ds.fetchRow(id)) {
            MsgBox::error("Die Kostenstelle wurde zwischenzeitlich von einem andern Benutzer gelöscht!", m_fenster);
            // The record is already gone, so only its key is forgotten, and the code below takes
            // the row out of the grid.
            m_kstBind->forgetKey(id);
        } else {
            if (MsgBox::show(MsgBox::Kind::Warning,
                             MabMeldungText(37, ds.field("KST_NUMMER").toString(), ds.field("KST_NAME").toString()),
                             MsgBox::Yes | MsgBox::No, m_fenster) != MsgBox::mrYes)
                return;
            // The mark in column 0 may be out of date, so whether the cost centre is free is asked
            // again as part of the deletion. If it is in use after all, the row stays and its mark
            // is corrected.
            const auto e = DM1->DeleteRow(ds, [id] { return MabDatStore::KostenstelleFrei(id); });
            if (e == TDM1::DeleteResult::InUse) {
                MsgBox::error(AlgMeldungText(2), m_fenster);
                SetzeKstStatus(r, "1");
                emit befehleGeaendert();
                return;
            }
            if (e == TDM1::DeleteResult::Failed) return;
            m_kstBind->forgetKey(id);
        }
    }
    // The last remaining row is emptied instead of removed, which keeps the minimum of one row
    // below the header.
    if (SgDat->rowCount() > 2) SgDat->removeRows(r, 1);
    else SgDat->clearRows(1, 1);
    m_kstBind->touched();
    m_kstBind->clearUndo();
    emit befehleGeaendert();
}

bool TMabKstFrm::LoeschenErlaubt() const
{
    const int r = SgDat->currentRow();
    // An empty mark counts as not deletable: that is a blank row or one not checked yet.
    return r >= 1 && SgDat->cell(0, r) == "0";
}

bool TMabKstFrm::KannRueckgaengig() const { return !m_readOnly && m_kstBind->canUndo(); }

void TMabKstFrm::Rueckgaengig()
{
    if (!m_kstBind->canUndo()) return;
    m_kstBind->undo();
    // Undoing also counts as an edit, even if it brings back the loaded values.
    m_geaendert = true;
    emit befehleGeaendert();
}

void TMabKstFrm::SetzeBefehle(bool schreibrecht, bool gewaehlt)
{
    PmKstNeu->setEnabled(schreibrecht && gewaehlt);
    PmKstNeu->setText(gewaehlt ? "Neue Kostenstelle" : "Neues Objekt");
    // The grid may still have a deletable row selected while the tree stands on another node, so
    // both conditions are needed before the entry names a cost centre.
    const bool frei = gewaehlt && LoeschenErlaubt();
    PmKstLoeschen->setEnabled(schreibrecht && frei);
    PmKstLoeschen->setText(frei ? "Kostenstelle löschen" : "Objekt löschen");
}
