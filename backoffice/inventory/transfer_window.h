#pragma once
#include <QDialog>

#include "backoffice/inventory/logic/transfer_queries.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
struct TransferContext;

namespace lists
{
class QueryGrid;
}

// The stock transfer window (Form14 "库存调拨"): the open transfer, whose lines stand in dbsp
// under its number, and the saved transfers of a period in three views.
class TransferWindow : public QDialog
{
    Q_OBJECT
  public:
    explicit TransferWindow(QWidget *parent = nullptr);

    void done(int result) override;

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    void fillLists();
    TransferContext context();
    void reloadLines();
    void addGoods();
    void changeQuantity();
    void deleteLine();
    void save();
    // Whether the window may close: without lines at once; with lines after the question, whose
    // Yes deletes them.
    bool mayLeave();
    void pageChanged(int page);
    void runView(const inventory::TransferFilter &filter = {});
    void showDocumentLines(int row);
    void showGoodsTransfers(int row);

    bool m_shown = false;
    QTabWidget *m_pages;
    QLabel *m_number;
    QComboBox *m_out;
    QComboBox *m_in;
    QComboBox *m_handler;
    QDateEdit *m_date;
    QLineEdit *m_remark;
    lists::QueryGrid *m_lines;
    QDateEdit *m_from;
    QDateEdit *m_to;
    QRadioButton *m_views[3];
    QStackedWidget *m_viewPages;
    lists::QueryGrid *m_documents;
    lists::QueryGrid *m_documentLines;
    lists::QueryGrid *m_summary;
    lists::QueryGrid *m_goodsTransfers;
    lists::QueryGrid *m_detail;
};
