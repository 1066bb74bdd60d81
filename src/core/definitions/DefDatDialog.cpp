/*
 * Edits the definition lists, one at a time, in a grid beside a tree. Choosing a node first saves
 * the list being left; `ZeigeKnoten` then writes the new list's code into the hidden header cell
 * of column 8, binds the grid to that list's dataset and loads its rows. `AktListe` reads the code
 * back from that cell, so it must be set before anything that works on the current list. In the
 * data rows column 8 holds the key and column 0 the delete state, "0" for free and "1" for in use.
 * Edits stay in the grid until `DatenSichern` writes them.
 */
#include "core/definitions/DefDatDialog.h"

#include <QtGui/QKeyEvent>
#include "core/app/MainForm.h"
#include "core/data/DM1.h"
#include "core/definitions/DefDatStore.h"
#include "core/definitions/PrinterDefDialog.h"
#include "core/forms/ImageLists.h"
#include "core/forms/WindowParts.h"
#include "core/data/Settings.h"
#include "core/messages/MessAlgText.h"
#include "core/messages/MessDefText.h"
#include "platform/GridBinding.h"
#include "platform/MsgBox.h"
#include "platform/StringGrid.h"
#include "platform/db/DataSet.h"
#include "shared/VarGlobal.h"
#include "platform/WaitCursor.h"
#include <QtCore/QRegularExpression>
#include <QtCore/QScopedValueRollback>
#include <QtGui/QAction>
#include <QtGui/QCloseEvent>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>
#include <optional>

namespace {
constexpr int kMenNr = 27;
// A rate as the grid shows it: two decimals and two blanks.
QString ansatzText(const zdb::Value& v) { return v.isNull() ? QString() : ValueKind::amount(2, 12).display(v) + "  "; }

QString geloeschtText(const QString& was) { return QString("<%1> wurde zwischenzeitlich von einem andern Benutzer gelöscht!").arg(was.trimmed()); }
}

TDefDatDlg::TDefDatDlg(QWidget* owner) : TTreeWindow("DefDatDlg", owner), m_store(std::make_unique<DefDatStore>())
{
    SetHilfeNr(16);
    AktHilfeNr = 16;
    BuildUi();
    SetCaption("Definitionen");
    setWindowIcon(ILZeltoKlein(kMenNr));
    PTreeFaktor = 0.35;
    // The two save actions get their state here; those for new, delete and undo are set again
    // later by `SetzeBefehle` and `UndoKnopfSetzen`, which therefore test `ReadOnly` themselves.
    if (ReadOnly()) {
        SgDat->setEditable(false);
        for (QAction* a : {MnuNeu, MnuSichern, BtnSichern, BtnNeu, BtnLoeschen, BtnUndo, PmTreeNeu, PmTreeLoeschen,
                           PmGridNeu, PmGridLoeschen})
            a->setEnabled(false);
    }
    // Needs the widgets made by `BuildUi`, and ends by showing the empty page.
    LadeBaum();
    InitFonts();
}

TDefDatDlg::~TDefDatDlg() = default;

