/*
 * Supplies the debtor list's data. LeseFilter parses the user's filter file without looking up any
 * key, so Pruefe has to run on its result before Liste if stale customers, departments or
 * employees are to fall away. Liste turns the filter into one statement with positional parameters
 * and works out due date, days late and the three sums row by row. Zahlungseingang lets the
 * database aggregate per customer, and MittelDerKunden condenses those rows to one figure. The
 * queries share the transaction given to the constructor, which must outlive the store.
 */
#include "accounting/debtors/DebDatStore.h"
#include "accounting/DueDate.h"
#include "core/data/DmProDb.h"
#include "platform/LineFile.h"
#include "platform/ValueKind.h"
#include "platform/db/Database.h"
#include "core/scope/AswFilStore.h"
#include <QtCore/QDir>
#include <QtCore/QFileInfo>

namespace {

QDate datum(const zdb::Value& v) { return v.isNull() ? QDate() : v.toDate(); }
QString text(const zdb::Value& v) { return v.isNull() ? QString() : v.toString(); }

// A customer key as the filter holds it; -1 for a text that is no key.
qint64 schluessel(const QString& t)
{
    bool ok = false;
    const qint64 k = t.trimmed().toLongLong(&ok);
    // " 42 " gives 42, "12a" gives -1. Kunde() refuses anything below 1, while the list queries
    // bind the -1 as an ordinary key.
    return ok ? k : -1;
}

// The key at the very start of a filter line, and the text after its first "= ".
// The seventh line of the filter file: "1" when the user chose the end date, "0" when the list
// ends today. Its key begins with none of the six others.
constexpr const char* kEndeGewaehlt = "FestesEnde";

// Leaves `out` alone when the key does not match, so calls can be chained with else-if. "AnzTyp =
// 2" yields "2"; a line without "= " still matches and yields an empty text. The match is by
// prefix: no key may be the beginning of another one tested later.
bool wert(const QString& zeile, const QString& key, QString& out)
{
    if (!zeile.startsWith(key)) return false;
    const int i = zeile.indexOf("= ");
    out = i < 0 ? QString() : zeile.mid(i + 2).trimmed();
    return true;
}

}  // namespace

// LeseFilter asks this clock for today, but Liste takes its moment as an argument. A caller should
// pass the same clock there, or the end date and the overdue test may refer to different days.
std::function<QDateTime()> DebDatStore::Jetzt = [] { return QDateTime::currentDateTime(); };

QString DebRechnung::Mahnung() const
{
    // M1 is the gate: without a first reminder the later dates are not looked at. With M1 and M2
    // set and M3 empty the text is "M2-" and the second date.
    if (!M1.isValid()) return "--";
    if (M3.isValid()) return "M3-" + ValueKind::dateText(M3);
    if (M2.isValid()) return "M2-" + ValueKind::dateText(M2);
    return "M1-" + ValueKind::dateText(M1);
}

std::vector<DebKunde> DebDatStore::Kunden()
{
    std::vector<DebKunde> l;
    // Customers without a number are left out here, yet Kunde() still finds them by key. KNR_ID as
    // last sort key keeps equal firms in a fixed order.
    zdb::Query q(m_tr, "SELECT KNR_ID, KNR_NUMMER, KNR_FIRMA, KNR_PLZ, KNR_ORT FROM KNRDATEN WHERE KNR_NUMMER IS NOT NULL "
                       "ORDER BY KNR_FIRMA NULLS LAST, KNR_ORT NULLS LAST, KNR_ID");
    for (q.open(); !q.eof(); q.next())
        l.push_back({int(q.field(0).toInt()), TDBPro::ErstelleKnrNr(q.field(1).toInt()), text(q.field(2)), text(q.field(3)),
                     text(q.field(4))});
    return l;
}

