/*
 * Lets the user type a name and a date and hands them over in Bezeichnung and Datum once the
 * dialog is accepted. Each change of a field runs Pruefen, which only looks for text; whether that
 * text is a date is decided on "Übernehmen". Showing the dialog empties both fields, so callers
 * cannot prefill them beforehand.
 */
#include "projects/orders/TplNeuDialog.h"
#include "core/forms/FmBldDialog.h"
#include "platform/DateEdit.h"
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TTplNeuDlg::TTplNeuDlg(QWidget* owner) : QDialog(owner)
{
    setObjectName("TplNeuDlg");
    setWindowTitle("Neues (Teil) Projekt erfassen...");
    setWindowFlags(windowFlags() | Qt::Tool);
    auto* top = new QVBoxLayout(this);
    auto* gb = new QGroupBox("Projektdaten", this);
    auto* gl = new QGridLayout(gb);
    TplEd1 = new QLineEdit(gb);
    TplEd1->setObjectName("TplEd1");
    TplEd1->setMaxLength(100);
    TplEd2 = new DateEdit(gb);
    TplEd2->setObjectName("TplEd2");
    // A text that is no date is not told here: "Übernehmen" keeps the dialog open on it.
    TplEd2->setTellsBadInput(false);
    BtnDatum = new QPushButton("...", gb);
    BtnDatum->setObjectName("BtnDatum");
    BtnDatum->setToolTip("Aktuelles Datum als Datum setzen");
    BtnDatum->setFixedWidth(30);
    gl->addWidget(new QLabel("Bezeichnung:", gb), 0, 0);
    gl->addWidget(TplEd1, 0, 1, 1, 2);
    gl->addWidget(new QLabel("Datum:", gb), 1, 0);
    gl->addWidget(TplEd2, 1, 1);
    gl->addWidget(BtnDatum, 1, 2);
    top->addWidget(gb);
    auto* bl = new QHBoxLayout;
    bl->addStretch();
    BtnUebernehmen = new QPushButton("Übernehmen", this);
    BtnUebernehmen->setObjectName("BtnUebernehmen");
    // Both fields start empty and no textChanged has fired yet, so the starting state is set by
    // hand.
    BtnUebernehmen->setEnabled(false);
    Button2 = new QPushButton("Abbrechen", this);
    Button2->setObjectName("Button2");
    bl->addWidget(BtnUebernehmen);
    bl->addWidget(Button2);
    top->addLayout(bl);
    connect(TplEd1, &QLineEdit::textChanged, this, &TTplNeuDlg::Pruefen);
    connect(TplEd2, &QLineEdit::textChanged, this, &TTplNeuDlg::Pruefen);
    connect(BtnDatum, &QPushButton::clicked, this, &TTplNeuDlg::BtnDatumClick);
    connect(BtnUebernehmen, &QPushButton::clicked, this, &TTplNeuDlg::BtnUebernehmenClick);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    TFmBldDlg::InitFormFonts(this);
    resize(420, sizeHint().height());
}

void TTplNeuDlg::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (parentWidget()) {
        const QRect o = parentWidget()->window()->geometry();
        // An owner of 1000 x 800 at (100, 100) has its centre at (599, 499); a dialog of 420 x 200
        // has its own at (209, 99) and moves to (390, 400).
        move(o.center() - rect().center());
    }
    TplEd1->clear();
    TplEd2->clear();
    TplEd1->setFocus();
}

void TTplNeuDlg::Pruefen()
{
    // Blanks alone do not count as text, but "abc" in the date field does enable the button.
    BtnUebernehmen->setEnabled(!TplEd1->text().trimmed().isEmpty() && !TplEd2->text().trimmed().isEmpty());
}

void TTplNeuDlg::BtnDatumClick()
{
    TplEd2->setDate(QDate::currentDate());
    Pruefen();
}

void TTplNeuDlg::BtnUebernehmenClick()
{
    // The method is public and can be called without the button, so the condition is tested here
    // too.
    if (!BtnUebernehmen->isEnabled()) return;
    // A text that is no date keeps the dialog open, the field ready to be typed over.
    const QDate d = TplEd2->date();
    if (!d.isValid()) {
        TplEd2->setFocus();
        TplEd2->selectAll();
        return;
    }
    // Written only once the date is valid: after a refused attempt or a cancel, both members keep
    // their former values.
    Bezeichnung = TplEd1->text().trimmed();
    Datum = d;
    accept();
}
