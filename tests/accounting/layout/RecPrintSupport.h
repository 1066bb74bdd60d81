/*
 * Gives each test the same starting point: SetUp runs the base fixture, sets the globals and
 * inserts the rows through dm->IB1. zap then reads single columns back through db, a different
 * connection, so it shows what was stored and not what a dialog holds. finde and pp look at what
 * was drawn. The printer outlives a single test, so its file name is cleared at both ends.
 */
#pragma once
// An invoice in the test database as the print dialogs and the preview frame find it: a project
// of customer 100 with its invoice address and responsible employee, entry 1 with two positions
// on the template "Test.vrl" of a shared folder of its own, and the firm's settings.
#include "TemplateSupport.h"
#include "core/data/DM1.h"
#include "platform/MsgBox.h"
#include "shared/VarGlobal.h"
#include "support/AppFixture.h"
#include "support/DbHelpers.h"
#include "support/PrintSupport.h"
#include <QtPrintSupport/QPrinter>

class RecPrintTest : public Dm1Test {
protected:
    void SetUp() override
    {
        Dm1Test::SetUp();
        druck = std::make_unique<PrintForTests>();
        // A fixed locale keeps the formatted amounts the same on every machine.
        MFormat = QLocale(QLocale::German, QLocale::Switzerland);
        PfadDB = o.tmp.path();
        o.testVorlage(50);
        auto x = [this](const QString& sql, const std::vector<zdb::Value>& p = {}) { testdb::ausfuehren(dm->IB1, sql, p); };
        x("UPDATE SYSDATEN SET SYS_PARWERT = 'Muster Ingenieure AG' WHERE SYS_ID = 10");
        x("UPDATE SYSDATEN SET SYS_PARWERT = 'Berner Kantonalbank' WHERE SYS_ID = 16");
        x("UPDATE SYSDATEN SET SYS_PARWERT = 'info@muster.example' WHERE SYS_ID = 15");
        // Opened after the updates above, so that it reads the changed settings.
        dm->IBQSys.open();
        // From here on, rows are inserted before those that refer to them: group, employee,
        // customer, address, contact, project, entry, positions.
        x("INSERT INTO GRPDATEN (GRP_ID, GRP_NAME) VALUES (1, 'Planung')");
        x("INSERT INTO MABDATEN (MAB_ID, MAB_NAME, MAB_GRPID, MAB_PERNR, MAB_TEL, MAB_FAX, MAB_EMAIL) "
          "VALUES (1, 'Keller Anna', 1, '1001', '031 555 10 01', '031 555 10 09', 'a.keller@muster.example')");
        x("INSERT INTO KNRDATEN (KNR_ID, KNR_NUMMER, KNR_FIRMA) VALUES (1, 100, 'Gemeinde Muri')");
        x("INSERT INTO KONDATEN (KON_ID, KON_FIRMA, KON_ZUSATZ, KON_STRASSE, KON_PLZ, KON_ORT, KON_TEL) "
          "VALUES (1, 'Gemeinde Muri bei Bern', 'Bauverwaltung', 'Thunstrasse 74', '3074', 'Muri b. Bern', '031 950 54 11')");
        x("INSERT INTO KOPDATEN (KOP_ID, KOP_KONID, KOP_NAME, KOP_ABTEILUNG) VALUES (1, 1, 'Brunner Daniel', 'Hochbau')");
        x("INSERT INTO PRODATEN (PRO_ID, PRO_KNRID, PRO_NUMMER, PRO_BEZEICHNUNG, PRO_MABID, PRO_RECKONID, PRO_RECKOPID, "
          "PRO_DATVERTRAG, PRO_ZFRIST, PRO_RECTEXT, PRO_KOSTENDACH) VALUES (1, 1, 24001, 'Schulhaus', 1, 1, 1, "
          "'2024-03-15', 30, 'Sanierung Schulhaus', 80000)");
        // No reminder or payment date is set, so the entry starts as unpaid and never reminded.
        x("INSERT INTO ZAPDATEN (ZAP_ID, ZAP_PROID, ZAP_IDATUM, ZAP_RECHNR, ZAP_TYP, ZAP_MWSTSATZ, ZAP_VORLAGE, "
          "ZAP_RECBEZEICHNUNG, ZAP_ANZRAHMEN, ZAP_ANZPOS) VALUES (1, 1, '2025-03-31', '24001-01', 0, 7.7, 'Test.vrl', "
          "'Rechnung 24001-01', 1, 1)");
        // The second position goes in first, so a read in order of insertion would show up.
        x("INSERT INTO RECDATEN (REC_ID, REC_ZAPID, REC_POS, REC_REI, REC_POSTYP, REC_TEXT, REC_ANZAHL, REC_EINHEIT, "
          "REC_EPREIS, REC_BETRAG) VALUES (11, 1, 2, 2, 3, 'Ausschreibung', 10, 'h', 150, 1500)");
        x("INSERT INTO RECDATEN (REC_ID, REC_ZAPID, REC_POS, REC_REI, REC_POSTYP, REC_TEXT, REC_ANZAHL, REC_EINHEIT, "
          "REC_EPREIS, REC_BETRAG) VALUES (10, 1, 1, 1, 3, 'Bauprojekt', 20, 'h', 140, 2800)");
        PrinterSystem::printer().setOutputFileName(QString());
    }
    // Takes things down in reverse order, the print helper before the base it was built on.
    void TearDown() override
    {
        PrinterSystem::printer().setOutputFileName(QString());
        druck.reset();
        Dm1Test::TearDown();
    }
    // A column name cannot be bound as a parameter, so it is put into the text; the id is bound.
    zdb::Value zap(const QString& spalte, int id = 1)
    {
        return testdb::wert(*db, QString("SELECT %1 FROM ZAPDATEN WHERE ZAP_ID = ?").arg(spalte), {id});
    }
    PrintPreview& pp() { return *PrnPrevDlg->PP1; }
    // Gives nullptr when the text was not drawn. Tests pass a page number only where the page
    // matters.
    const PrintPreview::DrawnText* finde(const QString& text, int seite = 0) { return PreviewLog::find(text, seite); }

    vorlagen::Ordner o;
    std::unique_ptr<PrintForTests> druck;
};
