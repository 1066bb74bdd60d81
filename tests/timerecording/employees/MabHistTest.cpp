// The flextime and holiday pages of the employee window: three years of balances from the week
// tables with their charts, start values typed into the open rows and saved against a second
// workstation, the start-balance dialog behind "Setzen", and the tree without former employees.
#include "MabDatSupport.h"
#include "core/messages/MessAlgText.h"
#include "support/GridSupport.h"
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>

namespace {

using K = TMabDatDlg;

class MabHistTest : public MabDatTest {
protected:
    void SetUp() override
    {
        MabDatTest::SetUp();
        DBZef->Jetzt = [] { return QDateTime(QDate(2026, 6, 15), QTime(12, 0)); };   // a Monday, week 25
        abteilung(1, "Bau");
        mitarbeiter(1, "Amsler Anna", 1, "A1");
        anderer("UPDATE SYSDATEN SET SYS_PARWERT = '2024' WHERE SYS_ID = 60");
        dm->IBQSys.open();
        DBZef->CheckZeitErfassTabellen(true, true);   // 2024 to 2027
        // Start (week 1) and end (week 53) balances of three years: flextime, then holidays.
        struct Jahr { int jahr; const char *glazAlt, *glazNeu, *ferAlt, *ferNeu; };
        const Jahr jahre[] = {
            {2024, "5", "12.5", "200", "40"},
            {2025, "12.5", "-3.25", "200", "24"},
            {2026, "-3.25", "8", "184", "100"},
        };
        for (const Jahr& j : jahre) {
            const QString t = QString("Z%1DATEN").arg(j.jahr % 100);
            anderer("UPDATE " + t + " SET ZEF_GLAZALT = ?, ZEF_FERALT = ? WHERE ZEF_PERNR = 'A1' AND ZEF_KW = 1",
                    {j.glazAlt, j.ferAlt});
            anderer("UPDATE " + t + " SET ZEF_GLAZNEU = ?, ZEF_FERNEU = ? WHERE ZEF_PERNR = 'A1' AND ZEF_KW = 53",
                    {j.glazNeu, j.ferNeu});
        }
        anderer("UPDATE Z25DATEN SET ZEF_GLAZNEU = 2 WHERE ZEF_PERNR = 'A1' AND ZEF_KW = 52");
        anderer("UPDATE Z26DATEN SET ZEF_GLAZNEU = 6.5 WHERE ZEF_PERNR = 'A1' AND ZEF_KW = 25");
        anderer("UPDATE Z26DATEN SET ZEF_GLAZNEU = 99 WHERE ZEF_PERNR = 'A1' AND ZEF_KW = 26");   // next week: not yet
    }
    void TearDown() override
    {
        MabHistFrame::StartwertDialog = {};
        MabDatTest::TearDown();
    }
    // The holiday position of the internal project and hours booked on it and elsewhere.
    void ferienStunden()
    {
        anderer("INSERT INTO PPODATEN (PPO_ID, PPO_PROID, PPO_POS, PPO_BEZEICHNUNG, PPO_DLPOS) VALUES (900, 0, '9', 'Ferien', 'T')");
        anderer("INSERT INTO PPODATEN (PPO_ID, PPO_PROID, PPO_POS, PPO_BEZEICHNUNG, PPO_DLPOS) VALUES (901, 0, '1', 'Büro', 'F')");
        struct Zeile { int jahr, kw, ppo; const char* stunden; };
        const Zeile zeilen[] = {
            {2025, 1, 900, "8"},     // week 1 of 2025 starts on 30 December 2024: before the months shown
            {2025, 10, 900, "16"},   // March 2025
            {2025, 50, 900, "24"},   // December 2025, two lines
            {2025, 50, 900, "16"},
            {2026, 2, 900, "8"},     // January 2026
            {2026, 3, 901, "20"},    // not a holiday position
        };
        int id = 1;
        for (const Zeile& z : zeilen) {
            anderer(QString("INSERT INTO P%1DATEN (ZPO_ID, ZPO_POS, ZPO_PERNR, ZPO_KW, ZPO_PPOID, ZPO_TSUMME) "
                            "VALUES (?, ?, 'A1', ?, ?, ?)").arg(z.jahr % 100),
                    {id, id, z.kw, z.ppo, z.stunden});
            ++id;
        }
    }
    static QStringList zeile(StringGrid* g, int row, int cols)
    {
        QStringList r;
        for (int c = 0; c < cols; ++c) r << g->cell(c, row);
        return r;
    }
    static QList<double> werte(QBarSet* s)
    {
        QList<double> r;
        for (int i = 0; i < s->count(); ++i) r << s->at(i);
        return r;
    }
    static QBarSeries* balken(QChart* c)
    {
        return c->series().isEmpty() ? nullptr : qobject_cast<QBarSeries*>(c->series().first());
    }
};

QString std_(const char* v) { return QString(v).isEmpty() ? QString() : QString(v) + "  Std.  "; }

TEST_F(MabHistTest, ThreeYearsOfBalancesWithTheirCharts)
{
    TMabDatDlg* d = oeffne();
    ASSERT_NE(d, nullptr);
    QTreeWidgetItem* mab = mabKnoten(d, "Amsler Anna");
    waehle(d, kind(mab, K::KGleitzeit));
    ASSERT_EQ(d->PC1->currentWidget(), d->TsGleitzeit);
    EXPECT_EQ(d->PnlTitel->text(), "Gleitzeitdaten von \"Amsler Anna\" bearbeiten ....");

    // Newest year first, through the last year of the tables (next year, as pre-filled).
    StringGrid* g = d->FrmGlaz->Sg;
    ASSERT_EQ(g->rowCount(), 5);
    const QStringList glaz[] = {
        {"2027", std_("0.00"), std_("0.00"), "", "A1"},
        {"2026", std_("-3.25"), std_("8.00"), "", "A1"},
        {"2025", std_("12.50"), std_("-3.25"), "", "A1"},
        {"2024", std_("5.00"), std_("12.50"), "", "A1"},
    };
    for (int r = 1; r <= 4; ++r) EXPECT_EQ(zeile(g, r, 5), glaz[r - 1]) << r;

    // The flextime chart: the 52 weeks of 2025 (it has no week 53) and 2026 up to this week 25.
    QChart* c = d->FrmGlaz->Chart;
    EXPECT_TRUE(c->title().startsWith("Gleizeitverlauf ab dem 1. Januar 2025"));
    ASSERT_EQ(c->series().size(), 1);
    auto* linie = qobject_cast<QLineSeries*>(c->series().first());
    ASSERT_NE(linie, nullptr);
    EXPECT_EQ(linie->name(), "Gleitzeitverlauf");
    ASSERT_EQ(linie->count(), 52 + 25);
    EXPECT_EQ(linie->at(51).y(), 2.0);
    EXPECT_EQ(QDateTime::fromMSecsSinceEpoch(qint64(linie->at(51).x())).date(), QDate(2025, 12, 28));
    EXPECT_EQ(linie->at(76).y(), 6.5);
    EXPECT_EQ(QDateTime::fromMSecsSinceEpoch(qint64(linie->at(76).x())).date(), QDate(2026, 6, 21));

    // The holidays: entitlement = start of the year - rest of the year before; next year has no
    // start above 0 and shows 0; the oldest year has none.
    ferienStunden();
    waehle(d, kind(mab, K::KFerien));
    ASSERT_EQ(d->PC1->currentWidget(), d->TsFerien);
    g = d->FrmFer->Sg;
    const QStringList fer[] = {
        {"2027", std_("0.00"), std_("0.00"), std_("0.00"), "", "A1"},
        {"2026", std_("160.00"), std_("184.00"), std_("100.00"), "", "A1"},   // 184 - 24
        {"2025", std_("160.00"), std_("200.00"), std_("24.00"), "", "A1"},    // 200 - 40
        {"2024", "", std_("200.00"), std_("40.00"), "", "A1"},
    };
    for (int r = 1; r <= 4; ++r) EXPECT_EQ(zeile(g, r, 6), fer[r - 1]) << r;

    // Months January 2025 to June 2026; a bar of the year's sum in December and in the last month.
    c = d->FrmFer->Chart;
    EXPECT_TRUE(c->title().startsWith("Ferienbezug seit dem 1. Januar 2025"));
    QBarSeries* s = balken(c);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->barSets().size(), 2);
    EXPECT_EQ(s->barSets()[0]->label(), "Ferienbezug");
    EXPECT_EQ(s->barSets()[1]->label(), "Ferienbezug kumuliert pro Jahr");
    QList<double> monat(18, 0.0), summe(18, 0.0);
    monat[2] = 16;    // March 2025
    monat[11] = 40;   // December 2025
    monat[12] = 8;    // January 2026
    summe[11] = 56;
    summe[17] = 8;
    EXPECT_EQ(werte(s->barSets()[0]), monat);
    EXPECT_EQ(werte(s->barSets()[1]), summe);
    auto* y = qobject_cast<QValueAxis*>(c->axes(Qt::Vertical).value(0));
    ASSERT_NE(y, nullptr);
    EXPECT_EQ(y->titleText(), "Stunden");

