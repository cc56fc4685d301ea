#include "common/demo.h"
#include "common/pinyin.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/sys/clock.h"

#include <QDate>
#include <QHash>
#include <QMap>
#include <QRandomGenerator>
#include <QString>
#include <QVector>
#include <cmath>

namespace shop
{

namespace
{

// One statement run many times with new values (the connection keeps it prepared).
class Statement
{
  public:
    Statement(db::Connection &c, const char *sql) : m_query(c, QString::fromUtf8(sql)) {}
    template <typename T> Statement &bind(const char *name, const T &v)
    {
        m_query.bind(QString::fromLatin1(name), QVariant::fromValue(v));
        return *this;
    }
    Statement &bind(const char *name, const char *v) { return bind(name, QString::fromUtf8(v)); }
    void run() { m_query.exec(); }

  private:
    db::Query m_query;
};

using Word = const char *;

// Short code of a name (cached: the demo builds many names from few words).
QString initials(const char *word)
{
    static QHash<const char *, QString> cache;
    auto it = cache.find(word);
    if (it == cache.end())
        it = cache.insert(word, GetPinyinInitials(QString::fromUtf8(word)));
    return *it;
}

struct SubCategory {
    Word name;
    const char *unit;
    QVector<Word> products;
};

struct TopCategory {
    Word name;
    QVector<SubCategory> children;
};

const QVector<TopCategory> &categoryWords()
{
    static const QVector<TopCategory> words = {
        {"食品",
         {{"饼干糕点", "包", {"饼干", "面包", "蛋糕", "月饼"}},
          {"方便食品", "袋", {"方便面", "火腿肠", "米粉"}},
          {"糖果", "袋", {"奶糖", "巧克力", "果冻"}}}},
        {"饮料",
         {{"饮用水", "瓶", {"矿泉水", "纯净水", "苏打水"}},
          {"果汁", "瓶", {"橙汁", "苹果汁", "葡萄汁"}},
          {"茶饮", "瓶", {"绿茶", "红茶", "花茶"}}}},
        {"日用品",
         {{"洗护用品", "瓶", {"洗发水", "牙膏", "香皂", "沐浴露"}},
          {"纸品", "包", {"纸巾", "卫生纸", "湿巾"}},
          {"厨具", "个", {"菜刀", "饭碗", "汤勺"}}}},
        {"文具", {{"笔类", "支", {"铅笔", "钢笔", "圆珠笔"}}, {"本册", "本", {"笔记本", "作业本", "便签"}}}},
    };
    return words;
}

const QVector<Word> &brands()
{
    static const QVector<Word> words = {"红星", "金龙", "白云", "东方", "海燕", "绿源", "天山", "华美", "青松", "春风"};
    return words;
}

const QVector<Word> &variants()
{
    static const QVector<Word> words = {"大包", "小包", "家庭装", "礼盒装", "经典款", "特惠装"};
    return words;
}

struct Goods {
    QString id;
    QString name;
    QString initials;
    QString barcode;
    QString unit;
    QString model;
    qint64 category;
    double purchase;
    double retail;
    double wholesale;
};

struct Stock {
    int goods; // index into the goods list
    int store; // index into the warehouse list
    double quantity;
    double cost;
    double sold = 0;
};

struct Named {
    qint64 id;
    QString name;
};

double round2(double v)
{
    return std::round(v * 100.0) / 100.0;
}

// EAN-13 barcode from a 12-digit body.
QString ean13(const QString &body)
{
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += (body.at(i).unicode() - '0') * (i % 2 ? 3 : 1);
    return body + QChar(u'0' + (10 - sum % 10) % 10);
}

// Document number of the retail sale window's shape: "LS" + yymmddhhnnssz.
QString saleNumber(const QDate &day, qint64 msOfDay)
{
    const QTime t = QTime::fromMSecsSinceStartOfDay(int(msOfDay));
    return QStringLiteral("LS%1%2%3%4%5%6")
               .arg(day.year() % 100, 2, 10, QLatin1Char('0'))
               .arg(day.month(), 2, 10, QLatin1Char('0'))
               .arg(day.day(), 2, 10, QLatin1Char('0'))
               .arg(t.hour(), 2, 10, QLatin1Char('0'))
               .arg(t.minute(), 2, 10, QLatin1Char('0'))
               .arg(t.second(), 2, 10, QLatin1Char('0')) +
           QString::number(t.msec());
}

qint64 insertNamed(db::Connection &c, const QString &sql, const QVector<QPair<QString, QVariant>> &params)
{
    db::exec(c, sql, params);
    return c.lastInsertId();
}

} // namespace

void fillDemo(db::Connection &c, int goodsCount)
{
    if (goodsCount < 0)
        goodsCount = 0;
    QRandomGenerator rng(20260315); // the same demo shop every time
    const QString operatorName = db::scalar(c, QStringLiteral("SELECT mc FROM czy WHERE id = '01'")).toString();
    const QDate today = sys::Clock::today();

    // A large page cache while the indexes grow in random order; the old size comes back after.
    const QVariant cacheSize = db::scalar(c, QStringLiteral("PRAGMA cache_size"));
    c.execScript(QStringLiteral("PRAGMA cache_size = -131072"));
    struct RestoreCache {
        db::Connection &c;
        qint64 size;
        ~RestoreCache()
        {
            try {
                c.execScript(QStringLiteral("PRAGMA cache_size = %1").arg(size));
            } catch (const db::Error &) {
                // only a cache setting of this connection
            }
        }
    } restoreCache{c, cacheSize.toLongLong()};

    db::Transaction transaction(c);

    // Category tree: the root, four groups under it, a few categories under each.
    const qint64 root = db::scalar(c, QStringLiteral("SELECT min(id) FROM lb WHERE parentid IS NULL")).toLongLong();
    struct Leaf {
        qint64 id;
        const SubCategory *words;
    };
    QVector<Leaf> leaves;
    for (const TopCategory &top : categoryWords()) {
        const qint64 topId =
            insertNamed(c, QStringLiteral("INSERT INTO lb (name, jm, parentid) VALUES (:name, :jm, :parent)"),
                        {{"name", QString::fromUtf8(top.name)}, {"jm", initials(top.name)}, {"parent", root}});
        for (const SubCategory &sub : top.children) {
            const qint64 id =
                insertNamed(c, QStringLiteral("INSERT INTO lb (name, jm, parentid) VALUES (:name, :jm, :parent)"),
                            {{"name", QString::fromUtf8(sub.name)}, {"jm", initials(sub.name)}, {"parent", topId}});
            leaves.append({id, &sub});
        }
    }
    for (const char *unit : {"个", "包", "袋", "瓶", "支", "本", "盒", "件"})
        db::exec(c, QStringLiteral("INSERT INTO dw (dwmc) VALUES (:dw)"), {{"dw", QString::fromUtf8(unit)}});
    for (const char *colour : {"红色", "白色", "黑色", "蓝色"})
        db::exec(c, QStringLiteral("INSERT INTO ys (ys) VALUES (:ys)"), {{"ys", QString::fromUtf8(colour)}});
    for (const char *method : {"现金", "转账", "支票"})
        db::exec(c, QStringLiteral("INSERT INTO fkfs (fkfs) VALUES (:fkfs)"), {{"fkfs", QString::fromUtf8(method)}});

    // Warehouses: the default one and a second.
    QVector<Named> stores;
    {
        const qint64 mainStore =
            db::scalar(c, QStringLiteral("SELECT id FROM ckxx WHERE mrck = 1 ORDER BY id LIMIT 1")).toLongLong();
        stores.append(Named{
            mainStore,
            db::scalar(c, QStringLiteral("SELECT ckmc FROM ckxx WHERE id = :id"), {{"id", mainStore}}).toString()});
    }
    const QString secondStore = QStringLiteral("分仓库");
    stores.append(
        {insertNamed(c, QStringLiteral("INSERT INTO ckxx (ckmc, jm, fzr, mrck, posck) VALUES (:mc, 'FCK', :fzr, 0, 0)"),
                     {{"mc", secondStore}, {"fzr", QStringLiteral("李明")}}),
         secondStore});

    // Suppliers, customers, employees.
    const QVector<Word> supplierNames = {"华联商贸公司", "东方食品批发部", "天山饮料公司", "青松日化公司",
                                         "春风文具批发部"};
    for (Word w : supplierNames)
        db::exec(
            c,
            QStringLiteral("INSERT INTO ghsxx (ghsmc, jm, lxr, lxdh, lxdz, bz) VALUES (:mc, :jm, :lxr, :dh, :dz, '')"),
            {{"mc", QString::fromUtf8(w)},
             {"jm", initials(w)},
             {"lxr", QStringLiteral("王经理")},
             {"dh", QStringLiteral("0571-8800%1").arg(rng.bounded(1000, 9999))},
             {"dz", QStringLiteral("城东路%1号").arg(rng.bounded(1, 300))}});

    QVector<Named> customers;
    customers.append({11, db::scalar(c, QStringLiteral("SELECT khmc FROM khxx WHERE id = 11")).toString()});
    const QVector<Word> customerNames = {"阳光超市", "新华便利店", "明珠酒店", "红旗小学", "金桥公司"};
    for (Word w : customerNames) {
        const QString name = QString::fromUtf8(w);
        customers.append(
            {insertNamed(
                 c,
                 QStringLiteral("INSERT INTO khxx (khmc, jm, lxr, lxdh, lxdz, bz) VALUES (:mc, :jm, '', '', '', '')"),
                 {{"mc", name}, {"jm", initials(w)}}),
             name});
    }

    QVector<Named> employees;
    {
        db::Query q(c, QStringLiteral("SELECT id, ygmc FROM ygxx ORDER BY id"));
        q.open();
        while (q.next())
            employees.append({q.integer("id"), q.text("ygmc")});
    }
    const QVector<Word> employeeNames = {"张伟", "王芳", "刘洋", "陈静"};
    for (Word w : employeeNames) {
        const QString name = QString::fromUtf8(w);
        employees.append(
            {insertNamed(c,
                         QStringLiteral(
                             "INSERT INTO ygxx (ygmc, jm, zw, lxdh, cg, xs, kc) VALUES (:mc, :jm, :zw, :dh, 1, 1, 1)"),
                         {{"mc", name},
                          {"jm", initials(w)},
                          {"zw", QStringLiteral("业务员")},
                          {"dh", QStringLiteral("1390000%1").arg(rng.bounded(1000, 9999))}}),
             name});
    }

    // Member levels and members.
    db::exec(c, QStringLiteral("INSERT INTO hyjbxx (jbid, jbmc, zkl, jfxx, jfsx) VALUES "
                               "('01', '普通会员', 1, 0, 999), ('02', '银卡会员', 0.95, 1000, 4999), "
                               "('03', '金卡会员', 0.9, 5000, 999999)"));
    {
        const char *given[] = {"李娜", "赵磊", "孙丽", "周杰", "吴敏", "郑强", "冯雪", "何平", "高峰", "林芳"};
        for (int i = 0; i < 20; ++i) {
            const int points = rng.bounded(0, 8000);
            const QString level = points >= 5000   ? QStringLiteral("03")
                                  : points >= 1000 ? QStringLiteral("02")
                                                   : QStringLiteral("01");
            db::exec(
                c,
                QStringLiteral(
                    "INSERT INTO hyxx (id, mc, jb, zt, jf, mm, dh, jrrq, dqrq, qx, sj, sr, zhje, zje, ye, cs, cg, bz) "
                    "VALUES (:id, :mc, :jb, 1, :jf, '', :dh, :jrrq, '', 0, 0, '', :zhje, 0, 0, 0, 0, '')"),
                {{"id", QStringLiteral("%1").arg(880001 + i)},
                 {"mc", QString::fromUtf8(given[i % 10]) + (i >= 10 ? QStringLiteral("二") : QString())},
                 {"jb", level},
                 {"jf", double(points)},
                 {"dh", QStringLiteral("1380000%1").arg(1000 + i)},
                 {"jrrq", today.addDays(-rng.bounded(30, 700)).toString(QStringLiteral("yyyy-MM-dd"))},
                 {"zhje", double(rng.bounded(0, 50) * 10)}});
        }
    }

    // Goods.
    QVector<Goods> goods;
    goods.reserve(goodsCount);
    for (int i = 0; i < goodsCount; ++i) {
        const Leaf &leaf = leaves.at(i % leaves.size());
        const Word product = leaf.words->products.at((i / leaves.size()) % leaf.words->products.size());
        const Word brand = brands().at(rng.bounded(brands().size()));
        const Word variant = variants().at(rng.bounded(variants().size()));
        Goods g;
        g.id = QString::number(10000001LL + i);
        g.name = QString::fromUtf8(brand) + QString::fromUtf8(product) + QString::fromUtf8(variant);
        g.initials = initials(brand) + initials(product) + initials(variant);
        g.barcode = ean13(QStringLiteral("690%1").arg(i, 9, 10, QLatin1Char('0')));
        g.unit = QString::fromUtf8(leaf.words->unit);
        g.model = QStringLiteral("%1-%2").arg(initials(product)).arg(rng.bounded(100, 1000));
        g.category = leaf.id;
        g.purchase = round2(1 + rng.bounded(9900) / 100.0);
        g.retail = round2(g.purchase * 1.3);
        g.wholesale = round2(g.purchase * 1.15);
        goods.append(g);
    }

    // Stock: most goods in the main warehouse, a third in the second; index per warehouse.
    QVector<Stock> stock;
    stock.reserve(goodsCount + goodsCount / 3 + 1);
    QVector<QVector<int>> stockOf(stores.size()); // stock row indexes per warehouse
    for (int i = 0; i < goodsCount; ++i) {
        if (i % 10 != 9) {
            stockOf[0].append(int(stock.size()));
            stock.append({i, 0, double(rng.bounded(0, 201)), goods[i].purchase});
        }
        if (i % 3 == 0) {
            stockOf[1].append(int(stock.size()));
            stock.append({i, 1, double(rng.bounded(0, 101)), goods[i].purchase});
        }
    }

    // A year of retail sales: about goodsCount / 10 lines of one to five goods per sale.
    struct Line {
        int stockRow;
        double quantity;
    };
    struct Sale {
        QString number;
        QDate day;
        int customer;
        int store;
        int employee;
        QVector<Line> lines;
    };
    QVector<Sale> sales;
    {
        const int lineTarget = stock.isEmpty() ? 0 : std::max(1, goodsCount / 10);
        QVector<int> sizes;
        for (int lines = 0; lines < lineTarget;) {
            const int n = std::min(rng.bounded(1, 6), lineTarget - lines);
            sizes.append(n);
            lines += n;
        }
        const int saleCount = int(sizes.size());
        const int perDay = saleCount / 365 + 1;
        const qint64 step = std::max<qint64>(1, 12LL * 3600 * 1000 / perDay);
        int dayIndex = -1;
        qint64 ms = 0;
        for (int s = 0; s < saleCount; ++s) {
            const int d = int(qint64(s) * 365 / saleCount);
            if (d != dayIndex) {
                dayIndex = d;
                ms = 8LL * 3600 * 1000;
            }
            Sale sale;
            sale.day = today.addDays(d - 364);
            sale.number = saleNumber(sale.day, ms);
            ms += step;
            sale.customer = rng.bounded(10) < 8 ? 0 : 1 + rng.bounded(int(customers.size()) - 1);
            sale.store = stockOf[1].isEmpty() || rng.bounded(100) < 85 ? 0 : 1;
            if (stockOf[sale.store].isEmpty())
                sale.store = 1 - sale.store;
            sale.employee = rng.bounded(int(employees.size()));
            const QVector<int> &rows = stockOf[sale.store];
            for (int k = 0; k < sizes[s]; ++k) {
                int row = rows.at(rng.bounded(int(rows.size())));
                bool repeated = false;
                for (const Line &l : sale.lines)
                    repeated = repeated || l.stockRow == row;
                if (repeated)
                    row = rows.at(rng.bounded(int(rows.size()))); // a rare repeat is fine
                const double quantity = rng.bounded(1, 4);
                stock[row].sold += quantity;
                sale.lines.append({row, quantity});
            }
            sales.append(sale);
        }
    }

    // Write goods and stock.
    {
        Statement insertGoods(
            c, "INSERT INTO spxx (id, lbid, spmc, tm, jm, dw, ggxh, ys, jj, sj, pf, zdkc, sccs, bz, kc, scjj) "
               "VALUES (:id, :lbid, :spmc, :tm, :jm, :dw, :ggxh, '', :jj, :sj, :pf, 5, :sccs, '', :kc, 0)");
        QVector<double> total(goodsCount, 0.0);
        for (const Stock &s : stock)
            total[s.goods] += s.quantity;
        const QString maker = QStringLiteral("公司");
        for (int i = 0; i < goodsCount; ++i) {
            const Goods &g = goods.at(i);
            insertGoods.bind(":id", g.id)
                .bind(":lbid", g.category)
                .bind(":spmc", g.name)
                .bind(":tm", g.barcode)
                .bind(":jm", g.initials)
                .bind(":dw", g.unit)
                .bind(":ggxh", g.model)
                .bind(":jj", g.purchase)
                .bind(":sj", g.retail)
                .bind(":pf", g.wholesale)
                .bind(":sccs", g.name.left(2) + maker)
                .bind(":kc", total[i]);
            insertGoods.run();
        }
        Statement insertStock(c, "INSERT INTO kc (spid, ck, sl, cbj, xssl) VALUES (:spid, :ck, :sl, :cbj, :xssl)");
        for (const Stock &s : stock) {
            insertStock.bind(":spid", goods[s.goods].id)
                .bind(":ck", stores[s.store].id)
                .bind(":sl", s.quantity)
                .bind(":cbj", s.cost)
                .bind(":xssl", s.sold);
            insertStock.run();
        }
    }

    // Write the sales with their statistics, ledger and cash rows, as the retail save does.
    {
        Statement header(c, "INSERT INTO lsxsd (id, kh, ck, xsrq, yfje, sfje, yhje, jbr, bz, czy, bid) "
                            "VALUES (:id, :kh, :ck, :xsrq, :yfje, :sfje, NULL, :jbr, '', :czy, '')");
        Statement line(c, "INSERT INTO lsxssp (xsid, spid, dj, sl, zje, dzl, zhje, czy) "
                          "VALUES (:xsid, :spid, :dj, :sl, :zje, 1, :zje, :czy)");
        Statement movement(c, "INSERT INTO tempspbd (rq, spid, spmc, xs, czy) VALUES (:rq, :spid, :spmc, :xs, :czy)");
        Statement statistic(
            c, "INSERT INTO tempxsph (bz, djh, kdrq, spid, spmc, jm, dw, ggxh, ys, dj, sl, zje, lr, jbr, czy, ck, ywf) "
               "VALUES ('xs', :djh, :kdrq, :spid, :spmc, :jm, :dw, :ggxh, '', :dj, :sl, :zje, :lr, :jbr, :czy, :ck, "
               ":ywf)");
        Statement cash(c, "INSERT INTO xjyh (rq, did, dlx, je, jbr, gkmc, ckmc, kmmc, bz) "
                          "VALUES (:rq, :did, '商品销售', :je, :jbr, :gkmc, :ckmc, '现金', '')");

        struct Totals {
            double quantity = 0, amount = 0, cost = 0, profit = 0;
        };
        QMap<QString, Totals> perDay;
        QMap<QPair<QString, int>, Totals> perMonth;
        QVector<int> customerSales(customers.size(), 0);
        QVector<int> employeeSales(employees.size(), 0);
        double cashTotal = 0;

        for (const Sale &sale : sales) {
            const QString day = sale.day.toString(QStringLiteral("yyyy-MM-dd"));
            const QString month = sale.day.toString(QStringLiteral("yyyy-MM"));
            Totals sum;
            for (const Line &l : sale.lines) {
                const Stock &s = stock.at(l.stockRow);
                const Goods &g = goods.at(s.goods);
                const double amount = round2(g.retail * l.quantity);
                const double cost = g.purchase * l.quantity;
                const double profit = (g.retail - g.purchase) * l.quantity;
                sum.quantity += l.quantity;
                sum.amount += amount;
                sum.cost += cost;
                sum.profit += profit;

                line.bind(":xsid", sale.number)
                    .bind(":spid", g.id)
                    .bind(":dj", g.retail)
                    .bind(":sl", l.quantity)
                    .bind(":zje", amount)
                    .bind(":czy", operatorName);
                line.run();
                movement.bind(":rq", day)
                    .bind(":spid", g.id)
                    .bind(":spmc", g.name)
                    .bind(":xs", l.quantity)
                    .bind(":czy", operatorName);
                movement.run();
                statistic.bind(":djh", sale.number)
                    .bind(":kdrq", day)
                    .bind(":spid", g.id)
                    .bind(":spmc", g.name)
                    .bind(":jm", g.initials)
                    .bind(":dw", g.unit)
                    .bind(":ggxh", g.model)
                    .bind(":dj", g.retail)
                    .bind(":sl", l.quantity)
                    .bind(":zje", amount)
                    .bind(":lr", profit)
                    .bind(":jbr", employees[sale.employee].name)
                    .bind(":czy", operatorName)
                    .bind(":ck", stores[sale.store].name)
                    .bind(":ywf", customers[sale.customer].name);
                statistic.run();
            }
            sum.amount = round2(sum.amount);
            header.bind(":id", sale.number)
                .bind(":kh", customers[sale.customer].id)
                .bind(":ck", stores[sale.store].id)
                .bind(":xsrq", day)
                .bind(":yfje", sum.amount)
                .bind(":sfje", sum.amount)
                .bind(":jbr", employees[sale.employee].id)
                .bind(":czy", operatorName);
            header.run();
            cash.bind(":rq", day)
                .bind(":did", sale.number)
                .bind(":je", sum.amount)
                .bind(":jbr", employees[sale.employee].name)
                .bind(":gkmc", customers[sale.customer].name)
                .bind(":ckmc", stores[sale.store].name);
            cash.run();

            for (Totals *t : {&perDay[day], &perMonth[{month, sale.store}]}) {
                t->quantity += sum.quantity;
                t->amount += sum.amount;
                t->cost += sum.cost;
                t->profit += sum.profit;
            }
            ++customerSales[sale.customer];
            ++employeeSales[sale.employee];
            cashTotal += sum.amount;
        }

        Statement dayRow(
            c, "INSERT INTO tempyyfx (rq, xssl, xsje, xscb, xslr, czy) VALUES (:rq, :sl, :je, :cb, :lr, :czy)");
        for (auto it = perDay.cbegin(); it != perDay.cend(); ++it) {
            dayRow.bind(":rq", it.key())
                .bind(":sl", it->quantity)
                .bind(":je", round2(it->amount))
                .bind(":cb", it->cost)
                .bind(":lr", it->profit)
                .bind(":czy", operatorName);
            dayRow.run();
        }
        Statement monthRow(
            c, "INSERT INTO kcjs (rq, ck, sl, zje, xssl, xsje, xscb, xslr) VALUES (:rq, :ck, "
               "(SELECT total(sl) FROM kc WHERE ck = :ck), (SELECT total(sl * cbj) FROM kc WHERE ck = :ck), "
               ":sl, :je, :cb, :lr)");
        for (auto it = perMonth.cbegin(); it != perMonth.cend(); ++it) {
            monthRow.bind(":rq", it.key().first)
                .bind(":ck", stores[it.key().second].id)
                .bind(":sl", it->quantity)
                .bind(":je", round2(it->amount))
                .bind(":cb", it->cost)
                .bind(":lr", it->profit);
            monthRow.run();
        }
        for (int i = 0; i < customers.size(); ++i)
            if (customerSales[i])
                db::exec(c, QStringLiteral("UPDATE khxx SET pl = pl + :n WHERE id = :id"),
                         {{"n", customerSales[i]}, {"id", customers[i].id}});
        for (int i = 0; i < employees.size(); ++i)
            if (employeeSales[i])
                db::exec(c, QStringLiteral("UPDATE ygxx SET xss = xss + :n WHERE id = :id"),
                         {{"n", employeeSales[i]}, {"id", employees[i].id}});
        db::exec(c, QStringLiteral("UPDATE yhzh SET zje = zje + :je WHERE id = 1"), {{"je", round2(cashTotal)}});
    }

    transaction.commit();
}

} // namespace shop
