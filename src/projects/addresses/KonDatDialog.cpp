/*
 * Lists companies, with or without their persons, in a grid with selectable columns, filters,
 * search, printing and export, and opens the editor on a row. SpaltenAufbauen sets up the columns
 * and filter panel, then ListeLaden reads, sorts and filters the rows, so the two run in that
 * order. The texts stay in m_zeilen and reach the grid through Zelle; grid row r belongs to
 * m_zeilen[r - 2], and any reordering must move both sides. Edits and deletions fetch the row
 * afresh into the DBKon datasets first and refresh the list afterwards.
 */
#include "projects/addresses/KonDatDialog.h"
#include "core/app/MainForm.h"
#include "core/data/DM1.h"
#include "core/data/DmKonDb.h"
#include "core/forms/FmBldDialog.h"
#include "core/forms/WindowParts.h"
#include "core/messages/MessAdrText.h"
#include "core/print/PrintForms.h"
#include "core/print/PrnLbDialog.h"
#include "platform/GridSort.h"
#include "platform/LineFile.h"
#include "platform/MsgBox.h"
#include "platform/StringGrid.h"
#include "platform/XlsxWriter.h"
#include "projects/addresses/EdiKonDialog.h"
#include "projects/addresses/KonDrucken.h"
#include "projects/addresses/KonTabDialog.h"
#include "projects/addresses/PrinterKonDialog.h"
#include "shared/VarGlobal.h"
#include "platform/WaitCursor.h"
#include <QtCore/QDir>
#include <QtCore/QTimer>
#include <QtGui/QClipboard>
#include <QtGui/QDesktopServices>
#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtCore/QUrl>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

// Bearbeiten starts the editor through this function, so the modal run can be replaced by one that
// returns a dialog result itself.
std::function<int(TEdiKonDlg&)> TKonDatDlg::EditorAusfuehren = [](TEdiKonDlg& d) { return d.exec(); };

namespace {

constexpr int kMenNr = 7;
const QColor kHell(0xF0, 0xFB, 0xFF);
// The position in this list is the list type handed to the store by ListenTyp, for reading columns
// and saving widths. Lieferantenliste is 0 and Telefonliste 1, so a new order would attach stored
// columns to other lists.
const QStringList kListen{"Lieferantenliste", "Telefonliste", "Spezialliste", "Sonderliste"};

QAction* aktion(QObject* parent, const QString& name, const QString& text, const QString& hint = {})
{
    auto* a = new QAction(text, parent);
    a->setObjectName(name);
    if (!hint.isEmpty()) a->setToolTip(hint);
    return a;
}

// The rows in the given order: place i gets what was row order[i].
QList<KonZeile> InReihenfolge(QList<KonZeile> zeilen, const std::vector<int>& order)
{
    QList<KonZeile> sortiert;
    sortiert.reserve(zeilen.size());
    // Rows are moved out of the source, so order must name each index exactly once; a repeated one
    // would yield an emptied row. With rows A, B, C and order {2, 0, 1} the result is C, A, B.
    for (int von : order) sortiert.append(std::move(zeilen[von]));
    return sortiert;
}

} // namespace

TKonDatDlg::TKonDatDlg(QWidget* owner) : TChildWindow("KonDatDlg", owner)
{
    SetHilfeNr(32);
    m_store = std::make_unique<KonDatStore>(DM1->IB1, DM1->IBP);
    BuildUi();
    SetCaption("Lieferantenadressen");

    // The state file: filter and search switch of the last closing.
    bool ok = false;
    const QStringList zeilen = LineFile::read(StatusDatei(), &ok);
    if (!ok) {
        QDir().mkpath(PfadDB + "/Profiles");
        LineFile::write(StatusDatei(), {});
    }
    for (const QString& z : zeilen) {
        // The value starts after the five characters of the tag: \"FILT:JA\" leaves \"JA\".
        // Anything else counts as off.
        if (z.contains("FILT:")) m_gespeicherterFilter = z.mid(5).trimmed() == "JA";
        else if (z.contains("SUCH:")) m_gespeicherteSuche = z.mid(5).trimmed() == "JA";
    }
    // The search switch can be set here because BuildUi has already created PSuchen, which the
    // toggled handler shows. The saved filter switch waits for FilterPanelAufbauen, which knows
    // the categories.
    if (m_gespeicherteSuche) BtnSuchen->setChecked(true);

    SpaltenAufbauen();
    ListeLaden();
    InitFonts();
}

TKonDatDlg::~TKonDatDlg() = default;

QString TKonDatDlg::StatusDatei()
{
    // Without a personnel number the file is shared under 000. A number such as \"A/17\" loses the
    // slash and gives KON1A17.ini.
    const QString nr = AktPwPerNr.trimmed().isEmpty() ? QString("000") : AktPwPerNr.trimmed();
    // The personnel number becomes part of a file name: only its safe characters.
    QString sicher;
    for (QChar c : nr)
        if (c.isLetterOrNumber() || c == '-' || c == '_') sicher += c;
    return PfadDB + "/Profiles/KON1" + sicher + ".ini";
}

void TKonDatDlg::BuildUi()
{
    auto* vl = new QVBoxLayout(this);
    vl->setContentsMargins(0, 0, 0, 0);
    vl->setSpacing(0);
    BaueLeisten(vl);
    auto* split = new QSplitter(Qt::Horizontal, this);
    QWidget* links = BaueListe(split);
    BaueFilter(split);
    split->addWidget(links);
    split->addWidget(PFilter);
    split->setStretchFactor(0, 1);
    split->setSizes({800, 280});
    vl->addWidget(split, 1);

    PopupMenu1 = new QMenu(this);
    PmNeuFirma = PopupMenu1->addAction("Neue Firma", this, &TKonDatDlg::NeueFirmaClick);
    PmNeuMitarbeiter = PopupMenu1->addAction("Neuer Sachbearbeiter", this, &TKonDatDlg::NeuerMitarbeiterClick);
    PmLoeschen = PopupMenu1->addAction("Löschen", this, &TKonDatDlg::LoeschenClick);
    PmZwischenablage = PopupMenu1->addAction("Adresse in Zwischenablage", this, &TKonDatDlg::ZwischenablageClick);
    PmZwischenablage->setObjectName("PmZwischenablage");
    connect(Sg1, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        PmZwischenablage->setEnabled(KonId(Sg1->selectedRow()) > 0);
        PopupMenu1->popup(Sg1->viewport()->mapToGlobal(p));
    });
    connect(Sg1, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { Oeffnen(row); });
    connect(Sg1, &QTableWidget::currentCellChanged, this, [this] { ZeilenAuswahl(); });
    connect(Sg1, &StringGrid::fixedCellClicked, this, [this](int col, int row) {
        // Only headings of list columns sort. With five list columns the grid has ten: 0 and 1 for
        // pictures, 2 to 6 for the list, 7 to 9 for the hidden keys, so the last sortable column
        // is 10 - 4 = 6.
        if (row != 0 || col < 2 || col > Sg1->colCount() - 4) return;
        // A click on the column already sorted turns its direction round; another column starts
        // ascending and replaces the former key.
        const bool asc = (!m_sortierung.isEmpty() && m_sortierung.first().first == col) ? !m_sortierung.first().second : true;
        m_sortierung = {{col, asc}};
        Sortieren();
    });
    connect(Sg1->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int col, int, int) {
        // Widths set by the code run under m_laden and are not noted here; only widths the user
        // drags are left for eventFilter to store.
        if (!m_laden && col >= 2 && col <= Sg1->colCount() - 4) m_breiteGeaendert.insert(col);
    });

    // The timer fires once per start, 100 ms after a repeated activation, so the activation itself
    // is finished before Timer1Timer reads the marks.
    Timer1 = new QTimer(this);
    Timer1->setInterval(100);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &TKonDatDlg::Timer1Timer);
}

