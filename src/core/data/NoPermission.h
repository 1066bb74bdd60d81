#pragma once
// A right the database refused (zdb::Error::isNoPermission): said as such, naming what the
// database names, never as another user's change. The program attaches again at the next user
// action, so that a right the administrator grants meanwhile (scripts/server.sh) takes effect
// without a restart.
#include <QtCore/QString>

namespace zdb {
class Error;
}

namespace NoPermission {
// "Keine Berechtigung …" for the refusal, with the object and the database. Marks the
// attachment for attaching again (see takeReattach).
QString text(const zdb::Error& e, const QString& database);
// The object the engine's text names, e.g. {"USAGE", "GENERATOR", "REC_GEN"}; empty parts when
// it names none.
struct Refused {
    QString privilege, kind, object;
};
Refused parse(const QString& engineText);
// True once after a refusal was told: the caller attaches again before the next action.
bool takeReattach();
}
