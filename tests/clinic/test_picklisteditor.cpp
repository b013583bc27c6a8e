// The usage and dose-unit pick lists, and what the next reception offers after a save.

#include "clinic/picklisteditor.h"
#include "receptionfixture.h"
#include "support/layoutcheck.h"
#include "support/testmain.h"

#include <QListWidget>

namespace {

// Shown by the hint label while the box is closed to typing. The three texts after it are the
// refusals for stored usages: the first comes on picking or typing in a held item, the second on
// inserting next to one, the third on deleting one.
const QString NoItem = QStringLiteral("无对应项目修改");
const QString EditLockText = QStringLiteral("第九项及以前的项目不可修改");
const QString InsertLockText = QStringLiteral("请修改第8项以后的项目");
const QString DeleteLockText = QStringLiteral("第八项以前的项目不可删除！");

// The order matters: index 8 is 滴眼, stored item 9 and the last one held, and index 9 is 皮下注射,
// stored item 10 and the first one free. The tests pick by these indexes.
const QStringList DeliveredUsages = {"口服",     "肌肉注射", "静脉滴注", "外用",     "静脉注射", "皮试",
                                     "雾化吸入", "含服",     "滴眼",     "皮下注射", "舌下含服", "灌肠"};
const QStringList DeliveredUnits = {"g", "片", "粒", "ml", "mg", "支", "袋", "丸", "滴", "贴"};

ListBox *ListOf(QWidget *w)
{
    return FindControl<ListBox>(w, QStringLiteral("列表框1"));
}

QStringList Items(QWidget *w)
{
    QStringList items;
    for (int i = 0; i < ListOf(w)->Count(); ++i)
        items << ListOf(w)->ItemText(i);
    return items;
}

// An item's value is its stored position among the usages, counted from 1. It is 0 for a dose unit
// and for a usage inserted since the last save.
QList<int> Values(QWidget *w)
{
    QList<int> values;
    for (int i = 0; i < ListOf(w)->Count(); ++i)
        values << ListOf(w)->ItemValue(i);
    return values;
}

// The user clicks the item.
void PickItem(QWidget *w, int index)
{
    // The click goes to the viewport because visualItemRect gives viewport coordinates.
    ListBox *list = ListOf(w);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualItemRect(list->item(index)).center());
}

// The index the list shows picked: its current item while selected.
int Picked(QWidget *w)
{
    // The list can keep a current row that is no longer selected, so the current row alone would
    // report a pick that the user does not see.
    ListBox *list = ListOf(w);
    return list->currentItem() && list->currentItem()->isSelected() ? list->currentRow() : -1;
}

bool Editable(QWidget *w)
{
    return BoxOf(w, "编辑框1")->InputMode() == InputMode::Normal;
}

QString Hint(QWidget *w)
{
    return FindControl<QLabel>(w, QStringLiteral("透明标签2"))->text();
}

// Reads the column one row per query, in rowid order, so the result can be compared position by
// position with the list that was saved.
QStringList Rows(ReceptionFixture &f, const QString &table, const QString &field)
{
    QStringList rows;
    const int n = f.db.Count(table);
    for (int i = 0; i < n; ++i)
        rows << f.db.Value(
            QStringLiteral("select %1 from %2 order by rowid limit 1 offset %3").arg(field, table).arg(i));
    return rows;
}

// Opens the editor of the usages (or dose units) and works it with `body`.
void Run(ReceptionFixture &f, bool usage, const std::function<void(PickListEditor *)> &body)
{
    // The body is queued before the window is loaded. Callers check the messages, the table and
    // their captured variables as soon as Run returns, so the body must have finished by then.
    f.runner.ThenAs<PickListEditor>(body);
    if (usage)
        Window::Load<UsageListWindow>();
    else
        Window::Load<DoseUnitListWindow>();
}

} // namespace

