/*
 * Builds the back office's main window and runs one operator's session in it. Tab buttons choose
 * among pages of a tab widget whose own bar is hidden, and task buttons are told apart by object
 * name, which is the key handed to navigation. beginSession logs the login, then sets up the
 * automatic backup, the web information and the sales digest; it must succeed up to the log entry
 * for the session to count as begun. The backup runs from a restarting timer and reports failures
 * to the log. Leaving by button, Escape or window close asks once and ends in endProgram.
 */
#include "backoffice/app/main_window.h"
#include "backoffice/admin/logic/maintenance_save.h"
#include "backoffice/app/login_opener.h"
#include "backoffice/app/navigation.h"
#include "backoffice/app/web_view.h"
#include "backoffice/core/logic/data_module.h"
#include "backoffice/core/logic/rights.h"
#include "common/log.h"
#include "common/ui/about_box.h"
#include "common/ui/webinfo.h"
#include "platform/db/backup.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/sys/clock.h"
#include "platform/sys/settings.h"
#include "platform/sys/shell.h"

#include "platform/ui/enterastab.h"
#include "platform/ui/modal.h"
#include "platform/ui/msg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStackedLayout>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>

namespace
{

// Kept as UTF-8 bytes, so each use has to decode them with fromUtf8.
const char *const MainCaption = "澄岚电子销售管理系统";
const char *const ExitQuestion = "是否确认退出？";

// QTimer counts in int milliseconds: a longer interval is run as a chain of shorter ones.
constexpr qint64 LongestTimerStep = 24LL * 3600 * 1000; // one day
// Caps the stored hours before they become milliseconds, so the product cannot overflow: 878,400
// hours give 3,162,240,000,000 ms, far inside qint64.
constexpr qint64 LongestBackupHours = 100LL * 366 * 24; // a hundred years

// One switch for all main windows of the process. While it is off, endProgram closes its window
// and leaves the event loop running.
bool exitEndsProgram = false;

// The object name is more than a label: task buttons are looked up by it.
QPushButton *makeButton(const QString &name, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // Buttons in a dialog are auto-default unless told otherwise, and Enter could then press one
    // instead of moving on.
    b->setAutoDefault(false);
    return b;
}

// Valid for pages 1 to 6 only, as the index is not checked. Page 7, the web page, is therefore
// added without calling this.
QString pageTitle(int page)
{
    static const char *const titles[] = {"进货管理", "销售管理", "库存管理", "统计报表", "日常管理", "系统设置"};
    return QString::fromUtf8(titles[page - 1]);
}

} // namespace

