/*
 * Enters a purchase receipt whose lines live in the database table tmp under the number shown in
 * m_number, not in the window. The grid shows a query over those rows. Dialogs and the lines
 * functions change them, after which reloadLines or refreshLinesKeepRow reads them again and
 * recalculateTotals carries the sum into the payable and paid boxes. save() checks the entries,
 * hands the head data to saveReceipt and prepares the window for the next number. Leaving goes
 * through reject(), which first discards unsaved lines with the user's consent.
 */
#include "backoffice/purchasing/purchase_receipt_window.h"

#include "backoffice/core/logic/data_module.h"
#include "backoffice/core/logic/working_lines.h"
#include "backoffice/partners/supplier_picker.h"
#include "backoffice/purchasing/logic/purchase_receipt_save.h"
#include "backoffice/purchasing/new_goods_window.h"
#include "backoffice/purchasing/receipt_goods_picker.h"
#include "backoffice/shared/line_editor.h"
#include "common/docno.h"
#include "common/errors.h"
#include "common/numbers.h"
#include "common/session.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/rowsmodel.h"
#include "platform/grid/datagrid.h"
#include "platform/sys/clock.h"
#include "platform/ui/enterastab.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/keypreview.h"
#include "platform/ui/modal.h"
#include "platform/ui/msg.h"
#include "platform/ui/numedit.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace
{

// More than a display text: addNewGoods compares the status label with it to see whether the last
// action was a successful save.
const QString kSaved = QStringLiteral("商品入库成功");
const QString kNotSaved = QStringLiteral("商品入库失败");

db::Connection &connection()
{
    return DataModule::instance()->connection();
}

// The receipt's lines whose goods exist, in the order they were entered.
QString linesSql()
{
    // Specification, colour and manufacturer come from the goods table, the other values from the
    // line itself. idate is selected because editing and deleting need it to name the line. The
    // rowid, as row_key, tells two lines of the same goods apart and gives the order of entry.
    return QStringLiteral("SELECT tmp.idate, tmp.spid, tmp.spmc, tmp.dw, spxx.ggxh, spxx.ys, tmp.jj, tmp.sl, tmp.zje, "
                          "spxx.sccs, tmp.rowid AS row_key FROM tmp INNER JOIN spxx ON tmp.spid = spxx.id "
                          "WHERE tmp.dh = :dh ORDER BY tmp.rowid");
}

// A box of this window's own kind: "提示" with the information icon.
void hint(QWidget *parent, const QString &text)
{
    ui::message(parent, ui::Icon::Information, QStringLiteral("提示"), text);
}

// Counts as consent only when the answer is Ok; any other answer leaves things as they are.
bool askOk(QWidget *parent, const QString &text)
{
    return ui::message(parent, ui::Icon::Information, QStringLiteral("提示"), text, ui::Buttons::OkCancel) ==
           ui::Answer::Ok;
}

} // namespace

// The order matters: buildUi creates the grid that the model is attached to, and fillLists sets
// the document number that reloadLines binds in its query.
PurchaseReceiptWindow::PurchaseReceiptWindow(QWidget *parent) : QDialog(parent)
{
    buildUi();
    m_linesQuery = std::make_unique<db::Query>(connection());
    m_lines = new db::RowsModel(m_linesQuery.get(), this);
    // idate and row_key get no column here, yet they stay in the query because edit, delete and
    // the row-keeping refresh use them.
    m_lines->setColumns({{QStringLiteral("spid"), QStringLiteral("商品编号")},
                         {QStringLiteral("spmc"), QStringLiteral("商品名称")},
                         {QStringLiteral("dw"), QStringLiteral("单位")},
                         {QStringLiteral("ggxh"), QStringLiteral("规格型号")},
                         {QStringLiteral("ys"), QStringLiteral("颜色")},
                         {QStringLiteral("jj"), QStringLiteral("单价")},
                         {QStringLiteral("sl"), QStringLiteral("数量")},
                         {QStringLiteral("zje"), QStringLiteral("总金额")},
                         {QStringLiteral("sccs"), QStringLiteral("生产厂商")}});
    for (const char *column : {"jj", "sl", "zje"})
        m_lines->setFormat(QLatin1String(column), QStringLiteral("0.##"));
    m_linesGrid->setModel(m_lines);
    m_linesGrid->setFooterColor(QColor(Qt::yellow));
    m_linesGrid->setFooter(QStringLiteral("spid"), grid::Footer::Count, QStringLiteral("共计：%1 项"));
    m_linesGrid->setFooter(QStringLiteral("jj"), grid::Footer::Text, QStringLiteral("合计:"));
    m_linesGrid->setFooter(QStringLiteral("sl"), grid::Footer::Sum);
    m_linesGrid->setFooter(QStringLiteral("zje"), grid::Footer::Sum);
    connectControls();
    fillLists();
    reloadLines();
}

