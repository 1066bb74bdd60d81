/*
 * Lets the user narrow down from project to invoice to position text, and returns the
 * double-clicked text. Each choice reloads the level below it: a project fills the invoice list,
 * an invoice fills the grid. m_proIds and m_zapIds run parallel to the combo box entries and turn
 * an index into a database key. The caller sets AktProId between construction and showing, because
 * the constructor resets it and FormActivate reads it, and takes RecText after the dialog was
 * accepted.
 */
#include "accounting/invoices/RecImpDialog.h"
#include "accounting/invoices/InvoicePicker.h"
#include "accounting/invoices/RecImpStore.h"
#include "core/data/DM1.h"
#include "core/forms/FmBldDialog.h"
#include "core/forms/ImageLists.h"
#include "platform/StringGrid.h"
#include "shared/VarGlobal.h"
#include <QtCore/QSignalBlocker>
#include <QtGui/QFontMetrics>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {
// The value behind the line is the same colour with its bytes reversed, blue first.
const QColor kHell(0xFF, 0xFB, 0xF0);    // $F0FBFF
const QColor kAuswahl(0xFF, 0xFF, 0xB1); // $B1FFFF
constexpr int kBildBreite = 90;
}

TRecImpDlg::TRecImpDlg(QWidget* owner) : QDialog(owner)
{
    setObjectName("RecImpDlg");
    setWindowTitle("Bestehender Text importieren");
    setWindowFlags(windowFlags() | Qt::Tool);
    resize(760, 560);
    auto* top = new QVBoxLayout(this);

    auto* g1 = new QGroupBox("Projekt und Rechnung auswählen", this);
    g1->setObjectName("GroupBox1");
    auto* gl1 = new QGridLayout(g1);
    CBProjekt = new QComboBox(g1);
    CBProjekt->setObjectName("CBProjekt");
    CBRechnung = new QComboBox(g1);
    CBRechnung->setObjectName("CBRechnung");
    gl1->addWidget(new QLabel("Bestehendes Projekt:", g1), 0, 0);
    gl1->addWidget(CBProjekt, 0, 1);
    gl1->addWidget(new QLabel("Bestehende Rechnung:", g1), 1, 0);
    gl1->addWidget(CBRechnung, 1, 1);
    gl1->setColumnStretch(1, 1);
    top->addWidget(g1);

    auto* g2 = new QGroupBox("Textvorgaben (Auswahl durch Doppelklick)", this);
    g2->setObjectName("GroupBox2");
    auto* gl2 = new QVBoxLayout(g2);
    SgText = new StringGrid(3, 2, g2);
    SgText->setObjectName("SgText");
    DM1->InitGrid(*SgText);
    SgText->setRowSelect(true);
    SgText->setWordWrap(true);
    SgText->setGridBackground(kHell);
    SgText->setSelectionColor(kAuswahl);
    SgText->setSelectionTextColor(Qt::black);
    SgText->setRowTexts(0, {"Positionstyp", "Text / Beschrieb", ""});
    SgText->setColAlignment(CText, Qt::AlignLeft | Qt::AlignTop);
    SgText->setEmptyHiddenRow();
    connect(SgText, &StringGrid::widthChanged, this, &TRecImpDlg::Zeilenhoehen);
    gl2->addWidget(SgText);
    top->addWidget(g2, 1);

    auto* bl = new QHBoxLayout;
    bl->addStretch();
    BtnAbbrechen = new QPushButton("Abbrechen", this);
    BtnAbbrechen->setObjectName("BtnAbbrechen");
    bl->addWidget(BtnAbbrechen);
    top->addLayout(bl);

    connect(BtnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
    connect(SgText, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { SgTextDblClick(row); });
    connect(CBProjekt, &QComboBox::currentIndexChanged, this, &TRecImpDlg::ProjektGewaehlt);
    connect(CBRechnung, &QComboBox::currentIndexChanged, this, &TRecImpDlg::RechnungGewaehlt);
    setWindowIcon(ILZeltoKlein(AktMenNr));
    TFmBldDlg::InitFormFonts(this);

    // The projects once, when the dialog is made.
    m_laden = true;
    AktProId = 0;
    RecImpStore store(DM1->IB1);
    QStringList texte;
    for (const RecImpStore::Eintrag& p : store.Projekte()) {
        m_proIds << p.id;
        texte << p.text;
    }
    // The first entry added to an empty combo box becomes the current one. That must not count as
    // the user's choice of a project.
    const QSignalBlocker b(CBProjekt);
    CBProjekt->addItems(texte);
}

void TRecImpDlg::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    CentreOnEditor(this);
    FormActivate();
}

void TRecImpDlg::FormActivate()
{
    m_laden = true;
    const int i = m_proIds.indexOf(AktProId);
    {
        const QSignalBlocker b(CBProjekt);
        CBProjekt->setCurrentIndex(i >= 0 ? i : (m_proIds.isEmpty() ? -1 : 0));
    }
    if (i >= 0) {
        LadeRechnungen();
        LadeTexte();
        SgText->setFocus();
    }
    m_laden = false;
}

