#pragma once
// The SQL of the text import of the invoice editor, without widgets: the projects with their
// customer, a project's invoices and the descriptions of an invoice's positions.
#include <QtCore/QString>
#include <vector>

namespace zdb { class Transaction; }

class RecImpStore {
public:
    explicit RecImpStore(zdb::Transaction& tr);

    struct Eintrag {
        int id = 0;
        QString text;
    };
    // Projects with a number, by customer and number: "number customer/name".
    std::vector<Eintrag> Projekte();
    // The project's invoices (entries with a number), by number: "number comment".
    std::vector<Eintrag> Rechnungen(int proId);
    struct Text {
        int recId = 0;
        int typ = 0;
        QString text;
    };
    // The descriptions of the invoice's positions, by position number.
    std::vector<Text> Texte(int zapId);

private:
    zdb::Transaction& m_tr;
};
