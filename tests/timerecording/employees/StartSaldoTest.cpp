// The start balances of a year: the flextime and holiday dialogs opened by "Setzen" of a year's
// row, what they show from the year before, the balance stored in week 1 and carried through the
// year's weeks and, by the next year's dialog, into the next year; a second workstation at work
// meanwhile.
#include "../absences/AbsenceSupport.h"
#include "core/forms/ChildWindow.h"
#include "core/messages/MessAlgText.h"
#include "platform/ValueKind.h"
#include "timerecording/employees/FerGenDialog.h"
#include "timerecording/employees/FerSetDialog.h"
#include "timerecording/employees/GlzSetDialog.h"

namespace {

using Art = SaldoSetStore::Art;

class StartSaldoTest : public AbsenceTest {
protected:
    void SetUp() override
    {
        AbsenceTest::SetUp();
        anderer("UPDATE SYSDATEN SET SYS_PARWERT = '2025' WHERE SYS_ID = 60");
        anderer("UPDATE SYSDATEN SET SYS_PARWERT = '2026' WHERE SYS_ID = 61");
        anderer("INSERT INTO WOCDATEN (WOC_ID, WOC_SDATUM, WOC_EDATUM, WOC_STD) VALUES (1, '2000-01-01', '2099-12-31', 40)");
        abteilung(1, "Bau");
        mitarbeiter(1, "Amsler Anna", 1, "A1");
        anderer("UPDATE MABDATEN SET MAB_STARTZEF = '2025-01-01' WHERE MAB_ID = 1");
        dm->IBQSys.open();
        DBZef->CheckZeitErfassTabellen(true, true);
        // Every week of both years lies in the past.
        DBZef->Jetzt = [] { return QDateTime(QDate(2027, 6, 1), QTime(12, 0)); };
    }
    void TearDown() override
    {
        DBZef->Jetzt = [] { return QDateTime::currentDateTime(); };
        AbsenceTest::TearDown();
    }

    void woche(int jahr, int kw, const char* spalten)
    {
        anderer(QString("UPDATE Z%1DATEN SET %2 WHERE ZEF_PERNR = 'A1' AND ZEF_KW = ?").arg(jahr % 100).arg(spalten), {kw});
    }
    QString spalte(int jahr, const char* name, int kw, const QString& perNr = "A1")
    {
        const zdb::Value v = wert(QString("SELECT %1 FROM Z%2DATEN WHERE ZEF_PERNR = ? AND ZEF_KW = ?").arg(name).arg(jahr % 100),
                                  {perNr, kw});
        return v.isNull() ? QString("null") : v.toDecimal(2).toString();
    }
    bool tabelle(const QString& name)
    {
        return anzahl("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?", {name}) == 1;
    }

