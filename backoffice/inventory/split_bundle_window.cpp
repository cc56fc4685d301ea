/*
 * Runs a dialog with two entry pages, one for splitting and one for bundling goods, and a query
 * page for saved documents. One function builds both entry pages and each keeps its controls in a
 * Page, so most handlers take the page they act on. The lines being entered are read from the
 * database under the page's document number: the component dialogs get that number and a callback
 * to reloadLines, save passes it on with the heading, and done discards what is left. The goods
 * panel is shared and fills the page named by currentPage(). Numbers, dates and choice lists are
 * set at the first show.
 */
#include "backoffice/inventory/split_bundle_window.h"

#include "backoffice/core/logic/data_module.h"
#include "backoffice/core/logic/working_lines.h"
#include "backoffice/inventory/choice_boxes.h"
#include "backoffice/inventory/component_dialogs.h"
#include "backoffice/inventory/logic/split_bundle_queries.h"
#include "backoffice/shared/query_controls.h"
#include "backoffice/shared/query_grid.h"
#include "common/docno.h"
#include "common/numbers.h"
#include "common/search_text.h"
#include "common/session.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/grid/gridprint.h"
#include "platform/sys/clock.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/modal.h"
#include "platform/ui/msg.h"
#include "platform/ui/numedit.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

using grid::Footer;
using inventory::Conversion;

namespace
{

db::Connection &connection()
{
    return DataModule::instance()->connection();
}

// The names that differ between the split page and the bundle page.
struct PageNames {
    // The two tables below fill these fields by position, and since each is a const char pointer
    // the compiler cannot notice a swap. A field added or moved here must be added or moved in
    // both tables, or the captions and object names after it shift.
    const char *tab, *tabText, *title, *titleText, *hint, *hintText, *number, *warehouse, *warehouseText, *date,
        *dateText, *mainGoods, *panelButton, *mainGoodsText, *quantity, *quantityText, *mainGroup, *mainGroupText,
        *nameText, *totalText, *linesGroup, *linesGroupText, *linesGrid, *lineNameText, *add, *change, *remove, *print,
        *handler, *remark, *save, *quit;
    // buildPage pairs these by index with its own labels and captions arrays, so the three orders
    // must agree: stock is third in each, which makes "lbl24" the stock label of the split page.
    const char *labels[7]; // name, specification, stock, unit, cost, colour, total
};

const PageNames SplitNames{"ts1",
                           "商品拆分",
                           "lbl1",
                           "商品拆分",
                           "lbl29",
                           "将库存中已有的商品拆分成其它商品",
                           "lbl3",
                           "cbb1",
                           "拆分仓库：",
                           "dtp1",
                           "拆分日期：",
                           "edt1",
                           "btn1",
                           "拆分商品编号：",
                           "edt2",
                           "拆分数量：",
                           "grp3",
                           "待拆商品：",
                           "拆分商品名称：",
                           "拆分总额：",
                           "grp4",
                           "商品拆分列表：",
                           "dbgrdh2",
                           "拆分成的商品名称",
                           "btn5",
                           "btn6",
                           "btn7",
                           "btn8",
                           "cbb3",
                           "edt5",
                           "btn3",
                           "btn4",
                           {"lbl22", "lbl23", "lbl24", "lbl25", "lbl26", "lbl27", "lbl28"}};
const PageNames BundleNames{"ts2",
                            "商品捆绑",
                            "lbl14",
                            "商品捆绑",
                            "lbl46",
                            "将库存中已有的商品捆绑成其它商品",
                            "lbl4",
                            "cbb2",
                            "捆绑仓库：",
                            "dtp2",
                            "捆绑日期：",
                            "edt3",
                            "btn2",
                            "捆绑商品编号：",
                            "edt4",
                            "捆绑数量：",
                            "grp5",
                            "商品捆绑为：",
                            "捆绑商品名称：",
                            "捆绑总额：",
                            "grp6",
                            "商品捆绑列表：",
                            "dbgrdh3",
                            "捆绑成的商品名称",
                            "btn9",
                            "btn10",
                            "btn11",
                            "btn12",
                            "cbb4",
                            "edt6",
                            "btn13",
                            "btn14",
                            {"lbl39", "lbl40", "lbl41", "lbl42", "lbl43", "lbl44", "lbl45"}};

} // namespace

