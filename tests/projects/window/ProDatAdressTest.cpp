/*
 * Checks how the project window takes addresses from the address book through two pickers. A
 * customer gets a copy of the company's fields, while a project stores only the ids of company and
 * contact person and shows the address built from them. Tests queue the picker's answer, press the
 * button, compare what is shown, and mostly save and compare the stored row too. The first test
 * opens the company picker on its own to check its order and preselection.
 */
#include "ProWindowSupport.h"
#include <QtGui/QTextDocument>
#include "platform/StringGrid.h"
#include "projects/positions/KonKopAusDialog.h"
#include "projects/window/KonAusDialog.h"

using K = TProDatDlg;

namespace {
class ProAdressTest : public ProWindowTest {
protected:
    void SetUp() override
    {
        ProWindowTest::SetUp();
        rows->sql("INSERT INTO KONDATEN (KON_ID, KON_FIRMA, KON_ZUSATZ, KON_STRASSE, KON_PLZ, KON_ORT, KON_TEL, KON_EMAIL) "
                  "VALUES (1, 'Zeta Bau AG', 'Hochbau', 'Seeweg 4', '3000', 'Bern', '031 111', 'info@zeta.example')");
        // The small first letter matters: compared by character code, "alpha" would come after
        // "Zeta".
        rows->sql("INSERT INTO KONDATEN (KON_ID, KON_FIRMA, KON_STRASSE, KON_PLZ, KON_ORT) "
                  "VALUES (2, 'alpha Planung', 'Ring 1', '8000', 'Zürich')");
        rows->sql("INSERT INTO KOPDATEN (KOP_ID, KOP_KONID, KOP_NAME, KOP_ABTEILUNG) VALUES (7, 2, 'Frau Roth', 'Einkauf')");
        rows->sql("INSERT INTO KOPDATEN (KOP_ID, KOP_KONID, KOP_NAME) VALUES (8, 2, 'Herr Gut')");
    }
    // The company picker: shown, the row of company and person double-clicked.
    static std::function<int(QDialog&)> pick(int konId, int kopId)
    {
        // The ids are captured by value because the answer runs later, when pick has already
        // returned.
        return [=](QDialog& dlg) {
            // The invoice address is picked with its contact person.
            if (auto* k = dynamic_cast<TKonKopAusDlg*>(&dlg)) {
                k->show();
                for (int r = 1; r < k->Sg1->rowCount(); ++r)
                    if (k->Sg1->cellInt(TKonKopAusDlg::CKonId, r) == konId && k->Sg1->cellInt(TKonKopAusDlg::CKopId, r) == kopId)
                        k->Sg1DblClick(r);
                // The dialog is shown without its own event loop, and the double click sets the
                // result. If no row matches, the result stays Rejected, as after a cancel.
                k->hide();
                return k->result();
            }
            // The cast to a reference throws if some other dialog opens, so a wrong dialog cannot
            // pass for an answer.
            auto& d = dynamic_cast<TKonAusDlg&>(dlg);
            d.show();
            // Row 0 is the header. Columns 8 and 9 hold the ids of company and person; a person id
            // of 0 picks the row of a company without persons.
            for (int r = 1; r < d.Sg1->rowCount(); ++r)
                if (d.Sg1->cellInt(8, r) == konId && d.Sg1->cellInt(9, r) == kopId) d.Sg1DblClick(r);
            d.hide();
            return d.result();
        };
    }
};
}

TEST_F(ProAdressTest, ThePickerListsCompaniesWithTheirPersonsSortedAndPreselects)
{
    ASSERT_TRUE(loginAdmin());
    TKonAusDlg d(nullptr);
    d.KonId = 2;
    d.KopId = 8;
    d.show();
    // One header row, two rows for the persons of company 2 and one for company 1.
    ASSERT_EQ(d.Sg1->rowCount(), 4);
    // Sorted by firm without regard to case; a company without persons has one row.
    EXPECT_EQ(d.Sg1->cell(0, 1), "alpha Planung");
    EXPECT_EQ(d.Sg1->cell(0, 3), "Zeta Bau AG");
    EXPECT_EQ(d.Sg1->cell(2, 3), "");
    EXPECT_EQ(d.Sg1->cell(2, d.Sg1->selectedRow()), "Herr Gut");
    // "Abbrechen" keeps the values it was given.
    d.BtnAbbrechen->click();
    EXPECT_EQ(d.KonId, 2);
    EXPECT_EQ(d.KopId, 8);
}

