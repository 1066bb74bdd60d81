/*
 * Shows the cost lines of one project in a read-only table under a head with project and filter
 * texts, and starts filtering, project choice, Excel export and printing. Everything turns on
 * g_filter: FormActivate loads it through KosUbStore, ZeigeKosten gets the lines for it and gives
 * them to KosUbModel, which formats them by line tag. The handlers that change g_filter save it
 * before they call FormActivate, which loads it again. Export and print take their lines from the
 * model, so they work on the same data as the table.
 */
#include "projects/costs/KosUbDialog.h"
#include "core/forms/WindowParts.h"
#include "core/app/MainForm.h"
#include "core/data/DM1.h"
#include "core/forms/FmBldDialog.h"
#include "core/forms/ImageLists.h"
#include "core/print/PrintForms.h"
#include "core/print/PrnLbDialog.h"
#include "platform/LineFile.h"
#include "platform/MsgBox.h"
#include "platform/ValueKind.h"
#include "projects/costs/KosFilDialog.h"
#include "projects/costs/KosProDialog.h"
#include "projects/costs/PrinterKosDialog.h"
#include "shared/VarGlobal.h"
#include "platform/WaitCursor.h"
#include <QtCore/QAbstractTableModel>
#include <QtCore/QStandardPaths>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>
#include <QtWidgets/QVBoxLayout>

// The overview's lines for the view: cell texts as stored, shown with thousands separators and
// currency symbol, coloured and aligned by the line tag.
class KosUbModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;
    // The table, Zeilen(), the export and the print all read this one set of lines. Replace it
    // through setZeilen, as the view learns of the change only by the model reset.
    KosZeilen zeilen;

    void setZeilen(KosZeilen z)
    {
        beginResetModel();
        zeilen = std::move(z);
        endResetModel();
    }
    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : int(zeilen.size()); }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : 9; }
    QVariant data(const QModelIndex& i, int role) const override
    {
        if (!i.isValid() || size_t(i.row()) >= zeilen.size()) return {};
        const size_t r = size_t(i.row());
        const QString& tag = zeilen.tag(r);
        const int c = i.column();
        switch (role) {
        case Qt::DisplayRole: {
            // Amounts are formatted at display time, the stored text stays as it is. This applies
            // to E and S1 lines in columns 3 to 5; column 5 also gets the currency symbol. A text
            // that parseAmount rejects is shown as stored, and the two spaces at the end keep
            // right-aligned figures off the cell's edge.
            const QString t = zeilen.zelle(r, c);
            if ((tag == "E" || tag == "S1") && c >= 3 && c <= 5 && !t.isEmpty()) {
                if (const std::optional<Decimal> d = ValueKind::parseAmount(t, 6, 18))
                    return (c == 5 ? MFormat.currencySymbol() + " " : QString()) + ValueKind::amountText(*d, 2, MFormat) + "  ";
            }
            return t;
        }
        case Qt::BackgroundRole:
            return (tag == "T1" || tag == "T2") ? QColor(0xFD, 0xEF, 0xD5) : QColor(0xF5, 0xF5, 0xF5);
        case Qt::ForegroundRole:
            // Column 8 is never displayed and acts as a flag: any text in it turns the whole line
            // green.
            return zeilen.zelle(r, 8).isEmpty() ? QColor(Qt::black) : QColor(0x00, 0x80, 0x00);
        case Qt::FontRole: {
            QFont f = QApplication::font();
            f.setBold(tag == "T1" || tag == "S1" || tag == "S2");
            return f;
        }
        case Qt::TextAlignmentRole: {
            // Left is the default and stays for T1 lines. An E line centres columns 0 and 1, keeps
            // the text in column 2 to the left and sets the figures to the right.
            Qt::Alignment h = Qt::AlignLeft;
            if (tag == "T2") h = c == 2 ? Qt::AlignLeft : Qt::AlignHCenter;
            else if (tag == "E") h = c <= 1 ? Qt::AlignHCenter : c == 2 ? Qt::AlignLeft : Qt::AlignRight;
            else if (tag == "S1" || tag == "S2") h = c == 0 ? Qt::AlignLeft : Qt::AlignRight;
            return int(h | Qt::AlignVCenter);
        }
        default:
            return {};
        }
    }
};

