#pragma once
#include <QtCore/QString>

// Catalogue A: messages of the address book, the company editor and the categories.
QString KonMeldungText(int Nr, const QString& P1 = {}, const QString& P2 = {});
