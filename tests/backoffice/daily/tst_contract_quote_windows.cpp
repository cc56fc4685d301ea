// The contract manager (Form36 with its dialog Form113) and the quotations (Form37 with the
// goods picker Form114 and the price entry Form115) headless: their refusals, checks and
// failures as the boxes show them, the lists by side, party and goods, and what the tables
// hold afterwards.
#include "tests/backoffice/clerk.h"
#include "tests/backoffice/daily/listed_rows.h"
#include "tests/backoffice/purchasing/window_script.h"
#include "tests/support/testshop.h"

#include "backoffice/core/logic/data_module.h"
#include "backoffice/daily/contracts_window.h"
#include "backoffice/daily/quotations_window.h"
#include "platform/sys/shell.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>
#include <QTemporaryFile>

using testing::child;

namespace
{

// 供货商甲 and 客户甲 with one contract each, 供货商乙 and 客户乙 without, the employee 张三 and
// the goods G1 毛巾 and G2 牙刷.
struct Records {
    // Declared first because the members below are built from it in order: dm takes the address of
    // its database, and the ids come from inserts into it. It is also destroyed last, after
    // everything that refers to it.
    testing::TestShop shop;
    DataModule dm{&shop.db()};
    // Keeps the message boxes that appeared, with text and caption. A test can name the button to
    // press for a given question through press, keyed by the full text of the question.
    clerk::Boxes boxes;
    // Maps a dialog's name to the code that plays the user in it. The code runs while the dialog
    // is open, inside the click that opened it, so a test has to register it before clicking.
    testing::Script windows;
    // The ids of the parties and the employee are kept because the tests compare them with the
    // owner and handler columns of the rows written later.
    qint64 supplier = shop.addSupplier(QStringLiteral("供货商甲"));
    qint64 otherSupplier = shop.addSupplier(QStringLiteral("供货商乙"));
    qint64 customer = shop.addCustomer(QStringLiteral("客户甲"));
    qint64 otherCustomer = shop.addCustomer(QStringLiteral("客户乙"));
    qint64 handler = shop.addEmployee(QStringLiteral("张三"));

    Records()
    {
        // Saved quotes are expected to carry 系统管理员 as czy, the part of this text after the colon.
        shop::setOperatorText(QStringLiteral("操作员:系统管理员"));
        shop.addGoods(QStringLiteral("G1"), QStringLiteral("毛巾"), 10, 6);
        shop.addGoods(QStringLiteral("G2"), QStringLiteral("牙刷"), 4.5, 2);
        // The path points to a file that does not exist, which contractFiles() relies on for its
        // message. The short code GHHT is what the search for "ht" finds in contractsBySide().
        shop.exec(QStringLiteral("INSERT INTO htgl (rq, htmc, htjm, lj, jbr, ghs) VALUES ('2025-01-02', '供货合同', "
                                 "'GHHT', '/nope/供货合同.pdf', :j, :o)"),
                  {{QStringLiteral("j"), handler}, {QStringLiteral("o"), supplier}});
        shop.exec(QStringLiteral("INSERT INTO khhtgl (rq, htmc, htjm, lj, jbr, kh) VALUES ('2025-02-03', '销售合同', "
                                 "'XSHT', '/nope/销售合同.pdf', :j, :o)"),
                  {{QStringLiteral("j"), handler}, {QStringLiteral("o"), customer}});
    }
    // The operator text is not held by this object, so it is cleared here to keep it from reaching
    // the next test.
    ~Records() { shop::setOperatorText(QString()); }

    // Builds, shows and activates a window, and hands its ownership to the caller. The tests
    // declare the result after their Records, so the window is destroyed before the database it
    // works on.
    template <class W> std::unique_ptr<W> shown()
    {
        auto w = std::make_unique<W>();
        w->show();
        clerk::activate(w.get());
        return w;
    }
    QString rows(const QString &sql) { return shop.joinedRows(sql); }
};

// Clicks the entry `name` of a contract manager's party list.
void clickParty(QWidget *w, const char *list, const QString &name, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    auto *parties = child<QListWidget>(w, QLatin1String(list));
    const QList<QListWidgetItem *> found = parties->findItems(name, Qt::MatchExactly);
    // The name must occur exactly once, otherwise the click could land on another party. A failed
    // check here leaves only this helper, and the calling test goes on.
    QCOMPARE(found.size(), 1);
    // The click is aimed at the item's rectangle in viewport coordinates, so the list has to be in
    // view before that rectangle is read.
    clerk::bringForward(parties);
    QTest::mouseClick(parties->viewport(), Qt::LeftButton, modifiers, parties->visualItemRect(found.first()).center());
}

// Side 0 is the suppliers and side 1 the customers. The data rows, the two helpers below and the
// page index checked in contractsBySide() use the same numbering.
void chooseSide(QWidget *w, int side)
{
    clerk::click(w, side == 0 ? "rg1_0" : "rg1_1");
}

// The party list of a side, in the form that clickParty() takes.
const char *partiesOf(int side)
{
    return side == 0 ? "lv1" : "lv2";
}

// The contract grid of a side, which is filled from the party clicked in partiesOf() or from the
// search.
const char *contractsOf(int side)
{
    return side == 0 ? "dbgrdh1" : "dbgrdh2";
}

} // namespace

