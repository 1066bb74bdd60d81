/*
 * Reads address lines, single companies and the picker's rows from the database and turns them
 * into plain structures and text lists. RichteEin prepares a dataset that the caller opens, edits
 * and saves; Zeilen then derives the display lines from the open dataset. Adresse and
 * KonKopAuswahl run their own queries instead. The queries and the keys for new lines use the
 * transaction given to the constructor, which therefore has to outlive the store.
 */
#include "projects/positions/ProKonStore.h"
#include "core/data/DM1.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include <algorithm>

namespace {

// Prefers the contact person's number or address and falls back to the company's. Blanks alone
// count as empty, but a value that is used comes back untrimmed.
QString erstes(const zdb::Value& a, const zdb::Value& b)
{
    const QString s = a.toString().trimmed();
    return s.isEmpty() ? b.toString() : a.toString();
}

int zahl(const zdb::Value& v) { return v.isNull() ? 0 : int(v.toInt()); }
}

ProKonStore::ProKonStore(zdb::Transaction& tr) : m_tr(tr) {}

void ProKonStore::RichteEin(zdb::DataSet& ds, int proNr)
{
    // The left joins keep headings, which have no company, and lines whose company or person no
    // longer exists. The order by place and then by key is what Zeilen relies on when it looks at
    // the first and last line only and compares neighbours.
    ds.setSelectSql("SELECT A.PAD_ID, A.PAD_PRONR, A.PAD_POS, A.PAD_ADRID, A.PAD_KOPID, A.PAD_TEXT, K.KON_FIRMA, "
                    "K.KON_TEL, K.KON_FAX, K.KON_EMAIL, P.KOP_NAME, P.KOP_TEL, P.KOP_FAX, P.KOP_EMAIL "
                    "FROM PROADRDATEN A LEFT JOIN KONDATEN K ON K.KON_ID = A.PAD_ADRID "
                    "LEFT JOIN KOPDATEN P ON P.KOP_ID = A.PAD_KOPID "
                    "WHERE A.PAD_PRONR = :PRONR ORDER BY A.PAD_POS, A.PAD_ID");
    ds.setParam("PRONR", proNr);
    // Only columns of PROADRDATEN are written back; the joined company and person columns are for
    // display.
    ds.setUpdateTable("PROADRDATEN", "PAD_ID", {"PAD_ID", "PAD_PRONR", "PAD_POS", "PAD_ADRID", "PAD_KOPID", "PAD_TEXT"});
    zdb::Transaction& tr = m_tr;
    // The hook captures the transaction itself and not the store, so it still works after a
    // short-lived store is gone, as in TProKonFrm::LadeKonDaten.
    ds.afterInsert = [&tr, proNr](zdb::DataSet& d) {
        d.setField("PAD_ID", TDM1::NextId(tr, "PROADRDATEN", "PAD_ID"));
        d.setField("PAD_PRONR", proNr);
    };
}

std::vector<ProKonStore::Zeile> ProKonStore::Zeilen(const zdb::DataSet& ds)
{
    std::vector<Zeile> l;
    for (int r = 0; r < ds.rowCount(); ++r) {
        Zeile z;
        z.row = r;
        z.pos = zahl(ds.value(r, "PAD_POS"));
        z.adrId = zahl(ds.value(r, "PAD_ADRID"));
        z.kopId = zahl(ds.value(r, "PAD_KOPID"));
        if (z.adrId == 0) {
            z.text = ds.value(r, "PAD_TEXT").toString();
        } else {
            z.text = ds.value(r, "KON_FIRMA").toString();
            z.bearbeiter = ds.value(r, "KOP_NAME").toString();
            z.telefon = erstes(ds.value(r, "KOP_TEL"), ds.value(r, "KON_TEL"));
            z.fax = erstes(ds.value(r, "KOP_FAX"), ds.value(r, "KON_FAX"));
            z.email = erstes(ds.value(r, "KOP_EMAIL"), ds.value(r, "KON_EMAIL")).trimmed();
        }
        l.push_back(std::move(z));
    }
    // A place far beyond the number of lines (or below 0) would make a grid of that many rows.
    const int n = int(l.size());
    // With 3 lines, a last place of 103 or more, or a first place below 0, renumbers them 0, 1, 2.
    const bool zuWeit = n > 0 && (l.front().pos < 0 || l.back().pos >= n + kMaxLuecken);
    // Otherwise a line moves only if its place is not beyond the one before: 0, 2, 2, 3 becomes 0,
    // 2, 3, 4.
    for (int i = 0; i < n; ++i) {
        if (zuWeit) l[size_t(i)].pos = i;
        else if (i > 0 && l[size_t(i)].pos <= l[size_t(i) - 1].pos) l[size_t(i)].pos = l[size_t(i) - 1].pos + 1;
    }
    return l;
}

ProKonStore::Zeile ProKonStore::Adresse(int konId, int kopId)
{
    Zeile z;
    zdb::Query q(m_tr, "SELECT K.KON_FIRMA, K.KON_TEL, K.KON_FAX, K.KON_EMAIL, P.KOP_NAME, P.KOP_TEL, P.KOP_FAX, "
                       "P.KOP_EMAIL, P.KOP_ID FROM KONDATEN K LEFT JOIN KOPDATEN P ON P.KOP_ID = ? AND P.KOP_KONID = K.KON_ID "
                       "WHERE K.KON_ID = ?");
    q.bind(0, kopId);
    q.bind(1, konId);
    if (!q.open()) return z;
    z.adrId = konId;
    // The key comes from the joined row and not from the parameter: a person who does not belong
    // to this company gives 0, and the company's own numbers are used.
    z.kopId = zahl(q.field(8));
    z.text = q.field(0).toString();
    z.bearbeiter = q.field(4).toString();
    z.telefon = erstes(q.field(5), q.field(1));
    z.fax = erstes(q.field(6), q.field(2));
    z.email = erstes(q.field(7), q.field(3)).trimmed();
    return z;
}

std::vector<QStringList> ProKonStore::KonKopAuswahl()
{
    std::vector<QStringList> r;
    zdb::Query q(m_tr, "SELECT K.KON_FIRMA, K.KON_ZUSATZ, P.KOP_NAME, P.KOP_ABTEILUNG, K.KON_STRASSE, K.KON_PLZ, K.KON_ORT, "
                       "P.KOP_TEL, P.KOP_FAX, K.KON_ID, P.KOP_ID FROM KOPDATEN P JOIN KONDATEN K ON P.KOP_KONID = K.KON_ID "
                       "ORDER BY K.KON_FIRMA, K.KON_STRASSE, P.KOP_NAME, P.KOP_ID");
    for (q.open(); !q.eof(); q.next()) {
        QStringList z;
        // The column order of the statement is the grid's column order; TKonKopAusDlg expects the
        // two keys at 9 and 10.
        for (int i = 0; i < 11; ++i) z << q.field(i).toString();
        r.push_back(z);
    }
    return r;
}
