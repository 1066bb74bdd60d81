#pragma once
#include <QtCore/QString>

// Catalogue M of time recording (the employee catalogue uses the same letter with numbers of
// its own).
QString ZefMeldungText(int Nr, const QString& P1 = {}, const QString& P2 = {});
