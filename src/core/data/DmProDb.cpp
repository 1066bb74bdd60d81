/*
 * Configures the project and customer datasets, creates the cost tables and computes project sums
 * and free numbers. Bookings lie in one table per project (P42KOSTEN) and one per year
 * (J2024KOSTEN); their names are built and checked in one place each, and the tables and indexes
 * are made in short transactions of their own, as other workstations may be making the same ones.
 * A project's sums exist twice, one project at a time (BebBetrag) and for a whole selection
 * (ProjektWerte); both value positions through PositionsWert and must keep the same rules. Scratch
 * queries are shared between methods, so a result left open in one may be closed by the next call.
 */
#include "core/data/DmProDb.h"
#include "core/data/Surcharge.h"
#include "core/data/DM1.h"
#include "platform/WaitForOther.h"
#include "shared/VarGlobal.h"
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <algorithm>
#include <vector>

TDBPro* DBPro = nullptr;

namespace {

// A SUM over no rows is NULL; here it becomes 0.00, so that callers can add without testing.
Decimal dec(const zdb::Value& v) { return v.isNull() ? Decimal(0, 2) : v.toDecimal(2); }

// A whole number of plain digits, as table names take it.
bool nurZiffern(const QString& t)
{
    // The loop below finds no wrong character in an empty text and would accept it.
    if (t.isEmpty()) return false;
    // Compares character codes because QChar::isDigit also accepts the digits of other scripts.
    // Signs, blanks and points fail as well.
    for (QChar c : t)
        if (c.unicode() < '0' || c.unicode() > '9') return false;
    return true;
}

// The columns of both cost tables, after their prefix (%1), with their types: %2 whole numbers,
// %3 and %4 texts of 12 and 60 characters, %5 a date.
const char* const kKostenSpalten =
    "%1_ID %2 NOT NULL, %1_PERNR %3, %1_JAHR %2, %1_KW %2, "
    "%1_ZPOID %2, %1_BEZEICHNUNG %4, %1_PPOID %2, %1_AZEIT NUM12_2, %1_STD NUM12_2, "
    "%1_STDSATZ1 NUM12_2, %1_STDSATZ2 NUM12_2, %1_SPESEN %2, %1_KOSTEN NUM12_2, %1_BUCHDAT %5";

} // namespace

