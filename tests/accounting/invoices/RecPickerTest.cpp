// The billing-position pickers and the text import of the invoice editor, used as a user does:
// the insert command from the menu, a double click on a row of the picker, the position as
// stored afterwards. Amounts are worked out here from the rows written.
#include "accounting/AccountingSupport.h"
#include "accounting/invoices/BebAusDialog.h"
#include "accounting/invoices/BebAusStore.h"
#include "accounting/invoices/BebIstDialog.h"
#include "accounting/invoices/RecImpDialog.h"
#include "core/data/DmProDb.h"
#include "platform/ValueKind.h"
#include <QtWidgets/QComboBox>
#include <QtWidgets/QToolBar>

namespace {

class PickerTest : public AccountingTest {
protected:
    void SetUp() override
    {
        AccountingTest::SetUp();
        rows->auftrag(1, 1);
        // 1 "Bauleitung": hourly, internal 120 and billing rate 160 (the billing rate counts).
        // 2 "Material": external costs with 10 % surcharge. 3 "Reserve": hourly, internal rate
        // 85.50 only. 4 "Nachtrag": nothing ordered.
        position(11, "1", "Bauleitung", true, 1, 1, 0);
        position(12, "2", "Material", false, 0, 0, 10);
        position(13, "3", "Reserve", true, 2, 0, 0);
        position(14, "4", "Nachtrag", true, 1, 1, 0);
        rows->betrag(1, 1, 11, "6000.00");
        rows->betrag(2, 1, 11, "4000.00");   // two order lines: 10'000 ordered
        rows->betrag(3, 1, 12, "5000.00");
        rows->betrag(4, 1, 13, "2000.00");
        DBPro->CheckProKosten("26001");
    }
    void position(int id, const QString& pos, const QString& text, bool dl, int sts, int ets, int hw)
    {
        rows->sql("INSERT INTO PPODATEN (PPO_ID, PPO_PROID, PPO_POS, PPO_BEZEICHNUNG, PPO_DLPOS, PPO_STSID, PPO_ETSID, "
                  "PPO_HWSATZ) VALUES (?, 1, ?, ?, ?, ?, ?, ?)",
                  {id, pos, text, dl ? "T" : "F", sts ? zdb::Value(sts) : zdb::Value(), ets ? zdb::Value(ets) : zdb::Value(),
                   hw});
    }
    // A booked row of project 26001 as the booking run writes it: hours (expense false) or an
    // expense, whose amount stands in PKO_STD as well.
    void gebucht(int ppoId, int jahr, int kw, const QString& std, const QString& kosten, bool spesen = false)
    {
        rows->sql("INSERT INTO P26001KOSTEN (PKO_ID, PKO_PERNR, PKO_JAHR, PKO_KW, PKO_PPOID, PKO_STD, PKO_SPESEN, PKO_KOSTEN) "
                  "VALUES ((SELECT COALESCE(MAX(PKO_ID), 0) + 1 FROM P26001KOSTEN), '1001', ?, ?, ?, ?, ?, ?)",
                  {jahr, kw, ppoId, Decimal::parse(std), spesen ? 1 : 0, Decimal::parse(kosten)});
    }
    void fremd(int id, int ppoId, int status, const QString& datum, const QString& betrag, int proId = 1)
    {
        rows->sql("INSERT INTO HWKDATEN (HWK_ID, HWK_PROID, HWK_PPOID, HWK_HSTID, HWK_DATUM, HWK_BETRAG) VALUES (?, ?, ?, ?, ?, ?)",
                  {id, proId, ppoId, status, QDate::fromString(datum, "yyyy-MM-dd"), Decimal::parse(betrag)});
    }
    // The invoice R-1 of project 1, of the type, billing the period.
    void rechnung(int typ, const QString& von, const QString& bis)
    {
        entry(1, 1, "2026-03-01", "0", "R-1", "2026-03-10");
        rows->sql("UPDATE ZAPDATEN SET ZAP_TYP = ?, ZAP_AVERDATUM = ?, ZAP_LVERDATUM = ? WHERE ZAP_ID = 1",
                  {typ, QDate::fromString(von, "yyyy-MM-dd"), QDate::fromString(bis, "yyyy-MM-dd")});
    }
    // The editor of entry 1, opened from the plan; the dialogs after it are answered in turn.
    void edit(std::function<void(TRecShoDlg&)> act, std::vector<std::function<int(QDialog&)>> more = {})
    {
        editInvoice(1, std::move(act), std::move(more));
    }
    // The picker as the user sees it, then a double click on each row of `klicks` in turn (a
    // click that takes nothing leaves the dialog open for the next).
    template <typename Dlg>
    static std::function<int(QDialog&)> picker(std::function<void(Dlg&)> look, QList<int> klicks)
    {
        return [=](QDialog& dlg) {
            auto& d = dynamic_cast<Dlg&>(dlg);
            d.show();
            QCoreApplication::processEvents();
            look(d);
            for (int r : klicks) {
                if (d.result() == QDialog::Accepted) break;
                doubleClick(d.SgBeb, r);
            }
            d.hide();
            return d.result();
        };
    }
    static void doubleClick(StringGrid* g, int row)
    {
        g->scrollToItem(g->item(row, 1));
        QCoreApplication::processEvents();
        const QRect r = g->visualRect(g->model()->index(row, 1));
        ASSERT_TRUE(r.isValid()) << row;
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, r.center());
    }
    static QStringList zeile(StringGrid* g, int row, int cols = 7)
    {
        QStringList l;
        for (int c = 0; c < cols; ++c) l << g->cell(c, row).trimmed();
        return l;
    }
    static QString geld(const char* betrag) { return ValueKind::currencyText(Decimal::parse(betrag)).trimmed(); }
    static QString zahl(const char* wert) { return ValueKind::numberText(Decimal::parse(wert)); }
};

} // namespace

