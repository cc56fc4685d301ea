/*
 * Shows the message only when failed() is true; any other result gives false without a box.
 */
#include "backoffice/shared/save_report.h"
#include "common/save_result.h"
#include "platform/ui/msg.h"

namespace lists
{

bool showSaveFailure(QWidget *window, const shop::SaveResult &result)
{
    if (!result.failed())
        return false;
    ui::error(window, result.message);
    return true;
}

} // namespace lists
