/*
 * Drives the dialog that takes goods back from a customer and looks up returns already saved. The
 * text in m_number ties the first tab together: the lines waiting in tmp are read, changed,
 * discarded and saved under it, so it has to be drawn before they are loaded. m_mode decides where
 * the grid rows come from, either those pending lines or the stored lines of one sale, and with
 * that how totals, abandoning and saving work. An opener that returns a whole sale calls
 * setWholeSale() before the window is first shown, because showEvent() fills the fields according
 * to the mode. The second tab runs separately: a search loads the list, and its current row loads
 * the lines below it.
 */
#include "backoffice/sales/customer_return_window.h"
#include "backoffice/core/logic/data_module.h"
#include "backoffice/core/logic/working_lines.h"
#include "backoffice/partners/customer_picker.h"
#include "backoffice/sales/logic/customer_accounts.h"
#include "backoffice/sales/logic/customer_return_save.h"
#include "backoffice/sales/logic/sales_query.h"
#include "backoffice/sales/return_condition_search.h"
#include "backoffice/shared/document_columns.h"
#include "backoffice/shared/line_editor.h"
#include "backoffice/shared/query_controls.h"
#include "backoffice/shared/query_grid.h"
#include "common/docno.h"
#include "common/errors.h"
#include "common/numbers.h"
#include "common/session.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/grid/datagrid.h"
#include "platform/grid/gridprint.h"
#include "platform/sys/clock.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/modal.h"
#include "platform/ui/msg.h"
#include "platform/ui/numedit.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using grid::Footer;
using lists::QueryGrid;
using sales::SaleKind;

namespace
{

db::Connection &connection()
{
    return DataModule::instance()->connection();
}

// Yes and Ok both count as consent, so one helper serves the YesNo and the OkCancel questions.
// Every other answer gives false, and the callers then leave things as they were.
bool ask(QWidget *parent, const QString &text, ui::Buttons buttons)
{
    const ui::Answer a = ui::message(parent, ui::Icon::Information, QStringLiteral("提示"), text, buttons);
    return a == ui::Answer::Yes || a == ui::Answer::Ok;
}

QString code(const char *step)
{
    return shop::errorCode(shop::ErrorPrefix::ColonBlank, QLatin1String(step));
}

// Selects the numbering for the kind held in m_kind. Only 1 means wholesale; every other value
// falls to retail.
const shop::DocumentKind &returnKind(int kind)
{
    return kind == 1 ? shop::documents::WholesaleReturn : shop::documents::RetailReturn;
}

// Reads the pending lines of one return number. The price column sj is renamed to dj so that the
// rows carry the same names as those of saleLinesSql(), and one grid can show either. The idate
// value is what editLine() and deleteLine() pass on to identify a line.
QString pendingLinesSql()
{
    return QStringLiteral("SELECT idate, spid, spmc, dw, ggxh, ys, sj AS dj, sl, zje, sccs FROM tmp WHERE dh = :dh "
                          "ORDER BY rowid");
}

// Gives the lines of a stored sale in the column layout of pendingLinesSql(). The idate column is
// blank because these rows are not pending lines, and the left join keeps a line whose goods have
// no row in spxx, with its name and unit null. The table name is inserted as text, since SQL
// cannot bind one, and comes from the two literals in setWholeSale(); the sale number is bound.
QString saleLinesSql(const QString &table)
{
    return QStringLiteral("SELECT '' AS idate, l.spid AS spid, spxx.spmc AS spmc, spxx.dw AS dw, spxx.ggxh AS ggxh, "
                          "spxx.ys AS ys, l.dj AS dj, l.sl AS sl, l.zje AS zje, spxx.sccs AS sccs FROM %1 l "
                          "LEFT JOIN spxx ON spxx.id = l.spid WHERE l.xsid = :dh ORDER BY l.rowid")
        .arg(table);
}

} // namespace

CustomerReturnWindow::CustomerReturnWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form9"));
    setWindowTitle(QStringLiteral("顾客退货"));
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pgc1"));
    m_pages->addTab(buildReturnTab(), QStringLiteral("销售退货"));
    m_pages->addTab(buildQueryTab(), QStringLiteral("退货查询"));
    m_status = ui::form::statusBar(this, "stat1");
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages, 1);
    layout->addWidget(m_status);
    // Connected only after both tabs are in place. QTabWidget emits currentChanged when its first
    // tab is added, and tabChanged() would then use m_from and m_to before buildQueryTab() has set
    // them.
    connect(m_pages, &QTabWidget::currentChanged, this, &CustomerReturnWindow::tabChanged);
    setFixedSize(900, 620);
}