// Week 10 of 2026 ends on Sunday 8 March. Booked up to then on "Bauleitung": 10 h in week 40 of
// 2025 and 15 h in week 10, at the billing rate 160: 4'000 of 10'000 ordered, 40 %. Not counted:
// 100 h in week 11 and an expense of 55.00. "Material": 1'000 of status 4 up to the day, + 10 %
// = 1'100 of 5'000, 22 %; not counted: status 3, a later date, another project. "Reserve" has
// no hours: cost empty, 0 %. Totals: 17'000 ordered, 5'100 cost, 30 %.
TEST_F(PickerTest, AProgressPositionTakesTheShareDoneOfItsOrderedAmount)
{
    rows->projekt(3, 1, 26003, "Anderes");
    rechnung(1, "2026-01-05", "2026-03-08");
    gebucht(11, 2025, 40, "10.00", "1200.00");
    gebucht(11, 2026, 10, "15.00", "1800.00");
    gebucht(11, 2026, 11, "100.00", "12000.00");
    gebucht(11, 2026, 9, "55.00", "55.00", true);
    fremd(1, 12, 4, "2026-02-01", "1000.00");
    fremd(2, 12, 3, "2026-01-10", "700.00");
    fremd(3, 12, 4, "2026-03-09", "500.00");
    fremd(4, 12, 4, "2026-02-01", "900.00", 3);
    ASSERT_TRUE(loginAdmin());
    AutoSichern = true;
    QString titel;
    edit([&](TRecShoDlg& e) {
        e.findChild<QAction*>("MnuEinfuegen3")->trigger();
        e.findChild<QAction*>("MnuEinfuegen3")->trigger();   // the position taken first is not offered again
    }, {picker<TBebAusDlg>([&](TBebAusDlg& d) {
            titel = d.windowTitle();
            EXPECT_EQ(d.SgBeb->rowTexts(0).mid(0, 5),
                      (QStringList{"Position", " Bezeichnung", "Max. Betrag", "Kosten", "Erledigt (%)"}));
            EXPECT_EQ(d.SgBeb->colWidth(TBebAusDlg::CPpoId), 0);
            EXPECT_EQ(d.SgBeb->colWidth(TBebAusDlg::CDl), 0);
            EXPECT_EQ(d.KW, 10);
            ASSERT_EQ(d.SgBeb->rowCount(), 6);
            EXPECT_EQ(zeile(d.SgBeb, 1), (QStringList{"1", "Bauleitung", geld("10000"), geld("4000"), zahl("40"), "11", "DL"}));
            EXPECT_EQ(zeile(d.SgBeb, 2), (QStringList{"2", "Material", geld("5000"), geld("1100"), zahl("22"), "12", ""}));
            EXPECT_EQ(zeile(d.SgBeb, 3), (QStringList{"3", "Reserve", geld("2000"), "", zahl("0"), "13", "DL"}));
            EXPECT_EQ(zeile(d.SgBeb, 4), (QStringList{"", "", "", "", "", "", ""}));
            EXPECT_EQ(zeile(d.SgBeb, 5),
                      (QStringList{"Summe aller Positionen:", "", geld("17000"), geld("5100"), zahl("30"), "", ""}));
        }, {4, 5, 1}),   // the empty row and the sum row take nothing
        picker<TBebAusDlg>([&](TBebAusDlg& d) {
            ASSERT_EQ(d.SgBeb->rowCount(), 5);
            EXPECT_EQ(d.SgBeb->cell(TBebAusDlg::CPos, 1), "2");
            EXPECT_EQ(d.SgBeb->cell(TBebAusDlg::CPos, 2), "3");
            EXPECT_EQ(d.SgBeb->cell(TBebAusDlg::CMax, 4).trimmed(), geld("7000"));
        }, {1})});
    EXPECT_EQ(titel, "Liste der Verrechnungen innerhalb des Projekts (bis 08.03.2026)");
    // quantity = share done, price = ordered amount, factor 0.01: 40 x 10'000 x 0.01 = 4'000;
    // 22 x 5'000 x 0.01 = 1'100.
    EXPECT_EQ(positions(1), (QStringList{"1:0:1::::1.0000:::",
                                         "3:1:2:40.0000:%:10000.00:0.0100:4000.00:11:Bauleitung",
                                         "3:2:3:22.0000:%:5000.00:0.0100:1100.00:12:Material"}));
    EXPECT_EQ(rows->value("SELECT ZAP_BETRAG FROM ZAPDATEN WHERE ZAP_ID = 1").toString(), "5100.00");
}

