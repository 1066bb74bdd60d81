#include "SettingsSupport.h"
#include "core/data/Nummern.h"
#include "core/data/DmZefDb.h"

using Store = ZelToSysStore;
using V = ZelToSysStore::Vergleich;

namespace {
// A weekly-hours row as the dialog's grid reads typed text: hours and dates by their kinds.
Store::WocZeile woche(int id, const QString& std, const QString& von, const QString& bis)
{
    Store::WocZeile z{id};
    bool a = true, b = true, c = true;
    z.std = TZelToSysDlg::WocStunden().parse(std, &a);
    z.von = ValueKind::date().parse(von, &b);
    z.bis = ValueKind::date().parse(bis, &c);
    z.lesbar = a && b && c;
    return z;
}
} // namespace

TEST_F(SettingsTest, StoreWritesOnlyWhatDiffersAndKeepsWhatAnotherWorkstationStored)
{
    setSys(21, "1.5");
    setSys(3, "1");
    Store st(*dm);
    st.Laden();
    setSys(4, "1");     // meanwhile; this save shows "Nein" for it but leaves it alone
    setSys(25, "0.80"); // meanwhile; empty when read, so the dialog's 0.75 was only shown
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
    dbExec("UPDATE WOCDATEN SET WOC_STD = 40 WHERE WOC_ID = 1");
    Store::Aenderungen a;
    a.sys.push_back({10, "Firma", V::Text, true});
    a.woc.push_back(woche(1, "41", "01.01.2024", "31.12.2024"));
    a.woc.push_back(woche(0, "38", "01.01.2025", "31.12.2025"));
    EXPECT_EQ(st.Sichern(a), Store::Ergebnis::Konflikt);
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
    b.woc.push_back(woche(1, "39", "01.01.2024", "31.12.2024"));
    EXPECT_EQ(st2.Sichern(b), Store::Ergebnis::Geloescht);
    EXPECT_EQ(st2.KonfliktText(), "01.01.2024 - 31.12.2024");
}

TEST_F(SettingsTest, StoreChecksTheWeeklyHoursAsTyped)
{
    const std::vector<Store::WocZeile> zeilen = {
        woche(1, "42", "01.01.2024", "31.12.2024"),
        woche(0, "", "", ""),
        woche(0, "40", "1.1.25", "31.12.2025"),      // short forms: 2025
        woche(0, "40", "15.12.2025", "31.01.2026"),  // overlaps the row before
        woche(0, "-1", "01.01.2027", "31.12.2027"),
        woche(0, "40", "31.02.2028", "31.12.2028"),  // no such date: the row cannot be read
    };
    EXPECT_EQ(Store::PruefeWochen(zeilen), (std::vector<bool>{false, false, true, true, true, true}));
    EXPECT_EQ(zeilen[2].von.toDate(), QDate(2025, 1, 1));
}

TEST(Nummern, CustomerAndProjectNumbersAsPrinted)
{
    // Settings 45 "1", 46 "999", 47 "5": a band of three, two zeros after the prefix.
    EXPECT_EQ(Nummern::KnrVorangestellt("K", "5", Nummern::BandLaenge("1", "999")), "K00");
    EXPECT_EQ(Nummern::KnrNrText(57, "K00", "-X"), "K0057-X");
    EXPECT_EQ(Nummern::ProNrText(57, 5, "A", ""), "A00057");
    EXPECT_EQ(Nummern::ProNrText(123456, 4, "", ""), "123456");
    EXPECT_EQ(Nummern::ProNrText(0, 3, "", ""), "000");
}

