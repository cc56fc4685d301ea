#pragma once
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace members
{
struct PointsRule;
}

// The points rule dialog "积分设置" (Form124): the spending that earns one point, and whether
// the rest carries over. The opener shows the stored rule with showRule().
class PointsRuleDialog : public QDialog
{
    Q_OBJECT
  public:
    explicit PointsRuleDialog(QWidget *parent = nullptr);

    void showRule(const members::PointsRule &rule);

  private:
    void save();

    QLabel *m_amountLabel;
    QLineEdit *m_amountPerPoint;
    QCheckBox *m_carryOver;
    QPushButton *m_okButton;
    QPushButton *m_cancelButton;
};