TEST_F(PickerTest, APositionGoneMeanwhileIsLeftOutAndACancelledPickerMakesNoPosition)
{
    rechnung(1, "2026-01-05", "2026-03-08");
    ASSERT_TRUE(loginAdmin());
    AutoSichern = true;
    int zeilen = -1;
    edit([&](TRecShoDlg& e) { e.findChild<QAction*>("MnuEinfuegen3")->trigger(); },
         {[&](QDialog& dlg) {
             // Another workstation deletes "Reserve" while the editor hands over its candidates.
             rows->sql("DELETE FROM BEBDATEN WHERE BEB_PPOID = 13");
             rows->sql("DELETE FROM PPODATEN WHERE PPO_ID = 13");
             auto& d = dynamic_cast<TBebAusDlg&>(dlg);
             d.show();
             zeilen = d.SgBeb->rowCount();
             QTest::mouseClick(d.BtnAbbrechen, Qt::LeftButton);
             return d.result();
         }});
    EXPECT_EQ(zeilen, 5);   // two positions, the empty row and the sum row
    EXPECT_EQ(positions(1).size(), 1);
}

TEST_F(PickerTest, WithoutOrderedAmountsThereIsNothingToBillByProgress)
{
    rows->sql("DELETE FROM BEBDATEN");
    rechnung(1, "2026-01-05", "2026-03-08");
    ASSERT_TRUE(loginAdmin());
    edit([&](TRecShoDlg& e) {
        MsgBox::clearShown();
        e.findChild<QAction*>("MnuEinfuegen3")->trigger();
        EXPECT_EQ(MsgBox::shownTexts(), QStringList{"Es ist keine Abrechnungspositionen zur Verrechnung vorhanden!!!!"});
        EXPECT_EQ(e.Schluessel().size(), 1);
    });
}

