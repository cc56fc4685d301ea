#pragma once
#include <QDialog>

class QComboBox;

namespace till
{

// The printer settings "打印设置" (Form17): the installed printers and the serial ports, and
// a test of whether a port number is taken. Nothing is stored and nothing reads the boxes: the
// till prints no receipt and drives no cash drawer or customer display.
class PrinterSettingsWindow : public QDialog
{
    Q_OBJECT
  public:
    explicit PrinterSettingsWindow(QWidget *parent = nullptr);

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    void fillLists();
    void testPort();

    bool m_filled = false;
    QComboBox *m_printers; // cbb1
    QComboBox *m_ports;    // cbb2
};

} // namespace till
