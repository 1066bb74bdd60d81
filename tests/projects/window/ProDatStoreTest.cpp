/*
 * Exercises the project store without a window: loading the tree, creating and deleting projects
 * and customers, searching by number, and the saved tree state. In the database tests `rows`
 * writes the starting rows, the store makes its change, and `rows` reads the tables back, so the
 * outcome is not judged by the store's own reading alone. The two use different attachments, the
 * store dm->IB1 and `rows` the fixture's db, which lets `rows` act as a second workstation. The
 * state tests call static functions and need no rows.
 */
#include "ProWindowSupport.h"

namespace {
// The store of the window on the program's attachment; rows written by `rows` stand for set-up.
class ProDatStoreTest : public Dm1Test {
protected:
    void SetUp() override
    {
        // The base comes first because it provides db and dm, which the next two lines
        // dereference.
        Dm1Test::SetUp();
        rows = std::make_unique<ProRows>(*db);
        store = std::make_unique<ProDatStore>(dm->IB1);
    }
    void TearDown() override
    {
        // Both helpers go before the base ends the database; ProRows keeps a plain reference to
        // it.
        store.reset();
        rows.reset();
        Dm1Test::TearDown();
    }
    std::unique_ptr<ProRows> rows;
    std::unique_ptr<ProDatStore> store;
};
}

TEST_F(ProDatStoreTest, TreeRowsComeWithTheirCountsAndTheProjectFilter)
{
    rows->sql("INSERT INTO PSTDATEN (PST_ID, PST_BEZEICHNUNG) VALUES (6, 'Archiviert')");
    rows->kunde(1, "Beta AG", 10);
    rows->kunde(2, "Alpha GmbH", 11);
    // The three projects have status 2, 5 and 6, so only this one is below 5 and passes the filter
    // for open projects. Its number is higher than that of project 2, so ordering by key would
    // fail the check by number below.
    rows->projekt(1, 1, 26002, "Umbau", 2);
    rows->projekt(2, 1, 26001, "Neubau", 5);
    rows->projekt(3, 2, 26003, "Garage", 6);
    // The counts are keyed by project: two orders for project 1, one service for project 3 and one
    // external cost for project 2.
    rows->auftrag(1, 1);
    rows->auftrag(2, 1);
    rows->dienstleistung(1, 3);
    rows->externeKosten(1, 2);

    ProDatStore::Baum alle = store->LadeBaum(false);
    // The sizes are asserted, not just expected, so that a short list ends the test before it is
    // indexed.
    ASSERT_EQ(alle.kunden.size(), 2u);
    EXPECT_EQ(alle.kunden[0].firma, "Alpha GmbH");   // by name
    ASSERT_EQ(alle.projekte.size(), 3u);
    EXPECT_EQ(alle.projekte[0].nummer, 26001);         // by number
    EXPECT_EQ(alle.projekte[2].pstId, 6);
    EXPECT_EQ(alle.auftraege.value(1), 2);
    EXPECT_EQ(alle.dienstleistungen.value(3), 1);
    EXPECT_EQ(alle.externeKosten.value(2), 1);

    // Status 5 and above counts as closed.
    ProDatStore::Baum offene = store->LadeBaum(true);
    ASSERT_EQ(offene.projekte.size(), 1u);
    EXPECT_EQ(offene.projekte[0].id, 1);
}

