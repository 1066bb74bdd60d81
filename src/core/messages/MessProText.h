#pragma once
#include <QtCore/QString>

// Catalogue P: messages about customers, projects, positions, orders and invoices.
QString ProMeldungText(int Nr, const QString& P1 = {}, const QString& P2 = {});
