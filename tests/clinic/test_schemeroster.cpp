// The scheme roster and its member form.

#include "clinic/schemememberformwindow.h"
#include "clinic/schemerosterwindow.h"
#include "receptionfixture.h"
#include "support/layoutcheck.h"
#include "support/listdata.h"
#include "support/listrows.h"
#include "support/printcapture.h"
#include "support/testmain.h"

namespace {

// Writes straight to the table, past the form, so no message is raised and an open roster doesn't
// hear of it. Returns the highest ID, which is the new row's as long as IDs only grow. The code is
// stored in capitals, e.g. CDH for 陈大海; age, address and identity number are the same for
// everyone.
QString AddMember(ReceptionFixture &f, const QString &name, const QString &card,
                  const QString &sex = QStringLiteral("男"),
                  const QString &time = QStringLiteral("2014-03-07 09:05:02"))
{
    // All five values go into one arg() call, so a % sequence inside a value is not taken for a
    // later placeholder. SqlQuote supplies the quotes, which is why the placeholders have none.
    f.db.Exec(QStringLiteral("insert into 参合 (姓名,拼音简码,参合证号,性别,年龄,家庭住址,身份证号,添加时间) values "
                             "(%1,%2,%3,%4,'40','东街','110105',%5)")
                  .arg(SqlQuote(name), SqlQuote(PinyinInitials(name).toUpper()), SqlQuote(card), SqlQuote(sex),
                       SqlQuote(time)));
    return f.db.Value(QStringLiteral("select max(ID) from 参合"));
}

void Search(SchemeRosterWindow *w, const QString &text)
{
    BoxOf(w, "编辑框1")->SetText(text);
    Click(w, "按钮查找");
}

// Leaves sex, address, identity number and entry time as they are. In add mode the caller must
// still choose a sex, or the save is refused.
void FillForm(Window *form, const QString &name, const QString &age, const QString &card)
{
    BoxOf(form, "编辑框姓名")->SetText(name);
    BoxOf(form, "编辑框年龄")->SetText(age);
    BoxOf(form, "编辑框参合证号")->SetText(card);
}

} // namespace

// Each test builds its own ReceptionFixture, queues the steps for the windows it expects and the
// replies to the message boxes, then loads the roster. Steps are used in the order the windows
// open, so a form's step runs inside the roster's click that opens the form, and the rest of the
// roster's step sees what the form did. A failed QCOMPARE in a step returns from that lambda only;
// the checks after Load still run.
class SchemeRosterTest : public QObject
{
    Q_OBJECT

private slots:
    void listSortedAndSearched();
    void entryTimeWidth_data();
    void entryTimeWidth();
    void deleteNeedsASelectedMemberInTheList();
    void deleteRefusedSaysWhy();
    void addModeStaysOpenForTheNext();
    void modifyKeepsAnOddSex();
    void failedSavesKeepTheForm();
    void printsTheList();
    void longListAsItsStatement();
    void renamedWhileOpen();
};

