#pragma once

#include "db/database.h"
#include "ui/window.h"

class EditBox;
class QPushButton;

// Stores the institution's name in the one row of 机构名称.
class InstitutionNameWindow : public Window
{
    Q_OBJECT

public:
    explicit InstitutionNameWindow(QWidget *parent = nullptr);

    void OnOkClicked();

signals:
    // The name is stored; the main window shows it at once.
    void institutionNameSaved(const QString &name);

private:
    EditBox *m_box = nullptr;    // 编辑框1
    QPushButton *m_ok = nullptr; // 按钮确定

    Database m_db;
};
