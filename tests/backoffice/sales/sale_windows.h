#pragma once
// Driving the sale windows headless: the windows that open modally are handed, in the order
// they open, to the actions queued for them; message boxes are recorded and answered as
// scripted (the question's text chooses the answer, else Yes / OK).
#include "backoffice/core/logic/data_module.h"
#include "backoffice/shared/query_grid.h"
#include "common/session.h"
#include "platform/db/rowsmodel.h"
#include "platform/grid/datagrid.h"
#include "platform/ui/modal.h"
#include "tests/backoffice/sales/sale_fixture.h"
#include "tests/support/ui/boxes.h"
#include "tests/support/ui/widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHash>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>
#include <functional>

namespace salestest
{

// Over the sale shop, or over a fixture built on it (Base).
template <class Base> struct WindowFixtureOf : Base {
    DataModule dm{&this->shop.db()};
    using Action = std::function<void(QDialog *)>;
    QVector<Action> actions;
    QStringList opened; // object names of the windows opened modally, in order
    QHash<QString, ui::Answer> answers;

    WindowFixtureOf()
    {
        shop::setOperatorText(QStringLiteral("操作员:系统管理员"));
        ui::setModalHook([this](QDialog *d) {
            opened << d->objectName();
            if (!actions.isEmpty())
                actions.takeFirst()(d);
        });
        ui::setMessageHook([this](QMessageBox &box, const ui::Shown &s) {
            this->shop.shown.append(s);
            testing::pressAnswer(box, s,
                                 answers.contains(s.text) ? std::optional(answers.value(s.text)) : std::nullopt);
        });
    }
    ~WindowFixtureOf() { shop::setOperatorText(QString()); }

    void then(Action a) { actions.append(std::move(a)); }
    QStringList messages() const
    {
        QStringList texts;
        for (const ui::Shown &s : this->shop.shown)
            texts << s.text;
        return texts;
    }
};

using WindowFixture = WindowFixtureOf<SaleFixture>;

inline bool activate(QWidget *w)
{
    QApplication::setActiveWindow(w);
    return QTest::qWaitForWindowActive(w);
}

// One key to the focused control, as the keyboard sends it.
inline void press(Qt::Key key, const QString &text = {})
{
    QWidget *focus = QApplication::focusWidget();
    QVERIFY2(focus, "no control has the focus");
    QTest::sendKeyEvent(QTest::Press, focus, key, text, Qt::NoModifier);
    if (QWidget *now = QApplication::focusWidget())
        QTest::sendKeyEvent(QTest::Release, now, key, text, Qt::NoModifier);
}

template <class T> T *control(const QWidget *w, const char *name)
{
    return testing::child<T>(w, QLatin1String(name));
}

inline void click(const QWidget *w, const char *button)
{
    control<QPushButton>(w, button)->click();
}

inline grid::DataGrid *gridOf(const QWidget *w, const char *name)
{
    return control<grid::DataGrid>(w, name);
}

inline db::RowsModel *rowsOf(grid::DataGrid *grid)
{
    return qobject_cast<db::RowsModel *>(grid->model());
}

inline int rowCount(grid::DataGrid *grid)
{
    db::RowsModel *rows = rowsOf(grid);
    if (!rows)
        return 0;
    grid::fetchAllRows(rows);
    return rows->rowCount();
}

// One column of a grid, as its raw values in text.
inline QStringList column(grid::DataGrid *grid, const QString &field)
{
    QStringList out;
    db::RowsModel *rows = rowsOf(grid);
    if (!rows)
        return out;
    grid::fetchAllRows(rows);
    for (int r = 0; r < rows->rowCount(); ++r)
        out << rows->rawValue(r, field).toString();
    return out;
}

inline QString text(const QWidget *w, const char *edit)
{
    return control<QLineEdit>(w, edit)->text();
}

inline void setText(const QWidget *w, const char *edit, const QString &value)
{
    control<QLineEdit>(w, edit)->setText(value);
}

inline void setName(const QWidget *w, const char *box, const QString &value)
{
    control<QComboBox>(w, box)->setEditText(value);
}

// In the goods picker: searches, and picks the one goods item found with a quantity (and a
// price when given) through the quantity dialog, opened by Enter in the search box.
inline void pick(WindowFixture &f, QDialog *picker, const QString &search, const QString &quantity,
                 const QString &price = {})
{
    f.then([quantity, price](QDialog *dialog) {
        QCOMPARE(dialog->objectName(), QStringLiteral("Form78"));
        if (!price.isEmpty())
            setText(dialog, "edt1", price);
        setText(dialog, "edt2", quantity);
        click(dialog, "btn1");
    });
    auto *box = control<QLineEdit>(picker, "edt1");
    box->setText(search);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Return);
}

} // namespace salestest
