#include "core/data/DmZefDb.h"
#include "core/data/DM1.h"
#include "core/data/KwFunktionen.h"
#include "core/data/Settings.h"
#include "platform/WaitForOther.h"
#include "shared/VarGlobal.h"
#include <QtCore/QRegularExpression>

TDBZef* DBZef = nullptr;

namespace {

constexpr int ErstesJahr = TDBZef::ErstesJahr;
constexpr int LetztesJahr = TDBZef::LetztesJahr;
constexpr int MaxPerNrLaenge = 12;   // width of the personnel number in the time tables

bool gueltigesJahr(int j) { return TDBZef::JahrMitTabellen(j); }

// Texts compare without their trailing blanks in the database.
QString ohneEndLeer(QString s)
{
    while (s.endsWith(' ')) s.chop(1);
    return s;
}

QString yyText(int yy) { return QString("%1").arg(yy, 2, 10, QChar('0')); }

// Two-digit year of a year text of two or four digits ("24" and "2024" give 24).
int kurzJahr(const QString& text)
{
    const QString t = text.trimmed();
    bool digits = (t.size() == 2 || t.size() == 4);
    for (QChar c : t) digits = digits && c.isDigit() && c.unicode() < 128;
    if (!digits) throw zdb::Error("Ungültige Jahresangabe: <" + text + ">");
    return t.right(2).toInt();
}

QString zefName(int yy) { return "Z" + yyText(yy) + "DATEN"; }
QString zpoName(int yy) { return "P" + yyText(yy) + "DATEN"; }
QString glzName(int yy) { return "GLZ" + yyText(yy) + "DATEN"; }

int pruefeJahr(int Jahr)
{
    if (!gueltigesJahr(Jahr)) throw zdb::Error("Ungültiges Jahr: " + QString::number(Jahr));
    return Jahr % 100;
}

Decimal dec(const zdb::Value& v) { return v.isNull() ? Decimal(0, 2) : v.toDecimal(2); }

// A week row that another workstation is writing at the same moment.
bool istGleichzeitig(const zdb::Error& e) { return e.isKeyViolation() || e.isConflict(); }

// Which numbers of the users and employees have no rows yet in a year's week table: one indexed
// look-up each.
QString fehlendeNummernSql(const QString& t)
{
    return "SELECT L.P FROM (SELECT CAST('' AS VARCHAR(20)) AS P FROM RDB$DATABASE "
           "UNION SELECT BEN_PERNR FROM BENDATEN WHERE BEN_PERNR IS NOT NULL "
           "UNION SELECT COALESCE(MAB_PERNR, '') FROM MABDATEN) L "
           "WHERE CHAR_LENGTH(L.P) <= 12 AND NOT EXISTS (SELECT 1 FROM " + t + " Z WHERE Z.ZEF_PERNR = L.P)";
}

// The two-digit years of a range, each once even when the range spans a century.
QList<int> jahreVon(int von, int bis)
{
    QList<int> jahre;
    QSet<int> gesehen;
    for (int j = von; j <= std::min(bis, LetztesJahr); ++j)
        if (!gesehen.contains(j % 100)) { gesehen.insert(j % 100); jahre << j % 100; }
    return jahre;
}

const QStringList kZefSpalten{"ZEF_ID", "ZEF_PERNR", "ZEF_KW", "ZEF_STATUS", "ZEF_PRUEFER", "ZEF_PRUEDAT",
                              "ZEF_SOLLSTD", "ZEF_ISTSTD", "ZEF_GLAZALT", "ZEF_GLAZNEU", "ZEF_FERIST",
                              "ZEF_FERALT", "ZEF_FERNEU"};

} // namespace

TDBZef::TDBZef(TDM1& d, QObject* parent)
    : QObject(parent), dm(d), IBQZef(d.IB1, "IBQZef"), IBQZpo(d.IB1, "IBQZpo"), IBQFet(d.IB1, "IBQFet"),
      IBQ1(d.IB1), IBQ2(d.IB1), IBQ3(d.IB1), IBQ4(d.IB1), IBQ5(d.IB1), IBQ6(d.IB1), IBQ7(d.IB1),
      IBQ8(d.IB1), IBQ9(d.IB1)
{
    Jetzt = [] { return QDateTime::currentDateTime(); };
    IBQZef.afterPost = [this](zdb::DataSet& ds) { return dm.Save(ds); };
    IBQZef.afterDelete = [this](zdb::DataSet& ds) { return dm.Save(ds); };
    IBQZpo.afterPost = [this](zdb::DataSet& ds) { return dm.Save(ds); };
    IBQZpo.afterDelete = [this](zdb::DataSet& ds) { return dm.Save(ds); };
    IBQFet.setSelectSql("SELECT * FROM FETDATEN ORDER BY FET_JAHR, FET_MONAT, FET_TAG");
}

