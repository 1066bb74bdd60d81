#pragma once
#include "platform/ValueKind.h"
// The data side of the settings dialog: the numbered settings, the absence types, the company's
// weekly hours, the internal project's number and its cost positions, read afresh when the dialog opens and
// saved as one unit (everything that changed is stored, or nothing). A save writes only what
// the dialog changed and finds each row by the values it had when it was read, so that a value
// another workstation stored meanwhile is never overwritten without a word.
#include "platform/Decimal.h"
#include "platform/db/DbValue.h"
#include <QtCore/QDate>
#include <memory>
#include <QtCore/QString>
#include <map>
#include <optional>
#include <vector>

class TDM1;
namespace zdb { class DataSet; }

class ZelToSysStore {
public:
    explicit ZelToSysStore(TDM1& dm);
    ~ZelToSysStore();

    // How the stored text of a setting is compared with the dialog's value.
    enum class Vergleich {
        Text,       // as text; null counts as empty
        Position,   // a list position: an empty or unreadable value always differs
        Zahl,       // a number: an empty or unreadable value always differs
    };
    struct Absenz { int id = 0; QString name; qint64 farbe = 0; };
    struct Woche { int id = 0; Decimal std; QDate von, bis; };
    // A weekly-hours row as the grid reads it (null where a cell is empty, lesbar false when a
    // cell holds text that is no value); id 0 for a row not stored yet.
    struct WocZeile { int id = 0; zdb::Value std, von, bis; bool lesbar = true; };
    // A cost position of the internal project as stored, or as typed (id 0: not stored yet).
    struct Gkp { int id = 0; QString pos, name; bool ferien = false; bool belegt = false; };

    // Reads everything afresh.
    void Laden();
    // The value of a setting as read; nullopt when the row is missing. Null reads as empty.
    std::optional<QString> Wert(int nr) const;
    const std::vector<Absenz>& Absenzen() const { return m_abt; }
    const std::vector<Woche>& Wochen() const { return m_woc; }
    // The weekly hours and the internal positions as read, for the dialog's grids.
    zdb::DataSet& WocDaten() { return *m_wocDs; }
    zdb::DataSet& GkpDaten() { return *m_gkpDs; }
    // PRO_NUMMER of the internal project (PRO_ID 0); nullopt when there is no such project.
    std::optional<qint64> GkNummer() const { return m_gk; }
    // The internal project's positions by number, each with whether it is in use.
    const std::vector<Gkp>& Positionen() const { return m_gkp; }
    // One flag per row: a number given twice (the later rows) or a number without a name.
    static std::vector<bool> PruefePositionen(const std::vector<Gkp>& zeilen);

    // ---- the weekly hours as read
    // A complete row with a number of hours from 0 to 100 and dates, first day not after last.
    static bool LeseWoche(const WocZeile& z, Woche& w);
    static bool IstLeer(const WocZeile& z) { return z.lesbar && z.std.isNull() && z.von.isNull() && z.bis.isNull(); }
    // One flag per row: true when the row is neither empty nor a valid period, or when its period
    // overlaps the period of another row.
    static std::vector<bool> PruefeWochen(const std::vector<WocZeile>& zeilen);
    // The rows of the datasets as the dialog's grids posted their changes into them (the rows
    // the user removed are gone, new ones have no key yet): what a save takes.
    static std::vector<WocZeile> WocZeilen(const zdb::DataSet& ds);
    static std::vector<Gkp> GkpZeilen(const zdb::DataSet& ds);

    // ---- saving
    struct SysNeu {
        int nr;
        QString wert;          // the text to store
        Vergleich art;
        bool geaendert;        // the user changed the field since it was loaded
    };
    struct Aenderungen {
        std::vector<SysNeu> sys;
        std::vector<Absenz> abt;             // names and colours as the dialog shows them
        std::vector<WocZeile> woc;           // every row of the grid; a stored row left out is deleted
        std::optional<QString> gkNummer;     // the field of the internal project's number
        std::optional<std::vector<Gkp>> gkp; // every row of the positions grid; none: not saved
    };
    enum class Ergebnis {
        Gespeichert,
        Konflikt,         // another workstation changed or holds a row meanwhile: nothing stored
        Geloescht,        // a row the user changed was deleted by another workstation: nothing stored
        Ueberschneidung,  // the weekly-hours periods would overlap: nothing stored
        Ungueltig,        // a value the dialog should have refused: nothing stored
        PosBelegt,        // a position to delete is in use (now marked so): nothing stored
        GkBelegt,         // the new number of the internal project is taken: nothing stored
        Umnummeriert,     // a position takes a number another position gives up in the same save
    };
    // Stores everything that differs, in one unit through the program's one save path
    // (TDM1::RunSave); on any failure nothing of it stays. After a conflict the rows concerned are
    // read again, so that saving once more writes the user's values knowingly. A failure of the
    // database itself is told by the save path and gives Konflikt with Gemeldet(); a lost
    // connection reaches the caller. After a save everything is read afresh.
    Ergebnis Sichern(const Aenderungen& a);
    // The last Sichern failed in the save path, which has told the user why already.
    bool Gemeldet() const { return m_gemeldet; }
    // The setting, absence type or weekly-hours row of the last conflict (for the message).
    const QString& KonfliktText() const { return m_konflikt; }

    // Deletes one stored weekly-hours row at once, found by its values as read.
    enum class Loeschung { Geloescht, SchonWeg, Konflikt };
    Loeschung WocLoeschen(int id);

private:
    struct SysAlt { QString geladen; zdb::Value alt; };
    bool SysSchreiben(const SysNeu& n);
    void AbtSchreiben(const Absenz& neu);
    void WocSchreiben(const std::vector<WocZeile>& zeilen);
    void GkSchreiben(const QString& text);
    void GkpSchreiben(const std::vector<Gkp>& zeilen);
    void LeseGkp(int id);
    void LadeGkp();
    void LeseWocZeile(int id);

    TDM1& m_dm;
    bool m_gemeldet = false;
    std::unique_ptr<zdb::DataSet> m_wocDs, m_gkpDs;
    std::map<int, SysAlt> m_sys;
    std::vector<Absenz> m_abt;          // as the dialog showed them
    struct AbtAlt { zdb::Value name, farbe; };
    std::map<int, AbtAlt> m_abtAlt;     // as stored, for finding the row
    std::vector<Woche> m_woc;
    std::map<int, Woche> m_wocAlt;
    std::optional<qint64> m_gk;
    zdb::Value m_gkAlt;
    std::vector<Gkp> m_gkp;
    struct GkpAlt { zdb::Value pos, name, dlpos; };
    std::map<int, GkpAlt> m_gkpAlt;
    QString m_neueKostenTabelle;   // created by the running save, dropped again when it fails
    QString m_konflikt;
};
