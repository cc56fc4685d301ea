/*
 * Turns one bill line into a small dialog, lets the cashier retype price, rate and quantity, and
 * hands the raw texts to editLine, which parses and stores them. The constructor fills the boxes
 * and hooks up previewKey, which sends Enter to save or to a button, the arrows to moveFocus and
 * Esc to reject. Besides its widgets the dialog keeps just the line's id, so the opener learns
 * from the dialog result whether something was stored and reads the new values from the database.
 * A refused save leaves the window open with the typed texts intact.
 */
#include "till/line_edit_window.h"
#include "common/numbers.h"
#include "platform/ui/keypreview.h"
#include "platform/ui/msg.h"
#include "platform/ui/numedit.h"
#include "till/data_module.h"
#include "till/logic/bill_save.h"
#include "till/logic/member_check.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace till
{

LineEditWindow::LineEditWindow(const EditedLine &line, QWidget *parent) : QDialog(parent), m_lineId(line.id)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("商品修改"));
    // A small panel without a title bar, with a soft border.
    setWindowFlag(Qt::FramelessWindowHint, true);
    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("pnl1"));
    // The #pnl1 selector keeps the border on the panel itself; a rule without a selector would
    // pass to the child widgets and frame each label and box too.
    panel->setStyleSheet(QStringLiteral("#pnl1 { border: 1px solid #9fb3c2; border-radius: 6px; }"));

    const auto label = [panel](const char *name, const QString &text) {
        auto *l = new QLabel(text, panel);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    const auto box = [panel](const char *name, const QString &text) {
        auto *b = new ui::NumEdit(panel);
        b->setObjectName(QLatin1String(name));
        b->setText(text);
        return b;
    };
    m_heading = label("lbl1", QStringLiteral("修改商品信息"));
    QFont headingFont = m_heading->font();
    headingFont.setBold(true);
    headingFont.setPointSize(headingFont.pointSize() + 3);
    m_heading->setFont(headingFont);
    m_heading->setStyleSheet(QStringLiteral("color: red;"));
    m_nameLabel = label("lbl2", QStringLiteral("商品名称："));
    m_name = label("lbl3", line.name);
    m_priceLabel = label("lbl4", QStringLiteral("商品单价："));
    m_price = box("edt1", shop::moneyText(line.price));
    m_rateLabel = label("lbl5", QStringLiteral("折  扣  率："));
    m_rate = box("edt2", numberText(line.rate));
    m_oldLabel = label("lbl6", QStringLiteral("原  数  量："));
    m_oldQuantity = label("lbl8", numberText(line.quantity));
    m_newLabel = label("lbl7", QStringLiteral("新  数  量："));
    // Starts with the present quantity, which also stays readable in the label above it while this
    // box is overtyped.
    m_quantity = box("edt3", numberText(line.quantity));
    m_save = new QPushButton(QStringLiteral("确定"), panel);
    m_save->setObjectName(QStringLiteral("btn1"));
    m_cancel = new QPushButton(QStringLiteral("取消"), panel);
    m_cancel->setObjectName(QStringLiteral("btn2"));
    // Push buttons in a dialog are auto-default, so Enter in a box could click one of them; with
    // that off, Enter is left to previewKey.
    for (QPushButton *b : {m_save, m_cancel})
        b->setAutoDefault(false);
    connect(m_save, &QPushButton::clicked, this, &LineEditWindow::save);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *grid = new QGridLayout;
    grid->setVerticalSpacing(10);
    const std::pair<QLabel *, QWidget *> rows[] = {{m_nameLabel, m_name},
                                                   {m_priceLabel, m_price},
                                                   {m_rateLabel, m_rate},
                                                   {m_oldLabel, m_oldQuantity},
                                                   {m_newLabel, m_quantity}};
    int row = 0;
    for (const auto &[caption, field] : rows) {
        grid->addWidget(caption, row, 0);
        // The row number goes up with the second widget, so a caption and its field share one row.
        grid->addWidget(field, row++, 1);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_save);
    buttons->addWidget(m_cancel);
    auto *inner = new QVBoxLayout(panel);
    inner->setContentsMargins(20, 14, 20, 14);
    inner->addWidget(m_heading, 0, Qt::AlignHCenter);
    inner->addLayout(grid);
    inner->addLayout(buttons);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(panel);
    // Taken after the layouts are filled, because the size hint depends on them. The panel grows
    // with larger fonts but never falls below 300 × 250: a hint of 280 × 310 gives 300 × 310.
    setFixedSize(sizeHint().expandedTo(QSize(300, 250)));
    m_quantity->setFocus();
    m_quantity->selectAll();

    new ui::KeyPreview(this, [this](QWidget *focus, QKeyEvent *key) { return previewKey(focus, key); });
}

// Returns true for a key it has acted on and false for the others. Key releases are let go at
// once, so one stroke is not handled twice.
bool LineEditWindow::previewKey(QWidget *focus, QKeyEvent *key)
{
    if (key->type() != QEvent::KeyPress)
        return false;
    switch (key->key()) {
    case Qt::Key_Escape:
        reject();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        moveFocus(key->key() == Qt::Key_Down);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A focused button is clicked, so Enter on the cancel button leaves without saving. In a
        // box, Enter saves only when that box holds text; in an empty one the key does nothing.
        // The other two boxes are not looked at here, editLine checks them.
        if (auto *button = qobject_cast<QPushButton *>(focus))
            button->click();
        else if (auto *edit = qobject_cast<QLineEdit *>(focus); edit && !edit->text().isEmpty())
            save();
        return true;
    default:
        return false;
    }
}

void LineEditWindow::moveFocus(bool forward)
{
    // The boxes in order; from the last box onwards (the buttons) the focus stays on the new
    // quantity, and going back from the first box lands there too.
    QLineEdit *const boxes[] = {m_price, m_rate, m_quantity};
    // With a button focused no box matches and this stays 2, as if the quantity had the focus: Up
    // gives 1, the rate, and Down gives 3, which is out of range and ends at the quantity.
    int at = 2;
    for (int i = 0; i < 3; ++i)
        if (boxes[i]->hasFocus())
            at = i;
    const int next = at + (forward ? 1 : -1);
    QLineEdit *target = next >= 0 && next < 3 ? boxes[next] : m_quantity;
    target->setFocus();
    target->selectAll();
}

// The texts go on exactly as typed. Parsing, bounds and the write are editLine's work, so the
// window has no rules of its own to keep in step.
void LineEditWindow::save()
{
    // A refusal names the box in an error box, as a database failure shows its message.
    const shop::SaveResult edited =
        editLine(connection(), {m_lineId, m_price->text(), m_rate->text(), m_quantity->text()});
    if (!edited.ok()) {
        ui::error(this, edited.message);
        return;
    }
    accept();
}

} // namespace till
