// Saving a visit through the reception: what the database then holds, the checks before the save, the
// all-or-nothing store, and printing the prescription.

#include "db/recordset.h"
#include "receptionfixture.h"
#include "support/cupsfixture.h"
#include "support/printcapture.h"
#include "support/testmain.h"

namespace {

// Also used as a switch: in saveChecks, a row that expects this message is a row whose visit must
// be stored.
const QString SavedMessage = QStringLiteral("保存成功!");
const QString ArrearsQuestion = QStringLiteral("此患者有欠款，确定保存吗？");

// Name, diagnosis and a registered patient: what every save needs besides the lines.
void FillPatient(ReceptionWindow *w, const QString &name)
{
    // The user has left the name box before the rest is filled in.
    BoxOf(w, "编辑框年龄")->setFocus(Qt::TabFocusReason);
    BoxOf(w, "编辑框姓名")->SetText(name);
    BoxOf(w, "编辑框初步诊断")->SetText(QStringLiteral("上呼吸道感染"));
}

// Reads one field of one drug's stock row as text. A null comes back as an empty text, so a field
// that was never filled compares equal to QString(). The field name goes into the SQL as it
// stands, since a column name cannot be quoted as a value; pass only literal column names. The ID
// is quoted.
QString StockOf(DatabaseFixture &db, const QString &id, const QString &field)
{
    return db.Value(QStringLiteral("select ifnull(%1,'') from 库存表 where 药品ID=").arg(field) + SqlQuote(id));
}

} // namespace

// Saving a visit lowers the stock of each prescribed drug and adds the visit row, and both must
// happen or neither. The tests therefore look at the stock table as well as the visit table after
// each save, whether it went through or was refused. Where a test is not about arrears, the
// payment is set high enough to keep the arrears question away, so that the queued answers match
// the messages.
class ReceptionSaveTest : public QObject
{
    Q_OBJECT

private slots:
    void firstVisitEndToEnd();
    void saveChecks_data();
    void saveChecks();
    void arrearsQuestion_data();
    void arrearsQuestion();
    void quantitiesAtTheSave();
    void fourteenLinesFillEveryCell();
    void refusedStockUpdateStoresNothing();
    void failedVisitInsertUndoesTheStock();
    void printingThePrescription_data();
    void printingThePrescription();
    void prescriptionThroughThePrintSystem();
};

