/*
 * Drives the address list page of a project window on a test database: lines come in through the
 * menus or by SQL, and results are read back from both the grid and the stored rows. The fixture
 * stores two companies, three persons, a customer and a project before each test. Extra lines are
 * inserted before the window opens when the page must load them, or later to play another
 * workstation. Answers to a dialog are queued before the call that opens it. Grid row 1 holds
 * place 0, so a stored place is one less than its row.
 */
#include "PositionsSupport.h"
#include "projects/positions/ProKonStore.h"
#include <QtCore/QUrl>

using K = TProDatDlg;
using A = TProKonFrm;

namespace {
class AdressenTest : public PositionsTest {
protected:
    void SetUp() override
    {
        PositionsTest::SetUp();
        rows->sql("INSERT INTO KONDATEN (KON_ID, KON_FIRMA, KON_TEL, KON_FAX, KON_EMAIL) "
                  "VALUES (1, 'Zeta Bau AG', '031 111', '031 112', 'info@zeta.example')");
        // Company 2 sorts before company 1 by name, so a name order can be told from an id order:
        // with nothing preset the picker must land on Frau Roth, not on Herr Zahn.
        rows->sql("INSERT INTO KONDATEN (KON_ID, KON_FIRMA, KON_TEL) VALUES (2, 'Alpha Planung', '044 200')");
        rows->sql("INSERT INTO KOPDATEN (KOP_ID, KOP_KONID, KOP_NAME, KOP_TEL, KOP_EMAIL) "
                  "VALUES (7, 2, 'Frau Roth', '044 201', 'roth@alpha.example')");
        rows->sql("INSERT INTO KOPDATEN (KOP_ID, KOP_KONID, KOP_NAME) VALUES (8, 2, 'Herr Gut')");
        rows->sql("INSERT INTO KOPDATEN (KOP_ID, KOP_KONID, KOP_NAME) VALUES (9, 1, 'Herr Zahn')");
        rows->kunde(1, "Beta AG", 10);
        rows->projekt(1, 1, 26001, "Umbau");
    }
    // Stores a line under the project number 26001, not the project id 1. A 0 for company or
    // person and an empty text go in as NULL, so line(1, 0, 0, 0, "Planer") is a heading at place
    // 0.
    void line(int id, int pos, int adr, int kop, const QString& text)
    {
        rows->sql("INSERT INTO PROADRDATEN (PAD_ID, PAD_PRONR, PAD_POS, PAD_ADRID, PAD_KOPID, PAD_TEXT) VALUES (?, 26001, ?, ?, ?, ?)",
                  {id, pos, adr ? zdb::Value(adr) : zdb::Value(), kop ? zdb::Value(kop) : zdb::Value(),
                   text.isEmpty() ? zdb::Value() : zdb::Value(text)});
    }
    A* page(TProDatDlg* d)
    {
        selectPage(d, 1, K::KAdressen);
        return adressen(d);
    }
};
}

