/*
 * Drives the page that holds a project's orders and their amounts per position, together with the
 * dialog for a new order. Selecting an order in the upper list loads its amounts into the second
 * grid; typed amounts stay in that grid until they are saved, and BebGeaendert() tells whether
 * they differ from the stored ones. The tests follow this path into TPLDATEN and BEBDATEN and
 * compare the sums on the page with the project value from DBPro. Where two workstations meet, the
 * page is opened first and the row changed behind it, since a conflict arises only from values
 * loaded earlier.
 */
#include "OrdersSupport.h"
#include "platform/ValueKind.h"
#include <QtWidgets/QLabel>

namespace {
class TplTest : public OrdersTest {
protected:
    void SetUp() override
    {
        OrdersTest::SetUp();
        daten();
        // The main order has number 0 and no amounts in BEBDATEN yet, so the page has to show
        // zeros for it.
        rows->sql("INSERT INTO TPLDATEN (TPL_ID, TPL_PROID, TPL_NUMMER, TPL_TEXT, TPL_DATUM) "
                  "VALUES (1, 1, 0, 'Hauptauftrag', '2026-01-10')");
    }
    TProTplFrm* page(TProDatDlg* d) { return frame<TProTplFrm>(d, TProFrame::SeiteAuftraege); }
    // Asks DBPro and not the page, so typed amounts count only once they are saved.
    Decimal wert() { return DBPro->BebBetrag(1); }
    // Column 5 of the amounts grid holds the position's key. The result is -1 when the position is
    // not listed.
    int betragRow(TProTplFrm* f, const QString& pos) { return rowOf(f->SgAe, 5, pos); }
};
}

TEST_F(TplTest, AnOrderWithASupplementMakesTheProjectValueAndDeletingTheSupplementLowersIt)
{
    ASSERT_TRUE(loginAdmin());
    TProDatDlg* d = openPage(1, K::KTeilAuftraege);
    TProTplFrm* f = page(d);
    ASSERT_EQ(d->AktSeite(), TProFrame::SeiteAuftraege);
    // Names in the list carry a leading blank, which the edit field below does not have.
    ASSERT_EQ(f->SgTpl->cell(1, 1), " Hauptauftrag");
    EXPECT_EQ(f->TplEd1->text(), "Hauptauftrag");
    // Every position of the project, the services' ones too, with zero amounts.
    ASSERT_EQ(f->SgAe->rowCount(), 5);
    // Row 0 is the heading, so five rows stand for four positions.
    EXPECT_EQ(f->SgAe->cell(0, 1), "[100] Material");

    TypeIntoCell(f->SgAe, 1, betragRow(f, "11"), "1200.50");
    TypeIntoCell(f->SgAe, 2, betragRow(f, "11"), "900");
    TypeIntoCell(f->SgAe, 1, betragRow(f, "13"), "300");
    // Column 1 adds up in PBeb, 1200.50 + 300 = 1500.50, and column 2 in PKos, where only the 900
    // was typed.
    EXPECT_EQ(f->PBeb->text(), "1500.50");
    EXPECT_EQ(f->PKos->text(), "900.00");
    d->BtnSichern->trigger();
    // One row per position, zero amounts included.
    EXPECT_EQ(rows->count("SELECT COUNT(*) FROM BEBDATEN WHERE BEB_TPLID = 1"), 4);
    EXPECT_EQ(wert(), Decimal::parse("1500.50"));

    // A supplement: number 1, shown with zero amounts.
    MsgBox::clearShown();
    answerDialogs({neuerAuftrag("Nachtrag Keller", "15.03.2026")});
    f->PmTplPopup();
    f->PMTplNeu->trigger();
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty()) << MsgBox::shownTexts().join("|").toStdString();
    // The key is given when the order is stored, so it is read back by name for the checks that
    // follow.
    const int tplId = rows->count("SELECT TPL_ID FROM TPLDATEN WHERE TPL_TEXT = 'Nachtrag Keller'");
    EXPECT_EQ(rows->count("SELECT TPL_NUMMER FROM TPLDATEN WHERE TPL_ID = ?", {tplId}), 1);
    ASSERT_EQ(f->AktTplId, tplId);
    EXPECT_EQ(f->SgTpl->cell(1, f->SgTpl->selectedRow()), " Nachtrag Keller");
    EXPECT_EQ(f->PBeb->text(), "0.00");
    TypeIntoCell(f->SgAe, 1, betragRow(f, "12"), "250");
    // Leaving the order asks X-10; Yes saves.
    MsgBox::queueAnswer(MsgBox::mrYes);
    // Column 3 of the order list holds TPL_ID. The click comes while the 250 is still unsaved, and
    // that brings up the question.
    click(f->SgTpl, rowOf(f->SgTpl, 3, "1"));
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{AlgMeldungText(10)});
    EXPECT_EQ(f->AktTplId, 1);
    // The sums on the page cover the selected order only, while the project value below covers
    // both: 1500.50 + 250 = 1750.50.
    EXPECT_EQ(f->PBeb->text(), "1500.50");
    EXPECT_EQ(wert(), Decimal::parse("1750.50"));

    // Deleting the supplement takes its amounts with it.
    click(f->SgTpl, rowOf(f->SgTpl, 3, QString::number(tplId)));
    MsgBox::clearShown();
    MsgBox::queueAnswer(MsgBox::mrYes);
    f->PmTplPopup();
    // Deleting is offered here because two orders exist; with one left, the same entry is hidden
    // at the end of the test.
    ASSERT_TRUE(f->PmTplLoeschen->isVisible());
    f->PmTplLoeschen->trigger();
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{ProMeldungText(11)});
    EXPECT_EQ(rows->count("SELECT COUNT(*) FROM TPLDATEN WHERE TPL_ID = ?", {tplId}), 0);
    EXPECT_EQ(rows->count("SELECT COUNT(*) FROM BEBDATEN WHERE BEB_TPLID = ?", {tplId}), 0);
    // 1750.50 - 250 = 1500.50: the project value falls only because the amount rows went with the
    // order.
    EXPECT_EQ(wert(), Decimal::parse("1500.50"));
    EXPECT_EQ(f->AktTplId, 1);
    // The last order cannot go.
    f->PmTplPopup();
    EXPECT_FALSE(f->PmTplLoeschen->isVisible());
}