namespace {
// One filter shared by all instances of the window; Filter() hands out a reference, so a caller
// changes the very object the window works on.
KosFilter g_filter;
}

KosFilter& TKosUbDlg::Filter() { return g_filter; }

TKosUbDlg::TKosUbDlg(QWidget* owner) : QDialog(owner), m_menNr(AktMenNr)
{
    setObjectName("KosUbDlg");
    setWindowTitle("Kostenübersicht");
    setWindowIcon(ILZeltoKlein(m_menNr));
    resize(1000, 680);

    auto label = [this](const QString& name, const QString& text = {}) {
        auto* l = new QLabel(text, this);
        l->setObjectName(name);
        return l;
    };
    LKunde = label("LKunde", "Kunde :");
    LProjekt = label("LProjekt", "Projekt :");
    LT1 = label("LT1");
    LT2 = label("LT2");
    Lt3 = label("Lt3");
    LT4 = label("LT4");
    LT5 = label("LT5");
    LT6 = label("LT6");
    LT7 = label("LT7");
    LT7->setAutoFillBackground(true);
    LT7->setStyleSheet("background-color: #FFFBF0;");
    PLogo = new QWidget(this);
    PLogo->setObjectName("PLogo");
    IM1 = new QLabel(PLogo);
    IM1->setObjectName("IM1");
    IM1->setAlignment(Qt::AlignCenter);
    auto* logoL = new QHBoxLayout(PLogo);
    logoL->setContentsMargins(3, 0, 3, 0);
    logoL->addWidget(IM1);
    PLogo->setFixedHeight(60);
    PLogo->hide();

    Sg1 = new QTableView(this);
    Sg1->setObjectName("Sg1");
    m_model = new KosUbModel(this);
    Sg1->setModel(m_model);
    Sg1->horizontalHeader()->hide();
    Sg1->verticalHeader()->hide();
    Sg1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Sg1->verticalHeader()->setDefaultSectionSize(22);
    Sg1->setSelectionBehavior(QAbstractItemView::SelectRows);
    Sg1->setSelectionMode(QAbstractItemView::SingleSelection);
    Sg1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Sg1->setWordWrap(false);
    Sg1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto knopf = [this](const QString& name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        return b;
    };
    BtnFilter = knopf("BtnFilter", "Anzeigefilter");
    BtnProjekt = knopf("BtnProjekt", "Projektauswahl");
    BtnHilfe = knopf("BtnHilfe", "Hilfe");
    Button1 = knopf("Button1", "Excelexport");
    BtnDrucken = knopf("BtnDrucken", "Drucken");
    BtnBeenden = knopf("BtnBeenden", "Beenden");

    QFont gross = font();
    gross.setPointSize(14);
    for (QLabel* l : {LKunde, LProjekt, LT1, LT2}) l->setFont(gross);

    auto* kopf = new QGridLayout;
    kopf->addWidget(PLogo, 0, 0, 2, 1);
    kopf->addWidget(LKunde, 0, 1);
    kopf->addWidget(LT1, 0, 2);
    kopf->addWidget(LProjekt, 1, 1);
    kopf->addWidget(LT2, 1, 2);
    kopf->setColumnStretch(2, 1);
    auto* filter = new QGridLayout;
    const QStringList texte{"Zeitbereich :", "Mitarbeiterfilter :", "Ansicht :", "Anzeige:", "Positionen:"};
    const QList<QLabel*> werte{Lt3, LT4, LT5, LT6, LT7};
    // The first three pairs of caption and value go into the left half, the other two into the
    // right: index 4 (Positionen) lands in row 1 with its caption in column 2 and its value in
    // column 3.
    for (int i = 0; i < 5; ++i) {
        filter->addWidget(new QLabel(texte[i], this), i % 3, (i / 3) * 2);
        filter->addWidget(werte[i], i % 3, (i / 3) * 2 + 1);
    }
    filter->setColumnStretch(1, 1);
    filter->setColumnStretch(3, 1);
    auto* knoepfe = new QHBoxLayout;
    for (QPushButton* b : {BtnFilter, BtnProjekt, BtnHilfe, Button1, BtnDrucken}) knoepfe->addWidget(b);
    knoepfe->addStretch(1);
    knoepfe->addWidget(BtnBeenden);
    auto* vl = new QVBoxLayout(this);
    vl->addLayout(kopf);
    vl->addLayout(filter);
    vl->addWidget(Sg1, 1);
    vl->addLayout(knoepfe);

    connect(BtnFilter, &QPushButton::clicked, this, &TKosUbDlg::BtnFilterClick);
    connect(BtnProjekt, &QPushButton::clicked, this, &TKosUbDlg::BtnProjektClick);
    connect(BtnHilfe, &QPushButton::clicked, this, &TKosUbDlg::BtnHilfeClick);
    connect(Button1, &QPushButton::clicked, this, &TKosUbDlg::Button1Click);
    connect(BtnDrucken, &QPushButton::clicked, this, &TKosUbDlg::BtnDruckenClick);
    connect(BtnBeenden, &QPushButton::clicked, this, &QDialog::reject);

    TFmBldDlg::InitFormFonts(this);
    for (QLabel* l : {LKunde, LProjekt, LT1, LT2}) l->setFont(gross);
    // The filter outlives the window, so the project of an earlier one is dropped here.
    g_filter.AktProId = 0;
}