// Drives the two windows as a user would and checks what remains. A test builds a Records,
// registers handlers for the dialogs it expects, clicks in the window, and then compares the boxes
// shown, the grids and the tables. A failed check inside a handler leaves only the handler, so
// results that matter are carried out in captured variables and checked again after the click.
class tst_ContractQuoteWindows : public QObject
{
    Q_OBJECT
  private slots:
    // Runs after each test function and each data row, even when a check failed. The hook set in
    // contractFiles() refers to a local list of that test, so it must not stay installed once the
    // test has returned.
    void cleanup() { sys::Shell::setHook({}); }
    void contractRefusals_data();
    void contractRefusals();
    void contractDialogChecks_data();
    void contractDialogChecks();
    void contractsBySide_data();
    void contractsBySide();
    void contractSaveFailureKeepsTheDialog();
    void contractFiles();
    void quoteLists_data();
    void quoteLists();
    void quoteDelete();
    void priceEntryRefusals_data();
    void priceEntryRefusals();
    void priceEntrySavesEachPress();
    void quoteSaveFailureIsShown();
};

// The refusals of 添加, 修改 and 删除 on each side: nothing clicked yet, an entry clicked and
// then deselected, a party without contracts.
void tst_ContractQuoteWindows::contractRefusals_data()
{
    // The step selects the branch in contractRefusals(): "add" clicks no party, "deselected"
    // clicks one twice, and the other two click a party and press the button for changing or
    // deleting.
    QTest::addColumn<int>("side");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("message");
    QTest::newRow("supplier: add before a click") << 0 << "add"
                                                  << "请从供货商列表中先选择供货商。";
    QTest::newRow("customer: add before a click") << 1 << "add"
                                                  << "请从客户列表中先选择客户。";
    QTest::newRow("supplier: add, entry deselected") << 0 << "deselected"
                                                     << "请先选择供货商。";
    QTest::newRow("customer: add, entry deselected") << 1 << "deselected"
                                                     << "请先选择客户。";
    QTest::newRow("supplier: change without contracts") << 0 << "change"
                                                        << "所选供货商未设置合同。";
    QTest::newRow("customer: change without contracts") << 1 << "change"
                                                        << "所选客户未设置合同。";
    QTest::newRow("supplier: delete without contracts") << 0 << "delete"
                                                        << "请先选择供货商合同。";
    QTest::newRow("customer: delete without contracts") << 1 << "delete"
                                                        << "请先选择客户合同。";
}

void tst_ContractQuoteWindows::contractRefusals()
{
    QFETCH(int, side);
    QFETCH(QString, step);
    QFETCH(QString, message);
    Records r;
    auto w = r.shown<ContractsWindow>();
    chooseSide(w.get(), side);
    // The second party of each side has no contracts, so there is nothing to change or delete.
    const QString other = side == 0 ? QStringLiteral("供货商乙") : QStringLiteral("客户乙");
    if (step == QLatin1String("add")) {
        clerk::click(w.get(), "btn4");
    } else if (step == QLatin1String("deselected")) {
        clickParty(w.get(), partiesOf(side), other);
        // A click with Ctrl on the selected entry takes the selection away again. A party has then
        // been clicked but none is selected, which has its own message, different from the one
        // before the first click.
        clickParty(w.get(), partiesOf(side), other, Qt::ControlModifier);
        clerk::click(w.get(), "btn4");
    } else {
        clickParty(w.get(), partiesOf(side), other);
        clerk::click(w.get(), step == QLatin1String("change") ? "btn3" : "btn2");
    }
    QCOMPARE(r.boxes.texts(), QStringList{message});
    QCOMPARE(r.boxes.shown.first().caption, QStringLiteral("提示"));
    // A refusal has to come before the dialog: a box with the right text is not enough if Form113
    // opened as well.
    QVERIFY(!r.windows.opened.contains(QStringLiteral("Form113")));
    // Records writes one contract on each side, so a sum of 2 means that no row was added or
    // deleted in either table.
    QCOMPARE(r.shop.count(QStringLiteral("htgl")) + r.shop.count(QStringLiteral("khhtgl")), 2);
}

// The checks of the contract dialog in their order; each leaves it open and writes nothing.
void tst_ContractQuoteWindows::contractDialogChecks_data()
{
    QTest::addColumn<QString>("handler");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    // All three fields are empty here, yet only the handler is complained about, which fixes that
    // check as the first. The next row also leaves name and path empty and still gets the message
    // about the handler.
    QTest::newRow("no handler, no name") << ""
                                         << ""
                                         << ""
                                         << "经办人不能为空。"
                                         << "cbb1";
    QTest::newRow("handler not an employee") << "无名"
                                             << ""
                                             << ""
                                             << "所选经办人未被录入，请重新选择。"
                                             << "cbb1";
    QTest::newRow("no name") << "张三"
                             << ""
                             << "/tmp/a.pdf"
                             << "合同名称不能为空。"
                             << "edt1";
    QTest::newRow("no path") << "张三"
                             << "年度合同"
                             << ""
                             << "合同位置不能为空。"
                             << "edt2";
}

