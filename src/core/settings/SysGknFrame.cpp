/*
 * Shows the internal project's positions in a grid bound to the store's dataset and checks them
 * after each change. Hidden columns carry a row's id, error flag and in-use flag as text; the
 * colours, the menu and the delete command read them from there. Typing, box clicks, inserting and
 * removing all end in `SgGknPruefen`, which sets the flags and signals the result. Nothing is
 * written to the database here: a removed row is just missing from the grid until the dialog
 * saves. The store must be loaded before `LadePositionen`, and the project number is filled in
 * separately by `AdvTabSheet9Show`.
 */
#include "core/settings/SysGknFrame.h"
#include "core/forms/ChildWindow.h"
#include "core/forms/ImageLists.h"
#include "core/settings/ZelToSysStore.h"
#include "platform/GridBinding.h"
#include "platform/StringGrid.h"
#include "platform/ValueKind.h"
#include "platform/db/DataSet.h"
#include <QtCore/QRegularExpression>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QVBoxLayout>

namespace {

// Columns of the grid.
enum { GBild = 0, GNummer = 1, GPos = 2, GFerien = 3, GName = 4, GId = 5, GFehler = 6, GBelegt = 7, GSpalten = 8 };
const QColor kGrau(0x80, 0x80, 0x80);

// The rows as the binding reads them, for the checks of the rows.
std::vector<ZelToSysStore::Gkp> gelesen(StringGrid& g, GridBinding& b)
{
    std::vector<ZelToSysStore::Gkp> zeilen;
    // Row 0 holds the headings, so element i of the result is grid row i + 1. `SgGknPruefen`
    // counts on this offset when it writes the flags back.
    for (int r = 1; r < g.rowCount(); ++r) {
        const zdb::Value pos = b.value(r, GPos);
        // A new row has an empty id cell, which reads as 0 and so marks it as not stored yet. The
        // in-use flag is passed as false because the check of the rows does not look at it.
        zeilen.push_back({g.cell(GId, r).toInt(), pos.isNull() ? QString() : pos.toString(), b.value(r, GName).toString(),
                          g.hasCheckBox(GFerien, r) && g.isChecked(GFerien, r), false});
    }
    return zeilen;
}

} // namespace

