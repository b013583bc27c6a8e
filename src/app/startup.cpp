#include "app/startup.h"

#include "app/databasebackup.h"
#include "app/mainwindow.h"
#include "db/database.h"
#include "db/reason.h"
#include "db/schemaindexes.h"
#include "ui/app.h"
#include "ui/busycursor.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

#include <optional>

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

namespace {

// A file whose visit numbers are held twice opens: its rows are all kept and the clinic goes on working, but the
// unique index that keeps two windows from saving one number cannot be made, and the user is told so at every
// start until the numbers are mended. Nothing is renumbered: the numbers stand on printed prescriptions.
QString DuplicateNotice(Database &db, const QString &path)
{
    std::optional<DuplicateKey> duplicate;
    QString reason;
    if (!FindDuplicateKey(db.Handle(), UniqueIndexes::Lacking, &duplicate, &reason) || !duplicate)
        return QString();
    return DuplicateKeyReason(*duplicate) + QStringLiteral("：") + path +
           QStringLiteral("\n所有记录都已保留，可以照常使用；但在重复的%1改正之前，数据库无法阻止两个窗口存下同一个%1。"
                          "请联系维护人员改正重复的%1，或从没有重复%1的备份恢复数据。")
               .arg(duplicate->columns.join(QStringLiteral("、")));
}

} // namespace

// Opens the database for the main window and looks it over: what is wrong, named for the user with the file
// and what to do, or an empty text when all is well.
QString OpenDatabaseAtStartup(Database &db, const QString &path, const QString &password, QString *notice)
{
    notice->clear();
    RemoveBackupLeftovers();
    // No window shows yet: the start waits for another program's lock as a save does.
    const LongLockWait patient;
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
        *notice = DuplicateNotice(db, path);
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
    case OpenProblem::MissingField:
        // The same words as a restore's refusal of such a file.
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
