#pragma once
#include <QStandardItemModel>

namespace db
{
class Connection;
}
class QTreeView;
class QWidget;

namespace goods
{

// The goods category tree (table lb): one item per category, under its parent. A category
// whose parent is missing, -1, unknown, itself, or would close a loop is a top-level item.
// Names can be edited in place (F2); the new name is written to lb at once.
class CategoryModel : public QStandardItemModel
{
    Q_OBJECT
  public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        // A top-level item only because its parent is gone (unknown id or a loop): it stands
        // for itself, not for all goods.
        OrphanRole,
    };

    explicit CategoryModel(db::Connection &connection, QObject *parent = nullptr);

    // Reads lb again ("select * from lb"); throws db::Error.
    void reload();
    // Whether the last reload found any category.
    bool hasRows() const { return rowCount() > 0; }

    qint64 idOf(const QModelIndex &index) const; // -1 for an invalid index
    QModelIndex indexOf(qint64 id) const;
    static bool isTopLevel(const QModelIndex &index) { return index.isValid() && !index.parent().isValid(); }
    // A top-level category that stands for all goods (not an orphan).
    static bool isMainRoot(const QModelIndex &index) { return isTopLevel(index) && !index.data(OrphanRole).toBool(); }

    // Where refusals and errors of an in-place rename are shown.
    void setMessageParent(QWidget *parent) { m_messageParent = parent; }

    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

  private:
    db::Connection &m_connection;
    QWidget *m_messageParent = nullptr;
};

// The pop-up category tree of a goods entry form: `panel` (holding the tree) shown over the
// form below its category name box `nameBox` (at least `width` wide), the tree focused; it is
// sent back when the focus moves to another control of the form.
void showCategoryPanel(QWidget *panel, QTreeView *tree, QWidget *nameBox, int width);
void hideCategoryPanelWhenLeft(QWidget *form, QWidget *panel);

// Sets up a tree view over the categories: no dragging, F2 renames, single selection.
void setupCategoryView(QTreeView *view, CategoryModel *model);
// Reloads the model and selects the category that was selected (or `keepId`).
void reloadKeepingSelection(QTreeView *view, CategoryModel *model, qint64 keepId = -2);
// Makes the first category the current one when none is, as the tree's current row is the
// parent of a new category and the one the menu acts on.
void ensureCurrentCategory(QTreeView *view, CategoryModel *model);
// The category menu's rename: starts editing the selected category's name in place.
void editSelectedName(QTreeView *view);

// The category menu's delete: refuses the root, a category with goods (`hasGoodsText`) or
// with sub-categories, asks, then deletes. A failed check shows `checkErrorText` (empty: the
// engine's message). Returns whether the category was deleted.
bool deleteCategoryAsked(QWidget *window, db::Connection &c, qint64 id, const QString &nodeText,
                         const QString &hasGoodsText, const QString &checkErrorText = {});

} // namespace goods
