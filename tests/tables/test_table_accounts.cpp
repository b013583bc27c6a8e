// The statements of the user accounts, as the login and the accounts windows run them, without any window.

#include "session/session.h"
#include "support/dbfixture.h"
#include "support/testmain.h"
#include "tables/accounts.h"

// Covers the Tables functions that work on AccountRecord. The slots share no state: each builds a
// fixture of its own and counts on the three delivered accounts, so they may run in any order or
// alone.
class TestAccounts : public QObject
{
    Q_OBJECT

private slots:
    // One list serves three calls and goes from 3 entries to 1 to 0, which shows that a lookup
    // replaces what the list held instead of appending to it.
    void accounts()
    {
        DatabaseFixture fx;
        QList<AccountRecord> accounts;
        QVERIFY(Tables::ListAccounts(fx.Db(), &accounts, nullptr));
        QCOMPARE(accounts.size(), 3);
        QCOMPARE(accounts[0].用户名, QStringLiteral("管理员"));
        QCOMPARE(accounts[2].权限, QStringLiteral("领导"));
        QVERIFY(Tables::FindAccountsByName(fx.Db(), "医生", &accounts, nullptr));
        QCOMPARE(accounts.size(), 1);
        QCOMPARE(accounts[0].编号, QStringLiteral("2"));
        QVERIFY(!accounts[0].密码.isEmpty());
        // Pasted between quotes in a statement, this name would make the condition true for every
        // account. The empty list shows that it is compared as plain text, and that finding nobody
        // is still a success.
        QVERIFY(Tables::FindAccountsByName(fx.Db(), "x' or '1'='1", &accounts, nullptr));
        QVERIFY(accounts.isEmpty());
    }

    void listsTheDeliveredAccountsInTableOrder()
    {
        DatabaseFixture db;
        QList<AccountRecord> accounts;
        QString error;
        QVERIFY2(Tables::ListAccounts(db.Db(), &accounts, &error), qPrintable(error));
        QCOMPARE(accounts.size(), 3);
        QCOMPARE(accounts[0].编号, QStringLiteral("1"));
        QCOMPARE(accounts[0].用户名, RoleAdministrator);
        QCOMPARE(accounts[0].权限, RoleAdministrator);
        QCOMPARE(accounts[2].用户名, RoleLeader);
        QCOMPARE(accounts[1].密码, InitialPassword());
    }

    // Two rows are added after the delivered ones, numbered 9 and then 5. The expected 5 is the
    // number of the row that comes last in the table; a maximum would give 9.
    void theLastNumberIsTheLastRowsWhateverTheOthersHold()
    {
        DatabaseFixture db;
        db.Exec("insert into admin (编号, 用户名, 密码, 权限) values (9, 'a', 'x', '医生')");
        db.Exec("insert into admin (编号, 用户名, 密码, 权限) values (5, 'b', 'x', '医生')");
        QString number = QStringLiteral("untouched");
        QVERIFY(Tables::ReadLastUserNumber(db.Db(), &number, nullptr));
        QCOMPARE(number, QStringLiteral("5"));

        // An emptied table is no failure, but nothing is written to the out-parameter, so "kept"
        // survives the call.
        db.Exec("delete from admin");
        number = QStringLiteral("kept");
        QVERIFY(Tables::ReadLastUserNumber(db.Db(), &number, nullptr));
        QCOMPARE(number, QStringLiteral("kept"));
    }

    void findsByNumberAndNothingForAnEmptyOrUnknownOne()
    {
        DatabaseFixture db;
        AccountRecord account;
        bool found = false;
        QVERIFY(Tables::FindUserAccount(db.Db(), "2", &account, &found, nullptr));
        QVERIFY(found);
        QCOMPARE(account.权限, RoleDoctor);
        // An empty number, an unused one and one that is no number end alike: the call succeeds,
        // found is false, and the fields left from account 2 are wiped.
        for (const QString &number : {QString(), QStringLiteral("77"), QStringLiteral("1 or 1=1")}) {
            QVERIFY(Tables::FindUserAccount(db.Db(), number, &account, &found, nullptr));
            QVERIFY2(!found, qPrintable(number));
            QVERIFY(account.用户名.isEmpty() && account.密码.isEmpty() && account.权限.isEmpty());
        }
    }

