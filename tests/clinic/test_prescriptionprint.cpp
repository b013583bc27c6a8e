// The prescription sheet of a stored visit: its layout, the patient line and footer by role, the items
// of the lines handed over, and the printout.

#include "clinic/prescriptionprintwindow.h"
#include "support/cupsfixture.h"
#include "support/layoutcheck.h"
#include "support/printcapture.h"
#include "support/testmain.h"
#include "visitfixture.h"

#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <cups/cups.h>

#include <functional>
#include <limits>

namespace {

const QString Rule = QString(68, QChar(0x2014));

QList<PrescriptionLine> Lines(const QList<QStringList> &cells)
{
    QList<PrescriptionLine> lines;
    for (int i = 0; i < MaxPrescriptionLines; ++i) {
        PrescriptionLine line;
        for (int c = 1; c <= 9; ++c)
            line.SetCell(c, i < cells.size() ? cells[i].value(c - 1) : QString());
        lines << line;
    }
    return lines;
}

// A visit of three lines, the second without a 规格 (the drug's strength and pack).
QList<QStringList> ThreeLines()
{
    return {VisitLine(QStringLiteral("阿莫西林胶囊"), QStringLiteral("0.25g*24"), QStringLiteral("2"),
                      QStringLiteral("盒"), QStringLiteral("口服 每日三次")),
            VisitLine(QStringLiteral("自备药"), QString(), QStringLiteral("1"), QStringLiteral("瓶"),
                      QStringLiteral("外用")),
            VisitLine(QStringLiteral("A"), QStringLiteral("S"), QStringLiteral("2"), QStringLiteral("U"),
                      QStringLiteral("每日一次"))};
}

// The longest run of dark pixels along a line of the image between x0 and x1.
int LongestDarkRun(const QImage &image, int y, int x0, int x1)
{
    int longest = 0;
    int run = 0;
    for (int x = x0; x <= x1; ++x) {
        run = qGray(image.pixel(x, y)) < 128 ? run + 1 : 0;
        longest = qMax(longest, run);
    }
    return longest;
}

// Whether some line of the image between y0 and y1 is dark from x0 to x1 without a gap.
bool SolidLineWithin(const QImage &image, const QRect &area)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        if (LongestDarkRun(image, y, area.left(), area.right()) == area.width())
            return true;
    return false;
}

CellRange MergeAt(Grid *g, int row, int col)
{
    const CellRange *range = g->Model()->MergeAt(row, col);
    return range ? *range : CellRange{-1, -1, -1, -1};
}

// A run of text as it was drawn: its characters and its box (the advance across, the font's height).
struct TextRun
{
    QString text;
    QRectF box;
};

// A device that records where text is drawn on it, as the painter hands it over, and nothing else.
class TextRecorder : public QPaintDevice
{
public:
    explicit TextRecorder(const QSize &size) : m_size(size) {}
    QPaintEngine *paintEngine() const override { return &m_engine; }
    const QList<TextRun> &Runs() const { return m_engine.runs; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmWidthMM:
            return m_size.width() * 254 / 960;
        case PdmHeightMM:
            return m_size.height() * 254 / 960;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return std::numeric_limits<int>::max();
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    class Engine : public QPaintEngine
    {
    public:
        Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &state) override
        {
            if (state.state() & QPaintEngine::DirtyTransform)
                transform = state.transform();
        }
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawPath(const QPainterPath &) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF &at, const QTextItem &item) override
        {
            const QFontMetricsF metrics(item.font());
            const QRectF box(at.x(), at.y() - metrics.ascent(), item.width(), metrics.height());
            runs.append({item.text(), transform.mapRect(box)});
        }
        Type type() const override { return QPaintEngine::User; }

        QTransform transform;
        QList<TextRun> runs;
    };

    mutable Engine m_engine;
    QSize m_size;
};

QString WithoutBlanks(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    return text;
}

// The sheet's cells that hold text, each as drawn: its rectangle in grid pixels from the sheet's top left.
struct SheetCell
{
    int row;
    int col;
    QRectF rect;
    QString text;
};