// Follows a new patient through registration, findings, the drug picker, one line, a part payment
// and the save, then checks the emptied window and each group of stored values. Drug 13 is in
// stock but never prescribed, to show that a save leaves other drugs alone.
void ReceptionSaveTest::firstVisitEndToEnd()
{
    ReceptionFixture f;
    f.AddStock(QStringLiteral("12"), QStringLiteral("阿莫西林胶囊"), QStringLiteral("30"), QStringLiteral("2.50"),
               QStringLiteral("2.00"), QStringLiteral("阿莫西林"), QStringLiteral("5"));
    f.AddStock(QStringLiteral("13"), QStringLiteral("布洛芬"), QStringLiteral("10"));
    f.answers
        .Answer(MessageResult::Ok)  // registered
        .Answer(MessageResult::Ok)  // arrears question
        .Answer(MessageResult::Ok)  // saved
        .Answer(MessageResult::Ok); // saving the emptied window again
    QString patientId;
    f.Run([&](ReceptionWindow *w) {
        Type(BoxOf(w, "编辑框姓名"), QStringLiteral("刘一"));
        ComboOf(w, "组合框性别")->setFocus(Qt::TabFocusReason);
        ComboOf(w, "组合框性别")->SetText(QStringLiteral("男"));
        BoxOf(w, "编辑框年龄")->SetText(QStringLiteral("36"));
        BoxOf(w, "编辑框住址")->SetText(QStringLiteral("南关村"));
        BoxOf(w, "编辑框电话")->SetText(QStringLiteral("13912345678"));
        BoxOf(w, "编辑框农合证号")->SetText(QStringLiteral("NH-2014-9"));
        Click(w, "按钮添加信息");
        QCOMPARE(f.answers.Last().text, QStringLiteral("患者刘一的资料添加成功!"));
        // Kept in a local because the save empties the window; the stored visit must carry this
        // same ID.
        patientId = w->patientId();
        QVERIFY(!patientId.isEmpty());

        // The respiration box is left out on purpose: its column must end up empty, as the list of
        // stored values below expects.
        const QList<QPair<const char *, QString>> clinical = {
            {"编辑框体温", QStringLiteral("37.5")},        {"编辑框心率", QStringLiteral("80")},
            {"编辑框收缩压", QStringLiteral("120")},       {"编辑框舒张压", QStringLiteral("80")},
            {"编辑框主诉", QStringLiteral("咳嗽三天")},    {"编辑框症状及体征", QStringLiteral("咽红")},
            {"编辑框初步诊断", QStringLiteral("急性咽炎")}};
        for (const auto &[box, text] : clinical)
            WriteText(w, box, text);

        // The drug is found through the picker, by its initials.
        BoxOf(w, "编辑框用药")->SetText(QStringLiteral("amx"));
        // Queued before the click, because the picker opens and closes during it; the line after
        // the click already reads the result.
        f.runner.ThenAs<StockDrugPickerWindow>([](StockDrugPickerWindow *picker) {
            Grid *list = GridOf(picker, "高级表格1");
            // The lower-case initials match one of the two drugs, so the list has its heading row
            // and that drug in row 1.
            QCOMPARE(list->RowCount(), 2);
            list->SetCursor(1);
            QTest::keyClick(list->BodyView(), Qt::Key_Return);
        });
        Click(w, "按钮查找");
        QCOMPARE(w->selectedDrugId(), QStringLiteral("12"));
        QCOMPARE(BoxOf(w, "编辑框药品名称")->Text(), QStringLiteral("阿莫西林胶囊"));
        // After the choice the focus must be in the quantity box, so the user can type on without
        // the mouse.
        QCOMPARE(w->focusWidget(), BoxOf(w, "编辑框数量"));
        BoxOf(w, "编辑框数量")->SetText(QStringLiteral("4"));
        BoxOf(w, "编辑框每次")->SetText(QStringLiteral("0.5"));
        // The first entry is the unit of the single dose; with the 0.5 above, the stored
        // directions begin with "0.5g".
        ComboOf(w, "组合框剂量")->SetSelectedIndex(0);
        Click(w, "按钮添加");
        // 4 x 2.50 = 10.00; the payment of 6 below then leaves 4.00.
        QCOMPARE(w->chargedTotal(), QStringLiteral("10.00"));

        BoxOf(w, "编辑框已付款")->SetText(QStringLiteral("6"));
        QCOMPARE(w->arrears(), QStringLiteral("4.00"));
        Click(w, "按钮1");
        // Message 0 came from the registration. The two after it belong to the save, and the
        // question has to come before the success.
        QCOMPARE(f.answers.Texts().mid(1, 2), QStringList({ArrearsQuestion, SavedMessage}));
        QCOMPARE(f.answers.Messages()[1].flags, 49);
        QCOMPARE(f.answers.Messages()[2].flags, 64);
        QCOMPARE(f.answers.Messages()[2].title, QStringLiteral("提示"));

        // Emptied for the next visit.
        QCOMPARE(w->visitNumber(), QStringLiteral("2"));
        // Only the title and heading rows are left.
        QCOMPARE(w->PrescriptionGrid()->RowCount(), 2);
        QCOMPARE(GridOf(w, "高级表格1")->RowCount(), 1);
        for (const char *box :
             {"编辑框姓名", "编辑框年龄", "编辑框住址", "编辑框电话", "编辑框农合证号", "编辑框体温", "编辑框心率",
              "编辑框收缩压", "编辑框舒张压", "编辑框主诉", "编辑框症状及体征", "编辑框初步诊断", "编辑框正常总价",
              "编辑框医改价总价", "编辑框已付款", "编辑框欠费", "编辑框行数", "编辑框患者ID"})
            QVERIFY2(TextOf(w, box).isEmpty(), box);
        QVERIFY(LabelOf(w, "id")->text().isEmpty());
        QVERIFY(w->chargedTotal().isEmpty());
        // The title row must survive the emptying, or the next prescription would have none.
        QCOMPARE(w->PrescriptionGrid()->CellText(0, 0), TestInstitution + QStringLiteral("祝你早日康复！"));

        // A second click on the emptied window has to stop at the checks; the count of 1 after Run
        // confirms that no blank visit was added.
        Click(w, "按钮1");
        QCOMPARE(f.answers.Last().text, QStringLiteral("请完善患者一般情况及病历资料与用药。"));
    });

    QCOMPARE(f.db.Count(QStringLiteral("病历资料库")), 1);
    RecordSet visit(f.db.Db());
    QVERIFY(visit.Open(QStringLiteral("select * from 病历资料库")));
    // The visit number is the one shown before the save, which then moved on to 2. The row count
    // of 3 includes the two fixed grid rows above the single line. The repayment columns start out
    // empty.
    const QList<QPair<QString, QString>> named = {
        {QStringLiteral("门诊号"), QStringLiteral("1")},
        {QStringLiteral("就诊日期"), FormatDate(QDate::currentDate())},
        {QStringLiteral("患者ID"), patientId},
        {QStringLiteral("姓名"), QStringLiteral("刘一")},
        {QStringLiteral("姓名简码"), QStringLiteral("LY")},
        {QStringLiteral("性别"), QStringLiteral("男")},
        {QStringLiteral("年龄"), QStringLiteral("36")},
        {QStringLiteral("住址"), QStringLiteral("南关村")},
        {QStringLiteral("电话"), QStringLiteral("13912345678")},
        {QStringLiteral("参合证号"), QStringLiteral("NH-2014-9")},
        {QStringLiteral("体温"), QStringLiteral("37.5")},
        {QStringLiteral("心率"), QStringLiteral("80")},
        {QStringLiteral("呼吸"), QString()},
        {QStringLiteral("收缩压"), QStringLiteral("120")},
        {QStringLiteral("舒张压"), QStringLiteral("80")},
        {QStringLiteral("主诉"), QStringLiteral("咳嗽三天")},
        {QStringLiteral("症状及体征"), QStringLiteral("咽红")},
        {QStringLiteral("临床诊断"), QStringLiteral("急性咽炎")},
        {QStringLiteral("行数"), QStringLiteral("3")},
        {QStringLiteral("总金额"), QStringLiteral("10.00")},
        {QStringLiteral("医改价总金额"), QStringLiteral("8.00")},
        {QStringLiteral("还款金额"), QString()},
        {QStringLiteral("还款时间"), QString()},
    };
    // The message names the field, which a plain comparison inside a loop would not tell.
    for (const auto &[field, value] : named)
        QVERIFY2(visit.ReadText(field) == value, qPrintable(field + QStringLiteral(": ") + visit.ReadText(field)));
    // Read as a number, so the check does not depend on whether the value is written 4 or 4.0.
    QCOMPARE(visit.ReadDouble(QStringLiteral("欠费")), 4.0);

    // The ten cells of the first line in the order of the table. The amounts are 4 x 2.50 = 10 and
    // 4 x 2.00 = 8, without the two decimals that the totals carry, and the drug ID comes last.
    const QStringList cells = {QStringLiteral("阿莫西林胶囊"),
                               QStringLiteral("0.25g*12"),
                               QStringLiteral("4"),
                               QStringLiteral("盒"),
                               QStringLiteral("2.50"),
                               QStringLiteral("2.00"),
                               QStringLiteral("0.5g  口服  每日三次"),
                               QStringLiteral("10"),
                               QStringLiteral("8"),
                               QStringLiteral("12")};
    for (int c = 1; c <= 10; ++c)
        QCOMPARE(visit.ReadText(17 + c), cells[c - 1]);
    QVERIFY(visit.ReadText(28).isEmpty());

    // 30 - 4 = 26 left, and 5 + 4 = 9 issued in all.
    QCOMPARE(StockOf(f.db, QStringLiteral("12"), QStringLiteral("最新库存")), QStringLiteral("26"));
    QCOMPARE(StockOf(f.db, QStringLiteral("12"), QStringLiteral("累计出库")), QStringLiteral("9"));
    const QString changed = StockOf(f.db, QStringLiteral("12"), QStringLiteral("修改时间"));
    // A date, a blank and a time to the second make 10 + 1 + 8 = 19 characters. The time itself is
    // not compared, as it depends on when the test runs.
    QVERIFY2(changed.startsWith(FormatDate(QDate::currentDate()) + QLatin1Char(' ')) && changed.size() == 19,
             qPrintable(changed));
    QCOMPARE(StockOf(f.db, QStringLiteral("13"), QStringLiteral("最新库存")), QStringLiteral("10"));
    QCOMPARE(StockOf(f.db, QStringLiteral("13"), QStringLiteral("修改时间")), QStringLiteral("2014-01-01 08:00:00"));
}

