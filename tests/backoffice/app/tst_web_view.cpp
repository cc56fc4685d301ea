// The main window's web page as POS gets it: from the module beside the programs, loaded on
// the first request by a program that does not link the web engine itself (this test, like
// POS), and drawn even where no OpenGL context can be made (the offscreen platform).
#include "backoffice/app/web_view.h"

#include <QColor>
#include <QImage>
#include <QSignalSpy>
#include <QUrl>
#include <QVBoxLayout>
#include <QtTest>

class TestWebView : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    void showsAPageFromTheModule()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        window.resize(400, 300);
        window.show();
        QString error;
        QWidget *view = web::createView(&window, &error);
        QVERIFY2(view, qPrintable(error));
        QVERIFY(view->inherits("QWebEngineView"));
        QCOMPARE(view->objectName(), QStringLiteral("web1"));
        // Enter belongs to the page's forms.
        QCOMPARE(view->property("enterAsTab").toBool(), false);
        layout->addWidget(view);

        QSignalSpy loaded(view, SIGNAL(loadFinished(bool)));
        web::load(view, QUrl(QStringLiteral("data:text/html,<body style=\"background:%23ff0000\"></body>")));
        QVERIFY(loaded.wait(30000));
        QCOMPARE(loaded.first().first().toBool(), true);
        const auto centre = [view] {
            const QImage shown = view->grab().toImage();
            return QColor(shown.pixel(shown.width() / 2, shown.height() / 2));
        };
        QTRY_COMPARE_WITH_TIMEOUT(centre(), QColor(Qt::red), 20000);

        // A second view comes from the module already loaded.
        QWidget *second = web::createView(&window, &error);
        QVERIFY2(second, qPrintable(error));
        QVERIFY(second != view);
    }
};

QTEST_MAIN(TestWebView)
#include "tst_web_view.moc"
