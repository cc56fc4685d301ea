/*
 * Drives the shared controls, charts and message boxes with simulated input and checks what the
 * user would see: focus, text, answers and colours. Tests with many cases come in pairs, where a
 * function ending in _data fills the table and its partner runs once for each row. Keyboard focus
 * tests build an EnterWindow, install the behaviour, make the window active through activate and
 * only then send keys. Message box tests answer through a hook that stays set until it is replaced
 * by an empty one, so they clear it themselves. The style test changes the whole application and
 * therefore stands last.
 */
#include "platform/ui/charts.h"
#include "platform/ui/enterastab.h"
#include "platform/ui/msg.h"
#include "platform/ui/numedit.h"
#include "platform/ui/style.h"

#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QLineSeries>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>
#include <QtTest>

#include "tests/support/ui/boxes.h"

// Both enums are columns of the button table further down, which needs them registered before
// their first use.
Q_DECLARE_METATYPE(ui::Buttons)
Q_DECLARE_METATYPE(ui::Answer)

// A window with the kinds of controls Enter-as-Tab treats differently.
class EnterWindow : public QDialog
{
  public:
    // Creation order is tab order: edt1, edt2, cbb1, dtp1, mmo1, scan, btn1, btn2. The expected
    // focus in the tests follows from it, so a control added in between changes their results.
    // Tests find the controls by object name.
    EnterWindow()
    {
        auto *layout = new QVBoxLayout(this);
        for (const char *name : {"edt1", "edt2"}) {
            auto *e = new QLineEdit(this);
            e->setObjectName(QLatin1String(name));
            layout->addWidget(e);
        }
        auto *cbb1 = new QComboBox(this);
        cbb1->setObjectName(QStringLiteral("cbb1"));
        cbb1->addItems({QStringLiteral("a"), QStringLiteral("b")});
        layout->addWidget(cbb1);
        auto *dtp1 = new QDateEdit(QDate(2026, 3, 15), this);
        dtp1->setObjectName(QStringLiteral("dtp1"));
        layout->addWidget(dtp1);
        auto *mmo1 = new QPlainTextEdit(this);
        mmo1->setObjectName(QStringLiteral("mmo1"));
        layout->addWidget(mmo1);
        auto *scan = new QLineEdit(this);
        scan->setObjectName(QStringLiteral("scan"));
        // A dynamic property opts this one edit out of Enter-as-Tab; the window itself stays opted
        // in.
        scan->setProperty("enterAsTab", false);
        layout->addWidget(scan);
        auto *btn1 = new QPushButton(QStringLiteral("确定"), this);
        btn1->setObjectName(QStringLiteral("btn1"));
        // As the default button it is pressed by any plain Enter that reaches the dialog, which
        // makes an Enter that slipped through visible in `clicks`.
        btn1->setDefault(true);
        layout->addWidget(btn1);
        auto *btn2 = new QPushButton(QStringLiteral("取消"), this);
        btn2->setObjectName(QStringLiteral("btn2"));
        layout->addWidget(btn2);
        connect(btn1, &QPushButton::clicked, this, [this] { ++clicks; });
    }
    // Counts clicks on btn1 only; btn2 is there as a further stop in the tab order.
    int clicks = 0;
};

class TestUi : public QObject
{
    Q_OBJECT
  private:
    // Focus shows up in QApplication::focusWidget only while the window is active, so tests call
    // this before setFocus. It returns false on a timeout; callers wrap it in QVERIFY.
    static bool activate(QWidget *w)
    {
        w->show();
        QApplication::setActiveWindow(w);
        return QTest::qWaitForWindowActive(w);
    }

