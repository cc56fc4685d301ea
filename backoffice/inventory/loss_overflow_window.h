#pragma once
#include <QDialog>

#include "backoffice/inventory/logic/loss_overflow.h"

class QButtonGroup;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTabWidget;
namespace lists
{
class QueryGrid;
}

// 报溢报损 (Form16): an overflow or loss document of one warehouse and handler with its lines,
// saved with its stock and its income or expense row; and the saved documents of a period.
class LossOverflowWindow : public QDialog
{
    Q_OBJECT
  public:
    explicit LossOverflowWindow(QWidget *parent = nullptr);
    ~LossOverflowWindow() override;

    inventory::LossKind kind() const { return m_kind; }
    QString number() const;
    // Shows the document's working lines again (the goods picker calls it as it closes).
    void reloadLines();
    // The filter dialog's list of documents, shown in the 单据表 view.
    void showDocuments(const lists::Statement &statement);

    // Closing with lines asks whether to drop them, on every way of closing (Esc too).
    void reject() override;

  private:
    void buildDocumentPage(QWidget *page);
    void buildQueryPage(QWidget *page);
    void fillLists();
    void changeKind(int index);
    void addGoods();
    void save();
    void showQueryPage(int index);
    void chooseView();
    void retitle();
    void runQuery();
    void showDocumentLines(int row);
    void showLineDocument(int row);
    inventory::LossKind queryKind() const;

    inventory::LossKind m_kind = inventory::LossKind::Loss;
    QTabWidget *m_pages = nullptr;
    QLabel *m_type = nullptr;
    QLabel *m_numberCaption = nullptr;
    QLabel *m_number = nullptr;
    QLabel *m_dateCaption = nullptr;
    QComboBox *m_kindBox = nullptr;
    QDateEdit *m_date = nullptr;
    QComboBox *m_warehouse = nullptr;
    QComboBox *m_handler = nullptr;
    QLineEdit *m_remark = nullptr;
    lists::QueryGrid *m_lines = nullptr;

    QComboBox *m_queryKind = nullptr;
    QLabel *m_periodCaption = nullptr;
    QDateEdit *m_from = nullptr;
    QDateEdit *m_to = nullptr;
    QButtonGroup *m_views = nullptr;
    QStackedWidget *m_viewPages = nullptr;
    lists::QueryGrid *m_documents = nullptr;
    lists::QueryGrid *m_documentLines = nullptr;
    lists::QueryGrid *m_periodLines = nullptr;
    lists::QueryGrid *m_lineDocument = nullptr;
    lists::QueryGrid *m_details = nullptr;
};
