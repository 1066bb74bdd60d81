#include "accounting/AccountingSupport.h"
#include "accounting/invoices/RecShoStore.h"
#include "core/messages/MessAlgText.h"
#include "support/DateSupport.h"
#include "accounting/invoices/ZapKorDialog.h"
#include <QtWidgets/QToolBar>
#include <QtCore/QFile>

namespace {
class RechnungTest : public AccountingTest {
protected:
    void SetUp() override
    {
        AccountingTest::SetUp();
        rows->sql("UPDATE SYSDATEN SET SYS_PARWERT = '7.7' WHERE SYS_ID = 24");
        rows->sql("UPDATE SYSDATEN SET SYS_PARWERT = 'Standard.vrl' WHERE SYS_ID = 55");
        DM1->IBQSys.open();
        // An earlier invoice of 5'000 that a deduction may take, and the entry to invoice now.
        entry(1, 1, "2026-01-15", "5000.00", "R-1000", "2026-02-01");
        rows->sql("UPDATE ZAPDATEN SET ZAP_TEXT = 'Akonto', ZAP_RECBEZEICHNUNG = 'Akonto 1', ZAP_LVERDATUM = '2026-01-25' "
                  "WHERE ZAP_ID = 1");
        entry(2, 1, "2026-03-01", "8000.00", "R-1001", "2026-03-10");
    }
    // Opens the editor of entry 2 from the plan and runs `act` in it.
    void edit(std::function<void(TRecShoDlg&)> act, std::vector<std::function<int(QDialog&)>> more = {})
    {
        frame = editInvoice(2, std::move(act), std::move(more));
    }
    static QStringList tabs(TRecShoDlg& e)
    {
        QStringList t;
        for (int i = 0; i < e.findChild<QTabBar*>("TabPos")->count(); ++i) t << e.findChild<QTabBar*>("TabPos")->tabText(i);
        return t;
    }
    Z* frame = nullptr;
};
}

