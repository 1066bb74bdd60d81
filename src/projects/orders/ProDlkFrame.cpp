/*
 * Builds the project window's page of planned internal services: an edit panel bound field by
 * field to the dataset row, and below it a list with a context menu. The shared page logic sits in
 * EntryPage; the overrides here supply what is special to services, such as pick lists, list rows,
 * required fields and defaults. Rows come from ProDlkStore::Dienstleistungen as date, status, text
 * and key, and NachLaden reads them by index, so grid, store and page must keep the same column
 * order. The cost has no input field: VorSpeichern derives it from the hours and the internal
 * rate.
 */
#include "projects/orders/ProDlkFrame.h"
#include "platform/ValueKind.h"
#include "platform/DateEdit.h"
#include "core/data/DM1.h"
#include "core/forms/WindowParts.h"
#include "core/data/DmProDb.h"
#include "platform/RecordBinding.h"
#include "platform/StringGrid.h"
#include "projects/orders/ProDlkStore.h"
#include "projects/window/ProDatDialog.h"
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

// The widgets belong to their Qt parents, while the store is owned by the page through a
// unique_ptr. The store reads through DM1->IB1, the transaction object the external costs page
// also uses.
TProDlkFrm::TProDlkFrm(TProDatDlg& dlg)
    : EntryPage(dlg, DBPro->IBQDlk, "ProDlkFrm1"), m_store(std::make_unique<ProDlkStore>(DM1->IB1))
{
    auto* top = new QVBoxLayout(this);
    auto* gbEdit = new QGroupBox("Editierfenster", this);
    auto* g = new QGridLayout(gbEdit);
    DlkEd1 = new DateEdit(gbEdit);
    DlkEd1->setObjectName("DlkEd1");
    BtnStartdatum = KnopfPunkte(gbEdit, "BtnStartdatum", "Aktuelles Datum als Startdatum setzen");
    DlkEd2 = new DateEdit(gbEdit);
    DlkEd2->setObjectName("DlkEd2");
    BtnEndDatum = KnopfPunkte(gbEdit, "BtnEndDatum", "Aktuelles Datum als Enddatum setzen");
    DlkMemo = new QPlainTextEdit(gbEdit);
    DlkMemo->setObjectName("DlkMemo");
    DlkMemo->setMaximumHeight(90);
    DlkEd3 = WindowParts::comboBox(gbEdit, "DlkEd3");
    DlkEd4 = new QLineEdit(gbEdit);
    DlkEd4->setObjectName("DlkEd4");
    DlkCB0 = WindowParts::comboBox(gbEdit, "DlkCB0");
    DlkCB1 = WindowParts::comboBox(gbEdit, "DlkCB1");
    g->addWidget(new QLabel("Startdatum:", gbEdit), 0, 0);
    g->addWidget(DlkEd1, 0, 1);
    g->addWidget(BtnStartdatum, 0, 2);
    g->addWidget(new QLabel("Enddatum:", gbEdit), 0, 3);
    g->addWidget(DlkEd2, 0, 4);
    g->addWidget(BtnEndDatum, 0, 5);
    g->addWidget(new QLabel("Beschrieb:", gbEdit), 1, 0, Qt::AlignTop);
    g->addWidget(DlkMemo, 1, 1, 1, 5);
    g->addWidget(new QLabel("Bearbeiter:", gbEdit), 2, 0);
    g->addWidget(DlkEd3, 2, 1, 1, 2);
    g->addWidget(new QLabel("Aufwand:", gbEdit), 2, 3);
    auto* aufwand = new QHBoxLayout;
    aufwand->addWidget(DlkEd4);
    aufwand->addWidget(new QLabel("Stunden", gbEdit));
    g->addLayout(aufwand, 2, 4, 1, 2);
    g->addWidget(new QLabel("Status :", gbEdit), 3, 0);
    g->addWidget(DlkCB0, 3, 1, 1, 2);
    g->addWidget(new QLabel("Kontierung:", gbEdit), 3, 3);
    g->addWidget(DlkCB1, 3, 4, 1, 2);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(4, 1);
    top->addWidget(gbEdit);

    auto* gbListe = new QGroupBox("Restkostenübersicht", this);
    auto* gl = new QVBoxLayout(gbListe);
    // One grid column for each cell of a store row. The last one has no heading because it carries
    // the entry's key.
    SgDl = new StringGrid(4, 2, gbListe);
    SgDl->setObjectName("SgDl");
    SgDl->setFixedCols(0);
    SgDl->setRowSelect(true);
    SgDl->setRowTexts(0, {"End-Datum", "Status", " Bezeichnung", ""});
    gl->addWidget(SgDl);
    top->addWidget(gbListe, 1);

    PmDlk = new QMenu(this);
    PmDlk->setObjectName("PmDlk");
    PmDlkNeu = WindowParts::action(PmDlk, "PmDlkNeu", "Neue Dienstleistung erfassen");
    PmDlk->addSeparator();
    PmDlkLoeschen = WindowParts::action(PmDlk, "PmDlkLoeschen", "Dienstleistung löschen");

    m_bind->setDataSet(&m_ds);
    m_bind->bindDate(DlkEd1, "DLK_SDATUM");
    m_bind->bindDate(DlkEd2, "DLK_EDATUM");
    m_bind->bindMemo(DlkMemo, "DLK_TEXT");
    // The three combos are bound to key fields (DLK_MABID, DLK_DSTID, DLK_PPOID): the record holds
    // the id of the choice, the user sees its text.
    m_bind->bindKeyCombo(DlkEd3, "DLK_MABID");
    m_bind->bindDecimal(DlkEd4, "DLK_STUNDEN", 2, 12);
    m_bind->bindKeyCombo(DlkCB0, "DLK_DSTID");
    m_bind->bindKeyCombo(DlkCB1, "DLK_PPOID");
    // 3 is the grid column with DLK_ID. It has to follow the column order of
    // ProDlkStore::Dienstleistungen if that query ever changes.
    Verbinde(SgDl, 3, PmDlk, PmDlkNeu, PmDlkLoeschen, DlkMemo);
    connect(BtnStartdatum, &QPushButton::clicked, this, &TProDlkFrm::BtnStartdatumClick);
    connect(BtnEndDatum, &QPushButton::clicked, this, &TProDlkFrm::BtnEndDatumClick);
}

