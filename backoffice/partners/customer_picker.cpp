#include "backoffice/partners/customer_picker.h"
#include "backoffice/core/data_module.h"
#include "backoffice/partners/customer_add_dialog.h"
#include "backoffice/shared/form_parts.h"
#include "backoffice/shared/list_model.h"
#include "backoffice/partners/partners_save.h"
#include "backoffice/partners/customer_modify_dialog.h"
#include "backoffice/partners/picker_openers.h"
#include "platform/db/error.h"
#include "platform/grid/datagrid.h"
#include "platform/ui/modal.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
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

// Where the picker stands beside each opener and which box takes the chosen name.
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

const Target *targetFor(int tag)
{
    if (tag < 0 || tag >= int(std::size(kTargets)))
        return nullptr;
    return &kTargets[tag];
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

CustomerPicker::CustomerPicker(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    dbgrdh1 = new grid::DataGrid(this);
    dbgrdh1->setObjectName(QStringLiteral("dbgrdh1"));
    lbl1 = form::label(this, "lbl1", QStringLiteral("客户搜索："));
    edt1 = form::edit(this, "edt1");
    Button1 = form::button(this, "Button1", QStringLiteral("新增客户"));
    Button2 = form::button(this, "Button2", QStringLiteral("修改"));
    Button3 = form::button(this, "Button3", QStringLiteral("确定"));
    btn1 = form::button(this, "btn1", QStringLiteral("退出"));

    auto *top = new QHBoxLayout;
    top->addWidget(lbl1);
    top->addWidget(edt1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(dbgrdh1, 1);
    layout->addLayout(form::buttonRow({Button1, Button2}, {Button3, btn1}));
    resize(560, 340);

    m_model = new ListModel(DataModule::instance()->connection(), columns(), this);
    dbgrdh1->setModel(m_model);

    connect(edt1, &QLineEdit::textChanged, this, &CustomerPicker::edt1Change);
    connect(dbgrdh1, &grid::DataGrid::rowActivated, this, &CustomerPicker::dbgrdh1DblClick);
    connect(Button3, &QPushButton::clicked, this, &CustomerPicker::dbgrdh1DblClick);
    connect(Button1, &QPushButton::clicked, this, &CustomerPicker::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &CustomerPicker::Button2Click);
    connect(btn1, &QPushButton::clicked, this, &QDialog::reject);
}

void CustomerPicker::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    load(QStringLiteral("SELECT * FROM khxx"), {});
    position();
}

void CustomerPicker::position()
{
    const Target *t = targetFor(Tag);
    QWidget *opener = parentWidget() ? parentWidget()->window() : nullptr;
    if (t && opener)
        move(opener->pos() + QPoint(t->left, t->top));
}

int CustomerPicker::currentRow() const
{
    const int row = dbgrdh1->currentRow();
    return row >= 0 && row < m_model->rows() ? row : -1;
}

void CustomerPicker::setCurrentRow(int row)
{
    dbgrdh1->setCurrentRow(row);
}

void CustomerPicker::updateButtons()
{
    Button2->setEnabled(m_model->rows() > 0);
}

void CustomerPicker::load(const QString &sql, const QVector<QPair<QString, QVariant>> &params)
{
    try {
        m_model->load(sql, params);
        setCurrentRow(m_model->rows() > 0 ? 0 : -1);
    } catch (const db::Error &e) {
        showDbError(this, e);
    }
    updateButtons();
}

void CustomerPicker::refreshList(qint64 selectId)
{
    try {
        setCurrentRow(m_model->reload(selectId >= 0 ? selectId : m_model->idAt(currentRow()), currentRow()));
    } catch (const db::Error &e) {
        showDbError(this, e);
    }
    updateButtons();
}

void CustomerPicker::edt1Change()
{
    const QString pattern = QLatin1Char('%') + edt1->text() + QLatin1Char('%');
    load(QStringLiteral("SELECT * FROM khxx WHERE khmc LIKE :khmc OR jm LIKE :jm"),
         {{QStringLiteral("khmc"), pattern}, {QStringLiteral("jm"), pattern}});
}

void CustomerPicker::dbgrdh1DblClick()
{
    const int row = currentRow();
    const QString name = m_model->value(row, QStringLiteral("khmc")).toString();
    const qint64 id = row >= 0 ? m_model->idAt(row) : -1;
    QWidget *opener = parentWidget() ? parentWidget()->window() : nullptr;
    if (const Target *t = targetFor(Tag); t && opener) {
        writeInto(opener, QLatin1String(t->control), name, t->caret);
        if (Tag == 7) {
            if (auto *accounts = dynamic_cast<CustomerIdOpener *>(opener))
                accounts->setKHID(id >= 0 ? QString::number(id) : QString());
        }
    }
    // Kept for the windows that read the current customer after the picker closed.
    if (DataModule::instance())
        DataModule::instance()->currentCustomerId = id;
    accept();
}

void CustomerPicker::Button1Click()
{
    auto *d = new CustomerAddDialog(this);
    connect(d, &CustomerAddDialog::saved, this, [this](qint64 id) { refreshList(id); });
    ui::showModal(d);
}

void CustomerPicker::Button2Click()
{
    const int row = currentRow();
    if (row < 0)
        return;
    auto *d = new CustomerModifyDialog(this);
    d->customerId = m_model->idAt(row);
    d->edt1->setText(m_model->value(row, QStringLiteral("khmc")).toString());
    d->edt2->setText(m_model->value(row, QStringLiteral("lxr")).toString());
    d->edt3->setText(m_model->value(row, QStringLiteral("lxdz")).toString());
    d->edt4->setText(m_model->value(row, QStringLiteral("lxdh")).toString());
    d->mmo1->setPlainText(m_model->value(row, QStringLiteral("bz")).toString());
    d->edt5->setText(balanceText(m_model->value(row, QStringLiteral("lwje"))));
    d->chk1->setChecked(m_model->value(row, QStringLiteral("mrkh")).toLongLong() != 0);
    connect(d, &CustomerModifyDialog::saved, this, [this](qint64 id) { refreshList(id); });
    ui::showModal(d);
}
