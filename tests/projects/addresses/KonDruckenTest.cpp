/*
 * Prints from the address book into a preview and checks the logged texts and pictures by
 * position. A test first inserts rows in the database, then opens the window and calls drucken,
 * whose callback sets up the print dialog and clicks the preview button. The checks follow once
 * drucken has returned, since the preview log holds nothing of that print before then. Vertical
 * positions and column centres are exact layout values, so a layout change has to be carried over
 * here.
 */
#include "KonWindowSupport.h"
#include "core/print/PrnLbDialog.h"
#include "core/print/PrnStandard.h"
#include "projects/addresses/KonDrucken.h"
#include "projects/addresses/PrinterKonDialog.h"
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTabWidget>

namespace {

class KonDruckTest : public KonWinTest, protected PreviewLog {
protected:
    // Counts log entries whose whole text equals the argument. A longer text that merely contains
    // it adds nothing, which lets the tests tell "printed once" from "printed per copy".
    int count(const QString& text)
    {
        int n = 0;
        for (const auto& d : pp().textLog()) n += d.text == text;
        return n;
    }
    // "Drucken" in the address book; the dialog is driven by `drive`.
    void drucken(TKonDatDlg* d, const std::function<void(TPrinterKonDlg&)>& drive)
    {
        bool gezeigt = false;
        // Stands in for the modal call: the dialog is shown without its own event loop, driven at
        // once, and its result is handed back as exec() would do. The hook refers to locals of
        // this call, so it serves this one print and another print needs another drucken.
        TMainForm::ExecModal = [&](QDialog& dlg) {
            auto* p = qobject_cast<TPrinterKonDlg*>(&dlg);
            EXPECT_NE(p, nullptr);
            // A different dialog is answered with 0, the value of QDialog::Rejected, and leaves
            // gezeigt false, so the check after the trigger fails as well.
            if (!p) return 0;
            gezeigt = true;
            p->show();
            drive(*p);
            return p->result();
        };
        d->findChild<QAction*>("BtnDrucken")->trigger();
        EXPECT_TRUE(gezeigt);
    }
};

} // namespace

TEST_F(KonDruckTest, TheAddressListPrintsTheEntriesShownUnderTheListsHeadings)
{
    firma(1, "Alpha AG", "Bern");
    firma(2, "Beta GmbH", "Chur");
    firma(3, "Gamma SA", "Genf");
    // Only firm 2 gets an assessment. The three status pictures expected below therefore include
    // two for firms that have none.
    anderer("INSERT INTO LFBDATEN (LFB_ID, LFB_KONID, LFB_STATUS) VALUES (2, 2, 3)");
    TKonDatDlg* d = open();
    ASSERT_NE(d, nullptr);
    type(d->FilterFeld(spalte(d, "Firma")), "a");   // all three contain an "a"
    drucken(d, [](TPrinterKonDlg& p) {
        EXPECT_EQ(p.LAnzahl->text(), "3");
        EXPECT_EQ(p.EdTitel->text(), "Lieferantenliste");
        EXPECT_TRUE(p.RBQuer->isChecked());
        p.BtnVorschau->click();
    });
    ASSERT_EQ(pp().totalPages(), 1);
    EXPECT_EQ(pp().orientation(), QPageLayout::Landscape);
    // The heading is the dialog's title with a colon added.
    const auto* titel = find("Lieferantenliste:");
    ASSERT_NE(titel, nullptr);
    EXPECT_EQ(titel->rect.top(), 425);
    for (const char* h : {"Status", "Firma", "Ort", "Strasse"}) EXPECT_NE(find(h), nullptr) << h;
    const auto* a = find("Alpha AG");
    const auto* b = find("Beta GmbH");
    const auto* g = find("Gamma SA");
    ASSERT_TRUE(a && b && g);
    // The entries are 45 units apart: 650, 695, 740. The order is that of the list, Alpha, Beta,
    // Gamma.
    EXPECT_EQ(a->rect.top(), 650);
    EXPECT_EQ(b->rect.top(), 695);
    EXPECT_EQ(g->rect.top(), 740);
    // Each firm has a town of its own, so "Bern" can only belong to Alpha's line.
    EXPECT_EQ(find("Bern")->rect.top(), a->rect.top());
    // One status picture per entry, in the status column left of the firm.
    int bilder = 0;
    // Counts pictures 30 wide that start left of the firm's name; the comparison yields 0 or 1, so
    // other pictures add nothing.
    for (const auto& im : pp().imageLog()) bilder += im.rect.width() == 30 && im.rect.left() < a->rect.left();
    EXPECT_EQ(bilder, 3);
}