TEST_F(AdressenTest, AListWithAHeadingACompanyAndAPersonIsSavedAndReloadedInOrder)
{
    ASSERT_TRUE(loginAdmin());
    TProDatDlg* d = open();
    // No lines yet: no node, until "Neue Projektadressen".
    EXPECT_EQ(K::FindChild(d->FindNode(K::KProjekt, 1), K::KAdressen), nullptr);
    select(d, K::KProjekt, 1);
    fromPopup(d, d->PmNeueAdressen);
    A* a = adressen(d);
    ASSERT_NE(a, nullptr);
    StringGrid* g = a->SgKon;
    // The row count is the last used row plus one header row and 20 spare rows: 0 + 1 + 20 for a
    // new list, and 25 after the reload below, where row 4 is the last used.
    EXPECT_EQ(g->rowCount(), 21);

    g->setSelectedRow(1);
    answerDialogs({typeTitle("Bauherrschaft")});
    a->SgKonDblClick(1);
    // Row 2 stays empty. No database row is written for it, but the gap is kept: the stored places
    // are 0, 2 and 3.
    g->setSelectedRow(3);
    answerDialogs({pickPerson(9)});
    a->AdresseEinfuegenClick();
    g->setSelectedRow(4);
    answerDialogs({pickPerson(7)});
    a->AdresseEinfuegenClick();
    // Herr Zahn has no numbers of his own, so the row falls back to the phone, fax and mail of his
    // company. Frau Roth's own phone 044 201 wins over the company's 044 200 in the next row.
    EXPECT_EQ(g->rowTexts(3).mid(0, 6), (QStringList{"Zeta Bau AG", "Herr Zahn", "031 111", "031 112", "1", "info@zeta.example"}));
    EXPECT_EQ(g->rowTexts(4).mid(0, 6), (QStringList{"Alpha Planung", "Frau Roth", "044 201", "", "2", "roth@alpha.example"}));
    EXPECT_TRUE(a->KonModify);
    d->BtnSichern->trigger();
    // Each entry reads place:company/person:text, with 0 where a line has no company or person.
    EXPECT_EQ(addressList(26001), (QStringList{"0:0/:Bauherrschaft", "2:1/9:", "3:2/7:"}));
    EXPECT_FALSE(a->KonModify);

    // Reopened: the tree counts the lines, the list comes back in its places.
    closeWindow(d);
    d = open();
    ASSERT_NE(K::FindChild(d->FindNode(K::KProjekt, 1), K::KAdressen), nullptr);
    a = page(d);
    g = a->SgKon;
    EXPECT_EQ(g->cell(A::CFirma, 1), "Bauherrschaft");
    // A heading carries company id 0, while the empty line in row 2 has no text at all in that
    // column; this tells the two apart.
    EXPECT_EQ(g->cell(A::CAdrId, 1), "0");
    EXPECT_EQ(g->cell(A::CAdrId, 2), "");
    EXPECT_EQ(g->cell(A::CBearbeiter, 3), "Herr Zahn");
    EXPECT_EQ(g->cell(A::CBearbeiter, 4), "Frau Roth");
    EXPECT_EQ(g->rowCount(), 4 + 1 + 20);

    // The companies are in use now: the address book cannot delete them under the project.
    EXPECT_EQ(rows->count("SELECT COUNT(*) FROM KON_BELEGT WHERE KON_ID IN (1, 2)"), 2);
    EXPECT_EQ(rows->count("SELECT COUNT(*) FROM KOP_BELEGT WHERE KOP_ID IN (7, 9)"), 2);
    EXPECT_THROW(rows->sql("DELETE FROM KONDATEN WHERE KON_ID = 1"), zdb::Error);
}

TEST_F(AdressenTest, PlacesWithGapsStayAndFarOffPlacesAreClosedUp)
{
    line(1, 0, 0, 0, "Planer");
    line(2, 3, 0, 0, "Unternehmer");
    ASSERT_TRUE(loginAdmin());
    TProDatDlg* d = open();
    A* a = page(d);
    StringGrid* g = a->SgKon;
    EXPECT_EQ(g->cell(A::CFirma, 1), "Planer");
    EXPECT_EQ(g->cell(A::CFirma, 4), "Unternehmer");
    EXPECT_EQ(g->rowCount(), 4 + 1 + 20);
    // Inserting an empty line alone is no change; stored unchanged, the places stay.
    g->setSelectedRow(2);
    a->ZeileEinfuegenClick();
    EXPECT_FALSE(a->KonModify);
    EXPECT_EQ(g->cell(A::CFirma, 5), "Unternehmer");
    // KonModify is false, yet this save still writes the shifted place: the heading read from
    // place 3 now sits in row 5 and is stored as 4.
    EXPECT_TRUE(a->KonSichern(26001, 1));
    EXPECT_EQ(addressList(26001), (QStringList{"0:0/:Planer", "4:0/:Unternehmer"}));

    rows->sql("UPDATE PROADRDATEN SET PAD_POS = 500000 WHERE PAD_ID = (SELECT MAX(PAD_ID) FROM PROADRDATEN)");
    // Going to the project node and back makes the page read the list again. Place 500000 would
    // need row 500001; the line is put right behind the first one instead, so the grid stays at 23
    // rows.
    select(d, K::KProjekt, 1);
    a = page(d);
    EXPECT_EQ(a->SgKon->cell(A::CFirma, 2), "Unternehmer");
    EXPECT_EQ(a->SgKon->rowCount(), 2 + 1 + 20);
}

