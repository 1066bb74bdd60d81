#pragma once
// The SQL of the debtor list and its dialogs, without widgets: the customers of the customer
// picker, the invoices of a filter with their due dates, days late and reminder state, the
// payment overview per customer, and the per-user filter file "DebFilter.Ini".
//
// Invoices of projects without customer, responsible employee or department are listed too
// (outer joins): such an invoice must stay reachable to be reminded and marked paid. An employee
// scope, where one is chosen, narrows by the keys of department and employee.
#include "platform/Decimal.h"
#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <functional>
#include <optional>
#include <vector>

namespace zdb { class Transaction; }

struct DebKunde {
    int Id = 0;
    QString Nummer;   // the customer number text (prefix, number, suffix)
    QString Firma, Plz, OrtName;
    QString Ort() const { return Plz + " " + OrtName; }
};

// What the debtor list shows, as the filter file keeps it.
struct DebFilter {
    QDate StartDatum{1999, 1, 1};
    // The last invoice date listed: today (the list's "now") unless the user chose a day in the
    // filter dialog (EndeGewaehlt), which is then kept across closing.
    QDate EndDatum = QDate::currentDate();
    bool EndeGewaehlt = false;
    int AnzTyp = 0;            // 0 all invoices, 1 unpaid ones, 2 overdue ones
    QString AktKnrId = "0";    // KNR_ID of the customer, "0" all customers
    int MaTyp = 0;             // 0 all employees, 1 one department, 2 one employee
    QString MaId = "0";        // GRP_ID (scope 1) or MAB_PERNR (scope 2)

    // The end that applies on `heute`: the chosen day, else today.
    QDate Ende(const QDate& heute) const { return EndeGewaehlt ? EndDatum : heute; }
};

// One invoice of the list.
struct DebRechnung {
    int ZapId = 0;
    QDate IDatum, ZDatum, Faellig;
    QDate M1, M2, M3;
    Decimal Betrag{0, 2};
    QString RechNr;
    QString ProNr;             // the project number text
    QString Projekt, Kunde;
    int Verfallen = 0;         // days late
    bool Ueberfaellig = false;
    bool Bezahlt() const { return ZDatum.isValid(); }
    // "--", or the latest reminder: "M3-", "M2-" or "M1-" and its date.
    QString Mahnung() const;
};

// The list's rows and sums.
struct DebListe {
    std::vector<DebRechnung> Rechnungen;   // latest due date first
    Decimal S{0, 2};   // all listed amounts
    Decimal O{0, 2};   // unpaid and not overdue
    Decimal V{0, 2};   // overdue
};

// One customer of the payment overview.
struct DebZahlung {
    std::optional<int> KnrId;      // none: projects without customer
    QString Nummer, Firma, Plz, Ort;
    Decimal Betrag{0, 2};
    std::optional<Decimal> Tage;   // mean days from invoice to payment; none without paid invoices
};

class DebDatStore {
public:
    explicit DebDatStore(zdb::Transaction& tr) : m_tr(tr) {}

    // The moment the list is made for (due dates, days late); tests fix it.
    static std::function<QDateTime()> Jetzt;

    // Customers with a number, by firm, then town.
    std::vector<DebKunde> Kunden();
    // The customer of a key text; none when there is none.
    std::optional<DebKunde> Kunde(const QString& knrId);
    // The names of the filter's scope, looked up by the filters' one rule (AswFilStore).
    QString Abteilung(const QString& grpId);     // GRP_NAME, empty when none
    QString Mitarbeiter(const QString& perNr);   // MAB_NAME, empty when none

    // Filter values that name nothing (any more) fall back: a customer to all customers, a
    // department or employee to all employees.
    void Pruefe(DebFilter& f);

    // The invoices of the filter, as of `jetzt`.
    DebListe Liste(const DebFilter& f, const QDateTime& jetzt);

    // The payment overview of a period and customer ("0": all), by firm and town.
    std::vector<DebZahlung> Zahlungseingang(const QDate& von, const QDate& bis, const QString& knrId);
    // The mean of the customers' means, of the customers with paid invoices; none without any.
    static std::optional<Decimal> MittelDerKunden(const std::vector<DebZahlung>& l);

    // The filter file: defaults for what is missing or unreadable; a missing file, or one with a
    // value that cannot be read, is written back with the lines it had.
    static DebFilter LeseFilter(const QString& path);
    static bool SchreibeFilter(const QString& path, const DebFilter& f);

private:
    zdb::Transaction& m_tr;
};
