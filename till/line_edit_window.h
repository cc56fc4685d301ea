#pragma once
#include <QDialog>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

namespace till
{

// A bill line as the line edit starts from it.
struct EditedLine {
    qint64 id = 0; // posxssp.id (DID)
    QString name;  // spmc
    double price = 0;
    double rate = 1;
    double quantity = 0;
};

// The line edit "商品修改" (Form2), opened by F4 on the bill's current line: its unit price,
// rate and quantity. Enter in a box or "确定" saves the line and accepts; the sale window
// then shows the bill again. Esc and "取消" leave without saving. Up and Down move between
// the boxes, never onto the buttons.
class LineEditWindow : public QDialog
{
    Q_OBJECT
  public:
    LineEditWindow(const EditedLine &line, QWidget *parent = nullptr);

  private:
    bool previewKey(QWidget *focus, QKeyEvent *key);
    void moveFocus(bool forward);
    void save();

    qint64 m_lineId;
    QLabel *m_heading;     // lbl1
    QLabel *m_nameLabel;   // lbl2
    QLabel *m_name;        // lbl3
    QLabel *m_priceLabel;  // lbl4
    QLineEdit *m_price;    // edt1
    QLabel *m_rateLabel;   // lbl5
    QLineEdit *m_rate;     // edt2
    QLabel *m_oldLabel;    // lbl6
    QLabel *m_oldQuantity; // lbl8
    QLabel *m_newLabel;    // lbl7
    QLineEdit *m_quantity; // edt3
    QPushButton *m_save;   // btn1
    QPushButton *m_cancel; // btn2
};

} // namespace till
