#pragma once
#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace members
{
struct MemberForm;
}

// The member dialog (Form121): "新增会员信息" adds a member, "修改会员信息" changes the member
// the opener put in with showMember().
class MemberDialog : public QDialog
{
    Q_OBJECT
  public:
    enum class Mode { Add = 0, Modify = 1 };

    explicit MemberDialog(Mode mode, QWidget *parent = nullptr);

    Mode mode() const { return m_mode; }
    // Fills the fields with a stored member; dates that are not valid keep the dialog's own.
    void showMember(const members::MemberForm &member);

  Q_SIGNALS:
    // After a save: the opener refreshes its member list.
    void saved();

  private:
    void enableExpiryDate();
    void save();

    const Mode m_mode;
    QGroupBox *m_memberBox;
    QLineEdit *m_number;
    QLineEdit *m_name;
    QComboBox *m_level;
    QLineEdit *m_points;
    QLineEdit *m_password;
    QLineEdit *m_confirmPassword;
    QLineEdit *m_phone;
    QDateEdit *m_joinDate;
    QDateEdit *m_expiryDate;
    QDateEdit *m_birthday;
    QCheckBox *m_hasExpiryDate;
    QCheckBox *m_upgradeByPoints;
    QCheckBox *m_cardEnabled;
    QLineEdit *m_remark;
    QPushButton *m_saveButton;
    QPushButton *m_closeButton;
};
