/*
 * Asks for the number and type of a new invoice and hands both back in public fields. Showing the
 * dialog resets it through FormActivate. BtnEroeffnenClick then either shows the note and stays
 * open, or fills the fields and accepts, so a caller reads them after an accepted dialog.
 */
#include "accounting/payplan/RecNeuDialog.h"
#include "accounting/payplan/ProZapStore.h"
#include "core/data/DM1.h"
#include "core/forms/FmBldDialog.h"
#include "core/forms/ImageLists.h"
#include "shared/VarGlobal.h"
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TRecNeuDlg::TRecNeuDlg(QWidget* owner) : QDialog(owner)
{
    setObjectName("RecNeuDlg");
    setWindowTitle("Neue Rechnung eröffnen");
    auto* top = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    EdRechNr = new QLineEdit(this);
    EdRechNr->setObjectName("EdRechNr");
    EdRechNr->setMaxLength(30);
    LblVergeben = new QLabel("Nummer bereits verwendet !", this);
    LblVergeben->setObjectName("LblVergeben");
    LblVergeben->setStyleSheet("color: #ff0000;");
    LblVergeben->hide();
    CBRechTyp = new QComboBox(this);
    CBRechTyp->setObjectName("CBRechTyp");
    // The position in this list is the type handed back: 0 for single positions, 1 for work
    // progress. Reordering the entries would change the meaning of RechTyp.
    CBRechTyp->addItems({"Abrechnung einzelner Positionen", "Abrechnung nach Arbeitsfortschritt"});
    g->addWidget(new QLabel("Rechnungsnummer:", this), 0, 0);
    g->addWidget(EdRechNr, 0, 1);
    g->addWidget(LblVergeben, 1, 1);
    g->addWidget(new QLabel("Rechnungstyp:", this), 2, 0);
    g->addWidget(CBRechTyp, 2, 1);
    top->addLayout(g);
    auto* bl = new QHBoxLayout;
    bl->addStretch();
    BtnEroeffnen = new QPushButton("Eröffnen", this);
    BtnEroeffnen->setObjectName("BtnEroeffnen");
    BtnEroeffnen->setDefault(true);
    BtnAbbrechen = new QPushButton("Abbrechen", this);
    BtnAbbrechen->setObjectName("BtnAbbrechen");
    bl->addWidget(BtnEroeffnen);
    bl->addWidget(BtnAbbrechen);
    top->addLayout(bl);
    resize(420, 150);
    connect(EdRechNr, &QLineEdit::textChanged, this, [this](const QString& t) { BtnEroeffnen->setEnabled(!t.isEmpty()); });
    // Every key typed takes the note away again.
    connect(EdRechNr, &QLineEdit::textEdited, this, [this] { LblVergeben->hide(); });
    connect(BtnEroeffnen, &QPushButton::clicked, this, &TRecNeuDlg::BtnEroeffnenClick);
    connect(BtnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
    setWindowIcon(ILZeltoKlein(AktMenNr));
    TFmBldDlg::InitFormFonts(this);
}

void TRecNeuDlg::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FormActivate();
}

void TRecNeuDlg::FormActivate()
{
    EdRechNr->clear();
    RechNr.clear();
    CBRechTyp->setCurrentIndex(0);
    // Clearing a field that is already empty emits no textChanged, so on the first showing the
    // button would stay enabled without this line.
    BtnEroeffnen->setEnabled(false);
    LblVergeben->hide();
    EdRechNr->setFocus();
}

void TRecNeuDlg::BtnEroeffnenClick()
{
    const QString nr = EdRechNr->text();
    // Blanks alone enable the button, and NummerVergeben reports a blank number as not taken.
    // Without this test such a number would be accepted.
    if (nr.trimmed().isEmpty()) return;
    ProZapStore store(DM1->IB1);
    if (store.NummerVergeben(nr)) {
        LblVergeben->show();
        return;
    }
    RechNr = nr;
    if (CBRechTyp->currentIndex() < 0) return;
    RechTyp = CBRechTyp->currentIndex();
    accept();
}
