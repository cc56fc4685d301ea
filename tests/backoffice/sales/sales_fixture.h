#pragma once
// The sales rows the sales query tests read: what the retail and wholesale saves, the till's
// checkout (bills, their "XS" copies, member sales) and its cash vouchers write. The test clock
// stands at 2026-03-15 10:20:30, so "this month" runs from 2026-03-01 to 2026-03-15.
#include "platform/db/query.h"
#include "platform/db/rowsmodel.h"
#include "platform/grid/datagrid.h"
#include "tests/support/testshop.h"

#include <QDate>
#include <QStringList>

namespace salestest
{

const QDate MonthStart(2026, 3, 1);
const QDate Today(2026, 3, 15);

inline QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// Back-office documents.
struct Documents {
    qint64 mainWarehouse = 0;   // 主仓库
    qint64 secondWarehouse = 0; // 二号库 ("W2")
    qint64 customer = 0;        // 甲客户
    qint64 handler = 0;         // 小李
};

inline const QString Retail = QStringLiteral("LS2603100930001");      // 100 / 80, discount 20, 甲客户, 主仓库
inline const QString Wholesale = QStringLiteral("PF2603111015002");   // 50 / 30, 甲客户, 二号库
inline const QString CounterBill = QStringLiteral("XS2603121100003"); // 10 / 10, 普通客户, no handler
inline const QString OldRetail = QStringLiteral("LS2602200800004");   // last month, 甲客户

// Goods A (jj 4) and B (jj 15). This month: the retail sale (A 10 x 6, B 20 x 2), the
// wholesale sale (A at 0 x 1, B 25 x 2), the till's bill copied into lsxsd (A 10 x 1, its
// handler unknown: jbr 0); last month: a retail sale of 30 (A 10 x 3).
inline Documents addDocuments(testing::TestShop &shop)
{
    Documents d;
    d.mainWarehouse = shop.defaultWarehouse();
    d.secondWarehouse = shop.addWarehouse(QStringLiteral("二号库"));
    d.customer = shop.addCustomer(QStringLiteral("甲客户"));
    d.handler = shop.addEmployee(QStringLiteral("小李"));
    shop.addGoods(QStringLiteral("A"), QStringLiteral("苹果"), 10, 4);
    shop.addGoods(QStringLiteral("B"), QStringLiteral("香蕉"), 20, 15);
    shop.exec(QStringLiteral("UPDATE spxx SET ys = '红' WHERE id = 'A'"));
    const testing::Params p = {{QStringLiteral("kh"), d.customer},
                               {QStringLiteral("ck"), d.mainWarehouse},
                               {QStringLiteral("ck2"), d.secondWarehouse},
                               {QStringLiteral("jbr"), d.handler}};
    auto header = [&](const QString &table, const QString &values, std::initializer_list<int> use) {
        testing::Params bound;
        for (int i : use)
            bound << p[i];
        shop.exec(QStringLiteral("INSERT INTO %1 VALUES %2").arg(table, values), bound);
    };
    header(QStringLiteral("lsxsd (id, kh, ck, xsrq, yfje, sfje, yhje, jbr, bz, czy, bid)"),
           QStringLiteral("('%1', :kh, :ck, '2026-03-10', 100, 80, 20, :jbr, '优惠20', '张三', 'P-7')").arg(Retail),
           {0, 1, 3});
    header(QStringLiteral("pfxsd (id, kh, ck, xsrq, yfje, sfje, jbr, bz, czy)"),
           QStringLiteral("('%1', :kh, :ck2, '2026-03-11', 50, 30, :jbr, '批发', '李四')").arg(Wholesale), {0, 2, 3});
    header(
        QStringLiteral("lsxsd (id, kh, ck, xsrq, yfje, sfje, yhje, jbr, bz, czy, bid, hy, rjid)"),
        QStringLiteral("('%1', 11, :ck, '2026-03-12', 10, 10, 0, 0, '', '收银员', NULL, NULL, NULL)").arg(CounterBill),
        {1});
    header(QStringLiteral("lsxsd (id, kh, ck, xsrq, yfje, sfje, yhje, jbr, bz, czy)"),
           QStringLiteral("('%1', :kh, :ck, '2026-02-20', 30, 30, NULL, :jbr, '', '张三')").arg(OldRetail), {0, 1, 3});
    shop.exec(QStringLiteral("INSERT INTO lsxssp (xsid, spid, dj, sl, zje, dzl, zhje, czy) VALUES "
                             "('%1', 'A', 10, 6, 60, 1, 60, '张三'), ('%1', 'B', 20, 2, 40, 1, 40, '张三'), "
                             "('%2', 'A', 10, 1, 10, 1, 10, '收银员'), ('%3', 'A', 10, 3, 30, 1, 30, '张三')")
                  .arg(Retail, CounterBill, OldRetail));
    shop.exec(QStringLiteral("INSERT INTO pfxssp (xsid, spid, dj, sl, zje, dzl, zhje, czy) VALUES "
                             "('%1', 'A', 0, 1, 0, 1, 0, '李四'), ('%1', 'B', 25, 2, 50, 1, 50, '李四')")
                  .arg(Wholesale));
    return d;
}

// The till. Cashiers 收银A and 收银B are front-counter operators; 收银C has no operator row.
// Bills (posxsd) with their lines (posxssp):
//   XS1 today 10:00:00, 收银A, handler 默认员工, member M001: A 10 x 1 = 10
//   XS2 03-05 09:00:00, 收银A, handler 默认员工: B 5 x 1 = 5 and B at 0 x 1 = 0
//   XS3 03-10 15:30:00, 收银B, handler 小李: A 10 x 1 at rate 0.7 = 7
//   XS5 03-12 12:00:00, 收银C, suspended ("gd"): B 3 x 1 = 3
//   XS4 last month 02-28 18:00:00, 收银A: A 10 x 10 = 100
// Member sales: XS1 of member M001 王会员 (10), and one of a member since deleted (M404).
// Cash: RK1 in 50 by 收银A on 03-11, CK1 out 20 by 收银B on 03-12, RK0 in 9 last month.
// Goods A (jj 4, sold 8 times overall) and B (jj 2, sold 3 times).
inline void addTill(testing::TestShop &shop)
{
    shop.addOperator(QStringLiteral("02"), QStringLiteral("收银A"), QString(), {}, true);
    shop.addOperator(QStringLiteral("03"), QStringLiteral("收银B"), QString(), {}, true);
    shop.addEmployee(QStringLiteral("小李"));
    shop.addGoods(QStringLiteral("A"), QStringLiteral("苹果"), 10, 4);
    shop.addGoods(QStringLiteral("B"), QStringLiteral("香蕉"), 5, 2);
    shop.exec(QStringLiteral("UPDATE spxx SET xspl = CASE id WHEN 'A' THEN 8 ELSE 3 END"));
    shop.exec(QStringLiteral("INSERT INTO hyxx (id, mc, jb, zt, jf, mm, jrrq) VALUES "
                             "('M001', '王会员', '01', 1, 0, '', '2026-01-01')"));
    shop.exec(QStringLiteral("INSERT INTO posxsd (id, hy, xsrq, yfje, sfje, bz, czy, jbr, rjid) VALUES "
                             "('XS1', 'M001', '2026-03-15 10:00:00', 10, 10, '', '收银A', '默认员工', ''), "
                             "('XS2', NULL, '2026-03-05 09:00:00', 5, 5, '', '收银A', '默认员工', ''), "
                             "('XS3', NULL, '2026-03-10 15:30:00', 7, 7, '', '收银B', '小李', ''), "
                             "('XS5', NULL, '2026-03-12 12:00:00', 3, 0, 'gd', '收银C', '默认员工', ''), "
                             "('XS4', NULL, '2026-02-28 18:00:00', 100, 100, '', '收银A', '默认员工', '')"));
    shop.exec(QStringLiteral("INSERT INTO posxssp (xsid, spid, dj, sl, dzl, zhje, zje, czy) VALUES "
                             "('XS1', 'A', 10, 1, 1, 10, 10, '收银A'), ('XS2', 'B', 5, 1, 1, 5, 5, '收银A'), "
                             "('XS2', 'B', 0, 1, 1, 0, 0, '收银A'), ('XS3', 'A', 10, 1, 0.7, 7, 7, '收银B'), "
                             "('XS5', 'B', 3, 1, 1, 3, 3, '收银C'), ('XS4', 'A', 10, 10, 1, 100, 100, '收银A')"));
    shop.exec(QStringLiteral("INSERT INTO hyxsd (id, hy, xsrq, je, ew, bz, czy) VALUES "
                             "('XS1', 'M001', '2026-03-15 10:00:00', 10, 10, '', '收银A'), "
                             "('XS3', 'M404', '2026-03-10 15:30:00', 7, 7, '', '收银B')"));
    shop.exec(QStringLiteral("INSERT INTO hyxssp (id, xsid, spid, dj, sl, zje, dzl, zhje, czy) VALUES "
                             "(1, 'XS1', 'A', 10, 1, 10, 1, 10, '收银A'), (4, 'XS3', 'A', 10, 1, 7, 0.7, 7, '收银B')"));
    shop.exec(QStringLiteral("INSERT INTO crk (id, rq, je, cr, syy) VALUES "
                             "('RK1', '2026-03-11', 50, 'r', '收银A'), ('CK1', '2026-03-12', 20, 'c', '收银B'), "
                             "('RK0', '2026-02-27', 9, 'r', '收银A')"));
}

// Every table the two windows read, as text: for "nothing changed" checks.
inline QStringList dumpSalesTables(testing::TestShop &shop)
{
    QStringList out;
    for (const char *table : {"lsxsd", "lsxssp", "pfxsd", "pfxssp", "posxsd", "posxssp", "hyxsd", "hyxssp", "crk",
                              "spxx", "khxx", "ckxx", "ygxx", "czy", "hyxx", "gsxx", "kc", "rz"})
        out << shop.dump(QLatin1String(table));
    return out;
}

// The rows of a statement: one column as texts, in the order the statement gives them.
inline QStringList columnValues(testing::TestShop &shop, const QString &sql, const testing::Params &params,
                                const QString &column)
{
    db::Query q(shop.db(), sql);
    for (const auto &p : params)
        q.bind(p.first, p.second);
    q.open();
    QStringList out;
    while (q.next())
        out << q.value(column).toString();
    return out;
}

inline db::RowsModel *rowsOf(grid::DataGrid *grid)
{
    return qobject_cast<db::RowsModel *>(grid->model());
}

// One column of what a grid shows, in the grid's row order; empty when it shows nothing.
inline QStringList shown(grid::DataGrid *grid, const QString &field)
{
    QStringList out;
    db::RowsModel *rows = rowsOf(grid);
    if (!rows)
        return out;
    grid::fetchAllRows(rows);
    const int column = rows->columnOf(field);
    for (int r = 0; r < rows->rowCount(); ++r)
        out << rows->index(r, column).data().toString();
    return out;
}

inline int rowWith(grid::DataGrid *grid, const QString &field, const QString &value)
{
    db::RowsModel *rows = rowsOf(grid);
    for (int r = 0; rows && r < rows->rowCount(); ++r)
        if (rows->rawValue(r, field).toString() == value)
            return r;
    return -1;
}

} // namespace salestest
