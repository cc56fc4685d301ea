/*
 * Shows the stock rows of one goods item: the constructor builds the grid and keeps the goods id,
 * and the first show event runs the query for that id.
 */
#include "backoffice/purchasing/goods_detail_window.h"
#include "backoffice/purchasing/logic/purchase_queries.h"
#include "backoffice/shared/query_grid.h"
#include "platform/db/error.h"

#include <QVBoxLayout>

GoodsDetailWindow::GoodsDetailWindow(const QString &spid, QWidget *parent) : QDialog(parent), m_spid(spid)
{
    setObjectName(QStringLiteral("Form72"));
    setWindowTitle(QStringLiteral("商品明细"));
    // The keys are result names of purchasing::goodsDetail(), so an alias renamed there must be
    // renamed here too.
    m_rows = new lists::QueryGrid(this, "dbgrdh1",
                                  {{"id", "商品编号"},
                                   {"spmc", "商品名称"},
                                   {"jsl", "进货数量", "0.##"},
                                   {"tsl", "退货数量", "0.##"},
                                   {"kcsl", "库存数量", "0.##"},
                                   {"xssl", "销售数量", "0.##"},
                                   {"ggxh", "规格型号"},
                                   {"ys", "颜色"},
                                   {"ckmc", "所在仓库"}});
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_rows->grid());
    resize(760, 300);
}

void GoodsDetailWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    // Set before the load, so a load that throws is not repeated at the next show.
    m_shown = true;
    try {
        m_rows->load(purchasing::goodsDetail(m_spid));
    } catch (const db::Error &) {
        // The list stays empty.
    }
}
