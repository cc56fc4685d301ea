// Figures typed at the till beyond what a shop's columns hold or its trade knows: a barcode
// scanned into the quantity box, a run of digits paid at the checkout, a cash voucher of a
// barcode. Each box refuses it with its own message and nothing is written; the same box then
// takes an ordinary figure as before.
#include "common/numbers.h"
#include "tests/till/till_session.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>

using testing::checkoutTables;
using testing::child;
using testing::Dialogs;
using testing::GoodsA;
using testing::passCheck;
using testing::press;
using testing::pressEnter;
using testing::scan;
using testing::Till;
using testing::type;

class TestTypedFigures : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    // The quantity box edt2 (space from the code box) takes what a scanner sends; a barcode
    // there is no quantity: the next goods scanned is refused with the box's message, no line
    // is written and no stock reserved. A quantity typed over it then writes the line.
    void barcodeInTheQuantityBox_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::newRow("EAN-13") << "6901234567890";
        QTest::newRow("EAN-8") << "69012345";
        QTest::newRow("the quantity bound") << "10000000";
    }
    void barcodeInTheQuantityBox()
    {
        QFETCH(QString, quantity);
        Till t;
        QVERIFY(t.started);
        auto *box = child<QLineEdit>(t.window.get(), "edt2");
        const QStringList before = checkoutTables(t.shop);
        type(QStringLiteral(" "));
        QCOMPARE(QApplication::focusWidget(), box);
        scan(quantity);
        QCOMPARE(box->text(), quantity);
        QCOMPARE(QApplication::focusWidget(), t.code());
        scan(GoodsA);
        QCOMPARE(t.messages(), QStringList{shop::notANumberText(QStringLiteral("数量"))});
        QCOMPARE(checkoutTables(t.shop), before);
        QCOMPARE(t.window->lineCount(), 0);
        QVERIFY(!t.window->bill().hasUnsavedLines());

        t.shop.clearShown();
        t.code()->clear();
        type(QStringLiteral(" 2"));
        pressEnter();
        scan(GoodsA);
        QVERIFY(t.shop.shown.isEmpty());
        QCOMPARE(t.shop.rows(QStringLiteral("SELECT spid, sl, zhje FROM posxssp")),
                 (QVector<QVariantList>{{"10001", 2.0, 20.0}}));
    }

    // The amount paid edt1 of the checkout: a figure beyond what a money column holds is
    // refused with the box's message and the dialog stays, whatever the change box shows;
    // nothing is written. Paid 30 then books as always: 24.5 kept, 5.5 change, no discount.
    // (Twenty nines on this bill once booked 0 received and the whole 24.5 as a discount.)
    void amountPaidBeyondTheMoneyBound_data()
    {
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("message");
        const QString notANumber = shop::notANumberText(QStringLiteral("付款金额"));
        QTest::newRow("twenty nines") << "99999999999999999999" << notANumber;
        QTest::newRow("a barcode") << "6901234567890" << notANumber;
        QTest::newRow("the money bound") << "100000000000" << notANumber;
        QTest::newRow("the bound once rounded to the cent") << "99999999999.995" << notANumber;
        // No number at all counts as nothing paid, as the change shows it.
        QTest::newRow("a lone point") << "."
                                      << "实付金额不能小于应付金额。";
    }
    void amountPaidBeyondTheMoneyBound()
    {
        QFETCH(QString, paid);
        QFETCH(QString, message);
        Till t;
        QVERIFY(t.started);
        t.typeTheBill();
        const QString bill = t.number();
        const QStringList before = checkoutTables(t.shop);
        Dialogs dialogs;
        dialogs.act[QStringLiteral("Form5")] = [&](QDialog *d) {
            auto *paidBox = child<QLineEdit>(d, "edt1");
            auto *change = child<QLineEdit>(d, "edt2");
            paidBox->selectAll();
            type(paid);
            QCOMPARE(paidBox->text(), paid);
            QCOMPARE(change->text(), QStringLiteral("-24.5"));
            press(Qt::Key_F5);
            QCOMPARE(t.messages(), QStringList{message});
            QVERIFY(d->isVisible());
            QCOMPARE(checkoutTables(t.shop), before);
            paidBox->setFocus();
            paidBox->selectAll();
            type(QStringLiteral("30"));
            QCOMPARE(change->text(), QStringLiteral("5.5"));
            press(Qt::Key_F5);
            QVERIFY(!d->isVisible());
        };
        t.pressOnWindow(Qt::Key_F5);
        QCOMPARE(dialogs.opened, QStringList{"Form5"});
        QCOMPARE(t.messages(), QStringList{message});
        QCOMPARE(t.shop.rows(QStringLiteral("SELECT id, yfje, sfje, yhje FROM lsxsd")),
                 (QVector<QVariantList>{{bill, 24.5, 24.5, 0.0}}));
        QCOMPARE(t.shop.rows(QStringLiteral("SELECT yfje, sfje FROM posxsd")), (QVector<QVariantList>{{24.5, 30.0}}));
        QCOMPARE(t.shop.rows(QStringLiteral("SELECT je FROM xjyh")), (QVector<QVariantList>{{24.5}}));
        QCOMPARE(t.shop.value(QStringLiteral("SELECT xsje FROM tempyyfx")).toDouble(), 24.5);
    }

    // A cash voucher of a barcode or of a figure past the money bound is refused with the
    // voucher's message; nothing is written, and an ordinary amount is then booked.
    void cashVoucherBeyondTheMoneyBound_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::newRow("a barcode") << "6901234567890";
        QTest::newRow("the money bound") << "100000000000";
    }
    void cashVoucherBeyondTheMoneyBound()
    {
        QFETCH(QString, amount);
        Till t;
        QVERIFY(t.started);
        const QStringList before = t.shop.dump(QStringLiteral("crk"));
        Dialogs dialogs;
        dialogs.act[QStringLiteral("Form11")] = [&](QDialog *d) {
            passCheck(d, QStringLiteral("店长甲"), QStringLiteral("boss"));
        };
        dialogs.act[QStringLiteral("Form12")] = [&](QDialog *d) {
            type(amount);
            pressEnter();
            QCOMPARE(t.messages(), QStringList{"错误号:0x36792"});
            QVERIFY(d->isVisible());
            QCOMPARE(t.shop.dump(QStringLiteral("crk")), before);
            child<QLineEdit>(d, "edt1")->selectAll();
            type(QStringLiteral("12.5"));
            pressEnter();
            QVERIFY(!d->isVisible());
        };
        child<QAction>(t.window.get(), "N8")->trigger();
        QCOMPARE(dialogs.opened, (QStringList{"Form11", "Form12"}));
        QCOMPARE(t.shop.rows(QStringLiteral("SELECT je, cr FROM crk")), (QVector<QVariantList>{{12.5, "r"}}));
    }
};

QTEST_MAIN(TestTypedFigures)
#include "tst_typed_figures.moc"
