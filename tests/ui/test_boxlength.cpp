// A box of one line never cuts a text: what would pass its length is refused whole, and said.
#include "support/testmain.h"
#include "ui/controls.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <QToolTip>

namespace {

const QString TooLongHint = QStringLiteral("此框最多只能容纳32767个字，这次输入的文字太长，没有接收");

// Pastes the text into the box as the user does (Ctrl+V).
void Paste(QLineEdit *box, const QString &text)
{
    box->setFocus(Qt::MouseFocusReason);
    QGuiApplication::clipboard()->setText(text);
    QTest::keySequence(box, QKeySequence::Paste);
}

} // namespace

class TestBoxLength : public QObject
{
    Q_OBJECT

private slots:
    void everyKindOfBoxRefusesAPasteTooLong_data()
    {
        QTest::addColumn<int>("mode"); // -1: the text part of a combo box
        QTest::addColumn<QChar>("character");
        QTest::newRow("text box") << int(InputMode::Normal) << QChar(u'字');
        QTest::newRow("number box") << int(InputMode::Decimal) << QChar(u'7');
        QTest::newRow("combo box") << -1 << QChar(u'字');
    }
    void everyKindOfBoxRefusesAPasteTooLong()
    {
        QFETCH(int, mode);
        QFETCH(QChar, character);
        QWidget window;
        ComboBox combo(QStringLiteral("组合框性别"), &window);
        EditBox edit(QStringLiteral("编辑框"), &window);
        QLineEdit *box = mode < 0 ? combo.lineEdit() : &edit;
        if (mode >= 0)
            edit.SetInputMode(InputMode(mode));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow(); // the refusal is told to the window the user works in
        QVERIFY(QTest::qWaitForWindowActive(&window));

        QToolTip::hideText();
        QTRY_VERIFY(!QToolTip::isVisible());
        Paste(box, QString(MaxBoxTextLength + 1, character));
        QCOMPARE(box->text(), QString());
        QVERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), TooLongHint);
        Paste(box, QString(MaxBoxTextLength, character));
        QCOMPARE(box->text().size(), MaxBoxTextLength);
    }

    // A longer text written from code (a stored one) is kept whole; it may be shortened, not lengthened.
    void aLongerTextFromCodeIsKeptWhole()
    {
        EditBox box(QStringLiteral("编辑框主诉"));
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        box.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&box));
        const QString stored = QString(MaxBoxTextLength + 10, QChar(u'咳'));
        box.SetText(stored);
        QCOMPARE(box.Text(), stored);
        box.setFocus(Qt::MouseFocusReason);
        box.end(false);
        QTest::keyClick(&box, Qt::Key_Backspace);
        QCOMPARE(box.Text().size(), stored.size() - 1);
        QToolTip::hideText();
        QTRY_VERIFY(!QToolTip::isVisible());
        QTest::keyClicks(&box, QStringLiteral("x"));
        QCOMPARE(box.Text().size(), stored.size() - 1);
        QVERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), TooLongHint);
    }
};

QST_TEST_MAIN(TestBoxLength)
#include "test_boxlength.moc"