    // "Setzen" of the year's row; the dialog that opens is driven by `drive` (which clicks one of
    // its buttons) and its modal result returned.
    template <class D>
    bool setzen(Art art, int jahr, const std::function<void(D&)>& drive, QWidget* owner = nullptr)
    {
        gezeigt = false;
        TMainForm::ExecModal = [&](QDialog& dlg) {
            auto* d = qobject_cast<D*>(&dlg);
            EXPECT_NE(d, nullptr);
            if (!d) return int(QDialog::Rejected);
            gezeigt = true;
            d->show();
            QCoreApplication::processEvents();
            drive(*d);
            const int r = d->result();
            d->hide();
            return r;
        };
        return StartwertSetzen(owner ? owner : form, art, "A1", jahr);
    }
    static void klick(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    static QString zahl(const char* t) { return ValueKind::numberText(Decimal::parse(t), 2); }
    bool gezeigt = false;
};

TEST_F(StartSaldoTest, FlextimeStartBalanceIsCarriedThroughTheYearAndIntoTheNext)
{
    // 2025: week 1 +5, week 2 -10, week 10 +4 with 1 hour paid out; no other week has hours.
    woche(2025, 1, "ZEF_ISTSTD = 45");
    woche(2025, 2, "ZEF_ISTSTD = 30");
    woche(2025, 10, "ZEF_ISTSTD = 44, ZEF_ABZSTD = 1");
    woche(2026, 1, "ZEF_ISTSTD = 38");

    // The first year of the tables: nothing before it to show or carry, and no table made for it.
    MsgBox::queueAnswer(MsgBox::mrYes);   // this test's own attachment counts as another user
    EXPECT_TRUE(setzen<TGlzSetDlg>(Art::Gleitzeit, 2025, [](TGlzSetDlg& d) {
        EXPECT_EQ(d.windowTitle(), "Startsaldo Gleitzeit eingeben");
        EXPECT_EQ(d.L0->text(), "Endwert Gleitzeitsaldo 2024:");
        EXPECT_EQ(d.L1->text(), "Startwert Gleitzeitsaldo 2025:");
        EXPECT_EQ(d.Ed0->text(), "--- ");
        EXPECT_FALSE(d.BtnUebertrag->isEnabled());
        EXPECT_EQ(d.Ed1->text(), zahl("0"));
        tippen(d.Ed1, "12.5");
        klick(d.BtnUebernehmen);
    }));
    EXPECT_EQ(MsgBox::shownTexts().value(0), AlgMeldungText(99, "1"));
    EXPECT_FALSE(tabelle("Z24DATEN"));

    struct Erwartet { int kw; const char *alt, *neu; };
    const Erwartet e2025[] = {
        {1, "12.50", "17.50"},    // 12.50 + 45 - 40
        {2, "17.50", "7.50"},     // 30 - 40
        {9, "7.50", "7.50"},      // no hours: unchanged
        {10, "7.50", "10.50"},    // + 44 - 40 - 1 paid out
        {52, "10.50", "10.50"},
        {53, "10.50", "10.50"},   // 2025 has 52 weeks: week 53 only holds the balance
    };
    for (const Erwartet& x : e2025) {
        SCOPED_TRACE(x.kw);
        EXPECT_EQ(spalte(2025, "ZEF_GLAZALT", x.kw), x.alt);
        EXPECT_EQ(spalte(2025, "ZEF_GLAZNEU", x.kw), x.neu);
        EXPECT_EQ(spalte(2025, "ZEF_SOLLSTD", x.kw), x.kw == 53 ? "0.00" : "40.00");
    }

    // 2026 takes the end of 2025 by "Übertrag letzt. Jahr".
    MsgBox::queueAnswer(MsgBox::mrYes);
    EXPECT_TRUE(setzen<TGlzSetDlg>(Art::Gleitzeit, 2026, [](TGlzSetDlg& d) {
        EXPECT_EQ(d.Ed0->text(), zahl("10.5"));
        EXPECT_EQ(d.Ed1->text(), zahl("0"));
        klick(d.BtnUebertrag);
        EXPECT_EQ(d.Ed1->text(), zahl("10.5"));
        klick(d.BtnUebernehmen);
    }));
    const Erwartet e2026[] = {{1, "10.50", "8.50"}, {2, "8.50", "8.50"}, {53, "8.50", "8.50"}};
    for (const Erwartet& x : e2026) {
        SCOPED_TRACE(x.kw);
        EXPECT_EQ(spalte(2026, "ZEF_GLAZALT", x.kw), x.alt);
        EXPECT_EQ(spalte(2026, "ZEF_GLAZNEU", x.kw), x.neu);
    }

    // Opened again, the dialog shows what is stored.
    MsgBox::queueAnswer(MsgBox::mrYes);
    EXPECT_FALSE(setzen<TGlzSetDlg>(Art::Gleitzeit, 2026, [](TGlzSetDlg& d) {
        EXPECT_EQ(d.Ed1->text(), zahl("10.5"));
        klick(d.BtnAbbrechen);
    }));
}

TEST_F(StartSaldoTest, HolidayStartBalanceIsTheRestPlusTheEntitlement)
{
    woche(2025, 5, "ZEF_FERIST = 16");
    woche(2026, 3, "ZEF_FERIST = 8");
    anderer("INSERT INTO ANSDATEN (ANS_ID, ANS_MABID, ANS_PROZENT, ANS_SDATUM, ANS_EDATUM) VALUES (1, 1, 100, '2025-01-01', NULL)");

    // The first year reads nothing before it: the rest is 0.00 and no table is made.
    MsgBox::queueAnswer(MsgBox::mrYes);
    EXPECT_TRUE(setzen<TFerSetDlg>(Art::Ferien, 2025, [](TFerSetDlg& d) {
        EXPECT_EQ(d.windowTitle(), "Ferienguthaben eingeben");
        EXPECT_EQ(d.L0->text(), "Ferien Restguthaben 2024:");
        EXPECT_EQ(d.L1->text(), "Ferienguthaben 2025:");
        EXPECT_EQ(d.L2->text(), "Startwert Feriensaldo 2025:");
        EXPECT_EQ(d.Ed0->text(), zahl("0"));
        tippen(d.Ed1, "200");
        EXPECT_EQ(d.Ed2->text(), zahl("200"));
        klick(d.BtnUebernehmen);
    }));
    EXPECT_FALSE(tabelle("Z24DATEN"));
    EXPECT_EQ(spalte(2025, "ZEF_FERALT", 1), "200.00");
    EXPECT_EQ(spalte(2025, "ZEF_FERNEU", 4), "200.00");
    EXPECT_EQ(spalte(2025, "ZEF_FERNEU", 5), "184.00");   // 16 hours taken
    EXPECT_EQ(spalte(2025, "ZEF_FERNEU", 53), "184.00");

    // 2026: the rest of 2025 plus the calculator's entitlement: 4 weeks x 40 hours = 160.
    MsgBox::queueAnswer(MsgBox::mrYes);
    EXPECT_TRUE(setzen<TFerSetDlg>(Art::Ferien, 2026, [this](TFerSetDlg& d) {
        EXPECT_EQ(d.Ed0->text(), zahl("184"));
        EXPECT_EQ(d.Ed1->text(), zahl("-184"));   // week 1 of 2026 still starts at 0
        EXPECT_EQ(d.Ed2->text(), zahl("0"));
        auto vorher = TMainForm::ExecModal;
        bool rechner = false;
        TMainForm::ExecModal = [&](QDialog& dlg) {
            auto* g = qobject_cast<TFerGenDlg*>(&dlg);
            EXPECT_NE(g, nullptr);
            if (!g) return int(QDialog::Rejected);
            rechner = true;
            g->show();
            QCoreApplication::processEvents();
            EXPECT_EQ(g->Jahr, 2026);
            EXPECT_EQ(g->PerNr, "A1");
            klick(g->BtnUebernehmen);
            return g->result();
        };
        klick(d.BtnRechner);
        TMainForm::ExecModal = vorher;
        EXPECT_TRUE(rechner);
        EXPECT_EQ(d.Ed1->text(), zahl("160"));
        EXPECT_EQ(d.Ed2->text(), zahl("344"));
        klick(d.BtnUebernehmen);
    }));
    EXPECT_EQ(spalte(2026, "ZEF_FERALT", 1), "344.00");
    EXPECT_EQ(spalte(2026, "ZEF_FERNEU", 3), "336.00");
    EXPECT_EQ(spalte(2026, "ZEF_FERALT", 53), "336.00");

    // Opened again: 184.00 rest, 160.00 entitlement, 344.00; typing 180 gives 364.00.
    MsgBox::queueAnswer(MsgBox::mrYes);
    EXPECT_TRUE(setzen<TFerSetDlg>(Art::Ferien, 2026, [](TFerSetDlg& d) {
        EXPECT_EQ(d.Ed1->text(), zahl("160"));
        EXPECT_EQ(d.Ed2->text(), zahl("344"));
        tippen(d.Ed1, "180");
        EXPECT_EQ(d.Ed2->text(), zahl("364"));
        klick(d.BtnUebernehmen);
    }));
    EXPECT_EQ(spalte(2026, "ZEF_FERALT", 1), "364.00");
    EXPECT_EQ(spalte(2026, "ZEF_FERNEU", 53), "356.00");
}

TEST_F(StartSaldoTest, NothingIsStoredOrGeneratedWithoutAWrittenWeekRow)
{
    struct Fall {
        const char* warum;
        std::function<void()> meanwhile;   // the other workstation while the dialog is open
        const char* eingabe;
        QString meldung;
        const char* danach;                                // week 1's ZEF_GLAZALT afterwards
    };
    const QString keine = SaldoSetStore::KeineWocheText("A1", 2026);
    QString falsch;
    ValueKind::parseAmount("12,5x", 2, 12, &falsch);
    ASSERT_FALSE(falsch.isEmpty());
    const Fall faelle[] = {
        {"another workstation set the start balance meanwhile: X-3, its value stays",
         [this] { woche(2026, 1, "ZEF_GLAZALT = 99"); }, "12", AlgMeldungText(3), "99.00"},
        {"the week row was deleted meanwhile", [this] { anderer("DELETE FROM Z26DATEN WHERE ZEF_PERNR = 'A1' AND ZEF_KW = 1"); },
         "12", keine, "null"},
        {"text that is no number is refused", [] {}, "12,5x", falsch, "0.00"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.warum);
        anderer("DELETE FROM Z26DATEN WHERE ZEF_PERNR = 'A1' AND ZEF_KW = 1");
        anderer("INSERT INTO Z26DATEN (ZEF_ID, ZEF_PERNR, ZEF_KW, ZEF_STATUS, ZEF_SOLLSTD, ZEF_ISTSTD, ZEF_GLAZALT, ZEF_GLAZNEU, "
                "ZEF_FERIST, ZEF_FERALT, ZEF_FERNEU) VALUES ((SELECT MAX(ZEF_ID) + 1 FROM Z26DATEN), 'A1', 1, 0, 0, 0, 0, 0, 0, 0, 0)");
        woche(2026, 2, "ZEF_SOLLSTD = 0");   // the caller's generation would make it 40
        MsgBox::clearShown();
        MsgBox::queueAnswer(MsgBox::mrYes);
        const bool ok = setzen<TGlzSetDlg>(Art::Gleitzeit, 2026, [&](TGlzSetDlg& d) {
            tippen(d.Ed1, f.eingabe);
            f.meanwhile();
            klick(d.BtnUebernehmen);
            EXPECT_TRUE(d.isVisible());               // the dialog stays with what was typed
            EXPECT_EQ(d.Ed1->text(), f.eingabe);
            klick(d.BtnAbbrechen);
        });
        EXPECT_FALSE(ok);
        const QStringList texte = MsgBox::shownTexts();
        ASSERT_EQ(texte.size(), 2);
        EXPECT_EQ(texte[1], f.meldung);
        EXPECT_EQ(spalte(2026, "ZEF_GLAZALT", 1), f.danach);
        EXPECT_EQ(spalte(2026, "ZEF_SOLLSTD", 2), "0.00");
    }
}

TEST_F(StartSaldoTest, AChangeMeanwhileIsShownAndASecondClickWritesKnowingly)
{
    MsgBox::queueAnswer(MsgBox::mrYes);
    EXPECT_TRUE(setzen<TGlzSetDlg>(Art::Gleitzeit, 2026, [this](TGlzSetDlg& d) {
        tippen(d.Ed1, "12");
        // Another workstation's sheet saves week 1's hours: other columns do not stop the save.
        woche(2026, 1, "ZEF_ISTSTD = 41");
        woche(2026, 1, "ZEF_GLAZALT = 99");
        klick(d.BtnUebernehmen);
        EXPECT_EQ(MsgBox::shownTexts().last(), AlgMeldungText(3));
        ASSERT_TRUE(d.isVisible());
        EXPECT_EQ(spalte(2026, "ZEF_GLAZALT", 1), "99.00");
        klick(d.BtnUebernehmen);
    }));
    EXPECT_EQ(spalte(2026, "ZEF_GLAZALT", 1), "12.00");
    EXPECT_EQ(spalte(2026, "ZEF_ISTSTD", 1), "41.00");
    EXPECT_EQ(spalte(2026, "ZEF_GLAZNEU", 1), "13.00");   // 12 + 41 - 40, generated after the save
    EXPECT_EQ(spalte(2026, "ZEF_GLAZALT", 2), "13.00");
}

TEST_F(StartSaldoTest, NoToTheOtherUsersQuestionOpensNoDialog)
{
    MsgBox::queueAnswer(MsgBox::mrNo);
    EXPECT_FALSE(setzen<TGlzSetDlg>(Art::Gleitzeit, 2026, [](TGlzSetDlg&) {}));
    EXPECT_FALSE(gezeigt);
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{AlgMeldungText(99, "1")});
}

TEST_F(StartSaldoTest, AWindowWithoutTheWriteRightSetsNothing)
{
    const bool vorher = Men[6].MenRw;
    AktMenNr = 6;
    Men[6].MenRw = false;
    {
        TChildWindow fenster("MabDatDlg");
        EXPECT_FALSE(setzen<TGlzSetDlg>(Art::Gleitzeit, 2026, [](TGlzSetDlg&) {}, &fenster));
    }
    Men[6].MenRw = vorher;
    EXPECT_FALSE(gezeigt);
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty());
}

} // namespace
