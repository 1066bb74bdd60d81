/*
 * Builds the project window's page of external costs: an edit panel bound to the dataset row, a
 * list with the sum of its amounts, and a menu that can also move an entry to another project.
 * EntryPage carries the shared page logic, and the overrides here supply lists, rows, required
 * fields and defaults. Zeilen adds up m_summe while it formats the amounts, and NachLaden then
 * shows it, so the two depend on running in that order. Moving an entry goes from the menu through
 * a save of open edits and the target dialog to ProDlkStore::VerschiebeHwk, and ends with a reload
 * of the list.
 */
#include "projects/orders/ProHwkFrame.h"
#include "platform/DateEdit.h"
#include "core/app/MainForm.h"
#include "core/data/DM1.h"
#include "core/forms/WindowParts.h"
#include "core/data/DmProDb.h"
#include "platform/MsgBox.h"
#include "platform/RecordBinding.h"
#include "platform/StringGrid.h"
#include "platform/ValueKind.h"
#include "projects/orders/HwkSchDialog.h"
#include "projects/orders/ProDlkStore.h"
#include "projects/window/KonAusDialog.h"
#include "projects/window/ProDatDialog.h"
#include "shared/VarGlobal.h"
#include <QtGui/QAction>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

// For display only. Sums are built from the Decimal values, not from this text.
QString TProHwkFrm::Waehrung(const Decimal& d) { return ValueKind::currencyText(d, 2, MFormat) + "  "; }

