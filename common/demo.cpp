#include "common/demo.h"
#include "common/numbers.h"
#include "common/pinyin.h"
#include "common/books/stock_book.h"
#include "platform/db/bulk.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/sys/clock.h"

#include <QDate>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QRandomGenerator>
#include <QString>
#include <QVector>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <thread>

namespace shop
{

namespace
{

// ---- writing rows

// One value of a row: a UTF-8 text (which must outlive the insert), a number or NULL.
struct Value {
    enum Kind { Text, Real, Integer, Null } kind;
    const char *text = nullptr;
    int bytes = 0;
    double real = 0;
    qint64 integer = 0;
    Value(const QByteArray &t) : kind(Text), text(t.constData()), bytes(int(t.size())) {}
    Value(const char *t) : kind(Text), text(t), bytes(int(std::strlen(t))) {}
    Value(double v) : kind(Real), real(v) {}
    Value(int v) : kind(Integer), integer(v) {}
    Value(qint64 v) : kind(Integer), integer(v) {}
    Value(std::nullptr_t) : kind(Null) {}
};

QString insertSql(const char *table, std::initializer_list<const char *> columns)
{
    QStringList names, parameters;
    for (const char *column : columns) {
        names << QLatin1String(column);
        parameters << QLatin1Char(':') + QLatin1String(column);
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(QLatin1String(table), names.join(QLatin1Char(',')), parameters.join(QLatin1Char(',')));
}

void bindRow(db::BulkStatement &statement, std::initializer_list<Value> values)
{
    int position = 0;
    for (const Value &v : values) {
        ++position;
        switch (v.kind) {
        case Value::Text:
            statement.text(position, v.text, v.bytes);
            break;
        case Value::Real:
            statement.real(position, v.real);
            break;
        case Value::Integer:
            statement.integer(position, v.integer);
            break;
        case Value::Null:
            statement.null(position);
            break;
        }
    }
}

// One table the second writer writes: its CREATE TABLE with the indexes kept while writing,
// and the indexes built once its rows are in.
struct SideTable {
    QString name;
    QStringList schema;
    QStringList laterIndexes;
};

// The second writer of the demo. Two cores write it: the first thread makes the documents and
// writes their headers, till lines, stock and totals; the second writes the retail sale lines,
// the statistics, the cash journal and the log rows (about half of the work) into plain files
// of its own, one per table, and builds their indexes on goods codes. Each table then goes into
// the shop in one pass (the engine copies the rows and index entries of identical tables
// without decoding them, several times faster than inserting them), as soon as its indexes are
// built: the first thread copies one table while the second still builds the next one's. The
// files hold made-up demo rows only and are removed at the end.
class SideWriter
{
  public:
    // Each table in a file of its own, `path` + "-" + its name; the indexes are built in the
    // order of `tables`.
    SideWriter(const QString &path, const QList<SideTable> &tables) : m_path(path), m_tables(tables)
    {
        m_ready.assign(size_t(m_tables.size()), false);
        remove();
    }
    ~SideWriter()
    {
        stop();
        remove();
    }

    int tableCount() const { return int(m_tables.size()); }
    const SideTable &table(int index) const { return m_tables[index]; }
    QString path(int table) const { return m_path + QLatin1Char('-') + m_tables[table].name; }

    // A table's insert; all of them are declared before start().
    int declare(const char *table, std::initializer_list<const char *> columns)
    {
        int file = -1;
        for (int t = 0; t < m_tables.size(); ++t)
            if (m_tables[t].name == QLatin1String(table))
                file = t;
        if (file < 0)
            throw db::Error(QStringLiteral("demo: %1 is not written by the second writer").arg(QLatin1String(table)));
        m_inserts << insertSql(table, columns);
        m_columns << int(columns.size());
        m_fileOf << file;
        return int(m_inserts.size()) - 1;
    }

    void start()
    {
        m_thread = std::thread([this] { run(); });
    }

    // Queues one row (the values are copied).
    void add(int table, std::initializer_list<Value> values)
    {
        m_current.tables.append(table);
        for (const Value &v : values) {
            Slot slot{v.kind, 0, v.bytes, v.real, v.integer};
            if (v.kind == Value::Text) {
                slot.offset = int(m_current.text.size());
                m_current.text.append(v.text, v.bytes);
            }
            m_current.values.append(slot);
        }
        if (m_current.tables.size() >= kBatchRows)
            push();
    }

    // No more rows: the second writer builds the later indexes once it has written them.
    void close()
    {
        push();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_closing = true;
        }
        m_changed.notify_all();
    }

    // Waits until the table's file is complete, its rows written and its indexes built; throws
    // what failed.
    void waitFor(int table)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [&] { return m_ready[size_t(table)] || m_error; });
        if (m_error)
            std::rethrow_exception(m_error);
    }

    // Waits until the second writer has ended; throws what failed.
    void finish()
    {
        close();
        if (m_thread.joinable())
            m_thread.join();
        if (m_error)
            std::rethrow_exception(m_error);
    }

  private:
    struct Slot {
        Value::Kind kind;
        int offset;
        int bytes;
        double real;
        qint64 integer;
    };
    struct Batch {
        QVector<int> tables; // one entry per row
        QVector<Slot> values;
        QByteArray text;
    };
    static constexpr int kBatchRows = 4096;
    static constexpr size_t kQueuedBatches = 32;

    void push()
    {
        if (m_current.tables.isEmpty())
            return;
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_queue.size() < kQueuedBatches || m_error; });
        if (m_error)
            std::rethrow_exception(m_error);
        m_queue.push_back(std::move(m_current));
        m_current = Batch();
        lock.unlock();
        m_changed.notify_all();
    }

    void stop()
    {
        if (!m_thread.joinable())
            return;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_closing = true;
            m_queue.clear();
        }
        m_changed.notify_all();
        m_thread.join();
    }

    void remove()
    {
        for (int t = 0; t < m_tables.size(); ++t)
            for (const char *suffix : {"", "-wal", "-shm", "-journal"})
                QFile::remove(path(t) + QLatin1String(suffix));
    }

    void markReady(int table)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_ready[size_t(table)] = true;
        }
        m_changed.notify_all();
    }

    void run()
    {
        try {
            std::vector<std::unique_ptr<db::Connection>> files;
            for (int t = 0; t < m_tables.size(); ++t) {
                auto c = db::Connection::create(path(t), db::Cipher::plain());
                c->execScript(QStringLiteral("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA cache_size=-65536; "
                                             "PRAGMA ignore_check_constraints=ON"));
                for (const QString &sql : m_tables[t].schema)
                    c->execScript(sql);
                c->execScript(QStringLiteral("BEGIN"));
                files.push_back(std::move(c));
            }
            std::vector<std::unique_ptr<db::BulkStatement>> statements;
            for (int i = 0; i < m_inserts.size(); ++i)
                statements.push_back(std::make_unique<db::BulkStatement>(*files[size_t(m_fileOf[i])], m_inserts[i]));
            for (;;) {
                Batch batch;
                {
                    std::unique_lock<std::mutex> lock(m_mutex);
                    m_changed.wait(lock, [this] { return !m_queue.empty() || m_closing; });
                    if (m_queue.empty())
                        break;
                    batch = std::move(m_queue.front());
                    m_queue.pop_front();
                }
                m_changed.notify_all();
                int slot = 0;
                for (int table : std::as_const(batch.tables)) {
                    db::BulkStatement &statement = *statements[size_t(table)];
                    for (int position = 1; position <= m_columns[table]; ++position, ++slot) {
                        const Slot &v = batch.values[slot];
                        switch (v.kind) {
                        case Value::Text:
                            statement.text(position, batch.text.constData() + v.offset, v.bytes);
                            break;
                        case Value::Real:
                            statement.real(position, v.real);
                            break;
                        case Value::Integer:
                            statement.integer(position, v.integer);
                            break;
                        case Value::Null:
                            statement.null(position);
                            break;
                        }
                    }
                    statement.run();
                }
            }
            statements.clear();
            for (const auto &file : files)
                file->execScript(QStringLiteral("COMMIT"));
            for (int t = 0; t < m_tables.size(); ++t)
                if (m_tables[t].laterIndexes.isEmpty())
                    markReady(t);
            for (int t = 0; t < m_tables.size(); ++t) {
                if (m_tables[t].laterIndexes.isEmpty())
                    continue;
                files[size_t(t)]->execScript(QStringLiteral("PRAGMA threads=2"));
                for (const QString &sql : m_tables[t].laterIndexes)
                    files[size_t(t)]->execScript(sql);
                markReady(t);
            }
        } catch (...) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_error = std::current_exception();
        }
        m_changed.notify_all();
    }

    const QString m_path;
    const QList<SideTable> m_tables;
    QStringList m_inserts;
    QVector<int> m_columns;
    QVector<int> m_fileOf; // per insert, its table's file
    Batch m_current;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Batch> m_queue;
    std::vector<bool> m_ready; // per table: its file is complete
    bool m_closing = false;
    std::exception_ptr m_error;
    std::thread m_thread;
};

