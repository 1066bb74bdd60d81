/*
 * Passes a message number with up to two parameters to Mess::Build, together with the sheet's own
 * text table and the catalogue letter.
 */
#include "timerecording/sheet/MessZefText.h"
#include "core/messages/MessCommon.h"

namespace {
// Text 3 has places for two parameters, 2 and 4 for one, 1 and 5 for none.
const Mess::Entry kZef[] = {
    {1, "Soll die angewählte Zeile wirklich gelöscht werden ?"},
    {2, "Die Feiertagstabelle <%s> kann nicht geladen werden !"},
    {3, "Soll der Wochenbericht <%s> des Mitarbeiters <%s> wirklich zurückgesetzt werden ?"},
    {4, "Der angemeldete Benutzer hat die Personalnummer <%s>. Zu dieser Personalnummer existiert kein "
        "Mitarbeiter im Mitarbeiterverzechnis! Das Formular wird geschlossen!"},
    {5, "Sollen die angewählten Gleitzeitdaten wirklich gelöscht werden?"},
};
}

QString ZefMeldungText(int Nr, const QString& P1, const QString& P2)
{
    return Mess::Build('M', Nr, kZef, int(std::size(kZef)), P1, P2);
}
