#include "SheetSupport.h"
#include "core/messages/MessAlgText.h"
#include "platform/StringGrid.h"
#include "timerecording/sheet/GeheZuDialog.h"
#include "timerecording/sheet/MabAusDialog.h"
#include "timerecording/sheet/MessZefText.h"
#include "timerecording/sheet/ProPosDialog.h"
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>

namespace {

// Amsler (100): week 24 with 40 h on the customer project and 5 h of internal administration;
// week 25 with 16 h on the customer project (and 12.50 rail expenses) and 8 h of holiday.
class ZeitErfDlgTest : public SheetTest {
protected:
    void SetUp() override
    {
        SheetTest::SetUp();
        zeile(1, "100", 24, 0, 3, {"8", "8", "8", "8", "8"});
        zeile(2, "100", 24, 1, 1, {nullptr, nullptr, nullptr, nullptr, "5"});
        zeile(3, "100", 25, 0, 3, {"8", "8"}, "12.50");
        zeile(4, "100", 25, 1, 2, {nullptr, nullptr, "8"});
        zeile(5, "200", 25, 0, 3, {"7"});
    }
};

TEST_F(ZeitErfDlgTest, OwnRecordingShowsTotalsPagesAndHandsInTheWeek)
{
    oeffne(0, 12);
    EXPECT_EQ(fenster->Caption(), "Zeiterfassung von Amsler Anna");
    EXPECT_EQ(fenster->findChild<QLabel*>("LblMab")->text(), "Zeiterfassung von:");
    EXPECT_FALSE(fenster->findChild<QAction*>("TbMitarbeiter")->isVisible());
    EXPECT_EQ(fenster->Jahr(), 2025);
    EXPECT_EQ(fenster->KW(), 25);
    EXPECT_TRUE(fenster->findChild<QLabel*>("LblKw")->text().startsWith("Kalenderwoche 25 vom 16.06.2025-22.06.2025")) << fenster->findChild<QLabel*>("LblKw")->text().toStdString();
    EXPECT_EQ(zeilen()->cell(0, 2), "4711");
    EXPECT_EQ(zeilen()->cell(3, 3), QString());   // no work text on the holiday line
    EXPECT_EQ(zeilen()->cell(7, 3), "8.00");

    // Week 25 as first shown: week 24 is not yet recomputed, so it starts from 10 h.
    struct Erwartet { const char* feld; const char* wert; };
    const Erwartet zuerst[] = {
        {"EdSoll", "40.00"}, {"EdIst", "24.00"},        // 16 on the project + 8 holiday
        {"EdGlazAlt", "10.00"}, {"EdGlazNeu", "-6.00"}, // 10 + 24 - 40
        {"EdGlazAend", "-16.00"},
        {"EdFerAlt", "2.00"}, {"EdFerNeu", "1.92"},     // no weekly hours stored: days of 100 h
        {"EdProd", "66.67"},                            // 16 of 24 h productive
    };
    for (const Erwartet& e : zuerst) {
        SCOPED_TRACE(e.feld);
        EXPECT_EQ(fenster->findChild<QLineEdit*>(e.feld)->text(), e.wert);
    }
    EXPECT_EQ(tagSumme(0)->text(), "8.00");
    EXPECT_EQ(tagSumme(2)->text(), "8.00");
    EXPECT_EQ(tagSumme(3)->text(), "0.00");
    EXPECT_EQ(fenster->findChild<QLabel*>("PnlWoche")->text(), "24.00");
    EXPECT_EQ(fenster->findChild<QLabel*>("PnlSpesen")->text(), "12.50");
    EXPECT_EQ(spalte("ZEF_ISTSTD", "100", 25), "24.00");
    EXPECT_EQ(spalte("ZEF_FERIST", "100", 25), "8.00");
    EXPECT_EQ(spalte("ZEF_FERNEU", "100", 25), "192.00");

    QTest::mouseClick(fenster->findChild<QToolButton*>("BtnLinks"), Qt::LeftButton);
    EXPECT_EQ(fenster->KW(), 24);
    EXPECT_EQ(fenster->findChild<QLineEdit*>("EdIst")->text(), "45.00");
    EXPECT_EQ(fenster->findChild<QLineEdit*>("EdGlazNeu")->text(), "15.00");   // 10 + 45 - 40
    EXPECT_EQ(fenster->findChild<QLineEdit*>("EdProd")->text(), "88.89");      // 40 of 45

    // Back: leaving week 24 carried its balance into week 25.
    QTest::mouseClick(fenster->findChild<QToolButton*>("BtnRechts"), Qt::LeftButton);
    EXPECT_EQ(fenster->KW(), 25);
    EXPECT_EQ(fenster->findChild<QLineEdit*>("EdGlazAlt")->text(), "15.00");
    EXPECT_EQ(fenster->findChild<QLineEdit*>("EdGlazNeu")->text(), "-1.00");
    EXPECT_EQ(spalte("ZEF_GLAZNEU", "100", 25), "-1.00");

    waehleStatus(1);
    EXPECT_EQ(spalte("ZEF_STATUS", "100", 25), "1");
    EXPECT_EQ(spalte("ZEF_PRUEFER", "100", 25), "null");
    // An employee cannot approve his own week: "Geprüft" falls back to "In Prüfung".
    waehleStatus(2);
    EXPECT_EQ(spalte("ZEF_STATUS", "100", 25), "1");
    EXPECT_EQ(fenster->findChild<QComboBox*>("CbStatus")->currentIndex(), 1);
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty()) << MsgBox::shownTexts().join("\n").toStdString();

