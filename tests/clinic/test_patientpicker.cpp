// The patient picker, opened from the reception's 查找患者 and on leaving its name box with namesakes.

#include "clinic/patientformwindow.h"
#include "clinic/patientpickerwindow.h"
#include "receptionfixture.h"
#include "support/listdata.h"
#include "support/listrows.h"
#include "support/testmain.h"

namespace {

// Opens the picker with 查找患者 after writing the reception's name box, works it with `step`, then `after`.
void OpenPicker(ReceptionFixture &f, const QString &name, const std::function<void(PatientPickerWindow *)> &step,
                const std::function<void(ReceptionWindow *)> &after = {})
{
    OpenFromReception<PatientPickerWindow>(f, "编辑框姓名", name, "按钮找人", step, after);
}

// The names are added in the order the tests expect to read them back. 张 stands first, last and
// alone in front of 三, and 李四 is the one name without it, so a search that matches too much or too
// little changes the expected list.
void AddNames(ReceptionFixture &f)
{
    for (const char *name : {"张三", "李四", "张小三", "三张", "王张"})
        f.AddPatient(QString::fromUtf8(name));
}

} // namespace

// Qt Test runs each private slot as a test and calls a slot once for every row its _data partner
// adds. A failed QCOMPARE or QVERIFY returns only from the function it stands in. Inside a step
// lambda that ends the step, while the test goes on with the lines after OpenPicker.
class PatientPickerTest : public QObject
{
    Q_OBJECT

private slots:
    void openedFromReception_data();
    void openedFromReception();
    void searchInItsOwnBox_data();
    void searchInItsOwnBox();
    void nameWidthByCount_data();
    void nameWidthByCount();
    void choosingANamesake_data();
    void choosingANamesake();
    void choosingNothing();
    void deleteReloadsWithItsOwnSearch();
    void deleteAskedAndRefused();
    void nothingSelected();
    void headingRowSelectsNobody();
    void oddTextsAndValues();
    void failingDeleteSaysWhy();
    void longListAsItsStatement();
};

// The reception's name is looked for anywhere in a patient's name, so 张 finds 三张 and 王张 as well as
// 张三. An empty box puts no limit on the list and shows all five in table order.
void PatientPickerTest::openedFromReception_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("张") << "张" << QStringList{"张三", "张小三", "三张", "王张"};
    QTest::newRow("empty name box") << "" << QStringList{"张三", "李四", "张小三", "三张", "王张"};
}

