// The contract register and the quotations as a clerk works them from the main window's page
// 日常管理: a supplier's contract added with its file chosen in the file dialog, changed and
// deleted (合同管理, btn49); our quote of a goods item to a customer by an employee (报价管理,
// btn50). Every box answered by pressing its button; the tables read back after each.
#include "tests/backoffice/clerk.h"
#include "tests/backoffice/daily/listed_rows.h"
#include "tests/backoffice/purchasing/window_script.h"
#include "tests/support/testshop.h"

#include "backoffice/core/logic/data_module.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QListWidget>
#include <QTemporaryDir>

using testing::child;

namespace
{

struct Desk {
    testing::TestShop shop;
    DataModule dm{&shop.db()};
    clerk::Boxes boxes;
    testing::Script windows;
    qint64 supplier = shop.addSupplier(QStringLiteral("供货商甲"));
    qint64 customer = shop.addCustomer(QStringLiteral("客户甲"));
    qint64 handler = shop.addEmployee(QStringLiteral("张三"));
    clerk::AtMainWindow desk;

    QString rows(const QString &sql) { return shop.joinedRows(sql); }
};

} // namespace

class tst_ContractsQuotesEndToEnd : public QObject
{
    Q_OBJECT
  private slots:
    void contractAddChangeDelete();
    void quoteToCustomer();
};

void tst_ContractsQuotesEndToEnd::contractAddChangeDelete()
{
    Desk d;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("供货合同.pdf"));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4");
    }
    d.windows.on[QStringLiteral("Form36")] = [&](QDialog *w) {
        auto *suppliers = child<QListWidget>(w, "lv1");
        const QListWidgetItem *entry = suppliers->findItems(QStringLiteral("供货商甲"), Qt::MatchExactly).value(0);
        QVERIFY(entry);
        clerk::bringForward(suppliers);
        QTest::mouseClick(suppliers->viewport(), Qt::LeftButton, Qt::NoModifier,
                          suppliers->visualItemRect(entry).center());

        // 添加: the file chosen in the file dialog, the handler from the list.
        d.windows.on[QStringLiteral("dlgOpen1")] = [&](QDialog *dialog) {
            auto *files = qobject_cast<QFileDialog *>(dialog);
            QVERIFY(files);
            QCOMPARE(files->windowTitle(), QStringLiteral("选择合同"));
            files->selectFile(path);
            auto *buttons = files->findChild<QDialogButtonBox *>();
            QVERIFY(buttons && buttons->button(QDialogButtonBox::Open));
            buttons->button(QDialogButtonBox::Open)->click();
        };
        d.windows.on[QStringLiteral("Form113")] = [&](QDialog *dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("添加 供货商甲 供货商合同"));
            child<QDateEdit>(dialog, "dtp1")->setDate(QDate(2026, 3, 1));
            clerk::type(dialog, "edt1", QStringLiteral("年度供货合同"));
            clerk::click(dialog, "btn11");
            // The file dialog closed: the window manager brings the contract dialog back to the
            // front (the headless platform leaves that to the program).
            dialog->activateWindow();
            QCOMPARE(child<QLineEdit>(dialog, "edt2")->text(), path);
            clerk::choose(dialog, "cbb1", QStringLiteral("张三"));
            clerk::click(dialog, "btn1");
        };
        clerk::click(w, "btn4");
        QCOMPARE(d.rows(QStringLiteral("SELECT rq, htmc, htjm, lj, jbr, ghs FROM htgl")),
                 QStringLiteral("2026-03-01|年度供货合同|NDGHHT|%1|%2|%3").arg(path).arg(d.handler).arg(d.supplier));

        // 修改: the dialog starts at the stored date; a new name and date.
        d.windows.on[QStringLiteral("Form113")] = [&](QDialog *dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("修改供货商合同"));
            QCOMPARE(child<QDateEdit>(dialog, "dtp1")->date(), QDate(2026, 3, 1));
            QCOMPARE(child<QLineEdit>(dialog, "edt2")->text(), path);
            child<QDateEdit>(dialog, "dtp1")->setDate(QDate(2026, 3, 2));
            clerk::type(dialog, "edt1", QStringLiteral("补充协议"));
            clerk::click(dialog, "btn1");
        };
        clerk::clickRow(w, "dbgrdh1", QStringLiteral("htmc"), QStringLiteral("年度供货合同"));
        clerk::click(w, "btn3");
        QCOMPARE(d.rows(QStringLiteral("SELECT rq, htmc, htjm, lj, jbr, ghs FROM htgl")),
                 QStringLiteral("2026-03-02|补充协议|BCXY|%1|%2|%3").arg(path).arg(d.handler).arg(d.supplier));

        // 删除, confirmed: the row goes, the file stays.
        d.boxes.press[QStringLiteral("确认删除合同吗？")] = QStringLiteral("确定");
        clerk::clickRow(w, "dbgrdh1", QStringLiteral("htmc"), QStringLiteral("补充协议"));
        clerk::click(w, "btn2");
        clerk::click(w, "btn1");
    };
    d.desk.click("btn5");
    d.desk.click("btn49");
    QVERIFY(d.windows.opened.contains(QStringLiteral("Form36")));
    QCOMPARE(d.shop.count(QStringLiteral("htgl")), 0);
    QVERIFY(QFile::exists(path));
    QCOMPARE(d.boxes.texts(), QStringList{QStringLiteral("确认删除合同吗？")});
}

// A quote of G at 12.5 to C by E: khbj holds C's id, E's id, today and the operator.
void tst_ContractsQuotesEndToEnd::quoteToCustomer()
{
    Desk d;
    d.shop.addGoods(QStringLiteral("G"), QStringLiteral("毛巾"), 10, 6);
    d.windows.on[QStringLiteral("Form37")] = [&](QDialog *w) {
        d.windows.on[QStringLiteral("Form114")] = [&](QDialog *picker) {
            clerk::doubleClick(picker, "dbgrdh1", QStringLiteral("id"), QStringLiteral("G"));
            clerk::click(picker, "btn1"); // a search for every goods item; the picker stays
        };
        d.windows.on[QStringLiteral("Form115")] = [&](QDialog *entry) {
            clerk::type(entry, "edt1", QStringLiteral("12.5"));
            clerk::choose(entry, "cbb1", QStringLiteral("张三"));
            clerk::click(entry, "btn11");
            clerk::doubleClick(entry, "dbgrdh1", QStringLiteral("mc"), QStringLiteral("客户甲"));
            clerk::click(entry, "btn1");
            clerk::click(entry, "btn2");
        };
        clerk::click(w, "btn2");
        clerk::click(w, "btn7");
        QCOMPARE(testing::listedRows(
                     w, "dbgrdh1",
                     {QStringLiteral("khmc"), QStringLiteral("spmc"), QStringLiteral("bj"), QStringLiteral("ygmc")}),
                 QStringList{QStringLiteral("客户甲|毛巾|12.5|张三")});
        clerk::click(w, "btn10");
    };
    d.desk.click("btn5");
    d.desk.click("btn50");
    QVERIFY(d.windows.opened.contains(QStringLiteral("Form37")));
    QVERIFY(d.boxes.shown.isEmpty());
    QCOMPARE(d.rows(QStringLiteral("SELECT spid, bj, kh, bjrq, jbr, czy FROM khbj")),
             QStringLiteral("G|12.5|%1|2026-03-15|%2|系统管理员").arg(d.customer).arg(d.handler));
}

QTEST_MAIN(tst_ContractsQuotesEndToEnd)
#include "tst_contracts_quotes_end_to_end.moc"