void TDefDatDlg::BuildUi()
{
    QVBoxLayout* top = WindowLayout();

    using WindowParts::action;
    BuildEditMenus(top);

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName("ToolBar1");
    BtnSichern = action(ToolBar1, "BtnSichern", QStyle::SP_DialogSaveButton, "Daten sichern");
    BtnNeu = action(ToolBar1, "BtnNeu", QStyle::SP_FileIcon, "Neues Element");
    BtnLoeschen = action(ToolBar1, "BtnLoeschen", QStyle::SP_TrashIcon, "Objekt löschen");
    BtnUndo = action(ToolBar1, "BtnUndo", QStyle::SP_ArrowBack, "Undo Last");
    BtnDrucken = action(ToolBar1, "BtnDrucken", QStyle::SP_FileDialogDetailedView, "Ausdruck von Listen");
    BtnHilfe = action(ToolBar1, "BtnHilfe", QStyle::SP_DialogHelpButton, "Hilfe zum Thema");
    top->addWidget(ToolBar1);

    const WindowParts::TreeSplit split =
        BuildTreeSplit(top, "Übersicht Definitionen", Settings::colorFromStored(TitelFarbe));
    PnlTree = split.treePanel;
    PnlTreeTitel = split.treeTitle;
    PnlTitel = split.title;
    TV1->setRootIsDecorated(false);

    TsLeer = new QWidget;
    TsLeer->setObjectName("TsLeer");
    auto* ll = new QVBoxLayout(TsLeer);
    auto* leer = new QLabel("Bitte Element anwählen ...", TsLeer);
    leer->setAlignment(Qt::AlignCenter);
    ll->addWidget(leer);
    TsDat = new QWidget;
    TsDat->setObjectName("TsDat");
    auto* dl = new QVBoxLayout(TsDat);
    dl->setContentsMargins(0, 0, 0, 0);
    SgDat = new StringGrid(9, 2, TsDat);
    SgDat->setObjectName("SgDat");
    SgDat->installEventFilter(this);
    // The widths follow the grid's own size once it is laid out, never the window's stale one.
    // The columns always fill the grid's width: no horizontal scroll bar, whose coming and going
    // would resize the grid once more.
    SgDat->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // `SetzeSpaltenBreiten` holds the flag while it works, so a width change it causes itself does
    // not start it again.
    connect(SgDat, &StringGrid::widthChanged, this, [this] {
        if (!m_breitenSetzen) SetzeSpaltenBreiten();
    });
    dl->addWidget(SgDat);
    PC1->addWidget(TsLeer);
    PC1->addWidget(TsDat);

    PmTree = new QMenu(this);
    PmTree->setObjectName("PmTree");
    PmTreeNeu = action(PmTree, "PmTreeNeu", "Neue Aggregatebebene");
    PmTreeLoeschen = action(PmTree, "PmTreeLoeschen", "Objekt löschen");
    PmGrid = new QMenu(this);
    PmGrid->setObjectName("PmGrid");
    PmGridNeu = action(PmGrid, "PmGridNeu", "Neues Objekt");
    PmGridLoeschen = action(PmGrid, "PmGridLoeschen", "Objekt löschen");

    SgDat->setFixedRows(1);
    // Without the data module the grid still gets the standard look.
    if (DM1) DM1->InitGrid(*SgDat);
    else ApplyStandardGridLook(*SgDat);
    SgDat->setRowSelect(false);
    SgDat->setSortOnHeaderClick(false);
    SgDat->setEditable(true);
    SgDat->setColAlignment(0, Qt::AlignCenter);
    SgDat->setColAlignment(1, Qt::AlignLeft | Qt::AlignVCenter);
    SgDat->setColAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    SgDat->setContextMenuPolicy(Qt::CustomContextMenu);
    // Nothing is typed before a list is chosen (its binding then decides).
    SgDat->setCanEditHook([](int, int) { return false; });
    SgDat->setCellStyleHook([this](int col, int row, bool, StringGrid::CellStyle& s) {
        if (row < 1) return;
        if (col == 0) s.text = QColor(0, 0, 0, 0);  // the status shows as its image
        // Asks the grid itself, so the colour follows whichever edit hook is in force: the one
        // above before a list is chosen, the binding's afterwards.
        s.background = SgDat->canEdit(col, row) ? palette().color(QPalette::Base) : WindowParts::creme();
    });

    for (QAction* a : {MnuNeu, BtnNeu, PmTreeNeu, PmGridNeu}) connect(a, &QAction::triggered, this, &TDefDatDlg::NeuClick);
    // An explicit save never asks; the question belongs to leaving a list.
    for (QAction* a : {MnuSichern, BtnSichern})
        connect(a, &QAction::triggered, this, [this] { DatenSichern(false); });
    for (QAction* a : {BtnLoeschen, PmTreeLoeschen, PmGridLoeschen})
        connect(a, &QAction::triggered, this, &TDefDatDlg::LoeschenClick);
    connect(BtnUndo, &QAction::triggered, this, &TDefDatDlg::UndoClick);
    for (QAction* a : {MnuDrucken, BtnDrucken}) connect(a, &QAction::triggered, this, &TDefDatDlg::DruckenClick);
    connect(BtnHilfe, &QAction::triggered, this, &TDefDatDlg::HilfeClick);
    KeepTreeShare(Splitter1, PnlTree, &PTreeFaktor);
    SetTree(TV1);
    // The commands are brought up to date before the menu opens, so that its entries fit the
    // grid's current row.
    connect(TV1, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        SetzeBefehle();
        PmTree->popup(TV1->viewport()->mapToGlobal(p));
    });
    connect(SgDat, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        SetzeBefehle();
        PmGrid->popup(SgDat->viewport()->mapToGlobal(p));
    });
    // Whether deleting is allowed depends on the row, so each move of the current cell sets the
    // commands again.
    connect(SgDat, &QTableWidget::currentCellChanged, this, [this](int, int, int, int) { SetzeBefehle(); });
}

