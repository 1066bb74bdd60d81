/*
 * Runs the SQL behind the project window: it loads the tree, creates and deletes customers and
 * projects, and reads lists, addresses and sums. All statements go through the one transaction
 * given at construction. Creating and deleting work in a unit that takes effect with commit(), so
 * an early return or an exception leaves it uncommitted. A delete first runs the matching check
 * inside its own unit and reports through belegt what stands in the way. The last part needs no
 * SQL: it turns a tree position into a text line and back and finds the path of the file for it.
 */
#include "projects/window/ProDatStore.h"
#include "core/data/DM1.h"
#include "core/data/DmProDb.h"
#include "core/data/DmZefDb.h"
#include "platform/db/Savepoint.h"
#include "platform/LineFile.h"
#include "platform/db/Database.h"
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>

namespace {

using Einheit = zdb::Savepoint;

zdb::Value nullWennLeer(int v) { return v ? zdb::Value(v) : zdb::Value(); }

// Takes the first column as id and the second as text, so a query passed in has to select them in
// that order. The order of the entries is that of the query.
std::vector<ProDatStore::Eintrag> liste(zdb::Transaction& tr, const QString& sql)
{
    std::vector<ProDatStore::Eintrag> r;
    zdb::Query q(tr, sql);
    for (q.open(); !q.eof(); q.next()) r.push_back({int(q.field(0).toInt()), q.field(1).toString()});
    return r;
}

}

ProDatStore::ProDatStore(zdb::Transaction& tr) : m_tr(tr) {}

bool ProDatStore::relationExists(const QString& name)
{
    return zdb::relationExists(m_tr, name);
}

// ---------------------------------------------------------------- tree

ProDatStore::Baum ProDatStore::LadeBaum(bool nurOffene)
{
    Baum b;
    {
        // Row 0 is left out of the tree. With nurOffene a project counts as open when its status
        // is below 5 or not set: status 4 stays, 5 drops out. The test for NULL is needed because
        // a comparison with NULL is not true in SQL, so projects without a status would vanish.
        zdb::Query q(m_tr, QString("SELECT PRO_ID, PRO_NUMMER, PRO_BEZEICHNUNG, PRO_KNRID, PRO_ZAMID, PRO_PSTID "
                                   "FROM PRODATEN WHERE PRO_ID <> 0 %1 ORDER BY PRO_NUMMER NULLS LAST, PRO_ID")
                               .arg(nurOffene ? "AND (PRO_PSTID IS NULL OR PRO_PSTID < 5)" : ""));
        for (q.open(); !q.eof(); q.next())
            b.projekte.push_back({int(q.field(0).toInt()), int(q.field(1).toInt()), q.field(2).toString(),
                                  int(q.field(3).toInt()), int(q.field(4).toInt()), int(q.field(5).toInt())});
    }
    // GROUP BY gives no row for a project without entries, so such a project has no key in the
    // hash. Readers have to take a missing key as 0.
    auto zaehle = [this](const QString& sql, QHash<int, int>& ziel) {
        zdb::Query q(m_tr, sql);
        for (q.open(); !q.eof(); q.next()) ziel.insert(int(q.field(0).toInt()), int(q.field(1).toInt()));
    };
    // This table may be missing in a database; then the address counts stay empty instead of the
    // whole tree failing to load. The tables counted below are taken as present.
    if (relationExists("PKONDATEN"))
        zaehle("SELECT PKON_PROID, COUNT(*) FROM PKONDATEN GROUP BY PKON_PROID", b.adressen);
    zaehle("SELECT TPL_PROID, COUNT(*) FROM TPLDATEN GROUP BY TPL_PROID", b.auftraege);
    zaehle("SELECT DLK_PROID, COUNT(*) FROM DLKDATEN GROUP BY DLK_PROID", b.dienstleistungen);
    zaehle("SELECT HWK_PROID, COUNT(*) FROM HWKDATEN GROUP BY HWK_PROID", b.externeKosten);
    // The customers are read without regard to nurOffene, so one whose projects are all closed is
    // still in the list.
    zdb::Query q(m_tr, "SELECT KNR_ID, KNR_FIRMA FROM KNRDATEN ORDER BY KNR_FIRMA NULLS LAST, KNR_ID");
    for (q.open(); !q.eof(); q.next()) b.kunden.push_back({int(q.field(0).toInt()), q.field(1).toString()});
    return b;
}

// ---------------------------------------------------------------- new rows

