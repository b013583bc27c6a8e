// The drug dictionary and its form, driven through the real windows.

#include "pharmacy/drugdictionarywindow.h"
#include "pharmacy/drugformwindow.h"
#include "pharmacytesting.h"
#include "session/session.h"
#include "support/answerer.h"
#include "support/listdata.h"
#include "support/listrows.h"
#include "support/printcapture.h"
#include "support/testmain.h"
#include "text/text.h"
#include "ui/controls.h"
#include "ui/grid.h"

#include <QCollator>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {

// Finds the button by name and sends it a mouse click, so the window's own handling runs. A click
// that opens a further window returns once that window is done with, which is why tests check the
// list right after clicking 按钮添加 or 按钮修改.
void Click(QWidget *window, const QString &button)
{
    QTest::mouseClick(FindControl<QPushButton>(window, button), Qt::LeftButton);
}

// The order the database gives for "order by 商品名": by the bytes of the text.
// The list sorts trade names as a Chinese reader expects: pinyin order.
QStringList PinyinOrder(QStringList names)
{
    // Compares by the rules of the Chinese locale, since QString's own less-than goes by code
    // units: that would put 先 (U+5148) before 菌 (U+83CC), while pinyin puts jun before xian.
    const QCollator chinese{QLocale(QLocale::Chinese, QLocale::China)};
    std::sort(names.begin(), names.end(),
              [&](const QString &a, const QString &b) { return chinese.compare(a, b) < 0; });
    return names;
}

} // namespace

// Runs each test against a database of its own. A test arranges its drugs, queues the answers to
// the message boxes and the handlers for the windows it expects, then calls Window::Load; the
// handlers act while the windows are open, and what was stored is checked once Load has returned.
// Answers and handlers must therefore be queued before Load. A slot whose name ends in _data
// supplies the rows for the slot of the same name without that ending.
class TestDrugDictionary : public QObject
{
    Q_OBJECT

private slots:
    void search_data();
    void search();
    void widthsAndCountdownSerials_data();
    void widthsAndCountdownSerials();
    void addAndModifyThroughTheForm();
    void addWithEveryBoxEmpty();
    void saveNotStoredSaysSoAndKeepsTheForm();
    void deleteAsksAndCancelKeeps();
    void modifyAndDeleteNeedASelectedRow();
    void printPreviewShowsTheList();
    void unreadableListKeepsItsRowsAndCount();
    void longListAsItsStatement();
    void renamedWhileOpen();
};

// The expected results follow from one text per drug: trade name, generic name, trade initials and
// generic initials joined without a gap. For 菌必治 that is 菌必治头孢曲松钠JBZTBQSN. The typed words must
// occur in it as one piece, a blank standing for anything in between.
void TestDrugDictionary::search_data()
{
    QTest::addColumn<QString>("words");
    QTest::addColumn<QStringList>("found");

    const QString jbz = QStringLiteral("菌必治"), xfms = QStringLiteral("先锋霉素"), fbd = QStringLiteral("芬必得"),
                  oneil = QStringLiteral("O'Neil止咳糖浆");
    QTest::newRow("empty lists all") << QString() << QStringList{jbz, xfms, fbd, oneil};
    QTest::newRow("trade initials") << QStringLiteral("JBZ") << QStringList{jbz};
    QTest::newRow("initials in lower case") << QStringLiteral("fbd") << QStringList{fbd};
    QTest::newRow("generic initials") << QStringLiteral("TBQS") << QStringList{jbz};
    QTest::newRow("generic name") << QStringLiteral("头孢") << QStringList{jbz, xfms};
    // 头孢 and 钠 have 曲松 between them in 头孢曲松钠, which the blank covers; 头孢唑林 has no 钠 and drops out.
    // Turned round, as in the next row, 钠 is followed by JBZTBQSN and no 头孢 is left to find.
    QTest::newRow("blank is a wildcard") << QStringLiteral("头孢 钠") << QStringList{jbz};
    QTest::newRow("words in the typed order only") << QStringLiteral("钠 头孢") << QStringList{};
    QTest::newRow("across trade and generic name") << QStringLiteral("必治头孢") << QStringList{jbz};
    QTest::newRow("across generic name and initials") << QStringLiteral("钠JBZ") << QStringList{jbz};
    QTest::newRow("apostrophe in a name") << QStringLiteral("O'Neil") << QStringList{oneil};
    // The apostrophe is data here: it has to reach the statement as a character to look for,
    // without ending the quoted text around it.
    QTest::newRow("lone apostrophe") << QStringLiteral("'") << QStringList{oneil};
    QTest::newRow("nothing matches") << QStringLiteral("不存在的药") << QStringList{};
}

