#include "common/running_program.h"

#include <QCoreApplication>
#include <QFile>
#include <QSysInfo>

namespace shop
{

namespace
{

QByteArray readProcFile(const QString &path)
{
    QFile f(path);
    // Files under /proc report no size: read to the end.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The computer's current boot: a new one after every restart.
QString bootId()
{
    return QString::fromLatin1(readProcFile(QStringLiteral("/proc/sys/kernel/random/boot_id")).trimmed());
}

} // namespace

QString processStart(qint64 pid)
{
    if (pid <= 0)
        return {};
    const QByteArray stat = readProcFile(QStringLiteral("/proc/%1/stat").arg(pid));
    // "pid (name) state ppid ...": the name may hold blanks and parentheses, so the fields are
    // counted from the last ')'. The state is field 3, the start time field 22.
    const qsizetype nameEnd = stat.lastIndexOf(')');
    if (nameEnd < 0)
        return {};
    const QList<QByteArray> fields = stat.mid(nameEnd + 1).simplified().split(' ');
    if (fields.size() < 20)
        return {};
    // A process that has ended but not yet been collected by its parent (zombie, dead) runs no more.
    const QByteArray state = fields.at(0);
    if (state == "Z" || state == "X" || state == "x")
        return {};
    const QString boot = bootId();
    if (boot.isEmpty())
        return {};
    return boot + QLatin1Char('/') + QString::fromLatin1(fields.at(19));
}

ProgramIdentity thisProgram()
{
    ProgramIdentity me;
    me.host = QSysInfo::machineHostName();
    me.pid = QCoreApplication::applicationPid();
    me.started = processStart(me.pid);
    me.program = QCoreApplication::applicationName();
    return me;
}

Liveness livenessOf(const ProgramIdentity &holder)
{
    if (holder.pid <= 0 || holder.started.isEmpty() || holder.host != QSysInfo::machineHostName())
        return Liveness::Unknown;
    // Without its own start this system tells nothing about processes.
    if (processStart(QCoreApplication::applicationPid()).isEmpty())
        return Liveness::Unknown;
    // Started before the computer's last restart: gone, whatever runs under its id now.
    if (!holder.started.startsWith(bootId() + QLatin1Char('/')))
        return Liveness::Gone;
    return processStart(holder.pid) == holder.started ? Liveness::Running : Liveness::Gone;
}

} // namespace shop
