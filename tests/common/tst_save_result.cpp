/*
 * Tests how the outcome of a save's body becomes a SaveResult. The table-driven case runs a body
 * inside shop::runSave that writes a warehouse row in an open transaction, then commits, refuses
 * or throws, and checks the result and the rows left in the database. The text a failure carries
 * depends on how far the db::Steps object got, so the body and the runner share one. The other
 * cases cover runWrite for bodies without a result, wordFailure for the sentence shown, and a
 * refusal's field going through an enum and back.
 */
#include "common/save_result.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "tests/support/testshop.h"

#include <QtTest>

using shop::SaveResult;

// What a save's body does in the runner's test: writes a warehouse row in a transaction, then ends
// as the row says.
enum class Ending { Commit, Refusal, StepError, ErrorInStep, ErrorBeforeSteps, ErrorOutsideSteps, ReturnsRefusal };
// The QtTest data columns below hold these types, which Qt can store only once they are declared
// as metatypes.
Q_DECLARE_METATYPE(Ending)
Q_DECLARE_METATYPE(SaveResult::Status)
Q_DECLARE_METATYPE(SaveResult)

class TestSaveResult : public QObject
{
    Q_OBJECT

  private Q_SLOTS:
    void runner_data()
    {
        // The first two columns steer the body and the runner; the other five are what must come
        // back. A field of 0 stands for no field given.
        QTest::addColumn<Ending>("ending");
        QTest::addColumn<QString>("unstepped");
        QTest::addColumn<SaveResult::Status>("status");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("rowsLeft");

        const auto S = SaveResult::Status::Saved;
        const auto R = SaveResult::Status::Refused;
        const auto F = SaveResult::Status::Failed;
        const auto E = SaveResult::Status::Error;
        QTest::newRow("saved: its number, the row committed")
            << Ending::Commit << QString() << S << QString() << 0 << "XS001" << 1;
        QTest::newRow("refusal thrown in the transaction: its text and field, nothing left")
            << Ending::Refusal << QString() << R << "请选择经办人。" << 3 << QString() << 0;
        QTest::newRow("refusal returned: kept as returned")
            << Ending::ReturnsRefusal << QString() << R << "请先添加商品。" << 2 << QString() << 0;
        QTest::newRow("step error: the step's text, not the engine's")
            << Ending::StepError << QString() << F << "错误号：0x070003" << 0 << QString() << 0;
        QTest::newRow("plain error inside a step: that step's text")
            << Ending::ErrorInStep << "错误号：0x070001" << F << "错误号：0x070002" << 0 << QString() << 0;
        QTest::newRow("plain error before any step, text given: that text")
            << Ending::ErrorBeforeSteps << "Error Code: 0x250001" << F << "Error Code: 0x250001" << 0 << QString() << 0;
        // Steps are passed here but none has run and no fallback text is given, so the thrown text
        // itself comes back, as Error and not as Failed.
        QTest::newRow("plain error before any step, no text: the engine's message")
            << Ending::ErrorBeforeSteps << QString() << E << "数据库已锁定" << 0 << QString() << 0;
        QTest::newRow("plain error with no steps at all: the engine's message")
            << Ending::ErrorOutsideSteps << QString() << E << "数据库已锁定" << 0 << QString() << 0;
    }

