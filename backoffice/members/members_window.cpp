/*
 * Runs the member management window: the member list on top, the history of the chosen member
 * below, and buttons that open the other member dialogs. Each of the two lists is a db::Query
 * presented by a db::RowsModel, and the actions read their member from the current grid row
 * through currentMemberValue(). The member and top-up dialogs announce a save with saved(), which
 * leads to refreshMembers(); the levels and gift windows are followed by a refresh when they
 * return. The history stays unread until a member is clicked or its button is pressed.
 */
#include "backoffice/members/members_window.h"
#include "backoffice/core/logic/data_module.h"
#include "backoffice/members/gift_redemption_window.h"
#include "backoffice/members/logic/members_save.h"
#include "backoffice/members/member_dialog.h"
#include "backoffice/members/member_levels_window.h"
#include "backoffice/members/members_ui.h"
#include "backoffice/members/points_rule_dialog.h"
#include "backoffice/members/top_up_dialog.h"
#include "common/numbers.h"
#include "common/search_text.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/rowsmodel.h"
#include "platform/grid/datagrid.h"
#include "platform/grid/gridprint.h"
#include "platform/sys/clock.h"
#include "platform/ui/modal.h"
#include "platform/ui/msg.h"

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

namespace
{

// Shows the yes/no columns of a list as "是" / "否".
class FlagColumns : public QIdentityProxyModel
{
  public:
    // Keeps the RowsModel beside the base class's source model, because column names are asked of
    // it and the general model interface has none. An identity proxy leaves row and column numbers
    // unchanged, so a row of the proxy is the same row in the source.
    FlagColumns(db::RowsModel *source, const QStringList &flags, QObject *parent)
        : QIdentityProxyModel(parent), m_rows(source), m_flags(flags)
    {
        setSourceModel(source);
    }
    // Replaces the text and the alignment of the flag columns; their other roles, and the other
    // columns, come from the source unchanged.
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (m_flags.contains(m_rows->columnName(index.column()), Qt::CaseInsensitive)) {
            if (role == Qt::TextAlignmentRole)
                return int(Qt::AlignCenter);
            if (role == Qt::DisplayRole) {
                // Asks for the value under EditRole, not for the display text. A stored 1 gives 是
                // and 0 gives 否, while null gives an empty cell, so an unknown flag does not read
                // as 否.
                const QVariant v = QIdentityProxyModel::data(index, Qt::EditRole);
                if (v.isNull())
                    return {};
                return v.toLongLong() != 0 ? QStringLiteral("是") : QStringLiteral("否");
            }
        }
        return QIdentityProxyModel::data(index, role);
    }

  private:
    // Not owned. It has to be the same model as the proxy's source, since data() uses the proxy's
    // column number on it.
    db::RowsModel *m_rows;
    QStringList m_flags;
};

QString errorText(const char *code)
{
    return QStringLiteral("Error Code: ") + QLatin1String(code);
}

// Used for both grids. Cells cannot be edited in place, so a member is changed through the dialogs
// and their checks.
void setupGrid(grid::DataGrid *g)
{
    QFont font(QStringLiteral("Tahoma"), 9);
    g->view()->setFont(font);
    g->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->view()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSortable(true);
}

} // namespace

