#include "accounting/debtors/ZahlErfDialog.h"
#include "core/app/MainForm.h"
#include "core/data/DM1.h"
#include "core/forms/FmBldDialog.h"
#include "core/forms/ImageLists.h"
#include "platform/DateEdit.h"
#include "platform/GridBinding.h"
#include "platform/MsgBox.h"
#include "platform/StringGrid.h"
#include "platform/ValueKind.h"
#include "shared/VarGlobal.h"
#include <QtCore/QEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QFontMetrics>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

constexpr int kMenNr = 29;
constexpr int kHilfeNr = 58;
constexpr int kErsteZeile = 2;
const QColor kRot(255, 0, 0);


}  // namespace

TZahlErfDlg::TZahlErfDlg(QWidget* owner) : QDialog(owner)
{
    setObjectName("ZahlErfDlg");
    m_rw = Men[kMenNr].MenRw;
    setWindowTitle(QString("Zahlungeeingang erfassen") + (m_rw ? "" : " (RO)"));
    setWindowIcon(ILZeltoKlein(kMenNr));
    GroupBox1 = new QGroupBox("Liste offener Zahlungen", this);
    GroupBox1->setObjectName("GroupBox1");
    Sg1 = new StringGrid(KSpalten, kErsteZeile + 1, GroupBox1);
    Sg1->setObjectName("Sg1");
    Sg1->setFixedRows(kErsteZeile);
    if (DM1) DM1->InitGrid(*Sg1);
    else ApplyStandardGridLook(*Sg1);
    Sg1->setRowSelect(false);
    Sg1->setEditable(true);
    Sg1->setCell(0, 0, "Rechnungsstellung");
    Sg1->mergeCells(0, 0, 5, 1);
    Sg1->setCell(5, 0, "Zusatzinformationen");
    Sg1->mergeCells(5, 0, 2, 1);
    Sg1->setRowTexts(1, {"Rechnung", "Fällig am:", "Bezahlt am:", "Betrag:", "Verfallen", " Projekt", " Kunde", "", ""});
    // The payment date is typed as the payment plan has it: the date kind with its calendar.
    m_bind = new GridBinding(Sg1, this);
    m_bind->setKeyColumn(CZapId);
    m_bind->setFirstRow(kErsteZeile);
    m_bind->bind(CBezahlt, "ZAP_ZDATUM", ValueKind::date());
    m_bind->setCanEditHook([this](int col, int row) { return col == CBezahlt && !Sg1->cell(CZapId, row).isEmpty(); });
    m_bind->setReadOnly(!m_rw);
    Sg1->setCellStyleHook([this](int col, int row, bool, StringGrid::CellStyle& s) {
        if (row < kErsteZeile) {
            s.alignment = Qt::AlignCenter;
            return;
        }
        s.alignment = col == CBetrag                       ? (Qt::AlignRight | Qt::AlignVCenter)
                      : (col == CProjekt || col == CKunde) ? (Qt::AlignLeft | Qt::AlignVCenter)
                                                           : Qt::AlignCenter;
        if (col == CBezahlt) s.background = palette().color(QPalette::Window);
        if (!Sg1->cell(CRot, row).isEmpty()) s.text = kRot;
    });
    connect(m_bind, &GridBinding::cellChanged, this, &TZahlErfDlg::ZelleGeaendert);
    connect(Sg1, &StringGrid::widthChanged, this, &TZahlErfDlg::Spaltenbreiten);
    Sg1->installEventFilter(this);
    auto* gl = new QVBoxLayout(GroupBox1);
    gl->addWidget(Sg1);

    BtnSichern = new QPushButton("Sichern", this);
    BtnSichern->setObjectName("BtnSichern");
    BtnSichern->setEnabled(m_rw);
    BtnAbbrechen = new QPushButton("Abbrechen", this);
    BtnAbbrechen->setObjectName("BtnAbbrechen");
    BtnHilfe = new QPushButton("Hilfe", this);
    BtnHilfe->setObjectName("BtnHilfe");
    // Enter belongs to the grid: it ends a cell's entry and never saves the dialog.
    for (QPushButton* b : {BtnSichern, BtnAbbrechen, BtnHilfe}) b->setAutoDefault(false);
    auto* bl = new QHBoxLayout;
    bl->addWidget(BtnHilfe);
    bl->addStretch(1);
    bl->addWidget(BtnSichern);
    bl->addWidget(BtnAbbrechen);
    auto* vl = new QVBoxLayout(this);
    vl->addWidget(GroupBox1, 1);
    vl->addLayout(bl);

    connect(BtnSichern, &QPushButton::clicked, this, &TZahlErfDlg::BtnSichernClick);
    connect(BtnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnHilfe, &QPushButton::clicked, this, [] {
        AktHilfeNr = kHilfeNr;
        if (MainForm) MainForm->HilfethemenClick();
    });
    TFmBldDlg::InitFormFonts(this);
    // "Bezahlt am:" as wide as the open date field with its calendar button, which would cover the
    // amount beside it otherwise.
    m_datumBreite = std::max(100, DateEdit::minimumWidthFor(QFontMetrics(Sg1->font())));
    resize(1000, 560);
    if (ClientRechts > ClientLinks && ClientUnten > ClientOben)
        move(ClientLinks + (ClientRechts - ClientLinks - width()) / 2, ClientOben + (ClientUnten - ClientOben - height()) / 2);
    LadeListe();
}

