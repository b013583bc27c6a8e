/*
 * Builds the main window and runs the program's frame. The constructor makes the picture box,
 * labels, toolbar and menus; OnCreated then checks for a second copy, fills the session, opens the
 * database and shows the institution's details. Menu items and toolbar buttons lead to handlers
 * that load other windows, many of them behind RequireLogin. Login state and role live in the
 * shared Session(), which OnLogoutClicked clears. Resizes of the client area arrive through
 * eventFilter and are laid out by OnSizeChanged. OnCreated has to run before the handlers that use
 * m_connection, since it is opened there.
 */
#include "app/mainwindow.h"

#include "app/contactphonewindow.h"
#include "app/databasebackup.h"
#include "app/institutionnamewindow.h"
#include "app/loginwindow.h"
#include "app/pictures.h"
#include "app/processes.h"
#include "app/restorewindow.h"
#include "app/skinpickerwindow.h"
#include "app/skins.h"
#include "app/startup.h"
#include "app/userlistwindow.h"
#include "clinic/arrearsledgerwindow.h"
#include "clinic/patientregistrywindow.h"
#include "clinic/picklisteditor.h"
#include "clinic/receptionwindow.h"
#include "clinic/schemerosterwindow.h"
#include "clinic/visitquerywindow.h"
#include "pharmacy/drugdictionarywindow.h"
#include "pharmacy/lowstockwindow.h"
#include "pharmacy/stockinquerywindow.h"
#include "pharmacy/stockinwindow.h"
#include "pharmacy/stockwindow.h"
#include "pharmacy/supplierwindow.h"
#include "session/helpwindow.h"
#include "session/session.h"
#include "tables/onerow.h"
#include "ui/app.h"
#include "ui/controls.h"
#include "ui/messagebox.h"
#include "ui/window.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFontMetrics>
#include <QMenuBar>
#include <QPainter>

namespace {

// Set by the constructor and cleared by the destructor. Instance hands it out, so callers must
// allow for null before and after the window's life.
MainWindow *g_instance = nullptr;

// The static is built on first use, and returning it by reference lets SetBrowserHook swap it in
// place. While the hook is empty, OnAboutMenu uses the system's browser.
MainWindow::BrowserHook &Browser()
{
    static MainWindow::BrowserHook hook;
    return hook;
}

const QColor TitleInk(0x1f, 0x5f, 0x4a);

// 图片框1: the background, drawn for the size it has.
class PictureBox : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The cached picture is null at first, with size 0 x 0, so the first paint draws it. Later
        // paints reuse it until the widget's size changes, which saves redrawing the gradients and
        // the grain.
        if (m_picture.size() != size())
            m_picture = MainBackgroundPicture(size());
        QPainter(this).drawPixmap(0, 0, m_picture);
    }

private:
    QPixmap m_picture;
};

// The institution's name in the largest size up to 50 pixels that fits the label's width.
void FitName(QLabel *label)
{
    QFont font = label->font();
    int size = 50;
    // Tries 50, 48, 46 and so on and stops at the first size that fits. If not even 18 fits, the
    // loop ends with size at 16, which is used without measuring, so a very long name can still
    // overrun.
    for (; size > 16; size -= 2) {
        font.setPixelSize(size);
        // The 16 pixels matter after OnSizeChanged, which makes the label as wide as the client
        // while its left edge stays at x = 8. Centred text of width w - 16 then runs from 16 to w
        // and still ends inside the window.
        if (QFontMetrics(font).horizontalAdvance(label->text()) <= label->width() - 16)
            break;
    }
    font.setPixelSize(size);
    label->setFont(font);
}

} // namespace

// Neither build step needs the session or the database. The texts that depend on them are left
// empty here and filled in by OnCreated.
MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    g_instance = this;
    setObjectName(QStringLiteral("MainWindow"));
    // The form: 1024 x 768 at the top left, resizable, caption set at start-up.
    setGeometry(0, 0, 1024, 768);
    BuildClientArea();
    BuildMenus();
}

