#include "app/processes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
ProcessListSource &Source()
{
    static ProcessListSource source;
    return source;
}

QString BaseName(QString path)
{
    // The kernel marks the link of a program file replaced or removed since it started.
    const QString deleted = QStringLiteral(" (deleted)");
    if (path.endsWith(deleted))
        path.chop(deleted.size());
    return QFileInfo(path).fileName();
}

QString ExecutableName(const QString &processDir)
{
    // The program file itself; comm would do, but the kernel cuts it to 15 characters.
    const QString target = QFile::symLinkTarget(processDir + QStringLiteral("/exe"));
    if (!target.isEmpty())
        return BaseName(target);
    // Processes of other users hide their link; argv[0] usually names the file.
    QFile cmdline(processDir + QStringLiteral("/cmdline"));
    if (cmdline.open(QIODevice::ReadOnly)) {
        const QByteArray all = cmdline.read(4096);
        const QByteArray first = all.left(all.indexOf('\0'));
        if (!first.isEmpty())
            return BaseName(QString::fromLocal8Bit(first));
    }
    QFile comm(processDir + QStringLiteral("/comm"));
    if (comm.open(QIODevice::ReadOnly))
        return QString::fromLocal8Bit(comm.readAll()).trimmed();
    return QString();
}
} // namespace

QStringList ProcessesFromProc(const QString &procRoot)
{
    QStringList names;
    const QDir proc(procRoot);
    const QStringList entries = proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool isPid = false;
        entry.toLongLong(&isPid);
        if (!isPid)
            continue;
        const QString name = ExecutableName(proc.filePath(entry));
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

QStringList RunningProcesses()
{
    if (Source())
        return Source()();
    return ProcessesFromProc();
}

void SetProcessListSource(ProcessListSource source)
{
    Source() = std::move(source);
}
