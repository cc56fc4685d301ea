/*
 * Builds the form for a new goods item, checks its fields, stores it and passes it on to the
 * quantity dialog for the current receipt. The constructor creates the widgets and loads the
 * category tree, while the unit and colour lists wait for the first showEvent(). A double-click in
 * the tree fills m_category, the category name and the goods code together, and save() later reads
 * them back from the window. save() stops at the first failed check and leaves the window open;
 * after a successful insert it hides the window, shows the quantity dialog and then accepts.
 */
#include "backoffice/purchasing/new_goods_window.h"

#include "backoffice/core/logic/data_module.h"
#include "backoffice/goods/category_model.h"
#include "backoffice/goods/goods_entry_dialog.h"
#include "backoffice/goods/logic/goods_save.h"
#include "backoffice/goods/unit_list.h"
#include "backoffice/purchasing/new_goods_quantity_dialog.h"
#include "common/errors.h"
#include "common/pinyin.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/ui/enterastab.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/keypreview.h"
#include "platform/ui/modal.h"
#include "platform/ui/msg.h"
#include "platform/ui/numedit.h"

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

namespace
{

// save() compares the unit box with this text exactly, so it has to match the list entry character
// for character, dots included. Otherwise the entry itself would be stored as a unit.
const QString kNewUnit = QStringLiteral("新增单位...");
// The tag the unit and colour lists get from this window.
const int kListTag = int(GoodsNameListOpener::ReceiptNewGoods);

// The result is a NumEdit handed back as a plain QLineEdit, so save() can read numbers as text
// like the other fields. Without a text argument the box starts empty.
QLineEdit *numberBox(QWidget *parent, const char *name, const QString &text = {})
{
    auto *e = new ui::NumEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setText(text);
    return e;
}

// With NoInsert a typed name stays in the edit part and is not added to the list. save() reads
// currentText(), so it gets typed and chosen names alike.
QComboBox *nameList(QWidget *parent, const char *name)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

} // namespace