MainWindow::~MainWindow()
{
    // A newer window may have taken over g_instance, so only the window it points to resets it.
    if (g_instance == this)
        g_instance = nullptr;
}

MainWindow *MainWindow::Instance()
{
    return g_instance;
}

void MainWindow::BuildClientArea()
{
    m_client = new QWidget(this);
    // OnSizeChanged uses the picture box and the labels without testing for null, so they must all
    // exist before the first resize of m_client is delivered.
    m_client->installEventFilter(this);
    setCentralWidget(m_client);

    // The buttons and labels below are children of the picture box, so they are drawn over the
    // background and share its coordinates.
    m_pictureBox = new PictureBox(m_client);
    NameControl(m_pictureBox, QStringLiteral("图片框1"));
    m_pictureBox->setGeometry(0, 0, 1024, 748);

    // Buttons and captions have fixed places that OnSizeChanged leaves alone. The captions end at
    // y = 67 + 24 = 91, just inside the 96-pixel band that MainBackgroundPicture paints at the
    // top.
    AddToolbarButton(QStringLiteral("超级按钮药品字典"), QStringLiteral("透明标签2"), QStringLiteral("药品字典"),
                     int(ToolbarPicture::DrugDictionary), QRect(10, 11, 55, 55), QRect(8, 67, 56, 24),
                     &MainWindow::OnDrugDictionaryButton);
    AddToolbarButton(QStringLiteral("超级按钮记录查询"), QStringLiteral("透明标签3"), QStringLiteral("电子记账簿"),
                     int(ToolbarPicture::ArrearsLedger), QRect(86, 16, 50, 50), QRect(82, 67, 60, 24),
                     &MainWindow::OnArrearsLedgerButton);
    AddToolbarButton(QStringLiteral("超级按钮新纪录查询"), QStringLiteral("透明标签6"), QStringLiteral("记录查询"),
                     int(ToolbarPicture::VisitQuery), QRect(157, 11, 52, 55), QRect(155, 67, 56, 24),
                     &MainWindow::OnVisitQueryButton);
    AddToolbarButton(QStringLiteral("超级按钮接诊"), QStringLiteral("透明标签5"), QStringLiteral("患者接诊"),
                     int(ToolbarPicture::Reception), QRect(230, 13, 53, 53), QRect(229, 67, 56, 24),
                     &MainWindow::OnReceptionButton);
    AddToolbarButton(QStringLiteral("超级按钮药品入库"), QStringLiteral("透明标签9"), QStringLiteral("药品入库"),
                     int(ToolbarPicture::StockIn), QRect(304, 18, 48, 48), QRect(302, 67, 56, 24),
                     &MainWindow::OnStockInButton);
    AddToolbarButton(QStringLiteral("超级按钮缺药报警"), QStringLiteral("透明标签10"), QStringLiteral("缺药报警"),
                     int(ToolbarPicture::LowStock), QRect(374, 14, 52, 52), QRect(374, 67, 56, 24),
                     &MainWindow::OnLowStockButton);

    m_logoutLabel = new TransparentLabel(QStringLiteral("透明标签4"), QStringLiteral("退出登录"), m_pictureBox);
    m_logoutLabel->setGeometry(944, 8, 64, 16);
    // Left-aligned: at 95 % of the width the label reaches past the right edge of the window.
    SetLabelLook(m_logoutLabel, 12, false, QColor(0xb0, 0x3a, 0x2e), Qt::AlignLeft | Qt::AlignVCenter);
    m_logoutLabel->setCursor(Qt::PointingHandCursor);
    m_logoutLabel->setVisible(false);
    connect(m_logoutLabel, &TransparentLabel::leftPressed, this, &MainWindow::OnLogoutClicked);

    m_nameLabel = new TransparentLabel(QStringLiteral("透明名称"), QString(), m_pictureBox);
    // The name's box ends at y = 317 + 104 = 421 and the phone begins at 449; the background
    // picture draws its thin rule at 432, between them. Moving one of the three means checking the
    // other two.
    m_nameLabel->setGeometry(8, 317, 1008, 104);
    SetLabelLook(m_nameLabel, 50, true, TitleInk, Qt::AlignCenter);

    m_phoneLabel = new TransparentLabel(QStringLiteral("透明电话"), QString(), m_pictureBox);
    m_phoneLabel->setGeometry(448, 449, 544, 64);
    SetLabelLook(m_phoneLabel, 22, false, QColor(0x2d, 0x6e, 0x5a), Qt::AlignLeft | Qt::AlignVCenter);

    m_bottomLabel = new TransparentLabel(QStringLiteral("透明标签11"), QString(), m_pictureBox);
    m_bottomLabel->setGeometry(16, 665, 464, 47);
    SetLabelLook(m_bottomLabel, 12, false, QColor(0x4a, 0x6b, 0x60), Qt::AlignLeft | Qt::AlignTop);
    m_bottomLabel->setWordWrap(true);
}

