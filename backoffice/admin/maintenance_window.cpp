/*
 * Runs the system maintenance dialog with its tabs for backup, restore and compaction, data
 * initialization, the log and the operator's password. The constructor builds the tabs, settles
 * which operator is at work and lets applyRights set the two flags that gate tabs and handlers.
 * The first show fills dates and backup settings and picks the tab; later tab changes load their
 * data through onPageChanged. Backup and restore share runCopy, which starts a job and gets its
 * result by signal, while compaction and initialization block the window until they end. Closing
 * passes through done, which stores changed backup settings.
 */
#include "backoffice/admin/maintenance_window.h"
#include "backoffice/core/logic/data_module.h"
#include "backoffice/core/logic/rights.h"
#include "common/errors.h"
#include "common/password.h"
#include "common/search_text.h"
#include "common/session.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/rowsmodel.h"
#include "platform/grid/datagrid.h"
#include "platform/sys/clock.h"
#include "platform/sys/settings.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/modal.h"
#include "platform/ui/msg.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace
{

// Database failures reported through this helper show the user a code such as 46084 in place of
// the database's own message.
QString code(const char *c)
{
    return shop::errorCode(shop::ErrorPrefix::English, QString::fromLatin1(c));
}

// Shown as the placeholder of the search field, and also recognised by openLog, which treats a
// search for exactly this text as no filter.
const QString LogHint = QStringLiteral("日志内容或操作员");

// Returns the widget with its own type, so a new object can be named and assigned in one
// expression.
template <typename W> W *named(W *w, const char *name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

} // namespace

MaintenanceWindow::MaintenanceWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form46"));
    setWindowTitle(QStringLiteral("系统维护"));

    m_pages = named(new QTabWidget(this), "pgc1");
    // The pages are created without a parent; addTab hands them to the tab widget, which then owns
    // them.
    m_generalPage = named(new QWidget, "ts1");
    m_dataPage = named(new QWidget, "ts2");
    m_logPage = named(new QWidget, "ts3");
    m_passwordPage = named(new QWidget, "ts4");
    m_pages->addTab(m_generalPage, QStringLiteral("常规"));
    m_pages->addTab(m_dataPage, QStringLiteral("数据管理"));
    m_pages->addTab(m_logPage, QStringLiteral("日志管理"));
    m_pages->addTab(m_passwordPage, QStringLiteral("密码设置"));
    m_progress = named(new QProgressBar(this), "pb1");
    m_progress->setRange(0, 100);
    m_progress->setValue(0);

    // These need the pages above as parents, and they must run before the size is taken and before
    // applyRights enables or disables the pages.
    buildGeneralPage();
    buildDataPage();
    buildLogPage();
    buildPasswordPage();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages, 1);
    layout->addWidget(m_progress);
    // Taken once the layouts are filled. The window is at least 640 by 470: a hint of 700 by 400
    // gives 700 by 470.
    setFixedSize(sizeHint().expandedTo(QSize(640, 470)));

    // An opener that carries an operatorId property decides whose rights and password this window
    // works with. Otherwise the operator of the session is used; a property that was never set
    // comes back as an invalid QVariant.
    const QVariant openerId = parent ? parent->property("operatorId") : QVariant();
    if (openerId.isValid()) {
        m_operatorId = openerId.toString();
        m_operatorName = parent->property("operatorName").toString();
    } else {
        m_operatorId = shop::operatorId();
        m_operatorName = shop::currentOperator();
    }
    applyRights();
    // Connected last, because hiding tabs in applyRights can change the current page.
    // onPageChanged would then load the log before prepareFirstShow has set its dates.
    connect(m_pages, &QTabWidget::currentChanged, this, &MaintenanceWindow::onPageChanged);
}

MaintenanceWindow::~MaintenanceWindow()
{
    // The grid lets go of the model before the model is deleted. The model in turn reads from
    // m_logQuery, a member that is destroyed only after this body, so the order is grid, model,
    // query.
    m_logGrid->setModel(nullptr);
    delete m_logRows;
}

