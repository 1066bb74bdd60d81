/*
 * Reads an employee's week rows from the table of the year and sets or clears the payout in one of
 * them. The rows go out with their values as stored, and the same struct comes back with a payout,
 * where its key and old values decide whether the row may still be written. Paying out and undoing
 * differ only in their entry check and in the value written; both end in one shared update, after
 * which the balances are recomputed. The hours per working day come from a list in memory that has
 * to be filled before it is asked.
 */
#include "timerecording/yearview/UZeitBezStore.h"
#include "core/data/DM1.h"
#include "core/data/DmZefDb.h"
#include "core/data/KwFunktionen.h"
#include "platform/db/Database.h"
#include "shared/VarGlobal.h"

// A stored 0.00 counts like null: such a week can be paid out but has nothing to take back.
bool UZeitWoche::hatAuszahlung() const { return !abz.isNull() && !abz.toDecimal(2).isZero(); }

UZeitBezStore::UZeitBezStore(TDM1& dm, TDBZef& zef) : m_dm(dm), m_zef(zef) {}

std::vector<UZeitMitarbeiter> UZeitBezStore::AktiveMitarbeiter()
{
    std::vector<UZeitMitarbeiter> l;
    // The key as second sort column keeps employees of the same name in a fixed order.
    zdb::Query q(m_dm.IB1, "SELECT MAB_ID, MAB_NAME, MAB_PERNR FROM MABDATEN WHERE MAB_AKTIV = '1' ORDER BY MAB_NAME, MAB_ID");
    for (q.open(); !q.eof(); q.next())
        l.push_back({int(q.field(0).toInt()), q.field(1).toString(), q.field(2).toString()});
    return l;
}

std::vector<UZeitWoche> UZeitBezStore::Wochen(int jahr, const QString& perNr)
{
    std::vector<UZeitWoche> wochen;
    // Years outside the configured range are not read.
    if (jahr < ZefStartJahr || jahr > ZefEndJahr || !TDBZef::JahrMitTabellen(jahr)) return wochen;
    const QString t = TDBZef::ZefTabelle(jahr);
    // The table name is part of the SQL text, so without this check a missing table would fail the
    // query instead of giving an empty list.
    if (!m_zef.TabelleExistiert(t)) return wochen;
    zdb::Query q(m_dm.IB1, "SELECT ZEF_ID, ZEF_KW, ZEF_SOLLSTD, ZEF_ISTSTD, ZEF_ABZSTD, ZEF_GLAZALT, ZEF_GLAZNEU, "
                           "ZEF_FERALT, ZEF_FERNEU, ZEF_STATUS, ZEF_PRUEDAT, ZEF_PRUEFER FROM " + t +
                           " WHERE ZEF_PERNR = ? AND ZEF_KW <= ? ORDER BY ZEF_KW");
    // In a year of 52 weeks a row numbered 53 is left out.
    q.bind(0, perNr).bind(1, Kw::AnzahlWochen(jahr));
    for (q.open(); !q.eof(); q.next()) {
        // The field numbers follow the column list of the SELECT, so a column inserted in the
        // middle shifts the ones after it.
        UZeitWoche w;
        w.id = q.field(0).toInt();
        w.kw = int(q.field(1).toInt());
        w.soll = q.field(2);
        w.ist = q.field(3);
        w.abz = q.field(4);
        w.glazAlt = q.field(5);
        w.glazNeu = q.field(6);
        w.ferAlt = q.field(7);
        w.ferNeu = q.field(8);
        w.status = q.field(9);
        w.pruedat = q.field(10);
        w.pruefer = q.field(11);
        wochen.push_back(w);
    }
    return wochen;
}

// Periods without both dates or with zero hours are dropped; their weeks get -1 from StundenProTag
// unless another period covers them.
void UZeitBezStore::LeseWochenStunden()
{
    m_wochenStunden.clear();
    for (const TDM1::WochenZeit& z : m_dm.WochenZeiten())
        if (z.von.isValid() && z.bis.isValid() && !z.stunden.isZero()) m_wochenStunden.push_back({{z.von, z.bis}, z.stunden});
}

Decimal UZeitBezStore::StundenProTag(const QDate& montag) const
{
    for (const auto& [zeit, stunden] : m_wochenStunden) {
        // Both ends belong to the period and only the Monday is compared, so a period that starts
        // on a Wednesday first counts in the following week. The first match wins; 42 weekly hours
        // give 42.00 / 5 = 8.40.
        if (zeit.first > montag || zeit.second < montag) continue;
        // Weekly hours / 5 to the hundredth.
        return stunden.rescaled(2).dividedBy(Decimal::fromInt(5), 2);
    }
    // No weekly hours for the week: the balance shows as its hours with the sign reversed, an
    // odd figure that says they are missing.
    return Decimal(-1, 0);
}

