#include "ui/printing.h"

#include "ui/messagebox.h"
#include "ui/printsystem.h"

#include <QAction>
#include <QApplication>
#include <QHash>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QStringList>
#include <QTemporaryDir>

#include <cups/cups.h>

#include <algorithm>

namespace Printing {
namespace {

PrinterSource &Source()
{
    static PrinterSource source;
    return source;
}

PreviewRunner &Runner()
{
    static PreviewRunner runner;
    return runner;
}

void Tell(const QString &text)
{
    MessageBox(text, Mb::Ok | Mb::Exclamation, QStringLiteral("提示"));
}

// printer-state-reasons in the user's words; a keyword without one is shown as it is.
QString ReasonText(QString reason)
{
    for (const char *suffix : {"-error", "-warning", "-report"}) {
        if (reason.endsWith(QLatin1String(suffix))) {
            reason.chop(qsizetype(qstrlen(suffix)));
            break;
        }
    }
    static const QHash<QString, QString> words = {
        {QStringLiteral("paused"), QStringLiteral("已暂停")},
        {QStringLiteral("media-empty"), QStringLiteral("缺纸")},
        {QStringLiteral("media-needed"), QStringLiteral("缺纸")},
        {QStringLiteral("media-jam"), QStringLiteral("卡纸")},
        {QStringLiteral("toner-empty"), QStringLiteral("墨粉用完")},
        {QStringLiteral("marker-supply-empty"), QStringLiteral("墨粉或墨水用完")},
        {QStringLiteral("door-open"), QStringLiteral("机盖打开")},
        {QStringLiteral("cover-open"), QStringLiteral("机盖打开")},
        {QStringLiteral("offline"), QStringLiteral("脱机")},
        {QStringLiteral("shutdown"), QStringLiteral("已关机")},
    };
    return words.value(reason, reason);
}

QString Detail(const PrintSystem::PrinterState &state)
{
    QStringList parts;
    for (const QString &reason : state.reasons) {
        const QString text = ReasonText(reason);
        if (!parts.contains(text))
            parts << text;
    }
    // cupsdisable leaves "Paused" as the message; a failed device leaves its own words.
    if (!state.message.isEmpty() && state.message.compare(QLatin1String("Paused"), Qt::CaseInsensitive) != 0)
        parts << state.message;
    return parts.join(QStringLiteral("，"));
}

// Set while a print is under way: another one is not started meanwhile.
bool busy = false;

class BusyScope
{
public:
    BusyScope() { busy = true; }
    ~BusyScope() { busy = false; }
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;
};

// True when the pages were painted and the printer took them without an error.
bool PaintOn(QPrinter *printer, const PagePainter &paint)
{
    return paint(printer) && printer->printerState() != QPrinter::Error;
}

QString NotAnsweringMessage(const QString &server)
{
    return QStringLiteral("打印服务（%1）没有响应，无法打印。\n请确认打印服务已开启、打印机已连接，然后再打印。")
        .arg(server);
}

// A PDF printer at the printer's resolution. QPrinter's constructor looks for a default printer through libcups
// on this thread, which waits on a server that does not answer for a minute at every step; these printers get
// their paper from the print system's answer, so they are made while libcups has no server to ask.
std::unique_ptr<QPrinter> PdfPrinter()
{
    // A socket that cannot exist: nothing is asked, nothing waited for.
    static const char NoServer[] = "/dev/null/cups.sock";
    const QByteArray server = cupsServer();
    cupsSetServer(NoServer);
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    cupsSetServer(server.constData());
    printer->setOutputFormat(QPrinter::PdfFormat);
    return printer;
}

// The printer's default paper and printable area, as the print system tells them; Qt's own A4 and margins
// otherwise.
void SetPaper(QPrinter *printer, const PrintSystem::PrinterState &state)
{
    if (state.paper.isEmpty())
        return;
    const QPageSize paper(state.paper, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
    printer->setPageLayout(QPageLayout(paper, QPageLayout::Portrait, state.margins, QPageLayout::Millimeter));
}

// Paints the pages into a PDF file and hands it to the printer the print system named; the page layout is the
// one given, or the printer's paper. The user is told when it fails.
bool SendTo(const PrintSystem::PrinterState &state, const PagePainter &paint, const QString &docName,
            const QPageLayout *layout = nullptr)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("job.pdf"));
    {
        std::unique_ptr<QPrinter> printer = PdfPrinter();
        if (layout)
            printer->setPageLayout(*layout);
        else
            SetPaper(printer.get(), state);
        printer->setOutputFileName(file);
        printer->setDocName(docName);
        if (!dir.isValid() || !PaintOn(printer.get(), paint)) {
            Tell(PrintFailedMessage);
            return false;
        }
    }
    const PrintSystem::JobResult job = PrintSystem::Submit(state.printer, file, docName);
    if (!job.answered) {
        Tell(NotAnsweringMessage(state.serverName));
        return false;
    }
    if (!job.accepted) {
        Tell(PrintFailedMessage);
        return false;
    }
    return true;
}

// Prints on the default printer, once the print system has said it can take the job.
bool PrintOnDefault(const PagePainter &paint, const QString &docName, const QPageLayout *layout = nullptr)
{
    const PrintSystem::PrinterState state = PrintSystem::Ask();
    const QString why = NotReadyMessage(state);
    if (!why.isEmpty()) {
        Tell(why);
        return false;
    }
    return SendTo(state, paint, docName, layout);
}

// The preview's own print button.
QAction *PrintAction(const QPrintPreviewDialog &dialog)
{
    const QString text = QCoreApplication::translate("QPrintPreviewDialog", "Print");
    const QList<QAction *> actions = dialog.findChildren<QAction *>();
    const auto found = std::find_if(actions.cbegin(), actions.cend(), [&](QAction *a) { return a->text() == text; });
    return found == actions.cend() ? nullptr : *found;
}

} // namespace

