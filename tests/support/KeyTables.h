#pragma once
// Every kind of table that several workstations add rows to, with what a row of it needs beside
// its key: the new-key tests write rows of each with keys of their own, with keys from
// TDM1::NextId, and from two workstations at once.
#include "platform/db/Database.h"
#include <QtCore/QString>
#include <vector>

namespace keytables {

struct Tabelle {
    const char* name;
    const char* schluessel;
    const char* spalten;   // the other columns a row needs, "" for none
    const char* werte;     // their values; "%1" is the number of the row (1 to 4), unique where the table asks it
};

// The yearly tables of 2026 and a project's and a year's cost table, made by elterZeilen.
inline const std::vector<Tabelle>& alle()
{
    static const std::vector<Tabelle> t{
        {"BENDATEN", "BEN_ID", "BEN_NAME", "'Schluessel %1'"},
        {"SEGDATEN", "SEG_ID", "SEG_NAME", "'Schluessel %1'"},
        {"WOCDATEN", "WOC_ID", "WOC_SDATUM, WOC_EDATUM, WOC_STD", "'2030-01-01', '2030-12-31', 40"},
        {"MABDATEN", "MAB_ID", "MAB_NAME", "'Schluessel %1'"},
        {"GRPDATEN", "GRP_ID", "GRP_NAME", "'Schluessel %1'"},
        {"KSTDATEN", "KST_ID", "KST_NAME, KST_NUMMER", "'Schluessel %1', 'S%1'"},
        {"ANSDATEN", "ANS_ID", "", ""},
        {"FETDATEN", "FET_ID", "", ""},
        {"ABSDATEN", "ABS_ID", "", ""},
        {"LONDATEN", "LON_ID", "LON_MABID", "%1"},
        {"LGNDATEN", "LGN_ID", "", ""},
        {"LLMDATEN", "LLM_ID", "LLM_LGNID, LLM_MABID", "1, %1"},
        {"LOLDATEN", "LOL_ID", "LOL_LGNID, LOL_MABID", "1, %1"},
        {"KONDATEN", "KON_ID", "", ""},
        {"KOPDATEN", "KOP_ID", "KOP_KONID", "1"},
        {"KATDATEN", "KAT_ID", "KAT_NAME", "'Schluessel %1'"},
        {"KASDATEN", "KAS_ID", "KAS_KOPID, KAS_KATID", "1, %1"},
        {"STSDATEN", "STS_ID", "", ""},
        {"ETSDATEN", "ETS_ID", "", ""},
        {"APPDATEN", "APP_ID", "", ""},
        {"PRSDATEN", "PRS_ID", "", ""},
        {"ZAMDATEN", "ZAM_ID", "", ""},
        {"KNRDATEN", "KNR_ID", "KNR_NUMMER", "9000%1"},
        {"PRODATEN", "PRO_ID", "PRO_NUMMER", "9100%1"},
        {"PPODATEN", "PPO_ID", "PPO_PROID, PPO_POS", "1, 'S%1'"},
        {"ZEPDATEN", "ZEP_ID", "ZEP_PPOID", "%1"},
        {"TPLDATEN", "TPL_ID", "TPL_PROID", "1"},
        {"BEBDATEN", "BEB_ID", "BEB_TPLID, BEB_PPOID", "1, %1"},
        {"DLKDATEN", "DLK_ID", "DLK_PROID", "1"},
        {"HWKDATEN", "HWK_ID", "HWK_PROID", "1"},
        {"ZAPDATEN", "ZAP_ID", "ZAP_PROID", "1"},
        {"RECDATEN", "REC_ID", "REC_ZAPID", "1"},
        {"VSPDATEN", "VSP_ID", "VSP_PROID, VSP_DATUM", "1, '2030-01-0%1'"},
        {"PROADRDATEN", "PAD_ID", "PAD_PRONR, PAD_POS", "1, %1"},
        {"Z26DATEN", "ZEF_ID", "ZEF_PERNR, ZEF_KW", "'S%1', 1"},
        {"P26DATEN", "ZPO_ID", "", ""},
        {"GLZ26DATEN", "GLZ_ID", "", ""},
        {"P4711KOSTEN", "PKO_ID", "", ""},
        {"J2026KOSTEN", "JKO_ID", "", ""},
    };
    return t;
}

// The rows the others refer to: employees 1 to 4 (without wage rows), department 1, run 1,
// project 1 with positions 1 to 4, order 1 and payment plan entry 1, company 1 with contact
// person 1, categories 1 to 4.
inline void elterZeilen(zdb::Transaction& tr)
{
    for (int i = 1; i <= 4; ++i) {
        zdb::execute(tr, "INSERT INTO MABDATEN (MAB_ID, MAB_NAME) VALUES (?, ?)", {i, QString("Eltern %1").arg(i)});
        zdb::execute(tr, "INSERT INTO KATDATEN (KAT_ID, KAT_NAME) VALUES (?, ?)", {i, QString("Eltern %1").arg(i)});
    }
    zdb::execute(tr, "INSERT INTO GRPDATEN (GRP_ID, GRP_NAME) VALUES (1, 'Eltern')");
    zdb::execute(tr, "INSERT INTO LGNDATEN (LGN_ID, LGN_STATUS) VALUES (1, 1)");
    zdb::execute(tr, "INSERT INTO PRODATEN (PRO_ID, PRO_NUMMER) VALUES (1, 1)");
    for (int i = 1; i <= 4; ++i)
        zdb::execute(tr, "INSERT INTO PPODATEN (PPO_ID, PPO_PROID, PPO_POS) VALUES (?, 1, ?)", {i, QString("E%1").arg(i)});
    zdb::execute(tr, "INSERT INTO TPLDATEN (TPL_ID, TPL_PROID) VALUES (1, 1)");
    zdb::execute(tr, "INSERT INTO ZAPDATEN (ZAP_ID, ZAP_PROID) VALUES (1, 1)");
    zdb::execute(tr, "INSERT INTO KONDATEN (KON_ID) VALUES (1)");
    zdb::execute(tr, "INSERT INTO KOPDATEN (KOP_ID, KOP_KONID) VALUES (1, 1)");
}

// A row of the table with the key given, as row number n.
inline void schreibe(zdb::Transaction& tr, const Tabelle& t, qint64 key, int n)
{
    const QString spalten = QString(t.spalten).isEmpty() ? QString() : QString(", ") + t.spalten;
    QString werte = t.werte;
    if (werte.contains("%1")) werte = werte.arg(n);
    if (!werte.isEmpty()) werte.prepend(", ");
    zdb::execute(tr, QString("INSERT INTO %1 (%2%3) VALUES (?%4)").arg(t.name, t.schluessel, spalten, werte), {key});
}

} // namespace keytables
