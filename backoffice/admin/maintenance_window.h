#pragma once
#include <QDialog>
#include <memory>

#include "backoffice/admin/maintenance_save.h"

class QAction;
class QButtonGroup;
class QComboBox;
class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QWidget;

namespace db
{
class Query;
class RowsModel;
} // namespace db
namespace grid
{
class DataGrid;
}

// "系统维护": backup, restore and compaction of the database and the automatic-backup
// settings (常规), data initialization (数据管理), the log (日志管理) and the logged-in
// operator's password (密码设置).
//
// The operator is the one of the main window that opens it (its parent MainWindow), else the
// logged-in operator of the session (shop::operatorId(), shop::currentOperator()). Each page
// follows that operator's own right, read when the window is created: 常规 and 数据管理 need
// qtcz item 8, 日志管理 item 9; 密码设置 is open to every operator and changes that
// operator's password. Pages without the right are not shown.
class MaintenanceWindow : public QDialog
{
    Q_OBJECT
  public:
    explicit MaintenanceWindow(QWidget *parent = nullptr);
    ~MaintenanceWindow() override;

    QString operatorId() const { return m_operatorId; }
    bool generalPagesAllowed() const { return m_generalAllowed; }
    bool logPageAllowed() const { return m_logAllowed; }

    QTabWidget *pgc1;
    QWidget *ts1; // 常规
    QWidget *ts2; // 数据管理
    QWidget *ts3; // 日志管理
    QWidget *ts4; // 密码设置
    QProgressBar *pb1;

    // 常规
    QGroupBox *grp1;
    QLineEdit *edt1;   // backup path
    QPushButton *btn4; // 浏览
    QPushButton *btn1; // 备份
    QCheckBox *chk1;   // 自动备份
    QSpinBox *se1;     // hours
    QLineEdit *edt2;   // the database file (hidden)
    QGroupBox *grp2;
    QLineEdit *edt3;   // restore file
    QPushButton *btn2; // 浏览
    QPushButton *btn3; // 恢复
    QGroupBox *grp3;
    QPushButton *btn5; // 压缩数据库

    // 数据管理
    QGroupBox *rg1Box;
    QButtonGroup *rg1;
    QGroupBox *grp4;
    QDateEdit *dtp1;
    QDateEdit *dtp2;
    QComboBox *cbb1;   // handler
    QPushButton *btn6; // 确定

    // 日志管理
    QWidget *pnl1;
    QPushButton *btn7; // clear the log
    QPushButton *btn8; // close
    QDateEdit *dtp3;
    QDateEdit *dtp4;
    QLineEdit *edt4;   // search text
    QPushButton *btn9; // search
    grid::DataGrid *dbgrdh1;
    QMenu *pm1;
    QAction *mniN1; // 复制日志内容

    // 密码设置
    QGroupBox *grp5;
    QLabel *lbe15;
    QLineEdit *edt5; // old password
    QLineEdit *edt6; // new password
    QLineEdit *edt7; // confirmation
    QPushButton *btn10;

    // The log rows listed (tests and the copy command).
    db::RowsModel *logModel() const { return ds1; }

  public Q_SLOTS:
    void pgc1Change();
    void btn1Click();
    void btn2Click();
    void btn3Click();
    void btn4Click();
    void btn5Click();
    void btn6Click();
    void btn7Click();
    void btn9Click();
    void btn10Click();
    void mniN1Click();

    void done(int result) override;

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    void buildGeneralPage();
    void buildDataPage();
    void buildLogPage();
    void buildPasswordPage();
    void applyRights();
    void FormShow();
    void FormCloseQuery();
    void loadBackupSettings();
    void fillHandlers();
    void openLog(const QString &text, const char *errorCode);
    void setBackupPath(const QString &path); // a path put there by the program, not typed
    QString chooseFile(bool save, const QString &filter, const QString &folder);
    void progress(int percent);

    std::unique_ptr<db::Query> uniqry2;
    db::RowsModel *ds1 = nullptr;
    QString m_operatorId;
    QString m_operatorName;
    bool m_generalAllowed = false;
    bool m_logAllowed = false;
    bool m_shown = false;
    bool m_closing = false;
    bool m_pathTyped = false;
    std::optional<admin::BackupSettings> m_loaded; // as last read from bf
};

// Asks the new administrator password twice (data initialization that clears the
// operators); the password is kept only when both texts agree and are not empty.
class AdminPasswordDialog : public QDialog
{
    Q_OBJECT
  public:
    explicit AdminPasswordDialog(QWidget *parent = nullptr);
    QLineEdit *edt1;
    QLineEdit *edt2;
    QPushButton *btn1; // 确定
    QPushButton *btn2; // 取消
    QString password() const;

  public Q_SLOTS:
    void btn1Click();
};
