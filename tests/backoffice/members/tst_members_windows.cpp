// The member windows driven headless: the member list and its dialogs, levels, points rule,
// top-up and the gift redemption window.
#include "backoffice/core/data_module.h"
#include "backoffice/members/member_level_dialog.h"
#include "backoffice/members/gift_redemption_window.h"
#include "backoffice/members/member_dialog.h"
#include "backoffice/members/members_window.h"
#include "backoffice/members/top_up_dialog.h"
#include "backoffice/members/member_levels_window.h"
#include "backoffice/members/points_rule_dialog.h"
#include "common/password.h"
#include "common/session.h"
#include "platform/grid/datagrid.h"
#include "platform/grid/gridprint.h"
#include "platform/ui/modal.h"
#include "tests/backoffice/members/members_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>
#include <QAbstractProxyModel>
#include <QtTest>

using namespace membertest;
using testing::TestShop;

namespace {

// Acts on the windows shown modally, by class, and records which were shown.
class Modals {
public:
    Modals()
    {
        ui::setModalHook([this](QDialog *d) {
            const QByteArray name = d->metaObject()->className();
            opened << QString::fromLatin1(name);
            if (const auto handler = handlers.value(name))
                handler(d);
        });
    }
    ~Modals() { ui::setModalHook({}); }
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
        shop::setOperatorText(QStringLiteral("操作员:管理员"));
    }
    ~Fixture() { shop::setOperatorText({}); }
    TestShop shop;
    DataModule dm{&shop.db()};
    Modals modals;
};

int findRow(grid::DataGrid *g, int column, const QString &text)
{
    QAbstractItemModel *m = g->model();
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->index(r, column).data().toString() == text)
            return r;
    return -1;
}

void selectMember(MembersWindow &w, const QString &id)
{
    const int row = findRow(w.dbgrdh1, 0, id);
    QVERIFY(row >= 0);
    w.dbgrdh1->setCurrentRow(row);
    QCOMPARE(w.currentMemberId(), id);
}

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
    if (auto *proxy = qobject_cast<QAbstractProxyModel *>(v->model()); proxy && proxy->sourceModel() == g->model())
        shown = proxy->mapFromSource(source);
    v->scrollTo(shown);
    return v->visualRect(shown).center();
}

// Clicks and double-clicks a row, as the user does.
void doubleClick(grid::DataGrid *g, int row)
{
    const QPoint at = cellCentre(g, row);
    QTest::mouseClick(g->view()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(g->view()->viewport(), Qt::LeftButton, {}, at);
}

} // namespace

class TestMembersWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void memberListShowsLevelsAndFooters()
    {
        Fixture f;
        addMember(f.shop, QStringLiteral("1009"), QStringLiteral("无级别"), QStringLiteral("99"), 0);
        MembersWindow w;
        QAbstractItemModel *m = w.dbgrdh1->model();
        QCOMPARE(m->rowCount(), 3);
        QStringList titles;
        for (int c = 0; c < m->columnCount(); ++c)
            titles << m->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(titles, (QStringList{"会员编号", "会员名称", "会员级别", "会员积分", "帐户金额", "消费总额", "积分余额",
                                      "消费次数", "会员状态", "按积分升级", "使用期限", "加入日期", "到期日期",
                                      "联系电话", "备注"}));
        QCOMPARE(w.dbgrdh1->footerText(0), QStringLiteral("记录数: 3"));
        const int row = findRow(w.dbgrdh1, 0, QStringLiteral("1003"));
        QCOMPARE(cell(w.dbgrdh1, row, QStringLiteral("会员级别")), QStringLiteral("银卡"));
        QCOMPARE(cell(w.dbgrdh1, row, QStringLiteral("会员状态")), QStringLiteral("否"));
        // The history period: this month up to today.
        QCOMPARE(w.dtp1->date(), QDate(2026, 3, 1));
        QCOMPARE(w.dtp2->date(), QDate(2026, 3, 15));
    }

    void searchRunsOnEnter()
    {
        Fixture f;
        MembersWindow w;
        w.edt1->setText(QStringLiteral("四"));
        QTest::keyClick(w.edt1, Qt::Key_Return);
        QCOMPARE(w.dbgrdh1->model()->rowCount(), 1);
        QCOMPARE(w.currentMemberId(), QStringLiteral("1002"));
        QCOMPARE(w.dbgrdh1->footerText(0), QStringLiteral("记录数: 1"));
        w.edt1->setText(QStringLiteral("100"));
        w.btn11->click();
        QCOMPARE(w.dbgrdh1->model()->rowCount(), 3);
    }

    void failedQueriesShowTheirCodeAndLeaveEmptyLists()
    {
        Fixture f;
        MembersWindow w;
        selectMember(w, QStringLiteral("1001"));
        f.shop.db().execScript(QStringLiteral("DROP TABLE czxf"));
        w.btn12->click();
        QCOMPARE(f.shop.lastMessage(), QStringLiteral("Error Code: 0x410190"));
        QCOMPARE(w.dbgrdh2->model()->rowCount(), 0);
        f.shop.db().execScript(QStringLiteral("DROP TABLE hyjbxx"));
        w.btn11->click();
        QCOMPARE(f.shop.lastMessage(), QStringLiteral("Error Code: 0x41080"));
        QCOMPARE(w.dbgrdh1->model()->rowCount(), 0);
        QCOMPARE(w.dbgrdh1->footerText(0), QStringLiteral("记录数: 0"));
        QVERIFY(w.currentMemberId().isEmpty());
    }

    void addingAMemberThroughItsDialog()
    {
        Fixture f;
        MembersWindow w;
        bool stayedOpenOnRefusal = false;
        bool closedAfterSave = false;
        f.modals.on<MemberDialog>([&](MemberDialog *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("新增会员信息"));
            QCOMPARE(d->Tag, 0);
            QCOMPARE(d->edt3->text(), QStringLiteral("500"));
            QVERIFY(d->chk2->isChecked());
            QVERIFY(d->chk3->isChecked());
            QVERIFY(!d->chk1->isChecked());
            QVERIFY(!d->dtp2->isEnabled());
            QCOMPARE(d->dtp2->date(), QDate(2026, 4, 14));
            QCOMPARE(d->cbb1->count(), 2);
            QVERIFY(d->cbb1->currentText().isEmpty()); // no level until one is chosen
            d->edt1->setText(QStringLiteral("2001"));
            d->btn1->click(); // no name yet
            stayedOpenOnRefusal = d->isVisible();
            d->edt2->setText(QStringLiteral("赵六"));
            d->btn1->click(); // no level yet
            stayedOpenOnRefusal = stayedOpenOnRefusal && d->isVisible();
            d->cbb1->setCurrentText(QStringLiteral("金卡"));
            d->edt4->setText(QStringLiteral("abc"));
            d->edt5->setText(QStringLiteral("abc"));
            d->chk1->setChecked(true);
            QVERIFY(d->dtp2->isEnabled());
            d->btn1->click();
            closedAfterSave = !d->isVisible();
        });
        w.btn4->click();
        QVERIFY(stayedOpenOnRefusal);
        QVERIFY(closedAfterSave);
        QCOMPARE(f.shop.shown.at(0).text, QStringLiteral("会员名称不能为空，请重新输入。"));
        QCOMPARE(f.shop.shown.at(1).text, QStringLiteral("请选择会员级别。"));
        QCOMPARE(f.shop.lastMessage(), QStringLiteral("会员信息保存成功。"));
        QCOMPARE(w.dbgrdh1->model()->rowCount(), 4);
        const auto r = f.shop.rows(QStringLiteral("select jb, dqrq, mm from hyxx where id = '2001'"))[0];
        QCOMPARE(r[0].toString(), QStringLiteral("02"));
        QCOMPARE(r[1].toString(), QStringLiteral("2026-04-14"));
        QVERIFY(CheckPassword(QStringLiteral("abc"), r[2].toString()).match);
    }

    void changingAMemberFillsTheDialogAndKeepsThePassword()
    {
        Fixture f;
        f.shop.exec(QStringLiteral("update hyxx set dh = '555', bz = 'VIP', sr = '1980-02-03' where id = '1001'"));
        MembersWindow w;
        selectMember(w, QStringLiteral("1001"));
        f.modals.on<MemberDialog>([&](MemberDialog *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("修改会员信息"));
            QCOMPARE(d->edt1->text(), QStringLiteral("1001"));
            QVERIFY(!d->edt1->isEnabled());
            QVERIFY(!d->dtp1->isEnabled());
            QCOMPARE(d->dtp1->date(), QDate(2026, 1, 2));
            QCOMPARE(d->dtp3->date(), QDate(1980, 2, 3));
            QCOMPARE(d->edt2->text(), QStringLiteral("张三"));
            QCOMPARE(d->cbb1->currentText(), QStringLiteral("银卡"));
            QCOMPARE(d->edt3->text(), QStringLiteral("500"));
            QCOMPARE(d->edt6->text(), QStringLiteral("555"));
            QCOMPARE(d->edt7->text(), QStringLiteral("VIP"));
            QVERIFY(d->edt4->text().isEmpty());
            d->edt2->setText(QStringLiteral("张三丰"));
            d->btn1->click();
        });
        w.btn3->click();
        QCOMPARE(f.shop.lastMessage(), QStringLiteral("会员信息保存成功。"));
        QCOMPARE(f.shop.value(QStringLiteral("select mc from hyxx where id = '1001'")).toString(),
                 QStringLiteral("张三丰"));
        QCOMPARE(f.shop.value(QStringLiteral("select mm from hyxx where id = '1001'")).toString(),
                 QStringLiteral("secret-hash"));
        // The list stays on the member.
        QCOMPARE(w.currentMemberId(), QStringLiteral("1001"));
        QCOMPARE(cell(w.dbgrdh1, w.dbgrdh1->currentRow(), QStringLiteral("会员名称")), QStringLiteral("张三丰"));
    }

    void deletingAsksFirst()
    {
        Fixture f;
        MembersWindow w;
        selectMember(w, QStringLiteral("1001"));
        f.shop.answer = ui::Answer::Cancel;
        w.btn2->click();
        QCOMPARE(f.shop.lastMessage(), QStringLiteral("会员“张三”将被删除，确定吗？"));
        QCOMPARE(f.shop.count(QStringLiteral("hyxx")), 3);
        f.shop.answer = ui::Answer::Ok;
        w.btn2->click();
        QCOMPARE(f.shop.count(QStringLiteral("hyxx"), QStringLiteral("id = '1001'")), 0);
        QCOMPARE(w.dbgrdh1->model()->rowCount(), 2);
    }

    void historyOfTheClickedMember()
    {
        Fixture f;
        members::topUp(f.shop.db(), {QStringLiteral("1001"), QStringLiteral("张三"), 100, QStringLiteral("管理员"),
                                     QDate(2026, 3, 15)});
        MembersWindow w;
        const int row = findRow(w.dbgrdh1, 0, QStringLiteral("1001"));
        QTest::mouseClick(w.dbgrdh1->view()->viewport(), Qt::LeftButton, {}, cellCentre(w.dbgrdh1, row));
        QCOMPARE(w.lbl3->text(), QStringLiteral("张三"));
        QCOMPARE(w.dbgrdh2->model()->rowCount(), 1);
        QCOMPARE(w.dbgrdh2->footerText(0), QStringLiteral("记录数: 1"));
        QCOMPARE(cell(w.dbgrdh2, 0, QStringLiteral("消费金额")), QStringLiteral("-100"));
        QCOMPARE(cell(w.dbgrdh2, 0, QStringLiteral("帐户付款")), QStringLiteral("-100"));
        // A period without rows.
        w.dtp1->setDate(QDate(2026, 1, 1));
        w.dtp2->setDate(QDate(2026, 1, 31));
        w.btn12->click();
        QCOMPARE(w.dbgrdh2->model()->rowCount(), 0);
        QCOMPARE(w.dbgrdh2->footerText(0), QStringLiteral("记录数: 0"));
    }

    void memberListPrintsLandscape()
    {
        Fixture f;
        MembersWindow w;
        QVector<grid::PrintJob> jobs;
        grid::GridPrint::setHook([&](const grid::PrintJob &job) { jobs << job; });
        w.btn10->click();
        grid::GridPrint::setHook({});
        QCOMPARE(jobs.size(), 1);
        QCOMPARE(jobs[0].title, QStringLiteral("会员信息表"));
        QVERIFY(jobs[0].landscape);
        QVERIFY(jobs[0].dateText.isEmpty());
        QCOMPARE(jobs[0].rightText, QStringLiteral("报表日期:") + grid::GridPrint::today());
        QCOMPARE(jobs[0].pageFooter, QStringLiteral("第 &[Page] / &[Pages] 页"));
        QCOMPARE(jobs[0].rows.size(), 3);
        QCOMPARE(jobs[0].columns.size(), 15);
        QVERIFY(!jobs[0].columns.contains(QStringLiteral("mm")));
    }

    void topUpOfTheCurrentMember()
    {
        Fixture f;
        f.shop.exec(QStringLiteral("update hyxx set zhje = 30 where id = '1001'"));
        MembersWindow w;
        selectMember(w, QStringLiteral("1001"));
        bool stayedOpen = false;
        f.modals.on<TopUpDialog>([&](TopUpDialog *d) {
            QCOMPARE(d->lbl4->text(), QStringLiteral("1001"));
            QCOMPARE(d->lbl5->text(), QStringLiteral("张三"));
            QCOMPARE(d->lbl6->text(), QStringLiteral("30"));
            QCOMPARE(d->edt1->text(), QStringLiteral("0"));
            d->btn1->click();
            stayedOpen = d->isVisible();
            d->edt1->setText(QStringLiteral("100"));
            d->btn1->click();
        });
        w.btn8->click();
        QVERIFY(stayedOpen);
        QCOMPARE(f.shop.shown.at(0).text, QStringLiteral("输入金额不正确，请重新输入。"));
        QCOMPARE(f.shop.value(QStringLiteral("select zhje from hyxx where id = '1001'")).toDouble(), 130.0);
        QCOMPARE(f.shop.value(QStringLiteral("select czy from czxf")).toString(), QStringLiteral("管理员"));
        QCOMPARE(f.shop.value(QStringLiteral("select zje from yhzh where kmmc = '现金'")).toDouble(), 100.0);
        QCOMPARE(cell(w.dbgrdh1, w.dbgrdh1->currentRow(), QStringLiteral("帐户金额")), QStringLiteral("130"));
    }

    void topUpWithoutAMemberIsRefused()
    {
        Fixture f;
        MembersWindow w;
        w.edt1->setText(QStringLiteral("没有这个人"));
        w.btn11->click();
        QCOMPARE(w.dbgrdh1->model()->rowCount(), 0);
        f.modals.on<TopUpDialog>([&](TopUpDialog *d) {
            QVERIFY(d->lbl4->text().isEmpty());
            d->edt1->setText(QStringLiteral("100"));
            d->btn1->click();
            QVERIFY(d->isVisible());
        });
        w.btn8->click();
        QCOMPARE(f.shop.lastMessage(), QStringLiteral("没有选择会员，不能续费。"));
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
        f.modals.on<MemberLevelsWindow>([&](MemberLevelsWindow *l) {
            QCOMPARE(l->dbgrdh1->model()->rowCount(), 2);
            QCOMPARE(l->dbgrdh1->footerText(0), QStringLiteral("记录数: 2"));
            l->dbgrdh1->setCurrentRow(findRow(l->dbgrdh1, 0, QStringLiteral("01")));
            l->btn2->click(); // used by two members
            l->btn4->click();
            levelsAfterSave = l->dbgrdh1->model()->rowCount();
        });
        f.modals.on<MemberLevelDialog>([&](MemberLevelDialog *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("新增会员级别"));
            QCOMPARE(d->edt3->text(), QStringLiteral("0.0"));
            d->edt1->setText(QStringLiteral("03"));
            d->edt2->setText(QStringLiteral("钻石卡"));
            d->edt4->setText(QStringLiteral("501"));
            d->edt5->setText(QStringLiteral("1000"));
            d->btn1->click();
            rateRefusedAndOpen = d->isVisible();
            d->edt3->setText(QStringLiteral("0.8"));
            d->btn1->click();
        });
        w.btn5->click();
        QVERIFY(f.modals.opened.contains(QStringLiteral("MemberLevelDialog")));
        QStringList texts;
        for (const ui::Shown &s : f.shop.shown)
            texts << s.text;
        QCOMPARE(texts, (QStringList{"“银卡”将被删除，确定吗？", "该级别下还有 2 位会员，不能删除。",
                                     "请在 0 到 1 之间选择折扣率。", "会员级别保存成功。"}));
        QVERIFY(rateRefusedAndOpen);
        QCOMPARE(levelsAfterSave, 3);
        QCOMPARE(f.shop.value(QStringLiteral("select zkl from hyjbxx where jbid = '03'")).toDouble(), 0.8);
    }

    void changingALevelFillsTheDialog()
    {
        Fixture f;
        MemberLevelsWindow l;
        l.dbgrdh1->setCurrentRow(findRow(l.dbgrdh1, 0, QStringLiteral("02")));
        f.modals.on<MemberLevelDialog>([&](MemberLevelDialog *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("修改会员级别"));
            QVERIFY(!d->edt1->isEnabled());
            QCOMPARE(d->edt1->text(), QStringLiteral("02"));
            QCOMPARE(d->edt2->text(), QStringLiteral("金卡"));
            QCOMPARE(d->edt3->text(), QStringLiteral("0.9"));
            QCOMPARE(d->edt4->text(), QStringLiteral("101"));
            QCOMPARE(d->edt5->text(), QStringLiteral("500"));
            d->edt2->setText(QStringLiteral("黄金卡"));
            d->btn1->click();
        });
        l.btn3->click();
        QCOMPARE(cell(l.dbgrdh1, l.dbgrdh1->currentRow(), QStringLiteral("级别名称")), QStringLiteral("黄金卡"));
    }

    void pointsRuleIsFilledAndSaved()
    {
        Fixture f;
        MembersWindow w;
        f.shop.exec(QStringLiteral("delete from jfsz"));
        f.modals.on<PointsRuleDialog>([&](PointsRuleDialog *d) {
            QVERIFY(d->edt1->text().isEmpty());
            d->btn1->click();
            QVERIFY(d->isVisible());
            d->edt1->setText(QStringLiteral("15"));
            d->chk1->setChecked(true);
            d->btn1->click();
        });
        w.btn6->click();
        QCOMPARE(f.shop.shown.at(0).text, QStringLiteral("积分消费金额不能为空，请重新输入。"));
        QCOMPARE(f.shop.value(QStringLiteral("select mfje || '/' || yelj from jfsz")).toString(),
                 QStringLiteral("15.0/1"));
        f.modals.on<PointsRuleDialog>([&](PointsRuleDialog *d) {
            QCOMPARE(d->edt1->text(), QStringLiteral("15"));
            QVERIFY(d->chk1->isChecked());
        });
        w.btn6->click();
    }

    void disabledMemberCannotOpenTheRedemption_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("sabotage");
        QTest::addColumn<QStringList>("messages");
        const QString disabled = QStringLiteral("该会员已被禁用不能进行赠品兑换。");
        QTest::newRow("disabled card") << "1003" << "" << QStringList{disabled};
        QTest::newRow("card state unreadable counts as disabled")
            << "1001" << "ALTER TABLE hyxx RENAME TO hyxx_away" << QStringList{"Error Code: 0x410256", disabled};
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
        f.shop.clearShown();
        w.btn9->click();
        QStringList texts;
        for (const ui::Shown &s : f.shop.shown)
            texts << s.text;
        QCOMPARE(texts, messages);
        QVERIFY(!f.modals.opened.contains(QStringLiteral("GiftRedemptionWindow")));
    }

    void redeemingGiftsForTheCurrentMember()
    {
        Fixture f;
        MembersWindow w;
        selectMember(w, QStringLiteral("1001"));
        QString firstNumber;
        f.modals.on<GiftQuantityDialog>([](GiftQuantityDialog *q) {
            QCOMPARE(q->lbl2->text(), QStringLiteral("兑换赠品：保温杯"));
            q->edt1->setText(QStringLiteral("2"));
            q->btn1->click();
        });
        f.modals.on<GiftRedemptionWindow>([&](GiftRedemptionWindow *z) {
            QCOMPARE(z->lbl2->text(), QStringLiteral("1001"));
            QCOMPARE(z->lbl6->text(), QStringLiteral("张三"));
            QCOMPARE(z->lbl8->text(), QStringLiteral("银卡"));
            QCOMPARE(z->lbl9->text(), QStringLiteral("500"));
            firstNumber = z->lbl3->text();
            QCOMPARE(firstNumber, QStringLiteral("DH260315102030045"));
            QCOMPARE(z->dbgrdh1->model()->rowCount(), 3);
            QCOMPARE(z->dbgrdh1->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("序号"));
            doubleClick(z->dbgrdh1, findRow(z->dbgrdh1, 1, QStringLiteral("G1")));
            QCOMPARE(z->lv1->topLevelItemCount(), 1);
            QCOMPARE(z->lbl15->text(), QStringLiteral("100"));
            QCOMPARE(z->lbl18->text(), QStringLiteral("2"));
            z->btn3->click();
            QCOMPARE(z->lbl9->text(), QStringLiteral("400"));
            QVERIFY(z->lbl3->text() != firstNumber);
            QCOMPARE(z->lv1->topLevelItemCount(), 0);
            QVERIFY(z->lbl15->text().isEmpty());
            QCOMPARE(cell(z->dbgrdh1, findRow(z->dbgrdh1, 1, QStringLiteral("G1")), QStringLiteral("赠品数量")),
                     QStringLiteral("3"));
        });
        w.btn9->click();
        QCOMPARE(f.shop.lastMessage(), QStringLiteral("确认兑换赠品吗？"));
        QCOMPARE(f.shop.dump(QStringLiteral("dhd")),
                 QStringList{firstNumber + QStringLiteral("|1001|2026-03-15|2|100|积分兑换赠品|管理员")});
        QCOMPARE(f.shop.count(QStringLiteral("dhzp"), QStringLiteral("dhid = :id"), {{QStringLiteral("id"), firstNumber}}),
                 1);
        QCOMPARE(f.shop.value(QStringLiteral("select zpsl from zpxx where zpid = 'G1'")).toDouble(), 3.0);
        // The list shows the points after the redemption.
        QCOMPARE(cell(w.dbgrdh1, w.dbgrdh1->currentRow(), QStringLiteral("会员积分")), QStringLiteral("400"));
    }

    void pointsShortAreRefusedAndTheLinesKept()
    {
        Fixture f;
        MembersWindow w;
        selectMember(w, QStringLiteral("1002"));
        f.modals.on<GiftQuantityDialog>([](GiftQuantityDialog *q) { q->btn1->click(); });
        f.modals.on<GiftRedemptionWindow>([&](GiftRedemptionWindow *z) {
            z->dbgrdh1->setCurrentRow(findRow(z->dbgrdh1, 1, QStringLiteral("G2")));
            z->dbgrdh1DblClick();
            z->btn3->click();
            QCOMPARE(z->lv1->topLevelItemCount(), 1);
        });
        const QStringList before = snapshot(f.shop, {QStringLiteral("zpxx"), QStringLiteral("hyxx")});
        w.btn9->click();
        const ui::Shown last = f.shop.shown.last();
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
        QString quantityShown;
        QString nextQuantity = QStringLiteral("3");
        f.modals.on<GiftQuantityDialog>([&](GiftQuantityDialog *q) {
            quantityShown = q->edt1->text();
            q->edt1->setText(nextQuantity);
            q->btn1->click();
        });
        z.show();
        z.chk1->click();
        QVERIFY(!z.edt1->isEnabled());
        QCOMPARE(z.lbl9->text(), QStringLiteral("0"));
        z.btn4->click(); // all gifts
        QCOMPARE(z.dbgrdh1->model()->rowCount(), 3);
        z.edt2->setText(QStringLiteral("袋"));
        QTest::keyClick(z.edt2, Qt::Key_Return);
        QCOMPARE(z.dbgrdh1->model()->rowCount(), 1);
        z.dbgrdh1->setCurrentRow(0);
        z.dbgrdh1DblClick();
        QCOMPARE(z.lbl18->text(), QStringLiteral("3"));
        // Raising the quantity is checked against the stock too.
        z.lv1->setCurrentItem(z.lv1->topLevelItem(0));
        nextQuantity = QStringLiteral("21");
        z.btn2->click();
        QCOMPARE(quantityShown, QStringLiteral("3"));
        QCOMPARE(f.shop.lastMessage(), QStringLiteral("赠品数量不足以兑换，请调整。"));
        QCOMPARE(z.lv1->topLevelItem(0)->text(3), QStringLiteral("3"));
        nextQuantity = QStringLiteral("4");
        z.btn2->click();
        QCOMPARE(z.lbl18->text(), QStringLiteral("4"));
        z.btn3->click();
        QCOMPARE(f.shop.value(QStringLiteral("select hy || '|' || sl || '|' || jf from dhd")).toString(),
                 QStringLiteral("|4.0|0.0"));
        QCOMPARE(f.shop.value(QStringLiteral("select zpsl from zpxx where zpid = 'G0'")).toDouble(), 16.0);
    }

    void removingALineAsksFirst()
    {
        Fixture f;
        GiftRedemptionWindow z;
        f.modals.on<GiftQuantityDialog>([](GiftQuantityDialog *q) { q->btn1->click(); });
        z.edt1->setText(QStringLiteral("1001"));
        z.memberLookup();
        z.show();
        z.dbgrdh1->setCurrentRow(findRow(z.dbgrdh1, 1, QStringLiteral("G1")));
        z.dbgrdh1DblClick();
        z.dbgrdh1DblClick();
        QCOMPARE(z.lbl15->text(), QStringLiteral("100"));
        z.lv1->setCurrentItem(z.lv1->topLevelItem(1));
        f.shop.answer = ui::Answer::Cancel;
        z.btn1->click();
        QCOMPARE(f.shop.lastMessage(), QStringLiteral("确认删除当前赠品吗？"));
        QCOMPARE(z.lv1->topLevelItemCount(), 2);
        f.shop.answer = ui::Answer::Ok;
        z.btn1->click();
        QCOMPARE(z.lv1->topLevelItemCount(), 1);
        QCOMPARE(z.lbl15->text(), QStringLiteral("50"));
        QCOMPARE(z.lbl18->text(), QStringLiteral("1"));
    }

    void lookingUpMembers_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("gifts");
        QTest::newRow("member") << "1001" << "" << "张三" << 3;
        QTest::newRow("unknown") << "4040" << "会员信息不存在，请检查。" << "" << 0;
        QTest::newRow("disabled") << "1003" << "该会员已被禁用。" << "王五" << 0;
    }
    void lookingUpMembers()
    {
        QFETCH(QString, id);
        QFETCH(QString, message);
        QFETCH(QString, name);
        QFETCH(int, gifts);
        Fixture f;
        f.shop.exec(QStringLiteral("insert into zpxx (zpid, zpmc, jm, zpjf, zpsl) values ('G8', '售罄', '', 5, 0)"));
        GiftRedemptionWindow z;
        z.edt1->setText(id);
        QTest::keyClick(z.edt1, Qt::Key_Return);
        QCOMPARE(f.shop.lastMessage(), message);
        QCOMPARE(z.lbl6->text(), name);
        // Gifts in stock only.
        QCOMPARE(z.dbgrdh1->model()->rowCount(), gifts);
    }
};

QTEST_MAIN(TestMembersWindows)
#include "tst_members_windows.moc"