void PatientPickerTest::openedFromReception()
{
    QFETCH(QString, name);
    QFETCH(QStringList, names);
    ReceptionFixture f;
    AddNames(f);
    const QString phoneOf李四 = QStringLiteral("13911112222");
    // 李四 gets a number of his own, so the check of column 7 further down shows that the hidden
    // column carries the phone of its own row.
    f.db.Exec("update 患者资料库 set 电话 = " + SqlQuote(phoneOf李四) + " where 姓名 = '李四'");
    Session().patientPickerCallerWindow = PatientPickerCaller::Picker; // left over from an earlier opening
    OpenPicker(f, name, [&](PatientPickerWindow *p) {
        QCOMPARE(Session().patientPickerCallerWindow, PatientPickerCaller::Reception);
        QCOMPARE(Session().patientPickerCallerUnit, PatientPickerCallerUnit);
        QCOMPARE(p->windowTitle(), QStringLiteral("双击选择患者"));
        QCOMPARE(p->size(), QSize(481, 328));
        Grid *list = GridOf(p, "高级表格1");
        QCOMPARE(ColumnTexts(list, 1), names);
        const QStringList headings = {"序号", "姓名", "性别", "年龄", "住址", "参合证号", "ID", "电话"};
        for (int c = 0; c < headings.size(); ++c)
            QCOMPARE(list->CellText(0, c), headings[c]);
        // The last two columns, ID and 电话, have width 0: they are out of sight, yet their texts
        // can still be read with CellText. The 86 of the name column holds for short lists only,
        // see nameWidthByCount.
        const int widths[] = {40, 86, 40, 40, 124, 140, 0, 0};
        for (int c = 0; c < 8; ++c)
            QCOMPARE(list->ColumnWidth(c), widths[c]);
        QCOMPARE(list->Alignment(1, 0), Align::Centre);
        QCOMPARE(list->Alignment(1, 1), Align::Left);
        QCOMPARE(list->Alignment(1, 3), Align::Centre);
        // RowCount includes the heading row 0, so the last row's index equals the number of
        // patients. With the four names for 张 it is 5 - 1 = 4, and the 序号 cell of that row must
        // read 4.
        const int last = list->RowCount() - 1;
        QCOMPARE(list->CellText(last, 0), QString::number(last));
        // AddNames passes nothing but the name, so the sex, address and scheme number expected
        // here are those the fixture fills in by itself.
        QCOMPARE(list->CellText(1, 2), QStringLiteral("男"));
        QCOMPARE(list->CellText(1, 4), QStringLiteral("东街12号"));
        QCOMPARE(list->CellText(1, 5), QStringLiteral("NH001"));
        // Row 2 is 李四 only in the unfiltered list. In the search for 张 the second row is 张小三,
        // whose phone was not changed.
        if (name.isEmpty())
            QCOMPARE(list->CellText(2, 7), phoneOf李四);
        // The cursor starts on the first patient, and the carrier holds that patient's ID.
        QCOMPARE(list->CursorRow(), 1);
        // The ID is checked twice: against the hidden column 6 of row 1, and against the table by
        // that row's name. The second check needs names that occur once, which AddNames provides.
        QCOMPARE(p->selectedPatientId(), list->CellText(1, 6));
        QCOMPARE(p->selectedPatientId(),
                 f.db.Value("select ID from 患者资料库 where 姓名 = " + SqlQuote(list->CellText(1, 1))));
    });
}

// A blank in the text stands for anything or nothing between its neighbours, in that order. 张 三
// therefore finds 张三 and 张小三 but not 三张, which the single 三 does find. Lower-case zx matches the
// start of the stored initials of 张小三.
void PatientPickerTest::searchInItsOwnBox_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("enter");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("张 三 by 查 找") << "张 三" << false << QStringList{"张三", "张小三"};
    QTest::newRow("张 三 by Enter") << "张 三" << true << QStringList{"张三", "张小三"};
    QTest::newRow("三") << "三" << false << QStringList{"张三", "张小三", "三张"};
    QTest::newRow("initials") << "zx" << true << QStringList{"张小三"};
}

void PatientPickerTest::searchInItsOwnBox()
{
    QFETCH(QString, text);
    QFETCH(bool, enter);
    QFETCH(QStringList, names);
    ReceptionFixture f;
    AddNames(f);
    // The picker opens on 李四 alone, and none of the searches below expects him. A search that
    // still used the reception's name would leave him in the list.
    OpenPicker(f, QStringLiteral("李"), [&](PatientPickerWindow *p) {
        Grid *list = GridOf(p, "高级表格1");
        QCOMPARE(ColumnTexts(list, 1), QStringList{"李四"});
        EditBox *box = BoxOf(p, "编辑框1");
        Type(box, text);
        if (enter)
            QTest::keyClick(box, Qt::Key_Return);
        else
            Click(p, "按钮1");
        QCOMPARE(ColumnTexts(list, 1), names);
        // A search from the picker's own box changes the caller from Reception to Picker, while
        // the caller unit keeps the value it had on opening.
        QCOMPARE(Session().patientPickerCallerWindow, PatientPickerCaller::Picker);
        QCOMPARE(Session().patientPickerCallerUnit, PatientPickerCallerUnit);
        QVERIFY(p->isVisible());
        // The selected ID must belong to the new list. The row that the cursor ends on is not
        // fixed here, only that the two agree.
        QCOMPARE(p->selectedPatientId(), list->CellText(list->CursorRow(), 6));
    });
    QCOMPARE(f.answers.Count(), 0);
}

// The two rows sit on both sides of the limit: up to nine patients the name column keeps 86, from
// the tenth on it is 16 narrower, 86 - 16 = 70.
void PatientPickerTest::nameWidthByCount_data()
{
    QTest::addColumn<int>("patients");
    QTest::addColumn<int>("width");
    QTest::newRow("9 patients") << 9 << 86;
    QTest::newRow("10 patients") << 10 << 70;
}