SplitBundleWindow::SplitBundleWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form15"));
    setWindowTitle(QStringLiteral("拆分捆绑"));
    resize(860, 620);
    // print, save and context read the kind from the page later on; it is set once, here, and does
    // not change.
    m_split.kind = Conversion::Split;
    m_bundle.kind = Conversion::Bundle;

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pgc1"));
    // The order of the tabs is fixed by index: currentPage() and pageChanged() take 1 as the
    // bundle page, and pageChanged() takes 2 as the query page.
    m_pages->addTab(buildPage(m_split, 0), QString::fromUtf8(SplitNames.tabText));
    m_pages->addTab(buildPage(m_bundle, 1), QString::fromUtf8(BundleNames.tabText));
    m_pages->addTab(buildQueryPage(), QStringLiteral("拆分/捆绑查询"));

    m_panel = new QFrame(this);
    m_panel->setObjectName(QStringLiteral("pnl1"));
    m_panel->setFrameShape(QFrame::StyledPanel);
    m_panelSearch = ui::form::edit(m_panel, "edt8");
    m_panelSearch->setMaxLength(shop::MaxSearchLength);
    m_panelGoods = new lists::QueryGrid(m_panel, "dbgrdh1",
                                        {{"id", "商品编号"},
                                         {"spmc", "商品名称"},
                                         {"ggxh", "规格型号"},
                                         {"dw", "单位"},
                                         {"ys", "颜色"},
                                         {"kc", "库存数量", "0.##"}});
    QPushButton *take = ui::form::button(m_panel, "btn18", QStringLiteral("确定"));
    QPushButton *leave = ui::form::button(m_panel, "btn19", QStringLiteral("退出"));
    auto *panelTop = new QHBoxLayout;
    panelTop->addWidget(new QLabel(QStringLiteral("查找商品："), m_panel));
    panelTop->addWidget(m_panelSearch, 1);
    panelTop->addWidget(take);
    panelTop->addWidget(leave);
    auto *panelLayout = new QVBoxLayout(m_panel);
    panelLayout->addLayout(panelTop);
    panelLayout->addWidget(m_panelGoods->grid());
    m_panel->hide();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_panel);
    layout->addWidget(m_pages, 1);

    // Only two or more characters start a search by name. One character or an empty box leaves the
    // last list standing, so the clear() in hideGoodsPanel causes no query.
    connect(m_panelSearch, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (text.size() > 1)
            listMainGoods(text, true);
    });
    connect(m_panelGoods->grid(), &grid::DataGrid::rowActivated, this, &SplitBundleWindow::chooseMainGoods);
    connect(take, &QPushButton::clicked, this, [this] { chooseMainGoods(m_panelGoods->currentRow()); });
    connect(leave, &QPushButton::clicked, this, &SplitBundleWindow::hideGoodsPanel);
    // Connected after the tabs and the panel exist: adding the first tab already emits
    // currentChanged, and pageChanged would then use m_panel before it is created.
    connect(m_pages, &QTabWidget::currentChanged, this, &SplitBundleWindow::pageChanged);
    // The panel goes away when the focus leaves its list or its search box for any control of
    // this window but those two and its 确定 (another window taking the focus, a message box,
    // leaves it standing).
    m_panelTake = take;
    // Example: going from the search box to the quantity box hides the panel, while going to 确定
    // keeps it, so that the click on the button still arrives. Only the panel is hidden here; the
    // search text stays, unlike in hideGoodsPanel. With this window as the context object, the
    // connection ends when the window is destroyed.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        if (m_panel->isVisible() && now && now->window() == this && isPanelFocus(old, false) &&
            !isPanelFocus(now, true))
            m_panel->hide();
    });
}

