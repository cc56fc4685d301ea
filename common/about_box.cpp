/*
 * Builds a fixed-size dialog whose two link labels are plain QLabels. The dialog installs itself
 * as their event filter and turns a left-button release into lbl5Click or lbl1Click, which read
 * the address from the settings again and pass it to the shell. The version text is set each time
 * the dialog is shown, not in the constructor.
 */
#include "common/about_box.h"
#include "common/webinfo.h"
#include "platform/sys/settings.h"
#include "platform/sys/shell.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The pixmap has the same size as img1, so the label's scaling leaves it undistorted. The rounded
// square keeps a margin of 4 pixels on every side: 4 + 150 + 4 = 158 across and 4 + 145 + 4 = 153
// down.
QPixmap logoPicture()
{
    QPixmap pixmap(158, 153);
    // A new QPixmap holds undefined pixels, so it must be filled before painting; transparent lets
    // the dialog show around the round corners.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x3a, 0x6f, 0x8f));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(4, 4, 150, 145), 18, 18);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPixelSize(44);
    f.setBold(true);
    p.setFont(f);
    p.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("POS"));
    return pixmap;
}

// Gives a label the look of a link only; it reacts to clicks once the caller installs an event
// filter on it.
QLabel *linkLabel(const QString &text, const QString &name, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setCursor(Qt::PointingHandCursor);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0x00, 0x66, 0xcc));
    label->setPalette(palette);
    return label;
}

} // namespace

AboutBox::AboutBox(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("关于"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    grp1 = new QGroupBox(this);
    grp1->setObjectName(QStringLiteral("grp1"));
    img1 = new QLabel(grp1);
    img1->setObjectName(QStringLiteral("img1"));
    img1->setFixedSize(158, 153);
    img1->setScaledContents(true);
    img1->setPixmap(logoPicture());

    lbl3 = new QLabel(QStringLiteral("澄岚电子销售管理系统"), grp1);
    lbl3->setObjectName(QStringLiteral("lbl3"));
    QFont bold = lbl3->font();
    bold.setBold(true);
    lbl3->setFont(bold);

    const QString site = sys::Settings::value(sys::Settings::WebSiteAddress).trimmed();
    // An address stored without a scheme is parsed as a path and has an empty host, so the stored
    // text itself is then shown.
    const QString host = QUrl(site).host();
    lbl5 = linkLabel(QStringLiteral("访问网站：") + (host.isEmpty() ? site : host), QStringLiteral("lbl5"), grp1);
    lbl1 = linkLabel(QStringLiteral("联系作者：") + sys::Settings::value(sys::Settings::SupportAddress).trimmed(),
                     QStringLiteral("lbl1"), grp1);
    lbl5->installEventFilter(this);
    lbl1->installEventFilter(this);

    lbl4 = new QLabel(QStringLiteral("微信公众号：澄岚电子"), grp1);
    lbl4->setObjectName(QStringLiteral("lbl4"));
    LblVer = new QLabel(grp1);
    LblVer->setObjectName(QStringLiteral("LblVer"));

    btn1 = new QPushButton(QStringLiteral("返回"), this);
    btn1->setObjectName(QStringLiteral("btn1"));
    connect(btn1, &QPushButton::clicked, this, &AboutBox::btn1Click);

    auto *texts = new QVBoxLayout;
    texts->addWidget(lbl3);
    texts->addStretch();
    texts->addWidget(lbl5);
    texts->addWidget(lbl1);
    texts->addWidget(lbl4);
    texts->addWidget(LblVer);
    texts->addStretch();
    auto *inner = new QHBoxLayout(grp1);
    inner->addWidget(img1);
    inner->addSpacing(12);
    inner->addLayout(texts, 1);

    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(btn1);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(grp1);
    outer->addLayout(bottom);
    setFixedSize(426, 236);
}

void AboutBox::showEvent(QShowEvent *event)
{
    FormShow();
    QDialog::showEvent(event);
}

void AboutBox::FormShow() { LblVer->setText(QStringLiteral("版本：") + shop::GetAppVersion()); }

bool AboutBox::eventFilter(QObject *watched, QEvent *event)
{
    // The type is tested first because the cast to QMouseEvent is valid only for mouse events.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (watched == lbl5) {
            lbl5Click();
            // Returning true ends the handling here, so the label does not receive the release as
            // well.
            return true;
        }
        if (watched == lbl1) {
            lbl1Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void AboutBox::lbl5Click() { sys::Shell::open(sys::Settings::value(sys::Settings::WebSiteAddress)); }

void AboutBox::lbl1Click()
{
    const QString support = sys::Settings::value(sys::Settings::SupportAddress).trimmed();
    // Without a support address the click does nothing, rather than opening a mail with no
    // recipient.
    if (support.isEmpty())
        return;
    sys::Shell::open(QStringLiteral("mailto:") + support + QStringLiteral("?subject=软件建议或意见!!"));
}

void AboutBox::btn1Click() { close(); }
