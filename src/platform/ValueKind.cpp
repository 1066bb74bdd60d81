#include "platform/ValueKind.h"
#include <QtCore/QDate>
#include <climits>

namespace {

using zdb::Value;

// Typed text in a message: long enough to recognise, never a screenful.
QString kurz(const QString& t) { return t.size() > 40 ? t.left(40) + "…" : t; }

// "T.M.JJJJ", "T.M.JJ" (20JJ) or "T.M." / "T.M" (this year); empty is no date.
QDate leseDatum(const QString& text, bool* ok)
{
    const QString t = text.trimmed();
    *ok = true;
    if (t.isEmpty()) return {};
    *ok = false;
    const QStringList p = t.split('.');
    if (p.size() < 2 || p.size() > 3 || (p.size() == 3 && p[2].isEmpty() && !t.endsWith('.'))) return {};
    int n[3] = {0, 0, QDate::currentDate().year()};
    for (int i = 0; i < p.size(); ++i) {
        if (i == 2 && p[2].isEmpty()) break;   // "15.4." means this year
        bool ziffern = !p[i].isEmpty() && p[i].size() <= 4;
        for (QChar c : p[i]) ziffern = ziffern && c.isDigit();
        if (!ziffern) return {};
        n[i] = p[i].toInt();
        if (i == 2 && p[2].size() <= 2) n[2] += 2000;
        if (i == 2 && p[2].size() == 3) return {};
    }
    const QDate d(n[2], n[1], n[0]);
    *ok = d.isValid();
    return d;
}

bool leseGanzzahl(const QString& text, qint64* out)
{
    const QString t = text.trimmed();
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    if (!ok || n < INT_MIN || n > INT_MAX) return false;
    *out = n;
    return true;
}

// Separators between groups of three digits that a typed amount may carry in any locale.
bool istLeerzeichenOderHochkomma(QChar c)
{
    return c == '\'' || c == QChar(0x2019) || c == ' ' || c == QChar(0x00A0) || c == QChar(0x202F);
}

// Removes group separators; false when the text is grouped wrongly ("1.23.4").
// Where both '.' and ',' occur, the last one is the decimal separator and the other groups;
// where one of them occurs more than once, it groups (only as the locale's group separator).
bool ohneGruppen(QString& t, const QLocale& locale)
{
    QString s;
    for (QChar c : t)
        if (!istLeerzeichenOderHochkomma(c)) s += c;
    const int punkte = int(s.count('.')), kommas = int(s.count(','));
    QChar gruppe;
    if (punkte > 0 && kommas > 0) {
        gruppe = s.lastIndexOf('.') > s.lastIndexOf(',') ? QChar(',') : QChar('.');
    } else if (punkte > 1 || kommas > 1) {
        gruppe = punkte > 1 ? QChar('.') : QChar(',');
        if (locale.groupSeparator() != QString(gruppe)) return false;
    }
    if (!gruppe.isNull()) {
        // Groups of three digits after the first, nothing grouped after the decimal separator.
        const QChar dezimal = gruppe == '.' ? QChar(',') : QChar('.');
        const int ende = s.contains(dezimal) ? int(s.indexOf(dezimal)) : int(s.size());
        QString ganz = s.left(ende);
        if (ganz.startsWith('-') || ganz.startsWith('+')) ganz.remove(0, 1);
        const QStringList teile = ganz.split(gruppe);
        if (s.indexOf(gruppe, ende) >= 0 || teile.first().isEmpty() || teile.first().size() > 3) return false;
        for (int i = 1; i < teile.size(); ++i)
            if (teile[i].size() != 3) return false;
        s.remove(gruppe);
    }
    t = s;
    return true;
}

} // namespace

ValueKind ValueKind::amount(int scale, int precision) { return ValueKind(Type::Amount, scale, std::min(precision, 18), 0); }
ValueKind ValueKind::integer() { return ValueKind(Type::Integer, 0, 10, 0); }
ValueKind ValueKind::date() { return ValueKind(Type::Date, 0, 0, 0); }
ValueKind ValueKind::text(int maxLength) { return ValueKind(Type::Text, 0, 0, maxLength); }