// Tells whether w belongs to the panel's search box or list; a null w, which Qt passes when no
// widget had the focus, does not. orTake adds 确定, and the focus handler sets it only for the
// widget gaining the focus, so leaving 确定 itself does not hide the panel.
bool SplitBundleWindow::isPanelFocus(const QWidget *w, bool orTake) const
{
    if (!w)
        return false;
    const QWidget *list = m_panelGoods->grid();
    // The ancestor test is needed because the focus may sit on a widget inside the grid and not on
    // the grid itself.
    return w == m_panelSearch || w == list || list->isAncestorOf(w) || (orTake && w == m_panelTake);
}

SplitBundleWindow::~SplitBundleWindow() = default;

// Builds one entry page from its table of names and stores in page the controls that the other
// methods use. The lambdas connected below hold page by reference, so it must live as long as the
// controls: pass a member such as m_split, not a local.
QWidget *SplitBundleWindow::buildPage(Page &page, int index)
{
    const PageNames &n = index == 0 ? SplitNames : BundleNames;
    const auto text = [](const char *t) { return QString::fromUtf8(t); };
    auto *w = new QWidget(m_pages);
    w->setObjectName(QLatin1String(n.tab));
    QLabel *title = ui::form::label(w, n.title, text(n.titleText));
    QFont big = title->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    title->setFont(big);
    page.number = ui::form::label(w, n.number);
    page.warehouse = inventory::choiceBox(w, n.warehouse);
    page.date = lists::dateEdit(w, n.date);
    page.mainGoods = ui::form::edit(w, n.mainGoods);
    QPushButton *panelButton = ui::form::pickerButton(w, n.panelButton);
    // A speed button: a click on it leaves the focus where it was (so the panel it shows or
    // hides is not hidden first by the focus leaving it).
    panelButton->setFocusPolicy(Qt::NoFocus);
    page.quantity = ui::form::edit(w, n.quantity, QStringLiteral("1"));
    ui::makeNumeric(page.quantity);

    auto *head = new QGridLayout;
    head->addWidget(new QLabel(QStringLiteral("单号："), w), 0, 0);
    head->addWidget(page.number, 0, 1);
    head->addWidget(new QLabel(text(n.warehouseText), w), 0, 2);
    head->addWidget(page.warehouse, 0, 3);
    head->addWidget(new QLabel(text(n.dateText), w), 0, 4);
    head->addWidget(page.date, 0, 5);
    head->addWidget(new QLabel(text(n.mainGoodsText), w), 1, 0);
    auto *codeRow = new QHBoxLayout;
    codeRow->addWidget(page.mainGoods, 1);
    codeRow->addWidget(panelButton);
    head->addLayout(codeRow, 1, 1);
    head->addWidget(new QLabel(text(n.quantityText), w), 1, 2);
    head->addWidget(page.quantity, 1, 3);

    auto *mainGroup = new QGroupBox(text(n.mainGroupText), w);
    mainGroup->setObjectName(QLatin1String(n.mainGroup));
    // Addresses of the page's own pointers, so that the loop below can create each label and store
    // it in its field.
    QLabel **labels[] = {&page.name, &page.specification, &page.stock, &page.unit,
                         &page.cost, &page.colour,        &page.total};
    const QString captions[] = {text(n.nameText),           QStringLiteral("规格型号："), QStringLiteral("当前库存："),
                                QStringLiteral("单  位："), QStringLiteral("成本价："),   QStringLiteral("颜    色："),
                                text(n.totalText)};
    auto *mainFields = new QGridLayout(mainGroup);
    for (int i = 0; i < 7; ++i) {
        *labels[i] = ui::form::label(mainGroup, n.labels[i]);
        // Two caption and value pairs to a row: i = 3 (unit) goes to row 1, caption in column 2
        // and value in column 3; i = 6 (total) stands alone in row 3, columns 0 and 1.
        mainFields->addWidget(new QLabel(captions[i], mainGroup), i / 2, (i % 2) * 2);
        mainFields->addWidget(*labels[i], i / 2, (i % 2) * 2 + 1);
    }

    auto *linesGroup = new QGroupBox(text(n.linesGroupText), w);
    linesGroup->setObjectName(QLatin1String(n.linesGroup));
    page.lines = new lists::QueryGrid(linesGroup, n.linesGrid,
                                      {{"spmc", n.lineNameText},
                                       {"dw", "单位"},
                                       {"ggxh", "规格型号"},
                                       {"ys", "颜色"},
                                       {"jj", "单价", "0.##"},
                                       {"sl", "数量", nullptr, Footer::Sum},
                                       {"zje", "总金额", "0.##", Footer::Sum}});
    QPushButton *add = ui::form::button(linesGroup, n.add, QStringLiteral("添加商品"));
    QPushButton *change = ui::form::button(linesGroup, n.change, QStringLiteral("修改商品"));
    QPushButton *remove = ui::form::button(linesGroup, n.remove, QStringLiteral("删除商品"));
    QPushButton *print = ui::form::button(linesGroup, n.print, QStringLiteral("打印单据"));
    auto *linesLayout = new QVBoxLayout(linesGroup);
    linesLayout->addWidget(page.lines->grid(), 1);
    linesLayout->addLayout(ui::form::buttonRow({add, change, remove}, {print}));

    page.handler = inventory::choiceBox(w, n.handler);
    page.remark = ui::form::edit(w, n.remark);
    QPushButton *save = ui::form::button(w, n.save, QStringLiteral("保存"));
    QPushButton *quit = ui::form::button(w, n.quit, QStringLiteral("退出"));
    auto *foot = new QHBoxLayout;
    foot->addWidget(new QLabel(QStringLiteral("经办人："), w));
    foot->addWidget(page.handler);
    foot->addWidget(new QLabel(QStringLiteral("备注："), w));
    foot->addWidget(page.remark, 1);
    foot->addWidget(save);
    foot->addWidget(quit);

    auto *layout = new QVBoxLayout(w);
    layout->addWidget(title);
    layout->addWidget(ui::form::label(w, n.hint, text(n.hintText)));
    layout->addLayout(head);
    layout->addWidget(mainGroup);
    layout->addWidget(linesGroup, 1);
    layout->addLayout(foot);

    connect(panelButton, &QPushButton::clicked, this, [this, &page] { toggleGoodsPanel(page); });
    if (index == 0) {
        // Only the split page's code box searches as it is typed in.
        connect(page.mainGoods, &QLineEdit::textEdited, this, [this](const QString &typed) {
            // Typing "12" does nothing yet; "123" opens the panel and searches with byName false.
            // The signal is textEdited, which setText does not emit, so the code written by
            // chooseMainGoods does not open the panel again.
            if (typed.size() > 2) {
                m_panel->show();
                listMainGoods(typed, false);
            }
        });
    }
    // Connected only now that the cost and total labels exist, because showTotal reads the one and
    // writes the other.
    connect(page.quantity, &QLineEdit::textChanged, this, [this, &page] { showTotal(page); });
    connect(page.remark, &QLineEdit::textChanged, this, [this, &page] { showTotal(page); });
    // activated comes from the user's choice only, so the setCurrentIndex in pageChanged leaves
    // m_lastHandler as it was.
    connect(page.handler, qOverload<int>(&QComboBox::activated), this,
            [this, &page] { m_lastHandler = page.handler->currentData().toLongLong(); });
    connect(add, &QPushButton::clicked, this, [this, &page] { addComponent(page); });
    connect(change, &QPushButton::clicked, this, [this, &page] { changeComponent(page); });
    connect(remove, &QPushButton::clicked, this, [this, &page] { deleteComponent(page); });
    // this-> is required here and for save: the bare names mean the buttons declared above, which
    // hide the methods.
    connect(print, &QPushButton::clicked, this, [this, &page] { this->print(page); });
    connect(save, &QPushButton::clicked, this, [this, &page] { this->save(page); });
    // reject() ends in done(), so leaving by this button also asks about unsaved lines.
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    return w;
}