TEST_F(RechnungTest, AnInvoiceWithOnePositionOfEachTypeIsStoredAndFoundAsStoredWhenReopened)
{
    ASSERT_TRUE(loginAdmin());
    AutoSichern = true;
    QStringList gezeigt;
    edit([&](TRecShoDlg& e) {
        // The first opening: a title line and the defaults of the header.
        EXPECT_EQ(e.windowTitle(), "Rechnung Nummer R-1001 bearbeiten");
        EXPECT_EQ(tabs(e), QStringList{"Pos: 0"});
        EXPECT_EQ(e.findChild<QLineEdit*>("EdVorlage")->text(), "Standard.vrl");
        EXPECT_EQ(e.findChild<DateEdit*>("DTPVon")->date(), QDate(2026, 1, 26));   // the day after the earlier invoice's period
        EXPECT_EQ(e.findChild<DateEdit*>("DTPBis")->date().dayOfWeek(), 7);
        EXPECT_TRUE(e.findChild<QCheckBox*>("CBRahmen")->isChecked());
        EXPECT_TRUE(e.findChild<QCheckBox*>("CBPosAnz")->isChecked());
        EXPECT_FALSE(e.findChild<QAction*>("TBLoeschen")->isEnabled());   // the only position cannot go
        keys(e.findChild<QPlainTextEdit*>("MemText"), "Umbau Beta AG");

        e.PositionEinfuegen(2);
        keys(e.findChild<QPlainTextEdit*>("MemText"), "Gemäss Offerte");
        e.PositionEinfuegen(3);
        keys(e.findChild<QPlainTextEdit*>("MemText"), "Planung");
        typeInto(e.findChild<QLineEdit*>("EdAnzahl"), "12,5");
        typeInto(e.findChild<QLineEdit*>("EdPreis"), "160");
        EXPECT_EQ(e.findChild<QLineEdit*>("EdBetrag")->text(), "2000.00");
        e.PositionEinfuegen(4);   // P-120 asked when it is shown: the base becomes 2'000
        typeInto(e.findChild<QLineEdit*>("EdAnzahl"), "5");
        EXPECT_EQ(e.findChild<QLineEdit*>("EdPreis")->text(), "2000.00");
        EXPECT_EQ(e.findChild<QLineEdit*>("EdBetrag")->text(), "100.00");
        e.PositionEinfuegen(5);   // the earlier invoice, deducted
        EXPECT_EQ(e.findChild<QLineEdit*>("EdBetrag")->text(), "-5000.00");
        EXPECT_TRUE(e.findChild<QAction*>("TBLoeschen")->isEnabled());
        // The title typed just before closing is stored.
        typeInto(e.findChild<QLineEdit*>("EdTitel"), "Schlussrechnung");
        gezeigt = tabs(e);
    }, {pickInvoice(1)});
    EXPECT_TRUE(MsgBox::shownTexts().contains(ProMeldungText(120)));
    EXPECT_EQ(gezeigt, (QStringList{"Pos: 0", "Pos: 1", "Pos: 2", "Pos: 3", "Pos: 4"}));
    EXPECT_EQ(positions(2), (QStringList{"1:0:1::::1.0000:::Umbau Beta AG", "2:1:2::::1.0000:::Gemäss Offerte",
                                         "3:2:3:12.5000::160.00:1.0000:2000.00::Planung",
                                         "4:3:4:5.0000:%:2000.00:0.0100:100.00::",
                                         "5:4:5:1.0000::5000.00:-1.0000:-5000.00:1:Abzug: Akontozahlung Akonto 1 vom 01.02.2026"}));
    // The plan's amount follows the positions: 2'000 + 100 - 5'000.
    EXPECT_EQ(rows->value("SELECT ZAP_BETRAG FROM ZAPDATEN WHERE ZAP_ID = 2").toString(), "-2900.00");
    EXPECT_EQ(frame->VE, Decimal::parse("2100.00"));
    EXPECT_EQ(rows->value("SELECT ZAP_MWSTSATZ FROM ZAPDATEN WHERE ZAP_ID = 2").toString(), "7.70");
    EXPECT_EQ(rows->value("SELECT ZAP_VORLAGE FROM ZAPDATEN WHERE ZAP_ID = 2").toString(), "Standard.vrl");
    EXPECT_EQ(rows->value("SELECT ZAP_RECBEZEICHNUNG FROM ZAPDATEN WHERE ZAP_ID = 2").toString(), "Schlussrechnung");
    EXPECT_EQ(rows->value("SELECT ZAP_AVERDATUM FROM ZAPDATEN WHERE ZAP_ID = 2").toDate(), QDate(2026, 1, 26));

    // Reopened: the same tabs, each position as stored; the deducted invoice is not offered again.
    MsgBox::clearShown();
    answerDialogs({editor([&](TRecShoDlg& e) {
        EXPECT_EQ(tabs(e), gezeigt);
        EXPECT_EQ(e.findChild<QLineEdit*>("EdTitel")->text(), "Schlussrechnung");
        e.findChild<QTabBar*>("TabPos")->setCurrentIndex(2);
        EXPECT_EQ(e.findChild<QPlainTextEdit*>("MemText")->toPlainText(), "Planung");
        EXPECT_EQ(e.findChild<QLineEdit*>("EdAnzahl")->text(), "12.50");
        EXPECT_EQ(e.findChild<QLineEdit*>("EdBetrag")->text(), "2000.00");
        e.findChild<QTabBar*>("TabPos")->setCurrentIndex(4);
        EXPECT_EQ(e.findChild<QLineEdit*>("EdPreis")->text(), "5000.00");
        const int vorher = e.Schluessel().size();
        e.PositionEinfuegen(5);
        EXPECT_EQ(e.Schluessel().size(), vorher);   // nothing left to deduct: no position
    })});
    frame->SgZapDblClick(Z::CRechNr, rowOfKey(frame, 2));
    EXPECT_TRUE(MsgBox::shownTexts().contains("Es ist keine bestehende verfügbare Abrechnung vorhanden!!!!"));
    EXPECT_EQ(positions(2).size(), 5);
}

