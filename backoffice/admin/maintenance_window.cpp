#include "backoffice/admin/maintenance_window.h"
#include "backoffice/core/data_module.h"
#include "backoffice/app/main_window.h"
#include "backoffice/core/rights.h"
#include "common/errors.h"
#include "common/session.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/rowsmodel.h"
#include "platform/grid/datagrid.h"
#include "platform/sys/clock.h"
#include "platform/sys/settings.h"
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

QString code(const char *c)
{
    return shop::errorCode(shop::ErrorPrefix::English, QString::fromLatin1(c));
}

const QString LogHint = QStringLiteral("日志内容或操作员");

template <typename W> W *named(W *w, const char *name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QPushButton *button(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = named(new QPushButton(caption, parent), name);
    b->setAutoDefault(false);
    return b;
}

QLineEdit *passwordEdit(QWidget *parent, const char *name)
{
    auto *e = named(new QLineEdit(parent), name);
    e->setEchoMode(QLineEdit::Password);
    return e;
}

} // namespace

MaintenanceWindow::MaintenanceWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form46"));
    setWindowTitle(QStringLiteral("系统维护"));

    pgc1 = named(new QTabWidget(this), "pgc1");
    ts1 = named(new QWidget, "ts1");
    ts2 = named(new QWidget, "ts2");
    ts3 = named(new QWidget, "ts3");
    ts4 = named(new QWidget, "ts4");
    pgc1->addTab(ts1, QStringLiteral("常规"));
    pgc1->addTab(ts2, QStringLiteral("数据管理"));
    pgc1->addTab(ts3, QStringLiteral("日志管理"));
    pgc1->addTab(ts4, QStringLiteral("密码设置"));
    pb1 = named(new QProgressBar(this), "pb1");
    pb1->setRange(0, 100);
    pb1->setValue(0);

    buildGeneralPage();
    buildDataPage();
    buildLogPage();
    buildPasswordPage();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pgc1, 1);
    layout->addWidget(pb1);
    setFixedSize(sizeHint().expandedTo(QSize(640, 470)));

    if (auto *mainWindow = qobject_cast<MainWindow *>(parent)) {
        m_operatorId = mainWindow->operatorId();
        m_operatorName = mainWindow->operatorName();
    } else {
        m_operatorId = shop::operatorId();
        m_operatorName = shop::currentOperator();
    }
    applyRights();
    connect(pgc1, &QTabWidget::currentChanged, this, &MaintenanceWindow::pgc1Change);
}

MaintenanceWindow::~MaintenanceWindow()
{
    dbgrdh1->setModel(nullptr);
    delete ds1;
}

