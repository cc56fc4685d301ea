// The statements of the sales goods picker: which goods its list shows for each search text,
// warehouse box and popularity box, in which order, and that a long list parked while other
// statements run goes on where it was; the price its quantity dialog offers.
#include "backoffice/sales/logic/sales_goods.h"
#include "common/numbers.h"
#include "platform/db/query.h"
#include "tests/support/testshop.h"

#include <QtTest>

using testing::TestShop;

namespace
{

// Goods entered in this order (rowid), with their sales counts:
//   A1 苹果汁   xspl 5  stock in 主仓库
//   B2 香蕉     xspl 9  stock in 二号库 (0 left)
//   C3 苹果     xspl 5  stock in both
//   D4 50%折扣  xspl 0  barcode 690123, no stock row
//   E5 橙子_大  xspl 2  stock in 二号库
struct Goods {
    TestShop shop;
    Goods()
    {
        const qint64 main = shop.defaultWarehouse();
        const qint64 second = shop.addWarehouse(QStringLiteral("二号库"));
        shop.addGoods(QStringLiteral("A1"), QStringLiteral("苹果汁"));
        shop.addGoods(QStringLiteral("B2"), QStringLiteral("香蕉"));
        shop.addGoods(QStringLiteral("C3"), QStringLiteral("苹果"));
        shop.addGoods(QStringLiteral("D4"), QStringLiteral("50%折扣"), 10, 6, -1, QStringLiteral("690123"));
        shop.addGoods(QStringLiteral("E5"), QStringLiteral("橙子_大"));
        shop.exec(QStringLiteral("UPDATE spxx SET xspl = CASE id WHEN 'A1' THEN 5 WHEN 'B2' THEN 9 WHEN 'C3' THEN 5 "
                                 "WHEN 'E5' THEN 2 ELSE 0 END"));
        shop.setStock(QStringLiteral("A1"), main, 3);
        shop.setStock(QStringLiteral("B2"), second, 0);
        shop.setStock(QStringLiteral("C3"), main, 1);
        shop.setStock(QStringLiteral("C3"), second, 2);
        shop.setStock(QStringLiteral("E5"), second, 4);
    }

    QStringList ids(const lists::ListStatement &list)
    {
        db::Query q(shop.db(), list.statement.sql);
        q.setParkingOrder(list.parkingOrder);
        for (const auto &p : list.statement.params)
            q.bind(p.first, p.second);
        QStringList out;
        q.open();
        while (q.next())
            out << q.text(QStringLiteral("id"));
        return out;
    }
};

} // namespace

class tst_SalesGoods : public QObject
{
    Q_OBJECT
  private slots:
    void goodsList_data();
    void goodsList();
    void bothPricesAndTheRowKey();
    void listsReadTheirIndexes_data();
    void listsReadTheirIndexes();
    void longListParkedGoesOn_data();
    void longListParkedGoesOn();
    void offeredPrice_data();
    void offeredPrice();
};

void tst_SalesGoods::goodsList_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("warehouseOnly");
    QTest::addColumn<QString>("warehouse");
    QTest::addColumn<bool>("byPopularity");
    QTest::addColumn<QStringList>("ids");
    const int r = int(sales::SaleKind::Retail), w = int(sales::SaleKind::Wholesale);
    const QString main = QStringLiteral("主仓库"), second = QStringLiteral("二号库");
    QTest::newRow("everything, most sold first (ties: entered last first)")
        << r << "" << false << main << true << QStringList{"B2", "C3", "A1", "E5", "D4"};
    QTest::newRow("everything, as entered")
        << w << "" << false << main << false << QStringList{"A1", "B2", "C3", "D4", "E5"};
    QTest::newRow("name fragment") << r << "苹果" << false << main << true << QStringList{"C3", "A1"};
    QTest::newRow("name fragment, as entered") << w << "苹果" << false << main << false << QStringList{"A1", "C3"};
    QTest::newRow("code") << r << "b2" << false << main << true << QStringList{"B2"};
    QTest::newRow("barcode") << w << "9012" << false << main << true << QStringList{"D4"};
    QTest::newRow("short code") << r << "XJ" << false << main << true << QStringList{"B2"};
    QTest::newRow("a typed % is a plain character") << r << "%" << false << main << true << QStringList{"D4"};
    QTest::newRow("a typed _ is a plain character") << w << "_" << false << main << false << QStringList{"E5"};
    QTest::newRow("nothing found") << r << "无此商品" << false << main << true << QStringList{};
    QTest::newRow("stocked in the warehouse, each once")
        << r << "" << true << second << true << QStringList{"B2", "C3", "E5"};
    QTest::newRow("stocked in the warehouse, as entered")
        << w << "" << true << main << false << QStringList{"A1", "C3"};
    QTest::newRow("stocked in the warehouse, name fragment")
        << w << "苹果" << true << main << true << QStringList{"C3", "A1"};
    QTest::newRow("stocked in a warehouse that does not exist")
        << r << "" << true << "无此仓库" << true << QStringList{};
}

