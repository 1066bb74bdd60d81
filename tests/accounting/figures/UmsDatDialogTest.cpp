// The business figures on the fixture's year: the rows month by month, the lists behind the
// cells, the filters, the groups, the year box, the workbook's failures and the print.
#include "FiguresSupport.h"
#include "accounting/debtors/DebKnrDialog.h"
#include "accounting/figures/PrinterUmsDialog.h"
#include "accounting/figures/UmsDatDialog.h"
#include "accounting/figures/UmsDetDialog.h"
#include "support/PrintSupport.h"
#include "core/scope/AswFilDialog.h"
#include <QtGui/QAction>
#include <QtGui/QFontMetrics>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QRadioButton>

namespace {

class UmsDatTest : public FiguresTest {
protected:
    using W = TUmsDatDlg;
    void TearDown() override
    {
        delete w;
        w = nullptr;
        FiguresTest::TearDown();
    }
    W* oeffne()
    {
        delete w;
        w = new W(nullptr);
        w->resize(1500, 900);
        w->show();
        w->FormActivate();
        QCoreApplication::processEvents();
        return w;
    }
    // A cell as shown: month 1..12, 13 the year.
    QString zelle(int row, int monat) const { return w->Sg1->cell(W::CJan + monat - 1, row); }

    W* w = nullptr;
};

TEST_F(UmsDatTest, TheFixturesYearGivesItsFiguresMonthByMonth)
{
    oeffne();
    EXPECT_EQ(w->Caption(), "Geschäftseckdaten 2025 / alle Kunden /  alle Mitarbeiter");
    EXPECT_EQ(w->LblHinweis->text(), "Kostenmappe: J2025.xlsx");
    struct Fall { int row; int monat; const char* betrag; const char* warum; };
    const Fall faelle[] = {
        {W::ZAeBestellung, 2, "4'000.00", "both ordered amounts of the order of 5 February"},
        {W::ZAeBestellung, 13, "4'000.00", ""},
        {W::ZAeU, 1, "1'000.00", "invoiced in January"},
        {W::ZAeU, 3, "2'500.00", "planned in March without number: NULL and the empty text alike"},
        {W::ZAe, 3, "2'500.00", ""},
        {W::ZAe, 13, "7'500.00", ""},
        {W::ZUmsIst, 1, "1'000.00", ""},
        {W::ZUmsPlan, 3, "2'500.00", "NULL counts as no number too"},
        {W::ZUms, 13, "3'500.00", ""},
        {W::ZExt, 2, "400.00", ""},
        {W::ZLohn, 1, "6'600.00", "the run at 14:30 on the month's last day counts"},
        {W::ZSpesen, 1, "87.43", ""},
        {W::ZPK, 1, "250.00", "the workbook's 500.00 less the payslips' 250.00"},
        {W::ZAHV, 1, "-344.50", "no workbook value: the deduction alone"},
        {W::ZSach, 1, "120.00", ""},
        {W::ZMiete, 1, "1'640.00", "three cells together"},
        {W::ZPer, 1, "6'592.93", ""},
        {W::ZDiv, 1, "1'760.00", ""},
        {W::ZSk, 1, "8'352.93", ""},
        {W::ZSk, 2, "400.00", ""},
        {W::ZErg, 1, "-7'352.93", ""},
        {W::ZZep, 2, "1'000.00", "due 9 February (30 days)"},
        {W::ZZei, 2, "1'000.00", "paid 20 February"},
        {W::ZLi, 1, "-8'352.93", ""},
        {W::ZLi, 2, "-7'752.93", "the running sum"},
        {W::ZLi, 12, "-7'752.93", ""},
        {W::ZLi, 13, "-7'752.93", "the year is December's value"},
        {W::ZAeAngebote, 13, "0.00", "always 0"},
        {W::ZZep, 3, "0.00", ""},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(QString("%1/%2 %3").arg(f.row).arg(f.monat).arg(f.warum).toStdString());
        EXPECT_EQ(zelle(f.row, f.monat), geld(f.betrag));
    }
    for (int m = 3; m <= 12; ++m) EXPECT_EQ(zelle(W::ZLi, m), geld("-7'752.93")) << m;
    // Empty lines stay empty.
    EXPECT_EQ(zelle(1, 1), "");
    EXPECT_EQ(zelle(6, 13), "");
}

TEST_F(UmsDatTest, EveryListAddsUpToTheCellThatOpensIt)
{
    // Beside the fixture: an invoice date without number, a planned row of an invoice dated in
    // another month, orders that add up to 0 and below, another customer's project not billed by effort.
    projekt(2, 25002, "Brücke", 2, zdb::Value(), 1, zdb::Value());
    ausfuehren("INSERT INTO PPODATEN (PPO_ID, PPO_PROID, PPO_POS) VALUES (2, 2, '001')");
    zap(4, 1, zdb::Value(), QDate(2025, 3, 1), QDate(2025, 5, 2), "70.00", QDate(2025, 6, 30));
    zap(5, 2, "R-5", QDate(2025, 5, 1), QDate(2025, 5, 3), "900.00", QDate(2025, 6, 1));
    zap(6, 2, zdb::Value(), QDate(2025, 5, 9), QDate(), "30.00");
    bestellung(2, 2, QDate(2025, 6, 3), {"500.00", "-500.00"});
    bestellung(3, 1, QDate(2025, 6, 3), {"-200.00"});
    ausfuehren("INSERT INTO HWKDATEN (HWK_ID, HWK_PROID, HWK_DATUM, HWK_BETRAG) VALUES (2, 2, ?, 55.55)", {QDate(2025, 5, 31)});
    UmsDatStore store(dm->IB1);
    for (const UmsFilter& f : {UmsFilter{}, UmsFilter{0, "0", "2"}, UmsFilter{1, "1", "0"}, UmsFilter{2, "101", "1"}}) {
        const UmsDaten d = store.Rechne(2025, f);
        for (int art = 0; art < kArten; ++art)
            for (int m = 1; m <= 12; ++m) {
                Decimal summe(0, 2);
                for (const UmsDetail& x : store.Details(art, 2025, m, f)) summe += x.Betrag;
                EXPECT_EQ(summe, d.Art[size_t(art)][size_t(m - 1)])
                    << "kind " << art << " month " << m << " customer " << f.KnrId.toStdString() << " scope " << f.MaTyp;
            }
    }
    const UmsDaten d = store.Rechne(2025, {});
    EXPECT_EQ(d.Art[UmsatzIst][4].toString(), "970.00");     // May: with the invoice without number
    EXPECT_EQ(d.Art[UmsatzPlan][4].toString(), "30.00");     // planned without number (NULL)
    EXPECT_EQ(d.Art[AeU][2].toString(), "2500.00");          // March: planned without number, not the one invoiced in May
    EXPECT_EQ(d.Art[AeU][4].toString(), "70.00");            // May: invoiced then
    EXPECT_EQ(d.Art[Bestellung][5].toString(), "-200.00");
    const auto juni = store.Details(Bestellung, 2025, 6, {});
    ASSERT_EQ(juni.size(), 1u);                               // the order of 0 adds nothing and is not listed
    EXPECT_EQ(juni[0].ProNr, "25001");
}

TEST_F(UmsDatTest, APaymentPlanRowCountsAtMostOnce)
{
    // 2024 holds only these rows of the effort-billed project; the empty number is unique in the
    // table, so the fixture's row with it makes way.
    ausfuehren("DELETE FROM ZAPDATEN WHERE ZAP_ID = 3");
    zap(11, 1, zdb::Value(), QDate(2024, 5, 10), QDate(), "100.00");
    zap(12, 1, QString(""), QDate(2024, 5, 11), QDate(), "200.00");
    zap(13, 1, zdb::Value(), QDate(2024, 5, 12), QDate(2024, 5, 20), "3300.00");
    zap(14, 1, zdb::Value(), QDate(2024, 4, 1), QDate(2024, 5, 21), "400.00");
    zap(15, 1, "R-15", QDate(2024, 6, 1), QDate(2024, 6, 2), "500.00");
    oeffne();
    w->JahrWechsel(2024);
    struct Fall { int row; int monat; const char* betrag; const char* warum; };
    const Fall faelle[] = {
        {W::ZUmsIst, 5, "3'700.00", "invoiced in May, whatever the number"},
        {W::ZUmsPlan, 5, "300.00", "planned without number, NULL (11) or empty (12); invoiced rows (13) are no plan"},
        {W::ZUms, 5, "4'000.00", "the invoice of 3'300.00 with NULL counts once"},
        {W::ZUmsPlan, 4, "0.00", "planned in April but invoiced in May: counted in May only"},
        {W::ZAeU, 4, "0.00", ""},
        {W::ZAeU, 5, "4'000.00", "100 and 200 planned, 3'300 and 400 invoiced"},
        {W::ZUmsIst, 6, "500.00", ""},
        {W::ZUmsPlan, 6, "0.00", "invoiced with a number"},
        {W::ZUms, 13, "4'500.00", "every row once"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(QString("%1/%2 %3").arg(f.row).arg(f.monat).arg(f.warum).toStdString());
        EXPECT_EQ(zelle(f.row, f.monat), geld(f.betrag));
    }
    // The lists behind the cells hold what the cells count.
    UmsDatStore store(dm->IB1);
    auto daten = [&](int art, int m) {
        QStringList l;
        for (const UmsDetail& d : store.Details(art, 2024, m, {})) l << d.Datum.toString("dd.MM.") + " " + d.Betrag.toString(2);
        return l.join(", ");
    };
    EXPECT_EQ(daten(UmsatzPlan, 5), "10.05. 100.00, 11.05. 200.00");
    EXPECT_EQ(daten(UmsatzIst, 5), "20.05. 3300.00, 21.05. 400.00");
    EXPECT_EQ(daten(AeU, 5), "10.05. 100.00, 11.05. 200.00, 20.05. 3300.00, 21.05. 400.00");
    EXPECT_EQ(daten(UmsatzPlan, 4), "");
}

TEST_F(UmsDatTest, AFirmsFiguresAreWholeBesideTheNavigationOfA1600PixelScreen)
{
    // A firm's figures: 2'698'765.43 invoiced in every month, 32 millions in the year.
    for (int m = 1; m <= 12; ++m)
        zap(100 + m, 1, QString("R-%1").arg(100 + m), QDate(2025, m, 2), QDate(2025, m, 2), "2698765.43");
    oeffne();
    w->OeffneAlle(true);
    // The child window maximized in the main window's area beside the navigation bar.
    w->resize(1320, 860);
    QCoreApplication::processEvents();
    StringGrid* g = w->Sg1;
    // The captions keep their first words; the months scroll to bring the year total into view.
    g->horizontalScrollBar()->setValue(g->horizontalScrollBar()->maximum());
    QCoreApplication::processEvents();
    EXPECT_LE(g->columnViewportPosition(W::CSumme) + g->columnWidth(W::CSumme), g->viewport()->width());
    EXPECT_EQ(zelle(W::ZUmsIst, 13), geld("32'386'185.16"));   // with the fixture's 1'000.00
    const QFontMetrics fm(g->font());
    for (int r = 1; r < W::KZeilen; ++r)
        for (int c = W::CJan; c <= W::CSumme; ++c)
            EXPECT_LE(fm.horizontalAdvance(g->cell(c, r)), g->columnWidth(c)) << r << "/" << c;
    // The captions give way, but keep a readable width of their own.
    EXPECT_GE(g->columnWidth(W::CText), fm.horizontalAdvance("     - Auftragseingang"));
}

// However narrow the window, every row can be named: the caption column keeps at least the first
// word of its widest caption ("Krankentaggeldversicherung"), and what does not fit beside it
// scrolls. Widths of the child window: on a wide screen, beside the navigation at 1600 and at
// 1280 pixels, and a window made small by hand.
TEST_F(UmsDatTest, TheCaptionsStayReadableAndTheMonthsScrollWhereTheWindowIsNarrow)
{
    // Whether the year total is in view without scrolling: 1 yes, 0 no, -1 as the font has it.
    struct Fall { const char* betrag; int breite; int allesSichtbar; const char* warum; };
    const Fall faelle[] = {
        {"9275.20", 1900, 1, "a wide screen: all months and the year beside the captions"},
        {"-103224.80", 1900, 1, "a wide screen, six-figure sums"},
        {"9275.20", 1320, -1, "beside the navigation of a 1600 pixel screen"},
        {"-103224.80", 1320, 0, "there, six-figure sums: the months scroll"},
        {"9275.20", 1040, 0, "beside the navigation of a 1280 pixel screen"},
        {"9275.20", 600, 0, "made small by hand"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.warum);
        ausfuehren("DELETE FROM ZAPDATEN WHERE ZAP_ID > 100");
        for (int m = 1; m <= 12; ++m)
            zap(100 + m, 1, QString("R-%1").arg(100 + m), QDate(2025, m, 2), QDate(2025, m, 2), f.betrag);
        oeffne();
        w->OeffneAlle(true);
        w->resize(f.breite, 700);
        QCoreApplication::processEvents();
        StringGrid* g = w->Sg1;
        QFont fett = g->font();
        fett.setBold(true);
        const QFontMetrics fm(g->font()), fmFett(fett);
        for (const char* wort : {"     - Auftragseingang", "     - Krankentaggeldversicherung", "  Jahresliquidität"})
            EXPECT_GE(g->columnWidth(W::CText), fm.horizontalAdvance(wort)) << wort;
        EXPECT_GE(g->columnWidth(W::CText), fmFett.horizontalAdvance("  Jahresliquidität"));
        for (int r = 1; r < W::KZeilen; ++r)
            for (int c = W::CJan; c <= W::CSumme; ++c)
                EXPECT_LE(fm.horizontalAdvance(g->cell(c, r)), g->columnWidth(c)) << r << "/" << c;
        // The year total is in view, or comes into view when the months are scrolled to their end.
        const bool sichtbar = g->columnViewportPosition(W::CSumme) + g->columnWidth(W::CSumme) <= g->viewport()->width();
        if (f.allesSichtbar >= 0) EXPECT_EQ(sichtbar, f.allesSichtbar == 1);
        g->horizontalScrollBar()->setValue(g->horizontalScrollBar()->maximum());
        QCoreApplication::processEvents();
        EXPECT_LE(g->columnViewportPosition(W::CSumme) + g->columnWidth(W::CSumme), g->viewport()->width());
        EXPECT_GE(g->columnViewportPosition(W::CSumme), 0);
    }
}

TEST_F(UmsDatTest, ADoubleClickOnAMonthCellListsItsRecords)
{
    oeffne();
    QStringList gesehen;
    int fenster = 0;
    TMainForm::ExecModal = [&](QDialog& dlg) {
        auto& d = dynamic_cast<TUmsDetDlg&>(dlg);
        ++fenster;
        // Wide enough for its five columns, not fitted to its empty grid.
        EXPECT_GE(d.width(), 800);
        d.show();
        QCoreApplication::processEvents();
        gesehen << d.windowTitle();
        for (int r = 1; r < d.Sg1->rowCount(); ++r)
            if (!d.Sg1->isRowHidden(r)) gesehen << d.Sg1->rowTexts(r).join('|').trimmed();
        QTest::mouseClick(d.BtnBeenden, Qt::LeftButton);
        return d.result();
    };
    auto doppelklick = [&](int col, int row) {
        w->Sg1->scrollToItem(w->Sg1->item(row, col));
        QCoreApplication::processEvents();
        const QRect r = w->Sg1->visualRect(w->Sg1->model()->index(row, col));
        ASSERT_TRUE(r.isValid()) << row;
        QTest::mouseClick(w->Sg1->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(w->Sg1->viewport(), Qt::LeftButton, {}, r.center());
    };
    w->OeffneAlle(true);
    QCoreApplication::processEvents();
    doppelklick(W::CJan + 2, W::ZUmsPlan);
    ASSERT_EQ(fenster, 1);
    ASSERT_EQ(gesehen.size(), 3);
    EXPECT_EQ(gesehen[0], "Geplanter Umsatz März/2025");
    EXPECT_TRUE(gesehen[1].startsWith("15.03.2025|Alpha AG|25001|Schulhaus|")) << gesehen[1].toStdString();
    EXPECT_TRUE(gesehen[2].startsWith("20.03.2025|Alpha AG|25001|Schulhaus|")) << gesehen[2].toStdString();
    // The caption column, the year and a row without list open nothing.
    doppelklick(W::CText, W::ZUmsPlan);
    doppelklick(W::CSumme, W::ZUmsPlan);
    doppelklick(W::CJan, W::ZLohn);
    EXPECT_EQ(fenster, 1);
    EXPECT_EQ(w->ListenArt(W::CJan, W::ZZei), ZahlungIst);
    EXPECT_EQ(w->ListenArt(W::CDez, W::ZExt), ExterneKosten);
    EXPECT_EQ(w->ListenArt(W::CJan, W::ZZep), -1);
}

TEST_F(UmsDatTest, GroupsStartClosedAndKeepTheirStateOverANewYear)
{
    oeffne();
    for (int r : {int(W::ZAeBestellung), int(W::ZUmsIst), int(W::ZLohn), int(W::ZDiverse)}) EXPECT_TRUE(w->Sg1->isRowHidden(r));
    EXPECT_FALSE(w->Sg1->isRowHidden(W::ZAe));
    // A click on the group's glyph opens it.
    const QRect r = w->Sg1->visualItemRect(w->Sg1->item(W::ZUms, W::CBaum));
    QTest::mouseClick(w->Sg1->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    EXPECT_FALSE(w->Sg1->isRowHidden(W::ZUmsIst));
    // Back one year through the arrow: the timer computes 2024, the group stays open.
    w->Jahre->BtnPrev->trigger();
    QTest::qWait(20);
    QCoreApplication::processEvents();
    EXPECT_EQ(w->Jahr, 2024);
    EXPECT_TRUE(w->Caption().startsWith("Geschäftseckdaten 2024 / "));
    EXPECT_EQ(zelle(W::ZUmsIst, 1), geld("0.00"));
    EXPECT_FALSE(w->Sg1->isRowHidden(W::ZUmsIst));
    EXPECT_TRUE(w->Sg1->isRowHidden(W::ZLohn));
    EXPECT_TRUE(w->Jahre->BtnNext->isEnabled());
    w->BtnExpand->trigger();
    EXPECT_FALSE(w->Sg1->isRowHidden(W::ZLohn));
    w->BtnCollapse->trigger();
    EXPECT_TRUE(w->Sg1->isRowHidden(W::ZUmsIst));
}

TEST_F(UmsDatTest, AYearWithoutDataShowsZerosAndNoWorkbookMarksTheFigures)
{
    oeffne();
    w->JahrWechsel(2020);
    for (int r = 2; r < W::KZeilen; ++r) {
        if (w->Sg1->cell(W::CCode, r) == "LZ") continue;
        for (int m = 1; m <= 13; ++m) ASSERT_EQ(zelle(r, m), geld("0.00")) << r << "/" << m;
    }
    EXPECT_EQ(w->Caption(), "Geschäftseckdaten 2020 / alle Kunden /  alle Mitarbeiter / ohne Kostenmappe");
    EXPECT_EQ(w->LblHinweis->text(), "Keine Kostenmappe J2020.xlsx im Ordner \"GKDaten\".");
}

TEST_F(UmsDatTest, ACustomerOrScopeDeletedMeanwhileStaysChosenAndSaysSo)
{
    oeffne();
    w->Filter.KnrId = "2";
    w->Rechne();
    EXPECT_EQ(w->Caption(), "Geschäftseckdaten 2025 / Beta GmbH /  alle Mitarbeiter");
    EXPECT_EQ(zelle(W::ZUmsIst, 1), geld("0.00"));
    EXPECT_EQ(w->LblHinweis->text(), "Ohne Kostenmappe: sie gilt nur für alle Kunden und alle Mitarbeiter oder eine Mitarbeitergruppe.");
    // The customer deleted on another workstation: the caption no longer names it, the figures
    // stay those of its key (none), no workbook is read, and the note says why.
    andere("DELETE FROM KNRDATEN WHERE KNR_ID = 2");
    w->Rechne();
    EXPECT_EQ(w->Caption(), "Geschäftseckdaten 2025 / alle Kunden /  alle Mitarbeiter");
    EXPECT_EQ(zelle(W::ZUmsIst, 1), geld("0.00"));
    EXPECT_EQ(zelle(W::ZSach, 1), geld("0.00"));
    EXPECT_TRUE(w->LblHinweis->text().contains("Der gewählte Kunde ist nicht mehr vorhanden."));
    EXPECT_EQ(w->Filter.KnrId, "2");

    // A project manager or department that names nobody: "*unbekannt", figures restricted to it.
    struct Fall { int typ; const char* id; const char* titel; const char* hinweis; };
    const Fall faelle[] = {
        {2, "999", " Mitarbeiter *unbekannt", "Der gewählte Mitarbeiter ist nicht mehr vorhanden."},
        {1, "77", " Mitarbeitergruppe *unbekannt", "Die gewählte Mitarbeitergruppe ist nicht mehr vorhanden."},
    };
    w->Filter.KnrId = "0";
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.titel);
        w->Filter.MaTyp = f.typ;
        w->Filter.MaTypId = f.id;
        w->Rechne();
        EXPECT_EQ(w->Caption(), QString("Geschäftseckdaten 2025 / alle Kunden / ") + f.titel);
        EXPECT_EQ(zelle(W::ZUmsIst, 1), geld("0.00"));
        EXPECT_EQ(zelle(W::ZLohn, 1), geld("6'600.00"));   // the firm's payslips whatever the scope
        EXPECT_TRUE(w->LblHinweis->text().contains(f.hinweis)) << w->LblHinweis->text().toStdString();
        EXPECT_EQ(w->Filter.MaTyp, f.typ);
    }
    // The manager who is there: his figures.
    w->Filter.MaTyp = 2;
    w->Filter.MaTypId = "101";
    w->Rechne();
    EXPECT_EQ(zelle(W::ZUmsIst, 1), geld("1'000.00"));
    EXPECT_EQ(w->Caption(), "Geschäftseckdaten 2025 / alle Kunden /  Mitarbeiter Anna Muster");
}

TEST_F(UmsDatTest, TheDisplayMenusFilterOpensThePrintDialog)
{
    oeffne();
    QStringList geoeffnet;
    TMainForm::ExecModal = [&](QDialog& dlg) {
        geoeffnet << dlg.metaObject()->className();
        if (auto* d = qobject_cast<TPrinterUmsDlg*>(&dlg)) EXPECT_EQ(d->Titel, w->Caption());
        return int(QDialog::Rejected);
    };
    w->MnuFilter->trigger();
    EXPECT_EQ(geoeffnet, QStringList{"TPrinterUmsDlg"});
}

TEST_F(UmsDatTest, TheFiltersAreChosenInTheirDialogsAndNarrowByProject)
{
    projekt(2, 25002, "Brücke", 2, zdb::Value(), 1);
    zap(4, 2, "R-4", QDate(2025, 1, 5), QDate(2025, 1, 5), "300.00");
    oeffne();
    EXPECT_EQ(zelle(W::ZUmsIst, 1), geld("1'300.00"));
    // The customer picker: a double click on Beta.
    TMainForm::ExecModal = [](QDialog& dlg) {
        auto& d = dynamic_cast<TDebKnrDlg&>(dlg);
        d.show();
        d.FormActivate();
        EXPECT_EQ(d.windowTitle(), "Geschäftsdaten Kundenauswahl");
        for (int r = 1; r < d.SgDat->rowCount(); ++r)
            if (d.SgDat->rowTexts(r).join('|').contains("Beta GmbH")) d.SgDatDblClick(r);
        return d.result();
    };
    w->BtnKundenFilter->trigger();
    EXPECT_EQ(w->Filter.KnrId, "2");
    EXPECT_EQ(zelle(W::ZUmsIst, 1), geld("300.00"));
    EXPECT_EQ(w->Caption(), "Geschäftseckdaten 2025 / Beta GmbH /  alle Mitarbeiter");
    // The scope: the department "Bau"; Beta's project has no manager and drops out. The
    // department's workbook is sought whatever the customer.
    w->Filter.KnrId = "0";
    TMainForm::ExecModal = [](QDialog& dlg) {
        auto& d = dynamic_cast<TAswFilDlg&>(dlg);
        d.show();
        EXPECT_EQ(d.windowTitle(), "Filter Geschäftseckdaten");
        d.GroupBox1->RB11->click();
        const int i = d.GroupBox1->CB1->findText("Bau");
        d.GroupBox1->CB1->setCurrentIndex(i);
        QTest::mouseClick(d.Button1, Qt::LeftButton);
        return d.result();
    };
    w->BtnAnzeige->trigger();
    EXPECT_EQ(w->Filter.MaTyp, 1);
    EXPECT_EQ(w->Caption(), "Geschäftseckdaten 2025 / alle Kunden /  Mitarbeitergruppe Bau / ohne Kostenmappe");
    EXPECT_EQ(zelle(W::ZUmsIst, 1), geld("1'000.00"));
    EXPECT_EQ(w->LblHinweis->text(), "Keine Kostenmappe J2025Bau.xlsx im Ordner \"GKDaten\".");
    // The firm's payslips whatever the scope.
    EXPECT_EQ(zelle(W::ZLohn, 1), geld("6'600.00"));
}

TEST_F(UmsDatTest, TheDocksSecondCustomerFilterOpensThePickerToo)
{
    oeffne();
    // Beside the window's tool bar, on the same row.
    ASSERT_EQ(w->ToolBar2->parentWidget(), w->ToolDock1);
    EXPECT_EQ(w->ToolBar1->parentWidget(), w->ToolDock1);
    EXPECT_EQ(w->ToolBar2->geometry().top(), w->ToolBar1->geometry().top());
    EXPECT_EQ(w->BtnKundenFilter2->text(), "Kundenfilter");
    QWidget* knopf = w->ToolBar2->widgetForAction(w->BtnKundenFilter2);
    ASSERT_NE(knopf, nullptr);
    ASSERT_TRUE(knopf->isVisible());
    // Each click opens the picker on the filter as it stands: Beta, then back to all customers.
    QStringList vorher;
    const char* wahl = "Beta GmbH";
    TMainForm::ExecModal = [&](QDialog& dlg) {
        auto& d = dynamic_cast<TDebKnrDlg&>(dlg);
        d.show();
        d.FormActivate();
        EXPECT_EQ(d.windowTitle(), "Geschäftsdaten Kundenauswahl");
        vorher << d.KnrId;
        for (int r = 1; r < d.SgDat->rowCount(); ++r)
            if (d.SgDat->rowTexts(r).join('|').contains(wahl)) d.SgDatDblClick(r);
        return d.result();
    };
    QTest::mouseClick(knopf, Qt::LeftButton);
    EXPECT_EQ(w->Filter.KnrId, "2");
    EXPECT_EQ(w->Caption(), "Geschäftseckdaten 2025 / Beta GmbH /  alle Mitarbeiter");
    EXPECT_EQ(zelle(W::ZUmsIst, 1), geld("0.00"));
    wahl = "Alpha AG";
    QTest::mouseClick(knopf, Qt::LeftButton);
    EXPECT_EQ(vorher, QStringList({"0", "2"}));
    EXPECT_EQ(w->Filter.KnrId, "1");
    EXPECT_EQ(zelle(W::ZUmsIst, 1), geld("1'000.00"));
}

TEST_F(UmsDatTest, AFailingStatementKeepsTheRowsShownWithItsMessage)
{
    oeffne();
    ASSERT_EQ(zelle(W::ZUmsIst, 1), geld("1'000.00"));
    QStringList vorher;
    for (int r = 1; r < W::KZeilen; ++r) vorher << w->Sg1->rowTexts(r).join('|');
    dm->IB1.commit();
    andere("ALTER TABLE LOLDATEN DROP LOL_ABZBKTG");
    MsgBox::clearShown();
    w->Jahre->BtnPrev->trigger();
    QTest::qWait(20);
    QCoreApplication::processEvents();
    EXPECT_TRUE(w->Caption().startsWith("Geschäftseckdaten 2024"));
    ASSERT_EQ(MsgBox::shownTexts().size(), 1);
    EXPECT_TRUE(MsgBox::shownTexts()[0].contains("Datenbankfehler")) << MsgBox::shownTexts()[0].toStdString();
    QStringList nachher;
    for (int r = 1; r < W::KZeilen; ++r) nachher << w->Sg1->rowTexts(r).join('|');
    EXPECT_EQ(nachher, vorher);
}

TEST_F(UmsDatTest, DamagedWorkbooksAreNamedWithTheirReasonAndMarkTheFigures)
{
    struct Fall { const char* was; std::function<bool(const QString&)> schreibe; const char* meldung; const char* marke; };
    const Fall faelle[] = {
        {"truncated zip",
         [](const QString& f) {
             QByteArray b;
             {
                 mappe().schreibe(f);
                 QFile d(f);
                 d.open(QIODevice::ReadOnly);
                 b = d.readAll();
             }
             QFile d(f);
             if (!d.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
             d.write(b.left(b.size() / 2));
             return true;
         },
         "Kostenmappe J2025.xlsx nicht gelesen: Die Datei <J2025.xlsx> ist keine lesbare Excel-Arbeitsmappe", "ohne Kostenmappe"},
        {"no sheet Summe", [](const QString& f) { return XlsxMappe().blatt("Kosten").zahl("D4", "1").schreibe(f); },
         "Kostenmappe J2025.xlsx nicht gelesen: Die Arbeitsmappe hat kein Blatt \"Summe\".", "ohne Kostenmappe"},
        {"an entry claiming 1 GB",
         [](const QString& f) {
             QList<ZipTeil> t = mappe().teile();
             for (ZipTeil& z : t)
                 if (z.name.contains("sheet1")) z.angeblicheGroesse = 1LL << 30;
             return ZipSchreiben(f, t);
         },
         "Kostenmappe J2025.xlsx nicht gelesen: ", "ohne Kostenmappe"},
        {"text at D11", [](const QString& f) { return mappe().text("D11", "hundert").schreibe(f); },
         "Kostenmappe J2025.xlsx: Zellen ohne Zahl als 0 gezählt: Summe!D11.", "Kostenmappe unvollständig"},
        {"formula without value", [](const QString& f) { return mappe().formel("D11", "SUM(A1:A3)").schreibe(f); },
         "Kostenmappe J2025.xlsx: Zellen ohne Zahl als 0 gezählt: Summe!D11.", "Kostenmappe unvollständig"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        QFile::remove(gk("J2025.xlsx"));
        ASSERT_TRUE(f.schreibe(gk("J2025.xlsx")));
        oeffne();
        EXPECT_TRUE(w->LblHinweis->text().startsWith(QString::fromUtf8(f.meldung))) << w->LblHinweis->text().toStdString();
        EXPECT_TRUE(w->Caption().endsWith(QString(" / ") + QString::fromUtf8(f.marke))) << w->Caption().toStdString();
        EXPECT_EQ(zelle(W::ZSach, 1), geld("0.00"));
        EXPECT_EQ(zelle(W::ZLohn, 1), geld("6'600.00"));
    }
}

TEST_F(UmsDatTest, TheWorkbookIsFoundWhateverTheCaseOfItsName)
{
    ausfuehren("INSERT INTO GRPDATEN (GRP_ID, GRP_NAME) VALUES (2, 'F&E')");
    ausfuehren("INSERT INTO GRPDATEN (GRP_ID, GRP_NAME) VALUES (3, '../x')");
    ASSERT_TRUE(XlsxMappe().blatt("summe").zahl("D11", "7").schreibe(gk("J2025f&e.XLSX")));
    UmsDatStore store(dm->IB1);
    const QDateTime jetzt = UmsDatStore::Jetzt();
    const KostenMappe fe = store.Mappe(2025, {1, "2", "1"}, PfadDB);
    EXPECT_EQ(fe.stand, KostenMappe::Stand::Gelesen) << fe.meldung.toStdString();
    EXPECT_EQ(fe.datei, "J2025f&e.XLSX");
    EXPECT_EQ(fe.wert(KostenMappe::Sachvers, 1).toString(), "7.00");
    const KostenMappe x = store.Mappe(2025, {1, "3", "0"}, PfadDB);
    EXPECT_EQ(x.stand, KostenMappe::Stand::Fehler);
    EXPECT_EQ(x.meldung, "Keine Kostenmappe gelesen: der Abteilungsname <../x> enthält ein Pfadzeichen oder \"..\".");
    // One employee, or a customer with all employees: no workbook belongs to it.
    EXPECT_EQ(store.Mappe(2025, {2, "101", "0"}, PfadDB).stand, KostenMappe::Stand::NichtGesucht);
    EXPECT_EQ(store.Mappe(2025, {0, "0", "1"}, PfadDB).stand, KostenMappe::Stand::NichtGesucht);
    // In the current month the second column of the pair, in the next the first.
    EXPECT_EQ(KostenMappeLesen::Spalte(2025, 4, jetzt), 9);
    EXPECT_EQ(KostenMappeLesen::Spalte(2025, 5, jetzt), 10);
    EXPECT_EQ(KostenMappeLesen::Spalte(2025, 5, QDateTime(QDate(2025, 5, 1), QTime(0, 0))), 10);
    // Cells beyond the sheet's window are not seen.
    ASSERT_TRUE(mappe().zahl("D101", "9").zahl("AC11", "9").schreibe(gk("J2025.xlsx")));
    const KostenMappe firma = store.Mappe(2025, {}, PfadDB);
    EXPECT_EQ(firma.wert(KostenMappe::Sachvers, 1).toString(), "120.00");
    EXPECT_EQ(firma.wert(KostenMappe::Sachvers, 5).toString(), "0.00");
}

TEST_F(UmsDatTest, ThePrintShowsTheRowsAsTheWindowShowsThem)
{
    PrintForTests druck;
    oeffne();
    w->Umschalten(W::ZUms);
    bool gesehen = false;
    TMainForm::ExecModal = [&](QDialog& dlg) {
        auto* d = qobject_cast<TPrinterUmsDlg*>(&dlg);
        EXPECT_NE(d, nullptr);
        if (!d) return 0;
        gesehen = true;
        d->show();
        QCoreApplication::processEvents();
        EXPECT_EQ(d->windowTitle(), "Umsatzdaten drucken");
        EXPECT_TRUE(d->RBTabelle->isChecked());
        QTest::mouseClick(d->BtnVorschau, Qt::LeftButton);
        return d->result();
    };
    RandLinks = 0;   // as before the first print of a session
    w->BtnDrucken->trigger();
    ASSERT_TRUE(gesehen);
    EXPECT_EQ(PrnPrevDlg->Titel, "Geschäftseckdaten");
    EXPECT_NE(PreviewLog::find("Geschäftseckdaten 2025 / alle Kunden /  alle Mitarbeiter"), nullptr);
    ASSERT_NE(PreviewLog::find("Summe Auftragseingang"), nullptr);
    // The table stands inside this page's margin, as its head band does.
    EXPECT_GE(PreviewLog::find("Summe Auftragseingang")->rect.left(), RandLinks + 10);
    EXPECT_GE(PreviewLog::find("Bezeichnung")->rect.left(), RandLinks + 10);
    EXPECT_NE(PreviewLog::find("- Umsatz IST"), nullptr);          // the group opened
    EXPECT_EQ(PreviewLog::find("- Auftragseingang (AE=U)"), nullptr);   // a closed group's row
    EXPECT_NE(PreviewLog::find("Jahresliquidität (Zahlungseingang-Kosten)"), nullptr);
    EXPECT_NE(PreviewLog::find(geld("-7'752.93")), nullptr);
    EXPECT_NE(PreviewLog::find("Dezember"), nullptr);
    // The print date in the program's date format, with the year in four digits.
    const QString heute = QDate::currentDate().toString("dd.MM.yyyy");
    EXPECT_NE(PreviewLog::find("Druckdatum:" + heute), nullptr) << heute.toStdString();
}

TEST_F(UmsDatTest, FiguresInMillionsStayInTheirColumnsOfThePrint)
{
    PrintForTests druck;
    // The printable area of an A4 page across.
    PreviewLog::pp().setPrintableAreaOverride(QRect(QPoint(50, 40), QPoint(2920, 2050)));
    oeffne();
    // A firm's year: order intake in millions in January, a year total in tens of millions.
    w->Sg1->setCell(W::CJan, W::ZAe, geld("12'658'750.00"));
    w->Sg1->setCell(W::CSumme, W::ZAe, geld("130'457'500.00"));
    TMainForm::ExecModal = [&](QDialog& dlg) {
        auto* d = qobject_cast<TPrinterUmsDlg*>(&dlg);
        if (!d) return 0;
        d->show();
        QTest::mouseClick(d->BtnVorschau, Qt::LeftButton);
        return d->result();
    };
    w->BtnDrucken->trigger();
    const double einheit = double(RandRechts - RandLinks) / 15.75;
    struct Fall {
        QString text;
        double links, rechts;   // the column's rules
    };
    const Fall faelle[] = {
        {geld("12'658'750.00"), RandLinks + 2.5 * einheit, RandLinks + 3.5 * einheit},
        {geld("130'457'500.00"), RandLinks + 14.5 * einheit, double(RandRechts)},
        {"Summe Auftragseingang", double(RandLinks), RandLinks + 2.5 * einheit},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text.toStdString());
        const auto* t = PreviewLog::find(f.text);
        ASSERT_NE(t, nullptr);
        EXPECT_GT(t->rect.left(), f.links);
        EXPECT_LT(t->rect.right(), f.rechts);
    }
    // Small figures keep the size of the print.
    ASSERT_NE(PreviewLog::find(geld("-7'752.93")), nullptr);
    EXPECT_EQ(PreviewLog::find(geld("-7'752.93"))->pointSize, 8);
}

TEST_F(UmsDatTest, ALongTableContinuesOnANewPageUnderTheSameHead)
{
    PrintForTests druck;
    // A printable area of 100 mm height: the opened table needs more than one page.
    PreviewLog::pp().setPrintableAreaOverride(QRect(QPoint(50, 40), QPoint(2050, 1040)));
    oeffne();
    w->OeffneAlle(true);
    TMainForm::ExecModal = [&](QDialog& dlg) {
        auto* d = qobject_cast<TPrinterUmsDlg*>(&dlg);
        if (!d) return 0;
        d->show();
        QTest::mouseClick(d->BtnVorschau, Qt::LeftButton);
        return d->result();
    };
    w->MnuStatistikDrucken->trigger();
    const int seiten = PreviewLog::pp().totalPages();
    ASSERT_GE(seiten, 2);
    for (int s = 1; s <= seiten; ++s) {
        SCOPED_TRACE(s);
        EXPECT_NE(PreviewLog::find("Geschäftseckdaten 2025 / alle Kunden /  alle Mitarbeiter", s), nullptr);
        EXPECT_NE(PreviewLog::find("Bezeichnung", s), nullptr);
        EXPECT_NE(PreviewLog::find("Januar", s), nullptr);
    }
    // No line below the page's last 35 mm, and every row once.
    int zeilen = 0;
    for (const auto& t : PreviewLog::pp().textLog())
        if (t.text.startsWith("- ") || t.text == "Summe aller Kosten") ++zeilen;
    EXPECT_EQ(zeilen, 3 + 2 + 8 + 8 + 1);
    EXPECT_EQ(PreviewLog::pageOf("Jahresliquidität (Zahlungseingang-Kosten)"), seiten);
}

}  // namespace