TEST_F(TplTest, NoToTheSaveQuestionRestoresTheAmountsAndBadAmountsAreRefusedWhereTyped)
{
    rows->sql("INSERT INTO TPLDATEN (TPL_ID, TPL_PROID, TPL_NUMMER, TPL_TEXT, TPL_DATUM) VALUES (2, 1, 1, 'N1', '2026-02-01')");
    // Amount row 1 belongs to order 1 and position 11.
    rows->betrag(1, 1, 11, "10.00");
    ASSERT_TRUE(loginAdmin());
    TProDatDlg* d = openPage(1, K::KTeilAuftraege);
    TProTplFrm* f = page(d);
    const int r = betragRow(f, "11");
    EXPECT_EQ(f->SgAe->cell(1, r), "10.00");

    MsgBox::clearShown();
    TypeIntoCell(f->SgAe, 1, r, "12x");
    // The expected text is built by the same ValueKind, so the test depends on the limits, two
    // places and twelve digits, and not on the wording.
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{ValueKind::amount(2, 12).complaint("12x")});
    EXPECT_EQ(f->SgAe->cell(1, r), "10.00");
    // A refused input puts the old amount back and must not count as a change.
    EXPECT_FALSE(f->BebGeaendert());
    // More than the column holds, or more places than it keeps: refused too, never cut or rounded.
    for (const char* zuViel : {"10000000000", "999999999999999999", "1.005"}) {
        // Names the value in a failure report, as all three run through the same checks.
        SCOPED_TRACE(zuViel);
        MsgBox::clearShown();
        TypeIntoCell(f->SgAe, 1, r, zuViel);
        // Twelve digits with two after the point leave ten before it: 10000000000 has eleven, and
        // 1.005 has three places.
        EXPECT_EQ(MsgBox::shownTexts(), QStringList{ValueKind::amount(2, 12).complaint(zuViel)});
        EXPECT_EQ(f->SgAe->cell(1, r), "10.00");
    }
    EXPECT_FALSE(f->BebGeaendert());
    // The largest amount the column holds is taken, shown in the column's form.
    TypeIntoCell(f->SgAe, 1, r, "9999999999,99");
    // Typed with a comma, shown with a point: ten digits and two places, exactly the limit.
    EXPECT_EQ(f->SgAe->cell(1, r), "9999999999.99");
    EXPECT_TRUE(f->BebGeaendert());
    TypeIntoCell(f->SgAe, 1, r, "10");
    // Changes are judged by value and not by text: 10 equals the stored 10.00, so nothing is left
    // to save.
    EXPECT_FALSE(f->BebGeaendert());

    TypeIntoCell(f->SgAe, 1, r, "99");
    MsgBox::clearShown();
    MsgBox::queueAnswer(MsgBox::mrNo);
    click(f->SgTpl, rowOf(f->SgTpl, 3, "2"));
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{AlgMeldungText(10)});
    // No drops the 99 and lets the selection go on to order 2, unlike a failed save, which would
    // keep the user here.
    EXPECT_EQ(f->AktTplId, 2);
    EXPECT_EQ(text("SELECT BEB_BETRAG FROM BEBDATEN WHERE BEB_TPLID = 1 AND BEB_PPOID = 11"), "10.00");
    click(f->SgTpl, rowOf(f->SgTpl, 3, "1"));
    // Coming back reads the stored amount again, so the dropped 99 does not reappear.
    EXPECT_EQ(f->SgAe->cell(1, r), "10.00");

    // Renaming the order shows in the list once saved.
    type(f->TplEd1, "Hauptauftrag 2026");
    // Only the name has changed; the same button saves it without any change to the amounts.
    d->BtnSichern->trigger();
    EXPECT_EQ(text("SELECT TPL_TEXT FROM TPLDATEN WHERE TPL_ID = 1"), "Hauptauftrag 2026");
    EXPECT_EQ(f->SgTpl->cell(1, rowOf(f->SgTpl, 3, "1")), " Hauptauftrag 2026");
}

