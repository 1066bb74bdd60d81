/*
 * Supplies departments and employees as name and key lists for selection, and turns a stored key
 * back into its name. Both lists are read in database order and then sorted again by German
 * (Swiss) rules.
 */
#include "timerecording/scope/AswFilStore.h"
#include <QtCore/QCollator>
#include <algorithm>

namespace {

// Names as the staff read them: umlauts in their place, case not counted; the database's order
// (by name, then key) stays for names that compare equal.
void nachName(std::vector<AswEintrag>& l)
{
    QCollator c(QLocale(QLocale::German, QLocale::Switzerland));
    c.setCaseSensitivity(Qt::CaseInsensitive);
    // The sort must be stable, or equal names would lose their order by key.
    std::stable_sort(l.begin(), l.end(), [&](const AswEintrag& a, const AswEintrag& b) { return c.compare(a.Name, b.Name) < 0; });
}

} // namespace

// Every department is marked active, as the query reads no such state.
std::vector<AswEintrag> AswFilStore::Abteilungen()
{
    std::vector<AswEintrag> l;
    zdb::Query q(m_tr, "SELECT GRP_ID, GRP_NAME FROM GRPDATEN ORDER BY GRP_NAME, GRP_ID");
    for (q.open(); !q.eof(); q.next())
        l.push_back({q.field(1).toString(), QString::number(q.field(0).toInt()), true});
    nachName(l);
    return l;
}

// The entry's key is the personnel number, not MAB_ID.
std::vector<AswEintrag> AswFilStore::Mitarbeiter(bool nurAktive)
{
    std::vector<AswEintrag> l;
    zdb::Query q(m_tr, QString("SELECT MAB_NAME, MAB_PERNR, MAB_AKTIV FROM MABDATEN") +
                           (nurAktive ? " WHERE MAB_AKTIV = '1'" : "") + " ORDER BY MAB_NAME, MAB_ID");
    for (q.open(); !q.eof(); q.next())
        l.push_back({q.field(0).toString(), q.field(1).toString(), q.field(2).toString().trimmed() == "1"});
    nachName(l);
    return l;
}

// Returns -1 for text that is not a number.
qint64 AswFilStore::AbteilungKey(const QString& grpId)
{
    bool ok = false;
    const qint64 k = grpId.trimmed().toLongLong(&ok);
    return ok ? k : -1;
}

QString AswFilStore::AbteilungName(const QString& grpId)
{
    const qint64 k = AbteilungKey(grpId);
    // No query is run for an unusable key.
    if (k < 0) return {};
    return zdb::selectValue(m_tr, "SELECT GRP_NAME FROM GRPDATEN WHERE GRP_ID = ?", {k}).toString();
}

// Case is ignored; if several rows match, the first by name and MAB_ID wins.
QString AswFilStore::MitarbeiterName(const QString& perNr)
{
    if (perNr.isEmpty()) return {};
    zdb::Query q(m_tr, "SELECT MAB_NAME FROM MABDATEN WHERE UPPER(MAB_PERNR) = UPPER(?) ORDER BY MAB_NAME, MAB_ID");
    q.bind(0, perNr);
    return q.open() ? q.field(0).toString() : QString();
}