// ---------------------------------------------------------------------------------------------
// Calendar weeks

QDate TDBZef::KwStartDatum(int Jahr, int KW) { return Kw::StartDatum(Jahr, KW); }
QDate TDBZef::KwEndDatum(int Jahr, int KW) { return Kw::EndDatum(Jahr, KW); }
int TDBZef::DatumToKw(const QDate& InDat, int& Jahr) { return Kw::DatumToKw(InDat, Jahr); }

// ---------------------------------------------------------------------------------------------
// Table names and layouts

QString TDBZef::ZefTabelle(int Jahr) { return zefName(pruefeJahr(Jahr)); }
QString TDBZef::ZpoTabelle(int Jahr) { return zpoName(pruefeJahr(Jahr)); }
QString TDBZef::GlzTabelle(int Jahr) { return glzName(pruefeJahr(Jahr)); }

QStringList TDBZef::ZpoTabellen(zdb::Transaction& tr)
{
    QStringList r;
    static const QRegularExpression form("^P([0-9]{2})DATEN$");
    zdb::Query q(tr, "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME LIKE 'P__DATEN%' "
                     "AND RDB$SYSTEM_FLAG = 0");
    for (q.open(); !q.eof(); q.next()) {
        const QRegularExpressionMatch m = form.match(q.field(0).toString().trimmed().toUpper());
        if (m.hasMatch()) r << zpoName(m.captured(1).toInt());
    }
    return r;
}

QStringList TDBZef::ZefDdl(int yy) const
{
    const QString t = zefName(yy);
    return {
        "CREATE TABLE " + t + " ("
        "ZEF_ID INTEGER NOT NULL PRIMARY KEY, ZEF_PERNR VARCHAR(12), ZEF_KW INTEGER, ZEF_STATUS INTEGER, "
        "ZEF_PRUEFER VARCHAR(30), ZEF_PRUEDAT TIMESTAMP, ZEF_SOLLSTD NUM12_2, ZEF_ISTSTD NUM12_2, "
        "ZEF_ABZSTD NUM12_2, ZEF_GLAZALT NUM12_2, ZEF_GLAZNEU NUM12_2, ZEF_FERIST NUM12_2, "
        "ZEF_FERALT NUM12_2, ZEF_FERNEU NUM12_2, "
        "CONSTRAINT " + t + "_PERKW UNIQUE (ZEF_PERNR, ZEF_KW))",
        // The booking run reads only the approved weeks, a month's among ten years of others.
        "CREATE INDEX " + t + "_STATUS ON " + t + " (ZEF_STATUS)",
    };
}

QStringList TDBZef::ZpoDdl(int yy) const
{
    const QString t = zpoName(yy);
    return {
        "CREATE TABLE " + t + " ("
        "ZPO_ID INTEGER NOT NULL PRIMARY KEY, ZPO_POS INTEGER, ZPO_PERNR VARCHAR(12), ZPO_KW INTEGER, "
        "ZPO_PPOID INTEGER, ZPO_BEZEICHNUNG VARCHAR(60), ZPO_AZEIT INTEGER, "
        "ZPO_TMO NUM12_2, ZPO_TDI NUM12_2, ZPO_TMI NUM12_2, ZPO_TDO NUM12_2, ZPO_TFR NUM12_2, "
        "ZPO_TSA NUM12_2, ZPO_TSO NUM12_2, ZPO_TSUMME NUM12_2, ZPO_SPKM NUM12_2, ZPO_SPAUTO NUM12_2, "
        "ZPO_SPBAHN NUM12_2, ZPO_SPESSEN NUM12_2, ZPO_SPREP NUM12_2, ZPO_SPSUMME NUM12_2)",
        "CREATE INDEX " + t + "_PERKW ON " + t + " (ZPO_PERNR, ZPO_KW, ZPO_POS)",
        // The biggest of the three: each new line looks up the highest key.
        "CREATE DESCENDING INDEX " + t + "_IDDESC ON " + t + " (ZPO_ID)",
    };
}

