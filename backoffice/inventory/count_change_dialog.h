#pragma once
#include <QDialog>
#include <functional>

// 修改盘点数量 (Form90): a new quantity for one count; `reload` shows the counts again.
class CountChangeDialog : public QDialog
{
    Q_OBJECT
  public:
    struct Count {
        QString spid, spmc, dw, ggxh;
        qint64 ck = 0;
        QString pdsl;
    };
    CountChangeDialog(const Count &count, std::function<void()> reload, QWidget *parent = nullptr);

  private:
    void confirm();

    Count m_count;
    std::function<void()> m_reload;
    class QLineEdit *m_quantity = nullptr;
};
