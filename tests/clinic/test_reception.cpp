// The reception window: creation, the patient, the drug being prepared, the lines and the totals.

#include "clinic/pastvisitwindow.h"
#include "clinic/patientpickerwindow.h"
#include "pharmacy/stockinwindow.h"
#include "pharmacy/stockitemwindow.h"
#include "receptionfixture.h"
#include "session/helpwindow.h"
#include "support/listrows.h"
#include "support/testmain.h"

#include <map>

// Opens the reception window on a small database and works it through its named controls, then
// compares what the window shows, what it holds and what the database contains. Each test builds
// its own fixture, so no rows or answers carry over from one to the next. Replies to message boxes
// are queued in `f.answers`, and the handling of windows opened from the reception in `f.runner`,
// before the action that needs them. The lambda given to `f.Run` does the work while the window is
// open; checks after it look at what is left once the run is over.
class ReceptionTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with the one of the same name plus `_data` and runs it once for each
    // row of that table, so the two must be renamed together.
    void creationByRole_data();
    void creationByRole();
    void nextVisitNumberIsLargestPlusOne();
    void uniqueNameFillsPatientAndHistory();
    void nameChangesClearAndLookUpExactly();
    void namesakesGoToThePickerOnLeaving();
    void registration();
    void registrationAsksForEachTwin();
    void pastVisitsWidthAndDoubleClick();
    void titleRow();
    void stockCheck_data();
    void stockCheck();
    void frequencyFollowsUsage_data();
    void frequencyFollowsUsage();
    void addingALine();
    void lineLimit();
    void deletingTheMiddleLine();
    void clearing();
    void totalsAndChargeByRole_data();
    void totalsAndChargeByRole();
    void paidAndArrears_data();
    void paidAndArrears();
    void editStockNeedsADrug();
    void helpAndStockInOpen();
    void actsOnTheValuesItHolds_data();
    void actsOnTheValuesItHolds();
};

void ReceptionTest::creationByRole_data()
{
    QTest::addColumn<QString>("role");
    QTest::newRow("doctor") << RoleDoctor;
    QTest::newRow("administrator") << RoleAdministrator;
    QTest::newRow("leader") << RoleLeader;
    // One blank more than the leader's role. The role is compared as a whole string, so this row
    // expects the same layout as the doctor's.
    QTest::newRow("role with trailing blank") << RoleLeader + QStringLiteral(" ");
}

void ReceptionTest::creationByRole()
{
    QFETCH(QString, role);
    // An exact comparison, so that the row with the trailing blank comes out false here and the
    // window is held to the same strictness.
    const bool leader = role == RoleLeader;
    ReceptionFixture f(role);
    f.Run([&](ReceptionWindow *w) {
        QCOMPARE(w->size(), QSize(1024, 738));
        QCOMPARE(w->windowTitle(), TestInstitution + QStringLiteral("患者接诊"));
        QCOMPARE(LabelOf(w, "透明标签1")->text(), TestInstitution + QStringLiteral("门诊登记"));
        QCOMPARE(w->focusWidget(), BoxOf(w, "编辑框姓名"));
        QCOMPARE(FindControl<QWidget>(w, QStringLiteral("分组框4"))->geometry(), QRect(384, 50, 306, 130));
        QCOMPARE(FindControl<QWidget>(w, QStringLiteral("高级表格2"))->geometry(), QRect(384, 185, 629, 452));
        QCOMPARE(FindControl<QWidget>(w, QStringLiteral("超级按钮6"))->geometry().size(), QSize(82, 24));

        // Visit 1 on an empty table, dated today.
        QCOMPARE(w->visitNumber(), QStringLiteral("1"));
        QCOMPARE(w->visitDate(), FormatDate(QDate::currentDate()));

        // The greeting stays although the sex list starts on 男.
        Grid *g = w->PrescriptionGrid();
        // Row 0 is the title row and row 1 the column headings. An empty prescription therefore
        // counts 2 rows and the first drug line is row 2; the row numbers in the tests below build
        // on this.
        QCOMPARE(g->RowCount(), 2);
        // The greeting at creation is written with 您, the one that comes back later (see
        // nameChangesClearAndLookUpExactly and titleRow) with 你. Both are compared character by
        // character, so one shared constant would break a test.
        QCOMPARE(g->CellText(0, 0), TestInstitution + QStringLiteral("祝您早日康复！"));
        QCOMPARE(ComboOf(w, "组合框性别")->Text(), QStringLiteral("男"));

        // The pick lists in table order with their default picks.
        ComboBox *units = ComboOf(w, "组合框剂量");
        QCOMPARE(units->count(), 10);
        QCOMPARE(units->itemText(0), QStringLiteral("g"));
        QCOMPARE(units->Text(), QStringLiteral("片"));
        ComboBox *usages = ComboOf(w, "组合框方法");
        QCOMPARE(usages->count(), 12);
        QCOMPARE(usages->Text(), QStringLiteral("口服"));
        QCOMPARE(usages->itemText(11), QStringLiteral("灌肠"));
        QCOMPARE(ComboOf(w, "组合框次数")->Text(), QStringLiteral("每日三次"));
        QCOMPARE(ComboOf(w, "组合框次数")->count(), 7);
        QCOMPARE(BoxOf(w, "编辑框药品名称")->Text(), QStringLiteral("*"));
        QCOMPARE(BoxOf(w, "编辑框单位1")->Text(), QStringLiteral("*"));

        // The captions of the drug being prepared, blanks exactly as shown.
        QStringList captions;
        for (const QLabel *label : w->findChildren<QLabel *>())
            captions << label->text();
        // `contains` on a string list compares whole entries, so a caption with one blank more or
        // less than expected is not found.
        for (const char *caption :
             {"药品名称：", "生产厂家：", "规 格：", "现有库存：", "单价：", "用 药：", "数 量：", "用量：", "用 法："})
            QVERIFY2(captions.contains(QString::fromUtf8(caption)), caption);

        // The role decides the price shown and where the total stands.
        QCOMPARE(BoxOf(w, "编辑框处方价")->isVisible(), !leader);
        QCOMPARE(BoxOf(w, "编辑框医改价")->isVisible(), leader);
        QCOMPARE(LabelOf(w, "透明标签32")->isVisible(), !leader);
        QCOMPARE(LabelOf(w, "透明总计")->x(), leader ? 116 : 332);
        QCOMPARE(LabelOf(w, "透明标签10")->x(), leader ? 8 : 220);
        // Columns 5 and 8 hold the price and amount at the prescription price, 6 and 9 those at
        // the reform price. The pair the role does not use gets width 0 but is still filled:
        // totalsAndChargeByRole reads an amount from each pair under both roles.
        QCOMPARE(g->ColumnWidth(5), leader ? 0 : 50);
        QCOMPARE(g->ColumnWidth(6), leader ? 50 : 0);
        QCOMPARE(g->ColumnWidth(8), leader ? 0 : 60);
        QCOMPARE(g->ColumnWidth(9), leader ? 60 : 0);
        // Column 10 carries the drug's ID (addingALine finds 7 there) and has no width for any
        // role.
        QCOMPARE(g->ColumnWidth(10), 0);

        // These boxes repeat values the window works with, out of the user's sight.
        // actsOnTheValuesItHolds writes over some of them to show that the window does not read
        // them back.
        for (const char *hidden : {"编辑框患者ID", "编辑框简码", "编辑框门诊号2", "编辑框药品序号", "编辑框行数"})
            QVERIFY2(!BoxOf(w, hidden)->isVisible(), hidden);
    });
}

