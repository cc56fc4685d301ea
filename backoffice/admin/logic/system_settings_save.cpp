/*
 * Reads and writes the rows behind the settings window: the company in gsxx and the system
 * parameters in xtcs. The load functions turn one row into a plain struct, and the save functions
 * bind that struct by name and choose between UPDATE and INSERT inside a transaction. The company
 * row is found by its id, the parameter row by whether an UPDATE changed anything.
 */
#include "backoffice/admin/logic/system_settings_save.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

namespace admin
{

Company loadCompany(db::Connection &connection)
{
    db::Query q(connection, QStringLiteral("SELECT gsmc, gsjc, lxdh, lxdz FROM gsxx ORDER BY id LIMIT 1"));
    q.open();
    Company c;
    // Without a row the texts stay empty, so the caller cannot tell an empty table from a row of
    // empty texts.
    if (q.next()) {
        c.gsmc = q.text(QStringLiteral("gsmc"));
        c.gsjc = q.text(QStringLiteral("gsjc"));
        c.lxdh = q.text(QStringLiteral("lxdh"));
        c.lxdz = q.text(QStringLiteral("lxdz"));
    }
    return c;
}

void saveCompany(db::Connection &connection, const Company &company)
{
    db::Transaction t(connection);
    // The same ordering as in loadCompany, so the row written is the row that was shown: with ids
    // 3 and 7, row 3 is updated and row 7 is left alone.
    const QVariant id = db::scalar(connection, QStringLiteral("SELECT id FROM gsxx ORDER BY id LIMIT 1"));
    db::Query q(connection);
    if (id.isNull()) {
        q.setSql(QStringLiteral("INSERT INTO gsxx (gsmc, gsjc, lxdh, lxdz) VALUES (:gsmc, :gsjc, :lxdh, :lxdz)"));
    } else {
        q.setSql(
            QStringLiteral("UPDATE gsxx SET gsmc = :gsmc, gsjc = :gsjc, lxdh = :lxdh, lxdz = :lxdz WHERE id = :id"));
        // Bound only in this branch because the INSERT text has no :id.
        q.bind(QStringLiteral("id"), id);
    }
    q.bind(QStringLiteral("gsmc"), company.gsmc)
        .bind(QStringLiteral("gsjc"), company.gsjc)
        .bind(QStringLiteral("lxdh"), company.lxdh)
        .bind(QStringLiteral("lxdz"), company.lxdz);
    q.exec();
    t.commit();
}

std::optional<Parameters> loadParameters(db::Connection &connection)
{
    db::Query q(connection, QStringLiteral("SELECT cgdj, xjyh, xgdj, xs, ysdh, spbh, ct, tjcyjf, shtc, posblur, xt, "
                                           "posfkws, xsws FROM xtcs LIMIT 1"));
    q.open();
    // Unlike loadCompany, a missing row is reported, so the caller can tell it from parameters
    // that are all zero.
    if (!q.next())
        return std::nullopt;
    Parameters p;
    p.cgdj = int(q.integer(QStringLiteral("cgdj")));
    p.xjyh = q.flag(QStringLiteral("xjyh"));
    p.xgdj = q.flag(QStringLiteral("xgdj"));
    p.xs = q.flag(QStringLiteral("xs"));
    p.ysdh = q.flag(QStringLiteral("ysdh"));
    p.spbh = q.flag(QStringLiteral("spbh"));
    p.ct = q.flag(QStringLiteral("ct"));
    p.tjcyjf = q.flag(QStringLiteral("tjcyjf"));
    p.shtc = q.flag(QStringLiteral("shtc"));
    p.posblur = q.flag(QStringLiteral("posblur"));
    p.xt = q.flag(QStringLiteral("xt"));
    p.posfkws = q.integer(QStringLiteral("posfkws"));
    p.xsws = q.integer(QStringLiteral("xsws"));
    return p;
}

void saveParameters(db::Connection &connection, const Parameters &p)
{
    db::Transaction t(connection);
    // Shared by the UPDATE and the INSERT, which name the same parameters. A new parameter has to
    // be added here, in both statements, in the struct and in loadParameters. Flags are stored as
    // 1 or 0.
    auto bindAll = [&p](db::Query &q) {
        q.bind(QStringLiteral("cgdj"), p.cgdj)
            .bind(QStringLiteral("xjyh"), p.xjyh ? 1 : 0)
            .bind(QStringLiteral("xgdj"), p.xgdj ? 1 : 0)
            .bind(QStringLiteral("xs"), p.xs ? 1 : 0)
            .bind(QStringLiteral("ysdh"), p.ysdh ? 1 : 0)
            .bind(QStringLiteral("spbh"), p.spbh ? 1 : 0)
            .bind(QStringLiteral("ct"), p.ct ? 1 : 0)
            .bind(QStringLiteral("tjcyjf"), p.tjcyjf ? 1 : 0)
            .bind(QStringLiteral("shtc"), p.shtc ? 1 : 0)
            .bind(QStringLiteral("posblur"), p.posblur ? 1 : 0)
            .bind(QStringLiteral("xt"), p.xt ? 1 : 0)
            .bind(QStringLiteral("posfkws"), p.posfkws)
            .bind(QStringLiteral("xsws"), p.xsws);
    };
    // There is no WHERE, so all rows of xtcs get the values. loadParameters reads one row without
    // an ordering and therefore finds the saved values whichever row it gets.
    db::Query update(
        connection,
        QStringLiteral(
            "UPDATE xtcs SET cgdj = :cgdj, xjyh = :xjyh, xgdj = :xgdj, xs = :xs, ysdh = :ysdh, spbh = :spbh, ct = :ct, "
            "tjcyjf = :tjcyjf, shtc = :shtc, posblur = :posblur, xt = :xt, posfkws = :posfkws, xsws = :xsws"));
    bindAll(update);
    // No changed row means the table is empty; the INSERT belongs to the same transaction.
    if (update.exec() == 0) {
        db::Query insert(
            connection,
            QStringLiteral(
                "INSERT INTO xtcs (cgdj, xjyh, xgdj, xs, ysdh, spbh, ct, tjcyjf, shtc, posblur, xt, posfkws, xsws) "
                "VALUES (:cgdj, :xjyh, :xgdj, :xs, :ysdh, :spbh, :ct, :tjcyjf, :shtc, :posblur, :xt, :posfkws, "
                ":xsws)"));
        bindAll(insert);
        insert.exec();
    }
    t.commit();
}

} // namespace admin