// The menu bar and the tool bar with their commands.
void TKonDatDlg::BaueLeisten(QVBoxLayout* vl)
{
    MainMenu = new QMenuBar(this);
    MainMenu->setNativeMenuBar(false);
    QMenu* datei = MainMenu->addMenu("&Datei");
    MnuSichern = datei->addAction("Daten &Sichern");
    MnuSichern->setEnabled(false);
    MnuNeuFirma = datei->addAction("&Neue Firma", this, &TKonDatDlg::NeueFirmaClick);
    MnuNeuMitarbeiter = datei->addAction("Neuer Sachberabeiter", this, &TKonDatDlg::NeuerMitarbeiterClick);
    MnuLoeschen = datei->addAction("Löschen", this, &TKonDatDlg::LoeschenClick);
    MnuDrucken = datei->addAction("Daten drucken", this, &TKonDatDlg::DruckenClick);
    MnuExport = datei->addAction("Datentabelle exportieren");
    MnuBeenden = datei->addAction("&Beenden");
    QMenu* ansicht = MainMenu->addMenu("&Ansicht");
    MnuAnpassen = ansicht->addAction("Aktuelle Ansicht anpassen", this, &TKonDatDlg::AnpassenClick);
    MnuAutoSichern = ansicht->addAction("Autosichern");
    MnuAutoSichern->setCheckable(true);
    // The global AutoSichern is what counts and the check mark follows it. FormActivate copies it
    // again, since the value may have changed outside this window.
    connect(MnuAutoSichern, &QAction::triggered, this, [this] {
        AutoSichern = !AutoSichern;
        MnuAutoSichern->setChecked(AutoSichern);
    });
    MnuExcelOeffnen = ansicht->addAction("Beim Export Excel öffnen");
    MnuExcelOeffnen->setCheckable(true);
    MnuExcelOeffnen->setChecked(true);
    MnuExcelFarben = ansicht->addAction("Excelfarben verwenden");
    MnuExcelFarben->setCheckable(true);
    MnuExcelFarben->setChecked(true);
    vl->setMenuBar(MainMenu);

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName("ToolBar1");
    CB0 = new QComboBox(ToolBar1);
    CB0->setObjectName("CB0");
    CB0->addItems(kListen);
    CB0->setMinimumWidth(140);
    ToolBar1->addWidget(CB0);
    BtnNeuFirma = aktion(this, "BtnNeuFirma", "Neue Firma", "Neue Firma erfassen");
    BtnNeuMitarbeiter = aktion(this, "BtnNeuMitarbeiter", "Neuer Mitarbeiter", "Neuer Mitarbeiter einer Firma erfassen");
    BtnAnpassen = aktion(this, "BtnAnpassen", "Ansicht", "Anzeigespalten definieren");
    BtnSuchen = aktion(this, "BtnSuchen", "Suchen", "Suchmaske einblenden");
    BtnSuchen->setCheckable(true);
    BtnAusschneiden = aktion(this, "BtnAusschneiden", "Löschen", "Löschen");
    BtnSichern = aktion(this, "BtnSichern", "Sichern", "Sichern");
    BtnSichern->setEnabled(false);
    BtnDrucken = aktion(this, "BtnDrucken", "Drucken", "Drucken");
    BtnExport = aktion(this, "BtnExport", "Export", "Export ins Excel");
    BtnSeitenbreite = aktion(this, "BtnSeitenbreite", "Seitenbreite", "Spalten auf Seitenbreite anpassen");
    BtnOriginal = aktion(this, "BtnOriginal", "Optimieren", "Spalten Optimieren");
    BtnOriginalbreite = aktion(this, "BtnOriginalbreite", "Originalbreite", "Spalten in Originalbreite darstellen");
    BtnFilterZeigen = aktion(this, "BtnFilterZeigen", "Filter zeigen", "Anzeigefilter einblenden");
    BtnFilter = aktion(this, "BtnFilter", "Filter", "Anzeigefilter ein-/ ausblenden");
    BtnFilter->setCheckable(true);
    BtnHelp = aktion(this, "BtnHelp", "Hilfe", "Hilfe zum Thema");
    for (QAction* a : {BtnNeuFirma, BtnNeuMitarbeiter, BtnAnpassen, BtnSuchen, BtnAusschneiden, BtnSichern, BtnDrucken,
                       BtnExport, BtnSeitenbreite, BtnOriginal, BtnOriginalbreite, BtnFilterZeigen, BtnFilter, BtnHelp})
        ToolBar1->addAction(a);
    vl->addWidget(ToolBar1);

    // Connected only after CB0 was filled: adding the first entries changes the index from -1 to
    // 0, and the handler would then use Sg1, which BaueListe has not created yet.
    connect(CB0, &QComboBox::currentIndexChanged, this, [this] {
        SpaltenAufbauen();
        ListeLaden();
    });
    connect(BtnNeuFirma, &QAction::triggered, this, &TKonDatDlg::NeueFirmaClick);
    connect(BtnNeuMitarbeiter, &QAction::triggered, this, &TKonDatDlg::NeuerMitarbeiterClick);
    connect(BtnAnpassen, &QAction::triggered, this, &TKonDatDlg::AnpassenClick);
    // This one listens to toggled, so setChecked from code shows or hides the search bar as well.
    connect(BtnSuchen, &QAction::toggled, this, [this](bool on) { PSuchen->setVisible(on); });
    connect(BtnAusschneiden, &QAction::triggered, this, &TKonDatDlg::LoeschenClick);
    connect(BtnDrucken, &QAction::triggered, this, &TKonDatDlg::DruckenClick);
    connect(BtnExport, &QAction::triggered, this, &TKonDatDlg::ExportClick);
    connect(BtnSeitenbreite, &QAction::triggered, this, &TKonDatDlg::SeitenbreiteClick);
    connect(BtnOriginal, &QAction::triggered, this, &TKonDatDlg::OriginalClick);
    connect(BtnOriginalbreite, &QAction::triggered, this, &TKonDatDlg::OriginalbreiteClick);
    connect(BtnFilterZeigen, &QAction::triggered, this, [this] { PFilter->show(); });
    // Listens to triggered, which setChecked does not raise. Code that switches BtnFilter itself
    // therefore has to call FilterAnwenden afterwards, and typing a filter does not start the sort
    // in FilterClick.
    connect(BtnFilter, &QAction::triggered, this, &TKonDatDlg::FilterClick);
    connect(BtnHelp, &QAction::triggered, this, &TKonDatDlg::HilfeClick);
}