QString UZeitBezStore::StatusText(const zdb::Value& status)
{
    // A week without a status shows no text, just like an unknown number.
    if (status.isNull()) return {};
    switch (status.toInt()) {
    case 0: return "In Bearbeitung";
    case 1: return QString::fromUtf8("In Prüfung");
    case 2: return QString::fromUtf8("Geprüft");
    case 3: return "Verrechnet";
    default: return {};
    }
}

UZeitBezStore::Ergebnis UZeitBezStore::Auszahlen(int jahr, const UZeitWoche& gezeigt, const Decimal& stunden,
                                                 bool lueckenlos)
{
    // A week holds one payout at a time: the existing one must be taken back before another is
    // accepted.
    if (stunden.units() <= 0 || gezeigt.hatAuszahlung()) return Ergebnis::Nichts;
    return SetzeAbzug(jahr, gezeigt, stunden.rescaled(2), lueckenlos);
}

UZeitBezStore::Ergebnis UZeitBezStore::Rueckgaengig(int jahr, const UZeitWoche& gezeigt, bool lueckenlos)
{
    if (!gezeigt.hatAuszahlung()) return Ergebnis::Nichts;
    // The undo writes null, not 0.
    return SetzeAbzug(jahr, gezeigt, zdb::Value(), lueckenlos);
}

UZeitBezStore::Ergebnis UZeitBezStore::SetzeAbzug(int jahr, const UZeitWoche& w, const zdb::Value& neu, bool lueckenlos)
{
    const QString t = TDBZef::ZefTabelle(jahr);
    Ergebnis e = Ergebnis::Geschrieben;
    QString perNr;
    // IS NOT DISTINCT FROM lets null match null. With = a week whose payout is still null would
    // never match, and its first payout would be refused.
    const auto r = m_dm.RunSave([&] {
        // Only the row as the overview showed it: another workstation's change to its hours,
        // balances or payout meanwhile refuses the payout.
        const int n = zdb::execute(m_dm.IB1,
            "UPDATE " + t + " SET ZEF_ABZSTD = ? WHERE ZEF_ID = ? AND ZEF_KW = ? AND ZEF_ABZSTD IS NOT DISTINCT FROM ? "
            "AND ZEF_SOLLSTD IS NOT DISTINCT FROM ? AND ZEF_ISTSTD IS NOT DISTINCT FROM ? "
            "AND ZEF_GLAZALT IS NOT DISTINCT FROM ? AND ZEF_GLAZNEU IS NOT DISTINCT FROM ?",
            {neu, w.id, w.kw, w.abz, w.soll, w.ist, w.glazAlt, w.glazNeu});
        if (n == 1) {
            // UZeitWoche carries no personnel number, so the one needed for the carry-forward is
            // read from the updated row.
            perNr = zdb::selectValue(m_dm.IB1, "SELECT ZEF_PERNR FROM " + t + " WHERE ZEF_ID = ?", {w.id}).toString();
            return;
        }
        // No row matched: the count tells a deleted week from a changed one. The reason goes into
        // e before the throw because the save result does not carry it.
        if (zdb::selectValue(m_dm.IB1, "SELECT COUNT(*) FROM " + t + " WHERE ZEF_ID = ?", {w.id}).toInt() == 0) {
            e = Ergebnis::Weg;
            throw zdb::Error("Die Woche ist nicht mehr da.", {zdb::Error::RowMissing});
        }
        e = Ergebnis::Geaendert;
        throw zdb::Error("Die Woche wurde zwischenzeitlich geändert.");
    }, "Die Wochendaten wurden zwischenzeitlich von einem andern Benutzer gelöscht!");
    // If e is still Geschrieben, the save failed for some other reason, which is reported as
    // Geaendert.
    if (r != TDM1::SaveResult::Saved) return e == Ergebnis::Geschrieben ? Ergebnis::Geaendert : e;
    // The week's own balance with its payout, then the weeks after it, by the one carry-forward rule.
    if (w.kw <= 1) m_zef.UpdateGlazFerienJahr(perNr, jahr, 1, lueckenlos);
    else m_zef.UpdateGlazFerienJahr(perNr, jahr, w.kw - 1, lueckenlos);
    return Ergebnis::Geschrieben;
}
