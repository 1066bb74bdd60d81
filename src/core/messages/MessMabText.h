#pragma once
#include <QtCore/QString>

// Catalogue M of the employee and payroll windows (the time-recording catalogue uses the same
// letter with numbers of its own).
QString MabMeldungText(int Nr, const QString& P1 = {}, const QString& P2 = {});
