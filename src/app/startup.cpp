#include "app/startup.h"

#include "app/mainwindow.h"
#include "ui/app.h"

#include <QApplication>

int RunProgram(int argc, char **argv)
{
    QApplication app(argc, argv);
    InstallChineseTranslation(app);

    MainWindow window;
    window.OnCreated();
    window.showMaximized();
    return app.exec();
}
