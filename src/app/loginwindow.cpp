/*
 * Lets the user choose an account name and type its password, and on a match writes the name, role
 * and login flag into the session. OnCreated opens the connection and fills the list of names. The
 * login button, or Enter in the password box by way of the event filter, then reads the accounts
 * of the chosen name and tries the password against them. A match closes the window, while a wrong
 * password leaves it open for another try.
 */
#include "app/loginwindow.h"

#include "app/mainwindow.h"
#include "app/password.h"
#include "app/pictures.h"
#include "session/session.h"
#include "tables/accounts.h"
#include "text/text.h"
#include "ui/controls.h"
#include "ui/messagebox.h"

#include <QKeyEvent>

namespace {

const QColor Ink(0x1f, 0x5f, 0x4a);

TransparentLabel *AddLabel(QWidget *parent, const QString &name, const QString &text, const QRect &place, int pixelSize,
                           bool bold, Qt::Alignment alignment)
{
    auto *label = new TransparentLabel(name, text, parent);
    label->setGeometry(place);
    SetLabelLook(label, pixelSize, bold, Ink, alignment);
    return label;
}

PictureButton *AddButton(QWidget *parent, const QString &name, const QString &caption, const QRect &place)
{
    auto *button = new PictureButton(name, caption, QIcon(), parent);
    button->setGeometry(place);
    button->setCursor(Qt::PointingHandCursor);
    // The order of the rules matters: a pressed button is usually hovered as well, and of two
    // rules that fit equally the later one wins. The focus rule comes last and changes the border
    // alone.
    button->setStyleSheet(
        QStringLiteral("QToolButton { color: white; background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #5dae88,"
                       " stop:1 #3b8a66); border: 1px solid #2f7253; border-radius: 4px; }"
                       "QToolButton:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #6fc09a,"
                       " stop:1 #459973); }"
                       "QToolButton:pressed { background: #2f7253; }"
                       "QToolButton:focus { border: 1px solid #14402c; }"));
    return button;
}

} // namespace

LoginWindow::LoginWindow(QWidget *parent) : Window(parent)
{
    // A window without a border: it closes only through its buttons or a successful login.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("青穗堂门诊管理系统"));
    // The size is fixed because the controls have fixed places and the background picture is made
    // for exactly 300 by 200; the figures below must change with it.
    setFixedSize(300, 200);

    // Parent of the labels, boxes and buttons, so they appear on top of the picture and their
    // places count from its corner.
    auto *background = new QLabel(this);
    NameControl(background, QStringLiteral("图片框1"));
    background->setGeometry(0, 0, 300, 200);
    background->setPixmap(LoginBackgroundPicture(QSize(300, 200)));

    AddLabel(background, QStringLiteral("透明标签3"), QStringLiteral("门诊业务管理系统"), QRect(32, 32, 224, 32), 22,
             true, Qt::AlignCenter);
    AddLabel(background, QStringLiteral("透明标签1"), QStringLiteral("用户名："), QRect(98, 92, 56, 16), 12, false,
             Qt::AlignLeft | Qt::AlignVCenter);
    AddLabel(background, QStringLiteral("透明标签2"), QStringLiteral("密  码："), QRect(98, 127, 56, 16), 12, false,
             Qt::AlignLeft | Qt::AlignVCenter);

    m_names = new ComboBox(QStringLiteral("组合框1"), background, ComboType::FixedList);
    m_names->setGeometry(146, 88, 120, 22);
    connect(m_names, &ComboBox::selected, this, &LoginWindow::OnUserSelected);

    m_password = new EditBox(QStringLiteral("编辑框密码"), background);
    m_password->SetInputMode(InputMode::Password);
    m_password->setGeometry(146, 124, 120, 24);
    // Lets eventFilter see the keys of the box before the box itself handles them.
    m_password->installEventFilter(this);

    m_login = AddButton(background, QStringLiteral("超级按钮登录"), QStringLiteral("登  录"), QRect(114, 159, 64, 24));
    m_cancel = AddButton(background, QStringLiteral("超级按钮取消"), QStringLiteral("取 消"), QRect(194, 159, 64, 24));
    connect(m_login, &QToolButton::clicked, this, &LoginWindow::OnLoginClicked);
    connect(m_cancel, &QToolButton::clicked, this, &LoginWindow::OnCancelClicked);

    // Each call continues from the control where the one before ended, which makes one chain:
    // names, password, login, cancel.
    setTabOrder(m_names, m_password);
    setTabOrder(m_password, m_login);
    setTabOrder(m_login, m_cancel);
}

