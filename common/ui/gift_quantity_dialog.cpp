/*
 * Asks for a quantity and turns it into one appended or changed gift line of the opener. showEvent
 * prepares the edit for the mode, eventFilter lets only number and editing keys through, and
 * applyQuantity, reached from the button or Enter, parses the text, checks the stock with
 * withinStock and writes through the host. The gift is not remembered in between: the host is
 * asked on showing and again on confirming, and its state at that second moment counts.
 */
#include "common/ui/gift_quantity_dialog.h"
#include "common/numbers.h"
#include "platform/ui/msg.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
const char *const IncompleteText = "赠品信息不完整或其它错误。";
const char *const NotEnoughText = "赠品数量不足以兑换，请调整。";
const char *const EnterQuantityText = "请输入兑换数量。";
} // namespace

// The host is kept by reference and must outlive the dialog.
GiftQuantityDialog::GiftQuantityDialog(shop::GiftListHost &host, Mode mode, QWidget *parent)
    : QDialog(parent), m_host(host), m_mode(mode)
{
    setObjectName(QStringLiteral("F_Form15"));
    setWindowTitle(QStringLiteral("赠品兑换"));
    resize(300, 150);

    m_quantityLabel = new QLabel(QStringLiteral("请输入兑换数量："), this);
    m_quantityLabel->setObjectName(QStringLiteral("lbl1"));
    m_giftName = new QLabel(QStringLiteral("兑换赠品："), this);
    m_giftName->setObjectName(QStringLiteral("lbl2"));
    m_quantity = new QLineEdit(QStringLiteral("1"), this);
    m_quantity->setObjectName(QStringLiteral("edt1"));
    m_quantity->installEventFilter(this);
    m_okButton = new QPushButton(QStringLiteral("确定"), this);
    m_okButton->setObjectName(QStringLiteral("btn1"));
    m_cancelButton = new QPushButton(QStringLiteral("取消"), this);
    m_cancelButton->setObjectName(QStringLiteral("btn2"));
    // Enter belongs to the edit, not to a default button.
    m_okButton->setAutoDefault(false);
    m_cancelButton->setAutoDefault(false);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_giftName);
    auto *row = new QHBoxLayout;
    row->addWidget(m_quantityLabel);
    row->addWidget(m_quantity, 1);
    layout->addLayout(row);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);
    layout->addLayout(buttons);

    connect(m_okButton, &QPushButton::clicked, this, &GiftQuantityDialog::applyQuantity);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // An empty edit was already answered by the key handler.
    connect(m_quantity, &QLineEdit::returnPressed, this, [this] {
        if (!m_quantity->text().trimmed().isEmpty())
            applyQuantity();
    });
}

// A missing or out-of-range selection is tolerated here: the name stays empty, the edit keeps its
// text, and applyQuantity refuses later. Selecting the whole text lets the first digit typed
// replace the proposed quantity.
void GiftQuantityDialog::showEvent(QShowEvent *event)
{
    QString name;
    if (m_mode == Mode::ChangeQuantity) {
        // Changing a line: the line's own gift and quantity.
        const int row = m_host.selectedGiftLine();
        const QVector<shop::GiftLine> lines = m_host.giftLines();
        if (row >= 0 && row < lines.size()) {
            name = lines[row].zpmc;
            m_quantity->setText(shop::giftNumberText(lines[row].sl));
        }
    } else if (const auto gift = m_host.currentGift()) {
        name = gift->zpmc;
    }
    m_giftName->setText(QStringLiteral("兑换赠品：") + name);
    m_quantity->setFocus();
    m_quantity->selectAll();
    QDialog::showEvent(event);
}

