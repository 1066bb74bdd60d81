// The pieces of the filter dialogs: the period box (dates typed, X-97 for a bad one), the
// employee scope's option that offers former employees too, marked as such, and the one rule by
// which every filter looks up the customer, department or employee it names.
#include "core/data/DM1.h"
#include "core/messages/MessAlgText.h"
#include "platform/MsgBox.h"
#include "support/AppFixture.h"
#include "support/DbHelpers.h"
#include "core/scope/AswFilDialog.h"
#include "core/scope/AswFilStore.h"
#include "core/scope/PeriodBox.h"
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>

namespace {

// Gives each test a database with three employees: Anna Muster twice, active as 101 and former as
// 105, and Dora Alt, former, as 301. The filter pieces are filled with Zeige, changed through
// their widgets and read back with Uebernehmen, which reports bad input as messages. Since the
// message boxes are scripted, the tests read those from a list.
class ScopeTest : public Dm1Test {
protected:
    void SetUp() override
    {
        // Comes first, because the inserts below need the open database in dm.
        Dm1Test::SetUp();
        MsgBox::setScripted(true);
        MsgBox::clearShown();
        for (auto [id, name, perNr, aktiv] : {std::tuple{1, "Anna Muster", "101", "1"}, std::tuple{2, "Dora Alt", "301", "0"},
                                              std::tuple{3, "Anna Muster", "105", "0"}})
            testdb::ausfuehren(dm->IB1, "INSERT INTO MABDATEN (MAB_ID, MAB_NAME, MAB_PERNR, MAB_GRPID, MAB_AKTIV) VALUES (?, ?, ?, 1, ?)",
                               {id, name, perNr, aktiv});
    }
    void TearDown() override
    {
        MsgBox::clearShown();
        Dm1Test::TearDown();
    }
    static QStringList eintraege(const TAswAuswahl& g)
    {
        QStringList l;
        for (int i = 0; i < g.CB1->count(); ++i) l << g.CB1->itemText(i);
        return l;
    }
    // Types with key events, so the field reacts as it does for a user. An empty text leaves the
    // field blank, because the old content is deleted beforehand.
    static void tippe(QLineEdit* e, const QString& t)
    {
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, t);
    }
};

TEST_F(ScopeTest, FormerEmployeesAreOfferedOnlyWithTheOptionAndMarked)
{
    TAswAuswahl ohne;
    ohne.MaTyp = 2;
    // The filter stores the personnel number as text, not the MAB_ID; 301 is the former employee.
    ohne.MaTypId = "301";
    ohne.Zeige();
    EXPECT_EQ(eintraege(ohne), QStringList({"Anna Muster"}));
    // The stored employee is not on offer here, so nothing is selected, rather than some other
    // person.
    EXPECT_EQ(ohne.CB1->currentIndex(), -1);

    TAswAuswahl mit;
    // The option has to be set before Zeige, which builds the list.
    mit.MitEhemaligen = true;
    mit.MaTyp = 2;
    mit.MaTypId = "301";
    mit.Zeige();
    // Two of one name apart by their number; the former ones marked.
    EXPECT_EQ(eintraege(mit), QStringList({"Anna Muster (101)", "Anna Muster (105, ehemalig)", "Dora Alt (ehemalig)"}));
    EXPECT_EQ(mit.CB1->currentText(), "Dora Alt (ehemalig)");
    mit.CB1->setCurrentIndex(1);
    // The entry shown carries a name and marks, but what is taken over is the plain number behind
    // it.
    mit.Uebernehmen();
    EXPECT_EQ(mit.MaTypId, "105");
}

