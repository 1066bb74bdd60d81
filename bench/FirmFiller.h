#pragma once
// Fills a database to the scale of a real firm, for the benchmarks and for trying windows by hand
// on such data: staff with departments and employment periods, their absences and the holidays,
// the yearly time tables with their week rows, the address book, customers, projects with their orders, positions, planned
// services and external costs, one large project with its booked cost rows, and invoices.
//
// Each part can be filled on its own, so that a benchmark fills only what it measures. A part
// that another names (projects name customers, staff and companies) takes those rows when they
// are there and leaves the column empty when not. Every part writes in one transaction with a
// few set-based statements; a part is filled once, into a database that does not hold it yet.
//
// A new part: a bit in FirmPart, a count in FirmScale, a function in FirmFiller.cpp and its line
// in FirmFiller::fill (in the order of what it needs).
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <vector>

namespace firm {

enum FirmPart : unsigned {
    Staff = 1u << 0,      // departments, employees, employment periods, rates of the staff
    Weeks = 1u << 1,      // the yearly time tables of the years, every personnel number's week rows
    Addresses = 1u << 2,  // companies, contact persons, categories, supplier assessments
    Customers = 1u << 3,  // customers
    Projects = 1u << 4,   // projects with an order, positions, planned services, external costs
    Costs = 1u << 5,      // the large project: positions, ordered amounts and its booked cost rows
    Invoices = 1u << 6,   // invoiced payment-plan entries of the projects
    Absences = 1u << 7,   // the staff's absences of the years (some overlapping), the holidays
    TimeLines = 1u << 8,  // every employee's weeks from joining to leaving up to this one: lines on
                          // customer positions, overhead and vacation on the internal project,
                          // expenses, day times; past weeks handed in (status 1) with their
                          // hours and the balances carried forward
    YearCosts = 1u << 9,  // this year's cost table: booked hours of the staff on the overhead
                          // positions of the internal project and on customer positions, and
                          // the same rows in the cost tables of their projects
    Approved = 1u << 10,  // the last month's handed-in weeks approved (status 2), waiting to be
                          // booked (after TimeLines)
    PayPlan = 1u << 11,   // positions of every invoice; the first customer project's long payment
                          // plan, its first entry an overdue invoice with many positions
    Payroll = 1u << 15,   // the staff's birth dates and wage rows (every tenth paid by the hour),
                          // the rates; a monthly run for every month of the years up to last month
                          // with its members and payslips, completed but the last one
    EffortCosts = 1u << 13, // the cost tables of the projects billed by effort with their booked
                            // rows over the last three years; their positions get a rate and
                            // every second external cost of theirs is paid
    All = 0xffffffffu,
};

// The sizes; the defaults are a firm of 200 staff over ten years.
struct FirmScale {
    int departments = 12;
    int staff = 200;
    int years = 10;              // week tables from this year back; the next year is made as well
    int companies = 10000;
    int personsPerCompany = 3;
    int categories = 12;
    int customers = 2000;
    int projects = 10000;
    int positionsPerProject = 3;
    int costRows = 200000;       // in the large project's cost table, over its cost years
    int costPositions = 100;     // positions of the large project
    int costYears = 3;           // the last years, this one included
    int invoices = 5000;
    int absencesPerYear = 12;    // per employee; every fourth month a second, overlapping one
    int yearCostRows = 1000000;  // in this year's cost table J<yyyy>KOSTEN
    int overheadPositions = 8;   // positions of the internal project (key 0)
    int positionsPerInvoice = 3; // title, billing and text line of every invoice
    int planEntries = 200;       // entries of the payment plan of project kPlanProjectId
    int planPositions = 200;     // positions of its first entry's invoice
    int effortCostRows = 200000; // in the cost tables of all projects billed by effort together
};

// The large project of the Costs part: its key and number; the other projects have the keys
// from 2 and the numbers from kFirstProjectNr on.
constexpr int kLargeProjectId = 1;
constexpr int kLargeProjectNr = 4000;
constexpr int kFirstProjectNr = 100001;
// The project with the long payment plan (the PayPlan part): the first customer project.
constexpr int kPlanProjectId = 2;
// Personnel numbers of the staff: kFirstPerNr, kFirstPerNr + 1, ...
constexpr int kFirstPerNr = 1001;

struct PartReport {
    QString name;
    qint64 rows = 0;
    qint64 ms = 0;
};

class FirmFiller {
public:
    FirmFiller(QString connection, FirmScale scale = {});

    // Fills the parts given (an or of FirmPart) in the order of what they need. Throws zdb::Error.
    void fill(unsigned parts);

    const FirmScale& scale() const { return m_scale; }
    // Per filled part: its name, the rows written and the time taken.
    const std::vector<PartReport>& report() const { return m_report; }
    // "part rows ms" lines of the report.
    QStringList reportLines() const;

    // The parts named in a text such as "staff,projects" or "all"; false on an unknown name.
    static bool parseParts(const QString& text, unsigned* parts);
    static QStringList partNames();

private:
    QString m_connection;
    FirmScale m_scale;
    std::vector<PartReport> m_report;
};

} // namespace firm
