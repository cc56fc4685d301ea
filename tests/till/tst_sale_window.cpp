/*
 * Drives the till's sale window by key presses, typed text and clicks, and compares what it shows
 * with the rows it leaves in the shop's tables. The tests of the window build a Till, which fills
 * a TestShop, signs 张三 in and puts the focus in the code box, where scanned codes then go. Message
 * boxes are recorded in shop.shown and answered from Till::answers, so both have to be set up or
 * cleared before the key that raises a box. Modal windows are worked inside a hook set before the
 * key or menu action that opens them. Data tables feed the tests that repeat one course of steps
 * with different input.
 */
#include "common/errors.h"
#include "common/numbers.h"
#include "common/ui/webinfo.h"
#include "platform/db/query.h"
#include "platform/grid/datagrid.h"
#include "platform/sys/beep.h"
#include "platform/sys/clock.h"
#include "platform/sys/settings.h"
#include "platform/sys/shell.h"
#include "tests/support/ui/boxes.h"
#include "tests/support/ui/httpsserver.h"
#include "tests/till/till_session.h"
#include "till/data_module.h"
#include "till/logic/bill_save.h"
#include "till/sale_window.h"
#include "till/suspended_bills_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

// The closing test keeps a QVector of answers in its data table. Qt can store that vector in a
// column once the element type is known to its metatype system.
Q_DECLARE_METATYPE(ui::Answer)

using testing::child;
using testing::press;
using testing::scan;
using testing::TestShop;
using testing::type;

namespace
{

// The default warehouse's name as the window is expected to show it; the bill starts in this
// warehouse.
const QString Main = QStringLiteral("主仓库");

// A signed-in till: goods in the main warehouse (one stocked only in the branch), the
// cashier 张三, and the message boxes answered from a script (OK / Yes when it runs out).
struct Till {
    // Declared first because the members below are initialised from it: the two warehouse ids come
    // from its tables and the data module receives a pointer to its database. Members are
    // destroyed in reverse order, so the shop also outlives them.
    TestShop shop;
    qint64 main = shop.defaultWarehouse();
    qint64 branch = shop.addWarehouse(QStringLiteral("分店"));
    till::DataModule dataModule{&shop.db()};
    std::unique_ptr<till::SaleWindow> window;
    // One answer is taken from the front for each box shown. An answer that no box consumed stays
    // in the list and would go to the next, unrelated box, so tests assign the list just before
    // the step that asks.
    QVector<ui::Answer> answers;
    // Counts calls of the beep hook since the Till was built. It is not reset between scans, so
    // later checks in one test compare the running sum.
    int beeps = 0;
    // A failed check inside the constructor could only leave the constructor, not the test, so the
    // result of the sign-in is kept here for the test to verify.
    bool started = false;

    // Order matters: goods, stock and operators are stored and the hooks installed before the
    // window is made, because signing in needs the operator row, and a box or beep raised at the
    // start would otherwise go uncounted.
    Till()
    {
        // The first two barcodes share their first twelve digits, so 690123456789 finds both and a
        // full barcode finds one. All three names contain 可乐, which lets a test show that the
        // warehouse, not just the text, limits the hits.
        shop.addGoods(QStringLiteral("10001"), QStringLiteral("可口可乐"), 3, 2, -1, QStringLiteral("6901234567890"));
        shop.addGoods(QStringLiteral("10002"), QStringLiteral("可口可乐 大瓶"), 6, 4, -1,
                      QStringLiteral("6901234567891"));
        shop.addGoods(QStringLiteral("10003"), QStringLiteral("百事可乐"), 3, 2, -1, QStringLiteral("6909999999999"));
        // A stock row is enough for goods to be found in a warehouse, even with quantity 0: 10002
        // is still offered and sold in the main one. 10003 has a row only in the branch, so the
        // main warehouse does not find it.
        shop.setStock(QStringLiteral("10001"), main, 5);
        shop.setStock(QStringLiteral("10002"), main, 0);
        shop.setStock(QStringLiteral("10003"), branch, 7);
        shop.addEmployee(QStringLiteral("小王"));
        shop.addOperator(QStringLiteral("02"), QStringLiteral("张三"), QStringLiteral("pw"), {}, true);
        shop.addOperator(QStringLiteral("03"), QStringLiteral("李四"), QStringLiteral("pw"), {}, true);
        // Replaces the sound by a count, so that the tests can tell whether a warning was given.
        sys::setBeepHook([this] { ++beeps; });
        // The box is recorded before its button is pressed, so shop.shown keeps the boxes in the
        // order they appeared. An empty answer list passes nullopt, which leaves the choice to
        // pressAnswer's default.
        ui::setMessageHook([this](QMessageBox &box, const ui::Shown &s) {
            shop.shown.append(s);
            testing::pressAnswer(box, s, answers.isEmpty() ? std::nullopt : std::optional(answers.takeFirst()));
        });
        window = std::make_unique<till::SaleWindow>();
        started = testing::startAs(*window, QStringLiteral("张三"), QStringLiteral("pw"));
        // Without a signed-in window there is no point in moving the focus; the test stops at its
        // check of started.
        if (started)
            code()->setFocus();
    }
    // The window goes first, while the shop, the data module and the beep hook it may still use
    // exist. The beep hook captures this Till, so it is taken out before the object is gone.
    ~Till()
    {
        window.reset();
        sys::setBeepHook({});
    }

    // These accessors look their widget up by object name at each call, through the current
    // window, so they hold no pointer that would dangle after the window is replaced.
    QLineEdit *code() { return child<QLineEdit>(window.get(), "edt1"); }
    QLineEdit *quantity() { return child<QLineEdit>(window.get(), "edt2"); }
    QLineEdit *rate() { return child<QLineEdit>(window.get(), "edt3"); }
    QLabel *total() { return child<QLabel>(window.get(), "lbl10"); }
    grid::DataGrid *picker() { return child<grid::DataGrid>(window.get(), "dbgrdh2"); }
    QString number() { return window->bill().number(); }