void ReceptionTest::nextVisitNumberIsLargestPlusOne()
{
    ReceptionFixture f;
    // The larger number is inserted first, so that 13 can only come from the maximum: the last row
    // inserted would give 8 and the number of rows 3.
    f.AddVisit(12, QStringLiteral("1"), QStringLiteral("张三"), QStringLiteral("2014-03-01"), QStringLiteral("感冒"));
    f.AddVisit(7, QStringLiteral("1"), QStringLiteral("张三"), QStringLiteral("2014-02-01"), QStringLiteral("感冒"));
    f.Run([&](ReceptionWindow *w) { QCOMPARE(LabelOf(w, "透明标签门诊号1")->text(), QStringLiteral("13")); });
}

void ReceptionTest::uniqueNameFillsPatientAndHistory()
{
    ReceptionFixture f;
    const QString id = f.AddPatient(QStringLiteral("李四"), QStringLiteral("女"), QStringLiteral("30"));
    // This name begins with 李四. A look-up by prefix would find two patients and fill neither; the
    // exact one finds a single patient.
    f.AddPatient(QStringLiteral("李四光"));
    // The three visits go in as 3, 5, 4 and are expected as 5, 4, 3, so the order of insertion
    // cannot pass for the newest first. The arrears add up to 12.50 + 0.25 = 12.75; visit 5 is
    // added without an amount.
    f.AddVisit(3, id, QStringLiteral("李四"), QStringLiteral("2014-03-07"), QStringLiteral("咽炎"),
               QStringLiteral("12.5"));
    f.AddVisit(5, id, QStringLiteral("李四"), QStringLiteral("2014-04-01"), QStringLiteral("胃炎"));
    f.AddVisit(4, id, QStringLiteral("李四"), QStringLiteral("2014-03-20"), QStringLiteral("头痛"),
               QStringLiteral("0.25"));
    f.Run([&](ReceptionWindow *w) {
        // Typed letter by letter the first letter matches nobody; the whole name matches one patient.
        Type(BoxOf(w, "编辑框姓名"), QStringLiteral("李"));
        QVERIFY(w->patientId().isEmpty());
        // Typed while no patient matches. The next letter completes the name and fills the other
        // boxes, so a look-up that also filled or wiped the phone would show here.
        BoxOf(w, "编辑框电话")->SetText(QStringLiteral("0311-1"));
        Type(BoxOf(w, "编辑框姓名"), QStringLiteral("四"));

        QCOMPARE(w->patientId(), id);
        QCOMPARE(LabelOf(w, "id")->text(), id);
        QCOMPARE(ComboOf(w, "组合框性别")->Text(), QStringLiteral("女"));
        QCOMPARE(BoxOf(w, "编辑框年龄")->Text(), QStringLiteral("30"));
        QCOMPARE(BoxOf(w, "编辑框住址")->Text(), QStringLiteral("东街12号"));
        QCOMPARE(BoxOf(w, "编辑框农合证号")->Text(), QStringLiteral("NH001"));
        QCOMPARE(BoxOf(w, "编辑框电话")->Text(), QStringLiteral("0311-1")); // the phone is not filled
        QCOMPARE(w->nameInitials(), QStringLiteral("LS"));

        Grid *past = GridOf(w, "高级表格1");
        // One heading row and three visits; visits start at row 1 in this grid, not at row 2 as in
        // the prescription.
        QCOMPARE(past->RowCount(), 4);
        QCOMPARE(past->CellText(1, 0), QStringLiteral("5"));
        QCOMPARE(past->CellText(2, 0), QStringLiteral("4"));
        QCOMPARE(past->CellText(3, 0), QStringLiteral("3"));
        QCOMPARE(past->CellText(3, 2), QStringLiteral("2014-03-07"));
        QCOMPARE(past->CellText(3, 3), QStringLiteral("咽炎"));
        QCOMPARE(LabelOf(w, "透明标签32")->text(), QStringLiteral("此患者历史累计欠费：12.75元"));
        QCOMPARE(w->PrescriptionGrid()->CellText(0, 0),
                 QStringLiteral("姓名：李四   性别：女   30岁  诊断：   ") + w->visitDate());
    });
}

void ReceptionTest::nameChangesClearAndLookUpExactly()
{
    ReceptionFixture f;
    f.AddPatient(QStringLiteral("王五"));
    // The apostrophe would end a quoted SQL literal early, so this patient is found only if the
    // name reaches the query as a value.
    f.AddPatient(QStringLiteral("O'Neil"));
    f.Run([&](ReceptionWindow *w) {
        EditBox *name = BoxOf(w, "编辑框姓名");
        name->SetText(QStringLiteral("王五"));
        QVERIFY(!w->patientId().isEmpty());
        // Every clinical box gets some text first; otherwise the check after the name change would
        // pass on boxes that had been empty all along.
        for (const char *box : {"编辑框体温", "编辑框心率", "编辑框收缩压", "编辑框舒张压", "编辑框主诉",
                                "编辑框症状及体征", "编辑框初步诊断"})
            WriteText(w, box, QStringLiteral("x"));

        // Every change wipes the clinical boxes; a longer name matches nobody and empties the patient.
        Type(name, QStringLiteral("王"));
        for (const char *box : {"编辑框体温", "编辑框心率", "编辑框收缩压", "编辑框舒张压", "编辑框主诉",
                                "编辑框症状及体征", "编辑框初步诊断"})
            QVERIFY2(TextOf(w, box).isEmpty(), box);
        // `Type` adds to the text already in the box, which makes 王五 into 王五王, while `SetText`
        // replaces it. Both count as a change of the name and start the look-up.
        QCOMPARE(name->Text(), QStringLiteral("王五王"));
        QVERIFY(w->patientId().isEmpty());
        QVERIFY(LabelOf(w, "id")->text().isEmpty());
        QVERIFY(BoxOf(w, "编辑框年龄")->Text().isEmpty());
        QVERIFY(BoxOf(w, "编辑框电话")->Text().isEmpty());
        QVERIFY(ComboOf(w, "组合框性别")->Text().isEmpty());
        // Only the heading row is left: the visits listed belong to the patient, so they go when
        // the patient does.
        QCOMPARE(GridOf(w, "高级表格1")->RowCount(), 1);
        QCOMPARE(w->PrescriptionGrid()->CellText(0, 0), TestInstitution + QStringLiteral("祝你早日康复！"));

        // A part of a name is not a match; an apostrophe is matched as a character.
        name->SetText(QStringLiteral("王"));
        QVERIFY(w->patientId().isEmpty());
        name->SetText(QStringLiteral("O'Neil"));
        QVERIFY(!w->patientId().isEmpty());
        name->SetText(QString());
        QVERIFY(w->patientId().isEmpty());
        QVERIFY(w->nameInitials().isEmpty());
    });
    // Names that match nobody, a part of a name and an empty name are all passed over without a
    // message, and so is closing the window, as this is checked after the run.
    QCOMPARE(f.answers.Count(), 0);
}

