#pragma once
#include <QWidget>
#include <memory>

#include "till/logic/bill.h"
#include "till/manager_check_window.h"

class QAction;
class QCheckBox;
class QComboBox;
class QDialog;
class QImage;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenuBar;
class QStatusBar;

namespace db
{
class Query;
class RowsModel;
} // namespace db
namespace grid
{
class DataGrid;
class NumberedRows;
} // namespace grid
namespace shop
{
class WebInfo;
}
namespace sys
{
class SingleInstance;
}

namespace till
{

// The sale window "栖禾前台POS销售系统" (Form1): tillfront's main window, frameless and full
// screen. It holds the bill in progress: its number, the signed-in cashier, employee,
// warehouse, rate and member (the Bill), and the grid of its lines, which stand in posxssp
// from the moment they are typed. The cashier types or scans a code; the window finds the
// goods among those stocked in the chosen warehouse and writes a line at once. Keys suspend,
// resume and delete bills and open the other windows of the till.
class SaleWindow : public QWidget
{
    Q_OBJECT
  public:
    explicit SaleWindow(QWidget *parent = nullptr);
    ~SaleWindow() override;

    // The start of the program: makes sure no other copy runs, admits a cashier through
    // the login window, fills the lists, draws the bill number, shows the window, offers back
    // a bill that a stopped till left and starts the web information. False when the program
    // is to end instead.
    bool start();

    Bill &bill() { return m_bill; }
    // The bill's lines (the columns of billLinesSql()); closed when there is no bill shown.
    db::Query &lines() { return *m_lineQuery; }
    int lineCount() const;
    // The grid's current line, -1 when there is none.
    int currentLine() const;
    // Reads the bill's lines again and goes to the last one (showmain). Throws db::Error.
    void reloadLines();
    // Empties the grid; the total shows "0".
    void closeLines();
    // Draws a new bill number. Throws db::Error.
    void startNewBill();
    // The bill total as the grid's footer shows it (the sum of the lines' zhje).
    QString totalText() const;
    // The total quantity as the grid's footer shows it.
    QString quantityText() const;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

  private:
    void buildMenu();
    void showBill();
    void fillLists();
    // Offers each bill that a stopped till left (lines without a header) as the current bill;
    // one declined is deleted, with a log row.
    void offerLeftBills();
    void startWebInfo();
    // Reads the goods lookup's pages and statement before the first scan (warmGoodsLookup).
    void warmLookup();
    void showBanner(const QImage &picture, const QString &link);

    bool previewKey(QWidget *focus, QKeyEvent *key);
    bool windowKey(QKeyEvent *key);
    bool typedKey(QWidget *focus, QKeyEvent *key);
    bool codeKey(QKeyEvent *key);
    bool quantityKey(QKeyEvent *key);
    bool rateKey(QKeyEvent *key);

    void enterCode();
    void lookUp(const QString &code);
    bool writeHit(int row);
    void pickHit();
    void hidePicker();
    void moveLine(int step);
    void deleteCurrentLine();
    void clearBill();
    void suspend();
    void resume();
    void takeBill(const QString &number);
    void updateTotal();
    void editCurrentLine();
    void checkOutBill();
    // The close question's Yes: the bill is paid as it stands. False when it was not saved.
    bool saveOnExit();
    void chooseMember();
    void checkManager(ManagerCheckWindow::Purpose purpose);
    // Shows one of the till's windows modally; the code box has the focus again after it.
    void openWindow(QDialog *window);
    void copyNumber();
    void chooseGridFont();
    bool confirmClose();

    Bill m_bill;
    std::unique_ptr<sys::SingleInstance> m_instance;
    std::unique_ptr<db::Query> m_lineQuery; // uniqry1
    std::unique_ptr<db::Query> m_hitQuery;  // uniqry2
    db::RowsModel *m_lineRows = nullptr;
    db::RowsModel *m_hitRows = nullptr;
    shop::WebInfo *m_webInfo = nullptr;
    QString m_bannerLink;

    QMenuBar *m_menu;           // mm1
    QLabel *m_number;           // lbl2
    QLabel *m_cashier;          // lbl4
    QComboBox *m_employees;     // cbb1
    QComboBox *m_warehouses;    // cbb2
    QLineEdit *m_rate;          // edt3
    QLabel *m_memberNumber;     // lbl14
    QLabel *m_memberName;       // lbl16
    QLabel *m_memberLevel;      // lbl20
    QLabel *m_memberPoints;     // lbl21
    QLabel *m_memberDiscount;   // lbl22
    grid::DataGrid *m_lineGrid; // dbgrdh1
    grid::DataGrid *m_picker;   // dbgrdh2
    QLabel *m_keyHelp;          // lbl12
    QLabel *m_logo;             // img1
    QLabel *m_banner;           // ImgAD
    QLineEdit *m_code;          // edt1
    QLineEdit *m_quantity;      // edt2
    QCheckBox *m_beepCheck;     // chk1
    QLabel *m_total;            // lbl10
    QStatusBar *m_status;       // stat1
};

} // namespace till
