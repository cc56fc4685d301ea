#pragma once
#include <QDialog>
#include <functional>

#include "backoffice/inventory/logic/loss_overflow.h"

class QLineEdit;
namespace lists
{
class QueryGrid;
}

// 添加报损商品 / 添加报溢商品 (Form93): the stock of the document's warehouse to pick goods from,
// and the document's lines with their quantities. However it closes, the document window's
// lines are shown again (`reload`).
class LossOverflowPicker : public QDialog
{
    Q_OBJECT
  public:
    LossOverflowPicker(inventory::LossKind kind, const QString &number, qint64 warehouse, std::function<void()> reload,
                       QWidget *parent = nullptr);
    ~LossOverflowPicker() override;

    // Cancel, Esc and the close box: with lines, asks whether to drop every line of the document.
    void reject() override;
    void done(int result) override;

  private:
    void search(bool alsoByCode, const QString &failure);
    void reloadLines();
    void addChosenGoods();
    void changeCurrentLine();
    void deleteCurrentLine();

    inventory::LossKind m_kind;
    QString m_number;
    qint64 m_warehouse;
    std::function<void()> m_reload;
    QLineEdit *m_search = nullptr;
    lists::QueryGrid *m_goods = nullptr;
    lists::QueryGrid *m_lines = nullptr;
};