// ---------------------------------------------------------------- tree

int TDefDatDlg::AktListe() const { return SgDat ? SgDat->cellInt(8, 0) : 0; }

void TDefDatDlg::LadeBaum()
{
    std::optional<Silent> still(this);
    TV1->clear();
    QStyle* st = style();
    // Code 0 is the root, 1 to 9 are groups and from 10 on a node is a list whose tens digit
    // repeats its group. The icons here and the choice in `DruckenClick` rely on the limit of 10.
    auto knoten = [&](QTreeWidgetItem* parent, const QString& text, int code) {
        QTreeWidgetItem* n =
            MakeNode(parent, text, code, 0,
                     st->standardIcon(code == 0 ? QStyle::SP_DirHomeIcon
                                      : code < 10 ? QStyle::SP_DirIcon : QStyle::SP_FileDialogDetailedView));
        if (!parent) TV1->addTopLevelItem(n);
        return n;
    };
    QTreeWidgetItem* root = knoten(nullptr, "DEFINITIONEN", 0);
    QTreeWidgetItem* sts = knoten(root, "STUNDENSÄTZE", 1);
    knoten(sts, "Stundensätze intern", 10);
    knoten(sts, "Stundensätze extern", 11);
    QTreeWidgetItem* app = knoten(root, "AUFTRAGSARTEN", 2);
    knoten(app, "Auftragsarten", 20);
    QTreeWidgetItem* abr = knoten(root, "ABRECHNUNGEN", 3);
    knoten(abr, "Preisstellung", 30);
    knoten(abr, "Abrechnungsart", 31);
    // The order of creation does not last: sorted by name, ABRECHNUNGEN comes first under the
    // root.
    TV1->sortItems(0, Qt::AscendingOrder);
    TV1->expandAll();
    // Ended here and not at the end of the method, so that `ZeigeKnoten` already runs outside it.
    still.reset();
    ZeigeKnoten(nullptr);
}

// The edits of the list being left are saved; when they cannot be, the list stays.
bool TDefDatDlg::LeaveNode(QTreeWidgetItem*) { return DatenSichern(true); }

// Shows what belongs to the node: the list with its captions and help number, or the empty page
// for the root, a group or no node at all.
void TDefDatDlg::ZeigeKnoten(QTreeWidgetItem* n)
{
    const int code = NodeCode(n);
    const DefListe* l = DefDatStore::Liste(code);
    SetHilfeNr(l ? l->hilfe : 16);
    AktHilfeNr = HilfeNr();
    MnuNeu->setText(l ? l->neuCaption : "&Neu");
    PmGridNeu->setText(l ? l->pmNeuCaption : "Neues Objekt");
    if (!l) {
        // Without a code in this cell `AktListe` finds no list, and `SetzeBefehle` then disables
        // new and delete.
        SgDat->setCell(8, 0, QString());
        PnlTitel->setText(n ? n->text(0) : QString());
        PC1->setCurrentWidget(TsLeer);
        SetzeBefehle();
        return;
    }
    PnlTitel->setText(l->listHead);
    const QString loeschen = QString(l->loeschName) + " löschen";
    PmTreeLoeschen->setText(loeschen);
    PmGridLoeschen->setText(loeschen);
    PC1->setCurrentWidget(TsDat);
    // Must come before the two calls below, because `LadeListe` and the edit hook learn the list
    // through `AktListe`.
    SgDat->setCell(8, 0, QString::number(code));
    BindeListe(code);
    LadeListe();
}

