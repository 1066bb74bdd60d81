#pragma once
// The SQL of the business figures and of the lists behind their cells, without widgets.
//
// Each figure that has a list behind it is one predicate on its records over a month's
// half-open bounds [VON, BIS): the year's cells are that predicate against a table of the twelve
// months, grouped by month, and the list of one cell is the same predicate against that month
// alone. So a list always adds up to the cell that opened it.
//
// The filter narrows to the projects of one customer and of one department or project manager;
// its values are bound, never written into a statement. Projects without a customer or manager
// count while nothing narrows by them.
#include "accounting/figures/KostenMappe.h"
#include "platform/Decimal.h"
#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <array>
#include <functional>
#include <vector>

namespace zdb { class Transaction; }

struct UmsFilter {
    int MaTyp = 0;           // 0 all employees, 1 one department, 2 one project manager
    QString MaTypId = "0";   // GRP_ID as text, or MAB_PERNR
    QString KnrId = "0";     // KNR_ID as text, "0" all customers
};

// The list kinds behind the cells (the detail window's AnzTyp).
enum UmsArt : int {
    ZahlungIst = 0,     // "Zahlungseingang Ist": payment date in the month
    UmsatzIst = 1,      // invoice date in the month
    UmsatzPlan = 2,     // planned date in the month, not invoiced, the empty text as number
    ExterneKosten = 3,  // external costs dated in the month
    Bestellung = 4,     // ordered amounts of orders dated in the month
    AeU = 5,            // effort-billed projects: invoiced in the month, or planned in it as UmsatzPlan
    kArten = 6,
};

using UmsMonate = std::array<Decimal, 12>;

// What a year's calculation reads from the database.
struct UmsDaten {
    std::array<UmsMonate, kArten> Art{};   // by UmsArt
    UmsMonate ZahlungPlan{};               // due in the month (invoiced within 90 days around it)
    // Payslip sums of the runs dated in the month, as stored (deductions positive).
    UmsMonate Lohn{}, Spesen{}, PK{}, AHV{}, ALV{}, NBU{}, KTG{};
};

// One line of a cell's list.
struct UmsDetail {
    QDate Datum;
    QString Kunde;
    QString ProNr;          // PRO_NUMMER as stored
    QString Projekt;
    Decimal Betrag{0, 2};
};

class UmsDatStore {
public:
    explicit UmsDatStore(zdb::Transaction& tr) : m_tr(tr) {}

    // The moment the figures are made for (the year shown first, the workbook's columns).
    static std::function<QDateTime()> Jetzt;

    // Notes on a customer or scope that names nothing any more; the filter stays as it is.
    QStringList Pruefe(UmsFilter& f);
    // "Geschäftseckdaten 2025 / Alpha AG /  alle Mitarbeiter".
    QString Titel(int jahr, const UmsFilter& f);
    // The department's name of a scope of kind 1; empty for others or when it is not found.
    QString Abteilung(const UmsFilter& f);

    UmsDaten Rechne(int jahr, const UmsFilter& f);
    // The records behind the cell of a kind in month m (1..12).
    std::vector<UmsDetail> Details(int art, int jahr, int m, const UmsFilter& f);

    // The workbook that belongs to the filter: the firm's for all customers and all employees, a
    // department's for a department (whatever the customer), none otherwise.
    KostenMappe Mappe(int jahr, const UmsFilter& f, const QString& datenOrdner);

private:
    zdb::Transaction& m_tr;
};
