// The address book for a firm with 10,000 companies and 30,000 contact persons (a third of them
// with categories): how long the window takes to open in the company view and in the person view,
// and how long a category filter takes to answer, against the bare queries of the same rows on
// the same embedded engine. Targets: opening under a second, a category filter under 200 ms.
//
//   bench_kondat [companies]
#include "core/app/MainForm.h"
#include "BenchSupport.h"
#include "core/data/DM1.h"
#include "core/data/DmKonDb.h"
#include "core/forms/FmBldDialog.h"
#include "platform/MsgBox.h"
#include "platform/StringGrid.h"
#include "platform/db/Database.h"
#include "projects/addresses/KonDatDialog.h"
#include "projects/addresses/KonDatStore.h"
#include "shared/VarGlobal.h"
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QListWidget>
#include <cstdio>

namespace {

void fuellen(const QString& path, int firmen)
{
    zdb::Database db;
    db.open(path);
    zdb::Transaction tr(db);
    zdb::Query kon(tr, "INSERT INTO KONDATEN (KON_ID, KON_FIRMA, KON_STRASSE, KON_PLZ, KON_ORT, KON_TEL, KON_FAX) "
                       "VALUES (?, ?, ?, ?, ?, '031 000 00 00', '031 000 00 01')");
    for (int k = 1; k <= firmen; ++k)
        kon.bind(0, k).bind(1, QString("Firma %1 AG").arg(k)).bind(2, QString("Strasse %1").arg(k % 300))
            .bind(3, QString::number(1000 + k % 8000)).bind(4, QString("Ort %1").arg(k % 500)).exec();
    zdb::Query lfb(tr, "INSERT INTO LFBDATEN (LFB_ID, LFB_KONID, LFB_STATUS) VALUES (?, ?, ?)");
    for (int k = 1; k <= firmen; k += 2) lfb.bind(0, k).bind(1, k).bind(2, k % 4).exec();
    for (int c = 1; c <= 12; ++c)
        zdb::execute(tr, "INSERT INTO KATDATEN (KAT_ID, KAT_NAME) VALUES (?, ?)", {c, QString("Kategorie %1").arg(c)});
    const int personen = firmen * 3;
    zdb::Query kop(tr, "INSERT INTO KOPDATEN (KOP_ID, KOP_KONID, KOP_NAME, KOP_TEL) VALUES (?, ?, ?, '079 000 00 00')");
    for (int p = 1; p <= personen; ++p) kop.bind(0, p).bind(1, (p - 1) % firmen + 1).bind(2, QString("Person %1").arg(p)).exec();
    zdb::Query kas(tr, "INSERT INTO KASDATEN (KAS_ID, KAS_KOPID, KAS_KATID) VALUES (?, ?, ?)");
    int id = 0;
    for (int p = 1; p <= personen; p += 3) {
        kas.bind(0, ++id).bind(1, p).bind(2, p % 12 + 1).exec();
        if (p % 2) kas.bind(0, ++id).bind(1, p).bind(2, (p + 5) % 12 + 1).exec();
    }
    tr.commit();
}

qint64 bareQueries(bool personen)
{
    QElapsedTimer t;
    t.start();
    int n = 0;
    zdb::Query q(DM1->IB1, personen ? "SELECT KON_ID, KOP_ID, LFB_STATUS, KON_FIRMA, KOP_NAME, KON_ORT, KON_TEL FROM KONLFBKOP"
                                    : "SELECT KON_ID, LFB_STATUS, KON_FIRMA, KON_ZUSATZ, KON_STRASSE, KON_PLZ, KON_ORT, "
                                      "KON_TEL, KON_FAX FROM KONLFB");
    for (q.open(); !q.eof(); q.next()) ++n;
    q.close();
    if (personen) {
        zdb::Query k(DM1->IB1, "SELECT KOPID, KATEGORIE, KATNR FROM KAT_TXT");
        for (k.open(); !k.eof(); k.next()) ++n;
        k.close();
    }
    return t.elapsed();
}

} // namespace

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    const int firmen = argc > 1 ? atoi(argv[1]) : 10000;

    QTemporaryDir dir;
    try {
        const QString pfad = BenchDatenbank(dir, "kon.fdb");
        fuellen(pfad, firmen);

        DBBez = pfad;
        PfadDB = dir.filePath("shared");
        QDir().mkpath(PfadDB + "/Profiles");
        CreateFmBldDlg();
        DM1 = new TDM1();
        DBKon = new TDBKon(*DM1);
        AktBenId = 1;
        Men[7].MenRw = true;
        AktMenNr = 7;
        // The person view for list type 1: one contact-person column among the company columns.
        KonDatStore(DM1->IB1, DM1->IBP).AuswahlSpeichern(1, "KON", 1,
            {{1, {}, {}, 200}, {20, {}, {}, 150}, {5, {}, {}, 130}, {22, {}, {}, 110}, {26, {}, {}, 160}});

        const qint64 bareFirmen = bareQueries(false);
        QElapsedTimer t;
        t.start();
        auto* w = new TKonDatDlg(nullptr);
        w->show();
        QCoreApplication::processEvents();
        const qint64 oeffnen = t.elapsed();
        const int zeilenFirmen = w->Sg1->rowCount() - 2;

        const qint64 barePersonen = bareQueries(true);
        t.restart();
        w->CB0->setCurrentIndex(1);
        QCoreApplication::processEvents();
        const qint64 personen = t.elapsed();
        const int zeilenPersonen = w->Sg1->rowCount() - 2;

        // The category filter as the user sets it: "Ohne Kategorie" cleared (the persons with a
        // category stay), then all cleared and one ticked (the persons of that category).
        auto eintrag = [w](const QString& name) {
            for (int i = 0; i < w->CLB1->count(); ++i)
                if (w->CLB1->item(i)->text() == name) return w->CLB1->item(i);
            return static_cast<QListWidgetItem*>(nullptr);
        };
        t.restart();
        eintrag("Ohne Kategorie")->setCheckState(Qt::Unchecked);
        QCoreApplication::processEvents();
        const qint64 filterOhne = t.elapsed();
        const int sichtbarOhne = w->SichtbareEintraege();
        w->PmAlleAus->trigger();
        QCoreApplication::processEvents();
        t.restart();
        eintrag("Kategorie 5")->setCheckState(Qt::Checked);
        QCoreApplication::processEvents();
        const qint64 filterEine = t.elapsed();
        const int sichtbarEine = w->SichtbareEintraege();
        const qint64 filter = qMax(filterOhne, filterEine);

        std::printf("address book, %d companies, %d contact persons\n", firmen, firmen * 3);
        std::printf("  open (company view, %d rows):   %6lld ms   bare query %5lld ms   ratio %.1f\n", zeilenFirmen,
                    (long long)oeffnen, (long long)bareFirmen, bareFirmen ? double(oeffnen) / bareFirmen : 0.0);
        std::printf("  person view (%d rows):          %6lld ms   bare queries %5lld ms   ratio %.1f\n", zeilenPersonen,
                    (long long)personen, (long long)barePersonen, barePersonen ? double(personen) / barePersonen : 0.0);
        std::printf("  category filter, one cleared (%d shown):  %6lld ms\n", sichtbarOhne, (long long)filterOhne);
        std::printf("  category filter, one ticked (%d shown):    %6lld ms\n", sichtbarEine, (long long)filterEine);
        std::printf("  targets: open < 1000 ms %s, filter < 200 ms %s\n", oeffnen < 1000 ? "met" : "MISSED",
                    filter < 200 ? "met" : "MISSED");
        delete w;
        delete DBKon;
        delete DM1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "failed: %s\n", e.what());
        return 1;
    }
    return 0;
}
