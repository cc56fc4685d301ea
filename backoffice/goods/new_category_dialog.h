#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The new-category dialog "新建类别": a category under the opener's selected category.
// Caller tags: 0 goods management (GoodsWindow), 1 goods add dialog (GoodsAddDialog).
class NewCategoryDialog : public QDialog
{
    Q_OBJECT
  public:
    explicit NewCategoryDialog(QWidget *parent = nullptr);

    int Tag = 0;
    QLabel *lbl1;
    QLabel *lbl2; // "当前类别从属于－" + the opener's category
    QLabel *lbl3; // hidden: the parent category id
    QLineEdit *edt1;
    QPushButton *btn1;
    QPushButton *btn2;

  public Q_SLOTS:
    void btn1Click();

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    bool m_shown = false;
};
