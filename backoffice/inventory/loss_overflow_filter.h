#pragma once
#include <QDate>
#include <QDialog>
#include <functional>

#include "backoffice/inventory/logic/loss_overflow.h"

class QComboBox;

// 条件查询 (Form95): narrows the saved documents of the period to one warehouse, one handler or
// both, and hands the list to its opener (`show`).
class LossOverflowFilter : public QDialog
{
    Q_OBJECT
  public:
    LossOverflowFilter(inventory::LossKind kind, const QDate &from, const QDate &to,
                       std::function<void(const lists::Statement &)> show, QWidget *parent = nullptr);

  private:
    void confirm();

    inventory::LossKind m_kind;
    QDate m_from, m_to;
    std::function<void(const lists::Statement &)> m_show;
    QComboBox *m_warehouse = nullptr;
    QComboBox *m_handler = nullptr;
};