void tst_ContractQuoteWindows::contractDialogChecks()
{
    QFETCH(QString, handler);
    QFETCH(QString, name);
    QFETCH(QString, path);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    Records r;
    auto w = r.shown<ContractsWindow>();
    clickParty(w.get(), "lv1", QStringLiteral("供货商乙"));
    // Stays false if the dialog does not open or its handler does not run, so the check after the
    // click also catches a dialog that was not reached.
    bool open = false;
    QString focused;
    r.windows.on[QStringLiteral("Form113")] = [&](QDialog *d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("添加 供货商乙 供货商合同"));
        // A new contract starts at the current day, which these tests take to be 2026-03-15. The
        // default period and the saved quotes further down rest on the same day.
        QCOMPARE(child<QDateEdit>(d, "dtp1")->date(), QDate(2026, 3, 15));
        // Sets the text of the box directly, so that a name which is not in the list, such as 无名,
        // can be entered too.
        child<QComboBox>(d, "cbb1")->setEditText(handler);
        child<QLineEdit>(d, "edt1")->setText(name);
        child<QLineEdit>(d, "edt2")->setText(path);
        clerk::click(d, "btn1");
        // Read at once after the press, while the handler still runs, because this is the moment
        // that shows whether the check kept the dialog open.
        open = d->isVisible();
        // An editable list hands its focus to its own box.
        QWidget *f = d->focusWidget();
        // For an editable list the focus widget is the inner line edit, so its parent's name is
        // taken and gives "cbb1". A plain box such as edt1 has no combo box as its parent and
        // gives its own name, and no focus at all gives an empty text.
        focused = !f ? QString() : qobject_cast<QComboBox *>(f->parent()) ? f->parent()->objectName() : f->objectName();
    };
    clerk::click(w.get(), "btn4");
    QVERIFY(open);
    QCOMPARE(r.boxes.texts(), QStringList{message});
    QCOMPARE(focused, focus);
    // The one row is the contract that Records wrote for 供货商甲.
    QCOMPARE(r.shop.count(QStringLiteral("htgl")), 1);
}

// Each side: its party's contracts under "合同列表 - name", a contract added for the entry
// clicked (its short code from the name), the search over every party of the side by name or
// short code, a change that starts at the stored date, a delete cancelled and then confirmed.
void tst_ContractQuoteWindows::contractsBySide_data()
{
    // Table and owner column go into the SQL as text, since identifiers cannot be bound as
    // parameters. They come from these fixed rows alone.
    QTest::addColumn<int>("side");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("owner");
    QTest::newRow("suppliers") << 0 << "htgl"
                               << "ghs";
    QTest::newRow("customers") << 1 << "khhtgl"
                               << "kh";
}

