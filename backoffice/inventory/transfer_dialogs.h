#pragma once
#include <QDialog>
#include <functional>

#include "backoffice/inventory/logic/transfer_queries.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace lists
{
class QueryGrid;
}

// What the transfer window's dialogs need of it: the open transfer's number, the out-warehouse,
// the operator, and how to show its lines again after a change.
struct TransferContext {
    QString number;
    qint64 outWarehouse = 0;
    QString outWarehouseName;
    QString operatorName;
    std::function<void()> reloadLines;
};

// The goods picker of a transfer (Form12 "库存调拨"): the out-warehouse's goods; a double click or
// "添加" on a row asks its quantity (Form85). Stays open for several goods.
class TransferGoodsPicker : public QDialog
{
    Q_OBJECT
  public:
    TransferGoodsPicker(const TransferContext &context, QWidget *parent);

  private:
    void search();
    void take(int row);

    TransferContext m_context;
    QLineEdit *m_search;
    lists::QueryGrid *m_goods;
};

// The quantity of a goods item being added (Form85 "调拨数量"): Enter confirms.
class TransferQuantityDialog : public QDialog
{
    Q_OBJECT
  public:
    TransferQuantityDialog(const TransferContext &context, const QString &spid, const QString &name, double stock,
                           QWidget *parent);

  private:
    void confirm();

    TransferContext m_context;
    QString m_spid;
    QLineEdit *m_quantity;
};

// A new quantity for a line (Form86 "修改调拨数量").
class TransferQuantityChangeDialog : public QDialog
{
    Q_OBJECT
  public:
    TransferQuantityChangeDialog(const TransferContext &context, const QString &spid, QWidget *parent);

  private:
    void confirm();

    TransferContext m_context;
    QString m_spid;
    QLineEdit *m_quantity;
};

// The filter of the saved transfers (Form87 "条件搜索"): applies its conditions through `apply`
// and stays open.
class TransferFilterDialog : public QDialog
{
    Q_OBJECT
  public:
    TransferFilterDialog(std::function<void(const inventory::TransferFilter &)> apply, QWidget *parent);

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    std::function<void(const inventory::TransferFilter &)> m_apply;
    QComboBox *m_out;
    QComboBox *m_in;
    QComboBox *m_handler;
};
