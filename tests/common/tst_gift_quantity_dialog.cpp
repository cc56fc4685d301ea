/*
 * Runs the gift quantity dialog against a small host window and a test shop's database. A test
 * fills the gift table, builds the window, and calls runDialog, whose modal hook plays the cashier
 * while the dialog is shown. Afterwards the test reads the window's gift list, the messages the
 * shop recorded and whether the dialog closed. Gifts must be inserted before the window is built,
 * because it fetches its gift rows once, in its constructor.
 */
#include "common/ui/gift_quantity_dialog.h"
#include "platform/db/query.h"
#include "platform/ui/modal.h"
#include "tests/support/testshop.h"
#include "tests/support/ui/widgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

using testing::TestShop;

namespace
{

// A stand-in for the front counter's gift window: its gift query uniqry2 (zpid, zpmc, zpjf,
// zpssl) with a current row, and its chosen-gift list lv1.
class TillGiftWindow : public QDialog, public shop::GiftListHost
{
  public:
    // Fetches all rows at once, since setCurrent and currentGift look only at fetched rows. They
    // are a snapshot: a later change of zpsl does not reach zpssl here, while giftStock sees it.
    explicit TillGiftWindow(db::Connection &c) : m_conn(c)
    {
        chosenGifts = new QTreeWidget(this);
        chosenGifts->setObjectName(QStringLiteral("lv1"));
        shop::setupGiftList(chosenGifts);
        giftRows = std::make_unique<db::Query>(c, QStringLiteral("select *,zpsl as zpssl from zpxx order by zpid"));
        giftRows->open();
        giftRows->fetchAll();
    }
    // An unknown zpid leaves the current row as it was, so a misspelt id in a test silently keeps
    // the former gift.
    void setCurrent(const QString &zpid)
    {
        for (int r = 0; r < giftRows->fetchedRows(); ++r)
            if (giftRows->value(r, QStringLiteral("zpid")).toString() == zpid)
                current = r;
    }
    void select(int row) { chosenGifts->setCurrentItem(chosenGifts->topLevelItem(row)); }

    // Gives no gift when the row lies outside the fetched ones, which is also the case for an
    // empty table, as current starts at 0.
    std::optional<shop::GiftInfo> currentGift() const override
    {
        if (current < 0 || current >= giftRows->fetchedRows())
            return std::nullopt;
        shop::GiftInfo g;
        g.zpid = giftRows->value(current, QStringLiteral("zpid")).toString();
        g.zpmc = giftRows->value(current, QStringLiteral("zpmc")).toString();
        // NULL points become 0 in zpjf, so the empty zpjfText is what tells a gift without points
        // from one that costs 0.
        const QVariant points = giftRows->value(current, QStringLiteral("zpjf"));
        g.zpjfText = points.isNull() ? QString() : points.toString();
        g.zpjf = points.toDouble();
        g.zpssl = giftRows->value(current, QStringLiteral("zpssl")).toDouble();
        return g;
    }
    // Asks the database at each call instead of using the fetched rows, so stock that changed
    // while the window is open counts. A NULL result means no known stock, not a stock of 0.
    std::optional<double> giftStock(const QString &zpid) const override
    {
        const QVariant v = db::scalar(m_conn, QStringLiteral("select zpsl from zpxx where zpid = :zpid"),
                                      {{QStringLiteral("zpid"), zpid}});
        return v.isNull() ? std::nullopt : std::optional<double>(v.toDouble());
    }
    QVector<shop::GiftLine> giftLines() const override { return shop::giftItems(chosenGifts); }
    int selectedGiftLine() const override { return shop::selectedGiftItem(chosenGifts); }
    void appendGiftLine(const shop::GiftLine &line) override { shop::appendGiftItem(chosenGifts, line); }
    void changeGiftLine(int row, const shop::GiftLine &line) override
    {
        shop::setGiftItem(chosenGifts->topLevelItem(row), line);
    }

