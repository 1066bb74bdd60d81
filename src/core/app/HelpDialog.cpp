/*
 * Builds a small info box in code and fills its texts each time it is shown. The constructor
 * creates the labels empty, lays them out in a grid and calls InitFormFonts last; showEvent then
 * sets version, product name and legal notice and centres the box on its screen.
 */
#include "core/app/HelpDialog.h"
#include "core/forms/FmBldDialog.h"
#include "shared/VarGlobal.h"
#include <QtGui/QIcon>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

THelpDlg::THelpDlg(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                         | Qt::WindowCloseButtonHint)
{
    setObjectName("HelpDlg");
    setWindowTitle("Info");

    Im1 = new QLabel(this);
    Im1->setObjectName("Im1");
    Im1->setFixedSize(39, 39);
    Im1->setScaledContents(true);
    Im1->setPixmap(QApplication::windowIcon().pixmap(39, 39));

    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    QFont big = Label1->font();
    big.setBold(true);
    Label1->setFont(big);

    auto* label2 = new QLabel("Version", this);
    label2->setObjectName("Label2");
    LVersion = new QLabel(this);
    LVersion->setObjectName("LVersion");
    Label3 = new QLabel(this);
    Label3->setObjectName("Label3");
    Label3->setWordWrap(true);

    auto* ok = new QPushButton("Ok", this);
    ok->setObjectName("BtnOk");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* g = new QGridLayout(this);
    g->addWidget(Im1, 0, 0, 2, 1, Qt::AlignTop);
    g->addWidget(Label1, 0, 1, 1, 2);
    g->addWidget(label2, 1, 1);
    g->addWidget(LVersion, 1, 2);
    g->addWidget(Label3, 2, 1, 1, 2);
    g->addWidget(ok, 3, 2, Qt::AlignRight);
    g->setColumnStretch(2, 1);
    // Ties the dialog to its layout's size hint: it grows with the texts set later, and the user
    // cannot resize it.
    g->setSizeConstraint(QLayout::SetFixedSize);

    TFmBldDlg::InitFormFonts(this);
}

QString THelpDlg::productName() { return QStringLiteral("Zelto Professional"); }

QString THelpDlg::legalNotice()
{
    return QStringLiteral("© Kastrel. Alle Rechte vorbehalten. Dieses Programm ist urheberrechtlich geschützt.");
}

void THelpDlg::showEvent(QShowEvent* e)
{
    LVersion->setText(ZeltoVersion());
    Label1->setText(productName());
    Label3->setText(legalNotice());
    QDialog::showEvent(e);
    // The texts were set only just now, so the size is computed again before the box is centred by
    // it.
    adjustSize();
    // rect() starts at 0,0, so its centre is half the dialog's size. A box of 400 by 200 on a free
    // area of 1920 by 1080 moves to 959 - 199 = 760 and 539 - 99 = 440.
    if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}
