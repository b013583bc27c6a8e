// The money of a visit, in whole cents: the totals of the lines, the arrears worked out as the payment is
// typed, the amounts refused below the cent, and what a save stores.

#include "clinic/pastvisitwindow.h"
#include "receptionfixture.h"
#include "support/testmain.h"

namespace {

// Fills in what a save asks for besides the payment, then adds one line of the drug with ID 1. The
// caller must have put that drug into stock first, and must have registered the patient under the
// same name if the visit is to be saved.
void FillPatientAndLine(ReceptionWindow *w, const QString &name, const QString &quantity)
{
    // Takes the focus off the name box, as when the user has left it, before the name is set from
    // code.
    BoxOf(w, "编辑框年龄")->setFocus(Qt::TabFocusReason);
    BoxOf(w, "编辑框姓名")->SetText(name);
    BoxOf(w, "编辑框初步诊断")->SetText(QStringLiteral("上呼吸道感染"));
    AddLine(w, QStringLiteral("1"), quantity);
}

} // namespace

// Each test puts its patient and stock into a fresh database, acts on the window inside f.Run, and
// reads what was stored after Run has returned. The answers to the expected message boxes are
// queued before Run, in the order in which the boxes appear. Amounts are compared as text, so a
// lost cent or a missing decimal shows. A failed QCOMPARE inside the lambda leaves only the
// lambda; the checks behind Run are still carried out.
class ReceptionMoneyTest : public QObject
{
    Q_OBJECT

private slots:
    void arrearsAsThePaymentIsTyped_data();
    void arrearsAsThePaymentIsTyped();
    void fourteenLinesOfTheLargestPrice();
    void leadersSaveStoresBothTotalsAndTheArrears();
    void amountsBelowTheCentAreRefused_data();
    void amountsBelowTheCentAreRefused();
    void pricesThatAreNoNumber_data();
    void pricesThatAreNoNumber();
    void copiedLineWithoutAPrice();
    void totalsAreKeptNotReadBack();
};

void ReceptionMoneyTest::arrearsAsThePaymentIsTyped_data()
{
    // The charged column is the total for the given role before any payment; the arrears column is
    // what must show once the payment is typed, with an empty text for nothing owed.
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
    // Single precision lost this cent above about 84,000 yuan (it showed 300000.00).
    QTest::newRow("300000.00 less 0.01") << RoleDoctor << "300000.00"
                                         << "300000.00"
                                         << "1"
                                         << "300000.00"
                                         << "0.01"
                                         << "299999.99";
    // 5 x 2 = 10.00, and 10.00 - 9.99 leaves one cent, the smallest amount that can be owed.
    QTest::newRow("a cent below") << RoleDoctor << "5"
                                  << "4"
                                  << "2"
                                  << "10.00"
                                  << "9.99"
                                  << "0.01";
    // Digits from a Chinese input method must count like plain ones: the payment is 3.5, so 10.00
    // - 3.50 = 6.50.
    QTest::newRow("full-width digits") << RoleDoctor << "5"
                                       << "4"
                                       << "2"
                                       << "10.00"
                                       << "３.５"
                                       << "6.50";
    // A fraction of a cent is no amount: it counts nothing (and the save refuses it).
    QTest::newRow("below the cent") << RoleDoctor << "5"
                                    << "4"
                                    << "2"
                                    << "10.00"
                                    << "0.025"
                                    << "10.00";
    // With nothing left to pay the arrears are empty, not 0.00.
    QTest::newRow("paid in full") << RoleDoctor << "5"
                                  << "4"
                                  << "2"
                                  << "10.00"
                                  << "10"
                                  << "";
    // 8.10 - 20 would be -11.90; an overpayment leaves the arrears empty instead of showing a
    // negative amount.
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
        // Checked before the payment is typed, so that a wrong total is not mistaken for a wrong
        // subtraction below.
        QCOMPARE(w->chargedTotal(), charged);
        // Changing the text must be enough to renew the arrears; no button is clicked before they
        // are read.
        BoxOf(w, "编辑框已付款")->SetText(paid);
        QCOMPARE(w->arrears(), arrears);
    });
}

