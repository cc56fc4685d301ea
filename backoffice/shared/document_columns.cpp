/*
 * Builds the column sets that several document lists share, each entry naming a result field with
 * its title, number format and footer. The functions keep no state and return a new vector on each
 * call; their arguments or the account side choose the fields and titles that differ. The field
 * names have to match those of the query a window loads: the amount owed, for example, is qkje in
 * the purchase and return lists but qk in the account statement.
 */
#include "backoffice/shared/document_columns.h"

using grid::Footer;

namespace lists
{

QVector<ResultColumn> documentLineColumns()
{
    return {{"spid", "商品编号"},
            {"spmc", "商品名称"},
            {"dw", "单位"},
            {"dj", "单价", "0.##", Footer::Text, "合计："},
            {"sl", "数量", "0.##", Footer::Sum},
            {"zje", "总金额", "0.##", Footer::Sum},
            {"ggxh", "规格型号"},
            {"ys", "颜色"}};
}

QVector<ResultColumn> purchaseDocumentColumns(const char *numberTitle)
{
    return {{"id", numberTitle, nullptr, Footer::Count, "合计 %1 项"},
            {"jhrq", "开单日期"},
            {"ghsmc", "供货商名称"},
            {"ckmc", "仓库名称"},
            {"yfje", "应付金额", "0.##", Footer::Sum},
            {"sfje", "实付金额", "0.##", Footer::Sum},
            {"qkje", "欠款金额", "0.##", Footer::Sum},
            {"yhje", "优惠金额", "0.##", Footer::Sum},
            {"djlx", "单据类型"},
            {"bid", "原始单号"},
            {"ygmc", "经办人"},
            {"czy", "操作员"},
            {"bz", "备注"}};
}

QVector<ResultColumn> returnDocumentColumns(const char *dateField, const char *partyField, const char *partyTitle,
                                            const char *countText)
{
    // Without a countText the number column gets no footer at all, since a count would have no
    // text to stand in.
    return {{"id", "单号", nullptr, countText ? Footer::Count : Footer::None, countText},
            {dateField, "单据日期"},
            {partyField, partyTitle},
            {"ckmc", "仓库名称"},
            {"yfje", "应付金额", "0.##", Footer::Sum},
            {"sfje", "实付金额", "0.##", Footer::Sum},
            {"qkje", "欠款金额", "0.##", Footer::Sum},
            {"yhje", "优惠金额", "0.##", Footer::Sum},
            {"djlx", "单据类型"},
            {"ygmc", "经办人"},
            {"czy", "操作员"},
            {"bz", "备注"}};
}

// The sides differ in field names as well as titles: a supplier's statement reads ghsmc, rq and
// type, a customer's khmc, xsrq and lx.
QVector<ResultColumn> accountStatementColumns(AccountSide side)
{
    const bool supplier = side == AccountSide::Supplier;
    // The kind column spells out ResultColumn because braced lists cannot be operands of ?:. Only
    // the supplier side puts "合计：" under it.
    return {{supplier ? "ghsmc" : "khmc", supplier ? "供货商名称" : "客户名称"},
            {supplier ? "rq" : "xsrq", "日期"},
            {"id", "单号"},
            supplier ? ResultColumn{"type", "类型", nullptr, Footer::Text, "合计："} : ResultColumn{"lx", "类型"},
            {"yfje", supplier ? "应付金额" : "应收金额", "0.##", Footer::Sum},
            {"sfje", supplier ? "实付金额" : "实收金额", "0.##", Footer::Sum},
            {"qk", "欠款金额", "0.##", Footer::Sum},
            {"yhje", "优惠金额", "0.##", Footer::Sum},
            {"ygmc", "经办人"},
            {"czy", "操作员"},
            {"bz", "备注"}};
}

} // namespace lists