    // In days: 40 weekly hours make 8 a day; where no company hours hold, the hours negated.
    struct Fall { const char* woc; double maerz, dezember, summeDez, summeJuni; const char* warum; };
    const Fall faelle[] = {
        {"40", 2, 5, 7, 1, "40 hours a week"},
        {nullptr, -16, -40, -56, -8, "no weekly hours: divided by -1"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.warum);
        if (!f.woc) anderer("DELETE FROM WOCDATEN");
        if (!d->BtnTage->isChecked()) klick(d->ToolBar1, d->BtnTage);
        else waehle(d, kind(mab, K::KFerien));
        s = balken(c);
        ASSERT_NE(s, nullptr);
        EXPECT_DOUBLE_EQ(s->barSets()[0]->at(2), f.maerz);
        EXPECT_DOUBLE_EQ(s->barSets()[0]->at(11), f.dezember);
        EXPECT_DOUBLE_EQ(s->barSets()[1]->at(11), f.summeDez);
        EXPECT_DOUBLE_EQ(s->barSets()[1]->at(17), f.summeJuni);
        EXPECT_EQ(qobject_cast<QValueAxis*>(c->axes(Qt::Vertical).value(0))->titleText(), "Tage");
        waehle(d, kind(mab, K::KGleitzeit));
    }
}