void TZahlErfDlg::LadeListe()
{
    const QDateTime jetzt = ZahlErfStore::Jetzt();
    AktDatum = jetzt;
    m_offen = ZahlErfStore(DM1->IB1).Offene(jetzt);
    m_betragBreite = 100;
    m_angenommen.assign(m_offen.size(), QDate());
    m_zeigt = true;
    m_bind->clear();
    Sg1->clearNormalCells();
    const int n = int(m_offen.size());
    if (n == 0) {
        Sg1->setRowCount(kErsteZeile + 1);
        Sg1->setEmptyHiddenRow();
    } else {
        Sg1->setRowCount(kErsteZeile + n);
        StringGrid::Fill fill(*Sg1);
        const QFontMetrics fm(Sg1->font());
        for (int i = 0; i < n; ++i) {
            const ZahlOffen& o = m_offen[size_t(i)];
            m_betragBreite = std::max(m_betragBreite, fm.horizontalAdvance(ValueKind::currencyText(o.Betrag, 2, MFormat) + "  ") + 8);
            Sg1->setRowTexts(kErsteZeile + i,
                             {o.RechNr, ValueKind::dateText(o.Faellig), QString(), ValueKind::currencyText(o.Betrag, 2, MFormat) + "  ",
                              o.Ueberfaellig ? QString::number(o.Verfallen) + " Tage" : QString("--"), " " + o.Projekt,
                              " " + o.Kunde, QString::number(o.ZapId), o.Ueberfaellig ? "r" : ""});
        }
    }
    m_zeigt = false;
    if (n > 0) Sg1->setSelectedCell(CBezahlt, kErsteZeile);
    Spaltenbreiten();
}

void TZahlErfDlg::ZelleGeaendert(int col, int row)
{
    if (m_zeigt || col != CBezahlt || row < kErsteZeile || row - kErsteZeile >= int(m_offen.size())) return;
    const size_t i = size_t(row - kErsteZeile);
    // The binding has refused what is no date; here what cannot be a payment of this invoice.
    const QDate datum = m_bind->value(row, col).toDate();
    QString klage;
    if (datum.isValid() && datum < m_offen[i].IDatum)
        klage = "Das Zahlungsdatum " + ValueKind::dateText(datum) + " liegt vor dem Rechnungsdatum " + ValueKind::dateText(m_offen[i].IDatum) + ".";
    else if (datum.isValid() && datum > ZahlErfStore::Jetzt().date())
        klage = "Das Zahlungsdatum " + ValueKind::dateText(datum) + " liegt in der Zukunft.";
    m_zeigt = true;
    if (!klage.isEmpty()) {
        MsgBox::error(klage, this);
        Sg1->setCell(col, row, ValueKind::dateText(m_angenommen[i]));
        Sg1->setSelectedCell(col, row);
    } else {
        m_angenommen[i] = datum;
    }
    m_zeigt = false;
}