QWidget *SplitBundleWindow::buildQueryPage()
{
    auto *w = new QWidget(m_pages);
    w->setObjectName(QStringLiteral("ts3"));
    QPushButton *close = ui::form::pictureButton(w, "btn16", QStyle::SP_DialogCloseButton, QStringLiteral("关闭"));
    ui::form::pictureButton(w, "btn15", QStyle::SP_FileIcon, QString());
    m_kind = inventory::choiceBox(w, "cbb5");
    // Index 0 is bundling and 1 is splitting, the reverse of the tab order. labelQueryPage,
    // listDocuments and showDocumentLines compare with 0, so a new order here must be followed in
    // those three.
    m_kind->addItems({QStringLiteral("商品捆绑"), QStringLiteral("商品拆分")});
    m_periodLabel = ui::form::label(w, "lbl50");
    m_from = lists::dateEdit(w, "dtp3");
    m_to = lists::dateEdit(w, "dtp4");
    m_goods = ui::form::edit(w, "edt7");
    m_goods->setMaxLength(shop::MaxSearchLength);
    QPushButton *find = ui::form::button(w, "btn17", QStringLiteral("查询"));
    auto *bar = new QHBoxLayout;
    bar->addWidget(close);
    bar->addWidget(new QLabel(QStringLiteral("单据类型："), w));
    bar->addWidget(m_kind);
    bar->addWidget(m_periodLabel);
    bar->addWidget(m_from);
    bar->addWidget(new QLabel(QStringLiteral("至"), w));
    bar->addWidget(m_to);
    bar->addWidget(new QLabel(QStringLiteral("商品编号："), w));
    bar->addWidget(m_goods);
    bar->addWidget(find);
    bar->addStretch();
    // labelQueryPage replaces columns 0 and 1 by position to suit the chosen kind; keep the number
    // and the date first.
    m_documents = new lists::QueryGrid(w, "dbgrdh4",
                                       {{"id", "单号", nullptr, Footer::Count, "单据合计: %1"},
                                        {"rq", "日期"},
                                        {"ckmc", "仓库名称"},
                                        {"spid", "商品编号"},
                                        {"spmc", "商品名称"},
                                        {"cbj", "成本价", "0.##"},
                                        {"sl", "数量", nullptr, Footer::Sum},
                                        {"zje", "总金额", "0.##", Footer::Sum},
                                        {"ygmc", "经办人"},
                                        {"czy", "操作员"},
                                        {"bz", "备注"}});
    m_documentLines = new lists::QueryGrid(w, "dbgrdh5",
                                           {{"spid", "商品编号", nullptr, Footer::Count, "单据合计: %1"},
                                            {"spmc", "商品名称"},
                                            {"dj", "单价", "0.##"},
                                            {"sl", "数量", nullptr, Footer::Sum},
                                            {"zje", "总金额", "0.##", Footer::Sum},
                                            {"dw", "单位"},
                                            {"ggxh", "规格"},
                                            {"ys", "颜色"}});
    auto *layout = new QVBoxLayout(w);
    layout->addLayout(bar);
    layout->addWidget(m_documents->grid(), 3);
    layout->addWidget(new QLabel(QStringLiteral("单据详情："), w));
    layout->addWidget(m_documentLines->grid(), 2);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(find, &QPushButton::clicked, this, &SplitBundleWindow::listDocuments);
    connect(m_kind, qOverload<int>(&QComboBox::activated), this, &SplitBundleWindow::listDocuments);
    connect(m_documents, &lists::QueryGrid::currentRowChanged, this, &SplitBundleWindow::showDocumentLines);
    // Must come after m_documents and m_periodLabel are created, as it writes to both.
    labelQueryPage();
    return w;
}

