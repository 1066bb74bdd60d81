/*
 * Turns the address book's tables and views into plain structs and stores a user's column layout
 * and category filter. Reads run on m_tr, while the writing methods work on m_proc and commit it,
 * or roll it back and rethrow, before they return. The column methods supply the field ids that
 * Liste and Eintrag take. These check the ids against the view's real columns, build the select
 * list from them and return one text per id in the same order, so a caller can match values to
 * columns by position.
 */
#include "projects/addresses/KonDatStore.h"
#include "platform/ValueKind.h"
#include "platform/db/Database.h"
#include "platform/db/DataSet.h"
#include <QtCore/QHash>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>

namespace {

// The order here becomes the order on screen, because Spalten walks this array and
// AuswahlSpeichern numbers the positions as it goes. Field 11 therefore stands second, before 3.
const int kStandardFelder[] = {1, 11, 3, 4, 5, 6, 7};

// Turns a database value into display text: NULL gives an empty string, dates and timestamps go
// through ValueKind, and the rest is trimmed, so that a value of blanks alone counts as empty in
// the isEmpty tests of the callers.
QString text(const zdb::Value& v)
{
    if (v.isNull()) return {};
    if (v.type() == zdb::Value::Type::Date) return ValueKind::dateText(v.toDate());
    if (v.type() == zdb::Value::Type::Timestamp) return ValueKind::dateTimeText(v.toDateTime(), false);
    return v.toString().trimmed();
}

// The columns a view offers, so that only names it really has reach the select list.
QSet<QString> viewSpalten(zdb::Transaction& tr, const QString& view)
{
    // FIRST 0 fetches no rows but still describes the result, so the column names come at little
    // cost. The names are stored in upper case, and callers must look them up in upper case too.
    zdb::Query q(tr, "SELECT FIRST 0 * FROM " + view);
    q.open();
    QSet<QString> s;
    for (int i = 0; i < q.fieldCount(); ++i) s.insert(q.fieldName(i).toUpper());
    q.close();
    return s;
}

} // namespace

// The join needs a catalogue row with the same field number and area, so a stored choice whose
// catalogue entry is gone drops out of the result. The width comes from the user's row, not from
// the catalogue.
QList<KonSpalte> KonDatStore::Auswahl(int benId, const QString& bereich, int typ)
{
    QList<KonSpalte> out;
    zdb::Query q(m_tr, "SELECT T.TAB_TAIFELDNR, T.TAB_FELDBREITE, I.TAI_FELDID, I.TAI_TEXT FROM TABDATEN T "
                       "JOIN TAIDATEN I ON I.TAI_FELDNR = T.TAB_TAIFELDNR AND I.TAI_BEREICH = T.TAB_BEREICH "
                       "WHERE T.TAB_BENID = ? AND T.TAB_BEREICH = ? AND T.TAB_TYP = ? "
                       "ORDER BY T.TAB_FELDPOS, T.TAB_TAIFELDNR");
    q.bind(0, benId).bind(1, bereich).bind(2, typ);
    for (q.open(); !q.eof(); q.next())
        out.append({int(q.field(0).toInt()), text(q.field(2)), text(q.field(3)), int(q.field(1).toInt())});
    q.close();
    return out;
}

QList<KonSpalte> KonDatStore::Katalog(const QString& bereich)
{
    QList<KonSpalte> out;
    zdb::Query q(m_tr, "SELECT TAI_FELDNR, TAI_FELDID, TAI_TEXT, TAI_FBREITE FROM TAIDATEN WHERE TAI_BEREICH = ? "
                       "ORDER BY TAI_FELDNR");
    q.bind(0, bereich);
    for (q.open(); !q.eof(); q.next())
        out.append({int(q.field(0).toInt()), text(q.field(1)), text(q.field(2)), int(q.field(3).toInt())});
    q.close();
    return out;
}

QList<KonSpalte> KonDatStore::Spalten(int benId, int typ)
{
    // An empty choice counts as no choice. A user whose last column was removed gets the default
    // layout stored again at the next call.
    QList<KonSpalte> s = Auswahl(benId, "KON", typ);
    if (!s.isEmpty()) return s;
    const QList<KonSpalte> katalog = Katalog("KON");
    QList<KonSpalte> standard;
    // The outer loop runs over the default numbers and not over the catalogue, since the catalogue
    // comes sorted by field number and would lose the intended order. Numbers the catalogue lacks
    // are passed over.
    for (int nr : kStandardFelder)
        for (const KonSpalte& k : katalog)
            if (k.feldNr == nr) standard.append(k);
    AuswahlSpeichern(benId, "KON", typ, standard);
    // Reads the stored rows back instead of returning the list built above, so the first call
    // takes the same path as later ones. With an empty catalogue nothing was inserted and the
    // result is empty.
    return Auswahl(benId, "KON", typ);
}

