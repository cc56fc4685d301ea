#pragma once
#include <QDialog>
#include <QStringList>

#include "backoffice/admin/logic/operators_save.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// "编辑操作员" (Form120): adds an operator or changes one, with its rights ticked in a
// check-box tree whose rows follow the shared rights table.
class OperatorDialog : public QDialog
{
    Q_OBJECT
  public:
    // What the dialog does; the numbers are the form's Tag values.
    enum class Mode { Add = 0, Modify = 1 };

    explicit OperatorDialog(QWidget *parent = nullptr);

    // Add (the default) or Modify; the caption says which ("新增操作员", "修改操作员").
    void setMode(Mode mode);
    // Modify mode: the operator of the list's current row (id, name, title, flags, rights).
    void setOperator(const admin::OperatorRecord &record);

    // Rights as ticked: six strings of "0"/"1" in the order of the rights groups.
    QStringList tickedRights() const;
    // The tree row at a position of the flattened tree (areas at 0, 6, 13, 18, 29, 36).
    QTreeWidgetItem *treeRow(int position) const;

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    // Modify mode, when first shown: the operator's fields and rights.
    void showOperator();
    // Ticks the tree from six strings (characters beyond a group's items are ignored).
    void tickRights(const QStringList &rights);
    void save();

    QLineEdit *m_id;           // edt1: 操作员编号
    QLineEdit *m_name;         // edt2: 操作员名称
    QLineEdit *m_jobTitle;     // edt3: 操作员职务
    QLineEdit *m_password;     // edt4: 用户密码
    QLineEdit *m_confirmation; // edt5: 验证密码
    QCheckBox *m_counterHead;  // chk1: POS柜长
    QCheckBox *m_cashier;      // chk2: POS收银员
    QTreeWidget *m_rightsTree; // ctv1
    QPushButton *m_okButton;   // btn1: 确定
    QPushButton *m_exitButton; // btn2: 退出
    Mode m_mode = Mode::Add;
    bool m_shown = false;
    admin::OperatorRecord m_record;
};