// Fills the window at its first show and leaves later shows alone, so hiding and showing it again
// does not overwrite what was entered. Numbers, warehouses and handlers each have their own try
// block: when one query fails, its message appears and the next group is still loaded.
void SplitBundleWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    // Set before the queries, since their message boxes run an event loop of their own and a
    // further show event in that time must not start the filling again.
    m_shown = true;
    hideGoodsPanel();
    for (Page *page : {&m_split, &m_bundle})
        page->date->setDate(sys::Clock::today());
    try {
        m_split.number->setText(shop::previewDocumentNumber(connection(), shop::documents::Split));
        m_bundle.number->setText(shop::previewDocumentNumber(connection(), shop::documents::Bundle));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
    try {
        for (Page *page : {&m_split, &m_bundle})
            inventory::fillChoices(page->warehouse, QStringLiteral("SELECT id, ckmc AS name FROM ckxx ORDER BY id"));
    } catch (const db::Error &) {
        ui::information(this, QStringLiteral("Error Code: 0x150001"));
    }
    try {
        for (Page *page : {&m_split, &m_bundle})
            inventory::fillChoices(page->handler, QStringLiteral("SELECT id, ygmc AS name FROM ygxx ORDER BY id"));
        // The starting value for the bundle page's handler until the user picks one. With an empty
        // list currentData() is invalid and this becomes 0.
        m_lastHandler = m_split.handler->currentData().toLongLong();
    } catch (const db::Error &) {
        ui::information(this, QStringLiteral("Error Code: 0x150003"));
    }
}