// Each test builds its own ReceptionFixture and counts on starting from the delivered lists,
// whatever another test saved. Message answers are queued before the window opens, one for each
// message expected, and the texts are compared afterwards, so a missing or an extra message fails
// the test.
class PickListEditorTest : public QObject
{
    Q_OBJECT

private slots:
    void openingState_data();
    void openingState();
    void pickingTheThirdItem_data();
    void pickingTheThirdItem();
    void typingChangesTheItemAtOnce();
    void usageLocks();
    void doseUnitsHaveNoLocks();
    void lockFollowsTheSavedPositions();
    void insertsWithAndWithoutAPick_data();
    void insertsWithAndWithoutAPick();
    void insertBeforeOnAnEmptyList_data();
    void insertBeforeOnAnEmptyList();
    void deleting();
    void savingBlankItemsAndAnEmptyList_data();
    void savingBlankItemsAndAnEmptyList();
    void cancelStoresNothing();
    void failedSaveLeavesTheTable();
    void nextReceptionOffersTheSavedLists();
    void hintOfATwoDigitItemFits();
};

void PickListEditorTest::openingState_data()
{
    QTest::addColumn<bool>("usage");
    QTest::newRow("usages") << true;
    QTest::newRow("dose units") << false;
}

void PickListEditorTest::openingState()
{
    QFETCH(bool, usage);
    ReceptionFixture f;
    Run(f, usage, [&](PickListEditor *w) {
        QCOMPARE(w->windowTitle(), QStringLiteral("药品常用剂量管理"));
        QCOMPARE(w->size(), QSize(300, 250));
        const QStringList expected = usage ? DeliveredUsages : DeliveredUnits;
        QCOMPARE(Items(w), expected);
        // Usages carry 1 to 12, while the dose units all carry 0, which is why no lock applies to
        // them.
        QList<int> values;
        for (int i = 1; i <= expected.size(); ++i)
            values << (usage ? i : 0);
        QCOMPARE(Values(w), values);
        QCOMPARE(Picked(w), -1);
        QCOMPARE(ListOf(w)->SelectedIndex(), -1);
        QCOMPARE(w->selectedIndexText(), QStringLiteral("-1"));
        QCOMPARE(w->itemCountText(), QString::number(expected.size()));
        QVERIFY(!Editable(w));
        QCOMPARE(Hint(w), NoItem);
        QVERIFY(!BoxOf(w, "编辑框2")->isVisible());
        QVERIFY(!BoxOf(w, "编辑框3")->isVisible());
        // Read-only: typing changes nothing.
        Type(BoxOf(w, "编辑框1"), QStringLiteral("x"));
        QVERIFY(BoxOf(w, "编辑框1")->Text().isEmpty());
        QCOMPARE(Items(w), expected);
    });
    // Neither opening the window nor typing into the closed box may bring up a message.
    QCOMPARE(f.answers.Count(), 0);
}

void PickListEditorTest::pickingTheThirdItem_data()
{
    QTest::addColumn<bool>("usage");
    QTest::addColumn<QString>("third");
    QTest::newRow("usages: locked, the message comes") << true << QStringLiteral("静脉滴注");
    QTest::newRow("dose units: no message") << false << QStringLiteral("粒");
}

void PickListEditorTest::pickingTheThirdItem()
{
    QFETCH(bool, usage);
    QFETCH(QString, third);
    ReceptionFixture f;
    // Item 3 is held only among the usages, so only that case needs an answer.
    if (usage)
        f.answers.Answer(MessageResult::Ok);
    Run(f, usage, [&](PickListEditor *w) {
        PickItem(w, 2);
        EditBox *edit = BoxOf(w, "编辑框1");
        QCOMPARE(edit->Text(), third);
        QCOMPARE(w->selectedIndexText(), QStringLiteral("2"));
        // A held item opens the box just as a free one does. It is protected when its text is
        // changed, not by making the box read-only.
        QVERIFY(Editable(w));
        QCOMPARE(w->focusWidget(), edit);
        // With the cursor at the end, text typed after a pick is appended, which other tests rely
        // on: 片 and then 剂 gives 片剂.
        QCOMPARE(edit->cursorPosition(), third.size());
        QCOMPARE(Hint(w), QStringLiteral("在这里修改第 3 项的内容"));
        QCOMPARE(Items(w).value(2), third);
    });
    if (usage) {
        QCOMPARE(f.answers.Texts(), QStringList{EditLockText});
        QCOMPARE(f.answers.Last().flags, 0);
        QCOMPARE(f.answers.Last().title, QStringLiteral("错误提示"));
    } else {
        QCOMPARE(f.answers.Count(), 0);
    }
}

