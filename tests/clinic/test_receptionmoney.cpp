// The money of a visit: the arrears worked out as the payment is typed, and what a save stores.

#include "receptionfixture.h"
#include "support/testmain.h"

namespace {

void FillPatientAndLine(ReceptionWindow *w, const QString &name, const QString &quantity)
{
    BoxOf(w, "编辑框年龄")->setFocus(Qt::TabFocusReason);
    BoxOf(w, "编辑框姓名")->SetText(name);
    BoxOf(w, "编辑框初步诊断")->SetText(QStringLiteral("上呼吸道感染"));
    AddLine(w, QStringLiteral("1"), quantity);
}

} // namespace

class ReceptionMoneyTest : public QObject
{
    Q_OBJECT

private slots:
    void arrearsAsThePaymentIsTyped_data();
    void arrearsAsThePaymentIsTyped();
    void leadersSaveStoresBothTotalsAndTheArrears();
};

void ReceptionMoneyTest::arrearsAsThePaymentIsTyped_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("reformPrice");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("charged");
    QTest::addColumn<QString>("paid");
    QTest::addColumn<QString>("arrears");
    // A leader is charged the reform total, not the prescription total.
    QTest::newRow("leader, 8.10 less 5") << RoleLeader << "4.95"
                                         << "4.05"
                                         << "2"
                                         << "8.10"
                                         << "5"
                                         << "3.10";
    // 10.00 - 0.025 = 9.975 rounds up only through the single-precision step (9.97500038).
    QTest::newRow("single precision step") << RoleDoctor << "5"
                                           << "4"
                                           << "2"
                                           << "10.00"
                                           << "0.025"
                                           << "9.98";
    QTest::newRow("paid in full") << RoleDoctor << "5"
                                  << "4"
                                  << "2"
                                  << "10.00"
                                  << "10"
                                  << "";
    QTest::newRow("paid more") << RoleLeader << "4.95"
                               << "4.05"
                               << "2"
                               << "8.10"
                               << "20"
                               << "";
}

void ReceptionMoneyTest::arrearsAsThePaymentIsTyped()
{
    QFETCH(QString, role);
    QFETCH(QString, price);
    QFETCH(QString, reformPrice);
    QFETCH(QString, quantity);
    QFETCH(QString, charged);
    QFETCH(QString, paid);
    QFETCH(QString, arrears);
    ReceptionFixture f(role);
    f.AddPatient(QStringLiteral("钱二"));
    f.AddStock(QStringLiteral("1"), QStringLiteral("甲药"), QStringLiteral("50"), price, reformPrice);
    f.Run([&](ReceptionWindow *w) {
        FillPatientAndLine(w, QStringLiteral("钱二"), quantity);
        QCOMPARE(w->chargedTotal(), charged);
        BoxOf(w, "编辑框已付款")->SetText(paid);
        QCOMPARE(w->arrears(), arrears);
    });
}

void ReceptionMoneyTest::leadersSaveStoresBothTotalsAndTheArrears()
{
    ReceptionFixture f(RoleLeader);
    f.AddPatient(QStringLiteral("钱二"));
    f.AddStock(QStringLiteral("1"), QStringLiteral("甲药"), QStringLiteral("50"), QStringLiteral("4.95"),
               QStringLiteral("4.05"));
    f.answers.Answer(MessageResult::Ok).Answer(MessageResult::Ok);
    f.Run([&](ReceptionWindow *w) {
        FillPatientAndLine(w, QStringLiteral("钱二"), QStringLiteral("2"));
        BoxOf(w, "编辑框已付款")->SetText(QStringLiteral("5"));
        Click(w, "按钮1");
        QCOMPARE(f.answers.Last().text, QStringLiteral("保存成功!"));
    });
    QCOMPARE(f.db.Value(QStringLiteral("select 总金额 from 病历资料库")), QStringLiteral("9.90"));
    QCOMPARE(f.db.Value(QStringLiteral("select 医改价总金额 from 病历资料库")), QStringLiteral("8.10"));
    QCOMPARE(f.db.Value(QStringLiteral("select 欠费 from 病历资料库")), QStringLiteral("3.1"));
    QCOMPARE(f.db.Value(QStringLiteral("select typeof(欠费) from 病历资料库")), QStringLiteral("real"));
}

QST_TEST_MAIN(ReceptionMoneyTest)
#include "test_receptionmoney.moc"