TEST_F(KonDruckTest, ALabelSheetLeavesUsedCellsFreeAndRepeatsEachAddressPerCopy)
{
    firma(1, "Alpha AG", "Bern");
    firma(2, "Beta GmbH", "Chur");
    TKonDatDlg* d = open();
    ASSERT_NE(d, nullptr);
    drucken(d, [](TPrinterKonDlg& p) {
        p.PC1->setCurrentIndex(1);
        p.SESpalten->setValue(2);
        p.SEZeilen->setValue(4);
        // The first cell of the sheet is used: a click on it in the picture.
        QTest::mouseClick(p.Kleber, Qt::LeftButton, {}, QPoint(10, 10));
        // Has to be checked before the preview is clicked, because printing clears the mark again.
        EXPECT_TRUE(KleberBelegt[1][1]);
        p.SEKopien->setValue(3);
        p.BtnVorschau->click();
    });
    // Copies are made by repeating labels, 2 addresses times 3, and not by the printer. Together
    // with the used cell they take 7 of the 8 cells, hence a single page.
    EXPECT_EQ(PrinterSystem::printer().copyCount(), 1);   // the document itself once
    ASSERT_EQ(pp().totalPages(), 1);
    EXPECT_EQ(count("Alpha AG"), 3);
    EXPECT_EQ(count("Beta GmbH"), 3);
    EXPECT_FALSE(KleberBelegt[1][1]);   // skipped once, free again
    // Cells: (1,1) used, then Alpha in (2,1) (1,2) (2,2), Beta in (1,3) (2,3) (1,4).
    const int W = PapierBreite / 2, H = PapierHoehe / 4;
    QList<QPoint> zellen;
    // Turns a text position into a cell counted from 1: the centre gives the column, the top edge
    // the row. A text centred in the right half with its top in the first quarter becomes (2,1).
    // The list keeps the print order, so the comparison checks the sequence too.
    for (const auto& t : pp().textLog())
        if (t.text == "Alpha AG" || t.text == "Beta GmbH") zellen << QPoint(t.rect.center().x() / W + 1, t.rect.top() / H + 1);
    EXPECT_EQ(zellen, QList<QPoint>({{2, 1}, {1, 2}, {2, 2}, {1, 3}, {2, 3}, {1, 4}}));
    const auto* ort = find("3000 Chur");
    ASSERT_NE(ort, nullptr);
    EXPECT_TRUE(ort->style & fsBold);
    EXPECT_EQ(pp().textsOnPage(1).contains("Seite 1/1"), false);   // no footer on labels
}

TEST_F(KonDruckTest, ALabelThatCannotFitEndsThePrintWithAMessage)
{
    firma(1, "Alpha AG", "Bern");
    TKonDatDlg* d = open();
    ASSERT_NE(d, nullptr);
    // Leaves an area 2001 wide and only 161 high, as QRect counts both corner points. It must be
    // set before the print starts.
    pp().setPrintableAreaOverride(QRect(QPoint(50, 40), QPoint(2050, 200)));
    drucken(d, [](TPrinterKonDlg& p) {
        p.PC1->setCurrentIndex(1);
        p.BtnVorschau->click();
    });
    // Stops here when no message came, since last() needs a non-empty list. SetUp cleared the
    // messages, so the text stems from this test.
    ASSERT_FALSE(MsgBox::shownTexts().isEmpty());
    EXPECT_TRUE(MsgBox::shownTexts().last().contains("keinen Platz"));
    EXPECT_EQ(pp().totalPages(), 0);
}

