// Boxes of whole numbers and of numbers: what the user types is what the box shows and what is stored.
#include "support/testmain.h"
#include "ui/controls.h"

#include <QInputMethodEvent>
#include <QTest>
#include <QToolTip>

// Each row types its text character by character into a fresh box, then compares the text, the
// hint shown on refusal and the box's standing tooltip.
class TestNumberBox : public QObject
{
    Q_OBJECT

private slots:
    void typing_data()
    {
        QTest::addColumn<InputMode>("mode");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("hint"); // empty: nothing refused
        QTest::newRow("whole number") << InputMode::Integer << "27"
                                      << "27"
                                      << "";
        // A refused character is dropped and what was typed before it stays: "2." leaves "2".
        QTest::newRow("point refused in a whole-number box") << InputMode::Integer << "2."
                                                             << "2"
                                                             << "此框只能输入整数";
        // Full-width digits are stored as plain ones: １ (U+FF11) becomes 1 (U+0031).
        QTest::newRow("full-width digits") << InputMode::Integer << "１２"
                                           << "12"
                                           << "";
        QTest::newRow("letter refused") << InputMode::Integer << "1e"
                                        << "1"
                                        << "此框只能输入整数";
        QTest::newRow("decimal") << InputMode::Decimal << "2.7"
                                 << "2.7"
                                 << "";
        QTest::newRow("full-width decimal") << InputMode::Decimal << "２．５"
                                            << "2.5"
                                            << "";
        QTest::newRow("comma refused") << InputMode::Decimal << "1,"
                                       << "1"
                                       << "此框只能输入数字";
    }
    void typing()
    {
        QFETCH(InputMode, mode);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, hint);
        EditBox box(QStringLiteral("编辑框数量"));
        box.SetInputMode(mode);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        // Keeps a hint left by an earlier row from passing for this row's.
        QToolTip::hideText();
        for (QChar c : typed) {
            // ASCII goes in as key presses, anything else as committed input-method text, so both
            // ways into the box are covered. １２ arrives as two commits of one character each.
            if (c.unicode() < 128) {
                QTest::keyClicks(&box, QString(c));
            } else {
                // As a Chinese input method hands it over.
                QInputMethodEvent event;
                event.setCommitString(QString(c));
                QCoreApplication::sendEvent(&box, &event);
            }
        }
        QCOMPARE(box.Text(), shown);
        // An empty hint means nothing is checked here, not that no tip is showing. In the refusing
        // rows the refused character is the last one typed, so the tip is still fresh.
        if (!hint.isEmpty()) {
            // The refusal shows at once, beside the box.
            QVERIFY(QToolTip::isVisible());
            QCOMPARE(QToolTip::text(), hint);
        }
        // The box says what it takes before anything is typed.
        QCOMPARE(box.toolTip(),
                 mode == InputMode::Integer ? QStringLiteral("此框只能输入整数") : QStringLiteral("此框只能输入数字"));
    }
};

QST_TEST_MAIN(TestNumberBox)
#include "test_numberbox.moc"
