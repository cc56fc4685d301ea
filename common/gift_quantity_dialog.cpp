/*
 * Asks for a quantity and hands the finished gift line to the window behind GiftListHost, which
 * holds the list. Tag has to be set before the dialog is shown: showEvent picks the gift name by
 * it, and btn1Click decides by it whether to change or append a line. Key presses pass eventFilter
 * before the edit sees them, and Enter then reaches btn1Click through returnPressed. btn1Click
 * reads the host again instead of relying on what showEvent found, so the row and gift are those
 * current at the click.
 */
#include "common/gift_quantity_dialog.h"
#include "common/numbers.h"
#include "platform/ui/msg.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const char *const IncompleteText = "赠品信息不完整或其它错误。";
const char *const NotEnoughText = "赠品数量不足以兑换，请调整。";
const char *const EnterQuantityText = "请输入兑换数量。";
} // namespace

// The host is kept by reference and must outlive the dialog.
GiftQuantityDialog::GiftQuantityDialog(shop::GiftListHost &host, QWidget *parent) : QDialog(parent), m_host(host)
{
    setObjectName(QStringLiteral("F_Form15"));
    setWindowTitle(QStringLiteral("赠品兑换"));
    resize(300, 150);

    lbl1 = new QLabel(QStringLiteral("请输入兑换数量："), this);
    lbl1->setObjectName(QStringLiteral("lbl1"));
    lbl2 = new QLabel(QStringLiteral("兑换赠品："), this);
    lbl2->setObjectName(QStringLiteral("lbl2"));
    edt1 = new QLineEdit(QStringLiteral("1"), this);
    edt1->setObjectName(QStringLiteral("edt1"));
    // The filter gets each key before the edit does, which lets it drop characters that cannot be
    // part of a quantity.
    edt1->installEventFilter(this);
    btn1 = new QPushButton(QStringLiteral("确定"), this);
    btn1->setObjectName(QStringLiteral("btn1"));
    btn2 = new QPushButton(QStringLiteral("取消"), this);
    btn2->setObjectName(QStringLiteral("btn2"));
    // Enter belongs to the edit, not to a default button.
    btn1->setAutoDefault(false);
    btn2->setAutoDefault(false);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lbl2);
    auto *row = new QHBoxLayout;
    row->addWidget(lbl1);
    row->addWidget(edt1, 1);
    layout->addLayout(row);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btn1);
    buttons->addWidget(btn2);
    layout->addLayout(buttons);

    connect(btn1, &QPushButton::clicked, this, &GiftQuantityDialog::btn1Click);
    connect(btn2, &QPushButton::clicked, this, &GiftQuantityDialog::btn2Click);
    // An empty edit was already answered by the key handler.
    connect(edt1, &QLineEdit::returnPressed, this, [this] {
        if (!edt1->text().trimmed().isEmpty())
            btn1Click();
    });
}

// With Tag 0 the edit's text is left alone: "1" on the first showing, the last entry if the same
// object is shown again. Without a row or gift the name stays empty and the dialog still opens;
// btn1Click does the refusing.
void GiftQuantityDialog::showEvent(QShowEvent *event)
{
    QString name;
    if (Tag == 1) {
        // Changing a line: the line's own gift and quantity.
        const int row = m_host.selectedGiftLine();
        const QVector<shop::GiftLine> lines = m_host.giftLines();
        if (row >= 0 && row < lines.size()) {
            name = lines[row].zpmc;
            edt1->setText(shop::giftNumberText(lines[row].sl));
        }
    } else if (const auto gift = m_host.currentGift()) {
        name = gift->zpmc;
    }
    lbl2->setText(QStringLiteral("兑换赠品：") + name);
    edt1->setFocus();
    // With the whole text selected, the first digit typed replaces the proposed quantity.
    edt1->selectAll();
    QDialog::showEvent(event);
}

