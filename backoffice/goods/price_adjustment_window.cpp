#include "backoffice/goods/price_adjustment_window.h"

#include "backoffice/core/data_module.h"
#include "backoffice/goods/category_model.h"
#include "backoffice/goods/goods_save.h"
#include "backoffice/goods/price_change_dialog.h"
#include "common/dates.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/rowsmodel.h"
#include "platform/grid/datagrid.h"
#include "platform/grid/gridprint.h"
#include "platform/sys/clock.h"
#include "platform/ui/modal.h"
#include "platform/ui/msg.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace
{

db::Connection &con()
{
    return DataModule::instance()->connection();
}

const QString kAll = QStringLiteral("*");
const QString kDateTime = QStringLiteral("yyyy-MM-dd HH:mm:ss");
const QString kCountAll = QStringLiteral("SELECT count(*) FROM spxx");

void describeGoods(db::RowsModel *m)
{
    const QList<QPair<const char *, const char *>> columns = {
        {"id", "商品编号"},   {"spmc", "商品名称"}, {"dw", "单位"},       {"jj", "商品进价"},   {"sj", "商品售价"},
        {"ggxh", "规格型号"}, {"ys", "颜色"},       {"zdkc", "最底库存"}, {"tjsp", "物价商品"}, {"dxdz", "单项打折"},
        {"hyj", "会员价"},    {"tj", "特价"},       {"tjqx", "特价期限"}, {"ks", "开始日期"},   {"js", "结束日期"},
        {"sy", "暂停使用"},   {"dzll", "打折率"},   {"sccs", "生产厂商"}, {"bz", "备注"}};
    QStringList visible;
    for (const auto &c : columns) {
        visible << QString::fromLatin1(c.first);
        m->setTitle(QString::fromLatin1(c.first), QString::fromUtf8(c.second));
    }
    m->setVisibleColumns(visible);
}

QFont gridFont()
{
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSize(9);
    return f;
}

} // namespace

PriceAdjustmentWindow::PriceAdjustmentWindow(QWidget *parent) : QDialog(parent)
{
    buildUi();
    m_categories = new goods::CategoryModel(con(), this);
    goods::setupCategoryView(DBTV1, m_categories);
    DBTV1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBTV1->setContextMenuPolicy(Qt::NoContextMenu);

    m_goods = std::make_unique<db::Query>(con());
    m_goodsModel = new db::RowsModel(m_goods.get(), this);
    describeGoods(m_goodsModel);
    dbgrdh1->setModel(m_goodsModel);

    m_viewModel = new QStandardItemModel(0, 10, this);
    m_viewModel->setHorizontalHeaderLabels(
        {QStringLiteral("顾客分类"), QStringLiteral("商品名称"), QStringLiteral("零售单价"), QStringLiteral("商品折扣"),
         QStringLiteral("顾客折扣"), QStringLiteral("单项折扣"), QStringLiteral("最终折扣"), QStringLiteral("特价商品"),
         QStringLiteral("顾客特价"), QStringLiteral("最终单价")});
    dbgrdh3->setModel(m_viewModel);

    m_log = std::make_unique<db::Query>(con(), goods::priceLogSql(false));
    m_logModel = new db::RowsModel(m_log.get(), this);
    m_logModel->setVisibleColumns(
        {QStringLiteral("djrq"), QStringLiteral("spid"), QStringLiteral("spmc"), QStringLiteral("nr")});
    m_logModel->setTitle(QStringLiteral("djrq"), QStringLiteral("调价时间"));
    m_logModel->setTitle(QStringLiteral("spid"), QStringLiteral("商品编号"));
    m_logModel->setTitle(QStringLiteral("spmc"), QStringLiteral("商品名称"));
    m_logModel->setTitle(QStringLiteral("nr"), QStringLiteral("调价内容"));
    dbgrdh2->setModel(m_logModel);

    connect(DBTV1, &QTreeView::clicked, this, &PriceAdjustmentWindow::DBTV1Click);
    connect(btn1, &QPushButton::clicked, this, &PriceAdjustmentWindow::btn1Click);
    connect(edt1, &QLineEdit::returnPressed, this, &PriceAdjustmentWindow::btn1Click);
    connect(dbgrdh1->view(), &QTableView::clicked, this, &PriceAdjustmentWindow::dbgrdh1CellClick);
    connect(dbgrdh1->view(), &QTableView::doubleClicked, this, &PriceAdjustmentWindow::dbgrdh1DblClick);
    connect(pgc1, &QTabWidget::currentChanged, this, &PriceAdjustmentWindow::pgc1Change);
    connect(btn7, &QPushButton::clicked, this, &PriceAdjustmentWindow::btn7Click);
    connect(edt2, &QLineEdit::returnPressed, this, &PriceAdjustmentWindow::btn7Click);
    connect(btn2, &QToolButton::clicked, this, &PriceAdjustmentWindow::btn2Click);
    connect(btn8, &QToolButton::clicked, this, &QDialog::close);
    connect(dbgrdh1->view()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { DataModule::instance()->currentGoodsId = currentGoodsId(); });

    try {
        m_categories->reload();
        DBTV1->expandToDepth(0);
    } catch (const db::Error &) {
        ui::error(this, QStringLiteral("Error Code: 0x45077"));
    }
    runGoods(goods::allGoodsSql(kAll), {}, kCountAll, QStringLiteral("Error Code: 0x45088"));
    DBTV1->setFocus();
}

