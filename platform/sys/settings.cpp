/*
 * Finds shop.ini and reads and writes its shop section. The path set last is shared by the whole
 * process, and value(), setValue() and remove() ask path() afresh on each call. A program
 * therefore has to call useShopFolder() or setPath() before them, or they work on shop.ini in the
 * current folder.
 */
#include "platform/sys/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <cstdio>
#include <utility>

namespace sys
{

namespace
{
QString &overridePath()
{
    static QString p;
    return p;
}
} // namespace

QString Settings::path()
{
    if (!overridePath().isEmpty())
        return overridePath();
    return QDir::current().absoluteFilePath(QStringLiteral("shop.ini"));
}

QString Settings::setPath(const QString &path)
{
    return std::exchange(overridePath(), path);
}

namespace
{

constexpr QFileDevice::Permissions OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Moves `from` to the new file `to`, owner-only all the way.
bool moveOwnerOnly(const QString &from, const QString &to)
{
    // A rename replaces a file already at the target, so useShopFolder() comes here only after
    // finding none there.
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return QFile::setPermissions(to, OwnerOnly);
    // Another file system: copy into a file that is owner-only before it holds the key.
    QFile in(from);
    QFile out(to);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    const QByteArray text = in.readAll();
    // The old file is removed only after the whole text is written and flushed. On a failure the
    // partial copy goes instead, and the old file stays complete.
    if (!out.setPermissions(OwnerOnly) || out.write(text) != text.size() || !out.flush()) {
        out.close();
        QFile::remove(to);
        return false;
    }
    out.close();
    QFile::remove(from);
    return true;
}

} // namespace

SettingsSource Settings::useShopFolder(const QString &shopDir, const QString &programDir)
{
    const QString own = QDir(shopDir).absoluteFilePath(QStringLiteral("shop.ini"));
    const QString old = QDir(programDir).absoluteFilePath(QStringLiteral("shop.ini"));
    // Set before any file is looked for, so that when none exists a later setValue() creates it in
    // the shop folder.
    setPath(own);
    if (QFileInfo::exists(own))
        return SettingsSource::ShopFolder;
    if (!QFileInfo(old).isFile())
        return SettingsSource::None;
    if (QFileInfo(QDir(shopDir).filePath(QStringLiteral("data/data.mdb"))).isFile() && moveOwnerOnly(old, own))
        return SettingsSource::MovedIntoShopFolder;
    setPath(old);
    return SettingsSource::BesidePrograms;
}

QString Settings::value(const char *key)
{
    QSettings s(path(), QSettings::IniFormat);
    // A missing key reads as an empty string, just like a key stored empty.
    return s.value(QStringLiteral("shop/") + QLatin1String(key)).toString();
}

void Settings::setValue(const char *key, const QString &value)
{
    const QString file = path();
    {
        QSettings s(file, QSettings::IniFormat);
        s.setValue(QStringLiteral("shop/") + QLatin1String(key), value);
        s.sync();
    }
    // The block above has ended the QSettings object, so the permissions go on the file as it was
    // finally written.
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void Settings::remove(const char *key)
{
    const QString file = path();
    {
        QSettings s(file, QSettings::IniFormat);
        s.remove(QStringLiteral("shop/") + QLatin1String(key));
        s.sync();
    }
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace sys