void LoginWindow::OnCreated()
{
    m_connection.Connect(RunDirectory() + QStringLiteral("/") + DatabaseFileName, Session().databasePassword);

    QList<AccountRecord> accounts;
    QString error;
    if (!Tables::ListAccounts(m_connection, &accounts, &error)) {
        // Without the user names nobody can log in here.
        ReportReadFailure(QStringLiteral("用户列表"), error);
        Destroy();
        return;
    }
    // The numbers run from 1 in list order, but the login looks accounts up by the text shown. A
    // name shared by two accounts is therefore listed twice, and either entry works for both
    // passwords.
    for (int i = 0; i < accounts.size(); ++i)
        m_names->AddItem(accounts[i].用户名, i + 1);

    // With the first name chosen and the focus in the password box, the user can start typing at
    // once.
    m_names->SetSelectedIndex(0);
    SetFocus(m_password);
}

// A password typed for one user is not kept for the next one chosen.
void LoginWindow::OnUserSelected()
{
    m_password->SetText(QString());
    SetFocus(m_password);
}

// Return on the main keys and Enter on the keypad are different key codes in Qt, so both are
// accepted.
bool LoginWindow::OnPasswordKeyPressed(int key)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    OnLoginClicked();
    return true;
}

// Returning true stops the event here, so the password box does not receive an Enter that was used
// for the login. Other keys and other watched objects go on to the base class.
bool LoginWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_password && event->type() == QEvent::KeyPress &&
        OnPasswordKeyPressed(static_cast<QKeyEvent *>(event)->key()))
        return true;
    return Window::eventFilter(watched, event);
}

void LoginWindow::OnLoginClicked()
{
    const QString name = m_names->Text();
    const QString typed = m_password->Text();
    QList<AccountRecord> accounts;
    QString error;
    if (!Tables::FindAccountsByName(m_connection, name, &accounts, &error)) {
        // Not a wrong password: nothing was compared, and whoever is logged in stays so.
        ReportReadFailure(QStringLiteral("用户资料"), error);
        return;
    }
    // Several accounts can share a name with different passwords. The first one that matches
    // decides the role, so one name may log in under different roles.
    for (const AccountRecord &account : accounts) {
        if (PasswordMatches(typed, account.密码)) {
            SessionState &session = Session();
            session.currentUserName = name;
            // The value 1 is what the test after a failed login compares with to tell whether
            // somebody is logged in.
            session.loggedIn = 1;
            session.currentRole = account.权限;
            // Without a main window there is no logout control to show, and the login still
            // succeeds.
            if (MainWindow *main = MainWindow::Instance())
                main->SetLogoutVisible(true);
            Destroy();
            return;
        }
    }

    MessageBox(QStringLiteral("您输入的密码有误，登录失败！"), Mb::Ok | Mb::Exclamation, QStringLiteral("错误提示"));
    // A user already logged in (the window came from 更改用户) stays logged in as before.
    SessionState &session = Session();
    // With nobody logged in, name and role are both emptied so that neither stays behind without a
    // login.
    if (session.loggedIn != 1) {
        session.currentUserName.clear();
        session.currentRole.clear();
    }
}

// Leaves the session untouched, so a user who was logged in before remains so.
void LoginWindow::OnCancelClicked()
{
    Destroy();
}