// The list with its refresh note and the search bar under it.
QWidget* TKonDatDlg::BaueListe(QSplitter* split)
{
    auto* links = new QWidget(split);
    auto* ll = new QVBoxLayout(links);
    ll->setContentsMargins(0, 0, 0, 0);
    ll->setSpacing(0);
    Sg1 = new StringGrid(links);
    Sg1->setObjectName("Sg1");
    DM1->InitGrid(*Sg1);
    Sg1->setRowSelect(true);
    // Row 0 shows the headings. Row 1 has height 0 and carries the field id of each list column,
    // from which FeldIds, the filter panel and the width storage take their keys.
    Sg1->setFixedRows(2);
    Sg1->setFixedRowHeight(1, 0);
    Sg1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The grid asks for list texts when it needs them. A change in m_zeilen therefore needs a
    // repaint, not a copy into cells.
    Sg1->setTextSource([this](int col, int row) { return Zelle(col, row); });
    // Not the layout of the columns: a width the user dragged is stored when the drag ends.
    Sg1->horizontalHeader()->viewport()->installEventFilter(this);
    ll->addWidget(Sg1, 1);
    PDaten = new QGroupBox("  Datenrefresh....", Sg1);
    PDaten->setObjectName("PDaten");
    auto* pl = new QVBoxLayout(PDaten);
    pl->addWidget(new QLabel("Die Daten werden aktualisiert ....", PDaten));
    PDaten->setAutoFillBackground(true);
    PDaten->hide();

    // The search bar under the list.
    PSuchen = new QWidget(links);
    PSuchen->setObjectName("PSuchen");
    auto* sl = new QHBoxLayout(PSuchen);
    sl->setContentsMargins(4, 2, 4, 2);
    EdSuchen = new QLineEdit(PSuchen);
    EdSuchen->setObjectName("EdSuchen");
    BtnVorwaerts = new QToolButton(PSuchen);
    BtnVorwaerts->setText("Vorwärts");
    BtnVorwaerts->setToolTip("nächster Datensatz");
    BtnVorwaerts->setObjectName("BtnVorwaerts");
    BtnRueckwaerts = new QToolButton(PSuchen);
    BtnRueckwaerts->setText("Rückwärts");
    BtnRueckwaerts->setToolTip("vorhergehender Datensatz");
    BtnRueckwaerts->setObjectName("BtnRueckwaerts");
    BtnMarkieren = new QToolButton(PSuchen);
    BtnMarkieren->setText("Markieren");
    BtnMarkieren->setToolTip("Markieren der Ergebnissse");
    BtnMarkieren->setObjectName("BtnMarkieren");
    LSuchErgebnis = new QLabel(PSuchen);
    LSuchErgebnis->setObjectName("LSuchErgebnis");
    sl->addWidget(EdSuchen, 1);
    sl->addWidget(BtnVorwaerts);
    sl->addWidget(BtnRueckwaerts);
    sl->addWidget(BtnMarkieren);
    sl->addWidget(LSuchErgebnis);
    PSuchen->hide();
    ll->addWidget(PSuchen);
    connect(BtnVorwaerts, &QToolButton::clicked, this, [this] { Suchen(true); });
    connect(BtnRueckwaerts, &QToolButton::clicked, this, [this] { Suchen(false); });
    connect(BtnMarkieren, &QToolButton::clicked, this, &TKonDatDlg::Markieren);
    return links;
}

// The filter panel: column filters and categories.
void TKonDatDlg::BaueFilter(QSplitter* split)
{
    // The filter panel.
    PFilter = new QWidget(split);
    PFilter->setObjectName("PFilter");
    auto* fl = new QVBoxLayout(PFilter);
    fl->setContentsMargins(4, 4, 4, 4);
    LFilterTitel = new QLabel("  Filter", PFilter);
    LFilterTitel->setObjectName("LFilterTitel");
    LFilterTitel->setStyleSheet("background:#336699;color:white;font-weight:bold;padding:2px");
    fl->addWidget(LFilterTitel);
    GBSpaltenfilter = new QGroupBox("Spaltenfilter:", PFilter);
    GBSpaltenfilter->setObjectName("GBSpaltenfilter");
    auto* gl = new QGridLayout(GBSpaltenfilter);
    gl->setContentsMargins(6, 6, 6, 6);
    auto* scroll = new QScrollArea(PFilter);
    scroll->setWidgetResizable(true);
    scroll->setWidget(GBSpaltenfilter);
    scroll->setFrameShape(QFrame::NoFrame);
    fl->addWidget(scroll, 1);
    GBKategorien = new QGroupBox("Kategoriefilter:", PFilter);
    GBKategorien->setObjectName("GBKategorien");
    auto* kl = new QVBoxLayout(GBKategorien);
    CLB1 = new QListWidget(GBKategorien);
    CLB1->setObjectName("CLB1");
    CLB1->setContextMenuPolicy(Qt::CustomContextMenu);
    kl->addWidget(CLB1);
    fl->addWidget(GBKategorien, 1);
    PopupFilter = new QMenu(this);
    PmAlleEin = PopupFilter->addAction("Alle einblenden", this, [this] { AlleKategorien(true); });
    PmAlleAus = PopupFilter->addAction("Alle ausblenden", this, [this] { AlleKategorien(false); });
    PmAlleEin->setObjectName("PmAlleEin");
    PmAlleAus->setObjectName("PmAlleAus");
    connect(CLB1, &QListWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupFilter->popup(CLB1->viewport()->mapToGlobal(p)); });
    // itemChanged also fires when code sets a tick, so code that fills or switches the list blocks
    // CLB1's signals.
    connect(CLB1, &QListWidget::itemChanged, this, &TKonDatDlg::KategorieGeklickt);
}

int TKonDatDlg::ListenTyp() const { return CB0->currentIndex(); }

// The order of these ids fixes the order of the values in KonZeile::werte, since Zelle reads value
// col - 2 for column col. Rows must therefore be read again whenever the columns change.
QStringList TKonDatDlg::FeldIds() const
{
    QStringList l;
    for (int c = 2; c <= Sg1->colCount() - 4; ++c) l << Sg1->cell(c, 1);
    return l;
}

// Grid row 2 is m_zeilen[0]. The heading rows and the blank row of an empty list give null. The
// pointer holds only until m_zeilen is replaced or sorted.
const KonZeile* TKonDatDlg::ZeileAn(int row) const
{
    if (row < 2 || row >= Sg1->rowCount() || row - 2 >= m_zeilen.size()) return nullptr;
    return &m_zeilen[row - 2];
}

QString TKonDatDlg::Zelle(int col, int row) const
{
    const KonZeile* z = ZeileAn(row);
    if (!z) return QString();
    // With ten columns, column 3 shows werte[1], while 7, 8 and 9 give the category numbers, the
    // company key and the person key. A company without a person has an empty person key instead
    // of a 0.
    const int n = Sg1->colCount();
    if (col >= 2 && col <= n - 4) return col - 2 < z->werte.size() ? z->werte[col - 2] : QString();
    if (col == n - 3) return z->katNr;
    if (col == n - 2) return QString::number(z->konId);
    if (col == n - 1) return z->kopId > 0 ? QString::number(z->kopId) : QString();
    return QString();
}

// 0 stands for no company, which covers the heading rows and a selection of -1, so callers can
// pass selectedRow without a check of their own.
int TKonDatDlg::KonId(int row) const
{
    const KonZeile* z = ZeileAn(row);
    return z ? z->konId : 0;
}

int TKonDatDlg::KopId(int row) const
{
    const KonZeile* z = ZeileAn(row);
    return z && z->kopId > 0 ? z->kopId : 0;
}

// A person key of 0 or less matches the first row of the company, which is how lists without
// person columns are searched. The result is a grid row: index 0 gives 2.
int TKonDatDlg::FindeZeile(int konId, int kopId) const
{
    for (int i = 0; i < m_zeilen.size(); ++i)
        if (m_zeilen[i].konId == konId && (kopId <= 0 || m_zeilen[i].kopId == kopId)) return 2 + i;
    return -1;
}

