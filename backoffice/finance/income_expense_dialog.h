#pragma once
#include <QDialog>

#include "backoffice/finance/logic/finance_save.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace lists
{
class QueryGrid;
}

// "增加收入" (Form101, Direction::Income) and "增加费用" (Form100, Direction::Expense): books an
// income or an expense into an account. Opened by the finance window's btn2 and btn1 (tab
// 费用及收入). The last item of the type list (cbb1) opens the types window (Form102). 增加
// (btn1) books and closes with Accepted; a refused or failed booking is shown and the entries
// stay; 取消 (btn2) closes.
class IncomeExpenseDialog : public QDialog
{
    Q_OBJECT
  public:
    explicit IncomeExpenseDialog(finance::Direction direction, QWidget *parent = nullptr);

    // Fills the three lists again (the types window runs it after adding a type).
    void fillLists();

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    void typeChosen(int index);
    void save();

    finance::Direction m_direction;
    QComboBox *m_type;    // cbb1
    QLineEdit *m_amount;  // edt1
    QComboBox *m_handler; // cbb2
    QComboBox *m_account; // cbb3
    QLineEdit *m_remark;  // edt2
    bool m_shown = false;
};

// "新增收入类型" / "新增费用类型" (Form102): the types of one direction. btn3 adds the type typed in
// edt1 (remark edt2), btn2 deletes the current one after asking, btn1 closes.
class TypesWindow : public QDialog
{
    Q_OBJECT
  public:
    TypesWindow(finance::Direction direction, IncomeExpenseDialog *opener, QWidget *parent = nullptr);

  private:
    void reload();
    void addType();
    void deleteType();

    finance::Direction m_direction;
    IncomeExpenseDialog *m_opener;
    lists::QueryGrid *m_list; // dbgrdh1
    QLineEdit *m_name;        // edt1
    QLineEdit *m_remark;      // edt2
};
