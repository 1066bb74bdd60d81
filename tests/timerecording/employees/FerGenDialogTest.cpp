// The holiday entitlement calculator: the employee's periods of a year cut to it, the firm's
// average weekly hours, the days and the entitlement of each period, the sums, and the rows
// changed by hand.
#include "../absences/AbsenceSupport.h"
#include "timerecording/employees/FerGenDialog.h"
#include "timerecording/employees/FerGenStore.h"
#include "platform/ValueKind.h"

namespace {

class FerGenTest : public AbsenceTest {
protected:
    void SetUp() override
    {
        AbsenceTest::SetUp();
        abteilung(1, "Bau");
        anderer("INSERT INTO WOCDATEN (WOC_ID, WOC_SDATUM, WOC_EDATUM, WOC_STD) VALUES (1, '2000-01-01', '2099-12-31', 42)");
    }
    void periode(int id, int mab, int prozent, const QDate& von, const QDate& bis)
    {
        anderer("INSERT INTO ANSDATEN (ANS_ID, ANS_MABID, ANS_PROZENT, ANS_SDATUM, ANS_EDATUM) VALUES (?, ?, ?, ?, ?)",
                {id, mab, prozent, von, bis.isValid() ? zdb::Value(bis) : zdb::Value()});
    }
    // The dialog for the personnel number and year, shown as the start balance opens it.
    std::unique_ptr<TFerGenDlg> oeffne(const QString& perNr, int jahr)
    {
        auto d = std::make_unique<TFerGenDlg>(form);
        d->PerNr = perNr;
        d->Jahr = jahr;
        d->Typ = 1;
        d->show();
        QCoreApplication::processEvents();
        return d;
    }
    static Decimal wert(QLineEdit* e) { return ValueKind::parseAmount(e->text(), 2, 18).value_or(Decimal(-1, 0)); }
    static Decimal d(const char* t) { return Decimal::parse(t); }
};

TEST_F(FerGenTest, PeriodsOfTheYearGiveDaysHoursAndDays)
{
    struct Fall {
        const char* warum;
        std::vector<std::tuple<int, QDate, QDate>> perioden;
        std::vector<std::tuple<int, const char*, const char*>> zeilen;   // days, hours, days of holiday
        const char* summe;
    };
    const Fall faelle[] = {
        {"a whole non-leap year at full time, 42 hours, 4 weeks",
         {{100, QDate(2025, 1, 1), QDate(2025, 12, 31)}}, {{365, "168.00", "20.00"}}, "168.00"},
        {"half the year at full time, the rest at half time",
         {{100, QDate(2025, 1, 1), QDate(2025, 6, 30)}, {50, QDate(2025, 7, 1), QDate(2025, 12, 31)}},
         {{181, "83.31", "9.92"}, {184, "42.35", "5.04"}}, "125.66"},
        {"joined on 1 September at 60 %, open-ended: 4 x 42 x 0.6 x 122/365 = 33.6921",
         {{60, QDate(2025, 9, 1), QDate()}}, {{122, "33.69", "4.01"}}, "33.69"},
        {"a period over three years is cut to the year",
         {{100, QDate(2024, 3, 1), QDate(2026, 2, 28)}}, {{365, "168.00", "20.00"}}, "168.00"},
    };
    int id = 0, mab = 0;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.warum);
        ++mab;
        mitarbeiter(mab, QString("MA %1").arg(mab), 1, QString("P%1").arg(mab));
        for (const auto& [prozent, von, bis] : f.perioden) periode(++id, mab, prozent, von, bis);
        auto dlg = oeffne(QString("P%1").arg(mab), 2025);
        for (size_t n = 0; n < f.zeilen.size(); ++n) {
            const auto& [tage, stunden, ftage] = f.zeilen[n];
            EXPECT_EQ(dlg->AD[n]->text(), QString::number(tage));
            EXPECT_EQ(wert(dlg->EWA[n]), d("42"));
            EXPECT_EQ(wert(dlg->FAS[n]), d(stunden));
            EXPECT_EQ(wert(dlg->FAT[n]), d(ftage));
        }
        EXPECT_EQ(wert(dlg->SAS), d(f.summe));
        EXPECT_EQ(dlg->Lstatus->text(), QString::fromUtf8("Werte gültig!"));
        ASSERT_TRUE(dlg->BtnUebernehmen->isEnabled());
        QTest::mouseClick(dlg->BtnUebernehmen, Qt::LeftButton);
        EXPECT_EQ(dlg->result(), QDialog::Accepted);
        EXPECT_EQ(dlg->Wert, d(f.summe));
    }
}

