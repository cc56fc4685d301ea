// The overflow and loss save and its working lines, read back from every table they write; a
// failure at each step leaves nothing behind.
#include "backoffice/core/logic/working_lines.h"
#include "backoffice/inventory/logic/loss_overflow.h"
#include "tests/backoffice/inventory/logic/inventory_fixture.h"

#include <QtTest>

using inventory::LossKind;
using testing::InventoryFixture;

// LossKind travels through the data tables as a QVariant, which needs this declaration. It has to
// stand at global scope because the macro specialises a Qt template, so it cannot move into the
// namespace below.
Q_DECLARE_METATYPE(inventory::LossKind)

namespace
{

// The working lines and the saved document meet through this number, so addLine and entryOf both
// take it from here. The digits read as 2026-03-15 10:20:30, the same moment the log row is
// expected to carry.
QString numberOf(LossKind kind)
{
    // The prefix differs per kind, so lines of a loss and of an overflow never share a number in
    // one shop.
    return kind == LossKind::Loss ? QStringLiteral("BS20260315102030") : QStringLiteral("BY20260315102030");
}

// Puts one working line under the number of the kind. The goods name is read from spxx, so a test
// names just the id and the quantity as typed text.
void addLine(InventoryFixture &f, LossKind kind, const QString &spid, const QString &quantity)
{
    // The line is entered by 录入员 while the save runs as 系统管理员, which lets the tests see whose name
    // ends up in the stored lines.
    const shop::SaveResult added = inventory::addLine(
        f.shop.db(), kind, numberOf(kind),
        {spid, f.shop.value(QStringLiteral("SELECT spmc FROM spxx WHERE id = :id"), {{"id", spid}}).toString(),
         QStringLiteral("个"), QString(), QString()},
        quantity, QStringLiteral("录入员"));
    // QVERIFY2 leaves this helper, not the calling test: a failed add marks the test as failed,
    // but the caller still runs on.
    QVERIFY2(added.ok(), qPrintable(added.message));
}

// Fills the header data alone. The lines are not passed along; the save finds them in tmp by the
// number, so addLine has to run first with the same kind.
inventory::LossOverflowEntry entryOf(const InventoryFixture &f, LossKind kind)
{
    inventory::LossOverflowEntry e;
    e.kind = kind;
    e.number = numberOf(kind);
    e.warehouse = f.a;
    e.handler = f.handler;
    // This remark is expected on the yyfy row, whereas the document and its lines are expected to
    // carry documentRemark(kind).
    e.remark = QStringLiteral("破损");
    e.operatorName = QStringLiteral("系统管理员");
    e.date = f.today;
    return e;
}

} // namespace

// QtTest runs the private slots and pairs a slot with the one of the same name ending in _data.
// Each test builds its own fixture, so none depends on what an earlier one stored.
class tst_LossOverflowSave : public QObject
{
    Q_OBJECT
  private slots:
    void threeOfTwoWarehouses_data();
    void threeOfTwoWarehouses();
    void aWarehouseWithoutStockRowGetsOne();
    void withoutLinesNothingIsWritten();
    void failureAtEveryStep_data();
    void failureAtEveryStep();
    void lineQuantities_data();
    void lineQuantities();
    void aGoodsItemIsAddedOnce();
    void aTypeChangeTakesTheLinesAlong();
    void queriesOfThePeriod();
};

// Both kinds run through one test body. The header column packs two statements, parted by " / ",
// and the income text keeps %1 open for the handler's id, which is known once the shop exists.
void tst_LossOverflowSave::threeOfTwoWarehouses_data()
{
    QTest::addColumn<LossKind>("kind");
    QTest::addColumn<double>("stockA");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("income");
    QTest::addColumn<QString>("log");
    // Loss of 3 from 10 leaves 7 in A; the money is 3 × 2.5 = 7.5, negative for a loss.
    QTest::newRow("loss") << LossKind::Loss << 7.0
                          << QStringLiteral("SELECT id, ck, bsrq, jbr, bz, czy FROM bsd / SELECT bsid, spid, sl, bz, "
                                            "czy, dj, zje FROM bssp")
                          << QStringLiteral("2026-03-15|商品报损支出|-7.5|%1|破损|系统管理员|费用")
                          << QStringLiteral("增加商品报损单");
    // The overflow mirrors the loss: 10 + 3 = 13 in A and the same 7.5 with a positive sign. Table
    // and date column names differ, hence the separate statements.
    QTest::newRow("overflow") << LossKind::Overflow << 13.0
                              << QStringLiteral("SELECT id, ck, byrq, jbr, bz, czy FROM byd / SELECT byid, spid, sl, "
                                                "bz, czy, dj, zje FROM bysp")
                              << QStringLiteral("2026-03-15|商品报溢收入|7.5|%1|破损|系统管理员|收入")
                              << QStringLiteral("增加商品报溢单");
}

