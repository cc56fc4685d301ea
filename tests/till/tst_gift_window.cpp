// The till's gift redemption window, driven headless: a member trades points for gifts through
// the shared redemption save with the till's own codes and texts; refusals; gift stock lowered
// by the back office while the gifts are listed; a failure injected in the save.
#include "common/gift_redemption.h"
#include "platform/grid/datagrid.h"
#include "platform/ui/modal.h"
#include "tests/support/testshop.h"
#include "tests/support/ui/boxes.h"
#include "tests/support/ui/widgets.h"
#include "till/data_module.h"
#include "till/gift_window.h"
#include "till/logic/bill.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>
#include <QtTest>

using testing::child;
using testing::TestShop;

namespace
{

// The same name goes into the bill and is expected back in the czy column of both dhd and dhzp,
// which shows that the save takes the cashier from the bill.
const QString Cashier = QStringLiteral("张三");

// Member M (100 points), the disabled member D, gifts G (30 points, 5 in stock), F (no points,
// 4 in stock) and Z (out of stock).
struct Counter {
    // The order of these members matters: dataModule takes the address of the shop's database, so
    // the shop has to be constructed before it and destroyed after it.
    TestShop shop;
    till::DataModule dataModule{&shop.db()};
    till::Bill bill;
    // Answers for the coming message boxes, used from the front, one for each box. When the list
    // is empty the box gets std::nullopt, so a test queues only what differs from the default
    // press.
    QVector<ui::Answer> answers;

    Counter()
    {
        bill.setCashier(QStringLiteral("02"), Cashier);
        shop.exec(QStringLiteral("INSERT INTO hyjbxx (jbid, jbmc, zkl) VALUES ('2', '金卡', 0.9)"));
        shop.exec(QStringLiteral("INSERT INTO hyxx (id, mc, jb, zt, jf) VALUES ('M', '王会员', '2', 1, 100), "
                                 "('D', '停卡会员', '2', 0, 500)"));
        shop.exec(QStringLiteral("INSERT INTO zpxx (zpid, zpmc, zpjf, zpsl) VALUES ('G', '雨伞', 30, 5), "
                                 "('F', '纸巾', 0, 4), ('Z', '水杯', 10, 0)"));
        // Each box is recorded before it is answered, so messages() gives them in the order shown.
        // The hook captures this Counter by pointer, so a Counter must stay where it was built.
        ui::setMessageHook([this](QMessageBox &box, const ui::Shown &s) {
            shop.shown.append(s);
            testing::pressAnswer(box, s, answers.isEmpty() ? std::nullopt : std::optional(answers.takeFirst()));
        });
    }
    // Without this a box shown after the Counter is gone would call a hook that points into a dead
    // object.
    ~Counter() { ui::setMessageHook({}); }

    // Shows the window and lets `act` work it.
    void open(const std::function<void(QDialog *)> &act)
    {
        // Once Form10 appears, the hook is swapped for quantityHook before `act` runs, because a
        // dialog opened from inside `act` would otherwise reach this hook again and be ignored as
        // not being Form10.
        ui::setModalHook([&](QDialog *d) {
            if (d->objectName() == QLatin1String("Form10")) {
                ui::setModalHook(quantityHook);
                act(d);
            }
        });
        ui::showModal(new till::GiftWindow(bill, nullptr));
        // The first hook refers to `act` by reference, so no hook is left installed once this
        // function returns.
        ui::setModalHook({});
    }
    // What the gift quantity dialog is given.
    QString quantity;
    // Reads `quantity` when the dialog comes up, so a test must set it before the click or
    // activation that opens the dialog. A modal dialog of another name during `act` fails the name
    // check.
    std::function<void(QDialog *)> quantityHook = [this](QDialog *d) {
        QCOMPARE(d->objectName(), QStringLiteral("F_Form15"));
        child<QLineEdit>(d, "edt1")->setText(quantity);
        child<QPushButton>(d, "btn1")->click();
    };
    // Snapshot of the members, gifts, redemption documents and redemption lines in a fixed order.
    // Comparing one taken before a step with one taken after it shows whether the step wrote
    // anything.
    QStringList tables()
    {
        QStringList all;
        for (const char *t : {"hyxx", "zpxx", "dhd", "dhzp"})
            all << shop.dump(QString::fromLatin1(t));
        return all;
    }
    // Covers the boxes since the last clearShown(), or since the shop was set up if it was not
    // called, as "caption|text".
    QStringList messages() const
    {
        QStringList texts;
        for (const ui::Shown &s : shop.shown)
            texts << s.caption + QLatin1Char('|') + s.text;
        return texts;
    }
};

// Replaces the text of an edit box and presses Return in it. The window has to be active first,
// since a box in an inactive window does not get the keyboard focus. A failed QVERIFY leaves only
// this helper; the calling test runs on, though it is marked as failed.
void enter(QDialog *d, const char *box, const QString &text)
{
    auto *edit = child<QLineEdit>(d, QLatin1String(box));
    QApplication::setActiveWindow(d);
    QVERIFY(QTest::qWaitForWindowActive(d));
    edit->setFocus();
    edit->setText(text);
    QTest::keyClick(edit, Qt::Key_Return);
}

QString text(QDialog *d, const char *name)
{
    return child<QLabel>(d, QLatin1String(name))->text();
}

// Adds the gift on `row` of the gift list with `quantity`.
void add(Counter &c, QDialog *d, int row, const QString &quantity)
{
    // Has to be set before rowActivated is emitted, as the quantity dialog opens from that signal
    // and its hook reads the value then. `row` counts within the list as currently shown, so it
    // depends on what was typed in edt2 before.
    c.quantity = quantity;
    auto *gifts = child<grid::DataGrid>(d, "dbgrdh1");
    gifts->setCurrentRow(row);
    emit gifts->rowActivated(row);
}

int lineCount(QDialog *d)
{
    return child<QTreeWidget>(d, "lv1")->topLevelItemCount();
}

} // namespace