    // Leaving the sheet carries the balance on: week 26 starts from -1.
    fenster->close();
    EXPECT_EQ(spalte("ZEF_GLAZALT", "100", 26), "-1.00");
}

TEST_F(ZeitErfDlgTest, CheckerApprovesAndAStaleSheetCannotUndoABookedWeek)
{
    anderswo("UPDATE Z25DATEN SET ZEF_STATUS = 1 WHERE ZEF_PERNR = '100' AND ZEF_KW = 25");
    AktPwPerNr = "900";   // the checker is no employee: the sheet shows the first active one
    oeffne(2, 19);
    EXPECT_EQ(fenster->Caption(), "Prüfen derZeiterfassung von Amsler Anna");
    EXPECT_TRUE(fenster->findChild<QAction*>("TbMitarbeiter")->isVisible());
    EXPECT_EQ(fenster->findChild<QComboBox*>("CbStatus")->currentText(), "In Prüfung");
    EXPECT_TRUE(fenster->findChild<QComboBox*>("CbStatus")->isEnabled());

    waehleStatus(2);
    EXPECT_EQ(spalte("ZEF_STATUS", "100", 25), "2");
    EXPECT_EQ(spalte("ZEF_PRUEFER", "100", 25), "Zaugg Zora");
    EXPECT_NE(spalte("ZEF_PRUEDAT", "100", 25), "null");
    EXPECT_EQ(fenster->findChild<QLabel*>("LblPruefer")->text(), "Zaugg Zora");

    // Another workstation books the week meanwhile; this sheet still shows "Geprüft".
    anderswo("UPDATE Z25DATEN SET ZEF_STATUS = 3 WHERE ZEF_PERNR = '100' AND ZEF_KW = 25");
    waehleStatus(0);
    EXPECT_EQ(spalte("ZEF_STATUS", "100", 25), "3");
    EXPECT_EQ(spalte("ZEF_PRUEFER", "100", 25), "Zaugg Zora");
    ASSERT_EQ(MsgBox::shownTexts().size(), 1);
    EXPECT_EQ(MsgBox::shownTexts().front(), AlgMeldungText(3));
    EXPECT_EQ(fenster->findChild<QComboBox*>("CbStatus")->currentText(), "Verrechnet");
    EXPECT_FALSE(fenster->findChild<QComboBox*>("CbStatus")->isEnabled());
}

TEST_F(ZeitErfDlgTest, AnApprovedWeekKeepsItsStoredTotals)
{
    anderswo("UPDATE Z25DATEN SET ZEF_STATUS = 2, ZEF_ISTSTD = 30 WHERE ZEF_PERNR = '100' AND ZEF_KW = 25");
    oeffne(0, 12);
    EXPECT_EQ(spalte("ZEF_ISTSTD", "100", 25), "30.00");
    EXPECT_EQ(fenster->findChild<QLineEdit*>("EdIst")->text(), "30.00");
    EXPECT_FALSE(fenster->findChild<QComboBox*>("CbStatus")->isEnabled());   // own recording: approved is final
}

