#include "ui/app.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QResource>
#include <QScreen>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>

// In the font's own library (programfont.cpp).
void InitProgramFontResource();

namespace {

// Registers the program's two faces, once per process.
bool LoadProgramFont()
{
    static const bool loaded = [] {
        InitProgramFontResource();
        for (const char *face : {":/fonts/QingsuiSans-Regular.otf", ":/fonts/QingsuiSans-Bold.otf"}) {
            const QResource resource(QString::fromLatin1(face));
            if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression)
                return false;
            // Read in place from the program's image, not copied.
            const QByteArray data =
                QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()), resource.size());
            if (QFontDatabase::addApplicationFontFromData(data) < 0)
                return false;
        }
        return true;
    }();
    return loaded;
}

} // namespace

bool InstallChineseTranslation(QApplication &app)
{
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    QLocale::setDefault(chinese);
    const bool fontLoaded = LoadProgramFont();
    QFont font = app.font();
    font.setFamilies({QString::fromLatin1(ProgramFontFamily)});
    // The windows are laid out for the 9-point system font.
    font.setPointSize(9);
    // Shaping gives Noto's digits after some signs glyphs of their own, which a printed PDF cannot map back to
    // digits; Chinese and Latin text need none of it.
    font.setStyleStrategy(QFont::PreferNoShaping);
    app.setFont(font);

    static const QString name = QStringLiteral("qtbase_zh_CN");
    if (app.findChild<QTranslator *>(name))
        return fontLoaded;
    auto *translator = new QTranslator(&app);
    translator->setObjectName(name);
    if (!translator->load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    app.installTranslator(translator);
    return fontLoaded;
}

namespace Screen {

int Width()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->size().width() : 0;
}

int Height()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->size().height() : 0;
}

} // namespace Screen

namespace App {
namespace {
ExitHook &Hook()
{
    static ExitHook hook;
    return hook;
}
} // namespace

void Exit(int code)
{
    if (Hook()) {
        Hook()(code);
        return;
    }
    // Every window is modal and nested in its opener's handler: leave at once rather than unwind them.
    std::fflush(nullptr);
    std::_Exit(code);
}

ExitHook SetExitHook(ExitHook hook)
{
    std::swap(Hook(), hook);
    return hook;
}

} // namespace App
