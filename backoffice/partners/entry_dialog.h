#pragma once
#include <QDialog>
#include <functional>

#include "backoffice/partners/logic/partners_save.h"

namespace partners
{

// What the entry dialogs of the employee, warehouse and customer lists share: the mode the
// list opens them in, with its caption, the row a modify writes, and a save that closes the
// dialog.
class EntryDialog : public QDialog
{
    Q_OBJECT
  public:
    // The list's numbers for the two openings.
    enum class Mode { Add = 0, Modify = 1 };

  Q_SIGNALS:
    void saved(qint64 id);

  protected:
    EntryDialog(Mode mode, const QString &objectName, const QString &addCaption, const QString &modifyCaption,
                QWidget *parent);

    void setRowId(qint64 id) { m_id = id; }
    // Runs `save` on the row (-1 when adding). A database failure is shown and a refusal too,
    // with the focus on `balanceBox` when the balance was refused, else on `nameBox`; the
    // dialog then stays open. A save shows `doneText`, tells the list and closes.
    void runSave(const std::function<Saved(db::Connection &, qint64 id)> &save, QWidget *nameBox, QWidget *balanceBox,
                 const QString &doneText);

  private:
    Mode m_mode;
    qint64 m_id = -1;
};

} // namespace partners
