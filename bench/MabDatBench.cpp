// The employee window of a firm: 200 staff in 12 departments with ten years of employment
// periods, week tables and recorded time lines. How long the window takes to open (tree, in-use
// marks of every employee, the first employee's pages), against the bare queries of the same rows
// on the same embedded engine. Target: open under 300 ms. Then the flextime and the holiday page of
// an employee with ten years of week tables, against the bare statements reading the same rows.
//
//   bench_mabdat
#include "BenchSupport.h"
#include "FirmFiller.h"
#include "core/data/DM1.h"
#include "core/data/DmMabDb.h"
#include "core/data/DmZefDb.h"
#include "core/forms/FmBldDialog.h"
#include "platform/db/Database.h"
#include "shared/VarGlobal.h"
#include "timerecording/employees/MabDatDialog.h"
#include "timerecording/employees/MabDatStore.h"
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QTreeWidget>
#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

// The same rows by bare statements: departments, employees, which of them have anything recorded
// (one look-up per generated table and employee, as a careful programmer would ask), and the
// first employee's periods.
qint64 bare(int* belegt)
{
    QElapsedTimer t;
    t.start();
    BenchLesen(DM1->IB1, "SELECT GRP_ID, GRP_NAME FROM GRPDATEN ORDER BY GRP_NAME");
    BenchLesen(DM1->IB1, "SELECT MAB_ID, MAB_GRPID, MAB_NAME FROM MABDATEN ORDER BY MAB_NAME");
    QStringList tabellen;
    {
        zdb::Query q(DM1->IB1, "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0 AND "
                               "(RDB$RELATION_NAME SIMILAR TO 'P[0-9]{2}DATEN%' OR RDB$RELATION_NAME SIMILAR TO 'J[0-9]{4}KOSTEN%')");
        for (q.open(); !q.eof(); q.next()) tabellen << q.field(0).toString();
    }
    *belegt = 0;
    zdb::Query m(DM1->IB1, "SELECT MAB_PERNR FROM MABDATEN");
    QStringList nummern;
    for (m.open(); !m.eof(); m.next()) nummern << m.field(0).toString();
    std::vector<std::unique_ptr<zdb::Query>> fragen;
    for (const QString& tab : tabellen) {
        const QString spalte = tab.startsWith('J') ? "JKO_PERNR" : "ZPO_PERNR";
        fragen.push_back(std::make_unique<zdb::Query>(DM1->IB1, "SELECT FIRST 1 1 FROM " + tab + " WHERE " + spalte + " = ?"));
        fragen.back()->prepare();
    }
    for (const QString& nr : nummern) {
        bool ja = false;
        for (auto& q : fragen) {
            q->bind(0, nr);
            ja = q->open();
            q->close();
            if (ja) break;
        }
        if (ja) ++*belegt;
    }
    BenchLesen(DM1->IB1, "SELECT * FROM MABDATEN WHERE MAB_ID = 1");
    BenchLesen(DM1->IB1, "SELECT * FROM ANSDATEN WHERE ANS_MABID = 1 ORDER BY ANS_SDATUM");
    return t.nsecsElapsed() / 1000;
}

