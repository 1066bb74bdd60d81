/*
 * Offers a list in which the row index is itself the value, so row 35 reads "35%". The caller sets
 * HwsId before the dialog is shown, showEvent turns it into the selected row, and a double click
 * writes the row back and accepts. Closing the dialog in another way leaves HwsId as it was given.
 */
#include "projects/positions/HwsAusDialog.h"
#include "core/forms/FmBldDialog.h"
#include "projects/positions/RatePicker.h"
#include <QtCore/QEvent>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QVBoxLayout>

THwsAusDlg::THwsAusDlg(QWidget* owner) : QDialog(owner)
{
    setObjectName("HwsAusDlg");
    setWindowTitle("Externer Verrechnungssatz Auswählen");
    resize(300, 360);
    auto* top = new QVBoxLayout(this);
    GroupBox1 = new QGroupBox("Verrechnungssätze in %", this);
    GroupBox1->setObjectName("GroupBox1");
    auto* gl = new QVBoxLayout(GroupBox1);
    LB0 = new QListWidget(GroupBox1);
    LB0->setObjectName("LB0");
    LB0->setToolTip("Anwahl mit Doppelklick");
    // Three columns, filled top to bottom.
    LB0->setFlow(QListView::TopToBottom);
    LB0->setWrapping(true);
    LB0->setResizeMode(QListView::Adjust);
    LB0->setGridSize(QSize(80, 20));
    LB0->setStyleSheet("QListWidget { background-color: #FFFBF0; }");
    // Item i has to stay at row i: showEvent and LB0DblClick use the value as a row index without
    // any lookup.
    for (int i = 0; i <= 150; ++i) LB0->addItem(QString::number(i) + "%");
    gl->addWidget(LB0);
    top->addWidget(GroupBox1);
    // A plain list of percentages, no StringGrid: its three columns are its grid size.
    LB0->viewport()->installEventFilter(this);
    connect(LB0, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* it) { LB0DblClick(LB0->row(it)); });
    TFmBldDlg::InitFormFonts(this);
    PlacePicker(this);
}

bool THwsAusDlg::eventFilter(QObject* o, QEvent* e)
{
    // Three columns across the list's width.
    if (o == LB0->viewport() && e->type() == QEvent::Resize)
        LB0->setGridSize(QSize(std::max(40, LB0->viewport()->width() / 3 - 1), LB0->fontMetrics().height() + 4));
    return QDialog::eventFilter(o, e);
}

void THwsAusDlg::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A value outside 0 to 150 selects nothing, and HwsId keeps it until a line is double-clicked.
    if (HwsId >= 0 && HwsId < LB0->count()) LB0->setCurrentRow(HwsId);
}

void THwsAusDlg::LB0DblClick(int index)
{
    if (index < 0 || index >= LB0->count()) return;
    HwsId = index;
    accept();
}
