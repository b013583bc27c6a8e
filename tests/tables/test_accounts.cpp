/*
 * Runs the account functions against the admin table of a DatabaseFixture and checks both their
 * out-parameters and what the table then holds. Each test builds its own fixture and relies on the
 * three accounts it starts with, so what one test writes must not reach another. For the reads,
 * the bool result tells failure from success and the data comes back through pointers, so a lookup
 * without a match is a success with found false. The writes also fail when the engine refuses
 * them, and a rename fails when its row is missing.
 */
#include "session/session.h"
#include "support/dbfixture.h"
#include "tables/accounts.h"

#include <QTest>

// The statements of the user accounts, without any window.
class TestAccounts : public QObject
{
    Q_OBJECT

private slots:
    void listsTheDeliveredAccountsInTableOrder()
    {
        DatabaseFixture db;
        QList<UserAccountRecord> accounts;
        QString error;
        QVERIFY2(ListUserAccounts(db.Db(), &accounts, &error), qPrintable(error));
        QCOMPARE(accounts.size(), 3);
        QCOMPARE(accounts[0].编号, QStringLiteral("1"));
        QCOMPARE(accounts[0].用户名, RoleAdministrator);
        QCOMPARE(accounts[0].权限, RoleAdministrator);
        QCOMPARE(accounts[2].用户名, RoleLeader);
        QCOMPARE(accounts[1].密码, InitialPassword());
    }

    // The last number is that of the last row, not the largest: 9 goes in first and 5 after it,
    // and the answer is 5.
    void theLastNumberIsTheLastRowsWhateverTheOthersHold()
    {
        DatabaseFixture db;
        db.Exec("insert into admin (编号, 用户名, 密码, 权限) values (9, 'a', 'x', '医生')");
        db.Exec("insert into admin (编号, 用户名, 密码, 权限) values (5, 'b', 'x', '医生')");
        QString number = QStringLiteral("untouched");
        QVERIFY(ReadLastUserNumber(db.Db(), &number, nullptr));
        QCOMPARE(number, QStringLiteral("5"));

        // With no rows the read still succeeds and leaves the caller's string alone, so a caller
        // has to set a starting value itself.
        db.Exec("delete from admin");
        number = QStringLiteral("kept");
        QVERIFY(ReadLastUserNumber(db.Db(), &number, nullptr));
        QCOMPARE(number, QStringLiteral("kept"));
    }

    void findsByNumberAndNothingForAnEmptyOrUnknownOne()
    {
        DatabaseFixture db;
        UserAccountRecord account;
        bool found = false;
        QVERIFY(FindUserAccount(db.Db(), "2", &account, &found, nullptr));
        QVERIFY(found);
        QCOMPARE(account.权限, RoleDoctor);
        // The account still holds the doctor found above, so the empty fields prove that a miss
        // clears the record. Spliced into SQL as it stands, "1 or 1=1" would match every row.
        for (const QString &number : {QString(), QStringLiteral("77"), QStringLiteral("1 or 1=1")}) {
            QVERIFY(FindUserAccount(db.Db(), number, &account, &found, nullptr));
            QVERIFY2(!found, qPrintable(number));
            QVERIFY(account.用户名.isEmpty() && account.密码.isEmpty() && account.权限.isEmpty());
        }
    }

    void addsRenamesAndDeletes()
    {
        DatabaseFixture db;
        UserAccountRecord added{QStringLiteral("4"), QStringLiteral("张医生"), QStringLiteral("stored"), RoleDoctor};
        QString error;
        QVERIFY2(AddUserAccount(db.Db(), added, &error), qPrintable(error));
        QCOMPARE(db.Value("select 用户名 from admin where 编号 = 4"), QStringLiteral("张医生"));
        // The number is handed over as text; SQLite keeps a type per value, so this checks that it
        // lands as a number.
        QCOMPARE(db.Value("select typeof(编号) from admin where 编号 = 4"), QStringLiteral("integer"));

        // A rename writes name and password together and leaves 权限 as it was.
        QVERIFY2(RenameUserAccount(db.Db(), "4", "李医生", "other", &error), qPrintable(error));
        QCOMPARE(db.Value("select 用户名 || '/' || 密码 || '/' || 权限 from admin where 编号 = 4"),
                 QStringLiteral("李医生/other/医生"));

        QVERIFY2(DeleteUserAccount(db.Db(), "4", &error), qPrintable(error));
        QCOMPARE(db.Count("admin"), 3);
    }

    // An UPDATE that matches no row is no error to SQLite, so the missing account has to be
    // noticed apart from the engine's result.
    void renamingAnAccountThatIsGoneFails()
    {
        DatabaseFixture db;
        QString error;
        QVERIFY(!RenameUserAccount(db.Db(), "42", "x", "y", &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(db.Value("select count(*) from admin where 用户名 = 'x'"), QStringLiteral("0"));
    }

    void aRefusedWriteFailsWithTheEnginesReason()
    {
        DatabaseFixture db;
        db.Exec("CREATE TRIGGER no_insert BEFORE INSERT ON admin BEGIN SELECT RAISE(ABORT,'insert refused'); END;");
        db.Exec("CREATE TRIGGER no_update BEFORE UPDATE ON admin BEGIN SELECT RAISE(ABORT,'update refused'); END;");
        db.Exec("CREATE TRIGGER no_delete BEFORE DELETE ON admin BEGIN SELECT RAISE(ABORT,'delete refused'); END;");
        QString error;
        QVERIFY(!AddUserAccount(db.Db(), {"4", "a", "b", RoleDoctor}, &error));
        QVERIFY2(error.contains("insert refused"), qPrintable(error));
        QVERIFY(!RenameUserAccount(db.Db(), "2", "a", "b", &error));
        QVERIFY2(error.contains("update refused"), qPrintable(error));
        QVERIFY(!DeleteUserAccount(db.Db(), "2", &error));
        QVERIFY2(error.contains("delete refused"), qPrintable(error));
        QCOMPARE(db.Count("admin"), 3);
    }

    void anUnreadableTableIsAFailureNotAnEmptyList()
    {
        DatabaseFixture db;
        db.Exec("alter table admin rename to admin_gone");
        QList<UserAccountRecord> accounts;
        QString error;
        QVERIFY(!ListUserAccounts(db.Db(), &accounts, &error));
        QVERIFY(!error.isEmpty());
        QString number;
        QVERIFY(!ReadLastUserNumber(db.Db(), &number, &error));
    }
};

QTEST_GUILESS_MAIN(TestAccounts)
#include "test_accounts.moc"
