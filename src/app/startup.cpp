#include "app/startup.h"

#include "app/mainwindow.h"
#include "db/database.h"
#include "db/reason.h"
#include "ui/app.h"
#include "ui/busycursor.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

int RunProgram(int argc, char **argv)
{
    QApplication app(argc, argv);
    InstallChineseTranslation(app);
    InstallBusyCursor();

    MainWindow window;
    window.OnCreated();
    window.showMaximized();
    return app.exec();
}

// Opens the database for the main window and looks it over: what is wrong, named for the user with the file
// and what to do, or an empty text when all is well.
QString OpenDatabaseAtStartup(Database &db, const QString &path, const QString &password)
{
    OpenProblem problem = OpenProblem::None;
    QString reason;
    if (!db.Connect(path, password)) {
        problem = db.Problem();
        reason = db.LastError();
    } else if (CheckDatabaseIntact(db, &reason, &problem)) {
        // Reading alone is not enough: every save would fail later, after the typing.
        const QByteArray file = QFile::encodeName(path);
        const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
        if (::access(file.constData(), W_OK) != 0 || ::access(folder.constData(), W_OK) != 0)
            problem = OpenProblem::NoPermission;
    }
    QString text;
    switch (problem) {
    case OpenProblem::None:
        return QString();
    case OpenProblem::Missing:
        text = QStringLiteral("找不到数据库文件：%1\n请把数据库文件放回程序所在的文件夹，或从备份恢复。");
        break;
    case OpenProblem::WrongPassword:
        text = QStringLiteral(
            "数据库密码错误或不是本系统的数据库文件：%1\n请检查数据库密码的设置，或从备份恢复本系统的数据库文件。");
        break;
    case OpenProblem::NotOurs:
        text = QStringLiteral("不是本系统的数据库文件：%1\n请从备份恢复本系统的数据库文件。");
        break;
    case OpenProblem::Truncated:
        // The one wording of a file cut short; the engine's words would only call it damaged.
        return TruncatedFileReason(path) + QStringLiteral("\n请从备份恢复数据。");
    case OpenProblem::Damaged:
        text = QStringLiteral("数据库文件已损坏：%1\n请从备份恢复数据。");
        break;
    case OpenProblem::MissingTable:
        text = reason + QStringLiteral("：%1\n请从备份恢复数据。");
        break;
    case OpenProblem::NoPermission:
        text = QStringLiteral(
            "没有读写数据库文件的权限：%1\n请检查数据库文件及其所在文件夹的权限（不能是只读），或以有权限的用户运行。");
        break;
    case OpenProblem::InUse:
        text = QStringLiteral("数据库文件正被其他程序使用：%1\n请关闭使用它的程序后再启动门诊管理系统。");
        break;
    case OpenProblem::Other:
        // The layer's own sentence names the file and the cause.
        return reason;
    }
    // The cause is said above; the engine's own words follow for support only.
    text = text.arg(path);
    if (!db.LastEngineText().isEmpty())
        text += QStringLiteral("\n（") + db.LastEngineText() + QStringLiteral("）");
    return text;
}