void MaintenanceWindow::buildGeneralPage()
{
    auto *backupGroup = named(new QGroupBox(QStringLiteral("备份数据库"), m_generalPage), "grp1");
    m_backupPath = ui::form::edit(backupGroup, "edt1");
    m_browseBackupButton = ui::form::button(backupGroup, "btn4", QStringLiteral("浏览"));
    m_backupButton = ui::form::button(backupGroup, "btn1", QStringLiteral("备份"));
    m_automaticBackup = ui::form::check(backupGroup, "chk1", QStringLiteral("自动备份"));
    m_backupHours = named(new QSpinBox(backupGroup), "se1");
    // Stored intervals can lie outside this range; loadBackupSettings and storeBackupSettings take
    // care of them.
    m_backupHours->setRange(1, 12);
    auto *databaseLabel = new QLabel(QStringLiteral("当前数据库："), backupGroup);
    databaseLabel->setVisible(false);
    m_databaseFile = ui::form::edit(backupGroup, "edt2");
    m_databaseFile->setReadOnly(true);
    m_databaseFile->setVisible(false);
    auto *backupRows = new QGridLayout(backupGroup);
    backupRows->addWidget(new QLabel(QStringLiteral("备份数据库："), backupGroup), 0, 0);
    backupRows->addWidget(m_backupPath, 0, 1);
    backupRows->addWidget(m_browseBackupButton, 0, 2);
    backupRows->addWidget(m_backupButton, 0, 3);
    auto *automatic = new QHBoxLayout;
    automatic->addWidget(m_automaticBackup);
    automatic->addWidget(new QLabel(QStringLiteral("每隔"), backupGroup));
    automatic->addWidget(m_backupHours);
    automatic->addWidget(new QLabel(QStringLiteral("小时"), backupGroup));
    automatic->addStretch();
    backupRows->addLayout(automatic, 1, 0, 1, 4);
    backupRows->addWidget(databaseLabel, 2, 0);
    backupRows->addWidget(m_databaseFile, 2, 1, 1, 3);

    auto *restoreGroup = named(new QGroupBox(QStringLiteral("恢复数据库"), m_generalPage), "grp2");
    m_restoreFile = ui::form::edit(restoreGroup, "edt3");
    m_restoreFile->setReadOnly(true);
    m_browseRestoreButton = ui::form::button(restoreGroup, "btn2", QStringLiteral("浏览"));
    m_restoreButton = ui::form::button(restoreGroup, "btn3", QStringLiteral("恢复"));
    auto *restoreRow = new QHBoxLayout(restoreGroup);
    restoreRow->addWidget(new QLabel(QStringLiteral("恢复数据库："), restoreGroup));
    restoreRow->addWidget(m_restoreFile, 1);
    restoreRow->addWidget(m_browseRestoreButton);
    restoreRow->addWidget(m_restoreButton);

    auto *compactGroup = named(new QGroupBox(QStringLiteral("压缩数据库"), m_generalPage), "grp3");
    auto *note = new QLabel(
        QStringLiteral("压缩数据库可能需要一些时间，压缩期间请不要对软件进行其它操作，\r\n以防止数据库出现错误，"
                       "压缩前请先备份您的数据库，如果不能正常\r\n启用软件，请尝试从“恢复数据库”"
                       "功能中恢复压缩前数据库。"),
        compactGroup);
    m_compactButton = ui::form::button(compactGroup, "btn5", QStringLiteral("压缩数据库"));
    auto *compactRow = new QHBoxLayout(compactGroup);
    compactRow->addWidget(note, 1);
    compactRow->addWidget(m_compactButton);

    auto *page = new QVBoxLayout(m_generalPage);
    page->addWidget(backupGroup);
    page->addWidget(restoreGroup);
    page->addWidget(compactGroup);
    page->addStretch();

    // textEdited fires for the user's typing but not for setText, so paths set by the program do
    // not raise the flag.
    connect(m_backupPath, &QLineEdit::textEdited, this, [this] { m_pathTyped = true; });
    connect(m_backupButton, &QPushButton::clicked, this, &MaintenanceWindow::backUp);
    connect(m_browseRestoreButton, &QPushButton::clicked, this, &MaintenanceWindow::chooseRestoreFile);
    connect(m_restoreButton, &QPushButton::clicked, this, &MaintenanceWindow::restore);
    connect(m_browseBackupButton, &QPushButton::clicked, this, &MaintenanceWindow::chooseBackupPathAndBackUp);
    connect(m_compactButton, &QPushButton::clicked, this, &MaintenanceWindow::compact);
}