TDBPro::TDBPro(TDM1& d, QObject* parent)
    : QObject(parent), dm(d),
      IBQKnr(d.IB1, "IBQKnr"), IBQPro(d.IB1, "IBQPro"), IBQApp(d.IB1, "IBQApp"), IBQEts(d.IB1, "IBQEts"),
      IBQPrs(d.IB1, "IBQPrs"), IBQZam(d.IB1, "IBQZam"), IBQHwk(d.IB1, "IBQHwk"), IBQDlk(d.IB1, "IBQDlk"),
      IBQTpl(d.IB1, "IBQTpl"), IBQRec(d.IB1, "IBQRec"),
      IBQPst(d.IB1, "IBQPst"), IBQDst(d.IB1, "IBQDst"), IBQHst(d.IB1, "IBQHst"), IBQPpo(d.IB1, "IBQPpo"),
      IBQKpo(d.IB1, "IBQKpo"), IBQZep(d.IB1, "IBQZep"), IBQBeb(d.IB1, "IBQBeb"), IBQVsp(d.IB1, "IBQVsp"),
      IBQPot(d.IB1, "IBQPot"), IBQZap(d.IB1, "IBQZap"), IBQPko(d.IB1, "IBQPko"), IBQAEts(d.IB1, "IBQAEts"),
      IBQARec(d.IB1, "IBQARec"), IBQRet(d.IB1, "IBQRet"),
      IBQ1(d.IB1), IBQ2(d.IB1), IBQ3(d.IB1), IBQ4(d.IB1), IBQ5(d.IB1),
      IBQT1(d.IB1), IBQT2(d.IB1), IBQT3(d.IB1), IBQT4(d.IB1), IBQT5(d.IB1)
{
    // One line of the table below: the dataset, its table, its key column and the columns written
    // back.
    struct Bearbeitet {
        zdb::DataSet* ds;
        const char* tabelle;
        const char* schluessel;
        QStringList spalten;
    };
    // The rows are read with SELECT *, but only the columns listed here are saved. A new editable
    // column must be added here, or its edits do not reach the database.
    const std::vector<Bearbeitet> bearbeitet{
        {&IBQKnr, "KNRDATEN", "KNR_ID",
         {"KNR_ID", "KNR_IDOLD", "KNR_NUMMER", "KNR_FIRMA", "KNR_ZUSATZ", "KNR_STRASSE", "KNR_PLZ", "KNR_ORT",
          "KNR_TEL", "KNR_FAX", "KNR_EMAIL", "KNR_URL", "KNR_INFO", "KNR_ETSID1", "KNR_ETSID2", "KNR_MODNAME",
          "KNR_MODDAT", "KNR_LOGO", "KNR_FLOGO"}},
        {&IBQPro, "PRODATEN", "PRO_ID",
         {"PRO_ID", "PRO_KNRID", "PRO_NUMMER", "PRO_BEZEICHNUNG", "PRO_MABID", "PRO_PSTID", "PRO_APPID",
          "PRO_ZAMID", "PRO_PRSID", "PRO_BSTNUMMER", "PRO_KNREFERENZ", "PRO_RECKONID", "PRO_RECKOPID",
          "PRO_DATVERTRAG", "PRO_DATSTARTDL", "PRO_DATENDEDL", "PRO_DATPROENDE", "PRO_DATTEUERUNG",
          "PRO_ZFRIST", "PRO_RECTEXT", "PRO_KOSTENDACH"}},
        {&IBQApp, "APPDATEN", "APP_ID", {"APP_ID", "APP_BEZEICHNUNG"}},
        {&IBQEts, "ETSDATEN", "ETS_ID", {"ETS_ID", "ETS_IDOLD", "ETS_NAME", "ETS_ANSATZ"}},
        {&IBQPrs, "PRSDATEN", "PRS_ID", {"PRS_ID", "PRS_BEZEICHNUNG"}},
        {&IBQZam, "ZAMDATEN", "ZAM_ID", {"ZAM_ID", "ZAM_BEZEICHNUNG"}},
        {&IBQHwk, "HWKDATEN", "HWK_ID",
         {"HWK_ID", "HWK_BETRAG", "HWK_DATUM", "HWK_HSTID", "HWK_KONID", "HWK_PPOID", "HWK_PROID", "HWK_TEXT"}},
        {&IBQDlk, "DLKDATEN", "DLK_ID",
         {"DLK_ID", "DLK_BETRAG", "DLK_DSTID", "DLK_EDATUM", "DLK_MABID", "DLK_PPOID", "DLK_PROID", "DLK_SDATUM",
          "DLK_STUNDEN", "DLK_TEXT"}},
        {&IBQTpl, "TPLDATEN", "TPL_ID", {"TPL_ID", "TPL_DATUM", "TPL_NUMMER", "TPL_PROID", "TPL_TEXT"}},
        {&IBQRec, "RECDATEN", "REC_ID",
         {"REC_ID", "REC_ZAPID", "REC_POS", "REC_BETRAG", "REC_EPREIS", "REC_ANZAHL", "REC_EINHEIT", "REC_TEXT",
          "REC_POSTYP", "REC_REI", "REC_FAKTOR", "REC_TAG"}},
    };
    for (const Bearbeitet& b : bearbeitet) {
        // Copied into strings that the hook captures by value; the list itself is gone when the
        // constructor ends.
        const QString tabelle = b.tabelle, schluessel = b.schluessel;
        b.ds->setSelectSql("SELECT * FROM " + tabelle);
        b.ds->setUpdateTable(tabelle, schluessel, b.spalten);
        b.ds->afterInsert = [this, tabelle, schluessel](zdb::DataSet& ds) {
            ds.setField(schluessel, dm.NextId(tabelle, schluessel));
        };
        // General save hooks; the post hook of IBQKnr is replaced after the loop and so has to be
        // assigned later than this.
        b.ds->afterPost = [this](zdb::DataSet& ds) { return dm.Save(ds); };
        b.ds->afterDelete = [this](zdb::DataSet& ds) { return dm.Save(ds); };
    }
    // A customer carries who saved it last and when.
    IBQKnr.afterPost = [this](zdb::DataSet& ds) {
        // The ds.post() below runs this same hook again. The flag makes the inner run return at
        // once: without it the stamping would call itself without end, and the row would be saved
        // before the outer run is through.
        if (m_stempeln) return true;
        // Without pending changes or without a current row there is nothing to stamp; the save
        // below runs all the same.
        if (ds.hasPendingUpdates() && ds.recNo() >= 0) {
            m_stempeln = true;
            ds.setField("KNR_MODDAT", QDateTime::currentDateTime());
            ds.setField("KNR_MODNAME", AktPwLogin);
            ds.post();
            m_stempeln = false;
        }
        // Stores the user's edits and the stamp together, in one save unit.
        return dm.Save(ds);
    };

    IBQPst.setSelectSql("SELECT * FROM PSTDATEN");
    IBQDst.setSelectSql("SELECT * FROM DSTDATEN");
    IBQHst.setSelectSql("SELECT * FROM HSTDATEN");
    IBQPpo.setSelectSql("SELECT * FROM PPODATEN");
    IBQKpo.setSelectSql("SELECT PPO_ID, PPO_POS || '; ' || COALESCE(PPO_BEZEICHNUNG, '') AS TITEL FROM PPODATEN "
                        "ORDER BY PPO_POS NULLS LAST");
    // The inner joins leave out time entries without an existing position or project, whereas the
    // left join keeps those of a project without a customer; KNR_FIRMA is then NULL.
    IBQZep.setSelectSql("SELECT Z.ZEP_ID, Z.ZEP_PPOID, P.PRO_NUMMER, P.PRO_BEZEICHNUNG, P.PRO_ID, O.PPO_ID, "
                        "O.PPO_POS, O.PPO_BEZEICHNUNG, K.KNR_FIRMA FROM ZEPDATEN Z "
                        "JOIN PPODATEN O ON Z.ZEP_PPOID = O.PPO_ID "
                        "JOIN PRODATEN P ON O.PPO_PROID = P.PRO_ID "
                        "LEFT JOIN KNRDATEN K ON P.PRO_KNRID = K.KNR_ID "
                        "ORDER BY P.PRO_NUMMER NULLS LAST, O.PPO_POS NULLS LAST");
    IBQBeb.setSelectSql("SELECT * FROM BEBDATEN");
    IBQVsp.setSelectSql("SELECT * FROM VSPDATEN");
    // The same table as IBQVsp, as a second dataset with its own current row and its own state.
    IBQPot.setSelectSql("SELECT * FROM VSPDATEN");
    IBQZap.setSelectSql("SELECT * FROM ZAPDATEN");
    IBQARec.setSelectSql("SELECT * FROM RECDATEN");
    IBQRet.setSelectSql("SELECT * FROM RETDATEN ORDER BY RET_ID");
    IBQAEts.setSelectSql("SELECT ETS_ID, ETS_ANSATZ, ETS_NAME FROM ETSDATEN ORDER BY ETS_NAME");

    // Customers, projects and orders grow with the firm: read when a window first needs them.
    for (zdb::DataSet* ds : {&IBQKnr, &IBQPro, &IBQTpl})
        ds->openLazily();
    // Short reference lists, read at once. Datasets in neither loop, such as IBQHwk or IBQZap, are
    // only configured and must be opened by their users; IBQPko has no SQL at all before
    // SetPkoProjekt.
    for (zdb::DataSet* ds : {&IBQApp, &IBQZam, &IBQPst, &IBQEts, &IBQDst, &IBQHst, &IBQPrs, &IBQRet, &IBQAEts})
        ds->open();
}

