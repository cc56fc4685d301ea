/*
 * Builds the form on which a goods item is typed, and turns its controls into a GoodsEntry and
 * back. The category can be typed or picked: a button reloads the tree and shows it over the
 * fields, a double click goes to the derived dialog's pickFromTree(), and pickCategory() stores
 * name and id together. The unit and colour boxes take free text, and their last entry opens a
 * list window that writes into the box. The free functions for these boxes take the controls as
 * arguments, so other forms can use them. Database errors while loading are shown to the user and
 * do not leave this code.
 */
#include "backoffice/goods/goods_entry_dialog.h"

#include "backoffice/core/logic/data_module.h"
#include "backoffice/goods/category_model.h"
#include "backoffice/goods/logic/goods_save.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/ui/enterastab.h"
#include "platform/ui/form_parts.h"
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

namespace goods
{

namespace
{

// The closing entries are recognised by this text and not by their position, so the same constants
// must be used for filling and for comparing.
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
    // Typed text stays only in the edit field. With Qt's default policy, Enter would append it to
    // the list, below the closing entry.
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

QPushButton *makeButton(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Push buttons in a QDialog are auto-default, so Enter could click one; here Enter has to move
    // on to the next control.
    b->setAutoDefault(false);
    return b;
}

} // namespace

void fillUnitsAndColours(QComboBox *unit, QComboBox *colour, QWidget *errorParent)
{
    // Taken before clear(), which empties the edit field along with the items.
    const QString unitText = unit->currentText();
    const QString colourText = colour->currentText();
    unit->clear();
    colour->clear();
    // One try covers both queries: if the units fail, the colours are not read either. The closing
    // entries are added after it, so the list windows can still be opened from boxes that could
    // not be filled.
    try {
        db::Query units(DataModule::instance()->connection(), QStringLiteral("SELECT dwmc FROM dw"));
        units.open();
        while (units.next())
            unit->addItem(units.text(QStringLiteral("dwmc")));
        db::Query colours(DataModule::instance()->connection(), QStringLiteral("SELECT ys FROM ys"));
        colours.open();
        while (colours.next())
            colour->addItem(colours.text(QStringLiteral("ys")));
    } catch (const db::Error &e) {
        ui::error(errorParent, e.message());
    }
    unit->addItem(kNewUnit);
    colour->addItem(kNewColour);
    // Qt makes the first item added to an empty box the current one. Resetting the index to -1 and
    // then restoring the text keeps a value that is not in the table and stops the first unit or
    // colour from appearing by itself.
    unit->setCurrentIndex(-1);
    colour->setCurrentIndex(-1);
    unit->setEditText(unitText);
    colour->setEditText(colourText);
}

void chooseUnit(QWidget *opener, QComboBox *unit, int index, int tag)
{
    // An ordinary item needs no work, since the combo box has already put its text into the edit
    // field.
    if (unit->itemText(index) != kNewUnit)
        return;
    openUnitList(opener, tag);
}

void chooseColour(QWidget *opener, QComboBox *colour, int index, int tag)
{
    if (colour->itemText(index) != kNewColour)
        return;
    // Cleared before the list opens, because the list writes the chosen name into this same box;
    // clearing afterwards would wipe it. Closing the list without a choice leaves the box empty.
    colour->setCurrentIndex(-1);
    colour->setEditText(QString());
    openColourList(opener, tag);
}

// The mode makes the minimum stock box numeric or free, and is kept as the tag for the list
// windows. The save button gets no text and no connection here, so each derived constructor has to
// supply both.
GoodsEntryDialog::GoodsEntryDialog(Mode mode, QWidget *parent) : QDialog(parent), m_mode(mode)
{
    m_infoGroup = new QGroupBox(QStringLiteral("商品信息"), this);
    m_infoGroup->setObjectName(QStringLiteral("grp1"));
    m_categoryName = makeEdit(m_infoGroup, "edt1");
    m_categoryButton = ui::form::pickerButton(m_infoGroup, "btn1");
    m_goodsCode = makeEdit(m_infoGroup, "edt2");
    m_goodsName = makeEdit(m_infoGroup, "edt3");
    m_barcode = makeEdit(m_infoGroup, "edt4");
    m_specification = makeEdit(m_infoGroup, "edt5");
    m_unit = makeList(m_infoGroup, "cbb1");
    // The add dialog takes digits only for the minimum stock; the modify dialog any text.
    m_minimumStock = makeEdit(m_infoGroup, "edt6", mode == Mode::Add);
    m_colour = makeList(m_infoGroup, "cbb2");
    m_purchasePrice = makeEdit(m_infoGroup, "edt7", true);
    m_retailPrice = makeEdit(m_infoGroup, "edt8", true);
    m_wholesalePrice = makeEdit(m_infoGroup, "edt11", true);
    m_maker = makeEdit(m_infoGroup, "edt9");
    m_remark = makeEdit(m_infoGroup, "edt10");

    auto *fields = new QGridLayout(m_infoGroup);
    // `col` counts pairs of caption and box, not grid columns: pair 0 uses grid columns 0 and 1,
    // pair 1 uses 2 and 3. An `extra` control shares the cell with the box, which takes the spare
    // width.
    auto add = [this, fields](int row, int col, const QString &caption, QWidget *box, QWidget *extra = nullptr) {
        fields->addWidget(new QLabel(caption, m_infoGroup), row, col * 2);
        if (extra) {
            auto *pair = new QHBoxLayout;
            pair->setContentsMargins(0, 0, 0, 0);
            pair->addWidget(box, 1);
            pair->addWidget(extra);
            fields->addLayout(pair, row, col * 2 + 1);
        } else {
            fields->addWidget(box, row, col * 2 + 1);
        }
    };
    add(0, 0, QStringLiteral("商品类别："), m_categoryName, m_categoryButton);
    add(0, 1, QStringLiteral("商品编号："), m_goodsCode);
    add(1, 0, QStringLiteral("商品名称："), m_goodsName);
    add(1, 1, QStringLiteral("商品条码："), m_barcode);
    add(2, 0, QStringLiteral("规格型号："), m_specification);
    add(2, 1, QStringLiteral("商品单位："), m_unit);
    add(3, 0, QStringLiteral("库存下限："), m_minimumStock);
    add(3, 1, QStringLiteral("商品颜色："), m_colour);
    add(4, 0, QStringLiteral("商品进价："), m_purchasePrice);
    add(4, 1, QStringLiteral("零售售价："), m_retailPrice);
    add(5, 0, QStringLiteral("批发售价："), m_wholesalePrice);
    add(5, 1, QStringLiteral("生产厂商："), m_maker);
    fields->addWidget(new QLabel(QStringLiteral("备        注："), m_infoGroup), 6, 0);
    // The remark spans grid columns 1 to 3, the whole width beside its caption.
    fields->addWidget(m_remark, 6, 1, 1, 3);

    m_saveButton = makeButton(this, "btn2", QString());
    m_cancelButton = makeButton(this, "btn3", QStringLiteral("取消"));
    m_layout = new QVBoxLayout(this);
    m_layout->addWidget(m_infoGroup);
    m_layout->addLayout(ui::form::buttonRow({m_saveButton, m_cancelButton}));

    // The category tree pops up over the fields.
    m_treePanel = new QFrame(this);
    m_treePanel->setObjectName(QStringLiteral("pnl1"));
    m_treePanel->setFrameShape(QFrame::StyledPanel);
    m_treePanel->setAutoFillBackground(true);
    m_categoryTree = new QTreeView(m_treePanel);
    m_categoryTree->setObjectName(QStringLiteral("DBTV1"));
    auto *panelBox = new QVBoxLayout(m_treePanel);
    panelBox->setContentsMargins(2, 2, 2, 2);
    panelBox->addWidget(m_categoryTree);
    // The panel belongs to no layout, so showing or hiding it does not shift the fields beneath.
    m_treePanel->hide();
    m_categories = new CategoryModel(DataModule::instance()->connection(), this);
    m_categories->setMessageParent(this);
    setupCategoryView(m_categoryTree, m_categories);
    m_categoryTree->installEventFilter(this);

    QWidget::setTabOrder(m_categoryName, m_categoryButton);
    // Enter acts as Tab and therefore follows this order too. The save button has to come right
    // after the remark for Enter there to reach it. The 15 controls are linked as 14 neighbouring
    // pairs, so the loop stops one before the end.
    QWidget *order[] = {m_categoryButton, m_goodsCode,    m_goodsName, m_barcode,       m_specification,
                        m_unit,           m_minimumStock, m_colour,    m_purchasePrice, m_retailPrice,
                        m_wholesalePrice, m_maker,        m_remark,    m_saveButton,    m_cancelButton};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);

