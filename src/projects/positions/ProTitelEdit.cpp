/*
 * Lets the user replace a text in a dialog whose fields are filled when it is shown, not when it
 * is built. The caller therefore sets FormTitel and TitelAlt before showing it, and reads TitelNeu
 * after it was accepted. Cancelling leaves TitelNeu as it was.
 */
#include "projects/positions/ProTitelEdit.h"
#include "core/forms/FmBldDialog.h"
#include "shared/VarGlobal.h"
#include <QtCore/QFileInfo>
#include <QtGui/QIcon>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TProTitelEd::TProTitelEd(QWidget* owner) : QDialog(owner)
{
    setObjectName("ProTitelEd");
    setWindowTitle("Nachtragstitel editieren");
    setWindowFlags(windowFlags() | Qt::Tool);
    auto* top = new QVBoxLayout(this);
    GroupBox1 = new QGroupBox("Edittierfenster", this);
    GroupBox1->setObjectName("GroupBox1");
    auto* g = new QGridLayout(GroupBox1);
    Ed1 = new QLineEdit(GroupBox1);
    Ed1->setObjectName("Ed1");
    Ed1->setReadOnly(true);
    Ed2 = new QLineEdit(GroupBox1);
    Ed2->setObjectName("Ed2");
    // The limit also applies to text set by code: an old text of 35 characters appears in full in
    // Ed1 but is cut to 30 in Ed2.
    Ed2->setMaxLength(30);
    g->addWidget(new QLabel("Alter Text:", GroupBox1), 0, 0);
    g->addWidget(Ed1, 0, 1);
    g->addWidget(new QLabel("Neuer Text:", GroupBox1), 1, 0);
    g->addWidget(Ed2, 1, 1);
    top->addWidget(GroupBox1);
    auto* bl = new QHBoxLayout;
    bl->addStretch();
    Btnuebernehmen = new QPushButton("Übernehmen", this);
    Btnuebernehmen->setObjectName("Btnuebernehmen");
    BtnAbbrechen = new QPushButton("Abbrechen", this);
    BtnAbbrechen->setObjectName("BtnAbbrechen");
    bl->addWidget(Btnuebernehmen);
    bl->addWidget(BtnAbbrechen);
    top->addLayout(bl);
    resize(380, 150);
    connect(Btnuebernehmen, &QPushButton::clicked, this, &TProTitelEd::BtnuebernehmenClick);
    connect(BtnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
    connect(Ed2, &QLineEdit::textChanged, this, [this](const QString& t) { Btnuebernehmen->setEnabled(!t.isEmpty()); });
    TFmBldDlg::InitFormFonts(this);
}

void TProTitelEd::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!AktIconBez.isEmpty() && QFileInfo::exists(AktIconBez)) setWindowIcon(QIcon(AktIconBez));
    setWindowTitle(FormTitel);
    Ed1->setText(TitelAlt);
    Ed2->setText(TitelAlt);
    // Set explicitly because textChanged is not sent when the text stays the same, as when an
    // empty title meets the still empty field on first showing.
    Btnuebernehmen->setEnabled(!TitelAlt.isEmpty());
    // Centres on the top-level window around the owner, not on the owner widget itself; without an
    // owner the position is left alone.
    if (QWidget* o = parentWidget()) {
        const QRect r = o->window()->geometry();
        move(r.center() - rect().center());
    }
    Ed2->setFocus();
}

void TProTitelEd::BtnuebernehmenClick()
{
    // The slot is public and can be called without the button, so the rule against empty text is
    // checked again here.
    if (Ed2->text().isEmpty()) return;
    TitelNeu = Ed2->text();
    accept();
}