void PickListEditorTest::typingChangesTheItemAtOnce()
{
    ReceptionFixture f;
    Run(f, false, [&](PickListEditor *w) {
        PickItem(w, 1);
        Type(BoxOf(w, "编辑框1"), QStringLiteral("剂"));
        QCOMPARE(Items(w).value(1), QStringLiteral("片剂"));
    });
    // Only the list changed: nothing is stored without 确定.
    QCOMPARE(Rows(f, QStringLiteral("剂量单位"), QStringLiteral("单位")), DeliveredUnits);

    // One answer is for picking item 9 and one for the single character typed into it. Item 10,
    // picked and changed first, uses none.
    f.answers.Answer(MessageResult::Ok).Answer(MessageResult::Ok);
    Run(f, true, [&](PickListEditor *w) {
        // Stored item 10 is free.
        PickItem(w, 9);
        Type(BoxOf(w, "编辑框1"), QStringLiteral("后"));
        QCOMPARE(Items(w).value(9), QStringLiteral("皮下注射后"));
        // Stored item 9 is held: its text stays, each keystroke is refused.
        PickItem(w, 8);
        Type(BoxOf(w, "编辑框1"), QStringLiteral("x"));
        QCOMPARE(Items(w).value(8), QStringLiteral("滴眼"));
    });
    QCOMPARE(f.answers.Texts(), (QStringList{EditLockText, EditLockText}));
}

// Tries the edges of the locks on stored positions: items 1 and 8 refuse an insert on either side,
// and item 9 still refuses a delete. The numbers in the body count the messages in the order they
// must come.
void PickListEditorTest::usageLocks()
{
    ReceptionFixture f;
    // Picking a held item answers with the edit lock's message first.
    for (int i = 0; i < 8; ++i)
        f.answers.Answer(MessageResult::Ok);
    Run(f, true, [&](PickListEditor *w) {
        PickItem(w, 0);         // 1: pick message
        Click(w, "按钮向前加"); // 2
        Click(w, "按钮向后加"); // 3
        Click(w, "按钮删除");   // 4
        PickItem(w, 7);         // 5: stored item 8
        Click(w, "按钮向后加"); // 6
        // All refused clicks so far must have left the list as it was, with no blank item added
        // and nothing removed.
        QCOMPARE(Items(w), DeliveredUsages);
        // Stored item 9: inserts are allowed, the delete is not.
        PickItem(w, 8);       // 7
        Click(w, "按钮删除"); // 8
        QCOMPARE(Items(w), DeliveredUsages);
    });
    QCOMPARE(f.answers.Texts(), (QStringList{EditLockText, InsertLockText, InsertLockText, DeleteLockText, EditLockText,
                                             InsertLockText, EditLockText, DeleteLockText}));
    // Message 2 is the insert lock, which has a title of its own. Message 4, the delete lock,
    // shares its title with the edit lock.
    QCOMPARE(f.answers.Messages()[1].title, QStringLiteral("错误"));
    QCOMPARE(f.answers.Messages()[1].flags, 0);
    QCOMPARE(f.answers.Messages()[3].title, QStringLiteral("错误提示"));
    QCOMPARE(f.answers.Messages()[3].flags, 0);
}

