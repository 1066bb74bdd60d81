/*
 * Drives a list and an edit panel over one dataset: LadeListe fills the rows, ZeigeEintrag fetches
 * the record of the selected row and loads it into the binding. Commands that replace the entry
 * first settle its changes by saving or cancelling, and then usually reload the list and show a
 * row again. AktId and m_zeile tell which entry the panel holds, m_beruehrt whether the user
 * edited it, and m_laedt silences the selection handler while code moves the selection. A derived
 * page must call Verbinde before anything else is used.
 */
#include "projects/orders/EntryPage.h"
#include "core/data/DM1.h"
#include "core/forms/FmBldDialog.h"
#include "core/messages/MessAlgText.h"
#include "core/messages/MessProText.h"
#include "platform/MsgBox.h"
#include "platform/RecordBinding.h"
#include "platform/StringGrid.h"
#include "platform/db/WithoutAfterPost.h"
#include "projects/window/ProDatDialog.h"
#include <QtGui/QAction>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <algorithm>
#include <utility>

namespace {
// Blanks alone count as empty, so a required field filled with spaces is reported as missing.
bool leer(const zdb::Value& v) { return v.isNull() || v.toString().trimmed().isEmpty(); }
}

EntryPage::EntryPage(TProDatDlg& dlg, zdb::DataSet& ds, const QString& objectName)
    : TProFrame(&dlg), m_dlg(dlg), m_ds(ds), m_bind(std::make_unique<RecordBinding>())
{
    setObjectName(objectName);
}

EntryPage::~EntryPage() = default;

// Until this has run the widget pointers are null, and the other methods use the list and the two
// actions unchecked. Of the pointers passed, text may be null: its uses are tested.
void EntryPage::Verbinde(StringGrid* list, int keyCol, QMenu* menu, QAction* neu, QAction* loeschen, QPlainTextEdit* text)
{
    m_list = list;
    m_keyCol = keyCol;
    m_menu = menu;
    m_neu = neu;
    m_loeschen = loeschen;
    m_text = text;
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_list, &StringGrid::widthChanged, this, &EntryPage::Spaltenbreiten);
    connect(m_list, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        MenuPopup();
        m_menu->popup(m_list->viewport()->mapToGlobal(p));
    });
    // Also fires when code moves the selection; ListeGewaehlt ignores it while m_laedt is set.
    connect(m_list, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) { ListeGewaehlt(row); });
    // A click on the row that is highlighted already but not the entry in the panel (a new
    // entry was started) shows it as well; another row came through the change of the cell.
    connect(m_list, &QTableWidget::cellClicked, this, [this](int row, int) {
        if (row == m_list->currentRow() && m_list->cell(m_keyCol, row) != AktId) ListeGewaehlt(row);
    });
    connect(m_neu, &QAction::triggered, this, &EntryPage::NeuClick);
    connect(m_loeschen, &QAction::triggered, this, &EntryPage::LoeschenClick);
    connect(m_bind.get(), &RecordBinding::fieldEdited, this, [this](const QString&) { m_beruehrt = true; });
    // The page saves the entry itself, with its own text for an entry deleted meanwhile.
    m_bind->setSaver([this](zdb::DataSet& ds) { return DM1->Save(ds, WegText(ds.field(TextColumn()).toString())); });
}

void EntryPage::InitFrame()
{
    TFmBldDlg::InitFormFonts(this);
    DM1->InitGrid(*m_list);
    m_list->setFixedCols(0);
    m_list->setRowSelect(true);
    m_list->setColAlignment(0, Qt::AlignCenter);
    m_list->setColAlignment(1, Qt::AlignCenter);
}

