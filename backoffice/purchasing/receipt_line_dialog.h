#pragma once
#include <QDialog>
#include <memory>

#include "backoffice/purchasing/receipt_context.h"

class QLabel;
class QLineEdit;

namespace db
{
class Query;
class RowsModel;
} // namespace db
namespace grid
{
class DataGrid;
}

// The line dialog Form55 "商品信息 （采购进货）" of the receipt's goods picker: shows one
// goods item with its last and average purchase price and its purchase history, takes the
// unit price and quantity and writes the line as a pending line of the receipt, reserving its
// quantity (lines::addLine). Its cost price is the goods' average purchase price, or the price
// typed for goods never bought. Closes after a confirm, whether it succeeded or not; the
// result is Accepted when a line was written.
class ReceiptLineDialog : public QDialog
{
    Q_OBJECT
  public:
    ReceiptLineDialog(const purchasing::ReceiptContext &receipt, const QString &goodsId, QWidget *parent = nullptr);
    ~ReceiptLineDialog() override;

  private:
    void showGoods();
    void showTotal();
    void confirm();
    void showFailure(const QString &stepText);

    purchasing::ReceiptContext m_receipt;
    QString m_goodsId;
    QString m_name, m_shortCode, m_unit, m_specification, m_maker;
    QLineEdit *m_price;        // edt1
    QLineEdit *m_quantity;     // edt2
    QLabel *m_total;           // lbl21
    grid::DataGrid *m_history; // dbgrdh1
    std::unique_ptr<db::Query> m_historyQuery;
    db::RowsModel *m_historyRows = nullptr;
};
