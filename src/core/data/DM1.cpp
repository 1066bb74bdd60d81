#include "core/data/DM1.h"
#include "core/data/NoPermission.h"
#include "platform/db/Columns.h"
#include <QtCore/QRegularExpression>
#include "core/forms/HelpForm.h"
#include "core/messages/MessAlgText.h"
#include "core/forms/OpenFile.h"
#include "platform/MsgBox.h"
#include "platform/StringGrid.h"
#include "platform/db/BackgroundReader.h"
#include "platform/db/Savepoint.h"
#include "shared/VarGlobal.h"

TDM1* DM1 = nullptr;

// Settings read from and written to the settings dataset, which stays open for the whole run.
class TDM1::SysSource : public Settings::Source {
public:
    explicit SysSource(TDM1& dm) : m(dm) {}
    std::optional<QString> value(int nr) const override
    {
        zdb::DataSet& s = m.IBQSys;
        for (int r = 0; r < s.rowCount(); ++r)
            if (s.value(r, "SYS_ID").toInt() == nr) return s.value(r, "SYS_PARWERT").toString();
        return std::nullopt;
    }
    bool write(int nr, const QString& value) override
    {
        zdb::DataSet& s = m.IBQSys;
        if (!s.locate("SYS_ID", nr)) return false;
        s.setField("SYS_PARWERT", value);
        return s.post();
    }
    TDM1& m;
};

TDM1::TDM1(QObject* parent, zdb::Database* offen) : QObject(parent)
{
    MFormat = QLocale();   // the system's, or the Swiss German formats the program sets under C (ZeltoApp)
    try {
        DBProf.close();
        if (offen && offen->isOpen() && offen->connection() == DBBez)
            DBProf.takeOver(*offen);
        else
            DBProf.open(DBBez);
    } catch (const zdb::Error&) {
        MsgBox::error(AlgMeldungText(12, DBBez));
        throw StartAbort{1};
    }

    SetUpUsersDataSet(IBQBen);

    QStringList segCols{"SEG_ID", "SEG_IDOLD", "SEG_NAME"};
    for (int i = 1; i <= MaxMen; ++i) segCols << QString("SEG_MB%1").arg(i);
    for (int i = 1; i <= MaxMen; ++i) segCols << QString("SEG_MR%1").arg(i);
    IBQSeg.setSelectSql("SELECT * FROM SEGDATEN ORDER BY SEG_NAME");
    IBQSeg.setUpdateTable("SEGDATEN", "SEG_ID", segCols);
    IBQSeg.afterInsert = [this](zdb::DataSet& ds) {
        auto [id, name] = NeuId("SEG_NEU");
        ds.setField("SEG_ID", id);
        ds.setField("SEG_NAME", name);
    };

    IBQSys.setSelectSql("SELECT * FROM SYSDATEN ORDER BY SYS_ID");
    IBQSys.setUpdateTable("SYSDATEN", "SYS_ID", {"SYS_ID", "SYS_PARBEZEICHNUNG", "SYS_PARWERT"});

    IBQWoc.setSelectSql("SELECT * FROM WOCDATEN ORDER BY WOC_SDATUM");
    IBQWoc.setUpdateTable("WOCDATEN", "WOC_ID", {"WOC_ID", "WOC_SDATUM", "WOC_EDATUM", "WOC_STD"});
    IBQWoc.afterInsert = [this](zdb::DataSet& ds) { ds.setField("WOC_ID", NextId("WOCDATEN", "WOC_ID")); };

    for (zdb::DataSet* ds : {&IBQSeg, &IBQSys, &IBQWoc}) {
        ds->afterPost = [this](zdb::DataSet& d) { return Save(d); };
        ds->afterDelete = [this](zdb::DataSet& d) { return Save(d); };
    }

    IBQSys.open();
    m_sysSource = std::make_unique<SysSource>(*this);
    Settings::setSource(m_sysSource.get());
}

TDM1::~TDM1()
{
    m_schluessel.clear();
    if (Settings::source() == m_sysSource.get()) Settings::setSource(nullptr);
    if (DM1 == this) DM1 = nullptr;
    zdb::BackgroundReader::closeIdle();
    try {
        IB1.commit();
        IBP.commit();
        DBProf.close();
    } catch (const zdb::Error&) {
    }
}

QString TDM1::KeySequence(const QString& TabName)
{
    static const QRegularExpression projektKosten("^P[0-9]+KOSTEN$"), jahresKosten("^J[0-9]{4}KOSTEN$"),
        daten("^([A-Z][A-Z0-9]{0,20})DATEN$");
    const QString t = TabName.trimmed().toUpper();
    if (projektKosten.match(t).hasMatch()) return "PKO_GEN";
    if (jahresKosten.match(t).hasMatch()) return "JKO_GEN";
    const QRegularExpressionMatch m = daten.match(t);
    if (!m.hasMatch()) throw zdb::Error("Keine Schlüsselfolge für die Tabelle <" + TabName.left(40) + ">");
    return m.captured(1) + "_GEN";
}

