#include "KonDbFixture.h"
#include "core/messages/MessAlgText.h"
#include "shared/VarGlobal.h"

namespace {

bool locate(zdb::DataSet& ds, const QString& key, int id) { return ds.locate(key, id); }

TEST_F(KonDbTest, CompaniesAndPersonsInUse)
{
    firma(1, "Nur Sachbearbeiter");
    person(11, 1, "Frei");
    firma(2, "Eine Fremdkosten");
    fremdkosten(1, 2);
    firma(3, "Zwei Projekte, drei Kosten");
    projekt(1, 3);
    projekt(2, 3);
    fremdkosten(2, 3);
    fremdkosten(3, 3);
    fremdkosten(4, 3);
    firma(5, "Rechnungskontakt");
    person(51, 5, "Rechnung");
    person(52, 5, "Andere");
    projekt(3, 0, 51);
    neuLaden();
    ASSERT_TRUE(kon->LadeDelKon());
    ASSERT_TRUE(kon->LadeDelKop());

    struct Fall { int id; bool belegt; const char* warum; };
    const Fall firmen[] = {
        {1, false, "named only by its own contact person"},
        {2, true, "one external cost"},
        {3, true, "invoice address of two projects and named by three external costs"},
        {5, true, "its contact person is an invoice contact: the cascade to the person is refused"},
    };
    for (const Fall& f : firmen) {
        SCOPED_TRACE(f.warum);
        EXPECT_EQ(FmBldDlg->LBKon.contains(QString::number(f.id)), f.belegt);
        EXPECT_EQ(kon->KonBelegt(f.id), f.belegt);
    }
    EXPECT_EQ(FmBldDlg->LBKon.count("3"), 1);   // listed once

    const Fall personen[] = {
        {11, false, "no project names the person"},
        {51, true, "invoice contact of a project"},
        {52, false, "another person of the same company"},
    };
    for (const Fall& f : personen) {
        SCOPED_TRACE(f.warum);
        EXPECT_EQ(FmBldDlg->LBKop.contains(QString::number(f.id)), f.belegt);
        EXPECT_EQ(kon->KopBelegt(f.id), f.belegt);
        // The delete test of the database agrees with the list.
        EXPECT_EQ(dm->DelTest("KOP_DEL_TST", f.id), !f.belegt);
    }
}

// The set read from the referring columns is the view's set, project address lists included, and
// holds no key of a project without company (0) or of a company that is gone.
TEST_F(KonDbTest, TheCompaniesInUseAreTheViewsSet)
{
    for (int id = 1; id <= 7; ++id) firma(id, QString("Firma %1").arg(id));
    person(31, 3, "Adressliste");
    person(41, 4, "Rechnung");
    person(61, 6, "Frei");
    projekt(1, 1);
    projekt(2, 0, 41);
    fremdkosten(1, 2);
    anderer("INSERT INTO PROADRDATEN (PAD_ID, PAD_PRONR, PAD_POS, PAD_ADRID) VALUES (1, 1, 1, 5)");
    anderer("INSERT INTO PROADRDATEN (PAD_ID, PAD_PRONR, PAD_POS, PAD_KOPID) VALUES (2, 1, 2, 31)");
    neuLaden();
    ASSERT_TRUE(kon->LadeDelKon());
    QStringList view;
    for (int id = 1; id <= 7; ++id)
        if (wert("SELECT COUNT(*) FROM KON_BELEGT WHERE KON_ID = ?", {id}).toInt() > 0) view << QString::number(id);
    EXPECT_EQ(view, (QStringList{"1", "2", "3", "4", "5"}));
    QStringList gelesen = FmBldDlg->LBKon;
    gelesen.sort();
    EXPECT_EQ(gelesen, view);
    for (int id : {0, 6, 7}) EXPECT_FALSE(kon->KonBelegt(id)) << id;
}

TEST_F(KonDbTest, TheAddressListsAndTheInUseSetAreReadAtTheirFirstUseNotAtStart)
{
    // As start-up leaves the module: the lists count as open but have read nothing.
    for (zdb::DataSet* ds : {&kon->IBQKon, &kon->IBQKop, &kon->IBQKat, &kon->IBQLfb}) {
        EXPECT_TRUE(ds->isOpen());
        EXPECT_FALSE(ds->isLoaded());
    }

    // What another workstation writes after the start is there at the first use.
    firma(1, "Nach dem Start");
    person(11, 1, "Frei");
    fremdkosten(1, 1);
    EXPECT_TRUE(kon->KonBelegt(1));
    EXPECT_FALSE(kon->KonBelegt(2));
    EXPECT_TRUE(FmBldDlg->LBKon.contains("1"));
    EXPECT_EQ(kon->IBQKon.rowCount(), 1);
    EXPECT_EQ(kon->IBQKon.field("KON_FIRMA").toString(), "Nach dem Start");
    ASSERT_TRUE(locate(kon->IBQKop, "KOP_ID", 11));
    EXPECT_EQ(kon->IBQKop.field("KOP_NAME").toString(), "Frei");
}

TEST_F(KonDbTest, WhenTheInUseSetsCannotBeReadEverythingCountsAsInUse)
{
    firma(1, "A");
    firma(2, "B");
    person(21, 2, "Huber");
    neuLaden();
    ASSERT_TRUE(kon->LadeDelKon());
    EXPECT_FALSE(kon->KonBelegt(1));
    // The server ends the program's attachment.
    anderer("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION");
    EXPECT_FALSE(kon->LadeDelKon());
    EXPECT_FALSE(kon->LadeDelKop());
    EXPECT_EQ(FmBldDlg->LBKon, (QStringList{"1", "2"}));
    EXPECT_EQ(FmBldDlg->LBKop, QStringList{"21"});
    EXPECT_TRUE(kon->KonBelegt(1));
    EXPECT_TRUE(kon->KonBelegt(99));   // also one another workstation made meanwhile
    EXPECT_TRUE(kon->KopBelegt(21));
}

TEST_F(KonDbTest, DeletingACompanyTakesItsPersonsAssignmentsAndAssessmentAlong)
{
    firma(1, "Muster AG");
    person(11, 1, "Meier");
    person(12, 1, "Huber");
    firma(2, "Bleibt GmbH");
    person(21, 2, "Keller");
    anderer("INSERT INTO KATDATEN (KAT_ID, KAT_NAME) VALUES (1, 'Elektro')");
    anderer("INSERT INTO KASDATEN (KAS_ID, KAS_KOPID, KAS_KATID) VALUES (1, 11, 1)");
    anderer("INSERT INTO KASDATEN (KAS_ID, KAS_KOPID, KAS_KATID) VALUES (2, 21, 1)");
    anderer("INSERT INTO LFBDATEN (LFB_ID, LFB_KONID, LFB_STATUS) VALUES (1, 1, 3)");
    anderer("INSERT INTO LFBDATEN (LFB_ID, LFB_KONID, LFB_STATUS) VALUES (2, 2, 1)");
    neuLaden();

    ASSERT_TRUE(locate(kon->IBQKon, "KON_ID", 1));
    EXPECT_TRUE(kon->IBQKon.remove());
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty());

    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM KONDATEN WHERE KON_ID = 1"), 0);
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM KOPDATEN WHERE KOP_KONID = 1"), 0);
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM KASDATEN WHERE KAS_KOPID = 11"), 0);
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM LFBDATEN WHERE LFB_KONID = 1"), 0);
    // The other company keeps everything.
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM KOPDATEN WHERE KOP_KONID = 2"), 1);
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM KASDATEN WHERE KAS_KOPID = 21"), 1);
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM LFBDATEN WHERE LFB_KONID = 2"), 1);
    // The program's datasets no longer hold the persons and the assessment of the company.
    EXPECT_FALSE(locate(kon->IBQKop, "KOP_ID", 11));
    EXPECT_TRUE(locate(kon->IBQKop, "KOP_ID", 21));
    EXPECT_FALSE(locate(kon->IBQLfb, "LFB_ID", 1));

