#pragma once
// The address editor's own reads beside the data module's datasets: a person's categories as
// one text, and the contact persons of a company.
#include <QtCore/QList>
#include <QtCore/QString>

namespace zdb { class Transaction; }

class EdiKonStore {
public:
    explicit EdiKonStore(zdb::Transaction& tr) : m_tr(tr) {}

    // The categories of a contact person as the view KAT_TXT joins them (empty: none).
    QString KategorieText(int kopId);
    struct Person {
        int id = 0;
        QString name;
    };
    // The contact persons of a company by name.
    QList<Person> Personen(int konId);

private:
    zdb::Transaction& m_tr;
};
