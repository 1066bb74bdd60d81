/*
 * Sets up the address datasets with their SQL, keys and save hooks, and answers whether a company
 * or contact person is in use elsewhere. The constructor does the wiring once; after that a post
 * or delete of an edited row reaches the database through the hooks, which call dm.Save on IB1.
 * The in-use answers come from id sets that LadeBelegt fills with one query each, beside a flag
 * that marks everything as used when the query fails. KonBelegt loads its set at the first
 * question, KopBelegt answers from what LadeDelKop loaded last. The TDM1 passed in must outlive
 * this module, as datasets and hooks keep referring to it.
 */
#include "core/data/DmKonDb.h"
#include "core/data/DM1.h"
#include "core/forms/FmBldDialog.h"
#include "shared/VarGlobal.h"

TDBKon* DBKon = nullptr;

namespace {

// Builds the column list once for both the SELECT and the update table of IBQLfb, so that the
// columns read and the columns written cannot drift apart.
QStringList lfbSpalten()
{
    QStringList s{"LFB_ID", "LFB_KONID", "LFB_STATUS", "LFB_DATUM", "LFB_NDATUM"};
    // Fifteen columns, LFB_B11 to LFB_B35: group 2 with number 3 gives LFB_B23.
    for (int gruppe = 1; gruppe <= 3; ++gruppe)
        for (int nr = 1; nr <= 5; ++nr) s << QString("LFB_B%1%2").arg(gruppe).arg(nr);
    s << "LFB_BEMERKUNG";
    return s;
}

} // namespace

