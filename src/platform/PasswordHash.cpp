/*
 * Hashes passwords with libsodium, checks a password against a stored hash, and compares two
 * secrets through digests of equal size. Each of the three functions calls ensureInit() first,
 * because the library must be initialised before use.
 */
#include "platform/PasswordHash.h"
#include <sodium.h>
#include <stdexcept>

namespace {
void ensureInit()
{
    // The static runs sodium_init() once, even with several threads; a result of 1 means it was
    // already initialised and counts as success.
    static const bool ok = sodium_init() >= 0;
    if (!ok) throw std::runtime_error("libsodium could not be initialised");
}
}

namespace PasswordHash {

QString hash(const QString& password)
{
    ensureInit();
    QByteArray pw = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, pw.constData(), static_cast<unsigned long long>(pw.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    // Wipes the UTF-8 copy made here; the caller's QString keeps its contents.
    sodium_memzero(pw.data(), size_t(pw.size()));
    return QString::fromLatin1(out);
}

bool verify(const QString& storedHash, const QString& password)
{
    ensureInit();
    // Other formats and an empty string end here, before any costly hashing.
    if (!storedHash.startsWith("$argon2")) return false;
    QByteArray h = storedHash.toLatin1();
    QByteArray pw = password.toUtf8();
    // The salt and cost limits are read from the stored string, so hashes made with other limits
    // still verify.
    bool ok = crypto_pwhash_str_verify(h.constData(), pw.constData(), static_cast<unsigned long long>(pw.size())) == 0;
    sodium_memzero(pw.data(), size_t(pw.size()));
    return ok;
}

bool equalsConstantTime(const QString& a, const QString& b)
{
    ensureInit();
    // Compare fixed-size digests so that the lengths do not leak either.
    unsigned char da[crypto_generichash_BYTES], db[crypto_generichash_BYTES];
    QByteArray ba = a.toUtf8(), bb = b.toUtf8();
    crypto_generichash(da, sizeof da, reinterpret_cast<const unsigned char*>(ba.constData()), size_t(ba.size()), nullptr, 0);
    crypto_generichash(db, sizeof db, reinterpret_cast<const unsigned char*>(bb.constData()), size_t(bb.size()), nullptr, 0);
    return sodium_memcmp(da, db, sizeof da) == 0;
}

}