void TRecImpDlg::ProjektGewaehlt(int index)
{
    // An index of -1 means that nothing is selected, and while m_laden is set FormActivate does
    // the loading itself.
    if (m_laden || index < 0 || index >= m_proIds.size()) return;
    AktProId = m_proIds[index];
    LadeRechnungen();
    LadeTexte();
}

void TRecImpDlg::RechnungGewaehlt(int)
{
    if (m_laden) return;
    LadeTexte();
    SgText->setFocus();
}

void TRecImpDlg::LadeRechnungen()
{
    const int index = CBProjekt->currentIndex();
    const int proId = index >= 0 && index < m_proIds.size() ? m_proIds[index] : 0;
    RecImpStore store(DM1->IB1);
    m_zapIds.clear();
    QStringList texte;
    for (const RecImpStore::Eintrag& r : store.Rechnungen(proId)) {
        m_zapIds << r.id;
        texte << r.text;
    }
    // Clearing, filling and selecting would each report a change and load texts for a half-built
    // list. With the signals blocked nothing follows by itself, so the callers run LadeTexte
    // afterwards.
    const QSignalBlocker b(CBRechnung);
    CBRechnung->clear();
    CBRechnung->addItems(texte);
    // Mostly the text of the invoice before the last one is wanted again.
    const int n = int(m_zapIds.size());
    // The list is sorted by invoice number: of 5 invoices index 3 is chosen, of 1 or 2 the first.
    // Without invoices the index is -1, which LadeTexte turns into the id 0.
    CBRechnung->setCurrentIndex(n >= 3 ? n - 2 : (n > 0 ? 0 : -1));
}

void TRecImpDlg::LadeTexte()
{
    const int index = CBRechnung->currentIndex();
    const int zapId = index >= 0 && index < m_zapIds.size() ? m_zapIds[index] : 0;
    RecImpStore store(DM1->IB1);
    const auto texte = store.Texte(zapId);
    SgText->clearNormalCells();
    // The pictures are widgets laid over the cells, not cell text, so they are removed separately,
    // and before the row count changes.
    for (int r = 1; r < SgText->rowCount(); ++r) SgText->removeCellWidget(r, CTyp);
    if (texte.empty()) {
        SgText->setRowCount(2);
        SgText->setEmptyHiddenRow();
        return;
    }
    // Row 0 is the header, so text i stands in row i + 1.
    SgText->setRowCount(int(texte.size()) + 1);
    for (int i = 0; i < int(texte.size()); ++i) {
        const RecImpStore::Text& t = texte[size_t(i)];
        SgText->setRowTexts(i + 1, {QString(), t.text, QString::number(t.recId)});
        auto* bild = new QLabel;
        bild->setAlignment(Qt::AlignCenter);
        bild->setPixmap(ILZeltoKlein(t.typ).pixmap(16, 16));
        // Without this the label would take the double click itself, and the grid would not report
        // it when the user hits the picture.
        bild->setAttribute(Qt::WA_TransparentForMouseEvents);
        SgText->setCellWidget(i + 1, CTyp, bild);
    }
    Zeilenhoehen();
    SgText->setSelectedRow(1);
}

// Runs after loading and whenever the grid changes its width, because the wrapping and so the row
// heights depend on the text column. The REC_ID column stays at width 0 and serves as hidden
// storage. With a viewport of 700 the text column gets 700 - 90 = 610 pixels, and it does not go
// below 100.
void TRecImpDlg::Zeilenhoehen()
{
    SgText->setColWidth(CTyp, kBildBreite);
    SgText->setColWidth(CRecId, 0);
    const int breite = std::max(100, SgText->viewport()->width() - kBildBreite);
    SgText->setColWidth(CText, breite);
    if (SgText->isEmptyHiddenRow()) return;
    // Each row as high as its text.
    const QFontMetrics fm(SgText->font());
    for (int r = 1; r < SgText->rowCount(); ++r) {
        // The height of 100000 is just a limit that the text will not reach. The 8 pixels taken
        // from the width come back as margin in the height: a text measured 48 high gives a row of
        // 56, unless the default height is larger.
        const QRect b = fm.boundingRect(QRect(0, 0, breite - 8, 100000), Qt::TextWordWrap, SgText->cell(CText, r));
        SgText->setRowHeight(r, std::max(SgText->defaultRowHeight(), b.height() + 8));
    }
}

void TRecImpDlg::SgTextDblClick(int row)
{
    // The header, hidden rows and rows without a REC_ID hold no position and do not close the
    // dialog.
    if (row < 1 || row >= SgText->rowCount() || SgText->isRowHidden(row) || SgText->cell(CRecId, row).isEmpty()) return;
    RecText = SgText->cell(CText, row);
    accept();
}