// The edits are found by name, numbered one above the grid column: the filter of column 2 is EFS3.
// Null is returned when the column has no edit.
QLineEdit* TKonDatDlg::FilterFeld(int col) const
{
    return GBSpaltenfilter->findChild<QLineEdit*>("EFS" + QString::number(col + 1));
}

int TKonDatDlg::SichtbareEintraege() const
{
    int n = 0;
    for (int r = 2; r < Sg1->rowCount(); ++r)
        if (!Sg1->isRowHidden(r) && KonId(r) > 0) ++n;
    return n;
}

// Starts the list over for the current user and list type: rows, column filters and sort column
// are dropped, because their column numbers belong to the former layout. It leaves one blank row,
// so the caller has to run ListeLaden next.
void TKonDatDlg::SpaltenAufbauen()
{
    m_laden = true;
    BtnFilter->setChecked(false);
    m_spaltenFilter.clear();
    const QList<KonSpalte> spalten = m_store->Spalten(AktBenId, ListenTyp());
    // Rows go before the columns change, so that Zelle cannot show old values under new headings.
    m_zeilen.clear();
    Sg1->setRowCount(2);
    Sg1->setColCount(2 + int(spalten.size()) + 3);
    Sg1->clearCells();
    Sg1->setColWidth(0, 28);
    Sg1->setColWidth(1, 28);
    m_personen = false;
    int c = 2;
    for (const KonSpalte& s : spalten) {
        Sg1->setCell(c, 1, s.feldId);
        Sg1->setCell(c, 0, " " + s.text);
        Sg1->setColWidth(c, s.breite);
        Sg1->setColSortType(c, StringGrid::SortType::Text);
        // One person field is enough to turn the list into one with persons. ListeLaden, the
        // deletion and the search for an edited row all depend on this flag.
        if (s.feldId.startsWith("KOP", Qt::CaseInsensitive)) m_personen = true;
        ++c;
    }
    for (int h = c; h < c + 3; ++h) Sg1->setColWidth(h, 0);
    Sg1->setRowCount(3);
    Sg1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    Sg1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    Sg1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);
    m_sortierung.clear();
    // The panel takes its labels and field ids from rows 0 and 1, so the columns must be complete
    // here.
    FilterPanelAufbauen();
    m_laden = false;
    BefehleSetzen();
}

void TKonDatDlg::FilterPanelAufbauen()
{
    auto* gl = static_cast<QGridLayout*>(GBSpaltenfilter->layout());
    // The old labels and edits are deleted directly, which also takes them out of the layout. Only
    // direct children are searched, so the inner parts of a line edit are not touched.
    for (QWidget* w : GBSpaltenfilter->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->objectName().startsWith("LFS") || w->objectName().startsWith("EFS")) delete w;
    int zeile = 0;
    for (int c = 2; c <= Sg1->colCount() - 4; ++c) {
        if (Sg1->cell(c, 1).isEmpty()) continue;
        auto* l = new QLabel(Sg1->cell(c, 0).trimmed(), GBSpaltenfilter);
        l->setObjectName("LFS" + QString::number(c + 1));
        // When the panel is rebuilt after category changes, texts already typed are put back.
        // After SpaltenAufbauen the map is empty and so are the edits.
        auto* e = new QLineEdit(m_spaltenFilter.value(c), GBSpaltenfilter);
        e->setObjectName("EFS" + QString::number(c + 1));
        e->setFixedWidth(139);
        gl->addWidget(l, zeile, 0);
        gl->addWidget(e, zeile, 1);
        connect(e, &QLineEdit::textEdited, this, [this, c](const QString& t) { SpaltenFilterGetippt(c, t); });
        ++zeile;
    }
    gl->setRowStretch(zeile, 1);

    // Without the blocker, filling the list would run KategorieGeklickt, which writes the tick
    // back to the store and switches the filter on.
    const QSignalBlocker b(CLB1);
    CLB1->clear();
    m_katAn.clear();
    bool einerAus = false;
    for (const KonKategorie& k : m_store->Kategorien(AktBenId)) {
        auto* it = new QListWidgetItem(k.name, CLB1);
        it->setData(Qt::UserRole, k.id);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(k.an ? Qt::Checked : Qt::Unchecked);
        if (k.an) m_katAn.insert(k.id);
        else einerAus = true;
    }
    // The filter switch of the last session is restored only at the first build, and only if at
    // least one category is off. Later builds leave the switch alone.
    if (m_ersterAufbau && einerAus && m_gespeicherterFilter) BtnFilter->setChecked(true);
    m_ersterAufbau = false;
    FilterTitelSetzen();
}

// One row written anew (after the editor): its texts in m_zeilen, its pictures in the grid.
void TKonDatDlg::ZeileSchreiben(int r, const KonZeile& z)
{
    if (r < 2 || r - 2 >= m_zeilen.size()) return;
    m_zeilen[r - 2] = z;
    BilderSetzen(r, z);
    // The new texts live in m_zeilen alone, so the grid does not notice the change and has to be
    // told to repaint.
    Sg1->viewport()->update();
}

void TKonDatDlg::BilderSetzen(int r, const KonZeile& z)
{
    int belegt = 0;
    if (m_personen && z.kopId > 0 && DBKon->KopBelegt(z.kopId)) ++belegt;
    if (DBKon->KonBelegt(z.konId)) ++belegt;
    // Column 0 shows how many of person and company are in use: none gives no picture, one gives
    // picture 1, both give 20. The person counts only in a list with persons.
    BildSetzen(0, r, belegt == 0 ? 0 : belegt == 1 ? 1 : 20);
    // Status 0 to 3 maps to pictures 2 to 5, so status 3 shows picture 5. A value outside that
    // range falls back to picture 2.
    BildSetzen(1, r, z.status >= 0 && z.status <= 3 ? z.status + 2 : 2);
}

// A cell without an item, or with its picture taken away, gives 0. ZeilenAuswahl relies on this to
// see whether a row is in use.
int TKonDatDlg::Bild(int col, int row) const
{
    const QTableWidgetItem* it = Sg1->item(row, col);
    return it ? it->data(Qt::UserRole).toInt() : 0;
}

void TKonDatDlg::BildSetzen(int col, int row, int nr)
{
    // The picture's number travels with the cell (print, row rules); the cell shows no text.
    QTableWidgetItem* it = Sg1->item(row, col);
    if (!it) {
        // Cells without a picture get no item, which keeps a long list light; Bild reads the
        // missing item as 0.
        if (nr == 0) return;
        it = new QTableWidgetItem;
        it->setIcon(KonBild(nr));
        it->setData(Qt::UserRole, nr);
        Sg1->setItem(row, col, it);
        return;
    }
    it->setIcon(nr ? KonBild(nr) : QIcon());
    it->setData(Qt::UserRole, nr ? QVariant(nr) : QVariant());
}

