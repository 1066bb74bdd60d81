#pragma once
#include <QtCore/QString>

// Catalogue D: messages of the general definitions.
QString DefMeldungText(int Nr, const QString& P1 = {}, const QString& P2 = {});