void ReceptionSaveTest::saveChecks_data()
{
    // The diagnosis and line columns say whether that part is filled in; the remaining columns are
    // the two pressures as typed and the one message expected, with its flags and title.
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("diagnosis");
    QTest::addColumn<bool>("line");
    QTest::addColumn<QString>("systolic");
    QTest::addColumn<QString>("diastolic");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("title");

    const QString incomplete = QStringLiteral("请完善患者一般情况及病历资料与用药。");
    const QString bad = QStringLiteral("病历资料有误");
    QTest::newRow("no name") << "" << true << true << ""
                             << "" << incomplete << 48 << "病历资料不完整";
    QTest::newRow("no diagnosis") << "钱二" << false << true << ""
                                  << "" << incomplete << 48 << "病历资料不完整";
    QTest::newRow("no line") << "钱二" << true << false << ""
                             << "" << incomplete << 48 << "病历资料不完整";
    // The test registers only one patient, under another name, so everything is complete here
    // except the registration.
    QTest::newRow("not registered") << "陌生人" << true << true << ""
                                    << ""
                                    << "患者信息库中无此患者资料，请先点击添加到患者信息库。" << 0 << "特别提示";
    // The last character is the letter o: text that merely begins with digits must be refused as
    // well.
    QTest::newRow("systolic not a number") << "钱二" << true << true << "12o"
                                           << "80"
                                           << "收缩压必须填写数字，请更正后再保存。" << 48 << bad;
    QTest::newRow("diastolic not a number") << "钱二" << true << true << "120"
                                            << "八十"
                                            << "舒张压必须填写数字，请更正后再保存。" << 48 << bad;
    // Only a pressure that was typed has to be a number, so leaving both boxes empty does not stop
    // the save.
    QTest::newRow("empty pressures are allowed") << "钱二" << true << true << ""
                                                 << "" << SavedMessage << 64 << "提示";
}