// Replaces the whole list: read, sort, hand over to the grid, set pictures, filter. The selection
// is not kept, so callers that need a row look it up again and call SelectRow.
void TKonDatDlg::ListeLaden()
{
    m_laden = true;
    WaitCursor busy;
    // The marks of persons in use are loaded before the rows, since BilderSetzen asks KopBelegt
    // for rows with a person.
    if (m_personen) DBKon->LadeDelKop();
    PSuchen->hide();
    QList<KonZeile> zeilen = m_store->Liste(m_personen, FeldIds());
    // The rows are kept in the order shown.
    if (zeilen.size() > 1) {
        const std::vector<int> order = Reihenfolge(zeilen);
        zeilen = InReihenfolge(std::move(zeilen), order);
    }
    Sg1->setUpdatesEnabled(false);
    // Signals stay blocked to the end of the method, so replacing rows does not run ZeilenAuswahl
    // on a half filled list. BefehleSetzen makes that call once at the end.
    const QSignalBlocker block(Sg1);
    m_zeilen.clear();
    // Shrinking to the two heading rows removes the old items with their pictures and marks, which
    // would otherwise stay under the new texts.
    Sg1->setRowCount(2);
    m_zeilen = std::move(zeilen);
    // At least one row remains below the headings. For an empty list it is hidden further down,
    // and it is shown again here before rows are filled in.
    Sg1->setRowCount(2 + qMax(1, int(m_zeilen.size())));
    if (Sg1->isRowHidden(2)) Sg1->setRowHidden(2, false);
    {
        const StringGrid::Fill fill(*Sg1);
        for (int i = 0; i < m_zeilen.size(); ++i) BilderSetzen(2 + i, m_zeilen[i]);
    }
    if (m_zeilen.isEmpty()) Sg1->setRowHidden(2, true);
    Sg1->setUpdatesEnabled(true);
    // The ticks are read anew before filtering, because FilterAnwenden looks only at m_katAn and
    // not at the list box.
    KategorieBedingung();
    FilterAnwenden();
    PSuchen->setVisible(BtnSuchen->isChecked());
    busy.release();
    m_laden = false;
    CaptionSetzen();
    BefehleSetzen();
}

void TKonDatDlg::KategorieBedingung()
{
    m_katAn.clear();
    for (int i = 0; i < CLB1->count(); ++i)
        if (CLB1->item(i)->checkState() == Qt::Checked) m_katAn.insert(CLB1->item(i)->data(Qt::UserRole).toInt());
}

// With the filter on, a row must contain the text of every filled column filter, ignoring case,
// and belong to at least one ticked category. With no category ticked no row is left. With the
// filter off, each row with a company is shown.
void TKonDatDlg::FilterAnwenden()
{
    const bool an = BtnFilter->isChecked();
    const int n = Sg1->colCount();
    QList<QPair<int, QString>> spalten;
    for (auto it = m_spaltenFilter.cbegin(); it != m_spaltenFilter.cend(); ++it)
        if (!it.value().isEmpty()) spalten.append({it.key(), it.value()});
    QStringList katMuster;
    // The dashes make the number match as a whole: \"-5-\" is found in \"-5-15-\" but not in
    // \"-15-\".
    for (int id : m_katAn) katMuster << "-" + QString::number(id) + "-";
    Sg1->setUpdatesEnabled(false);
    for (int r = 2; r < Sg1->rowCount(); ++r) {
        const KonZeile* z = ZeileAn(r);
        bool zeigen = z && z->konId > 0;
        if (zeigen && an) {
            for (const auto& [c, t] : spalten)
                if (!Zelle(c, r).contains(t, Qt::CaseInsensitive)) { zeigen = false; break; }
            if (zeigen) {
                const QString& nr = z->katNr;
                bool eine = false;
                for (const QString& m : katMuster)
                    if (nr.contains(m)) { eine = true; break; }
                zeigen = eine;
            }
        }
        // Only rows whose state really changes are touched. isRowHidden equal to zeigen means
        // hidden but wanted, or shown but not wanted.
        if (Sg1->isRowHidden(r) == zeigen) Sg1->setRowHidden(r, !zeigen);
    }
    Sg1->setUpdatesEnabled(true);
    FilterTitelSetzen();
    CaptionSetzen();
}

void TKonDatDlg::FilterTitelSetzen()
{
    const bool an = BtnFilter->isChecked();
    LFilterTitel->setText(an ? " Filter (aktiv)" : " Filter (passiv)");
    BtnFilter->setToolTip(an ? "Filter ist aktiviert! Knopf drücken um den Filter zu deaktivieren"
                             : "Filter ist deaktiviert! Knopf drücken um den Filter zu aktivieren");
}

void TKonDatDlg::CaptionSetzen()
{
    SetCaption("Lieferantenadressen (" + QString::number(SichtbareEintraege()) + ")");
}

void TKonDatDlg::SpaltenFilterGetippt(int col, const QString& text)
{
    // The text is kept by column number, so it survives a rebuild of the panel. Typing switches
    // the filter on by itself, and an emptied text no longer restricts the column.
    m_spaltenFilter[col] = text;
    BtnFilter->setChecked(true);
    FilterAnwenden();
    BefehleSetzen();
    ZeilenAuswahl();
}

void TKonDatDlg::KategorieGeklickt(QListWidgetItem* it)
{
    if (!it) return;
    const int id = it->data(Qt::UserRole).toInt();
    // The tick is passed to the store for this user at once, so the panel reads it back when it is
    // rebuilt.
    m_store->SetzeKategorie(AktBenId, id, it->checkState() == Qt::Checked);
    KategorieBedingung();
    BtnFilter->setChecked(true);
    FilterAnwenden();
    BefehleSetzen();
}

void TKonDatDlg::AlleKategorien(bool an)
{
    {
        const QSignalBlocker b(CLB1);
        for (int i = 0; i < CLB1->count(); ++i) {
            QListWidgetItem* it = CLB1->item(i);
            // Only categories that change are written. With signals blocked, KategorieGeklickt
            // does not run for each of them, and the list is filtered once after the loop.
            if ((it->checkState() == Qt::Checked) == an) continue;
            it->setCheckState(an ? Qt::Checked : Qt::Unchecked);
            m_store->SetzeKategorie(AktBenId, it->data(Qt::UserRole).toInt(), an);
        }
    }
    KategorieBedingung();
    BtnFilter->setChecked(true);
    FilterAnwenden();
    BefehleSetzen();
}

void TKonDatDlg::FilterClick()
{
    // The action has already changed its checked state when triggered arrives, so FilterAnwenden
    // sees the new one.
    FilterAnwenden();
    Sortieren();
}

// The user's sort column, else the first two columns.
QList<QPair<int, bool>> TKonDatDlg::SortSchluessel() const
{
    QList<QPair<int, bool>> keys = m_sortierung;
    if (keys.isEmpty()) {
        // colCount - 4 is the last list column, so these tests ask whether a first and a second
        // list column exist. With a single one the default key is column 2 alone.
        if (Sg1->colCount() - 4 >= 2) keys << qMakePair(2, true);
        if (Sg1->colCount() - 4 >= 3) keys << qMakePair(3, true);
    }
    return keys;
}

std::vector<int> TKonDatDlg::Reihenfolge(const QList<KonZeile>& zeilen) const
{
    const QList<QPair<int, bool>> keys = SortSchluessel();
    std::vector<int> order;
    // Without list columns there is nothing to compare, so the rows keep their order: three rows
    // give 0, 1, 2.
    if (keys.isEmpty()) {
        order.resize(size_t(zeilen.size()));
        for (int i = 0; i < zeilen.size(); ++i) order[size_t(i)] = i;
        return order;
    }
    // Every chosen column sorts as text, as the grid sorts it.
    QList<QPair<StringGrid::SortType, bool>> arten;
    for (const auto& k : keys) arten << qMakePair(StringGrid::SortType::Text, k.second);
    return GridSortOrder(int(zeilen.size()), arten, [&](int r, int k) {
        const QStringList& w = zeilen[r].werte;
        // Keys hold grid columns and werte starts at grid column 2, so a sort on column 4 compares
        // werte[2]. A missing value sorts as empty text.
        const int i = keys[k].first - 2;
        return i >= 0 && i < w.size() ? w[i] : QString();
    });
}

