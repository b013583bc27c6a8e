#pragma once

#include "db/database.h"
#include "ui/window.h"

class EditBox;
class QPushButton;

// Stores the contact phone in the one row of 联系电话; any text that is not empty is taken.
class ContactPhoneWindow : public Window
{
    Q_OBJECT

public:
    explicit ContactPhoneWindow(QWidget *parent = nullptr);

    void OnOkClicked();

signals:
    // The phone is stored; the main window shows it at once.
    void contactPhoneSaved(const QString &phone);

private:
    EditBox *m_box = nullptr;    // 编辑框1
    QPushButton *m_ok = nullptr; // 按钮确定

    Database m_db;
};
