/*
 * Looks up a message by scanning its table from the front, fills the placeholders and sets the tag
 * before it, with the word translated anew at each call.
 */
#include "core/messages/MessCommon.h"
#include <QtCore/QCoreApplication>

namespace Mess {

QString MeldungWord() { return QCoreApplication::translate("Mess", "Meldung"); }

QString Build(QChar letter, int nr, const Entry* table, int count, const QString& p1, const QString& p2)
{
    for (int i = 0; i < count; ++i) {
        if (table[i].nr != nr) continue;
        QString text = QString::fromUtf8(table[i].text);
        const QString args[2] = {p1, p2};
        int from = 0;
        for (const QString& a : args) {
            int at = text.indexOf("%s", from);
            // Arguments without a placeholder left are dropped.
            if (at < 0) break;
            text.replace(at, 2, a);
            // Go on behind the inserted argument: a "%s" inside it stays as typed and cannot
            // swallow the second one.
            from = at + int(a.size());
        }
        return "(" + MeldungWord() + " " + letter + "-" + QString::number(nr) + ") " + text;
    }
    return {};
}

}
