#pragma once
#include <QDialog>
#include <QVector>

#include "backoffice/shared/list_model.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace grid
{
class DataGrid;
}

namespace partners
{

// What the supplier and the customer picker share: a borderless window with a search box
// (edt1) under its label (lbl1), a read-only grid (dbgrdh1), and four buttons: add and modify
// at the left, choose and quit at the right. The search runs as the box is typed in; a double
// click or Enter in the grid chooses, like the choose button; quit closes without writing.
class PickerWindow : public QDialog
{
    Q_OBJECT
  protected:
    struct Setup {
        QString objectName;
        QString caption; // empty: none
        QString searchLabel;
        QVector<lists::ListColumn> columns;
        // The buttons' object names, and the add button's text.
        const char *addButton;
        QString addText;
        const char *modifyButton;
        const char *chooseButton;
        const char *quitButton;
        // The grid comes first in the tab order (and takes the focus on show), else the search box.
        bool gridFirst;
    };
    PickerWindow(const Setup &setup, QWidget *parent);

    // The opener's window (the parent's window), or null.
    QWidget *openerWindow() const;
    // Moves the picker to the opener's top-left corner plus `offset`.
    void placeBesideOpener(QPoint offset);
    int currentRow() const;
    void setCurrentRow(int row);
    lists::ListModel *rows() const { return m_rows; }
    QString searchText() const;
    QPushButton *modifyButton() const { return m_modifyButton; }

    virtual void searchAsTyped() = 0;
    virtual void chooseCurrent() = 0;
    virtual void addRecord() = 0;
    virtual void modifyCurrent() = 0;

  private:
    QLabel *m_searchLabel;
    QLineEdit *m_search;
    grid::DataGrid *m_grid;
    QPushButton *m_addButton;
    QPushButton *m_modifyButton;
    QPushButton *m_chooseButton;
    QPushButton *m_quitButton;
    lists::ListModel *m_rows;
};

} // namespace partners