PurchaseReceiptWindow::~PurchaseReceiptWindow()
{
    // The grid reads the model, the model reads the query.
    m_linesGrid->setModel(nullptr);
    // The model is a child of the window, and ~QObject deletes children only after the members,
    // m_linesQuery among them, are destroyed. Deleting it here makes it go before its query and
    // also removes it from the parent's children, so it is not deleted twice.
    delete m_lines;
}

void PurchaseReceiptWindow::buildUi()
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("采购进货"));
    resize(860, 600);

    QLabel *heading = ui::form::label(this, "lbl1", QStringLiteral("采购进货"));
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    headingFont.setPointSize(headingFont.pointSize() + 6);
    heading->setFont(headingFont);
    m_number = ui::form::label(this, "lbl2", QString());
    m_number->setStyleSheet(QStringLiteral("color: red;"));
    auto *numberRow = new QHBoxLayout;
    numberRow->addWidget(heading);
    numberRow->addStretch();
    numberRow->addWidget(ui::form::label(this, "lbl3", QStringLiteral("单号：")));
    numberRow->addWidget(m_number);

    auto *partners = new QGroupBox(this);
    partners->setObjectName(QStringLiteral("grp1"));
    m_supplier = ui::form::edit(partners, "edt1");
    // The name can only come from the default in fillLists or from the picker, not from typing.
    m_supplier->setReadOnly(true);
    m_supplierButton = ui::form::pickerButton(partners, "btn1");
    m_warehouse = new QComboBox(partners);
    m_warehouse->setObjectName(QStringLiteral("cbb1"));
    // Editable so that fillLists can show the default warehouse by name, and so that a name can be
    // typed; NoInsert keeps typed names out of the list.
    m_warehouse->setEditable(true);
    m_warehouse->setInsertPolicy(QComboBox::NoInsert);
    m_date = new QDateEdit(partners);
    m_date->setObjectName(QStringLiteral("dtp1"));
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    auto *partnersRow = new QHBoxLayout(partners);
    partnersRow->addWidget(ui::form::label(partners, "lbl4", QStringLiteral("供应商：")));
    partnersRow->addWidget(m_supplier, 2);
    partnersRow->addWidget(m_supplierButton);
    partnersRow->addSpacing(12);
    partnersRow->addWidget(ui::form::label(partners, "lbl5", QStringLiteral("收货仓库：")));
    partnersRow->addWidget(m_warehouse, 1);
    partnersRow->addSpacing(12);
    partnersRow->addWidget(ui::form::label(partners, "lbl6", QStringLiteral("进货日期：")));
    partnersRow->addWidget(m_date);

    auto *adding = new QGroupBox(this);
    adding->setObjectName(QStringLiteral("grp2"));
    m_addExistingButton = ui::form::button(adding, "btn2", QStringLiteral("添加已有商品(F2)"));
    m_addNewButton = ui::form::button(adding, "btn3", QStringLiteral("添加新商品(F9)"));
    auto *addingRow = new QHBoxLayout(adding);
    addingRow->addWidget(m_addExistingButton);
    addingRow->addWidget(m_addNewButton);
    addingRow->addStretch();

    m_linesGrid = new grid::DataGrid(this);
    m_linesGrid->setObjectName(QStringLiteral("dbgrdh1"));

    auto *bottom = new QGroupBox(this);
    bottom->setObjectName(QStringLiteral("grp3"));
    m_payable = ui::form::edit(bottom, "edt2");
    // Derived from the footer sum of the lines, so it is not open to typing.
    m_payable->setReadOnly(true);
    m_paid = new ui::NumEdit(bottom);
    m_paid->setObjectName(QStringLiteral("edt3"));
    m_handler = new QComboBox(bottom);
    m_handler->setObjectName(QStringLiteral("cbb2"));
    m_supplierDocument = ui::form::edit(bottom, "edt5");
    m_remark = ui::form::edit(bottom, "edt6");
    m_status = ui::form::label(bottom, "lbl12", QString());
    m_status->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    m_shortfallBox = new QGroupBox(bottom);
    m_shortfallBox->setObjectName(QStringLiteral("rg1"));
    m_shortfall = new QButtonGroup(this);
    auto *choices = new QHBoxLayout(m_shortfallBox);
    const QString items[] = {QStringLiteral("优惠处理"), QStringLiteral("欠款处理")};
    // The loop index becomes the button id that save() reads back: 0 is the discount, 1 the debt.
    // Reordering the texts would swap their meaning there.
    for (int i = 0; i < 2; ++i) {
        auto *radio = new QRadioButton(items[i], m_shortfallBox);
        radio->setObjectName(QStringLiteral("rg1_%1").arg(i));
        m_shortfall->addButton(radio, i);
        choices->addWidget(radio);
    }
    // Stays hidden until save() finds the paid amount below the payable one.
    m_shortfallBox->hide();
    m_saveButton = ui::form::button(bottom, "btn4", QStringLiteral("保存（F5)"));
    m_exitButton = ui::form::button(bottom, "btn5", QStringLiteral("退出(F4)"));
    auto *fields = new QGridLayout(bottom);
    fields->addWidget(ui::form::label(bottom, "lbl7", QStringLiteral("应付金额：")), 0, 0);
    fields->addWidget(m_payable, 0, 1);
    fields->addWidget(ui::form::label(bottom, "lbl8", QStringLiteral("实付金额：")), 0, 2);
    fields->addWidget(m_paid, 0, 3);
    fields->addWidget(ui::form::label(bottom, "lbl9", QStringLiteral("经办人：")), 0, 4);
    fields->addWidget(m_handler, 0, 5);
    fields->addWidget(ui::form::label(bottom, "lbl10", QStringLiteral("原始单号：")), 1, 0);
    fields->addWidget(m_supplierDocument, 1, 1);
    fields->addWidget(ui::form::label(bottom, "lbl11", QStringLiteral("备注：")), 1, 2);
    fields->addWidget(m_remark, 1, 3, 1, 3);
    fields->addWidget(m_status, 2, 0, 1, 2);
    fields->addWidget(m_shortfallBox, 2, 2, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_saveButton);
    buttons->addWidget(m_exitButton);
    fields->addLayout(buttons, 2, 4, 1, 2);

    m_lineMenu = new QMenu(this);
    m_lineMenu->setObjectName(QStringLiteral("pm1"));
    m_addAction = m_lineMenu->addAction(QStringLiteral("添加商品"));
    m_addAction->setObjectName(QStringLiteral("N1"));
    m_editAction = m_lineMenu->addAction(QStringLiteral("修改商品"));
    m_editAction->setObjectName(QStringLiteral("N2"));
    m_lineMenu->addSeparator();
    m_deleteAction = m_lineMenu->addAction(QStringLiteral("删除商品"));
    m_deleteAction->setObjectName(QStringLiteral("mniN4"));

    auto *box = new QVBoxLayout(this);
    box->addLayout(numberRow);
    box->addWidget(partners);
    box->addWidget(adding);
    box->addWidget(m_linesGrid, 1);
    box->addWidget(bottom);
}

