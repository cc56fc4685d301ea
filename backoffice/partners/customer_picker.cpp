/*
 * Fills a list from table khxx, narrows it as the user types and hands the chosen customer to the
 * window that opened the picker. The opener's number is looked up in one table, which gives both
 * the place on screen and the box to write into, so setOpener() has to run before the window is
 * shown. Loading and refreshing both end in updateButtons(), which ties the modify button to the
 * row count. Adding and modifying go through CustomerPickerDialog, whose saved signal brings the
 * list back to the saved row.
 */
#include "backoffice/partners/customer_picker.h"
#include "backoffice/core/logic/data_module.h"
#include "backoffice/partners/customer_picker_dialog.h"
#include "backoffice/partners/logic/partners_save.h"
#include "backoffice/partners/picker_openers.h"
#include "backoffice/shared/list_model.h"
#include "common/numbers.h"
#include "common/search_text.h"
#include "platform/db/error.h"
#include "platform/ui/modal.h"

#include <QPushButton>
#include <iterator>

using namespace partners;
using namespace lists;

namespace
{

struct Target {
    int top;
    int left;
    const char *control;
    Caret caret;
};

// Where the picker stands beside each opener and which box takes the chosen name, by the
// opener's number.
const Target kTargets[] = {
    {130, 100, "edt1", Caret::End},  // 0  Form7  零售销售
    {135, 100, "edt1", Caret::End},  // 1  Form8  批发销售
    {150, 100, "edt1", Caret::End},  // 2  Form9  顾客退货, 销售退货
    {95, 60, "edt1", Caret::End},    // 3  Form81 条件搜索 (return search)
    {100, 350, "edt4", Caret::End},  // 4  Form9  顾客退货, 退货查询
    {170, 290, "edt1", Caret::End},  // 5  Form10 销售往来业务, 客户所有单据
    {95, 290, "edt2", Caret::End},   // 6  Form10 客户消费情况
    {95, 290, "edt4", Caret::End},   // 7  Form10 客户帐务信息 (+ KHID)
    {95, 10, "edt1", Caret::End},    // 8  Form84 条件搜索 (sales search)
    {90, 130, "edt1", Caret::Keep},  // 9  Form26 业务员销售统计
    {90, 200, "edt1", Caret::Keep},  // 10 Form27 商品销售统计
    {100, 370, "edt5", Caret::Keep}, // 11 Form27 按客户统计
};

// Uses the opener's number as an index, so the entries must keep the order of the enum.
// Opener::None is -1, fails the range test and gives null, and callers then neither place the
// picker nor write a name; CustomerAccountsBalance is 7 and gives the entry {95, 290, "edt4"}.
const Target *targetFor(CustomerPicker::Opener opener)
{
    const int number = int(opener);
    if (number < 0 || number >= int(std::size(kTargets)))
        return nullptr;
    return &kTargets[number];
}

QVector<ListColumn> columns()
{
    return {{QStringLiteral("id"), QStringLiteral("编号")},
            {QStringLiteral("khmc"), QStringLiteral("客户名称")},
            {QStringLiteral("lxr"), QStringLiteral("联系人")},
            {QStringLiteral("lxdh"), QStringLiteral("联系电话")},
            {QStringLiteral("lxdz"), QStringLiteral("联系地址")}};
}

} // namespace

CustomerPicker::CustomerPicker(QWidget *parent)
    : PickerWindow({QStringLiteral("Form76"), QString(), QStringLiteral("客户搜索："), columns(), "Button1",
                    QStringLiteral("新增客户"), "Button2", "Button3", "btn1", true},
                   parent)
{
}

void CustomerPicker::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    load(QStringLiteral("SELECT * FROM khxx"), {});
    if (const Target *t = targetFor(m_opener))
        placeBesideOpener(QPoint(t->left, t->top));
}

void CustomerPicker::updateButtons()
{
    modifyButton()->setEnabled(rows()->rows() > 0);
}

