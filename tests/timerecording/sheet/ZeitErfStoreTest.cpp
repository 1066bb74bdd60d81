/*
 * Runs the time sheet's store against the test database and reads the columns back with plain SQL,
 * so what counts is what was stored and not what the store reports alone. The fixture builds the
 * store and fetches week 25 of 2025 for employee 100; the tests that write pass that week's id
 * along with each call. A cell or day time write hands over the value the sheet last showed and
 * then the new one, and the result tells whether it was written, changed elsewhere, gone or in a
 * closed week. Changes made through anderswo play the second workstation between two calls. The
 * last test fills the tables by SQL and checks the reads over several weeks.
 */
#include "SheetSupport.h"
#include "platform/ValueKind.h"
#include "core/messages/MessAlgText.h"
#include "timerecording/sheet/ZeitErfStore.h"

namespace {

// The writes of the time lines, without the window; a second workstation changes rows meanwhile.
class ZeitErfStoreTest : public SheetTest {
protected:
    // The store needs dm and zef, so the base class must set up first; the optional lets the store
    // be built here and not together with the fixture. The week is dereferenced unchecked, so week
    // 25 of employee 100 has to exist by then.
    void SetUp() override
    {
        SheetTest::SetUp();
        store.emplace(*dm, *zef);
        woche = *store->Woche(2025, 25, "100");
    }
    // The column name goes into the SQL text as it is, so pass literals here; the id is bound. A
    // NULL column comes back as "null", which keeps it apart from a stored 0.00.
    QString zpo(const QString& col, qint64 id)
    {
        const zdb::Value v = wert("SELECT " + col + " FROM P25DATEN WHERE ZPO_ID = ?", {id});
        return v.isNull() ? QString("null") : v.toString();
    }
    // Sorted by position, so a gap or a position given twice shows directly in the list, whatever
    // order the lines were written in.
    QList<int> positionen(int kw, const QString& nr = "100")
    {
        QList<int> l;
        zdb::Query q(dm->IB1, "SELECT ZPO_POS FROM P25DATEN WHERE ZPO_PERNR = ? AND ZPO_KW = ? ORDER BY ZPO_POS");
        q.bind(0, nr).bind(1, kw);
        for (q.open(); !q.eof(); q.next()) l << int(q.field(0).toInt());
        return l;
    }
    using E = ZeitErfStore::Ergebnis;
    std::optional<ZeitErfStore> store;
    ZefWoche woche;
    // Digits and decimal places: 70 with 2 places is 0.70 per kilometre, just as Decimal(800, 2)
    // below is 8.00 hours.
    const Decimal rate{70, 2};
};

TEST_F(ZeitErfStoreTest, ANewLineAndItsCells)
{
    qint64 id = 0;
    // The first 3 is the position. It is kept although the week has no lines at 0 to 2, and the
    // new line starts at factor 100.
    ASSERT_EQ(store->NeueZeile(2025, woche.id, "100", 25, 3, 3, "Planung", &id), E::Geschrieben);
    EXPECT_EQ(zpo("ZPO_AZEIT", id), "100");
    EXPECT_EQ(zpo("ZPO_POS", id), "3");
    EXPECT_EQ(zpo("ZPO_BEZEICHNUNG", id), "Planung");

    // The empty braces are the old value: the sheet showed a blank cell, which matches the stored
    // NULL.
    EXPECT_EQ(store->SetzeZelle(2025, woche.id, id, "ZPO_TMO", {}, Decimal(800, 2), rate), E::Geschrieben);
    EXPECT_EQ(store->SetzeZelle(2025, woche.id, id, "ZPO_TDI", {}, Decimal(125, 2), rate), E::Geschrieben);
    // 8.00 + 1.25; the store brings the sum up to date with each cell written.
    EXPECT_EQ(zpo("ZPO_TSUMME", id), "9.25");
    // 120 km at 0.70 give 84.00 car expenses; clearing the kilometres clears both.
    EXPECT_EQ(store->SetzeZelle(2025, woche.id, id, "ZPO_SPKM", {}, Decimal(120, 0), rate), E::Geschrieben);
    EXPECT_EQ(zpo("ZPO_SPAUTO", id), "84.00");
    EXPECT_EQ(zpo("ZPO_SPSUMME", id), "84.00");
    // The old value is given as 120.00, the two-place form the column holds, though it was written
    // as 120 without places.
    EXPECT_EQ(store->SetzeZelle(2025, woche.id, id, "ZPO_SPKM", Decimal(12000, 2), {}, rate), E::Geschrieben);
    EXPECT_EQ(zpo("ZPO_SPKM", id), "null");
    EXPECT_EQ(zpo("ZPO_SPAUTO", id), "null");
    EXPECT_EQ(zpo("ZPO_SPSUMME", id), "null");
    // A work text the user typed goes in as it is.
    EXPECT_EQ(store->SetzeZelle(2025, woche.id, id, "ZPO_BEZEICHNUNG", "Planung", "Pläne'; DROP TABLE X --", rate),
              E::Geschrieben);
    EXPECT_EQ(zpo("ZPO_BEZEICHNUNG", id), "Pläne'; DROP TABLE X --");
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty());
}