TEST_F(KonDruckTest, TheContactListPrintsACompanyOnceWithEachPerson)
{
    firma(1, "Alpha AG", "Bern");
    person(11, 1, "Anna Alt");
    person(12, 1, "Bruno Bau");
    TKonDatDlg* d = open();
    ASSERT_NE(d, nullptr);
    // The person column is chosen before printing, so the list carries the persons the contact
    // print needs.
    spaltenWaehlen(d, {"Firma", "Sachbearbeiter"});
    drucken(d, [](TPrinterKonDlg& p) {
        p.RBKontakt->click();
        p.EdTitel->clear();
        p.BtnVorschau->click();
    });
    EXPECT_NE(find("Kontaktadressen: "), nullptr);
    // Two persons of one firm must not repeat the firm: one firm name, two person labels, and the
    // second person's name 260 units below the first.
    EXPECT_EQ(count("Alpha AG"), 1);
    EXPECT_EQ(count("Sachbearbeiter :"), 2);
    ASSERT_TRUE(find("Anna Alt") && find("Bruno Bau"));
    EXPECT_EQ(find("Bruno Bau")->rect.top() - find("Anna Alt")->rect.top(), 260);
}

TEST_F(KonDruckTest, StatusListsAndTheDetailedAssessment)
{
    firma(1, "Alpha AG");
    firma(2, "Beta GmbH");
    // The next date is yesterday, which makes Alpha's assessment expired. Beta's row has no such
    // date and must stay off the list.
    anderer("INSERT INTO LFBDATEN (LFB_ID, LFB_KONID, LFB_STATUS, LFB_NDATUM, LFB_B11) VALUES (1, 1, 2, ?, 1)",
            {QDate::currentDate().addDays(-1)});
    anderer("INSERT INTO LFBDATEN (LFB_ID, LFB_KONID, LFB_STATUS) VALUES (2, 2, 0)");
    TKonDatDlg* d = open();
    ASSERT_NE(d, nullptr);
    // The selection comes before the dialog opens because the caption of the detail choice names
    // the selected firm.
    liste(d)->setSelectedRow(zeile(d, "Firma", "Alpha AG"));
    drucken(d, [](TPrinterKonDlg& p) {
        p.PC1->setCurrentIndex(2);
        EXPECT_EQ(p.RBDetail->text(), "Detailbeurteilung von \"Alpha AG\" drucken");
        p.RBVerfallen->click();
        p.BtnVorschau->click();
    });
    EXPECT_NE(find("Verfallene Lieferantenbeurteilungen:"), nullptr);
    ASSERT_NE(find("Alpha AG"), nullptr);
    EXPECT_EQ(find("Beta GmbH"), nullptr);
    const auto* x = find("X");
    ASSERT_NE(x, nullptr);
    // Dividing both sides by 10 allows a small shift: any centre from 1170 to 1179 gives 117.
    EXPECT_EQ(x->rect.center().x() / 10, 1175 / 10);   // "bedingt freigegeben"
    // The next assessment's date stands whole, its year included, centred on its column.
    const auto* nd = find(QDate::currentDate().addDays(-1).toString("dd.MM.yyyy"));
    ASSERT_NE(nd, nullptr);
    // A null clip means the text is not cut at all; otherwise the clip has to enclose the whole
    // text rectangle.
    EXPECT_TRUE(nd->clip.isNull() || nd->clip.contains(nd->rect)) << nd->clip.width() << " < " << nd->rect.width();
    EXPECT_NEAR(nd->rect.center().x(), 1850, 5);

    drucken(d, [](TPrinterKonDlg& p) {
        p.PC1->setCurrentIndex(2);
        p.RBDetail->click();
        p.BtnVorschau->click();
    });
    EXPECT_NE(find("Lieferantenbeurteilung von Alpha AG"), nullptr);
    EXPECT_NE(find("bedingt freigegeben"), nullptr);
    EXPECT_NE(find("immer eingehalten"), nullptr);
    // The row sets just one rating field, LFB_B11, so the remaining ones are expected as dashes.
    EXPECT_GE(count("--"), 5);
}
