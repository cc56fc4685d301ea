#include "common/sales_digest/sql_functions.h"
#include "common/sales_digest/period.h"
#include "platform/db/sql_functions.h"

#include <mutex>
#include <type_traits>
#include <unordered_map>

namespace digest
{

namespace
{

// ---- line_totals(source, d1, d2) and line_rows(source, d1, d2, key): eponymous table-valued
// functions.

// What a connection gathered last of a period, kept while the period asked is the same and the
// file has not changed: neither its data version (another connection's commit) nor the
// connection's own change count.
template <typename Gathered> struct PeriodCache {
    std::string source, d1, d2;
    Scope scope;
    int dataVersion = -1;
    sqlite3_int64 changes = -1;
    std::shared_ptr<Gathered> value;

    bool holds(sqlite3 *db, std::string_view s, std::string_view from, std::string_view to, const Scope &taken,
               int *version, sqlite3_int64 *count) const
    {
        *version = 0;
        sqlite3_file_control(db, "main", SQLITE_FCNTL_DATA_VERSION, version);
        *count = sqlite3_total_changes64(db);
        return value && source == s && d1 == from && d2 == to && scope == taken && dataVersion == *version &&
               changes == *count;
    }
};

// Room for totals left by connections that closed, for the next connection that gathers a
// period: the packing thread reads the current year once after start, and the first report of
// the program then finds its totals' pages mapped (a year of a busy shop's goods is some 30 MB,
// which the system would otherwise map and clear at the first report). One is kept.
struct SpareTotals {
    std::mutex mutex;
    Room<PeriodTotals::Both> buffer;
};

SpareTotals &spareTotals()
{
    static SpareTotals spare;
    return spare;
}

// Room for what the next period gathers: the storage of `cache` when nothing else reads it;
// else, for totals, the spare room a closed connection left.
template <typename Gathered> auto takeBuffer(PeriodCache<Gathered> &cache)
{
    std::remove_reference_t<decltype(cache.value->storage())> buffer;
    if (cache.value && cache.value.use_count() == 1)
        buffer.swap(cache.value->storage());
    cache.value.reset();
    if constexpr (std::is_same_v<Gathered, PeriodTotals>) {
        if (buffer.capacity() == 0) {
            SpareTotals &spare = spareTotals();
            std::lock_guard<std::mutex> lock(spare.mutex);
            buffer.swap(spare.buffer);
        }
    }
    return buffer;
}

// Leaves the room of a closing connection's totals to the next connection.
void leaveBuffer(PeriodCache<PeriodTotals> &cache)
{
    if (!cache.value || cache.value.use_count() != 1)
        return;
    SpareTotals &spare = spareTotals();
    std::lock_guard<std::mutex> lock(spare.mutex);
    if (cache.value->storage().capacity() > spare.buffer.capacity())
        spare.buffer.swap(cache.value->storage());
    cache.value.reset();
}

// The functions' table: the connection it reads through, and the keys it read last.
struct DigestTable {
    sqlite3_vtab base{};
    sqlite3 *db = nullptr;
    std::unordered_map<std::string, std::shared_ptr<const Keys>> keys;
    PeriodCache<PeriodLines> lines;
    PeriodCache<PeriodTotals> totals;
};

int declare(sqlite3 *db, sqlite3_vtab **out, const char *schema)
{
    const int rc = sqlite3_declare_vtab(db, schema);
    if (rc != SQLITE_OK)
        return rc;
    auto *table = new (std::nothrow) DigestTable;
    if (!table)
        return SQLITE_NOMEM;
    table->db = db;
    *out = &table->base;
    return SQLITE_OK;
}

int disconnect(sqlite3_vtab *table)
{
    sqlite3_free(table->zErrMsg);
    auto *digestTable = reinterpret_cast<DigestTable *>(table);
    leaveBuffer(digestTable->totals);
    delete digestTable;
    return SQLITE_OK;
}

// Takes the `count` hidden arguments, the first at column `first`, all required.
int takeArguments(sqlite3_index_info *info, int first, int count)
{
    int argument[4] = {-1, -1, -1, -1};
    for (int i = 0; i < info->nConstraint; ++i) {
        const auto &c = info->aConstraint[i];
        if (c.iColumn >= first && c.iColumn < first + count && c.op == SQLITE_INDEX_CONSTRAINT_EQ) {
            if (!c.usable)
                return SQLITE_CONSTRAINT;
            argument[c.iColumn - first] = i;
        }
    }
    for (int a = 0; a < count; ++a) {
        if (argument[a] < 0)
            return SQLITE_CONSTRAINT; // the function takes all its arguments
        info->aConstraintUsage[argument[a]].argvIndex = a + 1;
        info->aConstraintUsage[argument[a]].omit = 1;
    }
    return SQLITE_OK;
}

int fail(sqlite3_vtab_cursor *c, int rc, char *message)
{
    sqlite3_free(c->pVtab->zErrMsg);
    c->pVtab->zErrMsg = message;
    return rc;
}

void resultSum(sqlite3_context *context, double sum, sqlite3_int64 count)
{
    if (count == 0)
        sqlite3_result_null(context);
    else
        sqlite3_result_double(context, sum);
}

void resultText(sqlite3_context *context, const KeyPart &part)
{
    if (part.text)
        sqlite3_result_text(context, part.text, part.size, SQLITE_TRANSIENT);
    else
        sqlite3_result_null(context);
}

void resultValue(sqlite3_context *context, double value)
{
    if (std::isnan(value))
        sqlite3_result_null(context);
    else
        sqlite3_result_double(context, value);
}

// The source a function names, with its keys as they are now.
int sourceOf(sqlite3_vtab_cursor *c, sqlite3_value *name, const Source **source, std::shared_ptr<const Keys> *keys)
{
    auto *table = reinterpret_cast<DigestTable *>(c->pVtab);
    const std::string text = textOf(name);
    *source = findSource(text);
    if (!*source)
        return fail(c, SQLITE_ERROR, sqlite3_mprintf("line_totals: no lines named %s", text.c_str()));
    std::shared_ptr<const Keys> &held = table->keys[text];
    const int rc = keysOf(table->db, **source, held);
    if (rc != SQLITE_OK)
        return fail(c, rc, sqlite3_mprintf("%s", sqlite3_errmsg(table->db)));
    *keys = held;
    return SQLITE_OK;
}

template <typename Cursor> int openCursor(sqlite3_vtab *, sqlite3_vtab_cursor **out)
{
    auto *cursor = new (std::nothrow) Cursor;
    if (!cursor)
        return SQLITE_NOMEM;
    *out = &cursor->base;
    return SQLITE_OK;
}

template <typename Cursor> int closeCursor(sqlite3_vtab_cursor *c)
{
    delete reinterpret_cast<Cursor *>(c);
    return SQLITE_OK;
}

// Makes sure `cache` holds the period the arguments (source, d1, d2) name: kept while nothing
// changed, else gathered anew into what make(source, keys) gives (null when it refused the
// source, the cursor's error set). SQLITE_OK, or an error set on the cursor.
template <typename Gathered, typename Make>
int keepPeriod(sqlite3_vtab_cursor *c, sqlite3_value **argv, const Scope &scope, PeriodCache<Gathered> &cache,
               Make &&make)
{
    auto *table = reinterpret_cast<DigestTable *>(c->pVtab);
    int version = 0;
    sqlite3_int64 changes = 0;
    if (cache.holds(table->db, viewOf(argv[0]), viewOf(argv[1]), viewOf(argv[2]), scope, &version, &changes))
        return SQLITE_OK;
    const std::string name = textOf(argv[0]);
    const std::string d1 = textOf(argv[1]);
    const std::string d2 = textOf(argv[2]);
    const Source *source = nullptr;
    std::shared_ptr<const Keys> keys;
    int rc = sourceOf(c, argv[0], &source, &keys);
    if (rc != SQLITE_OK)
        return rc;
    if (!scope.isDefault() && !source->tagged)
        return fail(c, SQLITE_ERROR,
                    sqlite3_mprintf("line_totals: %s have neither kinds nor warehouses", source->name.constData()));
    auto gathered = make(*source, keys);
    cache.value.reset();
    if (!gathered)
        return SQLITE_ERROR;
    if ((rc = gather(table->db, *source, d1, d2, *gathered)) != SQLITE_OK)
        return fail(c, rc, sqlite3_mprintf("%s", sqlite3_errmsg(table->db)));
    gathered->finish();
    cache = {name, d1, d2, scope, version, changes, std::move(gathered)};
    return SQLITE_OK;
}

// line_totals()

enum TotalsColumn { Spid, Spmc, N, Sl, Zje, Djsl, Lrsl, Zn, Zsl, Zzje, Zdjsl, Zlrsl, Lr, Zlr, TotalsArguments };
// The optional arguments after the three required ones (ly, d1, d2): a goods item (k), all the
// kinds of a tagged source's lines (withxt), one warehouse (ck). Their bits in idxNum.
enum TotalsOption { GoodsItem = 1, AllKinds = 2, OneWarehouse = 4, ByProfit = 8 };

struct TotalsCursor {
    sqlite3_vtab_cursor base{};
    std::shared_ptr<const PeriodTotals> totals;
    // The key indexes of the rows left: in totals' rows(), or the one in `single`.
    const uint32_t *at = nullptr;
    const uint32_t *end = nullptr;
    uint32_t single = 0;
};

int totalsConnect(sqlite3 *db, void *, int, const char *const *, sqlite3_vtab **out, char **)
{
    return declare(db, out,
                   "CREATE TABLE x(spid TEXT COLLATE NOCASE, spmc TEXT COLLATE NOCASE, n INTEGER, sl REAL, zje REAL, "
                   "djsl REAL, lrsl REAL, zn INTEGER, zsl REAL, zzje REAL, zdjsl REAL, zlrsl REAL, lr REAL, zlr REAL, "
                   "ly HIDDEN, d1 HIDDEN, d2 HIDDEN, k HIDDEN, withxt HIDDEN, ck HIDDEN)");
}

// The fourth argument, a goods item, is optional: with it, the rows of that goods item only,
// from the period's totals that the connection keeps (a list that goes through the goods and
// asks for each of them). withxt (true: every kind of a tagged source's lines) and ck (one
// warehouse) are optional too, given as constraints (g.withxt = 1, g.ck = :ck).
int totalsBestIndex(sqlite3_vtab *, sqlite3_index_info *info)
{
    const int rc = takeArguments(info, TotalsArguments, 3);
    if (rc != SQLITE_OK)
        return rc;
    info->idxNum = 0;
    int option[3] = {-1, -1, -1};
    for (int i = 0; i < info->nConstraint; ++i) {
        const auto &c = info->aConstraint[i];
        const int o = c.iColumn - (TotalsArguments + 3);
        if (o < 0 || o > 2 || c.op != SQLITE_INDEX_CONSTRAINT_EQ || option[o] >= 0)
            continue;
        if (!c.usable) {
            if (o > 0)
                return SQLITE_CONSTRAINT; // the scope is always taken as an argument
            continue;
        }
        option[o] = i;
    }
    int argument = 4;
    for (int o = 0; o < 3; ++o) {
        if (option[o] < 0)
            continue;
        info->aConstraintUsage[option[o]].argvIndex = argument++;
        info->aConstraintUsage[option[o]].omit = 1;
        info->idxNum |= 1 << o;
    }
    if (info->idxNum & GoodsItem) {
        info->estimatedCost = 10;
        info->estimatedRows = 1;
        return SQLITE_OK;
    }
    // Its rows come in the order of the key; or, asked so, highest profit first (NULL last, as
    // a descending order puts it), equal profits in the order of the key.
    if (info->nOrderBy == 1 && info->aOrderBy[0].iColumn == Spid && !info->aOrderBy[0].desc)
        info->orderByConsumed = 1;
    if (info->nOrderBy >= 1 && info->nOrderBy <= 3 && info->aOrderBy[0].iColumn == Lr && info->aOrderBy[0].desc) {
        bool byKey = true;
        for (int i = 1; i < info->nOrderBy; ++i)
            byKey = byKey && info->aOrderBy[i].iColumn == (i == 1 ? Spid : Spmc) && !info->aOrderBy[i].desc;
        if (byKey) {
            info->orderByConsumed = 1;
            info->idxNum |= ByProfit;
        }
    }
    info->estimatedCost = 100000;
    info->estimatedRows = 10000;
    return SQLITE_OK;
}

int totalsFilter(sqlite3_vtab_cursor *c, int idxNum, const char *, int argc, sqlite3_value **argv)
{
    auto *cursor = reinterpret_cast<TotalsCursor *>(c);
    auto *table = reinterpret_cast<DigestTable *>(c->pVtab);
    cursor->totals.reset();
    cursor->at = cursor->end = nullptr;
    if (argc != 3 + __builtin_popcount(unsigned(idxNum & ~ByProfit)))
        return SQLITE_ERROR;
    Scope scope;
    sqlite3_value *goodsItem = nullptr;
    {
        int a = 3;
        if (idxNum & GoodsItem)
            goodsItem = argv[a++];
        if (idxNum & AllKinds) {
            scope.allKinds = sqlite3_value_type(argv[a]) != SQLITE_NULL && sqlite3_value_int64(argv[a]) != 0;
            ++a;
        }
        if (idxNum & OneWarehouse) {
            scope.oneWarehouse = true;
            scope.warehouseNull = sqlite3_value_type(argv[a]) == SQLITE_NULL;
            scope.warehouse = textOf(argv[a]);
        }
    }
    // BETWEEN NULL takes no line.
    if (sqlite3_value_type(argv[1]) == SQLITE_NULL || sqlite3_value_type(argv[2]) == SQLITE_NULL) {
        const Source *source = nullptr;
        std::shared_ptr<const Keys> keys;
        return sourceOf(c, argv[0], &source, &keys);
    }
    // Asked goods item by goods item, this runs once per goods item: nothing is copied when the
    // period's totals are kept.
    PeriodCache<PeriodTotals> &cache = table->totals;
    const int rc = keepPeriod(c, argv, scope, cache,
                              [&cache, &scope](const Source &source, const std::shared_ptr<const Keys> &keys) {
                                  return std::make_shared<PeriodTotals>(keys, takeBuffer(cache), source.tagged, scope);
                              });
    if (rc != SQLITE_OK)
        return rc;
    cursor->totals = cache.value;
    const PeriodTotals &totals = *cursor->totals;
    if (!goodsItem) {
        const std::vector<uint32_t> &rows = (idxNum & ByProfit) ? totals.rowsByProfit() : totals.rows();
        cursor->at = rows.data();
        cursor->end = cursor->at + rows.size();
        return SQLITE_OK;
    }
    if (sqlite3_value_type(goodsItem) == SQLITE_NULL)
        return SQLITE_OK;
    const std::string_view goods = viewOf(goodsItem);
    const KeyPart item{goods.data(), int(goods.size())};
    if (totals.keys.set.parts() == 1) {
        // The key is the goods item.
        const uint32_t index = totals.find(&item);
        if (index != KeySet::Unused && totals.hasLines(index)) {
            cursor->single = index;
            cursor->at = &cursor->single;
            cursor->end = cursor->at + 1;
        }
        return SQLITE_OK;
    }
    const auto [first, end] = totals.rowsOf(item);
    cursor->at = totals.rows().data() + first;
    cursor->end = totals.rows().data() + end;
    return SQLITE_OK;
}

int totalsNext(sqlite3_vtab_cursor *c)
{
    ++reinterpret_cast<TotalsCursor *>(c)->at;
    return SQLITE_OK;
}

int totalsEof(sqlite3_vtab_cursor *c)
{
    auto *cursor = reinterpret_cast<TotalsCursor *>(c);
    return cursor->at == cursor->end;
}

int totalsColumn(sqlite3_vtab_cursor *c, sqlite3_context *context, int column)
{
    auto *cursor = reinterpret_cast<TotalsCursor *>(c);
    const PeriodTotals &totals = *cursor->totals;
    const uint32_t index = *cursor->at;
    const Totals &t =
        (column >= Zn && column <= Zlrsl) || column == Zlr ? totals.totals[index].positive : totals.totals[index].all;
    switch (column) {
    case Spid:
        resultText(context, totals.part(index, 0));
        break;
    case Spmc:
        if (totals.keys.set.parts() > 1)
            resultText(context, totals.part(index, 1));
        else
            sqlite3_result_null(context);
        break;
    case N:
    case Zn:
        sqlite3_result_int64(context, t.n);
        break;
    case Sl:
    case Zsl:
        resultSum(context, t.sl, t.withQuantity);
        break;
    case Zje:
    case Zzje:
        resultSum(context, t.zje, t.withAmount);
        break;
    case Djsl:
    case Zdjsl:
        sqlite3_result_double(context, t.djsl);
        break;
    case Lrsl:
    case Zlrsl:
        sqlite3_result_double(context, t.lrsl);
        break;
    case Lr:
    case Zlr:
        resultSum(context, t.lr, t.withProfit);
        break;
    default:
        sqlite3_result_null(context);
    }
    return SQLITE_OK;
}

int cursorRowid(sqlite3_vtab_cursor *, sqlite3_int64 *id)
{
    *id = 0;
    return SQLITE_OK;
}

const sqlite3_module TotalsModule = {
    /* iVersion */ 0,
    /* xCreate */ nullptr, // eponymous only
    totalsConnect,
    totalsBestIndex,
    disconnect,
    /* xDestroy */ nullptr,
    openCursor<TotalsCursor>,
    closeCursor<TotalsCursor>,
    totalsFilter,
    totalsNext,
    totalsEof,
    totalsColumn,
    cursorRowid,
};

// line_rows(): the lines of the period of one key (one goods item; NOCASE), as a list reads
// them goods item by goods item. The period's lines are gathered once, at the first key, and
// kept with the connection until the period asked or the file changes.

enum RowsColumn { RowSpid, RowSl, RowZje, RowDj, RowsArguments };

struct RowsCursor {
    sqlite3_vtab_cursor base{};
    std::shared_ptr<const PeriodLines> lines;
    uint32_t at = PeriodLines::None; // the line shown
};

int rowsConnect(sqlite3 *db, void *, int, const char *const *, sqlite3_vtab **out, char **)
{
    return declare(db, out,
                   "CREATE TABLE x(spid TEXT COLLATE NOCASE, sl REAL, zje REAL, dj REAL, "
                   "ly HIDDEN, d1 HIDDEN, d2 HIDDEN, k HIDDEN)");
}

int rowsBestIndex(sqlite3_vtab *, sqlite3_index_info *info)
{
    const int rc = takeArguments(info, RowsArguments, 4);
    if (rc != SQLITE_OK)
        return rc;
    info->estimatedCost = 10;
    info->estimatedRows = 10;
    return SQLITE_OK;
}

int rowsFilter(sqlite3_vtab_cursor *c, int, const char *, int argc, sqlite3_value **argv)
{
    auto *cursor = reinterpret_cast<RowsCursor *>(c);
    auto *table = reinterpret_cast<DigestTable *>(c->pVtab);
    cursor->at = PeriodLines::None;
    if (argc != 4)
        return SQLITE_ERROR;
    if (sqlite3_value_type(argv[1]) == SQLITE_NULL || sqlite3_value_type(argv[2]) == SQLITE_NULL ||
        sqlite3_value_type(argv[3]) == SQLITE_NULL)
        return SQLITE_OK;
    PeriodCache<PeriodLines> &cache = table->lines;
    const int rc =
        keepPeriod(c, argv, Scope{}, cache, [&](const Source &source, const std::shared_ptr<const Keys> &keys) {
            if (source.keyParts != 1) {
                fail(c, SQLITE_ERROR,
                     sqlite3_mprintf("line_rows: %s are grouped by two columns", source.name.constData()));
                return std::shared_ptr<PeriodLines>();
            }
            return std::make_shared<PeriodLines>(keys, takeBuffer(cache));
        });
    if (rc != SQLITE_OK)
        return rc;
    cursor->lines = cache.value;
    const std::string_view key = viewOf(argv[3]);
    const KeyPart part{key.data(), int(key.size())};
    const uint32_t index = cursor->lines->find(&part);
    if (index != KeySet::Unused) {
        cursor->at = cursor->lines->first[index];
    }
    return SQLITE_OK;
}

int rowsNext(sqlite3_vtab_cursor *c)
{
    auto *cursor = reinterpret_cast<RowsCursor *>(c);
    cursor->at = cursor->lines->next[cursor->at];
    return SQLITE_OK;
}

int rowsEof(sqlite3_vtab_cursor *c)
{
    return reinterpret_cast<RowsCursor *>(c)->at == PeriodLines::None;
}

int rowsColumn(sqlite3_vtab_cursor *c, sqlite3_context *context, int column)
{
    auto *cursor = reinterpret_cast<RowsCursor *>(c);
    const Line &line = cursor->lines->lines[cursor->at];
    switch (column) {
    case RowSpid:
        resultText(context, cursor->lines->part(line.key, 0));
        break;
    case RowSl:
        resultValue(context, line.sl);
        break;
    case RowZje:
        resultValue(context, line.zje);
        break;
    case RowDj:
        resultValue(context, line.dj);
        break;
    default:
        sqlite3_result_null(context);
    }
    return SQLITE_OK;
}

const sqlite3_module RowsModule = {
    /* iVersion */ 0,
    /* xCreate */ nullptr, // eponymous only
    rowsConnect,
    rowsBestIndex,
    disconnect,
    /* xDestroy */ nullptr,
    openCursor<RowsCursor>,
    closeCursor<RowsCursor>,
    rowsFilter,
    rowsNext,
    rowsEof,
    rowsColumn,
    cursorRowid,
};

// Registers line_totals() and line_rows() on a new connection.
void registerLineDigest(sqlite3 *db)
{
    if (config().sources.empty())
        return;
    sqlite3_create_module_v2(db, "line_totals", &TotalsModule, nullptr, nullptr);
    sqlite3_create_module_v2(db, "line_rows", &RowsModule, nullptr, nullptr);
}

} // namespace

void installLineDigest(const QString &blocksTable, const QString &keysTable, const QString &stampsTable,
                       const QList<DigestSource> &sources)
{
    Config &c = config();
    c.blocks = blocksTable.toUtf8();
    c.keys = keysTable.toUtf8();
    c.stamps = stampsTable.toUtf8();
    c.sources.clear();
    for (const DigestSource &s : sources)
        c.sources.push_back({s.name.toUtf8(), s.keyParts, s.lines.arg(QLatin1String("<")).toUtf8(),
                             s.lines.arg(QLatin1String("<=")).toUtf8(), s.firstDateFrom.toUtf8(), s.tagged});
    db::addSqlFunctions(registerLineDigest);
}

} // namespace digest
