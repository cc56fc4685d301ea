#pragma once

// What the price change dialog (Form46), the single item discounts window it opens and their
// rate dialog need of the price adjustment window (Form45) that opened them: after a save it
// lists its goods again and shows the price view of the current goods item again.
namespace goods
{

class PriceListsOpener
{
  public:
    virtual ~PriceListsOpener() = default;
    // Runs the goods list again and returns to the goods item that was current.
    virtual void refreshGoodsKeepRow() = 0;
    // Shows the price view of the goods item it shows again.
    virtual void refreshPriceView() = 0;
};

} // namespace goods
