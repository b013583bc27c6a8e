// Printing through a real print system: a private cupsd with a queue that writes each job's PDF.

#include "support/answerer.h"
#include "support/cupsfixture.h"
#include "support/printcapture.h"
#include "support/testmain.h"
#include "ui/grid.h"
#include "ui/printing.h"
#include "ui/printsystem.h"

#include <QAction>
#include <QElapsedTimer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <cups/cups.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <functional>

namespace {

// A patient list in a window whose caption names it.
struct PatientList
{
    explicit PatientList(int patients = 3)
    {
        window.setWindowTitle(QStringLiteral("患者资料库查询及管理"));
        grid = new Grid(QStringLiteral("高级表格1"), &window);
        grid->SetColumnCount(3);
        grid->SetRowCount(patients + 1);
        const QStringList headings = {QStringLiteral("序号"), QStringLiteral("姓名"), QStringLiteral("住址")};
        for (int c = 0; c < 3; ++c)
            grid->SetCell(0, c, headings[c]);
        for (int r = 1; r <= patients; ++r) {
            grid->SetRow(r, {QString::number(r), QStringLiteral("患者%1").arg(r), QStringLiteral("青山村%1组").arg(r)});
        }
        grid->SetColumnWidth(0, 40);
        grid->SetColumnWidth(1, 120);
        grid->SetColumnWidth(2, 200);
    }
    QWidget window;
    Grid *grid;
};

// Where the first word of a PDF's first page sits, in points from the top left corner.
QPointF FirstWordAt(const QString &pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-bbox"), QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
    process.waitForFinished(60000);
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\""))
                                          .match(QString::fromUtf8(process.readAllStandardOutput()));
    return m.hasMatch() ? QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QPointF(-1, -1);
}

// Runs `action` against a real print preview: prints from it through Qt's print dialog, accepted as it opens
// (on the printer it was given), and closes the preview if it is still open.
void PrintFromPreview(const std::function<void()> &action)
{
    QTimer driver;
    bool printed = false;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QWidget *top = QApplication::activeModalWidget();
        if (auto *dialog = qobject_cast<QPrintDialog *>(top)) {
            dialog->accept();
        } else if (auto *preview = qobject_cast<QPrintPreviewDialog *>(top)) {
            if (printed) {
                preview->reject();
                return;
            }
            for (QAction *a : preview->findChildren<QAction *>()) {
                if (a->text() == QStringLiteral("打印")) {
                    printed = true;
                    // Queued: a timer does not fire again inside its own slot, and the print dialog is modal.
                    QMetaObject::invokeMethod(a, &QAction::trigger, Qt::QueuedConnection);
                    return;
                }
            }
        }
    });
    driver.start(50);
    action();
    driver.stop();
}

// Counts the paint events a widget receives while it lives, with a timer asking for a repaint every 20 ms, as
// a window that shows something moving would.
struct PaintCounter : QObject
{
    explicit PaintCounter(QWidget *widget) : widget(widget)
    {
        widget->installEventFilter(this);
        QObject::connect(&repaint, &QTimer::timeout, widget, qOverload<>(&QWidget::update));
        repaint.start(20);
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
    QWidget *widget;
    QTimer repaint;
    int paints = 0;
};

// A print server that takes connections and never answers: a socket listening that nobody reads.
struct SilentServer
{
    SilentServer()
    {
        path = dir.filePath(QStringLiteral("silent.sock")).toUtf8();
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        qstrncpy(address.sun_path, path.constData(), sizeof address.sun_path);
        fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        listening =
            fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 && ::listen(fd, 8) == 0;
    }
    ~SilentServer()
    {
        if (fd >= 0)
            ::close(fd);
    }
    QTemporaryDir dir;
    QByteArray path;
    int fd = -1;
    bool listening = false;
};

// Points the program at another print server while in scope.
struct ServerSwitch
{
    explicit ServerSwitch(const QByteArray &server) : previous(qgetenv("CUPS_SERVER"))
    {
        qputenv("CUPS_SERVER", server);
        cupsSetServer(nullptr);
    }
    ~ServerSwitch()
    {
        qputenv("CUPS_SERVER", previous);
        cupsSetServer(nullptr);
    }
    QByteArray previous;
};

} // namespace

