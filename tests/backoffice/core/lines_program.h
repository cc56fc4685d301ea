#pragma once
// Another back office of the shop that enters documents and is then really stopped: the test
// program started again with SHOP_TEST_LINES_DB set. Its main() calls runLinesProgram() first.
#include "backoffice/core/logic/working_lines.h"
#include "common/docno.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/sys/clock.h"
#include "tests/support/testshop.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>
#include <cstdio>
#include <optional>

namespace testing
{

// The other program: it shows a number for each document of `documents` ("CJ:in:G1:3;LS:out:G2:2":
// the kind by its prefix, how its lines reserve, a goods item and its quantity; "CJ" alone: a
// number shown and no line) as its window would, enters the line under it, prints the numbers
// and then waits until it is killed.
class LinesProgram
{
  public:
    LinesProgram(TestShop &shop, const QString &documents)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("SHOP_TEST_LINES_DB"), shop.databasePath());
        env.insert(QStringLiteral("SHOP_TEST_LINES_KEY"), QString::fromLatin1(shop.key()));
        env.insert(QStringLiteral("SHOP_TEST_LINES"), documents);
        m_process.setProcessEnvironment(env);
        m_process.start(QCoreApplication::applicationFilePath(), {});
        QByteArray out;
        while (!out.endsWith('\n') && m_process.waitForReadyRead(60000))
            out += m_process.readAllStandardOutput();
        if (!out.startsWith("numbers "))
            qFatal("the other program did not enter its documents: %s%s", out.constData(),
                   m_process.readAllStandardError().constData());
        m_numbers = QString::fromLatin1(out.mid(8).trimmed()).split(QLatin1Char(','));
        m_pid = m_process.processId();
    }
    ~LinesProgram() { kill(); }
    LinesProgram(const LinesProgram &) = delete;
    LinesProgram &operator=(const LinesProgram &) = delete;

    QStringList numbers() const { return m_numbers; }
    qint64 pid() const { return m_pid; } // also once it is gone

    // Stops it as a power cut or `kill -9` does (nothing of it runs on), and waits until it is gone.
    void kill()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.kill();
        m_process.waitForFinished(60000);
    }

  private:
    QProcess m_process;
    QStringList m_numbers;
    qint64 m_pid = 0;
};

// Runs the other program when this test program was started as one (see LinesProgram) and
// returns its exit code; nothing otherwise.
inline std::optional<int> runLinesProgram(int argc, char *argv[])
{
    if (!qEnvironmentVariableIsSet("SHOP_TEST_LINES_DB"))
        return std::nullopt;
    QCoreApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("POS"));
    try {
        db::Connection c(qEnvironmentVariable("SHOP_TEST_LINES_DB"), qgetenv("SHOP_TEST_LINES_KEY"));
        QStringList numbers;
        for (const QString &document : qEnvironmentVariable("SHOP_TEST_LINES").split(QLatin1Char(';'))) {
            const QStringList part = document.split(QLatin1Char(':'));
            const shop::DocumentKind *kind = nullptr;
            for (const shop::DocumentKind &k : shop::AllKinds)
                if (!kind && part.at(0) == QLatin1String(k.prefix))
                    kind = &k;
            lines::NewLine line;
            line.dh = shop::previewDocumentNumber(c, *kind);
            numbers << line.dh;
            if (part.size() < 4)
                continue; // a window that shows its number and has no line yet
            const bool sale = part.at(0) == QLatin1String("LS") || part.at(0) == QLatin1String("PF");
            if (sale)
                line.bz = part.at(0);
            line.spid = part.at(2);
            line.spmc = part.at(2);
            line.dw = QStringLiteral("个");
            line.quantity = part.at(3).toDouble();
            line.priceColumn = sale ? lines::PriceColumn::Sale : lines::PriceColumn::Purchase;
            line.price = 2;
            line.rq = sys::Clock::today();
            line.czy = QStringLiteral("张三");
            lines::addLine(c, line,
                           part.at(1) == QLatin1String("in") ? lines::Direction::StockIn : lines::Direction::StockOut);
        }
        std::printf("numbers %s\n", qPrintable(numbers.join(QLatin1Char(','))));
        std::fflush(stdout);
        // Waits to be killed (or for the test program to end, which closes its input).
        while (std::getchar() != EOF) {
        }
        return 0;
    } catch (const db::Error &e) {
        std::fprintf(stderr, "%s\n", e.message().toUtf8().constData());
        return 1;
    }
}

} // namespace testing
