/*
 * Checks how windows and their controls behave under real key and mouse events. Window::Load
 * blocks until its window is closed, so a ModalRunner is given its steps beforehand and runs one
 * as each window opens; a step that opens another window is held up until that one has closed,
 * which nests the steps. Small windows defined first play picker, opener and form for these tests.
 * The later tests work single controls directly, without a runner: input modes, change signals,
 * names, list values, mouse presses and the file dialog's filter.
 */
#include "support/answerer.h"
#include "support/modalrunner.h"
#include "support/testmain.h"
#include "ui/controls.h"
#include "ui/filedialog.h"
#include "ui/window.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

namespace {

// A picker: its OK button asks, writes the pick into the opener's box and closes.
class PickerWindow : public Window
{
    Q_OBJECT

public:
    // The target belongs to the opener and is only borrowed, so it must outlive the picker; here
    // the picker lives on the stack of the opener's own click handler.
    explicit PickerWindow(EditBox *target) : m_target(target)
    {
        resize(300, 200);
        choice = new EditBox(QStringLiteral("编辑框选择"), this);
        ok = new QPushButton(QStringLiteral("确定"), this);
        NameControl(ok, QStringLiteral("按钮确定"));
        ok->move(0, 40);
        connect(ok, &QPushButton::clicked, this, [this] {
            // Any answer but Ok leaves before the write, so the picker stays open and the opener's
            // box keeps its text.
            if (MessageBox(QStringLiteral("选择 ") + choice->Text() + QStringLiteral(" 吗？"),
                           Mb::OkCancel | Mb::Question) != MessageResult::Ok)
                return;
            m_target->SetText(choice->Text());
            Destroy();
        });
    }
    // Runs before the window is shown; the flag, the caption and the focus set here are what the
    // test looks for once it is up.
    void OnCreated() override
    {
        created = true;
        SetCaption(QStringLiteral("选择"));
        SetFocus(choice);
    }

    bool created = false;
    EditBox *choice;
    QPushButton *ok;

private:
    EditBox *m_target;
};

// An opener: its button opens the picker and, after it has closed, goes on with the next step.
class OpenerWindow : public Window
{
    Q_OBJECT

public:
    OpenerWindow()
    {
        resize(400, 300);
        picked = new EditBox(QStringLiteral("编辑框姓名"), this);
        open = new QPushButton(QStringLiteral("查找"), this);
        open->move(0, 40);
        // Load does not return until the picker has closed, so the line after it sees the final
        // text and the picker already hidden. After picking 张三 it records "张三/closed", after a
        // cancel "/closed".
        connect(open, &QPushButton::clicked, this, [this] {
            PickerWindow picker(picked);
            Window::Load(&picker);
            afterPicker = picked->Text() + QStringLiteral("/") + (picker.isVisible() ? "open" : "closed");
        });
    }
    EditBox *picked;
    QPushButton *open;
    QString afterPicker;
};

// Destroys itself in the creation handler, before Load gets to show it.
class ClosesAtCreationWindow : public Window
{
    Q_OBJECT

public:
    void OnCreated() override { Destroy(); }
};

class FormWindow : public Window
{
    Q_OBJECT

public:
    // Order of construction is the order of tabbing in Qt: name, find, price, other. The Enter
    // test relies on it, so a new control must not be put in between.
    FormWindow()
    {
        resize(600, 400);
        name = new EditBox(QStringLiteral("编辑框药品名称"), this);
        find = new QPushButton(QStringLiteral("查 找"), this);
        price = new EditBox(QStringLiteral("编辑框单价"), this);
        other = new QPushButton(QStringLiteral("管理"), this);
        find->move(0, 30);
        price->move(0, 60);
        other->move(0, 90);
        // Only this button is given the behaviour; `other` stays ordinary so the tests can tell
        // the two apart.
        MakeDefaultWhileFocused(find);
        connect(find, &QPushButton::clicked, this, [this] { ++finds; });
        connect(other, &QPushButton::clicked, this, [this] { ++others; });
    }
    EditBox *name;
    QPushButton *find;
    EditBox *price;
    QPushButton *other;
    int finds = 0;
    int others = 0;
};

} // namespace

