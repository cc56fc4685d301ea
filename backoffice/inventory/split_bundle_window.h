#pragma once
#include <QDialog>

#include "backoffice/inventory/logic/split_bundle_save.h"

class QComboBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
struct ComponentContext;

namespace lists
{
class QueryGrid;
}

// The split and bundle window (Form15 "拆分捆绑"): a split page and a bundle page, each with one
// open document whose component lines stand in tmp under its number, and a page of the saved
// documents.
class SplitBundleWindow : public QDialog
{
    Q_OBJECT
  public:
    explicit SplitBundleWindow(QWidget *parent = nullptr);
    ~SplitBundleWindow() override;

    void done(int result) override;

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    // The controls of the split page or of the bundle page.
    struct Page {
        inventory::Conversion kind;
        QLabel *number;
        QComboBox *warehouse;
        QDateEdit *date;
        QLineEdit *mainGoods;
        QLineEdit *quantity;
        QLabel *name, *specification, *stock, *unit, *cost, *colour, *total;
        lists::QueryGrid *lines;
        QComboBox *handler;
        QLineEdit *remark;
    };
    QWidget *buildPage(Page &page, int index);
    QWidget *buildQueryPage();
    Page &currentPage();
    ComponentContext context(Page &page);
    void reloadLines(Page &page);
    void toggleGoodsPanel(Page &page);
    void listMainGoods(const QString &search = {}, bool byName = true);
    void chooseMainGoods(int row);
    void hideGoodsPanel();
    // Whether `w` is the panel's search box or list (or its 确定, with `orTake`).
    bool isPanelFocus(const QWidget *w, bool orTake) const;
    void showTotal(Page &page);
    void addComponent(Page &page);
    void changeComponent(Page &page);
    void deleteComponent(Page &page);
    void print(Page &page);
    void save(Page &page);
    void pageChanged(int index);
    void labelQueryPage();
    void listDocuments();
    void showDocumentLines(int row);

    bool m_shown = false;
    QTabWidget *m_pages;
    Page m_split;
    Page m_bundle;
    qint64 m_lastHandler = -1;
    // The goods panel.
    QFrame *m_panel;
    QLineEdit *m_panelSearch;
    lists::QueryGrid *m_panelGoods;
    QPushButton *m_panelTake;
    // The query page.
    QComboBox *m_kind;
    QLabel *m_periodLabel;
    QDateEdit *m_from;
    QDateEdit *m_to;
    QLineEdit *m_goods;
    lists::QueryGrid *m_documents;
    lists::QueryGrid *m_documentLines;
};