void ReceptionTest::namesakesGoToThePickerOnLeaving()
{
    ReceptionFixture f;
    f.AddPatient(QStringLiteral("张三"), QStringLiteral("男"), QStringLiteral("40"));
    f.AddPatient(QStringLiteral("张三"), QStringLiteral("女"), QStringLiteral("20"));
    f.answers.Answer(MessageResult::Ok);
    f.Run([&](ReceptionWindow *w) {
        EditBox *name = BoxOf(w, "编辑框姓名");
        // A value that neither namesake has, so that the empty box at the end shows it was wiped
        // and not merely never filled.
        BoxOf(w, "编辑框年龄")->SetText(QStringLiteral("99"));
        // Blanks before and inside the name. While it is being typed the namesakes raise no
        // message; that waits until the box is left.
        Type(name, QStringLiteral(" 张 三"));
        QCOMPARE(f.answers.Count(), 0);

        name->setText(QStringLiteral(" 张 三 "));
        QVERIFY(w->patientId().isEmpty());
        // The picker opens after the message; closed without a choice.
        f.runner.ThenClose();
        // Moving the focus leaves the name box, and the message and the picker are both over when
        // this call returns. The picker's closing therefore has to be queued before it, not after.
        BoxOf(w, "编辑框年龄")->setFocus(Qt::TabFocusReason);
        QCOMPARE(f.runner.Opened().last(), QStringLiteral("PatientPickerWindow"));
        // All blanks are taken out on leaving, the one between the characters too, so " 张 三 "
        // finds the patients stored as 张三.
        QCOMPARE(name->Text(), QStringLiteral("张三"));
        QCOMPARE(f.answers.Count(), 1);
        QCOMPARE(f.answers.Last().text, QStringLiteral("患者资料库中有 2 位同名患者资料，请选择"));
        QCOMPARE(f.answers.Last().flags, 48);
        QCOMPARE(f.answers.Last().title, QStringLiteral("提示"));
        // The picker is told who called it through the session, so this value has to be set by the
        // time it opens.
        QCOMPARE(Session().patientPickerCallerWindow, PatientPickerCaller::Reception);
        // Nothing is filled from either namesake.
        QVERIFY(w->patientId().isEmpty());
        QVERIFY(BoxOf(w, "编辑框年龄")->Text().isEmpty());

        // A single patient gives no message when the box is left.
        name->setFocus(Qt::TabFocusReason);
        // Nobody in this table is called 李四, so there is nothing to choose between and the count
        // stays at the one message from before.
        name->SetText(QStringLiteral("李四"));
        BoxOf(w, "编辑框年龄")->setFocus(Qt::TabFocusReason);
        QCOMPARE(f.answers.Count(), 1);
    });
}

void ReceptionTest::registration()
{
    ReceptionFixture f;
    // One answer for the refusal and one for the success message, in the order of the two clicks
    // below.
    f.answers.Answer(MessageResult::Ok).Answer(MessageResult::Ok);
    f.Run([&](ReceptionWindow *w) {
        BoxOf(w, "编辑框年龄")->setFocus(Qt::TabFocusReason);
        // Sex emptied by the name look-up: refused.
        BoxOf(w, "编辑框姓名")->SetText(QStringLiteral("赵六"));
        BoxOf(w, "编辑框年龄")->SetText(QStringLiteral("33"));
        Click(w, "按钮添加信息");
        QCOMPARE(f.answers.Last().text, QStringLiteral("姓名、性别、年龄、农合证号必填项"));
        QCOMPARE(f.answers.Last().title, QStringLiteral("信息不完整"));
        // The refusal comes before anything is written, so the table is still empty.
        QCOMPARE(f.db.Count(QStringLiteral("患者资料库")), 0);

        // The card number may stay empty.
        ComboOf(w, "组合框性别")->SetText(QStringLiteral("女"));
        BoxOf(w, "编辑框住址")->SetText(QStringLiteral("西街"));
        BoxOf(w, "编辑框电话")->SetText(QStringLiteral("555"));
        Click(w, "按钮添加信息");
        QCOMPARE(f.answers.Last().text, QStringLiteral("患者赵六的资料添加成功!"));
        QCOMPARE(f.answers.Last().flags, 48);
        QCOMPARE(f.answers.Last().title, QStringLiteral("患者资料"));
        const QString id = f.db.Value(QStringLiteral("select ID from 患者资料库 where 姓名='赵六'"));
        QVERIFY(!id.isEmpty());
        // The window goes on with the patient just added, under the ID the database gave, as if
        // the name had been looked up. The history is read too, which gives a bare heading row and
        // arrears of 0.00.
        QCOMPARE(w->patientId(), id);
        QCOMPARE(LabelOf(w, "id")->text(), id);
        QCOMPARE(GridOf(w, "高级表格1")->RowCount(), 1);
        QCOMPARE(LabelOf(w, "透明标签32")->text(), QStringLiteral("此患者历史累计欠费：0.00元"));
        // `ifnull` would turn a NULL card number into "-", so the empty end of the expected text
        // means that an empty string is stored. In SQL, joining with NULL gives NULL, so a NULL in
        // any of the other columns would make the whole value NULL and fail as well.
        QCOMPARE(f.db.Value(QStringLiteral("select 性别||'|'||年龄||'|'||家庭住址||'|'||电话||'|'||拼音简码||'|'||"
                                           "ifnull(参合证号,'-') from 患者资料库")),
                 QStringLiteral("女|33|西街|555|ZL|"));
    });
}