TEST_F(ZeitErfDlgTest, CentralRecordingPicksAnotherEmployee)
{
    oeffne(1, 22);
    EXPECT_EQ(fenster->Caption(), "Zentrale Zeiterfassung von Amsler Anna");
    EXPECT_EQ(fenster->findChild<QLabel*>("LblMab")->text(), "Zentrale Erfassung von: ");
    QStringList gelistet;
    TMainForm::ExecModal = [&](QDialog& d) {
        auto* dlg = qobject_cast<TMabAusDlg*>(&d);
        EXPECT_NE(dlg, nullptr);
        if (!dlg) return 0;
        EXPECT_EQ(dlg->MabId, 1);
        dlg->show();
        EXPECT_EQ(dlg->windowTitle(), "Mitarbeiterauswahl Zeiterfassung");
        int brunner = -1;
        for (int r = 1; r < dlg->SgMab->rowCount(); ++r) {
            gelistet << dlg->SgMab->cell(0, r);
            if (dlg->SgMab->cell(0, r) == "Brunner Beat") brunner = r;
        }
        EXPECT_EQ(dlg->SgMab->currentRow(), 1);   // Amsler, the one shown
        if (brunner < 0) return 0;
        QApplication::processEvents();
        // A double click: the first press and release, then the second click.
        const QPoint p = dlg->SgMab->visualItemRect(dlg->SgMab->item(brunner, 0)).center();
        QTest::mouseClick(dlg->SgMab->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(dlg->SgMab->viewport(), Qt::LeftButton, {}, p);
        return dlg->result();
    };
    fenster->findChild<QAction*>("TbMitarbeiter")->trigger();
    EXPECT_EQ(gelistet, QStringList({"Amsler Anna", "Brunner Beat"}));   // Chappuis records no time
    EXPECT_EQ(fenster->PerNr(), "200");
    EXPECT_EQ(fenster->Caption(), "Zentrale Zeiterfassung von Brunner Beat");
    EXPECT_EQ(fenster->findChild<QLabel*>("PnlName")->text(), " Brunner Beat");
    EXPECT_EQ(fenster->findChild<QLineEdit*>("EdIst")->text(), "7.00");
    EXPECT_EQ(zeilen()->cell(5, 2), "7.00");
}

TEST_F(ZeitErfDlgTest, OwnRecordingWithoutAnEmployeeSaysSoAndCloses)
{
    AktPwPerNr = "900";
    oeffne(0, 12);
    ASSERT_EQ(MsgBox::shownTexts().size(), 1);
    EXPECT_EQ(MsgBox::shownTexts().front(), ZefMeldungText(4, "900"));
    // The window closes itself after its message, on a timer: wait for that, however long the
    // clock makes it.
    EXPECT_TRUE(QTest::qWaitFor([this] { return fenster.isNull() || !fenster->isVisible(); }, 5000));
}

TEST_F(ZeitErfDlgTest, AWeekWithoutItsRowCannotBeEdited)
{
    // Added after the yearly tables were prepared: no week rows.
    mitarbeiter(4, "400", "Dubois Dora", 1, 2, QDate(2025, 1, 1));
    AktPwPerNr = "400";
    oeffne(0, 12);
    EXPECT_FALSE(fenster->Woche().has_value());
    EXPECT_FALSE(fenster->findChild<QComboBox*>("CbStatus")->isEnabled());
    EXPECT_TRUE(fenster->findChild<QLabel*>("LblHinweis")->isVisible());
    EXPECT_EQ(MsgBox::shownTexts().size(), 1);
    // Paging on in the same year does not ask again, and no other row is written.
    QTest::mouseClick(fenster->findChild<QToolButton*>("BtnLinks"), Qt::LeftButton);
    EXPECT_EQ(MsgBox::shownTexts().size(), 1);
    EXPECT_EQ(wert("SELECT COUNT(*) FROM Z25DATEN WHERE ZEF_PERNR = '400'").toInt(), 0);
    EXPECT_EQ(spalte("ZEF_ISTSTD", "100", 25), "0.00");
}

TEST_F(ZeitErfDlgTest, PersonnelNumbersDifferingInCaseShareTheirWeekRows)
{
    // A user "abc" came first, so the week rows carry "abc"; the employee is "ABC".
    ausfuehren("INSERT INTO BENDATEN (BEN_ID, BEN_NAME, BEN_SEGID, BEN_PERNR) VALUES (51, 'Ernst Emil', 77, 'abc')");
    mitarbeiter(5, "ABC", "Ernst Emil", 1, 2, QDate(2024, 1, 1));
    zef->CheckZeitErfassTabellen(false, true);
    ASSERT_EQ(wert("SELECT COUNT(*) FROM Z25DATEN WHERE ZEF_PERNR = 'abc'").toInt(), 53);
    ASSERT_EQ(wert("SELECT COUNT(*) FROM Z25DATEN WHERE ZEF_PERNR = 'ABC'").toInt(), 0);
    zeile(9, "abc", 25, 0, 3, {"6"});
    AktPwPerNr = "ABC";
    oeffne(0, 12);
    ASSERT_TRUE(fenster->Woche().has_value());
    EXPECT_EQ(fenster->findChild<QLineEdit*>("EdIst")->text(), "6.00");
    EXPECT_EQ(spalte("ZEF_ISTSTD", "abc", 25), "6.00");
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty());
}