TProHwkFrm::TProHwkFrm(TProDatDlg& dlg)
    : EntryPage(dlg, DBPro->IBQHwk, "ProHwkFrm1"), m_store(std::make_unique<ProDlkStore>(DM1->IB1))
{
    auto* top = new QVBoxLayout(this);
    auto* gbEdit = new QGroupBox("Editierfenster", this);
    auto* g = new QGridLayout(gbEdit);
    HwKEd3 = new DateEdit(gbEdit);
    HwKEd3->setObjectName("HwKEd3");
    BtnDatum = KnopfPunkte(gbEdit, "BtnDatum", "Aktuelles Datum als Datum setzen");
    HwkMemo = new QPlainTextEdit(gbEdit);
    HwkMemo->setObjectName("HwkMemo");
    HwkMemo->setMaximumHeight(90);
    HwkEd1 = WindowParts::comboBox(gbEdit, "HwkEd1");
    BtnHwkLieferant = KnopfPunkte(gbEdit, "BtnHwkLieferant", "Lieferantenadresse auswählen");
    HwkEd2 = new QLineEdit(gbEdit);
    HwkEd2->setObjectName("HwkEd2");
    War1 = new QLabel(gbEdit);
    War1->setObjectName("War1");
    HwkCB0 = WindowParts::comboBox(gbEdit, "HwkCB0");
    HWkCb1 = WindowParts::comboBox(gbEdit, "HWkCb1");
    g->addWidget(new QLabel("Datum:", gbEdit), 0, 0);
    g->addWidget(HwKEd3, 0, 1);
    g->addWidget(BtnDatum, 0, 2);
    g->addWidget(new QLabel("Beschrieb:", gbEdit), 1, 0, Qt::AlignTop);
    g->addWidget(HwkMemo, 1, 1, 1, 5);
    g->addWidget(new QLabel("Lieferant:", gbEdit), 2, 0);
    g->addWidget(HwkEd1, 2, 1, 1, 4);
    g->addWidget(BtnHwkLieferant, 2, 5);
    g->addWidget(new QLabel("Betrag:", gbEdit), 3, 0);
    g->addWidget(HwkEd2, 3, 1);
    g->addWidget(War1, 3, 2);
    g->addWidget(new QLabel("Status :", gbEdit), 4, 0);
    g->addWidget(HwkCB0, 4, 1, 1, 2);
    g->addWidget(new QLabel("Kontierung:", gbEdit), 4, 3);
    g->addWidget(HWkCb1, 4, 4, 1, 2);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(4, 1);
    top->addWidget(gbEdit);

    auto* gbListe = new QGroupBox("Restkostenübersicht", this);
    auto* gl = new QGridLayout(gbListe);
    // Five columns matching the cells of ProDlkStore::ExterneKosten; the last, without a heading,
    // carries the key.
    SgHw = new StringGrid(5, 2, gbListe);
    SgHw->setObjectName("SgHw");
    SgHw->setFixedCols(0);
    SgHw->setRowSelect(true);
    SgHw->setRowTexts(0, {"Datum", "Status", " Bezeichnung", "Betrag", ""});
    gl->addWidget(SgHw, 0, 0, 1, 3);
    LSumme = new QLabel("Summe:", gbListe);
    LSumme->setObjectName("LSumme");
    EdSumme = new QLineEdit(gbListe);
    EdSumme->setObjectName("EdSumme");
    // The sum is calculated from the list and cannot be typed.
    EdSumme->setReadOnly(true);
    EdSumme->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    EdSumme->setFixedWidth(110);
    gl->addWidget(LSumme, 1, 1, Qt::AlignRight);
    gl->addWidget(EdSumme, 1, 2);
    gl->setColumnStretch(0, 1);
    top->addWidget(gbListe, 1);

    PmHwk = new QMenu(this);
    PmHwk->setObjectName("PmHwk");
    PmHwkNeu = WindowParts::action(PmHwk, "PmHwkNeu", "Neue Hardware erfassen");
    PmHwk->addSeparator();
    PmHwkLoeschen = WindowParts::action(PmHwk, "PmHwkLoeschen", "Hardwareposition löschen");
    PmHwk->addSeparator();
    PmSchieben = WindowParts::action(PmHwk, "PmSchieben", "Position in anderes Projekt verschieben");

    m_bind->setDataSet(&m_ds);
    m_bind->bindDate(HwKEd3, "HWK_DATUM");
    m_bind->bindMemo(HwkMemo, "HWK_TEXT");
    m_bind->bindKeyCombo(HwkEd1, "HWK_KONID");
    m_bind->bindDecimal(HwkEd2, "HWK_BETRAG", 2, 12);
    m_bind->bindKeyCombo(HwkCB0, "HWK_HSTID");
    m_bind->bindKeyCombo(HWkCb1, "HWK_PPOID");
    // 4 is the grid column with HWK_ID, one further right than on the services page because of the
    // amount column.
    Verbinde(SgHw, 4, PmHwk, PmHwkNeu, PmHwkLoeschen, HwkMemo);
    m_fokusNachLoeschen = HwKEd3;
    connect(BtnDatum, &QPushButton::clicked, this, &TProHwkFrm::BtnDatumClick);
    connect(BtnHwkLieferant, &QPushButton::clicked, this, &TProHwkFrm::BtnHwkLieferantClick);
    connect(PmSchieben, &QAction::triggered, this, &TProHwkFrm::PmSchiebenClick);
    // Refreshes the state of the menu actions each time the menu opens, as the selected row may
    // have changed since.
    connect(PmHwk, &QMenu::aboutToShow, this, &TProHwkFrm::PmHwkPopup);
}

// Needs the complete ProDlkStore, which the header only forward-declares, to destroy the
// unique_ptr.
TProHwkFrm::~TProHwkFrm() = default;

void TProHwkFrm::InitFrame()
{
    EntryPage::InitFrame();
    SgHw->setColAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    // Column 3 is right-aligned for the amounts; the hook makes an exception for its heading in
    // row 0, which is centred.
    SgHw->setCellStyleHook([](int col, int row, bool, StringGrid::CellStyle& s) {
        if (row == 0 && col == 3) s.alignment = Qt::AlignCenter;
    });
    m_breiten = {90, 90, 0, 110, 0};
    WindowParts::setCreme(EdSumme);
    War1->setText(MFormat.currencySymbol());
}

