/*
 * Deletes the account whose number the opener passed, once that account's own password has been
 * typed. OnCreated connects the database that OnConfirmDeleteClicked works on; the click reads the
 * account, checks its role, then its password, and deletes by number. A refusal or an error shows
 * a message and leaves the window open, while success closes it and emits accountDeleted.
 */
#include "app/deleteuserwindow.h"

#include "app/accountforms.h"
#include "app/password.h"
#include "session/session.h"
#include "session/windowdb.h"
#include "tables/accounts.h"
#include "ui/controls.h"
#include "ui/messagebox.h"

#include <QPushButton>

DeleteUserWindow::DeleteUserWindow(const QString &userNumber, const QString &shownName, QWidget *parent)
    : Window(parent), m_userNumber(userNumber), m_shownName(shownName)
{
    SetCaption(QString());
    resize(280, 136);
    AccountForm::AddCaption(this, QStringLiteral("用户名："), 0);
    m_name = AccountForm::AddBox(this, QStringLiteral("编辑框用户名"), 0, false);
    AccountForm::AddCaption(this, QStringLiteral("登录密码："), 1);
    m_password = AccountForm::AddBox(this, QStringLiteral("编辑框密码"), 1, true);
    m_confirm = AccountForm::AddButton(this, QStringLiteral("按钮1"), QStringLiteral("确定删除"), 50, 2);
    m_cancel = AccountForm::AddButton(this, QStringLiteral("按钮2"), QStringLiteral("取  消"), 150, 2);
    connect(m_confirm, &QPushButton::clicked, this, &DeleteUserWindow::OnConfirmDeleteClicked);
    connect(m_cancel, &QPushButton::clicked, this, &DeleteUserWindow::OnCancelClicked);
}

void DeleteUserWindow::OnCreated()
{
    ConnectWindowDatabase(m_db);
    // For show only: the deletion acts on the list's selection.
    m_name->SetText(m_shownName);
}

void DeleteUserWindow::OnConfirmDeleteClicked()
{
    AccountRecord account;
    bool found = false;
    QString error;
    // Read at the click and not when the window opens, so that the role and password checked are
    // those stored now.
    if (!Tables::FindUserAccount(m_db, m_userNumber, &account, &found, &error)) {
        MessageBox(QStringLiteral("删除失败：") + error, Mb::Ok | Mb::Exclamation, QStringLiteral("提示"));
        return;
    }
    // The role comes before the password: an account that is not a doctor's is refused whatever
    // was typed.
    if (account.权限 != RoleDoctor) {
        MessageBox(QStringLiteral("此用户在本系统中有特殊作用，只能修改不能删除！"), Mb::Ok | Mb::Exclamation,
                   QStringLiteral("提示"));
        return;
    }
    // The password asked for is that of the account to be deleted, not that of the user who is
    // logged in.
    if (!PasswordMatches(m_password->Text(), account.密码)) {
        MessageBox(QStringLiteral("您输入的登录密码有误，删除失败。"), Mb::Ok | Mb::Exclamation,
                   QStringLiteral("提示"));
        return;
    }
    if (!Tables::DeleteUserAccount(m_db, m_userNumber, &error)) {
        MessageBox(QStringLiteral("删除失败：") + error, Mb::Ok | Mb::Exclamation, QStringLiteral("提示"));
        return;
    }
    MessageBox(QStringLiteral("操作成功，用户已删除！"), Mb::Ok | Mb::Exclamation, QStringLiteral("提示"));
    Destroy();
    emit accountDeleted();
}

void DeleteUserWindow::OnCancelClicked()
{
    Destroy();
}