void ReceptionTest::registrationAsksForEachTwin()
{
    ReceptionFixture f;
    // Two patients equal in name, sex and age and a third one year older. Only the first two count
    // as twins, so a registration asks at most two questions here, not three.
    f.AddPatient(QStringLiteral("孙七"), QStringLiteral("男"), QStringLiteral("50"));
    f.AddPatient(QStringLiteral("孙七"), QStringLiteral("男"), QStringLiteral("50"));
    f.AddPatient(QStringLiteral("孙七"), QStringLiteral("男"), QStringLiteral("51"));
    // First try: Yes then No adds nothing; second try: Yes, Yes adds one.
    f.answers.Answer(MessageResult::Yes).Answer(MessageResult::No);
    f.answers.Answer(MessageResult::Yes).Answer(MessageResult::Yes).Answer(MessageResult::Ok);
    f.Run([&](ReceptionWindow *w) {
        // The focus leaves the name box while it is still empty. With 孙七 in it, leaving would
        // raise the message about namesakes (see namesakesGoToThePickerOnLeaving) and use up an
        // answer meant for the twins.
        BoxOf(w, "编辑框年龄")->setFocus(Qt::TabFocusReason);
        // The name has to come first, because its look-up empties the sex and the age; filled in
        // before it, they would be wiped and the registration refused as incomplete.
        auto fill = [&] {
            BoxOf(w, "编辑框姓名")->SetText(QStringLiteral("孙七"));
            ComboOf(w, "组合框性别")->SetText(QStringLiteral("男"));
            BoxOf(w, "编辑框年龄")->SetText(QStringLiteral("50"));
        };
        fill();
        Click(w, "按钮添加信息");
        QCOMPARE(f.answers.Count(), 2);
        QCOMPARE(f.answers.Last().text,
                 QStringLiteral("患者信息库中已存在相同姓名、性别、年龄的患者，您确定要继续添加吗？"));
        QCOMPARE(f.answers.Last().flags, 36);
        QCOMPARE(f.db.Count(QStringLiteral("患者资料库")), 3);
        fill();
        Click(w, "按钮添加信息");
        // The 2 questions of the first try and 3 messages of the second: a question for each twin
        // and then the one that reports success.
        QCOMPARE(f.answers.Count(), 5);
        QCOMPARE(f.db.Count(QStringLiteral("患者资料库")), 4);
    });
}

void ReceptionTest::pastVisitsWidthAndDoubleClick()
{
    ReceptionFixture f;
    const QString many = f.AddPatient(QStringLiteral("常客"));
    const QString few = f.AddPatient(QStringLiteral("稀客"));
    // Ten visits for one patient and nine for the other, on either side of the point where the
    // diagnosis column changes width: 11 rows with the heading give 140, 10 rows give 157.
    for (int i = 1; i <= 10; ++i)
        f.AddVisit(i, many, QStringLiteral("常客"), QStringLiteral("2014-01-%1").arg(i, 2, 10, QLatin1Char('0')),
                   QStringLiteral("复诊"));
    for (int i = 11; i <= 19; ++i)
        f.AddVisit(i, few, QStringLiteral("稀客"), QStringLiteral("2014-02-01"), QStringLiteral("复诊"));
    f.Run([&](ReceptionWindow *w) {
        Grid *past = GridOf(w, "高级表格1");
        // The width at creation is 156, one less than the 157 set once a short list has been read.
        // They are two separate values, so one must not be replaced by the other.
        QCOMPARE(past->ColumnWidth(3), 156);
        BoxOf(w, "编辑框姓名")->SetText(QStringLiteral("常客"));
        QCOMPARE(past->RowCount(), 11);
        QCOMPARE(past->ColumnWidth(3), 140);
        BoxOf(w, "编辑框姓名")->SetText(QStringLiteral("稀客"));
        QCOMPARE(past->RowCount(), 10);
        QCOMPARE(past->ColumnWidth(3), 157);

        // The nine visits 11 to 19 all have the same date, so the number decides the order: row 1
        // is visit 19 and row 2 visit 18. In order of insertion row 2 would be visit 12.
        past->SetCursor(2);
        f.runner.ThenClose();
        w->OnPastVisitDoubleClicked();
        QCOMPARE(f.runner.Opened().last(), QStringLiteral("PastVisitWindow"));
        QCOMPARE(w->chosenVisitNumber(), QStringLiteral("18"));
        QCOMPARE(Session().pastVisitCaller, PastVisitCaller::Reception);
    });
}

void ReceptionTest::titleRow()
{
    ReceptionFixture f;
    f.Run([&](ReceptionWindow *w) {
        Grid *g = w->PrescriptionGrid();
        BoxOf(w, "编辑框姓名")->SetText(QStringLiteral("周八"));
        ComboOf(w, "组合框性别")->SetText(QStringLiteral("男"));
        BoxOf(w, "编辑框年龄")->SetText(QStringLiteral("8"));
        BoxOf(w, "编辑框初步诊断")->SetText(QStringLiteral("上感"));
        QCOMPARE(g->CellText(0, 0), QStringLiteral("姓名：周八   性别：男   8岁  诊断：上感   ") + w->visitDate());
        QVERIFY(g->Model()->Bold(0, 0));
        // Emptying the diagnosis brings the greeting back, yet the sex chosen next shows the
        // summary with an empty diagnosis. The title therefore depends on which control changed
        // last and not only on what the boxes contain.
        BoxOf(w, "编辑框初步诊断")->SetText(QString());
        QCOMPARE(g->CellText(0, 0), TestInstitution + QStringLiteral("祝你早日康复！"));
        // Choosing a sex from the list brings the summary back.
        ComboOf(w, "组合框性别")->SetSelectedIndex(1);
        QCOMPARE(g->CellText(0, 0), QStringLiteral("姓名：周八   性别：女   8岁  诊断：   ") + w->visitDate());

        // Enter in the findings box goes on to the diagnosis.
        Type(MemoOf(w, "编辑框症状及体征"), QStringLiteral("咳嗽"));
        // The key must move the focus without reaching the text: a line break added to the
        // findings would fail the comparison below.
        QTest::keyClick(MemoOf(w, "编辑框症状及体征"), Qt::Key_Return);
        QCOMPARE(MemoOf(w, "编辑框症状及体征")->Text(), QStringLiteral("咳嗽"));
        QCOMPARE(w->focusWidget(), BoxOf(w, "编辑框初步诊断"));
    });
}

void ReceptionTest::stockCheck_data()
{
    QTest::addColumn<QString>("drug");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<bool>("refused");
    // The drug has a stock of 5 in stockCheck. A quantity equal to the stock is allowed and only
    // one above it refused: 5 passes, 5.01 does not.
    QTest::newRow("equal to the stock") << "1"
                                        << "5" << false;
    QTest::newRow("one more than the stock") << "1"
                                             << "6" << true;
    QTest::newRow("decimals within") << "1"
                                     << "4.9" << false;
    QTest::newRow("decimals above") << "1"
                                    << "5.01" << true;
    // With no drug chosen the stock counts as 0, so 1 is too much while 0 in the next row is not.
    QTest::newRow("no drug chosen, positive") << ""
                                              << "1" << true;
    QTest::newRow("no drug chosen, zero") << ""
                                          << "0" << false;
    // Text that is no number counts as 0 for the comparison but stays in the box as typed.
    QTest::newRow("not a number counts 0") << "1"
                                           << "abc" << false;
}

