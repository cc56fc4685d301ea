#include "common/password.h"

#include <QtTest>

namespace {
QString stored(int iterations, const QByteArray &salt, const QByteArray &hash)
{
    return QStringLiteral("pbkdf2$sha256$%1$%2$%3")
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(hash.toBase64()));
}
} // namespace

class TestPassword : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void hashIsSaltedAndNeverHoldsThePlainText()
    {
        const QString a = HashPassword(QStringLiteral("secret"));
        const QString b = HashPassword(QStringLiteral("secret"));
        QVERIFY(a.startsWith(QStringLiteral("pbkdf2$sha256$")));
        QVERIFY(!a.contains(QStringLiteral("secret")));
        QVERIFY(a != b); // a fresh salt each time
        QVERIFY(shop::isHashedPassword(a));
        QVERIFY(!shop::isHashedPassword(QStringLiteral("secret")));
    }

    void hashedValue_data()
    {
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("entered");
        QTest::addColumn<bool>("match");
        QTest::newRow("same") << "Secret1" << "Secret1" << true;
        QTest::newRow("other letter case") << "Secret1" << "secret1" << false;
        QTest::newRow("wrong") << "Secret1" << "Secret2" << false;
        QTest::newRow("empty entry") << "Secret1" << "" << false;
        QTest::newRow("empty password") << "" << "" << true;
        QTest::newRow("chinese") << "密码123" << "密码123" << true;
    }

    void hashedValue()
    {
        QFETCH(QString, plain);
        QFETCH(QString, entered);
        QFETCH(bool, match);
        const PasswordCheck r = CheckPassword(entered, HashPassword(plain));
        QCOMPARE(r.match, match);
        QVERIFY(r.replacement.isEmpty());
    }

    // The hashed form is standard PBKDF2-HMAC-SHA256 with the stored salt and iterations
    // (the known answer for "password" / "salt" / 1 iteration).
    void storedSaltAndIterationsAreUsed()
    {
        const QByteArray known =
            QByteArray::fromHex("120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b");
        const QString value = stored(1, "salt", known);
        QVERIFY(CheckPassword(QStringLiteral("password"), value).match);
        QVERIFY(!CheckPassword(QStringLiteral("Password"), value).match);
        QVERIFY(!CheckPassword(QStringLiteral("password"), stored(2, "salt", known)).match);
        QVERIFY(!CheckPassword(QStringLiteral("password"), stored(1, "pepper", known)).match);
    }

    void damagedHashedValueMatchesNothing_data()
    {
        QTest::addColumn<QString>("value");
        const QByteArray hash(32, 'x');
        QTest::newRow("no parts") << "pbkdf2$sha256$";
        QTest::newRow("iterations not a number") << QStringLiteral("pbkdf2$sha256$abc$c2FsdA==$") + QString::fromLatin1(hash.toBase64());
        QTest::newRow("zero iterations") << stored(0, "salt", hash);
        QTest::newRow("huge work factor") << stored(2000000000, "salt", hash);
        QTest::newRow("short hash") << stored(1, "salt", "abc");
        QTest::newRow("empty salt") << stored(1, "", hash);
        QTest::newRow("bad base64") << QStringLiteral("pbkdf2$sha256$1$!!!$") + QString::fromLatin1(hash.toBase64());
        QTest::newRow("extra part") << stored(1, "salt", hash) + QStringLiteral("$x");
    }

    void damagedHashedValueMatchesNothing()
    {
        QFETCH(QString, value);
        const PasswordCheck r = CheckPassword(value, value);
        QVERIFY(!r.match);
        QVERIFY(r.replacement.isEmpty());
    }

    void plainValue_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("entered");
        QTest::addColumn<bool>("match");
        QTest::newRow("same") << "abc" << "abc" << true;
        QTest::newRow("other letter case") << "abc" << "ABC" << true;
        QTest::newRow("wrong") << "abc" << "abd" << false;
        QTest::newRow("empty matches empty") << "" << "" << true;
        QTest::newRow("empty stored, something entered") << "" << "abc" << false;
        QTest::newRow("nothing entered") << "abc" << "" << false;
    }

    void plainValue()
    {
        QFETCH(QString, stored);
        QFETCH(QString, entered);
        QFETCH(bool, match);
        const PasswordCheck r = CheckPassword(entered, stored);
        QCOMPARE(r.match, match);
        QCOMPARE(r.replacement.isEmpty(), !match);
        if (match) {
            // The replacement is the hash of what was entered, and is no longer the plain text.
            QVERIFY(shop::isHashedPassword(r.replacement));
            QVERIFY(CheckPassword(entered, r.replacement).match);
        }
    }

    void plainPasswordAcceptedOnceInAnotherCaseThenOnlyExactly()
    {
        QString row = QStringLiteral("Secret"); // a row written before hashing
        PasswordCheck r = CheckPassword(QStringLiteral("SECRET"), row);
        QVERIFY(r.match);
        row = r.replacement; // the caller writes it into the row

        r = CheckPassword(QStringLiteral("Secret"), row);
        QVERIFY(!r.match);
        r = CheckPassword(QStringLiteral("SECRET"), row);
        QVERIFY(r.match);
        QVERIFY(r.replacement.isEmpty());
    }

    void emptyStoredPasswordIsReplacedByAHash()
    {
        const PasswordCheck r = CheckPassword(QString(), QString());
        QVERIFY(r.match);
        QVERIFY(shop::isHashedPassword(r.replacement));
        QVERIFY(CheckPassword(QString(), r.replacement).match);
        QVERIFY(!CheckPassword(QStringLiteral("x"), r.replacement).match);
    }
};

QTEST_APPLESS_MAIN(TestPassword)
#include "tst_password.moc"