TEST_F(ZeitErfDlgTest, PagingStaysInsideTheRangeOfYears)
{
    oeffne(0, 12);
    fenster->GeheZu(2025, 1);
    QTest::mouseClick(fenster->findChild<QToolButton*>("BtnLinks"), Qt::LeftButton);
    EXPECT_EQ(fenster->Jahr(), 2024);
    EXPECT_EQ(fenster->KW(), 52);   // 2024 has 52 weeks
    fenster->GeheZu(2024, 1);
    EXPECT_FALSE(fenster->findChild<QToolButton*>("BtnLinks")->isEnabled());   // first year of the range
    fenster->GeheZu(2025, 52);
    EXPECT_FALSE(fenster->findChild<QToolButton*>("BtnRechts")->isEnabled());  // the last year is reached by the go-to only
    fenster->GeheZu(2024, 52);
    EXPECT_TRUE(fenster->findChild<QToolButton*>("BtnRechts")->isEnabled());
    QTest::mouseClick(fenster->findChild<QToolButton*>("BtnRechts"), Qt::LeftButton);
    EXPECT_EQ(fenster->Jahr(), 2025);
    EXPECT_EQ(fenster->KW(), 1);
    // A year outside the range is not taken.
    fenster->GeheZu(2023, 5);
    EXPECT_EQ(fenster->Jahr(), 2025);
    EXPECT_FALSE(wert("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'Z23DATEN'").toInt());
}

TEST(ZefMeldungTextTest, TagsAndArguments)
{
    EXPECT_EQ(ZefMeldungText(4, "123"),
              "(Meldung M-4) Der angemeldete Benutzer hat die Personalnummer <123>. Zu dieser Personalnummer existiert kein "
              "Mitarbeiter im Mitarbeiterverzechnis! Das Formular wird geschlossen!");
    EXPECT_EQ(ZefMeldungText(3, "12", "Amsler Anna"),
              "(Meldung M-3) Soll der Wochenbericht <12> des Mitarbeiters <Amsler Anna> wirklich zurückgesetzt werden ?");
    EXPECT_EQ(ZefMeldungText(1), "(Meldung M-1) Soll die angewählte Zeile wirklich gelöscht werden ?");
    EXPECT_EQ(ZefMeldungText(0), QString());
    EXPECT_EQ(ZefMeldungText(6), QString());
}

