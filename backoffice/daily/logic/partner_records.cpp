/*
 * Lists, adds, changes and deletes the contact notes and contracts of a supplier or customer, and
 * searches the contracts. Adding and changing go through write(), which turns the handler's name
 * into an id, runs one statement in a transaction and reports a SaveResult. Deleting runs its
 * statement directly and reports nothing back. The lists and the search are only built here, as
 * statements for the caller to run.
 */
#include "backoffice/daily/logic/partner_records.h"

#include "common/id_by_name.h"
#include "common/pinyin.h"
#include "common/search_text.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

namespace daily
{

namespace
{

QString contactTable(Side side)
{
    return side == Side::Supplier ? QStringLiteral("ghslx") : QStringLiteral("khlx");
}

QString contractTable(Side side)
{
    return side == Side::Supplier ? QStringLiteral("htgl") : QStringLiteral("khhtgl");
}

// Looks the name up in ygxx and throws SaveRefusal when it is not there, so a record is not
// written with a handler that could not be found.
qint64 handlerId(db::Connection &c, const QString &name, const RecordTexts &texts)
{
    const std::optional<qint64> id = shop::idByName(c, "ygxx", "ygmc", name);
    // The window's text may or may not have a place for the name. Calling arg() on a text without
    // a %1 would make Qt print a warning, hence the test.
    if (!id)
        throw shop::SaveRefusal(texts.unknownHandler.contains(QLatin1String("%1")) ? texts.unknownHandler.arg(name)
                                                                                   : texts.unknownHandler);
    return *id;
}

// One statement in one transaction, under the window's failure text.
shop::SaveResult write(db::Connection &c, const RecordTexts &texts, const QString &sql, const db::Params &params,
                       const std::function<void(db::Params &)> &resolve)
{
    // Declared outside the lambda because runWrite also receives its address.
    db::Steps steps;
    return shop::runWrite(
        [&] {
            db::Params bound = params;
            // Resolving comes before the transaction and outside steps.run, so an unknown handler
            // ends the save before anything is begun and is not treated as a failure of the write
            // step.
            resolve(bound);
            db::Transaction t(c);
            steps.run(texts.failure, [&] {
                // Exactly one row must be written. Changing a record that was deleted in the
                // meantime touches 0 rows, and the throw then skips the commit.
                if (db::exec(c, sql, bound) != 1)
                    throw db::Error(QStringLiteral("no row was written"));
            });
            t.commit();
        },
        &steps, texts.failure.isEmpty() ? std::nullopt : std::optional<QString>(texts.failure));
}

} // namespace

// A note whose handler is no longer in ygxx is not listed, though its row still exists.
lists::Statement contacts(Side side, qint64 partyId)
{
    return {QStringLiteral("SELECT %1.id, %1.rq, %1.nr, ygxx.ygmc FROM %1 INNER JOIN ygxx ON %1.jbr = ygxx.id "
                           "WHERE %1.%2 = :party")
                .arg(contactTable(side), ownerColumn(side)),
            {{QStringLiteral("party"), partyId}}};
}

shop::SaveResult addContact(db::Connection &c, Side side, qint64 partyId, const ContactEntry &entry,
                            const RecordTexts &texts)
{
    return write(
        c, texts,
        QStringLiteral("INSERT INTO %1 (%2, rq, nr, jbr) VALUES (:owner, :rq, :nr, :jbr)")
            .arg(contactTable(side), ownerColumn(side)),
        {{QStringLiteral("owner"), partyId}, {QStringLiteral("rq"), entry.date}, {QStringLiteral("nr"), entry.text}},
        [&](db::Params &p) {
            // jbr is the one value missing from the list above; write() calls this on its own copy
            // of the parameters before running the INSERT.
            p.append({QStringLiteral("jbr"), handlerId(c, entry.handler, texts)});
        });
}

// The owner column is not in the UPDATE, so a note stays with its party. The side must be the one
// the id was listed under, because suppliers and customers keep their notes in separate tables.
shop::SaveResult changeContact(db::Connection &c, Side side, qint64 contactId, const ContactEntry &entry,
                               const RecordTexts &texts)
{
    return write(
        c, texts, QStringLiteral("UPDATE %1 SET rq = :rq, nr = :nr, jbr = :jbr WHERE id = :id").arg(contactTable(side)),
        {{QStringLiteral("id"), contactId}, {QStringLiteral("rq"), entry.date}, {QStringLiteral("nr"), entry.text}},
        [&](db::Params &p) {
            p.append({QStringLiteral("jbr"), handlerId(c, entry.handler, texts)});
        });
}

// The row count is ignored, so deleting a note that is already gone passes silently.
void deleteContact(db::Connection &c, Side side, qint64 contactId)
{
    db::exec(c, QStringLiteral("DELETE FROM %1 WHERE id = :id").arg(contactTable(side)),
             {{QStringLiteral("id"), contactId}});
}

lists::Statement contracts(Side side, qint64 partyId)
{
    return {QStringLiteral("SELECT %1.id, %1.rq, %1.htmc, %1.lj, ygxx.ygmc FROM %1 INNER JOIN ygxx "
                           "ON %1.jbr = ygxx.id WHERE %1.%2 = :party")
                .arg(contractTable(side), ownerColumn(side)),
            {{QStringLiteral("party"), partyId}}};
}

// Searches the contracts of every party on this side, not those of one party. A contract matches
// by its name or by its pinyin initials.
lists::Statement searchContracts(Side side, const QString &typed)
{
    const QString table = contractTable(side);
    const QString pattern = shop::likePattern(typed);
    // The names mc and jm given to likeCondition have to agree with the parameters bound below,
    // which both carry the same pattern.
    return {QStringLiteral("SELECT %1.*, ygxx.ygmc FROM %1 INNER JOIN ygxx ON %1.jbr = ygxx.id WHERE %2 OR %3")
                .arg(table, shop::likeCondition(table + QStringLiteral(".htmc"), QStringLiteral("mc")),
                     shop::likeCondition(table + QStringLiteral(".htjm"), QStringLiteral("jm"))),
            {{QStringLiteral("mc"), pattern}, {QStringLiteral("jm"), pattern}}};
}

shop::SaveResult addContract(db::Connection &c, Side side, qint64 partyId, const ContractEntry &entry,
                             const RecordTexts &texts)
{
    // htjm is derived from the name here, not typed by the user; searchContracts relies on it to
    // find a contract by initials.
    return write(
        c, texts,
        QStringLiteral("INSERT INTO %1 (rq, htmc, htjm, lj, jbr, %2) VALUES (:rq, :htmc, :htjm, :lj, :jbr, :owner)")
            .arg(contractTable(side), ownerColumn(side)),
        {{QStringLiteral("rq"), entry.date},
         {QStringLiteral("htmc"), entry.name},
         {QStringLiteral("htjm"), shop::GetPinyinInitials(entry.name)},
         {QStringLiteral("lj"), entry.path},
         {QStringLiteral("owner"), partyId}},
        [&](db::Params &p) {
            p.append({QStringLiteral("jbr"), handlerId(c, entry.handler, texts)});
        });
}

shop::SaveResult changeContract(db::Connection &c, Side side, qint64 contractId, const ContractEntry &entry,
                                const RecordTexts &texts)
{
    // The initials are written again together with the name; otherwise a renamed contract would
    // still be found under its old initials and not under the new ones.
    return write(
        c, texts,
        QStringLiteral("UPDATE %1 SET rq = :rq, htmc = :htmc, htjm = :htjm, lj = :lj, jbr = :jbr WHERE id = :id")
            .arg(contractTable(side)),
        {{QStringLiteral("rq"), entry.date},
         {QStringLiteral("htmc"), entry.name},
         {QStringLiteral("htjm"), shop::GetPinyinInitials(entry.name)},
         {QStringLiteral("lj"), entry.path},
         {QStringLiteral("id"), contractId}},
        [&](db::Params &p) {
            p.append({QStringLiteral("jbr"), handlerId(c, entry.handler, texts)});
        });
}

// Removes only the table row. The path stored in lj is not read, so whatever lies there is left
// untouched.
void deleteContract(db::Connection &c, Side side, qint64 contractId)
{
    db::exec(c, QStringLiteral("DELETE FROM %1 WHERE id = :id").arg(contractTable(side)),
             {{QStringLiteral("id"), contractId}});
}

} // namespace daily