// ---------------------------------------------------------------------------------------------
// Display texts

QString TDBPro::ErstelleProNr(qint64 Nummer)
{
    QString ziffern = QString::number(Nummer);
    // Fills up with zeros on the left and cuts nothing: with a length of 6, 123 becomes 000123 and
    // 1234567 stays as it is. Prefix and suffix do not count towards the length.
    if (ziffern.size() < ProNrLaenge) ziffern = QString(ProNrLaenge - ziffern.size(), '0') + ziffern;
    return ProNrVorangestellt + ziffern + ProNrNachgestellt;
}

// Unlike project numbers, customer numbers are not filled up with zeros.
QString TDBPro::ErstelleKnrNr(qint64 Nummer) { return KnrNrVorangestellt + QString::number(Nummer) + KnrNrNachgestellt; }

QString TDBPro::AEtsAnzeige(int row) const
{
    // `row` is a row index in IBQAEts, not an ETS_ID. The text has the same form as
    // TDBMab::StsAnzeige, with an empty amount when the rate is NULL.
    const zdb::Value ansatz = IBQAEts.value(row, "ETS_ANSATZ");
    const QString betrag = ansatz.isNull() ? QString() : ansatz.toDecimal(2).toString().left(10);
    return IBQAEts.value(row, "ETS_NAME").toString() + "     " + MFormat.currencySymbol() + " " + betrag + " / Std. ";
}

// ---------------------------------------------------------------------------------------------
// Cost tables

QString TDBPro::ProKostenTabelle(const QString& ProNr)
{
    const QString t = ProNr.trimmed();
    // The name becomes part of SQL text, since a table name cannot be bound as a parameter; digits
    // alone keep it a single identifier. Ten digits are enough for the largest number allowed
    // below and cannot overflow qint64.
    bool ok = nurZiffern(t) && t.size() <= 10;
    const qint64 n = ok ? t.toLongLong(&ok) : -1;
    // 2147483647 is accepted and 2147483648 refused. The number, not the text, goes into the name,
    // so " 00042 " and "42" both lead to P42KOSTEN.
    if (!ok || n > 2147483647) throw zdb::Error("Ungültige Projektnummer: <" + ProNr + ">");
    return "P" + QString::number(n) + "KOSTEN";
}

QString TDBPro::JahrKostenTabelle(const QString& Jahr)
{
    const QString t = Jahr.trimmed();
    // A year needs exactly four digits and goes into the name as text: "2024" gives J2024KOSTEN,
    // "24" throws.
    if (t.size() != 4 || !nurZiffern(t)) throw zdb::Error("Ungültige Jahresangabe: <" + Jahr + ">");
    return "J" + t + "KOSTEN";
}

QSet<QString> TDBPro::TabellenNamen(zdb::Transaction& tr)
{
    QSet<QString> namen;
    // The system table pads its names with blanks, hence TRIM. Views and system tables are in the
    // set too, which does no harm to callers looking for a particular name.
    zdb::Query q(tr, "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS");
    for (q.open(); !q.eof(); q.next()) namen.insert(q.field(0).toString().toUpper());
    return namen;
}

// Domain names are unique, so each of the four alternatives can match once at most, and a count of
// 4 means that all are there with the expected type. With only three of them the result is false
// and the new table gets plain types throughout.
bool TDBPro::KostenDomaenenDa(zdb::Transaction& tr)
{
    // Each with the type the columns had before it: a domain of the same name but another type
    // (not made by this program) is not used.
    return zdb::selectValue(tr, "SELECT COUNT(*) FROM RDB$FIELDS WHERE RDB$VALIDATION_BLR IS NULL "
                                "AND RDB$DEFAULT_VALUE IS NULL AND COALESCE(RDB$NULL_FLAG, 0) = 0 "
                                "AND COALESCE(RDB$FIELD_SCALE, 0) = 0 AND RDB$DIMENSIONS IS NULL AND ("
                                "(RDB$FIELD_NAME = 'INT_K' AND RDB$FIELD_TYPE = 8 AND COALESCE(RDB$FIELD_SUB_TYPE, 0) = 0) "
                                "OR (RDB$FIELD_NAME = 'VC12' AND RDB$FIELD_TYPE = 37 AND RDB$CHARACTER_LENGTH = 12) "
                                "OR (RDB$FIELD_NAME = 'VC60' AND RDB$FIELD_TYPE = 37 AND RDB$CHARACTER_LENGTH = 60) "
                                "OR (RDB$FIELD_NAME = 'DAT_K' AND RDB$FIELD_TYPE = 12))")
               .toInt() == 4;
}

