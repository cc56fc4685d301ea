#pragma once
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

// "系统设置": the company record (gsxx) and the system parameters (xtcs).
class SystemSettingsWindow : public QDialog
{
    Q_OBJECT
  public:
    explicit SystemSettingsWindow(QWidget *parent = nullptr);

    QTabWidget *pgc1;
    QWidget *ts1; // 公司信息
    QWidget *ts2; // 参数设置
    QLineEdit *edt1, *edt2, *edt3, *edt4;
    QComboBox *cbb1;
    QCheckBox *chk1, *chk2, *chk3, *chk4, *chk5, *chk6, *chk7, *chk8, *chk9, *chk10;
    QLineEdit *edt5;   // POS端结账小数位数
    QLineEdit *edt6;   // 系统小数位数
    QPushButton *btn1; // 保存
    QPushButton *btn2; // 退出

  public Q_SLOTS:
    void btn1Click();
    void pgc1Change();

  private:
    void FormCreate();
    bool saveParameters();
};
