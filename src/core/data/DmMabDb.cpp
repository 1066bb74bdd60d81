/*
 * Configures the staff, absence and payroll datasets on IB1 and ties key making and saving to
 * them. The constructor gives each edited dataset its SELECT and its writable columns, then a key
 * hook where new rows need one, and most datasets are opened lazily at its end. Rates, employees
 * and absence types also get save hooks; for the last two, SaveMab and SaveAbt read a dependent
 * list again after the save. The payroll datasets stay closed until OeffneLohnDaten is called.
 */
#include "core/data/DmMabDb.h"
#include <algorithm>
#include "core/data/DM1.h"
#include "shared/VarGlobal.h"

TDBMab* DBMab = nullptr;

namespace {

// True when reopening the dataset would lose something: a row is being edited or inserted, or
// posted changes are not yet saved. A closed dataset holds nothing and gives false.
bool offen(const zdb::DataSet& ds)
{
    return ds.isOpen() && (ds.state() != zdb::DataSet::State::Browse || ds.hasPendingUpdates());
}
}

TDBMab::TDBMab(TDM1& d, QObject* parent)
    : QObject(parent), dm(d), IBQSts(d.IB1, "IBQSts"), IBQMab(d.IB1, "IBQMab"), IBQGrp(d.IB1, "IBQGrp"),
      IBQKst(d.IB1, "IBQKst"), IBQAbs(d.IB1, "IBQAbs"), IBQFet(d.IB1, "IBQFet"), IBQAns(d.IB1, "IBQAns"),
      IBQAbt(d.IB1, "IBQAbt"), IBQAAbt(d.IB1, "IBQAAbt"), IBQLon(d.IB1, "IBQLon"), IBQLGN(d.IB1, "IBQLGN"),
      IBQLol(d.IB1, "IBQLol"), IBQASts(d.IB1, "IBQASts"), IBQAMab(d.IB1, "IBQAMab"), IBQAGrp(d.IB1, "IBQAGrp"),
      IBQZrf(d.IB1, "IBQZrf"), IBQAnr(d.IB1, "IBQAnr"), IBQZvs(d.IB1, "IBQZvs"), IBQ1(d.IB1), IBQ2(d.IB1)
{
    IBQSts.setSelectSql("SELECT STS_ID, STS_IDOLD, STS_ANSATZ, STS_NAME FROM STSDATEN ORDER BY STS_NAME, STS_ID");
    IBQSts.setUpdateTable("STSDATEN", "STS_ID", {"STS_ID", "STS_IDOLD", "STS_NAME", "STS_ANSATZ"});
    SetzeHoechstenSchluessel(IBQSts, "STSDATEN", "STS_ID");
    // One hook serves post and delete alike. Hooks of this kind are set here only for IBQSts,
    // IBQMab and IBQAbt; code that posts to the other datasets has to see to their saving itself.
    IBQSts.afterPost = IBQSts.afterDelete = [this](zdb::DataSet& ds) { return dm.Save(ds); };

    IBQMab.setSelectSql("SELECT * FROM MABDATEN ORDER BY MAB_NAME, MAB_ID");
    // The SELECT takes the whole row, but only the columns named here are written back: a new
    // column of MABDATEN can be read at once and is saved only after it is added to this list.
    IBQMab.setUpdateTable("MABDATEN", "MAB_ID",
                          {"MAB_ID", "MAB_IDOLD", "MAB_NAME", "MAB_GRPID", "MAB_STSID", "MAB_AZEIT", "MAB_ZRFID",
                           "MAB_AKTIV", "MAB_PERNR", "MAB_TEL", "MAB_FAX", "MAB_NATEL", "MAB_EMAIL", "MAB_MODNAME",
                           "MAB_MODDAT", "MAB_ANRID", "MAB_ZVSID", "MAB_BERUF", "MAB_PRIVSTRASSE", "MAB_PRIVPLZ",
                           "MAB_PRIVORT", "MAB_PRIVTEL", "MAB_EINTRITT", "MAB_AUSTRITT", "MAB_AHVNR", "MAB_GEBDATUM",
                           "MAB_NATION", "MAB_KK", "MAB_KTREF", "MAB_BEWILL", "MAB_PARTNER", "MAB_ANSTELLUNG",
                           "MAB_BANK", "MAB_BANKSTR", "MAB_BANKORT", "MAB_BANKKONTO", "MAB_BANKIBAN", "MAB_STARTZEF"});
    // Must come after setUpdateTable, because the helper asks the dataset for its key column,
    // which that call sets.
    SetzeProzedurSchluessel(IBQMab, "MAB_NEU", "MAB_NAME");
    // The hook ignores its argument and goes through SaveMab, so that a changed name or active
    // mark also reaches IBQAMab.
    IBQMab.afterPost = IBQMab.afterDelete = [this](zdb::DataSet&) { return SaveMab(); };

    IBQGrp.setSelectSql("SELECT * FROM GRPDATEN ORDER BY GRP_NAME, GRP_ID");
    IBQGrp.setUpdateTable("GRPDATEN", "GRP_ID", {"GRP_ID", "GRP_IDOLD", "GRP_NAME", "GRP_LEITER"});
    SetzeProzedurSchluessel(IBQGrp, "GRP_NEU", "GRP_NAME");

    // ANZEIGE joins number and name with two blanks. COALESCE keeps the text when one of them is
    // NULL: without a number it is two blanks and the name.
    IBQKst.setSelectSql("SELECT KST_ID, KST_IDOLD, KST_NUMMER, KST_NAME, KST_LEITER, "
                        "COALESCE(KST_NUMMER, '') || '  ' || COALESCE(KST_NAME, '') AS ANZEIGE "
                        "FROM KSTDATEN ORDER BY KST_NUMMER, KST_ID");
    // ANZEIGE is left out, being computed and not a column of KSTDATEN.
    IBQKst.setUpdateTable("KSTDATEN", "KST_ID", {"KST_ID", "KST_IDOLD", "KST_NUMMER", "KST_NAME", "KST_LEITER"});
    SetzeProzedurSchluessel(IBQKst, "KST_NEU", "KST_NAME");

    // Opened by the absence planner with the absences of its month; all of them at every start
    // would be years of rows nobody looks at.
    IBQAbs.setSelectSql("SELECT * FROM ABSDATEN ORDER BY ABS_ID");
    IBQAbs.setUpdateTable("ABSDATEN", "ABS_ID",
                          {"ABS_ID", "ABS_ENDE", "ABS_MABID", "ABS_START", "ABS_TEXT", "ABS_TITEL", "ABS_TYP"});
    SetzeHoechstenSchluessel(IBQAbs, "ABSDATEN", "ABS_ID");

    IBQAbt.setSelectSql("SELECT * FROM ABTDATEN ORDER BY ABT_ID");
    IBQAbt.setUpdateTable("ABTDATEN", "ABT_ID", {"ABT_ID", "ABT_BEZEICHNUNG", "ABT_FARBE"});
    IBQAbt.afterPost = [this](zdb::DataSet&) { return SaveAbt(); };
    // A dataset of its own rather than a filter on IBQAbt: it shows what is stored, not edits
    // still pending in the settings, and follows them once SaveAbt has reopened it.
    IBQAAbt.setSelectSql("SELECT * FROM ABTDATEN WHERE ABT_ID < 11 ORDER BY ABT_ID");

    IBQFet.setSelectSql("SELECT * FROM FETDATEN ORDER BY FET_JAHR, FET_MONAT, FET_TAG, FET_ID");
    IBQFet.setUpdateTable("FETDATEN", "FET_ID",
                          {"FET_ID", "FET_BEZEICHNUNG", "FET_TAG", "FET_MONAT", "FET_JAHR", "FET_TYP", "FET_HALBTAG"});
    SetzeHoechstenSchluessel(IBQFet, "FETDATEN", "FET_ID");

    IBQAns.setSelectSql("SELECT * FROM ANSDATEN ORDER BY ANS_MABID, ANS_SDATUM, ANS_ID");
    IBQAns.setUpdateTable("ANSDATEN", "ANS_ID", {"ANS_ID", "ANS_EDATUM", "ANS_MABID", "ANS_PROZENT", "ANS_SDATUM"});
    SetzeHoechstenSchluessel(IBQAns, "ANSDATEN", "ANS_ID");

    // This and the next two datasets are only configured here; they are missing from the opening
    // loop below on purpose of OeffneLohnDaten, which opens them.
    IBQLon.setSelectSql("SELECT * FROM LONDATEN ORDER BY LON_ID");
    IBQLon.setUpdateTable("LONDATEN", "LON_ID",
                          {"LON_ID", "LON_MABID", "LON_MONATSLOHN", "LON_MONATSLOHNT", "LON_JAHRESLOHNPK",
                           "LON_PSPESEN", "LON_KZULAGEN", "LON_SPESEN", "LON_ZUL1T", "LON_ZUL2T", "LON_ZUL1",
                           "LON_ZUL2", "LON_ZUL1A", "LON_ZUL2A", "LON_ABZPKTG", "LON_ABZPNBU", "LON_ABZBPK",
                           "LON_ABZ1T", "LON_ABZ2T", "LON_ABZ1", "LON_ABZ2", "LON_BEMERKUNG", "LON_STDMON",
                           "LON_STUNDEN", "LON_STDANSATZ", "LON_ANSAHV", "LON_ANSALV", "LON_ANSKTG", "LON_ANSNBU"});
    SetzeHoechstenSchluessel(IBQLon, "LONDATEN", "LON_ID");

    IBQLGN.setSelectSql("SELECT * FROM LGNDATEN ORDER BY LGN_ID");
    IBQLGN.setUpdateTable("LGNDATEN", "LGN_ID",
                          {"LGN_ID", "LGN_BEZEICHNUNG", "LGN_GDATUM", "LGN_DATUM", "LGN_STATUS", "LGN_SUMLOHN",
                           "LGN_SUMPSPESEN", "LGN_SUMZULAGEN", "LGN_SUMKZULAGEN", "LGN_BRUTTO", "LGN_SUMSPESEN",
                           "LGN_SUMAHV", "LGN_SUMALV", "LGN_SUMKTG", "LGN_SUMNBU", "LGN_SUMPK", "LGN_SUMABZUEGE",
                           "LGN_SUMALLEABZUEGE", "LGN_NETTO", "LGN_GENERIERT"});
    SetzeHoechstenSchluessel(IBQLGN, "LGNDATEN", "LGN_ID");

    IBQLol.setSelectSql("SELECT * FROM LOLDATEN ORDER BY LOL_ID");
    IBQLol.setUpdateTable(
        "LOLDATEN", "LOL_ID",
        {"LOL_ID", "LOL_LGNID", "LOL_MABID", "LOL_DATUM", "LOL_MONATSLOHN", "LOL_MONATSLOHNT", "LOL_PSPESEN",
         "LOL_KZULAGEN", "LOL_ZUL1T", "LOL_ZUL2T", "LOL_ZUL1", "LOL_ZUL2", "LOL_ZUL1A", "LOL_ZUL2A", "LOL_BRUTTOLOHN",
         "LOL_SPESEN", "LOL_ABZPAHV", "LOL_ABZBAHV", "LOL_ABZPALV", "LOL_ABZBALV", "LOL_ABZPKTG", "LOL_ABZBKTG",
         "LOL_ABZPNBU", "LOL_ABZBNBU", "LOL_ABZBPK", "LOL_ABZ1T", "LOL_ABZ2T", "LOL_ABZ1", "LOL_ABZ2", "LOL_ABZUEGE",
         "LOL_NETTOLOHN", "LOL_BEMERKUNG", "LOL_FERIENSALDO", "LOL_FERIENSALDODATUM", "LOL_STDMON", "LOL_STUNDEN",
         "LOL_STDANSATZ", "LOL_ANSAHV", "LOL_ANSALV", "LOL_ANSKTG", "LOL_ANSNBU", "LOL_FERIENSTATUS"});
    SetzeHoechstenSchluessel(IBQLol, "LOLDATEN", "LOL_ID");

    IBQASts.setSelectSql("SELECT STS_ID, STS_ANSATZ, STS_NAME FROM STSDATEN ORDER BY STS_NAME, STS_ID");
    // Employees whose MAB_AKTIV is NULL are left out as well, since NULL = '1' is not true in SQL.
    IBQAMab.setSelectSql("SELECT * FROM MABDATEN WHERE MAB_AKTIV = '1' ORDER BY MAB_NAME, MAB_ID");
    IBQAGrp.setSelectSql("SELECT * FROM GRPDATEN ORDER BY GRP_NAME, GRP_ID");
    IBQZrf.setSelectSql("SELECT * FROM ZRFDATEN ORDER BY ZRF_ID");
    IBQAnr.setSelectSql("SELECT * FROM ANRDATEN ORDER BY ANR_ID");
    IBQZvs.setSelectSql("SELECT * FROM ZVSDATEN ORDER BY ZVS_ID");

    // Open, their rows read when a window first uses them: staff, periods of employment and
    // the rest grow with the firm, and the start reads none of them.
    for (zdb::DataSet* ds : {&IBQSts, &IBQMab, &IBQFet, &IBQAMab, &IBQAbt, &IBQAAbt, &IBQZrf, &IBQAns, &IBQGrp,
                             &IBQAGrp, &IBQKst, &IBQAnr, &IBQZvs})
        ds->openLazily();
}