QStringList TDBPro::KostenTabelleDdl(const QString& name, const QString& prefix, bool domaenen)
{
    // With the named types the engine makes no type of its own for each column of each new
    // table: a table is made about a sixth faster (the monthly snapshot makes thousands).
    const QString spalten = domaenen ? QString(kKostenSpalten).arg(prefix, "INT_K", "VC12", "VC60", "DAT_K")
                                     : QString(kKostenSpalten).arg(prefix, "INTEGER", "VARCHAR(12)", "VARCHAR(60)", "DATE");
    // Every booking looks up the highest key: the key's own index runs descending, so that the
    // highest comes from it, not from reading a year's rows (and no second index on the key has
    // to be made with each of the thousands of tables).
    QStringList ddl{
        "CREATE TABLE " + name + " (" + spalten + ", CONSTRAINT " + name + "_PK PRIMARY KEY (" + prefix +
            "_ID) USING DESCENDING INDEX " + name + "_IDDESC)",
    };
    // Two indexes more made a table more than twice as long to make (the snapshot's first month
    // of 5,000 projects: 18 s instead of 9 s); a project's table gets them when rows come.
    if (prefix == "JKO") {
        // A statement here needs the table made by the first one, so the order of the list is the
        // order of execution. Booked hours of a year's table are searched from the start, so its
        // indexes are made along with it.
        ddl << KostenIndexDdl(name, prefix);
        // A year's table is read grouped by week and position (hours statistics): in that order
        // its groups come from the index instead of a sort of the whole year.
        ddl << "CREATE INDEX " + name + "_KWPOS ON " + name + " (JKO_KW, JKO_PPOID)";
    }
    return ddl;
}

// Both names begin with the table's name because index names must be unique in the whole database,
// not just within a table: P42KOSTEN_POS and P42KOSTEN_PERKW.
QStringList TDBPro::KostenIndexDdl(const QString& name, const QString& prefix)
{
    return {
        "CREATE INDEX " + name + "_POS ON " + name + " (" + prefix + "_PPOID)",
        "CREATE INDEX " + name + "_PERKW ON " + name + " (" + prefix + "_PERNR, " + prefix + "_JAHR, " + prefix + "_KW)",
    };
}

// One index stands for both: KostenIndizesSichern commits the pair together, so _POS cannot be
// there without _PERKW.
bool TDBPro::KostenIndizesDa(zdb::Transaction& tr, const QString& tabelle)
{
    return !zdb::selectValue(tr, "SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = ?", {tabelle + "_POS"}).isNull();
}

// Makes the two indexes of a project's cost table if they are missing, trying up to eight times
// when another workstation is in the way. The prefix is fixed to PKO, as yearly tables get their
// indexes at creation.
void TDBPro::KostenIndizesSichern(const QString& tabelle)
{
    auto da = [&] { return KostenIndizesDa(dm.IB1, tabelle); };
    if (da()) return;
    for (int versuch = 1;; ++versuch) {
        // In a transaction of its own, as the table itself.
        zdb::Transaction tr(dm.DBProf);
        try {
            for (const QString& s : KostenIndexDdl(tabelle, "PKO")) zdb::execute(tr, s);
            tr.commit();
            return;
        } catch (const zdb::Error& e) {
            // An error of the rollback is dropped so that the original error decides how to go on.
            try { tr.rollback(); } catch (const zdb::Error&) {}
            // Another workstation made them at the same moment.
            if (da()) return;
            // Only a key violation or a conflict points to another workstation at work; other
            // errors go up at once, as does the eighth failure. The waits grow in between: 50, 100
            // and so on up to 350.
            if ((!e.isKeyViolation() && !e.isConflict()) || versuch >= 8) throw;
            waitForOther(50 * versuch);
        }
    }
}

void TDBPro::ErstelleKostenTabelle(zdb::Query& q, const QString& name, const QString& prefix)
{
    // The caller's open result is lost here. The query serves only to name the transaction in
    // which the existence of the table is looked up.
    q.close();
    ErstelleKostenTabelle(q.transaction(), name, prefix);
}

// Creates a cost table unless it exists: `lesen` does the looking, a transaction of its own per
// attempt does the creating. Returning without an exception means the table is there, whoever made
// it.
void TDBPro::ErstelleKostenTabelle(zdb::Transaction& lesen, const QString& name, const QString& prefix)
{
    if (zdb::relationExists(lesen, name)) return;
    // Built once before the loop, as a repeated attempt runs the same statements.
    const QStringList ddl = KostenTabelleDdl(name, prefix, KostenDomaenenDa(lesen));
    for (int versuch = 1;; ++versuch) {
        // In a transaction of its own: a failure undoes only the table, never other work of the
        // reading transaction.
        zdb::Transaction tr(lesen.database());
        try {
            for (const QString& s : ddl) {
                zdb::Query ddlQ(tr, s);
                ddlQ.exec();
            }
            // The engine completes such statements only at the commit, so a clash with another
            // workstation may first appear here; the commit therefore belongs inside the try.
            tr.commit();
            return;
        } catch (const zdb::Error& e) {
            try { tr.rollback(); } catch (const zdb::Error&) {}
            // Another workstation created it at the same moment: that is as good as ours.
            if (zdb::relationExists(lesen, name)) return;
            // Its creation may still be committing there (the name is taken, not yet visible):
            // wait for it a little, then look again or create it after all.
            if ((!e.isKeyViolation() && !e.isConflict()) || versuch >= 8) throw;
            waitForOther(50 * versuch);
        }
    }
}

// Closes IBQ1 on the way, and CheckJahrKosten closes IBQ2: a caller must not be reading from that
// query when it calls.
void TDBPro::CheckProKosten(const QString& ProNr) { ErstelleKostenTabelle(IBQ1, ProKostenTabelle(ProNr), "PKO"); }

void TDBPro::CheckJahrKosten(const QString& Jahr) { ErstelleKostenTabelle(IBQ2, JahrKostenTabelle(Jahr), "JKO"); }

