// The prescription sheet of a stored visit: its layout, the patient line and footer by role, the items
// of the lines handed over, and the printout.

#include "clinic/prescriptionprintwindow.h"
#include "support/cupsfixture.h"
#include "support/layoutcheck.h"
#include "support/printcapture.h"
#include "support/testmain.h"
#include "visitfixture.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <cups/cups.h>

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

QST_TEST_MAIN(PrescriptionPrintTest)
#include "test_prescriptionprint.moc"
