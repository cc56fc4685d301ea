#pragma once
#include <QDialog>
#include <memory>

#include "backoffice/admin/logic/maintenance_save.h"

class QAction;
class QButtonGroup;
class QComboBox;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace db
{
class Query;
class RowsModel;
} // namespace db
namespace grid
{
class DataGrid;
}

// "系统维护" (Form46): backup, restore and compaction of the database and the automatic-backup
// settings (常规), data initialization (数据管理), the log (日志管理) and the logged-in
// operator's password (密码设置).
//
// The operator is the one of the main window that opens it (the operatorId and operatorName
// properties of its parent), else the logged-in operator of the session (shop::operatorId(),
// shop::currentOperator()). Each page follows that operator's own right, read when the window
// is created: 常规 and 数据管理 need qtcz item 8, 日志管理 item 9; 密码设置 is open to every
// operator and changes that operator's password. Pages without the right are not shown.
class MaintenanceWindow : public QDialog
{
    Q_OBJECT
  public:
    explicit MaintenanceWindow(QWidget *parent = nullptr);
    ~MaintenanceWindow() override;

    QString operatorId() const { return m_operatorId; }
    // A backup or restore is running (on a thread of its own; the window stays responsive).
    bool isCopying() const;
    bool generalPagesAllowed() const { return m_generalAllowed; }
    bool logPageAllowed() const { return m_logAllowed; }

    // Closing in any way stores the backup settings when they changed. While a backup or a
    // restore runs the window stays open.
    void done(int result) override;

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    void buildGeneralPage();
    void buildDataPage();
    void buildLogPage();
    void buildPasswordPage();
    void applyRights();
    void prepareFirstShow();
    void onPageChanged();
    void storeBackupSettings();
    void loadBackupSettings();
    void setBackupPath(const QString &path); // a path put there by the program, not typed
    QString chooseFile(bool save, const QString &filter, const QString &folder);
    void showProgress(int percent);
    // Prepares a backup or restore with `prepare` (checks made here) and runs it on a thread
    // of its own with the pages disabled; then `succeeded` runs here, or a failure shows
    // `failed` followed by the reason.
    void runCopy(const QString &failed, const std::function<db::CopyWork()> &prepare,
                 const std::function<void()> &succeeded);

    // 常规
    void backUp();
    void chooseBackupPathAndBackUp();
    void chooseRestoreFile();
    void restore();
    void compact();
    // 数据管理
    void fillHandlers();
    void initializeData();
    // 日志管理
    void openLog(const QString &text, const char *errorCode);
    void searchLog();
    void clearLog();
    void copyLogText();
    // 密码设置
    void changePassword();

    QTabWidget *m_pages;      // pgc1
    QWidget *m_generalPage;   // ts1: 常规
    QWidget *m_dataPage;      // ts2: 数据管理
    QWidget *m_logPage;       // ts3: 日志管理
    QWidget *m_passwordPage;  // ts4: 密码设置
    QProgressBar *m_progress; // pb1

    // 常规
    QLineEdit *m_backupPath;            // edt1
    QPushButton *m_browseBackupButton;  // btn4: 浏览
    QPushButton *m_backupButton;        // btn1: 备份
    QCheckBox *m_automaticBackup;       // chk1: 自动备份
    QSpinBox *m_backupHours;            // se1
    QLineEdit *m_databaseFile;          // edt2 (hidden)
    QLineEdit *m_restoreFile;           // edt3
    QPushButton *m_browseRestoreButton; // btn2: 浏览
    QPushButton *m_restoreButton;       // btn3: 恢复
    QPushButton *m_compactButton;       // btn5: 压缩数据库

    // 数据管理
    QButtonGroup *m_initModes;       // rg1: one button per admin::InitMode, id = mode
    QDateEdit *m_initFrom;           // dtp1
    QDateEdit *m_initTo;             // dtp2
    QComboBox *m_handler;            // cbb1
    QPushButton *m_initializeButton; // btn6: 确定

    // 日志管理
    QPushButton *m_clearLogButton;  // btn7
    QDateEdit *m_logFrom;           // dtp3
    QDateEdit *m_logTo;             // dtp4
    QLineEdit *m_logSearch;         // edt4
    QPushButton *m_searchLogButton; // btn9
    grid::DataGrid *m_logGrid;      // dbgrdh1
    QMenu *m_logMenu;               // pm1
    QAction *m_copyLogAction;       // mniN1: 复制日志内容

    // 密码设置
    QLabel *m_operatorLabel;             // lbe15
    QLineEdit *m_oldPassword;            // edt5
    QLineEdit *m_newPassword;            // edt6
    QLineEdit *m_confirmPassword;        // edt7
    QPushButton *m_changePasswordButton; // btn10

    db::CopyJob *m_copy = nullptr; // the backup or restore running
    std::unique_ptr<db::Query> m_logQuery;
    db::RowsModel *m_logRows = nullptr;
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
    QString password() const;

  private:
    void acceptIfValid();

    QLineEdit *m_password;       // edt1
    QLineEdit *m_confirmation;   // edt2
    QPushButton *m_okButton;     // btn1: 确定
    QPushButton *m_cancelButton; // btn2: 取消
};
