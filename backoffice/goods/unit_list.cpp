#include "backoffice/goods/unit_list.h"
#include "backoffice/core/data_module.h"
#include "backoffice/partners/partners_save.h"
#include "backoffice/goods/new_unit_dialog.h"

#include <QPushButton>

using namespace partners;
using namespace lists;

UnitList::UnitList(QWidget *parent)
    : PickList({QStringLiteral("单位设置"),
                QStringLiteral("dw"),
                QStringLiteral("dwmc"),
                QStringLiteral("单位名称"),
                {QStringLiteral("cbb1"), QStringLiteral("cbb1"), QStringLiteral("cbb1")},
                {}},
               parent)
{
    const TextButtons b = addTextButtons();
    btn1 = b.add;
    btn2 = b.remove;
    btn3 = b.choose;
    btn4 = b.quit;
    connect(btn1, &QPushButton::clicked, this, &UnitList::btn1Click);
    openList();
}

void UnitList::btn1Click()
{
    openEntry(new NewUnitDialog(this));
}

int UnitList::removeRow(qint64 id)
{
    return removeUnit(DataModule::instance()->connection(), id);
}