void TestDrugDictionary::search()
{
    QFETCH(QString, words);
    QFETCH(QStringList, found);

    DatabaseFixture db;
    QVERIFY(db.IsValid());
    Session().institutionName = QStringLiteral("青穗堂社区门诊");
    Session().productTitle = QStringLiteral("青穗堂社区门诊管理系统V3.0.7");
    AddDrug(db,
            {QStringLiteral("菌必治"), QStringLiteral("头孢曲松钠"), QStringLiteral("JBZ"), QStringLiteral("TBQSN")});
    AddDrug(db,
            {QStringLiteral("先锋霉素"), QStringLiteral("头孢唑林"), QStringLiteral("XFMS"), QStringLiteral("TBZL")});
    AddDrug(db, {QStringLiteral("芬必得"), QStringLiteral("布洛芬缓释胶囊"), QStringLiteral("FBD"),
                 QStringLiteral("BLFHSJN")});
    AddDrug(db, {QStringLiteral("O'Neil止咳糖浆"), QStringLiteral("止咳糖浆"), QStringLiteral("ZKTJ"),
                 QStringLiteral("ZKTJ")});

    MessageAnswerer answerer;
    ModalRunner runner;
    // The lambda uses the locals by reference, which holds because Load runs it before this
    // function goes on. A failed QCOMPARE in it returns from the lambda alone; the lines after
    // Load still run.
    runner.ThenAs<DrugDictionaryWindow>([&](DrugDictionaryWindow *w) {
        QCOMPARE(w->windowTitle(), QStringLiteral("青穗堂社区门诊业务管理系统"));
        QCOMPARE(FindControl<QLabel>(w, QStringLiteral("透明标签4"))->text(), Session().productTitle);
        FindControl<EditBox>(w, QStringLiteral("编辑框药品名称"))->SetText(words);
        Click(w, QStringLiteral("按钮查找"));

        Grid *grid = w->DrugList();
        QCOMPARE(ColumnTexts(grid, 1), PinyinOrder(found));
        QCOMPARE(FindControl<QLabel>(w, QStringLiteral("透明标签3"))->text(),
                 QStringLiteral("共找到 %1 个品种").arg(found.size()));
        // Row 0 is the heading, so drugs start at row 1; with nothing found the loop has no turn.
        // Column 10 holds the 药品ID, by which initials and trade name are looked up again, so a row
        // mixing the cells of two drugs would be caught.
        for (int r = 1; r < grid->RowCount(); ++r) {
            const QString id = grid->CellText(r, 10);
            QCOMPARE(grid->CellText(r, 8), Field(db, QStringLiteral("药品字典"), QStringLiteral("商品名简码"),
                                                 QStringLiteral("药品ID = ") + id));
            QCOMPARE(grid->CellText(r, 1),
                     Field(db, QStringLiteral("药品字典"), QStringLiteral("商品名"), QStringLiteral("药品ID = ") + id));
        }
    });
    Window::Load<DrugDictionaryWindow>();
}

// Makes a search fail after a first successful read: the table is renamed under the open window,
// so the search finds no 药品字典.
void TestDrugDictionary::unreadableListKeepsItsRowsAndCount()
{
    DatabaseFixture db;
    AddDrug(db, {QStringLiteral("菌必治")});
    AddDrug(db, {QStringLiteral("芬必得")});
    MessageAnswerer answerer;
    answerer.Answer(MessageResult::Ok);
    ModalRunner runner;
    runner.ThenAs<DrugDictionaryWindow>([&](DrugDictionaryWindow *w) {
        db.Exec(QStringLiteral("alter table 药品字典 rename to 药品字典旧"));
        // 菌 matches one of the two drugs. Still seeing both rows and a count of 2 afterwards shows
        // that the old list was kept, neither emptied nor filtered.
        FindControl<EditBox>(w, QStringLiteral("编辑框药品名称"))->SetText(QStringLiteral("菌"));
        Click(w, QStringLiteral("按钮查找"));
        // Told why, and not "0 drugs found": the list shows what it showed.
        QCOMPARE(answerer.Count(), 1);
        QVERIFY2(answerer.Last().text.startsWith(QStringLiteral("无法读取药品字典。")),
                 qPrintable(answerer.Last().text));
        QCOMPARE(ColumnTexts(w->DrugList(), 1), PinyinOrder({QStringLiteral("菌必治"), QStringLiteral("芬必得")}));
        QCOMPARE(FindControl<QLabel>(w, QStringLiteral("透明标签3"))->text(), QStringLiteral("共找到 2 个品种"));
        db.Exec(QStringLiteral("alter table 药品字典旧 rename to 药品字典"));
    });
    Window::Load<DrugDictionaryWindow>();
}

