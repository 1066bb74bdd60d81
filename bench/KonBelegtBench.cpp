// Which companies and contact persons of the address book are in use, for a firm with 5,000
// contact persons, 1,000 projects and 20,000 external costs: the address data module's one query
// per set, against the delete test asked once per contact person, on the same embedded engine.
//
//   bench_konbelegt [persons]
#include "core/data/DM1.h"
#include "BenchSupport.h"
#include "core/data/DmKonDb.h"
#include "core/forms/FmBldDialog.h"
#include "platform/MsgBox.h"
#include "platform/db/Database.h"
#include "shared/VarGlobal.h"
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <algorithm>
#include <cstdio>

namespace {

void fuellen(const QString& path, int personen)
{
    zdb::Database db;
    db.open(path);
    zdb::Transaction tr(db);
    const int firmen = personen / 2;
    zdb::Query kon(tr, "INSERT INTO KONDATEN (KON_ID, KON_FIRMA, KON_ORT) VALUES (?, ?, 'Bern')");
    for (int k = 1; k <= firmen; ++k) kon.bind(0, k).bind(1, QString("Firma %1").arg(k)).exec();
    zdb::Query kop(tr, "INSERT INTO KOPDATEN (KOP_ID, KOP_KONID, KOP_NAME) VALUES (?, ?, ?)");
    for (int p = 1; p <= personen; ++p) kop.bind(0, p).bind(1, (p - 1) % firmen + 1).bind(2, QString("Person %1").arg(p)).exec();
    // Every fifth company is an invoice address, with one of its persons.
    zdb::Query pro(tr, "INSERT INTO PRODATEN (PRO_ID, PRO_NUMMER, PRO_RECKONID, PRO_RECKOPID) VALUES (?, ?, ?, ?)");
    for (int i = 1; i <= 1000; ++i) {
        const int k = (i * 5 - 1) % firmen + 1;
        pro.bind(0, i).bind(1, 1000 + i).bind(2, k).bind(3, k).exec();
    }
    // External costs name the first quarter of the companies (the suppliers).
    zdb::Query hwk(tr, "INSERT INTO HWKDATEN (HWK_ID, HWK_PROID, HWK_KONID, HWK_TEXT) VALUES (?, ?, ?, 'Material')");
    for (int i = 1; i <= 20000; ++i) hwk.bind(0, i).bind(1, i % 1000 + 1).bind(2, (i * 7) % std::max(1, firmen / 4) + 1).exec();
    tr.commit();
}

} // namespace

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    const int personen = argc > 1 ? atoi(argv[1]) : 5000;

    QTemporaryDir dir;
    try {
        const QString pfad = BenchDatenbank(dir, "kon.fdb");
        fuellen(pfad, personen);

        DBBez = pfad;
        CreateFmBldDlg();
        DM1 = new TDM1();
        DBKon = new TDBKon(*DM1);

        QElapsedTimer t;
        t.start();
        const bool kopOk = DBKon->LadeDelKop();
        const qint64 tKop = t.elapsed();
        t.restart();
        const bool konOk = DBKon->LadeDelKon();
        const qint64 tKon = t.elapsed();

        // The delete test asked for every contact person, one call each.
        t.restart();
        int belegt = 0;
        {
            zdb::Query q(DM1->IBP, "SELECT OK FROM KOP_DEL_TST(?)");
            for (int p = 1; p <= personen; ++p) {
                q.bind(0, p);
                q.open();
                if (q.field("OK").toInt() != 1) ++belegt;
                q.close();
            }
            DM1->IBP.commit();
        }
        const qint64 tEinzeln = t.elapsed();

        std::printf("contact persons %d, companies %d, projects 1000, external costs 20000\n", personen, personen / 2);
        std::printf("contact persons in use: %lld (one query: %lld ms)\n",
                    static_cast<long long>(FmBldDlg->LBKop.size()), static_cast<long long>(tKop));
        std::printf("companies in use: %lld (one query: %lld ms)\n",
                    static_cast<long long>(FmBldDlg->LBKon.size()), static_cast<long long>(tKon));
        std::printf("delete test per contact person: %d in use, %lld ms\n", belegt, static_cast<long long>(tEinzeln));
        std::printf("ratio per-person / one query: %.1f\n", tKop > 0 ? double(tEinzeln) / double(tKop) : 0.0);

        if (!kopOk || !konOk) std::printf("the in-use sets could not be read\n");
        delete DBKon;
        DBKon = nullptr;
        delete DM1;
        DM1 = nullptr;
    } catch (const zdb::Error& e) {
        std::fprintf(stderr, "%s\n", e.message().toUtf8().constData());
        return 1;
    }
    return 0;
}