// One line goes through three stages, and their order matters: the later sums and refusals build
// on what the earlier stages left stored.
TEST_F(ZeitErfStoreTest, AnotherWorkstationChangedOrDeletedTheLineOrApprovedTheWeek)
{
    qint64 id = 0;
    ASSERT_EQ(store->NeueZeile(2025, woche.id, "100", 25, 0, 3, "Planung", &id), E::Geschrieben);
    ASSERT_EQ(store->SetzeZelle(2025, woche.id, id, "ZPO_TMO", {}, Decimal(800, 2), rate), E::Geschrieben);

    // Changed there: Monday is 6 now; this sheet still shows 8 and types 9.
    anderswo("UPDATE P25DATEN SET ZPO_TMO = 6 WHERE ZPO_ID = ?", {id});
    // The old value 8.00 no longer matches the stored 6.00, so the 9.00 is refused.
    EXPECT_EQ(store->SetzeZelle(2025, woche.id, id, "ZPO_TMO", Decimal(800, 2), Decimal(900, 2), rate), E::Geaendert);
    EXPECT_EQ(zpo("ZPO_TMO", id), "6.00");
    EXPECT_EQ(MsgBox::shownTexts().last(), AlgMeldungText(3));
    // Another column of the same line is still written.
    EXPECT_EQ(store->SetzeZelle(2025, woche.id, id, "ZPO_TDI", {}, Decimal(100, 2), rate), E::Geschrieben);
    // 6.00 + 1.00: the sum is taken from the stored Monday. With the 8.00 this sheet still shows
    // it would be 9.00.
    EXPECT_EQ(zpo("ZPO_TSUMME", id), "7.00");

    // Approved there: nothing more is written into the week.
    anderswo("UPDATE Z25DATEN SET ZEF_STATUS = 2 WHERE ZEF_ID = ?", {woche.id});
    // The old value is right here, Wednesday being NULL, so the refusal comes from the week's
    // status alone.
    EXPECT_EQ(store->SetzeZelle(2025, woche.id, id, "ZPO_TMI", {}, Decimal(100, 2), rate), E::WocheZu);
    EXPECT_EQ(store->NeueZeile(2025, woche.id, "100", 25, 1, 3, "Planung"), E::WocheZu);
    EXPECT_EQ(store->NaechsterFaktor(2025, woche.id, id, 100), E::WocheZu);
    EXPECT_EQ(store->LoescheZeile(2025, woche.id, id, "100", 25), E::WocheZu);
    // This call returns the number of lines taken over and not an Ergebnis, so here the answer is
    // 0.
    EXPECT_EQ(store->VorwocheUebernehmen(2025, woche.id, "100", 25), 0);
    EXPECT_EQ(zpo("ZPO_TMI", id), "null");
    EXPECT_EQ(zpo("ZPO_AZEIT", id), "100");

    // Deleted there: said so, nothing written elsewhere.
    anderswo("UPDATE Z25DATEN SET ZEF_STATUS = 1 WHERE ZEF_ID = ?", {woche.id});
    anderswo("DELETE FROM P25DATEN WHERE ZPO_ID = ?", {id});
    // The week is back at status 1, so it is the missing line that stops this write.
    EXPECT_EQ(store->SetzeZelle(2025, woche.id, id, "ZPO_TMI", {}, Decimal(100, 2), rate), E::Weg);
    EXPECT_TRUE(MsgBox::shownTexts().last().contains("gelöscht"));
    EXPECT_EQ(wert("SELECT COUNT(*) FROM P25DATEN").toInt(), 0);
}

