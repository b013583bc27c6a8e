#pragma once

#include <functional>

class QApplication;

// The family of the program's font, on screen and in printouts: Noto Sans CJK SC with one code point per glyph,
// carried by the program in the library beside it (resources/fonts/OFL.txt). It draws every Chinese character and sign
// the windows show ("℃" included), and a printed PDF's text is the text printed: Noto draws some radicals with the
// glyphs of common characters, and the PDF would name those glyphs after the radicals.
inline constexpr const char *ProgramFontFamily = "Qingsui Sans";

// Sets the Chinese locale for Qt's own texts and dates whatever the system's, loads Qt's Chinese texts
// (standard buttons, file and print dialogs) unless they are loaded already, and makes the program's font the
// application font. Returns false when the translation file or the font could not be loaded.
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
