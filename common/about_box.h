#pragma once
#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;

// The about box "关于": product name, version, the maker's web site and a mail link to the
// support contact. Shared by both programs; the opener shows it modally and frees it.
class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(QWidget *parent = nullptr);

    QGroupBox *grp1;
    QLabel *img1;
    QLabel *lbl3;
    QLabel *lbl5;
    QLabel *lbl1;
    QLabel *lbl4;
    QLabel *LblVer;
    QPushButton *btn1;

public Q_SLOTS:
    void lbl5Click();
    void lbl1Click();
    void btn1Click();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow();
};