MainWindow::MainWindow(const QString &operatorId, const QString &operatorName, QWidget *parent)
    : QDialog(parent), m_operatorId(operatorId), m_operatorName(operatorName)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromUtf8(MainCaption));
    // Replaces the dialog's flags with those of an ordinary window that can be minimised and
    // maximised.
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    // The size used when the user leaves the maximised state.
    resize(1024, 720);
    setWindowState(Qt::WindowMaximized);

    // Toolbar.
    auto *toolbarPanel = new QFrame(this);
    toolbarPanel->setObjectName(QStringLiteral("pnl1"));
    toolbarPanel->setFixedHeight(95);
    toolbarPanel->setFrameShape(QFrame::StyledPanel);
    auto *toolbar = new QHBoxLayout(toolbarPanel);
    toolbar->setContentsMargins(4, 4, 4, 4);
    auto tool = [this, toolbar, toolbarPanel](const char *name, const char *label, QStyle::StandardPixmap icon,
                                              void (MainWindow::*action)()) {
        // The picture carries its label under it, as on a toolbar; the button is 89 wide.
        const QString text = QString::fromUtf8(label);
        QPushButton *b = makeButton(QString::fromLatin1(name), QString(), toolbarPanel);
        // Sized in device pixels but drawn in logical ones: at a ratio of 2 the pixmap has 162 x
        // 132 pixels and the drawing below still uses 81 x 66.
        QPixmap face(QSize(81, 66) * devicePixelRatioF());
        face.setDevicePixelRatio(devicePixelRatioF());
        face.fill(Qt::transparent);
        {
            // The inner block ends the painter before the pixmap is used for the icon.
            QPainter p(&face);
            // Centres the 32-pixel icon in the width of 81, (81 - 32) / 2 being about 24. It ends
            // at height 34, above the text that starts at 40.
            p.drawPixmap(24, 2, style()->standardIcon(icon).pixmap(32, 32));
            p.setPen(palette().color(QPalette::ButtonText));
            p.setFont(font());
            p.drawText(QRect(0, 40, 81, 24), Qt::AlignCenter, text);
        }
        b->setIcon(QIcon(face));
        b->setIconSize(QSize(81, 66));
        // The caption exists only as painted pixels, so the tooltip and the accessible name carry
        // it as real text.
        b->setToolTip(text);
        b->setAccessibleName(text);
        b->setFixedSize(89, 80);
        toolbar->addWidget(b);
        connect(b, &QPushButton::clicked, this, action);
    };
    tool("btn7", "换班管理", QStyle::SP_BrowserReload, &MainWindow::logInAgain);
    // This button and the next go through the task lookup by name, like the page buttons; the
    // other tools have handlers of their own.
    tool("btn8", "单据查询", QStyle::SP_FileDialogContentsView, &MainWindow::openTaskOfClickedButton);
    tool("btn9", "统计分析", QStyle::SP_FileDialogDetailedView, &MainWindow::openTaskOfClickedButton);
    tool("btn13", "配置推送", QStyle::SP_DriveNetIcon, &MainWindow::showWebPage);
    tool("btn10", "软件帮助", QStyle::SP_DialogHelpButton, &MainWindow::openHelp);
    tool("btn12", "关于我们", QStyle::SP_MessageBoxInformation, &MainWindow::showAbout);
    tool("btn11", "退出系统", QStyle::SP_DialogCloseButton, &MainWindow::askToExit);
    toolbar->addStretch(1);
    m_banner = new QLabel(toolbarPanel);
    m_banner->setObjectName(QStringLiteral("Image1"));
    m_banner->setFixedSize(300, 79);
    m_banner->setScaledContents(true);
    m_banner->setVisible(false);
    // A label has no clicked signal, so eventFilter watches for the mouse release.
    m_banner->installEventFilter(this);
    toolbar->addWidget(m_banner);

    // Tab column: each tab button over its selected twin, which shows while the tab is hidden.
    auto *tabPanel = new QFrame(this);
    tabPanel->setObjectName(QStringLiteral("pnl2"));
    tabPanel->setFixedWidth(235);
    auto *tabColumn = new QVBoxLayout(tabPanel);
    tabColumn->setContentsMargins(0, 0, 0, 0);
    tabColumn->setSpacing(2);
    static const char *const tabNames[] = {"btn1", "btn2", "btn3", "btn4", "btn5", "btn6"};
    // Runs parallel to tabNames: the twin at an index belongs to the tab at the same index.
    static const char *const twinNames[] = {"btn61", "btn14", "btn62", "btn63", "btn64", "btn65"};
    for (int i = 0; i < 6; ++i) {
        auto *slot = new QWidget(tabPanel);
        slot->setFixedSize(234, 54);
        auto *stack = new QStackedLayout(slot);
        QPushButton *tab = makeButton(QString::fromLatin1(tabNames[i]), pageTitle(i + 1), slot);
        QPushButton *twin = makeButton(QString::fromLatin1(twinNames[i]), pageTitle(i + 1), slot);
        // The selected look; it has no handler.
        twin->setProperty("selectedTab", true);
        twin->setStyleSheet(QStringLiteral("QPushButton { background: #3f8fb0; color: white; font-weight: bold; "
                                           "border: 1px solid #2f6f8f; }"));
        // Keeps the twin out of keyboard navigation, since pressing it does nothing.
        twin->setFocusPolicy(Qt::NoFocus);
        // The order matters to showPage: index 0 is the tab button, index 1 its selected twin.
        stack->addWidget(tab);
        stack->addWidget(twin);
        m_tabSlots << stack;
        tabColumn->addWidget(slot);
        // Takes the page number by value, because i changes with the loop.
        connect(tab, &QPushButton::clicked, this, [this, page = i + 1] { showPage(page); });
    }
    auto *computer = new QLabel(tabPanel);
    computer->setObjectName(QStringLiteral("img7"));
    computer->setAlignment(Qt::AlignCenter);
    computer->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(96, 96));
    tabColumn->addWidget(computer, 1);

    // Pages.
    auto *pageArea = new QFrame(this);
    pageArea->setObjectName(QStringLiteral("pnl3"));
    auto *pages = new QVBoxLayout(pageArea);
    pages->setContentsMargins(0, 0, 0, 0);
    m_pages = new QTabWidget(pageArea);
    m_pages->setObjectName(QStringLiteral("pgc1"));
    // Each inner list is one column of buttons, and number 15 becomes "btn15". The calls must stay
    // in page order: makePage appends its tab, and showPage finds page n at index n - 1.
    makePage(1, {{15, 16}, {17, 18, 19}});
    makePage(2, {{20, 21, 22}, {23, 24, 25, 26}});
    makePage(3, {{27, 28, 29}, {30, 31, 32}});
    makePage(4, {{33, 34, 35}, {36, 37}, {38, 39, 40, 41, 42}});
    makePage(5, {{43, 44, 45, 46}, {47, 48, 49, 50}});
    makePage(6, {{51, 52, 53, 54, 55}, {56, 57, 58, 59, 60}});
    // Stays empty until showWebPage first needs the web view, which is then put in this layout.
    m_webPage = new QWidget;
    m_webPage->setObjectName(QStringLiteral("ts7"));
    auto *webLayout = new QVBoxLayout(m_webPage);
    webLayout->setContentsMargins(0, 0, 0, 0);
    m_pages->addTab(m_webPage, QString());
    auto *bottom = new QGroupBox(pageArea);
    bottom->setObjectName(QStringLiteral("grp1"));
    bottom->setFixedHeight(61);
    pages->addWidget(m_pages, 1);
    pages->addWidget(bottom);

    // Status bar.
    auto *statusBar = new QStatusBar(this);
    statusBar->setObjectName(QStringLiteral("stat1"));
    statusBar->setSizeGripEnabled(false);
    m_datePanel = new QLabel(statusBar);
    m_datePanel->setObjectName(QStringLiteral("stat1Panel0"));
    m_datePanel->setFixedWidth(150);
    m_operatorPanel = new QLabel(QStringLiteral("操作员:") + operatorName, statusBar);
    m_operatorPanel->setObjectName(QStringLiteral("stat1Panel1"));
    statusBar->addWidget(m_datePanel);
    statusBar->addWidget(m_operatorPanel, 1);

    m_backupTimer = new QTimer(this);
    m_backupTimer->setObjectName(QStringLiteral("tmr1"));
    // Each shot covers one step of the interval; onBackupTimer decides how long the next one is.
    m_backupTimer->setSingleShot(true);
    connect(m_backupTimer, &QTimer::timeout, this, &MainWindow::onBackupTimer);

    auto *middle = new QHBoxLayout;
    middle->setSpacing(0);
    middle->addWidget(tabPanel);
    middle->addWidget(pageArea, 1);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(toolbarPanel);
    outer->addLayout(middle, 1);
    outer->addWidget(statusBar);

    // Enter moves to the next control.
    ui::installEnterAsTab(this);

    // Hides the built-in tabs, so that the page and the highlighted tab button change together
    // through showPage.
    m_pages->tabBar()->hide();
    m_datePanel->setText(sys::Clock::today().toString(QStringLiteral("今天是yyyy年MM月dd日")));
    showPage(1);
}

