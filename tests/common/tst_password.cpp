/*
 * Checks password hashing through HashPassword(), which makes the stored form, and
 * CheckPassword(), which gives back both a match and a replacement to store. Stored values come
 * from HashPassword() itself, from stored() where a test needs a chosen work factor, salt or hash,
 * or are plain text. Hashed values compare letter case, plain ones ignore it, and damaged hashed
 * values match nothing. A match against plain text or a weaker hash carries a replacement; once
 * the caller has written it into the row, later checks run against the current hash and bring no
 * further one.
 */
#include "common/password.h"

#include <QtTest>
#include <openssl/evp.h>

namespace
{
// Builds the five-part form, so that a test can state a work factor or hash that HashPassword()
// would not give. Standard base64 has no '$', so the parts stay separable: stored(1, "salt", h)
// gives "pbkdf2$sha256$1$c2FsdA==$" and then h in base64.
QString stored(int iterations, const QByteArray &salt, const QByteArray &hash)
{
    return QStringLiteral("pbkdf2$sha256$%1$%2$%3")
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(hash.toBase64()));
}
} // namespace

class TestPassword : public QObject
{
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
        // Plain text has to be told from the hashed form, since the two are compared by different
        // rules (see plainValue()).
        QVERIFY(!shop::isHashedPassword(QStringLiteral("secret")));
    }

    // "plain" goes through HashPassword() and "entered" through CheckPassword(), so a row shows
    // whether both prepare the text in the same way before deriving.
    void hashedValue_data()
    {
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("entered");
        QTest::addColumn<bool>("match");
        QTest::newRow("same") << "Secret1"
                              << "Secret1" << true;
        QTest::newRow("other letter case") << "Secret1"
                                           << "secret1" << false;
        QTest::newRow("wrong") << "Secret1"
                               << "Secret2" << false;
        QTest::newRow("empty entry") << "Secret1"
                                     << "" << false;
        QTest::newRow("empty password") << ""
                                        << "" << true;
        QTest::newRow("chinese") << "密码123"
                                 << "密码123" << true;
        // Blanks at the ends are taken off before hashing too: " 1234 " is stored as the hash of
        // "1234". Trimming on one side alone would lock such a user out.
        QTest::newRow("blanks around when set") << " 1234 "
                                                << "1234" << true;
        QTest::newRow("blanks around when checked") << "1234"
                                                    << "\t1234  " << true;
        QTest::newRow("blanks inside count") << "12 34"
                                             << "1234" << false;
        // Three blanks trim to nothing, so this is the hash of the empty password, which an empty
        // entry matches.
        QTest::newRow("blanks only is empty") << "   "
                                              << "" << true;
    }

    void hashedValue()
    {
        QFETCH(QString, plain);
        QFETCH(QString, entered);
        QFETCH(bool, match);
        const PasswordCheck r = CheckPassword(entered, HashPassword(plain));
        QCOMPARE(r.match, match);
        // Empty on a match because the hash was just made with the current work factor, and empty
        // on a mismatch because a failed entry must not change the row.
        QVERIFY(r.replacement.isEmpty());
    }

    void newHashesCarryTheWorkFactor()
    {
        // Splitting at '$' gives the scheme, the digest, the iterations (2), the salt (3) and the
        // hash (4).
        const QStringList parts = HashPassword(QStringLiteral("x")).split(QLatin1Char('$'));
        QCOMPARE(parts.size(), 5);
        QCOMPARE(parts.at(2).toInt(), shop::PasswordIterations);
        // The number is pinned here, and again as text in weakerHashIsReplacedOnMatch(); a new
        // work factor has to change both.
        QCOMPARE(shop::PasswordIterations, 600000);
        QCOMPARE(QByteArray::fromBase64(parts.at(3).toLatin1()).size(), 16);
    }

    // Known answers of PBKDF2-HMAC-SHA256 for "password" / "salt".
    void knownAnswers_data()
    {
        QTest::addColumn<int>("iterations");
        QTest::addColumn<QByteArray>("hash");
        QTest::newRow("1") << 1 << QByteArray("120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b");
        QTest::newRow("2") << 2 << QByteArray("ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43");
        QTest::newRow("4096") << 4096 << QByteArray("c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a");
    }
    void knownAnswers()
    {
        QFETCH(int, iterations);
        QFETCH(QByteArray, hash);
        // Only the match is looked at: these iteration counts lie below the current one, so a
        // replacement comes with it.
        QVERIFY(CheckPassword(QStringLiteral("password"), stored(iterations, "salt", QByteArray::fromHex(hash))).match);
    }

    // The same derivation as libcrypto's own PKCS5_PBKDF2_HMAC, for keys longer than a block
    // (hashed first), non-ASCII text and salts of other lengths.
    void matchesLibcrypto_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QByteArray>("salt");
        QTest::addColumn<int>("iterations");
        QTest::newRow("long key") << QString(100, QLatin1Char('k')) << QByteArray("0123456789abcdef") << 3;
        // SHA-256 works on blocks of 64 bytes: a key of 64 is used as it is and only a longer one
        // is hashed first, so this row and the one of 100 stand on either side of that limit.
        QTest::newRow("exactly one block") << QString(64, QLatin1Char('b')) << QByteArray("s") << 5;
        QTest::newRow("chinese") << QStringLiteral("密码甲乙") << QByteArray(40, '\x7f') << 7;
        QTest::newRow("empty") << QString() << QByteArray("salt") << 1000;
    }
    void matchesLibcrypto()
    {
        QFETCH(QString, password);
        QFETCH(QByteArray, salt);
        QFETCH(int, iterations);
        // libcrypto takes bytes and a length. The four Chinese characters become 12 bytes of
        // UTF-8, and CheckPassword() must derive from the same bytes to match.
        const QByteArray utf8 = password.toUtf8();
        QByteArray expected(32, Qt::Uninitialized);
        QVERIFY(PKCS5_PBKDF2_HMAC(utf8.constData(), int(utf8.size()),
                                  reinterpret_cast<const unsigned char *>(salt.constData()), int(salt.size()),
                                  iterations, EVP_sha256(), 32,
                                  reinterpret_cast<unsigned char *>(expected.data())) == 1);
        QVERIFY(CheckPassword(password, stored(iterations, salt, expected)).match);
        // Flips one bit of the first byte; the hash keeps its length, so only a comparison of the
        // contents can refuse it.
        expected[0] = char(expected[0] ^ 1);
        QVERIFY(!CheckPassword(password, stored(iterations, salt, expected)).match);
    }

    // A hash of fewer iterations (an older work factor) still matches, and the match carries
    // its replacement with the current work factor; a current one needs none.
    void weakerHashIsReplacedOnMatch()
    {
        const QByteArray known =
            QByteArray::fromHex("c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a");
        PasswordCheck r = CheckPassword(QStringLiteral("password"), stored(4096, "salt", known));
        QVERIFY(r.match);
        QVERIFY(r.replacement.startsWith(QStringLiteral("pbkdf2$sha256$600000$")));
        QVERIFY(CheckPassword(QStringLiteral("password"), r.replacement).match);
        // The replacement needs none of its own, otherwise the caller would rewrite the row at
        // each login.
        QVERIFY(CheckPassword(QStringLiteral("password"), r.replacement).replacement.isEmpty());

        // A wrong entry brings no replacement even though the hash is weak; writing one would make
        // the wrong text the password.
        r = CheckPassword(QStringLiteral("wrong"), stored(4096, "salt", known));
        QVERIFY(!r.match);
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
        // The hash is right for 1 iteration and for "salt"; naming 2 iterations, or "pepper"
        // below, must lead to another derivation and so to no match.
        QVERIFY(!CheckPassword(QStringLiteral("password"), stored(2, "salt", known)).match);
        QVERIFY(!CheckPassword(QStringLiteral("password"), stored(1, "pepper", known)).match);
    }

    void damagedHashedValueMatchesNothing_data()
    {
        QTest::addColumn<QString>("value");
        // 32 bytes is the length of a real hash, so in the rows using it the refusal comes from
        // the part that is damaged.
        const QByteArray hash(32, 'x');
        QTest::newRow("no parts") << "pbkdf2$sha256$";
        QTest::newRow("iterations not a number")
            << QStringLiteral("pbkdf2$sha256$abc$c2FsdA==$") + QString::fromLatin1(hash.toBase64());
        QTest::newRow("zero iterations") << stored(0, "salt", hash);
        // Two thousand million still fits an int, so reading the number succeeds and only an upper
        // limit refuses it. Without one the check would run through all those iterations.
        QTest::newRow("huge work factor") << stored(2000000000, "salt", hash);
        QTest::newRow("just above the cap") << stored(10000001, "salt", hash);
        QTest::newRow("negative work factor") << stored(-5, "salt", hash);
        QTest::newRow("short hash") << stored(1, "salt", "abc");
        QTest::newRow("empty salt") << stored(1, "", hash);
        QTest::newRow("bad base64") << QStringLiteral("pbkdf2$sha256$1$!!!$") + QString::fromLatin1(hash.toBase64());
        QTest::newRow("extra part") << stored(1, "salt", hash) + QStringLiteral("$x");
    }

    void damagedHashedValueMatchesNothing()
    {
        QFETCH(QString, value);
        // The value is entered as its own password. Were a damaged hash taken for plain text, the
        // two would be equal and match, so whoever can read the row could log in with it.
        const PasswordCheck r = CheckPassword(value, value);
        QVERIFY(!r.match);
        QVERIFY(r.replacement.isEmpty());
    }

    void plainValue_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("entered");
        QTest::addColumn<bool>("match");
        QTest::newRow("same") << "abc"
                              << "abc" << true;
        QTest::newRow("other letter case") << "abc"
                                           << "ABC" << true;
        QTest::newRow("wrong") << "abc"
                               << "abd" << false;
        QTest::newRow("empty matches empty") << ""
                                             << "" << true;
        QTest::newRow("empty stored, something entered") << ""
                                                         << "abc" << false;
        QTest::newRow("nothing entered") << "abc"
                                         << "" << false;
        QTest::newRow("blanks around the entry") << "abc"
                                                 << " abc " << true;
        QTest::newRow("blanks around the stored text") << " abc "
                                                       << "abc" << true;
    }

    void plainValue()
    {
        QFETCH(QString, stored);
        QFETCH(QString, entered);
        QFETCH(bool, match);
        const PasswordCheck r = CheckPassword(entered, stored);
        QCOMPARE(r.match, match);
        // With plain text each match brings a replacement, so the row is hashed at the first
        // successful login, and a mismatch leaves it alone.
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

        // The row now holds the hash of "SECRET", the text as entered, so even the spelling first
        // stored is refused.
        r = CheckPassword(QStringLiteral("Secret"), row);
        QVERIFY(!r.match);
        r = CheckPassword(QStringLiteral("SECRET"), row);
        QVERIFY(r.match);
        QVERIFY(r.replacement.isEmpty());
    }

    void emptyStoredPasswordIsReplacedByAHash()
    {
        // An empty stored password is plain text too: the empty entry matches it and is then
        // hashed, after which "x" is still refused.
        const PasswordCheck r = CheckPassword(QString(), QString());
        QVERIFY(r.match);
        QVERIFY(shop::isHashedPassword(r.replacement));
        QVERIFY(CheckPassword(QString(), r.replacement).match);
        QVERIFY(!CheckPassword(QStringLiteral("x"), r.replacement).match);
    }
};

QTEST_APPLESS_MAIN(TestPassword)
#include "tst_password.moc"