QSizeF CellSizeOf(Grid *g, int row, int col)
{
    const CellRange *merge = g->Model()->MergeAt(row, col);
    const CellRange cell = merge ? *merge : CellRange{row, col, row, col};
    QSizeF size;
    for (int c = cell.left; c <= cell.right; ++c)
        size.rwidth() += g->ColumnWidth(c);
    for (int r = cell.top; r <= cell.bottom; ++r)
        size.rheight() += g->RowHeight(r);
    return size;
}

QList<SheetCell> TextCells(Grid *g)
{
    QList<SheetCell> cells;
    double y = 0;
    for (int r = 0; r < g->RowCount(); ++r) {
        double x = 0;
        for (int c = 0; c < g->ColumnCount(); ++c) {
            const CellRange *merge = g->Model()->MergeAt(r, c);
            const QString text = g->CellText(r, c);
            if ((!merge || merge->left == c) && !text.isEmpty() && text != Rule)
                cells.append({r, c, QRectF(QPointF(x, y), CellSizeOf(g, r, c)), text});
            x += g->ColumnWidth(c);
        }
        y += g->RowHeight(r);
    }
    return cells;
}

// What of `runs` falls in the cell (by the middle of each run's box), in the order drawn; the runs that leave the
// cell's sides are named in *outside.
QString TextIn(const QList<TextRun> &runs, const QRectF &cell, QStringList *outside)
{
    QString text;
    for (const TextRun &run : runs) {
        if (!cell.contains(run.box.center()))
            continue;
        text += run.text;
        // Half a pixel for the rounding of positions.
        if (run.box.left() < cell.left() - 0.5 || run.box.right() > cell.right() + 0.5)
            *outside << run.text;
    }
    return WithoutBlanks(text);
}

// The words of a PDF's pages as pdftotext places them, in grid pixels (96 per inch) from the page's top left.
QList<QList<TextRun>> PdfWords(const QString &pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!process.waitForFinished(120000))
        return {};
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    QList<QList<TextRun>> pages;
    static const QRegularExpression tag(QStringLiteral(
        "<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    const double scale = 96.0 / 72.0;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0) == QLatin1String("<page ")) {
            pages.append(QList<TextRun>());
            continue;
        }
        if (pages.isEmpty())
            continue;
        QString word = m.captured(5);
        word.replace(QLatin1String("&lt;"), QLatin1String("<"))
            .replace(QLatin1String("&gt;"), QLatin1String(">"))
            .replace(QLatin1String("&quot;"), QLatin1String("\""))
            .replace(QLatin1String("&apos;"), QLatin1String("'"))
            .replace(QLatin1String("&amp;"), QLatin1String("&"));
        pages.last().append({word, QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()) * scale,
                                          QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()) * scale)});
    }
    return pages;
}

// The top left corner of the sheet on a page drawn at `dpi`: the first dark pixel from the top, its frame's.
QPoint SheetOrigin(const QImage &page)
{
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width() / 2; ++x)
            if (qGray(page.pixel(x, y)) < 128)
                return {x, y};
    return {-1, -1};
}

// The leftmost and rightmost dark pixel within the area, -1 when there is none.
QPair<int, int> InkAcross(const QImage &image, const QRect &area)
{
    int left = -1;
    int right = -1;
    for (int y = qMax(0, area.top()); y <= qMin(image.height() - 1, area.bottom()); ++y)
        for (int x = qMax(0, area.left()); x <= qMin(image.width() - 1, area.right()); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                left = left < 0 ? x : qMin(left, x);
                right = qMax(right, x);
            }
    return {left, right};
}

