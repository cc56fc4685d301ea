/*
 * Lets the operator build and save a purchase return on one tab and look up saved returns on the
 * other. In LineReturn mode the lines are rows of the tmp table filed under the number on screen;
 * in the other modes they come from the receipt held in m_receipt and nothing is read from tmp.
 * Changes to the lines end in showLines, which refills m_lineRows, the grid and the totals
 * together, so the line count, the row lookups and the amounts agree. Saving picks its routine by
 * the mode and then takes a new number. Leaving goes through reject, which first asks about any
 * lines still listed.
 */
#include "backoffice/purchasing/purchase_return_window.h"

#include "backoffice/core/logic/data_module.h"
#include "backoffice/core/logic/working_lines.h"
#include "backoffice/partners/supplier_picker.h"
#include "backoffice/purchasing/logic/purchase_return_save.h"
#include "backoffice/purchasing/receipt_list_window.h"
#include "backoffice/shared/document_columns.h"
#include "backoffice/shared/line_editor.h"
#include "backoffice/shared/query_controls.h"
#include "backoffice/shared/query_grid.h"
#include "common/docno.h"
#include "common/errors.h"
#include "common/numbers.h"
#include "common/session.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/grid/datagrid.h"
#include "platform/grid/gridprint.h"
#include "platform/sys/clock.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/modal.h"
#include "platform/ui/msg.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using grid::Footer;

