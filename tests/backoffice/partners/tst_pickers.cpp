// The supplier picker SupplierPicker and the customer picker CustomerPicker with their dialogs. The
// openers of other areas are played by a stand-in window that has every control a picker
// may write into.
#include "backoffice/core/logic/data_module.h"
#include "backoffice/partners/customer_picker.h"
#include "backoffice/partners/customer_picker_dialog.h"
#include "backoffice/partners/logic/partners_save.h"
#include "backoffice/partners/picker_openers.h"
#include "backoffice/partners/supplier_dialog.h"
#include "backoffice/partners/supplier_picker.h"
#include "backoffice/shared/list_model.h"
#include "common/errors.h"
#include "common/numbers.h"
#include "platform/db/query.h"
#include "platform/grid/datagrid.h"
#include "platform/sys/settings.h"
#include "platform/ui/modal.h"
#include "tests/support/testshop.h"
#include "tests/support/ui/widgets.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QtTest>

using testing::child;
using testing::TestShop;

// An opener window of another area: edit boxes edt1 to edt5, the labels and memo of the
// supplier overview, its contact list, and the customer id field of the customer accounts.
class StandInOpener : public QDialog, public partners::SupplierContactsOpener, public partners::CustomerIdOpener
{
    Q_OBJECT
  public:
    // All ten controls start with the same text 旧, which no test expects a picker to write. A
    // field that still holds it was therefore left alone, while an empty one was cleared on
    // purpose. The object names have to match the ones the pickers and the tests look up.
    StandInOpener()
    {
        for (const char *n : {"edt1", "edt2", "edt3", "edt4", "edt5"}) {
            auto *e = new QLineEdit(QStringLiteral("旧"), this);
            e->setObjectName(QLatin1String(n));
            // The caret starts at the front. customerOpeners later expects position 0 for openers
            // without a caret move and 3 for the others.
            e->setCursorPosition(0);
        }
        for (const char *n : {"lbl3", "lbl5", "lbl7", "lbl9"}) {
            auto *l = new QLabel(QStringLiteral("旧"), this);
            l->setObjectName(QLatin1String(n));
        }
        auto *m = new QPlainTextEdit(QStringLiteral("旧"), this);
        m->setObjectName(QStringLiteral("mmo1"));
        // A position away from the screen origin lets the tests tell an offset from this window
        // apart from an absolute place. For tag 0 of supplierOpeners the picker has to land on
        // (200 + 180, 150 + 120), that is (380, 270).
        move(200, 150);
    }
    QString text(const QString &name) const
    {
        if (auto *e = findChild<QLineEdit *>(name))
            return e->text();
        if (auto *l = findChild<QLabel *>(name))
            return l->text();
        if (auto *m = findChild<QPlainTextEdit *>(name))
            return m->toPlainText();
        return QStringLiteral("<none>");
    }
    // Every control that no longer holds its first text.
    QStringList changed() const
    {
        // The names are checked in a fixed order, so the result can be compared with an exact
        // list. A result of just "edt4" means that edt4 was written and the nine other controls
        // still hold 旧. A field that was emptied counts as changed.
        QStringList out;
        for (const char *n : {"edt1", "edt2", "edt3", "edt4", "edt5", "lbl3", "lbl5", "lbl7", "lbl9", "mmo1"})
            if (text(QLatin1String(n)) != QStringLiteral("旧"))
                out << QLatin1String(n);
        return out;
    }
    // Records the name and the id it was called with and then runs the contact query by name, as
    // an opener window would. It reads the connection through DataModule::instance(), so a
    // DataModule has to exist while the picker is open.
    void reopenSupplierContacts(qint64 id, const QString &ghsmc) override
    {
        contactsFor << ghsmc;
        contactsForId << id;
        db::Query q(DataModule::instance()->connection());
        partners::openSupplierContacts(q, ghsmc);
        // Only the contact texts of the latest call are kept, while contactsFor and contactsForId
        // grow with each call. Comparing those two with one-item lists therefore also proves that
        // the picker called just once.
        contacts.clear();
        while (q.next())
            contacts << q.text(QStringLiteral("nr"));
    }
    void setCustomerId(const QString &id) override { customerId = id; }

    QStringList contactsFor;
    QVector<qint64> contactsForId;
    QStringList contacts;
    // "unset" is neither an id nor an empty string, so a test can tell that setCustomerId was not
    // called at all.
    QString customerId = QStringLiteral("unset");
};

namespace
{

// Both pickers name their grid dbgrdh1, so one helper serves the supplier and the customer tests.
grid::DataGrid *gridOf(QWidget *picker)
{
    return child<grid::DataGrid>(picker, QStringLiteral("dbgrdh1"));
}

// The tests use a row number of this model directly as a grid row: rowWith feeds setCurrentRow,
// and currentRow feeds value. The cast gives null if the grid holds another kind of model, and the
// callers do not check for it.
lists::ListModel *rowsOf(QWidget *picker)
{
    return qobject_cast<lists::ListModel *>(gridOf(picker)->model());
}

// The dialog `w` when it is a T showing the form `form`, else null.
template <class T> T *dialogNamed(QDialog *w, const char *form)
{
    // The type alone is not enough: SupplierDialog appears as Form52 for adding and as Form53 for
    // modifying, and CustomerPickerDialog as Form80 and Form79. A null `w` also gives null, since
    // qobject_cast accepts it.
    auto *d = qobject_cast<T *>(w);
    return d && d->objectName() == QLatin1String(form) ? d : nullptr;
}

// Compares the values as text, so an id has to be passed through QString::number. Returns the
// first match, or -1 when no row has the value; tests that only ask whether a row is listed check
// for >= 0.
int rowWith(lists::ListModel *m, const QString &field, const QString &value)
{
    for (int r = 0; r < m->rows(); ++r)
        if (m->value(r, field).toString() == value)
            return r;
    return -1;
}

QString notNumber(const QString &label)
{
    return shop::notANumberText(label);
}

} // namespace

