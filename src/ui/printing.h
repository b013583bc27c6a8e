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

// Prints the document under its name on the system's default printer, on its default paper within its printable
// area; the user is told when there is no printer, the print server does not answer, the printer cannot take
// the job, or the job is not accepted. A print asked for while another is under way is not started. True when
// printed.
bool Print(const PagePainter &paint, const QString &docName);
// Shows the print preview (QPrintPreviewDialog) on the default printer's paper; its print button prints the
// pages as laid out there, as Print does.
void Preview(const PagePainter &paint, const QString &docName);

} // namespace Printing
