#include "lines.h"

#include "raw.h"

#include <QWidget>

#include <cstdio>

namespace {

// QST_BENCH_SHOW_READS=1 lists the statements each line replays on its bare side.
void ShowReads(const QString &name, const QStringList &reads)
{
    if (!qEnvironmentVariableIsSet("QST_BENCH_SHOW_READS"))
        return;
    for (const QString &sql : reads)
        std::fprintf(stderr, "%s: %s\n", qPrintable(name), qPrintable(sql.left(300)));
}

} // namespace

QString ConnectionNote(const BareConnection &bare)
{
    return bare.Kept() ? QStringLiteral("idle connection reused; bare: one kept connection")
                       : QStringLiteral("fresh connection each run on both sides");
}

void WindowLine(const QString &name, const std::function<void()> &open, BareConnection &bare, const Target &target,
                const QString &note, int runs)
{
    QStringList reads;
    {
        StatementRecorder recorder;
        TimeOpen(open);
        reads = recorder.Statements();
    }
    ShowReads(name, reads);
    double closeMs = 0;
    const double ms = MedianOf([&] { return TimeOpen(open, &closeMs); }, runs);
    int rows = 0;
    const double bareMs = MedianMs([&] { bare.Run([&](RawConnection &c) { rows = RunStatements(c, reads); }); }, runs);
    PrintLine(name, ms, bareMs, target,
              QStringLiteral("%1 rows read; closing %2 ms; ").arg(rows).arg(closeMs, 0, 'f', 1) + ConnectionNote(bare) +
                  (note.isEmpty() ? QString() : QStringLiteral("; ") + note));
}

void ActionLine(const QString &name, QWidget *window, const std::function<void()> &action,
                const std::function<void()> &prepare, RawConnection &raw, const Target &target, const QString &note,
                int runs)
{
    auto settle = [&] {
        if (prepare)
            WaitForFrame(window, prepare, 1000);
    };
    QStringList reads;
    settle();
    {
        StatementRecorder recorder;
        TimeToFrame(window, action);
        reads = recorder.Statements();
    }
    ShowReads(name, reads);
    const double ms = MedianOf([&] { return TimeToFrame(window, action); }, runs, 1, settle);
    int rows = 0;
    const double bareMs = MedianMs([&] { rows = RunStatements(raw, reads); }, runs);
    PrintLine(name, ms, bareMs, target,
              QStringLiteral("action to frame; %1 rows read").arg(rows) +
                  (note.isEmpty() ? QString() : QStringLiteral("; ") + note));
}
