#include "backoffice/members/gift_redemption_window.h"
#include "backoffice/core/data_module.h"
#include "backoffice/shared/form_parts.h"
#include "backoffice/members/members_save.h"
#include "backoffice/members/members_ui.h"
#include "common/docno.h"
#include "common/numbers.h"
#include "common/session.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/rowsmodel.h"
#include "platform/grid/datagrid.h"
#include "platform/sys/clock.h"
#include "platform/ui/modal.h"
#include "platform/ui/msg.h"

#include <QAbstractProxyModel>
#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>


namespace {

// The gift list with a first column "序号" that numbers the rows.
class NumberedRows : public QAbstractProxyModel {
public:
    NumberedRows(QAbstractItemModel *source, QObject *parent) : QAbstractProxyModel(parent)
    {
        setSourceModel(source);
        connect(source, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
        connect(source, &QAbstractItemModel::modelReset, this, [this] { endResetModel(); });
        connect(source, &QAbstractItemModel::rowsAboutToBeInserted, this,
                [this](const QModelIndex &, int first, int last) { beginInsertRows({}, first, last); });
        connect(source, &QAbstractItemModel::rowsInserted, this, [this] { endInsertRows(); });
        connect(source, &QAbstractItemModel::headerDataChanged, this, [this](Qt::Orientation o, int, int) {
            emit headerDataChanged(o, 0, qMax(0, columnCount() - 1));
        });
    }
    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override
    {
        if (parent.isValid() || row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
            return {};
        return createIndex(row, column);
    }
    QModelIndex parent(const QModelIndex &) const override { return {}; }
    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : sourceModel()->rowCount();
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : sourceModel()->columnCount() + 1;
    }
    QModelIndex mapToSource(const QModelIndex &index) const override
    {
        return index.isValid() && index.column() > 0 ? sourceModel()->index(index.row(), index.column() - 1)
                                                     : QModelIndex();
    }
    QModelIndex mapFromSource(const QModelIndex &source) const override
    {
        return source.isValid() ? index(source.row(), source.column() + 1) : QModelIndex();
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (index.isValid() && index.column() == 0) {
            if (role == Qt::DisplayRole || role == Qt::EditRole)
                return index.row() + 1;
            if (role == Qt::TextAlignmentRole)
                return int(Qt::AlignCenter);
            return {};
        }
        return QAbstractProxyModel::data(index, role);
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal) {
            if (section == 0)
                return role == Qt::DisplayRole ? QVariant(QStringLiteral("序号")) : QVariant();
            return sourceModel()->headerData(section - 1, orientation, role);
        }
        return QAbstractProxyModel::headerData(section, orientation, role);
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }
    bool canFetchMore(const QModelIndex &parent) const override
    {
        return !parent.isValid() && sourceModel()->canFetchMore({});
    }
    void fetchMore(const QModelIndex &parent) override
    {
        if (!parent.isValid())
            sourceModel()->fetchMore({});
    }
};

const char *const GiftsInStock = "select *,zpsl as zpssl from zpxx where zpsl > 0";
const char *const AllGifts = "select *,zpsl as zpssl from zpxx";
const char *const GiftsLike = "select *,zpsl as zpssl from zpxx where zpid like :zpid or zpmc like :zpmc";

} // namespace