// The order of the last part matters: loadMembers() has to run before m_members is created,
// because it tells the first open from a later refresh by that pointer. The history model is then
// built on a query that has its SQL but has not been opened.
MembersWindow::MembersWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form41"));
    setWindowTitle(QStringLiteral("会员管理"));
    resize(980, 640);

    m_toolPanel = new QWidget(this);
    m_toolPanel->setObjectName(QStringLiteral("pnl1"));
    m_addButton = members::pictureButton(m_toolPanel, QStringLiteral("btn4"), QStyle::SP_FileDialogNewFolder,
                                         QStringLiteral("新增会员"));
    m_modifyButton = members::pictureButton(m_toolPanel, QStringLiteral("btn3"), QStyle::SP_FileDialogDetailedView,
                                            QStringLiteral("修改会员"));
    m_deleteButton =
        members::pictureButton(m_toolPanel, QStringLiteral("btn2"), QStyle::SP_TrashIcon, QStringLiteral("删除会员"));
    m_levelsButton = members::pictureButton(m_toolPanel, QStringLiteral("btn5"), QStyle::SP_FileDialogListView,
                                            QStringLiteral("会员级别"));
    m_pointsRuleButton = members::pictureButton(m_toolPanel, QStringLiteral("btn6"), QStyle::SP_FileDialogInfoView,
                                                QStringLiteral("积分设置"));
    m_topUpButton =
        members::pictureButton(m_toolPanel, QStringLiteral("btn8"), QStyle::SP_ArrowUp, QStringLiteral("会员续费"));
    m_giftRedemptionButton = members::pictureButton(m_toolPanel, QStringLiteral("btn9"), QStyle::SP_DialogApplyButton,
                                                    QStringLiteral("赠品兑换"));
    m_printButton =
        members::pictureButton(m_toolPanel, QStringLiteral("btn10"), QStyle::SP_FileIcon, QStringLiteral("打印"));
    m_closeButton = members::pictureButton(m_toolPanel, QStringLiteral("btn1"), QStyle::SP_DialogCloseButton,
                                           QStringLiteral("关闭"));
    auto *panel = new QHBoxLayout(m_toolPanel);
    for (QPushButton *b : {m_addButton, m_modifyButton, m_deleteButton, m_levelsButton, m_pointsRuleButton,
                           m_topUpButton, m_giftRedemptionButton, m_printButton, m_closeButton})
        panel->addWidget(b);
    panel->addStretch(1);

    m_searchBox = new QGroupBox(this);
    m_searchBox->setObjectName(QStringLiteral("grp1"));
    m_searchLabel = new QLabel(QStringLiteral("输入会员编号或名称查询："), m_searchBox);
    m_searchLabel->setObjectName(QStringLiteral("lbl1"));
    m_search = new QLineEdit(m_searchBox);
    m_search->setObjectName(QStringLiteral("edt1"));
    m_search->setMaxLength(shop::MaxSearchLength);
    m_searchButton = new QPushButton(QStringLiteral("查询"), m_searchBox);
    m_searchButton->setObjectName(QStringLiteral("btn11"));
    // Enter in a QDialog presses an autoDefault button. With that turned off here and on the
    // picture buttons, Enter in the search field runs the search once, through returnPressed.
    m_searchButton->setAutoDefault(false);
    auto *search = new QHBoxLayout(m_searchBox);
    search->addWidget(m_searchLabel);
    search->addWidget(m_search, 1);
    search->addWidget(m_searchButton);

    m_memberGrid = new grid::DataGrid(this);
    m_memberGrid->setObjectName(QStringLiteral("dbgrdh1"));
    setupGrid(m_memberGrid);

    m_historyLabel = new QLabel(QStringLiteral("会员消费明细："), this);
    m_historyLabel->setObjectName(QStringLiteral("lbl2"));
    m_historyMemberName = new QLabel(this);
    m_historyMemberName->setObjectName(QStringLiteral("lbl3"));
    m_periodLabel = new QLabel(QStringLiteral("查询时间："), this);
    m_periodLabel->setObjectName(QStringLiteral("lbl4"));
    m_historyFrom = new QDateEdit(this);
    m_historyFrom->setObjectName(QStringLiteral("dtp1"));
    m_historyTo = new QDateEdit(this);
    m_historyTo->setObjectName(QStringLiteral("dtp2"));
    for (QDateEdit *d : {m_historyFrom, m_historyTo}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    m_historyButton = new QPushButton(QStringLiteral("查询"), this);
    m_historyButton->setObjectName(QStringLiteral("btn12"));
    m_historyButton->setAutoDefault(false);
    auto *history = new QHBoxLayout;
    history->addWidget(m_historyLabel);
    history->addWidget(m_historyMemberName);
    history->addStretch(1);
    history->addWidget(m_periodLabel);
    history->addWidget(m_historyFrom);
    history->addWidget(new QLabel(QStringLiteral("至"), this));
    history->addWidget(m_historyTo);
    history->addWidget(m_historyButton);

    m_historyGrid = new grid::DataGrid(this);
    m_historyGrid->setObjectName(QStringLiteral("dbgrdh2"));
    setupGrid(m_historyGrid);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_toolPanel);
    layout->addWidget(m_searchBox);
    layout->addWidget(m_memberGrid, 3);
    layout->addLayout(history);
    layout->addWidget(m_historyGrid, 2);

    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::close);
    connect(m_deleteButton, &QPushButton::clicked, this, &MembersWindow::deleteCurrentMember);
    connect(m_modifyButton, &QPushButton::clicked, this, &MembersWindow::modifyCurrentMember);
    connect(m_addButton, &QPushButton::clicked, this, &MembersWindow::addMember);
    connect(m_levelsButton, &QPushButton::clicked, this, &MembersWindow::openLevels);
    connect(m_pointsRuleButton, &QPushButton::clicked, this, &MembersWindow::editPointsRule);
    connect(m_topUpButton, &QPushButton::clicked, this, &MembersWindow::topUpCurrentMember);
    connect(m_giftRedemptionButton, &QPushButton::clicked, this, &MembersWindow::openGiftRedemption);
    connect(m_printButton, &QPushButton::clicked, this, &MembersWindow::printMembers);
    connect(m_searchButton, &QPushButton::clicked, this, &MembersWindow::searchMembers);
    connect(m_search, &QLineEdit::returnPressed, this, &MembersWindow::searchMembers);
    connect(m_historyButton, &QPushButton::clicked, this, &MembersWindow::showHistory);
    // A click on a member shows its history.
    connect(m_memberGrid->view(), &QTableView::clicked, this, &MembersWindow::showHistory);

    // The member list, and the history of this month.
    db::Connection &c = DataModule::instance()->connection();
    // The window holds both queries and lends them to the models by pointer, so a query must not
    // be replaced while its model is in use.
    m_memberQuery = std::make_unique<db::Query>(c);
    m_historyQuery = std::make_unique<db::Query>(c, members::historySql());
    loadMembers(false);
    m_members = new db::RowsModel(m_memberQuery.get(), this);
    // Columns and titles are paired by position, so both lists need the same length and order:
    // position 5 is zje and gets 消费总额.
    const QStringList memberColumns{QStringLiteral("id"),   QStringLiteral("mc"),   QStringLiteral("jbmc"),
                                    QStringLiteral("jf"),   QStringLiteral("zhje"), QStringLiteral("zje"),
                                    QStringLiteral("ye"),   QStringLiteral("cs"),   QStringLiteral("zt"),
                                    QStringLiteral("sj"),   QStringLiteral("qx"),   QStringLiteral("jrrq"),
                                    QStringLiteral("dqrq"), QStringLiteral("dh"),   QStringLiteral("bz")};
    const QStringList memberTitles{QStringLiteral("会员编号"),   QStringLiteral("会员名称"), QStringLiteral("会员级别"),
                                   QStringLiteral("会员积分"),   QStringLiteral("帐户金额"), QStringLiteral("消费总额"),
                                   QStringLiteral("积分余额"),   QStringLiteral("消费次数"), QStringLiteral("会员状态"),
                                   QStringLiteral("按积分升级"), QStringLiteral("使用期限"), QStringLiteral("加入日期"),
                                   QStringLiteral("到期日期"),   QStringLiteral("联系电话"), QStringLiteral("备注")};
    m_members->setVisibleColumns(memberColumns);
    for (int i = 0; i < memberColumns.size(); ++i)
        m_members->setTitle(memberColumns[i], memberTitles[i]);
    // The grid sees the proxy, while the actions read from m_members. They therefore get zt, sj
    // and qx as numbers and not as 是 or 否.
    m_memberGrid->setModel(
        new FlagColumns(m_members, {QStringLiteral("zt"), QStringLiteral("sj"), QStringLiteral("qx")}, this));
    m_memberGrid->setFooter(0, grid::Footer::Count, QStringLiteral("记录数: %1"));
    // These calls take a column position, worked out from the list above: zje is 5 and jf is 3.
    // Moving a column there keeps them right, but a name taken out of the list would give -1.
    m_memberGrid->setFooter(int(memberColumns.indexOf(QStringLiteral("zje"))), grid::Footer::Sum);
    m_memberGrid->view()->sortByColumn(int(memberColumns.indexOf(QStringLiteral("jf"))), Qt::AscendingOrder);
    // Setting the row in code does not emit clicked, so the first member becomes current without
    // its history being read.
    m_memberGrid->setCurrentRow(m_members->rowCount() > 0 ? 0 : -1);

    m_history = new db::RowsModel(m_historyQuery.get(), this);
    const QStringList historyColumns{QStringLiteral("id"),   QStringLiteral("xsrq"), QStringLiteral("xfje"),
                                     QStringLiteral("zhfk"), QStringLiteral("ewfk"), QStringLiteral("bcjf"),
                                     QStringLiteral("jfye"), QStringLiteral("czy"),  QStringLiteral("bz")};
    const QStringList historyTitles{QStringLiteral("销售单号"), QStringLiteral("销售日期"), QStringLiteral("消费金额"),
                                    QStringLiteral("帐户付款"), QStringLiteral("额外付款"), QStringLiteral("本次积分"),
                                    QStringLiteral("积分余额"), QStringLiteral("操作员"),   QStringLiteral("备注")};
    m_history->setVisibleColumns(historyColumns);
    for (int i = 0; i < historyColumns.size(); ++i)
        m_history->setTitle(historyColumns[i], historyTitles[i]);
    m_historyGrid->setModel(m_history);
    m_historyGrid->setFooter(QStringLiteral("id"), grid::Footer::Count, QStringLiteral("记录数: %1"));
    // jfye has no sum: it is headed as a balance, and adding up the balances of several entries
    // gives no meaningful figure.
    for (const char *sum : {"xfje", "zhfk", "ewfk", "bcjf"})
        m_historyGrid->setFooter(QString::fromLatin1(sum), grid::Footer::Sum);
    m_historyGrid->view()->sortByColumn(int(historyColumns.indexOf(QStringLiteral("bz"))), Qt::AscendingOrder);

    const QDate today = sys::Clock::today();
    // Opened on 17 March, the period runs from 1 March to 17 March. bindHistory() counts the whole
    // of the last day.
    m_historyFrom->setDate(QDate(today.year(), today.month(), 1));
    m_historyTo->setDate(today);
}