// Single precision charged 1399999.88 for these.
void ReceptionMoneyTest::fourteenLinesOfTheLargestPrice()
{
    // Prices near 100000 with odd cents, added up fourteen times, show whether any step of the sum
    // leaves whole cents.
    ReceptionFixture f;
    f.AddPatient(QStringLiteral("钱二"));
    f.AddStock(QStringLiteral("1"), QStringLiteral("甲药"), QStringLiteral("50"), QStringLiteral("99999.99"),
               QStringLiteral("99999.99"));
    // The first answer is for the arrears question, since only 0.01 is paid, and the second for
    // the message after the save.
    f.answers.Answer(MessageResult::Ok).Answer(MessageResult::Ok);
    f.Run([&](ReceptionWindow *w) {
        FillPatientAndLine(w, QStringLiteral("钱二"), QStringLiteral("1"));
        // The helper has already added the first line, so the loop starts at 2 to end with
        // fourteen.
        for (int line = 2; line <= 14; ++line)
            AddLine(w, QStringLiteral("1"), QStringLiteral("1"));
        // The title and the headings take rows 0 and 1, so fourteen lines make 16 rows and the
        // last line is row 15.
        QCOMPARE(w->PrescriptionGrid()->RowCount(), 16);
        QCOMPARE(w->PrescriptionGrid()->CellText(15, 8), QStringLiteral("99999.99"));
        // 14 x 99999.99 = 1399999.86. Both prices are equal, so the three totals must agree
        // whichever price the role is charged.
        QCOMPARE(w->prescriptionTotal(), QStringLiteral("1399999.86"));
        QCOMPARE(w->reformTotal(), QStringLiteral("1399999.86"));
        QCOMPARE(w->chargedTotal(), QStringLiteral("1399999.86"));
        BoxOf(w, "编辑框已付款")->SetText(QStringLiteral("0.01"));
        QCOMPARE(w->arrears(), QStringLiteral("1399999.85"));
        Click(w, "按钮1");
        QCOMPARE(f.answers.Last().text, QStringLiteral("保存成功!"));
    });
    // One query checks the three amounts as stored, after the save has emptied the window.
    QCOMPARE(f.db.Value(QStringLiteral("select 总金额 || '|' || 医改价总金额 || '|' || 欠费 from 病历资料库")),
             QStringLiteral("1399999.86|1399999.86|1399999.85"));
}

void ReceptionMoneyTest::leadersSaveStoresBothTotalsAndTheArrears()
{
    // As a leader the patient is charged 2 x 4.05 = 8.10, while the prescription total is 2 x 4.95
    // = 9.90. The save must store both totals, but work out the arrears from the first: 8.10 - 5 =
    // 3.10.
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
    // The totals keep their two decimals in the database (9.90), whereas the arrears are a number
    // and lose the trailing zero (3.1).
    QCOMPARE(f.db.Value(QStringLiteral("select 总金额 from 病历资料库")), QStringLiteral("9.90"));
    QCOMPARE(f.db.Value(QStringLiteral("select 医改价总金额 from 病历资料库")), QStringLiteral("8.10"));
    QCOMPARE(f.db.Value(QStringLiteral("select 欠费 from 病历资料库")), QStringLiteral("3.1"));
    // The arrears must be a number to the database: stored as text, SQL would compare them as
    // text.
    QCOMPARE(f.db.Value(QStringLiteral("select typeof(欠费) from 病历资料库")), QStringLiteral("real"));
}

void ReceptionMoneyTest::amountsBelowTheCentAreRefused_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    // Rounded to cents this would be 10.00 and pass, so the check has to look at what was typed.
    QTest::newRow("paid") << "编辑框已付款"
                          << "10.0000001"
                          << "已付款最多两位小数，请更正后再保存。";
    // 0.30 - 0.29999995 = 0.00000005, so a comparison with a small tolerance would take this for
    // 0.30.
    QTest::newRow("paid, half a ten-millionth below") << "编辑框已付款"
                                                      << "0.29999995"
                                                      << "已付款最多两位小数，请更正后再保存。";
    // The window fills the arrears box itself, but the user can type over it, so its text is
    // checked in its own right.
    QTest::newRow("arrears") << "编辑框欠费"
                             << "0.001"
                             << "欠费最多两位小数，请更正后再保存。";
    QTest::newRow("arrears not a number") << "编辑框欠费"
                                          << "五元"
                                          << "欠费必须是数字，请更正后再保存。";
    // Once counted as nothing paid, without a word.
    QTest::newRow("paid not a number") << "编辑框已付款"
                                       << "五元"
                                       << "已付款必须是数字，请更正后再保存。";
}