TSysGknFrm::TSysGknFrm(ZelToSysStore& store, bool schreibrecht, QLineEdit* gkNummer, QWidget* parent)
    : QWidget(parent), m_store(store), m_gkNummer(gkNummer), m_schreibrecht(schreibrecht)
{
    setObjectName("SysGknFrm");
    auto* v = new QVBoxLayout(this);
    auto* h = new QLabel("GK / Interne Kostenstrukturen", this);
    QFont f = h->font();
    f.setBold(true);
    h->setFont(f);
    v->addWidget(h);
    auto* gl = new QGridLayout;
    gl->setHorizontalSpacing(8);
    v->addLayout(gl);
    v->addStretch(1);

    SgGkn = new StringGrid(GSpalten, 2);
    SgGkn->setObjectName("SgGkn");
    SgGkn->setFixedRows(1);
    SgGkn->setRowSelect(false);
    SgGkn->setEditable(true);
    SgGkn->setCell(GNummer, 0, "GK-Nummer");
    SgGkn->setCell(GPos, 0, "Pos-Nummer");
    SgGkn->setCell(GFerien, 0, "Ferien");
    SgGkn->setCell(GName, 0, "Bezeichnung");
    for (int c : {GBild, GNummer, GPos, GFerien}) SgGkn->setColAlignment(c, Qt::AlignCenter);
    SgGkn->setColAlignment(GName, Qt::AlignLeft | Qt::AlignVCenter);
    // Creates `m_gkn`, so it has to come before the editor hook is set on it.
    BindePositionen();
    m_gkn->setEditorHook([](int col, int, QWidget* editor) {
        auto* e = qobject_cast<QLineEdit*>(editor);
        if (!e) return;
        if (col == GPos) {
            // Digits only, no more than the position column holds.
            e->setValidator(new QRegularExpressionValidator(QRegularExpression("^\\d{0,3}$"), e));
        } else if (col == GName) {
            // The name starts with a capital letter.
            QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
                if (!t.isEmpty() && t[0].isLower()) {
                    // `setText` moves the cursor to the end, so its place is kept and put back;
                    // otherwise a correction at the start of a name would continue at its end.
                    // `setText` does not emit `textEdited`, so the handler does not call itself.
                    const int c = e->cursorPosition();
                    e->setText(t.left(1).toUpper() + t.mid(1));
                    e->setCursorPosition(c);
                }
            });
        }
    });
    // The colours are worked out from the hidden flags at each painting. Red for an error comes
    // before grey for a position in use, so a row that is both shows red.
    SgGkn->setCellStyleHook([this](int col, int row, bool, StringGrid::CellStyle& st) {
        if (row == 0) { st.alignment = Qt::AlignCenter; return; }
        st.background = (col >= GPos && col <= GName) ? palette().color(QPalette::Base) : TChildWindow::ReadOnlyColor();
        if (SgGkn->cell(GFehler, row) == "1") st.text = QColor(Qt::red);
        else if (SgGkn->cell(GBelegt, row) == "1") st.text = kGrau;
        else st.text = QColor(Qt::black);
    });
    SgGkn->setContextMenuPolicy(Qt::CustomContextMenu);
    SgGkn->installEventFilter(this);
    connect(SgGkn, &StringGrid::widthChanged, this, &TSysGknFrm::SgGknResize);
    SgGkn->setMinimumHeight(360);
    gl->addWidget(SgGkn, 0, 0);
    PmGkn = new QMenu(this);
    PmGkn->setObjectName("PmGkn");
    QAction* einf = PmGkn->addAction("Zeile einfügen");
    einf->setObjectName("MnuGknEinfuegen");
    QAction* loe = PmGkn->addAction("Position löschen");
    loe->setObjectName("MnuPosLoeschen");
    connect(einf, &QAction::triggered, this, &TSysGknFrm::MnuGknEinfuegenClick);
    connect(loe, &QAction::triggered, this, &TSysGknFrm::MnuPosLoeschenClick);
    connect(SgGkn, &QWidget::customContextMenuRequested, this, [this, loe](const QPoint& p) {
        if (!m_schreibrecht) return;
        const int r = SgGkn->currentRow();
        // Right-clicking the headings or a position in use leaves the delete entry greyed;
        // inserting stays possible.
        loe->setEnabled(r >= 1 && SgGkn->cell(GBelegt, r) != "1");
        PmGkn->popup(SgGkn->viewport()->mapToGlobal(p));
    });
    connect(SgGkn, &StringGrid::checkBoxClicked, this, &TSysGknFrm::SgGknCheckBoxChange);
    connect(SgGkn, &StringGrid::cellEdited, this, &TSysGknFrm::SgGknEditCellDone);
}

TSysGknFrm::~TSysGknFrm() = default;

void TSysGknFrm::BindePositionen()
{
    // The binding ties a grid row to its record through the hidden id column, so rows may be
    // inserted or removed without losing their records.
    m_gkn = std::make_unique<GridBinding>(SgGkn);
    m_gkn->setDataSet(&m_store.GkpDaten());
    m_gkn->setKeyColumn(GId);
    m_gkn->setFirstRow(1);
    // The number is kept as typed, leading zeros included ("010").
    m_gkn->bind(GPos, "PPO_POS", ValueKind::text(3));
    m_gkn->bind(GName, "PPO_BEZEICHNUNG", ValueKind::text(60));
    // The "Ferien" box: stored as T or F.
    m_gkn->bindComputed(
        "PPO_DLPOS", ValueKind::text(1),
        [this](int row) { return zdb::Value(QString(SgGkn->hasCheckBox(GFerien, row) && SgGkn->isChecked(GFerien, row) ? "T" : "F")); },
        [this](int row, const zdb::Value& v) { SgGkn->addCheckBox(GFerien, row, v.toString() == "T"); });
    m_gkn->setKeepsRefusedText(true);
    // A stored position whose number and name were emptied keeps its row (it is deleted by its
    // own command, after its delete test).
    m_gkn->setDeletesClearedRows(false);
    m_gkn->setCanEditHook([](int col, int) { return col == GPos || col == GName; });
    // The in-use mark is not a column of the dataset. It is looked up by id in the store's list
    // each time a row is shown, so that list has to be filled before the grid is.
    m_gkn->afterShowRow = [this](int row) {
        const int id = SgGkn->cell(GId, row).toInt();
        for (const ZelToSysStore::Gkp& p : m_store.Positionen())
            if (p.id == id) SetzePosition(row, p.belegt);
    };
}