TDBKon::TDBKon(TDM1& d, QObject* parent)
    : QObject(parent), dm(d),
      IBQKon(d.IB1, "IBQKon"), IBQKop(d.IB1, "IBQKop"), IBQKat(d.IB1, "IBQKat"), IBQLfb(d.IB1, "IBQLfb"),
      IBQLfe(d.IB1, "IBQLfe"), IBQLfi(d.IB1, "IBQLfi"), IBQLfk(d.IB1, "IBQLfk"), IBQLfq(d.IB1, "IBQLfq"),
      IBQLfr(d.IB1, "IBQLfr"), IBQLfs(d.IB1, "IBQLfs"), IBQLft(d.IB1, "IBQLft"), IBQLfu(d.IB1, "IBQLfu"),
      IBKategorie(d.IB1, "IBKategorie"), IBQKonLfs(d.IB1, "IBQKonLfs"), IBQAKon(d.IB1, "IBQAKon"),
      IBDelStatus(d.IB1), PKat(d.IB1), IBQKonText(d.IB1), IBQKopText(d.IB1),
      IBQ1(d.IB1, "SELECT * FROM LFBDATEN"), IBQ3(d.IB1, "SELECT * FROM LFBDATEN")
{
    // The hook below calls Jetzt at the moment of the post, so a function assigned later takes
    // effect without wiring the hook again.
    Jetzt = [] { return QDateTime::currentDateTime(); };

    // In SQL a NULL makes the whole concatenation NULL, so each part of ANZEIGE goes through
    // COALESCE: a company without a street still shows its name and town.
    IBQKon.setSelectSql(
        "SELECT COALESCE(KON_FIRMA, '') || ', ' || COALESCE(KON_STRASSE, '') || ', ' || COALESCE(KON_PLZ, '') || ' ' "
        "|| COALESCE(KON_ORT, '') AS ANZEIGE, KON_ID, KON_FIRMA, KON_ZUSATZ, KON_STRASSE, KON_PLZ, KON_ORT, KON_TEL, "
        "KON_FAX, KON_EMAIL, KON_URL, KON_KNR, KON_INFO, KON_MODDAT, KON_MODNAME FROM KONDATEN ORDER BY KON_ID");
    // ANZEIGE is computed by the SELECT and has no column in KONDATEN, so it must stay out of this
    // list.
    IBQKon.setUpdateTable("KONDATEN", "KON_ID",
                          {"KON_ID", "KON_FIRMA", "KON_ZUSATZ", "KON_STRASSE", "KON_PLZ", "KON_ORT", "KON_TEL", "KON_FAX",
                           "KON_EMAIL", "KON_URL", "KON_KNR", "KON_INFO", "KON_MODDAT", "KON_MODNAME"});
    // Key and default name come from the procedure KON_NEU, which runs in IBP and is committed
    // there, apart from the saving of the row in IB1.
    IBQKon.afterInsert = [this](zdb::DataSet& ds) {
        auto [id, name] = dm.NeuId("KON_NEU");
        ds.setField("KON_ID", id);
        ds.setField("KON_FIRMA", name);
    };
    IBQKon.beforePost = [this](zdb::DataSet& ds) {
        ds.setField("KON_MODDAT", Jetzt());
        ds.setField("KON_MODNAME", AktPwLogin);
    };

    IBQKop.setSelectSql("SELECT KOP_ID, KOP_KONID, KOP_NAME, KOP_ABTEILUNG, KOP_TEL, KOP_FAX, KOP_NATEL, KOP_EMAIL "
                        "FROM KOPDATEN ORDER BY KOP_ID");
    IBQKop.setUpdateTable("KOPDATEN", "KOP_ID",
                          {"KOP_ID", "KOP_KONID", "KOP_NAME", "KOP_ABTEILUNG", "KOP_TEL", "KOP_FAX", "KOP_NATEL", "KOP_EMAIL"});
    IBQKop.afterInsert = [this](zdb::DataSet& ds) {
        auto [id, name] = dm.NeuId("KOP_NEU");
        ds.setField("KOP_ID", id);
        ds.setField("KOP_NAME", name);
    };

    IBQKat.setSelectSql("SELECT KAT_ID, KAT_IDOLD, KAT_NAME FROM KATDATEN ORDER BY KAT_ID");
    IBQKat.setUpdateTable("KATDATEN", "KAT_ID", {"KAT_ID", "KAT_IDOLD", "KAT_NAME"});
    IBQKat.afterInsert = [this](zdb::DataSet& ds) {
        auto [id, name] = dm.NeuId("KAT_NEU");
        ds.setField("KAT_ID", id);
        ds.setField("KAT_NAME", name);
    };

    // IBQLfb gets no afterInsert hook, unlike the three datasets above: its key is the company's,
    // not a new one.
    const QStringList lfb = lfbSpalten();
    IBQLfb.setSelectSql("SELECT " + lfb.join(", ") + " FROM LFBDATEN ORDER BY LFB_ID");
    IBQLfb.setUpdateTable("LFBDATEN", "LFB_ID", lfb);

    // Defaults for the four edited datasets. The assignments further down replace some of these
    // hooks, so this loop has to run before them; what remains of it is the post hook of IBQKat
    // and the delete hooks of IBQKop and IBQLfb.
    for (zdb::DataSet* ds : {&IBQKon, &IBQKop, &IBQKat, &IBQLfb}) {
        ds->afterPost = [this](zdb::DataSet& x) { return dm.Save(x); };
        ds->afterDelete = [this](zdb::DataSet& x) { return dm.Save(x); };
    }
    // A row another workstation deleted is said so at the first save, not taken for a change.
    const QString firmaWeg = "Die Firma wurde zwischenzeitlich von einem andern Benutzer gelöscht!";
    // The text is captured by value because the hook runs long after the constructor's local
    // variable is gone.
    IBQKon.afterPost = [this, firmaWeg](zdb::DataSet& x) { return dm.Save(x, firmaWeg); };
    IBQLfb.afterPost = [this, firmaWeg](zdb::DataSet& x) { return dm.Save(x, firmaWeg); };
    IBQKop.afterPost = [this](zdb::DataSet& x) {
        return dm.Save(x, "Die Kontaktperson wurde zwischenzeitlich von einem andern Benutzer gelöscht!");
    };
    // A deleted company takes its contact persons and its assessment with it (in the database):
    // the datasets drop them too, unless they hold edits of their own.
    IBQKon.afterDelete = [this](zdb::DataSet& x) {
        // A failed delete leaves the company in place, so the dependent datasets must not be
        // refreshed; false tells the dataset that the save failed.
        if (!dm.Save(x)) return false;
        for (zdb::DataSet* abh : {&IBQKop, &IBQLfb})
            if (abh->isOpen() && !abh->hasPendingUpdates()) abh->refresh();
        return true;
    };
    // A deleted category takes its assignments with it.
    IBQKat.afterDelete = [this](zdb::DataSet& x) {
        if (!dm.Save(x)) return false;
        // Opening the view again reads it anew; a view that no window has opened yet stays closed.
        if (IBKategorie.isOpen()) IBKategorie.open();
        return true;
    };

    // The code fills both places of the pattern: LFE gives SELECT * FROM LFEDATEN ORDER BY LFE_ID.
    const std::pair<zdb::DataSet*, const char*> listen[] = {
        {&IBQLfe, "LFE"}, {&IBQLfi, "LFI"}, {&IBQLfk, "LFK"}, {&IBQLfq, "LFQ"},
        {&IBQLfr, "LFR"}, {&IBQLfs, "LFS"}, {&IBQLft, "LFT"}, {&IBQLfu, "LFU"}};
    for (const auto& [ds, code] : listen)
        ds->setSelectSql(QString("SELECT * FROM %1DATEN ORDER BY %1_ID").arg(code));

    IBKategorie.setSelectSql("SELECT KOPID, KATEGORIE, KATNR FROM KAT_TXT");
    IBQKonLfs.setSelectSql("SELECT * FROM KONDATEN LEFT JOIN KOPDATEN ON KOP_KONID = KON_ID "
                           "ORDER BY KON_FIRMA, KON_ID, KOP_NAME, KOP_ID");
    IBQAKon.setSelectSql("SELECT KON_ID, COALESCE(KON_FIRMA, '') || '; ' || COALESCE(KON_ORT, '') AS TITEL "
                         "FROM KONDATEN ORDER BY KON_FIRMA, KON_ORT");

    // The large lists are read when a window first needs them; the small reference lists now.
    for (zdb::DataSet* ds : {&IBQKon, &IBQKop, &IBQKat, &IBQLfb})
        ds->openLazily();
    for (const auto& l : listen)
        l.first->open();
    // Ends the unit of work that reading the lists began, while the retained context keeps IB1
    // usable for the open datasets.
    dm.IB1.commitRetaining();
}