void MainWindow::AddToolbarButton(const QString &name, const QString &labelName, const QString &caption,
                                  int pictureKind, const QRect &place, const QRect &labelPlace,
                                  void (MainWindow::*handler)())
{
    // The kind travels as an int and is cast back to ToolbarPicture here, so callers must pass one
    // of its values.
    const QPixmap picture = ToolbarButtonPicture(ToolbarPicture(pictureKind), place.size());
    auto *button = new PictureButton(name, QString(), QIcon(picture), m_pictureBox);
    button->setGeometry(place);
    // The picture is drawn at the full button size but shown 4 pixels smaller each way: 55 x 55
    // becomes 51 x 51, which leaves a margin inside the button's frame.
    button->setIconSize(place.size() - QSize(4, 4));
    button->setAutoRaise(true);
    button->setToolTip(caption);
    // A screen reader says what the button does, not its internal name.
    button->setAccessibleName(caption);
    button->setCursor(Qt::PointingHandCursor);
    connect(button, &QToolButton::clicked, this, handler);

    // The caption is a separate label without a connection of its own; only the button above calls
    // the handler.
    auto *label = new TransparentLabel(labelName, caption, m_pictureBox);
    label->setGeometry(labelPlace);
    SetLabelLook(label, 12, false, TitleInk, Qt::AlignHCenter | Qt::AlignTop);
}

QAction *MainWindow::AddItem(QMenu *menu, const QString &caption, void (MainWindow::*handler)())
{
    QAction *action = menu->addAction(caption);
    // The caption doubles as the object name, so rewording a menu item also changes the name by
    // which findChild can reach it.
    action->setObjectName(caption);
    connect(action, &QAction::triggered, this, handler);
    return action;
}