    connect(m_categoryButton, &QPushButton::clicked, this, &GoodsEntryDialog::showCategoryTree);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // activated() fires only for a choice made by the user, so refilling a box or setting its
    // index in code does not open a list window.
    connect(m_unit, qOverload<int>(&QComboBox::activated), this, &GoodsEntryDialog::onUnitChosen);
    connect(m_colour, qOverload<int>(&QComboBox::activated), this, &GoodsEntryDialog::onColourChosen);
    connect(m_categoryTree, &QTreeView::doubleClicked, this, [this] { pickFromTree(); });
    hideCategoryPanelWhenLeft(this, m_treePanel);
    ui::installEnterAsTab(this);
}

void GoodsEntryDialog::addBelowButtons(QWidget *part)
{
    m_layout->addWidget(part, 1);
}

qint64 GoodsEntryDialog::currentCategoryId() const
{
    return m_categories->idOf(m_categoryTree->currentIndex());
}

QString GoodsEntryDialog::currentCategoryText() const
{
    // With nothing selected the index is invalid and its data converts to an empty string.
    return m_categoryTree->currentIndex().data(Qt::DisplayRole).toString();
}

void GoodsEntryDialog::refreshCategories()
{
    try {
        reloadKeepingSelection(m_categoryTree, m_categories);
        ensureCurrentCategory(m_categoryTree, m_categories);
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

void GoodsEntryDialog::fillUnitsAndColours()
{
    // The namespace is needed: inside the class the plain name finds this member, which takes no
    // arguments, and hides the free function.
    goods::fillUnitsAndColours(m_unit, m_colour, this);
}

// Reads the categories anew at each opening, so changes made elsewhere appear. If that fails, the
// error is shown and the panel stays closed.
void GoodsEntryDialog::showCategoryTree()
{
    try {
        // The picked category is asked for as the selection, with -1 standing for none picked.
        // Whether a node is current must be tested before ensureCurrentCategory(), which can set
        // one; only a tree without a selection gets its top level opened.
        reloadKeepingSelection(m_categoryTree, m_categories, m_pickedCategory.value_or(-1));
        if (!m_categoryTree->currentIndex().isValid())
            m_categoryTree->expandToDepth(0);
        ensureCurrentCategory(m_categoryTree, m_categories);
    } catch (const db::Error &e) {
        ui::error(this, e.message());
        return;
    }
    showCategoryPanel(m_treePanel, m_categoryTree, m_categoryName, m_categoryName->width() + m_categoryButton->width());
}

void GoodsEntryDialog::hideTree()
{
    m_treePanel->hide();
}

// Name and id are set together so that entry() passes on a matching pair.
void GoodsEntryDialog::pickCategory(qint64 id, const QString &name)
{
    m_categoryName->setText(name);
    m_pickedCategory = id;
    hideTree();
}

// Leaves the picked category alone as well as its box. Unit and colour go in as edit text, so
// values that their lists do not hold are shown too.
void GoodsEntryDialog::showEntry(const GoodsEntry &e)
{
    m_goodsCode->setText(e.id);
    m_goodsName->setText(e.spmc);
    m_barcode->setText(e.tm);
    m_specification->setText(e.ggxh);
    m_unit->setEditText(e.dw);
    m_minimumStock->setText(e.zdkc);
    m_colour->setEditText(e.ys);
    m_purchasePrice->setText(e.jj);
    m_retailPrice->setText(e.sj);
    m_maker->setText(e.sccs);
    m_remark->setText(e.bz);
    m_wholesalePrice->setText(e.pf);
}

// Nothing is trimmed, checked or converted here, numbers included, so the save functions receive
// the raw texts. pickedCategory is empty when the user only typed a category name.
GoodsEntry GoodsEntryDialog::entry() const
{
    GoodsEntry e;
    e.id = m_goodsCode->text();
    e.categoryName = m_categoryName->text();
    e.pickedCategory = m_pickedCategory;
    e.spmc = m_goodsName->text();
    e.tm = m_barcode->text();
    e.ggxh = m_specification->text();
    e.dw = m_unit->currentText();
    e.ys = m_colour->currentText();
    e.sccs = m_maker->text();
    e.bz = m_remark->text();
    e.zdkc = m_minimumStock->text();
    e.jj = m_purchasePrice->text();
    e.sj = m_retailPrice->text();
    e.pf = m_wholesalePrice->text();
    return e;
}

void GoodsEntryDialog::onUnitChosen(int index)
{
    chooseUnit(this, m_unit, index, static_cast<int>(m_mode));
}

void GoodsEntryDialog::onColourChosen(int index)
{
    chooseColour(this, m_colour, index, static_cast<int>(m_mode));
}

// Escape in the tree closes just the panel and returns to the category box. Returning true ends
// the event there; passed on, it would reach QDialog, for which Escape means reject.
bool GoodsEntryDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_categoryTree && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape) {
            hideTree();
            m_categoryName->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace goods
