#include "support/answerer.h"
#include "support/printcapture.h"
#include "support/testmain.h"
#include "ui/grid.h"

#include <QFontMetricsF>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A patient list as the registry lays it out: a hidden key column, 60 patients.
void FillPatientList(Grid &grid, int patients)
{
    grid.SetColumnCount(4);
    // Row 0 holds the headings, so patient r sits in row r. With no patients the loop below does
    // not run and the heading row is all there is.
    grid.SetRowCount(patients + 1);
    const QStringList headings = {QStringLiteral("序号"), QStringLiteral("姓名"), QStringLiteral("住址"),
                                  QStringLiteral("ID")};
    for (int c = 0; c < 4; ++c)
        grid.SetCell(0, c, headings[c]);
    grid.SetAlignment(0, 0, 0, 3, Align::Centre);
    for (int r = 1; r <= patients; ++r) {
        grid.SetCell(r, 0, QString::number(r));
        grid.SetCell(r, 1, QStringLiteral("患者%1").arg(r));
        grid.SetCell(r, 2, QStringLiteral("青山村%1组").arg(r));
        grid.SetCell(r, 3, QStringLiteral("KEY%1").arg(r));
    }
    grid.SetColumnWidth(0, 40);
    grid.SetColumnWidth(1, 120);
    grid.SetColumnWidth(2, 200);
    // Width 0 hides the key column, yet its cells keep their texts; a printout that ignored the
    // width would show KEY1, KEY2 and so on.
    grid.SetColumnWidth(3, 0);
}

// A grid of one row whose cells show their texts whole: a name 240 pixels wide at 14 points.
void FillFittedRow(Grid &grid, const QString &name, Align align = Align::Default)
{
    // Without fixed rows the single row is an ordinary one, not a heading.
    grid.SetFixedRows(0);
    grid.SetColumnCount(1);
    grid.SetRowCount(1);
    grid.SetColumnWidth(0, 240);
    grid.SetFontSize(0, 0, 0, 0, 14);
    grid.SetAlignment(0, 0, 0, 0, align);
    grid.Model()->SetFitText({0, 0, 0, 0}, true);
    grid.SetCell(0, 0, name);
    // Comes last because the height depends on the text, font and column width set above.
    grid.Model()->FitRowsToText();
}

// Line and page breaks count as blanks here too, so a text wrapped over lines or pages can be
// compared with the unbroken original.
QString WithoutBlanks(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    return text;
}

// Splits extracted text at its form feeds. A form feed after the last page leaves a blank tail,
// which is dropped: "A\fB\f" gives two pages, not three. Just one such tail goes, so a blank page
// in the middle still counts.
QStringList Pages(const QString &text)
{
    QStringList pages = text.split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

} // namespace

// Qt Test runs each private slot as a test, with the _data slot supplying rows to its namesake. A
// failing QVERIFY or QCOMPARE returns from the slot at once, so whatever outlives a test has to be
// restored before the checks.
class TestGridPrint : public QObject
{
    Q_OBJECT

private slots:
    void longListRepeatsItsHeadingOnEveryPage()
    {
        Grid grid;
        FillPatientList(grid, 120);
        // A merged title row above the heading row; both repeat.
        grid.InsertRows(0, 1);
        // The inserted title row pushes the headings down to row 1, so two rows must be fixed for
        // both to repeat.
        grid.SetFixedRows(2);
        grid.Merge(0, 0, 0, 3);
        grid.SetCell(0, 0, QStringLiteral("青穗堂患者名单"));
        // The folder and the PDF in it are deleted when this object goes out of scope, so the text
        // is read back within the test.
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("list.pdf"));
        QVERIFY(grid.PrintToPdf(pdf));