// Billing by effort (mode 5): the effort picker within the billed period 2 to 15 March 2026
// (weeks 10 and 11). "Bauleitung": 6 h + 4 h and 1'540 internal cost in the period, plus a 30.00
// expense that costs but is no hours; quantity 10 at 160 = 1'600. "Material": 1'000 in the
// period + 10 % = 1'100 as one unit. "Reserve" has neither and is not offered.
TEST_F(PickerTest, AnEffortPositionTakesTheHoursOrExternalCostsOfTheBilledPeriod)
{
    rows->sql("UPDATE PRODATEN SET PRO_ZAMID = 5 WHERE PRO_ID = 1");
    rechnung(0, "2026-03-02", "2026-03-15");
    gebucht(11, 2026, 9, "50.00", "4500.00");
    gebucht(11, 2026, 10, "6.00", "570.00");
    gebucht(11, 2026, 11, "4.00", "940.00");
    gebucht(11, 2026, 11, "30.00", "30.00", true);
    gebucht(11, 2026, 12, "8.00", "760.00");
    fremd(1, 12, 4, "2026-03-02", "600.00");
    fremd(2, 12, 4, "2026-03-15", "400.00");
    fremd(3, 12, 4, "2026-03-16", "900.00");
    fremd(4, 12, 4, "2026-03-01", "900.00");
    ASSERT_TRUE(loginAdmin());
    AutoSichern = true;
    QString titel;
    edit([&](TRecShoDlg& e) {
        EXPECT_TRUE(e.findChild<QAction*>("TBAuswahl")->isChecked());
        e.findChild<QAction*>("MnuEinfuegen3")->trigger();
        e.findChild<QAction*>("MnuEinfuegen3")->trigger();
        e.findChild<QAction*>("MnuEinfuegen3")->trigger();   // both billed: nothing left
    }, {picker<TBebIstDlg>([&](TBebIstDlg& d) {
            titel = d.windowTitle();
            EXPECT_EQ(d.SgBeb->rowTexts(0).mid(0, 5),
                      (QStringList{"Position", " Bezeichnung", " Einheit", " Preis/ Einheit", "Int. Kosten"}));
            EXPECT_EQ(d.KwVon, 10);
            EXPECT_EQ(d.KwBis, 11);
            ASSERT_EQ(d.SgBeb->rowCount(), 3);
            EXPECT_EQ(zeile(d.SgBeb, 1), (QStringList{"1", "Bauleitung", zahl("10"), geld("160"), geld("1540"), "11", "DL"}));
            EXPECT_EQ(zeile(d.SgBeb, 2), (QStringList{"2", "Material", zahl("1"), geld("1100"), geld("1100"), "12", ""}));
        }, {2}),
        picker<TBebIstDlg>([](TBebIstDlg& d) { ASSERT_EQ(d.SgBeb->rowCount(), 2); }, {1})});
    EXPECT_EQ(titel, "Liste der Verrechnungen innerhalb des Projekts (vom 02.03.2026 bis 15.03.2026)");
    EXPECT_TRUE(MsgBox::shownTexts().contains("Es ist keine Abrechnungspositionen zur Verrechnung vorhanden!!!!"));
    EXPECT_EQ(positions(1), (QStringList{"1:0:1::::1.0000:::",
                                         "3:2:2:1.0000::1100.00:1.0000:1100.00:12:Material (Details siehe Beilage Pos: 2)",
                                         "3:1:3:10.0000:Std.:160.00:1.0000:1600.00:11:Bauleitung (Details siehe Beilage Pos: 1)"}));
    EXPECT_EQ(rows->value("SELECT ZAP_BETRAG FROM ZAPDATEN WHERE ZAP_ID = 1").toString(), "2700.00");
}