// ---------------------------------------------------------------- the list

void TDefDatDlg::BindeListe(int code)
{
    const DefListe* l = DefDatStore::Liste(code);
    if (!l) return;
    // Each list gets a new binding, and the old one goes with its changes and undo steps. Pending
    // edits must be saved or given up before this, which `LeaveNode` sees to.
    m_bind = std::make_unique<GridBinding>(SgDat);
    m_bind->setDataSet(&m_store->Daten(code));
    // A row whose key cell holds nothing above 0 is treated as not yet saved throughout this
    // class.
    m_bind->setKeyColumn(8);
    m_bind->setFirstRow(1);
    // The name and the rate as loaded stand in the hidden columns 5 and 6.
    m_bind->bind(1, l->nameCol, ValueKind::text(l->maxLen), 5);
    // A list without a rate leaves column 2 unbound; the edit hook refuses typing there and its
    // width becomes 0.
    if (l->hatAnsatz()) {
        m_bind->bind(2, l->rateCol, ValueKind::amount(2, 12), 6);
        m_bind->setDisplay(2, ansatzText);
    }
    // Rows are deleted by their own command, after the delete test; an emptied name is saved.
    m_bind->setDeletesClearedRows(false);
    m_bind->setReadOnly(ReadOnly());
    // The list is looked up at each call, so typing is also refused once the code cell has been
    // emptied.
    m_bind->setCanEditHook([this](int col, int) {
        const DefListe* li = DefDatStore::Liste(AktListe());
        return li && (col == 1 || (col == 2 && li->hatAnsatz()));
    });
    m_bind->setEditorHook([this](int col, int row, QWidget* editor) {
        auto* ed = qobject_cast<QLineEdit*>(editor);
        if (!ed || col != 2) return;
        // Only a number with at most two decimals can be typed.
        ed->setMaxLength(10);
        // Seven digits, a separator and two decimals make up the ten characters allowed above.
        // Every part is optional, so an emptied rate passes as well.
        ed->setValidator(new QRegularExpressionValidator(QRegularExpression("\\d{0,7}([.,]\\d{0,2})?"), ed));
        // The shown rate ends in two blanks, which the pattern would not accept.
        ed->setText(SgDat->cell(col, row).trimmed());
    });
    // What stood in the cell before can be undone.
    connect(m_bind.get(), &GridBinding::cellChanged, this, &TDefDatDlg::UndoKnopfSetzen);
    m_bind->setSaver([this, l](zdb::DataSet& ds) {
        // One unit for the whole list: nothing of it stays when a row cannot be written.
        const QList<int> rows = m_bind->changedRows();
        // With exactly one changed row that was loaded from the table, the message names it by its
        // loaded name in column 5, not by what has been typed since. A new row has no loaded name,
        // and among several rows the missing one is not known, so both cases get the general
        // sentence.
        const QString weg = rows.size() == 1 && !SgDat->cell(5, rows.first()).isEmpty()
                                ? geloeschtText(QString(l->prefix) + SgDat->cell(5, rows.first()))
                                : QString("Ein Eintrag der Liste wurde zwischenzeitlich von einem andern Benutzer gelöscht!");
        return DM1->Save(ds, weg);
    });
}

bool TDefDatDlg::Geaendert() const { return m_bind && m_bind->isModified(); }