// The three members are added out of order, so both the pinyin sort and the link from a row to its
// ID are put to the test.
void SchemeRosterTest::listSortedAndSearched()
{
    ReceptionFixture f;
    const QString chen = AddMember(f, QStringLiteral("陈大海"), QStringLiteral("NH-09"));
    AddMember(f, QStringLiteral("安小明"), QStringLiteral("NH-07"));
    AddMember(f, QStringLiteral("白雪"), QStringLiteral("ZX-01"), QStringLiteral("女"));
    f.runner.ThenAs<SchemeRosterWindow>([&](SchemeRosterWindow *w) {
        QCOMPARE(w->windowTitle(), TestInstitution + QStringLiteral("参合信息查询"));
        QVERIFY(w->selectedMemberId().isEmpty());
        QVERIFY(!BoxOf(w, "编辑框id")->isVisible());
        Grid *grid = GridOf(w, "高级表格1");
        QCOMPARE(grid->ColumnCount(), 10);
        QCOMPARE(grid->CellText(0, 4), QStringLiteral("参合证号"));
        QCOMPARE(grid->CellText(0, 8), QStringLiteral("简码"));
        QCOMPARE(grid->ColumnWidth(7), 135);
        QCOMPARE(grid->ColumnWidth(9), 0);
        // Sorted by pinyin: an, bai, chen. Column 0 counts down, so the top row's number is the
        // size of the list.
        QCOMPARE(ColumnTexts(grid, 1), (QStringList{"安小明", "白雪", "陈大海"}));
        QCOMPARE(ColumnTexts(grid, 0), (QStringList{"3", "2", "1"}));
        // Column 9 has width 0 and carries the ID, which lets a row be traced to its member
        // without showing the key.
        QCOMPARE(grid->CellText(3, 9), chen);
        QCOMPARE(grid->CellText(3, 8), QStringLiteral("CDH"));
        QCOMPARE(grid->CellText(2, 2), QStringLiteral("女"));
        QCOMPARE(grid->CellText(2, 6), QStringLiteral("2014-03-07 09:05:02"));

        // Two words: the first, then after it the second, over name, code and card joined.
        Search(w, QStringLiteral("陈 NH"));
        // A blank between words stands for any run of characters. 陈大海CDHNH-09 has 陈 before NH, so
        // it matches; "NH 陈" wants them the other way round and leaves only the heading row, a
        // RowCount of 1.
        QCOMPARE(ColumnTexts(grid, 1), QStringList{"陈大海"});
        QCOMPARE(ColumnTexts(grid, 0), QStringList{"1"});
        Search(w, QStringLiteral("NH 陈"));
        QCOMPARE(grid->RowCount(), 1);
        Search(w, QStringLiteral("NH 0"));
        QCOMPARE(ColumnTexts(grid, 1), (QStringList{"安小明", "陈大海"}));
        // A lone blank matches everyone.
        Search(w, QStringLiteral(" "));
        QCOMPARE(grid->RowCount(), 4);
        // The quote has to reach the statement escaped: the search finds nobody instead of
        // breaking the SQL.
        Search(w, QStringLiteral("'"));
        QCOMPARE(grid->RowCount(), 1);

        // The cursor's row names the member; the heading row leaves the choice alone.
        Search(w, QString());
        grid->SetCursor(3, 1);
        QCOMPARE(w->selectedMemberId(), chen);
        grid->SetCursor(0, 1);
        QCOMPARE(w->selectedMemberId(), chen);
        // Chen is no longer listed after this search but stays selected, so the selection can name
        // a member who isn't on screen. Deleting has to allow for that.
        Search(w, QStringLiteral("白"));
        QCOMPARE(w->selectedMemberId(), chen);
    });
    Window::Load<SchemeRosterWindow>();
    QCOMPARE(f.answers.Count(), 0);
}

void SchemeRosterTest::entryTimeWidth_data()
{
    QTest::addColumn<int>("members");
    QTest::addColumn<int>("width");
    // The limit lies between 15 and 16 members: from the 16th on, the list scrolls and the entry
    // time column gives up 16, from 159 to 143.
    QTest::newRow("15 fit") << 15 << 159;
    QTest::newRow("16 scroll") << 16 << 143;
}

