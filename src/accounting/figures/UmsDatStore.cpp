#include "accounting/figures/UmsDatStore.h"
#include "accounting/DueDate.h"
#include "platform/DateRange.h"
#include "platform/db/Database.h"
#include "core/scope/AswFilStore.h"

namespace {

// The project's customer key of a filter text; -1 for a text that is no key.
qint64 schluessel(const QString& t)
{
    bool ok = false;
    const qint64 k = t.trimmed().toLongLong(&ok);
    return ok ? k : -1;
}

QString imMonat(const QString& spalte)
{
    return QString("(%1 >= M.VON AND %1 < M.BIS)").arg(spalte);
}

const char* kZap = "ZAPDATEN Z JOIN PRODATEN P ON P.PRO_ID = Z.ZAP_PROID";

// The records of a kind: tables (the project as P), the predicate on the month M, the record's
// date and amount, and a key that orders records of one date.
struct Quelle {
    QString tabellen, wo, datum, betrag, ordnung;
};

Quelle quelle(int art)
{
    // Planned: no invoice date yet and no number yet. The payment plan stores a row without
    // number with NULL (the number is unique over the table, so the empty text could mark one row
    // only): NULL and the empty text both mean "no invoice yet". A row that has an invoice date
    // counts by that date alone, so no row counts twice.
    const QString geplant = "(Z.ZAP_IDATUM IS NULL AND COALESCE(Z.ZAP_RECHNR, '') = '')";
    switch (art) {
    case ZahlungIst:
        return {kZap, imMonat("Z.ZAP_ZDATUM"), "Z.ZAP_ZDATUM", "Z.ZAP_BETRAG", "Z.ZAP_ID"};
    case UmsatzIst:
        return {kZap, imMonat("Z.ZAP_IDATUM"), "Z.ZAP_IDATUM", "Z.ZAP_BETRAG", "Z.ZAP_ID"};
    case UmsatzPlan:
        return {kZap, imMonat("Z.ZAP_PDATUM") + " AND " + geplant, "Z.ZAP_PDATUM", "Z.ZAP_BETRAG", "Z.ZAP_ID"};
    case ExterneKosten:
        return {"HWKDATEN H JOIN PRODATEN P ON P.PRO_ID = H.HWK_PROID", imMonat("H.HWK_DATUM"), "H.HWK_DATUM",
                "H.HWK_BETRAG", "H.HWK_ID"};
    case Bestellung:
        return {"TPLDATEN T JOIN BEBDATEN B ON B.BEB_TPLID = T.TPL_ID JOIN PRODATEN P ON P.PRO_ID = T.TPL_PROID",
                imMonat("T.TPL_DATUM"), "T.TPL_DATUM", "B.BEB_BETRAG", "T.TPL_PROID"};
    case AeU:
        return {kZap,
                "P.PRO_ZAMID = 5 AND (" + imMonat("Z.ZAP_IDATUM") + " OR (" + imMonat("Z.ZAP_PDATUM") + " AND " +
                    geplant + "))",
                "COALESCE(Z.ZAP_IDATUM, Z.ZAP_PDATUM)", "Z.ZAP_BETRAG", "Z.ZAP_ID"};
    default:
        return {};
    }
}

// The months as a derived table M (N, VON, BIS), each bound: the twelve of the year, or one.
QString monate(int jahr, int nur, std::vector<zdb::Value>& p)
{
    QStringList teile;
    for (int m = 1; m <= 12; ++m) {
        if (nur != 0 && m != nur) continue;
        const DateRange r = DateRange::month(jahr, m);
        teile << QString("SELECT CAST(%1 AS INTEGER) AS N, CAST(? AS DATE) AS VON, CAST(? AS DATE) AS BIS FROM RDB$DATABASE")
                     .arg(m);
        p.push_back(r.From);
        p.push_back(r.To);
    }
    return "(" + teile.join(" UNION ALL ") + ") M";
}

// The filter's conditions on the project P, bracketed, with their values bound.
QString filter(const UmsFilter& f, std::vector<zdb::Value>& p)
{
    QString s;
    if (f.KnrId != "0") {
        s += " AND P.PRO_KNRID = ?";
        p.push_back(schluessel(f.KnrId));
    }
    if (f.MaTyp == 1) {
        s += " AND EXISTS (SELECT 1 FROM MABDATEN MA WHERE MA.MAB_ID = P.PRO_MABID AND MA.MAB_GRPID = ?)";
        p.push_back(AswFilStore::AbteilungKey(f.MaTypId));
    } else if (f.MaTyp == 2) {
        s += " AND EXISTS (SELECT 1 FROM MABDATEN MA WHERE MA.MAB_ID = P.PRO_MABID AND MA.MAB_PERNR = ?)";
        p.push_back(f.MaTypId);
    }
    return s;
}

Decimal betrag(const zdb::Value& v)
{
    return v.isNull() ? Decimal(0, 2) : v.toDecimal(2);
}

// Runs a statement whose rows are (month, sums...) and adds each sum into its months.
void summen(zdb::Transaction& tr, const QString& sql, const std::vector<zdb::Value>& p, std::vector<UmsMonate*> ziele)
{
    zdb::Query q(tr, sql);
    q.bind(p);
    for (q.open(); !q.eof(); q.next()) {
        const int m = int(q.field(0).toInt());
        if (m < 1 || m > 12) continue;
        for (int i = 0; i < int(ziele.size()); ++i) (*ziele[size_t(i)])[size_t(m - 1)] += betrag(q.field(i + 1));
    }
}

void nullen(UmsMonate& m) { m.fill(Decimal(0, 2)); }

}  // namespace