QStringList TDBZef::GlzDdl(int yy) const
{
    const QString t = glzName(yy);
    return {
        "CREATE TABLE " + t + " ("
        "GLZ_ID INTEGER NOT NULL PRIMARY KEY, GLZ_PERNR VARCHAR(12), GLZ_KW INTEGER, GLZ_DATUM DATE, "
        "GLZ_START TIME, GLZ_MITTAG TIME, GLZ_ENDE TIME, GLZ_KPLUS TIME, GLZ_KMINUS TIME, GLZ_SUMME TIME)",
        "CREATE INDEX " + t + "_PERKW ON " + t + " (GLZ_PERNR, GLZ_KW, GLZ_DATUM)",
        // Each new day looks up the highest key (TDM1::NextId).
        "CREATE DESCENDING INDEX " + t + "_IDDESC ON " + t + " (GLZ_ID)",
    };
}

QSet<QString> TDBZef::TabellenNamen(const QStringList& gesucht)
{
    // Only the names asked for, each looked up by name: a firm's database holds thousands of
    // project cost tables, whose names would all be read at every start.
    QSet<QString> namen;
    if (gesucht.isEmpty()) return namen;
    IBQ1.close();
    QStringList platz;
    for (int i = 0; i < gesucht.size(); ++i) platz << "?";
    IBQ1.setSql("SELECT TRIM(RDB$RELATION_NAME) AS NAME FROM RDB$RELATIONS WHERE RDB$RELATION_NAME IN (" +
                platz.join(", ") + ")");
    for (int i = 0; i < gesucht.size(); ++i) IBQ1.bind(i, gesucht[i].toUpper());
    for (IBQ1.open(); !IBQ1.eof(); IBQ1.next()) namen.insert(IBQ1.field(0).toString().toUpper());
    IBQ1.close();
    return namen;
}

bool TDBZef::ErstelleTabelle(QSet<QString>& namen, const QString& name, const QStringList& ddl)
{
    return ErstelleTabellen(namen, {{name, ddl}}).contains(name.toUpper());
}

QSet<QString> TDBZef::ErstelleTabellen(QSet<QString>& namen, const QList<std::pair<QString, QStringList>>& tabellen)
{
    QList<std::pair<QString, QStringList>> fehlend;
    for (const auto& t : tabellen)
        if (!namen.contains(t.first.toUpper())) fehlend << t;
    QSet<QString> erstellt;
    if (fehlend.isEmpty()) return erstellt;

    zdb::Transaction& tr = dm.IB1;
    auto ausfuehren = [&](const QStringList& ddl) {
        for (const QString& s : ddl) {
            IBQ1.close();
            IBQ1.setSql(s);
            IBQ1.exec();
        }
    };
    // All missing tables in one go: a commit after DDL costs far more than the DDL itself.
    try {
        for (const auto& t : fehlend) ausfuehren(t.second);
        tr.commitRetaining();
        for (const auto& t : fehlend) {
            namen.insert(t.first.toUpper());
            erstellt.insert(t.first.toUpper());
        }
        return erstellt;
    } catch (const zdb::Error&) {
        // Another workstation may be creating some of them at the same moment. Undo ours and go
        // table by table, taking as done what is there by now.
        tr.rollback();
    }
    for (const auto& t : fehlend) {
        const QString name = t.first.toUpper();
        for (int versuch = 1;; ++versuch) {
            namen.unite(TabellenNamen({name}));
            if (namen.contains(name)) break;
            try {
                ausfuehren(t.second);
                tr.commitRetaining();
                namen.insert(name);
                erstellt.insert(name);
                break;
            } catch (const zdb::Error& e) {
                tr.rollback();
                namen.unite(TabellenNamen({name}));
                if (namen.contains(name)) break;
                if (!istGleichzeitig(e)) throw;
                // Another workstation is creating it at this moment and has not committed yet.
                // Its start finishes the table; ours goes on without it rather than end.
                if (versuch >= 5) break;
                waitForOther(100 * versuch);
            }
        }
    }
    return erstellt;
}

void TDBZef::ErgaenzeFolgen(const QStringList& tabellen)
{
    QStringList folgen;
    for (const QString& t : tabellen) folgen << TDM1::KeySequence(t);
    const auto vorhanden = [&] {
        QSet<QString> da;
        QStringList platz;
        for (int i = 0; i < folgen.size(); ++i) platz << "?";
        IBQ1.close();
        IBQ1.setSql("SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME IN (" + platz.join(", ") + ")");
        for (int i = 0; i < folgen.size(); ++i) IBQ1.bind(i, folgen[i]);
        for (IBQ1.open(); !IBQ1.eof(); IBQ1.next()) da.insert(IBQ1.field(0).toString());
        IBQ1.close();
        return da;
    };
    if (folgen.isEmpty()) return;
    QSet<QString> da = vorhanden();
    zdb::Transaction& tr = dm.IB1;
    for (const QString& f : folgen) {
        if (da.contains(f)) continue;
        // A new sequence starts at 0: its first key is lifted past the table's rows.
        for (int versuch = 1;; ++versuch) {
            try {
                IBQ1.close();
                IBQ1.setSql("CREATE SEQUENCE " + f);
                IBQ1.exec();
                tr.commitRetaining();
                break;
            } catch (const zdb::Error& e) {
                tr.rollback();
                // Another workstation made it at the same moment.
                da = vorhanden();
                if (da.contains(f)) break;
                if (!istGleichzeitig(e) || versuch >= 5) throw;
                waitForOther(100 * versuch);
            }
        }
        da.insert(f);
    }
}