void PatientPickerTest::nameWidthByCount()
{
    QFETCH(int, patients);
    QFETCH(int, width);
    ReceptionFixture f;
    for (int i = 1; i <= patients; ++i)
        f.AddPatient(QStringLiteral("病人%1").arg(i));
    OpenPicker(f, QString(), [&](PatientPickerWindow *p) {
        Grid *list = GridOf(p, "高级表格1");
        QCOMPARE(list->RowCount(), patients + 1);
        QCOMPARE(list->ColumnWidth(1), width);
    });
}

void PatientPickerTest::choosingANamesake_data()
{
    QTest::addColumn<bool>("doubleClick");
    QTest::newRow("double-click") << true;
    QTest::newRow("Enter") << false;
}

// Both patients are called 张三 and differ in every other field, so each box checked at the end
// tells which of them was taken. The test picks row 2 because the cursor starts on row 1, and a
// picker that ignored the choice would hand over the first patient.
void PatientPickerTest::choosingANamesake()
{
    QFETCH(bool, doubleClick);
    ReceptionFixture f;
    const QString first = f.AddPatient(QStringLiteral("张三"), QStringLiteral("男"), QStringLiteral("40"),
                                       QStringLiteral("东街1号"), QStringLiteral("13800000001"), QStringLiteral("NH1"));
    const QString second =
        f.AddPatient(QStringLiteral("张三"), QStringLiteral("女"), QStringLiteral("20"), QStringLiteral("西街2号"),
                     QStringLiteral("13800000002"), QStringLiteral("NH2"));
    // Each namesake has one visit, numbered 7 and 8. The reception's list of past visits must end
    // up with 8 alone, which shows that it was read by patient ID and not by name.
    f.AddVisit(7, first, QStringLiteral("张三"), QStringLiteral("2014-03-01"), QStringLiteral("腰痛"));
    f.AddVisit(8, second, QStringLiteral("张三"), QStringLiteral("2014-03-02"), QStringLiteral("咳嗽"));
    f.answers.Answer(MessageResult::Ok);
    f.Run([&](ReceptionWindow *w) {
        EditBox *name = BoxOf(w, "编辑框姓名");
        Type(name, QStringLiteral("张三"));
        // A complaint is entered beforehand so that there is something for the choice to clear.
        BoxOf(w, "编辑框主诉")->SetText(QStringLiteral("发热"));
        // The step has to be registered before the focus moves. The message and the picker both
        // open as a result of leaving the name box, and the checks right after setFocus rely on
        // the picker having closed again.
        f.runner.ThenAs<PatientPickerWindow>([&](PatientPickerWindow *p) {
            Grid *list = GridOf(p, "高级表格1");
            QCOMPARE(ColumnTexts(list, 1), (QStringList{"张三", "张三"}));
            if (doubleClick) {
                DoubleClickRow(list, 2);
            } else {
                list->SetCursor(2, 1);
                QTest::keyClick(list->BodyView(), Qt::Key_Return);
            }
            // Choosing a patient closes the picker without any further button.
            QVERIFY(!p->isVisible());
        });
        // Leaving the name box finds the namesakes, tells the user and opens the picker.
        BoxOf(w, "编辑框年龄")->setFocus(Qt::TabFocusReason);
        QCOMPARE(f.answers.Last().text, QStringLiteral("患者资料库中有 2 位同名患者资料，请选择"));

        QCOMPARE(w->patientId(), second);
        QCOMPARE(LabelOf(w, "id")->text(), second);
        QCOMPARE(name->Text(), QStringLiteral("张三"));
        QCOMPARE(ComboOf(w, "组合框性别")->Text(), QStringLiteral("女"));
        QCOMPARE(BoxOf(w, "编辑框年龄")->Text(), QStringLiteral("20"));
        QCOMPARE(BoxOf(w, "编辑框住址")->Text(), QStringLiteral("西街2号"));
        QCOMPARE(BoxOf(w, "编辑框农合证号")->Text(), QStringLiteral("NH2"));
        QCOMPARE(BoxOf(w, "编辑框电话")->Text(), QStringLiteral("13800000002"));
        // The reception's own handlers ran: the past visits are the chosen patient's, the entries emptied,
        // the title row follows the chosen sex and age.
        Grid *past = GridOf(w, "高级表格1");
        // Two rows are the headings and the single visit of the chosen patient.
        QCOMPARE(past->RowCount(), 2);
        QCOMPARE(past->CellText(1, 0), QStringLiteral("8"));
        QVERIFY(BoxOf(w, "编辑框主诉")->Text().isEmpty());
        QVERIFY(w->PrescriptionGrid()->CellText(0, 0).contains(QStringLiteral("性别：女   20岁")));
    });
}