    // A deleted category takes its assignments and the users' filter rows along.
    anderer("INSERT INTO KAFDATEN (KAF_BENID, KAF_KATID) VALUES (1, 1)");
    ASSERT_TRUE(locate(kon->IBQKat, "KAT_ID", 1));
    EXPECT_TRUE(kon->IBQKat.remove());
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM KASDATEN"), 0);
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM KAFDATEN"), 0);
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM KOPDATEN WHERE KOP_ID = 21"), 1);
}

TEST_F(KonDbTest, ADeleteThatAProjectOrACostStillNeedsIsRefused)
{
    // The marks were loaded before another workstation started to use the rows: the database
    // decides at delete time.
    for (int k = 1; k <= 3; ++k) firma(k, "Firma " + QString::number(k));
    person(31, 3, "Rechnung");
    neuLaden();
    ASSERT_TRUE(kon->LadeDelKon());
    projekt(1, 1);
    fremdkosten(1, 2);
    projekt(2, 0, 31);

    struct Fall { zdb::DataSet* ds; const char* key; int id; const char* warum; };
    const Fall faelle[] = {
        {&kon->IBQKon, "KON_ID", 1, "invoice address of a project"},
        {&kon->IBQKon, "KON_ID", 2, "supplier of an external cost"},
        {&kon->IBQKon, "KON_ID", 3, "its contact person is an invoice contact"},
        {&kon->IBQKop, "KOP_ID", 31, "invoice contact of a project"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.warum);
        MsgBox::clearShown();
        ASSERT_TRUE(f.ds->locate(f.key, f.id));
        EXPECT_FALSE(f.ds->remove());
        EXPECT_EQ(MsgBox::shownTexts(), QStringList{AlgMeldungText(2)});
        // The row is back in the dataset, nothing is left pending, and it is still stored.
        EXPECT_TRUE(f.ds->locate(f.key, f.id));
        EXPECT_FALSE(f.ds->hasPendingUpdates());
    }
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM KONDATEN"), 3);
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM KOPDATEN"), 1);

    // The refused deletes do not stand in the way of the next save.
    MsgBox::clearShown();
    ASSERT_TRUE(locate(kon->IBQKon, "KON_ID", 1));
    kon->IBQKon.setField("KON_ORT", "Thun");
    EXPECT_TRUE(kon->IBQKon.post());
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty());
    EXPECT_EQ(wert("SELECT KON_ORT FROM KONDATEN WHERE KON_ID = 1").toString(), "Thun");
}