void tst_SalesGoods::goodsList()
{
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(bool, warehouseOnly);
    QFETCH(QString, warehouse);
    QFETCH(bool, byPopularity);
    Goods g;
    lists::GoodsSearch search;
    search.text = text;
    search.warehouseOnly = warehouseOnly;
    search.warehouse = warehouse;
    search.byPopularity = byPopularity;
    QTEST(g.ids(lists::goodsList(g.shop.db(), search)), "ids");
}

void tst_SalesGoods::bothPricesAndTheRowKey()
{
    Goods g;
    g.shop.exec(QStringLiteral("UPDATE spxx SET sj = 12.5, pf = 10.125, tm = '6901', kc = 7 WHERE id = 'A1'"));
    lists::GoodsSearch search;
    search.text = QStringLiteral("A1");
    const lists::ListStatement list = lists::goodsList(g.shop.db(), search);
    db::Query q(g.shop.db(), list.statement.sql);
    for (const auto &p : list.statement.params)
        q.bind(p.first, p.second);
    q.open();
    QVERIFY(q.next());
    QCOMPARE(q.number(QStringLiteral("sj")), 12.5);
    QCOMPARE(q.number(QStringLiteral("pf")), 10.125);
    QCOMPARE(q.number(QStringLiteral("kc")), 7.0);
    QCOMPARE(q.text(QStringLiteral("jm")), QStringLiteral("PGZ"));
    QCOMPARE(q.integer(QLatin1String(lists::RowKey)), 1);
    QVERIFY(!q.next());
}

// The lists of a large shop read their indexes: the goods list most sold first in the index's
// order (no sort of every goods item), a search the compact name index, the category, history
// and working lines by their keys.
void tst_SalesGoods::listsReadTheirIndexes_data()
{
    QTest::addColumn<int>("list");
    QTest::addColumn<QString>("uses");
    QTest::addColumn<int>("sorts");
    QTest::newRow("most sold first") << 0 << "INDEX idx_spxx_xspl" << 0;
    QTest::newRow("most sold first, in a warehouse") << 1 << "INDEX idx_spxx_xspl" << 0;
    QTest::newRow("as entered") << 2 << "SCAN s" << 0;
    // A text of two characters that few goods contain: the goods the index of short runs names,
    // their keys sorted once and kept, the goods read whole in the keys' order.
    QTest::newRow("a search") << 3 << "SCAN spxx_runs VIRTUAL TABLE" << 1;
    QTest::newRow("a search, kept keys") << 3 << "MATERIALIZE named_goods" << 1;
    // A text that more goods contain than the index is asked for: checked in the list's order,
    // where its first rows come at once.
    QTest::newRow("a search that many goods contain") << 7 << "INDEX idx_spxx_xspl" << 0;
    QTest::newRow("a category") << 4 << "INDEX idx_spxx_lbid" << 0;
    QTest::newRow("a goods item's sales") << 5 << "INDEX idx_lsxssp_spid" << 1;
    QTest::newRow("a document's lines") << 6 << "INDEX idx_tmp_dh" << 0;
}

void tst_SalesGoods::listsReadTheirIndexes()
{
    QFETCH(int, list);
    QFETCH(QString, uses);
    QFETCH(int, sorts);
    TestShop shop;
    lists::GoodsSearch search;
    search.warehouse = QStringLiteral("主仓库");
    search.warehouseOnly = list == 1;
    search.byPopularity = list != 2;
    if (list == 3 || list == 7)
        search.text = QStringLiteral("苹果");
    if (list == 7)
        shop.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1200) "
                                 "INSERT INTO spxx (id, spmc) SELECT 'P' || i, '红苹果' || i FROM n"));
    const lists::ListStatement statements[] = {
        lists::goodsList(shop.db(), search),
        lists::goodsList(shop.db(), search),
        lists::goodsList(shop.db(), search),
        lists::goodsList(shop.db(), search),
        sales::categoryGoods(3),
        sales::salesHistory(QStringLiteral("A1")),
        sales::documentLines(sales::SaleKind::Retail, QStringLiteral("LS1")),
        lists::goodsList(shop.db(), search),
    };
    const lists::Statement &statement = statements[list].statement;
    db::Query q(shop.db(), QStringLiteral("EXPLAIN QUERY PLAN ") + statement.sql);
    for (const auto &p : statement.params)
        q.bind(p.first, p.second);
    q.open();
    QStringList details;
    while (q.next())
        details << q.text(QStringLiteral("detail"));
    const QString plan = details.join(QStringLiteral("; "));
    QVERIFY2(plan.contains(uses), qPrintable(plan));
    QVERIFY2(plan.count(QLatin1String("TEMP B-TREE")) == sorts, qPrintable(plan));
}