TEST_F(MabHistTest, AnEmployeeWithoutWeekRowsShowsTheYearsEmpty)
{
    mitarbeiter(2, "Brunner Beat", 1, "B2");   // after the pre-fill: no week rows
    ferienStunden();
    TMabDatDlg* d = oeffne();
    ASSERT_NE(d, nullptr);
    waehle(d, kind(mabKnoten(d, "Amsler Anna"), K::KFerien));
    ASSERT_NE(balken(d->FrmFer->Chart), nullptr);
    EXPECT_EQ(balken(d->FrmFer->Chart)->barSets().size(), 2);
    waehle(d, kind(mabKnoten(d, "Brunner Beat"), K::KFerien));
    StringGrid* g = d->FrmFer->Sg;
    ASSERT_EQ(g->rowCount(), 5);
    for (int r = 1; r <= 4; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(g->cell(2, r), "");
        EXPECT_EQ(g->cell(3, r), "");
        EXPECT_EQ(g->cell(1, r), r < 4 ? std_("0.00") : QString());
    }
    // No holidays taken: eighteen months of zero.
    QBarSeries* s = balken(d->FrmFer->Chart);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(werte(s->barSets()[0]), QList<double>(18, 0.0));

    // Without any holiday position the chart is not built, and Anna's bars do not stay under Beat.
    waehle(d, kind(mabKnoten(d, "Amsler Anna"), K::KFerien));
    anderer("DELETE FROM P25DATEN");
    anderer("DELETE FROM P26DATEN");
    anderer("DELETE FROM PPODATEN");
    waehle(d, kind(mabKnoten(d, "Brunner Beat"), K::KFerien));
    ASSERT_NE(balken(d->FrmFer->Chart), nullptr);
    EXPECT_TRUE(balken(d->FrmFer->Chart)->barSets().isEmpty());
}

