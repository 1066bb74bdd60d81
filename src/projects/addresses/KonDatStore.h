#pragma once
// The address book's own reading and writing, apart from the window: the user's list columns
// (with the default layout), the rows of the address list in one read, the category filter of a
// user, the stored column widths, the column chooser's save, and the address text of an entry.
// The spreadsheet export of the list lives here too.
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace zdb { class Transaction; }

struct KonSpalte {
    int feldNr = 0;
    QString feldId;
    QString text;
    int breite = 0;
};

struct KonZeile {
    int konId = 0;
    int kopId = 0;          // 0: a company row (or a company without contact persons)
    int status = -1;        // LFB_STATUS, -1 when the company has no assessment
    QString katText;        // the person's categories
    QString katNr;          // "-3-7-", "-0-" when none
    QStringList werte;      // one per chosen column
};

struct KonKategorie {
    int id = 0;
    QString name;
    bool an = true;         // ticked: the user has not switched it off
};

class KonDatStore {
public:
    // tr: the main transaction; proc: the transaction of the procedures.
    KonDatStore(zdb::Transaction& tr, zdb::Transaction& proc) : m_tr(tr), m_proc(proc) {}

    // The columns of a user's list type in their order; a user without any gets the default
    // layout (field numbers 1, 11, 3, 4, 5, 6, 7 as far as the catalogue holds them) first.
    QList<KonSpalte> Spalten(int benId, int typ);
    // The whole catalogue of an area, by field number.
    QList<KonSpalte> Katalog(const QString& bereich);
    // The user's chosen columns of an area and type (field number and width), in order.
    QList<KonSpalte> Auswahl(int benId, const QString& bereich, int typ);
    // Replaces the user's choice by these columns (field number, width) in this order, as one
    // unit: either all of it is stored or nothing.
    void AuswahlSpeichern(int benId, const QString& bereich, int typ, const QList<KonSpalte>& spalten);
    // Stores the width of the user's column with that field id; false when the user has no
    // such column (any more).
    bool BreiteSpeichern(int benId, int typ, const QString& feldId, int breite);
    // The catalogue width of a field id (the first catalogue row with it), -1 when none.
    int KatalogBreite(const QString& feldId);

    // The rows of the address list: contact persons (person view) or companies, with the
    // values of the given field ids ("KATEGORIE" is the category text), in one read.
    QList<KonZeile> Liste(bool personen, const QStringList& feldIds);
    // One entry read again (kopId 0: the company row, or the company's row without person).
    bool Eintrag(bool personen, int konId, int kopId, const QStringList& feldIds, KonZeile& out);

    // Every category (row 0 included) by name, ticked unless the user switched it off.
    QList<KonKategorie> Kategorien(int benId);
    // Switches a category on or off in the user's filter: its own unit, committed at once.
    void SetzeKategorie(int benId, int katId, bool an);

    // Number of contact persons of a company.
    int AnzahlPersonen(int konId);
    // The company's name as stored (empty when it is gone).
    QString Firma(int konId);
    // The address of a company (and person, when kopId > 0) as the clipboard gets it; empty
    // when the company is gone.
    QString AdressText(int konId, int kopId);

private:
    QList<KonZeile> PersonenListe(const QStringList& feldIds);

    zdb::Transaction& m_tr;
    zdb::Transaction& m_proc;
};
