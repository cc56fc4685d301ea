/*
 * Builds a small fixed-size dialog that shows a report's period and supplier as plain text and
 * takes a goods name. The button and Enter both run search(), which does no more than emit the
 * typed text through filterGoods(). No query runs here and a search does not close the dialog, so
 * the report changes only through what is connected to the signal, once per search.
 */
#include "backoffice/purchasing/supplier_goods_filter.h"
#include "common/search_text.h"
#include "platform/ui/form_parts.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

SupplierGoodsFilter::SupplierGoodsFilter(Opener opener, const QString &period, const QString &supplier, QWidget *parent)
    : QDialog(parent), m_opener(opener)
{
    setObjectName(QStringLiteral("Form70"));
    setWindowTitle((opener == Opener::Supplies ? QStringLiteral("供货情况 － ") : QStringLiteral("销售情况 － ")) +
                   QStringLiteral("商品查询"));
    auto *group = new QGroupBox(QStringLiteral("当前查询条件："), this);
    QLabel *periodLabel = ui::form::label(group, "lbl1", QStringLiteral("查询时间： ") + period);
    QLabel *supplierLabel = ui::form::label(group, "lbl2", QStringLiteral("供货商名称： ") + supplier);
    m_goodsName = ui::form::edit(group, "edt1");
    m_goodsName->setMaxLength(shop::MaxSearchLength);
    QPushButton *search = ui::form::button(group, "Button1", QStringLiteral("查询"));
    auto *row = new QHBoxLayout;
    row->addWidget(ui::form::label(group, "lbl3", QStringLiteral("商品名称：")));
    row->addWidget(m_goodsName, 1);
    row->addWidget(search);
    auto *inGroup = new QVBoxLayout(group);
    inGroup->addWidget(periodLabel);
    inGroup->addWidget(supplierLabel);
    inGroup->addLayout(row);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    setFixedSize(400, 150);
    connect(search, &QPushButton::clicked, this, &SupplierGoodsFilter::search);
    connect(m_goodsName, &QLineEdit::returnPressed, this, &SupplierGoodsFilter::search);
}

void SupplierGoodsFilter::search()
{
    // The text goes out as typed, neither trimmed nor checked; an empty box emits an empty name
    // like any other.
    emit filterGoods(m_goodsName->text());
}
