#include "timerecording/employees/FerGenStore.h"
#include "core/data/DM1.h"
#include "platform/db/Database.h"

namespace FerGen {
namespace {
// a hundredths / b to the hundredth, rounded half away from zero.
Decimal geteilt(qint64 hundertstel, qint64 b) { return Decimal(hundertstel, 2).dividedBy(Decimal::fromInt(b), 2); }
qint64 hundertstel(const Decimal& d) { return d.rescaled(2).units(); }
}

std::vector<Periode> Perioden(const QString& perNr, int jahr, int hoechstens, bool* mehr)
{
    const QDate erster(jahr, 1, 1), letzter(jahr, 12, 31);
    std::vector<Periode> r;
    if (mehr) *mehr = false;
    zdb::Query q(DM1->IB1, "SELECT A.ANS_PROZENT, A.ANS_SDATUM, A.ANS_EDATUM FROM ANSDATEN A "
                           "JOIN MABDATEN M ON M.MAB_ID = A.ANS_MABID "
                           "WHERE M.MAB_PERNR = ? AND A.ANS_SDATUM <= ? AND (A.ANS_EDATUM >= ? OR A.ANS_EDATUM IS NULL) "
                           "ORDER BY A.ANS_SDATUM, A.ANS_ID");
    q.bind(0, perNr).bind(1, letzter).bind(2, erster);
    for (q.open(); !q.eof(); q.next()) {
        if (int(r.size()) >= hoechstens) {
            if (mehr) *mehr = true;
            break;
        }
        const QDate s = q.field("ANS_SDATUM").toDate();
        const QDate e = q.field("ANS_EDATUM").toDate();
        Periode p;
        p.von = s.isValid() && s > erster ? s : erster;
        p.bis = e.isValid() && e < letzter ? e : letzter;
        p.prozent = q.field("ANS_PROZENT").isNull() ? Decimal() : q.field("ANS_PROZENT").toDecimal(2);
        p.wochenStunden = WochenStunden(p.von, p.bis);
        r.push_back(p);
    }
    return r;
}

Decimal WochenStunden(const QDate& von, const QDate& bis)
{
    if (!von.isValid() || !bis.isValid() || bis < von) return Decimal();
    const std::vector<TDM1::WochenZeit> zeiten = DM1->WochenZeiten();
    qint64 summe = 0;   // weekly hours of each day, in hundredths
    qint64 tage = 0;
    for (QDate d = von; d <= bis; d = d.addDays(1), ++tage) {
        const std::optional<Decimal> w = TDM1::WochenStunden(zeiten, d);
        summe += w ? hundertstel(*w) : kStundenOhneWochenzeit * 5 * 100;
    }
    return geteilt(summe, tage);
}

std::optional<Anspruch> Rechne(int wochen, const Decimal& wochenStunden, const Decimal& prozent, const QDate& von,
                               const QDate& bis)
{
    if (!von.isValid() || !bis.isValid() || bis < von) return std::nullopt;
    const qint64 ewa = hundertstel(wochenStunden);
    if (ewa <= 0) return std::nullopt;
    const int n = QDate::isLeapYear(von.year()) ? 366 : 365;
    // Within the start's year: an end in a later year counts to the year's last day.
    const QDate ende = bis.year() == von.year() ? bis : QDate(von.year(), 12, 31);
    const int d = ende.dayOfYear() - von.dayOfYear() + 1;
    const qint64 ea = hundertstel(prozent);   // level in hundredths of a per cent
    Anspruch a;
    a.tage = d;
    // hours = weeks x ewa/100 x ea/10000 x d/n, in hundredths: weeks x ewa x ea x d / (10000 x n)
    a.stunden = geteilt(qint64(wochen) * ewa * ea * d, qint64(10000) * n);
    // days = hours / (ewa / 5) = 5 x weeks x ea/10000 x d/n, in hundredths: 5 x weeks x ea x d / (100 x n)
    a.tageAnspruch = geteilt(qint64(5) * wochen * ea * d, qint64(100) * n);
    return a;
}

}  // namespace FerGen