void tst_LossOverflowSave::threeOfTwoWarehouses()
{
    QFETCH(LossKind, kind);
    QFETCH(double, stockA);
    QFETCH(QString, header);
    QFETCH(QString, income);
    QFETCH(QString, log);
    InventoryFixture f;
    // The cost price 2 differs from the purchase price 2.5 on purpose of the checks below: the
    // stock ledger must value at 2 and the income row at 2.5.
    f.shop.setStock(QStringLiteral("G1"), f.a, 10, 2);
    // Stock in B shows that the save touches the entry's warehouse alone, and it makes the total
    // differ from A's own quantity.
    f.shop.setStock(QStringLiteral("G1"), f.b, 4, 2);
    addLine(f, kind, QStringLiteral("G1"), QStringLiteral("3"));
    // The line reserves nothing.
    QCOMPARE(f.total(QStringLiteral("G1")), 14.0);

    const shop::SaveResult saved = inventory::saveLossOverflow(f.shop.db(), entryOf(f, kind));
    QVERIFY2(saved.ok(), qPrintable(saved.message));
    const QString number = numberOf(kind);
    QCOMPARE(saved.number, number);
    // reads[0] fetches the document header, reads[1] its line.
    const QStringList reads = header.split(QStringLiteral(" / "));
    const QString remark = inventory::documentRemark(kind);
    QCOMPARE(f.row(reads[0]),
             QStringLiteral("%1|%2|2026-03-15|%3|%4|系统管理员").arg(number).arg(f.a).arg(f.handler).arg(remark));
    // Unit price and amount of the stored line stay NULL, shown as "-". The operator is the one of
    // the entry, not the one who typed the line.
    QCOMPARE(f.row(reads[1]), QStringLiteral("%1|G1|3|%2|系统管理员|-|-").arg(number, remark));
    QCOMPARE(f.stockIn(QStringLiteral("G1"), f.a), stockA);
    QCOMPARE(f.stockIn(QStringLiteral("G1"), f.b), 4.0);
    // The total in spxx has to move with the warehouse row: 7 + 4 = 11 for a loss, 13 + 4 = 17 for
    // an overflow.
    QCOMPARE(f.total(QStringLiteral("G1")), stockA + 4);
    // One row per month and warehouse with the stock after the save: 7 × 2 = 14 for a loss, 13 × 2
    // = 26 for an overflow. B gets no row.
    QCOMPARE(f.row(QStringLiteral("SELECT rq, ck, sl, zje FROM kcjs")),
             QStringLiteral("2026-03|%1|%2|%3").arg(f.a).arg(stockA).arg(stockA * 2));
    QCOMPARE(f.row(QStringLiteral("SELECT rq, lx, je, jbr, bz, czy, sc FROM yyfy")), income.arg(f.handler));
    QCOMPARE(f.row(QStringLiteral("SELECT sj, czy, nr FROM rz")),
             QStringLiteral("2026-03-15 10:20:30|系统管理员|") + log + number);
    // A successful save uses up its working lines, so the same document cannot be saved from them
    // twice.
    QCOMPARE(f.shop.count(QStringLiteral("tmp")), 0);
}

