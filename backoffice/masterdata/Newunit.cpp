/*
 * Shows the unit names of table dw as a pick list configured through the PickList base. New units
 * are entered in TForm60, and a row is deleted by id through removeUnit.
 */
#include "backoffice/masterdata/Newunit.h"
#include "backoffice/foundation/dm.h"
#include "backoffice/masterdata/masterdata_save.h"
#include "backoffice/masterdata/xdw.h"

#include <QPushButton>

using namespace masterdata;

// The box names are indexed by caller tag; tags 0, 1 and 2 all name cbb1.
TForm59::TForm59(QWidget *parent)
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
    connect(btn1, &QPushButton::clicked, this, &TForm59::btn1Click);
    openList();
}

void TForm59::btn1Click()
{
    openEntry(new TForm60(this));
}

int TForm59::removeRow(qint64 id)
{
    return removeUnit(DataModule1->con(), id);
}
