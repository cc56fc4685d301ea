/*
 * Records one income or expense entry and maintains the list of types such an entry can have. A
 * single direction, fixed at construction, selects the wording, the type rows read from fylx and
 * the kind of entry saved. The entry dialog fills its lists when first shown, and the last item of
 * its type list opens the types window on top of it. A type added there makes the entry dialog
 * read its lists again, so the new name can be picked at once. Database work for saving, adding
 * and deleting is left to the finance functions, whose result decides whether a window moves on or
 * keeps its input.
 */
#include "backoffice/finance/income_expense_dialog.h"
#include "backoffice/core/logic/data_module.h"
#include "backoffice/finance/finance_boxes.h"
#include "backoffice/shared/query_grid.h"
#include "common/session.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/sys/clock.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/modal.h"
#include "platform/ui/msg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace
{

// Any value other than Income gets the expense wording throughout both windows.
bool isIncome(finance::Direction d)
{
    return d == finance::Direction::Income;
}

// This text is also the item's identity: fillLists appends it, while typeChosen and save recognise
// it by comparing strings. All three must therefore take it from here.
QString addTypeItem(finance::Direction d)
{
    return isIncome(d) ? QStringLiteral("新增收入类型...") : QStringLiteral("新增费用类型...");
}

} // namespace

