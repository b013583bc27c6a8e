#pragma once

#include "db/database.h"

#include <QMainWindow>
#include <QUrl>

#include <functional>

class PictureButton;
class TransparentLabel;
class QAction;
class QMenu;

// The first window and the frame of the program: start-up, the menus and the toolbar that open every
// other window, login and logout, and the end of the program.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // The main window of this process, or null while there is none.
    static MainWindow *Instance();

    // Start-up: single-instance test, session values, the database, the institution's name and phone.
    // A second copy, or a database file that cannot be opened, ends the program (App::Exit).
    void OnCreated();
    // How many running processes have this program's file name (case ignored); this one included.
    static int CountRunningCopies();
    void LoadInstitutionInfo();
    // Applies the skin saved in 皮肤 (when above 0).
    void ApplySavedSkin();

    // Lays the window out for its client size.
    void OnSizeChanged();
    int ClientWidth() const;
    int ClientHeight() const;
    // The frame's close: asks first; true when the window may close.
    bool OnCloseRequested();

    // The login gate and the administrator check behind it.
    static bool RequireLogin();
    static bool RequireAdministrator();
    void OnLogoutClicked();
    void SetLogoutVisible(bool visible);

    // [A] 基本设置
    void OnInstitutionNameMenu();
    void OnContactPhoneMenu();
    void OnUserAccountsMenu();
    void OnChangeUserMenu();
    void OnExitMenu();
    // [B] 业务管理
    void OnReceptionMenu();
    void OnStockInMenu();
    void OnRepaymentMenu();
    // [C] 统计查询
    void OnVisitQueryMenu();
    void OnStockInQueryMenu();
    void OnStockMenu();
    // [D] 基础数据
    void OnSupplierMenu();
    void OnUsageListMenu();
    void OnDoseUnitListMenu();
    void OnDrugDictionaryMenu();
    void OnPatientRegistryMenu();
    void OnSchemeRosterMenu();
    // [E] 使用帮助
    void OnHelpMenu();
    void OnAboutMenu();
    // [F] 辅助功能
    void OnSkinMenu();
    void OnBackupMenu();
    void OnRestoreMenu();
    // The toolbar.
    void OnDrugDictionaryButton();
    void OnArrearsLedgerButton();
    void OnVisitQueryButton();
    void OnReceptionButton();
    void OnStockInButton();
    void OnLowStockButton();

    // Opens an address in the system's web browser; tests put their own in its place.
    using BrowserHook = std::function<bool(const QUrl &address)>;
    static BrowserHook SetBrowserHook(BrowserHook hook);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildClientArea();
    void BuildMenus();
    QAction *AddItem(QMenu *menu, const QString &caption, void (MainWindow::*handler)());
    void AddToolbarButton(const QString &name, const QString &labelName, const QString &caption, int pictureKind,
                          const QRect &place, const QRect &labelPlace, void (MainWindow::*handler)());

    QWidget *m_client = nullptr;
    QWidget *m_pictureBox = nullptr;           // 图片框1
    TransparentLabel *m_logoutLabel = nullptr; // 透明标签4
    TransparentLabel *m_nameLabel = nullptr;   // 透明名称
    TransparentLabel *m_phoneLabel = nullptr;  // 透明电话
    TransparentLabel *m_bottomLabel = nullptr; // 透明标签11

    Database m_connection; // 数据库连接1
};

// The contact text after the product title on the main window's bottom line.
inline const QString BottomLineContactText = QStringLiteral("    技术支持：门诊管理系统开发组");