GiftRedemptionWindow::GiftRedemptionWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_zpdh"));
    setWindowTitle(QStringLiteral("赠品兑换"));
    resize(820, 600);

    pnl1 = new QWidget(this);
    pnl1->setObjectName(QStringLiteral("pnl1"));
    lbl3 = form::label(pnl1, "lbl3", QString());
    edt1 = form::edit(pnl1, "edt1");
    chk1 = form::check(pnl1, "chk1", QStringLiteral("普通顾客"));
    lbl2 = form::label(pnl1, "lbl2", QString());
    lbl6 = form::label(pnl1, "lbl6", QString());
    lbl8 = form::label(pnl1, "lbl8", QString());
    lbl9 = form::label(pnl1, "lbl9", QString());
    auto *top = new QGridLayout(pnl1);
    top->addWidget(new QLabel(QStringLiteral("兑换单号："), pnl1), 0, 0);
    top->addWidget(lbl3, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("会员编号："), pnl1), 0, 2);
    top->addWidget(edt1, 0, 3);
    top->addWidget(chk1, 0, 4);
    top->addWidget(new QLabel(QStringLiteral("会员编号："), pnl1), 1, 0);
    top->addWidget(lbl2, 1, 1);
    top->addWidget(new QLabel(QStringLiteral("会员名称："), pnl1), 1, 2);
    top->addWidget(lbl6, 1, 3);
    top->addWidget(new QLabel(QStringLiteral("会员级别："), pnl1), 2, 0);
    top->addWidget(lbl8, 2, 1);
    top->addWidget(new QLabel(QStringLiteral("会员积分："), pnl1), 2, 2);
    top->addWidget(lbl9, 2, 3);

    edt2 = form::edit(this, "edt2");
    btn4 = members::pictureButton(this, QStringLiteral("btn4"), QStyle::SP_FileDialogContentsView,
                                  QStringLiteral("查询赠品"));
    auto *search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("赠品查询："), this));
    search->addWidget(edt2, 1);
    search->addWidget(btn4);
    search->addStretch(1);
    search->addWidget(new QLabel(QStringLiteral("双击列表添加赠品"), this));

    dbgrdh1 = new grid::DataGrid(this);
    dbgrdh1->setObjectName(QStringLiteral("dbgrdh1"));
    dbgrdh1->view()->verticalHeader()->hide();

    lv1 = new QTreeWidget(this);
    lv1->setObjectName(QStringLiteral("lv1"));
    shop::setupGiftList(lv1);
    lv1->setContextMenuPolicy(Qt::CustomContextMenu);
    pm1 = new QMenu(this);
    pm1->setObjectName(QStringLiteral("pm1"));
    mniN1 = pm1->addAction(QStringLiteral("删除"));
    mniN1->setObjectName(QStringLiteral("mniN1"));

    lbl15 = form::label(this, "lbl15", QString());
    lbl18 = form::label(this, "lbl18", QString());
    btn1 = form::button(this, "btn1", QStringLiteral("删除"));
    btn2 = form::button(this, "btn2", QStringLiteral("修改数量"));
    btn3 = form::button(this, "btn3", QStringLiteral("兑换"));
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("共需积分："), this));
    bottom->addWidget(lbl15);
    bottom->addWidget(new QLabel(QStringLiteral("兑换总数："), this));
    bottom->addWidget(lbl18);
    bottom->addStretch(1);
    bottom->addWidget(btn1);
    bottom->addWidget(btn2);
    bottom->addWidget(btn3);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pnl1);
    layout->addLayout(search);
    layout->addWidget(dbgrdh1, 3);
    layout->addWidget(new QLabel(QStringLiteral("兑换商品列表："), this));
    layout->addWidget(lv1, 2);
    layout->addLayout(bottom);

    connect(edt1, &QLineEdit::returnPressed, this, &GiftRedemptionWindow::memberLookup);
    connect(edt2, &QLineEdit::returnPressed, this, &GiftRedemptionWindow::giftSearch);
    connect(btn4, &QPushButton::clicked, this, &GiftRedemptionWindow::giftSearch);
    connect(chk1, &QCheckBox::clicked, this, &GiftRedemptionWindow::chk1Click);
    connect(dbgrdh1, &grid::DataGrid::rowActivated, this, &GiftRedemptionWindow::dbgrdh1DblClick);
    connect(btn1, &QPushButton::clicked, this, &GiftRedemptionWindow::btn1Click);
    connect(btn2, &QPushButton::clicked, this, &GiftRedemptionWindow::btn2Click);
    connect(btn3, &QPushButton::clicked, this, &GiftRedemptionWindow::btn3Click);
    connect(mniN1, &QAction::triggered, this, [this] {
        if (shop::selectedGiftItem(lv1) >= 0)
            btn1Click();
    });
    connect(lv1, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        mniN1->setEnabled(!lbl15->text().isEmpty());
        pm1->popup(lv1->viewport()->mapToGlobal(pos));
    });

    uniqry2 = std::make_unique<db::Query>(DataModule::instance()->connection(), QString::fromLatin1(AllGifts));
    m_gifts = new db::RowsModel(uniqry2.get(), this);
    const QStringList columns{QStringLiteral("zpid"), QStringLiteral("zpmc"), QStringLiteral("zpjf"),
                              QStringLiteral("zpssl")};
    const QStringList titles{QStringLiteral("赠品编号"), QStringLiteral("赠品名称"), QStringLiteral("兑换积分"),
                             QStringLiteral("赠品数量")};
    m_gifts->setVisibleColumns(columns);
    for (int i = 0; i < columns.size(); ++i)
        m_gifts->setTitle(columns[i], titles[i]);
    dbgrdh1->setModel(new NumberedRows(m_gifts, this));
}

