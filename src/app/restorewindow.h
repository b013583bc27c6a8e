#pragma once

#include "ui/window.h"

class EditBox;
class QPushButton;

// Replaces the clinic's data by a chosen backup file.
class RestoreWindow : public Window
{
    Q_OBJECT

public:
    explicit RestoreWindow(QWidget *parent = nullptr);

    void OnChooseFileClicked();
    void OnRestoreClicked();
    void OnCancelClicked();

private:
    EditBox *m_path = nullptr;        // 编辑框1
    QPushButton *m_choose = nullptr;  // 按钮1
    QPushButton *m_restore = nullptr; // 按钮恢复数据
    QPushButton *m_cancel = nullptr;  // 按钮2
};
