// The long list windows while their rows are still read on the reader threads: 显示全部, Ctrl+End, scrolling,
// and the window closed at any of those moments, many times over, several windows at once, and a program that
// ends while a list is still read. Built with a sanitizer it finds a list, a window or a connection used after
// its end. QST_LIST_DATA names a database file to work on in place of the generated rows (the benchmark's twenty
// years, say; it is only read), QST_LIST_ROUNDS how many rounds of each kind to run.

#include "clinic/arrearsledgerwindow.h"
#include "clinic/patientregistrywindow.h"
#include "clinic/visitquerywindow.h"
#include "db/recordset.h"
#include "receptionfixture.h"
#include "support/listdata.h"
#include "ui/app.h"

#include <QAbstractButton>
#include <QFile>
#include <QKeyEvent>
#include <QProcess>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTemporaryDir>

#include <memory>

namespace {

// Generated rows when no data file is named: enough that the ids and the sums take a while to read.
constexpr int GeneratedPatients = 4000;
constexpr int GeneratedVisits = 4000;
const char *const ChildVariable = "QST_LIST_EXIT_CHILD";

int Rounds()
{
    bool number = false;
    const int rounds = qEnvironmentVariableIntValue("QST_LIST_ROUNDS", &number);
    return number && rounds > 0 ? rounds : 2;
}

// The database the windows open: a fresh one with generated patients and visits, or the file QST_LIST_DATA names,
// reached through a link under the program's file name.
class ListData
{
public:
    ListData()
    {
        const QString data = qEnvironmentVariable("QST_LIST_DATA");
        if (data.isEmpty()) {
            GeneratePatients(f.db, GeneratedPatients);
            GenerateVisits(f.db, GeneratedVisits);
            // Every visit numbered: Ctrl+End selects the last one, and the visit query's details of a row that
            // names no visit are a fault of their own, not what these rounds look for.
            f.db.Exec(QStringLiteral("update 病历资料库 set 门诊号 = 1 where 门诊号 is null"));
            return;
        }
        if (!m_link.isValid() || !QFile::link(QFileInfo(data).absoluteFilePath(), m_link.filePath(DatabaseFileName)))
            QTest::qFail("cannot link the data file", __FILE__, __LINE__);
        SetRunDirectory(m_link.path());
    }
    ~ListData() { SetRunDirectory(QString()); }

    // The rows of a statement, counted on a connection of the test's own.
    qint64 Count(const QString &sql)
    {
        Database db;
        if (!db.Connect(DatabasePath(), DatabasePassword()))
            return -1;
        RecordSet rs(db);
        return rs.Open(sql) && rs.HasRecord() ? rs.ReadText(1).toLongLong() : -1;
    }

    ReceptionFixture f;

private:
    QTemporaryDir m_link;
};

// One of the list windows with its 显示全部 button and, where the list is every row of a table, their count.
struct ListWindowKind
{
    const char *name;
    std::function<Window *()> make;
    const char *showAll;
    QString everyRow; // empty: the list's own count is compared with its rows only
};

QList<ListWindowKind> Kinds()
{
    return {
        {"patient registry", [] { return new PatientRegistryWindow; }, "按钮全部",
         QStringLiteral("select count(*) from 患者资料库")},
        {"visit query", [] { return new VisitQueryWindow; }, "按钮显示全部",
         QStringLiteral("select count(*) from 病历资料库")},
        {"arrears ledger", [] { return new ArrearsLedgerWindow; }, "按钮显示全部", QString()},
    };
}

Window *Open(const ListWindowKind &kind)
{
    Window *w = kind.make();
    w->OnCreated();
    w->PrepareToShow();
    w->show();
    return w;
}

Grid *ListOf(QWidget *w)
{
    return GridOf(w, "高级表格1");
}

// Ctrl+End and Ctrl+Home move from the cursor's cell: the cursor is put on the first row first, as a click would.
void PressControl(Grid *grid, Qt::Key key)
{
    grid->SetCursor(grid->FixedRows(), 0);
    QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::ControlModifier);
    QCoreApplication::sendEvent(grid->BodyView(), &press);
    QCoreApplication::sendEvent(grid->BodyView(), &release);
}

// Moves the list's scroll bar to a few places, handling the events of each.
void Scroll(Grid *grid, int steps)
{
    QScrollBar *bar = grid->BodyView()->verticalScrollBar();
    for (int i = 0; i < steps; ++i) {
        bar->setValue(QRandomGenerator::global()->bounded(bar->maximum() + 1));
        QCoreApplication::processEvents();
    }
}

// The moment a window is closed at, its list's ids and sums maybe still being read.
enum class CloseAt { ShowAll, ControlEnd, Scrolling, ShowAllAgain, ListRead };

// The child process: lists still being read when the program ends. The windows go first, their reads given up
// but still running (their ids, or their sums once the ids are in), then the application, then the reader
// threads at the process's end.
int ExitWhileReading(int argc, char **argv)
{
    auto app = std::make_unique<QApplication>(argc, argv);
    InstallChineseTranslation(*app);
    {
        ListData data;
        std::vector<std::unique_ptr<Window>> windows;
        for (const ListWindowKind &kind : Kinds()) {
            windows.emplace_back(Open(kind));
            Click(windows.back().get(), kind.showAll);
        }
        PressControl(ListOf(windows.front().get()), Qt::Key_End);
        if (qEnvironmentVariable(ChildVariable) == QLatin1String("sums")) {
            Grid *ledger = ListOf(windows.back().get());
            if (!QTest::qWaitFor([ledger] { return ledger->List()->IdsKnown(); }, 120000))
                return 3;
        }
    }
    app.reset();
    return 0;
}

} // namespace