// A loss may exceed the stock. Where A has no row, one is created with the negative quantity
// instead of the save being refused.
void tst_LossOverflowSave::aWarehouseWithoutStockRowGetsOne()
{
    InventoryFixture f;
    f.shop.setStock(QStringLiteral("G1"), f.b, 4, 2);
    addLine(f, LossKind::Loss, QStringLiteral("G1"), QStringLiteral("1.5"));
    addLine(f, LossKind::Loss, QStringLiteral("G2"), QStringLiteral("2"));
    QVERIFY(inventory::saveLossOverflow(f.shop.db(), entryOf(f, LossKind::Loss)).ok());
    QCOMPARE(f.stockIn(QStringLiteral("G1"), f.a), -1.5);
    // The total counts B as well: 4 − 1.5 = 2.5. G2 has no stock anywhere, so its total drops from
    // 0 to −2.
    QCOMPARE(f.total(QStringLiteral("G1")), 2.5);
    QCOMPARE(f.total(QStringLiteral("G2")), -2.0);
    // 1.5 × 2.5 + 2 × 4.
    QCOMPARE(f.row(QStringLiteral("SELECT je FROM yyfy")), QStringLiteral("-11.75"));
    // Two lines give two rows in bssp but a single income row, whose amount is the sum over both.
    QCOMPARE(f.shop.count(QStringLiteral("bssp")), 2);
}

// No line is added for the number, so the save stops before it writes. The refusal carries no
// text, which sets it apart from a failure with an error number.
void tst_LossOverflowSave::withoutLinesNothingIsWritten()
{
    InventoryFixture f;
    const QStringList before = f.everything();
    const shop::SaveResult saved = inventory::saveLossOverflow(f.shop.db(), entryOf(f, LossKind::Overflow));
    QCOMPARE(saved.status, shop::SaveResult::Status::Refused);
    QVERIFY(saved.message.isEmpty());
    QCOMPARE(f.everything(), before);
}

// The event names an operation and a table, and the text is the message expected when that
// operation fails. The overflow list is shorter and covers its own document tables and some of the
// shared ones.
void tst_LossOverflowSave::failureAtEveryStep_data()
{
    QTest::addColumn<LossKind>("kind");
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("text");
    // The two texts differ in the colon as well as in the number: the first has the ASCII one, the
    // second the full-width one. The comparison is exact, so neither may be evened out.
    const QString loss = QStringLiteral("错误号:0x160001"), overflow = QStringLiteral("错误号：0x160003");
    // UPDATE ON kc and INSERT ON kc are both reachable because the test gives G1 a row in A and
    // leaves G2 without one.
    for (const char *event : {"INSERT ON rz", "INSERT ON bsd", "INSERT ON bssp", "UPDATE ON kc", "INSERT ON kc",
                              "UPDATE ON spxx", "INSERT ON kcjs", "INSERT ON yyfy"})
        QTest::newRow(event) << LossKind::Loss << QString::fromLatin1(event) << loss;
    // The prefix keeps the row names distinct, since UPDATE ON kc and INSERT ON yyfy occur in both
    // lists.
    for (const char *event : {"INSERT ON byd", "INSERT ON bysp", "UPDATE ON kc", "INSERT ON yyfy"})
        QTest::newRow(QByteArray("overflow ") + event) << LossKind::Overflow << QString::fromLatin1(event) << overflow;
    // Removing the working lines has an error number of its own, so it does not fit the loop
    // above.
    QTest::newRow("loss lines deleted") << LossKind::Loss << QStringLiteral("DELETE ON tmp")
                                        << QStringLiteral("错误号：0x160004");
}

void tst_LossOverflowSave::failureAtEveryStep()
{
    QFETCH(LossKind, kind);
    QFETCH(QString, event);
    QFETCH(QString, text);
    InventoryFixture f;
    f.shop.setStock(QStringLiteral("G1"), f.a, 10, 2); // G2 has no row in A
    addLine(f, kind, QStringLiteral("G1"), QStringLiteral("3"));
    addLine(f, kind, QStringLiteral("G2"), QStringLiteral("1"));
    // Taken after the lines are entered, so the comparison also demands that the working lines
    // survive the failed save.
    const QStringList before = f.everything();
    f.shop.failOn(event);
    const shop::SaveResult saved = inventory::saveLossOverflow(f.shop.db(), entryOf(f, kind));
    // The failure must be lifted before the second save below, which would otherwise fail in the
    // same way.
    f.shop.stopFailing();
    QCOMPARE(saved.status, shop::SaveResult::Status::Failed);
    QCOMPARE(saved.message, text);
    QCOMPARE(f.everything(), before);
    // The same lines save once the failure is gone.
    QVERIFY(inventory::saveLossOverflow(f.shop.db(), entryOf(f, kind)).ok());
    QCOMPARE(f.shop.count(QStringLiteral("tmp")), 0);
}

