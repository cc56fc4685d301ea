#pragma once
#include <QDialog>
#include <functional>

#include "backoffice/inventory/logic/split_bundle_save.h"

class QLabel;
class QLineEdit;

namespace lists
{
class QueryGrid;
}

// What the component dialogs need of the split and bundle window: the active page's document
// (kind, number, warehouse, main goods), the operator, and how to show its lines again.
struct ComponentContext {
    inventory::Conversion kind = inventory::Conversion::Split;
    QString number;
    qint64 warehouse = 0;
    QString warehouseName;
    QString mainGoods;
    QString operatorName;
    std::function<void()> reloadLines;
};

// The component picker (Form96; caption "添加拆分商品" / "添加捆绑商品"): the warehouse's goods but
// the main goods; a double click asks the quantity (Form97). Stays open for several components.
class ComponentPicker : public QDialog
{
    Q_OBJECT
  public:
    ComponentPicker(const ComponentContext &context, QWidget *parent);

  private:
    void search();
    void take(int row);

    ComponentContext m_context;
    QLineEdit *m_search;
    lists::QueryGrid *m_goods;
};

// The goods item a component line is made of, as the picker lists it.
struct ComponentGoods {
    QString spid, spmc, dw, ggxh, ys;
    double price = 0; // spxx.jj
};

// The quantity of a new component line (Form97 "修改数量").
class ComponentQuantityDialog : public QDialog
{
    Q_OBJECT
  public:
    ComponentQuantityDialog(const ComponentContext &context, const ComponentGoods &goods, QWidget *parent);

  private:
    void confirm();

    ComponentContext m_context;
    ComponentGoods m_goods;
    QLineEdit *m_quantity;
};

// Price and quantity of a component line (Form98 "修改商品信息"); stays open until "退出".
class ComponentChangeDialog : public QDialog
{
    Q_OBJECT
  public:
    struct Line {
        QString idate, spid, spmc, ggxh;
        double price = 0, quantity = 0;
    };
    ComponentChangeDialog(const ComponentContext &context, const Line &line, QWidget *parent);

  private:
    void confirm();

    ComponentContext m_context;
    Line m_line;
    QLineEdit *m_price;
    QLineEdit *m_quantity;
};
