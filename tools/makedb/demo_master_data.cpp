// The demo shop's categories, units, warehouses, partners, employees, cashiers, members and goods.
#include "common/pinyin.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "tools/makedb/demo_shop.h"

namespace shop::demo
{

// Relies on lastInsertId() being read straight after the insert on the same connection; another
// insert between the two would hand back the wrong id. Callers keep the id to link later rows,
// such as sub-categories to their parent.
static qint64 insertNamed(db::Connection &c, const QString &sql, const QVector<QPair<QString, QVariant>> &params)
{
    db::exec(c, sql, params);
    return c.lastInsertId();
}

// ---- names

using Word = const char *;

// Short code of a name (cached: the demo builds many names from few words).
static QString initials(const char *word)
{
    // Keyed by the pointer, not the text. That works because the callers pass string literals,
    // whose addresses stay fixed; a reused buffer would get the short code of its earlier content.
    // Equal words at two addresses are merely computed twice.
    static QHash<const char *, QString> cache;
    auto it = cache.find(word);
    if (it == cache.end())
        it = cache.insert(word, GetPinyinInitials(QString::fromUtf8(word)));
    return *it;
}

// A second-level category with the product words its goods are named after. The list must not be
// empty, since makeGoods() takes an index modulo its size, and the unit should be among those
// makeMasterData() inserts into dw.
struct SubCategory {
    Word name;
    const char *unit;
    QVector<Word> products;
};

struct TopCategory {
    Word name;
    QVector<SubCategory> children;
};

// Returned by reference to a static table because m_leaves stores pointers to its sub-categories.
// Returning or looping over a copy would leave those pointers dangling.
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

// makeGoods() draws from this list and from variants() with bounds equal to their sizes, so adding
// or removing a word changes the names of the demo goods.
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

// EAN-13 barcode from a 12-digit body.
QString ean13(const QString &body)
{
    // Digits at even positions weigh 1, at odd positions 3, and the check digit lifts the sum to a
    // multiple of ten. For 690000000001 the sum is 6 + 27 + 3 = 36, so the digit is 4. The outer %
    // 10 turns 10 into 0 when the sum already ends in 0. The body must hold at least 12 digits.
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += (body.at(i).unicode() - '0') * (i % 2 ? 3 : 1);
    return body + QChar(u'0' + (10 - sum % 10) % 10);
}

// Must run before makeGoods(), which divides by the sizes of m_leaves and m_suppliers. Phone
// numbers, addresses and member points come from m_rng, as do the goods after them, so an added,
// removed or reordered draw changes everything drawn later.
void Demo::makeMasterData()
{
    const qint64 root = db::scalar(m_c, QStringLiteral("SELECT min(id) FROM lb WHERE parentid IS NULL")).toLongLong();
    for (const TopCategory &top : categoryWords()) {
        const qint64 topId =
            insertNamed(m_c, QStringLiteral("INSERT INTO lb (name, jm, parentid) VALUES (:name, :jm, :parent)"),
                        {{"name", QString::fromUtf8(top.name)}, {"jm", initials(top.name)}, {"parent", root}});
        for (const SubCategory &sub : top.children) {
            const qint64 id =
                insertNamed(m_c, QStringLiteral("INSERT INTO lb (name, jm, parentid) VALUES (:name, :jm, :parent)"),
                            {{"name", QString::fromUtf8(sub.name)}, {"jm", initials(sub.name)}, {"parent", topId}});
            // Only second-level categories become leaves, so no goods item is placed directly in a
            // top category.
            m_leaves.append({id, &sub});
        }
    }
    for (const char *unit : {"个", "包", "袋", "瓶", "支", "本", "盒", "件"})
        db::exec(m_c, QStringLiteral("INSERT INTO dw (dwmc) VALUES (:dw)"), {{"dw", QString::fromUtf8(unit)}});
    for (const char *colour : {"红色", "白色", "黑色", "蓝色"})
        db::exec(m_c, QStringLiteral("INSERT INTO ys (ys) VALUES (:ys)"), {{"ys", QString::fromUtf8(colour)}});
    for (const char *method : {"现金", "转账", "支票"})
        db::exec(m_c, QStringLiteral("INSERT INTO fkfs (fkfs) VALUES (:fkfs)"), {{"fkfs", QString::fromUtf8(method)}});

    // Warehouses: the default one (also the till's) and a second.
    const qint64 mainStore =
        db::scalar(m_c, QStringLiteral("SELECT id FROM ckxx WHERE mrck = 1 ORDER BY id LIMIT 1")).toLongLong();
    // Positions matter: the stock code uses index 0 as the main warehouse and index 1 as the
    // second.
    m_stores.resize(2);
    m_stores[0].named = {
        mainStore,
        utf8(db::scalar(m_c, QStringLiteral("SELECT ckmc FROM ckxx WHERE id = :id"), {{"id", mainStore}}).toString())};
    m_stores[1].named = {
        insertNamed(m_c,
                    QStringLiteral("INSERT INTO ckxx (ckmc, jm, fzr, mrck, posck) VALUES (:mc, 'FCK', :fzr, 0, 0)"),
                    {{"mc", QStringLiteral("分仓库")}, {"fzr", QStringLiteral("李明")}}),
        "分仓库"};

    const QVector<Word> supplierNames = {"华联商贸公司", "东方食品批发部", "天山饮料公司", "青松日化公司",
                                         "春风文具批发部"};
    for (Word w : supplierNames)
        m_suppliers.append({insertNamed(m_c,
                                        QStringLiteral("INSERT INTO ghsxx (ghsmc, jm, lxr, lxdh, lxdz, bz) "
                                                       "VALUES (:mc, :jm, :lxr, :dh, :dz, '')"),
                                        {{"mc", QString::fromUtf8(w)},
                                         {"jm", initials(w)},
                                         {"lxr", QStringLiteral("王经理")},
                                         {"dh", QStringLiteral("0571-8800%1").arg(m_rng.bounded(1000, 9999))},
                                         {"dz", QStringLiteral("城东路%1号").arg(m_rng.bounded(1, 300))}}),
                            w});

    // The existing customer 11 takes index 0. lendGoods() draws its customers from index 1 up, so
    // this one never borrows goods.
    m_customers.append({11, utf8(db::scalar(m_c, QStringLiteral("SELECT khmc FROM khxx WHERE id = 11")).toString())});
    for (Word w : {"阳光超市", "新华便利店", "明珠酒店", "红旗小学", "金桥公司"})
        m_customers.append({insertNamed(m_c,
                                        QStringLiteral("INSERT INTO khxx (khmc, jm, lxr, lxdh, lxdz, bz) "
                                                       "VALUES (:mc, :jm, '', '', '', '')"),
                                        {{"mc", QString::fromUtf8(w)}, {"jm", initials(w)}}),
                            w});

    {
        // Employees already in the table come first, in id order, which keeps an index drawn later
        // pointing at the same person. The block ends the query's life before the inserts into the
        // same table.
        db::Query q(m_c, QStringLiteral("SELECT id, ygmc FROM ygxx ORDER BY id"));
        q.open();
        while (q.next())
            m_employees.append({q.integer("id"), utf8(q.text("ygmc"))});
    }
    for (Word w : {"张伟", "王芳", "刘洋", "陈静"})
        m_employees.append({insertNamed(m_c,
                                        QStringLiteral("INSERT INTO ygxx (ygmc, jm, zw, lxdh, cg, xs, kc) "
                                                       "VALUES (:mc, :jm, :zw, :dh, 1, 1, 1)"),
                                        {{"mc", QString::fromUtf8(w)},
                                         {"jm", initials(w)},
                                         {"zw", QStringLiteral("业务员")},
                                         {"dh", QStringLiteral("1390000%1").arg(m_rng.bounded(1000, 9999))}}),
                            w});

    // Cashiers of the till (their first login sets their password).
    for (const auto &[id, name] : {std::pair{"02", "王丽"}, std::pair{"03", "赵强"}}) {
        // The id is bound as text, which keeps its leading zero.
        db::exec(m_c, QStringLiteral("INSERT INTO czy (id, mc, zw, mm, pos, gz) VALUES (:id, :mc, '收银员', '', 1, 0)"),
                 {{"id", QString::fromLatin1(id)}, {"mc", QString::fromUtf8(name)}});
        m_cashiers.append(name);
    }

    // Member levels and members: one for every hundred goods, at least twenty.
    db::exec(m_c, QStringLiteral("INSERT INTO hyjbxx (jbid, jbmc, zkl, jfxx, jfsx) VALUES "
                                 "('01', '普通会员', 1, 0, 999), ('02', '银卡会员', 0.95, 1000, 4999), "
                                 "('03', '金卡会员', 0.9, 5000, 999999)"));
    const char *given[] = {"李娜", "赵磊", "孙丽", "周杰", "吴敏", "郑强", "冯雪", "何平", "高峰", "林芳"};
    const char *family[] = {"", "二", "三", "小", "大"};
    const int memberCount = qMax(20, m_goodsCount / 100);
    // Values are matched to these columns by position, so a column added here needs its value at
    // the same place in member.add().
    Insert member(m_c, "hyxx",
                  {"id", "mc", "jb", "zt", "jf", "mm", "dh", "jrrq", "dqrq", "qx", "sj", "sr", "zhje", "zje", "ye",
                   "cs", "cg", "bz"});
    for (int i = 0; i < memberCount; ++i) {
        const int points = m_rng.bounded(0, 8000);
        // These thresholds repeat the jfxx limits inserted above, and the discounts stored in
        // m_members repeat zkl; change all three together. A member with 1200 points gets level 02
        // and 0.95.
        const char *level = points >= 5000 ? "03" : points >= 1000 ? "02" : "01";
        const QByteArray id = QByteArray::number(880001 + i);
        // Each i gives a different name: the word changes every member, the suffix every ten, and
        // a number is added from the 51st on. For i = 73 that is 周杰, 三 and 1.
        const QByteArray name =
            QByteArray(given[i % 10]) + family[(i / 10) % 5] + (i >= 50 ? QByteArray::number(i / 50) : QByteArray());
        member.add({id, name, level, 1, double(points), "", "1380000" + QByteArray::number(1000 + i % 9000),
                    utf8(m_today.addDays(-m_rng.bounded(30, 700)).toString(QStringLiteral("yyyy-MM-dd"))), "", 0, 0, "",
                    double(m_rng.bounded(0, 50) * 10), 0.0, 0.0, 0, 0, ""});
        m_members.append({id, points >= 5000 ? 0.9 : points >= 1000 ? 0.95 : 1.0});
    }
}

// Fills only the in-memory goods and sizes the warehouse arrays; no row is written here. An item's
// position in m_goods is the index used by the warehouses and loan events, so the order must not
// change afterwards.
void Demo::makeGoods()
{
    m_goods.reserve(m_goodsCount);
    for (int i = 0; i < m_goodsCount; ++i) {
        // Consecutive goods go round the leaves, and the product word advances after each full
        // round. With 11 leaves, i = 25 gives leaf 3 (饮用水) and product 25 / 11 = 2, which is 苏打水.
        const Leaf &leaf = m_leaves.at(i % m_leaves.size());
        const Word product = leaf.words->products.at((i / m_leaves.size()) % leaf.words->products.size());
        const Word brand = brands().at(m_rng.bounded(brands().size()));
        const Word variant = variants().at(m_rng.bounded(variants().size()));
        GoodsItem g;
        g.id = QByteArray::number(10000001LL + i);
        g.name = QByteArray(brand) + product + variant;
        g.initials = utf8(initials(brand) + initials(product) + initials(variant));
        // The zero-padded nine-digit i makes a 12-digit body and keeps barcodes unique, while
        // names may repeat.
        g.barcode = utf8(ean13(QStringLiteral("690%1").arg(i, 9, 10, QLatin1Char('0'))));
        g.unit = leaf.words->unit;
        g.model = utf8(QStringLiteral("%1-%2").arg(initials(product)).arg(m_rng.bounded(100, 1000)));
        g.category = leaf.id;
        // An index into m_suppliers, not a database id. Suppliers change every seven goods: 0 to 6
        // get the first, 7 to 13 the second, and with five suppliers item 35 starts over.
        g.supplier = (i / 7) % m_suppliers.size();
        // Purchase prices run from 1.00 to 99.99. A price of 10.00 gives 13.00 retail and 11.50
        // wholesale, so wholesale stays between the other two.
        g.purchase = round2(1 + m_rng.bounded(9900) / 100.0);
        g.retail = round2(g.purchase * 1.3);
        g.wholesale = round2(g.purchase * 1.15);
        m_goods.append(g);
    }
    // One slot per goods item, all zero. The goods list is separate: code that sets a stocked flag
    // must also append the index there, as transferStock() does, or random picks will not find the
    // item.
    for (Warehouse &w : m_stores) {
        w.quantity.fill(0, m_goodsCount);
        w.sold.fill(0, m_goodsCount);
        w.stocked.fill(0, m_goodsCount);
    }
}

} // namespace shop::demo