std::optional<DebKunde> DebDatStore::Kunde(const QString& knrId)
{
    const qint64 k = schluessel(knrId);
    if (k <= 0) return std::nullopt;
    zdb::Query q(m_tr, "SELECT KNR_ID, KNR_NUMMER, KNR_FIRMA, KNR_PLZ, KNR_ORT FROM KNRDATEN WHERE KNR_ID = ?");
    q.bind(0, k);
    if (!q.open()) return std::nullopt;
    return DebKunde{int(q.field(0).toInt()), q.field(1).isNull() ? QString() : TDBPro::ErstelleKnrNr(q.field(1).toInt()),
                    text(q.field(2)), text(q.field(3)), text(q.field(4))};
}

QString DebDatStore::Abteilung(const QString& grpId)
{
    return AswFilStore(m_tr).AbteilungName(grpId).value_or(QString());
}

QString DebDatStore::Mitarbeiter(const QString& perNr)
{
    return AswFilStore(m_tr).MitarbeiterName(perNr).value_or(QString());
}

void DebDatStore::Pruefe(DebFilter& f)
{
    if (f.AktKnrId != "0" && !Kunde(f.AktKnrId)) f.AktKnrId = "0";
    // Resetting the type is enough; Liste reads MaId only for types 1 and 2.
    if (AswFilStore(m_tr).Fehlt(f.MaTyp, f.MaId)) f.MaTyp = 0;
}

DebListe DebDatStore::Liste(const DebFilter& f, const QDateTime& jetzt)
{
    DebListe l;
    // LeseFilter checks only that the stored value is an integer, so a number outside 0 to 2 can
    // arrive here; it gives an empty list with zero sums.
    if (f.AnzTyp < 0 || f.AnzTyp > 2) return l;
    const QString faellig = DueDate::sql("Z.ZAP_IDATUM", "P.PRO_ZFRIST");
    QString sql = "SELECT Z.ZAP_ID, Z.ZAP_IDATUM, Z.ZAP_ZDATUM, Z.ZAP_M1DATUM, Z.ZAP_M2DATUM, Z.ZAP_M3DATUM, Z.ZAP_BETRAG, "
                  "Z.ZAP_RECHNR, P.PRO_ZFRIST, P.PRO_BEZEICHNUNG, P.PRO_NUMMER, K.KNR_FIRMA "
                  "FROM ZAPDATEN Z JOIN PRODATEN P ON P.PRO_ID = Z.ZAP_PROID "
                  "LEFT JOIN KNRDATEN K ON K.KNR_ID = P.PRO_KNRID ";
    // The project leader only for the employee filter: a join of one row at most, which the list
    // without that filter does not need.
    if (f.MaTyp == 1 || f.MaTyp == 2) sql += "LEFT JOIN MABDATEN M ON M.MAB_ID = P.PRO_MABID ";
    sql += "WHERE Z.ZAP_IDATUM BETWEEN ? AND ?";
    // The values must be appended in the order in which their question marks enter the SQL text.
    // BETWEEN includes both days and drops invoices without an invoice date.
    std::vector<zdb::Value> p{f.StartDatum, f.EndDatum};
    if (f.AktKnrId != "0") {
        sql += " AND P.PRO_KNRID = ?";
        p.push_back(schluessel(f.AktKnrId));
    }
    // Comparing a column of the outer-joined M removes projects without a leader, so they appear
    // only while no department or employee is chosen.
    if (f.MaTyp == 1) {
        sql += " AND M.MAB_GRPID = ?";
        p.push_back(AswFilStore::AbteilungKey(f.MaId));
    } else if (f.MaTyp == 2) {
        sql += " AND M.MAB_PERNR = ?";
        p.push_back(f.MaId);
    }
    if (f.AnzTyp >= 1) sql += " AND Z.ZAP_ZDATUM IS NULL";
    // Type 2 has already received the unpaid condition above, so a late but paid invoice is not
    // listed.
    if (f.AnzTyp == 2) {
        sql += " AND " + faellig + " <= ?";
        p.push_back(jetzt.date());
    }
    sql += " ORDER BY " + faellig + " DESC, Z.ZAP_IDATUM, Z.ZAP_ID";

    zdb::Query q(m_tr, sql);
    q.bind(p);
    for (q.open(); !q.eof(); q.next()) {
        DebRechnung r;
        r.ZapId = int(q.field(0).toInt());
        r.IDatum = datum(q.field(1));
        r.ZDatum = datum(q.field(2));
        r.M1 = datum(q.field(3));
        r.M2 = datum(q.field(4));
        r.M3 = datum(q.field(5));
        r.Betrag = q.field(6).isNull() ? Decimal(0, 2) : q.field(6).toDecimal(2);
        r.RechNr = text(q.field(7));
        const std::optional<int> frist = DueDate::term(q.field(8));
        r.Projekt = text(q.field(9));
        r.ProNr = q.field(10).isNull() ? QString() : TDBPro::ErstelleProNr(q.field(10).toInt());
        r.Kunde = text(q.field(11));
        // The due date is computed a second time here; the SQL expression from DueDate::sql has
        // filtered and sorted by it. Both must follow the same rule, or rows would show dates that
        // contradict their order.
        r.Faellig = DueDate::due(r.IDatum, frist);
        r.Verfallen = DueDate::daysLate(r.IDatum, r.ZDatum, frist, jetzt);
        r.Ueberfaellig = DueDate::overdue(r.IDatum, r.ZDatum, frist, jetzt.date());
        l.S += r.Betrag;
        // An invoice enters at most one of V and O. Paid 100, not yet due 200 and overdue 50 give
        // S = 350, O = 200, V = 50, so all unpaid money is O + V.
        if (r.Ueberfaellig) l.V += r.Betrag;
        else if (!r.Bezahlt()) l.O += r.Betrag;
        l.Rechnungen.push_back(std::move(r));
    }
    return l;
}

