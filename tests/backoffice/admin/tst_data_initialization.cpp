/*
 * Checks admin::initializeData(), which wipes or resets shop data in five modes, first by direct
 * calls and then through MaintenanceWindow. Typically a test fills a fresh TestShop by seed(),
 * takes text dumps of tables, runs one mode and compares: tables the mode must leave alone have to
 * match their dump, the others are checked by value. The failure tests compare AllTables to show
 * that a refused run leaves no trace. Window tests steer the message boxes by shop.answer and the
 * password dialog by the modal hook. Operator text and id outlive a test, so cleanup() clears
 * them.
 */
#include "backoffice/admin/logic/maintenance_save.h"
#include "backoffice/admin/maintenance_window.h"
#include "backoffice/core/logic/data_module.h"
#include "common/password.h"
#include "common/session.h"
#include "platform/db/error.h"
#include "platform/ui/modal.h"
#include "tests/support/testshop.h"
#include "tests/support/ui/widgets.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QtTest>

using testing::child;
using testing::TestShop;

namespace
{

// Documents, their lines and two statistics tables. The tests of modes 0 to 3 list them whole
// among the untouched tables; the date range test names its tables one by one, because that mode
// removes rows from some of them.
const QStringList DocumentTables = {"jhd",    "jhsp",  "thd",    "thsp",  "lsxsd", "lsxssp",   "pfxsd",
                                    "pfxssp", "xsthd", "xsthsp", "kcdbd", "dbsp",  "tempspbd", "tempyyfx"};
// Compared where nothing at all may change, after a refusal, a cancel or an error. It repeats
// DocumentTables, so a table added there belongs here as well.
const QStringList AllTables = {"bf",    "rz",     "czy",   "qx",   "gsxx",     "spxx",    "kc",    "ghsxx",
                               "khxx",  "ygxx",   "hyxx",  "zpxx", "yhzh",     "fylx",    "tmp",   "tempxsph",
                               "jhd",   "jhsp",   "thd",   "thsp", "lsxsd",    "lsxssp",  "pfxsd", "pfxssp",
                               "xsthd", "xsthsp", "kcdbd", "dbsp", "tempspbd", "tempyyfx"};

struct Seeded {
    qint64 mainStore = 0;
    qint64 secondStore = 0;
};

// A shop in business: goods with stock (a zero and a negative row among it), balances,
// points, gifts, accounts, operators, employees, log rows, documents inside and outside
// 2026-03-01 .. 2026-03-10, statistics rows and unsaved lines.
Seeded seed(TestShop &shop)
{
    Seeded s;
    s.mainStore = shop.defaultWarehouse();
    s.secondStore = shop.addWarehouse(QStringLiteral("二号库"));
    shop.addGoods(QStringLiteral("A"), QStringLiteral("苹果"), 10, 6);
    shop.addGoods(QStringLiteral("B"), QStringLiteral("香蕉"), 8, 4);
    shop.addGoods(QStringLiteral("C"), QStringLiteral("橙子"), 5, 2.5);
    // No WHERE: all goods get the same values. scjj must be non-zero for the opening stock test to
    // see it cleared, and dw, ggxh and ys come back in the opening rows.
    shop.exec(QStringLiteral("UPDATE spxx SET scjj = 5, dw = '斤', ggxh = '大', ys = '红'"));
    // The four rows cover the cases of the opening stock mode: A has 5 in one store and 0 in the
    // other, B has -2, C has 3. Three are non-zero, so three rows of kc stay and three opening
    // rows are made.
    shop.setStock(QStringLiteral("A"), s.mainStore, 5, 6);
    shop.setStock(QStringLiteral("A"), s.secondStore, 0, 6);
    shop.setStock(QStringLiteral("B"), s.mainStore, -2, 4);
    shop.setStock(QStringLiteral("C"), s.secondStore, 3, 2.5);

    const qint64 supplier = shop.addSupplier(QStringLiteral("甲供应"));
    shop.exec(QStringLiteral("UPDATE ghsxx SET lwje = 100, pl = 3"));
    const qint64 customer = shop.addCustomer(QStringLiteral("乙客户"));
    shop.exec(QStringLiteral("UPDATE khxx SET lwje = 30, mrkh = 0"));
    shop.exec(QStringLiteral("INSERT INTO hyxx (id, mc, jf) VALUES ('H1', '会员甲', 88)"));
    shop.exec(QStringLiteral("INSERT INTO zpxx (zpid, zpmc, zpjf, zpsl) VALUES ('Z1', '雨伞', 100, 9)"));
    // First 500 on the account that is there already, then a second account with 1000, so that
    // zeroing has to reach more than one row.
    shop.exec(QStringLiteral("UPDATE yhzh SET zje = 500"));
    shop.exec(QStringLiteral("INSERT INTO yhzh (kmlb, kmmc, zje, bz) VALUES ('全部银行合计 ', '工商银行', 1000, '')"));
    shop.exec(QStringLiteral("INSERT INTO fylx (lxmc, fyfx, bz) VALUES ('房租', 0, '')"));
    shop.addOperator(QStringLiteral("05"), QStringLiteral("小赵"), QStringLiteral("x"), {"11111", "", "", "", "", ""});
    shop.addOperator(QStringLiteral("06"), QStringLiteral("小钱"), QStringLiteral("y"));
    shop.exec(QStringLiteral("INSERT INTO qx (czyid, cggl, xsgl, kcgl, tjbb, rcgl, qtcz) VALUES "
                             "('99', '1', '1', '1', '1', '1', '1')"));
    const qint64 handler = shop.addEmployee(QStringLiteral("小王"));
    shop.addEmployee(QStringLiteral("小李"));
    shop.exec(QStringLiteral("UPDATE czy SET mm = 'adminpw' WHERE id = '01'"));
    shop.exec(QStringLiteral("UPDATE bf SET zdbf = 1, sj = 6, lj = '/b.dbak'"));
    shop.exec(QStringLiteral("INSERT INTO rz (sj, czy, nr) VALUES ('2026-03-01 08:00:00', '小赵', '登录'), "
                             "('2026-03-02 08:00:00', '小钱', '登录')"));

    // Statements take by index the parameters they name: p[0] is the supplier :g, p[1] the
    // customer :k, p[2] and p[3] the warehouses :c and :c2, p[4] the employee :j. Inserting an
    // entry in the middle would shift the later ones.
    const testing::Params p = {
        {"g", supplier}, {"k", customer}, {"c", s.mainStore}, {"c2", s.secondStore}, {"j", handler}};
    // From here on a document dated inside the range is paired with one outside where the date
    // range mode must choose: CJ1 on 03-05 goes, CJ2 on 02-15 stays.
    shop.exec(QStringLiteral("INSERT INTO jhd (id, ghs, ck, jhrq, yfje, sfje, jbr, bz, czy) VALUES "
                             "('CJ1', :g, :c, '2026-03-05', 60, 60, :j, '', 'x'), "
                             "('CJ2', :g, :c, '2026-02-15', 12, 12, :j, '', 'x')"),
              {p[0], p[2], p[4]});
    shop.exec(QStringLiteral("INSERT INTO jhsp (jhid, spid, dj, sl, zje) VALUES ('CJ1', 'A', 6, 10, 60), "
                             "('CJ2', 'B', 4, 3, 12)"));
    // LS1 lies on the first day of the range and LS2 one day past its end, so a wrong comparison
    // at either bound shows.
    shop.exec(QStringLiteral("INSERT INTO lsxsd (id, kh, ck, xsrq, yfje, sfje, jbr, bz, czy) VALUES "
                             "('LS1', :k, :c, '2026-03-01', 20, 20, :j, '', 'x'), "
                             "('LS2', :k, :c, '2026-03-11', 10, 10, :j, '', 'x')"),
              {p[1], p[2], p[4]});
    shop.exec(QStringLiteral("INSERT INTO lsxssp (xsid, spid, dj, sl, zje) VALUES ('LS1', 'A', 10, 2, 20), "
                             "('LS2', 'A', 10, 1, 10)"));
    // DB1 lies on the last day, 2026-03-10, which still belongs to the range.
    shop.exec(
        QStringLiteral("INSERT INTO kcdbd (id, dcck, drck, dbrq, jbr, bz, czy) VALUES "
                       "('DB1', :c, :c2, '2026-03-10', :j, '', 'x'), ('DB2', :c, :c2, '2026-01-01', :j, '', 'x')"),
        {p[2], p[3], p[4]});
    shop.exec(QStringLiteral("INSERT INTO dbsp (dbid, spid, sl) VALUES ('DB1', 'A', 1), ('DB2', 'C', 2)"));
    shop.exec(QStringLiteral("INSERT INTO xsthd (id, kh, ck, xsrq, yfje, sfje, jbr, bz, czy) VALUES "
                             "('XT1', :k, :c, '2026-03-06', -10, -10, :j, '', 'x'), "
                             "('XT2', :k, :c, '2026-03-20', -10, -10, :j, '', 'x')"),
              {p[1], p[2], p[4]});
    shop.exec(QStringLiteral("INSERT INTO xsthsp (xsid, spid, dj, sl, zje) VALUES ('XT1', 'A', 10, 1, 10), "
                             "('XT2', 'A', 10, 1, 10)"));
    // In the range but without a partner outside it: the date range mode has to leave thd and
    // pfxsd alone.
    shop.exec(QStringLiteral("INSERT INTO thd (id, ghs, ck, thrq, yfje, sfje, jbr, bz, czy) VALUES "
                             "('CT1', :g, :c, '2026-03-05', -6, -6, :j, '', 'x')"),
              {p[0], p[2], p[4]});
    shop.exec(QStringLiteral("INSERT INTO thsp (thid, spid, dj, sl, zje) VALUES ('CT1', 'A', 6, 1, 6)"));
    shop.exec(QStringLiteral("INSERT INTO pfxsd (id, kh, ck, xsrq, yfje, sfje, jbr, bz, czy) VALUES "
                             "('PF1', :k, :c, '2026-03-05', 8, 8, :j, '', 'x')"),
              {p[1], p[2], p[4]});
    shop.exec(QStringLiteral("INSERT INTO pfxssp (xsid, spid, dj, sl, zje) VALUES ('PF1', 'B', 8, 1, 8)"));
    shop.exec(
        QStringLiteral("INSERT INTO tempspbd (rq, spid, spmc, cg, czy) VALUES ('2026-03-05', 'A', '苹果', 10, 'x'), "
                       "('2026-02-01', 'B', '香蕉', 3, 'x')"));
    shop.exec(
        QStringLiteral("INSERT INTO tempxsph (bz, djh, kdrq, spid, sl) VALUES ('xs', 'LS1', '2026-03-05', 'A', 2), "
                       "('CJ', 'CJ2', '2026-02-01', 'B', 3)"));
    shop.exec(QStringLiteral("INSERT INTO tempyyfx (rq, xssl, xsje) VALUES ('2026-03-05', 2, 20)"));
    // Working rows that must be gone after a successful run, whatever the mode.
    shop.exec(QStringLiteral(
        "INSERT INTO tmp (dh, idate, tag, spid, sl) VALUES ('LS9', '1', 1, 'A', 1), ('CJ9', '2', 0, 'B', 1)"));
    return s;
}

QMap<QString, QStringList> dumpAll(TestShop &shop, const QStringList &tables)
{
    QMap<QString, QStringList> out;
    for (const QString &t : tables)
        out[t] = shop.dump(t);
    return out;
}

QStringList column(TestShop &shop, const QString &sql)
{
    QStringList out;
    for (const QVariantList &row : shop.rows(sql))
        out << row.value(0).toString();
    return out;
}

// Fills the fields for all modes at once; a test changes just what it varies. The range runs from
// 2026-03-01 to 2026-03-10 and matches the dates in seed().
admin::InitRequest request(int mode)
{
    admin::InitRequest r;
    r.mode = mode;
    r.handlerName = QStringLiteral("小王");
    r.from = QDate(2026, 3, 1);
    r.to = QDate(2026, 3, 10);
    r.adminPassword = QStringLiteral("NewAdmin1");
    return r;
}

} // namespace