// Makes a new row take its key from dm.NextId, which uses the table's sequence and not simply the
// highest key plus one. The hook keeps its own copies of the two names, as it outlives the call.
// For FETDATEN and FET_ID, appending a holiday sets FET_ID before the user enters anything.
void TDBMab::SetzeHoechstenSchluessel(zdb::DataSet& ds, const QString& table, const QString& key)
{
    ds.afterInsert = [this, table, key](zdb::DataSet& d) { d.setField(key, dm.NextId(table, key)); };
}

// For tables whose stored procedure delivers a default name together with the key. The key column
// is read once, when the hook is set, so a later change of the update table would not reach the
// hook.
void TDBMab::SetzeProzedurSchluessel(zdb::DataSet& ds, const QString& proc, const QString& nameCol)
{
    const QString key = ds.keyColumn();
    ds.afterInsert = [this, proc, key, nameCol](zdb::DataSet& d) {
        const auto [id, name] = dm.NeuId(proc);
        d.setField(key, id);
        d.setField(nameCol, name);
    };
}

void TDBMab::OeffneLohnDaten()
{
    // Datasets without pending edits are opened again even when already open, so each call brings
    // fresh payroll rows.
    for (zdb::DataSet* ds : {&IBQLon, &IBQLGN, &IBQLol})
        if (!offen(*ds)) ds->open();
}