void tst_ContractQuoteWindows::contractsBySide()
{
    QFETCH(int, side);
    QFETCH(QString, table);
    QFETCH(QString, owner);
    Records r;
    const QString first = side == 0 ? QStringLiteral("供货商甲") : QStringLiteral("客户甲");
    const QString second = side == 0 ? QStringLiteral("供货商乙") : QStringLiteral("客户乙");
    const QString stored = side == 0 ? QStringLiteral("供货合同") : QStringLiteral("销售合同");
    const qint64 secondId = side == 0 ? r.otherSupplier : r.otherCustomer;
    auto w = r.shown<ContractsWindow>();
    chooseSide(w.get(), side);
    QCOMPARE(child<QTabWidget>(w.get(), "pgc1")->currentIndex(), side);
    const char *list = contractsOf(side);
    const char *group = side == 0 ? "grp2" : "grp4";

    // The click alone fills the grid and sets the caption; no search is needed.
    clickParty(w.get(), partiesOf(side), first);
    QCOMPARE(child<QGroupBox>(w.get(), group)->title(), QStringLiteral("合同列表 - ") + first);
    QCOMPARE(testing::listedRows(w.get(), list, {QStringLiteral("htmc")}), QStringList{stored});

    // Added for the entry clicked, while the list still shows the other party's.
    clickParty(w.get(), partiesOf(side), second);
    // Going back to the first party and on to the second means that both have been current before.
    // A save that kept an earlier choice would write the first party's id, and the comparison with
    // secondId below would fail.
    clickParty(w.get(), partiesOf(side), first);
    clickParty(w.get(), partiesOf(side), second);
    r.windows.on[QStringLiteral("Form113")] = [&](QDialog *d) {
        clerk::choose(d, "cbb1", QStringLiteral("张三"));
        clerk::type(d, "edt1", QStringLiteral("维修协议"));
        child<QLineEdit>(d, "edt2")->setText(QStringLiteral("/srv/维修协议.doc"));
        clerk::click(d, "btn1");
        // A successful save closes the dialog, in contrast to the refused and failed ones, which
        // leave it open.
        QVERIFY(!d->isVisible());
    };
    clerk::click(w.get(), "btn4");
    // The short code is built from the initials of the name in pinyin: 维修协议 gives WXXY. The last
    // two values are the ids of the handler and of the party clicked.
    QCOMPARE(
        r.rows(QStringLiteral("SELECT rq, htmc, htjm, lj, jbr, %1 FROM %2 WHERE htmc = '维修协议'").arg(owner, table)),
        QStringLiteral("2026-03-15|维修协议|WXXY|/srv/维修协议.doc|%1|%2").arg(r.handler).arg(secondId));
    // The list has moved on to the second party: it shows the new contract and no longer the first
    // party's.
    QCOMPARE(testing::listedRows(w.get(), list, {QStringLiteral("htmc")}), QStringList{QStringLiteral("维修协议")});

    // The search covers every party of the side, by name or short code, and keeps the caption.
    clerk::type(w.get(), "edt1", QStringLiteral("ht"));
    // The lower-case "ht" is found in the short code GHHT or XSHT, but not in WXXY, so only the
    // stored contract is listed although it belongs to the other party. Return starts the search
    // here, the button does so below.
    clerk::press(w.get(), Qt::Key_Return);
    QCOMPARE(testing::listedRows(w.get(), list, {QStringLiteral("htmc")}), QStringList{stored});
    QCOMPARE(child<QGroupBox>(w.get(), group)->title(), QStringLiteral("合同列表 - ") + second);
    // This text occurs in a name and in no short code, so it covers the other half of the search.
    clerk::type(w.get(), "edt1", QStringLiteral("协议"));
    clerk::click(w.get(), "btn5");
    QCOMPARE(testing::listedRows(w.get(), list, {QStringLiteral("htmc")}), QStringList{QStringLiteral("维修协议")});
    // An empty search text sets no limit and lists both contracts of the side. The change below
    // depends on this, because the stored contract has to be in the grid to be clicked.
    clerk::type(w.get(), "edt1", QString());
    clerk::click(w.get(), "btn5");
    QCOMPARE(testing::listedRows(w.get(), list, {QStringLiteral("htmc")}).size(), 2);

    // A change starts at the stored date and the stored values; the name gives a new short code.
    r.windows.on[QStringLiteral("Form113")] = [&](QDialog *d) {
        // This handler replaces the one for adding, as both cases open Form113. The title tells
        // them apart.
        QCOMPARE(d->windowTitle(), side == 0 ? QStringLiteral("修改供货商合同") : QStringLiteral("修改客户合同"));
        QCOMPARE(child<QDateEdit>(d, "dtp1")->date(), side == 0 ? QDate(2025, 1, 2) : QDate(2025, 2, 3));
        QCOMPARE(child<QLineEdit>(d, "edt1")->text(), stored);
        QCOMPARE(child<QComboBox>(d, "cbb1")->currentText(), QStringLiteral("张三"));
        clerk::type(d, "edt1", QStringLiteral("年度合同"));
        clerk::click(d, "btn1");
    };
    clerk::clickRow(w.get(), list, QStringLiteral("htmc"), stored);
    clerk::click(w.get(), "btn3");
    // The lowest id is the contract from Records. Its date must be unchanged, while its short code
    // follows the new name: 年度合同 gives NDHT.
    QCOMPARE(r.rows(QStringLiteral("SELECT rq, htmc, htjm FROM %1 ORDER BY id LIMIT 1").arg(table)),
             (side == 0 ? QStringLiteral("2025-01-02") : QStringLiteral("2025-02-03")) +
                 QStringLiteral("|年度合同|NDHT"));
    // rowWith gives a row number of 0 or more when the value is found, so this asks that the grid
    // shows the new name after the change.
    QVERIFY(clerk::rowWith(child<grid::DataGrid>(w.get(), list), QStringLiteral("htmc"), QStringLiteral("年度合同")) >=
            0);

    // 删除: 取消 keeps the row, 确定 deletes it.
    const QString ask = QStringLiteral("确认删除合同吗？");
    r.boxes.press[ask] = QStringLiteral("取消");
    clerk::clickRow(w.get(), list, QStringLiteral("htmc"), QStringLiteral("维修协议"));
    clerk::click(w.get(), "btn2");
    // The question was answered with 取消, so both contracts must still be there.
    QCOMPARE(r.shop.count(table), 2);
    r.boxes.press[ask] = QStringLiteral("确定");
    // The row is clicked again so that the second press surely concerns the same contract as the
    // first.
    clerk::clickRow(w.get(), list, QStringLiteral("htmc"), QStringLiteral("维修协议"));
    clerk::click(w.get(), "btn2");
    QCOMPARE(r.rows(QStringLiteral("SELECT htmc FROM %1").arg(table)), QStringLiteral("年度合同"));
    QCOMPARE(testing::listedRows(w.get(), list, {QStringLiteral("htmc")}), QStringList{QStringLiteral("年度合同")});
}

// A save that fails shows "Error Code: 0x113001", writes nothing and leaves the dialog open.
void tst_ContractQuoteWindows::contractSaveFailureKeepsTheDialog()
{
    Records r;
    auto w = r.shown<ContractsWindow>();
    clickParty(w.get(), "lv1", QStringLiteral("供货商甲"));
    // Set after Records has written its own contract, so it is the dialog's insert that fails.
    r.shop.failOn(QStringLiteral("INSERT ON htgl"));
    bool open = false;
    r.windows.on[QStringLiteral("Form113")] = [&](QDialog *d) {
        clerk::choose(d, "cbb1", QStringLiteral("张三"));
        clerk::type(d, "edt1", QStringLiteral("维修协议"));
        child<QLineEdit>(d, "edt2")->setText(QStringLiteral("/srv/维修协议.doc"));
        clerk::click(d, "btn1");
        // An open dialog after the failure lets the user try again without entering everything
        // once more.
        open = d->isVisible();
    };
    clerk::click(w.get(), "btn4");
    QVERIFY(open);
    QCOMPARE(r.boxes.texts(), QStringList{QStringLiteral("Error Code: 0x113001")});
    QCOMPARE(r.shop.count(QStringLiteral("htgl")), 1);
}