// Sorts m_zeilen; the grid's own items of a row (pictures, marks) and its hidden state move with it.
void TKonDatDlg::Sortieren()
{
    const int n = int(m_zeilen.size());
    // Fewer than two rows need no sorting, and a grid with fewer rows than m_zeilen cannot take
    // the new order.
    if (n < 2 || Sg1->rowCount() < 2 + n) return;
    const std::vector<int> order = Reihenfolge(m_zeilen);
    // The same order is applied to the texts here and to the grid's items below. Doing only one
    // would put pictures and hidden states on other companies.
    m_zeilen = InReihenfolge(std::move(m_zeilen), order);
    // The grid's own items and hidden rows follow; its current cell moves with its row, once the
    // rows it shows are in their new places.
    Sg1->permuteRows(2, order);
}

void TKonDatDlg::BefehleSetzen()
{
    const bool eintraege = SichtbareEintraege() > 0;
    const bool schreiben = !ReadOnly();
    // A new person needs a company to belong to, so these commands also require a visible row. A
    // new company needs only the right to write.
    for (QAction* a : {BtnNeuMitarbeiter, MnuNeuMitarbeiter, PmNeuMitarbeiter}) a->setEnabled(schreiben && eintraege);
    for (QAction* a : {BtnNeuFirma, MnuNeuFirma, PmNeuFirma}) a->setEnabled(schreiben);
    ZeilenAuswahl();
}

void TKonDatDlg::ZeilenAuswahl()
{
    const int r = Sg1->selectedRow();
    bool loeschen = false;
    if (r >= 2 && !Sg1->isRowHidden(r) && KonId(r) > 0 && !ReadOnly()) {
        // A picture in column 0 means the entry is in use. A company row is then not offered for
        // deletion, while a row with a person still is, because the database decides about the
        // person at the moment of deleting.
        const bool belegt = Bild(0, r) != 0;
        loeschen = !belegt || (m_personen && KopId(r) > 0);
    }
    for (QAction* a : {BtnAusschneiden, MnuLoeschen, PmLoeschen}) a->setEnabled(loeschen);
}

// The direct call to ZeilenAuswahl is needed when the row is already current: the grid reports no
// change, yet the commands may have to follow new data.
void TKonDatDlg::SelectRow(int row)
{
    if (row < 2 || row >= Sg1->rowCount()) return;
    Sg1->setSelectedCell(2, row);
    ZeilenAuswahl();
}

bool TKonDatDlg::FirmaPositionieren(int konId)
{
    zdb::DataSet& kon = DBKon->IBQKon;
    if (!kon.isOpen()) kon.open();
    // Read afresh by its key: the list may be older than the row (another workstation created,
    // changed or deleted it), and a connection lost meanwhile is met here, before an editor
    // opens on nothing. Unsaved edits of the row stay on top.
    return kon.fetchRow(konId);
}

// Like FirmaPositionieren, false means the person's row could not be fetched. The editor is then
// opened without a person and a deletion stops.
bool TKonDatDlg::PersonPositionieren(int kopId)
{
    zdb::DataSet& kop = DBKon->IBQKop;
    if (!kop.isOpen()) kop.open();
    return kop.fetchRow(kopId);
}

void TKonDatDlg::Oeffnen(int row)
{
    const int k = KonId(row);
    if (k <= 0 || ReadOnly()) return;
    if (!FirmaPositionieren(k)) {
        MsgBox::error("Die Firma wurde zwischenzeitlich von einem andern Benutzer gelöscht!", this);
        ListeLaden();
        return;
    }
    int p = KopId(row);
    // A person who can no longer be fetched does not stop the editing of the company; the editor
    // gets 0 as person key.
    if (p > 0 && !PersonPositionieren(p)) p = 0;
    Bearbeiten(k, p, false);
}

void TKonDatDlg::NeueFirmaClick()
{
    if (ReadOnly()) return;
    zdb::DataSet& kon = DBKon->IBQKon;
    // The company is stored before the editor opens, because the editor works on an existing key.
    // The last argument makes Bearbeiten reload the list even after a cancelled editor, as the row
    // is already there.
    kon.append();
    if (!kon.post()) {
        kon.open();
        return;
    }
    Bearbeiten(int(kon.field("KON_ID").toInt()), 0, true);
}

void TKonDatDlg::NeuerMitarbeiterClick()
{
    if (ReadOnly()) return;
    const int k = KonId(Sg1->selectedRow());
    if (k <= 0) return;
    // The company is fetched first, so a person is not added to one that was deleted meanwhile.
    if (!FirmaPositionieren(k)) {
        MsgBox::error("Die Firma wurde zwischenzeitlich von einem andern Benutzer gelöscht!", this);
        ListeLaden();
        return;
    }
    zdb::DataSet& kop = DBKon->IBQKop;
    kop.append();
    // The link to the company must be set before the post, since the person is listed under
    // KOP_KONID.
    kop.setField("KOP_KONID", k);
    if (!kop.post()) {
        kop.open();
        ListeLaden();
        return;
    }
    Bearbeiten(k, int(kop.field("KOP_ID").toInt()), true);
}

void TKonDatDlg::Bearbeiten(int konId, int kopId, bool neu)
{
    zdb::DataSet& lfb = DBKon->IBQLfb;
    // The assessment shares its key with the company: company 12 uses LFB_ID 12. If it is not
    // found, the dataset is refreshed once, unless it holds unsaved edits, and after that a new
    // row with status 0 is created.
    if (!lfb.locate("LFB_ID", konId)) {
        if (!lfb.hasPendingUpdates()) lfb.refresh();
        if (!lfb.locate("LFB_ID", konId)) {
            lfb.append();
            lfb.setField("LFB_ID", konId);
            lfb.setField("LFB_KONID", konId);
            lfb.setField("LFB_STATUS", 0);
            if (!lfb.post()) lfb.open();
        }
    }
    TEdiKonDlg ed(Sg1);
    ed.AktKonId = konId;
    ed.AktKopId = kopId;
    // The client position is added to half the free space: with a grid 1000 wide and an editor 600
    // wide, the editor starts 200 to the right of ClientLinks.
    ed.adjustSize();
    // ClientLinks and ClientOben are screen positions already: centred over the grid's size.
    WindowParts::placeDialog(&ed, (Sg1->width() - ed.width()) / 2 + ClientLinks, (Sg1->height() - ed.height()) / 2 + ClientOben);
    const int res = EditorAusfuehren(ed);
    // A cancelled editor may already have saved something, which its flags tell. Only when nothing
    // was stored and no row was created can the list stay as it is.
    if (!(res == QDialog::Accepted || ed.KatMod || ed.KonMod || ed.KopMod || neu)) return;
    // Names or the set of categories may have changed, so the filter panel is rebuilt before
    // ListeLaden reads its ticks.
    if (ed.KatMod) FilterPanelAufbauen();
    // New entries and changed categories can add rows or change their category numbers, so the
    // whole list is read again. Otherwise the edited row alone is replaced, keeping its place
    // without a new sort.
    if (neu || ed.KopNeu || ed.KonNeu || ed.KatMod) {
        ListeLaden();
        // A list without person columns is searched by company alone, as a person key would find
        // no match there. If the entry is not in the list, the first row is selected.
        const int r = FindeZeile(ed.AktKonId, m_personen ? ed.AktKopId : 0);
        SelectRow(r >= 0 ? r : 2);
        return;
    }
    const int r = FindeZeile(ed.AktKonId, m_personen ? ed.AktKopId : 0);
    KonZeile z;
    if (r >= 0 && m_store->Eintrag(m_personen, ed.AktKonId, m_personen ? ed.AktKopId : 0, FeldIds(), z)) {
        ZeileSchreiben(r, z);
        FilterAnwenden();
        SelectRow(r);
    } else {
        ListeLaden();
    }
}

