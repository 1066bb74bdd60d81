// The payslips of a run of 200 employees drawn into the preview, against its floor: the same rows
// read by one statement (payslips with run, employee, salutation and department), and each
// payslip's texts formatted and laid out by a plain writer of its own, drawn with a bare painter
// into one recorded picture per page, in the fonts and at the places the payslips have.
//
//   bench_londruck [runs]
#include "BenchSupport.h"
#include "accounting/payroll/LonDrucken.h"
#include "core/data/DM1.h"
#include "core/data/Settings.h"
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

// A plain payslip writer: one statement for the run's payslips, the firm's lines read once, and
// per payslip its texts formatted and laid out here (right-aligned amounts measured with the
// font's metrics, rules and the foot's wrapped lines), drawn with a bare painter into a picture
// per page, in the fonts and at the places the payslips have.
class Blatt {
public:
    // Holds the painter by reference, so the painter must outlive the Blatt. The font cache
    // belongs to the object: a Blatt made per payslip builds its fonts and metrics afresh for that
    // page.
    explicit Blatt(QPainter& p) : m_p(p) {}
    // A text at (x, y) in 0.1 mm, its top at y; right-aligned texts end at x.
    void text(int x, int y, double pt, int stil, const QString& s, bool rechts = false)
    {
        // The binding refers straight into the map of schrift(); std::map keeps its elements in
        // place on insertion, so f and m stay valid when another font is added later.
        const auto& [f, m] = schrift(pt, stil);
        m_p.setFont(f);
        const qreal links = rechts ? x - m.horizontalAdvance(s) : x;
        // drawText takes the baseline, while callers give the top of the line; adding the ascent
        // converts one to the other. For right-aligned text the start is x less the width: ending
        // at 1800 with a width of 120, it starts at 1680.
        m_p.drawText(QPointF(links, y + m.ascent()), s);
    }
    // Measured with the same cached metrics as text(), so a caller can place something directly
    // behind a text it has drawn.
    qreal breite(double pt, int stil, const QString& s) { return schrift(pt, stil).second.horizontalAdvance(s); }
    // Lines wrapped at `breite` between words, 45 apart.
    int umbrochen(int x, int y, int breite, double pt, const QStringList& zeilen)
    {
        // Greedy wrapping in style 0. Each entry of zeilen starts a new line of its own, and the y
        // returned lies 45 below the last line drawn; an empty list draws nothing and returns y
        // unchanged.
        const auto& [f, m] = schrift(pt, 0);
        m_p.setFont(f);
        for (const QString& z : zeilen) {
            QString teil;
            for (const QString& wort : z.split(' ')) {
                // split keeps empty parts, so a double space inside a line survives: "IBAN-Nr:  X"
                // splits into "IBAN-Nr:", "" and "X" and is put together again with both spaces.
                const QString mit = teil.isEmpty() ? wort : teil + ' ' + wort;
                // The width counts only once teil holds something; a single word wider than breite
                // therefore gets a line to itself instead of pushing out an empty one first. With
                // breite 1500, a teil of 1400 that would grow to 1520 is drawn as it is, and the
                // word opens the next line.
                if (!teil.isEmpty() && m.horizontalAdvance(mit) > breite) {
                    m_p.drawText(QPointF(x, y + m.ascent()), teil);
                    y += 45;
                    teil = wort;
                } else {
                    teil = mit;
                }
            }
            // The remainder is still undrawn when the words run out. An empty entry also passes
            // here once and takes up its 45.
            m_p.drawText(QPointF(x, y + m.ascent()), teil);
            y += 45;
        }
        return y;
    }
    void linie(int x1, int y, int x2, const QColor& farbe)
    {
        // Text is drawn with the pen's colour too, so the pen goes back to black, or the texts
        // after a grey rule would turn grey.
        m_p.setPen(farbe);
        m_p.drawLine(x1, y, x2, y);
        m_p.setPen(Qt::black);
    }

private:
    const std::pair<QFont, QFontMetricsF>& schrift(double pt, int stil)
    {
        // Size and style together identify a font. The doubles are compared exactly, which works
        // because the sizes come in as literals such as 9 or 10.
        const auto key = std::make_pair(pt, stil);
        auto it = m_schriften.find(key);
        if (it == m_schriften.end()) {
            // Bit 1 of stil picks the family, and the whole value is passed on as the style. The
            // combined style 1 | 4 of the net wage thus still gets "Univers".
            const QFont f = PrintPreview::unitFont((stil & 1) ? "Univers" : "Univers 45 Light", pt, stil);
            it = m_schriften.emplace(key, std::make_pair(f, QFontMetricsF(f))).first;
        }
        return it->second;
    }
    QPainter& m_p;
    std::map<std::pair<double, int>, std::pair<QFont, QFontMetricsF>> m_schriften;
};

