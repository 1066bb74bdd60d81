// The payslips of a run of 200 employees drawn into the preview, against its floor: the same rows
// read by one statement (payslips with run, employee, salutation and department), their amounts
// formatted, and the same texts, rules and fills drawn with a bare painter into one recorded
// picture per page, in the fonts and at the places the payslips have.
//
//   bench_londruck [runs]
#include "BenchSupport.h"
#include "accounting/payroll/LonDrucken.h"
#include "core/data/DM1.h"
#include "core/forms/FmBldDialog.h"
#include "core/print/PrintForms.h"
#include "core/print/PrnPrevDialog.h"
#include "platform/print/PrintPreview.h"
#include "platform/ValueKind.h"
#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>
#include <QtGui/QPicture>
#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace {

// What one page holds, taken once from a drawn document: the floor draws it bare.
struct Seite {
    std::vector<PrintPreview::DrawnText> texte;
    std::vector<PrintPreview::DrawnLine> linien;
    std::vector<PrintPreview::DrawnRect> flaechen;
};

std::vector<Seite> seitenVon(const PrintPreview& pp)
{
    std::vector<Seite> s(size_t(pp.totalPages()));
    for (const auto& t : pp.textLog()) s[size_t(t.page - 1)].texte.push_back(t);
    for (const auto& l : pp.lineLog()) s[size_t(l.page - 1)].linien.push_back(l);
    for (const auto& r : pp.rectLog()) s[size_t(r.page - 1)].flaechen.push_back(r);
    return s;
}

