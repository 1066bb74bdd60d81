#pragma once
// What the database says about the values a column takes: the length of a text column, and
// whether an error is the database refusing a value for its size or form.
#include "platform/db/Database.h"
#include "platform/db/DbError.h"

namespace zdb {

// The number of characters a text column of a table holds (0 for a column that is no text or
// not there). Read from the catalogue once per table and kept: the schema does not change under
// a running program.
int charLength(Transaction& tr, const QString& table, const QString& column);

// A value the database refuses for its size or form: text longer than its column, a number
// beyond the column's precision, a value that cannot be converted, an empty required column.
bool isValueRefused(const Error& e);

} // namespace zdb