// The weeks are ISO weeks of their own year, as the booking run books them. Hours of
// "Bauleitung" at 160, one booking per week below, each a power of two so that a sum names its
// weeks.
TEST_F(PickerTest, PeriodsOverTheYearsEndCountTheIsoWeeksOfEachYear)
{
    const std::pair<int, int> wochen[] = {{2025, 30}, {2025, 52}, {2026, 1}, {2026, 2}, {2026, 53}, {2027, 1}, {2027, 2}};
    int stunden = 1;
    for (auto [jahr, kw] : wochen) {
        gebucht(11, jahr, kw, QString::number(stunden) + ".00", "0.00");
        stunden *= 2;
    }
    struct Fall { QDate von, bis; int stunden; const char* warum; };
    const Fall faelle[] = {
        {{2025, 12, 29}, {2026, 1, 11}, 4 + 8, "29 Dec 2025 is in week 1 of 2026: nothing of 2025"},
        {{2026, 12, 30}, {2027, 1, 5}, 16 + 32, "the last week of 2026 (its 53rd) and the first of 2027"},
        {{2025, 12, 22}, {2026, 1, 4}, 2 + 4, "week 52 of 2025 and week 1 of 2026"},
        {{2025, 7, 14}, {2027, 1, 10}, 1 + 2 + 4 + 8 + 16 + 32, "over three years"},
        {{2026, 1, 12}, {2026, 12, 27}, 0, "weeks 3 to 52 of 2026: nothing booked"},
    };
    BebAusStore store(DM1->IB1);
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.warum);
        const auto l = store.AufwandListe(26001, 1, f.von, f.bis, {11});
        const Decimal h = l.empty() ? Decimal(0, 2) : l[0].anzahl;
        EXPECT_EQ(h, Decimal::fromInt(f.stunden, 2));
    }
    struct Bis { QDate datum; int stunden; const char* warum; };
    const Bis bis[] = {
        {{2025, 12, 31}, 1 + 2 + 4, "31 Dec 2025 is in week 1 of 2026: all of 2025 and that week"},
        {{2026, 3, 8}, 1 + 2 + 4 + 8, "week 10 of 2026"},
        {{2025, 12, 21}, 1, "week 51 of 2025"},
    };
    for (const Bis& b : bis) {
        SCOPED_TRACE(b.warum);
        const auto l = store.FortschrittListe(26001, 1, b.datum, {11});
        ASSERT_EQ(l.size(), 1u);
        EXPECT_EQ(l[0].kosten, (Decimal::fromInt(b.stunden, 2) * Decimal::parse("160.00")).rescaled(2));
    }
}