// Points IBQPko at the table of one project, creating the table first because the SELECT would
// fail without it. The dataset is left closed; the caller opens it.
void TDBPro::SetPkoProjekt(qint64 ProNr)
{
    const QString t = ProKostenTabelle(QString::number(ProNr));
    CheckProKosten(QString::number(ProNr));
    IBQPko.close();
    IBQPko.setSelectSql("SELECT * FROM " + t + " ORDER BY PKO_ID");
}

// ---------------------------------------------------------------------------------------------
// Project sums

Decimal TDBPro::ZapSumme(int ProId, bool verrechnet)
{
    IBQT1.close();
    // Whether ZAP_IDATUM is set cannot be passed as a parameter, so NULL or NOT NULL is put into
    // the text; the project's key is bound.
    IBQT1.setSql(QString("SELECT SUM(ZAP_BETRAG) FROM ZAPDATEN WHERE ZAP_PROID = ? AND ZAP_IDATUM IS ") +
                 (verrechnet ? "NOT NULL" : "NULL"));
    IBQT1.bind(0, ProId);
    IBQT1.open();
    const Decimal s = dec(IBQT1.field(0));
    IBQT1.close();
    return s;
}

// Payments with a ZAP_IDATUM count here, those without one in GplBetrag; the two together make up
// the project's whole ZAP_BETRAG.
Decimal TDBPro::VerBetrag(int ProId) { return ZapSumme(ProId, true); }
Decimal TDBPro::GplBetrag(int ProId) { return ZapSumme(ProId, false); }

// The BEB value of one project by one of two ways: with PRO_ZAMID 5 it is computed from hours,
// external costs and open planned services, otherwise it is the sum of the stored BEB_BETRAG. A
// project that is missing or has no number gives 0.00.
Decimal TDBPro::BebBetrag(int ProId)
{
    IBQT1.close();
    IBQT1.setSql("SELECT PRO_NUMMER, PRO_ZAMID FROM PRODATEN WHERE PRO_ID = ?");
    IBQT1.bind(0, ProId);
    if (!IBQT1.open() || IBQT1.field("PRO_NUMMER").isNull()) {
        IBQT1.close();
        return Decimal(0, 2);
    }
    const qint64 proNr = IBQT1.field("PRO_NUMMER").toInt();
    // A missing PRO_ZAMID becomes -1 and so takes the way of the stored amounts.
    const qint64 zamId = IBQT1.field("PRO_ZAMID").toInt(-1);
    IBQT1.close();
    const QString kosten = ProKostenTabelle(QString::number(proNr));
    // Makes sure the table exists before the hours are read from it. This stands before the
    // branch, so the call may create the table for either kind of project.
    CheckProKosten(QString::number(proNr));

    if (zamId != 5) {
        IBQT1.setSql("SELECT SUM(B.BEB_BETRAG) FROM BEBDATEN B JOIN PPODATEN O ON B.BEB_PPOID = O.PPO_ID "
                     "WHERE O.PPO_PROID = ?");
        IBQT1.bind(0, ProId);
        IBQT1.open();
        const Decimal s = dec(IBQT1.field(0));
        IBQT1.close();
        return s;
    }

    // Billing by effort: booked hours, external costs with surcharge and planned services that are
    // not done, each at the position's rates, matched by the position's key.
    auto summen = [](zdb::Query& q, const QString& sql, int proId) {
        QHash<qint64, Decimal> m;
        q.close();
        q.setSql(sql);
        q.bind(0, proId);
        // Sums without a position belong to no row of the loop further down and are left out.
        for (q.open(); !q.eof(); q.next())
            if (!q.field(0).isNull()) m.insert(q.field(0).toInt(), dec(q.field(1)));
        q.close();
        return m;
    };
    // The join keeps bookings to positions of this project; PKO_SPESEN = 0 also leaves out rows
    // where that column is NULL.
    const auto stunden = summen(IBQT2,
                                "SELECT K.PKO_PPOID, SUM(K.PKO_STD) FROM " + kosten + " K "
                                "JOIN PPODATEN O ON K.PKO_PPOID = O.PPO_ID "
                                "WHERE K.PKO_SPESEN = 0 AND O.PPO_PROID = ? GROUP BY K.PKO_PPOID",
                                ProId);
    const auto extern_ = summen(IBQT3, "SELECT HWK_PPOID, SUM(HWK_BETRAG) FROM HWKDATEN WHERE HWK_PROID = ? "
                                       "GROUP BY HWK_PPOID", ProId);
    // The NULL test is needed because NULL <> 3 is not true in SQL: without it, services without a
    // status would be missing from the sum.
    const auto geplant = summen(IBQT4, "SELECT DLK_PPOID, SUM(DLK_STUNDEN) FROM DLKDATEN WHERE DLK_PROID = ? "
                                       "AND (DLK_DSTID IS NULL OR DLK_DSTID <> 3) GROUP BY DLK_PPOID", ProId);

    Decimal summe(0, 2);
    IBQT5.close();
    IBQT5.setSql("SELECT O.PPO_ID, O.PPO_POS, O.PPO_HWSATZ, E.ETS_ANSATZ FROM PPODATEN O "
                 "LEFT JOIN ETSDATEN E ON O.PPO_ETSID = E.ETS_ID WHERE O.PPO_PROID = ? "
                 "ORDER BY O.PPO_POS NULLS LAST");
    IBQT5.bind(0, ProId);
    for (IBQT5.open(); !IBQT5.eof(); IBQT5.next()) {
        // A position with an empty PPO_POS counts for nothing, even when hours are booked on it.
        // ProjektWerte has the same rule.
        if (IBQT5.field("PPO_POS").toString().trimmed().isEmpty()) continue;
        const qint64 ppoId = IBQT5.field("PPO_ID").toInt();
        // Gives a pointer into the hash, or nullptr when the position has no entry. The pointers
        // stay valid because the three hashes do not change any more.
        auto finde = [ppoId](const QHash<qint64, Decimal>& m) { auto it = m.constFind(ppoId); return it == m.cend() ? nullptr : &*it; };
        summe += PositionsWert(IBQT5.field("ETS_ANSATZ"), IBQT5.field("PPO_HWSATZ"), finde(stunden), finde(extern_),
                               finde(geplant));
    }
    IBQT5.close();
    // Rounded once, at the end: two positions of 1.25 hours at 95.50 are 119.375 each and give
    // 238.75 together, whereas rounding each first would give 238.76.
    return summe.rescaled(2);
}