std::optional<int> ProDatStore::NeuerKunde(int nummer, const QString& login, const QDateTime& jetzt)
{
    Einheit e(m_tr);
    // Catches the usual case of a number in use before an id is drawn. It cannot see a number
    // given at the same moment by another workstation; the handler around the insert deals with
    // that.
    if (zdb::selectValue(m_tr, "SELECT COUNT(*) FROM KNRDATEN WHERE KNR_NUMMER = ?", {nummer}).toInt() > 0)
        return std::nullopt;
    const int id = TDM1::NextId(m_tr, "KNRDATEN", "KNR_ID");
    try {
        zdb::execute(m_tr, "INSERT INTO KNRDATEN (KNR_ID, KNR_NUMMER, KNR_FIRMA, KNR_MODNAME, KNR_MODDAT) VALUES (?, ?, ?, ?, ?)",
                     {id, nummer, "Neuer Kunde", login, jetzt});
    } catch (const zdb::Error& err) {
        // Another workstation gave the number meanwhile: it is not free.
        if (err.isKeyViolation() && zdb::selectValue(m_tr, "SELECT COUNT(*) FROM KNRDATEN WHERE KNR_NUMMER = ?", {nummer}).toInt() > 0)
            return std::nullopt;
        // A key violation while the number is still not found has another cause, such as the id,
        // and goes on to the caller like other errors.
        throw;
    }
    e.commit();
    return id;
}

// Creates the project and its main order as one unit and returns the new project id. No value
// comes back when the number is not positive, still has a cost table or is already in use;
// database errors of other kinds are thrown.
std::optional<int> ProDatStore::NeuesProjekt(int knrId, int nummer, const QString& titel, const QDate& datum,
                                             const QString& hauptauftrag)
{
    // The cost table of a number is named after it: a number whose table is left is not free.
    if (nummer <= 0 || relationExists(TDBPro::ProKostenTabelle(QString::number(nummer)))) return std::nullopt;
    Einheit e(m_tr);
    if (zdb::selectValue(m_tr, "SELECT COUNT(*) FROM PRODATEN WHERE PRO_NUMMER = ?", {nummer}).toInt() > 0)
        return std::nullopt;
    const int id = TDM1::NextId(m_tr, "PRODATEN", "PRO_ID");
    try {
        // A new project starts with status 1, so it also shows up when the tree is limited to open
        // projects.
        zdb::execute(m_tr,
                     "INSERT INTO PRODATEN (PRO_ID, PRO_KNRID, PRO_NUMMER, PRO_BEZEICHNUNG, PRO_DATVERTRAG, PRO_PSTID) "
                     "VALUES (?, ?, ?, ?, ?, 1)",
                     {id, knrId, nummer, titel, datum});
    } catch (const zdb::Error& err) {
        // Another workstation gave the number meanwhile: it is not free.
        if (err.isKeyViolation() && zdb::selectValue(m_tr, "SELECT COUNT(*) FROM PRODATEN WHERE PRO_NUMMER = ?", {nummer}).toInt() > 0)
            return std::nullopt;
        throw;
    }
    // The main order is the row with number 0 and carries the date of the project. It is written
    // before the commit, so a failure here also keeps the project row from being committed.
    zdb::execute(m_tr, "INSERT INTO TPLDATEN (TPL_ID, TPL_PROID, TPL_NUMMER, TPL_TEXT, TPL_DATUM) VALUES (?, ?, 0, ?, ?)",
                 {TDM1::NextId(m_tr, "TPLDATEN", "TPL_ID"), id, hauptauftrag, datum});
    e.commit();
    return id;
}

// ---------------------------------------------------------------- deleting

ProDatStore::Loeschen ProDatStore::KundeLoeschbar(int knrId, QStringList& belegt)
{
    belegt.clear();
    // Tested before the count, because a customer already deleted has no projects either and would
    // otherwise be reported as free to delete.
    if (!KundeExistiert(knrId)) return Loeschen::Fehlt;
    const int n = int(zdb::selectValue(m_tr, "SELECT COUNT(*) FROM PRODATEN WHERE PRO_KNRID = ?", {knrId}).toInt());
    if (n > 0) {
        belegt << (n == 1 ? QString("1 Projekt") : QString("%1 Projekte").arg(n));
        return Loeschen::Belegt;
    }
    return Loeschen::Frei;
}

