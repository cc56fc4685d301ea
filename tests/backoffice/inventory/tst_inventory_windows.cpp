// The overflow and loss window and the stocktaking window headless: their questions on every
// way of leaving, the type change, the picker's cancel, the refused quantities and counts, the
// query page, the count entry's chosen row and the not-counted list.
#include "tests/backoffice/clerk.h"
#include "tests/backoffice/inventory/logic/inventory_fixture.h"
#include "tests/backoffice/purchasing/window_script.h"

#include "backoffice/core/logic/data_module.h"
#include "backoffice/inventory/logic/loss_overflow.h"
#include "backoffice/inventory/logic/stocktaking.h"
#include "backoffice/inventory/loss_overflow_window.h"
#include "backoffice/inventory/stocktaking_window.h"
#include "platform/ui/modal.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>

using testing::child;

namespace
{

// The members are built in the order written, so the shop's database exists before dm takes its
// address, and it is the last to go. A test registers what to do with a window in windows.on under
// the form's name, sets question and button pairs in boxes.press, and then calls ui::showModal.
// The handler works the window while it is open; the checks after showModal look at the state left
// once it is closed.
struct Windows {
    testing::InventoryFixture f;
    DataModule dm{&f.shop.db()};
    clerk::Boxes boxes;
    testing::Script windows;

    Windows()
    {
        f.shop.setStock(QStringLiteral("G1"), f.a, 10, 2);
        f.shop.setStock(QStringLiteral("G2"), f.b, 5, 4);
    }
    // A line of the open document of window `w`, as the picker writes it.
    void addLine(QDialog *w, const QString &spid, const QString &quantity)
    {
        // The cast is unchecked, so w must be the Form16 dialog. Kind and number are read from the
        // window at the moment of the call, which puts the line into the document it shows.
        auto *window = static_cast<LossOverflowWindow *>(w);
        QVERIFY(
            inventory::addLine(f.shop.db(), window->kind(), window->number(), {spid, spid, {}, {}, {}}, quantity, {})
                .ok());
        // The line went into the database past the window, whose grid shows it once the lines are
        // read again. A failed QVERIFY above returns from this helper alone, so the caller would
        // carry on with the line missing.
        window->reloadLines();
    }
};

// Header text of one column, counted from 0. The parameter grid does not hide the namespace grid,
// because a name in front of :: is looked up among namespaces and types only.
QString title(QWidget *w, const char *grid, int column)
{
    return child<grid::DataGrid>(w, QLatin1String(grid))->model()->headerData(column, Qt::Horizontal).toString();
}

} // namespace

class tst_InventoryWindows : public QObject
{
    Q_OBJECT
  private slots:
    void leavingAsksOnEsc();
    void aTypeChangeTakesTheLinesAlong();
    void cancellingThePickerDropsEveryLine();
    void aQuantityMustBeAboveZero();
    void theQueryPageRetitlesAndRuns();
    void aCountNeedsAChosenRow();
    void aCountChangeTakesNumbersOnly();
    void theNotCountedListOfOneWarehouse();
};

void tst_InventoryWindows::leavingAsksOnEsc()
{
    Windows t;
    const QString question = QStringLiteral("商品报损尚未完成，确定删除当前数据并退出吗？");
    t.windows.on[QStringLiteral("Form16")] = [&](QDialog *w) {
        t.addLine(w, QStringLiteral("G1"), QStringLiteral("2"));
        // The same question comes twice, so its answer is set anew before each Esc: first 取消,
        // which must leave the window open and the line in tmp, then 确定, which closes the window
        // and deletes the line.
        t.boxes.press = {{question, QStringLiteral("取消")}};
        clerk::press(w, Qt::Key_Escape);
        QVERIFY(w->isVisible());
        QCOMPARE(t.f.shop.count(QStringLiteral("tmp")), 1);
        t.boxes.press = {{question, QStringLiteral("确定")}};
        clerk::press(w, Qt::Key_Escape);
        QVERIFY(!w->isVisible());
    };
    ui::showModal(new LossOverflowWindow);
    QCOMPARE(t.boxes.texts(), (QStringList{question, question}));
    QCOMPARE(t.f.shop.count(QStringLiteral("tmp")), 0);
}