// A double click opens an existing contract file through the shell; a missing one is said so.
void tst_ContractQuoteWindows::contractFiles()
{
    Records r;
    QTemporaryFile file;
    // The file gets its name and exists on disk from here on; before open() the name is empty. The
    // object removes the file when it is destroyed, so it has to outlive the double clicks below.
    QVERIFY(file.open());
    QStringList opened;
    // Collects each target the shell is asked to open, so the test can compare it. It refers to
    // the local list, and cleanup() removes it.
    sys::Shell::setHook([&](const QString &target) { opened << target; });
    // Only the customer's contract is pointed to a real file. The supplier's keeps its path under
    // /nope, so one test covers both outcomes.
    r.shop.exec(QStringLiteral("UPDATE khhtgl SET lj = :lj"), {{QStringLiteral("lj"), file.fileName()}});
    auto w = r.shown<ContractsWindow>();
    clickParty(w.get(), "lv1", QStringLiteral("供货商甲"));
    clerk::doubleClick(w.get(), "dbgrdh1", QStringLiteral("htmc"), QStringLiteral("供货合同"));
    QCOMPARE(r.boxes.texts(), QStringList{QStringLiteral("合同文件不存在或不能打开：/nope/供货合同.pdf")});
    // For a missing file the message takes the place of the shell call, so nothing may have been
    // passed on.
    QVERIFY(opened.isEmpty());
    chooseSide(w.get(), 1);
    clickParty(w.get(), "lv2", QStringLiteral("客户甲"));
    clerk::doubleClick(w.get(), "dbgrdh2", QStringLiteral("htmc"), QStringLiteral("销售合同"));
    QCOMPARE(opened, QStringList{file.fileName()});
    // Still the one box from the missing file: opening the existing one shows no message.
    QCOMPARE(r.boxes.shown.size(), 1);
}

// The quote lists by period, party (picked from the panel or typed, whole names only) and
// goods (any part of the name), each page with its own tables; the count in the footer.
void tst_ContractQuoteWindows::quoteLists_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("party");
    QTest::addColumn<QString>("goods");
    QTest::addColumn<QStringList>("listed");
    // Written in sorted order, because quoteLists() sorts the rows it reads before comparing them.
    const QStringList all{QStringLiteral("毛巾|12.5"), QStringLiteral("牙刷|3")};
    QTest::newRow("ours: everything of the month") << 0 << ""
                                                   << "" << all;
    QTest::newRow("ours: one customer") << 0 << "客户乙"
                                        << "" << QStringList{QStringLiteral("牙刷|3")};
    // The party has to match as a whole, so 客户 finds nothing although both customers' names begin
    // with it. The goods name in the next row matches by any part.
    QTest::newRow("ours: part of a customer's name") << 0 << "客户"
                                                     << "" << QStringList{};
    QTest::newRow("ours: part of a goods name") << 0 << ""
                                                << "刷" << QStringList{QStringLiteral("牙刷|3")};
    // 客户甲 does have a quote for 牙刷, but it is dated 2026-02-28, before the period begins. The
    // quote inside the period is for 毛巾, so nothing is left.
    QTest::newRow("ours: customer and goods") << 0 << "客户甲"
                                              << "刷" << QStringList{};
    QTest::newRow("theirs: everything of the month") << 1 << ""
                                                     << "" << QStringList{QStringLiteral("毛巾|5")};
    QTest::newRow("theirs: one supplier") << 1 << "供货商乙"
                                          << "" << QStringList{};
    QTest::newRow("theirs: goods") << 1 << "供货商甲"
                                   << "毛" << QStringList{QStringLiteral("毛巾|5")};
}

