// The payroll print dialogs as a user drives them: a run in check is completed by "Drucken" and by
// "Vorschau" of all its payslips, not by one employee's payslip; an empty run
// and an employee without payslip print and complete nothing; payslips another workstation
// generated are printed and counted; a single payslip never completes its run; the year lists of
// the employee's payslips and of the annual report; the transfer list's option caption.
#include "PayPrintSupport.h"
#include "accounting/payroll/PrinterAhvDialog.h"
#include "accounting/payroll/PrinterLLiDialog.h"
#include "accounting/payroll/PrinterLonDialog.h"
#include "accounting/payroll/PrinterLuwDialog.h"
#include "core/data/DmMabDb.h"
#include "core/messages/MessAlgText.h"
#include "core/print/PrnPrevDialog.h"
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

namespace {

class LonDruckDialogTest : public PayPrintTest {
protected:
    void SetUp() override
    {
        PayPrintTest::SetUp();
        PrinterSystem::printer().setOutputFileName(tmp.filePath("druck.pdf"));
    }
    std::unique_ptr<TPrinterLonDlg> lon(int typ, int lgnId, int lolId = 0)
    {
        auto d = std::make_unique<TPrinterLonDlg>(nullptr);
        d->Typ = typ;
        d->LgnId = lgnId;
        d->LolId = lolId;
        d->show();
        return d;
    }
    static QStringList items(QComboBox* cb)
    {
        QStringList l;
        for (int i = 0; i < cb->count(); ++i) l << cb->itemText(i);
        return l;
    }
    QTemporaryDir tmp;
};

TEST_F(LonDruckDialogTest, PreviewingOrPrintingTheWholeRunCompletesIt)
{
    sql("INSERT INTO LONDATEN (LON_ID, LON_MABID, LON_SPESEN) VALUES (1, 1, 87.43)");
    auto spesen = [&] { return testdb::wert(*db, "SELECT LON_SPESEN FROM LONDATEN WHERE LON_MABID = 1").toDecimal(2).toString(2); };
    struct Fall {
        const char* was;
        bool vorschau;
    };
    // "Vorschau" completes the run before the preview shows, just as "Drucken" does: whatever the
    // user then does in the preview (close it, save a PDF to mail) the run is completed once.
    for (const Fall& f : {Fall{"Vorschau", true}, Fall{"Drucken", false}}) {
        SCOPED_TRACE(f.was);
        sql("UPDATE LGNDATEN SET LGN_STATUS = 1 WHERE LGN_ID = 1");
        sql("UPDATE LONDATEN SET LON_SPESEN = 87.43 WHERE LON_MABID = 1");
        auto d = lon(1, 1);
        EXPECT_EQ(d->windowTitle(), "Lohndaten drucken");
        EXPECT_TRUE(d->RB1->isChecked());
        EXPECT_EQ(d->RB1->text(), "  Lohnlisten vom (31.03.2025 März 2025) drucken. Alle (2) Mitarbeiter");
        EXPECT_EQ(d->RB2->text(), "  Lohnlisten eines Mitarbeiters drucken");
        EXPECT_EQ(items(d->CBMab), QStringList({"Brunner Lea", "Keller Anna"}));
        MsgBox::clearShown();
        QTest::mouseClick(f.vorschau ? d->BtnVorschau : d->BtnDrucken, Qt::LeftButton);
        // Nothing said but the preview itself.
        EXPECT_EQ(MsgBox::shownTexts(), f.vorschau ? QStringList({"Druckvorschau Lohnlisten drucken"}) : QStringList());
        if (f.vorschau) {
            EXPECT_EQ(PrnPrevDlg->Titel, "Lohnlisten drucken");
            EXPECT_EQ(pp().totalPages(), 2);
            EXPECT_EQ(status(1), 2) << "completed before the preview is closed";
            MsgBox::queueFileName(tmp.filePath("lohn.pdf"));
            PrnPrevDlg->SB2->click();
            EXPECT_GT(QFileInfo(tmp.filePath("lohn.pdf")).size(), 0);
            PrnPrevDlg->reject();
        } else {
            EXPECT_EQ(pp().finishedPages(), 2);
            EXPECT_GT(QFileInfo(tmp.filePath("druck.pdf")).size(), 0);
        }
        EXPECT_EQ(status(1), 2);
        EXPECT_TRUE(d->Abgeschlossen());
        // The expenses paid with the run are no longer open, in the same unit, and only once.
        EXPECT_EQ(spesen(), "0.00");
    }
    // A second preview of the completed run (opened on it before) changes nothing more.
    auto d = lon(1, 1);
    QTest::mouseClick(d->BtnVorschau, Qt::LeftButton);
    EXPECT_EQ(status(1), 2);
    EXPECT_EQ(spesen(), "0.00");
}

TEST_F(LonDruckDialogTest, OneEmployeesPayslipPreviewedOrPrintedLeavesTheRunInCheck)
{
    for (bool vorschau : {true, false}) {
        SCOPED_TRACE(vorschau ? "Vorschau" : "Drucken");
        auto d = lon(1, 1);
        d->RB2->setChecked(true);
        d->CBMab->setCurrentIndex(d->CBMab->findText("Keller Anna"));
        QTest::mouseClick(vorschau ? d->BtnVorschau : d->BtnDrucken, Qt::LeftButton);
        if (vorschau) {
            EXPECT_EQ(pp().totalPages(), 1);
            PrnPrevDlg->SB1->click();   // printed from the preview's own "Drucken"
        } else {
            EXPECT_EQ(pp().finishedPages(), 1);
        }
        EXPECT_EQ(status(1), 1);
        EXPECT_FALSE(d->Abgeschlossen());
    }
}

TEST_F(LonDruckDialogTest, AnEmptyRunAndAnEmployeeWithoutPayslipPrintAndCompleteNothing)
{
    lauf(2, "Leer", QDateTime(QDate(2025, 4, 30), QTime(8, 0)), 1);
    auto d = lon(1, 2);
    EXPECT_EQ(d->CBMab->count(), 0);
    QTest::mouseClick(d->BtnDrucken, Qt::LeftButton);
    ASSERT_EQ(MsgBox::shownTexts().size(), 1);
    EXPECT_EQ(MsgBox::shownTexts()[0], "Der Lohnlauf \"Leer\" hat keine Lohnabrechnungen. Es wird nichts gedruckt.");
    EXPECT_EQ(status(2), 1);
    EXPECT_EQ(pp().finishedPages(), 0);
    EXPECT_TRUE(d->isVisible());
    QTest::mouseClick(d->BtnAbbrechen, Qt::LeftButton);

    // One employee: the payslip is deleted at another workstation after the dialog listed it.
    MsgBox::clearShown();
    d = lon(1, 1);
    d->RB2->setChecked(true);
    d->CBMab->setCurrentIndex(d->CBMab->findText("Keller Anna"));
    testdb::ausfuehren(*db, "DELETE FROM LOLDATEN WHERE LOL_ID = 1");
    QTest::mouseClick(d->BtnDrucken, Qt::LeftButton);
    ASSERT_EQ(MsgBox::shownTexts().size(), 1);
    EXPECT_EQ(MsgBox::shownTexts()[0],
              "Für \"Keller Anna\" gibt es im Lohnlauf \"März 2025\" keine Lohnabrechnung. Es wird nichts gedruckt.");
    EXPECT_EQ(status(1), 1);
    EXPECT_EQ(pp().finishedPages(), 0);

    // The other one prints alone and leaves the run in check.
    MsgBox::clearShown();
    d->CBMab->setCurrentIndex(d->CBMab->findText("Brunner Lea"));
    QTest::mouseClick(d->BtnDrucken, Qt::LeftButton);
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty());
    EXPECT_EQ(pp().finishedPages(), 1);
    EXPECT_EQ(status(1), 1);
}

