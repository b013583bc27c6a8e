#include "app/skins.h"

#include "session/session.h"
#include "skinengine/skinenginebinary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <dlfcn.h>
#include <unistd.h>

namespace {

// The engine's one export: skin bytes, their length, a password text and three colour shifts.
using AttachFunction = int (*)(const unsigned char *skin, int size, const char *password, int hue, int saturation,
                               int brightness);

AttachFunction g_attach = nullptr;

AttachFunction BindEngine()
{
    if (g_attach)
        return g_attach;
    // Compared and loaded through one descriptor: what is loaded is the file whose bytes were compared, even
    // when the name is made to point elsewhere in between.
    QFile file(SkinEngineFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    const QByteArrayView carried = SkinEngineBinary();
    if (file.size() != carried.size() || file.readAll() != carried)
        return nullptr;
    const QByteArray loaded = "/proc/self/fd/" + QByteArray::number(file.handle());
    void *library = dlopen(loaded.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return nullptr;
    g_attach = reinterpret_cast<AttachFunction>(dlsym(library, "SkinH_AttachRes"));
    return g_attach;
}

} // namespace

const QList<QByteArray> &BuiltInSkins()
{
    static const QList<QByteArray> skins = [] {
        QList<QByteArray> blocks;
        for (int number = 1; number <= BuiltInSkinCount; ++number) {
            QFile file(QStringLiteral(":/skins/%1.qss").arg(number, 2, 10, QLatin1Char('0')));
            blocks << (file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
        }
        return blocks;
    }();
    return skins;
}

QByteArray BuiltInSkin(int number)
{
    if (number < 1 || number > BuiltInSkinCount)
        return QByteArray();
    return BuiltInSkins().at(number - 1);
}

QString SkinEngineFilePath()
{
    return QDir(RunDirectory()).filePath(SkinEngineFileName);
}

void EnsureSkinEngineFile()
{
    const QString path = SkinEngineFilePath();
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
        return;
    // Written whole under another name, then linked in under its own name only if that is still free: a
    // half-written engine never stands under the name, and nothing there is replaced.
    QTemporaryFile temporary(QDir(RunDirectory()).filePath(QStringLiteral("SkinH_EL.XXXXXX")));
    if (!temporary.open())
        return;
    const QByteArrayView carried = SkinEngineBinary();
    if (temporary.write(carried.data(), carried.size()) != carried.size() || !temporary.flush())
        return;
    temporary.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                             QFileDevice::ReadOther);
    ::link(QFile::encodeName(temporary.fileName()).constData(), QFile::encodeName(path).constData());
}

bool ApplySkin(int number)
{
    EnsureSkinEngineFile();
    const AttachFunction attach = BindEngine();
    if (!attach)
        return false;
    const QByteArray skin = BuiltInSkin(number);
    static const char emptyText[] = "";
    attach(reinterpret_cast<const unsigned char *>(skin.constData()), int(skin.size()), emptyText, 0, 0, 0);
    return true;
}

bool SkinEngineLoaded()
{
    return g_attach != nullptr;
}
