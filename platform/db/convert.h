#pragma once
#include "platform/db/connection.h"

#include <QString>

namespace db
{

// What copyDatabaseFile checks after copying: the engine's integrity check and the row counts,
// or the row counts alone (a copy of a large file made for comparison only).
enum class CopyCheck { Full, RowCounts };

// Copies the database file `source`, read with `from`, into the new file `target`, written
// with `to`: every table with its rows, then the indexes, views and triggers, in one
// transaction. Then checks the copy (PRAGMA integrity_check unless told otherwise, the same
// row count in every table) and leaves it in write-ahead-log mode. The engine's online backup cannot copy
// between two ciphers (an old-format shop to the current one, an encrypted shop to a plain
// comparison copy); this can. Refuses an existing target; a failure removes what it wrote and
// throws db::Error. The source is only read.
void copyDatabaseFile(const QString &source, const Cipher &from, const QString &target, const Cipher &to,
                      CopyCheck check = CopyCheck::Full, const Connection::Progress &progress = {});

// Whether the file opens with `cipher` (its schema can be read).
bool opensWith(const QString &path, const Cipher &cipher);

// The name the old file keeps after a conversion: `path` + ".v3".
QString legacyFileName(const QString &path);
// The name of the converted copy while it is made and checked: `path` + ".v4.part".
QString convertedPartName(const QString &path);

// Converts the shop file `path` from the SQLCipher 3 scheme with `passphrase` to the current
// scheme with the raw key `newKey`: the copy is made and checked beside it, then the files
// swap so that `path` is the converted file and the old one stays as legacyFileName(path).
// Throws db::Error with `path` as it was when the old file does not open with the passphrase
// or the copy fails its checks. No program may have the file open meanwhile.
void convertLegacyFile(const QString &path, const QByteArray &passphrase, const QByteArray &newKey);

// A file to restore from, in the current format: the file itself when it opens with `key`,
// else, when it is a backup of the old format that opens with `oldPassphrase`, a converted
// copy in `workFolder` that lives as long as this object. path() is empty when it is neither.
class RestorableFile
{
  public:
    RestorableFile(const QString &source, const QByteArray &key, const QByteArray &oldPassphrase,
                   const QString &workFolder);
    ~RestorableFile();
    RestorableFile(const RestorableFile &) = delete;
    RestorableFile &operator=(const RestorableFile &) = delete;

    QString path() const { return m_path; }
    bool converted() const { return !m_converted.isEmpty(); }

  private:
    QString m_path;
    QString m_converted;
};

} // namespace db
