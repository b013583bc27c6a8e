/*
 * Times the program's own operations beside bare work of the same kind and prints a line per
 * figure. RunOperations runs the chosen groups in a fixed order, and their timings go to PrintLine
 * with a target. A cold connection and a start-up need a fresh process, so those groups start the
 * bench program again with a mode word and read what ConnectChild, StartupChild or StartupRawChild
 * writes to stdout. The groups share one work file and the process-wide run directory, and the
 * saves change that file, so a later group works on what an earlier one left.
 */
#include "operations.h"

#include "app/processes.h"
#include "app/startup.h"
#include "clinic/receptionwindow.h"
#include "db/database.h"
#include "db/keycache.h"
#include "db/recordset.h"
#include "generate.h"
#include "lines.h"
#include "measure.h"
#include "raw.h"
#include "session/session.h"
#include "text/text.h"
#include "ui/app.h"
#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/messagebox.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

#include <malloc.h>
#include <sqlcipher/sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

template <class T> T *Control(QWidget *window, const char *name)
{
    // Null when no descendant has both this object name and type T. The callers use the result
    // unchecked, so the names given must be the ones the window sets.
    return window->findChild<T *>(QString::fromUtf8(name));
}

// A statement that did not run would be timed as an empty result: the bench stops with the reason.
void OpenOrStop(RecordSet &rs, const QString &sql)
{
    // qFatal ends the process, so a caller may read from the recordset straight after this call.
    if (!rs.Open(sql, RecordSet::Kind::Sql))
        qFatal("bench: %s -- %s", qPrintable(sql), qPrintable(rs.LastError()));
}

