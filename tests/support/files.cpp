/*
 * Hashes a file by reading it whole into memory and lists a folder's entries sorted by name, so
 * two listings compare directly.
 */
#include "tests/support/files.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

namespace testing
{

QByteArray fileHash(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

QStringList listing(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace testing
