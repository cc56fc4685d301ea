#include "backoffice/shared/pick_list.h"
#include "backoffice/core/data_module.h"
#include "backoffice/shared/form_parts.h"
#include "platform/db/error.h"
#include "platform/grid/datagrid.h"
#include "platform/ui/modal.h"
#include "platform/ui/msg.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lists
{

PickList::PickList(const PickListSetup &setup, QWidget *parent) : QDialog(parent), m_setup(setup)
{
    setWindowTitle(setup.caption);
    pnl1 = new QFrame(this);
    pnl1->setObjectName(QStringLiteral("pnl1"));
    dbgrdh1 = new grid::DataGrid(this);
    dbgrdh1->setObjectName(QStringLiteral("dbgrdh1"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pnl1);
    layout->addWidget(dbgrdh1, 1);
    resize(320, 360);

    m_model = new ListModel(DataModule::instance()->connection(),
                            {{QStringLiteral("id"), QStringLiteral("编号")}, {setup.nameField, setup.nameTitle}}, this);
    dbgrdh1->setModel(m_model);
    connect(dbgrdh1, &grid::DataGrid::rowActivated, this, &PickList::choose);
}

void PickList::openList()
{
    try {
        m_model->load(QStringLiteral("SELECT * FROM ") + m_setup.table);
        setCurrentRow(m_model->rows() > 0 ? 0 : -1);
    } catch (const db::Error &e) {
        showDbError(this, e);
    }
}

void PickList::openEntry(NameEntry *entry)
{
    connect(entry, &NameEntry::added, this, [this](qint64 id) { refreshList(id); });
    ui::showModal(entry);
}

PickList::TextButtons PickList::addTextButtons()
{
    const TextButtons b{
        form::button(pnl1, "btn1", QStringLiteral("添加")), form::button(pnl1, "btn2", QStringLiteral("删除")),
        form::button(pnl1, "btn3", QStringLiteral("确定")), form::button(pnl1, "btn4", QStringLiteral("退出"))};
    auto *top = new QHBoxLayout(pnl1);
    for (QPushButton *button : {b.add, b.remove, b.choose, b.quit})
        top->addWidget(button);
    connect(b.remove, &QPushButton::clicked, this, &PickList::deleteCurrent);
    connect(b.choose, &QPushButton::clicked, this, &PickList::choose);
    connect(b.quit, &QPushButton::clicked, this, &QDialog::reject);
    return b;
}

int PickList::currentRow() const
{
    const int row = dbgrdh1->currentRow();
    return row >= 0 && row < m_model->rows() ? row : -1;
}

void PickList::setCurrentRow(int row)
{
    dbgrdh1->setCurrentRow(row);
}

void PickList::refreshList(qint64 selectId)
{
    try {
        setCurrentRow(m_model->reload(selectId >= 0 ? selectId : m_model->idAt(currentRow()), currentRow()));
    } catch (const db::Error &e) {
        showDbError(this, e);
    }
}

void PickList::choose()
{
    const QString name = m_model->value(currentRow(), m_setup.nameField).toString();
    if (Tag >= 0 && Tag < m_setup.targets.size() && parentWidget())
        writeInto(parentWidget()->window(), m_setup.targets[Tag], name, Caret::SelectAll);
    accept();
}

void PickList::deleteCurrent()
{
    const int row = currentRow();
    if (row < 0)
        return;
    try {
        removeRow(m_model->idAt(row));
    } catch (const db::Error &e) {
        showDbError(this, e, m_setup.deleteError);
        return;
    }
    refreshList();
}

NameEntry::NameEntry(const QString &caption, const QString &label, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(caption);
    lbl1 = new QLabel(label, this);
    lbl1->setObjectName(QStringLiteral("lbl1"));
    edt1 = new QLineEdit(this);
    edt1->setObjectName(QStringLiteral("edt1"));
    lbl1->setBuddy(edt1);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(lbl1);
    layout->addWidget(edt1, 1);
    setFixedSize(sizeHint().expandedTo(QSize(280, 0)));
    connect(edt1, &QLineEdit::returnPressed, this, &NameEntry::edt1Enter);
}

void NameEntry::edt1Enter()
{
    const QString name = edt1->text();
    if (name.isEmpty()) {
        if (!emptyText().isEmpty())
            ui::information(this, emptyText());
        return;
    }
    qint64 id;
    try {
        id = store(name);
    } catch (const db::Error &e) {
        showDbError(this, e, errorText());
        return;
    }
    emit added(id);
    accept();
}

} // namespace lists
