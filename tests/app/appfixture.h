#pragma once

#include "app/mainwindow.h"
#include "app/processes.h"
#include "session/session.h"
#include "support/dbfixture.h"
#include "support/modalrunner.h"
#include "ui/controls.h"

#include <QAction>
#include <QTest>

// A main window started on a fresh copy of the delivered database, as the only running copy.
class StartedMainWindow
{
public:
    StartedMainWindow()
    {
        SetProcessListSource([] { return QStringList{ProgramFileName, QStringLiteral("bash")}; });
        window.OnCreated();
    }
    ~StartedMainWindow() { SetProcessListSource({}); }

    QAction *Item(const QString &caption)
    {
        QAction *action = window.findChild<QAction *>(caption);
        if (!action)
            QTest::qFail(qPrintable(QStringLiteral("no menu item ") + caption), __FILE__, __LINE__);
        return action;
    }
    // A menu item by caption, or a toolbar button by name.
    void Choose(const QString &name)
    {
        if (auto *button = window.findChild<PictureButton *>(name))
            QTest::mouseClick(button, Qt::LeftButton);
        else if (QAction *action = Item(name))
            action->trigger();
    }

    DatabaseFixture db;
    MainWindow window;
};

// Works a LoginWindow: chooses the account at `index` of the list (or by name), types the password and
// presses 登  录.
inline ModalRunner::Step LoginStep(const QString &name, const QString &password, int index = -1)
{
    return [=](Window *login) {
        auto *names = FindControl<ComboBox>(login, QStringLiteral("组合框1"));
        auto *box = FindControl<EditBox>(login, QStringLiteral("编辑框密码"));
        auto *button = FindControl<PictureButton>(login, QStringLiteral("超级按钮登录"));
        if (!names || !box || !button)
            return;
        names->SetSelectedIndex(index >= 0 ? index : names->findText(name));
        // QTest types ASCII only; other texts are written as a paste would.
        bool ascii = true;
        for (QChar c : password)
            ascii = ascii && c.unicode() < 128;
        if (ascii)
            QTest::keyClicks(box, password);
        else
            box->insert(password);
        QTest::mouseClick(button, Qt::LeftButton);
    };
}
