/*
 * Builds the captions, boxes and buttons of the account forms on one fixed grid. The row number
 * alone sets the height at which a control stands, so a caption and a box given the same row line
 * up.
 */
#include "app/accountforms.h"

#include "ui/controls.h"

#include <QLabel>
#include <QPushButton>

namespace AccountForm {

namespace {
constexpr int Top = 18;
constexpr int CaptionLeft = 16;
constexpr int CaptionWidth = 76;
constexpr int BoxLeft = 96;
constexpr int BoxWidth = 150;
} // namespace

QLabel *AddCaption(QWidget *form, const QString &text, int row)
{
    auto *label = new QLabel(text, form);
    label->setGeometry(CaptionLeft, Top + row * RowHeight, CaptionWidth, 24);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

EditBox *AddBox(QWidget *form, const QString &name, int row, bool password)
{
    auto *box = new EditBox(name, form);
    box->setGeometry(BoxLeft, Top + row * RowHeight, BoxWidth, 24);
    if (password)
        box->SetInputMode(InputMode::Password);
    return box;
}

QPushButton *AddButton(QWidget *form, const QString &name, const QString &caption, int x, int row)
{
    auto *button = new QPushButton(caption, form);
    NameControl(button, name);
    // The 6 extra pixels set the buttons off from the boxes above: row 3 gives 18 + 3 * 34 + 6 =
    // 126.
    button->setGeometry(x, Top + row * RowHeight + 6, 80, 28);
    return button;
}

} // namespace AccountForm