void ReceptionSaveTest::saveChecks()
{
    QFETCH(QString, name);
    QFETCH(bool, diagnosis);
    QFETCH(bool, line);
    QFETCH(QString, systolic);
    QFETCH(QString, diastolic);
    QFETCH(QString, message);
    QFETCH(int, flags);
    QFETCH(QString, title);
    const bool saved = message == SavedMessage;

    ReceptionFixture f;
    f.AddPatient(QStringLiteral("钱二"));
    f.AddStock(QStringLiteral("1"), QStringLiteral("甲药"), QStringLiteral("50"), QStringLiteral("2"));
    // One answer is enough for every row: a refusal shows one message, and a successful save shows
    // only its own because the payment covers the charge.
    f.answers.Answer(MessageResult::Ok);
    f.Run([&](ReceptionWindow *w) {
        FillPatient(w, name);
        // The helper has already written a diagnosis, so it is taken out again for the row that
        // needs none.
        if (!diagnosis)
            BoxOf(w, "编辑框初步诊断")->SetText(QString());
        BoxOf(w, "编辑框收缩压")->SetText(systolic);
        BoxOf(w, "编辑框舒张压")->SetText(diastolic);
        if (line)
            AddLine(w, QStringLiteral("1"), QStringLiteral("3"));
        // Well above the 3 x 2 = 6 charged, so no arrears question comes between the checks and
        // the save.
        BoxOf(w, "编辑框已付款")->SetText(QStringLiteral("100"));
        Click(w, "按钮1");
        QCOMPARE(f.answers.Count(), 1);
        QCOMPARE(f.answers.Last().text, message);
        QCOMPARE(f.answers.Last().flags, flags);
        QCOMPARE(f.answers.Last().title, title);
        if (!saved) {
            // Every entry stays.
            QCOMPARE(BoxOf(w, "编辑框姓名")->Text(), name);
            QCOMPARE(BoxOf(w, "编辑框收缩压")->Text(), systolic);
            QCOMPARE(w->PrescriptionGrid()->RowCount(), line ? 3 : 2);
            QCOMPARE(w->visitNumber(), QStringLiteral("1"));
        }
    });
    // A refused save must leave no visit and an untouched stock of 50; a successful one takes 3
    // off, leaving 47.
    QCOMPARE(f.db.Count(QStringLiteral("病历资料库")), saved ? 1 : 0);
    QCOMPARE(StockOf(f.db, QStringLiteral("1"), QStringLiteral("最新库存")), saved ? QStringLiteral("47") : "50");
}

