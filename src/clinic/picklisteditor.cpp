/*
 * Edits a short list of texts in a list box and writes it back as a whole; the two windows at the
 * end differ only in the traits they pass. Picking an item copies its text into the edit box, and
 * each change there goes straight into the picked item. Two hidden boxes carry the picked index
 * and the item count, and their change events switch the edit box between editable and read-only.
 * Inserting, deleting and typing touch only the list box; the table changes in OnSaveClicked
 * alone. Handlers that alter the list hold a PickGuard, so that their own selection changes are
 * not taken for the user's.
 */
#include "clinic/picklisteditor.h"

#include "session/session.h"
#include "session/windowdb.h"
#include "tables/picklists.h"
#include "text/text.h"
#include "ui/colour.h"
#include "ui/controls.h"
#include "ui/messagebox.h"

#include <QEvent>
#include <QGroupBox>
#include <QPushButton>

namespace {

// Holds back the list's own selection events while the handlers change the list themselves.
class PickGuard
{
public:
    // Remembers the flag's former value, so guards can nest: when Pick returns inside an insert,
    // its guard restores true and the outer guard still holds.
    explicit PickGuard(bool &flag) : m_flag(flag), m_was(flag) { m_flag = true; }
    ~PickGuard() { m_flag = m_was; }
    // A copy would restore the flag a second time, at the wrong moment.
    PickGuard(const PickGuard &) = delete;
    PickGuard &operator=(const PickGuard &) = delete;

private:
    // A reference to the editor's flag, so a guard must not outlive the editor.
    bool &m_flag;
    bool m_was;
};

const QString NoItemHint = QStringLiteral("无对应项目修改");
constexpr quint32 White = 0xFFFFFF;

// The reception proposes a frequency for each of the first nine usages by its position; an insert next to
// the first eight would shift one of them.
constexpr PickListTraits UsageTraits = {&Tables::ListUsages, &Tables::RewriteUsages, true, 8, 9, false, false};
// Dose units have no stored positions and no locked items. The window closes after a save, and
// 向前插入空项目 on an empty list picks the new item.
constexpr PickListTraits DoseUnitTraits = {&Tables::ListDoseUnits, &Tables::RewriteDoseUnits, false, 0, 0, true, true};

} // namespace

PickListEditor::PickListEditor(const PickListTraits &traits, QWidget *parent) : Window(parent), m_traits(traits)
{
    SetCaption(QStringLiteral("药品常用剂量管理"));
    resize(300, 250);

    m_list = new ListBox(QStringLiteral("列表框1"), this);
    m_list->setGeometry(6, 6, 128, 238);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);

    auto *group = new QGroupBox(this);
    // Wide enough for the hint with a two-digit item number.
    group->setGeometry(140, 2, 154, 244);
    auto button = [group](const QString &name, const QString &caption, int y) {
        auto *b = new QPushButton(caption, group);
        NameControl(b, name);
        b->setGeometry(8, y, 138, 26);
        return b;
    };
    m_save = button(QStringLiteral("按钮确定"), QStringLiteral("确   定"), 14);
    m_cancel = button(QStringLiteral("按钮取消"), QStringLiteral("取   消"), 44);
    m_insertBefore = button(QStringLiteral("按钮向前加"), QStringLiteral("向前插入空项目"), 80);
    m_insertAfter = button(QStringLiteral("按钮向后加"), QStringLiteral("向后插入空项目"), 110);
    m_delete = button(QStringLiteral("按钮删除"), QStringLiteral("删除当前选中项"), 140);
    m_hint = new TransparentLabel(QStringLiteral("透明标签2"), NoItemHint, group);
    m_hint->setGeometry(6, 172, 144, 22);
    m_edit = new EditBox(QStringLiteral("编辑框1"), group);
    m_edit->setGeometry(8, 198, 138, 28);
    // Gaining the focus is noticed through eventFilter, which then sets the hint.
    m_edit->installEventFilter(this);

    // Never shown; these boxes hold state as text, and their changed signals drive the switching.
    // Writing to them is thus a step of the logic, not just display.
    m_selectedIndex = new EditBox(QStringLiteral("编辑框2"), this);
    m_selectedIndex->setGeometry(6, 220, 40, 24);
    m_selectedIndex->setVisible(false);
    m_itemCount = new EditBox(QStringLiteral("编辑框3"), this);
    m_itemCount->setGeometry(50, 220, 40, 24);
    m_itemCount->setVisible(false);

    // Only the user's picks: the picks the handlers make themselves follow their own steps.
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] {
        // PickedIndex gives -1 when the selection was cleared, and then there is no item to load.
        const int index = PickedIndex();
        if (!m_picking && index >= 0)
            OnItemSelected(index);
    });
    connect(m_edit, &EditBox::changed, this, &PickListEditor::OnItemTextChanged);
    connect(m_selectedIndex, &EditBox::changed, this, &PickListEditor::OnSelectedIndexChanged);
    connect(m_itemCount, &EditBox::changed, this, &PickListEditor::OnItemCountChanged);
    connect(m_insertBefore, &QPushButton::clicked, this, &PickListEditor::OnInsertBeforeClicked);
    connect(m_insertAfter, &QPushButton::clicked, this, &PickListEditor::OnInsertAfterClicked);
    connect(m_delete, &QPushButton::clicked, this, &PickListEditor::OnDeleteItemClicked);
    connect(m_save, &QPushButton::clicked, this, &PickListEditor::OnSaveClicked);
    connect(m_cancel, &QPushButton::clicked, this, &PickListEditor::OnCancelClicked);
}