void MaintenanceWindow::buildDataPage()
{
    auto *modeGroup = named(new QGroupBox(QStringLiteral("初始化数据库"), m_dataPage), "rg1");
    m_initModes = named(new QButtonGroup(this), "rg1");
    auto *radios = new QVBoxLayout(modeGroup);
    // The button ids are the InitMode values, so checkedId() can be used as the mode of a request.
    // The loop relies on the values running from 0 to 4 without a gap.
    for (int mode = admin::KeepBasics; mode <= admin::DateRange; ++mode) {
        auto *r = new QRadioButton(admin::initModeText(mode), modeGroup);
        r->setObjectName(QStringLiteral("rg1_%1").arg(mode));
        m_initModes->addButton(r, mode);
        radios->addWidget(r);
    }
    m_initModes->button(0)->setChecked(true);

    auto *rangeGroup = named(new QGroupBox(m_dataPage), "grp4");
    m_initFrom = named(new QDateEdit(rangeGroup), "dtp1");
    m_initTo = named(new QDateEdit(rangeGroup), "dtp2");
    for (QDateEdit *d : {m_initFrom, m_initTo}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    auto *range = new QHBoxLayout(rangeGroup);
    range->addWidget(new QLabel(QStringLiteral("从："), rangeGroup));
    range->addWidget(m_initFrom);
    range->addWidget(new QLabel(QStringLiteral("至"), rangeGroup));
    range->addWidget(m_initTo);
    range->addStretch();

    m_handler = named(new QComboBox(m_dataPage), "cbb1");
    m_initializeButton = ui::form::button(m_dataPage, "btn6", QStringLiteral("确定"));
    connect(m_initializeButton, &QPushButton::clicked, this, &MaintenanceWindow::initializeData);
    auto *handler = new QHBoxLayout;
    handler->addWidget(new QLabel(QStringLiteral("经办人："), m_dataPage));
    handler->addWidget(m_handler, 1);
    handler->addWidget(m_initializeButton);
    auto *note =
        new QLabel(QStringLiteral("注意：\r\n\r\n以上操作将删除所有营业数据。数据删除后不可恢复。\r\n\r\n"
                                  "合理的操作可减少数据冗余，加快数据存读速度，建议在操作前进行数据备份操作。"),
                   m_dataPage);
    note->setWordWrap(true);

    auto *page = new QVBoxLayout(m_dataPage);
    page->addWidget(modeGroup);
    page->addWidget(rangeGroup);
    page->addLayout(handler);
    page->addWidget(note);
    page->addStretch();
}

void MaintenanceWindow::buildLogPage()
{
    auto *toolbar = named(new QWidget(m_logPage), "pnl1");
    m_clearLogButton = named(new QPushButton(toolbar), "btn7");
    m_clearLogButton->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    m_clearLogButton->setToolTip(QStringLiteral("清空日志"));
    auto *closeButton = named(new QPushButton(toolbar), "btn8");
    closeButton->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    closeButton->setToolTip(QStringLiteral("关闭"));
    m_logFrom = named(new QDateEdit(toolbar), "dtp3");
    m_logTo = named(new QDateEdit(toolbar), "dtp4");
    for (QDateEdit *d : {m_logFrom, m_logTo}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    m_logSearch = ui::form::edit(toolbar, "edt4");
    m_logSearch->setMaxLength(shop::MaxSearchLength);
    m_logSearch->setPlaceholderText(LogHint);
    m_searchLogButton = named(new QPushButton(toolbar), "btn9");
    m_searchLogButton->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    m_searchLogButton->setToolTip(QStringLiteral("查询日志内容或操作员"));
    // Push buttons in a QDialog are auto-default. Without this, Return in the search field could
    // also press one of them, such as the one that clears the log, besides starting the search.
    for (QPushButton *b : {m_clearLogButton, closeButton, m_searchLogButton})
        b->setAutoDefault(false);
    auto *panel = new QHBoxLayout(toolbar);
    panel->addWidget(m_clearLogButton);
    panel->addWidget(closeButton);
    panel->addWidget(new QLabel(QStringLiteral("日期："), toolbar));
    panel->addWidget(m_logFrom);
    panel->addWidget(new QLabel(QStringLiteral("至"), toolbar));
    panel->addWidget(m_logTo);
    panel->addWidget(new QLabel(QStringLiteral("查询："), toolbar));
    panel->addWidget(m_logSearch, 1);
    panel->addWidget(m_searchLogButton);

    m_logGrid = named(new grid::DataGrid(m_logPage), "dbgrdh1");
    m_logGrid->view()->setFont(QFont(QStringLiteral("Tahoma"), 9));
    m_logGrid->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    m_logMenu = named(new QMenu(this), "pm1");
    m_copyLogAction = named(m_logMenu->addAction(QStringLiteral("复制日志内容")), "mniN1");
    connect(m_copyLogAction, &QAction::triggered, this, &MaintenanceWindow::copyLogText);
    // There is no model before the log has been opened or after opening it failed, and then no
    // menu appears. The position arrives in viewport coordinates, hence the mapping through the
    // viewport.
    connect(m_logGrid->view(), &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        if (m_logRows && m_logRows->rowCount() > 0)
            m_logMenu->popup(m_logGrid->view()->viewport()->mapToGlobal(at));
    });
    connect(m_clearLogButton, &QPushButton::clicked, this, &MaintenanceWindow::clearLog);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
    connect(m_searchLogButton, &QPushButton::clicked, this, &MaintenanceWindow::searchLog);
    connect(m_logSearch, &QLineEdit::returnPressed, this, &MaintenanceWindow::searchLog);

    auto *page = new QVBoxLayout(m_logPage);
    page->addWidget(toolbar);
    page->addWidget(m_logGrid, 1);
}

void MaintenanceWindow::buildPasswordPage()
{
    auto *passwordGroup = named(new QGroupBox(QStringLiteral("管理员设置"), m_passwordPage), "grp5");
    // Stays empty until onPageChanged fills it when the tab is opened.
    m_operatorLabel = named(new QLabel(passwordGroup), "lbe15");
    m_oldPassword = ui::form::passwordEdit(passwordGroup, "edt5");
    m_newPassword = ui::form::passwordEdit(passwordGroup, "edt6");
    m_confirmPassword = ui::form::passwordEdit(passwordGroup, "edt7");
    m_changePasswordButton = ui::form::button(passwordGroup, "btn10", QStringLiteral("确认修改"));
    connect(m_changePasswordButton, &QPushButton::clicked, this, &MaintenanceWindow::changePassword);
    auto *fields = new QFormLayout(passwordGroup);
    fields->addRow(QStringLiteral("操 作 员："), m_operatorLabel);
    fields->addRow(QStringLiteral("原 密 码："), m_oldPassword);
    fields->addRow(QStringLiteral("新 密 码："), m_newPassword);
    fields->addRow(QStringLiteral("确认密码："), m_confirmPassword);
    fields->addRow(m_changePasswordButton);
    auto *page = new QVBoxLayout(m_passwordPage);
    page->addWidget(passwordGroup);
    page->addStretch();
}

void MaintenanceWindow::applyRights()
{
    const QString id = m_operatorId;
    // The general and data tabs hang on one right, the log tab on another. The password tab is
    // never restricted, so one tab is always left to show. If the rights cannot be read, both
    // flags end up false, which also drops a first flag that had already been read.
    try {
        db::Connection &c = DataModule::instance()->connection();
        m_generalAllowed = rights::allowed(c, id, {rights::maintenanceDataItem()});
        m_logAllowed = rights::allowed(c, id, {rights::maintenanceLogItem()});
    } catch (const db::Error &e) {
        m_generalAllowed = m_logAllowed = false;
        ui::error(this, e.message());
    }
    const auto offer = [this](QWidget *page, bool allowed) {
        m_pages->setTabVisible(m_pages->indexOf(page), allowed);
        m_pages->setTabEnabled(m_pages->indexOf(page), allowed);
    };
    offer(m_generalPage, m_generalAllowed);
    offer(m_dataPage, m_generalAllowed);
    offer(m_logPage, m_logAllowed);
    // The page widgets are disabled as well as the tabs, and the handlers test the same flags
    // again before they act.
    m_generalPage->setEnabled(m_generalAllowed);
    m_dataPage->setEnabled(m_generalAllowed);
    m_logPage->setEnabled(m_logAllowed);
}

void MaintenanceWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A show event comes each time the window is shown, but the dates, settings and starting tab
    // are prepared only once.
    if (!m_shown) {
        m_shown = true;
        prepareFirstShow();
    }
}

