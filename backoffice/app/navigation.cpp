#include "backoffice/app/navigation.h"
#include "backoffice/admin/document_query_window.h"
#include "backoffice/admin/maintenance_window.h"
#include "backoffice/admin/operators_window.h"
#include "backoffice/admin/system_settings_window.h"
#include "backoffice/core/logic/data_module.h"
#include "backoffice/core/logic/rights.h"
#include "backoffice/daily/contracts_window.h"
#include "backoffice/daily/customer_overview_window.h"
#include "backoffice/daily/gift_stock_window.h"
#include "backoffice/daily/loan_lists_window.h"
#include "backoffice/daily/quotations_window.h"
#include "backoffice/daily/salesman_window.h"
#include "backoffice/daily/supplier_overview_window.h"
#include "backoffice/finance/finance_window.h"
#include "backoffice/goods/goods_window.h"
#include "backoffice/goods/price_adjustment_window.h"
#include "backoffice/inventory/loss_overflow_window.h"
#include "backoffice/inventory/split_bundle_window.h"
#include "backoffice/inventory/stock_change_window.h"
#include "backoffice/inventory/stock_level_window.h"
#include "backoffice/inventory/stocktaking_window.h"
#include "backoffice/inventory/transfer_window.h"
#include "backoffice/members/members_window.h"
#include "backoffice/partners/customers_window.h"
#include "backoffice/partners/employees_window.h"
#include "backoffice/partners/suppliers_window.h"
#include "backoffice/partners/warehouses_window.h"
#include "backoffice/purchasing/purchase_query_window.h"
#include "backoffice/purchasing/purchase_receipt_window.h"
#include "backoffice/purchasing/purchase_return_window.h"
#include "backoffice/purchasing/stock_query_window.h"
#include "backoffice/purchasing/supplier_accounts_window.h"
#include "backoffice/sales/counter_sales_query_window.h"
#include "backoffice/sales/customer_accounts_window.h"
#include "backoffice/sales/customer_return_window.h"
#include "backoffice/sales/retail_sale_window.h"
#include "backoffice/sales/sales_query_window.h"
#include "backoffice/sales/wholesale_sale_window.h"
#include "backoffice/statistics/employee_purchase_statistics_window.h"
#include "backoffice/statistics/goods_purchase_statistics_window.h"
#include "backoffice/statistics/goods_sales_ranking_window.h"
#include "backoffice/statistics/goods_sales_statistics_window.h"
#include "backoffice/statistics/sales_analysis_window.h"
#include "backoffice/statistics/salesman_sales_statistics_window.h"
#include "backoffice/statistics/stock_cost_statistics_window.h"
#include "platform/db/error.h"
#include "platform/ui/modal.h"
#include "platform/ui/msg.h"

#include <QDialog>
#include <QHash>
#include <exception>
#include <functional>

// The windows the buttons open. Wiring a window is one line in the table below (plus its
// #include); with W the window's class:
//     {QStringLiteral("btn15"), window<W>},                               // Form2
//     {QStringLiteral("btn16"), tagged<W, 0>},                            // Form3, Tag 0
//     {QStringLiteral("btn33"), titled<W>(QStringLiteral("供应商统计"))}, // Form4, own caption
// The rights of every button stay in rights.cpp, which the operators window shares.