TEST_F(SettingsTest, StoreChangesTheInternalProjectsNumberInTheSameUnit)
{
    dbExec("UPDATE PRODATEN SET PRO_NUMMER = 9000 WHERE PRO_ID = 0");
    dbExec("INSERT INTO PRODATEN (PRO_ID, PRO_NUMMER, PRO_BEZEICHNUNG) VALUES (5, 4711, 'Kunde')");
    DBPro->CheckProKosten("9000");
    DBPro->CheckProKosten("5000");   // left by a deleted project, with its bookings
    for (int id : {1, 2}) dbExec("INSERT INTO P9000KOSTEN (PKO_ID, PKO_PPOID, PKO_KOSTEN) VALUES (?, 7, 12.50)", {id});
    dbExec("INSERT INTO P5000KOSTEN (PKO_ID, PKO_PPOID, PKO_KOSTEN) VALUES (1, 3, 1.00)");
    const auto kosten = [&](const char* t) { return dbValue(QString("SELECT SUM(PKO_KOSTEN) FROM ") + t).toString(); };
    const auto nummer = [&] { return dbValue("SELECT PRO_NUMMER FROM PRODATEN WHERE PRO_ID = 0").toInt(); };

    Store st(*dm);
    st.Laden();
    ASSERT_EQ(st.GkNummer(), 9000);
    struct Fall { const char* nr; Store::Ergebnis e; const char* warum; } abgelehnt[] = {
        {"4711", Store::Ergebnis::GkBelegt, "the number of another project"},
        {"5000", Store::Ergebnis::GkBelegt, "a cost table that still holds another project's bookings"},
        {"", Store::Ergebnis::Ungueltig, "no number"},
    };
    for (const Fall& f : abgelehnt) {
        SCOPED_TRACE(f.warum);
        Store::Aenderungen a;
        a.gkNummer = f.nr;
        EXPECT_EQ(st.Sichern(a), f.e);
        EXPECT_EQ(nummer(), 9000);
        EXPECT_EQ(kosten("P9000KOSTEN"), "25.00");
    }

    Store::Aenderungen a;
    a.gkNummer = "9100";
    a.abt.push_back({3, "Militär/Zivildienst", st.Absenzen()[3].farbe});
    // Another workstation holds the absence type, which is written after the number and the costs.
    auto other = tdb->attach();
    zdb::Transaction halter(*other);
    zdb::execute(halter, "UPDATE ABTDATEN SET ABT_FARBE = 1 WHERE ABT_ID = 3");
    EXPECT_EQ(st.Sichern(a), Store::Ergebnis::Konflikt);
    EXPECT_EQ(nummer(), 9000);
    EXPECT_EQ(kosten("P9000KOSTEN"), "25.00");
    // Made for the failed save: gone again, or left empty where the engine still holds it.
    EXPECT_TRUE(!db->tableExists("P9100KOSTEN") || kosten("P9100KOSTEN").isEmpty());
    halter.rollback();
    EXPECT_EQ(st.Sichern(a), Store::Ergebnis::Gespeichert);
    EXPECT_EQ(nummer(), 9100);
    EXPECT_EQ(kosten("P9100KOSTEN"), "25.00");
    EXPECT_TRUE(kosten("P9000KOSTEN").isEmpty());
    EXPECT_FALSE(DBPro->ProNummerFrei(9100));

    // Changed on another workstation meanwhile: X-3, nothing moved.
    dbExec("UPDATE PRODATEN SET PRO_NUMMER = 9200 WHERE PRO_ID = 0");
    a.gkNummer = "9300";
    EXPECT_EQ(st.Sichern(a), Store::Ergebnis::Konflikt);
    EXPECT_EQ(nummer(), 9200);
    EXPECT_EQ(kosten("P9100KOSTEN"), "25.00");
}

TEST_F(SettingsTest, StoreDeletesAnInternalPositionOnlyWhenItsDeleteTestAllowsIt)
{
    addGkp(1, "10", "Ferien", "T");
    addGkp(2, "20", "Krankheit");
    addGkp(3, "30", "Weiterbildung");
    const QString zeit = TDBZef::ZpoTabelle(2026);
    if (!db->tableExists(zeit)) db->executeImmediate("CREATE TABLE " + zeit + " (ZPO_ID INTEGER NOT NULL PRIMARY KEY, ZPO_PPOID INTEGER)");
    dbExec("INSERT INTO " + zeit + " (ZPO_ID, ZPO_PPOID) VALUES (1, 3)");
    Store st(*dm);
    st.Laden();
    ASSERT_EQ(st.Positionen().size(), 3u);
    EXPECT_FALSE(st.Positionen()[1].belegt);
    EXPECT_TRUE(st.Positionen()[2].belegt);   // a time line refers to it

    // Another workstation records time on position 20 after the dialog was opened.
    dbExec("INSERT INTO " + zeit + " (ZPO_ID, ZPO_PPOID) VALUES (2, 2)");
    Store::Aenderungen a;
    a.gkp = std::vector<Store::Gkp>{
        {1, "20", "Ferien", true},          // takes the number of the deleted position
        {3, "30", "Weiterbildung", false},
        {0, "40", "Büro", false},
    };
    EXPECT_EQ(st.Sichern(a), Store::Ergebnis::PosBelegt);
    EXPECT_EQ(st.KonfliktText(), "20; Krankheit");
    EXPECT_TRUE(st.Positionen()[1].belegt);
    EXPECT_EQ(positionen(), (QStringList{"10 Ferien T 1", "20 Krankheit F 1", "30 Weiterbildung F 1"}));

    dbExec("DELETE FROM " + zeit + " WHERE ZPO_ID = 2");
    EXPECT_EQ(st.Sichern(a), Store::Ergebnis::Gespeichert);
    EXPECT_EQ(positionen(), (QStringList{"20 Ferien T 1", "30 Weiterbildung F 1", "40 Büro F 1"}));
    EXPECT_EQ(dbValue("SELECT COUNT(*) FROM ZEPDATEN WHERE ZEP_PPOID = 2").toInt(), 0);

    // Two positions swap their numbers: the database holds a number until the save that gives it
    // up is committed, so this takes two saves.
    const int buero = dbValue("SELECT PPO_ID FROM PPODATEN WHERE PPO_POS = '40'").toInt();
    a.gkp = std::vector<Store::Gkp>{{1, "30", "Ferien", true}, {3, "20", "Weiterbildung", false}, {buero, "40", "Büro", false}};
    EXPECT_EQ(st.Sichern(a), Store::Ergebnis::Umnummeriert);
    EXPECT_EQ(positionen(), (QStringList{"20 Ferien T 1", "30 Weiterbildung F 1", "40 Büro F 1"}));
    // One after the other it works; an emptied number is stored as none.
    a.gkp = std::vector<Store::Gkp>{{1, "50", "Ferien", true}, {3, "30", "Weiterbildung", false}, {buero, "", "Büro", false}};
    EXPECT_EQ(st.Sichern(a), Store::Ergebnis::Gespeichert);
    a.gkp = std::vector<Store::Gkp>{{1, "50", "Ferien", true}, {3, "20", "Weiterbildung", false}, {buero, "", "Büro", false}};
    EXPECT_EQ(st.Sichern(a), Store::Ergebnis::Gespeichert);
    EXPECT_EQ(positionen(), (QStringList{"20 Weiterbildung F 1", "50 Ferien T 1", " Büro F 1"}));
    EXPECT_TRUE(dbValue("SELECT PPO_POS FROM PPODATEN WHERE PPO_ID = ?", {buero}).isNull());
}