TEST_F(ZeitErfStoreTest, FactorsDeletingInsertingAndCopyingThePreviousWeek)
{
    qint64 id = 0;
    ASSERT_EQ(store->NeueZeile(2025, woche.id, "100", 25, 0, 3, "A", &id), E::Geschrieben);
    int f = 100;
    // The store is given the factor shown and writes the one after it; f moves on with FaktorNach
    // as the sheet would. Four steps close the circle: 100, 125, 150, 200, 100.
    for (const char* erwartet : {"125", "150", "200", "100"}) {
        ASSERT_EQ(store->NaechsterFaktor(2025, woche.id, id, f), E::Geschrieben);
        EXPECT_EQ(zpo("ZPO_AZEIT", id), erwartet);
        f = ZeitErfStore::FaktorNach(f);
    }
    ASSERT_EQ(store->NeueZeile(2025, woche.id, "100", 25, 1, 3, "B"), E::Geschrieben);
    ASSERT_EQ(store->NeueZeile(2025, woche.id, "100", 25, 2, 3, "C"), E::Geschrieben);
    // Deleting the line at position 0 of three moves the others to 0 and 1.
    ASSERT_EQ(store->LoescheZeile(2025, woche.id, id, "100", 25), E::Geschrieben);
    EXPECT_EQ(positionen(25), QList<int>({0, 1}));
    // Makes room at position 0 without adding a row: the two lines move from 0 and 1 to 1 and 2.
    ASSERT_EQ(store->FuegeZeileEin(2025, woche.id, "100", 25, 0), E::Geschrieben);
    EXPECT_EQ(positionen(25), QList<int>({1, 2}));

    // Week 26: lines of week 25 at 1 and 2 into an empty week stay at 1 and 2, without hours.
    ausfuehren("UPDATE P25DATEN SET ZPO_TMO = 8 WHERE ZPO_KW = 25");
    const ZefWoche w26 = *store->Woche(2025, 26, "100");
    EXPECT_EQ(store->VorwocheUebernehmen(2025, w26.id, "100", 26), 2);
    EXPECT_EQ(positionen(26), QList<int>({1, 2}));
    // Hours are left NULL, not 0, and the factor is 100 again.
    EXPECT_EQ(wert("SELECT COUNT(*) FROM P25DATEN WHERE ZPO_KW = 26 AND ZPO_TMO IS NULL AND ZPO_AZEIT = 100").toInt(), 2);
    // Into week 27 whose position 0 is taken.
    const ZefWoche w27 = *store->Woche(2025, 27, "100");
    ASSERT_EQ(store->NeueZeile(2025, w27.id, "100", 27, 0, 3, "Eigen"), E::Geschrieben);
    ausfuehren("DELETE FROM P25DATEN WHERE ZPO_KW = 26 AND ZPO_POS = 1");
    ausfuehren("UPDATE P25DATEN SET ZPO_POS = 0 WHERE ZPO_KW = 26");
    ausfuehren("INSERT INTO P25DATEN (ZPO_ID, ZPO_PERNR, ZPO_KW, ZPO_POS, ZPO_PPOID) VALUES (99, '100', 26, 2, 3)");
    // Week 26 now has lines at 0 and 2: they land at 1 and 2.
    EXPECT_EQ(store->VorwocheUebernehmen(2025, w27.id, "100", 27), 2);
    // No position is given twice, and the gap is used: moving both lines on by one would have put
    // them at 1 and 3.
    EXPECT_EQ(positionen(27), QList<int>({0, 1, 2}));
}

}  // namespace

