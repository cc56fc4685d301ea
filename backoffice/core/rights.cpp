/*
 * Keeps the table of operator rights and decides whether an operator may use a task. groups()
 * names the right columns and their items, while tasks() ties a button to the items that unlock
 * it, given as a column and a one-based position. A task found by taskForButton() carries the item
 * list that allowed() takes and checks against the flag strings stored in table qx. The item order
 * in groups(), the positions in tasks() and the stored strings therefore have to agree.
 */
#include "backoffice/core/rights.h"
#include "platform/db/query.h"

namespace rights {

const QVector<Group> &groups()
{
    // Add a new item at the end of its group. Inserting one in the middle moves the later items up
    // by one, so their stored flags and the numbers in tasks() would then stand for different
    // rights.
    static const QVector<Group> g = {
        {QStringLiteral("cggl"), QStringLiteral("采购管理"),
         {QStringLiteral("采购进货"), QStringLiteral("采购退货"), QStringLiteral("往来帐务"), QStringLiteral("采购/退货查询"),
          QStringLiteral("库存查询")}},
        {QStringLiteral("xsgl"), QStringLiteral("销售管理"),
         {QStringLiteral("商品销售"), QStringLiteral("顾客退货"), QStringLiteral("往来帐务"), QStringLiteral("销售/退货查询"),
          QStringLiteral("库存查询"), QStringLiteral("POS统计查询")}},
        {QStringLiteral("kcgl"), QStringLiteral("库存管理"),
         {QStringLiteral("库存调拨"), QStringLiteral("库存盘点"), QStringLiteral("库存报溢报损"), QStringLiteral("库存报警查询")}},
        {QStringLiteral("tjbb"), QStringLiteral("统计报表"),
         {QStringLiteral("供货商供货统计"), QStringLiteral("商品采购统计"), QStringLiteral("业务员采购统计"),
          QStringLiteral("客户销售统计"), QStringLiteral("商品销售统计"), QStringLiteral("业务员销售统计"),
          QStringLiteral("库存商品变动查询"), QStringLiteral("库存成本统计"), QStringLiteral("营业分析"),
          QStringLiteral("商品销售排行")}},
        {QStringLiteral("rcgl"), QStringLiteral("日常管理"),
         {QStringLiteral("供货商管理"), QStringLiteral("客户管理"), QStringLiteral("业务员管理"), QStringLiteral("财务报表管理"),
          QStringLiteral("客户借货管理"), QStringLiteral("合同管理")}},
        {QStringLiteral("qtcz"), QStringLiteral("其它操作"),
         {QStringLiteral("商品信息"), QStringLiteral("供货商信息"), QStringLiteral("客户信息"), QStringLiteral("员工信息"),
          QStringLiteral("仓库设置"), QStringLiteral("操作员设置"), QStringLiteral("其它设置"), QStringLiteral("备份/恢复数据库"),
          QStringLiteral("查看日志"), QStringLiteral("商品调价")}},
    };
    return g;
}

// Counts the rows before a group in a flattened tree where a group takes one row for itself and
// one per item. Group 0 is at 0, group 1 at 1 + 5 = 6 and group 2 at 6 + 1 + 6 = 13. groupIndex
// must not exceed the number of groups, since groups() is indexed up to groupIndex - 1.
int treePosition(int groupIndex)
{
    int pos = 0;
    for (int i = 0; i < groupIndex; ++i)
        pos += 1 + int(groups()[i].items.size());
    return pos;
}

const QVector<Task> &tasks()
{
    auto t = [](const char *button, const char *caption, QVector<Item> items) {
        return Task{QString::fromLatin1(button), QString::fromUtf8(caption), std::move(items)};
    };
    auto i = [](const char *column, int position) { return Item{QString::fromLatin1(column), position}; };
    // A position counts from 1 within the column's group: btn31 asks for tjbb 7, which is
    // 库存商品变动查询. An empty list means that the task needs no right, and with two items, as for
    // btn60, either one is enough.
    static const QVector<Task> list = {
        t("btn15", "采购进货", {i("cggl", 1)}),
        t("btn16", "采购退货", {i("cggl", 2)}),
        t("btn17", "往来业务", {i("cggl", 3)}),
        t("btn18", "单据查询", {i("cggl", 4)}),
        t("btn19", "库存查询", {i("cggl", 5)}),
        t("btn20", "零售销售", {i("xsgl", 1)}),
        t("btn21", "批发销售", {i("xsgl", 1)}),
        t("btn22", "顾客退货", {i("xsgl", 2)}),
        t("btn23", "往来业务", {i("xsgl", 3)}),
        t("btn24", "销售查询", {i("xsgl", 4)}),
        t("btn25", "库存查询", {i("xsgl", 5)}),
        t("btn26", "POS 查询", {i("xsgl", 6)}),
        t("btn27", "库存调拨", {i("kcgl", 1)}),
        t("btn28", "拆分捆绑", {}),
        t("btn29", "报溢报损", {i("kcgl", 3)}),
        t("btn30", "库存盘点", {i("kcgl", 2)}),
        t("btn31", "库存变动", {i("tjbb", 7)}),
        t("btn32", "库存报警", {i("kcgl", 4)}),
        t("btn33", "供应商统计", {i("tjbb", 1)}),
        t("btn34", "商品采购统计", {i("tjbb", 2)}),
        t("btn35", "业务员采购", {i("tjbb", 3)}),
        t("btn36", "库存成本统计", {i("tjbb", 8)}),
        t("btn37", "库存变动表", {i("tjbb", 7)}),
        t("btn38", "客户销售统计", {i("tjbb", 4)}),
        t("btn39", "业务员销售统计", {i("tjbb", 6)}),
        t("btn40", "商品销售统计", {i("tjbb", 5)}),
        t("btn41", "商品销售排行", {i("tjbb", 10)}),
        t("btn42", "销售营业分析", {i("tjbb", 9)}),
        t("btn43", "供应商管理", {i("rcgl", 1)}),
        t("btn44", "账务综合管理", {i("rcgl", 4)}),
        t("btn45", "业务员管理", {i("rcgl", 3)}),
        t("btn46", "赠品管理", {}),
        t("btn47", "客户综合管理", {i("rcgl", 2)}),
        t("btn48", "客户借贷管理", {i("rcgl", 5)}),
        t("btn49", "合同管理", {i("rcgl", 6)}),
        t("btn50", "报价管理", {}),
        t("btn51", "商品管理", {i("qtcz", 1)}),
        t("btn52", "供货商设置", {i("qtcz", 2)}),
        t("btn53", "操作员管理", {i("qtcz", 6)}),
        t("btn54", "会员管理", {}),
        t("btn55", "系统设置", {i("qtcz", 7)}),
        t("btn56", "仓库设置", {i("qtcz", 5)}),
        t("btn57", "客户设置", {i("qtcz", 3)}),
        t("btn58", "员工设置", {i("qtcz", 4)}),
        t("btn59", "商品调价", {i("qtcz", 10)}),
        t("btn60", "系统维护", {i("qtcz", 8), i("qtcz", 9)}),
        t("btn8", "单据查询", {}),
        t("btn9", "统计分析", {i("tjbb", 9)}),
    };
    return list;
}

// Searches the list from the start and returns a pointer into the static table, so the caller must
// not delete it. A name without a task gives nullptr, which has to be checked before use.
const Task *taskForButton(const QString &button)
{
    for (const Task &t : tasks())
        if (t.button == button)
            return &t;
    return nullptr;
}

Item maintenanceDataItem() { return {QStringLiteral("qtcz"), 8}; }
Item maintenanceLogItem() { return {QStringLiteral("qtcz"), 9}; }

bool allowed(db::Connection &connection, const QString &operatorId, const QVector<Item> &anyOf)
{
    // Both cases are settled before the database is touched: a task without items is open to
    // everyone, and operator 01 passes whatever qx holds.
    if (anyOf.isEmpty() || operatorId == QLatin1String("01"))
        return true;
    db::Query q(connection, QStringLiteral("SELECT cggl, xsgl, kcgl, tjbb, rcgl, qtcz FROM qx WHERE czyid = :id"));
    q.bind(QStringLiteral("id"), operatorId);
    q.open();
    // An operator without a row in qx has no rights.
    if (!q.next())
        return false;
    for (const Item &item : anyOf) {
        const QString flags = q.text(item.column);
        // The position is one-based and the string index zero-based, hence the - 1. With flags
        // "10100", position 3 reads index 2 and passes, position 2 reads '0' and does not. The
        // size test comes first, so position 6 of that string counts as not granted instead of
        // reading past the end.
        if (item.position >= 1 && item.position <= flags.size() && flags.at(item.position - 1) == QLatin1Char('1'))
            return true;
    }
    return false;
}

QString refusalText(const QString &caption)
{
    return QStringLiteral("您没有“%1”的操作权限，请与系统管理员联系。").arg(caption);
}

} // namespace rights
