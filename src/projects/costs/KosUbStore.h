#pragma once
#include "platform/ValueKind.h"
// The data side of the project cost overview: the user's filter (its two files in the shared
// "Profiles" folder), the overview's lines computed from the cost, time-line and external-cost
// tables, the lists of the filter dialog and the project choice, and the spreadsheet export.
// No widget code: the windows show what this computes.
#include "platform/Decimal.h"
#include "projects/costs/KosSpeicher.h"
#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QLocale>
#include <QtCore/QStringList>
#include <array>
#include <functional>
#include <vector>

namespace zdb { class Transaction; }

// The filter of the overview, named after the keys of "KosFilter.Ini".
struct KosFilter {
    QDate StartDatum{1999, 1, 1};
    QDateTime EndDatum;          // invalid until loaded: then "now"
    int AnzTyp = 0;              // 0 internal costs, 1 billing
    int AktProId = 0;
    int MaTyp = 0;               // 0 all, 1 group, 2 one employee
    QString MaId = "0";          // GRP_ID or MAB_PERNR
    int KosTyp = 0;              // 0 with expenses, 1 without, 2 expenses only
    QStringList LP;              // PPO_ID of the hidden positions
};

// One line of the overview: the nine cells of the grid (column 6 the line tag "T1", "T2", "E",
// "S1", "S2" or empty; 7 the cost row's key; 8 "10" for hours of type 10).
using KosZeile = std::array<QString, 9>;

// The lines of the overview. A big project has hundreds of thousands of entries: they are kept
// as numbers with references to names and texts held once, and a line's cells are written as
// text when they are asked for (the grid asks only for the lines it shows).
class KosZeilen {
public:
    size_t size() const { return m_zeilen.size(); }
    bool empty() const { return m_zeilen.empty(); }
    QString zelle(size_t zeile, int spalte) const;
    const QString& tag(size_t zeile) const;           // column 6
    KosZeile operator[](size_t zeile) const;
    KosZeile back() const { return (*this)[size() - 1]; }
    operator std::vector<KosZeile>() const;

private:
    friend class KosUbStore;
    struct Eintrag {
        qint32 tag = 0;              // Julian day
        qint32 name = 0;             // into m_namen
        qint32 text = 0;             // into m_texte
        qint32 pos = 0;              // the position's place in the overview
        qint64 pko = -1;             // key of the cost row; -1 for an external cost
        qint64 std = 0, satz = 0;    // hundredths
        Decimal kosten{0, 2};
        bool dl = false;             // of a service position (hours or expenses)
        bool zehn = false;
    };
    struct Verweis {
        qint32 eintrag;              // into m_eintraege; -1: the line m_feste[fest]
        qint32 fest;
    };
    KosVector<Verweis> m_zeilen;
    std::vector<KosZeile> m_feste;   // titles, heads, sums, empty lines
    KosVector<Eintrag> m_eintraege;
    std::vector<QString> m_namen, m_texte;
    QLocale m_locale;                // as the user's settings were when the lines were made
};

struct KosUebersicht {
    bool Gefunden = false;       // the project exists
    int ProNummer = 0;
    bool NachAufwand = false;    // billed by effort
    QString Caption, LT1, LT2, Lt3, LT4, LT5, LT6, LT7, LT7Hint;
    QByteArray Logo;             // KNR_LOGO
    KosZeilen Zeilen;
    Decimal Stunden{0, 2}, Kosten{0, 2};
};

struct KosAuswahl {              // an entry of a choice list: key and shown text
    QString Id;
    QString Name;
};

struct KosProjekt {
    int ProId = 0;
    qint64 Nummer = 0;
    QString Kunde, Bezeichnung;
};

struct KosPosition {
    int PpoId = 0;
    QString Pos, Bezeichnung;
};

class KosUbStore {
public:
    explicit KosUbStore(zdb::Transaction& tr);

    // The current moment; tests fix it.
    std::function<QDateTime()> Jetzt = [] { return QDateTime::currentDateTime(); };

    // ---- filter files, PfadDB + "/Profiles/" + personnel number + name
    static QString KosFilterDatei();
    static QString PosFilterDatei();
    // Reads both files into f (defaults first); writes back a missing or faulty file as the
    // overview always did. A project, group or employee that no longer exists falls back.
    void LadeFilter(KosFilter& f);
    // Writes both files; a failure is ignored.
    void SichereFilter(const KosFilter& f) const;
    // Dates in the filter file: four-digit years; a two-digit year read back means 20yy.

    // ---- the overview; corrects f.AnzTyp for a project not billed by effort.
    KosUebersicht ZeigeKosten(KosFilter& f);

    // ---- lookups of the windows and the print
    bool ProjektGibtEs(int proId);
    bool NachAufwand(int proId);                       // PRO_ZAMID = 5
    // Firm of the project's customer and "number name" of the project (empty when missing).
    void ProjektTexte(int proId, QString& firma, QString& projekt);
    QList<KosAuswahl> Gruppen();                       // by name
    QList<KosAuswahl> AktiveMitarbeiter();             // MAB_AKTIV = '1', by name
    QList<KosPosition> Positionen(int proId);          // by PPO_POS
    QList<KosProjekt> Projekte(bool ohneAbgeschlossene);

    // ---- texts of numbers as the overview shows them
    static QString Zahl2(const Decimal& d);            // two decimals, user's separator
    static QString Waehrung(const Decimal& d);         // currency format, two decimals

    // ---- spreadsheet export: the lines into sheet "Projektkosten" from A1; false on failure.
    static bool ExportXlsx(const KosZeilen& zeilen, const QString& datei, QString* fehler = nullptr);

private:
    zdb::Transaction& m_tr;
    QString FirmaSetting();

    // The steps of ZeigeKosten, on one run's state.
    struct Lauf;
    void LiesKopf(Lauf& l);
    void LiesPositionen(Lauf& l);
    void LiesExterneKosten(Lauf& l);
    void LiesStunden(Lauf& l);
    static void Ordne(Lauf& l);
    static void BaueZeilen(Lauf& l);
};
