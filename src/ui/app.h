#pragma once

#include <functional>

class QApplication;

// Loads Qt's Chinese texts (standard buttons, file and print dialogs), sets the Chinese locale and
// makes WenQuanYi Micro Hei the application font, so that Chinese shows on screen and in printouts.
// Returns false when the translation file could not be loaded.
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
