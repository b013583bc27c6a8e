/*
 * Checks that hashing and checking a password agree with each other: text from HashPassword must
 * be recognised by IsPasswordHash and accepted by PasswordMatches for the very text it was made
 * from. Stored text that does not begin with the marker goes the other way and is compared as
 * plain text. Each slot makes its own stored value, so the slots depend on no order, and none
 * needs an application object.
 */
#include "app/password.h"

#include <QTest>

class TestPassword : public QObject
{
    Q_OBJECT

private slots:
    void hashedPasswordsMatchOnlyTheirOwnText()
    {
        // Chinese, an upper-case letter and a blank in one text: the near misses below differ only
        // in case or in one trailing blank, so folding or trimming before hashing would fail here.
        const QString chinese = QStringLiteral("密码 Ab1");
        const QString stored = HashPassword(chinese);
        QVERIFY(stored.startsWith(PasswordHashMarker));
        QVERIFY(IsPasswordHash(stored));
        QVERIFY(PasswordMatches(chinese, stored));
        QVERIFY(!PasswordMatches(QStringLiteral("密码 ab1"), stored));
        QVERIFY(!PasswordMatches(QStringLiteral("密码 Ab1 "), stored));
        QVERIFY(!PasswordMatches(QString(), stored));
        // Typing the stored text itself is no way in.
        QVERIFY(!PasswordMatches(stored, stored));
    }

    void everyHashHasItsOwnSalt()
    {
        // PasswordMatches gets nothing but the stored text, so whatever makes the two hashes
        // differ has to be recoverable from that text.
        const QString first = HashPassword(QStringLiteral("1"));
        const QString second = HashPassword(QStringLiteral("1"));
        QVERIFY(first != second);
        QVERIFY(PasswordMatches(QStringLiteral("1"), first));
        QVERIFY(PasswordMatches(QStringLiteral("1"), second));
        // Never equal to anything of one character, such as the initial password.
        QVERIFY(first.size() > 1);
    }

    void emptyPasswordHashes()
    {
        const QString stored = HashPassword(QString());
        QVERIFY(IsPasswordHash(stored));
        QVERIFY(PasswordMatches(QString(), stored));
        QVERIFY(!PasswordMatches(QStringLiteral(" "), stored));
    }

    void plainStoredPasswordsCompareByteForByte_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("matches");
        QTest::newRow("same") << "1"
                              << "1" << true;
        QTest::newRow("trailing blank") << "1 "
                                        << "1" << false;
        QTest::newRow("full-width digit") << QStringLiteral("１") << "1" << false;
        QTest::newRow("case") << "a"
                              << "A" << false;
        QTest::newRow("chinese") << QStringLiteral("甲") << QStringLiteral("甲") << true;
        QTest::newRow("empty typed") << ""
                                     << "1" << false;
        // Not hash form: the marker must stand at the very start.
        QTest::newRow("marker inside") << " $argon2id$x"
                                       << " $argon2id$x" << true;
    }
    void plainStoredPasswordsCompareByteForByte()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(bool, matches);
        // Every row has to take the plain comparison; a stored value in hash form would test
        // something else.
        QVERIFY(!IsPasswordHash(stored));
        QCOMPARE(PasswordMatches(typed, stored), matches);
    }

    void damagedHashMatchesNothing()
    {
        QString stored = HashPassword(QStringLiteral("abc"));
        // Cutting the end leaves the marker standing, so the text still counts as a hash. It must
        // not fall back to plain comparison, or typing the damaged text itself would match.
        stored.chop(3);
        QVERIFY(IsPasswordHash(stored));
        QVERIFY(!PasswordMatches(QStringLiteral("abc"), stored));
        QVERIFY(!PasswordMatches(stored, stored));
    }
};

QTEST_APPLESS_MAIN(TestPassword)
#include "test_password.moc"
