#pragma once

#include "db/database.h"
#include "ui/window.h"

class EditBox;
class QPushButton;

// A new login account: always a doctor, its password stored in hash form; at most four accounts.
class AddUserWindow : public Window
{
    Q_OBJECT

public:
    explicit AddUserWindow(QWidget *parent = nullptr);

    void OnCreated() override;
    void OnOkClicked();
    void OnCancelClicked();

signals:
    // The account is stored; the list rebuilds itself.
    void accountAdded();

private:
    EditBox *m_name = nullptr;       // 编辑框用户名
    EditBox *m_password = nullptr;   // 编辑框密码
    EditBox *m_repeat = nullptr;     // 编辑框再输一遍
    QPushButton *m_ok = nullptr;     // 按钮确定
    QPushButton *m_cancel = nullptr; // 按钮2

    Database m_db;
};
