/*
 * Clicks through the operator list and the operator dialog as a user would, then reads the tables
 * czy and qx to see what was written. A test builds a TestShop, adds the rows it starts from,
 * creates a DataModule on that database and only then the windows. The list opens its dialog
 * modally, so the input for it comes from a function handed to ui::setModalHook before the click.
 * Messages are read back from the shop object, which also supplies the prepared answer to a
 * question. Rights are compared as six strings of 0 and 1, one string per column of qx.
 */
#include "backoffice/admin/logic/operators_save.h"
#include "backoffice/admin/operator_dialog.h"
#include "backoffice/admin/operators_window.h"
#include "backoffice/core/logic/data_module.h"
#include "backoffice/core/logic/rights.h"
#include "common/password.h"
#include "platform/db/error.h"
#include "platform/db/rowsmodel.h"
#include "platform/grid/datagrid.h"
#include "platform/ui/modal.h"
#include "tests/support/testshop.h"
#include "tests/support/ui/widgets.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

using testing::child;
using testing::TestShop;

namespace
{

// Reads the operator's qx row as six strings in the column order used by the expected lists below.
// An empty list comes back unless exactly one row exists, so a missing or doubled row fails the
// comparison instead of passing on its first match.
QStringList rightsOf(TestShop &shop, const QString &id)
{
    const auto rows = shop.rows(QStringLiteral("SELECT cggl, xsgl, kcgl, tjbb, rcgl, qtcz FROM qx WHERE czyid = :id"),
                                {{QStringLiteral("id"), id}});
    if (rows.size() != 1)
        return {};
    QStringList out;
    for (const QVariant &v : rows.first())
        out << v.toString();
    return out;
}

// Selects the operator's row in the list; false when it is not listed.
bool selectOperator(OperatorsWindow &list, const QString &id)
{
    // The widgets are looked up by object name, so renaming one in the window breaks the tests
    // that use it.
    auto *table = child<grid::DataGrid>(&list, "dbgrdh1");
    auto *model = qobject_cast<db::RowsModel *>(table->model());
    if (!model)
        return false;
    for (int r = 0; r < model->rowCount(); ++r) {
        // The number is compared as text and with its letter case, so the caller has to pass it
        // exactly as it is stored.
        if (model->rawValue(r, QStringLiteral("id")).toString() == id) {
            // The modify and delete buttons work on the current row, which is why tests call this
            // before clicking them.
            table->setCurrentRow(r);
            return true;
        }
    }
    return false;
}

// Fills the text fields only. The position is the same fixed text for each caller, ticks in the
// rights tree are left alone, and the caller still has to click btn1 to save.
void fillDialog(OperatorDialog *d, const QString &id, const QString &name, const QString &pw1, const QString &pw2)
{
    child<QLineEdit>(d, "edt1")->setText(id);
    child<QLineEdit>(d, "edt2")->setText(name);
    child<QLineEdit>(d, "edt3")->setText(QStringLiteral("店员"));
    child<QLineEdit>(d, "edt4")->setText(pw1);
    child<QLineEdit>(d, "edt5")->setText(pw2);
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills a table, and the slot of
// the same name without the ending then runs once per row of it, fetching the columns by name with
// QFETCH.
class TestAdminOperators : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    // The numbers in "ticked" count the rows of the rights tree from 0, area headings included.
    // The areas have 5, 6, 4, 10, 6 and 10 items, so the headings are rows 0, 6, 13, 18, 29 and
    // 36, and the items of the second area, for example, are rows 7 to 12.
    void addStoresExactlyTheTickedRights_data()
    {
        QTest::addColumn<QList<int>>("ticked");
        QTest::addColumn<QStringList>("expected");
        // Without a tick the save still writes full-width strings of zeros, not empty ones; the
        // later rows differ from this one only in their digits.
        QTest::newRow("nothing ticked") << QList<int>{}
                                        << QStringList{"00000", "000000", "0000", "0000000000", "000000", "0000000000"};
        QTest::newRow("first item of each area")
            << QList<int>{1, 7, 14, 19, 30, 37}
            << QStringList{"10000", "100000", "1000", "1000000000", "100000", "1000000000"};
        QTest::newRow("last item of each area")
            << QList<int>{5, 12, 17, 28, 35, 46}
            << QStringList{"00001", "000001", "0001", "0000000001", "000001", "0000000001"};
        // Row 36 is the heading of the last area. Ticking it has to tick rows 37 to 46 as well,
        // which gives ten ones in the last column.
        QTest::newRow("an area row ticks its items")
            << QList<int>{36} << QStringList{"00000", "000000", "0000", "0000000000", "000000", "1111111111"};
        // The last area starts at row 37, so row 44 is digit 44 - 37 = 7 counted from 0 and row 45
        // is digit 8, giving 0000000110.
        QTest::newRow("maintenance items only")
            << QList<int>{44, 45} << QStringList{"00000", "000000", "0000", "0000000000", "000000", "0000000110"};
    }
    // Adds operator 07 through the list and the dialog, then checks the result from three sides:
    // the stored rows, the list on screen, and the answers of rights::allowed for the main-window
    // tasks.
    void addStoresExactlyTheTickedRights()
    {
        QFETCH(QList<int>, ticked);
        QFETCH(QStringList, expected);
        TestShop shop;
        DataModule dm(&shop.db());
        OperatorsWindow list;
        // The hook has to be in place before btn4 is clicked, because the list creates the dialog
        // itself and the test can reach it only from here.
        ui::setModalHook([&](QDialog *w) {
            auto *d = qobject_cast<OperatorDialog *>(w);
            // A failed check inside the lambda leaves only the lambda. The test function goes on
            // after the click, where the checks on message and tables still run.
            QVERIFY(d);
            QCOMPARE(d->windowTitle(), QStringLiteral("新增操作员"));
            fillDialog(d, QStringLiteral("07"), QStringLiteral("小王"), QStringLiteral("pw7"), QStringLiteral("pw7"));
            // Both password boxes mask with "*".
            QCOMPARE(child<QLineEdit>(d, "edt4")->displayText(), QStringLiteral("***"));
            QCOMPARE(child<QLineEdit>(d, "edt5")->displayText(), QStringLiteral("***"));
            for (int p : ticked)
                d->treeRow(p)->setCheckState(0, Qt::Checked);
            child<QPushButton>(d, "btn1")->click();
            // A successful save closes the dialog; a refused one would leave it open for
            // correction.
            QVERIFY(!d->isVisible());
        });
        child<QPushButton>(&list, "btn4")->click();

        QCOMPARE(shop.lastMessage(), QStringLiteral("操作员保存成功。"));
        QCOMPARE(rightsOf(shop, QStringLiteral("07")), expected);
        // When no row was found, value(0) gives an empty list, so the comparisons below fail with
        // a message instead of reading past the end.
        const auto row = shop.rows(QStringLiteral("SELECT mc, zw, mm, pos, gz FROM czy WHERE id = '07'")).value(0);
        QCOMPARE(row.value(0).toString(), QStringLiteral("小王"));
        QCOMPARE(row.value(1).toString(), QStringLiteral("店员"));
        // The stored value must differ from the typed text and still be accepted by CheckPassword,
        // which shows that it was hashed and not merely altered.
        QVERIFY(row.value(2).toString() != QStringLiteral("pw7"));
        QVERIFY(CheckPassword(QStringLiteral("pw7"), row.value(2).toString()).match);
        // The list was built before the operator existed, so finding 07 here proves that it
        // reloads after the dialog closes.
        QVERIFY(selectOperator(list, QStringLiteral("07")));

        // The stored rights decide which main-window tasks the operator may open.
        for (const rights::Task &task : rights::tasks()) {
            // A task that names no rights gives nothing to derive an expected answer from.
            if (task.anyOf.isEmpty())
                continue;
            // One granted item out of anyOf is enough, so the expectation starts as false and is
            // joined with "or" over the items.
            bool expectAllowed = false;
            for (const rights::Item &item : task.anyOf) {
                // Finds which of the six strings belongs to the item's column. This needs
                // rights::groups() to be in the same order as the columns read by rightsOf, and
                // the column to be present there, since the loop has no other end.
                int g = 0;
                while (rights::groups()[g].column != item.column)
                    ++g;
                // Positions count from 1 and string indexes from 0: position 1 reads the first
                // digit, which is 1 in "10000".
                expectAllowed = expectAllowed || expected[g].at(item.position - 1) == QLatin1Char('1');
            }
            QVERIFY2(rights::allowed(shop.db(), QStringLiteral("07"), task.anyOf) == expectAllowed,
                     qPrintable(task.button));
        }
    }

    // Several rows break more than one rule or sit close to a valid entry, so the expected message
    // also fixes which check answers.
    void refusedSavesWriteNothing_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("pw1");
        QTest::addColumn<QString>("pw2");
        QTest::addColumn<QString>("message");
        // The number has one character and the name is empty as well, so getting the password
        // message proves that the passwords are compared before the other fields.
        QTest::newRow("passwords differ, checked first") << "1"
                                                         << ""
                                                         << "a"
                                                         << "b"
                                                         << "两次输入的密码不同，请重新输入。";
        QTest::newRow("one-character number") << "7"
                                              << "小王"
                                              << ""
                                              << ""
                                              << "操作员编号必须由两位数构成，请重新输入。";
        // Number 01 belongs to the administrator, who is present in a fresh shop.
        QTest::newRow("number taken") << "01"
                                      << "小王"
                                      << ""
                                      << ""
                                      << "操作员编号重复，请重新指定。";
        // The test adds an operator "AB" beforehand; "ab" has to count as the same number although
        // the letter case differs.
        QTest::newRow("number taken, other letter case") << "ab"
                                                         << "小王"
                                                         << ""
                                                         << ""
                                                         << "操作员编号重复，请重新指定。";
        // The name consists of two blanks, which must be treated like no name.
        QTest::newRow("no name") << "07"
                                 << "  "
                                 << ""
                                 << ""
                                 << "请指定操作员名称。";
    }
    // Tries to save an invalid entry in a dialog of its own, without the list, and compares both
    // tables in full with their state before the click.
    void refusedSavesWriteNothing()
    {
        QFETCH(QString, id);
        QFETCH(QString, name);
        QFETCH(QString, pw1);
        QFETCH(QString, pw2);
        QFETCH(QString, message);
        TestShop shop;
        shop.addOperator(QStringLiteral("AB"), QStringLiteral("老李"), QStringLiteral("x"));
        DataModule dm(&shop.db());
        // The dumps are taken after the operator AB is added, so the only change they could reveal
        // is one made by the refused save.
        const QStringList czy = shop.dump(QStringLiteral("czy"));
        const QStringList qx = shop.dump(QStringLiteral("qx"));
        OperatorDialog d;
        d.setMode(OperatorDialog::Mode::Add);
        fillDialog(&d, id, name, pw1, pw2);
        child<QPushButton>(&d, "btn1")->click();
        QCOMPARE(shop.lastMessage(), message);
        // QDialog starts with the result Rejected, so this value means that the dialog was not
        // accepted.
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QCOMPARE(shop.dump(QStringLiteral("czy")), czy);
        QCOMPARE(shop.dump(QStringLiteral("qx")), qx);
    }