TEST_F(KonDbTest, TheChangeStampIsTheLoggedInUserAndTheMomentOfTheSave)
{
    AktPwLogin = "meier";
    const QDateTime um(QDate(2025, 3, 4), QTime(9, 15, 30));
    kon->Jetzt = [&] { return um; };

    // A new company: key and preset name from KON_NEU at insert time, the stamp at the save.
    kon->IBQKon.append();
    const int id = int(kon->IBQKon.field("KON_ID").toInt());
    EXPECT_GT(id, 0);
    EXPECT_EQ(kon->IBQKon.field("KON_FIRMA").toString(), "Neue Firma");
    EXPECT_TRUE(kon->IBQKon.field("KON_MODNAME").isNull());
    ASSERT_TRUE(kon->IBQKon.post());
    EXPECT_EQ(wert("SELECT KON_MODNAME FROM KONDATEN WHERE KON_ID = ?", {id}).toString(), "meier");
    EXPECT_EQ(wert("SELECT KON_MODDAT FROM KONDATEN WHERE KON_ID = ?", {id}).toDateTime(), um);

    // A change by another user stamps that user and that moment.
    AktPwLogin = "huber";
    const QDateTime spaeter(QDate(2025, 3, 5), QTime(14, 0));
    kon->Jetzt = [&] { return spaeter; };
    ASSERT_TRUE(locate(kon->IBQKon, "KON_ID", id));
    kon->IBQKon.setField("KON_TEL", "031 111 22 33");
    ASSERT_TRUE(kon->IBQKon.post());
    EXPECT_EQ(wert("SELECT KON_MODNAME FROM KONDATEN WHERE KON_ID = ?", {id}).toString(), "huber");
    EXPECT_EQ(wert("SELECT KON_MODDAT FROM KONDATEN WHERE KON_ID = ?", {id}).toDateTime(), spaeter);

    // A post that changes nothing is no save and leaves the stamp alone.
    AktPwLogin = "keller";
    kon->IBQKon.edit();
    ASSERT_TRUE(kon->IBQKon.post());
    EXPECT_EQ(wert("SELECT KON_MODNAME FROM KONDATEN WHERE KON_ID = ?", {id}).toString(), "huber");

    // The next company gets the next key.
    kon->IBQKon.append();
    EXPECT_GT(kon->IBQKon.field("KON_ID").toInt(), id);
    kon->IBQKon.cancel();
}

