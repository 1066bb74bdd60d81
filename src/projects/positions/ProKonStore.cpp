#include "projects/positions/ProKonStore.h"
#include "platform/db/Database.h"
#include <algorithm>

namespace {
// The engine's code for a row changed by another transaction: the save path shows X-3 for it.
constexpr long kUpdateConflict = 335544451L;

QString erstes(const zdb::Value& a, const zdb::Value& b)
{
    const QString s = a.toString().trimmed();
    return s.isEmpty() ? b.toString() : a.toString();
}

int zahl(const zdb::Value& v) { return v.isNull() ? 0 : int(v.toInt()); }
}

ProKonStore::ProKonStore(zdb::Transaction& tr) : m_tr(tr) {}

ProKonStore::Liste ProKonStore::Lade(int proNr)
{
    Liste l;
    zdb::Query q(m_tr, "SELECT V.PAD_POS, V.PAD_ADRID, V.PAD_KOPID, V.PAD_TEXT, K.KON_FIRMA, K.KON_TEL, K.KON_FAX, "
                       "K.KON_EMAIL, P.KOP_NAME, P.KOP_TEL, P.KOP_FAX, P.KOP_EMAIL "
                       "FROM PKONDATEN V LEFT JOIN KONDATEN K ON K.KON_ID = V.PAD_ADRID "
                       "LEFT JOIN KOPDATEN P ON P.KOP_ID = V.PAD_KOPID "
                       "WHERE V.PKON_PROID = ? ORDER BY V.PAD_POS, V.PKON_ID");
    q.bind(0, proNr);
    for (q.open(); !q.eof(); q.next()) {
        Zeile z;
        z.pos = zahl(q.field(0));
        z.adrId = zahl(q.field(1));
        z.kopId = zahl(q.field(2));
        if (z.adrId == 0) {
            z.text = q.field(3).toString();
        } else {
            z.text = q.field(4).toString();
            z.bearbeiter = q.field(8).toString();
            z.telefon = erstes(q.field(9), q.field(5));
            z.fax = erstes(q.field(10), q.field(6));
            z.email = erstes(q.field(11), q.field(7)).trimmed();
        }
        l.zeilen.push_back(std::move(z));
    }
    // A place far beyond the number of lines (or below 0) would make a grid of that many rows.
    const int n = int(l.zeilen.size());
    const bool zuWeit = n > 0 && (l.zeilen.front().pos < 0 || l.zeilen.back().pos >= n + kMaxLuecken);
    if (zuWeit)
        for (int i = 0; i < n; ++i) l.zeilen[size_t(i)].pos = i;
    l.stand = Stand(proNr);
    return l;
}

QString ProKonStore::Stand(int proNr)
{
    QStringList s;
    zdb::Query q(m_tr, "SELECT PAD_ID, PAD_POS, PAD_ADRID, PAD_KOPID, PAD_TEXT FROM PROADRDATEN WHERE PAD_PRONR = ? ORDER BY PAD_ID");
    q.bind(0, proNr);
    for (q.open(); !q.eof(); q.next()) {
        QStringList f;
        for (int i = 0; i < 5; ++i) f << (q.field(i).isNull() ? QString("-") : "'" + q.field(i).toString());
        s << f.join('|');
    }
    return s.join('\n');
}

void ProKonStore::Sichere(int proNr, const std::vector<Zeile>& zeilen, QString& stand)
{
    const QString jetzt = Stand(proNr);
    if (jetzt != stand) {
        // Saved meanwhile by another workstation: a second save replaces it knowingly.
        stand = jetzt;
        throw zdb::Error("Die Projektadressen wurden zwischenzeitlich von einem andern Benutzer geändert.", {kUpdateConflict});
    }
    zdb::execute(m_tr, "DELETE FROM PROADRDATEN WHERE PAD_PRONR = ?", {proNr});
    int id = int(zdb::selectValue(m_tr, "SELECT MAX(PAD_ID) FROM PROADRDATEN").toInt(0)) + 1;
    for (const Zeile& z : zeilen) {
        for (int versuch = 0;; ++versuch) {
            try {
                zdb::execute(m_tr,
                             "INSERT INTO PROADRDATEN (PAD_ID, PAD_PRONR, PAD_POS, PAD_ADRID, PAD_KOPID, PAD_TEXT) "
                             "VALUES (?, ?, ?, ?, ?, ?)",
                             {id, proNr, z.pos, z.adrId ? zdb::Value(z.adrId) : zdb::Value(),
                              z.adrId && z.kopId ? zdb::Value(z.kopId) : zdb::Value(),
                              z.adrId ? zdb::Value() : zdb::Value(z.text.left(30))});
                ++id;
                break;
            } catch (const zdb::Error& e) {
                // Another workstation took the key: once more with a fresh one.
                if (!e.isKeyViolation() || versuch > 0) throw;
                id = int(zdb::selectValue(m_tr, "SELECT MAX(PAD_ID) FROM PROADRDATEN").toInt(0)) + 1;
            }
        }
    }
    stand = Stand(proNr);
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
        for (int i = 0; i < 11; ++i) z << q.field(i).toString();
        r.push_back(z);
    }
    return r;
}