    // The number needs two characters but not two digits, and a password is optional when an
    // operator is added.
    void letterNumbersAndEmptyPasswordAreAccepted()
    {
        TestShop shop;
        DataModule dm(&shop.db());
        OperatorDialog d;
        fillDialog(&d, QStringLiteral("a9"), QStringLiteral("小张"), QString(), QString());
        child<QPushButton>(&d, "btn1")->click();
        QCOMPARE(shop.lastMessage(), QStringLiteral("操作员保存成功。"));
        // An empty password stays empty, so the login asks for a new one.
        QCOMPARE(shop.value(QStringLiteral("SELECT mm FROM czy WHERE id = 'a9'")).toString(), QString());
        QCOMPARE(rightsOf(shop, QStringLiteral("a9")), admin::noRights());
    }

    // A qx row can exist for a number that has no operator. Adding that number must not hand the
    // leftover rights to the new operator, and must not create a second row beside the old one.
    void staleRightsRowIsReplaced()
    {
        TestShop shop;
        // The leftover row grants everything, so any digit that survives the save shows up as a 1
        // in the comparison.
        shop.exec(QStringLiteral("INSERT INTO qx (czyid, cggl, xsgl, kcgl, tjbb, rcgl, qtcz) VALUES "
                                 "('07', '11111', '111111', '1111', '1111111111', '111111', '1111111111')"));
        DataModule dm(&shop.db());
        OperatorDialog d;
        fillDialog(&d, QStringLiteral("07"), QStringLiteral("小王"), QString(), QString());
        d.treeRow(1)->setCheckState(0, Qt::Checked);
        child<QPushButton>(&d, "btn1")->click();
        QCOMPARE(shop.lastMessage(), QStringLiteral("操作员保存成功。"));
        QCOMPARE(shop.count(QStringLiteral("qx"), QStringLiteral("czyid = '07'")), 1);
        QCOMPARE(rightsOf(shop, QStringLiteral("07")),
                 (QStringList{"10000", "000000", "0000", "0000000000", "000000", "0000000000"}));
    }