TEST_F(FerGenTest, FourPeriodsAndDaysWithoutWeeklyHours)
{
    mitarbeiter(1, "Amsler Anna", 1, "A1");
    periode(1, 1, 100, QDate(2025, 1, 1), QDate(2025, 3, 31));
    periode(2, 1, 80, QDate(2025, 4, 1), QDate(2025, 6, 30));
    periode(3, 1, 60, QDate(2025, 7, 1), QDate(2025, 9, 30));
    periode(4, 1, 40, QDate(2025, 10, 1), QDate(2025, 12, 31));
    auto dlg = oeffne("A1", 2025);
    EXPECT_EQ(dlg->ESDat[2]->text(), "01.07.2025");
    EXPECT_EQ(dlg->Lstatus->text(), QString::fromUtf8("Werte teilweise gültig aber unvollständig (manuell)!"));
    EXPECT_FALSE(dlg->BtnUebernehmen->isEnabled());

    // The firm's weekly hours end on 30 June: the days after count with 200 hours a day, an odd
    // figure that shows the weekly hours are missing.
    anderer("UPDATE WOCDATEN SET WOC_EDATUM = '2025-06-30'");
    EXPECT_EQ(FerGen::WochenStunden(QDate(2025, 7, 1), QDate(2025, 7, 31)), d("1000"));
    // 181 days of 42 and 184 of 1000 hours a week: (181 x 42 + 184 x 1000) / 365 = 524.94
    EXPECT_EQ(FerGen::WochenStunden(QDate(2025, 1, 1), QDate(2025, 12, 31)), d("524.94"));
}

TEST_F(FerGenTest, ARowChangedByHandIsComputedByItsButton)
{
    mitarbeiter(1, "Amsler Anna", 1, "A1");
    periode(1, 1, 100, QDate(2025, 1, 1), QDate(2025, 12, 31));
    auto dlg = oeffne("A1", 2025);
    // An end before the year's last day: the second row takes the rest of the year.
    tippen(dlg->EEDat[0], "30.06.2025");
    QTest::keyClick(dlg->EEDat[0], Qt::Key_Tab);
    EXPECT_TRUE(dlg->FAS[0]->text().isEmpty());
    EXPECT_EQ(dlg->ESDat[1]->text(), "01.07.2025");
    EXPECT_EQ(dlg->EEDat[1]->text(), "31.12.2025");
    tippen(dlg->EWA[1], "42");
    tippen(dlg->EA[1], "50");
    QTest::mouseClick(dlg->SB[0], Qt::LeftButton);
    QTest::mouseClick(dlg->SB[1], Qt::LeftButton);
    EXPECT_EQ(wert(dlg->SAS), d("125.66"));
    EXPECT_EQ(dlg->ASS->text(), "365");
    // An end before the start cannot be computed: the row stays empty and red.
    tippen(dlg->EEDat[1], "01.01.2025");
    QTest::mouseClick(dlg->SB[1], Qt::LeftButton);
    EXPECT_TRUE(dlg->FAS[1]->text().isEmpty());
    EXPECT_EQ(wert(dlg->SAS), d("83.31"));
    // Another number of weeks clears every row.
    tippen(dlg->FA100, "5");
    EXPECT_TRUE(dlg->SAS->text().isEmpty());
    EXPECT_FALSE(dlg->BtnUebernehmen->isEnabled());
}

}  // namespace