void KonDatStore::AuswahlSpeichern(int benId, const QString& bereich, int typ, const QList<KonSpalte>& spalten)
{
    // The delete and the inserts in the procedure transaction, committed once: another window
    // never sees half a choice, and a failure leaves the old one.
    try {
        zdb::execute(m_proc, "DELETE FROM TABDATEN WHERE TAB_BENID = ? AND TAB_BEREICH = ? AND TAB_TYP = ?",
                     {benId, bereich, typ});
        // Positions count from 0 in list order. For the fields 1, 11, 3 the calls pass 0, 1, 2,
        // and Auswahl sorts by the stored position. An empty list leaves just the delete, which
        // clears the choice.
        int pos = 0;
        for (const KonSpalte& s : spalten)
            zdb::execute(m_proc, "EXECUTE PROCEDURE TAB_INS (?, ?, ?, ?, ?, ?)",
                         {benId, bereich, typ, pos++, s.feldNr, s.breite});
        m_proc.commit();
    } catch (...) {
        m_proc.rollback();
        throw;
    }
}

bool KonDatStore::BreiteSpeichern(int benId, int typ, const QString& feldId, int breite)
{
    // The caller knows the column by its field id, but the user's rows are keyed by field number,
    // so the number is looked up first. When there is none, the method returns before it touches
    // m_proc.
    const zdb::Value nr = zdb::selectValue(
        m_tr, "SELECT FIRST 1 T.TAB_TAIFELDNR FROM TABDATEN T JOIN TAIDATEN I ON I.TAI_FELDNR = T.TAB_TAIFELDNR "
              "AND I.TAI_BEREICH = 'KON' WHERE T.TAB_BENID = ? AND T.TAB_BEREICH = 'KON' AND T.TAB_TYP = ? "
              "AND I.TAI_FELDID = ?",
        {benId, typ, feldId});
    if (nr.isNull()) return false;
    try {
        zdb::execute(m_proc, "EXECUTE PROCEDURE TAB_UPD (?, 'KON', ?, ?, ?)", {benId, typ, nr, breite});
        m_proc.commit();
    } catch (...) {
        m_proc.rollback();
        throw;
    }
    return true;
}

int KonDatStore::KatalogBreite(const QString& feldId)
{
    const zdb::Value v = zdb::selectValue(
        m_tr, "SELECT FIRST 1 TAI_FBREITE FROM TAIDATEN WHERE TAI_BEREICH = 'KON' AND TAI_FELDID = ? ORDER BY TAI_FELDNR",
        {feldId});
    // A catalogue row whose width is NULL also gives -1, so a caller can't tell it from an unknown
    // field id.
    return v.isNull() ? -1 : int(v.toInt());
}

namespace {

// Column names can't be bound as parameters and are joined into the SQL text, so just plain
// identifiers pass: a capital letter first, then capitals, digits or underscores. Callers convert
// to upper case beforehand.
bool gueltigerName(const QString& id) { return QRegularExpression("^[A-Z][A-Z0-9_]*$").match(id).hasMatch(); }

// Per contact person with categories: the names in name order joined by ", " and the keys between
// hyphens ("-2-7-"), as the view KAT_TXT gives them, read from the assignments themselves: the view's
// two sub-selects per person and its wide text columns cost more than the whole person list.
QHash<int, QPair<QString, QString>> kategorienDerPersonen(zdb::Transaction& tr)
{
    QHash<int, QPair<QString, QString>> kat;
    zdb::Query k(tr, "SELECT S.KAS_KOPID, S.KAS_KATID, K.KAT_NAME FROM KASDATEN S "
                     "JOIN KATDATEN K ON K.KAT_ID = S.KAS_KATID ORDER BY S.KAS_KOPID, K.KAT_NAME, K.KAT_ID");
    int person = 0;
    // Points at the current person's entry in the hash. Inserting into a QHash can move its
    // entries, so the pointer is set anew at each insertion and is not used across one.
    QPair<QString, QString>* akt = nullptr;
    for (k.open(); !k.eof(); k.next()) {
        const int kopId = int(k.field(0).toInt());
        // The rows come sorted by person, so a changed id starts a new entry. The test for a null
        // pointer covers the first row, whatever its id. Categories 7 "Bau" and 2 "Holz" of one
        // person give "Bau, Holz" and "-7-2-": the keys follow the name order, not their own.
        if (!akt || kopId != person) {
            person = kopId;
            akt = &kat[kopId];
            akt->second = "-";
        } else {
            akt->first += ", ";
        }
        akt->first += k.field(2).toString().trimmed();
        akt->second += QString::number(k.field(1).toInt()) + '-';
    }
    k.close();
    return kat;
}

} // namespace