void MainWindow::BuildMenus()
{
    QMenuBar *bar = menuBar();
    auto addMenu = [bar](const QString &title) {
        QMenu *menu = bar->addMenu(title);
        menu->setObjectName(title);
        return menu;
    };

    QMenu *settings = addMenu(QStringLiteral("[A] 基本设置"));
    AddItem(settings, QStringLiteral("设置机构名称"), &MainWindow::OnInstitutionNameMenu);
    AddItem(settings, QStringLiteral("设置联系电话"), &MainWindow::OnContactPhoneMenu);
    AddItem(settings, QStringLiteral("用户名及密码管理"), &MainWindow::OnUserAccountsMenu);
    AddItem(settings, QStringLiteral("更改用户"), &MainWindow::OnChangeUserMenu);
    AddItem(settings, QStringLiteral("退出"), &MainWindow::OnExitMenu);

    QMenu *business = addMenu(QStringLiteral("[B] 业务管理"));
    AddItem(business, QStringLiteral("患者接诊"), &MainWindow::OnReceptionMenu);
    AddItem(business, QStringLiteral("药品入库"), &MainWindow::OnStockInMenu);
    AddItem(business, QStringLiteral("患者还款"), &MainWindow::OnRepaymentMenu);

    QMenu *queries = addMenu(QStringLiteral("[C] 统计查询"));
    AddItem(queries, QStringLiteral("门诊登记查询"), &MainWindow::OnVisitQueryMenu);
    AddItem(queries, QStringLiteral("入库记录查询"), &MainWindow::OnStockInQueryMenu);
    AddItem(queries, QStringLiteral("药品库存统计"), &MainWindow::OnStockMenu);

    QMenu *data = addMenu(QStringLiteral("[D]基础数据"));
    AddItem(data, QStringLiteral("药品供货商管理"), &MainWindow::OnSupplierMenu);
    AddItem(data, QStringLiteral("常用用法管理"), &MainWindow::OnUsageListMenu);
    AddItem(data, QStringLiteral("常用剂量单位管理"), &MainWindow::OnDoseUnitListMenu);
    AddItem(data, QStringLiteral("药品字典维护"), &MainWindow::OnDrugDictionaryMenu);
    AddItem(data, QStringLiteral("患者资料库"), &MainWindow::OnPatientRegistryMenu);
    AddItem(data, QStringLiteral("参合信息"), &MainWindow::OnSchemeRosterMenu);

    QMenu *help = addMenu(QStringLiteral("[E]使用帮助"));
    AddItem(help, QStringLiteral("帮助信息"), &MainWindow::OnHelpMenu);
    AddItem(help, QStringLiteral("关于青穗堂"), &MainWindow::OnAboutMenu);

    QMenu *tools = addMenu(QStringLiteral("[F]辅助功能"));
    AddItem(tools, QStringLiteral("选择皮肤"), &MainWindow::OnSkinMenu);
    AddItem(tools, QStringLiteral("数据备份"), &MainWindow::OnBackupMenu);
    AddItem(tools, QStringLiteral("恢复数据"), &MainWindow::OnRestoreMenu);
}

// ---- start-up

int MainWindow::CountRunningCopies()
{
    int copies = 0;
    for (const QString &name : RunningProcesses()) {
        if (name.compare(ProgramFileName, Qt::CaseInsensitive) == 0)
            ++copies;
    }
    return copies;
}

void MainWindow::OnCreated()
{
    // This process is in the count too, so 1 is normal and 2 means that another copy was already
    // running. The test comes first so that a second copy never opens the database.
    if (CountRunningCopies() > 1) {
        MessageBox(QStringLiteral("青穗堂社区门诊管理系统已经开启，请勿重复打开。"), Mb::Ok | Mb::Exclamation,
                   QStringLiteral("提示"));
        App::Exit(0);
        return;
    }

    // The session has to be filled before the steps below: OpenDatabaseAtStartup takes the
    // password from it, and the bottom line takes the product title.
    SessionState &session = Session();
    session.databasePassword = DatabasePassword();
    session.productTitle = ProductTitle;
    // The role is administrator although nobody is logged in yet, so RequireAdministrator would
    // pass on its own at this point. Handlers must therefore ask RequireLogin first.
    session.currentRole = RoleAdministrator;
    session.loggedIn = 0;
    // Gives 1 only when both sides match; a screen of 1280 x 768 gives 0.
    session.screenIs1024x768 = Screen::Width() == 1024 && Screen::Height() == 768 ? 1 : 0;

    // Running on without the database would show empty windows and lose every write: stop here instead.
    const QString path = DatabasePath();
    QString notice;
    // Two separate answers come back: a non-empty result means the database cannot be used and
    // ends the program, while a notice is only shown and start-up goes on.
    const QString problem = OpenDatabaseAtStartup(m_connection, path, session.databasePassword, &notice);
    if (!problem.isEmpty()) {
        MessageBox(QStringLiteral("无法打开数据库文件，门诊管理系统将退出。\n") + problem, Mb::Ok | Mb::Exclamation,
                   QStringLiteral("错误提示"));
        App::Exit(1);
        return;
    }
    // The file opens, yet the user is to know something of it (visit numbers held twice).
    if (!notice.isEmpty())
        MessageBox(notice, Mb::Ok | Mb::Exclamation, QStringLiteral("提示"));

    // The connection is open from here on; the skin number and the institution's details are both
    // read through it.
    ApplySavedSkin();

    LoadInstitutionInfo();
    m_bottomLabel->setText(session.productTitle + BottomLineContactText);
    SetLogoutVisible(false);
}