QWidget *CustomerReturnWindow::buildReturnTab()
{
    auto *tab = new QWidget(m_pages);
    tab->setObjectName(QStringLiteral("ts1"));
    m_heading = ui::form::label(tab, "lbl1", QStringLiteral("顾客退货"));
    m_heading->setStyleSheet(QStringLiteral("color: red; font-weight: bold; font-size: 16pt;"));
    m_number = ui::form::label(tab, "lbl3", QString());
    auto *top = new QHBoxLayout;
    top->addWidget(m_heading);
    top->addStretch(1);
    top->addWidget(ui::form::label(tab, "lbl2", QStringLiteral("单号：")));
    top->addWidget(m_number);

    auto *basics = new QGroupBox(QStringLiteral("基本信息"), tab);
    basics->setObjectName(QStringLiteral("grp1"));
    m_customer = ui::form::edit(basics, "edt1");
    m_customer->setReadOnly(true);
    auto *pick = ui::form::pickerButton(basics, "btn1");
    m_warehouse = new QComboBox(basics);
    m_warehouse->setObjectName(QStringLiteral("cbb1"));
    // The box accepts free text, so it may name a warehouse that is not in the list. The save
    // hands the text to sales::resolveReturnParties, which can refuse the entry.
    m_warehouse->setEditable(true);
    m_date = lists::dateEdit(basics, "dtp1");
    auto *basicsRow = new QHBoxLayout(basics);
    basicsRow->addWidget(ui::form::label(basics, "lbl4", QStringLiteral("客户名称：")));
    basicsRow->addWidget(m_customer, 1);
    basicsRow->addWidget(pick);
    basicsRow->addWidget(ui::form::label(basics, "lbl5", QStringLiteral("退货仓库：")));
    basicsRow->addWidget(m_warehouse, 1);
    basicsRow->addWidget(ui::form::label(basics, "lbl6", QStringLiteral("退货日期：")));
    basicsRow->addWidget(m_date);

    auto *add = ui::form::button(tab, "btn4", QStringLiteral("添加退货商品"));
    auto *edit = ui::form::button(tab, "btn6", QStringLiteral("修改商品"));
    auto *remove = ui::form::button(tab, "btn7", QStringLiteral("删除商品"));
    auto *print = ui::form::button(tab, "btn8", QStringLiteral("打印商品"));
    m_kindBox = new QGroupBox(tab);
    m_kindBox->setObjectName(QStringLiteral("rg1"));
    m_kinds = new QButtonGroup(this);
    auto *kindRow = new QHBoxLayout(m_kindBox);
    kindRow->setContentsMargins(6, 2, 6, 2);
    const QString kindTitles[] = {QStringLiteral("零售退货"), QStringLiteral("批发退货")};
    for (int k : {0, 1}) {
        auto *radio = new QRadioButton(kindTitles[k], m_kindBox);
        radio->setObjectName(QStringLiteral("rg1_%1").arg(k));
        // The button id is the kind itself, 0 for retail and 1 for wholesale. The idClicked signal
        // passes it to kindClicked(), and m_kinds->button(m_kind) finds the button again.
        m_kinds->addButton(radio, k);
        kindRow->addWidget(radio);
    }
    m_kinds->button(0)->setChecked(true);
    auto *tools = new QHBoxLayout;
    for (QWidget *w : {add, edit, remove, print})
        tools->addWidget(w);
    tools->addStretch(1);
    tools->addWidget(m_kindBox);

    // The keys must match the column names given by both line queries. The footer sum of zje is
    // more than decoration: recalculate() reads its text as the amount due of a line return.
    m_lines = new QueryGrid(tab, "dbgrdh1",
                            {{"spmc", "商品名称", nullptr, Footer::Count, "共计：%1 项"},
                             {"dw", "单位"},
                             {"ggxh", "规格型号"},
                             {"ys", "颜色"},
                             {"dj", "单价", "0.##", Footer::Text, "合计："},
                             {"sl", "数量", nullptr, Footer::Sum},
                             {"zje", "总金额", "0.##", Footer::Sum},
                             {"spid", "商品编号"},
                             {"sccs", "生产厂商"}});

    m_due = ui::form::edit(tab, "edt2");
    m_due->setReadOnly(true);
    m_refund = ui::form::edit(tab, "edt3");
    ui::makeNumeric(m_refund);
    m_handler = new QComboBox(tab);
    m_handler->setObjectName(QStringLiteral("cbb2"));
    m_handler->setEditable(true);
    m_remark = ui::form::edit(tab, "edt5");
    auto *save = ui::form::button(tab, "btn2", QStringLiteral("保存"));
    auto *quit = ui::form::button(tab, "btn3", QStringLiteral("退出"));
    auto *bottom = new QGridLayout;
    bottom->addWidget(ui::form::label(tab, "lbl7", QStringLiteral("应退金额：")), 0, 0);
    bottom->addWidget(m_due, 0, 1);
    bottom->addWidget(ui::form::label(tab, "lbl8", QStringLiteral("实退金额：")), 0, 2);
    bottom->addWidget(m_refund, 0, 3);
    bottom->addWidget(ui::form::label(tab, "lbl9", QStringLiteral("经办人：")), 0, 4);
    bottom->addWidget(m_handler, 0, 5);
    bottom->addWidget(ui::form::label(tab, "lbl10", QStringLiteral("备    注：")), 1, 0);
    bottom->addWidget(m_remark, 1, 1, 1, 3);
    bottom->addWidget(save, 1, 4);
    bottom->addWidget(quit, 1, 5);

    auto *layout = new QVBoxLayout(tab);
    layout->addLayout(top);
    layout->addWidget(basics);
    layout->addLayout(tools);
    layout->addWidget(m_lines->grid(), 1);
    layout->addLayout(bottom);

    connect(pick, &QPushButton::clicked, this, &CustomerReturnWindow::pickCustomer);
    connect(add, &QPushButton::clicked, this, &CustomerReturnWindow::addGoods);
    connect(m_lines->grid(), &grid::DataGrid::rowActivated, this, &CustomerReturnWindow::addGoods);
    // A double click on the lines adds goods, also on an empty list.
    m_lines->grid()->view()->viewport()->installEventFilter(this);
    connect(edit, &QPushButton::clicked, this, &CustomerReturnWindow::editLine);
    connect(remove, &QPushButton::clicked, this, &CustomerReturnWindow::deleteLine);
    connect(print, &QPushButton::clicked, this, &CustomerReturnWindow::printLines);
    // The idClicked signal follows a click, not setChecked(). The code can therefore set or
    // restore a radio button without running kindClicked() again.
    connect(m_kinds, &QButtonGroup::idClicked, this, &CustomerReturnWindow::kindClicked);
    connect(save, &QPushButton::clicked, this, &CustomerReturnWindow::save);
    connect(quit, &QPushButton::clicked, this, &CustomerReturnWindow::quit);
    return tab;
}

