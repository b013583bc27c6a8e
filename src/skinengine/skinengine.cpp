// The skin engine: a small shared library the program writes beside itself and loads by name. A skin is
// a Qt style sheet (UTF-8); attaching it styles the whole application, so every window, open or opened
// later, takes it until the next attach replaces it. An empty skin brings back the system's look.

#include <QApplication>
#include <QByteArray>
#include <QString>

extern "C" __attribute__((visibility("default"))) int
SkinH_AttachRes(const unsigned char *skin, int size, const char *password, int hue, int saturation, int brightness)
{
    // Skins are carried unencrypted and in their final colours: the password and the colour shifts are
    // accepted for the call's sake and not used.
    Q_UNUSED(password);
    Q_UNUSED(hue);
    Q_UNUSED(saturation);
    Q_UNUSED(brightness);
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!app)
        return 0;
    QString sheet;
    if (skin && size > 0)
        sheet = QString::fromUtf8(reinterpret_cast<const char *>(skin), size);
    app->setStyleSheet(sheet);
    return 1;
}
