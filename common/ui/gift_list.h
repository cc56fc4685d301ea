#pragma once
#include "common/gift_list_host.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace shop
{

// The chosen-gift list as a report view with the columns 赠品编号, 赠品名称, 单品积分, 兑换数量,
// 需要积分. Quantities and points are held as texts and read back as numbers.
void setupGiftList(QTreeWidget *list);
void appendGiftItem(QTreeWidget *list, const GiftLine &line);
void setGiftItem(QTreeWidgetItem *item, const GiftLine &line);
QVector<GiftLine> giftItems(const QTreeWidget *list);
int selectedGiftItem(const QTreeWidget *list); // -1 when none

} // namespace shop
