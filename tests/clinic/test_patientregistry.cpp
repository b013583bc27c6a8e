// The patient registry: listing, searching, counting, deleting and printing the registered patients.

#include "clinic/patientformwindow.h"
#include "clinic/patientregistrywindow.h"
#include "receptionfixture.h"
#include "support/listdata.h"
#include "support/listrows.h"
#include "support/printcapture.h"
#include "support/testmain.h"

namespace {

// The step is handed to the runner before the window is loaded, because it has to run while the
// registry is open. Checks that depend on the finished session belong after this call.
void OpenRegistry(ReceptionFixture &f, const std::function<void(PatientRegistryWindow *)> &step)
{
    f.runner.ThenAs<PatientRegistryWindow>(step);
    Window::Load<PatientRegistryWindow>();
}

// 张三 (男), 李二 (女, with a visit), 张梅 (女), 王五 (男).
struct FourPatients
{
    // Two men and two women, two of them named 张, each with a scheme number of their own: every
    // search box can then separate them in a different way. The order of adding is the order of
    // the list, so 李二 is in row 2.
    explicit FourPatients(ReceptionFixture &f)
    {
        f.AddPatient(QStringLiteral("张三"), QStringLiteral("男"), "40", "东街", "139", "NH1");
        li = f.AddPatient(QStringLiteral("李二"), QStringLiteral("女"), "30", "西街", "138", "NH2");
        f.AddPatient(QStringLiteral("张梅"), QStringLiteral("女"), "20", "南街", "137", "NH3");
        f.AddPatient(QStringLiteral("王五"), QStringLiteral("男"), "50", "北街", "136", "NH4");
        f.AddVisit(1, li, QStringLiteral("李二"), "2014-05-01", QStringLiteral("胃炎"));
    }
    // Her ID is kept because the delete test looks for her record and her visit after she has gone
    // from the list.
    QString li;
};

} // namespace

// The data slots work as usual in Qt Test, one run for each row. Each test fills a fixture of its
// own before it opens the registry, since the window lists the patients as soon as it loads.
class PatientRegistryTest : public QObject
{
    Q_OBJECT

private slots:
    void widthsAndCount_data();
    void widthsAndCount();
    void listedAsStored();
    void modes_data();
    void modes();
    void deleteAsksThenShowsTheSearch();
    void deleteNeedsAPatientUnderTheCursor();
    void failingDeleteSaysWhy();
    void printsTheList();
    void longListAsItsStatement();
};

// The last visible column, 备注, keeps 127 up to 19 patients and loses 16 from the twentieth on, 127
// - 16 = 111. The empty table is included because the list then consists of the headings alone.
void PatientRegistryTest::widthsAndCount_data()
{
    QTest::addColumn<int>("patients");
    QTest::addColumn<int>("width");
    QTest::newRow("none") << 0 << 127;
    QTest::newRow("19 patients") << 19 << 127;
    QTest::newRow("20 patients") << 20 << 111;
}

void PatientRegistryTest::widthsAndCount()
{
    QFETCH(int, patients);
    QFETCH(int, width);
    ReceptionFixture f;
    for (int i = 1; i <= patients; ++i)
        f.AddPatient(QStringLiteral("病人%1").arg(i));
    OpenRegistry(f, [&](PatientRegistryWindow *w) {
        QCOMPARE(w->size(), QSize(800, 604));
        QCOMPARE(w->windowTitle(), TestInstitution + QStringLiteral("患者资料库查询及管理"));
        QCOMPARE(Session().patientRegistryListMode, PatientRegistryListMode::All);
        Grid *list = GridOf(w, "高级表格1");
        QCOMPARE(list->RowCount(), patients + 1);
        QCOMPARE(list->ColumnWidth(9), width);
        // Column 10 holds the ID. It has no width but is still read by the tests and by the
        // selection.
        QCOMPARE(list->ColumnWidth(10), 0);
        QCOMPARE(LabelOf(w, "透明标签5")->text(), QStringLiteral("共为您找到 %1 条记录").arg(patients));
        // Without patients there is no row 1 to look at.
        if (patients > 0) {
            // Counted down: the first row shows n, the last 1.
            QCOMPARE(list->CellText(1, 0), QString::number(patients));
            QCOMPARE(list->CellText(patients, 0), QStringLiteral("1"));
            QCOMPARE(list->CellText(1, 1), QStringLiteral("病人1"));
        }
    });
}

