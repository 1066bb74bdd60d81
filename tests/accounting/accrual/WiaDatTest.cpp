// The unbilled services: the threshold of 100 on exact amounts, the options, the total row and
// the print; VE, VP and BE of all projects at once equal to the per-project sums; the window
// shown at once and filled when its figures arrive, closed or recalculated while they are on
// their way.
#include "AccrualSupport.h"
#include "accounting/accrual/PrinterWiaDialog.h"
#include "accounting/accrual/WiaDatDialog.h"
#include "core/app/MainForm.h"
#include "platform/ValueKind.h"
#include "support/PrintSupport.h"
#include "support/WaitSupport.h"
#include <QtCore/QPointer>
#include <QtGui/QAction>
#include <QtWidgets/QPushButton>

namespace {

class WiaDatTest : public AccrualTest {
protected:
    using W = TWiaDatDlg;
    void SetUp() override
    {
        AccrualTest::SetUp();
        AktMenNr = 18;
        Men[18].MenRw = true;
        // VE 1'000, VP 2'000; BE = 10 h x 100 + external cost at 0 % (the expense row does not count).
        projekt(1, 26001, "Schulhaus", 1);
        position(11, 1, "010");
        zahlung(1, "1000.00", QDate(2026, 2, 1));
        zahlung(1, "2000.00");
        kosten(26001, 11, 2026, "10.00", "120.00");
        kosten(26001, 11, 2026, "50.00", "1.00", 1);
    }
    void TearDown() override
    {
        delete w;
        w = nullptr;
        TMainForm::ExecModal = [](QDialog& d) { return d.exec(); };
        AccrualTest::TearDown();
    }
    W* oeffne()
    {
        delete w;
        w = new W(nullptr);
        w->resize(1300, 600);
        w->show();
        w->FormActivate();
        QCoreApplication::processEvents();
        warte();
        return w;
    }
    // Until the figures of the last calculation are in the list.
    void warte() { ASSERT_TRUE(WaitUntil([this] { return !w->Laedt(); })); }
    QStringList liste() const
    {
        return zeilen(w->Sg1, {W::CKunde, W::CProNr, W::CBezeichnung, W::CVE, W::CVP, W::CBE, W::CDelta});
    }

