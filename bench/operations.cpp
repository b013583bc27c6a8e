#include "operations.h"

#include "generate.h"
#include "measure.h"
#include "raw.h"

#include "app/mainwindow.h"
#include "session/session.h"
#include "clinic/receptionwindow.h"
#include "clinic/stockdrugpickerwindow.h"
#include "db/database.h"
#include "db/recordset.h"
#include "text/text.h"
#include "ui/app.h"
#include "ui/controls.h"
#include "ui/grid.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sqlcipher/sqlite3.h>

#include <string>
#include <vector>

namespace {

template <class T> T *Control(QWidget *window, const char *name)
{
    return window->findChild<T *>(QString::fromUtf8(name));
}

// A memory figure of this process from /proc, in MB: VmRSS now, VmHWM the peak since the last reset.
double MemoryMb(const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

void ResetPeakResident()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// Ids of drugs in stock, for the prescriptions and receipts of the operations.
QStringList DrugsInStock(const QString &path, int count)
{
    Database db;
    db.Connect(path, DatabasePassword());
    RecordSet rs(db);
    rs.Open(QStringLiteral("select 药品ID from 库存表 where 最新库存 >100 order by 药品ID"), RecordSet::Kind::Sql);
    QStringList ids;
    for (int i = 0, n = rs.RecordCount(); i < n && ids.size() < count; ++i, rs.MoveNext())
        ids << rs.ReadText(QStringLiteral("药品ID"));
    return ids;
}

void TimeConnect(const QString &path)
{
    Measure(
        QStringLiteral("connect"),
        [&] {
            Database db;
            db.Connect(path, DatabasePassword());
            RecordSet rs(db);
            rs.Open(QStringLiteral("select * from admin"), RecordSet::Kind::Sql);
            rs.RecordCount();
        },
        [&] { RawOpenWithPassword(path, DatabasePassword(), QStringLiteral("select * from admin")); }, 9);
}

void TimeStartup(const QString &benchProgram)
{
    const QString directory = QDir(RunDirectory()).path();
    auto run = [&](const QString &mode) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        child.setProcessEnvironment(env);
        child.start(benchProgram, {mode, directory});
        child.waitForFinished(30000);
    };
    const double ours = MedianMs([&] { run(QStringLiteral("startup-child")); }, 7, 1);
    const double raw = MedianMs([&] { run(QStringLiteral("startup-raw-child")); }, 7, 1);
    PrintLine(QStringLiteral("startup"), ours, raw);
}

void TimeReception(const QString &path)
{
    RawConnection raw(path, DatabasePassword());

    Measure(
        QStringLiteral("reception-open"),
        [&] {
            ReceptionWindow w;
            w.OnCreated();
        },
        [&] {
            RawConnection fresh(path, DatabasePassword());
            fresh.Query(QStringLiteral("select _rowid_, * from 剂量单位"));
            fresh.Query(QStringLiteral("select _rowid_, * from 用法"));
            fresh.Query(QStringLiteral("select max(门诊号) from 病历资料库"));
        });

    ReceptionWindow reception;
    reception.OnCreated();
    auto *nameBox = Control<EditBox>(&reception, "编辑框姓名");
    const QString partial = BenchPatientName.left(BenchPatientName.size() - 1);
    // The keystroke that completes the name.
    const double lookupMs =
        MedianMs([&] { nameBox->SetText(BenchPatientName); }, 15, 2, [&] { nameBox->SetText(partial); });
    const double bareMs = MedianMs(
        [&] {
            raw.Query(QStringLiteral("select * from 患者资料库 where 姓名 =") + SqlQuote(BenchPatientName));
            raw.Query(QStringLiteral("select 门诊号,姓名,就诊日期,临床诊断,欠费 from 病历资料库 where 患者ID = ") +
                      SqlQuote(Convert::ToText(qint64(ClinicDataSize().patients))) +
                      QStringLiteral(" order by 门诊号 desc"));
        },
        15);
    const int pastVisits = reception.findChild<Grid *>(QStringLiteral("高级表格1"))->RowCount() - 1;
    PrintLine(QStringLiteral("name-lookup"), lookupMs, bareMs, QStringLiteral("%1 past visits").arg(pastVisits));

    // The drug picker over the stock, for a two-character search.
    const QString search = QStringLiteral("阿莫");
    auto *searchBox = Control<EditBox>(&reception, "编辑框用药");
    searchBox->SetText(search);
    Session().stockDrugPickerCaller = 2;
    Measure(
        QStringLiteral("drug-search"),
        [&] {
            StockDrugPickerWindow w(&reception);
            w.OnCreated();
        },
        [&] {
            RawConnection fresh(path, DatabasePassword());
            fresh.Query(QStringLiteral("select * from 库存表 where (ifnull(商品名,'')||ifnull(通用名,'')||"
                                       "ifnull(商品名简码,'')||ifnull(通用名简码,'')) like ") +
                        SqlLikePattern(search) + QStringLiteral(" and 最新库存 >0"));
        });

    // A visit of fourteen lines saved: the stock of each line lowered and the visit row added.
    const QStringList drugs = DrugsInStock(path, MaxPrescriptionLines);
    auto *diagnosis = Control<EditBox>(&reception, "编辑框初步诊断");
    auto *quantity = Control<EditBox>(&reception, "编辑框数量");
    auto *dose = Control<EditBox>(&reception, "编辑框每次");
    auto *paid = Control<EditBox>(&reception, "编辑框已付款");
    auto prepare = [&] {
        nameBox->SetText(BenchPatientName);
        diagnosis->SetText(QStringLiteral("上呼吸道感染"));
        for (const QString &id : drugs) {
            reception.SetSelectedDrugId(id);
            quantity->SetText(QStringLiteral("2"));
            dose->SetText(QStringLiteral("1"));
            reception.OnAddToPrescriptionClicked();
        }
        paid->SetText(reception.chargedTotal());
    };
    const double saveMs = MedianMs([&] { reception.OnSaveVisitClicked(); }, 10, 2, prepare);
    int nextVisit = 900000;
    const double bareSave = MedianMs(
        [&] {
            raw.Execute(QStringLiteral("begin immediate"));
            for (const QString &id : drugs) {
                raw.Query(QStringLiteral("select * from 库存表 where 药品ID =") + SqlQuote(id));
                raw.Execute(QStringLiteral("update 库存表 set 最新库存 = 最新库存 - 2, 累计出库 = 累计出库 + 2, "
                                           "修改时间 ='2026-01-01 10:00:00' where 药品ID =") +
                            SqlQuote(id));
            }
            QStringList cells;
            for (int c = 0; c < MaxPrescriptionLines * PrescriptionCellsPerLine; ++c)
                cells << QStringLiteral("'x'");
            QStringList names;
            for (int r = 1; r <= MaxPrescriptionLines; ++r)
                for (int c = 1; c <= PrescriptionCellsPerLine; ++c)
                    names << QStringLiteral("处方%1_%2").arg(r).arg(c);
            raw.Execute(QStringLiteral("insert into 病历资料库 (门诊号,姓名,临床诊断,") + names.join(',') +
                        QStringLiteral(") values (%1,'a','b',").arg(++nextVisit) + cells.join(',') +
                        QStringLiteral(")"));
            raw.Execute(QStringLiteral("commit"));
        },
        10);
    PrintLine(QStringLiteral("visit-save"), saveMs, bareSave);
}

void TimeGrid()
{
    constexpr int rows = 200000, columns = 10;
    std::vector<QString> cells;
    cells.reserve(size_t(rows) * columns);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            cells.push_back(c == 1 ? QStringLiteral("患者%1").arg(r) : QString::number(r * 10 + c));
    std::vector<std::string> utf8;
    utf8.reserve(cells.size());
    for (const QString &s : cells)
        utf8.push_back(s.toStdString());

    std::vector<double> times;
    double memory = 0;
    for (int run = 0; run < 5; ++run) {
        const double before = MemoryMb("VmRSS");
        ResetPeakResident();
        QElapsedTimer t;
        t.start();
        {
            Grid grid(QStringLiteral("高级表格1"));
            grid.SetColumnCount(columns);
            grid.SetRowCount(rows + 1);
            size_t k = 0;
            for (int r = 1; r <= rows; ++r)
                for (int c = 0; c < columns; ++c)
                    grid.SetCell(r, c, cells[k++]);
            times.push_back(t.nsecsElapsed() / 1e6);
            memory = std::max(memory, MemoryMb("VmHWM") - before);
        }
    }
    std::sort(times.begin(), times.end());
    const double raw = MedianMs(
        [&] {
            std::vector<std::string> plain;
            plain.reserve(utf8.size());
            for (const std::string &s : utf8)
                plain.push_back(s);
        },
        5);
    PrintLine(QStringLiteral("grid-fill-200k"), times[times.size() / 2], raw,
              QStringLiteral("peak +%1 MB").arg(memory, 0, 'f', 1));
}

void TimePrint(const QString &path)
{
    RawConnection raw(path, DatabasePassword());
    const QString sql = QStringLiteral("select 门诊号,就诊日期,姓名,性别,年龄,住址,临床诊断,总金额,医改价总金额,欠费 "
                                       "from 病历资料库 order by 门诊号 desc limit 1000");
    Grid grid(QStringLiteral("高级表格1"));
    grid.SetColumnCount(10);
    {
        Database db;
        db.Connect(path, DatabasePassword());
        RecordSet rs(db);
        rs.Open(sql, RecordSet::Kind::Sql);
        const int n = rs.RecordCount();
        grid.SetRowCount(n + 1);
        const QStringList headings = {QStringLiteral("门诊号"),   QStringLiteral("就诊日期"), QStringLiteral("姓名"),
                                      QStringLiteral("性别"),     QStringLiteral("年龄"),     QStringLiteral("住址"),
                                      QStringLiteral("临床诊断"), QStringLiteral("总金额"),   QStringLiteral("医改价"),
                                      QStringLiteral("欠费")};
        for (int c = 0; c < 10; ++c) {
            grid.SetCell(0, c, headings[c]);
            grid.SetColumnWidth(c, c == 5 || c == 6 ? 120 : 70);
        }
        for (int r = 1; r <= n; ++r, rs.MoveNext())
            for (int c = 0; c < 10; ++c)
                grid.SetCell(r, c, rs.ReadText(c + 1));
    }
    QTemporaryDir dir;
    Measure(
        QStringLiteral("print-1000"), [&] { grid.PrintToPdf(dir.filePath(QStringLiteral("list.pdf"))); },
        [&] { raw.Query(sql); }, 5);
}

} // namespace

void RunOperations(const QString &path, const QString &benchProgram)
{
    TimeConnect(path);
    TimeStartup(benchProgram);
    TimeReception(path);
    TimePharmacy(path);
    TimeGrid();
    TimePrint(path);
}

int StartupChild(int argc, char **argv)
{
    QApplication app(argc, argv);
    InstallChineseTranslation(app);
    SetRunDirectory(QString::fromLocal8Bit(argv[2]));
    MainWindow window;
    window.OnCreated();
    window.showMaximized();
    QCoreApplication::processEvents();
    return window.isVisible() ? 0 : 1;
}

int StartupRawChild(const QString &directory)
{
    sqlite3 *db = nullptr;
    const QString path = QDir(directory).filePath(DatabaseFileName);
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    const QByteArray pass = DatabasePassword().toUtf8();
    sqlite3_key(db, pass.constData(), pass.size());
    sqlite3_exec(db, CipherPageSizeSql, nullptr, nullptr, nullptr);
    for (const char *sql : {"select * from 机构名称", "select * from 联系电话"}) {
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            sqlite3_column_text(stmt, 0);
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return 0;
}