// Defined here, where db::Query is a complete type, as deleting the queries requires.
MembersWindow::~MembersWindow() = default;

// Sets the SQL and its parameters first and then runs the query: with open() on the constructor's
// call, when there is no model yet, and through the model's refresh() later, so that the grid
// follows the new rows. The calls after the constructor's use the search form, so an empty search
// field goes through the like pattern too.
void MembersWindow::loadMembers(bool search)
{
    m_memberQuery->setSql(members::memberListSql(search));
    if (search) {
        // One pattern serves both parameters, so the same text can match either the number or the
        // name.
        const QString like = shop::likePattern(m_search->text());
        m_memberQuery->bind(QStringLiteral("id"), like);
        m_memberQuery->bind(QStringLiteral("mc"), like);
    }
    try {
        if (m_members)
            m_members->refresh();
        else
            m_memberQuery->open();
    } catch (const db::Error &) {
        ui::error(this, errorText(search ? "0x41080" : "0x410256"));
    }
    // A new search may return quite different rows, so the selection goes back to the first one,
    // or to none when nothing matched. On the first call the constructor does this itself, after
    // giving the grid its model.
    if (m_members)
        m_memberGrid->setCurrentRow(m_members->rowCount() > 0 ? 0 : -1);
}

void MembersWindow::searchMembers()
{
    loadMembers(true);
}

