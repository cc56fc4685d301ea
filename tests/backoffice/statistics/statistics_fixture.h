#pragma once
#include "tests/support/testshop.h"

#include <QDate>

// A small shop of purchases and sales for the statistics of salesmen and purchases (the test
// clock's month, March 2026): two goods, two suppliers, two customers, two warehouses, two
// employees (张三, 李四) and documents written as their saves leave them.
namespace statisticstest
{

inline const QDate MonthStart{2026, 3, 1};
inline const QDate Today{2026, 3, 15};

struct Shop {
    testing::TestShop &shop;
    qint64 s1 = 0, s2 = 0, c1 = 0, c2 = 0, w1 = 0, w2 = 0, zhang = 0, li = 0;

    explicit Shop(testing::TestShop &s) : shop(s)
    {
        shop.addGoods(QStringLiteral("A001"), QStringLiteral("笔记本"), 10, 6);
        shop.addGoods(QStringLiteral("B002"), QStringLiteral("钢笔"), 5, 3);
        s1 = shop.addSupplier(QStringLiteral("甲供货商"));
        s2 = shop.addSupplier(QStringLiteral("乙供货商"));
        c1 = shop.addCustomer(QStringLiteral("甲客户"));
        c2 = shop.addCustomer(QStringLiteral("乙客户"));
        w1 = shop.addWarehouse(QStringLiteral("一号库"));
        w2 = shop.addWarehouse(QStringLiteral("二号库"));
        zhang = shop.addEmployee(QStringLiteral("张三"));
        li = shop.addEmployee(QStringLiteral("李四"));
    }

    // A document header of a purchase table (jhd/thd: date column `date`).
    void purchase(const char *table, const char *date, const QString &id, qint64 ghs, qint64 ck, const QString &day,
                  double yfje, double sfje, qint64 jbr)
    {
        shop.exec(QStringLiteral("INSERT INTO %1 (id, ghs, ck, %2, yfje, sfje, jbr, bz, czy) "
                                 "VALUES (:id, :ghs, :ck, :rq, :yfje, :sfje, :jbr, '备注', '管理员')")
                      .arg(QLatin1String(table), QLatin1String(date)),
                  {{"id", id}, {"ghs", ghs}, {"ck", ck}, {"rq", day}, {"yfje", yfje}, {"sfje", sfje}, {"jbr", jbr}});
    }
    void purchaseLine(const char *table, const char *key, const QString &id, const QString &spid, double dj, double sl)
    {
        shop.exec(
            QStringLiteral("INSERT INTO %1 (%2, spid, dj, sl, zje, czy) VALUES (:id, :spid, :dj, :sl, :zje, '管理员')")
                .arg(QLatin1String(table), QLatin1String(key)),
            {{"id", id}, {"spid", spid}, {"dj", dj}, {"sl", sl}, {"zje", dj * sl}});
    }
    void supplierVoucher(const QString &id, qint64 ghs, const QString &day, double amount, qint64 jbr)
    {
        shop.exec(QStringLiteral("INSERT INTO ghsfk (id, ghs, fkrq, fkje, fkfs, jbr, bz, czy) "
                                 "VALUES (:id, :ghs, :rq, :je, '现金', :jbr, '', '管理员')"),
                  {{"id", id}, {"ghs", ghs}, {"rq", day}, {"je", amount}, {"jbr", jbr}});
    }
    // A sales header (lsxsd, pfxsd, xsthd).
    void sale(const char *table, const QString &id, qint64 kh, qint64 ck, const QString &day, double yfje, double sfje,
              qint64 jbr)
    {
        shop.exec(QStringLiteral("INSERT INTO %1 (id, kh, ck, xsrq, yfje, sfje, jbr, bz, czy) "
                                 "VALUES (:id, :kh, :ck, :rq, :yfje, :sfje, :jbr, '', '管理员')")
                      .arg(QLatin1String(table)),
                  {{"id", id}, {"kh", kh}, {"ck", ck}, {"rq", day}, {"yfje", yfje}, {"sfje", sfje}, {"jbr", jbr}});
    }
    void saleLine(const char *table, const QString &id, const QString &spid, double dj, double sl, double dzl = 1)
    {
        shop.exec(QStringLiteral("INSERT INTO %1 (xsid, spid, dj, sl, zje, dzl, czy) "
                                 "VALUES (:id, :spid, :dj, :sl, :zje, :dzl, '管理员')")
                      .arg(QLatin1String(table)),
                  {{"id", id}, {"spid", spid}, {"dj", dj}, {"sl", sl}, {"zje", dj * sl * dzl}, {"dzl", dzl}});
    }
    void customerReceipt(const QString &id, qint64 kh, const QString &day, double amount, qint64 jbr)
    {
        shop.exec(QStringLiteral("INSERT INTO khfk (id, kh, fkrq, fkje, fkfs, jbr, bz, czy) "
                                 "VALUES (:id, :kh, :rq, :je, '现金', :jbr, '', '管理员')"),
                  {{"id", id}, {"kh", kh}, {"rq", day}, {"je", amount}, {"jbr", jbr}});
    }