// Stored, a fraction of a cent would be arrears that no two-decimal figure shows and no repayment clears.
void ReceptionMoneyTest::amountsBelowTheCentAreRefused()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    ReceptionFixture f;
    f.AddPatient(QStringLiteral("钱二"));
    f.AddStock(QStringLiteral("1"), QStringLiteral("甲药"), QStringLiteral("50"), QStringLiteral("5"));
    // A single answer, because the refusal has to come before the arrears question and end the
    // save.
    f.answers.Answer(MessageResult::Ok);
    f.Run([&](ReceptionWindow *w) {
        FillPatientAndLine(w, QStringLiteral("钱二"), QStringLiteral("2"));
        // A valid payment goes in first and leaves arrears of 10 - 4 = 6. The next line then
        // overwrites either this payment or those arrears, so just one box holds a bad amount.
        BoxOf(w, "编辑框已付款")->SetText(QStringLiteral("4"));
        BoxOf(w, box.toUtf8().constData())->SetText(typed);
        Click(w, "按钮1");
        QCOMPARE(f.answers.Count(), 1);
        QCOMPARE(f.answers.Last().text, message);
        QCOMPARE(f.answers.Last().flags, 48);
        QCOMPARE(f.answers.Last().title, QStringLiteral("病历资料有误"));
        // The text stays as typed, neither rounded nor cleared, and the line stays in the grid
        // (two fixed rows and one line), so the user can correct the entry and save again.
        QCOMPARE(BoxOf(w, box.toUtf8().constData())->Text(), typed);
        QCOMPARE(w->PrescriptionGrid()->RowCount(), 3);
    });
    QCOMPARE(f.db.Count(QStringLiteral("病历资料库")), 0);
}

void ReceptionMoneyTest::pricesThatAreNoNumber_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("reformPrice");
    // When this is false the line is refused, and the amounts and totals columns are not looked
    // at.
    QTest::addColumn<bool>("added");
    QTest::addColumn<QString>("amounts"); // the line's two amount cells
    QTest::addColumn<QString>("totals");  // the prescription and the reform total as the save stores them
    // The price charged makes no amount: the line is refused rather than charged 0.
    QTest::newRow("no price charged") << RoleDoctor << ""
                                      << "4" << false << ""
                                      << "";
    QTest::newRow("no number charged, leader") << RoleLeader << "5"
                                               << "四元" << false << ""
                                               << "";
    // The price not charged shows no amount, and its total is stored as none rather than as a wrong one.
    QTest::newRow("no reform price") << RoleDoctor << "5"
                                     << "" << true << "10|"
                                     << "10.00|";
    QTest::newRow("no prescription price, leader") << RoleLeader << "*"
                                                   << "4" << true << "|8"
                                                   << "|8.00";
}

void ReceptionMoneyTest::pricesThatAreNoNumber()
{
    QFETCH(QString, role);
    QFETCH(QString, price);
    QFETCH(QString, reformPrice);
    QFETCH(bool, added);
    QFETCH(QString, amounts);
    QFETCH(QString, totals);
    ReceptionFixture f(role);
    f.AddPatient(QStringLiteral("钱二"));
    f.AddStock(QStringLiteral("1"), QStringLiteral("甲药"), QStringLiteral("50"), price, reformPrice);
    f.answers.Answer(MessageResult::Ok);
    if (added)
        f.answers.Answer(MessageResult::Ok); // the arrears question, then the save's
    f.Run([&](ReceptionWindow *w) {
        FillPatientAndLine(w, QStringLiteral("钱二"), QStringLiteral("2"));
        if (!added) {
            QCOMPARE(f.answers.Last().text,
                     QStringLiteral("无法计算这一行的金额（单价不是数字），请更正数量，或点击“修改库存”更正单价。"));
            QCOMPARE(f.answers.Last().flags, 48);
            // Only the title and heading rows are there: the line was not added, and its entries
            // stay in the boxes to be corrected.
            QCOMPARE(w->PrescriptionGrid()->RowCount(), 2);
            QCOMPARE(BoxOf(w, "编辑框药品名称")->Text(), QStringLiteral("甲药"));
            QCOMPARE(BoxOf(w, "编辑框数量")->Text(), QStringLiteral("2"));
            // Leaves only the lambda; the count after Run still checks that no visit was stored.
            return;
        }
        QCOMPARE(w->PrescriptionGrid()->RowCount(), 3);
        // Column 8 is the amount at the prescription price and column 9 the one at the reform
        // price. With prices 5 and none, a quantity of 2 gives "10|"; with "*" and 4 it gives
        // "|8".
        QCOMPARE(w->PrescriptionGrid()->CellText(2, 8) + "|" + w->PrescriptionGrid()->CellText(2, 9), amounts);
        // 1 is less than either charge (10 for the doctor, 8 for the leader), so the arrears
        // question comes up and uses the first answer.
        BoxOf(w, "编辑框已付款")->SetText(QStringLiteral("1"));
        Click(w, "按钮1");
        QCOMPARE(f.answers.Last().text, QStringLiteral("保存成功!"));
    });
    QCOMPARE(f.db.Count(QStringLiteral("病历资料库")), added ? 1 : 0);
    // In SQL, joining with a null gives null, so a match with "10.00|" also shows that the missing
    // total is stored as an empty text and not as null.
    if (added)
        QCOMPARE(f.db.Value(QStringLiteral("select 总金额 || '|' || 医改价总金额 from 病历资料库")), totals);
}

