/*
 * Builds a small fixed-size dialog in which two ordinary labels act as links. The constructor
 * creates the widgets, takes the link captions from the settings and installs this object as the
 * labels' event filter; each show event sets the version text. A left click on a link reaches
 * eventFilter, which hands it to openWebSite or mailSupport. Both read the settings again, so an
 * address changed after construction is used although the caption still shows the earlier one.
 */
#include "common/ui/about_box.h"
#include "common/ui/webinfo.h"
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

namespace
{

// Draws the logo in code. The 150 by 145 rectangle starts at 4,4 and so leaves 4 pixels free on
// each side of the 158 by 153 picture. The transparent fill comes first because a new pixmap's
// contents are undefined.
QPixmap logoPicture()
{
    QPixmap pixmap(158, 153);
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
    setObjectName(QStringLiteral("aboutme"));
    setWindowTitle(QStringLiteral("关于"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    m_frame = new QGroupBox(this);
    m_frame->setObjectName(QStringLiteral("grp1"));
    m_logo = new QLabel(m_frame);
    m_logo->setObjectName(QStringLiteral("img1"));
    m_logo->setFixedSize(158, 153);
    m_logo->setScaledContents(true);
    m_logo->setPixmap(logoPicture());

    m_productName = new QLabel(QStringLiteral("澄岚电子销售管理系统"), m_frame);
    m_productName->setObjectName(QStringLiteral("lbl3"));
    QFont bold = m_productName->font();
    bold.setBold(true);
    m_productName->setFont(bold);

    // QUrl finds a host only behind a scheme and two slashes. A setting without them gives an
    // empty host, and the caption then shows the whole setting instead of just the host name.
    const QString site = sys::Settings::value(sys::Settings::WebSiteAddress).trimmed();
    const QString host = QUrl(site).host();
    m_webSiteLink =
        linkLabel(QStringLiteral("访问网站：") + (host.isEmpty() ? site : host), QStringLiteral("lbl5"), m_frame);
    m_supportLink =
        linkLabel(QStringLiteral("联系作者：") + sys::Settings::value(sys::Settings::SupportAddress).trimmed(),
                  QStringLiteral("lbl1"), m_frame);
    m_webSiteLink->installEventFilter(this);
    m_supportLink->installEventFilter(this);

    m_wechatName = new QLabel(QStringLiteral("微信公众号：澄岚电子"), m_frame);
    m_wechatName->setObjectName(QStringLiteral("lbl4"));
    m_version = new QLabel(m_frame);
    m_version->setObjectName(QStringLiteral("LblVer"));

    m_backButton = new QPushButton(QStringLiteral("返回"), this);
    m_backButton->setObjectName(QStringLiteral("btn1"));
    connect(m_backButton, &QPushButton::clicked, this, &QDialog::close);

    auto *texts = new QVBoxLayout;
    texts->addWidget(m_productName);
    texts->addStretch();
    texts->addWidget(m_webSiteLink);
    texts->addWidget(m_supportLink);
    texts->addWidget(m_wechatName);
    texts->addWidget(m_version);
    texts->addStretch();
    auto *inner = new QHBoxLayout(m_frame);
    inner->addWidget(m_logo);
    inner->addSpacing(12);
    inner->addLayout(texts, 1);

    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(m_backButton);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(m_frame);
    outer->addLayout(bottom);
    setFixedSize(426, 236);
}

void AboutBox::showEvent(QShowEvent *event)
{
    showVersion();
    QDialog::showEvent(event);
}

void AboutBox::showVersion()
{
    m_version->setText(QStringLiteral("版本：") + shop::GetAppVersion());
}

// A QLabel has no clicked signal, so the release of the left button stands in for it. The type is
// tested before the cast, since other kinds of event arrive here too. Returning true ends the
// handling of a click on a link; everything else goes on to QDialog.
bool AboutBox::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (watched == m_webSiteLink) {
            openWebSite();
            return true;
        }
        if (watched == m_supportLink) {
            mailSupport();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void AboutBox::openWebSite()
{
    sys::Shell::open(sys::Settings::value(sys::Settings::WebSiteAddress));
}

void AboutBox::mailSupport()
{
    // A blank setting would open a mail without a recipient, so the click does nothing then.
    const QString support = sys::Settings::value(sys::Settings::SupportAddress).trimmed();
    if (support.isEmpty())
        return;
    sys::Shell::open(QStringLiteral("mailto:") + support + QStringLiteral("?subject=软件建议或意见!!"));
}