// Value of one position: booked and planned hours at the hourly rate, plus external costs raised
// by the position's own rate. A nullptr means that the part does not exist. At a rate of 100.00, 8
// booked and 2 planned hours give 1000.00.
Decimal TDBPro::PositionsWert(const zdb::Value& ansatzWert, const zdb::Value& hwSatz, const Decimal* stunden,
                              const Decimal* extern_, const Decimal* geplant)
{
    // A position without a rate counts its hours at 0.00; its external costs are still added.
    const Decimal ansatz = dec(ansatzWert);
    // Exact products, added as they are: rounding each term would put the cents of every
    // position into the total.
    Decimal s(0, 2);
    if (stunden) s += ansatz * *stunden;
    if (extern_) s += Surcharge::added(*extern_, int(hwSatz.toInt(0)));
    if (geplant) s += ansatz * *geplant;
    return s;
}

QString TDBPro::AuswahlBedingung(const ProAuswahl& auswahl)
{
    // The text starts with a condition that is there in any case, so callers can append " AND ..."
    // without looking. They must name PRODATEN P in their SQL. With both flags: P.PRO_ID > 0 AND
    // P.PRO_ZAMID = 5 AND P.PRO_PSTID < 5. A project whose PRO_PSTID is NULL is not among the open
    // ones.
    QString w = "P.PRO_ID > 0";
    if (auswahl.nurAufwand) w += " AND P.PRO_ZAMID = 5";
    if (auswahl.nurOffen) w += " AND P.PRO_PSTID < 5";
    return w;
}

void TDBPro::LeseProKosten(const std::vector<ProTabelle>& projekte, const QString& select,
                           const std::vector<zdb::Value>& params, const std::function<void(const zdb::Query&)>& zeile)
{
    LeseProKosten(dm.IB1, projekte, select, params, zeile);
}

// Runs one SELECT over the cost tables of many projects and passes each row to `zeile`. In
// `select`, %1 becomes the project's key and %2 its table name; the key must be among the columns
// if the caller wants to tell the projects apart.
void TDBPro::LeseProKosten(zdb::Transaction& tr, const std::vector<ProTabelle>& projekte, const QString& select,
                           const std::vector<zdb::Value>& params, const std::function<void(const zdb::Query&)>& zeile)
{
    if (projekte.empty()) return;
    // The names are read once for all projects. Projects without a table are passed over: reading
    // creates none.
    const QSet<QString> namen = TabellenNamen(tr);
    std::vector<std::pair<int, QString>> tabellen;
    for (const ProTabelle& p : projekte) {
        // ProKostenTabelle throws for such numbers, and one of them would end the reading for all
        // projects.
        if (p.ProNr < 0 || p.ProNr > 2147483647) continue;
        const QString t = ProKostenTabelle(QString::number(p.ProNr));
        if (namen.contains(t)) tabellen.emplace_back(p.ProId, t);
    }
    // One statement per batch of tables: a statement per table costs a round trip and a prepare
    // each; far more tables in one union than this makes the statement slow to prepare.
    constexpr size_t kJeAbfrage = 64;
    // 150 tables make three statements, of 64, 64 and 22 tables.
    for (size_t a = 0; a < tabellen.size(); a += kJeAbfrage) {
        const size_t e = std::min(tabellen.size(), a + kJeAbfrage);
        QStringList teile;
        for (size_t i = a; i < e; ++i) teile << select.arg(tabellen[i].first).arg(tabellen[i].second);
        zdb::Query q(tr, teile.join(" UNION ALL "));
        q.prepare();
        int n = 0;
        // Each part of the union has its own placeholders, so the parameters are bound once per
        // table with a running index: two parameters and 64 tables make 128 values.
        for (size_t i = a; i < e; ++i)
            for (const zdb::Value& v : params) q.bind(n++, v);
        for (q.open(); !q.eof(); q.next()) zeile(q);
        q.close();
    }
}

QHash<int, TDBPro::ProWerte> TDBPro::ProjektWerte(const ProAuswahl& auswahl) { return ProjektWerte(dm.IB1, auswahl); }