class TestWindow : public QObject
{
    Q_OBJECT

private slots:
    void chainOfWindowsIsWorkedInTurn()
    {
        ModalRunner runner;
        MessageAnswerer answerer;
        QStringList order;
        // The steps are matched to windows in the order they open. The picker's step runs inside
        // the mouseClick of the opener's step, which explains why "opener again" comes last.
        runner
            .ThenAs<OpenerWindow>([&](OpenerWindow *w) {
                order << "opener";
                QVERIFY(w->isVisible() && w->isModal());
                QTest::mouseClick(w->open, Qt::LeftButton);
                // Back from the picker: the opener's handler went on after it closed.
                QCOMPARE(w->afterPicker, QStringLiteral("张三/closed"));
                QCOMPARE(w->picked->Text(), QStringLiteral("张三"));
                QVERIFY(QGuiApplication::focusWindow() == w->windowHandle());
                order << "opener again";
            })
            .ThenAs<PickerWindow>([&](PickerWindow *w) {
                order << "picker";
                QVERIFY(w->created);
                QCOMPARE(w->windowTitle(), QStringLiteral("选择"));
                QCOMPARE(QApplication::activeModalWidget(), w);
                QCOMPARE(QApplication::focusWidget(), w->choice);
                w->choice->SetText(QStringLiteral("张三"));
                QTest::mouseClick(FindControl<QPushButton>(w, QStringLiteral("按钮确定")), Qt::LeftButton);
                QVERIFY(!w->isVisible());
            });
        // Has to be queued before Load, which runs the whole chain; the picker's question takes
        // this answer.
        answerer.Answer(MessageResult::Ok);

        OpenerWindow opener;
        Window::Load(&opener);
        QVERIFY(!opener.isVisible());
        QVERIFY(opener.IsDestroyed());
        QCOMPARE(order, QStringList({"opener", "picker", "opener again"}));
        QCOMPARE(runner.Opened(), QStringList({"OpenerWindow", "PickerWindow"}));
        QCOMPARE(answerer.Texts(), QStringList({QStringLiteral("选择 张三 吗？")}));
    }

    void windowLeftOpenIsClosedAfterItsStep()
    {
        ModalRunner runner;
        MessageAnswerer answerer;
        // With Cancel the picker neither writes nor closes, which leaves the opener's call to Load
        // waiting until the runner steps in.
        answerer.Answer(MessageResult::Cancel);
        runner.ThenAs<OpenerWindow>([](OpenerWindow *w) { QTest::mouseClick(w->open, Qt::LeftButton); })
            .ThenAs<PickerWindow>([](PickerWindow *w) {
                w->choice->SetText(QStringLiteral("李四"));
                QTest::mouseClick(w->ok, Qt::LeftButton);
                // Cancel keeps the picker open; the runner closes it.
                QVERIFY(w->isVisible());
            });
        OpenerWindow opener;
        Window::Load(&opener);
        QCOMPARE(opener.afterPicker, QStringLiteral("/closed"));
    }

    void windowClosedByItsCreationHandlerIsNeverShown()
    {
        // No step is queued, so a window that did open would fail the test as well as show up in
        // Opened().
        ModalRunner runner;
        ClosesAtCreationWindow window;
        Window::Load(&window);
        QVERIFY(window.IsDestroyed());
        QVERIFY(runner.Opened().isEmpty());
    }

    void runnerFailsOnAnUnexpectedWindow()
    {
        ModalRunner runner;
        OpenerWindow opener;
        // Set just before Load because the failing check runs inside it, in the runner. The two
        // checks that follow must pass: the runner still closes and records the unexpected window.
        QEXPECT_FAIL("", "a window that opens with no step fails the test", Continue);
        Window::Load(&opener);
        QVERIFY(!opener.isVisible());
        QCOMPARE(runner.Opened(), QStringList({"OpenerWindow"}));
    }

