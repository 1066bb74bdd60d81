#pragma once
// The common pattern of the message catalogues: "(Meldung L-n) " followed by the entry's text,
// whose "%s" placeholders take the two arguments in order.
#include <QtCore/QString>

namespace Mess {
struct Entry {
    int nr;
    const char* text;  // UTF-8
};
// The word in front of every tag; a translation replaces it, letter, hyphen and number stay.
QString MeldungWord();
// Looks nr up in a catalogue table; a number without an entry gives an empty text.
QString Build(QChar letter, int nr, const Entry* table, int count, const QString& p1, const QString& p2);
}
