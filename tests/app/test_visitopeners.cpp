// The main window opens the visit query and the arrears ledger from their toolbar buttons and menu items,
// behind the login gate.

#include "appfixture.h"
#include "clinic/arrearsledgerwindow.h"
#include "clinic/visitquerywindow.h"
#include "support/answerer.h"
#include "support/testmain.h"

// Runs each item twice on one main window: logged out, where one message must appear and nothing
// open, then logged in as a doctor. Only the session changes in between, so the gate has to read
// it when the item is chosen.
class VisitOpenersTest : public QObject
{
    Q_OBJECT

private slots:
    void openedBehindTheGate_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("opens");
        QTest::newRow("toolbar 记录查询") << QStringLiteral("超级按钮新纪录查询") << QStringLiteral("VisitQueryWindow");
        QTest::newRow("menu 门诊登记查询") << QStringLiteral("门诊登记查询") << QStringLiteral("VisitQueryWindow");
        // The object names don't match the labels: the button whose name ends in 记录查询 opens the
        // ledger, while the visit query sits on 新纪录查询.
        QTest::newRow("toolbar 电子记账簿")
            << QStringLiteral("超级按钮记录查询") << QStringLiteral("ArrearsLedgerWindow");
        QTest::newRow("menu 患者还款") << QStringLiteral("患者还款") << QStringLiteral("ArrearsLedgerWindow");
    }
    void openedBehindTheGate()
    {
        QFETCH(QString, item);
        QFETCH(QString, opens);
        MessageAnswerer answers;
        StartedMainWindow started;
        ModalRunner runner;
        answers.Answer(MessageResult::No);
        started.Choose(item);
        QCOMPARE(answers.Count(), 1);
        QVERIFY(runner.Opened().isEmpty());

        Session().loggedIn = 1;
        Session().currentRole = RoleDoctor;
        runner.ThenClose();
        started.Choose(item);
        QCOMPARE(runner.Opened(), QStringList{opens});
        // Still 1, the message from the logged-out try: once logged in, the choice asks nothing.
        QCOMPARE(answers.Count(), 1);
    }
};

QST_TEST_MAIN(VisitOpenersTest)
#include "test_visitopeners.moc"
