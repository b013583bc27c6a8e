// Qt's own file dialog under a system locale that is not Chinese: its texts, dates and folder types in Chinese.

#include "support/testmain.h"
#include "ui/filedialog.h"

#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

class TestFileDialog : public QObject
{
    Q_OBJECT

private slots:
    void speaksChineseWhateverTheSystem();
};

void TestFileDialog::speaksChineseWhateverTheSystem()
{
    // The tests run under LC_ALL=C.UTF-8.
    QVERIFY2(QLocale::system().language() != QLocale::Chinese, qPrintable(QLocale::system().name()));
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("青穗堂数据备份")));
    QFile backup(dir.filePath(QStringLiteral("门诊_备份.mdb")));
    QVERIFY(backup.open(QIODevice::WriteOnly));
    const QDateTime modified(QDate(2014, 3, 7), QTime(8, 5));
    QVERIFY(backup.setFileTime(modified, QFileDevice::FileModificationTime));
    backup.close();

    QString lookIn, folderType, fileDate, fileSize;
    QStringList cut;
    bool listed = false;
    QElapsedTimer waited;
    waited.start();
    QTimer inspector;
    connect(&inspector, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Measured until it has settled: the folder's two entries read, then laid out in columns as wide as their
        // texts (the header sizes them after the rows arrive). When the wait is over, the last measure is checked.
        auto *view = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
        listed = view && view->model()->rowCount(view->rootIndex()) >= 2;
        if (listed) {
            lookIn = dialog->findChild<QLabel *>(QStringLiteral("lookInLabel"))->text();
            cut.clear();
            for (int r = 0; r < 2; ++r) {
                const QModelIndex name = view->model()->index(r, 0, view->rootIndex());
                if (name.data().toString().endsWith(QStringLiteral(".mdb"))) {
                    fileSize = name.siblingAtColumn(1).data().toString();
                    fileDate = name.siblingAtColumn(3).data().toString();
                } else {
                    folderType = name.siblingAtColumn(2).data().toString();
                }
                for (int c = 1; c <= 3; ++c) {
                    const QString text = name.siblingAtColumn(c).data().toString();
                    if (view->fontMetrics().horizontalAdvance(text) >= view->columnWidth(c))
                        cut << text;
                }
            }
        }
        if ((!listed || !cut.isEmpty()) && waited.elapsed() < 20000)
            return;
        dialog->reject();
    });
    inspector.start(50);
    FileDialog files;
    files.SetInitialDirectory(dir.path());
    files.SetFilter(QStringLiteral("数据库文件(*.mdb)|*.mdb"));
    QVERIFY(!files.ShowOpen());
    inspector.stop();
    QVERIFY2(listed, "the folder's two entries never showed");

    QCOMPARE(lookIn, QStringLiteral("查找范围："));
    QCOMPARE(folderType, QStringLiteral("文件夹"));
    QCOMPARE(fileDate, QLocale(QLocale::Chinese, QLocale::China).toString(modified, QLocale::ShortFormat));
    QVERIFY2(!fileDate.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))), qPrintable(fileDate));
    QCOMPARE(fileSize, QLocale(QLocale::Chinese, QLocale::China).formattedDataSize(0));
    QVERIFY2(!fileSize.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))), qPrintable(fileSize));
    // Sizes, types and dates whole, the folder's date of today too (a month of two digits).
    QCOMPARE(cut, QStringList());
}

QST_TEST_MAIN(TestFileDialog)
#include "test_filedialog.moc"