MainWindow::~MainWindow() = default;

// Page n (ts<n>): its title (lbl<n>) over a picture (img<n>) holding columns of task buttons.
QWidget *MainWindow::makePage(int page, const QVector<QVector<int>> &columns)
{
    const QString title = pageTitle(page);
    auto *ts = new QWidget;
    ts->setObjectName(QStringLiteral("ts%1").arg(page));
    auto *layout = new QVBoxLayout(ts);
    auto *lbl = new QLabel(title, ts);
    lbl->setObjectName(QStringLiteral("lbl%1").arg(page));
    lbl->setAlignment(Qt::AlignCenter);
    QFont f = lbl->font();
    f.setPointSize(f.pointSize() + 8);
    f.setBold(true);
    lbl->setFont(f);
    layout->addWidget(lbl);

    // The page picture holds the button columns and stays centred in the page.
    auto *img = new QFrame(ts);
    img->setObjectName(QStringLiteral("img%1").arg(page));
    img->setFrameShape(QFrame::StyledPanel);
    auto *row = new QHBoxLayout(img);
    row->setContentsMargins(20, 20, 20, 20);
    row->setSpacing(60);
    for (const QVector<int> &column : columns) {
        auto *col = new QVBoxLayout;
        col->setSpacing(14);
        for (int number : column) {
            const QString name = QStringLiteral("btn%1").arg(number);
            // A number without a task entry still gets a button, with its object name as the
            // caption.
            const rights::Task *task = rights::taskForButton(name);
            QPushButton *b = makeButton(name, task ? task->caption : name, img);
            b->setMinimumSize(139, 35);
            connect(b, &QPushButton::clicked, this, &MainWindow::openTaskOfClickedButton);
            col->addWidget(b);
        }
        // Pushes shorter columns to the top, so their first buttons line up.
        col->addStretch(1);
        row->addLayout(col);
    }
    auto *centre = new QHBoxLayout;
    centre->addStretch(1);
    centre->addWidget(img);
    centre->addStretch(1);
    layout->addLayout(centre);
    layout->addStretch(1);
    m_pages->addTab(ts, title);
    return ts;
}

