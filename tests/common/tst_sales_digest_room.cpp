// The room of the sales digest's large buffers (a year's totals, the keys): a vector in room
// taken in huge pages keeps its values through growing, copying, moving and shrinking, on both
// sides of the size where the room comes from the system instead of the heap.
#include "common/sales_digest/room.h"

#include <QtTest>
#include <algorithm>
#include <cstdint>

namespace
{

// A value that tells its place.
uint64_t valueAt(size_t i)
{
    return uint64_t(i) * 2654435761u + 7;
}

bool holdsItsValues(const digest::Room<uint64_t> &v, size_t count)
{
    if (v.size() != count)
        return false;
    for (size_t i = 0; i < count; ++i)
        if (v[i] != valueAt(i))
            return false;
    return true;
}

} // namespace

class TestSalesDigestRoom : public QObject
{
    Q_OBJECT

  private slots:
    void valuesLiveThroughEveryChange_data()
    {
        QTest::addColumn<int>("count");
        constexpr int hugeValues = int(sys::HugePage / sizeof(uint64_t));
        QTest::newRow("a few values (the heap)") << 100;
        QTest::newRow("just below a huge page") << hugeValues - 1;
        QTest::newRow("exactly a huge page") << hugeValues;
        QTest::newRow("a year of a large shop's keys") << 3 * hugeValues + 12345;
    }

    void valuesLiveThroughEveryChange()
    {
        QFETCH(int, count);
        const size_t n = size_t(count);
        digest::Room<uint64_t> grown;
        for (size_t i = 0; i < n; ++i)
            grown.push_back(valueAt(i)); // grows by doubling, from the heap into huge pages
        QVERIFY(holdsItsValues(grown, n));

        digest::Room<uint64_t> copied = grown;
        QVERIFY(holdsItsValues(copied, n));
        copied.assign(n, 0); // cleared in place, as the totals are for the next period
        QVERIFY(std::all_of(copied.begin(), copied.end(), [](uint64_t v) { return v == 0; }));
        QVERIFY(holdsItsValues(grown, n));

        // Handed on as the spare totals are, then shrunk and grown again.
        digest::Room<uint64_t> taken;
        taken.swap(grown);
        QVERIFY(grown.empty());
        QVERIFY(holdsItsValues(taken, n));
        taken.resize(n / 2);
        taken.shrink_to_fit();
        QVERIFY(holdsItsValues(taken, n / 2));
        for (size_t i = n / 2; i < n; ++i)
            taken.push_back(valueAt(i));
        QVERIFY(holdsItsValues(taken, n));
        digest::Room<uint64_t> moved(std::move(taken));
        QVERIFY(holdsItsValues(moved, n));
    }

    // Room taken in huge pages starts on a huge page's boundary and is writable to its end,
    // mapped at once or as it is touched.
    void hugePagesAreAlignedAndWhole()
    {
        for (bool reserveOnly : {false, true}) {
            for (size_t bytes : {sys::HugePage, sys::HugePage + 1, 5 * sys::HugePage - 3}) {
                auto *room = static_cast<unsigned char *>(sys::takeHugePages(bytes, reserveOnly));
                QCOMPARE(reinterpret_cast<uintptr_t>(room) % sys::HugePage, uintptr_t(0));
                room[0] = 1;
                room[bytes - 1] = 2;
                QCOMPARE(room[0] + room[bytes - 1], 3);
                sys::freeHugePages(room, bytes);
            }
        }
    }
};

QTEST_APPLESS_MAIN(TestSalesDigestRoom)
#include "tst_sales_digest_room.moc"