namespace
{

// Fetched from the DataModule at each use, so the window keeps no connection of its own.
db::Connection &connection()
{
    return DataModule::instance()->connection();
}

void hint(QWidget *parent, const QString &text)
{
    ui::message(parent, ui::Icon::Information, QStringLiteral("提示"), text);
}

// Anything other than Ok counts as a refusal, so callers go on only after a clear yes.
bool askOk(QWidget *parent, const QString &text)
{
    return ui::message(parent, ui::Icon::Information, QStringLiteral("提示"), text, ui::Buttons::OkCancel) ==
           ui::Answer::Ok;
}

// Year, month and day are zero-padded and in that order, so comparing two such texts gives the
// same result as comparing the dates: "2024-02-09" sorts before "2024-02-10". An invalid date
// gives an empty text.
QString dayText(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// The lines grid's columns, in order.
enum LineColumn { Name, Unit, Model, Colour, Price, Quantity, Amount, Code, Maker, ColumnCount };

// The saved returns with their supplier, warehouse and handler. With the amounts stored
// negative, a return refunded less than due shows the shortfall as owed (欠款金额), one
// refunded more shows the excess as a discount (优惠金额).
const char *kReturns =
    "SELECT ghsxx.ghsmc, ckxx.ckmc, ygxx.ygmc, thd.id, thd.thrq, thd.yfje, thd.sfje, thd.bz, thd.czy, "
    "CASE WHEN thd.yfje < thd.sfje THEN thd.yfje - thd.sfje ELSE 0 END AS qkje, "
    "CASE WHEN thd.yfje > thd.sfje THEN abs(thd.sfje - thd.yfje) ELSE 0 END AS yhje, :djlx AS djlx, "
    "thd.rowid AS row_key FROM ((thd INNER JOIN ghsxx ON thd.ghs = ghsxx.id) INNER JOIN ckxx ON thd.ck = ckxx.id) "
    "INNER JOIN ygxx ON thd.jbr = ygxx.id WHERE thd.thrq BETWEEN :D1 AND :D2";

} // namespace

// The order matters: both tabs are built before fillLists and showLines touch their widgets, and
// fillLists runs before showLines because a line return is read from tmp by the number that
// fillLists puts in m_number.
PurchaseReturnWindow::PurchaseReturnWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("采购退货"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(900, 620);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pgc1"));
    auto *returnPage = new QWidget(m_pages);
    returnPage->setObjectName(QStringLiteral("ts1"));
    auto *queryPage = new QWidget(m_pages);
    queryPage->setObjectName(QStringLiteral("ts2"));
    buildReturnTab(returnPage);
    buildQueryTab(queryPage);
    m_pages->addTab(returnPage, QStringLiteral("采购退货"));
    m_pages->addTab(queryPage, QStringLiteral("退货查询"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);

    connect(m_pages, &QTabWidget::currentChanged, this, &PurchaseReturnWindow::showQueryTab);
    fillLists();
    showLines();
}

// The model is a child of the window while the grid sits under a tab page, so the two are
// destroyed separately. Detaching the model first means the grid holds no pointer to it, whichever
// goes first.
PurchaseReturnWindow::~PurchaseReturnWindow()
{
    m_linesGrid->setModel(nullptr);
}

void PurchaseReturnWindow::buildReturnTab(QWidget *page)
{
    QLabel *heading = ui::form::label(page, "lbl1", QStringLiteral("采购退货"));
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    headingFont.setPointSize(headingFont.pointSize() + 6);
    heading->setFont(headingFont);
    m_number = ui::form::label(page, "lbl3", QString());
    m_number->setStyleSheet(QStringLiteral("color: red;"));
    auto *numberRow = new QHBoxLayout;
    numberRow->addWidget(heading);
    numberRow->addStretch();
    numberRow->addWidget(ui::form::label(page, "lbl2", QStringLiteral("单号：")));
    numberRow->addWidget(m_number);

    auto *basics = new QGroupBox(QStringLiteral("基本信息"), page);
    basics->setObjectName(QStringLiteral("grp1"));
    m_supplier = ui::form::edit(basics, "edt1");
    // The name can't be typed; returnReceipt fills it from a receipt, and the button beside it
    // opens the supplier picker. Save passes on this text, not an id.
    m_supplier->setReadOnly(true);
    m_supplierButton = ui::form::pickerButton(basics, "btn1");
    m_warehouse = new QComboBox(basics);
    m_warehouse->setObjectName(QStringLiteral("cbb1"));
    m_warehouse->setEditable(true);
    // Text typed into the box stays there without becoming a list entry. Being editable also lets
    // returnReceipt show a warehouse name that is not in the list.
    m_warehouse->setInsertPolicy(QComboBox::NoInsert);
    m_date = lists::dateEdit(basics, "dtp1");
    auto *basicsRow = new QHBoxLayout(basics);
    basicsRow->addWidget(ui::form::label(basics, "lbl4", QStringLiteral("供货商：")));
    basicsRow->addWidget(m_supplier, 2);
    basicsRow->addWidget(m_supplierButton);
    basicsRow->addSpacing(12);
    basicsRow->addWidget(ui::form::label(basics, "lbl5", QStringLiteral("退货仓库：")));
    basicsRow->addWidget(m_warehouse, 1);
    basicsRow->addSpacing(12);
    basicsRow->addWidget(ui::form::label(basics, "lbl6", QStringLiteral("退货日期：")));
    basicsRow->addWidget(m_date);

    m_addButton = ui::form::button(page, "btn4", QStringLiteral("添加退货商品"));
    m_wholeButton = ui::form::button(page, "btn5", QStringLiteral("整单退货"));
    m_editButton = ui::form::button(page, "btn6", QStringLiteral("修改商品"));
    m_deleteButton = ui::form::button(page, "btn7", QStringLiteral("删除商品"));
    m_printButton = ui::form::button(page, "btn8", QStringLiteral("打印商品"));
    auto *lineButtons = new QHBoxLayout;
    for (QPushButton *b : {m_addButton, m_wholeButton, m_editButton, m_deleteButton, m_printButton})
        lineButtons->addWidget(b);
    lineButtons->addStretch();

    m_linesGrid = new grid::DataGrid(page);
    m_linesGrid->setObjectName(QStringLiteral("dbgrdh1"));
    m_lines = new QStandardItemModel(0, ColumnCount, this);
    // The titles follow the LineColumn enum one for one, and showLines builds its cells in the
    // same order. A new column has to be added at the same position in all three.
    const char *titles[] = {"商品名称", "单位", "规格型号", "颜色", "单价", "数量", "总金额", "商品编号", "生产厂商"};
    for (int c = 0; c < ColumnCount; ++c) {
        m_lines->setHeaderData(c, Qt::Horizontal, QString::fromUtf8(titles[c]));
        m_lines->setHeaderData(c, Qt::Horizontal, Qt::AlignCenter, Qt::TextAlignmentRole);
    }
    m_linesGrid->setModel(m_lines);
    m_linesGrid->setFooter(Name, Footer::Count, QStringLiteral("共计：%1 项"));
    m_linesGrid->setFooter(Price, Footer::Text, QStringLiteral("合计："));
    m_linesGrid->setFooter(Quantity, Footer::Sum);
    // This sum is more than display: recalculateTotals copies its text into the amount boxes, so
    // removing the footer would leave the payable amount without a source.
    m_linesGrid->setFooter(Amount, Footer::Sum);

    auto *bottom = new QGroupBox(page);
    bottom->setObjectName(QStringLiteral("grp2"));
    m_payable = ui::form::edit(bottom, "edt2");
    m_refunded = ui::form::edit(bottom, "edt3");
    m_handler = new QComboBox(bottom);
    m_handler->setObjectName(QStringLiteral("cbb2"));
    m_handler->setEditable(true);
    m_handler->setInsertPolicy(QComboBox::NoInsert);
    m_remark = ui::form::edit(bottom, "edt5");
    m_saveButton = ui::form::button(bottom, "btn2", QStringLiteral("保存"));
    m_exitButton = ui::form::button(bottom, "btn3", QStringLiteral("退出"));
    auto *fields = new QGridLayout(bottom);
    fields->addWidget(ui::form::label(bottom, "lbl7", QStringLiteral("应退金额：")), 0, 0);
    fields->addWidget(m_payable, 0, 1);
    fields->addWidget(ui::form::label(bottom, "lbl8", QStringLiteral("实退金额：")), 0, 2);
    fields->addWidget(m_refunded, 0, 3);
    fields->addWidget(ui::form::label(bottom, "lbl9", QStringLiteral("经办人：")), 0, 4);
    fields->addWidget(m_handler, 0, 5);
    fields->addWidget(ui::form::label(bottom, "lbl10", QStringLiteral("备    注：")), 1, 0);
    fields->addWidget(m_remark, 1, 1, 1, 3);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_saveButton);
    buttons->addWidget(m_exitButton);
    fields->addLayout(buttons, 1, 4, 1, 2);

    auto *box = new QVBoxLayout(page);
    box->addLayout(numberRow);
    box->addWidget(basics);
    box->addLayout(lineButtons);
    box->addWidget(m_linesGrid, 1);
    box->addWidget(bottom);

    connect(m_supplierButton, &QPushButton::clicked, this, [this] {
        auto *picker = new SupplierPicker(this);
        picker->setOpener(SupplierPicker::Opener::PurchaseReturn);
        ui::showModal(picker);
    });
    connect(m_addButton, &QPushButton::clicked, this, &PurchaseReturnWindow::addGoods);
    connect(m_wholeButton, &QPushButton::clicked, this, &PurchaseReturnWindow::chooseReceipt);
    connect(m_editButton, &QPushButton::clicked, this, &PurchaseReturnWindow::editCurrentLine);
    connect(m_deleteButton, &QPushButton::clicked, this, &PurchaseReturnWindow::deleteCurrentLine);
    connect(m_printButton, &QPushButton::clicked, this, &PurchaseReturnWindow::printLines);
    connect(m_saveButton, &QPushButton::clicked, this, &PurchaseReturnWindow::save);
    connect(m_exitButton, &QPushButton::clicked, this, &PurchaseReturnWindow::reject);
    // Activating a row adds further goods rather than editing that row, and does nothing while a
    // whole receipt is being returned.
    connect(m_linesGrid, &grid::DataGrid::rowActivated, this, [this](int) {
        if (m_mode == Mode::LineReturn)
            addGoods();
    });
    // A double click on an empty list adds goods as well.
    m_linesGrid->view()->viewport()->installEventFilter(this);
}

void PurchaseReturnWindow::buildQueryTab(QWidget *page)
{
    auto *panel = new QFrame(page);
    panel->setObjectName(QStringLiteral("pnl1"));
    m_conditionButton =
        ui::form::pictureButton(panel, "btn10", QStyle::SP_FileDialogContentsView, QStringLiteral("条件搜索"));
    m_queryExitButton = ui::form::pictureButton(panel, "btn9", QStyle::SP_DialogCloseButton, QStringLiteral("退出"));
    auto *top = new QHBoxLayout(panel);
    top->addWidget(m_conditionButton);
    top->addWidget(m_queryExitButton);
    top->addSpacing(16);
    const lists::PeriodBar bar =
        lists::periodBar(panel, top,
                         {"lbl11", QStringLiteral("从："), "dtp2", "lbl12", QStringLiteral("至："), "dtp3", "lbl13",
                          QStringLiteral("按供货商搜索："), "edt4", "btn12", "btn11"});
    m_from = bar.from;
    m_to = bar.to;
    m_querySupplier = bar.box;
    m_querySupplierButton = bar.pick;
    m_querySupplierButton->setToolTip(QStringLiteral("选择供货商"));
    m_searchButton = bar.search;

    m_returns = new lists::QueryGrid(page, "dbgrdh2",
                                     lists::returnDocumentColumns("thrq", "ghsmc", "供货商名称", " 合计 %1 项"));
    // The keys are the result columns of the query in showReturnLines; renaming one there means
    // renaming it here too.
    m_returnLines = new lists::QueryGrid(page, "dbgrdh3",
                                         {{"spid", "商品编号", nullptr, Footer::Text, " 合计"},
                                          {"spmc", "商品名称"},
                                          {"dw", "单位"},
                                          {"dj", "单价", "0.##"},
                                          {"sl", "数量", "0.##", Footer::Sum},
                                          {"zje", "总金额", "0.##", Footer::Sum},
                                          {"ggxh", "规格型号"},
                                          {"ys", "颜色"}});
    auto *box = new QVBoxLayout(page);
    box->addWidget(panel);
    box->addWidget(m_returns->grid(), 3);
    box->addWidget(ui::form::label(page, "lbl14", QStringLiteral("退货单商品明细：")));
    box->addWidget(m_returnLines->grid(), 2);

    connect(m_conditionButton, &QPushButton::clicked, this, [this] {
        ui::showModal(new PurchaseConditionSearch(PurchaseConditionSearch::Opener::PurchaseReturn, this, this));
    });
    connect(m_queryExitButton, &QPushButton::clicked, this, &PurchaseReturnWindow::reject);
    connect(m_querySupplierButton, &QPushButton::clicked, this, [this] {
        auto *picker = new SupplierPicker(this);
        picker->setOpener(SupplierPicker::Opener::PurchaseReturnQuery);
        ui::showModal(picker);
    });
    connect(m_searchButton, &QPushButton::clicked, this, &PurchaseReturnWindow::searchReturns);
    // The lower grid follows the upper one through this signal, so moving to another return loads
    // its goods without a further click.
    connect(m_returns, &lists::QueryGrid::currentRowChanged, this, &PurchaseReturnWindow::showReturnLines);
}

bool PurchaseReturnWindow::eventFilter(QObject *watched, QEvent *event)
{
    // A double click on the lines adds goods to a line return (also on an empty list).
    if (watched == m_linesGrid->view()->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        if (m_mode == Mode::LineReturn)
            addGoods();
        // The double click is swallowed in every mode, so the table view doesn't handle it as well
        // and a single double click can't open the goods dialog a second time through row
        // activation.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// One try block covers the number and both lists, so a failure skips whatever follows it, but the
// window still opens. The date is set before the block and doesn't depend on the database.
void PurchaseReturnWindow::fillLists()
{
    m_date->setDate(sys::Clock::today());
    try {
        db::Connection &c = connection();
        m_number->setText(shop::previewDocumentNumber(c, shop::documents::PurchaseReturn));
        for (const db::Row &row : db::readAll(c, QStringLiteral("SELECT ckmc FROM ckxx ORDER BY id")))
            m_warehouse->addItem(row.text(QStringLiteral("ckmc")));
        // A combo box selects its first entry when it is filled. Clearing the selection leaves the
        // box blank, so save can insist on a deliberate choice; the handler box is treated the
        // same way.
        m_warehouse->setCurrentIndex(-1);
        for (const db::Row &row :
             db::readAll(c, QStringLiteral("SELECT ygmc FROM ygxx WHERE ygmc IS NOT NULL ORDER BY id")))
            m_handler->addItem(row.text(QStringLiteral("ygmc")));
        m_handler->setCurrentIndex(-1);
    } catch (const db::Error &) {
        ui::message(this, ui::Icon::Information, QStringLiteral("提示"),
                    QStringLiteral("错误号：0x300001\n\n发生错误，请重试或将错误号发送至：\n") +
                        shop::supportAddress() + QStringLiteral(" 给您带来的不便深表歉意。"));
    }
}

// Going to LineReturn drops the held receipt and makes adding possible again. Any other mode
// leaves m_receipt as it is, and showLines then lists its lines, or none if no receipt is held.
void PurchaseReturnWindow::setMode(Mode mode)
{
    m_mode = mode;
    if (mode == Mode::LineReturn) {
        m_receipt.reset();
        m_addButton->setEnabled(true);
    }
    showLines();
}

void PurchaseReturnWindow::returnReceipt(Mode mode, const purchasing::ReturnedReceipt &receipt)
{
    // In LineReturn showLines would read tmp and ignore m_receipt, so that mode is turned into
    // ListedReceipt; other modes are kept as passed.
    m_mode = mode == Mode::LineReturn ? Mode::ListedReceipt : mode;
    m_receipt = receipt;
    // The receipt's supplier and warehouse; the operator may choose others.
    m_supplier->setText(receipt.supplier);
    m_warehouse->setEditText(receipt.warehouse);
    // A whole receipt is returned as it stands, so adding is blocked while it is loaded. The
    // button comes back through setMode(LineReturn) or once save has asked its question.
    m_addButton->setEnabled(false);
    showLines();
}

QString PurchaseReturnWindow::returnNumber() const
{
    return m_number->text();
}

QDate PurchaseReturnWindow::returnDate() const
{
    return m_date->date();
}

void PurchaseReturnWindow::reloadLines()
{
    showLines();
}

// Rebuilds the list from the source that fits the mode. Entry i of m_lineRows always describes
// grid row i, which editing and deleting rely on when they look up the current row.
void PurchaseReturnWindow::showLines()
{
    QVector<Line> rows;
    if (m_mode == Mode::LineReturn) {
        try {
            for (const db::Row &r : db::readAll(connection(),
                                                QStringLiteral("SELECT idate, spid, spmc, dw, ggxh, ys, sccs, jj, sl, "
                                                               "zje FROM tmp WHERE dh = :dh ORDER BY rowid"),
                                                {{QStringLiteral("dh"), m_number->text()}}))
                rows.append({r.text(QStringLiteral("idate")), r.text(QStringLiteral("spid")),
                             r.text(QStringLiteral("spmc")), r.text(QStringLiteral("dw")),
                             r.text(QStringLiteral("ggxh")), r.text(QStringLiteral("ys")),
                             r.text(QStringLiteral("sccs")), r.number(QStringLiteral("jj")),
                             r.number(QStringLiteral("sl")), r.number(QStringLiteral("zje"))});
        } catch (const db::Error &e) {
            ui::error(this, e.message());
        }
    } else if (m_receipt) {
        // Receipt lines get a blank idate and maker. The blank idate does no harm, since editing
        // and deleting, the two actions that use it to find a line, are refused outside
        // LineReturn.
        for (const purchasing::ReturnedReceiptLine &l : std::as_const(m_receipt->lines))
            rows.append({{}, l.spid, l.spmc, l.dw, l.ggxh, l.ys, {}, l.dj, l.sl, l.zje});
    }
    // Read before the rows are removed, because emptying the model loses the current row.
    const int current = m_linesGrid->currentRow();
    m_lineRows = rows;
    m_lines->removeRows(0, m_lines->rowCount());
    for (const Line &l : std::as_const(m_lineRows)) {
        QList<QStandardItem *> items;
        // The values must stay in LineColumn order, since the alignment below and the footers
        // address cells by those positions. Numbers are stored as numbers, not as formatted text.
        for (const QVariant &v : {QVariant(l.spmc), QVariant(l.dw), QVariant(l.ggxh), QVariant(l.ys), QVariant(l.dj),
                                  QVariant(l.sl), QVariant(l.zje), QVariant(l.spid), QVariant(l.sccs)}) {
            auto *item = new QStandardItem;
            item->setData(v, Qt::DisplayRole);
            item->setEditable(false);
            items << item;
        }
        for (int c : {Price, Quantity, Amount})
            items[c]->setData(int(Qt::AlignRight | Qt::AlignVCenter), Qt::TextAlignmentRole);
        m_lines->appendRow(items);
    }
    // Keeps the operator near the same place. After deleting the last of five lines the old row 4
    // is clamped to 3; with no earlier row, -1 becomes 0. An empty list is skipped, as its upper
    // bound would be -1, below the lower one.
    if (!m_lineRows.isEmpty())
        m_linesGrid->setCurrentRow(std::clamp(current, 0, int(m_lineRows.size()) - 1));
    recalculateTotals();
}

int PurchaseReturnWindow::lineCount() const
{
    return int(m_lineRows.size());
}

// The footer has to be refreshed first, since its text is the total used here. The refunded amount
// is reset to the payable amount each time, so a different refund typed by the operator lasts only
// until the lines are next shown.
void PurchaseReturnWindow::recalculateTotals()
{
    m_linesGrid->refreshFooter();
    m_payable->setText(m_linesGrid->footerText(Amount));
    m_refunded->setText(m_payable->text());
}

void PurchaseReturnWindow::addGoods()
{
    // Adding goods during a whole-receipt return changes to a line return: setMode drops the
    // receipt and its lines leave the list before the dialog opens.
    if (m_mode != Mode::LineReturn)
        setMode(Mode::LineReturn);
    ui::showModal(new ReturnGoodsSearch(lists::ReturnKind::Purchase, this, this));
    showLines();
}

void PurchaseReturnWindow::chooseReceipt()
{
    // Changing the mode with working lines present would hide them while their rows stayed in tmp,
    // so the operator has to clear the list first. A receipt already loaded is refused in the same
    // way.
    if (lineCount() > 0) {
        hint(this, QStringLiteral("当前正在进行退货，不能选择整单退货。"));
        return;
    }
    m_mode = Mode::ListedReceipt;
    m_receipt.reset();
    auto *list = new ReceiptListWindow(this);
    // Connected before the list is shown, because the choice arrives while that window is open.
    connect(list, &ReceiptListWindow::receiptChosen, this,
            [this](const purchasing::ReturnedReceipt &receipt) { returnReceipt(Mode::ListedReceipt, receipt); });
    ui::showModal(list);
    // returnReceipt has already shown the lines if a receipt was chosen. This call covers closing
    // the list without a choice, which leaves ListedReceipt with no receipt and so an empty list;
    // adding goods then switches back to LineReturn.
    showLines();
}

void PurchaseReturnWindow::editCurrentLine()
{
    const int row = m_linesGrid->currentRow();
    if (lineCount() == 0 || row < 0)
        return;
    if (m_mode != Mode::LineReturn) {
        hint(this, QStringLiteral("不能修改整单退货商品。"));
        return;
    }
    const Line &l = m_lineRows.at(row);
    // The working line is identified by the return number together with its idate, so both go to
    // the editor along with the values to show.
    const LineEditor::Line line{m_number->text(), l.idate, l.spid, l.spmc, l.dw, l.ggxh, l.dj, l.sl};
    ui::showModal(new LineEditor(LineEditor::Opener::PurchaseReturn, line, lines::Direction::StockOut,
                                 lines::PriceColumn::Purchase, this));
    showLines();
}

void PurchaseReturnWindow::deleteCurrentLine()
{
    const int row = m_linesGrid->currentRow();
    if (lineCount() == 0 || row < 0)
        return;
    if (m_mode != Mode::LineReturn) {
        hint(this, QStringLiteral("不能删除整单退货商品。"));
        return;
    }
    // A copy, not a reference: the question below runs its own event loop, and the line must stay
    // the one that was asked about even if m_lineRows is refilled meanwhile.
    const Line l = m_lineRows.at(row);
    if (!askOk(this, QStringLiteral("确认删除商品%1吗？").arg(l.spmc)))
        return;
    try {
        // Uses the same StockOut direction as editing and giving up lines, since all three act on
        // the same working rows. On failure the method returns before the list is read again.
        lines::deleteLine(connection(), m_number->text(), l.idate, lines::Direction::StockOut);
    } catch (const db::Error &) {
        hint(this, QStringLiteral("Error Code: 0x30786"));
        return;
    }
    showLines();
}

// The job is made from the grid itself, so it works alike for line returns and whole receipts and
// prints the lines as they are currently listed.
void PurchaseReturnWindow::printLines()
{
    grid::PrintJob job = grid::GridPrint::jobFor(m_linesGrid);
    job.title = QStringLiteral("采购退货商品清单");
    job.dateText = QStringLiteral("退货日期:") + dayText(m_date->date());
    job.rightText = QStringLiteral("打印日期:") + grid::GridPrint::today();
    grid::GridPrint::preview(this, job);
}

// The checks run in a fixed order and stop at the first gap: lines, supplier, warehouse, handler.
// Names made only of spaces count as missing.
void PurchaseReturnWindow::save()
{
    if (lineCount() == 0) {
        hint(this, QStringLiteral("还没有选择退货商品。"));
        return;
    }
    if (m_supplier->text().trimmed().isEmpty()) {
        hint(this, QStringLiteral("请选择供货商。"));
        return;
    }
    if (m_warehouse->currentText().trimmed().isEmpty()) {
        hint(this, QStringLiteral("请选择仓库。"));
        return;
    }
    if (m_handler->currentText().trimmed().isEmpty()) {
        hint(this, QStringLiteral("请选择经办人。"));
        return;
    }
    const bool confirmed = askOk(this, QStringLiteral("确认退货吗？"));
    // Done before the answer is looked at, so adding is possible again even after a cancel. If a
    // receipt is still loaded then, pressing the button drops it through addGoods.
    m_addButton->setEnabled(true);
    if (!confirmed)
        return;

    // Everything is taken from the controls, so a supplier or warehouse changed after a receipt
    // was loaded is the one saved. The two amounts are passed as the text in their boxes.
    purchasing::ReturnEntry entry;
    entry.number = m_number->text();
    entry.supplier = m_supplier->text();
    entry.warehouse = m_warehouse->currentText();
    entry.handler = m_handler->currentText();
    entry.date = m_date->date();
    entry.payable = m_payable->text();
    entry.refunded = m_refunded->text();
    entry.remark = m_remark->text();
    entry.operatorName = shop::currentOperator();
    // The mode decides which routine runs: a line return is saved by its own number, a whole
    // return also needs the number of the receipt being returned.
    const shop::SaveResult saved =
        m_mode == Mode::LineReturn
            ? purchasing::saveLineReturn(connection(), entry)
            : purchasing::saveWholeReturn(connection(), entry, m_receipt ? m_receipt->number : QString());
    // A failed save leaves the number, lines and boxes as they are, so the operator can correct
    // the entry and try again.
    if (!saved.ok()) {
        ui::information(this, saved.message);
        return;
    }
    // Ready for the next return in the same mode, with the same supplier, warehouse, handler and date.
    m_receipt.reset();
    try {
        // The new number must be in place before showLines, which in LineReturn looks for working
        // lines under it. If fetching it fails, the error is shown but the return just saved still
        // counts as done.
        m_number->setText(shop::previewDocumentNumber(connection(), shop::documents::PurchaseReturn));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
    showLines();
    // Cleared after showLines, because that call writes the totals of the now current list into
    // both amount boxes; in the other order they would be filled again.
    for (QLineEdit *box : {m_payable, m_refunded, m_remark})
        box->clear();
    // Reports the number given back by the save, since m_number may already show the next one.
    hint(this, QStringLiteral("单号：%1 退货完成。").arg(saved.number));
}

// Returns true when the window may close. An empty list needs no question. A whole receipt needs
// only the operator's yes, as its lines are held in memory; a line return must also have its tmp
// rows discarded, and if that fails the window stays open.
bool PurchaseReturnWindow::giveUpLines()
{
    if (lineCount() == 0)
        return true;
    if (ui::message(this, ui::Icon::Information, QStringLiteral("提示"),
                    QStringLiteral("列表中已有退货商品，确定放弃退货吗？"), ui::Buttons::YesNo) != ui::Answer::Yes)
        return false;
    if (m_mode != Mode::LineReturn)
        return true;
    try {
        lines::discardLines(connection(), m_number->text(), lines::Which::All, lines::Direction::StockOut);
    } catch (const db::Error &) {
        hint(this, QStringLiteral("错误号：0x3000A6\n\n请重试或将错误号发送到 ") + shop::supportAddress());
        return false;
    }
    return true;
}

// Both exit buttons call this, and QDialog sends Esc and the close box here as well, so none of
// these ways out skips the question about remaining lines.
void PurchaseReturnWindow::reject()
{
    if (giveUpLines())
        QDialog::reject();
}

// Index 1 is the query tab, added second in the constructor. The period returns to the start of
// this month through today at each visit, replacing dates chosen earlier; the results already
// listed are left alone.
void PurchaseReturnWindow::showQueryTab(int index)
{
    if (index != 1)
        return;
    m_from->setDate(lists::monthStart(sys::Clock::today()));
    m_to->setDate(sys::Clock::today());
}

void PurchaseReturnWindow::searchReturns()
{
    lists::Statement list;
    // Example for the computed columns: 100 due and 80 refunded are stored as -100 and -80, so
    // qkje is -20 and yhje 0. With 120 refunded, -100 is above -120, so qkje is 0 and yhje 20. The
    // inner joins leave out a return whose supplier, warehouse or handler row is missing.
    list.sql = QString::fromUtf8(kReturns);
    list.params = {{QStringLiteral("djlx"), QStringLiteral("采购退货")},
                   {QStringLiteral("D1"), dayText(m_from->date())},
                   {QStringLiteral("D2"), dayText(m_to->date())}};
    // An empty box means all suppliers; otherwise the name must match exactly, not in part. The
    // value is bound as a parameter, so quotes in a name can't break the statement.
    if (!m_querySupplier->text().isEmpty()) {
        list.sql += QStringLiteral(" AND ghsxx.ghsmc = :ghs");
        list.params.append({QStringLiteral("ghs"), m_querySupplier->text()});
    }
    // Returns of the same day are put in rowid order, which keeps their sequence the same from one
    // search to the next. The load below names the same two sort columns, rowid under its alias
    // row_key.
    list.sql += QStringLiteral(" ORDER BY thd.thrq, thd.rowid");
    try {
        m_returns->load(list, {QStringLiteral("thrq"), QStringLiteral("row_key")});
    } catch (const db::Error &e) {
        ui::error(this, e.message());
        return;
    }
    // With no return to select, the goods of an earlier search must not stay in the lower grid.
    if (!m_returns->hasRows())
        m_returnLines->clear();
}

// A negative row means no return is selected, and the goods are cleared. Otherwise the row's id
// selects them from thsp; name, unit, model and colour come from the goods table spxx, while
// price, quantity and amount are those stored with the return.
void PurchaseReturnWindow::showReturnLines(int row)
{
    if (row < 0) {
        m_returnLines->clear();
        return;
    }
    try {
        m_returnLines->load({QStringLiteral("SELECT thsp.spid, spxx.spmc, spxx.dw, thsp.dj, thsp.sl, thsp.zje, "
                                            "spxx.ggxh, spxx.ys FROM thsp INNER JOIN spxx ON thsp.spid = spxx.id "
                                            "WHERE thsp.thid = :thid ORDER BY thsp.id"),
                             {{QStringLiteral("thid"), m_returns->value(row, QStringLiteral("id"))}}});
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

// Puts the result of a ready-made statement into the same grid that searchReturns fills. The
// statement has to deliver an id column, because showReturnLines reads it from the selected row to
// find the goods.
void PurchaseReturnWindow::showPurchaseDocuments(const purchasing::Statement &statement)
{
    m_returns->load(statement);
}