class TestAdminInit : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    // The part after the colon is what the tests expect as the operator in log and opening rows.
    void init() { shop::setOperatorText(QStringLiteral("操作员:系统管理员")); }
    // Runs after a failed test too, so the operator does not leak into the next one.
    void cleanup()
    {
        shop::setOperatorText(QString());
        shop::setOperatorId(QString());
    }

    void keepBasicsZeroesStockBalancesAndGifts()
    {
        TestShop shop;
        seed(shop);
        // kc is among the untouched tables although the stock total spxx.kc is checked for zero
        // below: this mode clears the total and leaves the rows per warehouse.
        const QStringList untouched =
            QStringList{"kc", "ghsxx", "khxx", "hyxx", "czy", "qx", "ygxx", "fylx", "gsxx", "bf", "tempxsph"} +
            DocumentTables;
        const auto before = dumpAll(shop, untouched);
        const int logRows = shop.count(QStringLiteral("rz"));
        QVector<int> progress;
        admin::initializeData(shop.db(), request(admin::KeepBasics), [&](int p) { progress << p; });

        QCOMPARE(dumpAll(shop, untouched), before);
        QCOMPARE(shop.count(QStringLiteral("spxx"), QStringLiteral("kc <> 0")), 0);
        // Row counts next to the zero checks prove that values were cleared and rows not deleted;
        // an empty table would pass the zero check alone.
        QCOMPARE(shop.count(QStringLiteral("spxx")), 3);
        QCOMPARE(shop.count(QStringLiteral("yhzh"), QStringLiteral("zje <> 0")), 0);
        QCOMPARE(shop.count(QStringLiteral("yhzh")), 2);
        QCOMPARE(shop.value(QStringLiteral("SELECT zpsl FROM zpxx WHERE zpid = 'Z1'")).toDouble(), 0.0);
        QCOMPARE(shop.count(QStringLiteral("tmp")), 0);
        QCOMPARE(shop.count(QStringLiteral("rz")), logRows + 1);
        QCOMPARE(shop.value(QStringLiteral("SELECT nr FROM rz ORDER BY rowid DESC LIMIT 1")).toString(),
                 QStringLiteral("系统初始化：保留基本信息"));
        QVERIFY(!progress.isEmpty());
        // Progress has to end at 100 and may repeat a value but not step back, as is_sorted
        // accepts equal neighbours.
        QCOMPARE(progress.last(), 100);
        QVERIFY(std::is_sorted(progress.begin(), progress.end()));
    }

    // The amount of an opening row is money: the price times the stock, rounded to the cent.
    void openingStockAmountsAreRoundedToTheCent()
    {
        // Uses no seed(): 0.1 and 3 are chosen because their product in binary doubles is
        // 0.30000000000000004. The query below confirms it, so the exact zje = 0.3 can match only
        // a rounded amount.
        TestShop shop;
        shop.addGoods(QStringLiteral("D"), QStringLiteral("铅笔"), 1, 0.1);
        shop.setStock(QStringLiteral("D"), shop.defaultWarehouse(), 3, 0.1);
        QVERIFY(shop.value(QStringLiteral("SELECT 0.1 * 3 <> 0.3")).toBool()); // what an unrounded product stores
        admin::initializeData(shop.db(), request(admin::OpeningStock));
        QCOMPARE(shop.count(QStringLiteral("tempxsph"), QStringLiteral("spid = 'D' AND zje = 0.3 AND sl = 3")), 1);
    }

    void openingStockKeepsNonZeroStockAsOpeningRows()
    {
        TestShop shop;
        const Seeded s = seed(shop);
        // Here zpxx is untouched, where the keep basics mode sets the gift stock to 0, and
        // tempxsph is left out because this mode refills it.
        const QStringList untouched = QStringList{"czy", "qx", "ygxx", "fylx", "gsxx", "bf", "zpxx"} + DocumentTables;
        const auto before = dumpAll(shop, untouched);
        const int logRows = shop.count(QStringLiteral("rz"));
        admin::initializeData(shop.db(), request(admin::OpeningStock));

        QCOMPARE(dumpAll(shop, untouched), before);
        QCOMPARE(shop.count(QStringLiteral("ghsxx"), QStringLiteral("lwje <> 0")), 0);
        QCOMPARE(shop.count(QStringLiteral("ghsxx"), QStringLiteral("pl = 3")), 2);
        QCOMPARE(shop.count(QStringLiteral("khxx"), QStringLiteral("lwje <> 0")), 0);
        QCOMPARE(shop.value(QStringLiteral("SELECT jf FROM hyxx WHERE id = 'H1'")).toDouble(), 0.0);
        QCOMPARE(shop.count(QStringLiteral("yhzh"), QStringLiteral("zje <> 0")), 0);
        QCOMPARE(shop.count(QStringLiteral("spxx"), QStringLiteral("scjj <> 0")), 0);
        // The total stock stays as it was; only the stock rows with a quantity stay.
        QCOMPARE(column(shop, QStringLiteral("SELECT kc FROM spxx ORDER BY id")), (QStringList{"5", "-2", "3"}));
        // Prints a row as goods@warehouse=quantity. A's row of 0 in the second warehouse has to be
        // missing, while the negative one of B stays.
        QCOMPARE(column(shop, QStringLiteral("SELECT printf('%s@%d=%g', spid, ck, sl) FROM kc ORDER BY spid, ck")),
                 (QStringList{QStringLiteral("A@%1=5").arg(s.mainStore), QStringLiteral("B@%1=-2").arg(s.mainStore),
                              QStringLiteral("C@%1=3").arg(s.secondStore)}));
        // One opening row per kept stock row, and nothing else.
        const auto rows = shop.rows(QStringLiteral(
            "SELECT bz, djh IS NULL, kdrq, spid, spmc, dw, ggxh, ys, dj, sl, zje, lr, jbr, czy, ck, ywf FROM tempxsph "
            "ORDER BY spid"));
        QCOMPARE(rows.size(), 3);
        // zje is dj times sl: 6 x 5 = 30, 4 x -2 = -8, 2.5 x 3 = 7.5. The date is not taken from
        // the request, whose range ends on 03-10; the handler is, and the warehouse appears by
        // name. The two older rows of tempxsph have to be gone.
        const QVariantList expected[3] = {
            {"cj", 1, "2026-03-15", "A", "苹果", "斤", "大", "红", 6.0, 5.0, 30.0, 0.0, "小王", "系统管理员", "主仓库",
             "期初建帐（系统初始）"},
            {"cj", 1, "2026-03-15", "B", "香蕉", "斤", "大", "红", 4.0, -2.0, -8.0, 0.0, "小王", "系统管理员", "主仓库",
             "期初建帐（系统初始）"},
            {"cj", 1, "2026-03-15", "C", "橙子", "斤", "大", "红", 2.5, 3.0, 7.5, 0.0, "小王", "系统管理员", "二号库",
             "期初建帐（系统初始）"},
        };
        // Compared cell by cell so a failure names its row and column; the size check comes first
        // because it guards the indexing.
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(rows[i].size(), expected[i].size());
            for (int c = 0; c < expected[i].size(); ++c)
                QVERIFY2(rows[i][c] == expected[i][c],
                         qPrintable(QStringLiteral("row %1 column %2: %3").arg(i).arg(c).arg(rows[i][c].toString())));
        }
        QCOMPARE(shop.count(QStringLiteral("rz")), logRows + 1);
        QCOMPARE(shop.rows(QStringLiteral("SELECT sj, czy, nr FROM rz ORDER BY rowid DESC LIMIT 1")).value(0),
                 (QVariantList{"2026-03-15 10:20:30", "系统管理员",
                               "系统初始化: 保留基本信息，并将不为零的商品转为期初建帐"}));
        QCOMPARE(shop.count(QStringLiteral("tmp")), 0);
    }

    void deletingAllKeepsOnlyTheSeedRows_data()
    {
        QTest::addColumn<int>("mode");
        // Both modes must leave the same tables behind, apart from the administrator's password
        // and the text of the log row.
        QTest::newRow("keep closings (2)") << int(admin::KeepClosings);
        QTest::newRow("delete all, new administrator password (3)") << int(admin::ClearAll);
    }
    void deletingAllKeepsOnlyTheSeedRows()
    {
        QFETCH(int, mode);
        TestShop shop;
        seed(shop);
        // These tables keep their rows even in ClearAll; the rest of the test covers the tables
        // that are emptied or cut back to their start rows.
        const QStringList untouched = QStringList{"spxx", "kc", "hyxx", "zpxx", "tempxsph"} + DocumentTables;
        const auto before = dumpAll(shop, untouched);
        admin::initializeData(shop.db(), request(mode));

        QCOMPARE(dumpAll(shop, untouched), before);
        QCOMPARE(shop.rows(QStringLiteral("SELECT id, zdbf, sj, lj FROM bf")), (QVector<QVariantList>{{1, 0, 0, ""}}));
        QCOMPARE(column(shop, QStringLiteral("SELECT id FROM czy")), QStringList{"01"});
        QCOMPARE(column(shop, QStringLiteral("SELECT czyid FROM qx")), QStringList{"01"});
        const QString adminPassword = shop.value(QStringLiteral("SELECT mm FROM czy WHERE id = '01'")).toString();
        // The new password is stored in another form than typed, so it is checked by
        // CheckPassword(); KeepClosings must leave the seeded text as it was.
        if (mode == admin::ClearAll) {
            QVERIFY(adminPassword != QStringLiteral("NewAdmin1"));
            QVERIFY(CheckPassword(QStringLiteral("NewAdmin1"), adminPassword).match);
        } else {
            QCOMPARE(adminPassword, QStringLiteral("adminpw"));
        }
        QCOMPARE(column(shop, QStringLiteral("SELECT lxmc FROM fylx ORDER BY lxmc")),
                 (QStringList{"商品报损支出", "商品报溢收入"}));
        QCOMPARE(shop.rows(QStringLiteral("SELECT ghsmc, lwje, pl FROM ghsxx")),
                 (QVector<QVariantList>{{"普通供货商", 0.0, 1}}));
        QCOMPARE(shop.rows(QStringLiteral("SELECT id, khmc, lwje, mrkh FROM khxx")),
                 (QVector<QVariantList>{{11, "普通客户", 0.0, 1}}));
        // The old log rows are gone and the run's own entry is the single one left, so it has to
        // be written after the log is emptied.
        QCOMPARE(shop.rows(QStringLiteral("SELECT sj, czy, nr FROM rz")),
                 (QVector<QVariantList>{{"2026-03-15 10:20:30", "系统管理员",
                                         QStringLiteral("系统初始化：") + admin::initModeText(mode)}}));
        QCOMPARE(column(shop, QStringLiteral("SELECT ygmc FROM ygxx")), QStringList{"默认员工"});
        QCOMPARE(shop.rows(QStringLiteral("SELECT id, kmmc, zje FROM yhzh")),
                 (QVector<QVariantList>{{1, "现金", 0.0}}));
        QCOMPARE(shop.count(QStringLiteral("gsxx"), QStringLiteral("id = 1")), 0);
        QCOMPARE(shop.count(QStringLiteral("tmp")), 0);
    }

    void clearingTheAdministratorPasswordNeedsANewOne()
    {
        TestShop shop;
        seed(shop);
        const auto before = dumpAll(shop, AllTables);
        admin::InitRequest r = request(admin::ClearAll);
        // The request is otherwise the one the ClearAll test above succeeds with, so the empty
        // password alone must cause the error, and without any lasting change.
        r.adminPassword.clear();
        QVERIFY_THROWS_EXCEPTION(db::Error, admin::initializeData(shop.db(), r));
        QCOMPARE(dumpAll(shop, AllTables), before);
    }

    void dateRangeDeletesOnlyDocumentsOfTheRange()
    {
        TestShop shop;
        seed(shop);
        // thd, pfxsd and tempyyfx hold rows dated 2026-03-05, inside the range, and still must not
        // change; neither do stock and balances, though documents disappear.
        const QStringList untouched = {"spxx", "kc",   "czy", "qx",   "ygxx",  "ghsxx",  "khxx",    "yhzh",
                                       "bf",   "gsxx", "thd", "thsp", "pfxsd", "pfxssp", "tempyyfx"};
        const auto before = dumpAll(shop, untouched);
        const int logRows = shop.count(QStringLiteral("rz"));
        admin::initializeData(shop.db(), request(admin::DateRange));

        QCOMPARE(dumpAll(shop, untouched), before);
        QCOMPARE(column(shop, QStringLiteral("SELECT id FROM jhd")), QStringList{"CJ2"});
        // The lines are seeded without a date of their own: they must go with their document, jhsp
        // by jhid, as the line of CJ1 goes and that of CJ2 stays.
        QCOMPARE(column(shop, QStringLiteral("SELECT jhid FROM jhsp")), QStringList{"CJ2"});
        QCOMPARE(column(shop, QStringLiteral("SELECT id FROM lsxsd")), QStringList{"LS2"});
        QCOMPARE(column(shop, QStringLiteral("SELECT xsid FROM lsxssp")), QStringList{"LS2"});
        QCOMPARE(column(shop, QStringLiteral("SELECT id FROM kcdbd")), QStringList{"DB2"});
        QCOMPARE(column(shop, QStringLiteral("SELECT dbid FROM dbsp")), QStringList{"DB2"});
        QCOMPARE(column(shop, QStringLiteral("SELECT id FROM xsthd")), QStringList{"XT2"});
        QCOMPARE(column(shop, QStringLiteral("SELECT xsid FROM xsthsp")), QStringList{"XT2"});
        QCOMPARE(column(shop, QStringLiteral("SELECT rq FROM tempspbd")), QStringList{"2026-02-01"});
        QCOMPARE(column(shop, QStringLiteral("SELECT kdrq FROM tempxsph")), QStringList{"2026-02-01"});
        QCOMPARE(shop.count(QStringLiteral("rz")), logRows + 1);
        QCOMPARE(shop.value(QStringLiteral("SELECT nr FROM rz ORDER BY rowid DESC LIMIT 1")).toString(),
                 QStringLiteral("系统初始化：删除指定时间段记录"));
        QCOMPARE(shop.count(QStringLiteral("tmp")), 0);
    }

    void aFailingStatementLeavesEverythingAsItWas_data()
    {
        // Each row makes one table refuse a change, at different points of the different modes.
        // The trigger fires per row, so the named table must hold at least one row the mode
        // touches, or nothing fails.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("trigger");
        QTest::newRow("keep basics, gift stock") << int(admin::KeepBasics) << "BEFORE UPDATE ON zpxx";
        QTest::newRow("opening stock, last statement") << int(admin::OpeningStock) << "BEFORE UPDATE ON yhzh";
        QTest::newRow("keep closings, company row") << int(admin::KeepClosings) << "BEFORE DELETE ON gsxx";
        QTest::newRow("delete all, accounts") << int(admin::ClearAll) << "BEFORE DELETE ON yhzh";
        QTest::newRow("date range, customer returns") << int(admin::DateRange) << "BEFORE DELETE ON xsthd";
        QTest::newRow("working lines") << int(admin::DateRange) << "BEFORE DELETE ON tmp";
    }
    void aFailingStatementLeavesEverythingAsItWas()
    {
        QFETCH(int, mode);
        QFETCH(QString, trigger);
        TestShop shop;
        seed(shop);
        // ABORT undoes just the failing statement and leaves the transaction open; the changes of
        // earlier statements vanish only if the transaction is rolled back as well.
        shop.exec(QStringLiteral("CREATE TRIGGER refuse %1 BEGIN SELECT RAISE(ABORT, 'refused'); END").arg(trigger));
        const auto before = dumpAll(shop, AllTables);
        QVERIFY_THROWS_EXCEPTION(db::Error, admin::initializeData(shop.db(), request(mode)));
        // Equal dumps alone would not reveal a transaction left open, so that is checked apart.
        QVERIFY(!shop.db().inTransaction());
        QCOMPARE(dumpAll(shop, AllTables), before);
    }

    // ---- through the window

    void windowRunsTheChosenModeAfterConfirmation_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }
    void windowRunsTheChosenModeAfterConfirmation()
    {
        QFETCH(bool, confirm);
        TestShop shop;
        seed(shop);
        DataModule dm(&shop.db());
        shop::setOperatorId(QStringLiteral("01"));
        const auto before = dumpAll(shop, AllTables);
        MaintenanceWindow w;
        w.show();
        child<QTabWidget>(&w, "pgc1")->setCurrentWidget(child<QWidget>(&w, "ts2"));
        // Start state: mode 0 is chosen, the list offers three handlers, and the range ends on
        // 2026-03-15, the day the log rows of the other tests carry.
        QCOMPARE(child<QButtonGroup>(&w, "rg1")->checkedId(), 0);
        QCOMPARE(child<QComboBox>(&w, "cbb1")->count(), 3);
        QCOMPARE(child<QDateEdit>(&w, "dtp1")->date(), QDate(2026, 1, 30));
        QCOMPARE(child<QDateEdit>(&w, "dtp2")->date(), QDate(2026, 3, 15));
        child<QButtonGroup>(&w, "rg1")->button(admin::OpeningStock)->setChecked(true);
        child<QComboBox>(&w, "cbb1")->setCurrentText(QStringLiteral("小李"));
        // Set before the click, because the question is asked and answered inside click().
        shop.answer = confirm ? ui::Answer::Ok : ui::Answer::Cancel;
        child<QPushButton>(&w, "btn6")->click();
        QCOMPARE(shop.shown.value(0).text, QStringLiteral("操作将删除数据，确定吗？"));
        QCOMPARE(shop.shown.value(0).buttons, ui::Buttons::OkCancel);
        if (!confirm) {
            QCOMPARE(shop.shown.size(), 1);
            QCOMPARE(dumpAll(shop, AllTables), before);
            return;
        }
        QCOMPARE(shop.lastMessage(), QStringLiteral("操作成功。"));
        QCOMPARE(child<QProgressBar>(&w, "pb1")->value(), 0);
        // The handler chosen in the window must reach the rows; three rows also mean that the two
        // seeded ones were replaced.
        QCOMPARE(column(shop, QStringLiteral("SELECT DISTINCT jbr FROM tempxsph")), QStringList{"小李"});
        QCOMPARE(shop.count(QStringLiteral("tempxsph")), 3);
    }

    void windowRefusesAMissingOrUnknownHandler()
    {
        TestShop shop;
        seed(shop);
        DataModule dm(&shop.db());
        shop::setOperatorId(QStringLiteral("01"));
        const auto before = dumpAll(shop, AllTables);
        MaintenanceWindow w;
        w.show();
        child<QTabWidget>(&w, "pgc1")->setCurrentWidget(child<QWidget>(&w, "ts2"));
        child<QComboBox>(&w, "cbb1")->setCurrentText(QStringLiteral("小李"));
        // Deleted after it was chosen, so the window still shows a name that ygxx no longer has:
        // the check must look at the table and not the list.
        shop.exec(QStringLiteral("DELETE FROM ygxx WHERE ygmc = '小李'"));
        child<QPushButton>(&w, "btn6")->click();
        QCOMPARE(shop.lastMessage(), QStringLiteral("经办人不合法，请重新选择。"));
        child<QComboBox>(&w, "cbb1")->clear();
        child<QPushButton>(&w, "btn6")->click();
        QCOMPARE(shop.lastMessage(), QStringLiteral("请选择经办人。"));
        // Two refusals and no more boxes: the delete question must not come up with a bad handler.
        QCOMPARE(shop.shown.size(), 2);
        for (const QString &table : {"spxx", "kc", "rz", "czy", "tmp", "tempxsph"})
            QCOMPARE(shop.dump(table), before[table]);
    }

    void resetAsksTheNewAdministratorPasswordTwiceAndShowsTheResetSettings()
    {
        TestShop shop;
        seed(shop);
        DataModule dm(&shop.db());
        shop::setOperatorId(QStringLiteral("01"));
        MaintenanceWindow w;
        w.show();
        // The page starts with the seeded settings; otherwise the reset to empty checked at the
        // end would prove nothing.
        QVERIFY(child<QCheckBox>(&w, "chk1")->isChecked());
        QCOMPARE(child<QLineEdit>(&w, "edt1")->text(), QStringLiteral("/b.dbak"));
        child<QTabWidget>(&w, "pgc1")->setCurrentWidget(child<QWidget>(&w, "ts2"));
        child<QButtonGroup>(&w, "rg1")->button(admin::ClearAll)->setChecked(true);
        child<QComboBox>(&w, "cbb1")->setCurrentText(QStringLiteral("小王"));
        shop.answer = ui::Answer::Ok;
        int asked = 0;
        // Called while the click on btn6 below runs, so the locals it captures by reference are
        // alive. A failed QVERIFY returns only from the lambda; `asked` is therefore checked
        // outside.
        ui::setModalHook([&](QDialog *d) {
            auto *ask = qobject_cast<AdminPasswordDialog *>(d);
            QVERIFY(ask);
            ++asked;
            // First two different entries: the dialog must complain and stay open. Then the second
            // box is corrected and the same button accepts it.
            child<QLineEdit>(ask, "edt1")->setText(QStringLiteral("Root#1"));
            child<QLineEdit>(ask, "edt2")->setText(QStringLiteral("Root#2"));
            child<QPushButton>(ask, "btn1")->click();
            QCOMPARE(shop.lastMessage(), QStringLiteral("新密码与确认密码不同，请重新输入。"));
            QVERIFY(ask->isVisible());
            child<QLineEdit>(ask, "edt2")->setText(QStringLiteral("Root#1"));
            child<QPushButton>(ask, "btn1")->click();
        });
        child<QPushButton>(&w, "btn6")->click();
        QCOMPARE(asked, 1);
        QCOMPARE(shop.lastMessage(), QStringLiteral("操作成功。"));
        QVERIFY(CheckPassword(QStringLiteral("Root#1"),
                              shop.value(QStringLiteral("SELECT mm FROM czy WHERE id = '01'")).toString())
                    .match);
        // The list was read again after the reset: the chosen 小王 is gone and the one start
        // employee remains.
        QCOMPARE(child<QComboBox>(&w, "cbb1")->count(), 1);
        QCOMPARE(child<QComboBox>(&w, "cbb1")->currentText(), QStringLiteral("默认员工"));
        // The general page shows the reset settings, and closing keeps them.
        QVERIFY(!child<QCheckBox>(&w, "chk1")->isChecked());
        QCOMPARE(child<QLineEdit>(&w, "edt1")->text(), QString());
        // Closing stores the general page. Had the page kept the old values, this would write 1, 6
        // and /b.dbak back over the reset row.
        w.close();
        QCOMPARE(shop.rows(QStringLiteral("SELECT zdbf, sj, lj FROM bf")), (QVector<QVariantList>{{0, 0, ""}}));
        QCOMPARE(shop.lastMessage(), QStringLiteral("操作成功。"));
    }

    void modesThatKeepTheBackupSettingsKeepTheUnsavedGeneralPage_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("keep basics (0)") << int(admin::KeepBasics);
        QTest::newRow("opening stock (1)") << int(admin::OpeningStock);
        QTest::newRow("date range (4)") << int(admin::DateRange);
    }
    // The counterpart of the reset test: these modes leave bf alone, so reloading the page after
    // the run would throw away what the user typed.
    void modesThatKeepTheBackupSettingsKeepTheUnsavedGeneralPage()
    {
        QFETCH(int, mode);
        TestShop shop;
        seed(shop);
        DataModule dm(&shop.db());
        shop::setOperatorId(QStringLiteral("01"));
        MaintenanceWindow w;
        w.show();
        // Changed on the general page, not stored yet.
        child<QCheckBox>(&w, "chk1")->setChecked(false);
        child<QSpinBox>(&w, "se1")->setValue(3);
        child<QLineEdit>(&w, "edt1")->clear();
        // Typed key by key, because setText() does not send textEdited() as a user's typing does.
        QTest::keyClicks(child<QLineEdit>(&w, "edt1"), QStringLiteral("/new.dbak"));
        child<QTabWidget>(&w, "pgc1")->setCurrentWidget(child<QWidget>(&w, "ts2"));
        child<QButtonGroup>(&w, "rg1")->button(mode)->setChecked(true);
        child<QComboBox>(&w, "cbb1")->setCurrentText(QStringLiteral("小王"));
        shop.answer = ui::Answer::Ok;
        child<QPushButton>(&w, "btn6")->click();
        QCOMPARE(shop.lastMessage(), QStringLiteral("操作成功。"));
        QVERIFY(!child<QCheckBox>(&w, "chk1")->isChecked());
        QCOMPARE(child<QSpinBox>(&w, "se1")->value(), 3);
        QCOMPARE(child<QLineEdit>(&w, "edt1")->text(), QStringLiteral("/new.dbak"));
        w.close();
        // The three edits reach bf at close, replacing the seeded 1, 6 and /b.dbak; the changed
        // path brings its own message.
        QCOMPARE(shop.rows(QStringLiteral("SELECT zdbf, sj, lj FROM bf")),
                 (QVector<QVariantList>{{0, 3, "/new.dbak"}}));
        QCOMPARE(shop.lastMessage(), QStringLiteral("备份路径已修改，重新启动后生效。"));
    }

    void cancelledPasswordQuestionChangesNothing()
    {
        TestShop shop;
        seed(shop);
        DataModule dm(&shop.db());
        shop::setOperatorId(QStringLiteral("01"));
        const auto before = dumpAll(shop, AllTables);
        MaintenanceWindow w;
        w.show();
        child<QTabWidget>(&w, "pgc1")->setCurrentWidget(child<QWidget>(&w, "ts2"));
        child<QButtonGroup>(&w, "rg1")->button(admin::ClearAll)->setChecked(true);
        // OK answers the delete question, so the run gets as far as the password dialog; btn2
        // there calls it off.
        shop.answer = ui::Answer::Ok;
        ui::setModalHook(
            [](QDialog *d) { child<QPushButton>(qobject_cast<AdminPasswordDialog *>(d), "btn2")->click(); });
        child<QPushButton>(&w, "btn6")->click();
        w.close();
        QCOMPARE(dumpAll(shop, AllTables), before);
    }

    void windowShowsTheErrorCodeAndKeepsEverything()
    {
        TestShop shop;
        seed(shop);
        // KeepClosings empties rz, so this trigger makes the run fail although the user's input is
        // good.
        shop.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON rz BEGIN SELECT RAISE(ABORT, 'x'); END"));
        DataModule dm(&shop.db());
        shop::setOperatorId(QStringLiteral("01"));
        const auto before = dumpAll(shop, AllTables);
        MaintenanceWindow w;
        w.show();
        child<QTabWidget>(&w, "pgc1")->setCurrentWidget(child<QWidget>(&w, "ts2"));
        child<QButtonGroup>(&w, "rg1")->button(admin::KeepClosings)->setChecked(true);
        shop.answer = ui::Answer::Ok;
        child<QPushButton>(&w, "btn6")->click();
        QCOMPARE(shop.lastMessage(), QStringLiteral("Error Code: 0x460192"));
        QCOMPARE(child<QProgressBar>(&w, "pb1")->value(), 0);
        w.close();
        QCOMPARE(dumpAll(shop, AllTables), before);
    }
};

QTEST_MAIN(TestAdminInit)
#include "tst_data_initialization.moc"