    // Salesman 张三's documents of every date: receipt 1000/600, return −200/−200, voucher 300,
    // sale 500/450, receipt voucher 50, customer return −100/−100, and a wholesale sale; front
    // counter bill XS1 and wholesale return PT1 belong to 李四.
    void addSalesmanDocuments()
    {
        purchase("jhd", "jhrq", "CJ1", s1, w1, "2025-01-05", 1000, 600, zhang);
        purchaseLine("jhsp", "jhid", "CJ1", "A001", 10, 100);
        purchase("thd", "thrq", "CT1", s1, w1, "2026-03-06", -200, -200, zhang);
        purchaseLine("thsp", "thid", "CT1", "A001", 10, 20);
        supplierVoucher("GF1", s2, "2026-03-08", 300, zhang);
        sale("lsxsd", "LS1", c1, w1, "2026-03-05", 500, 450, zhang);
        saleLine("lsxssp", "LS1", "B002", 5, 100);
        customerReceipt("KF1", c1, "2026-03-09", 50, zhang);
        sale("xsthd", "XT1", c1, w2, "2026-03-10", -100, -100, zhang);
        saleLine("xsthsp", "XT1", "B002", 5, 20);
        sale("pfxsd", "PF1", c2, w2, "2026-03-07", 900, 900, zhang);
        saleLine("pfxssp", "PF1", "A001", 10, 90);
        sale("lsxsd", "XS1", c2, w1, "2026-03-05", 10, 10, li);
        saleLine("lsxssp", "XS1", "A001", 10, 1);
        sale("xsthd", "PT1", c2, w1, "2026-03-05", -5, -5, li);
        saleLine("xsthsp", "PT1", "B002", 5, 1);
    }

    // Purchases of March: CJ1 (甲, 一号库, 张三) 10 × 笔记本 = 100; its return CT1 2 × 笔记本 = 20;
    // CJ2 (乙, 二号库, 李四) two identical lines 5 × 钢笔 = 15; the voucher GF1 (乙, 张三) 50. Left out
    // everywhere: CJ3 of February and CJ4 whose handler is gone.
    void addPurchases()
    {
        purchase("jhd", "jhrq", "CJ1", s1, w1, "2026-03-05", 100, 60, zhang);
        purchaseLine("jhsp", "jhid", "CJ1", "A001", 10, 10);
        purchase("thd", "thrq", "CT1", s1, w1, "2026-03-06", -20, -20, zhang);
        purchaseLine("thsp", "thid", "CT1", "A001", 10, 2);
        purchase("jhd", "jhrq", "CJ2", s2, w2, "2026-03-07", 30, 30, li);
        purchaseLine("jhsp", "jhid", "CJ2", "B002", 3, 5);
        purchaseLine("jhsp", "jhid", "CJ2", "B002", 3, 5);
        supplierVoucher("GF1", s2, "2026-03-08", 50, zhang);
        purchase("jhd", "jhrq", "CJ3", s1, w1, "2026-02-01", 10, 10, zhang);
        purchaseLine("jhsp", "jhid", "CJ3", "A001", 10, 1);
        purchase("jhd", "jhrq", "CJ4", s1, w1, "2026-03-09", 10, 10, 999);
        purchaseLine("jhsp", "jhid", "CJ4", "A001", 10, 1);
    }

    // Sales of March: LS1 (甲客户, 一号库, 张三) 3 × 笔记本 at 10 fully paid; LS2 the same unpaid;
    // the wholesale PF1 (乙客户, 二号库, 张三) 5 × 笔记本 at 10; the return XT1 (甲客户, 一号库, 李四)
    // 2 × 笔记本 at 10; the receipt KF1 (乙客户, 李四) 40. LS3 of February stays out.
    void addSales()
    {
        sale("lsxsd", "LS1", c1, w1, "2026-03-05", 30, 30, zhang);
        saleLine("lsxssp", "LS1", "A001", 10, 3);
        sale("lsxsd", "LS2", c1, w1, "2026-03-06", 30, 0, zhang);
        saleLine("lsxssp", "LS2", "A001", 10, 3);
        sale("pfxsd", "PF1", c2, w2, "2026-03-07", 50, 50, zhang);
        saleLine("pfxssp", "PF1", "A001", 10, 5);
        sale("xsthd", "XT1", c1, w1, "2026-03-08", -20, -20, li);
        saleLine("xsthsp", "XT1", "A001", 10, 2);
        customerReceipt("KF1", c2, "2026-03-09", 40, li);
        sale("lsxsd", "LS3", c1, w1, "2026-02-05", 30, 30, zhang);
        saleLine("lsxssp", "LS3", "A001", 10, 3);
    }
};

// The rows of a statement ordered by `order`, as "a|b|…" lines joined by " / ".
inline QString rowsOf(testing::TestShop &shop, const QString &sql, const testing::Params &params,
                      const QString &columns, const QString &order)
{
    return shop.joinedRows(QStringLiteral("SELECT %1 FROM (%2) ORDER BY %3").arg(columns, sql, order), params);
}

} // namespace statisticstest