    // The goods of the bill's lines in posxssp, in the order written.
    QStringList lineGoods(const QString &bill = {})
    {
        // An empty argument means the bill the window holds now. After a suspend the window has
        // already begun another bill, so the caller has to pass the old number to see the lines it
        // left.
        QStringList goods;
        for (const QVariantList &row : shop.rows(QStringLiteral("SELECT spid FROM posxssp WHERE xsid = :x ORDER BY id"),
                                                 {{"x", bill.isEmpty() ? number() : bill}}))
            goods << row[0].toString();
        return goods;
    }
    // Meant for codes that each find exactly one goods item: a code with several hits would open
    // the picker, which takes the focus, and the next scan would land there.
    void writeLines(const QStringList &codes)
    {
        for (const QString &c : codes)
            scan(c);
    }
    // Gives the texts of the boxes since the last clearShown, oldest first, so a comparison with
    // the whole list also proves that no further box appeared.
    QStringList messages() const
    {
        QStringList texts;
        for (const ui::Shown &s : shop.shown)
            texts << s.text;
        return texts;
    }
};

// A suspended bill of a cashier with lines of the given goods.
void addSuspendedBill(TestShop &shop, const QString &number, const QString &cashier, const QStringList &goods)
{
    // The header is written by the program's own suspendBill, the lines by plain SQL. Each line
    // costs 3 at rate 1 whatever the goods, so a bill of 10001 and 10002 comes to 3 + 3 = 6,
    // although 10002 normally sells at 6 by itself.
    till::suspendBill(shop.db(), number, cashier);
    for (const QString &g : goods)
        shop.exec(QStringLiteral("INSERT INTO posxssp (xsid, spid, dj, sl, dzl, zhje, zje, czy) "
                                 "VALUES (:x, :g, 3, 1, 1, 3, 3, :c)"),
                  {{"x", number}, {"g", g}, {"c", cashier}});
}

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data only fills the
// table for the slot of the same name. The test then runs once for each row, and builds a new Till
// each time, so rows do not see each other's bills.
class TestSaleWindow : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    void startsABill()
    {
        Till t;
        QVERIFY(t.started);
        auto *w = t.window.get();
        QCOMPARE(w->objectName(), QStringLiteral("Form1"));
        QCOMPARE(w->windowTitle(), QStringLiteral("栖禾前台POS销售系统"));
        QVERIFY(w->windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(w->isFullScreen());
        // "XS" + yymmddhhnnssz of the test clock (2026-03-15 10:20:30.045).
        QCOMPARE(child<QLabel>(w, "lbl2")->text(), QStringLiteral("XS26031510203045"));
        // The milliseconds are not padded: at 30.045 seconds the number ends in 30 and then 45,
        // not 045. The label and the bill must agree, since the bill's number is the key under
        // which its lines are stored.
        QCOMPARE(t.number(), QStringLiteral("XS26031510203045"));
        QCOMPARE(child<QLabel>(w, "lbl4")->text(), QStringLiteral("张三"));
        auto *employees = child<QComboBox>(w, "cbb1");
        // Compared with the table instead of a fixed number, so the check holds however many
        // employees the shop begins with; rows whose ygmc is NULL are not listed.
        QCOMPARE(employees->count(), t.shop.count("ygxx", "ygmc IS NOT NULL"));
        QCOMPARE(employees->currentIndex(), 0);
        QCOMPARE(w->bill().employee(), employees->itemText(0));
        auto *warehouses = child<QComboBox>(w, "cbb2");
        // The default warehouse comes first and the added one second. The noHit test relies on
        // this order when it switches to the branch by index 1.
        QCOMPARE(warehouses->itemText(0), Main);
        QCOMPARE(warehouses->itemText(1), QStringLiteral("分店"));
        QCOMPARE(w->bill().warehouse(), Main);
        QCOMPARE(t.quantity()->text(), QStringLiteral("1"));
        QCOMPARE(t.rate()->text(), QStringLiteral("1"));
        QVERIFY(child<QCheckBox>(w, "chk1")->isChecked());
        QCOMPARE(child<QCheckBox>(w, "chk1")->text(), QStringLiteral("商品不为1时发声警告"));
        QCOMPARE(t.total()->text(), QStringLiteral("0"));
        QVERIFY(!t.picker()->isVisible());
        QVERIFY(child<QLabel>(w, "lbl12")->text().startsWith(QStringLiteral("付款：*小键盘\n付款：F5\n\n")));
        QCOMPARE(QApplication::focusWidget(), t.code());
        QVERIFY(!w->bill().hasUnsavedLines());
        QVERIFY(t.shop.shown.isEmpty());
    }

    // Each member value stands right beside its caption, on the caption's row, whole, on a
    // small and on a wide screen (the window fills the screen).
    void memberValuesBesideTheirCaptions_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::newRow("1024 × 768") << QSize(1024, 768);
        QTest::newRow("1920 × 1080") << QSize(1920, 1080);
    }
    void memberValuesBesideTheirCaptions()
    {
        QFETCH(QSize, screen);
        Till t;
        QVERIFY(t.started);
        t.window->bill().setMember({QStringLiteral("M001"), QStringLiteral("王会员"), QStringLiteral("2"),
                                    QStringLiteral("50"), QStringLiteral("0.9")});
        auto *w = t.window.get();
        // The window opens full screen, so it is made a normal window first; only then can resize
        // give it the screen size under test. The layout moves the labels when the pending events
        // are processed.
        w->showNormal();
        w->resize(screen);
        QApplication::processEvents();
        const std::pair<const char *, const char *> pairs[] = {
            {"lbl13", "lbl14"}, {"lbl15", "lbl16"}, {"lbl17", "lbl20"}, {"lbl18", "lbl21"}, {"lbl19", "lbl22"}};
        for (const auto &[captionName, valueName] : pairs) {
            auto *caption = child<QLabel>(w, QLatin1String(captionName));
            auto *value = child<QLabel>(w, QLatin1String(valueName));
            // Both rectangles are brought into the window's coordinates, because positions of
            // labels with different parents could not be compared directly.
            const QRect c(caption->mapTo(w, QPoint(0, 0)), caption->size());
            const QRect v(value->mapTo(w, QPoint(0, 0)), value->size());
            // Where the caption's text ends and the value's begins (both read from the left).
            QVERIFY(!(caption->alignment() & (Qt::AlignRight | Qt::AlignHCenter)));
            QVERIFY(!(value->alignment() & (Qt::AlignRight | Qt::AlignHCenter)));
            // Measured to the end of the text, not of the label, since a wide label would hide a
            // gap. For a caption whose text starts at 100 and is 60 wide, the end is 160; a value
            // starting at 168 leaves 8 and passes, one at 159 overlaps with -1 and fails, and one
            // at 173 leaves 13 and fails.
            const int captionEnd =
                c.left() + caption->contentsRect().left() + caption->fontMetrics().horizontalAdvance(caption->text());
            const int valueStart = v.left() + value->contentsRect().left();
            const int gap = valueStart - captionEnd;
            QVERIFY2(gap >= 0 && gap <= 12, qPrintable(QStringLiteral("%1 stands %2 px from %3")
                                                           .arg(QLatin1String(valueName))
                                                           .arg(gap)
                                                           .arg(caption->text())));
            QCOMPARE(v.center().y(), c.center().y());
            // A label narrower than its size hint would cut its text off, even if the positions
            // were right.
            QVERIFY(c.width() >= caption->sizeHint().width());
            QVERIFY(v.width() >= value->sizeHint().width());
        }
        QCOMPARE(child<QLabel>(w, "lbl22")->text(), QStringLiteral("0.9"));
    }

