#pragma once
// The general data module: the one database connection, the main transaction IB1, the
// transaction IBP of the stored procedures, the datasets of users, groups, settings and the
// company's weekly hours, the scratch queries, and the saving convention every module follows.
#include "core/data/Settings.h"
#include "platform/db/DataSet.h"
#include <QtCore/QObject>
#include <memory>
#include <utility>

class StringGrid;
class QWidget;

// Thrown when the program must end during start-up (the reason was shown already).
struct StartAbort {
    int exitCode = 1;
};

class TDM1 : public QObject {
    Q_OBJECT
public:
    // Opens the connection to DBBez; on failure shows X-12 and throws StartAbort.
    explicit TDM1(QObject* parent = nullptr);
    ~TDM1() override;

    zdb::Database DBProf;
    zdb::Transaction IB1{DBProf};
    zdb::Transaction IBP{DBProf};

    zdb::DataSet IBQBen{IB1, "IBQBen"};
    zdb::DataSet IBQSeg{IB1, "IBQSeg"};
    zdb::DataSet IBQSys{IB1, "IBQSys"};
    zdb::DataSet IBQWoc{IB1, "IBQWoc"};

    // Scratch queries on IB1 for SQL of the windows and modules.
    zdb::Query IBQ1{IB1}, IBQ2{IB1}, IBQ3{IB1}, IBQ4{IB1}, IBQ5{IB1}, IBQ6{IB1};
    zdb::Query IBQMax{IB1}, IBQMaxNr{IB1}, IBQABen{IB1};

    // The next free key of a table: highest key + 1, 1 for an empty table. Names come from code.
    int MaxId(const QString& TabName, const QString& Spalte);

    // Key procedure "<code>_NEU": the new key and the default name; IBP is committed.
    std::pair<int, QString> NeuId(const QString& procName);
    // Delete test "<code>_DEL_TST": true when the row may be deleted (OK = 1); IBP is committed.
    bool DelTest(const QString& procName, int id);
    // Name test "<code>_NAM_TST": true when the name is not empty and no other row has it.
    bool NamTest(const QString& procName, int id, const QString& name);

    // The saving convention: apply the dataset's cached changes, then commit IB1 with retaining.
    // On failure X-3 is shown once, nothing is committed, the edits stay cached; returns false.
    // A delete that other rows still refer to shows X-2 and the row comes back.
    bool Save(zdb::DataSet& ds);

    // Login names of all users attached to the database (this workstation included).
    QStringList AttachedUsers();

    // Weekly hours of the company (WOCDATEN): hours of a full week on the day, from the first
    // period in order of start date that contains it; nullopt outside every period. Read once
    // and kept until the weekly hours are saved again.
    std::optional<Decimal> WochenStunden(const QDate& day);
    void ReloadWochenStunden();

    // Standard look of a grid (row heights, fonts, colours).
    void InitGrid(StringGrid& grid);
    // Opens a file, folder, "mailto:" or web target; failures are shown with the shell's texts.
    void OpenFile(const QString& FileName);
    // The program's own message box; returns the modal result.
    int MessageDlgPro(const QString& Msg, int DlgType, int Buttons, QWidget* ParentForm);

private:
    class SysSource;
    std::unique_ptr<SysSource> m_sysSource;
    struct Period { QDate from, to; Decimal hours; };
    std::vector<Period> m_wochen;
    bool m_wochenLoaded = false;
};

extern TDM1* DM1;