TEST_F(ScopeTest, ThePeriodTakesTypedDatesAndNamesEachBadOneWithX97)
{
    PeriodBox p;
    QDate von(2025, 1, 1), bis(2025, 12, 31);
    p.Zeige(von, bis);
    EXPECT_EQ(p.Ed1->text(), "01.01.2025");
    EXPECT_EQ(p.Ed2->text(), "31.12.2025");

    // A year of two digits is read as 2025. In the next field 31 April is no date, since April has
    // 30 days.
    tippe(p.Ed1, "1.3.25");
    tippe(p.Ed2, "31.4.2025");
    EXPECT_FALSE(p.Uebernehmen(von, bis));
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{AlgMeldungText(97, "31.4.2025")});
    // The two dates are taken over one by one: the good start is stored although the call fails,
    // and the bad end leaves the old value in place.
    EXPECT_EQ(von, QDate(2025, 3, 1));
    EXPECT_EQ(bis, QDate(2025, 12, 31));

    MsgBox::clearShown();
    tippe(p.Ed1, "x");
    tippe(p.Ed2, "");
    EXPECT_FALSE(p.Uebernehmen(von, bis));
    // A blank field counts as a bad date too, and each bad field gets its own message, in the
    // order of the fields.
    EXPECT_EQ(MsgBox::shownTexts(), QStringList({AlgMeldungText(97, "x"), AlgMeldungText(97, "")}));

    MsgBox::clearShown();
    tippe(p.Ed1, "01.02.2025");
    tippe(p.Ed2, "28.2.2025");
    EXPECT_TRUE(p.Uebernehmen(von, bis));
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty());
    EXPECT_EQ(von, QDate(2025, 2, 1));
    EXPECT_EQ(bis, QDate(2025, 2, 28));
}

TEST_F(ScopeTest, EveryFilterLooksUpItsKeysByOneRule)
{
    testdb::ausfuehren(dm->IB1, "INSERT INTO GRPDATEN (GRP_ID, GRP_NAME) VALUES (7, 'Bau')");
    // The name stays NULL in this row, which separates "there, but without a name" from "not
    // there" in the cases below.
    testdb::ausfuehren(dm->IB1, "INSERT INTO GRPDATEN (GRP_ID) VALUES (8)");
    testdb::ausfuehren(dm->IB1, "INSERT INTO MABDATEN (MAB_ID, MAB_PERNR, MAB_GRPID, MAB_AKTIV) VALUES (4, 'ab7', 7, '1')");
    testdb::ausfuehren(dm->IB1, "INSERT INTO KNRDATEN (KNR_ID, KNR_NUMMER, KNR_FIRMA) VALUES (5, 1005, 'Alpha AG')");
    AswFilStore namen(dm->IB1);
    struct Fall {
        int typ;
        const char* id;
        // No value means the key names nobody; an empty text means the row exists without a name.
        std::optional<QString> name;
        const char* warum;
    };
    const Fall faelle[] = {
        {1, "7", "Bau", "a department by its key"},
        {1, " 7 ", "Bau", "the key as a whole number, blanks around it do not count"},
        {1, "8", "", "a department without a name is there all the same"},
        {1, "9", std::nullopt, "no department of that key"},
        {1, "Bau", std::nullopt, "a text that is no key names no department"},
        {2, "101", "Anna Muster", "an employee by the personnel number"},
        {2, "301", "Dora Alt", "a former employee too"},
        {2, "ab7", "", "an employee without a name is there all the same"},
        {2, "AB7", std::nullopt, "the number exactly as stored, as the filters select their rows"},
        {2, "999", std::nullopt, "no employee of that number"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.warum);
        EXPECT_EQ(f.typ == 1 ? namen.AbteilungName(f.id) : namen.MitarbeiterName(f.id), f.name);
        // Fehlt must agree with the lookup: it is true just when there is no value, so an empty
        // name does not count as missing.
        EXPECT_EQ(namen.Fehlt(f.typ, f.id), !f.name);
    }
    EXPECT_FALSE(namen.Fehlt(0, "999"));   // all employees name nothing that could be gone
    // A customer is found by KNR_ID, here 5, and not by the customer number 1005.
    EXPECT_EQ(namen.Kunde("5"), QString("Alpha AG"));
    EXPECT_EQ(namen.Kunde("6"), std::nullopt);
    EXPECT_EQ(namen.Kunde("x"), std::nullopt);
}

}  // namespace
