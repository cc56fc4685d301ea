// The unit and colour lists opened from the goods entry dialogs.
#include "backoffice/masterdata/Color.h"
#include "backoffice/masterdata/Newunit.h"
#include "backoffice/masterdata/goods_entry.h"
#include "platform/ui/modal.h"

namespace goods
{

void openUnitList(QWidget *opener, int tag)
{
    auto *f = new TForm59(opener);
    f->Tag = tag;
    ui::showModal(f);
}

void openColourList(QWidget *opener, int tag)
{
    auto *f = new TForm61(opener);
    f->Tag = tag;
    ui::showModal(f);
}

} // namespace goods