    W* w = nullptr;
};

TEST_F(WiaDatTest, AProjectMoreThanOneHundredBehindIsListedWithTheTotal)
{
    extern_(1, 11, 1, QDate(2026, 3, 1), "100.01");
    PrintForTests druck;
    oeffne();
    EXPECT_EQ(w->windowTitle(), "Offene nicht verrechnete Leistungen (Abrechnechnung nach Aufwand)");
    EXPECT_EQ(liste(), QStringList({"Alpha AG|26001|Schulhaus|" + geld("1'000.00") + "|" + geld("2'000.00") + "|" +
                                        geld("1'100.01") + "|-100.01",
                                    "||||||", "Summen||||||-100.01"}));
    EXPECT_TRUE(w->HatSummenZeile());
    EXPECT_TRUE(w->BtnDrucken->isEnabled());
    EXPECT_TRUE(w->MnuDrucken->isEnabled());
    DriveModalDialog<TPrinterWiaDlg>(w->BtnDrucken, [](TPrinterWiaDlg& d) {
        EXPECT_EQ(d.windowTitle(), "Nicht verrechnete Leistungen drucken drucken");
        EXPECT_FALSE(d.Alle);
        QTest::mouseClick(d.BtnVorschau, Qt::LeftButton);
    });
    const QString chf = MFormat.currencySymbol() + "  ";
    for (const QString& t : {QString("Liste nicht verrechneter Leistungen"), QString("alle nicht abgeschlossenen Projekte"),
                             QString("Verrechnet [VE]"), QString("Summen"), chf + geld("1'100.01"), chf + "-100.01"})
        EXPECT_NE(PreviewLog::find(t), nullptr) << t.toStdString();
}

TEST_F(WiaDatTest, ExactlyOneHundredBehindIsNotListedAndPrintingIsOff)
{
    extern_(1, 11, 1, QDate(2026, 3, 1), "100.00");
    oeffne();
    EXPECT_EQ(liste(), QStringList());
    EXPECT_FALSE(w->HatSummenZeile());
    EXPECT_FALSE(w->BtnDrucken->isEnabled());
    EXPECT_FALSE(w->MnuDrucken->isEnabled());
}

TEST_F(WiaDatTest, ClosedProjectsCountOnlyWithTheOptionReleasedAndTheOrderFollowsTheOption)
{
    extern_(1, 11, 1, QDate(2026, 3, 1), "500.00");
    projekt(2, 26000, "Brücke", 2, 5, 5);   // closed, a lower number, customer Beta
    position(21, 2, "010", 2, 10);
    kosten(26000, 21, 2026, "3.00", "90.00");
    extern_(2, 21, 1, QDate(2026, 3, 1), "50.00");   // with 10 % surcharge
    projekt(3, 26002, "Halle", 1, 5, 1);             // ahead of its work: never listed
    zahlung(3, "5000.00", QDate(2026, 1, 1));
    const qint64 vorher = tabellen();
    oeffne();
    EXPECT_EQ(zeilen(w->Sg1, {W::CProNr}), QStringList({"26001", "", ""}));
    w->BtnAbgeschlossen->trigger();
    warte();
    // BE of 26000: 3 h x 87.35 + 50 x 1.10 = 317.05.
    EXPECT_EQ(zeilen(w->Sg1, {W::CProNr, W::CBE}), QStringList({"26000|317.05", "26001|" + geld("1'500.00"), "|", "|"}));
    w->BtnSortiert->trigger();
    warte();
    EXPECT_EQ(zeilen(w->Sg1, {W::CKunde}), QStringList({"Alpha AG", "Beta GmbH", "", "Summen"}));
    EXPECT_EQ(zeilen(w->Sg1, {W::CDelta}).last(), "-817.05");
    EXPECT_EQ(tabellen(), vorher);
}

// The sums of all projects at once against the per-project functions, on projects that test
// each rule of the value: positions without number, planned services done (status 3), external
// costs booked to another project's position, surcharges, rates with cents, no cost table.
TEST_F(WiaDatTest, AllProjectsAtOnceEqualTheSumsOfEachProject)
{
    projekt(2, 26002, "Brücke", 2, 5, 5);
    position(21, 2, "010", 2, 12);
    position(22, 2, zdb::Value(), 1, 0);   // without number: skipped
    position(23, 2, "030", zdb::Value(), 5);
    kosten(26002, 21, 2025, "7.25", "95.00");
    kosten(26002, 22, 2025, "4.00", "95.00");
    kosten(26002, 23, 2026, "1.50", "95.00");
    kosten(26002, 21, 2026, "3.00", "10.00", 1);
    extern_(2, 21, 2, QDate(2026, 1, 1), "333.33");
    extern_(2, 23, 4, QDate(2026, 1, 1), "10.10");
    extern_(2, 11, 4, QDate(2026, 1, 1), "70.00");   // another project's position
    geplant(2, 21, "2.50");
    geplant(2, 21, "8.00", 3);                       // done: not counted
    geplant(2, 23, "1.00", zdb::Value());
    zahlung(2, "12.34", QDate(2026, 1, 1));
    projekt(3, 26003, "Halle", 1, 5);                // no cost table
    position(31, 3, "010");
    geplant(3, 31, "4.00");
    zahlung(3, "99.99");
    projekt(4, 26004, "Werkhof", 1, 1);              // fixed price: the ordered amounts
    position(41, 4, "010");
    ausfuehren("INSERT INTO TPLDATEN (TPL_ID, TPL_PROID, TPL_NUMMER) VALUES (1, 4, 0)");
    ausfuehren("INSERT INTO BEBDATEN (BEB_ID, BEB_TPLID, BEB_PPOID, BEB_BETRAG) VALUES (1, 1, 41, 4321.05)");
    projekt(5, zdb::Value(), "Ohne Nummer", 1, 5);
    zahlung(5, "10.00", QDate(2026, 1, 1));

    for (bool nurAufwand : {true, false}) {
        // BebBetrag makes the missing tables: the count is taken anew before each round.
        const qint64 vorher = tabellen();
        const auto werte = pro->ProjektWerte({nurAufwand, false});
        EXPECT_EQ(tabellen(), vorher);
        EXPECT_EQ(werte.size(), nurAufwand ? 4 : 5);
        for (auto it = werte.cbegin(); it != werte.cend(); ++it) {
            SCOPED_TRACE(it.key());
            EXPECT_EQ(it->VE, pro->VerBetrag(it.key()));
            EXPECT_EQ(it->VP, pro->GplBetrag(it.key()));
            EXPECT_EQ(it->BE, pro->BebBetrag(it.key()));
            EXPECT_EQ(it->BE.scale(), 2);
        }
    }
    EXPECT_EQ(pro->ProjektWerte({true, true}).size(), 3);   // 26002 is closed
}

}  // namespace

namespace {

TEST_F(WiaDatTest, WithClosedProjectsThePrintSaysSoAndAFailingStatementEmptiesTheList)
{
    extern_(1, 11, 1, QDate(2026, 3, 1), "500.00");
    PrintForTests druck;
    oeffne();
    w->BtnAbgeschlossen->trigger();
    warte();
    DriveModalDialog<TPrinterWiaDlg>(w->BtnDrucken, [](TPrinterWiaDlg& d) {
        EXPECT_TRUE(d.Alle);
        QTest::mouseClick(d.BtnVorschau, Qt::LeftButton);
    });
    EXPECT_NE(PreviewLog::find("alle Projekte (auch die abgeschlossenen)"), nullptr);
    // Another workstation leaves a cost table the statement cannot read.
    projekt(2, 26002, "Brücke", 2);
    ausfuehren("CREATE TABLE P26002KOSTEN (PKO_ID INTEGER)");
    MsgBox::clearShown();
    w->FormActivate();
    warte();
    EXPECT_EQ(liste(), QStringList());
    EXPECT_FALSE(w->HatSummenZeile());
    EXPECT_FALSE(w->BtnDrucken->isEnabled());
    EXPECT_EQ(MsgBox::shownTexts().size(), 1);
}

}  // namespace