std::vector<DebZahlung> DebDatStore::Zahlungseingang(const QDate& von, const QDate& bis, const QString& knrId)
{
    std::vector<DebZahlung> l;
    // The amount sums all invoices, paid or not. The day sum skips unpaid ones, because DATEDIFF
    // with a null date is null and SUM ignores nulls; COUNT of the payment date skips them too.
    // Projects without customer collapse into one group with a null key.
    QString sql = "SELECT K.KNR_ID, K.KNR_NUMMER, K.KNR_FIRMA, K.KNR_PLZ, K.KNR_ORT, SUM(Z.ZAP_BETRAG), "
                  "SUM(DATEDIFF(DAY, Z.ZAP_IDATUM, Z.ZAP_ZDATUM)), COUNT(Z.ZAP_ZDATUM) "
                  "FROM ZAPDATEN Z JOIN PRODATEN P ON P.PRO_ID = Z.ZAP_PROID "
                  "LEFT JOIN KNRDATEN K ON K.KNR_ID = P.PRO_KNRID "
                  "WHERE Z.ZAP_IDATUM BETWEEN ? AND ?";
    std::vector<zdb::Value> p{von, bis};
    if (knrId != "0") {
        sql += " AND P.PRO_KNRID = ?";
        p.push_back(schluessel(knrId));
    }
    sql += " GROUP BY K.KNR_ID, K.KNR_NUMMER, K.KNR_FIRMA, K.KNR_PLZ, K.KNR_ORT "
           "ORDER BY K.KNR_FIRMA NULLS LAST, K.KNR_ORT NULLS LAST, K.KNR_ID NULLS LAST";
    zdb::Query q(m_tr, sql);
    q.bind(p);
    for (q.open(); !q.eof(); q.next()) {
        DebZahlung z;
        if (!q.field(0).isNull()) z.KnrId = int(q.field(0).toInt());
        z.Nummer = q.field(1).isNull() ? QString() : TDBPro::ErstelleKnrNr(q.field(1).toInt());
        z.Firma = text(q.field(2));
        z.Plz = text(q.field(3));
        z.Ort = text(q.field(4));
        z.Betrag = q.field(5).isNull() ? Decimal(0, 2) : q.field(5).toDecimal(2);
        // With no paid invoice the day sum is null, so Tage stays empty instead of dividing by
        // zero.
        const qint64 bezahlt = q.field(7).toInt();
        // Days with their decimals: the mean of 37 and 20 days is 28.50, not 28.
        if (bezahlt > 0) z.Tage = Decimal::fromInt(q.field(6).toInt()).dividedBy(Decimal::fromInt(bezahlt), 6);
        l.push_back(std::move(z));
    }
    return l;
}

