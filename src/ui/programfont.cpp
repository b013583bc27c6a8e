// The program's font: its faces live in this shared library's resources, one copy beside the program for the
// program and every test that links the window layer.
#include <QtGlobal>

Q_DECL_EXPORT void InitProgramFontResource()
{
    Q_INIT_RESOURCE(programfont);
}