TEST_F(SettingsTest, StoreKeepsInternalPositionsThatAnotherWorkstationChangedOrDeleted)
{
    addGkp(1, "10", "Ferien", "T");
    addGkp(2, "20", "Krankheit");
    Store st(*dm);
    st.Laden();
    // Different columns of one position: both survive.
    dbExec("UPDATE PPODATEN SET PPO_DLPOS = 'F' WHERE PPO_ID = 1");
    Store::Aenderungen a;
    a.gkp = std::vector<Store::Gkp>{{1, "10", "Urlaub", true}, {2, "20", "Krankheit", false}};
    EXPECT_EQ(st.Sichern(a), Store::Ergebnis::Gespeichert);
    EXPECT_EQ(positionen(), (QStringList{"10 Urlaub F 1", "20 Krankheit F 1"}));

    // The same column: X-3 and nothing stored; the second save writes knowingly.
    dbExec("UPDATE PPODATEN SET PPO_BEZEICHNUNG = 'Krank' WHERE PPO_ID = 2");
    a.gkp = std::vector<Store::Gkp>{{1, "10", "Urlaub", false}, {2, "20", "Krankheit/Unfall", false}, {0, "30", "Neu", false}};
    EXPECT_EQ(st.Sichern(a), Store::Ergebnis::Konflikt);
    EXPECT_EQ(positionen(), (QStringList{"10 Urlaub F 1", "20 Krank F 1"}));
    EXPECT_EQ(st.Sichern(a), Store::Ergebnis::Gespeichert);
    EXPECT_EQ(positionen(), (QStringList{"10 Urlaub F 1", "20 Krankheit/Unfall F 1", "30 Neu F 1"}));

    // Deleted meanwhile: told so, nothing stored.
    dbExec("DELETE FROM PPODATEN WHERE PPO_ID = 2");
    a.gkp = std::vector<Store::Gkp>{{1, "10", "Ferien", false}, {2, "20", "Unfall", false}};
    EXPECT_EQ(st.Sichern(a), Store::Ergebnis::Geloescht);
    EXPECT_EQ(st.KonfliktText(), "20; Krankheit/Unfall");
    EXPECT_EQ(positionen(), (QStringList{"10 Urlaub F 1", "30 Neu F 1"}));

    // A number another workstation gave meanwhile to a new position of its own.
    Store st2(*dm);
    st2.Laden();
    addGkp(5, "50", "Drüben");
    a.gkp = std::vector<Store::Gkp>{{1, "10", "Urlaub", false}, {0, "50", "Hier", false}};
    EXPECT_EQ(st2.Sichern(a), Store::Ergebnis::Konflikt);
    EXPECT_EQ(positionen(), (QStringList{"10 Urlaub F 1", "30 Neu F 1", "50 Drüben F 1"}));   // 30 not deleted either
}

TEST(ZelToSysStoreStatic, PositionRowsAreCheckedAsTyped)
{
    const std::vector<Store::Gkp> zeilen = {
        {0, "10", "Ferien"},
        {0, "10", "Krankheit"},   // the same number again
        {0, "20", ""},            // a number without name
        {0, "", "Ohne Nummer"},   // not stored, not flagged
        {0, "", ""},
        {0, "30", "Büro"},
    };
    EXPECT_EQ(Store::PruefePositionen(zeilen), (std::vector<bool>{false, true, true, false, false, false}));
}