void TKonDatDlg::LoeschenClick()
{
    if (ReadOnly()) return;
    const int r = Sg1->selectedRow();
    const int k = KonId(r), p = KopId(r);
    if (k <= 0) return;
    // A row with a person deletes the person only. The company itself is deleted from a row
    // without a person or from a list without person columns.
    if (m_personen && p > 0) {
        if (!FirmaPositionieren(k) || !PersonPositionieren(p)) {
            MsgBox::error("Der Sachbearbeiter wurde zwischenzeitlich von einem andern Benutzer gelöscht!", this);
            ListeLaden();
            return;
        }
        const QString person = DBKon->IBQKop.field("KOP_NAME").toString();
        const QString firma = DBKon->IBQKon.field("KON_FIRMA").toString();
        if (MsgBox::show(MsgBox::Kind::Warning, KonMeldungText(4, person, firma), MsgBox::Yes | MsgBox::No, this) != MsgBox::mrYes)
            return;
        // The database's keys decide at this moment whether the person is still in use.
        DBKon->IBQKop.remove();
    } else {
        if (!FirmaPositionieren(k)) {
            MsgBox::error("Die Firma wurde zwischenzeitlich von einem andern Benutzer gelöscht!", this);
            ListeLaden();
            return;
        }
        const QString firma = DBKon->IBQKon.field("KON_FIRMA").toString();
        const int n = m_store->AnzahlPersonen(k);
        // The question names the number of persons when the company has some, for example 3; with
        // 0 the simpler text is used.
        const QString text = n == 0 ? KonMeldungText(6, firma) : KonMeldungText(5, firma, QString::number(n));
        if (MsgBox::show(MsgBox::Kind::Warning, text, MsgBox::Yes | MsgBox::No, this) != MsgBox::mrYes) return;
        DBKon->IBQKon.remove();
    }
    // The marks for companies in use are read again before the list, because a deletion can change
    // them and ListeLaden itself loads only those for persons.
    DBKon->LadeDelKon();
    // The row above the deleted one is selected: deleting row 5 selects 4. Deleting row 2 would
    // give heading row 1, so 2 is used. The limit covers a reloaded list that has become shorter.
    const int oben = r - 1;
    ListeLaden();
    SelectRow(oben >= 2 ? qMin(oben, Sg1->rowCount() - 1) : 2);
}

void TKonDatDlg::ZwischenablageClick()
{
    const int r = Sg1->selectedRow();
    const int k = KonId(r);
    if (k <= 0) return;
    // In a row with a person the address text is built with that person, otherwise KopId gives 0
    // and the company stands alone.
    const QString text = m_store->AdressText(k, KopId(r));
    if (text.isEmpty()) return;
    QGuiApplication::clipboard()->setText(text);
    Sg1->setFocus();
}

void TKonDatDlg::DruckenClick()
{
    if (!PrnLbDlg) return;
    TPrnGrid& sg = PrnLbDlg->SgDat;
    const int n = Sg1->colCount();
    // The print grid starts with company key, person key and status, followed by the list columns.
    // With ten grid columns it has eight: list column 2 goes to 3 and column 6 to 7.
    sg.SetColCount(n - 2);
    sg.SetRowCount(1);
    sg.SetCell(2, 0, "Status");
    // mid(1) drops the blank that SpaltenAufbauen puts before each heading.
    for (int c = 2; c <= n - 4; ++c) sg.SetCell(c + 1, 0, Sg1->cell(c, 0).mid(1));
    int anz = 0;
    for (int r = 2; r < Sg1->rowCount(); ++r) {
        // Only rows that pass the filter are printed, in the order shown. If none is left, the
        // print dialog does not open.
        if (Sg1->isRowHidden(r)) continue;
        if (KonId(r) <= 0 && KopId(r) <= 0) continue;
        // The status is passed as the number of its picture, with 2 used when the cell has none.
        // The order must match the columns set up above.
        QStringList z{QString::number(KonId(r)), KopId(r) > 0 ? QString::number(KopId(r)) : QString(), QString::number(Bild(1, r) ? Bild(1, r) : 2)};
        for (int c = 2; c <= n - 4; ++c) z << Sg1->cell(c, r);
        sg.AddRow(z);
        ++anz;
    }
    if (anz == 0) return;
    TPrinterKonDlg dlg(this);
    dlg.AnzAdr = anz;
    dlg.TitelText = CB0->currentText();
    const int r = Sg1->selectedRow();
    dlg.KonId = 0;
    dlg.Firma = "unbekannt";
    // The selected company is offered by name only if the store still finds it; otherwise the
    // dialog keeps \"unbekannt\" with key 0.
    if (KonId(r) > 0) {
        const QString f = m_store->Firma(KonId(r));
        if (!f.isEmpty()) {
            dlg.Firma = f;
            dlg.KonId = KonId(r);
        }
    }
    dlg.adjustSize();
    // ClientLinks and ClientOben are screen positions already: centred over the grid's size.
    WindowParts::placeDialog(&dlg, (Sg1->width() - dlg.width()) / 2 + ClientLinks, (Sg1->height() - dlg.height()) / 2 + ClientOben);
    TMainForm::ExecModal(dlg);
}

void TKonDatDlg::ExportClick()
{
    const QString start = AktDokuDir + "/Daten/Export";
    QString name = MsgBox::getSaveFileName(this, "Export ins Excel", start, "Excel (*.xlsx)");
    if (name.isEmpty()) return;
    // The ending is added when the user left it out: \"Liste\" becomes \"Liste.xlsx\".
    if (!name.contains(".xlsx", Qt::CaseInsensitive)) name += ".xlsx";
    WaitCursor busy;
    QList<QStringList> zeilen;
    for (int r = 0; r < Sg1->rowCount(); ++r) {
        // Row 1 holds field ids and is left out, as are rows hidden by the filter. Row 0 goes
        // along as the heading.
        if (r == 1 || (r >= 2 && Sg1->isRowHidden(r))) continue;
        QStringList z;
        for (int c = 0; c < Sg1->colCount(); ++c) z << Sg1->cell(c, r);
        zeilen << z;
    }
    QString fehler;
    const bool ok = XlsxWriter::SchreibeText(name, zeilen, {"Lieferanten", true, true}, &fehler);
    busy.release();
    if (!ok) {
        // Only the last 80 characters of the path are shown, which keeps the file name visible in
        // a long path.
        MsgBox::error("Die Datei <" + QDir::toNativeSeparators(name).right(80) + "> konnte nicht geschrieben werden.\n" + fehler, this);
        return;
    }
    if (MnuExcelOeffnen->isChecked() && !MsgBox::isScripted()) QDesktopServices::openUrl(QUrl::fromLocalFile(name));
}

void TKonDatDlg::AnpassenClick()
{
    TKonTabDlg dlg(this);
    dlg.AnzTyp = ListenTyp();
    dlg.AnzText = CB0->currentText();
    dlg.AnzBereich = "KON";
    if (TMainForm::ExecModal(dlg) != QDialog::Accepted) return;
    // Both calls are needed: the rows in memory hold values for the former field ids and do not
    // fit the new columns.
    SpaltenAufbauen();
    ListeLaden();
}