void tst_ContractQuoteWindows::quoteLists()
{
    QFETCH(int, page);
    QFETCH(QString, party);
    QFETCH(QString, goods);
    QFETCH(QStringList, listed);
    Records r;
    // The first two dates lie exactly on the ends of the default period, 2026-03-01 and
    // 2026-03-15, and both must be listed. The third is one day too early and must not be.
    r.shop.exec(
        QStringLiteral("INSERT INTO khbj (spid, bj, kh, bjrq, jbr, czy, bz) VALUES ('G1', 12.5, :a, "
                       "'2026-03-01', :j, '系统管理员', ''), ('G2', 3, :b, '2026-03-15', :j, '系统管理员', ''), "
                       "('G2', 4, :a, '2026-02-28', :j, '系统管理员', '')"),
        {{QStringLiteral("a"), r.customer}, {QStringLiteral("b"), r.otherCustomer}, {QStringLiteral("j"), r.handler}});
    // The second quote is dated one day after the end of the period, so the supplier page lists
    // only 毛巾 at 5.
    r.shop.exec(
        QStringLiteral("INSERT INTO ghsbj (spid, bj, ghs, bjrq, jbr, czy, bz) VALUES ('G1', 5, :s, "
                       "'2026-03-10', :j, '系统管理员', ''), ('G2', 2, :s, '2026-03-16', :j, '系统管理员', '')"),
        {{QStringLiteral("s"), r.supplier}, {QStringLiteral("j"), r.handler}});
    auto w = r.shown<QuotationsWindow>();
    child<QTabWidget>(w.get(), "pgc1")->setCurrentIndex(page);
    const char *partyBox = page == 0 ? "edt1" : "edt3";
    const char *goodsBox = page == 0 ? "edt2" : "edt4";
    const char *list = page == 0 ? "dbgrdh1" : "dbgrdh2";
    // The period runs by default from the first of the month to the current day. The test leaves
    // it as it is, and the dates inserted above are chosen around it.
    QCOMPARE(child<QDateEdit>(w.get(), page == 0 ? "dtp1" : "dtp3")->date(), QDate(2026, 3, 1));
    QCOMPARE(child<QDateEdit>(w.get(), page == 0 ? "dtp2" : "dtp4")->date(), QDate(2026, 3, 15));
    QCOMPARE(child<QLineEdit>(w.get(), goodsBox)->text(), QStringLiteral("全部商品"));
    const QString nameColumn = page == 0 ? QStringLiteral("khmc") : QStringLiteral("ghsmc");
    // These two names go through the panel and all other values are typed, so both ways of filling
    // the box are covered by the data rows.
    if (party == QLatin1String("客户乙") || party == QLatin1String("供货商甲")) {
        // A whole name is picked from the panel.
        clerk::click(w.get(), page == 0 ? "btn11" : "btn8");
        const char *panel = page == 0 ? "pnl3" : "pnl4";
        QVERIFY(child<QWidget>(w.get(), panel)->isVisible());
        clerk::doubleClick(w.get(), page == 0 ? "dbgrdh3" : "dbgrdh4", nameColumn, party);
        // Taking a name closes the panel and puts the name into the box, where the search reads it
        // like a typed one.
        QVERIFY(!child<QWidget>(w.get(), panel)->isVisible());
        QCOMPARE(child<QLineEdit>(w.get(), partyBox)->text(), party);
    } else {
        clerk::type(w.get(), partyBox, party);
    }
    clerk::type(w.get(), goodsBox, goods);
    clerk::click(w.get(), page == 0 ? "btn7" : "btn9");
    // A box left empty shows its text for "all" again after the search, and that text must not
    // itself act as a filter: the rows with an empty party still list quotes.
    if (party.isEmpty())
        QCOMPARE(child<QLineEdit>(w.get(), partyBox)->text(),
                 page == 0 ? QStringLiteral("所有客户") : QStringLiteral("所有供货商"));
    if (goods.isEmpty())
        QCOMPARE(child<QLineEdit>(w.get(), goodsBox)->text(), QStringLiteral("全部商品"));
    QStringList shown = testing::listedRows(w.get(), list, {QStringLiteral("spmc"), QStringLiteral("bj")});
    // Sorted so that the comparison does not depend on the order in which the grid lists the
    // quotes.
    shown.sort();
    QCOMPARE(shown, listed);
    // The footer counts the rows listed, and it has to show 0 as well when nothing matches.
    QCOMPARE(child<grid::DataGrid>(w.get(), list)->footerText(2), QStringLiteral("品种合计：%1").arg(listed.size()));
    // Guarded because first() must not be called on an empty list, and some data rows expect no
    // quotes at all.
    if (page == 0 && !listed.isEmpty())
        QCOMPARE(testing::listedRows(w.get(), list, {QStringLiteral("ygmc")}).first(), QStringLiteral("张三"));
}

// 删除 asks with the goods name; 取消 keeps the quote, 确定 deletes it and the list follows.
void tst_ContractQuoteWindows::quoteDelete()
{
    Records r;
    // Both dates lie inside the default period, so the search below lists both quotes without any
    // change to it.
    r.shop.exec(
        QStringLiteral("INSERT INTO ghsbj (spid, bj, ghs, bjrq, jbr, czy, bz) VALUES ('G1', 5, :s, "
                       "'2026-03-10', :j, '系统管理员', ''), ('G2', 2, :s, '2026-03-11', :j, '系统管理员', '')"),
        {{QStringLiteral("s"), r.supplier}, {QStringLiteral("j"), r.handler}});
    auto w = r.shown<QuotationsWindow>();
    child<QTabWidget>(w.get(), "pgc1")->setCurrentIndex(1);
    clerk::click(w.get(), "btn12"); // nothing listed yet: nothing asked
    QVERIFY(r.boxes.shown.isEmpty());
    clerk::click(w.get(), "btn9");
    // The question contains the goods name, so the prepared answer applies only if the right quote
    // is about to be deleted.
    const QString ask = QStringLiteral("确定删除“牙刷”供货商报价吗？");
    r.boxes.press[ask] = QStringLiteral("取消");
    clerk::clickRow(w.get(), "dbgrdh2", QStringLiteral("spmc"), QStringLiteral("牙刷"));
    clerk::click(w.get(), "btn12");
    QCOMPARE(r.shop.count(QStringLiteral("ghsbj")), 2);
    r.boxes.press[ask] = QStringLiteral("确定");
    // The row is not clicked again: after 取消 it must still be the current one, or the same
    // question would not come a second time.
    clerk::click(w.get(), "btn12");
    // The same question twice and nothing else, so the press before the search asked nothing and
    // the delete itself raised no error.
    QCOMPARE(r.boxes.texts(), QStringList({ask, ask}));
    QCOMPARE(r.boxes.shown.first().caption, QStringLiteral("提示"));
    QCOMPARE(r.rows(QStringLiteral("SELECT spid FROM ghsbj")), QStringLiteral("G1"));
    QCOMPARE(testing::listedRows(w.get(), "dbgrdh2", {QStringLiteral("spmc")}), QStringList{QStringLiteral("毛巾")});
}

