#include "common/password.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace shop {

namespace {

const QString Mark = QStringLiteral("pbkdf2$sha256$");
constexpr int Iterations = 20000;
constexpr int SaltLength = 16;
constexpr int HashLength = 32;
// Stored values come from the database: refuse work factors no hash of ours has, so a damaged
// row cannot stall a login.
constexpr int MaxIterations = 10'000'000;

QByteArray derive(const QString &plain, const QByteArray &salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, plain.toUtf8(), salt, iterations,
                                              HashLength);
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

bool isHashedPassword(const QString &stored) { return stored.startsWith(Mark); }

QString HashPassword(const QString &plain)
{
    QByteArray salt(SaltLength, Qt::Uninitialized);
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    return encode(Iterations, salt, derive(plain, salt, Iterations));
}

PasswordCheck CheckPassword(const QString &entered, const QString &stored)
{
    if (isHashedPassword(stored)) {
        // A damaged hashed value matches nothing.
        const QStringList parts = stored.mid(Mark.size()).split(QLatin1Char('$'));
        if (parts.size() != 3)
            return {};
        bool ok = false;
        const int iterations = parts.at(0).toInt(&ok);
        if (!ok || iterations < 1 || iterations > MaxIterations)
            return {};
        const auto salt = QByteArray::fromBase64Encoding(parts.at(1).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        const auto hash = QByteArray::fromBase64Encoding(parts.at(2).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!salt || !hash || salt.decoded.isEmpty() || hash.decoded.size() != HashLength)
            return {};
        return {sameBytes(derive(entered, salt.decoded, iterations), hash.decoded), {}};
    }
    if (entered.compare(stored, Qt::CaseInsensitive) != 0)
        return {};
    return {true, HashPassword(entered)};
}

} // namespace shop
