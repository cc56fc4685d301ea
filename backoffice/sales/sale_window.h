#pragma once
#include <QDialog>

#include "backoffice/sales/logic/sale_document.h"
#include "backoffice/sales/logic/sale_save.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStatusBar;
class QHBoxLayout;

namespace lists
{
class QueryGrid;
}

namespace sales
{

// The settings files of the sale windows, in the shop folder beside shop.ini: "conifg" (retail)
// and "config.ini" (wholesale), section "set". A flag missing there reads as `fallback`.
QString saleSettingsPath(const QString &fileName);
bool readSaleFlag(const QString &fileName, const QString &key, bool fallback);
void writeSaleFlag(const QString &fileName, const QString &key, bool on);
} // namespace sales

// What the retail (Form7) and wholesale (Form8) sale windows share: one open document at a
// time, its number (lbl3), customer (edt1, with the customer picker on btn1), warehouse (cbb1),
// date (dtp1), its lines in the working table (dbgrdh1) that the goods picker Form77 adds
// (btn2) and the line editor changes, the amounts and handler below, and the settings file
// that remembers "保存数据前确认提示" (chk1).
//
// The lines reserve their quantities in the goods' total stock while the document is open;
// deleting a line gives its quantity back, and leaving the window with lines (退出, Esc, the
// frame) abandons the document after a question and gives every reservation back. Each of
// these moves the stock with the lines in one transaction; a failure shows its text and keeps
// the window open with its lines.
class SaleWindow : public QDialog, public sales::SaleLinesOpener
{
    Q_OBJECT
  public:
    sales::SaleKind saleKind() const override { return m_kind; }
    QString documentNumber() const override;
    QDate saleDate() const override;
    QString warehouseName() const override;
    void reloadLines() override;

    // The customer the document is for: the default customer on show, then the one picked.
    qint64 customerId() const { return m_customerId; }

    // Leaves the window (退出, Esc, the frame): with lines, after the question, abandoning them.
    void reject() override;

  protected:
    // What differs in the texts of the two windows.
    struct Texts {
        QString settingsFile;   // "conifg" / "config.ini"
        QString confirmKey;     // its key for chk1: "inquire" / "savedlg"
        QString deleteQuestion; // "删除商品" asks this, %1 the goods name
        QString abandonFailure; // the text a failed give-back on leaving shows
    };
    SaleWindow(sales::SaleKind kind, const Texts &texts, QWidget *parent);

    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Builds the shared controls; the two windows then add theirs to m_topRow and m_bottomRow.
    void buildWindow(const QString &caption);
    // The entry for a save from the controls.
    sales::SaleEntry entry() const;
    // Runs the save and shows how it ended; true when saved.
    bool runSave(const sales::SaleEntry &entry);
    // What follows a successful save in each window.
    virtual void afterSave() = 0;
    // Shows a refusal and sends the focus back to its control.
    void refuse(const sales::Refusal &refusal);
    bool hasLines() const;
    void addGoods();
    void changeLine();
    void deleteLine();
    void setStatus(const QString &text);
    QWidget *controlFor(sales::Field field) const;

    sales::SaleKind m_kind;
    Texts m_texts;
    qint64 m_customerId = -1;

    QLabel *m_title;             // lbl1
    QLabel *m_number;            // lbl3
    QLineEdit *m_customer;       // edt1
    QPushButton *m_pickCustomer; // btn1
    QComboBox *m_warehouse;      // cbb1
    QDateEdit *m_date;           // dtp1
    QPushButton *m_addGoods;     // btn2
    QCheckBox *m_confirmFirst;   // chk1
    QHBoxLayout *m_topRow;       // beside btn2 above the grid
    lists::QueryGrid *m_lines;   // dbgrdh1 (uniqrymain)
    QLineEdit *m_payable;        // edt2
    QLineEdit *m_received;       // edt3
    QComboBox *m_handler;        // cbb2
    QLineEdit *m_reference;      // edt5
    QLineEdit *m_remark;         // edt6
    QHBoxLayout *m_bottomRow;    // in the bottom group, before btn3 and btn4
    QPushButton *m_saveButton;   // btn3
    QPushButton *m_exitButton;   // btn4
    QStatusBar *m_status;        // stat1
    QMenu *m_lineMenu;           // pm1

  private:
    void fillLists();
    void pickCustomer();
    void showTotals();
    // The exit question and the give-back; whether the window may close.
    bool abandon();
    bool m_shown = false;
};
