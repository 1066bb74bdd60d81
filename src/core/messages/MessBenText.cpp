/*
 * Builds the messages of catalogue B: the number picks a text from the constant table, and
 * Mess::Build fills it and tags it with the letter B.
 */
#include "core/messages/MessBenText.h"
#include "core/messages/MessCommon.h"

namespace {
const Mess::Entry kBen[] = {
    {4, "Soll die Benutzergruppe <%s> wirklich gelöscht werden ?"},
    {5, "Eine Benutzergruppe mit dem Namen <%s> ist bereits vorhanden oder ungültig! \rWollen Sie die Eingabe wiederholen?"},
    {10, "Das Kennwort oder der Benutzername ist ungültig!"},
    {11, "Ein Benutzer mit dem Loginname <%s> wurde bereits erfasst oder ist ungültig! \rWollen Sie die Eingabe wiederholen?"},
    {12, "Soll der Benutzer <%s> wirklich gelöscht werden ?"},
    {13, "Das alte Kennwort oder der Benutzername ist ungültig! Bitte versuchen Sie es erneut !"},
    {14, "Die Kennwortbestätigung ist fehlgeschlagen!"},
    {15, "Das Kennwort wurde fehlerfrei geaendert !"},
    {16, "Wollen Sie sich wirklich abmelden?"},
};
}

// No text here has a second placeholder, so P2 never shows. P1 is dropped too where there is none:
// (10, "x") still gives the plain text of 10.
QString BenMeldungText(int Nr, const QString& P1, const QString& P2)
{
    return Mess::Build('B', Nr, kBen, int(std::size(kBen)), P1, P2);
}
