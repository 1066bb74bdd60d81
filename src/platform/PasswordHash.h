#pragma once
// Salted one-way password hashes (Argon2id through libsodium). Only the hash is stored.
#include <QtCore/QString>

namespace PasswordHash {
// A self-describing hash string ("$argon2id$..."), different for every call.
QString hash(const QString& password);
// Compares in constant time; an empty or malformed stored hash never matches.
bool verify(const QString& storedHash, const QString& password);
// Compares two secrets in constant time (for the installation's database password).
bool equalsConstantTime(const QString& a, const QString& b);
}
