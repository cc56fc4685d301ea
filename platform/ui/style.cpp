/*
 * Gives the application its fonts, widget style, palette and style sheet in a single pass. The
 * palette is made from the colour constants, and the sheet repeats the same tones as hex text, so
 * both must be changed together: aqua is 0x2a, 0xa8, 0xbd in the one and #2aa8bd in the other.
 * applyStyle() changes state of the whole application and needs a live QApplication; styleSheet()
 * only hands out the text.
 */
#include "platform/ui/style.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QStyleFactory>

namespace ui
{

namespace
{
// Palette: slate for text and frames, aqua for focus and selection, near-white grounds.
const QColor ground(0xf3, 0xf6, 0xf9);
const QColor base(0xff, 0xff, 0xff);
// The sheet's alternate-background-color for item views, #eef4f7, is this same tone.
const QColor alternate(0xee, 0xf4, 0xf7);
const QColor text(0x2b, 0x36, 0x45);
// Grey for disabled controls and placeholders; the sheet uses it as #8a96a5 in its :disabled
// rules.
const QColor muted(0x8a, 0x96, 0xa5);
const QColor button(0xe6, 0xeb, 0xf1);
const QColor aqua(0x2a, 0xa8, 0xbd);
// A light ground that keeps dark text readable, so HighlightedText stays `text`. The sheet departs
// from it in the edit boxes, which select in aqua with white letters.
const QColor selection(0xc4, 0xea, 0xf0);

// A raw string, so line breaks need no escapes. The order of the rules counts where states
// overlap: a pressed button is also hovered, and :pressed wins its background by standing after
// :hover.
const char *const sheet = R"(
QWidget { color: #2b3645; }
QDialog, QMainWindow { background: #f3f6f9; }
QToolTip { color: #2b3645; background: #ffffff; border: 1px solid #9fb0c2; padding: 3px; }

QPushButton {
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fbfcfd, stop:1 #e3e9f0);
    border: 1px solid #a9b7c6; border-radius: 3px; padding: 4px 14px; min-height: 18px;
}
QPushButton:hover { border-color: #2aa8bd; background: #eef8fa; }
QPushButton:pressed { background: #cfeef3; }
QPushButton:focus { border-color: #2aa8bd; }
QPushButton:default { border: 1px solid #2aa8bd; }
QPushButton:disabled { color: #8a96a5; background: #eef1f4; border-color: #ccd5de; }

QLineEdit, QComboBox, QDateEdit, QDateTimeEdit, QTimeEdit, QTextEdit, QPlainTextEdit {
    background: #ffffff; border: 1px solid #b4c1cf; border-radius: 2px; padding: 2px 4px;
    selection-background-color: #2aa8bd; selection-color: #ffffff;
}
QLineEdit:focus, QComboBox:focus, QDateEdit:focus,
QDateTimeEdit:focus, QTimeEdit:focus, QTextEdit:focus, QPlainTextEdit:focus { border-color: #2aa8bd; }
QLineEdit:read-only { background: #f3f6f9; }
QLineEdit:disabled, QComboBox:disabled, QDateEdit:disabled {
    color: #8a96a5; background: #eef1f4;
}

QGroupBox { border: 1px solid #c5d0db; border-radius: 4px; margin-top: 10px; padding-top: 6px; }
QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 4px; color: #3e5569; }

QTableView, QTreeView, QListView {
    background: #ffffff; alternate-background-color: #eef4f7; border: 1px solid #b4c1cf;
    gridline-color: #d3dce5; selection-background-color: #c4eaf0; selection-color: #1f2a36;
}
QHeaderView::section {
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f7f9fb, stop:1 #e2e8ef);
    color: #2b3645; border: none; border-right: 1px solid #c5d0db; border-bottom: 1px solid #b4c1cf;
    padding: 3px 5px;
}

QTabWidget::pane { border: 1px solid #b4c1cf; background: #ffffff; top: -1px; }
QTabBar::tab {
    background: #e6ebf1; border: 1px solid #b4c1cf; border-bottom: none; padding: 5px 14px; margin-right: 2px;
    border-top-left-radius: 3px; border-top-right-radius: 3px;
}
QTabBar::tab:selected { background: #ffffff; border-top: 2px solid #2aa8bd; }
QTabBar::tab:hover:!selected { background: #eef8fa; }

QMenuBar { background: #f3f6f9; }
QMenuBar::item:selected, QMenu::item:selected { background: #c4eaf0; color: #1f2a36; }
QMenu { background: #ffffff; border: 1px solid #b4c1cf; }
QStatusBar { background: #e6ebf1; border-top: 1px solid #c5d0db; }
QStatusBar::item { border: none; }

QProgressBar { border: 1px solid #b4c1cf; border-radius: 2px; background: #ffffff; text-align: center; }
QProgressBar::chunk { background: #2aa8bd; }
)";
} // namespace

const char *styleSheet()
{
    // The text is static: the pointer stays good and the caller must not free it.
    return sheet;
}

void applyStyle(QApplication &app)
{
    // Fonts first: the style sheet's metrics depend on them.
    QFont::insertSubstitutions(QStringLiteral("黑体"), {QStringLiteral("Noto Sans CJK SC")});
    // Both names of one typeface are mapped, the Chinese and the English, since a window may ask
    // for either; sans goes to sans and serif to serif.
    QFont::insertSubstitutions(QStringLiteral("SimHei"), {QStringLiteral("Noto Sans CJK SC")});
    QFont::insertSubstitutions(QStringLiteral("宋体"), {QStringLiteral("Noto Serif CJK SC")});
    QFont::insertSubstitutions(QStringLiteral("SimSun"), {QStringLiteral("Noto Serif CJK SC")});
    QFont::insertSubstitutions(QStringLiteral("Tahoma"), {QStringLiteral("Noto Sans CJK SC")});
    QFont font = app.font();
    font.setFamilies({QStringLiteral("Noto Sans CJK SC")});
    font.setPointSize(9);
    app.setFont(font);

    // create() gives null when the style is not there, and the current style then stays;
    // setStyle() takes ownership.
    if (QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        app.setStyle(fusion);
    QPalette p;
    p.setColor(QPalette::Window, ground);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, alternate);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, button);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::Highlight, selection);
    p.setColor(QPalette::HighlightedText, text);
    p.setColor(QPalette::Link, aqua);
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, muted);
    // Must follow the two-argument calls above: those set a role for all colour groups and would
    // overwrite the disabled tone.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, muted);
    app.setPalette(p);
    app.setStyleSheet(QString::fromUtf8(sheet));
}

} // namespace ui
