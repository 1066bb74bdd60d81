/*
 * Builds the numbered P messages as finished text. A number is looked up first in the table whose
 * entries say which argument fills which placeholder, and a hit there gets the fixed word
 * "Meldung" in its prefix. A number not found goes to the shared builder together with the other
 * table. No number stands in both tables, so the search order changes no text; a new entry has to
 * keep it that way, or the one in the second table is hidden. Nothing is kept between calls.
 */
#include "core/messages/MessProText.h"
#include "core/messages/MessCommon.h"

namespace {

// Entries of the common form: "(" + the translated word + " P-n) " + text.
const Mess::Entry kProR[] = {
    {9, "Die Verrechnungsart kann nicht in den Modus <Nach Aufwand> gebracht werden, da noch Eingaben beim Bestelleingang (Aufträge) vorliegen !!"},
    {19, "Sollen die bestehenden Kundendaten wirklich überschrieben werden?"},
    {20, "Soll die Position <%s> wirklich gelöscht werden ?"},
    {21, "Die Bearbeitung einer Rechnung ohne die Angabe der Zahlungsfrist ist nicht möglich !"},
    {22, "Die Bearbeitung einer Rechnung ohne die Angabe der Rechnungsadresse ist nicht möglich !"},
    {25, "Die Bearbeitung muss abgebrochen werde. Bitte die zuletzt gemachten Schritte an Kastrel melden"},
    {26, "Das Projekt mit der Nummer<%s> wurde in der aktuellen Anzeige nicht gefunden. Eventuell müssen auch die abgeschlossenen Projekte eingeblendet werden!"},
    {90, "Soll die Position <%s> als Voreinstellung übernommen werden ?"},
    {99, "Soll das Projekt <%s> wirklich unwiedrruflich gelöscht werden?"},
    {100, "Die Start- oder Endkundennummer ist nicht definiert. Bitte in den Einstellungen in den Systemdaten parametrieren!"},
    {101, "Sind Sie sicher, dass der Kunde <%s> inkl. aller Kundenaufträge gelöscht werden soll!"},
    {102, "Die Start- oder Endauftragsnummer ist nicht definiert. Bitte in den Einstellungen in den Systemdaten parametrieren!"},
    {103, "Sind Sie sicher, dass der Zahlungsplaneintrag inkl. der vorhandenen Rechnung gelöscht werden darf??"},
    {120, "Der Verrechnete Betrag entspricht nicht der Summe der Nebenkostenabrechnung. Soll diese Summe überschrieben werden? "},
    {121, "Soll der bestehende Positionstext wirklich überschrieben werden? "},
};

// Entries with the fixed word: "(Meldung P-n)  " + text. `args` names the argument of each "%s"
// in order: 1 = P1, 2 = P2.
struct FEntry {
    // Has to be unique within kProF, because the first match ends the search.
    int nr;
    // One digit per "%s" of the text. With too few digits a literal "%s" stays in the message;
    // surplus digits are ignored. A text without arguments needs an empty string, not null, since
    // the loop reads the first character at once.
    const char* args;
    const char* text;
};
// A single digit does not always mean P1: entries 72 and 82 take their one argument from P2, so a
// caller that passes only P1 gets "<>" in those texts.
const FEntry kProF[] = {
    {1, "1", "Der Kundennummer <%s> wurden zwischenzeitlich von einem andern Benutzer gelöscht! Wollen Sie diese modifizierten Daten überschreiben ?"},
    {2, "12", "Der Kundennummer <%s> wurde zwischenzeitlich vom Benutzer <%s> modifiziert! Wollen Sie diese modifizierten Daten überschreiben ?"},
    {4, "1", "Soll die Kundennummer <%s> wirklich gelöscht werden ?"},
    {5, "1", "Die Kundennummer <%s> sind noch diversen Projekten zugeordnet und kann nicht gelöscht werden."},
    {6, "1", "Soll die Texttabelle <%s> wirklich gelöscht werden ?"},
    {7, "", "Unter dem angewählten Namen wurden bereits eine Tabelle gespeichert! Soll diese überschrieben werden ?"},
    {8, "", "Leere oder unvollständige Tabellen können nicht gesichert werden !"},
    {10, "1", "Die Kostenposition <%s> wurde bereits eingetragen !!"},
    {11, "1", "Soll die Position <%s> wirklich gelöscht werden ?"},
    {12, "", "Es wurden nicht alle Felder korrekt ausgefüllt! Soll die Aenderung trotzdem verworfen werden ?"},
    {13, "", "Soll das Projekt wirklich gelöscht werden ?"},
    {14, "", "Ist es Ihre Absicht dieses Projekt mit all seinen Daten unwiederruflich zu löschen ?"},
    {15, "", "Sind Sie wirklich sicher ?"},
    {16, "", "Es wurden bereits Positionstexte eingegeben ! Sollen diese überschrieben werden ?"},
    {23, "1", "Die Rechnung mit der Nummer <%s> wurde nicht gefunden. Eventuell muss der Filter erweitert werden !"},
    {31, "12", "Die Kundendaten <%s> wurde zwischenzeitlich vom Benutzer <%s> als gelöscht vermerkt ! Wollen Sie diese modifizierten Daten überschreiben ?"},
    {32, "12", "Die Kundendaten <%s> wurde zwischenzeitlich vom Benutzer <%s> modifiziert! Wollen Sie diese modifizierten Daten überschreiben ?"},
    {40, "1", "Soll der Auftrag <%s> wirklich ins Archiv verschoben werden ?"},
    {41, "1", "Soll der Auftrag <%s> wirklich vom Archiv in die aktuelle Projektliste verschoben werden ?"},
    {42, "1", "Soll der Auftrag <%s> wirklich vom Archiv ENDGUELTIG gelöscht werden ?"},
    {50, "", "Auf diese Kostenposition sind bereits Kosten aufgelaufen oder Kosten geplant! Der Herkunftstyp kann daher nicht mehr verändert werden !"},
    {60, "", "Das Unterverzeichnis für diese Kundennummer konnte nicht angelegt werden. Ueberprüfen Sie in der Systemeinstellung den Projetpfad !"},
    {70, "1", "Der Applikationstyp <%s> wurde zwischenzeitlich von einem andern Benutzer gelöscht!"},
    {71, "12", "Der Applikationstyp <%s> wurde zwischenzeitlich vom Benutzer <%s> modifiziert!"},
    {72, "2", "Der Applikationstyp <%s> wurde bereits erfasst !"},
    {74, "1", "Der Applikationstyp <%s> ist noch in diversen Projekte in Gebrauch und kann daher nicht gelöscht werden!"},
    {75, "1", "Sind Sie sicher, dass der Applikationstyp <%s> gelöscht werden soll."},
    {80, "1", "Die Verrechnungsart <%s> wurde zwischenzeitlich von einem andern Benutzer gelöscht!"},
    {81, "12", "Die Verrechnungsart <%s> wurde zwischenzeitlich vom Benutzer <%s> modifiziert!"},
    {82, "2", "Die Verrechnungsart <%s> wurde bereits erfasst !"},
    {84, "1", "Die Verrechnungsart <%s> ist noch in diversen Projekte in Gebrauch und kann daher nicht gelöscht werden!"},
    {85, "1", "Sind Sie sicher, dass die Verrechnungsart <%s> gelöscht werden soll."},
    {89, "", "Die Kundennummer des neu angewählten Projekts ist ausgeblendet! Wollen Sie diese Kundennummer einblenden ?"},
    {98, "12", "Das Projekt <%s> kann nicht gelöscht werden, da noch %s vorliegen."},
};

} // namespace