// Computes the sums of a whole selection with a few grouped statements instead of several per
// project. The first query fixes which projects are in the result; the later ones only fill in
// values, and projects billed by effort are put together from positions at the end.
QHash<int, TDBPro::ProWerte> TDBPro::ProjektWerte(zdb::Transaction& tr, const ProAuswahl& auswahl)
{
    const QString wo = AuswahlBedingung(auswahl);
    QHash<int, ProWerte> werte;
    std::vector<ProTabelle> aufwand;
    {
        zdb::Query q(tr, "SELECT P.PRO_ID, P.PRO_NUMMER, P.PRO_ZAMID FROM PRODATEN P WHERE " + wo);
        for (q.open(); !q.eof(); q.next()) {
            const int id = int(q.field(0).toInt());
            // Each selected project gets an entry, so one without payments or positions still
            // appears, with the initial values of ProWerte.
            werte.insert(id, ProWerte{});
            // A project without a number has no cost table and is not collected here, just as
            // BebBetrag gives 0.00 for it.
            if (!q.field(1).isNull() && q.field(2).toInt(-1) == 5) aufwand.push_back({id, q.field(1).toInt()});
        }
    }
    auto gruppen = [&](const QString& sql, const std::function<void(const zdb::Query&)>& f) {
        zdb::Query q(tr, sql);
        for (q.open(); !q.eof(); q.next()) f(q);
    };
    // SUM passes over NULL, so one run splits the payments in two: 100 and 50 with a ZAP_IDATUM
    // and 30 without give VE 150.00 and VP 30.00, as VerBetrag and GplBetrag would.
    gruppen("SELECT Z.ZAP_PROID, SUM(IIF(Z.ZAP_IDATUM IS NULL, NULL, Z.ZAP_BETRAG)), "
            "SUM(IIF(Z.ZAP_IDATUM IS NULL, Z.ZAP_BETRAG, NULL)) FROM ZAPDATEN Z "
            "JOIN PRODATEN P ON Z.ZAP_PROID = P.PRO_ID WHERE " + wo + " GROUP BY Z.ZAP_PROID",
            [&](const zdb::Query& q) {
                auto it = werte.find(int(q.field(0).toInt()));
                // A project that the first query did not deliver, perhaps added since, is passed
                // over instead of getting half an entry.
                if (it == werte.end()) return;
                it->VE = dec(q.field(1));
                it->VP = dec(q.field(2));
            });
    // With nurAufwand the condition already demands PRO_ZAMID = 5, so this statement could find
    // nothing.
    if (!auswahl.nurAufwand)
        gruppen("SELECT O.PPO_PROID, SUM(B.BEB_BETRAG) FROM BEBDATEN B JOIN PPODATEN O ON B.BEB_PPOID = O.PPO_ID "
                "JOIN PRODATEN P ON O.PPO_PROID = P.PRO_ID WHERE " + wo + " AND P.PRO_NUMMER IS NOT NULL "
                "AND (P.PRO_ZAMID IS NULL OR P.PRO_ZAMID <> 5) GROUP BY O.PPO_PROID",
                [&](const zdb::Query& q) {
                    auto it = werte.find(int(q.field(0).toInt()));
                    if (it != werte.end()) it->BE = dec(q.field(1)).rescaled(2);
                });
    if (aufwand.empty()) return werte;

    // Billing by effort: the sums per project and position, as BebBetrag has them per project.
    using Schluessel = QPair<int, qint64>;   // project, position
    QHash<Schluessel, Decimal> stunden, extern_, geplant;
    // Returns a row handler that files column 2 under project (column 0) and position (column 1).
    // It holds a reference to the hash, which has to live as long as the handler is in use.
    auto eintragen = [](QHash<Schluessel, Decimal>& m) {
        return [&m](const zdb::Query& q) {
            if (!q.field(0).isNull() && !q.field(1).isNull())
                m.insert({int(q.field(0).toInt()), q.field(1).toInt()}, dec(q.field(2)));
        };
    };
    const QString aufwandWo = wo + " AND P.PRO_ZAMID = 5 AND P.PRO_NUMMER IS NOT NULL";
    // There is no join to the positions as in BebBetrag, yet the result is the same: a booking in
    // project 7's table on position 90 of project 8 is filed under (7, 90), while position 90 is
    // looked up under (8, 90).
    LeseProKosten(tr, aufwand, "SELECT %1, PKO_PPOID, SUM(PKO_STD) FROM %2 WHERE PKO_SPESEN = 0 GROUP BY PKO_PPOID", {},
                  eintragen(stunden));
    gruppen("SELECT H.HWK_PROID, H.HWK_PPOID, SUM(H.HWK_BETRAG) FROM HWKDATEN H JOIN PRODATEN P ON H.HWK_PROID = P.PRO_ID "
            "WHERE " + aufwandWo + " GROUP BY H.HWK_PROID, H.HWK_PPOID", eintragen(extern_));
    gruppen("SELECT D.DLK_PROID, D.DLK_PPOID, SUM(D.DLK_STUNDEN) FROM DLKDATEN D JOIN PRODATEN P ON D.DLK_PROID = P.PRO_ID "
            "WHERE " + aufwandWo + " AND (D.DLK_DSTID IS NULL OR D.DLK_DSTID <> 3) GROUP BY D.DLK_PROID, D.DLK_PPOID",
            eintragen(geplant));
    QHash<int, Decimal> summen;
    gruppen("SELECT O.PPO_PROID, O.PPO_ID, O.PPO_POS, O.PPO_HWSATZ, E.ETS_ANSATZ FROM PPODATEN O "
            "JOIN PRODATEN P ON O.PPO_PROID = P.PRO_ID LEFT JOIN ETSDATEN E ON O.PPO_ETSID = E.ETS_ID WHERE " + aufwandWo,
            [&](const zdb::Query& q) {
                // Same rule as in BebBetrag: a position with an empty PPO_POS does not count.
                if (q.field(2).toString().trimmed().isEmpty()) return;
                const Schluessel k{int(q.field(0).toInt()), q.field(1).toInt()};
                auto finde = [&k](const QHash<Schluessel, Decimal>& m) {
                    auto it = m.constFind(k);
                    return it == m.cend() ? nullptr : &*it;
                };
                auto& s = summen[k.first];
                // operator[] has just made a new entry in this case; it is given two decimals so
                // that adding starts from 0.00, as in BebBetrag.
                if (s.scale() == 0 && s.isZero()) s = Decimal(0, 2);
                s += PositionsWert(q.field(4), q.field(3), finde(stunden), finde(extern_), finde(geplant));
            });
    for (auto it = summen.cbegin(); it != summen.cend(); ++it) {
        auto w = werte.find(it.key());
        // Rounding waits until the project's positions are added up, so that the result agrees
        // with BebBetrag to the cent.
        if (w != werte.end()) w->BE = it.value().rescaled(2);
    }
    return werte;
}

