#pragma once

#include "app/settingform.h"

// Stores the contact phone in the one row of 联系电话; any text that is not empty is taken.
class ContactPhoneWindow : public SettingFormWindow
{
    Q_OBJECT

public:
    explicit ContactPhoneWindow(QWidget *parent = nullptr);

    void OnOkClicked();

signals:
    // The phone is stored; the main window shows it at once.
    void contactPhoneSaved(const QString &phone);
};
