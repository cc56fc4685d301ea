#include "backoffice/partners/supplier_picker.h"
#include "backoffice/core/data_module.h"
#include "backoffice/shared/form_parts.h"
#include "backoffice/shared/list_model.h"
#include "backoffice/partners/supplier_dialog.h"
#include "backoffice/partners/picker_openers.h"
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

const Target *targetFor(SupplierPicker::Opener opener)
{
    const int number = int(opener);
    if (number < 0 || number >= int(std::size(kTargets)))
        return nullptr;
    return &kTargets[number];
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
    setObjectName(QStringLiteral("Form51"));
    setWindowTitle(QStringLiteral("选择供货商"));
    m_searchLabel = form::label(this, "lbl1", QStringLiteral("查找供货商："));
    m_search = form::edit(this, "edt1");
    m_grid = new grid::DataGrid(this);
    m_grid->setObjectName(QStringLiteral("dbgrdh1"));
    m_addButton = form::button(this, "btn4", QStringLiteral("新增供货商"));
    m_modifyButton = form::button(this, "btn1", QStringLiteral("修改"));
    m_chooseButton = form::button(this, "btn2", QStringLiteral("确定"));
    m_quitButton = form::button(this, "btn3", QStringLiteral("退出"));

    auto *top = new QHBoxLayout;
    top->addWidget(m_searchLabel);
    top->addWidget(m_search, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_grid, 1);
    layout->addLayout(form::buttonRow({m_addButton, m_modifyButton}, {m_chooseButton, m_quitButton}));
    resize(560, 340);

    m_rows = new ListModel(DataModule::instance()->connection(), columns(), this);
    m_grid->setModel(m_rows);

    connect(m_search, &QLineEdit::textChanged, this, &SupplierPicker::searchAsTyped);
    connect(m_grid, &grid::DataGrid::rowActivated, this, &SupplierPicker::chooseCurrent);
    connect(m_chooseButton, &QPushButton::clicked, this, &SupplierPicker::chooseCurrent);
    connect(m_modifyButton, &QPushButton::clicked, this, &SupplierPicker::modifyCurrent);
    connect(m_addButton, &QPushButton::clicked, this, &SupplierPicker::addSupplier);
    connect(m_quitButton, &QPushButton::clicked, this, &QDialog::reject);
}

void SupplierPicker::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    placeBesideOpener();
    listAll(-1);
}

void SupplierPicker::placeBesideOpener()
{
    const Target *t = targetFor(m_opener);
    QWidget *opener = parentWidget() ? parentWidget()->window() : nullptr;
    if (t && opener)
        move(opener->pos() + QPoint(t->left, t->top));
}

int SupplierPicker::currentRow() const
{
    const int row = m_grid->currentRow();
    return row >= 0 && row < m_rows->rows() ? row : -1;
}

void SupplierPicker::setCurrentRow(int row)
{
    m_grid->setCurrentRow(row);
}

void SupplierPicker::load(const QString &sql, const QVector<QPair<QString, QVariant>> &params, qint64 selectId)
{
    try {
        if (sql.isEmpty())
            setCurrentRow(m_rows->reload(selectId, currentRow()));
        else {
            m_rows->load(sql, params);
            int row = m_rows->rows() > 0 ? 0 : -1;
            for (int r = 0; selectId >= 0 && r < m_rows->rows(); ++r)
                if (m_rows->idAt(r) == selectId)
                    row = r;
            setCurrentRow(row);
        }
    } catch (const db::Error &e) {
        showDbError(this, e);
    }
    m_modifyButton->setEnabled(m_rows->rows() > 0);
}

void SupplierPicker::listAll(qint64 selectId)
{
    load(QStringLiteral("SELECT * FROM ghsxx"), {}, selectId);
}

void SupplierPicker::searchAsTyped()
{
    const QString pattern = QLatin1Char('%') + m_search->text() + QLatin1Char('%');
    load(QStringLiteral("SELECT * FROM ghsxx WHERE ghsmc LIKE :ghs OR jm LIKE :jm"),
         {{QStringLiteral("ghs"), pattern}, {QStringLiteral("jm"), pattern}}, -1);
}

void SupplierPicker::chooseCurrent()
{
    const int row = currentRow();
    const QString name = m_rows->value(row, QStringLiteral("ghsmc")).toString();
    QWidget *opener = parentWidget() ? parentWidget()->window() : nullptr;
    if (const Target *t = targetFor(m_opener); t && opener) {
        if (t->control) {
            writeInto(opener, QLatin1String(t->control), name);
        } else {
            writeInto(opener, QStringLiteral("lbl3"), name);
            writeInto(opener, QStringLiteral("lbl5"), m_rows->value(row, QStringLiteral("lxr")).toString());
            writeInto(opener, QStringLiteral("lbl7"), m_rows->value(row, QStringLiteral("lxdh")).toString());
            writeInto(opener, QStringLiteral("lbl9"), m_rows->value(row, QStringLiteral("lxdz")).toString());
            writeInto(opener, QStringLiteral("mmo1"), m_rows->value(row, QStringLiteral("bz")).toString());
            if (m_rows->rows() > 0) {
                if (auto *overview = dynamic_cast<SupplierContactsOpener *>(opener))
                    overview->reopenSupplierContacts(name);
            }
        }
    }
    // Kept for the windows that read the current supplier after the picker closed.
    if (DataModule::instance())
        DataModule::instance()->currentSupplierId = row >= 0 ? m_rows->idAt(row) : -1;
    accept();
}

void SupplierPicker::modifyCurrent()
{
    const int row = currentRow();
    if (row < 0)
        return;
    auto *d = new SupplierDialog(SupplierDialog::Mode::PickerModify, this);
    try {
        d->loadSupplier(m_rows->idAt(row));
    } catch (const db::Error &e) {
        delete d;
        showDbError(this, e);
        return;
    }
    // After a change the picker lists every supplier again.
    connect(d, &SupplierDialog::saved, this, &SupplierPicker::listAll);
    ui::showModal(d);
}

void SupplierPicker::addSupplier()
{
    auto *d = new SupplierDialog(SupplierDialog::Mode::PickerAdd, this);
    connect(d, &SupplierDialog::saved, this, [this](qint64 id) { load({}, {}, id); });
    ui::showModal(d);
}