TEST_F(AdressenTest, MovingDeletingAndEditingLinesAreStoredAtTheNextSave)
{
    line(1, 0, 0, 0, "Eins");
    line(2, 1, 0, 0, "Zwei");
    line(3, 2, 2, 8, "");
    ASSERT_TRUE(loginAdmin());
    TProDatDlg* d = open();
    A* a = page(d);
    StringGrid* g = a->SgKon;
    // Moving row 3 to row 1 gives the order person 8, Eins, Zwei, and the selection follows the
    // moved line. Row 3, deleted next, is therefore Zwei.
    a->ZeileVerschieben(3, 1);
    EXPECT_EQ(g->selectedRow(), 1);
    g->setSelectedRow(3);
    a->ZeileLoeschenClick();
    // A company line has no heading to edit; cancelling the editor still counts as a change.
    g->setSelectedRow(1);
    a->PMAdrPopup();
    EXPECT_FALSE(a->MnuTitel->isEnabled());
    g->setSelectedRow(2);
    answerDialogs({typeTitle("egal", false)});
    a->UeberschriftEditierenClick();
    EXPECT_EQ(g->cell(A::CFirma, 2), "Eins");
    // Leaving the page stores the list without the save button. The two remaining lines get the
    // places 0 and 1 from their new rows.
    select(d, K::KProjekt, 1);
    EXPECT_EQ(addressList(26001), (QStringList{"0:2/8:", "1:0/:Eins"}));
}

TEST_F(AdressenTest, TheHeadingEditorTakesOnlyATextThatIsNotEmpty)
{
    TProTitelEd ed(nullptr);
    ed.FormTitel = "Adresstitel";
    ed.show();
    EXPECT_EQ(ed.windowTitle(), "Adresstitel");
    EXPECT_FALSE(ed.Btnuebernehmen->isEnabled());
    QTest::keyClicks(ed.Ed2, "Neu");
    EXPECT_TRUE(ed.Btnuebernehmen->isEnabled());
    QTest::keyClick(ed.Ed2, Qt::Key_Backspace);
    QTest::keyClick(ed.Ed2, Qt::Key_Backspace);
    QTest::keyClick(ed.Ed2, Qt::Key_Backspace);
    EXPECT_FALSE(ed.Btnuebernehmen->isEnabled());
    // The field holds at most 30 characters, so the last 10 of the 40 typed are dropped.
    QTest::keyClicks(ed.Ed2, QString(40, 'x'));
    EXPECT_EQ(ed.Ed2->text().size(), 30);
    ed.Btnuebernehmen->click();
    EXPECT_EQ(ed.TitelNeu, QString(30, 'x'));
}

TEST_F(AdressenTest, TwoWorkstationsSavingTheSameListNeverLoseALineOfTheOther)
{
    line(1, 0, 0, 0, "Alt");
    line(2, 1, 0, 0, "Mitte");
    ASSERT_TRUE(loginAdmin());
    TProDatDlg* d = open();
    A* a = page(d);
    StringGrid* g = a->SgKon;

    // Both add a line: the second save keeps the other's line and shows it.
    g->setSelectedRow(3);
    answerDialogs({typeTitle("Hier")});
    a->UeberschriftEditierenClick();
    // The other workstation takes place 2 as well, the same place that the heading typed into row
    // 3 will be saved under.
    line(5, 2, 1, 0, "");
    MsgBox::clearShown();
    d->BtnSichern->trigger();
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty());
    QStringList liste = addressList(26001);
    // Two lines share place 2, so the comparison must not depend on which is read first. Sorted as
    // text, "2:0/:Hier" comes before "2:1/:".
    liste.sort();
    EXPECT_EQ(liste, (QStringList{"0:0/:Alt", "1:0/:Mitte", "2:0/:Hier", "2:1/:"}));
    EXPECT_FALSE(a->KonModify);
    // Two lines on one place follow each other, the older first.
    EXPECT_EQ(g->cell(A::CFirma, 3), "Zeta Bau AG");
    EXPECT_EQ(g->cell(A::CFirma, 4), "Hier");

    // One line edited on both: X-3, the typed text stays; the second save writes it knowingly.
    g->setSelectedRow(1);
    answerDialogs({typeTitle("Hier neu")});
    a->UeberschriftEditierenClick();
    rows->sql("UPDATE PROADRDATEN SET PAD_TEXT = 'Dort' WHERE PAD_ID = 1");
    MsgBox::clearShown();
    d->BtnSichern->trigger();
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{AlgMeldungText(3)});
    EXPECT_EQ(addressList(26001).value(0), "0:0/:Dort");
    EXPECT_TRUE(a->KonModify);
    EXPECT_EQ(g->cell(A::CFirma, 1), "Hier neu");
    // The refused save left "Dort" in the table and the edit pending. Nothing has changed there
    // since, so this second save goes through.
    d->BtnSichern->trigger();
    EXPECT_EQ(addressList(26001).value(0), "0:0/:Hier neu");

    // A line deleted meanwhile that this workstation changed: said, and it leaves the list;
    // the lines of both workstations stay.
    g->setSelectedRow(2);
    answerDialogs({typeTitle("Mitte neu")});
    a->UeberschriftEditierenClick();
    rows->sql("DELETE FROM PROADRDATEN WHERE PAD_ID = 2");
    MsgBox::clearShown();
    d->BtnSichern->trigger();
    ASSERT_EQ(MsgBox::shownTexts().size(), 1);
    EXPECT_TRUE(MsgBox::shownTexts().first().contains("gelöscht"));
    EXPECT_NE(g->cell(A::CFirma, 2), "Mitte neu");
    // Four lines less the deleted one: "Hier neu", the company line and "Hier".
    EXPECT_EQ(addressList(26001).size(), 3);
}