TKosUbDlg::~TKosUbDlg() = default;

const KosZeilen& TKosUbDlg::Zeilen() const { return m_model->zeilen; }

void TKosUbDlg::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FormActivate();
}

void TKosUbDlg::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    Spaltenbreiten();
}

void TKosUbDlg::Spaltenbreiten()
{
    // The room the six columns have: the grid less its frame and, when the lines do not all fit,
    // less the vertical scroll bar, so that no amount runs under it.
    const int rahmen = 2 * Sg1->frameWidth();
    int W = Sg1->width() - rahmen;
    const int hoehe = Sg1->height() - rahmen;
    // The header's length is the sum of all row heights and shows the need for a bar even before
    // the bar is visible: 40 lines of 22 make 880, too much for a grid 500 high.
    if (Sg1->verticalHeader()->length() > hoehe || Sg1->verticalScrollBar()->isVisible())
        W -= Sg1->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, Sg1->verticalScrollBar());
    // A date is never cut: column 0 holds at least a whole one.
    const int datum = Sg1->fontMetrics().horizontalAdvance(ValueKind::dateText(QDate(2000, 12, 28))) + 12;
    // With W = 1000 the shares are 70, 210, 80, 100 and 140, which leaves 400 for the text in
    // column 2. If a date needs 90 pixels, column 0 takes 90 and the text column shrinks to 380.
    const int w0 = std::max(int(0.07 * W), datum), w1 = int(0.21 * W), w3 = int(0.08 * W), w4 = int(0.10 * W),
              w5 = int(0.14 * W);
    Sg1->setColumnWidth(0, w0);
    Sg1->setColumnWidth(1, w1);
    Sg1->setColumnWidth(3, w3);
    Sg1->setColumnWidth(4, w4);
    Sg1->setColumnWidth(5, w5);
    // The text column gives way until the other five are wholly visible.
    Sg1->setColumnWidth(2, std::max(10, W - w0 - w1 - w3 - w4 - w5));
    // Hidden columns still count: the model reads its flag from column 8, and the print copies all
    // nine.
    for (int c = 6; c < 9; ++c) Sg1->setColumnHidden(c, true);
}

