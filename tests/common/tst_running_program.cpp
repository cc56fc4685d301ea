// Which program holds a shown number, and whether it still runs: a process id alone is not
// enough (it is given again once its process has ended), nor across a restart of the computer.
#include "common/running_program.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSysInfo>
#include <QtTest>
#include <cstdio>

class tst_RunningProgram : public QObject
{
    Q_OBJECT
  private slots:
    void thisProgram();
    void liveness_data();
    void liveness();
    void anotherProcessRunsUntilKilled();
};

void tst_RunningProgram::thisProgram()
{
    const shop::ProgramIdentity me = shop::thisProgram();
    QCOMPARE(me.pid, QCoreApplication::applicationPid());
    QCOMPARE(me.host, QSysInfo::machineHostName());
    QCOMPARE(me.program, QCoreApplication::applicationName());
    // "<boot id>/<start ticks>", the same each time it is read.
    QVERIFY2(me.started.contains(QLatin1Char('/')), qPrintable(me.started));
    QCOMPARE(shop::processStart(me.pid), me.started);
    QCOMPARE(shop::processStart(0), QString());
}

void tst_RunningProgram::liveness_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<qint64>("pid");
    QTest::addColumn<QString>("started");
    QTest::addColumn<int>("liveness");
    const shop::ProgramIdentity me = shop::thisProgram();
    const QString boot = me.started.section(QLatin1Char('/'), 0, 0);
    const QString ticks = me.started.section(QLatin1Char('/'), 1);
    QTest::newRow("this program") << me.host << me.pid << me.started << int(shop::Liveness::Running);
    QTest::newRow("its process id, started at another time")
        << me.host << me.pid << boot + QLatin1Char('/') + QString::number(ticks.toLongLong() + 1)
        << int(shop::Liveness::Gone);
    QTest::newRow("its process id, before a restart")
        << me.host << me.pid << QStringLiteral("00000000-0000-0000-0000-000000000000/") + ticks
        << int(shop::Liveness::Gone);
    QTest::newRow("another computer") << QStringLiteral("another-computer") << me.pid << me.started
                                      << int(shop::Liveness::Unknown);
    QTest::newRow("no start recorded") << me.host << me.pid << QString() << int(shop::Liveness::Unknown);
    QTest::newRow("no process id recorded") << me.host << qint64(0) << me.started << int(shop::Liveness::Unknown);
}

void tst_RunningProgram::liveness()
{
    QFETCH(QString, host);
    QFETCH(qint64, pid);
    QFETCH(QString, started);
    QFETCH(int, liveness);
    QCOMPARE(int(shop::livenessOf({host, pid, started, QStringLiteral("POS")})), liveness);
}

// Another process (this test program started again, waiting) runs while it runs; killed, it
// is gone, and its process id alone tells nothing any more.
void tst_RunningProgram::anotherProcessRunsUntilKilled()
{
    QProcess other;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("SHOP_TEST_WAIT"), QStringLiteral("1"));
    other.setProcessEnvironment(env);
    other.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(other.waitForReadyRead(60000));
    QCOMPARE(other.readAllStandardOutput(), QByteArray("waiting"));
    const shop::ProgramIdentity holder{QSysInfo::machineHostName(), other.processId(),
                                       shop::processStart(other.processId()), QStringLiteral("POS")};
    QVERIFY(!holder.started.isEmpty());
    QVERIFY(holder.started != shop::thisProgram().started);
    QCOMPARE(shop::livenessOf(holder), shop::Liveness::Running);
    other.kill();
    QVERIFY(other.waitForFinished(60000));
    QCOMPARE(shop::processStart(holder.pid), QString());
    QCOMPARE(shop::livenessOf(holder), shop::Liveness::Gone);
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Started as the other process: waits until killed (or until its input closes).
    if (qEnvironmentVariableIsSet("SHOP_TEST_WAIT")) {
        std::fputs("waiting", stdout);
        std::fflush(stdout);
        while (std::getchar() != EOF) {
        }
        return 0;
    }
    tst_RunningProgram test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_running_program.moc"
