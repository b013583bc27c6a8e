/*
 * Writes a new file under a temporary name in its own folder and gives it the final name only once
 * its contents are synced, without replacing a file already there. The open descriptor carries an
 * exclusive lock for the object's life, which tells a live temporary file from one left by a
 * process that ended. An unpublished file is deleted with its object, and RemoveTemporaryLeftovers
 * clears those that never got that far.
 */
#include "db/newfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Hidden, and never "*.mdb": neither a backup to the user nor to the restore's file dialog.
const QString TemporaryPrefix = QStringLiteral(".qst-new-");

QString SystemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Syncing the file does not cover its entry in the folder; this makes the new name itself last
// through a crash.
bool SyncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace

NewFile::NewFile(const QString &folder)
{
    const QDir dir(folder);
    int openError = 0;
    // Only a name already in use is worth another random one; any other error, such as a missing
    // folder, ends the loop at once.
    for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
        m_path = dir.filePath(TemporaryPrefix + QString::number(QRandomGenerator::global()->generate64(), 36) +
                              QStringLiteral(".tmp"));
        m_fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        openError = m_fd < 0 ? errno : 0;
        if (openError != 0 && openError != EEXIST)
            break;
    }
    if (m_fd < 0) {
        m_error = QStringLiteral("无法在文件夹中创建文件：") + QDir::toNativeSeparators(folder) + QStringLiteral("（") +
                  SystemError(openError) + QStringLiteral("）");
        // The descriptor is still negative here, which is how PublishAs and the destructor know
        // there is no file.
        m_path.clear();
        return;
    }
    // Held while the file lives: RemoveTemporaryLeftovers of another process leaves it alone.
    ::flock(m_fd, LOCK_EX);
}

NewFile::~NewFile()
{
    if (m_fd < 0)
        return;
    // Unlinked while the descriptor still holds the lock, which closing it gives up.
    if (!m_published)
        ::unlink(QFile::encodeName(m_path).constData());
    ::close(m_fd);
}

NewFile::Publish NewFile::PublishAs(const QString &path, QString *error)
{
    auto fail = [&](const QString &what, int code) {
        if (error)
            *error =
                what + QDir::toNativeSeparators(path) + QStringLiteral("（") + SystemError(code) + QStringLiteral("）");
        return Publish::Failed;
    };
    // No system call has failed at this point, so EBADF supplies the reason text.
    if (m_fd < 0 || m_published)
        return fail(QStringLiteral("无法写入文件："), EBADF);
    // Contents go to disk before the name appears, or a crash could leave the final name on an
    // incomplete file.
    if (::fsync(m_fd) != 0)
        return fail(QStringLiteral("无法写入文件："), errno);
    const QByteArray from = QFile::encodeName(m_path);
    const QByteArray to = QFile::encodeName(path);
    // A second name for the written file fails when the name exists, whatever is there.
    if (::link(from.constData(), to.constData()) == 0) {
        ::unlink(from.constData());
    } else if (errno == EEXIST) {
        // Not a failure: `error` is left alone and the temporary file stays, so the caller may
        // publish under another path.
        return Publish::Taken;
    } else if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) != 0) {
        // A file system without hard links renames without replacing, or cannot do either safely.
        const int renameError = errno;
        return renameError == EEXIST ? Publish::Taken : fail(QStringLiteral("无法命名文件："), renameError);
    }
    // Set before the folder is synced: the temporary name is given up by now, and the destructor
    // must not unlink it even if the sync fails.
    m_published = true;
    const QString folder = QFileInfo(path).absolutePath();
    if (!SyncFolder(folder))
        return fail(QStringLiteral("无法写入文件夹："), errno);
    return Publish::Done;
}

bool IsTemporaryFileName(const QString &fileName)
{
    return fileName.startsWith(TemporaryPrefix);
}

void RemoveTemporaryLeftovers(const QString &folder)
{
    const QDir dir(folder);
    // The prefix starts with a dot, so the listing finds nothing without the hidden flag.
    const QStringList names =
        dir.entryList({TemporaryPrefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        const QByteArray path = QFile::encodeName(dir.filePath(name));
        // Read access is enough to take the lock, and a symbolic link under such a name is
        // refused, not followed.
        const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        // Its writer is gone when the lock can be had.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.constData());
        ::close(fd);
    }
}
