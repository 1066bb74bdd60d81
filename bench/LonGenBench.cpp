// Payroll: a run of every employee of a firm of 200 generated (wage rows, birth dates and
// employment periods read, deductions, vacation balances, payslips written, sums) against the
// bare inserts of the same payslips.
//
//   bench_longen [runs]
#include "BenchSupport.h"
#include "accounting/payroll/LonDatStore.h"
#include <algorithm>
#include <cstdio>

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    QTemporaryDir dir;
    try {
        DBBez = BenchFirma(dir, "longen.fdb", firm::Staff | firm::Weeks | firm::Payroll);
        DM1 = new TDM1();
        zdb::Transaction& tr = DM1->IB1;
        const std::optional<Lohn::Saetze> saetze = Lohn::LiesSaetze();
        if (!saetze) throw zdb::Error("Sätze fehlen");
        // A run of every employee with a wage row, dated this month.
        const QDateTime jetzt = QDateTime::currentDateTime();
        int id = 0;
        DM1->RunSave([&] {
            id = LonDatStore(tr).NeuerLauf(jetzt);
            zdb::execute(tr, "DELETE FROM LLMDATEN WHERE LLM_LGNID = ? AND NOT EXISTS (SELECT 1 FROM LONDATEN WHERE LON_MABID = LLM_MABID)", {id});
        });
        const qint64 mitglieder = zdb::selectValue(tr, "SELECT COUNT(*) FROM LLMDATEN WHERE LLM_LGNID = ?", {id}).toInt();

        double best = 1e18;
        size_t zettel = 0;
        for (int i = 0; i < runs; ++i) {
            DM1->RunSave([&] { LonDatStore(tr).SetzeGenerierungZurueck(id); });
            QElapsedTimer t;
            t.start();
            DM1->RunSave([&] { zettel = LonDatStore(tr).Generiere(id, *saetze, jetzt).Lohnzettel.size(); });
            best = std::min(best, BenchMs(t));
        }

        // The floor: the same payslips inserted bare, one prepared statement, one commit.
        std::vector<std::vector<zdb::Value>> zeilen;
        QStringList spalten;
        {
            zdb::Query q(tr, "SELECT * FROM LOLDATEN WHERE LOL_LGNID = ?");
            q.bind(0, id);
            for (q.open(); !q.eof(); q.next()) {
                if (spalten.isEmpty())
                    for (int c = 0; c < q.fieldCount(); ++c) spalten << q.fieldName(c);
                std::vector<zdb::Value> z;
                for (int c = 0; c < q.fieldCount(); ++c) z.push_back(q.field(c));
                zeilen.push_back(std::move(z));
            }
        }
        double floorMs = 1e18;
        for (int i = 0; i < runs; ++i) {
            zdb::execute(tr, "DELETE FROM LOLDATEN WHERE LOL_LGNID = ?", {id});
            tr.commitRetaining();
            QElapsedTimer t;
            t.start();
            zdb::Query ins(tr, "INSERT INTO LOLDATEN (" + spalten.join(", ") + ") VALUES (" +
                                   QStringList(spalten.size(), "?").join(", ") + ")");
            for (const auto& z : zeilen) {
                for (size_t c = 0; c < z.size(); ++c) ins.bind(int(c), z[c]);
                ins.exec();
            }
            zdb::execute(tr, "UPDATE LGNDATEN SET LGN_NETTO = 0 WHERE LGN_ID = ?", {id});
            tr.commitRetaining();
            floorMs = std::min(floorMs, BenchMs(t));
        }
        std::printf("members %lld, payslips %zu\n", static_cast<long long>(mitglieder), zettel);
        BenchFigur("generate a run", best, floorMs, "bare inserts of the same payslips and the run's update");
        std::printf("%s (limit 2000 ms, ratio at most 2)\n", best < 2000 && best <= 2 * floorMs ? "OK" : "TOO SLOW");
    } catch (const std::exception& e) {
        return BenchFehler(e);
    }
    BenchEnde();
    return 0;
}