// What is amiss in the drawing of each cell: characters missing from it, runs of text leaving it, glyphs not
// painted up to the text's end (clipped). rectOf places a cell among the runs; the image is `scale` times larger.
QStringList CellFaults(const QList<SheetCell> &cells, const std::function<QRectF(const SheetCell &)> &rectOf,
                       const QList<TextRun> &runs, const QImage &image, double scale)
{
    QStringList faults;
    for (const SheetCell &cell : cells) {
        const QRectF rect = rectOf(cell);
        const QString where = QStringLiteral("(%1, %2) ").arg(cell.row).arg(cell.col);
        QStringList outside;
        const QString drawn = TextIn(runs, rect, &outside);
        if (drawn != WithoutBlanks(cell.text))
            faults << where + QStringLiteral("drew \"") + drawn + QStringLiteral("\" of \"") + cell.text +
                          QLatin1Char('"');
        if (!outside.isEmpty())
            faults << where + QStringLiteral("out of its cell: ") + outside.join(QLatin1Char('|'));
        double textRight = rect.left();
        for (const TextRun &run : runs)
            if (rect.contains(run.box.center()))
                textRight = qMax(textRight, run.box.right());
        // Inside the cell's frame.
        const int margin = qCeil(1.5 * scale);
        const QRect area =
            QRect(QPointF(rect.topLeft() * scale).toPoint(), QPointF(rect.bottomRight() * scale).toPoint())
                .adjusted(margin, margin, -margin, -margin);
        const auto [inkLeft, inkRight] = InkAcross(image, area);
        if (inkLeft < 0 || inkRight < (textRight - 4) * scale)
            faults << where + QStringLiteral("painted up to %1 of %2").arg(inkRight / scale).arg(textRight);
    }
    return faults;
}

// Items whose name and specification are as long as a pharmacy's get: the cases the sheet cut, names of 10 to
// 15 characters, and a name and specification too long for one line at the smallest size.
QList<QStringList> LongLines()
{
    return {VisitLine(QStringLiteral("洛索洛芬钠分散片"), QStringLiteral("60mg×16"), QStringLiteral("2"),
                      QStringLiteral("盒"), QStringLiteral("口服 每日三次")),
            VisitLine(QStringLiteral("萘普生钠缓释胶囊"), QStringLiteral("220mg×24"), QStringLiteral("1"),
                      QStringLiteral("盒"), QStringLiteral("口服 每日两次")),
            VisitLine(QStringLiteral("阿莫西林克拉维酸钾分散片"), QStringLiteral("228.5mg×12片"), QStringLiteral("3"),
                      QStringLiteral("盒"), QStringLiteral("口服 每日三次 饭后半小时温水送服")),
            VisitLine(QStringLiteral("盐酸左氧氟沙星氯化钠注射液"), QStringLiteral("100ml:0.5g×1瓶"),
                      QStringLiteral("12"), QStringLiteral("瓶"), QStringLiteral("静脉滴注 每日一次")),
            VisitLine(QStringLiteral("精蛋白生物合成人胰岛素注射液"), QStringLiteral("预混30R 3ml:300IU×1支"),
                      QStringLiteral("1"), QStringLiteral("支"), QStringLiteral("皮下注射")),
            VisitLine(QStringLiteral("重组人干扰素α2b阴道泡腾胶囊"), QStringLiteral("80万IU×6粒"),
                      QStringLiteral("100"), QStringLiteral("盒"), QStringLiteral("阴道给药 每晚一次")),
            VisitLine(QStringLiteral("注射用头孢哌酮钠舒巴坦钠（舒普深）进口分装"),
                      QStringLiteral("1.5g(头孢哌酮1.0g:舒巴坦0.5g)×10瓶/盒"), QStringLiteral("1000"),
                      QStringLiteral("瓶"), QStringLiteral("静脉滴注 每日两次 皮试阴性后使用"))};
}

} // namespace

class PrescriptionPrintTest : public QObject
{
    Q_OBJECT

private slots:
    void sheetLayout();
    void patientLineFooterAndItems_data();
    void patientLineFooterAndItems();
    void printedText_data();
    void printedText();
    void printsThroughThePrintSystem();
    void rulesAreDrawnWhole();
    void everyCharacterShowsAndPrints();
    void longestItemGoesOnOverPages();
};