// The text import: the projects with their invoices; a project's fourth of five invoices is
// preselected, the first of two; the description picked replaces the typed one after P-121.
TEST_F(PickerTest, TheTextImportOffersTheDescriptionsOfAnyInvoice)
{
    for (int i = 1; i <= 5; ++i) {
        entry(10 + i, 1, "2026-01-01", "100", QString("A-%1").arg(i), "2026-01-02");
        rows->sql("INSERT INTO RECDATEN (REC_ID, REC_ZAPID, REC_POS, REC_REI, REC_POSTYP, REC_TEXT) VALUES (?, ?, 2, 1, 3, ?)",
                  {100 + i, 10 + i, QString("Leistung %1\nzweite Zeile").arg(i)});
        rows->sql("INSERT INTO RECDATEN (REC_ID, REC_ZAPID, REC_POS, REC_REI, REC_POSTYP, REC_TEXT) VALUES (?, ?, 1, 2, 1, ?)",
                  {200 + i, 10 + i, QString("Titel %1").arg(i)});
    }
    entry(21, 2, "2026-01-01", "100", "B-1", "2026-01-02");
    entry(22, 2, "2026-01-01", "100", "B-2", "2026-01-02");
    rows->sql("INSERT INTO RECDATEN (REC_ID, REC_ZAPID, REC_POS, REC_POSTYP, REC_TEXT) VALUES (301, 21, 1, 2, 'Neubau Text')");
    entry(1, 1, "2026-03-01", "0", "R-1", "2026-03-10");
    ASSERT_TRUE(loginAdmin());
    QStringList projekte, rechnungen, rechnungenB, texte;
    QString danach;
    edit([&](TRecShoDlg& e) {
        keys(e.findChild<QPlainTextEdit*>("MemText"), "Vorher");
        MsgBox::queueAnswer(MsgBox::mrYes);   // store the typed text first
        MsgBox::queueAnswer(MsgBox::mrYes);   // P-121: overwrite it
        MsgBox::clearShown();
        QTest::mouseClick(e.findChild<QToolBar*>("ToolBar1")->widgetForAction(e.findChild<QAction*>("TBTextImport")), Qt::LeftButton);
        danach = e.findChild<QPlainTextEdit*>("MemText")->toPlainText();
        EXPECT_EQ(MsgBox::shownTexts(), (QStringList{AlgMeldungText(10), ProMeldungText(121)}));
        e.DatenSichernClick();
    }, {[&](QDialog& dlg) {
        auto& d = dynamic_cast<TRecImpDlg&>(dlg);
        d.show();
        QCoreApplication::processEvents();
        for (int i = 0; i < d.CBProjekt->count(); ++i) projekte << d.CBProjekt->itemText(i);
        for (int i = 0; i < d.CBRechnung->count(); ++i) rechnungen << d.CBRechnung->itemText(i);
        rechnungen << "gewählt: " + d.CBRechnung->currentText();
        for (int r = 1; r < d.SgText->rowCount(); ++r) texte << d.SgText->cell(TRecImpDlg::CText, r);
        // Another project: its first of two invoices.
        d.CBProjekt->setCurrentIndex(1);
        rechnungenB << d.CBRechnung->currentText() << d.SgText->cell(TRecImpDlg::CText, 1);
        d.CBProjekt->setCurrentIndex(0);
        // Back to the project of the invoice: the texts of the fourth invoice, a double click
        // on its second.
        d.CBRechnung->setCurrentIndex(3);
        doubleClick(d.SgText, 2);
        d.hide();
        return d.result();
    }});
    EXPECT_EQ(projekte, (QStringList{"26001 Beta AG/Umbau", "26002 Beta AG/Neubau"}));
    EXPECT_EQ(rechnungen, (QStringList{"A-1 ", "A-2 ", "A-3 ", "A-4 ", "A-5 ", "R-1 ", "gewählt: A-5 "}));
    EXPECT_EQ(texte, (QStringList{"Titel 5", "Leistung 5\nzweite Zeile"}));
    EXPECT_EQ(rechnungenB, (QStringList{"B-1 ", "Neubau Text"}));
    EXPECT_EQ(danach, "Leistung 4\nzweite Zeile");
    EXPECT_EQ(rows->value("SELECT REC_TEXT FROM RECDATEN WHERE REC_ZAPID = 1").toString(), "Leistung 4\nzweite Zeile");
}

// Another workstation deletes the invoice while its billing position is being picked, or takes
// the key the new position would get: the position lands nowhere else, the user is told, and a
// taken key is drawn afresh.
TEST_F(PickerTest, APickedPositionOfAnInvoiceDeletedMeanwhileLandsNowhere)
{
    entry(2, 1, "2026-02-01", "0", "R-0", "2026-02-02");
    rechnung(1, "2026-01-05", "2026-03-08");
    ASSERT_TRUE(loginAdmin());
    AutoSichern = true;
    QStringList gezeigt;
    edit([&](TRecShoDlg& e) {
        MsgBox::clearShown();
        e.findChild<QAction*>("MnuEinfuegen3")->trigger();   // its key taken meanwhile: stored under the next one
        e.findChild<QAction*>("MnuEinfuegen3")->trigger();   // the invoice deleted meanwhile
        gezeigt = MsgBox::shownTexts();
    }, {picker<TBebAusDlg>([&](TBebAusDlg&) {
            const int frei = int(rows->value("SELECT MAX(REC_ID) FROM RECDATEN").toInt()) + 1;
            rows->sql("INSERT INTO RECDATEN (REC_ID, REC_ZAPID, REC_POS, REC_POSTYP, REC_TEXT) VALUES (?, 2, 1, 2, 'dort')", {frei});
        }, {1}),
        picker<TBebAusDlg>([&](TBebAusDlg&) { rows->sql("DELETE FROM ZAPDATEN WHERE ZAP_ID = 1"); }, {1})});
    EXPECT_EQ(positions(2), QStringList{"2:1::::::::dort"});
    EXPECT_TRUE(positions(1).isEmpty());
    EXPECT_EQ(gezeigt, QStringList{"Der Zahlungsplaneintrag wurde zwischenzeitlich von einem andern Benutzer gelöscht!"});
    EXPECT_EQ(rows->count("SELECT COUNT(*) FROM RECDATEN"), 1);
}

