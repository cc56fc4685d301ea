/*
 * Hands a file or an address to the desktop's handler. openSafe() passes a target on to open()
 * only when isSafeTarget() accepts it, while open() by itself asks only for a text that is not
 * empty and forms a valid URL.
 */
#include "platform/sys/shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace sys
{

namespace
{
Shell::Hook &hook()
{
    static Shell::Hook h;
    return h;
}

QUrl toUrl(const QString &target)
{
    // An existing path is tried first, so a relative file name becomes an absolute file URL and
    // not a URL without a scheme.
    if (QFileInfo::exists(target))
        return QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath());
    return QUrl(target);
}
} // namespace

void Shell::setHook(Hook h)
{
    hook() = std::move(h);
}

bool Shell::open(const QString &target)
{
    const QString t = target.trimmed();
    if (t.isEmpty())
        return false;
    if (hook()) {
        // The hook gets the trimmed text before the URL check, so it also receives targets that
        // form no valid URL.
        hook()(t);
        return true;
    }
    const QUrl url = toUrl(t);
    if (!url.isValid())
        return false;
    QDesktopServices::openUrl(url);
    return true;
}

bool Shell::isWebAddress(const QString &target)
{
    const QUrl url(target.trimmed());
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

bool Shell::isSafeTarget(const QString &target)
{
    const QString t = target.trimmed();
    if (t.isEmpty())
        return false;
    if (isWebAddress(t))
        return true;
    const QFileInfo info(t);
    return info.exists() && info.isFile() && !info.isSymLink() && !info.isExecutable();
}

bool Shell::openSafe(const QString &target)
{
    if (!isSafeTarget(target))
        return false;
    return open(target);
}

} // namespace sys
