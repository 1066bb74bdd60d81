/*
 * Checks how a save chooses between the values it is given, those read earlier and those stored
 * meanwhile. The saving tests keep one order: rows stored before Laden are what the store has
 * seen, rows written after it stand for another workstation, and Sichern then applies the whole
 * unit or none of it. The other tests check typed weekly hours and printed numbers without saving.
 */
#include "SettingsSupport.h"
#include "core/data/Nummern.h"

using Store = ZelToSysStore;
using V = ZelToSysStore::Vergleich;

TEST_F(SettingsTest, StoreWritesOnlyWhatDiffersAndKeepsWhatAnotherWorkstationStored)
{
    setSys(21, "1.5");
    setSys(3, "1");
    Store st(*dm);
    st.Laden();
    setSys(4, "1");     // meanwhile; this save shows "Nein" for it but leaves it alone
    setSys(25, "0.80"); // meanwhile; empty when read, so the dialog's 0.75 was only shown
    // Numbers 25 and 24 were both empty at Laden and both are only shown, not typed. They part at
    // the save: 25 holds 0.80 by then, so 0.75 is dropped, while 24 is still empty and takes 8.00.
    struct Fall { int nr; const char* wert; V art; bool geaendert; const char* danach; const char* warum; } faelle[] = {
        {21, "1.500", V::Zahl, false, "1.5", "the same number in another form is not written"},
        {3, "1", V::Position, false, "1", "unchanged position"},
        {4, "0", V::Position, false, "1", "not touched here, changed there: theirs stays"},
        {25, "0.75", V::Zahl, false, "0.80", "a shown default never overwrites a stored value"},
        {24, "8.00", V::Zahl, false, "8.00", "a shown default is stored where nothing is"},
        {10, "Firma", V::Text, true, "Firma", "typed by the user"},
    };
    Store::Aenderungen a;
    for (const Fall& f : faelle) a.sys.push_back({f.nr, f.wert, f.art, f.geaendert});
    ASSERT_EQ(st.Sichern(a), Store::Ergebnis::Gespeichert);
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.warum);
        EXPECT_EQ(sys(f.nr).toString(), f.danach);
    }
}

TEST_F(SettingsTest, StoreGivesUpTheWholeUnitOnAConflictAndWritesKnowinglyAfterwards)
{
    addWoche(1, "42", QDate(2024, 1, 1), QDate(2024, 12, 31));
    Store st(*dm);
    st.Laden();
    // Row 1 now has three values: 42 as read, 40 as stored and 41 as typed.
    dbExec("UPDATE WOCDATEN SET WOC_STD = 40 WHERE WOC_ID = 1");
    Store::Aenderungen a;
    a.sys.push_back({10, "Firma", V::Text, true});
    a.woc.push_back({1, "41", "01.01.2024", "31.12.2024"});
    a.woc.push_back({0, "38", "01.01.2025", "31.12.2025"});
    EXPECT_EQ(st.Sichern(a), Store::Ergebnis::Konflikt);
    // The text and the new 2025 row have no conflict of their own, yet neither may stay behind.
    EXPECT_TRUE(sys(10).isNull());
    EXPECT_EQ(wochen(), QStringList{"40.00 01.01.2024-31.12.2024"});
    // The second save writes the user's hours over the ones stored meanwhile.
    EXPECT_EQ(st.Sichern(a), Store::Ergebnis::Gespeichert);
    EXPECT_EQ(sys(10).toString(), "Firma");
    EXPECT_EQ(wochen(), (QStringList{"41.00 01.01.2024-31.12.2024", "38.00 01.01.2025-31.12.2025"}));

    // A row the user changed that another workstation deleted meanwhile.
    Store st2(*dm);
    st2.Laden();
    dbExec("DELETE FROM WOCDATEN WHERE WOC_ID = 1");
    Store::Aenderungen b;
    b.woc.push_back({1, "39", "01.01.2024", "31.12.2024"});
    EXPECT_EQ(st2.Sichern(b), Store::Ergebnis::Geloescht);
    EXPECT_EQ(st2.KonfliktText(), "01.01.2024 - 31.12.2024");
}

TEST_F(SettingsTest, StoreChecksTheWeeklyHoursAsTyped)
{
    const std::vector<Store::WocZeile> zeilen = {
        {1, "42", "01.01.2024", "31.12.2024"},
        {0, "", "", ""},
        {0, "40", "1.1.25", "31.12.2025"},      // short forms: 2025
        {0, "40", "15.12.2025", "31.01.2026"},  // overlaps the row before
        {0, "-1", "01.01.2027", "31.12.2027"},
    };
    // True marks a faulty row. 15.12.2025 lies inside the period of the row before, so both
    // overlapping rows are marked, not just the later one; the blank row passes.
    EXPECT_EQ(Store::PruefeWochen(zeilen), (std::vector<bool>{false, false, true, true, true}));
    EXPECT_EQ(Store::LeseDatum("1.1.25"), QDate(2025, 1, 1));
}

TEST(Nummern, CustomerAndProjectNumbersAsPrinted)
{
    // Settings 45 "1", 46 "999", 47 "5": a band of three, two zeros after the prefix.
    EXPECT_EQ(Nummern::KnrVorangestellt("K", "5", Nummern::BandLaenge("1", "999")), "K00");
    EXPECT_EQ(Nummern::KnrNrText(57, "K00", "-X"), "K0057-X");
    EXPECT_EQ(Nummern::ProNrText(57, 5, "A", ""), "A00057");
    // The width is a minimum: six digits in a width of 4 stay whole, while 0 in a width of 3 is
    // filled up to 000.
    EXPECT_EQ(Nummern::ProNrText(123456, 4, "", ""), "123456");
    EXPECT_EQ(Nummern::ProNrText(0, 3, "", ""), "000");
}

TEST_F(SettingsTest, StoreChangesTheInternalProjectsNumberInTheSameUnit)
{
    if (!db->tableExists("PRODATEN"))
        db->executeImmediate("CREATE TABLE PRODATEN (PRO_ID INTEGER NOT NULL PRIMARY KEY, PRO_NUMMER INTEGER)");
    dbExec("INSERT INTO PRODATEN (PRO_ID, PRO_NUMMER) VALUES (0, 9000)");
    Store st(*dm);
    st.Laden();
    ASSERT_EQ(st.GkNummer(), 9000);
    Store::Aenderungen a;
    a.gkNummer = "9100";
    a.abt.push_back({3, "Militär/Zivildienst", st.Absenzen()[3].farbe});
    // Another workstation holds the absence type, which is written after the number.
    auto other = tdb->attach();
    zdb::Transaction halter(*other);
    // Left uncommitted, this update keeps the row locked, so the save fails only after it has
    // written 9100; reading 9000 afterwards proves the number was rolled back too.
    zdb::execute(halter, "UPDATE ABTDATEN SET ABT_FARBE = 1 WHERE ABT_ID = 3");
    EXPECT_EQ(st.Sichern(a), Store::Ergebnis::Konflikt);
    EXPECT_EQ(dbValue("SELECT PRO_NUMMER FROM PRODATEN WHERE PRO_ID = 0").toInt(), 9000);
    // Frees the row and leaves its colour as it was read, so the same unit can now be saved.
    halter.rollback();
    EXPECT_EQ(st.Sichern(a), Store::Ergebnis::Gespeichert);
    EXPECT_EQ(dbValue("SELECT PRO_NUMMER FROM PRODATEN WHERE PRO_ID = 0").toInt(), 9100);
    a.gkNummer = "";
    EXPECT_EQ(st.Sichern(a), Store::Ergebnis::Ungueltig);
}
