#pragma once
#include <QDialog>

class QLineEdit;

// The short-code dialog "修改商品简码" of one goods item.
class ShortCodeDialog : public QDialog
{
    Q_OBJECT
  public:
    // `shortCode` is the goods item's code as stored, shown for editing.
    ShortCodeDialog(const QString &goodsId, const QString &shortCode, QWidget *parent);

  private:
    void saveAndClose();

    QString m_goodsId;
    QLineEdit *m_shortCode;
};
