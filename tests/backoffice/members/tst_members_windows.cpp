// The member windows driven headless: the member list and its dialogs, levels, points rule,
// top-up and the gift redemption window.
#include "backoffice/core/logic/data_module.h"
#include "backoffice/members/gift_redemption_window.h"
#include "backoffice/members/member_dialog.h"
#include "backoffice/members/member_level_dialog.h"
#include "backoffice/members/member_levels_window.h"
#include "backoffice/members/members_window.h"
#include "backoffice/members/points_rule_dialog.h"
#include "backoffice/members/top_up_dialog.h"
#include "common/password.h"
#include "common/session.h"
#include "common/ui/gift_quantity_dialog.h"
#include "platform/grid/datagrid.h"
#include "platform/grid/gridprint.h"
#include "platform/ui/modal.h"
#include "tests/backoffice/members/members_fixture.h"
#include "tests/support/ui/widgets.h"

#include <QAbstractProxyModel>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>
#include <QtTest>
#include <memory>
#include <vector>

using namespace membertest;
using testing::child;
using testing::TestShop;

namespace
{

// Acts on the windows shown modally, by class, and records which were shown.
class Modals
{
  public:
    // The hook captures this object, so the object must outlive every dialog shown through it. The
    // destructor installs an empty hook so that a later dialog does not call into a destroyed
    // object.
    Modals()
    {
        ui::setModalHook([this](QDialog *d) {
            const QByteArray name = d->metaObject()->className();
            // The name is recorded before a handler is looked up, so dialogs without a handler
            // appear in the list too. Tests that claim a window did not open depend on this.
            opened << QString::fromLatin1(name);
            // QHash::value returns a copy, or an empty function when the class has no handler. The
            // copy stays valid while it runs, even if a nested dialog comes through the same hook.
            if (const auto handler = handlers.value(name))
                handler(d);
        });
    }
    ~Modals() { ui::setModalHook({}); }
    // Registering again for the same class replaces the earlier handler, which is how a test
    // scripts the second opening of a dialog. The key is the exact runtime class name, so a
    // handler registered for a base class is not called for a derived dialog.
    template <class W> void on(std::function<void(W *)> act)
    {
        handlers.insert(W::staticMetaObject.className(), [act](QDialog *d) { act(qobject_cast<W *>(d)); });
    }
    QHash<QByteArray, std::function<void(QDialog *)>> handlers;
    QStringList opened;
};

// Everything a window test needs: the shop, the data module over its connection, an operator.
struct Fixture {
    Fixture()
    {
        standardShop(shop);
        // The operator text lives outside the fixture, so the destructor clears it to keep it out
        // of the next test. The stored rows are later expected to hold only 管理员, the part after
        // the colon.
        shop::setOperatorText(QStringLiteral("操作员:管理员"));
    }
    ~Fixture() { shop::setOperatorText({}); }
    // The order of these members matters. The data module takes the address of the shop's
    // connection, so the shop must be built first and destroyed last. The modals go first on the
    // way out, which removes the hook while the other two still exist.
    TestShop shop;
    DataModule dm{&shop.db()};
    Modals modals;
};

// The number of the member the member list stands on ("" when the list has no row).
QString currentMemberId(const MembersWindow *w)
{
    grid::DataGrid *members = child<grid::DataGrid>(w, "dbgrdh1");
    const int row = members->currentRow();
    // The member number is in column 0 of the grid's own model. A negative row means that no row
    // is current and gives an empty string.
    return row < 0 ? QString() : members->model()->index(row, 0).data().toString();
}

// Enter on the list's current row, as the user presses it.
void activateCurrentRow(grid::DataGrid *g)
{
    QTest::keyClick(g->view(), Qt::Key_Return);
}

// Returns the model row of the first exact match on the displayed text, or -1 when no row matches.
// The result is a model row, not a position on the screen.
int findRow(grid::DataGrid *g, int column, const QString &text)
{
    QAbstractItemModel *m = g->model();
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->index(r, column).data().toString() == text)
            return r;
    return -1;
}

// A failed check here returns only from this helper: Qt Test marks the test as failed, but by
// default the caller goes on. The last comparison confirms that the grid really stands on the
// member, since the tests then press buttons that act on the current row.
void selectMember(MembersWindow &w, const QString &id)
{
    grid::DataGrid *members = child<grid::DataGrid>(&w, "dbgrdh1");
    const int row = findRow(members, 0, id);
    QVERIFY(row >= 0);
    members->setCurrentRow(row);
    QCOMPARE(currentMemberId(&w), id);
}

// Looks the column up by its title, so the tests do not depend on column order. An unknown title
// gives a marker text that names it, which makes the failed comparison explain itself.
QString cell(grid::DataGrid *g, int row, const QString &title)
{
    QAbstractItemModel *m = g->model();
    for (int c = 0; c < m->columnCount(); ++c)
        if (m->headerData(c, Qt::Horizontal).toString() == title)
            return m->index(row, c).data().toString();
    return QStringLiteral("<no column %1>").arg(title);
}

// The position of a model row in the grid's view (the view may show the rows sorted).
QPoint cellCentre(grid::DataGrid *g, int modelRow)
{
    QTableView *v = g->view();
    const QModelIndex source = g->model()->index(modelRow, 1);
    QModelIndex shown = source;
    // When a proxy sits between the view and the grid's model, the same row may be shown
    // elsewhere, and without the mapping the click could hit another member or gift. If the view
    // uses the grid's model directly, the source index already fits.
    if (auto *proxy = qobject_cast<QAbstractProxyModel *>(v->model()); proxy && proxy->sourceModel() == g->model())
        shown = proxy->mapFromSource(source);
    // Scrolling has to come before measuring, because visualRect gives viewport coordinates and a
    // row scrolled out of sight would put the click outside the viewport.
    v->scrollTo(shown);
    return v->visualRect(shown).center();
}

// Clicks and double-clicks a row, as the user does.
void doubleClick(grid::DataGrid *g, int row)
{
    // The point is worked out once, so both mouse events land on the same spot. They go to the
    // viewport because the coordinates are relative to it and an item view takes its mouse input
    // there.
    const QPoint at = cellCentre(g, row);
    QTest::mouseClick(g->view()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(g->view()->viewport(), Qt::LeftButton, {}, at);
}

} // namespace