TEST_F(LonDruckDialogTest, ARunGeneratedAtAnotherWorkstationPrintsInFullAndIsCompleted)
{
    // The program's payroll datasets are open before the other workstation writes.
    mitarbeiter(3, "Aebi Marc", "1003", "", "1990-01-01");
    TDBMab mab(*dm);
    mab.OeffneLohnDaten();
    lauf(7, "Mai 2025", QDateTime(QDate(2025, 5, 31), QTime(16, 0)), 1, db.get());
    adult(20, 7, 1, db.get());
    young(21, 7, 2, db.get());
    young(22, 7, 3, db.get());

    auto d = lon(1, 7);
    EXPECT_EQ(d->RB1->text(), "  Lohnlisten vom (31.05.2025 Mai 2025) drucken. Alle (3) Mitarbeiter");
    QTest::mouseClick(d->BtnDrucken, Qt::LeftButton);
    EXPECT_EQ(pp().finishedPages(), 3);
    EXPECT_EQ(status(7), 2);

    // Deleted at the other workstation while the dialog was open: said so, nothing printed.
    lauf(8, "Juni 2025", QDateTime(QDate(2025, 6, 30), QTime(16, 0)), 1, db.get());
    adult(23, 8, 1, db.get());
    d = lon(1, 8);
    testdb::ausfuehren(*db, "DELETE FROM LOLDATEN WHERE LOL_LGNID = 8");
    testdb::ausfuehren(*db, "DELETE FROM LGNDATEN WHERE LGN_ID = 8");
    MsgBox::clearShown();
    QTest::mouseClick(d->BtnDrucken, Qt::LeftButton);
    EXPECT_EQ(MsgBox::shownTexts(), QStringList({"Der Lohnlauf wurde zwischenzeitlich von einem andern Benutzer gelöscht."}));
}