// 10,000 goods in three popularity groups: a list read a little, parked while other statements
// run, then read on, holds every goods item once in the order of one reading. A seventh of the
// goods are apples, all stocked: a search for them reads the goods the index names, put in
// order by their keys (more than a list reads before it is parked).
void tst_SalesGoods::longListParkedGoesOn_data()
{
    QTest::addColumn<bool>("byPopularity");
    QTest::addColumn<bool>("warehouseOnly");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("rows");
    QTest::newRow("most sold first") << true << false << "" << 10000;
    QTest::newRow("as entered") << false << false << "" << 10000;
    QTest::newRow("stocked in the warehouse, most sold first") << true << true << "" << 7143;
    QTest::newRow("a search, most sold first") << true << false << "苹果" << 1428;
    QTest::newRow("a search, as entered") << false << false << "苹果" << 1428;
    QTest::newRow("a search in the warehouse, most sold first") << true << true << "红苹果" << 1428;
}

void tst_SalesGoods::longListParkedGoesOn()
{
    QFETCH(bool, byPopularity);
    QFETCH(bool, warehouseOnly);
    QFETCH(QString, text);
    QFETCH(int, rows);
    TestShop shop;
    shop.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
                             "INSERT INTO spxx (id, spmc, xspl) SELECT 'P' || i, "
                             "CASE WHEN i % 7 = 0 THEN '红苹果' || i ELSE '商品' || i END, i % 3 FROM n"));
    shop.exec(QStringLiteral("INSERT INTO kc (spid, ck, sl) SELECT id, :ck, 1 FROM spxx "
                             "WHERE xspl > 0 OR spmc LIKE '红苹果%'"),
              {{"ck", shop.defaultWarehouse()}});
    lists::GoodsSearch search;
    search.byPopularity = byPopularity;
    search.warehouseOnly = warehouseOnly;
    search.warehouse = QStringLiteral("主仓库");
    search.text = text;
    const lists::ListStatement list = lists::goodsList(shop.db(), search);
    // A search reads the goods the index names (all of them fit): the kept keys are resumed.
    QCOMPARE(list.statement.sql.contains(QLatin1String("named_goods")), !text.isEmpty());

    QStringList whole;
    {
        db::Query q(shop.db(), list.statement.sql);
        for (const auto &p : list.statement.params)
            q.bind(p.first, p.second);
        q.open();
        while (q.next())
            whole << q.text(QStringLiteral("id"));
    }
    QCOMPARE(whole.size(), rows);

    db::Query parked(shop.db(), list.statement.sql);
    parked.setParkingOrder(list.parkingOrder);
    for (const auto &p : list.statement.params)
        parked.bind(p.first, p.second);
    parked.open();
    parked.suspend();
    QVERIFY(parked.isSuspended());
    // Another statement meanwhile (the parked list let go of the file).
    shop.exec(QStringLiteral("UPDATE spxx SET bz = 'x' WHERE id = 'P1'"));
    parked.fetchAll();
    QStringList resumed;
    for (int r = 0; r < parked.fetchedRows(); ++r)
        resumed << parked.value(r, QStringLiteral("id")).toString();
    QCOMPARE(resumed, whole);
}

void tst_SalesGoods::offeredPrice_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QVariant>("retail");
    QTest::addColumn<QVariant>("wholesale");
    QTest::addColumn<QString>("offered");
    const int r = int(sales::SaleKind::Retail), w = int(sales::SaleKind::Wholesale);
    QTest::newRow("retail price") << r << QVariant(12.5) << QVariant(10.125) << "12.5";
    QTest::newRow("retail price to the cent") << r << QVariant(2.675) << QVariant() << "2.68";
    QTest::newRow("wholesale, half kept even") << w << QVariant(12.5) << QVariant(10.125) << "10.12";
    QTest::newRow("wholesale, half up to even") << w << QVariant(12.5) << QVariant(10.375) << "10.38";
    QTest::newRow("wholesale, past half") << w << QVariant() << QVariant(10.126) << "10.13";
    QTest::newRow("no wholesale price") << w << QVariant(12.5) << QVariant() << "";
}

void tst_SalesGoods::offeredPrice()
{
    QFETCH(int, kind);
    QFETCH(QVariant, retail);
    QFETCH(QVariant, wholesale);
    QTEST(sales::offeredPrice(sales::SaleKind(kind), retail, wholesale), "offered");
}

QTEST_GUILESS_MAIN(tst_SalesGoods)
#include "tst_sales_goods.moc"