// Qt Test runs each private slot as a test and feeds it from the slot of the same name ending in
// _data, if there is one. The tests share this object, but each builds its own TestShop, so no
// rows carry over from one to the next.
class TestPickers : public QObject
{
    Q_OBJECT
  private:
    // Row ids of the first and second record inserted by the last seeding call. addSuppliers and
    // addCustomers both write them, so a test that needs both kinds has to copy the supplier id
    // before it adds the customers.
    qint64 m_a = -1, m_b = -1;

    // Seeds two suppliers that differ in every text field, so a value taken from the wrong row or
    // column shows up in a comparison. Only the second has mrghs set and a contact entry.
    void addSuppliers(TestShop &shop)
    {
        // The employee has to come first, because the contact entry below looks up his id by name.
        shop.exec(QStringLiteral("INSERT INTO ygxx (ygmc, jm) VALUES ('张三', 'ZS')"));
        shop.exec(QStringLiteral("INSERT INTO ghsxx (ghsmc, jm, lxr, lxdh, lxdz, bz, lwje) "
                                 "VALUES ('供货商甲', 'GHSJ', '王经理', '111', '北路', '甲备注', 3)"));
        // last_insert_rowid() has to be read before the next insert on this connection, which
        // would replace it.
        m_a = shop.value(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
        shop.exec(QStringLiteral("INSERT INTO ghsxx (ghsmc, jm, lxr, lxdh, lxdz, bz, lwje, mrghs) "
                                 "VALUES ('供货商乙', 'GHSY', '李经理', '222', '南路', '乙备注', 12.5, 1)"));
        m_b = shop.value(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
        shop.exec(QStringLiteral("INSERT INTO ghslx (ghs, rq, nr, jbr) VALUES (:b, '2026-03-01', '询价', "
                                 "(SELECT id FROM ygxx WHERE ygmc = '张三'))"),
                  {{QStringLiteral("b"), m_b}});
    }

    // The customer counterpart of addSuppliers. It overwrites m_a and m_b with customer ids.
    void addCustomers(TestShop &shop)
    {
        shop.exec(QStringLiteral("INSERT INTO khxx (khmc, jm, lxr, lxdh, lxdz, bz, lwje) "
                                 "VALUES ('客户甲', 'KHJ', '王', '111', '北路', '甲', 5)"));
        m_a = shop.value(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
        shop.exec(QStringLiteral("INSERT INTO khxx (khmc, jm, lxr, lxdh, lxdz, bz, lwje) "
                                 "VALUES ('客户乙', 'KHY', '李', '222', '南路', '乙', 7.25)"));
        m_b = shop.value(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
    }

  private Q_SLOTS:
    // ---------------------------------------------------------------- supplier picker

    void supplierOpeners_data()
    {
        // Each row gives the opener number, the expected offset from the opener window and the one
        // edit box that should receive the name. A left of -1 skips the position check, and an
        // empty control means that nothing may be written.
        QTest::addColumn<int>("tag");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::addColumn<QString>("control");
        QTest::newRow("0 purchase receipt") << 0 << 180 << 120 << "edt1";
        QTest::newRow("1 supplier accounts, documents") << 1 << 220 << 170 << "edt1";
        QTest::newRow("2 purchase return") << 2 << 130 << 145 << "edt1";
        QTest::newRow("3 condition search") << 3 << 100 << 90 << "edt1";
        QTest::newRow("4 purchase return, return query") << 4 << 260 << 100 << "edt4";
        QTest::newRow("5 supplier accounts, supplies") << 5 << 350 << 100 << "edt2";
        QTest::newRow("6 supplier accounts, goods sales") << 6 << 350 << 100 << "edt3";
        QTest::newRow("7 supplier accounts, account") << 7 << 350 << 100 << "edt4";
        QTest::newRow("8 purchase document query") << 8 << 390 << 80 << "edt2";
        QTest::newRow("9 stock query find") << 9 << 10 << 95 << "edt1";
        QTest::newRow("10 plans") << 10 << 150 << 135 << "edt4";
        QTest::newRow("11 inventory find") << 11 << 10 << 100 << "edt1";
        QTest::newRow("12 goods purchase statistics") << 12 << 90 << 75 << "edt1";
        QTest::newRow("13 employee purchase statistics") << 13 << 90 << 70 << "edt1";
        QTest::newRow("14 goods sales statistics") << 14 << 300 << 100 << "edt3";
        // Even for a number without a target the picker has to accept the choice and record the
        // supplier id; only the write into the opener is left out.
        QTest::newRow("outside the table") << 16 << -1 << -1 << "";
    }

    // Shows the picker for one opener number, chooses the second supplier and then checks where
    // the name went. The overview opener fills several fields and has a test of its own.
    void supplierOpeners()
    {
        QFETCH(int, tag);
        QFETCH(int, left);
        QFETCH(int, top);
        QFETCH(QString, control);
        TestShop shop;
        addSuppliers(shop);
        // The order of these locals matters. They are destroyed in reverse, so the opener with its
        // child picker goes first, then the data module, and the shop whose database they use goes
        // last.
        DataModule dm(&shop.db());
        StandInOpener opener;
        auto *picker = new SupplierPicker(&opener);
        picker->setOpener(SupplierPicker::Opener(tag));
        // The hook plays the user while showModal runs, so it has to be set before that call. A
        // failed QCOMPARE inside it returns from the lambda only, not from the test function, so
        // the test still goes on to the checks after showModal.
        ui::setModalHook([&](QDialog *w) {
            QCOMPARE(w, picker);
            QCOMPARE(picker->objectName(), QStringLiteral("Form51"));
            // Outside the table the picker stays where the dialog was placed when shown.
            if (left >= 0)
                QCOMPARE(picker->pos(), opener.pos() + QPoint(left, top));
            // The picker works from the current row, so the row is set before the click on btn2.
            gridOf(picker)->setCurrentRow(rowWith(rowsOf(picker), QStringLiteral("ghsmc"), QStringLiteral("供货商乙")));
            child<QPushButton>(picker, "btn2")->click();
        });
        QCOMPARE(ui::showModal(picker), int(QDialog::Accepted));
        if (control.isEmpty()) {
            QCOMPARE(opener.changed(), QStringList());
        } else {
            // Exactly one control may have changed. For tag 4 this list is just "edt4", so a stray
            // write into edt1 would fail here even if edt4 were right.
            QCOMPARE(opener.changed(), QStringList{control});
            QCOMPARE(opener.text(control), QStringLiteral("供货商乙"));
        }
        QCOMPARE(dm.currentSupplierId, m_b);
        // No message may have been shown to the user on the way.
        QVERIFY(shop.shown.isEmpty());
    }

    // This opener takes five values instead of one name: name, contact person, phone, address and
    // remark. It also gets a call to reload its contact list.
    void supplierOverviewOpener()
    {
        TestShop shop;
        addSuppliers(shop);
        DataModule dm(&shop.db());
        StandInOpener opener;
        auto *picker = new SupplierPicker(&opener);
        picker->setOpener(SupplierPicker::Opener::SupplierOverview);
        ui::setModalHook([&](QDialog *) {
            QCOMPARE(picker->pos(), opener.pos() + QPoint(150, 90));
            gridOf(picker)->setCurrentRow(rowWith(rowsOf(picker), QStringLiteral("ghsmc"), QStringLiteral("供货商乙")));
            // A double click chooses, like 确定.
            QVERIFY(QTest::qWaitForWindowExposed(picker));
            // The cell can only be hit once the window is exposed and laid out. visualRect answers
            // in viewport coordinates, so the mouse events go to the viewport and not to the view
            // itself.
            QTableView *view = child<grid::DataGrid>(picker, "dbgrdh1")->view();
            const QRect cell = view->visualRect(view->model()->index(gridOf(picker)->currentRow(), 1));
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
            // No click on btn2 follows, so the values checked below can only come from the double
            // click.
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        });
        ui::showModal(picker);
        QCOMPARE(opener.text(QStringLiteral("lbl3")), QStringLiteral("供货商乙"));
        QCOMPARE(opener.text(QStringLiteral("lbl5")), QStringLiteral("李经理"));
        QCOMPARE(opener.text(QStringLiteral("lbl7")), QStringLiteral("222"));
        QCOMPARE(opener.text(QStringLiteral("lbl9")), QStringLiteral("南路"));
        QCOMPARE(opener.text(QStringLiteral("mmo1")), QStringLiteral("乙备注"));
        // The plain write into edt1 that other openers get must not happen here.
        QCOMPARE(opener.text(QStringLiteral("edt1")), QStringLiteral("旧"));
        QCOMPARE(opener.contactsFor, QStringList{QStringLiteral("供货商乙")});
        QCOMPARE(opener.contactsForId, QVector<qint64>{m_b});
        // 询价 is the entry seeded for the second supplier. Finding it shows that the name passed to
        // the callback really selects that supplier's contacts.
        QCOMPARE(opener.contacts, QStringList{QStringLiteral("询价")});
        QCOMPARE(dm.currentSupplierId, m_b);
    }

    // With an empty list the overview's fields are emptied and its contact list stays.
    void supplierOverviewOpenerWithAnEmptyList()
    {
        TestShop shop;
        addSuppliers(shop);
        DataModule dm(&shop.db());
        // Starting from a real id makes the -1 at the end meaningful: it shows that choosing from
        // an empty list resets the current supplier instead of leaving the old one.
        dm.currentSupplierId = m_a;
        StandInOpener opener;
        auto *picker = new SupplierPicker(&opener);
        picker->setOpener(SupplierPicker::Opener::SupplierOverview);
        ui::setModalHook([&](QDialog *) {
            // Setting the text runs the search, and no supplier matches it. With no row to edit
            // btn1 is disabled, while btn2 can still be pressed and closes the picker.
            child<QLineEdit>(picker, "edt1")->setText(QStringLiteral("没有这个"));
            QCOMPARE(rowsOf(picker)->rows(), 0);
            QVERIFY(!child<QPushButton>(picker, "btn1")->isEnabled());
            child<QPushButton>(picker, "btn2")->click();
        });
        ui::showModal(picker);
        for (const char *n : {"lbl3", "lbl5", "lbl7", "lbl9", "mmo1"})
            QCOMPARE(opener.text(QLatin1String(n)), QString());
        // An empty record shows that the contact callback was not called, not even with an empty
        // name.
        QVERIFY(opener.contactsFor.isEmpty());
        QCOMPARE(dm.currentSupplierId, qint64(-1));
    }

    // `written` is the text expected in the opener's edt1 afterwards, and 旧 stands for an
    // untouched box. The typed "ghsj" is lower case while the stored code is GHSJ, so that row
    // also covers a search that ignores case.
    void supplierSearchAndClose_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("how"); // choose, quit, esc
        QTest::addColumn<QString>("written");
        QTest::newRow("by short code") << "ghsj"
                                       << "choose"
                                       << "供货商甲";
        QTest::newRow("by name") << "乙"
                                 << "choose"
                                 << "供货商乙";
        // The x is typed and then deleted again, so the list is searched with an empty box after a
        // change. addSuppliers does not create 普通供货商; that row comes with the TestShop database.
        QTest::newRow("empty box lists all") << "x"
                                             << "choose"
                                             << "普通供货商";
        // Choosing with no row empties the box, unlike the two cancelling rows, which leave 旧 in
        // place.
        QTest::newRow("nothing found writes empty") << "zzz"
                                                    << "choose"
                                                    << "";
        QTest::newRow("退出 writes nothing") << "乙"
                                             << "quit"
                                             << "旧";
        QTest::newRow("Esc writes nothing") << "乙"
                                            << "esc"
                                            << "旧";
    }

    void supplierSearchAndClose()
    {
        QFETCH(QString, typed);
        QFETCH(QString, how);
        QFETCH(QString, written);
        TestShop shop;
        addSuppliers(shop);
        DataModule dm(&shop.db());
        // A marker value: it has to survive when the picker is closed without a choice.
        dm.currentSupplierId = 99;
        StandInOpener opener;
        auto *picker = new SupplierPicker(&opener);
        picker->setOpener(SupplierPicker::Opener::PurchaseReceipt);
        ui::setModalHook([&](QDialog *) {
            // Searched on every change of the box.
            if (typed.at(0).unicode() < 128)
                QTest::keyClicks(child<QLineEdit>(picker, "edt1"), typed);
            else
                child<QLineEdit>(picker, "edt1")->setText(typed);
            // After the Backspace the list has to hold as many rows as the whole table, not just
            // the two seeded suppliers.
            if (typed == QLatin1String("x")) {
                QTest::keyClick(child<QLineEdit>(picker, "edt1"), Qt::Key_Backspace);
                QCOMPARE(rowsOf(picker)->rows(), shop.count(QStringLiteral("ghsxx")));
                gridOf(picker)->setCurrentRow(
                    rowWith(rowsOf(picker), QStringLiteral("ghsmc"), QStringLiteral("普通供货商")));
            } else if (written != QStringLiteral("旧") && !written.isEmpty())
                QCOMPARE(rowsOf(picker)->rows(), 1);
            // Three ways to close the picker. Each has to hide it at once, which is checked before
            // the hook returns.
            if (how == QLatin1String("choose"))
                child<QPushButton>(picker, "btn2")->click();
            else if (how == QLatin1String("quit"))
                child<QPushButton>(picker, "btn3")->click();
            else
                QTest::keyClick(picker, Qt::Key_Escape);
            QVERIFY(!picker->isVisible());
        });
        ui::showModal(picker);
        QCOMPARE(opener.text(QStringLiteral("edt1")), written);
        // Leaving by 退出 or Esc must not touch the current supplier. For a choice the id is not
        // checked here, since supplierOpeners and the empty list test do that.
        if (how != QLatin1String("choose"))
            QCOMPARE(dm.currentSupplierId, qint64(99));
    }

    // A supplier added from the picker is listed at once and can be chosen.
    void supplierAddedFromThePicker()
    {
        TestShop shop;
        addSuppliers(shop);
        DataModule dm(&shop.db());
        StandInOpener opener;
        auto *picker = new SupplierPicker(&opener);
        picker->setOpener(SupplierPicker::Opener::PurchaseReceipt);
        // The hook runs once per modal dialog and is entered twice here, one call inside the
        // other. The first call gets the picker; its click on btn4 opens Form52, which calls the
        // hook again with the add dialog. Only when that dialog is closed does the click return
        // and the picker's checks go on. The test for Form52 comes first because the rest assumes
        // the picker.
        ui::setModalHook([&](QDialog *w) {
            if (auto *add = dialogNamed<SupplierDialog>(w, "Form52")) {
                QVERIFY(add->mode() == SupplierDialog::Mode::PickerAdd);
                QCOMPARE(add->windowTitle(), QStringLiteral("新增供货商"));
                child<QLineEdit>(add, "edt1")->setText(QStringLiteral("华东公司"));
                child<QPushButton>(add, "btn1")->click();
                QCOMPARE(child<QStatusBar>(add, "stat1")->currentMessage(), QStringLiteral("供货商保存成功。"));
                // The picker behind the dialog already lists the new supplier while the dialog is
                // still open.
                QVERIFY(rowWith(rowsOf(picker), QStringLiteral("ghsmc"), QStringLiteral("华东公司")) >= 0);
                child<QPushButton>(add, "btn2")->click();
                return;
            }
            child<QPushButton>(picker, "btn4")->click();
            // The new supplier has become the current row, so btn2 can choose it without a row
            // being set first.
            QCOMPARE(rowsOf(picker)->value(gridOf(picker)->currentRow(), QStringLiteral("ghsmc")).toString(),
                     QStringLiteral("华东公司"));
            child<QPushButton>(picker, "btn2")->click();
        });
        ui::showModal(picker);
        QCOMPARE(opener.text(QStringLiteral("edt1")), QStringLiteral("华东公司"));
        // No short code was typed. It is built from the name, one initial per character: 华东公司
        // gives H, D, G, S.
        QCOMPARE(shop.value(QStringLiteral("SELECT jm FROM ghsxx WHERE ghsmc = '华东公司'")).toString(),
                 QStringLiteral("HDGS"));
    }

    // "修改" shows the searched row; the save recomputes the short code and lists every supplier.
    void supplierModifiedFromThePicker()
    {
        TestShop shop;
        addSuppliers(shop);
        DataModule dm(&shop.db());
        StandInOpener opener;
        auto *picker = new SupplierPicker(&opener);
        picker->setOpener(SupplierPicker::Opener::PurchaseReceipt);
        // As in the add test, the click on btn1 in the picker enters this hook a second time, now
        // with Form53, and returns once the edit dialog is closed.
        ui::setModalHook([&](QDialog *w) {
            if (auto *edit = dialogNamed<SupplierDialog>(w, "Form53")) {
                QCOMPARE(edit->windowTitle(), QStringLiteral("修改供应商信息"));
                // The boxes do not follow the column order of the seeding insert: edt3 holds the
                // address and edt4 the phone number.
                QCOMPARE(child<QLineEdit>(edit, "edt1")->text(), QStringLiteral("供货商乙"));
                QCOMPARE(child<QLineEdit>(edit, "edt2")->text(), QStringLiteral("李经理"));
                QCOMPARE(child<QLineEdit>(edit, "edt3")->text(), QStringLiteral("南路"));
                QCOMPARE(child<QLineEdit>(edit, "edt4")->text(), QStringLiteral("222"));
                QCOMPARE(child<QLineEdit>(edit, "edt5")->text(), QStringLiteral("12.5"));
                QCOMPARE(child<QPlainTextEdit>(edit, "mmo1")->toPlainText(), QStringLiteral("乙备注"));
                QVERIFY(child<QCheckBox>(edit, "chk1")->isChecked());
                // Refusals: the name of another supplier, a balance that is not a number.
                child<QLineEdit>(edit, "edt1")->setText(QStringLiteral("供货商甲"));
                child<QPushButton>(edit, "btn1")->click();
                QCOMPARE(shop.lastMessage(), QStringLiteral("已存在相同的供货商名称，请重新填写。"));
                // The name has to be valid again before the next try. Otherwise the save would
                // still stop at the duplicate name and never reach the balance check.
                child<QLineEdit>(edit, "edt1")->setText(QStringLiteral("华东公司"));
                child<QLineEdit>(edit, "edt5")->setText(QStringLiteral("abc"));
                child<QPushButton>(edit, "btn1")->click();
                QCOMPARE(shop.lastMessage(), notNumber(QStringLiteral("期初应付")));
                child<QLineEdit>(edit, "edt5")->setText(QStringLiteral("20"));
                child<QCheckBox>(edit, "chk1")->setChecked(false);
                child<QPushButton>(edit, "btn1")->click();
                QCOMPARE(child<QStatusBar>(edit, "stat1")->currentMessage(), QStringLiteral("修改成功。"));
                // This dialog stays open after a successful save and has to be closed with btn2.
                // The customer edit dialog Form79 closes by itself.
                QVERIFY(edit->isVisible());
                child<QPushButton>(edit, "btn2")->click();
                return;
            }
            child<QLineEdit>(picker, "edt1")->setText(QStringLiteral("乙"));
            QCOMPARE(rowsOf(picker)->rows(), 1);
            child<QPushButton>(picker, "btn1")->click();
            QCOMPARE(rowsOf(picker)->rows(), shop.count(QStringLiteral("ghsxx"))); // every supplier again
            // The edited supplier stays current under its new name. That name no longer contains
            // the searched 乙, so the old search would have hidden it.
            QCOMPARE(rowsOf(picker)->value(gridOf(picker)->currentRow(), QStringLiteral("ghsmc")).toString(),
                     QStringLiteral("华东公司"));
            child<QPushButton>(picker, "btn3")->click();
        });
        ui::showModal(picker);
        // Read by id, because the name was just changed. The 20 typed as text comes back as a
        // number, and the two refused saves left nothing behind.
        QCOMPARE(
            shop.rows(QStringLiteral("SELECT ghsmc, jm, lwje, mrghs FROM ghsxx WHERE id = :id"),
                      {{QStringLiteral("id"), m_b}})[0],
            (QVariantList{QStringLiteral("华东公司"), QStringLiteral("HDGS"), 20.0, 1})); // unticked keeps the flag
    }

    // The pickers' modify dialogs offer a balance summed from payments as the grids show it.
    void pickersOfferTheBalanceAsShown()
    {
        TestShop shop;
        addSuppliers(shop);
        // Copied now, because addCustomers overwrites m_b with a customer id.
        const qint64 supplierB = m_b;
        addCustomers(shop);
        // Sums that binary fractions cannot hold exactly: 10.1 + 20.2 gives 30.299999999999997 and
        // 0.1 + 0.2 gives 0.30000000000000004. The boxes have to offer 30.3 and 0.3 instead of
        // these long tails.
        shop.exec(QStringLiteral("UPDATE ghsxx SET lwje = 10.1 + 20.2 WHERE id = :id"),
                  {{QStringLiteral("id"), supplierB}});
        shop.exec(QStringLiteral("UPDATE khxx SET lwje = 0.1 + 0.2 WHERE id = :id"), {{QStringLiteral("id"), m_b}});
        DataModule dm(&shop.db());
        StandInOpener opener;
        QStringList offered;
        // One hook serves four dialogs. The edit dialogs are only read and never saved, so the
        // stored balances keep their inexact values.
        ui::setModalHook([&](QDialog *w) {
            if (auto *edit = dialogNamed<SupplierDialog>(w, "Form53")) {
                offered << child<QLineEdit>(edit, "edt5")->text();
                return;
            }
            if (auto *edit = dialogNamed<CustomerPickerDialog>(w, "Form79")) {
                offered << child<QLineEdit>(edit, "edt5")->text();
                return;
            }
            if (auto *picker = qobject_cast<SupplierPicker *>(w)) {
                // The rows are found by id, since the copied supplier id and m_b now belong to
                // different tables.
                gridOf(picker)->setCurrentRow(
                    rowWith(rowsOf(picker), QStringLiteral("id"), QString::number(supplierB)));
                child<QPushButton>(picker, "btn1")->click();
                child<QPushButton>(picker, "btn3")->click();
            } else if (auto *picker = qobject_cast<CustomerPicker *>(w)) {
                gridOf(picker)->setCurrentRow(rowWith(rowsOf(picker), QStringLiteral("id"), QString::number(m_b)));
                // The button names differ between the pickers. Here Button2 modifies and btn1
                // closes, while in the supplier picker btn1 modifies and btn3 closes.
                child<QPushButton>(picker, "Button2")->click();
                child<QPushButton>(picker, "btn1")->click();
            }
        });
        // The supplier picker goes first, which fixes the order of the two texts in `offered`.
        ui::showModal(new SupplierPicker(&opener));
        ui::showModal(new CustomerPicker(&opener));
        QCOMPARE(offered, (QStringList{QStringLiteral("30.3"), QStringLiteral("0.3")}));
    }

    // ---------------------------------------------------------------- customer picker

    void customerOpeners_data()
    {
        // Here top comes before left, the reverse of the supplier table, so numbers copied from
        // one table to the other would be swapped.
        QTest::addColumn<int>("tag");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("left");
        QTest::addColumn<QString>("control");
        // Tells whether the caret should stand behind the written name or at the front of the box.
        QTest::addColumn<bool>("caretToEnd");
        QTest::newRow("0 retail sale") << 0 << 130 << 100 << "edt1" << true;
        QTest::newRow("1 wholesale sale") << 1 << 135 << 100 << "edt1" << true;
        QTest::newRow("2 customer return") << 2 << 150 << 100 << "edt1" << true;
        QTest::newRow("3 return search") << 3 << 95 << 60 << "edt1" << true;
        QTest::newRow("4 customer return, query") << 4 << 100 << 350 << "edt4" << true;
        QTest::newRow("5 customer accounts, documents") << 5 << 170 << 290 << "edt1" << true;
        QTest::newRow("6 customer accounts, purchases") << 6 << 95 << 290 << "edt2" << true;
        QTest::newRow("7 customer accounts, account") << 7 << 95 << 290 << "edt4" << true;
        QTest::newRow("8 sales search") << 8 << 95 << 10 << "edt1" << true;
        QTest::newRow("9 salesman statistics") << 9 << 90 << 130 << "edt1" << false;
        QTest::newRow("10 goods sales statistics") << 10 << 90 << 200 << "edt1" << false;
        QTest::newRow("11 by customer statistics") << 11 << 100 << 370 << "edt5" << false;
        QTest::newRow("outside the table") << 12 << -1 << -1 << "" << false;
    }

    // Same course as supplierOpeners, with two more checks: the caret position and the id handed
    // over through setCustomerId.
    void customerOpeners()
    {
        QFETCH(int, tag);
        QFETCH(int, top);
        QFETCH(int, left);
        QFETCH(QString, control);
        QFETCH(bool, caretToEnd);
        TestShop shop;
        addCustomers(shop);
        DataModule dm(&shop.db());
        StandInOpener opener;
        auto *picker = new CustomerPicker(&opener);
        picker->setOpener(CustomerPicker::Opener(tag));
        ui::setModalHook([&](QDialog *) {
            QCOMPARE(picker->objectName(), QStringLiteral("Form76"));
            if (top >= 0)
                QCOMPARE(picker->pos(), opener.pos() + QPoint(left, top));
            gridOf(picker)->setCurrentRow(rowWith(rowsOf(picker), QStringLiteral("khmc"), QStringLiteral("客户乙")));
            child<QPushButton>(picker, "Button3")->click();
        });
        QCOMPARE(ui::showModal(picker), int(QDialog::Accepted));
        if (control.isEmpty()) {
            QCOMPARE(opener.changed(), QStringList());
        } else {
            QCOMPARE(opener.changed(), QStringList{control});
            auto *box = opener.findChild<QLineEdit *>(control);
            QCOMPARE(box->text(), QStringLiteral("客户乙"));
            // 3 is the length of 客户乙, so the caret stands right after the last character.
            QCOMPARE(box->cursorPosition(), caretToEnd ? 3 : 0);
        }
        // Only opener 7 receives the customer's id besides the name. For the other numbers the
        // field must still hold its first value, which shows that the setter was not called.
        QCOMPARE(opener.customerId, tag == 7 ? QString::number(m_b) : QStringLiteral("unset"));
        QCOMPARE(dm.currentCustomerId, m_b);
    }

    void customerSearchAndClose()
    {
        TestShop shop;
        addCustomers(shop);
        DataModule dm(&shop.db());
        StandInOpener opener;
        auto *picker = new CustomerPicker(&opener);
        picker->setOpener(CustomerPicker::Opener::RetailSale);
        ui::setModalHook([&](QDialog *) {
            // The list is complete before anything is typed. The lower-case "khj" then matches the
            // code KHJ of the first customer only, and setText replaces the box text instead of
            // adding to it.
            QCOMPARE(rowsOf(picker)->rows(), shop.count(QStringLiteral("khxx")));
            QTest::keyClicks(child<QLineEdit>(picker, "edt1"), QStringLiteral("khj"));
            QCOMPARE(rowsOf(picker)->rows(), 1);
            child<QLineEdit>(picker, "edt1")->setText(QStringLiteral("乙"));
            QCOMPARE(rowsOf(picker)->value(0, QStringLiteral("khmc")).toString(), QStringLiteral("客户乙"));
            child<QPushButton>(picker, "btn1")->click(); // 退出
        });
        ui::showModal(picker);
        QCOMPARE(opener.changed(), QStringList());
        // A row was listed when the picker was left, yet the data module keeps the -1 it started
        // with.
        QCOMPARE(dm.currentCustomerId, qint64(-1));
    }

    void customerAddedFromThePicker()
    {
        TestShop shop;
        addCustomers(shop);
        // The text of a failed insert ends with this address, so it is stored before the dialog is
        // used.
        sys::Settings::setValue(sys::Settings::SupportAddress, QStringLiteral("help@shop.test"));
        DataModule dm(&shop.db());
        StandInOpener opener;
        auto *picker = new CustomerPicker(&opener);
        picker->setOpener(CustomerPicker::Opener::WholesaleSale);
        ui::setModalHook([&](QDialog *w) {
            // One open dialog goes through every outcome in turn: empty name, duplicate name, bad
            // balance, success and a database failure. Each step mends only what the previous one
            // refused, so each message has a single cause.
            if (auto *add = dialogNamed<CustomerPickerDialog>(w, "Form80")) {
                QCOMPARE(child<QLineEdit>(add, "edt5")->text(), QStringLiteral("0.00"));
                // Empty and duplicate names are refused.
                child<QPushButton>(add, "btn1")->click();
                QCOMPARE(shop.lastMessage(), QStringLiteral("客户名称不能为空，请重新填写。"));
                child<QLineEdit>(add, "edt1")->setText(QStringLiteral("客户甲"));
                child<QPushButton>(add, "btn1")->click();
                QCOMPARE(shop.lastMessage(), QStringLiteral("客户名称已存在，请重新填写。"));
                child<QLineEdit>(add, "edt1")->setText(QStringLiteral("客户丙"));
                // A comma is not taken as a decimal separator, so "7,5" is refused rather than
                // read as 7.5 or 75.
                child<QLineEdit>(add, "edt5")->setText(QStringLiteral("7,5"));
                child<QPushButton>(add, "btn1")->click();
                QCOMPARE(shop.lastMessage(), notNumber(QStringLiteral("期初应收")));
                // The refusal has to come before the insert, so no row with the new name may exist
                // yet.
                QCOMPARE(shop.count(QStringLiteral("khxx"), QStringLiteral("khmc = '客户丙'")), 0);
                child<QLineEdit>(add, "edt5")->setText(QStringLiteral("7.5"));
                child<QCheckBox>(add, "chk1")->setChecked(true);
                child<QPushButton>(add, "btn1")->click();
                QCOMPARE(child<QStatusBar>(add, "stat1")->currentMessage(), QStringLiteral("客户添加成功。"));
                QVERIFY(add->isVisible());
                QCOMPARE(child<QLineEdit>(add, "edt1")->text(), QStringLiteral("客户丙")); // still holds its text
                // As with suppliers, the picker's list is refreshed while the add dialog is still
                // open.
                QVERIFY(rowWith(rowsOf(picker), QStringLiteral("khmc"), QStringLiteral("客户丙")) >= 0);

                // A failing insert: the step's text, also in the status panel with the support address.
                shop.exec(QStringLiteral(
                    "CREATE TRIGGER boom BEFORE INSERT ON khxx BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
                // A fresh name is needed. 客户丙 is stored by now, so it would be refused as a
                // duplicate before the trigger could fire.
                child<QLineEdit>(add, "edt1")->setText(QStringLiteral("客户丁"));
                child<QCheckBox>(add, "chk1")->setChecked(false);
                child<QPushButton>(add, "btn1")->click();
                QCOMPARE(shop.lastMessage(), QStringLiteral("错误号: 0x800003"));
                QCOMPARE(child<QStatusBar>(add, "stat1")->currentMessage(),
                         QStringLiteral("客户添加失败，错误号: 0x800003 请将错误号发送至 help@shop.test"));
                QVERIFY(add->isVisible());
                child<QPushButton>(add, "btn2")->click();
                return;
            }
            child<QPushButton>(picker, "Button1")->click();
            // The current row is still the customer that was saved. The failed attempt with 客户丁
            // did not move it.
            QCOMPARE(rowsOf(picker)->value(gridOf(picker)->currentRow(), QStringLiteral("khmc")).toString(),
                     QStringLiteral("客户丙"));
            child<QPushButton>(picker, "Button3")->click();
        });
        ui::showModal(picker);
        QCOMPARE(opener.text(QStringLiteral("edt1")), QStringLiteral("客户丙"));
        // Ticking chk1 has to leave the new customer as the only row with mrkh set.
        QCOMPARE(shop.rows(QStringLiteral("SELECT khmc FROM khxx WHERE mrkh = 1")),
                 (QVector<QVariantList>{{QStringLiteral("客户丙")}}));
        // The code is built from the name, 客户丙 giving K, H, B, and the balance is stored as the
        // number 7.5.
        QCOMPARE(shop.rows(QStringLiteral("SELECT jm, lwje FROM khxx WHERE khmc = '客户丙'"))[0],
                 (QVariantList{QStringLiteral("KHB"), 7.5}));
    }

    void customerModifiedFromThePicker()
    {
        TestShop shop;
        addCustomers(shop);
        DataModule dm(&shop.db());
        StandInOpener opener;
        auto *picker = new CustomerPicker(&opener);
        picker->setOpener(CustomerPicker::Opener::RetailSale);
        // The checks on Form79 run only if that dialog appears. Counting it proves that they were
        // reached, and reached once.
        int dialogs = 0;
        ui::setModalHook([&](QDialog *w) {
            if (auto *edit = dialogNamed<CustomerPickerDialog>(w, "Form79")) {
                ++dialogs;
                QCOMPARE(child<QLineEdit>(edit, "edt1")->text(), QStringLiteral("客户乙"));
                QCOMPARE(child<QLineEdit>(edit, "edt2")->text(), QStringLiteral("李"));
                QCOMPARE(child<QLineEdit>(edit, "edt3")->text(), QStringLiteral("南路"));
                QCOMPARE(child<QLineEdit>(edit, "edt4")->text(), QStringLiteral("222"));
                QCOMPARE(child<QPlainTextEdit>(edit, "mmo1")->toPlainText(), QStringLiteral("乙"));
                QCOMPARE(child<QLineEdit>(edit, "edt5")->text(), QStringLiteral("7.25"));
                child<QLineEdit>(edit, "edt1")->setText(QStringLiteral("客户甲"));
                child<QPushButton>(edit, "btn1")->click();
                QCOMPARE(shop.lastMessage(), QStringLiteral("客户名称已存在，请重新填写。"));
                QVERIFY(edit->isVisible());
                // The refused duplicate leaves the dialog open, so the name can be replaced and
                // saved in the same session.
                child<QLineEdit>(edit, "edt1")->setText(QStringLiteral("新客户"));
                child<QCheckBox>(edit, "chk1")->setChecked(true);
                child<QPushButton>(edit, "btn1")->click();
                QVERIFY(!edit->isVisible()); // closes after the save
                return;
            }
            gridOf(picker)->setCurrentRow(rowWith(rowsOf(picker), QStringLiteral("khmc"), QStringLiteral("客户乙")));
            child<QPushButton>(picker, "Button2")->click();
            // The list was reloaded after the save and the renamed customer is still the current
            // row.
            QCOMPARE(rowsOf(picker)->value(gridOf(picker)->currentRow(), QStringLiteral("khmc")).toString(),
                     QStringLiteral("新客户"));
            // "修改" is disabled on an empty list.
            child<QLineEdit>(picker, "edt1")->setText(QStringLiteral("zzz"));
            QVERIFY(!child<QPushButton>(picker, "Button2")->isEnabled());
            // Emptying the box fills the list again, and the button has to follow the list in both
            // directions.
            child<QLineEdit>(picker, "edt1")->clear();
            QVERIFY(child<QPushButton>(picker, "Button2")->isEnabled());
            child<QPushButton>(picker, "btn1")->click();
        });
        ui::showModal(picker);
        QCOMPARE(dialogs, 1);
        // One query checks three effects of the save: the new name, the recomputed code XKH and
        // mrkh set on this row alone.
        QCOMPARE(shop.rows(QStringLiteral("SELECT khmc, jm FROM khxx WHERE mrkh = 1")),
                 (QVector<QVariantList>{{QStringLiteral("新客户"), QStringLiteral("XKH")}}));
    }

    // Uses the customer 普通客户 with id 11 that comes with the TestShop database, so nothing is
    // seeded. Its name box is locked, but the other fields can still be saved.
    void ordinaryCustomerKeepsItsNameInThePicker()
    {
        TestShop shop;
        DataModule dm(&shop.db());
        StandInOpener opener;
        auto *picker = new CustomerPicker(&opener);
        ui::setModalHook([&](QDialog *w) {
            if (auto *edit = dialogNamed<CustomerPickerDialog>(w, "Form79")) {
                QVERIFY(!child<QLineEdit>(edit, "edt1")->isEnabled());
                child<QLineEdit>(edit, "edt4")->setText(QStringLiteral("555"));
                // No click on btn2 is needed, because Form79 closes after a successful save.
                child<QPushButton>(edit, "btn1")->click();
                return;
            }
            gridOf(picker)->setCurrentRow(rowWith(rowsOf(picker), QStringLiteral("khmc"), QStringLiteral("普通客户")));
            child<QPushButton>(picker, "Button2")->click();
            child<QPushButton>(picker, "btn1")->click();
        });
        ui::showModal(picker);
        // Read by id, so a changed name would show up as a wrong value and not as a missing row.
        QCOMPARE(shop.rows(QStringLiteral("SELECT khmc, lxdh FROM khxx WHERE id = 11"))[0],
                 (QVariantList{QStringLiteral("普通客户"), QStringLiteral("555")}));
    }

    // A failed modify shows its step text and keeps the dialog with what was typed.
    void customerModifyFailureKeepsTheDialog()
    {
        TestShop shop;
        addCustomers(shop);
        DataModule dm(&shop.db());
        // The trigger fails only for the row that is to be named "boom". Updates of other rows go
        // through, so a save that changes them first has to undo that as well.
        shop.exec(QStringLiteral(
            "CREATE TRIGGER boom BEFORE UPDATE ON khxx WHEN NEW.khmc = 'boom' BEGIN SELECT RAISE(ABORT, 'x'); END"));
        // Taken after the seeding and before the dialog, as the state the failed save has to leave
        // unchanged.
        const QStringList before = shop.dump(QStringLiteral("khxx"));
        StandInOpener opener;
        auto *picker = new CustomerPicker(&opener);
        ui::setModalHook([&](QDialog *w) {
            if (auto *edit = dialogNamed<CustomerPickerDialog>(w, "Form79")) {
                child<QLineEdit>(edit, "edt1")->setText(QStringLiteral("boom"));
                // Ticking the box makes the save concern the flag as well as the row's own fields,
                // so the table comparison at the end covers both.
                child<QCheckBox>(edit, "chk1")->setChecked(true);
                child<QPushButton>(edit, "btn1")->click();
                // The number differs from the 0x800003 of a failed insert, so the message tells
                // which step went wrong.
                QCOMPARE(shop.lastMessage(), QStringLiteral("错误号: 0x790001"));
                QVERIFY(edit->isVisible());
                QCOMPARE(child<QLineEdit>(edit, "edt1")->text(), QStringLiteral("boom"));
                child<QPushButton>(edit, "btn2")->click();
                return;
            }
            gridOf(picker)->setCurrentRow(rowWith(rowsOf(picker), QStringLiteral("khmc"), QStringLiteral("客户甲")));
            child<QPushButton>(picker, "Button2")->click();
            child<QPushButton>(picker, "btn1")->click();
        });
        ui::showModal(picker);
        // Compares the whole table, not just the edited row, so a leftover change in another
        // customer would be found too.
        QCOMPARE(shop.dump(QStringLiteral("khxx")), before);
    }
};

// Supplies main() with the application object that the widgets need and runs the slots of
// TestPickers. The moc file has to be included after it because the Q_OBJECT classes are defined
// in this source file and not in a header.
QTEST_MAIN(TestPickers)
#include "tst_pickers.moc"