TEST_F(KonDbTest, SavesMeetAnotherWorkstation)
{
    AktPwLogin = "meier";
    firma(1, "Muster AG");
    person(11, 1, "Meier");
    firma(2, "Andere AG");
    neuLaden();

    // Another workstation holds the company: X-3, the edit stays and a second save writes it.
    {
        auto other = tdb->attach();
        zdb::Transaction halt(*other);
        zdb::execute(halt, "UPDATE KONDATEN SET KON_TEL = '1' WHERE KON_ID = 1");
        ASSERT_TRUE(locate(kon->IBQKon, "KON_ID", 1));
        kon->IBQKon.setField("KON_ORT", "Thun");
        EXPECT_FALSE(kon->IBQKon.post());
        EXPECT_EQ(MsgBox::shownTexts(), QStringList{AlgMeldungText(3)});
        EXPECT_TRUE(kon->IBQKon.hasPendingUpdates());
        EXPECT_EQ(kon->IBQKon.field("KON_ORT").toString(), "Thun");
        halt.rollback();
    }
    EXPECT_TRUE(dm->Save(kon->IBQKon));
    EXPECT_EQ(wert("SELECT KON_ORT FROM KONDATEN WHERE KON_ID = 1").toString(), "Thun");

    // Another workstation deleted the contact person: the save fails and writes no row anywhere.
    MsgBox::clearShown();
    anderer("DELETE FROM KOPDATEN WHERE KOP_ID = 11");
    ASSERT_TRUE(locate(kon->IBQKop, "KOP_ID", 11));
    kon->IBQKop.setField("KOP_TEL", "079 000 00 00");
    EXPECT_FALSE(kon->IBQKop.post());
    EXPECT_EQ(MsgBox::shownTexts().size(), 1);
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM KOPDATEN"), 0);

    // Another workstation deleted the company: a new contact person of it is not stored, and the
    // message is not the one of a refused delete.
    MsgBox::clearShown();
    anderer("DELETE FROM KONDATEN WHERE KON_ID = 2");
    kon->IBQKop.open();
    kon->IBQKop.append();
    kon->IBQKop.setField("KOP_KONID", 2);
    EXPECT_FALSE(kon->IBQKop.post());
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{AlgMeldungText(3)});
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM KOPDATEN"), 0);
}

