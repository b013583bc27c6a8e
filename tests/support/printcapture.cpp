#include "support/printcapture.h"

#include <QPrinter>
#include <QProcess>

#include <memory>

PrintCapture::PrintCapture()
{
    m_previousSource = Printing::SetPrinterSource([this]() -> std::unique_ptr<QPrinter> {
        if (m_noPrinter)
            return nullptr;
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(NextFile());
        ++m_printed;
        return printer;
    });
    m_previousRunner = Printing::SetPreviewRunner([this](const Printing::PagePainter &paint) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(NextFile());
        ++m_previewed;
        paint(&printer);
    });
}

PrintCapture::~PrintCapture()
{
    Printing::SetPrinterSource(m_previousSource);
    Printing::SetPreviewRunner(m_previousRunner);
}

QString PrintCapture::NextFile()
{
    m_files << m_dir.filePath(QStringLiteral("print%1.pdf").arg(m_files.size() + 1));
    return m_files.last();
}

QString PrintCapture::LastText() const
{
    return m_files.isEmpty() ? QString() : PdfText(m_files.last());
}

QString PrintCapture::PdfText(const QString &path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

int PrintCapture::PdfPages(const QString &path)
{
    const QString text = PdfText(path);
    // pdftotext ends every page with a form feed.
    return int(text.count(QLatin1Char('\f')));
}
