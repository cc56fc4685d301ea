#pragma once
#include "backoffice/masterdata/picklist.h"

class QPushButton;

// The colour list "颜色管理" (table ys). Caller tags: 0 TForm57, 1 TForm25, 2 TForm50; the
// chosen colour goes into the opener's cbb2.
class TForm61 : public masterdata::PickList
{
    Q_OBJECT
  public:
    explicit TForm61(QWidget *parent = nullptr);
    QPushButton *btn1, *btn2, *btn3, *btn4;

  public Q_SLOTS:
    void btn1Click();

  protected:
    int removeRow(qint64 id) override;
};
