#include "ui/controls.h"

#include "ui/colour.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QMouseEvent>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolTip>
#include <QValidator>

#include <limits>

namespace {

const char *const InputModeProperty = "qstInputMode";

// What a box takes from the keyboard, a paste, a drop or an input method, checked on the whole new text
// before it is taken. A change that does not fit is refused visibly and the box keeps its text as it was:
// - in a box of a typed-text mode (a pattern), a keystroke that does not fit, so that "2.7" typed into a box
//   of whole numbers is never silently taken as 27; full-width digits, sign and point (a Chinese input
//   method types them) become their plain forms;
// - in every box, a change that would make the text longer than MaxBoxTextLength: refused whole, never cut,
//   so that what was pasted is either all there or not at all (and still on the clipboard).
// A text written from code is kept as it is, never cut; a box already holding more may still be shortened.
class BoxTextValidator : public QValidator
{
public:
    BoxTextValidator(QLineEdit *box, const QString &pattern, const QString &hint)
        : QValidator(box), m_box(box), m_hint(hint), m_length(box->text().size())
    {
        if (!pattern.isEmpty())
            m_pattern = QRegularExpression(QRegularExpression::anchoredPattern(pattern));
        connect(box, &QLineEdit::textChanged, this, [this](const QString &text) { m_length = text.size(); });
    }

    State validate(QString &input, int &) const override
    {
        if (input.size() > MaxBoxTextLength && input.size() > m_length)
            return Refuse(QStringLiteral("此框最多只能容纳%1个字，这次输入的文字太长，没有接收").arg(MaxBoxTextLength));
        if (m_pattern.pattern().isEmpty())
            return Acceptable;
        for (QChar &c : input) {
            const char16_t u = c.unicode();
            if ((u >= 0xFF10 && u <= 0xFF19) || u == 0xFF0E || u == 0xFF0D || u == 0xFF1A)
                c = QChar(char16_t(u - 0xFF01 + 0x21));
        }
        if (m_pattern.match(input).hasMatch())
            return Acceptable;
        return Refuse(m_hint);
    }

private:
    State Refuse(const QString &why) const
    {
        // Told to the user typing; a text written from code is kept as it is.
        if (m_box->hasFocus())
            QToolTip::showText(m_box->mapToGlobal(QPoint(0, m_box->height())), why, m_box);
        return Invalid;
    }

    QLineEdit *m_box;
    QRegularExpression m_pattern;
    QString m_hint;
    qsizetype m_length; // of the text the box holds
};

void InstallBoxValidator(QLineEdit *box, const QString &pattern = QString(), const QString &hint = QString())
{
    const QValidator *old = box->validator();
    // The box's own cut is never reached: the validator refuses what would pass MaxBoxTextLength.
    box->setMaxLength(std::numeric_limits<int>::max());
    box->setValidator(new BoxTextValidator(box, pattern, hint));
    if (old && old->parent() == box)
        delete old;
}

// Password boxes show "*" whatever the platform's mask character.
class StarPasswordStyle : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == QStyle::SH_LineEdit_PasswordCharacter)
            return '*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

QStyle *PasswordStyle()
{
    static QPointer<StarPasswordStyle> style;
    if (!style) {
        style = new StarPasswordStyle;
        style->setParent(qApp);
    }
    return style;
}

class DefaultWhileFocused : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *button = static_cast<QPushButton *>(watched);
        if (event->type() == QEvent::FocusIn)
            button->setDefault(true);
        else if (event->type() == QEvent::FocusOut)
            button->setDefault(false);
        return false;
    }
};

} // namespace

void NameControl(QWidget *control, const QString &name)
{
    control->setObjectName(name);
    bool captioned = false;
    if (auto *button = qobject_cast<QAbstractButton *>(control))
        captioned = !button->text().isEmpty();
    else if (qobject_cast<QLabel *>(control))
        captioned = true;
    else if (auto *group = qobject_cast<QGroupBox *>(control))
        captioned = !group->title().isEmpty();
    if (!captioned)
        control->setAccessibleName(name);
}

void SetInputMode(QLineEdit *box, InputMode mode)
{
    box->setProperty(InputModeProperty, int(mode));
    box->setReadOnly(mode == InputMode::ReadOnly);
    box->setEchoMode(mode == InputMode::Password ? QLineEdit::Password : QLineEdit::Normal);
    if (mode == InputMode::Password)
        box->setStyle(PasswordStyle());
    else if (box->style() == PasswordStyle())
        box->setStyle(nullptr);

    QString pattern, hint;
    switch (mode) {
    case InputMode::Integer:
        pattern = QStringLiteral("-?[0-9]*");
        hint = QStringLiteral("此框只能输入整数");
        break;
    case InputMode::Decimal:
        pattern = QStringLiteral("-?[0-9]*\\.?[0-9]*");
        hint = QStringLiteral("此框只能输入数字");
        break;
    case InputMode::DateTime:
        pattern = QStringLiteral("[0-9 :/.\\-年月日时分秒]*");
        hint = QStringLiteral("此框只能输入日期");
        break;
    default:
        break;
    }
    // The box says what it takes before anything is typed, too.
    if (box->toolTip().isEmpty() || box->property("qstModeHint").toBool()) {
        box->setToolTip(hint);
        box->setProperty("qstModeHint", !hint.isEmpty());
    }
    InstallBoxValidator(box, pattern, hint);
}

