/*
 * Holds the rights tree and the main window's tasks as static tables and checks an operator
 * against them. A right is a column of qx and a position counted from 1, which picks one character
 * of that column's text. The tables and the stored texts are tied together by nothing but this
 * order. The check reads the operator's row anew on each call, so a changed right counts from the
 * next check on.
 */
#include "backoffice/core/logic/rights.h"
#include "platform/db/query.h"

namespace rights
{

const QVector<Group> &groups()
{
    // The place of an item in its list is its position in the stored flags: 库存盘点 stands second
    // under kcgl, so tasks() asks for kcgl 2. An item inserted in the middle would give the flags
    // after it another meaning and would shift the positions written in tasks() and in the
    // maintenance items.
    static const QVector<Group> list = {
        {QStringLiteral("cggl"),
         QStringLiteral("采购管理"),
         {QStringLiteral("采购进货"), QStringLiteral("采购退货"), QStringLiteral("往来帐务"),
          QStringLiteral("采购/退货查询"), QStringLiteral("库存查询")}},
        {QStringLiteral("xsgl"),
         QStringLiteral("销售管理"),
         {QStringLiteral("商品销售"), QStringLiteral("顾客退货"), QStringLiteral("往来帐务"),
          QStringLiteral("销售/退货查询"), QStringLiteral("库存查询"), QStringLiteral("POS统计查询")}},
        {QStringLiteral("kcgl"),
         QStringLiteral("库存管理"),
         {QStringLiteral("库存调拨"), QStringLiteral("库存盘点"), QStringLiteral("库存报溢报损"),
          QStringLiteral("库存报警查询")}},
        {QStringLiteral("tjbb"),
         QStringLiteral("统计报表"),
         {QStringLiteral("供货商供货统计"), QStringLiteral("商品采购统计"), QStringLiteral("业务员采购统计"),
          QStringLiteral("客户销售统计"), QStringLiteral("商品销售统计"), QStringLiteral("业务员销售统计"),
          QStringLiteral("库存商品变动查询"), QStringLiteral("库存成本统计"), QStringLiteral("营业分析"),
          QStringLiteral("商品销售排行")}},
        {QStringLiteral("rcgl"),
         QStringLiteral("日常管理"),
         {QStringLiteral("供货商管理"), QStringLiteral("客户管理"), QStringLiteral("业务员管理"),
          QStringLiteral("财务报表管理"), QStringLiteral("客户借货管理"), QStringLiteral("合同管理")}},
        {QStringLiteral("qtcz"),
         QStringLiteral("其它操作"),
         {QStringLiteral("商品信息"), QStringLiteral("供货商信息"), QStringLiteral("客户信息"),
          QStringLiteral("员工信息"), QStringLiteral("仓库设置"), QStringLiteral("操作员设置"),
          QStringLiteral("其它设置"), QStringLiteral("备份/恢复数据库"), QStringLiteral("查看日志"),
          QStringLiteral("商品调价")}},
    };
    return list;
}

int treePosition(int groupIndex)
{
    // Each earlier area takes one row for itself and one for each item. For index 2 that is (1 +
    // 5) + (1 + 6) = 13, the row of kcgl. The index must not exceed the number of groups, since
    // the loop reads groups() without a check.
    int pos = 0;
    for (int i = 0; i < groupIndex; ++i)
        pos += 1 + int(groups()[i].items.size());
    return pos;
}

const QVector<Task> &tasks()
{
    auto task = [](const char *button, const char *caption, QVector<Item> items) {
        return Task{QString::fromLatin1(button), QString::fromUtf8(caption), std::move(items)};
    };
    auto item = [](const char *column, int position) { return Item{QString::fromLatin1(column), position}; };
    // Buttons may share a right: btn20 and btn21 both need xsgl 1, so they are granted or refused
    // together. btn60 names two rights and opens with either.
    static const QVector<Task> list = {
        task("btn15", "采购进货", {item("cggl", 1)}),
        task("btn16", "采购退货", {item("cggl", 2)}),
        task("btn17", "往来业务", {item("cggl", 3)}),
        task("btn18", "单据查询", {item("cggl", 4)}),
        task("btn19", "库存查询", {item("cggl", 5)}),
        task("btn20", "零售销售", {item("xsgl", 1)}),
        task("btn21", "批发销售", {item("xsgl", 1)}),
        task("btn22", "顾客退货", {item("xsgl", 2)}),
        task("btn23", "往来业务", {item("xsgl", 3)}),
        task("btn24", "销售查询", {item("xsgl", 4)}),
        task("btn25", "库存查询", {item("xsgl", 5)}),
        task("btn26", "POS 查询", {item("xsgl", 6)}),
        task("btn27", "库存调拨", {item("kcgl", 1)}),
        task("btn28", "拆分捆绑", {}),
        task("btn29", "报溢报损", {item("kcgl", 3)}),
        task("btn30", "库存盘点", {item("kcgl", 2)}),
        task("btn31", "库存变动", {item("tjbb", 7)}),
        task("btn32", "库存报警", {item("kcgl", 4)}),
        task("btn33", "供应商统计", {item("tjbb", 1)}),
        task("btn34", "商品采购统计", {item("tjbb", 2)}),
        task("btn35", "业务员采购", {item("tjbb", 3)}),
        task("btn36", "库存成本统计", {item("tjbb", 8)}),
        task("btn37", "库存变动表", {item("tjbb", 7)}),
        task("btn38", "客户销售统计", {item("tjbb", 4)}),
        task("btn39", "业务员销售统计", {item("tjbb", 6)}),
        task("btn40", "商品销售统计", {item("tjbb", 5)}),
        task("btn41", "商品销售排行", {item("tjbb", 10)}),
        task("btn42", "销售营业分析", {item("tjbb", 9)}),
        task("btn43", "供应商管理", {item("rcgl", 1)}),
        task("btn44", "账务综合管理", {item("rcgl", 4)}),
        task("btn45", "业务员管理", {item("rcgl", 3)}),
        task("btn46", "赠品管理", {}),
        task("btn47", "客户综合管理", {item("rcgl", 2)}),
        task("btn48", "客户借贷管理", {item("rcgl", 5)}),
        task("btn49", "合同管理", {item("rcgl", 6)}),
        task("btn50", "报价管理", {}),
        task("btn51", "商品管理", {item("qtcz", 1)}),
        task("btn52", "供货商设置", {item("qtcz", 2)}),
        task("btn53", "操作员管理", {item("qtcz", 6)}),
        task("btn54", "会员管理", {}),
        task("btn55", "系统设置", {item("qtcz", 7)}),
        task("btn56", "仓库设置", {item("qtcz", 5)}),
        task("btn57", "客户设置", {item("qtcz", 3)}),
        task("btn58", "员工设置", {item("qtcz", 4)}),
        task("btn59", "商品调价", {item("qtcz", 10)}),
        task("btn60", "系统维护", {item("qtcz", 8), item("qtcz", 9)}),
        task("btn8", "单据查询", {}),
        task("btn9", "统计分析", {item("tjbb", 9)}),
    };
    return list;
}

const Task *taskForButton(const QString &button)
{
    // The comparison is exact, including case. The pointer leads into the static list, so it stays
    // valid and the caller must not delete it.
    for (const Task &task : tasks())
        if (task.button == button)
            return &task;
    return nullptr;
}

Item maintenanceDataItem()
{
    // btn60 opens with this right or the log right, so a page behind it has to be checked with its
    // own item to tell the two apart.
    return {QStringLiteral("qtcz"), 8};
}
Item maintenanceLogItem()
{
    return {QStringLiteral("qtcz"), 9};
}

bool allowed(db::Connection &connection, const QString &operatorId, const QVector<Item> &anyOf)
{
    // Decided before the query, so operator 01 and open tasks need no row in qx and cannot fail on
    // a read.
    if (anyOf.isEmpty() || operatorId == QLatin1String("01"))
        return true;
    db::Query q(connection, QStringLiteral("SELECT cggl, xsgl, kcgl, tjbb, rcgl, qtcz FROM qx WHERE czyid = :id"));
    q.bind(QStringLiteral("id"), operatorId);
    q.open();
    if (!q.next())
        return false;
    for (const Item &item : anyOf) {
        const QString flags = q.text(item.column);
        // Position 3 in "10100" reads index 2, a "1", and is granted; position 2 reads "0" and is
        // not. A text shorter than the position counts as not granted, so an item added at the end
        // of a group stays refused until its flag is stored.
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
