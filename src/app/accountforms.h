#pragma once

#include <QString>

class EditBox;
class QLabel;
class QPushButton;
class QWidget;

// The layout shared by the small account forms: a caption to the left of each box, one row under another.
namespace AccountForm {
constexpr int RowHeight = 34;
QLabel *AddCaption(QWidget *form, const QString &text, int row);
EditBox *AddBox(QWidget *form, const QString &name, int row, bool password);
QPushButton *AddButton(QWidget *form, const QString &name, const QString &caption, int x, int row);
} // namespace AccountForm