// Existence is tested first: for an unknown id the list of obstacles could be empty, and the
// project would be reported as Frei instead of Fehlt.
ProDatStore::Loeschen ProDatStore::ProjektLoeschbar(int proId, QStringList& belegt)
{
    belegt.clear();
    if (!ProjektExistiert(proId)) return Loeschen::Fehlt;
    belegt = ProjektBelegt(proId);
    return belegt.isEmpty() ? Loeschen::Frei : Loeschen::Belegt;
}

// The check is repeated inside the unit, since projects may have been added after an earlier call
// of KundeLoeschbar. The result is Geloescht on success, otherwise Fehlt or Belegt with the reason
// in belegt.
ProDatStore::Loeschen ProDatStore::LoescheKunde(int knrId, QStringList& belegt)
{
    Einheit e(m_tr);
    if (const Loeschen t = KundeLoeschbar(knrId, belegt); t != Loeschen::Frei) return t;
    zdb::execute(m_tr, "DELETE FROM KNRDATEN WHERE KNR_ID = ?", {knrId});
    e.commit();
    return Loeschen::Geloescht;
}

// Collects one text for each kind of record that blocks a delete; an empty list means the project
// is free. A new kind of record that must survive has to be tested here, as LoescheProjekt relies
// on this list.
QStringList ProDatStore::ProjektBelegt(int proId)
{
    QStringList r;
    // Binds the project id as the one parameter, so a query passed in needs exactly one question
    // mark and a count as its first column.
    auto gibt = [this, proId](const QString& sql) { return zdb::selectValue(m_tr, sql, {proId}).toInt() > 0; };
    // Only billing rows with an invoice number or an invoice date block the delete; rows that have
    // neither do not.
    if (gibt("SELECT COUNT(*) FROM ZAPDATEN WHERE ZAP_PROID = ? AND (ZAP_RECHNR IS NOT NULL OR ZAP_IDATUM IS NOT NULL)"))
        r << "Rechnungen";
    // Booked costs lie in a table named after the project number, not its id. Without a positive
    // number there is no name to look for, and the table has to be known to exist before it is
    // counted, since a query on a missing table fails.
    const int nummer = int(zdb::selectValue(m_tr, "SELECT PRO_NUMMER FROM PRODATEN WHERE PRO_ID = ?", {proId}).toInt());
    const QString kosten = nummer > 0 ? TDBPro::ProKostenTabelle(QString::number(nummer)) : QString();
    if (nummer > 0 && relationExists(kosten) && zdb::selectValue(m_tr, "SELECT COUNT(*) FROM " + kosten).toInt() > 0)
        r << "gebuchte Kosten";
    // Time entries are spread over several tables. The loop stops at the first hit, so the text
    // appears once even if more than one table has lines for the project.
    for (const QString& t : TDBZef::ZpoTabellen(m_tr)) {
        if (gibt("SELECT COUNT(*) FROM " + t + " Z JOIN PPODATEN P ON Z.ZPO_PPOID = P.PPO_ID WHERE P.PPO_PROID = ?")) {
            r << "Zeiterfassungszeilen";
            break;
        }
    }
    // Orders whose amount is empty or 0 do not block. An order of 0.00 goes with the project, one
    // of 0.01 keeps it.
    if (gibt("SELECT COUNT(*) FROM BEBDATEN B JOIN TPLDATEN T ON B.BEB_TPLID = T.TPL_ID "
             "WHERE T.TPL_PROID = ? AND B.BEB_BETRAG IS NOT NULL AND B.BEB_BETRAG <> 0"))
        r << "Bestellungen mit Beträgen";
    if (gibt("SELECT COUNT(*) FROM DLKDATEN WHERE DLK_PROID = ?")) r << "geplante Dienstleistungen";
    if (gibt("SELECT COUNT(*) FROM HWKDATEN WHERE HWK_PROID = ?")) r << "externe Kosten";
    return r;
}

ProDatStore::Loeschen ProDatStore::LoescheProjekt(int proId, QStringList& belegt)
{
    return loescheProjekt(proId, belegt, true);
}

