// The debtor list and payment entry on firm-scale data (5,000 invoices of 10,000 projects of
// 2,000 customers): opening the list on all invoices, refiltering it to the overdue ones, and
// opening payment entry on the open invoices. Each against its floor: the same statement, the same
// figures and cell texts per row, shown through a plain table model in a table view (as a careful
// programmer shows 55,000 cells: not an item object per cell).
//
//   bench_debdat [runs]
#include "BenchSupport.h"
#include "accounting/debtors/DebDatDialog.h"
#include "accounting/debtors/ZahlErfDialog.h"
#include "accounting/DueDate.h"
#include "platform/StringGrid.h"
#include "platform/ValueKind.h"
#include <QtCore/QAbstractTableModel>
#include <QtWidgets/QTableView>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

// The list's rows as the window computes them for all invoices (or the overdue ones): one
// statement sorted as the window sorts (by due date), each row's due date, days late and whether
// it is overdue, the three sums, and every cell's text into a table that is shown. No employee
// filter is set, so the floor needs no join to the employees.
QString listenSql(bool verfallen)
{
    const QString faellig = DueDate::sql("Z.ZAP_IDATUM", "P.PRO_ZFRIST");
    return "SELECT Z.ZAP_ID, Z.ZAP_IDATUM, Z.ZAP_ZDATUM, Z.ZAP_M1DATUM, Z.ZAP_M2DATUM, Z.ZAP_M3DATUM, Z.ZAP_BETRAG, "
           "Z.ZAP_RECHNR, P.PRO_ZFRIST, P.PRO_BEZEICHNUNG, P.PRO_NUMMER, K.KNR_FIRMA FROM ZAPDATEN Z "
           "JOIN PRODATEN P ON P.PRO_ID = Z.ZAP_PROID LEFT JOIN KNRDATEN K ON K.KNR_ID = P.PRO_KNRID "
           "WHERE Z.ZAP_IDATUM BETWEEN ? AND ?" +
           QString(verfallen ? " AND Z.ZAP_ZDATUM IS NULL AND " + faellig + " <= ?" : QString()) + " ORDER BY " + faellig +
           " DESC, Z.ZAP_IDATUM, Z.ZAP_ID";
}

QDate tag(const zdb::Value& v) { return v.isNull() ? QDate() : v.toDate(); }
QString txt(const zdb::Value& v) { return v.isNull() ? QString() : v.toString(); }

// The rows' texts, shown by a view.
class TextModell : public QAbstractTableModel {
public:
    explicit TextModell(int spalten) : m_spalten(spalten) {}
    void setzen(QList<QStringList> zeilen)
    {
        beginResetModel();
        m_zeilen = std::move(zeilen);
        endResetModel();
    }
    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : int(m_zeilen.size()); }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : m_spalten; }
    QVariant data(const QModelIndex& i, int role) const override
    {
        if (role != Qt::DisplayRole) return {};
        const QStringList& z = m_zeilen[i.row()];
        return i.column() < z.size() ? z[i.column()] : QString();
    }

private:
    int m_spalten;
    QList<QStringList> m_zeilen;
};

struct Tabelle {
    explicit Tabelle(int spalten, int breite, int hoehe) : modell(spalten)
    {
        view.setModel(&modell);
        view.resize(breite, hoehe);
    }
    TextModell modell;
    QTableView view;
};

double floorListe(zdb::Transaction& tr, Tabelle& tab, bool verfallen, qint64* rows = nullptr)
{
    QElapsedTimer t;
    t.start();
    const QDateTime jetzt = QDateTime::currentDateTime();
    zdb::Query q(tr, listenSql(verfallen));
    q.bind(0, QDate(1999, 1, 1)).bind(1, jetzt.date());
    if (verfallen) q.bind(2, jetzt.date());
    Decimal s(0, 2), o(0, 2), v(0, 2);
    QList<QStringList> zeilen;
    for (q.open(); !q.eof(); q.next()) {
        const QDate iDatum = tag(q.field(1)), zDatum = tag(q.field(2));
        const Decimal betrag = q.field(6).isNull() ? Decimal(0, 2) : q.field(6).toDecimal(2);
        const std::optional<int> frist = DueDate::term(q.field(8));
        const bool ueber = DueDate::overdue(iDatum, zDatum, frist, jetzt.date());
        // The latest reminder: the third, the second, the first, or none.
        QString mahnung = "--";
        for (int m : {5, 4, 3})
            if (!q.field(m).isNull()) {
                mahnung = "M" + QString::number(m - 2) + "-" + ValueKind::dateText(tag(q.field(m)));
                break;
            }
        zeilen << QStringList{ValueKind::dateText(DueDate::due(iDatum, frist)), ValueKind::dateText(zDatum),
                              QString::number(DueDate::daysLate(iDatum, zDatum, frist, jetzt)) + " Tage", txt(q.field(7)),
                              mahnung, ValueKind::amountText(betrag, 2, MFormat) + "  ",
                              q.field(10).isNull() ? QString() : TDBPro::ErstelleProNr(q.field(10).toInt()), txt(q.field(9)),
                              txt(q.field(11)), ueber ? "red" : "", QString::number(q.field(0).toInt())};
        s += betrag;
        if (ueber) v += betrag;
        else if (zDatum.isNull()) o += betrag;
    }
    const qint64 n = zeilen.size();
    tab.modell.setzen(std::move(zeilen));
    tab.view.setWindowTitle(ValueKind::currencyText(s, 2, MFormat) + " " + ValueKind::currencyText(o + v, 2, MFormat) +
                            " " + ValueKind::currencyText(v, 2, MFormat));
    tab.view.show();
    QApplication::processEvents();
    tr.commitRetaining();
    if (rows) *rows = n;
    return BenchMs(t);
}