void MaintenanceWindow::prepareFirstShow()
{
    // The first tab the operator may use, with the password tab as the last resort.
    QWidget *first = m_generalAllowed ? m_generalPage : (m_logAllowed ? m_logPage : m_passwordPage);
    const QDate today = sys::Clock::today();
    const QDate monthStart(today.year(), today.month(), 1);
    // Goes back 30 days from the first of the month, not a calendar month: a day in May gives 1
    // April, a day in June gives 2 May.
    m_initFrom->setDate(monthStart.addDays(-30));
    m_initTo->setDate(today);
    m_logFrom->setDate(monthStart);
    m_logTo->setDate(today);
    // The path only goes into a hidden field, so a failure here is passed over without a message.
    try {
        m_databaseFile->setText(DataModule::instance()->connection().path());
    } catch (const db::Error &) {
    }
    if (m_generalAllowed) {
        loadBackupSettings();
        // What a backup that was interrupted (the program ended meanwhile) left beside its file.
        if (m_loaded && !m_loaded->lj.isEmpty())
            db::removeUnfinishedBackup(admin::backupTarget(m_loaded->lj));
    }
    // currentChanged is emitted only when the tab really changes. If the wanted tab is already
    // current, onPageChanged has to be called by hand, except for the general page, for which it
    // loads nothing.
    if (m_pages->currentWidget() != first)
        m_pages->setCurrentWidget(first); // runs onPageChanged
    else if (first != m_generalPage)
        onPageChanged();
}

void MaintenanceWindow::loadBackupSettings()
{
    try {
        m_loaded = admin::loadBackupSettings(DataModule::instance()->connection());
        const admin::BackupSettings s = m_loaded.value_or(admin::BackupSettings{});
        // With no row in the table the defaults become the values to compare with on closing. An
        // empty m_loaded is thereby kept for one meaning: the settings could not be read.
        if (!m_loaded)
            m_loaded = s;
        m_automaticBackup->setChecked(s.zdbf);
        setBackupPath(s.lj);
        // The box shows the nearest value it allows: a stored 0 appears as 1, a stored 20 as 12.
        m_backupHours->setValue(qBound(m_backupHours->minimum(), s.sj, m_backupHours->maximum()));
    } catch (const db::Error &) {
        // Keeps storeBackupSettings from overwriting a row that could not be read with whatever
        // the page happens to show.
        m_loaded.reset();
        ui::error(this, code("46084"));
    }
}

