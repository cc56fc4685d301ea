#pragma once
#include <QDialog>

#include "backoffice/partners/partners_save.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

// The warehouse entry dialog Form126 (designed as "增加修改仓库"), opened by the warehouse
// list: "新增仓库" adds a warehouse, "修改仓库" modifies the row given to setWarehouse().
// Enter moves to the next control; closes after a save.
class WarehouseDialog : public QDialog
{
    Q_OBJECT
  public:
    // The list's numbers for the two openings.
    enum class Mode { Add = 0, Modify = 1 };
    explicit WarehouseDialog(Mode mode, QWidget *parent = nullptr);

    // Shows the warehouse `id` for modifying.
    void setWarehouse(qint64 id, const partners::Warehouse &warehouse);

  Q_SIGNALS:
    void saved(qint64 id);

  private:
    void save();

    Mode m_mode;
    qint64 m_id = -1;
    QGroupBox *m_group;
    QLineEdit *m_name, *m_personInCharge, *m_phone, *m_address, *m_remark;
    QCheckBox *m_isDefault, *m_isTillWarehouse;
    QPushButton *m_saveButton, *m_quitButton;
};
