#include "common/password.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <QStringList>
#include <QtEndian>

// The SHA-256 block function of libcrypto is marked deprecated in OpenSSL 3 but stays in
// the 3.x series; PBKDF2 over it (below) runs twice as fast as PKCS5_PBKDF2_HMAC.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/crypto.h>
#include <openssl/sha.h>

#include <cstring>

namespace shop
{

namespace
{

const QString Mark = QStringLiteral("pbkdf2$sha256$");
constexpr int SaltLength = 16;
constexpr int HashLength = 32; // one SHA-256 output: PBKDF2 needs a single block

// The state of SHA-256 after one 64-byte block, and the block function from such a state.
struct State {
    SHA256_CTX ctx;
};

State afterBlock(const unsigned char block[SHA256_CBLOCK])
{
    State s;
    SHA256_Init(&s.ctx);
    SHA256_Update(&s.ctx, block, SHA256_CBLOCK);
    return s;
}

// Hashes a 32-byte message that follows the 64-byte block of `from`: one block of the message,
// its padding and its length (96 bytes = 768 bits). Writes the 32-byte digest to `out`.
void hash32After(const State &from, const unsigned char message[HashLength], unsigned char out[HashLength])
{
    alignas(8) unsigned char block[SHA256_CBLOCK] = {};
    std::memcpy(block, message, HashLength);
    block[HashLength] = 0x80;
    block[SHA256_CBLOCK - 2] = 0x03; // 768 = 0x0300
    SHA256_CTX ctx = from.ctx;
    SHA256_Transform(&ctx, block);
    for (int i = 0; i < 8; ++i)
        qToBigEndian<quint32>(ctx.h[i], out + 4 * i);
}

// PBKDF2-HMAC-SHA256 (RFC 8018) for a 32-byte key. The HMAC pads are hashed once; each
// iteration is then two runs of the block function.
QByteArray derive(const QString &plain, const QByteArray &salt, int iterations)
{
    QByteArray key = plain.toUtf8();
    if (key.size() > SHA256_CBLOCK) { // HMAC hashes a long key first
        unsigned char digest[SHA256_DIGEST_LENGTH];
        SHA256(reinterpret_cast<const unsigned char *>(key.constData()), size_t(key.size()), digest);
        key = QByteArray(reinterpret_cast<const char *>(digest), SHA256_DIGEST_LENGTH);
    }
    unsigned char innerPad[SHA256_CBLOCK], outerPad[SHA256_CBLOCK];
    for (int i = 0; i < SHA256_CBLOCK; ++i) {
        const unsigned char k = i < key.size() ? uchar(key.at(i)) : 0;
        innerPad[i] = k ^ 0x36;
        outerPad[i] = k ^ 0x5c;
    }
    const State inner = afterBlock(innerPad);
    const State outer = afterBlock(outerPad);

    // U1 = HMAC(password, salt || INT(1))
    unsigned char u[HashLength];
    SHA256_CTX ctx = inner.ctx;
    SHA256_Update(&ctx, salt.constData(), size_t(salt.size()));
    const unsigned char blockIndex[4] = {0, 0, 0, 1};
    SHA256_Update(&ctx, blockIndex, sizeof blockIndex);
    SHA256_Final(u, &ctx);
    hash32After(outer, u, u);

    unsigned char result[HashLength];
    std::memcpy(result, u, HashLength);
    for (int i = 1; i < iterations; ++i) {
        hash32After(inner, u, u);
        hash32After(outer, u, u);
        for (int j = 0; j < HashLength; ++j)
            result[j] ^= u[j];
    }
    OPENSSL_cleanse(innerPad, sizeof innerPad);
    OPENSSL_cleanse(outerPad, sizeof outerPad);
    return QByteArray(reinterpret_cast<const char *>(result), HashLength);
}

bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= uchar(a.at(i)) ^ uchar(b.at(i));
    return diff == 0;
}

QString encode(int iterations, const QByteArray &salt, const QByteArray &hash)
{
    return Mark + QString::number(iterations) + QLatin1Char('$') + QString::fromLatin1(salt.toBase64()) +
           QLatin1Char('$') + QString::fromLatin1(hash.toBase64());
}

} // namespace

QString enteredPassword(const QString &typed)
{
    return typed.trimmed();
}

bool isHashedPassword(const QString &stored)
{
    return stored.startsWith(Mark);
}

QString HashPassword(const QString &plain)
{
    QByteArray salt(SaltLength, Qt::Uninitialized);
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    return encode(PasswordIterations, salt, derive(enteredPassword(plain), salt, PasswordIterations));
}

PasswordCheck CheckPassword(const QString &entered, const QString &stored)
{
    const QString password = enteredPassword(entered);
    if (isHashedPassword(stored)) {
        // A damaged hashed value matches nothing; a work factor no hash of ours has is refused
        // before any work, so a damaged row cannot stall a login.
        const QStringList parts = stored.mid(Mark.size()).split(QLatin1Char('$'));
        if (parts.size() != 3)
            return {};
        bool ok = false;
        const int iterations = parts.at(0).toInt(&ok);
        if (!ok || iterations < 1 || iterations > MaxPasswordIterations)
            return {};
        const auto salt =
            QByteArray::fromBase64Encoding(parts.at(1).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        const auto hash =
            QByteArray::fromBase64Encoding(parts.at(2).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!salt || !hash || salt.decoded.isEmpty() || hash.decoded.size() != HashLength)
            return {};
        if (!sameBytes(derive(password, salt.decoded, iterations), hash.decoded))
            return {};
        return {true, iterations < PasswordIterations ? HashPassword(password) : QString()};
    }
    if (password.compare(stored.trimmed(), Qt::CaseInsensitive) != 0)
        return {};
    return {true, HashPassword(password)};
}

} // namespace shop
