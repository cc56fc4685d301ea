#pragma once
#include <QString>

class QUrl;
class QWidget;

namespace web
{

// The web page widget "web1" (a QWebEngineView), made by the module shop_web_view beside the
// program, which is loaded on the first call. The web engine needs an OpenGL context shared
// with its own before it is loaded; it is made then, so a program that never shows the page
// never pays for it. Returns nullptr with the reason in `error` when the module cannot be
// loaded.
QWidget *createView(QWidget *parent, QString *error);

// Navigates a view made by createView to `address`.
void load(QWidget *view, const QUrl &address);

} // namespace web