// An empty refusal marks a quantity that is accepted. A lone point can be typed as the start of a
// decimal but holds no number, so it counts as missing.
void tst_LossOverflowSave::lineQuantities_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("empty") << QString() << QStringLiteral("请输入报溢商品数量。");
    QTest::newRow("zero") << QStringLiteral("0") << QStringLiteral("请输入报溢商品数量。");
    QTest::newRow("negative") << QStringLiteral("-2") << QStringLiteral("请输入报溢商品数量。");
    QTest::newRow("point") << QStringLiteral(".") << QStringLiteral("请输入报溢商品数量。");
    QTest::newRow("decimal") << QStringLiteral("12.53") << QString();
}

void tst_LossOverflowSave::lineQuantities()
{
    QFETCH(QString, typed);
    QFETCH(QString, refusal);
    InventoryFixture f;
    const QString number = numberOf(LossKind::Overflow);
    const shop::SaveResult added =
        inventory::addLine(f.shop.db(), LossKind::Overflow, number,
                           {QStringLiteral("G1"), QStringLiteral("矿泉水"), QStringLiteral("个"), {}, {}}, typed,
                           QStringLiteral("录入员"));
    // A refused quantity must leave no line behind, and the rest of the test needs a line, so the
    // row ends here.
    if (!refusal.isEmpty()) {
        QCOMPARE(added.status, shop::SaveResult::Status::Refused);
        QCOMPARE(added.message, refusal);
        QCOMPARE(f.shop.count(QStringLiteral("tmp")), 0);
        return;
    }
    QVERIFY(added.ok());
    // The quantity keeps both decimals, 12.53, and the line is marked BY, the overflow's mark,
    // beside the document number.
    QCOMPARE(f.row(QStringLiteral("SELECT dh, spid, spmc, dw, sl, bz FROM tmp")),
             number + QStringLiteral("|G1|矿泉水|个|12.53|BY"));
    // Number and idate together address the line to change.
    const QString idate = f.shop.value(QStringLiteral("SELECT idate FROM tmp")).toString();
    // Zero is refused here too, but with a text that asks to change the quantity rather than to
    // enter one.
    const shop::SaveResult changed =
        inventory::changeLineQuantity(f.shop.db(), LossKind::Overflow, number, idate, QStringLiteral("0"));
    QCOMPARE(changed.message, QStringLiteral("请修改报溢商品数量。"));
    QVERIFY(inventory::changeLineQuantity(f.shop.db(), LossKind::Overflow, number, idate, QStringLiteral("4")).ok());
    QCOMPARE(f.row(QStringLiteral("SELECT sl FROM tmp")), QStringLiteral("4"));
    // Neither adding nor changing a line touched the stock total: it moves when the document is
    // saved.
    QCOMPARE(f.total(QStringLiteral("G1")), 0.0);
}

// A second add of the same goods under one number is refused rather than merged: the quantity
// stays 2, neither 5 nor 2 + 5 = 7.
void tst_LossOverflowSave::aGoodsItemIsAddedOnce()
{
    InventoryFixture f;
    addLine(f, LossKind::Loss, QStringLiteral("G1"), QStringLiteral("2"));
    const shop::SaveResult again = inventory::addLine(
        f.shop.db(), LossKind::Loss, numberOf(LossKind::Loss),
        {QStringLiteral("G1"), QStringLiteral("矿泉水"), QStringLiteral("个"), {}, {}}, QStringLiteral("5"), {});
    QCOMPARE(again.message, QStringLiteral("选择商品已存在，请对该商品进行“修改数量”操作。"));
    QCOMPARE(f.row(QStringLiteral("SELECT sl FROM tmp")), QStringLiteral("2"));
}