namespace {

// The statement that takes Anzahl keys of a table: checked names, the table's sequence.
QString SchluesselSql(const QString& TabName, const QString& Spalte, int Anzahl)
{
    static const QRegularExpression name("^[A-Z][A-Z0-9_]{0,30}$");
    const QString t = TabName.trimmed().toUpper(), k = Spalte.trimmed().toUpper();
    if (!name.match(t).hasMatch() || !name.match(k).hasMatch() || Anzahl < 1)
        throw zdb::Error("Ungültige Schlüsselanfrage: <" + TabName.left(40) + ">, <" + Spalte.left(40) + ">");
    const QString s = TDM1::KeySequence(t);
    // The sequence hands every caller other numbers, committed or not; the highest key read only
    // lifts it past rows that were written with keys of their own (an import, an older program).
    // Lifted first, the block taken next lies wholly above that key and is the caller's own.
    return "EXECUTE BLOCK (N INTEGER = ?) RETURNS (ID BIGINT) AS "
           "DECLARE M BIGINT; "
           "DECLARE C BIGINT; "
           "BEGIN "
           "  SELECT COALESCE(MAX(" + k + "), 0) FROM " + t + " INTO :M; "
           "  C = GEN_ID(" + s + ", 0); "
           "  IF (C < M) THEN C = GEN_ID(" + s + ", M - C); "
           "  ID = GEN_ID(" + s + ", :N); "
           "  SUSPEND; "
           "END";
}

int SchluesselNehmen(zdb::Query& q, int Anzahl)
{
    q.prepare();   // a block's parameters are known once it is prepared
    q.bind(0, Anzahl);
    q.open();
    const qint64 letzter = q.field(0).toInt();
    q.close();
    return int(letzter - Anzahl + 1);
}

} // namespace

int TDM1::NextId(const QString& TabName, const QString& Spalte, int Anzahl)
{
    const QString sql = SchluesselSql(TabName, Spalte, Anzahl);
    std::unique_ptr<zdb::Query>& q = m_schluessel[TabName.trimmed().toUpper() + "." + Spalte.trimmed().toUpper()];
    if (!q) q = std::make_unique<zdb::Query>(IB1, sql);
    return SchluesselNehmen(*q, Anzahl);
}

int TDM1::NextId(zdb::Transaction& tr, const QString& TabName, const QString& Spalte, int Anzahl)
{
    zdb::Query q(tr, SchluesselSql(TabName, Spalte, Anzahl));
    return SchluesselNehmen(q, Anzahl);
}

std::pair<int, QString> TDM1::NeuId(const QString& procName)
{
    zdb::Query q(IBP, "SELECT ID, BEZEICHNUNG FROM " + procName);
    q.open();
    std::pair<int, QString> r{int(q.field("ID").toInt()), q.field("BEZEICHNUNG").toString()};
    q.close();
    IBP.commit();
    return r;
}

bool TDM1::DelTest(const QString& procName, int id, zdb::Transaction* tr)
{
    zdb::Query q(tr ? *tr : IBP, "SELECT OK FROM " + procName + "(?)");
    q.bind(0, id);
    q.open();
    const bool ok = !q.eof() && q.field("OK").toInt() == 1;
    q.close();
    if (!tr) IBP.commit();
    return ok;
}

bool TDM1::NamTest(const QString& procName, int id, const QString& name)
{
    if (name.trimmed().isEmpty()) return false;
    zdb::Query q(IBP, "SELECT ERR FROM " + procName + "(?, ?)");
    q.bind(0, id).bind(1, name);
    q.open();
    const bool ok = !q.eof() && q.field("ERR").toInt() < 1;
    q.close();
    IBP.commit();
    return ok;
}

namespace {

// A save the database refused for the size or form of a value (a text longer than its column, a
// number beyond its precision): said in German, with the length the column allows when the
// engine's text names it. Never X-3: nobody else changed anything.
QString wertAbgelehnt(const QString& engineText)
{
    QString t = AlgMeldungText(5) + "\nEin eingegebener Wert ist für sein Feld zu lang, zu gross oder hat nicht die "
                                    "richtige Form.";
    static const QRegularExpression laenge("expected length (\\d+)");
    const QRegularExpressionMatch m = laenge.match(engineText);
    if (m.hasMatch()) t += " Das Feld fasst höchstens " + m.captured(1) + " Zeichen.";
    return t + " Die Eingaben bleiben erhalten.";
}

} // namespace

