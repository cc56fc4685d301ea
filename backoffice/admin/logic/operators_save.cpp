/*
 * Writes operators to czy and their rights to qx, keeping the two tables in step. The add and
 * modify paths check the rights strings first, then write the czy row, then the qx row, and commit
 * last, so an exception on the way never reaches the commit. Deleting removes both rows in the
 * same manner. The helpers in the unnamed namespace hold the checks and bindings these paths
 * share.
 */
#include "backoffice/admin/logic/operators_save.h"
#include "backoffice/core/logic/rights.h"
#include "common/password.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

namespace admin
{

namespace
{

// The emptiness test runs on the result of enteredPassword, so a text of blanks alone is stored as
// an empty string and not as a hash.
QString storedPassword(const QString &plain)
{
    return shop::enteredPassword(plain).isEmpty() ? QString() : HashPassword(plain);
}

void requireRights(const OperatorRecord &record)
{
    if (!rightsWellFormed(record.rights))
        throw db::Error(QStringLiteral("操作员权限数据不完整。"));
}

void refuseAdministrator(const QString &id)
{
    if (id.compare(QLatin1String(AdministratorId), Qt::CaseInsensitive) == 0)
        throw db::Error(QStringLiteral("不能修改系统管理员。"));
}

// Each group's column name doubles as the placeholder name, so the names in rights::groups() must
// match the placeholders in both qx statements. The strings are indexed without a check here,
// which is why requireRights has to run first.
void bindRights(db::Query &q, const QStringList &rights)
{
    const auto &groups = rights::groups();
    for (int g = 0; g < groups.size(); ++g)
        q.bind(groups[g].column, rights[g]);
}

void insertRights(db::Connection &c, const QString &id, const QStringList &rights)
{
    // Clears a leftover row first, so the id ends up with one rights row.
    db::exec(c, QStringLiteral("DELETE FROM qx WHERE czyid = :czyid"), {{QStringLiteral("czyid"), id}});
    db::Query q(c, QStringLiteral("INSERT INTO qx (czyid, cggl, xsgl, kcgl, tjbb, rcgl, qtcz) "
                                  "VALUES (:czyid, :cggl, :xsgl, :kcgl, :tjbb, :rcgl, :qtcz)"));
    q.bind(QStringLiteral("czyid"), id);
    bindRights(q, rights);
    q.exec();
}

} // namespace

QStringList noRights()
{
    QStringList out;
    // A group of five items yields "00000".
    for (const auto &g : rights::groups())
        out << QString(g.items.size(), QLatin1Char('0'));
    return out;
}

bool rightsWellFormed(const QStringList &rights)
{
    const auto &groups = rights::groups();
    // The count is compared before the loop because the loop indexes rights by group number. For a
    // group of three items "010" passes, "01" fails on its length and "012" on its last character.
    if (rights.size() != groups.size())
        return false;
    for (int g = 0; g < groups.size(); ++g) {
        if (rights[g].size() != groups[g].items.size())
            return false;
        for (QChar ch : rights[g])
            if (ch != QLatin1Char('0') && ch != QLatin1Char('1'))
                return false;
    }
    return true;
}

bool operatorExists(db::Connection &connection, const QString &id)
{
    return db::scalar(connection, QStringLiteral("SELECT count(*) FROM czy WHERE id = :id"),
                      {{QStringLiteral("id"), id}})
               .toInt() > 0;
}

void addOperator(db::Connection &connection, const OperatorRecord &record, const QString &password)
{
    requireRights(record);
    if (record.id.size() != 2)
        throw db::Error(QStringLiteral("操作员编号必须由两位数构成，请重新输入。"));
    db::Transaction t(connection);
    db::Query q(connection,
                QStringLiteral("INSERT INTO czy (id, mc, zw, mm, pos, gz) VALUES (:id, :mc, :zw, :mm, :pos, :gz)"));
    q.bind(QStringLiteral("id"), record.id)
        .bind(QStringLiteral("mc"), record.mc.trimmed())
        .bind(QStringLiteral("zw"), record.zw)
        .bind(QStringLiteral("mm"), storedPassword(password))
        .bind(QStringLiteral("pos"), record.pos ? 1 : 0)
        .bind(QStringLiteral("gz"), record.gz ? 1 : 0);
    q.exec();
    insertRights(connection, record.id, record.rights);
    t.commit();
}

void modifyOperator(db::Connection &connection, const OperatorRecord &record, const std::optional<QString> &password)
{
    requireRights(record);
    refuseAdministrator(record.id);
    db::Transaction t(connection);
    // The query starts without SQL because mm appears in only one of the two texts. No password
    // leaves the stored one alone, while a given but empty one overwrites it with an empty string.
    db::Query q(connection);
    if (password) {
        q.setSql(QStringLiteral("UPDATE czy SET mc = :mc, zw = :zw, mm = :mm, pos = :pos, gz = :gz WHERE id = :id"));
        q.bind(QStringLiteral("mm"), storedPassword(*password));
    } else {
        q.setSql(QStringLiteral("UPDATE czy SET mc = :mc, zw = :zw, pos = :pos, gz = :gz WHERE id = :id"));
    }
    q.bind(QStringLiteral("id"), record.id)
        .bind(QStringLiteral("mc"), record.mc.trimmed())
        .bind(QStringLiteral("zw"), record.zw)
        .bind(QStringLiteral("pos"), record.pos ? 1 : 0)
        .bind(QStringLiteral("gz"), record.gz ? 1 : 0);
    // A count of 0 means no row has this id; the exception then leaves before the rights are
    // touched.
    if (q.exec() != 1)
        throw db::Error(QStringLiteral("操作员“%1”不存在。").arg(record.id));
    db::Query r(connection, QStringLiteral("UPDATE qx SET cggl = :cggl, xsgl = :xsgl, kcgl = :kcgl, tjbb = :tjbb, "
                                           "rcgl = :rcgl, qtcz = :qtcz WHERE czyid = :czyid"));
    r.bind(QStringLiteral("czyid"), record.id);
    bindRights(r, record.rights);
    if (r.exec() == 0)
        insertRights(connection, record.id, record.rights);
    t.commit();
}

void deleteOperator(db::Connection &connection, const QString &id)
{
    // Checked here and not through refuseAdministrator because the message differs.
    if (id.compare(QLatin1String(AdministratorId), Qt::CaseInsensitive) == 0)
        throw db::Error(QStringLiteral("不能删除系统管理员。"));
    db::Transaction t(connection);
    db::exec(connection, QStringLiteral("DELETE FROM czy WHERE id = :id"), {{QStringLiteral("id"), id}});
    db::exec(connection, QStringLiteral("DELETE FROM qx WHERE czyid = :id"), {{QStringLiteral("id"), id}});
    t.commit();
}

} // namespace admin
