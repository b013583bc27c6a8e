// The benchmark: works the program's real windows offscreen on ten years of a clinic's data and times
// each operation against the bare SQLite work that yields the same rows, in the same run.
//
//   qst_bench [data file]     (default: bench-data/clinic10y.mdb beside the build's bin folder; written
//                              by the generator when missing)
#include "generate.h"
#include "measure.h"
#include "operations.h"

#include "session/session.h"
#include "ui/app.h"
#include "ui/messagebox.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc >= 3 && QByteArray(argv[1]) == "startup-child")
        return StartupChild(argc, argv);
    if (argc >= 3 && QByteArray(argv[1]) == "startup-raw-child")
        return StartupRawChild(argv[2]);

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InstallChineseTranslation(app);

    const QString data =
        argc >= 2
            ? QString::fromLocal8Bit(argv[1])
            : QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../bench-data/clinic10y.mdb"));
    if (!QFileInfo::exists(data)) {
        QDir().mkpath(QFileInfo(data).path());
        std::fprintf(stderr, "writing ten years of clinic data to %s ...\n", qPrintable(data));
        QElapsedTimer t;
        t.start();
        QString error;
        if (!GenerateClinicData(data, DatabasePassword(), ClinicDataSize(), &error)) {
            std::fprintf(stderr, "cannot write the data: %s\n", qPrintable(error));
            return 1;
        }
        std::fprintf(stderr, "written in %.1f s\n", t.elapsed() / 1000.0);
    }

    // The operations change the data (visits saved, receipts posted): work on a copy.
    QTemporaryDir work;
    const QString path = QDir(work.path()).filePath(DatabaseFileName);
    if (!QFile::copy(data, path)) {
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(data));
        return 1;
    }
    SetRunDirectory(work.path());
    ResetSession();
    Session().databasePassword = DatabasePassword();
    Session().loggedIn = 1;
    Session().currentUserName = RoleDoctor;
    Session().currentRole = RoleDoctor;
    // Nobody answers: every message takes its first button.
    SetMessageHook([](const QString &, int flags, const QString &) {
        return (flags & 0xF) == 4 ? MessageResult::Yes : MessageResult::Ok;
    });

    PrintHeader();
    RunOperations(path, QString::fromLocal8Bit(argv[0]));
    return 0;
}