TEST_F(MabHistTest, ATypedStartValueIsSavedByItsOldValueAndCarriedForward)
{
    TMabDatDlg* d = oeffne();
    ASSERT_NE(d, nullptr);
    waehle(d, kind(mabKnoten(d, "Amsler Anna"), K::KGleitzeit));
    StringGrid* g = d->FrmGlaz->Sg;
    const int r26 = d->FrmGlaz->ZeileVon(2026), r25 = d->FrmGlaz->ZeileVon(2025);
    // Unlocked, no value cell takes typing.
    EXPECT_FALSE(g->canEdit(1, r26));
    klick(d->ToolBar1, d->BtnAlt);
    ASSERT_TRUE(d->BtnAlt->isChecked());
    // Locked: this year and later take a start value; older years neither typing nor "Setzen".
    EXPECT_TRUE(g->canEdit(1, r26));
    EXPECT_FALSE(g->canEdit(2, r26));
    EXPECT_FALSE(g->canEdit(1, r25));

    // Bad input is refused where it is typed.
    MsgBox::clearShown();
    TypeIntoCell(g, 1, r26, "zwoelf");
    EXPECT_EQ(MsgBox::shownTexts().size(), 1);
    EXPECT_EQ(g->cell(1, r26), std_("-3.25"));

    // Another workstation changes the week row meanwhile: X-3, the typed value stays.
    TypeIntoCell(g, 1, r26, "20");
    EXPECT_EQ(g->cell(1, r26), std_("20.00"));
    anderer("UPDATE Z26DATEN SET ZEF_GLAZALT = 7 WHERE ZEF_PERNR = 'A1' AND ZEF_KW = 1");
    MsgBox::clearShown();
    klick(d->ToolBar1, d->BtnSichern);
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{AlgMeldungText(3)});
    EXPECT_EQ(g->cell(1, r26), std_("20.00"));
    EXPECT_EQ(wert("SELECT ZEF_GLAZALT FROM Z26DATEN WHERE ZEF_PERNR = 'A1' AND ZEF_KW = 1").toString(), "7.00");

    // The second save writes it knowingly, and the year's weeks carry it (no hours recorded:
    // no week counts, so every week ends at the start value).
    MsgBox::clearShown();
    klick(d->ToolBar1, d->BtnSichern);
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty()) << MsgBox::shownTexts().join("|").toStdString();
    EXPECT_EQ(wert("SELECT ZEF_GLAZALT FROM Z26DATEN WHERE ZEF_PERNR = 'A1' AND ZEF_KW = 1").toString(), "20.00");
    EXPECT_EQ(wert("SELECT ZEF_GLAZALT FROM Z26DATEN WHERE ZEF_PERNR = 'A1' AND ZEF_KW = 30").toString(), "20.00");
    EXPECT_EQ(g->cell(2, d->FrmGlaz->ZeileVon(2026)), std_("20.00"));
    // The holiday start of the same row, written by the other workstation, is untouched.
    EXPECT_EQ(wert("SELECT ZEF_FERALT FROM Z26DATEN WHERE ZEF_PERNR = 'A1' AND ZEF_KW = 1").toString(), "184.00");

    // A typed value is asked about when the node is left; No drops it.
    TypeIntoCell(g, 1, d->FrmGlaz->ZeileVon(2027), "4");
    MsgBox::queueAnswer(MsgBox::mrNo);
    waehle(d, kind(mabKnoten(d, "Amsler Anna"), K::KFerien));
    EXPECT_EQ(d->PC1->currentWidget(), d->TsFerien);
    EXPECT_EQ(wert("SELECT ZEF_GLAZALT FROM Z27DATEN WHERE ZEF_PERNR = 'A1' AND ZEF_KW = 1").toString(), "0.00");
}

