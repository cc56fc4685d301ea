// A save on a full disk: its message says that the disk is full, besides the step that failed,
// and nothing of it stays. The engine's limit on the file's size stands for the disk: a page
// more is refused with the error a full disk gives (SQLITE_FULL), from the save's own statement.
#include "common/gift_redemption.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "tests/support/testshop.h"

#include <QtTest>
#include <sqlite3.h>

using testing::TestShop;

namespace
{

const QStringList RedemptionTables{QStringLiteral("zpxx"), QStringLiteral("hyxx"), QStringLiteral("dhd"),
                                   QStringLiteral("dhzp"), QStringLiteral("dhyl")};

shop::RedemptionTexts texts()
{
    return {QStringLiteral("错误号：0x0901"), QStringLiteral("错误号：0x0902"), QStringLiteral("错误号：0x0903"),
            QStringLiteral("错误号：0x0904"), QStringLiteral("该会员已停用。")};
}

shop::Redemption redemption()
{
    shop::Redemption r;
    r.number = QStringLiteral("DH260315102030045");
    r.memberId = QStringLiteral("1001");
    r.lines = {{QStringLiteral("Z1"), QStringLiteral("杯子"), 100, 2, 200}};
    r.operatorName = QStringLiteral("张三");
    r.date = QDate(2026, 3, 15);
    return r;
}

// A shop with a member of 500 points and five cups of 100 points.
struct Fixture {
    TestShop shop;
    Fixture()
    {
        shop.exec(QStringLiteral("INSERT INTO hyxx (id, mc, jb, zt, jf) VALUES ('1001', '王五', '1', 1, 500)"));
        shop.exec(QStringLiteral("INSERT INTO zpxx (zpid, zpmc, zpjf, zpsl) VALUES ('Z1', '杯子', 100, 5)"));
    }
};

// Every row of the tables a redemption writes.
QStringList redemptionRows(TestShop &shop)
{
    QStringList out;
    for (const QString &table : RedemptionTables)
        out << shop.dump(table);
    return out;
}

} // namespace

class tst_FullDisk : public QObject
{
    Q_OBJECT
  private slots:
    void saveOnAFullDiskSaysSo();
    void otherFailuresDoNotSpeakOfTheDisk();
};

void tst_FullDisk::saveOnAFullDiskSaysSo()
{
    Fixture f;
    TestShop &shop = f.shop;
    shop.exec(QStringLiteral("CREATE TABLE ballast (b BLOB)"));
    // The file may grow no more; the document's line needs room (a large row is written with it).
    const qint64 pages = shop.value(QStringLiteral("PRAGMA page_count")).toLongLong();
    shop.db().execScript(QStringLiteral("PRAGMA max_page_count = %1").arg(pages));
    shop.exec(QStringLiteral("CREATE TEMP TRIGGER grow AFTER INSERT ON dhzp BEGIN INSERT INTO ballast VALUES "
                             "(zeroblob(10000000)); END"));
    const QStringList before = redemptionRows(shop);

    try {
        shop::redeemGifts(shop.db(), redemption(), texts());
        QFAIL("saved on a full disk");
    } catch (const db::StepError &e) {
        QCOMPARE(e.code() & 0xff, SQLITE_FULL);
        QCOMPARE(e.stepText(), texts().lineStep + QStringLiteral("\n\n") + db::diskFullText());
    }
    QCOMPARE(redemptionRows(shop), before);
    QCOMPARE(shop.count(QStringLiteral("ballast")), 0);

    // With room again the same save goes through.
    shop.db().execScript(QStringLiteral("PRAGMA max_page_count = 1073741823"));
    QCOMPARE(shop::redeemGifts(shop.db(), redemption(), texts()).number, redemption().number);
    QCOMPARE(shop.value(QStringLiteral("SELECT zpsl FROM zpxx WHERE zpid = 'Z1'")).toDouble(), 3.0);
}

// A save that fails for another reason shows its step's text alone.
void tst_FullDisk::otherFailuresDoNotSpeakOfTheDisk()
{
    Fixture f;
    TestShop &shop = f.shop;
    shop.exec(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON dhzp BEGIN SELECT RAISE(ABORT, 'refused'); "
                             "END"));
    const QStringList before = redemptionRows(shop);
    try {
        shop::redeemGifts(shop.db(), redemption(), texts());
        QFAIL("saved past a refused line");
    } catch (const db::StepError &e) {
        QCOMPARE(e.stepText(), texts().lineStep);
    }
    QCOMPARE(redemptionRows(shop), before);
}

QTEST_GUILESS_MAIN(tst_FullDisk)
#include "tst_full_disk.moc"