class TestCupsPrint : public QObject
{
    Q_OBJECT

private slots:
    void printsOnTheDefaultPaperWithinTheMargins_data();
    void printsOnTheDefaultPaperWithinTheMargins();
    void jobNamedAfterTheWindowOrAsAsked();
    void refusedJobIsReported_data();
    void refusedJobIsReported();
    void stoppedPrinterIsToldBeforePrinting_data();
    void stoppedPrinterIsToldBeforePrinting();
    void noPrinterInstalled();
    void serverThatDoesNotAnswer();
    void stoppedServerIsGivenUpInTime_data();
    void stoppedServerIsGivenUpInTime();
    void lookupLeftBehindDoesNotHoldTheExit();
    void noPrintServiceAtAll();
    void printFromThePreview();
};

void TestCupsPrint::printsOnTheDefaultPaperWithinTheMargins_data()
{
    QTest::addColumn<QString>("paper");
    QTest::addColumn<QSizeF>("points");
    QTest::newRow("A5") << QStringLiteral("A5") << QSizeF(420, 595);
    QTest::newRow("A4") << QStringLiteral("A4") << QSizeF(595, 842);
}

void TestCupsPrint::printsOnTheDefaultPaperWithinTheMargins()
{
    QFETCH(QString, paper);
    QFETCH(QSizeF, points);
    CupsFixture cups;
    QVERIFY2(cups.Error().isEmpty(), qPrintable(cups.Error()));
    QVERIFY2(cups.AddQueue(QStringLiteral("clinic"), paper), qPrintable(cups.Error()));
    MessageAnswerer answers;
    PatientList list(60);
    list.grid->Print();
    QCOMPARE(answers.Texts(), QStringList());
    QVERIFY(cups.WaitUntilDone(QStringLiteral("clinic")));
    const QList<CupsFixture::Job> jobs = cups.Jobs(QStringLiteral("clinic"));
    QCOMPARE(jobs.size(), 1);
    QCOMPARE(jobs[0].state, int(IPP_JSTATE_COMPLETED));

    const QString pdf = cups.Output(QStringLiteral("clinic"));
    const QSizeF size = PrintCapture::PdfPageSize(pdf);
    QVERIFY2(qAbs(size.width() - points.width()) < 1 && qAbs(size.height() - points.height()) < 1,
             qPrintable(PrintCapture::PdfInfo(pdf, QStringLiteral("Page size"))));
    const QString text = PrintCapture::PdfText(pdf);
    QVERIFY(text.contains(QStringLiteral("患者1 ")) && text.contains(QStringLiteral("青山村60组")));
    // The first heading starts inside the printer's printable area, not at Qt's own margins.
    const QPointF at = FirstWordAt(pdf);
    QVERIFY2(at.x() >= CupsFixture::MarginLeft && at.x() < CupsFixture::MarginLeft + 12,
             qPrintable(QString::number(at.x())));
    QVERIFY2(at.y() >= CupsFixture::MarginTop && at.y() < CupsFixture::MarginTop + 12,
             qPrintable(QString::number(at.y())));
}

void TestCupsPrint::jobNamedAfterTheWindowOrAsAsked()
{
    CupsFixture cups;
    QVERIFY2(cups.Error().isEmpty() && cups.AddQueue(QStringLiteral("clinic")), qPrintable(cups.Error()));
    MessageAnswerer answers;
    PatientList list;
    list.grid->Print();
    list.grid->Print(QStringLiteral("药品字典"));
    QVERIFY(cups.WaitUntilDone(QStringLiteral("clinic")));
    const QList<CupsFixture::Job> jobs = cups.Jobs(QStringLiteral("clinic"));
    QCOMPARE(jobs.size(), 2);
    QCOMPARE(jobs[0].name, QStringLiteral("患者资料库查询及管理"));
    QCOMPARE(jobs[1].name, QStringLiteral("药品字典"));
    QCOMPARE(answers.Count(), 0);
}

