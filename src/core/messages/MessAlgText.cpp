/*
 * Holds the texts of catalogue X and builds a message from one of them by its number. The table is
 * constant and private to this unit; the function passes it to Mess::Build with the letter X,
 * which ends up in the tag before the text. Nothing is kept between calls.
 */
#include "core/messages/MessAlgText.h"
#include "core/messages/MessCommon.h"

namespace {
// The number is the key, not the position, so gaps are allowed and 0 is a real message. Were a
// number entered twice, the first entry would win. The "\r" in 3 and 90 is a carriage return that
// stays in the finished text.
const Mess::Entry kAlg[] = {
    {0, "Bitte Ettikettenblatt %s x %s in den Drucker einlegen (Einzelblatteinzug)!"},
    {1, "Es steht eine neuere Version des Programms im Updateverzeichnis zur Verfügung! Wollen Sie das System Updaten? Das Programm wird geschlossen und anschliessend wieder gestartet!!!"},
    {2, "Die Daten konnten nicht ordnungsgemäss gelöscht werden !"},
    {3, "Die Daten wurden zwischenzeitlich von einem andern Benutzer geändert ! \r Update wurde nicht ausgeführt!"},
    {4, "Es sind noch diverse Fenster geöffnet. Sollen diese geschlossen werden? Wenn NEIN findet kein Update statt!"},
    {5, "Die Daten konnten nicht gespeichert werden!"},
    {6, "Bitte legen Sie %s Briefcouvert in den Drucker ein!"},
    {10, "Die Daten wurden geändert. Sollen die Aenderungen gespeichert werden ?"},
    {11, "Es müssen alle schwarz markierten Felder ausgefüllt werden !"},
    {12, "Die Datenbank <%s>kann nicht geöffnet werden! Bitte überprüfen Sie den Serverstatus. Das Programm wird abgebrochen!"},
    {20, "Sind Sie sicher, dass die Absenzdaten des Mitarbeiters <%s> unwiederuflich gelöscht werden sollen!"},
    {21, "Sind Sie sicher, dass die Absenz- und Wartungsdaten des Mitarbeiters <%s> dem Mitarbeiter <%s> zugeortnet werden sollen? Diese Funktion ist unwiederuflich!"},
    {22, "Zurzeit greifen noch andere Benutzer (%s) auf die Datenbank zu. Bereinigung nicht möglich!"},
    {23, "Es müssen alle Fenster geschlossen werden !!"},
    {24, "Sollen die <%s> markierten Wartungen wirklich unwiederruflich gelöscht werden?"},
    {80, "Der Artikel <%s> inkl. alle Verknüpfungen werden unwiederruflich gelöscht. Soll dies wirklich geschehen!"},
    {81, "Der Lieferant <%s> inkl. alle Verknüpfungen werden unwiederruflich gelöscht. Soll dies wirklich geschehen!"},
    {82, "Bitte stellen Sie sicher, dass vorgängig ein Backup erstellt wurde. Wichtige Daten können mittels RDB-Bereinigen unwiederruflich gelöscht werden!"},
    {88, "Sollen die bestehenden Einstellungen für die neue Vorlage übernommen werden?"},
    {90, "Es wurde eine neue Sprache gewählt. Um die Aenderung\rzu Ubernehmen muss das Programm muss neu gestartet werden!"},
    {97, "<%s> ist kein gültiges Datumsformat !"},
    {99, "Es sind noch <%s> weitere Benutzer eingeloggt! Dies kann zu einer Inkonsistenz bei der Zeiterfassung führen! Wollen Sie trotzdem Äderungen vornehmen?"},
};
}

// The order of the arguments matters: in 21, P1 is the employee whose data move and P2 the one who
// receives them. A number in a gap, such as 7, gives an empty text without even the tag.
QString AlgMeldungText(int Nr, const QString& P1, const QString& P2)
{
    return Mess::Build('X', Nr, kAlg, int(std::size(kAlg)), P1, P2);
}