// Runs one in-use query and hands its first column out twice: as a set for fast lookup and, when a
// list is given, as texts in the order found. `alle` with its column `key` serves only the failure
// case. The return value is the opposite of alleBelegt.
bool TDBKon::LadeBelegt(const QString& sql, const zdb::DataSet& alle, const QString& key, QSet<int>& ids,
                        QStringList* liste, bool& alleBelegt)
{
    QList<int> gefunden;
    bool ok = true;
    try {
        IBDelStatus.close();
        IBDelStatus.setSql(sql);
        for (IBDelStatus.open(); !IBDelStatus.eof(); IBDelStatus.next())
            gefunden << int(IBDelStatus.field(0).toInt());
        IBDelStatus.close();
    } catch (const zdb::Error&) {
        // Better no delete offered than one offered wrongly: everything counts as in use.
        IBDelStatus.close();
        // Ids read before the failure are dropped, since half a result would pass for a complete
        // one. The rows of `alle` take their place in set and list; the flag alleBelegt also
        // covers ids that are not among those rows.
        ok = false;
        gefunden.clear();
        for (int r = 0; r < alle.rowCount(); ++r) gefunden << int(alle.value(r, key).toInt());
    }
    alleBelegt = !ok;
    ids = QSet<int>(gefunden.begin(), gefunden.end());
    if (liste) {
        liste->clear();
        for (int id : gefunden) liste->append(QString::number(id));
    }
    return ok;
}

// The companies the view KON_BELEGT names, kept to companies that exist: the view probes five
// tables for every company of the address book.
const char* const TDBKon::KonBelegtSql =
    "SELECT K.KON_ID FROM KONDATEN K JOIN ("
    "SELECT HWK_KONID AS ID FROM HWKDATEN "
    "UNION SELECT PRO_RECKONID FROM PRODATEN "
    "UNION SELECT P.KOP_KONID FROM KOPDATEN P JOIN PRODATEN R ON R.PRO_RECKOPID = P.KOP_ID "
    "UNION SELECT PAD_ADRID FROM PROADRDATEN "
    "UNION SELECT P.KOP_KONID FROM KOPDATEN P JOIN PROADRDATEN A ON A.PAD_KOPID = P.KOP_ID"
    ") U ON U.ID = K.KON_ID";

// The persons a project or a project address names (the view KOP_BELEGT's set): the view probes
// both tables for every person of the address book.
const char* const TDBKon::KopBelegtSql =
    "SELECT PRO_RECKOPID FROM PRODATEN WHERE PRO_RECKOPID IS NOT NULL "
    "UNION SELECT PAD_KOPID FROM PROADRDATEN WHERE PAD_KOPID IS NOT NULL";

// Reads the companies in use afresh at each call, replacing set, flag and dialog list together; a
// successful call therefore lifts the "all in use" state of an earlier failure. Without the dialog
// only its list is left out.
bool TDBKon::LadeDelKon()
{
    // Set before the query and regardless of its result: after a failure KonBelegt answers "in
    // use" from the flag instead of repeating the failing query at each question. A direct call of
    // LadeDelKon tries again.
    m_konGeladen = true;
    return LadeBelegt(KonBelegtSql, IBQKon, "KON_ID", m_konBelegt,
                      FmBldDlg ? &FmBldDlg->LBKon : nullptr, m_alleKonBelegt);
}

bool TDBKon::LadeDelKop()
{
    return LadeBelegt(KopBelegtSql, IBQKop, "KOP_ID", m_kopBelegt,
                      FmBldDlg ? &FmBldDlg->LBKop : nullptr, m_alleKopBelegt);
}

bool TDBKon::KonBelegt(int konId) const
{
    // The first question fills the cache, which changes members behind a const method; hence the
    // cast.
    if (!m_konGeladen) const_cast<TDBKon*>(this)->LadeDelKon();
    return m_alleKonBelegt || m_konBelegt.contains(konId);
}

bool TDBKon::KopBelegt(int kopId) const { return m_alleKopBelegt || m_kopBelegt.contains(kopId); }