// The price entry's refusals on each side, in their order; nothing is written.
void tst_ContractQuoteWindows::priceEntryRefusals_data()
{
    // Each row is valid up to the field it tests, so the message names the first check that fails.
    // The price "." can be typed into the box but is no number, and it is reached only with a
    // valid handler and party.
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("handler");
    QTest::addColumn<QString>("party");
    QTest::addColumn<QString>("message");
    QTest::newRow("ours: no handler") << 0 << "12"
                                      << ""
                                      << "客户甲"
                                      << "报价人不能为空，请重新选择。";
    QTest::newRow("theirs: no handler") << 1 << "12"
                                        << ""
                                        << "供货商甲"
                                        << "经办不不能为空，请重新选择。";
    QTest::newRow("handler not an employee") << 0 << "12"
                                             << "无名"
                                             << "客户甲"
                                             << "“无名”未被收录，请重新选择。";
    QTest::newRow("ours: no party") << 0 << "12"
                                    << "张三"
                                    << ""
                                    << "客户名称不能为空。";
    QTest::newRow("theirs: no party") << 1 << "12"
                                      << "张三"
                                      << ""
                                      << "供货商名称不能为空。";
    QTest::newRow("party typed that is none") << 0 << "12"
                                              << "张三"
                                              << "客户丙"
                                              << "“客户丙”未被收录，请重新选择。";
    QTest::newRow("party typed in part") << 1 << "12"
                                         << "张三"
                                         << "供货商"
                                         << "“供货商”未被收录，请重新选择。";
    QTest::newRow("price no number") << 0 << "."
                                     << "张三"
                                     << "客户甲"
                                     << "“我方报价”必须是数字，请重新输入。";
}

void tst_ContractQuoteWindows::priceEntryRefusals()
{
    QFETCH(int, page);
    QFETCH(QString, price);
    QFETCH(QString, handler);
    QFETCH(QString, party);
    QFETCH(QString, message);
    Records r;
    auto w = r.shown<QuotationsWindow>();
    child<QTabWidget>(w.get(), "pgc1")->setCurrentIndex(page);
    bool stayed = false;
    // The picker opens first, and the double click on the goods opens the price entry from within
    // it. Both handlers therefore have to be registered before the one click that starts it all.
    r.windows.on[QStringLiteral("Form114")] = [&](QDialog *picker) {
        QCOMPARE(picker->windowTitle(), page == 0 ? QStringLiteral("我方报价") : QStringLiteral("供货商报价"));
        clerk::doubleClick(picker, "dbgrdh1", QStringLiteral("id"), QStringLiteral("G1"));
    };
    r.windows.on[QStringLiteral("Form115")] = [&](QDialog *d) {
        // One dialog serves both sides, so its labels have to follow the page from which it was
        // opened.
        QCOMPARE(child<QLabel>(d, "lbl9")->text(),
                 page == 0 ? QStringLiteral("我方报价：") : QStringLiteral("供货商报价："));
        QCOMPARE(child<QLabel>(d, "lbl11")->text(),
                 page == 0 ? QStringLiteral("报价人：") : QStringLiteral("经办人："));
        QCOMPARE(child<QLabel>(d, "lbl13")->text(),
                 page == 0 ? QStringLiteral("客户名称：") : QStringLiteral("供货商名称："));
        clerk::type(d, "edt1", price);
        child<QComboBox>(d, "cbb1")->setEditText(handler);
        clerk::type(d, "edt2", party);
        clerk::click(d, "btn1");
        stayed = d->isVisible();
    };
    clerk::click(w.get(), page == 0 ? "btn2" : "btn6");
    // False also when the picker or the price entry was not reached, so the box and table checks
    // below cannot pass for that reason alone.
    QVERIFY(stayed);
    QCOMPARE(r.boxes.texts(), QStringList{message});
    // Records writes no quotes, so 0 in both tables means that the refused press wrote nothing on
    // either side.
    QCOMPARE(r.shop.count(QStringLiteral("khbj")) + r.shop.count(QStringLiteral("ghsbj")), 0);
}

