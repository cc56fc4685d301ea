#include "backoffice/goods/goods_window.h"

#include "backoffice/core/data_module.h"
#include "backoffice/goods/short_code_dialog.h"
#include "backoffice/shared/form_parts.h"
#include "backoffice/goods/category_model.h"
#include "backoffice/goods/goods_entry_dialog.h"
#include "backoffice/goods/goods_save.h"
#include "backoffice/goods/new_category_dialog.h"
#include "backoffice/goods/goods_modify_dialog.h"
#include "backoffice/goods/goods_add_dialog.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/rowsmodel.h"
#include "platform/grid/datagrid.h"
#include "platform/grid/gridexport.h"
#include "platform/ui/modal.h"
#include "platform/ui/msg.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace
{

db::Connection &con()
{
    return DataModule::instance()->connection();
}

const QStringList kColumns = {QStringLiteral("id"),   QStringLiteral("spmc"), QStringLiteral("tm"),
                              QStringLiteral("dw"),   QStringLiteral("ggxh"), QStringLiteral("ys"),
                              QStringLiteral("tjsp"), QStringLiteral("zdkc"), QStringLiteral("jj"),
                              QStringLiteral("sj"),   QStringLiteral("sccs")};

// Titles and formats of the goods list columns.
void describeColumns(db::RowsModel *m)
{
    m->setVisibleColumns(kColumns);
    m->setTitle(QStringLiteral("id"), QStringLiteral("商品编号"));
    m->setTitle(QStringLiteral("spmc"), QStringLiteral("商品名称"));
    m->setTitle(QStringLiteral("tm"), QStringLiteral("商品条码"));
    m->setTitle(QStringLiteral("dw"), QStringLiteral("单位"));
    m->setTitle(QStringLiteral("ggxh"), QStringLiteral("规格型号"));
    m->setTitle(QStringLiteral("ys"), QStringLiteral("颜色 "));
    m->setTitle(QStringLiteral("tjsp"), QStringLiteral("特价商品"));
    m->setTitle(QStringLiteral("zdkc"), QStringLiteral("最低库存"));
    m->setTitle(QStringLiteral("jj"), QStringLiteral("预设进价"));
    m->setTitle(QStringLiteral("sj"), QStringLiteral("预设售价"));
    m->setTitle(QStringLiteral("sccs"), QStringLiteral("生产厂商"));
    m->setFormat(QStringLiteral("jj"), QStringLiteral("0.##"));
    m->setFormat(QStringLiteral("sj"), QStringLiteral("0.##"));
}

QToolButton *pictureButton(QWidget *parent, const char *name, QStyle::StandardPixmap icon, const QString &text)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setIcon(parent->style()->standardIcon(icon));
    b->setText(text);
    b->setToolTip(text);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    return b;
}

QAction *menuItem(QMenu *menu, const char *name, const QString &text)
{
    QAction *a = menu->addAction(text);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

} // namespace

