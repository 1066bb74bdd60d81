/*
 * Reads for the address editor over the caller's transaction: a person's category text, empty when
 * the view has no row, and a company's persons ordered by name, then key.
 */
#include "projects/addresses/EdiKonStore.h"
#include "platform/db/Database.h"

QString EdiKonStore::KategorieText(int kopId)
{
    return zdb::selectValue(m_tr, "SELECT KATEGORIE FROM KAT_TXT WHERE KOPID = ?", {kopId}).toString();
}

QList<EdiKonStore::Person> EdiKonStore::Personen(int konId)
{
    QList<Person> r;
    zdb::Query q(m_tr, "SELECT KOP_ID, KOP_NAME FROM KOPDATEN WHERE KOP_KONID = ? ORDER BY KOP_NAME, KOP_ID");
    q.bind(0, konId);
    for (q.open(); !q.eof(); q.next()) r.push_back({int(q.field(0).toInt()), q.field(1).toString()});
    return r;
}
