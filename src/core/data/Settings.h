#pragma once
// The numbered settings of the installation (table SYSDATEN). Every reader goes through here;
// each applies its own fallback when the row is missing, the value is empty or unreadable.
// The settings code never inserts or deletes rows.
#include "platform/Decimal.h"
#include <QtCore/QString>
#include <QtGui/QColor>
#include <map>
#include <optional>

namespace Settings {

enum class Form { Text, Path, Choice, Whole, Float, Year };

struct Def {
    int nr;
    Form form;
    const char* meaning;   // what the setting is for (the dialog's label)
    const char* whenEmpty; // the value that counts when the row is missing or empty, unless a
                           // reader has its own (e.g. 25: the time sheet takes 0.70)
};
// The catalogue of setting numbers in use.
const Def* catalogue(int* count);
const Def* find(int nr);

// Where the values come from: the settings dataset of the general data module in the program.
class Source {
public:
    virtual ~Source() = default;
    // std::nullopt when the row is missing; a null value comes back as an empty text.
    virtual std::optional<QString> value(int nr) const = 0;
    // Writes an existing row and saves at once; false when the row is missing or saving failed.
    virtual bool write(int nr, const QString& value) = 0;
};
void setSource(Source* source);   // not owned
Source* source();

bool rowExists(int nr);
// The value as text; empty when the row is missing or the value is null or empty.
QString text(int nr);
bool isEmpty(int nr);
// Whole number; fallback when missing, empty or not a number.
int toInt(int nr, int fallback);
// Number written with point or comma; fallback when missing, empty or not a number.
double toDouble(int nr, double fallback);
Decimal toDecimal(int nr, const Decimal& fallback);
// The value, or the catalogue's value for an empty or missing setting.
QString textOrDefault(int nr);
// Writes only when the row exists and the value differs.
bool write(int nr, const QString& value);
// Numbers are written with the point as decimal separator.
bool writeNumber(int nr, const Decimal& value);

// A value for tests and small tools: a fixed map of settings.
class MapSource : public Source {
public:
    std::optional<QString> value(int nr) const override;
    bool write(int nr, const QString& value) override;
    void set(int nr, const QString& value) { m_values[nr] = value; }
    void remove(int nr) { m_values.erase(nr); }
private:
    std::map<int, QString> m_values;
};

// Colours are stored as $00BBGGRR (red in the lowest byte).
QColor colorFromStored(qint64 bgr);
qint64 colorToStored(const QColor& c);

} // namespace Settings