class ListLifetimesTest : public QObject
{
    Q_OBJECT

private slots:
    // The rows are made once: the windows only read them.
    void initTestCase() { m_data = std::make_unique<ListData>(); }
    void cleanupTestCase() { m_data.reset(); }
    void closedWhileRead_data();
    void closedWhileRead();
    void windowsSideBySide();
    void programEndsWhileListsAreRead_data();
    void programEndsWhileListsAreRead();

private:
    std::unique_ptr<ListData> m_data;
};

void ListLifetimesTest::closedWhileRead_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("closeAt");
    const QList<ListWindowKind> kinds = Kinds();
    const QList<std::pair<const char *, CloseAt>> moments = {{"after 显示全部", CloseAt::ShowAll},
                                                             {"after Ctrl+End", CloseAt::ControlEnd},
                                                             {"while scrolling", CloseAt::Scrolling},
                                                             {"after 显示全部 thrice", CloseAt::ShowAllAgain},
                                                             {"once read", CloseAt::ListRead}};
    for (int k = 0; k < kinds.size(); ++k)
        for (const auto &[moment, closeAt] : moments)
            QTest::addRow("%s, closed %s", kinds[k].name, moment) << k << int(closeAt);
}

// Each way of closing, round after round: nothing is told (no read fails for a list given up), and a list read
// to its end holds every row it counts, which are the table's when it lists a whole table.
void ListLifetimesTest::closedWhileRead()
{
    QFETCH(int, kind);
    QFETCH(int, closeAt);
    ListData &data = *m_data;
    const ListWindowKind k = Kinds()[kind];
    const qint64 everyRow = k.everyRow.isEmpty() ? -1 : data.Count(k.everyRow);
    for (int round = 0; round < Rounds(); ++round) {
        std::unique_ptr<Window> w(Open(k));
        Grid *list = ListOf(w.get());
        Click(w.get(), k.showAll);
        switch (CloseAt(closeAt)) {
        case CloseAt::ShowAll:
            break;
        case CloseAt::ControlEnd:
            PressControl(list, Qt::Key_End);
            break;
        case CloseAt::Scrolling:
            Scroll(list, 5);
            break;
        case CloseAt::ShowAllAgain:
            Click(w.get(), k.showAll);
            Click(w.get(), k.showAll);
            Scroll(list, 1);
            break;
        case CloseAt::ListRead:
            QTRY_VERIFY_WITH_TIMEOUT(list->ListComplete(), 120000);
            QVERIFY(list->List()->Failure().isEmpty());
            QCOMPARE(list->RowCount() - list->FixedRows(), list->List()->Totals().count);
            if (everyRow >= 0)
                QCOMPARE(list->List()->Totals().count, everyRow);
            PressControl(list, Qt::Key_End);
            QTRY_VERIFY_WITH_TIMEOUT(list->BodyView()->verticalScrollBar()->value() ==
                                         list->BodyView()->verticalScrollBar()->maximum(),
                                     60000);
            Scroll(list, 3);
            PressControl(list, Qt::Key_Home);
            break;
        }
        w.reset();
        QCOMPARE(data.f.answers.Texts(), QStringList());
    }
}

// The three windows open together, their lists read at once, closed in turns while the others still read.
void ListLifetimesTest::windowsSideBySide()
{
    ListData &data = *m_data;
    for (int round = 0; round < Rounds(); ++round) {
        std::vector<std::unique_ptr<Window>> windows;
        for (const ListWindowKind &kind : Kinds()) {
            windows.emplace_back(Open(kind));
            Click(windows.back().get(), kind.showAll);
            PressControl(ListOf(windows.back().get()), Qt::Key_End);
        }
        while (!windows.empty()) {
            const int at = QRandomGenerator::global()->bounded(int(windows.size()));
            Scroll(ListOf(windows[size_t(at)].get()), 2);
            windows.erase(windows.begin() + at);
        }
        QCOMPARE(data.f.answers.Texts(), QStringList());
    }
}

void ListLifetimesTest::programEndsWhileListsAreRead_data()
{
    QTest::addColumn<QString>("order");
    QTest::newRow("while the ids are read") << "ids";
    QTest::newRow("while the sums are read") << "sums";
}

// The program ends with its lists' reads given up but still running: it exits cleanly, and a sanitizer the test
// was built with has nothing to say.
void ListLifetimesTest::programEndsWhileListsAreRead()
{
    QFETCH(QString, order);
    for (int round = 0; round < Rounds(); ++round) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(ChildVariable), order);
        env.insert(QStringLiteral("QST_LIST_DATA"), DatabasePath());
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), QStringList());
        QVERIFY(child.waitForFinished(240000));
        const QString errors = QString::fromLocal8Bit(child.readAllStandardError());
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, qPrintable(errors));
        QVERIFY2(!errors.contains(QLatin1String("Sanitizer")) && !errors.contains(QLatin1String("runtime error")),
                 qPrintable(errors));
    }
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet(ChildVariable))
        return ExitWhileReading(argc, argv);
    QApplication app(argc, argv);
    InstallChineseTranslation(app);
    ListLifetimesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_listlifetimes.moc"