QList<KonZeile> KonDatStore::Liste(bool personen, const QStringList& feldIds)
{
    if (personen) return PersonenListe(feldIds);
    const QSet<QString> vorhanden = viewSpalten(m_tr, "KONLFB");
    QStringList select{"KON_ID", "LFB_STATUS"};
    QList<int> spalteVon;   // per field id: index in the select list, -1 category, -2 none
    for (const QString& f : feldIds) {
        const QString id = f.trimmed().toUpper();
        // The category text is not a column of the view and is handled before the lookup. Unknown
        // names get -2 instead of being dropped, so that werte keeps one entry per requested id.
        if (id == "KATEGORIE") spalteVon << -1;
        else if (vorhanden.contains(id) && gueltigerName(id)) {
            // The size before the append is the index the new column will have. KON_ID and
            // LFB_STATUS hold 0 and 1, so the first requested column gets 2.
            spalteVon << int(select.size());
            select << id;
        } else spalteVon << -2;
    }

    // A company row has no person and so no categories.
    QList<KonZeile> out;
    zdb::Query q(m_tr, "SELECT " + select.join(", ") + " FROM KONLFB");
    for (q.open(); !q.eof(); q.next()) {
        KonZeile z;
        z.konId = int(q.field(0).toInt());
        const zdb::Value st = q.field(1);
        z.status = st.isNull() ? -1 : int(st.toInt());
        z.katNr = "-0-";
        z.werte.reserve(spalteVon.size());
        for (int i : spalteVon) z.werte << (i >= 0 ? text(q.field(i)) : QString());
        out.append(std::move(z));
    }
    q.close();
    return out;
}

// The person view: every contact person with its company's fields, and each company without
// persons once. The companies with their assessment and the persons are read in one pass each and
// joined here, which costs a fraction of the view KONLFBKOP's row-by-row join.
QList<KonZeile> KonDatStore::PersonenListe(const QStringList& feldIds)
{
    const QSet<QString> firma = viewSpalten(m_tr, "KONLFB");
    const QSet<QString> alle = viewSpalten(m_tr, "KONLFBKOP");
    QStringList konSelect{"KON_ID", "LFB_STATUS"};
    QStringList kopSelect{"KOP_KONID", "KOP_ID"};
    enum Art { Firma, Person, Kategorie, Keine };
    QList<QPair<Art, int>> spalteVon;   // per field id: where its value comes from, and its index there
    for (const QString& f : feldIds) {
        const QString id = f.trimmed().toUpper();
        // The order of these tests decides the source. A name that the company view also has is
        // read from there, even if it exists for persons too. The names left over are selected
        // from KOPDATEN further down, so they must be columns of that table as well.
        if (id == "KATEGORIE") spalteVon << qMakePair(Kategorie, 0);
        else if (!alle.contains(id) || !gueltigerName(id)) spalteVon << qMakePair(Keine, 0);
        else if (firma.contains(id)) {
            spalteVon << qMakePair(Firma, int(konSelect.size()));
            konSelect << id;
        } else {
            spalteVon << qMakePair(Person, int(kopSelect.size()));
            kopSelect << id;
        }
    }

    const QHash<int, QPair<QString, QString>> kat = kategorienDerPersonen(m_tr);

    struct PersonZeile { int kopId; QStringList werte; };
    // Groups the persons by company key, so the company loop finds its persons without a further
    // query. Persons whose company does not appear in KONLFB are never looked up and produce no
    // row.
    QHash<int, QList<PersonZeile>> personenDerFirma;
    {
        zdb::Query p(m_tr, "SELECT " + kopSelect.join(", ") + " FROM KOPDATEN");
        for (p.open(); !p.eof(); p.next()) {
            PersonZeile pe{int(p.field(1).toInt()), {}};
            pe.werte.reserve(kopSelect.size() - 2);
            // Starts at 2 because the two keys lead the select list. An index noted in spalteVon
            // is therefore 2 higher than the place in werte: index 3 in the query is werte[1].
            for (int i = 2; i < kopSelect.size(); ++i) pe.werte << text(p.field(i));
            personenDerFirma[int(p.field(0).toInt())].append(std::move(pe));
        }
        p.close();
    }

    QList<KonZeile> out;
    zdb::Query q(m_tr, "SELECT " + konSelect.join(", ") + " FROM KONLFB");
    for (q.open(); !q.eof(); q.next()) {
        const int konId = int(q.field(0).toInt());
        const zdb::Value st = q.field(1);
        QStringList firmenWerte;
        firmenWerte.reserve(konSelect.size() - 2);
        for (int i = 2; i < konSelect.size(); ++i) firmenWerte << text(q.field(i));
        // Builds one output row from the current company and a person, or from the company alone
        // when pe is null. It captures the loop's locals by reference and may only be called
        // within the same pass.
        const auto zeile = [&](const PersonZeile* pe) {
            KonZeile z;
            z.konId = konId;
            z.kopId = pe ? pe->kopId : 0;
            z.status = st.isNull() ? -1 : int(st.toInt());
            z.katNr = "-0-";
            if (z.kopId > 0) {
                auto it = kat.constFind(z.kopId);
                if (it != kat.constEnd()) {
                    z.katText = it->first;
                    if (!it->second.isEmpty()) z.katNr = it->second;
                }
            }
            z.werte.reserve(spalteVon.size());
            for (const auto& [art, i] : spalteVon) {
                // The company values were converted once per company and are copied into each of
                // its person rows. In a row without a person, the person columns stay empty but
                // keep their place.
                if (art == Firma) z.werte << firmenWerte[i - 2];
                else if (art == Person) z.werte << (pe ? pe->werte[i - 2] : QString());
                else if (art == Kategorie) z.werte << z.katText;
                else z.werte << QString();
            }
            out.append(std::move(z));
        };
        const auto it = personenDerFirma.constFind(konId);
        if (it == personenDerFirma.constEnd() || it->isEmpty()) zeile(nullptr);
        else for (const PersonZeile& pe : *it) zeile(&pe);
    }
    q.close();
    return out;
}