void MainWindow::ApplySavedSkin()
{
    // Starts at 0, which stands for no skin, so a read that fails without writing a number has the
    // same effect as none chosen.
    qint64 number = 0;
    // A skin that cannot be read is no reason to stop or to trouble the user: the windows keep the system's
    // look, as with no skin chosen.
    (void)Tables::ReadSavedSkinNumber(m_connection, &number, nullptr);
    Session().savedSkinNumber = int(number);
    if (number > 0)
        ApplySkin(int(number));
}

void MainWindow::LoadInstitutionInfo()
{
    // Both values go into the session first, and the labels and the title are then built from it.
    // After a failed read the window therefore shows whatever the session holds, together with the
    // fixed words.
    SessionState &session = Session();
    QString error;
    // The program goes on without them (they are only shown), but the user learns why they are missing.
    if (!Tables::ReadInstitutionName(m_connection, &session.institutionName, &error))
        ReportReadFailure(QStringLiteral("机构名称"), error);
    if (!Tables::ReadContactPhone(m_connection, &session.contactPhone, &error))
        ReportReadFailure(QStringLiteral("联系电话"), error);

    m_nameLabel->setText(session.institutionName + QStringLiteral("业务管理系统"));
    // Has to follow setText, because FitName measures the text the label holds at that moment.
    FitName(m_nameLabel);
    m_phoneLabel->setText(QStringLiteral("联系电话: ") + session.contactPhone);
    setWindowTitle(session.institutionName + QStringLiteral("业务管理系统"));
}

// ---- layout and closing

int MainWindow::ClientWidth() const
{
    return m_client->width();
}

int MainWindow::ClientHeight() const
{
    return m_client->height();
}

void MainWindow::OnSizeChanged()
{
    // Of the labels, only the bottom line moves vertically. At 1024 x 748 the phone goes to x =
    // 512, the logout label to int(972.8) = 972 and the bottom line to y = int(710.6) = 710.
    const int w = ClientWidth();
    const int h = ClientHeight();
    m_pictureBox->resize(w, h);
    m_nameLabel->resize(w, m_nameLabel->height());
    // The search starts again from 50, so the name can grow back when the window widens as well as
    // shrink when it narrows.
    FitName(m_nameLabel);
    m_phoneLabel->move(int(w * 0.5), m_phoneLabel->y());
    m_logoutLabel->move(int(w * 0.95), m_logoutLabel->y());
    // Only the last twentieth of the width is left for its four characters: keep them whole on narrow screens.
    QFont font = m_logoutLabel->font();
    // At a width of 1024 there are 52 pixels left, 13 for each character, capped at 12. At 800 the
    // label starts at 760, and 40 / 4 gives 10. Below 9 the size no longer shrinks, so on very
    // narrow windows the text can be cut.
    font.setPixelSize(qBound(9, (w - m_logoutLabel->x()) / 4, 12));
    m_logoutLabel->setFont(font);
    m_bottomLabel->move(m_bottomLabel->x(), int(h * 0.95));
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Qt sends Resize once the widget already has its new size, so ClientWidth and ClientHeight
    // give the new values. The event is then passed on rather than consumed, so the client widget
    // still handles it.
    if (watched == m_client && event->type() == QEvent::Resize)
        OnSizeChanged();
    return QMainWindow::eventFilter(watched, event);
}

