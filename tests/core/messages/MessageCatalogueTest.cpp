/*
 * Compares the texts AlgMeldungText returns for chosen message numbers with complete expected
 * strings, among them numbers that yield an empty text.
 */
#include "core/messages/MessAlgText.h"
#include <gtest/gtest.h>

TEST(AlgMeldungText, TagTextAndPlaceholders)
{
    struct Case { int nr; const char* p1; const char* p2; QString expected; };
    // Arguments go in as they stand: in 21 the "%s" given first stays in the text and "B" still
    // lands in the second place. 23 ignores the "egal" it is given.
    const Case cases[] = {
        {3, "", "", QString::fromUtf8("(Meldung X-3) Die Daten wurden zwischenzeitlich von einem andern Benutzer geändert ! \r Update wurde nicht ausgeführt!")},
        {0, "3", "8", "(Meldung X-0) Bitte Ettikettenblatt 3 x 8 in den Drucker einlegen (Einzelblatteinzug)!"},
        {23, "egal", "", "(Meldung X-23) Es müssen alle Fenster geschlossen werden !!"},
        {12, "srv:/db/z.fdb", "x", QString::fromUtf8("(Meldung X-12) Die Datenbank <srv:/db/z.fdb>kann nicht geöffnet werden! Bitte überprüfen Sie den Serverstatus. Das Programm wird abgebrochen!")},
        {21, "%s", "B", QString::fromUtf8("(Meldung X-21) Sind Sie sicher, dass die Absenz- und Wartungsdaten des Mitarbeiters <%s> dem Mitarbeiter <B> zugeortnet werden sollen? Diese Funktion ist unwiederuflich!")},
        {7, "", "", ""},
        {100, "a", "b", ""},
        {-1, "", "", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(AlgMeldungText(c.nr, c.p1, c.p2), c.expected) << c.nr;
}