// An INSERT of the named columns, run once per row with the values in column order. The
// demo writes millions of rows: the statement is prepared once and the values are bound
// without conversion, here or by the second writer.
class Insert
{
  public:
    Insert(db::Connection &c, const char *table, std::initializer_list<const char *> columns)
        : m_columns(int(columns.size())), m_statement(std::make_unique<db::BulkStatement>(c, insertSql(table, columns)))
    {
    }
    Insert(SideWriter &side, const char *table, std::initializer_list<const char *> columns)
        : m_columns(int(columns.size())), m_side(&side), m_table(side.declare(table, columns))
    {
    }

    void add(std::initializer_list<Value> values)
    {
        if (int(values.size()) != m_columns)
            throw db::Error(QStringLiteral("demo: %1 values for %2 columns").arg(values.size()).arg(m_columns));
        if (m_side) {
            m_side->add(m_table, values);
            return;
        }
        bindRow(*m_statement, values);
        m_statement->run();
    }

  private:
    int m_columns;
    std::unique_ptr<db::BulkStatement> m_statement;
    SideWriter *m_side = nullptr;
    int m_table = -1;
};

QByteArray utf8(const QString &s) { return s.toUtf8(); }

double round2(double v) { return std::round(v * 100.0) / 100.0; }

// A money amount as the boxes show it: two decimals.
QByteArray moneyText(double v) { return QByteArray::number(round2(v), 'f', 2); }

qint64 insertNamed(db::Connection &c, const QString &sql, const QVector<QPair<QString, QVariant>> &params)
{
    db::exec(c, sql, params);
    return c.lastInsertId();
}

// ---- names

using Word = const char *;

// Short code of a name (cached: the demo builds many names from few words).
QString initials(const char *word)
{
    static QHash<const char *, QString> cache;
    auto it = cache.find(word);
    if (it == cache.end())
        it = cache.insert(word, GetPinyinInitials(QString::fromUtf8(word)));
    return *it;
}

struct SubCategory {
    Word name;
    const char *unit;
    QVector<Word> products;
};

struct TopCategory {
    Word name;
    QVector<SubCategory> children;
};

const QVector<TopCategory> &categoryWords()
{
    static const QVector<TopCategory> words = {
        {"食品",
         {{"饼干糕点", "包", {"饼干", "面包", "蛋糕", "月饼"}},
          {"方便食品", "袋", {"方便面", "火腿肠", "米粉"}},
          {"糖果", "袋", {"奶糖", "巧克力", "果冻"}}}},
        {"饮料",
         {{"饮用水", "瓶", {"矿泉水", "纯净水", "苏打水"}},
          {"果汁", "瓶", {"橙汁", "苹果汁", "葡萄汁"}},
          {"茶饮", "瓶", {"绿茶", "红茶", "花茶"}}}},
        {"日用品",
         {{"洗护用品", "瓶", {"洗发水", "牙膏", "香皂", "沐浴露"}},
          {"纸品", "包", {"纸巾", "卫生纸", "湿巾"}},
          {"厨具", "个", {"菜刀", "饭碗", "汤勺"}}}},
        {"文具", {{"笔类", "支", {"铅笔", "钢笔", "圆珠笔"}}, {"本册", "本", {"笔记本", "作业本", "便签"}}}},
    };
    return words;
}

const QVector<Word> &brands()
{
    static const QVector<Word> words = {"红星", "金龙", "白云", "东方", "海燕", "绿源", "天山", "华美", "青松", "春风"};
    return words;
}

const QVector<Word> &variants()
{
    static const QVector<Word> words = {"大包", "小包", "家庭装", "礼盒装", "经典款", "特惠装"};
    return words;
}

// EAN-13 barcode from a 12-digit body.
QString ean13(const QString &body)
{
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += (body.at(i).unicode() - '0') * (i % 2 ? 3 : 1);
    return body + QChar(u'0' + (10 - sum % 10) % 10);
}

// ---- the shop

struct Named {
    qint64 id;
    QByteArray name;
};

struct GoodsItem {
    QByteArray id, name, initials, barcode, unit, model;
    qint64 category = 0;
    int supplier = 0; // index into the suppliers
    double purchase = 0, retail = 0, wholesale = 0;
    int sold = 0;      // till lines (spxx.xspl)
    int purchased = 0; // receipt lines (spxx.cgpl)
};

struct Member {
    QByteArray id;
    double rate; // the discount rate of the member's level
};

// Stock of every goods item in one warehouse, with the sums that the ledger rows recompute.
struct Warehouse {
    Named named;
    QVector<double> quantity;
    QVector<double> sold; // kc.xssl
    QVector<char> stocked; // has a kc row
    QVector<int> goods;    // the goods items with a kc row, in the order they got one
    double totalQuantity = 0;
    double totalValue = 0; // sum of cbj * sl

    void move(const GoodsItem &g, int index, double delta)
    {
        quantity[index] += delta;
        totalQuantity += delta;
        totalValue += g.purchase * delta; // the cost price of a demo goods item is its purchase price
    }
};

struct Ledger { // kcjs
    double sl = 0, zje = 0, cgsl = 0, cgje = 0, xssl = 0, xsje = 0, xscb = 0, xslr = 0;
};

struct DayTotals { // tempyyfx
    bool used = false;
    double cgsl = 0, cgje = 0, xssl = 0, xsje = 0, xscb = 0, xslr = 0;
    bool purchased = false; // a purchase set the day's operator
};

// A purchase receipt on credit waiting for its payment voucher.
struct OpenDebt {
    int day;
    QByteArray receipt;
    int supplier;
    int employee;
    double amount;
};

// A restocking receipt whose goods go back to the supplier a few days later, whole or in part.
struct ReturnPlan {
    int day;
    QByteArray receipt;
    int store, supplier;
    QVector<QPair<int, double>> lines; // goods and quantity received
    bool whole;                        // the whole receipt, else some lines in part
};

// A till bill line a customer brings back at the end of the day.
struct ReturnLine {
    int goods;
    double price, quantity, rate, amount;
    QByteArray member, cashier;
    int employee;
};

// The document number pattern of the windows: a prefix and the time formatted by the pattern
// letters yy, yyyy, mm, dd, hh, nn, ss and z (milliseconds without leading zeros).
QByteArray number(const char *prefix, const QDateTime &t, bool fourDigitYear, bool seconds, bool millis)
{
    char buffer[40];
    const QDate d = t.date();
    const QTime time = t.time();
    int n = std::snprintf(buffer, sizeof buffer, "%s%0*d%02d%02d%02d%02d", prefix, fourDigitYear ? 4 : 2,
                          fourDigitYear ? d.year() : d.year() % 100, d.month(), d.day(), time.hour(), time.minute());
    if (seconds)
        n += std::snprintf(buffer + n, sizeof buffer - n, "%02d", time.second());
    if (millis)
        n += std::snprintf(buffer + n, sizeof buffer - n, "%d", time.msec());
    return QByteArray(buffer, n);
}

QByteArray timeText(const QDateTime &t)
{
    char buffer[24];
    const QDate d = t.date();
    const QTime time = t.time();
    const int n = std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", d.year(), d.month(), d.day(),
                                time.hour(), time.minute(), time.second());
    return QByteArray(buffer, n);
}

class Demo
{
  public:
    Demo(db::Connection &c, SideWriter &side, int goodsCount, int years, const DemoProgress &progress)
        : m_c(c), m_side(side), m_goodsCount(goodsCount), m_years(qMax(1, years)), m_progress(progress),
          m_rng(20260315), m_customerRng(20260316)
    {
    }

    // Partners, members and goods, and the statements of the documents.
    void prepare()
    {
        m_today = sys::Clock::today();
        m_first = m_today.addDays(1 - 365 * m_years);
        m_days = int(m_first.daysTo(m_today)) + 1;
        m_admin = utf8(db::scalar(m_c, QStringLiteral("SELECT mc FROM czy WHERE id = '01'")).toString());

        report(0, QStringLiteral("goods and partners"));
        db::Transaction master(m_c);
        makeMasterData();
        makeGoods();
        master.commit();
        prepareStatements();
    }

    // The documents, day by day.
    void writeBusiness()
    {
        for (int day = 0; day < m_days; ++day) {
            if (day % 31 == 0)
                m_c.execScript(QStringLiteral("BEGIN"));
            runDay(day);
            if (day % 31 == 30 || day == m_days - 1) {
                m_c.execScript(QStringLiteral("COMMIT"));
                report(2 + 78 * (day + 1) / m_days, QStringLiteral("business up to %1").arg(date(day).toString(
                                                                                   QStringLiteral("yyyy-MM-dd"))));
            }
        }
        m_inserts.clear();
    }

