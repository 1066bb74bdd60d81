/*
 * Shows the accrual list for a chosen year and hands the ticked rows to printing. A change of year
 * or option ends in Rechne, which reads m_liste through AbgDatStore and fills the grid in the same
 * order, so grid row r belongs to m_liste[r - 1]. Printing relies on this and takes the amounts
 * from the list, not from the cell texts. Knoepfe derives the state of the print commands from the
 * ticks and has to run after each change of them. The globals DBPro and PrnLbDlg must be set up
 * beforehand.
 */
#include "accounting/accrual/AbgDatDialog.h"
#include "accounting/accrual/PrinterAbgDialog.h"
#include "core/forms/WindowParts.h"
#include "core/app/ZeltoApp.h"
#include "core/data/DM1.h"
#include "core/data/DmProDb.h"
#include "core/forms/ImageLists.h"
#include "core/print/PrintForms.h"
#include "core/print/PrnLbDialog.h"
#include "platform/StringGrid.h"
#include "platform/ValueKind.h"
#include "shared/VarGlobal.h"
#include "platform/WaitCursor.h"
#include <QtCore/QDate>
#include <QtCore/QEvent>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

// Called once, in the constructor, so a replacement must be in place before the dialog is created.
std::function<int()> TAbgDatDlg::AktuellesJahr = [] { return QDate::currentDate().year(); };

namespace {

// The two blanks keep right-aligned amounts off the cell's edge.
QString zahl(const Decimal& d) { return ValueKind::amountText(d, 2, MFormat) + "  "; }

}  // namespace

// KSpalten stands last in the enum and so is the number of columns; a new column goes before it.
TAbgDatDlg::TAbgDatDlg(QWidget* owner) : TListWindow("AbgDatDlg", "Sg1", KSpalten, owner), Sg1(ListGrid())
{
    QStyle* st = style();
    QMenu* anzeige = Menu("Anzeige");
    MnuJahr = Entry(anzeige, "Nur Daten Anzeigejahr", "MnuJahr");
    MnuJahr->setCheckable(true);
    MnuJahr->setChecked(true);
    MnuDrucken = Entry(Menu("Drucken"), "Abgrenzungen drucken", "MnuDrucken", ILMenus(MiDrucken));

    ToolBar1->addWidget(new QLabel(" Jahr: ", ToolBar1));
    CB0 = new QComboBox(ToolBar1);
    CB0->setObjectName("CB0");
    CB0->setMinimumWidth(90);
    ToolBar1->addWidget(CB0);
    BtnPrev = Button(st->standardIcon(QStyle::SP_ArrowLeft), "Letztes Jahr", "BtnPrev");
    BtnNext = Button(st->standardIcon(QStyle::SP_ArrowRight), "Nächstes Jahr", "BtnNext");
    ToolBar1->addSeparator();
    BtnJahr = Button(st->standardIcon(QStyle::SP_FileDialogDetailedView), "Nur Daten vom \"Anzeigejahr\" verwenden", "BtnJahr");
    BtnJahr->setCheckable(true);
    BtnJahr->setChecked(true);
    PrintAndHelp(BtnDrucken, BtnHilfe);
    BtnHilfe->setEnabled(false);

    Sg1->setRowTexts(0, {"Anwahl", " Kunde", "Pro-Nr.", " Projektbezeichnung", " Verrechnet", " Kosten", " Abgrenzung", ""});
    Sg1->setCellStyleHook([](int col, int row, bool, StringGrid::CellStyle& s) {
        if (row == 0) {
            if (col == CAnwahl || col == CProNr || col >= CVerrechnet) s.alignment = Qt::AlignCenter;
            return;
        }
        if (col == CAnwahl || col == CProNr) s.alignment = Qt::AlignCenter;
        else if (col >= CVerrechnet) s.alignment = Qt::AlignRight | Qt::AlignVCenter;
        else s.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        if (col == CVerrechnet || col == CKosten) s.text = QColor(0x80, 0x80, 0x80);
    });
    Arrange();

    const QList<int> jahre = AbgDatStore::Jahre(AktuellesJahr());
    for (int j : jahre) CB0->addItem(QString::number(j));
    // The list of years runs upwards to the current one, so the last entry is the current year.
    CB0->setCurrentIndex(CB0->count() - 1);

    // Connected only after the box is filled, as adding the first entry already changes the index
    // and would start Rechne in a half-built window. From here on the arrow buttons need only move
    // the index.
    connect(CB0, &QComboBox::currentIndexChanged, this, [this] { Rechne(); });
    connect(BtnPrev, &QAction::triggered, this, [this] {
        if (CB0->currentIndex() > 0) CB0->setCurrentIndex(CB0->currentIndex() - 1);
    });
    connect(BtnNext, &QAction::triggered, this, [this] {
        if (CB0->currentIndex() + 1 < CB0->count()) CB0->setCurrentIndex(CB0->currentIndex() + 1);
    });
    connect(BtnJahr, &QAction::triggered, this, [this](bool an) { SetzeNurJahr(an); });
    connect(MnuJahr, &QAction::triggered, this, [this](bool an) { SetzeNurJahr(an); });
    connect(BtnDrucken, &QAction::triggered, this, &TAbgDatDlg::BtnDruckenClick);
    connect(MnuDrucken, &QAction::triggered, this, &TAbgDatDlg::BtnDruckenClick);
    connect(Sg1, &StringGrid::checkBoxClicked, this, [this] { Knoepfe(); });

    Present("Abgrenzung Dienstleistungen", 1, 1100, 600);
    Knoepfe();
}

