// The users window's reads, without the window.
#include "core/users/SegDatStore.h"
#include "platform/db/Database.h"
#include "support/DbHelpers.h"
#include "support/TestDatabase.h"

namespace {
// Fixture whose helpers write rows straight through SQL on db, so the expected values do not
// depend on the store under test.
class SegDatStoreTest : public DbTest {
protected:
    void ausfuehren(const QString& sql, const std::vector<zdb::Value>& p = {}) { testdb::ausfuehren(*db, sql, p); }
    // SEG_MR7 is set to 'T' so that a test can recognise the stored row by a column other than its
    // name.
    void gruppe(int id, const QString& name)
    {
        ausfuehren("INSERT INTO SEGDATEN (SEG_ID, SEG_NAME, SEG_MR7) VALUES (?, ?, 'T')", {id, name});
    }
    // An empty zdb::Value as seg stores a user without a group.
    void benutzer(int id, const QString& name, const zdb::Value& seg)
    {
        ausfuehren("INSERT INTO BENDATEN (BEN_ID, BEN_NAME, BEN_SEGID) VALUES (?, ?, ?)", {id, name, seg});
    }
    // Joins id and name, as in "2 Buchhaltung", so one list comparison checks both fields and the
    // row order.
    static QStringList namen(const QList<SegDatStore::Eintrag>& l)
    {
        QStringList out;
        for (const auto& e : l) out << QString("%1 %2").arg(e.id).arg(e.name);
        return out;
    }
};
}

TEST_F(SegDatStoreTest, TreeRowsUseCountsAndChoiceLeaveOutWhatTheyMust)
{
    gruppe(3, "Zeichner");
    gruppe(2, "Buchhaltung");
    benutzer(5, "Meier", 3);
    benutzer(6, "Huber", 3);
    benutzer(7, "Amann", zdb::Value());
    zdb::Transaction tr(*db);
    SegDatStore store(tr);
    EXPECT_EQ(namen(store.Gruppen()), (QStringList{"2 Buchhaltung", "3 Zeichner"}));   // not group 1
    EXPECT_EQ(namen(store.Benutzer()), (QStringList{"7 Amann", "6 Huber", "5 Meier"}));   // not user 1
    EXPECT_EQ(namen(store.GruppenAuswahl()), (QStringList{"1 Administratoren", "2 Buchhaltung", "3 Zeichner"}));
    const QHash<int, int> belegung = store.GruppenBelegung();
    EXPECT_EQ(belegung.value(3), 2);
    EXPECT_EQ(belegung.value(1), 1);     // the administrator
    // A group without users has no entry at all, rather than a count of 0; Amann, who has no
    // group, adds nothing here.
    EXPECT_FALSE(belegung.contains(2));
}

TEST_F(SegDatStoreTest, CopyNamesAndTheSourceRowAsStoredNow)
{
    gruppe(2, "Zeichner");
    zdb::Transaction tr(*db);
    SegDatStore store(tr);
    struct Fall { const char* vorhanden; const char* erwartet; };
    const Fall faelle[] = {
        {nullptr, "Kopie 1 von Zeichner"},
        {"Kopie 1 von Zeichner", "Kopie 2 von Zeichner"},
        {"KOPIE 2 VON ZEICHNER", "Kopie 3 von Zeichner"},   // letter case does not count
    };
    int id = 10;
    // The cases build on each other: rows stay, so the third finds copies 1 and 2 taken and
    // expects 3.
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.erwartet);
        if (f.vorhanden) {
            // Ends the read transaction before the insert; the same store then has to see the new
            // row.
            tr.commit();
            gruppe(id++, f.vorhanden);
        }
        EXPECT_EQ(store.KopieName("Zeichner"), f.erwartet);
    }
    // "Kopie 1 von " plus 70 letters would be 82 characters; the name is cut to 60.
    EXPECT_EQ(store.KopieName(QString(70, 'x')).size(), 60);

    const auto zeile = store.GruppenZeile(2);
    ASSERT_TRUE(zeile.has_value());
    EXPECT_EQ(zeile->value("SEG_MR7").toString(), "T");
    tr.commit();
    ausfuehren("DELETE FROM SEGDATEN WHERE SEG_ID = 2");
    EXPECT_FALSE(store.GruppenZeile(2).has_value());
}
