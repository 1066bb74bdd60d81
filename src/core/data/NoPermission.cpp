/*
 * Turns a right the database refused into a German message and remembers that one was told. `text`
 * has `parse` pick privilege, kind and name out of the engine's wording; `wozu` chooses the verb,
 * and `objekt` adds the noun with the article that verb needs. A flag set by `text` is handed over
 * by `takeReattach`, which clears it, so several refusals before the next call count as one.
 */
#include "core/data/NoPermission.h"
#include "platform/db/DbError.h"
#include <QtCore/QRegularExpression>

namespace {
bool g_reattach = false;

// The object named in German: its kind with the article of `kasus` (0 genitive, 1 accusative,
// 2 dative), then its name.
QString objekt(const QString& kind, const QString& name, int kasus)
{
    const QString k = kind.toUpper();
    QString nomen = "Objekt";
    if (k == "TABLE") nomen = "Tabelle";
    else if (k == "VIEW") nomen = "Sicht";
    else if (k == "GENERATOR" || k == "SEQUENCE") nomen = "Sequenz";
    else if (k == "PROCEDURE") nomen = "Prozedur";
    else if (k == "FUNCTION") nomen = "Funktion";
    else if (k == "COLUMN") nomen = "Spalte";
    // Only the fallback noun is neuter and the six others are feminine, so two article tables are
    // enough; a masculine noun would need a third.
    const bool neutrum = nomen == "Objekt";
    static const char* const weiblich[] = {"der", "die", "der"};
    static const char* const saechlich[] = {"des", "das", "dem"};
    return QString(neutrum ? saechlich[kasus] : weiblich[kasus]) + " " + nomen + (neutrum ? "s" : "") + " <" + name + ">";
}

// "zum Lesen der Tabelle <X>", "zum Einfügen in die Tabelle <X>", "zum Verwenden der Sequenz <X>" ...
QString wozu(const NoPermission::Refused& r)
{
    const QString p = r.privilege.toUpper();
    if (p == "SELECT") return "zum Lesen " + objekt(r.kind, r.object, 0);
    if (p == "INSERT") return "zum Einfügen in " + objekt(r.kind, r.object, 1);
    if (p == "UPDATE") return "zum Ändern " + objekt(r.kind, r.object, 0);
    if (p == "DELETE") return "zum Löschen aus " + objekt(r.kind, r.object, 2);
    if (p == "USAGE") return "zum Verwenden " + objekt(r.kind, r.object, 0);
    if (p == "EXECUTE") return "zum Ausführen " + objekt(r.kind, r.object, 0);
    // A privilege not listed above keeps the engine's own word: REFERENCES on TABLE X gives "für
    // REFERENCES auf die Tabelle <X>".
    return "für " + r.privilege + " auf " + objekt(r.kind, r.object, 1);
}
}

namespace NoPermission {

Refused parse(const QString& engineText)
{
    // The engine says e.g. "no permission for USAGE access to GENERATOR REC_GEN"; newer servers
    // quote the name.
    static const QRegularExpression re(R"re(no permission for (\w+) access to (\w+) "?([^"\s]+)"?)re",
                                       QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(engineText);
    // Empty parts make `text` fall back to "für diese Daten".
    if (!m.hasMatch()) return {};
    return {m.captured(1), m.captured(2), m.captured(3)};
}

QString text(const zdb::Error& e, const QString& database)
{
    // Set before parsing, so that a refusal whose text names no object also leads to a new
    // attachment.
    g_reattach = true;
    const Refused r = parse(e.message());
    const QString was = r.object.isEmpty() ? QString("für diese Daten") : wozu(r);
    return "Keine Berechtigung " + was + " in der Datenbank <" + database + ">. Es wurde nichts gespeichert.\n"
           "Der Administrator gibt dem Datenbankbenutzer der Arbeitsplätze die Rechte mit scripts/server.sh auf dem "
           "Server (nach jedem Update nötig). Danach verbindet das Programm bei der nächsten Aktion neu; "
           "ein Neustart ist nicht nötig.";
}

bool takeReattach()
{
    const bool r = g_reattach;
    g_reattach = false;
    return r;
}

}
