#include "ui/printing.h"

#include "ui/messagebox.h"

#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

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

} // namespace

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

std::unique_ptr<QPrinter> SystemPrinter()
{
    const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
    if (printers.isEmpty())
        return nullptr;
    QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        info = printers.first();
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    return printer;
}

bool Print(const PagePainter &paint)
{
    std::unique_ptr<QPrinter> printer = Source() ? Source()() : SystemPrinter();
    if (!printer) {
        MessageBox(NoPrinterMessage, Mb::Ok | Mb::Exclamation, QStringLiteral("提示"));
        return false;
    }
    if (!paint(printer.get()) || printer->printerState() == QPrinter::Error) {
        MessageBox(PrintFailedMessage, Mb::Ok | Mb::Exclamation, QStringLiteral("提示"));
        return false;
    }
    return true;
}

void Preview(const PagePainter &paint)
{
    if (Runner()) {
        Runner()(paint);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog dialog(&printer, QApplication::activeModalWidget());
    dialog.setWindowTitle(QStringLiteral("打印预览"));
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&paint](QPrinter *p) { paint(p); });
    dialog.exec();
}

} // namespace Printing
