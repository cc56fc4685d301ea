// The unit and colour lists opened from the goods entry dialogs.
#include "backoffice/masterdata/goods_entry.h"

#include "platform/ui/modal.h"

#if __has_include("backoffice/masterdata/Newunit.h")
#include "backoffice/masterdata/Color.h"
#include "backoffice/masterdata/Newunit.h"
#define GOODS_UNIT_LISTS 1
#endif

namespace goods {

void openUnitList(QWidget *opener, int tag)
{
#ifdef GOODS_UNIT_LISTS
    auto *f = new TForm59(opener);
    f->Tag = tag;
    ui::showModal(f);
#else
    Q_UNUSED(opener);
    Q_UNUSED(tag);
#endif
}

void openColourList(QWidget *opener, int tag)
{
#ifdef GOODS_UNIT_LISTS
    auto *f = new TForm61(opener);
    f->Tag = tag;
    ui::showModal(f);
#else
    Q_UNUSED(opener);
    Q_UNUSED(tag);
#endif
}

} // namespace goods