QWidget *CustomerReturnWindow::buildQueryTab()
{
    auto *tab = new QWidget(m_pages);
    tab->setObjectName(QStringLiteral("ts2"));
    auto *panel = new QWidget(tab);
    panel->setObjectName(QStringLiteral("pnl1"));
    auto *condition =
        ui::form::pictureButton(panel, "btn10", QStyle::SP_FileDialogContentsView, QStringLiteral("条件搜索"));
    auto *close = ui::form::pictureButton(panel, "btn9", QStyle::SP_DialogCloseButton, QStringLiteral("退出"));
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(condition);
    row->addWidget(close);
    const lists::PeriodBar bar =
        lists::periodBar(panel, row,
                         {"lbl12", QStringLiteral("从："), "dtp2", "lbl13", QStringLiteral("至："), "dtp3", "lbl14",
                          QStringLiteral("按客户名称搜索："), "edt4", "btn12", "btn11"});
    m_from = bar.from;
    m_to = bar.to;
    m_queryCustomer = bar.box;
    QPushButton *pick = bar.pick;
    QPushButton *search = bar.search;

    m_returns = new QueryGrid(tab, "dbgrdh2", lists::returnDocumentColumns("xsrq", "khmc", "客户名称"));
    m_returns->grid()->setSortable(true);
    // The returns come in date order: the date title starts marked ascending.
    m_returns->grid()->markSortedBy(m_returns->columnOf(QStringLiteral("xsrq")), Qt::AscendingOrder);
    m_returnLinesTitle = ui::form::label(tab, "lbl11", QStringLiteral("退货单商品明细："));
    m_returnLines = new QueryGrid(tab, "dbgrdh3",
                                  {{"spid", "商品编号"},
                                   {"spmc", "商品名称"},
                                   {"dw", "单位"},
                                   {"dj", "单价", "0.##"},
                                   {"sl", "数量"},
                                   {"zje", "总金额", "0.##"},
                                   {"ggxh", "规格型号"},
                                   {"ys", "颜色"}});
    auto *layout = new QVBoxLayout(tab);
    layout->addWidget(panel);
    layout->addWidget(m_returns->grid(), 3);
    layout->addWidget(m_returnLinesTitle);
    layout->addWidget(m_returnLines->grid(), 2);

    connect(condition, &QPushButton::clicked, this, [this] { ui::showModal(new ReturnConditionSearch(this, this)); });
    connect(close, &QPushButton::clicked, this, &CustomerReturnWindow::quit);
    connect(pick, &QPushButton::clicked, this, [this] {
        auto *picker = new CustomerPicker(this);
        picker->setOpener(CustomerPicker::Opener::CustomerReturnQuery);
        ui::showModal(picker);
    });
    connect(search, &QPushButton::clicked, this, &CustomerReturnWindow::searchReturns);
    // The lower grid follows the current row of the upper one, so loading a new list also loads
    // the lines of the row that becomes current.
    connect(m_returns, &QueryGrid::currentRowChanged, this, &CustomerReturnWindow::showReturnLines);
    return tab;
}

