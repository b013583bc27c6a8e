/*
 * Checks the main window as the hub of the program: the order of its menus and toolbar, which
 * window an item opens, and which items first demand a login or the administrator. Items are
 * chosen by their text or control name, and what they open is either recorded by OpenedWindows
 * without being shown or worked by a ModalRunner step. Where only the role matters, the session is
 * written directly instead of going through the login window. Leaving the program and opening the
 * web site run through hooks, so a test neither ends its own process nor starts a browser.
 */
#include "app/loginwindow.h"
#include "app/mainwindow.h"
#include "appfixture.h"
#include "session/helpwindow.h"
#include "session/session.h"
#include "support/answerer.h"
#include "support/modalrunner.h"
#include "support/testmain.h"
#include "ui/app.h"

#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace {

const QString GateQuestion = QStringLiteral("您尚未登录不能进行此项操作，现在就登录吗？");
const QString AdministratorMessage = QStringLiteral("您无此操作权限，请以管理员身份登录");

// Takes every window an item opens without showing it, so the test sees what opened whether or not the
// window exists yet.
class OpenedWindows
{
public:
    OpenedWindows()
    {
        // The hook holds this object's address, so the object must stay where it is until the
        // destructor puts the earlier hook back. className gives the window's own class name only
        // if that class carries Q_OBJECT; otherwise it gives that of a base class.
        m_previous = Window::SetModalHook([this](Window *w) { names << w->metaObject()->className(); });
    }
    // Putting the earlier hook back lets this object be nested inside the life of another hook,
    // provided the one set last is destroyed first. Local variables keep that order by themselves.
    ~OpenedWindows() { Window::SetModalHook(m_previous); }
    // In the order of opening, one entry for each window, so a comparison with a single name also
    // rules out a second window.
    QStringList names;

private:
    Window::ModalHook m_previous;
};

