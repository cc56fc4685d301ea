#pragma once
#include "backoffice/partners/entry_dialog.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

// The warehouse entry dialog Form126 (designed as "增加修改仓库"), opened by the warehouse
// list: "新增仓库" adds a warehouse, "修改仓库" modifies the row given to setWarehouse().
// Enter moves to the next control; closes after a save.
class WarehouseDialog : public partners::EntryDialog
{
    Q_OBJECT
  public:
    explicit WarehouseDialog(Mode mode, QWidget *parent = nullptr);

    // Shows the warehouse `id` for modifying.
    void setWarehouse(qint64 id, const partners::Warehouse &warehouse);

  private:
    void save();

    QGroupBox *m_group;
    QLineEdit *m_name, *m_personInCharge, *m_phone, *m_address, *m_remark;
    QCheckBox *m_isDefault, *m_isTillWarehouse;
    QPushButton *m_saveButton, *m_quitButton;
};
