#pragma once

#include "db/database.h"
#include "ui/window.h"

class EditBox;
class QPushButton;

// Deletes one doctor's account, granted by its password. The other roles can be renamed, never deleted.
class DeleteUserWindow : public Window
{
    Q_OBJECT

public:
    // userNumber: the list's selection (the account deleted); shownName: the name under the list's cursor.
    DeleteUserWindow(const QString &userNumber, const QString &shownName, QWidget *parent = nullptr);

    void OnCreated() override;
    void OnConfirmDeleteClicked();
    void OnCancelClicked();

signals:
    // The account is gone; the list rebuilds itself.
    void accountDeleted();

private:
    EditBox *m_name = nullptr;        // 编辑框用户名
    EditBox *m_password = nullptr;    // 编辑框密码
    QPushButton *m_confirm = nullptr; // 按钮1
    QPushButton *m_cancel = nullptr;  // 按钮2

    QString m_userNumber;
    QString m_shownName;
    Database m_db;
};