TEST_F(ProDatStoreTest, ANewProjectComesWithItsMainOrderAndATakenNumberIsRefused)
{
    rows->kunde(1, "Beta AG", 10);
    const auto id = store->NeuesProjekt(1, 26001, "Umbau", QDate(2026, 3, 2), "Hauptauftrag");
    ASSERT_TRUE(id);
    EXPECT_EQ(rows->value("SELECT PRO_PSTID FROM PRODATEN WHERE PRO_ID = ?", {*id}).toInt(), 1);
    EXPECT_EQ(rows->value("SELECT TPL_TEXT FROM TPLDATEN WHERE TPL_PROID = ?", {*id}).toString(), "Hauptauftrag");
    EXPECT_EQ(rows->value("SELECT TPL_DATUM FROM TPLDATEN WHERE TPL_PROID = ?", {*id}).toDate(), QDate(2026, 3, 2));
    EXPECT_EQ(rows->value("SELECT TPL_NUMMER FROM TPLDATEN WHERE TPL_PROID = ?", {*id}).toInt(), 0);

    // Another workstation took the number meanwhile; a number whose cost table is left is not free.
    EXPECT_FALSE(store->NeuesProjekt(1, 26001, "Doppelt", QDate(2026, 3, 2), "Hauptauftrag"));
    // No project has number 26009 here; the table name alone must make the number taken.
    rows->sql("CREATE TABLE P26009KOSTEN (PKO_ID INTEGER NOT NULL PRIMARY KEY)");
    EXPECT_FALSE(store->NeuesProjekt(1, 26009, "Alt", QDate(2026, 3, 2), "Hauptauftrag"));
    // Still one project and one order: neither refused call left a row behind.
    EXPECT_EQ(rows->count("SELECT COUNT(*) FROM PRODATEN WHERE PRO_ID <> 0"), 1);   // besides the internal project
    EXPECT_EQ(rows->count("SELECT COUNT(*) FROM TPLDATEN"), 1);

    // A key taken by another workstation between reading the highest key and inserting.
    rows->projekt(*id + 1, 1, 26005, "Fremd");
    const auto next = store->NeuesProjekt(1, 26002, "Zweit", QDate(2026, 3, 2), "Hauptauftrag");
    ASSERT_TRUE(next);
    // The foreign project holds *id + 1, so the new one gets the key after it: had the first been
    // 1, the foreign one is 2 and this one 3.
    EXPECT_EQ(*next, *id + 2);
}

TEST_F(ProDatStoreTest, ANewCustomerTakesAFreeNumberOnly)
{
    rows->kunde(1, "Beta AG", 10);
    const auto id = store->NeuerKunde(11, "anna", QDateTime(QDate(2026, 5, 1), QTime(8, 0)));
    ASSERT_TRUE(id);
    // Customer 1 exists, so the next key is 2. The key and the customer number 11 are separate
    // values.
    EXPECT_EQ(*id, 2);
    EXPECT_EQ(rows->value("SELECT KNR_FIRMA FROM KNRDATEN WHERE KNR_ID = 2").toString(), "Neuer Kunde");
    EXPECT_EQ(rows->value("SELECT KNR_MODNAME FROM KNRDATEN WHERE KNR_ID = 2").toString(), "anna");
    EXPECT_FALSE(store->NeuerKunde(10, "anna", QDateTime::currentDateTime()));
}

