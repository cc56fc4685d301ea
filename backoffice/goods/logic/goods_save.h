#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <optional>

#include "common/numbers.h"
#include "common/save_result.h"
#include "common/search_text.h"

namespace db
{
class Connection;
}

// The goods list, its categories and prices: the statements of the goods management,
// goods entry, price adjustment and single-item discount windows. The functions take
// values, not widgets, and leave the database as it was when they refuse or fail.
namespace goods
{

// What a save reports back: saved, or the text the window shows (a refusal, or an error code or
// the engine's message for a database failure).
using shop::SaveResult;

// ---- Categories (table lb) ----

// Whether a category row counts as a top-level category: no parent, -1, a parent that
// names no row, or itself.
bool isRootParent(const QVariant &parentId, const QVector<qint64> &existingIds, qint64 id);

// Resolves the category a goods item is saved under: the category the user picked from
// the tree when the shown name is still its name, otherwise the first category that bears
// the shown name. nullopt when no category bears it.
std::optional<qint64> resolveCategory(db::Connection &c, const QString &shownName, std::optional<qint64> picked);

// New category under `parentId` (-1 for a top-level one). Refuses an empty name.
SaveResult addCategory(db::Connection &c, const QString &name, qint64 parentId);
// Renames a category; its short code follows the name. Refuses an empty name.
SaveResult renameCategory(db::Connection &c, qint64 id, const QString &name);

enum class CategoryDeleteCheck { Allowed, Root, HasGoods, HasChildren };
// Why a category cannot be deleted, tested in this order: root, goods, sub-categories.
// `nodeText` is the text the tree shows for it. Throws db::Error on a database failure.
CategoryDeleteCheck checkCategoryDelete(db::Connection &c, qint64 id, const QString &nodeText);
// Deletes one category row.
SaveResult deleteCategory(db::Connection &c, qint64 id);

// ---- Goods (table spxx) ----

// The fields of the goods entry dialogs as typed.
struct GoodsEntry {
    QString id;           // 商品编号
    QString categoryName; // as shown in the category box
    std::optional<qint64> pickedCategory;
    QString spmc, tm, ggxh, dw, ys, sccs, bz;
    QString zdkc, jj, sj, pf; // numbers as typed; empty = 0
};

// The proposed code for a new goods item: the greatest code made only of digits, read as
// a 64-bit number, plus one; "1000001" when there is none.
QString nextGoodsCode(db::Connection &c);

// Add dialog save: refusals in the order the dialog tests them, then the insert
// (failure "Error Code: 0x250001").
SaveResult addGoods(db::Connection &c, const GoodsEntry &e);
// Modify dialog save of goods `e.id` (failure "Error Code: 0x500001").
SaveResult modifyGoods(db::Connection &c, const GoodsEntry &e);
// New short code of one goods item. Refuses an empty code.
SaveResult setShortCode(db::Connection &c, const QString &goodsId, const QString &jm);

// Tables whose rows name a goods item in `spid`: document lines (also loans and quotations),
// working lines and stocktaking counts.
QStringList goodsLineTables();
// Deletes a goods item, refused while stock rows with a quantity, document lines or
// working lines still name it. Its empty stock rows, single-item rates and plan lines go
// with it.
SaveResult deleteGoods(db::Connection &c, const QString &goodsId);

// The goods list: all goods, the goods of one category and its sub-categories, or those
// whose code, name, barcode or short code contain a text.
// `columns` is the select list (the goods management list by default).
QString goodsColumns();
// The goods lists, with the columns asked for (which hold id and, for a category, lbid) and
// the row's key GoodsListKey, each in the order its index gives at no cost; that order is
// the parking order of the long list (db::Query::setParkingOrder, see goodsListOrder).
inline constexpr const char *GoodsListKey = "row_key";
QString allGoodsSql(const QString &columns = goodsColumns());      // in the order the goods were entered
QString categoryGoodsSql(const QString &columns = goodsColumns()); // parameter :lbid; by category, then entered
// The columns the goods search looks in: code, name, barcode and short code.
QStringList goodsSearchColumns();
// The goods whose `searched` columns (of shop::goodsTextColumns()) contain `typed`, with the
// columns asked for, by name (see common/goods_text_search.h), and their number.
struct GoodsSearch {
    QString sql;
    QVector<QPair<QString, QVariant>> params;
    QString countSql;
    QVector<QPair<QString, QVariant>> countParams;
};
GoodsSearch searchGoods(db::Connection &c, const QString &typed, const QString &columns = goodsColumns(),
                        const QStringList &searched = goodsSearchColumns());
enum class GoodsList { All, Category, Search };
QStringList goodsListOrder(GoodsList list);
// Number of goods a search of the goods management window finds.
qint64 countSearch(db::Connection &c, const QString &typed);
// Number of rows of a select with its parameters.
qint64 countRows(db::Connection &c, const QString &selectSql, const QVector<QPair<QString, QVariant>> &params);

// ---- Prices ----

using shop::roundHalfAway;
// A number in the general form: no trailing zeros ("10.63", "0.8", "12").
QString generalNumber(double value);

// The price change dialog as filled and edited.
struct PriceChange {
    QString id, spmc;
    QString jj, sj, dzll, tj, hyj; // as typed
    bool jjEdited = false, sjEdited = false, dzllEdited = false, tjEdited = false, hyjEdited = false;
    bool sy = false, tjsp = false, tjqx = false;
    QDateTime ks, js;
};

// The stored values a change is compared with (null where the row holds none).
struct StoredPrices {
    QVariant jj, sj, dzll, tj, hyj;
    bool tjsp = false, tjqx = false;
};
std::optional<StoredPrices> storedPrices(db::Connection &c, const QString &goodsId);

// Date and time as the change text writes them ("2026/3/15", "10:20:30").
QString shortDate(const QDate &d);
QString longTime(const QTime &t);
// The change text of the price log (empty when nothing changed); prices as the save stores
// them (rounded to the cent).
QString priceChangeText(const StoredPrices &old, const PriceChange &p);
// Price change save: refusals, then in one transaction the log row (step "0x1290141",
// only when the change text is not empty) and the update (step "0x1290152"); a failure
// returns the bare step code.
SaveResult savePriceChange(db::Connection &c, const PriceChange &p);

// Discount rate check: 0 < rate <= 1.
bool isValidRate(double rate);
QString rateRangeText();

// One row of the price view: what a customer class pays for a goods item.
struct PriceViewRow {
    QString khfl;               // 顾客分类
    QString spmc;               // 商品名称
    double sj = 0;              // 零售单价
    double spzk = 0;            // 商品折扣
    double gkzk = 1;            // 顾客折扣
    std::optional<double> dxzk; // 单项折扣 (none: "无")
    double zzzk = 1;            // 最终折扣
    bool tjsp = false;          // 特价商品
    double gktj = 0;            // 顾客特价
    double zzdj = 0;            // 最终单价
    QString jbid;               // level id, empty for ordinary customers
    QString dxzkText() const;   // the rate, or "无"
};
// Ordinary customers first, then every member level once.
QVector<PriceViewRow> priceView(db::Connection &c, const QString &goodsId);

// Switches single-item discounting of a goods item on or off.
SaveResult setSingleDiscountFlag(db::Connection &c, const QString &goodsId, bool on);
// Stores the single-item rate of one goods item for one class (empty level = ordinary
// customers): one row per goods item and class. Refuses a rate outside 0 < rate <= 1 and
// texts that are not numbers.
SaveResult saveSingleDiscount(db::Connection &c, const QString &goodsId, const QString &levelId,
                              const QString &rateText, const QString &priceText);

// ---- Price log (table spdjb) ----
QString priceLogSql(bool withText); // parameters :from, :to and, with text, :pattern

} // namespace goods
