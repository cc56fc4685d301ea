/*
 * Builds named Qt controls and puts them into dialog layouts. The special controls start from the
 * plain ones: a password box from edit(), picker and picture buttons from button(), so a change
 * there reaches them too. Callers fill a grid through row() and hand it to layOut(), which adds
 * the buttons through buttonRow() and fixes the dialog's size last, when its contents are known.
 */
#include "platform/ui/form_parts.h"

#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>

namespace ui::form
{

QLineEdit *edit(QWidget *parent, const char *name, const QString &text)
{
    auto *e = new QLineEdit(text, parent);
    e->setObjectName(QLatin1String(name));
    return e;
}

QLineEdit *passwordEdit(QWidget *parent, const char *name)
{
    QLineEdit *e = edit(parent, name);
    e->setEchoMode(QLineEdit::Password);
    e->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    return e;
}

QPlainTextEdit *memo(QWidget *parent, const char *name)
{
    auto *m = new QPlainTextEdit(parent);
    m->setObjectName(QLatin1String(name));
    // Tab moves on to the next control; by default a QPlainTextEdit would take it as text and hold
    // the focus.
    m->setTabChangesFocus(true);
    m->setFixedHeight(60);
    return m;
}

QCheckBox *check(QWidget *parent, const char *name, const QString &text)
{
    auto *c = new QCheckBox(text, parent);
    c->setObjectName(QLatin1String(name));
    return c;
}

QPushButton *button(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

QPushButton *pickerButton(QWidget *parent, const char *name)
{
    QPushButton *b = button(parent, name, QStringLiteral("..."));
    // Fixed width holds the button at its size hint; the vertical policy stays the style's own.
    b->setSizePolicy(QSizePolicy::Fixed, b->sizePolicy().verticalPolicy());
    return b;
}

QLabel *label(QWidget *parent, const char *name, const QString &text)
{
    auto *l = new QLabel(text, parent);
    if (name)
        l->setObjectName(QLatin1String(name));
    return l;
}

void row(QGridLayout *grid, int r, const QString &caption, QWidget *box)
{
    // On a grid not yet set on a widget parentWidget() is null, and the caption gets its parent
    // when the grid is.
    auto *l = new QLabel(caption, grid->parentWidget());
    l->setBuddy(box);
    grid->addWidget(l, r, 0, Qt::AlignRight);
    grid->addWidget(box, r, 1);
}

QPushButton *pictureButton(QWidget *parent, const char *name, int standardPixmap, const QString &tip)
{
    QPushButton *b = button(parent, name, QString());
    b->setIcon(parent->style()->standardIcon(QStyle::StandardPixmap(standardPixmap)));
    b->setIconSize(QSize(24, 24));
    b->setFixedSize(36, 36);
    b->setToolTip(tip);
    return b;
}

QStatusBar *statusBar(QWidget *parent, const char *name)
{
    auto *s = new QStatusBar(parent);
    s->setObjectName(QLatin1String(name));
    s->setSizeGripEnabled(false);
    return s;
}

QLayout *buttonRow(std::initializer_list<QWidget *> right)
{
    return buttonRow({}, right);
}

QLayout *buttonRow(std::initializer_list<QWidget *> left, std::initializer_list<QWidget *> right)
{
    auto *buttons = new QHBoxLayout;
    for (QWidget *b : left)
        buttons->addWidget(b);
    buttons->addStretch();
    for (QWidget *b : right)
        buttons->addWidget(b);
    return buttons;
}

void layOut(QDialog *dialog, QLayout *body, std::initializer_list<QWidget *> buttons, QStatusBar *status, int minWidth)
{
    auto *inner = new QVBoxLayout;
    inner->setContentsMargins(9, 0, 9, 0);
    inner->addLayout(body);
    inner->addLayout(buttonRow(buttons));
    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 9, 0, 0);
    layout->addLayout(inner);
    layout->addWidget(status);
    // Taken after everything is added, since the hint counts it all. With a hint of 300 x 200 and
    // a minWidth of 360 the size is 360 x 200; the 0 leaves the height to the hint.
    dialog->setFixedSize(dialog->sizeHint().expandedTo(QSize(minWidth, 0)));
}

void layOut(QDialog *dialog, QWidget *group, std::initializer_list<QWidget *> buttons, int minWidth)
{
    auto *layout = new QVBoxLayout(dialog);
    layout->addWidget(group);
    layout->addLayout(buttonRow(buttons));
    dialog->setFixedSize(dialog->sizeHint().expandedTo(QSize(minWidth, 0)));
}

} // namespace ui::form