void TKosUbDlg::FormActivate()
{
    setWindowIcon(ILZeltoKlein(m_menNr));
    LadeFilter();
    ZeigeKosten();
}

void TKosUbDlg::LadeFilter()
{
    KosUbStore store(DM1->IB1);
    store.LadeFilter(g_filter);
}

void TKosUbDlg::SichereFilter()
{
    KosUbStore store(DM1->IB1);
    store.SichereFilter(g_filter);
}

void TKosUbDlg::ZeigeKosten()
{
    WaitCursor busy;
    KosUebersicht u;
    {
        // The store is gone at the end of this block, before any widget is touched; the rest works
        // from u alone.
        KosUbStore store(DM1->IB1);
        u = store.ZeigeKosten(g_filter);
    }
    QString caption = u.Caption;
    if (!Men[m_menNr].MenRw) caption += " (RO)";
    setWindowTitle(caption);
    LT1->setText(u.LT1);
    LT2->setText(u.LT2);
    Lt3->setText(u.Lt3);
    LT4->setText(u.LT4);
    LT5->setText(u.LT5);
    LT6->setText(u.LT6);
    LT7->setText(u.LT7);
    LT7->setToolTip(QString(u.LT7Hint).replace('\r', '\n'));

    QPixmap logo;
    // A logo that is empty or cannot be decoded leaves mitLogo false, and the customer and project
    // captions show instead. LT2 is not switched here and stays in both cases.
    const bool mitLogo = !u.Logo.isEmpty() && logo.loadFromData(u.Logo);
    LKunde->setVisible(!mitLogo);
    LT1->setVisible(!mitLogo);
    LProjekt->setVisible(!mitLogo);
    PLogo->setVisible(mitLogo);
    if (mitLogo) {
        const int h = PLogo->height();
        IM1->setPixmap(logo.scaledToHeight(h, Qt::SmoothTransformation));
        // The panel gets the width of the scaled picture plus its two side margins of 3: a logo of
        // 300 x 120 at h = 60 needs 300 / 2 + 6 = 156.
        PLogo->setFixedWidth(int(logo.width() / (double(logo.height()) / h)) + 6);
    }

    // Spans are tied to row numbers, so old ones would lie across the new lines.
    Sg1->clearSpans();
    m_model->setZeilen(std::move(u.Zeilen));
    const KosZeilen& z = m_model->zeilen;
    // Every line gets its height anew: a line that was a title under the last filter is an entry now.
    const int normal = Sg1->verticalHeader()->defaultSectionSize();
    for (int r = 0; r < int(z.size()); ++r) {
        const QString& tag = z.tag(size_t(r));
        const bool titel = tag == "T1" || tag == "S1" || tag == "S2";
        // Title and sum lines merge columns 0 to 2, so that the text in column 0 has the room of
        // all three.
        if (titel) Sg1->setSpan(r, 0, 1, 3);
        Sg1->setRowHeight(r, titel ? 32 : normal);
    }
    // Must follow the row heights, from whose sum Spaltenbreiten works out whether a scroll bar
    // takes up room.
    Spaltenbreiten();
    busy.release();
    if (z.size() > 2) Sg1->selectRow(2);
}

