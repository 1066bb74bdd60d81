#pragma once
#include <QtCore/QString>

// Catalogue B: messages of the users and groups.
QString BenMeldungText(int Nr, const QString& P1 = {}, const QString& P2 = {});
