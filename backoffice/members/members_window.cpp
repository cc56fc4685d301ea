#include "backoffice/members/members_window.h"
#include "backoffice/core/data_module.h"
#include "backoffice/members/gift_redemption_window.h"
#include "backoffice/members/member_dialog.h"
#include "backoffice/members/top_up_dialog.h"
#include "backoffice/members/member_levels_window.h"
#include "backoffice/members/points_rule_dialog.h"
#include "backoffice/members/members_save.h"
#include "backoffice/members/members_ui.h"
#include "common/gift_quantity_dialog.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/rowsmodel.h"
#include "platform/grid/datagrid.h"
#include "platform/grid/gridprint.h"
#include "platform/sys/clock.h"
#include "platform/ui/modal.h"
#include "platform/ui/msg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Shows the yes/no columns of a list as "是" / "否".
class FlagColumns : public QIdentityProxyModel {
public:
    FlagColumns(db::RowsModel *source, const QStringList &flags, QObject *parent)
        : QIdentityProxyModel(parent), m_rows(source), m_flags(flags)
    {
        setSourceModel(source);
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (m_flags.contains(m_rows->columnName(index.column()), Qt::CaseInsensitive)) {
            if (role == Qt::TextAlignmentRole)
                return int(Qt::AlignCenter);
            if (role == Qt::DisplayRole) {
                const QVariant v = QIdentityProxyModel::data(index, Qt::EditRole);
                if (v.isNull())
                    return {};
                return v.toLongLong() != 0 ? QStringLiteral("是") : QStringLiteral("否");
            }
        }
        return QIdentityProxyModel::data(index, role);
    }

private:
    db::RowsModel *m_rows;
    QStringList m_flags;
};

QString errorText(const char *code) { return QStringLiteral("Error Code: ") + QLatin1String(code); }

void setupGrid(grid::DataGrid *g)
{
    QFont font(QStringLiteral("Tahoma"), 9);
    g->view()->setFont(font);
    g->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->view()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSortable(true);
}

} // namespace

