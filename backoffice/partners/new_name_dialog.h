#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;

// The add dialog of a pick list: one box (edt1) with its label (lbl1), confirmed with Enter.
// The mode says which list it adds to:
//   Unit           Form60 "添加新单位", the unit list's (UnitList);
//   Colour         Form62 "新增颜色", the colour list's (ColourList);
//   PaymentMethod  Form65 "新增付款方式", the payment method list's (PaymentMethodList).
class NewNameDialog : public QDialog
{
    Q_OBJECT
  public:
    enum class Mode { Unit, Colour, PaymentMethod };
    NewNameDialog(Mode mode, QWidget *parent = nullptr);

  Q_SIGNALS:
    void added(qint64 id);

  private:
    void saveName();

    Mode m_mode;
    QLabel *m_label;
    QLineEdit *m_name;
};