void TDBZef::SchreibeStartSetting(int nr, const QString& wert)
{
    // Two workstations starting at the same moment both want to write the row. The update is
    // conditional on the value just read: one of them writes; the other finds the row changed
    // (no row updated) or still held (a conflict), reads it again and keeps what it finds when
    // that does as well: any year in the first year (60), a year not below ours in the last (61).
    const int jahr = wert.toInt();
    const auto genuegt = [&](int j) { return gueltigesJahr(j) && (nr != 61 || j >= jahr); };
    zdb::Transaction& tr = dm.IB1;
    for (int versuch = 1;; ++versuch) {
        const zdb::Value alt = zdb::selectValue(tr, "SELECT SYS_PARWERT FROM SYSDATEN WHERE SYS_ID = ?", {nr});
        bool ok = false;
        const Decimal d = Decimal::parse(alt.toString().trimmed(), &ok);
        if (ok && d.rescaled(0).rescaled(d.scale()) == d && genuegt(int(d.toInt()))) break;
        bool geschrieben = false;
        try {
            tr.savepoint("ZEF_SYS");
            geschrieben = zdb::execute(tr, "UPDATE SYSDATEN SET SYS_PARWERT = ? WHERE SYS_ID = ? AND SYS_PARWERT IS NOT DISTINCT FROM ?",
                                       {wert, nr, alt}) == 1;
            tr.releaseSavepoint("ZEF_SYS");
        } catch (const zdb::Error& e) {
            tr.rollbackToSavepoint("ZEF_SYS");
            tr.releaseSavepoint("ZEF_SYS");
            if (!istGleichzeitig(e)) throw;
        }
        if (geschrieben) {
            tr.commitRetaining();
            break;
        }
        // Still held there after a while: that workstation writes the same year.
        if (versuch >= 8) break;
        waitForOther(50 * versuch);
    }
    if (!dm.IBQSys.hasPendingUpdates()) dm.IBQSys.refresh();
}

bool TDBZef::TabelleExistiert(const QString& name)
{
    return zdb::relationExists(IBQ1.transaction(), name);
}

void TDBZef::CheckZefFil(const QString& Jahr)
{
    const int yy = kurzJahr(Jahr);
    if (TabelleExistiert(zefName(yy))) return;
    QSet<QString> namen;
    if (ErstelleTabelle(namen, zefName(yy), ZefDdl(yy))) ErgaenzeFolgen({zefName(yy)});
}

void TDBZef::CheckGlazFil(const QString& Jahr)
{
    const int yy = kurzJahr(Jahr);
    // The list of all table names is long in a firm with thousands of project cost tables.
    if (TabelleExistiert(glzName(yy))) return;
    QSet<QString> namen;
    if (ErstelleTabelle(namen, glzName(yy), GlzDdl(yy))) ErgaenzeFolgen({glzName(yy)});
}

void TDBZef::SetZefJahr(const QString& Jahr)
{
    const QString t = zefName(kurzJahr(Jahr));
    IBQZef.close();
    IBQZef.setSelectSql("SELECT * FROM " + t);
    IBQZef.setUpdateTable(t, "ZEF_ID", kZefSpalten);
}

// ---------------------------------------------------------------------------------------------
// The yearly tables and the week rows