// Defined here rather than in the header, which only forward-declares ProDlkStore: the unique_ptr
// needs the complete type to delete it.
TProDlkFrm::~TProDlkFrm() = default;

void TProDlkFrm::InitFrame()
{
    EntryPage::InitFrame();
    m_breiten = {90, 90, 0, 0};
}

// Pairs each column with the wording of its label on the panel. DLK_BETRAG is absent because
// VorSpeichern computes it.
std::vector<EntryPage::Pflicht> TProDlkFrm::Pflichtfelder() const
{
    return {{"DLK_TEXT", "Beschrieb"}, {"DLK_SDATUM", "Startdatum"}, {"DLK_EDATUM", "Enddatum"},
            {"DLK_MABID", "Bearbeiter"}, {"DLK_STUNDEN", "Aufwand"}, {"DLK_DSTID", "Status"},
            {"DLK_PPOID", "Kontierung"}};
}

void TProDlkFrm::FuelleListen(int ProId)
{
    FuelleAuswahl(DlkEd3, m_store->Mitarbeiter());
    FuelleAuswahl(DlkCB0, m_store->DlkStatus());
    // true selects the service positions of this project, so this list depends on ProId, unlike
    // the employees and status texts.
    FuelleAuswahl(DlkCB1, m_store->Positionen(ProId, true));
}

std::vector<QStringList> TProDlkFrm::Zeilen(int ProId) { return m_store->Dienstleistungen(ProId); }

// Colours the rows from the same texts the grid shows. Grid row 0 is the heading, so zeilen[0]
// belongs to grid row 1.
void TProDlkFrm::NachLaden(const std::vector<QStringList>& zeilen)
{
    // Overdue services are red unless done.
    const QDate heute = QDate::currentDate();
    for (int i = 0; i < int(zeilen.size()); ++i) {
        const QDate ende = ValueKind::parseDate(zeilen[size_t(i)].value(0)).value_or(QDate());
        // An invalid QDate compares as earlier than today, so without this test an open service
        // with no end date would turn red.
        if (!ende.isValid()) continue;
        // A service due today is not yet overdue: on 10 March an end date of 9 March is red, 10
        // March is black. Done is recognised by the status text from DSTDATEN, so renaming
        // "Erledigt" there would also turn finished services red once their date has passed.
        const bool rot = ende < heute && zeilen[size_t(i)].value(1) != "Erledigt";
        SgDl->setRowFontColor(i + 1, rot ? QColor(255, 0, 0) : QColor(Qt::black));
    }
}

// Fills in defaults only when tree is set. The description contains the new key, for example "Neue
// Dienstleistung 812", so DLK_ID must already be in the dataset when this runs.
void TProDlkFrm::Vorbelegen(zdb::DataSet& ds, bool tree)
{
    if (!tree) return;
    ds.setField("DLK_EDATUM", QDate::currentDate().addDays(14));
    ds.setField("DLK_TEXT", "Neue Dienstleistung " + ds.field("DLK_ID").toString());
}

// Keeps DLK_BETRAG in step with the fields it depends on: 7.50 hours at a rate of 120.00 store
// 900.00. Empty hours count as 0 and give an amount of 0.
void TProDlkFrm::VorSpeichern(zdb::DataSet& ds)
{
    // Hours times the internal rate of the position, else of the employee.
    const Decimal stunden = m_bind->value("DLK_STUNDEN").isNull() ? Decimal(0, 2) : m_bind->value("DLK_STUNDEN").toDecimal(2);
    const Decimal ansatz = m_store->Ansatz(int(m_bind->value("DLK_PPOID").toInt()), int(m_bind->value("DLK_MABID").toInt()));
    const Decimal betrag = (stunden * ansatz).rescaled(2);
    // Written only when empty or different, so saving an entry whose cost stays the same does not
    // touch the column.
    if (ds.field("DLK_BETRAG").isNull() || ds.field("DLK_BETRAG").toDecimal(2) != betrag) ds.setField("DLK_BETRAG", betrag);
}

QString TProDlkFrm::WegText(const QString& name) const
{
    // The description can run over several lines; the message quotes its first line, cut to 60
    // characters.
    return QString("Die Dienstleistung <%1> wurde zwischenzeitlich von einem andern Benutzer gelöscht!")
        .arg(name.section('\n', 0, 0).left(60));
}

void TProDlkFrm::BtnStartdatumClick() { HeuteSetzen("DLK_SDATUM"); }

void TProDlkFrm::BtnEndDatumClick() { HeuteSetzen("DLK_EDATUM"); }