void CustomerPicker::load(const QString &sql, const ListParams &params)
{
    try {
        rows()->load(sql, params);
        // Row -1 stands for no current row when the search finds nothing; modifyCurrent() and
        // chooseCurrent() both test for it.
        setCurrentRow(rows()->rows() > 0 ? 0 : -1);
    } catch (const db::Error &e) {
        showDbError(this, e);
    }
    updateButtons();
}

void CustomerPicker::refreshList(qint64 selectId)
{
    try {
        // A negative selectId means staying put, so the current row's own id is looked up before
        // the reload replaces the rows.
        setCurrentRow(rows()->reload(selectId >= 0 ? selectId : rows()->idAt(currentRow()), currentRow()));
    } catch (const db::Error &e) {
        showDbError(this, e);
    }
    updateButtons();
}

void CustomerPicker::searchAsTyped()
{
    // One pattern is bound under two names, so a customer is found when either khmc or jm matches.
    const QString pattern = shop::likePattern(searchText());
    load(QStringLiteral("SELECT * FROM khxx WHERE ") +
             shop::likeCondition(QStringLiteral("khmc"), QStringLiteral("khmc")) + QStringLiteral(" OR ") +
             shop::likeCondition(QStringLiteral("jm"), QStringLiteral("jm")),
         {{QStringLiteral("khmc"), pattern}, {QStringLiteral("jm"), pattern}});
}

void CustomerPicker::chooseCurrent()
{
    const int row = currentRow();
    const QString name = rows()->value(row, QStringLiteral("khmc")).toString();
    // Without a current row the id is -1; the opener then gets an empty id text, and the data
    // module keeps the -1.
    const qint64 id = row >= 0 ? rows()->idAt(row) : -1;
    QWidget *opener = openerWindow();
    // With no known opener the writing is skipped, but the choice is still stored in the data
    // module and the picker still closes.
    if (const Target *t = targetFor(m_opener); t && opener) {
        writeInto(opener, QLatin1String(t->control), name, t->caret);
        if (m_opener == Opener::CustomerAccountsBalance) {
            // The opener is held as a QWidget, so the cast asks at run time whether it also
            // implements the interface; if not, only the name is written.
            if (auto *accounts = dynamic_cast<CustomerIdOpener *>(opener))
                accounts->setCustomerId(id >= 0 ? QString::number(id) : QString());
        }
    }
    // Kept for the windows that read the current customer after the picker closed.
    if (DataModule::instance())
        DataModule::instance()->currentCustomerId = id;
    accept();
}

void CustomerPicker::addRecord()
{
    auto *d = new CustomerPickerDialog(CustomerPickerDialog::Mode::Add, this);
    // In Add mode the dialog stays open and can emit saved several times; each time the list moves
    // to the newest customer.
    connect(d, &CustomerPickerDialog::saved, this, [this](qint64 id) { refreshList(id); });
    ui::showModal(d);
}

void CustomerPicker::modifyCurrent()
{
    const int row = currentRow();
    if (row < 0)
        return;
    Customer k;
    k.khmc = rows()->value(row, QStringLiteral("khmc")).toString();
    k.lxr = rows()->value(row, QStringLiteral("lxr")).toString();
    k.lxdz = rows()->value(row, QStringLiteral("lxdz")).toString();
    k.lxdh = rows()->value(row, QStringLiteral("lxdh")).toString();
    k.bz = rows()->value(row, QStringLiteral("bz")).toString();
    // Customer carries the balance as text, the way the box holds it; the save parses it back into
    // a number.
    k.lwje = shop::moneyText(rows()->value(row, QStringLiteral("lwje")));
    k.mrkh = rows()->value(row, QStringLiteral("mrkh")).toLongLong() != 0;
    auto *d = new CustomerPickerDialog(CustomerPickerDialog::Mode::Modify, this);
    d->setCustomer(rows()->idAt(row), k);
    connect(d, &CustomerPickerDialog::saved, this, [this](qint64 id) { refreshList(id); });
    ui::showModal(d);
}