TEST_F(TplTest, TheNewOrderDialogWantsBothFieldsAndAValidDate)
{
    TTplNeuDlg d;
    d.show();
    EXPECT_FALSE(d.BtnUebernehmen->isEnabled());
    QTest::keyClicks(d.TplEd1, "N2");
    EXPECT_FALSE(d.BtnUebernehmen->isEnabled());
    QTest::keyClicks(d.TplEd2, "31.02.2026");
    // The button asks only that both fields are filled: 31 February enables it, and the date is
    // checked on the click.
    ASSERT_TRUE(d.BtnUebernehmen->isEnabled());
    d.BtnUebernehmen->click();
    EXPECT_TRUE(d.isVisible());   // stays open without a message
    // Emptied first, so the text checked next can come only from the date button.
    d.TplEd2->clear();
    d.BtnDatum->click();
    EXPECT_EQ(d.TplEd2->text(), QDate::currentDate().toString("dd.MM.yyyy"));
    d.BtnUebernehmen->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // The caller reads the result from Bezeichnung and Datum, which hold the entered values once
    // the dialog is accepted.
    EXPECT_EQ(d.Bezeichnung, "N2");
    EXPECT_EQ(d.Datum, QDate::currentDate());
}

TEST_F(TplTest, AProjectBilledByEffortShowsNoOrders)
{
    rows->sql("UPDATE PRODATEN SET PRO_ZAMID = 5 WHERE PRO_ID = 1");
    // With two orders deleting would normally be offered, so the hidden menu entry below is due to
    // the kind of billing.
    rows->sql("INSERT INTO TPLDATEN (TPL_ID, TPL_PROID, TPL_NUMMER) VALUES (2, 1, 1)");
    ASSERT_TRUE(loginAdmin());
    TProDatDlg* d = open();
    TProTplFrm* f = page(d);
    // Loaded directly with the project's number and key, without going through the tree.
    f->Laden(26001, 1);
    EXPECT_TRUE(f->SgTpl->isEmptyHiddenRow());
    EXPECT_TRUE(f->SgAe->isEmptyHiddenRow());
    EXPECT_EQ(f->PBeb->text(), "0.00");
    // -1 means that no order is selected.
    EXPECT_EQ(f->AktTplId, -1);
    // Disabled or read-only will both do; the field just must not accept input.
    EXPECT_FALSE(f->TplEd1->isEnabled() && !f->TplEd1->isReadOnly());
    f->PmTplPopup();
    EXPECT_FALSE(f->PMTplNeu->isVisible());
    EXPECT_FALSE(f->PmTplLoeschen->isVisible());
}

