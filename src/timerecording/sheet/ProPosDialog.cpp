/*
 * Two dialogs around the released positions: one picks a position, the other decides which
 * projects are offered. TProPosDlg reads the positions once when it is built; choosing a project
 * or typing a filter then works on that list and the grid without another query. Record keys sit
 * in zero-width last columns, and picks, filters and saves rely on them. The dialogs share the
 * hidden projects through the user's file: TProSpeDlg writes it, and TProPosDlg reads it again
 * after a save.
 */
#include "timerecording/sheet/ProPosDialog.h"
#include "core/app/MainForm.h"
#include "core/data/DM1.h"
#include "core/forms/FmBldDialog.h"
#include "platform/StringGrid.h"
#include "shared/VarGlobal.h"
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {
// Centres the window across the client area and puts a third of the spare height above it: 800
// wide in 0 to 1280 gives x = 240, 500 high in 100 to 900 gives y = 200. The window needs its
// final size before this.
void mitte(QWidget* w)
{
    w->move(ClientLinks + (ClientRechts - ClientLinks - w->width()) / 2,
            std::max(0, ClientOben + (ClientUnten - ClientOben - w->height()) / 3));
}
}

TProPosDlg::TProPosDlg(QWidget* owner) : QDialog(owner)
{
    setObjectName("ProPosDlg");
    setWindowTitle("Projektposition eingeben");
    // Leaves 80 pixels of the client area free in each direction, but does not go below 800 by
    // 500.
    resize(std::max(800, ClientRechts - ClientLinks - 80), std::max(500, ClientUnten - ClientOben - 80));
    auto* top = new QVBoxLayout(this);
    auto* h = new QHBoxLayout;
    auto* links = new QGroupBox("Projektpositionen auflisten von ...", this);
    auto* ll = new QVBoxLayout(links);
    SgPro = new StringGrid(4, 2, links);
    SgPro->setObjectName("SgPro");
    DM1->InitGrid(*SgPro);
    SgPro->setRowSelect(true);
    SgPro->setRowTexts(0, {"Projekt-Nr.", "Projektbezeichnung", "", ""});
    SgPro->setColWidth(0, 110);
    SgPro->setColWidth(1, 220);
    SgPro->setColWidth(2, 0);
    SgPro->setColWidth(3, 0);
    ll->addWidget(SgPro);
    auto* rechts = new QGroupBox("Projektposition auswählen", this);
    auto* rl = new QVBoxLayout(rechts);
    SgPos = new StringGrid(6, 2, rechts);
    SgPos->setObjectName("SgPos");
    DM1->InitGrid(*SgPos);
    SgPos->setRowSelect(true);
    SgPos->setRowTexts(0, {"Kunde", "Nummer", " Projektbezeichnung", "Position", " Bezeichnung", ""});
    SgPos->setColWidth(5, 0);
    rl->addWidget(SgPos);
    auto* filter = new QHBoxLayout;
    for (int i = 0; i < 5; ++i) {
        EdFil[size_t(i)] = new QLineEdit(rechts);
        EdFil[size_t(i)]->setObjectName(QString("EdFil%1").arg(i));
        filter->addWidget(EdFil[size_t(i)]);
        connect(EdFil[size_t(i)], &QLineEdit::textChanged, this, &TProPosDlg::Filtern);
    }
    rl->addLayout(filter);
    h->addWidget(links, 2);
    h->addWidget(rechts, 5);
    top->addLayout(h, 1);
    auto* knoepfe = new QHBoxLayout;
    BtnAusblenden = new QPushButton("Projekte ausblenden", this);
    BtnAusblenden->setObjectName("BtnAusblenden");
    BtnAbbrechen = new QPushButton("Abbrechen", this);
    BtnAbbrechen->setObjectName("BtnAbbrechen");
    knoepfe->addWidget(BtnAusblenden);
    knoepfe->addStretch();
    knoepfe->addWidget(BtnAbbrechen);
    top->addLayout(knoepfe);
    connect(BtnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnAusblenden, &QPushButton::clicked, this, &TProPosDlg::BtnAusblendenClick);
    connect(SgPro, &QTableWidget::cellClicked, this, [this] { LadePositionen(); });
    connect(SgPos, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { SgPosDblClick(row); });
    TFmBldDlg::InitFormFonts(this);
    mitte(this);
    m_projektmodus = ProPosStore::Projektmodus();
    // Has to be there before the first LadePositionen. Positions released while the dialog is open
    // do not appear in it.
    m_pos = ProPosStore::Freigegeben(DM1->IB1);
    // Only the projects are listed here: the caller sets PPOID after construction, so the
    // positions, which preselect by it, wait for showEvent.
    LadeProjekte();
}