void PrescriptionPrintTest::sheetLayout()
{
    VisitFixture f;
    VisitRow v = f.Visit(3, QStringLiteral("王五"));
    v.lines = ThreeLines();
    f.Add(v);
    f.runner.ThenAs<PrescriptionPrintWindow>([&](PrescriptionPrintWindow *w) {
        QCOMPARE(w->windowTitle(), QStringLiteral("门诊处方打印"));
        QCOMPARE(w->size(), QSize(627, 499));
        QCOMPARE(w->visitNumber(), QStringLiteral("3"));
        QCOMPARE(FindControl<QPushButton>(w, QStringLiteral("按钮1"))->text(), QStringLiteral("打印"));
        // The print button sits in the sheet's top right corner.
        QCOMPARE(LayoutFaults(w, {QStringLiteral("按钮1")}), QStringList());
        Grid *g = GridOf(w, "高级表格1");
        QCOMPARE(g->RowCount(), 19);
        QCOMPARE(g->ColumnCount(), 10);
        const QList<int> widths = {65, 80, 80, 80, 35, 35, 35, 80, 80, 45};
        for (int c = 0; c < 10; ++c)
            QCOMPARE(g->ColumnWidth(c), widths[c]);

        QCOMPARE(g->CellText(0, 0), TestInstitution + QStringLiteral("门诊处方笺"));
        QVERIFY(MergeAt(g, 0, 5) == (CellRange{0, 0, 0, 9}));
        QCOMPARE(g->Model()->FontSize(0, 0), 28);
        QVERIFY(g->Model()->Bold(0, 0));
        QCOMPARE(g->Model()->Alignment(0, 0), Align::Centre);
        QCOMPARE(g->RowHeight(0), 50);

        QVERIFY(MergeAt(g, 1, 0) == (CellRange{1, 0, 1, 9}));
        QCOMPARE(g->Model()->Alignment(1, 0), Align::Centre);
        for (int rule : {2, 17}) {
            QCOMPARE(g->CellText(rule, 1), Rule);
            QVERIFY(MergeAt(g, rule, 1) == (CellRange{rule, 1, rule, 8}));
            QVERIFY(g->CellText(rule, 0).isEmpty() && g->CellText(rule, 9).isEmpty());
            QVERIFY(g->Model()->Bold(rule, 1));
        }
        QCOMPARE(g->RowHeight(2), 20);
        QCOMPARE(g->RowHeight(17), 2);
        QCOMPARE(g->Model()->Alignment(17, 1), Align::Centre);
        for (int r = 3; r <= 16; ++r) {
            QVERIFY(MergeAt(g, r, 2) == (CellRange{r, 1, r, 3}));
            QVERIFY(MergeAt(g, r, 5) == (CellRange{r, 4, r, 6}));
            QVERIFY(MergeAt(g, r, 9) == (CellRange{r, 7, r, 9}));
            QVERIFY(g->CellText(r, 0).isEmpty());
            QCOMPARE(g->Model()->FontSize(r, 1), 14);
        }
        QVERIFY(MergeAt(g, 18, 0) == (CellRange{18, 0, 18, 9}));
        QCOMPARE(g->RowHeight(1), GridModel::DefaultRowHeight);
    });
    // The lines come from the caller, as the visit query shows them.
    Window::Load<PrescriptionPrintWindow>(QStringLiteral("3"), Lines(ThreeLines()));
}

void PrescriptionPrintTest::patientLineFooterAndItems_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("stored"); // the role's fee as stored; empty: the fixture's
    QTest::addColumn<QString>("fee");
    QTest::newRow("doctor") << RoleDoctor << QString() << QStringLiteral("12.50");
    QTest::newRow("leader") << RoleLeader << QString() << QStringLiteral("10.00");
    // A real's remainder an earlier build stored is printed as its cent.
    QTest::newRow("doctor, a real's remainder")
        << RoleDoctor << QStringLiteral("0.00999999999999979") << QStringLiteral("0.01");
    QTest::newRow("leader, a real's remainder")
        << RoleLeader << QStringLiteral("0.00999999999999979") << QStringLiteral("0.01");
}

