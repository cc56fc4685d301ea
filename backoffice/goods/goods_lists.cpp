// The unit and colour lists opened from the goods entry dialogs.
#include "backoffice/goods/colour_list.h"
#include "backoffice/goods/unit_list.h"
#include "backoffice/goods/goods_entry_dialog.h"
#include "platform/ui/modal.h"

namespace goods
{

void openUnitList(QWidget *opener, int tag)
{
    auto *f = new UnitList(opener);
    f->Tag = tag;
    ui::showModal(f);
}

void openColourList(QWidget *opener, int tag)
{
    auto *f = new ColourList(opener);
    f->Tag = tag;
    ui::showModal(f);
}

} // namespace goods
