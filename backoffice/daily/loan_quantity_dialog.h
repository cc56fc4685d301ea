#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;

namespace loans
{
class LoanLinesHost;
}

// "修改数量" (Form117): the quantity of a loan line. Its mode (the Tag) adds a line (0) or
// changes the selected line (1); the goods' data stands in lbl5 to lbl13, the quantity in the
// numeric box edt1. 确定 (btn1) asks before lending more than the total stock, then hands the
// quantity to the loan window; 取消 (btn2) closes.
class LoanQuantityDialog : public QDialog
{
    Q_OBJECT
  public:
    enum class Mode { Add = 0, Change = 1 };
    struct Goods {
        QString id, spmc, dw, ys, ggxh;
        double kc = 0;
    };
    LoanQuantityDialog(Mode mode, const Goods &goods, const QString &quantity, loans::LoanLinesHost *host,
                       QWidget *parent = nullptr);

  private:
    void confirm();

    Mode m_mode;
    Goods m_goods;
    loans::LoanLinesHost *m_host;
    QLineEdit *m_quantity; // edt1
};