void TSysGknFrm::SetReadOnly()
{
    // Clearing the right also shuts the context menu and the delete command and makes a click on a
    // "Ferien" box turn itself back. There is no way back to writing.
    m_schreibrecht = false;
    SgGkn->setEditable(false);
    m_gkn->setReadOnly(true);
}

bool TSysGknFrm::eventFilter(QObject* o, QEvent* e)
{
    if (o == SgGkn && e->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(e);
        if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
            SgGknWeiter();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void TSysGknFrm::SetzeBild(int row, const QIcon& bild)
{
    QTableWidgetItem* it = SgGkn->item(row, GBild);
    // A table cell has no item until one is set. The grid owns the new item from `setItem` on.
    if (!it) {
        it = new QTableWidgetItem;
        SgGkn->setItem(row, GBild, it);
    }
    it->setIcon(bild);
}

void TSysGknFrm::SetzePosition(int row, bool belegt)
{
    SgGkn->setCell(GBelegt, row, belegt ? "1" : QString());
    SetzeBild(row, belegt ? ILMenus(MiInGebrauch) : QIcon());
}

void TSysGknFrm::LadePositionen()
{
    // The previous state is put back at the end instead of false, so a call made while the dialog
    // is still loading does not end its loading state.
    const bool war = m_laden;
    m_laden = true;
    SetzeBild(0, ILMenus(MiPositionen));
    // At least one row to type into.
    const bool keine = m_store.Positionen().empty();
    m_gkn->load(keine ? 1 : 0);
    if (keine) SgGkn->addCheckBox(GFerien, 1, false);
    SgGkn->setCurrentCell(1, GPos);
    m_laden = war;
}

void TSysGknFrm::AdvTabSheet9Show()
{
    // An empty number field shows as "nicht definiert" in the rows. Only cells that differ are
    // written, so repeated calls leave an up-to-date grid untouched.
    const QString nr = m_gkNummer->text().isEmpty() ? QStringLiteral("nicht definiert") : m_gkNummer->text();
    const bool war = m_laden;
    m_laden = true;
    for (int r = 1; r < SgGkn->rowCount(); ++r)
        if (SgGkn->cell(GNummer, r) != nr) SgGkn->setCell(GNummer, r, nr);
    m_laden = war;
}

void TSysGknFrm::SgGknResize()
{
    const int breite = SgGkn->viewport()->width();
    SgGkn->setColWidth(GBild, 40);
    for (int c : {GNummer, GPos, GFerien}) SgGkn->setColWidth(c, 100);
    for (int c = GId; c < GSpalten; ++c) SgGkn->setColWidth(c, 0);
    // The fixed columns take 40 + 3 * 100 = 340 pixels and the name gets what is left. At a width
    // of 800 that is 460. At 350 it starts at the minimum of 20, which is 10 too wide, and the
    // loop below narrows it to 10. It stops at 1 pixel, so the column never vanishes.
    SgGkn->setColWidth(GName, qMax(20, breite - 340));
    int rest = 340 + SgGkn->colWidth(GName) - breite;
    while (rest > 0 && SgGkn->colWidth(GName) > 1) {
        SgGkn->setColWidth(GName, SgGkn->colWidth(GName) - 1);
        --rest;
    }
}

void TSysGknFrm::SgGknWeiter()
{
    int c = SgGkn->currentColumn(), r = SgGkn->currentRow();
    if (r < 1) r = 1;
    if (c < GName) {
        // Enter walks from number to "Ferien" to name and then to the number of the next row. From
        // the image or the project number it jumps to the position number, the first cell that can
        // be changed.
        c = c < GPos ? GPos : c + 1;
    } else {
        c = GPos;
        ++r;
        if (r >= SgGkn->rowCount()) {
            // Leaving the name of the last row adds a row, which needs its box and the project
            // number like the others.
            SgGkn->setRowCount(r + 1);
            SgGkn->addCheckBox(GFerien, r, false);
            AdvTabSheet9Show();
        }
    }
    SgGkn->setCurrentCell(r, c);
}

void TSysGknFrm::SgGknCheckBoxChange(int col, int row, bool checked)
{
    if (col != GFerien) return;
    if (!m_schreibrecht) {
        // The box has already changed when the click arrives, so refusing means setting it back.
        SgGkn->setChecked(col, row, !checked);
        return;
    }
    // At most one position is the vacation position.
    if (checked)
        for (int r = 1; r < SgGkn->rowCount(); ++r)
            if (r != row && SgGkn->hasCheckBox(GFerien, r) && SgGkn->isChecked(GFerien, r)) SgGkn->setChecked(GFerien, r, false);
    // The box is a computed value for the binding and not a typed cell, so the change is reported
    // to it here.
    m_gkn->touched();
    SgGknPruefen();
}

void TSysGknFrm::SgGknEditCellDone(int, int row)
{
    // Rows can come into being without a box; one is added as soon as the row has a number.
    if (row >= 1 && !SgGkn->cell(GPos, row).isEmpty() && !SgGkn->hasCheckBox(GFerien, row)) SgGkn->addCheckBox(GFerien, row, false);
    SgGknPruefen();
}

bool TSysGknFrm::SgGknPruefen()
{
    // The whole grid is checked again after each change, because a number typed in one row can
    // clear or cause a duplicate in another. With "010", "020", "010" the third row is marked, not
    // the first.
    std::vector<bool> fehler = ZelToSysStore::PruefePositionen(gelesen(*SgGkn, *m_gkn));
    // A cell that cannot be read is an error of its row as well.
    for (size_t i = 0; i < fehler.size(); ++i)
        for (int c : {GPos, GName}) {
            bool ok = true;
            m_gkn->value(int(i) + 1, c, &ok);
            if (!ok) fehler[i] = true;
        }
    bool gueltig = true;
    const bool war = m_laden;
    m_laden = true;
    for (size_t i = 0; i < fehler.size(); ++i) {
        const QString f = fehler[i] ? "1" : QString();
        if (SgGkn->cell(GFehler, int(i) + 1) != f) SgGkn->setCell(GFehler, int(i) + 1, f);
        gueltig = gueltig && !fehler[i];
    }
    m_laden = war;
    // The flag sits in a hidden column but colours the whole row, so all visible cells are painted
    // again.
    SgGkn->viewport()->update();
    m_gueltig = gueltig;
    emit geprueft();
    return gueltig;
}

void TSysGknFrm::MnuGknEinfuegenClick()
{
    // The new row goes above the current one, and never above the headings, even when no row is
    // current.
    const int r = qMax(1, SgGkn->currentRow());
    SgGkn->insertRows(r, 1);
    SgGkn->addCheckBox(GFerien, r, false);
    if (!m_laden) AdvTabSheet9Show();
    SgGkn->setCurrentCell(r, GPos);
    SgGknPruefen();
}

void TSysGknFrm::MnuPosLoeschenClick()
{
    const int r = SgGkn->currentRow();
    // Tested again although the menu entry is greyed for such rows, since the method is public and
    // can be called without the menu.
    if (r < 1 || SgGkn->cell(GBelegt, r) == "1" || !m_schreibrecht) return;
    // The stored position goes when the dialog is saved.
    SgGkn->removeRows(r, 1);
    // A count below 2 means only the headings are left; an empty row is put back to type into.
    if (SgGkn->rowCount() < 2) {
        SgGkn->setRowCount(2);
        SgGkn->addCheckBox(GFerien, 1, false);
        AdvTabSheet9Show();
    }
    SgGknPruefen();
}

void TSysGknFrm::ZeigeBelegte()
{
    for (const ZelToSysStore::Gkp& p : m_store.Positionen()) {
        // The flag comes from loading or was set by the refused save, so positions that never left
        // the grid pass through here too and just get their mark again.
        if (!p.belegt) continue;
        int row = -1;
        for (int r = 1; r < SgGkn->rowCount(); ++r)
            if (SgGkn->cell(GId, r).toInt() == p.id) row = r;
        if (row < 0) {
            // Back as it was read: the dataset still holds the row.
            zdb::DataSet& ds = m_store.GkpDaten();
            row = SgGkn->rowCount();
            SgGkn->setRowCount(row + 1);
            for (int i = 0; i < ds.rowCount(); ++i)
                if (ds.value(i, "PPO_ID").toInt() == p.id) m_gkn->showRow(row, i);
            SetzePosition(row, true);
            AdvTabSheet9Show();
        } else {
            SgGkn->setCell(GBelegt, row, "1");
            SetzeBild(row, ILMenus(MiInGebrauch));
        }
    }
    // A number freed by the removal may have been typed into another row meanwhile. The returned
    // position stands at the end, so it is the one marked as the duplicate.
    SgGknPruefen();
}
