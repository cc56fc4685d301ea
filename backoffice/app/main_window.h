#pragma once
#include <QDialog>
#include <QString>
#include <QVector>

class QImage;
class QLabel;
class QPushButton;
class QStackedLayout;
class QTabWidget;
class QTimer;
namespace db
{
class CopyJob;
}

namespace shop
{
class WebInfo;
}

// The back office's main window "澄岚电子销售管理系统" (Form1): six tab buttons switch six
// pages of large buttons that open the business windows (through nav::openTask, which checks
// the operator's rights); a toolbar for re-login, document query, business analysis, the web
// page, help, about and exit; the web banner; the automatic backup on a timer.
//
// Windows that act for "the operator of the main window that opened them" read the
// properties operatorId and operatorName of their parent, so they need not include this class.
class MainWindow : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(QString operatorId READ operatorId CONSTANT)
    Q_PROPERTY(QString operatorName READ operatorName CONSTANT)
  public:
    MainWindow(const QString &operatorId, const QString &operatorName, QWidget *parent = nullptr);
    ~MainWindow() override;

    QString operatorId() const { return m_operatorId; }
    QString operatorName() const { return m_operatorName; }

    // Runs once, before the window is first shown (the login calls it and reports a failure;
    // a window shown without it runs it then): caption with the company, the "登录" log row,
    // the backup timer, the web information. Throws db::Error when the log row cannot be written.
    void beginSession();

    // Status panel 0 (date) and 1 ("操作员:" + name).
    QString panelText(int panel) const;
    // The automatic backup interval armed by beginSession, in milliseconds (0: none).
    qint64 backupIntervalMs() const { return m_backupInterval; }
    // The backup file the timer writes (".dbak" added to a path without extension).
    QString backupTarget() const;
    // An automatic backup is running (on a thread of its own).
    bool isBackingUp() const;
    // Whether the exit was confirmed (the window closes and the program ends).
    bool endRequested() const { return m_ending; }
    // Set by the program block: a confirmed exit of any main window, also of one stacked by a
    // re-login, ends every event loop and so the program.
    static void setExitEndsProgram(bool on);

    // Esc and the window frame go through the exit question.
    void reject() override;

  protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    QWidget *makePage(int page, const QVector<QVector<int>> &columns);
    void showPage(int page);
    void openTaskOfClickedButton();
    void logInAgain();
    void showWebPage();
    void openHelp();
    void showAbout();
    void askToExit();
    void endProgram();
    void armBackup(qint64 hours);
    void onBackupTimer();
    // The automatic backup: the maintenance window's backup of the database into the backup
    // file, on a thread of its own; a failure is logged, not shown.
    void backUpNow();
    void logBackupFailure(const QString &target, const QString &reason);
    void startWebInfo();
    void showBanner(const QImage &picture, const QString &link);
    void openBannerLink();

    QString m_operatorId;
    QString m_operatorName;
    QLabel *m_banner;                     // Image1: the web banner, hidden until a picture arrives
    QTabWidget *m_pages;                  // pgc1: pages 1 to 6 (ts1..ts6) and the web page
    QWidget *m_webPage;                   // ts7
    QLabel *m_datePanel;                  // status panel 0
    QLabel *m_operatorPanel;              // status panel 1
    QTimer *m_backupTimer;                // tmr1
    db::CopyJob *m_backupJob = nullptr;   // the automatic backup running
    QVector<QStackedLayout *> m_tabSlots; // each tab button (btn1..btn6) over its selected twin
    QWidget *m_web = nullptr;             // web1, made on the first show of page 7
    shop::WebInfo *m_webInfo = nullptr;
    QString m_bannerLink;
    QString m_backupPath;
    qint64 m_backupInterval = 0;
    qint64 m_backupRemaining = 0;
    bool m_sessionBegun = false;
    bool m_ending = false;
};