// Payment entry's rows: the open invoices in the dialog's order, due date, days late and whether
// overdue, every cell's text, into a table that is shown.
const char* kOffen =
    "SELECT Z.ZAP_ID, Z.ZAP_RECHNR, Z.ZAP_IDATUM, Z.ZAP_BETRAG, P.PRO_ZFRIST, P.PRO_BEZEICHNUNG, K.KNR_FIRMA "
    "FROM ZAPDATEN Z JOIN PRODATEN P ON P.PRO_ID = Z.ZAP_PROID LEFT JOIN KNRDATEN K ON K.KNR_ID = P.PRO_KNRID "
    "WHERE Z.ZAP_IDATUM IS NOT NULL AND Z.ZAP_ZDATUM IS NULL ORDER BY Z.ZAP_RECHNR NULLS LAST, Z.ZAP_ID";

double floorOffene(zdb::Transaction& tr, qint64* rows = nullptr)
{
    QElapsedTimer t;
    t.start();
    const QDateTime jetzt = QDateTime::currentDateTime();
    Tabelle tab(9, 1000, 560);
    zdb::Query q(tr, kOffen);
    QList<QStringList> zeilen;
    for (q.open(); !q.eof(); q.next()) {
        const QDate iDatum = q.field(2).toDate();
        const std::optional<int> frist = DueDate::term(q.field(4));
        const bool ueber = DueDate::overdue(iDatum, QDate(), frist, jetzt);
        zeilen << QStringList{txt(q.field(1)), ValueKind::dateText(DueDate::due(iDatum, frist)), QString(),
                              ValueKind::currencyText(q.field(3).isNull() ? Decimal(0, 2) : q.field(3).toDecimal(2), 2, MFormat) + "  ",
                              ueber ? QString::number(DueDate::daysLate(iDatum, QDate(), frist, jetzt)) + " Tage" : QString("--"),
                              " " + txt(q.field(5)), " " + txt(q.field(6)), QString::number(q.field(0).toInt()), ueber ? "r" : ""};
    }
    const qint64 n = zeilen.size();
    tab.modell.setzen(std::move(zeilen));
    tab.view.show();
    QApplication::processEvents();
    tr.commitRetaining();
    if (rows) *rows = n;
    return BenchMs(t);
}

// Met when the window takes at most half as long again as its floor.
const char* ziel(double ms, double floorMs) { return ms <= 1.5 * floorMs ? "met" : "MISSED"; }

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
        double floorListeMs = 0, floorUmfiltern = 0;
        {
            floorListeMs = BenchBesteVon(runs, [&] {
                Tabelle tab(11, 1400, 800);
                return floorListe(DM1->IB1, tab, false, &zeilen);
            });
            Tabelle tab(11, 1400, 800);
            floorListe(DM1->IB1, tab, false);   // standing on all invoices, as the window does
            bool verfallen = false;
            floorUmfiltern = BenchBesteVon(runs, [&] {
                verfallen = !verfallen;
                return floorListe(DM1->IB1, tab, verfallen);
            });
        }
        const double floorOffen = BenchBesteVon(runs, [&] { return floorOffene(DM1->IB1, &offen); });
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
        const QByteArray liste = listenSql(false).toUtf8();
        BenchFigur("debtor list opens on all invoices", oeffnen, floorListeMs, liste.constData());
        std::printf("  %s (at most 1.5 x the floor)\n", ziel(oeffnen, floorListeMs));
        BenchFigur("debtor list refilters (all <-> overdue)", umfiltern, floorUmfiltern,
                   "the same statement, alternately only the overdue ones, into the model shown");
        std::printf("  %s (at most 1.5 x the floor)\n", ziel(umfiltern, floorUmfiltern));
        BenchFigur("payment entry opens", zahlungen, floorOffen, kOffen);
        std::printf("  %s (at most 1.5 x the floor)\n", ziel(zahlungen, floorOffen));
        w.close();
        BenchEnde();
        return 0;
    } catch (const std::exception& e) {
        BenchEnde();
        return BenchFehler(e);
    }
}