QStringList TDBZef::PersonalNummern()
{
    // The empty number first, then the users' numbers, then the employees' (a null number is
    // the empty text); each number once, whatever its letter case. Trailing blanks do not count
    // in the database's comparison of texts, so they do not make another number here either.
    QStringList liste{QString()};
    QSet<QString> gesehen{QString()};
    auto add = [&](const QString& nr) {
        if (nr.size() > MaxPerNrLaenge) return;   // cannot stand in the time tables
        const QString key = ohneEndLeer(nr).toUpper();
        if (gesehen.contains(key)) return;
        gesehen.insert(key);
        liste << nr;
    };
    IBQ2.close();
    IBQ2.setSql("SELECT BEN_PERNR FROM BENDATEN WHERE BEN_PERNR IS NOT NULL ORDER BY BEN_NAME, BEN_ID");
    for (IBQ2.open(); !IBQ2.eof(); IBQ2.next()) add(IBQ2.field(0).toString());
    IBQ2.close();
    IBQ2.setSql("SELECT MAB_PERNR FROM MABDATEN ORDER BY MAB_NAME, MAB_ID");
    for (IBQ2.open(); !IBQ2.eof(); IBQ2.next()) add(IBQ2.field(0).toString());
    IBQ2.close();
    return liste;
}

void TDBZef::WochenZeilenErgaenzen(int yy, const QStringList& liste)
{
    const QString t = zefName(yy);
    zdb::Transaction& tr = dm.IB1;
    const QString fehlendSql = fehlendeNummernSql(t);
    // A number's 53 rows, keys counting up from ID0: its first week on its own, then weeks 2 to
    // 53. The first weeks of all new numbers are written before the other weeks, so that they lie
    // together: the check at every start, whether a number has rows in a year, reads far fewer
    // pages of each of ten years' tables than with each number's weeks one after the other.
    const QString ersteWocheSql =
        "INSERT INTO " + t + " (ZEF_PERNR, ZEF_ID, ZEF_KW, ZEF_STATUS, ZEF_SOLLSTD, ZEF_ISTSTD, "
        "ZEF_GLAZALT, ZEF_GLAZNEU, ZEF_FERALT, ZEF_FERNEU) VALUES (?, ?, 1, 0, 0, 0, 0, 0, 0, 0)";
    const QString einfuegenSql =
        "EXECUTE BLOCK (P VARCHAR(12) = ?, ID0 INTEGER = ?) AS "
        "DECLARE K INTEGER = 2; "
        "BEGIN "
        "  WHILE (K <= 53) DO BEGIN "
        "    INSERT INTO " + t + " (ZEF_ID, ZEF_PERNR, ZEF_KW, ZEF_STATUS, ZEF_SOLLSTD, ZEF_ISTSTD, "
        "      ZEF_GLAZALT, ZEF_GLAZNEU, ZEF_FERALT, ZEF_FERNEU) "
        "    VALUES (:ID0 + :K - 1, :P, :K, 0, 0, 0, 0, 0, 0, 0); "
        "    K = K + 1; "
        "  END "
        "END";

    for (int versuch = 1;; ++versuch) {
        IBQ2.close();
        IBQ2.setSql(fehlendSql);
        QSet<QString> fehlend;
        for (IBQ2.open(); !IBQ2.eof(); IBQ2.next()) fehlend.insert(ohneEndLeer(IBQ2.field(0).toString()));
        IBQ2.close();
        if (fehlend.isEmpty()) return;
        QStringList neu;
        for (const QString& nr : liste)
            if (fehlend.contains(ohneEndLeer(nr))) neu << nr;
        if (neu.isEmpty()) return;

        try {
            tr.savepoint("ZEF_FUELLEN");
            // Each statement once for every new number: the number, then its first key, from one
            // block of 53 keys for each number.
            const qint64 erster = dm.NextId(t, "ZEF_ID", 53 * int(neu.size()));
            for (const QString& sql : {ersteWocheSql, einfuegenSql}) {
                IBQ2.setSql(sql);
                IBQ2.prepare();
                qint64 next = erster;
                for (const QString& nr : neu) {
                    IBQ2.bind(0, nr).bind(1, next);
                    IBQ2.exec();
                    next += 53;
                }
            }
            tr.releaseSavepoint("ZEF_FUELLEN");
            tr.commitRetaining();
            return;
        } catch (const zdb::Error& e) {
            if (!istGleichzeitig(e)) throw;
            // Another workstation prepared the same year at the same moment: read again.
            tr.rollbackToSavepoint("ZEF_FUELLEN");
            tr.releaseSavepoint("ZEF_FUELLEN");
            if (versuch >= 5) return;   // it is still busy there; its rows will do
            waitForOther(100 * versuch);
        }
    }
}

