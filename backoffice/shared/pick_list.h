#pragma once
#include <QDialog>
#include <QStringList>
#include <QVector>

#include "backoffice/shared/list_model.h"
#include "platform/ui/modal.h"

class QFrame;
class QPushButton;

namespace grid
{
class DataGrid;
}

namespace lists
{

// What sets the unit, colour and payment-method lists apart.
struct PickListSetup {
    QString objectName; // the form's name: Form59, Form61, Form64
    QString caption;
    QString table;       // dw, ys, fkfs
    QString nameField;   // dwmc, ys, fkfs
    QString nameTitle;   // grid title of the name column
    QStringList targets; // by opener number: the opener's control that takes the chosen name
    QString deleteError; // empty: the engine's message
};

// A pick list of names (units, colours, payment methods): a grid of the names (dbgrdh1) under
// a top panel (pnl1); choosing one (double click or Enter in the grid, or the window's choose
// button) writes it into the opener's drop-down list and closes the window. Each list names its
// openers in an enum of its own, whose numbers index `PickListSetup::targets`.
class PickList : public QDialog
{
    Q_OBJECT
  protected:
    PickList(const PickListSetup &setup, QWidget *parent);

    // The opener's number; one outside the targets writes nothing back.
    void setOpenerNumber(int number) { m_openerNumber = number; }
    int openerNumber() const { return m_openerNumber; }

    QFrame *topPanel() const { return m_topPanel; }
    void openList();
    // Shows the list's add dialog; the name it adds (its signal `added(qint64 id)`) becomes
    // the current row.
    template <class Entry> void openEntry(Entry *entry)
    {
        connect(entry, &Entry::added, this, [this](qint64 id) { refreshList(id); });
        ui::showModal(entry);
    }
    // The caption buttons of the unit and colour lists in the top panel: 添加 (btn1, which
    // the window connects to its add dialog), 删除 (btn2) deletes the current row, 确定 (btn3)
    // chooses it and 退出 (btn4) closes the window. Returns the add button.
    QPushButton *addCaptionButtons();
    void deleteCurrent();
    virtual int removeRow(qint64 id) = 0;

  private:
    int currentRow() const;
    void setCurrentRow(int row);
    void refreshList(qint64 selectId = -1);
    void chooseCurrent();

    PickListSetup m_setup;
    int m_openerNumber = -1;
    QFrame *m_topPanel;
    grid::DataGrid *m_grid;
    ListModel *m_rows;
};

} // namespace lists
