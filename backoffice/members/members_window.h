#pragma once
#include <QDialog>
#include <memory>

class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace db {
class Query;
class RowsModel;
} // namespace db
namespace grid {
class DataGrid;
}

// The member management window "会员管理": members with their history, and the ways into the
// levels, the points rule, the top-up and the gift redemption.
class MembersWindow : public QDialog {
    Q_OBJECT
public:
    explicit MembersWindow(QWidget *parent = nullptr);
    ~MembersWindow() override;

    QWidget *pnl1;
    QPushButton *btn4;  // add
    QPushButton *btn3;  // change
    QPushButton *btn2;  // delete
    QPushButton *btn5;  // member levels
    QPushButton *btn6;  // points rule
    QPushButton *btn8;  // top-up
    QPushButton *btn9;  // gift redemption
    QPushButton *btn10; // print
    QPushButton *btn1;  // close
    QGroupBox *grp1;
    QLabel *lbl1;
    QLineEdit *edt1;
    QPushButton *btn11;
    grid::DataGrid *dbgrdh1;
    QLabel *lbl2;
    QLabel *lbl3;
    QLabel *lbl4;
    QDateEdit *dtp1;
    QDateEdit *dtp2;
    QPushButton *btn12;
    grid::DataGrid *dbgrdh2;

    // The member list: refresh and stay on the same member.
    void refreshMembers();
    // The current member's number ("" when the list has no row).
    QString currentMemberId() const;
    QVariant currentMemberValue(const QString &column) const;

public Q_SLOTS:
    void btn1Click();
    void btn2Click();
    void btn3Click();
    void btn4Click();
    void btn5Click();
    void btn6Click();
    void btn8Click();
    void btn9Click();
    void btn10Click();
    void btn11Click();
    void btn12Click();
    void dbgrdh1CellClick();

private:
    void openMembers(bool search);
    std::unique_ptr<db::Query> uniqry1;
    std::unique_ptr<db::Query> uniqry2;
    db::RowsModel *m_members = nullptr;
    db::RowsModel *m_history = nullptr;
};
