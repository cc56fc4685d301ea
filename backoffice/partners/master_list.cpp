#include "backoffice/partners/master_list.h"
#include "backoffice/core/data_module.h"
#include "backoffice/shared/form_parts.h"
#include "platform/db/error.h"
#include "platform/grid/datagrid.h"
#include "platform/grid/gridprint.h"
#include "platform/ui/msg.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace partners
{

MasterList::MasterList(const MasterListSetup &setup, QWidget *parent) : QDialog(parent), m_setup(setup)
{
    setWindowTitle(setup.caption);
    if (setup.size.isValid())
        setFixedSize(setup.size);

    pnl1 = new QFrame(this);
    pnl1->setObjectName(QStringLiteral("pnl1"));
    btn6 = form::pictureButton(pnl1, "btn6", QStyle::SP_FileDialogNewFolder, QStringLiteral("增加"));
    btn5 = form::pictureButton(pnl1, "btn5", QStyle::SP_FileDialogDetailedView, QStringLiteral("修改"));
    btn4 = form::pictureButton(pnl1, "btn4", QStyle::SP_TrashIcon, QStringLiteral("删除"));
    btn3 = form::pictureButton(pnl1, "btn3", QStyle::SP_BrowserReload, QStringLiteral("显示全部"));
    btn2 = form::pictureButton(pnl1, "btn2", QStyle::SP_FileDialogContentsView, QStringLiteral("打印"));
    btn1 = form::pictureButton(pnl1, "btn1", QStyle::SP_DialogCloseButton, QStringLiteral("关闭"));
    lbl1 = new QLabel(setup.searchLabel, pnl1);
    lbl1->setObjectName(QStringLiteral("lbl1"));
    edt1 = new QLineEdit(pnl1);
    edt1->setObjectName(QStringLiteral("edt1"));
    btn7 = new QPushButton(setup.searchButton, pnl1);
    btn7->setObjectName(QStringLiteral("btn7"));
    btn7->setAutoDefault(false);

    auto *top = new QHBoxLayout(pnl1);
    for (QPushButton *b : {btn6, btn5, btn4, btn3, btn2, btn1})
        top->addWidget(b);
    top->addSpacing(16);
    top->addWidget(lbl1);
    top->addWidget(edt1, 1);
    top->addWidget(btn7);

    dbgrdh1 = new grid::DataGrid(this);
    dbgrdh1->setObjectName(QStringLiteral("dbgrdh1"));
    stat1 = form::statusBar(this, "stat1");

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pnl1);
    layout->addWidget(dbgrdh1, 1);
    layout->addWidget(stat1);

    m_model = new ListModel(con(), setup.columns, this);
    dbgrdh1->setModel(m_model);

    connect(btn1, &QPushButton::clicked, this, &MasterList::btn1Click);
    connect(btn2, &QPushButton::clicked, this, &MasterList::btn2Click);
    connect(btn3, &QPushButton::clicked, this, &MasterList::btn3Click);
    connect(btn4, &QPushButton::clicked, this, &MasterList::btn4Click);
    connect(btn5, &QPushButton::clicked, this, &MasterList::btn5Click);
    connect(btn6, &QPushButton::clicked, this, &MasterList::btn6Click);
    connect(btn7, &QPushButton::clicked, this, &MasterList::btn7Click);
    connect(edt1, &QLineEdit::returnPressed, this, &MasterList::btn7Click);

    // FormCreate: every row.
    open(QStringLiteral("SELECT * FROM ") + setup.table, {}, setup.openError);
}

MasterList::~MasterList() = default;

db::Connection &MasterList::con() const
{
    return DataModule::instance()->connection();
}

bool MasterList::open(const QString &sql, const ListParams &params, const QString &errorText)
{
    try {
        m_model->load(sql, params);
    } catch (const db::Error &e) {
        showDbError(this, e, errorText);
        return false;
    }
    setCurrentRow(m_model->rows() > 0 ? 0 : -1);
    return true;
}

int MasterList::currentRow() const
{
    const int row = dbgrdh1->currentRow();
    return row >= 0 && row < m_model->rows() ? row : -1;
}

qint64 MasterList::currentId() const
{
    return m_model->idAt(currentRow());
}

QVariant MasterList::current(const QString &field) const
{
    return m_model->value(currentRow(), field);
}

void MasterList::setCurrentRow(int row)
{
    dbgrdh1->setCurrentRow(row);
}

void MasterList::refreshList(qint64 selectId)
{
    try {
        setCurrentRow(m_model->reload(selectId >= 0 ? selectId : currentId(), currentRow()));
    } catch (const db::Error &e) {
        showDbError(this, e, m_setup.openError);
    }
}

void MasterList::btn1Click()
{
    close();
}

void MasterList::btn2Click()
{
    grid::PrintJob job = grid::GridPrint::jobFor(dbgrdh1);
    job.title = m_setup.printTitle;
    job.dateText = m_setup.printLeft;
    job.rightText = m_setup.printDatePrefix + grid::GridPrint::today();
    grid::GridPrint::preview(this, job);
}

void MasterList::btn3Click()
{
    open(QStringLiteral("SELECT * FROM ") + m_setup.table, {}, m_setup.openError);
}

void MasterList::btn7Click()
{
    QStringList conditions;
    ListParams params;
    const QString pattern = QLatin1Char('%') + edt1->text() + QLatin1Char('%');
    for (const QString &f : m_setup.searchFields) {
        conditions << QStringLiteral("%1 LIKE :%1").arg(f);
        params.append({f, pattern});
    }
    open(QStringLiteral("SELECT * FROM %1 WHERE %2").arg(m_setup.table, conditions.join(QStringLiteral(" OR "))),
         params, m_setup.searchError);
}

void MasterList::btn4Click()
{
    const int row = currentRow();
    if (row < 0)
        return;
    const qint64 id = currentId();
    const QString name = current(m_setup.nameField).toString();

    // Refuse before asking: a row that documents use, or a seed row. When the check itself
    // fails nothing is deleted.
    Removal check;
    try {
        check = deleteCheck(id);
    } catch (const db::Error &e) {
        showDbError(this, e, m_setup.usageError);
        return;
    }
    if (check == Removal::InUse) {
        ui::information(this, m_setup.inUseText);
        return;
    }
    if (check == Removal::Protected) {
        ui::information(this, m_setup.protectedText);
        return;
    }

    if (ui::message(this, m_setup.deleteIcon, QStringLiteral("提示"), m_setup.deleteQuestion.arg(name),
                    ui::Buttons::OkCancel) != ui::Answer::Ok)
        return;
    if (!confirmMore())
        return;

    Removal done;
    try {
        done = remove(id);
    } catch (const db::Error &e) {
        showDbError(this, e, m_setup.deleteError);
        return;
    }
    if (done == Removal::InUse)
        ui::information(this, m_setup.inUseText);
    else if (done == Removal::Protected)
        ui::information(this, m_setup.protectedText);
    refreshList();
}

void MasterList::btn5Click()
{
    if (currentRow() < 0)
        return;
    modifyRow();
}

void MasterList::btn6Click()
{
    addRow();
}

} // namespace partners
