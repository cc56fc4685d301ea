#pragma once
#include "backoffice/app/login_window.h"
#include "backoffice/core/logic/data_module.h"

class QApplication;

// The back office as it starts: the window style, the data module with its connection to
// data/data.mdb under the current directory, the unsaved lines of stopped programs given back
// (lines::giveBackAbandonedLines), then the login window "身份确认", shown: the program's main
// window.
class BackOfficeStart
{
  public:
    explicit BackOfficeStart(QApplication &app);
    LoginWindow &loginWindow() { return m_login; }

  private:
    struct Style {
        explicit Style(QApplication &app);
    } m_style;
    DataModule m_dataModule;
    LoginWindow m_login;
};
