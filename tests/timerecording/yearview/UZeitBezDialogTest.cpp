#include "core/messages/MessAlgText.h"
#include "platform/StringGrid.h"
#include "support/PrintSupport.h"
#include "timerecording/sheet/SheetSupport.h"
#include "timerecording/yearview/PrinterUZefDialog.h"
#include "timerecording/yearview/UZeitBezDialog.h"
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>

namespace {

// The year 2025 of Amsler (100): 40 target hours a week, 10 h flextime and 200 h holiday at the
// start; week 1 with 45 actual hours, so that its balance ends at 15 and is carried on (the
// weeks after it have no hours and do not count). Now is 18 June 2025 (week 25).
class UZeitBezTest : public SheetTest, public PreviewLog {
protected:
    void SetUp() override
    {
        SheetTest::SetUp();
        ausfuehren("UPDATE Z25DATEN SET ZEF_ISTSTD = 45 WHERE ZEF_PERNR = '100' AND ZEF_KW = 1");
        zef->UpdateGlazFerienJahr("100", 2025, 1, false);
        Men[17].MenRw = Men[17].MenRo = true;
    }
    void TearDown() override
    {
        delete ueb.data();
        druck.reset();
        SheetTest::TearDown();
    }
    TUZeitBezDlg* oeffneUeb()
    {
        AktMenNr = 17;
        ueb = new TUZeitBezDlg(nullptr);
        ueb->resize(1300, 800);
        ueb->show();
        QApplication::processEvents();
        return ueb;
    }
    int zeileVon(int kw) const
    {
        for (int r = 2; r < ueb->SgDat->rowCount(); ++r)
            if (ueb->SgDat->cell(1, r) == QString::number(kw)) return r;
        return -1;
    }
    // Types into the payout cell of a week as a user does and clicks its button once.
    void zahleAus(int kw, const QString& stunden)
    {
        StringGrid* g = ueb->SgDat;
        const int r = zeileVon(kw);
        ASSERT_GE(r, 2);
        if (!stunden.isEmpty()) {
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(r, 4)).center());
            QTest::keyClicks(g, stunden.left(1));
            QLineEdit* ed = nullptr;
            for (QLineEdit* e : g->viewport()->findChildren<QLineEdit*>())
                if (e->isVisible()) ed = e;
            ASSERT_NE(ed, nullptr);
            QTest::keyClicks(ed, stunden.mid(1));
            QTest::keyClick(ed, Qt::Key_Return);
            QApplication::processEvents();
        }
        klickeKnopf(kw);
    }
    void klickeKnopf(int kw)
    {
        QPushButton* b = ueb->BuchenKnopf(zeileVon(kw));
        ASSERT_NE(b, nullptr);
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }
    QString zelle(int col, int kw) const { return ueb->SgDat->cell(col, zeileVon(kw)).trimmed(); }

    QPointer<TUZeitBezDlg> ueb;
    std::optional<PrintForTests> druck;
};

TEST_F(UZeitBezTest, PayoutsInWeekOneAndThirtyAreCarriedIntoTheFollowingWeeksAndTakenBack)
{
    oeffneUeb();
    EXPECT_EQ(ueb->windowTitle(), QString::fromUtf8("Überzeit abrechnen"));
    EXPECT_EQ(ueb->CBJahr->currentText(), "2025");
    EXPECT_EQ(ueb->CBMab->currentText(), "Amsler Anna");
    EXPECT_EQ(ueb->SgDat->rowCount(), 2 + 52);
    EXPECT_EQ(zelle(0, 1), "30.12.2024 - 05.01.2025");
    EXPECT_EQ(zelle(7, 1), "15.00");
    EXPECT_EQ(zelle(8, 1), "-200.00");   // 200 h holiday; no weekly hours: shown as the hours negated

    struct Schritt { int kw; const char* eingabe; const char* knopf; };
    struct Erwartet { int kw; const char* abz; const char* glazAlt; const char* glazNeu; };
    // Week 1 counts (10 + 45 - 40 = 15) and pays 8 out: 7; the weeks after it carry 7. Week 30
    // lies ahead of now and does not count: 7 - 10 = -3 from there on. Taking week 1's payout back
    // gives 15 again and 5 from week 30 on.
    const struct { Schritt s; std::vector<Erwartet> e; } faelle[] = {
        {{1, "8", "Auszahlen"}, {{1, "8.00", "10.00", "7.00"}, {2, "null", "7.00", "7.00"}, {52, "null", "7.00", "7.00"}}},
        {{30, "10", "Auszahlen"}, {{29, "null", "7.00", "7.00"}, {30, "10.00", "7.00", "-3.00"}, {31, "null", "-3.00", "-3.00"},
                                   {52, "null", "-3.00", "-3.00"}}},
        {{1, "", "Rückgängig"}, {{1, "null", "10.00", "15.00"}, {30, "10.00", "15.00", "5.00"}, {52, "null", "5.00", "5.00"}}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.s.kw);
        EXPECT_EQ(ueb->BuchenKnopf(zeileVon(f.s.kw))->text(), QString::fromUtf8(f.s.knopf));
        zahleAus(f.s.kw, f.s.eingabe);
        EXPECT_TRUE(MsgBox::shownTexts().isEmpty()) << MsgBox::shownTexts().join("|").toStdString();
        for (const Erwartet& e : f.e) {
            SCOPED_TRACE(e.kw);
            EXPECT_EQ(spalte("ZEF_ABZSTD", "100", e.kw), e.abz);
            EXPECT_EQ(spalte("ZEF_GLAZALT", "100", e.kw), e.glazAlt);
            EXPECT_EQ(spalte("ZEF_GLAZNEU", "100", e.kw), e.glazNeu);
            EXPECT_EQ(zelle(7, e.kw), e.glazNeu);
        }
    }
    EXPECT_EQ(ueb->BuchenKnopf(zeileVon(30))->text(), QString::fromUtf8("Rückgängig"));
    EXPECT_EQ(zelle(4, 30), "10.00");
    EXPECT_FALSE(ueb->SgDat->canEdit(4, zeileVon(30)));
    EXPECT_TRUE(ueb->SgDat->canEdit(4, zeileVon(1)));
    // Brunner's weeks were not touched.
    EXPECT_EQ(spalte("ZEF_ABZSTD", "200", 30), "null");
}

