#include "backoffice/goods/goods_entry_dialog.h"

#include "backoffice/core/data_module.h"
#include "backoffice/goods/category_model.h"
#include "backoffice/goods/goods_save.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/ui/enterastab.h"
#include "platform/ui/modal.h"
#include "platform/ui/msg.h"
#include "platform/ui/numedit.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace goods
{

namespace
{

const QString kNewUnit = QStringLiteral("新增单位...");
const QString kNewColour = QStringLiteral("新增颜色...");

QLineEdit *makeEdit(QWidget *parent, const char *name, bool numeric = false)
{
    QLineEdit *e = numeric ? new ui::NumEdit(parent) : new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

QComboBox *makeList(QWidget *parent, const char *name)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

QPushButton *makeButton(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

bool isInside(QWidget *w, QWidget *container)
{
    return w && (w == container || container->isAncestorOf(w));
}

} // namespace

bool failed(QWidget *window, const Outcome &done)
{
    if (done.ok)
        return false;
    if (done.isError)
        ui::error(window, done.message);
    else
        ui::information(window, done.message);
    return true;
}

GoodsEntryDialog::GoodsEntryDialog(int unitTag, bool minimumStockNumeric, QWidget *parent) : QDialog(parent), m_unitTag(unitTag)
{
    grpInfo = new QGroupBox(QStringLiteral("商品信息"), this);
    grpInfo->setObjectName(QStringLiteral("grp1"));
    edt1 = makeEdit(grpInfo, "edt1");
    btn1 = makeButton(grpInfo, "btn1", QStringLiteral("..."));
    btn1->setFixedWidth(32);
    edt2 = makeEdit(grpInfo, "edt2");
    edt3 = makeEdit(grpInfo, "edt3");
    edt4 = makeEdit(grpInfo, "edt4");
    edt5 = makeEdit(grpInfo, "edt5");
    cbb1 = makeList(grpInfo, "cbb1");
    edt6 = makeEdit(grpInfo, "edt6", minimumStockNumeric);
    cbb2 = makeList(grpInfo, "cbb2");
    edt7 = makeEdit(grpInfo, "edt7", true);
    edt8 = makeEdit(grpInfo, "edt8", true);
    edt11 = makeEdit(grpInfo, "edt11", true);
    edt9 = makeEdit(grpInfo, "edt9");
    edt10 = makeEdit(grpInfo, "edt10");

    m_fields = new QGridLayout(grpInfo);
    auto add = [this](int row, int col, const QString &caption, QWidget *box, QWidget *extra = nullptr) {
        m_fields->addWidget(new QLabel(caption, grpInfo), row, col * 2);
        if (extra) {
            auto *pair = new QHBoxLayout;
            pair->setContentsMargins(0, 0, 0, 0);
            pair->addWidget(box, 1);
            pair->addWidget(extra);
            m_fields->addLayout(pair, row, col * 2 + 1);
        } else {
            m_fields->addWidget(box, row, col * 2 + 1);
        }
    };
    add(0, 0, QStringLiteral("商品类别："), edt1, btn1);
    add(0, 1, QStringLiteral("商品编号："), edt2);
    add(1, 0, QStringLiteral("商品名称："), edt3);
    add(1, 1, QStringLiteral("商品条码："), edt4);
    add(2, 0, QStringLiteral("规格型号："), edt5);
    add(2, 1, QStringLiteral("商品单位："), cbb1);
    add(3, 0, QStringLiteral("库存下限："), edt6);
    add(3, 1, QStringLiteral("商品颜色："), cbb2);
    add(4, 0, QStringLiteral("商品进价："), edt7);
    add(4, 1, QStringLiteral("零售售价："), edt8);
    add(5, 0, QStringLiteral("批发售价："), edt11);
    add(5, 1, QStringLiteral("生产厂商："), edt9);
    m_fields->addWidget(new QLabel(QStringLiteral("备        注："), grpInfo), 6, 0);
    m_fields->addWidget(edt10, 6, 1, 1, 3);

    btn2 = makeButton(this, "btn2", QString());
    btn3 = makeButton(this, "btn3", QStringLiteral("取消"));

    // The category tree pops up over the fields.
    pnl1 = new QFrame(this);
    pnl1->setObjectName(QStringLiteral("pnl1"));
    pnl1->setFrameShape(QFrame::StyledPanel);
    pnl1->setAutoFillBackground(true);
    DBTV1 = new QTreeView(pnl1);
    DBTV1->setObjectName(QStringLiteral("DBTV1"));
    auto *panelBox = new QVBoxLayout(pnl1);
    panelBox->setContentsMargins(2, 2, 2, 2);
    panelBox->addWidget(DBTV1);
    pnl1->hide();
    m_categories = new CategoryModel(DataModule::instance()->connection(), this);
    m_categories->setMessageParent(this);
    setupCategoryView(DBTV1, m_categories);
    DBTV1->installEventFilter(this);

    QWidget::setTabOrder(edt1, btn1);
    QWidget *order[] = {btn1, edt2, edt3, edt4, edt5, cbb1, edt6, cbb2, edt7, edt8, edt11, edt9, edt10, btn2, btn3};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);

    connect(btn1, &QPushButton::clicked, this, &GoodsEntryDialog::btn1Click);
    connect(btn3, &QPushButton::clicked, this, &GoodsEntryDialog::btn3Click);
    connect(cbb1, qOverload<int>(&QComboBox::activated), this, &GoodsEntryDialog::cbb1Select);
    connect(cbb2, qOverload<int>(&QComboBox::activated), this, &GoodsEntryDialog::cbb2Select);
    connect(DBTV1, &QTreeView::doubleClicked, this, [this] { DBTV1DblClick(); });
    // Leaving the tree for another control of this dialog hides it (DBTV1Exit).
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (pnl1->isVisible() && now && now->window() == this && !isInside(now, pnl1))
            hideTree();
    });
    ui::installEnterAsTab(this);
}