void ReceptionSaveTest::arrearsQuestion_data()
{
    // Three units are prescribed in each row, so a price of 3.33 makes a charge of 9.99. The
    // stored arrears are looked at only where the save goes through.
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("paid");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("storedArrears");
    QTest::newRow("nothing paid, OK") << "3.33"
                                      << "" << true << true << "9.99";
    QTest::newRow("nothing paid, Cancel") << "3.33"
                                          << "" << true << false << "";
    // 9.99 - 5 = 4.99 stays owed and must be stored.
    QTest::newRow("part paid, OK") << "3.33"
                                   << "5" << true << true << "4.99";
    // 9.99 - 9.98 = 0.01: a single cent is enough for the question, and Cancel must then store
    // nothing.
    QTest::newRow("one cent short, Cancel") << "3.33"
                                            << "9.98" << true << false << "";
    // Paying exactly 9.99 asks nothing, and the arrears are stored as empty rather than as 0.
    QTest::newRow("paid in full") << "3.33"
                                  << "9.99" << false << true << "";
    QTest::newRow("paid more") << "3.33"
                               << "20" << false << true << "";
    // The charge is 0, yet an empty payment box still brings up the question; after OK no arrears
    // are stored.
    QTest::newRow("free, nothing typed") << "0"
                                         << "" << true << true << "";
}

void ReceptionSaveTest::arrearsQuestion()
{
    QFETCH(QString, price);
    QFETCH(QString, paid);
    QFETCH(bool, asked);
    QFETCH(bool, ok);
    QFETCH(QString, storedArrears);

    ReceptionFixture f;
    f.AddPatient(QStringLiteral("钱二"));
    f.AddStock(QStringLiteral("1"), QStringLiteral("甲药"), QStringLiteral("50"), price);
    // Queued in the order of the messages: first the question, then the success. Cancel ends the
    // save, so no second answer is queued for it.
    if (asked)
        f.answers.Answer(ok ? MessageResult::Ok : MessageResult::Cancel);
    if (ok)
        f.answers.Answer(MessageResult::Ok);
    f.Run([&](ReceptionWindow *w) {
        FillPatient(w, QStringLiteral("钱二"));
        AddLine(w, QStringLiteral("1"), QStringLiteral("3"));
        BoxOf(w, "编辑框已付款")->SetText(paid);
        Click(w, "按钮1");
        if (asked) {
            QCOMPARE(f.answers.Messages().first().text, ArrearsQuestion);
            QCOMPARE(f.answers.Messages().first().title, QStringLiteral("提示"));
        }
        // After Cancel the question must also be the last message, with neither a success nor an
        // error behind it.
        QCOMPARE(f.answers.Last().text, ok ? SavedMessage : ArrearsQuestion);
        // The window is emptied only when the visit was saved; after Cancel the entries stay.
        QCOMPARE(BoxOf(w, "编辑框姓名")->Text().isEmpty(), ok);
    });
    QCOMPARE(f.db.Count(QStringLiteral("病历资料库")), ok ? 1 : 0);
    QCOMPARE(StockOf(f.db, QStringLiteral("1"), QStringLiteral("最新库存")), ok ? QStringLiteral("47") : "50");
    if (ok)
        QCOMPARE(f.db.Value(QStringLiteral("select ifnull(欠费,'') from 病历资料库")), storedArrears);
}

