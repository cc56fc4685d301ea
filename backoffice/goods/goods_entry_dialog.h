#pragma once
#include "backoffice/goods/category_opener.h"

#include <QDialog>
#include <optional>

class QComboBox;
class QFrame;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTreeView;
class QVBoxLayout;

namespace goods
{

class CategoryModel;
struct GoodsEntry;

// Open the unit list and the colour list with a caller tag; they write the chosen name into
// the opener's `cbb1` or `cbb2` before they close.
void openUnitList(QWidget *opener, int tag);
void openColourList(QWidget *opener, int tag);

// The unit and colour lists of a goods entry form: the names of dw and ys in the order stored,
// each list ending with its entry "新增单位..." / "新增颜色..."; the texts shown stay.
void fillUnitsAndColours(QComboBox *unit, QComboBox *colour, QWidget *errorParent);
// An item chosen in those lists: the last entry opens the unit list (into cbb1) or, after
// clearing the box, the colour list (into cbb2) with the opener's tag.
void chooseUnit(QWidget *opener, QComboBox *unit, int index, int tag);
void chooseColour(QWidget *opener, QComboBox *colour, int index, int tag);

// What the goods add and modify dialogs share: the fields of a goods item (group
// "商品信息"), the pop-up category tree behind `btn1`, and the unit and colour lists that
// end with an entry opening the unit or colour window.
class GoodsEntryDialog : public QDialog, public CategoryOpener
{
    Q_OBJECT
  public:
    // The selected node of the pop-up tree.
    qint64 currentCategoryId() const override;
    QString currentCategoryText() const override;
    // Reads the categories again, keeping the selected one.
    void refreshCategories() override;

  protected:
    // Which dialog this is; the value is the caller tag the unit and colour lists get.
    enum class Mode { Add = 1, Modify = 2 };

    GoodsEntryDialog(Mode mode, QWidget *parent);
    // Fills the unit and colour lists, keeping the texts shown.
    void fillUnitsAndColours();
    // Shows the fields of a goods item (the category box is left to the caller).
    void showEntry(const GoodsEntry &e);
    // The fields as typed.
    GoodsEntry entry() const;
    void hideTree();
    // Takes a category chosen in the tree into the category box.
    void pickCategory(qint64 id, const QString &name);
    // A double click in the pop-up tree.
    virtual void pickFromTree() = 0;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Adds a part below the buttons, taking the height that is left.
    void addBelowButtons(QWidget *part);

    // The controls the two dialogs set up in their own way.
    QLineEdit *m_categoryName;
    QLineEdit *m_goodsCode;
    QLineEdit *m_minimumStock;
    QPushButton *m_saveButton;
    QTreeView *m_categoryTree;

    CategoryModel *m_categories;
    // The category picked from the tree, kept while the shown name is still its name.
    std::optional<qint64> m_pickedCategory;

  private:
    void showCategoryTree();
    void onUnitChosen(int index);
    void onColourChosen(int index);

    QGroupBox *m_infoGroup;
    QPushButton *m_categoryButton;
    QLineEdit *m_goodsName;
    QLineEdit *m_barcode;
    QLineEdit *m_specification;
    QComboBox *m_unit;
    QComboBox *m_colour;
    QLineEdit *m_purchasePrice;
    QLineEdit *m_retailPrice;
    QLineEdit *m_wholesalePrice;
    QLineEdit *m_maker;
    QLineEdit *m_remark;
    QPushButton *m_cancelButton;
    QFrame *m_treePanel;
    QVBoxLayout *m_layout;
    Mode m_mode;
};

} // namespace goods
