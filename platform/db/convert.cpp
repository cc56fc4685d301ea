#include "platform/db/convert.h"
#include "platform/db/error.h"
#include "platform/db/page_memory.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QVector>
#include <sqlite3.h>

namespace db
{

namespace
{

void removeWithCompanions(const QString &path)
{
    for (const char *suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
}

// The source file as a URI with its cipher settings; the key travels apart, bound to ATTACH.
QString sourceUri(const QString &path, const Cipher &cipher)
{
    QString uri = QStringLiteral("file:") +
                  QString::fromLatin1(QUrl::toPercentEncoding(QFileInfo(path).absoluteFilePath(), "/")) +
                  QStringLiteral("?mode=ro");
    if (cipher.scheme == Cipher::Scheme::SqlCipher4)
        uri += QStringLiteral("&cipher=sqlcipher&legacy=4");
    else if (cipher.scheme == Cipher::Scheme::SqlCipher3)
        uri += QStringLiteral("&cipher=sqlcipher&legacy=3");
    return uri;
}

// The key as ATTACH ... KEY takes it: a raw key written x'...', a passphrase as it is, and an
// empty text for a plain file (no key at all would give it the main file's key).
QByteArray attachKey(const Cipher &cipher)
{
    switch (cipher.scheme) {
    case Cipher::Scheme::SqlCipher4:
        if (!isRawKey(cipher.key))
            throw Error(QStringLiteral("数据库密钥应为 64 位十六进制数字。"));
        return "x'" + cipher.key + "'";
    case Cipher::Scheme::SqlCipher3:
        return cipher.key;
    case Cipher::Scheme::Plain:
        break;
    }
    return QByteArray("");
}

QString quoted(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

struct SchemaObject {
    QString type;
    QString name;
    QString sql;
};

QVector<SchemaObject> schemaOf(Connection &c)
{
    Query q(c, QStringLiteral("SELECT type, name, sql FROM source.sqlite_master WHERE sql IS NOT NULL "
                              "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid"));
    q.open();
    QVector<SchemaObject> objects;
    while (q.next())
        objects.append({q.text(QStringLiteral("type")), q.text(QStringLiteral("name")), q.text(QStringLiteral("sql"))});
    return objects;
}

qint64 rowCount(Connection &c, const QString &schema, const QString &table)
{
    return scalar(c, QStringLiteral("SELECT count(*) FROM %1.%2").arg(schema, quoted(table))).toLongLong();
}

bool hasTable(Connection &c, const QString &schema, const QString &table)
{
    return scalar(c,
                  QStringLiteral("SELECT count(*) FROM %1.sqlite_master WHERE type = 'table' AND name = :name")
                      .arg(schema),
                  {{QStringLiteral("name"), table}})
               .toInt() > 0;
}

void copyInto(Connection &target, const QString &source, const Cipher &from, CopyCheck check,
              const Connection::Progress &progress)
{
    exec(target, QStringLiteral("ATTACH :file AS source KEY :key"),
         {{QStringLiteral("file"), sourceUri(source, from)}, {QStringLiteral("key"), attachKey(from)}});
    // A wrong key or a file that is not a database fails at the first read.
    try {
        scalar(target, QStringLiteral("SELECT count(*) FROM source.sqlite_master"));
    } catch (const Error &e) {
        throw Error(QStringLiteral("数据库文件无法读取（口令错误或不是数据库文件）：%1").arg(e.message()), e.code());
    }
    const QVector<SchemaObject> objects = schemaOf(target);

    // Tables and their indexes first, then the rows (into empty tables with the same indexes
    // the engine copies rows and index entries as they are, without sorting or decoding them),
    // then views and triggers (which must not fire while the rows are copied). A virtual table
    // makes its own shadow tables: their rows are copied over the ones it started with.
    QStringList tables;
    QStringList shadowPrefixes;
    for (const SchemaObject &o : objects)
        if (o.type == QLatin1String("table") && o.sql.startsWith(QLatin1String("CREATE VIRTUAL"), Qt::CaseInsensitive))
            shadowPrefixes << o.name + QLatin1Char('_');
    // A table whose name begins with a virtual table's name and '_' (spxx_text_data of
    // spxx_text) is one of its shadow tables.
    const auto isShadow = [&](const QString &name) {
        for (const QString &prefix : shadowPrefixes)
            if (name.startsWith(prefix, Qt::CaseInsensitive))
                return true;
        return false;
    };

    Transaction transaction(target);
    for (const char *type : {"table", "index"})
        for (const SchemaObject &o : objects)
            if (o.type == QLatin1String(type) && !isShadow(o.name))
                target.execScript(o.sql);
    for (const SchemaObject &o : objects) {
        if (o.type != QLatin1String("table") || o.sql.startsWith(QLatin1String("CREATE VIRTUAL"), Qt::CaseInsensitive))
            continue;
        tables << o.name;
    }
    int done = 0;
    for (const QString &table : tables) {
        if (isShadow(table))
            target.execScript(QStringLiteral("DELETE FROM main.%1").arg(quoted(table)));
        target.execScript(QStringLiteral("INSERT INTO main.%1 SELECT * FROM source.%1").arg(quoted(table)));
        if (progress)
            progress(++done, int(tables.size()) + 1);
    }
    // The next numbers of AUTOINCREMENT keys, and the planner's statistics when there are any.
    for (const char *internal : {"sqlite_sequence", "sqlite_stat1"}) {
        const QString name = QLatin1String(internal);
        if (!hasTable(target, QStringLiteral("source"), name))
            continue;
        if (name == QLatin1String("sqlite_stat1") && !hasTable(target, QStringLiteral("main"), name))
            target.execScript(QStringLiteral("ANALYZE main.sqlite_master"));
        target.execScript(QStringLiteral("DELETE FROM main.%1; INSERT INTO main.%1 SELECT * FROM source.%1").arg(name));
    }
    // Views and triggers are never shadow objects, whatever their names begin with.
    for (const char *type : {"view", "trigger"})
        for (const SchemaObject &o : objects)
            if (o.type == QLatin1String(type))
                target.execScript(o.sql);
    for (const char *pragma : {"user_version", "application_id"})
        target.execScript(
            QStringLiteral("PRAGMA main.%1 = %2")
                .arg(QLatin1String(pragma))
                .arg(scalar(target, QStringLiteral("PRAGMA source.%1").arg(QLatin1String(pragma))).toLongLong()));
    transaction.commit();

    // The checks: the engine's own, and every table holds as many rows as in the source.
    if (check == CopyCheck::Full) {
        const QString integrity = scalar(target, QStringLiteral("PRAGMA main.integrity_check(1)")).toString();
        if (integrity != QLatin1String("ok"))
            throw Error(QStringLiteral("转换后的数据库未通过完整性检查：%1").arg(integrity));
    }
    for (const QString &table : tables) {
        const qint64 copied = rowCount(target, QStringLiteral("main"), table);
        const qint64 original = rowCount(target, QStringLiteral("source"), table);
        if (copied != original)
            throw Error(QStringLiteral("转换后表 %1 的行数不符：%2，原有 %3").arg(table).arg(copied).arg(original));
    }
    if (progress)
        progress(int(tables.size()) + 1, int(tables.size()) + 1);
    target.execScript(QStringLiteral("DETACH source"));
}

} // namespace

bool opensWith(const QString &path, const Cipher &cipher)
{
    if (!QFileInfo(path).isFile())
        return false;
    usePageMemory();
    sqlite3 *handle = nullptr;
    bool readable = false;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        try {
            applyCipher(handle, cipher);
            readable =
                sqlite3_exec(handle, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) == SQLITE_OK;
        } catch (const Error &) {
            readable = false;
        }
    }
    sqlite3_close(handle);
    return readable;
}

void copyDatabaseFile(const QString &source, const Cipher &from, const QString &target, const Cipher &to,
                      CopyCheck check, const Connection::Progress &progress)
{
    if (!QFileInfo(source).isFile())
        throw Error(QStringLiteral("文件不存在：%1").arg(source), SQLITE_CANTOPEN);
    std::unique_ptr<Connection> copy = Connection::create(target, to);
    try {
        // The copy is a new file that nobody else opens: no journal while it is written (a
        // failure removes it), a large cache while its indexes are built.
        copy->execScript(QStringLiteral("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF"));
        copy->setCacheSize(256);
        copyInto(*copy, source, from, check, progress);
        copy->execScript(QStringLiteral("PRAGMA synchronous=FULL"));
        if (scalar(*copy, QStringLiteral("PRAGMA journal_mode=WAL")).toString() != QLatin1String("wal"))
            throw Error(QStringLiteral("数据库引擎未能启用预写日志（WAL）模式：%1").arg(target));
        copy.reset();
    } catch (...) {
        copy.reset();
        removeWithCompanions(target);
        throw;
    }
    QFile::remove(target + QStringLiteral("-shm"));
}

QString legacyFileName(const QString &path)
{
    return path + QStringLiteral(".v3");
}

QString convertedPartName(const QString &path)
{
    return path + QStringLiteral(".v4.part");
}

void convertLegacyFile(const QString &path, const QByteArray &passphrase, const QByteArray &newKey)
{
    const Cipher legacy = Cipher::legacy(passphrase);
    if (!QFileInfo(path).isFile())
        throw Error(QStringLiteral("数据库文件不存在：%1").arg(path), SQLITE_CANTOPEN);
    if (!opensWith(path, legacy))
        throw Error(QStringLiteral("数据库文件无法读取（口令错误或不是数据库文件）：%1").arg(path), SQLITE_NOTADB);
    const QString kept = legacyFileName(path);
    if (QFileInfo::exists(kept))
        throw Error(QStringLiteral("旧格式的数据库文件 %1 已存在：请先把它移到别处。").arg(kept));

    // Everything the old file holds moves into the file itself (its write-ahead log would
    // otherwise stay behind under the database's name); this fails while another program has
    // it open.
    {
        Connection old(path, legacy);
        QString mode;
        try {
            mode = scalar(old, QStringLiteral("PRAGMA journal_mode=DELETE")).toString();
        } catch (const Error &e) {
            mode = e.message();
        }
        if (mode != QLatin1String("delete"))
            throw Error(QStringLiteral("数据库正被其他程序使用，请关闭它们后再打开：%1").arg(mode), SQLITE_BUSY);
    }

    const QString part = convertedPartName(path);
    removeWithCompanions(part);
    copyDatabaseFile(path, legacy, part, Cipher::rawKey(newKey), CopyCheck::Full);

    if (!QFile::rename(path, kept)) {
        removeWithCompanions(part);
        throw Error(QStringLiteral("无法改名数据库文件：%1").arg(path));
    }
    if (!QFile::rename(part, path)) {
        QFile::rename(kept, path);
        removeWithCompanions(part);
        throw Error(QStringLiteral("无法改名数据库文件：%1").arg(part));
    }
}

RestorableFile::RestorableFile(const QString &source, const QByteArray &key, const QByteArray &oldPassphrase,
                               const QString &workFolder)
{
    if (opensWith(source, Cipher::rawKey(key))) {
        m_path = source;
        return;
    }
    if (oldPassphrase.isEmpty() || !opensWith(source, Cipher::legacy(oldPassphrase)))
        return;
    m_converted = QDir(workFolder).filePath(QStringLiteral("restore.v4.part"));
    removeWithCompanions(m_converted);
    copyDatabaseFile(source, Cipher::legacy(oldPassphrase), m_converted, Cipher::rawKey(key), CopyCheck::Full);
    m_path = m_converted;
}

RestorableFile::~RestorableFile()
{
    if (!m_converted.isEmpty())
        removeWithCompanions(m_converted);
}

} // namespace db
