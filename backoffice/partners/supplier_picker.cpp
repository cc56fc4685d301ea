#include "backoffice/partners/supplier_picker.h"
#include "backoffice/core/data_module.h"
#include "backoffice/shared/form_parts.h"
#include "backoffice/shared/list_model.h"
#include "backoffice/partners/supplier_dialog.h"
#include "backoffice/partners/picker_openers.h"
#include "backoffice/partners/supplier_modify_dialog.h"
#include "platform/db/error.h"
#include "platform/grid/datagrid.h"
#include "platform/ui/modal.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <iterator>

using namespace partners;
using namespace lists;

namespace
{

struct Target {
    int left;
    int top;
    const char *control; // nullptr: the supplier overview (tag 15)
};

// Where the picker stands beside each opener and which box takes the chosen name.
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

const Target *targetFor(int tag)
{
    if (tag < 0 || tag >= int(std::size(kTargets)))
        return nullptr;
    return &kTargets[tag];
}

QVector<ListColumn> columns()
{
    return {{QStringLiteral("id"), QStringLiteral("编号")},
            {QStringLiteral("ghsmc"), QStringLiteral("供货商名称")},
            {QStringLiteral("lxr"), QStringLiteral("联系人")},
            {QStringLiteral("lxdh"), QStringLiteral("联系电话")},
            {QStringLiteral("lxdz"), QStringLiteral("联系地址")}};
}

} // namespace

SupplierPicker::SupplierPicker(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setWindowTitle(QStringLiteral("选择供货商"));
    lbl1 = form::label(this, "lbl1", QStringLiteral("查找供货商："));
    edt1 = form::edit(this, "edt1");
    dbgrdh1 = new grid::DataGrid(this);
    dbgrdh1->setObjectName(QStringLiteral("dbgrdh1"));
    btn4 = form::button(this, "btn4", QStringLiteral("新增供货商"));
    btn1 = form::button(this, "btn1", QStringLiteral("修改"));
    btn2 = form::button(this, "btn2", QStringLiteral("确定"));
    btn3 = form::button(this, "btn3", QStringLiteral("退出"));

    auto *top = new QHBoxLayout;
    top->addWidget(lbl1);
    top->addWidget(edt1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(dbgrdh1, 1);
    layout->addLayout(form::buttonRow({btn4, btn1}, {btn2, btn3}));
    resize(560, 340);

    m_model = new ListModel(DataModule::instance()->connection(), columns(), this);
    dbgrdh1->setModel(m_model);

    connect(edt1, &QLineEdit::textChanged, this, &SupplierPicker::edt1Change);
    connect(dbgrdh1, &grid::DataGrid::rowActivated, this, &SupplierPicker::dbgrdh1DblClick);
    connect(btn2, &QPushButton::clicked, this, &SupplierPicker::dbgrdh1DblClick);
    connect(btn1, &QPushButton::clicked, this, &SupplierPicker::btn1Click);
    connect(btn4, &QPushButton::clicked, this, &SupplierPicker::btn4Click);
    connect(btn3, &QPushButton::clicked, this, &QDialog::reject);
}

void SupplierPicker::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    position();
    load(QStringLiteral("SELECT * FROM ghsxx"), {}, -1);
}

void SupplierPicker::position()
{
    const Target *t = targetFor(Tag);
    QWidget *opener = parentWidget() ? parentWidget()->window() : nullptr;
    if (t && opener)
        move(opener->pos() + QPoint(t->left, t->top));
}

int SupplierPicker::currentRow() const
{
    const int row = dbgrdh1->currentRow();
    return row >= 0 && row < m_model->rows() ? row : -1;
}

void SupplierPicker::setCurrentRow(int row)
{
    dbgrdh1->setCurrentRow(row);
}

void SupplierPicker::load(const QString &sql, const QVector<QPair<QString, QVariant>> &params, qint64 selectId)
{
    try {
        if (sql.isEmpty())
            setCurrentRow(m_model->reload(selectId, currentRow()));
        else {
            m_model->load(sql, params);
            int row = m_model->rows() > 0 ? 0 : -1;
            for (int r = 0; selectId >= 0 && r < m_model->rows(); ++r)
                if (m_model->idAt(r) == selectId)
                    row = r;
            setCurrentRow(row);
        }
    } catch (const db::Error &e) {
        showDbError(this, e);
    }
    btn1->setEnabled(m_model->rows() > 0);
}

void SupplierPicker::edt1Change()
{
    const QString pattern = QLatin1Char('%') + edt1->text() + QLatin1Char('%');
    load(QStringLiteral("SELECT * FROM ghsxx WHERE ghsmc LIKE :ghs OR jm LIKE :jm"),
         {{QStringLiteral("ghs"), pattern}, {QStringLiteral("jm"), pattern}}, -1);
}

void SupplierPicker::dbgrdh1DblClick()
{
    const int row = currentRow();
    const QString name = m_model->value(row, QStringLiteral("ghsmc")).toString();
    QWidget *opener = parentWidget() ? parentWidget()->window() : nullptr;
    if (const Target *t = targetFor(Tag); t && opener) {
        if (t->control) {
            writeInto(opener, QLatin1String(t->control), name);
        } else {
            writeInto(opener, QStringLiteral("lbl3"), name);
            writeInto(opener, QStringLiteral("lbl5"), m_model->value(row, QStringLiteral("lxr")).toString());
            writeInto(opener, QStringLiteral("lbl7"), m_model->value(row, QStringLiteral("lxdh")).toString());
            writeInto(opener, QStringLiteral("lbl9"), m_model->value(row, QStringLiteral("lxdz")).toString());
            writeInto(opener, QStringLiteral("mmo1"), m_model->value(row, QStringLiteral("bz")).toString());
            if (m_model->rows() > 0) {
                if (auto *overview = dynamic_cast<SupplierContactsOpener *>(opener))
                    overview->reopenSupplierContacts(name);
            }
        }
    }
    // Kept for the windows that read the current supplier after the picker closed.
    if (DataModule::instance())
        DataModule::instance()->currentSupplierId = row >= 0 ? m_model->idAt(row) : -1;
    accept();
}

void SupplierPicker::btn1Click()
{
    const int row = currentRow();
    if (row < 0)
        return;
    auto *d = new SupplierModifyDialog(this);
    try {
        d->load(m_model->idAt(row));
    } catch (const db::Error &e) {
        delete d;
        showDbError(this, e);
        return;
    }
    // After a change the picker lists every supplier again.
    connect(d, &SupplierModifyDialog::saved, this, [this](qint64 id) { load(QStringLiteral("SELECT * FROM ghsxx"), {}, id); });
    ui::showModal(d);
}

void SupplierPicker::btn4Click()
{
    auto *d = new SupplierDialog(this);
    d->Tag = 51;
    connect(d, &SupplierDialog::saved, this, [this](qint64 id) { load({}, {}, id); });
    ui::showModal(d);
}