QString TDBMab::StsAnzeige(const QString& name, const zdb::Value& ansatz)
{
    // The rate is brought to two decimals and its text cut to ten characters, which 1234567.89
    // just fills. A missing rate leaves the amount empty instead of showing 0.00, so that "no
    // rate" and "free of charge" look different.
    const QString betrag = ansatz.isNull() ? QString() : ansatz.toDecimal(2).toString().left(10);
    return name + "     " + MFormat.currencySymbol() + " " + betrag + " / Std. ";
}

// Saves first and reads the active employees only after success: they come from the database, so
// reading earlier would show the old state. After a failure the list stays as it was and the edits
// remain in IBQMab.
bool TDBMab::SaveMab()
{
    if (!dm.Save(IBQMab)) return false;
    IBQAMab.open();
    return true;
}

// The same order as in SaveMab: the planner's list is read from what has just been stored, and not
// touched when the save fails.
bool TDBMab::SaveAbt()
{
    if (!dm.Save(IBQAbt)) return false;
    IBQAAbt.open();
    return true;
}

// Searches the loaded rows of IBQAbt, edits not yet saved included, and takes the first match that
// has a colour. The NULL test separates "no colour set" from a stored 0, which is a colour of its
// own; a type without a colour ends at the fallback too.
QColor TDBMab::AbsenzFarbe(int abtId, const QColor& fallback) const
{
    for (int r = 0; r < IBQAbt.rowCount(); ++r)
        if (IBQAbt.value(r, "ABT_ID").toInt() == abtId && !IBQAbt.value(r, "ABT_FARBE").isNull())
            return Settings::colorFromStored(IBQAbt.value(r, "ABT_FARBE").toInt());
    return fallback;
}