bool KonDatStore::Eintrag(bool personen, int konId, int kopId, const QStringList& feldIds, KonZeile& out)
{
    // Small enough to read through the same path as the list: the view filtered by the keys.
    const QString view = personen ? "KONLFBKOP" : "KONLFB";
    const QSet<QString> vorhanden = viewSpalten(m_tr, view);
    // The company view has no person key, so a typed NULL stands in for it. That keeps the
    // positions equal for both views: 0 company, 1 person, 2 status, and requested columns from 3
    // on.
    QStringList select{"KON_ID", personen ? "KOP_ID" : "CAST(NULL AS INTEGER) AS KOP_ID", "LFB_STATUS"};
    QList<int> spalteVon;
    for (const QString& f : feldIds) {
        const QString id = f.trimmed().toUpper();
        if (id == "KATEGORIE") spalteVon << -1;
        else if (vorhanden.contains(id) && gueltigerName(id)) {
            spalteVon << int(select.size());
            select << id;
        } else spalteVon << -2;
    }
    QString where = " WHERE KON_ID = ?";
    std::vector<zdb::Value> p{konId};
    if (personen) {
        if (kopId > 0) { where += " AND KOP_ID = ?"; p.push_back(kopId); }
        else where += " AND KOP_ID IS NULL";
    }
    zdb::Query q(m_tr, "SELECT " + select.join(", ") + " FROM " + view + where);
    q.bind(p);
    q.open();
    // The caller's row is left as it was when the entry no longer exists, since out is reset only
    // after this test.
    if (q.eof()) { q.close(); return false; }
    out = KonZeile{};
    out.konId = konId;
    out.kopId = int(q.field(1).toInt());
    out.status = q.field(2).isNull() ? -1 : int(q.field(2).toInt());
    out.katNr = "-0-";
    if (out.kopId > 0) {
        zdb::Query k(m_tr, "SELECT KATEGORIE, KATNR FROM KAT_TXT WHERE KOPID = ?");
        k.bind(0, out.kopId);
        k.open();
        if (!k.eof()) {
            out.katText = text(k.field(0));
            if (!text(k.field(1)).isEmpty()) out.katNr = text(k.field(1));
        }
        k.close();
    }
    // Runs after the category query, because an id of KATEGORIE copies out.katText, which is
    // filled there.
    for (int i : spalteVon) out.werte << (i >= 0 ? text(q.field(i)) : i == -1 ? out.katText : QString());
    q.close();
    return true;
}

