// The backup of the demo shop while the till commits a row every 50 ms, as the maintenance
// window and the backup timer run it.
#include "bench/harness.h"
#include "platform/db/backup.h"
#include "platform/db/query.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <chrono>
#include <thread>

BENCH_PAIR(BackupBesideAWriter,
           [](benchmark::internal::Benchmark *b) { b->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime(); })
{
    // Leaves before the writer thread is started, so there is nothing to stop or join on this
    // path.
    if (shop.variant == bench::Variant::Plain) {
        state.SkipWithError("a backup copies the encrypted shop only");
        return;
    }
    const QString target = QDir(shop.folder).filePath(QStringLiteral("bench-backup.dbak"));
    std::atomic<bool> copying{true};
    std::atomic<int> commits{0};
    std::thread till([&] {
        // The writer has its own connection, apart from the backup's.
        auto c = shop.open();
        while (copying) {
            db::exec(*c, QStringLiteral("INSERT INTO rz (sj, czy, nr) VALUES ('2026-03-15 10:00:00', '收银', '结账')"));
            ++commits;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        // Takes out the rows inserted above, found by their three fixed values, once the loop has
        // ended.
        db::exec(*c,
                 QStringLiteral("DELETE FROM rz WHERE czy = '收银' AND nr = '结账' AND sj = '2026-03-15 10:00:00'"));
    });
    for (auto _ : state) {
        // Lies inside the timed loop, so removing the last copy counts too.
        QFile::remove(target);
        db::backupFile(shop.database, shop.cipher.key, target);
    }
    // Must come before join(), or the writer would loop forever. It may notice up to 50 ms late;
    // after join() the commit count is final.
    copying = false;
    till.join();
    state.counters["commits"] = commits.load();
    state.counters["file_MB"] = double(QFileInfo(target).size()) / (1024 * 1024);
    QFile::remove(target);
}
