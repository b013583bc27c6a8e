#pragma once

#include "db/database.h"
#include "ui/window.h"

class ComboBox;
class EditBox;
class PictureButton;

// Picks an account of the table admin and checks its password; a successful login fills the login of
// the session and shows the main window's 退出登录.
class LoginWindow : public Window
{
    Q_OBJECT

public:
    explicit LoginWindow(QWidget *parent = nullptr);

    void OnCreated() override;
    void OnUserSelected();
    // Enter in the password box logs in; true when the key was taken.
    bool OnPasswordKeyPressed(int key);
    void OnLoginClicked();
    void OnCancelClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ComboBox *m_names = nullptr;       // 组合框1
    EditBox *m_password = nullptr;     // 编辑框密码
    PictureButton *m_login = nullptr;  // 超级按钮登录
    PictureButton *m_cancel = nullptr; // 超级按钮取消

    Database m_connection; // 数据库连接1
};
