#pragma once
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

// "系统设置" (Form47): the company record (gsxx) on one page, the system parameters (xtcs)
// on the other; "保存" saves the page shown.
class SystemSettingsWindow : public QDialog
{
    Q_OBJECT
  public:
    explicit SystemSettingsWindow(QWidget *parent = nullptr);

  private:
    void loadCompany();
    // Reads the parameters each time their page is chosen.
    void onPageChanged();
    void saveShownPage();
    // False when a number of decimal places is refused (the box is focused, nothing written).
    bool saveParameters();

    QTabWidget *m_pages;       // pgc1
    QWidget *m_companyPage;    // ts1: 公司信息
    QWidget *m_parametersPage; // ts2: 参数设置

    QLineEdit *m_companyName; // edt1: 公司名称 (gsmc)
    QLineEdit *m_shortName;   // edt2: 公司简称 (gsjc)
    QLineEdit *m_phone;       // edt3: 联系电话 (lxdh)
    QLineEdit *m_address;     // edt4: 联系地址 (lxdz)

    QComboBox *m_purchasePriceBasis;       // cbb1 (cgdj)
    QCheckBox *m_cashAndBank;              // chk1 (xjyh)
    QCheckBox *m_salePriceEditable;        // chk2 (xgdj)
    QCheckBox *m_sellWithoutStock;         // chk3 (xs)
    QCheckBox *m_originalNumber;           // chk4 (ysdh)
    QCheckBox *m_automaticGoodsNumber;     // chk5 (spbh)
    QCheckBox *m_returnOnlySupplierGoods;  // chk6 (ct)
    QCheckBox *m_specialOffersEarnPoints;  // chk7 (tjcyjf)
    QCheckBox *m_closeSaleWindowAfterSale; // chk8 (shtc)
    QCheckBox *m_fuzzyTillSearch;          // chk9 (posblur)
    QCheckBox *m_returnOnlyCustomerGoods;  // chk10 (xt)
    QLineEdit *m_tillDecimals;             // edt5: POS端结账小数位数 (posfkws)
    QLineEdit *m_systemDecimals;           // edt6: 系统小数位数 (xsws)

    QPushButton *m_saveButton; // btn1: 保存
    QPushButton *m_exitButton; // btn2: 退出
};
