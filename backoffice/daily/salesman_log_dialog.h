#pragma once
#include <QDate>
#include <QDialog>

class QDateEdit;
class QPlainTextEdit;
class QPushButton;

// "增删业务日志" (Form109): adds an entry to a salesman's work log (Mode::Add, caption "新建日志")
// or changes one (Mode::Change, caption "修改日志", starting at the entry's stored date and text).
// A refused or failed save is shown and the dialog stays open; a save closes it (accepted).
class SalesmanLogDialog : public QDialog
{
    Q_OBJECT
  public:
    // The numbers are the caller's tags.
    enum class Mode { Add = 0, Change = 1 };

    SalesmanLogDialog(Mode mode, qint64 key, QWidget *parent = nullptr);
    // The entry as it stands (Mode::Change): its date and text.
    void setEntry(const QDate &date, const QString &text);

  private:
    void save();

    Mode m_mode;
    qint64 m_key;           // Add: the salesman's id (-1 when none is shown); Change: the entry's id
    QDateEdit *m_date;      // dtp1
    QPlainTextEdit *m_text; // mmo1
    QPushButton *m_save;    // btn1
    QPushButton *m_cancel;  // btn2
};
