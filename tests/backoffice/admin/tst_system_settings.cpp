/*
 * Fills in the two pages of the system settings window, presses its save button and compares the
 * tables gsxx and xtcs with what was entered. The button saves the page that is showing, so the
 * parameter tests switch the tab to ts2 before they click. The window loads its fields when it is
 * created, which means that a test must prepare the rows first. Apart from the normal save, the
 * tests cover an empty table, input that is refused and a write that the database rejects.
 */
#include "backoffice/admin/system_settings_window.h"
#include "backoffice/core/logic/data_module.h"
#include "common/numbers.h"
#include "tests/support/testshop.h"
#include "tests/support/ui/widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

using testing::child;
using testing::TestShop;

// Both pages report success with the same message text, so the message alone cannot show which
// page was saved; the tests read the table for that.
class TestAdminSettings : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    void companyPageUpdatesTheFirstRowOrInsertsOne_data()
    {
        QTest::addColumn<bool>("emptyTable");
        QTest::newRow("company row present") << false;
        QTest::newRow("empty table") << true;
    }
    // The row with the lowest id is the company's row. The save updates that one, or inserts it
    // when the table is empty, and leaves any further rows alone.
    void companyPageUpdatesTheFirstRowOrInsertsOne()
    {
        QFETCH(bool, emptyTable);
        TestShop shop;
        // The second row is there to expose an update that touches the whole table: its name must
        // still be 第二行 after the save.
        if (emptyTable)
            shop.exec(QStringLiteral("DELETE FROM gsxx"));
        else
            shop.exec(QStringLiteral("INSERT INTO gsxx (gsmc, gsjc, lxdh, lxdz) VALUES ('第二行', '二', '', '')"));
        DataModule dm(&shop.db());
        SystemSettingsWindow w;
        // A fresh shop brings one company row, whose name is loaded here; with the table emptied
        // the field stays blank.
        QCOMPARE(child<QLineEdit>(&w, "edt1")->text(), emptyTable ? QString() : QStringLiteral("我的商店"));
        child<QLineEdit>(&w, "edt1")->setText(QStringLiteral("澄岚商贸有限公司"));
        child<QLineEdit>(&w, "edt2")->setText(QStringLiteral("澄岚"));
        child<QLineEdit>(&w, "edt3")->setText(QStringLiteral("0571-1234567"));
        child<QLineEdit>(&w, "edt4")->setText(QStringLiteral("杭州市"));
        child<QPushButton>(&w, "btn1")->click();
        QCOMPARE(shop.lastMessage(), QStringLiteral("公司信息更新成功。"));
        const auto first =
            shop.rows(QStringLiteral("SELECT gsmc, gsjc, lxdh, lxdz FROM gsxx ORDER BY id LIMIT 1")).value(0);
        // The comparison covers the four columns at once and in the order of the SELECT.
        QCOMPARE(first, (QVariantList{"澄岚商贸有限公司", "澄岚", "0571-1234567", "杭州市"}));
        QCOMPARE(shop.count(QStringLiteral("gsxx")), emptyTable ? 1 : 2);
        if (!emptyTable)
            QCOMPARE(shop.value(QStringLiteral("SELECT gsmc FROM gsxx ORDER BY id DESC LIMIT 1")).toString(),
                     QStringLiteral("第二行"));
        // A second save updates the row the first one wrote.
        child<QLineEdit>(&w, "edt2")->setText(QStringLiteral("澄岚2"));
        // After the empty-table case the first save has inserted a row. The same window must now
        // update it; another insert would make the count 2 instead of 1.
        child<QPushButton>(&w, "btn1")->click();
        QCOMPARE(shop.count(QStringLiteral("gsxx")), emptyTable ? 1 : 2);
        QCOMPARE(shop.value(QStringLiteral("SELECT gsjc FROM gsxx ORDER BY id LIMIT 1")).toString(),
                 QStringLiteral("澄岚2"));
    }

    void parameterPageLoadsAndSaves_data()
    {
        QTest::addColumn<bool>("emptyTable");
        QTest::newRow("parameter row present") << false;
        QTest::newRow("no parameter row: the save inserts it") << true;
    }
    // Loads the parameters, changes them and saves. Both cases have to end with the same single
    // row, whether it was updated or newly inserted.
    void parameterPageLoadsAndSaves()
    {
        QFETCH(bool, emptyTable);
        TestShop shop;
        // The update case gives some columns values that the test later reverses, so that both
        // loading and saving them can be seen.
        if (emptyTable)
            shop.exec(QStringLiteral("DELETE FROM xtcs"));
        else
            shop.exec(QStringLiteral("UPDATE xtcs SET cgdj = 1, xs = 1, xt = 1, posfkws = 1, xsws = 3"));
        DataModule dm(&shop.db());
        SystemSettingsWindow w;
        // The company page is showing at first, and btn1 would save that one instead.
        child<QTabWidget>(&w, "pgc1")->setCurrentWidget(child<QWidget>(&w, "ts2"));
        if (!emptyTable) {
            // The combo box index is the value of cgdj itself. The boxes chk1 to chk10 follow the
            // columns xjyh to xt in the order of the SELECT below, so xs = 1 shows in chk3 and xt
            // = 1 in chk10.
            QCOMPARE(child<QComboBox>(&w, "cbb1")->currentIndex(), 1);
            QVERIFY(child<QCheckBox>(&w, "chk3")->isChecked());
            QVERIFY(child<QCheckBox>(&w, "chk10")->isChecked());
            QVERIFY(!child<QCheckBox>(&w, "chk1")->isChecked());
            QCOMPARE(child<QLineEdit>(&w, "edt5")->text(), QStringLiteral("1"));
            QCOMPARE(child<QLineEdit>(&w, "edt6")->text(), QStringLiteral("3"));
        }
        child<QComboBox>(&w, "cbb1")->setCurrentIndex(0);
        child<QCheckBox>(&w, "chk1")->setChecked(true);
        child<QCheckBox>(&w, "chk3")->setChecked(false);
        child<QCheckBox>(&w, "chk5")->setChecked(true);
        child<QCheckBox>(&w, "chk9")->setChecked(true);
        child<QCheckBox>(&w, "chk10")->setChecked(false);
        // The blanks around the digit must be dropped before it is converted, so that " 0 " is
        // stored as 0.
        child<QLineEdit>(&w, "edt5")->setText(QStringLiteral(" 0 "));
        child<QLineEdit>(&w, "edt6")->setText(QStringLiteral("4"));
        child<QPushButton>(&w, "btn1")->click();
        QCOMPARE(shop.lastMessage(), QStringLiteral("公司信息更新成功。"));
        QCOMPARE(shop.count(QStringLiteral("xtcs")), 1);
        // typeof(posfkws) is read too, because SQLite may keep a text in a column; the value has
        // to arrive as an integer and not as the typed string.
        const auto row =
            shop.rows(QStringLiteral("SELECT cgdj, xjyh, xgdj, xs, ysdh, spbh, ct, tjcyjf, shtc, posblur, xt, "
                                     "posfkws, xsws, typeof(posfkws) FROM xtcs"))
                .value(0);
        // Ticking chk1, chk5 and chk9 gives the ones at xjyh, spbh and posblur; the combo box,
        // chk3 and chk10 were reset and give zeros, and the last two numbers are the entries of
        // edt5 and edt6.
        QCOMPARE(row, (QVariantList{0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 4, "integer"}));
    }

    // In each row one field is wrong and the other holds a valid 2; label is the name of the wrong
    // field, which the message has to mention.
    void decimalPlacesMustBeWholeNumbers_data()
    {
        QTest::addColumn<QString>("posfkws");
        QTest::addColumn<QString>("xsws");
        QTest::addColumn<QString>("label");
        QTest::newRow("fraction") << "2.5"
                                  << "2"
                                  << "POS端结账小数位数";
        QTest::newRow("text") << "2"
                              << "两位"
                              << "系统小数位数";
        // An empty field is refused, not read as 0.
        QTest::newRow("empty") << ""
                               << "2"
                               << "POS端结账小数位数";
        QTest::newRow("negative") << "2"
                                  << "-1"
                                  << "系统小数位数";
    }
    // One invalid number must stop the save of the whole page, including changes that are valid on
    // their own.
    void decimalPlacesMustBeWholeNumbers()
    {
        QFETCH(QString, posfkws);
        QFETCH(QString, xsws);
        QFETCH(QString, label);
        TestShop shop;
        DataModule dm(&shop.db());
        const QStringList before = shop.dump(QStringLiteral("xtcs"));
        SystemSettingsWindow w;
        child<QTabWidget>(&w, "pgc1")->setCurrentWidget(child<QWidget>(&w, "ts2"));
        // A valid change beside the invalid number: if it were written, the dump at the end would
        // differ.
        child<QCheckBox>(&w, "chk2")->setChecked(true);
        child<QLineEdit>(&w, "edt5")->setText(posfkws);
        child<QLineEdit>(&w, "edt6")->setText(xsws);
        child<QPushButton>(&w, "btn1")->click();
        QCOMPARE(shop.shown.size(), 1);
        // Although a local variable is called shop, the name before :: is looked up among
        // namespaces and types only, so this calls the function of the namespace.
        QCOMPARE(shop.lastMessage(), shop::notANumberText(label));
        QCOMPARE(shop.dump(QStringLiteral("xtcs")), before);
    }

    // The trigger rejects updates of the company row. The user gets one message with the code of
    // this save, and the window stays usable.
    void failedSaveShowsItsCode()
    {
        TestShop shop;
        shop.exec(
            QStringLiteral("CREATE TRIGGER gsxx_refuse BEFORE UPDATE ON gsxx BEGIN SELECT RAISE(ABORT, 'no'); END"));
        DataModule dm(&shop.db());
        SystemSettingsWindow w;
        child<QLineEdit>(&w, "edt1")->setText(QStringLiteral("新名称"));
        child<QPushButton>(&w, "btn1")->click();
        QCOMPARE(shop.shown.size(), 1);
        QCOMPARE(shop.lastMessage(), QStringLiteral("Error Code: 0x47059"));
        // The field must still accept input after the failure, so that the save can be tried
        // again.
        QVERIFY(child<QLineEdit>(&w, "edt1")->isEnabled());
    }
};

// Stands after the class together with the .moc file, which needs the full class definition in
// front of it.
QTEST_MAIN(TestAdminSettings)
#include "tst_system_settings.moc"
