/*
 * Reads and replaces the start balance in the week-1 row of a year's table, holiday or flextime
 * depending on the column names chosen by m_art. Lese fills a Stand, which the caller keeps and
 * hands to Speichere. The stored value in it serves as the condition of the update, so a change
 * made in between is noticed instead of overwritten. After a conflict Speichere refreshes the
 * Stand, and the next call compares with the newer value.
 */
#include "timerecording/employees/SaldoSetStore.h"
#include "core/data/DM1.h"
#include "core/data/DmZefDb.h"
#include "core/data/Settings.h"
#include "core/messages/MessAlgText.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/MsgBox.h"
#include "shared/VarGlobal.h"
#include <algorithm>

namespace {
constexpr int kOhneEinstellung = 2018;   // the first year when setting 60 is missing
}

int SaldoSetStore::ErstesJahr() { return Settings::toInt(60, kOhneEinstellung); }

// Setting 61 counts first, then ZefEndJahr if positive, then the first year. The result is never
// before the first year: 2018 with a setting of 2015 gives 2018.
int SaldoSetStore::LetztesJahr()
{
    return std::max(ErstesJahr(), Settings::toInt(61, ZefEndJahr > 0 ? ZefEndJahr : ErstesJahr()));
}

QString SaldoSetStore::KeineWocheText(const QString& perNr, int jahr)
{
    return QString("Für die Personalnummer <%1> gibt es im Jahr %2 keine Wochendaten. "
                   "Der Startwert wurde nicht gespeichert.").arg(perNr).arg(jahr);
}

// False when the table, the number's entry for that year or the row is missing; id and wert are
// then left untouched. The column name is put into the text because SQL cannot bind identifiers,
// so it must come from StartSpalte or EndSpalte.
bool SaldoSetStore::LeseWoche(const QString& perNr, int jahr, int kw, const QString& spalte, qint64* id,
                              zdb::Value* wert)
{
    const QString t = TDBZef::ZefTabelle(jahr);
    if (!DBZef->TabelleExistiert(t)) return false;
    const std::optional<QString> nr = DBZef->WochenPerNr(jahr, perNr);
    if (!nr) return false;
    // Searched with the number WochenPerNr returned, not with perNr. Should several rows match,
    // the one with the lowest ZEF_ID is taken.
    zdb::Query q(DM1->IB1, "SELECT ZEF_ID, " + spalte + " FROM " + t + " WHERE ZEF_PERNR = ? AND ZEF_KW = ? ORDER BY ZEF_ID");
    q.bind(0, *nr).bind(1, kw);
    if (!q.open()) return false;
    if (id) *id = q.field(0).toInt();
    if (wert) *wert = q.field(1);
    return true;
}

SaldoSetStore::Stand SaldoSetStore::Lese(const QString& perNr, int jahr)
{
    Stand s;
    const int vorjahr = jahr - 1;
    // The first year of the range starts from nothing: no table before it is read or made.
    if (vorjahr >= ErstesJahr() && vorjahr <= LetztesJahr()) {
        s.vorjahrImBereich = true;
        // Has to come before the reading, since LeseWoche treats a missing table just like a
        // missing row.
        DBZef->CheckZefFil(QString::number(vorjahr));
        zdb::Value ende;
        if (LeseWoche(perNr, vorjahr, 53, EndSpalte(), nullptr, &ende)) s.vorjahr = ende.toDecimal(2);
    }
    s.woche1 = LeseWoche(perNr, jahr, 1, StartSpalte(), &s.zefId, &s.startGespeichert);
    return s;
}

bool SaldoSetStore::Speichere(Stand& stand, const QString& perNr, int jahr, const Decimal& wert)
{
    if (!stand.woche1) {
        // Made by another workstation since the dialog read: the user has not seen its balance.
        const Stand jetzt = Lese(perNr, jahr);
        if (!jetzt.woche1) {
            MsgBox::error(KeineWocheText(perNr, jahr));
            return false;
        }
        stand.woche1 = true;
        stand.zefId = jetzt.zefId;
        stand.startGespeichert = jetzt.startGespeichert;
        MsgBox::error(AlgMeldungText(3));
        return false;
    }
    const QString t = TDBZef::ZefTabelle(jahr);
    const QString spalte = StartSpalte();
    bool geaendert = false;
    const TDM1::SaveResult r = DM1->RunSave([&] {
        // IS NOT DISTINCT FROM also matches NULL with NULL; with "=" a balance that was never set
        // could not be saved. If 12.50 was read and 8.00 is stored by now, no row is updated.
        const int n = zdb::execute(DM1->IB1,
            "UPDATE " + t + " SET " + spalte + " = ? WHERE ZEF_ID = ? AND ZEF_KW = 1 AND " + spalte +
                " IS NOT DISTINCT FROM ?",
            {wert.rescaled(2), stand.zefId, stand.startGespeichert});
        if (n == 1) return;
        // No row updated has two causes: the row is gone, or its balance differs. The count tells
        // them apart, and both leave the save unit by an exception.
        if (zdb::selectValue(DM1->IB1, "SELECT COUNT(*) FROM " + t + " WHERE ZEF_ID = ? AND ZEF_KW = 1",
                             {stand.zefId}).toInt() == 0)
            throw zdb::Error("Die Woche ist nicht mehr da.", {zdb::Error::RowMissing});
        geaendert = true;
        throw zdb::Error("Der Startwert wurde zwischenzeitlich geändert.");
    }, KeineWocheText(perNr, jahr));
    if (r == TDM1::SaveResult::Saved) {
        // Kept in the form just written, so that a further save with the same Stand finds its row.
        stand.startGespeichert = wert.rescaled(2);
        return true;
    }
    if (geaendert) {
        zdb::Value neu;
        qint64 id = 0;
        // Takes over the other workstation's balance, 8.00 in the example above, as the new value
        // to compare with.
        if (LeseWoche(perNr, jahr, 1, spalte, &id, &neu)) {
            stand.zefId = id;
            stand.startGespeichert = neu;
        }
    } else if (r == TDM1::SaveResult::RowGone) {
        // Sends the next call through the rereading at the top, which looks for the row afresh.
        stand.woche1 = false;
    }
    return false;
}