PriceAdjustmentWindow::~PriceAdjustmentWindow()
{
    delete m_goodsModel;
    delete m_logModel;
}

PriceAdjustmentWindow *PriceAdjustmentWindow::above(QWidget *dialog)
{
    for (QWidget *w = dialog; w; w = w->parentWidget())
        if (auto *f = qobject_cast<PriceAdjustmentWindow *>(w))
            return f;
    return nullptr;
}

void PriceAdjustmentWindow::buildUi()
{
    setObjectName(QStringLiteral("Form45"));
    setWindowTitle(QStringLiteral("商品调价"));
    resize(980, 620);

    pgc1 = new QTabWidget(this);
    pgc1->setObjectName(QStringLiteral("pgc1"));
    ts1 = new QWidget;
    ts1->setObjectName(QStringLiteral("ts1"));
    ts2 = new QWidget;
    ts2->setObjectName(QStringLiteral("ts2"));
    pgc1->addTab(ts1, QStringLiteral("调价管理"));
    pgc1->addTab(ts2, QStringLiteral("调价查询"));
    auto *box = new QVBoxLayout(this);
    box->addWidget(pgc1);

    // Page 1: categories, goods and the price view.
    auto *treeGroup = new QGroupBox(QStringLiteral("商品类别"), ts1);
    DBTV1 = new QTreeView(treeGroup);
    DBTV1->setObjectName(QStringLiteral("DBTV1"));
    auto *treeBox = new QVBoxLayout(treeGroup);
    treeBox->addWidget(DBTV1);
    treeGroup->setFixedWidth(220);

    auto *goodsGroup = new QGroupBox(QStringLiteral("商品信息"), ts1);
    edt1 = new QLineEdit(goodsGroup);
    edt1->setObjectName(QStringLiteral("edt1"));
    btn1 = new QPushButton(QStringLiteral("查询"), goodsGroup);
    btn1->setObjectName(QStringLiteral("btn1"));
    btn1->setAutoDefault(false);
    dbgrdh1 = new grid::DataGrid(goodsGroup);
    dbgrdh1->setObjectName(QStringLiteral("dbgrdh1"));
    dbgrdh3 = new grid::DataGrid(goodsGroup);
    dbgrdh3->setObjectName(QStringLiteral("dbgrdh3"));
    for (grid::DataGrid *g : {dbgrdh1, dbgrdh3})
        g->view()->setFont(gridFont());
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(QStringLiteral("商品查询："), goodsGroup));
    searchRow->addWidget(edt1, 1);
    searchRow->addWidget(btn1);
    auto *goodsBox = new QVBoxLayout(goodsGroup);
    goodsBox->addLayout(searchRow);
    goodsBox->addWidget(dbgrdh1, 3);
    goodsBox->addWidget(new QLabel(QStringLiteral("商品售价明细："), goodsGroup));
    goodsBox->addWidget(dbgrdh3, 2);

    auto *page1 = new QHBoxLayout(ts1);
    page1->addWidget(treeGroup);
    page1->addWidget(goodsGroup, 1);

    // Page 2: the price log.
    auto *pnl1 = new QWidget(ts2);
    pnl1->setObjectName(QStringLiteral("pnl1"));
    btn8 = new QToolButton(pnl1);
    btn8->setObjectName(QStringLiteral("btn8"));
    btn8->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    btn8->setToolTip(QStringLiteral("关闭"));
    btn2 = new QToolButton(pnl1);
    btn2->setObjectName(QStringLiteral("btn2"));
    btn2->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    btn2->setToolTip(QStringLiteral("打印"));
    edt2 = new QLineEdit(pnl1);
    edt2->setObjectName(QStringLiteral("edt2"));
    dtp1 = new QDateTimeEdit(pnl1);
    dtp1->setObjectName(QStringLiteral("dtp1"));
    dtp2 = new QDateTimeEdit(pnl1);
    dtp2->setObjectName(QStringLiteral("dtp2"));
    // The period is a range of whole days: the search holds all of its last day.
    for (QDateTimeEdit *d : {dtp1, dtp2}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
    }
    btn7 = new QPushButton(QStringLiteral("查找"), pnl1);
    btn7->setObjectName(QStringLiteral("btn7"));
    btn7->setAutoDefault(false);
    auto *bar = new QHBoxLayout(pnl1);
    bar->addWidget(btn8);
    bar->addWidget(btn2);
    bar->addSpacing(16);
    bar->addWidget(new QLabel(QStringLiteral("查询："), pnl1));
    bar->addWidget(edt2);
    bar->addWidget(new QLabel(QStringLiteral("调价时间："), pnl1));
    bar->addWidget(dtp1);
    bar->addWidget(new QLabel(QStringLiteral("至"), pnl1));
    bar->addWidget(dtp2);
    bar->addWidget(btn7);
    bar->addStretch();
    dbgrdh2 = new grid::DataGrid(ts2);
    dbgrdh2->setObjectName(QStringLiteral("dbgrdh2"));
    dbgrdh2->view()->setFont(gridFont());
    auto *page2 = new QVBoxLayout(ts2);
    page2->addWidget(pnl1);
    page2->addWidget(dbgrdh2, 1);
}

