/*
 * Runs the one open sale document that the retail and wholesale windows share. The lines live in
 * the database under the number shown in m_number; adding, changing or deleting one writes there
 * first, and the grid and both amounts are then read back from it. A derived window has to call
 * buildWindow() before anything else touches the controls, and the first show fills the lists and
 * loads the lines. From there the document ends in one of two ways: runSave() stores it and moves
 * on to the next number, or reject() goes through abandon(), which discards the lines.
 */
#include "backoffice/sales/sale_window.h"
#include "backoffice/core/logic/data_module.h"
#include "backoffice/core/logic/working_lines.h"
#include "backoffice/partners/customer_picker.h"
#include "backoffice/sales/logic/sales_goods.h"
#include "backoffice/sales/sales_goods_picker.h"
#include "backoffice/shared/line_editor.h"
#include "backoffice/shared/query_grid.h"
#include "common/docno.h"
#include "common/errors.h"
#include "common/numbers.h"
#include "common/session.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/sys/clock.h"
#include "platform/sys/settings.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/modal.h"
#include "platform/ui/msg.h"
#include "platform/ui/numedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

using grid::Footer;
using lists::QueryGrid;
using sales::Field;

namespace sales
{

// Replaces only the file name: with the main settings in /shop/shop.ini, "config.ini" gives
// /shop/config.ini.
QString saleSettingsPath(const QString &fileName)
{
    return QFileInfo(sys::Settings::path()).absoluteDir().filePath(fileName);
}

// Spaces and letter case don't matter, so " True " reads as on, and -1 counts as on too. Text
// outside the accepted spellings, such as "yes", gives the fallback just as a missing key does.
bool readSaleFlag(const QString &fileName, const QString &key, bool fallback)
{
    QSettings file(saleSettingsPath(fileName), QSettings::IniFormat);
    const QVariant value = file.value(QStringLiteral("set/") + key);
    if (!value.isValid())
        return fallback;
    const QString text = value.toString().trimmed().toLower();
    if (text == QLatin1String("1") || text == QLatin1String("true") || text == QLatin1String("-1"))
        return true;
    if (text == QLatin1String("0") || text == QLatin1String("false"))
        return false;
    return fallback;
}

// Writes 1 or 0, both of which readSaleFlag() accepts. The sync puts the change on disk at once
// instead of leaving it to a later moment.
void writeSaleFlag(const QString &fileName, const QString &key, bool on)
{
    QSettings file(saleSettingsPath(fileName), QSettings::IniFormat);
    file.setValue(QStringLiteral("set/") + key, on ? QStringLiteral("1") : QStringLiteral("0"));
    file.sync();
}

} // namespace sales

namespace
{

db::Connection &connection()
{
    return DataModule::instance()->connection();
}

// The box takes typed names as well as listed ones. NoInsert keeps Enter from adding the typed
// text to the list, while currentText() still returns it, which is what entry() reads.
QComboBox *nameBox(QWidget *parent, const char *name)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

QAction *menuItem(QMenu *menu, const char *name, const QString &text)
{
    QAction *a = menu->addAction(text);
    a->setObjectName(QLatin1String(name));
    return a;
}

} // namespace

// Only stores the arguments. The control pointers have no initial value and are not usable until
// buildWindow() has run.
SaleWindow::SaleWindow(sales::SaleKind kind, const Texts &texts, QWidget *parent)
    : QDialog(parent), m_kind(kind), m_texts(texts)
{
}