IncomeExpenseDialog::IncomeExpenseDialog(finance::Direction direction, QWidget *parent)
    : QDialog(parent), m_direction(direction)
{
    const bool income = isIncome(direction);
    setObjectName(income ? QStringLiteral("Form101") : QStringLiteral("Form100"));
    setWindowTitle(income ? QStringLiteral("增加收入") : QStringLiteral("增加费用"));
    m_type = finance::boxes::choiceList(this, "cbb1");
    m_amount = finance::boxes::amountEdit(this, "edt1");
    m_handler = finance::boxes::choiceList(this, "cbb2");
    m_account = finance::boxes::choiceList(this, "cbb3");
    m_remark = ui::form::edit(this, "edt2");
    auto *add = ui::form::button(this, "btn1", QStringLiteral("增加"));
    auto *cancel = ui::form::button(this, "btn2", QStringLiteral("取消"));
    auto *fields = new QGridLayout;
    ui::form::row(fields, 0, income ? QStringLiteral("收入名称：") : QStringLiteral("费用名称："), m_type);
    ui::form::row(fields, 1, income ? QStringLiteral("收入金额：") : QStringLiteral("费用金额："), m_amount);
    ui::form::row(fields, 2, QStringLiteral("经  办 人："), m_handler);
    ui::form::row(fields, 3, income ? QStringLiteral("收款帐户：") : QStringLiteral("付款帐户："), m_account);
    ui::form::row(fields, 4, QStringLiteral("备      注："), m_remark);
    ui::form::layOut(this, finance::boxes::fieldsBox(this, fields, QStringLiteral("增加情况")), {add, cancel}, 320);

    connect(m_type, &QComboBox::activated, this, &IncomeExpenseDialog::typeChosen);
    connect(add, &QPushButton::clicked, this, &IncomeExpenseDialog::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void IncomeExpenseDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Qt sends a show event each time the dialog is shown again, for instance after being
    // minimised; the flag keeps that from refilling the lists and dropping the user's choices.
    if (!m_shown) {
        m_shown = true;
        fillLists();
    }
}

void IncomeExpenseDialog::fillLists()
{
    // The three lists share one try block, so a failure in an earlier query leaves the later lists
    // unfilled.
    try {
        db::Query types(DataModule::instance()->connection(),
                        QStringLiteral("SELECT lxmc FROM fylx WHERE fyfx = :fx ORDER BY id"));
        // fyfx is matched against the numeric value of the enum, so renumbering finance::Direction
        // would select the wrong rows.
        types.bind(QStringLiteral("fx"), static_cast<int>(m_direction));
        types.open();
        // Cleared only once the query has opened; if opening throws, the previous items stay.
        m_type->clear();
        while (types.next())
            m_type->addItem(types.text(QStringLiteral("lxmc")));
        // Added after the stored types: with 3 rows they take indexes 0 to 2 and this item takes
        // 3; with no rows it stands alone at 0.
        m_type->addItem(addTypeItem(m_direction));
        // QComboBox selects the first item put into an empty list by itself. Resetting to -1 makes
        // the user choose a type deliberately.
        m_type->setCurrentIndex(-1);
        finance::boxes::fillChoices(m_handler, QStringLiteral("SELECT id, ygmc FROM ygxx ORDER BY id"));
        finance::boxes::fillChoices(m_account, QStringLiteral("SELECT id, kmmc FROM yhzh ORDER BY id"));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

// Connected to activated, which Qt emits only for user actions, so the index changes made in code
// here and in fillLists don't call it again.
void IncomeExpenseDialog::typeChosen(int index)
{
    if (m_type->itemText(index) != addTypeItem(m_direction))
        return;
    // Deselected before the window opens, so closing it without adding a type doesn't leave the
    // command item standing as the chosen type.
    m_type->setCurrentIndex(-1);
    ui::showModal(new TypesWindow(m_direction, this, this));
}

void IncomeExpenseDialog::save()
{
    finance::IncomeExpenseEntry e;
    e.direction = m_direction;
    // No selection and the command item both become an empty type, so the command's caption is
    // never passed on as a type name.
    e.type = m_type->currentIndex() < 0 || m_type->currentText() == addTypeItem(m_direction) ? QString()
                                                                                             : m_type->currentText();
    e.amount = m_amount->text();
    e.handler = finance::boxes::chosenId(m_handler);
    e.account = finance::boxes::chosenId(m_account);
    e.remark = m_remark->text();
    // Taken at the moment of saving, so a dialog left open past midnight records the new day.
    e.date = sys::Clock::today();
    e.operatorName = shop::currentOperator();
    // The dialog closes only on success; otherwise it stays open with the input intact for another
    // try.
    if (finance::boxes::reportResult(this, finance::saveIncomeExpense(DataModule::instance()->connection(), e)))
        accept();
}

// ---- Form102

TypesWindow::TypesWindow(finance::Direction direction, IncomeExpenseDialog *opener, QWidget *parent)
    : QDialog(parent), m_direction(direction), m_opener(opener)
{
    setObjectName(QStringLiteral("Form102"));
    setWindowTitle(isIncome(direction) ? QStringLiteral("新增收入类型") : QStringLiteral("新增费用类型"));
    auto *add = ui::form::pictureButton(this, "btn3", QStyle::SP_FileDialogNewFolder, QStringLiteral("添加"));
    auto *remove = ui::form::pictureButton(this, "btn2", QStyle::SP_TrashIcon, QStringLiteral("删除"));
    auto *close = ui::form::pictureButton(this, "btn1", QStyle::SP_DialogCloseButton, QStringLiteral("关闭"));
    m_name = ui::form::edit(this, "edt1");
    m_remark = ui::form::edit(this, "edt2");
    m_list = new lists::QueryGrid(this, "dbgrdh1", {{"lxmc", "类型名称"}, {"bz", "附加说明"}});
    auto *bar = new QHBoxLayout;
    for (QPushButton *b : {add, remove, close})
        bar->addWidget(b);
    bar->addStretch();
    auto *fields = new QGridLayout;
    ui::form::row(fields, 0, QStringLiteral("类型名称："), m_name);
    ui::form::row(fields, 1, QStringLiteral("附加说明："), m_remark);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addLayout(fields);
    layout->addWidget(m_list->grid());
    setFixedSize(380, 340);
    connect(add, &QPushButton::clicked, this, &TypesWindow::addType);
    connect(remove, &QPushButton::clicked, this, &TypesWindow::deleteType);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Relies on m_direction and m_list being set already, since the query filters by the one and
    // fills the other.
    reload();
}

void TypesWindow::reload()
{
    try {
        // id is selected though the grid has no column for it, because deleteType reads it from
        // the row to identify the type.
        m_list->load({QStringLiteral("SELECT id, lxmc, bz FROM fylx WHERE fyfx = :fx ORDER BY id"),
                      {{QStringLiteral("fx"), static_cast<int>(m_direction)}}});
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

void TypesWindow::addType()
{
    // On failure the typed name and remark are kept for correction.
    if (!finance::boxes::reportResult(this, finance::addType(DataModule::instance()->connection(), m_direction,
                                                             m_name->text(), m_remark->text())))
        return;
    reload();
    m_name->clear();
    m_remark->clear();
    // Rereads the opener's lists, which also clears the type selected there. The check allows the
    // window to be used without an opener.
    if (m_opener)
        m_opener->fillLists();
}

void TypesWindow::deleteType()
{
    if (!m_list->hasRows())
        return;
    // The row is fixed before the question is asked, so the name confirmed and the id deleted come
    // from the same row.
    const int row = m_list->currentRow();
    const QString name = m_list->value(row, QStringLiteral("lxmc")).toString();
    if (!ui::askOkCancel(this, QStringLiteral("确定删除“%1”吗？").arg(name)))
        return;
    if (finance::boxes::reportResult(this, finance::deleteType(DataModule::instance()->connection(),
                                                               m_list->value(row, QStringLiteral("id")).toLongLong())))
        reload();
}