std::vector<EntryPage::Pflicht> TProHwkFrm::Pflichtfelder() const
{
    return {{"HWK_TEXT", "Beschrieb"}, {"HWK_KONID", "Lieferant"}, {"HWK_BETRAG", "Betrag"},
            {"HWK_DATUM", "Datum"},    {"HWK_HSTID", "Status"},    {"HWK_PPOID", "Kontierung"}};
}

void TProHwkFrm::FuelleListen(int ProId)
{
    FuelleAuswahl(HwkEd1, m_store->Lieferanten());
    FuelleAuswahl(HwkCB0, m_store->HwkStatus());
    // false asks for the positions that are not service positions, the counterpart to the list on
    // the services page.
    FuelleAuswahl(HWkCb1, m_store->Positionen(ProId, false));
}

// Returns the rows for the grid and leaves their total in m_summe as a side effect.
std::vector<QStringList> TProHwkFrm::Zeilen(int ProId)
{
    // The store gives each amount exactly; the list shows it in the money format and sums it.
    std::vector<QStringList> zeilen = m_store->ExterneKosten(ProId);
    // Reset on every load, otherwise the amounts of the previous list would be counted again.
    m_summe = Decimal(0, 2);
    for (QStringList& z : zeilen) {
        // Entries without an amount keep an empty cell and add nothing. The plain text has to be
        // parsed before it is replaced by the currency text: rows of "1250.00" and "80.50" give a
        // sum of 1330.50, and each cell then gets its formatted form.
        if (z.size() < 4 || z[3].isEmpty()) continue;
        const Decimal betrag = Decimal::parse(z[3]);
        m_summe += betrag;
        z[3] = Waehrung(betrag);
    }
    return zeilen;
}

void TProHwkFrm::NachLaden(const std::vector<QStringList>& zeilen)
{
    // An empty list shows a blank sum. A list whose entries all lack an amount still shows a
    // formatted zero, since m_summe starts at 0.
    if (zeilen.empty()) {
        EdSumme->clear();
        return;
    }
    EdSumme->setText(Waehrung(m_summe));
}

// Gives a new entry today's date and a description with its key, for example "Neue Hardware 57",
// so HWK_ID must be set beforehand. Supplier, amount, status and position are not filled here.
void TProHwkFrm::Vorbelegen(zdb::DataSet& ds, bool tree)
{
    if (!tree) return;
    ds.setField("HWK_DATUM", QDate::currentDate());
    ds.setField("HWK_TEXT", "Neue Hardware " + ds.field("HWK_ID").toString());
}

QString TProHwkFrm::WegText(const QString& name) const
{
    // Quotes the first line of the description, at most 60 characters of it.
    return QString("Die externen Kosten <%1> wurden zwischenzeitlich von einem andern Benutzer gelöscht!")
        .arg(name.section('\n', 0, 0).left(60));
}

void TProHwkFrm::BtnDatumClick() { HeuteSetzen("HWK_DATUM"); }

void TProHwkFrm::BtnHwkLieferantClick()
{
    // Without a record, or on a read-only page, there is nothing the choice could be written to.
    if (!m_bind->hasRecord() || m_bind->isReadOnly()) return;
    TKonAusDlg d(this);
    const zdb::Value kon = m_bind->value("HWK_KONID");
    // The picker starts from the entry's present supplier, or from 0 if it has none.
    d.KonId = kon.isNull() ? 0 : int(kon.toInt());
    d.KopId = 0;
    // Cancelling, or confirming without a company, leaves the entry as it was.
    if (TMainForm::ExecModal(d) != QDialog::Accepted || d.KonId <= 0) return;
    // A company added to the address book meanwhile joins the list first.
    if (HwkEd1->findData(d.KonId) < 0) FuelleAuswahl(HwkEd1, m_store->Lieferanten());
    // Changes the bound value only; the entry is stored by a later save. It comes after the list
    // was refilled, so that the combo has an item for this key.
    m_bind->setValue("HWK_KONID", d.KonId);
}

