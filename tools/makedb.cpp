// Writes the database file delivered with the program: makedb <path>.
#include "db/newfile.h"
#include "deliver.h"
#include "session/session.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: makedb <database file>\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    // Never over a file that may already hold a clinic's data.
    if (QFile::exists(path)) {
        std::printf("makedb: kept the existing %s\n", argv[1]);
        return 0;
    }
    // What a stopped build left half-written goes.
    RemoveTemporaryLeftovers(QFileInfo(path).absolutePath());
    QString error;
    if (!WriteDeliveredDatabase(path, DatabasePassword(), &error)) {
        std::fprintf(stderr, "makedb: %s\n", error.toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