TEST_F(KonDbTest, CategoryNamesKeysAndTexts)
{
    anderer("INSERT INTO KATDATEN (KAT_ID, KAT_NAME) VALUES (1, 'Elektro')");
    anderer("INSERT INTO KATDATEN (KAT_ID, KAT_NAME) VALUES (2, 'Bau')");
    anderer("INSERT INTO KATDATEN (KAT_ID, KAT_NAME) VALUES (12, 'Neue Kategorie')");
    struct Fall { int id; const char* name; bool gut; const char* warum; };
    const Fall faelle[] = {
        {1, "Elektro", true, "its own name"},
        {1, "Sanitär", true, "a free name"},
        {1, "bau", false, "another category's name in other letter case"},
        {1, " Bau ", false, "another category's name with blanks around"},
        {1, "ohne kategorie", false, "the name of the row 0"},
        {1, "   ", false, "blank"},
        {1, "", false, "empty"},
        {1, "Ein Name, der länger ist als sechzig Zeichen und daher nicht gespeichert werden kann", false, "too long"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.warum);
        zdb::Query q(dm->IBP, "SELECT ERR FROM KAT_NAM_TST(?, ?)");
        q.bind(0, f.id).bind(1, QString::fromUtf8(f.name));
        q.open();
        EXPECT_EQ(q.field("ERR").toInt() <= 0, f.gut);
        q.close();
    }
    dm->IBP.commit();

    // A new category: a key above every other and a preset name that no category has yet.
    kon->IBQKat.open();
    kon->IBQKat.append();
    EXPECT_EQ(kon->IBQKat.field("KAT_ID").toInt(), 13);
    EXPECT_EQ(kon->IBQKat.field("KAT_NAME").toString(), "Neue Kategorie 2");
    ASSERT_TRUE(kon->IBQKat.post());

    // The category text of a person: names by name, keys between hyphens; none without categories.
    firma(1, "Muster AG");
    person(11, 1, "Meier");
    person(12, 1, "Huber");
    anderer("INSERT INTO KASDATEN (KAS_ID, KAS_KOPID, KAS_KATID) VALUES (1, 11, 1)");
    anderer("INSERT INTO KASDATEN (KAS_ID, KAS_KOPID, KAS_KATID) VALUES (2, 11, 12)");
    anderer("INSERT INTO KASDATEN (KAS_ID, KAS_KOPID, KAS_KATID) VALUES (3, 11, 2)");
    kon->IBKategorie.open();
    ASSERT_TRUE(kon->IBKategorie.locate("KOPID", 11));
    EXPECT_EQ(kon->IBKategorie.field("KATEGORIE").toString(), "Bau, Elektro, Neue Kategorie");
    const QString nr = kon->IBKategorie.field("KATNR").toString();
    for (const char* teil : {"-1-", "-2-", "-12-"}) EXPECT_TRUE(nr.contains(teil)) << nr.toStdString();
    EXPECT_FALSE(nr.contains("-0-"));
    EXPECT_FALSE(kon->IBKategorie.locate("KOPID", 12));

    // A pair is assigned once.
    EXPECT_THROW(anderer("INSERT INTO KASDATEN (KAS_ID, KAS_KOPID, KAS_KATID) VALUES (4, 11, 1)"), zdb::Error);
    anderer("INSERT INTO KAFDATEN (KAF_BENID, KAF_KATID) VALUES (1, 2)");
    EXPECT_THROW(anderer("INSERT INTO KAFDATEN (KAF_BENID, KAF_KATID) VALUES (1, 2)"), zdb::Error);
}