void TKonDatDlg::BreitenSpeichern(const QList<int>& spalten)
{
    for (int c : spalten) {
        const QString f = Sg1->cell(c, 1);
        // The width is stored by user, list type and field id, not by position, so it stays with
        // its field when the columns are arranged differently.
        if (!f.isEmpty()) m_store->BreiteSpeichern(AktBenId, ListenTyp(), f, Sg1->colWidth(c));
    }
}

void TKonDatDlg::SeitenbreiteClick()
{
    int summe = 0;
    QList<int> spalten;
    for (int c = 2; c <= Sg1->colCount() - 4; ++c) {
        summe += Sg1->colWidth(c);
        spalten << c;
    }
    // The sum is the divisor below, so list columns without any width end the method here.
    if (summe <= 0) return;
    int platz = Sg1->width() - 57;
    if (Sg1->verticalScrollBar()->isVisible()) platz -= Sg1->verticalScrollBar()->width();
    m_laden = true;
    // Columns keep their proportions: widths of 100, 200 and 100 on 800 free pixels become 200,
    // 400 and 200. Each is rounded on its own, so the total may miss the space by a few pixels.
    for (int c : spalten) Sg1->setColWidth(c, int(std::lround(double(Sg1->colWidth(c)) * platz / summe)));
    m_laden = false;
    BreitenSpeichern(spalten);
}

void TKonDatDlg::OriginalClick()
{
    m_laden = true;
    // These widths are not stored, unlike those of SeitenbreiteClick and OriginalbreiteClick; the
    // next SpaltenAufbauen returns to the stored ones.
    for (int c = 2; c <= Sg1->colCount() - 4; ++c) Sg1->resizeColumnToContents(c);
    m_laden = false;
}

void TKonDatDlg::OriginalbreiteClick()
{
    QList<int> spalten;
    m_laden = true;
    for (int c = 2; c <= Sg1->colCount() - 4; ++c) {
        const int b = m_store->KatalogBreite(Sg1->cell(c, 1));
        // A negative width means the catalogue gives none for this field; the column keeps its
        // width and is not stored.
        if (b < 0) continue;
        Sg1->setColWidth(c, b);
        spalten << c;
    }
    m_laden = false;
    BreitenSpeichern(spalten);
}

bool TKonDatDlg::eventFilter(QObject* o, QEvent* e)
{
    // A width is stored once the drag that changed it ends, not for every pixel on the way.
    if (o == Sg1->horizontalHeader()->viewport() && e->type() == QEvent::MouseButtonRelease && !m_breiteGeaendert.isEmpty()) {
        const QList<int> spalten = m_breiteGeaendert.values();
        m_breiteGeaendert.clear();
        // The filter sees the mouse release before the header does. The delayed call stores the
        // widths after the header has handled it, using a copy of the list because the set is
        // already emptied for the next drag.
        QTimer::singleShot(0, this, [this, spalten] { BreitenSpeichern(spalten); });
    }
    return TChildWindow::eventFilter(o, e);
}

void TKonDatDlg::Suchen(bool vorwaerts)
{
    const QString t = EdSuchen->text();
    if (t.isEmpty()) return;
    QList<int> treffer;
    for (int r = 2; r < Sg1->rowCount(); ++r) {
        if (Sg1->isRowHidden(r)) continue;
        // Hits are collected from top to bottom in visible rows, once per row, so treffer is
        // ascending and both searches below can stop at the first fit.
        for (int c = 2; c <= Sg1->colCount() - 4; ++c)
            if (Sg1->cell(c, r).contains(t, Qt::CaseInsensitive)) { treffer << r; break; }
    }
    if (treffer.isEmpty()) {
        LSuchErgebnis->setText(QString("(%1 of %2)").arg(0).arg(0));
        return;
    }
    const int cur = Sg1->selectedRow();
    int idx = -1;
    if (vorwaerts) {
        for (int i = 0; i < treffer.size(); ++i) if (treffer[i] > cur) { idx = i; break; }
        // The search wraps round. With hits in rows 4, 9 and 15 and row 9 selected, forward goes
        // to 15 and shows \"(3 of 3)\"; the next step returns to 4 with \"(1 of 3)\". Backward
        // from 4 goes to 15.
        if (idx < 0) idx = 0;
    } else {
        for (int i = int(treffer.size()) - 1; i >= 0; --i) if (treffer[i] < cur) { idx = i; break; }
        if (idx < 0) idx = int(treffer.size()) - 1;
    }
    SelectRow(treffer[idx]);
    LSuchErgebnis->setText(QString("(%1 of %2)").arg(idx + 1).arg(treffer.size()));
}

void TKonDatDlg::Markieren()
{
    const QString t = EdSuchen->text();
    if (t.isEmpty()) return;
    // Unlike Suchen, this also colours matches in rows the filter hides, so they are already
    // marked when the filter is switched off.
    for (int r = 2; r < Sg1->rowCount(); ++r)
        for (int c = 2; c <= Sg1->colCount() - 4; ++c)
            if (Sg1->cell(c, r).contains(t, Qt::CaseInsensitive)) Sg1->setCellColor(c, r, QColor(0xFF, 0xFF, 0x99));
}

void TKonDatDlg::HilfeClick()
{
    AktHilfeNr = 32;
    if (MainForm) MainForm->HilfethemenClick();
}

void TKonDatDlg::Timer1Timer()
{
    Timer1->stop();
    PDaten->adjustSize();
    PDaten->move((Sg1->width() - PDaten->width()) / 2, (Sg1->height() - PDaten->height()) / 2);
    PDaten->show();
    PDaten->raise();
    // Lets the panel be painted before the reading blocks the window. User input is held back, so
    // no click can change the list in between.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    {
        // The panel and the hourglass go also when reading the marks fails.
        const WaitCursor busy;
        struct Ende {
            QWidget* panel;
            ~Ende() { panel->hide(); }
        } ende{PDaten};
        DBKon->LadeDelKon();
        const StringGrid::Fill fill(*Sg1);
        for (int r = 2; r < Sg1->rowCount(); ++r) {
            const int k = KonId(r);
            if (k <= 0 || Sg1->isRowHidden(r)) continue;
            BildSetzen(0, r, DBKon->KonBelegt(k) ? 1 : 0);
        }
    }
    // The pictures in column 0 decide whether deletion is offered, so the commands are checked
    // again after they change.
    ZeilenAuswahl();
}

void TKonDatDlg::FormActivate()
{
    TChildWindow::FormActivate();
    AktHilfeNr = 32;
    Sg1->setFocus();
    MnuAutoSichern->setChecked(AutoSichern);
    // The first activation follows the loading in the constructor, so it only selects the first
    // visible row. Later ones start the timer to renew the marks, since other users may have
    // changed what is in use.
    if (!m_ersteAktivierung) Timer1->start();
    else if (SichtbareEintraege() > 0) {
        for (int r = 2; r < Sg1->rowCount(); ++r)
            if (!Sg1->isRowHidden(r)) { SelectRow(r); break; }
    }
    m_ersteAktivierung = false;
}

void TKonDatDlg::FormCloseQuery(bool& CanClose)
{
    // The two lines are written in the form the constructor reads at the next start. Only the
    // switches are kept; typed column filters are not.
    LineFile::write(StatusDatei(), {QString("FILT:") + (BtnFilter->isChecked() ? "JA" : "NEIN"),
                                    QString("SUCH:") + (BtnSuchen->isChecked() ? "JA" : "NEIN")});
    CanClose = true;
}

void TKonDatDlg::resizeEvent(QResizeEvent* e) { TChildWindow::resizeEvent(e); }
