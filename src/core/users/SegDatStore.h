#pragma once
// The users window's own reads of the database: the rows of its tree, the users per group, the
// group choice, the source and name of a group copy. No widget here: tests call it directly.
#include "platform/db/DbValue.h"
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <optional>

namespace zdb { class Transaction; }

class SegDatStore {
public:
    struct Eintrag {
        int id;
        QString name;
    };

    explicit SegDatStore(zdb::Transaction& tr) : m_tr(tr) {}

    // The groups of the tree (not group 1, the administrators), ordered by name.
    QList<Eintrag> Gruppen() const;
    // The users of the tree (not user 1, the administrator), ordered by name.
    QList<Eintrag> Benutzer() const;
    // Every group for the group choice of a user, group 1 included, ordered by name.
    QList<Eintrag> GruppenAuswahl() const;
    // Number of users per group id (groups without users are absent).
    QHash<int, int> GruppenBelegung() const;
    // Every column of a group's row as stored now; nullopt when the group is gone.
    std::optional<QHash<QString, zdb::Value>> GruppenZeile(int segId) const;
    // A group of this name exists (letter case does not count).
    bool GruppenNameVorhanden(const QString& name) const;
    // The name of a copy: "Kopie " + i + " von " + name with the smallest free i from 1 up.
    QString KopieName(const QString& quellName) const;
    // What the print counts: the groups and the users, without the administrators' group and
    // the administrator.
    int AnzahlGruppen() const;
    int AnzahlBenutzer() const;

private:
    QList<Eintrag> liste(const QString& sql) const;
    zdb::Transaction& m_tr;
};
