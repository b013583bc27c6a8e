/*
 * Gives the shared setting form its texts and the function that saves the phone; on OK the base's
 * StoreText does the storing, and the signal and the closing follow when it returns true.
 */
#include "app/contactphonewindow.h"

#include "tables/onerow.h"

#include <QPushButton>

ContactPhoneWindow::ContactPhoneWindow(QWidget *parent)
    : SettingFormWindow(parent,
                        {QStringLiteral("设置联系电话"),
                         QStringLiteral("输入您的联系电话，此项目将在软件的主界面显示。"),
                         QStringLiteral("请正确输入您的手机号码或固定电话号码"), QStringLiteral("联系电话修改失败："),
                         QStringLiteral("联系电话修改成功，谢谢您的使用！")},
                        &Tables::SaveContactPhone)
{
    connect(m_ok, &QPushButton::clicked, this, &ContactPhoneWindow::OnOkClicked);
}

void ContactPhoneWindow::OnOkClicked()
{
    QString phone;
    if (!StoreText(&phone))
        return;
    ShowStored();
    emit contactPhoneSaved(phone);
    Destroy();
}