void TDBZef::CheckZeitErfassTabellen(bool ZefTab, bool ZefPerNr)
{
    const int naechstesJahr = Jetzt().date().year() + 1;

    // A setting that is empty, not a whole number or no usable year counts as empty.
    auto jahrAusSetting = [](int nr) -> std::optional<int> {
        const int j = Settings::toInt(nr, 0);
        if (gueltigesJahr(j)) return j;
        return std::nullopt;
    };
    if (Settings::rowExists(60)) {
        if (std::optional<int> j = jahrAusSetting(60))
            ZefStartJahr = *j;
        else {   // a year another workstation has just written there does as well
            SchreibeStartSetting(60, "1999");
            ZefStartJahr = jahrAusSetting(60).value_or(1999);
        }
    }
    if (Settings::rowExists(61)) {
        ZefEndJahr = jahrAusSetting(61).value_or(ZefStartJahr);
        if (ZefEndJahr < naechstesJahr) {
            SchreibeStartSetting(61, QString::number(naechstesJahr));
            ZefEndJahr = std::max(naechstesJahr, jahrAusSetting(61).value_or(naechstesJahr));
        }
    }
    if (!gueltigesJahr(ZefStartJahr)) return;
    const QList<int> jahre = jahreVon(ZefStartJahr, ZefEndJahr);

    QStringList jahresTabellen;
    for (int yy : jahre) jahresTabellen << zefName(yy) << zpoName(yy) << glzName(yy);
    QSet<QString> namen = TabellenNamen(jahresTabellen);
    if (ZefTab) {
        QList<std::pair<QString, QStringList>> tabellen;
        for (int yy : jahre) {
            tabellen.append({zefName(yy), ZefDdl(yy)});
            tabellen.append({zpoName(yy), ZpoDdl(yy)});
            tabellen.append({glzName(yy), GlzDdl(yy)});
        }
        const QSet<QString> erstellt = ErstelleTabellen(namen, tabellen);
        for (int yy : jahre)
            if (erstellt.contains(zefName(yy))) ZefPerNr = true;
    }
    // Each year's tables with their sequences, also those of years made before there were any.
    QStringList mitFolge;
    for (const QString& t : jahresTabellen)
        if (namen.contains(t)) mitFolge << t;
    ErgaenzeFolgen(mitFolge);
    if (!ZefPerNr) return;

    const QStringList liste = PersonalNummern();
    for (int yy : jahre)
        if (namen.contains(zefName(yy))) WochenZeilenErgaenzen(yy, liste);
}

std::vector<std::function<void()>> TDBZef::WochenZeilenVorlesen(TDM1& dm)
{
    // The year range as the check will find it (it may still raise the end to next year, whose
    // table is then new and small); a year without its week table has nothing to read.
    const int von = Settings::toInt(60, 0);
    if (!gueltigesJahr(von)) return {};
    const int bis = std::max(Settings::toInt(61, von), QDate::currentDate().year() + 1);
    std::vector<std::function<void()>> schritte;
    for (int yy : jahreVon(von, bis))
        schritte.push_back([&dm, t = zefName(yy)] {
            if (!zdb::relationExists(dm.IB1, t)) return;
            zdb::Query q(dm.IB1, fehlendeNummernSql(t));
            for (q.open(); !q.eof(); q.next()) {}
        });
    return schritte;
}

// ---------------------------------------------------------------------------------------------
// Personnel numbers of the week rows

std::optional<QString> TDBZef::WochenPerNr(int Jahr, const QString& PerNr)
{
    const QString t = ZefTabelle(Jahr);
    // The exact number through the index first; trailing blanks do not count there either.
    IBQ5.close();
    IBQ5.setSql("SELECT FIRST 1 ZEF_PERNR FROM " + t + " WHERE ZEF_PERNR = ?");
    IBQ5.bind(0, PerNr);
    if (IBQ5.open()) {
        const QString nr = IBQ5.field(0).toString();
        IBQ5.close();
        return nr;
    }
    IBQ5.close();
    IBQ5.setSql("SELECT FIRST 1 ZEF_PERNR FROM " + t + " WHERE UPPER(ZEF_PERNR) = UPPER(?) ORDER BY ZEF_ID");
    IBQ5.bind(0, PerNr);
    std::optional<QString> nr;
    if (IBQ5.open()) nr = IBQ5.field(0).toString();
    IBQ5.close();
    return nr;
}

int TDBZef::StartWoche(const QString& PerNr, int& Jahr)
{
    Jahr = 1999;
    int kw = 1;
    // The employee of exactly this number before one that differs only in letter case.
    IBQ6.close();
    IBQ6.setSql("SELECT FIRST 1 MAB_STARTZEF, MAB_EINTRITT FROM MABDATEN WHERE UPPER(MAB_PERNR) = UPPER(?) "
                "ORDER BY CASE WHEN MAB_PERNR = ? THEN 0 ELSE 1 END, MAB_ID");
    IBQ6.bind(0, PerNr).bind(1, PerNr);
    if (IBQ6.open()) {
        QDate start = IBQ6.field("MAB_STARTZEF").toDate();
        if (!start.isValid()) start = IBQ6.field("MAB_EINTRITT").toDate();
        if (start.isValid()) kw = Kw::DatumToKw(start, Jahr);
    }
    IBQ6.close();
    return kw;
}

