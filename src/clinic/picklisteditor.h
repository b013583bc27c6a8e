#pragma once

#include "db/database.h"
#include "ui/window.h"

#include <QStringList>

class EditBox;
class ListBox;
class QPushButton;
class TransparentLabel;

// What sets one pick list apart from the other.
struct PickListTraits
{
    bool (*load)(Database &db, QStringList *items, QString *error);
    bool (*rewrite)(Database &db, const QStringList &items, QString *error);
    // A loaded item carries its stored position (1 for the first) as its value; otherwise 0.
    bool storedPositions;
    // Stored positions 1 to this refuse an insert next to them (0: no lock).
    int insertLockedThrough;
    // Stored positions 1 to this refuse editing and deletion (0: no lock).
    int editLockedThrough;
    // 向前插入空项目 on an empty list picks the blank item it adds.
    bool insertBeforePicksOnEmptyList;
    // A save closes the window; otherwise the list is read again and the window stays.
    bool closeAfterSave;
};

// One editor for both pick lists of the reception: the items in table order, picked and retyped in place,
// blank items inserted before or after the picked one, the picked one deleted; a save rewrites the table
// in list order, a cancel drops every change since the last save.
class PickListEditor : public Window
{
    Q_OBJECT

public:
    explicit PickListEditor(const PickListTraits &traits, QWidget *parent = nullptr);

    void OnCreated() override;
    [[nodiscard]] bool LoadList();
    void OnItemSelected(int index);
    void OnItemTextChanged(const QString &text);
    void OnItemEditFocused();
    void OnSelectedIndexChanged(const QString &text);
    void OnItemCountChanged(const QString &text);
    void OnInsertBeforeClicked();
    void OnInsertAfterClicked();
    void OnDeleteItemClicked();
    void OnSaveClicked();
    void OnCancelClicked();

    // The hidden state boxes: the picked item's index as text ("-1" for none; 编辑框2) and the number of
    // items as text (编辑框3).
    QString selectedIndexText() const;
    QString itemCountText() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int PickedIndex() const;
    void Pick(int index);
    bool EditLocked(int index) const;
    bool InsertLocked(int index) const;
    bool RefuseInsert();
    void MakeEditable();
    void MakeReadOnly();
    void ShowItemCount();

    PickListTraits m_traits;
    Database m_db;
    bool m_picking = false;
    ListBox *m_list = nullptr;             // 列表框1
    QPushButton *m_save = nullptr;         // 按钮确定
    QPushButton *m_cancel = nullptr;       // 按钮取消
    QPushButton *m_insertBefore = nullptr; // 按钮向前加
    QPushButton *m_insertAfter = nullptr;  // 按钮向后加
    QPushButton *m_delete = nullptr;       // 按钮删除
    TransparentLabel *m_hint = nullptr;    // 透明标签2
    EditBox *m_edit = nullptr;             // 编辑框1
    EditBox *m_selectedIndex = nullptr;    // 编辑框2
    EditBox *m_itemCount = nullptr;        // 编辑框3
};

// The usages (table 用法). The reception gives the first nine their meaning by position, so those stored
// items are held in place.
class UsageListWindow : public PickListEditor
{
    Q_OBJECT

public:
    explicit UsageListWindow(QWidget *parent = nullptr);
};

// The dose units (table 剂量单位): no locks.
class DoseUnitListWindow : public PickListEditor
{
    Q_OBJECT

public:
    explicit DoseUnitListWindow(QWidget *parent = nullptr);
};