// Covers the two situations in which no patient is under the cursor: a list without rows, and a
// cursor on the headings. In both the picker has to stay open and the reception has to stay as it
// was.
void PatientPickerTest::choosingNothing()
{
    ReceptionFixture f;
    f.AddPatient(QStringLiteral("李四"));
    // Runs on the reception after the picker has gone. A choice would have filled the patient ID
    // and the age, so both being empty proves that nothing was handed over.
    auto unchanged = [](ReceptionWindow *w) {
        QVERIFY(w->patientId().isEmpty());
        QVERIFY(BoxOf(w, "编辑框年龄")->Text().isEmpty());
    };
    // An empty list: a double-click chooses nothing.
    OpenPicker(
        f, QStringLiteral("无此人"),
        [&](PatientPickerWindow *p) {
            Grid *list = GridOf(p, "高级表格1");
            QCOMPARE(list->RowCount(), 1);
            // With the heading as the only row there is nothing to double-click, so the handler is
            // called directly.
            p->OnPatientListDoubleClicked();
            QVERIFY(p->isVisible());
            QVERIFY(p->selectedPatientId().isEmpty());
        },
        unchanged);
    // The heading row under the cursor: Enter chooses nothing.
    OpenPicker(
        f, QString(),
        [&](PatientPickerWindow *p) {
            Grid *list = GridOf(p, "高级表格1");
            list->SetCursor(0);
            QTest::keyClick(list->BodyView(), Qt::Key_Return);
            // The key goes through the grid first and then straight to the handler. This way the
            // handler's own check is exercised even if the grid does not pass on a key pressed
            // while its cursor is on the headings.
            p->OnPatientListKeyPressed(Qt::Key_Return);
            QVERIFY(p->isVisible());
        },
        unchanged);
}

// 张三 is registered between the two patients named 李, so a reload without the picker's own search
// would bring him back into the list. 李二 has a visit, which must outlive the deletion.
void PatientPickerTest::deleteReloadsWithItsOwnSearch()
{
    ReceptionFixture f;
    const QString one = f.AddPatient(QStringLiteral("李一"));
    f.AddPatient(QStringLiteral("张三"));
    const QString two = f.AddPatient(QStringLiteral("李二"));
    f.AddVisit(3, two, QStringLiteral("李二"), QStringLiteral("2014-05-01"), QStringLiteral("胃炎"));
    // Answers are used up in order: Yes for the question, Ok for the notice that follows it.
    f.answers.Answer(MessageResult::Yes).Answer(MessageResult::Ok);
    OpenPicker(f, QString(), [&](PatientPickerWindow *p) {
        Grid *list = GridOf(p, "高级表格1");
        BoxOf(p, "编辑框1")->SetText(QStringLiteral("李"));
        Click(p, "按钮1");
        QCOMPARE(ColumnTexts(list, 1), (QStringList{"李一", "李二"}));
        list->SetCursor(2, 1);
        QCOMPARE(p->selectedPatientId(), two);
        Click(p, "超级按钮3");
        QCOMPARE(f.answers.Count(), 2);
        QCOMPARE(f.answers.Messages()[0].text, QStringLiteral("您确定要删除 李二 吗？"));
        QCOMPARE(f.answers.Messages()[0].flags, Mb::YesNo | Mb::Exclamation);
        // The number pins the combined flags: 4 for the Yes and No buttons plus 48 for the
        // exclamation icon make 52. The notice after it has the icon with a plain OK button, hence
        // 48.
        QCOMPARE(f.answers.Messages()[0].flags, 52);
        QCOMPARE(f.answers.Messages()[0].title, QStringLiteral("提示"));
        QCOMPARE(f.answers.Messages()[1].text, QStringLiteral("操作成功，患者资料已删除！"));
        QCOMPARE(f.answers.Messages()[1].flags, 48);
        QCOMPARE(f.answers.Messages()[1].title, QStringLiteral("操作提示"));
        // Reloaded with the search for 李, not with the reception's (empty) name; the cursor is back on row 1.
        QCOMPARE(ColumnTexts(list, 1), QStringList{"李一"});
        QCOMPARE(list->CursorRow(), 1);
        QCOMPARE(p->selectedPatientId(), one);
    });
    // Three patients were registered and one was deleted. The next query makes sure that it was
    // the right one.
    QCOMPARE(f.db.Count(QStringLiteral("患者资料库")), 2);
    QCOMPARE(f.db.Value("select count(*) from 患者资料库 where ID = " + two), QStringLiteral("0"));
    // The deleted patient's visit stays.
    QCOMPARE(f.db.Value("select 姓名 from 病历资料库 where 患者ID = " + SqlQuote(two)), QStringLiteral("李二"));
}

