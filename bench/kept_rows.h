#pragma once
// What the document-save benchmarks share: the rows a save changes, kept and put back so the
// kept demo shop stays as it was made, and the goods, warehouse, supplier and handler of a
// benchmark document.
#include "bench/harness.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"

#include <QDate>
#include <QStringList>

namespace bench
{

// Rows of a table that a save changes, kept to be put back as they were (same rowids), so
// the kept demo shop stays as it was made. The triggers on kc put the stock totals back too.
class KeptRows
{
  public:
    KeptRows(db::Connection &c, const QString &table, const QString &where, const db::Params &params)
        : m_c(c), m_table(table), m_where(where), m_params(params)
    {
        db::Query q(c, QStringLiteral("SELECT rowid AS kept_rowid, * FROM %1 WHERE %2").arg(table, where));
        for (const auto &p : params)
            q.bind(p.first, p.second);
        m_rows = q.rows();
        m_columns = q.columns();
        // A table whose key is its rowid takes the key column alone.
        m_rowidIsKey = db::scalar(c,
                                  QStringLiteral("SELECT count(*) = 1 AND max(pk = 1 AND upper(type) = 'INTEGER') "
                                                 "FROM pragma_table_info(:t) WHERE pk > 0"),
                                  {{QStringLiteral("t"), table}})
                           .toInt() != 0;
    }
    void restore()
    {
        db::exec(m_c, QStringLiteral("DELETE FROM %1 WHERE %2").arg(m_table, m_where), m_params);
        QStringList names, values;
        for (int i = 1; i < m_columns.size(); ++i) {
            names << m_columns[i];
            values << QStringLiteral(":c%1").arg(i);
        }
        if (!m_rowidIsKey) {
            names.prepend(QStringLiteral("rowid"));
            values.prepend(QStringLiteral(":c0"));
        }
        const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(m_table, names.join(QLatin1Char(',')), values.join(QLatin1Char(',')));
        for (const db::Row &row : std::as_const(m_rows)) {
            db::Params p;
            for (int i = m_rowidIsKey ? 1 : 0; i < m_columns.size(); ++i)
                p.append({QStringLiteral("c%1").arg(i), row.value(i)});
            db::exec(m_c, sql, p);
        }
    }

  private:
    db::Connection &m_c;
    QString m_table, m_where;
    db::Params m_params;
    db::Rows m_rows;
    QStringList m_columns;
    bool m_rowidIsKey = false;
};

struct ReceiptSetup {
    QStringList goods;
    qint64 warehouse = 0, supplier = 0, handler = 0;
    QString warehouseName, supplierName, handlerName;
    QDate date;

    explicit ReceiptSetup(bench::Shop &shop)
    {
        db::Connection &c = shop.connection();
        for (const db::Row &r : db::readAll(c, QStringLiteral("SELECT id FROM spxx ORDER BY id LIMIT 10 OFFSET "
                                                              "(SELECT count(*) / 3 FROM spxx)")))
            goods << r.text(QStringLiteral("id"));
        const db::Row w = db::readAll(c, QStringLiteral("SELECT id, ckmc FROM ckxx ORDER BY id LIMIT 1")).first();
        warehouse = w.integer(QStringLiteral("id"));
        warehouseName = w.text(QStringLiteral("ckmc"));
        const db::Row s =
            db::readAll(c, QStringLiteral("SELECT id, ghsmc FROM ghsxx ORDER BY id DESC LIMIT 1")).first();
        supplier = s.integer(QStringLiteral("id"));
        supplierName = s.text(QStringLiteral("ghsmc"));
        const db::Row h = db::readAll(c, QStringLiteral("SELECT id, ygmc FROM ygxx ORDER BY id DESC LIMIT 1")).first();
        handler = h.integer(QStringLiteral("id"));
        handlerName = h.text(QStringLiteral("ygmc"));
        date = QDate::fromString(shop.lastDay(), QStringLiteral("yyyy-MM-dd"));
    }

    QString inList() const { return QStringLiteral("('") + goods.join(QStringLiteral("','")) + QStringLiteral("')"); }
};

} // namespace bench
