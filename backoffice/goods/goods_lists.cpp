// The unit and colour lists opened from the goods entry dialogs.
#include "backoffice/goods/colour_list.h"
#include "backoffice/goods/goods_entry_dialog.h"
#include "backoffice/goods/unit_list.h"
#include "platform/ui/modal.h"

namespace goods
{

void openUnitList(QWidget *opener, int tag)
{
    auto *list = new UnitList(opener);
    list->setOpener(UnitList::Opener(tag));
    ui::showModal(list);
}

void openColourList(QWidget *opener, int tag)
{
    auto *list = new ColourList(opener);
    list->setOpener(ColourList::Opener(tag));
    ui::showModal(list);
}

} // namespace goods