// No cursor is set here, because the picker opens with the first patient already selected. After
// No there is no second message, so a single answer is enough.
void PatientPickerTest::deleteAskedAndRefused()
{
    ReceptionFixture f;
    f.AddPatient(QStringLiteral("李一"));
    f.answers.Answer(MessageResult::No);
    OpenPicker(f, QString(), [&](PatientPickerWindow *p) {
        Click(p, "超级按钮3");
        QCOMPARE(ColumnTexts(GridOf(p, "高级表格1"), 1), QStringList{"李一"});
    });
    QCOMPARE(f.db.Count(QStringLiteral("患者资料库")), 1);
}

// 超级按钮2 edits and 超级按钮3 deletes. Each needs a selected patient and otherwise shows its own request
// to choose one, which is why two Ok answers are queued and the order of the two texts is fixed.
void PatientPickerTest::nothingSelected()
{
    ReceptionFixture f;
    f.AddPatient(QStringLiteral("李一"));
    f.answers.Answer(MessageResult::Ok).Answer(MessageResult::Ok);
    OpenPicker(f, QString(), [&](PatientPickerWindow *p) {
        Grid *list = GridOf(p, "高级表格1");
        QVERIFY(!p->selectedPatientId().isEmpty());
        // A search that lists nobody leaves no patient to act on.
        BoxOf(p, "编辑框1")->SetText(QStringLiteral("王"));
        Click(p, "按钮1");
        QCOMPARE(list->RowCount(), 1);
        QVERIFY(p->selectedPatientId().isEmpty());
        Click(p, "超级按钮2");
        Click(p, "超级按钮3");
    });
    QCOMPARE(f.answers.Texts(), (QStringList{"请先选择您要修改的患者", "请先选择您要删除的患者。"}));
    QCOMPARE(f.answers.Messages()[0].flags, 48);
    QCOMPARE(f.answers.Messages()[1].title, QStringLiteral("提示"));
    QCOMPARE(f.db.Count(QStringLiteral("患者资料库")), 1);
}