TEST_F(LonDruckDialogTest, ARunHeldOrCompletedAtAnotherWorkstationIsNotCompletedTwice)
{
    // Another workstation holds the run's row in an open transaction: X-3, the run stays in check.
    auto andere = tdb->attach();
    {
        zdb::Transaction haelt(*andere);
        zdb::execute(haelt, "UPDATE LGNDATEN SET LGN_BEZEICHNUNG = 'März 2025 (geprüft)' WHERE LGN_ID = 1");
        auto d = lon(1, 1);
        MsgBox::clearShown();
        QTest::mouseClick(d->BtnDrucken, Qt::LeftButton);
        EXPECT_EQ(MsgBox::shownTexts(), QStringList({AlgMeldungText(3)}));
        EXPECT_FALSE(d->Abgeschlossen());
        haelt.rollback();
    }
    EXPECT_EQ(status(1), 1);

    // Completed there after this dialog was opened: printed, and left as the other one made it.
    auto d = lon(1, 1);
    testdb::ausfuehren(*db, "UPDATE LGNDATEN SET LGN_STATUS = 2 WHERE LGN_ID = 1");
    MsgBox::clearShown();
    QTest::mouseClick(d->BtnDrucken, Qt::LeftButton);
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty());
    EXPECT_EQ(pp().finishedPages(), 2);
    EXPECT_EQ(status(1), 2);
}

TEST_F(LonDruckDialogTest, PayslipsThatCameAfterThePrintKeepTheRunInCheck)
{
    // Completing asks the database which of the run's payslips were not among those printed.
    LonDruckStore store(dm->IB1);
    EXPECT_TRUE(store.NichtGedruckt(1, {1, 2}).empty());
    mitarbeiter(3, "Aebi Marc", "1003", "", "1990-01-01");
    young(30, 1, 3, db.get());
    const auto fehlend = store.NichtGedruckt(1, {1, 2});
    ASSERT_EQ(fehlend.size(), 1u);
    EXPECT_EQ(fehlend[0].Name, "Aebi Marc");
}

TEST_F(LonDruckDialogTest, ASinglePayslipNeverCompletesItsRun)
{
    auto d = lon(2, 1, 1);
    EXPECT_FALSE(d->RB1->isEnabled());
    EXPECT_TRUE(d->RB2->isChecked());
    EXPECT_FALSE(d->CBMab->isVisible());
    EXPECT_EQ(d->RB1->text(), "  Lohnlisten vom (31.03.2025 März 2025) drucken. Alle (2) Mitarbeiter");
    EXPECT_EQ(d->RB2->text(), "  Lohnliste von (Keller Anna) drucken");
    QTest::mouseClick(d->BtnDrucken, Qt::LeftButton);
    EXPECT_EQ(pp().finishedPages(), 1);
    EXPECT_EQ(status(1), 1);
}