// Qt Test runs the private slots as separate tests, and a slot ending in _data supplies the rows
// for the slot it is named after. Each test builds its own fixture before its windows, so no rows
// carry over and the fixture outlives the windows. Dialog handlers run inside the click that opens
// the dialog, so the lines after the click already see what the handler did.
class TestMembersWindows : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    void windowsCarryTheirFormNames()
    {
        Fixture f;
        // This window stays outside the list below because the quantity dialog takes a reference
        // to it. Being declared first, it is destroyed after that dialog.
        GiftRedemptionWindow redemption;
        QCOMPARE(redemption.objectName(), QStringLiteral("F_zpdh"));
        std::vector<std::pair<std::unique_ptr<QDialog>, QString>> windows;
        windows.emplace_back(std::make_unique<MembersWindow>(), QStringLiteral("Form41"));
        windows.emplace_back(std::make_unique<MemberDialog>(MemberDialog::Mode::Add), QStringLiteral("Form121"));
        windows.emplace_back(std::make_unique<MemberLevelsWindow>(), QStringLiteral("Form122"));
        windows.emplace_back(std::make_unique<MemberLevelDialog>(MemberLevelDialog::Mode::Modify),
                             QStringLiteral("Form123"));
        windows.emplace_back(std::make_unique<PointsRuleDialog>(), QStringLiteral("Form124"));
        windows.emplace_back(std::make_unique<TopUpDialog>(), QStringLiteral("Form125"));
        windows.emplace_back(std::make_unique<GiftQuantityDialog>(redemption, GiftQuantityDialog::Mode::AddLine),
                             QStringLiteral("F_Form15"));
        for (const auto &[window, name] : windows)
            QCOMPARE(window->objectName(), name);
    }

    void memberListShowsLevelsAndFooters()
    {
        Fixture f;
        // Level 99 has no row in hyjbxx. Four members are stored but three are listed, so a member
        // with an unknown level does not appear and is not counted in the footer.
        addMember(f.shop, QStringLiteral("1009"), QStringLiteral("无级别"), QStringLiteral("99"), 0);
        MembersWindow w;
        grid::DataGrid *members = child<grid::DataGrid>(&w, "dbgrdh1");
        QAbstractItemModel *m = members->model();
        QCOMPARE(m->rowCount(), 3);
        QStringList titles;
        for (int c = 0; c < m->columnCount(); ++c)
            titles << m->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(titles, (QStringList{"会员编号", "会员名称", "会员级别", "会员积分", "帐户金额", "消费总额",
                                      "积分余额", "消费次数", "会员状态", "按积分升级", "使用期限", "加入日期",
                                      "到期日期", "联系电话", "备注"}));
        QCOMPARE(members->footerText(0), QStringLiteral("记录数: 3"));
        const int row = findRow(members, 0, QStringLiteral("1003"));
        // The row stores level 01 and a false state. The list shows the level's name and the word
        // 否 instead of those raw values.
        QCOMPARE(cell(members, row, QStringLiteral("会员级别")), QStringLiteral("银卡"));
        QCOMPARE(cell(members, row, QStringLiteral("会员状态")), QStringLiteral("否"));
        // The history period: this month up to today.
        QCOMPARE(child<QDateEdit>(&w, "dtp1")->date(), QDate(2026, 3, 1));
        // The tests run with today fixed at 15 March 2026, which puts the start of the period at 1
        // March. The dates expected in later tests rest on the same day.
        QCOMPARE(child<QDateEdit>(&w, "dtp2")->date(), QDate(2026, 3, 15));
    }

    void searchRunsOnEnter()
    {
        Fixture f;
        MembersWindow w;
        grid::DataGrid *members = child<grid::DataGrid>(&w, "dbgrdh1");
        // A part of the name is enough: 四 finds 李四 and nobody else.
        child<QLineEdit>(&w, "edt1")->setText(QStringLiteral("四"));
        QTest::keyClick(child<QLineEdit>(&w, "edt1"), Qt::Key_Return);
        QCOMPARE(members->model()->rowCount(), 1);
        QCOMPARE(currentMemberId(&w), QStringLiteral("1002"));
        QCOMPARE(members->footerText(0), QStringLiteral("记录数: 1"));
        // The same box also searches the numbers. 100 is part of 1001, 1002 and 1003, so all three
        // members come back.
        child<QLineEdit>(&w, "edt1")->setText(QStringLiteral("100"));
        child<QPushButton>(&w, "btn11")->click();
        QCOMPARE(members->model()->rowCount(), 3);
    }

    void failedQueriesShowTheirCodeAndLeaveEmptyLists()
    {
        Fixture f;
        MembersWindow w;
        grid::DataGrid *members = child<grid::DataGrid>(&w, "dbgrdh1");
        selectMember(w, QStringLiteral("1001"));
        // The history table is dropped first, while the list still stands on a member, so the
        // button has someone to query and the failure comes from the missing table alone.
        f.shop.db().execScript(QStringLiteral("DROP TABLE czxf"));
        child<QPushButton>(&w, "btn12")->click();
        QCOMPARE(f.shop.lastMessage(), QStringLiteral("Error Code: 0x410190"));
        QCOMPARE(child<grid::DataGrid>(&w, "dbgrdh2")->model()->rowCount(), 0);
        // The member list needs the level table as well, so its query now fails. The three rows
        // shown before must disappear instead of staying as stale data, which also leaves no
        // current member.
        f.shop.db().execScript(QStringLiteral("DROP TABLE hyjbxx"));
        child<QPushButton>(&w, "btn11")->click();
        QCOMPARE(f.shop.lastMessage(), QStringLiteral("Error Code: 0x41080"));
        QCOMPARE(members->model()->rowCount(), 0);
        QCOMPARE(members->footerText(0), QStringLiteral("记录数: 0"));
        QVERIFY(currentMemberId(&w).isEmpty());
    }

    void addingAMemberThroughItsDialog()
    {
        Fixture f;
        MembersWindow w;
        // Both flags start false, so the checks after the click fail as well if the dialog never
        // opened or its handler stopped early.
        bool stayedOpenOnRefusal = false;
        bool closedAfterSave = false;
        f.modals.on<MemberDialog>([&](MemberDialog *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("新增会员信息"));
            QCOMPARE(d->mode(), MemberDialog::Mode::Add);
            QCOMPARE(child<QLineEdit>(d, "edt3")->text(), QStringLiteral("500"));
            QVERIFY(child<QCheckBox>(d, "chk2")->isChecked());
            QVERIFY(child<QCheckBox>(d, "chk3")->isChecked());
            QVERIFY(!child<QCheckBox>(d, "chk1")->isChecked());
            QVERIFY(!child<QDateEdit>(d, "dtp2")->isEnabled());
            // The proposed end date is 30 days after 15 March: 16 days to the end of the month and
            // 14 in April. It stays locked until chk1 is ticked.
            QCOMPARE(child<QDateEdit>(d, "dtp2")->date(), QDate(2026, 4, 14));
            QCOMPARE(child<QComboBox>(d, "cbb1")->count(), 2);
            QVERIFY(child<QComboBox>(d, "cbb1")->currentText().isEmpty()); // no level until one is chosen
            child<QLineEdit>(d, "edt1")->setText(QStringLiteral("2001"));
            // Name and level are both missing at this click, yet only the name is reported. The
            // checks stop at the first problem, and the name comes before the level.
            child<QPushButton>(d, "btn1")->click(); // no name yet
            stayedOpenOnRefusal = d->isVisible();
            child<QLineEdit>(d, "edt2")->setText(QStringLiteral("赵六"));
            child<QPushButton>(d, "btn1")->click(); // no level yet
            // Combined with the earlier result, so that a dialog closing after either refusal
            // fails the test.
            stayedOpenOnRefusal = stayedOpenOnRefusal && d->isVisible();
            child<QComboBox>(d, "cbb1")->setCurrentText(QStringLiteral("金卡"));
            child<QLineEdit>(d, "edt4")->setText(QStringLiteral("abc"));
            child<QLineEdit>(d, "edt5")->setText(QStringLiteral("abc"));
            // Ticking chk1 unlocks the end date. The proposed 14 April is left as it is and must
            // arrive in dqrq.
            child<QCheckBox>(d, "chk1")->setChecked(true);
            QVERIFY(child<QDateEdit>(d, "dtp2")->isEnabled());
            child<QPushButton>(d, "btn1")->click();
            closedAfterSave = !d->isVisible();
        });
        child<QPushButton>(&w, "btn4")->click();
        QVERIFY(stayedOpenOnRefusal);
        QVERIFY(closedAfterSave);
        QCOMPARE(f.shop.shown.at(0).text, QStringLiteral("会员名称不能为空，请重新输入。"));
        QCOMPARE(f.shop.shown.at(1).text, QStringLiteral("请选择会员级别。"));
        QCOMPARE(f.shop.lastMessage(), QStringLiteral("会员信息保存成功。"));
        QCOMPARE(child<grid::DataGrid>(&w, "dbgrdh1")->model()->rowCount(), 4);
        const auto r = f.shop.rows(QStringLiteral("select jb, dqrq, mm from hyxx where id = '2001'"))[0];
        // The user picks the level by its name 金卡, and the row stores its key 02.
        QCOMPARE(r[0].toString(), QStringLiteral("02"));
        QCOMPARE(r[1].toString(), QStringLiteral("2026-04-14"));
        // The stored password is not compared with the typed text. CheckPassword decides whether
        // the two match, as the column does not have to hold the text itself.
        QVERIFY(CheckPassword(QStringLiteral("abc"), r[2].toString()).match);
    }

    void changingAMemberFillsTheDialogAndKeepsThePassword()
    {
        Fixture f;
        // Fills columns that addMember leaves unset or blank, before the window loads, so that the
        // dialog fields for them have something to show.
        f.shop.exec(QStringLiteral("update hyxx set dh = '555', bz = 'VIP', sr = '1980-02-03' where id = '1001'"));
        MembersWindow w;
        grid::DataGrid *members = child<grid::DataGrid>(&w, "dbgrdh1");
        selectMember(w, QStringLiteral("1001"));
        f.modals.on<MemberDialog>([&](MemberDialog *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("修改会员信息"));
            QCOMPARE(child<QLineEdit>(d, "edt1")->text(), QStringLiteral("1001"));
            // The number identifies the row being changed, so it cannot be edited here, and
            // neither can the joining date.
            QVERIFY(!child<QLineEdit>(d, "edt1")->isEnabled());
            QVERIFY(!child<QDateEdit>(d, "dtp1")->isEnabled());
            QCOMPARE(child<QDateEdit>(d, "dtp1")->date(), QDate(2026, 1, 2));
            QCOMPARE(child<QDateEdit>(d, "dtp3")->date(), QDate(1980, 2, 3));
            QCOMPARE(child<QLineEdit>(d, "edt2")->text(), QStringLiteral("张三"));
            QCOMPARE(child<QComboBox>(d, "cbb1")->currentText(), QStringLiteral("银卡"));
            QCOMPARE(child<QLineEdit>(d, "edt3")->text(), QStringLiteral("500"));
            QCOMPARE(child<QLineEdit>(d, "edt6")->text(), QStringLiteral("555"));
            QCOMPARE(child<QLineEdit>(d, "edt7")->text(), QStringLiteral("VIP"));
            // The stored password is not put into the field. Leaving the field empty when saving
            // keeps the old one, which the unchanged secret-hash shows further down.
            QVERIFY(child<QLineEdit>(d, "edt4")->text().isEmpty());
            child<QLineEdit>(d, "edt2")->setText(QStringLiteral("张三丰"));
            child<QPushButton>(d, "btn1")->click();
        });
        child<QPushButton>(&w, "btn3")->click();
        QCOMPARE(f.shop.lastMessage(), QStringLiteral("会员信息保存成功。"));
        QCOMPARE(f.shop.value(QStringLiteral("select mc from hyxx where id = '1001'")).toString(),
                 QStringLiteral("张三丰"));
        QCOMPARE(f.shop.value(QStringLiteral("select mm from hyxx where id = '1001'")).toString(),
                 QStringLiteral("secret-hash"));
        // The list stays on the member.
        QCOMPARE(currentMemberId(&w), QStringLiteral("1001"));
        QCOMPARE(cell(members, members->currentRow(), QStringLiteral("会员名称")), QStringLiteral("张三丰"));
    }

    // The member's password is stored as it will be checked: blanks around it are not part of
    // it, when adding and when changing; blanks only keep the stored password.
    void memberPasswordIsTrimmed()
    {
        Fixture f;
        MembersWindow w;
        f.modals.on<MemberDialog>([&](MemberDialog *d) {
            child<QLineEdit>(d, "edt1")->setText(QStringLiteral("2001"));
            child<QLineEdit>(d, "edt2")->setText(QStringLiteral("赵六"));
            child<QComboBox>(d, "cbb1")->setCurrentText(QStringLiteral("金卡"));
            // The password has six characters with its blanks and the confirmation has four. The
            // save still succeeds, so the two are compared after trimming.
            child<QLineEdit>(d, "edt4")->setText(QStringLiteral(" 1234 "));
            child<QLineEdit>(d, "edt5")->setText(QStringLiteral("1234"));
            // Six stars show that the field itself keeps the blanks while typing. They are removed
            // only when the dialog saves.
            QCOMPARE(child<QLineEdit>(d, "edt4")->displayText(), QStringLiteral("******"));
            child<QPushButton>(d, "btn1")->click();
        });
        child<QPushButton>(&w, "btn4")->click();
        QCOMPARE(f.shop.lastMessage(), QStringLiteral("会员信息保存成功。"));
        auto stored = [&](const char *id) {
            return f.shop.value(QStringLiteral("select mm from hyxx where id = :id"), {{QStringLiteral("id"), id}})
                .toString();
        };
        // The entry with blanks must match as well, so a member who types them at a later check is
        // not turned away.
        for (const QString &entered : {QStringLiteral("1234"), QStringLiteral(" 1234 ")})
            QVERIFY(CheckPassword(entered, stored("2001")).match);

        selectMember(w, QStringLiteral("1001"));
        f.modals.on<MemberDialog>([&](MemberDialog *d) {
            // Three blanks trim to nothing and the confirmation is empty, so this counts as no new
            // password and the stored one stays.
            child<QLineEdit>(d, "edt4")->setText(QStringLiteral("   "));
            child<QLineEdit>(d, "edt5")->clear();
            child<QPushButton>(d, "btn1")->click();
        });
        child<QPushButton>(&w, "btn3")->click();
        QCOMPARE(stored("1001"), QStringLiteral("secret-hash"));
        // Replaces the handler above for the next opening. The list still stands on 1001 after the
        // save, so the member need not be selected again.
        f.modals.on<MemberDialog>([&](MemberDialog *d) {
            // The blanks sit on different sides here, and both entries trim to 5678.
            child<QLineEdit>(d, "edt4")->setText(QStringLiteral("5678 "));
            child<QLineEdit>(d, "edt5")->setText(QStringLiteral(" 5678"));
            child<QPushButton>(d, "btn1")->click();
        });
        child<QPushButton>(&w, "btn3")->click();
        QVERIFY(CheckPassword(QStringLiteral("5678"), stored("1001")).match);
    }

    void deletingAsksFirst()
    {
        Fixture f;
        MembersWindow w;
        selectMember(w, QStringLiteral("1001"));
        // The shop gives this answer to the next question. Cancel must leave all three members in
        // place, and the same click with Ok then removes just this one.
        f.shop.answer = ui::Answer::Cancel;
        child<QPushButton>(&w, "btn2")->click();
        QCOMPARE(f.shop.lastMessage(), QStringLiteral("会员“张三”将被删除，确定吗？"));
        QCOMPARE(f.shop.count(QStringLiteral("hyxx")), 3);
        f.shop.answer = ui::Answer::Ok;
        child<QPushButton>(&w, "btn2")->click();
        QCOMPARE(f.shop.count(QStringLiteral("hyxx"), QStringLiteral("id = '1001'")), 0);
        QCOMPARE(child<grid::DataGrid>(&w, "dbgrdh1")->model()->rowCount(), 2);
    }

    void historyOfTheClickedMember()
    {
        Fixture f;
        // The top-up is booked through the logic directly, before the window exists, so the
        // history has one row to show. Its date, 15 March, lies within the default period.
        members::topUp(f.shop.db(), {QStringLiteral("1001"), QStringLiteral("张三"), 100, QStringLiteral("管理员"),
                                     QDate(2026, 3, 15)});
        MembersWindow w;
        grid::DataGrid *history = child<grid::DataGrid>(&w, "dbgrdh2");
        grid::DataGrid *members = child<grid::DataGrid>(&w, "dbgrdh1");
        const int row = findRow(members, 0, QStringLiteral("1001"));
        // A real mouse click is used because the click alone must load the history. The history
        // button is not pressed until the period changes.
        QTest::mouseClick(members->view()->viewport(), Qt::LeftButton, {}, cellCentre(members, row));
        QCOMPARE(child<QLabel>(&w, "lbl3")->text(), QStringLiteral("张三"));
        QCOMPARE(history->model()->rowCount(), 1);
        QCOMPARE(history->footerText(0), QStringLiteral("记录数: 1"));
        // A top-up appears in the history with the sign reversed: 100 paid in shows as -100 in
        // both columns, since money enters the account instead of being spent.
        QCOMPARE(cell(history, 0, QStringLiteral("消费金额")), QStringLiteral("-100"));
        QCOMPARE(cell(history, 0, QStringLiteral("帐户付款")), QStringLiteral("-100"));
        // A period without rows.
        child<QDateEdit>(&w, "dtp1")->setDate(QDate(2026, 1, 1));
        // The only row is dated 15 March, so January shows nothing for the same member.
        child<QDateEdit>(&w, "dtp2")->setDate(QDate(2026, 1, 31));
        child<QPushButton>(&w, "btn12")->click();
        QCOMPARE(history->model()->rowCount(), 0);
        QCOMPARE(history->footerText(0), QStringLiteral("记录数: 0"));
    }

    void memberListPrintsLandscape()
    {
        Fixture f;
        MembersWindow w;
        QVector<grid::PrintJob> jobs;
        // The hook takes the print job, so the test can inspect what would be printed.
        grid::GridPrint::setHook([&](const grid::PrintJob &job) { jobs << job; });
        child<QPushButton>(&w, "btn10")->click();
        // Cleared before the first comparison, because a failed comparison returns from the test
        // at once and would leave the hook holding a reference to the destroyed local list.
        grid::GridPrint::setHook({});
        QCOMPARE(jobs.size(), 1);
        QCOMPARE(jobs[0].title, QStringLiteral("会员信息表"));
        QVERIFY(jobs[0].landscape);
        QVERIFY(jobs[0].dateText.isEmpty());
        QCOMPARE(jobs[0].rightText, QStringLiteral("报表日期:") + grid::GridPrint::today());
        QCOMPARE(jobs[0].pageFooter, QStringLiteral("第 &[Page] / &[Pages] 页"));
        QCOMPARE(jobs[0].rows.size(), 3);
        // The printout has the same 15 columns as the list on screen, and the password is not one
        // of them.
        QCOMPARE(jobs[0].columns.size(), 15);
        QVERIFY(!jobs[0].columns.contains(QStringLiteral("mm")));
    }

    void topUpOfTheCurrentMember()
    {
        Fixture f;
        f.shop.exec(QStringLiteral("update hyxx set zhje = 30 where id = '1001'"));
        MembersWindow w;
        grid::DataGrid *members = child<grid::DataGrid>(&w, "dbgrdh1");
        selectMember(w, QStringLiteral("1001"));
        bool stayedOpen = false;
        f.modals.on<TopUpDialog>([&](TopUpDialog *d) {
            QCOMPARE(child<QLabel>(d, "lbl4")->text(), QStringLiteral("1001"));
            QCOMPARE(child<QLabel>(d, "lbl5")->text(), QStringLiteral("张三"));
            QCOMPARE(child<QLabel>(d, "lbl6")->text(), QStringLiteral("30"));
            QCOMPARE(child<QLineEdit>(d, "edt1")->text(), QStringLiteral("0"));
            // The amount is still the proposed 0, which is refused, and the dialog stays open for
            // another try.
            child<QPushButton>(d, "btn1")->click();
            stayedOpen = d->isVisible();
            child<QLineEdit>(d, "edt1")->setText(QStringLiteral("100"));
            child<QPushButton>(d, "btn1")->click();
        });
        child<QPushButton>(&w, "btn8")->click();
        QVERIFY(stayedOpen);
        QCOMPARE(f.shop.shown.at(0).text, QStringLiteral("输入金额不正确，请重新输入。"));
        // The balance of 30 plus the 100 paid in gives 130, so the amount is added to the balance
        // and does not replace it.
        QCOMPARE(f.shop.value(QStringLiteral("select zhje from hyxx where id = '1001'")).toDouble(), 130.0);
        QCOMPARE(f.shop.value(QStringLiteral("select czy from czxf")).toString(), QStringLiteral("管理员"));
        // The cash account starts at 0, so the 100 here is exactly this top-up. One save therefore
        // changes the member, the history and the cash account together.
        QCOMPARE(f.shop.value(QStringLiteral("select zje from yhzh where kmmc = '现金'")).toDouble(), 100.0);
        QCOMPARE(cell(members, members->currentRow(), QStringLiteral("帐户金额")), QStringLiteral("130"));
    }

    void topUpWithoutAMemberIsRefused()
    {
        Fixture f;
        MembersWindow w;
        // A search that finds nobody empties the list, so the top-up button is pressed with no
        // current member.
        child<QLineEdit>(&w, "edt1")->setText(QStringLiteral("没有这个人"));
        child<QPushButton>(&w, "btn11")->click();
        QCOMPARE(child<grid::DataGrid>(&w, "dbgrdh1")->model()->rowCount(), 0);
        f.modals.on<TopUpDialog>([&](TopUpDialog *d) {
            QVERIFY(child<QLabel>(d, "lbl4")->text().isEmpty());
            // The amount is valid, so the missing member is the only reason left for the refusal.
            child<QLineEdit>(d, "edt1")->setText(QStringLiteral("100"));
            child<QPushButton>(d, "btn1")->click();
            QVERIFY(d->isVisible());
        });
        child<QPushButton>(&w, "btn8")->click();
        QCOMPARE(f.shop.lastMessage(), QStringLiteral("没有选择会员，不能续费。"));
        // The refusal must come before anything is written: no history row, no row in xjyh, and
        // the cash account still at 0.
        QCOMPARE(f.shop.count(QStringLiteral("czxf")), 0);
        QCOMPARE(f.shop.count(QStringLiteral("xjyh")), 0);
        QCOMPARE(f.shop.value(QStringLiteral("select zje from yhzh where kmmc = '现金'")).toDouble(), 0.0);
    }

    void levelListAndItsDialog()
    {
        Fixture f;
        MembersWindow w;
        int levelsAfterSave = 0;
        bool rateRefusedAndOpen = false;
        // Dialogs nest here. The add button opens the level dialog, whose handler below runs to
        // its end inside that click, so the row count read afterwards includes the new level.
        f.modals.on<MemberLevelsWindow>([&](MemberLevelsWindow *l) {
            grid::DataGrid *levels = child<grid::DataGrid>(l, "dbgrdh1");
            QCOMPARE(levels->model()->rowCount(), 2);
            QCOMPARE(levels->footerText(0), QStringLiteral("记录数: 2"));
            levels->setCurrentRow(findRow(levels, 0, QStringLiteral("01")));
            child<QPushButton>(l, "btn2")->click(); // used by two members
            child<QPushButton>(l, "btn4")->click();
            levelsAfterSave = levels->model()->rowCount();
        });
        f.modals.on<MemberLevelDialog>([&](MemberLevelDialog *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("新增会员级别"));
            QCOMPARE(child<QLineEdit>(d, "edt3")->text(), QStringLiteral("0.0"));
            child<QLineEdit>(d, "edt1")->setText(QStringLiteral("03"));
            child<QLineEdit>(d, "edt2")->setText(QStringLiteral("钻石卡"));
            child<QLineEdit>(d, "edt4")->setText(QStringLiteral("501"));
            child<QLineEdit>(d, "edt5")->setText(QStringLiteral("1000"));
            // The rate is still the proposed 0.0, and this is refused. Zero itself is therefore
            // not accepted, although the message speaks of 0 to 1.
            child<QPushButton>(d, "btn1")->click();
            rateRefusedAndOpen = d->isVisible();
            child<QLineEdit>(d, "edt3")->setText(QStringLiteral("0.8"));
            child<QPushButton>(d, "btn1")->click();
        });
        child<QPushButton>(&w, "btn5")->click();
        QVERIFY(f.modals.opened.contains(QStringLiteral("MemberLevelDialog")));
        QStringList texts;
        for (const ui::Shown &s : f.shop.shown)
            texts << s.text;
        // The order of the texts is part of the test. The question comes before the check for
        // members using the level, and that check counts 1001 and the disabled 1003, which makes
        // two.
        QCOMPARE(texts, (QStringList{"“银卡”将被删除，确定吗？", "该级别下还有 2 位会员，不能删除。",
                                     "请在 0 到 1 之间选择折扣率。", "会员级别保存成功。"}));
        QVERIFY(rateRefusedAndOpen);
        // Two levels from the fixture and the new one, so the level list is reloaded while its
        // window is still open.
        QCOMPARE(levelsAfterSave, 3);
        QCOMPARE(f.shop.value(QStringLiteral("select zkl from hyjbxx where jbid = '03'")).toDouble(), 0.8);
    }

    void changingALevelFillsTheDialog()
    {
        Fixture f;
        // The levels window is used on its own and is never shown. Its rows are already loaded
        // once it is constructed.
        MemberLevelsWindow l;
        grid::DataGrid *levels = child<grid::DataGrid>(&l, "dbgrdh1");
        levels->setCurrentRow(findRow(levels, 0, QStringLiteral("02")));
        f.modals.on<MemberLevelDialog>([&](MemberLevelDialog *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("修改会员级别"));
            QVERIFY(!child<QLineEdit>(d, "edt1")->isEnabled());
            QCOMPARE(child<QLineEdit>(d, "edt1")->text(), QStringLiteral("02"));
            QCOMPARE(child<QLineEdit>(d, "edt2")->text(), QStringLiteral("金卡"));
            QCOMPARE(child<QLineEdit>(d, "edt3")->text(), QStringLiteral("0.9"));
            QCOMPARE(child<QLineEdit>(d, "edt4")->text(), QStringLiteral("101"));
            QCOMPARE(child<QLineEdit>(d, "edt5")->text(), QStringLiteral("500"));
            child<QLineEdit>(d, "edt2")->setText(QStringLiteral("黄金卡"));
            child<QPushButton>(d, "btn1")->click();
        });
        child<QPushButton>(&l, "btn3")->click();
        // After the save the list still stands on level 02 and shows the new name, so it was
        // reloaded without losing its place.
        QCOMPARE(cell(levels, levels->currentRow(), QStringLiteral("级别名称")), QStringLiteral("黄金卡"));
    }

    void pointsRuleIsFilledAndSaved()
    {
        Fixture f;
        MembersWindow w;
        // With no row in jfsz the dialog opens with an empty field. The save below must then work
        // without an existing row to update.
        f.shop.exec(QStringLiteral("delete from jfsz"));
        f.modals.on<PointsRuleDialog>([&](PointsRuleDialog *d) {
            QVERIFY(child<QLineEdit>(d, "edt1")->text().isEmpty());
            child<QPushButton>(d, "btn1")->click();
            QVERIFY(d->isVisible());
            child<QLineEdit>(d, "edt1")->setText(QStringLiteral("15"));
            child<QCheckBox>(d, "chk1")->setChecked(true);
            child<QPushButton>(d, "btn1")->click();
        });
        child<QPushButton>(&w, "btn6")->click();
        QCOMPARE(f.shop.shown.at(0).text, QStringLiteral("积分消费金额不能为空，请重新输入。"));
        // Joining both values in SQL checks them in one comparison. The amount reads 15.0 in the
        // table, while the dialog shows it again as 15.
        QCOMPARE(f.shop.value(QStringLiteral("select mfje || '/' || yelj from jfsz")).toString(),
                 QStringLiteral("15.0/1"));
        f.modals.on<PointsRuleDialog>([&](PointsRuleDialog *d) {
            QCOMPARE(child<QLineEdit>(d, "edt1")->text(), QStringLiteral("15"));
            QVERIFY(child<QCheckBox>(d, "chk1")->isChecked());
        });
        child<QPushButton>(&w, "btn6")->click();
    }

    void disabledMemberCannotOpenTheRedemption_data()
    {
        QTest::addColumn<QString>("member");
        // A script run after the member is selected and before the button is pressed; an empty one
        // changes nothing.
        QTest::addColumn<QString>("sabotage");
        QTest::addColumn<QStringList>("messages");
        const QString disabled = QStringLiteral("该会员已被禁用不能进行赠品兑换。");
        QTest::newRow("disabled card") << "1003"
                                       << "" << QStringList{disabled};
        // Member 1001 is enabled, but with the table renamed its state cannot be read. The error
        // is shown first and then the member is treated as disabled, so a failed query never opens
        // the window.
        QTest::newRow("card state unreadable counts as disabled")
            << "1001"
            << "ALTER TABLE hyxx RENAME TO hyxx_away" << QStringList{"Error Code: 0x410256", disabled};
    }
    void disabledMemberCannotOpenTheRedemption()
    {
        QFETCH(QString, member);
        QFETCH(QString, sabotage);
        QFETCH(QStringList, messages);
        Fixture f;
        MembersWindow w;
        selectMember(w, member);
        if (!sabotage.isEmpty())
            f.shop.db().execScript(sabotage);
        // Drops messages shown while the test was being set up, so the comparison covers this
        // click alone.
        f.shop.clearShown();
        child<QPushButton>(&w, "btn9")->click();
        QStringList texts;
        for (const ui::Shown &s : f.shop.shown)
            texts << s.text;
        QCOMPARE(texts, messages);
        // Windows without a handler are recorded too, so a missing name proves that the window was
        // not shown.
        QVERIFY(!f.modals.opened.contains(QStringLiteral("GiftRedemptionWindow")));
    }

    void redeemingGiftsForTheCurrentMember()
    {
        Fixture f;
        MembersWindow w;
        grid::DataGrid *members = child<grid::DataGrid>(&w, "dbgrdh1");
        selectMember(w, QStringLiteral("1001"));
        QString firstNumber;
        // The quantity dialog opens from within the redemption window's handler, when the gift is
        // double-clicked. Its handler must therefore be registered before the button that starts
        // everything is pressed.
        f.modals.on<GiftQuantityDialog>([](GiftQuantityDialog *q) {
            QCOMPARE(child<QLabel>(q, "lbl2")->text(), QStringLiteral("兑换赠品：保温杯"));
            child<QLineEdit>(q, "edt1")->setText(QStringLiteral("2"));
            child<QPushButton>(q, "btn1")->click();
        });
        f.modals.on<GiftRedemptionWindow>([&](GiftRedemptionWindow *z) {
            grid::DataGrid *gifts = child<grid::DataGrid>(z, "dbgrdh1");
            QCOMPARE(child<QLabel>(z, "lbl2")->text(), QStringLiteral("1001"));
            QCOMPARE(child<QLabel>(z, "lbl6")->text(), QStringLiteral("张三"));
            QCOMPARE(child<QLabel>(z, "lbl8")->text(), QStringLiteral("银卡"));
            QCOMPARE(child<QLabel>(z, "lbl9")->text(), QStringLiteral("500"));
            // Kept because the window takes a new number after a completed redemption, while the
            // stored rows must carry the one shown first.
            firstNumber = child<QLabel>(z, "lbl3")->text();
            QCOMPARE(firstNumber, QStringLiteral("DH260315102030045"));
            QCOMPARE(gifts->model()->rowCount(), 3);
            QCOMPARE(gifts->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("序号"));
            // Column 0 holds the running number, so the gift is looked up by its id in column 1.
            doubleClick(gifts, findRow(gifts, 1, QStringLiteral("G1")));
            QCOMPARE(child<QTreeWidget>(z, "lv1")->topLevelItemCount(), 1);
            // Two pieces at 50 points each make 100.
            QCOMPARE(child<QLabel>(z, "lbl15")->text(), QStringLiteral("100"));
            QCOMPARE(child<QLabel>(z, "lbl18")->text(), QStringLiteral("2"));
            // Completing the redemption prepares the window for the next one: points go from 500
            // to 400, the chosen lines and totals are emptied, and the stock of G1 falls from 5 to
            // 3. The window stays open throughout.
            child<QPushButton>(z, "btn3")->click();
            QCOMPARE(child<QLabel>(z, "lbl9")->text(), QStringLiteral("400"));
            QVERIFY(child<QLabel>(z, "lbl3")->text() != firstNumber);
            QCOMPARE(child<QTreeWidget>(z, "lv1")->topLevelItemCount(), 0);
            QVERIFY(child<QLabel>(z, "lbl15")->text().isEmpty());
            QCOMPARE(cell(gifts, findRow(gifts, 1, QStringLiteral("G1")), QStringLiteral("赠品数量")),
                     QStringLiteral("3"));
        });
        child<QPushButton>(&w, "btn9")->click();
        // The question is the last text shown, so a successful redemption adds no message of its
        // own.
        QCOMPARE(f.shop.lastMessage(), QStringLiteral("确认兑换赠品吗？"));
        // The single row carries the first number, the member, the day, 2 pieces, 100 points, the
        // remark and the operator.
        QCOMPARE(f.shop.dump(QStringLiteral("dhd")),
                 QStringList{firstNumber + QStringLiteral("|1001|2026-03-15|2|100|积分兑换赠品|管理员")});
        QCOMPARE(
            f.shop.count(QStringLiteral("dhzp"), QStringLiteral("dhid = :id"), {{QStringLiteral("id"), firstNumber}}),
            1);
        QCOMPARE(f.shop.value(QStringLiteral("select zpsl from zpxx where zpid = 'G1'")).toDouble(), 3.0);
        // The list shows the points after the redemption.
        QCOMPARE(cell(members, members->currentRow(), QStringLiteral("会员积分")), QStringLiteral("400"));
    }

    void pointsShortAreRefusedAndTheLinesKept()
    {
        Fixture f;
        MembersWindow w;
        selectMember(w, QStringLiteral("1002"));
        // The quantity is accepted as proposed, which is one piece.
        f.modals.on<GiftQuantityDialog>([](GiftQuantityDialog *q) { child<QPushButton>(q, "btn1")->click(); });
        f.modals.on<GiftRedemptionWindow>([&](GiftRedemptionWindow *z) {
            grid::DataGrid *gifts = child<grid::DataGrid>(z, "dbgrdh1");
            gifts->setCurrentRow(findRow(gifts, 1, QStringLiteral("G2")));
            // Choosing a gift that costs too many points is still allowed. The points are checked
            // only when the redemption is completed, and the refusal keeps the line so that the
            // user can adjust it.
            activateCurrentRow(gifts);
            child<QPushButton>(z, "btn3")->click();
            QCOMPARE(child<QTreeWidget>(z, "lv1")->topLevelItemCount(), 1);
        });
        // Taken before the window opens. The comparison afterwards shows that the refusal took
        // neither stock nor points.
        const QStringList before = snapshot(f.shop, {QStringLiteral("zpxx"), QStringLiteral("hyxx")});
        child<QPushButton>(&w, "btn9")->click();
        const ui::Shown last = f.shop.shown.last();
        // One G2 costs 100 points and the member has 99, so a shortfall of a single point is
        // enough to refuse.
        QCOMPARE(last.text, QStringLiteral("本次赠品兑换需要积分100，当前会员积分为99，不能完成兑换。"));
        QCOMPARE(last.caption, QStringLiteral("会员客户"));
        QCOMPARE(last.icon, ui::Icon::Error);
        QCOMPARE(snapshot(f.shop, {QStringLiteral("zpxx"), QStringLiteral("hyxx")}), before);
        QCOMPARE(f.shop.count(QStringLiteral("dhd")), 0);
    }

    void ordinaryCustomerAndLineEditing()
    {
        Fixture f;
        GiftRedemptionWindow z;
        QTreeWidget *chosen = child<QTreeWidget>(&z, "lv1");
        grid::DataGrid *gifts = child<grid::DataGrid>(&z, "dbgrdh1");
        QString quantityShown;
        // The handler captures this variable by reference, so a new value here changes what the
        // next opening of the dialog types in.
        QString nextQuantity = QStringLiteral("3");
        f.modals.on<GiftQuantityDialog>([&](GiftQuantityDialog *q) {
            quantityShown = child<QLineEdit>(q, "edt1")->text();
            child<QLineEdit>(q, "edt1")->setText(nextQuantity);
            child<QPushButton>(q, "btn1")->click();
        });
        z.show();
        // An ordinary customer has no member number, so the input is locked and the points show 0.
        // Only gifts that cost no points can be completed this way.
        child<QCheckBox>(&z, "chk1")->click();
        QVERIFY(!child<QLineEdit>(&z, "edt1")->isEnabled());
        QCOMPARE(child<QLabel>(&z, "lbl9")->text(), QStringLiteral("0"));
        child<QPushButton>(&z, "btn4")->click(); // all gifts
        QCOMPARE(gifts->model()->rowCount(), 3);
        // 袋 is part of 购物袋, so the search leaves G0 as the only row.
        child<QLineEdit>(&z, "edt2")->setText(QStringLiteral("袋"));
        QTest::keyClick(child<QLineEdit>(&z, "edt2"), Qt::Key_Return);
        QCOMPARE(gifts->model()->rowCount(), 1);
        gifts->setCurrentRow(0);
        activateCurrentRow(gifts);
        QCOMPARE(child<QLabel>(&z, "lbl18")->text(), QStringLiteral("3"));
        // Raising the quantity is checked against the stock too.
        chosen->setCurrentItem(chosen->topLevelItem(0));
        // The stock of G0 is 20, so 21 is refused by one piece and the line keeps its 3.
        nextQuantity = QStringLiteral("21");
        child<QPushButton>(&z, "btn2")->click();
        // When a line is edited, the dialog opens with the line's present quantity instead of a
        // fresh proposal.
        QCOMPARE(quantityShown, QStringLiteral("3"));
        QCOMPARE(f.shop.lastMessage(), QStringLiteral("赠品数量不足以兑换，请调整。"));
        QCOMPARE(chosen->topLevelItem(0)->text(3), QStringLiteral("3"));
        nextQuantity = QStringLiteral("4");
        child<QPushButton>(&z, "btn2")->click();
        QCOMPARE(child<QLabel>(&z, "lbl18")->text(), QStringLiteral("4"));
        child<QPushButton>(&z, "btn3")->click();
        // The member column is empty, 4 pieces are stored, and 4 times 0 points gives 0. The stock
        // falls from 20 to 16.
        QCOMPARE(f.shop.value(QStringLiteral("select hy || '|' || sl || '|' || jf from dhd")).toString(),
                 QStringLiteral("|4.0|0.0"));
        QCOMPARE(f.shop.value(QStringLiteral("select zpsl from zpxx where zpid = 'G0'")).toDouble(), 16.0);
    }

    void removingALineAsksFirst()
    {
        Fixture f;
        GiftRedemptionWindow z;
        QTreeWidget *chosen = child<QTreeWidget>(&z, "lv1");
        grid::DataGrid *gifts = child<grid::DataGrid>(&z, "dbgrdh1");
        f.modals.on<GiftQuantityDialog>([](GiftQuantityDialog *q) { child<QPushButton>(q, "btn1")->click(); });
        // The member is looked up by a direct call here, without typing the number into the field.
        z.lookUpMember(QStringLiteral("1001"));
        z.show();
        gifts->setCurrentRow(findRow(gifts, 1, QStringLiteral("G1")));
        activateCurrentRow(gifts);
        // Choosing the same gift again adds a second line and does not merge into the first. Two
        // lines of one piece at 50 points make 100.
        activateCurrentRow(gifts);
        QCOMPARE(child<QLabel>(&z, "lbl15")->text(), QStringLiteral("100"));
        chosen->setCurrentItem(chosen->topLevelItem(1));
        f.shop.answer = ui::Answer::Cancel;
        child<QPushButton>(&z, "btn1")->click();
        QCOMPARE(f.shop.lastMessage(), QStringLiteral("确认删除当前赠品吗？"));
        QCOMPARE(chosen->topLevelItemCount(), 2);
        f.shop.answer = ui::Answer::Ok;
        child<QPushButton>(&z, "btn1")->click();
        QCOMPARE(chosen->topLevelItemCount(), 1);
        // One line of 50 points is left, so the totals are recalculated after the removal.
        QCOMPARE(child<QLabel>(&z, "lbl15")->text(), QStringLiteral("50"));
        QCOMPARE(child<QLabel>(&z, "lbl18")->text(), QStringLiteral("1"));
    }

    void lookingUpMembers_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("gifts");
        QTest::newRow("member") << "1001"
                                << ""
                                << "张三" << 3;
        // An unknown number clears the name and offers no gifts.
        QTest::newRow("unknown") << "4040"
                                 << "会员信息不存在，请检查。"
                                 << "" << 0;
        // A disabled member's name is still shown with the refusal, but no gifts are offered.
        QTest::newRow("disabled") << "1003"
                                  << "该会员已被禁用。"
                                  << "王五" << 0;
    }
    void lookingUpMembers()
    {
        QFETCH(QString, id);
        QFETCH(QString, message);
        QFETCH(QString, name);
        QFETCH(int, gifts);
        Fixture f;
        // A fourth gift with a stock of 0. The valid member must still see only three, which shows
        // that sold-out gifts are left out.
        f.shop.exec(QStringLiteral("insert into zpxx (zpid, zpmc, jm, zpjf, zpsl) values ('G8', '售罄', '', 5, 0)"));
        GiftRedemptionWindow z;
        child<QLineEdit>(&z, "edt1")->setText(id);
        QTest::keyClick(child<QLineEdit>(&z, "edt1"), Qt::Key_Return);
        // For the valid member the expected text is empty, so a successful lookup shows no
        // message.
        QCOMPARE(f.shop.lastMessage(), message);
        QCOMPARE(child<QLabel>(&z, "lbl6")->text(), name);
        // Gifts in stock only.
        QCOMPARE(child<grid::DataGrid>(&z, "dbgrdh1")->model()->rowCount(), gifts);
    }
};

// The test class is defined in this source file, so the code moc generates for it has to be
// included after the class.
QTEST_MAIN(TestMembersWindows)
#include "tst_members_windows.moc"
