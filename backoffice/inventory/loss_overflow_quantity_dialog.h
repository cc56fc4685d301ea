#pragma once
#include <QDialog>
#include <functional>

#include "backoffice/inventory/logic/loss_overflow.h"

class QGroupBox;
class QLineEdit;

// 数量修改 (Form94): the quantity of a new line of the goods picker, or a new quantity for one of
// its lines. Its caption is the picker's; `reload` shows the picker's lines again after a write.
class LossOverflowQuantityDialog : public QDialog
{
    Q_OBJECT
  public:
    enum class Mode { Add = 0, Change = 1 }; // the picker's Tag

    // Adding: `goods` and the proposed quantity; changing: the line `idate` of goods `goods`.
    LossOverflowQuantityDialog(Mode mode, inventory::LossKind kind, const QString &number,
                               const inventory::LineGoods &goods, const QString &idate, const QString &quantity,
                               std::function<void()> reload, QWidget *parent = nullptr);

  private:
    void confirm();

    Mode m_mode;
    inventory::LossKind m_kind;
    QString m_number;
    inventory::LineGoods m_goods;
    QString m_idate;
    std::function<void()> m_reload;
    QLineEdit *m_quantity = nullptr;
};
