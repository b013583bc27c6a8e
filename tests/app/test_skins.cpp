/*
 * Checks the built-in skins as data, then their way through the program: a saved number applied at
 * start-up, a direct ApplySkin, and the picker, where a button previews and a wide button stores.
 * The style sheet belongs to the whole application and is cleared after each test. Picker tests
 * hand over their answers and steps before the menu item is chosen, then compare the message, the
 * database and the style sheet.
 */
#include "app/skinpickerwindow.h"
#include "app/skins.h"
#include "appfixture.h"
#include "session/session.h"
#include "skinengine/skinenginebinary.h"
#include "skintesting.h"
#include "support/answerer.h"
#include "support/modalrunner.h"
#include "support/testmain.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <sys/stat.h>

#include <cmath>

namespace {

// Tells a replaced file from one left alone, which equal contents could not show. A failed stat
// gives 0, so comparing two results means something only for a file known to exist.
ino_t Inode(const QString &path)
{
    struct stat info
    {
    };
    return stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

void Press(QWidget *window, const QString &name)
{
    QTest::mouseClick(FindControl<QPushButton>(window, name), Qt::LeftButton);
}

// Looks for the caption on the button, which is not always the skin number: caption 31 stands for
// skin 32. qFail records the failure but does not leave the function, hence the null return after
// it.
QPushButton *SkinButton(QWidget *picker, int caption)
{
    for (QPushButton *button : picker->findChildren<QPushButton *>())
        if (button->text() == QString::number(caption))
            return button;
    QTest::qFail(qPrintable(QStringLiteral("no skin button %1").arg(caption)), __FILE__, __LINE__);
    return nullptr;
}

// Undoes the sRGB curve for each channel before weighting it. The weights add up to 1, so black
// gives 0 and white gives 1.
double RelativeLuminance(const QColor &c)
{
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// Runs from 1 for equal colours to 21 for black and white: (1 + 0.05) / (0 + 0.05). Taking the
// larger luminance on top makes the order of the arguments irrelevant.
double ContrastRatio(const QColor &a, const QColor &b)
{
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Straight-line distance over the 0 to 255 channels. Channels differing by 12, 16 and 0 give
// exactly 20, the least that the bars below may be apart.
double ColourDistance(const QColor &a, const QColor &b)
{
    return std::hypot(a.red() - b.red(), a.green() - b.green(), a.blue() - b.blue());
}

} // namespace

class TestSkins : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this after each test and each data row. A sheet left on the application would
    // otherwise reach the next one, and some tests expect to find it empty.
    void cleanup() { qApp->setStyleSheet(QString()); }

    void theCarriedSkinsAreThirtyThreeStyleSheets()
    {
        QSet<QByteArray> distinct;
        for (int n = 1; n <= BuiltInSkinCount; ++n) {
            const QByteArray skin = BuiltInSkin(n);
            QVERIFY2(!skin.isEmpty(), qPrintable(QString::number(n)));
            QVERIFY(DialogBackgroundOf(n).isValid());
            // Light backgrounds: dark text of the windows stays readable.
            QVERIFY(DialogBackgroundOf(n).lightness() > 220);
            distinct.insert(skin);
        }
        // A set keeps equal sheets once, so two identical skins would make it smaller than the
        // count.
        QCOMPARE(distinct.size(), BuiltInSkinCount);
        QCOMPARE(BuiltInSkins().size(), BuiltInSkinCount);
        QCOMPARE(BuiltInSkins().first(), BuiltInSkin(1));
        QCOMPARE(BuiltInSkins().last(), BuiltInSkin(33));
        // 0 and 34 lie just outside the range on either side. They give empty data, the same case
        // that ApplySkin(40) meets further down.
        QVERIFY(BuiltInSkin(0).isEmpty());
        QVERIFY(BuiltInSkin(34).isEmpty());
        QVERIFY(SkinEngineBinary().size() > 1000);
        // The literal is split because a hex escape takes every hex digit that follows: in one
        // piece, the E of ELF would be read as part of the number.
        QVERIFY(SkinEngineBinary().startsWith("\x7f"
                                              "ELF"));
    }

    // Each button previews a look of its own, and the menu bar's text stands out from its bar.
    void everySkinLooksItsOwnWayWithReadableBars()
    {
        // Captures the bar's background and text colour. Only this order and lower-case six-digit
        // colours match; a skin written otherwise fails at hasMatch.
        const QRegularExpression bar(
            QStringLiteral("QMenuBar \\{ background-color: (#[0-9a-f]{6}); color: (#[0-9a-f]{6})"));
        QList<QColor> bars;
        for (int n = 1; n <= BuiltInSkinCount; ++n) {
            const QRegularExpressionMatch m = bar.match(QString::fromUtf8(BuiltInSkin(n)));
            QVERIFY2(m.hasMatch(), qPrintable(QString::number(n)));
            const QColor background(m.captured(1));
            // 4.5 is the usual accessibility minimum for text of normal size.
            QVERIFY2(ContrastRatio(background, QColor(m.captured(2))) >= 4.5, qPrintable(QString::number(n)));
            // Comparing with the earlier bars only covers each pair once. bars[0] belongs to skin
            // 1, hence the other + 1 in the message.
            for (int other = 0; other < bars.size(); ++other)
                QVERIFY2(ColourDistance(background, bars[other]) >= 20,
                         qPrintable(QStringLiteral("skins %1 and %2 look alike").arg(other + 1).arg(n)));
            bars << background;
        }
    }

    void noSavedSkinAttachesNothingAndWritesNoFile_data()
    {
        QTest::addColumn<QString>("saved");
        QTest::newRow("-1") << "-1";
        QTest::newRow("0") << "0";
    }
    void noSavedSkinAttachesNothingAndWritesNoFile()
    {
        QFETCH(QString, saved);
        DatabaseFixture db;
        db.Exec("update 皮肤 set 皮肤 = " + saved);
        // With one process of the program's own name, start-up counts a single copy and goes on,
        // whatever really runs on the machine. The source is global, so it is cleared as soon as
        // OnCreated returns.
        SetProcessListSource([] { return QStringList{ProgramFileName}; });
        MainWindow window;
        window.OnCreated();
        SetProcessListSource({});
        QCOMPARE(Session().savedSkinNumber, saved.toInt());
        QVERIFY(!QFile::exists(SkinEngineFilePath()));
        QVERIFY(qApp->styleSheet().isEmpty());
    }

    void aSavedSkinWritesTheEngineOnceAndRestylesOpenWindows()
    {
        DatabaseFixture db;
        db.Exec("update 皮肤 set 皮肤 = 5");
        // A window already open before the skin comes.
        Window open;
        open.show();
        // Taken before the skin comes, for the last check of this block: if skin 5 had the colour
        // the window already had, the palette comparison would prove nothing.
        const QColor before = open.palette().color(QPalette::Window);

        SetProcessListSource([] { return QStringList{ProgramFileName}; });
        MainWindow window;
        window.OnCreated();
        SetProcessListSource({});
        QCOMPARE(Session().savedSkinNumber, 5);
        QFile engine(SkinEngineFilePath());
        QVERIFY(engine.open(QIODevice::ReadOnly));
        QCOMPARE(engine.readAll(), SkinEngineBinary().toByteArray());
        QVERIFY(SkinEngineLoaded());
        QCOMPARE(qApp->styleSheet().toUtf8(), BuiltInSkin(5));
        QCOMPARE(open.palette().color(QPalette::Window), DialogBackgroundOf(5));
        QVERIFY(DialogBackgroundOf(5) != before);

        // Another skin: the file stays the one written first; a window opened later takes the new skin.
        const ino_t written = Inode(SkinEngineFilePath());
        QVERIFY(ApplySkin(12));
        QCOMPARE(Inode(SkinEngineFilePath()), written);
        Window later;
        later.show();
        QCOMPARE(later.palette().color(QPalette::Window), DialogBackgroundOf(12));
        QCOMPARE(open.palette().color(QPalette::Window), DialogBackgroundOf(12));
        // A number without a skin hands the engine an empty one: the system's look again.
        QVERIFY(ApplySkin(40));
        QVERIFY(qApp->styleSheet().isEmpty());
    }

    // Caption and skin number agree up to 30 and are one apart from 31 on, so the rows stand at
    // both ends and on both sides of that step.
    void theButtonsPreviewAndTheConfirmationStores_data()
    {
        QTest::addColumn<int>("caption");
        QTest::addColumn<int>("skin");
        QTest::newRow("1") << 1 << 1;
        QTest::newRow("30") << 30 << 30;
        QTest::newRow("31") << 31 << 32;
        QTest::newRow("32") << 32 << 33;
    }
    void theButtonsPreviewAndTheConfirmationStores()
    {
        QFETCH(int, caption);
        QFETCH(int, skin);
        MessageAnswerer answers;
        StartedMainWindow started;
        ModalRunner runner;
        // The answer and the picker's steps are set up before Choose, because the lines after
        // Choose already look at the outcome.
        answers.Answer(MessageResult::Ok);
        runner.ThenAs<SkinPickerWindow>([&](SkinPickerWindow *picker) {
            QCOMPARE(picker->windowTitle(), QStringLiteral("给您的软件换件衣服吧"));
            QVERIFY(picker->pendingSkinNumber().isEmpty());
            QTest::mouseClick(SkinButton(picker, caption), Qt::LeftButton);
            QCOMPARE(picker->pendingSkinNumber(), QString::number(skin));
            QCOMPARE(qApp->styleSheet().toUtf8(), BuiltInSkin(skin));
            QCOMPARE(started.db.Value("select 皮肤 from 皮肤"), QStringLiteral("-1")); // a preview stores nothing
            Press(picker, "按钮确定");
            QVERIFY(!picker->isVisible());
        });
        started.Choose("选择皮肤"); // no gate
        QCOMPARE(answers.Texts(), QStringList{"您的欣赏水平很高啊！"});
        QCOMPARE(answers.Last().flags, 64);
        QCOMPARE(answers.Last().title, QStringLiteral("您好有品味呀！"));
        QCOMPARE(started.db.Value("select 皮肤 from 皮肤 where 序号 = 1"), QString::number(skin));
        QCOMPARE(qApp->styleSheet().toUtf8(), BuiltInSkin(skin)); // the preview stays on
    }

    void theWideButtonsDoNothingBeforeAPreview()
    {
        MessageAnswerer answers;
        StartedMainWindow started;
        ModalRunner runner;
        runner.ThenAs<SkinPickerWindow>([&](SkinPickerWindow *picker) {
            Press(picker, "按钮确定");
            Press(picker, "按钮不要");
            QVERIFY(picker->isVisible());
            QVERIFY(picker->pendingSkinNumber().isEmpty());
        });
        started.Choose("选择皮肤");
        QCOMPARE(answers.Count(), 0);
        QCOMPARE(started.db.Value("select 皮肤 from 皮肤"), QStringLiteral("-1"));
    }

    void rejectingAllStoresMinusOneAndKeepsThePreviewOn()
    {
        MessageAnswerer answers;
        StartedMainWindow started;
        // A number other than the -1 a new database holds, so that the -1 found at the end must
        // have been written by the rejection.
        started.db.Exec("update 皮肤 set 皮肤 = 7");
        ModalRunner runner;
        answers.Answer(MessageResult::Ok);
        runner.ThenAs<SkinPickerWindow>([&](SkinPickerWindow *picker) {
            QTest::mouseClick(SkinButton(picker, 9), Qt::LeftButton);
            Press(picker, "按钮不要");
            QCOMPARE(picker->pendingSkinNumber(), QStringLiteral("-1"));
            QVERIFY(!picker->isVisible());
        });
        started.Choose("选择皮肤");
        QCOMPARE(answers.Texts(), QStringList{"O(∩_∩)O哈哈~下次重启后生效哦！"});
        QCOMPARE(answers.Last().flags, 64);
        QCOMPARE(answers.Last().title, QStringLiteral("是您太挑剔还是您很朴实啊？"));
        QCOMPARE(started.db.Value("select 皮肤 from 皮肤"), QStringLiteral("-1"));
        QCOMPARE(qApp->styleSheet().toUtf8(), BuiltInSkin(9));
    }

    void aSaveThatFailsIsReportedAndThePickerStaysOpen()
    {
        MessageAnswerer answers;
        StartedMainWindow started;
        // The trigger aborts every update of the table inside SQLite, so the preview still works
        // while the save fails. Its text is looked for in the message below.
        started.db.Exec("CREATE TRIGGER keep BEFORE UPDATE ON 皮肤 BEGIN SELECT RAISE(ABORT,'read only skin'); END;");
        ModalRunner runner;
        answers.Answer(MessageResult::Ok);
        runner.ThenAs<SkinPickerWindow>([&](SkinPickerWindow *picker) {
            QTest::mouseClick(SkinButton(picker, 3), Qt::LeftButton);
            Press(picker, "按钮确定");
            QVERIFY(picker->isVisible());
        });
        started.Choose("选择皮肤");
        // Just the error: the praise that follows a successful save must not appear as well.
        QCOMPARE(answers.Count(), 1);
        QVERIFY(answers.Last().text.contains("read only skin"));
        QCOMPARE(started.db.Value("select 皮肤 from 皮肤"), QStringLiteral("-1"));
    }
};

QST_TEST_MAIN(TestSkins)
#include "test_skins.moc"