// The heap this process holds, in MB (what malloc has handed out and not taken back).
double HeapInUseMb()
{
    const struct mallinfo2 info = mallinfo2();
    // malloc serves large blocks by mmap and counts them in hblkhd, not in uordblks. Without the
    // second term a vector of millions of cells would be missing from the figure.
    return double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// Ids of drugs in stock, for the prescriptions of the operations.
QStringList DrugsInStock(const QString &path, int count)
{
    Database db;
    db.Connect(path, DatabasePassword());
    RecordSet rs(db);
    // A visit takes 2 of each drug, so a stock above 100 lasts for at least 50 saved visits before
    // a drug runs out.
    OpenOrStop(rs, QStringLiteral("select 药品ID from 库存表 where 最新库存 >100 order by 药品ID"));
    QStringList ids;
    // Ends at the last row or at `count` ids, whichever comes first: with 14 asked for and 9 drugs
    // in stock, 9 ids come back and the visits have 9 lines.
    for (int i = 0, n = rs.RecordCount(); i < n && ids.size() < count; ++i, rs.MoveNext())
        ids << rs.ReadText(QStringLiteral("药品ID"));
    return ids;
}

// One text for both sides, cold and warm, so that neither side reads more than the other.
const QString AdminQuery = QStringLiteral("select * from admin");

void TimeConnect(const QString &path, const QString &benchProgram)
{
    // Cold: the first connection of a process, its key derived from the password on both sides.
    auto child = [&](const QString &mode) -> double {
        // The figure is the one the child measured itself, so starting the process is not part of
        // it. A child still running after the minute has printed nothing yet, and QProcess kills
        // it when it goes out of scope.
        QProcess process;
        process.start(benchProgram, {mode, path});
        process.waitForFinished(60000);
        bool ok = false;
        const double ms = process.readAllStandardOutput().trimmed().toDouble(&ok);
        // Empty or unreadable output gives -1: a negative time stands for a run without a result.
        return ok ? ms : -1;
    };
    const TwoSides cold = Alternated([&] { return child(QStringLiteral("connect-child")); },
                                     [&] { return child(QStringLiteral("connect-raw-child")); }, 7, 1);
    PrintLine(QStringLiteral("connect-cold"), cold.ours, cold.bare, {.withinRatio = 3},
              QStringLiteral("first of a process, key derived on both sides"));

    // Warm: a window's connection once the process has connected before.
    BareConnection bare(path, DatabasePassword());
    const TwoSides warm = Alternated(
        [&] {
            // The connection is made anew in every run and destroyed before the lambda returns, so
            // closing it is timed as well.
            return Elapsed([&] {
                Database db;
                if (!db.Connect(path, DatabasePassword()))
                    return false;
                RecordSet rs(db);
                // Asking for at least one row makes sure a page of the file was really read;
                // opening alone would not show that the key fits.
                return rs.Open(AdminQuery, RecordSet::Kind::Sql) && rs.RecordCount() > 0;
            });
        },
        [&] { return Elapsed([&] { return bare.Run([](RawConnection &c) { return c.Query(AdminQuery) > 0; }); }); },
        25);
    PrintLine(QStringLiteral("connect-warm"), warm.ours, warm.bare, {.underMs = 0.5},
              ConnectionNote(bare) + QStringLiteral("; key cached on both sides"), 0,
              warm.bare.Completed() ? QString() : bare.Error());
}

// Unlike the cold connection, the parent holds the clock here: it starts before the child does and
// stops once the word "frame" has been read, so creating the process and loading its libraries
// count on both sides.
void TimeStartup(const QString &benchProgram)
{
    const QString directory = QDir(RunDirectory()).path();
    auto run = [&](const QString &mode) -> double {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Both children draw without a display, so the figure does not depend on a desktop
        // session.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        child.setProcessEnvironment(env);
        QElapsedTimer t;
        t.start();
        child.start(benchProgram, {mode, directory});
        QByteArray out;
        // The output is collected because a pipe may deliver "fra" and "me" in two reads. The loop
        // also ends when the child exits or stays silent for 30 seconds, and the run then yields
        // -1.
        while (!out.contains("frame") && !out.contains("message") && child.waitForReadyRead(30000))
            out += child.readAllStandardOutput();
        // Taken before waiting for the child to end, so that its exit is not counted.
        const double ms = out.contains("frame") ? t.nsecsElapsed() / 1e6 : -1;
        if (!child.waitForFinished(5000))
            child.kill();
        // The text of a message box that stopped the child goes to stderr, where it explains the
        // failed line.
        if (out.contains("message"))
            std::fprintf(stderr, "startup child: %s\n", out.constData());
        return ms;
    };
    const TwoSides t = Alternated([&] { return run(QStringLiteral("startup-child")); },
                                  [&] { return run(QStringLiteral("startup-raw-child")); }, 7, 1);
    PrintLine(QStringLiteral("startup"), t.ours, t.bare, {.underMs = 250},
              QStringLiteral("process start to the main window painted; bare: a plain main window with one label; "
                             "the child counts only itself among the copies of the program running"),
              0, t.bare.Completed() ? QString() : QStringLiteral("the bare child did not paint"));
}

// A reception that saves visits of fourteen lines, one after another.
struct VisitSaver
{
    // Keeps a reference to the window and pointers to its controls, so the window must outlive the
    // saver. The drugs are picked once, and the visits saved through it prescribe the same ones.
    VisitSaver(ReceptionWindow &window, const QString &path) : reception(window), drugs(DrugsInStock(path, 14))
    {
        name = Control<EditBox>(&reception, "编辑框姓名");
        diagnosis = Control<EditBox>(&reception, "编辑框初步诊断");
        quantity = Control<EditBox>(&reception, "编辑框数量");
        dose = Control<EditBox>(&reception, "编辑框每次");
        paid = Control<EditBox>(&reception, "编辑框已付款");
    }
    // A save clears the form, so this must run before each Save. It is kept apart from Save so
    // that the typing stays out of the figure.
    void Prepare()
    {
        name->SetText(BenchPatientName);
        diagnosis->SetText(QStringLiteral("上呼吸道感染"));
        for (const QString &id : drugs) {
            // The drug, quantity and dose have to be in place before the add click, which makes
            // one prescription line of them.
            reception.SetSelectedDrugId(id);
            quantity->SetText(QStringLiteral("2"));
            dose->SetText(QStringLiteral("1"));
            reception.OnAddToPrescriptionClicked();
        }
        // Has to follow the loop: the total is that of the lines added so far, and the visit is
        // entered as paid in full.
        paid->SetText(reception.chargedTotal());
        // Lets the filled form paint first. Otherwise that pending paint could be taken for the
        // frame that answers the save.
        WaitForFrame(&reception, [] {});
    }
    // The click to the frame that shows the cleared form.
    double Save()
    {
        return TimeToFrame(&reception, [&] { reception.OnSaveVisitClicked(); });
    }

    ReceptionWindow &reception;
    QStringList drugs;
    EditBox *name, *diagnosis, *quantity, *dose, *paid;
};

// One bare side serves the whole group. The saves come last because they add visits for the
// patient whose 50 past visits the lookup line reads.
void TimeReception(const QString &path)
{
    BareSide bare(path, DatabasePassword());
    WindowLine(
        QStringLiteral("reception-open"), [] { Window::Load<ReceptionWindow>(); }, bare, Target::Window());

    // The operations below work a reception shown on screen.
    ReceptionWindow reception;
    // Built by hand and not through Window::Load, which returns only when its window is closed;
    // this one has to stay open for the lines that follow.
    reception.OnCreated();
    reception.PrepareToShow();
    WaitForFrame(&reception, [&] { reception.show(); });
    RawConnection &raw = bare.shown;

    // The keystroke that completes a patient's name: the patient found, the past visits listed.
    auto *nameBox = Control<EditBox>(&reception, "编辑框姓名");
    // The second callable sets the name without its last character, so that the first is a real
    // change in every run: a name of three characters goes back to two, and the third one triggers
    // the lookup.
    auto lookup = [&](const QString &line, const QString &name, const QString &note) {
        ActionLine(
            line, &reception, [&] { nameBox->SetText(name); }, [&] { nameBox->SetText(name.left(name.size() - 1)); },
            bare, Target::Window(), note);
    };
    lookup(QStringLiteral("name-lookup"), BenchPatientName, QStringLiteral("the patient and 50 past visits"));
    lookup(QStringLiteral("namesake-lookup"), BenchNamesakeName,
           QStringLiteral("%1 namesakes, the choice left to the picker").arg(BenchNamesakes));

    // The drug picker over the stock, for a two-character search.
    const QString search = QStringLiteral("阿莫");
    Control<EditBox>(&reception, "编辑框用药")->SetText(search);
    WindowLine(
        QStringLiteral("drug-search"), [&] { reception.OnFindDrugClicked(); }, bare, Target::Window());

    // A visit of fourteen lines saved: the stock of each line lowered, the visit row added, the form
    // cleared on screen.
    // The bare visits count down from far above the data, so the numbers the reception takes (the highest
    // plus one) never meet theirs, whichever side runs first.
    VisitSaver saver(reception, path);
    // Kept outside the lambda so that it carries on from run to run: 900000, 899999, 899998. Once
    // 900000 is stored the reception goes on from 900001, and the two move apart.
    int nextVisit = 900000;
    const QStringList drugs = saver.drugs;
    const auto bareSave = [&] {
        // Takes the write lock at once and puts the whole visit into one transaction, so the bare
        // side pays for one commit and not for one per statement.
        raw.Execute(QStringLiteral("begin immediate"));
        for (const QString &id : drugs) {
            raw.Query(QStringLiteral("select * from 库存表 where 药品ID =") + SqlQuote(id));
            raw.Execute(QStringLiteral("update 库存表 set 最新库存 = 最新库存 - 2, 累计出库 = 累计出库 + 2, "
                                       "修改时间 ='2026-01-01 10:00:00' where 药品ID =") +
                        SqlQuote(id));
        }
        QStringList cells;
        // One value for each prescription column named below. Both counts come from the same two
        // constants; if they differed, SQLite would refuse the insert.
        for (int c = 0; c < MaxPrescriptionLines * PrescriptionCellsPerLine; ++c)
            cells << QStringLiteral("'x'");
        QStringList names;
        for (int r = 1; r <= MaxPrescriptionLines; ++r)
            for (int c = 1; c <= PrescriptionCellsPerLine; ++c)
                names << QStringLiteral("处方%1_%2").arg(r).arg(c);
        raw.Execute(QStringLiteral("insert into 病历资料库 (门诊号,姓名,就诊日期,临床诊断,") + names.join(',') +
                    QStringLiteral(") values (%1,'a','2026-01-01','b',").arg(nextVisit--) + cells.join(',') +
                    QStringLiteral(")"));
        return raw.Execute(QStringLiteral("commit"));
    };
    const TwoSides save = Alternated(
        [&] {
            // The callable returns its own time from Save, so Prepare runs between the timings
            // without being counted.
            saver.Prepare();
            return saver.Save();
        },
        [&] { return Elapsed(bareSave); }, 10);
    PrintLine(QStringLiteral("visit-save"), save.ours, save.bare, Target::Window(),
              QStringLiteral("click to frame; 14 lines"), 0, save.bare.Completed() ? QString() : raw.Error());
}

// The grid filled with 200,000 rows of 10 columns from UTF-8 texts (as a list reads them) / the same
// number of QString cells built from the same texts into a plain vector.
void TimeGrid()
{
    constexpr int rows = 200000, columns = 10;
    // The two million texts are made before any timing, so both sides are charged only for
    // converting and storing them.
    std::vector<std::string> utf8;
    utf8.reserve(size_t(rows) * columns);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            utf8.push_back(c == 1 ? QStringLiteral("患者%1").arg(r).toStdString() : std::to_string(r * 10 + c));

    double memory = 0;
    const auto fill = [&] {
        // Read after the source texts exist and before the grid does, so the difference below
        // holds the grid alone.
        const double before = HeapInUseMb();
        Grid grid(QStringLiteral("高级表格1"));
        grid.SetColumnCount(columns);
        // Row 0 is the heading, so the data takes rows 1 to 200,000.
        grid.SetRowCount(rows + 1);
        // Walks the texts in the order they were made: row 1 column 0 takes text 0, and row 2
        // column 3 takes text 13.
        size_t k = 0;
        for (int r = 1; r <= rows; ++r)
            for (int c = 0; c < columns; ++c, ++k)
                grid.SetCell(r, c, QString::fromUtf8(utf8[k].data(), qsizetype(utf8[k].size())));
        // Must be read while the grid is still alive. The largest of the runs is the one checked
        // against the limit.
        memory = std::max(memory, HeapInUseMb() - before);
        return true;
    };
    const auto bareFill = [&] {
        std::vector<QString> cells;
        // Reserved up front so that the bare time holds no regrowing of the vector.
        cells.reserve(utf8.size());
        for (const std::string &s : utf8)
            cells.push_back(QString::fromUtf8(s.data(), qsizetype(s.size())));
        return true;
    };
    const TwoSides t = Alternated([&] { return Elapsed(fill); }, [&] { return Elapsed(bareFill); }, 5, 1);
    PrintLine(QStringLiteral("grid-fill-200k"), t.ours, t.bare, {.underMs = 200, .withinRatio = 2, .underMb = 150},
              QStringLiteral("the filled grid holds %1 MB").arg(memory, 0, 'f', 1), memory);
}

// A 1,000-row list printed to PDF through the grid / the same cells drawn with a plain QPainter loop
// at the same column widths, row height and page breaks, the heading repeated on every page.
void TimePrint(const QString &path)
{
    // Ten fields, as many as `columns` and the headings below; the loops index all three by the
    // same number, so a field added here needs the others changed too.
    const QString sql = QStringLiteral("select 门诊号,就诊日期,姓名,性别,年龄,住址,临床诊断,总金额,医改价总金额,欠费 "
                                       "from 病历资料库 order by 门诊号 desc limit 1000");
    constexpr int columns = 10;
    Grid grid(QStringLiteral("高级表格1"));
    grid.SetColumnCount(columns);
    std::vector<QStringList> rows;
    {
        // The block closes the connection before the timing starts: both sides print from memory
        // and read no database.
        Database db;
        db.Connect(path, DatabasePassword());
        RecordSet rs(db);
        OpenOrStop(rs, sql);
        const int n = rs.RecordCount();
        grid.SetRowCount(n + 1);
        rows.push_back({QStringLiteral("门诊号"), QStringLiteral("就诊日期"), QStringLiteral("姓名"),
                        QStringLiteral("性别"), QStringLiteral("年龄"), QStringLiteral("住址"),
                        QStringLiteral("临床诊断"), QStringLiteral("总金额"), QStringLiteral("医改价"),
                        QStringLiteral("欠费")});
        for (int r = 1; r <= n; ++r, rs.MoveNext()) {
            QStringList row;
            for (int c = 0; c < columns; ++c)
                row << rs.ReadText(c + 1);
            // Row 0 of `rows` is the heading and record r is row r, the numbering of the grid, so
            // both sides draw from one set of texts.
            rows.push_back(row);
        }
        for (int r = 0; r <= n; ++r)
            grid.SetRow(r, rows[size_t(r)]);
        // The same widths are written out again in drawRow, 800 in all (eight of 70, two of 120).
        // Change both together, or the two sides no longer lay out the same page.
        for (int c = 0; c < columns; ++c)
            grid.SetColumnWidth(c, c == 5 || c == 6 ? 120 : 70);
    }
    QTemporaryDir dir;
    const QString ourFile = dir.filePath(QStringLiteral("grid.pdf")),
                  bareFile = dir.filePath(QStringLiteral("bare.pdf"));
    const auto barePrint = [&] {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(bareFile);
        QPainter painter(&printer);
        // Lays out in units of 96 to the inch, like the widths above; at a printer resolution of
        // 1200 the factor is 12.5. The page height is divided by it to get back to the same units.
        const double scale = printer.resolution() / 96.0;
        painter.scale(scale, scale);
        const int pageHeight = int(printer.pageRect(QPrinter::DevicePixel).height() / scale);
        const int rowHeight = GridModel::DefaultRowHeight;
        int y = 0;
        auto drawRow = [&](const QStringList &row) {
            int x = 0;
            for (int c = 0; c < columns; ++c) {
                const int w = c == 5 || c == 6 ? 120 : 70;
                painter.drawText(QRect(x, y, w, rowHeight), Qt::AlignLeft | Qt::AlignVCenter, row[c]);
                x += w;
            }
            y += rowHeight;
        };
        drawRow(rows[0]);
        for (size_t r = 1; r < rows.size(); ++r) {
            // A row that ends exactly on the page's lower edge still fits: with rows of 20 on a
            // page of 1000, the fiftieth ends at 1000 and the next one starts a new page.
            if (y + rowHeight > pageHeight) {
                printer.newPage();
                y = 0;
                drawRow(rows[0]);
            }
            drawRow(rows[r]);
        }
        // Ending the painter finishes the PDF file, so writing it is part of the bare time, and
        // the result tells whether it worked.
        return painter.end();
    };
    const TwoSides t = Alternated([&] { return Elapsed([&] { return grid.PrintToPdf(ourFile); }); },
                                  [&] { return Elapsed(barePrint); }, 5, 1);
    PrintLine(QStringLiteral("print-1000"), t.ours, t.bare, {.withinRatio = 3},
              QStringLiteral("same cells, widths and page breaks"));
}

// Reports the first frame of the main window on stdout and ends the process at once.
class FirstFrameReporter : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The filter sits on the application and sees the events of all its objects. Only a paint
        // inside a QMainWindow counts, so a message box or splash does not pass for the main
        // window. The cast is valid because isWidgetType was checked first.
        if (!m_seen && event->type() == QEvent::Paint && watched->isWidgetType() &&
            qobject_cast<QMainWindow *>(static_cast<QWidget *>(watched)->window())) {
            m_seen = true;
            // Queued: it runs once the frame this paint belongs to is painted and flushed.
            QMetaObject::invokeMethod(
                this,
                [] {
                    std::fputs("frame\n", stdout);
                    // _exit does not flush stdio, and the parent would wait for a word still
                    // sitting in the buffer.
                    std::fflush(stdout);
                    _exit(0);
                },
                Qt::QueuedConnection);
        }
        // The filter runs before the widget paints; returning true here would swallow the paint
        // being reported.
        return false;
    }

