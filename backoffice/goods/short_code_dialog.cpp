/*
 * Edits the short code of one goods item and stores it; the dialog is accepted only after the save
 * succeeded, so its result tells the caller whether a code was stored.
 */
#include "backoffice/goods/short_code_dialog.h"

#include "backoffice/core/logic/data_module.h"
#include "backoffice/goods/logic/goods_save.h"
#include "backoffice/goods/outcome_report.h"
#include "platform/ui/form_parts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// The goods id appears in no widget, so it is kept in m_goodsId for the save.
ShortCodeDialog::ShortCodeDialog(const QString &goodsId, const QString &shortCode, QWidget *parent)
    : QDialog(parent), m_goodsId(goodsId)
{
    setObjectName(QStringLiteral("Form132"));
    setWindowTitle(QStringLiteral("修改商品简码"));
    m_shortCode = ui::form::edit(this, "edt1", shortCode);
    QPushButton *okButton = ui::form::button(this, "btn1", QStringLiteral("确定"));
    auto *box = new QHBoxLayout(this);
    box->addWidget(new QLabel(QStringLiteral("修改简码："), this));
    box->addWidget(m_shortCode, 1);
    box->addWidget(okButton);
    resize(320, 60);
    connect(okButton, &QPushButton::clicked, this, &ShortCodeDialog::saveAndClose);
    connect(m_shortCode, &QLineEdit::returnPressed, this, &ShortCodeDialog::saveAndClose);
}

void ShortCodeDialog::saveAndClose()
{
    // The text is passed on as typed, untrimmed and possibly empty.
    const shop::SaveResult done =
        goods::setShortCode(DataModule::instance()->connection(), m_goodsId, m_shortCode->text());
    // After a failure the dialog stays open with the typed code.
    if (goods::reportIfFailed(this, done))
        return;
    accept();
}