void tst_InventoryWindows::aTypeChangeTakesTheLinesAlong()
{
    Windows t;
    t.windows.on[QStringLiteral("Form16")] = [&](QDialog *w) {
        clerk::choose(w, "cbb2", QStringLiteral("A仓"));
        t.addLine(w, QStringLiteral("G1"), QStringLiteral("2"));
        clerk::choose(w, "cbb1", QStringLiteral("商品报溢"));
        QCOMPARE(child<QLabel>(w, "lbl1")->text(), QStringLiteral("商品报溢"));
        QCOMPARE(child<QLabel>(w, "lbl5")->text(), QStringLiteral("商品报溢单号："));
        QCOMPARE(child<QLabel>(w, "lbl4")->text(), QStringLiteral("报溢日期："));
        // Read after the change, because the document gets a new number with the prefix BY. The
        // line in the grid and its row in tmp must both carry that number, and bz in tmp the new
        // type.
        const QString number = child<QLabel>(w, "lbl6")->text();
        QVERIFY(number.startsWith(QLatin1String("BY")));
        QCOMPARE(testing::listed(w, "dbgrdh1", {"spid", "sl", "dh"}), QStringList{QStringLiteral("G1|2|") + number});
        QCOMPARE(t.f.row(QStringLiteral("SELECT dh, bz FROM tmp")), number + QStringLiteral("|BY"));
        t.boxes.press = {{QStringLiteral("数据提交后将不能被修改，确认吗？"), QStringLiteral("确定")}};
        clerk::click(w, "btn2");
        QCOMPARE(t.f.row(QStringLiteral("SELECT byid, spid, sl FROM bysp")), number + QStringLiteral("|G1|2"));
        // An overflow adds to the stock: 10 in A plus the 2 of the document gives 12. A loss would
        // have given 8.
        QCOMPARE(t.f.stockIn(QStringLiteral("G1"), t.f.a), 12.0);
        clerk::click(w, "btn3");
    };
    ui::showModal(new LossOverflowWindow);
    QCOMPARE(t.f.shop.count(QStringLiteral("bsd")), 0);
}

void tst_InventoryWindows::cancellingThePickerDropsEveryLine()
{
    Windows t;
    t.windows.on[QStringLiteral("Form16")] = [&](QDialog *w) {
        t.addLine(w, QStringLiteral("G1"), QStringLiteral("2")); // kept in an earlier opening
        // Registered inside the outer handler but before btn1 is clicked, since that click opens
        // the picker and comes back when it is closed.
        t.windows.on[QStringLiteral("Form93")] = [&](QDialog *picker) {
            QCOMPARE(testing::listed(picker, "dbgrdh2", {"spid", "sl"}), QStringList{QStringLiteral("G1|2")});
            t.boxes.press = {{QStringLiteral("报损商品尚未完成，确认退出吗？"), QStringLiteral("确定")}};
            clerk::press(picker, Qt::Key_Escape);
            QVERIFY(!picker->isVisible());
        };
        clerk::click(w, "btn1");
        // The document window shows what is left: nothing.
        QCOMPARE(testing::listed(w, "dbgrdh1", {"spid"}), QStringList());
        clerk::click(w, "btn3");
    };
    ui::showModal(new LossOverflowWindow);
    QCOMPARE(t.f.shop.count(QStringLiteral("tmp")), 0);
}

