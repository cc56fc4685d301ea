#pragma once
#include <QDialog>
#include <QStringList>

#include "backoffice/admin/operators_save.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// "编辑操作员": adds an operator (Tag 0) or changes one (Tag 1) with its rights ticked in a
// check-box tree whose rows follow the shared rights table.
class OperatorDialog : public QDialog
{
    Q_OBJECT
  public:
    explicit OperatorDialog(QWidget *parent = nullptr);

    int Tag = 0; // 0 add, 1 modify

    // Modify mode: the operator of the list's current row (id, name, title, flags, rights).
    void setOperator(const admin::OperatorRecord &record);

    // Rights as ticked: six strings of "0"/"1" in the order of the rights groups.
    QStringList SetPower() const;
    // Ticks the tree from six strings (characters beyond a group's items are ignored).
    void showRights(const QStringList &rights);
    // The tree row at a position of the flattened tree (areas at 0, 6, 13, 18, 29, 36).
    QTreeWidgetItem *treeRow(int position) const;

    QGroupBox *grp1;
    QLineEdit *edt1; // 操作员编号
    QLineEdit *edt2; // 操作员名称
    QLineEdit *edt3; // 操作员职务
    QLineEdit *edt4; // 用户密码
    QLineEdit *edt5; // 验证密码
    QCheckBox *chk1; // POS柜长
    QCheckBox *chk2; // POS收银员
    QGroupBox *grp2;
    QTreeWidget *ctv1;
    QPushButton *btn1; // 确定
    QPushButton *btn2; // 退出

  public Q_SLOTS:
    void btn1Click();

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    void FormShow();
    bool m_shown = false;
    admin::OperatorRecord m_record;
};