// With mitTabelle the cost table is dropped in the same unit as the rows; without it the table is
// left standing. The public method starts with true, and false is used for the second try after a
// conflict.
ProDatStore::Loeschen ProDatStore::loescheProjekt(int proId, QStringList& belegt, bool mitTabelle)
{
    Einheit e(m_tr);
    if (const Loeschen t = ProjektLoeschbar(proId, belegt); t != Loeschen::Frei) return t;
    // The number has to be read before the project row is deleted, because the address lines and
    // the cost table are found by it.
    const int nummer = int(zdb::selectValue(m_tr, "SELECT PRO_NUMMER FROM PRODATEN WHERE PRO_ID = ?", {proId}).toInt());
    // Project address lines are kept by number: a number given again must not find them.
    if (nummer > 0 && relationExists("PROADRDATEN"))
        zdb::execute(m_tr, "DELETE FROM PROADRDATEN WHERE PAD_PRONR = ?", {nummer});
    // Positions with their releases and empty ordered amounts; orders, plan entries and the
    // rest go with the project row.
    zdb::execute(m_tr, "DELETE FROM PPODATEN WHERE PPO_PROID = ?", {proId});
    zdb::execute(m_tr, "DELETE FROM PRODATEN WHERE PRO_ID = ?", {proId});
    // Its cost table goes with it (nothing is booked in it, as tested above): a number whose
    // table stays behind is never offered again.
    const QString kosten = nummer > 0 ? TDBPro::ProKostenTabelle(QString::number(nummer)) : QString();
    // Kept in a variable because the handler below needs it: only a conflict in a unit that drops
    // the table is worth a second try.
    const bool drop = mitTabelle && nummer > 0 && relationExists(kosten);
    if (drop) zdb::execute(m_tr, "DROP TABLE " + kosten);
    try {
        e.commit();
    } catch (const zdb::Error& err) {
        // The engine drops the table at the commit and refuses while another workstation has it
        // open (its cost overview): the unit was undone; the delete goes through without it.
        // The empty table stays, and its number is not given out again.
        if (!drop || !err.isConflict()) throw;
        // The second run repeats the check and fills belegt again, so records booked in between
        // still stop the delete. It cannot call itself once more: with false, drop stays false and
        // a further error is thrown to the caller.
        return loescheProjekt(proId, belegt, false);
    }
    return Loeschen::Geloescht;
}

// ---------------------------------------------------------------- single reads

bool ProDatStore::KundeExistiert(int knrId)
{
    return zdb::selectValue(m_tr, "SELECT COUNT(*) FROM KNRDATEN WHERE KNR_ID = ?", {knrId}).toInt() > 0;
}

// Returned as a database value and not as an int, so a customer without a number need not look
// like one with number 0.
zdb::Value ProDatStore::KundenNummer(int knrId)
{
    return zdb::selectValue(m_tr, "SELECT KNR_NUMMER FROM KNRDATEN WHERE KNR_ID = ?", {knrId});
}

bool ProDatStore::ProjektExistiert(int proId)
{
    return zdb::selectValue(m_tr, "SELECT COUNT(*) FROM PRODATEN WHERE PRO_ID = ?", {proId}).toInt() > 0;
}

// The amounts know their project only through the order they belong to, hence the join over
// TPLDATEN. SUM gives NULL and not 0 when there is nothing to add up, and toDecimal(2) gets that
// NULL.
Decimal ProDatStore::BestellSumme(int proId)
{
    return zdb::selectValue(m_tr,
                            "SELECT SUM(B.BEB_BETRAG) FROM BEBDATEN B JOIN TPLDATEN T ON B.BEB_TPLID = T.TPL_ID "
                            "WHERE T.TPL_PROID = ?",
                            {proId})
        .toDecimal(2);
}

// Builds the address line by line: company, person, department, street, postal code with town. The
// list is empty when no company is chosen or its row is gone. With konId 5 and kopId 0 it holds
// the company followed by whatever street and town are filled in.
QStringList ProDatStore::RechAdresse(int konId, int kopId)
{
    QStringList r;
    if (konId <= 0) return r;
    zdb::Query k(m_tr, "SELECT KON_FIRMA, KON_STRASSE, KON_PLZ, KON_ORT FROM KONDATEN WHERE KON_ID = ?");
    k.bind(0, konId);
    if (!k.open()) return r;
    r << k.field("KON_FIRMA").toString();
    zdb::Query p(m_tr, "SELECT KOP_NAME, KOP_ABTEILUNG FROM KOPDATEN WHERE KOP_ID = ?");
    p.bind(0, kopId);
    // The id is tested before open(), so the query for the person does not run without one. If the
    // person's row is gone, the address simply goes on with the street.
    if (kopId > 0 && p.open()) {
        r << p.field("KOP_NAME").toString();
        if (!p.field("KOP_ABTEILUNG").toString().isEmpty()) r << p.field("KOP_ABTEILUNG").toString();
    }
    if (!k.field("KON_STRASSE").toString().isEmpty()) r << k.field("KON_STRASSE").toString();
    // The town decides about this line; a postal code without a town is left out.
    if (!k.field("KON_ORT").toString().isEmpty()) r << k.field("KON_PLZ").toString() + " " + k.field("KON_ORT").toString();
    return r;
}

