// Drawing an invoice of 40 positions from the demo template set on a firm's database (5,000
// invoices): reading the invoice with its fields and positions, reading the template and drawing
// every page, as the editor's preview does after every change. Prints the time per drawing and
// per page (the aim: under 100 ms a page), against the bare queries of the same rows.
//
//   bench_recdruck [runs]
#include "BenchSupport.h"
#include "accounting/layout/InvoiceTemplate.h"
#include "accounting/layout/RecDruckStore.h"
#include "accounting/layout/RecDrucken.h"
#include "core/data/DM1.h"
#include "platform/print/PrintPreview.h"
#include <QtCore/QDir>
#include <QtCore/QFile>

// DBBez and PfadDB are filled before TDM1 is built and before the first drawing. The sequence
// after that is to give one invoice 40 positions, draw it untimed once, then time the drawing, the
// bare statements and the store, each averaged over the same number of runs.
int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    // At least one run, because the sums below are divided by laeufe; an argument that is not a
    // number gives 0 from atoi and so becomes 1.
    const int laeufe = argc > 1 ? qMax(1, atoi(argv[1])) : 20;
    QTemporaryDir dir;
    DBBez = BenchFirma(dir, "firma.fdb",
                       firm::Staff | firm::Addresses | firm::Customers | firm::Projects | firm::Invoices);
    PfadDB = dir.filePath("shared");
    // QFile::copy does not create directories, so the target folder has to exist before the
    // templates are copied into it.
    QDir().mkpath(PfadDB + "/Vorlagen");
    const QDir beispiel(QStringLiteral(ZELTO_SOURCE_DIR "/db/demo/Vorlagen"));
    for (const QString& f : beispiel.entryList(QDir::Files)) QFile::copy(beispiel.filePath(f), PfadDB + "/Vorlagen/" + f);

    DM1 = new TDM1();
    zdb::Transaction& tr = DM1->IB1;
    const int zapId = int(zdb::selectValue(tr, "SELECT MAX(ZAP_ID) FROM ZAPDATEN").toInt());
    // The newest invoice is pointed at one of the copied templates by file name; the drawing below
    // loads whatever name the invoice carries.
    zdb::execute(tr, "UPDATE ZAPDATEN SET ZAP_VORLAGE = 'Rechnung.vrl', ZAP_ANZRAHMEN = 1, ZAP_ANZPOS = 1, "
                     "ZAP_RECBEZEICHNUNG = 'Rechnung' WHERE ZAP_ID = ?", {zapId});
    // New ids continue after the highest existing one, so they cannot collide: with a maximum of
    // 500 the positions get 501 to 540, and an empty table starts at 1 through COALESCE.
    const int basis = int(zdb::selectValue(tr, "SELECT COALESCE(MAX(REC_ID), 0) FROM RECDATEN").toInt());
    for (int i = 1; i <= 40; ++i) {
        // Every seventh position (7, 14, 21, 28, 35) gets a long text, so five of the 40 differ in
        // length from the rest.
        const QString text = i % 7 == 0 ? QString("Leistung %1: Planung, Ausschreibung und Bauleitung nach SIA 102, "
                                                  "Phasen 31 bis 53, mit allen Nebenleistungen und Sitzungen").arg(i)
                                         : QString("Leistung %1").arg(i);
        // The counter serves as position, order and quantity at once, and the amount follows from
        // it: position 3 is 3 h at 140, so 140 * 3 = 420 goes into the Decimal.
        zdb::execute(tr, "INSERT INTO RECDATEN (REC_ID, REC_ZAPID, REC_POS, REC_REI, REC_POSTYP, REC_TEXT, REC_ANZAHL, "
                         "REC_EINHEIT, REC_EPREIS, REC_BETRAG) VALUES (?, ?, ?, ?, 3, ?, ?, 'h', 140, ?)",
                     {basis + i, zapId, i, i, text, i, Decimal::fromInt(140 * i, 2)});
    }
    // Commits the positions but keeps the transaction usable, since all the reads below go through
    // the same tr.
    tr.commitRetaining();

    PrintPreview surface;
    // Each call reads the invoice and loads the template anew, so both are part of the measured
    // time; only the surface is shared between the calls.
    auto zeichne = [&] {
        const RecDaten d = RecDruckStore(tr).Laden(zapId);
        return ZeichneRechnung(surface, d, InvoiceTemplate::load(d.Kopf.Vorlage), {});
    };
    const RecZeichnung probe = zeichne();   // warms the caches of fonts and statements
    if (!probe.Fehler.isEmpty()) std::printf("template errors: %s\n", qPrintable(probe.Fehler.join("; ")));

    QElapsedTimer t;
    t.start();
    // Pages are summed over all runs and divided by laeufe further down: 60 pages in 20 runs are 3
    // per drawing.
    int seiten = 0;
    for (int i = 0; i < laeufe; ++i) seiten += zeichne().Seiten;
    const double ms = BenchMs(t) / laeufe;

    // The left joins keep the invoice row when an address, contact or employee is absent; only the
    // project must exist.
    const QString kopf = QString("SELECT Z.*, P.*, K.*, O.*, N.*, M.*, G.* FROM ZAPDATEN Z JOIN PRODATEN P ON P.PRO_ID = Z.ZAP_PROID "
                                 "LEFT JOIN KONDATEN K ON K.KON_ID = P.PRO_RECKONID LEFT JOIN KOPDATEN O ON O.KOP_ID = P.PRO_RECKOPID "
                                 "LEFT JOIN KNRDATEN N ON N.KNR_ID = P.PRO_KNRID LEFT JOIN MABDATEN M ON M.MAB_ID = P.PRO_MABID "
                                 "LEFT JOIN GRPDATEN G ON G.GRP_ID = M.MAB_GRPID WHERE Z.ZAP_ID = %1").arg(zapId);
    const QString pos = QString("SELECT * FROM RECDATEN WHERE REC_ZAPID = %1 ORDER BY REC_REI, REC_POS").arg(zapId);
    // One untimed pass first, so that the floor is measured warm like the drawing.
    BenchLesen(tr, kopf);
    BenchLesen(tr, pos);
    t.restart();
    for (int i = 0; i < laeufe; ++i) {
        BenchLesen(tr, kopf);
        BenchLesen(tr, pos);
    }
    const double boden = BenchMs(t) / laeufe;

    // Reading alone: the store against the same bare statements.
    t.restart();
    // Without template and drawing, this shows how much of the time above is spent in the store.
    for (int i = 0; i < laeufe; ++i) (void)RecDruckStore(tr).Laden(zapId);
    const double lesen = BenchMs(t) / laeufe;

    const double seitenJe = double(seiten) / laeufe;
    std::printf("invoice %d: 40 positions on %.0f pages, %d runs\n", zapId, seitenJe, laeufe);
    BenchFigur("drawing the invoice (read, template, all pages)", ms, boden,
               "the invoice row with its joins and the 40 positions by bare statements");
    BenchFigur("reading the invoice (fields and positions)", lesen, boden,
               "the invoice row with its joins and the 40 positions by bare statements");
    // A drawing of 120 ms on 3 pages counts as 40 ms a page.
    std::printf("per page: %.1f ms (aim: under 100 ms)\n", ms / seitenJe);
    BenchEnde();
    return 0;
}
