#pragma once
#include "backoffice/daily/logic/partner_overview.h"
#include "backoffice/shared/list_model.h"

#include <QFrame>

namespace grid
{
class DataGrid;
}

namespace daily
{

// The pop-up list of customers or suppliers that the quotation windows lay over their party
// box (pnl3/pnl4 of Form37, pnl1 of Form115): shown in front with the focus in its grid, a
// double click hands the row's id and name over and hides it, and leaving the grid hides it.
class PartyPickerPanel : public QFrame
{
    Q_OBJECT
  public:
    PartyPickerPanel(QWidget *parent, const char *name, const char *gridName, const QVector<lists::ListColumn> &columns,
                     const QString &nameField);

    // Loads the rows and brings the panel to the front; a failure is shown and leaves it hidden.
    void popUp(const lists::Statement &rows);

  Q_SIGNALS:
    void picked(qint64 id, const QString &name);

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void pick(int row);

    QString m_nameField;
    lists::ListModel *m_rows;
    grid::DataGrid *m_grid;
};

} // namespace daily