TEST_F(LonDruckDialogTest, TheEmployeesYearListOffersTheYearsWithThePreviousOneChosen)
{
    struct Fall { const char* setting; QStringList jahre; const char* gewaehlt; };
    const Fall faelle[] = {
        {"2019", {"2019", "2020", "2021", "2022", "2023", "2024", "2025"}, "2024"},
        {"2025", {"2025"}, "2025"},    // one year: that one, never an empty choice
        {"abc", {}, "2024"},           // no year: from 1999
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.setting);
        setting(60, f.setting);
        TPrinterLLiDlg d(nullptr);
        d.MabId = 1;
        d.show();
        if (!f.jahre.isEmpty()) EXPECT_EQ(items(d.CB1), f.jahre);
        else EXPECT_EQ(d.CB1->itemText(0), "1999");
        EXPECT_EQ(d.CB1->currentText(), f.gewaehlt);
        EXPECT_EQ(d.LMab->text(), "  Lohnabrechnungen von (Keller Anna) für das Jahr");
    }

    // 2025 holds the March payslip; 2024 none: said, nothing printed.
    TPrinterLLiDlg d(nullptr);
    d.MabId = 1;
    d.show();
    d.CB1->setCurrentIndex(d.CB1->findText("2024"));
    QTest::mouseClick(d.BtnVorschau, Qt::LeftButton);
    EXPECT_EQ(MsgBox::shownTexts().size(), 1);
    d.CB1->setCurrentIndex(d.CB1->findText("2025"));
    QTest::mouseClick(d.BtnVorschau, Qt::LeftButton);
    EXPECT_EQ(pp().totalPages(), 1);
    EXPECT_NE(finde("März 2025"), nullptr);

    TPrinterLLiDlg unbekannt(nullptr);
    unbekannt.MabId = 99;
    unbekannt.show();
    EXPECT_EQ(unbekannt.LMab->text(), "  Lohnabrechnungen von (<unbekannt>) für das Jahr");
}

TEST_F(LonDruckDialogTest, TheAnnualReportAndTheTransferListDialogs)
{
    setting(60, "2021");
    TPrinterAhvDlg a(nullptr);
    a.show();
    EXPECT_EQ(a.windowTitle(), "Lohnmeldung  \"Jahreslohn SVA\"");
    EXPECT_EQ(items(a.CBJahr), QStringList({"2025", "2024", "2023", "2022", "2021"}));
    EXPECT_EQ(a.CBJahr->currentIndex(), 0);
    QTest::mouseClick(a.BtnVorschau, Qt::LeftButton);
    EXPECT_EQ(PrnPrevDlg->Titel, "Lohnmeldung  \"Jahreslohn SVA\"");
    EXPECT_NE(finde("Lohnmeldeliste SVA für das Jahr 2025 per 31.12.2025"), nullptr);

    sql("UPDATE LGNDATEN SET LGN_STATUS = 2 WHERE LGN_ID = 1");
    TPrinterLuwDlg u(nullptr);
    u.LgnId = 1;
    u.show();
    EXPECT_EQ(u.windowTitle(), "Lohnüberweisungsliste drucken");
    EXPECT_EQ(u.RB1->text(), "  März 2025 / Auszahlung: 31.03.2025 drucken");
    QTest::mouseClick(u.BtnDrucken, Qt::LeftButton);
    EXPECT_NE(finde(geld("7251.70")), nullptr);
    EXPECT_GT(QFileInfo(tmp.filePath("druck.pdf")).size(), 0);

    TPrinterLuwDlg weg(nullptr);
    weg.LgnId = 42;
    weg.show();
    EXPECT_EQ(weg.RB1->text(), "  Da scheint was schiefgelaufen zu sein....");
}

}  // namespace
