#include "timerecording/parttime/StdAbrStore.h"
#include "core/data/DM1.h"
#include "core/data/DmProDb.h"
#include "core/data/KwFunktionen.h"
#include "platform/ValueKind.h"
#include <QtCore/QHash>

StdAbrStore::StdAbrStore(TDM1& dm) : m_dm(dm) {}

std::vector<StdAbrZeile> StdAbrStore::Zeilen(const QDate& von, const QDate& bis, int MaTyp, const QString& MaTypId)
{
    std::vector<StdAbrZeile> zeilen;
    if (!von.isValid() || !bis.isValid() || bis < von) return zeilen;
    zdb::Value schluessel = MaTypId.trimmed();
    if (MaTyp == 1) {
        bool ok = false;
        const int grp = MaTypId.trimmed().toInt(&ok);
        if (!ok) return zeilen;   // no such department
        schluessel = grp;
    }
    // An employee that no longer exists has no statement, as a department that no longer exists.
    if (MaTyp == 2 && zdb::selectValue(m_dm.IB1, "SELECT COUNT(*) FROM MABDATEN WHERE MAB_PERNR = ?", {schluessel}).toInt() == 0)
        return zeilen;
    QHash<QString, QString> namen;
    for (int jahr = von.year(); jahr <= bis.year(); ++jahr) {
        // The weeks of this year's table that lie wholly in the period.
        int erste = 0, letzte = 0;
        for (int kw = 1; kw <= Kw::AnzahlWochen(jahr); ++kw)
            if (Kw::StartDatum(jahr, kw) >= von && Kw::EndDatum(jahr, kw) <= bis) {
                if (erste == 0) erste = kw;
                letzte = kw;
            }
        if (erste == 0) continue;
        const QString tabelle = TDBPro::JahrKostenTabelle(QString::number(jahr));
        if (!zdb::relationExists(m_dm.IB1, tabelle)) continue;
        QString sql = "SELECT J.JKO_JAHR, J.JKO_KW, J.JKO_BEZEICHNUNG, J.JKO_STD, P.PRO_NUMMER, P.PRO_BEZEICHNUNG, "
                      "J.JKO_PERNR FROM " + tabelle + " J JOIN PPODATEN O ON J.JKO_PPOID = O.PPO_ID "
                      "JOIN PRODATEN P ON O.PPO_PROID = P.PRO_ID "
                      "WHERE J.JKO_SPESEN = 0 AND J.JKO_KW BETWEEN ? AND ?";
        if (MaTyp == 1)
            sql += " AND EXISTS (SELECT 1 FROM MABDATEN G WHERE G.MAB_PERNR = J.JKO_PERNR AND G.MAB_GRPID = ?)";
        else if (MaTyp == 2)
            sql += " AND J.JKO_PERNR = ?";
        sql += " ORDER BY J.JKO_KW, J.JKO_ID";
        zdb::Query q(m_dm.IB1, sql);
        q.prepare();
        q.bind(0, erste).bind(1, letzte);
        if (MaTyp == 1 || MaTyp == 2) q.bind(2, schluessel);
        // The names once for all rows (the first employee of a personnel number).
        if (namen.isEmpty()) {
            zdb::Query n(m_dm.IB1, "SELECT MAB_PERNR, MAB_NAME FROM MABDATEN ORDER BY MAB_ID DESC");
            for (n.open(); !n.eof(); n.next()) namen.insert(n.field(0).toString(), n.field(1).toString());
            namen.insert(QString(), QString());
        }
        for (q.open(); !q.eof(); q.next()) {
            const int j = int(q.field(0).toInt(jahr));
            const int kw = int(q.field(1).toInt());
            StdAbrZeile z;
            z.Montag = Kw::StartDatum(j, kw);
            z.Sonntag = Kw::EndDatum(j, kw);
            if (kw < 1 || z.Montag < von || z.Sonntag > bis) continue;
            z.Kw = kw;
            z.Taetigkeit = q.field(2).toString();
            z.Stunden = q.field(3).isNull() ? Decimal(0, 2) : q.field(3).toDecimal(2);
            z.ProNr = q.field(4).toString();
            z.Projekt = q.field(5).toString();
            z.Mitarbeiter = namen.value(q.field(6).toString());
            zeilen.push_back(z);
        }
    }
    return zeilen;
}

QString StdAbrStore::BereichText(int MaTyp, const QString& MaTypId)
{
    if (MaTyp == 1) {
        bool ok = false;
        const int grp = MaTypId.trimmed().toInt(&ok);
        if (!ok) return {};
        const zdb::Value n = zdb::selectValue(m_dm.IB1, "SELECT FIRST 1 GRP_NAME FROM GRPDATEN WHERE GRP_ID = ?", {grp});
        return n.isNull() ? QString() : "Gruppe " + n.toString();
    }
    if (MaTyp == 2)
        return zdb::selectValue(m_dm.IB1, "SELECT FIRST 1 MAB_NAME FROM MABDATEN WHERE MAB_PERNR = ? ORDER BY MAB_ID",
                                {MaTypId.trimmed()})
            .toString();
    return "allen Mitarbeiter";
}

QString StdAbrStore::WochenText(const QDate& montag, const QDate& sonntag)
{
    return QString("%1.%2").arg(montag.day(), 2, 10, QChar('0')).arg(montag.month(), 2, 10, QChar('0')) + " - " +
           ValueKind::date().display(zdb::Value(sonntag));
}
