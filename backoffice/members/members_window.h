#pragma once
#include <QDialog>
#include <memory>

class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace db
{
class Query;
class RowsModel;
} // namespace db
namespace grid
{
class DataGrid;
}

// The member management window "会员管理" (Form41): members with their history, and the ways
// into the levels, the points rule, the top-up and the gift redemption.
class MembersWindow : public QDialog
{
    Q_OBJECT
  public:
    explicit MembersWindow(QWidget *parent = nullptr);
    ~MembersWindow() override;

  private:
    // The member list, all members or those whose number or name holds the search text.
    void loadMembers(bool search);
    void searchMembers();
    // The member list: refresh and stay on the same member.
    void refreshMembers();
    // The current member's number ("" when the list has no row).
    QString currentMemberId() const;
    QVariant currentMemberValue(const QString &column) const;
    // The current member's top-ups, redemptions and sales in the chosen period.
    void showHistory();

    void addMember();
    void modifyCurrentMember();
    void deleteCurrentMember();
    void openLevels();
    void editPointsRule();
    void topUpCurrentMember();
    void openGiftRedemption();
    void printMembers();

    QWidget *m_toolPanel;
    QPushButton *m_addButton;
    QPushButton *m_modifyButton;
    QPushButton *m_deleteButton;
    QPushButton *m_levelsButton;
    QPushButton *m_pointsRuleButton;
    QPushButton *m_topUpButton;
    QPushButton *m_giftRedemptionButton;
    QPushButton *m_printButton;
    QPushButton *m_closeButton;
    QGroupBox *m_searchBox;
    QLabel *m_searchLabel;
    QLineEdit *m_search;
    QPushButton *m_searchButton;
    grid::DataGrid *m_memberGrid;
    QLabel *m_historyLabel;
    QLabel *m_historyMemberName;
    QLabel *m_periodLabel;
    QDateEdit *m_historyFrom;
    QDateEdit *m_historyTo;
    QPushButton *m_historyButton;
    grid::DataGrid *m_historyGrid;

    std::unique_ptr<db::Query> m_memberQuery;
    std::unique_ptr<db::Query> m_historyQuery;
    db::RowsModel *m_members = nullptr;
    db::RowsModel *m_history = nullptr;
};