QString PriceAdjustmentWindow::currentGoodsId() const
{
    const int row = dbgrdh1->currentRow();
    return row < 0 ? QString() : m_goodsModel->rawValue(row, QStringLiteral("id")).toString();
}

bool PriceAdjustmentWindow::runGoods(const QString &sql, const QVector<QPair<QString, QVariant>> &params, const QString &countSql,
                       const QString &errorCode)
{
    try {
        m_goods->setSql(sql);
        for (const auto &p : params)
            m_goods->bind(p.first, p.second);
        m_goodsModel->refresh();
        m_countSql = countSql;
        m_goodsParams = params;
        showGoodsCount();
        return true;
    } catch (const db::Error &) {
        ui::error(this, errorCode);
        return false;
    }
}

void PriceAdjustmentWindow::showGoodsCount()
{
    const qint64 count = db::scalar(con(), m_countSql, m_goodsParams).toLongLong();
    dbgrdh1->setFooter(QStringLiteral("spmc"), grid::Footer::Text,
                       QStringLiteral("商品合计：") + QString::number(count));
}

void PriceAdjustmentWindow::refreshGoodsKeepRow()
{
    try {
        const int row = DataModule::instance()->refreshKeepRow(m_goodsModel, QStringLiteral("id"), dbgrdh1->currentRow());
        dbgrdh1->setCurrentRow(row);
        showGoodsCount();
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

void PriceAdjustmentWindow::DBTV1Click()
{
    if (!m_categories->hasRows())
        return;
    const QModelIndex index = DBTV1->currentIndex();
    if (!index.isValid())
        return;
    if (goods::CategoryModel::isMainRoot(index))
        runGoods(goods::allGoodsSql(kAll), {}, kCountAll, QStringLiteral("Error Code: 0x430103"));
    else
        runGoods(goods::categoryGoodsSql(kAll), {{QStringLiteral("lbid"), m_categories->idOf(index)}},
                 QStringLiteral("SELECT count(*) FROM (") + goods::categoryGoodsSql(QStringLiteral("id")) +
                     QLatin1Char(')'),
                 QStringLiteral("Error Code: 0x43089"));
}

void PriceAdjustmentWindow::btn1Click()
{
    runGoods(goods::searchGoodsSql(kAll), {{QStringLiteral("pattern"), goods::likePattern(edt1->text())}},
             goods::searchCountSql(), QStringLiteral("Error Code: 0x45062"));
}

void PriceAdjustmentWindow::dbgrdh1CellClick()
{
    const QString id = currentGoodsId();
    if (!id.isEmpty())
        showPriceView(id);
}

void PriceAdjustmentWindow::refreshPriceView()
{
    if (!m_viewGoodsId.isEmpty())
        showPriceView(m_viewGoodsId);
}

void PriceAdjustmentWindow::showPriceView(const QString &goodsId)
{
    QVector<goods::PriceViewRow> rows;
    try {
        rows = goods::priceView(con(), goodsId);
    } catch (const db::Error &) {
        ui::error(this, QStringLiteral("Error Code: 0x430229"));
        return;
    }
    m_viewGoodsId = goodsId;
    m_viewModel->removeRows(0, m_viewModel->rowCount());
    auto money = [](double v) { return db::RowsModel::formatNumber(v, QStringLiteral("0.##")); };
    for (const goods::PriceViewRow &r : rows) {
        QList<QStandardItem *> items;
        for (const QString &text : {r.khfl, r.spmc, money(r.sj), goods::generalNumber(r.spzk),
                                    goods::generalNumber(r.gkzk), r.dxzkText(), goods::generalNumber(r.zzzk),
                                    r.tjsp ? QStringLiteral("是") : QStringLiteral("否"), money(r.gktj), money(r.zzdj)})
            items << new QStandardItem(text);
        items.first()->setData(r.jbid, Qt::UserRole);
        for (QStandardItem *item : items)
            item->setEditable(false);
        m_viewModel->appendRow(items);
    }
}

void PriceAdjustmentWindow::dbgrdh1DblClick()
{
    const int row = dbgrdh1->currentRow();
    if (row < 0)
        return;
    auto raw = [&](const char *column) { return m_goodsModel->rawValue(row, QString::fromLatin1(column)); };
    auto number = [&](const char *column) { return goods::generalNumber(raw(column).toDouble()); };
    auto *f = new PriceChangeDialog(this);
    f->edt1->setText(raw("id").toString());
    f->edt2->setText(raw("spmc").toString());
    f->edt3->setText(number("jj"));
    f->edt4->setText(number("sj"));
    // A goods item whose rate was never set is not discounted.
    f->edt5->setText(raw("dzll").isNull() ? QStringLiteral("1") : number("dzll"));
    f->chk1->setChecked(raw("sy").toLongLong() != 0);
    f->chk2->setChecked(raw("tjsp").toLongLong() != 0);
    f->chk3->setChecked(raw("tjqx").toLongLong() != 0);
    f->edt6->setText(number("tj"));
    f->edt7->setText(number("hyj"));
    f->singleDiscountOn = raw("dxdz").toLongLong() != 0;
    const QDateTime ks = QDateTime::fromString(raw("ks").toString(), kDateTime);
    if (ks.isValid()) {
        f->dtp1->setDate(ks.date());
        f->dtp2->setTime(ks.time());
    }
    const QDateTime js = QDateTime::fromString(raw("js").toString(), kDateTime);
    if (js.isValid()) {
        f->dtp3->setDate(js.date());
        f->dtp4->setTime(js.time());
    }
    ui::showModal(f);
}

void PriceAdjustmentWindow::pgc1Change(int page)
{
    if (page != 1)
        return;
    const QDateTime now = sys::Clock::now();
    dtp1->setDateTime(QDateTime(QDate(now.date().year(), now.date().month(), 1), QTime(0, 0, 0)));
    dtp2->setDateTime(now);
    btn7Click();
}

void PriceAdjustmentWindow::btn7Click()
{
    const QString text = edt2->text();
    try {
        QVector<QPair<QString, QVariant>> params{{QStringLiteral("from"), shop::dayStart(dtp1->date())},
                                                 {QStringLiteral("to"), shop::dayEnd(dtp2->date())}};
        if (!text.isEmpty())
            params.append({QStringLiteral("pattern"), goods::likePattern(text)});
        m_log->setSql(goods::priceLogSql(!text.isEmpty()));
        for (const auto &p : params)
            m_log->bind(p.first, p.second);
        m_logModel->refresh();
        dbgrdh2->setFooter(QStringLiteral("djrq"), grid::Footer::Text,
                           QStringLiteral("日志合计：") +
                               QString::number(goods::countRows(con(), m_log->sql(), params)));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

void PriceAdjustmentWindow::btn2Click()
{
    grid::PrintJob job = grid::GridPrint::jobFor(dbgrdh2);
    job.title = QStringLiteral("调价列表");
    job.dateText.clear();
    job.rightText = QStringLiteral("报表日期:") + grid::GridPrint::today();
    grid::GridPrint::preview(this, job);
}
