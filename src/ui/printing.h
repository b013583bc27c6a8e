#pragma once

#include <QString>

#include <functional>
#include <memory>

class QPrinter;

namespace PrintSystem {
struct PrinterState;
}

// Where printouts go. The grid prints through here; tests replace the printer and the preview.
namespace Printing {

// Lays the pages out on the printer it is given; false when the printer could not be started.
using PagePainter = std::function<bool(QPrinter *printer)>;
// The printer a print goes to, or none, with what the user is told in *why (empty: no printer installed).
using PrinterSource = std::function<std::unique_ptr<QPrinter>(QString *why)>;
// Shows a preview of the pages of the document named.
using PreviewRunner = std::function<void(const PagePainter &paint, const QString &docName)>;

inline const QString NoPrinterMessage = QStringLiteral("没有安装打印机，无法打印。");
inline const QString PrintFailedMessage = QStringLiteral("打印失败，请检查打印机。");

// What stops a print before it starts: the server not answering, no printer, the printer stopped or in
// error. Empty when the printer can take the job.
QString NotReadyMessage(const PrintSystem::PrinterState &state);

// Each returns the one it replaces; an empty function brings back the system's own.
PrinterSource SetPrinterSource(PrinterSource source);
PreviewRunner SetPreviewRunner(PreviewRunner runner);

// The system's default printer with its own default paper and margins, or null with the reason in *why when
// none can take a job now.
std::unique_ptr<QPrinter> SystemPrinter(QString *why);

// Prints the document under its name; the user is told when there is no printer, the printer cannot take
// the job, or the job is not accepted. True when printed.
bool Print(const PagePainter &paint, const QString &docName);
// Shows the print preview (QPrintPreviewDialog), from which the user may print.
void Preview(const PagePainter &paint, const QString &docName);

} // namespace Printing