// Draws the payslips of run 1 and returns the milliseconds taken, with pages and rows handed back
// through the pointers. The time spans reading the settings, the query, formatting, drawing and
// the commit.
double bareAbrechnungen(zdb::Transaction& tr, int* seiten, qint64* gelesen)
{
    QElapsedTimer t;
    t.start();
    const QString firma = Settings::text(10), strasse = Settings::text(11), ortZeile = Settings::text(12),
                  telefon = Settings::text(13), mail = Settings::text(15);
    const QString cur = MFormat.currencySymbol();
    // A null amount is printed as zero with two decimals, whereas txt below turns a null text into
    // an empty one.
    const auto geld = [](const zdb::Value& v) { return ValueKind::amountText(v.isNull() ? Decimal(0, 2) : v.toDecimal(2), 2, MFormat); };
    const auto zahl = [](const zdb::Value& v, int n) { return ValueKind::numberText(v.isNull() ? Decimal(0, n) : v.toDecimal(n), n, MFormat); };
    const auto txt = [](const zdb::Value& v) { return v.isNull() ? QString() : v.toString(); };
    // Decides whether an optional line appears: null and zero both suppress it. Three decimals are
    // compared because rates pass through here too; a rate of 0.004 would be zero at two.
    const auto nichtNull = [](const zdb::Value& v) { return !v.isNull() && !v.toDecimal(3).isZero(); };
    // The left joins keep a payslip whose employee, salutation or department is missing; its texts
    // then come out empty and it sorts to the end. LOL_ID settles the order among equal names. The
    // literal run 1 is the one main inserts.
    zdb::Query q(tr, "SELECT L.*, G.LGN_BEZEICHNUNG, G.LGN_DATUM, M.MAB_ID, M.MAB_NAME, M.MAB_BERUF, M.MAB_PRIVSTRASSE, "
                     "M.MAB_PRIVPLZ, M.MAB_PRIVORT, M.MAB_PERNR, M.MAB_AHVNR, M.MAB_BANK, M.MAB_BANKSTR, M.MAB_BANKORT, "
                     "M.MAB_BANKKONTO, M.MAB_BANKIBAN, A.ANR_BEZEICHNUNG, R.GRP_NAME FROM LOLDATEN L "
                     "JOIN LGNDATEN G ON G.LGN_ID = L.LOL_LGNID LEFT JOIN MABDATEN M ON M.MAB_ID = L.LOL_MABID "
                     "LEFT JOIN ANRDATEN A ON A.ANR_ID = M.MAB_ANRID LEFT JOIN GRPDATEN R ON R.GRP_ID = M.MAB_GRPID "
                     "WHERE L.LOL_LGNID = 1 ORDER BY M.MAB_NAME NULLS LAST, L.LOL_ID");
    std::vector<std::unique_ptr<QPicture>> bilder;
    const int L = RandLinks, x = L;
    qint64 n = 0;
    for (q.open(); !q.eof(); q.next(), ++n) {
        bilder.push_back(std::make_unique<QPicture>());
        // The painter records into this payslip's picture and ends with the loop body, after the
        // Blatt that refers to it. The vector may move its pointers as it grows, but the picture
        // itself keeps its address.
        QPainter p(bilder.back().get());
        Blatt b(p);
        // Head: sender, address, personal data, title and date.
        int y = 420;
        // Fixed places: the four lines land at 420, 465, 510 and 555, clear of the telephone line
        // at 660. An empty setting leaves its line blank and moves nothing up.
        for (const QString& s : {firma, QString("Finanzbuchhaltung"), strasse, ortZeile}) {
            b.text(L, y, 9, 0, s);
            y += 45;
        }
        b.text(L, 660, 9, 0, "Telefon:");
        b.text(L + 220, 660, 9, 0, telefon);
        b.text(L, 705, 9, 0, "E-Mail:");
        b.text(L + 220, 705, 9, 0, mail);
        y = 560;
        // Postcode and place are joined with a space, and trimmed() removes it again when one or
        // both are missing.
        for (const QString& s : {txt(q.field("ANR_BEZEICHNUNG")), txt(q.field("MAB_NAME")), txt(q.field("MAB_PRIVSTRASSE")),
                                 (txt(q.field("MAB_PRIVPLZ")) + " " + txt(q.field("MAB_PRIVORT"))).trimmed()}) {
            b.text(1400, y, 10, 0, s);
            y += 45;
        }
        y = 945;
        // The three rows stand at 945, 990 and 1035, with the values in a column 350 right of the
        // captions.
        for (const auto& [titel, feld] : {std::pair<QString, const char*>{"Personal-Nr:", "MAB_PERNR"}, {"Abteilung:", "GRP_NAME"},
                                          {"AHV-Nummer:", "MAB_AHVNR"}}) {
            b.text(L, y, 10, 0, titel);
            b.text(L + 350, y, 10, 0, txt(q.field(feld)));
            y += 45;
        }
        b.text(L, 1175, 12, 1, txt(q.field("LGN_BEZEICHNUNG")));
        // The place is what follows the first space of the address line: "1234 Musterort" gives
        // "Musterort". Without a space indexOf returns -1, mid starts at 0 and the whole line is
        // used.
        b.text(1400, 1175, 9, 0, ortZeile.mid(ortZeile.indexOf(' ') + 1) + ", " + ValueKind::dateText(q.field("LGN_DATUM").toDate(), MFormat));
        // Body: captions, amounts right-aligned, the currency after them, "*)" for what AHV counts.
        y = 1300;
        // Draws at the current y, captured by reference, and leaves it alone; the caller moves on
        // by 50, or by 95 before a new block.
        const auto zeile = [&](const QString& titel, const zdb::Value& betrag, int stil, bool ahv) {
            b.text(x, y, 9, stil, titel);
            b.text(x + 1600, y, 9, stil, geld(betrag), true);
            b.text(x + 1610, y, 9, stil, cur);
            // The mark stands at x + 1660 unless the currency reaches too far: at a width of 60 it
            // moves to 1610 + 60 + 10 = 1680.
            if (ahv) b.text(int(std::max<qreal>(x + 1660, x + 1610 + b.breite(9, stil, cur) + 10)), y, 7, 0, "*)");
        };
        // Hours and hourly rate share the line of the wage drawn next: y is not advanced here, and
        // their columns lie between its caption and its amount.
        if (q.field("LOL_STDMON").toInt(0) == 1) {
            b.text(x + 1050, y, 9, 0, zahl(q.field("LOL_STUNDEN"), 2), true);
            b.text(x + 1060, y, 9, 0, "Std.");
            b.text(x + 1300, y, 9, 0, "a " + zahl(q.field("LOL_STDANSATZ"), 2), true);
            b.text(x + 1310, y, 9, 0, cur);
        }
        zeile(txt(q.field("LOL_MONATSLOHNT")), q.field("LOL_MONATSLOHN"), 0, true);
        y += 50;
        // An allowance is shown by its caption, not its amount: with an empty caption the line is
        // dropped and the next one moves up. The two free deductions further down go by the amount
        // instead.
        for (const char* z : {"1", "2"})
            if (!txt(q.field(QString("LOL_ZUL%1T").arg(z))).isEmpty()) {
                zeile(txt(q.field(QString("LOL_ZUL%1T").arg(z))), q.field(QString("LOL_ZUL%1").arg(z)), 0,
                      q.field(QString("LOL_ZUL%1A").arg(z)).toInt(0) == 1);
                y += 50;
            }
        if (nichtNull(q.field("LOL_PSPESEN"))) {
            zeile("Pauschalspesen", q.field("LOL_PSPESEN"), 0, true);
            y += 50;
        }
        zeile("Kinderzulagen", q.field("LOL_KZULAGEN"), 0, false);
        y += 95;
        zeile("Bruttolohn", q.field("LOL_BRUTTOLOHN"), 1, false);
        y += 95;
        if (nichtNull(q.field("LOL_SPESEN"))) {
            zeile("Individualspesen:", q.field("LOL_SPESEN"), 0, false);
            y += 95;
        }
        // Unlike zeile and betragAbzug, this one advances y itself, so calls can follow one
        // another directly. Base, rate and amount end at 800, 1050 and 1300; the rate has three
        // decimals, so 1.25 keeps its place for finer rates.
        const auto abzug = [&](const QString& titel, const char* basis, const char* satz, const char* betrag) {
            b.text(x, y, 9, 0, titel);
            b.text(x + 800, y, 9, 0, zahl(q.field(basis), 2), true);
            b.text(x + 810, y, 9, 0, cur);
            b.text(x + 1050, y, 9, 0, zahl(q.field(satz), 3), true);
            b.text(x + 1060, y, 9, 0, "%");
            b.text(x + 1300, y, 9, 0, geld(q.field(betrag)), true);
            b.text(x + 1310, y, 9, 0, cur);
            y += 50;
        };
        const auto betragAbzug = [&](const QString& titel, const zdb::Value& betrag, int stil) {
            b.text(x, y, 9, stil, titel);
            b.text(x + 1300, y, 9, stil, geld(betrag), true);
            b.text(x + 1310, y, 9, stil, cur);
        };
        abzug("AHV / IV / EO  pflichtig *)", "LOL_ANSAHV", "LOL_ABZPAHV", "LOL_ABZBAHV");
        abzug("ALV", "LOL_ANSALV", "LOL_ABZPALV", "LOL_ABZBALV");
        // The rate decides here, not the amount deducted; a null or zero rate leaves no gap.
        if (nichtNull(q.field("LOL_ABZPKTG"))) abzug("Krankentaggeld", "LOL_ANSKTG", "LOL_ABZPKTG", "LOL_ABZBKTG");
        if (nichtNull(q.field("LOL_ABZPNBU"))) abzug("Nichtbetriebsunfall", "LOL_ANSNBU", "LOL_ABZPNBU", "LOL_ABZBNBU");
        for (const char* z : {"1", "2"})
            if (nichtNull(q.field(QString("LOL_ABZ%1").arg(z)))) {
                betragAbzug(txt(q.field(QString("LOL_ABZ%1T").arg(z))), q.field(QString("LOL_ABZ%1").arg(z)), 0);
                y += 50;
            }
        betragAbzug("Pensionskasse", q.field("LOL_ABZBPK"), 0);
        y += 95;
        betragAbzug("Total Abzüge", q.field("LOL_ABZUEGE"), 1);
        y += 95;
        b.text(x, y, 10, 1, "Nettolohn (gerundet auf 0.05 " + cur + ")");
        // The net wage returns to the column at 1600 where the gross wage stands, while the
        // deductions and their total end at 1300.
        b.text(x + 1600, y, 10, 1 | 4, geld(q.field("LOL_NETTOLOHN")), true);
        b.text(x + 1610, y, 10, 1, cur);
        // Foot: vacation balance, bank, remarks, each under a grey rule.
        y = RandUnten - 600;
        // The foot is measured up from the bottom edge, so it stays in place however many optional
        // lines the body has.
        b.linie(L, y, RandRechts - 50, Qt::gray);
        y += 30;
        if (q.field("LOL_FERIENSALDO").isNull()) {
            b.text(x, y, 8, 0, "Feriensaldo:");
        } else {
            const QString titel = "Feriensaldo per " + ValueKind::dateText(q.field("LOL_FERIENSALDODATUM").toDate(), MFormat) + ":";
            b.text(x, y, 8, 0, titel);
            // The balance starts 400 from the left edge, or 20 behind the caption if that is
            // longer: a caption of 430 puts it at 450.
            b.text(int(std::max<qreal>(L + 400, x + b.breite(8, 0, titel) + 20)), y, 8, 0, zahl(q.field("LOL_FERIENSALDO"), 2) + " Tage");
        }
        y += 70;
        b.linie(L, y, RandRechts - 50, Qt::gray);
        y += 30;
        b.text(x, y, 8, 0, "Ausbezahlt an:");
        QString bank = txt(q.field("MAB_BANK"));
        if (!txt(q.field("MAB_BANKSTR")).isEmpty()) bank += " / " + txt(q.field("MAB_BANKSTR"));
        if (!txt(q.field("MAB_BANKORT")).isEmpty()) bank += " / " + txt(q.field("MAB_BANKORT"));
        QStringList zahlung{bank};
        if (!txt(q.field("MAB_BANKKONTO")).isEmpty()) zahlung << "Konto-Nr: " + txt(q.field("MAB_BANKKONTO"));
        if (!txt(q.field("MAB_BANKIBAN")).isEmpty()) zahlung << "IBAN-Nr:  " + txt(q.field("MAB_BANKIBAN"));
        b.umbrochen(L + 400, y, 1500, 8, zahlung);
        y += 70;
        b.linie(L, y, RandRechts - 50, Qt::gray);
        y += 30;
        b.text(x, y, 8, 0, "Bemerkungen / ");
        b.text(x, y + 45, 8, 0, "Mitteilungen: ");
        // An empty remark becomes an empty list, so nothing is drawn beside the caption.
        b.umbrochen(L + 400, y, 1500, 8, txt(q.field("LOL_BEMERKUNG")).isEmpty() ? QStringList() : QStringList{txt(q.field("LOL_BEMERKUNG"))});
    }
    *seiten = int(bilder.size());
    *gelesen = n;
    // The commit falls inside the measured time. The pictures are destroyed after the return value
    // has been worked out, so freeing them is not counted.
    tr.commitRetaining();
    return BenchMs(t);
}

