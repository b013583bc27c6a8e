// The benchmark: works the program's real windows offscreen on years of a clinic's data and times each
// operation, from the action to the window painted, against the bare SQLite work that yields the same
// rows, in the same run. Every line states its target and whether it is met.
//
//   qst_bench [--years N] [--only group,group] [data file]
//
// --only runs some groups of lines: connect, startup, reception, pharmacy, queries, grid, print.
// The data file defaults to bench-data/clinic<N>y-<year>.mdb beside the build's bin folder (N = 10), and
// is written by the generator when missing: N years of visits up to today.
#include "generate.h"
#include "measure.h"
#include "operations.h"
#include "raw.h"

#include "session/session.h"
#include "ui/app.h"
#include "ui/messagebox.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>

namespace {

QString LoadAverage()
{
    QFile load(QStringLiteral("/proc/loadavg"));
    if (!load.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(load.readAll()).section(QLatin1Char(' '), 0, 2);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 3 && QByteArray(argv[1]) == "startup-child")
        return StartupChild(argc, argv);
    if (argc >= 3 && QByteArray(argv[1]) == "startup-raw-child")
        return StartupRawChild(argc, argv);
    if (argc >= 3 && (QByteArray(argv[1]) == "connect-child" || QByteArray(argv[1]) == "connect-raw-child"))
        return ConnectChild(QString::fromLocal8Bit(argv[2]), QByteArray(argv[1]) == "connect-raw-child");

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InstallChineseTranslation(app);
    InstallStatementTrace();

    int years = 10;
    QString data;
    QStringList only;
    const QStringList args = QCoreApplication::arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QStringLiteral("--years") && i + 1 < args.size()) {
            years = args[++i].toInt();
            if (years < 1) {
                std::fprintf(stderr, "--years takes a whole number of years, 1 or more\n");
                return 2;
            }
        } else if (args[i] == QStringLiteral("--only") && i + 1 < args.size()) {
            only = args[++i].split(QLatin1Char(','), Qt::SkipEmptyParts);
        } else {
            data = args[i];
        }
    }
    if (data.isEmpty())
        data =
            QDir(QCoreApplication::applicationDirPath())
                .filePath(QStringLiteral("../bench-data/clinic%1y-%2.mdb").arg(years).arg(QDate::currentDate().year()));
    if (!QFileInfo::exists(data)) {
        QDir().mkpath(QFileInfo(data).path());
        std::fprintf(stderr, "writing %d years of clinic data to %s ...\n", years, qPrintable(data));
        QElapsedTimer t;
        t.start();
        QString error;
        if (!GenerateClinicData(data, DatabasePassword(), ClinicDataSize::ForYears(years), &error)) {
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

    std::printf("# data: %s (%d years, %.0f MB); %s, %d logical CPUs; load average %s at the start\n",
                qPrintable(QFileInfo(data).fileName()), years, QFileInfo(data).size() / 1e6,
                qPrintable(QSysInfo::prettyProductName()), QThread::idealThreadCount(), qPrintable(LoadAverage()));
    PrintHeader();
    RunOperations(path, QString::fromLocal8Bit(argv[0]), only);
    std::printf("# load average %s at the end\n", qPrintable(LoadAverage()));
    return 0;
}
