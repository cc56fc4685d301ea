#pragma once

class QWidget;

// What the main window needs of the login window: its re-login (换班管理) shows the login
// window "身份确认" over it, modal, and a login there opens another main window for that
// operator on top. Defined with the login window, which in turn opens main windows; the main
// window does not know the login window's class.
void showLoginWindow(QWidget *parent);
