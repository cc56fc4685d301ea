#pragma once
#include <QDialog>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace db
{
class Query;
class RowsModel;
} // namespace db
namespace grid
{
class DataGrid;
}

// The member level list "会员级别设置" (Form122).
class MemberLevelsWindow : public QDialog
{
    Q_OBJECT
  public:
    explicit MemberLevelsWindow(QWidget *parent = nullptr);
    ~MemberLevelsWindow() override;

  private:
    // The level list: refresh and stay on the same level.
    void refreshLevels();
    QVariant currentLevelValue(const QString &column) const;
    void addLevel();
    void modifyCurrentLevel();
    void deleteCurrentLevel();

    QWidget *m_toolPanel;
    QPushButton *m_addButton;
    QPushButton *m_modifyButton;
    QPushButton *m_deleteButton;
    QPushButton *m_closeButton;
    QLabel *m_searchLabel;
    QLineEdit *m_search;
    QPushButton *m_searchButton;
    grid::DataGrid *m_levelGrid;

    std::unique_ptr<db::Query> m_levelQuery;
    db::RowsModel *m_levels = nullptr;
};