TEST_F(UZeitBezTest, APayoutOverAWeekChangedMeanwhileIsRefusedAndNothingIsCarried)
{
    oeffneUeb();
    // The other workstation books 5 more hours into week 1 after the overview was read.
    anderswo("UPDATE Z25DATEN SET ZEF_ISTSTD = 50, ZEF_GLAZNEU = 20 WHERE ZEF_PERNR = '100' AND ZEF_KW = 1");
    zahleAus(1, "8");
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{AlgMeldungText(3)});
    EXPECT_EQ(spalte("ZEF_ABZSTD", "100", 1), "null");
    EXPECT_EQ(spalte("ZEF_GLAZNEU", "100", 1), "20.00");
    EXPECT_EQ(spalte("ZEF_GLAZALT", "100", 2), "15.00");   // nothing carried
    // The overview shows the week as stored now; a second payout writes knowingly.
    EXPECT_EQ(zelle(3, 1), "50.00");
    MsgBox::clearShown();
    zahleAus(1, "8");
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty());
    EXPECT_EQ(spalte("ZEF_ABZSTD", "100", 1), "8.00");
    EXPECT_EQ(spalte("ZEF_GLAZNEU", "100", 1), "12.00");   // 10 + 50 - 40 - 8
    EXPECT_EQ(spalte("ZEF_GLAZALT", "100", 2), "12.00");
}

TEST_F(UZeitBezTest, BadOrEmptyInputPaysNothingAndWithoutTheRightNothingCanBePaid)
{
    oeffneUeb();
    struct Fall { const char* eingabe; bool meldung; };
    for (const Fall& f : {Fall{"", false}, Fall{"0", false}, Fall{"1.234", true}}) {
        SCOPED_TRACE(f.eingabe);
        MsgBox::clearShown();
        zahleAus(3, f.eingabe);
        EXPECT_EQ(MsgBox::shownTexts().size(), f.meldung ? 1 : 0);
        EXPECT_EQ(spalte("ZEF_ABZSTD", "100", 3), "null");
    }
    // Another employee and year reload the weeks; 2026 has 53 weeks.
    ueb->CBMab->setCurrentIndex(ueb->CBMab->findText("Brunner Beat"));
    EXPECT_EQ(ueb->PerNr(), "200");
    ueb->CBJahr->setCurrentIndex(ueb->CBJahr->findText("2026"));
    EXPECT_EQ(ueb->SgDat->rowCount(), 2 + 53);
    delete ueb.data();

    Men[17].MenRw = false;
    oeffneUeb();
    EXPECT_EQ(ueb->windowTitle(), QString::fromUtf8("Überzeit abrechnen (RO)"));
    EXPECT_FALSE(ueb->BuchenKnopf(zeileVon(1))->isEnabled());
    EXPECT_FALSE(ueb->SgDat->canEdit(4, zeileVon(1)));
}

TEST_F(UZeitBezTest, TheHeaderIsCentredAndTheCheckDateFitsItsColumnAtEveryWidth)
{
    ausfuehren("UPDATE Z25DATEN SET ZEF_STATUS = 2, ZEF_PRUEFER = 'Zaugg Zora', ZEF_PRUEDAT = '2025-06-13 17:45:09' "
               "WHERE ZEF_PERNR = '100' AND ZEF_KW = 23");
    oeffneUeb();
    const QString text = ueb->SgDat->cell(11, zeileVon(23));
    ASSERT_EQ(text, "13.06.2025 17:45:09");
    // The header rows stand centred over their columns.
    for (int c : {0, 2, 4, 6, 8, 10, 11, 12})
        for (int r : {0, 1}) EXPECT_EQ(ueb->SgDat->cellAlignment(c, r) & Qt::AlignHorizontal_Mask, Qt::AlignHCenter) << c << "," << r;
    for (int breite : {1300, 900, 1900}) {
        SCOPED_TRACE(breite);
        ueb->resize(breite, 800);
        QApplication::processEvents();
        EXPECT_GT(ueb->SgDat->colWidth(11), ueb->SgDat->fontMetrics().horizontalAdvance(text) + 6);
        EXPECT_GE(ueb->SgDat->colWidth(12), 10);
    }
}

