/*
 * Provides the data that stock view tests query. Constructing a StockShop creates the goods,
 * partners, categories and stock; documents() is a separate call, for tests that also need
 * movements. It writes document headers and their goods lines directly and leaves the stock set by
 * the constructor alone, so the two are not meant to add up. rows() then runs a view's statement
 * and returns the chosen columns as one string.
 */
#pragma once
// A small shop for the stock views: goods in two categories of one name, two warehouses, a
// supplier, a handler, a customer, and (documents()) one document of every kind.
#include "tests/support/testshop.h"

#include "backoffice/shared/logic/statement.h"

namespace testing
{

// Goods G1 矿泉水 (category 饮料 under the root, supplier 供货甲, short code kqs), G2 面包 (a
// second category also named 饮料, under 食品), G3 X12饼干 (the root category, no supplier);
// warehouses 主仓 (the default) and W仓; employee 张三, customer 客户甲.
struct StockShop {
    // Must stay the first member: members are initialised in the order of declaration, and the
    // initialisers below already call it.
    TestShop shop;
    qint64 main = shop.defaultWarehouse();
    qint64 w = shop.addWarehouse(QStringLiteral("W仓"));
    qint64 supplier = shop.addSupplier(QStringLiteral("供货甲"));
    qint64 employee = shop.addEmployee(QStringLiteral("张三"));
    qint64 customer = shop.addCustomer(QStringLiteral("客户甲"));
    qint64 drinks = -1;
    qint64 otherDrinks = -1;
    QString mainName;
    StockShop()
    {
        const qint64 root = shop.defaultCategory();
        shop.exec(QStringLiteral("INSERT INTO lb (name, parentid) VALUES ('饮料', :p)"), {{"p", root}});
        // The highest id is that of the row just inserted, so it has to be read before the next
        // category goes in.
        drinks = shop.value(QStringLiteral("SELECT max(id) FROM lb")).toLongLong();
        shop.exec(QStringLiteral("INSERT INTO lb (name, parentid) VALUES ('食品', :p)"), {{"p", root}});
        const qint64 food = shop.value(QStringLiteral("SELECT max(id) FROM lb")).toLongLong();
        // Same name as the first 饮料 but another parent, so a view that picks categories by name
        // instead of id would mix up G1 and G2.
        shop.exec(QStringLiteral("INSERT INTO lb (name, parentid) VALUES ('饮料', :p)"), {{"p", food}});
        otherDrinks = shop.value(QStringLiteral("SELECT max(id) FROM lb")).toLongLong();
        shop.addGoods(QStringLiteral("G1"), QStringLiteral("矿泉水"), 8, 5, drinks);
        shop.addGoods(QStringLiteral("G2"), QStringLiteral("面包"), 6, 4, otherDrinks);
        shop.addGoods(QStringLiteral("G3"), QStringLiteral("X12饼干"), 6, 4);
        shop.exec(QStringLiteral("UPDATE spxx SET zhghs = :g WHERE id = 'G1'"), {{"g", supplier}});
        // G1 has a row with quantity 0 in W仓, while G2 has no row there at all; views may treat
        // the two differently. In 主仓 the stock is worth 4 × 5 + 2 × 4 = 28.
        shop.setStock(QStringLiteral("G1"), main, 4, 5);
        shop.setStock(QStringLiteral("G1"), w, 0, 5);
        shop.setStock(QStringLiteral("G2"), main, 2, 4);
        shop.setStock(QStringLiteral("G3"), w, 7, 2);
        mainName = shop.value(QStringLiteral("SELECT ckmc FROM ckxx WHERE id = :m"), {{"m", main}}).toString();
    }

    QString rows(const lists::Statement &s, const QString &columns)
    {
        return shop.joinedRows(QStringLiteral("SELECT %1 FROM (%2)").arg(columns, s.sql), s.params);
    }