// Sees each key before the edit does; returning true drops it. Only key presses are filtered, so
// text pasted from the context menu is left to the checks in applyQuantity.
bool GiftQuantityDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_quantity && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        // Only a key that types (a character, Enter, Backspace) meets the prompt; Shift, the
        // arrows, Tab, Delete and Esc do not.
        const bool types = !text.isEmpty() && key->key() != Qt::Key_Escape && key->key() != Qt::Key_Tab &&
                           key->key() != Qt::Key_Backtab && key->key() != Qt::Key_Delete;
        // The test sees the text before this key takes effect, so in an empty edit even a digit
        // brings the prompt first and is entered afterwards.
        if (types && m_quantity->text().isEmpty())
            ui::information(this, QString::fromUtf8(EnterQuantityText));
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        const bool backspace = key->key() == Qt::Key_Backspace;
        const bool digit = text.size() == 1 && text[0].isDigit() && text[0].unicode() < 128;
        const bool point = text == QLatin1String(".") && !m_quantity->text().contains(QLatin1Char('.'));
        const bool editing = key->key() == Qt::Key_Left || key->key() == Qt::Key_Right || key->key() == Qt::Key_Home ||
                             key->key() == Qt::Key_End || key->key() == Qt::Key_Delete || key->key() == Qt::Key_Tab ||
                             key->key() == Qt::Key_Escape || key->matches(QKeySequence::SelectAll);
        if (!(enter || backspace || digit || point || editing))
            return true; // swallowed
    }
    return QDialog::eventFilter(watched, event);
}

// exceptRow leaves out the line being changed, whose old quantity is about to be replaced. With a
// stock of 5 and lines of 2 and 3 for one gift, changing the first to 3 gives 3 + 3 = 6 and fails,
// while 2 gives 5 and fits.
bool GiftQuantityDialog::withinStock(const QString &zpid, double quantity, double stock, int exceptRow) const
{
    // A gift chosen on several lines draws on one stock.
    double chosen = quantity;
    const QVector<shop::GiftLine> lines = m_host.giftLines();
    for (int i = 0; i < lines.size(); ++i)
        if (i != exceptRow && lines[i].zpid.compare(zpid, Qt::CaseInsensitive) == 0)
            chosen += lines[i].sl;
    // The small margin absorbs rounding in sums of fractions: 0.1 + 0.2 comes out slightly above
    // 0.3 and must still fit a stock of 0.3.
    return chosen <= stock + 1e-9;
}

// Bad input leaves the dialog open for another try. A shortage closes it through accept() with no
// line written, so an Accepted result alone does not prove a change.
void GiftQuantityDialog::applyQuantity()
{
    const QString text = m_quantity->text().trimmed();
    if (text.isEmpty()) {
        ui::information(this, QString::fromUtf8(EnterQuantityText));
        return;
    }
    const std::optional<double> quantity = shop::parseQuantity(text);
    if (!quantity) {
        ui::information(this, QString::fromUtf8(IncompleteText));
        return;
    }
    if (*quantity <= 0) {
        ui::information(this, QStringLiteral("兑换数量必须大于0，请重新输入。"));
        return;
    }

    if (m_mode == Mode::ChangeQuantity) {
        const int row = m_host.selectedGiftLine();
        const QVector<shop::GiftLine> lines = m_host.giftLines();
        if (row < 0 || row >= lines.size()) {
            ui::information(this, QString::fromUtf8(IncompleteText));
            return;
        }
        shop::GiftLine line = lines[row];
        // The line holds no stock figure, so the host looks it up; no value counts as a shortage.
        const std::optional<double> stock = m_host.giftStock(line.zpid);
        if (!stock || !withinStock(line.zpid, *quantity, *stock, row)) {
            ui::information(this, QString::fromUtf8(NotEnoughText));
            accept();
            return;
        }
        line.sl = *quantity;
        // The needed points depend on the quantity and must change with it: 20 points each and a
        // quantity of 3 give 60.
        line.jf = line.zpjf * *quantity;
        m_host.changeGiftLine(row, line);
        accept();
        return;
    }

    const std::optional<shop::GiftInfo> gift = m_host.currentGift();
    if (!gift || gift->zpid.isEmpty() || gift->zpmc.isEmpty() || gift->zpjfText.isEmpty()) {
        ui::information(this, QString::fromUtf8(IncompleteText));
        return;
    }
    // No row has the index -1, so every existing line of this gift counts.
    if (!withinStock(gift->zpid, *quantity, gift->zpssl, -1)) {
        ui::information(this, QString::fromUtf8(NotEnoughText));
        accept();
        return;
    }
    shop::GiftLine line;
    line.zpid = gift->zpid;
    line.zpmc = gift->zpmc;
    line.zpjf = gift->zpjf;
    line.sl = *quantity;
    line.jf = gift->zpjf * *quantity;
    m_host.appendGiftLine(line);
    accept();
}