TEST_F(TplTest, AmountsSavedWhileAnotherWorkstationChangesOrDeletesTheOrder)
{
    rows->betrag(1, 1, 11, "10.00");
    rows->betrag(2, 1, 12, "20.00");
    ASSERT_TRUE(loginAdmin());
    TProDatDlg* d = openPage(1, K::KTeilAuftraege);
    TProTplFrm* f = page(d);
    // The rows are looked up once and used throughout, so a reload must keep the positions in
    // their order.
    const int r11 = betragRow(f, "11"), r12 = betragRow(f, "12");

    // Another position's amount changed there: both changes survive.
    rows->sql("UPDATE BEBDATEN SET BEB_BETRAG = 25 WHERE BEB_PPOID = 12");
    TypeIntoCell(f->SgAe, 1, r11, "11");
    MsgBox::clearShown();
    // Only the changed amount may be written: the page still holds 20.00 for position 12, and
    // saving every row would undo the 25.
    d->BtnSichern->trigger();
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty()) << MsgBox::shownTexts().join("|").toStdString();
    EXPECT_EQ(text("SELECT BEB_BETRAG FROM BEBDATEN WHERE BEB_TPLID = 1 AND BEB_PPOID = 11"), "11.00");
    EXPECT_EQ(text("SELECT BEB_BETRAG FROM BEBDATEN WHERE BEB_TPLID = 1 AND BEB_PPOID = 12"), "25.00");
    // The grid shows the other workstation's amount after the save, so the amounts were read
    // again.
    EXPECT_EQ(f->SgAe->cell(1, r12), "25.00");

    // The same amount changed there: X-3, the typed amount stays; a second save writes it.
    rows->sql("UPDATE BEBDATEN SET BEB_BETRAG = 30 WHERE BEB_PPOID = 11");
    TypeIntoCell(f->SgAe, 1, r11, "12");
    MsgBox::clearShown();
    d->BtnSichern->trigger();
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{AlgMeldungText(3)});
    EXPECT_EQ(text("SELECT BEB_BETRAG FROM BEBDATEN WHERE BEB_TPLID = 1 AND BEB_PPOID = 11"), "30.00");
    EXPECT_EQ(f->SgAe->cell(1, r11), "12.00");
    // The refused amount still counts as changed; otherwise the second save would have nothing to
    // write.
    EXPECT_TRUE(f->BebGeaendert());
    MsgBox::clearShown();
    d->BtnSichern->trigger();
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty());
    // The second save replaces the 30, of which the user has been told by now.
    EXPECT_EQ(text("SELECT BEB_BETRAG FROM BEBDATEN WHERE BEB_TPLID = 1 AND BEB_PPOID = 11"), "12.00");

    // The order's name changed there and here: X-3, the typed name stays.
    rows->sql("UPDATE TPLDATEN SET TPL_TEXT = 'Anders' WHERE TPL_ID = 1");
    type(f->TplEd1, "Meins");
    MsgBox::clearShown();
    d->BtnSichern->trigger();
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{AlgMeldungText(3)});
    EXPECT_EQ(text("SELECT TPL_TEXT FROM TPLDATEN WHERE TPL_ID = 1"), "Anders");
    EXPECT_EQ(f->TplEd1->text(), "Meins");
    // The name follows the same rule as the amounts: refused once, then written over 'Anders'.
    d->BtnSichern->trigger();
    EXPECT_EQ(text("SELECT TPL_TEXT FROM TPLDATEN WHERE TPL_ID = 1"), "Meins");

    // The order deleted there: the deleted message, nothing written anywhere.
    rows->sql("INSERT INTO TPLDATEN (TPL_ID, TPL_PROID, TPL_NUMMER, TPL_TEXT) VALUES (2, 1, 1, 'Bleibt')");
    rows->sql("DELETE FROM TPLDATEN WHERE TPL_ID = 1");
    TypeIntoCell(f->SgAe, 1, r11, "77");
    MsgBox::clearShown();
    d->BtnSichern->trigger();
    ASSERT_EQ(MsgBox::shownTexts().size(), 1);
    EXPECT_TRUE(MsgBox::shownTexts().first().contains("gelöscht")) << MsgBox::shownTexts().first().toStdString();
    // No row at all means that the 77 was neither stored for the deleted order nor passed on to
    // order 2.
    EXPECT_EQ(rows->count("SELECT COUNT(*) FROM BEBDATEN"), 0);
    // Order 2 was added after the page was opened, so it can be selected only because the list was
    // read again.
    EXPECT_EQ(f->AktTplId, 2);
    EXPECT_EQ(f->SgTpl->cell(1, 1), " Bleibt");
}

