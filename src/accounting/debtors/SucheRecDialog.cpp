/*
 * Asks for one invoice number and hands it back in RechNr. Showing the dialog empties both the
 * field and RechNr, and only BtnSuchenClick fills RechNr again, so after "Abbrechen" it is empty.
 * The caller reads it once the dialog has closed with OK.
 */
#include "accounting/debtors/SucheRecDialog.h"
#include "core/forms/FmBldDialog.h"
#include "core/forms/ImageLists.h"
#include "shared/VarGlobal.h"
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TSucheRecDlg::TSucheRecDlg(QWidget* owner) : QDialog(owner)
{
    setObjectName("SucheRecDlg");
    setWindowTitle("Rechnung  suchen");
    setWindowIcon(ILZeltoKlein(AktMenNr));
    GroupBox1 = new QGroupBox("Rechnungsnummer", this);
    GroupBox1->setObjectName("GroupBox1");
    Ed1 = new QLineEdit(GroupBox1);
    Ed1->setObjectName("Ed1");
    Ed1->setMaxLength(30);
    auto* gl = new QHBoxLayout(GroupBox1);
    gl->addWidget(new QLabel("Rechnungsnummer:", GroupBox1));
    gl->addWidget(Ed1, 1);
    BtnSuchen = new QPushButton("Suchen", this);
    BtnSuchen->setObjectName("BtnSuchen");
    // Enter in the field acts as "Suchen"; while the button is disabled it does nothing.
    BtnSuchen->setDefault(true);
    BtnAbbrechen = new QPushButton("Abbrechen", this);
    BtnAbbrechen->setObjectName("BtnAbbrechen");
    auto* bl = new QHBoxLayout;
    bl->addStretch(1);
    bl->addWidget(BtnSuchen);
    bl->addWidget(BtnAbbrechen);
    auto* vl = new QVBoxLayout(this);
    vl->addWidget(GroupBox1);
    vl->addLayout(bl);
    resize(380, 130);

    connect(Ed1, &QLineEdit::textChanged, this, [this](const QString& t) { BtnSuchen->setEnabled(!t.isEmpty()); });
    connect(BtnSuchen, &QPushButton::clicked, this, &TSucheRecDlg::BtnSuchenClick);
    connect(BtnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
    TFmBldDlg::InitFormFonts(this);
}

void TSucheRecDlg::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FormActivate();
}

void TSucheRecDlg::FormActivate()
{
    Ed1->clear();
    RechNr.clear();
    // Set by hand because clearing a field that is already empty emits no textChanged, and on the
    // first show the button would stay enabled.
    BtnSuchen->setEnabled(false);
    Ed1->setFocus();
}

void TSucheRecDlg::BtnSuchenClick()
{
    // The method is public and can be called without the button, so it checks for itself that OK
    // comes with a number.
    if (Ed1->text().isEmpty()) return;
    RechNr = Ed1->text();
    accept();
}
