// The drug picker over the stock, opened from the reception's 查找 button.

#include "receptionfixture.h"
#include "support/listrows.h"
#include "support/testmain.h"

namespace {

// Opens the picker from the reception with the drug text and works it with `step`.
void OpenPicker(ReceptionFixture &f, const QString &search, const std::function<void(StockDrugPickerWindow *)> &step,
                const std::function<void(ReceptionWindow *)> &after = {})
{
    // The helper fixes the way in: `search` goes with the box 编辑框用药 and the button 按钮查找, `step`
    // works on the open picker and `after` on the reception. A test that checks the picker alone
    // leaves `after` at its empty default.
    OpenFromReception<StockDrugPickerWindow>(f, "编辑框用药", search, "按钮查找", step, after);
}

} // namespace

class StockDrugPickerTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test takes a slot ending in _data as the table of the slot with the same name, so the two
    // names must change together.
    void search_data();
    void search();
    void rowsAndRole_data();
    void rowsAndRole();
    void choosing_data();
    void choosing();
    void headingRowChoosesNothing();
};

// The expected names are in list order and refer to the six drugs that search() puts in stock, so
// a change there has to be carried over to these rows.
void StockDrugPickerTest::search_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names");
    // Six drugs are added but four are expected: 头孢拉定 with stock 0 and 布洛芬缓释胶囊 with -3 stay out,
    // while 复方甘草片 with 1 is in.
    QTest::newRow("empty lists every drug in stock")
        << "" << QStringList{"阿莫西林胶囊", "头孢曲松钠", "复方甘草片", "O'Brien"};
    QTest::newRow("inside the trade name") << "头孢" << QStringList{"头孢曲松钠"};
    // The blank stands for 曲松 here, so 头孢 and 钠 need not be neighbours in the name.
    QTest::newRow("a blank matches any run") << "头孢 钠" << QStringList{"头孢曲松钠"};
    QTest::newRow("generic name") << "甘草" << QStringList{"复方甘草片"};
    QTest::newRow("generic initials") << "TBQS" << QStringList{"头孢曲松钠"};
    QTest::newRow("trade initials, any case") << "amx" << QStringList{"阿莫西林胶囊"};
    QTest::newRow("no stock left") << "头孢拉定" << QStringList{};
    QTest::newRow("stock below zero") << "布洛芬" << QStringList{};
    QTest::newRow("apostrophe") << "O'B" << QStringList{"O'Brien"};
    // Joined into the statement as it stands, this text would make the condition true for each
    // row; the empty list shows that it is searched for as plain text.
    QTest::newRow("quote cannot widen the search") << "x' or '1'='1" << QStringList{};
}

void StockDrugPickerTest::search()
{
    QFETCH(QString, text);
    QFETCH(QStringList, names);
    ReceptionFixture f;
    f.AddStock("1", "阿莫西林胶囊", "10", "2.50", "2.00", "阿莫西林");
    f.AddStock("2", "头孢曲松钠", "5", "8", "6", "头孢曲松");
    f.AddStock("3", "头孢拉定", "0");
    f.AddStock("4", "布洛芬缓释胶囊", "-3", "1", "1", "布洛芬");
    f.AddStock("5", "复方甘草片", "1", "1", "1", "甘草");
    f.AddStock("6", "O'Brien", "2");
    OpenPicker(f, text, [&](StockDrugPickerWindow *p) {
        QCOMPARE(p->windowTitle(), QStringLiteral("双击或上下键移动光标后回车选择药品"));
        Grid *list = GridOf(p, "高级表格1");
        QCOMPARE(p->size(), QSize(568, 396));
        QCOMPARE(list->geometry(), QRect(0, 0, 560, 364));
        // The whole name column is compared, so a missing drug, an extra one or another order
        // fails alike.
        QCOMPARE(ColumnTexts(list, 1), names);
        // Row 0 is the heading, so the cursor starts on the first drug; an empty list has no such
        // row to check.
        if (!names.isEmpty())
            QCOMPARE(list->CursorRow(), 1);
    });
}

void StockDrugPickerTest::rowsAndRole_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<int>("drugs");
    QTest::addColumn<int>("nameWidth");
    // From 14 to 15 drugs the name column gives up 16 (147 to 131). Role and count change together
    // between the two rows, so a wrong width has to be looked into for both.
    QTest::newRow("doctor, 14 drugs") << RoleDoctor << 14 << 147;
    QTest::newRow("leader, 15 drugs") << RoleLeader << 15 << 131;
}