TEST_F(TplTest, AnOrderDeletedByAnotherWorkstationIsToldAndLeavesTheList)
{
    rows->sql("INSERT INTO TPLDATEN (TPL_ID, TPL_PROID, TPL_NUMMER, TPL_TEXT, TPL_DATUM) VALUES (2, 1, 1, 'N1', '2026-02-01')");
    rows->sql("INSERT INTO TPLDATEN (TPL_ID, TPL_PROID, TPL_NUMMER, TPL_TEXT, TPL_DATUM) VALUES (3, 1, 2, 'N2', '2026-03-01')");
    ASSERT_TRUE(loginAdmin());
    TProDatDlg* d = openPage(1, K::KTeilAuftraege);
    TProTplFrm* f = page(d);
    click(f->SgTpl, rowOf(f->SgTpl, 3, "2"));
    ASSERT_EQ(f->AktTplId, 2);
    // Deleted there, then deleted here: the deleted message, the list without it.
    rows->sql("DELETE FROM TPLDATEN WHERE TPL_ID = 2");
    MsgBox::clearShown();
    // One Yes is enough: it answers the delete question, and the second message only informs.
    MsgBox::queueAnswer(MsgBox::mrYes);
    f->PmTplPopup();
    f->PmTplLoeschen->trigger();
    ASSERT_EQ(MsgBox::shownTexts().size(), 2);
    EXPECT_TRUE(MsgBox::shownTexts().at(1).contains("gelöscht"));
    EXPECT_EQ(rowOf(f->SgTpl, 3, "2"), -1);
    // Three orders less the one deleted elsewhere: the failed attempt took no other order with it.
    EXPECT_EQ(rows->count("SELECT COUNT(*) FROM TPLDATEN"), 2);
    // Selected after it was deleted there: told, and the list is read again.
    rows->sql("DELETE FROM TPLDATEN WHERE TPL_ID = 3");
    MsgBox::clearShown();
    click(f->SgTpl, rowOf(f->SgTpl, 3, "3"));
    EXPECT_TRUE(MsgBox::shownTexts().value(0).contains("gelöscht"));
    // The heading and order 1 are left.
    EXPECT_EQ(f->SgTpl->rowCount(), 2);
    EXPECT_EQ(f->AktTplId, 1);
    // The project's last order is not deleted even when the menu was opened before.
    rows->sql("INSERT INTO TPLDATEN (TPL_ID, TPL_PROID, TPL_NUMMER, TPL_TEXT) VALUES (4, 1, 3, 'N3')");
    // The store is called directly, past the menu that hides the entry. Of orders 1 and 4 the
    // first may go, even as the main order; the second is then the last and is refused.
    EXPECT_EQ(ProTplStore(DM1->IB1).LoescheAuftrag(1), ProTplStore::Ergebnis::Ok);
    EXPECT_EQ(ProTplStore(DM1->IB1).LoescheAuftrag(4), ProTplStore::Ergebnis::Letzter);
}

TEST_F(TplTest, TheSumsCaptionGivesWayAtItsEndWhereTheSumsNeedTheRoom)
{
    ASSERT_TRUE(loginAdmin());
    TProDatDlg* d = openPage(1, K::KTeilAuftraege);
    TProTplFrm* f = page(d);
    // Long enough to crowd the caption; it is never saved.
    TypeIntoCell(f->SgAe, 1, betragRow(f, "11"), "9999999.95");
    // The caption is cut to fit during layout, so pending events must run before its text is read;
    // several passes let one event trigger the next.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    QLabel* caption = nullptr;
    // Found by the start of its text, which stays whole because the caption is cut at its end.
    for (QLabel* l : f->findChildren<QLabel*>())
        if (l->text().startsWith(" Summe")) caption = l;
    ASSERT_NE(caption, nullptr);
    // The sums whole; the caption keeps its start, fits its room, shows that it is cut, and its
    // tool tip holds it all.
    EXPECT_EQ(f->PBeb->text(), "9999999.95");
    EXPECT_LE(caption->fontMetrics().horizontalAdvance(caption->text()), caption->width());
    // 0x2026 is the single ellipsis character, not three points.
    EXPECT_TRUE(caption->text().endsWith(QChar(0x2026))) << caption->text().toStdString();
    EXPECT_EQ(caption->toolTip(), "Summe  (exkl. MwSt.) :");
}
