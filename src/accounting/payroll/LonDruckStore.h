#pragma once
// What the payroll prints read: payslips with their run and employee, the list of a run's
// payslips for the print dialog, and the rows of the annual wage report. Every read goes to the
// database by the key the user chose, so that runs and payslips another workstation made since
// this program started are printed as they stand.
#include "platform/Decimal.h"
#include "platform/db/DbValue.h"
#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <functional>
#include <optional>
#include <set>
#include <vector>

namespace zdb {
class Transaction;
}

// One payslip as the payslip page and the transfer list print it.
struct LonAbrechnung {
    int LolId = 0, LgnId = 0, MabId = 0;
    QString LgnBezeichnung;
    QDateTime LgnDatum;

    // The employee; empty fields when his row is gone.
    bool MabVorhanden = false;
    QString Anrede, Name, Beruf, Strasse, Plz, Ort, PerNr, Abteilung, AhvNr;
    QString Bank, BankStr, BankOrt, BankKonto, BankIban;

    QString MonatslohnT;
    bool StdMon = false;
    Decimal Stunden{0, 2}, StdAnsatz{0, 2}, Monatslohn{0, 2};
    QString Zul1T, Zul2T;
    Decimal Zul1{0, 2}, Zul2{0, 2};
    bool Zul1A = false, Zul2A = false;
    Decimal PSpesen{0, 2}, KZulagen{0, 2}, Bruttolohn{0, 2}, Spesen{0, 2};
    Decimal AnsAhv{0, 2}, AnsAlv{0, 2}, AnsKtg{0, 2}, AnsNbu{0, 2};
    Decimal AbzPAhv{0, 3}, AbzPAlv{0, 3}, AbzPKtg{0, 3}, AbzPNbu{0, 3};
    Decimal AbzBAhv{0, 2}, AbzBAlv{0, 2}, AbzBKtg{0, 2}, AbzBNbu{0, 2}, AbzBPk{0, 2};
    QString Abz1T, Abz2T;
    Decimal Abz1{0, 2}, Abz2{0, 2}, Abzuege{0, 2}, Nettolohn{0, 2};
    QString Bemerkung;
    // The vacation balance in days with the day it was taken, or instead a status:
    // -1 paid by the hour, -2 week reports incomplete, -3 employment data incomplete; 0 none.
    std::optional<Decimal> Feriensaldo;
    QDate FeriensaldoDatum;
    int Ferienstatus = 0;
};

// A run's head as the print dialogs show it.
struct LonLaufKopf {
    int LgnId = 0;
    QString Bezeichnung;
    QDateTime Datum;
    int Status = 0;
};

// A payslip of a run in the print dialog's list of employees.
struct LonEintrag {
    int LolId = 0, MabId = 0;
    QString Name;
};

// One line of the annual wage report.
struct LonMeldeZeile {
    int MabId = 0;
    QString AhvNr, Name;
    QDate GebDatum;
    QDate Von, Bis;                   // the employment in the year; invalid when none
    std::optional<Decimal> Prozent;   // of the employment period that covers 31 December; none: paid by the hour
    bool MitBetraegen = false;        // the employee has payslips in runs of the year
    Decimal Jahreslohn{0, 2};         // sum of LOL_ANSNBU
    Decimal AhvJahreslohn{0, 2};      // sum of LOL_ANSAHV
};

class LonDruckStore {
public:
    explicit LonDruckStore(zdb::Transaction& tr) : m_tr(tr) {}

    // Today, for the years the dialogs offer; tests fix it.
    static std::function<QDateTime()> Jetzt;

    std::optional<LonLaufKopf> LaufKopf(int lgnId);
    // The run's payslips with the employees' names, by name.
    std::vector<LonEintrag> Eintraege(int lgnId);
    // The payslip of an employee in a run.
    std::optional<int> AbrechnungVon(int lgnId, int mabId);
    std::optional<QString> MitarbeiterName(int mabId);

    // All payslips of a run, by the employees' names.
    std::vector<LonAbrechnung> Abrechnungen(int lgnId);
    std::optional<LonAbrechnung> Abrechnung(int lolId);
    // An employee's payslips in the runs dated in a year, whatever their status, by run date.
    std::vector<LonAbrechnung> Jahresabrechnungen(int mabId, int jahr);

    // Every employee employed in the year or paid in a run dated in it, by name.
    std::vector<LonMeldeZeile> Jahreslohnmeldung(int jahr);

    // The payslips of the run (read now) that are not among `gedruckt`, by name.
    std::vector<LonEintrag> NichtGedruckt(int lgnId, const std::set<int>& gedruckt);

private:
    std::vector<LonAbrechnung> lese(const QString& where, const QString& order, const std::vector<zdb::Value>& p);
    zdb::Transaction& m_tr;
};