// Writes the session directly, past the login window and the account table. That allows a role no
// account has, such as the administrator's with a blank at its end.
void LogIn(const QString &name, const QString &role)
{
    SessionState &s = Session();
    s.loggedIn = 1;
    s.currentUserName = name;
    s.currentRole = role;
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void menusAndToolbarInTheirOrder()
    {
        MessageAnswerer answers;
        StartedMainWindow started;
        const QList<QPair<QString, QStringList>> expected = {
            {"[A] 基本设置", {"设置机构名称", "设置联系电话", "用户名及密码管理", "更改用户", "退出"}},
            {"[B] 业务管理", {"患者接诊", "药品入库", "患者还款"}},
            {"[C] 统计查询", {"门诊登记查询", "入库记录查询", "药品库存统计"}},
            {"[D]基础数据",
             {"药品供货商管理", "常用用法管理", "常用剂量单位管理", "药品字典维护", "患者资料库", "参合信息"}},
            {"[E]使用帮助", {"帮助信息", "关于青穗堂"}},
            {"[F]辅助功能", {"选择皮肤", "数据备份", "恢复数据"}},
        };
        const QList<QAction *> menus = started.window.menuBar()->actions();
        // Compared before the loop, which uses the menu's index to read the expected list and
        // would run past its end if there were more menus.
        QCOMPARE(menus.size(), expected.size());
        for (int m = 0; m < menus.size(); ++m) {
            QCOMPARE(menus[m]->text(), expected[m].first);
            QStringList items;
            for (QAction *item : menus[m]->menu()->actions())
                items << item->text();
            QCOMPARE(items, expected[m].second);
        }

        // Toolbar: left to right, each with its caption underneath.
        const QList<QPair<QString, QString>> buttons = {
            {"超级按钮药品字典", "药品字典"}, {"超级按钮记录查询", "电子记账簿"}, {"超级按钮新纪录查询", "记录查询"},
            {"超级按钮接诊", "患者接诊"},     {"超级按钮药品入库", "药品入库"},   {"超级按钮缺药报警", "缺药报警"},
        };
        // Right edge of the button before. In Qt right() is x + width - 1, so a button at x 10
        // that is 60 wide gives 69, and the next one must start at 69 or later.
        int lastRight = 0;
        // The internal names do not match the captions: 超级按钮记录查询 is labelled 电子记账簿, while
        // 超级按钮新纪录查询 is labelled 记录查询. Go by this table, not by the name, when changing a button.
        for (const auto &[name, caption] : buttons) {
            auto *button = FindControl<PictureButton>(&started.window, name);
            QVERIFY(button);
            QVERIFY(!button->icon().isNull());
            // Screen readers say the caption, not the internal name.
            QCOMPARE(button->accessibleName(), caption);
            QVERIFY2(button->x() >= lastRight, qPrintable(name));
            lastRight = button->geometry().right();
            QLabel *label = nullptr;
            // Text alone is not enough to pick the caption, since other labels may carry the same
            // words; the y position of 67 ties it to the row under the toolbar.
            for (QLabel *l : started.window.findChildren<QLabel *>())
                if (l->text() == caption && l->y() == 67)
                    label = l;
            QVERIFY2(label, qPrintable(caption));
            QVERIFY(label->geometry().center().x() - button->geometry().center().x() <= 3);
        }
    }

    void guardedItemsAskToLogInFirst_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("opens");
        // Held as plain C strings because newRow takes one for the row's name; the same pointer is
        // then turned into the QString column. The rows cover menu items and toolbar buttons, and
        // some lead to the same window: 患者接诊 and 超级按钮接诊 both open ReceptionWindow.
        const QList<QPair<const char *, const char *>> items = {{"设置机构名称", "InstitutionNameWindow"},
                                                                {"设置联系电话", "ContactPhoneWindow"},
                                                                {"恢复数据", "RestoreWindow"},
                                                                {"患者接诊", "ReceptionWindow"},
                                                                {"药品入库", "StockInWindow"},
                                                                {"患者还款", "ArrearsLedgerWindow"},
                                                                {"门诊登记查询", "VisitQueryWindow"},
                                                                {"入库记录查询", "StockInQueryWindow"},
                                                                {"药品库存统计", "StockWindow"},
                                                                {"常用用法管理", "UsageListWindow"},
                                                                {"常用剂量单位管理", "DoseUnitListWindow"},
                                                                {"药品字典维护", "DrugDictionaryWindow"},
                                                                {"患者资料库", "PatientRegistryWindow"},
                                                                {"参合信息", "SchemeRosterWindow"},
                                                                {"超级按钮药品字典", "DrugDictionaryWindow"},
                                                                {"超级按钮记录查询", "ArrearsLedgerWindow"},
                                                                {"超级按钮新纪录查询", "VisitQueryWindow"},
                                                                {"超级按钮接诊", "ReceptionWindow"},
                                                                {"超级按钮药品入库", "StockInWindow"},
                                                                {"超级按钮缺药报警", "LowStockWindow"}};
        for (const auto &[item, opens] : items)
            QTest::newRow(item) << QString::fromUtf8(item) << QString::fromUtf8(opens);
    }
    // Chooses the same item twice, first with nobody logged in and then as administrator. The
    // first time there must be a question and no window, the second time a window and no question.
    void guardedItemsAskToLogInFirst()
    {
        QFETCH(QString, item);
        QFETCH(QString, opens);
        MessageAnswerer answers;
        StartedMainWindow started;
        // Set up before the first choice, so that a window opened in spite of the answer No would
        // be recorded.
        OpenedWindows opened;
        answers.Answer(MessageResult::No);
        started.Choose(item);
        QCOMPARE(answers.Count(), 1);
        QCOMPARE(answers.Last().text, GateQuestion);
        QCOMPARE(answers.Last().flags, 52);
        QCOMPARE(answers.Last().title, QStringLiteral("操作提示！"));
        QVERIFY(opened.names.isEmpty());
        QCOMPARE(Session().loggedIn, 0);

        // Logged in as the administrator the item goes through without a word and opens its window.
        LogIn(QStringLiteral("管理员"), RoleAdministrator);
        started.Choose(item);
        // Still the one message from the first choice, so neither the login check nor the
        // administrator check spoke up this time.
        QCOMPARE(answers.Count(), 1);
        if (!opens.isEmpty())
            QCOMPARE(opened.names, QStringList{opens});
    }

    // These items are chosen with nobody logged in and must open their window straight away. An
    // item that gains a login check has to move from here to the guarded list.
    void itemsWithoutGateNeverAsk_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("opens");
        QTest::newRow("用户名及密码管理") << "用户名及密码管理"
                                          << "UserListWindow";
        QTest::newRow("药品供货商管理") << "药品供货商管理"
                                        << "SupplierWindow";
        QTest::newRow("选择皮肤") << "选择皮肤"
                                  << "SkinPickerWindow";
    }
    void itemsWithoutGateNeverAsk()
    {
        QFETCH(QString, item);
        QFETCH(QString, opens);
        MessageAnswerer answers;
        StartedMainWindow started;
        OpenedWindows opened;
        started.Choose(item);
        QCOMPARE(answers.Count(), 0);
        QCOMPARE(opened.names, QStringList{opens});
    }

    // Yes at the gate leads to the login window and no further. The user has to choose the item
    // again, even after a successful login.
    void gateYesOpensLoginButNotTheItem()
    {
        MessageAnswerer answers;
        StartedMainWindow started;
        ModalRunner runner;
        answers.Answer(MessageResult::Yes);
        runner.Then(LoginStep(QStringLiteral("医生"), InitialPassword()));
        started.Choose("药品库存统计");
        // Read before the second choice: the login window is the one thing the first choice
        // opened, although the login succeeded.
        QCOMPARE(runner.Opened(), QStringList{"LoginWindow"});
        QCOMPARE(Session().loggedIn, 1);
        QCOMPARE(Session().currentRole, RoleDoctor);

        // Chosen again, the gate lets it through.
        OpenedWindows opened;
        started.Choose("药品库存统计");
        QCOMPARE(answers.Count(), 1);
        QVERIFY(MainWindow::RequireLogin());
    }

    // Calls the gate directly to pin its result: false means that nobody was logged in when it was
    // asked, even if a login followed during the call. A caller that goes on only when it gets
    // true therefore drops the action the first time.
    void gateReturnsFalseEvenAfterALogin()
    {
        MessageAnswerer answers;
        StartedMainWindow started;
        ModalRunner runner;
        answers.Answer(MessageResult::Yes);
        runner.Then(LoginStep(QStringLiteral("管理员"), InitialPassword()));
        QVERIFY(!MainWindow::RequireLogin());
        QCOMPARE(Session().loggedIn, 1);
        QVERIFY(MainWindow::RequireLogin());
    }

    void onlyTheAdministratorSetsNameAndPhone_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("item");
        QTest::newRow("doctor, name") << RoleDoctor << "设置机构名称";
        QTest::newRow("doctor, phone") << RoleDoctor << "设置联系电话";
        QTest::newRow("leader, name") << RoleLeader << "设置机构名称";
        QTest::newRow("leader, phone") << RoleLeader << "设置联系电话";
        // The role is compared exactly: one blank at the end is enough to lose the administrator's
        // rights.
        QTest::newRow("role with trailing blank") << QStringLiteral("管理员 ") << "设置机构名称";
    }
    void onlyTheAdministratorSetsNameAndPhone()
    {
        QFETCH(QString, role);
        QFETCH(QString, item);
        MessageAnswerer answers;
        StartedMainWindow started;
        OpenedWindows opened;
        // Logged in already, so the login question does not come first and the one message counted
        // is about the role.
        LogIn(QStringLiteral("某人"), role);
        answers.Answer(MessageResult::Ok);
        started.Choose(item);
        QCOMPARE(answers.Count(), 1);
        QCOMPARE(answers.Last().text, AdministratorMessage);
        QCOMPARE(answers.Last().flags, 48);
        QCOMPARE(answers.Last().title, QStringLiteral("提示"));
        QVERIFY(opened.names.isEmpty());
    }

    void closingAsksFirst()
    {
        MessageAnswerer answers;
        StartedMainWindow started;
        MainWindow &w = started.window;
        // Shown and exposed first, because the checks on visibility say something only for a
        // window that was visible before close.
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));

        answers.Answer(MessageResult::Cancel);
        // close returns false when the window refuses to close, so Cancel must reach the close
        // event and not just skip some later step.
        QVERIFY(!w.close());
        QVERIFY(w.isVisible());
        QCOMPARE(answers.Last().text, QStringLiteral("您确定要退出门诊管理系统吗？"));
        QCOMPARE(answers.Last().flags, 33);
        QCOMPARE(answers.Last().title, QStringLiteral("提示！"));

        // The same window is asked a second time, which shows that a cancelled close leaves it
        // able to close later.
        answers.Answer(MessageResult::Ok);
        QVERIFY(w.close());
        QVERIFY(!w.isVisible());
        QCOMPARE(answers.Count(), 2);
    }

    void exitItemEndsAtOnceWithoutAsking()
    {
        MessageAnswerer answers;
        StartedMainWindow started;
        QList<int> codes;
        // Takes the exit code in place of ending the process, which would take the test run with
        // it.
        const App::ExitHook previous = App::SetExitHook([&](int code) { codes << code; });
        started.Choose("退出");
        // Put back before the checks: the hook refers to the local list, and a failed comparison
        // leaves the function at once.
        App::SetExitHook(previous);
        QCOMPARE(codes, QList<int>{0});
        // Unlike closing the window, the exit item asks no question.
        QCOMPARE(answers.Count(), 0);
    }

    void aboutOpensTheWebSite()
    {
        MessageAnswerer answers;
        StartedMainWindow started;
        QList<QUrl> opened;
        bool browserStarts = true;
        // Both locals are captured by reference, so changing browserStarts later changes what the
        // same hook answers. Its return value stands for whether a browser could be started: true
        // must pass in silence, false must bring up a message with the address.
        const MainWindow::BrowserHook previous = MainWindow::SetBrowserHook([&](const QUrl &address) {
            opened << address;
            return browserStarts;
        });
        started.Choose("关于青穗堂");
        QCOMPARE(opened, QList<QUrl>{QUrl(WebSiteAddress())});
        QCOMPARE(answers.Count(), 0);

        // No browser: the user is told where to go rather than left guessing.
        browserStarts = false;
        answers.Answer(MessageResult::Ok);
        started.Choose("关于青穗堂");
        QVERIFY(answers.Last().text.contains(WebSiteAddress()));
        MainWindow::SetBrowserHook(previous);
    }

    void helpWindowShowsItsText()
    {
        MessageAnswerer answers;
        StartedMainWindow started;
        ModalRunner runner;
        runner.ThenAs<HelpWindow>([](HelpWindow *help) {
            const QString caption = QStringLiteral("青穗堂社区门诊管理系统简介及使用帮助");
            QCOMPARE(help->windowTitle(), caption);
            QCOMPARE(help->size(), QSize(1024, 738));
            QStringList texts;
            // findChildren also goes into nested widgets, while geometry is relative to the direct
            // parent, so the comparison with the window's rectangle holds for labels placed
            // directly on it.
            for (QLabel *label : help->findChildren<QLabel *>()) {
                texts << label->text();
                // Every label is whole inside the window.
                QVERIFY2(help->rect().contains(label->geometry()), qPrintable(label->text().left(20)));
            }
            QVERIFY(texts.contains(caption));
            // The list is searched for whole entries, so a heading must be the full text of a
            // label of its own; one merged into a longer paragraph would not be found.
            for (const char *heading :
                 {"3.0.7版使用教程", "【关于登陆】", "【基本设置】", "【完善基础数据】", "【药品入库】", "【关于接诊】",
                  "【自动零差率】", "【记录查询】", "【标准处方打印】", "【欠费管理】"})
                QVERIFY2(texts.contains(QString::fromUtf8(heading)), heading);
        });
        started.Choose("帮助信息");
        QCOMPARE(runner.Opened(), QStringList{"HelpWindow"});
    }
};

QST_TEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
