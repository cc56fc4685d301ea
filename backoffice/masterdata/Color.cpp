/*
 * Shows the colour names of table ys as a pick list by handing title, table, column and target
 * boxes to the PickList base. Adding goes through the TForm62 entry dialog and deleting through
 * removeColour.
 */
#include "backoffice/masterdata/Color.h"
#include "backoffice/foundation/dm.h"
#include "backoffice/masterdata/masterdata_save.h"
#include "backoffice/masterdata/newcolor.h"

#include <QPushButton>

using namespace masterdata;

TForm61::TForm61(QWidget *parent)
    : PickList({QStringLiteral("颜色管理"),
                QStringLiteral("ys"),
                QStringLiteral("ys"),
                QStringLiteral("颜色"),
                {QStringLiteral("cbb2"), QStringLiteral("cbb2"), QStringLiteral("cbb2")},
                {}},
               parent)
{
    const TextButtons b = addTextButtons();
    btn1 = b.add;
    btn2 = b.remove;
    btn3 = b.choose;
    btn4 = b.quit;
    connect(btn1, &QPushButton::clicked, this, &TForm61::btn1Click);
    // Comes last, once the buttons exist and btn1 is connected.
    openList();
}

void TForm61::btn1Click()
{
    openEntry(new TForm62(this));
}

int TForm61::removeRow(qint64 id)
{
    return removeColour(DataModule1->con(), id);
}