// The receipt context is copied into m_receipt, as it is needed only at the end of save(), when
// the quantity dialog is opened. The category tree is loaded here.
NewGoodsWindow::NewGoodsWindow(const purchasing::ReceiptContext &receipt, QWidget *parent)
    : QDialog(parent), m_receipt(receipt)
{
    setObjectName(QStringLiteral("Form57"));
    setWindowTitle(QStringLiteral("新增商品"));
    m_group = new QGroupBox(QStringLiteral("商品信息"), this);
    m_group->setObjectName(QStringLiteral("grp1"));
    m_categoryName = ui::form::edit(m_group, "edt1");
    m_categoryButton = ui::form::pickerButton(m_group, "btn1");
    m_code = ui::form::edit(m_group, "edt12");
    m_name = ui::form::edit(m_group, "edt2");
    m_barcode = ui::form::edit(m_group, "edt11");
    m_specification = ui::form::edit(m_group, "edt3");
    m_unit = nameList(m_group, "cbb1");
    m_minimumStock = numberBox(m_group, "edt4", QStringLiteral("0"));
    m_colour = nameList(m_group, "cbb2");
    m_purchasePrice = numberBox(m_group, "edt5");
    m_retailPrice = numberBox(m_group, "edt8");
    m_wholesalePrice = numberBox(m_group, "edt9");
    m_maker = ui::form::edit(m_group, "edt6");
    m_remark = ui::form::edit(m_group, "edt7");

    auto *fields = new QGridLayout(m_group);
    auto *categoryPair = new QHBoxLayout;
    categoryPair->addWidget(m_categoryName, 1);
    categoryPair->addWidget(m_categoryButton);
    fields->addWidget(new QLabel(QStringLiteral("商品分类:"), m_group), 0, 0);
    fields->addLayout(categoryPair, 0, 1);
    const struct {
        const char *caption;
        QWidget *box;
    } rows[] = {{"商品编号:", m_code},           {"商品名称:", m_name},          {"商品条码:", m_barcode},
                {"规格型号:", m_specification},  {"单        位:", m_unit},      {"库存下限:", m_minimumStock},
                {"颜        色:", m_colour},     {"预设进价:", m_purchasePrice}, {"零售售价:", m_retailPrice},
                {"批发售价:", m_wholesalePrice}, {"生产厂商:", m_maker},         {"备        注:", m_remark}};
    // Grid row 0 already holds the category pair, so the table starts at row 1: the goods code
    // lands in row 1 and the remark, the twelfth entry, in row 12.
    int row = 1;
    for (const auto &r : rows) {
        fields->addWidget(new QLabel(QString::fromUtf8(r.caption), m_group), row, 0);
        fields->addWidget(r.box, row, 1);
        ++row;
    }
    QPushButton *saveButton = ui::form::button(this, "btn2", QStringLiteral("保存(F5)"));
    QPushButton *quitButton = ui::form::button(this, "btn3", QStringLiteral("退出(F4)"));
    auto *box = new QVBoxLayout(this);
    box->addWidget(m_group);
    box->addLayout(ui::form::buttonRow({saveButton, quitButton}));
    resize(420, 520);

    // The category tree lies behind the fields until btn1 brings it forward.
    m_treePanel = new QFrame(this);
    // The panel is a child of the dialog but is in none of its layouts, so showing or hiding it
    // does not move the fields.
    m_treePanel->setObjectName(QStringLiteral("pnl1"));
    m_treePanel->setFrameShape(QFrame::StyledPanel);
    m_treePanel->setAutoFillBackground(true);
    m_categoryTree = new QTreeView(m_treePanel);
    m_categoryTree->setObjectName(QStringLiteral("DBTV1"));
    (new QVBoxLayout(m_treePanel))->addWidget(m_categoryTree);
    m_treePanel->hide();
    m_categories = new goods::CategoryModel(DataModule::instance()->connection(), this);
    goods::setupCategoryView(m_categoryTree, m_categories);
    // A double-click would otherwise be able to open an editor on the tree item; here it has to
    // mean picking the category.
    m_categoryTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A failed load is reported and goes no further, so the constructor still finishes and the
    // window opens.
    try {
        m_categories->reload();
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }

    // Enter moves on in this order (from the unit to the minimum stock, from the colour to
    // the purchase price).
    QWidget *order[] = {m_categoryName, m_categoryButton, m_code,     m_name,          m_barcode,     m_specification,
                        m_unit,         m_minimumStock,   m_colour,   m_purchasePrice, m_retailPrice, m_wholesalePrice,
                        m_maker,        m_remark,         saveButton, quitButton};
    // Each call links one widget to the next, so the loop ends one short of the array: with 16
    // widgets i runs from 0 to 14 and order[i + 1] stays in range.
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);

    connect(m_categoryButton, &QPushButton::clicked, this, &NewGoodsWindow::showCategoryTree);
    connect(m_categoryTree, &QTreeView::doubleClicked, this, &NewGoodsWindow::pickCategory);
    // activated fires only for a choice made by the user. Filling the lists from code in
    // showEvent() therefore does not start chooseUnit() or chooseColour().
    connect(m_unit, qOverload<int>(&QComboBox::activated), this,
            [this](int index) { goods::chooseUnit(this, m_unit, index, kListTag); });
    connect(m_colour, qOverload<int>(&QComboBox::activated), this,
            [this](int index) { goods::chooseColour(this, m_colour, index, kListTag); });
    connect(saveButton, &QPushButton::clicked, this, &NewGoodsWindow::save);
    connect(quitButton, &QPushButton::clicked, this, &QDialog::reject);
    goods::hideCategoryPanelWhenLeft(this, m_treePanel);
    m_group->installEventFilter(this);
    // Keys are handled here whichever field has the focus. Events other than a key press are
    // passed over, so that letting go of F5 cannot save a second time.
    new ui::KeyPreview(this, [this](QWidget *, QKeyEvent *key) {
        if (key->type() != QEvent::KeyPress)
            return false;
        if (key->key() == Qt::Key_F5) {
            save();
            return true;
        }
        if (key->key() == Qt::Key_F4) {
            reject();
            return true;
        }
        // Escape closes just the tree while it is visible. With the tree hidden the key is passed
        // on and keeps its usual QDialog meaning, which is to reject the window.
        if (key->key() == Qt::Key_Escape && m_treePanel->isVisible()) {
            hideCategoryTree();
            return true;
        }
        return false;
    });
    ui::installEnterAsTab(this);
}

// A dialog can get more than one show event, for instance when it is hidden and shown again.
// m_shown limits the filling to the first, so later ones leave the user's unit and colour alone.
void NewGoodsWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    goods::fillUnitsAndColours(m_unit, m_colour, this);
}