void PatientPickerTest::headingRowSelectsNobody()
{
    ReceptionFixture f;
    f.AddPatient(QStringLiteral("李一"));
    f.AddPatient(QStringLiteral("李二"));
    f.answers.Answer(MessageResult::Ok).Answer(MessageResult::Ok);
    OpenPicker(f, QString(), [&](PatientPickerWindow *p) {
        Grid *list = GridOf(p, "高级表格1");
        // Row 2 is selected first, so that a real selection is lost when the headings are clicked.
        list->SetCursor(2, 1);
        QVERIFY(!p->selectedPatientId().isEmpty());
        // A click on the headings puts the cursor there: no patient is under it any more, so neither
        // 修 改 nor 删 除 may act on the one it left (the question would name "姓名").
        QTableView *heading = list->HeadingView();
        // visualRect gives the cell's place within the viewport, so the click must be sent to the
        // viewport too. Cell (0, 1) is the heading 姓名.
        QTest::mouseClick(heading->viewport(), Qt::LeftButton, Qt::NoModifier,
                          heading->visualRect(heading->model()->index(0, 1)).center());
        QCOMPARE(list->CursorRow(), 0);
        QVERIFY(p->selectedPatientId().isEmpty());
        Click(p, "超级按钮2");
        Click(p, "超级按钮3");
        // Back on a data row, the carrier follows again.
        QTest::keyClick(list->BodyView(), Qt::Key_Down);
        QCOMPARE(list->CursorRow(), 1);
        QCOMPARE(p->selectedPatientId(), list->CellText(1, 6));
    });
    QCOMPARE(f.answers.Texts(), (QStringList{"请先选择您要修改的患者", "请先选择您要删除的患者。"}));
    QCOMPARE(f.db.Count(QStringLiteral("患者资料库")), 2);
}

void PatientPickerTest::oddTextsAndValues()
{
    ReceptionFixture f;
    for (const char *name : {"O'Neil", "A&B", "#2014-01-01#", "100%张"})
        f.AddPatient(QString::fromUtf8(name));
    // Twenty nines do not fit into a 64-bit integer, so the age survives only if it is handled as
    // text all the way. The address is 5 characters repeated 600 times, 3000 in all, and must
    // arrive without being cut.
    const QString age(20, QLatin1Char('9'));
    const QString address = QStringLiteral("很长的地址").repeated(600);
    const QString id = f.AddPatient(QStringLiteral("张Zhang三"), QStringLiteral("女"), age, address);
    // Quotes, & and # are searched as typed; they never reach the statement as SQL.
    const QList<std::pair<QString, QStringList>> searches = {
        {"'", {"O'Neil"}},
        {"O'Neil", {"O'Neil"}},
        {"&", {"A&B"}},
        {"#2014-01-01#", {"#2014-01-01#"}},
        {"100%", {"100%张"}},
        {"'; delete from 患者资料库; --", {}},
        {QString(3000, QChar(0x5f20)), {}},
        {"zhang", {"张Zhang三"}},
    };
    OpenPicker(
        f, QString(),
        [&](PatientPickerWindow *p) {
            Grid *list = GridOf(p, "高级表格1");
            // All searches run in one open picker, so each of them must replace the result of the
            // one before, including the empty ones.
            for (const auto &[text, names] : searches) {
                BoxOf(p, "编辑框1")->SetText(text);
                Click(p, "按钮1");
                QCOMPARE(ColumnTexts(list, 1), names);
            }
            QCOMPARE(list->CellText(1, 3), age);
            // The searches that listed nobody left the cursor on the headings; the user moves onto the row.
            QVERIFY(p->selectedPatientId().isEmpty());
            QTest::keyClick(list->BodyView(), Qt::Key_Down);
            QCOMPARE(p->selectedPatientId(), id);
            QTest::keyClick(list->BodyView(), Qt::Key_Return);
        },
        [&](ReceptionWindow *w) {
            QCOMPARE(w->patientId(), id);
            QCOMPARE(BoxOf(w, "编辑框姓名")->Text(), QStringLiteral("张Zhang三"));
            // The short code takes one initial for each Chinese character, Z and S, and skips the
            // Latin letters between them.
            QCOMPARE(BoxOf(w, "编辑框简码")->Text(), QStringLiteral("ZS"));
            QCOMPARE(BoxOf(w, "编辑框年龄")->Text(), age);
            QCOMPARE(BoxOf(w, "编辑框住址")->Text(), address);
        });
    QCOMPARE(f.answers.Count(), 0);
    // Four odd names and 张Zhang三 make five. The search text that contains a delete statement
    // removed nobody.
    QCOMPARE(f.db.Count(QStringLiteral("患者资料库")), 5);
}