void PurchaseReceiptWindow::connectControls()
{
    connect(m_supplierButton, &QPushButton::clicked, this, &PurchaseReceiptWindow::pickSupplier);
    // The button clears the status text after adding, while the menu action below leaves it in
    // place.
    connect(m_addExistingButton, &QPushButton::clicked, this, [this] { addExistingGoods(true); });
    connect(m_addAction, &QAction::triggered, this, [this] { addExistingGoods(false); });
    connect(m_addNewButton, &QPushButton::clicked, this, &PurchaseReceiptWindow::addNewGoods);
    connect(m_editAction, &QAction::triggered, this, &PurchaseReceiptWindow::editCurrentLine);
    connect(m_deleteAction, &QAction::triggered, this, &PurchaseReceiptWindow::deleteCurrentLine);
    connect(m_saveButton, &QPushButton::clicked, this, &PurchaseReceiptWindow::save);
    connect(m_exitButton, &QPushButton::clicked, this, &PurchaseReceiptWindow::reject);
    m_linesGrid->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_linesGrid->view(), &QTableView::customContextMenuRequested, this, &PurchaseReceiptWindow::showLineMenu);
    // Mouse events of a table view arrive at its viewport, so a filter on the view itself would
    // not see the double click.
    m_linesGrid->view()->viewport()->installEventFilter(this);
    // The type test comes first, so handleKey is not run for other key events. Otherwise the
    // release of F5 could start a second save.
    new ui::KeyPreview(
        this, [this](QWidget *, QKeyEvent *key) { return key->type() == QEvent::KeyPress && handleKey(key->key()); });
    ui::installEnterAsTab(this);
}

