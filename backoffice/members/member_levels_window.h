#pragma once
#include <QDialog>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace db {
class Query;
class RowsModel;
} // namespace db
namespace grid {
class DataGrid;
}

// The member level list "会员级别设置".
class MemberLevelsWindow : public QDialog {
    Q_OBJECT
public:
    explicit MemberLevelsWindow(QWidget *parent = nullptr);
    ~MemberLevelsWindow() override;

    QWidget *pnl1;
    QPushButton *btn4; // add
    QPushButton *btn3; // change
    QPushButton *btn2; // delete
    QPushButton *btn1; // close
    QLabel *lbl1;
    QLineEdit *edt1;
    QPushButton *btn5;
    grid::DataGrid *dbgrdh1;

    void refreshLevels();

public Q_SLOTS:
    void btn1Click();
    void btn2Click();
    void btn3Click();
    void btn4Click();

private:
    QVariant currentValue(const QString &column) const;
    std::unique_ptr<db::Query> uniqry1;
    db::RowsModel *m_levels = nullptr;
};