// For paths that come from the database or a file dialog. Clearing the flag means the restart
// notice on closing appears only if the user edits the path by hand afterwards.
void MaintenanceWindow::setBackupPath(const QString &path)
{
    m_backupPath->setText(path);
    m_pathTyped = false;
}

// m_copy is null until the first copy and stays set after one has finished, so both conditions are
// needed.
bool MaintenanceWindow::isCopying() const
{
    return m_copy && m_copy->isRunning();
}

void MaintenanceWindow::done(int result)
{
    // Closing, accepting and rejecting a QDialog all lead here, so returning keeps the window,
    // which owns the running job, open until the copy has ended.
    if (isCopying())
        return;
    // storeBackupSettings can show a message, during which done may be called again; the flag
    // keeps the settings from being stored and the notice from being shown twice.
    if (!m_closing) {
        m_closing = true;
        storeBackupSettings();
    }
    QDialog::done(result);
}

void MaintenanceWindow::storeBackupSettings()
{
    // Without the right, or after a failed load, the page does not show the stored settings, so
    // nothing is written.
    if (!m_generalAllowed || !m_loaded)
        return;
    admin::BackupSettings s;
    s.zdbf = m_automaticBackup->isChecked();
    // An interval outside the box's range (0 after a reset) stays as stored unless changed here.
    s.sj = m_backupHours->value() == qBound(m_backupHours->minimum(), m_loaded->sj, m_backupHours->maximum())
               ? m_loaded->sj
               : m_backupHours->value();
    s.lj = m_backupPath->text();
    // The row is written only when one of the three values differs from what was loaded.
    if (s.zdbf != m_loaded->zdbf || s.sj != m_loaded->sj || s.lj != m_loaded->lj) {
        try {
            admin::saveBackupSettings(DataModule::instance()->connection(), s);
        } catch (const db::Error &) {
            ui::error(this, code("460122"));
        }
    }
    if (m_pathTyped)
        ui::information(this, QStringLiteral("备份路径已修改，重新启动后生效。"));
}

void MaintenanceWindow::onPageChanged()
{
    QWidget *page = m_pages->currentWidget();
    if (page == m_dataPage && m_generalAllowed) {
        // Each visit to the data tab starts again at mode 0, so a more destructive mode picked
        // earlier does not stay selected.
        m_initModes->button(0)->setChecked(true);
        fillHandlers();
    } else if (page == m_logPage && m_logAllowed) {
        // Opens with the date range shown but without a text filter.
        openLog(QString(), "460612");
    } else if (page == m_passwordPage) {
        m_operatorLabel->setText(m_operatorName.trimmed());
    }
}

void MaintenanceWindow::fillHandlers()
{
    // Cleared before reading, so repeated calls do not add the names twice. If the list stays
    // empty after a failure, initializeData finds no handler and stops.
    m_handler->clear();
    try {
        db::Query q(DataModule::instance()->connection(), QStringLiteral("SELECT ygmc FROM ygxx ORDER BY id"));
        q.open();
        while (q.next())
            m_handler->addItem(q.text(QStringLiteral("ygmc")));
    } catch (const db::Error &) {
        ui::error(this, code("460585"));
    }
}

QString MaintenanceWindow::chooseFile(bool save, const QString &filter, const QString &folder)
{
    auto *dialog = new QFileDialog(this, QString(), folder, filter);
    dialog->setObjectName(save ? QStringLiteral("dlgSave1") : QStringLiteral("dlgOpen1"));
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    // The question about overwriting is left to backUp, which asks it for the final file name
    // after backupTarget may have added an extension.
    dialog->setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (save)
        dialog->setDefaultSuffix(QStringLiteral("dbak"));
    QString chosen;
    // The name is caught by signal while the dialog is open, so the dialog is not touched after
    // showModal returns. The reference to the local variable holds because showModal waits for the
    // dialog to close.
    connect(dialog, &QFileDialog::fileSelected, this, [&chosen](const QString &file) { chosen = file; });
    // A cancelled dialog gives an empty string, which the callers take as no choice.
    if (ui::showModal(dialog) != QDialog::Accepted)
        return {};
    return chosen;
}

void MaintenanceWindow::showProgress(int percent)
{
    m_progress->setValue(qBound(0, percent, 100));
    m_progress->repaint(); // compaction and initialization run here, without the event loop
}