std::optional<Decimal> ValueKind::parseAmount(const QString& typed, int scale, int precision, QString* complaint)
{
    if (complaint) complaint->clear();
    QString t = typed.trimmed();
    if (t.isEmpty()) return std::nullopt;
    const auto nein = [&](const QString& text) -> std::optional<Decimal> {
        if (complaint) *complaint = text;
        return std::nullopt;
    };
    const QString keinWert = QString("'%1' ist kein gültiger Gleitkommawert.").arg(kurz(typed.trimmed()));
    if (!ohneGruppen(t, QLocale())) return nein(keinWert);
    // Sign, digits, at most one separator, digits: nothing else.
    int i = (t.startsWith('-') || t.startsWith('+')) ? 1 : 0;
    int vorne = 0, hinten = 0, fuehrendeNullen = 0;
    bool trenner = false, ziffern = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c >= '0' && c <= '9') {
            ziffern = true;
            if (trenner) ++hinten;
            else if (vorne == 0 && c == '0') ++fuehrendeNullen;
            else ++vorne;
        } else if ((c == '.' || c == ',') && !trenner) {
            trenner = true;
        } else {
            return nein(keinWert);
        }
    }
    if (!ziffern) return nein(keinWert);
    if (hinten > scale)
        return nein(QString("'%1' hat mehr als %2 Nachkommastellen.").arg(kurz(typed.trimmed())).arg(scale));
    const int erlaubt = std::max(0, std::min(precision, 18) - scale);
    if (vorne > erlaubt)
        return nein(QString("'%1' ist zu gross: höchstens %2 Stellen vor dem Komma.").arg(kurz(typed.trimmed())).arg(erlaubt));
    bool ok = false;
    const Decimal d = Decimal::parse(t, &ok);
    if (!ok) return nein(keinWert);
    return d.rescaled(scale);
}

zdb::Value ValueKind::parse(const QString& typed, bool* ok) const
{
    if (ok) *ok = true;
    const QString t = typed.trimmed();
    switch (m_type) {
    case Type::Text:
        if (m_maxLength > 0 && typed.size() > m_maxLength) {
            if (ok) *ok = false;
            return {};
        }
        return typed.isEmpty() ? Value() : Value(typed);
    case Type::Amount: {
        if (t.isEmpty()) return {};
        QString klage;
        const std::optional<Decimal> d = parseAmount(t, m_scale, m_precision, &klage);
        if (!d) {
            if (ok) *ok = false;
            return {};
        }
        return Value(*d);
    }
    case Type::Integer: {
        if (t.isEmpty()) return {};
        qint64 n = 0;
        if (!leseGanzzahl(t, &n)) {
            if (ok) *ok = false;
            return {};
        }
        return Value(int(n));
    }
    case Type::Date: {
        bool gut = true;
        const QDate d = leseDatum(t, &gut);
        if (ok) *ok = gut;
        return gut && d.isValid() ? Value(d) : Value();
    }
    }
    return {};
}

QString ValueKind::complaint(const QString& typed) const
{
    const QString t = typed.trimmed();
    switch (m_type) {
    case Type::Text:
        return m_maxLength > 0 && typed.size() > m_maxLength
                   ? QString("Der Text ist zu lang: höchstens %1 Zeichen.").arg(m_maxLength)
                   : QString();
    case Type::Amount: {
        QString klage;
        parseAmount(t, m_scale, m_precision, &klage);
        return klage;
    }
    case Type::Integer: {
        qint64 n = 0;
        return t.isEmpty() || leseGanzzahl(t, &n) ? QString() : QString("'%1' ist kein gültiger Integerwert.").arg(kurz(t));
    }
    case Type::Date: {
        bool gut = true;
        leseDatum(t, &gut);
        return gut ? QString() : QString("'%1' ist kein gültiges Datum.").arg(kurz(t));
    }
    }
    return {};
}

QString ValueKind::display(const zdb::Value& v) const
{
    if (v.isNull()) return {};
    switch (m_type) {
    case Type::Amount: return v.toDecimal(m_scale).toString();
    case Type::Integer: return QString::number(v.toInt());
    case Type::Date: {
        const QDate d = v.toDate();
        return d.isValid() ? d.toString("dd.MM.yyyy") : QString();
    }
    case Type::Text: return v.toString();
    }
    return {};
}

bool ValueKind::same(const zdb::Value& a, const zdb::Value& b) const
{
    if (m_type == Type::Text) return a.toString() == b.toString();
    if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
    switch (m_type) {
    case Type::Amount: return a.toDecimal(m_scale) == b.toDecimal(m_scale);
    case Type::Integer: return a.toInt() == b.toInt();
    case Type::Date: return a.toDate() == b.toDate();
    case Type::Text: break;
    }
    return a.toString() == b.toString();
}

QString ValueKind::amountText(const Decimal& d, int places, const QLocale& locale)
{
    return d.toGroupedString(places, locale.groupSeparator(), locale.decimalPoint());
}

QString ValueKind::numberText(const Decimal& d, int places, const QLocale& locale)
{
    return d.rescaled(places).toString().replace('.', locale.decimalPoint());
}

QString ValueKind::currencyText(const Decimal& d, int places, const QLocale& locale)
{
    // The locale's currency pattern (the symbol's place, the sign) with our exact digits in it.
    const bool minus = d < Decimal(0, 0);
    const QString muster = locale.toCurrencyString(minus ? -1.0 : 1.0, locale.currencySymbol(), places);
    const QString eins = locale.toString(1.0, 'f', places);
    const int p = int(muster.indexOf(eins));
    if (p < 0 || locale.currencySymbol().isEmpty()) return locale.currencySymbol() + " " + amountText(d, places, locale);
    QString s = muster;
    return s.replace(p, eins.size(), amountText(minus ? -d : d, places, locale));
}