void TestCupsPrint::refusedJobIsReported_data()
{
    QTest::addColumn<bool>("fromPreview");
    QTest::newRow("print") << false;
    QTest::newRow("print from the preview") << true;
}

// CUPS answers server-error-not-accepting-jobs while Qt still sees the printer idle.
void TestCupsPrint::refusedJobIsReported()
{
    QFETCH(bool, fromPreview);
    CupsFixture cups;
    QVERIFY2(cups.Error().isEmpty() && cups.AddQueue(QStringLiteral("clinic")), qPrintable(cups.Error()));
    QVERIFY(cups.Admin(QStringLiteral("cupsreject"), {QStringLiteral("clinic")}));
    MessageAnswerer answers;
    answers.Answer(MessageResult::Ok);
    PatientList list;
    const auto print = [&] {
        if (fromPreview)
            PrintFromPreview([&] { list.grid->PrintPreview(); });
        else
            list.grid->Print();
    };
    print();
    QCOMPARE(answers.Texts(), QStringList({QStringLiteral("打印失败，请检查打印机。")}));
    QCOMPARE(answers.Last().flags, 48);
    QCOMPARE(cups.Jobs(QStringLiteral("clinic")).size(), 0);

    // Taking jobs again, the same print goes through without a word.
    QVERIFY(cups.Admin(QStringLiteral("cupsaccept"), {QStringLiteral("clinic")}));
    print();
    QCOMPARE(answers.Count(), 1);
    QVERIFY(cups.WaitUntilDone(QStringLiteral("clinic")));
    QCOMPARE(cups.Jobs(QStringLiteral("clinic")).size(), 1);
}

void TestCupsPrint::stoppedPrinterIsToldBeforePrinting_data()
{
    QTest::addColumn<bool>("outOfPaper");
    QTest::addColumn<QString>("cause");
    QTest::newRow("disabled") << false << QStringLiteral("（已暂停）");
    QTest::newRow("out of paper") << true << QStringLiteral("缺纸");
}

void TestCupsPrint::stoppedPrinterIsToldBeforePrinting()
{
    QFETCH(bool, outOfPaper);
    QFETCH(QString, cause);
    CupsFixture cups;
    QVERIFY2(cups.Error().isEmpty() && cups.AddQueue(QStringLiteral("clinic")), qPrintable(cups.Error()));
    MessageAnswerer answers;
    answers.Answer(MessageResult::Ok);
    PatientList list;
    int jobsBefore = 0;
    if (outOfPaper) {
        // The job that finds the paper out stops the queue; Qt goes on calling the printer idle.
        QVERIFY(cups.RunOutOfPaper(QStringLiteral("clinic")));
        list.grid->Print();
        QTRY_VERIFY_WITH_TIMEOUT(PrintSystem::Ask().stopped, 20000);
        jobsBefore = int(cups.Jobs(QStringLiteral("clinic")).size());
        QCOMPARE(answers.Count(), 0);
    } else {
        QVERIFY(cups.Admin(QStringLiteral("cupsdisable"), {QStringLiteral("clinic")}));
    }
    list.grid->Print();
    QCOMPARE(answers.Count(), 1);
    const QString text = answers.Last().text;
    QVERIFY2(text.startsWith(QStringLiteral("打印机“clinic”已停止工作")), qPrintable(text));
    QVERIFY2(text.contains(cause) && text.contains(QStringLiteral("恢复（启用）")), qPrintable(text));
    QCOMPARE(answers.Last().flags, 48);
    // Nothing was left waiting in the queue.
    QCOMPARE(cups.Jobs(QStringLiteral("clinic")).size(), jobsBefore);
}