namespace nav
{

namespace
{

using Factory = std::function<QDialog *(QWidget *parent)>;

template <class W> QDialog *window(QWidget *parent)
{
    return new W(parent);
}

// A window whose behaviour the button picks: `tag` is the number the table's comment gives
// for the button ("Tag 0"), or a value of the window's own enum of opener kinds (W::Opener,
// handed over through setOpener) or modes (W::Mode, through setMode), whose numbers are
// those tags. So `tagged<W, 0>` and `tagged<W, W::Opener::MainWindow>` open the same window.
template <class W, auto tag> QDialog *tagged(QWidget *parent)
{
    auto *w = new W(parent);
    if constexpr (requires { typename W::Opener; })
        w->setOpener(static_cast<typename W::Opener>(tag));
    else
        w->setMode(static_cast<typename W::Mode>(tag));
    return w;
}

template <class W> Factory titled(const QString &caption)
{
    return [caption](QWidget *parent) -> QDialog * {
        auto *w = new W(parent);
        w->setWindowTitle(caption);
        return w;
    };
}

const QHash<QString, Factory> &openers()
{
    static const QHash<QString, Factory> table = {
        // page 1 采购: btn15 Form2, btn16 Form3 (Tag 0), btn17 Form4, btn18 Form5, btn19 Form6
        // page 2 销售: btn20 Form7, btn21 Form8, btn22 Form9 (Tag 0), btn23 Form10, btn24 Form11,
        //              btn25 Form6, btn26 Form13
        // page 3 库存: btn27 Form14, btn28 Form15, btn29 Form16, btn30 Form17, btn31 Form18, btn32 Form19
        // page 4 统计: btn33 Form4 (caption "供应商统计"), btn34 Form21, btn35 Form22, btn36 Form23,
        //              btn37 Form18, btn38 Form10, btn39 Form26, btn40 Form27, btn41 Form28, btn42 Form29
        // page 5 日常: btn43 Form30 ... btn50 Form37
        // page 6 设置: btn51 GoodsWindow, btn52 SuppliersWindow, btn53 OperatorsWindow, btn54 MembersWindow, btn55
        // SystemSettingsWindow, btn56 WarehousesWindow,
        //              btn57 CustomersWindow, btn58 EmployeesWindow, btn59 PriceAdjustmentWindow, btn60
        //              MaintenanceWindow
        // toolbar:     btn8 DocumentQueryWindow, btn9 Form29
        {QStringLiteral("btn51"), window<GoodsWindow>},
        {QStringLiteral("btn52"), window<SuppliersWindow>},
        {QStringLiteral("btn53"), window<OperatorsWindow>},
        {QStringLiteral("btn54"), window<MembersWindow>},
        {QStringLiteral("btn55"), window<SystemSettingsWindow>},
        {QStringLiteral("btn56"), window<WarehousesWindow>},
        {QStringLiteral("btn57"), window<CustomersWindow>},
        {QStringLiteral("btn58"), window<EmployeesWindow>},
        {QStringLiteral("btn59"), window<PriceAdjustmentWindow>},
        {QStringLiteral("btn60"), window<MaintenanceWindow>},
        {QStringLiteral("btn8"), window<DocumentQueryWindow>},
        {QStringLiteral("btn15"), window<PurchaseReceiptWindow>},
        {QStringLiteral("btn16"), tagged<PurchaseReturnWindow, PurchaseReturnWindow::Mode::LineReturn>},
        {QStringLiteral("btn17"), window<SupplierAccountsWindow>},
        {QStringLiteral("btn18"), window<PurchaseQueryWindow>},
        {QStringLiteral("btn19"), window<StockQueryWindow>},
        {QStringLiteral("btn25"), window<StockQueryWindow>},
        {QStringLiteral("btn27"), window<TransferWindow>},
        {QStringLiteral("btn28"), window<SplitBundleWindow>},
        {QStringLiteral("btn33"), titled<SupplierAccountsWindow>(QStringLiteral("供应商统计"))},
        {QStringLiteral("btn20"), window<RetailSaleWindow>},
        {QStringLiteral("btn21"), window<WholesaleSaleWindow>},
        {QStringLiteral("btn22"), tagged<CustomerReturnWindow, 0>},
        {QStringLiteral("btn23"), window<CustomerAccountsWindow>},
        {QStringLiteral("btn38"), window<CustomerAccountsWindow>},
        {QStringLiteral("btn24"), window<SalesQueryWindow>},
        {QStringLiteral("btn26"), window<CounterSalesQueryWindow>},
        {QStringLiteral("btn29"), window<LossOverflowWindow>},
        {QStringLiteral("btn30"), window<StocktakingWindow>},
        {QStringLiteral("btn31"), window<StockChangeWindow>},
        {QStringLiteral("btn37"), window<StockChangeWindow>},
        {QStringLiteral("btn32"), window<StockLevelWindow>},
        {QStringLiteral("btn44"), window<FinanceWindow>},
        {QStringLiteral("btn48"), window<LoanListsWindow>},
        {QStringLiteral("btn43"), window<SupplierOverviewWindow>},
        {QStringLiteral("btn46"), window<GiftStockWindow>},
        {QStringLiteral("btn47"), window<CustomerOverviewWindow>},
        {QStringLiteral("btn49"), window<ContractsWindow>},
        {QStringLiteral("btn50"), window<QuotationsWindow>},
        {QStringLiteral("btn34"), window<GoodsPurchaseStatisticsWindow>},
        {QStringLiteral("btn35"), window<EmployeePurchaseStatisticsWindow>},
        {QStringLiteral("btn39"), window<SalesmanSalesStatisticsWindow>},
        {QStringLiteral("btn45"), window<SalesmanWindow>},
        {QStringLiteral("btn36"), window<StockCostStatisticsWindow>},
        {QStringLiteral("btn40"), window<GoodsSalesStatisticsWindow>},
        {QStringLiteral("btn41"), window<GoodsSalesRankingWindow>},
        {QStringLiteral("btn42"), window<SalesAnalysisWindow>},
        {QStringLiteral("btn9"), window<SalesAnalysisWindow>},
    };
    return table;
}

} // namespace

bool hasWindow(const QString &button)
{
    return openers().contains(button);
}

void openTask(QWidget *mainWindow, const QString &operatorId, const QString &button)
{
    const rights::Task *task = rights::taskForButton(button);
    const QString caption = task ? task->caption : button;
    try {
        if (task && !rights::allowed(DataModule::instance()->connection(), operatorId, task->anyOf)) {
            ui::information(mainWindow, rights::refusalText(caption));
            return;
        }
        const Factory factory = openers().value(button);
        if (!factory) {
            ui::information(mainWindow, notAvailableText(caption));
            return;
        }
        ui::showModal(factory(mainWindow));
    } catch (const db::Error &e) {
        ui::error(mainWindow, e.message());
    } catch (const std::exception &e) {
        ui::error(mainWindow, QString::fromLocal8Bit(e.what()));
    }
}

} // namespace nav
