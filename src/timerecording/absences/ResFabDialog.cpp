/*
 * Builds a read-only window with nine rows, each a text field beside a colour swatch, and a button
 * that closes it. The constructor does nearly all the work: it creates the empty rows first and
 * then fills them from the absence types and colours that ResDatStore returns. Nothing is written
 * back, and the window does not reread the data while it is open.
 */
#include "timerecording/absences/ResFabDialog.h"
#include "core/data/Settings.h"
#include "core/forms/FmBldDialog.h"
#include "timerecording/absences/ResDatStore.h"
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TResFabDlg::TResFabDlg(QWidget* owner) : QDialog(owner)
{
    setObjectName("ResFabDlg");
    setWindowTitle("Farbinfo");
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* kopf = new QLabel("Kundenspezifische Absenz- Wartungstexte", this);
    QFont f = kopf->font();
    f.setBold(true);
    kopf->setFont(f);
    auto* g = new QGridLayout;
    g->addWidget(new QLabel("Farbe:", this), 0, 2);
    for (int i = 0; i < 9; ++i) {
        g->addWidget(new QLabel(QString("Absenztext %1 :").arg(i + 1), this), i + 1, 0);
        Ed[size_t(i)] = new QLineEdit(this);
        Ed[size_t(i)]->setObjectName(QString("Ed%1").arg(i + 1));
        Ed[size_t(i)]->setReadOnly(true);
        Ed[size_t(i)]->setMinimumWidth(220);
        QPalette pal = Ed[size_t(i)]->palette();
        pal.setColor(QPalette::Base, Settings::colorFromStored(15793151));
        Ed[size_t(i)]->setPalette(pal);
        g->addWidget(Ed[size_t(i)], i + 1, 1);
        Farbe[size_t(i)] = new QFrame(this);
        Farbe[size_t(i)]->setObjectName(QString("Pnl%1").arg(i + 1));
        Farbe[size_t(i)]->setFrameShape(QFrame::Box);
        Farbe[size_t(i)]->setFixedSize(60, 22);
        // A plain frame does not paint its palette's Window colour by itself, so without this the
        // colour set further down would stay invisible.
        Farbe[size_t(i)]->setAutoFillBackground(true);
        g->addWidget(Farbe[size_t(i)], i + 1, 2);
    }
    BtnBeenden = new QPushButton("Beenden", this);
    BtnBeenden->setObjectName("BtnBeenden");
    auto* vl = new QVBoxLayout(this);
    vl->addWidget(kopf);
    vl->addLayout(g);
    vl->addWidget(BtnBeenden, 0, Qt::AlignRight);
    connect(BtnBeenden, &QPushButton::clicked, this, &QDialog::accept);

    // The texts and colours the planner uses, for the types that have a row.
    const std::array<QColor, 21> farben = ResDatStore::Farben();
    // The id is the index into the nine rows, so id 0 lands beside "Absenztext 1 :" and id 8
    // beside "Absenztext 9 :". Other ids are skipped, because they would run past the arrays; a
    // row without a type keeps an empty text.
    for (const auto& [id, text] : ResDatStore::Typen()) {
        if (id < 0 || id > 8) continue;
        const size_t i = size_t(id);
        Ed[i]->setText(text);
        QPalette pal = Farbe[i]->palette();
        pal.setColor(QPalette::Window, farben[i]);
        Farbe[i]->setPalette(pal);
    }
    TFmBldDlg::InitFormFonts(this);
}

// Read-only fields still accept the focus, so it is moved to the button explicitly.
void TResFabDlg::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    BtnBeenden->setFocus();
}