void TDefDatDlg::LadeListe()
{
    const int code = AktListe();
    const DefListe* l = DefDatStore::Liste(code);
    if (!l) return;
    // A reload of the same list, as after edits were given up, keeps the existing binding.
    if (!m_bind) BindeListe(code);
    WaitCursor busy;
    SgDat->clearNormalCells();
    // The last heading is the list's code: filling the header row must put it back, or `AktListe`
    // would lose the current list.
    const QStringList heads{QString(), l->nameHead, l->rateHead, "Verknüpfungen", " ", " ", " ", " ", QString::number(code)};
    for (int c = 0; c < heads.size(); ++c) SgDat->setCell(c, 0, heads[c]);
    const std::vector<DefDatStore::Zeile> zeilen = m_store->Lade(code);
    m_bind->clear();
    // Header plus entries, but never fewer than two rows: three entries give 4, none gives 2. The
    // one empty row of an empty list is where its first entry is typed, and `NeuClick` looks for
    // just this shape.
    SgDat->setRowCount(std::max<int>(2, int(zeilen.size()) + 1));
    SgDat->clearNormalCells();
    int r = 1;
    for (const DefDatStore::Zeile& z : zeilen) m_bind->showRow(r++, z.row);
    m_bind->touched();
    // Only possible once the rows are shown, since it reads their keys from the grid.
    PruefeLoeschbar();
    UndoKnopfSetzen();
    SgDat->setSelectedCell(1, 1);
    SetzeSpaltenBreiten();
    // Repeated after the selection, because the state of the delete commands depends on the
    // current row.
    SetzeBefehle();
}

void TDefDatDlg::SetzeStatus(int row, const QString& status) { WindowParts::setDeleteState(SgDat, row, status); }

// Asks the store for each row with a key whether it may be deleted and notes the answer in column
// 0. Rows without a key get an empty state, which leaves delete disabled. The answer is a
// snapshot, so it is taken again after a save and when the window is activated again.
void TDefDatDlg::PruefeLoeschbar()
{
    const int code = AktListe();
    if (!DefDatStore::Liste(code)) return;
    for (int r = 1; r < SgDat->rowCount(); ++r) {
        const int id = SgDat->cellInt(8, r);
        SetzeStatus(r, id <= 0 ? QString() : m_store->Loeschbar(code, id) ? "0" : "1");
    }
    SetzeBefehle();
}

void TDefDatDlg::SetzeSpaltenBreiten()
{
    const DefListe* l = DefDatStore::Liste(AktListe());
    if (!l) return;
    // Restored on leaving the method by whatever path.
    const QScopedValueRollback<bool> laeuft(m_breitenSetzen, true);
    // A grid not yet laid out can be very narrow; the minimum keeps the shares usable.
    const int w = std::max(100, SgDat->viewport()->width());
    // These columns are hidden, not removed: 5 and 6 keep the loaded name and rate, 8 the key.
    for (int c = 4; c <= 8; ++c) SgDat->setColWidth(c, 0);
    SgDat->setColWidth(0, w * 15 / 100);
    SgDat->setColWidth(3, 0);
    if (l->hatAnsatz()) {
        SgDat->setColWidth(1, w * 55 / 100);
        // The last visible column takes the remainder, so rounding leaves no gap: a width of 333
        // gives 49, 183 and 101.
        SgDat->setColWidth(2, std::max(10, w - w * 15 / 100 - w * 55 / 100));
    } else {
        SgDat->setColWidth(1, std::max(10, w - w * 15 / 100));
        SgDat->setColWidth(2, 0);
    }
}

void TDefDatDlg::SetzeBefehle()
{
    const DefListe* l = DefDatStore::Liste(AktListe());
    const int r = SgDat->currentRow();
    // A row without a key is neither free nor in use: delete is disabled for it, but with the
    // ordinary tip instead of a reason.
    const bool frei = l && r >= 1 && SgDat->cellInt(8, r) > 0 && SgDat->cell(0, r) == "0";
    const bool belegt = l && r >= 1 && SgDat->cellInt(8, r) > 0 && SgDat->cell(0, r) == "1";
    const bool schreiben = !ReadOnly();
    // A grey delete says why: the definition is in use.
    const QString warum = belegt ? QString("\"%1\" ist in Gebrauch und kann nicht gelöscht werden.").arg(SgDat->cell(1, r).left(60))
                                 : QString("Objekt löschen");
    for (QAction* a : {BtnLoeschen, PmTreeLoeschen, PmGridLoeschen}) {
        a->setEnabled(schreiben && frei);
        a->setToolTip(warum);
        a->setStatusTip(belegt ? warum : QString());
    }
    for (QAction* a : {BtnNeu, MnuNeu, PmTreeNeu, PmGridNeu}) a->setEnabled(schreiben && l);
}