MembersWindow::MembersWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form41"));
    setWindowTitle(QStringLiteral("会员管理"));
    resize(980, 640);

    pnl1 = new QWidget(this);
    pnl1->setObjectName(QStringLiteral("pnl1"));
    btn4 = members::pictureButton(pnl1, QStringLiteral("btn4"), QStyle::SP_FileDialogNewFolder, QStringLiteral("新增会员"));
    btn3 = members::pictureButton(pnl1, QStringLiteral("btn3"), QStyle::SP_FileDialogDetailedView,
                                  QStringLiteral("修改会员"));
    btn2 = members::pictureButton(pnl1, QStringLiteral("btn2"), QStyle::SP_TrashIcon, QStringLiteral("删除会员"));
    btn5 = members::pictureButton(pnl1, QStringLiteral("btn5"), QStyle::SP_FileDialogListView,
                                  QStringLiteral("会员级别"));
    btn6 = members::pictureButton(pnl1, QStringLiteral("btn6"), QStyle::SP_FileDialogInfoView,
                                  QStringLiteral("积分设置"));
    btn8 = members::pictureButton(pnl1, QStringLiteral("btn8"), QStyle::SP_ArrowUp, QStringLiteral("会员续费"));
    btn9 = members::pictureButton(pnl1, QStringLiteral("btn9"), QStyle::SP_DialogApplyButton,
                                  QStringLiteral("赠品兑换"));
    btn10 = members::pictureButton(pnl1, QStringLiteral("btn10"), QStyle::SP_FileIcon, QStringLiteral("打印"));
    btn1 = members::pictureButton(pnl1, QStringLiteral("btn1"), QStyle::SP_DialogCloseButton, QStringLiteral("关闭"));
    auto *panel = new QHBoxLayout(pnl1);
    for (QPushButton *b : {btn4, btn3, btn2, btn5, btn6, btn8, btn9, btn10, btn1})
        panel->addWidget(b);
    panel->addStretch(1);

    grp1 = new QGroupBox(this);
    grp1->setObjectName(QStringLiteral("grp1"));
    lbl1 = new QLabel(QStringLiteral("输入会员编号或名称查询："), grp1);
    lbl1->setObjectName(QStringLiteral("lbl1"));
    edt1 = new QLineEdit(grp1);
    edt1->setObjectName(QStringLiteral("edt1"));
    btn11 = new QPushButton(QStringLiteral("查询"), grp1);
    btn11->setObjectName(QStringLiteral("btn11"));
    btn11->setAutoDefault(false);
    auto *search = new QHBoxLayout(grp1);
    search->addWidget(lbl1);
    search->addWidget(edt1, 1);
    search->addWidget(btn11);

    dbgrdh1 = new grid::DataGrid(this);
    dbgrdh1->setObjectName(QStringLiteral("dbgrdh1"));
    setupGrid(dbgrdh1);

    lbl2 = new QLabel(QStringLiteral("会员消费明细："), this);
    lbl2->setObjectName(QStringLiteral("lbl2"));
    lbl3 = new QLabel(this);
    lbl3->setObjectName(QStringLiteral("lbl3"));
    lbl4 = new QLabel(QStringLiteral("查询时间："), this);
    lbl4->setObjectName(QStringLiteral("lbl4"));
    dtp1 = new QDateEdit(this);
    dtp1->setObjectName(QStringLiteral("dtp1"));
    dtp2 = new QDateEdit(this);
    dtp2->setObjectName(QStringLiteral("dtp2"));
    for (QDateEdit *d : {dtp1, dtp2}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    btn12 = new QPushButton(QStringLiteral("查询"), this);
    btn12->setObjectName(QStringLiteral("btn12"));
    btn12->setAutoDefault(false);
    auto *history = new QHBoxLayout;
    history->addWidget(lbl2);
    history->addWidget(lbl3);
    history->addStretch(1);
    history->addWidget(lbl4);
    history->addWidget(dtp1);
    history->addWidget(new QLabel(QStringLiteral("至"), this));
    history->addWidget(dtp2);
    history->addWidget(btn12);

    dbgrdh2 = new grid::DataGrid(this);
    dbgrdh2->setObjectName(QStringLiteral("dbgrdh2"));
    setupGrid(dbgrdh2);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pnl1);
    layout->addWidget(grp1);
    layout->addWidget(dbgrdh1, 3);
    layout->addLayout(history);
    layout->addWidget(dbgrdh2, 2);

    connect(btn1, &QPushButton::clicked, this, &MembersWindow::btn1Click);
    connect(btn2, &QPushButton::clicked, this, &MembersWindow::btn2Click);
    connect(btn3, &QPushButton::clicked, this, &MembersWindow::btn3Click);
    connect(btn4, &QPushButton::clicked, this, &MembersWindow::btn4Click);
    connect(btn5, &QPushButton::clicked, this, &MembersWindow::btn5Click);
    connect(btn6, &QPushButton::clicked, this, &MembersWindow::btn6Click);
    connect(btn8, &QPushButton::clicked, this, &MembersWindow::btn8Click);
    connect(btn9, &QPushButton::clicked, this, &MembersWindow::btn9Click);
    connect(btn10, &QPushButton::clicked, this, &MembersWindow::btn10Click);
    connect(btn11, &QPushButton::clicked, this, &MembersWindow::btn11Click);
    connect(edt1, &QLineEdit::returnPressed, this, &MembersWindow::btn11Click);
    connect(btn12, &QPushButton::clicked, this, &MembersWindow::btn12Click);
    connect(dbgrdh1->view(), &QTableView::clicked, this, &MembersWindow::dbgrdh1CellClick);

    // FormCreate: the member list, and the history of this month.
    db::Connection &c = DataModule::instance()->connection();
    uniqry1 = std::make_unique<db::Query>(c);
    uniqry2 = std::make_unique<db::Query>(c, members::historySql());
    openMembers(false);
    m_members = new db::RowsModel(uniqry1.get(), this);
    const QStringList memberColumns{QStringLiteral("id"),   QStringLiteral("mc"),   QStringLiteral("jbmc"),
                                    QStringLiteral("jf"),   QStringLiteral("zhje"), QStringLiteral("zje"),
                                    QStringLiteral("ye"),   QStringLiteral("cs"),   QStringLiteral("zt"),
                                    QStringLiteral("sj"),   QStringLiteral("qx"),   QStringLiteral("jrrq"),
                                    QStringLiteral("dqrq"), QStringLiteral("dh"),   QStringLiteral("bz")};
    const QStringList memberTitles{QStringLiteral("会员编号"), QStringLiteral("会员名称"), QStringLiteral("会员级别"),
                                   QStringLiteral("会员积分"), QStringLiteral("帐户金额"), QStringLiteral("消费总额"),
                                   QStringLiteral("积分余额"), QStringLiteral("消费次数"), QStringLiteral("会员状态"),
                                   QStringLiteral("按积分升级"), QStringLiteral("使用期限"), QStringLiteral("加入日期"),
                                   QStringLiteral("到期日期"), QStringLiteral("联系电话"), QStringLiteral("备注")};
    m_members->setVisibleColumns(memberColumns);
    for (int i = 0; i < memberColumns.size(); ++i)
        m_members->setTitle(memberColumns[i], memberTitles[i]);
    dbgrdh1->setModel(new FlagColumns(m_members, {QStringLiteral("zt"), QStringLiteral("sj"), QStringLiteral("qx")},
                                      this));
    dbgrdh1->setFooter(0, grid::Footer::Count, QStringLiteral("记录数: %1"));
    dbgrdh1->setFooter(int(memberColumns.indexOf(QStringLiteral("zje"))), grid::Footer::Sum);
    dbgrdh1->view()->sortByColumn(int(memberColumns.indexOf(QStringLiteral("jf"))), Qt::AscendingOrder);
    dbgrdh1->setCurrentRow(m_members->rowCount() > 0 ? 0 : -1);

    m_history = new db::RowsModel(uniqry2.get(), this);
    const QStringList historyColumns{QStringLiteral("id"),   QStringLiteral("xsrq"), QStringLiteral("xfje"),
                                     QStringLiteral("zhfk"), QStringLiteral("ewfk"), QStringLiteral("bcjf"),
                                     QStringLiteral("jfye"), QStringLiteral("czy"),  QStringLiteral("bz")};
    const QStringList historyTitles{QStringLiteral("销售单号"), QStringLiteral("销售日期"), QStringLiteral("消费金额"),
                                    QStringLiteral("帐户付款"), QStringLiteral("额外付款"), QStringLiteral("本次积分"),
                                    QStringLiteral("积分余额"), QStringLiteral("操作员"),   QStringLiteral("备注")};
    m_history->setVisibleColumns(historyColumns);
    for (int i = 0; i < historyColumns.size(); ++i)
        m_history->setTitle(historyColumns[i], historyTitles[i]);
    dbgrdh2->setModel(m_history);
    dbgrdh2->setFooter(QStringLiteral("id"), grid::Footer::Count, QStringLiteral("记录数: %1"));
    for (const char *sum : {"xfje", "zhfk", "ewfk", "bcjf"})
        dbgrdh2->setFooter(QString::fromLatin1(sum), grid::Footer::Sum);
    dbgrdh2->view()->sortByColumn(int(historyColumns.indexOf(QStringLiteral("bz"))), Qt::AscendingOrder);

    const QDate today = sys::Clock::today();
    dtp1->setDate(QDate(today.year(), today.month(), 1));
    dtp2->setDate(today);
}