void SchemeRosterTest::entryTimeWidth()
{
    QFETCH(int, members);
    QFETCH(int, width);
    ReceptionFixture f;
    // Names are padded to two digits so that the later search for 成员01 finds exactly one member;
    // with unpadded names, 成员1 would also match 成员10 to 成员16.
    for (int i = 1; i <= members; ++i)
        AddMember(f, QStringLiteral("成员%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("NH%1").arg(i));
    f.runner.ThenAs<SchemeRosterWindow>([&](SchemeRosterWindow *w) {
        Grid *grid = GridOf(w, "高级表格1");
        QCOMPARE(grid->ColumnWidth(6), width);
        QCOMPARE(grid->CellText(1, 0), QString::number(members));
        // Narrowed to one, the column widens again.
        Search(w, QStringLiteral("成员01"));
        QCOMPARE(grid->ColumnWidth(6), 159);
    });
    Window::Load<SchemeRosterWindow>();
}

// Deleting takes two things: a selected member and a list with somebody in it. Only one reply is
// queued, for the success message, and the count of 0 midway shows that the refused clicks say
// nothing.
void SchemeRosterTest::deleteNeedsASelectedMemberInTheList()
{
    ReceptionFixture f;
    AddMember(f, QStringLiteral("安小明"), QStringLiteral("NH-07"));
    AddMember(f, QStringLiteral("白雪"), QStringLiteral("ZX-01"));
    f.answers.Answer(MessageResult::Ok);
    f.runner.ThenAs<SchemeRosterWindow>([&](SchemeRosterWindow *w) {
        Grid *grid = GridOf(w, "高级表格1");
        // Nothing selected: nothing deleted, nothing said; 修 改 opens nothing either.
        Click(w, "按钮删除");
        Click(w, "按钮修改");
        QCOMPARE(f.db.Count(QStringLiteral("参合")), 2);

        // Selected, but the list shows nobody.
        grid->SetCursor(2, 1);
        Search(w, QStringLiteral("无此人"));
        Click(w, "按钮删除");
        QCOMPARE(f.db.Count(QStringLiteral("参合")), 2);
        QCOMPARE(f.answers.Count(), 0);

        // At once, with no question.
        Search(w, QString());
        // The cursor isn't set again here: 白雪, selected before the fruitless search, is still the
        // choice and is the one deleted.
        Click(w, "按钮删除");
        QCOMPARE(ColumnTexts(grid, 1), QStringList{"安小明"});
    });
    Window::Load<SchemeRosterWindow>();
    // A single text in the log also proves that no question came before the deletion.
    QCOMPARE(f.answers.Texts(), QStringList{"删除成功!"});
    QCOMPARE(f.answers.Last().flags, 48);
    QCOMPARE(f.answers.Last().title, QStringLiteral("提示"));
    QCOMPARE(f.db.Value(QStringLiteral("select 姓名 from 参合")), QStringLiteral("安小明"));
}

void SchemeRosterTest::deleteRefusedSaysWhy()
{
    ReceptionFixture f;
    AddMember(f, QStringLiteral("白雪"), QStringLiteral("ZX-01"));
    // The trigger makes the database itself refuse the delete, with a text the test can look for
    // in the message. Abort undoes the statement, so the row remains in the table and in the list.
    f.db.Exec(QStringLiteral("create trigger t before delete on 参合 begin select raise(abort, '磁盘已满'); end"));
    f.answers.Answer(MessageResult::Ok);
    f.runner.ThenAs<SchemeRosterWindow>([&](SchemeRosterWindow *w) {
        GridOf(w, "高级表格1")->SetCursor(1, 1);
        Click(w, "按钮删除");
        QCOMPARE(GridOf(w, "高级表格1")->RowCount(), 2);
    });
    Window::Load<SchemeRosterWindow>();
    QCOMPARE(f.answers.Count(), 1);
    QVERIFY2(f.answers.Last().text.contains(QStringLiteral("磁盘已满")), qPrintable(f.answers.Last().text));
    QCOMPARE(f.db.Count(QStringLiteral("参合")), 1);
}

// In add mode a save stores the member, clears the form for the next one and refreshes the roster
// behind it, all without closing the form.
void SchemeRosterTest::addModeStaysOpenForTheNext()
{
    ReceptionFixture f;
    AddMember(f, QStringLiteral("安小明"), QStringLiteral("NH-07"));
    AddMember(f, QStringLiteral("陈大海"), QStringLiteral("NH-09"));
    SchemeRosterWindow *roster = nullptr;
    // One reply for each message in turn: the refusal for missing data, then two successful saves.
    f.answers.Answer(MessageResult::Ok).Answer(MessageResult::Ok).Answer(MessageResult::Ok);
    f.runner
        .ThenAs<SchemeRosterWindow>([&](SchemeRosterWindow *w) {
            // Must be set before the click: the form's step runs during the click and looks at the
            // roster through this pointer.
            roster = w;
            Click(w, "按钮添加");
            QCOMPARE(Session().schemeMemberFormMode, FormMode::Add);
            // By now the form's whole step has run, so both members saved in it are listed in
            // sorted order.
            QCOMPARE(ColumnTexts(GridOf(w, "高级表格1"), 1), (QStringList{"安小明", "白雪", "陈大海", "高一"}));
        })
        .ThenAs<SchemeMemberFormWindow>([&](SchemeMemberFormWindow *form) {
            QCOMPARE(form->windowTitle(), QStringLiteral("参合信息录入"));
            // Two members exist, so the form offers 3 as the next number; after a save it moves on
            // to 4.
            QCOMPARE(BoxOf(form, "编辑框编号")->Text(), QStringLiteral("3"));
            EditBox *time = BoxOf(form, "编辑框录入时间");
            QVERIFY(Convert::ToDateTime(time->Text()).isValid());
            ComboBox *sex = ComboOf(form, "组合框性别");
            QVERIFY(!sex->isEditable());
            QCOMPARE(sex->SelectedIndex(), -1);
            QCOMPARE(sex->count(), 2);
            QCOMPARE(LayoutFaults(form), QStringList());
            QCOMPARE(LayoutFaults(roster), QStringList());

            // The sex not chosen: refused, the form as it was.
            FillForm(form, QStringLiteral("白雪"), QStringLiteral("三十"), QStringLiteral("ZX-01"));
            BoxOf(form, "编辑框住址")->SetText(QStringLiteral("西街"));
            Click(form, "按钮确定保存");
            QCOMPARE(f.db.Count(QStringLiteral("参合")), 2);
            QCOMPARE(BoxOf(form, "编辑框姓名")->Text(), QStringLiteral("白雪"));

            // Index 1 is 女; the combo offers two entries and starts with none chosen.
            sex->SetSelectedIndex(1);
            // In add mode a typed entry time is stored. After the save the box must show a fresh
            // valid time, not this one, or the next member would inherit it.
            time->SetText(QStringLiteral("2000-01-01 00:00:00"));
            Click(form, "按钮确定保存");
            QVERIFY(form->isVisible());
            for (const char *box : {"编辑框姓名", "编辑框年龄", "编辑框住址", "编辑框身份证号", "编辑框参合证号"})
                QVERIFY2(BoxOf(form, box)->Text().isEmpty(), box);
            QCOMPARE(sex->Text(), QStringLiteral("女"));
            QCOMPARE(BoxOf(form, "编辑框编号")->Text(), QStringLiteral("4"));
            QVERIFY(time->Text() != QStringLiteral("2000-01-01 00:00:00"));
            QVERIFY(Convert::ToDateTime(time->Text()).isValid());
            // The roster behind already lists the new member.
            QCOMPARE(ColumnTexts(GridOf(roster, "高级表格1"), 1), (QStringList{"安小明", "白雪", "陈大海"}));

            // The next member, with the sex as it was left.
            FillForm(form, QStringLiteral("高一"), QStringLiteral("8"), QStringLiteral("NH-10"));
            Click(form, "按钮确定保存");
        });
    Window::Load<SchemeRosterWindow>();

    QCOMPARE(f.answers.Texts(), (QStringList{"姓名、性别、年龄、参合证号为必填项", "保存成功！", "保存成功！"}));
    QCOMPARE(f.answers.Messages()[0].flags, 64);
    QCOMPARE(f.answers.Messages()[0].title, QStringLiteral("资料不完整，请补充"));
    QCOMPARE(f.answers.Messages()[1].flags, 64);
    QCOMPARE(f.answers.Messages()[1].title, QStringLiteral("参合信息"));
    // The form was never given a pinyin code, so BX shows that saving derives it from the name.
    QCOMPARE(f.db.Value(QStringLiteral("select 拼音简码||'/'||性别||'/'||年龄||'/'||家庭住址||'/'||添加时间 from 参合 "
                                       "where 姓名 = '白雪'")),
             QStringLiteral("BX/女/三十/西街/2000-01-01 00:00:00"));
    QCOMPARE(f.db.Value(QStringLiteral("select 性别||参合证号 from 参合 where 姓名 = '高一'")),
             QStringLiteral("女NH-10"));
}

// A stored sex outside the two offered entries must survive a modify, whether or not something
// else is changed. The entry time must survive too, even when the box is overwritten.
void SchemeRosterTest::modifyKeepsAnOddSex()
{
    ReceptionFixture f;
    AddMember(f, QStringLiteral("安小明"), QStringLiteral("NH-07"));
    const QString id = AddMember(f, QStringLiteral("白雪"), QStringLiteral("ZX-01"), QStringLiteral("未知"),
                                 QStringLiteral("2013-12-31 23:59:59"));
    f.answers.Answer(MessageResult::Ok).Answer(MessageResult::Ok);
    f.runner
        .ThenAs<SchemeRosterWindow>([&](SchemeRosterWindow *w) {
            Grid *grid = GridOf(w, "高级表格1");
            // Row 2 is 白雪, below the heading and 安小明. The double click selects her and opens the
            // form, so the first form step is over before the next line runs.
            DoubleClickRow(grid, 2);
            QCOMPARE(w->selectedMemberId(), id);
            // Renamed in the form: the list follows.
            QCOMPARE(ColumnTexts(grid, 1), (QStringList{"安小明", "白雪儿"}));
            // 修 改 opens the same member.
            Click(w, "按钮修改");
        })
        .ThenAs<SchemeMemberFormWindow>([&](SchemeMemberFormWindow *form) {
            QCOMPARE(form->windowTitle(), QStringLiteral("参合信息修改"));
            QCOMPARE(Session().schemeMemberFormMode, FormMode::Modify);
            QCOMPARE(BoxOf(form, "编辑框编号")->Text(), id);
            QCOMPARE(BoxOf(form, "编辑框录入时间")->Text(), QStringLiteral("2013-12-31 23:59:59"));
            QCOMPARE(BoxOf(form, "编辑框身份证号")->Text(), QStringLiteral("110105"));
            ComboBox *sex = ComboOf(form, "组合框性别");
            // Editable here, unlike in add mode, because the combo must show a text that is not
            // among its entries.
            QVERIFY(sex->isEditable());
            QCOMPARE(sex->Text(), QStringLiteral("未知"));
            BoxOf(form, "编辑框姓名")->SetText(QStringLiteral("白雪儿"));
            // Unlike in add mode, this typed time is dropped: the row keeps 2013-12-31 23:59:59. A
            // successful modify also closes the form.
            BoxOf(form, "编辑框录入时间")->SetText(QStringLiteral("2099-01-01 00:00:00"));
            Click(form, "按钮确定保存");
            QVERIFY(!form->isVisible());
        })
        .ThenAs<SchemeMemberFormWindow>([&](SchemeMemberFormWindow *form) {
            QCOMPARE(ComboOf(form, "组合框性别")->Text(), QStringLiteral("未知"));
            Click(form, "按钮确定保存");
        });
    Window::Load<SchemeRosterWindow>();

    QCOMPARE(f.answers.Texts(), (QStringList{"保存成功！", "保存成功！"}));
    // The code went from BX to BXE, so a modify derives it again from the new name.
    QCOMPARE(
        f.db.Value(QStringLiteral("select 姓名||'/'||性别||'/'||拼音简码||'/'||添加时间 from 参合 where ID = ") + id),
        QStringLiteral("白雪儿/未知/BXE/2013-12-31 23:59:59"));
    QCOMPARE(f.db.Count(QStringLiteral("参合")), 2);
}

// Covers both ways a save can fail: the database refuses the insert, or the row to modify is gone.
// Either way the form stays open with what was typed, and the message gives the reason.
void SchemeRosterTest::failedSavesKeepTheForm()
{
    ReceptionFixture f;
    const QString id = AddMember(f, QStringLiteral("白雪"), QStringLiteral("ZX-01"));
    f.answers.Answer(MessageResult::Ok).Answer(MessageResult::Ok);
    f.runner
        .ThenAs<SchemeRosterWindow>([&](SchemeRosterWindow *w) {
            Click(w, "按钮添加");
            GridOf(w, "高级表格1")->SetCursor(1, 1);
            Click(w, "按钮修改");
            // No save stored: the list is not rebuilt.
            QCOMPARE(GridOf(w, "高级表格1")->RowCount(), 2);
        })
        .ThenAs<SchemeMemberFormWindow>([&](SchemeMemberFormWindow *form) {
            f.db.Exec(
                QStringLiteral("create trigger t before insert on 参合 begin select raise(abort, '磁盘已满'); end"));
            FillForm(form, QStringLiteral("高一"), QStringLiteral("8"), QStringLiteral("NH-10"));
            ComboOf(form, "组合框性别")->SetSelectedIndex(0);
            Click(form, "按钮确定保存");
            QVERIFY(form->isVisible());
            QCOMPARE(BoxOf(form, "编辑框姓名")->Text(), QStringLiteral("高一"));
            // Still 2, the number offered when the form opened: a failed insert doesn't move it
            // on.
            QCOMPARE(BoxOf(form, "编辑框编号")->Text(), QStringLiteral("2"));
            // With the trigger gone, a modify that wrongly inserted a new row would succeed and
            // show up in the final count of 0.
            f.db.Exec(QStringLiteral("drop trigger t"));
        })
        .ThenAs<SchemeMemberFormWindow>([&](SchemeMemberFormWindow *form) {
            // Deleted since it was selected: nothing to modify, and the user is told so.
            f.db.Exec(QStringLiteral("delete from 参合"));
            FillForm(form, QStringLiteral("白雪"), QStringLiteral("31"), QStringLiteral("ZX-01"));
            Click(form, "按钮确定保存");
            QVERIFY(form->isVisible());
            QCOMPARE(BoxOf(form, "编辑框年龄")->Text(), QStringLiteral("31"));
        });
    Window::Load<SchemeRosterWindow>();

    QCOMPARE(f.answers.Count(), 2);
    QVERIFY2(f.answers.Messages()[0].text.contains(QStringLiteral("磁盘已满")),
             qPrintable(f.answers.Texts().join('|')));
    QVERIFY2(f.answers.Messages()[1].text.contains(QStringLiteral("没有找到")),
             qPrintable(f.answers.Texts().join('|')));
    QVERIFY(!f.answers.Texts().contains(QStringLiteral("保存成功！")));
    QCOMPARE(f.db.Count(QStringLiteral("参合")), 0);
    Q_UNUSED(id);
}

void SchemeRosterTest::printsTheList()
{
    ReceptionFixture f;
    AddMember(f, QStringLiteral("安小明"), QStringLiteral("NH-07"));
    AddMember(f, QStringLiteral("白雪"), QStringLiteral("ZX-01"));
    // Has to exist before the roster prints, since it collects both the preview and the printout.
    PrintCapture capture;
    f.runner.ThenAs<SchemeRosterWindow>([&](SchemeRosterWindow *w) {
        Click(w, "按钮打印预览");
        // The preview came before this search and the printout comes after it, so the first must
        // contain both members and the second only 白雪: what goes to paper is the list as searched.
        Search(w, QStringLiteral("白"));
        Click(w, "按钮打印");
    });
    Window::Load<SchemeRosterWindow>();
    QCOMPARE(capture.Previewed(), 1);
    QCOMPARE(capture.Printed(), 1);
    QCOMPARE(capture.Names(), QStringList(2, TestInstitution + QStringLiteral("参合信息查询")));
    const QString preview = PrintCapture::PdfText(capture.Files().first());
    QVERIFY2(preview.contains(QStringLiteral("安小明")) && preview.contains(QStringLiteral("参合证号")),
             qPrintable(preview));
    const QString printed = capture.LastText();
    QVERIFY2(printed.contains(QStringLiteral("白雪")) && !printed.contains(QStringLiteral("安小明")),
             qPrintable(printed));
}

// Thousands of members with shared names, names without pinyin order by character code, and no names: the
// rows in the order of the statement, counted down, the entry time narrowed; scrolled to the end, printed
// whole, and a member added by another window after the list opened.
void SchemeRosterTest::longListAsItsStatement()
{
    constexpr int members = 3000;
    ReceptionFixture f;
    GenerateSchemeMembers(f.db, members);
    // In the order of grid columns 1 to 9, so rows from the statement and from the grid compare
    // directly. Index 3 is the card number and index 8 the ID, used below.
    const QStringList fields = {"姓名",     "性别",     "年龄",     "参合证号", "家庭住址",
                                "添加时间", "身份证号", "拼音简码", "ID"};
    const QList<int> columns = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    // The reference the grid is measured against, run separately from the roster. Whole rows are
    // compared, so members who share a name must also come in the same order in both.
    auto statement = [](const QString &search) {
        return "select * from 参合 where 姓名&拼音简码&参合证号 like  " + SqlLikePattern(search) +
               "order by 姓名 collate CHINESE";
    };
    PrintCapture capture;
    f.runner.ThenAs<SchemeRosterWindow>([&](SchemeRosterWindow *w) {
        Grid *grid = GridOf(w, "高级表格1");
        // The long list isn't complete as soon as the window opens; this keeps the event loop
        // running until it is.
        QTRY_VERIFY(grid->ListComplete());
        QCOMPARE(grid->ColumnWidth(6), 143);
        const QList<QStringList> all = StatementRows(f.db.Db(), statement(QString()), fields);
        QCOMPARE(all.size(), members);
        QCOMPARE(GridRows(grid, columns), all);
        QCOMPARE(ColumnTexts(grid, 0).first(), QStringLiteral("3000"));
        QCOMPARE(grid->CellText(members, 0), QStringLiteral("1"));
        QCOMPARE(LastRowShown(grid, 9), all.last()[8]);

        Search(w, QStringLiteral("王 NH-1"));
        QVERIFY(ListRead(grid));
        const QList<QStringList> found = StatementRows(f.db.Db(), statement(QStringLiteral("王 NH-1")), fields);
        // Guards the test itself: the result must exceed the first page, or the comparison would
        // say nothing about rows fetched later.
        QVERIFY(found.size() > ListQuery::FirstPageRows);
        QCOMPARE(GridRows(grid, columns), found);
        QCOMPARE(grid->CellText(1, 0), QString::number(found.size()));
        Click(w, "按钮打印");
        const QString printed = capture.LastText();
        QVERIFY(printed.indexOf(found.first()[3]) >= 0);
        // Checks the order on paper as well. If the last card were missing, indexOf would give -1
        // and the comparison would fail.
        QVERIFY(printed.indexOf(found.first()[3]) < printed.indexOf(found.last()[3]));

        // A member added by another window after the list opened is not in it; shown again, the list has it
        // last (邹 zōu sorts after every generated name).
        Search(w, QString());
        QVERIFY(ListRead(grid));
        AddMember(f, QStringLiteral("邹末"), QStringLiteral("NH-末"));
        QVERIFY(!ColumnTexts(grid, 1).contains(QStringLiteral("邹末")));
        // 3000 members plus the heading: the open list keeps its size although the table has
        // grown.
        QCOMPARE(grid->RowCount(), members + 1);
        Search(w, QString());
        QVERIFY(ListRead(grid));
        // The new member is in row 3001, below the heading and 3000 others, so that row is fetched
        // before its cell is read.
        QVERIFY(grid->FetchRows(members + 1, members + 2));
        QCOMPARE(grid->CellText(members + 1, 1), QStringLiteral("邹末"));
        QCOMPARE(grid->CellText(1, 0), QStringLiteral("3001"));
    });
    Window::Load<SchemeRosterWindow>();
    QCOMPARE(capture.Printed(), 1);
}

// A member renamed by another window while the roster is open: listed once, where the member was when the
// roster opened, under the new name once the row is read; the count and the numbers are of the rows listed.
void SchemeRosterTest::renamedWhileOpen()
{
    constexpr int members = 300;
    ReceptionFixture f;
    GenerateSchemeMembers(f.db, members);
    QStringList opened;
    // The order of IDs is noted before anything is renamed; it is what the roster must still show
    // afterwards.
    for (const QStringList &row : StatementRows(f.db.Db(), "select * from 参合 order by 姓名 collate CHINESE", {"ID"}))
        opened << row[0];
    f.runner.ThenAs<SchemeRosterWindow>([&](SchemeRosterWindow *w) {
        Grid *grid = GridOf(w, "高级表格1");
        QVERIFY(ListRead(grid));
        // A second connection to the same database file plays the other window, so the roster gets
        // no notice of the changes.
        Database other;
        QVERIFY(other.Connect(f.db.Path(), DatabasePassword()));
        // The new names would move both members far: 艾青 (ài) from near the end to the front, 左丘
        // (zuǒ) from near the front to the end. A list that sorted again while reading would
        // shift, repeat or skip rows.
        QVERIFY(other.Execute("update 参合 set 姓名 = '艾青' where ID = " + opened[250]));
        QVERIFY(other.Execute("update 参合 set 姓名 = '左丘' where ID = " + opened[5]));
        QCOMPARE(ColumnTexts(grid, 9), opened);
        // Index 250 is row 251, since row 0 is the heading.
        QCOMPARE(grid->CellText(251, 1), QStringLiteral("艾青"));
        QCOMPARE(ColumnTexts(grid, 0).first(), QString::number(members));
        QCOMPARE(ColumnTexts(grid, 0).last(), QStringLiteral("1"));
    });
    Window::Load<SchemeRosterWindow>();
}

// The .moc include that follows has to stay: the Q_OBJECT class is declared in this .cpp, and its
// test slots are found through the meta-object code brought in there.
QST_TEST_MAIN(SchemeRosterTest)
#include "test_schemeroster.moc"
