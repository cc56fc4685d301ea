#include "till/program.h"
#include "platform/ui/style.h"
#include "till/data_module.h"
#include "till/sale_window.h"

#include <QApplication>

namespace till
{

int runProgram()
{
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    ui::applyStyle(*app);

    // Destroyed in the reverse order: the sale window (its queries, the windows it opened)
    // before the data module closes the connection they use.
    DataModule dataModule;
    SaleWindow window;
    // The login window closes before the sale window shows: that is not the program's end.
    const bool quitOnClose = QApplication::quitOnLastWindowClosed();
    QApplication::setQuitOnLastWindowClosed(false);
    if (!window.start()) {
        QApplication::setQuitOnLastWindowClosed(quitOnClose);
        return 0;
    }
    QApplication::setQuitOnLastWindowClosed(true);
    const int code = QApplication::exec();
    QApplication::setQuitOnLastWindowClosed(quitOnClose);
    return code;
}

} // namespace till
