/*
 * Checks that ProMeldungText turns a message number and two arguments into the finished message
 * text. One test compares complete texts for chosen numbers, including how arguments are placed
 * and which numbers give nothing. The other goes through a list of numbers and looks only for the
 * tag and for placeholders left unfilled. Both work on returned strings alone and need no fixture.
 */
#include "core/messages/MessCommon.h"
#include "core/messages/MessProText.h"
#include <gtest/gtest.h>

namespace {

TEST(MessProText, BothFormsAndTheirArguments)
{
    // The tags come in two forms: this word in front of the number and one space after the
    // bracket, or a literal "Meldung" and two spaces. The comparison is exact, so the spacing
    // counts.
    const QString m = Mess::MeldungWord();
    // An empty text means that the number has no entry; 3 gives nothing even though it gets two
    // arguments.
    struct Fall { int nr; const char* p1; const char* p2; QString text; };
    // Which argument is used depends on the entry: 72 and 82 show only the second, so "a", "b"
    // gives <b>, while 71 shows both in order.
    const Fall faelle[] = {
        {26, "4711", "", "(" + m + " P-26) Das Projekt mit der Nummer<4711> wurde in der aktuellen Anzeige nicht gefunden. "
                            "Eventuell müssen auch die abgeschlossenen Projekte eingeblendet werden!"},
        {11, "3", "", "(Meldung P-11)  Soll die Position <3> wirklich gelöscht werden ?"},
        {72, "a", "b", "(Meldung P-72)  Der Applikationstyp <b> wurde bereits erfasst !"},
        {82, "a", "b", "(Meldung P-82)  Die Verrechnungsart <b> wurde bereits erfasst !"},
        {2, "17", "Muster", "(Meldung P-2)  Der Kundennummer <17> wurde zwischenzeitlich vom Benutzer <Muster> modifiziert! "
                            "Wollen Sie diese modifizierten Daten überschreiben ?"},
        {71, "App", "Muster", "(Meldung P-71)  Der Applikationstyp <App> wurde zwischenzeitlich vom Benutzer <Muster> modifiziert!"},
        // Arguments go in unchanged and are not filled again.
        {11, "50% %s", "x", "(Meldung P-11)  Soll die Position <50% %s> wirklich gelöscht werden ?"},
        {31, "%s", "B", "(Meldung P-31)  Die Kundendaten <%s> wurde zwischenzeitlich vom Benutzer <B> als gelöscht vermerkt ! "
                        "Wollen Sie diese modifizierten Daten überschreiben ?"},
        {99, "Bau %s", "x", "(" + m + " P-99) Soll das Projekt <Bau %s> wirklich unwiedrruflich gelöscht werden?"},
        // Entries without argument ignore the ones given.
        {13, "x", "y", "(Meldung P-13)  Soll das Projekt wirklich gelöscht werden ?"},
        {9, "x", "y", "(" + m + " P-9) Die Verrechnungsart kann nicht in den Modus <Nach Aufwand> gebracht werden, da noch "
                      "Eingaben beim Bestelleingang (Aufträge) vorliegen !!"},
        {102, "", "", "(" + m + " P-102) Die Start- oder Endauftragsnummer ist nicht definiert. Bitte in den Einstellungen in "
                      "den Systemdaten parametrieren!"},
        {100, "", "", "(" + m + " P-100) Die Start- oder Endkundennummer ist nicht definiert. Bitte in den Einstellungen in "
                      "den Systemdaten parametrieren!"},
        {120, "", "", "(" + m + " P-120) Der Verrechnete Betrag entspricht nicht der Summe der Nebenkostenabrechnung. "
                      "Soll diese Summe überschrieben werden? "},
        {121, "", "", "(" + m + " P-121) Soll der bestehende Positionstext wirklich überschrieben werden? "},
        {23, "R-1", "", "(Meldung P-23)  Die Rechnung mit der Nummer <R-1> wurde nicht gefunden. Eventuell muss der Filter "
                        "erweitert werden !"},
        {3, "a", "b", ""}, {17, "", "", ""}, {24, "", "", ""}, {200, "", "", ""}, {0, "", "", ""}, {-1, "", "", ""},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.nr);
        EXPECT_EQ(ProMeldungText(f.nr, QString::fromUtf8(f.p1), QString::fromUtf8(f.p2)), f.text);
    }
}

TEST(MessProText, EveryEntryOfTheCatalogueHasItsTag)
{
    // Kept by hand: a number added to the catalogue is covered only once it is listed here. 3, 17
    // and 24 are left out because the test above expects them to be empty.
    const int nummern[] = {1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 19, 20, 21, 22, 23, 25, 26, 31, 32, 40, 41,
                           42, 50, 60, 70, 71, 72, 74, 75, 80, 81, 82, 84, 85, 89, 90, 99, 100, 101, 102, 103, 120, 121};
    for (int nr : nummern) {
        SCOPED_TRACE(nr);
        const QString t = ProMeldungText(nr, "x", "y");
        // The closing bracket is part of the search, otherwise number 1 would also be satisfied by
        // "P-10" or "P-120".
        EXPECT_TRUE(t.contains("P-" + QString::number(nr) + ")")) << t.toStdString();
        // The arguments "x" and "y" contain no "%s", so one found here can only be a placeholder
        // that was not filled.
        EXPECT_FALSE(t.contains("%s"));
    }
}

} // namespace
