#pragma once
// How project and customer numbers are written: one rule for the printed numbers and for the
// examples of the settings dialog, so that an example shows what will be printed.
#include <QtCore/QString>

namespace Nummern {

// The length of a number band: the longer of its first and last number as typed, at least 1.
int BandLaenge(const QString& erste, const QString& letzte);

// The text put before customer numbers: the prefix followed by as many "0" as the number of
// digits asked for (`stellen`, empty for none) exceeds the length of the band.
QString KnrVorangestellt(const QString& prefix, const QString& stellen, int bandLaenge);

// A customer number: prefix (with its zeros) + the number in decimal + suffix.
QString KnrNrText(qint64 nummer, const QString& vorangestellt, const QString& nachgestellt);

// A project number: prefix + the number with zeros in front up to `laenge` digits + suffix.
QString ProNrText(qint64 nummer, int laenge, const QString& vorangestellt, const QString& nachgestellt);

} // namespace Nummern
