#include "timerecording/parttime/StdAbrDialog.h"
#include "core/app/MainForm.h"
#include "core/app/ZeltoApp.h"
#include "core/data/DM1.h"
#include "core/forms/FmBldDialog.h"
#include "core/forms/ImageLists.h"
#include "core/forms/WindowParts.h"
#include "platform/StringGrid.h"
#include "platform/ValueKind.h"
#include "shared/VarGlobal.h"
#include "timerecording/parttime/AbrFilDialog.h"
#include "timerecording/parttime/PrinterAbrDialog.h"
#include "platform/WaitCursor.h"
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>

std::function<QDate()> TStdAbrDlg::Heute = [] { return QDate::currentDate(); };

namespace {

constexpr int kHilfeNr = 52;
QString kurz(const QDate& d) { return ValueKind::dateText(d, MFormat); }

}  // namespace

TStdAbrDlg::TStdAbrDlg(QWidget* owner) : QDialog(owner)
{
    setObjectName("StdAbrDlg");
    setWindowTitle("Stundenabrechnung Teilzeit");
    setWindowIcon(ILZeltoKlein(40));
    Sg1 = new StringGrid(KSpalten, 2, this);
    Sg1->setObjectName("Sg1");
    if (DM1) DM1->InitGrid(*Sg1);
    else ApplyStandardGridLook(*Sg1);
    Sg1->setRowSelect(true);
    Sg1->setEditable(false);
    Sg1->setDefaultRowHeight(32);
    Sg1->setRowTexts(0, {"Zeitraum", "KW", " Mitarbeiter", "Auftrag-Nr.", " Auftragsbezeichnung", " Tätigkeit", "Stunden"});
    Sg1->setCellStyleHook([this](int col, int row, bool, StringGrid::CellStyle& s) {
        if (row == 0) {
            if (col != CMitarbeiter && col != CProjekt && col != CTaetigkeit) s.alignment = Qt::AlignCenter;
            return;
        }
        s.background = row % 2 ? QColor(0xEE, 0xF5, 0xF9) : QColor(0xFF, 0xFF, 0xE8);
        if (col == CZeitraum || col == CKw || col == CProNr) s.alignment = Qt::AlignCenter;
        else if (col == CStunden) s.alignment = Qt::AlignRight | Qt::AlignVCenter;
        else s.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        if (!m_zeilen.empty() && row == Sg1->rowCount() - 1) s.font.setBold(true);
    });
    Sg1->setTextSource([this](int col, int row) { return Zelle(col, row); });
    connect(Sg1, &StringGrid::widthChanged, this, &TStdAbrDlg::Spaltenbreiten);

    auto knopf = [this](const QString& text, const char* name) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        return b;
    };
    BtnFilter = knopf("Filter", "BtnFilter");
    BtnDrucken = knopf("Drucken", "BtnDrucken");
    BtnHilfe = knopf("Hilfe", "BtnHilfe");
    BtnAbbrechen = knopf("Abbrechen", "BtnAbbrechen");
    // "Drucken" in the middle of the window whatever its width: the buttons left of it and the
    // one right of it stand in two sides of one width, so the two stretches between are equal.
    auto* links = new QWidget(this);
    auto* ll = new QHBoxLayout(links);
    ll->setContentsMargins(0, 0, 0, 0);
    ll->addWidget(BtnFilter);
    ll->addWidget(BtnHilfe);
    ll->addStretch(1);
    auto* rechts = new QWidget(this);
    auto* rl = new QHBoxLayout(rechts);
    rl->setContentsMargins(0, 0, 0, 0);
    rl->addStretch(1);
    rl->addWidget(BtnAbbrechen);
    auto* bl = new QHBoxLayout;
    bl->addWidget(links);
    bl->addStretch(1);
    bl->addWidget(BtnDrucken);
    bl->addStretch(1);
    bl->addWidget(rechts);
    auto* vl = new QVBoxLayout(this);
    vl->addWidget(Sg1, 1);
    vl->addLayout(bl);

    connect(BtnFilter, &QPushButton::clicked, this, &TStdAbrDlg::BtnFilterClick);
    connect(BtnDrucken, &QPushButton::clicked, this, &TStdAbrDlg::BtnDruckenClick);
    connect(BtnHilfe, &QPushButton::clicked, this, &TStdAbrDlg::BtnHilfeClick);
    connect(BtnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);

    TFmBldDlg::InitFormFonts(this);
    const int seite = std::max(links->sizeHint().width(), rechts->sizeHint().width());
    links->setFixedWidth(seite);
    rechts->setFixedWidth(seite);
    resize(1100, 650);
    Sg1->setRowCount(2);
    Sg1->setEmptyHiddenRow();
    BtnDrucken->setEnabled(false);
}

void TStdAbrDlg::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_gezeigt) return;
    m_gezeigt = true;
    // The window is seen at once with its buttons and empty list; a month of the whole firm
    // follows right after its first painting.
    LetzteTage();
    m_laedtNoch = true;
    WindowParts::afterFirstPaint(this, [this] { LadeAusstehende(); });
}

