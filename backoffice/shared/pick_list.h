#pragma once
#include <QDialog>
#include <QStringList>
#include <QVector>

#include "backoffice/shared/list_model.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace grid
{
class DataGrid;
}

namespace lists
{

class NameEntry;

// What sets the unit, colour and payment-method lists apart.
struct PickListSetup {
    QString caption;
    QString table;       // dw, ys, fkfs
    QString nameField;   // dwmc, ys, fkfs
    QString nameTitle;   // grid title of the name column
    QStringList targets; // by caller tag: the opener's control that takes the chosen name
    QString deleteError; // empty: the engine's message
};

// A pick list of names (units, colours, payment methods): a grid of the names; choosing one
// (double click or Enter in the grid, or the window's choose button) writes it into the
// opener's drop-down list for the caller tag and closes the window.
class PickList : public QDialog
{
    Q_OBJECT
  public:
    int Tag = -1;

    QFrame *pnl1;
    grid::DataGrid *dbgrdh1;

    ListModel *model() const { return m_model; }
    int currentRow() const;
    void setCurrentRow(int row);
    void refreshList(qint64 selectId = -1);

  public Q_SLOTS:
    void choose();
    void deleteCurrent();

  protected:
    PickListSetup m_setup;
    PickList(const PickListSetup &setup, QWidget *parent);
    void openList();
    // Shows the list's add dialog; the name it adds becomes the current row.
    void openEntry(NameEntry *entry);
    // The caption buttons of the unit and colour lists in pnl1: 添加 (btn1, which the window
    // connects to its add dialog), 删除 (btn2) deletes the current row, 确定 (btn3) chooses
    // it and 退出 (btn4) closes the window.
    struct TextButtons {
        QPushButton *add, *remove, *choose, *quit;
    };
    TextButtons addTextButtons();
    virtual int removeRow(qint64 id) = 0;

  private:
    ListModel *m_model;
};

// The add dialog of a pick list: one box, confirmed with Enter.
class NameEntry : public QDialog
{
    Q_OBJECT
  public:
    QLabel *lbl1;
    QLineEdit *edt1;

  Q_SIGNALS:
    void added(qint64 id);

  public Q_SLOTS:
    void edt1Enter();

  protected:
    NameEntry(const QString &caption, const QString &label, QWidget *parent);
    // Stores the name; returns its id. Throws db::Error.
    virtual qint64 store(const QString &name) = 0;
    // The refusal of an empty name; empty: an empty name does nothing.
    virtual QString emptyText() const { return {}; }
    // The error text of a failed insert; empty: the engine's message.
    virtual QString errorText() const { return {}; }
};

} // namespace lists