// Each customer weighs the same, whatever the number of invoices: ten invoices averaging 10 days
// and another customer's single one at 40 days give 25, not 12.73.
std::optional<Decimal> DebDatStore::MittelDerKunden(const std::vector<DebZahlung>& l)
{
    Decimal summe(0, 6);
    qint64 n = 0;
    for (const DebZahlung& z : l)
        if (z.Tage) {
            summe += *z.Tage;
            ++n;
        }
    if (n == 0) return std::nullopt;
    return summe.dividedBy(Decimal::fromInt(n), 6);
}

DebFilter DebDatStore::LeseFilter(const QString& path)
{
    DebFilter f;
    bool gelesen = false;
    const QStringList zeilen = QFileInfo::exists(path) ? LineFile::read(path, &gelesen) : QStringList();
    bool zurueck = !gelesen;
    const ValueKind datumArt = ValueKind::date();
    // A text that is no number leaves the default in place and marks the file for writing back;
    // `tag` does the same for dates.
    auto zahl = [&zurueck](const QString& t, int& ziel) {
        bool ok = false;
        const int v = t.toInt(&ok);
        if (ok) ziel = v;
        else zurueck = true;
    };
    auto tag = [&zurueck, &datumArt](const QString& t, QDate& ziel) {
        bool ok = false;
        const zdb::Value v = datumArt.parse(t, &ok);
        if (ok && !v.isNull()) ziel = v.toDate();
        else zurueck = true;
    };
    f.EndDatum = Jetzt().date();
    // The stored end is held apart because the mark that validates it is written after it; which
    // one applies is known only after the loop.
    QDate ende = f.EndDatum;
    for (const QString& z : zeilen) {
        QString v;
        if (wert(z, kEndeGewaehlt, v)) f.EndeGewaehlt = v == "1";
        else if (wert(z, "StartDatum", v)) tag(v, f.StartDatum);
        else if (wert(z, "EndDatum", v)) tag(v, ende);
        else if (wert(z, "AnzTyp", v)) zahl(v, f.AnzTyp);
        else if (wert(z, "AktKnrId", v)) f.AktKnrId = v.isEmpty() ? QString("0") : v;
        else if (wert(z, "MaTyp", v)) zahl(v, f.MaTyp);
        else if (wert(z, "MaId", v)) f.MaId = v.isEmpty() ? QString("0") : v;
    }
    // A stored end date counts only when the user chose it; a file without the mark (written
    // before there was one) ends today.
    if (f.EndeGewaehlt) f.EndDatum = ende;
    if (zurueck) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        LineFile::write(path, zeilen);
    }
    return f;
}

bool DebDatStore::SchreibeFilter(const QString& path, const DebFilter& f)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The reader finds lines by key, so their order is free, but "= " must stay, since wert()
    // splits there.
    return LineFile::write(path, {"StartDatum = " + ValueKind::dateText(f.StartDatum), "EndDatum = " + ValueKind::dateText(f.EndDatum),
                                  "AnzTyp = " + QString::number(f.AnzTyp), "AktKnrId = " + f.AktKnrId,
                                  "MaTyp = " + QString::number(f.MaTyp), "MaId = " + f.MaId,
                                  QString(kEndeGewaehlt) + " = " + (f.EndeGewaehlt ? "1" : "0")});
}
