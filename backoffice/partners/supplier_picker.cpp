/*
 * Lists the suppliers, narrows them as the user types and hands the chosen one to the window that
 * opened the picker. The kind given to setOpener() selects a row of kTargets, which says where the
 * picker stands and which control takes the name, so it must be set before the picker is shown.
 * Each query goes through load(), which fills the model, sets the current row and switches the
 * modify button. Adding and modifying use SupplierDialog, whose saved() signal refreshes the list
 * behind it.
 */
#include "backoffice/partners/supplier_picker.h"
#include "backoffice/core/logic/data_module.h"
#include "backoffice/partners/picker_openers.h"
#include "backoffice/partners/supplier_dialog.h"
#include "backoffice/shared/list_model.h"
#include "common/search_text.h"
#include "platform/db/error.h"
#include "platform/ui/modal.h"

#include <QPushButton>
#include <iterator>

using namespace partners;
using namespace lists;

namespace
{

// left and top are added to the opener's position: with Form2 at (100, 50), entry 0 puts the
// picker at (280, 170).
struct Target {
    int left;
    int top;
    const char *control; // nullptr: the supplier overview
};

// Where the picker stands beside each opener and which box takes the chosen name, by the
// opener's number.
const Target kTargets[] = {
    {180, 120, "edt1"}, // 0  Form2  采购进货
    {220, 170, "edt1"}, // 1  Form4  采购往来业务, 供货商单据
    {130, 145, "edt1"}, // 2  Form3  采购退货
    {100, 90, "edt1"},  // 3  Form69 条件搜索
    {260, 100, "edt4"}, // 4  Form3  采购退货, 退货查询
    {350, 100, "edt2"}, // 5  Form4  供货商供货情况表
    {350, 100, "edt3"}, // 6  Form4  供货商商品销售情况表
    {350, 100, "edt4"}, // 7  Form4  供货商帐务
    {390, 80, "edt2"},  // 8  Form5  采购单据查询
    {10, 95, "edt1"},   // 9  Form71 查找 (stock query)
    {150, 135, "edt4"}, // 10 Form74 查询添加 (plans)
    {10, 100, "edt1"},  // 11 Form88 查找 (inventory)
    {90, 75, "edt1"},   // 12 Form21 商品采购统计
    {90, 70, "edt1"},   // 13 Form22 员工采购统计
    {300, 100, "edt3"}, // 14 Form27 商品销售统计, 按供货商统计
    {150, 90, nullptr}, // 15 Form30 供应商管理
};

// The opener's number is the index, so the enum and the table must keep the same order:
// PurchaseReturnQuery is 4 and finds the entry for edt4. None (-1) and numbers past the end give
// null, and then nothing is moved or written.
const Target *targetFor(SupplierPicker::Opener opener)
{
    const int number = int(opener);
    if (number < 0 || number >= int(std::size(kTargets)))
        return nullptr;
    return &kTargets[number];
}

// The remark bz is not shown, yet chooseCurrent() reads it from the model, so the statements have
// to fetch it as well.
QVector<ListColumn> columns()
{
    return {{QStringLiteral("id"), QStringLiteral("编号")},
            {QStringLiteral("ghsmc"), QStringLiteral("供货商名称")},
            {QStringLiteral("lxr"), QStringLiteral("联系人")},
            {QStringLiteral("lxdh"), QStringLiteral("联系电话")},
            {QStringLiteral("lxdz"), QStringLiteral("联系地址")}};
}

} // namespace

SupplierPicker::SupplierPicker(QWidget *parent)
    : PickerWindow({QStringLiteral("Form51"), QStringLiteral("选择供货商"), QStringLiteral("查找供货商："), columns(),
                    "btn4", QStringLiteral("新增供货商"), "btn1", "btn2", "btn3", false},
                   parent)
{
}

void SupplierPicker::showEvent(QShowEvent *event)
{
    // The base class comes first because QDialog may place the dialog itself when it is shown; the
    // offset then has the last word.
    QDialog::showEvent(event);
    if (const Target *t = targetFor(m_opener))
        placeBesideOpener(QPoint(t->left, t->top));
    listAll(-1);
}