// To be called after anything that adds, takes back or clears undo steps, as the button does not
// follow them by itself.
void TDefDatDlg::UndoKnopfSetzen() { BtnUndo->setEnabled(!ReadOnly() && m_bind && m_bind->canUndo()); }

void TDefDatDlg::UndoClick()
{
    if (m_bind) m_bind->undo();
    UndoKnopfSetzen();
}

// ---------------------------------------------------------------- commands

bool TDefDatDlg::DatenSichern(bool Fragen)
{
    // True means that nothing stands in the way of going on, so having nothing to save counts as
    // success.
    if (!Geaendert() || ReadOnly()) return true;
    const int code = AktListe();
    if (!DefDatStore::Liste(code)) return true;
    // The question comes only when a list is left and automatic saving is off. Any answer but Yes
    // gives the edits up: the list is loaded afresh and true lets the change of node go ahead.
    if (Fragen && !AutoSichern) {
        if (MsgBox::show(MsgBox::Kind::Confirmation, AlgMeldungText(10), MsgBox::Yes | MsgBox::No, this) != MsgBox::mrYes) {
            m_store->Verwerfen(code);
            LadeListe();
            return true;
        }
    }
    // A failed save keeps the edits in the grid; a row another workstation deleted has left it.
    const bool ok = m_bind->save();
    // The undo steps end with the attempt to save, even when it failed and the edits are still in
    // the grid.
    m_bind->clearUndo();
    UndoKnopfSetzen();
    // A new row had no delete state while it lacked a key, so the states are determined again
    // after a successful save.
    if (ok) PruefeLoeschbar();
    return ok;
}

void TDefDatDlg::NeuClick()
{
    if (ReadOnly() || !DefDatStore::Liste(AktListe())) return;
    TV1->setFocus();   // ends an open cell edit
    // The undo steps are dropped before the insertion moves the rows below it.
    m_bind->clearUndo();
    UndoKnopfSetzen();
    // With no current row, or the header, the new row goes to the top; otherwise it takes the
    // current row's place and pushes that one down.
    const int r = std::max(1, SgDat->currentRow());
    // An empty table shows one empty row: use it instead of adding another.
    if (SgDat->rowCount() == 2 && SgDat->cellInt(8, 1) <= 0 && SgDat->cell(1, 1).isEmpty()) {
        SgDat->setSelectedCell(1, 1);
    } else {
        SgDat->insertRows(r, 1);
        SgDat->setSelectedCell(1, r);
    }
    SgDat->setFocus();
    SetzeBefehle();
}

// Moves on as Enter does in a form: from the name to the rate, then to the name in the next row.
// With a rate, column 1 of row 3 leads to column 2 of row 3 and then to column 1 of row 4; without
// one it goes straight down.
void TDefDatDlg::SgDatWeiter()
{
    const DefListe* l = DefDatStore::Liste(AktListe());
    if (ReadOnly() || !l) return;
    const int letzte = l->hatAnsatz() ? 2 : 1;   // name, and the rate where the list has one
    int c = SgDat->currentColumn(), r = std::max(1, SgDat->currentRow());
    if (c < 1) {
        c = 1;
    } else if (c < letzte) {
        ++c;
    } else {
        c = 1;
        // With 4 rows the last is row 3; the step to 4 reaches the count, which therefore grows to
        // 5.
        if (++r >= SgDat->rowCount()) {
            SgDat->setRowCount(r + 1);   // a new row without key, written by the next save
            SetzeBefehle();
        }
    }
    SgDat->setSelectedCell(c, r);
}

