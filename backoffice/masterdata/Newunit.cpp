#include "backoffice/masterdata/Newunit.h"
#include "backoffice/foundation/dm.h"
#include "backoffice/masterdata/formparts.h"
#include "backoffice/masterdata/masterdata_save.h"
#include "backoffice/masterdata/xdw.h"
#include "platform/ui/modal.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>

using namespace masterdata;

TForm59::TForm59(QWidget *parent)
    : PickList({QStringLiteral("单位设置"),
                QStringLiteral("dw"),
                QStringLiteral("dwmc"),
                QStringLiteral("单位名称"),
                {QStringLiteral("cbb1"), QStringLiteral("cbb1"), QStringLiteral("cbb1")},
                {}},
               parent)
{
    btn1 = form::button(pnl1, "btn1", QStringLiteral("添加"));
    btn2 = form::button(pnl1, "btn2", QStringLiteral("删除"));
    btn3 = form::button(pnl1, "btn3", QStringLiteral("确定"));
    btn4 = form::button(pnl1, "btn4", QStringLiteral("退出"));
    auto *top = new QHBoxLayout(pnl1);
    for (QPushButton *b : {btn1, btn2, btn3, btn4})
        top->addWidget(b);
    connect(btn1, &QPushButton::clicked, this, &TForm59::btn1Click);
    connect(btn2, &QPushButton::clicked, this, &TForm59::deleteCurrent);
    connect(btn3, &QPushButton::clicked, this, &TForm59::choose);
    connect(btn4, &QPushButton::clicked, this, &QDialog::reject);
    openList();
}

void TForm59::btn1Click()
{
    auto *d = new TForm60(this);
    connect(d, &TForm60::added, this, [this](qint64 id) { refreshList(id); });
    ui::showModal(d);
}

int TForm59::removeRow(qint64 id)
{
    return removeUnit(DataModule1->con(), id);
}
