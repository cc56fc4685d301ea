/*
 * Turns a SaveResult into at most one message box, so a caller can stop on a true result.
 */
#include "backoffice/goods/outcome_report.h"

#include "backoffice/goods/logic/goods_save.h"
#include "platform/ui/msg.h"

namespace goods
{

bool reportIfFailed(QWidget *window, const SaveResult &done)
{
    if (done.ok())
        return false;
    if (done.failed())
        ui::error(window, done.message);
    else
        ui::information(window, done.message);
    return true;
}

} // namespace goods
