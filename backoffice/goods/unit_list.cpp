/*
 * Configures the shared pick list for units: the constructor gives the base its captions, table
 * and columns, connects the button that enters a new unit, and then opens the list.
 */
#include "backoffice/goods/unit_list.h"
#include "backoffice/core/logic/data_module.h"
#include "backoffice/partners/logic/partners_save.h"
#include "backoffice/partners/new_name_dialog.h"

#include <QPushButton>

UnitList::UnitList(QWidget *parent)
    : PickList({QStringLiteral("Form59"),
                QStringLiteral("单位设置"),
                QStringLiteral("dw"),
                QStringLiteral("dwmc"),
                QStringLiteral("单位名称"),
                {QStringLiteral("cbb1"), QStringLiteral("cbb1"), QStringLiteral("cbb1")},
                {}},
               parent)
{
    connect(addCaptionButtons(), &QPushButton::clicked, this,
            [this] { openEntry(new NewNameDialog(NewNameDialog::Mode::Unit, this)); });
    openList();
}

// Hands the base class the result of removeUnit unchanged.
int UnitList::removeRow(qint64 id)
{
    return partners::removeUnit(DataModule::instance()->connection(), id);
}
