#pragma once
#include <functional>

class QDialog;

namespace ui
{

// Shows a window modally and frees it when it closes; returns its result code.
// Test hook: while set, the window is shown without a nested event loop and handed to the
// hook, which acts on it (fills controls, clicks buttons, closes it); then it is freed.
int showModal(QDialog *window);

using ModalHook = std::function<void(QDialog *)>;
void setModalHook(ModalHook hook);

} // namespace ui