    // The operator and the rights are two writes into two tables. When the second fails, the first
    // has to be undone too, or an operator without a rights row would remain.
    void failedRightsWriteLeavesNoOperator()
    {
        TestShop shop;
        // RAISE(ABORT) undoes only the failing statement. An insert into czy made earlier in the
        // same transaction stays until the save itself rolls back, and that is what the czy
        // comparison below checks.
        shop.exec(
            QStringLiteral("CREATE TRIGGER qx_refuse BEFORE INSERT ON qx BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
        DataModule dm(&shop.db());
        const QStringList czy = shop.dump(QStringLiteral("czy"));
        OperatorDialog d;
        fillDialog(&d, QStringLiteral("07"), QStringLiteral("小王"), QString(), QString());
        child<QPushButton>(&d, "btn1")->click();
        QCOMPARE(shop.shown.size(), 1);
        QCOMPARE(shop.shown.first().caption, QStringLiteral("错误"));
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QCOMPARE(shop.dump(QStringLiteral("czy")), czy);
        QCOMPARE(shop.count(QStringLiteral("qx"), QStringLiteral("czyid = '07'")), 0);
    }

    // loginWith is the password that has to match after the save: the old one when the boxes stay
    // empty, the new one otherwise.
    void modifyShowsTheOperatorAndKeepsOrChangesThePassword_data()
    {
        QTest::addColumn<QString>("pw1");
        QTest::addColumn<QString>("pw2");
        QTest::addColumn<QString>("loginWith");
        QTest::newRow("boxes left empty keep the password") << ""
                                                            << ""
                                                            << "old";
        QTest::newRow("new password") << "new"
                                      << "new"
                                      << "new";
    }
    // Opens an existing operator from the list, checks that the dialog shows the stored values,
    // changes some of them and saves. The rights start from a mixed pattern, so that both keeping
    // and changing single digits can be seen.
    void modifyShowsTheOperatorAndKeepsOrChangesThePassword()
    {
        QFETCH(QString, pw1);
        QFETCH(QString, pw2);
        QFETCH(QString, loginWith);
        TestShop shop;
        shop.addOperator(QStringLiteral("05"), QStringLiteral("小赵"), HashPassword(QStringLiteral("old")),
                         {"10100", "000000", "0001", "0000000000", "000000", "0000010000"});
        // Gives the position and gz values that differ from an empty field and an unticked box, so
        // that loading them is visible in edt3 and chk1.
        shop.exec(QStringLiteral("UPDATE czy SET zw = '收银', gz = 1 WHERE id = '05'"));
        DataModule dm(&shop.db());
        OperatorsWindow list;
        QVERIFY(selectOperator(list, QStringLiteral("05")));
        // If the dialog did not open, the checks inside the hook would be skipped without a
        // failure; this flag catches that.
        bool shown = false;
        ui::setModalHook([&](QDialog *w) {
            auto *d = qobject_cast<OperatorDialog *>(w);
            QVERIFY(d);
            shown = true;
            QCOMPARE(d->windowTitle(), QStringLiteral("修改操作员"));
            QCOMPARE(child<QLineEdit>(d, "edt1")->text(), QStringLiteral("05"));
            // The number identifies the row in both tables, so it cannot be edited when modifying.
            QVERIFY(!child<QLineEdit>(d, "edt1")->isEnabled());
            QCOMPARE(child<QLineEdit>(d, "edt2")->text(), QStringLiteral("小赵"));
            QCOMPARE(child<QLineEdit>(d, "edt3")->text(), QStringLiteral("收银"));
            QVERIFY(child<QCheckBox>(d, "chk1")->isChecked());
            QVERIFY(!child<QCheckBox>(d, "chk2")->isChecked());
            // The stored password is not shown in the boxes. Leaving them empty is the sign that
            // it should be kept.
            QVERIFY(child<QLineEdit>(d, "edt4")->text().isEmpty() && child<QLineEdit>(d, "edt5")->text().isEmpty());
            QCOMPARE(d->tickedRights(), (QStringList{"10100", "000000", "0001", "0000000000", "000000", "0000010000"}));
            child<QLineEdit>(d, "edt2")->setText(QStringLiteral("赵六"));
            // Unticking row 1 turns 10100 into 00100. Row 44 is digit 44 - 37 = 7 of the last
            // column, counted from 0, and turns 0000010000 into 0000010100; the other columns must
            // come back as they were.
            d->treeRow(1)->setCheckState(0, Qt::Unchecked);
            d->treeRow(44)->setCheckState(0, Qt::Checked);
            child<QLineEdit>(d, "edt4")->setText(pw1);
            child<QLineEdit>(d, "edt5")->setText(pw2);
            child<QPushButton>(d, "btn1")->click();
        });
        child<QPushButton>(&list, "btn3")->click();
        QVERIFY(shown);
        QCOMPARE(shop.lastMessage(), QStringLiteral("操作员保存成功。"));
        QCOMPARE(shop.value(QStringLiteral("SELECT mc FROM czy WHERE id = '05'")).toString(), QStringLiteral("赵六"));
        QCOMPARE(rightsOf(shop, QStringLiteral("05")),
                 (QStringList{"00100", "000000", "0001", "0000000000", "000000", "0000010100"}));
        const QString stored = shop.value(QStringLiteral("SELECT mm FROM czy WHERE id = '05'")).toString();
        QVERIFY(CheckPassword(loginWith, stored).match);
        // The administrator and operator 05 are the two rows; a third would mean that the change
        // was inserted as a new operator.
        QCOMPARE(shop.count(QStringLiteral("czy")), 2);
    }

    // An operator whose qx row is missing must still be listed, open with nothing ticked, and
    // receive a rights row when saved, although there is none to update.
    void operatorWithoutRightsRowIsListedAndGetsOneOnSave()
    {
        TestShop shop;
        // Written directly with SQL so that only czy gets a row.
        shop.exec(QStringLiteral("INSERT INTO czy (id, mc, zw, mm, pos, gz) VALUES ('09', '临时', '', '', 0, 0)"));
        DataModule dm(&shop.db());
        OperatorsWindow list;
        QVERIFY(selectOperator(list, QStringLiteral("09")));
        ui::setModalHook([&](QDialog *w) {
            auto *d = qobject_cast<OperatorDialog *>(w);
            QCOMPARE(d->tickedRights(), admin::noRights());
            // Row 2 is the second item of the first area, hence 01000 in the first column.
            d->treeRow(2)->setCheckState(0, Qt::Checked);
            child<QPushButton>(d, "btn1")->click();
        });
        child<QPushButton>(&list, "btn3")->click();
        QCOMPARE(rightsOf(shop, QStringLiteral("09")),
                 (QStringList{"01000", "000000", "0000", "0000000000", "000000", "0000000000"}));
    }

    // Operator 01 is protected twice: the list refuses with a message before opening a dialog, and
    // the save functions refuse by themselves when called without a window.
    void administratorCannotBeChangedOrDeleted()
    {
        TestShop shop;
        DataModule dm(&shop.db());
        const QStringList czy = shop.dump(QStringLiteral("czy"));
        OperatorsWindow list;
        QVERIFY(selectOperator(list, QStringLiteral("01")));
        bool opened = false;
        // This hook does nothing but note that some dialog was opened, which must not happen for
        // 01.
        ui::setModalHook([&](QDialog *) { opened = true; });
        child<QPushButton>(&list, "btn3")->click();
        QCOMPARE(shop.lastMessage(), QStringLiteral("不能修改系统管理员。"));
        child<QPushButton>(&list, "btn2")->click();
        QCOMPARE(shop.lastMessage(), QStringLiteral("不能删除系统管理员。"));
        QVERIFY(!opened);
        QCOMPARE(shop.dump(QStringLiteral("czy")), czy);
        // Called directly to show that the protection does not depend on the check in the list
        // window.
        QVERIFY_THROWS_EXCEPTION(db::Error, admin::deleteOperator(shop.db(), QStringLiteral("01")));
        // The variable may share its name with the namespace: a name in front of :: is looked up
        // among namespaces and types only, so admin::noRights() still finds the function.
        admin::OperatorRecord admin{QStringLiteral("01"), QStringLiteral("x"), {}, false, false, admin::noRights()};
        QVERIFY_THROWS_EXCEPTION(db::Error, admin::modifyOperator(shop.db(), admin, QStringLiteral("")));
        QCOMPARE(shop.dump(QStringLiteral("czy")), czy);
    }

    void deleteRemovesOperatorAndRights_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }
    // Deletes operator 05 from the list and answers the question with OK or Cancel. The row in czy
    // and the one in qx have to go together or stay together.
    void deleteRemovesOperatorAndRights()
    {
        QFETCH(bool, confirm);
        TestShop shop;
        shop.addOperator(QStringLiteral("05"), QStringLiteral("小赵"), QStringLiteral("x"),
                         {"11111", "000000", "0000", "0000000000", "000000", "0000000000"});
        DataModule dm(&shop.db());
        OperatorsWindow list;
        QVERIFY(selectOperator(list, QStringLiteral("05")));
        // The answer has to be set before the click, since the question is asked and answered
        // while click() is still running.
        shop.answer = confirm ? ui::Answer::Ok : ui::Answer::Cancel;
        child<QPushButton>(&list, "btn2")->click();
        // The question is the first message recorded; value(0) gives a default entry if nothing
        // was shown, so a missing question fails here without a crash.
        QCOMPARE(shop.shown.value(0).text, QStringLiteral("操作员“小赵”将被删除，确定吗？"));
        QCOMPARE(shop.shown.value(0).buttons, ui::Buttons::OkCancel);
        QCOMPARE(shop.count(QStringLiteral("czy"), QStringLiteral("id = '05'")), confirm ? 0 : 1);
        QCOMPARE(shop.count(QStringLiteral("qx"), QStringLiteral("czyid = '05'")), confirm ? 0 : 1);
        // The list has to agree with the table afterwards: 05 is gone after OK and can still be
        // selected after Cancel.
        QCOMPARE(selectOperator(list, QStringLiteral("05")), !confirm);
    }

    // The trigger blocks the delete in qx, so the delete in czy must not remain either, whichever
    // of the two runs first.
    void failedDeleteKeepsBothRows()
    {
        TestShop shop;
        shop.addOperator(QStringLiteral("05"), QStringLiteral("小赵"), QStringLiteral("x"));
        shop.exec(
            QStringLiteral("CREATE TRIGGER qx_keep BEFORE DELETE ON qx BEGIN SELECT RAISE(ABORT, 'locked'); END"));
        DataModule dm(&shop.db());
        OperatorsWindow list;
        QVERIFY(selectOperator(list, QStringLiteral("05")));
        shop.answer = ui::Answer::Ok;
        child<QPushButton>(&list, "btn2")->click();
        // The question was recorded before the error, so the error is the last entry, not the
        // first.
        QCOMPARE(shop.shown.last().caption, QStringLiteral("错误"));
        QCOMPARE(shop.count(QStringLiteral("czy"), QStringLiteral("id = '05'")), 1);
        QCOMPARE(shop.count(QStringLiteral("qx"), QStringLiteral("czyid = '05'")), 1);
    }
};

// Generates main() with an application object and runs the class above. The .moc file has to be
// included after the class, because a Q_OBJECT class defined in a .cpp file gets its meta-object
// code only that way.
QTEST_MAIN(TestAdminOperators)
#include "tst_operators.moc"
