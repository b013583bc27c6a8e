#pragma once

#include <QString>

class EditBox;
class QPushButton;
class QWidget;

// The layout shared by the institution-name and contact-phone windows: a heading, a hint, the box and 确 定.
struct SettingForm
{
    EditBox *box = nullptr;    // 编辑框1
    QPushButton *ok = nullptr; // 按钮确定
};
SettingForm BuildSettingForm(QWidget *window, const QString &heading, const QString &hint);