TEST_F(UZeitBezTest, TheYearListSumsThePayoutsAndCarriesThemFromPageToPage)
{
    ausfuehren("UPDATE Z25DATEN SET ZEF_ABZSTD = 8 WHERE ZEF_PERNR = '100' AND ZEF_KW = 1");
    ausfuehren("UPDATE Z25DATEN SET ZEF_ABZSTD = 10.5 WHERE ZEF_PERNR = '100' AND ZEF_KW = 40");
    ausfuehren("UPDATE Z25DATEN SET ZEF_ABZSTD = 0 WHERE ZEF_PERNR = '100' AND ZEF_KW = 41");
    druck.emplace();
    oeffneUeb();
    bool gezeigt = false;
    TMainForm::ExecModal = [&](QDialog& d) {
        auto* p = qobject_cast<TPrinterUZefDlg*>(&d);
        EXPECT_NE(p, nullptr);
        if (!p) return 0;
        gezeigt = true;
        p->show();
        EXPECT_EQ(p->Jahr, 2025);
        EXPECT_EQ(p->PerNr, "100");
        // Its only option, the copies, stands in the options group.
        EXPECT_TRUE(p->GBOptionen->isAncestorOf(p->SEKopien));
        QTest::mouseClick(p->BtnVorschau, Qt::LeftButton);
        return p->result();
    };
    ueb->BtnDrucken->trigger();
    ASSERT_TRUE(gezeigt);
    EXPECT_EQ(PrnPrevDlg->Titel, QString::fromUtf8("Zeiterfassungsübersicht"));
    ASSERT_NE(find("Zeiterfassung Jahresbericht"), nullptr);
    ASSERT_NE(find("Amsler Anna"), nullptr);
    // The week's dates with their years in four digits, as in the grid.
    EXPECT_NE(find("30.12.2024 - 05.01.2025"), nullptr);
    // Every week of the year has its line; the pages before the last carry the sum so far.
    const int seiten = pp().totalPages();
    ASSERT_GE(seiten, 2);
    const PrintPreview::DrawnText* zw = find(QString::fromUtf8("Zwischensumme Überzeit"), 1);
    ASSERT_NE(zw, nullptr);
    const int seite40 = [&] {
        for (const auto& d : pp().textLog())
            if (d.text == "10.50") return d.page;
        return 0;
    }();
    ASSERT_GT(seite40, 1);   // week 40 is not on the first page
    auto summeNeben = [&](const PrintPreview::DrawnText* label) {
        for (const auto& d : pp().textLog())
            if (d.page == label->page && d.rect.top() == label->rect.top() && d.text != label->text && d.text != "Std.")
                return d.text;
        return QString();
    };
    EXPECT_EQ(summeNeben(zw), "8.00");
    const PrintPreview::DrawnText* summe = find(QString::fromUtf8("Summe Überzeit"), seiten);
    ASSERT_NE(summe, nullptr);
    EXPECT_EQ(summeNeben(summe), "18.50");
    // A payout of 0 prints as none.
    int striche = 0;
    for (const auto& d : pp().textLog()) striche += d.text == "--";
    EXPECT_EQ(striche, 50);
}

}  // namespace

// The vacation balances in days: the weekly hours of the week's Monday over five days; a week
// that no period covers (or only one of 0 hours) shows its hours with the sign reversed.
TEST_F(UZeitBezTest, VacationDaysWithoutWeeklyHoursShowTheHoursNegated)
{
    ausfuehren("INSERT INTO WOCDATEN (WOC_ID, WOC_SDATUM, WOC_EDATUM, WOC_STD) VALUES (1, '2025-01-01', '2025-01-31', 40)");
    ausfuehren("INSERT INTO WOCDATEN (WOC_ID, WOC_SDATUM, WOC_EDATUM, WOC_STD) VALUES (2, '2025-02-01', '2025-02-28', 0)");
    ausfuehren("UPDATE Z25DATEN SET ZEF_FERALT = 200, ZEF_FERNEU = 192 WHERE ZEF_PERNR = '100' AND ZEF_KW IN (2, 7, 12)");
    oeffneUeb();
    ASSERT_TRUE(ueb->BtnTage->isChecked());
    struct Fall { int kw; const char *alt, *neu; const char* warum; };
    const Fall faelle[] = {
        {2, "25.00", "24.00", "40 hours a week: 8 a day"},
        {7, "-200.00", "-192.00", "a period of 0 hours does not count"},
        {12, "-200.00", "-192.00", "no period"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.warum);
        EXPECT_EQ(zelle(8, f.kw), f.alt);
        EXPECT_EQ(zelle(9, f.kw), f.neu);
    }
    ueb->BtnTage->trigger();   // in hours
    EXPECT_EQ(zelle(8, 12), "200.00");
}
