/*
 * Shows gift lines as rows of a QTreeWidget, with the cell texts as the only copy kept here:
 * setGiftItem writes a line's fields as texts and giftItems rebuilds the lines from them. Digits
 * that the number formatting drops are therefore lost on reading back. setupGiftList sets up the
 * five columns that the others index.
 */
#include "common/ui/gift_list.h"

#include <QTreeWidget>

namespace shop
{

namespace
{
// The order must match the header labels in setupGiftList.
enum GiftColumn { NumberColumn, NameColumn, PointsColumn, QuantityColumn, NeededColumn };
}

void setupGiftList(QTreeWidget *list)
{
    list->setColumnCount(5);
    list->setHeaderLabels({QStringLiteral("赠品编号"), QStringLiteral("赠品名称"), QStringLiteral("单品积分"),
                           QStringLiteral("兑换数量"), QStringLiteral("需要积分")});
    list->setRootIsDecorated(false);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setUniformRowHeights(true);
}

void setGiftItem(QTreeWidgetItem *item, const GiftLine &line)
{
    item->setText(NumberColumn, line.zpid);
    item->setText(NameColumn, line.zpmc);
    item->setText(PointsColumn, giftNumberText(line.zpjf));
    item->setText(QuantityColumn, giftNumberText(line.sl));
    item->setText(NeededColumn, giftNumberText(line.jf));
}

void appendGiftItem(QTreeWidget *list, const GiftLine &line)
{
    auto *item = new QTreeWidgetItem(list);
    setGiftItem(item, line);
}

QVector<GiftLine> giftItems(const QTreeWidget *list)
{
    QVector<GiftLine> lines;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = list->topLevelItem(i);
        GiftLine line;
        line.zpid = item->text(NumberColumn);
        line.zpmc = item->text(NameColumn);
        line.zpjf = item->text(PointsColumn).toDouble();
        line.sl = item->text(QuantityColumn).toDouble();
        line.jf = item->text(NeededColumn).toDouble();
        lines << line;
    }
    return lines;
}

// The result is a top-level index and so also the line's position in giftItems.
int selectedGiftItem(const QTreeWidget *list)
{
    const QList<QTreeWidgetItem *> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->indexOfTopLevelItem(selected.first());
}

} // namespace shop