void ReceptionTest::stockCheck()
{
    QFETCH(QString, drug);
    QFETCH(QString, quantity);
    QFETCH(bool, refused);
    ReceptionFixture f;
    f.AddStock(QStringLiteral("1"), QStringLiteral("阿莫西林"), QStringLiteral("5"));
    if (refused)
        f.answers.Answer(MessageResult::Ok);
    f.Run([&](ReceptionWindow *w) {
        if (!drug.isEmpty())
            Prepare(w, drug);
        // The drug has to be prepared before this, since setting the quantity starts the check at
        // once against the stock known at that moment.
        BoxOf(w, "编辑框数量")->SetText(quantity);
        // A refusal empties the quantity box; an accepted quantity is left exactly as typed,
        // without being rewritten as a number.
        QCOMPARE(BoxOf(w, "编辑框数量")->Text(), refused ? QString() : quantity);
    });
    if (refused) {
        QCOMPARE(f.answers.Last().text, QStringLiteral("库存不足，请更改数量或选择其他药品！"));
        QCOMPARE(f.answers.Last().flags, 48);
        QCOMPARE(f.answers.Last().title, QStringLiteral("提示！"));
    }
}

void ReceptionTest::frequencyFollowsUsage_data()
{
    QTest::addColumn<int>("usage");
    QTest::addColumn<QString>("frequency");
    // The index is the position in the usage list. An empty entry means that the usage clears the
    // frequency. The last entry is not a frequency of its own: it is the pick the test starts
    // from, which position 9 leaves alone.
    const QStringList expected = {
        QStringLiteral("每日三次"), QStringLiteral("每日二次"), QStringLiteral("每日一次"), QString(),
        QStringLiteral("立即"),     QStringLiteral("立即"),     QStringLiteral("每日四次"), QString(),
        QStringLiteral("每日五次"), QStringLiteral("每日一次")};
    for (int i = 0; i < expected.size(); ++i)
        QTest::addRow("usage %d", i) << i << expected[i];
}

void ReceptionTest::frequencyFollowsUsage()
{
    QFETCH(int, usage);
    QFETCH(QString, frequency);
    ReceptionFixture f;
    f.Run([&](ReceptionWindow *w) {
        // Position 9 and beyond leave the frequency as it was: 每日一次 here.
        ComboOf(w, "组合框次数")->SetSelectedIndex(0);
        // Comes after the frequency is set, since the usage overrides that pick; the other way
        // round the test would only read back its own setting.
        ComboOf(w, "组合框方法")->SetSelectedIndex(usage);
        QCOMPARE(ComboOf(w, "组合框次数")->Text(), frequency);
    });
}

void ReceptionTest::addingALine()
{
    ReceptionFixture f;
    f.AddStock(QStringLiteral("7"), QStringLiteral("头孢拉定"), QStringLiteral("20"), QStringLiteral("1.5"),
               QStringLiteral("1.2"));
    f.answers.Answer(MessageResult::Ok);
    f.Run([&](ReceptionWindow *w) {
        Prepare(w, QStringLiteral("7"));
        QCOMPARE(BoxOf(w, "编辑框药品名称")->Text(), QStringLiteral("头孢拉定"));
        QCOMPARE(BoxOf(w, "编辑框规格")->Text(), QStringLiteral("0.25g*12"));
        QCOMPARE(BoxOf(w, "编辑框厂家")->Text(), QStringLiteral("华北制药"));
        QCOMPARE(BoxOf(w, "编辑框库存")->Text(), QStringLiteral("20"));
        QCOMPARE(BoxOf(w, "编辑框单位1")->Text(), QStringLiteral("盒"));
        QCOMPARE(BoxOf(w, "编辑框医改价")->Text(), QStringLiteral("1.2"));

        // The dose is missing.
        BoxOf(w, "编辑框数量")->SetText(QStringLiteral("2.5"));
        Click(w, "按钮添加");
        QCOMPARE(f.answers.Last().text, QStringLiteral("用药资料不完整，请完善!"));
        // The refused line adds no row, and the drug stays prepared: the steps below add only the
        // name typed, the dose and the usage.
        QCOMPARE(w->PrescriptionGrid()->RowCount(), 2);

        BoxOf(w, "编辑框用药")->SetText(QStringLiteral("头孢"));
        BoxOf(w, "编辑框每次")->SetText(QStringLiteral("2"));
        ComboOf(w, "组合框方法")->SetSelectedIndex(1);
        Click(w, "按钮添加");
        Grid *g = w->PrescriptionGrid();
        QCOMPARE(g->RowCount(), 3);
        // The amounts are 2.5 x 1.5 = 3.75 and 2.5 x 1.2 = 3, the latter shown without decimals
        // although the total below reads 3.00. The usage cell joins the dose 2, the unit 片, the
        // usage and the frequency; 每日二次 was not picked here but followed from usage position 1.
        const QStringList cells = {QStringLiteral("1"),        QStringLiteral("头孢拉定"),
                                   QStringLiteral("0.25g*12"), QStringLiteral("2.5"),
                                   QStringLiteral("盒"),       QStringLiteral("1.5"),
                                   QStringLiteral("1.2"),      QStringLiteral("2片  肌肉注射  每日二次"),
                                   QStringLiteral("3.75"),     QStringLiteral("3"),
                                   QStringLiteral("7")};
        for (int c = 0; c < cells.size(); ++c)
            QCOMPARE(g->CellText(2, c), cells[c]);
        QCOMPARE(g->Model()->Alignment(2, 1), Align::Left);
        QCOMPARE(g->Model()->Alignment(2, 7), Align::Left);
        // Counts the rows of the grid with the title and the headings, so one line gives 3. The
        // visit is stored with this same number, as actsOnTheValuesItHolds checks.
        QCOMPARE(w->prescriptionRowCount(), QStringLiteral("3"));
        QCOMPARE(w->prescriptionTotal(), QStringLiteral("3.75"));
        QCOMPARE(w->reformTotal(), QStringLiteral("3.00"));

        // The drug is gone from the boxes; the lists keep their picks; the next drug is typed.
        for (const char *box : {"编辑框药品名称", "编辑框厂家", "编辑框处方价", "编辑框医改价", "编辑框规格",
                                "编辑框每次", "编辑框数量", "编辑框库存", "编辑框药品序号", "编辑框用药"})
            QVERIFY2(BoxOf(w, box)->Text().isEmpty(), box);
        QCOMPARE(ComboOf(w, "组合框方法")->Text(), QStringLiteral("肌肉注射"));
        QCOMPARE(ComboOf(w, "组合框剂量")->Text(), QStringLiteral("片"));
        // The focus goes back to the search box so that the next drug can be typed without the
        // mouse.
        QCOMPARE(w->focusWidget(), BoxOf(w, "编辑框用药"));

        // Enter on the focused add button adds once.
        AddLine(w, QStringLiteral("7"), QStringLiteral("1"));
        Prepare(w, QStringLiteral("7"));
        BoxOf(w, "编辑框数量")->SetText(QStringLiteral("1"));
        BoxOf(w, "编辑框每次")->SetText(QStringLiteral("1"));
        FindControl<QWidget>(w, QStringLiteral("按钮添加"))->setFocus(Qt::TabFocusReason);
        QTest::keyClick(FindControl<QWidget>(w, QStringLiteral("按钮添加")), Qt::Key_Return);
        // Two fixed rows and three lines: the one above, the one from `AddLine` and the one from
        // the key.
        QCOMPARE(g->RowCount(), 5);
    });
}