TEST_F(AdressenTest, ADoubleClickOnACompanyWritesAnEmailOnlyToAPlainAddress)
{
    rows->sql("INSERT INTO KONDATEN (KON_ID, KON_FIRMA, KON_EMAIL) VALUES (3, 'Kappa', 'a@b.example?subject=x')");
    rows->sql("INSERT INTO KONDATEN (KON_ID, KON_FIRMA, KON_EMAIL) VALUES (4, 'Lambda', 'x@y.example&cc=z@w')");
    line(1, 0, 1, 0, "");
    line(2, 1, 3, 0, "");
    line(3, 2, 4, 0, "");
    line(4, 3, 2, 7, "");
    QList<QUrl> geoeffnet;
    // The handler records the links instead of opening a mail program. It refers to a local list,
    // so it has to be taken out again before the test ends.
    SetOpenUrlHandler([&](const QUrl& u) { geoeffnet << u; return true; });
    ASSERT_TRUE(loginAdmin());
    TProDatDlg* d = open();
    A* a = page(d);
    for (int r = 1; r <= 4; ++r) a->SgKonDblClick(r);
    SetOpenUrlHandler(nullptr);
    // Four double clicks, two mails: a "?" or "&" in an address could add further fields to a
    // mailto link, so rows 2 and 3 open nothing. Row 4 uses the person's own address.
    ASSERT_EQ(geoeffnet.size(), 2);
    EXPECT_EQ(geoeffnet[0].scheme(), "mailto");
    EXPECT_EQ(geoeffnet[0].path(), "info@zeta.example");
    EXPECT_EQ(geoeffnet[1].path(), "roth@alpha.example");
    EXPECT_FALSE(a->KonModify);
}

TEST_F(AdressenTest, ThePickerSelectsThePersonOrTheCompanysFirstLine)
{
    ASSERT_TRUE(loginAdmin());
    struct Fall { int kon, kop; const char* person; const char* warum; };
    const Fall faelle[] = {
        {2, 8, "Herr Gut", "the person given"},
        {2, 0, "Frau Roth", "a company with several persons: its first line"},
        {0, 0, "Frau Roth", "nothing given: the first line"},
        {1, 99, "Herr Zahn", "a person that is gone: the company's line"},
    };
    for (const Fall& x : faelle) {
        SCOPED_TRACE(x.warum);
        TKonKopAusDlg p(nullptr);
        p.KonId = x.kon;
        p.KopId = x.kop;
        p.show();
        EXPECT_EQ(p.Sg1->cell(2, p.Sg1->selectedRow()), x.person);
        // Cancelling returns the ids as given, even where another row was preselected: the last
        // case keeps person 99 although Herr Zahn was marked.
        p.BtnAbbrechen->click();
        EXPECT_EQ(p.KonId, x.kon);
        EXPECT_EQ(p.KopId, x.kop);
    }
}