void SupplierPicker::load(const QString &sql, const ListParams &params, qint64 selectId)
{
    try {
        // currentRow() is evaluated before reload() runs, so it is still the position in the old
        // list.
        if (sql.isEmpty())
            setCurrentRow(rows()->reload(selectId, currentRow()));
        else {
            rows()->load(sql, params);
            // Starts at the first row, or at -1 for an empty list. With ids 4, 7, 9 and selectId 7
            // the loop leaves row at 1; an id not in the list, or -1, keeps the start value.
            int row = rows()->rows() > 0 ? 0 : -1;
            for (int r = 0; selectId >= 0 && r < rows()->rows(); ++r)
                if (rows()->idAt(r) == selectId)
                    row = r;
            setCurrentRow(row);
        }
    } catch (const db::Error &e) {
        showDbError(this, e);
    }
    // Runs after a failed query too, so the button matches the rows the model really holds.
    modifyButton()->setEnabled(rows()->rows() > 0);
}

void SupplierPicker::listAll(qint64 selectId)
{
    load(QStringLiteral("SELECT * FROM ghsxx"), {}, selectId);
}

void SupplierPicker::searchAsTyped()
{
    // The same pattern is bound twice, once for the name and once for jm, and a match in either is
    // enough. Passing -1 puts the cursor on the first match after each change of the text.
    const QString pattern = shop::likePattern(searchText());
    load(QStringLiteral("SELECT * FROM ghsxx WHERE ") +
             shop::likeCondition(QStringLiteral("ghsmc"), QStringLiteral("ghs")) + QStringLiteral(" OR ") +
             shop::likeCondition(QStringLiteral("jm"), QStringLiteral("jm")),
         {{QStringLiteral("ghs"), pattern}, {QStringLiteral("jm"), pattern}}, -1);
}

void SupplierPicker::chooseCurrent()
{
    // With no current row the choice still goes through: the data module's supplier becomes -1 and
    // the picker closes.
    const int row = currentRow();
    const QString name = rows()->value(row, QStringLiteral("ghsmc")).toString();
    QWidget *opener = openerWindow();
    if (const Target *t = targetFor(m_opener); t && opener) {
        if (t->control) {
            writeInto(opener, QLatin1String(t->control), name);
        } else {
            writeInto(opener, QStringLiteral("lbl3"), name);
            writeInto(opener, QStringLiteral("lbl5"), rows()->value(row, QStringLiteral("lxr")).toString());
            writeInto(opener, QStringLiteral("lbl7"), rows()->value(row, QStringLiteral("lxdh")).toString());
            writeInto(opener, QStringLiteral("lbl9"), rows()->value(row, QStringLiteral("lxdz")).toString());
            writeInto(opener, QStringLiteral("mmo1"), rows()->value(row, QStringLiteral("bz")).toString());
            // The contacts are reloaded only when the list has rows, and after the labels are
            // written. An opener without the interface just gets its labels.
            if (rows()->rows() > 0) {
                if (auto *overview = dynamic_cast<SupplierContactsOpener *>(opener))
                    overview->reopenSupplierContacts(rows()->idAt(row), name);
            }
        }
    }
    // Kept for the windows that read the current supplier after the picker closed.
    if (DataModule::instance())
        DataModule::instance()->currentSupplierId = row >= 0 ? rows()->idAt(row) : -1;
    // Comes last, so the opener's controls and the data module are already set when the dialog
    // reports its end.
    accept();
}

void SupplierPicker::modifyCurrent()
{
    const int row = currentRow();
    if (row < 0)
        return;
    auto *d = new SupplierDialog(SupplierDialog::Mode::PickerModify, this);
    try {
        d->loadSupplier(rows()->idAt(row));
    } catch (const db::Error &e) {
        // The dialog was never shown, so it is deleted here; as a child it would otherwise stay
        // until the picker is destroyed.
        delete d;
        showDbError(this, e);
        return;
    }
    // After a change the picker lists every supplier again.
    connect(d, &SupplierDialog::saved, this, &SupplierPicker::listAll);
    ui::showModal(d);
}

void SupplierPicker::addRecord()
{
    auto *d = new SupplierDialog(SupplierDialog::Mode::PickerAdd, this);
    // The empty statement makes load() run the current one again, so a search in force stays in
    // force, unlike after a modification. The new id is passed on as the row to go to.
    connect(d, &SupplierDialog::saved, this, [this](qint64 id) { load({}, {}, id); });
    ui::showModal(d);
}