    void addsRenamesAndDeletes()
    {
        DatabaseFixture db;
        AccountRecord added{QStringLiteral("4"), QStringLiteral("张医生"), QStringLiteral("stored"), RoleDoctor};
        QString error;
        QVERIFY2(Tables::AddUserAccount(db.Db(), added, &error), qPrintable(error));
        QCOMPARE(db.Value("select 用户名 from admin where 编号 = 4"), QStringLiteral("张医生"));
        // The record carries its number as the text "4"; the column must receive an integer.
        QCOMPARE(db.Value("select typeof(编号) from admin where 编号 = 4"), QStringLiteral("integer"));

        // Joining three fields into one string checks in a single read that name and password
        // changed while 权限 stayed 医生.
        QVERIFY2(Tables::RenameUserAccount(db.Db(), "4", "李医生", "other", &error), qPrintable(error));
        QCOMPARE(db.Value("select 用户名 || '/' || 密码 || '/' || 权限 from admin where 编号 = 4"),
                 QStringLiteral("李医生/other/医生"));

        QVERIFY2(Tables::DeleteUserAccount(db.Db(), "4", &error), qPrintable(error));
        QCOMPARE(db.Count("admin"), 3);
    }

    // No row has number 42, and SQLite reports an update of no rows as done. The function has to
    // turn that into a failure with a reason, or the caller would take the change as saved.
    void renamingAnAccountThatIsGoneFails()
    {
        DatabaseFixture db;
        QString error;
        QVERIFY(!Tables::RenameUserAccount(db.Db(), "42", "x", "y", &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(db.Value("select count(*) from admin where 用户名 = 'x'"), QStringLiteral("0"));
    }

    void aRefusedWriteFailsWithTheEnginesReason()
    {
        DatabaseFixture db;
        // Each trigger aborts its kind of write with its own text, so the checks below can tell
        // that the error carries the engine's message and that it belongs to the latest call.
        db.Exec("CREATE TRIGGER no_insert BEFORE INSERT ON admin BEGIN SELECT RAISE(ABORT,'insert refused'); END;");
        db.Exec("CREATE TRIGGER no_update BEFORE UPDATE ON admin BEGIN SELECT RAISE(ABORT,'update refused'); END;");
        db.Exec("CREATE TRIGGER no_delete BEFORE DELETE ON admin BEGIN SELECT RAISE(ABORT,'delete refused'); END;");
        QString error;
        QVERIFY(!Tables::AddUserAccount(db.Db(), {"4", "a", "b", RoleDoctor}, &error));
        QVERIFY2(error.contains("insert refused"), qPrintable(error));
        QVERIFY(!Tables::RenameUserAccount(db.Db(), "2", "a", "b", &error));
        QVERIFY2(error.contains("update refused"), qPrintable(error));
        QVERIFY(!Tables::DeleteUserAccount(db.Db(), "2", &error));
        QVERIFY2(error.contains("delete refused"), qPrintable(error));
        QCOMPARE(db.Count("admin"), 3);
    }

    void anUnreadableTableIsAFailureNotAnEmptyList()
    {
        DatabaseFixture db;
        // With the table renamed away the SELECT itself cannot run, which a caller must be able to
        // tell from a table without rows.
        db.Exec("alter table admin rename to admin_gone");
        QList<AccountRecord> accounts;
        QString error;
        QVERIFY(!Tables::ListAccounts(db.Db(), &accounts, &error));
        QVERIFY(!error.isEmpty());
        QString number;
        QVERIFY(!Tables::ReadLastUserNumber(db.Db(), &number, &error));
    }
};

// The class is defined in a .cpp file, so the moc output has to be included after it for Q_OBJECT
// to link.
QST_TEST_MAIN(TestAccounts)
#include "test_table_accounts.moc"