// The filter sits on the group box alone, so a press that an edit field accepts for itself does
// not arrive here. The event is not swallowed: it goes on to the base class after the tree is
// hidden.
bool NewGoodsWindow::eventFilter(QObject *watched, QEvent *event)
{
    // A left click on the fields sends the tree back.
    if (watched == m_group && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
        hideCategoryTree();
    return QDialog::eventFilter(watched, event);
}

// The width passed on spans the name field and its button: a field of 260 pixels and a button of
// 30 give 290.
void NewGoodsWindow::showCategoryTree()
{
    goods::showCategoryPanel(m_treePanel, m_categoryTree, m_categoryName,
                             m_categoryName->width() + m_categoryButton->width());
}

void NewGoodsWindow::hideCategoryTree()
{
    m_treePanel->hide();
}

// Takes the tree's current item as the choice. A parent category or an invalid index changes
// nothing and leaves the tree open, so the user can go on to a sub-category.
void NewGoodsWindow::pickCategory()
{
    const QModelIndex index = m_categoryTree->currentIndex();
    // Goods belong to a category without sub-categories.
    if (!index.isValid() || m_categories->hasChildren(index))
        return;
    m_category = m_categories->idOf(index);
    m_categoryName->setText(index.data(Qt::DisplayRole).toString());
    hideCategoryTree();
    // Every pick replaces the code field, including a code typed by hand. If the query fails, the
    // category stays picked, the old code remains and the focus still moves to the name.
    try {
        m_code->setText(goods::nextGoodsCode(DataModule::instance()->connection()));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
    m_name->setFocus();
}

// The checks run from the cheapest to the database query, and nothing is written until all have
// passed.
void NewGoodsWindow::save()
{
    // The lambda returns void, which lets the checks below show the message, set the focus and
    // leave save() in one return statement. A null focus leaves the cursor where it is.
    const auto refuse = [this](const QString &text, QWidget *focus) {
        ui::information(this, text);
        if (focus)
            focus->setFocus();
    };
    if (m_categoryName->text().isEmpty())
        return refuse(QStringLiteral("请选择商品分类。"), m_categoryName);
    // The name is trimmed for this test, so a name of spaces alone counts as empty.
    if (m_name->text().trimmed().isEmpty())
        return refuse(QStringLiteral("请输入商品名称。"), m_name);
    if (m_unit->currentText().isEmpty())
        return refuse(QStringLiteral("请选择单位。"), m_unit);
    if (m_unit->currentText() == kNewUnit)
        return refuse(QStringLiteral("请重新选择正确的商品单位。"), m_unit);
    db::Connection &c = DataModule::instance()->connection();
    try {
        // The code field can be edited after the proposal, so it is looked up again here. A null
        // result means that no row has this id; any other value means the code is taken. The code
        // is bound as a parameter, not pasted into the SQL.
        if (!db::scalar(c, QStringLiteral("SELECT id FROM spxx WHERE id = :id"),
                        {{QStringLiteral("id"), m_code->text()}})
                 .isNull())
            return refuse(QStringLiteral("商品编号有重复，请重新调整。"), nullptr);
    } catch (const db::Error &e) {
        ui::error(this, e.message());
        return;
    }
    // Prices left empty are 0.
    for (QLineEdit *price : {m_purchasePrice, m_retailPrice, m_wholesalePrice})
        if (price->text().isEmpty())
            price->setText(QStringLiteral("0"));
    goods::GoodsEntry entry;
    entry.id = m_code->text();
    entry.categoryName = m_categoryName->text();
    // The id goes along beside the category name. It is empty when no category was double-clicked
    // and the name was typed.
    entry.pickedCategory = m_category;
    entry.spmc = m_name->text();
    entry.tm = m_barcode->text();
    entry.ggxh = m_specification->text();
    entry.dw = m_unit->currentText();
    entry.ys = m_colour->currentText();
    entry.sccs = m_maker->text();
    entry.bz = m_remark->text();
    entry.zdkc = m_minimumStock->text();
    entry.jj = m_purchasePrice->text();
    entry.sj = m_retailPrice->text();
    entry.pf = m_wholesalePrice->text();
    const shop::SaveResult added = goods::addGoods(c, entry);
    // Two outcomes end here: a failed save shows an error number with the support text, any other
    // shows the message that addGoods() returned.
    if (!added.ok()) {
        ui::information(this, added.failed() ? shop::withSupport(QStringLiteral("错误号：0x0690A"), shop::LfCrLfCr,
                                                                 QStringLiteral("请重试或将错误号发送至 "))
                                             : added.message);
        return;
    }
    const NewGoodsQuantityDialog::Goods goods{entry.id.trimmed(),
                                              entry.spmc,
                                              entry.ggxh,
                                              entry.dw,
                                              entry.sccs,
                                              entry.ys,
                                              entry.bz,
                                              GetPinyinInitials(entry.spmc),
                                              entry.jj};
    // The window hides first so that the quantity dialog takes its place, and for the same reason
    // that dialog gets this window's parent as its own. accept() follows whatever the user does
    // there, because the goods item is already stored.
    hide();
    ui::showModal(new NewGoodsQuantityDialog(m_receipt, goods, parentWidget()));
    accept();
}
