#pragma once
#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace members
{
struct LevelForm;
}

// The level dialog (Form123): "新增会员级别" adds a level, "修改会员级别" changes the level the
// opener put in with showLevel().
class MemberLevelDialog : public QDialog
{
    Q_OBJECT
  public:
    enum class Mode { Add = 0, Modify = 1 };

    explicit MemberLevelDialog(Mode mode, QWidget *parent = nullptr);

    Mode mode() const { return m_mode; }
    void showLevel(const members::LevelForm &level);

  Q_SIGNALS:
    void saved();

  private:
    void save();

    const Mode m_mode;
    QGroupBox *m_levelBox;
    QLineEdit *m_number;
    QLineEdit *m_name;
    QLineEdit *m_discountRate;
    QLineEdit *m_pointsFrom;
    QLineEdit *m_pointsTo;
    QLabel *m_discountHint;
    QPushButton *m_saveButton;
    QPushButton *m_closeButton;
};
