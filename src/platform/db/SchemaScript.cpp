/*
 * Cuts SQL scripts into single statements and runs them one by one, which is how a database is
 * created and upgraded here. createDatabaseFromScripts creates the file, feeds each script through
 * runSqlScript and ends with upgradeFromScripts on the same attachment. A failure stops the run,
 * and the statements before it stay committed.
 */
#include "platform/db/SchemaScript.h"
#include "platform/db/Database.h"
#include <QtCore/QDir>
#include <QtCore/QFile>

namespace zdb {

// Walks the text once, collecting characters in cur until the current terminator appears outside
// quotes and comments. With "^" as terminator, the ";" inside a procedure body is ordinary text.
QStringList splitSqlScript(const QString& script)
{
    QStringList out;
    QString term = ";";
    QString cur;
    auto flush = [&] {
        QString s = cur.trimmed();
        cur.clear();
        if (s.isEmpty()) return;
        QString up = s.toUpper().simplified();
        // Catches spellings the exact test in the scan lets through, such as a tab after TERM.
        if (up.startsWith("SET TERM ")) {
            term = s.mid(9).trimmed();
            return;
        }
        // Left out because runSqlScript commits each statement itself, and the SET lines are
        // commands of the script tool, not of the server.
        if (up == "COMMIT" || up == "COMMIT WORK" || up.startsWith("SET SQL DIALECT") || up.startsWith("SET NAMES")) return;
        out << s;
    };
    for (int i = 0; i < script.size(); ++i) {
        QChar c = script[i];
        // A quoted part is copied whole, so a ";" or "--" in it has no effect. A doubled quote, as
        // in 'it''s', does not end it; an unclosed one takes the rest of the script.
        if (c == '\'' || c == '"') {
            int j = i + 1;
            while (j < script.size()) {
                if (script[j] == c) {
                    if (j + 1 < script.size() && script[j + 1] == c) { j += 2; continue; }
                    break;
                }
                ++j;
            }
            cur += script.mid(i, j - i + 1);
            i = j;
            continue;
        }
        if (c == '-' && i + 1 < script.size() && script[i + 1] == '-') {
            int j = script.indexOf('\n', i);
            if (j < 0) j = script.size();
            i = j;
            // The line break stands in for the comment, keeping the words on both sides apart.
            cur += '\n';
            continue;
        }
        if (c == '/' && i + 1 < script.size() && script[i + 1] == '*') {
            int j = script.indexOf("*/", i + 2);
            // Block comments stay in the statement; an unclosed one runs to the end of the script.
            j = j < 0 ? script.size() : j + 2;
            cur += script.mid(i, j - i);
            i = j - 1;
            continue;
        }
        // "SET TERM <new> <old>" ends with the current terminator: handle it on its own.
        if (cur.trimmed().isEmpty() && script.mid(i, 9).toUpper() == "SET TERM ") {
            // With ";" current, "SET TERM ^ ;" has its terminator at offset 11; the text from 9 up
            // to there, trimmed, gives "^". The scan goes on after the old terminator.
            int j = script.indexOf(term, i + 9);
            if (j < 0) j = int(script.size());
            const QString newTerm = script.mid(i + 9, j - i - 9).trimmed();
            i = j + int(term.size()) - 1;
            term = newTerm;
            cur.clear();
            continue;
        }
        if (script.mid(i, term.size()) == term) {
            flush();
            i += int(term.size()) - 1;
            continue;
        }
        cur += c;
    }
    // The last statement may lack its terminator.
    flush();
    return out;
}

void runSqlScript(Database& db, const QString& script, const QString& fileName)
{
    for (const QString& stmt : splitSqlScript(script)) {
        try {
            db.executeImmediate(stmt);
        } catch (const Error& e) {
            // The three-argument arg() fills all places in one pass, so a "%1" inside the
            // statement's text is left alone. The codes are passed on for callers that test them.
            throw Error(QString("%1: %2\n--- in statement:\n%3").arg(fileName, e.message(), stmt.left(400)), e.codes());
        }
    }
}

void createDatabaseFromScripts(Database& db, const QString& connection, const QString& scriptDir, bool forcedWrites)
{
    QDir dir(scriptDir);
    // Names sort as text: "10.sql" runs before "2.sql", so numbers need leading zeros. Subfolders
    // are not searched, which keeps the upgrade steps out of this loop.
    const QStringList files = dir.entryList({"*.sql"}, QDir::Files, QDir::Name);
    // Checked before create(), so a wrong folder leaves no empty database.
    if (files.isEmpty()) throw Error("Keine SQL-Skripte in " + scriptDir);
    db.create(connection, 8192, forcedWrites);
    for (const QString& f : files) {
        QFile file(dir.filePath(f));
        if (!file.open(QIODevice::ReadOnly)) throw Error("Skript kann nicht gelesen werden: " + file.fileName());
        runSqlScript(db, QString::fromUtf8(file.readAll()), f);
    }
    upgradeFromScripts(db, scriptDir);
}

int upgradeFromScripts(Database& db, const QString& scriptDir)
{
    // A new database and an upgraded one get their seed rows from the same steps.
    QDir dir(QDir(scriptDir).filePath("upgrade"));
    // A missing folder gives an empty list and a result of 0. Nothing here records which steps ran
    // before: each call runs them all, so a step must bear being repeated.
    const QStringList files = dir.entryList({"*.sql"}, QDir::Files, QDir::Name);
    for (const QString& f : files) {
        QFile file(dir.filePath(f));
        if (!file.open(QIODevice::ReadOnly)) throw Error("Skript kann nicht gelesen werden: " + file.fileName());
        runSqlScript(db, QString::fromUtf8(file.readAll()), "upgrade/" + f);
    }
    return int(files.size());
}

} // namespace zdb
