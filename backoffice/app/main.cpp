#include "backoffice/app/start.h"

#include <QApplication>

// POS, the back office.
int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); // the main window's web page
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("POS"));
    BackOfficeStart start(app);
    return app.exec();
}
