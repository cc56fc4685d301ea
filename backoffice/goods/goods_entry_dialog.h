#pragma once
#include <QDialog>
#include <optional>

class QComboBox;
class QFrame;
class QGridLayout;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace goods
{

class CategoryModel;
struct GoodsEntry;
struct Outcome;

// Shows an outcome that did not go through over `window`: a database failure in an error box,
// a refusal in an information box. Returns whether it failed.
bool failed(QWidget *window, const Outcome &done);

// Open the unit list and the colour list with a caller tag; they write the chosen name into
// the opener's `cbb1` or `cbb2` before they close.
void openUnitList(QWidget *opener, int tag);
void openColourList(QWidget *opener, int tag);

// What the goods add and modify dialogs share: the fields of a goods item (group
// "商品信息"), the pop-up category tree behind `btn1`, and the unit and colour lists that
// end with an entry opening the unit or colour window.
class GoodsEntryDialog : public QDialog
{
    Q_OBJECT
  public:
    QGroupBox *grpInfo;
    QLineEdit *edt1; // 商品类别 (the category's name)
    QPushButton *btn1;
    QLineEdit *edt2;  // 商品编号
    QLineEdit *edt3;  // 商品名称
    QLineEdit *edt4;  // 商品条码
    QLineEdit *edt5;  // 规格型号
    QComboBox *cbb1;  // 商品单位
    QLineEdit *edt6;  // 库存下限
    QComboBox *cbb2;  // 商品颜色
    QLineEdit *edt7;  // 商品进价
    QLineEdit *edt8;  // 零售售价
    QLineEdit *edt11; // 批发售价
    QLineEdit *edt9;  // 生产厂商
    QLineEdit *edt10; // 备注
    QPushButton *btn2;
    QPushButton *btn3;
    QFrame *pnl1;
    QTreeView *DBTV1;

    CategoryModel *categories() const { return m_categories; }
    // The category picked from the tree, kept while the shown name is still its name.
    std::optional<qint64> pickedCategory() const { return m_picked; }

    // The selected node of the tree.
    qint64 currentCategoryId() const;
    QString currentCategoryText() const;
    // Reads the categories again, keeping the selected one.
    void refreshCategories();

    // Sets the unit or colour shown (the opener fills the modify dialog this way).
    void setUnit(const QString &unit);
    void setColour(const QString &colour);

    // The fields as typed.
    GoodsEntry entry() const;

  public Q_SLOTS:
    void btn1Click();
    void cbb1Select(int index);
    void cbb2Select(int index);
    void btn3Click();

  protected:
    // `unitTag` is the caller tag this dialog gives the unit and colour lists (1 add, 2 modify).
    GoodsEntryDialog(int unitTag, bool minimumStockNumeric, QWidget *parent);
    void fillLists();
    void hideTree();
    void pick(qint64 id, const QString &name);
    virtual void DBTV1DblClick() = 0;
    bool eventFilter(QObject *watched, QEvent *event) override;

    QGridLayout *m_fields;
    CategoryModel *m_categories;
    std::optional<qint64> m_picked;
    int m_unitTag;
};

} // namespace goods