void TStdAbrDlg::LadeAusstehende()
{
    if (m_laedtNoch) LadeListe();
}

void TStdAbrDlg::LetzteTage()
{
    const QDate heute = Heute();
    SDatum = heute.addDays(-31);
    EDatum = heute;
}

void TStdAbrDlg::Aktiviert()
{
    // Back from any of its dialogs the statement shows the last 31 days again, for the scope chosen.
    LetzteTage();
    LadeListe();
}

void TStdAbrDlg::LadeListe()
{
    m_laedtNoch = false;
    const WaitCursor busy;
    m_zeilen = StdAbrListe();
    m_summe = Decimal(0, 2);
    // The old rows go at once: taken out cell by cell, a month of the firm takes longer than its loading.
    Sg1->setRowCount(2);
    Sg1->clearNormalCells();
    Sg1->setEmptyHiddenRow();
    BtnDrucken->setEnabled(false);
    try {
        StdAbrStore store(*DM1);
        Mitarbeiter = store.BereichText(MaTyp, MaTypId);
        Zeitbereich = kurz(SDatum) + "-" + kurz(EDatum);
        // Nothing here changes data; without the item's write right the caption says so all the same.
        setWindowTitle("Stundenabrechnung vom " + Zeitbereich + " von " + Mitarbeiter + (Men[40].MenRw ? "" : " (RO)"));
        m_zeilen = store.Zeilen(SDatum, EDatum, MaTyp, MaTypId);
    } catch (...) {
        // The list says nothing rather than part of the truth.
        m_zeilen = StdAbrListe();
        ZeltoApplication::reportError(std::current_exception());
        return;
    }
    const int n = int(m_zeilen.size());
    if (n > 0) {
        // The grid shows the rows from m_zeilen as they are painted: a month of the whole firm has
        // tens of thousands of rows, and a text item per cell held a hundred megabytes.
        Sg1->setRowCount(1 + n + 2);
        m_summe = m_zeilen.Summe();
        Sg1->setCell(CTaetigkeit, n + 2, "Summe:");
        Sg1->setCell(CStunden, n + 2, ValueKind::numberText(m_summe, 2, MFormat) + "   ");
        Sg1->setSelectedRow(1);
        BtnDrucken->setEnabled(true);
    }
    Spaltenbreiten();
}

QString TStdAbrDlg::Zelle(int col, int row) const
{
    if (row < 1 || row > int(m_zeilen.size())) return QString();
    const StdAbrZeile z = m_zeilen[size_t(row - 1)];
    switch (col) {
    case CZeitraum: return StdAbrStore::WochenText(z.Montag, z.Sonntag);
    case CKw: return QString::number(z.Kw);
    case CMitarbeiter: return " " + z.Mitarbeiter;
    case CProNr: return " " + z.ProNr;
    case CProjekt: return " " + z.Projekt;
    case CTaetigkeit: return " " + z.Taetigkeit;
    case CStunden: return ValueKind::numberText(z.Stunden, 2, MFormat) + "   ";
    default: return QString();
    }
}

void TStdAbrDlg::BtnFilterClick()
{
    TAbrFilDlg dlg(this);
    dlg.SDatum = SDatum;
    dlg.EDatum = EDatum;
    dlg.MaTyp = MaTyp;
    dlg.MaTypId = MaTypId;
    if (TMainForm::ExecModal(dlg) != QDialog::Accepted) {
        Aktiviert();
        return;
    }
    SDatum = dlg.SDatum;
    EDatum = dlg.EDatum;
    MaTyp = dlg.MaTyp;
    MaTypId = dlg.MaTyp == 0 ? QString("0") : dlg.MaTypId;
    LadeListe();
}

void TStdAbrDlg::BtnDruckenClick()
{
    if (m_zeilen.empty()) return;
    Sg1->setFocus();
    TPrinterAbrDlg dlg(this);
    dlg.Zeitbereich = Zeitbereich;
    dlg.Mitarbeiter = Mitarbeiter;
    dlg.Zeilen = m_zeilen;
    dlg.Summe = m_summe;
    dlg.adjustSize();
    dlg.move(ClientLinks + (ClientRechts - ClientLinks - dlg.width()) / 2, ClientOben + (ClientUnten - ClientOben - dlg.height()) / 3);
    TMainForm::ExecModal(dlg);
    Aktiviert();
}

void TStdAbrDlg::BtnHilfeClick()
{
    AktHilfeNr = kHilfeNr;
    if (MainForm) MainForm->HilfethemenClick();
}

void TStdAbrDlg::Spaltenbreiten()
{
    const int w = Sg1->viewport()->width();
    const int feste[] = {150, 80, 180, 100};
    for (int c = 0; c < 4; ++c) Sg1->setColWidth(c, feste[c]);
    Sg1->setColWidth(CStunden, 120);
    const int teil = std::max(40, (w - 630 + 3) / 2);
    Sg1->setColWidth(CTaetigkeit, teil);
    // The project's name gives way until all seven columns are visible.
    Sg1->setColWidth(CProjekt, std::max(40, std::min(teil, w - 630 - teil)));
}
