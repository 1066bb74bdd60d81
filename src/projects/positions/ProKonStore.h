#pragma once
// The SQL of the project addresses page, without widgets: a project's list of headings and
// companies (with their contact person where one is chosen), read through PKONDATEN and stored
// as a whole, and the company details of a new line.
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <vector>

namespace zdb { class Transaction; }

class ProKonStore {
public:
    explicit ProKonStore(zdb::Transaction& tr);

    struct Zeile {
        int pos = 0;        // place in the list (grid row - 1)
        int adrId = 0;      // 0: a heading
        int kopId = 0;      // contact person of a company line, 0 for none
        QString text;       // heading text, or the company
        QString bearbeiter, telefon, fax, email;
    };
    struct Liste {
        std::vector<Zeile> zeilen;   // by place
        QString stand;               // the stored list as read, to find a save of another workstation
    };

    // Lines whose places lie too far beyond their number are kept in order but closed up.
    static constexpr int kMaxLuecken = 100;

    // The list of a project number.
    Liste Lade(int proNr);
    // The stored list as it is now (compare with Liste::stand).
    QString Stand(int proNr);
    // Replaces the stored list of the project number with these lines, inside the caller's unit.
    // Throws a conflict error, and gives the list's present state in stand, when another
    // workstation saved the list since stand was read.
    void Sichere(int proNr, const std::vector<Zeile>& zeilen, QString& stand);

    // A company line for the company and person (person 0: the company alone); adrId 0 when the
    // company is gone.
    Zeile Adresse(int konId, int kopId);

    // The company-and-person picker's rows: firm, addition, person, department, street, postcode,
    // town, phone, fax, KON_ID, KOP_ID; companies without a person are not listed.
    std::vector<QStringList> KonKopAuswahl();

private:
    zdb::Transaction& m_tr;
};