// ---------------------------------------------------------------------------------------------
// Free numbers

namespace {

// The ascending numbers of [von, bis] that `belegt` (ascending, within the band) lacks, at most
// `max` (all when max < 0). Runs over the band once, never over the used numbers per number.
QList<qint64> differenz(qint64 von, qint64 bis, const QList<qint64>& belegt, int max)
{
    QList<qint64> frei;
    if (von > bis) return frei;
    // The band may span billions of numbers; the limit keeps the memory reserved in advance within
    // bounds, and the list still grows beyond it when needed.
    if (max < 0) frei.reserve(qsizetype(std::min<qint64>(bis - von + 1, 10'000'000)));
    // The index into the used numbers only moves forward, which is why they must be sorted;
    // duplicates are skipped. Band 1 to 6 with 2, 2, 5 used gives 1, 3, 4, 6, and with max 2 just
    // 1, 3.
    qsizetype i = 0;
    for (qint64 n = von; n <= bis; ++n) {
        if (max >= 0 && frei.size() >= max) break;
        while (i < belegt.size() && belegt[i] < n) ++i;
        if (i < belegt.size() && belegt[i] == n) continue;
        frei << n;
    }
    return frei;
}

// Reads the first column as numbers, without NULLs and in the order of the statement. The query is
// closed before and after, so a result the caller had open in it is lost.
QList<qint64> zahlen(zdb::Query& q, const QString& sql, const std::vector<zdb::Value>& p)
{
    QList<qint64> r;
    q.close();
    q.setSql(sql);
    q.bind(p);
    for (q.open(); !q.eof(); q.next())
        if (!q.field(0).isNull()) r << q.field(0).toInt();
    q.close();
    return r;
}

} // namespace

QList<qint64> TDBPro::FreieProNummern(qint64 von, qint64 bis, int max)
{
    QList<qint64> belegt = zahlen(IBQ1, "SELECT PRO_NUMMER FROM PRODATEN WHERE PRO_NUMMER BETWEEN ? AND ?",
                                  {von, bis});
    // A number whose cost table is still there (a deleted project) is not given out again.
    for (const QString& t : TabellenNamen(dm.IB1)) {
        if (!t.startsWith('P') || !t.endsWith("KOSTEN")) continue;
        // The 7 are the leading P and the six letters of KOSTEN: P42KOSTEN leaves 42. PKOSTEN
        // leaves an empty text, which nurZiffern refuses.
        const QString mitte = t.mid(1, t.size() - 7);
        bool ok = nurZiffern(mitte);
        const qint64 n = ok ? mitte.toLongLong(&ok) : 0;
        // A project that also has its table adds its number a second time; differenz copes with
        // that.
        if (ok && n >= von && n <= bis) belegt << n;
    }
    // Needed because the table names come from a set, in no particular order, while differenz
    // expects ascending numbers.
    std::sort(belegt.begin(), belegt.end());
    return differenz(von, bis, belegt, max);
}

QList<qint64> TDBPro::FreieKnrNummern(qint64 von, qint64 bis, const QString& ausser, int max)
{
    QList<qint64> belegt = zahlen(dm.IBQ4, "SELECT KNR_NUMMER FROM KNRDATEN WHERE KNR_NUMMER BETWEEN ? AND ?",
                                  {von, bis});
    bool ok = false;
    // The number in `ausser` counts as free, so that a customer being edited can keep its own. An
    // empty or non-numeric text leaves ok false, and nothing is taken out.
    const qint64 eigene = ausser.trimmed().toLongLong(&ok);
    if (ok) belegt.removeAll(eigene);
    std::sort(belegt.begin(), belegt.end());
    return differenz(von, bis, belegt, max);
}

// Tests a single number by the same two rules as FreieProNummern: no project has it and no cost
// table is left of it. The answer holds for this moment and reserves nothing.
bool TDBPro::ProNummerFrei(qint64 nr)
{
    // Has to come first, since ProKostenTabelle further down throws for numbers outside this
    // range.
    if (nr < 0 || nr > 2147483647) return false;
    const bool inGebrauch =
        zdb::selectValue(dm.IB1, "SELECT COUNT(*) FROM PRODATEN WHERE PRO_NUMMER = ?", {nr}).toInt() > 0;
    IBQ1.close();
    return !inGebrauch && !zdb::relationExists(IBQ1.transaction(), ProKostenTabelle(QString::number(nr)));
}

// Tests a customer number; the customer ausserKnrId is left out of the count, so that its own
// number does not stand in its way. Unlike project numbers, no table has to be looked for.
bool TDBPro::KnrNummerFrei(qint64 nr, int ausserKnrId)
{
    if (nr < 0 || nr > 2147483647) return false;
    return zdb::selectValue(dm.IB1, "SELECT COUNT(*) FROM KNRDATEN WHERE KNR_NUMMER = ? AND KNR_ID <> ?",
                            {nr, ausserKnrId}).toInt() == 0;
}
