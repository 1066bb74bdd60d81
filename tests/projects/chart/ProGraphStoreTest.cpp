// The month table behind the project cost chart, and which months the chart shows first.
#include "ChartFixture.h"
#include "projects/chart/ProGraphStore.h"

namespace {

struct Zeile {
    int jahr, monat;
    const char *be, *dl, *hw, *kos, *anz;
};

class ProGraphStoreTest : public ChartTest {
protected:
    std::vector<ProGraphMonat> verlauf(int proId)
    {
        ProGraphStore s(dm->IB1);
        s.Jetzt = [this] { return jetzt; };
        return s.LadeVerlauf(proId);
    }
    static void vergleiche(const std::vector<ProGraphMonat>& t, const std::vector<Zeile>& erwartet)
    {
        ASSERT_EQ(t.size(), erwartet.size());
        for (size_t i = 0; i < t.size(); ++i) {
            const Zeile& e = erwartet[i];
            SCOPED_TRACE(QString("%1-%2").arg(e.jahr).arg(e.monat).toStdString());
            EXPECT_EQ(t[i].Jahr, e.jahr);
            EXPECT_EQ(t[i].Monat, e.monat);
            EXPECT_EQ(ProGraphStore::Allgemein(t[i].Bestelleingang), e.be);
            EXPECT_EQ(ProGraphStore::Allgemein(t[i].Dienstleistungen), e.dl);
            EXPECT_EQ(ProGraphStore::Allgemein(t[i].Hardware), e.hw);
            EXPECT_EQ(ProGraphStore::Allgemein(t[i].Gesamtkosten), e.kos);
            EXPECT_EQ(ProGraphStore::Allgemein(t[i].Anzahlungen), e.anz);
        }
    }
};

} // namespace

TEST_F(ProGraphStoreTest, FixedPriceProjectMonthByMonth)
{
    beispiel();
    vergleiche(verlauf(1), {
        // The done service of March only widens the span.
        {2025, 3, "0", "0", "0", "0", "0"},
        // Orders 10000 + 2500; hours 800 + expenses 50 of week 15; external 800.
        {2025, 4, "12500", "850", "800", "1650", "0"},
        // Week 19: 1200; the open service 3000 from 11 May on: half; the service of April wholly
        // before 11 May: 600; the order without amounts adds nothing; invoiced 5000.
        {2025, 5, "12500", "3300", "0", "4950", "5000"},
        // Order 3000; the other half of the service; external 200 though only ordered; the
        // payment without invoice date is left out, as is the service without end date.
        {2025, 6, "15500", "1500", "200", "6650", "5000"},
    });
}

TEST_F(ProGraphStoreTest, ProjectBilledByEffortCountsItsBillableValue)
{
    beispiel();
    vergleiche(verlauf(2), {
        // 10 h at 150 (the expenses row adds to the costs only); the January order neither
        // counts nor widens the span.
        {2025, 4, "1500", "940", "0", "940", "0"},
        // 4 h at 150; a third of the service (1080 and 12 h at 150) in May, June and July.
        {2025, 5, "2700", "720", "0", "1660", "0"},
        // 800 with surcharge 20 %: 1000; 300 on a position without surcharge: costs only.
        {2025, 6, "4300", "360", "1100", "3120", "2000"},
        // 100 with surcharge 150 %: 250.
        {2025, 7, "5150", "360", "100", "3580", "2000"},
    });
}

TEST_F(ProGraphStoreTest, ProjectWithoutAnythingHasTheCurrentMonthOnly)
{
    kunde(1, "Muster AG");
    projekt(3, 5003, 1, "Leer");
    vergleiche(verlauf(3), {{2025, 6, "0", "0", "0", "0", "0"}});
}

TEST_F(ProGraphStoreTest, ServiceWithItsDatesTheWrongWayRoundIsSpreadOverItsMonths)
{
    kunde(1, "Muster AG");
    projekt(3, 5003, 1, "Umgekehrt");
    position(31, 3, "010", zdb::Value(), zdb::Value());
    // Entered from 30 September back to 1 July: three months, all after today.
    geplant(1, 3, 31, 1, QDate(2025, 9, 30), QDate(2025, 7, 1), "0", "1000");
    vergleiche(verlauf(3), {
        {2025, 6, "0", "0", "0", "0", "0"},
        {2025, 7, "0", "333.3333", "0", "333.3333", "0"},
        {2025, 8, "0", "333.3333", "0", "666.6666", "0"},
        // The last month takes the rounding's rest: the months add up to the plan.
        {2025, 9, "0", "333.3334", "0", "1000", "0"},
    });
}

TEST_F(ProGraphStoreTest, ContractAndEndDatesWidenTheSpan)
{
    kunde(1, "Muster AG");
    projekt(3, 5003, 1, "Lang");
    ausfuehren("UPDATE PRODATEN SET PRO_DATVERTRAG = '2024-11-20', PRO_DATPROENDE = '2026-01-05' WHERE PRO_ID = 3");
    const auto t = verlauf(3);
    ASSERT_EQ(t.size(), 15u);
    EXPECT_EQ(t.front().Jahr * 100 + t.front().Monat, 202411);
    EXPECT_EQ(t.back().Jahr * 100 + t.back().Monat, 202601);
    EXPECT_EQ(ProGraphStore::SucheMonatsZeile(t, QDate(2025, 6, 30)), 7);
    EXPECT_EQ(ProGraphStore::SucheMonatsZeile(t, QDate(2026, 2, 1)), -1);
}

TEST_F(ProGraphStoreTest, ProjectThatDoesNotExistGivesTheCurrentMonth)
{
    ProGraphStore s(dm->IB1);
    EXPECT_FALSE(s.Projekt(99).Gefunden);
    vergleiche(verlauf(99), {{2025, 6, "0", "0", "0", "0", "0"}});
}

TEST(ProGraphFenster, CurrentMonthStandsFifthWhereTheTableAllows)
{
    struct Fall { int zeilen, aktuell, erster, anzahl; const char* warum; };
    const Fall faelle[] = {
        {12, 6, 2, 8, "lines 2 to 9, the current month fifth"},
        {12, 9, 4, 8, "the window ends at the last line"},
        {12, 11, 4, 8, "current month last"},
        {12, 2, 0, 8, "too early for fifth place"},
        {12, 4, 0, 8, "exactly fifth from the start"},
        {8, 7, 0, 8, "exactly eight lines"},
        {5, 4, 0, 5, "fewer than eight lines: all of them"},
        {1, 0, 0, 1, "one line"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.warum);
        const ProGraphStore::Fenster w = ProGraphStore::StartFenster(f.zeilen, f.aktuell);
        EXPECT_EQ(w.ErsterMonat, f.erster);
        EXPECT_EQ(w.AnzahlMonate, f.anzahl);
    }
}