std::function<QDateTime()> UmsDatStore::Jetzt = [] { return QDateTime::currentDateTime(); };

QStringList UmsDatStore::Pruefe(UmsFilter& f)
{
    // A customer or scope that names nothing any more stays chosen: the caption says so and the
    // figures stay restricted to it, as they were; the notes tell the user.
    QStringList hinweise;
    AswFilStore namen(m_tr);
    if (f.KnrId.trimmed().isEmpty()) f.KnrId = "0";
    if (f.KnrId != "0" && !namen.Kunde(f.KnrId)) hinweise << "Der gewählte Kunde ist nicht mehr vorhanden.";
    if (f.MaTyp == 1 && namen.Fehlt(1, f.MaTypId))
        hinweise << "Die gewählte Mitarbeitergruppe ist nicht mehr vorhanden.";
    else if (f.MaTyp == 2 && namen.Fehlt(2, f.MaTypId))
        hinweise << "Der gewählte Mitarbeiter ist nicht mehr vorhanden.";
    else if (f.MaTyp != 1 && f.MaTyp != 2)
        f.MaTyp = 0;
    return hinweise;
}

QString UmsDatStore::Abteilung(const UmsFilter& f)
{
    return f.MaTyp == 1 ? AswFilStore(m_tr).AbteilungName(f.MaTypId).value_or(QString()) : QString();
}

QString UmsDatStore::Titel(int jahr, const UmsFilter& f)
{
    AswFilStore namen(m_tr);
    QString t = "Geschäftseckdaten " + QString::number(jahr) + " / ";
    const std::optional<QString> k = f.KnrId != "0" ? namen.Kunde(f.KnrId) : std::nullopt;
    t += k ? *k + " / " : QString("alle Kunden / ");
    if (f.MaTyp == 1) {
        const QString n = namen.AbteilungName(f.MaTypId).value_or(QString());
        t += n.isEmpty() ? QString(" Mitarbeitergruppe *unbekannt") : " Mitarbeitergruppe " + n;
    } else if (f.MaTyp == 2) {
        const QString n = namen.MitarbeiterName(f.MaTypId).value_or(QString());
        t += n.isEmpty() ? QString(" Mitarbeiter *unbekannt") : " Mitarbeiter " + n;
    } else {
        t += " alle Mitarbeiter";
    }
    return t;
}

