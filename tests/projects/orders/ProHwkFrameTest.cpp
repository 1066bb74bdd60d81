/*
 * Drives the external cost page of the project window as a user would and checks the outcome in
 * the page's fields, in the messages shown and in HWKDATEN itself. A test first writes its rows,
 * then logs in and opens the page, so that the page loads what was written. Answers for dialogs
 * and message boxes are queued before the action that opens them, because that action returns only
 * after they have been answered. The list of shown messages is cleared before a step whose
 * messages are checked. Later writes through rows or a second connection play another workstation
 * while the page still holds older values.
 */
#include "OrdersSupport.h"
#include "platform/ValueKind.h"
#include "shared/VarGlobal.h"

namespace {
class HwkTest : public OrdersTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first and daten() builds on it, so a test adds only its own cost
        // entries on top of the shared projects and positions.
        OrdersTest::SetUp();
        daten();
    }
    TProHwkFrm* page(TProDatDlg* d) { return frame<TProHwkFrm>(d, TProFrame::SeiteHardware); }
    // The id is also the day in May 2026, so it must lie between 1 and 31: id 2 is dated
    // 2026-05-02. Contact 1 and status 3 are fixed. The amount is parsed from text to a Decimal,
    // which keeps the cents exact.
    void kosten(int id, int pro, const QString& text, const char* betrag, int ppo = 11)
    {
        rows->sql("INSERT INTO HWKDATEN (HWK_ID, HWK_PROID, HWK_TEXT, HWK_KONID, HWK_DATUM, HWK_PPOID, HWK_HSTID, "
                  "HWK_BETRAG) VALUES (?, ?, ?, 1, ?, ?, 3, ?)",
                  {id, pro, text, QDate(2026, 5, id), ppo, Decimal::parse(betrag)});
    }
    // The move dialog: the project of the number and its first position chosen, "verschieben".
    static std::function<int(QDialog&)> verschieben(const QString& proNr, std::function<void()> vorher = {})
    {
        // Captured by copy, because the answer runs only when the dialog opens, long after this
        // function has returned.
        return [=](QDialog& dlg) {
            // The cast to a reference throws if some other dialog opens, so a wrong dialog cannot
            // be answered by mistake.
            auto& d = dynamic_cast<THwkSchDlg&>(dlg);
            for (int i = 0; i < d.CBProjekt->count(); ++i)
                if (d.CBProjekt->itemText(i).contains(proNr)) d.CBProjekt->setCurrentIndex(i);
            // Runs after the project is chosen and before the click, the gap in which another
            // workstation can still change the data.
            if (vorher) vorher();
            // A disabled button would ignore the click; returning Rejected makes the move count as
            // cancelled.
            if (!d.BtnVerschieben->isEnabled()) return int(QDialog::Rejected);
            d.BtnVerschieben->click();
            return d.result();
        };
    }
};
}

TEST_F(HwkTest, AnExternalCostWithSupplierIsSavedAndSummed)
{
    kosten(1, 1, "Balken", "100.00");
    kosten(2, 1, "Schrauben", "250.50");
    ASSERT_TRUE(loginAdmin());
    TProDatDlg* d = openPage(1, K::KExterneKosten);
    TProHwkFrm* f = page(d);
    EXPECT_EQ(f->EdSumme->text(), TProHwkFrm::Waehrung(Decimal::parse("350.50")));
    EXPECT_TRUE(f->EdSumme->text().endsWith("350.50  ") || f->EdSumme->text().endsWith("350,50  "));

    f->PmHwkNeu->trigger();
    // An empty AktId marks an entry that has no stored row yet.
    EXPECT_TRUE(f->AktId.isEmpty());
    typeMemo(f->HwkMemo, "Beton");
    f->BtnDatum->click();
    // Zero is a valid amount: the entry is saved and listed, yet the sum stays at 100.00 + 250.50
    // = 350.50.
    type(f->HwkEd2, "0");
    leave(f->HwkEd2);
    chooseKey(f->HwkCB0, 4);
    chooseKey(f->HWkCb1, 12);
    // The picker preselects by company and changes the entry only on OK.
    answerDialogs({[](QDialog&) { return int(QDialog::Rejected); }});
    f->BtnHwkLieferantClick();
    EXPECT_EQ(f->HwkEd1->currentIndex(), -1);
    answerDialogs({lieferant(2)});
    f->BtnHwkLieferant->click();
    EXPECT_EQ(f->HwkEd1->currentData().toInt(), 2);
    MsgBox::clearShown();
    d->BtnSichern->trigger();
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty()) << MsgBox::shownTexts().join("|").toStdString();
    // count() gives back the first value of the query as a number, so here it reads the supplier's
    // key, not a number of rows.
    EXPECT_EQ(rows->count("SELECT HWK_KONID FROM HWKDATEN WHERE HWK_TEXT LIKE 'Beton%'"), 2);
    // Today's date is taken from the database, so both sides are in the same text form.
    EXPECT_EQ(text("SELECT HWK_DATUM FROM HWKDATEN WHERE HWK_TEXT LIKE 'Beton%'"),
              rows->value("SELECT CURRENT_DATE FROM RDB$DATABASE").toString());
    // Row 0 is the heading: two entries from before and the new one make four rows.
    EXPECT_EQ(f->SgHw->rowCount(), 4);
    EXPECT_EQ(f->EdSumme->text(), TProHwkFrm::Waehrung(Decimal::parse("350.50")));

    // Opened again, the picker shows the supplier's first row.
    TKonAusDlg k(nullptr);
    // Set before show(), so that the picker can select its row from it.
    k.KonId = 2;
    k.show();
    EXPECT_EQ(k.Sg1->cellInt(8, k.Sg1->selectedRow()), 2);
}

