// The cost structure figures, checked against numbers worked out by hand.
#include "projects/figures/FiguresSupport.h"
#include "projects/figures/ProKosStore.h"

namespace {

struct Erwartet {
    const char* text;
    const char *bestellt, *ist, *offen, *gesamt, *marge, *prozent;
};

void vergleiche(const ProKosZeile& z, const Erwartet& e)
{
    SCOPED_TRACE(e.text);
    EXPECT_EQ(z.Text, QString(e.text));
    EXPECT_EQ(z.Bestellungen.toString(2), e.bestellt);
    EXPECT_EQ(z.Istkosten.toString(2), e.ist);
    EXPECT_EQ(z.Offen.toString(2), e.offen);
    EXPECT_EQ(z.Gesamt.toString(2), e.gesamt);
    EXPECT_EQ(z.Marge.toString(2), e.marge);
    EXPECT_EQ(z.Prozent.toString(2), e.prozent);
}

} // namespace

TEST_F(FiguresTest, FixedPriceProjectShowsOrdersCostsAndMarginPerPosition)
{
    festpreis();
    ProKosStore store(dm->IB1);
    const ProKosZahlen z = store.Kostenstruktur(5001, 1);
    const Erwartet e[] = {
        // Two orders count; expenses and done planned services do not; 5000 total on 6000.
        {"[010] Planung", "6000.00", "4000.00", "1000.00", "5000.00", "1000.00", "16.67"},
        // Status 4 is actual cost, any other status open; a margin of 0 shows 100 %.
        {"[020] Material", "5000.00", "4000.00", "1000.00", "5000.00", "0.00", "100.00"},
        // Cost without orders: margin negative, 0 %.
        {"[030] Bauleitung", "0.00", "800.00", "0.00", "800.00", "-800.00", "0.00"},
        {"[040] Reserve", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00"},
    };
    ASSERT_EQ(z.Positionen.size(), std::size(e));   // positions without a number are left out
    for (size_t i = 0; i < std::size(e); ++i) vergleiche(z.Positionen[i], e[i]);
    // 200 on 11000 orders.
    vergleiche(z.Summe, {"Summe exkl. Mwst.", "11000.00", "8800.00", "2000.00", "10800.00", "200.00", "1.82"});
}

TEST_F(FiguresTest, ProjectBilledByEffortShowsTheBillableValue)
{
    nachAufwand();
    ProKosStore store(dm->IB1);
    const ProKosZahlen z = store.Kostenstruktur(5002, 2);
    const Erwartet e[] = {
        // 10 booked + 5 planned hours at 150 replace the ordered 7777.
        {"[010] Programmierung", "2250.00", "1000.00", "500.00", "1500.00", "750.00", "33.33"},
        // (1000 + 200) x 1.10 replace the ordered 3000.
        {"[020] Hardware", "1320.00", "1000.00", "200.00", "1200.00", "120.00", "9.09"},
        // No booked hours: the ordered 500 stay, 2 planned hours at 150 are added.
        {"[030] Schulung", "800.00", "0.00", "200.00", "200.00", "600.00", "75.00"},
    };
    ASSERT_EQ(z.Positionen.size(), std::size(e));
    for (size_t i = 0; i < std::size(e); ++i) vergleiche(z.Positionen[i], e[i]);
    vergleiche(z.Summe, {"Summe exkl. Mwst.", "4370.00", "2000.00", "900.00", "2900.00", "1470.00", "33.64"});
}

TEST_F(FiguresTest, ProjectWithoutPositionsHasOnlyTheZeroSum)
{
    projekt(3, 5003, 1);
    ProKosStore store(dm->IB1);
    const ProKosZahlen z = store.Kostenstruktur(5003, 3);
    EXPECT_TRUE(z.Positionen.empty());
    vergleiche(z.Summe, {"Summe exkl. Mwst.", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00"});
    // The project's cost table was made on the way.
    EXPECT_TRUE(db->tableExists("P5003KOSTEN"));
}

TEST_F(FiguresTest, PerCentRule)
{
    struct Fall { const char *bestellt, *marge, *prozent; } faelle[] = {
        {"6000", "1000", "16.67"},
        {"3", "-2", "-66.67"},      // rounded half away from zero, below zero too
        {"0", "-800", "0.00"},      // no orders: 0
        {"5000", "0", "100.00"},    // no margin on orders: 100
        {"0", "0", "0.00"},
        {"-100", "50", "-50.00"},   // credited orders keep the sign of the quotient
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::string(f.bestellt) + " / " + f.marge);
        EXPECT_EQ(ProKosStore::Prozent(D(f.bestellt), D(f.marge)).toString(2), f.prozent);
    }
}
