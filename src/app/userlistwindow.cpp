/*
 * Lists the user accounts in a grid and opens the windows that add, modify and delete them. The
 * constructor only lays out and wires the controls; OnCreated connects the database and fills the
 * grid, and runs again after an account is added or deleted. Grid row n stands for entry n - 1 of
 * m_accounts, since row 0 holds the headings. Moving the cursor records the account number of the
 * row, and that recorded number is what modifying and deleting work with.
 */
#include "app/userlistwindow.h"

#include "app/adduserwindow.h"
#include "app/deleteuserwindow.h"
#include "app/edituserwindow.h"
#include "app/mainwindow.h"
#include "session/session.h"
#include "session/windowdb.h"
#include "tables/accounts.h"
#include "text/text.h"
#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/messagebox.h"

#include <QPainter>

namespace {

constexpr int NameColumn = 1;
constexpr int RoleColumn = 2;
constexpr int IdColumn = 3;

enum class AccountPicture { Add, Modify, Delete };

QIcon Picture(AccountPicture kind)
{
    QPixmap pixmap(24, 24);
    // A new pixmap has undefined contents; without the fill, the corners outside the disc could
    // show anything.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colour = kind == AccountPicture::Add      ? QColor(0x2e, 0x8b, 0x3a)
                          : kind == AccountPicture::Modify ? QColor(0x2f, 0x6f, 0xb0)
                                                           : QColor(0xc0, 0x30, 0x30);
    // The disc is drawn without an outline; the white pen set afterwards draws the sign on top of
    // it.
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(1, 1, 22, 22);
    p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
    switch (kind) {
    case AccountPicture::Add:
        p.drawLine(12, 6, 12, 18);
        p.drawLine(6, 12, 18, 12);
        break;
    case AccountPicture::Modify:
        p.drawLine(7, 17, 17, 7);
        p.drawLine(6, 18, 9, 18);
        break;
    case AccountPicture::Delete:
        p.drawLine(8, 8, 16, 16);
        p.drawLine(16, 8, 8, 16);
        break;
    }
    return QIcon(pixmap);
}

PictureButton *AddButton(QWidget *parent, const QString &name, const QString &caption, AccountPicture kind, int x)
{
    auto *button = new PictureButton(name, caption, Picture(kind), parent);
    // The callers pass x as 12, 113 and 214: steps of 101, which leave 9 pixels between buttons 92
    // wide.
    button->setGeometry(x, 222, 92, 32);
    button->setIconSize(QSize(22, 22));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

UserListWindow::UserListWindow(QWidget *parent) : Window(parent)
{
    SetCaption(QString());
    resize(318, 266);

    m_grid = new Grid(QStringLiteral("高级表格1"), this);
    m_grid->setGeometry(6, 6, 306, 206);
    m_add = AddButton(this, QStringLiteral("超级按钮1"), QStringLiteral("添 加"), AccountPicture::Add, 12);
    m_modify = AddButton(this, QStringLiteral("超级按钮2"), QStringLiteral("修 改"), AccountPicture::Modify, 113);
    m_delete = AddButton(this, QStringLiteral("超级按钮3"), QStringLiteral("删 除"), AccountPicture::Delete, 214);
    m_selected = new EditBox(QStringLiteral("编辑框1"), this);
    // Never shown; it mirrors m_selectedUserNumber as text.
    m_selected->setVisible(false);

    connect(m_grid, &Grid::cursorMoved, this, &UserListWindow::OnGridCursorMoved);
    connect(m_add, &PictureButton::clicked, this, &UserListWindow::OnAddClicked);
    connect(m_modify, &PictureButton::clicked, this, &UserListWindow::OnModifyClicked);
    connect(m_delete, &PictureButton::clicked, this, &UserListWindow::OnDeleteClicked);
}

// Has to stay repeatable, as the add and delete windows trigger it through their signals to
// refresh the list.
void UserListWindow::OnCreated()
{
    ConnectWindowDatabase(m_db);
    m_grid->SetColumnCount(4);
    m_grid->SetCell(0, 0, QStringLiteral("编号"));
    m_grid->SetCell(0, NameColumn, QStringLiteral("用户名"));
    m_grid->SetCell(0, RoleColumn, QStringLiteral("级别"));
    m_grid->SetCell(0, IdColumn, QStringLiteral("ID"));
    m_grid->SetColumnWidth(0, 60);
    m_grid->SetColumnWidth(NameColumn, 150);
    m_grid->SetColumnWidth(RoleColumn, 80);
    // Zero width keeps the account number in the grid without showing it.
    m_grid->SetColumnWidth(IdColumn, 0);
    m_grid->SetAlignment(0, 0, 0, IdColumn, Align::Centre);
    FillUserGrid();
}

void UserListWindow::FillUserGrid()
{
    QList<AccountRecord> accounts;
    QString error;
    if (!Tables::ListAccounts(m_db, &accounts, &error)) {
        // The kept list and the grid are emptied together, leaving the heading row.
        // OnGridCursorMoved then finds no account for a row, so one from an earlier reading cannot
        // be picked.
        m_accounts.clear();
        m_grid->SetRowCount(1);
        MessageBox(QStringLiteral("读取用户列表失败：") + error, Mb::Ok | Mb::Exclamation, QStringLiteral("提示"));
        return;
    }
    m_accounts = accounts;
    // The list needs no password.
    for (AccountRecord &account : m_accounts)
        account.密码.clear();
    const int count = int(accounts.size());
    // One row more than there are accounts, for the headings: 5 accounts give 6 rows, numbered 0
    // to 5.
    m_grid->SetRowCount(count + 1);
    for (int i = 1; i <= count; ++i) {
        const AccountRecord &account = accounts[i - 1];
        m_grid->SetCell(i, 0, Convert::ToText(i));
        m_grid->SetCell(i, NameColumn, account.用户名);
        m_grid->SetCell(i, RoleColumn, account.权限);
        m_grid->SetCell(i, IdColumn, account.编号);
    }
}

void UserListWindow::OnGridCursorMoved(int row)
{
    // The account of the row, as read; the hidden column only shows its number.
    if (row <= 0 || row > m_accounts.size())
        return;
    // Reached only for a row with an account; a move to the heading row returns above and leaves
    // the earlier selection standing.
    m_selectedUserNumber = m_accounts[row - 1].编号;
    m_selected->SetText(m_selectedUserNumber);
}

void UserListWindow::OnAddClicked()
{
    // The login check comes first, and the administrator check runs only when it passes.
    if (!MainWindow::RequireLogin() || !MainWindow::RequireAdministrator())
        return;
    AddUserWindow add;
    // Connected before Load, so that an account added while the window is open refreshes this
    // list.
    connect(&add, &AddUserWindow::accountAdded, this, &UserListWindow::OnCreated);
    // The window lives on this function's stack and is destroyed on return, so Load must not come
    // back before the user is done with it.
    Window::Load(&add);
}

void UserListWindow::OnModifyClicked()
{
    // The number stays empty until the cursor has first moved onto an account's row.
    if (m_selectedUserNumber.isEmpty()) {
        MessageBox(QStringLiteral("请先选择您要修改的用户再点击修改按钮"), Mb::Ok | Mb::Exclamation,
                   QStringLiteral("温馨提示"));
        return;
    }
    Window::Load<EditUserWindow>(m_selectedUserNumber);
}

void UserListWindow::OnDeleteClicked()
{
    // The name shown is that of the row under the cursor; the deletion acts on the selection.
    const int row = m_grid->CursorRow();
    // The heading row, or a row past the end of the list, gives an empty name instead of an index
    // outside m_accounts.
    const QString shownName = row > 0 && row <= m_accounts.size() ? m_accounts[row - 1].用户名 : QString();
    DeleteUserWindow remove(m_selectedUserNumber, shownName);
    connect(&remove, &DeleteUserWindow::accountDeleted, this, &UserListWindow::OnCreated);
    Window::Load(&remove);
}