void MaintenanceWindow::buildGeneralPage()
{
    grp1 = named(new QGroupBox(QStringLiteral("备份数据库"), ts1), "grp1");
    edt1 = named(new QLineEdit(grp1), "edt1");
    btn4 = button(grp1, "btn4", QStringLiteral("浏览"));
    btn1 = button(grp1, "btn1", QStringLiteral("备份"));
    chk1 = named(new QCheckBox(QStringLiteral("自动备份"), grp1), "chk1");
    se1 = named(new QSpinBox(grp1), "se1");
    se1->setRange(1, 12);
    auto *databaseLabel = new QLabel(QStringLiteral("当前数据库："), grp1);
    databaseLabel->setVisible(false);
    edt2 = named(new QLineEdit(grp1), "edt2");
    edt2->setReadOnly(true);
    edt2->setVisible(false);
    auto *g1 = new QGridLayout(grp1);
    g1->addWidget(new QLabel(QStringLiteral("备份数据库："), grp1), 0, 0);
    g1->addWidget(edt1, 0, 1);
    g1->addWidget(btn4, 0, 2);
    g1->addWidget(btn1, 0, 3);
    auto *automatic = new QHBoxLayout;
    automatic->addWidget(chk1);
    automatic->addWidget(new QLabel(QStringLiteral("每隔"), grp1));
    automatic->addWidget(se1);
    automatic->addWidget(new QLabel(QStringLiteral("小时"), grp1));
    automatic->addStretch();
    g1->addLayout(automatic, 1, 0, 1, 4);
    g1->addWidget(databaseLabel, 2, 0);
    g1->addWidget(edt2, 2, 1, 1, 3);

    grp2 = named(new QGroupBox(QStringLiteral("恢复数据库"), ts1), "grp2");
    edt3 = named(new QLineEdit(grp2), "edt3");
    edt3->setReadOnly(true);
    btn2 = button(grp2, "btn2", QStringLiteral("浏览"));
    btn3 = button(grp2, "btn3", QStringLiteral("恢复"));
    auto *g2 = new QHBoxLayout(grp2);
    g2->addWidget(new QLabel(QStringLiteral("恢复数据库："), grp2));
    g2->addWidget(edt3, 1);
    g2->addWidget(btn2);
    g2->addWidget(btn3);

    grp3 = named(new QGroupBox(QStringLiteral("压缩数据库"), ts1), "grp3");
    auto *note = new QLabel(
        QStringLiteral("压缩数据库可能需要一些时间，压缩期间请不要对软件进行其它操作，\r\n以防止数据库出现错误，"
                       "压缩前请先备份您的数据库，如果不能正常\r\n启用软件，请尝试从“恢复数据库”"
                       "功能中恢复压缩前数据库。"),
        grp3);
    btn5 = button(grp3, "btn5", QStringLiteral("压缩数据库"));
    auto *g3 = new QHBoxLayout(grp3);
    g3->addWidget(note, 1);
    g3->addWidget(btn5);

    auto *page = new QVBoxLayout(ts1);
    page->addWidget(grp1);
    page->addWidget(grp2);
    page->addWidget(grp3);
    page->addStretch();

    connect(edt1, &QLineEdit::textEdited, this, [this] { m_pathTyped = true; });
    connect(btn1, &QPushButton::clicked, this, &MaintenanceWindow::btn1Click);
    connect(btn2, &QPushButton::clicked, this, &MaintenanceWindow::btn2Click);
    connect(btn3, &QPushButton::clicked, this, &MaintenanceWindow::btn3Click);
    connect(btn4, &QPushButton::clicked, this, &MaintenanceWindow::btn4Click);
    connect(btn5, &QPushButton::clicked, this, &MaintenanceWindow::btn5Click);
}