    // The texts of one line of lv1, as the cashier sees them.
    QStringList lineTexts(int row) const
    {
        QStringList texts;
        // The five columns are gift id, name, points for one, quantity and points of the line, as
        // in G1, 保温杯, 50, 2, 100.
        for (int c = 0; c < 5; ++c)
            texts << chosenGifts->topLevelItem(row)->text(c);
        return texts;
    }

    QTreeWidget *chosenGifts;
    // The query runs on the shop's connection, so the TestShop must outlive the window; the tests
    // declare it first for that reason of order.
    std::unique_ptr<db::Query> giftRows;
    // Index into the fetched rows, sorted by zpid. A test that never calls setCurrent works on the
    // first gift, G1.
    int current = 0;

  private:
    db::Connection &m_conn;
};

// What has to be noted while the dialog is still shown, since runDialog hands no dialog back. The
// defaults stay if the hook never gets a GiftQuantityDialog.
struct DialogRun {
    bool closed = false;
    QString caption; // lbl2 while shown
};

using Mode = GiftQuantityDialog::Mode;

// Opens the quantity dialog over the window, lets `act` work on it while shown, and tells
// whether it closed.
DialogRun runDialog(TillGiftWindow &w, Mode mode, const std::function<void(GiftQuantityDialog *)> &act)
{
    DialogRun run;
    // The hook gets the dialog while it is shown. A failed QVERIFY in here leaves only the lambda,
    // not the test function, so the test goes on with whatever run holds by then.
    ui::setModalHook([&](QDialog *d) {
        auto *f = qobject_cast<GiftQuantityDialog *>(d);
        QVERIFY(f);
        run.caption = testing::child<QLabel>(f, QStringLiteral("lbl2"))->text();
        act(f);
        // Read straight after act and inside the hook, so it tells whether the cashier's own
        // action closed the dialog and not what happens to it later.
        run.closed = !f->isVisible();
    });
    ui::showModal(new GiftQuantityDialog(w, mode, &w));
    // The hook holds references to run and act, which end with this call, so it must be removed
    // before returning.
    ui::setModalHook({});
    return run;
}

QLineEdit *quantityEdit(GiftQuantityDialog *f)
{
    return testing::child<QLineEdit>(f, QStringLiteral("edt1"));
}

// Sets the text directly, without key events, so a quantity such as 1..2 reaches the check behind
// btn1 even though typing would not let the second point in.
void enter(GiftQuantityDialog *f, const QString &quantity)
{
    quantityEdit(f)->setText(quantity);
    testing::child<QPushButton>(f, QStringLiteral("btn1"))->click();
}

} // namespace

class TestExchange : public QObject
{
    Q_OBJECT
  private:
    // G1 costs 50 points with 5 in stock, the numbers most tests count with. G3 has stock but NULL
    // points, for the refusal of a gift without points.
    static void addGifts(TestShop &shop)
    {
        shop.exec(QStringLiteral("INSERT INTO zpxx (zpid, zpmc, jm, zpjf, zpsl) VALUES"
                                 " ('G1', '保温杯', 'BWB', 50, 5), ('G2', '雨伞', 'YS', 3, 10),"
                                 " ('G3', '无积分', 'WJF', NULL, 4)"));
    }