InputMode InputModeOf(const QLineEdit *box)
{
    return InputMode(box->property(InputModeProperty).toInt());
}

void SetBackgroundColour(QWidget *control, quint32 bgr)
{
    QPalette pal = control->palette();
    const QColor colour =
        bgr == SystemDefaultColour ? QApplication::palette(control).color(QPalette::Base) : ColourFromBgr(bgr);
    pal.setColor(QPalette::Base, colour);
    control->setPalette(pal);
}

void MakeDefaultWhileFocused(QPushButton *button)
{
    button->setAutoDefault(false);
    button->installEventFilter(new DefaultWhileFocused(button));
    if (button->hasFocus())
        button->setDefault(true);
}

EditBox::EditBox(const QString &name, QWidget *parent) : QLineEdit(parent)
{
    if (!name.isEmpty())
        NameControl(this, name);
    InstallBoxValidator(this);
    connect(this, &QLineEdit::textChanged, this, &EditBox::changed);
}

void EditBox::SetText(const QString &text)
{
    if (text == this->text())
        emit changed(text);
    else
        setText(text);
}

void EditBox::mousePressEvent(QMouseEvent *event)
{
    QLineEdit::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        emit leftPressed();
}

MemoBox::MemoBox(const QString &name, QWidget *parent) : QPlainTextEdit(parent)
{
    if (!name.isEmpty())
        NameControl(this, name);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Chinese has no blanks between words: wrap at a word boundary where there is one, anywhere otherwise.
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, [this] { emit changed(toPlainText()); });
}

void MemoBox::SetText(const QString &text)
{
    if (text == toPlainText())
        emit changed(text);
    else
        setPlainText(text);
}

ComboBox::ComboBox(const QString &name, QWidget *parent, ComboType type) : QComboBox(parent)
{
    if (!name.isEmpty())
        NameControl(this, name);
    SetType(type);
    connect(this, &QComboBox::editTextChanged, this, [this](const QString &text) {
        if (isEditable())
            emit changed(text);
    });
    connect(this, &QComboBox::currentTextChanged, this, [this](const QString &text) {
        if (!isEditable())
            emit changed(text);
    });
    connect(this, &QComboBox::activated, this, &ComboBox::selected);
}

void ComboBox::SetSelectedIndex(int index)
{
    setCurrentIndex(index);
    emit selected(currentIndex());
}

void ComboBox::SetType(ComboType type)
{
    setEditable(type != ComboType::FixedList);
    // The text part takes what an edit box takes, length included.
    if (QLineEdit *edit = lineEdit())
        InstallBoxValidator(edit);
}

void ComboBox::SetText(const QString &text)
{
    if (text == currentText()) {
        emit changed(text);
        return;
    }
    if (isEditable())
        setEditText(text);
    else
        setCurrentIndex(findText(text, Qt::MatchExactly));
}

ListBox::ListBox(const QString &name, QWidget *parent) : QListWidget(parent)
{
    if (!name.isEmpty())
        NameControl(this, name);
}

int ListBox::ItemValue(int index) const
{
    const QListWidgetItem *it = item(index);
    return it ? it->data(Qt::UserRole).toInt() : 0;
}

QString ListBox::ItemText(int index) const
{
    const QListWidgetItem *it = item(index);
    return it ? it->text() : QString();
}

void ListBox::SetItemText(int index, const QString &text)
{
    if (QListWidgetItem *it = item(index))
        it->setText(text);
}

int ListBox::AddItem(const QString &text, int value)
{
    InsertItem(count(), text, value);
    return count() - 1;
}

void ListBox::InsertItem(int index, const QString &text, int value)
{
    auto *it = new QListWidgetItem(text);
    it->setData(Qt::UserRole, value);
    insertItem(qBound(0, index, count()), it);
}

void ListBox::DeleteItem(int index)
{
    delete takeItem(index);
}

DateBox::DateBox(const QString &name, QWidget *parent) : QDateEdit(QDate::currentDate(), parent)
{
    if (!name.isEmpty())
        NameControl(this, name);
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
}

CheckBox::CheckBox(const QString &name, const QString &caption, QWidget *parent) : QCheckBox(caption, parent)
{
    if (!name.isEmpty())
        NameControl(this, name);
}

PictureButton::PictureButton(const QString &name, const QString &caption, const QIcon &picture, QWidget *parent)
    : QToolButton(parent)
{
    setIcon(picture);
    SetCaption(caption);
    if (!name.isEmpty())
        NameControl(this, name);
}

void PictureButton::SetCaption(const QString &caption)
{
    setText(caption);
    setToolButtonStyle(caption.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
}

TransparentLabel::TransparentLabel(const QString &name, const QString &text, QWidget *parent) : QLabel(text, parent)
{
    if (!name.isEmpty())
        NameControl(this, name);
    setAutoFillBackground(false);
}

void TransparentLabel::mousePressEvent(QMouseEvent *event)
{
    QLabel::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        emit leftPressed();
}