TEST(ZefSummenTest, ProductivityAndUndistributedHours)
{
    ZefWoche w;
    w.soll = Decimal(4000, 2);
    w.glazAlt = Decimal(1000, 2);
    w.abz = Decimal(800, 2);
    auto zeile = [](const QString& proNr, const char* mo) {
        ZefZeile z;
        z.proNummer = proNr;
        z.proId = 5;
        z.tage[0] = Decimal::parse(mo);
        return z;
    };
    struct Fall { const char* produktiv; const char* intern; const char* erwartet; };
    const Fall faelle[] = {
        {"30", "10", "75.00"}, {"20", "20", "50.00"}, {"40", "0", "100.00"}, {"0", "0", "0.00"}, {"0", "40", "0.00"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.erwartet);
        const ZefSummen s =
            BerechneZefSummen({zeile("4711", f.produktiv), zeile("1", f.intern)}, std::nullopt, "1", w, true);
        EXPECT_EQ(s.produktivitaet.toString(2), f.erwartet);
    }
    // 10 + 45 - 40 - 8 paid out.
    const ZefSummen s = BerechneZefSummen({zeile("4711", "45")}, std::nullopt, "1", w, true);
    EXPECT_EQ(s.glazNeu.toString(2), "7.00");
    // With day times: 8 h on Monday and 7.5 on its lines leaves 0.50 undistributed.
    std::array<Decimal, 7> tage{};
    for (auto& t : tage) t = Decimal(0, 2);
    tage[0] = Decimal(800, 2);
    const ZefSummen t = BerechneZefSummen({zeile("4711", "7.5")}, tage, "1", w, true);
    EXPECT_EQ(t.tag[0].toString(2), "0.50");
    EXPECT_EQ(t.ist.toString(2), "8.00");
}

}  // namespace

namespace {

TEST_F(ZeitErfDlgTest, GoToWeekTakesTheChosenWeekOrKeepsTheShownOne)
{
    oeffne(0, 12);
    // 2026 has 53 weeks, 2025 52: week 53 becomes 52 when the year changes.
    TMainForm::ExecModal = [](QDialog& d) {
        auto* g = qobject_cast<TGeheZuDlg*>(&d);
        EXPECT_NE(g, nullptr);
        if (!g) return 0;
        g->show();
        EXPECT_EQ(g->CbJahr->count(), 3);   // the range 2024..2026
        EXPECT_EQ(g->CbKw->currentText(), "25");
        g->CbJahr->setCurrentText("2026");
        g->CbJahrChange();
        EXPECT_EQ(g->CbKw->count(), 53);
        g->CbKw->setCurrentText("53");
        g->CbJahr->setCurrentText("2025");
        g->CbJahrChange();
        EXPECT_EQ(g->CbKw->count(), 52);
        EXPECT_EQ(g->CbKw->currentText(), "52");
        QTest::mouseClick(g->BtnUebernehmen, Qt::LeftButton);
        return g->result();
    };
    fenster->findChild<QAction*>("TbGeheZu")->trigger();
    EXPECT_EQ(fenster->Jahr(), 2025);
    EXPECT_EQ(fenster->KW(), 52);

    TMainForm::ExecModal = [](QDialog& d) {
        auto* g = qobject_cast<TGeheZuDlg*>(&d);
        if (!g) return 0;
        g->show();
        g->CbJahr->setCurrentText("2024");
        g->CbJahrChange();
        QTest::mouseClick(g->BtnAbbrechen, Qt::LeftButton);
        EXPECT_EQ(g->JahrNeu, 2025);
        EXPECT_EQ(g->KwNeu, 52);
        return g->result();
    };
    fenster->findChild<QAction*>("TbGeheZu")->trigger();
    EXPECT_EQ(fenster->Jahr(), 2025);
    EXPECT_EQ(fenster->KW(), 52);
}

}  // namespace