void SaleWindow::buildWindow(const QString &caption)
{
    setWindowTitle(caption);
    m_title = ui::form::label(this, "lbl1", caption);
    QFont titleFont = m_title->font();
    titleFont.setPointSize(titleFont.pointSize() + 6);
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    // The label is also where the document number is kept: documentNumber() returns its text, and
    // the lines are stored and looked up under it. It is a preview, so the save can end with a
    // different number, which runSave() then reports.
    m_number = ui::form::label(this, "lbl3", shop::previewDocumentNumber(connection(), sales::documentKind(m_kind)));
    m_number->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    auto *heading = new QHBoxLayout;
    heading->addWidget(m_title);
    heading->addStretch(1);
    heading->addWidget(ui::form::label(this, "lbl2", QStringLiteral("单号：")));
    heading->addWidget(m_number);

    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("pnl1"));
    m_customer = ui::form::edit(panel, "edt1");
    m_customer->setReadOnly(true);
    m_pickCustomer = ui::form::pickerButton(panel, "btn1");
    m_warehouse = nameBox(panel, "cbb1");
    m_date = new QDateEdit(sys::Clock::today(), panel);
    m_date->setObjectName(QStringLiteral("dtp1"));
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    auto *panelRow = new QHBoxLayout(panel);
    panelRow->setContentsMargins(0, 0, 0, 0);
    panelRow->addWidget(new QLabel(QStringLiteral("客户名称："), panel));
    panelRow->addWidget(m_customer, 2);
    panelRow->addWidget(m_pickCustomer);
    panelRow->addSpacing(12);
    panelRow->addWidget(new QLabel(QStringLiteral("出货仓库："), panel));
    panelRow->addWidget(m_warehouse, 1);
    panelRow->addSpacing(12);
    panelRow->addWidget(new QLabel(QStringLiteral("销售日期："), panel));
    panelRow->addWidget(m_date);

    m_addGoods = ui::form::button(this, "btn2", QString());
    m_confirmFirst = ui::form::check(this, "chk1", QStringLiteral("保存数据前确认提示"));
    // Set before toggled is connected further down, so restoring the stored choice doesn't write
    // the settings file again.
    m_confirmFirst->setChecked(sales::readSaleFlag(m_texts.settingsFile, m_texts.confirmKey, true));
    m_topRow = new QHBoxLayout;
    m_topRow->addWidget(m_addGoods);

    m_lines = new QueryGrid(this, "dbgrdh1",
                            {{"spmc", "商品名称", nullptr, Footer::Text, "合计："},
                             {"dw", "单位"},
                             {"ggxh", "规格型号"},
                             {"ys", "颜色"},
                             {"sj", "单价", "0.##"},
                             {"sl", "数量", "0.##", Footer::Sum},
                             {"zje", "总金额", "0.##", Footer::Sum},
                             {"spid", "商品编号"},
                             {"sccs", "生产厂商"}});
    // The indexes 5 and 6 count from zero in the column list above: sl is the sixth entry and zje
    // the seventh. Inserting or moving a column there means changing them here too.
    if (m_kind == sales::SaleKind::Wholesale) {
        // The wholesale list shows its quantities and amounts as they are.
        m_lines->setColumn(5, {"sl", "数量", nullptr, Footer::Sum});
        m_lines->setColumn(6, {"zje", "总金额", nullptr, Footer::Sum});
    }
    grid::DataGrid *lineGrid = m_lines->grid();
    // Makes the view emit customContextMenuRequested instead of handling the menu itself; the
    // handler below depends on it.
    lineGrid->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    m_lineMenu = new QMenu(this);
    m_lineMenu->setObjectName(QStringLiteral("pm1"));
    QAction *add = menuItem(m_lineMenu, "mniN1", QStringLiteral("添加商品"));
    QAction *change = menuItem(m_lineMenu, "mniN2", QStringLiteral("修改商品"));
    m_lineMenu->addSeparator();
    QAction *remove = menuItem(m_lineMenu, "mniN4", QStringLiteral("删除商品"));

    auto *bottom = new QGroupBox(this);
    bottom->setObjectName(QStringLiteral("grp1"));
    m_payable = ui::form::edit(bottom, "edt2");
    m_received = ui::form::edit(bottom, "edt3");
    ui::makeNumeric(m_received);
    m_handler = nameBox(bottom, "cbb2");
    m_reference = ui::form::edit(bottom, "edt5");
    m_remark = ui::form::edit(bottom, "edt6");
    m_saveButton = ui::form::button(bottom, "btn3", QString());
    m_exitButton = ui::form::button(bottom, "btn4", QString());
    auto *fields = new QGridLayout;
    const bool retail = m_kind == sales::SaleKind::Retail;
    fields->addWidget(new QLabel(retail ? QStringLiteral("应收金额：") : QStringLiteral("应付金额："), bottom), 0, 0);
    fields->addWidget(m_payable, 0, 1);
    fields->addWidget(new QLabel(retail ? QStringLiteral("实收金额：") : QStringLiteral("实付金额："), bottom), 0, 2);
    fields->addWidget(m_received, 0, 3);
    fields->addWidget(new QLabel(QStringLiteral("经办人："), bottom), 0, 4);
    fields->addWidget(m_handler, 0, 5);
    fields->addWidget(new QLabel(QStringLiteral("原始单号："), bottom), 1, 0);
    fields->addWidget(m_reference, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("备注："), bottom), 1, 2);
    fields->addWidget(m_remark, 1, 3, 1, 3);
    // The stretch goes in first, so controls a derived window adds later are pushed to the right,
    // next to the save button.
    m_bottomRow = new QHBoxLayout;
    m_bottomRow->addStretch(1);
    auto *buttons = new QHBoxLayout;
    buttons->addLayout(m_bottomRow, 1);
    buttons->addWidget(m_saveButton);
    buttons->addWidget(m_exitButton);
    auto *bottomLayout = new QVBoxLayout(bottom);
    bottomLayout->addLayout(fields);
    bottomLayout->addLayout(buttons);

    m_status = ui::form::statusBar(this, "stat1");

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(heading);
    layout->addWidget(panel);
    layout->addLayout(m_topRow);
    layout->addWidget(lineGrid, 1);
    layout->addWidget(bottom);
    layout->addWidget(m_status);
    resize(820, 580);

    connect(m_pickCustomer, &QPushButton::clicked, this, &SaleWindow::pickCustomer);
    connect(m_addGoods, &QPushButton::clicked, this, &SaleWindow::addGoods);
    // An item view receives its mouse events on the viewport, so a filter on the view itself would
    // miss the double click. It is installed after m_lines is set, because eventFilter()
    // dereferences it.
    lineGrid->view()->viewport()->installEventFilter(this);
    connect(add, &QAction::triggered, this, &SaleWindow::addGoods);
    connect(change, &QAction::triggered, this, &SaleWindow::changeLine);
    connect(remove, &QAction::triggered, this, &SaleWindow::deleteLine);
    // The position comes in viewport coordinates, hence the mapping through the viewport. With no
    // lines the menu stays closed, and goods are then added by the button or a double click.
    connect(lineGrid->view(), &QWidget::customContextMenuRequested, this, [this, lineGrid](const QPoint &pos) {
        if (hasLines())
            m_lineMenu->popup(lineGrid->view()->viewport()->mapToGlobal(pos));
    });
    connect(m_confirmFirst, &QCheckBox::toggled, this,
            [this](bool on) { sales::writeSaleFlag(m_texts.settingsFile, m_texts.confirmKey, on); });
    connect(m_exitButton, &QPushButton::clicked, this, &SaleWindow::reject);
}

