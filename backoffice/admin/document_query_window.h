#pragma once
#include <QDialog>
#include <memory>

class QCheckBox;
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

// "单据查询" (Form49): documents of eight kinds found by number or remark, with the goods lines
// of the document clicked. Reads only.
class DocumentQueryWindow : public QDialog
{
    Q_OBJECT
  public:
    explicit DocumentQueryWindow(QWidget *parent = nullptr);
    ~DocumentQueryWindow() override;

  private:
    void search();
    // The label names what the text is searched in: number or remark.
    void onSearchRemarksToggled();
    // Shows the lines of the document in `row` of the upper list.
    void showLinesOf(int row);

    QCheckBox *m_searchRemarks;     // chk1: 查询单据备注
    QLabel *m_searchLabel;          // lbe1
    QLineEdit *m_searchText;        // edt1
    QPushButton *m_searchButton;    // btn1: 查询
    grid::DataGrid *m_documentGrid; // dbgrdh1
    grid::DataGrid *m_lineGrid;     // dbgrdh2
    std::unique_ptr<db::Query> m_documentQuery;
    std::unique_ptr<db::Query> m_lineQuery;
    db::RowsModel *m_documents = nullptr;
    db::RowsModel *m_lines = nullptr;
};
