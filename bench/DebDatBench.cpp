// The debtor list and payment entry on firm-scale data (5,000 invoices of 10,000 projects of
// 2,000 customers): opening the list on all invoices, refiltering it to the overdue ones, and
// opening payment entry on the open invoices. Each against the bare SQL of its rows.
//
//   bench_debdat [runs]
#include "BenchSupport.h"
#include "accounting/debtors/DebDatDialog.h"
#include "accounting/debtors/ZahlErfDialog.h"
#include "platform/StringGrid.h"
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

const char* kListe =
    "SELECT Z.ZAP_ID, Z.ZAP_IDATUM, Z.ZAP_ZDATUM, Z.ZAP_M1DATUM, Z.ZAP_M2DATUM, Z.ZAP_M3DATUM, Z.ZAP_BETRAG, Z.ZAP_RECHNR, "
    "P.PRO_ZFRIST, P.PRO_BEZEICHNUNG, P.PRO_NUMMER, K.KNR_FIRMA FROM ZAPDATEN Z JOIN PRODATEN P ON P.PRO_ID = Z.ZAP_PROID "
    "LEFT JOIN KNRDATEN K ON K.KNR_ID = P.PRO_KNRID WHERE Z.ZAP_IDATUM BETWEEN '1999-01-01' AND CURRENT_DATE "
    "ORDER BY Z.ZAP_IDATUM";
const char* kOffen =
    "SELECT Z.ZAP_ID, Z.ZAP_RECHNR, Z.ZAP_IDATUM, Z.ZAP_BETRAG, P.PRO_ZFRIST, P.PRO_BEZEICHNUNG, K.KNR_FIRMA "
    "FROM ZAPDATEN Z JOIN PRODATEN P ON P.PRO_ID = Z.ZAP_PROID LEFT JOIN KNRDATEN K ON K.KNR_ID = P.PRO_KNRID "
    "WHERE Z.ZAP_IDATUM IS NOT NULL AND Z.ZAP_ZDATUM IS NULL ORDER BY Z.ZAP_RECHNR";

double bar(zdb::Transaction& tr, const char* sql, qint64* rows = nullptr)
{
    QElapsedTimer t;
    t.start();
    const qint64 n = BenchLesen(tr, sql);
    if (rows) *rows = n;
    tr.commitRetaining();
    return BenchMs(t);
}

}  // namespace

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    QTemporaryDir dir;
    try {
        DBBez = BenchFirma(dir, "debdat.fdb", firm::Staff | firm::Customers | firm::Projects | firm::Invoices);
        DM1 = new TDM1();
        DBPro = new TDBPro(*DM1);
        PfadDB = dir.path();
        AktMenNr = 15;
        Men[15].MenRw = true;
        Men[29].MenRw = true;

        qint64 zeilen = 0, offen = 0;
        const double floorListe = BenchBesteVon(runs, [&] { return bar(DM1->IB1, kListe, &zeilen); });
        const double floorOffen = BenchBesteVon(runs, [&] { return bar(DM1->IB1, kOffen, &offen); });
        std::printf("invoices listed %lld, open %lld\n", static_cast<long long>(zeilen), static_cast<long long>(offen));

        const double oeffnen = BenchBesteVon(runs, [] {
            QElapsedTimer t;
            t.start();
            TDebDatDlg w;
            w.resize(1400, 800);
            w.show();
            QApplication::processEvents();
            const double ms = BenchMs(t);
            w.close();
            return ms;
        });
        TDebDatDlg w;
        w.resize(1400, 800);
        w.show();
        QApplication::processEvents();
        int typ = 0;
        const double umfiltern = BenchBesteVon(runs, [&] {
            typ = typ == 2 ? 0 : 2;
            w.Filter.AnzTyp = typ;
            QElapsedTimer t;
            t.start();
            w.LadeListe();
            QApplication::processEvents();
            return BenchMs(t);
        });
        const double zahlungen = BenchBesteVon(runs, [] {
            QElapsedTimer t;
            t.start();
            TZahlErfDlg d;
            d.show();
            QApplication::processEvents();
            return BenchMs(t);
        });
        BenchFigur("debtor list opens on all invoices", oeffnen, floorListe, kListe);
        BenchFigur("debtor list refilters (all <-> overdue)", umfiltern, floorListe, kListe);
        BenchFigur("payment entry opens", zahlungen, floorOffen, kOffen);
        w.close();
        BenchEnde();
        return 0;
    } catch (const std::exception& e) {
        BenchEnde();
        return BenchFehler(e);
    }
}
