/*
 * Gives the shared setting form its texts and the function that saves the institution's name, and
 * announces the name once the base has stored it.
 */
#include "app/institutionnamewindow.h"

#include "tables/onerow.h"
#include "ui/controls.h"

#include <QPushButton>

InstitutionNameWindow::InstitutionNameWindow(QWidget *parent)
    : SettingFormWindow(parent,
                        {QStringLiteral("设置机构名称"),
                         QStringLiteral("输入您的机构名称，此项目将在软件的主界面显示。"),
                         QStringLiteral("请输入您的机构名称再点确定。"), QStringLiteral("机构名称修改失败："),
                         QStringLiteral("机构名称修改成功，谢谢您的使用。")},
                        &Tables::SaveInstitutionName)
{
    connect(m_ok, &QPushButton::clicked, this, &InstitutionNameWindow::OnOkClicked);
}

void InstitutionNameWindow::OnOkClicked()
{
    QString name;
    if (!StoreText(&name))
        return;
    emit institutionNameSaved(name);
    // The signal has already gone out with the text held in name, so emptying the box does not
    // affect it.
    m_box->SetText(QString());
    ShowStored();
    Destroy();
}