private:
    bool m_seen = false;
};

// Needs an application object to exist already. The reporter is never deleted, as it ends the
// process itself.
void WatchForFirstFrame()
{
    QCoreApplication::instance()->installEventFilter(new FirstFrameReporter);
}

void TimeIndexCost(const QString &withIndexes, const QString &withoutIndexes)
{
    // A reception on each file, saving in turns so that the machine's load weighs on both alike.
    std::unique_ptr<ReceptionWindow> receptions[2];
    // Declared after the windows so that it is destroyed before them: the savers refer to them.
    std::unique_ptr<VisitSaver> savers[2];
    const QString files[2] = {withIndexes, withoutIndexes};
    for (int i = 0; i < 2; ++i) {
        // The run directory decides which file a window opens, so it is set before the window is
        // created, and the two files must lie in different folders.
        SetRunDirectory(QFileInfo(files[i]).path());
        receptions[i] = std::make_unique<ReceptionWindow>();
        receptions[i]->OnCreated();
        receptions[i]->PrepareToShow();
        WaitForFrame(receptions[i].get(), [&] { receptions[i]->show(); });
        savers[i] = std::make_unique<VisitSaver>(*receptions[i], files[i]);
    }
    // The loop leaves the run directory at the copy without the indexes; the windows opened from
    // here on must find the work file again.
    SetRunDirectory(QFileInfo(withIndexes).path());
    const TwoSides t = Alternated(
        [&] {
            savers[0]->Prepare();
            return savers[0]->Save();
        },
        [&] {
            savers[1]->Prepare();
            return savers[1]->Save();
        },
        30);
    // Here the "bare" side is the program too, on the other file, so the ratio is the cost of the
    // indexes alone: 33 ms against 30 ms is just the 1.1 allowed.
    PrintLine(QStringLiteral("visit-save-index-cost"), t.ours, t.bare, {.withinRatio = 1.1},
              QStringLiteral("a visit of 14 lines saved with the list indexes / the same on a copy without them "
                             "(病历资料库_查找金额, 病历资料库_欠费), in turns"));
}

} // namespace

