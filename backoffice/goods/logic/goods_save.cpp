/*
 * Checks and stores goods categories, goods items and their prices, and builds the SELECT
 * statements behind the goods lists and the price log. A save usually runs from typed text to row:
 * the text is checked first, then looked up against the database, then written, and the outcome
 * comes back as a SaveResult that carries the message to show. No state is kept between calls; the
 * functions work on the connection and arguments they are given. Category deletion takes two
 * calls, since checkCategoryDelete decides and deleteCategory only deletes. The list statements
 * and goodsListOrder describe the same sort orders and have to change together.
 */
#include "backoffice/goods/logic/goods_save.h"
#include "common/docno.h"
#include "common/goods_text_search.h"

#include "common/numbers.h"
#include "common/pinyin.h"
#include "common/search_text.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/sys/clock.h"

#include <QHash>
#include <cmath>

namespace goods
{

namespace
{

// A unit text that counts as no unit chosen: addGoods and modifyGoods refuse it just like a blank
// one, so it is not stored as a unit.
const QString kNoUnit = QStringLiteral("新增单位...");

QString categoryMissingText(const QString &name)
{
    return QStringLiteral("商品类别“%1”不存在，请重新选择。").arg(name);
}

QString goodsMissingText(const QString &id)
{
    return QStringLiteral("商品“%1”已不存在。").arg(id);
}

// A typed price (or, with shop::parseQuantity, a quantity): empty gives `empty`; text that is
// not a number, or one beyond the bound of its kind, gives nullopt.
std::optional<double> typedNumber(const QString &text, double empty = 0,
                                  std::optional<double> (*parse)(const QString &) = shop::parseMoney)
{
    // Text of blanks alone is treated as empty too, so a price left blank is saved as 0 instead of
    // being refused as not a number.
    if (text.trimmed().isEmpty())
        return empty;
    return parse(text);
}

// The parsed counterparts of the text fields with the same names in GoodsEntry. They stay 0 until
// parseEntryNumbers fills them.
struct Numbers {
    double zdkc = 0, jj = 0, sj = 0, pf = 0;
};

// Parses the four numbers of the entry dialogs; returns the refusal text of the first bad one.
QString parseEntryNumbers(const GoodsEntry &e, Numbers &n)
{
    // Each entry ties a typed text to the number it fills, its label and its parser. Text and
    // target are references, so writing through the const table still lands in n. The order of the
    // entries decides which bad field is reported when several are wrong.
    const struct {
        const QString &text;
        double &target;
        const char *label;
        std::optional<double> (*parse)(const QString &);
    } fields[] = {{e.zdkc, n.zdkc, "库存下限", shop::parseQuantity},
                  {e.jj, n.jj, "商品进价", shop::parseMoney},
                  {e.sj, n.sj, "零售售价", shop::parseMoney},
                  {e.pf, n.pf, "批发售价", shop::parseMoney}};
    for (const auto &f : fields) {
        const auto v = typedNumber(f.text, 0, f.parse);
        if (!v)
            return shop::notANumberText(QString::fromUtf8(f.label));
        // Fields ahead of a bad one have been written by the time it is refused, so n is complete
        // only when the returned text is empty.
        f.target = *v;
    }
    return {};
}

// The bound values of a goods row as the add and modify dialogs write it.
QVector<QPair<QString, QVariant>> goodsFields(const QString &id, qint64 lbid, const GoodsEntry &e, const Numbers &n)
{
    // The names have to match the placeholders of both the INSERT in addGoods and the UPDATE in
    // modifyGoods, which share this list. jm is derived from the name on each of these saves. The
    // three prices are rounded as money, while zdkc is a quantity and is bound as parsed.
    return {{QStringLiteral("id"), id},
            {QStringLiteral("lbid"), lbid},
            {QStringLiteral("spmc"), e.spmc},
            {QStringLiteral("tm"), e.tm},
            {QStringLiteral("jm"), GetPinyinInitials(e.spmc)},
            {QStringLiteral("dw"), e.dw},
            {QStringLiteral("ggxh"), e.ggxh},
            {QStringLiteral("ys"), e.ys},
            {QStringLiteral("jj"), shop::roundMoney(n.jj)},
            {QStringLiteral("sj"), shop::roundMoney(n.sj)},
            {QStringLiteral("pf"), shop::roundMoney(n.pf)},
            {QStringLiteral("zdkc"), n.zdkc},
            {QStringLiteral("sccs"), e.sccs},
            {QStringLiteral("bz"), e.bz}};
}

// A stored price as the change text writes it; a price never set counts as 0, as the
// dialog showed it.
QString storedText(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return QStringLiteral("0");
    // A value that does not convert to a number is shown as the text it is, so a stored 0.90 reads
    // "0.9" while a stored word stays readable.
    bool isNumber = false;
    const double d = v.toDouble(&isNumber);
    return isNumber ? generalNumber(d) : v.toString();
}

// A stored price as the change text writes it: the amount, a price never set as 0.
QString storedPriceText(const QVariant &v)
{
    return v.isNull() || !v.isValid() ? QStringLiteral("0") : shop::moneyText(v);
}

// A typed price as the change text writes it: the amount the save stores.
QString typedPriceText(const QString &typed)
{
    const std::optional<double> v = typedNumber(typed);
    // Empty text comes out as the amount 0, the same value savePriceChange stores for it. Text
    // that cannot be parsed is returned unchanged.
    return v ? shop::moneyText(*v) : typed;
}

} // namespace

// ---- Categories ----

bool isRootParent(const QVariant &parentId, const QVector<qint64> &existingIds, qint64 id)
{
    // A category counts as a root when it has no usable parent: none set, blank, not an integer,
    // -1, itself, or an id that is not in the list. With ids 1, 2 and 3, category 3 under parent 2
    // is no root, but under parent 9 or parent 3 it is.
    if (parentId.isNull() || !parentId.isValid() || parentId.toString().trimmed().isEmpty())
        return true;
    bool ok = false;
    const qint64 parent = parentId.toLongLong(&ok);
    return !ok || parent == -1 || parent == id || !existingIds.contains(parent);
}

// Turns the category name shown in a dialog into an id. The name alone is ambiguous when two
// categories share it, so the picked id is tried first. If ids 4 and 9 have the same name, picking
// 9 gives 9, while no pick gives 4, the lowest.
std::optional<qint64> resolveCategory(db::Connection &c, const QString &shownName, std::optional<qint64> picked)
{
    if (shownName.isEmpty())
        return std::nullopt;
    if (picked) {
        db::Query q(c, QStringLiteral("SELECT name FROM lb WHERE id = :id"));
        q.bind(QStringLiteral("id"), *picked);
        q.open();
        // The picked id is used only while its row still has the shown name. After a rename, a
        // deletion or a retyped name the lookup by name below decides.
        if (q.next() && q.text(QStringLiteral("name")) == shownName)
            return picked;
    }
    db::Query q(c, QStringLiteral("SELECT id FROM lb WHERE name = :name ORDER BY id LIMIT 1"));
    q.bind(QStringLiteral("name"), shownName);
    q.open();
    if (q.next())
        return q.integer(QStringLiteral("id"));
    return std::nullopt;
}

// The name is trimmed only for the blank check and is stored as typed. A database error becomes a
// result with its message, so the caller has no db::Error to catch from the insert.
SaveResult addCategory(db::Connection &c, const QString &name, qint64 parentId)
{
    if (name.trimmed().isEmpty())
        return SaveResult::refused(QStringLiteral("类别名称不能为空，请重新输入。"));
    try {
        db::exec(c, QStringLiteral("INSERT INTO lb (name, jm, parentid) VALUES (:name, :jm, :parentid)"),
                 {{QStringLiteral("name"), name},
                  {QStringLiteral("jm"), GetPinyinInitials(name)},
                  {QStringLiteral("parentid"), parentId}});
    } catch (const db::Error &e) {
        return SaveResult::error(e.message());
    }
    return SaveResult::saved();
}

// Writes jm together with the name, because the short code is derived from it and would otherwise
// still belong to the old name.
SaveResult renameCategory(db::Connection &c, qint64 id, const QString &name)
{
    if (name.trimmed().isEmpty())
        return SaveResult::refused(QStringLiteral("类别名称不能为空，请重新输入。"));
    try {
        const int changed = db::exec(c, QStringLiteral("UPDATE lb SET name = :name, jm = :jm WHERE id = :id"),
                                     {{QStringLiteral("name"), name},
                                      {QStringLiteral("jm"), GetPinyinInitials(name)},
                                      {QStringLiteral("id"), id}});
        // An UPDATE that matches no row is not a database error, so the count is what tells a
        // vanished category from a successful rename.
        if (changed == 0)
            return SaveResult::refused(QStringLiteral("该类别已不存在。"));
    } catch (const db::Error &e) {
        return SaveResult::error(e.message());
    }
    return SaveResult::saved();
}

// Tells whether a category may be deleted, with the first obstacle found in the order root, goods,
// children. It changes nothing and, unlike the saves, lets a db::Error through to the caller.
CategoryDeleteCheck checkCategoryDelete(db::Connection &c, qint64 id, const QString &nodeText)
{
    // The top node is recognised by its text before any query, so it is refused whatever id comes
    // with it.
    if (nodeText == QStringLiteral("全部类别"))
        return CategoryDeleteCheck::Root;
    db::Query q(c, QStringLiteral("SELECT parentid FROM lb WHERE id = :id"));
    q.bind(QStringLiteral("id"), id);
    q.open();
    if (q.next()) {
        const QVariant parent = q.value(QStringLiteral("parentid"));
        if (parent.isNull() || parent.toString().trimmed().isEmpty() || parent.toLongLong() == -1)
            return CategoryDeleteCheck::Root;
    }
    const QVector<QPair<QString, QVariant>> p{{QStringLiteral("id"), id}};
    if (db::scalar(c, QStringLiteral("SELECT EXISTS (SELECT 1 FROM spxx WHERE lbid = :id)"), p).toBool())
        return CategoryDeleteCheck::HasGoods;
    // The id <> :id part keeps a category that is stored as its own parent from counting as its
    // own child, which would block its deletion for good.
    if (db::scalar(c, QStringLiteral("SELECT EXISTS (SELECT 1 FROM lb WHERE parentid = :id AND id <> :id)"), p)
            .toBool())
        return CategoryDeleteCheck::HasChildren;
    return CategoryDeleteCheck::Allowed;
}

// Deletes without looking for goods or subcategories, so checkCategoryDelete has to have answered
// Allowed first. An id with no row still gives saved, since the number of deleted rows is not
// looked at.
SaveResult deleteCategory(db::Connection &c, qint64 id)
{
    try {
        db::exec(c, QStringLiteral("DELETE FROM lb WHERE id = :id"), {{QStringLiteral("id"), id}});
    } catch (const db::Error &e) {
        return SaveResult::error(e.message());
    }
    return SaveResult::saved();
}

// ---- Goods ----

QString nextGoodsCode(db::Connection &c)
{
    return shop::nextDigitKey(c, QStringLiteral("spxx"), QStringLiteral("id"), QStringLiteral("1000001"));
}

// The checks that need no database come first, and the first one that fails sets the message. The
// code is trimmed before both the duplicate check and the insert, so " 1000005 " is compared and
// stored as "1000005".
SaveResult addGoods(db::Connection &c, const GoodsEntry &e)
{
    if (e.categoryName.trimmed().isEmpty())
        return SaveResult::refused(QStringLiteral("请选择商品类别。"));
    if (e.spmc.trimmed().isEmpty())
        return SaveResult::refused(QStringLiteral("请输入商品名称。"));
    if (e.dw.trimmed().isEmpty() || e.dw == kNoUnit)
        return SaveResult::refused(QStringLiteral("请选择商品单位。"));
    const QString id = e.id.trimmed();
    if (id.isEmpty())
        return SaveResult::refused(QStringLiteral("请输入商品编号。"));
    Numbers n;
    const QString bad = parseEntryNumbers(e, n);
    if (!bad.isEmpty())
        return SaveResult::refused(bad);
    // A db::Error from the category lookup, the duplicate check or the insert ends in the same
    // coded failure, without the database's own message.
    try {
        const auto lbid = resolveCategory(c, e.categoryName, e.pickedCategory);
        if (!lbid)
            return SaveResult::refused(categoryMissingText(e.categoryName));
        // A null scalar means that no row has this code. Asking beforehand gives the user a clear
        // refusal instead of the coded failure a rejected insert would end in.
        if (!db::scalar(c, QStringLiteral("SELECT id FROM spxx WHERE id = :id"), {{QStringLiteral("id"), id}}).isNull())
            return SaveResult::refused(QStringLiteral("指定的商品编号已存在，请重新输入。"));
        db::exec(
            c,
            QStringLiteral("INSERT INTO spxx (id, lbid, spmc, tm, jm, dw, ggxh, ys, jj, sj, pf, zdkc, sccs, bz) "
                           "VALUES (:id, :lbid, :spmc, :tm, :jm, :dw, :ggxh, :ys, :jj, :sj, :pf, :zdkc, :sccs, :bz)"),
            goodsFields(id, *lbid, e, n));
    } catch (const db::Error &) {
        return SaveResult::failed(QStringLiteral("Error Code: 0x250001"));
    }
    return SaveResult::saved();
}

// Goes through the same checks as addGoods, except that the code is the key of the row and cannot
// be changed here: e.id only selects the row in the WHERE clause.
SaveResult modifyGoods(db::Connection &c, const GoodsEntry &e)
{
    if (e.categoryName.trimmed().isEmpty())
        return SaveResult::refused(QStringLiteral("请指定商品类别。"));
    if (e.spmc.trimmed().isEmpty())
        return SaveResult::refused(QStringLiteral("请输入商品名称。"));
    if (e.dw.trimmed().isEmpty() || e.dw == kNoUnit)
        return SaveResult::refused(QStringLiteral("请选择商品单位"));
    Numbers n;
    const QString bad = parseEntryNumbers(e, n);
    if (!bad.isEmpty())
        return SaveResult::refused(bad);
    try {
        const auto lbid = resolveCategory(c, e.categoryName, e.pickedCategory);
        if (!lbid)
            return SaveResult::refused(categoryMissingText(e.categoryName));
        const int changed =
            db::exec(c,
                     QStringLiteral(
                         "UPDATE spxx SET lbid = :lbid, spmc = :spmc, tm = :tm, jm = :jm, dw = :dw, ggxh = :ggxh, "
                         "ys = :ys, jj = :jj, pf = :pf, sj = :sj, zdkc = :zdkc, sccs = :sccs, bz = :bz WHERE id = :id"),
                     goodsFields(e.id, *lbid, e, n));
        // The goods item may have been deleted while the dialog was open; no matching row is then
        // reported as such rather than as a save.
        if (changed == 0)
            return SaveResult::refused(goodsMissingText(e.id));
    } catch (const db::Error &) {
        return SaveResult::failed(QStringLiteral("Error Code: 0x500001"));
    }
    return SaveResult::saved();
}

// Replaces only the short code and leaves the name alone, so the code may differ from the initials
// that the add and modify saves derive.
SaveResult setShortCode(db::Connection &c, const QString &goodsId, const QString &jm)
{
    if (jm.isEmpty())
        return SaveResult::refused(QStringLiteral("请输入商品简码以便提供快捷查询。"));
    try {
        const int changed = db::exec(c, QStringLiteral("UPDATE spxx SET jm = :jm WHERE id = :id"),
                                     {{QStringLiteral("jm"), jm}, {QStringLiteral("id"), goodsId}});
        if (changed == 0)
            return SaveResult::refused(goodsMissingText(goodsId));
    } catch (const db::Error &e) {
        return SaveResult::error(e.message());
    }
    return SaveResult::saved();
}

// The tables in which a row for a goods item blocks its deletion. deleteGoods queries each one by
// its spid column, so a table added here needs that column, and a new table that refers to goods
// has to be added here to be respected.
QStringList goodsLineTables()
{
    return {QStringLiteral("jhsp"),   QStringLiteral("thsp"),    QStringLiteral("lsxssp"), QStringLiteral("pfxssp"),
            QStringLiteral("xsthsp"), QStringLiteral("posxssp"), QStringLiteral("hyxssp"), QStringLiteral("posthsp"),
            QStringLiteral("dbsp"),   QStringLiteral("cfsp"),    QStringLiteral("kbsp"),   QStringLiteral("bssp"),
            QStringLiteral("bysp"),   QStringLiteral("tmp"),     QStringLiteral("cfd"),    QStringLiteral("kbd"),
            QStringLiteral("jhgl"),   QStringLiteral("kcpd"),    QStringLiteral("ghsbj"),  QStringLiteral("khbj")};
}

// Runs the checks and the deletes in one transaction, so the answers the checks gave still belong
// to the data being deleted. Both refusals return before the first DELETE, when nothing has been
// changed yet.
SaveResult deleteGoods(db::Connection &c, const QString &goodsId)
{
    const QVector<QPair<QString, QVariant>> p{{QStringLiteral("id"), goodsId}};
    try {
        db::Transaction t(c);
        // Read up front because the refusal texts below name the goods item by its name, not by
        // its code.
        const QString name = db::scalar(c, QStringLiteral("SELECT spmc FROM spxx WHERE id = :id"), p).toString();
        // Any quantity other than 0 blocks the deletion, a negative one included; a null quantity
        // counts as 0. Stock rows at 0 do not block and are removed below.
        if (db::scalar(c, QStringLiteral("SELECT EXISTS (SELECT 1 FROM kc WHERE spid = :id AND IFNULL(sl, 0) <> 0)"), p)
                .toBool())
            return SaveResult::refused(QStringLiteral("“%1”还有库存，不能删除。").arg(name));
        for (const QString &table : goodsLineTables()) {
            // The table names are our own constants, never outside input.
            if (db::scalar(c, QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 WHERE spid = :id)").arg(table), p)
                    .toBool())
                return SaveResult::refused(QStringLiteral("“%1”已被单据使用，不能删除。").arg(name));
        }
        // The stock, discount and other rows that refer to the item by spid go before the item
        // itself. They share its transaction, so a failure halfway does not leave the item without
        // them.
        db::exec(c, QStringLiteral("DELETE FROM kc WHERE spid = :id"), p);
        db::exec(c, QStringLiteral("DELETE FROM dxdz WHERE spid = :id"), p);
        db::exec(c, QStringLiteral("DELETE FROM ckjth WHERE spid = :id"), p);
        db::exec(c, QStringLiteral("DELETE FROM spxx WHERE id = :id"), p);
        t.commit();
    } catch (const db::Error &e) {
        return SaveResult::error(e.message());
    }
    return SaveResult::saved();
}

QString goodsColumns()
{
    // searchGoods splits this text at the commas and puts a table alias before each part, so it
    // may hold plain column names only, not expressions or function calls with commas.
    return QStringLiteral("id, lbid, spmc, tm, jm, dw, ggxh, ys, jj, pf, sj, zdkc, tjsp, sccs, bz");
}

// The rowid is selected under the name GoodsListKey so that the sort key is also a column of the
// result, which is how goodsListOrder refers to it.
QString allGoodsSql(const QString &columns)
{
    return QStringLiteral("SELECT ") + columns + QStringLiteral(", rowid AS ") + QLatin1String(GoodsListKey) +
           QStringLiteral(" FROM spxx ORDER BY rowid");
}

// Needs :lbid bound to the chosen category. If 2 lies under 1 and 3 under 2, binding 1 lists the
// goods of all three, grouped by category and in rowid order within each.
QString categoryGoodsSql(const QString &columns)
{
    // The category and everything below it; UNION stops at a category met twice.
    return QStringLiteral(
               "WITH RECURSIVE sub(id) AS (SELECT :lbid UNION SELECT lb.id FROM lb JOIN sub ON lb.parentid = "
               "sub.id) SELECT ") +
           columns + QStringLiteral(", rowid AS ") + QLatin1String(GoodsListKey) +
           QStringLiteral(" FROM spxx WHERE lbid IN (SELECT id FROM sub) ORDER BY lbid, rowid");
}

// Names the result columns each list is sorted by, most significant first. All and Category repeat
// the ORDER BY of allGoodsSql and categoryGoodsSql, so a change to one side has to be made on the
// other.
QStringList goodsListOrder(GoodsList list)
{
    switch (list) {
    case GoodsList::All:
        return {QLatin1String(GoodsListKey)};
    case GoodsList::Category:
        return {QStringLiteral("lbid"), QLatin1String(GoodsListKey)};
    case GoodsList::Search:
        return {QStringLiteral("spmc"), QStringLiteral("id")};
    }
    // Reached only for a value outside the three enumerators; it then names no sort columns.
    return {};
}

QStringList goodsSearchColumns()
{
    return {QStringLiteral("spmc"), QStringLiteral("id"), QStringLiteral("tm"), QStringLiteral("jm")};
}

// Builds the statement for the matching rows and a separate one for their number, and leaves
// running both to the caller. Each has its own parameters: sql goes with params and countSql with
// countParams, and they cannot be swapped.
GoodsSearch searchGoods(db::Connection &c, const QString &typed, const QString &columns, const QStringList &searched)
{
    // m and s are the same row. Found through the index of the goods texts, the few matches are
    // read from the table and sorted. Otherwise every goods item is looked at in the list's
    // order: in the joined goods texts (one value per goods item) for a text too short for the
    // indexes, else in the searched columns of the index idx_spxx_spmc, which holds them and is
    // much smaller than the table; only the rows found are read from the table.
    const shop::GoodsTextMatch match = shop::searchGoodsText(c, QStringLiteral("m"), searched, typed);
    // Both joined tables can have a column of the same name, so an unqualified id would be
    // ambiguous. "id, spmc" becomes "s.id, s.spmc"; trimming removes the blank after the comma.
    QStringList qualified;
    for (const QString &column : columns.split(QLatin1Char(',')))
        qualified << QStringLiteral("s.") + column.trimmed();
    GoodsSearch search;
    search.sql = QStringLiteral("SELECT ") + qualified.join(QStringLiteral(", ")) + QStringLiteral(", s.rowid AS ") +
                 QLatin1String(GoodsListKey);
    // The joined texts are tried only when the index was not used. No value here, for either
    // reason, leads to the second branch, which works with the condition already in match.
    const auto joined = match.indexed ? std::nullopt : shop::matchJoinedGoodsText(QStringLiteral("g"), searched, typed);
    if (joined) {
        // The alias in FROM has to be the one handed to the matching function, g here and m in the
        // other branch, because the condition was built with it.
        search.sql += QStringLiteral(" FROM goods_search_text g JOIN spxx s ON s.id = g.id WHERE ") +
                      joined->condition + QStringLiteral(" ORDER BY ") +
                      shop::joinedGoodsTextOrder(QStringLiteral("g"));
        search.params = joined->params;
    } else {
        search.sql += QStringLiteral(" FROM spxx m JOIN spxx s ON s.rowid = m.rowid WHERE ") + match.condition +
                      QStringLiteral(" ORDER BY m.spmc, m.id");
        search.params = match.params;
    }
    // The count reads every match: it may go another way than the rows, and so bind other
    // values.
    const shop::GoodsTextCount counted = shop::goodsTextCount(c, QStringLiteral("m"), searched, typed);
    search.countSql = counted.sql;
    search.countParams = counted.params;
    return search;
}

// Counts over goodsSearchColumns, so the number agrees with a searchGoods list only if that list
// was given the same columns.
qint64 countSearch(db::Connection &c, const QString &typed)
{
    return shop::countGoodsText(c, goodsSearchColumns(), typed);
}

// Wraps the statement as a subquery and binds the same parameters. The text must therefore be a
// single SELECT without a closing semicolon.
qint64 countRows(db::Connection &c, const QString &selectSql, const QVector<QPair<QString, QVariant>> &params)
{
    return db::scalar(c, QStringLiteral("SELECT count(*) FROM (") + selectSql + QLatin1Char(')'), params).toLongLong();
}

// ---- Prices ----

QString generalNumber(double value)
{
    // Negative zero also compares equal to 0, so it is caught here and does not print as "-0".
    if (value == 0)
        return QStringLiteral("0");
    // Fifteen significant digits hide the binary rounding of a double: 0.1 + 0.2 gives "0.3", and
    // 1234.50 gives "1234.5" without padding.
    return QString::number(value, 'g', 15);
}

// Prices stay QVariant so that one never set can still be told from 0 by the text functions. No
// value is returned when the goods item does not exist.
std::optional<StoredPrices> storedPrices(db::Connection &c, const QString &goodsId)
{
    db::Query q(c, QStringLiteral("SELECT jj, sj, dzll, tj, hyj, tjsp, tjqx FROM spxx WHERE id = :id"));
    q.bind(QStringLiteral("id"), goodsId);
    q.open();
    if (!q.next())
        return std::nullopt;
    StoredPrices s;
    s.jj = q.value(QStringLiteral("jj"));
    s.sj = q.value(QStringLiteral("sj"));
    s.dzll = q.value(QStringLiteral("dzll"));
    s.tj = q.value(QStringLiteral("tj"));
    s.hyj = q.value(QStringLiteral("hyj"));
    s.tjsp = q.flag(QStringLiteral("tjsp"));
    s.tjqx = q.flag(QStringLiteral("tjqx"));
    return s;
}

QString shortDate(const QDate &d)
{
    // Month and day have no leading zeros: 5 March 2024 gives "2024/3/5".
    return d.toString(QStringLiteral("yyyy/M/d"));
}
QString longTime(const QTime &t)
{
    // The hour is on the 24-hour clock without a leading zero, while minutes and seconds keep
    // theirs: "9:05:07".
    return t.toString(QStringLiteral("H:mm:ss"));
}

// Composes the log text of a price change; an empty result means there is nothing to log. The
// prices and the discount are mentioned according to their edited flags, not by comparing values,
// whereas the two switches are compared with the stored row.
QString priceChangeText(const StoredPrices &old, const PriceChange &p)
{
    QString text;
    if (p.jjEdited)
        text += QStringLiteral("商品进价由") + storedPriceText(old.jj) + QStringLiteral("改为") + typedPriceText(p.jj);
    if (p.sjEdited)
        text += QStringLiteral("商品售价由") + storedPriceText(old.sj) + QStringLiteral("改为") + typedPriceText(p.sj);
    // The old discount goes through storedText and the new one is written as typed: a stored 0.9
    // and a typed 0.85 give "商品折扣由0.9改为0.85".
    if (p.dzllEdited)
        text += QStringLiteral("商品折扣由") + storedText(old.dzll) + QStringLiteral("改为") + p.dzll;
    if (p.tjsp != old.tjsp) {
        if (p.tjsp) {
            text += QStringLiteral("调为特价商品.");
            if (p.tjEdited)
                text += QStringLiteral("商品特价由") + storedPriceText(old.tj) + QStringLiteral("改为") +
                        typedPriceText(p.tj);
            if (p.hyjEdited)
                text += QStringLiteral(".会员特价由") + storedPriceText(old.hyj) + QStringLiteral("改为") +
                        typedPriceText(p.hyj);
        } else {
            text += QStringLiteral("取消特价商品");
        }
    }
    // The time limit belongs to the special price, so a change to it is mentioned only if the
    // goods item is a special offer after the save.
    if (p.tjsp && p.tjqx != old.tjqx) {
        if (p.tjqx)
            text += QStringLiteral("特价调为有时效:") + QStringLiteral("期限为") + shortDate(p.ks.date()) +
                    longTime(p.ks.time()) + QStringLiteral(" 至 ") + shortDate(p.js.date()) + longTime(p.js.time());
        else
            text += QStringLiteral("取消特价时限");
    }
    return text;
}

bool isValidRate(double rate)
{
    // The rate is a multiplier: 1 means full price and is allowed, 0 would give the goods away and
    // is not. 0.85 passes, while 85 typed as a percentage is refused.
    return rate > 0 && rate <= 1;
}

QString rateRangeText()
{
    return QStringLiteral("请在 0 到 1 之间选择折扣率。");
}

// Checks every typed number before a transaction is opened, then writes the log entry and the new
// prices together, so neither is kept without the other.
SaveResult savePriceChange(db::Connection &c, const PriceChange &p)
{
    const struct {
        const QString &text;
        const char *label;
    } fields[] = {{p.jj, "商品进价"}, {p.sj, "商品售价"}, {p.tj, "商品特价"}, {p.hyj, "会员特价"}};
    for (const auto &f : fields)
        if (!typedNumber(f.text))
            return SaveResult::refused(shop::notANumberText(QString::fromUtf8(f.label)));
    // Handled apart from the prices because blank means something else here: a blank price counts
    // as 0, but 0 is no valid rate, so a blank discount is refused.
    if (p.dzll.trimmed().isEmpty())
        return SaveResult::refused(rateRangeText());
    const auto rate = shop::parseNumber(p.dzll);
    if (!rate)
        return SaveResult::refused(shop::notANumberText(QStringLiteral("商品折扣")));
    if (!isValidRate(*rate))
        return SaveResult::refused(rateRangeText());

    db::Steps steps;
    return shop::runSave(
        [&]() -> shop::SaveResult {
            db::Transaction t(c);
            // Read inside the transaction and before the UPDATE, because the log text needs the
            // values that the UPDATE is about to replace.
            const auto old = storedPrices(c, p.id);
            if (!old)
                return SaveResult::refused(goodsMissingText(p.id));
            const QString text = priceChangeText(*old, p);
            steps.run(QStringLiteral("0x1290141"), [&] {
                // Without a text only the log entry is skipped. The update step still runs, since
                // a change of sy or of the dates alone produces no text but has to be stored.
                if (text.isEmpty())
                    return;
                db::exec(c,
                         QStringLiteral("INSERT INTO spdjb (djrq, spid, spmc, nr) VALUES (:djrq, :spid, :spmc, :nr)"),
                         {{QStringLiteral("djrq"), sys::Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
                          {QStringLiteral("spid"), p.id},
                          {QStringLiteral("spmc"), p.spmc},
                          {QStringLiteral("nr"), text}});
            });
            steps.run(QStringLiteral("0x1290152"), [&] {
                const QString format = QStringLiteral("yyyy-MM-dd HH:mm:ss");
                // Dereferencing typedNumber is valid here because the loop at the top has already
                // parsed these same four texts and refused any that gave no value.
                const int changed =
                    db::exec(c,
                             QStringLiteral(
                                 "UPDATE spxx SET jj = :jj, sj = :sj, dzll = :dzll, sy = :sy, tjsp = :tjsp, tj = :tj, "
                                 "hyj = :hyj, tjqx = :tjqx, ks = :ks, js = :js WHERE id = :id"),
                             {{QStringLiteral("jj"), shop::roundMoney(*typedNumber(p.jj))},
                              {QStringLiteral("sj"), shop::roundMoney(*typedNumber(p.sj))},
                              {QStringLiteral("dzll"), *rate},
                              {QStringLiteral("sy"), p.sy ? 1 : 0},
                              {QStringLiteral("tjsp"), p.tjsp ? 1 : 0},
                              {QStringLiteral("tj"), shop::roundMoney(*typedNumber(p.tj))},
                              {QStringLiteral("hyj"), shop::roundMoney(*typedNumber(p.hyj))},
                              {QStringLiteral("tjqx"), p.tjqx ? 1 : 0},
                              {QStringLiteral("ks"), p.ks.toString(format)},
                              {QStringLiteral("js"), p.js.toString(format)},
                              {QStringLiteral("id"), p.id}});
                // A return would leave only this inner function and let the commit follow.
                // Throwing skips the commit, so the log entry written in the first step is not
                // kept for a goods item that is gone.
                if (changed == 0)
                    throw db::Error(goodsMissingText(p.id));
            });
            t.commit();
            return SaveResult::saved();
        },
        &steps);
}

QString PriceViewRow::dxzkText() const
{
    return dxzk ? generalNumber(*dxzk) : QStringLiteral("无");
}

// Works out what each kind of customer pays for one goods item: first a row for ordinary
// customers, then one for each member level. An unknown goods item gives an empty list.
QVector<PriceViewRow> priceView(db::Connection &c, const QString &goodsId)
{
    QVector<PriceViewRow> rows;
    db::Query g(c, QStringLiteral("SELECT spmc, sj, dzll, tjsp, tj, hyj FROM spxx WHERE id = :id"));
    g.bind(QStringLiteral("id"), goodsId);
    g.open();
    if (!g.next())
        return rows;
    // The item's own discounts by member level. A null level is read as the empty key, which is
    // where the ordinary customer row looks; if a level occurs twice, the first row read counts.
    QHash<QString, double> rates;
    db::Query r(c, QStringLiteral("SELECT IFNULL(jbid, '') AS jbid, dxdz FROM dxdz WHERE spid = :id"));
    r.bind(QStringLiteral("id"), goodsId);
    r.open();
    while (r.next())
        if (!rates.contains(r.text(QStringLiteral("jbid"))))
            rates.insert(r.text(QStringLiteral("jbid")), r.number(QStringLiteral("dxdz")));

    PriceViewRow base;
    base.spmc = g.text(QStringLiteral("spmc"));
    base.sj = g.number(QStringLiteral("sj"));
    base.spzk = g.number(QStringLiteral("dzll"));
    base.tjsp = g.flag(QStringLiteral("tjsp"));
    const double tj = g.number(QStringLiteral("tj"));
    const double hyj = g.number(QStringLiteral("hyj"));
    // Completes a row and appends it. The item's own discount for the level replaces the general
    // one rather than multiplying with it, and a special price overrides both. With sj 100, level
    // rate 0.9 and own rate 0.8 the final price is 80; as a special offer at 70 it is 70.
    auto finish = [&](PriceViewRow row, double special) {
        if (rates.contains(row.jbid))
            row.dxzk = rates.value(row.jbid);
        row.zzzk = row.dxzk ? *row.dxzk : row.gkzk;
        row.gktj = row.tjsp ? special : 0;
        row.zzdj = row.tjsp ? special : row.zzzk * row.sj;
        rows.append(row);
    };
    // Ordinary customers have no level discount, so their general rate is 1, and their special
    // price is tj where the member levels get hyj. The row's jbid is left unset to match the empty
    // key in rates.
    PriceViewRow ordinary = base;
    ordinary.khfl = QStringLiteral("普通客户");
    ordinary.gkzk = 1;
    finish(ordinary, tj);

    db::Query levels(c, QStringLiteral("SELECT jbid, jbmc, zkl FROM hyjbxx ORDER BY jbid"));
    levels.open();
    QStringList seen;
    while (levels.next()) {
        const QString jbid = levels.text(QStringLiteral("jbid"));
        // Level ids that differ only in case count as one level, so "a1" and "A1" give a single
        // row, the one that comes first in the query's order.
        if (seen.contains(jbid, Qt::CaseInsensitive))
            continue;
        seen << jbid;
        PriceViewRow level = base;
        level.khfl = levels.text(QStringLiteral("jbmc"));
        level.gkzk = levels.number(QStringLiteral("zkl"));
        level.jbid = jbid;
        finish(level, hyj);
    }
    return rows;
}

// The column dxdz of spxx is an on/off mark stored as 1 or 0. The rates themselves are in the
// table of the same name, which saveSingleDiscount writes.
SaveResult setSingleDiscountFlag(db::Connection &c, const QString &goodsId, bool on)
{
    try {
        const int changed = db::exec(c, QStringLiteral("UPDATE spxx SET dxdz = :dxdz WHERE id = :id"),
                                     {{QStringLiteral("dxdz"), on ? 1 : 0}, {QStringLiteral("id"), goodsId}});
        if (changed == 0)
            return SaveResult::refused(goodsMissingText(goodsId));
    } catch (const db::Error &e) {
        return SaveResult::error(e.message());
    }
    return SaveResult::saved();
}

// Stores the item's own rate for one member level. The price text must be a valid amount but is
// not stored; priceView works the price out again from the rate and sj.
SaveResult saveSingleDiscount(db::Connection &c, const QString &goodsId, const QString &levelId,
                              const QString &rateText, const QString &priceText)
{
    if (rateText.trimmed().isEmpty())
        return SaveResult::refused(QStringLiteral("单项折扣未正确设置。"));
    if (priceText.trimmed().isEmpty())
        return SaveResult::refused(QStringLiteral("单项售价未正确设置。"));
    const auto rate = shop::parseNumber(rateText);
    if (!rate)
        return SaveResult::refused(shop::notANumberText(QStringLiteral("单项折扣")));
    if (!shop::parseMoney(priceText))
        return SaveResult::refused(shop::notANumberText(QStringLiteral("单项售价")));
    if (!isValidRate(*rate))
        return SaveResult::refused(rateRangeText());
    // The order matters: the EXISTS query below has no placeholder for the rate and picks the
    // first two entries by position.
    const QVector<QPair<QString, QVariant>> p{
        {QStringLiteral("spid"), goodsId}, {QStringLiteral("jbid"), levelId}, {QStringLiteral("dxdz"), *rate}};
    try {
        // The look-up and the write share a transaction, so the choice between UPDATE and INSERT
        // rests on the state it is applied to, and a level keeps one row per goods item.
        db::Transaction t(c);
        const bool exists =
            db::scalar(c, QStringLiteral("SELECT EXISTS (SELECT 1 FROM dxdz WHERE jbid = :jbid AND spid = :spid)"),
                       {p[0], p[1]})
                .toBool();
        if (exists)
            db::exec(c, QStringLiteral("UPDATE dxdz SET dxdz = :dxdz WHERE jbid = :jbid AND spid = :spid"), p);
        else
            db::exec(c, QStringLiteral("INSERT INTO dxdz (spid, jbid, dxdz) VALUES (:spid, :jbid, :dxdz)"), p);
        t.commit();
    } catch (const db::Error &e) {
        return SaveResult::error(e.message());
    }
    return SaveResult::saved();
}

// Needs :from and :to bound, both inclusive. savePriceChange writes djrq as "yyyy-MM-dd HH:mm:ss",
// which sorts as text in time order, so the bounds should have that form: a bare "2024-03-05" as
// the end sorts before every entry of that day.
QString priceLogSql(bool withText)
{
    QString sql = QStringLiteral("SELECT djrq, spid, spmc, nr FROM spdjb WHERE djrq BETWEEN :from AND :to");
    // The parentheses keep the OR within the date range; without them a match on spid would be
    // listed whatever its date.
    if (withText)
        sql += QStringLiteral(" AND (") + shop::likeCondition(QStringLiteral("spmc"), QStringLiteral("pattern")) +
               QStringLiteral(" OR ") + shop::likeCondition(QStringLiteral("spid"), QStringLiteral("pattern")) +
               QLatin1Char(')');
    return sql;
}

} // namespace goods