bool TDefDatDlg::eventFilter(QObject* o, QEvent* e)
{
    // An open cell editor keeps Enter for itself; the grid sees it only between edits.
    if (o == SgDat && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            SgDatWeiter();
            // The key is used up here, so the grid's own handling of Enter does not follow.
            return true;
        }
    }
    return TTreeWindow::eventFilter(o, e);
}

void TDefDatDlg::LoeschenClick()
{
    const int code = AktListe();
    const DefListe* l = DefDatStore::Liste(code);
    const int r = SgDat->currentRow();
    // The same condition that enables the commands is tested again; only a row marked free gets as
    // far as the question.
    if (ReadOnly() || !l || r < 1 || SgDat->cell(0, r) != "0") return;
    const int id = SgDat->cellInt(8, r);
    const QString was = QString(l->prefix) + SgDat->cell(1, r);
    DlgErgebnis = MsgBox::show(MsgBox::Kind::Warning, DefMeldungText(l->meldung, was), MsgBox::Yes | MsgBox::No, this);
    if (DlgErgebnis != MsgBox::mrYes) return;
    if (id > 0) {
        // The state in column 0 may be outdated by now, so the store's result decides. In use: the
        // row stays and is marked so. Already gone: the user is told and the row leaves the grid
        // as after a normal deletion. On an error the grid is left as it is.
        switch (m_store->Loesche(code, id)) {
        case DefDatStore::Loeschung::Geloescht: break;
        case DefDatStore::Loeschung::InGebrauch:
            MsgBox::error(AlgMeldungText(2), this);
            SetzeStatus(r, "1");
            SetzeBefehle();
            return;
        case DefDatStore::Loeschung::Weg:
            MsgBox::error(geloeschtText(was), this);
            break;
        case DefDatStore::Loeschung::Fehler: return;
        }
        // Gone from the table: no later save touches it again.
        m_bind->forgetKey(id);
    }
    // The last remaining row is emptied instead of removed, which keeps the header and one row for
    // typing.
    if (SgDat->rowCount() > 2) {
        SgDat->removeRows(r, 1);
    } else {
        SgDat->clearRows(1, 1);
    }
    m_bind->touched();
    // Undo steps from before the deletion are dropped, since the rows have moved.
    m_bind->clearUndo();
    UndoKnopfSetzen();
    SetzeBefehle();
}

void TDefDatDlg::DruckenClick()
{
    // Moving the focus ends an open cell edit, so that its text is part of the save below.
    TV1->setFocus();
    // A failed save cancels printing while unsaved edits are still in the grid.
    if (!DatenSichern(false)) return;
    WaitCursor busy;
    TPrinterDefDlg dlg(this);
    const int code = NodeCode(TV1->currentItem());
    // The root and the groups ask for all lists: code 2 sets `Alle`, while code 20 selects that
    // one list.
    if (code < 10) dlg.Alle = true;
    else dlg.Nr = code;
    // The wait cursor covers the making of the dialog only, not the time it is open.
    busy.release();
    dlg.Ausfuehren();
}

void TDefDatDlg::HilfeClick()
{
    AktHilfeNr = HilfeNr();
    if (MainForm) MainForm->HilfethemenClick();
}

void TDefDatDlg::FormActivate()
{
    TChildWindow::FormActivate();
    MnuAutoSichern->setChecked(AutoSichern);
    // The first activation selects the root unless a node is already chosen. Later ones only check
    // the delete states again, as a definition may have come into use, or out of it, while the
    // window was in the background.
    if (m_firstActivation) {
        m_firstActivation = false;
        if (!TV1->currentItem()) SelectNode(FindNode(0));
        TV1->setFocus();
    } else if (DM1) {
        PruefeLoeschbar();
    }
}

void TDefDatDlg::closeEvent(QCloseEvent* e)
{
    TTreeWindow::closeEvent(e);
    // Comes after the base class has decided: a refused close leaves the window open and the lists
    // are not read again.
    if (e->isAccepted() && DM1) DefDatStore::ListenNeuLesen();
}