GiftRedemptionWindow::~GiftRedemptionWindow() = default;

void GiftRedemptionWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    newNumber();
    if (!edt1->text().isEmpty())
        giftSearch();
}

void GiftRedemptionWindow::newNumber()
{
    try {
        lbl3->setText(shop::newDocumentNumber(DataModule::instance()->connection(), shop::documents::GiftRedemption));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

void GiftRedemptionWindow::openGifts(const QString &sql, const QString &like, const QString &errorText)
{
    uniqry2->setSql(sql);
    if (!like.isNull()) {
        uniqry2->bind(QStringLiteral("zpid"), like);
        uniqry2->bind(QStringLiteral("zpmc"), like);
    }
    try {
        m_gifts->refresh();
    } catch (const db::Error &) {
        ui::error(this, errorText);
    }
    dbgrdh1->setCurrentRow(m_gifts->rowCount() > 0 ? 0 : -1);
}

void GiftRedemptionWindow::memberLookup()
{
    const QString id = edt1->text();
    if (id.isEmpty())
        return;
    bool found = false;
    bool enabled = false;
    try {
        db::Query q(DataModule::instance()->connection(),
                    QStringLiteral("SELECT hyxx.id,hyxx.mc,hyjbxx.jbmc,hyxx.jf,hyxx.zt FROM hyxx INNER JOIN hyjbxx"
                                   " ON hyjbxx.jbid = hyxx.jb where hyxx.id = :id"));
        q.bind(QStringLiteral("id"), id);
        q.open();
        found = q.next();
        lbl2->setText(found ? q.text(QStringLiteral("id")) : QString());
        lbl6->setText(found ? q.text(QStringLiteral("mc")) : QString());
        lbl8->setText(found ? q.text(QStringLiteral("jbmc")) : QString());
        lbl9->setText(found ? shop::giftNumberText(q.number(QStringLiteral("jf"))) : QString());
        enabled = found && q.flag(QStringLiteral("zt"));
    } catch (const db::Error &) {
        ui::error(this, QStringLiteral("错误号：0x0978c"));
        return;
    }
    if (!found) {
        ui::information(this, QStringLiteral("会员信息不存在，请检查。"));
        return;
    }
    if (!enabled) {
        ui::information(this, QStringLiteral("该会员已被禁用。"));
        return;
    }
    openGifts(QString::fromLatin1(GiftsInStock), QString(), QStringLiteral("错误号：0x0978c"));
}

void GiftRedemptionWindow::giftSearch()
{
    const QString text = edt2->text();
    if (!text.isEmpty())
        openGifts(QString::fromLatin1(GiftsLike), QLatin1Char('%') + text + QLatin1Char('%'),
                  QStringLiteral("错误号:0x0907A"));
    else
        openGifts(QString::fromLatin1(AllGifts), QString(), QStringLiteral("错误号:0x0907B"));
}

void GiftRedemptionWindow::chk1Click()
{
    if (chk1->isChecked()) {
        edt1->clear();
        edt1->setEnabled(false);
        lbl2->clear();
        lbl6->clear();
        lbl8->clear();
        lbl9->setText(QStringLiteral("0"));
    } else {
        edt1->setEnabled(true);
    }
}

std::optional<shop::GiftInfo> GiftRedemptionWindow::currentGift() const
{
    const int row = dbgrdh1->currentRow();
    if (row < 0 || !uniqry2->isOpen() || row >= m_gifts->rowCount())
        return std::nullopt;
    shop::GiftInfo gift;
    gift.zpid = m_gifts->rawValue(row, QStringLiteral("zpid")).toString();
    gift.zpmc = m_gifts->rawValue(row, QStringLiteral("zpmc")).toString();
    const QVariant points = m_gifts->rawValue(row, QStringLiteral("zpjf"));
    gift.zpjfText = points.isNull() ? QString() : points.toString();
    gift.zpjf = points.toDouble();
    gift.zpssl = m_gifts->rawValue(row, QStringLiteral("zpssl")).toDouble();
    return gift;
}

std::optional<double> GiftRedemptionWindow::giftStock(const QString &zpid) const
{
    try {
        const QVariant v = db::scalar(DataModule::instance()->connection(), QStringLiteral("select zpsl from zpxx where zpid = :zpid"),
                                      {{QStringLiteral("zpid"), zpid}});
        if (v.isNull())
            return std::nullopt;
        return v.toDouble();
    } catch (const db::Error &e) {
        ui::error(const_cast<GiftRedemptionWindow *>(this), e.message());
        return std::nullopt;
    }
}

QVector<shop::GiftLine> GiftRedemptionWindow::giftLines() const { return shop::giftItems(lv1); }

int GiftRedemptionWindow::selectedGiftLine() const { return shop::selectedGiftItem(lv1); }

void GiftRedemptionWindow::appendGiftLine(const shop::GiftLine &line)
{
    shop::appendGiftItem(lv1, line);
    updateTotals();
}

void GiftRedemptionWindow::changeGiftLine(int row, const shop::GiftLine &line)
{
    if (QTreeWidgetItem *item = lv1->topLevelItem(row))
        shop::setGiftItem(item, line);
    updateTotals();
}

void GiftRedemptionWindow::updateTotals()
{
    double points = 0;
    double quantity = 0;
    for (const shop::GiftLine &line : giftLines()) {
        points += line.jf;
        quantity += line.sl;
    }
    lbl15->setText(shop::giftNumberText(points));
    lbl18->setText(shop::giftNumberText(quantity));
}

void GiftRedemptionWindow::dbgrdh1DblClick()
{
    const std::optional<shop::GiftInfo> gift = currentGift();
    if (!gift || gift->zpmc.isEmpty() || gift->zpid.isEmpty() || gift->zpjfText.isEmpty()) {
        ui::information(this, QStringLiteral("赠品信息不完整，不能加入兑换。"));
        return;
    }
    auto *f = new GiftQuantityDialog(*this, this);
    f->Tag = 0;
    ui::showModal(f);
}

void GiftRedemptionWindow::btn2Click()
{
    if (selectedGiftLine() < 0)
        return;
    auto *f = new GiftQuantityDialog(*this, this);
    f->Tag = 1;
    ui::showModal(f);
}

void GiftRedemptionWindow::btn1Click()
{
    const int row = selectedGiftLine();
    if (row < 0)
        return;
    if (!ui::askOkCancel(this, QStringLiteral("确认删除当前赠品吗？")))
        return;
    delete lv1->takeTopLevelItem(row);
    updateTotals();
}

void GiftRedemptionWindow::btn3Click()
{
    const QVector<shop::GiftLine> lines = giftLines();
    if (lines.isEmpty()) {
        ui::information(this, QStringLiteral("还没有选择任何兑换商品，不能完成兑换。"));
        return;
    }
    const bool ordinary = chk1->isChecked();
    if (!ordinary && lbl2->text().isEmpty()) {
        ui::information(this, QStringLiteral("会员信息不存在，请检查。"));
        edt1->setFocus();
        return;
    }
    double total = 0;
    for (const shop::GiftLine &line : lines)
        total += line.zpjf * line.sl;
    const double shown = shop::parseNumber(lbl9->text()).value_or(0);
    if (shown < total) {
        if (ordinary)
            ui::error(this, members::ordinaryPointsText(total), QStringLiteral("普通客户"));
        else
            ui::error(this, members::pointsNeededText(total, shown), QStringLiteral("会员客户"));
        return;
    }
    if (!ui::askOkCancel(this, QStringLiteral("确认兑换赠品吗？")))
        return;

    members::Redemption r;
    r.number = lbl3->text();
    r.ordinary = ordinary;
    r.memberId = ordinary ? QString() : lbl2->text();
    r.lines = lines;
    r.operatorName = shop::currentOperator();
    r.date = sys::Clock::today();
    members::RedeemResult result;
    if (!members::attempt(this, [&] { result = members::redeem(DataModule::instance()->connection(), r); }))
        return;
    if (!ordinary)
        lbl9->setText(shop::giftNumberText(result.pointsLeft));
    newNumber();
    lv1->clear();
    lbl15->clear();
    lbl18->clear();
    try {
        m_gifts->refresh();
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}