// Inserts, deletes and types at the first two positions, which are held among the usages. No
// answer is queued, since no message may come.
void PickListEditorTest::doseUnitsHaveNoLocks()
{
    ReceptionFixture f;
    Run(f, false, [&](PickListEditor *w) {
        PickItem(w, 0);
        Click(w, "按钮向前加");
        QCOMPARE(Items(w).mid(0, 2), (QStringList{"", "g"}));
        PickItem(w, 1);
        Click(w, "按钮删除");
        QCOMPARE(Items(w).mid(0, 2), (QStringList{"", "片"}));
        // Deleting g moved 片 up to index 1, so this pick and the typing after it work on 片.
        PickItem(w, 1);
        Type(BoxOf(w, "编辑框1"), QStringLiteral("剂"));
        QCOMPARE(Items(w).value(1), QStringLiteral("片剂"));
    });
    QCOMPARE(f.answers.Count(), 0);
}

// The lock goes by an item's stored position, not by the row it stands in, and a save gives out
// the positions anew. The three answers are for picking 滴眼, for picking the blank item once it is
// stored, and for the refused delete.
void PickListEditorTest::lockFollowsTheSavedPositions()
{
    ReceptionFixture f;
    f.answers.Answer(MessageResult::Ok).Answer(MessageResult::Ok).Answer(MessageResult::Ok);
    Run(f, true, [&](PickListEditor *w) {
        // Before stored item 9 (allowed), then next to the inserted item (allowed: it holds no position).
        PickItem(w, 8); // the pick message of item 9
        Click(w, "按钮向前加");
        // The new blank item takes over row 8 and the pick. Its value is 0, so 新 can be typed into
        // it without a message although the row is the ninth.
        QCOMPARE(Picked(w), 8);
        Type(BoxOf(w, "编辑框1"), QStringLiteral("新"));
        Click(w, "按钮向前加");
        QCOMPARE(Items(w).mid(7, 4), (QStringList{"含服", "", "新", "滴眼"}));
        // 滴眼 has moved down to row 10 but keeps its value 9 until the save.
        QCOMPARE(Values(w).mid(7, 4), (QList<int>{8, 0, 0, 9}));

        Click(w, "按钮确定");
        QVERIFY(w->isVisible());
        // The save numbers the rows afresh: the blank item becomes 9, 新 becomes 10 and 滴眼 goes
        // from 9 to 11, which frees it.
        QCOMPARE(Values(w).mid(7, 4), (QList<int>{8, 9, 10, 11}));
        QCOMPARE(Picked(w), -1);
        QVERIFY(!Editable(w));
        QCOMPARE(Hint(w), NoItem);
        QCOMPARE(w->itemCountText(), QStringLiteral("14"));
        // The blank item is now stored item 9: held like the others.
        PickItem(w, 8); // its pick message
        Click(w, "按钮删除");
        QCOMPARE(Items(w).size(), 14);
    });
    QCOMPARE(f.answers.Texts(), (QStringList{EditLockText, EditLockText, DeleteLockText}));
    QCOMPARE(Rows(f, QStringLiteral("用法"), QStringLiteral("用法")).mid(7, 4),
             (QStringList{"含服", "", "新", "滴眼"}));
}

// blankAt is where the new item must land, picked is the row shown selected afterwards, and
// indexText is the index the editor reports. The last two can differ: after the fourth, row 4 is
// selected while the index stays 3.
void PickListEditorTest::insertsWithAndWithoutAPick_data()
{
    QTest::addColumn<int>("pick");
    QTest::addColumn<bool>("before");
    QTest::addColumn<int>("blankAt");
    QTest::addColumn<int>("picked");
    QTest::addColumn<QString>("indexText");
    // With nothing picked: before adds at the end unpicked; after puts it first, picked, the box read-only.
    QTest::newRow("before, nothing picked") << -1 << true << 10 << -1 << "-1";
    QTest::newRow("after, nothing picked") << -1 << false << 0 << 0 << "-1";
    QTest::newRow("before the fourth") << 3 << true << 3 << 3 << "3";
    QTest::newRow("after the fourth") << 3 << false << 4 << 4 << "3";
    QTest::newRow("after the last") << 9 << false << 10 << 10 << "9";
}

