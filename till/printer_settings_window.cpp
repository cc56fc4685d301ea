/*
 * Builds the printer settings dialog, fills its two lists when it is first shown, and tests the
 * port in the port box. The printer list comes from QPrinterInfo and the port list from
 * QSerialPortInfo. The test takes the port box's text through portNumber() to portInUse(), so it
 * concerns a TCP port number and opens no serial device.
 */
#include "till/printer_settings_window.h"
#include "platform/ui/msg.h"
#include "till/plain_message.h"
#include "till/port_test.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSerialPortInfo>
#include <QVBoxLayout>

namespace till
{

PrinterSettingsWindow::PrinterSettingsWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form17"));
    setWindowTitle(QStringLiteral("打印设置"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    const auto check = [this](const char *name, const QString &text) {
        auto *c = new QCheckBox(text, this);
        c->setObjectName(QLatin1String(name));
        return c;
    };
    const auto edit = [this](const char *name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        return e;
    };
    const auto combo = [this](const char *name, bool editable) {
        auto *c = new QComboBox(this);
        c->setObjectName(QLatin1String(name));
        c->setEditable(editable);
        c->setMinimumWidth(200);
        return c;
    };
    auto *checks = new QHBoxLayout;
    checks->addWidget(check("chk1", QStringLiteral("打印小票")));
    checks->addWidget(check("chk2", QStringLiteral("开启钱箱")));
    checks->addWidget(check("chk3", QStringLiteral("开启客显")));
    m_printers = combo("cbb1", false);
    // Editable, unlike the printer list, so a port number that isn't in the list can be typed for
    // the test.
    m_ports = combo("cbb2", true);
    auto *portTest = new QPushButton(QStringLiteral("端口测试"), this);
    portTest->setObjectName(QStringLiteral("btn1"));
    portTest->setAutoDefault(false);
    auto *port = new QHBoxLayout;
    port->addWidget(m_ports, 1);
    port->addWidget(portTest);

    auto *form = new QFormLayout;
    form->setVerticalSpacing(10);
    form->addRow(QStringLiteral("选择打印机："), m_printers);
    form->addRow(QStringLiteral("打印标题 1 ："), edit("edt1"));
    form->addRow(QStringLiteral("打印标题 2 ："), edit("edt2"));
    form->addRow(QStringLiteral("打印脚注 1 ："), edit("edt3"));
    form->addRow(QStringLiteral("打印脚注 2 ："), edit("edt4"));
    form->addRow(QStringLiteral("行    间   距 ："), edit("edt5"));
    form->addRow(QStringLiteral("显示屏端口："), port);
    form->addRow(QStringLiteral("打印份数  ："), edit("edt6"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 18, 24, 18);
    outer->addLayout(checks);
    outer->addLayout(form);

    connect(portTest, &QPushButton::clicked, this, &PrinterSettingsWindow::testPort);
}

// The lists are filled on the first show only; a dialog shown again keeps the chosen printer and
// the typed port.
void PrinterSettingsWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_filled)
        return;
    m_filled = true;
    fillLists();
}

void PrinterSettingsWindow::fillLists()
{
    m_printers->clear();
    const QStringList printers = QPrinterInfo::availablePrinterNames();
    m_printers->addItems(printers);
    if (!printers.isEmpty()) {
        // indexOf gives -1 when there is no default printer or its name isn't listed; the first
        // printer is then chosen. With no printers the box stays empty.
        const int current = printers.indexOf(QPrinterInfo::defaultPrinterName());
        m_printers->setCurrentIndex(current >= 0 ? current : 0);
    }
    m_ports->clear();
    // Every serial port: no port name of this system begins with "COM".
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        m_ports->addItem(info.portName());
    if (m_ports->count() > 0)
        m_ports->setCurrentIndex(0);
}

// Reads the box's text rather than its index, so a typed entry is handled like a listed one.
// "COM3" tests TCP port 3 and "8080" port 8080; a text that gives no valid number is reported and
// nothing is probed.
void PrinterSettingsWindow::testPort()
{
    const QString text = m_ports->currentText();
    const std::optional<quint16> port = portNumber(text);
    if (!port) {
        ui::error(this, QStringLiteral("“%1”不是有效的端口号。").arg(text));
        return;
    }
    plainMessage(this, portInUse(*port) ? QStringLiteral("该端口已被占用。") : QStringLiteral("该端口可用。"));
}

} // namespace till
