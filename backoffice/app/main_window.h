#pragma once
#include <QDialog>
#include <QString>
#include <QVector>

class QFrame;
class QGroupBox;
class QImage;
class QLabel;
class QPushButton;
class QStackedLayout;
class QStatusBar;
class QTabWidget;
class QTimer;
class QWebEngineView;

namespace shop {
class WebInfo;
}

// The back office's main window "澄岚电子销售管理系统": six tab buttons switch six pages of
// large buttons that open the business windows (through nav::openTask, which checks the
// operator's rights); a toolbar for re-login, document query, business analysis, the web
// page, help, about and exit; the web banner; the automatic backup on a timer.
class MainWindow : public QDialog {
    Q_OBJECT
public:
    MainWindow(const QString &operatorId, const QString &operatorName, QWidget *parent = nullptr);
    ~MainWindow() override;

    QString operatorId() const { return m_operatorId; }
    QString operatorName() const { return m_operatorName; }

    // Runs once, before the window is first shown (the login calls it and reports a failure):
    // caption with the company, the "登录" log row, the backup timer, the web information.
    // Throws db::Error when the log row cannot be written.
    void FormShow();

    // Status panel 0 (date) and 1 ("操作员:" + name).
    QString panelText(int panel) const;
    // The automatic backup interval armed by FormShow, in milliseconds (0: none).
    qint64 backupIntervalMs() const { return m_backupInterval; }
    // The backup file the timer writes (".dbak" added to a path without extension).
    QString backupTarget() const;
    // Whether the exit was confirmed (the window closes and the program ends).
    bool endRequested() const { return m_ending; }
    // Set by the program block: a confirmed exit of any main window, also of one stacked by a
    // re-login, ends every event loop and so the program.
    static void setExitEndsProgram(bool on);

    QFrame *pnl1;
    QPushButton *btn7, *btn8, *btn9, *btn13, *btn10, *btn12, *btn11;
    QLabel *Image1;
    QFrame *pnl2;
    QPushButton *btn1, *btn2, *btn3, *btn4, *btn5, *btn6;
    QPushButton *btn61, *btn14, *btn62, *btn63, *btn64, *btn65;
    QLabel *img7;
    QFrame *pnl3;
    QTabWidget *pgc1;
    QWidget *ts1, *ts2, *ts3, *ts4, *ts5, *ts6, *ts7;
    QGroupBox *grp1;
    QStatusBar *stat1;
    QTimer *tmr1;

public Q_SLOTS:
    void btn1Click();
    void btn2Click();
    void btn3Click();
    void btn4Click();
    void btn5Click();
    void btn6Click();
    void btn7Click();
    void btn13Click();
    void btn10Click();
    void btn12Click();
    void btn11Click();
    void Image1Click();
    // The automatic backup: an online copy of the database into the backup file.
    void tmr1Timer();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

public:
    // Esc and the window frame go through the exit question.
    void reject() override;

private:
    void FormCreate();
    QWidget *makePage(int page, const QString &title, const QVector<QVector<int>> &columns);
    void showPage(int page);
    void taskClick();
    void armBackup(qint64 hours);
    void backupTick();
    void startWebInfo();
    void showBanner(const QImage &picture, const QString &link);
    void endProgram();

    QString m_operatorId;
    QString m_operatorName;
    QLabel *m_panel0;
    QLabel *m_panel1;
    QVector<QPushButton *> m_tabs;
    QVector<QPushButton *> m_selectedTabs;
    QVector<QStackedLayout *> m_tabSlots;
    QWebEngineView *m_web = nullptr;
    shop::WebInfo *m_webInfo = nullptr;
    QString m_bannerLink;
    QString m_backupPath;
    qint64 m_backupInterval = 0;
    qint64 m_backupRemaining = 0;
    bool m_formShowDone = false;
    bool m_ending = false;
};