int TAbgDatDlg::Jahr() const { return CB0->currentText().toInt(); }

bool TAbgDatDlg::NurJahr() const { return BtnJahr->isChecked(); }

void TAbgDatDlg::SetzeNurJahr(bool an)
{
    // Brings button and menu entry to the same state, whichever was clicked. setChecked does not
    // emit triggered, so this does not call itself again.
    BtnJahr->setChecked(an);
    MnuJahr->setChecked(an);
    Rechne();
}

void TAbgDatDlg::Rechne()
{
    const WaitCursor busy;
    BtnPrev->setEnabled(CB0->currentIndex() > 0);
    BtnNext->setEnabled(CB0->currentIndex() + 1 < CB0->count());
    // List and grid are emptied before the read, so a failure cannot leave the amounts of the
    // former year under the new one.
    m_liste.clear();
    EmptyList();
    try {
        AbgDatStore store(*DBPro);
        m_liste = store.Liste(Jahr(), NurJahr());
    } catch (...) {
        // The list says nothing rather than part of the truth.
        m_liste.clear();
        Knoepfe();
        // Handled here because an exception must not leave a slot through Qt's signal delivery.
        // The print commands are already off by then.
        ZeltoApplication::reportError(std::current_exception());
        return;
    }
    const int n = int(m_liste.size());
    if (n > 0) {
        Sg1->setRowCount(1 + n);
        StringGrid::Fill fill(*Sg1);
        for (int i = 0; i < n; ++i) {
            const AbgZeile& z = m_liste[size_t(i)];
            // The project id goes into the last column, which has width zero.
            Sg1->setRowTexts(1 + i, {"", z.Kunde, z.ProNr, z.Bezeichnung, zahl(z.V), zahl(z.K), zahl(z.Abgrenzung()),
                                     QString::number(z.ProId)});
            Sg1->addCheckBox(CAnwahl, 1 + i, false);
        }
    }
    // Comes after the filling, since a vertical scroll bar can narrow the viewport from which the
    // widths are worked out.
    Spaltenbreiten();
    Knoepfe();
}

void TAbgDatDlg::Knoepfe()
{
    // Stops at the first tick found; a row without a check box counts as not ticked.
    bool angewaehlt = false;
    for (int r = 1; r < Sg1->rowCount() && !angewaehlt; ++r)
        angewaehlt = Sg1->hasCheckBox(CAnwahl, r) && Sg1->isChecked(CAnwahl, r);
    BtnDrucken->setEnabled(angewaehlt);
    MnuDrucken->setEnabled(angewaehlt);
}

void TAbgDatDlg::BtnDruckenClick()
{
    // The method is public and can be called without the button, so the ticks are checked again
    // here.
    Knoepfe();
    if (!BtnDrucken->isEnabled()) return;
    TPrnGrid& sg = PrnLbDlg->SgDat;
    sg.SetColCount(10);
    sg.SetFixedRows(0);
    // The scratch grid is shared and may hold rows of an earlier print. It starts at no rows and
    // no header, so the first ticked project lands in row 0, where the printing begins.
    sg.SetRowCount(0);
    // Plain text without MFormat, because the printing reads these cells back with Decimal::parse
    // before it formats them as currency.
    auto geld = [](const Decimal& d) { return d.toString(2); };
    for (int r = 1; r < Sg1->rowCount(); ++r) {
        if (!Sg1->hasCheckBox(CAnwahl, r) || !Sg1->isChecked(CAnwahl, r)) continue;
        const AbgZeile& z = m_liste[size_t(r - 1)];
        sg.AddRow({z.Kunde, z.ProNr, z.Bezeichnung, geld(z.V), geld(z.K), geld(z.Abgrenzung()), QString::number(z.ProId),
                   "", "", ""});
    }
    TPrinterAbgDlg dlg(this);
    dlg.Jahr = CB0->currentText();
    dlg.Scheibe = NurJahr();
    dlg.Ausfuehren();
}

void TAbgDatDlg::Spaltenbreiten()
{
    const int w = Sg1->viewport()->width();
    const double s = WidthScale();
    Sg1->setColWidth(CAnwahl, int(80 * s));
    Sg1->setColWidth(CProNr, int(80 * s));
    for (int c = CVerrechnet; c <= CAbgrenzung; ++c) Sg1->setColWidth(c, int(100 * s));
    Sg1->setColWidth(CProId, 0);
    // Uses the same truncated widths as above, so the columns add up to the viewport: at w = 1000
    // and s = 1 the rest is 540, giving 270 each. An odd rest of 541 gives 270 and 271. At w = 500
    // the rest is 40 and both get the minimum of 40, so the grid becomes wider than its viewport.
    const int rest = w - 2 * int(80 * s) - 3 * int(100 * s);
    // Never narrower than a few characters, even in a small window.
    const int halb = std::max(40, rest / 2);
    Sg1->setColWidth(CKunde, halb);
    Sg1->setColWidth(CBezeichnung, std::max(40, rest - halb));
}