void ReceptionTest::lineLimit()
{
    ReceptionFixture f;
    // The stock is far above what the test uses, so that only the limit on lines can refuse a
    // drug, never the stock check.
    f.AddStock(QStringLiteral("1"), QStringLiteral("维生素C"), QStringLiteral("1000"), QStringLiteral("0.1"));
    f.answers.Answer(MessageResult::Ok);
    f.Run([&](ReceptionWindow *w) {
        for (int i = 0; i < MaxPrescriptionLines; ++i)
            AddLine(w, QStringLiteral("1"), QStringLiteral("1"));
        Grid *g = w->PrescriptionGrid();
        // Two fixed rows and 14 lines. The same drug added again becomes a line of its own and is
        // not merged with the earlier one.
        QCOMPARE(g->RowCount(), 16);
        QCOMPARE(g->CellText(15, 0), QStringLiteral("14"));
        QCOMPARE(f.answers.Count(), 0);

        Prepare(w, QStringLiteral("1"));
        BoxOf(w, "编辑框数量")->SetText(QStringLiteral("3"));
        BoxOf(w, "编辑框每次")->SetText(QStringLiteral("2"));
        Click(w, "按钮添加");
        QCOMPARE(f.answers.Last().text, QStringLiteral("用药太多了，很危险!单次最多可使用14种药品！"));
        QCOMPARE(f.answers.Last().title, QStringLiteral("特别注意!"));
        QCOMPARE(g->RowCount(), 16);
        // A line refused by the limit leaves its drug and quantity in the boxes, unlike one that
        // was added. The total stays at 14 x 0.1 = 1.40; the refused quantity of 3 would have made
        // it 1.70.
        QCOMPARE(BoxOf(w, "编辑框药品名称")->Text(), QStringLiteral("维生素C"));
        QCOMPARE(BoxOf(w, "编辑框数量")->Text(), QStringLiteral("3"));
        QCOMPARE(w->prescriptionTotal(), QStringLiteral("1.40"));
    });
}

void ReceptionTest::deletingTheMiddleLine()
{
    ReceptionFixture f;
    // Prices of 1, 10 and 100 make each total tell which lines are in it: 111 is all three, 101 is
    // the first and the third.
    f.AddStock(QStringLiteral("1"), QStringLiteral("甲药"), QStringLiteral("100"), QStringLiteral("1"));
    f.AddStock(QStringLiteral("2"), QStringLiteral("乙药"), QStringLiteral("100"), QStringLiteral("10"));
    f.AddStock(QStringLiteral("3"), QStringLiteral("丙药"), QStringLiteral("100"), QStringLiteral("100"));
    f.Run([&](ReceptionWindow *w) {
        AddLine(w, QStringLiteral("1"), QStringLiteral("1"));
        AddLine(w, QStringLiteral("2"), QStringLiteral("1"));
        AddLine(w, QStringLiteral("3"), QStringLiteral("1"));
        Grid *g = w->PrescriptionGrid();
        QCOMPARE(w->prescriptionTotal(), QStringLiteral("111.00"));

        // On a heading row nothing happens.
        g->SetCursor(1);
        Click(w, "超级按钮4");
        QCOMPARE(g->RowCount(), 5);

        // Row 3 is the second line, 乙药, after the title, the headings and the first line.
        g->SetCursor(3);
        Click(w, "超级按钮4");
        QCOMPARE(g->RowCount(), 4);
        QCOMPARE(g->CellText(2, 1), QStringLiteral("甲药"));
        QCOMPARE(g->CellText(3, 1), QStringLiteral("丙药"));
        // The line that moved up is numbered again, from 3 to 2, so the numbers stay without a
        // gap.
        QCOMPARE(g->CellText(3, 0), QStringLiteral("2"));
        QCOMPARE(w->prescriptionTotal(), QStringLiteral("101.00"));
        QCOMPARE(w->chargedTotal(), QStringLiteral("101.00"));
        QCOMPARE(w->prescriptionRowCount(), QStringLiteral("4"));
    });
}

void ReceptionTest::clearing()
{
    ReceptionFixture f;
    f.AddStock(QStringLiteral("1"), QStringLiteral("甲药"), QStringLiteral("100"), QStringLiteral("3"));
    f.Run([&](ReceptionWindow *w) {
        AddLine(w, QStringLiteral("1"), QStringLiteral("2"));
        AddLine(w, QStringLiteral("1"), QStringLiteral("1"));
        // Leaves arrears of 9 - 1 = 8 before the clearing, so the 0.00 expected below has to come
        // from a reset.
        BoxOf(w, "编辑框已付款")->SetText(QStringLiteral("1"));
        Click(w, "超级按钮3");
        QCOMPARE(w->PrescriptionGrid()->RowCount(), 2);
        QCOMPARE(w->PrescriptionGrid()->CellText(1, 1), QStringLiteral("药品名称"));
        QCOMPARE(w->prescriptionTotal(), QStringLiteral("0.00"));
        QCOMPARE(w->reformTotal(), QStringLiteral("0.00"));
        QCOMPARE(w->chargedTotal(), QStringLiteral("0.00"));
        // Clearing gives 0.00, while a prescription paid in full leaves the arrears empty (see
        // paidAndArrears_data). The two cases are kept apart.
        QCOMPARE(w->arrears(), QStringLiteral("0.00"));
        QCOMPARE(w->prescriptionRowCount(), QStringLiteral("2"));
    });
}

void ReceptionTest::totalsAndChargeByRole_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("charged");
    // The doctor charges the prescription prices: 3 x 3.3 = 9.90 and twice 0.5 x 12.7 = 6.35,
    // together 22.60. The leader charges the reform prices.
    QTest::newRow("doctor") << RoleDoctor << "22.60";
    QTest::newRow("leader") << RoleLeader << "18.36";
}

void ReceptionTest::totalsAndChargeByRole()
{
    QFETCH(QString, role);
    QFETCH(QString, charged);
    ReceptionFixture f(role);
    f.AddStock(QStringLiteral("1"), QStringLiteral("甲药"), QStringLiteral("100"), QStringLiteral("3.3"),
               QStringLiteral("2.7"));
    f.AddStock(QStringLiteral("2"), QStringLiteral("乙药"), QStringLiteral("100"), QStringLiteral("12.7"),
               QStringLiteral("10.25"));
    f.AddStock(QStringLiteral("3"), QStringLiteral("大药"), QStringLiteral("100"), QStringLiteral("16777217"),
               QStringLiteral("0"));
    f.Run([&](ReceptionWindow *w) {
        AddLine(w, QStringLiteral("1"), QStringLiteral("3"));
        AddLine(w, QStringLiteral("2"), QStringLiteral("0.5"));
        AddLine(w, QStringLiteral("2"), QStringLiteral("0.5"));
        Grid *g = w->PrescriptionGrid();
        // An amount in a cell drops its trailing zeros, 9.9 and not 9.90; the totals always carry
        // two decimals.
        QCOMPARE(g->CellText(2, 8), QStringLiteral("9.9"));
        // Each amount to the cent (0.5 x 10.25 = 5.125), the totals the sums of the amounts shown.
        QCOMPARE(g->CellText(3, 9), QStringLiteral("5.13"));
        QCOMPARE(w->prescriptionTotal(), QStringLiteral("22.60"));
        // 8.10 + 5.13 + 5.13 = 18.36. Adding the unrounded 5.125 twice would give 18.35, so the
        // rounding has to come before the sum.
        QCOMPARE(w->reformTotal(), QStringLiteral("18.36"));
        QCOMPARE(w->chargedTotal(), charged);
        // Nothing has been paid yet, so the arrears equal the amount charged under either role.
        QCOMPARE(w->arrears(), charged);

        // Whole cents: no single precision turns 16777217 into 16777216.
        Click(w, "超级按钮3");
        AddLine(w, QStringLiteral("3"), QStringLiteral("1"));
        QCOMPARE(w->prescriptionTotal(), QStringLiteral("16777217.00"));
    });
}