void tst_InventoryWindows::aQuantityMustBeAboveZero()
{
    Windows t;
    t.windows.on[QStringLiteral("Form16")] = [&](QDialog *w) {
        clerk::choose(w, "cbb2", QStringLiteral("A仓"));
        t.windows.on[QStringLiteral("Form93")] = [&](QDialog *picker) {
            // Three windows deep: Form16 opens the picker Form93, and a double click on a stock
            // row there opens the quantity dialog Form94. A handler has to be in place before the
            // click that opens its window.
            t.windows.on[QStringLiteral("Form94")] = [&](QDialog *d) {
                QCOMPARE(child<QLabel>(d, "lbl1")->text(), QStringLiteral("修改报损商品数量："));
                QCOMPARE(child<QLabel>(d, "lbl2")->text(), QStringLiteral("报损商品：矿泉水"));
                // Zero is the edge that must be refused: btn1 shows a message and keeps the dialog
                // open, and btn2 then leaves it without adding a line.
                clerk::type(d, "edt1", QStringLiteral("0"));
                clerk::click(d, "btn1");
                QVERIFY(d->isVisible());
                clerk::click(d, "btn2");
            };
            clerk::doubleClick(picker, "dbgrdh1", QStringLiteral("id"), QStringLiteral("G1"));
            clerk::click(picker, "btn3"); // no lines: closes without a question
            QVERIFY(!picker->isVisible());
        };
        clerk::click(w, "btn1");
        clerk::click(w, "btn3");
    };
    ui::showModal(new LossOverflowWindow);
    // One text in the whole run, the refusal of 0. It also shows that neither the picker nor the
    // document window asked anything when closed without lines.
    QCOMPARE(t.boxes.texts(), QStringList{QStringLiteral("请输入报损商品数量。")});
    QCOMPARE(t.f.shop.count(QStringLiteral("tmp")), 0);
}

void tst_InventoryWindows::theQueryPageRetitlesAndRuns()
{
    Windows t;
    // Two overflow documents in different warehouses. BY1 alone gets a goods line below, so the
    // list of documents has two rows while the list of goods lines has one.
    t.f.shop.exec(QStringLiteral("INSERT INTO byd (id, ck, byrq, jbr, bz, czy) VALUES ('BY1', :a, '2026-03-01', :h, "
                                 "'x', 'o'), ('BY2', :b, '2026-03-15', :h, 'y', 'o')"),
                  {{"a", t.f.a}, {"b", t.f.b}, {"h", t.f.handler}});
    t.f.shop.exec(QStringLiteral("INSERT INTO bysp (byid, spid, sl, bz, czy) VALUES ('BY1', 'G1', 2, 'x', 'o')"));
    t.windows.on[QStringLiteral("Form16")] = [&](QDialog *w) {
        child<QTabWidget>(w, "pgc1")->setCurrentIndex(1);
        QCOMPARE(title(w, "dbgrdh2", 0), QStringLiteral("报损单号"));
        // Choosing the type retitles the label and the columns and also reads the list: BY1 and
        // BY2 are there without a button being pressed.
        clerk::choose(w, "cbb4", QStringLiteral("商品报溢"));
        QCOMPARE(child<QLabel>(w, "lbl10")->text(), QStringLiteral("报溢时间："));
        QCOMPARE(title(w, "dbgrdh2", 0), QStringLiteral("报溢单号"));
        QCOMPARE(title(w, "dbgrdh2", 1), QStringLiteral("报溢日期"));
        QCOMPARE(testing::listed(w, "dbgrdh2", {"id"}), (QStringList{"BY1", "BY2"}));
        clerk::clickRow(w, "dbgrdh2", QStringLiteral("id"), QStringLiteral("BY1"));
        QCOMPARE(testing::listed(w, "dbgrdh3", {"spid", "zje"}), QStringList{QStringLiteral("G1|5")});
        clerk::click(w, "rg1_2");
        QCOMPARE(title(w, "dbgrdh6", 4), QStringLiteral("报溢数量"));
        QCOMPARE(testing::listed(w, "dbgrdh6", {"id", "sl", "ckmc"}), QStringList{QStringLiteral("BY1|2|A仓")});
        // The search dialog takes its wording from the type chosen in the window. Picking B仓
        // leaves BY2 in the documents list, since BY1 belongs to A.
        t.windows.on[QStringLiteral("Form95")] = [](QDialog *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("库存报溢查询"));
            QCOMPARE(child<QLabel>(d, "lbl1")->text(), QStringLiteral("报溢仓库："));
            clerk::choose(d, "cbb1", QStringLiteral("B仓"));
            clerk::click(d, "btn1");
        };
        clerk::click(w, "btn4");
        QCOMPARE(testing::listed(w, "dbgrdh2", {"id"}), QStringList{QStringLiteral("BY2")});
        clerk::click(w, "btn5");
    };
    ui::showModal(new LossOverflowWindow);
    QCOMPARE(t.windows.opened, (QStringList{"Form16", "Form95"}));
}