TEST_F(MabHistTest, TwoTypedYearsAreOneSaveAgainstASecondWorkstation)
{
    TMabDatDlg* d = oeffne();
    ASSERT_NE(d, nullptr);
    AutoSichern = true;
    waehle(d, kind(mabKnoten(d, "Amsler Anna"), K::KFerien));
    klick(d->ToolBar1, d->BtnAlt);
    StringGrid* g = d->FrmFer->Sg;
    auto start = [&](int jahr) {
        return wert(QString("SELECT ZEF_FERALT FROM Z%1DATEN WHERE ZEF_PERNR = 'A1' AND ZEF_KW = 1").arg(jahr % 100)).toString();
    };
    // Next year is written first, then this year's row fails: neither stays, both typed values do.
    TypeIntoCell(g, 2, d->FrmFer->ZeileVon(2027), "180");
    TypeIntoCell(g, 2, d->FrmFer->ZeileVon(2026), "190");
    anderer("UPDATE Z26DATEN SET ZEF_FERALT = 170 WHERE ZEF_PERNR = 'A1' AND ZEF_KW = 1");
    MsgBox::clearShown();
    klick(d->ToolBar1, d->BtnSichern);
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{AlgMeldungText(3)});
    EXPECT_EQ(start(2027), "0.00");
    EXPECT_EQ(start(2026), "170.00");
    EXPECT_EQ(g->cell(2, d->FrmFer->ZeileVon(2027)), std_("180.00"));
    EXPECT_EQ(g->cell(2, d->FrmFer->ZeileVon(2026)), std_("190.00"));
    // Saved again, knowingly: both, and the entitlements follow (190 - 24 and 180 - 190 carried).
    MsgBox::clearShown();
    klick(d->ToolBar1, d->BtnSichern);
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty()) << MsgBox::shownTexts().join("|").toStdString();
    EXPECT_EQ(start(2027), "180.00");
    EXPECT_EQ(start(2026), "190.00");
    EXPECT_EQ(g->cell(1, d->FrmFer->ZeileVon(2026)), std_("166.00"));
    EXPECT_EQ(g->cell(3, d->FrmFer->ZeileVon(2026)), std_("190.00"));   // no holidays recorded this year

    // A week row deleted meanwhile is said so and shows as gone; nothing lands elsewhere.
    TypeIntoCell(g, 2, d->FrmFer->ZeileVon(2027), "175");
    anderer("DELETE FROM Z27DATEN WHERE ZEF_PERNR = 'A1' AND ZEF_KW = 1");
    MsgBox::clearShown();
    klick(d->ToolBar1, d->BtnSichern);
    ASSERT_EQ(MsgBox::shownTexts().size(), 1);
    EXPECT_TRUE(MsgBox::shownTexts().first().contains("gelöscht"));
    EXPECT_EQ(g->cell(2, d->FrmFer->ZeileVon(2027)), "");
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM Z27DATEN WHERE ZEF_FERALT = 175"), 0);
    EXPECT_EQ(start(2026), "190.00");
}

TEST_F(MabHistTest, SetzenOpensTheYearsStartBalanceAndLoadsThePagesAgain)
{
    struct Aufruf { MabHistFrame::Art art; QString perNr; int jahr; QString offen; };
    std::vector<Aufruf> aufrufe;
    bool speichert = true;
    TMabDatDlg* d = nullptr;
    // Stands for the start-balance dialog with its generation: it stores a holiday start of 150
    // and an end of 150 as the carry-forward would.
    MabHistFrame::StartwertDialog = [&](QWidget* owner, MabHistFrame::Art art, const QString& perNr, int jahr) {
        aufrufe.push_back({art, perNr, jahr, wert(QString("SELECT ZEF_FERALT FROM Z%1DATEN WHERE ZEF_PERNR = 'A1' "
                                                          "AND ZEF_KW = 1").arg(jahr % 100)).toString()});
        EXPECT_TRUE(d && d->isAncestorOf(owner));
        if (speichert)
            anderer(QString("UPDATE Z%1DATEN SET ZEF_FERALT = IIF(ZEF_KW = 1, 150, ZEF_FERALT), "
                            "ZEF_FERNEU = IIF(ZEF_KW = 53, 150, ZEF_FERNEU) WHERE ZEF_PERNR = ?").arg(jahr % 100), {perNr});
        return speichert;
    };
    d = oeffne();
    ASSERT_NE(d, nullptr);
    waehle(d, kind(mabKnoten(d, "Amsler Anna"), K::KFerien));
    QPushButton* b = d->FrmFer->SetzenKnopf(d->FrmFer->ZeileVon(2025));
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->isEnabled());
    klick(b);
    ASSERT_EQ(aufrufe.size(), 1u);
    EXPECT_EQ(aufrufe[0].art, MabHistFrame::Art::Ferien);
    EXPECT_EQ(aufrufe[0].perNr, "A1");
    EXPECT_EQ(aufrufe[0].jahr, 2025);
    // Loaded again: 2025 ends at 150, and 2026's entitlement is its start less that rest.
    EXPECT_EQ(d->FrmFer->Sg->cell(3, d->FrmFer->ZeileVon(2025)), std_("150.00"));
    EXPECT_EQ(d->FrmFer->Sg->cell(1, d->FrmFer->ZeileVon(2026)), std_("34.00"));   // 184 - 150

    // Old years locked: only this year's and later buttons respond; a start value typed into
    // this year is stored before its dialog reads the row.
    klick(d->ToolBar1, d->BtnAlt);
    EXPECT_FALSE(d->FrmFer->SetzenKnopf(d->FrmFer->ZeileVon(2025))->isEnabled());
    ASSERT_TRUE(d->FrmFer->SetzenKnopf(d->FrmFer->ZeileVon(2026))->isEnabled());
    TypeIntoCell(d->FrmFer->Sg, 2, d->FrmFer->ZeileVon(2026), "170");
    speichert = false;
    klick(d->FrmFer->SetzenKnopf(d->FrmFer->ZeileVon(2026)));
    ASSERT_EQ(aufrufe.size(), 2u);
    EXPECT_EQ(aufrufe[1].offen, "170.00");
    EXPECT_FALSE(d->FrmFer->Geaendert());
}

