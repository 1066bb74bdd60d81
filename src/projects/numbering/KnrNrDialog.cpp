/*
 * Lets the user pick a customer number from a range that two settings define. Construction builds
 * the window and puts the whole range into LB0; the first show replaces it with the list DBPro
 * returns. Grid row r stands for LB0[r - 1], and its text is written only when scrolling, resizing
 * or selecting brings it near. A double click puts the number into Nummer and closes with mrOk.
 */
#include "projects/numbering/KnrNrDialog.h"
#include "core/data/DM1.h"
#include "core/data/DmProDb.h"
#include "core/data/Settings.h"
#include "core/forms/FmBldDialog.h"
#include "core/forms/ImageLists.h"
#include "core/messages/MessProText.h"
#include "platform/Clock.h"
#include "platform/MsgBox.h"
#include "platform/StringGrid.h"
#include "shared/VarGlobal.h"
#include <QtCore/QTimer>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>

namespace {
// A setting as a whole number; 0 when missing or not a whole number.
qint64 ganzeZahl(int nr)
{
    bool ok = false;
    const qint64 n = Settings::text(nr).trimmed().toLongLong(&ok);
    return ok ? n : 0;
}
constexpr int kBlock = 200;   // rows written ahead of the visible ones
} // namespace

TKnrNrDlg::TKnrNrDlg(QWidget* owner) : QDialog(owner)
{
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle("Kunden-Nummer auswählen (Doppelklick)");
    auto* box = new QGroupBox(this);
    auto* bl = new QVBoxLayout(box);
    Sg1 = new StringGrid(2, 2, box);
    Sg1->setObjectName("Sg1");
    bl->addWidget(Sg1);
    Button1 = new QPushButton("Abbrechen", this);
    Button1->setObjectName("Button1");
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(Button1);
    auto* l = new QVBoxLayout(this);
    l->addWidget(box);
    l->addLayout(knoepfe);
    resize(280, 400);

    Timer1 = new QTimer(this);
    Timer1->setInterval(Clock::interval(100));
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    connect(Button1, &QPushButton::clicked, this, [this] { done(MsgBox::mrCancel); });
    connect(Sg1, &QTableWidget::cellDoubleClicked, this, [this](int row, int col) { Sg1DblClickCell(col, row); });
    connect(Sg1->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { ZeilenFuellen(); });

    FormCreate();
}

void TKnrNrDlg::FormCreate()
{
    DM1->InitGrid(*Sg1);
    TFmBldDlg::InitFormFonts(this);
    setWindowIcon(ILZeltoKlein(AktMenNr));
    Sg1->setEditable(false);
    Sg1->setRowSelect(true);
    Sg1->setColAlignment(0, Qt::AlignCenter);
    Sg1->setColAlignment(1, Qt::AlignCenter);
    Sg1->setCell(0, 0, "Wählbare Nummern");
    Sg1->setCellAlignment(0, 0, Qt::AlignCenter);

    const qint64 erste = ganzeZahl(45), letzte = ganzeZahl(46);
    LB0.clear();
    // Equal bounds also leave LB0 empty, and so does a missing upper setting, which reads as 0.
    // Bounds 100 and 103 give four entries.
    if (erste >= 0 && letzte >= 0 && erste < letzte) {
        LB0.reserve(qsizetype(letzte - erste + 1));
        for (qint64 n = erste; n <= letzte; ++n) LB0 << n;
    }
}

void TKnrNrDlg::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_aktiviert) return;
    // Set before the call, because FormActivate can open a message box and a further show event
    // must not start it again.
    m_aktiviert = true;
    FormActivate();
}

void TKnrNrDlg::FormActivate()
{
    if (LB0.isEmpty()) {
        Sg1->setRowCount(2);
        Sg1->setEmptyHiddenRow();
        DlgErgebnis = MsgBox::show(MsgBox::Kind::Error, ProMeldungText(100), MsgBox::Ok, this);
        // The timer closes the dialog from the event loop, not from inside the show event.
        Timer1->start();
        return;
    }
    Sg1Resize();
    LB0 = DBPro->FreieKnrNummern(LB0.first(), LB0.last(), Nummer);
    // Drops the marks made for the full range; a new list of the same length would otherwise keep
    // them and leave its rows unwritten.
    m_gefuellt = QBitArray();
    if (LB0.isEmpty()) {
        Sg1->setRowCount(2);
        Sg1->setEmptyHiddenRow();
        return;
    }
    Sg1->setRowCount(int(LB0.size()) + 1);
    ZeilenFuellen();
    bool ok = false;
    const qint64 eigene = Nummer.trimmed().toLongLong(&ok);
    if (!Nummer.isEmpty() && ok) {
        // The binary search needs LB0 in ascending order. With 100, 103, 107 and an own number of
        // 103, the index is 1 and the row 2.
        const auto it = std::lower_bound(LB0.begin(), LB0.end(), eigene);
        if (it != LB0.end() && *it == eigene) {
            const int row = int(it - LB0.begin()) + 1;
            ZeilenFuellen(row);
            Sg1->setSelectedRow(row);
            // Selecting may have scrolled the grid, so the rows now visible are filled too.
            ZeilenFuellen();
        }
    }
}

void TKnrNrDlg::ZeilenFuellen(int zeile)
{
    if (LB0.isEmpty()) return;
    // One bit more than the list has entries, since row 0 is the header.
    if (m_gefuellt.size() != LB0.size() + 1) m_gefuellt = QBitArray(LB0.size() + 1);
    int oben = Sg1->rowAt(0), unten = Sg1->rowAt(Sg1->viewport()->height() - 1);
    // rowAt gives -1 where no row lies.
    if (oben < 1) oben = 1;
    if (unten < oben) unten = oben;
    if (zeile > 0) oben = unten = zeile;
    // Visible rows 300 to 320 fill 250 to 520, or up to the last entry if the list is shorter.
    const int von = std::max(1, oben - kBlock / 4);
    const int bis = int(std::min<qsizetype>(LB0.size(), unten + kBlock));
    for (int row = von; row <= bis; ++row) {
        if (m_gefuellt.testBit(row)) continue;
        m_gefuellt.setBit(row);
        const qint64 n = LB0[row - 1];
        Sg1->setCell(0, row, TDBPro::ErstelleKnrNr(n));
        Sg1->setCell(1, row, QString::number(n));
    }
}

void TKnrNrDlg::Sg1DblClickCell(int col, int row)
{
    Q_UNUSED(col);
    // Leaves out the header and the hidden row of an empty list.
    if (row < 1 || row > LB0.size() || Sg1->isRowHidden(row)) return;
    Nummer = QString::number(LB0[row - 1]);
    done(MsgBox::mrOk);
}

void TKnrNrDlg::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    Sg1Resize();
    ZeilenFuellen();
}

void TKnrNrDlg::Sg1Resize()
{
    Sg1->setColWidth(1, 0);
    Sg1->setColWidth(0, std::max(10, Sg1->viewport()->width()));
}

void TKnrNrDlg::Timer1Timer()
{
    // A QTimer repeats until stopped.
    Timer1->stop();
    done(MsgBox::mrCancel);
}