    // One document of every kind for G1 in March 2026 (and one in January, outside the period).
    void documents()
    {
        // Every id a header may need, under its placeholder name; ids() below picks from these, so
        // that no statement is handed a value it has no placeholder for.
        const Params all{{"m", main}, {"w", w}, {"g", supplier}, {"e", employee}, {"k", customer}};
        // The ids a statement names.
        const auto ids = [&all](const QString &sql) {
            Params used;
            // A plain substring test: a new name such as "main" would make ":main" match "m" too,
            // so no name may begin with another one.
            for (const auto &p : all)
                if (sql.contains(QLatin1Char(':') + p.first))
                    used << p;
            return used;
        };
        {
            // LS2 differs from LS1 in having 0 for the handler and another operator, and is the
            // latest of the March documents.
            const QString sql =
                QStringLiteral("INSERT INTO lsxsd (id, kh, ck, xsrq, jbr, czy) VALUES "
                               "('LS1', :k, :m, '2026-03-02', :e, '甲'), ('LS2', :k, :m, '2026-03-15', 0, '乙'), "
                               "('LS0', :k, :m, '2026-01-05', :e, '甲')");
            shop.exec(sql, ids(sql));
        }
        // G1 sells 2 + 1 = 3 for 16 + 9 = 25 in March. LS0 has a quantity of 50 so that a missed
        // date condition shows at once: 53 for 425.
        shop.exec(QStringLiteral("INSERT INTO lsxssp (xsid, spid, dj, sl, zje) VALUES ('LS1', 'G1', 8, 2, 16), "
                                 "('LS2', 'G1', 9, 1, 9), ('LS0', 'G1', 8, 50, 400), ('LS1', 'G2', 6, 1, 6)"));
        {
            const QString sql = QStringLiteral("INSERT INTO pfxsd (id, kh, ck, xsrq, jbr, czy) VALUES "
                                               "('PF1', :k, :w, '2026-03-03', :e, '甲')");
            shop.exec(sql, ids(sql));
        }
        shop.exec(QStringLiteral("INSERT INTO pfxssp (xsid, spid, dj, sl, zje) VALUES ('PF1', 'G1', 7, 3, 21)"));
        {
            const QString sql = QStringLiteral("INSERT INTO jhd (id, ghs, ck, jhrq, jbr, czy) VALUES "
                                               "('CJ1', :g, :m, '2026-03-01', :e, '甲')");
            shop.exec(sql, ids(sql));
        }
        shop.exec(QStringLiteral("INSERT INTO jhsp (jhid, spid, dj, sl, zje) VALUES ('CJ1', 'G1', 5, 10, 50)"));
        {
            const QString sql = QStringLiteral("INSERT INTO thd (id, ghs, ck, thrq, jbr, czy) VALUES "
                                               "('CT1', :g, :m, '2026-03-04', :e, '甲')");
            shop.exec(sql, ids(sql));
        }
        shop.exec(QStringLiteral("INSERT INTO thsp (thid, spid, dj, sl, zje) VALUES ('CT1', 'G1', 5, 1, 5)"));
        {
            const QString sql = QStringLiteral("INSERT INTO xsthd (id, kh, ck, xsrq, jbr, czy) VALUES "
                                               "('XT1', :k, :m, '2026-03-05', :e, '甲')");
            shop.exec(sql, ids(sql));
        }
        shop.exec(QStringLiteral("INSERT INTO xsthsp (xsid, spid, dj, sl, zje) VALUES ('XT1', 'G1', 8, 1, 8)"));
        {
            const QString sql =
                QStringLiteral("INSERT INTO bsd (id, ck, bsrq, jbr, bz) VALUES ('BS1', :m, '2026-03-06', :e, '破损')");
            shop.exec(sql, ids(sql));
        }
        shop.exec(QStringLiteral("INSERT INTO bssp (bsid, spid, sl, czy) VALUES ('BS1', 'G1', 1, '甲')"));
        {
            // The remark is NULL here, where BS1 has a text, so views meet both cases.
            const QString sql =
                QStringLiteral("INSERT INTO byd (id, ck, byrq, jbr, bz) VALUES ('BY1', :m, '2026-03-07', :e, NULL)");
            shop.exec(sql, ids(sql));
        }
        shop.exec(QStringLiteral("INSERT INTO bysp (byid, spid, sl, czy) VALUES ('BY1', 'G1', 2, '甲')"));
        // A split of G2 into G1, a split of G1 into G3; a bundle of G1 out of G2, one of G3 out of G1.
        {
            // The header names the goods split up, the lines what comes out of it. G1 stands once
            // on each side: CF1 adds 6 of it, CF2 takes 2 away.
            const QString sql = QStringLiteral("INSERT INTO cfd (id, ck, cfrq, spid, sl, jbr, czy) VALUES "
                                               "('CF1', :m, '2026-03-08', 'G2', 1, :e, '甲'), "
                                               "('CF2', :m, '2026-03-08', 'G1', 2, :e, '甲')");
            shop.exec(sql, ids(sql));
        }
        shop.exec(QStringLiteral("INSERT INTO cfsp (cfid, spid, dj, sl, zje) VALUES ('CF1', 'G1', 1, 6, 6), "
                                 "('CF2', 'G3', 1, 4, 4)"));
        {
            // The other way round from a split: the header names the goods made, the lines what is
            // used up. KB1 adds 1 of G1, KB2 uses 5.
            const QString sql = QStringLiteral("INSERT INTO kbd (id, ck, kbrq, spid, sl, jbr, czy) VALUES "
                                               "('KB1', :m, '2026-03-09', 'G1', 1, :e, '甲'), "
                                               "('KB2', :m, '2026-03-09', 'G3', 1, :e, '甲')");
            shop.exec(sql, ids(sql));
        }
        shop.exec(QStringLiteral("INSERT INTO kbsp (kbid, spid, dj, sl, zje) VALUES ('KB1', 'G2', 2, 3, 6), "
                                 "('KB2', 'G1', 2, 5, 10)"));
        {
            // One header with two warehouses: the same 5 of G1 leave 主仓 and arrive in W仓.
            const QString sql = QStringLiteral("INSERT INTO kcdbd (id, dcck, drck, dbrq, jbr, czy) VALUES "
                                               "('DB1', :m, :w, '2026-03-10', :e, '甲')");
            shop.exec(sql, ids(sql));
        }
        shop.exec(QStringLiteral("INSERT INTO dbsp (dbid, spid, sl) VALUES ('DB1', 'G1', 5)"));
    }
};

} // namespace testing