// The query page, index 2, falls back to m_split. pageChanged hides the panel at each change of
// tab, so a choice made in the panel goes to the page on which it was opened.
SplitBundleWindow::Page &SplitBundleWindow::currentPage()
{
    return m_pages->currentIndex() == 1 ? m_bundle : m_split;
}

// Takes a snapshot of the page for a component dialog: number, warehouse and main goods are those
// at the moment of opening, with 0 as the warehouse id when none is chosen. The callback lets the
// dialog refresh the lines of this same page.
ComponentContext SplitBundleWindow::context(Page &page)
{
    const inventory::Choice warehouse = inventory::choiceOf(page.warehouse);
    return {page.kind,
            page.number->text(),
            warehouse.id.value_or(0),
            warehouse.name,
            page.mainGoods->text().trimmed(),
            shop::currentOperator(),
            [this, &page] { reloadLines(page); }};
}

// Shows what the database holds under the number now on the page. A caller that changes the number
// must do so before calling this.
void SplitBundleWindow::reloadLines(Page &page)
{
    try {
        page.lines->load(inventory::componentLines(page.number->text()));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

void SplitBundleWindow::toggleGoodsPanel(Page &)
{
    if (m_panel->isVisible()) {
        m_panel->hide();
    } else {
        m_panel->show();
        // The focus handler hides the panel only when the focus leaves the search box or the list,
        // so the focus has to be put there first.
        m_panelSearch->setFocus();
    }
    listMainGoods();
}

// Loads the panel's list for the warehouse of the current page, passing 0 when none is chosen.
// byName only matters together with a search text as far as the error code goes; both values are
// handed on to the query unchanged.
void SplitBundleWindow::listMainGoods(const QString &search, bool byName)
{
    try {
        m_panelGoods->load(inventory::mainGoodsChoices(DataModule::instance()->connection(),
                                                       inventory::choiceOf(currentPage().warehouse).id.value_or(0),
                                                       search, byName));
    } catch (const db::Error &) {
        // A failed search for "123" with byName false reports 0x150002; an empty search or one by
        // name reports 0x150004.
        ui::information(this, search.isEmpty() || byName ? QStringLiteral("Error Code: 0x150004")
                                                         : QStringLiteral("Error Code: 0x150002"));
    }
}

// Copies the chosen row to the current page's heading. It serves both the activated row and 确定,
// which passes the grid's current row, so a negative row or an empty list is ignored and the panel
// stays open.
void SplitBundleWindow::chooseMainGoods(int row)
{
    if (row < 0 || !m_panelGoods->hasRows())
        return;
    Page &page = currentPage();
    const auto value = [&](const char *field) { return m_panelGoods->value(row, QLatin1String(field)); };
    page.mainGoods->setText(value("id").toString());
    page.name->setText(value("spmc").toString());
    page.specification->setText(value("ggxh").toString());
    // Up to 15 significant digits without trailing zeros: 2.50 shows as 2.5, and a sum stored as
    // 0.30000000000000004 shows as 0.3.
    page.stock->setText(QString::number(value("kc").toDouble(), 'g', 15));
    page.unit->setText(value("dw").toString());
    // cbj is not among the panel's columns but is read from the row by its field name, so the
    // query must keep returning it.
    page.cost->setText(shop::moneyText(value("cbj")));
    page.colour->setText(value("ys").toString());
    // Setting the labels triggers nothing by itself, so the total is worked out here, after the
    // new cost is in place.
    showTotal(page);
    hideGoodsPanel();
}

void SplitBundleWindow::hideGoodsPanel()
{
    m_panel->hide();
    m_panelSearch->clear();
}

void SplitBundleWindow::showTotal(Page &page)
{
    if (page.cost->text().isEmpty() || page.quantity->text().isEmpty()) {
        page.total->setText(QStringLiteral("0"));
        return;
    }
    const std::optional<double> cost = shop::parseNumber(page.cost->text());
    const std::optional<double> quantity = shop::parseNumber(page.quantity->text());
    if (cost && quantity)
        page.total->setText(shop::moneyText(*cost * *quantity));
}

// Nothing is reloaded after the dialog: the reload callback inside the context does that. The same
// holds for changeComponent.
void SplitBundleWindow::addComponent(Page &page)
{
    ui::showModal(new ComponentPicker(context(page), this));
}

void SplitBundleWindow::changeComponent(Page &page)
{
    const int row = page.lines->currentRow();
    if (!page.lines->hasRows() || row < 0)
        return;
    const auto value = [&](const char *field) { return page.lines->value(row, QLatin1String(field)); };
    // The values are copied out of the row, so a reload of the grid while the dialog is open does
    // not alter what it works on. idate goes along because, with the document number, it
    // identifies the line, as in deleteComponent; it has no column of its own.
    ComponentChangeDialog::Line line{value("idate").toString(), value("spid").toString(), value("spmc").toString(),
                                     value("ggxh").toString(),  value("jj").toDouble(),   value("sl").toDouble()};
    ui::showModal(new ComponentChangeDialog(context(page), line, this));
}

void SplitBundleWindow::deleteComponent(Page &page)
{
    const int row = page.lines->currentRow();
    if (!page.lines->hasRows() || row < 0)
        return;
    if (!ui::askOkCancel(this, QStringLiteral("确定删除该商品吗？")))
        return;
    try {
        // The direction must be the same as in done(), which drops these same working lines when
        // the window closes.
        lines::deleteLine(connection(), page.number->text(), page.lines->value(row, QStringLiteral("idate")).toString(),
                          lines::Direction::Unreserved);
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
    // Runs after a failed deletion too, so the grid shows the lines that are really stored.
    reloadLines(page);
}

// Prints the lines now in the grid, saved or not, and changes no data. The left date is the one
// entered on the page, the right one the day of printing.
void SplitBundleWindow::print(Page &page)
{
    const bool split = page.kind == Conversion::Split;
    grid::PrintJob job = grid::GridPrint::jobFor(page.lines->grid());
    job.title = split ? QStringLiteral("商品拆分单") : QStringLiteral("商品捆绑单");
    job.dateText = (split ? QStringLiteral("拆分日期:") : QStringLiteral("捆绑日期:")) +
                   page.date->date().toString(QStringLiteral("yyyy-MM-dd"));
    job.rightText = (split ? QStringLiteral("报表时间:") : QStringLiteral("报表日期:")) + grid::GridPrint::today();
    grid::GridPrint::preview(this, job);
}

// Collects the heading just as typed and leaves judging it to saveConversion; quantity and main
// goods go over as plain text. The entry carries no lines, only the number they are stored under.
// After a successful save the main goods, quantity and remark stay on the page.
void SplitBundleWindow::save(Page &page)
{
    inventory::ConversionEntry entry;
    entry.kind = page.kind;
    entry.number = page.number->text();
    entry.warehouse = inventory::choiceOf(page.warehouse);
    entry.date = page.date->date();
    entry.mainGoods = page.mainGoods->text();
    entry.quantity = page.quantity->text();
    entry.handler = inventory::choiceOf(page.handler);
    entry.remark = page.remark->text();
    entry.operatorName = shop::currentOperator();
    const inventory::SaveResult result = inventory::saveConversion(connection(), entry);
    // On a refusal the number and the lines are left alone, so the user can correct the heading
    // and save again.
    if (!result.ok()) {
        ui::information(this, result.message);
        return;
    }
    try {
        page.number->setText(shop::previewDocumentNumber(
            connection(), page.kind == Conversion::Split ? shop::documents::Split : shop::documents::Bundle));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
    // The order matters: with the next number already on the page this lists the lines of the new
    // document, whereas reloading first would ask for those of the one just saved.
    reloadLines(page);
}

void SplitBundleWindow::pageChanged(int index)
{
    // The panel belongs to the page that opened it, so it closes at each change of tab, before
    // anything else.
    hideGoodsPanel();
    if (index == 1) {
        // The bundle page keeps its warehouse; its handler follows the one chosen last.
        const int at = m_bundle.handler->findData(m_lastHandler);
        // findData gives -1 when the handler is not in the list, for example because the list
        // could not be loaded; the present choice is then kept.
        if (at >= 0)
            m_bundle.handler->setCurrentIndex(at);
        labelQueryPage();
    } else if (index == 2) {
        // Each visit to the query page sets the period back to the start of this month up to
        // today, over any dates chosen earlier. No query is run until the user asks for one.
        m_from->setDate(lists::monthStart(sys::Clock::today()));
        m_to->setDate(sys::Clock::today());
    }
}

void SplitBundleWindow::labelQueryPage()
{
    const bool bundle = m_kind->currentIndex() == 0;
    m_periodLabel->setText(bundle ? QStringLiteral("捆绑日期：") : QStringLiteral("拆分日期："));
    // The whole column is replaced, not only its heading, so the footer is given again and must
    // match the one in buildQueryPage.
    m_documents->setColumn(0, {"id", bundle ? "捆绑单号" : "拆分单号", nullptr, Footer::Count, "单据合计: %1"});
    m_documents->setColumn(1, {"rq", bundle ? "捆绑日期" : "拆分日期"});
}

void SplitBundleWindow::listDocuments()
{
    // Done before the query, so that the headings agree with the chosen kind even when loading
    // fails.
    labelQueryPage();
    const Conversion kind = m_kind->currentIndex() == 0 ? Conversion::Bundle : Conversion::Split;
    try {
        m_documents->load(inventory::conversionDocuments(kind, m_from->date(), m_to->date(), m_goods->text()));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

// Follows the current row of the document list; a negative row means no document and empties the
// details. The kind is taken from the box and not from the row, which relies on listDocuments
// running whenever the user picks a kind.
void SplitBundleWindow::showDocumentLines(int row)
{
    if (row < 0) {
        m_documentLines->clear();
        return;
    }
    const Conversion kind = m_kind->currentIndex() == 0 ? Conversion::Bundle : Conversion::Split;
    try {
        m_documentLines->load(
            inventory::conversionDocumentLines(kind, m_documents->value(row, QStringLiteral("id")).toString()));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

// QDialog's accept() and reject() both end here, so one question covers the ways of closing.
// Returning without calling the base keeps the window open. With no lines in either grid it closes
// without asking or deleting.
void SplitBundleWindow::done(int result)
{
    if (m_split.lines->hasRows() || m_bundle.lines->hasRows()) {
        if (!ui::askOkCancel(this, QStringLiteral("数据尚未保存，确定退出并删除吗？")))
            return;
        // An error on the way is ignored: the window closes all the same.
        for (Page *page : {&m_split, &m_bundle}) {
            // One try block per page, so that a failure on the split page does not keep the bundle
            // page's lines from being discarded.
            try {
                lines::discardLines(connection(), page->number->text(), lines::Which::All,
                                    lines::Direction::Unreserved);
            } catch (const db::Error &) {
            }
        }
    }
    QDialog::done(result);
}