// Sorts its own copy, leaving the caller's order alone. With an even count it takes the upper of
// the middle two: of four values, the third. The vector must not be empty, which main ensures by
// making at least one run.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

// Fills a firm, writes one run of payslips, then times the program and the floor alternately, so
// both meet similar conditions. A missed goal is printed but does not change the exit code.
int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    // Text that is not a number reads as 0 and is raised to 1 run.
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
        // One payslip per employee row, with the employee's key reused as the payslip's key, so
        // keys are unique. The amounts agree: 6000 + 200 + 300 + 215 = 6715 gross; the deductions
        // add up to 779.75; 6715 + 87.43 - 779.75 = 6022.68, rounded to 6022.70.
        zdb::execute(tr, "INSERT INTO LOLDATEN (LOL_ID, LOL_LGNID, LOL_MABID, LOL_MONATSLOHNT, LOL_MONATSLOHN, "
                         "LOL_ZUL1T, LOL_ZUL1, LOL_ZUL1A, LOL_PSPESEN, LOL_KZULAGEN, LOL_BRUTTOLOHN, LOL_SPESEN, "
                         "LOL_ANSAHV, LOL_ANSALV, LOL_ANSKTG, LOL_ANSNBU, LOL_ABZPAHV, LOL_ABZBAHV, LOL_ABZPALV, "
                         "LOL_ABZBALV, LOL_ABZPKTG, LOL_ABZBKTG, LOL_ABZPNBU, LOL_ABZBNBU, LOL_ABZBPK, LOL_ABZUEGE, "
                         "LOL_NETTOLOHN, LOL_BEMERKUNG, LOL_FERIENSALDO, LOL_FERIENSALDODATUM) "
                         "SELECT MAB_ID, 1, MAB_ID, 'Monatslohn', 6000, 'Funktionszulage', 200, 1, 300, 215, 6715, 87.43, "
                         "6500, 6500, 6500, 6500, 5.3, 344.5, 1.1, 71.5, 0.5, 32.5, 1.25, 81.25, 250, 779.75, 6022.70, "
                         "'Bemerkung zur Abrechnung', 12.5, '2025-03-30' FROM MABDATEN");
        // Committed before the first measurement, so that writing the test rows is in nobody's
        // time.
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
            // Counting the pages and emptying the preview come after the time is taken, and the
            // preview is cleared before the next pass.
            seiten = PrnPrevDlg->PP1->totalPages();
            PrnPrevDlg->PP1->clear();
            int bareSeiten = 0;
            bar.push_back(bareAbrechnungen(tr, &bareSeiten, &gelesen));
            // Page counts are compared, not page contents; a difference means the two times do not
            // stand for the same work.
            if (bareSeiten != seiten) std::printf("the floor wrote %d pages, the program %d\n", bareSeiten, seiten);
        }
        std::printf("%d payslips drawn of %lld rows read\n", seiten, static_cast<long long>(gelesen));
        BenchFigur("payslips of a run of 200 drawn into the preview (median)", median(druck), median(bar),
                   "the run's payslips with run, employee, salutation and department in one statement, each "
                   "payslip's texts formatted and laid out by a plain writer, drawn by a bare painter into a picture "
                   "per page");
        // Two separate goals: an absolute limit on the program's median, and its ratio to the
        // floor's. With a floor of 200 ms the second allows 300 ms.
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
