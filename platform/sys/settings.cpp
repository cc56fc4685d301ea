#include "platform/sys/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>

namespace sys {

namespace {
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
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("shop.ini"));
}

void Settings::setPath(const QString &path) { overridePath() = path; }

QString Settings::value(const char *key)
{
    QSettings s(path(), QSettings::IniFormat);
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
