#pragma once
// The address data module: companies, contact persons, categories and the supplier assessment
// with its lookup lists, the read views of the address windows, and which companies and contact
// persons are in use elsewhere (projects, external costs), so that the address book can flag them.
#include "platform/db/DataSet.h"
#include <QtCore/QDateTime>
#include <QtCore/QObject>
#include <QtCore/QSet>
#include <functional>

class TDM1;

class TDBKon : public QObject {
    Q_OBJECT
public:
    // Opens the datasets and the lookup lists and loads the companies in use.
    explicit TDBKon(TDM1& dm, QObject* parent = nullptr);
    TDM1& dm;

    // Edited datasets, saved by the common saving convention after every post and delete.
    zdb::DataSet IBQKon;   // companies, with the display column ANZEIGE; change stamp before post
    zdb::DataSet IBQKop;   // contact persons
    zdb::DataSet IBQKat;   // categories
    zdb::DataSet IBQLfb;   // supplier assessments (the caller sets LFB_ID = LFB_KONID = KON_ID)

    // Lookup lists of the assessment, read whole at creation and kept open.
    zdb::DataSet IBQLfe, IBQLfi, IBQLfk, IBQLfq, IBQLfr, IBQLfs, IBQLft, IBQLfu;

    // Read views of the address windows.
    zdb::DataSet IBKategorie;   // KAT_TXT: the category texts of the contact persons
    zdb::DataSet IBQKonLfs;     // companies with their contact persons (companies without included)
    zdb::DataSet IBQAKon;       // KON_ID and TITEL (firm; town) for company pick lists

    // Scratch queries of the address windows.
    zdb::Query IBDelStatus, PKat, IBQKonText, IBQKopText, IBQ1, IBQ3;

    // Fills FmBldDlg->LBKon with the companies in use (one query). When they cannot be read,
    // every company counts as in use, so that no delete is offered wrongly; returns false then.
    bool LadeDelKon();
    // The statements of the two in-use sets (the views KON_BELEGT and KOP_BELEGT read from the
    // referring columns at once).
    static const char* const KonBelegtSql;
    static const char* const KopBelegtSql;
    // The same for the contact persons in FmBldDlg->LBKop.
    bool LadeDelKop();
    // Whether a company / contact person counts as in use by the last load. The companies are
    // loaded at their first question, not at start: start-up does not wait for them.
    bool KonBelegt(int konId) const;
    bool KopBelegt(int kopId) const;

    // The current moment for the change stamp; tests fix it.
    std::function<QDateTime()> Jetzt;

private:
    bool LadeBelegt(const QString& sql, const zdb::DataSet& alle, const QString& key, QSet<int>& ids,
                    QStringList* liste, bool& alleBelegt);
    QSet<int> m_konBelegt, m_kopBelegt;
    bool m_alleKonBelegt = false;
    bool m_konGeladen = false;
    bool m_alleKopBelegt = false;
};

extern TDBKon* DBKon;