void PatientRegistryTest::listedAsStored()
{
    ReceptionFixture f;
    const QString id = f.AddPatient(QStringLiteral("张三"), QStringLiteral("男"), "40", "东街", "139", "NH1");
    // There is no where clause because 张三 is the only patient. ZSAN differs from plain initials on
    // purpose, so the list must show the stored code and not one worked out from the name.
    f.db.Exec("update 患者资料库 set 身份证号 = '110101', 备注 = '青霉素过敏', 拼音简码 = 'ZSAN'");
    OpenRegistry(f, [&](PatientRegistryWindow *w) {
        Grid *list = GridOf(w, "高级表格1");
        const QStringList headings = {"序号", "姓名",       "性别", "年龄", "家庭住址", "参合证号",
                                      "电话", "身份证号码", "简码", "备注", "ID"};
        const QStringList row = {"1", "张三", "男", "40", "东街", "NH1", "139", "110101", "ZSAN", "青霉素过敏", id};
        for (int c = 0; c < headings.size(); ++c) {
            QCOMPARE(list->CellText(0, c), headings[c]);
            QCOMPARE(list->CellText(1, c), row[c]);
        }
        // Only the first nine widths are fixed here. Column 9 depends on the number of patients
        // and column 10 is hidden, and both are covered by widthsAndCount.
        const int widths[] = {40, 80, 40, 40, 100, 90, 92, 130, 50};
        for (int c = 0; c < 9; ++c)
            QCOMPARE(list->ColumnWidth(c), widths[c]);
        QCOMPARE(list->Alignment(1, 0), Align::Left);
        QCOMPARE(list->Alignment(1, 2), Align::Centre);
        QCOMPARE(list->Alignment(0, 9), Align::Centre);
        // The registry opens with nobody selected, unlike the picker, which starts on the first
        // patient. The ID is set once the cursor moves onto a row.
        QVERIFY(w->selectedPatientId().isEmpty());
        list->SetCursor(1);
        QCOMPARE(w->selectedPatientId(), id);
    });
}

// A patient must satisfy all three boxes, and an empty box accepts everybody. 张 alone would find
// 张三 and 张梅, and together with 女 only 张梅 is left. The name box also matches the initials, as ww
// does for 王五.
void PatientRegistryTest::modes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("sex");
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("three empty boxes") << ""
                                       << ""
                                       << "" << QStringList{"张三", "李二", "张梅", "王五"};
    QTest::newRow("男 alone") << ""
                              << "男"
                              << "" << QStringList{"张三", "王五"};
    QTest::newRow("name and sex") << "张"
                                  << "女"
                                  << "" << QStringList{"张梅"};
    QTest::newRow("a blank is a wildcard") << "张 梅"
                                           << ""
                                           << "" << QStringList{"张梅"};
    QTest::newRow("initials") << "ww"
                              << ""
                              << "" << QStringList{"王五"};
    QTest::newRow("scheme number") << ""
                                   << ""
                                   << "NH2" << QStringList{"李二"};
    QTest::newRow("nobody") << "赵"
                            << ""
                            << "" << QStringList{};
}

void PatientRegistryTest::modes()
{
    QFETCH(QString, name);
    QFETCH(QString, sex);
    QFETCH(QString, scheme);
    QFETCH(QStringList, names);
    ReceptionFixture f;
    FourPatients four(f);
    OpenRegistry(f, [&](PatientRegistryWindow *w) {
        Grid *list = GridOf(w, "高级表格1");
        BoxOf(w, "编辑框姓名")->SetText(name);
        BoxOf(w, "编辑框性别")->SetText(sex);
        BoxOf(w, "编辑框参合证号")->SetText(scheme);
        // Five rows are the four patients and the headings.
        QCOMPARE(list->RowCount(), 5); // boxes alone do not search
        Click(w, "按钮查找");
        QCOMPARE(Session().patientRegistryListMode, PatientRegistryListMode::Search);
        QCOMPARE(ColumnTexts(list, 1), names);
        QCOMPARE(LabelOf(w, "透明标签5")->text(), QStringLiteral("共为您找到 %1 条记录").arg(names.size()));
        // The boxes are still filled at this point, so getting all four patients back shows that
        // 按钮全部 takes no notice of them.
        Click(w, "按钮全部");
        QCOMPARE(Session().patientRegistryListMode, PatientRegistryListMode::All);
        QCOMPARE(list->RowCount(), 5);
        QCOMPARE(LabelOf(w, "透明标签5")->text(), QStringLiteral("共为您找到 4 条记录"));
    });
}