namespace {

// Visit 3 of 王五, its role's fee stored as given.
VisitRow SheetVisit(VisitFixture &f, const QString &role, const QString &stored)
{
    VisitRow v = f.Visit(3, QStringLiteral("王五"));
    if (!stored.isEmpty())
        (role == RoleLeader ? v.reformTotal : v.total) = stored;
    return v;
}

} // namespace

void PrescriptionPrintTest::patientLineFooterAndItems()
{
    QFETCH(QString, role);
    QFETCH(QString, stored);
    QFETCH(QString, fee);
    VisitFixture f(role);
    VisitRow v = SheetVisit(f, role, stored);
    v.sex = QStringLiteral("女");
    v.age = QStringLiteral("8岁");
    v.date = QStringLiteral("2014-3-7");
    f.Add(v);
    f.runner.ThenAs<PrescriptionPrintWindow>([&](PrescriptionPrintWindow *w) {
        Grid *g = GridOf(w, "高级表格1");
        QCOMPARE(g->CellText(1, 0),
                 QStringLiteral("姓名： 王五     性别： 女     年龄： 8岁     就诊日期：2014-03-07"));
        QCOMPARE(g->CellText(18, 0), QStringLiteral("           本次就诊费用总计：") + fee +
                                         QStringLiteral("元                           医生：王医生"));
        QCOMPARE(RowCells(g, 3, 1, 9),
                 QStringList({"阿莫西林胶囊(0.25g*24)", "", "", "×2盒", "", "", "口服 每日三次", "", ""}));
        // No specification: the line's row stays empty and the next line keeps its own row.
        QCOMPARE(RowCells(g, 4, 0, 9).join(QString()), QString());
        QCOMPARE(g->CellText(5, 1), QStringLiteral("A(S)"));
        QCOMPARE(g->CellText(5, 4), QStringLiteral("×2U"));
        QCOMPARE(g->CellText(5, 7), QStringLiteral("每日一次"));
        for (int r = 6; r <= 16; ++r)
            QCOMPARE(RowCells(g, r, 0, 9).join(QString()), QString());
    });
    Window::Load<PrescriptionPrintWindow>(QStringLiteral("3"), Lines(ThreeLines()));
}

void PrescriptionPrintTest::printedText_data()
{
    patientLineFooterAndItems_data();
}

void PrescriptionPrintTest::printedText()
{
    QFETCH(QString, role);
    QFETCH(QString, stored);
    QFETCH(QString, fee);
    VisitFixture f(role);
    f.Add(SheetVisit(f, role, stored));
    PrintCapture capture;
    f.runner.ThenAs<PrescriptionPrintWindow>([&](PrescriptionPrintWindow *w) {
        Click(w, "按钮1");
        QVERIFY(w->isVisible()); // stays open after printing
    });
    Window::Load<PrescriptionPrintWindow>(QStringLiteral("3"), Lines(ThreeLines()));
    QCOMPARE(capture.Printed(), 1);
    QCOMPARE(capture.Previewed(), 0);
    QCOMPARE(capture.Names(), QStringList({"门诊处方笺 3"}));
    const QString text = capture.LastText();
    for (const QString &piece :
         {TestInstitution + QStringLiteral("门诊处方笺"), QStringLiteral("姓名： 王五"),
          QStringLiteral("就诊日期：") + VisitFixture::Today(), QStringLiteral("阿莫西林胶囊(0.25g*24)"),
          QStringLiteral("×2盒"), QStringLiteral("A(S)"),
          QStringLiteral("本次就诊费用总计：") + fee + QStringLiteral("元"), QStringLiteral("医生：王医生")})
        QVERIFY2(text.contains(piece), qPrintable(piece + QStringLiteral(" not in: ") + text));
    QVERIFY(!text.contains(QStringLiteral("自备药")));
    QCOMPARE(PrintCapture::PdfPages(capture.Files().last()), 1);
}