TEST_F(RechnungTest, AChangedPositionIsAskedForAndAPickerCancelledMakesNoPosition)
{
    ASSERT_TRUE(loginAdmin());
    edit([&](TRecShoDlg& e) {
        e.PositionEinfuegen(3);
        typeInto(e.findChild<QLineEdit*>("EdAnzahl"), "2");
        typeInto(e.findChild<QLineEdit*>("EdPreis"), "50");
        // The tab changes: X-10, answered No, drops the typed values.
        MsgBox::clearShown();
        MsgBox::queueAnswer(MsgBox::mrNo);
        e.findChild<QTabBar*>("TabPos")->setCurrentIndex(0);
        EXPECT_EQ(MsgBox::shownTexts(), QStringList{AlgMeldungText(10)});
        // A deduction whose picker is cancelled leaves no position behind.
        const int vorher = e.Schluessel().size();
        e.PositionEinfuegen(5);
        EXPECT_EQ(e.Schluessel().size(), vorher);
        // Descending sort: orders follow the numbers from the top.
        e.SortierenClick(false);
        EXPECT_EQ(tabs(e), (QStringList{"Pos: 1", "Pos: 0"}));
        // Delete the first: the former second becomes active.
        e.findChild<QTabBar*>("TabPos")->setCurrentIndex(0);
        MsgBox::queueAnswer(MsgBox::mrYes);
        e.PositionLoeschenClick();
        EXPECT_EQ(tabs(e), QStringList{"Pos: 0"});
        EXPECT_FALSE(e.findChild<QAction*>("TBLoeschen")->isEnabled());
    }, {[](QDialog&) { return int(QDialog::Rejected); }});
    EXPECT_EQ(positions(2).size(), 1);
    // No amount on the invoice: the plan shows 0.
    EXPECT_EQ(rows->value("SELECT ZAP_BETRAG FROM ZAPDATEN WHERE ZAP_ID = 2").toString(), "0.00");
}

TEST_F(RechnungTest, HeaderChangesOfTwoWorkstationsAreNotLostAndADeletedPositionIsTold)
{
    ASSERT_TRUE(loginAdmin());
    edit([&](TRecShoDlg& e) {
        QCoreApplication::processEvents();
        // Another workstation changes the title meanwhile: X-3, then the next change writes knowingly.
        rows->sql("UPDATE ZAPDATEN SET ZAP_RECBEZEICHNUNG = 'von drüben' WHERE ZAP_ID = 2");
        MsgBox::clearShown();
        typeInto(e.findChild<QLineEdit*>("EdTitel"), "Meine");
        e.TitelSichern();
        EXPECT_EQ(MsgBox::shownTexts(), QStringList{AlgMeldungText(3)});
        EXPECT_EQ(rows->value("SELECT ZAP_RECBEZEICHNUNG FROM ZAPDATEN WHERE ZAP_ID = 2").toString(), "von drüben");
        QTest::keyClicks(e.findChild<QLineEdit*>("EdTitel"), "s");
        e.TitelSichern();
        EXPECT_EQ(rows->value("SELECT ZAP_RECBEZEICHNUNG FROM ZAPDATEN WHERE ZAP_ID = 2").toString(), "Meines");
        // Clearing the title stores NULL.
        typeInto(e.findChild<QLineEdit*>("EdTitel"), "");
        e.TitelSichern();
        EXPECT_TRUE(rows->value("SELECT ZAP_RECBEZEICHNUNG FROM ZAPDATEN WHERE ZAP_ID = 2").isNull());
        // A position deleted elsewhere while it is edited: told, nothing written to another row.
        e.PositionEinfuegen(2);
        const int key = e.AktPosition();
        keys(e.findChild<QPlainTextEdit*>("MemText"), "Text");
        rows->sql("DELETE FROM RECDATEN WHERE REC_ID = ?", {key});
        MsgBox::clearShown();
        e.DatenSichernClick();
        EXPECT_EQ(MsgBox::shownTexts(), QStringList{"Die Position wurde zwischenzeitlich von einem andern Benutzer gelöscht!"});
        EXPECT_EQ(rows->count("SELECT COUNT(*) FROM RECDATEN WHERE REC_TEXT = 'Text'"), 0);
        EXPECT_FALSE(e.Schluessel().contains(key));
    });
}