QString PickListEditor::selectedIndexText() const
{
    return m_selectedIndex->Text();
}

QString PickListEditor::itemCountText() const
{
    return m_itemCount->Text();
}

void PickListEditor::OnCreated()
{
    ConnectWindowDatabase(m_db);
    // A list that could not be read must not be saved over the rows it failed to show.
    if (!LoadList()) {
        Destroy();
        return;
    }
    // -1 stands for no pick and makes the edit box read-only through OnSelectedIndexChanged.
    m_selectedIndex->SetText(QStringLiteral("-1"));
    ShowItemCount();
    // Not the list: taking the focus would make its first item current.
    SetFocus(m_save);
}

// Appends to the list box, so a reload has to clear it first. Returns false after telling the
// user; both callers then close the window.
bool PickListEditor::LoadList()
{
    QStringList items;
    QString error;
    if (!m_traits.load(m_db, &items, &error)) {
        MessageBox(QStringLiteral("常用项目读取失败：") + error, Mb::Ok | Mb::Exclamation, QStringLiteral("错误提示"));
        return false;
    }
    PickGuard guard(m_picking);
    // Counts from 1 because the value is the stored position: the first usage gets 1. The value 0
    // marks an item without one, as for dose units and newly inserted items.
    for (int i = 1; i <= items.size(); ++i)
        m_list->AddItem(items[i - 1], m_traits.storedPositions ? i : 0);
    return true;
}

// The index is written before the focus moves, because the focus handler reads it for the hint:
// index 2 gives "第 3 项".
void PickListEditor::OnItemSelected(int index)
{
    m_edit->SetText(m_list->ItemText(index));
    m_selectedIndex->SetText(Convert::ToText(index));
    SetFocus(m_edit);
    ShowItemCount();
}

// Also runs when a handler sets the text, so handlers must have the right item picked first. With
// nothing picked the text goes nowhere.
void PickListEditor::OnItemTextChanged(const QString &text)
{
    const int index = PickedIndex();
    if (index < 0)
        return;
    if (EditLocked(index)) {
        MessageBox(QStringLiteral("第九项及以前的项目不可修改"), Mb::Ok, QStringLiteral("错误提示"));
        return;
    }
    m_list->SetItemText(index, text);
}

