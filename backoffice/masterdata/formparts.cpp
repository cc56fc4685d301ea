/*
 * Creates the controls of entry dialogs with their object names and shared settings already
 * applied. Each control is owned by the parent passed in, so callers need not delete it. The names
 * are read as Latin-1 and should stay within that set.
 */
#include "backoffice/masterdata/formparts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace masterdata::form
{

QLineEdit *edit(QWidget *parent, const char *name, const QString &text)
{
    auto *e = new QLineEdit(text, parent);
    e->setObjectName(QLatin1String(name));
    return e;
}

QPlainTextEdit *memo(QWidget *parent, const char *name)
{
    auto *m = new QPlainTextEdit(parent);
    m->setObjectName(QLatin1String(name));
    // Without this, Tab would insert a tab character and keep the focus in the memo.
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
    // Keeps Enter in an edit box from pressing the button.
    b->setAutoDefault(false);
    return b;
}

QLabel *label(QWidget *parent, const char *name, const QString &text)
{
    auto *l = new QLabel(text, parent);
    // A null name is allowed here, for labels that nothing looks up.
    if (name)
        l->setObjectName(QLatin1String(name));
    return l;
}

void row(QGridLayout *grid, int r, const QString &caption, QWidget *box)
{
    // The grid must already be installed on a widget; otherwise parentWidget() is null and the
    // caption is created without a parent.
    auto *l = new QLabel(caption, grid->parentWidget());
    // Lets a mnemonic in the caption move the focus to the box.
    l->setBuddy(box);
    grid->addWidget(l, r, 0, Qt::AlignRight);
    grid->addWidget(box, r, 1);
}

} // namespace masterdata::form