// On prescription paper: the queue's default A5, the job named after the sheet. A print server that hangs (its
// process stopped) holds 打印 up a few seconds, not a minute: the user is told it does not answer, the sheet goes
// on painting meanwhile, clicking 打印 again while it waits starts no second print, and nothing is left to print
// once the server goes on. A queue that refuses the job is reported. The sheet stays open throughout.
void PrescriptionPrintTest::printsThroughThePrintSystem()
{
    CupsFixture cups;
    QVERIFY2(cups.Error().isEmpty() && cups.AddQueue(QStringLiteral("rx"), QStringLiteral("A5")),
             qPrintable(cups.Error()));
    VisitFixture f;
    f.Add(f.Visit(3, QStringLiteral("王五")));
    f.answers.Answer(MessageResult::Ok).Answer(MessageResult::Ok);
    f.runner.ThenAs<PrescriptionPrintWindow>([&](PrescriptionPrintWindow *w) {
        QVERIFY(QTest::qWaitForWindowExposed(w));
        Click(w, "按钮1");
        QCOMPARE(f.answers.Count(), 0);
        QVERIFY(cups.WaitUntilDone(QStringLiteral("rx")));

        Grid *sheet = GridOf(w, "高级表格1");
        int paints = 0;
        int clicksMeanwhile = 0;
        QTimer meanwhile;
        QObject::connect(&meanwhile, &QTimer::timeout, w, [&] {
            // The sheet is asked to repaint, as when another window passes over it; the user clicks 打印 again.
            sheet->BodyView()->viewport()->update();
            Click(w, "按钮1");
            ++clicksMeanwhile;
        });
        struct Counter : QObject
        {
            int *paints;
            bool eventFilter(QObject *, QEvent *event) override
            {
                *paints += event->type() == QEvent::Paint;
                return false;
            }
        } counter;
        counter.paints = &paints;
        sheet->BodyView()->viewport()->installEventFilter(&counter);
        QVERIFY(cups.Freeze());
        QElapsedTimer waited;
        waited.start();
        meanwhile.start(100);
        Click(w, "按钮1");
        meanwhile.stop();
        const qint64 ms = waited.elapsed();
        QCOMPARE(f.answers.Count(), 1);
        QVERIFY2(f.answers.Last().text.startsWith(QStringLiteral("打印服务（") + cups.Socket() +
                                                  QStringLiteral("）没有响应，无法打印。")),
                 qPrintable(f.answers.Last().text));
        QVERIFY2(ms < 6000, qPrintable(QString::number(ms)));
        QVERIFY2(clicksMeanwhile >= 5 && paints >= 5,
                 qPrintable(QStringLiteral("%1 clicks, %2 paints").arg(clicksMeanwhile).arg(paints)));
        QVERIFY(cups.Resume());

        QVERIFY(cups.Admin(QStringLiteral("cupsreject"), {QStringLiteral("rx")}));
        Click(w, "按钮1");
        QCOMPARE(f.answers.Count(), 2);
        QCOMPARE(f.answers.Last().text, QStringLiteral("打印失败，请检查打印机。"));
        QVERIFY(w->isVisible());
    });
    Window::Load<PrescriptionPrintWindow>(QStringLiteral("3"), Lines(ThreeLines()));
    const QList<CupsFixture::Job> jobs = cups.Jobs(QStringLiteral("rx"));
    QCOMPARE(jobs.size(), 1);
    QCOMPARE(jobs[0].name, QStringLiteral("门诊处方笺 3"));
    QCOMPARE(jobs[0].state, int(IPP_JSTATE_COMPLETED));
    const QString pdf = cups.Output(QStringLiteral("rx"));
    QCOMPARE(PrintCapture::PdfPageSize(pdf), QSizeF(420, 595));
    QCOMPARE(PrintCapture::PdfPages(pdf), 1);
    QVERIFY(PrintCapture::PdfText(pdf).contains(QStringLiteral("阿莫西林胶囊(0.25g*24)")));
}