void PickListEditor::OnItemEditFocused()
{
    // Puts the caret at the end with nothing marked, so typing adds to the text instead of
    // replacing it.
    m_edit->end(false);
    if (RealAtLeast(Convert::ToNumber(selectedIndexText())))
        m_hint->setText(QStringLiteral("在这里修改第 ") + Convert::ToText(PickedIndex() + 1) +
                        QStringLiteral(" 项的内容"));
}

void PickListEditor::OnSelectedIndexChanged(const QString &text)
{
    if (RealAtLeast(Convert::ToNumber(text)))
        MakeEditable();
    else
        MakeReadOnly();
}

// An empty list has no item to type into, whatever the index box says.
void PickListEditor::OnItemCountChanged(const QString &text)
{
    if (text == QStringLiteral("0"))
        MakeReadOnly();
}

// With item 3 picked, the empty item takes index 3 and the old one moves to 4. With nothing
// picked, the new item goes to the end and stays unpicked, except that on an empty list the traits
// may ask for it to be picked.
void PickListEditor::OnInsertBeforeClicked()
{
    if (RefuseInsert())
        return;
    const int picked = PickedIndex();
    PickGuard guard(m_picking);
    if (m_traits.insertBeforePicksOnEmptyList && m_list->Count() == 0) {
        m_list->InsertItem(0, QString(), 0);
        Pick(0);
        m_selectedIndex->SetText(QStringLiteral("0"));
    } else if (picked >= 0) {
        m_list->InsertItem(picked, QString(), 0);
        Pick(picked);
        m_selectedIndex->SetText(Convert::ToText(picked));
    } else {
        m_list->AddItem(QString(), 0);
        Pick(-1);
        m_selectedIndex->SetText(QStringLiteral("-1"));
    }
    SetFocus(m_edit);
    // Emptied only after the pick has moved: the change event writes into the picked item, so
    // doing it earlier would blank the former one.
    m_edit->SetText(QString());
    ShowItemCount();
}

void PickListEditor::OnInsertAfterClicked()
{
    if (RefuseInsert())
        return;
    // With item 3 picked the new one goes to 4. With none picked, -1 + 1 gives 0, the top of the
    // list.
    const int at = PickedIndex() + 1;
    {
        PickGuard guard(m_picking);
        m_list->InsertItem(at, QString(), 0);
        Pick(at);
    }
    SetFocus(m_edit);
    m_edit->SetText(QString());
    ShowItemCount();
}

// Deletes the picked item and picks the one that moves up into its place. Of five items, deleting
// index 2 leaves 2 picked; deleting index 4 leaves four items, so nothing is picked. Without a
// pick, nothing is deleted.
void PickListEditor::OnDeleteItemClicked()
{
    const int index = PickedIndex();
    if (EditLocked(index)) {
        MessageBox(QStringLiteral("第八项以前的项目不可删除！"), Mb::Ok, QStringLiteral("错误提示"));
        return;
    }
    if (RealEqual(Convert::ToNumber(itemCountText()), 0)) {
        MakeReadOnly();
        return;
    }
    m_selectedIndex->SetText(Convert::ToText(index));
    if (index >= 0) {
        PickGuard guard(m_picking);
        m_list->DeleteItem(index);
        if (index < m_list->Count()) {
            Pick(index);
        } else {
            // The last item went: nothing is picked, so nothing can be typed.
            Pick(-1);
            m_selectedIndex->SetText(QStringLiteral("-1"));
        }
    }
    const int picked = PickedIndex();
    // Follows the new pick, so the change event writes that item's own text back to it and not the
    // deleted one's.
    m_edit->SetText(picked >= 0 ? m_list->ItemText(picked) : QString());
    SetFocus(m_edit);
    ShowItemCount();
}

