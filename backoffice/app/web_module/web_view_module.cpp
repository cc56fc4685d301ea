// The main window's web page, built as a module of its own (shop_web_view) that POS loads when
// the page is first shown: the web engine's libraries, and the OpenGL context they make when
// they are loaded, stay out of the program's start. See backoffice/app/web_view.h.
#include <QWebEngineView>

extern "C" Q_DECL_EXPORT QWidget *shopCreateWebView(QWidget *parent)
{
    auto *view = new QWebEngineView(parent);
    view->setObjectName(QStringLiteral("web1"));
    // Enter belongs to the page (its forms), not to the window's Enter-as-Tab.
    auto keepEnter = [view] {
        view->setProperty("enterAsTab", false);
        for (QWidget *child : view->findChildren<QWidget *>())
            child->setProperty("enterAsTab", false);
    };
    keepEnter();
    QObject::connect(view, &QWebEngineView::loadStarted, view, keepEnter);
    return view;
}