// The balance pages' rows by bare statements: week 1 and 53 of every year, the weeks of last year
// and this one up to this week, the holiday lines of both years.
qint64 bareHistorie(const QString& perNr, int erstes, int letztes, int jahr, int kw)
{
    QElapsedTimer t;
    t.start();
    for (int j = letztes; j >= erstes; --j) {
        zdb::Query q(DM1->IB1, "SELECT ZEF_KW, ZEF_GLAZALT, ZEF_GLAZNEU, ZEF_FERALT, ZEF_FERNEU FROM " +
                                   TDBZef::ZefTabelle(j) + " WHERE ZEF_PERNR = ? AND ZEF_KW IN (1, 53)");
        q.bind(0, perNr);
        for (q.open(); !q.eof(); q.next()) {}
    }
    for (int j : {jahr - 1, jahr}) {
        zdb::Query q(DM1->IB1, "SELECT ZEF_KW, ZEF_GLAZNEU FROM " + TDBZef::ZefTabelle(j) +
                                   " WHERE ZEF_PERNR = ? AND ZEF_KW <= ? ORDER BY ZEF_KW");
        q.bind(0, perNr).bind(1, j == jahr ? kw : 53);
        for (q.open(); !q.eof(); q.next()) {}
        zdb::Query p(DM1->IB1, "SELECT ZPO_KW, ZPO_TSUMME FROM " + TDBZef::ZpoTabelle(j) +
                                   " WHERE ZPO_PERNR = ? AND ZPO_PPOID IN "
                                   "(SELECT PPO_ID FROM PPODATEN WHERE PPO_PROID = 0 AND PPO_DLPOS = 'T')");
        p.bind(0, perNr);
        for (p.open(); !p.eof(); p.next()) {}
    }
    return t.nsecsElapsed() / 1000;
}

} // namespace

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    QTemporaryDir dir;
    try {
        const QString pfad =
            BenchFirma(dir, "mab.fdb", firm::Staff | firm::Weeks | firm::Customers | firm::Projects | firm::TimeLines);
        DBBez = pfad;
        PfadDB = dir.path();
        CreateFmBldDlg();
        DM1 = new TDM1();
        DBMab = new TDBMab(*DM1);
        DBZef = new TDBZef(*DM1);
        Men[6].MenRw = true;
        AktMenNr = 6;

        int belegt = 0;
        bare(&belegt);   // warm the cache as the window's run will be
        const qint64 bareUs = bare(&belegt);

        QElapsedTimer t;
        t.start();
        auto* w = new TMabDatDlg(nullptr);
        const qint64 erstelltUs = t.nsecsElapsed() / 1000;
        w->resize(1400, 900);
        w->show();
        const qint64 gezeigtUs = t.nsecsElapsed() / 1000;
        w->FormActivate();
        const qint64 aktiviertUs = t.nsecsElapsed() / 1000;
        // The first employee's employment page, as the user clicks it next.
        QTreeWidgetItem* mab = w->FindNode(TMabDatDlg::KMitarbeiter);
        w->SelectNode(TMabDatDlg::FindChild(mab, TMabDatDlg::KAnstellung));
        QCoreApplication::processEvents();
        const qint64 oeffnenUs = t.nsecsElapsed() / 1000;

        // The data part alone: the tree with its marks and the first employee's pages read again.
        t.restart();
        w->LadeBaum();
        mab = w->FindNode(TMabDatDlg::KMitarbeiter);
        w->SelectNode(TMabDatDlg::FindChild(mab, TMabDatDlg::KAnstellung));
        const qint64 datenUs = t.nsecsElapsed() / 1000;

        if (qEnvironmentVariableIsSet("ZELTO_BENCH_DETAIL")) {
            std::printf("    created %.1f ms, shown %.1f ms, activated %.1f ms\n", erstelltUs / 1e3, gezeigtUs / 1e3,
                        aktiviertUs / 1e3);
            QElapsedTimer u;
            u.start();
            w->LadeBaum();
            std::printf("    tree %.1f ms\n", u.nsecsElapsed() / 1e6);
            u.restart();
            w->PruefeMitarbeiter();
            std::printf("    in-use marks %.1f ms\n", u.nsecsElapsed() / 1e6);
        }
        int mitarbeiter = 0;
        for (QTreeWidgetItemIterator it(w->TV1); *it; ++it) mitarbeiter += TMabDatDlg::NodeKind(*it) == TMabDatDlg::KMitarbeiter;
        std::printf("employee window, %d employees in the tree, %d with recorded time\n", mitarbeiter, belegt);
        std::printf("  open (tree, in-use marks, first employee's page): %7.1f ms   bare queries %6.1f ms   ratio %.1f\n",
                    oeffnenUs / 1000.0, bareUs / 1000.0, bareUs ? double(oeffnenUs) / bareUs : 0.0);
        std::printf("  reading tree, marks and the page:                 %7.1f ms   bare queries %6.1f ms   ratio %.1f\n",
                    datenUs / 1000.0, bareUs / 1000.0, bareUs ? double(datenUs) / bareUs : 0.0);
        std::printf("  target: open < 300 ms %s\n", oeffnenUs < 300000 ? "met" : "MISSED");

        // The balance pages of the first employee, whose week rows span every year of the tables.
        DBZef->CheckZeitErfassTabellen(false, false);
        const QDate heute = DBZef->Jetzt().date();
        int kwJahr = 0;
        const int kw = TDBZef::DatumToKw(heute, kwJahr);
        const QString perNr = zdb::selectValue(DM1->IB1, "SELECT MAB_PERNR FROM MABDATEN WHERE MAB_ID = ?",
                                               {int(TMabDatDlg::NodeData(mab))}).toString();
        // The best of five runs each, the first of them warming the cache.
        qint64 bareHistUs = std::numeric_limits<qint64>::max();
        for (int runde = 0; runde < 5; ++runde)
            bareHistUs = std::min(bareHistUs, bareHistorie(perNr, ZefStartJahr, ZefEndJahr, heute.year(),
                                                           kwJahr == heute.year() ? kw : 0));
        qint64 seiteUs[2] = {std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::max()};
        const int arten[2] = {TMabDatDlg::KGleitzeit, TMabDatDlg::KFerien};
        for (int runde = 0; runde < 5; ++runde)
            for (int i = 0; i < 2; ++i) {
                t.restart();
                w->SelectNode(TMabDatDlg::FindChild(mab, arten[i]));
                QCoreApplication::processEvents();
                seiteUs[i] = std::min(seiteUs[i], t.nsecsElapsed() / 1000);
                w->SelectNode(TMabDatDlg::FindChild(mab, TMabDatDlg::KPrivat));
            }
        std::printf("balance pages of one employee, %d years of week tables\n", ZefEndJahr - ZefStartJahr + 1);
        std::printf("  flextime page (years, chart):                     %7.1f ms   bare queries %6.1f ms   ratio %.1f\n",
                    seiteUs[0] / 1000.0, bareHistUs / 1000.0, bareHistUs ? double(seiteUs[0]) / bareHistUs : 0.0);
        std::printf("  holiday page (years, entitlement, month chart):   %7.1f ms   bare queries %6.1f ms   ratio %.1f\n",
                    seiteUs[1] / 1000.0, bareHistUs / 1000.0, bareHistUs ? double(seiteUs[1]) / bareHistUs : 0.0);
        std::printf("  target: page opens < 300 ms %s\n", std::max(seiteUs[0], seiteUs[1]) < 300000 ? "met" : "MISSED");
        const QString shot = qEnvironmentVariable("ZELTO_SHOT");
        if (!shot.isEmpty()) {
            // For the picture, balances that move: start values, hours above and below target,
            // and holidays on a holiday position of the internal project.
            for (int j : {heute.year() - 1, heute.year()}) {
                zdb::execute(DM1->IB1, "UPDATE " + TDBZef::ZefTabelle(j) + " SET ZEF_ISTSTD = 40 + MOD(ZEF_KW * 7, 11) - 5, "
                             "ZEF_GLAZALT = IIF(ZEF_KW = 1, 12.5, ZEF_GLAZALT), ZEF_FERALT = IIF(ZEF_KW = 1, 200, ZEF_FERALT) "
                             "WHERE ZEF_PERNR = ?", {perNr});
                if (zdb::selectValue(DM1->IB1, "SELECT COUNT(*) FROM PPODATEN WHERE PPO_PROID = 0 AND PPO_POS = 'FER'").toInt() == 0)
                    zdb::execute(DM1->IB1, "INSERT INTO PPODATEN (PPO_ID, PPO_PROID, PPO_POS, PPO_BEZEICHNUNG, PPO_DLPOS) "
                                 "SELECT MAX(PPO_ID) + 1, 0, 'FER', 'Ferien', 'T' FROM PPODATEN");
                for (int k : {8, 9, 20, 30, 31, 32, 45, 52})
                    zdb::execute(DM1->IB1, "INSERT INTO " + TDBZef::ZpoTabelle(j) + " (ZPO_ID, ZPO_POS, ZPO_PERNR, ZPO_KW, "
                                 "ZPO_PPOID, ZPO_TSUMME) SELECT (SELECT MAX(ZPO_ID) + 1 FROM " + TDBZef::ZpoTabelle(j) +
                                 "), 40, ?, ?, PPO_ID, ? FROM PPODATEN WHERE PPO_PROID = 0 AND PPO_POS = 'FER'",
                                 {perNr, k, k % 3 == 0 ? 40 : 16});
                DBZef->UpdateGlazFerienJahr(perNr, j, 1, false);
            }
            DM1->IB1.commitRetaining();
            for (int i = 0; i < 2; ++i) {
                w->SelectNode(TMabDatDlg::FindChild(mab, arten[i]));
                QCoreApplication::processEvents();
                w->grab().save(shot + (i == 0 ? "-gleitzeit.png" : "-ferien.png"));
            }
            w->BtnTage->trigger();
            QCoreApplication::processEvents();
            w->grab().save(shot + "-ferien-tage.png");
        }
        delete w;
        delete DBZef;
        delete DBMab;
        delete DM1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "failed: %s\n", e.what());
        return 1;
    }
    return 0;
}
