/*
 * Asks for one name and adds it to the pick list the mode selects. textsOf() turns the mode into
 * captions, messages and a store function, so the constructor and saveName() need no branches per
 * list. Enter runs saveName(), which trims the text, stores it, announces the new id and closes
 * the dialog; a refusal or a failed insert leaves the dialog open with the text still in the box.
 */
#include "backoffice/partners/new_name_dialog.h"
#include "backoffice/core/logic/data_module.h"
#include "backoffice/partners/logic/partners_save.h"
#include "backoffice/shared/list_model.h"
#include "platform/db/error.h"
#include "platform/ui/msg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace
{

// Filled by position in textsOf(), so a change in the member order must be made there too.
struct ModeTexts {
    const char *objectName;
    QString caption;
    QString label;
    QString emptyText; // the refusal of an empty name; empty: an empty name does nothing
    QString errorText; // of a failed insert; empty: the engine's message
    qint64 (*store)(db::Connection &, const QString &);
};

ModeTexts textsOf(NewNameDialog::Mode mode)
{
    switch (mode) {
    case NewNameDialog::Mode::Unit:
        return {"Form60", QStringLiteral("添加新单位"), QStringLiteral("单位名称："), {}, {}, partners::addUnit};
    case NewNameDialog::Mode::Colour:
        return {"Form62", QStringLiteral("新增颜色"), QStringLiteral("添加新颜色："), {}, {}, partners::addColour};
    case NewNameDialog::Mode::PaymentMethod:
        break;
    }
    // Payment methods are handled after the switch, so the function returns a value on every path.
    return {"Form65",
            QStringLiteral("新增付款方式"),
            QStringLiteral("付款方式："),
            QStringLiteral("付款方式不能为空。"),
            QStringLiteral("错误号: 0x00317"),
            partners::addPaymentMethod};
}

} // namespace

NewNameDialog::NewNameDialog(Mode mode, QWidget *parent) : QDialog(parent), m_mode(mode)
{
    const ModeTexts texts = textsOf(mode);
    setObjectName(QLatin1String(texts.objectName));
    setWindowTitle(texts.caption);
    m_label = new QLabel(texts.label, this);
    m_label->setObjectName(QStringLiteral("lbl1"));
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("edt1"));
    m_label->setBuddy(m_name);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_label);
    layout->addWidget(m_name, 1);
    // Needs the finished layout for its size hint. The width is at least 280 and the height
    // follows the hint: a hint of 200 x 40 becomes 280 x 40, one of 350 x 40 stays.
    setFixedSize(sizeHint().expandedTo(QSize(280, 0)));
    connect(m_name, &QLineEdit::returnPressed, this, &NewNameDialog::saveName);
}

void NewNameDialog::saveName()
{
    const ModeTexts texts = textsOf(m_mode);
    // A name is stored trimmed; one of blanks counts as empty.
    const QString name = m_name->text().trimmed();
    // Only the payment method mode has a text for this case; for units and colours Enter on an
    // empty box does nothing visible.
    if (name.isEmpty()) {
        if (!texts.emptyText.isEmpty())
            ui::information(this, texts.emptyText);
        return;
    }
    qint64 id;
    try {
        id = texts.store(DataModule::instance()->connection(), name);
    } catch (const db::Error &e) {
        lists::showDbError(this, e, texts.errorText);
        return;
    }
    // Emitted before accept(), so directly connected slots have handled the new id by the time the
    // dialog closes.
    emit added(id);
    accept();
}