void tst_InventoryWindows::aCountNeedsAChosenRow()
{
    Windows t;
    // The box text is compared whole, so the run of spaces after the name and the line breaks
    // belong to it. Stock and count are both 10, because the first count is entered with the
    // quantity the window fills in.
    const QString confirm =
        QStringLiteral("盘点商品：矿泉水         \r\n\r\n盘点仓库：A仓\r\n\r\n库存数量：10\r\n\r\n盘点数量：10");
    // In the order the questions come up. The messages that merely refuse an entry have no answer
    // here, yet they appear in boxes.texts() at the end.
    t.boxes.press = {{confirm, QStringLiteral("确定")},
                     {QStringLiteral("库存盘点中已存在该商品，是否需要累加？"), QStringLiteral("确定")},
                     {QStringLiteral("确定清空已盘点库存数据吗？"), QStringLiteral("确定")}};
    t.windows.on[QStringLiteral("Form17")] = [&](QDialog *w) {
        clerk::click(w, "Button2");
        clerk::type(w, "edt1", QStringLiteral("矿泉"));
        clerk::clickRow(w, "dbgrdh2", QStringLiteral("ckmc"), QStringLiteral("A仓"));
        // Button3 takes the row over: the count in edt2 starts at the stock of 10, which lbl4
        // shows as well.
        clerk::click(w, "Button3");
        QCOMPARE(child<QLineEdit>(w, "edt2")->text(), QStringLiteral("10"));
        QCOMPARE(child<QLabel>(w, "lbl4")->text(), QStringLiteral("10"));
        // Another warehouse forgets the chosen row.
        clerk::choose(w, "cbb1", QStringLiteral("B仓"));
        clerk::click(w, "Button2");
        // Going back to A仓 does not bring the row back, so the next Button2 is refused like the
        // one before and kcpd stays empty.
        clerk::choose(w, "cbb1", QStringLiteral("A仓"));
        clerk::click(w, "Button2");
        QCOMPARE(t.f.shop.count(QStringLiteral("kcpd")), 0);
        clerk::type(w, "edt1", QStringLiteral("矿泉"));
        clerk::clickRow(w, "dbgrdh2", QStringLiteral("ckmc"), QStringLiteral("A仓"));
        clerk::click(w, "Button3");
        clerk::click(w, "Button2"); // entered: 10
        clerk::type(w, "edt1", QStringLiteral("矿泉"));
        clerk::clickRow(w, "dbgrdh2", QStringLiteral("ckmc"), QStringLiteral("A仓"));
        clerk::click(w, "Button3");
        // With a count already there, the question about adding up comes in place of the
        // confirmation, which is why confirm stands once in the texts. The answer 确定 makes it 10 +
        // 3 = 13.
        clerk::type(w, "edt2", QStringLiteral("3"));
        clerk::click(w, "Button2"); // added: 13
        QCOMPARE(testing::listed(w, "dbgrdh1", {"spid", "kc", "pdsl"}), QStringList{QStringLiteral("G1|10|13")});
        QCOMPARE(child<QLabel>(w, "lbl11")->text(), QStringLiteral("1"));
        clerk::click(w, "btn7");
        QCOMPARE(child<QLabel>(w, "lbl11")->text(), QStringLiteral("0"));
        QCOMPARE(child<QLabel>(w, "lbl13")->text(), QStringLiteral("1"));
        clerk::click(w, "btn4");
    };
    ui::showModal(new StocktakingWindow);
    QCOMPARE(t.boxes.texts(), (QStringList{QStringLiteral("请选择盘点仓库。"), QStringLiteral("请输入或选择盘点商品。"),
                                           QStringLiteral("请输入或选择盘点商品。"), confirm,
                                           QStringLiteral("库存盘点中已存在该商品，是否需要累加？"),
                                           QStringLiteral("确定清空已盘点库存数据吗？")}));
    QCOMPARE(t.f.shop.count(QStringLiteral("kcpd")), 0);
}

