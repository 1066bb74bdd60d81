// The payment plan saved by two workstations on a real Firebird server: the program's attachment
// and the second workstation's both log in as the workstations' database user.
#include "ServerSupport.h"
#include "accounting/AccountingSupport.h"
#include "platform/ValueKind.h"
#include <QtCore/QElapsedTimer>

using ServerPayPlan = servertest::OnServer<AccountingTest>;

TEST_F(ServerPayPlan, AnEntrySavedByTwoWorkstationsKeepsBothOrTellsX3)
{
    entry(1, 1, "2026-03-01", "1000.00");
    ASSERT_TRUE(loginAdmin());
    EXPECT_EQ(DM1->DBProf.attachedUsers().value(0), servertest::programUser());
    TProDatDlg* d = nullptr;
    Z* z = plan(d);
    ASSERT_NE(z, nullptr);
    StringGrid* g = z->SgZap;
    const int r = rowOfKey(z, 1);

    // Different fields of the entry: the comment here, the amount and the payment date there.
    TypeIntoCellAddingRows(g, Z::CText, r, "Anzahlung");
    rows->sql("UPDATE ZAPDATEN SET ZAP_BETRAG = 1250.00, ZAP_ZDATUM = '2026-03-20' WHERE ZAP_ID = 1");
    MsgBox::clearShown();
    d->BtnSichern->trigger();
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty()) << MsgBox::shownTexts().join("\n").toStdString();
    EXPECT_EQ(stored(), QStringList{"2026-03-01|-|1250.00|Anzahlung|-|-"});
    EXPECT_EQ(rows->value("SELECT ZAP_ZDATUM FROM ZAPDATEN WHERE ZAP_ID = 1").toDate(), QDate(2026, 3, 20));

    // The same field saved there: X-3, the typed plan date stays on screen; a second save writes it.
    TypeIntoCellAddingRows(g, Z::CPDatum, rowOfKey(z, 1), "2.3.2026");
    rows->sql("UPDATE ZAPDATEN SET ZAP_PDATUM = '2026-04-01' WHERE ZAP_ID = 1");
    MsgBox::clearShown();
    d->BtnSichern->trigger();
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{AlgMeldungText(3)});
    EXPECT_EQ(g->cell(Z::CPDatum, rowOfKey(z, 1)), "02.03.2026");
    EXPECT_EQ(stored(), QStringList{"2026-04-01|-|1250.00|Anzahlung|-|-"});
    MsgBox::clearShown();
    d->BtnSichern->trigger();
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty()) << MsgBox::shownTexts().join("\n").toStdString();
    EXPECT_EQ(stored(), QStringList{"2026-03-02|-|1250.00|Anzahlung|-|-"});

    // The other workstation holds the entry in a transaction not yet committed: X-3 at once, not
    // a window that waits; the typed comment stays and is saved once the other has finished.
    TypeIntoCellAddingRows(g, Z::CText, rowOfKey(z, 1), "Schlussrate");
    auto other = tdb->attach();
    zdb::Transaction held(*other);
    ASSERT_EQ(zdb::execute(held, "UPDATE ZAPDATEN SET ZAP_ZDATUM = '2026-03-25' WHERE ZAP_ID = 1"), 1);
    MsgBox::clearShown();
    QElapsedTimer t;
    t.start();
    d->BtnSichern->trigger();
    EXPECT_LT(t.elapsed(), 3000);
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{AlgMeldungText(3)});
    EXPECT_EQ(g->cell(Z::CText, rowOfKey(z, 1)), "Schlussrate");
    held.commit();
    MsgBox::clearShown();
    d->BtnSichern->trigger();
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty()) << MsgBox::shownTexts().join("\n").toStdString();
    EXPECT_EQ(stored(), QStringList{"2026-03-02|-|1250.00|Schlussrate|-|-"});
    EXPECT_EQ(rows->value("SELECT ZAP_ZDATUM FROM ZAPDATEN WHERE ZAP_ID = 1").toDate(), QDate(2026, 3, 25));

    // An amount is saved as soon as it is typed: changed there meanwhile, X-3 at once and the
    // typed amount stays; the next save writes it.
    rows->sql("UPDATE ZAPDATEN SET ZAP_BETRAG = 1300.00 WHERE ZAP_ID = 1");
    MsgBox::clearShown();
    TypeIntoCellAddingRows(g, Z::CBetrag, rowOfKey(z, 1), "1400");
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{AlgMeldungText(3)});
    EXPECT_EQ(g->cell(Z::CBetrag, rowOfKey(z, 1)).trimmed(), ValueKind::amountText(Decimal::parse("1400")));
    EXPECT_EQ(stored(), QStringList{"2026-03-02|-|1300.00|Schlussrate|-|-"});
    MsgBox::clearShown();
    d->BtnSichern->trigger();
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty()) << MsgBox::shownTexts().join("\n").toStdString();
    EXPECT_EQ(stored(), QStringList{"2026-03-02|-|1400.00|Schlussrate|-|-"});
    EXPECT_EQ(z->VP, Decimal::parse("1400.00"));
}