    // On a screen 1024 × 768, the smallest a till has, the window fits and shows every text
    // whole: the bill number, the captions, the box's text, the total.
    void textsWholeOnASmallScreen()
    {
        Till t;
        QVERIFY(t.started);
        t.window->bill().setMember({QStringLiteral("M001"), QStringLiteral("王会员"), QStringLiteral("2"),
                                    QStringLiteral("50"), QStringLiteral("0.9")});
        t.code()->setText(QStringLiteral("6901234567890"));
        // 1000 pieces at 3 give a total of 3000元, so the total label is tested with a wide text,
        // not with the short one of a new bill.
        t.quantity()->setText(QStringLiteral("1000"));
        press(Qt::Key_Return);
        QCOMPARE(t.total()->text(), QStringLiteral("3000元"));
        auto *w = t.window.get();
        w->showNormal();
        w->resize(1024, 768);
        QApplication::processEvents();
        // A resize does not go below the window's minimum size. If the layout needed more than
        // 1024 pixels, the window would stay wider than asked, and this check would report its
        // real width.
        QVERIFY2(w->width() <= 1024, qPrintable(QString::number(w->width())));
        for (QWidget *c : w->findChildren<QWidget *>()) {
            if (!c->isVisible())
                continue;
            // Stays 0 for widgets that are neither text labels nor buttons, and for labels that
            // hold a picture, so these pass the width check below. Hidden widgets were skipped
            // above because they take no room on the screen.
            int need = 0;
            if (auto *l = qobject_cast<QLabel *>(c); l && l->pixmap().isNull())
                need = l->sizeHint().width();
            else if (auto *b = qobject_cast<QAbstractButton *>(c))
                need = b->sizeHint().width();
            QVERIFY2(c->width() >= need, qPrintable(QStringLiteral("%1 is %2 px wide, its text needs %3")
                                                        .arg(c->objectName())
                                                        .arg(c->width())
                                                        .arg(need)));
        }
    }