// A line taken over from a past visit whose price is no number: no charge is worked out, and the save says
// which line rather than storing the visit as free.
void ReceptionMoneyTest::copiedLineWithoutAPrice()
{
    ReceptionFixture f;
    f.AddPatient(QStringLiteral("钱二"));
    f.AddStock(QStringLiteral("1"), QStringLiteral("甲药"), QStringLiteral("50"), QStringLiteral("5"));
    f.answers.Answer(MessageResult::Ok);
    f.Run([&](ReceptionWindow *w) {
        FillPatientAndLine(w, QStringLiteral("钱二"), QStringLiteral("1"));
        // Removes the line that the helper added but keeps the patient, so that the copied lines
        // are the only ones in the grid.
        Click(w, "超级按钮3"); // 清空处方
        PastVisitCopy copy;
        copy.diagnosis = QStringLiteral("上呼吸道感染");
        copy.withLines = true;
        // Two lines that differ only in the prescription price. The bad price comes second, so the
        // message has to find the right line and cannot simply name the first.
        for (const QString &price : {QStringLiteral("5"), QStringLiteral("五元")}) {
            PrescriptionLine line;
            line.drugName = QStringLiteral("甲药");
            line.quantity = QStringLiteral("2");
            line.prescriptionPrice = price;
            line.reformPrice = QStringLiteral("4");
            line.drugId = QStringLiteral("1");
            copy.lines << line;
        }
        // Hands the copy straight to the window, without opening the past visits.
        w->OnPastVisitCopied(copy);
        QCOMPARE(w->PrescriptionGrid()->RowCount(), 4);
        QCOMPARE(w->PrescriptionGrid()->CellText(3, 8), QString());
        // One line without an amount empties the whole charge; showing the 2 x 5 = 10.00 of the
        // good line would pass for the full price.
        QCOMPARE(w->chargedTotal(), QString());
        // Both reform prices are valid: 2 x 4 twice makes 16.00. A bad price empties only the
        // total it belongs to.
        QCOMPARE(w->reformTotal(), QStringLiteral("16.00"));
        BoxOf(w, "编辑框已付款")->SetText(QStringLiteral("10"));
        Click(w, "按钮1");
        QCOMPARE(f.answers.Last().text,
                 QStringLiteral("处方第2行的数量或单价不是数字，无法计算金额，请更正后再保存。"));
        QCOMPARE(f.answers.Last().title, QStringLiteral("病历资料有误"));
    });
    QCOMPARE(f.db.Count(QStringLiteral("病历资料库")), 0);
    // The refusal must come before any stock is taken, for the good line as well.
    QCOMPARE(f.db.Value(QStringLiteral("select 最新库存 from 库存表 where 药品ID = '1'")), QStringLiteral("50"));
}

// The totals are amounts the window keeps: what a label shows is never read back as money.
void ReceptionMoneyTest::totalsAreKeptNotReadBack()
{
    ReceptionFixture f;
    f.AddPatient(QStringLiteral("钱二"));
    f.AddStock(QStringLiteral("1"), QStringLiteral("甲药"), QStringLiteral("50"), QStringLiteral("5"));
    f.answers.Answer(MessageResult::Ok).Answer(MessageResult::Ok);
    f.Run([&](ReceptionWindow *w) {
        FillPatientAndLine(w, QStringLiteral("钱二"), QStringLiteral("2"));
        // Both places that show the total are overwritten. Were either read back, the arrears
        // would be 999 - 4 = 995.00 instead of 10.00 - 4 = 6.00.
        LabelOf(w, "透明总计")->setText(QStringLiteral("999.00"));
        BoxOf(w, "编辑框正常总价")->SetText(QStringLiteral("999.00"));
        BoxOf(w, "编辑框已付款")->SetText(QStringLiteral("4"));
        QCOMPARE(w->arrears(), QStringLiteral("6.00"));
        Click(w, "按钮1");
        QCOMPARE(f.answers.Last().text, QStringLiteral("保存成功!"));
    });
    // The stored total is 10.00 and not the 999.00 on show; the arrears, being a number without a
    // fraction, read back as 6.
    QCOMPARE(f.db.Value(QStringLiteral("select 总金额 || '|' || 欠费 from 病历资料库")), QStringLiteral("10.00|6"));
}

// The moc include after this has to stay in the file, because a class with Q_OBJECT is defined in
// a .cpp file here.
QST_TEST_MAIN(ReceptionMoneyTest)
#include "test_receptionmoney.moc"