void PatientRegistryTest::deleteAsksThenShowsTheSearch()
{
    ReceptionFixture f;
    FourPatients four(f);
    f.answers.Answer(MessageResult::Yes).Answer(MessageResult::Ok);
    OpenRegistry(f, [&](PatientRegistryWindow *w) {
        Grid *list = GridOf(w, "高级表格1");
        // The window shows the full list when the patient is deleted, and the reload afterwards
        // uses the boxes. With 女 entered, both men disappear along with the deleted 李二, and 张梅 is
        // the only one left.
        BoxOf(w, "编辑框性别")->SetText(QStringLiteral("女"));
        // The full list is shown; the sex box only counts after the delete.
        list->SetCursor(2);
        QCOMPARE(w->selectedPatientId(), four.li);
        Click(w, "按钮删除");
        QCOMPARE(f.answers.Count(), 2);
        QCOMPARE(f.answers.Messages()[0].text,
                 QStringLiteral("您确定要删除 李二吗？\r\n\r\n删除后该患者的既往就诊史将不再显示"));
        QCOMPARE(f.answers.Messages()[0].flags, Mb::YesNo | Mb::Question);
        // 4 for the Yes and No buttons plus 32 for the question icon make 36. The picker asks with
        // the exclamation icon instead, which gives 52.
        QCOMPARE(f.answers.Messages()[0].flags, 36);
        QCOMPARE(f.answers.Messages()[0].title, QStringLiteral("请谨慎操作"));
        QCOMPARE(f.answers.Messages()[1].text, QStringLiteral("操作成功，患者资料已删除！"));
        QCOMPARE(f.answers.Messages()[1].flags, 48);
        QCOMPARE(f.answers.Messages()[1].title, QStringLiteral("提示"));
        // A successful delete switches the list from All to Search by itself, without a click on
        // 按钮查找.
        QCOMPARE(Session().patientRegistryListMode, PatientRegistryListMode::Search);
        QCOMPARE(ColumnTexts(list, 1), QStringList{"张梅"});
        QCOMPARE(LabelOf(w, "透明标签5")->text(), QStringLiteral("共为您找到 1 条记录"));
        // The cursor fell back onto the one row left, and the carrier follows it.
        QCOMPARE(w->selectedPatientId(), list->CellText(list->CursorRow(), 10));
    });
    QCOMPARE(f.db.Count(QStringLiteral("患者资料库")), 3);
    QCOMPARE(f.db.Value("select count(*) from 患者资料库 where ID = " + four.li), QStringLiteral("0"));
    // The visit remains stored although the question warns that the history will no longer be
    // shown. Only the patient's own record is removed.
    QCOMPARE(f.db.Value("select 临床诊断 from 病历资料库 where 患者ID = " + SqlQuote(four.li)), QStringLiteral("胃炎"));
}

