#pragma once

#include "db/database.h"
#include "ui/window.h"

class ComboBox;
class EditBox;
class QPushButton;

// Adds scheme members one after another, or modifies one (SessionState::schemeMemberFormMode "添加" or
// "修改", read when the form opens and at each save).
class SchemeMemberFormWindow : public Window
{
    Q_OBJECT

public:
    // memberId: the member to modify, as the roster's selection holds it.
    explicit SchemeMemberFormWindow(const QString &memberId = QString(), QWidget *parent = nullptr);

    void OnCreated() override;
    void ShowNextMemberNumber();
    void LoadMember();
    void OnSaveClicked();

signals:
    // A member was stored (added or modified).
    void memberSaved();

private:
    bool Adding() const;

    QString m_memberId;
    Database m_db;
    EditBox *m_number = nullptr;    // 编辑框编号
    EditBox *m_entryTime = nullptr; // 编辑框录入时间
    EditBox *m_name = nullptr;      // 编辑框姓名
    ComboBox *m_sex = nullptr;      // 组合框性别
    EditBox *m_age = nullptr;       // 编辑框年龄
    EditBox *m_card = nullptr;      // 编辑框参合证号
    EditBox *m_address = nullptr;   // 编辑框住址
    EditBox *m_idNumber = nullptr;  // 编辑框身份证号
    QPushButton *m_save = nullptr;  // 按钮确定保存
};