// Returns true for the keys it acts on, which marks them as used; other keys go on to the focused
// control.
bool PurchaseReceiptWindow::handleKey(int key)
{
    switch (key) {
    case Qt::Key_F5:
        save();
        return true;
    case Qt::Key_F4:
        reject();
        return true;
    case Qt::Key_F2:
        addExistingGoods(true);
        return true;
    case Qt::Key_F9:
        addNewGoods();
        return true;
    default:
        return false;
    }
}

bool PurchaseReceiptWindow::eventFilter(QObject *watched, QEvent *event)
{
    // A double click on the lines edits the current line, or adds goods to an empty receipt.
    if (watched == m_linesGrid->view()->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        if (lineCount() > 0)
            editCurrentLine();
        else
            addExistingGoods(true);
        // Swallows the event, so the table does not also react to the double click in its own way.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// The reads share one try block and run in sequence: after an error the remaining fields stay
// empty and the window still opens. The number is read first because the lines depend on it.
void PurchaseReceiptWindow::fillLists()
{
    m_date->setDate(sys::Clock::today());
    try {
        db::Connection &c = connection();
        // This is a preview. saveReceipt may store the receipt under another number, which save()
        // then reports.
        m_number->setText(shop::previewDocumentNumber(c, shop::documents::PurchaseReceipt));
        // With several suppliers marked as default the lowest id wins. With none the box stays
        // empty, and save() refuses until one is picked.
        m_supplier->setText(
            db::scalar(c, QStringLiteral("SELECT ghsmc FROM ghsxx WHERE mrghs = 1 ORDER BY id LIMIT 1")).toString());
        for (const db::Row &row : db::readAll(c, QStringLiteral("SELECT ckmc FROM ckxx ORDER BY id")))
            m_warehouse->addItem(row.text(QStringLiteral("ckmc")));
        // Adding the first item to an empty combo box selects it. Resetting the index prevents the
        // first warehouse from being taken by accident when no default is marked.
        m_warehouse->setCurrentIndex(-1);
        m_warehouse->setEditText(
            db::scalar(c, QStringLiteral("SELECT ckmc FROM ckxx WHERE mrck = 1 ORDER BY id LIMIT 1")).toString());
        for (const db::Row &row :
             db::readAll(c, QStringLiteral("SELECT ygmc FROM ygxx WHERE ygmc IS NOT NULL ORDER BY id")))
            m_handler->addItem(row.text(QStringLiteral("ygmc")));
        // No handler is preselected, so the user has to choose one before save() goes through.
        m_handler->setCurrentIndex(-1);
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

// Built afresh for each dialog, so new lines are entered under the number, date, supplier and
// warehouse that the window shows at that moment.
purchasing::ReceiptContext PurchaseReceiptWindow::context() const
{
    return {m_number->text(), m_date->date(), m_supplier->text(), m_warehouse->currentText(), shop::currentOperator()};
}

// Sets the statement and binds the current number anew, which is needed after save() has changed
// the number. Totals are recalculated even after an error, so that the boxes agree with what the
// grid shows.
void PurchaseReceiptWindow::reloadLines()
{
    try {
        m_linesQuery->setSql(linesSql());
        m_linesQuery->setParkingOrder({QStringLiteral("row_key")});
        m_linesQuery->bind(QStringLiteral("dh"), m_number->text());
        m_lines->refresh();
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
    recalculateTotals();
}

// Used after editing or deleting, where the user should stay near the same line; row_key
// identifies it across the refresh. It relies on the statement and number that reloadLines set
// last.
void PurchaseReceiptWindow::refreshLinesKeepRow()
{
    try {
        m_linesGrid->setCurrentRow(
            DataModule::instance()->refreshKeepRow(m_lines, QStringLiteral("row_key"), m_linesGrid->currentRow()));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
    recalculateTotals();
}

void PurchaseReceiptWindow::recalculateTotals()
{
    // The footer must be current before its text is copied. Lines of 120 and 30.5 give 150.5 in
    // the footer, then in the payable box and then in the paid box, even if 100 had been typed as
    // paid.
    m_linesGrid->refreshFooter();
    // Any change of the lines sets the amount paid to the amount payable again.
    m_payable->setText(m_linesGrid->footerText(QStringLiteral("zje")));
    m_paid->setText(m_payable->text());
}

int PurchaseReceiptWindow::lineCount() const
{
    // A model that reads on demand counts only the rows it has read so far, so the rest is fetched
    // before counting.
    grid::fetchAllRows(m_lines);
    return m_lines->rowCount();
}

void PurchaseReceiptWindow::pickSupplier()
{
    auto *picker = new SupplierPicker(this);
    picker->setOpener(SupplierPicker::Opener::PurchaseReceipt);
    ui::showModal(picker);
    m_supplier->setCursorPosition(int(m_supplier->text().size()));
}

void PurchaseReceiptWindow::addExistingGoods(bool clearStatus)
{
    ui::showModal(new ReceiptGoodsPicker(context(), this));
    // Reloads however the picker was closed, since lines may have been added before that. This
    // also resets the paid amount through recalculateTotals.
    reloadLines();
    if (clearStatus)
        m_status->clear();
}

void PurchaseReceiptWindow::addNewGoods()
{
    // Only the success message is removed; a failure message stays, because the receipt it refers
    // to is still open.
    if (m_status->text() == kSaved)
        m_status->clear();
    ui::showModal(new NewGoodsWindow(context(), this));
    reloadLines();
}

void PurchaseReceiptWindow::editCurrentLine()
{
    const int row = m_linesGrid->currentRow();
    // The row test covers a grid without a cursor, the count an empty receipt; both must pass
    // before values are read from the row.
    if (row < 0 || lineCount() == 0)
        return;
    // Reads the stored value rather than the grid's 0.## text, so a price of 1.234 reaches the
    // editor as 1.234 and not as 1.23.
    const auto value = [&](const char *column) { return m_lines->rawValue(row, QLatin1String(column)); };
    // The values are matched by position. Document number and idate come first; the same pair
    // names the line in deleteCurrentLine.
    const LineEditor::Line line{m_number->text(),         value("idate").toString(), value("spid").toString(),
                                value("spmc").toString(), value("dw").toString(),    value("ggxh").toString(),
                                value("jj").toDouble(),   value("sl").toDouble()};
    ui::showModal(new LineEditor(LineEditor::Opener::PurchaseReceipt, line, lines::Direction::StockIn,
                                 lines::PriceColumn::Purchase, this));
    refreshLinesKeepRow();
}

void PurchaseReceiptWindow::deleteCurrentLine()
{
    const int row = m_linesGrid->currentRow();
    if (row < 0 || lineCount() == 0)
        return;
    const QString name = m_lines->rawValue(row, QStringLiteral("spmc")).toString();
    if (!askOk(this, QStringLiteral("确认删除商品“%1”吗？").arg(name)))
        return;
    try {
        // The line is named by document number and idate, not by goods code, since the same goods
        // may be entered more than once.
        lines::deleteLine(connection(), m_number->text(), m_lines->rawValue(row, QStringLiteral("idate")).toString(),
                          lines::Direction::StockIn);
    } catch (const db::Error &) {
        ui::information(this, QStringLiteral("Error Code: 0x20364"));
        // Skips the refresh, so the grid and the totals stay as they were when the deletion
        // failed.
        return;
    }
    refreshLinesKeepRow();
}

void PurchaseReceiptWindow::showLineMenu(const QPoint &pos)
{
    // Adding stays possible on an empty receipt; editing and deleting need a line.
    const bool hasLines = lineCount() > 0;
    m_editAction->setEnabled(hasLines);
    m_deleteAction->setEnabled(hasLines);
    // The signal of a scrolling view gives the position relative to its viewport. Mapping it from
    // the view or the window would shift the menu by the headers and margins.
    m_lineMenu->popup(m_linesGrid->view()->viewport()->mapToGlobal(pos));
}

void PurchaseReceiptWindow::clearShortfallChoice()
{
    // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
    // for the loop. Afterwards checkedId() is -1, which save() reads as no choice made.
    m_shortfall->setExclusive(false);
    for (QAbstractButton *b : m_shortfall->buttons())
        b->setChecked(false);
    m_shortfall->setExclusive(true);
}

// Each check that fails shows a hint and returns with the entries untouched, so the user can
// correct them and save again. Nothing is stored until the confirmation has been given.
void PurchaseReceiptWindow::save()
{
    if (m_supplier->text().isEmpty()) {
        hint(this, QStringLiteral("供货商不能为空."));
        return;
    }
    if (m_warehouse->currentText().isEmpty()) {
        hint(this, QStringLiteral("收货仓库不能为空."));
        return;
    }
    if (m_payable->text().isEmpty()) {
        hint(this, QStringLiteral("应付金额不能为空."));
        return;
    }
    if (m_handler->currentText().isEmpty()) {
        hint(this, QStringLiteral("经办人不能为空"));
        return;
    }
    if (lineCount() == 0) {
        hint(this, QStringLiteral("入库前请添加商品。"));
        return;
    }
    // A blank amount counts as nothing paid, which makes the whole payable sum a shortfall to be
    // settled below.
    if (m_paid->text().trimmed().isEmpty())
        m_paid->setText(QStringLiteral("0"));
    const std::optional<double> paid = purchasing::paidAmount(m_paid->text());
    const std::optional<double> payable = shop::parseNumber(m_payable->text().trimmed());
    // An empty optional means that the text could not be read as a number, and the comparison
    // below needs both values.
    if (!paid || !payable) {
        hint(this, shop::notANumberText(QStringLiteral("实付金额")));
        return;
    }
    // Both sides are rounded because sums in double carry tiny remainders: 0.1 + 0.2 gives
    // slightly more than 0.3, and paying 0.3 would otherwise count as too little.
    if (shop::roundMoney(*paid) < shop::roundMoney(*payable))
        m_shortfallBox->show();
    else if (shop::roundMoney(*paid) == shop::roundMoney(*payable))
        m_shortfallBox->hide();
    const int choice = m_shortfall->checkedId();
    // With 100 payable and 80 paid, the first attempt shows the two choices, finds none checked
    // and stops here. After one is chosen, the next attempt passes.
    if (shop::roundMoney(*paid) < shop::roundMoney(*payable) && choice < 0) {
        hint(this, QStringLiteral("实付金额小于应付金额，请选择处理方式。"));
        return;
    }
    if (!askOk(this, QStringLiteral("将保存采购进货单，确认吗？")))
        return;

    // Carries only the head of the receipt. The lines are not copied, since they are already
    // stored under entry.number.
    purchasing::ReceiptEntry entry;
    entry.number = m_number->text();
    entry.supplier = m_supplier->text();
    entry.warehouse = m_warehouse->currentText();
    entry.handler = m_handler->currentText();
    entry.date = m_date->date();
    entry.paid = m_paid->text();
    entry.supplierDocument = m_supplierDocument->text();
    entry.remark = m_remark->text();
    // Id 0 becomes a discount and 1 a debt; -1, with nothing checked, means no shortfall.
    entry.shortfall = choice == 0   ? stock::Shortfall::Discount
                      : choice == 1 ? stock::Shortfall::Debt
                                    : stock::Shortfall::None;
    entry.operatorName = shop::currentOperator();
    const shop::SaveResult saved = purchasing::saveReceipt(connection(), entry);
    // The failure comes back as a result, not as an exception. Lines, amounts and number are left
    // alone, so the same receipt can be saved again.
    if (!saved.ok()) {
        m_status->setText(kNotSaved);
        ui::information(this, saved.message);
        return;
    }
    // Compares the number shown during entry with the one stored. The text is empty when there is
    // nothing to tell, and it is shown only after the window has been reset.
    const QString numberMoved = shop::keptNumberText(entry.number, saved.number);
    // Ready for the next receipt of the same supplier, warehouse, date and handler.
    m_lines->close();
    // The footer does not follow the closed model by itself; without this the sums of the saved
    // receipt would remain below the empty grid.
    m_linesGrid->refreshFooter();
    for (QLineEdit *box : {m_payable, m_paid, m_supplierDocument, m_remark})
        box->clear();
    try {
        // The next receipt needs its own number before goods are added, because new lines are
        // stored under the number in this label.
        m_number->setText(shop::previewDocumentNumber(connection(), shop::documents::PurchaseReceipt));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
    m_status->setText(kSaved);
    // A choice left checked would let the next receipt pass the shortfall test without the user
    // being asked.
    clearShortfallChoice();
    m_shortfallBox->hide();
    if (!numberMoved.isEmpty())
        ui::information(this, numberMoved);
}

// Returns true when the window may close. The lines are database rows that would outlast the
// window, so they have to be removed explicitly; a receipt without lines passes without a
// question.
bool PurchaseReceiptWindow::giveUpLines()
{
    if (lineCount() == 0)
        return true;
    if (ui::message(this, ui::Icon::Information, QStringLiteral("提示"),
                    QStringLiteral("本次入库尚未完成，确定要退出且不保存数据吗？"),
                    ui::Buttons::YesNo) != ui::Answer::Yes)
        return false;
    try {
        lines::discardLines(connection(), m_number->text(), lines::Which::All, lines::Direction::StockIn);
    } catch (const lines::LineError &e) {
        // The part that failed, the reservation or the rest, decides the code shown. The window
        // then stays open and leaving can be tried again.
        const QString code = e.part() == lines::LineError::Part::Reservation ? QStringLiteral("错误号: 0x0637")
                                                                             : QStringLiteral("错误号: 0x0638");
        ui::information(this, shop::withSupport(code, shop::LfCrLfCr, QStringLiteral("抱歉！请重试或将错误号发送至 ")));
        return false;
    }
    return true;
}

// QDialog routes Escape and the title bar's close button here as well, so these ways out ask about
// unsaved lines just as the exit button and F4 do.
void PurchaseReceiptWindow::reject()
{
    if (giveUpLines())
        QDialog::reject();
}
