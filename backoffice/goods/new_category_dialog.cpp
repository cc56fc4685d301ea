/*
 * Builds a small form that adds one category beneath the category its opener has selected. The
 * parent is captured when the form is first shown, and confirming sends it with the typed name to
 * goods::addCategory. A refusal or failure is reported and leaves the form open for another try;
 * on success the opener is told to refresh before the form closes.
 */
#include "backoffice/goods/new_category_dialog.h"

#include "backoffice/core/logic/data_module.h"
#include "backoffice/goods/category_opener.h"
#include "backoffice/goods/logic/goods_save.h"
#include "backoffice/goods/outcome_report.h"
#include "platform/ui/form_parts.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

NewCategoryDialog::NewCategoryDialog(goods::CategoryOpener &opener, QWidget *parent) : QDialog(parent), m_opener(opener)
{
    setObjectName(QStringLiteral("Form99"));
    setWindowTitle(QStringLiteral("新建类别"));
    QLabel *nameLabel = ui::form::label(this, "lbl1", QStringLiteral("类别名称："));
    m_parentName = ui::form::label(this, "lbl2", QString());
    m_parentId = ui::form::label(this, "lbl3", QString());
    m_parentId->hide();
    m_name = ui::form::edit(this, "edt1");
    QPushButton *okButton = ui::form::button(this, "btn1", QStringLiteral("确定"));
    QPushButton *cancelButton = ui::form::button(this, "btn2", QStringLiteral("取消"));

    auto *grid = new QGridLayout(this);
    grid->addWidget(m_parentName, 0, 0, 1, 2);
    grid->addWidget(nameLabel, 1, 0);
    grid->addWidget(m_name, 1, 1);
    grid->addLayout(ui::form::buttonRow({okButton, cancelButton}), 2, 0, 1, 2);
    resize(320, 130);

    connect(okButton, &QPushButton::clicked, this, &NewCategoryDialog::addAndClose);
    connect(m_name, &QLineEdit::returnPressed, this, &NewCategoryDialog::addAndClose);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void NewCategoryDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Show events can come again, for example when a minimised window is restored. The flag keeps
    // the parent that was read first and stops the focus from jumping back to the name.
    if (m_shown)
        return;
    m_shown = true;
    m_parentName->setText(QStringLiteral("当前类别从属于－") + m_opener.currentCategoryText());
    m_parentId->setText(QString::number(m_opener.currentCategoryId()));
    m_name->setFocus();
}

void NewCategoryDialog::addAndClose()
{
    // The hidden label is the only place the parent id is kept. An empty label would convert to 0,
    // so the form has to be shown before this runs.
    const shop::SaveResult done =
        goods::addCategory(DataModule::instance()->connection(), m_name->text(), m_parentId->text().toLongLong());
    if (goods::reportIfFailed(this, done))
        return;
    m_opener.refreshCategories();
    accept();
}
