#pragma once
#include <QObject>
#include <QString>

class QLineEdit;
class QTreeView;
class QWidget;

namespace goods
{

class CategoryModel;

// The category tree (DBTV1 in its panel pnl1) that stands over a window while a read-only
// category box is chosen: a left click in the box reads the categories and shows the tree; a
// double click on a top-level category or on one without children chooses it (chosen()); a
// double click on any other node does nothing; going elsewhere in the window hides it.
class CategoryPopup : public QObject
{
    Q_OBJECT
  public:
    CategoryPopup(QWidget *window, QLineEdit *box);

    QTreeView *tree() const { return m_tree; }
    void hide();

  Q_SIGNALS:
    // `leaf`: a category without children that is not top-level.
    void chosen(const QString &name, qint64 id, bool leaf);

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void show();
    void choose();

    QLineEdit *m_box;
    QWidget *m_panel;
    QTreeView *m_tree;
    CategoryModel *m_categories = nullptr;
};

} // namespace goods