TEST_F(MabHistTest, WithoutTheWriteRightNoStartValueIsSet)
{
    MabHistFrame::StartwertDialog = [](QWidget*, MabHistFrame::Art, const QString&, int) { return true; };
    TMabDatDlg* d = oeffne(false);
    ASSERT_NE(d, nullptr);
    waehle(d, kind(mabKnoten(d, "Amsler Anna"), K::KGleitzeit));
    klick(d->ToolBar1, d->BtnAlt);
    const int r = d->FrmGlaz->ZeileVon(2026);
    EXPECT_FALSE(d->FrmGlaz->Sg->canEdit(1, r));
    EXPECT_FALSE(d->FrmGlaz->SetzenKnopf(r)->isEnabled());
}

TEST_F(MabHistTest, FormerEmployeesLeaveTheTreeWhenTheFilterIsOff)
{
    abteilung(2, "Archiv");
    mitarbeiter(2, "Brunner Beat", 1, "B2", false);   // deactivated
    mitarbeiter(3, "Caduff Carla", 2, "C3");
    mitarbeiter(4, "Daetwyler Dan", 1, "D4");
    anderer("UPDATE MABDATEN SET MAB_AUSTRITT = ? WHERE MAB_ID = 3", {QDate::currentDate().addDays(-1)});   // left yesterday
    anderer("UPDATE MABDATEN SET MAB_AUSTRITT = ? WHERE MAB_ID = 4", {QDate::currentDate()});               // leaves today
    TMabDatDlg* d = oeffne();
    ASSERT_NE(d, nullptr);
    auto namen = [&] {
        QStringList r;
        for (QTreeWidgetItemIterator it(d->TV1); *it; ++it)
            if (K::NodeKind(*it) == K::KMitarbeiter) r << (*it)->text(0);
        return r;
    };
    // At start the tree holds everyone.
    EXPECT_TRUE(d->BtnEhemalige->isChecked());
    EXPECT_EQ(namen(), (QStringList{"Caduff Carla", "Amsler Anna", "Brunner Beat", "Daetwyler Dan"}));   // "Archiv" first
    waehle(d, kind(mabKnoten(d, "Brunner Beat"), K::KPrivat));

    klick(d->ToolBar1, d->BtnEhemalige);
    EXPECT_FALSE(d->BtnEhemalige->isChecked());
    EXPECT_EQ(namen(), (QStringList{"Amsler Anna", "Daetwyler Dan"}));
    // The tree was built again: the root is selected, as after a change of view.
    EXPECT_EQ(d->TV1->currentItem(), d->FindNode(K::KRoot));
    // A department whose employees are all hidden still has them: it cannot be deleted.
    waehle(d, d->FindNode(K::KAbteilung, 2));
    EXPECT_EQ(K::NodeOverlay(d->FindNode(K::KAbteilung, 2)), 0);
    EXPECT_FALSE(d->BtnLoeschen->isEnabled());

    klick(d->ToolBar1, d->BtnEhemalige);
    EXPECT_EQ(namen().size(), 4);
}

}