bool MainWindow::OnCloseRequested()
{
    // Any result other than Ok counts as no and keeps the program open.
    return MessageBox(QStringLiteral("您确定要退出门诊管理系统吗？"), Mb::OkCancel | Mb::Question,
                      QStringLiteral("提示！")) == MessageResult::Ok;
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Ignoring the event is what keeps the window open; Qt closes it only when the event stays
    // accepted.
    if (OnCloseRequested())
        event->accept();
    else
        event->ignore();
}

// ---- login gate and logout

bool MainWindow::RequireLogin()
{
    if (Session().loggedIn == 1)
        return true;
    if (MessageBox(QStringLiteral("您尚未登录不能进行此项操作，现在就登录吗？"), Mb::YesNo | Mb::Exclamation,
                   QStringLiteral("操作提示！")) == MessageResult::Yes)
        Window::Load<LoginWindow>();
    // Even after a login the item that asked stops: the user chooses it again.
    return false;
}

bool MainWindow::RequireAdministrator()
{
    if (Session().currentRole == RoleAdministrator)
        return true;
    MessageBox(QStringLiteral("您无此操作权限，请以管理员身份登录"), Mb::Ok | Mb::Exclamation, QStringLiteral("提示"));
    return false;
}

void MainWindow::OnLogoutClicked()
{
    SetLogoutVisible(false);
    SessionState &session = Session();
    // The role has to go together with the flag: RequireAdministrator looks at the role alone, and
    // one left over from the last user would still satisfy it.
    session.loggedIn = 0;
    session.currentUserName.clear();
    session.currentRole.clear();
}

void MainWindow::SetLogoutVisible(bool visible)
{
    m_logoutLabel->setVisible(visible);
}

// ---- menus

void MainWindow::OnInstitutionNameMenu()
{
    // The login gate stands first, and || stops at the first refusal, so a user who is not logged
    // in is not also told about missing rights.
    if (!RequireLogin() || !RequireAdministrator())
        return;
    InstitutionNameWindow window;
    // The window is a local object, so this connection ends with it when the method returns. A
    // saved name is shown on the main window at once, and the font is fitted again because the new
    // name may be longer or shorter.
    connect(&window, &InstitutionNameWindow::institutionNameSaved, this, [this](const QString &name) {
        m_nameLabel->setText(name + QStringLiteral("业务管理系统"));
        FitName(m_nameLabel);
    });
    Window::Load(&window);
}

void MainWindow::OnContactPhoneMenu()
{
    if (!RequireLogin() || !RequireAdministrator())
        return;
    ContactPhoneWindow window;
    // The new number comes with the signal, so the label is updated without another read from the
    // database.
    connect(&window, &ContactPhoneWindow::contactPhoneSaved, this,
            [this](const QString &phone) { m_phoneLabel->setText(QStringLiteral("联系电话：") + phone); });
    Window::Load(&window);
}

void MainWindow::OnUserAccountsMenu()
{
    Window::Load<UserListWindow>();
}

void MainWindow::OnChangeUserMenu()
{
    // The current login stays until a new one succeeds.
    Window::Load<LoginWindow>();
}

void MainWindow::OnExitMenu()
{
    App::Exit(0);
}

void MainWindow::OnReceptionMenu()
{
    // Menu entries that have a twin on the toolbar only forward to the button's handler, so the
    // login gate and the window to open are decided in one place for both.
    OnReceptionButton();
}

void MainWindow::OnStockInMenu()
{
    OnStockInButton();
}

void MainWindow::OnRepaymentMenu()
{
    OnArrearsLedgerButton();
}

void MainWindow::OnVisitQueryMenu()
{
    OnVisitQueryButton();
}

void MainWindow::OnStockInQueryMenu()
{
    if (!RequireLogin())
        return;
    Window::Load<StockInQueryWindow>();
}

