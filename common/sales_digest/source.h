#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <algorithm>
#include <limits>
#include <sqlite3.h>
#include <string>
#include <string_view>
#include <vector>

// What the digest reads: its sources (the lines tables it packs) and the tables it keeps them
// in, as the layer that knows the shop's columns installed them (see sql_functions.h), and the
// small helpers every part of it shares.
namespace digest
{

struct DigestSource {
    // The name line_totals() takes (the lines' table).
    QString name;
    // 1: grouped by goods item (spid); 2: by goods item and name (spid, spmc).
    int keyParts = 1;
    // The lines whose date d lies in a range: the key column(s), then sl, zje, dj, and for a
    // tagged source lr, the kind (0: the lines line_totals() reads unless asked for all, 1: the
    // others) and the warehouse. It binds :lo (d >= :lo) and :hi; "%1" stands where the
    // comparison of d with :hi goes ("<" or "<=").
    QString lines;
    // The smallest date of a line that is >= :from, or NULL: one row, one column.
    QString firstDateFrom;
    // Whether its lines carry a profit, a kind and a warehouse (see lines).
    bool tagged = false;
};

// A source as the digest's parts use it.
struct Source {
    QByteArray name;
    int keyParts = 1;
    QByteArray halfOpen; // d >= :lo AND d < :hi
    QByteArray closed;   // d >= :lo AND d <= :hi
    QByteArray firstDateFrom;
    bool tagged = false;
};

struct Config {
    QByteArray blocks;
    QByteArray keys;
    QByteArray stamps; // per source (ly) the stamp of its keys' history (stamp)
    std::vector<Source> sources;
};

// The tables and sources installed (see installLineDigest()).
Config &config();

// The source named `name`, or nullptr.
const Source *findSource(std::string_view name);

constexpr double Null = std::numeric_limits<double>::quiet_NaN();

// Compares as the NOCASE collation does (ASCII letters folded).
inline int compareFolded(const char *a, size_t an, const char *b, size_t bn)
{
    const int c = sqlite3_strnicmp(a, b, int(std::min(an, bn)));
    return c != 0 ? c : (an < bn ? -1 : (an > bn ? 1 : 0));
}

// Which of a source's lines a period takes: for a tagged source, the lines of kind 0 alone or
// all, and of every warehouse or of one (NOCASE; a NULL one matches none).
struct Scope {
    bool allKinds = false;
    bool oneWarehouse = false;
    bool warehouseNull = false;
    std::string warehouse;

    bool operator==(const Scope &o) const
    {
        return allKinds == o.allKinds && oneWarehouse == o.oneWarehouse && warehouseNull == o.warehouseNull &&
               warehouse == o.warehouse;
    }
    bool isDefault() const { return !allKinds && !oneWarehouse; }
    // Whether a line of `kind` in the warehouse `ck` (nullptr: NULL) is taken.
    bool takes(int kind, const char *ck, size_t size) const
    {
        if (kind != 0 && !allKinds)
            return false;
        if (!oneWarehouse)
            return true;
        return ck && !warehouseNull && compareFolded(ck, size, warehouse.data(), warehouse.size()) == 0;
    }
};

inline int compareNoCase(const std::string &a, const std::string &b)
{
    return compareFolded(a.data(), a.size(), b.data(), b.size());
}

// The day after `day` (yyyy-MM-dd), or empty when `day` is not a date so written.
std::string nextDay(const std::string &day);

inline double columnOrNull(sqlite3_stmt *s, int column)
{
    return sqlite3_column_type(s, column) == SQLITE_NULL ? Null : sqlite3_column_double(s, column);
}

// A statement finalized when it goes.
struct Statement {
    sqlite3_stmt *s = nullptr;
    Statement() = default;
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    ~Statement() { sqlite3_finalize(s); }
    int prepare(sqlite3 *db, const QByteArray &sql)
    {
        sqlite3_finalize(s);
        s = nullptr;
        return sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &s, nullptr);
    }
    void bindText(const char *name, const std::string &value)
    {
        sqlite3_bind_text(s, sqlite3_bind_parameter_index(s, name), value.data(), int(value.size()), SQLITE_TRANSIENT);
    }
};

// Throws db::Error with the engine's message unless rc is `ok`.
void check(sqlite3 *db, int rc, int ok = SQLITE_OK);

inline std::string_view viewOf(sqlite3_value *v)
{
    const char *text = reinterpret_cast<const char *>(sqlite3_value_text(v));
    return text ? std::string_view(text, size_t(sqlite3_value_bytes(v))) : std::string_view();
}

inline std::string textOf(sqlite3_value *v)
{
    return std::string(viewOf(v));
}

} // namespace digest
