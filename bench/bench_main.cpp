// The benchmark: works the program's real windows offscreen on years of a clinic's data and times each
// operation, from the action to the window painted, against the bare SQLite work that yields the same
// rows, in the same run. Every line states its target and whether it is met.
#include "db/database.h"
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

const char *const Usage =
    "usage: qst_bench [--years N] [--only GROUP,GROUP...] [DATA-FILE]\n"
    "\n"
    "Works the program's windows offscreen on N years of a clinic's data (10 by default) and prints one\n"
    "tab-separated line per operation: median, p95 and max ms, the bare engine's median, their ratio, the\n"
    "target and whether it is met.\n"
    "\n"
    "  --years N          the size of the data: N years of visits up to today\n"
    "  --only GROUPS      run these groups only, separated by commas: %1\n"
    "  DATA-FILE          the data file (an existing one); by default bench-data/clinic<N>y-<year>.mdb beside\n"
    "                     the build's bin folder, written by the generator when missing\n"
    "  -h, --help         this text\n"
    "\n"
    "The group years also needs twenty years of data, written beside the ten the first time.\n";

void PrintUsage(FILE *to)
{
    std::fputs(qPrintable(QString::fromLatin1(Usage).arg(OperationGroups().join(QLatin1Char(',')))), to);
}

QString LoadAverage()
{
    QFile load(QStringLiteral("/proc/loadavg"));
    if (!load.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(load.readAll()).section(QLatin1Char(' '), 0, 2);
}

QString DefaultDataFile(int years)
{
    return QDir(QCoreApplication::applicationDirPath())
        .filePath(QStringLiteral("../bench-data/clinic%1y-%2.mdb").arg(years).arg(QDate::currentDate().year()));
}

// The data of `years` years, written once and kept; it gets the schema's indexes once too (a file written by
// an earlier build lacks some). False when it cannot be written or opened.
bool KeptData(const QString &path, int years)
{
    if (!QFileInfo::exists(path)) {
        QDir().mkpath(QFileInfo(path).path());
        std::fprintf(stderr, "writing %d years of clinic data to %s ...\n", years, qPrintable(path));
        QElapsedTimer t;
        t.start();
        QString error;
        if (!GenerateClinicData(path, DatabasePassword(), ClinicDataSize::ForYears(years), &error)) {
            std::fprintf(stderr, "cannot write the data: %s\n", qPrintable(error));
            return false;
        }
        std::fprintf(stderr, "written in %.1f s\n", t.elapsed() / 1000.0);
    }
    {
        Database db;
        if (!db.Connect(path, DatabasePassword())) {
            std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(path), qPrintable(db.LastError()));
            return false;
        }
    }
    // No connection of the process may stay open on a file that is copied.
    Database::CloseIdleConnections();
    return true;
}

// A copy of `data` named as the program's database file in a folder of its own.
QString WorkCopy(const QString &data, QTemporaryDir &folder)
{
    const QString path = QDir(folder.path()).filePath(DatabaseFileName);
    if (!folder.isValid() || !QFile::copy(data, path)) {
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(data));
        return QString();
    }
    return path;
}

// The copy without the indexes the lists search with, to weigh what they cost a visit's save.
bool DropListIndexes(const QString &path)
{
    Database db;
    if (!db.Connect(path, DatabasePassword()))
        return false;
    for (const char *index : {"病历资料库_查找金额", "病历资料库_欠费", "药品入库_查找"})
        if (!db.Execute(QStringLiteral("drop index ") + QString::fromUtf8(index)))
            return false;
    return true;
}