  private Q_SLOTS:
    void numbersAreWrittenWithoutTrailingZeros_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 100.0 << "100";
        QTest::newRow("half") << 4.5 << "4.5";
        // In binary 0.1 * 3 is slightly more than 0.3, so writing out every digit of the double
        // would show a long tail.
        QTest::newRow("binary fraction") << 0.1 * 3 << "0.3";
        QTest::newRow("zero") << 0.0 << "0";
        // Negative zero equals zero but keeps its sign bit, which plain formatting can print as
        // -0.
        QTest::newRow("negative zero") << -0.0 << "0";
    }
    void numbersAreWrittenWithoutTrailingZeros()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(shop::giftNumberText(value), text);
    }

    void addingALine_data()
    {
        QTest::addColumn<QString>("gift");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QStringList>("line"); // empty: no line added
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("closed");
        QTest::newRow("within stock") << "G1"
                                      << "2" << QStringList{"G1", "保温杯", "50", "2", "100"} << "" << true;
        QTest::newRow("the whole stock") << "G1"
                                         << "5" << QStringList{"G1", "保温杯", "50", "5", "250"} << "" << true;
        // 1.5 pieces at 3 points make 4.5, so neither the quantity nor the line's points may be
        // rounded to whole numbers.
        QTest::newRow("fractional quantity") << "G2"
                                             << "1.5" << QStringList{"G2", "雨伞", "3", "1.5", "4.5"} << "" << true;
        // One more than the stock of 5. This is the refusal that closes the dialog; the ones below
        // leave it open for another try.
        QTest::newRow("above stock: refused, closes") << "G1"
                                                      << "6" << QStringList{} << "赠品数量不足以兑换，请调整。" << true;
        QTest::newRow("zero: refused, stays") << "G1"
                                              << "0" << QStringList{} << "兑换数量必须大于0，请重新输入。" << false;
        QTest::newRow("not a number: stays") << "G1"
                                             << "1..2" << QStringList{} << "赠品信息不完整或其它错误。" << false;
        QTest::newRow("empty: asks for it") << "G1"
                                            << "" << QStringList{} << "请输入兑换数量。" << false;
        // One piece is well within the stock of 4, so the missing points alone cause the refusal.
        QTest::newRow("gift without points: stays") << "G3"
                                                    << "1" << QStringList{} << "赠品信息不完整或其它错误。" << false;
    }
    void addingALine()
    {
        QFETCH(QString, gift);
        QFETCH(QString, quantity);
        QFETCH(QStringList, line);
        QFETCH(QString, message);
        QFETCH(bool, closed);
        TestShop shop;
        addGifts(shop);
        TillGiftWindow w(shop.db());
        w.setCurrent(gift);
        const DialogRun run = runDialog(w, Mode::AddLine, [&](GiftQuantityDialog *f) { enter(f, quantity); });
        QCOMPARE(run.closed, closed);
        // The shop is new for each row, so an empty text here means that no message was shown.
        QCOMPARE(shop.lastMessage(), message);
        if (line.isEmpty()) {
            QCOMPARE(w.chosenGifts->topLevelItemCount(), 0);
        } else {
            QCOMPARE(w.chosenGifts->topLevelItemCount(), 1);
            QCOMPARE(w.lineTexts(0), line);
        }
        // The dialog never touches the stock itself.
        QCOMPARE(shop.value(QStringLiteral("select zpsl from zpxx where zpid = 'G1'")).toDouble(), 5.0);
    }

    void dialogNamesTheCurrentGift()
    {
        TestShop shop;
        addGifts(shop);
        TillGiftWindow w(shop.db());
        w.setCurrent(QStringLiteral("G2"));
        const DialogRun run = runDialog(w, Mode::AddLine, [](GiftQuantityDialog *f) {
            testing::child<QPushButton>(f, QStringLiteral("btn2"))->click(); // 取消
        });
        QCOMPARE(run.caption, QStringLiteral("兑换赠品：雨伞"));
        QVERIFY(run.closed);
        QCOMPARE(w.chosenGifts->topLevelItemCount(), 0); // cancelled
    }

    // Stock is checked against the sum over the lines of a gift. With 5 in stock the first 3 fit,
    // another 3 would make 6 and are refused, and 2 bring the sum to exactly 5.
    void aGiftOnTwoLinesDrawsOnOneStock()
    {
        TestShop shop;
        addGifts(shop);
        TillGiftWindow w(shop.db());
        w.setCurrent(QStringLiteral("G1"));
        runDialog(w, Mode::AddLine, [](GiftQuantityDialog *f) { enter(f, QStringLiteral("3")); });
        runDialog(w, Mode::AddLine, [](GiftQuantityDialog *f) { enter(f, QStringLiteral("3")); });
        QCOMPARE(shop.lastMessage(), QStringLiteral("赠品数量不足以兑换，请调整。"));
        QCOMPARE(w.chosenGifts->topLevelItemCount(), 1);
        runDialog(w, Mode::AddLine, [](GiftQuantityDialog *f) { enter(f, QStringLiteral("2")); });
        QCOMPARE(w.chosenGifts->topLevelItemCount(), 2); // a gift chosen twice is two lines
    }

    void changingAQuantity_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QStringList>("line");
        QTest::addColumn<QString>("message");
        QTest::newRow("raised within stock") << "4" << QStringList{"G1", "保温杯", "50", "4", "200"} << "";
        QTest::newRow("lowered") << "1" << QStringList{"G1", "保温杯", "50", "1", "50"} << "";
        // The line starts with 2 pieces for 100 points; a refused change must leave both the
        // quantity and the points as they were.
        QTest::newRow("raised above stock: line kept")
            << "6" << QStringList{"G1", "保温杯", "50", "2", "100"} << "赠品数量不足以兑换，请调整。";
        QTest::newRow("zero: line kept") << "0" << QStringList{"G1", "保温杯", "50", "2", "100"}
                                         << "兑换数量必须大于0，请重新输入。";
    }
    void changingAQuantity()
    {
        QFETCH(QString, quantity);
        QFETCH(QStringList, line);
        QFETCH(QString, message);
        TestShop shop;
        addGifts(shop);
        TillGiftWindow w(shop.db());
        w.setCurrent(QStringLiteral("G1"));
        runDialog(w, Mode::AddLine, [](GiftQuantityDialog *f) { enter(f, QStringLiteral("2")); });
        // The grid has moved on to another gift; the line keeps its own gift and points.
        w.setCurrent(QStringLiteral("G2"));
        w.select(0);
        // Drops what adding the line may have shown, so the message compared below comes from the
        // change.
        shop.clearShown();
        QString shownQuantity;
        const DialogRun run = runDialog(w, Mode::ChangeQuantity, [&](GiftQuantityDialog *f) {
            shownQuantity = quantityEdit(f)->text();
            enter(f, quantity);
        });
        // The caption follows the selected line's gift, not the grid's current gift, which is G2
        // by now.
        QCOMPARE(run.caption, QStringLiteral("兑换赠品：保温杯"));
        QCOMPARE(shownQuantity, QStringLiteral("2"));
        QCOMPARE(w.chosenGifts->topLevelItemCount(), 1);
        QCOMPARE(w.lineTexts(0), line);
        QCOMPARE(shop.lastMessage(), message);
    }

    // The line's new quantity is added to the other lines of the gift, not to its own old
    // quantity. With 2 on the first line, 4 on the second makes 6 against a stock of 5 and is
    // refused.
    void changedQuantityCountsTheOtherLinesOfTheGift()
    {
        TestShop shop;
        addGifts(shop);
        TillGiftWindow w(shop.db());
        w.setCurrent(QStringLiteral("G1"));
        runDialog(w, Mode::AddLine, [](GiftQuantityDialog *f) { enter(f, QStringLiteral("2")); });
        runDialog(w, Mode::AddLine, [](GiftQuantityDialog *f) { enter(f, QStringLiteral("2")); });
        // Selected once for all three changes below; they rely on the selection staying on the
        // second line, also after a refusal.
        w.select(1);
        runDialog(w, Mode::ChangeQuantity, [](GiftQuantityDialog *f) { enter(f, QStringLiteral("4")); });
        QCOMPARE(shop.lastMessage(), QStringLiteral("赠品数量不足以兑换，请调整。"));
        QCOMPARE(w.lineTexts(1).at(3), QStringLiteral("2"));
        // Stock taken by someone else meanwhile is seen when a quantity is changed.
        shop.exec(QStringLiteral("update zpxx set zpsl = 3 where zpid = 'G1'"));
        // With 3 in stock and 2 on the first line, even the unchanged 2 makes 4 and is refused,
        // while 1 makes exactly 3 and is taken.
        runDialog(w, Mode::ChangeQuantity, [](GiftQuantityDialog *f) { enter(f, QStringLiteral("2")); });
        QCOMPARE(w.lineTexts(1).at(3), QStringLiteral("2"));
        QCOMPARE(shop.lastMessage(), QStringLiteral("赠品数量不足以兑换，请调整。"));
        runDialog(w, Mode::ChangeQuantity, [](GiftQuantityDialog *f) { enter(f, QStringLiteral("1")); });
        QCOMPARE(w.lineTexts(1).at(3), QStringLiteral("1"));
    }

    void keysTakeDigitsAndOnePointOnly()
    {
        TestShop shop;
        addGifts(shop);
        TillGiftWindow w(shop.db());
        w.setCurrent(QStringLiteral("G2"));
        QString typed;
        int asked = 0;
        const DialogRun run = runDialog(w, Mode::AddLine, [&](GiftQuantityDialog *f) {
            // The first key must meet an empty edit for the prompts to be counted.
            quantityEdit(f)->clear();
            // The letters and the second point are dropped, which leaves 1.5.
            QTest::keyClicks(quantityEdit(f), QStringLiteral("a1.5.x"));
            typed = quantityEdit(f)->text();
            // The letter and the first digit met an empty edit: the prompt came first, and the
            // digit was still taken.
            for (const ui::Shown &s : shop.shown)
                asked += s.text == QStringLiteral("请输入兑换数量。") ? 1 : 0;
            // Return confirms like btn1: the dialog closes and the line is added.
            QTest::keyClick(quantityEdit(f), Qt::Key_Return);
        });
        QCOMPARE(typed, QStringLiteral("1.5"));
        QCOMPARE(asked, 2);
        QVERIFY(run.closed);
        QCOMPARE(w.lineTexts(0), (QStringList{"G2", "雨伞", "3", "1.5", "4.5"}));
    }

    // Shift, Control, the cursor keys and Delete put no character in, so they must not bring up
    // the prompt for a quantity even though the edit is empty. Escape then closes the dialog
    // without adding a line.
    void keysThatDoNotTypeMeetNoPrompt()
    {
        TestShop shop;
        addGifts(shop);
        TillGiftWindow w(shop.db());
        const DialogRun run = runDialog(w, Mode::AddLine, [&](GiftQuantityDialog *f) {
            quantityEdit(f)->clear();
            for (const Qt::Key key : {Qt::Key_Shift, Qt::Key_Control, Qt::Key_Left, Qt::Key_Home, Qt::Key_Delete})
                QTest::keyClick(quantityEdit(f), key);
            QVERIFY(shop.shown.isEmpty());
            QTest::keyClick(quantityEdit(f), Qt::Key_Escape);
        });
        QVERIFY(shop.shown.isEmpty());
        QVERIFY(run.closed);
        QCOMPARE(w.chosenGifts->topLevelItemCount(), 0);
    }

    void enterOnAnEmptyEditAddsNothing()
    {
        TestShop shop;
        addGifts(shop);
        TillGiftWindow w(shop.db());
        const DialogRun run = runDialog(w, Mode::AddLine, [&](GiftQuantityDialog *f) {
            quantityEdit(f)->clear();
            QTest::keyClick(quantityEdit(f), Qt::Key_Return);
        });
        QVERIFY(!run.closed);
        // The count matters besides the text: one press of Return must ask once, and a second,
        // equal prompt would not show in lastMessage.
        QCOMPARE(shop.shown.size(), 1);
        QCOMPARE(shop.lastMessage(), QStringLiteral("请输入兑换数量。"));
        QCOMPARE(w.chosenGifts->topLevelItemCount(), 0);
    }
};

// The dialog and the list are widgets, so this test needs the full application object that
// QTEST_MAIN creates.
QTEST_MAIN(TestExchange)
#include "tst_gift_quantity_dialog.moc"
