#pragma once
// What a clerk does in the back-office windows, done headless to the real controls: clicks and
// double clicks with the mouse, keys to the control that has the focus, text typed into boxes,
// choices from drop-down lists and from a list's pop-up menu, and the buttons of the message
// boxes pressed by their text.
#include "backoffice/app/main_window.h"
#include "backoffice/shared/list_model.h"
#include "common/session.h"
#include "platform/db/rowsmodel.h"
#include "platform/grid/datagrid.h"
#include "platform/ui/msg.h"
#include "tests/support/ui/boxes.h"
#include "tests/support/ui/widgets.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHash>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTableView>
#include <QtTest>
#include <memory>
#include <optional>

namespace clerk
{

// The message boxes shown, and the button pressed on each question by the question's text. A
// box of one button gets its 确定; a question the test did not answer fails it.
struct Boxes {
    QVector<ui::Shown> shown;
    QHash<QString, QString> press; // question text -> button text (确定, 取消, 是, 否)

    Boxes()
    {
        ui::setMessageHook([this](QMessageBox &box, const ui::Shown &s) {
            shown.append(s);
            const QString button = s.buttons == ui::Buttons::Ok ? QStringLiteral("确定") : press.value(s.text);
            if (!testing::pressButton(box, button))
                QTest::qFail(qPrintable(QStringLiteral("no button \"%1\" pressed on \"%2\"").arg(button, s.text)),
                             __FILE__, __LINE__);
        });
    }
    ~Boxes() { ui::setMessageHook({}); }