        const QStringList pages = Pages(PrintCapture::PdfText(pdf));
        // Three pages or more guarantee one that is neither first nor last.
        QVERIFY2(pages.size() >= 3, qPrintable(QString::number(pages.size())));
        for (const QString &page : pages) {
            // Exactly one, because a merged title drawn again for each column it covers would be
            // counted several times.
            QCOMPARE(page.count(QStringLiteral("青穗堂患者名单")), 1);
            QVERIFY(page.contains(QStringLiteral("姓名")));
            QVERIFY(page.contains(QStringLiteral("住址")));
        }
        // The pattern below wants a blank after the number, so that 患者1 is not also found in 患者10
        // or 患者120.
        const QString all = pages.join(QString());
        // Every patient once, in order, split between rows; the hidden key never printed.
        for (int r = 1; r <= 120; ++r)
            QCOMPARE(all.count(QRegularExpression(QStringLiteral("患者%1\\s").arg(r))), 1);
        QVERIFY(all.indexOf(QStringLiteral("患者119")) > all.indexOf(QStringLiteral("患者118")));
        QVERIFY(!all.contains(QStringLiteral("KEY")));
        QVERIFY(!all.contains(QStringLiteral("ID")));
        // The blank after 患者1 keeps 患者10 from passing for the first patient.
        QVERIFY(pages.first().contains(QStringLiteral("患者1 ")) && pages.last().contains(QStringLiteral("患者120")));
    }

    void sheetPrintsMergedCellsFontsAndHeights()
    {
        // The prescription sheet: merged title, merged item cells, an almost flat rule row.
        Grid grid;
        grid.SetColumnCount(10);
        grid.SetRowCount(19);
        grid.SetFixedRows(0);
        // The widths add up to 615 pixels; columns 1 to 3, merged below for the item's name, give
        // it 240.
        const int widths[] = {65, 80, 80, 80, 35, 35, 35, 80, 80, 45};
        for (int c = 0; c < 10; ++c)
            grid.SetColumnWidth(c, widths[c]);
        // Sets the whole sheet first; the title's 28 points must follow, or this call would
        // overwrite them.
        grid.SetFontSize(0, 0, 18, 9, 14);
        grid.Merge(0, 0, 0, 9);
        grid.SetRowHeight(0, 50);
        grid.SetCell(0, 0, QStringLiteral("青穗堂卫生室门诊处方笺"));
        grid.SetAlignment(0, 0, 0, 0, Align::Centre);
        grid.SetFontSize(0, 0, 0, 0, 28);
        grid.SetBold(0, 0, 0, 0);
        grid.Merge(3, 1, 3, 3);
        grid.Merge(3, 4, 3, 6);
        grid.Merge(3, 7, 3, 9);
        grid.SetCell(3, 1, QStringLiteral("阿莫西林胶囊(0.25g*24)"));
        grid.SetCell(3, 4, QStringLiteral("×2盒"));
        grid.SetCell(3, 7, QStringLiteral("口服 每日三次"));
        grid.SetRowHeight(17, 2);
        grid.SetTextColour(18, 0, 18, 0, 255);
        grid.Merge(18, 0, 18, 9);
        grid.SetCell(18, 0, QStringLiteral("本次就诊费用总计：12.50元"));

        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
        QVERIFY(grid.PrintToPdf(pdf));
        // All 19 rows, the tall title and the two-pixel rule row included, have to share one page.
        QCOMPARE(PrintCapture::PdfPages(pdf), 1);
        const QString text = PrintCapture::PdfText(pdf);
        QVERIFY2(text.contains(QStringLiteral("青穗堂卫生室门诊处方笺")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("阿莫西林胶囊(0.25g*24)")));
        QVERIFY(text.contains(QStringLiteral("×2盒")));
        QVERIFY(text.contains(QStringLiteral("本次就诊费用总计：12.50元")));
        // Merged cells print their text once.
        QCOMPARE(text.count(QStringLiteral("口服")), 1);
    }

    // 23 columns of 90 pixels make 2070 in all. One page holding both the first and the last
    // column shows that the grid was shrunk, not cut off or spread over several sheets. 列0 occurs
    // in no other heading, since 列10 and 列20 have a digit between.
    void wideGridIsScaledToThePage()
    {
        Grid grid;
        grid.SetColumnCount(23);
        grid.SetRowCount(2);
        for (int c = 0; c < 23; ++c) {
            grid.SetColumnWidth(c, 90);
            grid.SetCell(0, c, QStringLiteral("列%1").arg(c));
        }
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("wide.pdf"));
        QVERIFY(grid.PrintToPdf(pdf));
        const QString text = PrintCapture::PdfText(pdf);
        QCOMPARE(PrintCapture::PdfPages(pdf), 1);
        QVERIFY(text.contains(QStringLiteral("列0")));
        QVERIFY(text.contains(QStringLiteral("列22")));
    }

    // A list without patients still gives a page with its headings, not an empty document or a
    // failure.
    void emptyListPrintsItsHeadingAlone()
    {
        Grid grid;
        FillPatientList(grid, 0);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("empty.pdf"));
        QVERIFY(grid.PrintToPdf(pdf));
        QCOMPARE(PrintCapture::PdfPages(pdf), 1);
        QVERIFY(PrintCapture::PdfText(pdf).contains(QStringLiteral("住址")));
    }

    // A text wider than its cell is made smaller, down to the smallest size, then put on more lines, the row
    // growing to hold them; every line within the cell's room, placed as the cell's alignment says.
    void textIsFittedToItsCell_data()
    {
        QTest::addColumn<QString>("text");
        // The alignment travels as an int and is cast back to Align in the test.
        QTest::addColumn<int>("align");
        QTest::addColumn<QString>("fit"); // as is, smaller, lines
        QTest::newRow("fits") << QStringLiteral("阿莫西林胶囊(0.25g*24)") << int(Align::Default)
                              << QStringLiteral("as is");
        QTest::newRow("a little too long")
            << QStringLiteral("洛索洛芬钠分散片(60mg×16)") << int(Align::Default) << QStringLiteral("smaller");
        QTest::newRow("too long, centred")
            << QStringLiteral("萘普生钠缓释胶囊(220mg×24)") << int(Align::Centre) << QStringLiteral("smaller");
        QTest::newRow("too long for one line")
            << QStringLiteral("注射用头孢哌酮钠舒巴坦钠(1.5g(头孢哌酮1.0g:舒巴坦0.5g)×10瓶/盒)") << int(Align::Default)
            << QStringLiteral("lines");
        QTest::newRow("too long, right") << QString(60, QChar(u'药')) << int(Align::Right) << QStringLiteral("lines");
        // Digits without a blank offer no natural place to break, so the line has to be split
        // inside the run.
        QTest::newRow("no blank to break at")
            << QString(80, QLatin1Char('8')) << int(Align::Centre) << QStringLiteral("lines");
    }
    // Calls FitCellText with the cell's own font, size and alignment, then holds the result
    // against three things: the expected kind of fit, the height the grid gave the row, and the
    // lines found in the PDF.
    void textIsFittedToItsCell()
    {
        QFETCH(QString, text);
        QFETCH(int, align);
        QFETCH(QString, fit);
        Grid grid;
        FillFittedRow(grid, text, Align(align));
        const GridModel &model = *grid.Model();
        const QSizeF cell = model.CellSize(0, 0);
        const FittedText fitted = FitCellText(text, model.CellFont(0, 0), cell, model.QtAlignment(0, 0));
        const int cellPixels = GridPixelFont(model.CellFont(0, 0)).pixelSize();
        // Converted by the same function as the cell's font, so the two pixel sizes can be
        // compared directly.
        const int least = GridPixelFont(QFont(QString(), MinimumFitPoints)).pixelSize();
        // 14 points at 96 pixels to the inch are 14 × 96 / 72 = 18.67, rounded to 19.
        QCOMPARE(cellPixels, 19);
        if (fit == QLatin1String("as is")) {
            QCOMPARE(fitted.font.pixelSize(), cellPixels);
            QCOMPARE(fitted.lines.size(), 1);
        } else if (fit == QLatin1String("smaller")) {
            QVERIFY(fitted.font.pixelSize() < cellPixels && fitted.font.pixelSize() >= least);
            QCOMPARE(fitted.lines.size(), 1);
            // The largest size that fits.
            QFont larger = fitted.font;
            // One pixel more must overflow the room between the paddings; otherwise the text was
            // shrunk further than needed.
            larger.setPixelSize(fitted.font.pixelSize() + 1);
            QVERIFY(QFontMetricsF(larger).horizontalAdvance(text) > cell.width() - 2 * CellTextPadding);
        } else {
            QCOMPARE(fitted.font.pixelSize(), least);
            QVERIFY(fitted.lines.size() > 1);
        }
        QString drawn;
        const double room = cell.width() - 2 * CellTextPadding;
        for (const FittedText::Line &line : fitted.lines) {
            drawn += line.text;
            QVERIFY(line.width <= room);
            // The 0.01 allows for rounding in the floating-point positions.
            QVERIFY(line.baseline.x() >= CellTextPadding - 0.01);
            QVERIFY(line.baseline.x() + line.width <= cell.width() - CellTextPadding + 0.01);
            // A line of the font's full height is higher than a row of the grid's; more lines have their room.
            if (fitted.lines.size() > 1)
                QVERIFY(line.top >= CellTextPadding - 0.01 && line.bottom <= cell.height() - CellTextPadding + 0.01);
            // The line's distance from the left padding. With a room of 200 and a line of 150 it
            // is 25 when centred, 50 when right-aligned and 0 otherwise.
            const double left = line.baseline.x() - CellTextPadding;
            if (Align(align) == Align::Centre)
                QVERIFY(qAbs(left - (room - line.width) / 2) < 0.01);
            else if (Align(align) == Align::Right)
                QVERIFY(qAbs(left - (room - line.width)) < 0.01);
            else
                QVERIFY(qAbs(left) < 0.01);
        }
        // No character may be lost or doubled at a break; blanks are left out of account, as a
        // break may swallow them.
        QCOMPARE(WithoutBlanks(drawn), WithoutBlanks(text));
        // One line keeps the row as laid out; more lines make it as tall as they need.
        QCOMPARE(grid.RowHeight(0),
                 fit == QLatin1String("lines") ? qCeil(fitted.neededHeight) : GridModel::DefaultRowHeight);

        // The printout breaks the lines where the window does: each line is a line of the page's text.
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("row.pdf"));
        QVERIFY(grid.PrintToPdf(pdf));
        QStringList printed = PrintCapture::PdfText(pdf).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Drops lines made of blanks alone, such as one holding just the form feed that ends the
        // page.
        printed.removeIf([](const QString &line) { return line.trimmed().isEmpty(); });
        QStringList lines;
        for (const FittedText::Line &line : fitted.lines)
            lines << line.text.trimmed();
        // Must come before the loop: on a mismatch the test ends here, so the indexes below stay
        // within both lists.
        QCOMPARE(printed.size(), lines.size());
        for (int i = 0; i < lines.size(); ++i)
            QCOMPARE(WithoutBlanks(printed[i]), WithoutBlanks(lines[i]));
    }

    // A row taller than a page, with a text of thousands of characters, goes on over the pages after it, broken
    // between its lines: every character is printed once, under the heading row each page repeats.
    void rowTallerThanAPageGoesOnOverPages()
    {
        // The rising numbers make each piece different, so a piece lost, repeated or moved at a
        // page break changes the text at a place that can be found.
        QString text;
        for (int i = 1; text.size() < 6000; ++i)
            text += QStringLiteral("第%1味药").arg(i);
        Grid grid;
        grid.SetColumnCount(2);
        grid.SetRowCount(3);
        grid.SetCell(0, 0, QStringLiteral("药品名称"));
        grid.SetCell(0, 1, QStringLiteral("数量"));
        grid.SetColumnWidth(0, 240);
        grid.SetCell(1, 0, text);
        grid.SetCell(1, 1, QStringLiteral("×2盒"));
        grid.SetCell(2, 0, QStringLiteral("阿莫西林胶囊"));
        // Covers rows 1 and 2 in both columns; the heading row is left out and keeps its height.
        grid.Model()->SetFitText({1, 0, 2, 1}, true);
        grid.Model()->FitRowsToText();
        QVERIFY(grid.RowHeight(1) > 2000);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("tall.pdf"));
        QVERIFY(grid.PrintToPdf(pdf));
        const QStringList pages = Pages(PrintCapture::PdfText(pdf));
        QVERIFY2(pages.size() >= 3, qPrintable(QString::number(pages.size())));
        QString all;
        for (const QString &page : pages) {
            QCOMPARE(page.count(QStringLiteral("药品名称")), 1);
            all += page;
        }
        // The headings recur at the top of each page and would interrupt the long text, so they
        // are taken out before it is compared.
        all = WithoutBlanks(all.remove(QStringLiteral("药品名称")).remove(QStringLiteral("数量")));
        // The count beside the name sits halfway down the row, among the name's lines.
        QCOMPARE(all.count(QStringLiteral("×2盒")), 1);
        // Removed only after it has been counted, since it falls somewhere inside the long text.
        all.remove(QStringLiteral("×2盒"));
        const QString expected = WithoutBlanks(text) + QStringLiteral("阿莫西林胶囊");
        // Length of the common beginning. It serves the failure message, which shows 40 characters
        // of both texts from the first difference instead of thousands.
        int same = 0;
        while (same < qMin(all.size(), expected.size()) && all[same] == expected[same])
            ++same;
        QVERIFY2(
            all == expected,
            qPrintable(QStringLiteral("from %1: %2 for %3").arg(same).arg(all.mid(same, 40), expected.mid(same, 40))));
    }

    // The capture is in place before Print runs, then reports how many printouts it received and
    // the text of the last one.
    void printGoesToTheInstalledPrinter()
    {
        PrintCapture capture;
        Grid grid;
        FillPatientList(grid, 3);
        grid.Print();
        QCOMPARE(capture.Printed(), 1);
        QVERIFY(capture.LastText().contains(QStringLiteral("患者3")));
    }

    void printWithoutAPrinterTellsTheUser()
    {
        PrintCapture capture;
        capture.SetNoPrinter(true);
        MessageAnswerer answerer;
        // The answer is queued before Print, because the message comes up during that call.
        answerer.Answer(MessageResult::Ok);
        Grid grid;
        FillPatientList(grid, 3);
        grid.Print();
        QCOMPARE(answerer.Count(), 1);
        QCOMPARE(answerer.Last().text, QStringLiteral("没有安装打印机，无法打印。"));
        QCOMPARE(answerer.Last().flags, 48);
        // Telling the user is not enough: nothing may have been printed either.
        QCOMPARE(capture.Printed(), 0);
    }

    void printThatCannotStartTellsTheUser()
    {
        // This source does deliver a printer, but one writing to a folder that does not exist, so
        // the failure comes when printing starts and not when a printer is looked for. The source
        // it replaces is kept for later.
        Printing::PrinterSource previous = Printing::SetPrinterSource([](QString *) {
            auto printer = std::make_unique<QPrinter>();
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(QStringLiteral("/nonexistent-folder/x.pdf"));
            return printer;
        });
        MessageAnswerer answerer;
        answerer.Answer(MessageResult::Ok);
        Grid grid;
        grid.Print();
        // Put back before the check: a failing QCOMPARE leaves the function, and later tests would
        // then print through the broken source.
        Printing::SetPrinterSource(previous);
        QCOMPARE(answerer.Texts(), QStringList({QStringLiteral("打印失败，请检查打印机。")}));
    }

    // A preview is counted apart from a printout, and the last patient's address shows that the
    // list was painted to its end.
    void previewPaintsTheSamePages()
    {
        PrintCapture capture;
        Grid grid;
        FillPatientList(grid, 5);
        grid.PrintPreview();
        QCOMPARE(capture.Previewed(), 1);
        QCOMPARE(capture.Printed(), 0);
        QVERIFY(capture.LastText().contains(QStringLiteral("青山村5组")));
    }
};

// The moc output is included after the class because a Q_OBJECT class defined in a source file
// needs its generated code compiled along with it.
QST_TEST_MAIN(TestGridPrint)
#include "test_gridprint.moc"