void ReceptionTest::paidAndArrears_data()
{
    QTest::addColumn<QString>("paid");
    QTest::addColumn<QString>("arrears");
    // Paid in full, or more than that, leaves the arrears empty: neither 0.00 nor a negative
    // amount.
    QTest::newRow("equal") << "12.34"
                           << "";
    QTest::newRow("above") << "20"
                           << "";
    QTest::newRow("one cent below") << "12.33"
                                    << "0.01";
    QTest::newRow("part") << "10"
                          << "2.34";
    // An empty box and text that is no number both count as nothing paid, so the whole total is
    // owed.
    QTest::newRow("nothing typed") << ""
                                   << "12.34";
    QTest::newRow("not a number") << "abc"
                                  << "12.34";
}

void ReceptionTest::paidAndArrears()
{
    QFETCH(QString, paid);
    QFETCH(QString, arrears);
    ReceptionFixture f;
    // Two lines of 6.17 make the 12.34 that the table of cases is built on.
    f.AddStock(QStringLiteral("1"), QStringLiteral("甲药"), QStringLiteral("100"), QStringLiteral("6.17"));
    f.Run([&](ReceptionWindow *w) {
        // Paid typed before the last line: the line brings the arrears back to the whole total.
        AddLine(w, QStringLiteral("1"), QStringLiteral("1"));
        BoxOf(w, "编辑框已付款")->SetText(QStringLiteral("1"));
        AddLine(w, QStringLiteral("1"), QStringLiteral("1"));
        // The 1 typed earlier is not taken off after the new line, or this would read 11.34.
        // Setting the paid box again below is what works out the arrears anew.
        QCOMPARE(w->arrears(), QStringLiteral("12.34"));

        BoxOf(w, "编辑框已付款")->SetText(paid);
        QCOMPARE(w->arrears(), arrears);
    });
}

void ReceptionTest::editStockNeedsADrug()
{
    ReceptionFixture f;
    f.AddStock(QStringLiteral("1"), QStringLiteral("甲药"), QStringLiteral("100"));
    // A single answer, for the click without a drug. The second click opens the editor and must
    // raise no message, which the count of 1 confirms.
    f.answers.Answer(MessageResult::Ok);
    f.Run([&](ReceptionWindow *w) {
        Click(w, "按钮修改库存");
        QCOMPARE(f.answers.Last().text, QStringLiteral("请先查找选择药品后再修改"));
        QCOMPARE(f.answers.Last().flags, 0);
        QCOMPARE(f.answers.Last().title, QStringLiteral("错误提示"));
        Prepare(w, QStringLiteral("1"));
        f.runner.ThenClose(); // the stock item editor
        Click(w, "按钮修改库存");
        QCOMPARE(f.runner.Opened().last(), QStringLiteral("StockItemWindow"));
        QCOMPARE(Session().stockItemCaller, StockItemCaller::Reception);
        QCOMPARE(f.answers.Count(), 1);

        // A click in the paid box clears 0.00 only.
        EditBox *paidBox = BoxOf(w, "编辑框已付款");
        paidBox->SetText(QStringLiteral("0.00"));
        QTest::mouseClick(paidBox, Qt::LeftButton);
        QVERIFY(paidBox->Text().isEmpty());
        // Looks almost the same and is nearly 0 in value, yet it stays: the click compares the
        // text with 0.00 and does not look at the number.
        paidBox->SetText(QStringLiteral("0.001"));
        QTest::mouseClick(paidBox, Qt::LeftButton);
        QCOMPARE(paidBox->Text(), QStringLiteral("0.001"));
    });
}

void ReceptionTest::helpAndStockInOpen()
{
    ReceptionFixture f;
    f.Run([&](ReceptionWindow *w) {
        f.runner.ThenAs<HelpWindow>([](HelpWindow *) {});
        // Only a press is sent, with no release, so the label has to open the help on the press
        // itself. What to do with the help window is queued before it.
        QTest::mousePress(LabelOf(w, "透明标签38"), Qt::LeftButton);
        f.runner.ThenAs<StockInWindow>([](StockInWindow *) {});
        Click(w, "超级按钮2");
        // The list starts with the reception window itself and keeps the order of opening.
        QCOMPARE(f.runner.Opened(), QStringList({"ReceptionWindow", "HelpWindow", "StockInWindow"}));
    });
}

// What the user sees may be written over from outside (a test tool, another window); the visit stored, the line
// added and the past visit opened are still those the window holds.
void ReceptionTest::actsOnTheValuesItHolds_data()
{
    // Each name is also a key of `writeOver` in the test, where `at` throws for a key that is
    // missing; a new row here needs an entry there. The row "nothing" is the plain run the others
    // must equal.
    QTest::addColumn<QString>("tamper");
    QTest::addColumn<bool>("beforeAdd"); // written over before the line is added, or after
    for (const char *tamper :
         {"nothing", "编辑框患者ID", "id", "编辑框简码", "透明标签门诊号1", "shijian", "编辑框药品序号", "drug boxes"})
        QTest::newRow(tamper) << QString::fromUtf8(tamper) << true;
    // The prescription cells can be written over only after the line has been added, because row 2
    // does not exist before that.
    for (const char *tamper : {"past-visit cells", "prescription cells"})
        QTest::newRow(tamper) << QString::fromUtf8(tamper) << false;
}