void TProPosDlg::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    LadePositionen();
}

// Also refreshes m_versteckt, by which LadePositionen filters, so after a change of the hidden
// projects this has to run first.
void TProPosDlg::LadeProjekte()
{
    m_versteckt = ProPosStore::LeseVersteckte(this);
    std::vector<QStringList> zeilen;
    // The key -1 stands for no restriction to one project; 0 is taken by the internal project.
    zeilen.push_back({"***", "Alle eingeblendeten Projekten", "", "-1"});
    if (auto intern = ProPosStore::InternesProjekt(DM1->IB1); intern && !m_versteckt.contains(0))
        zeilen.push_back({intern->nummer, intern->bezeichnung, "", "0"});
    if (m_projektmodus)
        for (const PickerProjekt& p : ProPosStore::Projekte(DM1->IB1))
            if (!m_versteckt.contains(p.proId)) zeilen.push_back({p.nummer, p.bezeichnung, "", QString::number(p.proId)});
    SgPro->clearNormalCells();
    SgPro->setRowCount(int(zeilen.size()) + 1);
    for (int r = 0; r < int(zeilen.size()); ++r) SgPro->setRowTexts(r + 1, zeilen[size_t(r)]);
    SgPro->setSelectedRow(1);
}

// Chooses from m_pos by the key of the selected project row, fills the grid, fits the columns,
// then applies the filters and the preselection. An empty result ends early with the placeholder
// row.
void TProPosDlg::LadePositionen()
{
    // Without a current row currentRow gives -1, which becomes row 1, the entry for the shown
    // projects together.
    const int r = std::max(1, SgPro->currentRow());
    const QString proText = SgPro->cell(3, r);
    // The pointers go into m_pos, which must not change while this list is in use.
    std::vector<const FreigabePosition*> liste;
    if (!proText.isEmpty()) {
        const int proId = proText.toInt();
        for (const FreigabePosition& p : m_pos) {
            // Tested before the project key, so hidden projects are missing from the "***" list
            // too.
            if (m_versteckt.contains(p.proId)) continue;
            if (proId != -1 && p.proId != proId) continue;
            // Without project mode only positions of the internal project are left, as in the
            // project list.
            if (p.proId != 0 && !m_projektmodus) continue;
            liste.push_back(&p);
        }
    }
    SgPos->clearNormalCells();
    if (liste.empty()) {
        SgPos->setRowCount(2);
        SgPos->setEmptyHiddenRow();
        return;
    }
    SgPos->setRowCount(int(liste.size()) + 1);
    int wahl = -1;
    {
        StringGrid::Fill fill(*SgPos);
        for (int i = 0; i < int(liste.size()); ++i) {
            const FreigabePosition& p = *liste[size_t(i)];
            // Internal positions have the project's name in the customer column and "Intern" in
            // the name column; the filters match these shown texts.
            if (p.proId == 0)
                SgPos->setRowTexts(i + 1, {p.proBezeichnung, p.proNummer, "Intern", p.ppoPos, p.ppoBezeichnung,
                                           QString::number(p.ppoId)});
            else
                SgPos->setRowTexts(i + 1, {p.kunde, p.proNummer, p.proBezeichnung, p.ppoPos, p.ppoBezeichnung,
                                           QString::number(p.ppoId)});
            if (p.ppoId == PPOID) wahl = i + 1;
        }
    }
    // Widths in proportion to the widest text of each column.
    const QFontMetrics fm(SgPos->font());
    // Example: widest texts of 100, 100, 300, 100 and 200 pixels sum to 800; with 1200 pixels of
    // room the columns become 150, 150, 450, 150 and 300. The 12 added to each text is its margin.
    std::array<int, 5> breit{};
    int summe = 0;
    for (int c = 0; c < 5; ++c) {
        breit[size_t(c)] = fm.horizontalAdvance(SgPos->cell(c, 0)) + 12;
        for (int r2 = 1; r2 < SgPos->rowCount(); ++r2)
            breit[size_t(c)] = std::max(breit[size_t(c)], fm.horizontalAdvance(SgPos->cell(c, r2)) + 12);
        summe += breit[size_t(c)];
    }
    const int platz = std::max(400, SgPos->viewport()->width() - 2);
    for (int c = 0; c < 5; ++c) SgPos->setColWidth(c, std::max(30, breit[size_t(c)] * platz / std::max(1, summe)));
    // The rows were filled anew, so filter texts typed earlier have to be applied to them again.
    Filtern();
    if (wahl > 0) SgPos->setSelectedRow(wahl);
}