namespace {

// A few projects on both sides of the threshold, open and closed, of two customers.
class WiaDatLadenTest : public WiaDatTest {
protected:
    void SetUp() override
    {
        WiaDatTest::SetUp();
        extern_(1, 11, 1, QDate(2026, 3, 1), "500.00");
        projekt(2, 26000, "Brücke", 2, 5, 5);
        position(21, 2, "010", 2, 10);
        kosten(26000, 21, 2026, "3.00", "90.00");
        extern_(2, 21, 1, QDate(2026, 3, 1), "50.00");
        projekt(3, 26003, "Halle", 2);
        position(31, 3, "010", 1);
        kosten(26003, 31, 2025, "12.50", "100.00");
        zahlung(3, "50.00", QDate(2026, 1, 1));
        projekt(4, 26004, "Werkhof", 1);
        position(41, 4, "010", 1);
        geplant(4, 41, "0.5");   // 50 behind: not listed
    }
    // The window's rows as the store reads them on the program's own attachment, as the window
    // read them before it had its own.
    QStringList direkt(bool nurOffene, bool nachKunde)
    {
        QStringList l;
        auto g = [](const Decimal& d) { return ValueKind::amountText(d, 2, MFormat); };
        for (const WiaZeile& z : WiaDatStore(dm->IB1).Liste(nurOffene, nachKunde))
            l << QStringList{z.Kunde, z.ProNr, z.Bezeichnung, g(z.VE), g(z.VP), g(z.BE), g(z.Delta())}.join('|');
        return l;
    }
    W* neu()
    {
        delete w;
        w = new W(nullptr);
        w->resize(1300, 600);
        w->show();
        return w;
    }
};

TEST_F(WiaDatLadenTest, TheWindowShowsAtOnceAndThenTheRowsOfTheDirectRead)
{
    struct Fall { bool alle, nachKunde; const char* warum; };
    const Fall faelle[] = {
        {false, false, "open projects by number, as opened"},
        {true, false, "closed ones too"},
        {true, true, "closed ones too, by customer"},
        {false, true, "open projects by customer"},
    };
    neu();
    int dialoge = 0;
    TMainForm::ExecModal = [&dialoge](QDialog&) { ++dialoge; return 0; };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.warum);
        w->BtnAbgeschlossen->setChecked(!f.alle);
        w->BtnSortiert->setChecked(f.nachKunde);
        w->FormActivate();
        // At once: no rows yet (not those of the options before), nothing to print.
        EXPECT_TRUE(w->Laedt());
        EXPECT_EQ(liste(), QStringList());
        EXPECT_FALSE(w->BtnDrucken->isEnabled());
        EXPECT_FALSE(w->MnuDrucken->isEnabled());
        w->BtnDruckenClick();
        EXPECT_EQ(dialoge, 0);
        warte();
        const QStringList d = direkt(!f.alle, f.nachKunde);
        ASSERT_FALSE(d.isEmpty());
        const QStringList l = liste();
        EXPECT_EQ(l.mid(0, l.size() - 2), d);
        EXPECT_TRUE(w->HatSummenZeile());
        EXPECT_TRUE(w->BtnDrucken->isEnabled());
    }
    EXPECT_EQ(zeilen(w->Sg1, {W::CProNr}), QStringList({"26001", "26003", "", ""}));
}

TEST_F(WiaDatLadenTest, ClosingOrRecalculatingWhileTheFiguresAreOnTheirWayIsSafe)
{
    // Options changed and the window activated again while the first read runs: the list shows
    // the figures of the last choice only.
    neu();
    w->FormActivate();
    ASSERT_TRUE(w->Laedt());
    w->BtnAbgeschlossen->trigger();
    w->BtnSortiert->trigger();
    w->FormActivate();
    warte();
    const QStringList l = liste();
    EXPECT_EQ(l.mid(0, l.size() - 2), direkt(false, true));

    // Deleted while reading: nothing arrives afterwards.
    w->FormActivate();
    ASSERT_TRUE(w->Laedt());
    delete w;
    w = nullptr;
    for (int i = 0; i < 20; ++i) QTest::qWait(5);

    // Closed as the user closes it while reading: the read ends with the close, not only when the
    // window is deleted later.
    neu();
    w->FormActivate();
    ASSERT_TRUE(w->Laedt());
    QPointer<W> zu = w;
    EXPECT_TRUE(w->close());
    EXPECT_FALSE(w->Laedt());
    EXPECT_EQ(liste(), QStringList());
    // A child window deletes itself when closed.
    EXPECT_TRUE(WaitUntil([&zu] { return zu.isNull(); }));
    w = zu;

    // Opened again, the figures come as always.
    oeffne();
    EXPECT_EQ(zeilen(w->Sg1, {W::CProNr}), QStringList({"26001", "26003", "", ""}));
}

}  // namespace
