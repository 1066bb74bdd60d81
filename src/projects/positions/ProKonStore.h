#pragma once
// The SQL of the project addresses page, without widgets: a project's list of headings and
// companies (with their contact person where one is chosen) as a dataset whose lines are saved
// one by one by their keys, and the company details of a new line.
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <vector>

namespace zdb { class DataSet; class Transaction; }

class ProKonStore {
public:
    explicit ProKonStore(zdb::Transaction& tr);

    struct Zeile {
        int pos = 0;        // place in the list (grid row - 1)
        int row = -1;       // the line's row in the dataset
        int adrId = 0;      // 0: a heading
        int kopId = 0;      // contact person of a company line, 0 for none
        QString text;       // heading text, or the company
        QString bearbeiter, telefon, fax, email;
    };

    // Lines whose places lie too far beyond their number are kept in order but closed up.
    static constexpr int kMaxLuecken = 100;

    // The lines of a project number with their companies and persons, written to PROADRDATEN
    // line by line (key PAD_ID): a line another workstation saved is never touched.
    void RichteEin(zdb::DataSet& ds, int proNr);
    // The lines of the open dataset by place. Two lines on one place (saved by two workstations)
    // follow each other; places far beyond the number of lines are closed up.
    static std::vector<Zeile> Zeilen(const zdb::DataSet& ds);

    // A company line for the company and person (person 0: the company alone); adrId 0 when the
    // company is gone.
    Zeile Adresse(int konId, int kopId);

    // The company-and-person picker's rows: firm, addition, person, department, street, postcode,
    // town, phone, fax, KON_ID, KOP_ID; companies without a person are not listed.
    std::vector<QStringList> KonKopAuswahl();

private:
    zdb::Transaction& m_tr;
};