qint64 GoodsEntryDialog::currentCategoryId() const
{
    return m_categories->idOf(DBTV1->currentIndex());
}

QString GoodsEntryDialog::currentCategoryText() const
{
    return DBTV1->currentIndex().data(Qt::DisplayRole).toString();
}

void GoodsEntryDialog::refreshCategories()
{
    try {
        reloadKeepingSelection(DBTV1, m_categories);
        ensureCurrentCategory(DBTV1, m_categories);
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

void GoodsEntryDialog::setUnit(const QString &unit)
{
    cbb1->setEditText(unit);
}
void GoodsEntryDialog::setColour(const QString &colour)
{
    cbb2->setEditText(colour);
}

void GoodsEntryDialog::fillLists()
{
    const QString unit = cbb1->currentText();
    const QString colour = cbb2->currentText();
    cbb1->clear();
    cbb2->clear();
    try {
        db::Query units(DataModule::instance()->connection(), QStringLiteral("SELECT dwmc FROM dw"));
        units.open();
        while (units.next())
            cbb1->addItem(units.text(QStringLiteral("dwmc")));
        db::Query colours(DataModule::instance()->connection(), QStringLiteral("SELECT ys FROM ys"));
        colours.open();
        while (colours.next())
            cbb2->addItem(colours.text(QStringLiteral("ys")));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
    cbb1->addItem(kNewUnit);
    cbb2->addItem(kNewColour);
    cbb1->setCurrentIndex(-1);
    cbb2->setCurrentIndex(-1);
    cbb1->setEditText(unit);
    cbb2->setEditText(colour);
}

void GoodsEntryDialog::btn1Click()
{
    try {
        reloadKeepingSelection(DBTV1, m_categories, m_picked.value_or(-1));
        if (!DBTV1->currentIndex().isValid())
            DBTV1->expandToDepth(0);
        ensureCurrentCategory(DBTV1, m_categories);
    } catch (const db::Error &e) {
        ui::error(this, e.message());
        return;
    }
    const QPoint below = edt1->mapTo(this, QPoint(0, edt1->height()));
    pnl1->setGeometry(below.x(), below.y(), qMax(240, edt1->width() + btn1->width()), 260);
    pnl1->show();
    pnl1->raise();
    DBTV1->setFocus();
}

void GoodsEntryDialog::hideTree()
{
    pnl1->hide();
}

void GoodsEntryDialog::pick(qint64 id, const QString &name)
{
    edt1->setText(name);
    m_picked = id;
    hideTree();
}

GoodsEntry GoodsEntryDialog::entry() const
{
    GoodsEntry e;
    e.id = edt2->text();
    e.categoryName = edt1->text();
    e.pickedCategory = m_picked;
    e.spmc = edt3->text();
    e.tm = edt4->text();
    e.ggxh = edt5->text();
    e.dw = cbb1->currentText();
    e.ys = cbb2->currentText();
    e.sccs = edt9->text();
    e.bz = edt10->text();
    e.zdkc = edt6->text();
    e.jj = edt7->text();
    e.sj = edt8->text();
    e.pf = edt11->text();
    return e;
}

void GoodsEntryDialog::cbb1Select(int index)
{
    if (cbb1->itemText(index) != kNewUnit)
        return;
    openUnitList(this, m_unitTag);
}

void GoodsEntryDialog::cbb2Select(int index)
{
    if (cbb2->itemText(index) != kNewColour)
        return;
    cbb2->setCurrentIndex(-1);
    cbb2->setEditText(QString());
    openColourList(this, m_unitTag);
}

void GoodsEntryDialog::btn3Click()
{
    reject();
}

bool GoodsEntryDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBTV1 && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape) {
            hideTree();
            edt1->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace goods
