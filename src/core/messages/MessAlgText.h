#pragma once
#include <QtCore/QString>

// Catalogue X: general messages of all areas.
QString AlgMeldungText(int Nr, const QString& P1 = {}, const QString& P2 = {});

// A save the database refused for the size or form of a value (a text longer than its column, a
// number beyond its precision): says so in German, with the length the column allows when the
// engine's text names it. Never X-3: nobody else changed anything.
QString AlgWertAbgelehntText(const QString& engineText);