GoodsWindow::GoodsWindow(QWidget *parent) : QDialog(parent)
{
    buildUi();
    m_categories = new goods::CategoryModel(con(), this);
    m_categories->setMessageParent(this);
    goods::setupCategoryView(DBTV1, m_categories);
    m_goods = std::make_unique<db::Query>(con());
    m_model = new db::RowsModel(m_goods.get(), this);
    describeColumns(m_model);
    dbgrdh1->setModel(m_model);

    m_countTimer = new QTimer(this);
    m_countTimer->setSingleShot(true);
    m_countTimer->setInterval(150);
    connect(m_countTimer, &QTimer::timeout, this, &GoodsWindow::showCount);

    connect(Edit1, &QLineEdit::textChanged, this, &GoodsWindow::Edit1Change);
    connect(Edit1, &QLineEdit::returnPressed, this, &GoodsWindow::Edit1Enter);
    connect(DBTV1, &QTreeView::clicked, this, &GoodsWindow::DBTV1Click);
    connect(DBTV1, &QTreeView::customContextMenuRequested, this,
            [this](const QPoint &pos) { pm1->popup(DBTV1->viewport()->mapToGlobal(pos)); });
    connect(chk1, &QCheckBox::clicked, this, &GoodsWindow::chk1Click);
    connect(dbgrdh1->view(), &QTableView::clicked, this, &GoodsWindow::dbgrdh1CellClick);
    connect(dbgrdh1, &grid::DataGrid::rowActivated, this, &GoodsWindow::dbgrdh1DblClick);
    dbgrdh1->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(dbgrdh1->view(), &QTableView::customContextMenuRequested, this, [this](const QPoint &pos) {
        if (m_model->rowCount() > 0)
            pm2->popup(dbgrdh1->view()->viewport()->mapToGlobal(pos));
    });
    connect(SpeedButton1, &QToolButton::clicked, this, &GoodsWindow::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &GoodsWindow::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &GoodsWindow::SpeedButton3Click);
    connect(SpeedButton5, &QToolButton::clicked, this, &GoodsWindow::SpeedButton5Click);
    connect(SpeedButton6, &QToolButton::clicked, this, &GoodsWindow::SpeedButton6Click);
    connect(mniN1, &QAction::triggered, this, &GoodsWindow::mniN1Click);
    connect(mniN2, &QAction::triggered, this, &GoodsWindow::mniN2Click);
    connect(mniN3, &QAction::triggered, this, &GoodsWindow::mniN3Click);
    connect(mniN5, &QAction::triggered, this, &GoodsWindow::SpeedButton1Click);
    connect(mniN6, &QAction::triggered, this, &GoodsWindow::SpeedButton2Click);
    connect(mniN7, &QAction::triggered, this, &GoodsWindow::mniN7Click);
    connect(mniN9, &QAction::triggered, this, &GoodsWindow::SpeedButton3Click);
    connect(dbgrdh1->view()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { DataModule::instance()->currentGoodsId = currentGoodsId(); });

    try {
        m_categories->reload();
        DBTV1->expandToDepth(0);
        goods::ensureCurrentCategory(DBTV1, m_categories);
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
    runGoods(goods::allGoodsSql(), {});
}

GoodsWindow::~GoodsWindow()
{
    // The model reads the query: drop it first.
    delete m_model;
    m_model = nullptr;
}

void GoodsWindow::buildUi()
{
    setObjectName(QStringLiteral("Form38"));
    setWindowTitle(QStringLiteral("商品管理"));
    resize(900, 560);

    auto *top = new QHBoxLayout;
    SpeedButton1 = pictureButton(this, "SpeedButton1", QStyle::SP_FileDialogNewFolder, QStringLiteral("添加"));
    SpeedButton2 = pictureButton(this, "SpeedButton2", QStyle::SP_FileDialogDetailedView, QStringLiteral("修改"));
    SpeedButton3 = pictureButton(this, "SpeedButton3", QStyle::SP_TrashIcon, QStringLiteral("删除"));
    SpeedButton4 = pictureButton(this, "SpeedButton4", QStyle::SP_FileIcon, QString());
    SpeedButton4->hide();
    SpeedButton5 = pictureButton(this, "SpeedButton5", QStyle::SP_DialogSaveButton, QStringLiteral("导出"));
    SpeedButton6 = pictureButton(this, "SpeedButton6", QStyle::SP_DialogCloseButton, QStringLiteral("关闭"));
    for (QToolButton *b : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4, SpeedButton5, SpeedButton6})
        top->addWidget(b);
    top->addSpacing(20);
    Label1 = new QLabel(QStringLiteral("查询："), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMinimumWidth(200);
    lbl2 = new QLabel(QStringLiteral("支持编号,名称,条码,简拼查询."), this);
    lbl2->setObjectName(QStringLiteral("lbl2"));
    lbl2->setWordWrap(true);
    top->addWidget(Label1);
    top->addWidget(Edit1);
    top->addWidget(lbl2, 1);

    grp1 = new QGroupBox(QStringLiteral("商品类别"), this);
    grp1->setObjectName(QStringLiteral("grp1"));
    DBTV1 = new QTreeView(grp1);
    DBTV1->setObjectName(QStringLiteral("DBTV1"));
    lbl3 = new QLabel(QStringLiteral("F2键修改名称"), grp1);
    lbl3->setObjectName(QStringLiteral("lbl3"));
    chk1 = new QCheckBox(QStringLiteral("展开列表"), grp1);
    chk1->setObjectName(QStringLiteral("chk1"));
    auto *treeBox = new QVBoxLayout(grp1);
    treeBox->addWidget(DBTV1, 1);
    auto *treeFoot = new QHBoxLayout;
    treeFoot->addWidget(lbl3);
    treeFoot->addStretch();
    treeFoot->addWidget(chk1);
    treeBox->addLayout(treeFoot);
    grp1->setFixedWidth(220);

    dbgrdh1 = new grid::DataGrid(this);
    dbgrdh1->setObjectName(QStringLiteral("dbgrdh1"));
    auto *middle = new QHBoxLayout;
    middle->addWidget(grp1);
    middle->addWidget(dbgrdh1, 1);

    stat1 = form::statusBar(this, "stat1");

    pm1 = new QMenu(this);
    pm1->setObjectName(QStringLiteral("pm1"));
    mniN1 = menuItem(pm1, "mniN1", QStringLiteral("新建类别"));
    mniN2 = menuItem(pm1, "mniN2", QStringLiteral("修改名称"));
    mniN3 = menuItem(pm1, "mniN3", QStringLiteral("删除类别"));
    mniN4 = menuItem(pm1, "mniN4", QStringLiteral("整类打折"));
    mniN4->setVisible(false);
    pm2 = new QMenu(this);
    pm2->setObjectName(QStringLiteral("pm2"));
    mniN5 = menuItem(pm2, "mniN5", QStringLiteral("添加商品"));
    mniN6 = menuItem(pm2, "mniN6", QStringLiteral("修改商品"));
    mniN7 = menuItem(pm2, "mniN7", QStringLiteral("修改简码"));
    pm2->addSeparator();
    mniN9 = menuItem(pm2, "mniN9", QStringLiteral("删除商品"));

    auto *box = new QVBoxLayout(this);
    box->addLayout(top);
    box->addLayout(middle, 1);
    box->addWidget(stat1);
}

void GoodsWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Edit1->setFocus();
}

