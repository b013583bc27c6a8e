/*
 * Takes a name and a password typed twice and stores them as a new doctor's account. OnCreated has
 * to run before OK is pressed: it connects the database and puts the last user number into the
 * session, from which OnOkClicked derives the new one. A refused entry shows a message and leaves
 * the form open for correction; after a successful store the form closes and emits accountAdded.
 */
#include "app/adduserwindow.h"

#include "app/accountforms.h"
#include "app/password.h"
#include "session/session.h"
#include "session/windowdb.h"
#include "tables/accounts.h"
#include "text/text.h"
#include "ui/controls.h"
#include "ui/messagebox.h"

#include <QPushButton>

AddUserWindow::AddUserWindow(QWidget *parent) : Window(parent)
{
    SetCaption(QString());
    // The height must hold three box rows and the button row, whose buttons end at 18 + 3 * 34 + 6
    // + 28 = 154.
    resize(280, 170);
    AccountForm::AddCaption(this, QStringLiteral("用户名："), 0);
    m_name = AccountForm::AddBox(this, QStringLiteral("编辑框用户名"), 0, false);
    AccountForm::AddCaption(this, QStringLiteral("密 码："), 1);
    m_password = AccountForm::AddBox(this, QStringLiteral("编辑框密码"), 1, true);
    AccountForm::AddCaption(this, QStringLiteral("再输一遍："), 2);
    m_repeat = AccountForm::AddBox(this, QStringLiteral("编辑框再输一遍"), 2, true);
    m_ok = AccountForm::AddButton(this, QStringLiteral("按钮确定"), QStringLiteral("确 定"), 50, 3);
    m_cancel = AccountForm::AddButton(this, QStringLiteral("按钮2"), QStringLiteral("取 消"), 150, 3);
    connect(m_ok, &QPushButton::clicked, this, &AddUserWindow::OnOkClicked);
    connect(m_cancel, &QPushButton::clicked, this, &AddUserWindow::OnCancelClicked);
}

void AddUserWindow::OnCreated()
{
    ConnectWindowDatabase(m_db);
    QString error;
    if (!Tables::ReadLastUserNumber(m_db, &Session().lastUserNumber, &error)) {
        // The new account's number follows the last one's: without it the form does not open.
        MessageBox(QStringLiteral("读取用户资料失败：") + error, Mb::Ok | Mb::Exclamation, QStringLiteral("提示"));
        Destroy();
        return;
    }
}

void AddUserWindow::OnOkClicked()
{
    const QString name = m_name->Text();
    const QString password = m_password->Text();
    if (name.isEmpty() || password.isEmpty() || m_repeat->Text().isEmpty()) {
        MessageBox(QStringLiteral("新用户资料不完整，添加失败。"), Mb::Ok | Mb::Exclamation, QStringLiteral("提示"));
        return;
    }
    if (password != m_repeat->Text()) {
        MessageBox(QStringLiteral("两次密码输入不一致，添加失败。"), Mb::Ok | Mb::Exclamation, QStringLiteral("提示"));
        return;
    }
    QList<AccountRecord> accounts;
    QString error;
    // The list is read again at each click, so the count and the duplicate test below see accounts
    // stored since the form opened.
    if (!Tables::ListAccounts(m_db, &accounts, &error)) {
        MessageBox(QStringLiteral("新用户添加失败：") + error, Mb::Ok | Mb::Exclamation, QStringLiteral("提示"));
        return;
    }
    // The new account is not in the list yet, hence >= and not >: with a limit of 4, three stored
    // accounts let a fourth in, and four refuse a fifth.
    if (accounts.size() >= MaxUserAccounts) {
        MessageBox(QStringLiteral("为了防止他人随意注册进入您的系统软件，本系统最多支持4个用户。"), Mb::Ok,
                   QStringLiteral("提示"));
        return;
    }
    for (const AccountRecord &account : accounts) {
        // A name may repeat as long as the passwords differ, because the login tries the typed
        // password against the accounts of that name. Two accounts equal in both could not be told
        // apart there.
        if (account.用户名 == name && PasswordMatches(password, account.密码)) {
            MessageBox(QStringLiteral("数据库中已存在相同用户名和密码，添加失败。"), Mb::Ok | Mb::Exclamation,
                       QStringLiteral("提示"));
            return;
        }
    }

    AccountRecord account;
    // The number is kept as text, so it is converted for the sum and back again: 7 gives 8.
    account.编号 = Convert::ToText(Convert::ToNumber(Session().lastUserNumber) + 1);
    account.用户名 = name;
    account.密码 = HashPassword(password);
    account.权限 = RoleDoctor;
    // An empty hash means that hashing failed; the else then keeps the row from being written
    // without a password. A successful store clears the text, since the test below takes an empty
    // one for success.
    if (account.密码.isEmpty())
        error = QStringLiteral("无法生成密码摘要");
    else if (Tables::AddUserAccount(m_db, account, &error))
        error.clear();
    if (!error.isEmpty()) {
        MessageBox(QStringLiteral("新用户添加失败：") + error, Mb::Ok | Mb::Exclamation, QStringLiteral("提示"));
        return;
    }

    MessageBox(QStringLiteral("新用户添加成功，谢谢您的使用"), Mb::Ok | Mb::Exclamation, QStringLiteral("温馨提示"));
    Destroy();
    emit accountAdded();
}

void AddUserWindow::OnCancelClicked()
{
    Destroy();
}
