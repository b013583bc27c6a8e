#pragma once

#include "ui/app.h"

#include <QApplication>
#include <QTest>

// QTEST_MAIN with the program's Chinese texts and font installed, as main() does.
#define QST_TEST_MAIN(TestClass)                                                                                       \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        QApplication app(argc, argv);                                                                                  \
        InstallChineseTranslation(app);                                                                                \
        TestClass test;                                                                                                \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