// Calls prepare at once, then starts a job and returns while the copy is still going on; the
// outcome arrives through finished. The failure text and succeeded are therefore copied into that
// handler, whereas prepare is not kept, and its lambda may refer to local variables of the caller.
// Callers must have checked isCopying first.
void MaintenanceWindow::runCopy(const QString &failed, const std::function<db::CopyWork()> &prepare,
                                const std::function<void()> &succeeded)
{
    showProgress(0);
    db::CopyWork work;
    // An error while the work is being prepared ends here with a warning: no job has been created
    // and the pages are still enabled.
    try {
        work = prepare();
    } catch (const db::CopyError &e) {
        ui::warning(this, failed + e.reasonText());
        return;
    } catch (const db::Error &e) {
        ui::warning(this, failed + e.message());
        return;
    }
    // Removes the job of an earlier copy, which has ended because the callers refuse to start
    // while one is running.
    delete m_copy;
    m_copy = new db::CopyJob(work, this);
    connect(m_copy, &db::CopyJob::progressed, this, &MaintenanceWindow::showProgress);
    connect(m_copy, &db::CopyJob::finished, this, [this, failed, succeeded] {
        // The pages come back first, since succeeded may show a message and reload them. The bar
        // returns to 0 only after that message is closed.
        m_pages->setEnabled(true);
        if (m_copy->succeeded()) {
            showProgress(100);
            succeeded();
        } else {
            ui::warning(this, failed + m_copy->failureText());
        }
        showProgress(0);
    });
    // Keeps the user from starting other work on the database during the copy. The progress bar
    // lies outside the tabs and stays active. This must precede start, as the finished handler
    // enables the pages again.
    m_pages->setEnabled(false);
    m_copy->start();
}

void MaintenanceWindow::backUp()
{
    if (!m_generalAllowed || isCopying())
        return;
    // Without a path the user is asked for one, and the choice is put into the field from which
    // the path is read below.
    if (m_backupPath->text().isEmpty()) {
        const QString chosen = chooseFile(true, QStringLiteral("数据备份文件 (*.dbak);;所有文件 (*.*)"), QString());
        if (!chosen.isEmpty())
            setBackupPath(chosen);
    }
    const QString path = m_backupPath->text();
    const QString folder = path.isEmpty() ? QString() : QFileInfo(path).absolutePath();
    // mkpath also creates missing parent folders and succeeds when the folder exists. A cancelled
    // choice leaves the folder empty and ends here too.
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        ui::error(this, QStringLiteral("不能创建目录 ") + folder);
        return;
    }
    // The existence test has to use the completed name: for a path ending in "shop" the file
    // written is "shop.dbak", while a path with an extension is taken as it is.
    const QString target = admin::backupTarget(path);
    if (QFileInfo::exists(target) &&
        ui::message(this, ui::Icon::Warning, QStringLiteral("提示"), QStringLiteral("文件已存在，是否覆盖？"),
                    ui::Buttons::OkCancel) != ui::Answer::Ok)
        return;
    // The old backup stays until the new one is complete and checked.
    runCopy(
        QStringLiteral("备份文件失败。"),
        [&target] { return admin::backupWork(DataModule::instance()->connection(), target); },
        [this] { ui::information(this, QStringLiteral("数据备份完成。")); });
}

void MaintenanceWindow::chooseBackupPathAndBackUp()
{
    if (!m_generalAllowed)
        return;
    // The dialog opens in the folder of the current path, if there is one.
    const QString folder = m_backupPath->text().isEmpty() ? QString() : QFileInfo(m_backupPath->text()).absolutePath();
    const QString chosen = chooseFile(true, QStringLiteral("数据备份文件 (*.dbak);;*.* (*.*)"), folder);
    if (chosen.isEmpty())
        return;
    // Must come before backUp, which takes its path from the field.
    setBackupPath(chosen);
    backUp();
}

void MaintenanceWindow::chooseRestoreFile()
{
    if (!m_generalAllowed)
        return;
    // Only notes the file; nothing is restored until the restore button is pressed.
    const QString chosen = chooseFile(false, QStringLiteral("数据备份文件 (*.dbak);;*.* (*.*)"), QString());
    if (!chosen.isEmpty())
        m_restoreFile->setText(chosen);
}

void MaintenanceWindow::restore()
{
    if (!m_generalAllowed || isCopying())
        return;
    if (m_restoreFile->text().isEmpty()) {
        ui::information(this, QStringLiteral("请选择恢复文件。"));
        return;
    }
    runCopy(
        QStringLiteral("恢复失败。"),
        [this] {
            return admin::restoreWork(DataModule::instance()->connection(), m_restoreFile->text(),
                                      sys::Settings::value(sys::Settings::OldDatabasePassword).toUtf8());
        },
        [this] {
            ui::information(this, QStringLiteral("恢复成功。"));
            // The settings shown are those of the database just replaced.
            loadBackupSettings();
            // The rows listed came from the database that was replaced. If another tab is current
            // nothing is needed, because onPageChanged reads the log again when its tab is opened.
            if (m_pages->currentWidget() == m_logPage && m_logAllowed)
                openLog(QString(), "460612");
        });
}