// The two rules of em dashes show as unbroken lines, the second in its row of 2 pixels, on the screen and on
// paper: the font's dashes leave gaps and sit above the middle of a row that low.
void PrescriptionPrintTest::rulesAreDrawnWhole()
{
    VisitFixture f;
    f.Add(f.Visit(3, QStringLiteral("王五")));
    f.runner.ThenAs<PrescriptionPrintWindow>([&](PrescriptionPrintWindow *w) {
        Grid *g = GridOf(w, "高级表格1");
        QTableView *body = g->BodyView();
        const QImage screen = body->viewport()->grab().toImage();
        for (int rule : {2, 17}) {
            const QRect cell = body->visualRect(body->model()->index(rule - g->FixedRows(), 1));
            QVERIFY2(SolidLineWithin(screen, cell.adjusted(4, 0, -4, 0)), qPrintable(QString::number(rule)));
        }
        // On paper the grid's lines are drawn too: the rule of 20 pixels is told by its middle.
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
        QVERIFY(g->PrintToPdf(pdf));
        const QImage page = PrintCapture::PdfPageImage(pdf, 96);
        QVERIFY(!page.isNull());
        // The sheet's top left corner: the first dark pixel from the top, its frame's.
        QPoint origin(-1, -1);
        for (int y = 0; y < page.height() && origin.y() < 0; ++y)
            for (int x = 0; x < page.width() / 2; ++x)
                if (qGray(page.pixel(x, y)) < 128) {
                    origin = QPoint(x, y);
                    break;
                }
        QVERIFY(origin.y() >= 0);
        int top = origin.y();
        for (int r = 0; r < 2; ++r)
            top += g->RowHeight(r);
        const int left = origin.x() + g->ColumnWidth(0);
        int width = 0;
        for (int c = 1; c <= 8; ++c)
            width += g->ColumnWidth(c);
        QVERIFY(SolidLineWithin(page, QRect(left + 4, top + 6, width - 8, 8)));
    });
    Window::Load<PrescriptionPrintWindow>(QStringLiteral("3"), Lines(ThreeLines()));
}

// Long drug names and specifications, a long institution name and a long patient name: every character is drawn
// inside its own cell, in the window and on paper. The PDF's words (where the glyphs are placed) and its pixels
// (that they are painted, not clipped) are read back, as the window's drawing is.
void PrescriptionPrintTest::everyCharacterShowsAndPrints()
{
    VisitFixture f;
    Session().institutionName = QStringLiteral("青穗堂社区卫生服务中心第二门诊部");
    VisitRow v = f.Visit(3, QStringLiteral("欧阳乃木耶罗克木哈买提江"));
    v.lines = LongLines();
    f.Add(v);
    PrintCapture capture;
    QList<SheetCell> cells;
    f.runner.ThenAs<PrescriptionPrintWindow>([&](PrescriptionPrintWindow *w) {
        Grid *g = GridOf(w, "高级表格1");
        cells = TextCells(g);
        // The window tall enough to show every row.
        int height = 0;
        for (int r = 0; r < g->RowCount(); ++r)
            height += g->RowHeight(r);
        g->resize(g->width(), height + 2 * g->frameWidth() + 10);
        QTableView *body = g->BodyView();
        QTRY_VERIFY(body->viewport()->height() >= height);
        TextRecorder recorder(body->viewport()->size());
        body->viewport()->render(&recorder);
        const auto onScreen = [body](const SheetCell &cell) {
            return QRectF(body->visualRect(body->model()->index(cell.row, cell.col)));
        };
        const QStringList faults = CellFaults(cells, onScreen, recorder.Runs(), body->viewport()->grab().toImage(), 1);
        for (const QString &fault : faults)
            qWarning().noquote() << fault;
        QVERIFY2(faults.isEmpty(), "a cell's text is not drawn whole on the screen");
        Click(w, "按钮1");
    });
    Window::Load<PrescriptionPrintWindow>(QStringLiteral("3"), Lines(LongLines()));
    QCOMPARE(capture.Printed(), 1);
    const QString pdf = capture.Files().last();
    QCOMPARE(PrintCapture::PdfPages(pdf), 1);
    // The words at 96 dots per inch, the page's pixels at twice that.
    const QList<QList<TextRun>> words = PdfWords(pdf);
    QCOMPARE(words.size(), 1);
    const QImage page = PrintCapture::PdfPageImage(pdf, 192);
    QVERIFY(!page.isNull());
    const QPointF origin = QPointF(SheetOrigin(page)) / 2;
    QVERIFY(origin.x() >= 0);
    const auto onPaper = [origin](const SheetCell &cell) { return cell.rect.translated(origin); };
    const QStringList faults = CellFaults(cells, onPaper, words[0], page, 2);
    for (const QString &fault : faults)
        qWarning().noquote() << fault;
    QVERIFY2(faults.isEmpty(), "a cell's text is not printed whole");
}

