#pragma once
// The per-user files of the shared data folder: PfadDB + "/Profiles/" + the logged-in user's
// personnel number + a name. "Profiles" and "ProFiles" are one folder, and an existing file is
// found whatever the case of its name. The personnel number is reduced to safe characters, so
// that no number leads the path out of the folder.
#include <QtCore/QString>

QString ProfilDatei(const QString& name);

// A tree-state file of a window: prefix + the personnel number ("000" without one) + suffix, in
// the same folder ("MABD" + "123" + ".ini").
QString ProfilDateiMitNummer(const QString& prefix, const QString& suffix);