    // What the saves kept up to date: goods and stock, ledgers, day totals, counters.
    void writeTotals()
    {
        report(80, QStringLiteral("stock, ledgers and totals"));
        db::Transaction totals(m_c);
        // The goods go in without the trigger that adds each to the index of the goods texts:
        // the index is built from all of them at once afterwards, several times faster.
        const QString trigger =
            db::scalar(m_c, QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'spxx_text_insert'")).toString();
        m_c.execScript(QStringLiteral("DROP TRIGGER spxx_text_insert"));
        writeGoodsAndStock();
        m_c.execScript(trigger);
        m_c.execScript(QStringLiteral("INSERT INTO spxx_text (spxx_text) VALUES ('rebuild')"));
        writeCounters();
        totals.commit();
    }

  private:
    void report(int percent, const QString &stage)
    {
        if (m_progress)
            m_progress(percent, stage);
    }

    QDate date(int day) const { return m_first.addDays(day); }
    const QByteArray &dayText(int day)
    {
        if (m_dayTexts.isEmpty()) {
            for (int d = 0; d < m_days; ++d)
                m_dayTexts << utf8(date(d).toString(QStringLiteral("yyyy-MM-dd")));
        }
        return m_dayTexts[day];
    }
    int monthKey(int day) const { return date(day).year() * 12 + date(day).month() - 1; }
    QDateTime at(int day, qint64 msOfDay) const
    {
        return QDateTime(date(day), QTime::fromMSecsSinceStartOfDay(int(msOfDay)));
    }
    Ledger &ledger(int day, int store) { return m_ledger[{monthKey(day), store}]; }
    // A save recomputes the stock quantity and value of its warehouse's month row.
    void recomputeLedger(int day, int store)
    {
        Ledger &row = ledger(day, store);
        row.sl = m_stores[store].totalQuantity;
        row.zje = m_stores[store].totalValue;
    }
    DayTotals &totals(int day)
    {
        m_dayTotals[day].used = true;
        return m_dayTotals[day];
    }

    // ---- master data

    void makeMasterData()
    {
        const qint64 root = db::scalar(m_c, QStringLiteral("SELECT min(id) FROM lb WHERE parentid IS NULL")).toLongLong();
        for (const TopCategory &top : categoryWords()) {
            const qint64 topId =
                insertNamed(m_c, QStringLiteral("INSERT INTO lb (name, jm, parentid) VALUES (:name, :jm, :parent)"),
                            {{"name", QString::fromUtf8(top.name)}, {"jm", initials(top.name)}, {"parent", root}});
            for (const SubCategory &sub : top.children) {
                const qint64 id =
                    insertNamed(m_c, QStringLiteral("INSERT INTO lb (name, jm, parentid) VALUES (:name, :jm, :parent)"),
                                {{"name", QString::fromUtf8(sub.name)}, {"jm", initials(sub.name)}, {"parent", topId}});
                m_leaves.append({id, &sub});
            }
        }
        for (const char *unit : {"个", "包", "袋", "瓶", "支", "本", "盒", "件"})
            db::exec(m_c, QStringLiteral("INSERT INTO dw (dwmc) VALUES (:dw)"), {{"dw", QString::fromUtf8(unit)}});
        for (const char *colour : {"红色", "白色", "黑色", "蓝色"})
            db::exec(m_c, QStringLiteral("INSERT INTO ys (ys) VALUES (:ys)"), {{"ys", QString::fromUtf8(colour)}});
        for (const char *method : {"现金", "转账", "支票"})
            db::exec(m_c, QStringLiteral("INSERT INTO fkfs (fkfs) VALUES (:fkfs)"),
                     {{"fkfs", QString::fromUtf8(method)}});

        // Warehouses: the default one (also the till's) and a second.
        const qint64 mainStore =
            db::scalar(m_c, QStringLiteral("SELECT id FROM ckxx WHERE mrck = 1 ORDER BY id LIMIT 1")).toLongLong();
        m_stores.resize(2);
        m_stores[0].named = {mainStore, utf8(db::scalar(m_c, QStringLiteral("SELECT ckmc FROM ckxx WHERE id = :id"),
                                                        {{"id", mainStore}})
                                                 .toString())};
        m_stores[1].named = {
            insertNamed(m_c, QStringLiteral("INSERT INTO ckxx (ckmc, jm, fzr, mrck, posck) VALUES (:mc, 'FCK', :fzr, 0, 0)"),
                        {{"mc", QStringLiteral("分仓库")}, {"fzr", QStringLiteral("李明")}}),
            "分仓库"};

        const QVector<Word> supplierNames = {"华联商贸公司", "东方食品批发部", "天山饮料公司", "青松日化公司",
                                             "春风文具批发部"};
        for (Word w : supplierNames)
            m_suppliers.append(
                {insertNamed(m_c,
                             QStringLiteral("INSERT INTO ghsxx (ghsmc, jm, lxr, lxdh, lxdz, bz) "
                                            "VALUES (:mc, :jm, :lxr, :dh, :dz, '')"),
                             {{"mc", QString::fromUtf8(w)},
                              {"jm", initials(w)},
                              {"lxr", QStringLiteral("王经理")},
                              {"dh", QStringLiteral("0571-8800%1").arg(m_rng.bounded(1000, 9999))},
                              {"dz", QStringLiteral("城东路%1号").arg(m_rng.bounded(1, 300))}}),
                 w});

        m_customers.append({11, utf8(db::scalar(m_c, QStringLiteral("SELECT khmc FROM khxx WHERE id = 11")).toString())});
        for (Word w : {"阳光超市", "新华便利店", "明珠酒店", "红旗小学", "金桥公司"})
            m_customers.append({insertNamed(m_c,
                                            QStringLiteral("INSERT INTO khxx (khmc, jm, lxr, lxdh, lxdz, bz) "
                                                           "VALUES (:mc, :jm, '', '', '', '')"),
                                            {{"mc", QString::fromUtf8(w)}, {"jm", initials(w)}}),
                                w});

        {
            db::Query q(m_c, QStringLiteral("SELECT id, ygmc FROM ygxx ORDER BY id"));
            q.open();
            while (q.next())
                m_employees.append({q.integer("id"), utf8(q.text("ygmc"))});
        }
        for (Word w : {"张伟", "王芳", "刘洋", "陈静"})
            m_employees.append(
                {insertNamed(m_c,
                             QStringLiteral("INSERT INTO ygxx (ygmc, jm, zw, lxdh, cg, xs, kc) "
                                            "VALUES (:mc, :jm, :zw, :dh, 1, 1, 1)"),
                             {{"mc", QString::fromUtf8(w)},
                              {"jm", initials(w)},
                              {"zw", QStringLiteral("业务员")},
                              {"dh", QStringLiteral("1390000%1").arg(m_rng.bounded(1000, 9999))}}),
                 w});

        // Cashiers of the till (their first login sets their password).
        for (const auto &[id, name] : {std::pair{"02", "王丽"}, std::pair{"03", "赵强"}}) {
            db::exec(m_c, QStringLiteral("INSERT INTO czy (id, mc, zw, mm, pos, gz) VALUES (:id, :mc, '收银员', '', 1, 0)"),
                     {{"id", QString::fromLatin1(id)}, {"mc", QString::fromUtf8(name)}});
            m_cashiers.append(name);
        }

        // Member levels and members: one for every hundred goods, at least twenty.
        db::exec(m_c, QStringLiteral("INSERT INTO hyjbxx (jbid, jbmc, zkl, jfxx, jfsx) VALUES "
                                     "('01', '普通会员', 1, 0, 999), ('02', '银卡会员', 0.95, 1000, 4999), "
                                     "('03', '金卡会员', 0.9, 5000, 999999)"));
        const char *given[] = {"李娜", "赵磊", "孙丽", "周杰", "吴敏", "郑强", "冯雪", "何平", "高峰", "林芳"};
        const char *family[] = {"", "二", "三", "小", "大"};
        const int memberCount = qMax(20, m_goodsCount / 100);
        Insert member(m_c, "hyxx",
                      {"id", "mc", "jb", "zt", "jf", "mm", "dh", "jrrq", "dqrq", "qx", "sj", "sr", "zhje", "zje", "ye",
                       "cs", "cg", "bz"});
        for (int i = 0; i < memberCount; ++i) {
            const int points = m_rng.bounded(0, 8000);
            const char *level = points >= 5000 ? "03" : points >= 1000 ? "02" : "01";
            const QByteArray id = QByteArray::number(880001 + i);
            const QByteArray name = QByteArray(given[i % 10]) + family[(i / 10) % 5] +
                                    (i >= 50 ? QByteArray::number(i / 50) : QByteArray());
            member.add({id, name, level, 1, double(points), "", "1380000" + QByteArray::number(1000 + i % 9000),
                        utf8(m_today.addDays(-m_rng.bounded(30, 700)).toString(QStringLiteral("yyyy-MM-dd"))), "", 0, 0,
                        "", double(m_rng.bounded(0, 50) * 10), 0.0, 0.0, 0, 0, ""});
            m_members.append({id, points >= 5000 ? 0.9 : points >= 1000 ? 0.95 : 1.0});
        }
    }

    void makeGoods()
    {
        m_goods.reserve(m_goodsCount);
        for (int i = 0; i < m_goodsCount; ++i) {
            const Leaf &leaf = m_leaves.at(i % m_leaves.size());
            const Word product = leaf.words->products.at((i / m_leaves.size()) % leaf.words->products.size());
            const Word brand = brands().at(m_rng.bounded(brands().size()));
            const Word variant = variants().at(m_rng.bounded(variants().size()));
            GoodsItem g;
            g.id = QByteArray::number(10000001LL + i);
            g.name = QByteArray(brand) + product + variant;
            g.initials = utf8(initials(brand) + initials(product) + initials(variant));
            g.barcode = utf8(ean13(QStringLiteral("690%1").arg(i, 9, 10, QLatin1Char('0'))));
            g.unit = leaf.words->unit;
            g.model = utf8(QStringLiteral("%1-%2").arg(initials(product)).arg(m_rng.bounded(100, 1000)));
            g.category = leaf.id;
            g.supplier = (i / 7) % m_suppliers.size();
            g.purchase = round2(1 + m_rng.bounded(9900) / 100.0);
            g.retail = round2(g.purchase * 1.3);
            g.wholesale = round2(g.purchase * 1.15);
            m_goods.append(g);
        }
        for (Warehouse &w : m_stores) {
            w.quantity.fill(0, m_goodsCount);
            w.sold.fill(0, m_goodsCount);
            w.stocked.fill(0, m_goodsCount);
        }
    }

    // ---- documents

    void prepareStatements()
    {
        auto insert = [this](const char *name, const char *table, std::initializer_list<const char *> columns) {
            m_inserts.insert(QByteArray(name), std::make_shared<Insert>(m_c, table, columns));
        };
        // The retail sale lines, the statistics, the cash journal and the log go to the second writer.
        auto side = [this](const char *name, const char *table, std::initializer_list<const char *> columns) {
            m_inserts.insert(QByteArray(name), std::make_shared<Insert>(m_side, table, columns));
        };
        insert("jhd", "jhd", {"id", "ghs", "ck", "jhrq", "yfje", "sfje", "yhje", "jbr", "bz", "czy", "bid"});
        insert("jhsp", "jhsp", {"id", "jhid", "spid", "dj", "sl", "zje", "czy"});
        insert("ghsfk", "ghsfk", {"id", "ghs", "fkrq", "fkfs", "fkje", "jbr", "bz", "czy"});
        insert("lsxsd", "lsxsd", {"id", "kh", "ck", "xsrq", "yfje", "sfje", "yhje", "jbr", "bz", "czy", "bid", "hy", "rjid"});
        side("lsxssp", "lsxssp", {"xsid", "spid", "dj", "sl", "zje", "czy", "dzl", "zhje"});
        insert("posxsd", "posxsd", {"id", "hy", "xsrq", "yfje", "sfje", "bz", "czy", "rjid", "jbr"});
        insert("posxssp", "posxssp", {"id", "xsid", "spid", "dj", "sl", "dzl", "zhje", "zje", "czy"});
        insert("hyxsd", "hyxsd", {"id", "hy", "xsrq", "je", "jf", "ye", "bz", "czy", "zh", "ew"});
        insert("hyxssp", "hyxssp", {"id", "xsid", "spid", "dj", "sl", "zje", "czy", "dzl", "zhje"});
        insert("posthd", "posthd", {"id", "hy", "xsrq", "yfje", "sfje", "bz", "czy", "rjid", "jbr"});
        insert("posthsp", "posthsp", {"xsid", "spid", "dj", "xssl", "sl", "zje", "czy", "dzl", "zhje"});
        insert("pfxsd", "pfxsd", {"id", "kh", "ck", "xsrq", "yfje", "sfje", "jbr", "bz", "czy"});
        insert("pfxssp", "pfxssp", {"xsid", "spid", "dj", "sl", "zje", "czy", "dzl", "zhje"});
        insert("crk", "crk", {"id", "rq", "je", "cr", "syy", "czy"});
        insert("thd", "thd", {"id", "ghs", "ck", "thrq", "yfje", "sfje", "jbr", "bz", "czy", "bid"});
        insert("thsp", "thsp", {"thid", "spid", "dj", "zje", "sl", "czy"});
        insert("xsthd", "xsthd", {"id", "kh", "ck", "xsrq", "yfje", "sfje", "jbr", "bz", "czy"});
        insert("xsthsp", "xsthsp", {"xsid", "spid", "dj", "sl", "zje", "czy", "dzl", "zhje"});
        insert("khfk", "khfk", {"id", "kh", "fkrq", "fkfs", "fkje", "jbr", "bz", "czy"});
        side("rz", "rz", {"sj", "czy", "nr"});
        side("tempspbd.cg", "tempspbd", {"rq", "spid", "spmc", "cg", "czy"});
        side("tempspbd.xs", "tempspbd", {"rq", "spid", "spmc", "xs", "czy"});
        side("tempspbd.xt", "tempspbd", {"rq", "spid", "spmc", "xt", "czy"});
        side("tempxsph", "tempxsph",
               {"bz", "djh", "kdrq", "spid", "spmc", "jm", "dw", "dj", "sl", "zje", "lr", "jbr", "czy", "ck", "ywf",
                "ggxh", "ys", "fdbz"});
        side("xjyh", "xjyh", {"rq", "did", "dlx", "je", "jbr", "gkmc", "ckmc", "kmmc", "bz", "zhid"});
        m_payDebt = std::make_unique<db::BulkStatement>(
            m_c, QStringLiteral("UPDATE jhd SET sfje = sfje + :sfje, bz = :bz WHERE id = :id"));
    }

    Insert &to(const char *name) { return *m_inserts[QByteArray(name)]; }

    void runDay(int day)
    {
        m_receiptsToday = 0;
        if (day == 0)
            openingStock();
        payDebts(day);
        restock(day);
        returnToSuppliers(day);
        tillCash(day, true);
        sell(day);
        takeReturns(day);
        customerReturn(day);
        customerReceipt(day);
        tillCash(day, false);
        noteLowStock();
    }

    // The stock the shop started with, bought in on the first day.
    void openingStock()
    {
        QVector<QVector<QPair<int, double>>> lines(m_stores.size());
        for (int i = 0; i < m_goodsCount; ++i) {
            if (i % 10 != 9)
                lines[0].append({i, double(m_rng.bounded(20, 201))});
            if (i % 3 == 0)
                lines[1].append({i, double(m_rng.bounded(10, 101))});
        }
        for (int store = 0; store < m_stores.size(); ++store)
            buy(0, store, lines[store], 250, false);
    }

    // Purchase receipts of one warehouse: the lines grouped by the goods' suppliers, `perReceipt`
    // lines at most in each.
    void buy(int day, int store, const QVector<QPair<int, double>> &lines, int perReceipt, bool allowCredit)
    {
        QVector<QVector<QPair<int, double>>> bySupplier(m_suppliers.size());
        for (const auto &line : lines)
            bySupplier[m_goods[line.first].supplier].append(line);
        for (int supplier = 0; supplier < bySupplier.size(); ++supplier)
            for (int from = 0; from < bySupplier[supplier].size(); from += perReceipt)
                receipt(day, store, supplier, bySupplier[supplier].mid(from, perReceipt), allowCredit);
    }

    void receipt(int day, int store, int supplier, const QVector<QPair<int, double>> &lines, bool allowCredit)
    {
        // Receipt numbers have a resolution of one second: one receipt a second from 07:00.
        const QDateTime time = at(day, 7 * 3600 * 1000LL + 1000LL * m_receiptsToday++);
        const QByteArray id = number("CJ", time, true, true, false);
        const QByteArray &rq = dayText(day);
        const Warehouse &w = m_stores[store];
        const Named &s = m_suppliers[supplier];
        const int employee = m_rng.bounded(int(m_employees.size()));
        const QByteArray &handler = m_employees[employee].name;
        double quantity = 0, amount = 0;
        for (const auto &[index, sl] : lines) {
            GoodsItem &g = m_goods[index];
            const double zje = round2(g.purchase * sl);
            quantity += sl;
            amount += zje;
            to("jhsp").add({++m_receiptLineId, id, g.id, g.purchase, sl, zje, m_admin});
            to("tempspbd.cg").add({rq, g.id, g.name, sl, m_admin});
            to("tempxsph").add({"CJ", id, rq, g.id, g.name, g.initials, g.unit, g.purchase, sl, zje, 0.0, handler,
                                m_admin, w.named.name, s.name, g.model, "", nullptr});
            ++g.purchased;
            Warehouse &target = m_stores[store];
            if (!target.stocked[index]) {
                target.stocked[index] = 1;
                target.goods.append(index);
            }
            target.move(g, index, sl);
        }
        amount = round2(amount);
        // A quarter of the restocking is bought on credit (欠款处理): half paid now, the rest by a
        // payment voucher a few days later. Of the rest, one receipt in ten is paid in whole
        // tens and the supplier grants the difference (优惠处理).
        const bool credit = allowCredit && m_rng.bounded(4) == 0;
        const bool discounted = allowCredit && !credit && m_rng.bounded(10) == 0;
        const double paid = credit ? round2(amount / 2) : discounted ? std::floor(amount / 10) * 10 : amount;
        const double discount =
            stock::headerDiscount(amount, paid,
                                  credit ? stock::Shortfall::Debt
                                         : discounted ? stock::Shortfall::Discount : stock::Shortfall::None)
                .value_or(0);
        to("jhd").add({id, s.id, w.named.id, rq, amount, paid, discount, m_employees[employee].id, "", m_admin, ""});
        to("rz").add({timeText(time), m_admin,
                      QByteArray("增加进货单") + id + ",共" + QByteArray::number(lines.size()) + "种商品"});
        // The cash journal and the cash account move by the money paid.
        to("xjyh").add({rq, id, "采购进货", -paid, handler, s.name, w.named.name, "现金", "", stock::CashAccount});
        m_cash -= paid;
        if (credit && day + 3 < m_days)
            m_debts.append({day + m_rng.bounded(3, 11), id, supplier, employee, round2(amount - paid)});
        // One restocking receipt in twenty goes back to its supplier within days, every other one
        // whole (when the warehouse still holds all of it).
        if (allowCredit && day + 1 < m_days && m_restockReceipts++ % 20 == 0)
            m_returnPlans.append({qMin(m_days - 1, day + m_rng.bounded(1, 4)), id, store, supplier, lines,
                                  m_plannedReturns++ % 2 == 0});
        ++m_supplierReceipts[supplier];
        ++m_employeeReceipts[employee];
        for (int other = 0; other < m_stores.size(); ++other)
            recomputeLedger(day, other);
        Ledger &row = ledger(day, store);
        row.cgsl += quantity;
        row.cgje += amount;
        DayTotals &t = totals(day);
        t.cgsl += quantity;
        t.cgje += amount;
        t.purchased = true;
    }

    void payDebts(int day)
    {
        int voucher = 0;
        for (int i = 0; i < m_debts.size();) {
            const OpenDebt debt = m_debts[i];
            if (debt.day != day) {
                ++i;
                continue;
            }
            m_debts.removeAt(i);
            const QDateTime time = at(day, 7 * 3600 * 1000LL + 1800 * 1000LL + 1000LL * voucher++);
            const QByteArray id = number("GF", time, false, true, true);
            const QByteArray amount = moneyText(debt.amount);
            const Named &s = m_suppliers[debt.supplier];
            const Named &e = m_employees[debt.employee];
            const QByteArray remark = dayText(day) + "我方支付欠款" + amount + "元";
            m_payDebt->real(m_payDebt->parameter(":sfje"), debt.amount)
                .text(m_payDebt->parameter(":bz"), remark)
                .text(m_payDebt->parameter(":id"), debt.receipt)
                .run();
            to("rz").add({timeText(time), m_admin, QByteArray("为采购单") + debt.receipt + "付款" + amount});
            to("xjyh").add({dayText(day), id, "付款单付款", -debt.amount, e.name, s.name, nullptr, "现金", "", stock::CashAccount});
            to("ghsfk").add({id, s.id, dayText(day), "现金", 0.0, e.id,
                             QByteArray("为采购单") + debt.receipt + "付款" + amount + "元", m_admin});
            m_cash -= debt.amount;
            m_supplierPaid[debt.supplier] += debt.amount;
        }
        // Once a month one supplier, in turn, is paid in advance from the cash.
        if (day % 30 == 20 && !m_suppliers.isEmpty()) {
            const int supplier = (day / 30) % m_suppliers.size();
            const double amount = 500.0 * (1 + (day / 30) % 4);
            const QDateTime time = at(day, 7 * 3600 * 1000LL + 1800 * 1000LL + 1000LL * voucher++);
            const QByteArray id = number("GF", time, false, true, true);
            const Named &s = m_suppliers[supplier];
            const Named &e = m_employees[supplier % m_employees.size()];
            to("rz").add({timeText(time), m_admin, QByteArray("供货商付款单") + id + "付款金额:" + moneyText(amount)});
            to("xjyh").add({dayText(day), id, "付款单付款", -amount, e.name, s.name, nullptr, "现金", "预付货款", stock::CashAccount});
            to("ghsfk").add({id, s.id, dayText(day), "现金", amount, e.id, "预付货款", m_admin});
            m_cash -= amount;
            m_supplierPaid[supplier] += amount;
        }
    }

    // Purchase returns as their saves write them: the whole receipt while the warehouse still
    // holds all of its goods, or some of its lines in part. The supplier refunds the amount in
    // cash; the goods leave the warehouse at the price they came in at.
    void returnToSuppliers(int day)
    {
        int returnsToday = 0;
        for (int i = 0; i < m_returnPlans.size();) {
            if (m_returnPlans[i].day != day) {
                ++i;
                continue;
            }
            const ReturnPlan plan = m_returnPlans.takeAt(i);
            Warehouse &w = m_stores[plan.store];
            bool held = true;
            for (const auto &[index, sl] : plan.lines)
                held = held && w.quantity[index] >= sl;
            const bool whole = held && plan.whole;
            QVector<QPair<int, double>> lines;
            if (whole) {
                lines = plan.lines;
            } else {
                for (const auto &[index, sl] : plan.lines) {
                    if (lines.size() == 3 || m_rng.bounded(2) == 0)
                        continue;
                    const double part = qMin(std::floor(w.quantity[index]), std::floor(sl * m_rng.bounded(1, 5) / 10));
                    if (part >= 1)
                        lines.append({index, part});
                }
            }
            if (lines.isEmpty())
                continue;
            const QDateTime time = at(day, 7 * 3600 * 1000LL + 1200 * 1000LL + 1000LL * returnsToday++ + 7);
            const QByteArray id = number("CT", time, false, true, true);
            const QByteArray &rq = dayText(day);
            const Named &s = m_suppliers[plan.supplier];
            const int employee = m_rng.bounded(int(m_employees.size()));
            const QByteArray &handler = m_employees[employee].name;
            double quantity = 0, amount = 0;
            for (const auto &[index, sl] : lines) {
                const GoodsItem &g = m_goods[index];
                const double zje = round2(g.purchase * sl);
                quantity += sl;
                amount += zje;
                to("thsp").add({id, g.id, g.purchase, zje, sl, m_admin});
                to("tempspbd.cg").add({rq, g.id, g.name, -sl, m_admin});
                to("tempxsph").add({"ct", id, rq, g.id, g.name, g.initials, g.unit, g.purchase, -sl, -zje, 0.0,
                                    handler, m_admin, w.named.name, s.name, g.model, nullptr, nullptr});
                w.move(g, index, -sl);
                m_touched[plan.store].append(index);
            }
            amount = round2(amount);
            to("thd").add({id, s.id, w.named.id, rq, -amount, -amount, m_employees[employee].id, "", m_admin,
                           whole ? Value(plan.receipt) : Value(nullptr)});
            to("rz").add({timeText(time), m_admin,
                          QByteArray("增加采购退货单") + id + "共" + QByteArray::number(lines.size()) + "种商品"});
            to("xjyh").add({rq, id, "采购退货", amount, handler, s.name, w.named.name, "现金", "", stock::CashAccount});
            m_cash += amount;
            // The month's row moves by the goods returned; a row not there yet starts from the stock.
            const QPair<int, int> key{monthKey(day), plan.store};
            if (!m_ledger.contains(key)) {
                recomputeLedger(day, plan.store);
            } else {
                Ledger &row = m_ledger[key];
                row.sl -= quantity;
                row.zje -= amount;
            }
            Ledger &row = ledger(day, plan.store);
            row.cgsl -= quantity;
            row.cgje -= amount;
            DayTotals &t = totals(day);
            t.cgsl -= quantity;
            t.cgje -= amount;
            t.purchased = true;
        }
    }

    void restock(int day)
    {
        for (int store = 0; store < m_stores.size(); ++store) {
            if (m_lowStock[store].isEmpty())
                continue;
            QVector<QPair<int, double>> lines;
            for (int index : m_lowStock[store])
                lines.append({index, double(m_rng.bounded(60, 201))});
            m_lowStock[store].clear();
            buy(day, store, lines, 100, true);
        }
    }

    // Goods that ran low today are bought in tomorrow morning.
    void noteLowStock()
    {
        for (int store = 0; store < m_stores.size(); ++store) {
            for (int index : m_touched[store])
                if (m_stores[store].quantity[index] < 5 && !m_lowStock[store].contains(index))
                    m_lowStock[store].append(index);
            m_touched[store].clear();
        }
    }

    // A goods item with stock in the warehouse, popular goods more often; 0 when none is found.
    int pickGoods(int store, double wanted, double *quantity)
    {
        const Warehouse &w = m_stores[store];
        for (int attempt = 0; attempt < 6; ++attempt) {
            const double u = m_rng.generateDouble();
            const int index = w.goods.at(qMin(int(w.goods.size()) - 1, int(w.goods.size() * u * u)));
            if (w.quantity[index] >= 1) {
                *quantity = qMin(wanted, w.quantity[index]);
                return index;
            }
        }
        return -1;
    }

    void sell(int day)
    {
        const QDate d = date(day);
        const double weekend = d.dayOfWeek() >= 6 ? 1.3 : 1.0;
        const double growth = 0.9 + 0.2 * day / m_days;
        const double wanted = demoSaleLinesPerDay(m_goodsCount) * weekend * growth * (0.85 + 0.3 * m_rng.generateDouble());
        int lines = int(wanted);
        if (m_rng.generateDouble() < wanted - lines)
            ++lines;
        // Documents of one to six lines, 3 on average.
        QVector<int> sizes;
        for (int n = 0; n < lines;) {
            const int size = qMin(1 + m_rng.bounded(3) + m_rng.bounded(4), lines - n);
            sizes.append(size);
            n += size;
        }
        // Spread over the opening hours, 08:00 to 21:00, every document at its own millisecond.
        const qint64 open = 8 * 3600 * 1000LL;
        const qint64 step = sizes.isEmpty() ? 0 : 13 * 3600 * 1000LL / sizes.size();
        for (int i = 0; i < sizes.size(); ++i) {
            const QDateTime time = at(day, open + i * step + m_rng.bounded(qMax<qint64>(1, step / 2)));
            const int kind = m_rng.bounded(100);
            if (kind < 85)
                tillBill(day, time, sizes[i]);
            else if (kind < 95)
                retailSale(day, time, sizes[i]);
            else
                wholesaleSale(day, time, sizes[i]);
        }
    }

    struct SaleLine {
        int goods;
        double quantity;
    };

    // `most`: the largest quantity a line asks for.
    QVector<SaleLine> pickLines(int store, int count, int most = 3)
    {
        QVector<SaleLine> lines;
        for (int k = 0; k < count; ++k) {
            double quantity = 0;
            const int index = pickGoods(store, 1 + m_rng.bounded(most), &quantity);
            if (index >= 0) {
                m_stores[store].move(m_goods[index], index, -quantity);
                m_stores[store].sold[index] += quantity;
                m_touched[store].append(index);
                lines.append({index, quantity});
            }
        }
        return lines;
    }

    // A till bill as the checkout saves it.
    void tillBill(int day, const QDateTime &time, int size)
    {
        const int store = 0;
        const QVector<SaleLine> lines = pickLines(store, size);
        if (lines.isEmpty())
            return;
        const QByteArray id = number("XS", time, false, true, true);
        const QByteArray now = timeText(time);
        const QByteArray &rq = dayText(day);
        const QByteArray cashier = m_cashiers[m_rng.bounded(int(m_cashiers.size()))];
        const int employee = m_rng.bounded(int(m_employees.size()));
        const Named &e = m_employees[employee];
        const Warehouse &w = m_stores[store];
        const bool isMember = m_rng.bounded(10) == 0;
        const Member *member = isMember ? &m_members[m_rng.bounded(int(m_members.size()))] : nullptr;
        const double rate = member ? member->rate : 1.0;
        double quantity = 0, total = 0, cost = 0;
        for (const SaleLine &l : lines) {
            GoodsItem &g = m_goods[l.goods];
            // A till line's amount (zhje and zje alike) is rate × price × quantity to the cent.
            const double zhje = shop::roundMoney(rate * g.retail * l.quantity);
            const double rebate = g.retail * rate;
            const qint64 lineId = ++m_tillLineId;
            to("posxssp").add({lineId, id, g.id, g.retail, l.quantity, rate, zhje, zhje, cashier});
            to("lsxssp").add({id, g.id, g.retail, l.quantity, zhje, cashier, rate, zhje});
            if (member)
                to("hyxssp").add({lineId, id, g.id, g.retail, l.quantity, zhje, cashier, rate, zhje});
            to("tempspbd.xs").add({rq, g.id, g.name, l.quantity, cashier});
            to("tempxsph")
                .add({"xs", id, rq, g.id, g.name, g.initials, g.unit, shop::roundMoney(rebate), l.quantity, zhje,
                      shop::roundMoney((rebate - g.purchase) * l.quantity), e.name, cashier, w.named.name, "普通客户",
                      g.model, "", nullptr});
            ++g.sold;
            quantity += l.quantity;
            total += zhje;
            cost += g.purchase * l.quantity;
        }
        total = round2(total);
        // Paid in cash, often a round sum with change.
        const double paid = m_rng.bounded(10) < 6 ? std::ceil(total / 10) * 10 : total;
        to("lsxsd").add({id, 11, w.named.id, rq, total, total, 0.0, e.id, "", cashier, nullptr,
                         member ? Value(member->id) : Value(nullptr), nullptr});
        to("posxsd").add({id, member ? Value(member->id) : Value(nullptr), now, total, paid, "", cashier, "", e.name});
        if (member)
            to("hyxsd").add({id, member->id, now, total, nullptr, nullptr, "", cashier, nullptr, total});
        to("rz").add({now, cashier,
                      QByteArray("增加前台销售单 ") + id + " 共" + QByteArray::number(lines.size()) + "条记录"});
        to("xjyh").add({rq, id, "前台销售", total, e.name, "普通客户", w.named.name, "现金", "", stock::CashAccount});
        m_cash += total;
        // The month and the day take the takings, the cost and the profit T − S alike.
        Ledger &row = ledger(day, store);
        recomputeLedger(day, store);
        row.xssl += quantity;
        row.xsje += total;
        row.xslr += total - cost;
        row.xscb += cost;
        DayTotals &t = totals(day);
        t.xssl += quantity;
        t.xsje += total;
        t.xscb += cost;
        t.xslr += total - cost;
        // One bill in a hundred comes back in part at the end of the day.
        if (m_rng.bounded(100) == 0) {
            const SaleLine &l = lines.first();
            m_returns.append({l.goods, m_goods[l.goods].retail, l.quantity, rate,
                              round2(m_goods[l.goods].retail * l.quantity), member ? member->id : QByteArray(), cashier,
                              employee});
        }
    }

    // A back-office retail sale as its save writes it.
    void retailSale(int day, const QDateTime &time, int size)
    {
        const int store = m_rng.bounded(10) < 7 ? 0 : 1;
        const QVector<SaleLine> lines = pickLines(store, size);
        if (lines.isEmpty())
            return;
        const QByteArray id = number("LS", time, false, true, true);
        const QByteArray &rq = dayText(day);
        const int customer = m_rng.bounded(10) < 8 ? 0 : 1 + m_rng.bounded(int(m_customers.size()) - 1);
        const int employee = m_rng.bounded(int(m_employees.size()));
        const Named &c = m_customers[customer];
        const Named &e = m_employees[employee];
        const Warehouse &w = m_stores[store];
        double quantity = 0, amount = 0, cost = 0, profit = 0;
        for (const SaleLine &l : lines) {
            const GoodsItem &g = m_goods[l.goods];
            const double zje = round2(g.retail * l.quantity);
            to("lsxssp").add({id, g.id, g.retail, l.quantity, zje, m_admin, 1, zje});
            to("tempspbd.xs").add({rq, g.id, g.name, l.quantity, m_admin});
            to("tempxsph").add({"xs", id, rq, g.id, g.name, g.initials, g.unit, g.retail, l.quantity, zje,
                                (g.retail - g.purchase) * l.quantity, e.name, m_admin, w.named.name, c.name, g.model,
                                "", nullptr});
            quantity += l.quantity;
            amount += zje;
            cost += g.purchase * l.quantity;
            profit += (g.retail - g.purchase) * l.quantity;
        }
        amount = round2(amount);
        to("lsxsd").add({id, c.id, w.named.id, rq, amount, amount, nullptr, e.id, "", m_admin, "", nullptr, nullptr});
        bookSale({day, time, store, customer, employee, id, int(lines.size()), quantity, amount, amount, cost, profit});
    }

    // What a retail or wholesale sale's save books besides its document: the log, the money
    // received into the journal and the cash, the counters, the month ledger and the day totals.
    struct BookedSale {
        int day;
        const QDateTime &time;
        int store, customer, employee;
        const QByteArray &id;
        int lineCount;
        double quantity, amount, received, cost, profit;
    };
    void bookSale(const BookedSale &s)
    {
        const Named &c = m_customers[s.customer];
        const Named &e = m_employees[s.employee];
        const Warehouse &w = m_stores[s.store];
        to("rz").add({timeText(s.time), m_admin,
                      QByteArray("增加销售单") + s.id + ",共" + QByteArray::number(s.lineCount) + "种商品."});
        to("xjyh").add({dayText(s.day), s.id, "商品销售", s.received, e.name, c.name, w.named.name, "现金", "", stock::CashAccount});
        m_cash += s.received;
        ++m_customerSales[s.customer];
        ++m_employeeSales[s.employee];
        Ledger &row = ledger(s.day, s.store);
        recomputeLedger(s.day, s.store);
        row.xssl += s.quantity;
        row.xsje += s.amount;
        row.xslr += s.profit;
        row.xscb += s.cost;
        DayTotals &t = totals(s.day);
        t.xssl += s.quantity;
        t.xsje += s.amount;
        t.xscb += s.cost;
        t.xslr += s.profit;
    }

    // A back-office wholesale sale as its save writes it: larger quantities at the wholesale
    // price to a trade customer, now and then partly on credit (the journal and the cash account
    // move by the money received).
    void wholesaleSale(int day, const QDateTime &time, int size)
    {
        const int store = m_rng.bounded(2);
        const QVector<SaleLine> lines = pickLines(store, size, 20);
        if (lines.isEmpty())
            return;
        const QByteArray id = number("PF", time, false, true, true);
        const QByteArray &rq = dayText(day);
        const int customer = 1 + m_rng.bounded(int(m_customers.size()) - 1);
        const int employee = m_rng.bounded(int(m_employees.size()));
        const Named &c = m_customers[customer];
        const Named &e = m_employees[employee];
        const Warehouse &w = m_stores[store];
        double quantity = 0, amount = 0, cost = 0, profit = 0;
        for (const SaleLine &l : lines) {
            const GoodsItem &g = m_goods[l.goods];
            const double zje = round2(g.wholesale * l.quantity);
            to("pfxssp").add({id, g.id, g.wholesale, l.quantity, zje, m_admin, 1, g.wholesale * l.quantity});
            to("tempspbd.xs").add({rq, g.id, g.name, l.quantity, m_admin});
            to("tempxsph").add({"xs", id, rq, g.id, g.name, g.initials, g.unit, g.wholesale, l.quantity, zje,
                                (g.wholesale - g.purchase) * l.quantity, e.name, m_admin, w.named.name, c.name, g.model,
                                "", nullptr});
            quantity += l.quantity;
            amount += zje;
            cost += g.purchase * l.quantity;
            profit += (g.wholesale - g.purchase) * l.quantity;
        }
        amount = round2(amount);
        const double paid = m_rng.bounded(5) == 0 ? round2(amount / 2) : amount;
        to("pfxsd").add({id, c.id, w.named.id, rq, amount, paid, e.id, "", m_admin});
        bookSale({day, time, store, customer, employee, id, int(lines.size()), quantity, amount, paid, cost, profit});
    }

    // The till's cash vouchers: each cashier puts the change float in before opening and takes
    // takings out after closing. They book nothing else.
    void tillCash(int day, bool in)
    {
        for (int k = 0; k < m_cashiers.size(); ++k) {
            const QDateTime time = at(day, (in ? 7 * 3600 + 50 * 60 : 21 * 3600 + 30 * 60) * 1000LL + 60 * 1000LL * k +
                                               m_rng.bounded(1000));
            const double amount = in ? 500.0 : 100.0 * m_rng.bounded(5, 40);
            to("crk").add({number(in ? "RK" : "CK", time, false, true, true), dayText(day), amount, in ? "r" : "c",
                           m_cashiers[k], nullptr});
        }
    }

    // Till returns of the day's bills, after closing time.
    void takeReturns(int day)
    {
        const int store = 0;
        int k = 0;
        for (const ReturnLine &r : std::as_const(m_returns)) {
            const QDateTime time = at(day, 21 * 3600 * 1000LL + 60 * 1000LL * k++ + m_rng.bounded(1000));
            const QByteArray id = number("XT", time, false, false, true);
            const QByteArray now = timeText(time);
            const QByteArray &rq = dayText(day);
            GoodsItem &g = m_goods[r.goods];
            const Named &e = m_employees[r.employee];
            Warehouse &w = m_stores[store];
            const double refund = round2(r.price * r.quantity * r.rate);
            const double cost = g.purchase * r.quantity;
            const double profit = (r.price - g.purchase) * r.quantity;
            to("posthsp").add({id, g.id, r.price, r.quantity, r.quantity, r.amount, r.cashier, r.rate, refund});
            w.move(g, r.goods, r.quantity);
            w.sold[r.goods] -= r.quantity;
            Ledger &row = ledger(day, store);
            recomputeLedger(day, store);
            row.xssl -= r.quantity;
            row.xsje -= refund;
            row.xslr -= profit;
            row.xscb -= cost;
            to("posthd").add({id, r.member.isEmpty() ? Value(nullptr) : Value(r.member), now, -refund, -refund, "",
                              r.cashier, "", e.name});
            to("rz").add({now, r.cashier, QByteArray("增加前台退货单 ") + id + " 共1条记录"});
            to("tempspbd.xt").add({rq, g.id, g.name, r.quantity, r.cashier});
            to("tempxsph").add({"xt", id, rq, g.id, g.name, "", "", r.price, -r.quantity, -refund, -profit, e.name,
                                r.cashier, w.named.name, "", "", "", nullptr});
            DayTotals &t = totals(day);
            t.xssl -= r.quantity;
            t.xsje -= refund;
            t.xscb -= cost;
            t.xslr -= profit;
            to("xjyh").add({rq, id, "前台退货", -refund, e.name, "普通客户", w.named.name, "现金", "前台退货", stock::CashAccount});
            m_cash -= refund;
        }
        m_returns.clear();
    }

    // A back-office line return, on about one day in three, as its save writes it: one to three
    // goods the main store keeps, back at the retail price; now and then less is paid back than
    // the lines' amount, and the journal's rows add up to what was paid back.
    void customerReturn(int day)
    {
        const int store = 0;
        Warehouse &w = m_stores[store];
        if (m_customerRng.bounded(3) != 0 || w.goods.isEmpty())
            return;
        const QDateTime time = at(day, 20 * 3600 * 1000LL + m_customerRng.bounded(1800 * 1000));
        const QByteArray id = number("XT", time, false, true, true);
        const QByteArray &rq = dayText(day);
        const int customer = m_customerRng.bounded(int(m_customers.size()));
        const int employee = m_customerRng.bounded(int(m_employees.size()));
        const Named &c = m_customers[customer];
        const Named &e = m_employees[employee];
        const int size = 1 + m_customerRng.bounded(3);
        double quantity = 0, amount = 0, cost = 0;
        for (int k = 0; k < size; ++k) {
            const int index = w.goods[m_customerRng.bounded(int(w.goods.size()))];
            const GoodsItem &g = m_goods[index];
            const double sl = 1 + m_customerRng.bounded(2);
            const double zje = round2(g.retail * sl);
            to("xsthsp").add({id, g.id, g.retail, sl, zje, m_admin, 1, zje});
            to("tempspbd.xt").add({rq, g.id, g.name, sl, m_admin});
            to("tempxsph").add({"xt", id, rq, g.id, g.name, g.initials, g.unit, g.retail, sl, zje,
                                (g.retail - g.purchase) * sl, e.name, m_admin, w.named.name, c.name, g.model, "",
                                nullptr});
            to("xjyh").add({rq, id, "顾客退货", -zje, e.name, c.name, w.named.name, "现金", "", stock::CashAccount});
            w.move(g, index, sl);
            quantity += sl;
            amount += zje;
            cost += g.purchase * sl;
        }
        amount = round2(amount);
        const double refund = m_customerRng.bounded(4) == 0 ? round2(std::floor(amount)) : amount;
        if (refund != amount)
            to("xjyh").add({rq, id, "顾客退货", round2(amount - refund), e.name, c.name, w.named.name, "现金", "", stock::CashAccount});
        to("xsthd").add({id, c.id, w.named.id, rq, -amount, -refund, e.id, "", m_admin});
        to("rz").add({timeText(time), m_admin,
                      QByteArray("增加销售退货单") + id + "共" + QByteArray::number(size) + "种商品"});
        m_cash -= refund;
        ++m_employeeSales[employee];
        Ledger &row = ledger(day, store);
        recomputeLedger(day, store);
        row.xssl -= quantity;
        row.xsje -= amount;
        row.xslr -= amount - cost;
        row.xscb -= cost;
        DayTotals &t = totals(day);
        t.xssl -= quantity;
        t.xsje -= amount;
        t.xscb -= cost;
        t.xslr -= amount - cost;
    }

    // A receipt voucher of a trade customer, on about one day in five, into the cash account.
    void customerReceipt(int day)
    {
        if (m_customers.size() < 2 || m_customerRng.bounded(5) != 0)
            return;
        const QDateTime time = at(day, 20 * 3600 * 1000LL + 1800 * 1000LL + m_customerRng.bounded(1800 * 1000));
        const QByteArray id = number("KF", time, false, true, true);
        const int customer = 1 + m_customerRng.bounded(int(m_customers.size()) - 1);
        const int employee = m_customerRng.bounded(int(m_employees.size()));
        const Named &c = m_customers[customer];
        const Named &e = m_employees[employee];
        const double amount = 50.0 * (1 + m_customerRng.bounded(20));
        const QByteArray text = QByteArray::number(amount, 'f', 0);
        to("khfk").add({id, c.id, dayText(day), "现金", amount, e.id, "", m_admin});
        to("rz").add({timeText(time), m_admin, QByteArray("新增付款单") + id + "付款金额：" + text + "元"});
        to("xjyh").add({dayText(day), id, "收款单收款", amount, e.name, c.name, nullptr, "现金", "", stock::CashAccount});
        m_cash += amount;
        m_customerPaid[customer] += amount;
    }

    // ---- the figures the saves keep up to date

    void writeGoodsAndStock()
    {
        Insert goods(m_c, "spxx",
                     {"id", "lbid", "spmc", "tm", "jm", "dw", "ggxh", "ys", "jj", "sj", "pf", "zdkc", "sccs", "bz", "kc",
                      "scjj", "zhghs", "xspl", "cgpl"});
        for (int i = 0; i < m_goodsCount; ++i) {
            const GoodsItem &g = m_goods[i];
            double total = 0;
            for (const Warehouse &w : std::as_const(m_stores))
                total += w.quantity[i];
            goods.add({g.id, g.category, g.name, g.barcode, g.initials, g.unit, g.model, "", g.purchase, g.retail,
                       g.wholesale, 5.0, g.name.left(6) + "公司", "", total, 0.0, m_suppliers[g.supplier].id, g.sold,
                       g.purchased});
        }
        Insert stock(m_c, "kc", {"spid", "ck", "sl", "cbj", "xssl"});
        for (const Warehouse &w : std::as_const(m_stores))
            for (int index : w.goods)
                stock.add({m_goods[index].id, w.named.id, w.quantity[index], m_goods[index].purchase, w.sold[index]});
    }

    void writeCounters()
    {
        Insert month(m_c, "kcjs", {"rq", "ck", "sl", "zje", "cgsl", "cgje", "xssl", "xsje", "xscb", "xslr"});
        for (auto it = m_ledger.cbegin(); it != m_ledger.cend(); ++it) {
            const int key = it.key().first;
            const QByteArray rq = QByteArray::number(key / 12) + '-' + QByteArray::number(key % 12 + 1).rightJustified(2, '0');
            const Ledger &l = it.value();
            month.add({rq, m_stores[it.key().second].named.id, l.sl, round2(l.zje), l.cgsl, round2(l.cgje), l.xssl,
                       round2(l.xsje), l.xscb, l.xslr});
        }
        Insert days(m_c, "tempyyfx", {"rq", "cgsl", "cgje", "xssl", "xsje", "xscb", "xslr", "czy"});
        for (int day = 0; day < m_days; ++day) {
            const DayTotals &t = m_dayTotals[day];
            if (t.used)
                days.add({dayText(day), t.cgsl, round2(t.cgje), t.xssl, round2(t.xsje), t.xscb, t.xslr,
                          t.purchased ? Value(m_admin) : Value(nullptr)});
        }
        for (auto it = m_customerSales.cbegin(); it != m_customerSales.cend(); ++it)
            db::exec(m_c, QStringLiteral("UPDATE khxx SET pl = pl + :n WHERE id = :id"),
                     {{"n", it.value()}, {"id", m_customers[it.key()].id}});
        for (auto it = m_customerPaid.cbegin(); it != m_customerPaid.cend(); ++it)
            db::exec(m_c, QStringLiteral("UPDATE khxx SET lwje = round(ifnull(lwje, 0) - :je, 2) WHERE id = :id"),
                     {{"je", round2(it.value())}, {"id", m_customers[it.key()].id}});
        for (int i = 0; i < m_employees.size(); ++i)
            db::exec(m_c, QStringLiteral("UPDATE ygxx SET xss = xss + :xss, cgs = cgs + :cgs WHERE id = :id"),
                     {{"xss", m_employeeSales.value(i)}, {"cgs", m_employeeReceipts.value(i)}, {"id", m_employees[i].id}});
        for (int i = 0; i < m_suppliers.size(); ++i)
            db::exec(m_c, QStringLiteral("UPDATE ghsxx SET pl = pl + :pl, lwje = lwje + :lwje WHERE id = :id"),
                     {{"pl", m_supplierReceipts.value(i)}, {"lwje", round2(m_supplierPaid.value(i))}, {"id", m_suppliers[i].id}});
        db::exec(m_c, QStringLiteral("UPDATE yhzh SET zje = zje + :je WHERE id = 1"), {{"je", round2(m_cash)}});
    }

    struct Leaf {
        qint64 id;
        const SubCategory *words;
    };

    db::Connection &m_c;
    SideWriter &m_side;
    const int m_goodsCount;
    const int m_years;
    DemoProgress m_progress;
    QRandomGenerator m_rng;
    // The customer returns and receipt vouchers draw from their own stream, so the rest of the
    // business comes out as it did before they were added.
    QRandomGenerator m_customerRng;

    QDate m_today, m_first;
    int m_days = 0;
    QByteArray m_admin;
    QVector<QByteArray> m_dayTexts;

    QVector<Leaf> m_leaves;
    QVector<Warehouse> m_stores;
    QVector<Named> m_suppliers, m_customers, m_employees;
    QVector<QByteArray> m_cashiers;
    QVector<Member> m_members;
    QVector<GoodsItem> m_goods;

    QHash<QByteArray, std::shared_ptr<Insert>> m_inserts;
    std::unique_ptr<db::BulkStatement> m_payDebt;
    qint64 m_receiptLineId = 0, m_tillLineId = 0;
    int m_receiptsToday = 0;
    QVector<OpenDebt> m_debts;
    QVector<ReturnPlan> m_returnPlans;
    int m_restockReceipts = 0, m_plannedReturns = 0;
    QVector<ReturnLine> m_returns;
    QVector<int> m_touched[2], m_lowStock[2];

    QMap<QPair<int, int>, Ledger> m_ledger;
    QMap<int, DayTotals> m_dayTotals;
    QMap<int, int> m_customerSales, m_employeeSales, m_employeeReceipts, m_supplierReceipts;
    QMap<int, double> m_supplierPaid, m_customerPaid;
    double m_cash = 0;
};

// Indexes on goods codes (keys in no particular order) are built once after the rows instead
// of growing row by row.
bool isLaterIndex(const QString &name) { return name.endsWith(QLatin1String("_spid")); }

// The statements that make a table as the shop has it: the table and its indexes, and apart
// the indexes built once its rows are in.
SideTable sideTableOf(db::Connection &c, const QString &table)
{
    SideTable side{table, {}, {}};
    db::Query q(c, QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE tbl_name = :t AND sql IS NOT NULL "
                                  "AND type IN ('table', 'index') ORDER BY type DESC"));
    q.bind(QStringLiteral("t"), table);
    q.open();
    while (q.next()) {
        if (q.text("type") != QLatin1String("table") && isLaterIndex(q.text("name")))
            side.laterIndexes << q.text("sql");
        else
            side.schema << q.text("sql");
    }
    return side;
}

} // namespace