// What a progress pick bills is the exact share rounded once to a whole percent: 4'249.60 of
// 10'000 shows as 42.50 but bills 42 %, 4'250.00 bills 43 %.
TEST_F(PickerTest, TheShareBilledIsTheExactShareRoundedOnce)
{
    position(15, "5", "Statik", false, 0, 0, 0);
    position(16, "6", "Akustik", false, 0, 0, 0);
    rows->betrag(5, 1, 15, "10000.00");
    rows->betrag(6, 1, 16, "10000.00");
    rows->sql("DELETE FROM BEBDATEN WHERE BEB_PPOID NOT IN (15, 16)");
    rechnung(1, "2026-01-05", "2026-03-08");
    fremd(1, 15, 4, "2026-02-01", "4249.60");
    fremd(2, 16, 4, "2026-02-01", "4250.00");
    ASSERT_TRUE(loginAdmin());
    AutoSichern = true;
    QStringList gezeigt;
    edit([&](TRecShoDlg& e) {
        e.findChild<QAction*>("MnuEinfuegen3")->trigger();
        e.findChild<QAction*>("MnuEinfuegen3")->trigger();
    }, {picker<TBebAusDlg>([&](TBebAusDlg& d) { gezeigt << zeile(d.SgBeb, 1, 5).join('|') << zeile(d.SgBeb, 2, 5).join('|'); }, {1}),
        picker<TBebAusDlg>([](TBebAusDlg&) {}, {1})});
    EXPECT_EQ(gezeigt, (QStringList{"5|Statik|" + geld("10000") + "|" + geld("4249.60") + "|" + zahl("42.50"),
                                    "6|Akustik|" + geld("10000") + "|" + geld("4250") + "|" + zahl("42.50")}));
    EXPECT_EQ(positions(1), (QStringList{"1:0:1::::1.0000:::",
                                         "3:5:2:42.0000:%:10000.00:0.0100:4200.00:15:Statik",
                                         "3:6:3:43.0000:%:10000.00:0.0100:4300.00:16:Akustik"}));
    struct Fall { const char *kosten, *max; int prozent; };
    const Fall faelle[] = {
        {"4249.60", "10000.00", 42}, {"4250.00", "10000.00", 43},
        {"1.00", "3.00", 33},        // 33.33...
        {"0.00", "100.00", 0}, {"50.00", "0.00", 0},   // nothing done, nothing ordered
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.kosten);
        EXPECT_EQ(BebAusStore::GanzeProzent(Decimal::parse(f.kosten), Decimal::parse(f.max)), f.prozent);
    }
}

