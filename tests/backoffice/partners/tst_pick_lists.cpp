// The unit, colour and payment-method lists with their add dialogs. Their openers (goods
// dialogs, vouchers) are played by a stand-in window with the two drop-down lists.
#include "backoffice/core/logic/data_module.h"
#include "backoffice/goods/colour_list.h"
#include "backoffice/goods/unit_list.h"
#include "backoffice/partners/new_name_dialog.h"
#include "backoffice/partners/payment_method_list.h"
#include "platform/grid/datagrid.h"
#include "platform/ui/modal.h"
#include "tests/support/testshop.h"
#include "tests/support/ui/widgets.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using testing::child;
using testing::TestShop;

// A goods dialog or voucher: cbb1 (units or payment methods) and cbb2 (colours).
class StandInOpener : public QDialog
{
    Q_OBJECT
  public:
    // The lists get this window only as a plain QWidget parent plus an opener number, so outside
    // this test the combos are identified by their object names, not by the members below.
    StandInOpener()
    {
        cbb1 = new QComboBox(this);
        cbb1->setObjectName(QStringLiteral("cbb1"));
        cbb1->setEditable(true);
        cbb1->addItems({QStringLiteral("个"), QStringLiteral("新增单位...")});
        // Starts cbb1 on its "add new" entry, the text a real opener shows while the unit list is
        // open. Tests that expect no write compare against it.
        cbb1->setCurrentIndex(1);
        cbb2 = new QComboBox(this);
        cbb2->setObjectName(QStringLiteral("cbb2"));
        cbb2->setEditable(true);
        cbb2->addItems({QStringLiteral("红"), QStringLiteral("新增颜色...")});
        // Clears only the edit text. An untouched cbb2 therefore reads as empty, which differs
        // from every name the tests choose.
        cbb2->setEditText(QString());
    }
    QComboBox *cbb1;
    QComboBox *cbb2;
};

namespace
{

// The values index the arrays in formOf, tableOf and fieldOf, so the order here and there must
// match. They travel as int because the test data columns are declared as int.
enum Kind { Units, Colours, Payments };

// The list of `kind`, opened by the opener with the number `opener` (-1: none).
lists::PickList *create(int kind, QWidget *parent, int opener = -1)
{
    // Each list class has its own Opener enum, so the same number means a different caller per
    // kind. The cast also lets through numbers that are not enumerators, such as -1, which the
    // tests use on purpose. The parent owns the list, and no test deletes it.
    if (kind == Units) {
        auto *list = new UnitList(parent);
        list->setOpener(UnitList::Opener(opener));
        return list;
    }
    if (kind == Colours) {
        auto *list = new ColourList(parent);
        list->setOpener(ColourList::Opener(opener));
        return list;
    }
    // Reached for every kind other than Units and Colours, so a fourth kind would silently get a
    // payment list until it has its own branch.
    auto *list = new PaymentMethodList(parent);
    list->setOpener(PaymentMethodList::Opener(opener));
    return list;
}

// Object name expected on the list window. There is no range check, so kind must be a Kind value
// from 0 to 2.
const char *formOf(int kind)
{
    static const char *f[] = {"Form59", "Form61", "Form64"};
    return f[kind];
}

grid::DataGrid *gridOf(QWidget *list)
{
    return child<grid::DataGrid>(list, QStringLiteral("dbgrdh1"));
}

// The cast yields null if the grid carries another model class. Callers dereference the result
// directly, so they rely on the list having installed a ListModel.
lists::ListModel *rowsOf(QWidget *list)
{
    return qobject_cast<lists::ListModel *>(gridOf(list)->model());
}

// Table behind each list. Together with fieldOf it forms the SQL: Units gives dw and dwmc, while
// for the other two kinds table and column share one name.
const char *tableOf(int kind)
{
    static const char *t[] = {"dw", "ys", "fkfs"};
    return t[kind];
}
const char *fieldOf(int kind)
{
    static const char *f[] = {"dwmc", "ys", "fkfs"};
    return f[kind];
}

// Inserts straight into the database, bypassing the add dialog. Call it before the list is created
// so that the rows are there when it opens. Table and column names cannot be bound as SQL
// parameters, so they are spliced in, while the name itself goes through :n.
void addNames(TestShop &shop, int kind, const QStringList &names)
{
    for (const QString &n : names)
        shop.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (:n)").arg(tableOf(kind), fieldOf(kind)),
                  {{QStringLiteral("n"), n}});
}