// ---------------------------------------------------------------------------------------------
// Target hours and balances

int TDBZef::JahrAusKurz(int yy) const
{
    // The year of the range with these two digits; outside the range the 21st century.
    if (gueltigesJahr(ZefStartJahr))
        for (int j = ZefStartJahr; j <= std::min(ZefEndJahr, LetztesJahr); ++j)
            if (j % 100 == yy) return j;
    return 2000 + yy;
}

void TDBZef::SollZeitGenerieren(int Jahr, const QString& PerNrEingabe)
{
    const QString t = ZefTabelle(Jahr);
    const std::optional<QString> gespeichert = WochenPerNr(Jahr, PerNrEingabe);
    if (!gespeichert) return;   // no week rows for the number: nothing to write
    const QString PerNr = *gespeichert;
    const bool GlazHart = Settings::toInt(6, 0) != 0;

    Kw::SollGrundlagen g;
    // The weekly hours as stored now: another workstation may have changed them since the last run.
    g.wochenStunden = [zeiten = dm.WochenZeiten()](const QDate& d) { return TDM1::WochenStunden(zeiten, d); };

    IBQ9.close();
    IBQ9.setSql("SELECT FET_JAHR, FET_MONAT, FET_TAG, FET_HALBTAG FROM FETDATEN "
                "WHERE FET_JAHR IN (0, ?, ?, ?)");
    IBQ9.bind(0, Jahr - 1).bind(1, Jahr).bind(2, Jahr + 1);
    for (IBQ9.open(); !IBQ9.eof(); IBQ9.next()) {
        const int fj = int(IBQ9.field("FET_JAHR").toInt());
        const int key = Kw::SollGrundlagen::Feiertagskey(fj, int(IBQ9.field("FET_MONAT").toInt()),
                                                         int(IBQ9.field("FET_TAG").toInt()));
        // A year's own row goes before an every-year row of the same day; both are kept apart by key.
        if (!g.feiertage.contains(key)) g.feiertage.insert(key, IBQ9.field("FET_HALBTAG").toBool());
    }
    IBQ9.close();

    IBQ9.setSql("SELECT A.ANS_SDATUM, A.ANS_EDATUM, A.ANS_PROZENT FROM ANSDATEN A "
                "JOIN MABDATEN M ON A.ANS_MABID = M.MAB_ID WHERE M.MAB_ID = (SELECT FIRST 1 MAB_ID FROM MABDATEN "
                "WHERE UPPER(MAB_PERNR) = UPPER(?) ORDER BY CASE WHEN MAB_PERNR = ? THEN 0 ELSE 1 END, MAB_ID) "
                "ORDER BY A.ANS_SDATUM, A.ANS_ID");
    IBQ9.bind(0, PerNr).bind(1, PerNr);
    for (IBQ9.open(); !IBQ9.eof(); IBQ9.next())
        g.anstellungen.push_back({IBQ9.field("ANS_SDATUM").toDate(), IBQ9.field("ANS_EDATUM").toDate(),
                                  dec(IBQ9.field("ANS_PROZENT"))});
    IBQ9.close();

    IBQ8.close();
    IBQ8.setSql("UPDATE " + t + " SET ZEF_SOLLSTD = ? WHERE ZEF_PERNR = ? AND ZEF_KW = ?");
    IBQ8.prepare();
    const int wochen = Kw::AnzahlWochen(Jahr);
    for (int kw = 1; kw <= wochen; ++kw) {
        IBQ8.bind(0, Kw::SollStunden(Jahr, kw, g)).bind(1, PerNr).bind(2, kw);
        IBQ8.exec();
    }
    IBQ8.close();
    dm.IB1.commitRetaining();

    UpdateGlazFerienJahr(PerNr, Jahr, 1, GlazHart);
}

void TDBZef::UpdateGlazFerien(const QString& PerNr, const QString& JahrStr, int AktKw, bool GlazHart)
{
    UpdateGlazFerienJahr(PerNr, JahrAusKurz(kurzJahr(JahrStr)), AktKw, GlazHart);
}