// Passes on the items in screen order, empty ones included. After a successful save the window
// either closes or reloads, as the traits say.
void PickListEditor::OnSaveClicked()
{
    QStringList items;
    for (int i = 0; i < m_list->Count(); ++i)
        items << m_list->ItemText(i);
    QString error;
    if (!m_traits.rewrite(m_db, items, &error)) {
        // The table keeps its old rows and the window its list.
        MessageBox(QStringLiteral("保存失败，原有项目未改动：") + error, Mb::Ok | Mb::Exclamation,
                   QStringLiteral("错误提示"));
        return;
    }
    if (m_traits.closeAfterSave) {
        Destroy();
        return;
    }
    // Read back, so that every item carries its new stored position.
    {
        // LoadList appends, so without this the saved items would appear twice.
        PickGuard guard(m_picking);
        m_list->Clear();
    }
    // The list box is empty by now; staying open would let the next save write that empty list
    // over the stored rows.
    if (!LoadList()) {
        Destroy();
        return;
    }
    m_selectedIndex->SetText(QStringLiteral("-1"));
    ShowItemCount();
}

void PickListEditor::OnCancelClicked()
{
    Destroy();
}

// Only watches: the focus event still goes on to the edit box.
bool PickListEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit && event->type() == QEvent::FocusIn)
        OnItemEditFocused();
    return Window::eventFilter(watched, event);
}

// The item the user picked: the current item while it is selected (the list alone may make an item current
// without picking it, on taking the focus).
int PickListEditor::PickedIndex() const
{
    const QListWidgetItem *item = m_list->currentItem();
    return item && item->isSelected() ? m_list->currentRow() : -1;
}

// Sets the current item and its selection together, since PickedIndex requires both. An index
// outside the list, such as -1, clears both.
void PickListEditor::Pick(int index)
{
    PickGuard guard(m_picking);
    if (index >= 0 && index < m_list->Count()) {
        m_list->SetSelectedIndex(index);
        m_list->currentItem()->setSelected(true);
    } else {
        m_list->SetSelectedIndex(-1);
        m_list->clearSelection();
    }
}

// Goes by the stored position, not the row, so the lock moves with the item. Among usages 9 is
// locked and 10 is free; a new item has 0 and is free wherever it stands. A limit of 0 locks
// nothing.
bool PickListEditor::EditLocked(int index) const
{
    if (index < 0)
        return false;
    const int value = m_list->ItemValue(index);
    return value >= 1 && value <= m_traits.editLockedThrough;
}

// The same test against the lower limit: for usages position 8 refuses an insert, position 9
// allows it.
bool PickListEditor::InsertLocked(int index) const
{
    if (index < 0)
        return false;
    const int value = m_list->ItemValue(index);
    return value >= 1 && value <= m_traits.insertLockedThrough;
}

// Tells the user itself, so a caller just returns on true. With nothing picked, an insert is not
// refused.
bool PickListEditor::RefuseInsert()
{
    if (!InsertLocked(PickedIndex()))
        return false;
    MessageBox(QStringLiteral("请修改第8项以后的项目"), Mb::Ok, QStringLiteral("错误"));
    return true;
}

void PickListEditor::MakeEditable()
{
    m_edit->SetInputMode(InputMode::Normal);
    m_edit->SetBackgroundColour(White);
}

// Resets the hint as well, or it would go on naming an item that can no longer be edited.
void PickListEditor::MakeReadOnly()
{
    m_edit->SetInputMode(InputMode::ReadOnly);
    m_edit->SetBackgroundColour(SystemDefaultColour);
    m_hint->setText(NoItemHint);
}

// Call after every change to the list: OnDeleteItemClicked reads the count from this box, and a
// count of 0 makes the edit box read-only.
void PickListEditor::ShowItemCount()
{
    m_itemCount->SetText(Convert::ToText(m_list->Count()));
}

// Stays open after a save and reloads, which gives new items their positions and so brings the
// locks up to date.
UsageListWindow::UsageListWindow(QWidget *parent) : PickListEditor(UsageTraits, parent) {}

DoseUnitListWindow::DoseUnitListWindow(QWidget *parent) : PickListEditor(DoseUnitTraits, parent) {}