void PatientPickerTest::failingDeleteSaysWhy()
{
    ReceptionFixture f;
    f.AddPatient(QStringLiteral("李一"));
    // The trigger makes SQLite abort any delete on this table with the given text. That is a sure
    // way to get a failure whose reason can be recognised in the message.
    f.db.Exec("CREATE TRIGGER keep BEFORE DELETE ON 患者资料库 BEGIN SELECT RAISE(ABORT,'disk says no'); END;");
    f.answers.Answer(MessageResult::Yes).Answer(MessageResult::Ok);
    OpenPicker(f, QString(), [&](PatientPickerWindow *p) {
        Click(p, "超级按钮3");
        QCOMPARE(ColumnTexts(GridOf(p, "高级表格1"), 1), QStringList{"李一"});
    });
    QCOMPARE(f.answers.Count(), 2);
    QVERIFY(f.answers.Last().text.startsWith(QStringLiteral("患者资料未能删除：")));
    QVERIFY(f.answers.Last().text.contains(QStringLiteral("disk says no")));
    // The failure message takes the place of the success notice, so exactly two messages appear
    // and the patient is still in both the list and the table.
    QVERIFY(!f.answers.Texts().contains(QStringLiteral("操作成功，患者资料已删除！")));
    QCOMPARE(f.db.Count(QStringLiteral("患者资料库")), 1);
}

// Thousands of patients, hundreds of them found: the rows of the statement in table order, numbered from 1,
// the name column narrowed; scrolled to the end; a namesake registered by another window after it opened.
void PatientPickerTest::longListAsItsStatement()
{
    ReceptionFixture f;
    GeneratePatients(f.db, 3000);
    // The fields stand in the order of grid columns 1 to 7, so a row of the statement compares
    // directly with a row of the grid. Index 5 is therefore the ID, shown in column 6.
    const QStringList fields = {"姓名", "性别", "年龄", "家庭住址", "参合证号", "ID", "电话"};
    const QList<int> columns = {1, 2, 3, 4, 5, 6, 7};
    OpenPicker(f, QStringLiteral("张"), [&](PatientPickerWindow *p) {
        Grid *list = GridOf(p, "高级表格1");
        // A long list is not complete at once. QTRY_VERIFY keeps the event loop running until the
        // rest has been read.
        QTRY_VERIFY(list->ListComplete());
        const QList<QStringList> found = StatementRows(
            f.db.Db(), "select * from 患者资料库 where 姓名&拼音简码 like" + SqlLikePattern("张"), fields);
        // Without more matches than the first page holds, the checks below would say nothing about
        // the rows that are read later.
        QVERIFY(found.size() > ListQuery::FirstPageRows);
        QCOMPARE(list->ColumnWidth(1), 70);
        QCOMPARE(GridRows(list, columns), found);
        QCOMPARE(list->CellText(1, 0), QStringLiteral("1"));
        QCOMPARE(list->CellText(found.size(), 0), QString::number(found.size()));
        QCOMPARE(LastRowShown(list, 6), found.last()[5]);
        QCOMPARE(p->selectedPatientId(), found.first()[5]);

        // A namesake registered by another window after the list opened is not in it; found again, the list has
        // it last.
        BoxOf(p, "编辑框1")->SetText(QString());
        Click(p, "按钮1");
        QVERIFY(ListRead(list));
        // The count includes the heading, so it is also the index of the next row to be added.
        // With 3000 patients it is 3001, and the new patient appears in row 3001 with the number
        // 3001.
        const int rows = list->RowCount();
        const QString id = f.AddPatient(QStringLiteral("张新来"));
        QVERIFY(!ColumnTexts(list, 6).contains(id));
        QCOMPARE(list->RowCount(), rows);
        Click(p, "按钮1");
        QVERIFY(ListRead(list));
        QCOMPARE(list->RowCount(), rows + 1);
        // The new row lies far beyond the first page, so it is fetched before its cells are read.
        QVERIFY(list->FetchRows(rows, rows + 1));
        QCOMPARE(list->CellText(rows, 6), id);
        QCOMPARE(list->CellText(rows, 0), QString::number(rows));
    });
}

// The moc file is included after the class because Q_OBJECT is used in a source file, and the
// generated code needs the class definition in front of it.
QST_TEST_MAIN(PatientPickerTest)
#include "test_patientpicker.moc"
