/*
 * Shows a category tree under a line edit and hands the picked category back through a signal. An
 * event filter on the box opens the panel on a left click, reloading the tree first; a double
 * click in the tree fills the box, hides the panel and emits the choice. The panel also closes
 * when the focus moves elsewhere in the window.
 */
#include "backoffice/goods/category_popup.h"
#include "backoffice/core/logic/data_module.h"
#include "backoffice/goods/category_model.h"
#include "platform/db/error.h"
#include "platform/ui/msg.h"

#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTreeView>
#include <QVBoxLayout>

namespace goods
{

CategoryPopup::CategoryPopup(QWidget *window, QLineEdit *box) : QObject(window), m_box(box)
{
    m_panel = new QWidget(window);
    m_panel->setObjectName(QStringLiteral("pnl1"));
    m_tree = new QTreeView(m_panel);
    m_tree->setObjectName(QStringLiteral("DBTV1"));
    auto *layout = new QVBoxLayout(m_panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tree);
    m_panel->hide();
    hideCategoryPanelWhenLeft(window, m_panel);
    m_box->installEventFilter(this);
    connect(m_tree, &QTreeView::doubleClicked, this, &CategoryPopup::choose);
    try {
        m_categories = new CategoryModel(DataModule::instance()->connection(), this);
        setupCategoryView(m_tree, m_categories);
        m_categories->reload();
        m_tree->expandToDepth(0);
    } catch (const db::Error &) {
        // The tree stays empty until the box is clicked again.
    }
}

void CategoryPopup::hide()
{
    m_panel->hide();
}

void CategoryPopup::show()
{
    try {
        m_categories->reload();
        m_tree->expandToDepth(0);
    } catch (const db::Error &e) {
        ui::error(m_panel->window(), e.message());
        return;
    }
    showCategoryPanel(m_panel, m_tree, m_box, m_box->width());
}

bool CategoryPopup::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_box && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
        show();
    // The press is passed on, so the box still handles its own click.
    return QObject::eventFilter(watched, event);
}

void CategoryPopup::choose()
{
    const QModelIndex index = m_tree->currentIndex();
    if (!index.isValid())
        return;
    // A top-level category is accepted with the flag false, even without children; a leaf below it
    // gives true. A category in between, with both a parent and children, is ignored and the panel
    // stays open.
    const bool top = CategoryModel::isTopLevel(index);
    const bool leaf = m_categories->rowCount(index) == 0;
    if (!top && !leaf)
        return;
    m_box->setText(index.data().toString());
    hide();
    emit chosen(index.data().toString(), m_categories->idOf(index), leaf && !top);
}

} // namespace goods