void TKosUbDlg::BtnFilterClick()
{
    TKosFilDlg dlg(this);
    dlg.SDatum = g_filter.StartDatum;
    dlg.EDatum = g_filter.EndDatum.date();
    dlg.AnzTyp = g_filter.AnzTyp;
    dlg.MaTyp = g_filter.MaTyp;
    dlg.MaTypId = g_filter.MaId;
    dlg.KosTyp = g_filter.KosTyp;
    dlg.LP = g_filter.LP;
    dlg.AktProId = g_filter.AktProId;
    dlg.adjustSize();
    // Centred across the client area, with a third of the spare height above: an area 900 high and
    // a dialog of 600 leave 100 on top. adjustSize has to come first, as width() and height() are
    // read here.
    WindowParts::placeDialog(&dlg, ClientLinks + (ClientRechts - ClientLinks - dlg.width()) / 2,
             ClientOben + (ClientUnten - ClientOben - dlg.height()) / 3);
    if (TMainForm::ExecModal(dlg) == QDialog::Accepted) {
        g_filter.StartDatum = dlg.SDatum;
        // A period that ends today keeps ending today.
        g_filter.EndDatum = QDateTime(dlg.EDatum, QTime(0, 0));
        g_filter.MaTyp = dlg.MaTyp;
        g_filter.MaId = dlg.MaTypId;
        g_filter.AnzTyp = dlg.AnzTyp;
        g_filter.KosTyp = dlg.KosTyp;
        g_filter.LP = dlg.LP;
        ZeigeKosten();
        // Saved before FormActivate below, which runs LadeFilter on the same g_filter.
        SichereFilter();
    }
    FormActivate();
}

void TKosUbDlg::BtnProjektClick()
{
    TKosProDlg dlg(this);
    dlg.ProId = g_filter.AktProId;
    if (TMainForm::ExecModal(dlg) == QDialog::Accepted) {
        if (dlg.ProId != g_filter.AktProId) {
            // The hidden positions belonged to the old project.
            g_filter.LP.clear();
            LineFile::write(KosUbStore::PosFilterDatei(), {});
        }
        if (dlg.ProId >= 0) g_filter.AktProId = dlg.ProId;
        ZeigeKosten();
    } else {
        // After a cancel the project stays, but view 1 (Verrechnung) falls back to 0 when
        // NachAufwand does not hold for it, the same test by which TKosFilDlg disables that
        // choice.
        KosUbStore store(DM1->IB1);
        if (!store.NachAufwand(g_filter.AktProId) && g_filter.AnzTyp == 1) g_filter.AnzTyp = 0;
    }
    SichereFilter();
    FormActivate();
}

void TKosUbDlg::BtnHilfeClick()
{
    AktHilfeNr = 59;
    if (MainForm) MainForm->HilfethemenClick();
}

void TKosUbDlg::Button1Click()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString datei = MsgBox::getSaveFileName(this, "Excelexport", dir, "Excel (*.xlsx)");
    if (datei.isEmpty()) return;
    if (!datei.toUpper().contains(".XLSX")) datei += ".xlsx";
    QString fehler;
    // The export gets the stored texts, not the formatted ones from data(), and passes the reason
    // for a failure back in fehler.
    if (!KosUbStore::ExportXlsx(m_model->zeilen, datei, &fehler))
        MsgBox::error("Die Datei <" + datei.right(80) + "> konnte nicht geschrieben werden.\r" + fehler, this);
}

void TKosUbDlg::BtnDruckenClick()
{
    Sg1->setFocus();
    TPrinterKosDlg dlg(this);
    TPrnGrid& sg = PrnLbDlg->SgDat;
    const auto& z = m_model->zeilen;
    sg.SetColCount(9);
    sg.SetFixedRows(0);
    sg.SetRowCount(int(z.size()));
    for (int r = 0; r < int(z.size()); ++r)
        for (int c = 0; c < 9; ++c) sg.SetCell(c, r, z.zelle(size_t(r), c));
    dlg.AnzTyp = g_filter.AnzTyp;
    dlg.KosTyp = g_filter.KosTyp;
    dlg.MaTyp = g_filter.MaTyp;
    dlg.MaTypId = g_filter.MaId;
    dlg.ProId = g_filter.AktProId;
    dlg.SDatum = g_filter.StartDatum;
    dlg.EDatum = g_filter.EndDatum.date();
    dlg.adjustSize();
    WindowParts::placeDialog(&dlg, ClientLinks + (ClientRechts - ClientLinks - dlg.width()) / 2,
             ClientOben + (ClientUnten - ClientOben - dlg.height()) / 3);
    TMainForm::ExecModal(dlg);
    FormActivate();
}
