// The services accrual, the unbilled services and the part-time statement on firm-scale data:
// 3,333 projects billed by effort, each with its cost table (200,000 rows in all), 5,000
// invoices, a year table of 1,000,000 rows; or a copy of a firm's database given as second
// argument. Each list against its floor: grouped statements for the rest, and the project cost
// tables read as the program reads them, 64 tables to a statement (one statement per table costs
// a prepare and a round trip each: a floor that did so would be slower than the program). The unbilled services are timed as the user meets them: the window
// opened from the navigation (none open before), until it is painted and until its figures are
// all there.
//
//   bench_abgwia [runs [database]]   (a copy of the given database, e.g. the firm's, instead of its own)
#include "BenchSupport.h"
#include "platform/db/Database.h"
#include "core/data/DmZefDb.h"
#include "core/data/KwFunktionen.h"
#include "accounting/accrual/AbgDatDialog.h"
#include "accounting/accrual/WiaDatDialog.h"
#include "core/app/NavBar.h"
#include "core/app/MainForm.h"
#include "platform/StringGrid.h"
#include "platform/ValueKind.h"
#include "timerecording/parttime/StdAbrDialog.h"
#include <QtCore/QElapsedTimer>
#include <QtCore/QSet>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

struct Projekt {
    int id;
    qint64 nr;
};

// The effort projects (open ones only when asked) with a cost table.
std::vector<Projekt> projekte(zdb::Transaction& tr, bool nurOffen)
{
    std::vector<Projekt> l;
    zdb::Query q(tr, QString("SELECT P.PRO_ID, P.PRO_NUMMER FROM PRODATEN P WHERE P.PRO_ID > 0 AND P.PRO_ZAMID = 5 "
                             "AND P.PRO_NUMMER IS NOT NULL") + (nurOffen ? " AND P.PRO_PSTID < 5" : ""));
    for (q.open(); !q.eof(); q.next()) {
        const qint64 nr = q.field(1).toInt();
        if (zdb::relationExists(tr, "P" + QString::number(nr) + "KOSTEN")) l.push_back({int(q.field(0).toInt()), nr});
    }
    return l;
}

// Every statement of the floor, each read to its end. The statement for one cost table
// (`jeTabelle`, the table as %1) gets the project's key as its first column, and 64 of them are
// read as one statement.
double bar(zdb::Transaction& tr, const QStringList& gruppiert, const std::vector<Projekt>& p, const QString& jeTabelle)
{
    QElapsedTimer t;
    t.start();
    for (const QString& s : gruppiert) BenchLesen(tr, s);
    constexpr size_t kJeAbfrage = 64;
    for (size_t a = 0; a < p.size(); a += kJeAbfrage) {
        QStringList teile;
        for (size_t i = a; i < std::min(p.size(), a + kJeAbfrage); ++i)
            teile << "SELECT " + QString::number(p[i].id) + ", " +
                         jeTabelle.arg("P" + QString::number(p[i].nr) + "KOSTEN").mid(int(strlen("SELECT ")));
        BenchLesen(tr, teile.join(" UNION ALL "));
    }
    tr.commitRetaining();
    return BenchMs(t);
}

// The unbilled services as opened by a click on the navigation item, with no such window open
// before: painted (ms), all figures there (ms); the window closed again afterwards. With
// `schliessen` it is closed while its figures are still on their way: the time the close takes.
struct WiaOeffnung {
    double sichtbar = 0, komplett = 0, schliessen = 0;
    bool lud = false;
    QStringList zeilen;
};

TWiaDatDlg* wiaFenster()
{
    for (QMdiSubWindow* s : MainForm->Mdi()->subWindowList())
        if (auto* w = qobject_cast<TWiaDatDlg*>(s->widget())) return w;
    return nullptr;
}

