#include "backoffice/app/start.h"
#include "backoffice/app/main_window.h"
#include "platform/ui/style.h"

#include <QApplication>

BackOfficeStart::Style::Style(QApplication &app) { ui::applyStyle(app); }

BackOfficeStart::BackOfficeStart(QApplication &app) : m_style(app)
{
    MainWindow::setExitEndsProgram(true);
    // Closing the first login window, or the end of its login, ends the program.
    QObject::connect(&m_login, &QDialog::finished, &app, &QCoreApplication::quit);
    m_login.show();
}