// The hash is keyed by column name, such as KON_FIRMA, so a column added to the SELECT reaches the
// caller without further code. No value means that there is no such company, which differs from a
// company with empty fields.
std::optional<QHash<QString, QString>> ProDatStore::Firma(int konId)
{
    zdb::Query q(m_tr, "SELECT KON_FIRMA, KON_ZUSATZ, KON_STRASSE, KON_PLZ, KON_ORT, KON_TEL, KON_FAX, KON_EMAIL, "
                       "KON_URL, KON_INFO FROM KONDATEN WHERE KON_ID = ?");
    q.bind(0, konId);
    if (!q.open()) return std::nullopt;
    QHash<QString, QString> r;
    for (int i = 0; i < q.fieldCount(); ++i) r.insert(q.fieldName(i), q.field(i).toString());
    return r;
}

// The left join gives one row for each contact person, and one row with empty person columns for a
// company that has none. A company with three persons therefore appears three times.
std::vector<QStringList> ProDatStore::KonAuswahl()
{
    std::vector<QStringList> r;
    zdb::Query q(m_tr, "SELECT K.KON_FIRMA, K.KON_ZUSATZ, P.KOP_NAME, K.KON_STRASSE, K.KON_PLZ, K.KON_ORT, K.KON_TEL, "
                       "K.KON_FAX, K.KON_ID, P.KOP_ID FROM KONDATEN K LEFT JOIN KOPDATEN P ON P.KOP_KONID = K.KON_ID "
                       "ORDER BY K.KON_FIRMA, K.KON_STRASSE");
    for (q.open(); !q.eof(); q.next()) {
        QStringList z;
        // The 10 is the number of selected columns and has to change with them. Callers find the
        // values by position: index 8 is the company's id and index 9 the person's.
        for (int i = 0; i < 10; ++i) z << q.field(i).toString();
        r.push_back(z);
    }
    return r;
}

std::optional<ProDatStore::Treffer> ProDatStore::SucheProjekt(const QString& text)
{
    // Finds the text anywhere in the number and takes the smallest match: with projects 12 and
    // 112, the text 12 gives 12, while 11 gives 112.
    zdb::Query q(m_tr, "SELECT FIRST 1 PRO_ID, PRO_NUMMER FROM PRODATEN "
                       "WHERE CAST(PRO_NUMMER AS VARCHAR(20)) LIKE CAST(? AS VARCHAR(100)) ORDER BY PRO_NUMMER");
    // The input is cut to 90 characters, so with the two percent signs it has at most 92 and fits
    // the VARCHAR(100) of the cast.
    q.bind(0, "%" + text.left(90) + "%");
    if (!q.open()) return std::nullopt;
    return Treffer{int(q.field(0).toInt()), int(q.field(1).toInt())};
}

std::vector<ProDatStore::Eintrag> ProDatStore::Projektleiter()
{
    // Lists active staff only. A project whose manager is no longer active keeps that id in its
    // row, but this list has no entry for it.
    return liste(m_tr, "SELECT MAB_ID, MAB_NAME FROM MABDATEN WHERE MAB_AKTIV = '1' ORDER BY MAB_NAME");
}
std::vector<ProDatStore::Eintrag> ProDatStore::Auftragsarten()
{
    return liste(m_tr, "SELECT APP_ID, APP_BEZEICHNUNG FROM APPDATEN ORDER BY APP_BEZEICHNUNG");
}
std::vector<ProDatStore::Eintrag> ProDatStore::Projektstatus()
{
    // Sorted by id and not by text, so the statuses appear in the order of their numbers, on which
    // the test for open projects relies too.
    return liste(m_tr, "SELECT PST_ID, PST_BEZEICHNUNG FROM PSTDATEN ORDER BY PST_ID");
}
std::vector<ProDatStore::Eintrag> ProDatStore::Preisstellungen()
{
    return liste(m_tr, "SELECT PRS_ID, PRS_BEZEICHNUNG FROM PRSDATEN ORDER BY PRS_ID");
}
std::vector<ProDatStore::Eintrag> ProDatStore::Abrechnungsarten()
{
    return liste(m_tr, "SELECT ZAM_ID, ZAM_BEZEICHNUNG FROM ZAMDATEN ORDER BY ZAM_ID");
}