    void runner()
    {
        QFETCH(Ending, ending);
        QFETCH(QString, unstepped);
        QFETCH(SaveResult::Status, status);
        QFETCH(QString, message);
        QFETCH(int, field);
        QFETCH(QString, number);
        QFETCH(int, rowsLeft);

        testing::TestShop shop;
        // A new shop already holds a warehouse, so the test compares the growth of the table and
        // not its size.
        const int before = shop.count(QStringLiteral("ckxx"));
        auto write = [&] { db::exec(shop.db(), QStringLiteral("INSERT INTO ckxx (ckmc) VALUES ('新仓库')")); };
        db::Steps steps;
        const SaveResult result = shop::runSave(
            [&]() -> SaveResult {
                // Leaving the body without a commit has to undo the row written next; the endings
                // with 0 rows left rely on that.
                db::Transaction t(shop.db());
                write();
                switch (ending) {
                case Ending::Commit:
                    steps.run(QStringLiteral("错误号：0x070001"), [&] { t.commit(); });
                    return SaveResult::saved(QStringLiteral("XS001"));
                case Ending::Refusal:
                    steps.run(QStringLiteral("错误号：0x070001"),
                              [&] { throw shop::SaveRefusal(QStringLiteral("请选择经办人。"), 3); });
                    // Reached only if the step swallowed the exception; the body would then return
                    // saved and the status check would fail.
                    break;
                case Ending::ReturnsRefusal:
                    // Returning while the transaction is still open must drop the row just as
                    // throwing does.
                    return SaveResult::refused(QStringLiteral("请先添加商品。"), 2);
                case Ending::StepError:
                    steps.run(QStringLiteral("错误号：0x070003"),
                              [&] { db::exec(shop.db(), QStringLiteral("INSERT INTO no_such_table VALUES (1)")); });
                    break;
                case Ending::ErrorInStep:
                    // The step does nothing and succeeds, yet it is the last one run, so the error
                    // thrown after it takes its text, 0x070002, and not the fallback 0x070001.
                    steps.run(QStringLiteral("错误号：0x070002"), [] {});
                    // A failure after the step, as when the commit itself fails.
                    throw db::Error(QStringLiteral("数据库已锁定"));
                case Ending::ErrorBeforeSteps:
                case Ending::ErrorOutsideSteps:
                    throw db::Error(QStringLiteral("数据库已锁定"));
                }
                // A null steps pointer is passed for ErrorOutsideSteps alone, and a null QString
                // in the data becomes nullopt, so a row without a fallback text really passes
                // none.
                return SaveResult::saved();
            },
            ending == Ending::ErrorOutsideSteps ? nullptr : &steps,
            unstepped.isNull() ? std::nullopt : std::optional<QString>(unstepped));

        QCOMPARE(result.status, status);
        QCOMPARE(result.message, message);
        QCOMPARE(result.field, field);
        QCOMPARE(result.number, number);
        QCOMPARE(result.ok(), status == SaveResult::Status::Saved);
        // A refusal is neither ok nor failed: failed() covers the two statuses that come from
        // database errors.
        QCOMPARE(result.failed(), status == SaveResult::Status::Failed || status == SaveResult::Status::Error);
        QCOMPARE(shop.count(QStringLiteral("ckxx")) - before, rowsLeft);
    }

    // A body that reports nothing: saved when it returns, its failure as runSave gives it.
    void writeWithoutResult()
    {
        testing::TestShop shop;
        QVERIFY(shop::runWrite([] {}).ok());
        // With no steps given, the engine's own message comes through, so it names the missing
        // table.
        const SaveResult failed =
            shop::runWrite([&] { db::exec(shop.db(), QStringLiteral("INSERT INTO no_such_table VALUES (1)")); });
        QCOMPARE(failed.status, SaveResult::Status::Error);
        QVERIFY(failed.message.contains(QStringLiteral("no_such_table")));
        db::Steps steps;
        const SaveResult stepped = shop::runWrite(
            [&] {
                steps.run(QStringLiteral("错误号: 0x820001"),
                          [&] { db::exec(shop.db(), QStringLiteral("INSERT INTO no_such_table VALUES (1)")); });
            },
            &steps);
        QCOMPARE(stepped.status, SaveResult::Status::Failed);
        QCOMPARE(stepped.message, QStringLiteral("错误号: 0x820001"));
    }

    // Only a failed step's text is put into the area's sentence.
    void failureWording_data()
    {
        QTest::addColumn<SaveResult>("result");
        QTest::addColumn<QString>("shown");
        QTest::newRow("failed step") << SaveResult::failed(QStringLiteral("0x067F")) << "保存失败，0x067F";
        QTest::newRow("refusal") << SaveResult::refused(QStringLiteral("请选择供货商。")) << "请选择供货商。";
        QTest::newRow("engine error") << SaveResult::error(QStringLiteral("disk I/O error")) << "disk I/O error";
        QTest::newRow("saved") << SaveResult::saved(QStringLiteral("JH001")) << QString();
    }

    void failureWording()
    {
        QFETCH(SaveResult, result);
        QFETCH(QString, shown);
        // The wording function is applied to the text of a Failed result; the other rows must come
        // out with their text as it went in, and status and number stay the same for them all.
        const SaveResult worded =
            shop::wordFailure(result, [](const QString &text) { return QStringLiteral("保存失败，") + text; });
        QCOMPARE(worded.message, shown);
        QCOMPARE(worded.status, result.status);
        QCOMPARE(worded.number, result.number);
    }

    // A refusal's field is the area's enum of controls, read back as it went in.
    void fieldRoundTrip()
    {
        enum class Control { None, Name, Balance };
        const SaveResult r = SaveResult::refused(QStringLiteral("请输入供货商名称。"), Control::Balance);
        // Balance is 2 in the enum and has to come back as 2. A refusal made without a field reads
        // as the enumerator with value 0, so an area's enum should keep that value for no control.
        QCOMPARE(r.fieldAs<Control>(), Control::Balance);
        QCOMPARE(SaveResult::refused(QStringLiteral("x")).fieldAs<Control>(), Control::None);
    }
};

QTEST_GUILESS_MAIN(TestSaveResult)
#include "tst_save_result.moc"
