#pragma once
#include <QDialog>

#include "backoffice/partners/contact_boxes.h"
#include "backoffice/partners/logic/partners_save.h"

// The customer picker's own entry dialog (not the customer list's CustomerDialog). Its modes:
//   Add     Form80 "新增客户": adds a customer and stays open, so saving again adds another;
//   Modify  Form79 "修改客户": modifies the picker's current row (given to setCustomer()) and
//           closes after the save; telephone and address swap places, and the ordinary
//           customer "普通客户" keeps its name.
class CustomerPickerDialog : public QDialog
{
    Q_OBJECT
  public:
    enum class Mode { Add, Modify };
    explicit CustomerPickerDialog(Mode mode, QWidget *parent = nullptr);

    // Shows the customer `id` for modifying; the balance as shop::moneyText() gives it.
    void setCustomer(qint64 id, const partners::Customer &customer);

  Q_SIGNALS:
    void saved(qint64 id);

  private:
    void save();
    partners::Customer typedCustomer() const;
    // Whether the save went through; a refusal has been shown.
    bool accepted(const shop::SaveResult &result);

    Mode m_mode;
    qint64 m_id = -1;
    partners::ContactBoxes m_boxes;
};
