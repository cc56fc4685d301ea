#include "backoffice/goods/colour_list.h"
#include "backoffice/core/data_module.h"
#include "backoffice/partners/partners_save.h"
#include "backoffice/goods/new_colour_dialog.h"

#include <QPushButton>

using namespace partners;
using namespace lists;

ColourList::ColourList(QWidget *parent)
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
    connect(btn1, &QPushButton::clicked, this, &ColourList::btn1Click);
    openList();
}

void ColourList::btn1Click()
{
    openEntry(new NewColourDialog(this));
}

int ColourList::removeRow(qint64 id)
{
    return removeColour(DataModule::instance()->connection(), id);
}