QString NotReadyMessage(const PrintSystem::PrinterState &state)
{
    using Server = PrintSystem::PrinterState::Server;
    if (state.server == Server::NotAnswering)
        return NotAnsweringMessage(state.serverName);
    if (state.server == Server::NoPrinter)
        return NoPrinterMessage;
    const bool inError = std::any_of(state.reasons.cbegin(), state.reasons.cend(),
                                     [](const QString &r) { return r.endsWith(QLatin1String("-error")); });
    const QString detail = Detail(state);
    const QString because = detail.isEmpty() ? QString() : QStringLiteral("（") + detail + QStringLiteral("）");
    if (state.stopped)
        return QStringLiteral("打印机“%1”已停止工作%2，打印的内容不会打印出来。\n"
                              "请检查打印机，并在系统的打印机设置中恢复（启用）该打印机，然后再打印。")
            .arg(state.printer, because);
    if (inError)
        return QStringLiteral("打印机“%1”出错%2，打印的内容可能不会打印出来。\n请检查打印机，然后再打印。")
            .arg(state.printer, because);
    return QString();
}

PrinterSource SetPrinterSource(PrinterSource source)
{
    std::swap(Source(), source);
    return source;
}

PreviewRunner SetPreviewRunner(PreviewRunner runner)
{
    std::swap(Runner(), runner);
    return runner;
}

bool Print(const PagePainter &paint, const QString &docName)
{
    if (busy)
        return false;
    const BusyScope scope;
    if (!Source())
        return PrintOnDefault(paint, docName);
    QString why;
    std::unique_ptr<QPrinter> printer = Source()(&why);
    if (!printer) {
        Tell(why.isEmpty() ? NoPrinterMessage : why);
        return false;
    }
    printer->setDocName(docName);
    if (!PaintOn(printer.get(), paint)) {
        Tell(PrintFailedMessage);
        return false;
    }
    return true;
}

void Preview(const PagePainter &paint, const QString &docName)
{
    if (Runner()) {
        Runner()(paint, docName);
        return;
    }
    if (busy)
        return;
    std::unique_ptr<QPrinter> printer;
    {
        const BusyScope scope;
        const PrintSystem::PrinterState state = PrintSystem::Ask();
        if (state.server == PrintSystem::PrinterState::Server::NotAnswering) {
            Tell(NotReadyMessage(state));
            return;
        }
        // A stopped printer is told of when the user prints from the preview, not before looking at it.
        printer = PdfPrinter();
        SetPaper(printer.get(), state);
    }
    printer->setDocName(docName);
    QPrintPreviewDialog dialog(printer.get(), QApplication::activeModalWidget());
    dialog.setWindowTitle(QStringLiteral("打印预览"));
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&paint](QPrinter *p) { paint(p); });
    // Printed from the preview, the pages go to the default printer as Print sends them, laid out as shown: Qt's
    // print dialog would ask the print server again, without a limit.
    if (QAction *print = PrintAction(dialog)) {
        QObject::disconnect(print, nullptr, &dialog, nullptr);
        QObject::connect(print, &QAction::triggered, &dialog, [&] {
            if (busy)
                return;
            const BusyScope scope;
            const QPageLayout layout = printer->pageLayout();
            if (PrintOnDefault(paint, docName, &layout))
                dialog.accept();
        });
    }
    dialog.exec();
}

} // namespace Printing