// The longest drug name and specification the drug form takes (a box holds 32767 characters; the tables set no
// size): the item's row grows to hold its lines, the window draws every one of them in the cell, and the printout
// goes on over as many pages as they take, broken between lines, each character printed once.
void PrescriptionPrintTest::longestItemGoesOnOverPages()
{
    QString name;
    for (int i = 1; name.size() < 32767; ++i)
        name += QStringLiteral("药%1名").arg(i);
    name.truncate(32767);
    QString specification;
    for (int i = 1; specification.size() < 32767; ++i)
        specification += QStringLiteral("%1mg×").arg(i);
    specification.truncate(32767);
    const QString item = name + QLatin1Char('(') + specification + QLatin1Char(')');
    VisitFixture f;
    VisitRow v = f.Visit(3, QStringLiteral("王五"));
    v.lines = {VisitLine(name, specification, QStringLiteral("2"), QStringLiteral("盒"), QStringLiteral("口服"))};
    f.Add(v);
    PrintCapture capture;
    f.runner.ThenAs<PrescriptionPrintWindow>([&](PrescriptionPrintWindow *w) {
        Grid *g = GridOf(w, "高级表格1");
        QCOMPARE(g->CellText(3, 1), item);
        QVERIFY2(g->RowHeight(3) > 20000, qPrintable(QString::number(g->RowHeight(3))));
        QCOMPARE(g->RowHeight(4), GridModel::DefaultRowHeight);
        // The cell as the window's grid paints it, whole.
        QTableView *body = g->BodyView();
        QStyleOptionViewItem option;
        option.initFrom(body);
        option.rect = QRect(QPoint(0, 0), g->Model()->CellSize(3, 1).toSize());
        TextRecorder recorder(option.rect.size());
        {
            QPainter painter(&recorder);
            body->itemDelegate()->paint(&painter, option, body->model()->index(3, 1));
        }
        QStringList outside;
        QCOMPARE(TextIn(recorder.Runs(), option.rect, &outside), WithoutBlanks(item));
        QCOMPARE(outside, QStringList());
        Click(w, "按钮1");
    });
    Window::Load<PrescriptionPrintWindow>(QStringLiteral("3"), Lines(v.lines));
    QCOMPARE(capture.Printed(), 1);
    const QString pdf = capture.Files().last();
    const QList<QList<TextRun>> pages = PdfWords(pdf);
    QVERIFY2(pages.size() > 10, qPrintable(QString::number(pages.size())));
    const QImage first = PrintCapture::PdfPageImage(pdf, 96);
    QVERIFY(!first.isNull());
    // What is printed over columns 1 to 3, page after page, under the title, the patient line and the rule, and
    // but for the footer (over all columns, on the last page).
    const QPoint origin = SheetOrigin(first);
    const QString footer = QStringLiteral("本次就诊费用总计：12.50元");
    QString printed;
    QStringList outsideOnPaper;
    for (qsizetype p = 0; p < pages.size(); ++p) {
        QList<TextRun> words = pages[p];
        words.removeIf([&footer](const TextRun &word) { return word.text == footer; });
        const double top = p == 0 ? origin.y() + 50 + 24 + 20 : 0;
        printed += TextIn(words, QRectF(origin.x() + 65, top, 240, 1e9), &outsideOnPaper);
    }
    QVERIFY2(outsideOnPaper.isEmpty(), qPrintable(outsideOnPaper.join(QLatin1Char('|')).left(300)));
    QCOMPARE(printed, WithoutBlanks(item));
}

QST_TEST_MAIN(PrescriptionPrintTest)
#include "test_prescriptionprint.moc"
