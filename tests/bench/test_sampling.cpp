// How the benchmark samples: the program's and the bare runs in turns, a failed run failing its side only, and
// the event loop's longest stall seen by a timer, held up in the middle or at the end.

#include "sampling.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>

#include <thread>

namespace {

// Holds the thread (and so its event loop) for `ms`.
void Hold(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void RunLoop(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

class TestSampling : public QObject
{
    Q_OBJECT

private slots:
    void sidesTakeTurnsAndGoFirstInTurn()
    {
        QString order;
        std::vector<SideRun> sides;
        for (const char name : {'a', 'b', 'c'})
            sides.push_back([&order, name] {
                order += QLatin1Char(name);
                return std::vector<double>{double(order.size())};
            });
        const auto timings = InTurns(sides, 2, 1);
        // One round each, the first side of a round moving on by one; the warm-up round is run, not kept.
        QCOMPARE(order, QStringLiteral("abcbcacab"));
        QCOMPARE(timings.size(), size_t(3));
        // a ran 6th and 8th in the kept rounds: its median of two is the larger.
        QCOMPARE(timings[0][0].median, 8.0);
        QCOMPARE(timings[0][0].max, 8.0);
        QCOMPARE(timings[1][0].median, 9.0);
        QCOMPARE(timings[2][0].median, 7.0);
    }

    void aSideGivesSeveralFigures()
    {
        int run = 0;
        const auto timings = InTurns({[&] {
                                         ++run;
                                         return std::vector<double>{double(run), 10.0 * run};
                                     }},
                                     3, 0);
        QCOMPARE(timings[0].size(), size_t(2));
        QCOMPARE(timings[0][0].median, 2.0);
        QCOMPARE(timings[0][1].median, 20.0);
        QCOMPARE(timings[0][1].max, 30.0);
    }

    void aFailedRunFailsItsSideOnly()
    {
        int oursRuns = 0, bareRuns = 0;
        const TwoSides t = Alternated(
            [&] {
                ++oursRuns;
                return oursRuns == 3 ? -1.0 : 1.0;
            },
            [&] {
                ++bareRuns;
                return 2.0;
            },
            5, 1);
        QVERIFY(!t.ours.Completed());
        // Not run again once failed; the bare side went on to the end.
        QCOMPARE(oursRuns, 3);
        QCOMPARE(bareRuns, 6);
        QVERIFY(t.bare.Completed());
        QCOMPARE(t.bare.median, 2.0);
    }

    void figuresOfRuns()
    {
        const Timing t = TimingOfRuns({5, 1, 4, 2, 3});
        QCOMPARE(t.median, 3.0);
        QCOMPARE(t.p95, 5.0);
        QCOMPARE(t.max, 5.0);
        QVERIFY(!TimingOfRuns({}).Completed());
        QVERIFY(!TimingOfRuns({1, -1, 2}).Completed());
    }

    void aStallIsSeenWhereverItFalls_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("held");
        QTest::addColumn<int>("after");
        QTest::newRow("in the middle") << 50 << 150 << 50;
        QTest::newRow("at the start") << 0 << 150 << 50;
        QTest::newRow("at the end, the loop never run again") << 50 << 150 << 0;
    }

    void aStallIsSeenWhereverItFalls()
    {
        QFETCH(int, before);
        QFETCH(int, held);
        QFETCH(int, after);
        StallWatch watch;
        watch.Start();
        if (before > 0)
            RunLoop(before);
        Hold(held);
        if (after > 0)
            RunLoop(after);
        const double longest = watch.Stop();
        QVERIFY2(longest >= held, qPrintable(QString::number(longest)));
        QVERIFY(!watch.Watching());
        QCOMPARE(watch.Longest(), longest);
    }

    void aFreshStartForgetsTheLastStall()
    {
        StallWatch watch;
        watch.Start();
        Hold(150);
        QVERIFY(watch.Stop() >= 150);
        watch.Start();
        QCOMPARE(watch.Longest(), 0.0);
        QVERIFY(watch.Watching());
        watch.Stop();
    }
};

QTEST_GUILESS_MAIN(TestSampling)
#include "test_sampling.moc"
