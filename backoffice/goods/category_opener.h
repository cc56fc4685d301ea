#pragma once
#include <QString>

namespace goods
{

// What the new-category dialog needs of the window that opens it (the goods window, and the
// goods add dialog): the selected category, under which the new one goes, and a refresh of
// its tree once the new category is stored.
class CategoryOpener
{
  public:
    virtual ~CategoryOpener() = default;
    // The selected category: its id (-1 when none) and the text of its node.
    virtual qint64 currentCategoryId() const = 0;
    virtual QString currentCategoryText() const = 0;
    // Reads the categories again, keeping the selected one.
    virtual void refreshCategories() = 0;
};

} // namespace goods
