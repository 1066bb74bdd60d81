/*
 * Builds the messages of catalogue M: the number selects an entry of the constant table, and
 * Mess::Build fills in the arguments and adds the tag.
 */
#include "core/messages/MessMabText.h"
#include "core/messages/MessCommon.h"

namespace {
// The two literals of 10 join into one text. 51 and 52 read the same, but their tags, M-51 and
// M-52, tell them apart.
const Mess::Entry kMab[] = {
    {2, "Die Abteilungsdaten <%s> wurde bereits erfasst !"},
    {4, "Soll die Gruppe <%s> wirklich gelöscht werden ?"},
    {8, "Ein Mitarbeiter mit dem Namen <%s> wurde bereits erfasst !"},
    {9, "Die Personalnummer ist ungültig oder wurde bereits verwendet !"},
    {10, "Ein Mitarbeiter mit dem Namen <%s> wurde bereits erfasst ! Zusätzlich ist die Personalnummer ungültig "
         "oder wurde bereits verwendet !"},
    {11, "Soll der Mitarbeiter <%s> wirklich gelöscht werden ?"},
    {13, "Soll die Stundensatzgruppe <%s> wirklich gelöscht werden ?"},
    {33, "Die Stundensatzgruppe <%s> wurde bereits erfasst !"},
    {34, "Jedem Stundensatz ist ein eindeutiger Name zu zuordnen!"},
    {35, "Die Kostenstelle mit der Nummer <%s> wurde bereits erfasst !"},
    {36, "Jeder Kostenstelle ist eine eindeutige Nummer zu zuordnen!"},
    {37, "Soll die Kostenstelle <%s %s> wirklich gelöscht werden ?"},
    {50, "Soll der Lohnlauf <%s> wirklich gelöscht werden ?"},
    {51, "Soll der Generierungslauf wirklich zurückgesetzt werden ?"},
    {52, "Soll der Generierungslauf wirklich zurückgesetzt werden ?"},
};
}

// Only 37 uses P2: (37, "100", "Lager") asks about "<100 Lager>".
QString MabMeldungText(int Nr, const QString& P1, const QString& P2)
{
    // The count comes from the table itself, so a new entry is found without a change here.
    return Mess::Build('M', Nr, kMab, int(std::size(kMab)), P1, P2);
}
