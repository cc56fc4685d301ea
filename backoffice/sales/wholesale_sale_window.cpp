/*
 * Turns the shared sale window into the wholesale one by adding its labels, a printed document and
 * the checks before a save. save() takes the entry once, has the parties resolved, reads both
 * amounts, asks for confirmation if wanted, and only then hands the entry to runSave(). A refusal,
 * a database error or an answer other than yes ends it before that. The m_printFirst box is kept
 * in the settings file and also decides how printDocument() puts out its job.
 */
#include "backoffice/sales/wholesale_sale_window.h"
#include "backoffice/core/logic/data_module.h"
#include "backoffice/shared/query_grid.h"
#include "platform/db/error.h"
#include "platform/grid/datagrid.h"
#include "platform/grid/gridprint.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/msg.h"
#include "platform/ui/numedit.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableView>

using sales::Field;

WholesaleSaleWindow::WholesaleSaleWindow(QWidget *parent)
    : SaleWindow(sales::SaleKind::Wholesale,
                 {QStringLiteral("config.ini"), QStringLiteral("savedlg"), QStringLiteral("确认删除商品 %1 吗？"),
                  QStringLiteral("错误号: 0x080001")},
                 parent)
{
    setObjectName(QStringLiteral("Form8"));
    // Runs before the base window's buttons, boxes and rows are adjusted below.
    buildWindow(QStringLiteral("批发销售"));
    m_addGoods->setText(QStringLiteral("添加商品"));
    m_saveButton->setText(QStringLiteral("确定"));
    m_exitButton->setText(QStringLiteral("退出"));
    ui::makeNumeric(m_payable);
    // Never filled nor saved here.
    m_reference->setReadOnly(true);
    m_printButton = ui::form::button(this, "btn5", QStringLiteral("打印单据"));
    m_topRow->addWidget(m_printButton);
    m_topRow->addStretch(1);
    m_printFirst = ui::form::check(this, "chk2", QStringLiteral("保存前打印单据"));
    // Restored before toggled is connected, so that reading the stored value does not write it
    // straight back.
    m_printFirst->setChecked(sales::readSaleFlag(m_texts.settingsFile, QStringLiteral("pfprint"), false));
    m_bottomRow->insertWidget(0, m_confirmFirst);
    m_bottomRow->insertWidget(1, m_printFirst);

    connect(m_saveButton, &QPushButton::clicked, this, &WholesaleSaleWindow::save);
    connect(m_printButton, &QPushButton::clicked, this, &WholesaleSaleWindow::printDocument);
    connect(m_printFirst, &QCheckBox::toggled, this,
            [this](bool on) { sales::writeSaleFlag(m_texts.settingsFile, QStringLiteral("pfprint"), on); });
}

void WholesaleSaleWindow::printDocument()
{
    // The printout leaves out the colour, the goods number and the manufacturer.
    grid::DataGrid *lines = m_lines->grid();
    QTableView *view = lines->view();
    // Hidden only while jobFor() reads the grid, then shown again, so the entry list on screen
    // keeps all its columns. The job has to be made between the two loops.
    const int hidden[] = {m_lines->columnOf(QStringLiteral("ys")), m_lines->columnOf(QStringLiteral("spid")),
                          m_lines->columnOf(QStringLiteral("sccs"))};
    for (int column : hidden)
        view->setColumnHidden(column, true);
    grid::PrintJob job = grid::GridPrint::jobFor(lines);
    for (int column : hidden)
        view->setColumnHidden(column, false);

    const DataModule *data = DataModule::instance();
    job.title = data->companyName + QStringLiteral("批发销售单");
    job.dateText = QStringLiteral("销售日期:") + QLocale().toString(m_date->date(), QLocale::ShortFormat);
    job.rightText = QStringLiteral("单号:") + documentNumber();
    job.pageFooter.clear();
    job.pageFooterLeft =
        QStringLiteral("联系电话：") + data->companyPhone + QStringLiteral("\n\r联系地址：") + data->companyAddress;
    job.pageFooterRight = QStringLiteral("第 &[Page] / &[Pages] 页");
    // Applies to the print button too: with the box ticked, it prints at once instead of opening
    // the preview.
    if (m_printFirst->isChecked())
        grid::GridPrint::printDirect(this, job);
    else
        grid::GridPrint::preview(this, job);
}

// Checks in a fixed order and stops at the first problem, so the user sees one message at a time.
// Without lines it returns silently.
void WholesaleSaleWindow::save()
{
    if (!hasLines())
        return;
    // Taken once, so the values that are checked are the same ones that runSave() receives.
    const sales::SaleEntry e = entry();
    sales::Parties parties;
    try {
        // An empty result means that the parties were accepted; a refusal is shown and ends the
        // save.
        if (const std::optional<sales::Refusal> r =
                sales::resolveParties(DataModule::instance()->connection(), e, parties)) {
            refuse(*r);
            return;
        }
    } catch (const db::Error &err) {
        ui::error(this, err.message());
        return;
    }
    const std::optional<double> payable = sales::typedAmount(e.payable);
    if (!payable) {
        refuse(sales::notANumber(Field::Payable, m_kind));
        return;
    }
    const std::optional<double> received = sales::typedAmount(e.received);
    if (!received) {
        refuse(sales::notANumber(Field::Received, m_kind));
        return;
    }
    // Needs both amounts as numbers, hence its place after the two conversions.
    if (const std::optional<sales::Refusal> r = sales::receivedAboveDue(m_kind, *payable, *received)) {
        refuse(*r);
        return;
    }
    // The question and the printout belong together: the document is printed only after a yes, and
    // before runSave(). With this box off, the save goes ahead without either.
    if (m_confirmFirst->isChecked()) {
        if (ui::message(this, ui::Icon::Information, QStringLiteral("提示"), QStringLiteral("确认保存数据吗？"),
                        ui::Buttons::YesNo) != ui::Answer::Yes)
            return;
        if (m_printFirst->isChecked())
            printDocument();
    }
    runSave(e);
}

void WholesaleSaleWindow::afterSave()
{
    // The remark and the other entries stay for the next sale.
}
