// The payment overview per customer and the list print, from the debtor list.
#include "DebtorsSupport.h"
#include "accounting/debtors/DebDatDialog.h"
#include "accounting/debtors/DebDatStore.h"
#include "accounting/debtors/DebFilDialog.h"
#include "accounting/debtors/DebInfDialog.h"
#include "accounting/debtors/PrinterDebDialog.h"
#include "core/print/PrnLbDialog.h"
#include "platform/ValueKind.h"
#include "support/PrintSupport.h"
#include <QtGui/QAction>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

namespace {

// Opens the debtor window and starts from it the two dialogs that evaluate its list: the payment
// overview, read back as text rows, and the list print, checked through the log of its preview.
// Invoices or a filter file that a test adds are written before oeffne, so that the window finds
// them when it loads. TearDown deletes the window before the base fixture is taken down.
class DebDialogeTest : public DebtorsTest {
protected:
    void SetUp() override
    {
        DebtorsTest::SetUp();
        AktMenNr = 15;
        Men[15].MenRw = true;
    }
    void TearDown() override
    {
        delete w;
        w = nullptr;
        DebtorsTest::TearDown();
    }
    TDebDatDlg* oeffne()
    {
        // Does not delete an earlier window, so a test may call it once.
        w = new TDebDatDlg(nullptr);
        w->resize(1300, 600);
        w->show();
        return w;
    }
    QStringList uebersicht()
    {
        QStringList l;
        // The rows are collected while the dialog is open, since its grid is gone after
        // BtnAbbrechen. The title comes first, then the grid from row 1, including the blank row
        // above the sums.
        DriveModalDialog<TDebInfDlg>(w->BtnStatistik, [&](TDebInfDlg& d) {
            l << d.windowTitle();
            for (int r = 1; r < d.SgDat->rowCount(); ++r) {
                QStringList z;
                for (int c = 0; c < 4; ++c) z << d.SgDat->cell(c, r).trimmed();
                l << z.join('|');
            }
            QTest::mouseClick(d.BtnAbbrechen, Qt::LeftButton);
        });
        return l;
    }
    TDebDatDlg* w = nullptr;
};

TEST_F(DebDialogeTest, ThePaymentOverviewAveragesDaysWithDecimalsAndLeavesOutCustomersWithoutPayments)
{
    rechnung(5, 1, "R-E", QDate(2025, 1, 1), "600.00", QDate(2025, 1, 21));   // Alpha: paid after 20 days
    DebFilter f;
    f.StartDatum = QDate(2025, 1, 1);
    f.EndDatum = QDate(2025, 4, 30);
    // Marks the end as chosen. Otherwise it would follow the current day and the title would not
    // show 30.04.2025.
    f.EndeGewaehlt = true;
    DebDatStore::SchreibeFilter(TDebDatDlg::FilterDatei(), f);
    oeffne();
    // Alpha's amount covers paid and unpaid invoices, 1000 + 750 + 400 + 600 = 2750, but its days
    // come from the two paid ones: (37 + 20) / 2 = 28.50. The days run from the invoice date to
    // the payment, not from the due date.
    const QString alpha = TDBPro::ErstelleKnrNr(1001), beta = TDBPro::ErstelleKnrNr(1002);
    // Alpha: C after 37 days, E after 20: 28.50; Beta only unpaid: "--", and not in the mean.
    EXPECT_EQ(uebersicht().join('#').toStdString(), QStringList({"Übersicht Zahlungseingang vom 01.01.2025 bis 30.04.2025",
                                         alpha + "|Alpha AG / 8000 Zürich|" + geld("2'750.00") + "|28.50",
                                         beta + "|Beta GmbH / 3000 Bern|" + geld("2'500.00") + "|--", "|||",
                                         "|Summen:|" + geld("5'250.00") + "|28.50"}).join('#').toStdString());
    // With no customer there is no mean at all, which is different from a mean of zero days.
    EXPECT_EQ(DebDatStore::MittelDerKunden({}), std::nullopt);
}

TEST_F(DebDialogeTest, AnInvoiceOfAProjectWithoutCustomerHasItsOwnOverviewRow)
{
    // The null value leaves the project without a customer. Its invoice is paid after 10 days and
    // has to appear in the rows and in the sums, 4650 + 100 = 4750.
    projekt(4, 25004, "Intern", zdb::Value(), 1);
    rechnung(6, 4, "R-F", QDate(2025, 3, 20), "100.00", QDate(2025, 3, 30));
    oeffne();
    const QStringList l = uebersicht();
    // Title, two customers, the row without customer, the blank row and the sums make six. The
    // fixed indexes below depend on this, hence the ASSERT.
    ASSERT_EQ(l.size(), 6);
    EXPECT_EQ(l[3], "|(ohne Kunde)|100.00|10.00");
    EXPECT_EQ(l[5], "|Summen:|" + geld("4'750.00") + "|23.50");   // (37 + 10) / 2
}

TEST_F(DebDialogeTest, TheListPrintShowsTheRowsAndTheSumLinesOfTheState)
{
    // Has to exist before the print dialog opens, as it provides the preview that the checks read.
    PrintForTests druck;
    oeffne();
    DriveModalDialog<TPrinterDebDlg>(w->BtnDrucken, [](TPrinterDebDlg& d) {
        EXPECT_EQ(d.windowTitle(), "Debitorenliste drucken");
        QTest::mouseClick(d.BtnVorschau, Qt::LeftButton);
    });
    EXPECT_EQ(druck.pp().totalPages(), 1);
    for (const char* t : {"Debitorenliste", "Alle Debitoren", "alle Mitarbeiter", "allen Kunden", "Rechnungsstellung",
                          "Zusatzinformationen", "R-A", "R-B", "R-C", "R-D", "31.03.2025", "15 Tage", "Brücke",
                          "Summe aller Debitoren :", "Summe offener Debitoren :", "Summe verfallener Debitoren :"})
        EXPECT_NE(PreviewLog::find(t), nullptr) << t;
    const auto* alle = PreviewLog::find("Summe aller Debitoren :");
    const auto* offen = PreviewLog::find("Summe offener Debitoren :");
    // Both pointers are dereferenced next, and find gives null for a text that was not printed.
    ASSERT_TRUE(alle && offen);
    // The two sums stand on consecutive lines, 50 units apart.
    EXPECT_EQ(offen->rect.top() - alle->rect.top(), 50);
    for (const char* betrag : {"4'650.00", "4'250.00", "1'750.00"}) {
        const QString t = ValueKind::currencyText(Decimal::parse(betrag).rescaled(2), 2, MFormat);
        EXPECT_NE(PreviewLog::find(t), nullptr) << betrag;
    }
    // Rows in the order of the list: B above D.
    EXPECT_LT(PreviewLog::find("R-B")->rect.top(), PreviewLog::find("R-D")->rect.top());

    // Overdue only: one sum line.
    DriveModalDialog<TDebFilDlg>(w->BtnFilter, [](TDebFilDlg& d) {
        d.RB3->click();
        QTest::mouseClick(d.BtnBeenden, Qt::LeftButton);
    });
    DriveModalDialog<TPrinterDebDlg>(w->BtnDrucken, [](TPrinterDebDlg& d) { QTest::mouseClick(d.BtnVorschau, Qt::LeftButton); });
    // The log now answers for the second preview alone; the lines found in the first one must be
    // gone. B is due on 01.05., so it is not overdue and drops out too.
    EXPECT_EQ(PreviewLog::find("Summe aller Debitoren :"), nullptr);
    EXPECT_EQ(PreviewLog::find("Summe offener Debitoren :"), nullptr);
    EXPECT_NE(PreviewLog::find("Summe verfallener Debitoren :"), nullptr);
    EXPECT_NE(PreviewLog::find("Alle verfallen Debitoren"), nullptr);
    EXPECT_EQ(PreviewLog::find("R-B"), nullptr);
}

TEST_F(DebDialogeTest, ALongListRunsOverPagesWithTheHeadOnEach)
{
    PrintForTests druck;
    // Ids from 100 keep clear of the fixture's invoices. The numbers are padded to three digits,
    // L-000 to L-079, so that no number is part of another.
    for (int i = 0; i < 80; ++i) rechnung(100 + i, 2, QString("L-%1").arg(i, 3, 10, QChar('0')), QDate(2024, 1, 1).addDays(i), "10.00");
    oeffne();
    DriveModalDialog<TPrinterDebDlg>(w->BtnDrucken, [](TPrinterDebDlg& d) { QTest::mouseClick(d.BtnVorschau, Qt::LeftButton); });
    const int seiten = druck.pp().totalPages();
    // The exact number of pages depends on the layout, so the test asks for at least two and uses
    // the actual count from there on.
    EXPECT_GE(seiten, 2);
    for (int s = 1; s <= seiten; ++s) EXPECT_NE(PreviewLog::find("Rechnungsstellung", s), nullptr) << s;
    // Every invoice once; the sums on the last page only.
    for (int i = 0; i < 80; ++i) EXPECT_NE(PreviewLog::find(QString("L-%1").arg(i, 3, 10, QChar('0'))), nullptr);
    // The sums close the list, so they must stand on the last page.
    EXPECT_EQ(PreviewLog::pageOf("Summe aller Debitoren :"), seiten);
}

}  // namespace
