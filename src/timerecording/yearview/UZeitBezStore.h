#pragma once
// What the yearly time overview reads and writes, without the window: the active employees, the
// week rows of one employee and year, the hours of a working day for the holiday balances in
// days, and the overtime payout of a week and its undo. A payout writes the week row only while
// it still holds what the overview showed, then carries the balances forward from that week.
#include "platform/Decimal.h"
#include "platform/db/DbValue.h"
#include <QtCore/QDate>
#include <QtCore/QString>
#include <optional>
#include <vector>

class TDM1;
class TDBZef;

struct UZeitWoche {
    qint64 id = 0;
    int kw = 0;
    // As stored: null stays null (the overview shows it empty, the statement compares it so).
    zdb::Value soll, ist, abz, glazAlt, glazNeu, ferAlt, ferNeu, status, pruedat, pruefer;
    bool hatAuszahlung() const;   // a payout that is not null and not 0
    Decimal d(const zdb::Value& v) const { return v.isNull() ? Decimal(0, 2) : v.toDecimal(2); }
};

struct UZeitMitarbeiter {
    int id = 0;
    QString name, perNr;
};

class UZeitBezStore {
public:
    UZeitBezStore(TDM1& dm, TDBZef& zef);

    std::vector<UZeitMitarbeiter> AktiveMitarbeiter();
    // The weeks 1 to the year's last (52 or 53) of the number, ordered by week; none when the
    // year lies outside the configured range or has no week table.
    std::vector<UZeitWoche> Wochen(int jahr, const QString& perNr);
    // Hours of a working day in the week of `montag` (the company's weekly hours / 5); -1 where
    // no period covers it. Reads the weekly hours once per overview load.
    void LeseWochenStunden();
    Decimal StundenProTag(const QDate& montag) const;

    enum class Ergebnis { Geschrieben, Geaendert, Weg, Nichts };
    // Pays out `stunden` (> 0) of the shown week, or takes its payout back; then the balances of
    // the week and of the following weeks of the year are carried forward.
    Ergebnis Auszahlen(int jahr, const UZeitWoche& gezeigt, const Decimal& stunden, bool lueckenlos);
    Ergebnis Rueckgaengig(int jahr, const UZeitWoche& gezeigt, bool lueckenlos);

    static QString StatusText(const zdb::Value& status);

private:
    Ergebnis SetzeAbzug(int jahr, const UZeitWoche& gezeigt, const zdb::Value& neu, bool lueckenlos);
    TDM1& m_dm;
    TDBZef& m_zef;
    std::vector<std::pair<std::pair<QDate, QDate>, Decimal>> m_wochenStunden;
};