// The goods picker finds by name, number or short code; the price entry shows the item, starts
// at its selling price and saves a quote at each press of 确定: the party picked kept by id, a
// party typed over it by its exact name.
void tst_ContractQuoteWindows::priceEntrySavesEachPress()
{
    Records r;
    // A second customer of the same name: the one picked is the one written.
    const qint64 twin = r.shop.addCustomer(QStringLiteral("客户甲"));
    auto w = r.shown<QuotationsWindow>();
    r.windows.on[QStringLiteral("Form114")] = [&](QDialog *picker) {
        // MJ is the short code of 毛巾, made from the initials of its pinyin.
        clerk::type(picker, "edt1", QStringLiteral("MJ"));
        clerk::click(picker, "btn1");
        QCOMPARE(testing::listedRows(picker, "dbgrdh1", {QStringLiteral("id")}), QStringList{QStringLiteral("G1")});
        clerk::doubleClick(picker, "dbgrdh1", QStringLiteral("id"), QStringLiteral("G1"));
        // The picker stays open behind the price entry, so it is still there after the double
        // click.
        QVERIFY(picker->isVisible());
    };
    r.windows.on[QStringLiteral("Form115")] = [&](QDialog *d) {
        QCOMPARE(child<QLabel>(d, "lbl2")->text(), QStringLiteral("G1"));
        QCOMPARE(child<QLabel>(d, "lbl4")->text(), QStringLiteral("毛巾"));
        // The two amounts are the prices given to addGoods for G1, 10 and 6. The first of them is
        // also what the price box starts with.
        QCOMPARE(child<QLabel>(d, "lbl6")->text(), QStringLiteral("10元"));
        QCOMPARE(child<QLabel>(d, "lbl8")->text(), QStringLiteral("6元"));
        QCOMPARE(child<QLineEdit>(d, "edt1")->text(), QStringLiteral("10"));
        QVERIFY(!child<QWidget>(d, "pnl1")->isVisible());
        clerk::choose(d, "cbb1", QStringLiteral("张三"));
        clerk::click(d, "btn11");
        QVERIFY(child<QWidget>(d, "pnl1")->isVisible());
        auto *names = child<grid::DataGrid>(d, "dbgrdh1");
        QCOMPARE(names->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("客户名称"));
        // The second 客户甲 of the list.
        const int row = clerk::rowWith(names, QStringLiteral("id"), QString::number(twin));
        // The two 客户甲 look alike by name, so the row is searched by id. A negative result would
        // mean that the twin is missing from the panel.
        QVERIFY(row >= 0);
        const QPoint at = clerk::rowCentre(names, row);
        // The single click makes the row current and the double click takes it. Both use the same
        // point, worked out while the panel is open.
        QTest::mouseClick(names->view()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(names->view()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QVERIFY(!child<QWidget>(d, "pnl1")->isVisible());
        // The box shows only the name, which fits both customers. The id picked has to be
        // remembered beside it, and the saved row is compared with twin at the end.
        QCOMPARE(child<QLineEdit>(d, "edt2")->text(), QStringLiteral("客户甲"));
        clerk::type(d, "edt1", QStringLiteral("12.5"));
        clerk::type(d, "edt3", QStringLiteral("含税"));
        clerk::click(d, "btn1");
        // The entry stays open after a successful save, so the next quote can be entered without
        // choosing the goods again.
        QVERIFY(d->isVisible());
        // Typed over: the exact name decides.
        clerk::type(d, "edt2", QStringLiteral("客户乙"));
        clerk::type(d, "edt1", QStringLiteral("11"));
        // Only party and price were changed since the first save. The handler and the remark 含税
        // keep their values and must appear in the second row too.
        clerk::click(d, "btn1");
        clerk::click(d, "btn2");
    };
    clerk::click(w.get(), "btn2");
    // Successful saves show no box at all, so any text here would be a refusal or a failure.
    QVERIFY(r.boxes.shown.isEmpty());
    // Each arg() fills the lowest marker still open: %1 becomes the twin, %2 the other customer,
    // and %3 the handler in both rows. The order of the ids is the order of the two presses.
    QCOMPARE(r.rows(QStringLiteral("SELECT spid, bj, kh, bjrq, jbr, czy, bz FROM khbj ORDER BY id")),
             QStringLiteral("G1|12.5|%1|2026-03-15|%3|系统管理员|含税 / G1|11|%2|2026-03-15|%3|系统管理员|含税")
                 .arg(twin)
                 .arg(r.otherCustomer)
                 .arg(r.handler));
}

// A quote that cannot be written is said so; the entry stays open with its values.
void tst_ContractQuoteWindows::quoteSaveFailureIsShown()
{
    Records r;
    // The fault applies to the supplier quotes only, which is why the test works on the second
    // page.
    r.shop.failOn(QStringLiteral("INSERT ON ghsbj"));
    auto w = r.shown<QuotationsWindow>();
    child<QTabWidget>(w.get(), "pgc1")->setCurrentIndex(1);
    r.windows.on[QStringLiteral("Form114")] = [&](QDialog *picker) {
        clerk::doubleClick(picker, "dbgrdh1", QStringLiteral("id"), QStringLiteral("G2"));
    };
    bool stayed = false;
    r.windows.on[QStringLiteral("Form115")] = [&](QDialog *d) {
        clerk::choose(d, "cbb1", QStringLiteral("张三"));
        clerk::type(d, "edt2", QStringLiteral("供货商甲"));
        clerk::click(d, "btn1");
        // Both conditions count: the entry must be visible, and the party typed must still be in
        // its box so that the save can be repeated.
        stayed = d->isVisible() && child<QLineEdit>(d, "edt2")->text() == QStringLiteral("供货商甲");
    };
    clerk::click(w.get(), "btn6");
    QVERIFY(stayed);
    QCOMPARE(r.boxes.shown.size(), 1);
    // A failed write is announced under 错误, whereas the refusals and the delete question use 提示.
    QCOMPARE(r.boxes.shown.first().caption, QStringLiteral("错误"));
    QCOMPARE(r.shop.count(QStringLiteral("ghsbj")), 0);
}

// These tests show real widgets, so they need the full application object and not the core one.
QTEST_MAIN(tst_ContractQuoteWindows)
#include "tst_contract_quote_windows.moc"