// Returning true drops the key, returning the base result lets it go on to the edit. The prompt
// for an empty edit does not stop the key: a digit typed there is still entered after the message.
bool GiftQuantityDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edt1 && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        // Only a key that types (a character, Enter, Backspace) meets the prompt; Shift, the
        // arrows, Tab, Delete and Esc do not.
        const bool types = !text.isEmpty() && key->key() != Qt::Key_Escape && key->key() != Qt::Key_Tab &&
                           key->key() != Qt::Key_Backtab && key->key() != Qt::Key_Delete;
        if (types && edt1->text().isEmpty())
            ui::information(this, QString::fromUtf8(EnterQuantityText));
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        const bool backspace = key->key() == Qt::Key_Backspace;
        // isDigit() also accepts digits of other scripts, such as the full-width "３"; the limit of
        // 128 leaves 0 to 9.
        const bool digit = text.size() == 1 && text[0].isDigit() && text[0].unicode() < 128;
        // One decimal point at most: "2" may become "2.", but a second point in "2.5" is dropped.
        const bool point = text == QLatin1String(".") && !edt1->text().contains(QLatin1Char('.'));
        const bool editing = key->key() == Qt::Key_Left || key->key() == Qt::Key_Right ||
                             key->key() == Qt::Key_Home || key->key() == Qt::Key_End ||
                             key->key() == Qt::Key_Delete || key->key() == Qt::Key_Tab ||
                             key->key() == Qt::Key_Escape || key->matches(QKeySequence::SelectAll);
        if (!(enter || backspace || digit || point || editing))
            return true; // swallowed
    }
    return QDialog::eventFilter(watched, event);
}

// Adds the quantities of the other lines with the same zpid, in either case, to the new quantity.
// With stock 5 and another line of 3, a quantity of 2 passes and 3 does not. exceptRow leaves out
// the line being changed; -1 leaves out none.
bool GiftQuantityDialog::withinStock(const QString &zpid, double quantity, double stock, int exceptRow) const
{
    // A gift chosen on several lines draws on one stock.
    double chosen = quantity;
    const QVector<shop::GiftLine> lines = m_host.giftLines();
    for (int i = 0; i < lines.size(); ++i)
        if (i != exceptRow && lines[i].zpid.compare(zpid, Qt::CaseInsensitive) == 0)
            chosen += lines[i].sl;
    // The margin absorbs binary rounding: 0.2 + 0.1 adds up to slightly more than 0.3 and would
    // otherwise fail against a stock of 0.3.
    return chosen <= stock + 1e-9;
}

// Input that cannot be used leaves the dialog open for another try, while too little stock closes
// it with the list unchanged.
void GiftQuantityDialog::btn1Click()
{
    const QString text = edt1->text().trimmed();
    if (text.isEmpty()) {
        ui::information(this, QString::fromUtf8(EnterQuantityText));
        return;
    }
    const std::optional<double> quantity = shop::parseNumber(text);
    if (!quantity) {
        ui::information(this, QString::fromUtf8(IncompleteText));
        return;
    }
    if (*quantity <= 0) {
        ui::information(this, QStringLiteral("兑换数量必须大于0，请重新输入。"));
        return;
    }

    if (Tag == 1) {
        const int row = m_host.selectedGiftLine();
        const QVector<shop::GiftLine> lines = m_host.giftLines();
        if (row < 0 || row >= lines.size()) {
            ui::information(this, QString::fromUtf8(IncompleteText));
            return;
        }
        shop::GiftLine line = lines[row];
        // An unknown stock is refused like one that is too small.
        const std::optional<double> stock = m_host.giftStock(line.zpid);
        // The line's old quantity must not count: changing 2 to 4 with stock 5 needs 4, not 6.
        if (!stock || !withinStock(line.zpid, *quantity, *stock, row)) {
            ui::information(this, QString::fromUtf8(NotEnoughText));
            accept();
            return;
        }
        line.sl = *quantity;
        // jf has to follow sl, since giftTotals adds up the stored jf: 20 points at quantity 3
        // give 60.
        line.jf = line.zpjf * *quantity;
        m_host.changeGiftLine(row, line);
        accept();
        return;
    }

    const std::optional<shop::GiftInfo> gift = m_host.currentGift();
    // The text is tested, not the number, so a gift priced at "0" points passes and one with no
    // points set does not.
    if (!gift || gift->zpid.isEmpty() || gift->zpmc.isEmpty() || gift->zpjfText.isEmpty()) {
        ui::information(this, QString::fromUtf8(IncompleteText));
        return;
    }
    // The stock here is the one the gift query delivered, whereas a change asks the host for the
    // present stock.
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

void GiftQuantityDialog::btn2Click() { reject(); }
