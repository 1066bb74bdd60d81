/*
 * Turns a message number of catalogue A into its finished text by handing the table and both
 * arguments to Mess::Build.
 */
#include "core/messages/MessAdrText.h"
#include "core/messages/MessCommon.h"

namespace {

const Mess::Entry kKon[] = {
    {1, "Der Kategoriename <%s> wurde bereits verwendet oder ist ungültig"},
    {2, "Soll die Kategorie <%s> mit ihren %s Zuordnungen wirklich unwiederruflich gelöscht werden?"},
    {3, "Soll die Kategorie <%s> wirklich gelöscht werden?"},
    {4, "Soll der Sachbearbeiter <%s>  der Firma <%s> wirklich gelöscht werden?"},
    {5, "Sollen die Firmendaten <%s>  inkl. der <%s> Sachbearbeiter wirklich gelöscht werden?"},
    {6, "Sollen die Firmendaten <%s> wirklich gelöscht werden?"},
};

} // namespace

// P1 fills the first placeholder, P2 the second: (2, "Kunden", "14") gives "(Meldung A-2) Soll die
// Kategorie <Kunden> mit ihren 14 Zuordnungen ...".
QString KonMeldungText(int Nr, const QString& P1, const QString& P2)
{
    return Mess::Build('A', Nr, kKon, int(std::size(kKon)), P1, P2);
}