TEST_F(ProDatStoreTest, AProjectIsDeletedOnlyWhenNothingHoldsIt)
{
    // Each case has a project of its own (key p, number n, positions from p * 10).
    struct Fall {
        const char* note;
        // Gets both key and number because rows refer to a project by its key, while its cost
        // table is named after its number.
        std::function<void(ProRows&, int p, int n)> anlegen;
        // The expected names of what holds the project, compared in this order. An empty list
        // means that the delete must succeed.
        QStringList belegt;
    };
    const Fall faelle[] = {
        {"empty project: its main order, positions, releases and plan entries go with it",
         [](ProRows& r, int p, int) {
             r.auftrag(p, p);
             r.position(p * 10, p, "1");
             r.sql("INSERT INTO ZEPDATEN (ZEP_ID, ZEP_PPOID) VALUES (?, ?)", {p, p * 10});
             // An order line with amount 0.00 does not hold the project; the next case differs by
             // its 250.00.
             r.betrag(p, p, p * 10, "0.00");
             // A plan entry has an amount but neither invoice number nor invoice date, so it goes
             // with the project. The invoice case below sets both.
             r.sql("INSERT INTO ZAPDATEN (ZAP_ID, ZAP_PROID, ZAP_BETRAG) VALUES (?, ?, 100)", {p, p});
         },
         {}},
        {"an ordered amount",
         [](ProRows& r, int p, int) {
             r.auftrag(p, p);
             r.position(p * 10, p, "1");
             r.betrag(p, p, p * 10, "250.00");
         },
         {"Bestellungen mit Beträgen"}},
        {"an invoice",
         [](ProRows& r, int p, int) {
             r.sql("INSERT INTO ZAPDATEN (ZAP_ID, ZAP_PROID, ZAP_RECHNR, ZAP_IDATUM) VALUES (?, ?, 'R-1', '2026-01-05')", {p, p});
         },
         {"Rechnungen"}},
        {"planned service and external cost", [](ProRows& r, int p, int) { r.dienstleistung(p, p); r.externeKosten(p, p); },
         {"geplante Dienstleistungen", "externe Kosten"}},
        {"booked costs in the project's cost table",
         [](ProRows& r, int, int n) {
             // This is the fifth case, so n is 26005 and the table is P26005KOSTEN.
             r.sql(QString("CREATE TABLE P%1KOSTEN (PKO_ID INTEGER NOT NULL PRIMARY KEY, PKO_PPOID INTEGER)").arg(n));
             r.sql(QString("INSERT INTO P%1KOSTEN (PKO_ID, PKO_PPOID) VALUES (1, 1)").arg(n));
         },
         {"gebuchte Kosten"}},
        {"an empty cost table holds nothing (also one left by a failed number change): it goes too",
         [this](ProRows&, int, int n) {
             // Created on the store's own attachment, not through `rows`, so that no second
             // attachment has the table in use when the store drops it. The block after the loop
             // covers that situation.
             testdb::ausfuehren(dm->IB1, QString("CREATE TABLE P%1KOSTEN (PKO_ID INTEGER NOT NULL PRIMARY KEY)").arg(n));
         },
         {}},
        {"a time line on one of its positions",
         [](ProRows& r, int p, int) {
             r.position(p * 10, p, "1");
             r.sql("CREATE TABLE P25DATEN (ZPO_ID INTEGER NOT NULL PRIMARY KEY, ZPO_PPOID INTEGER)");
             // The line names only the position, so the store has to get from it to the project: p
             // is 7 here and the position is 70.
             r.sql("INSERT INTO P25DATEN (ZPO_ID, ZPO_PPOID) VALUES (1, ?)", {p * 10});
         },
         {"Zeiterfassungszeilen"}},
    };
    rows->kunde(1, "Beta AG", 10);
    int p = 0;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.note);
        ++p;
        const int n = 26000 + p;
        rows->projekt(p, 1, n, "Umbau");
        f.anlegen(*rows, p, n);
        // A fresh list for each case, so names reported for one project cannot show up in the
        // next.
        QStringList belegt;
        const auto r = store->LoescheProjekt(p, belegt);
        EXPECT_EQ(belegt, f.belegt);
        EXPECT_EQ(r, f.belegt.isEmpty() ? ProDatStore::Loeschen::Geloescht : ProDatStore::Loeschen::Belegt);
        EXPECT_EQ(rows->count("SELECT COUNT(*) FROM PRODATEN WHERE PRO_ID = ?", {p}), f.belegt.isEmpty() ? 0 : 1);
        if (f.belegt.isEmpty()) {
            EXPECT_EQ(rows->count("SELECT COUNT(*) FROM TPLDATEN WHERE TPL_PROID = ?", {p}), 0);
            EXPECT_EQ(rows->count("SELECT COUNT(*) FROM PPODATEN WHERE PPO_PROID = ?", {p}), 0);
            // Looked up by the entry's own key, which the first case set to p; its position is
            // already gone by now.
            EXPECT_EQ(rows->count("SELECT COUNT(*) FROM ZEPDATEN WHERE ZEP_ID = ?", {p}), 0);
            EXPECT_EQ(rows->count("SELECT COUNT(*) FROM ZAPDATEN WHERE ZAP_PROID = ?", {p}), 0);
        }
        // An empty cost table goes with the project, one with bookings stays with it.
        EXPECT_EQ(rows->count("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?",
                              {QString("P%1KOSTEN").arg(n)}),
                  f.belegt.contains("gebuchte Kosten") ? 1 : 0);
    }
    // An empty cost table that another workstation has open does not stop the delete: it stays,
    // and its number is not given out again.
    {
        QStringList belegt;
        rows->projekt(97, 1, 26097, "Offen");
        rows->sql("CREATE TABLE P26097KOSTEN (PKO_ID INTEGER NOT NULL PRIMARY KEY)");
        // Reading the table puts it in use on the attachment of `rows`. The count of 0 also
        // confirms that no booking holds the project.
        EXPECT_EQ(rows->count("SELECT COUNT(*) FROM P26097KOSTEN"), 0);
        EXPECT_EQ(store->LoescheProjekt(97, belegt), ProDatStore::Loeschen::Geloescht);
        EXPECT_EQ(rows->count("SELECT COUNT(*) FROM PRODATEN WHERE PRO_ID = 97"), 0);
    }
    // Deleted meanwhile by another workstation.
    QStringList belegt;
    rows->projekt(99, 1, 26099, "Weg");
    rows->sql("DELETE FROM PRODATEN WHERE PRO_ID = 99");
    // A missing project is reported as Fehlt, apart from Geloescht and Belegt, so the caller can
    // tell that someone else was faster.
    EXPECT_EQ(store->LoescheProjekt(99, belegt), ProDatStore::Loeschen::Fehlt);
}

