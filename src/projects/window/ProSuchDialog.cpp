/*
 * Builds the small search dialog and turns the typed digits into a project key and number. An
 * entry has to pass three tests in turn: it is not blank, it is an integer, and a project matches
 * it. Only then do ProId and ProNr take the values of the project found and the dialog is
 * accepted.
 */
#include "projects/window/ProSuchDialog.h"
#include "core/data/DM1.h"
#include "core/forms/FmBldDialog.h"
#include "platform/MsgBox.h"
#include "projects/window/ProDatStore.h"
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TProSuchDlg::TProSuchDlg(QWidget* owner) : QDialog(owner)
{
    setObjectName("ProSuchDlg");
    setWindowTitle("Gehe zu Projekt ...");
    setWindowFlags(windowFlags() | Qt::Tool);
    auto* top = new QVBoxLayout(this);
    auto* zeile = new QHBoxLayout;
    zeile->addWidget(new QLabel("Projektnummer: ", this));
    Ed1 = new QLineEdit(this);
    Ed1->setObjectName("Ed1");
    Ed1->setMaxLength(20);
    zeile->addWidget(Ed1, 1);
    top->addLayout(zeile);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    BtnOk = new QPushButton("gehe zu....", this);
    BtnOk->setObjectName("BtnOk");
    BtnOk->setDefault(true);
    BtnAbbrechen = new QPushButton("Abbrechen", this);
    BtnAbbrechen->setObjectName("BtnAbbrechen");
    knoepfe->addWidget(BtnOk);
    knoepfe->addWidget(BtnAbbrechen);
    top->addLayout(knoepfe);
    connect(BtnOk, &QPushButton::clicked, this, &TProSuchDlg::BtnOkClick);
    // Closes with mrAbort, so exec returns that value instead of QDialog::Rejected.
    connect(BtnAbbrechen, &QPushButton::clicked, this, [this] { done(MsgBox::mrAbort); });
    TFmBldDlg::InitFormFonts(this);
    resize(320, 100);
}

void TProSuchDlg::BtnOkClick()
{
    const QString text = Ed1->text().trimmed();
    if (text.isEmpty()) return;
    bool ok = false;
    // toInt also fails above 2147483647, which the 20 characters of the field allow.
    const int zahl = text.toInt(&ok);
    if (!ok) {
        MsgBox::error(QString("'%1' ist kein gültiger ganzzahliger Wert.").arg(text.left(40)), this);
        return;
    }
    ProId = zahl;
    ProDatStore store(DM1->IB1);
    // Searches with the text, not the number: "12" fits 312 as well as 1200, and the lower number
    // wins.
    const auto t = store.SucheProjekt(text);
    if (!t) return;
    ProId = t->id;
    ProNr = QString::number(t->nummer);
    accept();
}