TEST_F(RechnungTest, APositionStoredWithoutFactorIsReckonedWithTheFactorOfItsType)
{
    ASSERT_TRUE(loginAdmin());
    // Positions as older data has them: no factor. A deduction, incidental costs and two billing
    // positions, one on this invoice (type 0) and one on a progress invoice.
    const char* ins = "INSERT INTO RECDATEN (REC_ID, REC_ZAPID, REC_POS, REC_REI, REC_POSTYP, REC_ANZAHL, REC_EPREIS, "
                      "REC_BETRAG) VALUES (?, ?, ?, ?, ?, ?, ?, ?)";
    rows->sql(ins, {1, 2, 1, 1, 3, Decimal::parse("120"), Decimal::parse("140.00"), Decimal::parse("16800.00")});
    rows->sql(ins, {2, 2, 2, 2, 4, Decimal::parse("3"), Decimal::parse("26400.00"), Decimal::parse("792.00")});
    rows->sql(ins, {3, 2, 3, 3, 5, Decimal::parse("1"), Decimal::parse("10000.00"), Decimal::parse("-10000.00")});
    entry(3, 1, "2026-04-01", "0.00", "R-1002", "2026-04-10");
    rows->sql("UPDATE ZAPDATEN SET ZAP_TYP = 1 WHERE ZAP_ID = 3");
    rows->sql(ins, {4, 3, 1, 1, 3, Decimal::parse("40"), Decimal::parse("10000.00"), Decimal::parse("4000.00")});
    AutoSichern = true;
    struct Fall { int tab; const char* feld; const char* eingabe; const char* betrag; };
    const Fall faelle[] = {
        {0, "EdAnzahl", "121", "16940.00"},     // 121 x 140.00 x 1
        {1, "EdAnzahl", "4", "1056.00"},        // 4 % of 26'400 (kept: P-120 answered No)
        {2, "EdPreis", "12000", "-12000.00"},   // a deduction subtracts
    };
    edit([&](TRecShoDlg& e) {
        for (const Fall& f : faelle) {
            SCOPED_TRACE(f.betrag);
            if (f.tab == 1) MsgBox::queueAnswer(MsgBox::mrNo);   // P-120
            e.findChild<QTabBar*>("TabPos")->setCurrentIndex(f.tab);
            typeInto(e.findChild<QLineEdit*>(f.feld), f.eingabe);
            EXPECT_EQ(e.findChild<QLineEdit*>("EdBetrag")->text(), f.betrag);
        }
        e.DatenSichernClick();
    });
    EXPECT_EQ(rows->value("SELECT REC_BETRAG FROM RECDATEN WHERE REC_ID = 1").toString(), "16940.00");
    EXPECT_EQ(rows->value("SELECT REC_BETRAG FROM RECDATEN WHERE REC_ID = 2").toString(), "1056.00");
    EXPECT_EQ(rows->value("SELECT REC_BETRAG FROM RECDATEN WHERE REC_ID = 3").toString(), "-12000.00");
    // A billing position on a progress invoice counts in percent.
    answerDialogs({editor([&](TRecShoDlg& e) {
        typeInto(e.findChild<QLineEdit*>("EdAnzahl"), "50");
        EXPECT_EQ(e.findChild<QLineEdit*>("EdBetrag")->text(), "5000.00");
    })});
    frame->SgZapDblClick(Z::CRechNr, rowOfKey(frame, 3));
    EXPECT_EQ(rows->value("SELECT REC_BETRAG FROM RECDATEN WHERE REC_ID = 4").toString(), "5000.00");
}

// The earlier-invoice picker names each invoice as its deduction line will: by its title, and
// by the plan's comment where it has none.
TEST_F(RechnungTest, AnEarlierInvoiceIsOfferedAndDeductedUnderItsTitle)
{
    entry(3, 1, "2026-02-01", "2000.00", "R-1003", "2026-02-15");
    rows->sql("UPDATE ZAPDATEN SET ZAP_TEXT = 'Zweite Rate' WHERE ZAP_ID = 3");
    ASSERT_TRUE(loginAdmin());
    AutoSichern = true;
    QStringList titel;
    edit([&](TRecShoDlg& e) {
        e.PositionEinfuegen(5);
        e.PositionEinfuegen(5);
    }, {[&](QDialog& dlg) {
            auto& d = dynamic_cast<TZapAusDlg&>(dlg);
            d.show();
            for (int r = 1; r < d.SgZap->rowCount(); ++r) titel << d.SgZap->cell(TZapAusDlg::CDatum, r) + " " + d.SgZap->cell(1, r);
            return pickInvoice(1)(dlg);
        },
        pickInvoice(3)});
    EXPECT_EQ(titel, (QStringList{"01.02.2026 Akonto 1", "15.02.2026 Zweite Rate"}));
    EXPECT_EQ(positions(2), (QStringList{"1:0:1::::1.0000:::",
                                         "5:1:2:1.0000::5000.00:-1.0000:-5000.00:1:Abzug: Akontozahlung Akonto 1 vom 01.02.2026",
                                         "5:2:3:1.0000::2000.00:-1.0000:-2000.00:3:Abzug: Akontozahlung Zweite Rate vom 15.02.2026"}));
}

