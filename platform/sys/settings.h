#pragma once
#include <QByteArray>
#include <QString>

namespace sys {

// The settings kept outside the database, in shop.ini beside the programs (written at
// installation by makedb, mode 0600). Nothing of it is built into the code.
class Settings {
public:
    // Keys of the [shop] section.
    static constexpr const char *DatabasePassword = "DatabasePassword";
    static constexpr const char *InfoFileAddress = "InfoFileAddress";
    static constexpr const char *DownloadPageAddress = "DownloadPageAddress";
    static constexpr const char *HelpVideoAddress = "HelpVideoAddress";
    static constexpr const char *ArticleAddress = "ArticleAddress";
    static constexpr const char *WebSiteAddress = "WebSiteAddress";
    static constexpr const char *SupportAddress = "SupportAddress";

    static QString path();                  // shop.ini beside the program unless set
    static void setPath(const QString &path); // tests and makedb
    static QString value(const char *key);
    static void setValue(const char *key, const QString &value);
    static QByteArray databaseKey() { return value(DatabasePassword).toUtf8(); }
};

} // namespace sys
