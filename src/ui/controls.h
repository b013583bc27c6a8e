#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QToolButton>

class QPushButton;

// objectName := name. Controls without a caption of their own (boxes, lists, grids, picture buttons
// without text) also take it as their accessible name, so screen readers and test tools reach them.
void NameControl(QWidget *control, const QString &name);

// Edit-box input modes, with the old platform's values.
enum class InputMode {
    Normal = 0,
    ReadOnly = 1,
    Password = 2, // every character shows as "*"
    Integer = 3,
    Decimal = 4,
    DateTime = 11, // digits and date separators, e.g. 20140307 or 2014-03-07
};

// The most characters a box of one line takes by typing or pasting (as many as the old platform's box held).
// More is refused whole, visibly, and never cut; a box of several lines has no such limit.
constexpr int MaxBoxTextLength = 32767;

// The box refuses keystrokes that do not fit the mode, and any change that would make its text longer than
// MaxBoxTextLength; texts written from code are taken as they are (never cut).
void SetInputMode(QLineEdit *box, InputMode mode);
InputMode InputModeOf(const QLineEdit *box);

// Sets a box's background; SystemDefaultColour brings back the platform's own.
void SetBackgroundColour(QWidget *control, quint32 bgr);

// The button is the window's default button only while it holds the focus, so that Enter presses it
// then and only then. Enter on it clicks it once: its key handler must not click it again.
void MakeDefaultWhileFocused(QPushButton *button);

// Edit-box borders, with the old platform's values: every style but None draws the sunken frame.
enum class BoxBorder { None = 0, Display = 3, Entry = 5 };

// The edit box. `changed` is its change event: it comes for typing and for every SetText, even one that
// writes the text the box already holds (windows rely on writing a box to run its handler).
class EditBox : public QLineEdit
{
    Q_OBJECT

public:
    explicit EditBox(const QString &name = QString(), QWidget *parent = nullptr);

    QString Text() const { return text(); }
    void SetText(const QString &text);
    void SetInputMode(::InputMode mode) { ::SetInputMode(this, mode); }
    ::InputMode InputMode() const { return InputModeOf(this); }
    void SetDisabled(bool disabled) { setDisabled(disabled); }
    void SetBorderStyle(BoxBorder style) { setFrame(style != BoxBorder::None); }
    void SetBackgroundColour(quint32 bgr) { ::SetBackgroundColour(this, bgr); }
    void SetSelectionStart(int position) { setCursorPosition(position); }

signals:
    void changed(const QString &text);
    void leftPressed();

protected:
    void mousePressEvent(QMouseEvent *event) override;
};

// A box of several lines that wraps its text at the box's width. Text/SetText/`changed` as EditBox; Tab
// leaves the box, as it does an edit box.
class MemoBox : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit MemoBox(const QString &name = QString(), QWidget *parent = nullptr);

    QString Text() const { return toPlainText(); }
    void SetText(const QString &text);
    void SetDisabled(bool disabled) { setDisabled(disabled); }
    void SetBackgroundColour(quint32 bgr) { ::SetBackgroundColour(this, bgr); }

signals:
    void changed(const QString &text);
};

// Combo-box types, with the old platform's values.
enum class ComboType { Editable = 0, FixedList = 2 };

// Combo box; items carry an integer value. `changed` is the change of its text (typed, chosen or
// written, identical writes included); `selected` an item chosen by the user or by SetSelectedIndex.
class ComboBox : public QComboBox
{
    Q_OBJECT

public:
    // type as SetType: ComboType::FixedList, otherwise editable. Giving it here spares building the editor of a
    // fixed list only to throw it away.
    explicit ComboBox(const QString &name = QString(), QWidget *parent = nullptr, ComboType type = ComboType::Editable);

    void AddItem(const QString &text, int value = 0) { addItem(text, value); }
    void Clear() { clear(); }
    int SelectedIndex() const { return currentIndex(); }
    void SetSelectedIndex(int index);
    // ComboType::FixedList; otherwise the text may also be typed.
    void SetType(ComboType type);
    QString Text() const { return currentText(); }
    void SetText(const QString &text);

signals:
    void changed(const QString &text);
    void selected(int index);
};

// List box; items carry an integer value.
class ListBox : public QListWidget
{
    Q_OBJECT

public:
    explicit ListBox(const QString &name = QString(), QWidget *parent = nullptr);

    int Count() const { return count(); }
    int ItemValue(int index) const;
    QString ItemText(int index) const;
    void SetItemText(int index, const QString &text);
    int AddItem(const QString &text, int value = 0);
    void InsertItem(int index, const QString &text, int value = 0);
    void DeleteItem(int index);
    void Clear() { clear(); }
    // -1 when nothing is selected.
    int SelectedIndex() const { return currentRow(); }
    void SetSelectedIndex(int index) { setCurrentRow(index); }
};

// Date box; starts at today.
class DateBox : public QDateEdit
{
    Q_OBJECT

public:
    explicit DateBox(const QString &name = QString(), QWidget *parent = nullptr);
    QDateTime Value() const { return QDateTime(date(), QTime(0, 0)); }
    void SetValue(const QDate &value) { setDate(value); }
};

class CheckBox : public QCheckBox
{
    Q_OBJECT

public:
    explicit CheckBox(const QString &name = QString(), const QString &caption = QString(), QWidget *parent = nullptr);
    bool Checked() const { return isChecked(); }
};

// A button showing a picture and, where it has one, a caption beside it.
class PictureButton : public QToolButton
{
    Q_OBJECT

public:
    explicit PictureButton(const QString &name = QString(), const QString &caption = QString(),
                           const QIcon &picture = QIcon(), QWidget *parent = nullptr);
    void SetPicture(const QIcon &picture) { setIcon(picture); }
    void SetCaption(const QString &caption);
};

// A label without a background of its own; `leftPressed` comes when the left mouse button is pressed on it.
class TransparentLabel : public QLabel
{
    Q_OBJECT

public:
    explicit TransparentLabel(const QString &name = QString(), const QString &text = QString(),
                              QWidget *parent = nullptr);

signals:
    void leftPressed();

protected:
    void mousePressEvent(QMouseEvent *event) override;
};
