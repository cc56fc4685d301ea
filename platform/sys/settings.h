#pragma once
#include <QByteArray>
#include <QString>

namespace sys
{

// Where a started program found its settings (Settings::useShopFolder).
enum class SettingsSource {
    ShopFolder,          // shop.ini in the shop folder
    MovedIntoShopFolder, // an older shop.ini beside the programs, now moved into the shop folder
    BesidePrograms,      // an older shop.ini beside the programs that could not be moved: read there
    None,                // no shop.ini at all
};

// The settings kept outside the database, in shop.ini in the shop folder (beside data/, the
// folder the programs start in), written at installation by makedb with mode 0600, so that
// rebuilding or replacing the programs never separates a shop from its key. Nothing of it is
// built into the code.
class Settings
{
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

    static QString path(); // the one set, else shop.ini in the current folder
    // Points the settings at `path` (empty: the default); returns the path set before it
    // (empty: the default). Program start, makedb and tests.
    static QString setPath(const QString &path);
    // At the start of a program: points the settings at shop.ini in `shopDir`. Installations
    // made before the key moved to the shop kept shop.ini beside the programs (`programDir`):
    // when the shop folder has none and holds the shop (data/data.mdb), that file is moved
    // into the shop folder, owner-only (0600); when it cannot be moved it is read where it is.
    static SettingsSource useShopFolder(const QString &shopDir, const QString &programDir);
    static QString value(const char *key);
    static void setValue(const char *key, const QString &value);
    static void remove(const char *key);
    static QByteArray databaseKey() { return value(DatabasePassword).toUtf8(); }
};

} // namespace sys