bool CustomerReturnWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true ends the double click here, so the view does not handle it as well. All other
    // events go on to the base class.
    if (watched == m_lines->grid()->view()->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        addGoods();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// A number containing "PF" is looked up in pfxsd with its lines in pfxssp and gives kind 1; any
// other number uses lsxsd and lsxssp and gives kind 0. The sale's customer and warehouse are only
// remembered here, because showEvent() fills in the defaults first and then puts these over them.
bool CustomerReturnWindow::setWholeSale(const QString &saleNumber)
{
    const bool wholesale = saleNumber.contains(QLatin1String("PF"));
    const QString header = wholesale ? QStringLiteral("pfxsd") : QStringLiteral("lsxsd");
    try {
        const db::Rows sale = db::readAll(connection(),
                                          QStringLiteral("SELECT khxx.id AS kh, khxx.khmc AS khmc, ckxx.ckmc AS ckmc, "
                                                         "ifnull(%1.sfje, 0) AS sfje "
                                                         "FROM %1 LEFT JOIN khxx ON khxx.id = %1.kh "
                                                         "LEFT JOIN ckxx ON ckxx.id = %1.ck WHERE %1.id = :id")
                                              .arg(header),
                                          {{QStringLiteral("id"), saleNumber}});
        // The customer and warehouse are left joined, so a sale whose customer or warehouse has
        // been deleted still gives a row. No row therefore means that the sale itself is not
        // there.
        if (sale.isEmpty()) {
            ui::information(this, sales::wholeSaleGoneText(saleNumber));
            return false;
        }
        // The id is taken from khxx, not from the sale, so it is null both when the sale names no
        // customer and when that customer has no row any more. Both cases become -1, the value for
        // no customer.
        m_saleCustomerId =
            sale.first().value(QStringLiteral("kh")).isNull() ? -1 : sale.first().integer(QStringLiteral("kh"));
        m_saleCustomer = sale.first().text(QStringLiteral("khmc"));
        m_saleWarehouse = sale.first().text(QStringLiteral("ckmc"));
        m_saleTakenIn = shop::roundMoney(sale.first().number(QStringLiteral("sfje")));
        m_lines->load({saleLinesSql(wholesale ? QStringLiteral("pfxssp") : QStringLiteral("lsxssp")),
                       {{QStringLiteral("dh"), saleNumber}}});
    } catch (const db::Error &e) {
        ui::error(this, e.message());
        return false;
    }
    // Reached only when the header and the lines have both been read. A failure above leaves mode,
    // kind and sale number as they were, so the window does not turn into a whole-sale return
    // without its lines.
    m_saleNumber = saleNumber;
    m_mode = wholesale ? Mode::WholeWholesale : Mode::WholeRetail;
    m_kind = wholesale ? 1 : 0;
    m_kinds->button(m_kind)->setChecked(true);
    // The kind follows from the sale and must not be switched while its lines are shown.
    // addGoods() releases the box again when it leaves this mode.
    m_kindBox->setEnabled(false);
    recalculate();
    return true;
}

SaleKind CustomerReturnWindow::kind() const
{
    return m_kind == 1 ? SaleKind::Wholesale : SaleKind::Retail;
}

QString CustomerReturnWindow::returnNumber() const
{
    return m_number->text();
}

QDate CustomerReturnWindow::returnDate() const
{
    return m_date->date();
}

void CustomerReturnWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The set-up runs on the first show only. Qt can send further show events to the same window,
    // and repeating the steps would draw another number and overwrite what the clerk has entered.
    if (m_shown)
        return;
    m_shown = true;
    // The number comes first, because reloadLines() below looks up the pending lines by the text
    // of this label.
    drawNumber();
    if (m_mode != Mode::LineReturn)
        m_heading->setText(m_kind == 1 ? QStringLiteral("顾客退货（批发）") : QStringLiteral("顾客退货（零售）"));
    m_date->setDate(sys::Clock::today());
    // The defaults must be in place before the branch below: it puts the sale's customer and
    // warehouse over them, and in the other order they would be lost. A whole sale does not call
    // reloadLines(), which would replace its rows with the pending lines of tmp.
    fillDefaults();
    if (m_mode != Mode::LineReturn) {
        // The sale's customer and warehouse; the save takes what the window shows then.
        m_customer->setText(m_saleCustomer);
        m_customerId = m_saleCustomerId;
        m_warehouse->setCurrentText(m_saleWarehouse);
    } else {
        reloadLines();
    }
}