// Panel 0 is the date; any other number gives the operator text.
QString MainWindow::panelText(int panel) const
{
    return panel == 0 ? m_datePanel->text() : m_operatorPanel->text();
}

// Takes pages 1 to 7. Page 2 selects tab index 1 and turns the second slot to its twin. Page 7
// matches none of the six slots, so they all show their plain buttons.
void MainWindow::showPage(int page)
{
    m_pages->setCurrentIndex(page - 1);
    for (int i = 0; i < m_tabSlots.size(); ++i)
        m_tabSlots[i]->setCurrentIndex(i == page - 1 ? 1 : 0);
}

void MainWindow::openTaskOfClickedButton()
{
    // The sender is known only while a signal is being delivered; called directly, the method
    // finds none and does nothing.
    if (QObject *button = sender())
        nav::openTask(this, operatorId(), button->objectName());
}

// Takes effect once per window, whether the login window or showEvent calls it first. An error in
// writing the log entry reaches the caller; database errors in the later steps are handled here
// and the session goes on.
void MainWindow::beginSession()
{
    if (m_sessionBegun)
        return;
    DataModule *dm = DataModule::instance();
    if (!dm->companyName.isEmpty())
        setWindowTitle(QString::fromUtf8(MainCaption) + QStringLiteral("——") + dm->companyName);

    shop::writeLog(dm->connection(), QStringLiteral("登录"), m_operatorName);
    // Set after the log entry is written, so a failed write leaves the session unbegun and a later
    // call tries again.
    m_sessionBegun = true;

    try {
        db::Query q(dm->connection(), QStringLiteral("SELECT zdbf, sj, lj FROM bf WHERE id = 1"));
        q.open();
        // Without a row, or with the flag off, the backup is disarmed. The interval sj is in
        // hours, and lj is the path that backupTarget completes.
        if (q.next() && q.flag(QStringLiteral("zdbf"))) {
            m_backupPath = q.text(QStringLiteral("lj"));
            armBackup(q.value(QStringLiteral("sj")).toLongLong());
        } else {
            armBackup(0);
        }
    } catch (const db::Error &) {
        armBackup(0);
        ui::information(this, QStringLiteral("Error Code: 0x10742"));
    }

    startWebInfo();
    try {
        dm->packSalesDigest();
    } catch (const db::Error &) {
        // Without it the lists read the lines themselves.
    }
}