// A row stays visible only if each non-empty filter occurs in its column, whatever the case. Rows
// are hidden, not removed, so clearing a filter brings them back without a reload.
void TProPosDlg::Filtern()
{
    for (int r = 1; r < SgPos->rowCount(); ++r) {
        // The placeholder row of an empty list has no key and keeps its own hidden state.
        if (SgPos->cell(5, r).isEmpty()) continue;
        bool zeigen = true;
        for (int c = 0; c < 5 && zeigen; ++c) {
            const QString f = EdFil[size_t(c)]->text();
            if (!f.isEmpty() && !SgPos->cell(c, r).contains(f, Qt::CaseInsensitive)) zeigen = false;
        }
        SgPos->setRowHidden(r, !zeigen);
    }
}

void TProPosDlg::SgPosDblClick(int row)
{
    // Headings, filtered rows and the placeholder pick nothing, and the dialog stays open.
    if (row < 1 || row >= SgPos->rowCount() || SgPos->isRowHidden(row) || SgPos->cell(5, row).isEmpty()) return;
    PPOID = SgPos->cellInt(5, row);
    PPOBEZEICHNUNG = SgPos->cell(4, row);
    accept();
}

// After a save the project list starts at row 1 again, so the positions are listed for "***",
// whatever project was selected before.
void TProPosDlg::BtnAusblendenClick()
{
    TProSpeDlg dlg(this);
    if (TMainForm::ExecModal(dlg) != QDialog::Accepted) return;
    LadeProjekte();
    LadePositionen();
}

// ---------------------------------------------------------------------------------------------

TProSpeDlg::TProSpeDlg(QWidget* owner) : QDialog(owner)
{
    setObjectName("ProSpeDlg");
    setWindowTitle("Projekte ein- und ausblenden");
    resize(620, 520);
    auto* top = new QVBoxLayout(this);
    SgPro = new StringGrid(5, 2, this);
    SgPro->setObjectName("SgPro");
    DM1->InitGrid(*SgPro);
    SgPro->setRowTexts(0, {"Aktiv", "Projekt-Nr.", "Projektbezeichnung", "Kunde", ""});
    top->addWidget(SgPro, 1);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    BtnAbbrechen = new QPushButton("Abbrechen", this);
    BtnAbbrechen->setObjectName("BtnAbbrechen");
    BtnSichern = new QPushButton("Sichern", this);
    BtnSichern->setObjectName("BtnSichern");
    knoepfe->addWidget(BtnAbbrechen);
    knoepfe->addWidget(BtnSichern);
    top->addLayout(knoepfe);
    connect(BtnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnSichern, &QPushButton::clicked, this, &TProSpeDlg::BtnSichernClick);
    TFmBldDlg::InitFormFonts(this);
    mitte(this);

    // Hidden projects are listed as well, unticked, since this is where they are shown again.
    // Project mode plays no part here.
    const QSet<int> versteckt = ProPosStore::LeseVersteckte(this);
    std::vector<PickerProjekt> liste;
    if (auto intern = ProPosStore::InternesProjekt(DM1->IB1)) liste.push_back(*intern);
    for (const PickerProjekt& p : ProPosStore::Projekte(DM1->IB1)) liste.push_back(p);
    if (liste.empty()) {
        SgPro->setEmptyHiddenRow();
    } else {
        SgPro->setRowCount(int(liste.size()) + 1);
        for (int i = 0; i < int(liste.size()); ++i) {
            const PickerProjekt& p = liste[size_t(i)];
            SgPro->setRowTexts(i + 1, {QString(), p.nummer, p.bezeichnung, p.kunde, QString::number(p.proId)});
            SgPro->addCheckBox(0, i + 1, !versteckt.contains(p.proId));
        }
    }
    SgPro->setColWidth(0, 40);
    SgPro->setColWidth(1, 120);
    SgPro->setColWidth(2, 220);
    SgPro->setColWidth(3, 180);
    SgPro->setColWidth(4, 0);
}

// Builds the set afresh from the unticked rows; an id in the file that has no row here is not
// carried over. If writing fails, the dialog stays open with the ticks as set.
void TProSpeDlg::BtnSichernClick()
{
    QSet<int> versteckt;
    for (int r = 1; r < SgPro->rowCount(); ++r)
        if (!SgPro->cell(4, r).isEmpty() && SgPro->hasCheckBox(0, r) && !SgPro->isChecked(0, r))
            versteckt.insert(SgPro->cellInt(4, r));
    if (ProPosStore::SchreibeVersteckte(versteckt, this)) accept();
}
