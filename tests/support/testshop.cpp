#include "tests/support/testshop.h"
#include "common/schema.h"
#include "platform/db/query.h"
#include "platform/sys/clock.h"
#include "platform/sys/settings.h"
#include "platform/ui/modal.h"

#include <QDir>

namespace testing {

TestShop::TestShop() : m_key("test-key-0123")
{
    m_oldCwd = QDir::currentPath();
    QDir(m_dir.path()).mkpath(QStringLiteral("data"));
    sys::Settings::setPath(QDir(m_dir.path()).filePath(QStringLiteral("shop.ini")));
    sys::Settings::setValue(sys::Settings::DatabasePassword, QString::fromUtf8(m_key));
    sys::Clock::set(QDateTime(QDate(2026, 3, 15), QTime(10, 20, 30, 45)));
    {
        auto created = db::Connection::create(databasePath(), m_key);
        shop::createShopDatabase(*created);
    }
    m_conn = std::make_unique<db::Connection>(databasePath(), m_key);
    QDir::setCurrent(m_dir.path());
    ui::setMessageHook([this](const ui::Shown &s) {
        shown.append(s);
        if (s.buttons == ui::Buttons::Ok)
            return ui::Answer::Ok;
        if (s.buttons == ui::Buttons::OkCancel)
            return answer == ui::Answer::Yes || answer == ui::Answer::Ok ? ui::Answer::Ok : ui::Answer::Cancel;
        return answer == ui::Answer::Ok ? ui::Answer::Yes : answer;
    });
}

TestShop::~TestShop()
{
    ui::setMessageHook({});
    ui::setModalHook({});
    m_conn.reset();
    QDir::setCurrent(m_oldCwd);
    sys::Settings::setPath({});
    sys::Clock::set({});
}

QString TestShop::databasePath() const { return QDir(m_dir.path()).filePath(QStringLiteral("data/data.mdb")); }

std::unique_ptr<db::Connection> TestShop::openSecond() const
{
    return std::make_unique<db::Connection>(databasePath(), m_key);
}

QVariant TestShop::value(const QString &sql, const Params &params) { return db::scalar(*m_conn, sql, params); }

int TestShop::count(const QString &table, const QString &where, const Params &params)
{
    QString sql = QStringLiteral("SELECT count(*) FROM ") + table;
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    return value(sql, params).toInt();
}

QVector<QVariantList> TestShop::rows(const QString &sql, const Params &params)
{
    db::Query q(*m_conn, sql);
    for (const auto &p : params)
        q.bind(p.first, p.second);
    q.open();
    QVector<QVariantList> out;
    const int n = q.fetchAll();
    for (int r = 0; r < n; ++r) {
        QVariantList row;
        for (int c = 0; c < q.columnCount(); ++c)
            row << q.value(r, c);
        out << row;
    }
    return out;
}

QStringList TestShop::dump(const QString &table)
{
    QStringList out;
    for (const QVariantList &row : rows(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" ORDER BY rowid"))) {
        QStringList cells;
        for (const QVariant &v : row)
            cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

int TestShop::exec(const QString &sql, const Params &params) { return db::exec(*m_conn, sql, params); }

} // namespace testing