TEST_F(HwkTest, TheListShowsAmountsInTheMoneyFormat)
{
    kosten(1, 1, "Kran", "4500.00");
    kosten(2, 1, "Seil", "-12.30");
    ASSERT_TRUE(loginAdmin());
    TProHwkFrm* f = page(openPage(1, K::KExterneKosten));
    // Grouped, with the currency, as the sum below it: never the bare "4500.00".
    const QString kran = ValueKind::currencyText(Decimal::parse("4500.00"), 2, MFormat) + "  ";
    EXPECT_EQ(f->SgHw->cell(3, 1), kran);
    // Guards the expected text itself: if the formatter stopped grouping, grid and expectation
    // would still agree, and only this line would fail.
    EXPECT_TRUE(kran.contains(MFormat.groupSeparator() + "500")) << kran.toStdString();
    EXPECT_EQ(f->SgHw->cell(3, 2), ValueKind::currencyText(Decimal::parse("-12.30"), 2, MFormat) + "  ");
    // 4500.00 - 12.30 = 4487.70, so a negative amount lowers the sum.
    EXPECT_EQ(f->EdSumme->text(), ValueKind::currencyText(Decimal::parse("4487.70"), 2, MFormat) + "  ");
}

TEST_F(HwkTest, AnEntryMovesToAnotherOpenProjectAndNotToAClosedOne)
{
    kosten(1, 1, "Balken", "100.00");
    kosten(2, 1, "Bretter", "40.00");
    ASSERT_TRUE(loginAdmin());
    TProDatDlg* d = openPage(1, K::KExterneKosten);
    TProHwkFrm* f = page(d);
    // Column 4 of the grid holds HWK_ID; looking the row up by it keeps the test independent of
    // the sort order.
    click(f->SgHw, rowOf(f->SgHw, 4, "1"));
    // Only open projects with positions for external costs are offered.
    {
        ProDlkStore store(DM1->IB1);
        QStringList nummern;
        for (const auto& z : store.Zielprojekte()) nummern << QString::number(z.nummer);
        // The lists are compared in order as well, so the projects must come sorted by number
        // here.
        EXPECT_EQ(nummern, (QStringList{"26001", "26002"}));
    }
    // Unsaved edits go with the move.
    type(f->HwkEd2, "110");
    leave(f->HwkEd2);
    answerDialogs({verschieben("26002")});
    MsgBox::clearShown();
    // The popup handler sets which menu entries are enabled, so it has to run before isEnabled()
    // is asked.
    f->PmHwkPopup();
    ASSERT_TRUE(f->PmSchieben->isEnabled());
    f->PmSchieben->trigger();
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty()) << MsgBox::shownTexts().join("|").toStdString();
    EXPECT_EQ(rows->count("SELECT HWK_PROID FROM HWKDATEN WHERE HWK_ID = 1"), 2);
    // Project and position change together: the entry leaves project 1, position 11 for project 2,
    // position 21.
    EXPECT_EQ(rows->count("SELECT HWK_PPOID FROM HWKDATEN WHERE HWK_ID = 1"), 21);
    // The row was stored with 100.00; 110.00 shows that the typed amount was written although
    // nobody pressed save.
    EXPECT_EQ(text("SELECT HWK_BETRAG FROM HWKDATEN WHERE HWK_ID = 1"), "110.00");
    EXPECT_EQ(rowOf(f->SgHw, 4, "1"), -1);
    // With entry 1 gone from this project's list, the remaining entry becomes the current one.
    EXPECT_EQ(f->AktId, "2");

    // The target closed between the choice and the move: refused, nothing moves.
    answerDialogs({verschieben("26002", [&] { rows->sql("UPDATE PRODATEN SET PRO_PSTID = 5 WHERE PRO_ID = 2"); })});
    MsgBox::clearShown();
    // Status 5 is set only after the dialog has offered and chosen 26002, so the refusal must come
    // from a check made during the move, not from the list.
    f->PmSchieben->trigger();
    ASSERT_EQ(MsgBox::shownTexts().size(), 1);
    EXPECT_TRUE(MsgBox::shownTexts().first().contains("abgeschlossen"));
    EXPECT_EQ(rows->count("SELECT HWK_PROID FROM HWKDATEN WHERE HWK_ID = 2"), 1);
    EXPECT_EQ(f->SgHw->cell(4, 1), "2");

    // The entry held by another workstation at the moment of the move: X-3 from the one save
    // path, nothing moves, and the target project's row is not left changed either.
    rows->sql("UPDATE PRODATEN SET PRO_PSTID = 1 WHERE PRO_ID = 2");
    // A connection of its own, because the lock has to belong to a transaction other than the
    // page's.
    auto other = tdb->attach();
    zdb::Transaction halter(*other);
    // Left uncommitted on purpose: the open change holds the row while the move tries to write it.
    zdb::execute(halter, "UPDATE HWKDATEN SET HWK_TEXT = 'Dort' WHERE HWK_ID = 2");
    answerDialogs({verschieben("26002")});
    MsgBox::clearShown();
    f->PmSchieben->trigger();
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{AlgMeldungText(3)});
    halter.commit();
    EXPECT_EQ(rows->count("SELECT HWK_PROID FROM HWKDATEN WHERE HWK_ID = 2"), 1);
    // The other workstation's text survives, so the failed move did not write over it.
    EXPECT_EQ(text("SELECT HWK_TEXT FROM HWKDATEN WHERE HWK_ID = 2"), "Dort");
    EXPECT_EQ(f->SgHw->cell(4, 1), "2");
    // This change to the target project's row can go through only if the failed move gave up its
    // own hold on that row.
    zdb::execute(halter, "UPDATE PRODATEN SET PRO_BEZEICHNUNG = 'Umbau West' WHERE PRO_ID = 2");
    halter.commit();
}