void MainWindow::showEvent(QShowEvent *event)
{
    // Covers a window shown without an earlier beginSession. Here an error is reported and the
    // window still opens.
    if (!m_sessionBegun) {
        try {
            beginSession();
        } catch (const db::Error &e) {
            ui::error(this, e.message());
        }
    }
    QDialog::showEvent(event);
}

// --- automatic backup ---

void MainWindow::armBackup(qint64 hours)
{
    // Stops a step that may be running, so a new setting starts its interval from the beginning.
    m_backupTimer->stop();
    // Zero in both counters marks the backup as off, and onBackupTimer then does not start the
    // timer again.
    if (hours <= 0) {
        m_backupInterval = m_backupRemaining = 0;
        return;
    }
    m_backupInterval = std::min(hours, LongestBackupHours) * 3600 * 1000;
    m_backupRemaining = m_backupInterval;
    // The step is at most 86,400,000 ms, so the cast to int loses nothing.
    m_backupTimer->start(int(std::min(m_backupRemaining, LongestTimerStep)));
}

// Counts down the interval step by step. For 30 hours (108,000,000 ms) the first step takes
// 86,400,000 and leaves 21,600,000; the second step takes the rest, the backup starts and the
// count returns to 108,000,000.
void MainWindow::onBackupTimer()
{
    // The timer's interval is the length of the step that has just ended, as start sets it each
    // time.
    m_backupRemaining -= m_backupTimer->interval();
    if (m_backupRemaining <= 0) {
        backUpNow();
        // Restored whether or not the backup worked, so a failed one waits for the next full
        // interval.
        m_backupRemaining = m_backupInterval;
    }
    if (m_backupInterval > 0)
        m_backupTimer->start(int(std::min(m_backupRemaining, LongestTimerStep)));
}

// Adds the ending only when the file name has none: "shop" becomes "shop.dbak", while "shop.db" is
// kept. No date is added, so later backups go to the same name.
QString MainWindow::backupTarget() const
{
    QString target = m_backupPath;
    if (QFileInfo(target).suffix().isEmpty())
        target += QStringLiteral(".dbak");
    return target;
}

bool MainWindow::isBackingUp() const
{
    return m_backupJob && m_backupJob->isRunning();
}

// Works in two stages: preparing the copy, which can throw at once, and running it as a job that
// reports through finished. Failures of both stages go to logBackupFailure.
void MainWindow::backUpNow()
{
    // A backup that takes longer than the interval is not started twice.
    if (isBackingUp())
        return;
    const QString target = backupTarget();
    db::CopyWork work;
    try {
        // Never over the database itself or its companion files.
        work = admin::backupWork(DataModule::instance()->connection(), target);
    } catch (const db::CopyError &e) {
        logBackupFailure(target, e.reasonText());
        return;
    } catch (const db::Error &e) {
        logBackupFailure(target, e.message());
        return;
    }
    // The previous job is known to have stopped, because a running one returned above. On the
    // first run there is none, and deleting null does nothing.
    delete m_backupJob;
    m_backupJob = new db::CopyJob(work, this);
    // Connected before start, so that even a very short job is heard. The target is copied into
    // the lambda because the local variable is gone by then.
    connect(m_backupJob, &db::CopyJob::finished, this, [this, target] {
        if (!m_backupJob->succeeded())
            logBackupFailure(target, m_backupJob->failureText());
    });
    m_backupJob->start();
}

// Writes to the log instead of opening a message box, as a backup runs without anyone asking for
// it.
void MainWindow::logBackupFailure(const QString &target, const QString &reason)
{
    try {
        shop::writeLog(DataModule::instance()->connection(),
                       QStringLiteral("自动备份失败：") + target + QStringLiteral("，") + reason, m_operatorName);
    } catch (const db::Error &) {
        // Nothing more to do: the next tick tries again.
    }
}