    QStringList texts() const
    {
        QStringList out;
        for (const ui::Shown &s : shown)
            out << s.text;
        return out;
    }
};

// The moment between two of the clerk's actions: the windows lay out and paint what changed.
inline void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// Brings a window to the front, as a click on it does: its controls get the keys.
inline void activate(QWidget *window)
{
    QApplication::setActiveWindow(window);
    if (!QTest::qWaitForWindowActive(window))
        QTest::qFail("the window did not become active", __FILE__, __LINE__);
}

// A click into a window brings it to the front first.
inline void bringForward(QWidget *control)
{
    settle();
    if (QApplication::activeWindow() != control->window())
        activate(control->window());
}

// A key pressed on the keyboard while `window` is in front: it goes to the control that has
// the focus there.
inline void press(QWidget *window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    bringForward(window);
    QWidget *focus = QApplication::focusWidget();
    if (!focus) {
        QTest::qFail("no control has the focus", __FILE__, __LINE__);
        return;
    }
    QTest::keyClick(focus, key, modifiers);
}

// Text typed on the keyboard to `target`, one key a character (a Chinese character as the input
// method hands it over: a key that carries the character).
inline void keys(QWidget *target, const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() > 32 && c.unicode() < 127) {
            QTest::keyClick(target, char(c.unicode()));
        } else {
            QTest::sendKeyEvent(QTest::Press, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}

// A click on a button (push, radio or check button) of `window`.
inline void click(const QWidget *window, const char *name)
{
    auto *button = testing::child<QAbstractButton>(window, QLatin1String(name));
    bringForward(button);
    // A radio or check button takes the click on its mark (its caption may end before the
    // middle of the room it is given).
    QPoint at = button->rect().center();
    const bool radio = qobject_cast<QRadioButton *>(button);
    if (radio || qobject_cast<QCheckBox *>(button)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        at = button->style()
                 ->subElementRect(radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &option,
                                  button)
                 .center();
    }
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, at);
}

// Clicks into a box, selects what it holds and types `text` over it.
inline void type(const QWidget *window, const char *name, const QString &text)
{
    auto *box = testing::child<QLineEdit>(window, QLatin1String(name));
    bringForward(box);
    QTest::mouseClick(box, Qt::LeftButton);
    box->selectAll();
    if (text.isEmpty())
        QTest::keyClick(box, Qt::Key_Backspace);
    else
        keys(box, text);
}

// Chooses an item of a drop-down list by typing it: into the box of a list that takes typing,
// onto the list itself (which goes to the first item that begins so) otherwise.
inline void choose(const QWidget *window, const char *name, const QString &text)
{
    auto *list = testing::child<QComboBox>(window, QLatin1String(name));
    bringForward(list);
    QTest::mouseClick(list->isEditable() ? static_cast<QWidget *>(list->lineEdit()) : list, Qt::LeftButton);
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    if (list->isEditable()) {
        list->lineEdit()->selectAll();
        keys(list->lineEdit(), text);
    } else {
        keys(list, text);
    }
}

// The row of a list whose `field` holds `value`; -1 when none.
inline int rowWith(grid::DataGrid *list, const QString &field, const QString &value)
{
    QAbstractItemModel *model = list->model();
    grid::fetchAllRows(model);
    const auto *rows = qobject_cast<db::RowsModel *>(model);
    const auto *names = qobject_cast<lists::ListModel *>(model);
    int column = -1;
    for (int c = 0; !rows && !names && c < model->columnCount(); ++c)
        if (model->headerData(c, Qt::Horizontal).toString() == field)
            column = c;
    for (int r = 0; r < model->rowCount(); ++r) {
        const QVariant v = rows    ? rows->rawValue(r, field)
                           : names ? names->value(r, field)
                                   : model->index(r, column).data();
        if (v.toString() == value)
            return r;
    }
    return -1;
}

// Where a row of a list stands on screen, scrolled into view.
inline QPoint rowCentre(grid::DataGrid *list, int row)
{
    QTableView *view = list->view();
    int column = 0;
    while (view->isColumnHidden(column))
        ++column;
    const QModelIndex index = view->model()->index(row, column);
    view->scrollTo(index);
    return view->visualRect(index).center();
}

// The list `listName` of a window, with the row whose `field` holds `value` scrolled into view
// and where it stands on screen; fails the test when the list has no such row.
inline std::optional<QPoint> findRow(const QWidget *window, const char *listName, const QString &field,
                                     const QString &value)
{
    auto *list = testing::child<grid::DataGrid>(window, QLatin1String(listName));
    bringForward(list);
    const int row = rowWith(list, field, value);
    if (row < 0) {
        QTest::qFail(qPrintable(QStringLiteral("%1 lists no %2 %3").arg(QLatin1String(listName), field, value)),
                     __FILE__, __LINE__);
        return std::nullopt;
    }
    return rowCentre(list, row);
}

inline QWidget *rowsArea(const QWidget *window, const char *listName)
{
    return testing::child<grid::DataGrid>(window, QLatin1String(listName))->view()->viewport();
}

// Double-clicks the row of a list whose `field` holds `value`: a click, then the second press
// that the system reports as a double click.
inline void doubleClick(const QWidget *window, const char *listName, const QString &field, const QString &value)
{
    if (const auto at = findRow(window, listName, field, value)) {
        QTest::mouseClick(rowsArea(window, listName), Qt::LeftButton, Qt::NoModifier, *at);
        QTest::mouseDClick(rowsArea(window, listName), Qt::LeftButton, Qt::NoModifier, *at);
    }
}

// Clicks the row of a list whose `field` holds `value`: it becomes the current row.
inline void clickRow(const QWidget *window, const char *listName, const QString &field, const QString &value)
{
    if (const auto at = findRow(window, listName, field, value))
        QTest::mouseClick(rowsArea(window, listName), Qt::LeftButton, Qt::NoModifier, *at);
}

// Right-clicks the row of a list whose `field` holds `value` and clicks the item `action` of
// the menu that pops up.
inline void menuItem(const QWidget *window, const char *listName, const QString &field, const QString &value,
                     const char *action)
{
    const auto at = findRow(window, listName, field, value);
    if (!at)
        return;
    QWidget *rows = rowsArea(window, listName);
    QTest::mouseClick(rows, Qt::LeftButton, Qt::NoModifier, *at);
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, *at, rows->mapToGlobal(*at));
    QApplication::sendEvent(rows, &rightClick);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    if (!menu) {
        QTest::qFail("no menu popped up", __FILE__, __LINE__);
        return;
    }
    QAction *item = menu->findChild<QAction *>(QLatin1String(action));
    if (!item || !menu->actions().contains(item)) {
        QTest::qFail(qPrintable(QStringLiteral("the menu has no %1").arg(QLatin1String(action))), __FILE__, __LINE__);
        return;
    }
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(item).center());
}

// The main window of the administrator 系统管理员 (01), logged in as the login window leaves
// it, in front. Needs the shop's data module.
struct AtMainWindow {
    std::unique_ptr<MainWindow> main;

    AtMainWindow()
    {
        shop::setOperatorText(QStringLiteral("操作员:系统管理员"));
        shop::setOperatorId(QStringLiteral("01"));
        main = std::make_unique<MainWindow>(QStringLiteral("01"), QStringLiteral("系统管理员"));
        main->show();
        activate(main.get());
    }
    ~AtMainWindow()
    {
        main.reset();
        shop::setOperatorText(QString());
    }

    // A click on one of the main window's buttons: a page's tab, or a button of the page shown
    // that opens a window.
    void click(const char *button) { clerk::click(main.get(), button); }
};

} // namespace clerk
