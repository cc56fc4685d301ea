/*
 * Takes the first adapter, loopback aside, whose address is six two-digit hexadecimal bytes and
 * not all zeros; MacAdrress stays empty when none qualifies.
 */
#include "platform/sys/macaddress.h"

#include <QNetworkInterface>
#include <QRegularExpression>

namespace sys
{

TMacAdressInfo::TMacAdressInfo()
{
    static const QRegularExpression sixBytes(QStringLiteral("^([0-9A-F]{2}[:-]){5}[0-9A-F]{2}$"));
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &nic : interfaces) {
        if (nic.flags().testFlag(QNetworkInterface::IsLoopBack) || nic.type() == QNetworkInterface::Loopback)
            continue;
        // Upper case comes first because the pattern accepts only A-F: 00:1a:2b:3c:4d:5e ends as
        // 00-1A-2B-3C-4D-5E.
        const QString address = nic.hardwareAddress().toUpper();
        if (!sixBytes.match(address).hasMatch() || address == QLatin1String("00:00:00:00:00:00"))
            continue;
        MacAdrress = QString(address).replace(QLatin1Char(':'), QLatin1Char('-'));
        return;
    }
}

} // namespace sys