void TestDrugDictionary::widthsAndCountdownSerials_data()
{
    QTest::addColumn<int>("drugs");
    QTest::addColumn<int>("nameWidth");
    // The limit lies between 24 and 25 drugs: with the 25th the list scrolls and the name column
    // gives up 168 - 152 = 16 of its width.
    QTest::newRow("24 drugs fit") << 24 << 168;
    QTest::newRow("25 drugs scroll") << 25 << 152;
}

void TestDrugDictionary::widthsAndCountdownSerials()
{
    QFETCH(int, drugs);
    QFETCH(int, nameWidth);

    DatabaseFixture db;
    // Padded to two digits, 药品01 to 药品25 sort as text in the order of their numbers; unpadded,
    // 药品10 would come before 药品2. The name check on the first row relies on a fixed order.
    for (int i = 1; i <= drugs; ++i)
        AddDrug(db, {QStringLiteral("药品%1").arg(i, 2, 10, QLatin1Char('0'))});

    ModalRunner runner;
    runner.ThenAs<DrugDictionaryWindow>([&](DrugDictionaryWindow *w) {
        Grid *grid = w->DrugList();
        QCOMPARE(grid->RowCount(), drugs + 1);
        QCOMPARE(grid->ColumnWidth(1), nameWidth);
        QCOMPARE(grid->ColumnWidth(9), 0);
        QCOMPARE(grid->ColumnWidth(10), 0);
        QCOMPARE(grid->CellText(0, 1), QStringLiteral("药品商品名"));
        // Serials count down while the names run upwards: row r shows drugs - r + 1, so with 24
        // drugs row 1 shows 24 and row 24 shows 1.
        QCOMPARE(grid->CellText(1, 0), QString::number(drugs));
        QCOMPARE(grid->CellText(drugs, 0), QStringLiteral("1"));
        QCOMPARE(grid->CellText(1, 1), QStringLiteral("药品01"));
    });
    Window::Load<DrugDictionaryWindow>();
}

