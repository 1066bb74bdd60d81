/*
 * Offers the print jobs for contact data on three tabs and turns the current tab with its controls
 * into one call of a print function. TKleberBild shows the label sheet and lets the user mark
 * cells as used. These marks live in the global KleberBelegt, which the label printing reads as
 * well, so they are not passed as an argument. KleberBelegt is indexed [column][row] from 1, while
 * the picture counts its cells from 0.
 */
#include "projects/addresses/PrinterKonDialog.h"
#include "core/forms/FmBldDialog.h"
#include "projects/addresses/KonDrucken.h"
#include "shared/VarGlobal.h"
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>
#include <cmath>

TKleberBild::TKleberBild(QWidget* parent) : QWidget(parent)
{
    setObjectName("Kleber");
    // The proportions of an A4 sheet in portrait, 210 by 297.
    setFixedSize(210, 297);
}

void TKleberBild::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int w = width(), h = height();
    p.fillRect(rect(), Qt::white);
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawRect(0, 0, w - 1, h - 1);
    p.setPen(QColor(0xC0, 0xC0, 0xC0));
    p.drawRect(2, 2, w - 5, h - 5);
    for (int c = 1; c < Spalten; ++c) p.drawLine(w * c / Spalten, 2, w * c / Spalten, h - 3);
    for (int r = 1; r < Zeilen; ++r) {
        // Rows are spread over the height inside the 2 pixel frame: with 8 rows the first line is
        // at 37 + 2 = 39.
        const int y = int(std::lround(double(r) * (h - 4) / Zeilen)) + 2;
        p.drawLine(2, y, w - 3, y);
    }
    // Cell sizes stay fractional here so that rounding does not add up: with 8 rows a cell is
    // 36.625 high and the last one still ends at 295, the inner edge.
    const double cw = (w - 4.0) / Spalten, ch = (h - 4.0) / Zeilen;
    for (int c = 0; c < Spalten; ++c)
        for (int r = 0; r < Zeilen; ++r) {
            const bool belegt = KleberBelegt[c + 1][r + 1];
            p.setPen(belegt ? QColor(0xFF, 0, 0) : QColor(0, 0, 0xFF));
            p.drawText(QRectF(2 + c * cw, 2 + r * ch, cw, ch), Qt::AlignCenter, belegt ? "verwendet" : "frei");
        }
}

// Cell sizes are rounded to whole pixels: 3 columns and 8 rows give 69 by 37, so the point (80,
// 100) is column 78 / 69 = 1, row 98 / 37 = 2. The last test is needed because rounding down
// leaves pixels over: with 10 rows a cell is 29 high, and y = 292 would give row 10. `spalte` and
// `zeile` are valid only when the result is true.
bool TKleberBild::Zelle(const QPoint& pt, int& spalte, int& zeile) const
{
    const int cw = int(std::lround((width() - 4.0) / Spalten)), ch = int(std::lround((height() - 4.0) / Zeilen));
    if (pt.x() < 2 || pt.y() < 2 || pt.x() >= width() - 2 || pt.y() >= height() - 2 || cw <= 0 || ch <= 0) return false;
    spalte = (pt.x() - 2) / cw;
    zeile = (pt.y() - 2) / ch;
    return spalte < Spalten && zeile < Zeilen;
}

void TKleberBild::mousePressEvent(QMouseEvent* e)
{
    int c = 0, r = 0;
    if (Zelle(e->position().toPoint(), c, r)) {
        // Every mouse button toggles. The picture keeps no copy of the mark, so a repaint is
        // enough to show it.
        KleberBelegt[c + 1][r + 1] = !KleberBelegt[c + 1][r + 1];
        update();
    }
}

