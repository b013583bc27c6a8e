/*
 * Changes the name and password of one account, whose number is fixed when the window is
 * constructed. OnCreated reads the account and keeps its stored password; OnOkClicked checks the
 * typed old password against that copy, hashes the new one and writes name and hash in one call. A
 * failed check or write leaves the form open with a message.
 */
#include "app/edituserwindow.h"

#include "app/accountforms.h"
#include "app/password.h"
#include "session/session.h"
#include "session/windowdb.h"
#include "tables/accounts.h"
#include "ui/controls.h"
#include "ui/messagebox.h"

#include <QPushButton>

EditUserWindow::EditUserWindow(const QString &userNumber, QWidget *parent) : Window(parent), m_userNumber(userNumber)
{
    SetCaption(QStringLiteral(" 用户名及密码修改"));
    // Wider than the other account forms to make room for the hint, which ends at 252 + 164 = 416.
    resize(420, 204);
    AccountForm::AddCaption(this, QStringLiteral("用户名："), 0);
    m_name = AccountForm::AddBox(this, QStringLiteral("编辑框用户名"), 0, false);
    AccountForm::AddCaption(this, QStringLiteral("旧密码："), 1);
    m_oldPassword = AccountForm::AddBox(this, QStringLiteral("编辑框旧密码"), 1, true);
    AccountForm::AddCaption(this, QStringLiteral("新密码："), 2);
    m_newPassword = AccountForm::AddBox(this, QStringLiteral("编辑框新密码"), 2, true);
    AccountForm::AddCaption(this, QStringLiteral("再输一遍："), 3);
    m_repeat = AccountForm::AddBox(this, QStringLiteral("编辑框再输一遍"), 3, true);

    // Beside the old password: the account still has the password it was delivered with.
    m_hint = new TransparentLabel(QStringLiteral("透明标签6"), QStringLiteral("此用户仍在使用初始密码，\n请尽快修改。"),
                                  this);
    // The 18 repeats Top of accountforms.cpp, which cannot be reached from here, so the two must
    // change together. The label runs from 46 to 82 and the old password's box from 52 to 76: both
    // have their middle at 64. The boxes end at 96 + 150 = 246, just left of the hint.
    m_hint->setGeometry(252, 18 + AccountForm::RowHeight - 6, 164, 36);
    QPalette palette = m_hint->palette();
    palette.setColor(QPalette::WindowText, QColor(0xb0, 0x3a, 0x2e));
    m_hint->setPalette(palette);
    m_hint->setVisible(false);

    // Holds the number without showing it; saving uses m_userNumber and not the text of this box.
    m_number = new EditBox(QStringLiteral("编辑框编号"), this);
    m_number->setVisible(false);
    m_ok = AccountForm::AddButton(this, QStringLiteral("按钮确定"), QStringLiteral("确 定"), 90, 4);
    m_cancel = AccountForm::AddButton(this, QStringLiteral("按钮2"), QStringLiteral("取 消"), 190, 4);
    connect(m_ok, &QPushButton::clicked, this, &EditUserWindow::OnOkClicked);
    connect(m_cancel, &QPushButton::clicked, this, &EditUserWindow::OnCancelClicked);
}

void EditUserWindow::OnCreated()
{
    m_number->SetText(m_userNumber);
    ConnectWindowDatabase(m_db);
    AccountRecord account;
    bool found = false;
    QString error;
    if (!Tables::FindUserAccount(m_db, m_userNumber, &account, &found, &error)) {
        // An empty stored password would be compared with the old one typed: the form does not open.
        MessageBox(QStringLiteral("读取用户资料失败：") + error, Mb::Ok | Mb::Exclamation, QStringLiteral("提示"));
        Destroy();
        return;
    }
    m_name->SetText(account.用户名);
    m_storedPassword = account.密码;
    Session().editedUserStoredPassword = account.密码;
    // No flag in the account is needed for the hint: the initial password is tested against the
    // stored one just as a typed password would be.
    m_hint->setVisible(PasswordMatches(InitialPassword(), account.密码));
}

void EditUserWindow::OnOkClicked()
{
    // All four boxes are required, so a change of name alone also needs a new password typed
    // twice. It may be the old one again, as nothing compares the two.
    if (m_name->Text().isEmpty() || m_oldPassword->Text().isEmpty() || m_newPassword->Text().isEmpty() ||
        m_repeat->Text().isEmpty()) {
        MessageBox(QStringLiteral("修改失败，请正确填写各项目。"), Mb::Ok | Mb::Exclamation, QStringLiteral("提示"));
        return;
    }
    if (!PasswordMatches(m_oldPassword->Text(), m_storedPassword)) {
        MessageBox(QStringLiteral("修改失败，您输入的旧密码有误。"), Mb::Ok | Mb::Exclamation, QStringLiteral("提示"));
        return;
    }
    if (m_newPassword->Text() != m_repeat->Text()) {
        MessageBox(QStringLiteral("修改失败，两次密码输入不一致。"), Mb::Ok | Mb::Exclamation, QStringLiteral("提示"));
        return;
    }
    const QString stored = HashPassword(m_newPassword->Text());
    QString error;
    if (stored.isEmpty())
        error = QStringLiteral("无法生成密码摘要");
    // The empty hash is tested first, so RenameUserAccount is not called after failed hashing and
    // the account keeps its old name and password.
    if (stored.isEmpty() || !Tables::RenameUserAccount(m_db, m_userNumber, m_name->Text(), stored, &error)) {
        MessageBox(QStringLiteral("修改失败：") + error, Mb::Ok | Mb::Exclamation, QStringLiteral("提示"));
        return;
    }
    MessageBox(QStringLiteral("修改成功，再次登录时请使用新的用户名及密码。"), Mb::Ok, QStringLiteral("提示信息"));
    Destroy();
}

void EditUserWindow::OnCancelClicked()
{
    Destroy();
}
