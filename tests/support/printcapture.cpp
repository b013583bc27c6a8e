/*
 * Redirects printing to numbered PDF files and reads those files back through the Poppler
 * command-line tools. The constructor installs a printer source and a preview runner, both taking
 * their paths from NextFile, and the destructor restores the previous ones. The static readers
 * work on any PDF path and need pdftotext, pdfinfo and pdftoppm to be installed.
 */
#include "support/printcapture.h"

#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <memory>

namespace {

QString Run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // A program that cannot start, runs past 60 seconds or exits with an error gives an empty
    // string, which the readers pass on as no text, no pages or no field.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

PrintCapture::PrintCapture()
{
    m_previousSource = Printing::SetPrinterSource([this](QString *) -> std::unique_ptr<QPrinter> {
        // Leaves before NextFile, so a refused print adds neither a file nor a count. Previews do
        // not look at this flag.
        if (m_noPrinter)
            return nullptr;
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(NextFile());
        ++m_printed;
        return printer;
    });
    m_previousRunner = Printing::SetPreviewRunner([this](const Printing::PagePainter &paint, const QString &docName) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(NextFile());
        printer.setDocName(docName);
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
    // The number is the list's size plus one, so prints and previews share one sequence:
    // print1.pdf, print2.pdf and so on.
    m_files << m_dir.filePath(QStringLiteral("print%1.pdf").arg(m_files.size() + 1));
    return m_files.last();
}

QString PrintCapture::LastText() const
{
    return m_files.isEmpty() ? QString() : PdfText(m_files.last());
}

QStringList PrintCapture::Names() const
{
    QStringList names;
    // A file without a title adds an empty string, which keeps the names in step with Files().
    for (const QString &file : m_files)
        names << PdfInfo(file, QStringLiteral("Title"));
    return names;
}

QString PrintCapture::PdfText(const QString &path)
{
    return Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
}

int PrintCapture::PdfPages(const QString &path)
{
    const QString text = PdfText(path);
    // pdftotext ends every page with a form feed.
    return int(text.count(QLatin1Char('\f')));
}

QString PrintCapture::PdfInfo(const QString &path, const QString &field)
{
    const QString info = Run(QStringLiteral("pdfinfo"), {path});
    // Multiline matching lets ^ and $ meet at each line of the output, so "Pages:   3" yields "3"
    // for the field "Pages".
    const QRegularExpression line(QStringLiteral("^") + QRegularExpression::escape(field) +
                                      QStringLiteral(":\\s*(.*)$"),
                                  QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = line.match(info);
    return match.hasMatch() ? match.captured(1).trimmed() : QString();
}

QSizeF PrintCapture::PdfPageSize(const QString &path)
{
    // "420 x 595 pts (A5)"
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("^([\\d.]+) x ([\\d.]+) pts"))
                                              .match(PdfInfo(path, QStringLiteral("Page size")));
    return match.hasMatch() ? QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble()) : QSizeF();
}

QImage PrintCapture::PdfPageImage(const QString &path, int dpi)
{
    QTemporaryDir dir;
    // pdftoppm adds ".png" to the stem itself, and -singlefile keeps it from adding a page number.
    // The image is loaded before the folder is removed on return.
    const QString stem = dir.filePath(QStringLiteral("page"));
    Run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), QStringLiteral("-singlefile"),
         QStringLiteral("-f"), QStringLiteral("1"), path, stem});
    return QImage(stem + QStringLiteral(".png"));
}
