#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;

// The short-code dialog "修改商品简码" of one goods item.
class ShortCodeDialog : public QDialog
{
    Q_OBJECT
  public:
    explicit ShortCodeDialog(QWidget *parent = nullptr);

    QString goodsId; // the goods item whose short code is changed
    QLineEdit *edt1;
    QPushButton *btn1;

  public Q_SLOTS:
    void btn1Click();
};
