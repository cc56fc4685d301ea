/*
 * Opens the about box with both addresses set and then with neither, clicks its labels and checks
 * what reaches the shell hook. Each hook collects targets in a local list, so it is cleared before
 * that list is compared and goes out of scope.
 */
#include "common/ui/about_box.h"
#include "platform/sys/settings.h"
#include "platform/sys/shell.h"
#include "platform/ui/modal.h"
#include "tests/support/testshop.h"
#include "tests/support/ui/widgets.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

using testing::TestShop;

class TestAbout : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    void showsVersionAndOpensTheLinks()
    {
        TestShop shop;
        sys::Settings::setValue(sys::Settings::WebSiteAddress, QStringLiteral("https://www.example.com/pos/"));
        sys::Settings::setValue(sys::Settings::SupportAddress, QStringLiteral("help@example.com"));
        QStringList opened;
        sys::Shell::setHook([&](const QString &t) { opened << t; });
        bool shown = false;
        // A failed QCOMPARE in this lambda leaves only the lambda, so the later clicks are skipped
        // but the test still goes on to clear the shell hook.
        ui::setModalHook([&](QDialog *w) {
            shown = true;
            QCOMPARE(w->objectName(), QStringLiteral("aboutme"));
            QCOMPARE(w->windowTitle(), QStringLiteral("关于"));
            QCOMPARE(w->findChild<QLabel *>("LblVer")->text(), QStringLiteral("版本：2.1"));
            // The label shows the host alone, without the scheme and "/pos/"; the click below must
            // still open the whole address.
            QCOMPARE(w->findChild<QLabel *>("lbl5")->text(), QStringLiteral("访问网站：www.example.com"));
            QCOMPARE(w->findChild<QLabel *>("lbl1")->text(), QStringLiteral("联系作者：help@example.com"));
            QTest::mouseClick(w->findChild<QLabel *>("lbl5"), Qt::LeftButton);
            QTest::mouseClick(w->findChild<QLabel *>("lbl1"), Qt::LeftButton);
            QTest::mouseClick(w->findChild<QPushButton *>("btn1"), Qt::LeftButton);
            QVERIFY(!w->isVisible());
        });
        ui::showModal(new AboutBox);
        sys::Shell::setHook({});
        // Tells a dialog that never reached the hook from one whose links opened nothing.
        QVERIFY(shown);
        QCOMPARE(opened, (QStringList{QStringLiteral("https://www.example.com/pos/"),
                                      QStringLiteral("mailto:help@example.com?subject=软件建议或意见!!")}));
    }

    void emptySettingsOpenNothing()
    {
        TestShop shop;
        QStringList opened;
        sys::Shell::setHook([&](const QString &t) { opened << t; });
        // No address is set in this test, and the box is shown directly, so no modal hook is
        // needed.
        AboutBox about;
        about.show();
        QTest::mouseClick(testing::child<QLabel>(&about, QStringLiteral("lbl5")), Qt::LeftButton);
        QTest::mouseClick(testing::child<QLabel>(&about, QStringLiteral("lbl1")), Qt::LeftButton);
        sys::Shell::setHook({});
        QVERIFY(opened.isEmpty());
    }
};

QTEST_MAIN(TestAbout)
#include "tst_about_box.moc"
