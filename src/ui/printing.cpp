#include "ui/printing.h"

#include "ui/messagebox.h"
#include "ui/printsystem.h"

#include <QApplication>
#include <QHash>
#include <QPaintEngine>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStringList>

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

// Qt keeps its own A4 and margins whatever the printer is set to: take the printer's default paper and its
// printable area.
std::unique_ptr<QPrinter> PrinterFor(const QString &name)
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    const QPageSize paper = info.defaultPageSize();
    if (paper.isValid())
        printer->setPageSize(paper);
    const QPageLayout layout = printer->pageLayout();
    printer->setPageMargins(layout.minimumMargins(), layout.units());
    return printer;
}

// Paints the job; true when it was painted and, on a printer of the print system, accepted there.
bool PrintOn(QPrinter *printer, const PagePainter &paint)
{
    if (!paint(printer) || printer->printerState() == QPrinter::Error)
        return false;
    return printer->outputFormat() != QPrinter::NativeFormat || PrintSystem::LastJobAccepted();
}

} // namespace

QString NotReadyMessage(const PrintSystem::PrinterState &state)
{
    using Server = PrintSystem::PrinterState::Server;
    if (state.server == Server::NotAnswering)
        return QStringLiteral("打印服务（%1）没有响应，无法打印。\n请确认打印服务已开启、打印机已连接，然后再打印。")
            .arg(state.serverName);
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

std::unique_ptr<QPrinter> SystemPrinter(QString *why)
{
    // Asked with a time limit before Qt asks on its own, which would wait on a server that does not answer.
    const PrintSystem::PrinterState state = PrintSystem::Ask();
    *why = NotReadyMessage(state);
    return why->isEmpty() ? PrinterFor(state.printer) : nullptr;
}

bool Print(const PagePainter &paint, const QString &docName)
{
    QString why;
    std::unique_ptr<QPrinter> printer = Source() ? Source()(&why) : SystemPrinter(&why);
    if (!printer) {
        Tell(why.isEmpty() ? NoPrinterMessage : why);
        return false;
    }
    printer->setDocName(docName);
    if (!PrintOn(printer.get(), paint)) {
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
    const PrintSystem::PrinterState state = PrintSystem::Ask();
    if (state.server == PrintSystem::PrinterState::Server::NotAnswering) {
        Tell(NotReadyMessage(state));
        return;
    }
    // A stopped printer is told of when the user prints from the preview, not before looking at it.
    std::unique_ptr<QPrinter> printer = state.server == PrintSystem::PrinterState::Server::Answered
                                            ? PrinterFor(state.printer)
                                            : std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(docName);
    QPrintPreviewDialog dialog(printer.get(), QApplication::activeModalWidget());
    dialog.setWindowTitle(QStringLiteral("打印预览"));
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&paint](QPrinter *p) {
        // The preview's pages are painted as pictures; any other engine is the user's print from the dialog.
        if (p->paintEngine() && p->paintEngine()->type() == QPaintEngine::Picture) {
            paint(p);
            return;
        }
        if (p->outputFormat() == QPrinter::NativeFormat) {
            const QString why = NotReadyMessage(PrintSystem::Ask(p->printerName()));
            if (!why.isEmpty()) {
                Tell(why);
                return;
            }
        }
        if (!PrintOn(p, paint))
            Tell(PrintFailedMessage);
    });
    dialog.exec();
}

} // namespace Printing