void MaintenanceWindow::compact()
{
    // Compaction rebuilds the file that a running copy would be reading or writing, so it waits
    // until no copy is active.
    if (!m_generalAllowed || isCopying())
        return;
    if (!ui::askOkCancel(this, QStringLiteral("确定压缩数据库吗？")))
        return;
    // compactDatabase reports no progress of its own, so the bar knows only 0 and 100 here.
    showProgress(0);
    try {
        admin::compactDatabase(DataModule::instance()->connection());
        showProgress(100);
        ui::information(this, QStringLiteral("压缩完成。"));
    } catch (const db::Error &) {
        ui::warning(this, QStringLiteral("压缩失败，请关闭其它程序对数据库的操作。"));
    }
    showProgress(0);
}

void MaintenanceWindow::initializeData()
{
    if (!m_generalAllowed)
        return;
    // A handler is required whatever the mode, although the name is meant for the opening rows of
    // mode 1.
    if (m_handler->currentText().isEmpty()) {
        ui::information(this, QStringLiteral("请选择经办人。"));
        return;
    }
    db::Connection &c = DataModule::instance()->connection();
    try {
        // The list was filled when the tab was opened, and the employee may have been removed
        // since, so the name is looked up again before anything is deleted.
        if (db::scalar(c, QStringLiteral("SELECT count(*) FROM ygxx WHERE ygmc = :ygmc"),
                       {{QStringLiteral("ygmc"), m_handler->currentText()}})
                .toInt() == 0) {
            ui::information(this, QStringLiteral("经办人不合法，请重新选择。"));
            return;
        }
    } catch (const db::Error &) {
        ui::error(this, code("460224"));
        return;
    }
    if (!ui::askOkCancel(this, QStringLiteral("操作将删除数据，确定吗？")))
        return;

    admin::InitRequest request;
    // checkedId() is -1 when no button is checked; the request then falls back to the mode that
    // keeps the basic data.
    request.mode = m_initModes->checkedId() < 0 ? admin::KeepBasics : m_initModes->checkedId();
    request.handlerName = m_handler->currentText();
    request.operatorName = m_operatorName;
    request.from = m_initFrom->date();
    request.to = m_initTo->date();
    // The new administrator password is asked for before the first statement runs, so cancelling
    // here leaves the database as it was.
    if (request.mode == admin::ClearAll) {
        auto *ask = new AdminPasswordDialog(this);
        QString chosen;
        // Read at the moment of acceptance, while the dialog and its fields certainly exist.
        connect(ask, &QDialog::accepted, this, [ask, &chosen] { chosen = ask->password(); });
        if (ui::showModal(ask) != QDialog::Accepted || chosen.isEmpty())
            return;
        request.adminPassword = chosen;
    }

    showProgress(0);
    try {
        // The statements run on this thread, and the callback moves and repaints the bar between
        // them.
        admin::initializeData(c, request, [this](int p) { showProgress(p); });
    } catch (const db::Error &) {
        showProgress(0);
        ui::error(this, code("460192"));
        return;
    }
    ui::information(this, QStringLiteral("操作成功。"));
    showProgress(0);
    if (request.mode == admin::KeepClosings || request.mode == admin::ClearAll) {
        // After these modes the employee chosen before may no longer exist, so the list is read
        // again and its first name selected.
        fillHandlers();
        if (m_handler->count() > 0)
            m_handler->setCurrentIndex(0);
        // These modes reset the backup settings: the general page shows what the database
        // now holds, so closing keeps the reset. The other modes leave bf alone, and with it
        // whatever the user has changed on the general page and not yet stored.
        loadBackupSettings();
    }
}

// Rebuilds the log list from the dates on the page and the given text. The error code tells which
// action failed: 460612 for opening or refreshing the list, 460565 for a search.
void MaintenanceWindow::openLog(const QString &text, const char *errorCode)
{
    try {
        // Created at the first use and then kept, each call giving it new SQL and parameters.
        if (!m_logQuery)
            m_logQuery = std::make_unique<db::Query>(DataModule::instance()->connection());
        const QString filter = text == LogHint ? QString() : text;
        // The old model reads from the query, so it is detached from the grid and deleted before
        // the query is changed.
        m_logGrid->setModel(nullptr);
        delete m_logRows;
        // If preparing or opening the query throws, the pointer stays null. The context menu,
        // copyLogText and the destructor depend on that, as they would otherwise use a deleted
        // model.
        m_logRows = nullptr;
        admin::prepareLogQuery(*m_logQuery, m_logFrom->date(), m_logTo->date(), filter);
        m_logQuery->open();
        // The model is handed the bare query pointer while m_logQuery keeps ownership, so the
        // query has to outlive the model.
        m_logRows = new db::RowsModel(m_logQuery.get());
        m_logRows->setTitle(QStringLiteral("sj"), QStringLiteral("日志日期"));
        m_logRows->setTitle(QStringLiteral("czy"), QStringLiteral("操作员"));
        m_logRows->setTitle(QStringLiteral("nr"), QStringLiteral("日志内容"));
        m_logGrid->setModel(m_logRows);
        m_logGrid->setFooter(QStringLiteral("sj"), grid::Footer::Count, QStringLiteral("日志记录数："));
        m_logGrid->refreshFooter();
        // Selects a row at once, so copying works without a click; an empty result has no row to
        // select.
        if (m_logRows->rowCount() > 0)
            m_logGrid->setCurrentRow(0);
    } catch (const db::Error &) {
        ui::error(this, code(errorCode));
    }
}