TEST_F(ProDatStoreTest, ACustomerWithProjectsIsNotDeleted)
{
    rows->kunde(1, "Beta AG", 10);
    rows->kunde(2, "Leer AG", 11);
    rows->projekt(1, 1, 26001, "Umbau");
    QStringList belegt;
    EXPECT_EQ(store->LoescheKunde(1, belegt), ProDatStore::Loeschen::Belegt);
    // For a customer the list gives the number of projects together with the word.
    EXPECT_EQ(belegt, QStringList{"1 Projekt"});
    EXPECT_EQ(store->LoescheKunde(2, belegt), ProDatStore::Loeschen::Geloescht);
    // The same customer a second time: the row is gone, so the answer changes from Geloescht to
    // Fehlt.
    EXPECT_EQ(store->LoescheKunde(2, belegt), ProDatStore::Loeschen::Fehlt);
    EXPECT_EQ(rows->count("SELECT COUNT(*) FROM KNRDATEN"), 1);
}

TEST_F(ProDatStoreTest, SearchFindsTheFirstProjectWhoseNumberContainsTheText)
{
    rows->kunde(1, "Beta AG", 10);
    rows->projekt(1, 1, 26120, "B");
    rows->projekt(2, 1, 25012, "A");
    auto t = store->SucheProjekt("12");
    ASSERT_TRUE(t);
    // Both numbers contain "12", 26120 in the middle and 25012 at the end. The lower number wins
    // although its key is higher.
    EXPECT_EQ(t->nummer, 25012);
    EXPECT_FALSE(store->SucheProjekt("999"));
    // The text is only something to search for: it matches no number, and the count below shows
    // that the statement inside it did not run.
    EXPECT_FALSE(store->SucheProjekt("1'; DELETE FROM PRODATEN; --"));
    EXPECT_EQ(rows->count("SELECT COUNT(*) FROM PRODATEN WHERE PRO_ID <> 0"), 2);
}

TEST_F(ProDatStoreTest, StateLinesAreReadAndWrittenAsTheSystemKeepsThem)
{
    using Z = ProDatStore::Zustand;
    struct Fall { const char* zeile; Z::Art art; int id; int kind; };
    // The leading digit tells the kinds of node apart, which matters for 1 and 2, as both carry a
    // customer key. In "4_PRO=4-11" the page has project key 4 and page kind 11.
    const Fall faelle[] = {
        {"0_ROOT", Z::Wurzel, 0, 0},
        {"1_KNR=17", Z::Kunde, 17, 0},
        {"2_KNR=17", Z::Ordner, 17, 0},
        {"3_PRO=4", Z::Projekt, 4, 0},
        {"4_PRO=4-11", Z::Seite, 4, 11},
        {"3_PRO=x", Z::Keiner, 0, 0},     // not a number: nothing to restore
        {"", Z::Keiner, 0, 0},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.zeile);
        const Z z = ProDatStore::LeseZustand(f.zeile);
        EXPECT_EQ(z.art, f.art);
        EXPECT_EQ(z.id, f.id);
        EXPECT_EQ(z.kind, f.kind);
        // Only lines that could be read are written back; different unreadable lines all become
        // Keiner, so the original text cannot be regained.
        if (f.art != Z::Keiner) EXPECT_EQ(ProDatStore::ZustandsZeile(z), f.zeile);
    }
}

TEST_F(ProDatStoreTest, TheStateFileNameTakesOnlySafeCharactersOfThePersonnelNumber)
{
    QTemporaryDir dir;
    // Without a personnel number "000" takes its place after the fixed "PRO1".
    EXPECT_EQ(ProDatStore::ZustandsDatei(dir.path(), ""), dir.path() + "/Profiles/PRO1000.ini");
    EXPECT_EQ(ProDatStore::ZustandsDatei(dir.path(), "A-17"), dir.path() + "/Profiles/PRO1A-17.ini");
    // Dots and slashes are dropped and only x remains, so the name cannot lead out of the folder.
    // The hyphen in A-17 above is kept.
    EXPECT_EQ(ProDatStore::ZustandsDatei(dir.path(), "../../x"), dir.path() + "/Profiles/PRO1x.ini");
    // A folder and file written in another case are found.
    QDir(dir.path()).mkpath("ProFiles");
    QFile f(dir.path() + "/ProFiles/pro1a-17.INI");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // The path comes back as spelled on disk. This check is last because the ones above expect the
    // default spelling, which applies while no such folder exists.
    EXPECT_EQ(ProDatStore::ZustandsDatei(dir.path(), "A-17"), dir.path() + "/ProFiles/pro1a-17.INI");
}