void ReceptionTest::actsOnTheValuesItHolds()
{
    QFETCH(QString, tamper);
    QFETCH(bool, beforeAdd);
    ReceptionFixture f;
    f.AddStock(QStringLiteral("7"), QStringLiteral("头孢拉定"), QStringLiteral("20"), QStringLiteral("1.5"),
               QStringLiteral("1.2"));
    // A second drug for the overwriting to point to. Its stock must still be 20 at the end.
    f.AddStock(QStringLiteral("8"), QStringLiteral("维生素C"), QStringLiteral("20"), QStringLiteral("0.1"));
    const QString id = f.AddPatient(QStringLiteral("李四"), QStringLiteral("女"), QStringLiteral("30"));
    const QString other = f.AddPatient(QStringLiteral("王五"));
    f.AddVisit(3, id, QStringLiteral("李四"), QStringLiteral("2014-03-07"), QStringLiteral("咽炎"));
    f.AddVisit(5, id, QStringLiteral("李四"), QStringLiteral("2014-04-01"), QStringLiteral("胃炎"));
    // Visit 9 belongs to the other patient. It must not appear in the list of 李四, but it counts
    // for the next visit number, which becomes 10.
    f.AddVisit(9, other, QStringLiteral("王五"), QStringLiteral("2014-05-01"), QStringLiteral("头痛"));
    f.answers.Answer(MessageResult::Ok);

    const std::map<QString, std::function<void(ReceptionWindow *)>> writeOver = {
        {QStringLiteral("nothing"), [](ReceptionWindow *) {}},
        {QStringLiteral("编辑框患者ID"), [&](ReceptionWindow *w) { BoxOf(w, "编辑框患者ID")->SetText(other); }},
        {QStringLiteral("id"), [&](ReceptionWindow *w) { LabelOf(w, "id")->setText(other); }},
        {QStringLiteral("编辑框简码"),
         [](ReceptionWindow *w) { BoxOf(w, "编辑框简码")->SetText(QStringLiteral("WW")); }},
        {QStringLiteral("透明标签门诊号1"),
         [](ReceptionWindow *w) { LabelOf(w, "透明标签门诊号1")->setText(QStringLiteral("99")); }},
        {QStringLiteral("shijian"),
         [](ReceptionWindow *w) { LabelOf(w, "shijian")->setText(QStringLiteral("2000-01-01")); }},
        {QStringLiteral("编辑框药品序号"),
         [](ReceptionWindow *w) { BoxOf(w, "编辑框药品序号")->SetText(QStringLiteral("8")); }},
        {QStringLiteral("drug boxes"),
         [](ReceptionWindow *w) {
             BoxOf(w, "编辑框药品名称")->SetText(QStringLiteral("维生素C"));
             BoxOf(w, "编辑框处方价")->SetText(QStringLiteral("0.1"));
             // Less than the quantity of 2 entered afterwards. If the stock check read this box
             // the line would be refused; it goes by the 20 that came with the drug.
             BoxOf(w, "编辑框库存")->SetText(QStringLiteral("1"));
         }},
        {QStringLiteral("past-visit cells"),
         [](ReceptionWindow *w) {
             // Row 1 now looks like visit 3, a real visit of the same patient, so opening by the
             // text of the cells would succeed with the wrong visit.
             GridOf(w, "高级表格1")->SetCell(1, 0, QStringLiteral("3"));
             GridOf(w, "高级表格1")->SetCell(1, 2, QStringLiteral("2014-03-07"));
         }},
        {QStringLiteral("prescription cells"),
         [](ReceptionWindow *w) {
             Grid *g = w->PrescriptionGrid();
             g->SetCell(2, PrescriptionLine::DrugNameColumn, QStringLiteral("维生素C"));
             g->SetCell(2, PrescriptionLine::QuantityColumn, QStringLiteral("5"));
             g->SetCell(2, PrescriptionLine::PrescriptionPriceColumn, QStringLiteral("0.1"));
             g->SetCell(2, PrescriptionLine::DrugIdColumn, QStringLiteral("8"));
         }},
    };

    f.Run([&](ReceptionWindow *w) {
        // Leaves the name box before a name is in it, so that leaving it later does not start the
        // check for namesakes in the middle of the test.
        BoxOf(w, "编辑框年龄")->setFocus(Qt::TabFocusReason);
        BoxOf(w, "编辑框姓名")->SetText(QStringLiteral("李四"));
        BoxOf(w, "编辑框初步诊断")->SetText(QStringLiteral("胃炎"));
        Prepare(w, QStringLiteral("7"));
        if (beforeAdd)
            writeOver.at(tamper)(w);
        BoxOf(w, "编辑框数量")->SetText(QStringLiteral("2"));
        BoxOf(w, "编辑框每次")->SetText(QStringLiteral("1"));
        Click(w, "按钮添加");
        // The line is counted in the list the window holds, not in the grid, whose cells are about
        // to be written over in the last two cases.
        QCOMPARE(w->PrescriptionLines().size(), 1);
        if (!beforeAdd)
            writeOver.at(tamper)(w);

        // The first past visit listed is visit 5, whatever its row shows.
        f.runner.ThenAs<PastVisitWindow>([](PastVisitWindow *p) {
            QCOMPARE(BoxOf(p, "编辑框门诊号")->Text(), QStringLiteral("5"));
            QCOMPARE(p->windowTitle(), QStringLiteral("李四  2014-04-01的就诊记录"));
        });
        DoubleClickRow(GridOf(w, "高级表格1"), 1);
        QCOMPARE(w->chosenVisitNumber(), QStringLiteral("5"));

        // Pays the total of 2 x 1.5 = 3.00 exactly, before the button that stores the visit is
        // pressed.
        BoxOf(w, "编辑框已付款")->SetText(QStringLiteral("3"));
        Click(w, "按钮1");
    });
    // The success message is the only one of the whole run, so no case was turned away for its
    // stock, an incomplete line or namesakes on the way.
    QCOMPARE(f.answers.Texts(), QStringList{QStringLiteral("保存成功!")});
    // Numbers above 9 leave only the visit just stored. The row count 3 is one line plus the two
    // fixed rows, and the four fields of the first line are its drug name, quantity, price and
    // drug ID. The initials are LS and the date is today's even where the boxes showed WW and
    // 2000-01-01.
    QCOMPARE(f.db.Value(QStringLiteral(
                 "select 门诊号||'|'||患者ID||'|'||姓名简码||'|'||就诊日期||'|'||行数||'|'||总金额||'|'||"
                 "处方1_1||'|'||处方1_3||'|'||处方1_5||'|'||处方1_10 from 病历资料库 where 门诊号 > 9")),
             QStringList({QStringLiteral("10"), id, QStringLiteral("LS"), FormatDate(QDate::currentDate()),
                          QStringLiteral("3"), QStringLiteral("3.00"), QStringLiteral("头孢拉定"), QStringLiteral("2"),
                          QStringLiteral("1.5"), QStringLiteral("7")})
                 .join(QLatin1Char('|')));
    // Storing the visit takes the quantity from the stock of the drug held, 20 - 2 = 18. Going by
    // the overwritten cells, 5 of drug 8, would leave 20 here and 15 below.
    QCOMPARE(f.db.Value(QStringLiteral("select 最新库存 from 库存表 where 药品ID = '7'")), QStringLiteral("18"));
    QCOMPARE(f.db.Value(QStringLiteral("select 最新库存 from 库存表 where 药品ID = '8'")), QStringLiteral("20"));
}

QST_TEST_MAIN(ReceptionTest)
#include "test_reception.moc"
