#pragma once
#include <QDialog>

#include "backoffice/partners/contact_boxes.h"
#include "backoffice/partners/logic/partners_save.h"

// The supplier entry dialog, which stays open after a save. Its modes:
//   ListAdd       Form52 "增加新的供货商": the supplier list adds a supplier;
//   ListModify    Form52 "修改当前供货商": the supplier list modifies its current row;
//   PickerAdd     Form52 "新增供货商": the supplier picker adds a supplier;
//   PickerModify  Form53 "修改供应商信息": the supplier picker modifies its current row
//                 (telephone and address swap places, and the texts differ).
// The walk-in supplier "普通供货商" keeps its name.
class SupplierDialog : public QDialog
{
    Q_OBJECT
  public:
    enum class Mode { ListAdd, ListModify, PickerAdd, PickerModify };
    explicit SupplierDialog(Mode mode, QWidget *parent = nullptr);

    Mode mode() const { return m_mode; }
    // Shows the supplier `id` for modifying; the balance as shop::moneyText() gives it.
    void setSupplier(qint64 id, const partners::Supplier &supplier);
    // Reads the supplier `id` and shows it. Throws db::Error.
    void loadSupplier(qint64 id);

  Q_SIGNALS:
    void saved(qint64 id);

  private:
    void save();

    Mode m_mode;
    qint64 m_id = -1; // -1: add
    partners::ContactBoxes m_boxes;
};
