#pragma once

#include <functional>

class QApplication;

// The family of the program's font, on screen and in printouts: it draws every Chinese character and sign the
// windows show ("℃" included).
inline constexpr const char *ProgramFontFamily = "Noto Sans CJK SC";

// Sets the Chinese locale for Qt's own texts and dates whatever the system's, loads Qt's Chinese texts
// (standard buttons, file and print dialogs) unless they are loaded already, and makes Noto Sans CJK SC the
// application font. Returns false when the translation file could not be loaded.
bool InstallChineseTranslation(QApplication &app);

namespace Screen {
int Width();
int Height();
} // namespace Screen

namespace App {
// Ends the program at once, with no further question. With a hook installed (tests) it calls the hook
// and returns, so a caller returns right after calling it.
void Exit(int code = 0);
using ExitHook = std::function<void(int code)>;
ExitHook SetExitHook(ExitHook hook);
} // namespace App
