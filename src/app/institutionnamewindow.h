#pragma once

#include "app/settingform.h"

// Stores the institution's name in the one row of 机构名称.
class InstitutionNameWindow : public SettingFormWindow
{
    Q_OBJECT

public:
    explicit InstitutionNameWindow(QWidget *parent = nullptr);

    void OnOkClicked();

signals:
    // The name is stored; the main window shows it at once.
    void institutionNameSaved(const QString &name);
};
