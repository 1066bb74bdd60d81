/*
 * Builds the messages of catalogue D from a constant table through Mess::Build.
 */
#include "core/messages/MessDefText.h"
#include "core/messages/MessCommon.h"

namespace {
// 5 and 6 differ only in the article, so the caller picks the number by the gender of the noun it
// passes.
const Mess::Entry kDef[] = {
    {1, "Ein Aggregatetyp mit dieser Bezeichnung besteht bereits!"},
    {5, "Soll der <%s> wirklich unwiederruflich gelöscht werden ?"},
    {6, "Soll die <%s> wirklich unwiederruflich gelöscht werden ?"},
    {7, "Sollen die technischen Daten <%s> wirklich gelöscht werden ?"},
    {8, "Soll die technische Datengruppe <%s> wirklich gelöscht werden ?"},
    {9, "Soll die Wartungsvorlage <%s> wirklich gelöscht werden?"},
};
}

QString DefMeldungText(int Nr, const QString& P1, const QString& P2)
{
    return Mess::Build('D', Nr, kDef, int(std::size(kDef)), P1, P2);
}
