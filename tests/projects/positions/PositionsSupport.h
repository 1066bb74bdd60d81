/*
 * Prepares staff and billing rates, answers the page's pickers and reads the stored result back as
 * short strings that a test can compare in one line. The picker functions do not act at once: they
 * return an answer that runs when the dialog opens. The reading functions go to the database and
 * not to the page, so they show only what has really been stored.
 */
#pragma once
// The positions and project address pages inside the project window, with helpers that act as
// a user (type into a cell, answer the pickers) and rows written as another workstation would.
#include "projects/window/ProWindowSupport.h"
#include "core/forms/OpenFile.h"
#include "projects/positions/EtsAusDialog.h"
#include "projects/positions/HwsAusDialog.h"
#include "projects/positions/KonKopAusDialog.h"
#include "projects/positions/ProKonFrame.h"
#include "projects/positions/ProStrFrame.h"
#include "projects/positions/ProTitelEdit.h"
#include "projects/positions/StsAusDialog.h"
#include "support/GridSupport.h"
#include <QtWidgets/QListWidget>

// Both rate tables use the keys 1 and 2 with different amounts, so mixed-up tables show: key 1 is
// 120.00 in STSDATEN but 160.00 in ETSDATEN.
class PositionsTest : public ProWindowTest {
protected:
    void SetUp() override
    {
        ProWindowTest::SetUp();
        rows->sql("INSERT INTO STSDATEN (STS_ID, STS_NAME, STS_ANSATZ) VALUES (1, 'Ingenieur', 120.00)");
        rows->sql("INSERT INTO STSDATEN (STS_ID, STS_NAME, STS_ANSATZ) VALUES (2, 'Zeichner', 85.50)");
        rows->sql("INSERT INTO ETSDATEN (ETS_ID, ETS_NAME, ETS_ANSATZ) VALUES (1, 'Beratung', 160.00)");
        rows->sql("INSERT INTO ETSDATEN (ETS_ID, ETS_NAME, ETS_ANSATZ) VALUES (2, 'Ausführung', 140.00)");
    }

    // Gives null when the page in that place is of another type.
    TProStrFrm* positionen(TProDatDlg* d) { return qobject_cast<TProStrFrm*>(d->Frame(TProFrame::SeiteKostenstruktur)); }
    TProKonFrm* adressen(TProDatDlg* d) { return qobject_cast<TProKonFrm*>(d->Frame(TProFrame::SeiteAdressen)); }

    // The row of the grid whose column holds the text, or -1.
    static int rowOf(StringGrid* g, int col, const QString& text)
    {
        // The search starts at row 0, so a heading can match too. The text must be equal in full,
        // blanks included, and the first match wins.
        for (int r = 0; r < g->rowCount(); ++r)
            if (g->cell(col, r) == text) return r;
        return -1;
    }

    // Pickers answered as a user does: shown, a row double-clicked.
    static std::function<int(QDialog&)> pickRate(int id)
    {
        return [id](QDialog& dlg) {
            // Throws if another kind of dialog opens, instead of answering the wrong one.
            auto& d = dynamic_cast<TRatePicker&>(dlg);
            d.show();
            // Row 0 is the heading, and column 2 holds the key as text. Without a match nothing is
            // clicked and the dialog counts as rejected.
            for (int r = 1; r < d.SgDat->rowCount(); ++r)
                if (d.SgDat->cell(2, r) == QString::number(id)) d.SgDatDblClick(r);
            // Closes the dialog also where no row matched and nothing else has closed it.
            d.hide();
            return d.result();
        };
    }
    static std::function<int(QDialog&)> pickSurcharge(int percent)
    {
        return [percent](QDialog& dlg) {
            auto& d = dynamic_cast<THwsAusDlg&>(dlg);
            d.show();
            // The percentage is handed over as it is, without a search, so it must be one that the
            // list offers.
            d.LB0DblClick(percent);
            d.hide();
            return d.result();
        };
    }
    static std::function<int(QDialog&)> pickPerson(int kopId)
    {
        return [kopId](QDialog& dlg) {
            auto& d = dynamic_cast<TKonKopAusDlg&>(dlg);
            d.show();
            // The person's key is compared as a number here, not as text as in pickRate.
            for (int r = 1; r < d.Sg1->rowCount(); ++r)
                if (d.Sg1->cellInt(TKonKopAusDlg::CKopId, r) == kopId) d.Sg1DblClick(r);
            d.hide();
            return d.result();
        };
    }
    static std::function<int(QDialog&)> typeTitle(const QString& text, bool take = true)
    {
        return [=](QDialog& dlg) {
            auto& d = dynamic_cast<TProTitelEd&>(dlg);
            d.show();
            // The field may already hold a title, so it is emptied first; an empty text then tests
            // a title left blank.
            d.Ed2->selectAll();
            QTest::keyClick(d.Ed2, Qt::Key_Delete);
            QTest::keyClicks(d.Ed2, text);
            (take ? d.Btnuebernehmen : d.BtnAbbrechen)->click();
            d.hide();
            return d.result();
        };
    }

    // The project's positions as "number:text:origin:rate:billing rate:surcharge", by number.
    QStringList stored(int proId)
    {
        QStringList r;
        // Each call starts its own transaction, so it sees what has been committed up to now.
        zdb::Transaction tr(*db);
        zdb::Query q(tr, "SELECT PPO_POS, PPO_BEZEICHNUNG, PPO_DLPOS, PPO_STSID, PPO_ETSID, PPO_HWSATZ FROM PPODATEN "
                         "WHERE PPO_PROID = ? ORDER BY PPO_POS");
        q.bind(0, proId);
        for (q.open(); !q.eof(); q.next()) {
            QStringList f;
            // Trimmed, because columns of fixed width come back padded with blanks, which would
            // spoil the comparison.
            for (int i = 0; i < 6; ++i) f << q.field(i).toString().trimmed();
            r << f.join(':');
        }
        tr.commit();
        return r;
    }
    // The releases of the project's positions as "number=rate", by number.
    QStringList releases(int proId)
    {
        QStringList r;
        zdb::Transaction tr(*db);
        // A position with two releases gives two entries, in the order of ZEP_ID; one without a
        // release does not appear.
        zdb::Query q(tr, "SELECT O.PPO_POS, Z.ZEP_STDSATZ FROM ZEPDATEN Z JOIN PPODATEN O ON O.PPO_ID = Z.ZEP_PPOID "
                         "WHERE O.PPO_PROID = ? ORDER BY O.PPO_POS, Z.ZEP_ID");
        q.bind(0, proId);
        for (q.open(); !q.eof(); q.next()) r << q.field(0).toString() + "=" + q.field(1).toString();
        tr.commit();
        return r;
    }
    // The project's address list as "place:company/person:text", by place.
    QStringList addressList(int proNr)
    {
        QStringList r;
        zdb::Transaction tr(*db);
        zdb::Query q(tr, "SELECT PAD_POS, PAD_ADRID, PAD_KOPID, PAD_TEXT FROM PKONDATEN WHERE PKON_PROID = ? ORDER BY PAD_POS");
        // Unlike stored and releases, this takes proNr and compares it with PKON_PROID as given.
        q.bind(0, proNr);
        for (q.open(); !q.eof(); q.next())
            r << q.field(0).toString() + ":" + q.field(1).toString() + "/" + q.field(2).toString() + ":" + q.field(3).toString();
        tr.commit();
        return r;
    }
};
