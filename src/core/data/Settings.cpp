/*
 * Answers typed questions about the numbered settings from one source shared by the whole program.
 * Until `setSource` has been called, reads find nothing and writes return false. The typed readers
 * go through `text`, where a missing row and an empty value look the same, then parse and fall
 * back to the caller's value. Writing goes through `write`, which compares with the stored text
 * first.
 */
#include "core/data/Settings.h"
#include <iterator>

namespace Settings {

namespace {
Source* g_source = nullptr;

const Def kCatalogue[] = {
    {1, Form::Path, "Projektablageverzeichnis:", ""},
    {2, Form::Path, "Updatepfad Zelto Programm:", ""},
    {3, Form::Choice, "Automatisch sichern:", "0"},
    {4, Form::Choice, "Systemlogin verwenden:", "0"},
    {5, Form::Choice, "Zeiterfassung mit Projekte:", "0"},
    {6, Form::Choice, "Zeiterfassung \"lückenlos\":", "0"},
    {10, Form::Text, "Firma :", ""},
    {11, Form::Text, "Strasse :", ""},
    {12, Form::Text, "Plz/Ort :", ""},
    {13, Form::Text, "Telefon :", ""},
    {14, Form::Text, "Fax :", ""},
    {15, Form::Text, "EMail:", ""},
    {16, Form::Text, "Hausbank:", ""},
    {17, Form::Text, "Konto:", ""},
    {18, Form::Text, "MwSt-Nr:", ""},
    {19, Form::Text, "Bearbeiter :", ""},
    {21, Form::Float, "AHV Freigrenze ab Pension:", "0"},
    {22, Form::Float, "AHV/IV/EO:", "0"},
    {23, Form::Float, "ALV", "0"},
    {24, Form::Float, "MwSt-Satz:", "8"},
    {25, Form::Float, "Ansatz PW:", "0.75"},
    {37, Form::Choice, "Auftragsnummerierung:", "0"},
    {38, Form::Text, "Aufträge Vorangestellt:", ""},
    {39, Form::Text, "Aufträge Nachgestellt:", ""},
    {40, Form::Text, "Angebot erste Nummer:", ""},
    {41, Form::Text, "Angebot letzte Nummer:", ""},
    {42, Form::Whole, "Aufträge erste Nummer:", "0"},
    {43, Form::Whole, "Aufträge letzte Nummer:", "0"},
    {45, Form::Whole, "Kunden-Nr. erste Lauf-Nr.:", "0"},
    {46, Form::Whole, "Kunden-Nr. letzte Lauf-Nr.:", "0"},
    {47, Form::Whole, "Kunden-Nr. Anz. Stellen:", "0"},
    {48, Form::Text, "Kunden-Nr. Vorangestellt:", ""},
    {49, Form::Text, "Kunden-Nr. Nachgestellt:", ""},
    {50, Form::Choice, "Sichtfenster Couvert :", "0"},
    {51, Form::Choice, "Absendername :", "0"},
    {52, Form::Choice, "Telefon-Nr. Bearbeiter :", "0"},
    {53, Form::Choice, "Drucken mit Fusszeile :", "0"},
    {54, Form::Choice, "Drucken mit Logo :", "0"},
    {55, Form::Path, "Druckvorlage Rechnungen:", ""},
    {60, Form::Year, "Erstes Jahr der Zeittabellen", "1999"},
    {61, Form::Year, "Letztes Jahr der Zeittabellen", ""},
    {64, Form::Choice, "Spesenberechnung:", "0"},
    {65, Form::Year, "Startjahr Spesenerfassung:", ""},
    {66, Form::Whole, "KW:", "1"},
    {80, Form::Text, "Firmenname :", ""},
    {81, Form::Text, "Bereichsname :", ""},
    {82, Form::Text, "Abteilung :", ""},
    {90, Form::Path, "Firmenlogo", ""},
    {91, Form::Choice, "Position:", "0"},
};
}

const Def* catalogue(int* count)
{
    if (count) *count = int(std::size(kCatalogue));
    return kCatalogue;
}

const Def* find(int nr)
{
    for (const Def& d : kCatalogue) if (d.nr == nr) return &d;
    return nullptr;
}

// The pointer is only kept, so the source must outlive its use or be replaced by null before it is
// destroyed.
void setSource(Source* s) { g_source = s; }
Source* source() { return g_source; }

// Tells a missing row from one with an empty value, which `text` cannot.
bool rowExists(int nr) { return g_source && g_source->value(nr).has_value(); }

QString text(int nr)
{
    if (!g_source) return {};
    return g_source->value(nr).value_or(QString());
}

bool isEmpty(int nr) { return text(nr).isEmpty(); }

int toInt(int nr, int fallback)
{
    bool ok = false;
    const Decimal d = Decimal::parse(text(nr), &ok);
    // "5" and "5.0" are 5; "5.5" or "abc" is not a whole number and gives the fallback.
    if (!ok || d.rescaled(0).rescaled(d.scale()) != d) return fallback;
    return int(d.toInt());
}

double toDouble(int nr, double fallback)
{
    bool ok = false;
    Decimal d = Decimal::parse(text(nr), &ok);
    return ok ? d.toDouble() : fallback;
}

Decimal toDecimal(int nr, const Decimal& fallback)
{
    bool ok = false;
    Decimal d = Decimal::parse(text(nr), &ok);
    return ok ? d : fallback;
}

QString textOrDefault(int nr)
{
    const QString t = text(nr);
    // Only a truly empty text takes the default; a blank counts as a value. A number outside the
    // catalogue gives an empty text.
    if (!t.isEmpty()) return t;
    const Def* d = find(nr);
    return d ? QString::fromUtf8(d->whenEmpty) : QString();
}

// `write` compares texts, not values: a stored "0,75" differs from "0.75" and is written again.
bool writeNumber(int nr, const Decimal& value) { return write(nr, value.toString()); }

bool write(int nr, const QString& value)
{
    if (!g_source) return false;
    std::optional<QString> old = g_source->value(nr);
    // A missing row is a failure, while an unchanged value is a success that never reaches the
    // source's `write`.
    if (!old) return false;
    if (*old == value) return true;
    return g_source->write(nr, value);
}

std::optional<QString> MapSource::value(int nr) const
{
    auto it = m_values.find(nr);
    if (it == m_values.end()) return std::nullopt;
    return it->second;
}

bool MapSource::write(int nr, const QString& value)
{
    auto it = m_values.find(nr);
    // Behaves like a table whose rows are never inserted by a write; `set` is the way to create an
    // entry.
    if (it == m_values.end()) return false;
    it->second = value;
    return true;
}

QColor colorFromStored(qint64 bgr)
{
    // 0xFF8000 gives red 0, green 128 and blue 255; bits above the lowest 24 are ignored.
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

// The alpha part of the colour is dropped.
qint64 colorToStored(const QColor& c) { return qint64(c.red()) | (qint64(c.green()) << 8) | (qint64(c.blue()) << 16); }

}
