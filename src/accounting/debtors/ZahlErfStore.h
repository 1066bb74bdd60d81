#pragma once
// The SQL of payment entry, without widgets: the open invoices (an invoice date and no payment
// date) of all projects with due date and days overdue, and saving the payment dates typed.
// A payment date is written only where none is stored: an invoice that another workstation
// marked paid meanwhile keeps its date and is named, as is one deleted meanwhile.
#include "platform/Decimal.h"
#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QStringList>
#include <functional>
#include <vector>

namespace zdb { class Transaction; }

struct ZahlOffen {
    int ZapId = 0;
    QString RechNr;
    QDate IDatum, Faellig;
    Decimal Betrag{0, 2};
    int Verfallen = 0;          // days overdue, when overdue
    bool Ueberfaellig = false;
    QString Projekt, Kunde;
};

struct ZahlEingang {
    int ZapId = 0;
    QDate Datum;
    QString RechNr;             // for the message
};

class ZahlErfStore {
public:
    explicit ZahlErfStore(zdb::Transaction& tr) : m_tr(tr) {}

    // The moment the list is made for; tests fix it.
    static std::function<QDateTime()> Jetzt;

    // The open invoices by invoice number (text order, entries without number last).
    std::vector<ZahlOffen> Offene(const QDateTime& jetzt);

    // Writes the payment dates (inside the caller's save unit). Out: the numbers of the invoices
    // that were paid elsewhere meanwhile, or deleted meanwhile; their rows are not touched.
    void Speichere(const std::vector<ZahlEingang>& zahlungen, QStringList& bezahltAnderswo, QStringList& geloescht);

private:
    zdb::Transaction& m_tr;
};