TPrinterKonDlg::TPrinterKonDlg(QWidget* owner) : TPrinterDlg("PrnLieferanten", owner)
{
    setObjectName("PrinterKonDlg");
    setWindowTitle("Kontaktinformation Drucken");
    // Marks last as long as one dialog; each new one starts with an empty sheet.
    for (auto& spalte : KleberBelegt) spalte.fill(false);
    LKopien->setText("Kopien:");

    PC1 = new QTabWidget(GBOptionen);
    PC1->setObjectName("PC1");
    // PrintReport goes by tab index, so the order in which the tabs are added matters: 0 lists, 1
    // labels, 2 assessment.
    GBOptionen->layout()->addWidget(PC1);

    auto* adr = new QWidget(PC1);
    auto* al = new QVBoxLayout(adr);
    auto* gd = new QGroupBox("Druckoptionen", adr);
    auto* dl = new QVBoxLayout(gd);
    RBQuer = new QRadioButton("Adressliste A4-Querformat", gd);
    RBQuer->setObjectName("RBQuer");
    RBQuer->setChecked(true);
    RBHoch = new QRadioButton("Adressliste A4-Hochformat", gd);
    RBHoch->setObjectName("RBHoch");
    RBKontakt = new QRadioButton("Kontaktliste A4-Hochformat", gd);
    RBKontakt->setObjectName("RBKontakt");
    dl->addWidget(RBQuer);
    dl->addWidget(RBHoch);
    dl->addWidget(RBKontakt);
    al->addWidget(gd);
    auto* fl = new QFormLayout;
    EdTitel = new QLineEdit(adr);
    EdTitel->setObjectName("EdTitel");
    CBStatus = new QCheckBox("Lieferantenstatus drucken", adr);
    CBStatus->setObjectName("CBStatus");
    CBStatus->setChecked(true);
    LAnzahl = new QLabel(adr);
    LAnzahl->setObjectName("LAnzahl");
    fl->addRow("Drucktitel :", EdTitel);
    fl->addRow(QString(), CBStatus);
    fl->addRow("Anz. Kontakte:", LAnzahl);
    al->addLayout(fl);
    PC1->addTab(adr, "Adressdaten");

    auto* kl = new QWidget(PC1);
    auto* kll = new QHBoxLayout(kl);
    auto* kf = new QFormLayout;
    SESpalten = new QSpinBox(kl);
    SESpalten->setObjectName("SESpalten");
    // The ranges also bound the indices into KleberBelegt: up to 3 for columns and 10 for rows.
    SESpalten->setRange(1, 3);
    SESpalten->setValue(3);
    SEZeilen = new QSpinBox(kl);
    SEZeilen->setObjectName("SEZeilen");
    SEZeilen->setRange(1, 10);
    SEZeilen->setValue(8);
    kf->addRow("Anzahl Spalten:", SESpalten);
    kf->addRow("Anzahl Zeilen:", SEZeilen);
    kll->addLayout(kf);
    Kleber = new TKleberBild(kl);
    kll->addWidget(Kleber);
    PC1->addTab(kl, "Adresskleber");
    // Runs on changes only. The start values 3 and 8 are set before the connection and have to
    // match the defaults in TKleberBild. Marks are kept when the counts change.
    auto neuZeichnen = [this] {
        Kleber->Spalten = SESpalten->value();
        Kleber->Zeilen = SEZeilen->value();
        Kleber->update();
    };
    connect(SESpalten, &QSpinBox::valueChanged, this, neuZeichnen);
    connect(SEZeilen, &QSpinBox::valueChanged, this, neuZeichnen);

    // Radio buttons exclude each other within one parent, so these four are independent of the
    // three on the first tab.
    auto* beu = new QWidget(PC1);
    auto* bl = new QVBoxLayout(beu);
    RBFilter = new QRadioButton("Status der Lieferanten gemäss Filter", beu);
    RBFilter->setObjectName("RBFilter");
    RBFilter->setChecked(true);
    RBBeurteilt = new QRadioButton("Status der beurteilten Lieferanten", beu);
    RBBeurteilt->setObjectName("RBBeurteilt");
    RBVerfallen = new QRadioButton("Liste der verfallenen Beurteilungen", beu);
    RBVerfallen->setObjectName("RBVerfallen");
    RBDetail = new QRadioButton(beu);
    RBDetail->setObjectName("RBDetail");
    for (QRadioButton* r : {RBFilter, RBBeurteilt, RBVerfallen, RBDetail}) bl->addWidget(r);
    bl->addStretch(1);
    PC1->addTab(beu, "Beurteilung");
    TFmBldDlg::InitFormFonts(this);
}

// Carries the values set by the caller after construction into the controls. Each call puts
// TitelText back into the title field.
void TPrinterKonDlg::FormActivate()
{
    LAnzahl->setText(QString::number(AnzAdr));
    EdTitel->setText(TitelText);
    RBDetail->setText("Detailbeurteilung von \"" + Firma + "\" drucken");
    Kleber->update();
}

void TPrinterKonDlg::PrintReport()
{
    const int tab = PC1->currentIndex();
    if (tab == 1) {
        KonKleber(SEZeilen->value(), SESpalten->value(), SEKopien->value());
        return;
    }
    if (tab == 0) {
        // An empty field gets the standard title; any other text gets a colon, so "Kunden" becomes
        // "Kunden:".
        const QString titel = EdTitel->text().isEmpty() ? QString("Kontaktadressen: ") : EdTitel->text() + ":";
        // The contact list takes neither the orientation nor the status box into account.
        if (RBKontakt->isChecked()) KonKontaktListe(titel);
        else KonAdressListe(RBQuer->isChecked(), CBStatus->isChecked(), titel);
        return;
    }
    // One button is always chosen, so when the other three are off it must be RBVerfallen, which
    // gives 2.
    if (RBDetail->isChecked()) KonDetailBeurteilung(KonId);
    else KonStatusListe(RBFilter->isChecked() ? 0 : RBBeurteilt->isChecked() ? 1 : 2);
}
