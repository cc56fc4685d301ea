// The demo shop: what the shop keeps about its suppliers and customers beside their documents,
// over the last year: contact logs (ghslx, khlx) of a few calls and visits a month, the
// contract register (htgl, khhtgl) with a yearly contract and a few others per party, and
// price quotations, ours to customers (khbj) and the suppliers' to us (ghsbj), one for every
// 25 (ours) and 50 (theirs) goods. Drawn from a stream of its own, so the rest of the demo shop
// stays as it was. The contract files named are not on disk: only their paths are kept.
#include "common/pinyin.h"
#include "tools/makedb/demo_shop.h"

namespace shop::demo
{

namespace
{

const char *const SupplierTalks[] = {"电话确认下周送货时间", "商谈年度返利",         "对账：核对上月进货单",
                                     "新品推介，索取样品",   "反映部分商品包装破损", "约定节前备货数量"};
const char *const CustomerTalks[] = {"电话回访，客户满意", "上门拜访，了解进货需求", "催收货款",
                                     "客户询问新品价格",   "约定下次送货时间",       "处理客户退货意见"};
const char *const ContractKinds[] = {"年度供货合同", "补充协议", "价格协议", "售后服务协议"};
const char *const QuoteRemarks[] = {"", "", "含税价", "批量价", "限时报价", "月结"};

} // namespace

void Demo::writePartnerRecords()
{
    QRandomGenerator rng(20260340);
    const int span = qMin(m_days, 365);
    const int firstDay = m_days - span;
    auto anyDay = [&] { return firstDay + int(rng.bounded(span)); };
    auto employee = [&]() -> qint64 { return m_employees[rng.bounded(int(m_employees.size()))].id; };

    // Contact logs: one to four a month with each party.
    Insert supplierLog(m_c, "ghslx", {"ghs", "rq", "nr", "jbr"});
    Insert customerLog(m_c, "khlx", {"kh", "rq", "nr", "jbr"});
    for (int month = 0; month * 30 < span; ++month) {
        for (const Named &s : std::as_const(m_suppliers))
            for (int n = 1 + int(rng.bounded(4)); n > 0; --n)
                supplierLog.add({s.id, dayText(qMin(m_days - 1, firstDay + month * 30 + int(rng.bounded(30)))),
                                 SupplierTalks[rng.bounded(int(std::size(SupplierTalks)))], employee()});
        for (const Named &k : std::as_const(m_customers))
            for (int n = 1 + int(rng.bounded(4)); n > 0; --n)
                customerLog.add({k.id, dayText(qMin(m_days - 1, firstDay + month * 30 + int(rng.bounded(30)))),
                                 CustomerTalks[rng.bounded(int(std::size(CustomerTalks)))], employee()});
    }

    // Contracts: the year's supply contract and up to three others per party.
    Insert supplierContract(m_c, "htgl", {"rq", "htmc", "htjm", "lj", "jbr", "ghs"});
    Insert customerContract(m_c, "khhtgl", {"rq", "htmc", "htjm", "lj", "jbr", "kh"});
    const QByteArray year = QByteArray::number(date(firstDay).year());
    auto contracts = [&](Insert &to, const Named &party) {
        const int count = 1 + int(rng.bounded(4));
        for (int n = 0; n < count; ++n) {
            const QByteArray name = year + "年" + ContractKinds[n % int(std::size(ContractKinds))];
            const QByteArray path = "/srv/shop/合同/" + party.name + "/" + name + ".pdf";
            to.add({dayText(n == 0 ? firstDay : anyDay()), name, GetPinyinInitials(QString::fromUtf8(name)).toUtf8(),
                    path, employee(), party.id});
        }
    };
    for (const Named &s : std::as_const(m_suppliers))
        contracts(supplierContract, s);
    for (const Named &k : std::as_const(m_customers))
        contracts(customerContract, k);

    // Quotations: ours near the wholesale price, the suppliers' near the purchase price of their
    // own goods.
    if (m_goods.isEmpty())
        return;
    Insert ourQuote(m_c, "khbj", {"spid", "bj", "kh", "bjrq", "jbr", "czy", "bz"});
    Insert supplierQuote(m_c, "ghsbj", {"spid", "bj", "ghs", "bjrq", "jbr", "czy", "bz"});
    const int goods = int(m_goods.size());
    for (int n = qMax(1, goods / 25); n > 0; --n) {
        const GoodsItem &g = m_goods[rng.bounded(goods)];
        ourQuote.add({g.id, round2(g.wholesale * (0.95 + 0.1 * rng.generateDouble())),
                      m_customers[rng.bounded(int(m_customers.size()))].id, dayText(anyDay()), employee(), m_admin,
                      QuoteRemarks[rng.bounded(int(std::size(QuoteRemarks)))]});
    }
    for (int n = qMax(1, goods / 50); n > 0; --n) {
        const GoodsItem &g = m_goods[rng.bounded(goods)];
        supplierQuote.add({g.id, round2(g.purchase * (0.9 + 0.15 * rng.generateDouble())), m_suppliers[g.supplier].id,
                           dayText(anyDay()), employee(), m_admin,
                           QuoteRemarks[rng.bounded(int(std::size(QuoteRemarks)))]});
    }
}

} // namespace shop::demo