void TProHwkFrm::PmHwkPopup()
{
    // Both act on the entry of the selected row.
    MenuPopup();
    // Must follow MenuPopup, as it copies the state of the delete action: an entry can be moved
    // exactly when it could be deleted.
    PmSchieben->setEnabled(PmHwkLoeschen->isEnabled());
}

// Moves the current entry in four steps: save its edits, ask for the target, move it in one save
// unit, reload the list. Each step can end the method, and until the move is stored the entry
// stays in this project.
void TProHwkFrm::PmSchiebenClick()
{
    // Works out the enabled state again, since it may be out of date when the action is triggered
    // without the menu having just opened.
    PmHwkPopup();
    if (!PmSchieben->isEnabled() || AktId.isEmpty()) return;
    // Unsaved edits of the entry go with it: saved first.
    if (m_bind->isModified() && !Speichern(false)) return;
    // Checked a second time because the save above can change which entry the page stands on.
    if (AktId.isEmpty() || !m_bind->hasRecord()) return;
    // Kept as a number because AktId is cleared below, while the key is still needed for the move
    // and for the dataset.
    const int id = AktId.toInt();
    // Taken from the widgets after the save, so the dialog shows the texts as they stand on the
    // page.
    THwkSchDlg::Anzeige a{HwKEd3->text(), HwkMemo->toPlainText(), HwkEd1->currentText(), HwkEd2->text(),
                          HwkCB0->currentText(), HWkCb1->currentText()};
    THwkSchDlg d(this, *m_store, a);
    // Centred across the client area, with a third of the spare height above: in an area of 1200
    // by 900, a dialog of 400 by 300 is placed 400 from the left and 200 from the top.
    WindowParts::placeDialog(&d, ClientLinks + (ClientRechts - ClientLinks - d.width()) / 2, ClientOben + (ClientUnten - ClientOben - d.height()) / 3);
    // The target ids are 0 while nothing is chosen, so an accepted dialog without a full target
    // moves nothing.
    if (TMainForm::ExecModal(d) != QDialog::Accepted || d.ZielProId() <= 0 || d.ZielPpoId() <= 0) return;
    ProDlkStore::Verschieben r = ProDlkStore::Verschieben::Ok;
    // Two results have to be told apart: RunSave says whether the unit was stored, r says what the
    // store decided inside it. A refused move can still count as Saved, so r is looked at only
    // after this test.
    if (DM1->RunSave([&] { r = m_store->VerschiebeHwk(id, LokProId, d.ZielProId(), d.ZielPpoId()); }) !=
        TDM1::SaveResult::Saved)
        return;
    switch (r) {
    // The target was closed or deleted while the dialog was open. The entry still belongs to this
    // project, so the list needs no reload.
    case ProDlkStore::Verschieben::ProjektZu:
        MsgBox::error("Das Zielprojekt ist inzwischen abgeschlossen oder gelöscht worden. "
                      "Die Position wurde nicht verschoben.",
                      this);
        return;
    case ProDlkStore::Verschieben::PositionFehlt:
        MsgBox::error("Die Zielposition gehört nicht mehr zum Zielprojekt. Die Position wurde nicht verschoben.", this);
        return;
    // The entry is gone from this project, by deletion or by another user's move. Unlike the other
    // refusals this leaves the switch with break, because the list has to be reloaded just as
    // after a successful move.
    case ProDlkStore::Verschieben::EintragFehlt:
        MsgBox::error(WegText(HwkMemo->toPlainText()), this);
        break;
    case ProDlkStore::Verschieben::Ok: break;
    }
    // The moved entry is no longer the project's: the dataset forgets it, the list shows the rest.
    m_ds.fetchRow(id);
    // Cleared before the reload, so the page does not go on naming the entry that has left the
    // project.
    AktId.clear();
    int row = -1;
    LadeListe(row, LokProId);
    ZeigeEintrag();
    // If no entry is left, the binding is loaded from a dataset without a row, so that the edit
    // panel does not keep the values of the moved entry.
    if (m_list->isEmptyHiddenRow()) {
        m_ds.fetchRow(-1);   // stands on no row
        m_bind->load();
    }
}