// Unlike loadMembers(), this leaves the SQL and the search parameters alone, so a list narrowed by
// a search stays narrowed after a save. The current member is found again by id, since a changed
// value can move its row.
void MembersWindow::refreshMembers()
{
    try {
        const int row =
            DataModule::instance()->refreshKeepRow(m_members, QStringLiteral("id"), m_memberGrid->currentRow());
        m_memberGrid->setCurrentRow(row);
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

// Source of the current member's values for the actions below. It returns an invalid QVariant when
// no row is current, the query is not open or the row lies past the end; the callers' conversions
// turn that into an empty string or 0.
QVariant MembersWindow::currentMemberValue(const QString &column) const
{
    const int row = m_memberGrid->currentRow();
    if (row < 0 || !m_memberQuery->isOpen() || row >= m_members->rowCount())
        return {};
    return m_members->rawValue(row, column);
}

QString MembersWindow::currentMemberId() const
{
    // An empty result is how the callers recognise that there is no current member.
    return currentMemberValue(QStringLiteral("id")).toString();
}

// Runs on the history button and on a click in the member list. Without a current member it
// returns at once and leaves the name and rows shown before.
void MembersWindow::showHistory()
{
    if (currentMemberId().isEmpty())
        return;
    m_historyMemberName->setText(currentMemberValue(QStringLiteral("mc")).toString());
    try {
        m_historyQuery->setSql(members::historySql());
        // The dates are read at this point and nothing is connected to their change, so a new
        // period takes effect with the next click on a member or on the button.
        members::bindHistory(*m_historyQuery, currentMemberId(), m_historyFrom->date(), m_historyTo->date());
        m_history->refresh();
    } catch (const db::Error &) {
        ui::error(this, errorText("0x410190"));
    }
}

// The signal is connected before the dialog is shown, because saved() is emitted while the dialog
// is still open, ahead of accept().
void MembersWindow::addMember()
{
    auto *dialog = new MemberDialog(MemberDialog::Mode::Add, this);
    connect(dialog, &MemberDialog::saved, this, &MembersWindow::refreshMembers);
    ui::showModal(dialog);
}

// Fills the form from the values in the list, without a new read of the member. The list never
// holds the password, so that field stays empty and the stored password is kept unless a new one
// is typed.
void MembersWindow::modifyCurrentMember()
{
    const QString id = currentMemberId();
    if (id.isEmpty())
        return;
    members::MemberForm member;
    member.id = id;
    member.mc = currentMemberValue(QStringLiteral("mc")).toString();
    member.levelName = currentMemberValue(QStringLiteral("jbmc")).toString();
    member.jf = shop::giftNumberText(currentMemberValue(QStringLiteral("jf")).toDouble());
    member.dh = currentMemberValue(QStringLiteral("dh")).toString();
    member.bz = currentMemberValue(QStringLiteral("bz")).toString();
    member.sj = currentMemberValue(QStringLiteral("sj")).toLongLong() != 0;
    member.qx = currentMemberValue(QStringLiteral("qx")).toLongLong() != 0;
    member.zt = currentMemberValue(QStringLiteral("zt")).toLongLong() != 0;
    // Dates only where stored; the others stay invalid and the dialog keeps its own.
    auto storedDate = [this](const char *column) {
        // The text has to fit the pattern as a whole: 2024-03-05 becomes a date, while an empty
        // text gives an invalid one.
        return QDate::fromString(currentMemberValue(QString::fromLatin1(column)).toString(),
                                 QStringLiteral("yyyy-MM-dd"));
    };
    member.jrrq = storedDate("jrrq");
    member.dqrq = storedDate("dqrq");
    member.sr = storedDate("sr");
    auto *dialog = new MemberDialog(MemberDialog::Mode::Modify, this);
    dialog->showMember(member);
    connect(dialog, &MemberDialog::saved, this, &MembersWindow::refreshMembers);
    ui::showModal(dialog);
}

// The id and the name are read before the question, so the member deleted is the one the question
// names. After a cancel, a refusal or a failure the list is left as it is.
void MembersWindow::deleteCurrentMember()
{
    const QString id = currentMemberId();
    if (id.isEmpty())
        return;
    const QString name = currentMemberValue(QStringLiteral("mc")).toString();
    if (!ui::askOkCancel(this, QStringLiteral("会员“%1”将被删除，确定吗？").arg(name)))
        return;
    if (!members::attempt(this, [&] { members::deleteMember(DataModule::instance()->connection(), id); }))
        return;
    refreshMembers();
}

void MembersWindow::openLevels()
{
    // Levels can be renamed in that window and the member list shows jbmc, so the list is read
    // again whatever was done there. This relies on showModal returning after the window has
    // closed.
    ui::showModal(new MemberLevelsWindow(this));
    // Level names show in the list.
    refreshMembers();
}

// attempt() guards a read here: on a failure its message is shown and the dialog does not open, so
// an unreadable rule is not taken for a missing one. When no rule is stored, found stays false and
// the dialog keeps its own starting values.
void MembersWindow::editPointsRule()
{
    members::PointsRule rule;
    if (!members::attempt(this, [&] { rule = members::readPointsRule(DataModule::instance()->connection()); }))
        return;
    auto *dialog = new PointsRuleDialog(this);
    if (rule.found)
        dialog->showRule(rule);
    ui::showModal(dialog);
}

// The dialog also opens without a current member, then with an empty number and name. The balance
// shown is the one in the list, and saved() brings the list up to date after the top-up.
void MembersWindow::topUpCurrentMember()
{
    auto *dialog = new TopUpDialog(this);
    const QVariant balance = currentMemberValue(QStringLiteral("zhje"));
    dialog->showMember(currentMemberId(), currentMemberValue(QStringLiteral("mc")).toString(),
                       shop::moneyText(balance));
    connect(dialog, &TopUpDialog::saved, this, &MembersWindow::refreshMembers);
    ui::showModal(dialog);
}

// The member's state is read from hyxx again and not taken from the list, which may be older than
// the last change. Without a current member there is nothing to check, and the window opens with
// no member looked up.
void MembersWindow::openGiftRedemption()
{
    const QString id = currentMemberId();
    if (!id.isEmpty()) {
        // Starting from false makes a failed read end at the notice below: the user sees the error
        // box, then the disabled notice, and the window does not open.
        bool enabled = false;
        try {
            // A zt of 0 or null counts as disabled, and other numbers count as enabled.
            enabled = db::scalar(DataModule::instance()->connection(),
                                 QStringLiteral("select zt from hyxx where id = :id"), {{QStringLiteral("id"), id}})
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
    auto *window = new GiftRedemptionWindow(this);
    if (!id.isEmpty())
        window->lookUpMember(id);
    ui::showModal(window);
    // The member's points fell.
    refreshMembers();
}

// The job is built from the member grid, and the headings are added afterwards. dateText is
// cleared because the report date goes into rightText.
void MembersWindow::printMembers()
{
    grid::PrintJob job = grid::GridPrint::jobFor(m_memberGrid);
    job.title = QStringLiteral("会员信息表");
    job.dateText.clear();
    job.rightText = QStringLiteral("报表日期:") + grid::GridPrint::today();
    // The page marks are passed on as they stand, since the page numbers are not known at this
    // point.
    job.pageFooter = QStringLiteral("第 &[Page] / &[Pages] 页");
    // The member list has fifteen visible columns, which need the width of the long side.
    job.landscape = true;
    grid::GridPrint::preview(this, job);
}