namespace {

TEST_F(ZeitErfStoreTest, DayTimesAndTheirSums)
{
    struct Fall { const char* text; const char* zeit; };
    const Fall eingaben[] = {
        {"08:00", "08:00"}, {" 7:30", "07:30"}, {"23:59", "23:59"},
        {"24:00", nullptr},   // hours below 24 only
        {"12:60", nullptr},   // minutes below 60 only
        {"12:_5", nullptr},   // a blank digit
        {"", nullptr}, {"abc", nullptr},
        {"0830", "08:30"}, {"8", "08:00"}, {"8.5", "08:30"},   // the short forms of the time kind
    };
    for (const Fall& f : eingaben) {
        SCOPED_TRACE(f.text);
        const auto t = ValueKind::parseTime(f.text);
        // A refused text and a nullptr both turn into an empty string, so one comparison serves
        // both kinds of case.
        EXPECT_EQ(t ? t->toString("hh:mm") : QString(), f.zeit ? QString(f.zeit) : QString());
    }
    // Start, midday break, end: 8:00 to 17:15 is 9:15, less 0:45 gives 8:30.
    EXPECT_EQ(ZeitErfStore::TagesSumme(QTime(8, 0), QTime(0, 45), QTime(17, 15), {}, {}), QTime(8, 30));
    // An end before the start gives 0:00 and does not run over midnight to 23:00.
    EXPECT_EQ(ZeitErfStore::TagesSumme(QTime(9, 0), {}, QTime(8, 0), {}, {}), QTime(0, 0));
    // The fourth time is added and the fifth taken off: 9:00 - 1:00 + 0:30 - 0:15 = 8:15.
    EXPECT_EQ(ZeitErfStore::TagesSumme(QTime(8, 0), QTime(1, 0), QTime(17, 0), QTime(0, 30), QTime(0, 15)), QTime(8, 15));

    const QDate montag(2025, 6, 16);
    ASSERT_EQ(store->SetzeTageszeit(2025, woche.id, "100", 25, montag, "GLZ_START", {}, QTime(8, 0)), E::Geschrieben);
    ASSERT_EQ(store->SetzeTageszeit(2025, woche.id, "100", 25, montag, "GLZ_MITTAG", {}, QTime(0, 45)), E::Geschrieben);
    ASSERT_EQ(store->SetzeTageszeit(2025, woche.id, "100", 25, montag, "GLZ_ENDE", {}, QTime(17, 15)), E::Geschrieben);
    // The first of the three writes created the day's row and the other two filled it further.
    EXPECT_EQ(wert("SELECT COUNT(*) FROM GLZ25DATEN").toInt(), 1);
    EXPECT_EQ(wert("SELECT GLZ_SUMME FROM GLZ25DATEN").toTime(), QTime(8, 30));

    // Changed at another workstation meanwhile: refused, theirs stays.
    anderswo("UPDATE GLZ25DATEN SET GLZ_ENDE = '18:00:00'");
    EXPECT_EQ(store->SetzeTageszeit(2025, woche.id, "100", 25, montag, "GLZ_ENDE", QTime(17, 15), QTime(16, 0)), E::Geaendert);
    EXPECT_EQ(wert("SELECT GLZ_ENDE FROM GLZ25DATEN").toTime(), QTime(18, 0));

    // An approved week takes no day times.
    anderswo("UPDATE Z25DATEN SET ZEF_STATUS = 2 WHERE ZEF_ID = ?", {woche.id});
    // Tuesday has no row yet; the closed week must also keep one from being created.
    EXPECT_EQ(store->SetzeTageszeit(2025, woche.id, "100", 25, montag.addDays(1), "GLZ_START", {}, QTime(8, 0)), E::WocheZu);
    const qint64 glzId = wert("SELECT GLZ_ID FROM GLZ25DATEN").toInt();
    EXPECT_EQ(store->LoescheTag(2025, woche.id, glzId), E::WocheZu);
    anderswo("UPDATE Z25DATEN SET ZEF_STATUS = 0 WHERE ZEF_ID = ?", {woche.id});
    EXPECT_EQ(store->LoescheTag(2025, woche.id, glzId), E::Geschrieben);
    EXPECT_EQ(wert("SELECT COUNT(*) FROM GLZ25DATEN").toInt(), 0);
}

TEST_F(ZeitErfStoreTest, SeveralWeeksReadAtOnceFallIntoTheirWeeks)
{
    // Week 1 of 2025 starts on Monday 30 December 2024; its day times stand in the 2025 table.
    ausfuehren("INSERT INTO P25DATEN (ZPO_ID, ZPO_PERNR, ZPO_KW, ZPO_POS, ZPO_PPOID) VALUES (1, '100', 1, 1, 3)");
    // The higher id has the lower position, so reading by id would give the wrong order.
    ausfuehren("INSERT INTO P25DATEN (ZPO_ID, ZPO_PERNR, ZPO_KW, ZPO_POS, ZPO_PPOID) VALUES (2, '100', 1, 0, 1)");
    ausfuehren("INSERT INTO P25DATEN (ZPO_ID, ZPO_PERNR, ZPO_KW, ZPO_POS, ZPO_PPOID) VALUES (3, '100', 3, 0, 3)");
    ausfuehren("INSERT INTO P25DATEN (ZPO_ID, ZPO_PERNR, ZPO_KW, ZPO_POS, ZPO_PPOID) VALUES (4, '200', 2, 0, 3)");
    ausfuehren("INSERT INTO P25DATEN (ZPO_ID, ZPO_PERNR, ZPO_KW, ZPO_POS, ZPO_PPOID) VALUES (5, '100', 4, 0, 3)");
    for (const auto& [id, datum] : {std::pair{1, QDate(2024, 12, 30)}, {2, QDate(2025, 1, 5)}, {3, QDate(2025, 1, 13)},
                                    {4, QDate(2025, 1, 20)}})
        ausfuehren("INSERT INTO GLZ25DATEN (GLZ_ID, GLZ_PERNR, GLZ_KW, GLZ_DATUM, GLZ_SUMME) VALUES (?, '100', 0, ?, '08:00')",
                   {id, datum});
    // Gives each week its own target hours, week 3 getting 33, so a mixed-up week would show.
    ausfuehren("UPDATE Z25DATEN SET ZEF_SOLLSTD = 30 + ZEF_KW WHERE ZEF_PERNR = '100'");

    const auto zeilen = store->Zeilen(2025, 1, 3, "100");
    ASSERT_EQ(zeilen.size(), 2u);   // weeks without lines are absent; week 4 and employee 200 are not read
    ASSERT_EQ(zeilen.at(1).size(), 2u);
    EXPECT_EQ(zeilen.at(1)[0].id, 2);   // by position within the week
    EXPECT_EQ(zeilen.at(1)[1].proNummer, "4711");
    EXPECT_EQ(zeilen.at(3).size(), 1u);
    // The day's week by its date (GLZ_KW as stored does not count), Sunday 5 January in week 1.
    const auto tage = store->Tage(2025, 1, 3, "100");
    ASSERT_EQ(tage.size(), 2u);
    EXPECT_EQ(tage.at(1).size(), 2u);
    EXPECT_EQ(tage.at(3).front().datum, QDate(2025, 1, 13));
    EXPECT_EQ(store->Tage(2025, 1, "100").size(), 2u);
    const auto wochen = store->Wochen(2025, 2, 3, "100");
    ASSERT_EQ(wochen.size(), 2u);
    EXPECT_EQ(wochen.at(3).soll.toString(), "33.00");
    EXPECT_EQ(store->Woche(2025, 3, "100")->soll.toString(), "33.00");

    // Fixed holidays (year 0) fall in every year of the range, the others only in theirs.
    ausfuehren("INSERT INTO FETDATEN (FET_ID, FET_BEZEICHNUNG, FET_TAG, FET_MONAT, FET_JAHR) VALUES (1, 'Neujahr', 1, 1, 0)");
    ausfuehren("INSERT INTO FETDATEN (FET_ID, FET_BEZEICHNUNG, FET_TAG, FET_MONAT, FET_JAHR) VALUES (2, 'Stephan', 26, 12, 0)");
    ausfuehren("INSERT INTO FETDATEN (FET_ID, FET_BEZEICHNUNG, FET_TAG, FET_MONAT, FET_JAHR) VALUES (3, 'Berchtold', 2, 1, 2025)");
    ausfuehren("INSERT INTO FETDATEN (FET_ID, FET_BEZEICHNUNG, FET_TAG, FET_MONAT, FET_JAHR) VALUES (4, 'Berchtold', 2, 1, 2024)");
    ausfuehren("INSERT INTO FETDATEN (FET_ID, FET_BEZEICHNUNG, FET_TAG, FET_MONAT, FET_JAHR) VALUES (5, 'Schalttag', 29, 2, 0)");
    // The fixed 29 February exists in 2024 alone of the three years touched and must yield no date
    // for the others. New Year 2023 lies before the range, and each Berchtold row counts for its
    // own year.
    EXPECT_EQ(store->Feiertage(QDate(2023, 12, 25), QDate(2025, 1, 5)),
              (QSet<QDate>{QDate(2023, 12, 26), QDate(2024, 1, 1), QDate(2024, 1, 2), QDate(2024, 2, 29),
                           QDate(2024, 12, 26), QDate(2025, 1, 1), QDate(2025, 1, 2)}));
    // With one date the days from that Monday on are read, across the turn of the year; 26
    // December is already past.
    EXPECT_EQ(store->Feiertage(QDate(2024, 12, 30)), (QSet<QDate>{QDate(2025, 1, 1), QDate(2025, 1, 2)}));
}

}  // namespace