MembersWindow::~MembersWindow() = default;

void MembersWindow::openMembers(bool search)
{
    uniqry1->setSql(members::memberListSql(search));
    if (search) {
        const QString like = QLatin1Char('%') + edt1->text() + QLatin1Char('%');
        uniqry1->bind(QStringLiteral("id"), like);
        uniqry1->bind(QStringLiteral("mc"), like);
    }
    try {
        if (m_members)
            m_members->refresh();
        else
            uniqry1->open();
    } catch (const db::Error &) {
        ui::error(this, errorText(search ? "0x41080" : "0x410256"));
    }
    if (m_members)
        dbgrdh1->setCurrentRow(m_members->rowCount() > 0 ? 0 : -1);
}

void MembersWindow::refreshMembers()
{
    try {
        const int row = DataModule::instance()->refreshKeepRow(m_members, QStringLiteral("id"), dbgrdh1->currentRow());
        dbgrdh1->setCurrentRow(row);
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

QVariant MembersWindow::currentMemberValue(const QString &column) const
{
    const int row = dbgrdh1->currentRow();
    if (row < 0 || !uniqry1->isOpen() || row >= m_members->rowCount())
        return {};
    return m_members->rawValue(row, column);
}

QString MembersWindow::currentMemberId() const { return currentMemberValue(QStringLiteral("id")).toString(); }

void MembersWindow::btn1Click() { close(); }

void MembersWindow::btn11Click() { openMembers(true); }

void MembersWindow::dbgrdh1CellClick() { btn12Click(); }

void MembersWindow::btn12Click()
{
    if (currentMemberId().isEmpty())
        return;
    lbl3->setText(currentMemberValue(QStringLiteral("mc")).toString());
    try {
        uniqry2->setSql(members::historySql());
        members::bindHistory(*uniqry2, currentMemberId(), dtp1->date(), dtp2->date());
        m_history->refresh();
    } catch (const db::Error &) {
        ui::error(this, errorText("0x410190"));
    }
}

void MembersWindow::btn4Click()
{
    auto *f = new MemberDialog(this);
    f->Tag = 0;
    f->setWindowTitle(QStringLiteral("新增会员信息"));
    connect(f, &MemberDialog::saved, this, &MembersWindow::refreshMembers);
    ui::showModal(f);
}

void MembersWindow::btn3Click()
{
    const QString id = currentMemberId();
    if (id.isEmpty())
        return;
    auto *f = new MemberDialog(this);
    f->Tag = 1;
    f->setWindowTitle(QStringLiteral("修改会员信息"));
    f->cbb1->setCurrentText(currentMemberValue(QStringLiteral("jbmc")).toString());
    f->edt1->setText(id);
    f->edt1->setEnabled(false);
    f->edt2->setText(currentMemberValue(QStringLiteral("mc")).toString());
    f->edt3->setText(shop::giftNumberText(currentMemberValue(QStringLiteral("jf")).toDouble()));
    f->edt6->setText(currentMemberValue(QStringLiteral("dh")).toString());
    f->edt7->setText(currentMemberValue(QStringLiteral("bz")).toString());
    f->chk2->setChecked(currentMemberValue(QStringLiteral("sj")).toLongLong() != 0);
    f->chk1->setChecked(currentMemberValue(QStringLiteral("qx")).toLongLong() != 0);
    f->chk3->setChecked(currentMemberValue(QStringLiteral("zt")).toLongLong() != 0);
    // Dates only where stored.
    const std::pair<QDateEdit *, const char *> dates[] = {{f->dtp1, "jrrq"}, {f->dtp2, "dqrq"}, {f->dtp3, "sr"}};
    for (const auto &[edit, column] : dates) {
        const QDate d = QDate::fromString(currentMemberValue(QString::fromLatin1(column)).toString(),
                                          QStringLiteral("yyyy-MM-dd"));
        if (d.isValid())
            edit->setDate(d);
    }
    f->dtp1->setEnabled(false);
    connect(f, &MemberDialog::saved, this, &MembersWindow::refreshMembers);
    ui::showModal(f);
}

void MembersWindow::btn2Click()
{
    const QString id = currentMemberId();
    if (id.isEmpty())
        return;
    const QString name = currentMemberValue(QStringLiteral("mc")).toString();
    if (!ui::askOkCancel(this, QStringLiteral("会员“%1”将被删除，确定吗？").arg(name)))
        return;
    try {
        members::deleteMember(DataModule::instance()->connection(), id);
    } catch (const db::StepError &e) {
        ui::error(this, e.stepText());
        return;
    }
    refreshMembers();
}

void MembersWindow::btn5Click()
{
    ui::showModal(new MemberLevelsWindow(this));
    // Level names show in the list.
    refreshMembers();
}

void MembersWindow::btn6Click()
{
    members::PointsRule rule;
    try {
        rule = members::readPointsRule(DataModule::instance()->connection());
    } catch (const db::StepError &e) {
        ui::error(this, e.stepText());
        return;
    }
    auto *f = new PointsRuleDialog(this);
    if (rule.found) {
        f->edt1->setText(shop::giftNumberText(rule.mfje));
        f->chk1->setChecked(rule.yelj);
    }
    ui::showModal(f);
}

void MembersWindow::btn8Click()
{
    auto *f = new TopUpDialog(this);
    f->lbl4->setText(currentMemberId());
    f->lbl5->setText(currentMemberValue(QStringLiteral("mc")).toString());
    const QVariant balance = currentMemberValue(QStringLiteral("zhje"));
    f->lbl6->setText(balance.isNull() ? QString() : shop::giftNumberText(balance.toDouble()));
    connect(f, &TopUpDialog::saved, this, &MembersWindow::refreshMembers);
    ui::showModal(f);
}

void MembersWindow::btn9Click()
{
    const QString id = currentMemberId();
    if (!id.isEmpty()) {
        bool enabled = false;
        try {
            enabled = db::scalar(DataModule::instance()->connection(), QStringLiteral("select zt from hyxx where id = :id"),
                                 {{QStringLiteral("id"), id}})
                          .toLongLong() != 0;
        } catch (const db::Error &) {
            // The state could not be read: the member counts as disabled.
            ui::error(this, errorText("0x410256"));
        }
        if (!enabled) {
            ui::information(this, QStringLiteral("该会员已被禁用不能进行赠品兑换。"));
            return;
        }
    }
    auto *f = new GiftRedemptionWindow(this);
    if (!id.isEmpty()) {
        f->edt1->setText(id);
        f->memberLookup();
    }
    ui::showModal(f);
    // The member's points fell.
    refreshMembers();
}

void MembersWindow::btn10Click()
{
    grid::PrintJob job = grid::GridPrint::jobFor(dbgrdh1);
    job.title = QStringLiteral("会员信息表");
    job.dateText.clear();
    job.rightText = QStringLiteral("报表日期:") + grid::GridPrint::today();
    job.pageFooter = QStringLiteral("第 &[Page] / &[Pages] 页");
    job.landscape = true;
    grid::GridPrint::preview(this, job);
}
