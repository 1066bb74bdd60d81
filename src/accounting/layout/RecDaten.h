#pragma once
// What the renderer needs of one invoice: the payment-plan entry with the values of the template
// fields, and its positions in drawing order. RecDruckStore reads it from the database; a caller
// that holds unsaved positions may fill it itself and draw those.
#include "platform/Decimal.h"
#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QString>
#include <vector>

struct RecPosition {
    int RecId = 0;
    QString Pos;               // REC_POS as text (empty when not set)
    int PosTyp = 0;            // 1 title, 2 text, 3 billing, 4 incidental costs, 5 deduction
    QString Text;
    Decimal Anzahl{0, 4};
    QString Einheit;
    Decimal EPreis{0, 2};
    Decimal Betrag{0, 2};
};

struct RecKopf {
    int ZapId = 0;
    bool Vorhanden = false;    // the entry exists
    QString Vorlage;           // ZAP_VORLAGE
    int Typ = 0;               // ZAP_TYP: 0 single positions, 1 by progress
    Decimal MwStSatz{0, 2};    // percent
    bool AnzPos = false;       // ZAP_ANZPOS = 1: the "Pos." column
    bool AnzRahmen = false;    // ZAP_ANZRAHMEN = 1: the table frame
    QString RecBezeichnung;    // the invoice's title
    QDate IDatum;              // invoice date
    QDate MDatum[3];           // reminder dates of levels 1 to 3
    QDate ZDatum;              // payment date; invalid while unpaid
    QString Zahlungsziel;      // PRO_ZFRIST as text, empty when not set
    // The fields that do not depend on the drawing ("*Kunde Firma" -> value); the title, the
    // date, the payment term and the page number are formed while drawing.
    QHash<QString, QString> Felder;
};

struct RecDaten {
    RecKopf Kopf;
    std::vector<RecPosition> Positionen;
};