// Gives the first row whose name matches exactly, or -1. Rows are looked up by name so that the
// tests do not depend on the sort order of the list.
int rowWith(QWidget *list, int kind, const QString &name)
{
    for (int r = 0; r < rowsOf(list)->rows(); ++r)
        if (rowsOf(list)->value(r, QLatin1String(fieldOf(kind))).toString() == name)
            return r;
    return -1;
}

// Returns void because QVERIFY leaves the function with a plain return. A failure here ends only
// this helper: it is recorded, but the calling hook carries on.
void doubleClickRow(QWidget *list, int row)
{
    QVERIFY(QTest::qWaitForWindowExposed(list));
    QTableView *view = gridOf(list)->view();
    // Aims at column 1, the name, next to the number in column 0. visualRect works in viewport
    // coordinates, so the clicks must go to the viewport and not to the view itself.
    const QPoint at = view->visualRect(view->model()->index(row, 1)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
}

} // namespace

// Each test builds its own shop, data module and opener, creates a list, installs a modal hook and
// only then calls showModal. The hook runs while the dialog is up and plays the user. It also runs
// for dialogs opened from inside it, so tests that add names must tell the two apart by type.
class TestPickLists : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    void captionsAndColumns_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("columns");
        QTest::newRow("units") << int(Units) << "单位设置" << QStringList{"编号", "单位名称"};
        QTest::newRow("colours") << int(Colours) << "颜色管理" << QStringList{"编号", "颜色"};
        QTest::newRow("payment methods") << int(Payments) << "新增付款方式" << QStringList{"编号", "付款方式"};
    }

    void captionsAndColumns()
    {
        QFETCH(int, kind);
        QFETCH(QString, caption);
        QFETCH(QStringList, columns);
        TestShop shop;
        DataModule dm(&shop.db());
        StandInOpener opener;
        auto *list = create(kind, &opener);
        // A failing QCOMPARE returns from the lambda only, not from the test function.
        ui::setModalHook([&](QDialog *) {
            QCOMPARE(list->objectName(), QLatin1String(formOf(kind)));
            QCOMPARE(list->windowTitle(), caption);
            QStringList titles;
            // Collects all headers first, so the single comparison also catches a missing, extra
            // or reordered column.
            for (int c = 0; c < rowsOf(list)->columnCount(); ++c)
                titles << rowsOf(list)->headerData(c, Qt::Horizontal).toString();
            QCOMPARE(titles, columns);
            // The payment list has a layout of its own, with a hint label and btn7. For the other
            // two kinds it is enough that the four buttons exist.
            if (kind == Payments) {
                QCOMPARE(child<QLabel>(list, QStringLiteral("lbl1"))->text(), QStringLiteral("双击选择\n并返回"));
                auto *back = child<QPushButton>(list, QStringLiteral("btn7"));
                QCOMPARE(back->toolTip(), QStringLiteral("返回主界面"));
                back->click(); // no action
                QVERIFY(list->isVisible());
            } else {
                for (const char *b : {"btn1", "btn2", "btn3", "btn4"})
                    QVERIFY(list->findChild<QPushButton *>(QLatin1String(b)));
            }
        });
        ui::showModal(list);
    }

    // Every caller tag writes the chosen name into its opener's list and selects the text.
    void choiceGoesToTheOpener_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("how"); // button, double, enter
        // Name of the combo that must receive the choice. An empty value means that neither combo
        // may change.
        QTest::addColumn<QString>("control");
        QTest::newRow("unit 0 new goods of a receipt") << int(Units) << 0 << "button"
                                                       << "cbb1";
        QTest::newRow("unit 1 goods add") << int(Units) << 1 << "double"
                                          << "cbb1";
        QTest::newRow("unit 2 goods modify") << int(Units) << 2 << "enter"
                                             << "cbb1";
        // Units know the tags 0 to 2, so 3 is the first number beyond them. The list must still
        // close on a choice but write nowhere.
        QTest::newRow("unit outside the table") << int(Units) << 3 << "button"
                                                << "";
        QTest::newRow("colour 0 new goods of a receipt") << int(Colours) << 0 << "enter"
                                                         << "cbb2";
        QTest::newRow("colour 1 goods add") << int(Colours) << 1 << "button"
                                            << "cbb2";
        QTest::newRow("colour 2 goods modify") << int(Colours) << 2 << "double"
                                               << "cbb2";
        QTest::newRow("payment 0 payment voucher") << int(Payments) << 0 << "double"
                                                   << "cbb1";
        QTest::newRow("payment 1 receipt voucher") << int(Payments) << 1 << "enter"
                                                   << "cbb1";
        // Payment methods have only the tags 0 and 1, so here 2 is already outside, although it is
        // a valid tag for units and colours.
        QTest::newRow("payment outside the table") << int(Payments) << 2 << "double"
                                                   << "";
    }

    void choiceGoesToTheOpener()
    {
        QFETCH(int, kind);
        QFETCH(int, tag);
        QFETCH(QString, how);
        QFETCH(QString, control);
        TestShop shop;
        // Two names, with the second one chosen later. A list that ignored the current row and
        // took the first would deliver "甲" and fail.
        addNames(shop, kind, {QStringLiteral("甲"), QStringLiteral("乙名")});
        DataModule dm(&shop.db());
        StandInOpener opener;
        // Taken before the list exists, so they hold the opener's initial texts: "新增单位..." for
        // cbb1 and an empty one for cbb2.
        const QString cbb1Before = opener.cbb1->currentText();
        const QString cbb2Before = opener.cbb2->currentText();
        auto *list = create(kind, &opener, tag);
        ui::setModalHook([&](QDialog *) {
            const int row = rowWith(list, kind, QStringLiteral("乙名"));
            // The button and Enter act on the current row, so it must be set beforehand. The
            // double click aims at the same row by position.
            gridOf(list)->setCurrentRow(row);
            if (how == QLatin1String("button"))
                child<QPushButton>(list, QStringLiteral("btn3"))->click();
            else if (how == QLatin1String("double"))
                doubleClickRow(list, row);
            else
                QTest::keyClick(gridOf(list)->view(), Qt::Key_Return);
            // Checked for every row of the data, so a choice has to close the list even when the
            // tag has no target.
            QVERIFY(!list->isVisible());
        });
        ui::showModal(list);
        QComboBox *target = control == QLatin1String("cbb1")   ? opener.cbb1
                            : control == QLatin1String("cbb2") ? opener.cbb2
                                                               : nullptr;
        // Both combos are compared each time, so a write to the wrong one is caught too. For unit
        // tag 2, cbb1 must read "乙名" and cbb2 must still be empty.
        QCOMPARE(opener.cbb1->currentText(), target == opener.cbb1 ? QStringLiteral("乙名") : cbb1Before);
        QCOMPARE(opener.cbb2->currentText(), target == opener.cbb2 ? QStringLiteral("乙名") : cbb2Before);
        if (target)
            QCOMPARE(target->lineEdit()->selectedText(), QStringLiteral("乙名"));
    }

    void emptyListAndExit()
    {
        TestShop shop;
        DataModule dm(&shop.db());
        StandInOpener opener;
        // Choosing from an empty list writes an empty text.
        auto *units = create(Units, &opener, int(UnitList::Opener::GoodsAdd));
        ui::setModalHook([&](QDialog *) { child<QPushButton>(units, QStringLiteral("btn3"))->click(); });
        ui::showModal(units);
        QCOMPARE(opener.cbb1->currentText(), QString());

        // "退出" leaves the opener as it was: a unit opener still shows "新增单位...".
        opener.cbb1->setCurrentIndex(1);
        // With a name in the table there is something to choose, so an unchanged opener shows that
        // btn4 itself writes nothing.
        addNames(shop, Units, {QStringLiteral("箱")});
        auto *again = create(Units, &opener, int(UnitList::Opener::GoodsAdd));
        ui::setModalHook([&](QDialog *) { child<QPushButton>(again, QStringLiteral("btn4"))->click(); });
        QCOMPARE(ui::showModal(again), int(QDialog::Rejected));
        QCOMPARE(opener.cbb1->currentText(), QStringLiteral("新增单位..."));

        // No payment method was added to this shop, so this list is empty as well. Unlike the unit
        // list, it must leave the opener's text alone instead of blanking it.
        auto *pay = create(Payments, &opener, int(PaymentMethodList::Opener::PaymentVoucher));
        ui::setModalHook([&](QDialog *) { child<QPushButton>(pay, QStringLiteral("btn3"))->click(); });
        ui::showModal(pay);
        QCOMPARE(opener.cbb1->currentText(), QStringLiteral("新增单位..."));
    }

    // Names are added with Enter, as typed, twice if need be; a delete asks nothing.
    void addAndDelete_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("label");
        // Message expected when the name is empty or blank. An empty value means the dialog stays
        // open without saying anything.
        QTest::addColumn<QString>("emptyMessage");
        QTest::newRow("units") << int(Units) << "Form60"
                               << "添加新单位"
                               << "单位名称："
                               << "";
        QTest::newRow("colours") << int(Colours) << "Form62"
                                 << "新增颜色"
                                 << "添加新颜色："
                                 << "";
        QTest::newRow("payment methods") << int(Payments) << "Form65"
                                         << "新增付款方式"
                                         << "付款方式："
                                         << "付款方式不能为空。";
    }

    // Follows one name through the list: "箱" is stored as the first row, a second "箱" is added
    // through the dialog, then the first is deleted. The duplicate must be accepted, and exactly
    // the newer record must remain.
    void addAndDelete()
    {
        QFETCH(int, kind);
        QFETCH(QString, form);
        QFETCH(QString, caption);
        QFETCH(QString, label);
        QFETCH(QString, emptyMessage);
        TestShop shop;
        addNames(shop, kind, {QStringLiteral("箱")});
        DataModule dm(&shop.db());
        StandInOpener opener;
        auto *list = create(kind, &opener);
        // The hook is entered twice, nested: first for the list, then for the add dialog that the
        // btn1 click opens. The click returns only after the inner run has closed that dialog.
        ui::setModalHook([&](QDialog *w) {
            if (auto *add = qobject_cast<NewNameDialog *>(w)) {
                QCOMPARE(add->objectName(), form);
                QCOMPARE(add->windowTitle(), caption);
                QCOMPARE(child<QLabel>(add, QStringLiteral("lbl1"))->text(), label);
                auto *name = child<QLineEdit>(add, QStringLiteral("edt1"));
                QTest::keyClick(name, Qt::Key_Return); // empty
                QVERIFY(add->isVisible());
                QCOMPARE(shop.lastMessage(), emptyMessage);
                // Forgets the first message, so that the next comparison can only be met by what
                // the blank input causes.
                shop.clearShown();
                name->setText(QStringLiteral("   ")); // blanks only count as empty
                QTest::keyClick(name, Qt::Key_Return);
                QVERIFY(add->isVisible());
                QCOMPARE(shop.lastMessage(), emptyMessage);
                name->setText(QStringLiteral(" 箱 ")); // stored trimmed
                QTest::keyClick(name, Qt::Key_Return);
                QVERIFY(!add->isVisible());
                // Without this return the inner run would go on to click btn1 again while the add
                // dialog is still being handled.
                return;
            }
            child<QPushButton>(list, QStringLiteral("btn1"))->click();
            // Listed at once, and current.
            QCOMPARE(rowsOf(list)->rows(), 2);
            // Rows count from 0, so 1 is the name just added below the existing one.
            QCOMPARE(gridOf(list)->currentRow(), 1);
            // Delete without a question.
            shop.clearShown();
            // Moves back to the older record, since the new one is current after adding and would
            // otherwise be deleted.
            gridOf(list)->setCurrentRow(0);
            child<QPushButton>(list, QStringLiteral("btn2"))->click();
            QVERIFY(shop.shown.isEmpty());
            QCOMPARE(rowsOf(list)->rows(), 1);
            list->reject();
        });
        ui::showModal(list);
        QCOMPARE(shop.count(QLatin1String(tableOf(kind))), 1);
        // The condition becomes, for units, dwmc = '箱' AND id > 1. It holds only if the surviving
        // row is the added one and its surrounding blanks were removed before storing.
        QCOMPARE(shop.count(QLatin1String(tableOf(kind)), QStringLiteral("%1 = '箱' AND id > 1").arg(fieldOf(kind))),
                 1);
    }

    void paymentMethodFailures()
    {
        TestShop shop;
        addNames(shop, Payments, {QStringLiteral("现金")});
        DataModule dm(&shop.db());
        // The triggers make SQLite abort the statement. They come after addNames because noadd
        // would otherwise reject the seed row too.
        shop.exec(QStringLiteral("CREATE TRIGGER noadd BEFORE INSERT ON fkfs BEGIN SELECT RAISE(ABORT, 'x'); END"));
        shop.exec(QStringLiteral("CREATE TRIGGER nodel BEFORE DELETE ON fkfs BEGIN SELECT RAISE(ABORT, 'x'); END"));
        StandInOpener opener;
        auto *list = new PaymentMethodList(&opener);
        ui::setModalHook([&](QDialog *w) {
            if (auto *add = qobject_cast<NewNameDialog *>(w)) {
                QCOMPARE(add->objectName(), QStringLiteral("Form65"));
                auto *name = child<QLineEdit>(add, QStringLiteral("edt1"));
                name->setText(QStringLiteral("支票"));
                QTest::keyClick(name, Qt::Key_Return);
                // Payment methods report a fixed error number for a failed insert and another for
                // a failed delete, not the text raised by the trigger.
                QCOMPARE(shop.lastMessage(), QStringLiteral("错误号: 0x00317"));
                QVERIFY(add->isVisible());
                // After a failed insert the dialog stays open with the name still in it, so the
                // hook has to close it itself.
                add->reject();
                return;
            }
            child<QPushButton>(list, QStringLiteral("btn1"))->click();
            child<QPushButton>(list, QStringLiteral("btn2"))->click();
            QCOMPARE(shop.lastMessage(), QStringLiteral("错误号: 0x640001"));
            // The row must still be listed, because the database refused to delete it.
            QCOMPARE(rowsOf(list)->rows(), 1);
            child<QPushButton>(list, QStringLiteral("btn3"))->click();
        });
        ui::showModal(list);
        QCOMPARE(shop.dump(QStringLiteral("fkfs")).size(), 1);
    }

    void unitFailuresShowTheEngineMessage()
    {
        TestShop shop;
        DataModule dm(&shop.db());
        // The text raised here is what must turn up in the message box, in contrast to the bare
        // numbers of the payment list.
        shop.exec(
            QStringLiteral("CREATE TRIGGER noadd BEFORE INSERT ON dw BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
        StandInOpener opener;
        auto *list = new UnitList(&opener);
        ui::setModalHook([&](QDialog *w) {
            if (auto *add = qobject_cast<NewNameDialog *>(w)) {
                QCOMPARE(add->objectName(), QStringLiteral("Form60"));
                auto *name = child<QLineEdit>(add, QStringLiteral("edt1"));
                name->setText(QStringLiteral("箱"));
                QTest::keyClick(name, Qt::Key_Return);
                QVERIFY(add->isVisible());
                add->reject();
                return;
            }
            child<QPushButton>(list, QStringLiteral("btn1"))->click();
            child<QPushButton>(list, QStringLiteral("btn4"))->click();
        });
        ui::showModal(list);
        // Exactly one message for the whole session, so neither cancelling the add dialog nor
        // leaving the list may show another.
        QCOMPARE(shop.shown.size(), 1);
        QCOMPARE(shop.shown[0].caption, QStringLiteral("错误"));
        QVERIFY(shop.shown[0].text.contains(QStringLiteral("disk full")));
    }
};

// Supplies main with an application object and runs the slots. The moc include after it is needed
// because the Q_OBJECT classes are defined in this source file and not in a header.
QTEST_MAIN(TestPickLists)
#include "tst_pick_lists.moc"