TEST_F(ProAdressTest, ACustomerTakesACompanyFromTheAddressBook)
{
    rows->kunde(1, "Neuer Kunde", 10);
    rows->kunde(2, "Muster AG", 11);
    rows->projekt(1, 1, 26001, "A");
    rows->projekt(2, 2, 26002, "B");
    ASSERT_TRUE(loginAdmin());
    TProDatDlg* d = open();

    // A customer still named "Neuer Kunde" takes it without a question.
    select(d, K::KKunde, 1);
    MsgBox::clearShown();
    answerDialogs({pick(1, 0)});
    d->BtnKon->click();
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty());
    EXPECT_EQ(d->EdKnrFirma->text(), "Zeta Bau AG");
    EXPECT_EQ(d->EdKnrOrt->text(), "Bern");
    d->BtnSichern->trigger();
    EXPECT_EQ(rows->value("SELECT KNR_FIRMA FROM KNRDATEN WHERE KNR_ID = 1").toString(), "Zeta Bau AG");
    EXPECT_EQ(rows->value("SELECT KNR_EMAIL FROM KNRDATEN WHERE KNR_ID = 1").toString(), "info@zeta.example");
    // Only address fields are taken over; the customer keeps its own number 10.
    EXPECT_EQ(rows->value("SELECT KNR_NUMMER FROM KNRDATEN WHERE KNR_ID = 1").toInt(), 10);
    EXPECT_EQ(d->FindNode(K::KKunde, 1)->text(0), "Zeta Bau AG");

    // Another one asks P-19 first; "No" copies nothing.
    select(d, K::KKunde, 2);
    MsgBox::clearShown();
    MsgBox::queueAnswer(MsgBox::mrNo);
    answerDialogs({pick(1, 0)});
    d->BtnKon->click();
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{ProMeldungText(19)});
    EXPECT_EQ(d->EdKnrFirma->text(), "Muster AG");
    MsgBox::queueAnswer(MsgBox::mrYes);
    answerDialogs({pick(2, 7)});
    d->BtnKon->click();
    EXPECT_EQ(d->EdKnrFirma->text(), "alpha Planung");
    // Empty values count as well: company 2 has no KON_ZUSATZ, so this field has to be empty after
    // the copy.
    EXPECT_EQ(d->EdKnrZusatz->text(), "");
}

TEST_F(ProAdressTest, TheInvoiceAddressIsShownAndPickedOnTheProjectPage)
{
    rows->kunde(1, "Beta AG", 10);
    rows->projekt(1, 1, 26001, "Umbau");
    // Only the company is set, so the box has no lines for person and department and shows three
    // lines instead of five. The addition "Hochbau" is not part of this address.
    rows->sql("UPDATE PRODATEN SET PRO_RECKONID = 1 WHERE PRO_ID = 1");
    ASSERT_TRUE(loginAdmin());
    TProDatDlg* d = open();
    select(d, K::KProjekt, 1);
    // Company, street and town; no person.
    EXPECT_EQ(d->Memo1->toPlainText(), "Zeta Bau AG\nSeeweg 4\n3000 Bern");

    answerDialogs({pick(2, 7)});
    d->SB3->click();
    EXPECT_EQ(d->Memo1->toPlainText(), "alpha Planung\nFrau Roth\nEinkauf\nRing 1\n8000 Zürich");
    // The box is tall enough for all five lines.
    const int fuenf = d->Memo1->fontMetrics().lineSpacing() * 5 + 2 * d->Memo1->frameWidth()
                      + 2 * int(d->Memo1->document()->documentMargin());
    // The needed height is five line spacings plus the frame and the document margin, each counted
    // twice for top and bottom.
    EXPECT_GE(d->Memo1->maximumHeight(), fuenf);
    // The maximum only permits this height. The minimum keeps the layout from squeezing the box to
    // fewer lines.
    EXPECT_GE(d->Memo1->minimumHeight(), fuenf);
    d->BtnSichern->trigger();
    EXPECT_EQ(rows->value("SELECT PRO_RECKONID FROM PRODATEN WHERE PRO_ID = 1").toInt(), 2);
    // The person is stored next to the company. With the company id alone, the lines "Frau Roth"
    // and "Einkauf" could not be rebuilt on the next opening, as company 2 has two persons.
    EXPECT_EQ(rows->value("SELECT PRO_RECKOPID FROM PRODATEN WHERE PRO_ID = 1").toInt(), 7);

    // A cancelled picker changes nothing: leaving the page asks nothing.
    answerDialogs({[](QDialog&) { return int(QDialog::Rejected); }});
    // The cancelled picker must also leave the page unmarked as changed, or going to the customer
    // node could raise a message.
    d->SB3->click();
    EXPECT_EQ(d->Memo1->toPlainText(), "alpha Planung\nFrau Roth\nEinkauf\nRing 1\n8000 Zürich");
    MsgBox::clearShown();
    select(d, K::KKunde, 1);
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty());
}