namespace {

TEST_F(ZeitErfDlgTest, PositionFactorAndRowsFromTheLinesGrid)
{
    QTemporaryDir shared;
    PfadDB = shared.path();
    for (int ppo : {1, 2, 3}) ausfuehren("INSERT INTO ZEPDATEN (ZEP_ID, ZEP_PPOID) VALUES (?, ?)", {ppo, ppo});
    oeffne(0, 12);
    auto doppelklick = [&](int row, int col) {
        QApplication::processEvents();
        const QPoint p = zeilen()->visualRect(zeilen()->model()->index(row, col)).center();
        QTest::mouseClick(zeilen()->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(zeilen()->viewport(), Qt::LeftButton, {}, p);
    };
    // An empty row gets a line by choosing its position.
    TMainForm::ExecModal = [](QDialog& d) {
        auto* p = qobject_cast<TProPosDlg*>(&d);
        EXPECT_NE(p, nullptr);
        if (!p) return 0;
        p->show();
        EXPECT_EQ(p->PPOID, 0);
        for (int r = 1; r < p->SgPos->rowCount(); ++r)
            if (p->SgPos->cell(4, r) == "Administration") p->SgPosDblClick(r);
        return p->result();
    };
    doppelklick(4, 1);
    EXPECT_EQ(zeilen()->cell(3, 4), "Administration");
    EXPECT_EQ(zeilen()->cell(4, 4), "1.00");
    EXPECT_EQ(wert("SELECT ZPO_POS FROM P25DATEN WHERE ZPO_PERNR = '100' AND ZPO_KW = 25 AND ZPO_PPOID = 1").toInt(), 2);

    doppelklick(2, 4);
    EXPECT_EQ(zeilen()->cell(4, 2), "1.25");
    doppelklick(2, 4);
    EXPECT_EQ(zeilen()->cell(4, 2), "1.50");

    // M-1 answered No keeps everything; Yes deletes the line and the others move up.
    zeilen()->setCurrentCell(2, 3);
    MsgBox::queueAnswer(MsgBox::mrNo);
    fenster->findChild<QAction*>("PmLoeschen")->trigger();
    EXPECT_EQ(wert("SELECT COUNT(*) FROM P25DATEN WHERE ZPO_PERNR = '100' AND ZPO_KW = 25").toInt(), 3);
    MsgBox::queueAnswer(MsgBox::mrYes);
    fenster->findChild<QAction*>("PmLoeschen")->trigger();
    EXPECT_EQ(MsgBox::shownTexts().last(), ZefMeldungText(1));
    EXPECT_EQ(wert("SELECT LIST(ZPO_POS) FROM (SELECT ZPO_POS FROM P25DATEN WHERE ZPO_PERNR = '100' AND ZPO_KW = 25 "
                   "ORDER BY ZPO_POS)").toString(), "0,1");
    EXPECT_EQ(fenster->findChild<QLineEdit*>("EdIst")->text(), "8.00");   // only the holiday line and the empty one are left

    // Approved at another workstation: the factor is not changed, the sheet shows the new status.
    anderswo("UPDATE Z25DATEN SET ZEF_STATUS = 2 WHERE ZEF_PERNR = '100' AND ZEF_KW = 25");
    doppelklick(2, 4);
    EXPECT_EQ(wert("SELECT ZPO_AZEIT FROM P25DATEN WHERE ZPO_PERNR = '100' AND ZPO_KW = 25 AND ZPO_POS = 0").toInt(), 100);
    EXPECT_EQ(fenster->findChild<QComboBox*>("CbStatus")->currentText(), "Geprüft");
    EXPECT_FALSE(fenster->findChild<QAction*>("PmLoeschen")->isEnabled());
}

TEST_F(ZeitErfDlgTest, ANewLineRefusedForARealConflictStaysOnScreenAndIsOfferedAgain)
{
    QTemporaryDir shared;
    PfadDB = shared.path();
    ausfuehren("INSERT INTO ZEPDATEN (ZEP_ID, ZEP_PPOID) VALUES (1, 1)");
    oeffne(0, 12);
    auto doppelklick = [&](int row, int col) {
        QApplication::processEvents();
        const QPoint p = zeilen()->visualRect(zeilen()->model()->index(row, col)).center();
        QTest::mouseClick(zeilen()->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(zeilen()->viewport(), Qt::LeftButton, {}, p);
    };
    int angeboten = -1;
    TMainForm::ExecModal = [&angeboten](QDialog& d) {
        auto* p = qobject_cast<TProPosDlg*>(&d);
        if (!p) return 0;
        p->show();
        angeboten = p->PPOID;
        for (int r = 1; r < p->SgPos->rowCount(); ++r)
            if (p->SgPos->cell(4, r) == "Administration") p->SgPosDblClick(r);
        return p->result();
    };
    const QString anzahlZeilen = "SELECT COUNT(*) FROM P25DATEN WHERE ZPO_PERNR = '100' AND ZPO_KW = 25";
    const int vorher = wert(anzahlZeilen).toInt();
    // Another workstation holds the week (its approval is being saved): X-3, the chosen position
    // stays in its row.
    auto andere = tdb->attach();
    zdb::Transaction gehalten(*andere);
    ASSERT_EQ(zdb::execute(gehalten, "UPDATE Z25DATEN SET ZEF_STATUS = ZEF_STATUS WHERE ZEF_PERNR = '100' AND ZEF_KW = 25"), 1);
    MsgBox::clearShown();
    doppelklick(6, 1);
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{AlgMeldungText(3)});
    EXPECT_EQ(zeilen()->cell(3, 6), "Administration");
    EXPECT_EQ(wert(anzahlZeilen).toInt(), vorher);
    gehalten.rollback();
    // Chosen there again, the picker offers it; saved now.
    MsgBox::clearShown();
    doppelklick(6, 1);
    EXPECT_EQ(angeboten, 1);
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty()) << MsgBox::shownTexts().join("\n").toStdString();
    EXPECT_EQ(wert(anzahlZeilen).toInt(), vorher + 1);
}

}  // namespace