void PickListEditorTest::insertsWithAndWithoutAPick()
{
    QFETCH(int, pick);
    QFETCH(bool, before);
    QFETCH(int, blankAt);
    QFETCH(int, picked);
    QFETCH(QString, indexText);
    ReceptionFixture f;
    Run(f, false, [&](PickListEditor *w) {
        if (pick >= 0)
            PickItem(w, pick);
        Click(w, before ? "按钮向前加" : "按钮向后加");
        QStringList expected = DeliveredUnits;
        // At 10, the size of the delivered list, this appends.
        expected.insert(blankAt, QString());
        QCOMPARE(Items(w), expected);
        QCOMPARE(ListOf(w)->ItemValue(blankAt), 0);
        QCOMPARE(Picked(w), picked);
        QCOMPARE(w->selectedIndexText(), indexText);
        // Whether the box accepts typing follows the reported index, not the selection. An item
        // added after nothing is selected at row 0, yet the index stays -1 and the box stays
        // closed.
        QCOMPARE(Editable(w), indexText != QStringLiteral("-1"));
        QCOMPARE(w->itemCountText(), QStringLiteral("11"));
        QVERIFY(BoxOf(w, "编辑框1")->Text().isEmpty());
        QCOMPARE(w->focusWidget(), BoxOf(w, "编辑框1"));
    });
}

void PickListEditorTest::insertBeforeOnAnEmptyList_data()
{
    QTest::addColumn<bool>("usage");
    QTest::addColumn<int>("picked");
    QTest::newRow("usages: added, not picked") << true << -1;
    QTest::newRow("dose units: put first and picked") << false << 0;
}

void PickListEditorTest::insertBeforeOnAnEmptyList()
{
    QFETCH(bool, usage);
    QFETCH(int, picked);
    ReceptionFixture f;
    // The table is emptied before the window opens, so the editor loads an empty list.
    f.db.Exec(usage ? QStringLiteral("delete from 用法") : QStringLiteral("delete from 剂量单位"));
    Run(f, usage, [&](PickListEditor *w) {
        QCOMPARE(w->itemCountText(), QStringLiteral("0"));
        // A delete on an empty list does nothing and brings up no message.
        Click(w, "按钮删除");
        QCOMPARE(Items(w), QStringList{});
        Click(w, "按钮向前加");
        QCOMPARE(Items(w), QStringList{QString()});
        QCOMPARE(Picked(w), picked);
        // Here the reported index agrees with the selection: -1 for the usages, and 0 for the dose
        // units, whose box is therefore open.
        QCOMPARE(w->selectedIndexText(), QString::number(picked));
        QCOMPARE(Editable(w), picked == 0);
        QCOMPARE(w->itemCountText(), QStringLiteral("1"));
        if (picked == 0) {
            Type(BoxOf(w, "编辑框1"), QStringLiteral("贴"));
            QCOMPARE(Items(w), QStringList{"贴"});
        }
    });
    QCOMPARE(f.answers.Count(), 0);
}

void PickListEditorTest::deleting()
{
    ReceptionFixture f;
    f.db.Exec(QStringLiteral("delete from 剂量单位"));
    // Three units are enough to delete, in turn, an item with a follower, the last item and the
    // only item.
    f.db.Exec(QStringLiteral("insert into 剂量单位 (单位) values ('g'), ('片'), ('粒')"));
    Run(f, false, [&](PickListEditor *w) {
        EditBox *edit = BoxOf(w, "编辑框1");
        // Nothing picked: nothing deleted.
        Click(w, "按钮删除");
        QCOMPARE(Items(w), (QStringList{"g", "片", "粒"}));
        QVERIFY(!Editable(w));

        // The one that followed is picked next.
        PickItem(w, 0);
        Click(w, "按钮删除");
        // Row 0 was g. 片 moves up into its place and becomes the picked item, with its text in the
        // box.
        QCOMPARE(Items(w), (QStringList{"片", "粒"}));
        QCOMPARE(Picked(w), 0);
        QCOMPARE(edit->Text(), QStringLiteral("片"));
        QCOMPARE(w->itemCountText(), QStringLiteral("2"));

        // The last: nothing picked, the box empty and closed to typing.
        PickItem(w, 1);
        Click(w, "按钮删除");
        QCOMPARE(Items(w), QStringList{"片"});
        QCOMPARE(Picked(w), -1);
        QVERIFY(edit->Text().isEmpty());
        QVERIFY(!Editable(w));
        QCOMPARE(Hint(w), NoItem);
        // The deleted item's box must no longer be tied to any row, or this would change the
        // remaining 片.
        Type(edit, QStringLiteral("x"));
        QCOMPARE(Items(w), QStringList{"片"});

        // The only one: an empty list, read-only.
        PickItem(w, 0);
        Click(w, "按钮删除");
        QCOMPARE(Items(w), QStringList{});
        QCOMPARE(w->itemCountText(), QStringLiteral("0"));
        QVERIFY(!Editable(w));
        QVERIFY(edit->Text().isEmpty());
    });
    // Nothing stored until 确定.
    QCOMPARE(f.db.Count(QStringLiteral("剂量单位")), 3);
}