TEST_F(HwkTest, AnUntouchedNewEntryLeavesNothingAndAHalfFilledOneIsRefused)
{
    ASSERT_TRUE(loginAdmin());
    TProDatDlg* d = openPage(1, K::KExterneKosten);
    TProHwkFrm* f = page(d);
    // A project without entries opens on a new one, already filled with a placeholder text.
    EXPECT_TRUE(f->HwkMemo->toPlainText().startsWith("Neue Hardware "));
    EXPECT_TRUE(f->EdSumme->text().isEmpty());
    // No answer is queued, as leaving an untouched entry must neither ask nor store anything.
    select(d, K::KProjekt, 1);
    EXPECT_EQ(rows->count("SELECT COUNT(*) FROM HWKDATEN"), 0);

    selectPage(d, 1, K::KExterneKosten);
    f->PmHwkNeu->trigger();
    typeMemo(f->HwkMemo, "Kran");
    type(f->HwkEd2, "500");
    leave(f->HwkEd2);
    // "Daten sichern": refused with the missing fields named.
    MsgBox::clearShown();
    d->BtnSichern->trigger();
    ASSERT_EQ(MsgBox::shownTexts().size(), 1);
    // Text and amount are filled in, so only the other four fields are named.
    EXPECT_TRUE(MsgBox::shownTexts().first().contains("(Lieferant, Datum, Status, Kontierung)"));
    EXPECT_EQ(rows->count("SELECT COUNT(*) FROM HWKDATEN"), 0);
    // Leaving the page asks whether to discard it: No stays on the page with the entry.
    MsgBox::clearShown();
    MsgBox::queueAnswer(MsgBox::mrNo);
    select(d, K::KProjekt, 1);
    ASSERT_EQ(MsgBox::shownTexts().size(), 1);
    EXPECT_TRUE(MsgBox::shownTexts().first().contains("Wollen Sie die Aenderung wirklich verwerfen ?"));
    EXPECT_EQ(d->AktSeite(), TProFrame::SeiteHardware);
    EXPECT_EQ(f->HwkMemo->toPlainText(), "Kran");
    // A bad amount is refused where it is typed.
    MsgBox::clearShown();
    type(f->HwkEd2, "5oo");
    leave(f->HwkEd2);
    // value(0) gives an empty string when no message came, so the check fails instead of reading
    // past the list.
    EXPECT_EQ(MsgBox::shownTexts().value(0), "'5oo' ist kein gültiger Gleitkommawert.");
    // The amount is put right before Yes is queued, so that the answer goes to the discard
    // question and not to a complaint about the amount.
    type(f->HwkEd2, "500");
    leave(f->HwkEd2);
    // Yes discards it; nothing is stored.
    MsgBox::queueAnswer(MsgBox::mrYes);
    select(d, K::KProjekt, 1);
    EXPECT_EQ(d->AktSeite(), TProFrame::SeiteAllgemein);
    EXPECT_EQ(rows->count("SELECT COUNT(*) FROM HWKDATEN"), 0);
}