// Which positions an effort invoice offers for the period 2 to 15 March 2026 (weeks 10 and 11),
// and which of them the picker then lists: offered is a position whose booked rows of the period
// cost above 0 in sum, or one without booked rows in the period whose external costs (status 4)
// of the period are above 0; listed is an hourly position with booked rows of hours or costs, any
// other with external costs (with its surcharge). Each case starts from no booked rows.
TEST_F(PickerTest, TheEditorOffersThePositionsWithCostsInThePeriod)
{
    rows->sql("UPDATE PRODATEN SET PRO_ZAMID = 5 WHERE PRO_ID = 1");
    const QDate von(2026, 3, 2), bis(2026, 3, 15);
    struct Fall {
        int ppo;
        std::function<void()> buche;
        bool angeboten, gelistet;
        const char* warum;
    };
    const Fall faelle[] = {
        {11, [&] { gebucht(11, 2026, 11, "2.00", "200.00"); }, true, true, "hours of an hourly position"},
        {13, [&] { gebucht(13, 2026, 10, "40.00", "40.00", true); }, true, true,
         "an expenses row alone is booked cost of the period"},
        {12, [&] { gebucht(12, 2026, 10, "5.00", "500.00"); }, true, false,
         "hours booked on a position billed by external costs: offered, but the picker lists none"},
        {12, [&] { fremd(1, 12, 4, "2026-03-06", "100.00"); }, true, true, "external costs and no booked row"},
        {14, [&] { fremd(1, 14, 4, "2026-03-05", "300.00"); }, true, false,
         "external costs of an hourly position without booked rows"},
        {12, [&] { gebucht(12, 2026, 10, "5.00", "0.00"); fremd(1, 12, 4, "2026-03-06", "100.00"); }, false, true,
         "booked rows that cost nothing: their external costs do not count"},
        {11, [&] { gebucht(11, 2026, 11, "3.00", "300.00"); gebucht(11, 2026, 11, "-3.00", "-320.00"); }, false, true,
         "a correction that takes the period's cost below 0"},
        {11, [&] { gebucht(11, 2026, 9, "2.00", "200.00"); gebucht(11, 2026, 12, "2.00", "200.00"); }, false, false,
         "weeks before and after the period"},
        {12, [&] { fremd(1, 12, 3, "2026-03-06", "100.00"); }, false, false, "external costs of another status"},
        {12, [&] { fremd(1, 12, 4, "2026-03-16", "100.00"); fremd(2, 12, 4, "2026-03-01", "100.00"); }, false, false,
         "external costs the day after and the day before the period"},
        {12, [&] { fremd(1, 12, 4, "2026-03-15", "100.00"); }, true, true, "the period's last day counts"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.warum);
        rows->sql("DELETE FROM P26001KOSTEN");
        rows->sql("DELETE FROM HWKDATEN");
        f.buche();
        BebAusStore store(DM1->IB1);
        EXPECT_EQ(store.AufwandKandidaten(26001, 1, von, bis, {}), f.angeboten ? QList<int>{f.ppo} : QList<int>{});
        EXPECT_EQ(store.AufwandKandidaten(26001, 1, von, bis, {f.ppo}), QList<int>{}) << "already billed on the invoice";
        QList<int> gelistet;
        for (const auto& a : store.AufwandListe(26001, 1, von, bis, {11, 12, 13, 14})) gelistet << a.ppoId;
        EXPECT_EQ(gelistet, f.gelistet ? QList<int>{f.ppo} : QList<int>{});
    }
}

// An expense alone booked on "Reserve" in the period: the insert command opens the effort picker
// with that position, its hours 0 and its cost the expense.
TEST_F(PickerTest, AnExpenseAloneIsOfferedForBilling)
{
    rows->sql("UPDATE PRODATEN SET PRO_ZAMID = 5 WHERE PRO_ID = 1");
    rechnung(0, "2026-03-02", "2026-03-15");
    gebucht(13, 2026, 10, "40.00", "40.00", true);
    ASSERT_TRUE(loginAdmin());
    AutoSichern = true;
    QStringList gezeigt, meldungen;
    edit([&](TRecShoDlg& e) {
        MsgBox::clearShown();
        e.findChild<QAction*>("MnuEinfuegen3")->trigger();
        meldungen = MsgBox::shownTexts();
    }, {picker<TBebIstDlg>([&](TBebIstDlg& d) {
        for (int r = 1; r < d.SgBeb->rowCount(); ++r)
            if (!d.SgBeb->isRowHidden(r)) gezeigt << zeile(d.SgBeb, r, 5).join('|');
    }, {})});
    EXPECT_FALSE(meldungen.contains("Es ist keine Abrechnungspositionen zur Verrechnung vorhanden!!!!"));
    EXPECT_EQ(gezeigt, QStringList{"3|Reserve|" + zahl("0") + "|" + geld("85.50") + "|" + geld("40")});
}
