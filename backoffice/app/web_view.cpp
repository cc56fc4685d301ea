#include "backoffice/app/web_view.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QOpenGLContext>
#include <QUrl>
#include <QWidget>

// Qt's own setter of the application-wide shared context (exported by Qt GUI, used by the web
// engine itself); the public API only reads it.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);

namespace web
{

namespace
{

using CreateView = QWidget *(*)(QWidget *);

// The context the web engine shares its textures through, made as the engine makes it when it
// is loaded before the application: it must be there when the engine's library is loaded (the
// engine looks for it then and crashes without it) and lives as long as the program. Where no
// OpenGL context can be made (no display with OpenGL), the one that failed is set all the same:
// the engine then draws in software.
void ensureSharedContext()
{
    if (QOpenGLContext::globalShareContext())
        return;
    auto *context = new QOpenGLContext(QCoreApplication::instance());
    context->create();
    qt_gl_set_global_share_context(context);
}

// The module lies beside the program; a test program's folder is next to the programs' one.
CreateView resolveFactory(QString *error)
{
    static CreateView factory = nullptr;
    if (factory)
        return factory;
    const QDir programs(QCoreApplication::applicationDirPath());
    QString reason;
    for (const QString &folder : {programs.path(), programs.filePath(QStringLiteral("../bin"))}) {
        QLibrary module(QDir(folder).filePath(QStringLiteral("shop_web_view")));
        if (!module.load()) {
            if (reason.isEmpty())
                reason = module.errorString();
            continue;
        }
        factory = reinterpret_cast<CreateView>(module.resolve("shopCreateWebView"));
        if (factory)
            return factory;
        reason = module.errorString();
    }
    if (error)
        *error = reason;
    return nullptr;
}

} // namespace

QWidget *createView(QWidget *parent, QString *error)
{
    ensureSharedContext();
    const CreateView factory = resolveFactory(error);
    return factory ? factory(parent) : nullptr;
}

void load(QWidget *view, const QUrl &address)
{
    // QWebEngineView's url property navigates there (as load() does).
    view->setProperty("url", address);
}

} // namespace web