void MaintenanceWindow::buildDataPage()
{
    rg1Box = named(new QGroupBox(QStringLiteral("初始化数据库"), ts2), "rg1");
    rg1 = named(new QButtonGroup(this), "rg1");
    auto *radios = new QVBoxLayout(rg1Box);
    for (int mode = admin::KeepBasics; mode <= admin::DateRange; ++mode) {
        auto *r = new QRadioButton(admin::initModeText(mode), rg1Box);
        r->setObjectName(QStringLiteral("rg1_%1").arg(mode));
        rg1->addButton(r, mode);
        radios->addWidget(r);
    }
    rg1->button(0)->setChecked(true);

    grp4 = named(new QGroupBox(ts2), "grp4");
    dtp1 = named(new QDateEdit(grp4), "dtp1");
    dtp2 = named(new QDateEdit(grp4), "dtp2");
    for (QDateEdit *d : {dtp1, dtp2}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    auto *range = new QHBoxLayout(grp4);
    range->addWidget(new QLabel(QStringLiteral("从："), grp4));
    range->addWidget(dtp1);
    range->addWidget(new QLabel(QStringLiteral("至"), grp4));
    range->addWidget(dtp2);
    range->addStretch();

    cbb1 = named(new QComboBox(ts2), "cbb1");
    btn6 = button(ts2, "btn6", QStringLiteral("确定"));
    connect(btn6, &QPushButton::clicked, this, &MaintenanceWindow::btn6Click);
    auto *handler = new QHBoxLayout;
    handler->addWidget(new QLabel(QStringLiteral("经办人："), ts2));
    handler->addWidget(cbb1, 1);
    handler->addWidget(btn6);
    auto *note =
        new QLabel(QStringLiteral("注意：\r\n\r\n以上操作将删除所有营业数据。数据删除后不可恢复。\r\n\r\n"
                                  "合理的操作可减少数据冗余，加快数据存读速度，建议在操作前进行数据备份操作。"),
                   ts2);
    note->setWordWrap(true);

    auto *page = new QVBoxLayout(ts2);
    page->addWidget(rg1Box);
    page->addWidget(grp4);
    page->addLayout(handler);
    page->addWidget(note);
    page->addStretch();
}

void MaintenanceWindow::buildLogPage()
{
    pnl1 = named(new QWidget(ts3), "pnl1");
    btn7 = named(new QPushButton(pnl1), "btn7");
    btn7->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    btn7->setToolTip(QStringLiteral("清空日志"));
    btn8 = named(new QPushButton(pnl1), "btn8");
    btn8->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    btn8->setToolTip(QStringLiteral("关闭"));
    dtp3 = named(new QDateEdit(pnl1), "dtp3");
    dtp4 = named(new QDateEdit(pnl1), "dtp4");
    for (QDateEdit *d : {dtp3, dtp4}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    edt4 = named(new QLineEdit(pnl1), "edt4");
    edt4->setPlaceholderText(LogHint);
    btn9 = named(new QPushButton(pnl1), "btn9");
    btn9->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    btn9->setToolTip(QStringLiteral("查询日志内容或操作员"));
    for (QPushButton *b : {btn7, btn8, btn9})
        b->setAutoDefault(false);
    auto *panel = new QHBoxLayout(pnl1);
    panel->addWidget(btn7);
    panel->addWidget(btn8);
    panel->addWidget(new QLabel(QStringLiteral("日期："), pnl1));
    panel->addWidget(dtp3);
    panel->addWidget(new QLabel(QStringLiteral("至"), pnl1));
    panel->addWidget(dtp4);
    panel->addWidget(new QLabel(QStringLiteral("查询："), pnl1));
    panel->addWidget(edt4, 1);
    panel->addWidget(btn9);

    dbgrdh1 = named(new grid::DataGrid(ts3), "dbgrdh1");
    dbgrdh1->view()->setFont(QFont(QStringLiteral("Tahoma"), 9));
    dbgrdh1->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    pm1 = named(new QMenu(this), "pm1");
    mniN1 = named(pm1->addAction(QStringLiteral("复制日志内容")), "mniN1");
    connect(mniN1, &QAction::triggered, this, &MaintenanceWindow::mniN1Click);
    connect(dbgrdh1->view(), &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        if (ds1 && ds1->rowCount() > 0)
            pm1->popup(dbgrdh1->view()->viewport()->mapToGlobal(at));
    });
    connect(btn7, &QPushButton::clicked, this, &MaintenanceWindow::btn7Click);
    connect(btn8, &QPushButton::clicked, this, &QDialog::close);
    connect(btn9, &QPushButton::clicked, this, &MaintenanceWindow::btn9Click);
    connect(edt4, &QLineEdit::returnPressed, this, &MaintenanceWindow::btn9Click);

    auto *page = new QVBoxLayout(ts3);
    page->addWidget(pnl1);
    page->addWidget(dbgrdh1, 1);
}

void MaintenanceWindow::buildPasswordPage()
{
    grp5 = named(new QGroupBox(QStringLiteral("管理员设置"), ts4), "grp5");
    lbe15 = named(new QLabel(grp5), "lbe15");
    edt5 = passwordEdit(grp5, "edt5");
    edt6 = passwordEdit(grp5, "edt6");
    edt7 = passwordEdit(grp5, "edt7");
    btn10 = button(grp5, "btn10", QStringLiteral("确认修改"));
    connect(btn10, &QPushButton::clicked, this, &MaintenanceWindow::btn10Click);
    auto *form = new QFormLayout(grp5);
    form->addRow(QStringLiteral("操 作 员："), lbe15);
    form->addRow(QStringLiteral("原 密 码："), edt5);
    form->addRow(QStringLiteral("新 密 码："), edt6);
    form->addRow(QStringLiteral("确认密码："), edt7);
    form->addRow(btn10);
    auto *page = new QVBoxLayout(ts4);
    page->addWidget(grp5);
    page->addStretch();
}

void MaintenanceWindow::applyRights()
{
    const QString id = m_operatorId;
    try {
        db::Connection &c = DataModule::instance()->connection();
        m_generalAllowed = rights::allowed(c, id, {rights::maintenanceDataItem()});
        m_logAllowed = rights::allowed(c, id, {rights::maintenanceLogItem()});
    } catch (const db::Error &e) {
        m_generalAllowed = m_logAllowed = false;
        ui::error(this, e.message());
    }
    pgc1->setTabVisible(pgc1->indexOf(ts1), m_generalAllowed);
    pgc1->setTabEnabled(pgc1->indexOf(ts1), m_generalAllowed);
    pgc1->setTabVisible(pgc1->indexOf(ts2), m_generalAllowed);
    pgc1->setTabEnabled(pgc1->indexOf(ts2), m_generalAllowed);
    pgc1->setTabVisible(pgc1->indexOf(ts3), m_logAllowed);
    pgc1->setTabEnabled(pgc1->indexOf(ts3), m_logAllowed);
    ts1->setEnabled(m_generalAllowed);
    ts2->setEnabled(m_generalAllowed);
    ts3->setEnabled(m_logAllowed);
}

void MaintenanceWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void MaintenanceWindow::FormShow()
{
    QWidget *first = m_generalAllowed ? ts1 : (m_logAllowed ? ts3 : ts4);
    const QDate today = sys::Clock::today();
    const QDate monthStart(today.year(), today.month(), 1);
    dtp1->setDate(monthStart.addDays(-30));
    dtp2->setDate(today);
    dtp3->setDate(monthStart);
    dtp4->setDate(today);
    try {
        edt2->setText(DataModule::instance()->connection().path());
    } catch (const db::Error &) {
    }
    if (m_generalAllowed)
        loadBackupSettings();
    if (pgc1->currentWidget() != first)
        pgc1->setCurrentWidget(first); // runs pgc1Change
    else if (first != ts1)
        pgc1Change();
}

void MaintenanceWindow::loadBackupSettings()
{
    try {
        m_loaded = admin::loadBackupSettings(DataModule::instance()->connection());
        const admin::BackupSettings s = m_loaded.value_or(admin::BackupSettings{});
        if (!m_loaded)
            m_loaded = s;
        chk1->setChecked(s.zdbf);
        setBackupPath(s.lj);
        se1->setValue(qBound(se1->minimum(), s.sj, se1->maximum()));
    } catch (const db::Error &) {
        m_loaded.reset();
        ui::error(this, code("46084"));
    }
}

void MaintenanceWindow::setBackupPath(const QString &path)
{
    edt1->setText(path);
    m_pathTyped = false;
}

void MaintenanceWindow::done(int result)
{
    if (!m_closing) {
        m_closing = true;
        FormCloseQuery();
    }
    QDialog::done(result);
}

void MaintenanceWindow::FormCloseQuery()
{
    if (!m_generalAllowed || !m_loaded)
        return;
    admin::BackupSettings s;
    s.zdbf = chk1->isChecked();
    // An interval outside the box's range (0 after a reset) stays as stored unless changed here.
    s.sj = se1->value() == qBound(se1->minimum(), m_loaded->sj, se1->maximum()) ? m_loaded->sj : se1->value();
    s.lj = edt1->text();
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

void MaintenanceWindow::pgc1Change()
{
    QWidget *page = pgc1->currentWidget();
    if (page == ts2 && m_generalAllowed) {
        rg1->button(0)->setChecked(true);
        fillHandlers();
    } else if (page == ts3 && m_logAllowed) {
        openLog(QString(), "460612");
    } else if (page == ts4) {
        lbe15->setText(m_operatorName.trimmed());
    }
}

void MaintenanceWindow::fillHandlers()
{
    cbb1->clear();
    try {
        db::Query q(DataModule::instance()->connection(), QStringLiteral("SELECT ygmc FROM ygxx ORDER BY id"));
        q.open();
        while (q.next())
            cbb1->addItem(q.text(QStringLiteral("ygmc")));
    } catch (const db::Error &) {
        ui::error(this, code("460585"));
    }
}

QString MaintenanceWindow::chooseFile(bool save, const QString &filter, const QString &folder)
{
    auto *dialog = new QFileDialog(this, QString(), folder, filter);
    dialog->setObjectName(save ? QStringLiteral("dlgSave1") : QStringLiteral("dlgOpen1"));
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    dialog->setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (save)
        dialog->setDefaultSuffix(QStringLiteral("dbak"));
    QString chosen;
    connect(dialog, &QFileDialog::fileSelected, this, [&chosen](const QString &file) { chosen = file; });
    if (ui::showModal(dialog) != QDialog::Accepted)
        return {};
    return chosen;
}

void MaintenanceWindow::progress(int percent)
{
    pb1->setValue(qBound(0, percent, 100));
    pb1->repaint();
}

void MaintenanceWindow::btn1Click()
{
    if (!m_generalAllowed)
        return;
    if (edt1->text().isEmpty()) {
        const QString chosen = chooseFile(true, QStringLiteral("数据备份文件 (*.dbak);;所有文件 (*.*)"), QString());
        if (!chosen.isEmpty())
            setBackupPath(chosen);
    }
    const QString path = edt1->text();
    const QString folder = path.isEmpty() ? QString() : QFileInfo(path).absolutePath();
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        ui::error(this, QStringLiteral("不能创建目录 ") + folder);
        return;
    }
    const QString target = admin::backupTarget(path);
    if (QFileInfo::exists(target) &&
        ui::message(this, ui::Icon::Warning, QStringLiteral("提示"), QStringLiteral("文件已存在，是否覆盖？"),
                    ui::Buttons::OkCancel) != ui::Answer::Ok)
        return;
    progress(0);
    try {
        admin::backupDatabase(DataModule::instance()->connection(), target, [this](int p) { progress(p); });
        progress(100);
        ui::information(this, QStringLiteral("数据备份完成。"));
    } catch (const db::Error &) {
        ui::warning(this, QStringLiteral("备份文件失败。"));
    }
    progress(0);
}

void MaintenanceWindow::btn4Click()
{
    if (!m_generalAllowed)
        return;
    const QString folder = edt1->text().isEmpty() ? QString() : QFileInfo(edt1->text()).absolutePath();
    const QString chosen = chooseFile(true, QStringLiteral("数据备份文件 (*.dbak);;*.* (*.*)"), folder);
    if (chosen.isEmpty())
        return;
    setBackupPath(chosen);
    btn1Click();
}

void MaintenanceWindow::btn2Click()
{
    if (!m_generalAllowed)
        return;
    const QString chosen = chooseFile(false, QStringLiteral("数据备份文件 (*.dbak);;*.* (*.*)"), QString());
    if (!chosen.isEmpty())
        edt3->setText(chosen);
}

void MaintenanceWindow::btn3Click()
{
    if (!m_generalAllowed)
        return;
    if (edt3->text().isEmpty()) {
        ui::information(this, QStringLiteral("请选择恢复文件。"));
        return;
    }
    progress(0);
    bool restored = false;
    try {
        admin::restoreDatabase(DataModule::instance()->connection(), edt3->text(), sys::Settings::databaseKey(),
                                    [this](int p) { progress(p); });
        restored = true;
        progress(100);
        ui::information(this, QStringLiteral("恢复成功。"));
    } catch (const db::Error &) {
        ui::warning(this, QStringLiteral("恢复失败。"));
    }
    progress(0);
    if (restored) {
        // The settings shown are those of the database just replaced.
        loadBackupSettings();
        if (pgc1->currentWidget() == ts3 && m_logAllowed)
            openLog(QString(), "460612");
    }
}

void MaintenanceWindow::btn5Click()
{
    if (!m_generalAllowed)
        return;
    if (!ui::askOkCancel(this, QStringLiteral("确定压缩数据库吗？")))
        return;
    progress(0);
    try {
        admin::compactDatabase(DataModule::instance()->connection());
        progress(100);
        ui::information(this, QStringLiteral("压缩完成。"));
    } catch (const db::Error &) {
        ui::warning(this, QStringLiteral("压缩失败，请关闭其它程序对数据库的操作。"));
    }
    progress(0);
}

void MaintenanceWindow::btn6Click()
{
    if (!m_generalAllowed)
        return;
    if (cbb1->currentText().isEmpty()) {
        ui::information(this, QStringLiteral("请选择经办人。"));
        return;
    }
    db::Connection &c = DataModule::instance()->connection();
    try {
        if (db::scalar(c, QStringLiteral("SELECT count(*) FROM ygxx WHERE ygmc = :ygmc"),
                       {{QStringLiteral("ygmc"), cbb1->currentText()}})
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
    request.mode = rg1->checkedId() < 0 ? admin::KeepBasics : rg1->checkedId();
    request.handlerName = cbb1->currentText();
    request.operatorName = m_operatorName;
    request.from = dtp1->date();
    request.to = dtp2->date();
    if (request.mode == admin::ClearAll) {
        auto *ask = new AdminPasswordDialog(this);
        QString chosen;
        connect(ask, &QDialog::accepted, this, [ask, &chosen] { chosen = ask->password(); });
        if (ui::showModal(ask) != QDialog::Accepted || chosen.isEmpty())
            return;
        request.adminPassword = chosen;
    }

    progress(0);
    try {
        admin::initializeData(c, request, [this](int p) { progress(p); });
    } catch (const db::Error &) {
        progress(0);
        ui::error(this, code("460192"));
        return;
    }
    ui::information(this, QStringLiteral("操作成功。"));
    progress(0);
    if (request.mode == admin::KeepClosings || request.mode == admin::ClearAll) {
        fillHandlers();
        if (cbb1->count() > 0)
            cbb1->setCurrentIndex(0);
        // These modes reset the backup settings: the general page shows what the database
        // now holds, so closing keeps the reset. The other modes leave bf alone, and with it
        // whatever the user has changed on the general page and not yet stored.
        loadBackupSettings();
    }
}

void MaintenanceWindow::openLog(const QString &text, const char *errorCode)
{
    try {
        if (!uniqry2)
            uniqry2 = std::make_unique<db::Query>(DataModule::instance()->connection());
        const QString filter = text == LogHint ? QString() : text;
        dbgrdh1->setModel(nullptr);
        delete ds1;
        ds1 = nullptr;
        admin::prepareLogQuery(*uniqry2, dtp3->date(), dtp4->date(), filter);
        uniqry2->open();
        ds1 = new db::RowsModel(uniqry2.get());
        ds1->setTitle(QStringLiteral("sj"), QStringLiteral("日志日期"));
        ds1->setTitle(QStringLiteral("czy"), QStringLiteral("操作员"));
        ds1->setTitle(QStringLiteral("nr"), QStringLiteral("日志内容"));
        dbgrdh1->setModel(ds1);
        dbgrdh1->setFooter(QStringLiteral("sj"), grid::Footer::Count, QStringLiteral("日志记录数："));
        dbgrdh1->refreshFooter();
        if (ds1->rowCount() > 0)
            dbgrdh1->setCurrentRow(0);
    } catch (const db::Error &) {
        ui::error(this, code(errorCode));
    }
}

void MaintenanceWindow::btn9Click()
{
    if (!m_logAllowed)
        return;
    openLog(edt4->text(), "460565");
}

void MaintenanceWindow::btn7Click()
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
    openLog(edt4->text(), "460612");
}

void MaintenanceWindow::mniN1Click()
{
    const int row = dbgrdh1->currentRow();
    if (!ds1 || row < 0)
        return;
    QApplication::clipboard()->setText(ds1->rawValue(row, QStringLiteral("nr")).toString());
}

void MaintenanceWindow::btn10Click()
{
    try {
        switch (
            admin::changeOwnPassword(DataModule::instance()->connection(), m_operatorId, edt5->text(), edt6->text(), edt7->text())) {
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
    edt5->clear();
    edt6->clear();
    edt7->clear();
    ui::information(this, QStringLiteral("密码修改成功。"));
}

// ---- the administrator password asked by data initialization

AdminPasswordDialog::AdminPasswordDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AdminPassword"));
    setWindowTitle(QStringLiteral("设置系统管理员密码"));
    edt1 = passwordEdit(this, "edt1");
    edt2 = passwordEdit(this, "edt2");
    btn1 = button(this, "btn1", QStringLiteral("确定"));
    btn2 = button(this, "btn2", QStringLiteral("取消"));
    connect(btn1, &QPushButton::clicked, this, &AdminPasswordDialog::btn1Click);
    connect(btn2, &QPushButton::clicked, this, &QDialog::reject);
    auto *form = new QFormLayout(this);
    form->addRow(new QLabel(QStringLiteral("初始化后系统管理员将使用以下密码登录。"), this));
    form->addRow(QStringLiteral("新 密 码："), edt1);
    form->addRow(QStringLiteral("确认密码："), edt2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btn1);
    buttons->addWidget(btn2);
    form->addRow(buttons);
}

QString AdminPasswordDialog::password() const
{
    return edt1->text();
}

void AdminPasswordDialog::btn1Click()
{
    if (edt1->text().isEmpty()) {
        ui::information(this, QStringLiteral("新密码不能为空，请重新输入。"));
        edt1->setFocus();
        return;
    }
    if (edt1->text() != edt2->text()) {
        ui::information(this, QStringLiteral("新密码与确认密码不同，请重新输入。"));
        edt2->setFocus();
        return;
    }
    accept();
}