void PickListEditorTest::savingBlankItemsAndAnEmptyList_data()
{
    QTest::addColumn<bool>("usage");
    QTest::addColumn<bool>("empty");
    QTest::newRow("usages, blanks") << true << false;
    QTest::newRow("usages, empty") << true << true;
    QTest::newRow("dose units, blanks") << false << false;
    QTest::newRow("dose units, empty") << false << true;
}

void PickListEditorTest::savingBlankItemsAndAnEmptyList()
{
    QFETCH(bool, usage);
    QFETCH(bool, empty);
    ReceptionFixture f;
    const QString table = usage ? QStringLiteral("用法") : QStringLiteral("剂量单位");
    // The usage table and its column have the same name; the dose units' column does not.
    const QString field = usage ? QStringLiteral("用法") : QStringLiteral("单位");
    f.db.Exec(QStringLiteral("delete from ") + table);
    // A stored first usage is held, so the usages are emptied from an empty table.
    if (!(usage && empty))
        f.db.Exec(QStringLiteral("insert into %1 (%2) values ('甲')").arg(table, field));
    QStringList expected;
    Run(f, usage, [&](PickListEditor *w) {
        // For the usages an item is added first and then deleted. It was never stored, so its
        // value is 0 and no lock stops the delete. The dose units simply delete the stored 甲.
        if (empty) {
            if (usage)
                Click(w, "按钮向前加");
            PickItem(w, 0);
            Click(w, "按钮删除");
        } else {
            // Nothing is picked at first, so the blanks go in without a message even though 甲 is
            // held among the usages.
            Click(w, "按钮向后加");
            Click(w, "按钮向前加");
        }
        // Taken from the window before the save: the table must hold what the list showed, blanks
        // included, wherever they landed.
        expected = Items(w);
        QCOMPARE(expected.size(), empty ? 0 : 3);
        Click(w, "按钮确定");
        // The usages stay open on the list read back; the dose units close.
        QCOMPARE(w->isVisible(), usage);
        if (usage) {
            QCOMPARE(Items(w), expected);
            QVERIFY(!Editable(w));
            QCOMPARE(Hint(w), NoItem);
        }
    });
    QCOMPARE(f.answers.Count(), 0);
    // With an empty list the table must end up without rows, so an empty list is saved like any
    // other and not skipped.
    QCOMPARE(Rows(f, table, field), expected);
}

// The delete has already changed the list on the screen when 取消 closes the window; the table must
// still have g.
void PickListEditorTest::cancelStoresNothing()
{
    ReceptionFixture f;
    Run(f, false, [&](PickListEditor *w) {
        PickItem(w, 0);
        Click(w, "按钮删除");
        Click(w, "按钮取消");
        QVERIFY(!w->isVisible());
    });
    QCOMPARE(Rows(f, QStringLiteral("剂量单位"), QStringLiteral("单位")), DeliveredUnits);
}