UmsDaten UmsDatStore::Rechne(int jahr, const UmsFilter& f)
{
    UmsDaten d;
    for (UmsMonate& a : d.Art) nullen(a);
    for (UmsMonate* a : {&d.ZahlungPlan, &d.Lohn, &d.Spesen, &d.PK, &d.AHV, &d.ALV, &d.NBU, &d.KTG}) nullen(*a);

    for (int art = 0; art < kArten; ++art) {
        const Quelle q = quelle(art);
        std::vector<zdb::Value> p;
        const QString m = monate(jahr, 0, p);
        const QString sql = "SELECT M.N, SUM(" + q.betrag + ") FROM " + m + " CROSS JOIN " + q.tabellen + " WHERE (" + q.wo +
                            ")" + filter(f, p) + " GROUP BY M.N";
        summen(m_tr, sql, p, {&d.Art[size_t(art)]});
    }
    {
        // Due in the month, of invoices dated from 90 days before its first day to 90 days after its last.
        const QString faellig = DueDate::sql("Z.ZAP_IDATUM", "P.PRO_ZFRIST");
        std::vector<zdb::Value> p;
        const QString m = monate(jahr, 0, p);
        const QString sql = "SELECT M.N, SUM(Z.ZAP_BETRAG) FROM " + m + " CROSS JOIN " + kZap +
                            " WHERE (Z.ZAP_IDATUM >= DATEADD(DAY, -90, M.VON) AND Z.ZAP_IDATUM < DATEADD(DAY, 90, M.BIS)"
                            " AND " + faellig + " >= M.VON AND " + faellig + " < M.BIS)" + filter(f, p) + " GROUP BY M.N";
        summen(m_tr, sql, p, {&d.ZahlungPlan});
    }
    {
        // The payslips of the runs dated in the month, whatever their time of day; the filter
        // does not narrow the firm's personnel costs.
        std::vector<zdb::Value> p;
        const QString m = monate(jahr, 0, p);
        const QString sql =
            "SELECT M.N, SUM(COALESCE(L.LOL_MONATSLOHN, 0) + COALESCE(L.LOL_ZUL1, 0) + COALESCE(L.LOL_ZUL2, 0) + "
            "COALESCE(L.LOL_PSPESEN, 0)), SUM(L.LOL_SPESEN), SUM(L.LOL_ABZBPK), SUM(L.LOL_ABZBAHV), SUM(L.LOL_ABZBALV), "
            "SUM(L.LOL_ABZBNBU), SUM(L.LOL_ABZBKTG) FROM " + m +
            " CROSS JOIN LGNDATEN G JOIN LOLDATEN L ON L.LOL_LGNID = G.LGN_ID "
            "WHERE G.LGN_DATUM >= CAST(M.VON AS TIMESTAMP) AND G.LGN_DATUM < CAST(M.BIS AS TIMESTAMP) GROUP BY M.N";
        summen(m_tr, sql, p, {&d.Lohn, &d.Spesen, &d.PK, &d.AHV, &d.ALV, &d.NBU, &d.KTG});
    }
    return d;
}

std::vector<UmsDetail> UmsDatStore::Details(int art, int jahr, int m, const UmsFilter& f)
{
    std::vector<UmsDetail> l;
    if (art < 0 || art >= kArten || m < 1 || m > 12) return l;
    const Quelle q = quelle(art);
    std::vector<zdb::Value> p;
    const QString monat = monate(jahr, m, p);
    const QString von = " FROM " + monat + " CROSS JOIN " + q.tabellen + " LEFT JOIN KNRDATEN K ON K.KNR_ID = P.PRO_KNRID";
    const QString wo = " WHERE (" + q.wo + ")" + filter(f, p);
    QString sql;
    if (art == Bestellung) {
        // One line per order date and project; lines that add up to nothing add nothing to the cell.
        sql = "SELECT T.TPL_DATUM, K.KNR_FIRMA, P.PRO_NUMMER, P.PRO_BEZEICHNUNG, SUM(B.BEB_BETRAG)" + von + wo +
              " GROUP BY T.TPL_DATUM, T.TPL_PROID, K.KNR_FIRMA, P.PRO_NUMMER, P.PRO_BEZEICHNUNG"
              " HAVING SUM(B.BEB_BETRAG) <> 0 ORDER BY T.TPL_DATUM, P.PRO_NUMMER, T.TPL_PROID";
    } else {
        sql = "SELECT " + q.datum + ", K.KNR_FIRMA, P.PRO_NUMMER, P.PRO_BEZEICHNUNG, " + q.betrag + von + wo + " ORDER BY " +
              q.datum + " NULLS LAST, " + q.ordnung;
    }
    zdb::Query r(m_tr, sql);
    r.bind(p);
    for (r.open(); !r.eof(); r.next()) {
        UmsDetail d;
        d.Datum = r.field(0).isNull() ? QDate() : r.field(0).toDate();
        d.Kunde = r.field(1).isNull() ? QString() : r.field(1).toString();
        d.ProNr = r.field(2).isNull() ? QString() : r.field(2).toString();
        d.Projekt = r.field(3).isNull() ? QString() : r.field(3).toString();
        d.Betrag = betrag(r.field(4));
        l.push_back(std::move(d));
    }
    return l;
}

KostenMappe UmsDatStore::Mappe(int jahr, const UmsFilter& f, const QString& datenOrdner)
{
    const QDateTime jetzt = Jetzt();
    if (f.MaTyp == 0 && f.KnrId == "0") return KostenMappeLesen::Lese(datenOrdner, jahr, QString(), jetzt);
    if (f.MaTyp == 1) {
        const QString n = Abteilung(f);
        if (!n.isEmpty()) return KostenMappeLesen::Lese(datenOrdner, jahr, n, jetzt);
    }
    KostenMappe k;
    for (auto& z : k.werte) z.fill(Decimal(0, 2));
    return k;
}
