#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;

namespace goods
{
class CategoryOpener;
}

// The new-category dialog "新建类别": a category under the opener's selected category. The
// goods window (caller tag 0) and the goods add dialog (tag 1) open it; it reads their
// selected category when shown and refreshes their tree once the category is added.
class NewCategoryDialog : public QDialog
{
    Q_OBJECT
  public:
    NewCategoryDialog(goods::CategoryOpener &opener, QWidget *parent);

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    void addAndClose();

    goods::CategoryOpener &m_opener;
    QLabel *m_parentName; // "当前类别从属于－" + the opener's category
    QLabel *m_parentId;   // hidden
    QLineEdit *m_name;
    bool m_shown = false;
};
