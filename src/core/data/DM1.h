#pragma once
// The general data module: the one database connection, the main transaction IB1, the
// transaction IBP of the stored procedures, the datasets of users, groups, settings and the
// company's weekly hours, the scratch queries, and the saving convention every module follows.
#include "core/data/Settings.h"
#include "platform/db/DataSet.h"
#include <QtCore/QHash>
#include <QtCore/QObject>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>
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
    // With `offen` (an attachment to DBBez holding nothing) the module takes it over instead of
    // attaching anew.
    explicit TDM1(QObject* parent = nullptr, zdb::Database* offen = nullptr);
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
    zdb::Query IBQABen{IB1};

    // The one place that makes the key of a new row: taken from the table's sequence in one
    // statement, lifted past the table's highest key first where rows came in another way, so
    // that twenty workstations inserting at the same moment never get the same key. Anzahl > 1
    // takes that many keys in a row and gives the first. Names come from code.
    // Taken in IB1, where the statement stays prepared (one round trip for a key), or in a store's
    // own transaction.
    int NextId(const QString& TabName, const QString& Spalte, int Anzahl = 1);
    static int NextId(zdb::Transaction& tr, const QString& TabName, const QString& Spalte, int Anzahl = 1);
    // The sequence of a table's keys: "<name>_GEN" of "<name>DATEN"; one for all project cost
    // tables (PKO_GEN) and one for all yearly cost tables (JKO_GEN).
    static QString KeySequence(const QString& TabName);

    // Key procedure "<code>_NEU": the new key and the default name; IBP is committed.
    std::pair<int, QString> NeuId(const QString& procName);
    // Delete test "<code>_DEL_TST": true when the row may be deleted (OK = 1); IBP is committed.
    // Given a transaction, the test runs in it (the deleting one) and nothing is committed.
    bool DelTest(const QString& procName, int id, zdb::Transaction* tr = nullptr);
    // Name test "<code>_NAM_TST": true when the name is not empty and no other row has it.
    bool NamTest(const QString& procName, int id, const QString& name);

    // The one save path of every window and module: the work runs inside a savepoint of IB1,
    // which is committed (with retaining) when the work succeeds and rolled back when it fails.
    // A failure is shown once: a row another workstation deleted with deletedText (the window's
    // "gelöscht" text; X-3 when it has none), a delete that other rows still refer to as X-2,
    // anything else as X-3. A lost connection is not a
    // save's failure: it goes up to the program's guard. The window stays with its edits.
    enum class SaveResult { Saved, RowGone, Failed };
    SaveResult RunSave(const std::function<void()>& work, const QString& deletedText = {});
    // The saving convention: the dataset's cached changes applied by RunSave; true when saved.
    // A delete the database refuses puts the row back instead of leaving it cached.
    bool Save(zdb::DataSet& ds, const QString& deletedText = {});
    // Deletes the current row of ds in one save unit, after the delete test free() has answered
    // "free" inside that unit: another workstation may have put the row to use since the window
    // asked. A row deleted meanwhile elsewhere is as gone as ours: Deleted. Nothing stays cached
    // when the delete fails (its message was shown, deletedText as RunSave's).
    enum class DeleteResult { Deleted, InUse, Failed };
    DeleteResult DeleteRow(zdb::DataSet& ds, const std::function<bool()>& free, const QString& deletedText = {});

    // Gives a dataset of BENDATEN the select, update table and key rules of the users dataset
    // (for readers that must not touch IBQBen while a window edits it).
    void SetUpUsersDataSet(zdb::DataSet& ds);

    // Login names of all users attached to the database (this workstation included).
    QStringList AttachedUsers();

    // Weekly hours of the company (WOCDATEN), read afresh at every call so that a change at
    // another workstation counts at once: all periods in order of start date, and the hours of
    // a full week on a day from the first period that contains it (nullopt outside every period).
    struct WochenZeit { QDate von, bis; Decimal stunden; };
    std::vector<WochenZeit> WochenZeiten();
    std::optional<Decimal> WochenStunden(const QDate& day);
    static std::optional<Decimal> WochenStunden(const std::vector<WochenZeit>& zeiten, const QDate& day);

    // The row of a user group as stored (columns by upper-case name), read in tr; nullopt when
    // there is none. Not the groups dataset: that may hold unsaved edits of the users window.
    static std::optional<QHash<QString, zdb::Value>> GruppenZeile(zdb::Transaction& tr, int segId);

    // Standard look of a grid (row heights, fonts, colours).
    void InitGrid(StringGrid& grid);
    // Opens a file, folder, "mailto:" or web target; failures are shown with the shell's texts.
    void OpenFile(const QString& FileName);
    // The program's own message box; returns the modal result.
    int MessageDlgPro(const QString& Msg, int DlgType, int Buttons, QWidget* ParentForm);

private:
    class SysSource;
    std::unique_ptr<SysSource> m_sysSource;
    std::map<QString, std::unique_ptr<zdb::Query>> m_schluessel;   // NextId's statements in IB1, by table
};

extern TDM1* DM1;