double demoSaleLinesPerDay(int goodsCount) { return goodsCount / 55.0; }

void fillDemo(db::Connection &c, int goodsCount, int years, const DemoProgress &progress)
{
    if (goodsCount < 0)
        goodsCount = 0;
    // A new file that nobody else has open: written without a journal, with a large cache and
    // two threads for sorting the indexes; the shop's own settings come back at the end. The
    // demo binds its numbers as numbers: the checks that keep text out of number columns are
    // left out while it writes (each such check builds a little table per row written, which
    // made the demo several times slower).
    const qint64 cacheSize = db::scalar(c, QStringLiteral("PRAGMA cache_size")).toLongLong();
    c.execScript(QStringLiteral("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA cache_size=-262144; "
                                "PRAGMA threads=2; PRAGMA ignore_check_constraints=ON"));

    // The sales lines digest has nothing packed yet in a new shop: its triggers (which drop the
    // blocks of the days written) are left out while the business is written, and come back at
    // the end. The back office packs the days.
    QStringList digestTriggers;
    QStringList digestTriggerNames;
    {
        db::Query q(c, QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'trigger' "
                                      "AND name LIKE 'sales!_digest!_%' ESCAPE '!'"));
        q.open();
        while (q.next()) {
            digestTriggerNames << q.text("name");
            digestTriggers << q.text("sql");
        }
    }
    for (const QString &name : std::as_const(digestTriggerNames))
        c.execScript(QStringLiteral("DROP TRIGGER %1").arg(name));

    // The tables with indexes to build come first, the largest first: each is copied into the
    // shop while the second writer builds the next one's indexes.
    QList<SideTable> sideTables;
    for (const char *table : {"tempxsph", "lsxssp", "tempspbd", "xjyh", "rz"})
        sideTables << sideTableOf(c, QLatin1String(table));

    SideWriter writer(c.path() + QStringLiteral(".demo-part"), sideTables);
    Demo demo(c, writer, goodsCount, years, progress);
    demo.prepare();
    writer.start();
    demo.writeBusiness();
    writer.close();
    demo.writeTotals();

    // The second writer's tables, each copied whole into the shop's (still empty) one as soon
    // as its file is complete: those without indexes to build first.
    if (progress)
        progress(85, QStringLiteral("sale lines, statistics, cash journal and log"));
    QList<int> copyOrder;
    for (int t = 0; t < writer.tableCount(); ++t)
        if (writer.table(t).laterIndexes.isEmpty())
            copyOrder << t;
    for (int t = 0; t < writer.tableCount(); ++t)
        if (!writer.table(t).laterIndexes.isEmpty())
            copyOrder << t;
    for (int i = 0; i < copyOrder.size(); ++i) {
        const int t = copyOrder[i];
        writer.waitFor(t);
        db::exec(c, QStringLiteral("ATTACH :file AS side KEY ''"), {{QStringLiteral("file"), writer.path(t)}});
        // The name is one of the fixed list above; the file's path is bound.
        c.execScript(QStringLiteral("INSERT INTO main.%1 SELECT * FROM side.%1").arg(writer.table(t).name));
        c.execScript(QStringLiteral("DETACH side"));
        if (progress)
            progress(85 + 14 * (i + 1) / int(copyOrder.size()), QStringLiteral("%1 copied").arg(writer.table(t).name));
    }
    writer.finish();
    // The statistics summaries, as the saves keep them with every line they write.
    {
        db::Transaction summaries(c);
        stock::rebuildStatisticsSummaries(c);
        summaries.commit();
    }
    for (const QString &trigger : std::as_const(digestTriggers))
        c.execScript(trigger);
    // The index of the goods texts merged into one piece.
    c.execScript(QStringLiteral("INSERT INTO spxx_text (spxx_text) VALUES ('optimize')"));

    c.execScript(QStringLiteral("PRAGMA synchronous=FULL; PRAGMA threads=0; PRAGMA ignore_check_constraints=OFF; "
                                "PRAGMA cache_size=%1")
                     .arg(cacheSize));
    if (db::scalar(c, QStringLiteral("PRAGMA journal_mode=WAL")).toString() != QLatin1String("wal"))
        throw db::Error(QStringLiteral("数据库引擎未能启用预写日志（WAL）模式"));
    if (progress)
        progress(100, QStringLiteral("done"));
}

} // namespace shop
