#pragma once
// What the week sheet reads and writes, without the window: the week row of an employee, its
// time lines and day times, the public holidays of the week, the employees, and the two writes
// of the sheet frame (the week status and the week's totals). Each write is one statement that
// checks again what the sheet showed: a status only over the status shown, totals only while
// the week is still open.
#include "platform/Decimal.h"
#include "timerecording/weeks/ZefWochen.h"
#include "platform/db/DbValue.h"
#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <vector>

class TDM1;
namespace zdb { class DataSet; }
class TDBZef;

struct ZefMitarbeiter {
    int id = 0;
    QString name, perNr;
    int zrfId = 0;
    bool tageszeiten() const { return zrfId == 3; }
};

class ZeitErfStore : public ZefWochen {
public:
    ZeitErfStore(TDM1& dm, TDBZef& zef);


    // Active employee of the number (letter case and trailing blanks do not count; the exact
    // spelling first); nullopt when there is none.
    std::optional<ZefMitarbeiter> AktiverMitarbeiter(const QString& perNr);
    std::optional<ZefMitarbeiter> ErsterAktiverMitarbeiter();
    // Any employee of the number (for its name and key).
    std::optional<ZefMitarbeiter> Mitarbeiter(const QString& perNr);

    // PRO_NUMMER of the internal project; "0" when there is none.
    QString InterneProNr();
    // The kilometre rate (setting 25, 0.7 when missing or empty) and the gap-free flag (setting 6).
    Decimal KmAnsatz();
    bool LueckenlosErfassen();
    // The user's BEN_NAME; empty when not found.
    QString BenutzerName(int benId);
    // Hours of a working day: the company's weekly hours on the day / 5; 100 without a period.
    Decimal StundenProTag(const QDate& tag);

    // Sets the status of a week row, but only while the stored status is still `alt` and below
    // `grenze`: one save unit; false (X-3 shown) when the row was changed meanwhile.
    bool SetzeStatus(int jahr, qint64 zefId, int alt, int neu, int grenze, const zdb::Value& pruefer,
                     const QDateTime& jetzt);
    // Writes actual hours, holiday hours and the end balances derived from them and from the
    // stored row, while the stored status is below 2. True when written.
    bool SchreibeSummen(int jahr, qint64 zefId, const Decimal& ist, const Decimal& ferIst, bool zaehlt);

    // ---- time lines. Every write checks again, in its statement, that the week's stored status
    // is below 2; a line's cell is found by its key and the value the sheet showed.
    enum class Ergebnis { Geschrieben, WocheZu, Geaendert, Weg };
    // A new line with the position's name as work text and factor 1.00, at the first position
    // from pos on that is free when it is written (another workstation may have filled the row
    // this sheet showed empty); neuePos gets the position taken.
    Ergebnis NeueZeile(int jahr, qint64 zefId, const QString& perNr, int kw, int pos, int ppoId, const QString& text,
                       qint64* neueId = nullptr, int* neuePos = nullptr);
    // Lines of the week that share a position (written so by an older version on two
    // workstations): each after the first moves to the first free position after its own. True
    // when a line moved; false also when the week is closed or held by another workstation.
    bool OrdneZeilen(int jahr, qint64 zefId, const QString& perNr, int kw);
    // What the user is told when a week was approved or booked meanwhile (status 2 or 3).
    static QString WocheZuText(int status);
    // Another position (and its name as work text) for a line.
    Ergebnis SetzePosition(int jahr, qint64 zefId, qint64 zpoId, const zdb::Value& altePpoId, int ppoId, const QString& text);
    // One cell of a line: a day (0..6 Monday..Sunday) or one of "ZPO_BEZEICHNUNG", "ZPO_SPKM", "ZPO_SPBAHN",
    // "ZPO_SPESSEN", "ZPO_SPREP"; the sums of the line follow, and the kilometres give the car expenses.
    Ergebnis SetzeZelle(int jahr, qint64 zefId, qint64 zpoId, const QString& spalte, const zdb::Value& alt,
                        const zdb::Value& neu, const Decimal& kmAnsatz);
    // Several cells, of one line or several, in one save unit: all written or none.
    struct Zelle {
        qint64 zpoId = 0;
        QString spalte;
        zdb::Value alt, neu;
    };
    Ergebnis SetzeZellen(int jahr, qint64 zefId, const std::vector<Zelle>& zellen, const Decimal& kmAnsatz);
    // The columns of a line that the sheet's cells write, in the order of the grid.
    static bool IstZellSpalte(const QString& spalte);
    // The time factor moves on: 100 -> 125 -> 150 -> 200 -> 100.
    Ergebnis NaechsterFaktor(int jahr, qint64 zefId, qint64 zpoId, int alt);
    static int FaktorNach(int alt);
    // Deletes a line; the lines after it move up one position.
    Ergebnis LoescheZeile(int jahr, qint64 zefId, qint64 zpoId, const QString& perNr, int kw);
    // Makes room at a position: the lines from there on move down one.
    Ergebnis FuegeZeileEin(int jahr, qint64 zefId, const QString& perNr, int kw, int pos);
    // Takes an empty row out: the lines after the position move up one.
    Ergebnis EntferneLeereZeile(int jahr, qint64 zefId, const QString& perNr, int kw, int pos);
    // Copies the lines of the week before (position and work text, factor 1.00, no hours): each
    // at the first free position from its own on. The number of lines copied.
    int VorwocheUebernehmen(int jahr, qint64 zefId, const QString& perNr, int kw, Ergebnis* ergebnis = nullptr);

    // ---- day times
    // Worked time of a day: end - lunch - start + plus - minus, not below 0:00 (empty = 0:00).
    static QTime TagesSumme(const QTime& start, const QTime& mittag, const QTime& ende, const QTime& plus,
                            const QTime& minus);
    // One entry of a day ("GLZ_START", "GLZ_MITTAG", "GLZ_ENDE", "GLZ_KPLUS", "GLZ_KMINUS"): the
    // day's row is made by its first entry; the entry is found by the value the sheet showed; the
    // day's sum follows from what the row holds then.
    Ergebnis SetzeTageszeit(int jahr, qint64 zefId, const QString& perNr, int kw, const QDate& datum,
                            const QString& spalte, const QTime& alt, const QTime& neu);
    // Deletes a day's entries.
    Ergebnis LoescheTag(int jahr, qint64 zefId, qint64 glzId);
    // The day times of a week into ds (closed when the year has no day-times table), and its
    // days read from it; written only through SetzeTageszeit.
    void OeffneTage(zdb::DataSet& ds, int jahr, int kw, const QString& perNr);
    static std::vector<ZefTag> TageAus(const zdb::DataSet& ds);

private:
    // Throws (X-3 through the save) when the week is no longer open.
    void PruefeOffen(const QString& zefTabelle, qint64 zefId);
    // The first position from ab on that no line of the week holds.
    int FreiePosition(const QString& zpoTabelle, const QString& perNr, int kw, int ab);
    Ergebnis Schreibe(const std::function<void()>& work);
    void SchreibeZelle(const QString& zefTabelle, const QString& zpoTabelle, qint64 zefId, const Zelle& z,
                       const Decimal& kmAnsatz);
};
