#pragma once
#include <QByteArray>
#include <QString>

namespace sys {

// The settings kept outside the database, in shop.ini beside the programs (written at
// installation by makedb, mode 0600). Nothing of it is built into the code.
class Settings {
public:
    // Keys of the [shop] section.
    // The database key: 64 hex digits (the raw key of the current format). A shop made before
    // the format change holds its 32-character passphrase here until its first open converts it.
    static constexpr const char *DatabasePassword = "DatabasePassword";
    // The passphrase of the old format, kept after the conversion so that older backups can
    // still be restored.
    static constexpr const char *OldDatabasePassword = "OldDatabasePassword";
    // The key of a conversion in progress, written before the converted file takes the
    // database's place (see common/shop_file.h).
    static constexpr const char *PendingDatabaseKey = "PendingDatabaseKey";
    // The page cache of each program's connection in megabytes (default 64).
    static constexpr const char *CacheSizeMB = "CacheSizeMB";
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
    static void remove(const char *key);
    static QByteArray databaseKey() { return value(DatabasePassword).toUtf8(); }
};

} // namespace sys
