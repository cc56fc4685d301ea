/*
 * Runs a save's body and maps the exceptions it throws to a SaveResult; runWrite goes through
 * runSave, so both share one mapping.
 */
#include "common/save_result.h"

#include "platform/db/error.h"
#include "platform/db/transaction.h"

namespace shop
{

SaveResult runSave(const std::function<SaveResult()> &body, const db::Steps *steps,
                   const std::optional<QString> &unstepped)
{
    try {
        return body();
    } catch (const SaveRefusal &r) {
        return {SaveResult::Status::Refused, {}, r.message(), r.field()};
    } catch (const db::StepError &e) {
        // This handler has to precede the db::Error one, which would otherwise take step errors
        // too.
        return SaveResult::failed(e.stepText().isEmpty() ? e.engineMessage() : e.stepText());
    } catch (const db::Error &e) {
        // Read after the body has unwound, so the Steps object must live outside it.
        if (steps && !steps->current().isEmpty())
            return SaveResult::failed(steps->current());
        if (unstepped)
            return SaveResult::failed(*unstepped);
        return SaveResult::error(e.message());
    }
}

SaveResult runWrite(const std::function<void()> &body, const db::Steps *steps, const std::optional<QString> &unstepped)
{
    return runSave(
        [&body] {
            body();
            return SaveResult::saved();
        },
        steps, unstepped);
}

SaveResult wordFailure(SaveResult result, const std::function<QString(const QString &)> &wording)
{
    // Tests the status, not failed(), which is also true for Error: the engine's message stays
    // unworded.
    if (result.status == SaveResult::Status::Failed)
        result.message = wording(result.message);
    return result;
}

} // namespace shop
