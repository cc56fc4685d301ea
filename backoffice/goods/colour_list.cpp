/*
 * Shows the colours as a pick list and opens the new-name dialog from its caption button.
 */
#include "backoffice/goods/colour_list.h"
#include "backoffice/core/logic/data_module.h"
#include "backoffice/partners/logic/partners_save.h"
#include "backoffice/partners/new_name_dialog.h"

#include <QPushButton>

ColourList::ColourList(QWidget *parent)
    : PickList({QStringLiteral("Form61"),
                QStringLiteral("颜色管理"),
                QStringLiteral("ys"),
                QStringLiteral("ys"),
                QStringLiteral("颜色"),
                {QStringLiteral("cbb2"), QStringLiteral("cbb2"), QStringLiteral("cbb2")},
                {}},
               parent)
{
    connect(addCaptionButtons(), &QPushButton::clicked, this,
            [this] { openEntry(new NewNameDialog(NewNameDialog::Mode::Colour, this)); });
    openList();
}

// The number from removeColour() goes back to the base class unchanged, so what it means is
// settled there and not here.
int ColourList::removeRow(qint64 id)
{
    return partners::removeColour(DataModule::instance()->connection(), id);
}