void PickListEditorTest::failedSaveLeavesTheTable()
{
    ReceptionFixture f;
    // The trigger lets g through and fails on the second item, 片剂. SQLite's abort undoes only the
    // statement that failed, so the table stays whole only if the save also undoes the steps
    // before it.
    f.db.Exec(QStringLiteral("create trigger t before insert on 剂量单位 when new.单位 = '片剂' begin "
                             "select raise(abort, '磁盘已满'); end"));
    f.answers.Answer(MessageResult::Ok);
    Run(f, false, [&](PickListEditor *w) {
        PickItem(w, 1);
        Type(BoxOf(w, "编辑框1"), QStringLiteral("剂"));
        Click(w, "按钮确定");
        // Still open, with the list as edited.
        QVERIFY(w->isVisible());
        QCOMPARE(Items(w).value(1), QStringLiteral("片剂"));
    });
    QCOMPARE(f.answers.Count(), 1);
    // The message has to carry the database's own error text, here the one raised by the trigger.
    QVERIFY2(f.answers.Last().text.contains(QStringLiteral("磁盘已满")), qPrintable(f.answers.Last().text));
    QCOMPARE(Rows(f, QStringLiteral("剂量单位"), QStringLiteral("单位")), DeliveredUnits);
}

// Saves both lists through their editors and then opens a reception, whose combo boxes must offer
// the changed lists in the saved order.
void PickListEditorTest::nextReceptionOffersTheSavedLists()
{
    ReceptionFixture f;
    Run(f, false, [&](PickListEditor *w) {
        // A blank first unit, then 片 moved to the third place.
        Click(w, "按钮向后加");
        // The blank went in at the top, so 片 has moved from index 1 to 2.
        PickItem(w, 2);
        Type(BoxOf(w, "编辑框1"), QStringLiteral("包"));
        Click(w, "按钮确定");
    });
    Run(f, true, [&](PickListEditor *w) {
        // 灌肠 is stored item 12, beyond the held ones, so neither the typing nor the insert after
        // it needs an answer.
        PickItem(w, 11);
        Type(BoxOf(w, "编辑框1"), QStringLiteral("保留"));
        Click(w, "按钮向后加");
        // The typing must reach the new item at index 12 and not 灌肠 above it, although the
        // reported index does not follow an insert after a pick. The two texts checked at the end
        // tell them apart.
        Type(BoxOf(w, "编辑框1"), QStringLiteral("泡服"));
        Click(w, "按钮确定");
        // Saving leaves the usages open, unlike the dose units, so the window is closed here. What
        // was saved stays.
        Click(w, "按钮取消");
    });
    f.Run([&](ReceptionWindow *w) {
        ComboBox *units = ComboOf(w, "组合框剂量");
        QStringList offered;
        for (int i = 0; i < units->count(); ++i)
            offered << units->itemText(i);
        QCOMPARE(offered.mid(0, 4), (QStringList{"", "g", "片包", "粒"}));
        // The unit at position 1 is preselected: now g.
        QCOMPARE(units->Text(), QStringLiteral("g"));
        ComboBox *usages = ComboOf(w, "组合框方法");
        // The 12 delivered usages and the one added.
        QCOMPARE(usages->count(), 13);
        QCOMPARE(usages->itemText(11), QStringLiteral("灌肠保留"));
        QCOMPARE(usages->itemText(12), QStringLiteral("泡服"));
    });
}

// The hint names item 12 in full, and nothing of the window is cut off or lies on another control.
void PickListEditorTest::hintOfATwoDigitItemFits()
{
    ReceptionFixture f;
    Run(f, true, [&](PickListEditor *w) {
        // Checked before the pick and again after it, because the pick replaces the hint with a
        // different text.
        QCOMPARE(LayoutFaults(w), QStringList());
        PickItem(w, 11);
        QCOMPARE(Hint(w), QStringLiteral("在这里修改第 12 项的内容"));
        QCOMPARE(LayoutFaults(w), QStringList());
    });
    QCOMPARE(f.answers.Count(), 0);
}

// The .moc include below is needed because the Q_OBJECT class is defined in this source file and
// not in a header.
QST_TEST_MAIN(PickListEditorTest)
#include "test_picklisteditor.moc"