namespace {

TEST_F(ZeitErfDlgTest, DayTimesGiveTheActualHoursAndCarryTheBalanceOn)
{
    mitarbeiter(6, "600", "Frei Fritz", 1, 3, QDate(2024, 1, 1));   // records day times
    zef->CheckZeitErfassTabellen(false, true);
    ausfuehren("UPDATE Z25DATEN SET ZEF_SOLLSTD = 40 WHERE ZEF_PERNR = '600'");
    AktPwPerNr = "600";
    oeffne(0, 12);
    ASSERT_TRUE(fenster->Tageszeiten());
    ASSERT_TRUE(tage()->isVisible());
    EXPECT_EQ(fenster->findChild<QLabel*>("LblSumme")->text(), "Nicht verteilte Std.");
    auto tippe = [&](int col, int row, const QString& text) {
        StringGrid* g = tage();
        g->setCurrentCell(row, col);
        g->edit(g->model()->index(row, col));
        QLineEdit* ed = nullptr;
        for (QLineEdit* e : g->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible()) ed = e;
        ASSERT_NE(ed, nullptr);
        ed->selectAll();
        QTest::keyClicks(ed, text);
        QTest::keyClick(ed, Qt::Key_Return);
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    tippe(1, 1, "0800");
    tippe(1, 2, "0045");
    tippe(1, 3, "1715");
    EXPECT_EQ(tage()->cell(1, 6), "08:30");   // 17:15 - 0:45 - 8:00
    EXPECT_EQ(fenster->findChild<QLineEdit*>("EdIst")->text(), "8.50");
    EXPECT_EQ(tagSumme(0)->text(), "8.50");   // not yet on lines
    EXPECT_EQ(spalte("ZEF_ISTSTD", "600", 25), "8.50");

    // Hours of 24 or more are refused where typed; nothing is stored.
    tippe(2, 1, "2500");
    ASSERT_FALSE(MsgBox::shownTexts().isEmpty());
    EXPECT_TRUE(MsgBox::shownTexts().last().contains("unter 24"));
    EXPECT_EQ(wert("SELECT COUNT(*) FROM GLZ25DATEN WHERE GLZ_PERNR = '600'").toInt(), 1);
    EXPECT_EQ(tage()->cell(2, 1), QString());

    // Another workstation changes the day's start meanwhile: the entry typed over the one shown
    // is refused with X-3, the stored time stays and shows; typed again it is written knowingly.
    // A change of another time of the day is kept beside the entry.
    anderswo("UPDATE GLZ25DATEN SET GLZ_START = '07:00' WHERE GLZ_PERNR = '600'");
    MsgBox::clearShown();
    tippe(1, 1, "0730");
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{AlgMeldungText(3)});
    EXPECT_EQ(wert("SELECT GLZ_START FROM GLZ25DATEN WHERE GLZ_PERNR = '600'").toTime(), QTime(7, 0));
    EXPECT_EQ(tage()->cell(1, 1), "07:00");
    anderswo("UPDATE GLZ25DATEN SET GLZ_KPLUS = '00:15' WHERE GLZ_PERNR = '600'");
    MsgBox::clearShown();
    tippe(1, 1, "0800");
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty()) << MsgBox::shownTexts().join("|").toStdString();
    EXPECT_EQ(wert("SELECT GLZ_START FROM GLZ25DATEN WHERE GLZ_PERNR = '600'").toTime(), QTime(8, 0));
    EXPECT_EQ(tage()->cell(1, 4), "00:15");
    EXPECT_EQ(tage()->cell(1, 6), "08:45");
    anderswo("UPDATE GLZ25DATEN SET GLZ_KPLUS = NULL, GLZ_SUMME = '08:30' WHERE GLZ_PERNR = '600'");
    tippe(1, 3, "1715");   // the same time again: nothing to write, the day as stored now