// Switching the document from loss to overflow gives the lines the new number and the new mark.
// Both must change, as the save looks for the lines of its own kind.
void tst_LossOverflowSave::aTypeChangeTakesTheLinesAlong()
{
    InventoryFixture f;
    f.shop.setStock(QStringLiteral("G1"), f.a, 10, 2);
    addLine(f, LossKind::Loss, QStringLiteral("G1"), QStringLiteral("3"));
    // The result is the number of lines moved.
    QCOMPARE(
        lines::moveLines(f.shop.db(), numberOf(LossKind::Loss), numberOf(LossKind::Overflow), QStringLiteral("BY")), 1);
    QVERIFY(inventory::saveLossOverflow(f.shop.db(), entryOf(f, LossKind::Overflow)).ok());
    QCOMPARE(f.row(QStringLiteral("SELECT byid, spid, sl FROM bysp")),
             numberOf(LossKind::Overflow) + QStringLiteral("|G1|3"));
    // The moved 3 now counts in, 10 + 3 = 13, and no loss document appears.
    QCOMPARE(f.stockIn(QStringLiteral("G1"), f.a), 13.0);
    QCOMPARE(f.shop.count(QStringLiteral("bsd")), 0);
    QCOMPARE(f.shop.count(QStringLiteral("tmp")), 0);
}

// The documents are inserted directly, because the save takes its date from the entry and this
// test needs dates on the edges of a period: first day, last day and the day after.
void tst_LossOverflowSave::queriesOfThePeriod()
{
    InventoryFixture f;
    f.shop.exec(QStringLiteral("INSERT INTO bsd (id, ck, bsrq, jbr, bz, czy) VALUES "
                               "('BS1', :a, '2024-01-01', :h, 'x', 'o'), ('BS2', :b, '2024-01-31', :h, 'y', 'o'), "
                               "('BS3', :a, '2024-02-01', :h, 'z', 'o')"),
                {{"a", f.a}, {"b", f.b}, {"h", f.handler}});
    f.shop.exec(QStringLiteral("INSERT INTO bssp (bsid, spid, sl, bz, czy) VALUES ('BS1', 'G1', 2, 'x', 'o'), "
                               "('BS2', 'G2', 1, 'y', 'o'), ('BS3', 'G1', 5, 'z', 'o')"));
    const QDate from(2024, 1, 1), to(2024, 1, 31);
    // Runs a list statement as a subquery and joins one of its columns with commas. Both texts go
    // into a single arg call, so a % inside the statement is not taken for a placeholder.
    const auto ids = [&](const lists::Statement &s, const QString &column) {
        QStringList out;
        for (const QVariantList &r : f.shop.rows(QStringLiteral("SELECT %1 FROM (%2)").arg(column, s.sql), s.params))
            out << r.first().toString();
        return out.join(QLatin1Char(','));
    };
    // Both end days count.
    QCOMPARE(ids(inventory::documentList(LossKind::Loss, from, to), QStringLiteral("id")), QStringLiteral("BS1,BS2"));
    // The warehouse filter takes the name, not the id, and narrows the period to BS2, the one
    // document of B.
    QCOMPARE(ids(inventory::documentList(LossKind::Loss, from, to, QStringLiteral("B仓")), QStringLiteral("id")),
             QStringLiteral("BS2"));
    QCOMPARE(ids(inventory::documentList(LossKind::Loss, from, to, {}, QStringLiteral("王五")), QStringLiteral("id")),
             QStringLiteral("BS1,BS2"));
    // An overflow list must not read the loss tables, so it is empty here.
    QCOMPARE(ids(inventory::documentList(LossKind::Overflow, from, to), QStringLiteral("id")), QString());
    QCOMPARE(ids(inventory::lineList(LossKind::Loss, from, to), QStringLiteral("bsid")), QStringLiteral("BS1,BS2"));
    // The quantities of BS1 and BS2 within the period; the 5 of BS3 lies a day outside.
    QCOMPARE(ids(inventory::detailList(LossKind::Loss, from, to), QStringLiteral("sl")), QStringLiteral("2,1"));
    // A line valued at the goods' purchase price.
    QCOMPARE(ids(inventory::documentLines(LossKind::Loss, QStringLiteral("BS1")), QStringLiteral("zje")),
             QStringLiteral("5"));
    // The header resolves the stored warehouse id to its name.
    QCOMPARE(ids(inventory::documentHeader(LossKind::Loss, QStringLiteral("BS2")), QStringLiteral("ckmc")),
             QStringLiteral("B仓"));
}

// The tests need no window, so a QCoreApplication is enough. The moc file has to be included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_LossOverflowSave)
#include "tst_loss_overflow_save.moc"