void TestCupsPrint::noPrinterInstalled()
{
    CupsFixture cups;
    QVERIFY2(cups.Error().isEmpty(), qPrintable(cups.Error()));
    MessageAnswerer answers;
    answers.Answer(MessageResult::Ok);
    PatientList list;
    list.grid->Print();
    QCOMPARE(answers.Texts(), QStringList({QStringLiteral("没有安装打印机，无法打印。")}));
}

// A server that takes the connection and never answers: the print gives up with a message instead of freezing.
void TestCupsPrint::serverThatDoesNotAnswer()
{
    SilentServer silent;
    QVERIFY(silent.listening);
    const QByteArray server = silent.path;
    MessageAnswerer answers;
    answers.Answer(MessageResult::Ok).Answer(MessageResult::Ok);
    {
        ServerSwitch to(server);
        PatientList list;
        list.grid->Print();
        list.grid->PrintPreview();
    }
    QCOMPARE(answers.Count(), 2);
    for (const QString &text : answers.Texts()) {
        QVERIFY2(text.startsWith(QStringLiteral("打印服务（") + QString::fromLatin1(server) +
                                 QStringLiteral("）没有响应，无法打印。")),
                 qPrintable(text));
    }
}

void TestCupsPrint::stoppedServerIsGivenUpInTime_data()
{
    QTest::addColumn<bool>("preview");
    QTest::addColumn<bool>("stopsLater"); // answers the lookup and stops while the pages are painted
    QTest::newRow("print") << false << false;
    QTest::newRow("preview") << true << false;
    QTest::newRow("the job handed over") << false << true;
    QTest::newRow("print from the preview") << true << true;
}

// A print server that hangs (its process stopped) is given up within a few seconds, whatever the number of
// requests: when asked for the printer, when handed the job, and when printing from a preview opened while it
// still answered (where Qt's own print dialog would wait a minute at every step). The window goes on painting
// meanwhile, and nothing is left to print once the server goes on.
void TestCupsPrint::stoppedServerIsGivenUpInTime()
{
    QFETCH(bool, preview);
    QFETCH(bool, stopsLater);
    CupsFixture cups;
    QVERIFY2(cups.Error().isEmpty() && cups.AddQueue(QStringLiteral("clinic")), qPrintable(cups.Error()));
    MessageAnswerer answers;
    answers.Answer(MessageResult::Ok);
    PatientList list(60);
    list.window.resize(500, 400);
    list.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list.window));
    if (!stopsLater)
        QVERIFY(cups.Freeze());
    const Printing::PagePainter paint = [&](QPrinter *printer) {
        if (stopsLater && !cups.Freeze())
            return false;
        return list.grid->PaintPages(printer);
    };

    PaintCounter counter(&list.window);
    QElapsedTimer waited;
    waited.start();
    if (!preview) {
        QVERIFY(!Printing::Print(paint, QStringLiteral("患者")));
    } else if (!stopsLater) {
        Printing::Preview(paint, QStringLiteral("患者"));
    } else {
        // The preview is painted, the server stops, then the user prints from the preview.
        PrintFromPreview([&] {
            waited.restart();
            counter.paints = 0;
            Printing::Preview(paint, QStringLiteral("患者"));
        });
    }
    const qint64 ms = waited.elapsed();
    QCOMPARE(answers.Count(), 1);
    QVERIFY2(answers.Last().text.startsWith(QStringLiteral("打印服务（") + cups.Socket() +
                                            QStringLiteral("）没有响应，无法打印。")),
             qPrintable(answers.Last().text));
    QVERIFY2(ms < 6000, qPrintable(QString::number(ms)));
    if (!preview)
        QVERIFY2(counter.paints >= 5, qPrintable(QString::number(counter.paints)));
    QVERIFY(cups.Resume());
    QVERIFY(cups.WaitUntilDone(QStringLiteral("clinic")));
    QCOMPARE(cups.Jobs(QStringLiteral("clinic")).size(), 0);
}

