/*
 * Runs the cashier's main screen: finds goods by code, writes them as lines of the current bill
 * and passes the bill on to checkout, suspension or exit. m_bill holds the number, cashier, member
 * and rate, and its changed signal redraws the top panel; the lines themselves live in the
 * database and are read back by reloadLines after a change. start() has to succeed before the bill
 * can be worked on, because it creates the queries and row models behind both grids. Keys pass
 * through previewKey before the focused control sees them, and the handlers there lead to the
 * lookup, editing and checkout methods.
 */
#include "till/sale_window.h"
#include "common/errors.h"
#include "common/numbers.h"
#include "common/ui/about_box.h"
#include "common/ui/webinfo.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/rowsmodel.h"
#include "platform/grid/datagrid.h"
#include "platform/grid/numbered_rows.h"
#include "platform/sys/beep.h"
#include "platform/sys/settings.h"
#include "platform/sys/shell.h"
#include "platform/sys/single_instance.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/keypreview.h"
#include "platform/ui/modal.h"
#include "platform/ui/msg.h"
#include "till/checkout_dialog.h"
#include "till/data_module.h"
#include "till/form_parts.h"
#include "till/gift_window.h"
#include "till/line_edit_window.h"
#include "till/lock_window.h"
#include "till/logic/bill_save.h"
#include "till/logic/checkout_save.h"
#include "till/logic/goods_lookup.h"
#include "till/logic/return_save.h"
#include "till/login_window.h"
#include "till/member_window.h"
#include "till/password_window.h"
#include "till/printer_settings_window.h"
#include "till/shift_change_window.h"
#include "till/suspended_bills_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFontDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace till
{

namespace
{

// The fixed pictures of the right-hand panel.
QPixmap panelPicture(const QString &text, const QSize &size, const QColor &from, const QColor &to)
{
    QPixmap pixmap(size);
    // A new QPixmap holds undefined pixels; the transparent fill keeps the corners outside the
    // rounded rectangle see-through.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    p.setBrush(gradient);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(QPointF(0, 0), size), 10, 10);
    p.setPen(Qt::white);
    QFont f = p.font();
    // The caption scales with the picture: a height of 60 gives 20 pixel letters, a height of 40
    // gives 13 by integer division.
    f.setPixelSize(size.height() / 3);
    f.setBold(true);
    p.setFont(f);
    p.drawText(pixmap.rect(), Qt::AlignCenter, text);
    return pixmap;
}

const char *const KeyHelp = "付款：*小键盘\n付款：F5\n\n"
                            "数量加：＋小键盘\n\n"
                            "钱箱：－小键盘\n\n"
                            "挂单：Page Up\n\n"
                            "解挂：Home\n\n"
                            "删除：Delete\n\n"
                            "全删：End\n\n"
                            "修改已\n选商品：F4\n\n"
                            "会员：F2\n锁机：F3\n换班：F6\n\n"
                            "退出：ESC";

bool isEnter(const QKeyEvent *key)
{
    // Qt reports the main Enter key as Key_Return and the keypad's as Key_Enter, so both have to
    // be tested.
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

// A character typed into a box (what a key press hands to the focused control as text).
QChar typedChar(const QKeyEvent *key)
{
    // A key without text, or with more than one character, gives the null QChar, which equals none
    // of the characters that the key handlers compare it with.
    return key->text().size() == 1 ? key->text().at(0) : QChar();
}

bool isDigit(QChar c)
{
    // Compares with the ASCII digits, since QChar::isDigit would also accept the digits of other
    // scripts.
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The filter of the quantity and rate boxes: digits and Backspace pass, a "." only when the
// box holds none; every other typed character, and pasting, is dropped. Keys that type
// nothing (arrows, Delete, Home, End) pass.
bool dropsNumberKey(const QLineEdit *box, const QKeyEvent *key)
{
    // Pasting is tested first: its shortcut types no printable character, so the next test would
    // let it through, and the pasted text would skip the filter.
    if (key->matches(QKeySequence::Paste))
        return true;
    const QChar c = typedChar(key);
    // Backspace and control shortcuts carry unprintable text and pass here along with the keys
    // that carry no text.
    if (key->text().isEmpty() || !c.isPrint() || isDigit(c))
        return false;
    // A selected point is about to be replaced, so a new one may come in. With "1.5" wholly
    // selected "." passes; with just the "5" selected it is dropped, as the box would then hold
    // two points.
    if (c == QLatin1Char('.'))
        return box->text().contains(QLatin1Char('.')) && !box->selectedText().contains(QLatin1Char('.'));
    return true;
}

} // namespace

// Builds the controls and their connections without touching the database; the queries and models
// of the grids follow in start(). Until then lineCount() gives 0, which the key handlers can deal
// with.
SaleWindow::SaleWindow(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("栖禾前台POS销售系统"));
    setWindowFlag(Qt::FramelessWindowHint, true);

    m_menu = new QMenuBar(this);
    m_menu->setObjectName(QStringLiteral("mm1"));
    buildMenu();

    // Top panel: the bill, the cashier, employee, warehouse and rate, then the member.
    auto *top = new QWidget(this);
    top->setObjectName(QStringLiteral("pnl2"));
    auto *topLayout = new QGridLayout(top);
    topLayout->setContentsMargins(10, 6, 10, 6);
    topLayout->setHorizontalSpacing(6);
    m_number = ui::form::label(top, "lbl2");
    m_number->setCursor(Qt::PointingHandCursor);
    m_number->setToolTip(QStringLiteral("单击复制单号"));
    // A QLabel has no click signal, so eventFilter() watches the number, the logo and the banner
    // for mouse releases.
    m_number->installEventFilter(this);
    m_cashier = ui::form::label(top, "lbl4");
    m_employees = new QComboBox(top);
    m_employees->setObjectName(QStringLiteral("cbb1"));
    m_employees->setMinimumWidth(120);
    m_warehouses = new QComboBox(top);
    m_warehouses->setObjectName(QStringLiteral("cbb2"));
    m_warehouses->setMinimumWidth(120);
    // This text is set before textChanged is connected, so it does not reach the bill; the
    // showBill() call at the end of the constructor replaces it if the bill holds another rate.
    m_rate = new QLineEdit(QStringLiteral("1"), top);
    m_rate->setObjectName(QStringLiteral("edt3"));
    m_rate->setFixedWidth(70);
    m_memberNumber = ui::form::label(top, "lbl14");
    m_memberName = ui::form::label(top, "lbl16");
    m_memberLevel = ui::form::label(top, "lbl20");
    m_memberPoints = ui::form::label(top, "lbl21");
    m_memberDiscount = ui::form::label(top, "lbl22");
    // Counts the columns as they are used: the eight widgets of the loop take 0 to 7, the stretch
    // 8, the rate caption 9 and its box 10. The final value 11 is the column span of the member
    // row below.
    int column = 0;
    for (QWidget *w : {static_cast<QWidget *>(ui::form::label(top, "lbl1", QStringLiteral("单号："))),
                       static_cast<QWidget *>(m_number),
                       static_cast<QWidget *>(ui::form::label(top, "lbl3", QStringLiteral("收银员："))),
                       static_cast<QWidget *>(m_cashier),
                       static_cast<QWidget *>(ui::form::label(top, "lbl5", QStringLiteral("经办人："))),
                       static_cast<QWidget *>(m_employees),
                       static_cast<QWidget *>(ui::form::label(top, "lbl6", QStringLiteral("选择仓库："))),
                       static_cast<QWidget *>(m_warehouses)})
        topLayout->addWidget(w, 0, column++);
    topLayout->setColumnStretch(column++, 1);
    topLayout->addWidget(ui::form::label(top, "lbl11", QStringLiteral("打拆率：")), 0, column++);
    topLayout->addWidget(m_rate, 0, column++);
    // The member's row: each value right beside its caption, the pairs apart (a row of its
    // own, so that the columns of the row above do not pull a value away from its caption).
    const std::pair<const char *, QLabel *> memberFields[] = {{"会员编号：", m_memberNumber},
                                                              {"会员名称：", m_memberName},
                                                              {"会员级别：", m_memberLevel},
                                                              {"会员积分：", m_memberPoints},
                                                              {"会员折扣：", m_memberDiscount}};
    // Runs parallel to memberFields: entry i names the caption of pair i. A new field needs an
    // entry in both arrays and a higher loop limit.
    const char *const memberCaptions[] = {"lbl13", "lbl15", "lbl17", "lbl18", "lbl19"};
    auto *memberRow = new QHBoxLayout;
    memberRow->setSpacing(6);
    for (int i = 0; i < 5; ++i) {
        if (i > 0)
            memberRow->addSpacing(24);
        memberRow->addWidget(ui::form::label(top, memberCaptions[i], QString::fromUtf8(memberFields[i].first)));
        memberFields[i].second->setMinimumWidth(80);
        memberRow->addWidget(memberFields[i].second);
    }
    memberRow->addStretch(1);
    topLayout->addLayout(memberRow, 1, 0, 1, column);

    // The bill grid and the goods picker, shown under it when a code finds several goods.
    m_lineGrid = new grid::DataGrid(this);
    m_lineGrid->setObjectName(QStringLiteral("dbgrdh1"));
    m_lineGrid->setFooterColor(QColor(Qt::yellow));
    // The code box keeps the focus: a click only chooses the current line.
    m_lineGrid->view()->setFocusPolicy(Qt::NoFocus);
    m_lineGrid->view()->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_picker = new grid::DataGrid(this);
    m_picker->setObjectName(QStringLiteral("dbgrdh2"));
    m_picker->view()->setAlternatingRowColors(false);
    m_picker->view()->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_picker->view()->horizontalHeader()->setStretchLastSection(true);
    // Whether the picker is hidden is also the state that typedKey() and hidePicker() go by, so it
    // has to start hidden for Esc and typed characters to work normally.
    m_picker->hide();

    // Right-hand panel: the key help and the pictures.
    auto *right = new QWidget(this);
    right->setObjectName(QStringLiteral("pnl1"));
    right->setFixedWidth(170);
    m_keyHelp = ui::form::label(right, "lbl12", QString::fromUtf8(KeyHelp));
    m_keyHelp->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_logo = ui::form::label(right, "img1");
    m_logo->setPixmap(
        panelPicture(QStringLiteral("栖禾"), QSize(150, 60), QColor(0x2f, 0x4f, 0x6f), QColor(0x4f, 0xb0, 0xc6)));
    m_logo->setCursor(Qt::PointingHandCursor);
    m_logo->installEventFilter(this);
    auto *image1 = ui::form::label(right, "Image1");
    image1->setPixmap(
        panelPicture(QStringLiteral("POS"), QSize(150, 40), QColor(0x5a, 0x7d, 0x9a), QColor(0x8c, 0xc8, 0xd6)));
    auto *image2 = ui::form::label(right, "Image2");
    image2->setPixmap(
        panelPicture(QStringLiteral("收银"), QSize(150, 40), QColor(0x5a, 0x7d, 0x9a), QColor(0x8c, 0xc8, 0xd6)));
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->addWidget(image1);
    rightLayout->addWidget(m_keyHelp, 1);
    rightLayout->addWidget(image2);
    rightLayout->addWidget(m_logo);

    // Bottom panel: the code and quantity boxes, the total, the hints and the banner.
    auto *bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("pnl3"));
    auto *bottomLayout = new QGridLayout(bottom);
    bottomLayout->setContentsMargins(10, 6, 10, 6);
    m_code = new QLineEdit(bottom);
    m_code->setObjectName(QStringLiteral("edt1"));
    m_code->setMinimumWidth(200);
    QFont big = m_code->font();
    big.setPointSize(big.pointSize() + 6);
    m_code->setFont(big);
    m_quantity = new QLineEdit(QStringLiteral("1"), bottom);
    m_quantity->setObjectName(QStringLiteral("edt2"));
    m_quantity->setFixedWidth(90);
    m_quantity->setFont(big);
    m_beepCheck = new QCheckBox(QStringLiteral("商品不为1时发声警告"), bottom);
    m_beepCheck->setObjectName(QStringLiteral("chk1"));
    m_beepCheck->setChecked(true);
    m_total = ui::form::label(bottom, "lbl10", QStringLiteral("0"));
    QFont totalFont = big;
    totalFont.setPointSize(totalFont.pointSize() + 8);
    totalFont.setBold(true);
    m_total->setFont(totalFont);
    m_total->setStyleSheet(QStringLiteral("color: red;"));
    m_banner = ui::form::label(bottom, "ImgAD");
    m_banner->setFixedSize(300, 60);
    m_banner->setScaledContents(true);
    m_banner->setAlignment(Qt::AlignCenter);
    m_banner->installEventFilter(this);
    // Two rows beside the banner, narrow enough for a screen 1024 pixels wide: the code and the
    // quantity over their hints, the total over the rate hint.
    bottomLayout->addWidget(ui::form::label(bottom, "lbl7", QStringLiteral("请输入商品编号：")), 0, 0);
    bottomLayout->addWidget(m_code, 0, 1);
    bottomLayout->addWidget(ui::form::label(bottom, "lbl8", QStringLiteral("数量：")), 0, 2);
    bottomLayout->addWidget(m_quantity, 0, 3);
    bottomLayout->setColumnStretch(4, 1);
    bottomLayout->addWidget(ui::form::label(bottom, "lbl9", QStringLiteral("金额合计：")), 0, 5);
    bottomLayout->addWidget(m_total, 0, 6);
    // The banner spans both rows of the panel, so its fixed height of 60 does not stretch the
    // first row alone.
    bottomLayout->addWidget(m_banner, 0, 7, 2, 1);
    bottomLayout->addWidget(
        ui::form::label(bottom, "lbl23", QStringLiteral("支持商品条码、拼音简拼、商品名称、商品编码等多类型查找。")), 1,
        0, 1, 2);
    bottomLayout->addWidget(m_beepCheck, 1, 2, 1, 2);
    bottomLayout->addWidget(ui::form::label(bottom, "lbl24", QStringLiteral("1为不打折\r\n0.9为9折")), 1, 5, 1, 2);

    m_status = new QStatusBar(this);
    m_status->setObjectName(QStringLiteral("stat1"));
    m_status->setSizeGripEnabled(false);

    auto *middle = new QHBoxLayout;
    auto *grids = new QVBoxLayout;
    grids->addWidget(m_lineGrid, 3);
    grids->addWidget(m_picker, 2);
    middle->addLayout(grids, 1);
    middle->addWidget(right);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->setMenuBar(m_menu);
    outer->addWidget(top);
    outer->addLayout(middle, 1);
    outer->addWidget(bottom);
    outer->addWidget(m_status);

    // Changes to the bill come back to the screen through this signal, so windows that are handed
    // m_bill need not know the labels here.
    connect(&m_bill, &Bill::changed, this, &SaleWindow::showBill);
    // currentTextChanged also fires when fillLists() fills the boxes, which is how the first
    // employee and warehouse reach the bill without the cashier choosing them.
    connect(m_employees, &QComboBox::currentTextChanged, &m_bill, &Bill::setEmployee);
    connect(m_warehouses, &QComboBox::currentTextChanged, &m_bill, &Bill::setWarehouse);
    connect(m_rate, &QLineEdit::textChanged, &m_bill, &Bill::setRateText);
    // activated fires for a choice made by the user and not for changes made in code, so filling
    // the lists does not pull the focus to the code box.
    for (QComboBox *box : {m_employees, m_warehouses})
        connect(box, &QComboBox::activated, this, [this] {
            m_code->setFocus();
            m_code->selectAll();
        });
    // Gives the focus back after a click, so that the next code does not go to the check box.
    connect(m_beepCheck, &QCheckBox::clicked, this, [this] { m_code->setFocus(); });
    showBill();
    resize(1024, 700);
    // The window's keys are seen before the focused control.
    new ui::KeyPreview(this, [this](QWidget *focus, QKeyEvent *key) { return previewKey(focus, key); });
}

SaleWindow::~SaleWindow() = default;

void SaleWindow::buildMenu()
{
    // Adds one menu entry and connects it. The window is the context object of the connection, so
    // a handler is no longer called once the window is gone.
    auto add = [this](QMenu *menu, const char *name, const QString &text, auto handler) {
        QAction *action = menu->addAction(text);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    QMenu *functions = m_menu->addMenu(QStringLiteral("系统功能"));
    functions->setObjectName(QStringLiteral("N1"));
    // Cash in, cash out and returns do not open directly: checkManager() shows the manager check
    // first and tells it which of them was asked for.
    add(functions, "N8", QStringLiteral("入款"), [this] { checkManager(ManagerCheckWindow::Purpose::CashIn); });
    add(functions, "N9", QStringLiteral("出款"), [this] { checkManager(ManagerCheckWindow::Purpose::CashOut); });
    add(functions, "N10", QStringLiteral("退货"), [this] { checkManager(ManagerCheckWindow::Purpose::Return); });
    add(functions, "N7", QStringLiteral("兑换赠品"), [this] { openWindow(new GiftWindow(m_bill, this)); });
    functions->addSeparator();
    add(functions, "N6", QStringLiteral("修改密码"), [this] { openWindow(new PasswordWindow(m_bill, this)); });
    add(functions, "N5", QStringLiteral("打印设置"), [this] { openWindow(new PrinterSettingsWindow(this)); });
    add(functions, "N3", QStringLiteral("打印当前收银员明细"), [] {});
    functions->addSeparator();
    // close() raises a close event, so leaving by the menu asks the same questions as Esc does.
    add(functions, "N11", QStringLiteral("退出"), [this] { close(); });
    QMenu *settings = m_menu->addMenu(QStringLiteral("系统设置"));
    settings->setObjectName(QStringLiteral("N12"));
    add(settings, "N2", QStringLiteral("商品列表字体设置"), [this] { chooseGridFont(); });
    add(settings, "N4", QStringLiteral("快捷键设置"), [] {});
    QMenu *help = m_menu->addMenu(QStringLiteral("帮助"));
    help->setObjectName(QStringLiteral("N14"));
    add(help, "N13", QStringLiteral("关于"), [this] { ui::showModal(new AboutBox(this)); });
}

bool SaleWindow::start()
{
    // The lock path is taken from the working directory. The object is kept in a member because a
    // local one would be destroyed when start() returns, while the till is still running.
    m_instance = std::make_unique<sys::SingleInstance>(QDir::current().filePath(QStringLiteral("data/tillfront.lock")));
    if (!m_instance->claim()) {
        ui::message(nullptr, ui::Icon::Error, QStringLiteral("系统提示"),
                    QStringLiteral("程序正在运行，请勿重复开启！"));
        return false;
    }
    // Stays empty unless the login window reports an admitted operator; closing that window
    // without a login therefore makes start() return false.
    std::optional<Operator> cashier;
    auto *login = new LoginWindow;
    // The handler writes to a local variable by reference, so the signal has to arrive while
    // showModal() below is still running.
    connect(login, &LoginWindow::admitted, this, [&cashier](const Operator &admitted) { cashier = admitted; });
    ui::showModal(login);
    if (!cashier)
        return false;
    // Has to come before offerLeftBills(), which passes the cashier's name on when a left bill is
    // dropped.
    m_bill.setCashier(cashier->id, cashier->name);

    try {
        db::Connection &c = connection();
        // The query is created but not opened here. reloadLines() binds the bill number and opens
        // it, and until then lineCount() and updateTotal() treat the bill as having no lines.
        m_lineQuery = std::make_unique<db::Query>(c, billLinesSql());
        m_lineRows = new db::RowsModel(m_lineQuery.get(), this);
        // The captions also serve as keys: setFooter() and totalText() find a column by its
        // caption, so a caption has to be changed in those places too. DID, the key that deleting
        // and editing use, is read with rawValue() and is not a shown column.
        m_lineRows->setColumns({{"spid", "商品编号"},
                                {"spmc", "商品名称"},
                                {"dj", "原单价"},
                                {"dzl", "折扣率"},
                                {"rebate", "折后单价"},
                                {"sl", "数量"},
                                {"zhje", "金额"}});
        // The grid shows the numbering model, while the methods here read m_lineRows with the
        // grid's current row. The wrapper must therefore keep the rows in the same order and
        // number.
        m_lineGrid->setModel(new grid::NumberedRows(m_lineRows, this));
        m_lineGrid->setFooter(QStringLiteral("折后单价"), grid::Footer::Text, QStringLiteral("合计："));
        m_lineGrid->setFooter(QStringLiteral("数量"), grid::Footer::Sum);
        m_lineGrid->setFooter(QStringLiteral("金额"), grid::Footer::Sum);

        // Has no statement yet; prepareGoodsLookup() sets it up for the code being looked up.
        m_hitQuery = std::make_unique<db::Query>(c);
        m_hitRows = new db::RowsModel(m_hitQuery.get(), this);
        m_hitRows->setColumns({{"id", "商品编号"},
                               {"spmc", "商品名称"},
                               {"tm", "商品条码"},
                               {"dw", "单位"},
                               {"ggxh", "规格型号"},
                               {"ys", "颜色"},
                               {"tjsp", "特价商品"}});
        m_picker->setModel(m_hitRows);

        // A return left half done when the till stopped gives its picks back.
        takeBackAbandonedReturns(c);
        m_bill.setUnsavedLines(false);
        startNewBill();
        // Also gives the bill its warehouse through the combo box signal, which has to happen
        // before warmLookup() and the first lookup read it.
        fillLists();
    } catch (const db::Error &e) {
        ui::error(nullptr, e.message());
        return false;
    }
    // No lines have been read yet, so this shows a plain "0".
    updateTotal();
    showFullScreen();
    m_code->setFocus();
    // Comes after the window is shown, since its questions have this window as their parent.
    offerLeftBills();
    startWebInfo();
    // Once the window is up, while nobody waits yet: the first scan then finds what it reads
    // in the connection's cache, as every later one does.
    QTimer::singleShot(0, this, &SaleWindow::warmLookup);
    return true;
}

void SaleWindow::warmLookup()
{
    // This runs from the event loop, where there is no caller to catch an exception, so the error
    // has to end here.
    try {
        warmGoodsLookup(connection(), m_bill.warehouse());
    } catch (const db::Error &e) {
        // Nothing is lost: the first scan reads what it needs itself and reports its own error.
        qWarning("the goods lookup could not be readied: %s", qPrintable(e.message()));
    }
}

// Goes through the unfinished bills until the cashier takes one. With three of them and the
// answers No, Yes, the first is dropped, the second becomes the current bill and the third is not
// touched. If no bill is taken, the number from startNewBill() stays.
void SaleWindow::offerLeftBills()
{
    try {
        for (const LeftBill &left : leftBills(connection())) {
            if (ui::askYesNo(this, QStringLiteral("上次收银中断时，销售单 %1 尚未结帐（%2 条商品，合计 %3 元）。\n"
                                                  "是否继续该单？选择“否”将删除这些商品。")
                                       .arg(left.number)
                                       .arg(left.lines)
                                       .arg(shop::moneyText(left.amount)))) {
                // The bill goes on as the current one; leaving the till asks to save it.
                m_bill.setNumber(left.number);
                // This flag makes confirmClose() ask about the lines; they were not added in this
                // run, so writeHit() has not set it.
                m_bill.setUnsavedLines(true);
                // Reads by the bill's number, so setNumber() has to come first.
                reloadLines();
                break;
            }
            // Reached after the answer No, since Yes leaves the loop above.
            dropLeftBill(connection(), left.number, m_bill.cashierName());
        }
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
    m_code->setFocus();
}

void SaleWindow::fillLists()
{
    // Both statements name their column mc, so one loop can fill either box. Entries without a
    // name are left out, and an empty table leaves its box empty.
    const std::pair<QComboBox *, const char *> lists[] = {
        {m_employees, "SELECT ygmc AS mc FROM ygxx WHERE ygmc IS NOT NULL ORDER BY rowid"},
        {m_warehouses, "SELECT ckmc AS mc FROM ckxx WHERE ckmc IS NOT NULL ORDER BY rowid"}};
    for (const auto &[box, sql] : lists) {
        // Clearing first keeps a repeated call from adding the names twice.
        box->clear();
        db::Query q(connection(), QString::fromUtf8(sql));
        q.open();
        while (q.next())
            box->addItem(q.text(QStringLiteral("mc")));
        if (box->count() > 0)
            box->setCurrentIndex(0);
    }
}

void SaleWindow::showBill()
{
    m_number->setText(m_bill.number());
    m_cashier->setText(m_bill.cashierName());
    // Typing in the rate box changes the bill, and a redraw may follow at once. Setting the same
    // text again would move the cursor to the end while the cashier is still typing, so equal text
    // is left alone.
    if (m_rate->text() != m_bill.rateText())
        m_rate->setText(m_bill.rateText());
    const Member member = m_bill.member();
    m_memberNumber->setText(member.number);
    m_memberName->setText(member.name);
    m_memberLevel->setText(member.level);
    m_memberPoints->setText(member.points);
    m_memberDiscount->setText(member.discount);
}

// ---- the bill's lines ----

int SaleWindow::lineCount() const
{
    // The query is tested before m_lineRows is used because start() creates the two together;
    // before that, and after closeLines(), the count is 0.
    return m_lineQuery && m_lineQuery->isOpen() ? m_lineRows->rowCount() : 0;
}

int SaleWindow::currentLine() const
{
    // Gives -1 when there are no lines; the callers take a negative row as nothing to do.
    return lineCount() > 0 ? m_lineGrid->currentRow() : -1;
}

// Reads the current bill's lines again and moves the current line to the last one. The bill number
// must be set beforehand. A db::Error is passed on, so callers need a handler of their own.
void SaleWindow::reloadLines()
{
    m_lineQuery->bind(QStringLiteral("xsid"), m_bill.number());
    try {
        m_lineRows->refresh();
        // The remaining rows are fetched before the footer is refreshed and the last row is
        // chosen, since both have to cover the whole bill.
        grid::fetchAllRows(m_lineRows);
    } catch (const db::Error &) {
        // Brings the total in line with the state the failed query was left in before the error
        // goes on to the caller.
        updateTotal();
        throw;
    }
    m_lineGrid->refreshFooter();
    // Three lines make row 2 current; an empty bill passes -1, which is no row.
    m_lineGrid->setCurrentRow(m_lineRows->rowCount() - 1);
    updateTotal();
}

void SaleWindow::closeLines()
{
    // With the query closed lineCount() is 0, so the keys for deleting, editing, suspending and
    // paying find nothing to act on until lines are read again.
    m_lineRows->close();
    m_lineGrid->refreshFooter();
    updateTotal();
}

void SaleWindow::startNewBill()
{
    // The number comes from the database, so this can throw db::Error; the callers run it inside a
    // try block.
    m_bill.setNumber(newBillNumber(connection()));
}

QString SaleWindow::totalText() const
{
    // Reads the sum that the grid's footer shows, found by the column's caption.
    return m_lineGrid->footerText(QStringLiteral("金额"));
}

QString SaleWindow::quantityText() const
{
    return m_lineGrid->footerText(QStringLiteral("数量"));
}

void SaleWindow::updateTotal()
{
    const bool open = m_lineQuery && m_lineQuery->isOpen();
    // An open query shows the footer's sum with its unit, even for a bill whose lines were all
    // deleted; without an open query there is no sum to show, hence the plain "0".
    m_total->setText(open ? totalText() + QStringLiteral("元") : QStringLiteral("0"));
}

void SaleWindow::moveLine(int step)
{
    const int row = m_lineGrid->currentRow() + step;
    // Stops at both ends without wrapping: with three lines and row 2 current, a step down gives 3
    // and is ignored, as is -1 from a step up at row 0.
    if (row >= 0 && row < m_lineRows->rowCount())
        m_lineGrid->setCurrentRow(row);
}

// ---- goods lookup ----

void SaleWindow::enterCode()
{
    // Control characters that came in with a pasted or scanned code are no part of it.
    const QString code = goodsLookupText(m_code->text());
    // An empty quantity stops the entry as well, since writeHit() takes the quantity from that box
    // as it stands.
    if (code.isEmpty() || m_quantity->text().isEmpty())
        return;
    // codeKey() already drops these two characters when they are typed; this test catches the ones
    // that arrive by pasting.
    if (code.contains(QLatin1Char('\'')) || code.contains(QLatin1Char('['))) {
        ui::message(this, ui::Icon::Error, QStringLiteral("提示"),
                    QStringLiteral("产品名称包含非法字符，请重新输入。"));
        return;
    }
    try {
        lookUp(code);
        // Runs whatever the lookup found. After a written line it shows the new one as current; if
        // the picker was opened or nothing was found, it reads the unchanged bill again.
        reloadLines();
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

// Searches the bill's warehouse for the code and acts on the number of hits: one is written to the
// bill directly, several open the picker, none is reported. Database errors are left to
// enterCode().
void SaleWindow::lookUp(const QString &code)
{
    prepareGoodsLookup(*m_hitQuery, code, m_bill.warehouse());
    m_hitRows->refresh();
    grid::fetchAllRows(m_hitRows);
    const int hits = m_hitRows->rowCount();
    // The line is not written yet: pickHit() does that once the cashier presses Enter in the
    // picker. The return skips the selectAll() below, as the code box no longer has the focus.
    if (hits >= 2) {
        m_picker->show();
        m_picker->setCurrentRow(0);
        m_picker->view()->setFocus();
        if (m_beepCheck->isChecked())
            sys::beep();
        return;
    }
    if (hits == 1) {
        writeHit(0);
    } else {
        if (m_beepCheck->isChecked())
            sys::beep();
        ui::information(this, QStringLiteral("商品 %1 未入 %2 库。").arg(code, m_bill.warehouse()));
    }
    // After a refused line or an unknown code the text is still in the box; selecting it lets the
    // next code overwrite it. After a written line the box is already empty.
    m_code->selectAll();
}

// Writes the hit in the given row of m_hitRows as a line of the current bill. The result is true
// when the line was saved; the grid is not refreshed here, so callers follow with reloadLines().
bool SaleWindow::writeHit(int row)
{
    // The price comes from the column sj of the hit, which the picker does not show. The quantity
    // is handed over as typed, while the rate is the bill's.
    NewLine line{m_bill.number(),
                 m_hitRows->rawValue(row, QStringLiteral("id")).toString(),
                 m_hitRows->rawValue(row, QStringLiteral("sj")).toDouble(),
                 m_quantity->text(),
                 m_bill.rate(),
                 m_bill.cashierName()};
    const shop::SaveResult written = writeLine(connection(), line);
    // A refusal is shown as a warning with its own message, other failures go through
    // showFailure(). In both cases code and quantity stay in their boxes, so the cashier can
    // correct them.
    if (written.status == shop::SaveResult::Status::Refused) {
        ui::warning(this, written.message);
        return false;
    }
    if (form::showFailure(this, written))
        return false;
    m_bill.setUnsavedLines(true);
    // Resets the quantity so that an amount typed for this line does not carry over to the next
    // code.
    m_quantity->setText(QStringLiteral("1"));
    m_code->clear();
    return true;
}

void SaleWindow::pickHit()
{
    // The row is read before the picker is hidden. The hits stay in m_hitRows afterwards, so
    // writeHit() can still read that row.
    const int row = m_picker->currentRow();
    hidePicker();
    if (row < 0)
        return;
    try {
        writeHit(row);
        reloadLines();
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

void SaleWindow::hidePicker()
{
    // Moves the focus just when the picker was really open. checkOutBill(), suspend() and resume()
    // can therefore call this at any time without taking the focus from another box.
    if (!m_picker->isHidden()) {
        m_picker->hide();
        m_code->setFocus();
    }
}

// ---- deleting, suspending and resuming ----

void SaleWindow::deleteCurrentLine()
{
    // Happens even when there is no line to delete, so a half typed code does not remain.
    m_code->clear();
    const int row = currentLine();
    if (row < 0)
        return;
    try {
        // Deletes by the line's own key DID and not by its position, so two lines with the same
        // goods are told apart. The reload then makes the last line current.
        deleteLine(connection(), m_lineRows->rawValue(row, QStringLiteral("DID")).toLongLong());
        reloadLines();
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

void SaleWindow::clearBill()
{
    // Nothing is deleted before the cashier confirms. The bill keeps its number, so new goods go
    // on the same bill.
    if (ui::message(this, ui::Icon::Information, QStringLiteral("提示"), QStringLiteral("数据将被全清，请确认！"),
                    ui::Buttons::OkCancel) != ui::Answer::Ok)
        return;
    try {
        deleteBillLines(connection(), m_bill.number());
        reloadLines();
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

void SaleWindow::suspend()
{
    hidePicker();
    if (!ui::askYesNo(this, QStringLiteral("确认需要挂单吗？")))
        return;
    try {
        // The bill is stored as suspended before the grid is closed and a new number is taken. If
        // storing fails, the lines and the number stay on the screen.
        suspendBill(connection(), m_bill.number(), m_bill.cashierName());
        closeLines();
        startNewBill();
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

void SaleWindow::resume()
{
    // Resuming replaces the bill number, which would leave the lines now on the screen behind
    // under the old one; so the current bill has to be empty.
    if (lineCount() > 0) {
        ui::message(this, ui::Icon::Error, QStringLiteral("提示"), QStringLiteral("正在销售，不能解挂。"));
        return;
    }
    hidePicker();
    try {
        if (!hasSuspendedBills(connection(), m_bill.cashierName())) {
            ui::information(this, QStringLiteral("系统后台没有当前操作员的挂单。"));
        } else {
            auto *window = new SuspendedBillsWindow(m_bill, this);
            // The chosen number arrives by signal while the window is open, and takeBill() loads
            // the bill from it. Closing the window without a choice changes nothing here.
            connect(window, &SuspendedBillsWindow::resumed, this, &SaleWindow::takeBill);
            ui::showModal(window);
        }
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
    m_code->setFocus();
}

void SaleWindow::takeBill(const QString &number)
{
    // reloadLines() binds this number, so it has to be set first.
    m_bill.setNumber(number);
    // Caught here and not in resume(): this runs as a slot, and Qt does not support exceptions
    // thrown through a signal.
    try {
        reloadLines();
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

// ---- the windows that act on the bill ----

void SaleWindow::editCurrentLine()
{
    const int row = currentLine();
    if (row < 0)
        return;
    const auto value = [this, row](const char *column) { return m_lineRows->rawValue(row, QLatin1String(column)); };
    // The window works on a copy of the line's values, with DID to tell which line it is, so it
    // does not depend on the grid's current row.
    const EditedLine line{value("DID").toLongLong(), value("spmc").toString(), value("dj").toDouble(),
                          value("dzl").toDouble(), value("sl").toDouble()};
    // Any other result leaves the bill as it was, so neither the flag nor the grid needs an
    // update.
    if (ui::showModal(new LineEditWindow(line, this)) != QDialog::Accepted)
        return;
    m_bill.setUnsavedLines(true);
    try {
        reloadLines();
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

void SaleWindow::checkOutBill()
{
    hidePicker();
    double amountDue = 0;
    try {
        // The amount due is added up from the database and not parsed from the total label, which
        // shows formatted text with a unit.
        amountDue = billTotals(connection(), m_bill.number()).amount;
    } catch (const db::Error &e) {
        ui::error(this, e.message());
        return;
    }
    // Leaving the dialog without saving keeps the bill, its number and its lines for further
    // selling.
    if (ui::showModal(new CheckoutDialog(m_bill, amountDue, this)) != QDialog::Accepted)
        return;
    // The sale is saved: a new bill begins.
    closeLines();
    try {
        startNewBill();
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
    m_code->setFocus();
}

// Saves the bill at exit without showing the checkout dialog, using a freshly read total. The
// result decides whether the window may close: false, after a database error or a sale that was
// not saved, keeps it open.
bool SaleWindow::saveOnExit()
{
    try {
        const double total = billTotals(connection(), m_bill.number()).amount;
        return checkOut(this, m_bill, total, 0, QString());
    } catch (const db::Error &e) {
        ui::error(this, e.message());
        return false;
    }
}

void SaleWindow::chooseMember()
{
    ui::showModal(new MemberWindow(m_bill, this));
    // The focus returns to the code box so that the next code lands there, whichever box had it
    // before.
    m_code->setFocus();
}

void SaleWindow::openWindow(QDialog *window)
{
    ui::showModal(window);
    m_code->setFocus();
}

void SaleWindow::checkManager(ManagerCheckWindow::Purpose purpose)
{
    ui::showModal(new ManagerCheckWindow(purpose, m_bill, this));
    m_code->setFocus();
}

// ---- keys ----

// Clicks on the bill number, the logo and the banner.
bool SaleWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Other events go on to the label untouched. The mouse button is not looked at, so a right
    // click counts as well.
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    if (watched == m_number) {
        copyNumber();
        return true;
    }
    if (watched == m_logo) {
        sys::Shell::open(sys::Settings::value(sys::Settings::WebSiteAddress));
        return true;
    }
    if (watched == m_banner) {
        // Until a picture has arrived there is no link to open; the click is still used up.
        if (!m_banner->pixmap().isNull())
            shop::OpenViewURL(m_bannerLink);
        return true;
    }
    return false;
}

// Decides who gets a key: first the window's function keys, then Esc, the picker and "*", and last
// the rules of the box that has the focus. True uses the key up; false lets the focused control
// handle it.
bool SaleWindow::previewKey(QWidget *focus, QKeyEvent *key)
{
    if (key->type() == QEvent::KeyRelease) {
        // The keypad's minus types nothing into the code box.
        if (key->key() == Qt::Key_Minus && (key->modifiers() & Qt::KeypadModifier) &&
            m_code->text().contains(QLatin1Char('-'))) {
            // Takes out every dash, not just the new one, and puts the cursor at the end: "12-34"
            // becomes "1234". It waits for the release because the character is in the box only
            // after the press.
            m_code->setText(m_code->text().remove(QLatin1Char('-')));
            m_code->end(false);
        }
        return false;
    }
    // The order matters: if windowKey() uses the key, typedKey() is not called, so one press
    // cannot start two actions.
    if (windowKey(key) || typedKey(focus, key))
        return true;
    if (focus == m_code)
        return codeKey(key);
    if (focus == m_quantity)
        return quantityKey(key);
    if (focus == m_rate)
        return rateKey(key);
    return false;
}

bool SaleWindow::windowKey(QKeyEvent *key)
{
    const bool hasLines = lineCount() > 0;
    switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        // The bill's current line moves wherever the focus is; the focused control (the
        // picker, say) still gets the key.
        if (hasLines)
            moveLine(key->key() == Qt::Key_Up ? -1 : 1);
        return false;
    case Qt::Key_Delete:
        // Without lines the key goes on to the focused box, where Delete keeps its usual editing
        // use; End and Page Up below work the same way.
        if (!hasLines)
            return false;
        deleteCurrentLine();
        return true;
    case Qt::Key_End:
        if (!hasLines)
            return false;
        clearBill();
        return true;
    case Qt::Key_PageUp:
        if (!hasLines)
            return false;
        suspend();
        return true;
    case Qt::Key_Home:
        // Needs no test for lines here, since resume() itself tells the cashier when the current
        // bill is in the way.
        resume();
        return true;
    case Qt::Key_F4:
        // F4 and F5 are used up even when the bill is empty and nothing opens.
        if (hasLines)
            editCurrentLine();
        return true;
    case Qt::Key_F5:
        if (hasLines)
            checkOutBill();
        return true;
    case Qt::Key_F2:
        chooseMember();
        return true;
    case Qt::Key_F3:
        openWindow(new LockWindow(m_bill, this));
        return true;
    case Qt::Key_F6:
        openWindow(new ShiftChangeWindow(m_bill, this));
        return true;
    default:
        return false;
    }
}

bool SaleWindow::typedKey(QWidget *focus, QKeyEvent *key)
{
    // Keys that type a character (Enter and Esc included; Delete types none).
    if (key->text().isEmpty() || key->key() == Qt::Key_Delete)
        return false;
    const bool pickerShown = !m_picker->isHidden();
    // Esc works in two steps: with the picker open it just closes the picker further down, and the
    // next Esc asks to leave the till.
    if (key->key() == Qt::Key_Escape && !pickerShown) {
        close();
        return true;
    }
    // While the picker is open, Enter in it takes the chosen goods, and any other typed character
    // closes it and is lost. Enter with the focus elsewhere falls through to the box, so in the
    // code box it starts a new lookup.
    if (pickerShown) {
        if (focus == m_picker->view() && isEnter(key)) {
            pickHit();
            return true;
        }
        if (!isEnter(key)) {
            hidePicker();
            return true;
        }
    }
    // "*" of either keyboard opens the checkout.
    if (typedChar(key) == QLatin1Char('*')) {
        if (lineCount() > 0)
            checkOutBill();
        return true;
    }
    return false;
}

bool SaleWindow::codeKey(QKeyEvent *key)
{
    const QChar c = typedChar(key);
    // Dropped without a message, as enterCode() would refuse a code that holds them.
    if (c == QLatin1Char('\'') || c == QLatin1Char('['))
        return true;
    if (isEnter(key)) {
        enterCode();
        return true;
    }
    // The space jumps to the quantity and selects it for overtyping, so it cannot be typed into a
    // code.
    if (c == QLatin1Char(' ')) {
        m_quantity->setFocus();
        m_quantity->selectAll();
        return true;
    }
    if (c == QLatin1Char('+') || c == QLatin1Char('=')) {
        // An empty or unreadable quantity counts as 1, so the first press gives 2. Fractions are
        // kept: "2.5" becomes "3.5".
        const double quantity = shop::parseNumber(m_quantity->text()).value_or(1.0) + 1;
        // This format writes no trailing zeros, so 2 plus 1 shows as "3".
        m_quantity->setText(QString::number(quantity, 'g', 15));
        return true;
    }
    return false;
}

bool SaleWindow::quantityKey(QKeyEvent *key)
{
    if (isEnter(key)) {
        // Enter just goes back to the code box; the quantity is used when the next code is
        // entered.
        m_code->setFocus();
        return true;
    }
    // A comma is entered as a decimal point, so typing "1,5" gives "1.5"; once the box has a
    // point, further commas are ignored.
    if (typedChar(key) == QLatin1Char(',')) {
        if (!m_quantity->text().contains(QLatin1Char('.')))
            m_quantity->insert(QStringLiteral("."));
        return true;
    }
    return dropsNumberKey(m_quantity, key);
}

bool SaleWindow::rateKey(QKeyEvent *key)
{
    if (isEnter(key)) {
        // Nothing is left to apply here, since textChanged has already passed the typed rate to
        // the bill.
        m_code->setFocus();
        return true;
    }
    return dropsNumberKey(m_rate, key);
}

// ---- small handlers ----

void SaleWindow::copyNumber()
{
    QGuiApplication::clipboard()->setText(m_bill.number());
}

void SaleWindow::chooseGridFont()
{
    auto *dialog = new QFontDialog(m_lineGrid->view()->font(), this);
    // fontSelected comes when the dialog is confirmed, so cancelling keeps the present font.
    connect(dialog, &QFontDialog::fontSelected, this, [this](const QFont &font) { m_lineGrid->view()->setFont(font); });
    ui::showModal(dialog);
}

void SaleWindow::startWebInfo()
{
    // A second call does nothing, so there is one WebInfo and one connection to showBanner().
    if (m_webInfo)
        return;
    m_webInfo = new shop::WebInfo(QStringLiteral("Quickring"), this, this);
    m_webInfo->setBannerUserAgent(QStringLiteral("tessaro tillfront for PC/") + shop::GetAppVersion());
    // Connected before start(), so a banner that is ready early is not missed.
    connect(m_webInfo, &shop::WebInfo::bannerReady, this, &SaleWindow::showBanner);
    m_webInfo->start();
}

void SaleWindow::showBanner(const QImage &picture, const QString &link)
{
    // The link is kept beside the picture for the click handled in eventFilter().
    m_bannerLink = link;
    m_banner->setPixmap(QPixmap::fromImage(picture));
    // An empty picture gives a null pixmap; the arrow cursor then matches eventFilter(), which
    // opens nothing in that case.
    m_banner->setCursor(m_banner->pixmap().isNull() ? Qt::ArrowCursor : Qt::PointingHandCursor);
}

// ---- closing ----

void SaleWindow::closeEvent(QCloseEvent *event)
{
    // The menu entry, Esc and the system's own close request meet here, so none of them gets past
    // the questions.
    if (confirmClose())
        event->accept();
    else
        event->ignore();
}

// Asks up to two questions and returns whether the window may close: first whether to leave at
// all, then what to do with goods added to the unfinished bill.
bool SaleWindow::confirmClose()
{
    if (ui::message(this, ui::Icon::Information, QStringLiteral("提示"),
                    QStringLiteral("确定要退出栖禾前台POS系统吗？"), ui::Buttons::OkCancel) != ui::Answer::Ok)
        return false;
    // Both tests are needed: the flag stays set when the added lines have been deleted again, and
    // then there is nothing left to save.
    if (!m_bill.hasUnsavedLines() || lineCount() == 0)
        return true;
    switch (ui::message(this, ui::Icon::Information, QStringLiteral("提示"), QStringLiteral("已添加新商品，是否保存？"),
                        ui::Buttons::YesNoCancel)) {
    case ui::Answer::Yes:
        // A save that does not succeed keeps the window open, and the bill with it.
        return saveOnExit();
    case ui::Answer::No:
        try {
            // The lines were written to the database as they were entered, so discarding them
            // means deleting them there. If that fails, the till stays open.
            deleteBillLines(connection(), m_bill.number());
        } catch (const db::Error &e) {
            ui::error(this, e.message());
            return false;
        }
        return true;
    // Cancel, or closing the question, returns to the sale with the bill unchanged.
    default:
        return false;
    }
}

} // namespace till