// Adds one drug and modifies another in one visit. The first DrugFormWindow handler serves the
// form opened by 按钮添加, the second the one opened by 按钮修改, so the handlers must stay in the order
// of the clicks.
void TestDrugDictionary::addAndModifyThroughTheForm()
{
    DatabaseFixture db;
    // Stored initials that do not fit the name: a modify computes them again.
    const QString id = AddDrug(
        db, {QStringLiteral("先锋霉素"), QStringLiteral("头孢唑林"), QStringLiteral("XXX"), QStringLiteral("YYY")});

    MessageAnswerer answerer;
    answerer.Answer(MessageResult::Ok).Answer(MessageResult::Ok);
    ModalRunner runner;
    runner
        .ThenAs<DrugDictionaryWindow>([&](DrugDictionaryWindow *w) {
            Click(w, QStringLiteral("按钮添加"));
            QCOMPARE(Session().drugFormMode, FormMode::Add);
            QCOMPARE(ColumnTexts(w->DrugList(), 1),
                     PinyinOrder({QStringLiteral("先锋霉素"), QStringLiteral("菌必治")}));

            Grid *grid = w->DrugList();
            // ColumnTexts leaves out the heading, hence the + 1. The list is 菌必治, 先锋霉素, so the
            // index is 1 and the row 2; a name not found would give -1 + 1 = 0, the heading.
            const int row = ColumnTexts(grid, 1).indexOf(QStringLiteral("先锋霉素")) + 1;
            grid->SetCursor(row, 1);
            Click(w, QStringLiteral("按钮修改"));
            QCOMPARE(Session().drugFormMode, FormMode::Modify);
            QCOMPARE(ColumnTexts(grid, 1), PinyinOrder({QStringLiteral("头孢曲松"), QStringLiteral("菌必治")}));
        })
        .ThenAs<DrugFormWindow>([&](DrugFormWindow *f) {
            QCOMPARE(f->windowTitle(), QStringLiteral("药品信息添加"));
            QCOMPARE(FindControl<QLabel>(f, QStringLiteral("透明标签3"))->text(), QStringLiteral("药品信息添加"));
            FindControl<EditBox>(f, QStringLiteral("编辑框商品名"))->SetText(QStringLiteral("菌必治"));
            FindControl<EditBox>(f, QStringLiteral("编辑框通用名"))->SetText(QStringLiteral("头孢曲松"));
            FindControl<EditBox>(f, QStringLiteral("编辑框规格"))->SetText(QStringLiteral("1g"));
            FindControl<EditBox>(f, QStringLiteral("编辑框单位"))->SetText(QStringLiteral("支"));
            FindControl<EditBox>(f, QStringLiteral("编辑框剂型"))->SetText(QStringLiteral("粉针"));
            FindControl<EditBox>(f, QStringLiteral("编辑框厂家"))->SetText(QStringLiteral("罗氏"));
            FindControl<EditBox>(f, QStringLiteral("编辑框批准文号"))->SetText(QStringLiteral("H20"));
            Click(f, QStringLiteral("按钮1"));
            QVERIFY(!f->isVisible());
        })
        .ThenAs<DrugFormWindow>([&](DrugFormWindow *f) {
            QCOMPARE(f->windowTitle(), QStringLiteral("药品信息修改"));
            QCOMPARE(FindControl<QLabel>(f, QStringLiteral("透明标签3"))->text(), QStringLiteral("药品信息修改"));
            // The form must open filled from the selected drug. Specification and maker were not
            // given to AddDrug above, so the defaults of TestDrug are expected.
            QCOMPARE(FindControl<EditBox>(f, QStringLiteral("编辑框商品名"))->Text(), QStringLiteral("先锋霉素"));
            QCOMPARE(FindControl<EditBox>(f, QStringLiteral("编辑框通用名"))->Text(), QStringLiteral("头孢唑林"));
            QCOMPARE(FindControl<EditBox>(f, QStringLiteral("编辑框规格"))->Text(), QStringLiteral("0.5g*10"));
            QCOMPARE(FindControl<EditBox>(f, QStringLiteral("编辑框厂家"))->Text(), QStringLiteral("华北制药"));
            FindControl<EditBox>(f, QStringLiteral("编辑框商品名"))->SetText(QStringLiteral("头孢曲松"));
            Click(f, QStringLiteral("按钮1"));
        });
    Window::Load<DrugDictionaryWindow>();

    QCOMPARE(answerer.Texts(), (QStringList{QStringLiteral("添加成功！"), QStringLiteral("修改成功！")}));
    QCOMPARE(answerer.Messages()[0].flags, 0);
    const QString added = QStringLiteral("商品名 = '菌必治'");
    // Initials are the first pinyin letters of the name: jun bi zhi gives JBZ, tou bao qu song
    // gives TBQS. The form handler typed none of them.
    QCOMPARE(Field(db, QStringLiteral("药品字典"), QStringLiteral("商品名简码"), added), QStringLiteral("JBZ"));
    QCOMPARE(Field(db, QStringLiteral("药品字典"), QStringLiteral("通用名简码"), added), QStringLiteral("TBQS"));
    QCOMPARE(Field(db, QStringLiteral("药品字典"), QStringLiteral("生产厂家"), added), QStringLiteral("罗氏"));
    QCOMPARE(Field(db, QStringLiteral("药品字典"), QStringLiteral("批准文号"), added), QStringLiteral("H20"));
    QCOMPARE(Field(db, QStringLiteral("药品字典"), QStringLiteral("单位"), added), QStringLiteral("支"));
    const QString modified = QStringLiteral("药品ID = ") + id;
    QCOMPARE(Field(db, QStringLiteral("药品字典"), QStringLiteral("商品名"), modified), QStringLiteral("头孢曲松"));
    // The trade name is now 头孢曲松, so XXX became TBQS; the generic name stayed 头孢唑林, yet YYY became
    // TBZL.
    QCOMPARE(Field(db, QStringLiteral("药品字典"), QStringLiteral("商品名简码"), modified), QStringLiteral("TBQS"));
    QCOMPARE(Field(db, QStringLiteral("药品字典"), QStringLiteral("通用名简码"), modified), QStringLiteral("TBZL"));
    QCOMPARE(db.Count(QStringLiteral("药品字典")), 2);
}