// A test works the window inside the function given to Counter::open and can look at the database
// both there and after open has returned. Each run builds its own Counter, so points and stock
// start from the same rows whatever ran before.
class TestGiftWindow : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    // M (100 points) takes two of G (30 each): 40 points and 3 umbrellas are left.
    void aMemberRedeems()
    {
        Counter c;
        c.open([&](QDialog *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("赠品兑换"));
            // The number is already there when the window opens; it is kept here to compare with
            // the id of the saved document below.
            const QString number = text(d, "lbl3");
            QVERIFY(number.startsWith(QStringLiteral("DH")));
            QCOMPARE(number.size(), 17);
            enter(d, "edt1", QStringLiteral("M"));
            // The level is stored with the member as '2' and shown by its name from hyjbxx, 金卡.
            QCOMPARE((QStringList{text(d, "lbl2"), text(d, "lbl6"), text(d, "lbl8"), text(d, "lbl9")}),
                     (QStringList{"M", "王会员", "金卡", "100"}));
            // The gifts in stock: F and G.
            QCOMPARE(child<grid::DataGrid>(d, "dbgrdh1")->view()->model()->rowCount(), 2);
            enter(d, "edt2", QStringLiteral("G"));
            add(c, d, 0, QStringLiteral("2"));
            QCOMPARE(lineCount(d), 1);
            // lbl15 is the sum of points needed, 2 × 30 = 60, and lbl18 the sum of the quantities.
            QCOMPARE(text(d, "lbl15"), QStringLiteral("60"));
            QCOMPARE(text(d, "lbl18"), QStringLiteral("2"));
            // Drops the boxes of the earlier steps, so the comparison sees only those of the
            // redemption: the question, and no further box on success.
            c.shop.clearShown();
            child<QPushButton>(d, "btn3")->click();
            QCOMPARE(c.messages(), QStringList{"提示|确认兑换赠品吗？"});
            // The open window shows the new balance, 100 - 60 = 40, and starts over with no lines.
            // The points needed become empty here, not "0" as they do when only a free gift is
            // listed.
            QCOMPARE(text(d, "lbl9"), QStringLiteral("40"));
            QCOMPARE(lineCount(d), 0);
            QCOMPARE(text(d, "lbl15"), QString());
            QCOMPARE(c.shop.value(QStringLiteral("SELECT id FROM dhd")).toString(), number);
        });
        QCOMPARE(c.shop.value(QStringLiteral("SELECT jf FROM hyxx WHERE id = 'M'")).toDouble(), 40.0);
        QCOMPARE(c.shop.value(QStringLiteral("SELECT zpsl FROM zpxx WHERE zpid = 'G'")).toDouble(), 3.0);
        // The document carries the totals, 2 pieces and 60 points, while the line in dhzp carries
        // both the points of one piece, 30, and those of the whole line, 60.
        QCOMPARE(c.shop.rows(QStringLiteral("SELECT hy, sl, jf, bz, czy FROM dhd")).value(0),
                 (QVariantList{"M", 2.0, 60.0, "积分兑换赠品", Cashier}));
        QCOMPARE(c.shop.rows(QStringLiteral("SELECT zpid, zpjf, sl, jf, czy FROM dhzp")).value(0),
                 (QVariantList{"G", 30.0, 2.0, 60.0, Cashier}));
    }

    // 修改数量 changes the selected line's quantity and points needed; 删除 asks, then removes it.
    void changeAndRemoveLines()
    {
        Counter c;
        c.open([&](QDialog *d) {
            enter(d, "edt1", QStringLiteral("M"));
            // Nothing was typed in edt2, so both gifts in stock are listed, G in row 0 and F in
            // row 1.
            add(c, d, 0, QStringLiteral("1")); // G
            add(c, d, 1, QStringLiteral("2")); // F
            // 1 × 30 for G and 2 × 0 for F make 30 points; the pieces are 1 + 2 = 3.
            QCOMPARE(text(d, "lbl15"), QStringLiteral("30"));
            QCOMPARE(text(d, "lbl18"), QStringLiteral("3"));
            auto *lines = child<QTreeWidget>(d, "lv1");
            // 修改数量 and 删除 work on the current line, so G is made current before either is clicked.
            lines->setCurrentItem(lines->topLevelItem(0));
            c.quantity = QStringLiteral("3");
            child<QPushButton>(d, "btn2")->click();
            // The new quantity replaces the old one and is not added to it: 3 × 30 = 90, and with
            // the two of F 5 pieces in all.
            QCOMPARE(lines->topLevelItem(0)->text(4), QStringLiteral("90"));
            QCOMPARE(text(d, "lbl15"), QStringLiteral("90"));
            QCOMPARE(text(d, "lbl18"), QStringLiteral("5"));
            // The queued Cancel serves the first click only. The second click finds the queue
            // empty, and the default press confirms the removal.
            c.answers = {ui::Answer::Cancel};
            child<QPushButton>(d, "btn1")->click();
            QCOMPARE(lineCount(d), 2);
            c.shop.clearShown();
            child<QPushButton>(d, "btn1")->click();
            QCOMPARE(c.messages(), QStringList{"提示|确认删除当前赠品吗？"});
            QCOMPARE(lineCount(d), 1);
            QCOMPARE(lines->topLevelItem(0)->text(0), QStringLiteral("F"));
            QCOMPARE(text(d, "lbl15"), QStringLiteral("0"));
            QCOMPARE(text(d, "lbl18"), QStringLiteral("2"));
        });
        // The window was closed without btn3, so editing lines alone must not have saved a
        // document.
        QCOMPARE(c.shop.count("dhd"), 0);
    }

    // Three of G listed for a rich member; the back office lowers the stock to two meanwhile.
    void stockLoweredMeanwhile()
    {
        Counter c;
        // Three of G need 90 points, far below 1000, so the refusal can only come from the stock.
        c.shop.exec(QStringLiteral("UPDATE hyxx SET jf = 1000 WHERE id = 'M'"));
        c.open([&](QDialog *d) {
            enter(d, "edt1", QStringLiteral("M"));
            enter(d, "edt2", QStringLiteral("G"));
            add(c, d, 0, QStringLiteral("3"));
            QCOMPARE(lineCount(d), 1);
            c.shop.exec(QStringLiteral("UPDATE zpxx SET zpsl = 2 WHERE zpid = 'G'"));
            // Taken after the stock was lowered, so that the comparison covers only what the
            // redemption does.
            const QStringList before = c.tables();
            c.shop.clearShown();
            child<QPushButton>(d, "btn3")->click();
            // The shortage, 3 wanted and 2 left, shows up only after the question has been
            // confirmed. The refusals in the table below come without that question.
            QCOMPARE(c.messages(), (QStringList{"提示|确认兑换赠品吗？", "提示|赠品数量不足以兑换，请调整。"}));
            QCOMPARE(c.tables(), before);
            QCOMPARE(lineCount(d), 1);
            QCOMPARE(text(d, "lbl9"), QStringLiteral("1000"));
        });
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("member"); // looked up; "-" ticks 普通顾客
        QTest::addColumn<QString>("gift");   // added once with quantity 1; empty adds none
        QTest::addColumn<bool>("redeem");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("no such member") << "X"
                                        << "" << false << QStringList{"提示|会员信息不存在，请检查。"};
        QTest::newRow("disabled member") << "D"
                                         << "" << false << QStringList{"提示|该会员已被禁用。"};
        // The expected list has no 确认兑换赠品吗, so the check for lines comes before the question; the
        // same holds for the rows below.
        QTest::newRow("no lines") << "M"
                                  << "" << true << QStringList{"提示|还没有选择任何兑换商品，不能完成兑换。"};
        QTest::newRow("too few points") << "M"
                                        << "G" << true
                                        << QStringList{
                                               "会员客户|本次赠品兑换需要积分30，当前会员积分为20，不能完成兑换。"};
        QTest::newRow("ordinary customer, points")
            << "-"
            << "G" << true
            << QStringList{"普通客户|本次赠品兑换需要积分30，普通顾客只能兑换积分为0的赠品，不能完成兑换。"};
        // Neither a lookup nor the tick for an ordinary customer, which gives the same text as an
        // unknown member.
        QTest::newRow("no member looked up") << ""
                                             << "G" << true << QStringList{"提示|会员信息不存在，请检查。"};
    }
    void refusals()
    {
        QFETCH(QString, member);
        QFETCH(QString, gift);
        QFETCH(bool, redeem);
        QFETCH(QStringList, shown);
        Counter c;
        // 20 points are fewer than the 30 that one G needs. The change precedes the snapshot, so
        // it does not count as a difference.
        c.shop.exec(QStringLiteral("UPDATE hyxx SET jf = 20 WHERE id = 'M'"));
        const QStringList before = c.tables();
        c.open([&](QDialog *d) {
            if (member == QLatin1String("-"))
                child<QCheckBox>(d, "chk1")->click();
            else if (!member.isEmpty())
                enter(d, "edt1", member);
            if (!gift.isEmpty()) {
                enter(d, "edt2", gift);
                add(c, d, 0, QStringLiteral("1"));
                QCOMPARE(lineCount(d), 1);
            }
            // Rows that do not redeem expect the box shown by the member lookup itself, so the
            // boxes are cleared only before a redemption.
            if (redeem) {
                c.shop.clearShown();
                child<QPushButton>(d, "btn3")->click();
            }
        });
        QCOMPARE(c.messages(), shown);
        QCOMPARE(c.tables(), before);
    }

    // A customer without a card takes a gift of no points: the document has no member.
    void anOrdinaryCustomerTakesAFreeGift()
    {
        Counter c;
        // No member is involved, so the whole member table has to come out unchanged.
        const QStringList members = c.shop.dump(QStringLiteral("hyxx"));
        c.open([&](QDialog *d) {
            child<QCheckBox>(d, "chk1")->click();
            QVERIFY(!child<QLineEdit>(d, "edt1")->isEnabled());
            QCOMPARE(text(d, "lbl9"), QStringLiteral("0"));
            enter(d, "edt2", QStringLiteral("F"));
            add(c, d, 0, QStringLiteral("2"));
            child<QPushButton>(d, "btn3")->click();
        });
        // hy is saved as an empty text, with 2 pieces and 2 × 0 = 0 points.
        QCOMPARE(c.shop.rows(QStringLiteral("SELECT hy, sl, jf FROM dhd")).value(0), (QVariantList{"", 2.0, 0.0}));
        QCOMPARE(c.shop.value(QStringLiteral("SELECT zpsl FROM zpxx WHERE zpid = 'F'")).toDouble(), 2.0);
        QCOMPARE(c.shop.dump(QStringLiteral("hyxx")), members);
    }

    // A failing statement rolls everything back and shows the till's code of its step; the lines
    // stay for another try.
    void aFailingSaveLeavesNothing_data()
    {
        // The time, event and table of the trigger, put into the CREATE statement of the test
        // below.
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QString>("code");
        // Each row makes a different statement of the save fail, and the code shown tells which
        // one it was.
        QTest::newRow("member") << "BEFORE UPDATE ON main.hyxx"
                                << "zpdh0135";
        QTest::newRow("stock") << "BEFORE UPDATE ON main.zpxx"
                               << "0x100158";
        QTest::newRow("line") << "BEFORE INSERT ON main.dhzp"
                              << "0x100167";
        QTest::newRow("document") << "BEFORE INSERT ON main.dhd"
                                  << "0x100182";
    }
    void aFailingSaveLeavesNothing()
    {
        QFETCH(QString, trigger);
        QFETCH(QString, code);
        Counter c;
        // A temporary trigger exists only on this connection. ABORT undoes just the failing
        // statement and leaves an open transaction open, so statements that ran before it
        // disappear only if the save rolls back.
        c.shop.db().execScript(
            QStringLiteral("CREATE TEMP TRIGGER refuse %1 BEGIN SELECT RAISE(ABORT, 'injected'); END").arg(trigger));
        const QStringList before = c.tables();
        c.open([&](QDialog *d) {
            enter(d, "edt1", QStringLiteral("M"));
            enter(d, "edt2", QStringLiteral("G"));
            add(c, d, 0, QStringLiteral("1"));
            const QString number = text(d, "lbl3");
            c.shop.clearShown();
            child<QPushButton>(d, "btn3")->click();
            QCOMPARE(c.messages(), (QStringList{"提示|确认兑换赠品吗？", "tillfront|" + code}));
            QCOMPARE(lineCount(d), 1);
            // Number, line and points shown are as before the attempt, so btn3 can be pressed
            // again with the same document.
            QCOMPARE(text(d, "lbl3"), number);
            QCOMPARE(text(d, "lbl9"), QStringLiteral("100"));
        });
        QCOMPARE(c.tables(), before);
    }
};

// The window and its dialogs are widgets, so the test needs the QApplication that this macro
// creates.
QTEST_MAIN(TestGiftWindow)
#include "tst_gift_window.moc"
