#pragma once
// The start balances of a year in the weekly time tables: the holiday or flextime balance that
// week 1 of the year starts with, and the balance with which week 53 of the year before ends.
// Only years of the configured range are read; a missing week table of that range is made first.
#include "platform/Decimal.h"
#include "platform/db/DbValue.h"
#include "timerecording/employees/MabHistStore.h"
#include <QtCore/QString>

class SaldoSetStore {
public:
    using Art = MabHistStore::Art;
    explicit SaldoSetStore(Art art) : m_art(art) {}

    // The first and the last year of the weekly time tables (settings 60 and 61).
    static int ErstesJahr();
    static int LetztesJahr();

    struct Stand {
        bool vorjahrImBereich = false;   // the year before lies in the range and was read
        Decimal vorjahr;                 // its end balance (week 53); 0 without such a row
        bool woche1 = false;             // the year's week-1 row of the personnel number exists
        qint64 zefId = 0;
        zdb::Value startGespeichert;     // its start balance as stored (the save compares it)
        Decimal start() const { return startGespeichert.toDecimal(2); }
    };
    Stand Lese(const QString& perNr, int jahr);

    // Writes `wert` as the year's start balance into the week-1 row in one save unit, only while
    // that row still holds the balance that was read. Another workstation's change meanwhile is
    // X-3 and `stand` takes the stored balance, so that saving again writes knowingly; a missing
    // week-1 row is said as such. True only when a row was written.
    bool Speichere(Stand& stand, const QString& perNr, int jahr, const Decimal& wert);

    // The message when the year holds no week row of the personnel number.
    static QString KeineWocheText(const QString& perNr, int jahr);

private:
    QString StartSpalte() const { return m_art == Art::Ferien ? "ZEF_FERALT" : "ZEF_GLAZALT"; }
    QString EndSpalte() const { return m_art == Art::Ferien ? "ZEF_FERNEU" : "ZEF_GLAZNEU"; }
    // The week row of the personnel number in the year's table, when table and row exist.
    bool LeseWoche(const QString& perNr, int jahr, int kw, const QString& spalte, qint64* id, zdb::Value* wert);
    Art m_art;
};
