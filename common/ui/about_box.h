#pragma once
#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;

// The about box "关于" (aboutme): product name, version, the maker's web site and a mail link
// to the support contact. Shared by both programs; the opener shows it modally and frees it.
class AboutBox : public QDialog
{
    Q_OBJECT
  public:
    explicit AboutBox(QWidget *parent = nullptr);

  protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void showVersion();
    void openWebSite();
    void mailSupport();

    QGroupBox *m_frame;
    QLabel *m_logo;
    QLabel *m_productName;
    QLabel *m_webSiteLink;
    QLabel *m_supportLink;
    QLabel *m_wechatName;
    QLabel *m_version;
    QPushButton *m_backButton;
};