// The pages the dropped indexes leave free are taken by the saves on that copy; the copy with the indexes gets
// as many free pages, so that saves grow neither file and only the indexes differ.
bool FreePages(const QString &path)
{
    Database db;
    return db.Connect(path, DatabasePassword()) &&
           db.Execute(QStringLiteral("create table qst_bench_free as select * from 药品入库")) &&
           db.Execute(QStringLiteral("drop table qst_bench_free"));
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

    // The arguments first: nothing is written, generated or run for an argument it does not know.
    int years = 10;
    QString data;
    QStringList only;
    bool yearsGiven = false;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            PrintUsage(stdout);
            return 0;
        }
        if (arg == "--years" && i + 1 < argc) {
            yearsGiven = true;
            bool number = false;
            years = QByteArray(argv[++i]).toInt(&number);
            if (!number || years < 1) {
                std::fprintf(stderr, "--years takes a whole number of years, 1 or more\n");
                return 2;
            }
        } else if (arg == "--only" && i + 1 < argc) {
            only = QString::fromLocal8Bit(argv[++i]).split(QLatin1Char(','), Qt::SkipEmptyParts);
            for (const QString &group : std::as_const(only)) {
                if (!OperationGroups().contains(group)) {
                    std::fprintf(stderr, "no group %s\n\n", qPrintable(group));
                    PrintUsage(stderr);
                    return 2;
                }
            }
        } else if (!arg.startsWith('-') && data.isEmpty()) {
            data = QString::fromLocal8Bit(arg);
            if (!QFileInfo(data).isFile()) {
                std::fprintf(stderr, "no data file %s\n", qPrintable(data));
                return 2;
            }
        } else {
            std::fprintf(stderr, "unknown argument %s\n\n", arg.constData());
            PrintUsage(stderr);
            return 2;
        }
    }

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InstallChineseTranslation(app);
    InstallStatementTrace();

    // A file named without --years is of a size the header does not guess.
    const QString size = data.isEmpty() || yearsGiven ? QStringLiteral("%1 years, ").arg(years) : QString();
    if (data.isEmpty())
        data = DefaultDataFile(years);
    if (!KeptData(data, years))
        return 1;
    auto wanted = [&](const char *group) { return only.isEmpty() || only.contains(QLatin1String(group)); };

    // The operations change the data (visits saved, receipts posted): they work on copies.
    QTemporaryDir workFolder, plainFolder, twentyFolder;
    BenchFiles files;
    files.work = WorkCopy(data, workFolder);
    if (files.work.isEmpty())
        return 1;
    if (wanted("indexcost")) {
        files.withoutListIndexes = WorkCopy(data, plainFolder);
        if (files.withoutListIndexes.isEmpty() || !DropListIndexes(files.withoutListIndexes) ||
            !FreePages(files.work)) {
            std::fprintf(stderr, "cannot make the copy without the list indexes\n");
            return 1;
        }
    }
    if (wanted("years")) {
        const QString twenty = DefaultDataFile(20);
        if (years != 10 || !KeptData(twenty, 20) || (files.twentyYears = WorkCopy(twenty, twentyFolder)).isEmpty()) {
            std::fprintf(stderr, "the group years compares ten years with twenty: run it with --years 10\n");
            return 1;
        }
    }
    Database::CloseIdleConnections();

    SetRunDirectory(workFolder.path());
    ResetSession();
    Session().databasePassword = DatabasePassword();
    Session().loggedIn = 1;
    Session().currentUserName = RoleDoctor;
    Session().currentRole = RoleDoctor;
    // Nobody answers: every message takes its first button.
    SetMessageHook([](const QString &, int flags, const QString &) {
        return (flags & 0xF) == 4 ? MessageResult::Yes : MessageResult::Ok;
    });

    std::printf("# data: %s (%s%.0f MB); %s, %d logical CPUs; load average %s at the start\n",
                qPrintable(QFileInfo(data).fileName()), qPrintable(size), QFileInfo(data).size() / 1e6,
                qPrintable(QSysInfo::prettyProductName()), QThread::idealThreadCount(), qPrintable(LoadAverage()));
    PrintHeader();
    RunOperations(files, QString::fromLocal8Bit(argv[0]), only);
    std::printf("# load average %s at the end\n", qPrintable(LoadAverage()));
    return 0;
}