    // A scanned code that finds one goods item writes its line at once.
    void aCodeWritesALine()
    {
        Till t;
        QVERIFY(t.started);
        const QString bill = t.number();
        scan(QStringLiteral("6901234567890"));
        QVERIFY2(t.shop.shown.isEmpty(), qPrintable(t.messages().join('\n')));
        // The line is read from posxssp straight after the scan, with the bill neither paid nor
        // suspended: lines are stored as they are entered, not when the bill is finished.
        const auto rows = t.shop.rows(QStringLiteral("SELECT xsid, spid, dj, sl, czy, dzl, zhje, zje FROM posxssp"));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0], (QVariantList{bill, "10001", 3.0, 1.0, "张三", 1.0, 3.0, 3.0}));
        QCOMPARE(t.window->lineCount(), 1);
        QCOMPARE(t.total()->text(), QStringLiteral("3元"));
        // After a line is written both boxes are ready for the next goods: the code is emptied and
        // the quantity is back at 1, so a larger quantity does not carry over to the next scan.
        QCOMPARE(t.code()->text(), QString());
        QCOMPARE(t.quantity()->text(), QStringLiteral("1"));
        QVERIFY(t.window->bill().hasUnsavedLines());
        QCOMPARE(t.beeps, 0);
        // The same code again is a second line, not a larger quantity.
        scan(QStringLiteral("6901234567890"));
        QCOMPARE(t.lineGoods(), (QStringList{"10001", "10001"}));
        QCOMPARE(t.total()->text(), QStringLiteral("6元"));
        // Lines are counted from 0 here, so 1 is the second line: the newest line becomes the
        // current one. The grid's 序号 column counts from 1 and shows 2 for the same row.
        QCOMPARE(t.window->currentLine(), 1);
        auto *grid = child<grid::DataGrid>(t.window.get(), "dbgrdh1");
        // The footer adds the quantities, 1 + 1 = 2, and the neighbouring column's footer cell
        // carries the caption of the sums.
        QCOMPARE(grid->footerText(QStringLiteral("数量")), QStringLiteral("2"));
        QCOMPARE(grid->footerText(QStringLiteral("折后单价")), QStringLiteral("合计："));
        QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("序号"));
        QCOMPARE(grid->model()->index(1, 0).data().toInt(), 2);
    }

    // Space goes to the quantity, "+" and "=" count it up, the rate box gives new lines their rate.
    void quantityAndRate()
    {
        Till t;
        QVERIFY(t.started);
        // The focus is in the code box, yet the quantity counts up from 1: "+" makes it 2 and "="
        // makes it 3. Neither character may remain in the code box, where it would spoil the next
        // lookup.
        type(QStringLiteral("+="));
        QCOMPARE(t.quantity()->text(), QStringLiteral("3"));
        QCOMPARE(t.code()->text(), QString());
        type(QStringLiteral(" "));
        QCOMPARE(QApplication::focusWidget(), t.quantity());
        // Traced through the box: the old 3 is replaced by "1", "a" is dropped, the comma becomes
        // the decimal point, "5" is taken, and the last point and comma are dropped because there
        // is a point already. That leaves 1.5.
        type(QStringLiteral("1a,5.,"));
        QCOMPARE(t.quantity()->text(), QStringLiteral("1.5"));
        // Editing keys work in the box (X11 hands Delete a character of its own; Home is
        // the window's key).
        for (int i = 0; i < 3; ++i)
            press(Qt::Key_Left);
        press(Qt::Key_Delete, Qt::NoModifier, QStringLiteral("\x7f"));
        QCOMPARE(t.quantity()->text(), QStringLiteral(".5"));
        // The cursor stands before the point, so Backspace has nothing to delete; its control
        // character must not be entered as text either. The "1" typed next restores 1.5.
        press(Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
        type(QStringLiteral("1"));
        QCOMPARE(t.quantity()->text(), QStringLiteral("1.5"));
        press(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QCOMPARE(QApplication::focusWidget(), t.code());
        t.rate()->setFocus();
        t.rate()->selectAll();
        // The letter and the second point are dropped, which leaves 0.85. The bill takes the rate
        // over as it is typed, before Enter is pressed.
        type(QStringLiteral("0x.8.5"));
        QCOMPARE(t.rate()->text(), QStringLiteral("0.85"));
        QCOMPARE(t.window->bill().rateText(), QStringLiteral("0.85"));
        press(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QCOMPARE(QApplication::focusWidget(), t.code());
        scan(QStringLiteral("6901234567890"));
        // 0.85 × 3 × 1.5 = 3.825, to the cent.
        const auto rows = t.shop.rows(QStringLiteral("SELECT sl, dzl, zhje, zje FROM posxssp"));
        QCOMPARE(rows.size(), 1);
        // The half cent is rounded up, so 3.825 is stored as 3.83 in both amounts, and the total
        // shown below agrees with the stored value.
        QCOMPARE(rows[0], (QVariantList{1.5, 0.85, 3.83, 3.83}));
        QCOMPARE(t.total()->text(), QStringLiteral("3.83元"));
        // A box that holds no number counts as 1.
        t.quantity()->clear();
        type(QStringLiteral("+"));
        QCOMPARE(t.quantity()->text(), QStringLiteral("2"));
    }

    // An empty message means that no box appears. In every row nothing may be written to the bill,
    // whether the input is refused with a text or silently.
    void refusedTexts_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("message");
        QTest::newRow("pasted quote") << "69'01"
                                      << "1"
                                      << "产品名称包含非法字符，请重新输入。";
        QTest::newRow("pasted bracket") << "[6901"
                                        << "1"
                                        << "产品名称包含非法字符，请重新输入。";
        QTest::newRow("quantity not a number") << "6901234567890"
                                               << "." << shop::notANumberText("数量");
        QTest::newRow("empty quantity") << "6901234567890"
                                        << ""
                                        << "";
        QTest::newRow("empty code") << ""
                                    << "1"
                                    << "";
    }
    void refusedTexts()
    {
        QFETCH(QString, code);
        QFETCH(QString, quantity);
        QFETCH(QString, message);
        Till t;
        QVERIFY(t.started);
        // setText goes round the key filter that drops a quote or bracket as it is typed, so the
        // text arrives as it would from a paste and the check on Enter has to catch it.
        t.code()->setText(code);
        t.quantity()->setText(quantity);
        press(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QCOMPARE(t.messages(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(t.shop.count("posxssp"), 0);
        QVERIFY(!t.window->bill().hasUnsavedLines());
    }

    // Control characters that come into the code box with a code (a scanner's NUL, tab or line
    // end, pasted or sent through an input method) are dropped before the goods are looked up:
    // the code finds what it finds without them (the NUL once made the engine refuse the
    // lookup's text query with a syntax error).
    void controlCharactersInTheCode_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("pasted"); // else committed by an input method
        QTest::addColumn<QStringList>("written");
        QTest::addColumn<QStringList>("messages");
        const QString nul(QChar(0));
        QTest::newRow("a NUL inside, pasted") << QStringLiteral("690123") + nul + QStringLiteral("4567890") << true
                                              << QStringList{"10001"} << QStringList{};
        QTest::newRow("a NUL at the end, by an input method")
            << QStringLiteral("6901234567890") + nul << false << QStringList{"10001"} << QStringList{};
        QTest::newRow("tab, line end and DEL inside")
            << QStringLiteral("6901\t2345\r67890\x7f") << true << QStringList{"10001"} << QStringList{};
        // Without the NUL the text is 大瓶, which only the name of 10002 contains, so the lookup by
        // name is covered as well as the one by barcode.
        QTest::newRow("a NUL in a name") << QStringLiteral("大") + nul + QStringLiteral("瓶") << false
                                         << QStringList{"10002"} << QStringList{};
        // The message quotes the code without the NUL, so the cleaned text is used for the answer
        // to the cashier too, not just for the lookup.
        QTest::newRow("a NUL in a code of another warehouse")
            << nul + QStringLiteral("6909999999999") << true << QStringList{}
            << QStringList{"商品 6909999999999 未入 主仓库 库。"};
        // Once the control characters are dropped nothing is left, and Enter then behaves as with
        // an empty code: no line and no message.
        QTest::newRow("control characters only")
            << nul + QStringLiteral("\t") + nul << true << QStringList{} << QStringList{};
    }
    void controlCharactersInTheCode()
    {
        QFETCH(QString, code);
        QFETCH(bool, pasted);
        QFETCH(QStringList, written);
        QFETCH(QStringList, messages);
        Till t;
        QVERIFY(t.started);
        // The two ways reach the line edit by different events: a paste takes the clipboard on a
        // key press, while an input method commits its text without one. A filter on typed keys
        // alone would see neither text.
        if (pasted) {
            QGuiApplication::clipboard()->setText(code);
            press(Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(code);
            QApplication::sendEvent(t.code(), &commit);
        }
        // The box must still hold the raw text at this point. It shows that the characters really
        // got in and are dropped on Enter; had the input lost them, the rest of the test would
        // prove nothing.
        QCOMPARE(t.code()->text(), code);
        press(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QCOMPARE(t.messages(), messages);
        QCOMPARE(t.lineGoods(), written);
        QCOMPARE(t.window->lineCount(), written.size());
    }

    void typedQuoteAndBracketAreDropped()
    {
        Till t;
        QVERIFY(t.started);
        // The quote and the bracket are swallowed one by one while the digits around them stay, so
        // 69'0[1 becomes 6901.
        type(QStringLiteral("69'0[1"));
        QCOMPARE(t.code()->text(), QStringLiteral("6901"));
        // The keypad's minus types nothing into the code box.
        press(Qt::Key_Minus, Qt::KeypadModifier, QStringLiteral("-"));
        QCOMPARE(t.code()->text(), QStringLiteral("6901"));
        // The cursor is still behind the fourth digit, so the keypad's minus neither typed a
        // character nor moved the cursor.
        QCOMPARE(t.code()->cursorPosition(), 4);
    }

    void severalHitsOpenThePicker_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QVector<int>>("keys");
        QTest::addColumn<QStringList>("written");
        QTest::addColumn<bool>("pickerAfter");
        // The twelve digits shared by 10001 and 10002. The goods come in that order, so Enter
        // alone takes 10001 and one Down leads to 10002.
        const QString barcodes = QStringLiteral("690123456789");
        QTest::newRow("Enter writes the highlighted goods")
            << barcodes << QVector<int>{Qt::Key_Return} << QStringList{"10001"} << false;
        QTest::newRow("Down, then Enter")
            << barcodes << QVector<int>{Qt::Key_Down, Qt::Key_Return} << QStringList{"10002"} << false;
        QTest::newRow("a typed key closes it") << barcodes << QVector<int>{Qt::Key_Q} << QStringList{} << false;
        QTest::newRow("Esc closes it, not the window")
            << barcodes << QVector<int>{Qt::Key_Escape} << QStringList{} << false;
        QTest::newRow("Down alone") << barcodes << QVector<int>{Qt::Key_Down} << QStringList{} << true;
        // Two characters: the goods of the main warehouse that the index of short runs names
        // (百事可乐 is stocked elsewhere).
        QTest::newRow("a short text, Down, then Enter")
            << QStringLiteral("可乐") << QVector<int>{Qt::Key_Down, Qt::Key_Return} << QStringList{"10002"} << false;
    }
    void severalHitsOpenThePicker()
    {
        QFETCH(QString, code);
        QFETCH(QVector<int>, keys);
        QFETCH(QStringList, written);
        QFETCH(bool, pickerAfter);
        Till t;
        QVERIFY(t.started);
        scan(code);
        QVERIFY(t.picker()->isVisible());
        QCOMPARE(t.picker()->model()->rowCount(), 2);
        QCOMPARE(QApplication::focusWidget(), t.picker()->view());
        // The tick box is on when the till starts, so several hits beep once. No message box goes
        // with it; the picker itself is the question.
        QCOMPARE(t.beeps, 1);
        QVERIFY(t.shop.shown.isEmpty());
        for (int key : keys) {
            // Gives each key the character a keyboard would send with it. Down has none, and the
            // "q" matters because a key that types text is what closes the picker in that row.
            const QString text = key == Qt::Key_Return   ? QStringLiteral("\r")
                                 : key == Qt::Key_Escape ? QStringLiteral("\x1b")
                                 : key == Qt::Key_Q      ? QStringLiteral("q")
                                                         : QString();
            press(Qt::Key(key), Qt::NoModifier, text);
        }
        QCOMPARE(t.lineGoods(), written);
        QCOMPARE(t.picker()->isVisible(), pickerAfter);
        QVERIFY(t.window->isVisible());
        QVERIFY(t.shop.shown.isEmpty());
        // Once the picker is gone the focus must be back in the code box, or the next scan would
        // be lost.
        if (!pickerAfter)
            QCOMPARE(QApplication::focusWidget(), t.code());
        QCOMPARE(t.window->lineCount(), written.size());
    }

    void noHit_data()
    {
        QTest::addColumn<bool>("warn");
        QTest::newRow("warning ticked") << true;
        QTest::newRow("warning unticked") << false;
    }
    // Goods stocked only in another warehouse are not found.
    void noHit()
    {
        QFETCH(bool, warn);
        Till t;
        QVERIFY(t.started);
        // The box starts ticked, so a single click turns the warning off. The click must leave the
        // focus in the code box, which the next check confirms, because the scan is typed there.
        if (!warn)
            QTest::mouseClick(child<QCheckBox>(t.window.get(), "chk1"), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), t.code());
        scan(QStringLiteral("6909999999999"));
        QCOMPARE(t.beeps, warn ? 1 : 0);
        QCOMPARE(t.shop.shown.size(), 1);
        QCOMPARE(t.shop.shown[0].text, QStringLiteral("商品 6909999999999 未入 主仓库 库。"));
        QCOMPARE(t.shop.shown[0].caption, QStringLiteral("提示"));
        QCOMPARE(t.shop.shown[0].icon, ui::Icon::Information);
        // The code that was not found stays in the box fully selected, so the next scan replaces
        // it instead of being added to it.
        QCOMPARE(t.code()->selectedText(), QStringLiteral("6909999999999"));
        QCOMPARE(t.shop.count("posxssp"), 0);
        // Several hits beep only when ticked, too.
        t.code()->clear();
        scan(QStringLiteral("690123456789"));
        // The count runs on from the first scan: with the warning ticked 1 + 1 = 2, without it
        // still 0.
        QCOMPARE(t.beeps, warn ? 2 : 0);
        // In the branch the same code finds its goods.
        press(Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
        // Index 1 is the branch. Escape has closed the picker before this, and the code box gets
        // the focus back by hand because the scan types into the focused widget.
        child<QComboBox>(t.window.get(), "cbb2")->setCurrentIndex(1);
        t.code()->setFocus();
        t.code()->clear();
        scan(QStringLiteral("6909999999999"));
        QCOMPARE(t.lineGoods(), QStringList{"10003"});
    }

    // Up and Down move the bill's line wherever the focus is; Delete removes it; End clears the bill.
    void deleteAndClearLines()
    {
        Till t;
        QVERIFY(t.started);
        // Prices 3, 6 and 3 make 12. Deleting the middle line takes 6 away and leaves the 6元
        // checked below.
        t.writeLines({"6901234567890", "6901234567891", "6901234567890"});
        QCOMPARE(t.window->currentLine(), 2);
        press(Qt::Key_Up);
        press(Qt::Key_Up);
        QCOMPARE(t.window->currentLine(), 0);
        press(Qt::Key_Down);
        QCOMPARE(t.window->currentLine(), 1);
        // With lines on the bill Delete belongs to the bill, not to the code box: the current line
        // goes, and the box is emptied instead of losing one character.
        t.code()->setText(QStringLiteral("abc"));
        press(Qt::Key_Delete);
        QCOMPARE(t.code()->text(), QString());
        QCOMPARE(t.lineGoods(), (QStringList{"10001", "10001"}));
        // The third line has moved up into the deleted one's place and becomes current, so the
        // index stays 1.
        QCOMPARE(t.window->currentLine(), 1);
        QCOMPARE(t.total()->text(), QStringLiteral("6元"));
        // End asks first; Cancel keeps the lines.
        t.answers = {ui::Answer::Cancel};
        press(Qt::Key_End);
        QCOMPARE(t.messages(), QStringList{"数据将被全清，请确认！"});
        QCOMPARE(t.shop.shown[0].buttons, ui::Buttons::OkCancel);
        QCOMPARE(t.lineGoods().size(), 2);
        // The one scripted Cancel was used up by the first End, so this second box gets the
        // default OK and the lines are deleted.
        press(Qt::Key_End);
        QCOMPARE(t.lineGoods(), QStringList());
        QCOMPARE(t.window->lineCount(), 0);
        // A bill cleared by End shows 0元, while a newly begun bill shows a plain 0.
        QCOMPARE(t.total()->text(), QStringLiteral("0元"));
        // On an empty bill the keys are the code box's own.
        t.shop.clearShown();
        t.code()->setText(QStringLiteral("6901"));
        t.code()->setCursorPosition(0);
        // The cursor stands before the 6, so Delete removes that digit and leaves 901; End then
        // moves the cursor behind the last digit, position 3, and asks nothing.
        press(Qt::Key_Delete);
        press(Qt::Key_End);
        QCOMPARE(t.code()->text(), QStringLiteral("901"));
        QCOMPARE(t.code()->cursorPosition(), 3);
        QVERIFY(t.shop.shown.isEmpty());
    }

    void suspendABill()
    {
        Till t;
        QVERIFY(t.started);
        // The member is set to show two things: the suspended header does not keep it, and the
        // window carries it on to the next bill.
        t.window->bill().setMember({QStringLiteral("M01"), QStringLiteral("会员甲"), QStringLiteral("01"),
                                    QStringLiteral("10"), QStringLiteral("0.9")});
        t.writeLines({"6901234567890", "6901234567891"});
        const QString bill = t.number();
        t.answers = {ui::Answer::No};
        press(Qt::Key_PageUp);
        QCOMPARE(t.messages(), QStringList{"确认需要挂单吗？"});
        QCOMPARE(t.shop.count("posxsd"), 0);
        QCOMPARE(t.window->lineCount(), 2);
        // Moves the test clock on by one second. The stored time 10:20:31 then shows that a header
        // gets the moment of the suspend and not the start of the bill, and the next bill's number
        // is built from another time.
        sys::Clock::advance(1000);
        press(Qt::Key_PageUp);
        const auto headers = t.shop.rows(QStringLiteral("SELECT id, xsrq, bz, czy, yfje, hy FROM posxsd"));
        QCOMPARE(headers.size(), 1);
        // The mark "gd" tells a suspended header. Its amount and member columns stay NULL,
        // although the bill had a total and a member.
        QCOMPARE(headers[0], (QVariantList{bill, "2026-03-15 10:20:31", "gd", "张三", QVariant(), QVariant()}));
        QCOMPARE(t.lineGoods(bill), (QStringList{"10001", "10002"}));
        QCOMPARE(t.window->lineCount(), 0);
        QCOMPARE(t.total()->text(), QStringLiteral("0"));
        QVERIFY(t.number() != bill);
        QCOMPARE(child<QLabel>(t.window.get(), "lbl2")->text(), t.number());
        QCOMPARE(child<QLabel>(t.window.get(), "lbl16")->text(), QStringLiteral("会员甲"));
        // On an empty bill PgUp asks nothing.
        t.shop.clearShown();
        press(Qt::Key_PageUp);
        QVERIFY(t.shop.shown.isEmpty());
    }

    void homeChecksFirst()
    {
        Till t;
        QVERIFY(t.started);
        // This bill does not help 张三 to open the list: Home looks for a suspended bill of the
        // signed-in cashier first, and this one is 李四's.
        addSuspendedBill(t.shop, QStringLiteral("XS1"), QStringLiteral("李四"), {"10001"});
        // A paid bill noted "gd" is not a suspended bill.
        addSuspendedBill(t.shop, QStringLiteral("XS2"), QStringLiteral("张三"), {"10001"});
        t.shop.exec(QStringLiteral("INSERT INTO lsxsd (id, czy) VALUES ('XS2', '张三')"));
        // Counts the modal windows opened, so that the end of the test can show that Home stopped
        // at its message both times.
        int opened = 0;
        ui::setModalHook([&](QDialog *) { ++opened; });
        press(Qt::Key_Home);
        QCOMPARE(t.messages(), QStringList{"系统后台没有当前操作员的挂单。"});
        QCOMPARE(t.shop.shown[0].icon, ui::Icon::Information);
        t.shop.clearShown();
        scan(QStringLiteral("6901234567890"));
        press(Qt::Key_Home);
        // With a line on the bill Home refuses because of the sale in progress and does not get as
        // far as the message about missing suspended bills, though that would apply as well.
        QCOMPARE(t.messages(), QStringList{"正在销售，不能解挂。"});
        QCOMPARE(t.shop.shown[0].icon, ui::Icon::Error);
        QCOMPARE(opened, 0);
        QCOMPARE(QApplication::focusWidget(), t.code());
    }

    // Home opens the suspended bills of every cashier; Enter resumes the highlighted one.
    void resumeABill()
    {
        Till t;
        QVERIFY(t.started);
        addSuspendedBill(t.shop, QStringLiteral("XS1"), QStringLiteral("李四"), {"10001", "10002"});
        // 张三 needs a suspended bill of his own for Home to open the window at all; once it is
        // open, 李四's XS1 is listed too. XS3 has a row in lsxsd, which marks it as paid, and is
        // left out.
        addSuspendedBill(t.shop, QStringLiteral("XS2"), QStringLiteral("张三"), {"10002"});
        addSuspendedBill(t.shop, QStringLiteral("XS3"), QStringLiteral("张三"), {"10001"});
        t.shop.exec(QStringLiteral("INSERT INTO lsxsd (id, czy) VALUES ('XS3', '张三')"));
        QStringList listed, goods;
        // The window opens within the press of Home, so the hook is set beforehand. A failed check
        // in the lambda leaves only the lambda, so what the window showed is collected in outer
        // lists and compared after it has closed.
        ui::setModalHook([&](QDialog *dialog) {
            QCOMPARE(dialog->objectName(), QStringLiteral("Form6"));
            QCOMPARE(dialog->windowTitle(), QStringLiteral("解挂"));
            testing::activate(dialog);
            auto *bills = child<grid::DataGrid>(dialog, "dbgrdh1");
            for (int r = 0; r < bills->model()->rowCount(); ++r)
                listed << bills->model()->index(r, 0).data().toString();
            auto *goodsGrid = child<grid::DataGrid>(dialog, "dbgrdh2");
            QCOMPARE(QApplication::focusWidget(), bills->view());
            // Down moves to XS2 and the goods grid follows the highlighted bill, so it lists the
            // single goods item of XS2. Up goes back to XS1, which Enter then resumes.
            press(Qt::Key_Down);
            for (int r = 0; r < goodsGrid->model()->rowCount(); ++r)
                goods << goodsGrid->model()->index(r, 0).data().toString();
            press(Qt::Key_Up);
            press(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        });
        press(Qt::Key_Home);
        // The hook refers to local variables of this test, so it is taken out once the window has
        // closed.
        ui::setModalHook({});
        QCOMPARE(listed, (QStringList{"XS1", "XS2"}));
        QCOMPARE(goods, QStringList{"可口可乐 大瓶"});
        QCOMPARE(t.number(), QStringLiteral("XS1"));
        QCOMPARE(child<QLabel>(t.window.get(), "lbl2")->text(), QStringLiteral("XS1"));
        QCOMPARE(t.window->lineCount(), 2);
        QCOMPARE(t.total()->text(), QStringLiteral("6元"));
        // Resuming removes only the header of the chosen bill. Its lines stay in posxssp under the
        // same number, which the window now takes as its own.
        QCOMPARE(t.shop.count("posxsd", "id = 'XS1'"), 0);
        QCOMPARE(t.shop.count("posxsd", "id = 'XS2'"), 1);
        // Asks the window for its own focus widget, because the application's focus is reliable
        // only after the window is activated again on the next line.
        QCOMPARE(t.window->focusWidget(), t.code());
        testing::activate(t.window.get());
        // The resumed bill goes on like any other: its lines keep their cashier.
        scan(QStringLiteral("6901234567890"));
        QCOMPARE(t.shop.rows(QStringLiteral("SELECT czy FROM posxssp WHERE xsid = 'XS1' ORDER BY id")),
                 (QVector<QVariantList>{{"李四"}, {"李四"}, {"张三"}}));
    }

    void suspendedBillsWindow()
    {
        Till t;
        QVERIFY(t.started);
        addSuspendedBill(t.shop, QStringLiteral("XS1"), QStringLiteral("张三"), {"10001", "10002"});
        addSuspendedBill(t.shop, QStringLiteral("XS2"), QStringLiteral("张三"), {"10002"});
        // Kept to show at the end that deleting suspended bills and leaving the window without
        // resuming one does not change the bill in the window.
        const QString bill = t.number();
        QVERIFY(!t.window->bill().hasUnsavedLines());
        QStringList afterDelete;
        ui::setModalHook([&](QDialog *dialog) {
            testing::activate(dialog);
            auto *bills = child<grid::DataGrid>(dialog, "dbgrdh1");
            // No: nothing goes.
            t.answers = {ui::Answer::No};
            press(Qt::Key_Delete);
            QCOMPARE(t.shop.count("posxsd"), 2);
            // Yes: header and lines go together.
            press(Qt::Key_Delete);
            QCOMPARE(t.messages(),
                     (QStringList{"挂单将被清除且不可恢复，确定吗？", "挂单将被清除且不可恢复，确定吗？"}));
            QCOMPARE(t.shop.count("posxsd", "id = 'XS1'"), 0);
            QCOMPARE(t.shop.count("posxssp", "xsid = 'XS1'"), 0);
            QCOMPARE(t.shop.count("posxssp", "xsid = 'XS2'"), 1);
            // The list is refreshed within the open window: with XS1 deleted, XS2 has moved up to
            // the first row.
            afterDelete << bills->model()->index(0, 0).data().toString();
            // The button deletes the highlighted bill as the Delete key does. The script has run
            // out, so its question is answered Yes.
            QTest::mouseClick(child<QPushButton>(dialog, "btn2"), Qt::LeftButton);
            QCOMPARE(bills->model()->rowCount(), 0);
            t.shop.clearShown();
            // An empty list: both buttons say so and change nothing.
            QTest::mouseClick(child<QPushButton>(dialog, "btn1"), Qt::LeftButton);
            QTest::mouseClick(child<QPushButton>(dialog, "btn2"), Qt::LeftButton);
            QCOMPARE(t.messages(), (QStringList{"当前没有待解挂销售单。", "当前没有待解挂销售单。"}));
            QCOMPARE(t.shop.shown[0].icon, ui::Icon::Error);
            QVERIFY(dialog->isVisible());
            press(Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
            QVERIFY(!dialog->isVisible());
        });
        press(Qt::Key_Home);
        ui::setModalHook({});
        QCOMPARE(afterDelete, QStringList{"XS2"});
        QCOMPARE(t.shop.count("posxsd"), 0);
        QCOMPARE(t.shop.count("posxssp"), 0);
        QCOMPARE(t.number(), bill);
        // Opening the window marks the bill as having unsaved lines.
        QVERIFY(t.window->bill().hasUnsavedLines());
    }

    void suspendedBillPaidMeanwhileIsNotResumed()
    {
        // Works on the database functions alone, without a window, because the case lies between
        // listing a bill and acting on it: the paid row in lsxsd is added after the bill was
        // found. Resume and delete must then both return false and leave header and line
        // untouched, since the lines now belong to a paid sale.
        TestShop shop;
        addSuspendedBill(shop, QStringLiteral("XS1"), QStringLiteral("张三"), {"10001"});
        QVERIFY(till::hasSuspendedBills(shop.db(), QStringLiteral("张三")));
        shop.exec(QStringLiteral("INSERT INTO lsxsd (id, czy) VALUES ('XS1', '张三')"));
        QVERIFY(!till::hasSuspendedBills(shop.db(), QStringLiteral("张三")));
        QVERIFY(!till::resumeBill(shop.db(), QStringLiteral("XS1")));
        QVERIFY(!till::deleteSuspendedBill(shop.db(), QStringLiteral("XS1")));
        QCOMPARE(shop.count("posxsd"), 1);
        QCOMPARE(shop.count("posxssp"), 1);
    }

    void closing_data()
    {
        // A positive number is how many lines are scanned. -1 stands for one line that is scanned
        // and deleted again, which must close like a bill that never had lines, without the
        // question about saving.
        QTest::addColumn<int>("lines");
        QTest::addColumn<QVector<ui::Answer>>("answers");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<int>("linesAfter");
        const QString quit = QStringLiteral("确定要退出栖禾前台POS系统吗？");
        const QString save = QStringLiteral("已添加新商品，是否保存？");
        // The first answer goes to the question about quitting, the second to the one about
        // saving. Cancel at either keeps the window open, and a bill without lines never reaches
        // the second.
        QTest::newRow("cancel") << 0 << QVector<ui::Answer>{ui::Answer::Cancel} << QStringList{quit} << false << 0;
        QTest::newRow("no lines") << 0 << QVector<ui::Answer>{ui::Answer::Ok} << QStringList{quit} << true << 0;
        QTest::newRow("lines, No deletes them")
            << 2 << QVector<ui::Answer>{ui::Answer::Ok, ui::Answer::No} << QStringList{quit, save} << true << 0;
        QTest::newRow("lines, Cancel") << 2 << QVector<ui::Answer>{ui::Answer::Ok, ui::Answer::Cancel}
                                       << QStringList{quit, save} << false << 2;
        // Saved as a sale: the lines stay in posxssp under the sold bill.
        QTest::newRow("lines, Yes saves them")
            << 2 << QVector<ui::Answer>{ui::Answer::Ok, ui::Answer::Yes} << QStringList{quit, save} << true << 2;
        QTest::newRow("all lines deleted")
            << -1 << QVector<ui::Answer>{ui::Answer::Ok} << QStringList{quit} << true << 0;
    }
    void closing()
    {
        QFETCH(int, lines);
        QFETCH(QVector<ui::Answer>, answers);
        QFETCH(QStringList, asked);
        QFETCH(bool, closed);
        QFETCH(int, linesAfter);
        Till t;
        QVERIFY(t.started);
        // qAbs turns -1 into one scan; the Delete below then takes that line off again.
        for (int i = 0; i < qAbs(lines); ++i)
            scan(QStringLiteral("6901234567890"));
        if (lines < 0)
            press(Qt::Key_Delete);
        t.answers = answers;
        press(Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
        QCOMPARE(t.messages(), asked);
        QCOMPARE(t.window->isVisible(), !closed);
        // The Till still owns the window after it has closed, so the bill's number can be read.
        // When the lines were saved, the two rows are found under that same number.
        QCOMPARE(t.lineGoods().size(), linesAfter);
        // The second box exists only in the rows with lines; in the others the index would lie
        // outside the list.
        if (asked.size() > 1)
            QCOMPARE(t.shop.shown[1].buttons, ui::Buttons::YesNoCancel);
    }

    void closingByTheMenu()
    {
        Till t;
        QVERIFY(t.started);
        t.answers = {ui::Answer::Cancel};
        child<QAction>(t.window.get(), "N11")->trigger();
        QCOMPARE(t.messages(), QStringList{"确定要退出栖禾前台POS系统吗？"});
        QVERIFY(t.window->isVisible());
        // Closes the window directly instead of through the menu. No answer is left in the script,
        // so the same question gets the default OK and the window goes.
        t.window->close();
        QVERIFY(!t.window->isVisible());
    }

    // The keys of the windows that act on the bill: F2, F3 (lock) and F6 (shift change) at any
    // time, F4, F5 and "*" of either keyboard only with lines on the bill.
    void keysOpenTheirWindows_data()
    {
        // An empty name in a column means that the key opens no window in that state. This is how
        // F4, F5 and "*" are expected to do nothing on an empty bill.
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("withoutLines");
        QTest::addColumn<QString>("withLines");
        QTest::newRow("F2") << int(Qt::Key_F2) << ""
                            << "Form7"
                            << "Form7";
        QTest::newRow("F3") << int(Qt::Key_F3) << ""
                            << "Form8"
                            << "Form8";
        QTest::newRow("F6") << int(Qt::Key_F6) << ""
                            << "Form9"
                            << "Form9";
        QTest::newRow("F4") << int(Qt::Key_F4) << ""
                            << ""
                            << "Form2";
        QTest::newRow("F5") << int(Qt::Key_F5) << ""
                            << ""
                            << "Form5";
        QTest::newRow("*") << int(Qt::Key_Asterisk) << "*"
                           << ""
                           << "Form5";
    }
    void keysOpenTheirWindows()
    {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(QString, withoutLines);
        QFETCH(QString, withLines);
        Till t;
        QVERIFY(t.started);
        QStringList opened;
        ui::setModalHook([&](QDialog *dialog) { opened << dialog->objectName(); });
        press(Qt::Key(key), Qt::NoModifier, text);
        // Only the names of opened windows are collected, so on an empty bill the list must be
        // empty for the keys that need lines.
        QCOMPARE(opened, withoutLines.isEmpty() ? QStringList() : QStringList{withoutLines});
        ui::setModalHook({});
        scan(QStringLiteral("6901234567890"));
        opened.clear();
        ui::setModalHook([&](QDialog *dialog) { opened << dialog->objectName(); });
        press(Qt::Key(key), Qt::NoModifier, text);
        // The second press carries the keypad modifier, as the "*" beside the digits does. Both
        // presses must open the same window, hence two equal names in the comparison below.
        press(Qt::Key(key), Qt::KeypadModifier, text);
        ui::setModalHook({});
        QCOMPARE(opened, (QStringList{withLines, withLines}));
        QVERIFY(t.shop.shown.isEmpty());
        QCOMPARE(t.code()->text(), QString()); // "*" types nothing
        // Left without saving: the bill stays as it was.
        QCOMPARE(t.lineGoods(), QStringList{"10001"});
    }

    void menu()
    {
        Till t;
        QVERIFY(t.started);
        // The windows of the menu, each closed at once.
        const std::pair<const char *, const char *> windows[] = {
            {"N10", "Form11 退货验证"}, {"N7", "Form10 赠品兑换"}, {"N6", "Form4 修改密码"}, {"N5", "Form17 打印设置"}};
        // The title is compared together with the object name, because Form11 serves several
        // checks: it opens as 退货验证 here and as 入款验证 and 出款验证 further down.
        for (const auto &[name, window] : windows) {
            QString shown;
            ui::setModalHook(
                [&](QDialog *dialog) { shown = dialog->objectName() + QLatin1Char(' ') + dialog->windowTitle(); });
            child<QAction>(t.window.get(), name)->trigger();
            ui::setModalHook({});
            QCOMPARE(shown, QString::fromUtf8(window));
        }
        t.shop.clearShown();
        // These two entries put up no message box when triggered on an empty bill.
        child<QAction>(t.window.get(), "N3")->trigger();
        child<QAction>(t.window.get(), "N4")->trigger();
        QVERIFY(t.shop.shown.isEmpty());
        QString opened;
        // Stays installed for the three triggers that follow. Each opened window overwrites the
        // text, so it has to be compared before the next trigger.
        ui::setModalHook(
            [&](QDialog *dialog) { opened = dialog->objectName() + QLatin1Char(' ') + dialog->windowTitle(); });
        child<QAction>(t.window.get(), "N13")->trigger();
        QCOMPARE(opened, QStringLiteral("aboutme 关于"));
        // Cash in and out ask a manager first.
        child<QAction>(t.window.get(), "N8")->trigger();
        QCOMPARE(opened, QStringLiteral("Form11 入款验证"));
        child<QAction>(t.window.get(), "N9")->trigger();
        QCOMPARE(opened, QStringLiteral("Form11 出款验证"));
        ui::setModalHook({});
        QVERIFY(t.shop.shown.isEmpty());
    }

    void clicks()
    {
        Till t;
        QVERIFY(t.started);
        // A click on the bill number copies it to the clipboard.
        QTest::mouseClick(child<QLabel>(t.window.get(), "lbl2"), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), t.number());
        QStringList opened;
        sys::Shell::setHook([&](const QString &target) { opened << target; });
        // Set when the window is already open: the address is read at the click, so a changed
        // setting works without starting the till again.
        sys::Settings::setValue(sys::Settings::WebSiteAddress, QStringLiteral("https://example.com/"));
        QTest::mouseClick(child<QLabel>(t.window.get(), "img1"), Qt::LeftButton);
        QTest::mouseClick(child<QLabel>(t.window.get(), "ImgAD"), Qt::LeftButton); // no banner: nothing
        sys::Shell::setHook({});
        QCOMPARE(opened, QStringList{"https://example.com/"});
    }

    // The banner: the information request names the till, the picture request too.
    void banner()
    {
        testing::HttpsServer server;
        // The test needs a local server; where it cannot start, the test is skipped and not
        // counted as a failure.
        if (!server.ready())
            QSKIP("no local HTTPS server");
        server.trust();
        const QString info = server.serveBanner(testing::pngPicture(30, 6), QStringLiteral("https://example.com/ad"),
                                                QStringLiteral("1.0"));
        Till t;
        sys::Settings::setValue(sys::Settings::InfoFileAddress, info);
        // The Till's own window was started before the address was stored, so it is dropped and a
        // second one is signed in, which finds the setting at its start. The old window is
        // destroyed first, so the two never exist together.
        t.window.reset();
        t.window = std::make_unique<till::SaleWindow>();
        QVERIFY(testing::startAs(*t.window, QStringLiteral("张三"), QStringLiteral("pw")));
        auto *banner = child<QLabel>(t.window.get(), "ImgAD");
        // The information and then the picture arrive while events are processed, so the check is
        // repeated for up to 20 seconds instead of being made once. A click before that would find
        // no banner and open nothing.
        QTRY_VERIFY_WITH_TIMEOUT(!banner->pixmap().isNull(), 20000);
        QCOMPARE(banner->cursor().shape(), Qt::PointingHandCursor);
        QStringList opened;
        sys::Shell::setHook([&](const QString &target) { opened << target; });
        QTest::mouseClick(banner, Qt::LeftButton);
        sys::Shell::setHook({});
        QCOMPARE(opened, QStringList{"https://example.com/ad"});
        const QString infoAgent =
            QString::fromUtf8(server.requestsFor(QStringLiteral("update.txt")).value(0).headers.value("user-agent"));
        QVERIFY2(infoAgent.startsWith(QStringLiteral("tessaro POS Quickring for PC/2.")), qPrintable(infoAgent));
        // The two requests introduce themselves differently: the first is checked by the beginning
        // of its text, the picture request by its whole text including the program's version.
        QCOMPARE(QString::fromUtf8(server.requestsFor(QStringLiteral("b.png")).value(0).headers.value("user-agent")),
                 QStringLiteral("tessaro tillfront for PC/") + shop::GetAppVersion());
        testing::HttpsServer::untrustAll();
    }
};

// Supplies main with an application object for the widgets. The test class with its Q_OBJECT is
// defined in a .cpp file, so the generated moc source has to be included after the class.
QTEST_MAIN(TestSaleWindow)
#include "tst_sale_window.moc"