// --- toolbar ---

void MainWindow::logInAgain()
{
    // This window is neither closed nor disarmed: its session and backup timer stay as they are
    // beneath the login window.
    showLoginWindow(this);
}

void MainWindow::showWebPage()
{
    // Page 7 has no tab button: all six show, so any page can be chosen again.
    showPage(7);
    // Created on first use and kept. If creation fails the pointer stays null, so the next click
    // tries again.
    if (!m_web) {
        QString error;
        m_web = web::createView(m_webPage, &error);
        if (!m_web) {
            ui::error(this, QStringLiteral("网页组件无法载入：%1").arg(error));
            return;
        }
        m_webPage->layout()->addWidget(m_web);
    }
    // Read on each click, so a changed setting is picked up and the page loads afresh. An address
    // that is not a web address leaves the view as it was.
    const QString address = sys::Settings::value(sys::Settings::ArticleAddress).trimmed();
    if (sys::Shell::isWebAddress(address))
        web::load(m_web, QUrl(address));
}

void MainWindow::openHelp()
{
    // A help file beside the program comes first; without one, the address from the settings is
    // opened.
    const QString help = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("help.chm"));
    if (QFileInfo(help).isFile())
        sys::Shell::open(help);
    else
        sys::Shell::open(sys::Settings::value(sys::Settings::HelpVideoAddress));
}

void MainWindow::showAbout()
{
    ui::showModal(new AboutBox(this));
}

void MainWindow::askToExit()
{
    if (ui::askYesNo(this, QString::fromUtf8(ExitQuestion)))
        endProgram();
}

// The question is skipped when the ending was already confirmed, for instance through askToExit.
// Refusing keeps the window open.
void MainWindow::closeEvent(QCloseEvent *event)
{
    if (m_ending || ui::askYesNo(this, QString::fromUtf8(ExitQuestion))) {
        event->accept();
        endProgram();
    } else {
        event->ignore();
    }
}

// Escape arrives here, and the base method would hide the window without asking. Going through
// close() brings it to the question in closeEvent; once the ending is under way, the base method
// may finish.
void MainWindow::reject()
{
    if (m_ending)
        QDialog::reject();
    else
        close();
}

void MainWindow::endProgram()
{
    // May be entered again while done() closes the window. The flag is set before done(), so the
    // nested call skips this block and no second question appears.
    if (!m_ending) {
        m_ending = true;
        m_backupTimer->stop();
        done(QDialog::Rejected);
    }
    // Closing the main window ends the whole program, also from a stacked re-login.
    if (exitEndsProgram)
        QCoreApplication::exit(0);
}

// Applies to main windows already open as well as later ones, since endProgram reads the switch
// when it runs.
void MainWindow::setExitEndsProgram(bool on)
{
    exitEndsProgram = on;
}

// --- web information and banner ---

void MainWindow::startWebInfo()
{
    // One fetcher per window; a second call keeps the first.
    if (m_webInfo)
        return;
    m_webInfo = new shop::WebInfo(QStringLiteral("Admin"), this, this);
    // Connected before start, so a banner that is ready early is not missed.
    connect(m_webInfo, &shop::WebInfo::bannerReady, this, &MainWindow::showBanner);
    m_webInfo->start();
}

// The label keeps its fixed 300 x 79 and scales the picture to it. The link is stored before the
// banner becomes visible and can be clicked.
void MainWindow::showBanner(const QImage &picture, const QString &link)
{
    m_bannerLink = link;
    m_banner->setPixmap(QPixmap::fromImage(picture));
    m_banner->setFixedSize(300, 79);
    m_banner->setCursor(Qt::PointingHandCursor);
    m_banner->setVisible(true);
}

void MainWindow::openBannerLink()
{
    // Without a picture there is no banner to click, so the link is left alone.
    if (!m_banner->pixmap().isNull())
        shop::OpenViewURL(m_bannerLink);
}

// The object and event type are tested before the cast, which holds for mouse events only. A left
// release on the banner is consumed; everything else goes to the base class.
bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_banner && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        openBannerLink();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