// Shows how quantities act on the stock: a fraction is cut to whole units there but not in the
// amounts, and two lines of one drug are both taken off.
void ReceptionSaveTest::quantitiesAtTheSave()
{
    ReceptionFixture f;
    f.AddPatient(QStringLiteral("钱二"));
    f.AddStock(QStringLiteral("1"), QStringLiteral("甲药"), QStringLiteral("5"), QStringLiteral("2.5"),
               QStringLiteral("2"), QString(), QStringLiteral("1"));
    f.AddStock(QStringLiteral("2"), QStringLiteral("乙药"), QStringLiteral("5"));
    f.answers.Answer(MessageResult::Ok);
    f.Run([&](ReceptionWindow *w) {
        FillPatient(w, QStringLiteral("钱二"));
        AddLine(w, QStringLiteral("1"), QStringLiteral("2.7"));
        // Each line is checked against the stock shown, not against the lines before it.
        AddLine(w, QStringLiteral("2"), QStringLiteral("3"));
        // 4 is within the 5 in stock, so the line is accepted although the line before already
        // takes 3 of them.
        AddLine(w, QStringLiteral("2"), QStringLiteral("4"));
        QCOMPARE(w->PrescriptionGrid()->RowCount(), 5);
        BoxOf(w, "编辑框已付款")->SetText(QStringLiteral("100"));
        Click(w, "按钮1");
        QCOMPARE(f.answers.Last().text, SavedMessage);
    });
    // 2.7 takes 2 off the stock; its cells keep what was typed and the amounts use it.
    QCOMPARE(StockOf(f.db, QStringLiteral("1"), QStringLiteral("最新库存")), QStringLiteral("3"));
    // 1 issued before and 2 whole units now make 3.
    QCOMPARE(StockOf(f.db, QStringLiteral("1"), QStringLiteral("累计出库")), QStringLiteral("3"));
    // The amounts use the full 2.7: 2.7 x 2.5 = 6.75 and 2.7 x 2 = 5.4.
    QCOMPARE(f.db.Value(QStringLiteral("select 处方1_3||'|'||处方1_8||'|'||处方1_9 from 病历资料库")),
             QStringLiteral("2.7|6.75|5.4"));
    // Two lines of one drug lower it twice and may take it below zero.
    QCOMPARE(StockOf(f.db, QStringLiteral("2"), QStringLiteral("最新库存")), QStringLiteral("-2"));
    // This drug had nothing recorded as issued; the empty field counts as 0, so 3 + 4 = 7.
    QCOMPARE(StockOf(f.db, QStringLiteral("2"), QStringLiteral("累计出库")), QStringLiteral("7"));
    // Three lines and the two fixed rows.
    QCOMPARE(f.db.Value(QStringLiteral("select 行数 from 病历资料库")), QStringLiteral("5"));
}

void ReceptionSaveTest::fourteenLinesFillEveryCell()
{
    ReceptionFixture f;
    f.AddPatient(QStringLiteral("钱二"));
    // A separate drug for each line, so every line's stock can be told apart.
    for (int i = 1; i <= MaxPrescriptionLines; ++i)
        f.AddStock(QString::number(i), QStringLiteral("药%1").arg(i), QStringLiteral("10"), QStringLiteral("1"));
    f.answers.Answer(MessageResult::Ok);
    f.Run([&](ReceptionWindow *w) {
        FillPatient(w, QStringLiteral("钱二"));
        for (int i = 1; i <= MaxPrescriptionLines; ++i)
            AddLine(w, QString::number(i), QString::number(i % 3 + 1));
        BoxOf(w, "编辑框已付款")->SetText(QStringLiteral("100"));
        Click(w, "按钮1");
        QCOMPARE(f.answers.Last().text, SavedMessage);
    });
    RecordSet visit(f.db.Db());
    QVERIFY(visit.Open(QStringLiteral("select * from 病历资料库")));
    QCOMPARE(visit.ReadText(QStringLiteral("行数")), QStringLiteral("16"));
    QCOMPARE(visit.ReadText(148), QStringLiteral("药14"));
    QCOMPARE(visit.ReadText(150), QStringLiteral("3"));
    QCOMPARE(visit.ReadText(157), QStringLiteral("14"));
    QCOMPARE(visit.ReadText(QStringLiteral("临床诊断")), QStringLiteral("上呼吸道感染"));
    // 10 - 3 = 7: the last line lowers its stock like the others.
    QCOMPARE(StockOf(f.db, QStringLiteral("14"), QStringLiteral("最新库存")), QStringLiteral("7"));
}