void StockDrugPickerTest::rowsAndRole()
{
    QFETCH(QString, role);
    QFETCH(int, drugs);
    QFETCH(int, nameWidth);
    const bool leader = role == RoleLeader;
    ReceptionFixture f(role);
    // The keys start at 101 so that they differ from the row numbers: the second drug shows 2 in
    // column 0 and 102 in column 7.
    for (int i = 1; i <= drugs; ++i)
        f.AddStock(QString::number(100 + i), QStringLiteral("药%1").arg(i), "9", "3.5", "2.8");
    OpenPicker(f, QString(), [&](StockDrugPickerWindow *p) {
        Grid *list = GridOf(p, "高级表格1");
        QCOMPARE(list->RowCount(), drugs + 1);
        QCOMPARE(list->ColumnWidth(1), nameWidth);
        // The role decides which price column has a width: the doctor sees column 4, the leader
        // column 5. Both cells are filled either way, as the row compared below shows.
        QCOMPARE(list->ColumnWidth(4), leader ? 0 : 50);
        QCOMPARE(list->ColumnWidth(5), leader ? 50 : 0);
        QCOMPARE(list->ColumnWidth(7), 0);
        const QStringList row = {"2", "药2", "0.25g*12", "盒", "3.5", "2.8", "华北制药", "102"};
        for (int c = 0; c < row.size(); ++c)
            QCOMPARE(list->CellText(2, c), row[c]);
        QCOMPARE(list->Model()->Alignment(2, 0), Align::Centre);
        QCOMPARE(list->Model()->Alignment(2, 4), Align::Centre);
        QCOMPARE(list->Model()->Alignment(0, 6), Align::Centre);
    });
}

void StockDrugPickerTest::choosing_data()
{
    QTest::addColumn<bool>("doubleClick");
    QTest::addColumn<bool>("keyWrittenOver"); // the hidden key cell of the row names the other drug
    QTest::newRow("Enter") << false << false;
    QTest::newRow("double-click") << true << false;
    QTest::newRow("Enter, key cell written over") << false << true;
    QTest::newRow("double-click, key cell written over") << true << true;
}

void StockDrugPickerTest::choosing()
{
    QFETCH(bool, doubleClick);
    QFETCH(bool, keyWrittenOver);
    ReceptionFixture f;
    f.AddStock("11", "甲药", "7", "1.1", "0.9");
    f.AddStock("12", "乙药", "8", "2.2", "1.8");
    OpenPicker(
        f, "药",
        [&](StockDrugPickerWindow *p) {
            Grid *list = GridOf(p, "高级表格1");
            // The body view counts its rows without the heading, so its row 1 is row 2 of the
            // Grid. Both ways of choosing therefore aim at 乙药, key 12.
            QTableView *body = list->BodyView();
            // The drug chosen is the one listed in the row, not whatever its cells say.
            if (keyWrittenOver)
                list->SetCell(2, 7, QStringLiteral("11"));
            if (doubleClick) {
                const QPoint at = body->visualRect(body->model()->index(1, 1)).center();
                // A double click is a click and then the second press.
                QTest::mouseClick(body->viewport(), Qt::LeftButton, Qt::NoModifier, at);
                QTest::mouseDClick(body->viewport(), Qt::LeftButton, Qt::NoModifier, at);
            } else {
                list->SetCursor(2, 1);
                QTest::keyClick(body, Qt::Key_Return);
            }
            QVERIFY(!p->isVisible());
        },
        [&](ReceptionWindow *w) {
            // With the key cell written over, the row says 11, yet the reception must receive 12.
            QCOMPARE(w->selectedDrugId(), QStringLiteral("12"));
            QCOMPARE(BoxOf(w, "编辑框药品名称")->Text(), QStringLiteral("乙药"));
            QCOMPARE(BoxOf(w, "编辑框库存")->Text(), QStringLiteral("8"));
            QCOMPARE(BoxOf(w, "编辑框处方价")->Text(), QStringLiteral("2.2"));
            // The choice hands the focus on to the quantity box, the next thing to be typed.
            QCOMPARE(w->focusWidget(), BoxOf(w, "编辑框数量"));
            QCOMPARE(Session().stockDrugPickerCaller, StockDrugPickerCaller::Reception);
        });
}

void StockDrugPickerTest::headingRowChoosesNothing()
{
    ReceptionFixture f;
    f.AddStock("11", "甲药", "7");
    OpenPicker(
        f, QString(),
        [&](StockDrugPickerWindow *p) {
            Grid *list = GridOf(p, "高级表格1");
            list->SetCursor(0);
            QTest::keyClick(list->BodyView(), Qt::Key_Return);
            // The handler is called directly while the cursor is still on row 0, so both ways of
            // choosing are tried on the heading.
            p->OnDrugListDoubleClicked();
            QVERIFY(p->isVisible());
        },
        [&](ReceptionWindow *w) {
            // Closed without a choice: the drug boxes stay as they were.
            QVERIFY(w->selectedDrugId().isEmpty());
            QCOMPARE(BoxOf(w, "编辑框药品名称")->Text(), QStringLiteral("*"));
        });
}

// The Q_OBJECT class is defined in this .cpp, so its moc output has to be included here as well.
QST_TEST_MAIN(StockDrugPickerTest)
#include "test_stockdrugpicker.moc"