  private Q_SLOTS:
    void enterMovesFocus_data()
    {
        // Each row names the control that starts with the focus, the key sent to it, the control
        // that must have the focus afterwards and the clicks btn1 must have counted. Key and
        // modifiers travel as int and are cast back in the test.
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("focusAfter");
        QTest::addColumn<int>("clicks");
        const int none = Qt::NoModifier;
        QTest::newRow("Return in edt1 goes to edt2") << "edt1" << int(Qt::Key_Return) << none << "edt2" << 0;
        // The Enter of the number pad is a key of its own and arrives with KeypadModifier, so that
        // modifier must not make it count as a foreign combination.
        QTest::newRow("keypad Enter in edt1 goes to edt2")
            << "edt1" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "edt2" << 0;
        QTest::newRow("Enter in edt2 goes to the combo") << "edt2" << int(Qt::Key_Return) << none << "cbb1" << 0;
        QTest::newRow("Shift+Enter goes back")
            << "edt2" << int(Qt::Key_Return) << int(Qt::ShiftModifier) << "edt1" << 0;
        QTest::newRow("Enter in the combo goes on") << "cbb1" << int(Qt::Key_Return) << none << "dtp1" << 0;
        // Tab inside a date edit steps through year, month and day; Enter has to leave the control
        // at once.
        QTest::newRow("Enter leaves a date edit") << "dtp1" << int(Qt::Key_Return) << none << "mmo1" << 0;
        QTest::newRow("Shift+Enter leaves a date edit back")
            << "dtp1" << int(Qt::Key_Return) << int(Qt::ShiftModifier) << "cbb1" << 0;
        QTest::newRow("multi-line edit keeps Enter") << "mmo1" << int(Qt::Key_Return) << none << "mmo1" << 0;
        // An opted-out edit gets the window's usual handling: the dialog's default button.
        QTest::newRow("opted-out edit keeps Enter") << "scan" << int(Qt::Key_Return) << none << "scan" << 1;
        QTest::newRow("Enter on a button clicks it") << "btn1" << int(Qt::Key_Return) << none << "btn1" << 1;
        // The focus stays, and no click is counted either, because a dialog presses its default
        // button for plain Enter only.
        QTest::newRow("Ctrl+Enter is not ours")
            << "edt1" << int(Qt::Key_Return) << int(Qt::ControlModifier) << "edt1" << 0;
    }
    void enterMovesFocus()
    {
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, focusAfter);
        QFETCH(int, clicks);
        EnterWindow w;
        ui::installEnterAsTab(&w);
        ui::installEnterAsTab(&w); // twice does no harm
        QVERIFY(activate(&w));
        auto *start = w.findChild<QWidget *>(from);
        start->setFocus();
        // Makes sure of the starting point. In the rows where the focus must stay, a wrong start
        // would blur what the key did.
        QCOMPARE(QApplication::focusWidget(), start);
        QTest::keyClick(start, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(QApplication::focusWidget()->objectName(), focusAfter);
        QCOMPARE(w.clicks, clicks);
        // Keeping the focus is not enough for the memo: the key must have arrived as a line break.
        if (from == QLatin1String("mmo1"))
            QCOMPARE(w.findChild<QPlainTextEdit *>("mmo1")->toPlainText(), QStringLiteral("\n"));
    }

