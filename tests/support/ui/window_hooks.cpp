#include "platform/ui/modal.h"
#include "platform/ui/msg.h"
#include "tests/support/testshop.h"
#include "tests/support/ui/boxes.h"

// A window test's shop records every message box and answers it by pressing one of its buttons
// (TestShop::answer; none set: 确定 or 是); the hooks are removed with the shop.
namespace testing
{
namespace
{

const bool installed = [] {
    testShopHooks().install = [](TestShop &shop) {
        ui::setMessageHook([&shop](QMessageBox &box, const ui::Shown &s) {
            shop.shown.append(s);
            pressAnswer(box, s, shop.answer);
        });
    };
    testShopHooks().remove = [] {
        ui::setMessageHook({});
        ui::setModalHook({});
    };
    return true;
}();

} // namespace
} // namespace testing