// A program that ends while a lookup still waits on a hung server ends at once and cleanly: the lookup's thread
// is left to libcups, and touches nothing the program frees on its way out.
void TestCupsPrint::lookupLeftBehindDoesNotHoldTheExit()
{
    if (qEnvironmentVariableIsSet("QST_QUIT_WHILE_ASKING")) {
        // The program started below: it quits while its print waits on the stopped server.
        MessageAnswerer answers;
        answers.Answer(MessageResult::Ok);
        PatientList list;
        QTimer::singleShot(300, qApp, [] { QCoreApplication::exit(0); });
        QElapsedTimer waited;
        waited.start();
        list.grid->Print();
        QVERIFY2(waited.elapsed() < PrintSystem::TimeoutMs, qPrintable(QString::number(waited.elapsed())));
        QVERIFY(PrintSystem::ErrandsRunning() > 0);
        return;
    }
    CupsFixture cups;
    QVERIFY2(cups.Error().isEmpty() && cups.AddQueue(QStringLiteral("clinic")), qPrintable(cups.Error()));
    QVERIFY(cups.Freeze());
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QST_QUIT_WHILE_ASKING"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QCoreApplication::applicationFilePath(), {QStringLiteral("lookupLeftBehindDoesNotHoldTheExit")});
    QVERIFY(program.waitForFinished(60000));
    const QString output = QString::fromUtf8(program.readAll());
    QVERIFY2(program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0, qPrintable(output));
    QVERIFY2(output.contains(QStringLiteral("PASS   : TestCupsPrint::lookupLeftBehindDoesNotHoldTheExit()")),
             qPrintable(output));
}

// No print service on the machine (nothing listens where the program asks): no printer is installed, told at
// once; the preview still shows the pages.
void TestCupsPrint::noPrintServiceAtAll()
{
    QTemporaryDir dir;
    MessageAnswerer answers;
    answers.Answer(MessageResult::Ok);
    ServerSwitch to(dir.filePath(QStringLiteral("no-such.sock")).toUtf8());
    PatientList list;
    list.grid->Print();
    QCOMPARE(answers.Texts(), QStringList({QStringLiteral("没有安装打印机，无法打印。")}));

    bool previewShown = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto *preview = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget())) {
            previewShown = true;
            preview->reject();
        }
    });
    closer.start(50);
    list.grid->PrintPreview();
    closer.stop();
    QVERIFY(previewShown);
    QCOMPARE(answers.Count(), 1);
}

// The preview's own print button goes through Qt's print dialog; the job is named and checked as any other.
void TestCupsPrint::printFromThePreview()
{
    CupsFixture cups;
    QVERIFY2(cups.Error().isEmpty() && cups.AddQueue(QStringLiteral("clinic"), QStringLiteral("A5")),
             qPrintable(cups.Error()));
    MessageAnswerer answers;
    PatientList list;
    PrintFromPreview([&] { list.grid->PrintPreview(); });
    QCOMPARE(answers.Texts(), QStringList());
    QVERIFY(cups.WaitUntilDone(QStringLiteral("clinic")));
    const QList<CupsFixture::Job> jobs = cups.Jobs(QStringLiteral("clinic"));
    QCOMPARE(jobs.size(), 1);
    QCOMPARE(jobs[0].name, QStringLiteral("患者资料库查询及管理"));
    QCOMPARE(PrintCapture::PdfPageSize(cups.Output(QStringLiteral("clinic"))), QSizeF(420, 595));
    QVERIFY(PrintCapture::PdfText(cups.Output(QStringLiteral("clinic"))).contains(QStringLiteral("青山村3组")));
}

QST_TEST_MAIN(TestCupsPrint)
#include "test_cupsprint.moc"