    // Leaving the week carries the balance into the weeks after it.
    QTest::mouseClick(fenster->findChild<QToolButton*>("BtnRechts"), Qt::LeftButton);
    for (int kw : {26, 27, 28}) {
        SCOPED_TRACE(kw);
        EXPECT_EQ(spalte("ZEF_GLAZALT", "600", kw), "-31.50");   // 0 + 8.5 - 40
    }
    EXPECT_EQ(fenster->findChild<QLineEdit*>("EdGlazAlt")->text(), "-31.50");

    // Back in week 25, the day's entries are deleted after M-5.
    QTest::mouseClick(fenster->findChild<QToolButton*>("BtnLinks"), Qt::LeftButton);
    tage()->setCurrentCell(1, 1);
    MsgBox::queueAnswer(MsgBox::mrYes);
    fenster->findChild<QAction*>("PmTagLoeschen")->trigger();
    EXPECT_EQ(MsgBox::shownTexts().last(), ZefMeldungText(5));
    EXPECT_EQ(wert("SELECT COUNT(*) FROM GLZ25DATEN WHERE GLZ_PERNR = '600'").toInt(), 0);
    EXPECT_EQ(fenster->findChild<QLineEdit*>("EdIst")->text(), "0.00");
}

}  // namespace

namespace {

TEST_F(ZeitErfDlgTest, WithoutTheWriteRightTheSheetOnlyShows)
{
    Men[12].MenRw = false;
    oeffne(0, 12);
    EXPECT_EQ(fenster->windowTitle(), "Zeiterfassung von Amsler Anna (RO)");
    EXPECT_FALSE(fenster->findChild<QComboBox*>("CbStatus")->isEnabled());
    EXPECT_FALSE(fenster->findChild<QAction*>("PmVorwoche")->isEnabled());
    EXPECT_FALSE(fenster->findChild<QAction*>("TbSollStd")->isEnabled());
    // The totals are shown, not written.
    EXPECT_EQ(fenster->findChild<QLineEdit*>("EdIst")->text(), "0.00");
    EXPECT_EQ(spalte("ZEF_ISTSTD", "100", 25), "0.00");
}

}  // namespace

namespace {

// A picture of the sheet with day times, for a look by eye at the two-line day heads of the
// day-times grid: run under Xvfb with ZELTO_SHOT_GLAZ set to the file to write (skipped otherwise).
TEST_F(ZeitErfDlgTest, ScreenshotOfTheDayTimes)
{
    const QString datei = qEnvironmentVariable("ZELTO_SHOT_GLAZ");
    if (datei.isEmpty()) GTEST_SKIP() << "ZELTO_SHOT_GLAZ not set";
    mitarbeiter(6, "600", "Frei Fritz", 1, 3, QDate(2024, 1, 1));
    zef->CheckZeitErfassTabellen(false, true);
    AktPwPerNr = "600";
    oeffne(0, 12);
    ASSERT_TRUE(tage()->isVisible());
    fenster->resize(1280, 800);
    for (int k = 0; k < 20; ++k) {
        QApplication::processEvents();
        QTest::qWait(20);
    }
    // Every day head shows its whole day name and date.
    const QFontMetrics fm(tage()->font());
    for (int c = 1; c <= 7; ++c)
        for (const QString& zeile : tage()->cell(c, 0).split('\n'))
            EXPECT_LE(fm.horizontalAdvance(zeile), tage()->columnWidth(c)) << zeile.toStdString();
    EXPECT_GE(tage()->rowHeight(0), 2 * fm.lineSpacing());
    ASSERT_TRUE(fenster->grab().save(datei));
}

}  // namespace