const QStringList &OperationGroups()
{
    // The same names in the same order as the calls in RunOperations; a group added there needs
    // its name here.
    static const QStringList groups = {"connect", "startup",  "reception", "pharmacy", "stock", "visits",    "ledger",
                                       "stockin", "patients", "roster",    "grid",     "print", "indexcost", "years"};
    return groups;
}

void RunOperations(const BenchFiles &files, const QString &benchProgram, const QStringList &only)
{
    // The order of `only` does not matter: "grid" and "connect" run connect first. A name no call
    // uses runs nothing.
    auto run = [&](const char *group, const std::function<void()> &lines) {
        if (only.isEmpty() || only.contains(QLatin1String(group)))
            lines();
    };
    const QString &path = files.work;
    run("connect", [&] { TimeConnect(path, benchProgram); });
    run("startup", [&] { TimeStartup(benchProgram); });
    run("reception", [&] { TimeReception(path); });
    run("pharmacy", [&] { TimePharmacy(path); });
    run("stock", [&] { TimeStock(path); });
    run("visits", [&] { TimeVisits(path); });
    run("ledger", [&] { TimeLedger(path); });
    run("stockin", [&] { TimeStockIn(path); });
    run("patients", [&] { TimePatients(path); });
    run("roster", [&] { TimeRoster(path); });
    run("grid", [&] { TimeGrid(); });
    run("print", [&] { TimePrint(path); });
    run("indexcost", [&] { TimeIndexCost(path, files.withoutListIndexes); });
    run("years", [&] { TimeYears(QFileInfo(path).path(), QFileInfo(files.twentyYears).path()); });
}

