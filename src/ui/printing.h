#pragma once

#include <QString>

#include <functional>
#include <memory>

class QPrinter;

// Where printouts go. The grid prints through here; tests replace the printer and the preview.
namespace Printing {

// Lays the pages out on the printer it is given; false when the printer could not be started.
using PagePainter = std::function<bool(QPrinter *printer)>;
// The printer a print goes to, or none when no printer is installed.
using PrinterSource = std::function<std::unique_ptr<QPrinter>()>;
// Shows a preview of the pages.
using PreviewRunner = std::function<void(const PagePainter &paint)>;

inline const QString NoPrinterMessage = QStringLiteral("没有安装打印机，无法打印。");
inline const QString PrintFailedMessage = QStringLiteral("打印失败，请检查打印机。");

// Each returns the one it replaces; an empty function brings back the system's own.
PrinterSource SetPrinterSource(PrinterSource source);
PreviewRunner SetPreviewRunner(PreviewRunner runner);

// The system's default printer, or null when none is installed.
std::unique_ptr<QPrinter> SystemPrinter();

// Prints; the user is told when there is no printer or the print fails. True when printed.
bool Print(const PagePainter &paint);
// Shows the print preview (QPrintPreviewDialog), from which the user may print.
void Preview(const PagePainter &paint);

} // namespace Printing
