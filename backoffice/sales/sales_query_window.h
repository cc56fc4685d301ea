#pragma once
#include "backoffice/sales/sales_condition_search.h"

#include <QDialog>

class QButtonGroup;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace lists
{
class QueryGrid;
}

// "销售查询" (Form11): the retail and wholesale sales of a period, as documents with their
// lines (单据表, page ts1) or as one list of lines with profit and profit rate (明细表, page
// ts2), with their printouts and the condition search Form84 (btn4). Reads only.
class SalesQueryWindow : public QDialog, public sales::SalesDocumentList
{
    Q_OBJECT
  public:
    explicit SalesQueryWindow(QWidget *parent = nullptr);

    void showDocuments(const lists::Statement &statement) override;

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    enum Mode { Documents = 0, Lines = 1 };

    QWidget *buildTopPanel();
    void buildDocumentPage();
    void buildLinePage();
    void prepareFirstShow();
    // Shows the mode's page and runs 查询.
    void selectMode(int mode);
    void search();
    void showLineProfitRate();
    // The current document's number, date and lines.
    void showDocument(int row);
    void printList();
    void printDocument();
    void openConditionSearch();

    QPushButton *m_conditionButton;     // btn4
    QPushButton *m_printButton;         // btn3
    QPushButton *m_closeButton;         // btn2
    QDateEdit *m_from;                  // dtp1
    QDateEdit *m_to;                    // dtp2
    QPushButton *m_searchButton;        // btn1
    QButtonGroup *m_mode;               // rg1: 单据表, 明细表
    QLineEdit *m_searchText;            // edt1
    QTabWidget *m_pages;                // pgc1
    QWidget *m_documentPage;            // ts1
    QWidget *m_linePage;                // ts2
    lists::QueryGrid *m_documents;      // dbgrdh1 (uniqry1)
    QLineEdit *m_documentNumber;        // lbe2
    QLineEdit *m_documentDate;          // lbe4
    lists::QueryGrid *m_documentLines;  // dbgrdh2 (uniqry2)
    QPushButton *m_printDocumentButton; // btn5
    lists::QueryGrid *m_lines;          // dbgrdh3 (uniqry3)
    bool m_shown = false;
};