QList<KonKategorie> KonDatStore::Kategorien(int benId)
{
    QList<KonKategorie> out;
    // KAFDATEN holds the categories a user has switched off. The user test sits in the join
    // condition, because in a WHERE it would remove the categories without such a row, and those
    // are the ticked ones.
    zdb::Query q(m_tr, "SELECT K.KAT_ID, K.KAT_NAME, F.KAF_BENID FROM KATDATEN K "
                       "LEFT JOIN KAFDATEN F ON F.KAF_KATID = K.KAT_ID AND F.KAF_BENID = ? "
                       "ORDER BY K.KAT_NAME, K.KAT_ID");
    q.bind(0, benId);
    for (q.open(); !q.eof(); q.next())
        out.append({int(q.field(0).toInt()), text(q.field(1)), q.field(2).isNull()});
    q.close();
    return out;
}

void KonDatStore::SetzeKategorie(int benId, int katId, bool an)
{
    // In the procedure transaction, as the column choices: committed at once without taking
    // along what other windows hold open on the main transaction.
    try {
        // Switching on deletes the row and switching off stores it. Both can be repeated without
        // harm: a second delete finds nothing, and MATCHING updates the existing row instead of
        // adding a duplicate.
        if (an)
            zdb::execute(m_proc, "DELETE FROM KAFDATEN WHERE KAF_BENID = ? AND KAF_KATID = ?", {benId, katId});
        else
            zdb::execute(m_proc, "UPDATE OR INSERT INTO KAFDATEN (KAF_BENID, KAF_KATID) VALUES (?, ?) "
                                 "MATCHING (KAF_BENID, KAF_KATID)",
                         {benId, katId});
        m_proc.commit();
    } catch (...) {
        m_proc.rollback();
        throw;
    }
}

QString KonDatStore::Firma(int konId)
{
    return zdb::selectValue(m_tr, "SELECT KON_FIRMA FROM KONDATEN WHERE KON_ID = ?", {konId}).toString();
}

int KonDatStore::AnzahlPersonen(int konId)
{
    return int(zdb::selectValue(m_tr, "SELECT COUNT(*) FROM KOPDATEN WHERE KOP_KONID = ?", {konId}).toInt());
}

QString KonDatStore::AdressText(int konId, int kopId)
{
    zdb::Query k(m_tr, "SELECT KON_FIRMA, KON_ZUSATZ, KON_STRASSE, KON_PLZ, KON_ORT, KON_TEL, KON_FAX "
                       "FROM KONDATEN WHERE KON_ID = ?");
    k.bind(0, konId);
    k.open();
    if (k.eof()) return {};
    QStringList l;
    // Adds a line only when it has text, so an empty supplement or department leaves no gap in the
    // address.
    auto wennDa = [&l](const QString& s) { if (!s.isEmpty()) l << s; };
    wennDa(text(k.field("KON_FIRMA")));
    wennDa(text(k.field("KON_ZUSATZ")));
    QString tel = text(k.field("KON_TEL")), fax = text(k.field("KON_FAX")), handy;
    const QString strasse = text(k.field("KON_STRASSE"));
    const QString ort = text(k.field("KON_PLZ")) + " " + text(k.field("KON_ORT"));
    k.close();
    bool person = false;
    if (kopId > 0) {
        // The person must belong to the given company. If the pair does not match, the text falls
        // back to the company's address and numbers.
        zdb::Query p(m_tr, "SELECT KOP_NAME, KOP_ABTEILUNG, KOP_TEL, KOP_FAX, KOP_NATEL FROM KOPDATEN "
                           "WHERE KOP_ID = ? AND KOP_KONID = ?");
        p.bind(0, kopId).bind(1, konId);
        p.open();
        if (!p.eof()) {
            person = true;
            wennDa(text(p.field(0)));
            wennDa(text(p.field(1)));
            // The person's numbers replace the company's even when they are empty, so the
            // company's telephone number never appears under a person who has none.
            tel = text(p.field(2));
            fax = text(p.field(3));
            handy = text(p.field(4));
        }
        p.close();
    }
    wennDa(strasse);
    // The town line and the blank line after it are added without a test. They separate the
    // address from the numbers, whose captions also appear when the number is missing.
    l << ort << QString();
    l << "Tel.: " + tel << "Fax.: " + fax;
    if (person) l << "Handy.: " + handy;
    return l.join("\n");
}
