#include "KonDbFixture.h"
#include "projects/addresses/KonDatStore.h"
#include "shared/VarGlobal.h"

namespace {

class KonStoreTest : public KonDbTest {
protected:
    void SetUp() override
    {
        KonDbTest::SetUp();
        store = std::make_unique<KonDatStore>(dm->IB1, dm->IBP);
    }
    std::unique_ptr<KonDatStore> store;
};

} // namespace

TEST_F(KonStoreTest, AUserWithoutColumnsGetsTheDefaultLayoutOnce)
{
    const QList<KonSpalte> s = store->Spalten(1, 2);
    QList<int> nr;
    for (const KonSpalte& k : s) nr << k.feldNr;
    EXPECT_EQ(nr, QList<int>({1, 11, 3, 4, 5, 6, 7}));
    EXPECT_EQ(s.first().breite, 200);
    store->Spalten(1, 2);
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM TABDATEN WHERE TAB_BENID = 1 AND TAB_TYP = 2"), 7);
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM TABDATEN WHERE TAB_TYP <> 2"), 0);
}

TEST_F(KonStoreTest, AChoiceIsStoredWholeOrNotAtAll)
{
    store->AuswahlSpeichern(1, "KON", 0, {{5, {}, {}, 80}, {1, {}, {}, 150}});
    QList<KonSpalte> s = store->Auswahl(1, "KON", 0);
    ASSERT_EQ(s.size(), 2);
    EXPECT_EQ(s[0].feldId, "KON_ORT");
    EXPECT_EQ(s[1].breite, 150);
    // Another workstation holds one of the rows: the save fails as a whole, the old choice stays.
    {
        zdb::Transaction halter(*db);
        zdb::execute(halter, "UPDATE TABDATEN SET TAB_FELDBREITE = 1 WHERE TAB_TAIFELDNR = 1");
        EXPECT_THROW(store->AuswahlSpeichern(1, "KON", 0, {{3, {}, {}, 80}, {2, {}, {}, 90}}), zdb::Error);
        halter.rollback();
    }
    s = store->Auswahl(1, "KON", 0);
    ASSERT_EQ(s.size(), 2);
    EXPECT_EQ(s[0].feldId, "KON_ORT");
}

TEST_F(KonStoreTest, ListRowsCarryTheCategoryNumbersOfTheirPerson)
{
    firma(1, "Alpha AG");
    person(11, 1, "Anna");
    person(12, 1, "Bruno");
    firma(2, "Leer AG");
    anderer("INSERT INTO KATDATEN (KAT_ID, KAT_NAME) VALUES (7, 'Sanitär')");
    anderer("INSERT INTO KASDATEN (KAS_ID, KAS_KOPID, KAS_KATID) VALUES (1, 11, 7)");
    const QList<KonZeile> z = store->Liste(true, {"KON_FIRMA", "KOP_NAME", "KATEGORIE", "NICHT_DA"});
    ASSERT_EQ(z.size(), 3);
    QHash<QString, KonZeile> nach;
    for (const KonZeile& k : z) nach.insert(k.werte[1], k);
    EXPECT_EQ(nach["Anna"].katNr, "-7-");
    EXPECT_EQ(nach["Anna"].werte[2], "Sanitär");
    EXPECT_EQ(nach["Bruno"].katNr, "-0-");
    EXPECT_EQ(nach[""].kopId, 0);          // a company without persons, once
    EXPECT_EQ(nach[""].werte[0], "Leer AG");
    EXPECT_EQ(nach["Anna"].werte[3], "");  // a field id the view lacks stays empty
    EXPECT_EQ(store->Liste(false, {"KON_FIRMA"}).size(), 2);
}

TEST_F(KonStoreTest, TheCategoryFilterIsPerUserAndCommitted)
{
    anderer("INSERT INTO KATDATEN (KAT_ID, KAT_NAME) VALUES (7, 'Sanitär')");
    store->SetzeKategorie(1, 7, false);
    store->SetzeKategorie(1, 7, false);   // never two rows for one pair
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM KAFDATEN WHERE KAF_BENID = 1 AND KAF_KATID = 7"), 1);
    QList<KonKategorie> k = store->Kategorien(1);
    ASSERT_EQ(k.size(), 2);
    EXPECT_EQ(k[0].name, "Ohne Kategorie");
    EXPECT_TRUE(k[0].an);
    EXPECT_FALSE(k[1].an);
    store->SetzeKategorie(1, 7, true);
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM KAFDATEN"), 0);
}

TEST_F(KonStoreTest, AWidthIsStoredOnlyForAColumnTheUserStillHas)
{
    store->Spalten(1, 0);
    EXPECT_TRUE(store->BreiteSpeichern(1, 0, "KON_ORT", 99));
    EXPECT_EQ(anzahl("SELECT TAB_FELDBREITE FROM TABDATEN WHERE TAB_BENID = 1 AND TAB_TAIFELDNR = 5"), 99);
    anderer("DELETE FROM TABDATEN WHERE TAB_TAIFELDNR = 5");
    EXPECT_FALSE(store->BreiteSpeichern(1, 0, "KON_ORT", 50));
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM TABDATEN WHERE TAB_TAIFELDNR = 5"), 0);
    EXPECT_EQ(store->KatalogBreite("KON_ORT"), 130);
    EXPECT_EQ(store->KatalogBreite("GIBTS_NICHT"), -1);
}