void TestDrugDictionary::addWithEveryBoxEmpty()
{
    DatabaseFixture db;
    MessageAnswerer answerer;
    answerer.Answer(MessageResult::Ok);
    ModalRunner runner;
    runner.ThenAs<DrugDictionaryWindow>([&](DrugDictionaryWindow *w) { Click(w, QStringLiteral("按钮添加")); })
        .ThenAs<DrugFormWindow>([&](DrugFormWindow *f) { Click(f, QStringLiteral("按钮1")); });
    Window::Load<DrugDictionaryWindow>();

    QCOMPARE(answerer.Texts(), QStringList{QStringLiteral("添加成功！")});
    QCOMPARE(db.Count(QStringLiteral("药品字典")), 1);
    // In SQL a null operand turns the whole || chain null, so getting the two bars back proves
    // that the three fields are stored as empty text, not as null.
    QCOMPARE(db.Value(QStringLiteral("select 商品名 || '|' || 商品名简码 || '|' || 通用名简码 from 药品字典")),
             QStringLiteral("||"));
}

// The drug vanishes between opening the form and saving, so the save has no record to change. The
// user must be told, keep what was typed and be able to leave with 按钮取消.
void TestDrugDictionary::saveNotStoredSaysSoAndKeepsTheForm()
{
    DatabaseFixture db;
    const QString id = AddDrug(db, {QStringLiteral("先锋霉素")});

    MessageAnswerer answerer;
    answerer.Answer(MessageResult::Ok);
    ModalRunner runner;
    runner
        .ThenAs<DrugDictionaryWindow>([&](DrugDictionaryWindow *w) {
            w->DrugList()->SetCursor(1, 1);
            Click(w, QStringLiteral("按钮修改"));
        })
        .ThenAs<DrugFormWindow>([&](DrugFormWindow *f) {
            // Another window deleted the drug while the form was open.
            db.Exec(QStringLiteral("delete from 药品字典 where 药品ID = ") + id);
            FindControl<EditBox>(f, QStringLiteral("编辑框商品名"))->SetText(QStringLiteral("改名"));
            Click(f, QStringLiteral("按钮1"));
            QVERIFY(f->isVisible());
            QVERIFY(!f->Saved());
            QCOMPARE(FindControl<EditBox>(f, QStringLiteral("编辑框商品名"))->Text(), QStringLiteral("改名"));
            Click(f, QStringLiteral("按钮取消"));
            QVERIFY(!f->isVisible());
        });
    Window::Load<DrugDictionaryWindow>();

    QCOMPARE(answerer.Count(), 1);
    QVERIFY(answerer.Last().text.startsWith(QStringLiteral("药品信息未能保存：")));
    QVERIFY(answerer.Last().text.size() > QStringLiteral("药品信息未能保存：").size());
    QCOMPARE(answerer.Last().flags, 48);
    // Still 0: the failed modify did not put the deleted drug back as a new record.
    QCOMPARE(db.Count(QStringLiteral("药品字典")), 0);
}

void TestDrugDictionary::deleteAsksAndCancelKeeps()
{
    DatabaseFixture db;
    const QString keep = AddDrug(db, {QStringLiteral("芬必得")});
    const QString gone = AddDrug(db, {QStringLiteral("菌必治")});
    // A drug with stock keeps its stock row when it leaves the dictionary.
    AddStockRow(db, gone, QStringLiteral("菌必治"), QStringLiteral("5"), QStringLiteral("5"));

    MessageAnswerer answerer;
    // In the order of the boxes: Cancel for the first question, Ok for the second, Ok for the
    // report of success.
    answerer.Answer(MessageResult::Cancel).Answer(MessageResult::Ok).Answer(MessageResult::Ok);
    ModalRunner runner;
    runner.ThenAs<DrugDictionaryWindow>([&](DrugDictionaryWindow *w) {
        Grid *grid = w->DrugList();
        const int row = ColumnTexts(grid, 1).indexOf(QStringLiteral("菌必治")) + 1;
        grid->SetCursor(row, 1);
        Click(w, QStringLiteral("按钮删除"));
        QCOMPARE(db.Count(QStringLiteral("药品字典")), 2);
        Click(w, QStringLiteral("按钮删除"));
        QCOMPARE(ColumnTexts(grid, 1), QStringList{QStringLiteral("芬必得")});
    });
    Window::Load<DrugDictionaryWindow>();

    const QString question = QStringLiteral("确定要删除 菌必治 的信息吗？");
    QCOMPARE(answerer.Texts(), (QStringList{question, question, QStringLiteral("删除成功！")}));
    QCOMPARE(answerer.Messages()[0].flags, 49);
    QCOMPARE(answerer.Messages()[0].title, QStringLiteral("警告！"));
    // The joined IDs equal the one kept, which checks in one go that a single drug is left and
    // that it is the right one.
    QCOMPARE(db.Value(QStringLiteral("select group_concat(药品ID) from 药品字典")), keep);
    QCOMPARE(db.Count(QStringLiteral("库存表")), 1);
}

