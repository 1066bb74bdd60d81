#pragma once
// The project window's own SQL, without widgets: the rows of the customer and project tree,
// new customers and projects, deleting them after the test of what still holds them, the order
// amounts behind the billing-mode rule, the invoice address text, the company copied into a
// customer, the company picker's rows, the search by project number, the pick lists of the
// pages and the tree state file of a user.
#include "platform/Decimal.h"
#include "platform/db/DbValue.h"
#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <optional>
#include <vector>

namespace zdb { class Transaction; }

class ProDatStore {
public:
    explicit ProDatStore(zdb::Transaction& tr);

    // ---- the tree
    struct Projekt {
        int id = 0;
        int nummer = 0;
        QString bezeichnung;
        int knrId = 0;
        int zamId = 0;   // 0 when empty
        int pstId = 0;   // 0 when empty
    };
    struct Kunde {
        int id = 0;
        QString firma;
    };
    struct Baum {
        std::vector<Kunde> kunden;       // by firm name
        std::vector<Projekt> projekte;   // by project number
        QHash<int, int> adressen;        // project address lines per project number
        QHash<int, int> auftraege;       // orders per project key
        QHash<int, int> dienstleistungen;
        QHash<int, int> externeKosten;
    };
    // A fixed number of statements whatever the number of rows: the projects (only open ones,
    // status below 5, with nurOffene), the four counts and the customers.
    Baum LadeBaum(bool nurOffene);

    // ---- new rows; each is one unit committed at once
    // A customer with the number and the name "Neuer Kunde"; returns its key, or nullopt when
    // another workstation took the number meanwhile. Throws zdb::Error on other failures.
    std::optional<int> NeuerKunde(int nummer, const QString& login, const QDateTime& jetzt);
    // A project (status 1) with its main order "Hauptauftrag" dated on the contract date;
    // returns the project key, or nullopt when the number was taken meanwhile (by a project, or
    // by a cost table that still exists).
    std::optional<int> NeuesProjekt(int knrId, int nummer, const QString& titel, const QDate& datum,
                                    const QString& hauptauftrag);

    // ---- deleting
    enum class Loeschen { Geloescht, Fehlt, Belegt, Frei };
    // Whether the customer may be deleted: Frei, Fehlt (gone), Belegt (belegt names its projects
    // as "n Projekte"). Asked before the question, and again by the delete itself.
    Loeschen KundeLoeschbar(int knrId, QStringList& belegt);
    // The same for a project (belegt as ProjektBelegt gives it).
    Loeschen ProjektLoeschbar(int proId, QStringList& belegt);
    // Deletes the customer unless it has projects (belegt then names them as "n Projekte").
    Loeschen LoescheKunde(int knrId, QStringList& belegt);
    // Deletes the project with what it owns alone (positions and their releases, orders without
    // amounts, payment-plan entries without invoice, project address lines) unless it has
    // invoices, booked costs, time lines, orders with amounts, planned services or external costs;
    // belegt names what holds it. The tests run again inside the deleting unit.
    Loeschen LoescheProjekt(int proId, QStringList& belegt);
    // What holds the project (empty: it may be deleted).
    QStringList ProjektBelegt(int proId);

    // ---- single reads
    bool KundeExistiert(int knrId);
    // The customer number as stored (NULL when none or the customer is gone).
    zdb::Value KundenNummer(int knrId);
    bool ProjektExistiert(int proId);
    // Sum of the ordered amounts of the project's orders.
    Decimal BestellSumme(int proId);
    // The invoice address as lines: firm, contact person and department, street, postcode and town.
    QStringList RechAdresse(int konId, int kopId);
    // The company's address columns KON_FIRMA ... KON_INFO by column name; nullopt when it is gone.
    std::optional<QHash<QString, QString>> Firma(int konId);

    // The company picker's rows: firm, addition, contact person, street, postcode, town, phone,
    // fax, KON_ID, KOP_ID (empty without a person).
    std::vector<QStringList> KonAuswahl();

    // The first project (by number) whose number contains the text; nullopt when none.
    struct Treffer { int id; int nummer; };
    std::optional<Treffer> SucheProjekt(const QString& text);

    // Pick lists: key and shown text.
    struct Eintrag { int id; QString text; };
    std::vector<Eintrag> Projektleiter();    // active employees
    std::vector<Eintrag> Auftragsarten();
    std::vector<Eintrag> Projektstatus();
    std::vector<Eintrag> Preisstellungen();
    std::vector<Eintrag> Abrechnungsarten();
    // External rates: name, five blanks, currency symbol, blank, rate, " / Std. ".
    std::vector<Eintrag> Regiesaetze(const QString& waehrung);

    // ---- the tree state file
    struct Zustand {
        enum Art { Keiner, Wurzel, Kunde, Ordner, Projekt, Seite } art = Keiner;
        int id = 0;
        int kind = 0;   // node kind of a page node (10..16)
    };
    static Zustand LeseZustand(const QString& zeile);
    static QString ZustandsZeile(const Zustand& z);
    // "PRO1" + personnel number (safe characters only; "000" when empty) + ".ini" in the shared
    // "Profiles" folder; an existing file is found whatever the case of its name and folder.
    static QString ZustandsDatei(const QString& pfadDb, const QString& perNr);

private:
    bool relationExists(const QString& name);
    Loeschen loescheProjekt(int proId, QStringList& belegt, bool mitTabelle);
    zdb::Transaction& m_tr;
};
