#pragma once

#include "ui/printing.h"

#include <QImage>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// While it lives, prints go to PDF files in a temporary folder instead of a printer, and print previews
// are painted to PDF files too, so that no test waits on a printer or a dialog. With SetNoPrinter the
// print finds no printer installed, as on a machine without one.
class PrintCapture
{
public:
    PrintCapture();
    ~PrintCapture();
    PrintCapture(const PrintCapture &) = delete;
    PrintCapture &operator=(const PrintCapture &) = delete;

    void SetNoPrinter(bool none) { m_noPrinter = none; }
    int Printed() const { return m_printed; }
    int Previewed() const { return m_previewed; }
    // The PDF of every print and preview, in order.
    QStringList Files() const { return m_files; }
    // The text of the last print or preview, pages split by form feeds.
    QString LastText() const;
    // The job name of every print and preview, in order (their PDFs' titles).
    QStringList Names() const;

    // pdftotext of a PDF file ("" when it cannot be read); pages are split by "\f".
    static QString PdfText(const QString &path);
    static int PdfPages(const QString &path);
    // What pdfinfo says of a PDF file: one field ("Title", "Page size", ...), empty when missing.
    static QString PdfInfo(const QString &path, const QString &field);
    // The first page's size in points, empty when it cannot be read.
    static QSizeF PdfPageSize(const QString &path);
    // The first page drawn at `dpi` dots per inch, null when it cannot be read.
    static QImage PdfPageImage(const QString &path, int dpi);

private:
    QString NextFile();

    QTemporaryDir m_dir;
    Printing::PrinterSource m_previousSource;
    Printing::PreviewRunner m_previousRunner;
    QStringList m_files;
    int m_printed = 0;
    int m_previewed = 0;
    bool m_noPrinter = false;
};