QPushButton* EntryPage::KnopfPunkte(QWidget* parent, const char* name, const QString& tip)
{
    auto* b = new QPushButton("...", parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    b->setFixedWidth(30);
    return b;
}

void EntryPage::HeuteSetzen(const QString& column)
{
    if (m_bind->hasRecord() && !m_bind->isReadOnly()) m_bind->setValue(column, QDate::currentDate());
}

void EntryPage::Spaltenbreiten()
{
    // With widths 80, 60 and 100 for columns 0, 1 and 3 and a viewport of 500, column 2 gets 260.
    // In a viewport of 200 the rest would be -40, so the minimum of 10 applies. Nothing happens
    // until the page has set its widths.
    if (m_breiten.empty()) return;
    int rest = m_list->viewport()->width();
    for (int c = 0; c < int(m_breiten.size()); ++c)
        if (c != 2) rest -= m_breiten[size_t(c)];
    for (int c = 0; c < int(m_breiten.size()); ++c)
        m_list->setColWidth(c, c == 2 ? std::max(10, rest) : m_breiten[size_t(c)]);
}

// Values preset by Vorbelegen do not count as a change, because NeuBeginnen clears m_beruehrt
// after setting them.
bool EntryPage::Unberuehrt() const { return m_ds.isOpen() && m_ds.state() == zdb::DataSet::State::Insert && !m_beruehrt; }

void EntryPage::Laden(int, int ProId)
{
    LokProId = ProId;
    m_bind->setReadOnly(m_dlg.ReadOnly());
    // Only the project's entries are read; the dataset is never reread under unsaved edits.
    if (!m_ds.hasPendingUpdates() && m_ds.state() == zdb::DataSet::State::Browse) {
        m_ds.setSelectSql(QString("SELECT * FROM %1 WHERE %2 = :PRO").arg(m_ds.updateTable(), ProjektColumn()));
        m_ds.setParam("PRO", ProId);
        m_ds.open();
    }
    // The pick lists are filled before ZeigeEintrag loads the record, so its keys can be found in
    // them.
    FuelleListen(ProId);
    int row = -1;
    LadeListe(row, ProId);
    // AktId survives a reload: if the entry is still listed its row is selected again, otherwise
    // row 1 stays selected.
    if (row > 0) WaehleStill(row);
    ZeigeEintrag();
}

// Leaving the page (another node, closing the window): an incomplete entry may be discarded.
bool EntryPage::Sichern(bool, int, int) { return Speichern(false, true); }

bool EntryPage::DatenSichern(int, int)
{
    // Takes the focus from the panel field first, so its focus-out handling comes before the save.
    // Unlike Sichern, the save that follows offers no discarding of an incomplete entry.
    m_list->setFocus();
    return Speichern(false);
}

// Selects a row without ListeGewaehlt reacting, which would otherwise save or ask. The flag is
// cleared at the end, not restored, so this must not be called inside another section that relies
// on m_laedt.
void EntryPage::WaehleStill(int row)
{
    m_laedt = true;
    m_list->setSelectedRow(row);
    m_laedt = false;
}

void EntryPage::LadeListe(int& RowNr, int ProId)
{
    RowNr = -1;
    const std::vector<QStringList> zeilen = Zeilen(ProId);
    m_laedt = true;
    m_list->clearNormalCells();
    // An empty list keeps row 1 as a hidden placeholder; the other methods ask isEmptyHiddenRow()
    // before they take a row for an entry.
    if (zeilen.empty()) {
        m_list->setRowCount(2);
        m_list->setEmptyHiddenRow();
    } else {
        m_list->setRowCount(int(zeilen.size()) + 1);
        for (int i = 0; i < int(zeilen.size()); ++i) {
            m_list->setRowHidden(i + 1, false);
            m_list->setRowTexts(i + 1, zeilen[size_t(i)]);
            // Row 0 is the header, so entry i stands in row i + 1: a match at i = 1 gives RowNr 2.
            // An empty AktId matches nothing and leaves -1.
            if (!AktId.isEmpty() && zeilen[size_t(i)].value(m_keyCol) == AktId) RowNr = i + 1;
        }
        // Selecting RowNr is left to the caller; here the first entry is selected, still under
        // m_laedt.
        m_list->setSelectedRow(1);
    }
    m_laedt = false;
    NachLaden(zeilen);
    // Without entries the panel shows nothing and cannot be edited (unless a new one is begun).
    if (zeilen.empty() && m_ds.isOpen() && m_ds.state() != zdb::DataSet::State::Insert) {
        m_ds.fetchRow(-1);   // stands on no row
        m_bind->load();
    }
}

void EntryPage::ZeigeEintrag()
{
    if (m_list->isEmptyHiddenRow()) return;
    const int row = std::max(1, m_list->selectedRow());
    const QString id = m_list->cell(m_keyCol, row);
    // "0" keeps AktId from being empty, which would mean a new entry.
    AktId = id.isEmpty() ? QString("0") : id;
    m_zeile = row;
    m_beruehrt = false;
    if (!m_ds.isOpen()) m_ds.open();
    // Read fresh by its key: an entry another workstation deleted leaves the list.
    if (!m_ds.fetchRow(AktId.toInt())) {
        m_bind->load();
        // The description may have several lines; "Kabel\nLieferung" is named as "Kabel".
        MsgBox::error(WegText(m_list->cell(2, row).section('\n', 0, 0)), this);
        AktId.clear();
        int r = -1;
        LadeListe(r, LokProId);
        // Calls itself for the row selected after the reload, until a record can be fetched or the
        // list is empty.
        ZeigeEintrag();
        return;
    }
    m_bind->load();
}

QStringList EntryPage::Fehlend() const
{
    QStringList r;
    for (const Pflicht& p : Pflichtfelder())
        if (leer(m_bind->value(p.column))) r << p.label;
    return r;
}

// Mind the direction: true means something is missing. Two missing labels appear as "(Datum,
// Betrag)" on a line below the message. With Frage the callers take mrYes as leave to discard;
// without it Antwort is just the result of the message.
bool EntryPage::Pruefen(bool Frage, int& Antwort)
{
    const QStringList fehlt = Fehlend();
    if (fehlt.isEmpty()) {
        Antwort = 0;
        return false;
    }
    const QString text = AlgMeldungText(11) + "\n(" + fehlt.join(", ") + ")";
    if (Frage)
        Antwort = MsgBox::show(MsgBox::Kind::Error, text + "\n Wollen Sie die Aenderung wirklich verwerfen ?",
                               MsgBox::Yes | MsgBox::No, this);
    else
        Antwort = MsgBox::error(text, this);
    return true;
}

// True means the page may go on, not that something was written: it is also returned when the
// change was dropped, declined or had lost its record.
bool EntryPage::Speichern(bool Abfrage, bool Verwerfen)
{
    if (!m_bind->isModified()) return true;
    // Must come before the completeness test, which would refuse an untouched new entry for its
    // empty fields.
    if (Unberuehrt()) {
        // A new entry the user never filled in is not stored.
        m_bind->cancel();
        AktId.clear();
        int row = -1;
        LadeListe(row, LokProId);
        ZeigeEintrag();
        return true;
    }
    if (Abfrage && !MsgBox::confirm(AlgMeldungText(10), this)) {
        m_bind->cancel();
        m_beruehrt = false;
        // After cancelling a new entry the dataset may stand on no record; the panel then goes
        // back to the selected list row.
        if (m_ds.recNo() < 0) ZeigeEintrag();
        return true;
    }
    // Typed text that is no date or number is refused by the binding; empty required fields here.
    for (const auto& f : m_bind->fields())
        if (!f->badInputText().isEmpty()) return m_bind->post();
    int antwort = 0;
    // Verwerfen doubles as Frage, so the user is asked about discarding just when the caller
    // allows it.
    if (Pruefen(Verwerfen, antwort)) {
        if (!Verwerfen || antwort != MsgBox::mrYes) return false;
        m_bind->cancel();
        m_beruehrt = false;
        AktId.clear();
        int row = -1;
        LadeListe(row, LokProId);
        ZeigeEintrag();
        return true;
    }
    // Read before the save, because a successful save ends the insert state and the failure branch
    // below needs to know.
    const bool neu = m_ds.state() == zdb::DataSet::State::Insert;
    VorSpeichern(m_ds);
    bool ok = false;
    {
        zdb::WithoutAfterPost ohne(m_ds);
        ok = m_bind->save();
    }
    if (!ok) {
        // Deleted by another workstation meanwhile (told already): nothing is left to save.
        if (!neu && !m_bind->hasRecord()) {
            m_bind->load();
            AktId.clear();
            int row = -1;
            LadeListe(row, LokProId);
            ZeigeEintrag();
            return true;
        }
        return false;
    }
    // A new entry has its final key after the save. With it LadeListe finds the row even if the
    // entry now stands elsewhere in the list.
    AktId = m_ds.field(KeyColumn()).toString();
    m_beruehrt = false;
    int row = -1;
    LadeListe(row, LokProId);
    if (row > 0) WaehleStill(row);
    ZeigeEintrag();
    return true;
}

// Expects that earlier changes were saved or cancelled. The presets go into the dataset before the
// binding loads it, and m_beruehrt is cleared last so that neither step counts as the user's edit.
void EntryPage::NeuBeginnen(bool tree)
{
    if (!m_ds.isOpen()) m_ds.open();
    m_ds.append();
    m_ds.setField(ProjektColumn(), LokProId);
    Vorbelegen(m_ds, tree);
    AktId.clear();
    m_zeile = -1;
    m_bind->load();
    m_beruehrt = false;
    if (m_text) m_text->setFocus();
}

void EntryPage::NeuerEintrag()
{
    if (m_dlg.ReadOnly() || LokProId <= 0) return;
    // Saves without a question; a refused or failed save keeps the current entry and begins no new
    // one.
    if (m_bind->isModified() && !Speichern(false)) return;
    NeuBeginnen(true);
}

void EntryPage::NeuClick()
{
    // Brings the enabled state up to date for the check below, since the action can be triggered
    // without the popup.
    MenuPopup();
    if (!m_neu->isEnabled()) return;
    if (m_bind->isModified()) {
        if (Unberuehrt()) {
            m_bind->cancel();
        } else {
            int antwort = 0;
            if (!Pruefen(true, antwort)) {
                // A save that returned false stops the command while the binding still holds a
                // change; once the change is gone the new entry can begin.
                if (!Speichern(true) && m_bind->isModified()) return;
            } else if (antwort == MsgBox::mrYes) {
                m_bind->cancel();
            } else {
                if (m_text) m_text->setFocus();
                return;
            }
        }
    }
    NeuBeginnen(false);
}

void EntryPage::MenuPopup()
{
    const bool rw = !m_dlg.ReadOnly() && LokProId > 0;
    const int row = m_list->selectedRow();
    // The hidden placeholder row and a row without a key cannot be deleted.
    const bool eintrag = !m_list->isEmptyHiddenRow() && row >= 1 && !m_list->cell(m_keyCol, row).isEmpty();
    m_neu->setEnabled(rw);
    m_loeschen->setEnabled(rw && eintrag);
}

void EntryPage::LoeschenClick()
{
    MenuPopup();
    if (!m_loeschen->isEnabled()) return;
    const int row = m_list->selectedRow();
    // The key comes from the list row, not from AktId, which is empty while a new entry is in the
    // panel.
    const QString id = m_list->cell(m_keyCol, row);
    if (!MsgBox::confirm(ProMeldungText(11, m_list->cell(2, row).section('\n', 0, 0)), this)) return;
    // What was typed into the panel is dropped with the delete.
    m_bind->cancel();
    m_beruehrt = false;
    if (m_ds.fetchRow(id.toInt())) {
        // The handler is taken out for remove() and put back afterwards; the list is reloaded
        // once, further down.
        auto nachDelete = std::exchange(m_ds.afterDelete, {});
        m_ds.remove();
        m_ds.afterDelete = nachDelete;
        DM1->Save(m_ds, WegText(m_list->cell(2, row).section('\n', 0, 0)));
    } else {
        MsgBox::error(WegText(m_list->cell(2, row).section('\n', 0, 0)), this);
    }
    AktId.clear();
    int r = -1;
    LadeListe(r, LokProId);
    // Moves to the row above. After deleting row 4 of 4 the grid has 4 rows with the header, and
    // row 3 is selected; after deleting row 1 the lower bound gives row 1 again.
    if (!m_list->isEmptyHiddenRow()) WaehleStill(std::clamp(row - 1, 1, m_list->rowCount() - 1));
    ZeigeEintrag();
    if (m_fokusNachLoeschen) m_fokusNachLoeschen->setFocus();
}

bool EntryPage::WaehleSchluessel(const QString& key)
{
    for (int r = 1; r < m_list->rowCount(); ++r)
        if (!m_list->isRowHidden(r) && m_list->cell(m_keyCol, r) == key) {
            WaehleStill(r);
            return true;
        }
    return false;
}

void EntryPage::ListeGewaehlt(int row)
{
    if (m_laedt || row < 1 || m_list->isEmptyHiddenRow()) return;
    // Kept as a key, because saving reloads the list and the clicked entry may then stand in
    // another row.
    const QString geklickt = m_list->cell(m_keyCol, row);
    if (!m_bind->isModified()) {
        ZeigeEintrag();
        return;
    }
    // A click on the entry already shown must not save or reload it, so the typed changes stay.
    if (!AktId.isEmpty() && geklickt == AktId) return;
    if (Unberuehrt()) {
        m_bind->cancel();
        ZeigeEintrag();
        return;
    }
    // -1 for a new entry, which has no row to go back to.
    const int zurueck = m_zeile;
    bool gespeichert;
    if (!FragtBeiWechsel()) {
        gespeichert = Speichern(false);
    } else {
        int antwort = 0;
        if (!Pruefen(true, antwort)) {
            // The user may decline this save; Speichern then drops the change and returns true, so
            // the switch goes on.
            gespeichert = Speichern(true);
        } else if (antwort == MsgBox::mrYes) {
            m_bind->cancel();
            gespeichert = true;
        } else {
            // The entry stays in the panel; an existing one keeps its row selected.
            if (zurueck > 0 && !AktId.isEmpty()) WaehleStill(zurueck);
            return;
        }
    }
    if (!gespeichert) {
        if (zurueck > 0 && !AktId.isEmpty()) WaehleStill(zurueck);
        return;
    }
    // The row the user clicked, found again by its key in the list as it is now.
    if (!WaehleSchluessel(geklickt)) return;
    // Speichern may have shown the saved entry meanwhile; this replaces it with the one clicked.
    ZeigeEintrag();
}