// Puts the hourly rate into the text of the choice. The name Montage with the currency EUR becomes
// the name, five spaces, EUR, the rate and the ending for the hour. The id stays separate, so the
// text can change without touching stored rows.
std::vector<ProDatStore::Eintrag> ProDatStore::Regiesaetze(const QString& waehrung)
{
    std::vector<Eintrag> r;
    zdb::Query q(m_tr, "SELECT ETS_ID, ETS_NAME, ETS_ANSATZ FROM ETSDATEN ORDER BY ETS_NAME");
    for (q.open(); !q.eof(); q.next())
        r.push_back({int(q.field(0).toInt()), q.field(1).toString() + "     " + waehrung + " "
                                                  + q.field(2).toDecimal(2).toString().left(10) + " / Std. "});
    return r;
}

// ---------------------------------------------------------------- tree state file

ProDatStore::Zustand ProDatStore::LeseZustand(const QString& zeile)
{
    // The patterns are anchored at both ends, so a line with anything extra is not taken. For
    // example 2_KNR=8 gives Ordner with id 8, and 4_PRO=17-3 gives Seite with id 17 and kind 3.
    // They are static so that they are built once and not for each line.
    static const QRegularExpression kunde("^([12])_KNR=(\\d+)$"), projekt("^3_PRO=(\\d+)$"),
        seite("^4_PRO=(\\d+)-(\\d+)$");
    const QString z = zeile.trimmed();
    Zustand r;
    QRegularExpressionMatch m;
    // For the root the prefix is enough; what follows it is not looked at.
    if (z.startsWith("0_")) r.art = Zustand::Wurzel;
    else if ((m = kunde.match(z)).hasMatch()) {
        r.art = m.captured(1) == "1" ? Zustand::Kunde : Zustand::Ordner;
        // The pattern lets through digits only, but not only numbers that fit an int: toInt()
        // gives 0 for one that is too large.
        r.id = m.captured(2).toInt();
    } else if ((m = projekt.match(z)).hasMatch()) {
        r.art = Zustand::Projekt;
        r.id = m.captured(1).toInt();
    } else if ((m = seite.match(z)).hasMatch()) {
        r.art = Zustand::Seite;
        r.id = m.captured(1).toInt();
        r.kind = m.captured(2).toInt();
    }
    // A line that fits none of the forms gives back the state as it was created, without an error.
    return r;
}

// The counterpart of LeseZustand: the formats here and the patterns there have to be changed
// together, or saved lines are no longer recognised. A kind of node without a case gives an empty
// string.
QString ProDatStore::ZustandsZeile(const Zustand& z)
{
    switch (z.art) {
    case Zustand::Wurzel: return "0_ROOT";
    case Zustand::Kunde: return QString("1_KNR=%1").arg(z.id);
    case Zustand::Ordner: return QString("2_KNR=%1").arg(z.id);
    case Zustand::Projekt: return QString("3_PRO=%1").arg(z.id);
    case Zustand::Seite: return QString("4_PRO=%1-%2").arg(z.id).arg(z.kind);
    default: return {};
    }
}

// Gives the path of the state file for one staff number but creates neither the folder nor the
// file. The caller has to be ready for a path where nothing exists yet.
QString ProDatStore::ZustandsDatei(const QString& pfadDb, const QString& perNr)
{
    QString code;
    // Only ASCII letters, digits, hyphen and underscore go into the file name, so separators and
    // umlauts drop out: 12/a becomes 12a and the file PRO112a.ini.
    for (QChar c : perNr.trimmed())
        if (c.isLetterOrNumber() && c.unicode() < 128) code += c;
        else if (c == '-' || c == '_') code += c;
    // A staff number with no usable character still needs a name and gets PRO1000.ini.
    if (code.isEmpty()) code = "000";
    const QString name = "PRO1" + code + ".ini";
    // The folder was once written "ProFiles" and "Profiles"; where the case of names counts,
    // an existing one is taken whatever its case.
    QDir base(pfadDb);
    QString ordner = "Profiles";
    for (const QString& d : base.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (d.compare("Profiles", Qt::CaseInsensitive) == 0) { ordner = d; break; }
    QDir dir(base.filePath(ordner));
    // An existing file is returned with the spelling it has on disk, so that on a file system that
    // tells case apart no second file appears beside it.
    for (const QString& f : dir.entryList(QDir::Files))
        if (f.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(f);
    return dir.filePath(name);
}