// Three ways to have no patient under the cursor: a window just opened, a return to the headings,
// and a search without results. Each time both buttons must do nothing at all, without even the
// message the picker would show.
void PatientRegistryTest::deleteNeedsAPatientUnderTheCursor()
{
    ReceptionFixture f;
    f.AddPatient(QStringLiteral("张三"));
    OpenRegistry(f, [&](PatientRegistryWindow *w) {
        Grid *list = GridOf(w, "高级表格1");
        // Nothing under the cursor yet: neither button does anything.
        Click(w, "按钮删除");
        Click(w, "按钮修改");
        // From a patient back onto the heading row: nobody is selected, so 修改 does not edit the patient the
        // cursor left.
        list->SetCursor(1);
        QCOMPARE(w->selectedPatientId(), list->CellText(1, 10));
        list->SetCursor(0);
        QVERIFY(w->selectedPatientId().isEmpty());
        Click(w, "按钮删除");
        Click(w, "按钮修改");
        // An empty result.
        list->SetCursor(1);
        BoxOf(w, "编辑框姓名")->SetText(QStringLiteral("无此人"));
        Click(w, "按钮查找");
        QCOMPARE(list->RowCount(), 1);
        QCOMPARE(LabelOf(w, "透明标签5")->text(), QStringLiteral("共为您找到 0 条记录"));
        QVERIFY(w->selectedPatientId().isEmpty());
        Click(w, "按钮删除");
        Click(w, "按钮修改");
    });
    QCOMPARE(f.answers.Count(), 0);
    // The list of opened windows proves that 按钮修改 never brought up the form for editing. No
    // answers are queued in this test because no message is expected.
    QCOMPARE(f.runner.Opened(), QStringList{"PatientRegistryWindow"});
    QCOMPARE(f.db.Count(QStringLiteral("患者资料库")), 1);
}

void PatientRegistryTest::failingDeleteSaysWhy()
{
    ReceptionFixture f;
    f.AddPatient(QStringLiteral("张三"));
    // Any delete on the table is aborted with this text, which must then turn up in the message to
    // the user.
    f.db.Exec("CREATE TRIGGER keep BEFORE DELETE ON 患者资料库 BEGIN SELECT RAISE(ABORT,'disk says no'); END;");
    f.answers.Answer(MessageResult::Yes).Answer(MessageResult::Ok);
    OpenRegistry(f, [&](PatientRegistryWindow *w) {
        Grid *list = GridOf(w, "高级表格1");
        list->SetCursor(1);
        Click(w, "按钮删除");
        QCOMPARE(ColumnTexts(list, 1), QStringList{"张三"});
        // The switch to Search belongs to a successful delete. After a failure the mode and the
        // rows stay as they were.
        QCOMPARE(Session().patientRegistryListMode, PatientRegistryListMode::All);
    });
    QVERIFY(f.answers.Last().text.startsWith(QStringLiteral("患者资料未能删除：")));
    QVERIFY(f.answers.Last().text.contains(QStringLiteral("disk says no")));
    QCOMPARE(f.db.Count(QStringLiteral("患者资料库")), 1);
}

void PatientRegistryTest::printsTheList()
{
    ReceptionFixture f;
    FourPatients four(f);
    // The capture is set up before the window opens so that it is in place when the buttons start
    // printing.
    PrintCapture capture;
    OpenRegistry(f, [&](PatientRegistryWindow *w) {
        BoxOf(w, "编辑框性别")->SetText(QStringLiteral("男"));
        Click(w, "按钮查找");
        // One of these two buttons previews and the other prints, as the counts below show. Both
        // work on the filtered list and not on the whole table.
        Click(w, "按钮5");
        Click(w, "按钮4");
    });
    QCOMPARE(capture.Previewed(), 1);
    QCOMPARE(capture.Printed(), 1);
    // The preview and the print are both named after the window title, so the same text is
    // expected twice.
    QCOMPARE(capture.Names(), QStringList(2, TestInstitution + QStringLiteral("患者资料库查询及管理")));
    for (const QString &file : capture.Files()) {
        const QString text = PrintCapture::PdfText(file);
        QVERIFY2(text.contains(QStringLiteral("张三")) && text.contains(QStringLiteral("王五")), qPrintable(text));
        // 张梅 was left out by the search for 男, so finding her on paper would mean that the table
        // was printed and not the list. The heading 家庭住址 shows that the column titles are printed
        // as well.
        QVERIFY(!text.contains(QStringLiteral("张梅")));
        QVERIFY(text.contains(QStringLiteral("家庭住址")));
    }
}

