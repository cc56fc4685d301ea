#pragma once
#include <QDialog>

#include "common/gift_list_host.h"

class QLabel;
class QLineEdit;
class QPushButton;

// The gift quantity dialog "赠品兑换": asks for the quantity of one gift line. Tag 0 appends a
// line for the opener's current gift, tag 1 changes the quantity of the opener's selected line.
class GiftQuantityDialog : public QDialog {
    Q_OBJECT
public:
    explicit GiftQuantityDialog(shop::GiftListHost &host, QWidget *parent = nullptr);

    int Tag = 0;

    QLabel *lbl1;
    QLabel *lbl2;
    QLineEdit *edt1;
    QPushButton *btn1;
    QPushButton *btn2;

public Q_SLOTS:
    void btn1Click();
    void btn2Click();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool withinStock(const QString &zpid, double quantity, double stock, int exceptRow) const;
    shop::GiftListHost &m_host;
};

// The front counter knows the same dialog under this name.
using Form15 = GiftQuantityDialog;
