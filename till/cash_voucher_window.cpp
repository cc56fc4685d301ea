/*
 * Asks for one amount and books it as a cash voucher of the kind given to the constructor. Key
 * presses pass through previewKey, where Enter in the amount box runs save. That parses the text,
 * hands it to saveCashVoucher and closes the dialog only on success; after a failure the window
 * stays open with the typed amount.
 */
#include "till/cash_voucher_window.h"
#include "common/docno.h"
#include "common/errors.h"
#include "common/numbers.h"
#include "platform/ui/keypreview.h"
#include "platform/ui/numedit.h"
#include "till/data_module.h"
#include "till/plain_message.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>

namespace till
{

CashVoucherWindow::CashVoucherWindow(CashKind kind, const QString &cashier, QWidget *parent)
    : QDialog(parent), m_kind(kind), m_cashier(cashier)
{
    setObjectName(QStringLiteral("Form12"));
    setWindowTitle(kind == CashKind::In ? QStringLiteral("入款") : QStringLiteral("出款"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    const auto label = [this](const char *name, const QString &text) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    m_cashierLabel = label("lbl3", QStringLiteral("收银员："));
    m_cashierName = label("lbl1", cashier);
    m_numberLabel = label("lbl4", QStringLiteral("单    号："));
    m_number = label("lbl2", shop::previewDocumentNumber(connection(), cashDocument(kind)));
    m_amountLabel = label("lbl5", QStringLiteral("金    额："));
    m_amount = new ui::NumEdit(this);
    m_amount->setObjectName(QStringLiteral("edt1"));

    auto *form = new QFormLayout(this);
    form->setContentsMargins(28, 22, 28, 22);
    form->setVerticalSpacing(12);
    form->addRow(m_cashierLabel, m_cashierName);
    form->addRow(m_numberLabel, m_number);
    form->addRow(m_amountLabel, m_amount);
    // Fixed only after the rows are added, since the size hint depends on them; 300 by 140 is the
    // least size.
    setFixedSize(sizeHint().expandedTo(QSize(300, 140)));
    m_amount->setFocus();

    new ui::KeyPreview(this, [this](QWidget *focus, QKeyEvent *key) { return previewKey(focus, key); });
}

bool CashVoucherWindow::previewKey(QWidget *focus, QKeyEvent *key)
{
    if (key->type() != QEvent::KeyPress)
        return false;
    if (key->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    // Return is the main key and Enter the one on the number pad. With the focus elsewhere the key
    // is not taken.
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && focus == m_amount) {
        save();
        return true;
    }
    return false;
}

void CashVoucherWindow::save()
{
    // An empty box is ignored without a message, and the window stays open.
    if (m_amount->text().isEmpty())
        return;
    // One text serves both an unusable amount and a failed write.
    const QString failed = shop::errorCode(shop::ErrorPrefix::Colon, QStringLiteral("36792"));
    // A lone "." is no amount, nor is a figure beyond what a money column holds: refused
    // before anything is written.
    const std::optional<double> amount = shop::parseMoney(m_amount->text());
    if (!amount) {
        plainMessage(this, failed);
        return;
    }
    // Any failure of the write shows the voucher's own error code.
    const shop::SaveResult saved = saveCashVoucher(connection(), m_kind, m_number->text(), *amount, m_cashier);
    if (!saved.ok()) {
        plainMessage(this, failed);
        return;
    }
    // The number shown so far was only a preview and reserved nothing, so the one actually saved
    // may differ.
    m_number->setText(saved.number);
    accept();
}

} // namespace till