void tst_InventoryWindows::aCountChangeTakesNumbersOnly()
{
    Windows t;
    QVERIFY(inventory::enterCount(t.f.shop.db(), QStringLiteral("G1"), t.f.a, QStringLiteral("4"), {}).ok());
    t.windows.on[QStringLiteral("Form17")] = [&](QDialog *w) {
        clerk::choose(w, "cbb1", QStringLiteral("A仓"));
        // A form has one handler at a time: -1 is tried on the first opening, then the entry is
        // replaced for the second.
        t.windows.on[QStringLiteral("Form90")] = [](QDialog *d) {
            QCOMPARE(child<QLabel>(d, "lbl6")->text(), QStringLiteral("G1"));
            clerk::type(d, "edt1", QStringLiteral("-1"));
            clerk::click(d, "btn1");
        };
        clerk::click(w, "btn1");
        t.windows.on[QStringLiteral("Form90")] = [](QDialog *d) {
            clerk::type(d, "edt1", QStringLiteral("6.5"));
            clerk::click(d, "btn1");
        };
        clerk::click(w, "btn1");
        // 6.5 takes the place of the 4 instead of being added to it, and decimals are accepted.
        // The single error text at the end belongs to -1.
        QCOMPARE(testing::listed(w, "dbgrdh1", {"spid", "pdsl"}), QStringList{QStringLiteral("G1|6.5")});
        clerk::click(w, "btn4");
    };
    ui::showModal(new StocktakingWindow);
    QCOMPARE(t.boxes.texts(), QStringList{QStringLiteral("错误号:0x00090")});
}

void tst_InventoryWindows::theNotCountedListOfOneWarehouse()
{
    Windows t;
    // A second stock row for G1, beside the 10 in A. With the count below entered for B, the test
    // can tell a match on goods and warehouse from a match on goods alone, which would hide both
    // rows.
    t.f.shop.setStock(QStringLiteral("G1"), t.f.b, 3, 2);
    QVERIFY(inventory::enterCount(t.f.shop.db(), QStringLiteral("G1"), t.f.b, QStringLiteral("3"), {}).ok());
    t.windows.on[QStringLiteral("Form17")] = [&](QDialog *w) {
        child<QTabWidget>(w, "pgc1")->setCurrentIndex(1);
        QCOMPARE(child<QComboBox>(w, "cbb2")->currentText(), QStringLiteral("所有仓库"));
        clerk::click(w, "btn5");
        // G1 is counted in B only: A's row stays listed.
        QCOMPARE(testing::listed(w, "dbgrdh3", {"id", "kc", "ckmc"}),
                 (QStringList{QStringLiteral("G1|10|A仓"), QStringLiteral("G2|5|B仓")}));
        clerk::choose(w, "cbb2", QStringLiteral("B仓"));
        clerk::click(w, "btn5");
        QCOMPARE(testing::listed(w, "dbgrdh3", {"id"}), QStringList{QStringLiteral("G2")});
        clerk::click(w, "btn4");
    };
    ui::showModal(new StocktakingWindow);
}

QTEST_MAIN(tst_InventoryWindows)
#include "tst_inventory_windows.moc"