// "Istdatum korrigieren": the stored invoice date is shown; a date typed and taken over is stored
// and becomes the editor's invoice date; "Abbrechen" stores nothing; a date changed by another
// workstation meanwhile is not overwritten unseen.
TEST_F(RechnungTest, TheInvoiceDateIsCorrectedThroughItsDialog)
{
    ASSERT_TRUE(loginAdmin());
    auto datum = [&] { return rows->value("SELECT ZAP_IDATUM FROM ZAPDATEN WHERE ZAP_ID = 2").toDate(); };
    auto tippe = [](TZapKorDlg& d, const QString& tag) {
        d.DTPDatum->setFocus();
        d.DTPDatum->selectAll();
        QTest::keyClicks(d.DTPDatum, tag + ".03.2026");
    };
    QDate gezeigt, rdatum;
    QStringList meldungen;
    edit([&](TRecShoDlg& e) {
        QTest::mouseClick(e.findChild<QToolBar*>("ToolBar1")->widgetForAction(e.findChild<QAction*>("TBIstdatum")), Qt::LeftButton);
        rdatum = e.RDatum.date();
        QTest::mouseClick(e.findChild<QToolBar*>("ToolBar1")->widgetForAction(e.findChild<QAction*>("TBIstdatum")), Qt::LeftButton);   // cancelled
        rows->sql("UPDATE ZAPDATEN SET ZAP_IDATUM = '2026-03-20' WHERE ZAP_ID = 2");
        MsgBox::clearShown();
        QTest::mouseClick(e.findChild<QToolBar*>("ToolBar1")->widgetForAction(e.findChild<QAction*>("TBIstdatum")), Qt::LeftButton);
        meldungen = MsgBox::shownTexts();
    }, {[&](QDialog& dlg) {
            auto& d = dynamic_cast<TZapKorDlg&>(dlg);
            d.show();
            gezeigt = d.DTPDatum->date();
            tippe(d, "12");
            QTest::mouseClick(d.BtnUebernehmen, Qt::LeftButton);
            d.hide();
            return d.result();
        },
        [&](QDialog& dlg) {
            auto& d = dynamic_cast<TZapKorDlg&>(dlg);
            d.show();
            EXPECT_EQ(d.DTPDatum->date(), QDate(2026, 3, 12));
            QTest::mouseClick(d.BtnHeute, Qt::LeftButton);
            EXPECT_EQ(d.DTPDatum->date(), QDate::currentDate());
            QTest::mouseClick(d.BtnAbbrechen, Qt::LeftButton);
            d.hide();
            return d.result();
        },
        [&](QDialog& dlg) {
            // Shows what the other workstation stored.
            auto& d = dynamic_cast<TZapKorDlg&>(dlg);
            d.show();
            EXPECT_EQ(d.DTPDatum->date(), QDate(2026, 3, 20));
            tippe(d, "25");
            rows->sql("UPDATE ZAPDATEN SET ZAP_IDATUM = '2026-03-21' WHERE ZAP_ID = 2");
            QTest::mouseClick(d.BtnUebernehmen, Qt::LeftButton);
            d.hide();
            return d.result();
        }});
    EXPECT_EQ(gezeigt, QDate(2026, 3, 10));
    EXPECT_EQ(rdatum, QDate(2026, 3, 12));
    EXPECT_EQ(meldungen, QStringList{AlgMeldungText(3)});
    // Neither the editor nor the plan that opened it writes over the other workstation's date.
    EXPECT_EQ(datum(), QDate(2026, 3, 21));
}