int ConnectChild(const QString &path, bool bare)
{
    QElapsedTimer t;
    t.start();
    bool read = false;
    if (bare) {
        read = RawOpenWithPassword(path, DatabasePassword(), AdminQuery);
    } else {
        Database db;
        RecordSet rs(db);
        read =
            db.Connect(path, DatabasePassword()) && rs.Open(AdminQuery, RecordSet::Kind::Sql) && rs.RecordCount() > 0;
    }
    // A side that could not read prints no time: its line fails.
    if (!read)
        return 1;
    // The parent reads the whole of stdout as one number, so nothing else may be printed there.
    std::printf("%.3f\n", t.nsecsElapsed() / 1e6);
    return 0;
}

int StartupChild(int argc, char **argv)
{
    // The caller must have seen to it that argv[2] is there: the parent passes the folder after
    // the mode word. This and the hooks below must be in place before RunProgram starts.
    SetRunDirectory(QString::fromLocal8Bit(argv[2]));
    // Copies of the program that others run on the machine are not this run's: the child reads /proc as the
    // program does and counts itself alone, so it never stops at "already open".
    SetProcessListSource([] {
        QStringList names = ProcessesFromProc();
        // Takes out every copy and puts one back, so three running copies, or none found, both
        // count as one.
        names.removeAll(ProgramFileName);
        names << ProgramFileName;
        return names;
    });
    // Any other message would wait for an answer nobody gives: it ends the child, and its line fails.
    SetMessageHook([](const QString &text, int, const QString &) {
        // The parent looks for the word "message" to stop waiting, and the flush gets it out
        // before _exit.
        std::printf("message: %s\n", qPrintable(text));
        std::fflush(stdout);
        _exit(3);
        // Not reached; it gives the lambda the return type the hook needs.
        return MessageResult::Ok;
    });
    // RunProgram makes the application object itself, so there is none to watch yet; Qt calls this
    // routine while constructing it.
    qAddPreRoutine(WatchForFirstFrame);
    return RunProgram(argc, argv);
}

int StartupRawChild(int argc, char **argv)
{
    QApplication app(argc, argv);
    WatchForFirstFrame();
    sqlite3 *db = nullptr;
    const QString path = QDir(QString::fromLocal8Bit(argv[2])).filePath(DatabaseFileName);
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // SQLCipher needs the key before the first statement touches the file. With a wrong key,
    // preparing the first select fails.
    KeyDatabase(db, DatabasePassword().toUtf8());
    QString texts;
    for (const char *sql : {"select * from 机构名称", "select * from 联系电话"}) {
        sqlite3_stmt *stmt = nullptr;
        // A file it cannot read paints nothing: the line fails.
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
            return 1;
        // The text SQLite returns is valid only until the next step or the finalize, so it is
        // copied into a QString at once.
        while (sqlite3_step(stmt) == SQLITE_ROW)
            texts += QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0))) + u' ';
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    QMainWindow window;
    window.setCentralWidget(new QLabel(texts));
    window.showMaximized();
    // The loop delivers the paint and then the queued report, which ends the process from inside
    // exec.
    return app.exec();
}