// The arguments go in unchanged, without trimming or quoting, and an empty one simply leaves a gap
// in the sentence.
QString ProMeldungText(int Nr, const QString& P1, const QString& P2)
{
    for (const FEntry& e : kProF) {
        if (e.nr != Nr) continue;
        // One pass from left to right: an argument that holds "%s" is not filled again.
        const QString text = QString::fromUtf8(e.text);
        QString out;
        // Counts positions in the template, not in the output, so the length of an inserted
        // argument never shifts the search.
        int from = 0;
        // Number 2 with P1 = "A" and P2 = "B" runs twice: '1' copies the text up to the first "%s"
        // and adds "A", then '2' copies the piece between the placeholders and adds "B".
        for (const char* a = e.args; *a; ++a) {
            const int at = int(text.indexOf("%s", from));
            if (at < 0) break;
            out += text.mid(from, at - from) + (*a == '2' ? P2 : P1);
            // Skips the two characters of "%s" itself.
            from = at + 2;
        }
        // Adds what follows the last placeholder; with empty args the loop never ran and this is
        // the whole text.
        out += text.mid(from);
        return "(Meldung P-" + QString::number(Nr) + ")  " + out;
    }
    // P2 is not handed on, which suffices because the texts in kProR hold at most one "%s". A text
    // with two arguments belongs in kProF.
    return Mess::Build('P', Nr, kProR, int(std::size(kProR)), P1, {});
}