// Thousands of patients: the rows and their order are those of the statements, the numbers count down from the
// count, the last column narrows, the count follows the first screen; scrolled to its end, printed whole, and
// with a patient registered by another window after the list opened.
void PatientRegistryTest::longListAsItsStatement()
{
    constexpr int patients = 3000;
    ReceptionFixture f;
    GeneratePatients(f.db, patients);
    // The fields follow grid columns 1 to 10, so index 9 is the ID in column 10 and index 5 is the
    // phone number.
    const QStringList fields = {"姓名", "性别",     "年龄",     "家庭住址", "参合证号",
                                "电话", "身份证号", "拼音简码", "备注",     "ID"};
    const QList<int> columns = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    PrintCapture capture;
    OpenRegistry(f, [&](PatientRegistryWindow *w) {
        Grid *list = GridOf(w, "高级表格1");
        QLabel *count = LabelOf(w, "透明标签5");
        // The count can arrive later than the first rows, so the test waits for the text to change
        // and does not compare it at once.
        QTRY_COMPARE(count->text(), QStringLiteral("共为您找到 3000 条记录"));
        QCOMPARE(list->ColumnWidth(9), 111);
        const QList<QStringList> all = StatementRows(f.db.Db(), "select * from 患者资料库 ", fields);
        QCOMPARE(all.size(), patients);
        QCOMPARE(GridRows(list, columns), all);
        QCOMPARE(list->CellText(1, 0), QStringLiteral("3000"));
        QCOMPARE(list->CellText(patients, 0), QStringLiteral("1"));
        QCOMPARE(LastRowShown(list, 10), all.last()[9]);

        BoxOf(w, "编辑框姓名")->SetText(QStringLiteral("张"));
        BoxOf(w, "编辑框性别")->SetText(QStringLiteral("女"));
        Click(w, "按钮查找");
        QVERIFY(ListRead(list));
        // The expected rows come from a statement with the same three conditions as the search.
        // The empty scheme number box still takes part, with a pattern made from an empty text.
        const QList<QStringList> found =
            StatementRows(f.db.Db(),
                          "select * from 患者资料库 where 姓名&拼音简码 like" + SqlLikePattern("张") + "and 性别 like" +
                              SqlLikePattern("女") + " and 参合证号 like " + SqlLikePattern(""),
                          fields);
        // The result has to be longer than the first page, otherwise the comparison would not
        // reach the rows that are read later.
        QVERIFY(found.size() > ListQuery::FirstPageRows);
        QCOMPARE(GridRows(list, columns), found);
        QTRY_COMPARE(count->text(), QStringLiteral("共为您找到 %1 条记录").arg(found.size()));
        QCOMPARE(list->CellText(1, 0), QString::number(found.size()));

        // Printed whole, in the list's order.
        Click(w, "按钮4");
        const QString printed = capture.LastText();
        // Phone numbers mark the places of the first and last patient in the printed text. indexOf
        // gives -1 for a missing text, so the next check, above 0, is needed to show that the
        // first one was printed at all.
        QVERIFY(printed.indexOf(found.first()[5]) < printed.indexOf(found.last()[5]));
        QVERIFY(printed.indexOf(found.first()[5]) > 0);

        // A patient registered elsewhere after the list opened is not in it; shown again, the list has it last.
        Click(w, "按钮全部");
        QVERIFY(ListRead(list));
        QCOMPARE(count->text(), QStringLiteral("共为您找到 3000 条记录"));
        const QString id = f.AddPatient(QStringLiteral("新来的"));
        // The open list keeps the patients it started with, and its count does too. Only another
        // click on 按钮全部 brings in the new one.
        QVERIFY(!ColumnTexts(list, 10).contains(id));
        QCOMPARE(count->text(), QStringLiteral("共为您找到 3000 条记录"));
        Click(w, "按钮全部");
        QVERIFY(ListRead(list));
        // Row 0 is the heading, so the 3001st patient is in row 3001, which is fetched before its
        // cells are read.
        QVERIFY(list->FetchRows(patients + 1, patients + 2));
        QCOMPARE(list->CellText(patients + 1, 1), QStringLiteral("新来的"));
        QCOMPARE(list->CellText(patients + 1, 10), id);
        QCOMPARE(count->text(), QStringLiteral("共为您找到 3001 条记录"));
        // One more patient moves every number up by one: the first row goes from 3000 to 3001, and
        // the newcomer at the end gets 1.
        QCOMPARE(list->CellText(1, 0), QStringLiteral("3001"));
        QCOMPARE(list->CellText(patients + 1, 0), QStringLiteral("1"));
    });
    QCOMPARE(capture.Printed(), 1);
}

QST_TEST_MAIN(PatientRegistryTest)
#include "test_patientregistry.moc"