void TestDrugDictionary::modifyAndDeleteNeedASelectedRow()
{
    DatabaseFixture db;
    AddDrug(db, {QStringLiteral("芬必得")});
    MessageAnswerer answerer; // any message fails the test
    ModalRunner runner;
    runner.ThenAs<DrugDictionaryWindow>([&](DrugDictionaryWindow *w) {
        w->DrugList()->SetCursor(0, 1);
        Click(w, QStringLiteral("按钮修改"));
        Click(w, QStringLiteral("按钮删除"));
    });
    Window::Load<DrugDictionaryWindow>();
    // The dictionary window alone was opened, so 按钮修改 brought up no form; a silent delete would
    // show in the count below.
    QCOMPARE(runner.Opened(), QStringList{QStringLiteral("DrugDictionaryWindow")});
    QCOMPARE(db.Count(QStringLiteral("药品字典")), 1);
}

void TestDrugDictionary::printPreviewShowsTheList()
{
    DatabaseFixture db;
    AddDrug(db, {QStringLiteral("芬必得"), QStringLiteral("布洛芬缓释胶囊")});
    PrintCapture capture;
    ModalRunner runner;
    runner.ThenAs<DrugDictionaryWindow>([&](DrugDictionaryWindow *w) {
        Click(w, QStringLiteral("按钮打印预览"));
        Click(w, QStringLiteral("按钮打印"));
    });
    Window::Load<DrugDictionaryWindow>();
    QCOMPARE(capture.Previewed(), 1);
    QCOMPARE(capture.Printed(), 1);
    QCOMPARE(capture.Names(), QStringList(2, "药品字典"));
    const QString text = capture.LastText();
    QVERIFY2(text.contains(QStringLiteral("芬必得")) && text.contains(QStringLiteral("药品商品名")), qPrintable(text));
}

// Thousands of drugs, many sharing a trade name, some without one: the rows of the statement in its order,
// counted down, the name column narrowed, the count after the first screen; scrolled to the end, printed
// whole, and a drug added by another window after the list opened.
void TestDrugDictionary::longListAsItsStatement()
{
    constexpr int drugs = 3000;
    DatabaseFixture db;
    GenerateDrugs(db, drugs);
    // fields and columns run in parallel, nine each: field i is shown in grid column columns[i].
    // Column 9 is left out, so the 药品ID, field 8, sits in column 10.
    const QStringList fields = {"商品名",   "通用名",   "规格",       "单位",  "剂型",
                                "生产厂家", "批准文号", "商品名简码", "药品ID"};
    const QList<int> columns = {1, 2, 3, 4, 5, 6, 7, 8, 10};
    PrintCapture capture;
    ModalRunner runner;
    runner.ThenAs<DrugDictionaryWindow>([&](DrugDictionaryWindow *w) {
        Grid *grid = w->DrugList();
        QLabel *count = FindControl<QLabel>(w, QStringLiteral("透明标签3"));
        // The count arrives after the window has opened, so this check is repeated while events
        // run until the text fits or time is up.
        QTRY_COMPARE(count->text(), QStringLiteral("共找到 3000 个品种"));
        QCOMPARE(grid->ColumnWidth(1), 152);
        // The expected rows come from running the statement directly, so drugs sharing a trade
        // name are expected in the order the database gives them rather than in one made up by the
        // test.
        const QList<QStringList> all =
            StatementRows(db.Db(),
                          "select * from 药品字典 where 商品名&通用名&商品名简码&通用名简码 like " +
                              SqlLikePattern("") + "order by 商品名 collate CHINESE",
                          fields);
        QCOMPARE(GridRows(grid, columns), all);
        QCOMPARE(grid->CellText(1, 0), QStringLiteral("3000"));
        QCOMPARE(grid->CellText(drugs, 0), QStringLiteral("1"));
        QCOMPARE(LastRowShown(grid, 10), all.last()[8]);

        Click(w, QStringLiteral("按钮打印"));
        const QString printed = capture.LastText();
        // Field 6 is the 批准文号. Finding the first row's ahead of the last row's shows that the
        // printout runs from one end of the list to the other in list order, not just over the
        // rows on screen.
        QVERIFY(printed.indexOf(all.first()[6]) >= 0);
        QVERIFY(printed.indexOf(all.first()[6]) < printed.indexOf(all.last()[6]));

        // A drug added by another window after the list opened is not in it; found again, the list has it last
        // (竹 zhú sorts after every generated trade name).
        Click(w, QStringLiteral("按钮查找"));
        // The list has to be read to its end before the drug is added; a list still being read
        // could take it in, and the checks that it is absent would mean nothing.
        QVERIFY(ListRead(grid));
        AddDrug(db, {QStringLiteral("竹沥")});
        QVERIFY(!ColumnTexts(grid, 1).contains(QStringLiteral("竹沥")));
        QCOMPARE(count->text(), QStringLiteral("共找到 3000 个品种"));
        Click(w, QStringLiteral("按钮查找"));
        QVERIFY(ListRead(grid));
        QVERIFY(grid->FetchRows(drugs + 1, drugs + 2));
        QCOMPARE(grid->CellText(drugs + 1, 1), QStringLiteral("竹沥"));
        QCOMPARE(count->text(), QStringLiteral("共找到 3001 个品种"));
        QCOMPARE(grid->CellText(1, 0), QStringLiteral("3001"));
    });
    Window::Load<DrugDictionaryWindow>();
    QCOMPARE(capture.Printed(), 1);
}