qint64 GoodsWindow::currentCategoryId() const
{
    return m_categories->idOf(DBTV1->currentIndex());
}

QString GoodsWindow::currentCategoryText() const
{
    return DBTV1->currentIndex().data(Qt::DisplayRole).toString();
}

QString GoodsWindow::currentGoodsId() const
{
    const int row = dbgrdh1->currentRow();
    return row < 0 ? QString() : m_model->rawValue(row, QStringLiteral("id")).toString();
}

void GoodsWindow::refreshCategories()
{
    try {
        goods::reloadKeepingSelection(DBTV1, m_categories);
        goods::ensureCurrentCategory(DBTV1, m_categories);
        if (chk1->isChecked())
            DBTV1->expandAll();
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

void GoodsWindow::refreshGoodsKeepRow()
{
    try {
        const int row = DataModule::instance()->refreshKeepRow(m_model, QStringLiteral("id"), dbgrdh1->currentRow());
        dbgrdh1->setCurrentRow(row);
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

bool GoodsWindow::runGoods(const QString &sql, const QVector<QPair<QString, QVariant>> &params)
{
    m_goodsSql = sql;
    m_goodsParams = params;
    try {
        m_goods->setSql(sql);
        for (const auto &p : params)
            m_goods->bind(p.first, p.second);
        m_model->refresh();
        return true;
    } catch (const db::Error &e) {
        ui::error(this, e.message());
        return false;
    }
}

void GoodsWindow::Edit1Change()
{
    if (runGoods(goods::searchGoodsSql(), {{QStringLiteral("pattern"), goods::likePattern(Edit1->text())}})) {
        // The count follows once typing pauses, after the first rows are shown.
        m_countText = Edit1->text();
        m_countTimer->start();
    }
}

void GoodsWindow::showCount()
{
    try {
        stat1->showMessage(QStringLiteral("共有商品 %1 种").arg(goods::countSearch(con(), m_countText)));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

void GoodsWindow::Edit1Enter()
{
    const QString text = Edit1->text();
    if (text.isEmpty()) {
        runGoods(goods::allGoodsSql(), {});
        return;
    }
    if (text.trimmed().isEmpty())
        return;
    Edit1->selectAll();
    runGoods(goods::searchGoodsSql(), {{QStringLiteral("pattern"), goods::likePattern(text)}});
}

void GoodsWindow::DBTV1Click()
{
    if (!m_categories->hasRows())
        return;
    const QModelIndex index = DBTV1->currentIndex();
    if (!index.isValid())
        return;
    if (goods::CategoryModel::isMainRoot(index))
        runGoods(goods::allGoodsSql(), {});
    else
        runGoods(goods::categoryGoodsSql(), {{QStringLiteral("lbid"), m_categories->idOf(index)}});
}

void GoodsWindow::dbgrdh1CellClick()
{
    const int row = dbgrdh1->currentRow();
    if (row < 0)
        return;
    auto text = [&](const char *column) { return m_model->rawValue(row, QString::fromLatin1(column)).toString(); };
    auto number = [&](const char *column) {
        const QVariant v = m_model->rawValue(row, QString::fromLatin1(column));
        return v.isNull() ? QString() : goods::generalNumber(v.toDouble());
    };
    const QString barcode = text("tm");
    stat1->showMessage(text("spmc") + QLatin1Char(' ') + text("ggxh") + QLatin1Char('/') + text("dw") +
                       QStringLiteral(" 商品条码：") + (barcode.isEmpty() ? QStringLiteral("暂无 ") : barcode) +
                       QStringLiteral(" 进价:") + number("jj") + QStringLiteral("元 售价:") + number("sj") +
                       QStringLiteral(" 元"));
}

void GoodsWindow::dbgrdh1DblClick()
{
    if (!m_goods->isOpen()) {
        ui::error(this, QStringLiteral("数据库丢失，请重新安装该软件，或启用备份数据库！"), QStringLiteral("提示"));
        return;
    }
    SpeedButton2Click();
}

void GoodsWindow::chk1Click()
{
    if (chk1->isChecked())
        DBTV1->expandAll();
    else
        DBTV1->collapseAll();
}

void GoodsWindow::mniN1Click()
{
    auto *f = new NewCategoryDialog(this);
    f->Tag = 0;
    ui::showModal(f);
}

void GoodsWindow::mniN2Click()
{
    if (DBTV1->currentIndex().isValid())
        DBTV1->edit(DBTV1->currentIndex());
}

void GoodsWindow::mniN3Click()
{
    const QModelIndex index = DBTV1->currentIndex();
    if (!index.isValid())
        return;
    if (!goods::deleteCategoryAsked(this, con(), currentCategoryId(), currentCategoryText(),
                                    QStringLiteral("该类别已有商品不能删除。"), QStringLiteral("Error Code: 0x380304")))
        return;
    const qint64 parentId = m_categories->idOf(index.parent());
    refreshCategories();
    if (parentId >= 0)
        DBTV1->setCurrentIndex(m_categories->indexOf(parentId));
}

void GoodsWindow::SpeedButton1Click()
{
    ui::showModal(new GoodsAddDialog(this));
    // The add dialog may have changed the categories as well.
    refreshCategories();
    refreshGoodsKeepRow();
}

void GoodsWindow::SpeedButton2Click()
{
    const int row = dbgrdh1->currentRow();
    if (row < 0 || m_model->rowCount() == 0)
        return;
    auto text = [&](const char *column) { return m_model->rawValue(row, QString::fromLatin1(column)).toString(); };
    auto number = [&](const char *column) {
        const QVariant v = m_model->rawValue(row, QString::fromLatin1(column));
        return v.isNull() ? QString() : goods::generalNumber(v.toDouble());
    };
    auto *f = new GoodsModifyDialog(this);
    f->edt1->setText(text("lbid"));
    f->edt2->setText(text("id"));
    f->edt3->setText(text("spmc"));
    f->edt4->setText(text("tm"));
    f->edt5->setText(text("ggxh"));
    f->setUnit(text("dw"));
    f->edt6->setText(number("zdkc"));
    f->setColour(text("ys"));
    f->edt7->setText(number("jj"));
    f->edt8->setText(number("sj"));
    f->edt9->setText(text("sccs"));
    f->edt10->setText(text("bz"));
    f->edt11->setText(number("pf"));
    if (ui::showModal(f) == QDialog::Accepted)
        refreshGoodsKeepRow();
}

void GoodsWindow::SpeedButton3Click()
{
    const int row = dbgrdh1->currentRow();
    if (row < 0)
        return;
    const QString id = m_model->rawValue(row, QStringLiteral("id")).toString();
    const QString name = m_model->rawValue(row, QStringLiteral("spmc")).toString();
    if (!ui::askOkCancel(this, QStringLiteral("“%1”将被删除且不可恢复，确定删除吗？").arg(name)))
        return;
    const goods::Outcome done = goods::deleteGoods(con(), id);
    if (goods::failed(this, done))
        return;
    refreshGoodsKeepRow();
}

void GoodsWindow::SpeedButton5Click()
{
    if (m_model->rowCount() == 0)
        return;
    // The save dialog (dlgSave1) starts without a name; the format follows the chosen filter
    // or the extension typed, which is kept.
    const auto target = grid::GridExport::askTarget(this);
    if (!target)
        return;
    if (QFileInfo::exists(target->path) && !ui::askOkCancel(this, QStringLiteral("文件已经存在确定覆盖吗？")))
        return;
    try {
        // Every row of the list, read by a query of its own so the window keeps only what it shows.
        db::Query all(con(), m_goodsSql);
        for (const auto &p : m_goodsParams)
            all.bind(p.first, p.second);
        all.open();
        db::RowsModel model(&all);
        describeColumns(&model);
        grid::GridExport::save(&model, target->path, target->format);
    } catch (const db::Error &e) {
        ui::error(this, e.message());
        return;
    } catch (const grid::ExportError &e) {
        ui::error(this, e.message());
        return;
    }
    ui::information(this, QStringLiteral("文件保存到：") + target->path);
}

void GoodsWindow::SpeedButton6Click()
{
    close();
}

void GoodsWindow::mniN7Click()
{
    const int row = dbgrdh1->currentRow();
    if (row < 0)
        return;
    auto *f = new ShortCodeDialog(this);
    f->goodsId = m_model->rawValue(row, QStringLiteral("id")).toString();
    f->edt1->setText(m_model->rawValue(row, QStringLiteral("jm")).toString());
    if (ui::showModal(f) == QDialog::Accepted)
        refreshGoodsKeepRow();
}