TDM1::SaveResult TDM1::RunSave(const std::function<void()>& work, const QString& deletedText)
{
    try {
        zdb::Savepoint unit(IB1);
        work();
        unit.commit();
    } catch (const zdb::Error& e) {
        // A lost connection is not a conflict: the program's guard says so and reconnects.
        if (e.isConnectionFailure() || e.isConnectionLost()) throw;
        if (e.isNoPermission()) {
            // A right the server withholds (not granted after an update): nobody else changed anything.
            MsgBox::error(NoPermission::text(e, DBProf.connection().isEmpty() ? DBBez : DBProf.connection()));
            return SaveResult::Failed;
        }
        const bool gone = e.isRowMissing();
        const bool refused = !gone && e.isStillReferenced();
        if (!gone && !refused && zdb::isValueRefused(e)) {
            // A value too long or of the wrong form: nobody else changed anything, so no X-3.
            MsgBox::error(wertAbgelehnt(e.message()));
            return SaveResult::Failed;
        }
        MsgBox::error(gone && !deletedText.isEmpty() ? deletedText : AlgMeldungText(refused ? 2 : 3));
        return gone ? SaveResult::RowGone : SaveResult::Failed;
    }
    return SaveResult::Saved;
}

bool TDM1::Save(zdb::DataSet& ds, const QString& deletedText)
{
    bool refused = false;
    const SaveResult r = RunSave([&ds, &refused] {
        try {
            ds.applyUpdates();
        } catch (const zdb::Error& e) {
            refused = e.isStillReferenced();
            throw;
        }
    }, deletedText);
    // The database refuses the delete for good: the row comes back instead of staying cached for
    // every later save to fail on.
    if (refused) ds.revertDeletes();
    return r == SaveResult::Saved;
}

TDM1::DeleteResult TDM1::DeleteRow(zdb::DataSet& ds, const std::function<bool()>& free, const QString& deletedText)
{
    bool inUse = false;
    const SaveResult r = RunSave(
        [&] {
            inUse = !free();
            if (inUse) return;
            ds.markDeleted();
            ds.applyUpdates();
        },
        deletedText);
    if (inUse) return DeleteResult::InUse;
    if (r == SaveResult::Failed) {
        ds.cancelUpdates();
        return DeleteResult::Failed;
    }
    return DeleteResult::Deleted;
}

void TDM1::SetUpUsersDataSet(zdb::DataSet& ds)
{
    ds.setSelectSql("SELECT * FROM BENDATEN ORDER BY BEN_NAME");
    ds.setUpdateTable("BENDATEN", "BEN_ID", {"BEN_ID", "BEN_IDOLD", "BEN_NAME", "BEN_PASSWORT", "BEN_SEGID", "BEN_PERNR"});
    ds.afterInsert = [this](zdb::DataSet& d) {
        auto [id, name] = NeuId("BEN_NEU");
        d.setField("BEN_ID", id);
        d.setField("BEN_NAME", name);
    };
    ds.afterPost = [this](zdb::DataSet& d) { return Save(d); };
    ds.afterDelete = [this](zdb::DataSet& d) { return Save(d); };
}

QStringList TDM1::AttachedUsers()
{
    // The attachments the windows' readers keep idle are this program's, not other users.
    zdb::BackgroundReader::closeIdle();
    return DBProf.attachedUsers();
}

std::vector<TDM1::WochenZeit> TDM1::WochenZeiten()
{
    std::vector<WochenZeit> zeiten;
    zdb::Query q(IB1, "SELECT WOC_SDATUM, WOC_EDATUM, WOC_STD FROM WOCDATEN ORDER BY WOC_SDATUM, WOC_ID");
    for (q.open(); !q.eof(); q.next())
        zeiten.push_back({q.field("WOC_SDATUM").toDate(), q.field("WOC_EDATUM").toDate(), q.field("WOC_STD").toDecimal(2)});
    return zeiten;
}

std::optional<Decimal> TDM1::WochenStunden(const std::vector<WochenZeit>& zeiten, const QDate& day)
{
    for (const WochenZeit& z : zeiten)
        if (z.von.isValid() && z.bis.isValid() && z.von <= day && z.bis >= day) return z.stunden;
    return std::nullopt;
}

std::optional<Decimal> TDM1::WochenStunden(const QDate& day) { return WochenStunden(WochenZeiten(), day); }

std::optional<QHash<QString, zdb::Value>> TDM1::GruppenZeile(zdb::Transaction& tr, int segId)
{
    zdb::Query q(tr, "SELECT * FROM SEGDATEN WHERE SEG_ID = ?");
    q.bind(0, segId);
    if (!q.open()) return std::nullopt;
    QHash<QString, zdb::Value> zeile;
    for (int i = 0; i < q.fieldCount(); ++i) zeile.insert(q.fieldName(i).toUpper(), q.field(i));
    return zeile;
}

void TDM1::InitGrid(StringGrid& grid) { ApplyStandardGridLook(grid); }

void TDM1::OpenFile(const QString& FileName) { ::OpenFile(FileName); }

int TDM1::MessageDlgPro(const QString& Msg, int DlgType, int Buttons, QWidget* ParentForm)
{
    return ::MessageDlgPro(Msg, DlgType, Buttons, ParentForm);
}
