#include "ui/busycursor.h"

#include "db/database.h"

#include <QApplication>
#include <QCursor>

void InstallBusyCursor()
{
    SetDatabaseBusyHook([](bool waiting) {
        if (waiting) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            // The event loop is held up by the wait: hand the cursor to the window system now.
            QGuiApplication::sync();
        } else {
            QApplication::restoreOverrideCursor();
        }
    });
}
