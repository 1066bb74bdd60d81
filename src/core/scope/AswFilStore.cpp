/*
 * Reads the lists and names behind a scope filter on the caller's transaction. The list methods
 * fetch a table and re-sort it into the staff's reading order, while the name methods go the other
 * way, from one remembered key to the current name. Nothing is kept between calls, so each answer
 * comes from a new query. `Fehlt` rests on the name methods: a key is gone when they return no
 * value.
 */
#include "core/scope/AswFilStore.h"
#include <QtCore/QCollator>
#include <algorithm>

namespace {

// Names as the staff read them: umlauts in their place, case not counted; the database's order
// (by name, then key) stays for names that compare equal.
void nachName(std::vector<AswEintrag>& l)
{
    QCollator c(QLocale(QLocale::German, QLocale::Switzerland));
    c.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(l.begin(), l.end(), [&](const AswEintrag& a, const AswEintrag& b) { return c.compare(a.Name, b.Name) < 0; });
}

// A key as a filter holds it, in decimal text; -1 for a text that is no key.
qint64 schluessel(const QString& t)
{
    // "12" and " 12 " both give 12, "12a" and empty text give -1. Text such as "-5" does parse and
    // comes back as -5, so callers test for the sign and not for -1 alone.
    bool ok = false;
    const qint64 k = t.trimmed().toLongLong(&ok);
    return ok ? k : -1;
}

} // namespace

std::vector<AswEintrag> AswFilStore::Abteilungen()
{
    std::vector<AswEintrag> l;
    zdb::Query q(m_tr, "SELECT GRP_ID, GRP_NAME FROM GRPDATEN ORDER BY GRP_NAME, GRP_ID");
    for (q.open(); !q.eof(); q.next())
        l.push_back({q.field(1).toString(), QString::number(q.field(0).toInt()), true});
    nachName(l);
    return l;
}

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

qint64 AswFilStore::AbteilungKey(const QString& grpId)
{
    return schluessel(grpId);
}

std::optional<QString> AswFilStore::AbteilungName(const QString& grpId)
{
    const qint64 k = AbteilungKey(grpId);
    if (k < 0) return std::nullopt;
    zdb::Query q(m_tr, "SELECT GRP_NAME FROM GRPDATEN WHERE GRP_ID = ?");
    q.bind(0, k);
    if (!q.open()) return std::nullopt;
    // A row without a name gives empty text and not nullopt. `Fehlt` depends on this difference,
    // as an unnamed department still exists.
    return q.field(0).isNull() ? QString() : q.field(0).toString();
}

std::optional<QString> AswFilStore::MitarbeiterName(const QString& perNr)
{
    zdb::Query q(m_tr, "SELECT FIRST 1 MAB_NAME FROM MABDATEN WHERE MAB_PERNR = ? ORDER BY MAB_ID");
    q.bind(0, perNr);
    if (!q.open()) return std::nullopt;
    return q.field(0).isNull() ? QString() : q.field(0).toString();
}

std::optional<QString> AswFilStore::Kunde(const QString& knrId)
{
    const qint64 k = schluessel(knrId);
    // Unlike a department key, 0 is refused here too, before any query.
    if (k <= 0) return std::nullopt;
    zdb::Query q(m_tr, "SELECT KNR_FIRMA FROM KNRDATEN WHERE KNR_ID = ?");
    q.bind(0, k);
    if (!q.open()) return std::nullopt;
    return q.field(0).isNull() ? QString() : q.field(0).toString();
}

bool AswFilStore::Fehlt(int maTyp, const QString& id)
{
    if (maTyp == 1) return !AbteilungName(id);
    if (maTyp == 2) return !MitarbeiterName(id);
    return false;
}
