/*
 * Shows purchase documents for a filter in an upper grid and the goods lines of the current one in
 * a lower grid. search() gathers the controls into a filter and loads the documents; the upper
 * grid then signals its current row, and showLines() loads the lines for it. The first list
 * therefore brings its lines without a click. The name boxes and the period are filled at the
 * first show, while the documents wait for the search button. Printing covers the upper grid only.
 */
#include "backoffice/statistics/employee_purchase_statistics_window.h"
#include "backoffice/partners/supplier_picker.h"
#include "backoffice/shared/query_controls.h"
#include "backoffice/shared/query_grid.h"
#include "backoffice/statistics/logic/purchase_statistics.h"
#include "backoffice/statistics/statistics_controls.h"
#include "platform/db/error.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/msg.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

using grid::Footer;

EmployeePurchaseStatisticsWindow::EmployeePurchaseStatisticsWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form22"));
    setWindowTitle(QStringLiteral("员工采购统计"));
    auto *group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("grp1"));
    m_supplier = ui::form::edit(group, "edt1");
    m_pick = ui::form::pictureButton(group, "btn3", QStyle::SP_FileDialogContentsView, QStringLiteral("选择供货商"));
    m_warehouse = statistics::nameList(group, "cbb1");
    m_employee = statistics::nameList(group, "cbb2");
    m_kind = statistics::nameList(group, "cbb3");
    // The order is part of the logic: search() casts the chosen index straight to
    // EmployeePurchaseKind. 退货单 is index 2, so it must stay third as long as the enum gives
    // returns the value 2.
    m_kind->addItems(
        {QStringLiteral("所有单据"), QStringLiteral("进货单"), QStringLiteral("退货单"), QStringLiteral("付款单")});
    m_from = lists::dateEdit(group, "dtp1");
    m_to = lists::dateEdit(group, "dtp2");
    m_search = ui::form::button(group, "btn4", QStringLiteral("查找"));
    m_print = ui::form::pictureButton(group, "btn6", QStyle::SP_FileDialogDetailedView, QStringLiteral("打印单据"));
    m_close = ui::form::pictureButton(group, "btn7", QStyle::SP_DialogCloseButton, QStringLiteral("返回主界面"));

    auto *fields = new QGridLayout(group);
    fields->addWidget(new QLabel(QStringLiteral("供货商："), group), 0, 0);
    fields->addLayout(statistics::boxWithPicker(m_supplier, m_pick), 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("仓库："), group), 0, 2);
    fields->addWidget(m_warehouse, 0, 3);
    fields->addWidget(new QLabel(QStringLiteral("员工："), group), 0, 4);
    fields->addWidget(m_employee, 0, 5);
    fields->addWidget(new QLabel(QStringLiteral("单据类型："), group), 0, 6);
    fields->addWidget(m_kind, 0, 7);
    fields->addWidget(new QLabel(QStringLiteral("采购时间："), group), 1, 0);
    fields->addLayout(statistics::periodRow(group, m_from, m_to), 1, 1);
    fields->addWidget(m_search, 1, 3);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_print);
    buttons->addWidget(m_close);
    fields->addLayout(buttons, 1, 7);

    // The count takes its text from the pattern, so 12 documents show as 单据合计：12. The two sums
    // have no pattern of their own. All three are worked out over the whole list, not just the
    // rows read so far.
    m_documents = new lists::QueryGrid(this, "dbgrdh1",
                                       {{"rq", "单据日期", nullptr, Footer::Count, "单据合计：%1"},
                                        {"ygmc", "员工名称"},
                                        {"ywlx", "业务类型"},
                                        {"dh", "单号"},
                                        {"yfje", "应付金额", "0.##", Footer::Sum},
                                        {"sfje", "实付金额", "0.##", Footer::Sum},
                                        {"ckmc", "仓库"},
                                        {"ghsmc", "供货商"},
                                        {"czy", "操作员"},
                                        {"bz", "备注"}});
    m_lines = new lists::QueryGrid(this, "dbgrdh2",
                                   {{"id", "商品编号", nullptr, Footer::Count, "单据合计: %1"},
                                    {"spmc", "商品名称"},
                                    {"dw", "单位"},
                                    {"jj", "单价", "0.##"},
                                    {"sl", "数量", "0.##", Footer::Sum},
                                    {"zje", "总金额", "0.##", Footer::Sum},
                                    {"ggxh", "规格"},
                                    {"ys", "颜色"}});
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    // The stretch factors share the spare height 3 to 2 between documents and lines.
    layout->addWidget(m_documents->grid(), 3);
    layout->addWidget(new QLabel(QStringLiteral("单据详情："), this));
    layout->addWidget(m_lines->grid(), 2);
    setFixedSize(980, 640);

    connect(m_pick, &QPushButton::clicked, this, &EmployeePurchaseStatisticsWindow::pickSupplier);
    connect(m_search, &QPushButton::clicked, this, &EmployeePurchaseStatisticsWindow::search);
    connect(m_print, &QPushButton::clicked, this, &EmployeePurchaseStatisticsWindow::print);
    connect(m_close, &QPushButton::clicked, this, &QDialog::close);
    // QueryGrid sends this signal from inside load() as well as when the user moves, so
    // showLines() also runs in the middle of search(), before the footers of the documents are
    // worked out.
    connect(m_documents, &lists::QueryGrid::currentRowChanged, this, &EmployeePurchaseStatisticsWindow::showLines);
}

void EmployeePurchaseStatisticsWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        // Set before the preparation, so that a further show event during its message box does not
        // start it again.
        m_shown = true;
        prepareFirstShow();
    }
}

void EmployeePurchaseStatisticsWindow::prepareFirstShow()
{
    // The period needs no database and is set first, so it stands even when the names cannot be
    // read.
    statistics::startAtThisMonth(m_from, m_to);
    // One try covers both boxes: if the warehouses fail, the employees are not queried either, and
    // a single message reports it.
    try {
        lists::fillNames(m_warehouse, QStringLiteral("所有仓库"), QStringLiteral("SELECT ckmc FROM ckxx"));
        lists::fillNames(m_employee, QStringLiteral("所有员工"), QStringLiteral("SELECT ygmc FROM ygxx"));
    } catch (const db::Error &) {
        ui::information(this, QStringLiteral("Error Code: 0x220001"));
    }
}

void EmployeePurchaseStatisticsWindow::pickSupplier()
{
    statistics::pickSupplier(this, int(SupplierPicker::Opener::EmployeePurchaseStatistics), m_supplier);
}

void EmployeePurchaseStatisticsWindow::search()
{
    // The values are matched to the filter by position. Warehouse and employee both come from
    // chosenName(), so swapping them would still compile and would filter by the wrong box.
    // GoodsPurchaseFilter takes its two names the other way round.
    const statistics::EmployeePurchaseFilter filter{
        m_from->date(),
        m_to->date(),
        m_supplier->text(),
        lists::chosenName(m_warehouse),
        lists::chosenName(m_employee),
        static_cast<statistics::EmployeePurchaseKind>(m_kind->currentIndex())};
    // When the statement does not open, the earlier documents stay on screen. When only the footer
    // fails, the new rows are already shown and their counts and sums stay blank; the message is
    // the same.
    try {
        m_documents->load(statistics::employeePurchaseDocuments(filter));
    } catch (const db::Error &) {
        ui::information(this, QStringLiteral("Error Code: 0x220002"));
    }
}

void EmployeePurchaseStatisticsWindow::showLines(int row)
{
    // An empty list signals -1, and then there is no document to look up.
    if (row < 0)
        return;
    // The business type goes along with the number, as the choice of statement depends on both.
    const lists::Statement lines =
        statistics::employeePurchaseLines(m_documents->value(row, QStringLiteral("ywlx")).toString(),
                                          m_documents->value(row, QStringLiteral("dh")).toString());
    // An empty statement stands for a document without goods lines, such as a payment voucher;
    // running it would only raise an error.
    if (lines.sql.isEmpty())
        return;
    // Caught here and not left to the caller: since this also runs inside the load of the
    // documents, an error let out would cut that load short before its footers and be reported as
    // a failed search.
    try {
        m_lines->load(lines);
    } catch (const db::Error &e) {
        // Shown: a list that silently kept another document's lines would mislead.
        ui::error(this, e.message());
    }
}

void EmployeePurchaseStatisticsWindow::print()
{
    statistics::previewGrid(this, m_documents->grid(), QStringLiteral("员工采购单"),
                            QStringLiteral("业务时间:") + statistics::periodText(m_from->date(), m_to->date()),
                            QStringLiteral("报表时间:"), false);
}