bool SaleWindow::eventFilter(QObject *watched, QEvent *event)
{
    // A double click on the line list adds goods, also on an empty list.
    if (watched == m_lines->grid()->view()->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        addGoods();
        // Consumes the event, so the view doesn't also react to the double click after the picker
        // has closed.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

QString SaleWindow::documentNumber() const
{
    return m_number->text();
}

QDate SaleWindow::saleDate() const
{
    return m_date->date();
}

QString SaleWindow::warehouseName() const
{
    return m_warehouse->currentText();
}

// Loads once. A later show event must not run fillLists() again, since that would put back the
// default customer and warehouse and clear the handler the user has chosen.
void SaleWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    fillLists();
    reloadLines();
}

// All queries share one try block, so a failure leaves the boxes after it unfilled and shows a
// single message.
void SaleWindow::fillLists()
{
    try {
        db::Connection &c = connection();
        const db::Rows customer =
            db::readAll(c, QStringLiteral("SELECT id, khmc FROM khxx WHERE mrkh = 1 ORDER BY id LIMIT 1"));
        // The default customer is the one flagged mrkh = 1 with the lowest id. If none is flagged,
        // the id becomes -1 and the name is empty.
        m_customerId = customer.isEmpty() ? -1 : customer.first().integer(QStringLiteral("id"));
        m_customer->setText(customer.isEmpty() ? QString() : customer.first().text(QStringLiteral("khmc")));

        m_warehouse->clear();
        for (const db::Row &r : db::readAll(c, QStringLiteral("SELECT ckmc FROM ckxx ORDER BY id")))
            m_warehouse->addItem(r.text(QStringLiteral("ckmc")));
        const QVariant main = db::scalar(c, QStringLiteral("SELECT ckmc FROM ckxx WHERE mrck = 1 ORDER BY id LIMIT 1"));
        // Adding items to an empty box makes Qt select the first one. Setting the index and then
        // the text replaces that choice with the main warehouse, or leaves the box blank when no
        // warehouse has mrck = 1.
        m_warehouse->setCurrentIndex(m_warehouse->findText(main.toString()));
        m_warehouse->setEditText(main.toString());

        m_handler->clear();
        for (const db::Row &r :
             db::readAll(c, QStringLiteral("SELECT ygmc FROM ygxx WHERE ygmc IS NOT NULL ORDER BY id")))
            m_handler->addItem(r.text(QStringLiteral("ygmc")));
        // Undoes the automatic selection of the first employee, so that a sale isn't booked to
        // that person unless somebody picks the name.
        m_handler->setCurrentIndex(-1);
        m_handler->clearEditText();
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

// Reads the lines stored under the current number. After a failed load the totals are still worked
// out, from whatever rows the grid then holds.
void SaleWindow::reloadLines()
{
    try {
        const lists::ListStatement lines = sales::documentLines(m_kind, documentNumber());
        m_lines->load(lines.statement, lines.parkingOrder);
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
    showTotals();
}

void SaleWindow::showTotals()
{
    // Every change of the lines puts their total into both amounts.
    double total = 0;
    // Rows the model hasn't loaded yet would be missing from the sum, so they are fetched before
    // counting. Two lines with zje 12.5 and 30 give 42.5 in both boxes, and an amount received
    // that was typed earlier is lost; it has to be entered after the last change of the lines.
    grid::fetchAllRows(m_lines->grid()->model());
    for (int r = 0; r < m_lines->rowCount(); ++r)
        total += m_lines->value(r, QStringLiteral("zje")).toDouble();
    const QString text = shop::moneyText(total);
    m_payable->setText(text);
    m_received->setText(text);
}

bool SaleWindow::hasLines() const
{
    return m_lines->hasRows();
}

void SaleWindow::setStatus(const QString &text)
{
    m_status->showMessage(text);
}

// The picked id comes back through the data module's currentCustomerId, where a negative value
// means no customer. After a cancel m_customerId keeps its old value.
void SaleWindow::pickCustomer()
{
    auto *picker = new CustomerPicker(this);
    picker->setOpener(m_kind == sales::SaleKind::Retail ? CustomerPicker::Opener::RetailSale
                                                        : CustomerPicker::Opener::WholesaleSale);
    if (ui::showModal(picker) == QDialog::Accepted && DataModule::instance()->currentCustomerId >= 0)
        m_customerId = DataModule::instance()->currentCustomerId;
    m_customer->setCursorPosition(m_customer->text().size());
}

// The picker's result is ignored on purpose: each confirmed quantity dialog has already written
// its line to the database, so the list must be reloaded however the picker was closed.
void SaleWindow::addGoods()
{
    setStatus(QStringLiteral("准备销售"));
    auto *picker = new SalesGoodsPicker(this, this);
    const bool retail = m_kind == sales::SaleKind::Retail;
    picker->setOpener(retail ? SalesGoodsPicker::Opener::RetailSale : SalesGoodsPicker::Opener::WholesaleSale);
    picker->setWindowTitle(retail ? QStringLiteral("选择零售销售商品") : QStringLiteral("选择批发销售商品"));
    ui::showModal(picker);
    reloadLines();
}

// The row is read before the editor opens and idate identifies the line in the database. The
// refresh runs whether or not the editor changed something.
void SaleWindow::changeLine()
{
    const int row = m_lines->currentRow();
    if (!hasLines() || row < 0)
        return;
    const auto value = [&](const char *field) { return m_lines->value(row, QLatin1String(field)); };
    // The values are assigned by position: number, idate, goods id, name, unit, model, price,
    // quantity. Several neighbours are strings, so a swapped pair would still compile.
    const LineEditor::Line line{documentNumber(),         value("idate").toString(), value("spid").toString(),
                                value("spmc").toString(), value("dw").toString(),    value("ggxh").toString(),
                                value("sj").toDouble(),   value("sl").toDouble()};
    ui::showModal(new LineEditor(m_kind == sales::SaleKind::Retail ? LineEditor::Opener::RetailSale
                                                                   : LineEditor::Opener::WholesaleSale,
                                 line, lines::Direction::StockOut, lines::PriceColumn::Sale, this));
    try {
        // Unlike reloadLines(), this finds the line again by its idate, so the cursor stays on the
        // line just edited.
        m_lines->refreshKeepingRow(QStringLiteral("idate"));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
    showTotals();
}

void SaleWindow::deleteLine()
{
    const int row = m_lines->currentRow();
    if (!hasLines() || row < 0)
        return;
    const QString name = m_lines->value(row, QStringLiteral("spmc")).toString();
    if (ui::message(this, ui::Icon::Information, QStringLiteral("提示"), m_texts.deleteQuestion.arg(name),
                    ui::Buttons::OkCancel) != ui::Answer::Ok)
        return;
    try {
        // The line is addressed by document number and idate together. If the deletion fails the
        // method returns without reloading, and the grid keeps its rows.
        lines::deleteLine(connection(), documentNumber(), m_lines->value(row, QStringLiteral("idate")).toString(),
                          lines::Direction::StockOut);
    } catch (const db::Error &e) {
        ui::error(this, e.message());
        return;
    }
    reloadLines();
    // Wholesale moves the cursor to the last line: with 3 lines left that is row 2. hasLines()
    // prevents row -1 after the last line is gone, and rowCount() is complete because
    // reloadLines() has fetched the rows for the totals.
    if (m_kind == sales::SaleKind::Wholesale && hasLines())
        m_lines->grid()->setCurrentRow(m_lines->rowCount() - 1);
}

// QDialog routes both Esc and the frame's close button through reject(), so this one override
// covers every way out without saving. Not calling the base version is what keeps the window open.
void SaleWindow::reject()
{
    if (abandon())
        QDialog::reject();
}

// Without lines nothing is reserved, so the window closes with no question. An answer other than
// Yes returns false and changes nothing.
bool SaleWindow::abandon()
{
    if (!hasLines())
        return true;
    if (ui::message(this, ui::Icon::Information, QStringLiteral("提示"),
                    QStringLiteral("销售尚未完成，确认终止并放弃销售吗？"), ui::Buttons::YesNo) != ui::Answer::Yes)
        return false;
    try {
        // Discards the lines of this number and this sale kind in one call, with the same StockOut
        // direction they were added with.
        lines::discardLines(connection(), documentNumber(), lines::Which::All, lines::Direction::StockOut,
                            sales::lineKind(m_kind));
    } catch (const db::Error &) {
        ui::error(this, m_texts.abandonFailure);
        // Shows what the database still holds after the failure, so the user can go on with the
        // document or try to leave again.
        reloadLines();
        return false;
    }
    return true;
}

// Gathers the controls as they are, without checking them. The amounts stay text, and the customer
// id is -1 when there is no customer, so it is for the save to accept or refuse them.
sales::SaleEntry SaleWindow::entry() const
{
    sales::SaleEntry e;
    e.kind = m_kind;
    e.number = documentNumber();
    e.customerId = m_customerId;
    e.customerName = m_customer->text();
    e.warehouse = m_warehouse->currentText();
    e.handler = m_handler->currentText();
    e.date = m_date->date();
    e.payable = m_payable->text();
    e.received = m_received->text();
    e.reference = m_reference->text();
    e.remark = m_remark->text();
    e.operatorName = shop::currentOperator();
    return e;
}

QWidget *SaleWindow::controlFor(sales::Field field) const
{
    switch (field) {
    case Field::Customer:
        return m_customer;
    case Field::Warehouse:
        return m_warehouse;
    case Field::Handler:
        return m_handler;
    case Field::Payable:
        return m_payable;
    case Field::Received:
        return m_received;
    // A shortfall and a refusal without a field have no control of their own. They give a null
    // pointer, and refuse() then leaves the focus where it was.
    case Field::Shortfall:
    case Field::None:
        break;
    }
    return nullptr;
}

void SaleWindow::refuse(const sales::Refusal &refusal)
{
    ui::information(this, refusal.message);
    if (QWidget *control = controlFor(refusal.field))
        control->setFocus();
}

// Has three outcomes: a refusal shows its message and returns to the control concerned, a failure
// also sets the status line, and a success moves the window to the next document. In the first two
// the number and the lines stay as they were, so the user can correct the entry and save again.
bool SaleWindow::runSave(const sales::SaleEntry &e)
{
    const bool retail = m_kind == sales::SaleKind::Retail;
    const shop::SaveResult saved = sales::saveSale(connection(), e);
    if (saved.status == shop::SaveResult::Status::Refused) {
        refuse({saved.fieldAs<sales::Field>(), saved.message});
        return false;
    }
    if (!saved.ok()) {
        setStatus(retail ? QStringLiteral("零售销售数据保存失败。") : QStringLiteral("批发销售数据保存失败。"));
        ui::error(this, saved.message);
        return false;
    }
    // The sale is already stored here, so an error while fetching the next number is shown but
    // must not turn the result into false; the label then keeps the old number.
    try {
        m_number->setText(shop::previewDocumentNumber(connection(), sales::documentKind(m_kind)));
    } catch (const db::Error &err) {
        ui::error(this, err.message());
    }
    // Must follow the change of number, because the lines are read by the label's text; reloading
    // earlier would query the finished document again.
    reloadLines();
    setStatus(retail ? QStringLiteral("零售销售数据保存完成。") : QStringLiteral("批发销售数据保存完成。"));
    // e.number still holds the number the user saw before the label changed. It is compared with
    // the one actually stored, and a message appears only when there is a text to show.
    if (const QString moved = shop::keptNumberText(e.number, saved.number); !moved.isEmpty())
        ui::information(this, moved);
    // Runs last, so documentNumber() already refers to the next document if the preview succeeded.
    // Customer, warehouse, handler and remark still have the values of the saved sale at this
    // point.
    afterSave();
    return true;
}