// Fills the customer, warehouse and handler fields. Where several rows are marked with mrkh or
// mrck, the one with the lowest id wins; where none is marked, the field is blank and the customer
// id is -1. A database error stops at the failing step and leaves the fields set before it filled.
void CustomerReturnWindow::fillDefaults()
{
    try {
        db::Connection &c = connection();
        const db::Rows customer =
            db::readAll(c, QStringLiteral("SELECT id, khmc FROM khxx WHERE mrkh = 1 ORDER BY id LIMIT 1"));
        m_customer->setText(customer.isEmpty() ? QString() : customer.first().text(QStringLiteral("khmc")));
        m_customerId = customer.isEmpty() ? -1 : customer.first().integer(QStringLiteral("id"));
        QStringList warehouses;
        for (const db::Row &r : db::readAll(c, QStringLiteral("SELECT ckmc FROM ckxx ORDER BY id")))
            warehouses << r.text(QStringLiteral("ckmc"));
        m_warehouse->clear();
        m_warehouse->addItems(warehouses);
        const db::Rows preferred =
            db::readAll(c, QStringLiteral("SELECT ckmc FROM ckxx WHERE mrck = 1 ORDER BY id LIMIT 1"));
        // Adding items to an empty combo box selects the first of them. The text is therefore
        // always set afterwards, to the marked warehouse or to nothing, so that the first name
        // does not stand there as if it had been chosen.
        m_warehouse->setCurrentText(preferred.isEmpty() ? QString() : preferred.first().text(QStringLiteral("ckmc")));
        QStringList handlers;
        for (const db::Row &r :
             db::readAll(c, QStringLiteral("SELECT ygmc FROM ygxx WHERE ygmc IS NOT NULL ORDER BY id")))
            handlers << r.text(QStringLiteral("ygmc"));
        m_handler->clear();
        m_handler->addItems(handlers);
        // Clears the automatic selection of the first name, so the clerk has to enter a handler
        // deliberately.
        m_handler->setCurrentIndex(-1);
        m_handler->setCurrentText(QString());
    } catch (const db::Error &) {
        ui::information(this, QStringLiteral("错误号: 0x0900017"));
    }
}