    void runnerFailsWhenAnExpectedWindowNeverOpened()
    {
        // On the heap so that reset() runs the destructor, where the unused step is reported,
        // right after the expectation is set.
        auto runner = std::make_unique<ModalRunner>();
        runner->ThenClose();
        QEXPECT_FAIL("", "a step left unused fails the test", Continue);
        runner.reset();
    }

    void sizeRule_data()
    {
        QTest::addColumn<bool>("screenIs1024x768");
        QTest::newRow("1024x768") << true;
        QTest::newRow("other screen") << false;
    }
    void sizeRule()
    {
        QFETCH(bool, screenIs1024x768);
        ModalRunner runner;
        runner.Then([&](Window *w) {
            QCOMPARE(w->isMaximized(), screenIs1024x768);
            QCOMPARE(w->HasMaximiseButton(), screenIs1024x768);
            if (screenIs1024x768) {
                QCOMPARE(w->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
            } else {
                // Equal minimum and maximum pin the window at the 500x300 it is given below,
                // before the rule is applied.
                QCOMPARE(w->minimumSize(), QSize(500, 300));
                QCOMPARE(w->maximumSize(), QSize(500, 300));
                const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
                // geometry() leaves out the frame, so the centre may be off a little: 10 across
                // and 25 down make 35 and pass, 20 and 25 make 45 and fail.
                QVERIFY((w->geometry().center() - centre).manhattanLength() <= 40);
            }
        });
        Window window;
        window.resize(500, 300);
        // The rule is told about the screen through its argument, so both cases run on any machine
        // whatever its real resolution.
        window.ApplySizeRule(screenIs1024x768);
        QCOMPARE(window.BorderStyle(), screenIs1024x768 ? WindowBorder::Resizable : WindowBorder::Fixed);
        QCOMPARE(window.StartPosition(), screenIs1024x768 ? WindowPosition::Maximised : WindowPosition::Centred);
        Window::Load(&window);
    }

    void buttonIsDefaultOnlyWhileFocused()
    {
        ModalRunner runner;
        runner.ThenAs<FormWindow>([](FormWindow *w) {
            // In a text box Enter must press nothing; adding the counters covers both buttons in
            // one check.
            w->SetFocus(w->name);
            QTest::keyClick(w->name, Qt::Key_Return);
            QVERIFY(!w->find->isDefault());
            QVERIFY(!w->other->isDefault());
            QCOMPARE(w->finds + w->others, 0);

            w->SetFocus(w->find);
            QVERIFY(w->find->isDefault());
            QTest::keyClick(w->find, Qt::Key_Return);
            QCOMPARE(w->finds, 1);

            w->SetFocus(w->price);
            // The default state goes with the focus, so Enter in the price box leaves the count at
            // 1.
            QVERIFY(!w->find->isDefault());
            QTest::keyClick(w->price, Qt::Key_Return);
            QCOMPARE(w->finds, 1);

            // An ordinary button does not turn default by holding the focus.
            w->SetFocus(w->other);
            QTest::keyClick(w->other, Qt::Key_Return);
            QCOMPARE(w->others, 0);
            QCOMPARE(w->finds, 1);
        });
        FormWindow window;
        Window::Load(&window);
    }

    void enterMovesFocusOnlyWhenSwitchedOn()
    {
        ModalRunner runner;
        runner.ThenAs<FormWindow>([](FormWindow *w) {
            // Moving on Enter is off until asked for: the first Return leaves the focus where it
            // is.
            w->SetFocus(w->name);
            QTest::keyClick(w->name, Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), w->name);

            w->SetEnterMovesFocus(true);
            QTest::keyClick(w->name, Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), w->find);
            // On the default button Enter presses it and stays.
            QTest::keyClick(w->find, Qt::Key_Return);
            QCOMPARE(w->finds, 1);
            QCOMPARE(QApplication::focusWidget(), w->find);
            w->SetFocus(w->price);
            // The keypad's Enter is a key code of its own, Key_Enter and not Key_Return, and has
            // to move the focus too.
            QTest::keyClick(w->price, Qt::Key_Enter, Qt::KeypadModifier);
            QCOMPARE(QApplication::focusWidget(), w->other);

            // Esc does not close a window.
            QTest::keyClick(w, Qt::Key_Escape);
            QVERIFY(w->isVisible());
        });
        FormWindow window;
        Window::Load(&window);
    }

    void inputModesRefuseOtherCharacters_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("normal") << 0 << "ab 1"
                                << "ab 1"
                                << "ab 1";
        QTest::newRow("read-only") << 1 << "ab"
                                   << ""
                                   << "";
        QTest::newRow("password") << 2 << "mqxtb"
                                  << "mqxtb"
                                  << "*****";
        // Each character is judged on its own: the a and the point are dropped and the digits
        // around them close up to 125.
        QTest::newRow("integer refuses letters") << 3 << "1a2.5"
                                                 << "125"
                                                 << "125";
        QTest::newRow("negative integer") << 3 << "-12"
                                          << "-12"
                                          << "-12";
        QTest::newRow("decimal") << 4 << "12.5"
                                 << "12.5"
                                 << "12.5";
        // Only the second point is refused, not the digit that follows it: 1.2, then 3, then a
        // refused x give 1.23.
        QTest::newRow("decimal, one point") << 4 << "1.2.3x"
                                            << "1.23"
                                            << "1.23";
        QTest::newRow("date-time, eight digits") << 11 << "20140307"
                                                 << "20140307"
                                                 << "20140307";
        QTest::newRow("date-time, dashes") << 11 << "2014-03-07 9:05"
                                           << "2014-03-07 9:05"
                                           << "2014-03-07 9:05";
        QTest::newRow("date-time refuses letters") << 11 << "2014a"
                                                   << "2014"
                                                   << "2014";
    }
    void inputModesRefuseOtherCharacters()
    {
        QFETCH(int, mode);
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        EditBox box(QStringLiteral("编辑框数量"));
        // The table gives the modes as the old platform numbers them.
        box.SetInputMode(InputMode(mode));
        QCOMPARE(int(box.InputMode()), mode);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QTest::keyClicks(&box, typed);
        QCOMPARE(box.Text(), text);
        QCOMPARE(box.displayText(), shown);
        // Back to normal, the box takes anything again.
        box.SetInputMode(InputMode::Normal);
        // Appended to what is there, so the read-only row, empty so far, ends as "z".
        QTest::keyClicks(&box, QStringLiteral("z"));
        QCOMPARE(box.Text(), text + QStringLiteral("z"));
    }

    // Counts one signal for each write and one for the key press: 2 + 1 = 3. Qt's own textChanged
    // would stay silent on the repeated text.
    void writingABoxRunsItsChangeHandlerEvenWithTheSameText()
    {
        EditBox box(QStringLiteral("编辑框ID"));
        QSignalSpy changed(&box, &EditBox::changed);
        box.SetText(QStringLiteral("17"));
        box.SetText(QStringLiteral("17"));
        QTest::keyClicks(&box, QStringLiteral("5"));
        QCOMPARE(changed.size(), 3);
        QCOMPARE(changed.last().at(0).toString(), QStringLiteral("175"));

        ComboBox combo(QStringLiteral("组合框性别"));
        combo.AddItem(QStringLiteral("男"));
        combo.AddItem(QStringLiteral("女"));
        QSignalSpy comboChanged(&combo, &ComboBox::changed);
        QSignalSpy selected(&combo, &ComboBox::selected);
        combo.SetText(QStringLiteral("女"));
        combo.SetText(QStringLiteral("女"));
        QCOMPARE(comboChanged.size(), 2);
        // Choosing by index also emits `selected`; the single emission counted below shows that
        // the SetText calls above gave none.
        combo.SetSelectedIndex(0);
        QCOMPARE(combo.Text(), QStringLiteral("男"));
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.last().at(0).toInt(), 0);
    }

    void memoBoxKeepsTheEditBoxContractAndWraps()
    {
        QWidget form;
        // The form owns both boxes and deletes them. `next` is created second, which makes it the
        // one Tab leads to from the memo.
        auto *memo = new MemoBox(QStringLiteral("编辑框症状及体征"), &form);
        auto *next = new EditBox(QStringLiteral("编辑框初步诊断"), &form);
        memo->setGeometry(0, 0, 120, 66);
        next->setGeometry(0, 70, 120, 22);
        QCOMPARE(memo->objectName(), QStringLiteral("编辑框症状及体征"));
        QCOMPARE(memo->accessibleName(), QStringLiteral("编辑框症状及体征"));
        QCOMPARE(FindControl<MemoBox>(&form, QStringLiteral("编辑框症状及体征")), memo);

        QSignalSpy changed(memo, &MemoBox::changed);
        const QString lines = QStringLiteral("咽红，扁桃体Ⅱ度肿大\n双肺呼吸音清");
        memo->SetText(lines);
        memo->SetText(lines);
        QCOMPARE(changed.size(), 2);
        QCOMPARE(memo->Text(), lines);
        QCOMPARE(changed.last().at(0).toString(), lines);
        memo->SetText(QString());
        QVERIFY(memo->Text().isEmpty());
        QCOMPARE(changed.size(), 3);

        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // A long line without blanks wraps within the box's width instead of scrolling sideways.
        memo->SetText(QString(40, QChar(0x54BD)));
        QCoreApplication::processEvents();
        // One block means one paragraph, so more than one line in its layout can only come from
        // wrapping.
        QCOMPARE(memo->document()->blockCount(), 1);
        QVERIFY(memo->document()->firstBlock().layout()->lineCount() > 1);
        QVERIFY(!memo->horizontalScrollBar()->isVisible());
        QTest::keyClicks(memo, QStringLiteral("x"));
        QCOMPARE(changed.last().at(0).toString(), memo->Text());

        // Tab goes on to the next control; it is not typed into the box.
        memo->setFocus(Qt::TabFocusReason);
        const QString before = memo->Text();
        QTest::keyClick(memo, Qt::Key_Tab);
        QCOMPARE(memo->Text(), before);
        QCOMPARE(QApplication::focusWidget(), next);
    }

    // An accessible name is set only where the control has no caption to be known by: the edit
    // box, the list and the picture button without text. Where there is a caption it must stay
    // empty.
    void controlsCarryTheirNames()
    {
        QWidget form;
        auto *box = new EditBox(QStringLiteral("编辑框姓名"), &form);
        auto *button = new QPushButton(QStringLiteral("保 存"), &form);
        NameControl(button, QStringLiteral("按钮1"));
        auto *picture = new PictureButton(QStringLiteral("超级按钮添加"), QString(), QIcon(), &form);
        auto *captioned = new PictureButton(QStringLiteral("超级按钮1"), QStringLiteral("记录查询"), QIcon(), &form);
        auto *list = new ListBox(QStringLiteral("列表框1"), &form);
        QCOMPARE(box->accessibleName(), QStringLiteral("编辑框姓名"));
        QCOMPARE(button->objectName(), QStringLiteral("按钮1"));
        QVERIFY(button->accessibleName().isEmpty());
        QCOMPARE(picture->accessibleName(), QStringLiteral("超级按钮添加"));
        QVERIFY(captioned->accessibleName().isEmpty());
        QCOMPARE(captioned->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
        QCOMPARE(list->accessibleName(), QStringLiteral("列表框1"));
        QCOMPARE(FindControl<EditBox>(&form, QStringLiteral("编辑框姓名")), box);
    }

    // After the insertion the values are 1, 0, 2, as an item added without a value has 0. Changing
    // a text keeps its value, and deleting the first item moves 外用 with its 0 to index 0. An index
    // out of range also gives 0, so 0 does not prove that an item exists.
    void listBoxItemsKeepTheirValues()
    {
        ListBox list;
        list.AddItem(QStringLiteral("口服"), 1);
        list.AddItem(QStringLiteral("静滴"), 2);
        list.InsertItem(1, QStringLiteral("外用"));
        list.SetItemText(2, QStringLiteral("静脉滴注"));
        QCOMPARE(list.Count(), 3);
        QCOMPARE(list.ItemText(1), QStringLiteral("外用"));
        QCOMPARE(list.ItemValue(1), 0);
        QCOMPARE(list.ItemText(2), QStringLiteral("静脉滴注"));
        QCOMPARE(list.ItemValue(2), 2);
        QCOMPARE(list.SelectedIndex(), -1);
        list.DeleteItem(0);
        QCOMPARE(list.ItemValue(0), 0);
        QCOMPARE(list.ItemValue(7), 0);
    }

    void labelsAndBoxesTellOfTheLeftButtonOnly()
    {
        TransparentLabel label(QStringLiteral("透明标签38"), QStringLiteral("使用帮助"));
        EditBox box(QStringLiteral("编辑框已付款"));
        QSignalSpy labelPressed(&label, &TransparentLabel::leftPressed);
        QSignalSpy boxPressed(&box, &EditBox::leftPressed);
        // The right press comes first, and the count of 1 shows that it was not reported.
        QTest::mousePress(&label, Qt::RightButton);
        QTest::mousePress(&label, Qt::LeftButton);
        QTest::mousePress(&box, Qt::LeftButton);
        QCOMPARE(labelPressed.size(), 1);
        QCOMPARE(boxPressed.size(), 1);
    }

    void fileDialogFilterAndAnswer_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("qtFilter");
        // The pattern is appended even if the label already names it, hence (*.mdb) twice.
        QTest::newRow("pair") << QStringLiteral("数据库文件(*.mdb)|*.mdb")
                              << QStringLiteral("数据库文件(*.mdb) (*.mdb)");
        // Semicolons between patterns become blanks, and pairs are joined by Qt's double
        // semicolon.
        QTest::newRow("two pairs, two patterns")
            << QStringLiteral("备份|*.mdb;*.bak|所有文件|*.*") << QStringLiteral("备份 (*.mdb *.bak);;所有文件 (*.*)");
        QTest::newRow("Qt form kept") << QStringLiteral("数据库 (*.mdb)") << QStringLiteral("数据库 (*.mdb)");
    }
    void fileDialogFilterAndAnswer()
    {
        QFETCH(QString, filter);
        QFETCH(QString, qtFilter);
        QStringList asked;
        QString answer = QStringLiteral("/tmp/备份.mdb");
        // The hook stands in for the real dialog and holds `asked` and `answer` by reference, so
        // it must not stay installed once they are gone.
        FileDialog::OpenHook previous = FileDialog::SetOpenHook([&](const QString &f, const QString &dir) {
            asked << f << dir;
            return answer;
        });
        FileDialog dialog;
        dialog.SetFilter(filter);
        dialog.SetInitialDirectory(QStringLiteral("/tmp"));
        QVERIFY(dialog.ShowOpen());
        QCOMPARE(dialog.FileName(), answer);
        QCOMPARE(asked, QStringList({qtFilter, QStringLiteral("/tmp")}));
        // Seen by the hook through its reference: an empty path counts as cancelled, so ShowOpen
        // gives false and the earlier file name is cleared.
        answer.clear();
        QVERIFY(!dialog.ShowOpen());
        QVERIFY(dialog.FileName().isEmpty());
        FileDialog::SetOpenHook(previous);
    }
};

QST_TEST_MAIN(TestWindow)
#include "test_window.moc"