TEST(RechnungsPeriode, TheDefaultEndIsTheSundayOfThePreviousWeek)
{
    struct Fall { QDate heute, ende; };
    const Fall faelle[] = {
        {QDate(2026, 3, 18), QDate(2026, 3, 15)},   // a Wednesday
        {QDate(2026, 3, 16), QDate(2026, 3, 15)},   // a Monday
        {QDate(2026, 3, 15), QDate(2026, 3, 8)},    // a Sunday: the week before
        {QDate(2027, 1, 3), QDate(2026, 12, 27)},   // over the year's end
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.heute.toString().toStdString());
        EXPECT_EQ(RecShoStore::PeriodenEnde(f.heute), f.ende);
    }
    EXPECT_EQ(RecShoStore::Betrag(Decimal::parse("12.5"), Decimal::parse("160.00"), Decimal::parse("1.0000")),
              Decimal::parse("2000.00"));
    EXPECT_EQ(RecShoStore::Betrag(Decimal::parse("33.33"), Decimal::parse("10.00"), Decimal::parse("0.0100")),
              Decimal::parse("3.33"));
}

TEST_F(RechnungTest, APeriodDateTypedOverTheShownOneIsStoredWholeAndAChangeElsewhereIsNotOverwritten)
{
    ASSERT_TRUE(loginAdmin());
    edit([&](TRecShoDlg& e) {
        QCoreApplication::processEvents();
        auto gespeichert = [&](const char* spalte) {
            return rows->value(QString("SELECT %1 FROM ZAPDATEN WHERE ZAP_ID = 2").arg(spalte)).toDate();
        };
        // Typed over a selected date with real keys: every part of the new date is taken.
        TypeOverDate(e.findChild<DateEdit*>("DTPVon"), "15.03.2024");
        EXPECT_EQ(gespeichert("ZAP_AVERDATUM"), QDate(2024, 3, 15));
        TypeOverDate(e.findChild<DateEdit*>("DTPVon"), "30.11.2026");
        EXPECT_EQ(e.findChild<DateEdit*>("DTPVon")->date(), QDate(2026, 11, 30));
        EXPECT_EQ(gespeichert("ZAP_AVERDATUM"), QDate(2026, 11, 30));
        TypeOverDate(e.findChild<DateEdit*>("DTPBis"), "6.12.26");
        EXPECT_EQ(gespeichert("ZAP_LVERDATUM"), QDate(2026, 12, 6));
        EXPECT_TRUE(e.findChild<QLabel*>("LblSonntag")->isHidden());   // 6 December 2026 is a Sunday
        // A bad date is named and nothing is stored; an emptied field shows the stored date again.
        MsgBox::clearShown();
        TypeOverDate(e.findChild<DateEdit*>("DTPBis"), "31.11.2026");
        EXPECT_EQ(MsgBox::shownTexts(), QStringList{AlgMeldungText(97, "31.11.2026")});
        EXPECT_EQ(e.findChild<DateEdit*>("DTPBis")->text(), "31.11.2026");
        EXPECT_EQ(gespeichert("ZAP_LVERDATUM"), QDate(2026, 12, 6));
        QApplication::processEvents();
        e.findChild<DateEdit*>("DTPBis")->setFocus();
        e.findChild<DateEdit*>("DTPBis")->selectAll();
        QTest::keyClick(e.findChild<DateEdit*>("DTPBis"), Qt::Key_Delete);
        TypeOverDate(e.findChild<DateEdit*>("DTPBis"), "");
        EXPECT_EQ(e.findChild<DateEdit*>("DTPBis")->date(), QDate(2026, 12, 6));
        EXPECT_EQ(gespeichert("ZAP_LVERDATUM"), QDate(2026, 12, 6));
        // Another workstation moves the end meanwhile: X-3, its date stays; typed again, it is written.
        rows->sql("UPDATE ZAPDATEN SET ZAP_LVERDATUM = '2026-12-13' WHERE ZAP_ID = 2");
        MsgBox::clearShown();
        TypeOverDate(e.findChild<DateEdit*>("DTPBis"), "20.12.2026");
        EXPECT_EQ(MsgBox::shownTexts(), QStringList{AlgMeldungText(3)});
        EXPECT_EQ(gespeichert("ZAP_LVERDATUM"), QDate(2026, 12, 13));
        TypeOverDate(e.findChild<DateEdit*>("DTPBis"), "27.12.2026");
        EXPECT_EQ(gespeichert("ZAP_LVERDATUM"), QDate(2026, 12, 27));
    });
}
