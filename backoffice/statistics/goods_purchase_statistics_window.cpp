/*
 * Lists purchased and returned goods line by line for a filter, in a single grid with a count and
 * sums at its foot. The first show sets the period and fills the name boxes; after that each press
 * of the search button reads all controls afresh into a filter and loads the statement made from
 * it. Nothing is listed until then. A failed search empties the grid, and printing hands the same
 * grid to the preview with the period as a heading.
 */
#include "backoffice/statistics/goods_purchase_statistics_window.h"
#include "backoffice/partners/supplier_picker.h"
#include "backoffice/shared/query_controls.h"
#include "backoffice/shared/query_grid.h"
#include "backoffice/statistics/logic/purchase_statistics.h"
#include "backoffice/statistics/statistics_controls.h"
#include "common/errors.h"
#include "common/search_text.h"
#include "platform/db/error.h"
#include "platform/grid/gridprint.h"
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

GoodsPurchaseStatisticsWindow::GoodsPurchaseStatisticsWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form21"));
    setWindowTitle(QStringLiteral("商品采购统计"));
    auto *group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("grp1"));
    m_supplier = ui::form::edit(group, "edt1");
    m_pick = ui::form::pictureButton(group, "btn3", QStyle::SP_FileDialogContentsView, QStringLiteral("选择供货商"));
    m_handler = statistics::nameList(group, "cbb1");
    m_warehouse = statistics::nameList(group, "cbb2");
    m_kind = statistics::nameList(group, "cbb3");
    // search() casts the index of the chosen entry to GoodsPurchaseKind, so the entries must keep
    // the order of the enum: 所有单据 is 0, 进货单 1 and 退货单 2. A new kind has to be added in both
    // places.
    m_kind->addItems({QStringLiteral("所有单据"), QStringLiteral("进货单"), QStringLiteral("退货单")});
    m_from = lists::dateEdit(group, "dtp1");
    m_to = lists::dateEdit(group, "dtp2");
    m_goods = ui::form::edit(group, "edt2");
    // The same limit as in the return goods search, which keeps the text within what a search
    // accepts.
    m_goods->setMaxLength(shop::MaxSearchLength);
    m_search = ui::form::button(group, "btn4", QStringLiteral("查找"));
    m_print = ui::form::pictureButton(group, "btn6", QStyle::SP_FileDialogDetailedView, QStringLiteral("打印单据"));
    m_close = ui::form::pictureButton(group, "btn7", QStyle::SP_DialogCloseButton, QStringLiteral("返回主界面"));

    auto *fields = new QGridLayout(group);
    fields->addWidget(new QLabel(QStringLiteral("供货商："), group), 0, 0);
    fields->addLayout(statistics::boxWithPicker(m_supplier, m_pick), 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("经办人："), group), 0, 2);
    fields->addWidget(m_handler, 0, 3);
    fields->addWidget(new QLabel(QStringLiteral("仓  库："), group), 0, 4);
    fields->addWidget(m_warehouse, 0, 5);
    fields->addWidget(new QLabel(QStringLiteral("单据类型："), group), 0, 6);
    fields->addWidget(m_kind, 0, 7);
    fields->addWidget(new QLabel(QStringLiteral("业务时间："), group), 1, 0);
    fields->addLayout(statistics::periodRow(group, m_from, m_to), 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("商品名称或编号："), group), 1, 2);
    fields->addWidget(m_goods, 1, 3, 1, 3);
    fields->addWidget(m_search, 1, 6);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_print);
    buttons->addWidget(m_close);
    fields->addLayout(buttons, 1, 7);

    // The field id carries the document number in this list, whereas the lines grid of the
    // employee statistics uses the same name for the goods code. Quantity and amount are summed
    // over the whole list by the engine, so the totals do not depend on how far the user has
    // scrolled.
    m_lines = new lists::QueryGrid(this, "dbgrdh1",
                                   {{"id", "单号", nullptr, Footer::Count, "单据合计:%1"},
                                    {"rq", "日期"},
                                    {"ghsmc", "供货商"},
                                    {"spmc", "商品名称"},
                                    {"ckmc", "仓库"},
                                    {"dw", "单位"},
                                    {"jj", "单价", "0.##"},
                                    {"sl", "数量", "0.##", Footer::Sum},
                                    {"zje", "总金额", "0.##", Footer::Sum},
                                    {"ggxh", "规格"},
                                    {"ys", "颜色"},
                                    {"ygmc", "经办人"}});
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    // The grid is the only stretched item and takes the height the filter group leaves over.
    layout->addWidget(m_lines->grid(), 1);
    setFixedSize(980, 600);

    connect(m_pick, &QPushButton::clicked, this, &GoodsPurchaseStatisticsWindow::pickSupplier);
    connect(m_search, &QPushButton::clicked, this, &GoodsPurchaseStatisticsWindow::search);
    connect(m_print, &QPushButton::clicked, this, &GoodsPurchaseStatisticsWindow::print);
    connect(m_close, &QPushButton::clicked, this, &QDialog::close);
}

void GoodsPurchaseStatisticsWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the first show prepares the controls. A later show event would otherwise set the period
    // back to its start and discard the dates the user had chosen.
    if (!m_shown) {
        m_shown = true;
        prepareFirstShow();
    }
}

void GoodsPurchaseStatisticsWindow::prepareFirstShow()
{
    // Kept outside the try, as it reads nothing from the database: the dates are ready whatever
    // happens to the names.
    statistics::startAtThisMonth(m_from, m_to);
    try {
        // The handlers come first; if they cannot be read, the warehouses are skipped as well, and
        // the message names both.
        lists::fillNames(m_handler, QStringLiteral("所有员工"), QStringLiteral("SELECT ygmc FROM ygxx"));
        lists::fillNames(m_warehouse, QStringLiteral("所有仓库"), QStringLiteral("SELECT ckmc FROM ckxx"));
    } catch (const db::Error &) {
        ui::information(this, QStringLiteral("Error Code: 0x210001\n\n查询经办人或仓库信息出现错误。"));
    }
}

void GoodsPurchaseStatisticsWindow::pickSupplier()
{
    // The opener value tells the shared picker which window calls it. The box passed along is the
    // one search() reads, and the filter gets its text, not a supplier key.
    statistics::pickSupplier(this, int(SupplierPicker::Opener::GoodsPurchaseStatistics), m_supplier);
}

void GoodsPurchaseStatisticsWindow::search()
{
    // Filled by position, with the handler before the warehouse. Both are names from chosenName(),
    // so an exchange would compile unnoticed and compare each name with the wrong field.
    const statistics::GoodsPurchaseFilter filter{m_from->date(),
                                                 m_to->date(),
                                                 m_supplier->text(),
                                                 lists::chosenName(m_handler),
                                                 lists::chosenName(m_warehouse),
                                                 static_cast<statistics::GoodsPurchaseKind>(m_kind->currentIndex()),
                                                 m_goods->text()};
    try {
        m_lines->load(statistics::goodsPurchaseLines(filter));
    } catch (const db::Error &) {
        // load() keeps the old rows when a statement does not open. They are removed here, before
        // the box appears, so that they are not taken for the answer to the new filter; the
        // employee statistics keep theirs instead.
        m_lines->clear();
        ui::information(this, shop::withSupport(QStringLiteral("错误码: 0x210002"), shop::TwoLineBreaks,
                                                QStringLiteral("数据查询错误，请将上面的错误码发送至:")));
    }
}

void GoodsPurchaseStatisticsWindow::print()
{
    // The preview gets the grid itself, so it prints the list as last loaded, and the statement is
    // not built again from the controls.
    statistics::previewGrid(this, m_lines->grid(), QStringLiteral("商品采购统计"),
                            QStringLiteral("业务范围:") + statistics::periodText(m_from->date(), m_to->date()),
                            QStringLiteral("报表时间:"), false);
}