// Shows a number for the current kind, so m_kind has to be set before the call. When the read
// fails, the label keeps its former text.
void CustomerReturnWindow::drawNumber()
{
    try {
        m_number->setText(shop::previewDocumentNumber(connection(), returnKind(m_kind)));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

int CustomerReturnWindow::lineCount() const
{
    if (!m_lines->hasRows())
        return 0;
    // The model may hold only the part of the rows fetched so far. Fetching the rest first makes
    // the count cover the whole list.
    grid::fetchAllRows(m_lines->grid()->model());
    return m_lines->rowCount();
}

// Sets both amounts, so a refund typed by hand is replaced whenever the lines are reloaded or
// cleared. For example, a sale whose lines add up to 120 but which took in 100 shows 100, while
// pending lines adding up to 120 show 120. Once the grid is empty, the footer text is used in
// every mode.
void CustomerReturnWindow::recalculate()
{
    // A whole sale gives back what it took in, whatever its lines add up to.
    const bool wholeSale = m_mode != Mode::LineReturn && m_lines->hasRows();
    m_due->setText(wholeSale ? shop::moneyText(m_saleTakenIn) : m_lines->grid()->footerText(QStringLiteral("zje")));
    m_refund->setText(m_due->text());
}

void CustomerReturnWindow::reloadLines()
{
    try {
        m_lines->load({pendingLinesSql(), {{QStringLiteral("dh"), m_number->text()}}});
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
    // Runs after a failed load too, so the amounts are set again from whatever the grid then
    // holds.
    recalculate();
}

// Only a line return has anything to undo in the database, since the rows of a whole sale are
// merely displayed. When discarding fails, the grid is left alone and the caller must neither
// close the window nor switch the number, or the pending lines would stay behind under a number no
// longer shown.
bool CustomerReturnWindow::abandon()
{
    if (m_mode == Mode::LineReturn) {
        try {
            lines::discardLines(connection(), m_number->text(), lines::Which::All, lines::Direction::StockIn);
        } catch (const lines::LineError &e) {
            ui::information(this, e.part() == lines::LineError::Part::Reservation ? code("090001") : code("090002"));
            return false;
        }
    }
    m_lines->clear();
    recalculate();
    return true;
}

// By the time this runs the clicked button is already checked, while m_kind still holds the old
// kind. That is why the question is chosen by m_kind, and why a refusal or a failed abandon() has
// to check the old button again.
void CustomerReturnWindow::kindClicked(int newKind)
{
    if (newKind == m_kind)
        return;
    if (lineCount() > 0) {
        const QString question = m_kind == 0 ? QStringLiteral("零售退货操作将被放弃，是否切换至批发退货模式？")
                                             : QStringLiteral("批发退货操作将被放弃，是否切换到零售退货模式？");
        if (!ask(this, question, ui::Buttons::YesNo) || !abandon()) {
            m_kinds->button(m_kind)->setChecked(true);
            return;
        }
    }
    // The old lines have been abandoned under the old number by now. The new kind is set before
    // drawNumber(), which selects the numbering by it, and the lines are then read under the new
    // number.
    m_kind = newKind;
    m_heading->setText(m_kind == 1 ? QStringLiteral("顾客退货（批发）") : QStringLiteral("顾客退货（零售）"));
    drawNumber();
    reloadLines();
}

void CustomerReturnWindow::pickCustomer()
{
    auto *picker = new CustomerPicker(this);
    picker->setOpener(CustomerPicker::Opener::CustomerReturn);
    // The picker leaves its choice in the data module. The id is taken only when the dialog was
    // accepted and the value is not negative; otherwise the former customer id stays.
    if (ui::showModal(picker) == QDialog::Accepted && DataModule::instance()->currentCustomerId >= 0)
        m_customerId = DataModule::instance()->currentCustomerId;
}

void CustomerReturnWindow::addGoods()
{
    // The rows of the sale are dropped from the grid only, and nothing is written to the database.
    // From here on, save() takes the line return path, which does not use m_saleNumber.
    if (m_mode != Mode::LineReturn) {
        // Adding goods turns a whole-sale window into a line return.
        m_mode = Mode::LineReturn;
        m_kindBox->setEnabled(true);
        m_lines->clear();
        recalculate();
    }
    m_status->showMessage(QStringLiteral("准备就绪"));
    ui::showModal(
        new ReturnGoodsSearch(m_kind == 1 ? lists::ReturnKind::Wholesale : lists::ReturnKind::Retail, this, this));
    // Reads the lines once more after the search has closed, whatever its result, so that the grid
    // and the amounts agree with tmp.
    reloadLines();
}

void CustomerReturnWindow::editLine()
{
    if (lineCount() == 0)
        return;
    if (m_mode != Mode::LineReturn) {
        ui::information(this, QStringLiteral("整单退货不能修改商品。"));
        return;
    }
    const int row = m_lines->currentRow();
    if (row < 0)
        return;
    const auto value = [&](const char *column) { return m_lines->value(row, QLatin1String(column)); };
    // The editor gets a copy of the row's values, with the return number and idate to identify the
    // pending line. What it changed comes back through reloadLines(), not through this structure.
    const LineEditor::Line line{m_number->text(),         value("idate").toString(), value("spid").toString(),
                                value("spmc").toString(), value("dw").toString(),    value("ggxh").toString(),
                                value("dj").toDouble(),   value("sl").toDouble()};
    ui::showModal(new LineEditor(LineEditor::Opener::CustomerReturn, line, lines::Direction::StockIn,
                                 lines::PriceColumn::Sale, this));
    reloadLines();
    m_lines->grid()->setCurrentRow(qMin(row, m_lines->rowCount() - 1));
}

void CustomerReturnWindow::deleteLine()
{
    if (lineCount() == 0)
        return;
    if (m_mode != Mode::LineReturn) {
        ui::information(this, QStringLiteral("整单退货不能修改商品。"));
        return;
    }
    const int row = m_lines->currentRow();
    if (row < 0)
        return;
    const QString name = m_lines->value(row, QStringLiteral("spmc")).toString();
    if (!ask(this, QStringLiteral("确认删除商品“%1”吗？").arg(name), ui::Buttons::OkCancel))
        return;
    try {
        lines::deleteLine(connection(), m_number->text(), m_lines->value(row, QStringLiteral("idate")).toString(),
                          lines::Direction::StockIn);
    } catch (const lines::LineError &e) {
        ui::information(this, e.part() == lines::LineError::Part::Reservation ? code("090001") : code("090002"));
    }
    // The list is read again even when the deletion failed, so that it shows what tmp really
    // holds.
    reloadLines();
    // Keeps the selection near the deleted line. With rows 0 to 4, deleting row 4 leaves four
    // rows, and min(4, 3) selects row 3, the new last one; deleting row 1 keeps 1, which is now
    // the line that followed. An empty list has no row to select.
    if (m_lines->hasRows())
        m_lines->grid()->setCurrentRow(qMin(row, m_lines->rowCount() - 1));
}

void CustomerReturnWindow::printLines()
{
    grid::PrintJob job = grid::GridPrint::jobFor(m_lines->grid());
    job.title = QStringLiteral("顾客退货清单");
    job.dateText = QStringLiteral("退货日期：") + QLocale().toString(m_date->date(), QLocale::ShortFormat);
    job.rightText = QStringLiteral("报表日期:") + grid::GridPrint::today();
    grid::GridPrint::preview(this, job);
}

void CustomerReturnWindow::save()
{
    if (lineCount() == 0)
        return;
    // Collects the fields as they stand, with the customer both as id and as shown name. The
    // checks below come before the confirmation question, so the clerk is asked only about an
    // entry that has passed them.
    sales::ReturnEntry e;
    e.kind = kind();
    e.number = m_number->text();
    e.customerId = m_customerId;
    e.customerName = m_customer->text();
    e.warehouse = m_warehouse->currentText();
    e.handler = m_handler->currentText();
    e.date = m_date->date();
    e.refund = m_refund->text();
    e.remark = m_remark->text();
    e.operatorName = shop::currentOperator();
    try {
        sales::Parties parties;
        if (const std::optional<sales::Refusal> r = sales::resolveReturnParties(connection(), e, parties)) {
            ui::information(this, r->message);
            return;
        }
    } catch (const db::Error &err) {
        ui::error(this, err.message());
        return;
    }
    if (m_mode != Mode::LineReturn) {
        // No more back than the sale took in.
        const std::optional<sales::Refusal> r =
            sales::refundAboveDue(m_saleTakenIn, sales::typedAmount(e.refund).value_or(0));
        if (r) {
            ui::information(this, r->message);
            m_refund->setFocus();
            return;
        }
    }
    if (!ask(this, QStringLiteral("确认销售退货吗？"), ui::Buttons::OkCancel))
        return;

    if (m_mode == Mode::LineReturn) {
        // There are three outcomes. A failure sets the status text and offers the retry message; a
        // result that is neither failed nor ok shows its message, if it has one; in both cases the
        // lines stay for another attempt. Success leads on to the next return.
        const shop::SaveResult saved = sales::saveLineReturn(connection(), e);
        if (saved.failed()) {
            m_status->showMessage(QStringLiteral("退货操作失败"));
            ui::information(this, shop::retryOrSendText(saved.message));
            return;
        }
        if (!saved.ok()) {
            if (!saved.message.isEmpty())
                ui::information(this, saved.message);
            return;
        }
        // The saved number is used up, so a new one is drawn before the lines are read. In the
        // other order the grid would be loaded under the number just saved.
        drawNumber();
        reloadLines();
        m_status->showMessage(QStringLiteral("退货操作成功"));
        return;
    }
    const sales::WholeSaleReturn saved = sales::returnWholeSale(connection(), e, m_saleNumber);
    if (!saved.ok()) {
        if (!saved.message.isEmpty())
            ui::information(this, saved.message);
        // The opener still lists a sale that no longer exists, so it gets the same signal as after
        // a successful return. For any other refusal the rows stay and the save can be tried
        // again.
        if (saved.gone) {
            // Returned or deleted by another window: nothing is left to return here.
            m_lines->clear();
            recalculate();
            emit wholeSaleReturned();
        }
        return;
    }
    // With the grid empty, a second press of save does nothing and closing the window asks no
    // question.
    m_lines->clear();
    recalculate();
    m_status->showMessage(QStringLiteral("操作完成"));
    emit wholeSaleReturned();
}

void CustomerReturnWindow::quit()
{
    if (lineCount() > 0) {
        if (!ask(this, QStringLiteral("操作尚未完成，确认放弃 “%1” 吗？").arg(m_heading->text()), ui::Buttons::YesNo))
            return;
        if (!abandon())
            return;
    }
    // Calls the base class directly, since the question has been put and the lines given back
    // above; the override in this class has its own question.
    QDialog::reject();
}

// Works like quit() with a different question. Refusing it, or a failure in abandon(), keeps the
// window open with its lines.
void CustomerReturnWindow::reject()
{
    if (lineCount() > 0) {
        if (!ask(this, QStringLiteral("确认退出并放弃操作吗？"), ui::Buttons::YesNo))
            return;
        if (!abandon())
            return;
    }
    QDialog::reject();
}

// ---- saved returns

void CustomerReturnWindow::tabChanged()
{
    // Runs on every change of tab, in either direction, so a period chosen earlier is replaced. On
    // 17 May it becomes 1 May to 17 May. The list itself is not searched here.
    const QDate today = sys::Clock::today();
    m_to->setDate(today);
    m_from->setDate(lists::monthStart(today));
}

void CustomerReturnWindow::searchReturns()
{
    sales::ReturnFilter f;
    f.from = m_from->date();
    f.to = m_to->date();
    f.customer = m_queryCustomer->text().trimmed();
    // Covers both building the statement and loading it, because showReturns() lets db::Error pass
    // to its caller.
    try {
        showReturns(sales::returnList(f));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

void CustomerReturnWindow::showReturns(const lists::Statement &statement)
{
    // The old lines are cleared first. A result without rows gives showReturnLines() nothing to
    // load, and the lines of a return from the former list would otherwise remain below it.
    m_returnLines->clear();
    m_returns->load(statement); // its first row shows its lines
}

void CustomerReturnWindow::showReturnLines(int row)
{
    // The signal can arrive without a usable row, for instance with a negative index, and there is
    // no number to look up then.
    if (row < 0 || !m_returns->hasRows())
        return;
    // "PT" in the number marks a wholesale return and "XT" a retail one. A number with neither
    // keeps the title shown before, and its lines are loaded all the same.
    const QString number = m_returns->value(row, QStringLiteral("id")).toString();
    if (number.contains(QLatin1String("PT")))
        m_returnLinesTitle->setText(QStringLiteral("批发退货单商品详情："));
    else if (number.contains(QLatin1String("XT")))
        m_returnLinesTitle->setText(QStringLiteral("零售退货单商品详情："));
    try {
        m_returnLines->load(sales::returnLines(number));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}
