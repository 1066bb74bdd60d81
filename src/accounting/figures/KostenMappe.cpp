/*
 * Finds a yearly cost workbook by listing folders, reads one sheet of it and copies selected rows
 * for twelve months into an array of amounts. Lese goes from the name check through the folder and
 * the file to the sheet, and returns at the first step that fails with a state and a message.
 * Callers then take amounts through wert, which answers 0 unless the state is Gelesen.
 */
#include "accounting/figures/KostenMappe.h"
#include "platform/XlsxReader.h"
#include <QtCore/QDir>
#include <QtCore/QFileInfo>

namespace {

constexpr int kBlattZeilen = 100;
constexpr int kBlattSpalten = 28;
const char* kBlatt = "Summe";

// The entry of `ordner` named `name` without regard to case; empty when there is none. With
// several (J2025.xlsx and J2025.XLSX side by side) the first in the folder's sorted order.
QString finde(const QDir& ordner, const QString& name, QDir::Filters art)
{
    for (const QString& e : ordner.entryList(art | QDir::NoDotAndDotDot, QDir::Name))
        if (e.compare(name, Qt::CaseInsensitive) == 0) return e;
    return {};
}

// Refuses ".." anywhere in the name, so "A..B" is turned away as well, not only a whole path
// component.
bool mitPfad(const QString& name)
{
    return name.contains('/') || name.contains('\\') || name.contains("..") || name.contains(QChar(0));
}

// A name from outside, shortened for a message.
QString kurz(const QString& t)
{
    return t.size() > 60 ? t.left(57) + "..." : t;
}

// Rows of the array not listed here, such as 9, 11 and 14, stay 0. A new row needs an entry here
// besides its enumerator.
const int kGelesen[] = {KostenMappe::PK, KostenMappe::AHV, KostenMappe::ALV, KostenMappe::NBU, KostenMappe::KTG,
                        KostenMappe::AndereVers, KostenMappe::Sachvers, KostenMappe::Steuern, KostenMappe::MwSt,
                        KostenMappe::Miete, KostenMappe::Telefon, KostenMappe::Strom, KostenMappe::EDV,
                        KostenMappe::Werbung, KostenMappe::Buchhaltung, KostenMappe::Diverse};

}  // namespace

// Month 1 lies at index 0. A row or month out of range also gives 0.00, so callers can add the
// result without checking first.
Decimal KostenMappe::wert(int zeile, int m) const
{
    if (!gelesen() || zeile < 0 || zeile >= kZeilen || m < 1 || m > 12) return Decimal(0, 2);
    return werte[size_t(zeile)][size_t(m - 1)];
}

namespace KostenMappeLesen {

QString Name(int jahr, const QString& abteilung)
{
    return "J" + QString::number(jahr) + abteilung + ".xlsx";
}

int Spalte(int jahr, int m, const QDateTime& jetzt)
{
    // For March 2025 the columns are 6 and 7 (G and H, counted from 0): 6 up to and including
    // midnight of 1 March, 7 after it.
    const QDateTime erster(QDate(jahr, m, 1), QTime(0, 0));
    return erster >= jetzt ? 2 * m : 2 * m + 1;
}

KostenMappe Lese(const QString& datenOrdner, int jahr, const QString& abteilung, const QDateTime& jetzt)
{
    KostenMappe k;
    // Filled before the first early return, so that a result without workbook still holds zeros
    // with two decimals.
    for (auto& z : k.werte) z.fill(Decimal(0, 2));
    k.datei = Name(jahr, abteilung);
    if (mitPfad(abteilung)) {
        k.stand = KostenMappe::Stand::Fehler;
        k.datei = Name(jahr, kurz(abteilung));
        k.meldung = "Keine Kostenmappe gelesen: der Abteilungsname <" + kurz(abteilung) +
                    "> enthält ein Pfadzeichen oder \"..\".";
        return k;
    }
    const QDir daten(datenOrdner);
    // QDir takes an empty path as the current directory; an empty data folder must count as
    // missing instead.
    const QString ordnerName = datenOrdner.isEmpty() ? QString() : finde(daten, "GKDaten", QDir::Dirs);
    if (ordnerName.isEmpty()) {
        k.stand = KostenMappe::Stand::Fehlt;
        k.meldung = "Keine Kostenmappe " + kurz(k.datei) + ": der Ordner \"GKDaten\" fehlt im Datenordner.";
        return k;
    }
    const QDir ordner(daten.filePath(ordnerName));
    const QString gefunden = finde(ordner, k.datei, QDir::Files);
    if (gefunden.isEmpty()) {
        k.stand = KostenMappe::Stand::Fehlt;
        k.meldung = "Keine Kostenmappe " + kurz(k.datei) + " im Ordner \"GKDaten\".";
        return k;
    }
    k.datei = gefunden;
    QString fehler;
    const std::optional<XlsxBlatt> blatt =
        XlsxReader::LeseBlatt(ordner.filePath(gefunden), kBlatt, kBlattZeilen, kBlattSpalten, &fehler, false);
    if (!blatt) {
        k.stand = KostenMappe::Stand::Fehler;
        k.meldung = "Kostenmappe " + kurz(gefunden) + " nicht gelesen: " + fehler;
        return k;
    }
    k.stand = KostenMappe::Stand::Gelesen;
    for (int m = 1; m <= 12; ++m) {
        const int s = Spalte(jahr, m, jetzt);
        for (int zeile : kGelesen) {
            const XlsxZelle& z = blatt->zelle(zeile, s);
            // A blank cell is an ordinary 0 and is not reported.
            if (z.art == XlsxZelle::Art::Leer) continue;
            const std::optional<Decimal> d = z.zahl(2);
            if (d) k.werte[size_t(zeile)][size_t(m - 1)] = *d;
            else k.zellFehler << QString(kBlatt) + "!" + XlsxReader::ZellName(zeile, s);
        }
    }
    if (!k.zellFehler.isEmpty())
        k.meldung = "Kostenmappe " + kurz(gefunden) + ": Zellen ohne Zahl als 0 gezählt: " + k.zellFehler.join(", ") + ".";
    return k;
}

}  // namespace KostenMappeLesen