void wiaZu()
{
    for (QMdiSubWindow* s : MainForm->Mdi()->subWindowList()) s->close();
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

WiaOeffnung wiaOeffnen(bool schliessen)
{
    WiaOeffnung o;
    QElapsedTimer t;
    t.start();
    MainForm->LadeForm(18);
    TWiaDatDlg* w = wiaFenster();
    if (!w) throw zdb::Error("Das Fenster der offenen Abrechnungen wurde nicht geöffnet.");
    BenchBisGemalt(w->Sg1->viewport());
    o.sichtbar = BenchMs(t);
    o.lud = w->Laedt();
    if (schliessen) {
        QElapsedTimer z;
        z.start();
        wiaZu();
        o.schliessen = BenchMs(z);
        return o;
    }
    BenchWarten([w] { return w->Laedt(); });
    o.komplett = BenchMs(t);
    for (int r = 1; r < w->Sg1->rowCount(); ++r) o.zeilen << w->Sg1->rowTexts(r).join('|');
    wiaZu();
    return o;
}

} // namespace

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    QTemporaryDir dir;
    try {
        DBBez = argc > 2 ? BenchKopie(dir, QString::fromLocal8Bit(argv[2]), "abgwia.fdb")
                         : BenchFirma(dir, "abgwia.fdb",
                                      firm::Staff | firm::Customers | firm::Projects | firm::Invoices | firm::EffortCosts |
                                          firm::YearCosts);
        DM1 = new TDM1();
        DBPro = new TDBPro(*DM1);
        PfadDB = dir.path();
        Men[18].MenRw = Men[20].MenRw = Men[40].MenRw = true;
        const int jahr = QDate::currentDate().year();
        const QString jahrText = QString::number(jahr);

        const std::vector<Projekt> offen = projekte(DM1->IB1, true), alle = projekte(DM1->IB1, false);
        std::printf("effort projects with cost table: %zu open, %zu in all\n", offen.size(), alle.size());
        const QString wo = "P.PRO_ID > 0 AND P.PRO_ZAMID = 5 AND P.PRO_PSTID < 5";
        const QStringList abgGruppen{
            "SELECT P.PRO_ID, P.PRO_NUMMER, P.PRO_BEZEICHNUNG, K.KNR_FIRMA, SUM(Z.ZAP_BETRAG) FROM ZAPDATEN Z JOIN PRODATEN P "
            "ON Z.ZAP_PROID = P.PRO_ID LEFT JOIN KNRDATEN K ON P.PRO_KNRID = K.KNR_ID WHERE " + wo + " AND Z.ZAP_IDATUM <= '" +
                jahrText + "-12-31' GROUP BY P.PRO_ID, P.PRO_NUMMER, P.PRO_BEZEICHNUNG, K.KNR_FIRMA",
            "SELECT H.HWK_PROID, SUM(H.HWK_BETRAG) FROM HWKDATEN H JOIN PRODATEN P ON H.HWK_PROID = P.PRO_ID WHERE " + wo +
                " AND H.HWK_HSTID = 4 AND H.HWK_DATUM <= '" + jahrText + "-12-31' GROUP BY H.HWK_PROID"};
        // The careful programmer asks the cost table of the invoiced projects only.
        std::vector<Projekt> verrechnet;
        {
            QSet<int> ids;
            zdb::Query q(DM1->IB1, "SELECT DISTINCT ZAP_PROID FROM ZAPDATEN WHERE ZAP_IDATUM IS NOT NULL");
            for (q.open(); !q.eof(); q.next()) ids.insert(int(q.field(0).toInt()));
            for (const Projekt& p : offen)
                if (ids.contains(p.id)) verrechnet.push_back(p);
        }
        const QString abgTabelle = "SELECT SUM(PKO_STD * PKO_STDSATZ2) FROM %1 WHERE PKO_SPESEN = 0 AND PKO_JAHR <= " + jahrText;
        const double floorAbg = BenchBesteVon(runs, [&] { return bar(DM1->IB1, abgGruppen, verrechnet, abgTabelle); });

        const QStringList wiaGruppen{
            "SELECT P.PRO_ID, P.PRO_NUMMER, P.PRO_BEZEICHNUNG, K.KNR_FIRMA FROM PRODATEN P LEFT JOIN KNRDATEN K "
            "ON P.PRO_KNRID = K.KNR_ID WHERE " + wo + " ORDER BY P.PRO_NUMMER",
            "SELECT Z.ZAP_PROID, SUM(IIF(Z.ZAP_IDATUM IS NULL, NULL, Z.ZAP_BETRAG)), SUM(IIF(Z.ZAP_IDATUM IS NULL, "
            "Z.ZAP_BETRAG, NULL)) FROM ZAPDATEN Z JOIN PRODATEN P ON Z.ZAP_PROID = P.PRO_ID WHERE " + wo + " GROUP BY Z.ZAP_PROID",
            "SELECT H.HWK_PROID, H.HWK_PPOID, SUM(H.HWK_BETRAG) FROM HWKDATEN H JOIN PRODATEN P ON H.HWK_PROID = P.PRO_ID "
            "WHERE " + wo + " GROUP BY H.HWK_PROID, H.HWK_PPOID",
            "SELECT D.DLK_PROID, D.DLK_PPOID, SUM(D.DLK_STUNDEN) FROM DLKDATEN D JOIN PRODATEN P ON D.DLK_PROID = P.PRO_ID "
            "WHERE " + wo + " AND (D.DLK_DSTID IS NULL OR D.DLK_DSTID <> 3) GROUP BY D.DLK_PROID, D.DLK_PPOID",
            "SELECT O.PPO_PROID, O.PPO_ID, O.PPO_POS, O.PPO_HWSATZ, E.ETS_ANSATZ FROM PPODATEN O JOIN PRODATEN P "
            "ON O.PPO_PROID = P.PRO_ID LEFT JOIN ETSDATEN E ON O.PPO_ETSID = E.ETS_ID WHERE " + wo};
        const QString wiaTabelle = "SELECT PKO_PPOID, SUM(PKO_STD) FROM %1 WHERE PKO_SPESEN = 0 GROUP BY PKO_PPOID";
        // The first run finds the engine as the program's first open does (the tables not yet
        // read in this process); the floor is the best run.
        const double floorWiaKalt = bar(DM1->IB1, wiaGruppen, offen, wiaTabelle);
        const double floorWia =
            std::min(floorWiaKalt, BenchBesteVon(runs, [&] { return bar(DM1->IB1, wiaGruppen, offen, wiaTabelle); }));
        // The window reads on an attachment of its own; the first one in the program meets each
        // table anew (its rights, its layout): the same statements on a fresh attachment.
        const double floorWiaNeu = BenchBesteVon(runs, [&] {
            QElapsedTimer t;
            t.start();
            zdb::Database db;
            db.open(DBBez);
            zdb::Transaction tr(db);
            bar(tr, wiaGruppen, offen, wiaTabelle);
            tr.commit();
            return BenchMs(t);
        });

        // The part-time statement's floor: the hours rows of the whole weeks in the last 31 days,
        // then the projects of the few hundred positions they are booked on, and the names. The
        // rows joined to position and project in one statement cost the engine an index lookup
        // of both per row (printed beside it): the statement the program used before.
        const QDate heute = QDate::currentDate(), von = heute.addDays(-31);
        struct Wochen {
            QString tabelle;
            int erste, letzte;
        };
        std::vector<Wochen> wochen;
        for (int j = von.year(); j <= heute.year(); ++j) {
            int erste = 0, letzte = 0;
            for (int kw = 1; kw <= Kw::AnzahlWochen(j); ++kw)
                if (Kw::StartDatum(j, kw) >= von && Kw::EndDatum(j, kw) <= heute) {
                    if (erste == 0) erste = kw;
                    letzte = kw;
                }
            const QString t = "J" + QString::number(j) + "KOSTEN";
            if (erste > 0 && zdb::relationExists(DM1->IB1, t)) wochen.push_back({t, erste, letzte});
        }
        const auto stdBoden = [&] {
            QElapsedTimer t;
            t.start();
            BenchLesen(DM1->IB1, "SELECT MAB_PERNR, MAB_NAME FROM MABDATEN");
            for (const Wochen& w : wochen) {
                QSet<qint64> positionen;
                zdb::Query q(DM1->IB1, "SELECT J.JKO_ID, J.JKO_JAHR, J.JKO_KW, J.JKO_BEZEICHNUNG, J.JKO_STD, J.JKO_PPOID, "
                                       "J.JKO_PERNR FROM " + w.tabelle + " J WHERE J.JKO_SPESEN = 0 AND J.JKO_KW BETWEEN " +
                                           QString::number(w.erste) + " AND " + QString::number(w.letzte));
                for (q.open(); !q.eof(); q.next()) {
                    for (int i = 0; i < q.fieldCount(); ++i) (void)q.field(i);
                    positionen.insert(q.field(5).toInt());
                }
                QStringList ids;
                for (qint64 id : positionen) ids << QString::number(id);
                for (int i = 0; i < ids.size(); i += 200)
                    BenchLesen(DM1->IB1, "SELECT O.PPO_ID, P.PRO_NUMMER, P.PRO_BEZEICHNUNG FROM PPODATEN O JOIN PRODATEN P "
                                         "ON P.PRO_ID = O.PPO_PROID WHERE O.PPO_ID IN (" + ids.mid(i, 200).join(',') + ")");
            }
            DM1->IB1.commitRetaining();
            return BenchMs(t);
        };
        // Run here once to have the engine's pages read; timed beside each open of the window below,
        // so that the program and its floor meet the same load of the machine.
        stdBoden();
        const double floorStdJoin = BenchBesteVon(runs, [&] {
            QStringList s;
            for (const Wochen& w : wochen)
                s << "SELECT J.JKO_JAHR, J.JKO_KW, J.JKO_BEZEICHNUNG, J.JKO_STD, P.PRO_NUMMER, P.PRO_BEZEICHNUNG, M.MAB_NAME "
                     "FROM " + w.tabelle + " J JOIN PPODATEN O ON J.JKO_PPOID = O.PPO_ID JOIN PRODATEN P ON O.PPO_PROID = "
                     "P.PRO_ID LEFT JOIN MABDATEN M ON M.MAB_PERNR = J.JKO_PERNR WHERE J.JKO_SPESEN = 0 AND J.JKO_KW "
                     "BETWEEN " + QString::number(w.erste) + " AND " + QString::number(w.letzte) + " ORDER BY J.JKO_KW";
            return bar(DM1->IB1, s, {}, {});
        });

        TAbgDatDlg abg;
        abg.resize(1400, 800);
        abg.show();
        QApplication::processEvents();
        abg.MnuJahr->trigger();   // all earlier data: the widest reading
        const double zeitAbg = BenchBesteVon(runs, [&] {
            QElapsedTimer t;
            t.start();
            abg.FormActivate();
            QApplication::processEvents();
            return BenchMs(t);
        });
        std::printf("accrual rows %d\n", abg.Sg1->rowCount() - 1);
        // The unbilled services from the navigation of the main window.
        MainForm = new TMainForm();
        TMainForm::RegisterZeltoForms();
        AktBenId = 1;
        AktSegId = 1;
        BenchHauptfensterZeigen();
        QApplication::processEvents();
        const qint64 wiaVorKb = BenchRssKb();
        std::vector<WiaOeffnung> wiaLaeufe;
        for (int i = 0; i < runs; ++i) wiaLaeufe.push_back(wiaOeffnen(false));
        const WiaOeffnung wiaBeste = *std::min_element(wiaLaeufe.begin(), wiaLaeufe.end(),
                                                      [](const WiaOeffnung& a, const WiaOeffnung& b) { return a.komplett < b.komplett; });
        double wiaSichtbar = 1e18;
        for (const WiaOeffnung& o : wiaLaeufe) wiaSichtbar = std::min(wiaSichtbar, o.sichtbar);
        // The window's reader keeps its attachment for a minute after the window closed (for
        // the next open), then lets it go.
        QApplication::processEvents();
        const qint64 wiaZuKb = BenchRssKb();
        {
            QElapsedTimer minute;
            minute.start();
            while (minute.elapsed() < 62000) QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
        }
        const qint64 wiaNachKb = BenchRssKb();
        const WiaOeffnung wiaZuBeimLaden = wiaOeffnen(true);
        // The rows as the window's former reading on the program's own attachment gives them.
        QStringList wiaDirekt;
        {
            auto geld = [](const Decimal& d) { return ValueKind::amountText(d, 2, MFormat) + "  "; };
            for (const WiaZeile& z : WiaDatStore(DM1->IB1).Liste(true, false))
                wiaDirekt << QStringList{z.Kunde, z.ProNr, z.Bezeichnung, geld(z.VE), geld(z.VP), geld(z.BE), geld(z.Delta()),
                                         QString::number(z.ProId)}.join('|');
        }
        const QStringList wiaFenster = wiaBeste.zeilen.mid(0, std::max<qsizetype>(0, wiaBeste.zeilen.size() - 2));
        std::printf("unbilled rows %lld (the direct read: %lld, the same rows and amounts: %s)\n",
                    static_cast<long long>(wiaFenster.size()), static_cast<long long>(wiaDirekt.size()),
                    wiaFenster == wiaDirekt ? "yes" : "NO");
        // The part-time statement as the user opens it: one click on its navigation item creates
        // it, shows it modally and frees it at its close. Timed from the click until the window
        // is painted with its rows; the memory before the click, while open and after the close.
        if (!MainForm) {
            MainForm = new TMainForm();
            TMainForm::RegisterZeltoForms();
            BenchHauptfensterZeigen();
        }
        NavBarItem* stdItem = MainForm->NB1->ItemByTag(40);
        if (!stdItem || !stdItem->isEnabled()) throw zdb::Error("Die Stundenabrechnung lässt sich nicht öffnen.");
        QElapsedTimer stdUhr;
        double stdSichtbar = 0, stdGefuellt = 0;
        qint64 stdOffenKb = 0;
        int stdZeilen = 0;
        TMainForm::ExecModal = [&](QDialog& d) {
            auto* s = qobject_cast<TStdAbrDlg*>(&d);
            if (!s) return int(QDialog::Rejected);
            // Visible: the window's first paint; filled: the list's first paint with rows.
            struct Maler : QObject {
                TStdAbrDlg* dlg;
                QElapsedTimer* uhr;
                double sichtbar = -1, gefuellt = -1;
                bool eventFilter(QObject* o, QEvent* e) override
                {
                    if (e->type() != QEvent::Paint) return false;
                    if (sichtbar < 0) sichtbar = BenchMs(*uhr);
                    if (gefuellt < 0 && o == dlg->Sg1->viewport() && !dlg->Zeilen().empty()) gefuellt = BenchMs(*uhr);
                    return false;
                }
            } maler;
            maler.dlg = s;
            maler.uhr = &stdUhr;
            s->installEventFilter(&maler);
            s->Sg1->viewport()->installEventFilter(&maler);
            s->show();
            QElapsedTimer grenze;
            grenze.start();
            while (maler.gefuellt < 0 && (s->LaedtNoch() || !s->Zeilen().empty()) && grenze.elapsed() < 20000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (maler.gefuellt < 0) maler.gefuellt = BenchMs(stdUhr);   // a period without rows
            s->removeEventFilter(&maler);
            s->Sg1->viewport()->removeEventFilter(&maler);
            stdSichtbar = maler.sichtbar;
            stdGefuellt = maler.gefuellt;
            stdZeilen = int(s->Zeilen().size());
            stdOffenKb = BenchRssKb();
            return int(QDialog::Rejected);
        };
        const auto stdOeffnen = [&] {
            stdUhr.start();
            stdItem->Click();
            return stdGefuellt;
        };
        // The first open after the start fills the engine's and the program's caches.
        const double stdErstesMal = stdOeffnen(), stdErstesMalSichtbar = stdSichtbar;
        QApplication::processEvents();
        const qint64 stdVorKb = BenchRssKb();
        double stdSichtbarBest = 1e18, floorStd = 1e18;
        std::vector<std::pair<double, double>> stdLaeufe;   // each open and its floor right before it
        const double zeitStd = BenchBesteVon(runs, [&] {
            const double boden = stdBoden();
            floorStd = std::min(floorStd, boden);
            const double ms = stdOeffnen();
            stdLaeufe.push_back({ms, boden});
            stdSichtbarBest = std::min(stdSichtbarBest, stdSichtbar);
            return ms;
        });
        QApplication::processEvents();
        const qint64 stdNachKb = BenchRssKb();
        TMainForm::ExecModal = [](QDialog& d) { return d.exec(); };
        std::printf("part-time rows %d\n", stdZeilen);
        BenchFigur("services accrual, all data up to this year", zeitAbg, floorAbg,
                   "V and external costs grouped, the invoiced projects' cost tables summed 64 tables to a statement");
        std::printf("  goal: within 1.5x the floor: %s\n", zeitAbg <= 1.5 * floorAbg ? "met" : "MISSED");
        std::printf("unbilled services, first open from the navigation: visible after %.1f ms, complete after %.1f ms "
                    "(best of %d opens)\n",
                    wiaSichtbar, wiaBeste.komplett, runs);
        for (size_t i = 0; i < wiaLaeufe.size(); ++i)
            std::printf("  open %zu: visible after %.1f ms, complete after %.1f ms\n", i + 1, wiaLaeufe[i].sichtbar,
                        wiaLaeufe[i].komplett);
        BenchFigur("unbilled services, open projects, complete", wiaBeste.komplett, floorWia,
                   "project list, VE/VP, external, planned and positions grouped, the cost tables' grouped sums 64 "
                   "tables to a statement "
                   "(best run; the engine's first run in this process)");
        std::printf("  floor's first run: %.1f ms\n", floorWiaKalt);
        std::printf("  goal: complete within 1.5x the floor: %s\n", wiaBeste.komplett <= 1.5 * floorWia ? "met" : "MISSED");
        std::printf("  the program's first open (a fresh attachment of the window's reader): %.1f ms   floor on a fresh "
                    "attachment %.1f ms   ratio %.2f   goal 1.5x: %s\n",
                    wiaLaeufe.front().komplett, floorWiaNeu, wiaLaeufe.front().komplett / floorWiaNeu,
                    wiaLaeufe.front().komplett <= 1.5 * floorWiaNeu ? "met" : "MISSED");
        std::printf("  goal: visible at once (<= 300 ms, the list still loading): %s\n",
                    wiaSichtbar <= 300 && wiaLaeufe.front().lud ? "met" : "MISSED");
        std::printf("  closed while loading (loading: %s): the close took %.1f ms\n", wiaZuBeimLaden.lud ? "yes" : "no",
                    wiaZuBeimLaden.schliessen);
        std::printf("  memory: RSS before the first open %.1f MB, right after the last close %.1f MB, a minute later "
                    "%.1f MB (%+.1f %% of before): %s (goal: within 10 %%)\n",
                    wiaVorKb / 1024.0, wiaZuKb / 1024.0, wiaNachKb / 1024.0,
                    wiaVorKb > 0 ? 100.0 * double(wiaNachKb - wiaVorKb) / double(wiaVorKb) : 0.0,
                    wiaNachKb <= wiaVorKb * 1.1 ? "met" : "MISSED");
        BenchFigur("part-time statement, last 31 days, all staff", zeitStd, floorStd,
                   "the whole weeks' hours rows of the year table, the projects of their positions, the names");
        std::printf("  the rows joined to position, project and name in one statement: %.1f ms (ratio %.2f)\n",
                    floorStdJoin, zeitStd / floorStdJoin);
        for (size_t i = 0; i < stdLaeufe.size(); ++i)
            std::printf("  open %zu: filled after %.1f ms, its floor right before it %.1f ms (ratio %.2f)\n", i + 1,
                        stdLaeufe[i].first, stdLaeufe[i].second, stdLaeufe[i].first / stdLaeufe[i].second);
        const double floorStdBest = std::min(floorStd, floorStdJoin);
        std::printf("  first open from closed: visible after %.1f ms, filled after %.1f ms; ratio %.2f against the "
                    "faster floor (%.1f ms)\n", stdSichtbarBest, zeitStd, zeitStd / floorStdBest, floorStdBest);
        std::printf("  the first open after the start: visible after %.1f ms, filled after %.1f ms\n", stdErstesMalSichtbar,
                    stdErstesMal);
        // The machine's speed drifts between runs: each open is judged against the floor run right
        // before it, and the goal against the middle of those ratios.
        std::vector<double> paare;
        for (const auto& [ms, boden] : stdLaeufe) paare.push_back(ms / boden);
        std::sort(paare.begin(), paare.end());
        const double mitte = paare.empty() ? 0.0 : paare[paare.size() / 2];
        std::printf("  the middle of the opens' ratios to their floors: %.2f\n", mitte);
        std::printf("  goal: within 1.5 x the floor: %s; visible within 300 ms: %s\n",
                    !paare.empty() && mitte <= 1.5 ? "met" : "MISSED", stdSichtbarBest < 300 ? "met" : "MISSED");
        std::printf("  memory: RSS before %.1f MB, open %.1f MB, closed %.1f MB (%+.1f %% of before): %s\n",
                    stdVorKb / 1024.0, stdOffenKb / 1024.0, stdNachKb / 1024.0,
                    stdVorKb > 0 ? 100.0 * double(stdNachKb - stdVorKb) / double(stdVorKb) : 0.0,
                    stdNachKb <= stdVorKb * 1.1 ? "met" : "MISSED");
        abg.close();
        BenchEnde();
        return 0;
    } catch (const std::exception& e) {
        BenchEnde();
        return BenchFehler(e);
    }
}