void TZahlErfDlg::BtnSichernClick()
{
    if (!m_rw) return;
    std::vector<ZahlEingang> zahlungen;
    // A cell whose text is no date (kept to be mended) is refused here as where it was typed.
    for (int r = kErsteZeile; r < kErsteZeile + int(m_offen.size()); ++r) {
        bool ok = false;
        m_bind->value(r, CBezahlt, &ok);
        if (!ok) {
            MsgBox::error(ValueKind::badDateText(Sg1->cell(CBezahlt, r)), this);
            Sg1->setSelectedCell(CBezahlt, r);
            return;
        }
    }
    for (size_t i = 0; i < m_offen.size(); ++i)
        if (m_angenommen[i].isValid()) zahlungen.push_back({m_offen[i].ZapId, m_angenommen[i], m_offen[i].RechNr});
    QStringList anderswo, geloescht;
    if (!zahlungen.empty()) {
        const auto r = DM1->RunSave([&] { ZahlErfStore(DM1->IB1).Speichere(zahlungen, anderswo, geloescht); });
        if (r != TDM1::SaveResult::Saved) return;
    }
    QStringList teile;
    auto nummern = [](const QStringList& l) {
        QStringList n;
        for (const QString& s : l) n << (s.isEmpty() ? QString("(ohne Nummer)") : s);
        return n.join(", ");
    };
    if (!anderswo.isEmpty())
        teile << "An einem anderen Arbeitsplatz wurde inzwischen als bezahlt erfasst (das dort erfasste Datum bleibt): " +
                     nummern(anderswo);
    if (!geloescht.isEmpty()) teile << "Inzwischen gelöscht: " + nummern(geloescht);
    if (!teile.isEmpty()) MsgBox::info("Die übrigen Zahlungen sind gespeichert.\n\n" + teile.join("\n\n"), this);
    accept();
}

bool TZahlErfDlg::event(QEvent* e)
{
    if (e->type() == QEvent::WindowDeactivate) {
        // A box or calendar over the dialog was opened from it and is part of the entry (nothing
        // else runs while it is open); anything else (the help viewer, another program) is
        // leaving it.
        QWidget* oben = QApplication::activeModalWidget();
        m_verlassen = !QApplication::activePopupWidget() && (!oben || oben == this);
    } else if (e->type() == QEvent::WindowActivate && m_verlassen) {
        m_verlassen = false;
        LadeListe();
    }
    return QDialog::event(e);
}

TZahlErfDlg::~TZahlErfDlg()
{
    // A date still being typed when the dialog goes is handed in by its editor while the grid is
    // taken down; by then it must reach nothing of this dialog.
    disconnect(m_bind, nullptr, this, nullptr);
    disconnect(Sg1, nullptr, this, nullptr);
    Sg1->removeEventFilter(this);
}

bool TZahlErfDlg::eventFilter(QObject* o, QEvent* e)
{
    if (o == Sg1 && e->type() == QEvent::KeyPress) {
        const int taste = static_cast<QKeyEvent*>(e)->key();
        if (taste == Qt::Key_Return || taste == Qt::Key_Enter) {
            // Also the Enter that an ended cell entry passes on: it stops at the grid. On a cell
            // that can be typed into it opens the entry, elsewhere it does nothing.
            const bool imEditor = QApplication::focusWidget() != Sg1 && Sg1->isAncestorOf(QApplication::focusWidget());
            if (!imEditor && Sg1->canEdit(Sg1->currentColumn(), Sg1->currentRow()))
                Sg1->edit(Sg1->currentIndex());
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}
void TZahlErfDlg::Spaltenbreiten()
{
    const int w = Sg1->viewport()->width();
    // 100 pixels each, the amount as wide as its widest amount (a million with its currency
    // does not fit into 100 pixels of this font), the payment date as wide as its date field.
    for (int c = 0; c <= CVerfallen; ++c) Sg1->setColWidth(c, c == CBetrag ? m_betragBreite : c == CBezahlt ? m_datumBreite : 100);
    const int fest = 300 + m_betragBreite + m_datumBreite;
    const int rest = std::max(60, (w - fest) / 2);
    Sg1->setColWidth(CProjekt, rest);
    Sg1->setColWidth(CKunde, std::max(60, w - fest - rest));
    Sg1->setColWidth(CZapId, 0);
    Sg1->setColWidth(CRot, 0);
}