void TDBZef::UpdateGlazFerienJahr(const QString& PerNrEingabe, int Jahr, int AktKw, bool GlazHart)
{
    const QString t = ZefTabelle(Jahr);
    const std::optional<QString> gespeichert = WochenPerNr(Jahr, PerNrEingabe);
    if (!gespeichert) return;
    const QString PerNr = *gespeichert;

    // Start of the employee's time recording: its ISO week; without a date week 1 of 1999.
    int startJahr = 1999;
    const int startKw = StartWoche(PerNr, startJahr);

    struct Zeile {
        qint64 id;
        int kw;
        Decimal soll, ist, abz, glazAlt, glazNeu, ferIst, ferAlt, ferNeu;
        bool ferIstGesetzt;
    };
    std::vector<Zeile> zeilen;
    IBQ7.close();
    IBQ7.setSql("SELECT ZEF_ID, ZEF_KW, ZEF_SOLLSTD, ZEF_ISTSTD, ZEF_ABZSTD, ZEF_GLAZALT, ZEF_GLAZNEU, "
                "ZEF_FERIST, ZEF_FERALT, ZEF_FERNEU FROM " + t +
                " WHERE ZEF_PERNR = ? AND ZEF_KW >= ? ORDER BY ZEF_KW");
    IBQ7.bind(0, PerNr).bind(1, AktKw);
    for (IBQ7.open(); !IBQ7.eof(); IBQ7.next()) {
        const zdb::Value ferIst = IBQ7.field("ZEF_FERIST");
        zeilen.push_back({IBQ7.field("ZEF_ID").toInt(), int(IBQ7.field("ZEF_KW").toInt()),
                          dec(IBQ7.field("ZEF_SOLLSTD")), dec(IBQ7.field("ZEF_ISTSTD")),
                          dec(IBQ7.field("ZEF_ABZSTD")), dec(IBQ7.field("ZEF_GLAZALT")),
                          dec(IBQ7.field("ZEF_GLAZNEU")), dec(ferIst), dec(IBQ7.field("ZEF_FERALT")),
                          dec(IBQ7.field("ZEF_FERNEU")), !ferIst.isNull()});
    }
    IBQ7.close();
    if (zeilen.empty() || zeilen.front().kw != AktKw) return;

    const int wochen = Kw::AnzahlWochen(Jahr);
    const QDateTime jetzt = Jetzt();
    auto zaehlt = [&](const Zeile& z) {
        if (z.kw > wochen) return false;
        // From the end of the week's Monday on.
        if (jetzt < QDateTime(Kw::StartDatum(Jahr, z.kw), QTime(23, 59, 59, 999))) return false;
        if (Jahr < startJahr || (Jahr == startJahr && z.kw < startKw)) return false;
        return !z.ist.isZero() || GlazHart;
    };
    // Flextime after the week and payout; holiday after the week.
    auto abschluss = [&](Zeile& z) {
        Decimal glaz = z.glazAlt;
        if (zaehlt(z)) glaz += z.ist - z.soll;
        z.glazNeu = (glaz - z.abz).rescaled(2);
        z.ferNeu = (z.ferIstGesetzt && !z.ferIst.isZero()) ? (z.ferAlt - z.ferIst).rescaled(2) : z.ferAlt;
    };

    IBQ8.close();
    IBQ8.setSql("UPDATE " + t + " SET ZEF_GLAZALT = ?, ZEF_GLAZNEU = ?, ZEF_FERALT = ?, ZEF_FERNEU = ? "
                "WHERE ZEF_ID = ?");
    IBQ8.prepare();
    auto schreibe = [&](const Zeile& z) {
        IBQ8.bind(0, z.glazAlt).bind(1, z.glazNeu).bind(2, z.ferAlt).bind(3, z.ferNeu).bind(4, z.id);
        IBQ8.exec();
    };

    Zeile& erste = zeilen.front();
    if (AktKw == 1) {
        // Week 1 carries the opening balances of the year; its end balances are recomputed.
        abschluss(erste);
        schreibe(erste);
    }
    Decimal glaz = erste.glazNeu, fer = erste.ferNeu;
    for (size_t i = 1; i < zeilen.size(); ++i) {
        Zeile& z = zeilen[i];
        z.glazAlt = glaz;
        z.ferAlt = fer;
        abschluss(z);
        schreibe(z);
        glaz = z.glazNeu;
        fer = z.ferNeu;
    }
    IBQ8.close();
    dm.IB1.commitRetaining();
    if (IBQZef.isOpen()) IBQZef.refresh();
}

void TDBZef::WochenNeuLesen()
{
    if (IBQZef.isOpen() && !IBQZef.hasPendingUpdates()) IBQZef.refresh();
    emit WochenGeaendert();
}