// The refused drug is on the second line, so a store that takes the lines in order has already
// lowered the first drug when the error comes. That change has to be undone too.
void ReceptionSaveTest::refusedStockUpdateStoresNothing()
{
    ReceptionFixture f;
    f.AddPatient(QStringLiteral("钱二"));
    f.AddStock(QStringLiteral("1"), QStringLiteral("甲药"), QStringLiteral("10"));
    f.AddStock(QStringLiteral("2"), QStringLiteral("乙药"), QStringLiteral("10"));
    // The database refuses to change the second drug's row.
    f.db.Exec(QStringLiteral("create trigger 库存锁定 before update on 库存表 when old.药品ID = '2' "
                             "begin select raise(abort, '乙药库存被锁定'); end"));
    // One answer for the failure and one for the success of the second try; the payment leaves no
    // arrears, so no question comes between.
    f.answers.Answer(MessageResult::Ok).Answer(MessageResult::Ok);
    f.Run([&](ReceptionWindow *w) {
        FillPatient(w, QStringLiteral("钱二"));
        BoxOf(w, "编辑框主诉")->SetText(QStringLiteral("发热"));
        AddLine(w, QStringLiteral("1"), QStringLiteral("3"));
        AddLine(w, QStringLiteral("2"), QStringLiteral("2"));
        BoxOf(w, "编辑框已付款")->SetText(QStringLiteral("12.5"));
        Click(w, "按钮1");
        QCOMPARE(f.answers.Count(), 1);
        // The database's own words must reach the user, as they are what tells why the save
        // failed.
        QVERIFY2(f.answers.Last().text.contains(QStringLiteral("乙药库存被锁定")), qPrintable(f.answers.Last().text));
        QCOMPARE(f.answers.Last().title, QStringLiteral("保存失败"));
        QCOMPARE(f.db.Count(QStringLiteral("病历资料库")), 0);
        // All three fields that a save changes are back at their old values, the time of change
        // included.
        QCOMPARE(StockOf(f.db, QStringLiteral("1"), QStringLiteral("最新库存")), QStringLiteral("10"));
        QCOMPARE(StockOf(f.db, QStringLiteral("1"), QStringLiteral("累计出库")), QString());
        QCOMPARE(StockOf(f.db, QStringLiteral("1"), QStringLiteral("修改时间")), QStringLiteral("2014-01-01 08:00:00"));

        // The window keeps everything, so the same visit is saved once the database takes it.
        QCOMPARE(BoxOf(w, "编辑框主诉")->Text(), QStringLiteral("发热"));
        QCOMPARE(w->PrescriptionGrid()->RowCount(), 4);
        QCOMPARE(w->paid(), QStringLiteral("12.5"));
        QCOMPARE(w->visitNumber(), QStringLiteral("1"));
        // With the trigger gone the same click must succeed without anything being typed again.
        f.db.Exec(QStringLiteral("drop trigger 库存锁定"));
        Click(w, "按钮1");
        QCOMPARE(f.answers.Last().text, SavedMessage);
    });
    QCOMPARE(f.db.Count(QStringLiteral("病历资料库")), 1);
    // 10 - 3 = 7 and 10 - 2 = 8: each drug is lowered once, so the failed try left nothing behind
    // that the second one added to.
    QCOMPARE(StockOf(f.db, QStringLiteral("1"), QStringLiteral("最新库存")), QStringLiteral("7"));
    QCOMPARE(StockOf(f.db, QStringLiteral("2"), QStringLiteral("最新库存")), QStringLiteral("8"));
}

// The counterpart of the test before: here the stock update succeeds and the visit row is refused,
// so undoing only failed stock updates would not be enough.
void ReceptionSaveTest::failedVisitInsertUndoesTheStock()
{
    ReceptionFixture f;
    f.AddPatient(QStringLiteral("钱二"));
    f.AddStock(QStringLiteral("1"), QStringLiteral("甲药"), QStringLiteral("10"));
    f.answers.Answer(MessageResult::Ok);
    f.Run([&](ReceptionWindow *w) {
        FillPatient(w, QStringLiteral("钱二"));
        AddLine(w, QStringLiteral("1"), QStringLiteral("4"));
        BoxOf(w, "编辑框已付款")->SetText(QStringLiteral("10"));
        // The visit row is refused after the stock was lowered.
        f.db.Exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON 病历资料库 BEGIN "
                                 "SELECT RAISE(ABORT,'disk I/O error'); END;"));
        Click(w, "按钮1");
        QCOMPARE(f.answers.Last().title, QStringLiteral("保存失败"));
        QVERIFY2(f.answers.Last().text.contains(QStringLiteral("disk I/O error")), qPrintable(f.answers.Last().text));
        QCOMPARE(BoxOf(w, "编辑框姓名")->Text(), QStringLiteral("钱二"));
        QCOMPARE(w->PrescriptionGrid()->RowCount(), 3);
    });
    QCOMPARE(f.db.Count(QStringLiteral("病历资料库")), 0);
    // Back at 10, and the issued total is empty again as before the save, not 4 or 0.
    QCOMPARE(StockOf(f.db, QStringLiteral("1"), QStringLiteral("最新库存")), QStringLiteral("10"));
    QCOMPARE(StockOf(f.db, QStringLiteral("1"), QStringLiteral("累计出库")), QString());
}

void ReceptionSaveTest::printingThePrescription_data()
{
    QTest::addColumn<QString>("role");
    QTest::newRow("doctor") << RoleDoctor;
    QTest::newRow("leader") << RoleLeader;
}

