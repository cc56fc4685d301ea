/*
 * Loads the category table into a tree of items and supplies the view helpers that go with it. A
 * reload reads all rows, settles which parent links are usable and then rebuilds the items; each
 * item carries its id, by which a selection is found again. An in-place edit goes to the database
 * first and reaches the item if that succeeded. The free functions place and hide the pop-up
 * panel, restore the selection after a reload and run the checked, confirmed delete.
 */
#include "backoffice/goods/category_model.h"
#include "backoffice/goods/logic/goods_save.h"
#include "backoffice/goods/outcome_report.h"

#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/ui/msg.h"

#include <QApplication>
#include <QHash>
#include <QTreeView>

namespace goods
{

CategoryModel::CategoryModel(db::Connection &connection, QObject *parent)
    : QStandardItemModel(parent), m_connection(connection)
{
}

void CategoryModel::reload()
{
    struct Row {
        qint64 id;
        QVariant parent;
        QString name;
    };
    // All rows are read before the model is touched, so a query that throws leaves the old tree
    // standing.
    QVector<Row> rows;
    {
        db::Query q(m_connection, QStringLiteral("SELECT * FROM lb ORDER BY id"));
        q.open();
        while (q.next())
            rows.append(
                {q.integer(QStringLiteral("id")), q.value(QStringLiteral("parentid")), q.text(QStringLiteral("name"))});
    }
    QVector<qint64> ids;
    ids.reserve(rows.size());
    for (const Row &r : rows)
        ids.append(r.id);

    // Parent links, taken one by one; a link that would close a loop is dropped, so every
    // category is reachable from a top-level one.
    QHash<qint64, qint64> parentOf;
    // A link is accepted if the walk up from the parent, over the links accepted so far, does not
    // reach the row itself. With 1 under 2 and 2 under 1, row 1 gets its link; for row 2 the walk
    // goes to 1, then 2, so that link is dropped and 2 becomes top-level. Accepted links never
    // form a loop, so the walk ends.
    for (const Row &r : rows) {
        if (isRootParent(r.parent, ids, r.id))
            continue;
        const qint64 parent = r.parent.toLongLong();
        bool loop = false;
        for (qint64 up = parent;; up = parentOf.value(up)) {
            if (up == r.id) {
                loop = true;
                break;
            }
            if (!parentOf.contains(up))
                break;
        }
        if (!loop)
            parentOf.insert(r.id, parent);
    }

    beginResetModel();
    // clear() announces a reset of its own and the appends announce inserted rows; with signals
    // blocked, the views see one reset around the whole rebuild.
    blockSignals(true);
    clear();
    QHash<qint64, QStandardItem *> items;
    // Every item exists before any is attached, as a parent may have a higher id than its child.
    for (const Row &r : rows) {
        auto *item = new QStandardItem(r.name);
        item->setData(r.id, IdRole);
        items.insert(r.id, item);
    }
    for (const Row &r : rows) {
        QStandardItem *item = items.value(r.id);
        if (parentOf.contains(r.id)) {
            items.value(parentOf.value(r.id))->appendRow(item);
        } else {
            // A row that names a parent but still lands here is an orphan, such as one whose link
            // closed a loop; null, blank and -1 mean a true root.
            const bool noParent =
                r.parent.isNull() || r.parent.toString().trimmed().isEmpty() || r.parent.toLongLong() == -1;
            item->setData(!noParent, OrphanRole);
            invisibleRootItem()->appendRow(item);
        }
    }
    blockSignals(false);
    endResetModel();
}

qint64 CategoryModel::idOf(const QModelIndex &index) const
{
    return index.isValid() ? index.data(IdRole).toLongLong() : -1;
}

QModelIndex CategoryModel::indexOf(qint64 id) const
{
    const QModelIndexList found = match(index(0, 0), IdRole, id, 1, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? QModelIndex() : found.first();
}

Qt::ItemFlags CategoryModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

bool CategoryModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid())
        return QStandardItemModel::setData(index, value, role);
    const QString name = value.toString();
    if (name == index.data(Qt::DisplayRole).toString())
        return true;
    // The write comes first: on failure false is returned and the item keeps its old name.
    const SaveResult done = renameCategory(m_connection, idOf(index), name);
    if (reportIfFailed(m_messageParent, done))
        return false;
    return QStandardItemModel::setData(index, name, role);
}

void showCategoryPanel(QWidget *panel, QTreeView *tree, QWidget *nameBox, int width)
{
    const QPoint below = nameBox->mapTo(panel->parentWidget(), QPoint(0, nameBox->height()));
    panel->setGeometry(below.x(), below.y(), qMax(240, width), 260);
    panel->show();
    panel->raise();
    tree->setFocus();
}

void hideCategoryPanelWhenLeft(QWidget *form, QWidget *panel)
{
    QObject::connect(qApp, &QApplication::focusChanged, panel, [form, panel](QWidget *, QWidget *now) {
        // The new focus widget is null when the application loses focus, and a dialog has another
        // window(); the panel stays open in both cases.
        if (panel->isVisible() && now && now->window() == form && now != panel && !panel->isAncestorOf(now))
            panel->hide();
    });
}

void setupCategoryView(QTreeView *view, CategoryModel *model)
{
    view->setModel(model);
    view->setHeaderHidden(true);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setDragEnabled(false);
    view->setAcceptDrops(false);
    view->setDragDropMode(QAbstractItemView::NoDragDrop);
    view->setEditTriggers(QAbstractItemView::EditKeyPressed);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
}

void reloadKeepingSelection(QTreeView *view, CategoryModel *model, qint64 keepId)
{
    // The id must be taken before the reload, which invalidates the view's indexes. -2 stands for
    // the selected category, since -1 already means none.
    const qint64 id = keepId != -2 ? keepId : model->idOf(view->currentIndex());
    model->reload();
    const QModelIndex again = model->indexOf(id);
    if (again.isValid()) {
        view->setCurrentIndex(again);
        view->scrollTo(again);
    }
}

void ensureCurrentCategory(QTreeView *view, CategoryModel *model)
{
    if (!view->currentIndex().isValid() && model->hasRows())
        view->setCurrentIndex(model->index(0, 0));
}

void editSelectedName(QTreeView *view)
{
    if (view->currentIndex().isValid())
        view->edit(view->currentIndex());
}

bool deleteCategoryAsked(QWidget *window, db::Connection &c, qint64 id, const QString &nodeText,
                         const QString &hasGoodsText, const QString &checkErrorText)
{
    CategoryDeleteCheck check;
    try {
        check = checkCategoryDelete(c, id, nodeText);
    } catch (const db::Error &e) {
        ui::error(window, checkErrorText.isEmpty() ? e.message() : checkErrorText);
        return false;
    }
    switch (check) {
    case CategoryDeleteCheck::Root:
        ui::information(window, QStringLiteral("不能删除根目录。"));
        return false;
    case CategoryDeleteCheck::HasGoods:
        ui::information(window, hasGoodsText);
        return false;
    case CategoryDeleteCheck::HasChildren:
        ui::information(window, QStringLiteral("该类别有子类，不能删除。"));
        return false;
    case CategoryDeleteCheck::Allowed:
        break;
    }
    // The question comes after the check has passed, so a category that is refused anyway raises
    // no question.
    if (!ui::askOkCancel(window, QStringLiteral("确定删除“%1”类吗？").arg(nodeText)))
        return false;
    const SaveResult done = deleteCategory(c, id);
    if (!done.ok()) {
        ui::error(window, done.message);
        return false;
    }
    return true;
}

} // namespace goods
