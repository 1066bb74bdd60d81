#pragma once
#include <QtCore/QString>

// Catalogue X: general messages of all areas.
QString AlgMeldungText(int Nr, const QString& P1 = {}, const QString& P2 = {});