void ReceptionSaveTest::printingThePrescription()
{
    QFETCH(QString, role);
    const bool leader = role == RoleLeader;
    ReceptionFixture f(role);
    // The prices are chosen so that the roles can be told apart in the printed text: 2 x 1.75 =
    // 3.5 belongs to the leader and 2.5 to the doctor, and neither role's figures occur in the
    // other's print or in the pack size.
    f.AddStock(QStringLiteral("1"), QStringLiteral("复方甘草片"), QStringLiteral("50"), QStringLiteral("2.5"),
               QStringLiteral("1.75"));
    PrintCapture prints;
    f.Run([&](ReceptionWindow *w) {
        // An empty prescription prints its title and headings.
        Click(w, "超级按钮6");
        QCOMPARE(prints.Printed(), 1);
        QVERIFY(prints.LastText().contains(TestInstitution + QStringLiteral("祝您早日康复！")));

        // This patient is not registered and the visit is not saved: printing needs neither.
        FillPatient(w, QStringLiteral("吴九"));
        ComboOf(w, "组合框性别")->SetText(QStringLiteral("女"));
        BoxOf(w, "编辑框年龄")->SetText(QStringLiteral("27"));
        AddLine(w, QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"));
        Click(w, "超级按钮5");
        Click(w, "超级按钮6");
    });
    QCOMPARE(prints.Previewed(), 1);
    QCOMPARE(prints.Printed(), 2);
    // In the order of the clicks: the empty prescription, whose name box was still blank, then the
    // preview and the print for the patient.
    QCOMPARE(prints.Names(), QStringList({"门诊处方", "门诊处方 吴九", "门诊处方 吴九"}));
    // Leaves out the empty prescription, so the preview and the print are held to the same
    // contents.
    for (const QString &file : prints.Files().mid(1)) {
        // pdftotext lays runs of blanks out its own way.
        const QString text = PrintCapture::PdfText(file).simplified();
        QVERIFY2(text.contains(QStringLiteral("姓名：吴九")) && text.contains(QStringLiteral("诊断：上呼吸道感染")),
                 qPrintable(text));
        for (const QString &expected : {QStringLiteral("药品名称"), QStringLiteral("复方甘草片"),
                                        QStringLiteral("0.25g*12"), QStringLiteral("3片 口服 每日三次")})
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" in ") + text));
        // Only the role's price and amount are printed.
        QCOMPARE(text.contains(QStringLiteral("1.75")), leader);
        QCOMPARE(text.contains(QStringLiteral("3.5")), leader);
        QCOMPARE(text.contains(QStringLiteral("2.5")), !leader);
    }
}

// The prescription on the queue's default paper, its job named after the patient; the preview's own print
// button goes the same way.
void ReceptionSaveTest::prescriptionThroughThePrintSystem()
{
    // The queue has to exist, with its default paper set to A5, before the reception prints to it.
    CupsFixture cups;
    QVERIFY2(cups.Error().isEmpty() && cups.AddQueue(QStringLiteral("rx"), QStringLiteral("A5")),
             qPrintable(cups.Error()));
    ReceptionFixture f;
    f.AddStock(QStringLiteral("1"), QStringLiteral("复方甘草片"), QStringLiteral("50"));
    f.Run([&](ReceptionWindow *w) {
        FillPatient(w, QStringLiteral("吴九"));
        AddLine(w, QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"));
        Click(w, "超级按钮6");
        // No answer was queued: a print that goes through must not raise a message.
        QCOMPARE(f.answers.Count(), 0);
    });
    // The job is handled by another process and may still be running when the click returns, so
    // its output can be read only after this wait.
    QVERIFY(cups.WaitUntilDone(QStringLiteral("rx")));
    const QList<CupsFixture::Job> jobs = cups.Jobs(QStringLiteral("rx"));
    QCOMPARE(jobs.size(), 1);
    QCOMPARE(jobs[0].name, QStringLiteral("门诊处方 吴九"));
    const QString pdf = cups.Output(QStringLiteral("rx"));
    // A5 is 148 x 210 mm, which at 72 points to the inch is about 420 x 595 points.
    QCOMPARE(PrintCapture::PdfPageSize(pdf), QSizeF(420, 595));
    const QString text = PrintCapture::PdfText(pdf);
    QVERIFY2(text.contains(QStringLiteral("吴九")) && text.contains(QStringLiteral("复方甘草片")), qPrintable(text));
}

QST_TEST_MAIN(ReceptionSaveTest)
#include "test_receptionsave.moc"