TEST_F(KonDbTest, ListColumnsOfAUser)
{
    // The default layout's field numbers are in the catalogue, and each names a column of the views.
    for (int nr : {1, 11, 3, 4, 5, 6, 7}) {
        SCOPED_TRACE(nr);
        const QString feld = wert("SELECT TAI_FELDID FROM TAIDATEN WHERE TAI_BEREICH = 'KON' AND TAI_FELDNR = ?", {nr}).toString();
        ASSERT_FALSE(feld.isEmpty());
        EXPECT_NO_THROW(wert("SELECT FIRST 1 " + feld + " FROM KONLFB"));
    }
    zdb::Query felder(dm->IB1, "SELECT TAI_FELDID FROM TAIDATEN WHERE TAI_BEREICH = 'KON' AND TAI_FELDID <> 'KATEGORIE'");
    for (felder.open(); !felder.eof(); felder.next()) {
        const QString feld = felder.field(0).toString();
        SCOPED_TRACE(feld.toStdString());
        EXPECT_NO_THROW(wert("SELECT FIRST 1 KON_ID, KOP_ID, LFB_STATUS, " + feld + " FROM KONLFBKOP"));
    }
    felder.close();

    auto tabIns = [&](int pos, int nr, int breite) {
        zdb::Query q(dm->IBP, "EXECUTE PROCEDURE TAB_INS(?, ?, ?, ?, ?, ?)");
        q.bind(0, 1).bind(1, "KON").bind(2, 0).bind(3, pos).bind(4, nr).bind(5, breite);
        q.exec();
        dm->IBP.commit();
    };
    tabIns(1, 1, 200);
    tabIns(2, 3, 160);
    tabIns(1, 1, 220);   // the same column again: one row with the new width
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM TABDATEN WHERE TAB_BENID = 1 AND TAB_TAIFELDNR = 1"), 1);
    EXPECT_EQ(anzahl("SELECT TAB_FELDBREITE FROM TABDATEN WHERE TAB_BENID = 1 AND TAB_TAIFELDNR = 1"), 220);
    {
        zdb::Query q(dm->IBP, "EXECUTE PROCEDURE TAB_UPD(?, ?, ?, ?, ?)");
        q.bind(0, 1).bind(1, "KON").bind(2, 0).bind(3, 3).bind(4, 90);
        q.exec();
        dm->IBP.commit();
    }
    EXPECT_EQ(anzahl("SELECT TAB_FELDBREITE FROM TABDATEN WHERE TAB_BENID = 1 AND TAB_TAIFELDNR = 3"), 90);

    // A company without persons is one row of the person list, with an empty person key.
    firma(1, "Allein AG");
    firma(2, "Mit AG");
    person(21, 2, "Meier");
    person(22, 2, "Huber");
    anderer("INSERT INTO LFBDATEN (LFB_ID, LFB_KONID, LFB_STATUS) VALUES (2, 2, 3)");
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM KONLFBKOP WHERE KON_ID = 1 AND KOP_ID IS NULL"), 1);
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM KONLFBKOP WHERE KON_ID = 2"), 2);
    EXPECT_TRUE(wert("SELECT LFB_STATUS FROM KONLFB WHERE KON_ID = 1").isNull());
    EXPECT_EQ(wert("SELECT LFS_TEXT FROM KONLFB WHERE KON_ID = 2").toString(), "freigegeben");
}

} // namespace

namespace {

TEST_F(KonDbTest, AChangeOfAnotherWorkstationIsNotUndoneBySaving)
{
    AktPwLogin = "meier";
    firma(1, "Muster AG");
    neuLaden();
    ASSERT_TRUE(locate(kon->IBQKon, "KON_ID", 1));
    kon->IBQKon.setField("KON_ORT", "Thun");
    // Meanwhile another workstation enters the telephone number.
    anderer("UPDATE KONDATEN SET KON_TEL = '031 999 88 77' WHERE KON_ID = 1");
    const bool gesichert = kon->IBQKon.post();
    // Its number survives: either both edits are stored, or the save is refused with X-3 and
    // this workstation's edit waits in the dataset.
    EXPECT_EQ(wert("SELECT KON_TEL FROM KONDATEN WHERE KON_ID = 1").toString(), "031 999 88 77");
    if (gesichert) {
        EXPECT_EQ(wert("SELECT KON_ORT FROM KONDATEN WHERE KON_ID = 1").toString(), "Thun");
    } else {
        EXPECT_EQ(MsgBox::shownTexts(), QStringList{AlgMeldungText(3)});
        EXPECT_TRUE(kon->IBQKon.hasPendingUpdates());
    }
}

} // namespace
