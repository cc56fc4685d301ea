#include "backoffice/app/start.h"
#include "backoffice/app/main_window.h"
#include "backoffice/core/logic/working_lines.h"
#include "platform/db/error.h"
#include "platform/ui/style.h"

#include <QApplication>

BackOfficeStart::Style::Style(QApplication &app)
{
    ui::applyStyle(app);
}

BackOfficeStart::BackOfficeStart(QApplication &app) : m_style(app)
{
    // What a back office that stopped without saving left (unsaved lines that still reserve
    // stock) is given back before anyone works. On failure the next start tries again.
    if (m_dataModule.isOpen()) {
        try {
            lines::giveBackAbandonedLines(m_dataModule.connection());
        } catch (const db::Error &e) {
            qWarning("could not give back the unsaved lines of stopped programs: %s", qPrintable(e.message()));
        }
    }
    MainWindow::setExitEndsProgram(true);
    // Closing the first login window, or the end of its login, ends the program.
    QObject::connect(&m_login, &QDialog::finished, &app, &QCoreApplication::quit);
    m_login.show();
}