    // One control made to move on with Enter, in a window with or without Enter-as-Tab.
    void enterMovesOnFromOneControl_data()
    {
        QTest::addColumn<bool>("enterAsTab");
        QTest::newRow("alone") << false;
        QTest::newRow("with Enter-as-Tab") << true;
    }
    // The memo keeps Enter by default, even under Enter-as-Tab. moveFocusOnEnter must override
    // that for this one control, alike with and without the window-wide behaviour.
    void enterMovesOnFromOneControl()
    {
        QFETCH(bool, enterAsTab);
        EnterWindow w;
        if (enterAsTab)
            ui::installEnterAsTab(&w);
        auto *memo = w.findChild<QPlainTextEdit *>("mmo1");
        ui::moveFocusOnEnter(memo);
        ui::moveFocusOnEnter(memo); // twice does no harm
        QVERIFY(activate(&w));
        memo->setFocus();
        QTest::keyClick(memo, Qt::Key_Return);
        // The neighbours of mmo1 in the tab order are scan after it and dtp1 before it, so Enter
        // lands on scan and Shift+Enter on dtp1.
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("scan"));
        memo->setFocus();
        // Keypad and Shift come together here: the first must be ignored and the second must still
        // turn the direction round.
        QTest::keyClick(memo, Qt::Key_Enter, Qt::KeypadModifier | Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("dtp1"));
        // Neither key may leave a line break behind in the memo or reach the default button.
        QVERIFY(memo->toPlainText().isEmpty());
        QCOMPARE(w.clicks, 0);
        // Other controls keep what they did.
        auto *edt1 = w.findChild<QLineEdit *>("edt1");
        edt1->setFocus();
        QTest::keyClick(edt1, Qt::Key_Return);
        // Without Enter-as-Tab edt1 keeps the focus, which shows that moveFocusOnEnter is bound to
        // the memo and not to its window.
        QCOMPARE(QApplication::focusWidget()->objectName(),
                 enterAsTab ? QStringLiteral("edt2") : QStringLiteral("edt1"));
    }

    // Plain Enter in a line edit would normally press the dialog's default button. Enter-as-Tab
    // has to use the key up before the dialog gets it, without touching the text typed.
    void enterInAnEditDoesNotCloseTheDialog()
    {
        EnterWindow w;
        ui::installEnterAsTab(&w);
        QVERIFY(activate(&w));
        auto *edt1 = w.findChild<QLineEdit *>("edt1");
        edt1->setFocus();
        QTest::keyClicks(edt1, QStringLiteral("12"));
        QTest::keyClick(edt1, Qt::Key_Return);
        QVERIFY(w.isVisible());
        // The sharper of the two checks: btn1 only counts and closes nothing, so a stray Enter
        // would show here even while the window stays open.
        QCOMPARE(w.clicks, 0);
        QCOMPARE(edt1->text(), QStringLiteral("12"));
    }

    // Enter-as-Tab belongs to the window it was installed on. The first window has it and is never
    // shown; the second does not, and its edit must keep the focus.
    void otherWindowsAndGridsKeepEnter()
    {
        EnterWindow with;
        ui::installEnterAsTab(&with);
        EnterWindow without;
        QVERIFY(activate(&without));
        auto *edt1 = without.findChild<QLineEdit *>("edt1");
        edt1->setFocus();
        QTest::keyClick(edt1, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), edt1);

        // A grid inside a window with Enter-as-Tab still gets its Enter (activation).
        QDialog w;
        auto *layout = new QVBoxLayout(&w);
        auto *edit = new QLineEdit(&w);
        auto *table = new QTableWidget(2, 2, &w);
        layout->addWidget(table);
        layout->addWidget(edit);
        ui::installEnterAsTab(&w);
        QVERIFY(activate(&w));
        table->setFocus();
        // Enter activates the current cell; without one there would be nothing to signal.
        table->setCurrentCell(1, 0);
        QSignalSpy activated(table, &QAbstractItemView::activated);
        QTest::keyClick(table, Qt::Key_Return);
        // One activation and an unmoved focus together show that the table, not Enter-as-Tab,
        // handled the key.
        QCOMPARE(activated.size(), 1);
        QCOMPARE(QApplication::focusWidget(), table);
    }

    void numericEdit_data()
    {
        QTest::addColumn<bool>("madeNumeric"); // an existing QLineEdit made numeric, else a NumEdit
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        // A refused key is dropped and typing goes on: "1.2.3" loses its second point and ends as
        // "1.23", "-3,5" loses two characters and ends as "35".
        QTest::newRow("digits and a point") << false << "12.5"
                                            << "12.5";
        QTest::newRow("second point refused") << false << "1.2.3"
                                              << "1.23";
        QTest::newRow("letters refused") << false << "12a3b"
                                         << "123";
        QTest::newRow("minus and comma refused") << false << "-3,5"
                                                 << "35";
        // A number may begin with the point, and no zero is put before it.
        QTest::newRow("leading point") << false << ".75"
                                       << ".75";
        QTest::newRow("blank refused") << false << "1 0"
                                       << "10";
        QTest::newRow("made numeric: second point refused") << true << "9..9"
                                                            << "9.9";
        QTest::newRow("made numeric: letters refused") << true << "x1y"
                                                       << "1";
    }
    // The same rules must hold for a NumEdit and for a plain QLineEdit passed to makeNumeric;
    // `edit` points at the one this row is about.
    void numericEdit()
    {
        QFETCH(bool, madeNumeric);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        QLineEdit plain;
        ui::NumEdit num;
        QLineEdit *edit = &num;
        if (madeNumeric) {
            ui::makeNumeric(&plain);
            edit = &plain;
        }
        QTest::keyClicks(edit, typed);
        QCOMPARE(edit->text(), expected);
    }

    // The filter on typed keys must let Backspace, Delete and the cursor keys through, and it must
    // judge the point by the text as it is now, not by what was typed before.
    void numericEditKeepsEditingKeys()
    {
        ui::NumEdit edit;
        QTest::keyClicks(&edit, QStringLiteral("1.2"));
        // The first Backspace takes the 2, the second the point, which leaves "1".
        QTest::keyClick(&edit, Qt::Key_Backspace);
        QTest::keyClick(&edit, Qt::Key_Backspace);
        QCOMPARE(edit.text(), QStringLiteral("1"));
        QTest::keyClicks(&edit, QStringLiteral(".75")); // the point is free again
        QCOMPARE(edit.text(), QStringLiteral("1.75"));
        QTest::keyClick(&edit, Qt::Key_Home);
        QTest::keyClick(&edit, Qt::Key_Delete);
        QCOMPARE(edit.text(), QStringLiteral(".75"));
        // End and Left put the cursor between 7 and 5, so the 0 lands in the middle and ".75"
        // becomes ".705".
        QTest::keyClick(&edit, Qt::Key_End);
        QTest::keyClick(&edit, Qt::Key_Left);
        QTest::keyClicks(&edit, QStringLiteral("0"));
        QCOMPARE(edit.text(), QStringLiteral(".705"));
    }

    void numericEditRefusesPastedText_data()
    {
        // Pasted text is taken whole or not at all, unlike typing, where only the wrong keys are
        // dropped: "12abc" leaves the edit empty rather than holding 12.
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("after");
        QTest::newRow("number") << ""
                                << "3.5"
                                << "3.5";
        QTest::newRow("text with letters") << ""
                                           << "12abc"
                                           << "";
        // Each part is a valid number, but the joined text "1.5.5" would hold two points, so the
        // check has to look at the result and not at the pasted piece alone.
        QTest::newRow("second point") << "1."
                                      << "5.5"
                                      << "1.";
        // Unicode counts full-width digits as digits too, so a check by character class would let
        // them in; only the plain ones 0 to 9 are accepted.
        QTest::newRow("full-width digits") << ""
                                           << "１２"
                                           << "";
        QTest::newRow("digits appended") << "7"
                                         << "25"
                                         << "725";
    }
    void numericEditRefusesPastedText()
    {
        QFETCH(QString, before);
        QFETCH(QString, pasted);
        QFETCH(QString, after);
        ui::NumEdit edit;
        // The starting text is typed and therefore passes the same filter; it leaves the cursor at
        // the end, where the paste goes.
        QTest::keyClicks(&edit, before);
        QGuiApplication::clipboard()->setText(pasted);
        if (QGuiApplication::clipboard()->text() == pasted)
            edit.paste();
        else
            edit.insert(pasted); // no clipboard on this platform: the same path as paste
        QCOMPARE(edit.text(), after);
    }

    void chartsHoldOneRedSeries()
    {
        QChartView view;
        const QStringList labels = {QStringLiteral("一月"), QStringLiteral("二月"), QStringLiteral("三月")};
        ui::showBars(&view, labels, {10, 25.5, 3}, QStringLiteral("销售额"));
        // The checks after each refresh still use this pointer, so showBars and showLine have to
        // refill the view's chart and not put another in its place.
        QChart *chart = view.chart();
        QCOMPARE(chart->series().size(), 1);
        auto *bars = qobject_cast<QBarSeries *>(chart->series().first());
        QVERIFY(bars);
        QCOMPARE(bars->count(), 1);
        QBarSet *set = bars->barSets().first();
        QCOMPARE(set->count(), 3);
        QCOMPARE(set->at(1), 25.5);
        QCOMPARE(set->color().red() > 150 && set->color().green() < 80 && set->color().blue() < 80, true);
        QCOMPARE(chart->title(), QStringLiteral("销售额"));
        QCOMPARE(chart->axes().size(), 2);

        // A refresh replaces the series and the axes.
        ui::showLine(&view, labels.mid(0, 2), {4, 8}, QStringLiteral("利润"));
        QCOMPARE(chart->series().size(), 1);
        auto *line = qobject_cast<QLineSeries *>(chart->series().first());
        QVERIFY(line);
        QCOMPARE(line->count(), 2);
        // The x value is the index of the label and the y value is the number given: 4 and 8
        // become (0, 4) and (1, 8).
        QCOMPARE(line->at(0), QPointF(0, 4));
        QCOMPARE(line->at(1), QPointF(1, 8));
        QCOMPARE(line->pen().color(), set ? QColor(0xd6, 0x27, 0x28) : QColor());
        // Two again, not four: axes left over from the bars would add up with each refresh.
        QCOMPARE(chart->axes().size(), 2);
        QCOMPARE(chart->title(), QStringLiteral("利润"));

        ui::showBars(&view, {}, {}, QString());
        // Without any data the chart still holds a series with one bar set of no values, so code
        // that reads the first series finds one.
        QCOMPARE(chart->series().size(), 1);
        QCOMPARE(qobject_cast<QBarSeries *>(chart->series().first())->barSets().first()->count(), 0);
    }

    // Bars with colours of their own need another layout than a plain bar chart: a QBarSet has one
    // colour, so each bar becomes a set for itself.
    void chartsColourEachBar()
    {
        QChartView view;
        // Stored colour numbers: red in the low byte, blue in the high one.
        QCOMPARE(ui::colourFromNumber(255), QColor(255, 0, 0));
        QCOMPARE(ui::colourFromNumber(0xff0000), QColor(0, 0, 255));
        // Low byte first: 0x9b is red, 0xc8 green and 0x00 blue.
        QCOMPARE(ui::colourFromNumber(0x00c89b), QColor(0x9b, 0xc8, 0));
        // Only two colours for three bars, so the last bar has to fall back to the default red.
        // 155 fits in the low byte and gives (155, 0, 0).
        const QVector<QColor> colours = {ui::colourFromNumber(255), ui::colourFromNumber(155)};
        ui::showBars(&view, {QStringLiteral("收入"), QStringLiteral("支出"), QStringLiteral("利润")}, {80, -50, 30},
                     colours, QStringLiteral("经营情况"));
        QChart *chart = view.chart();
        QCOMPARE(chart->series().size(), 1);
        // Cast to the common base class, so the check holds whichever kind of bar series is used.
        auto *bars = qobject_cast<QAbstractBarSeries *>(chart->series().first());
        QVERIFY(bars);
        QCOMPARE(bars->count(), 3);
        // Each bar's value stands at its own place only, in its own colour; the third has none
        // given and is red.
        const QList<QBarSet *> sets = bars->barSets();
        // Expected values form a diagonal: set 0 holds 80, 0, 0, set 1 holds 0, -50, 0 and set 2
        // holds 0, 0, 30. The zeros keep each set's bar over its own label.
        const QVector<double> values = {80, -50, 30};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                QCOMPARE(sets[i]->at(j), i == j ? values[i] : 0.0);
        QCOMPARE(sets[0]->color(), QColor(255, 0, 0));
        QCOMPARE(sets[1]->color(), QColor(155, 0, 0));
        QCOMPARE(sets[2]->color(), QColor(0xd6, 0x27, 0x28));
        // The value axis reaches below zero for the negative bar.
        auto *y = qobject_cast<QValueAxis *>(chart->axes(Qt::Vertical).first());
        QVERIFY(y && y->min() <= -50 && y->max() >= 80);
    }

    // Last: it changes the look of the whole application.
    // Every button of every button set, pressed on the real box, gives its own answer: once
    // through the test hook and once on a box that runs modally, as the programs show it.
    void eachButtonGivesItsAnswer_data()
    {
        // An empty `press` stands for a box closed without pressing a button. `texts` lists the
        // captions the whole set must show, whichever button is pressed.
        QTest::addColumn<ui::Buttons>("buttons");
        QTest::addColumn<QString>("press");
        QTest::addColumn<ui::Answer>("expected");
        QTest::addColumn<QStringList>("texts");
        const QStringList ok{QStringLiteral("确定")};
        const QStringList yesNo{QStringLiteral("是"), QStringLiteral("否")};
        const QStringList okCancel{QStringLiteral("确定"), QStringLiteral("取消")};
        const QStringList yesNoCancel{QStringLiteral("是"), QStringLiteral("否"), QStringLiteral("取消")};
        QTest::newRow("Ok 确定") << ui::Buttons::Ok << QStringLiteral("确定") << ui::Answer::Ok << ok;
        // Closing counts as the last answer of the set: Ok where it is the only one, No for YesNo,
        // and Cancel where that is offered.
        QTest::newRow("Ok closed") << ui::Buttons::Ok << QString() << ui::Answer::Ok << ok;
        QTest::newRow("YesNo 是") << ui::Buttons::YesNo << QStringLiteral("是") << ui::Answer::Yes << yesNo;
        QTest::newRow("YesNo 否") << ui::Buttons::YesNo << QStringLiteral("否") << ui::Answer::No << yesNo;
        QTest::newRow("YesNo closed") << ui::Buttons::YesNo << QString() << ui::Answer::No << yesNo;
        QTest::newRow("OkCancel 确定") << ui::Buttons::OkCancel << QStringLiteral("确定") << ui::Answer::Ok << okCancel;
        QTest::newRow("OkCancel 取消") << ui::Buttons::OkCancel << QStringLiteral("取消") << ui::Answer::Cancel
                                       << okCancel;
        QTest::newRow("OkCancel closed") << ui::Buttons::OkCancel << QString() << ui::Answer::Cancel << okCancel;
        QTest::newRow("YesNoCancel 是") << ui::Buttons::YesNoCancel << QStringLiteral("是") << ui::Answer::Yes
                                        << yesNoCancel;
        QTest::newRow("YesNoCancel 否") << ui::Buttons::YesNoCancel << QStringLiteral("否") << ui::Answer::No
                                        << yesNoCancel;
        QTest::newRow("YesNoCancel 取消")
            << ui::Buttons::YesNoCancel << QStringLiteral("取消") << ui::Answer::Cancel << yesNoCancel;
        QTest::newRow("YesNoCancel closed")
            << ui::Buttons::YesNoCancel << QString() << ui::Answer::Cancel << yesNoCancel;
    }

    // Runs each row twice, first with the hook and then on a box in its own event loop, and
    // expects the same answer both ways.
    void eachButtonGivesItsAnswer()
    {
        QFETCH(ui::Buttons, buttons);
        QFETCH(QString, press);
        QFETCH(ui::Answer, expected);
        QFETCH(QStringList, texts);
        auto textsOf = [](const QMessageBox &box) {
            QStringList shown;
            const QList<QAbstractButton *> all = box.buttons();
            for (const QAbstractButton *b : all)
                shown << b->text();
            // Sorted because the order of buttons in a QMessageBox depends on the platform's
            // style; only the set of captions matters.
            shown.sort();
            return shown;
        };
        QStringList sortedTexts = texts;
        sortedTexts.sort();

        // Through the hook: the box as built, a button pressed on it.
        QStringList hookTexts;
        QString caption;
        ui::setMessageHook([&](QMessageBox &box, const ui::Shown &) {
            // Captions and title are copied out while the box exists and compared after the call.
            // With an empty `press` the hook does nothing, and message must still come back with
            // the answer for a closed box.
            hookTexts = textsOf(box);
            caption = box.windowTitle();
            if (!press.isEmpty())
                QVERIFY(testing::pressButton(box, press));
        });
        QCOMPARE(ui::message(nullptr, ui::Icon::Question, QStringLiteral("提示"), QStringLiteral("问题"), buttons),
                 expected);
        // Must be cleared before the second half; otherwise message would answer through the hook
        // again and never run the box.
        ui::setMessageHook({});
        QCOMPARE(hookTexts, sortedTexts);
        QCOMPARE(caption, QStringLiteral("提示"));

        // A box that runs: the button clicked (or Esc) while it is shown.
        QTimer::singleShot(0, [&] {
            // The timer is queued before message is called, since that call blocks. It fires
            // inside the box's own event loop, where the box is the active modal widget.
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            if (press.isEmpty())
                QTest::keyClick(box, Qt::Key_Escape);
            else
                QVERIFY(testing::pressButton(*box, press));
            // Escape does nothing on a box that has no escape button. Without this the box would
            // stay open and message would never return.
            if (box->isVisible()) // no escape button: closed by its title bar
                box->done(0);
        });
        QCOMPARE(ui::message(nullptr, ui::Icon::Question, QStringLiteral("提示"), QStringLiteral("问题"), buttons),
                 expected);
    }

    // The two questions of the programs say yes only for their own yes.
    void questionsSayYesOnlyForTheirYes()
    {
        // The hook captures this by reference, so one hook serves all four questions; it has to be
        // set before each of them.
        QString pressed;
        ui::setMessageHook([&](QMessageBox &box, const ui::Shown &) { testing::pressButton(box, pressed); });
        pressed = QStringLiteral("确定");
        QVERIFY(ui::askOkCancel(nullptr, QStringLiteral("将保存采购进货单，确认吗？")));
        pressed = QStringLiteral("取消");
        QVERIFY(!ui::askOkCancel(nullptr, QStringLiteral("将保存采购进货单，确认吗？")));
        pressed = QStringLiteral("是");
        QVERIFY(ui::askYesNo(nullptr, QStringLiteral("确认吗？")));
        pressed = QStringLiteral("否");
        QVERIFY(!ui::askYesNo(nullptr, QStringLiteral("确认吗？")));
        ui::setMessageHook({});
    }

    void styleMapsFontsAndParses()
    {
        // Qt reports a style sheet it cannot parse as a mere warning. This turns such warnings
        // into failures, and must come before applyStyle to catch those of the sheet itself.
        QTest::failOnWarning(
            QRegularExpression(QStringLiteral("style ?sheet"), QRegularExpression::CaseInsensitiveOption));
        ui::applyStyle(*qApp);
        // Compared without regard to case, because Qt may keep substitute names in lower case.
        QVERIFY(QFont::substitutes(QStringLiteral("黑体"))
                    .contains(QStringLiteral("Noto Sans CJK SC"), Qt::CaseInsensitive));
        QVERIFY(QFont::substitutes(QStringLiteral("宋体"))
                    .contains(QStringLiteral("Noto Serif CJK SC"), Qt::CaseInsensitive));
        QVERIFY(QFont::substitutes(QStringLiteral("Tahoma"))
                    .contains(QStringLiteral("Noto Sans CJK SC"), Qt::CaseInsensitive));
        QCOMPARE(qApp->styleSheet(), QString::fromUtf8(ui::styleSheet()));
        // Which font is really used can be checked only where it is installed; elsewhere the
        // substitution lists above must do.
        if (QFontDatabase::hasFamily(QStringLiteral("Noto Sans CJK SC"))) {
            QCOMPARE(QFontInfo(QFont(QStringLiteral("黑体"))).family(), QStringLiteral("Noto Sans CJK SC"));
            QCOMPARE(QFontInfo(QFont(QStringLiteral("宋体"))).family(), QStringLiteral("Noto Serif CJK SC"));
        }
        // Every styled kind of control polishes without a style sheet complaint.
        QDialog w;
        auto *layout = new QVBoxLayout(&w);
        auto *group = new QGroupBox(QStringLiteral("分组"), &w);
        layout->addWidget(group);
        layout->addWidget(new QLineEdit(&w));
        layout->addWidget(new QComboBox(&w));
        layout->addWidget(new QPushButton(QStringLiteral("确定"), &w));
        layout->addWidget(new QCheckBox(QStringLiteral("横向打印"), &w));
        layout->addWidget(new QTableWidget(3, 3, &w));
        layout->addWidget(new QPlainTextEdit(&w));
        // Style rules are applied when a widget is polished, at the latest when it is first shown,
        // so the window has to be really up before the test ends.
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Grabbing paints every control, so the rules used only while drawing are exercised too.
        QVERIFY(!w.grab().isNull());
    }
};

QTEST_MAIN(TestUi)
#include "tst_ui.moc"
