#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace testing
{

// SHA-256 of a file's bytes (empty when it cannot be read): for "the file is unchanged".
QByteArray fileHash(const QString &path);
// Every entry of a folder, hidden ones included, by name: for "nothing was written beside it".
QStringList listing(const QString &folder);

} // namespace testing