void MainWindow::OnStockMenu()
{
    if (!RequireLogin())
        return;
    Window::Load<StockWindow>();
}

void MainWindow::OnSupplierMenu()
{
    Window::Load<SupplierWindow>();
}

void MainWindow::OnUsageListMenu()
{
    if (!RequireLogin())
        return;
    Window::Load<UsageListWindow>();
}

void MainWindow::OnDoseUnitListMenu()
{
    if (!RequireLogin())
        return;
    Window::Load<DoseUnitListWindow>();
}

void MainWindow::OnDrugDictionaryMenu()
{
    OnDrugDictionaryButton();
}

void MainWindow::OnPatientRegistryMenu()
{
    if (!RequireLogin())
        return;
    Window::Load<PatientRegistryWindow>();
}

void MainWindow::OnSchemeRosterMenu()
{
    if (!RequireLogin())
        return;
    Window::Load<SchemeRosterWindow>();
}

void MainWindow::OnHelpMenu()
{
    Window::Load<HelpWindow>();
}

MainWindow::BrowserHook MainWindow::SetBrowserHook(BrowserHook hook)
{
    // After the swap the parameter holds the previous hook, which is returned. A test can keep it
    // and pass it back later to restore the former state; an empty hook brings back the system's
    // browser.
    std::swap(Browser(), hook);
    return hook;
}

void MainWindow::OnAboutMenu()
{
    const QUrl address(WebSiteAddress());
    // A hook replaces QDesktopServices entirely, and its result counts the same way: false leads
    // to the message that gives the address for opening by hand.
    const bool started = Browser() ? Browser()(address) : QDesktopServices::openUrl(address);
    if (!started)
        MessageBox(QStringLiteral("无法启动网页浏览器，请手动访问：") + WebSiteAddress(), Mb::Ok | Mb::Exclamation,
                   QStringLiteral("提示"));
}

void MainWindow::OnSkinMenu()
{
    Window::Load<SkinPickerWindow>();
}

void MainWindow::OnBackupMenu()
{
    QString file;
    QString error;
    // Success names the backup folder with the platform's own separators, such as backslashes on
    // Windows; a failure shows the text left in error.
    if (BackUpDatabase(m_connection, &file, &error))
        MessageBox(QStringLiteral("数据库备份成功，路径") + QDir::toNativeSeparators(BackupFolder()) +
                       QStringLiteral(" "),
                   Mb::Ok);
    else
        MessageBox(QStringLiteral("数据库备份失败！ ") + error, Mb::Ok);
}

void MainWindow::OnRestoreMenu()
{
    // It replaces every record of the clinic: an administrator's task.
    if (!RequireLogin() || !RequireAdministrator())
        return;
    Window::Load<RestoreWindow>();
}

// ---- toolbar

void MainWindow::OnDrugDictionaryButton()
{
    // RequireLogin returns false even when the user has just logged in through it, so one click
    // never both logs in and opens the window. The other toolbar handlers follow the same pattern.
    if (!RequireLogin())
        return;
    Window::Load<DrugDictionaryWindow>();
}

void MainWindow::OnArrearsLedgerButton()
{
    if (!RequireLogin())
        return;
    Window::Load<ArrearsLedgerWindow>();
}

void MainWindow::OnVisitQueryButton()
{
    if (!RequireLogin())
        return;
    Window::Load<VisitQueryWindow>();
}

void MainWindow::OnReceptionButton()
{
    if (!RequireLogin())
        return;
    Window::Load<ReceptionWindow>();
}

void MainWindow::OnStockInButton()
{
    if (!RequireLogin())
        return;
    Window::Load<StockInWindow>();
}

void MainWindow::OnLowStockButton()
{
    // Unlike the other five toolbar handlers, this one has no menu item that forwards to it.
    if (!RequireLogin())
        return;
    Window::Load<LowStockWindow>();
}
