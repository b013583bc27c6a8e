#pragma once

#include "db/database.h"
#include "ui/window.h"

class EditBox;
class QPushButton;
class TransparentLabel;

// A new name and password for one account, granted by its old password.
class EditUserWindow : public Window
{
    Q_OBJECT

public:
    // userNumber: the 编号 of the account, as the list window's selection holds it.
    explicit EditUserWindow(const QString &userNumber, QWidget *parent = nullptr);

    void OnCreated() override;
    void OnOkClicked();
    void OnCancelClicked();

    // The account being edited, as the opener named it (编辑框编号 shows it).
    QString userNumber() const { return m_userNumber; }

private:
    EditBox *m_name = nullptr;          // 编辑框用户名
    EditBox *m_oldPassword = nullptr;   // 编辑框旧密码
    EditBox *m_newPassword = nullptr;   // 编辑框新密码
    EditBox *m_repeat = nullptr;        // 编辑框再输一遍
    EditBox *m_number = nullptr;        // 编辑框编号
    TransparentLabel *m_hint = nullptr; // 透明标签6
    QPushButton *m_ok = nullptr;        // 按钮确定
    QPushButton *m_cancel = nullptr;    // 按钮2

    QString m_userNumber;
    // The account's stored password as read when the form opened (SessionState::editedUserStoredPassword too).
    QString m_storedPassword;
    Database m_db;
};