TEST_F(HwkTest, AReadOnlyGroupCannotChangeThePages)
{
    testdb::nurLesenderBenutzer(*db, 10);
    kosten(1, 1, "Balken", "100.00");
    // Gives the orders page a row to show, so that the read-only checks below do not pass merely
    // because it is empty.
    rows->sql("INSERT INTO TPLDATEN (TPL_ID, TPL_PROID, TPL_NUMMER, TPL_TEXT) VALUES (1, 1, 0, 'Haupt')");
    ASSERT_TRUE(LoginThroughDialog(*form, testdb::kLeser, testdb::kLeserPasswort));
    TProDatDlg* d = openPage(1, K::KExterneKosten);
    TProHwkFrm* f = page(d);
    EXPECT_TRUE(f->HwkEd2->isReadOnly());
    f->PmHwkPopup();
    EXPECT_FALSE(f->PmHwkNeu->isEnabled());
    EXPECT_FALSE(f->PmHwkLoeschen->isEnabled());
    EXPECT_FALSE(f->PmSchieben->isEnabled());
    selectPage(d, 1, K::KTeilAuftraege);
    auto* t = frame<TProTplFrm>(d, TProFrame::SeiteAuftraege);
    EXPECT_TRUE(t->TplEd1->isReadOnly());
    EXPECT_FALSE(t->SgAe->canEdit(1, 1));
    t->PmTplPopup();
    EXPECT_FALSE(t->PMTplNeu->isEnabled());
}

TEST_F(HwkTest, SavesWhileAnotherWorkstationChangesOrDeletesTheEntry)
{
    kosten(1, 1, "Balken", "100.00");
    kosten(2, 1, "Bretter", "40.00");
    ASSERT_TRUE(loginAdmin());
    TProDatDlg* d = openPage(1, K::KExterneKosten);
    TProHwkFrm* f = page(d);
    click(f->SgHw, rowOf(f->SgHw, 4, "1"));

    // The page still holds 100.00 as the stored amount, so its save must notice the 120.
    rows->sql("UPDATE HWKDATEN SET HWK_BETRAG = 120 WHERE HWK_ID = 1");
    type(f->HwkEd2, "130");
    leave(f->HwkEd2);
    MsgBox::clearShown();
    // A click on another row saves without a question: here X-3, and the entry stays.
    click(f->SgHw, rowOf(f->SgHw, 4, "2"));
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{AlgMeldungText(3)});
    // The failed save also stops the change of row: entry 1 stays current with the typed amount,
    // so no input is lost.
    EXPECT_EQ(f->AktId, "1");
    EXPECT_EQ(f->HwkEd2->text(), "130.00");
    EXPECT_EQ(text("SELECT HWK_BETRAG FROM HWKDATEN WHERE HWK_ID = 1"), "120.00");
    // After the message the user may insist: the second save writes 130 over the 120.
    d->BtnSichern->trigger();
    EXPECT_EQ(text("SELECT HWK_BETRAG FROM HWKDATEN WHERE HWK_ID = 1"), "130.00");
    // 130.00 + 40.00 = 170.00.
    EXPECT_EQ(f->EdSumme->text(), TProHwkFrm::Waehrung(Decimal::parse("170.00")));

    // Deleted there: the deleted message; the other entry keeps its values.
    rows->sql("DELETE FROM HWKDATEN WHERE HWK_ID = 1");
    type(f->HwkEd2, "1");
    leave(f->HwkEd2);
    MsgBox::clearShown();
    d->BtnSichern->trigger();
    ASSERT_FALSE(MsgBox::shownTexts().isEmpty());
    EXPECT_TRUE(MsgBox::shownTexts().first().contains("gelöscht"));
    // The 1 typed for the deleted entry must not end up in the entry that becomes current after
    // it.
    EXPECT_EQ(text("SELECT HWK_BETRAG FROM HWKDATEN WHERE HWK_ID = 2"), "40.00");
    EXPECT_EQ(f->AktId, "2");
}
