/*
 * Runs KonDatStore against a fresh database and checks the columns, list rows and category filter
 * it returns or stores. Test data is written and counts are taken through the fixture's second
 * connection, which commits its statements at once. A count therefore sees a change of the store
 * only after the store has committed it. The person list is also compared with the database's own
 * views.
 */
#include "KonDbFixture.h"
#include "projects/addresses/KonDatStore.h"
#include "shared/VarGlobal.h"
#include <QtCore/QMap>

namespace {

class KonStoreTest : public KonDbTest {
protected:
    void SetUp() override
    {
        // The base set-up has to run first: the store is built from the connection and transaction
        // of `dm`.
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
    // The list comes in layout order, not by field number: 11 stands second and 2 is not part of
    // the default.
    EXPECT_EQ(nr, QList<int>({1, 11, 3, 4, 5, 6, 7}));
    EXPECT_EQ(s.first().breite, 200);
    // The second call must find the seven stored rows; inserting the defaults again would make 14.
    store->Spalten(1, 2);
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM TABDATEN WHERE TAB_BENID = 1 AND TAB_TYP = 2"), 7);
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM TABDATEN WHERE TAB_TYP <> 2"), 0);
}

TEST_F(KonStoreTest, AChoiceIsStoredWholeOrNotAtAll)
{
    // Only field number and width are passed in. Reading back supplies the field id (5 gives
    // KON_ORT) and keeps the given order, 5 before 1.
    store->AuswahlSpeichern(1, "KON", 0, {{5, {}, {}, 80}, {1, {}, {}, 150}});
    QList<KonSpalte> s = store->Auswahl(1, "KON", 0);
    ASSERT_EQ(s.size(), 2);
    EXPECT_EQ(s[0].feldId, "KON_ORT");
    EXPECT_EQ(s[1].breite, 150);
    // Another workstation holds one of the rows: the save fails as a whole, the old choice stays.
    {
        // The open update locks the stored row of field 1. The new choice holds only fields 3 and
        // 2, so the conflict comes from replacing the old rows.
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
    // `werte` follows the order of the requested fields, so index 1 is KOP_NAME.
    QHash<QString, KonZeile> nach;
    for (const KonZeile& k : z) nach.insert(k.werte[1], k);
    // Hyphens on both sides keep a search for 7 from matching 17; "-0-" stands for a person
    // without category.
    EXPECT_EQ(nach["Anna"].katNr, "-7-");
    EXPECT_EQ(nach["Anna"].werte[2], "Sanitär");
    EXPECT_EQ(nach["Bruno"].katNr, "-0-");
    EXPECT_EQ(nach[""].kopId, 0);          // a company without persons, once
    EXPECT_EQ(nach[""].werte[0], "Leer AG");
    EXPECT_EQ(nach["Anna"].werte[3], "");  // a field id the view lacks stays empty
    // With false there is one row per company, so Alpha AG counts once despite its two persons.
    EXPECT_EQ(store->Liste(false, {"KON_FIRMA"}).size(), 2);
}

// The person list is read from the tables and joined in memory; it must give what the view of
// companies with their persons (KONLFBKOP) and the category view (KAT_TXT) give, row for row.
TEST_F(KonStoreTest, ThePersonListGivesWhatTheViewsGive)
{
    firma(1, "Alpha AG");
    firma(2, "Leer AG");
    firma(3, "Gamma GmbH");
    person(11, 1, "Anna");
    person(12, 1, "Bruno");
    person(31, 3, "Carla");
    anderer("UPDATE KOPDATEN SET KOP_TEL = '031 111' WHERE KOP_ID = 12");
    anderer("INSERT INTO LFBDATEN (LFB_ID, LFB_KONID, LFB_STATUS, LFB_DATUM) VALUES (3, 3, 2, '2026-03-01')");
    anderer("INSERT INTO KATDATEN (KAT_ID, KAT_NAME) VALUES (7, 'Sanitär')");
    anderer("INSERT INTO KATDATEN (KAT_ID, KAT_NAME) VALUES (4, 'Elektro')");
    // Two categories share a name, and the keys are assigned in the order 7, 9, 4, so the expected
    // text cannot come from insertion order.
    anderer("INSERT INTO KATDATEN (KAT_ID, KAT_NAME) VALUES (9, 'Elektro')");
    anderer("INSERT INTO KASDATEN (KAS_ID, KAS_KOPID, KAS_KATID) VALUES (1, 11, 7)");
    anderer("INSERT INTO KASDATEN (KAS_ID, KAS_KOPID, KAS_KATID) VALUES (2, 11, 9)");
    anderer("INSERT INTO KASDATEN (KAS_ID, KAS_KOPID, KAS_KATID) VALUES (3, 11, 4)");
    anderer("INSERT INTO KASDATEN (KAS_ID, KAS_KOPID, KAS_KATID) VALUES (4, 31, 9)");

    const QStringList felder{"KOP_NAME", "KON_FIRMA", "KATEGORIE", "LFS_TEXT", "KOP_TEL", "LFB_DATUM", "KON_ORT",
                             "NICHT_DA", "KOP_ID"};
    const QList<KonZeile> liste = store->Liste(true, felder);

    // Keyed by company and person. A company without persons has a null KOP_ID in the view, which
    // must read as 0 to meet the list's `kopId`.
    QMap<QPair<int, int>, QStringList> erwartet;
    QMap<QPair<int, int>, int> status;
    zdb::Transaction tr(*db);
    zdb::Query q(tr, "SELECT V.KON_ID, V.KOP_ID, V.LFB_STATUS, V.KOP_NAME, V.KON_FIRMA, K.KATEGORIE, V.LFS_TEXT, "
                     "V.KOP_TEL, V.LFB_DATUM, V.KON_ORT, V.KOP_ID FROM KONLFBKOP V LEFT JOIN KAT_TXT K ON K.KOPID = V.KOP_ID");
    for (q.open(); !q.eof(); q.next()) {
        const QPair<int, int> key(int(q.field(0).toInt()), int(q.field(1).toInt()));
        QStringList w;
        // Columns 0 to 2 are the keys and the status; 3 to 10 are the requested fields without
        // NICHT_DA.
        for (int i = 3; i < 11; ++i) {
            const zdb::Value v = q.field(i);
            // Dates are compared as the list shows them: 2026-03-01 becomes 01.03.2026.
            w << (v.isNull() ? QString() : v.type() == zdb::Value::Type::Date ? v.toDate().toString("dd.MM.yyyy")
                                                                                : v.toString().trimmed());
        }
        // Index 7 is the place of NICHT_DA in `felder`; the insert moves KOP_ID to index 8.
        w.insert(7, QString());   // the unknown field id
        erwartet.insert(key, w);
        // A company without an assessment row has a null status, which the list reports as -1.
        status.insert(key, q.field(2).isNull() ? -1 : int(q.field(2).toInt()));
    }
    q.close();
    tr.rollback();

    ASSERT_EQ(liste.size(), erwartet.size());
    // Rows are looked up by key, so their order in the list is not tested.
    for (const KonZeile& z : liste) {
        const QPair<int, int> key(z.konId, z.kopId);
        ASSERT_TRUE(erwartet.contains(key)) << z.konId << "/" << z.kopId;
        EXPECT_EQ(z.werte, erwartet.value(key)) << z.konId << "/" << z.kopId;
        EXPECT_EQ(z.status, status.value(key));
    }
    QHash<int, KonZeile> person;
    for (const KonZeile& z : liste) person.insert(z.kopId, z);
    EXPECT_EQ(person[11].katText, "Elektro, Elektro, Sanitär");   // by name, then key
    for (const char* nr : {"-4-", "-7-", "-9-"}) EXPECT_TRUE(person[11].katNr.contains(nr)) << nr;
    // Neighbouring keys share a hyphen: three one-digit keys take 7 characters, as in "-4-7-9-",
    // not 9. Their order is left open.
    EXPECT_EQ(person[11].katNr.size(), 7);
    EXPECT_EQ(person[31].katNr, "-9-");
    EXPECT_EQ(person[12].katNr, "-0-");
    EXPECT_EQ(person[0].werte[1], "Leer AG");   // the company without persons, once
}

TEST_F(KonStoreTest, TheCategoryFilterIsPerUserAndCommitted)
{
    anderer("INSERT INTO KATDATEN (KAT_ID, KAT_NAME) VALUES (7, 'Sanitär')");
    // Switching a category off stores a row in KAFDATEN, and switching it on removes that row; no
    // row means shown.
    store->SetzeKategorie(1, 7, false);
    store->SetzeKategorie(1, 7, false);   // never two rows for one pair
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM KAFDATEN WHERE KAF_BENID = 1 AND KAF_KATID = 7"), 1);
    QList<KonKategorie> k = store->Kategorien(1);
    // One category was inserted, yet two come back: the entry for persons without category is
    // added in front.
    ASSERT_EQ(k.size(), 2);
    EXPECT_EQ(k[0].name, "Ohne Kategorie");
    EXPECT_TRUE(k[0].an);
    EXPECT_FALSE(k[1].an);
    store->SetzeKategorie(1, 7, true);
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM KAFDATEN"), 0);
}

TEST_F(KonStoreTest, AWidthIsStoredOnlyForAColumnTheUserStillHas)
{
    // Reading the columns stores the default layout, which gives KON_ORT (field 5) a row to
    // update.
    store->Spalten(1, 0);
    EXPECT_TRUE(store->BreiteSpeichern(1, 0, "KON_ORT", 99));
    EXPECT_EQ(anzahl("SELECT TAB_FELDBREITE FROM TABDATEN WHERE TAB_BENID = 1 AND TAB_TAIFELDNR = 5"), 99);
    anderer("DELETE FROM TABDATEN WHERE TAB_TAIFELDNR = 5");
    // The save only updates: once the row is gone it returns false and must not bring the column
    // back.
    EXPECT_FALSE(store->BreiteSpeichern(1, 0, "KON_ORT", 50));
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM TABDATEN WHERE TAB_TAIFELDNR = 5"), 0);
    // The catalogue width is independent of the 99 the user stored; an unknown field id gives -1.
    EXPECT_EQ(store->KatalogBreite("KON_ORT"), 130);
    EXPECT_EQ(store->KatalogBreite("GIBTS_NICHT"), -1);
}
