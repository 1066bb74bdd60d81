// The payment plan and the invoice editor on firm-scale data (5,000 invoices with their
// positions): the plan page of a project with 200 entries, and an invoice of 200 positions
// whose amount is recomputed as a quantity is typed and whose sum follows each stored edit.
// Each against the bare SQL a careful programmer would write for the same rows and sums.
//
//   bench_zahlungsplan [entries] [positions]
#include "BenchSupport.h"
#include "accounting/invoices/RecShoDialog.h"
#include "accounting/invoices/RecShoStore.h"
#include "accounting/payplan/ProZapFrame.h"
#include "core/data/DM1.h"
#include "core/data/DmProDb.h"
#include "platform/StringGrid.h"
#include "platform/db/Database.h"
#include "shared/VarGlobal.h"
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabBar>
#include <cstdio>

namespace {

const int kProId = firm::kPlanProjectId;

// The plan's rows and its three sums as one would read them by hand.
double barerPlan(zdb::Transaction& tr, int proNr)
{
    QElapsedTimer t;
    t.start();
    const QString pro = QString::number(kProId);
    BenchLesen(tr, "SELECT ZAP_ID, ZAP_PROID, ZAP_PDATUM, ZAP_IDATUM, ZAP_ZDATUM, ZAP_BETRAG, ZAP_TEXT, ZAP_RECHNR, ZAP_TYP "
                   "FROM ZAPDATEN WHERE ZAP_PROID = " + pro + " ORDER BY ZAP_PDATUM");
    BenchLesen(tr, "SELECT SUM(IIF(ZAP_IDATUM IS NULL, 0, ZAP_BETRAG)), SUM(IIF(ZAP_IDATUM IS NULL, ZAP_BETRAG, 0)) "
                   "FROM ZAPDATEN WHERE ZAP_PROID = " + pro);
    BenchLesen(tr, "SELECT SUM(B.BEB_BETRAG) FROM BEBDATEN B JOIN PPODATEN O ON B.BEB_PPOID = O.PPO_ID WHERE O.PPO_PROID = " + pro);
    (void)proNr;
    tr.commitRetaining();
    return BenchMs(t);
}

// One stored edit by hand: the position's new values, and the invoice's sum read again.
double barerEdit(zdb::Transaction& tr, int recId, int zapId, int n)
{
    QElapsedTimer t;
    t.start();
    zdb::execute(tr, "UPDATE RECDATEN SET REC_ANZAHL = ?, REC_BETRAG = ? WHERE REC_ID = ?",
                 {Decimal::fromInt(n, 2), Decimal::fromInt(n * 150, 2), recId});
    BenchLesen(tr, "SELECT SUM(REC_BETRAG) FROM RECDATEN WHERE REC_ZAPID = " + QString::number(zapId));
    tr.commitRetaining();
    return BenchMs(t);
}

} // namespace

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    firm::FirmScale umfang;
    if (argc > 1) umfang.planEntries = std::max(1, atoi(argv[1]));
    if (argc > 2) umfang.planPositions = std::max(4, atoi(argv[2]));

    QTemporaryDir dir;
    try {
        DBBez = BenchFirma(dir, "zahlungsplan.fdb",
                           firm::Addresses | firm::Customers | firm::Projects | firm::Invoices | firm::PayPlan, umfang);
        DM1 = new TDM1();
        DBPro = new TDBPro(*DM1);
        const int proNr = int(zdb::selectValue(DM1->IB1, "SELECT PRO_NUMMER FROM PRODATEN WHERE PRO_ID = ?", {kProId}).toInt());
        const int zapId = int(zdb::selectValue(DM1->IB1, "SELECT MIN(ZAP_ID) FROM ZAPDATEN WHERE ZAP_PROID = ? AND ZAP_RECHNR STARTING WITH 'P'", {kProId}).toInt());
        std::printf("invoices %lld, invoice positions %lld\n",
                    static_cast<long long>(zdb::selectValue(DM1->IB1, "SELECT COUNT(*) FROM ZAPDATEN WHERE ZAP_RECHNR IS NOT NULL").toInt()),
                    static_cast<long long>(zdb::selectValue(DM1->IB1, "SELECT COUNT(*) FROM RECDATEN").toInt()));

        // ---- the plan page
        QWidget fenster;
        fenster.resize(1200, 800);
        auto* frame = new TProZapFrm(nullptr, &fenster);
        frame->InitFrame();
        frame->resize(1200, 800);
        fenster.show();
        QApplication::processEvents();
        barerPlan(DM1->IB1, proNr);   // warms the cache as the program finds it
        frame->LadeZapDaten(proNr, kProId);
        const double boden = barerPlan(DM1->IB1, proNr);
        QElapsedTimer t;
        t.start();
        frame->LadeZapDaten(proNr, kProId);
        frame->SgZap->repaint();
        QApplication::processEvents();
        const double tPlan = BenchMs(t);
        std::printf("plan of %d entries, grid rows %d\n", umfang.planEntries, frame->SgZap->rowCount());
        BenchFigur("payment-plan page opened (rows, totals, painted)", tPlan, boden,
                   "the plan's rows by plan date and the invoiced, planned and ordered sums in SQL");

        // ---- the invoice editor
        AktZapId = zapId;
        t.restart();
        auto* ed = new TRecShoDlg(&fenster);
        ed->ZapId = zapId;
        ed->ProId = kProId;
        ed->ProNr = proNr;
        ed->RecNr = "P";
        ed->show();
        QApplication::processEvents();
        const double tOeffnen = BenchMs(t);
        std::printf("invoice editor with %lld positions opened: %.1f ms\n", static_cast<long long>(ed->Schluessel().size()),
                    tOeffnen);
        AutoSichern = true;
        // Billing positions are every fourth from the third on: type a quantity, store it.
        double tippen = 0, sichern = 0, bodenEdit = 0;
        int edits = 0;
        auto* tabs = ed->findChild<QTabBar*>("TabPos");
        auto* anzahl = ed->findChild<QLineEdit*>("EdAnzahl");
        for (int i = 2; i < tabs->count() && edits < 50; i += 4, ++edits) {
            tabs->setCurrentIndex(i);
            anzahl->setFocus();
            anzahl->selectAll();
            t.restart();
            QTest::keyClick(anzahl, char('1' + edits % 9));
            tippen += BenchMs(t);
            t.restart();
            ed->DatenSichernClick();
            RecShoStore store(DM1->IB1);
            (void)store.Summe(zapId);
            sichern += BenchMs(t);
            bodenEdit += barerEdit(DM1->IB1, ed->AktPosition(), zapId, 1 + edits % 9);
        }
        std::printf("%d edits of billing positions\n", edits);
        std::printf("amount recomputed per key typed: %.2f ms\n", tippen / std::max(1, edits));
        BenchFigur("edit stored per position (save, its tab, sum)", sichern / std::max(1, edits),
                   bodenEdit / std::max(1, edits), "one UPDATE of the position's values and the invoice's SUM in SQL");
        ed->close();
        delete ed;
        delete frame;
        BenchEnde();
    } catch (const std::exception& e) {
        return BenchFehler(e);
    }
    return 0;
}