// A drug renamed in the dictionary by another window while the list is open: listed once, where it was when
// the list opened, under its new name once its row is read; the count is of the rows listed.
void TestDrugDictionary::renamedWhileOpen()
{
    constexpr int drugs = 300;
    DatabaseFixture db;
    GenerateDrugs(db, drugs);
    // The IDs in list order as they stand before anything is renamed; opened[i] belongs to grid
    // row i + 1.
    QStringList opened;
    for (const QStringList &row :
         StatementRows(db.Db(), "select * from 药品字典 order by 商品名 collate CHINESE", {"药品ID"}))
        opened << row[0];
    ModalRunner runner;
    runner.ThenAs<DrugDictionaryWindow>([&](DrugDictionaryWindow *w) {
        Grid *grid = w->DrugList();
        QVERIFY(ListRead(grid));
        Database other;
        QVERIFY(other.Connect(db.Path(), DatabasePassword()));
        // 艾 ài sorts before every generated name, 左 zuǒ after them.
        QVERIFY(other.Execute("update 药品字典 set 商品名 = '艾叶' where 药品ID = " + opened[250]));
        QVERIFY(other.Execute("update 药品字典 set 商品名 = '左归丸' where 药品ID = " + opened[10]));
        QCOMPARE(ColumnTexts(grid, 10), opened);
        // opened[250] is row 251. By its new name 艾叶 would belong at the top, but it stays here
        // until the list is searched again.
        QCOMPARE(grid->CellText(251, 1), QStringLiteral("艾叶"));
        QCOMPARE(FindControl<QLabel>(w, QStringLiteral("透明标签3"))->text(), QStringLiteral("共找到 300 个品种"));
        // Found again, the list is in the order of the names as they are now.
        Click(w, QStringLiteral("按钮查找"));
        QVERIFY(ListRead(grid));
        QStringList now;
        for (const QStringList &row :
             StatementRows(db.Db(), "select * from 药品字典 order by 商品名 collate CHINESE", {"药品ID"}))
            now << row[0];
        // Makes sure the renames really changed the order; otherwise the next comparison would
        // also pass on a list that was not read again.
        QVERIFY(now != opened);
        QCOMPARE(ColumnTexts(grid, 10), now);
        QCOMPARE(grid->CellText(drugs, 1), QStringLiteral("左归丸"));
    });
    Window::Load<DrugDictionaryWindow>();
}

// A Q_OBJECT class defined in a .cpp file needs its generated moc code included here, after the
// class.
QST_TEST_MAIN(TestDrugDictionary)
#include "test_drugdictionary.moc"