double bareAbrechnungen(zdb::Transaction& tr, const std::vector<Seite>& seiten, qint64* gelesen)
{
    QElapsedTimer t;
    t.start();
    zdb::Query q(tr, "SELECT L.*, G.LGN_BEZEICHNUNG, G.LGN_DATUM, M.MAB_ID, M.MAB_NAME, M.MAB_BERUF, M.MAB_PRIVSTRASSE, "
                     "M.MAB_PRIVPLZ, M.MAB_PRIVORT, M.MAB_PERNR, M.MAB_AHVNR, M.MAB_BANK, M.MAB_BANKSTR, M.MAB_BANKORT, "
                     "M.MAB_BANKKONTO, M.MAB_BANKIBAN, A.ANR_BEZEICHNUNG, R.GRP_NAME FROM LOLDATEN L "
                     "JOIN LGNDATEN G ON G.LGN_ID = L.LOL_LGNID LEFT JOIN MABDATEN M ON M.MAB_ID = L.LOL_MABID "
                     "LEFT JOIN ANRDATEN A ON A.ANR_ID = M.MAB_ANRID LEFT JOIN GRPDATEN R ON R.GRP_ID = M.MAB_GRPID "
                     "WHERE L.LOL_LGNID = 1 ORDER BY M.MAB_NAME NULLS LAST, L.LOL_ID");
    qint64 n = 0;
    QStringList betraege;
    for (q.open(); !q.eof(); q.next(), ++n)
        for (int i = 0; i < q.fieldCount(); ++i) {
            const zdb::Value v = q.field(i);
            if (v.type() == zdb::Value::Type::Decimal) betraege << ValueKind::amountText(v.toDecimal(2), 2, MFormat);
        }
    std::map<std::tuple<QString, double, int>, std::pair<QFont, qreal>> schriften;
    std::vector<std::unique_ptr<QPicture>> bilder;
    for (const Seite& s : seiten) {
        bilder.push_back(std::make_unique<QPicture>());
        QPainter p(bilder.back().get());
        for (const auto& r : s.flaechen) p.fillRect(r.rect, QBrush(r.color, r.style));
        for (const auto& l : s.linien) {
            p.setPen(l.color);
            p.drawLine(l.line);
        }
        for (const auto& x : s.texte) {
            auto it = schriften.find({x.family, x.pointSize, x.style});
            if (it == schriften.end()) {
                const QFont f = PrintPreview::unitFont(x.family, x.pointSize, x.style);
                it = schriften.emplace(std::make_tuple(x.family, x.pointSize, x.style), std::make_pair(f, QFontMetricsF(f).ascent())).first;
            }
            p.setFont(it->second.first);
            p.setPen(x.color);
            p.drawText(QPointF(x.rect.left(), x.rect.top() + it->second.second), x.text);
        }
    }
    *gelesen = n;
    tr.commitRetaining();
    return BenchMs(t);
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    const int laeufe = argc > 1 ? qMax(1, atoi(argv[1])) : 5;
    QTemporaryDir dir;
    try {
        DBBez = BenchFirma(dir, "londruck.fdb", firm::Staff);
        PfadDB = dir.path();
        CreateFmBldDlg();
        DM1 = new TDM1();
        zdb::Transaction& tr = DM1->IB1;
        // One run with a payslip for every employee, as a generation writes it.
        zdb::execute(tr, "INSERT INTO LGNDATEN (LGN_ID, LGN_BEZEICHNUNG, LGN_DATUM, LGN_STATUS) "
                         "VALUES (1, 'Monatslauf', '2025-03-31 14:30', 1)");
        zdb::execute(tr, "INSERT INTO LOLDATEN (LOL_ID, LOL_LGNID, LOL_MABID, LOL_MONATSLOHNT, LOL_MONATSLOHN, "
                         "LOL_ZUL1T, LOL_ZUL1, LOL_ZUL1A, LOL_PSPESEN, LOL_KZULAGEN, LOL_BRUTTOLOHN, LOL_SPESEN, "
                         "LOL_ANSAHV, LOL_ANSALV, LOL_ANSKTG, LOL_ANSNBU, LOL_ABZPAHV, LOL_ABZBAHV, LOL_ABZPALV, "
                         "LOL_ABZBALV, LOL_ABZPKTG, LOL_ABZBKTG, LOL_ABZPNBU, LOL_ABZBNBU, LOL_ABZBPK, LOL_ABZUEGE, "
                         "LOL_NETTOLOHN, LOL_BEMERKUNG, LOL_FERIENSALDO, LOL_FERIENSALDODATUM) "
                         "SELECT MAB_ID, 1, MAB_ID, 'Monatslohn', 6000, 'Funktionszulage', 200, 1, 300, 215, 6715, 87.43, "
                         "6500, 6500, 6500, 6500, 5.3, 344.5, 1.1, 71.5, 0.5, 32.5, 1.25, 81.25, 250, 779.75, 6022.70, "
                         "'Bemerkung zur Abrechnung', 12.5, '2025-03-30' FROM MABDATEN");
        tr.commitRetaining();
        CreatePrintForms(nullptr);
        PrnPrevDlg->PP1->setDirectPrint(false);

        std::vector<double> druck, bar;
        int seiten = 0;
        qint64 gelesen = 0;
        for (int i = 0; i < laeufe; ++i) {
            QElapsedTimer t;
            t.start();
            DruckeLohnabrechnungen(1, 0);
            druck.push_back(BenchMs(t));
            seiten = PrnPrevDlg->PP1->totalPages();
            const std::vector<Seite> inhalt = seitenVon(*PrnPrevDlg->PP1);
            PrnPrevDlg->PP1->clear();
            bar.push_back(bareAbrechnungen(tr, inhalt, &gelesen));
        }
        std::printf("%d payslips drawn of %lld rows read\n", seiten, static_cast<long long>(gelesen));
        BenchFigur("payslips of a run of 200 drawn into the preview (median)", median(druck), median(bar),
                   "the run's payslips with run, employee, salutation and department in one statement, their amounts "
                   "formatted, the same texts, rules and fills drawn by a bare painter into a picture per page");
        std::printf("under 5 s: %s; %s (at most 1.5 x the floor)\n", median(druck) < 5000.0 ? "ja" : "NEIN",
                    median(druck) <= 1.5 * median(bar) ? "met" : "MISSED");
        FreePrintForms();
        delete DM1;
        DM1 = nullptr;
    } catch (const zdb::Error& e) {
        std::fprintf(stderr, "%s\n", e.message().toUtf8().constData());
        return 1;
    }
    return 0;
}