void MaintenanceWindow::searchLog()
{
    if (!m_logAllowed)
        return;
    openLog(m_logSearch->text(), "460565");
}

void MaintenanceWindow::clearLog()
{
    if (!m_logAllowed)
        return;
    if (!ui::askOkCancel(this, QStringLiteral("系统日志将全部清空，确定吗？")))
        return;
    try {
        admin::clearLog(DataModule::instance()->connection());
    } catch (const db::Error &) {
        ui::error(this, code("460530"));
        return;
    }
    // Read again, so the grid shows what the table holds now, still limited by the dates and the
    // search text.
    openLog(m_logSearch->text(), "460612");
}

void MaintenanceWindow::copyLogText()
{
    const int row = m_logGrid->currentRow();
    // Covers a log that could not be opened as well as a grid without a current row.
    if (!m_logRows || row < 0)
        return;
    QApplication::clipboard()->setText(m_logRows->rawValue(row, QStringLiteral("nr")).toString());
}

void MaintenanceWindow::changePassword()
{
    try {
        // Works on the operator settled in the constructor, not on a name typed by the user. The
        // refusals return with the three fields as they are, so the user can correct them; only
        // Changed goes on to the lines below.
        switch (admin::changeOwnPassword(DataModule::instance()->connection(), m_operatorId, m_oldPassword->text(),
                                         m_newPassword->text(), m_confirmPassword->text())) {
        case admin::PasswordChange::WrongOld:
            ui::information(this, QStringLiteral("原密码错误，请重新输入。"));
            return;
        case admin::PasswordChange::Mismatch:
            ui::information(this, QStringLiteral("新密码与确认密码不同，请重新输入。"));
            return;
        case admin::PasswordChange::Empty:
            ui::information(this, QStringLiteral("新密码不能为空，请重新输入。"));
            return;
        case admin::PasswordChange::Changed:
            break;
        }
    } catch (const db::Error &e) {
        ui::error(this, e.message());
        return;
    }
    // The typed passwords are removed from the fields only once the change is stored.
    m_oldPassword->clear();
    m_newPassword->clear();
    m_confirmPassword->clear();
    ui::information(this, QStringLiteral("密码修改成功。"));
}

// ---- the administrator password asked by data initialization

AdminPasswordDialog::AdminPasswordDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AdminPassword"));
    setWindowTitle(QStringLiteral("设置系统管理员密码"));
    m_password = ui::form::passwordEdit(this, "edt1");
    m_confirmation = ui::form::passwordEdit(this, "edt2");
    m_okButton = ui::form::button(this, "btn1", QStringLiteral("确定"));
    m_cancelButton = ui::form::button(this, "btn2", QStringLiteral("取消"));
    // The button leads to the check and not straight to accept, so accepted is emitted with a
    // password that passed it.
    connect(m_okButton, &QPushButton::clicked, this, &AdminPasswordDialog::acceptIfValid);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    auto *fields = new QFormLayout(this);
    fields->addRow(new QLabel(QStringLiteral("初始化后系统管理员将使用以下密码登录。"), this));
    fields->addRow(QStringLiteral("新 密 码："), m_password);
    fields->addRow(QStringLiteral("确认密码："), m_confirmation);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);
    fields->addRow(buttons);
}

// Both the check and the caller get the password from here, so the text that was checked is the
// text handed on.
QString AdminPasswordDialog::password() const
{
    return shop::enteredPassword(m_password->text());
}

void AdminPasswordDialog::acceptIfValid()
{
    // Tested before the comparison, since two empty fields would otherwise count as equal.
    if (password().isEmpty()) {
        ui::information(this, QStringLiteral("新密码不能为空，请重新输入。"));
        m_password->setFocus();
        return;
    }
    // Both texts go through enteredPassword, so blanks around one of them do not make the two
    // differ.
    if (password() != shop::enteredPassword(m_confirmation->text())) {
        ui::information(this, QStringLiteral("新密码与确认密码不同，请重新输入。"));
        m_confirmation->setFocus();
        return;
    }
    accept();
}
