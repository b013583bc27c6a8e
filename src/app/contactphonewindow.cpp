#include "app/contactphonewindow.h"

#include "app/settingform.h"
#include "session/session.h"
#include "tables/onerow.h"
#include "ui/controls.h"
#include "ui/messagebox.h"

#include <QPushButton>

ContactPhoneWindow::ContactPhoneWindow(QWidget *parent) : Window(parent)
{
    SetCaption(QString());
    const SettingForm form = BuildSettingForm(this, QStringLiteral("设置联系电话"),
                                              QStringLiteral("输入您的联系电话，此项目将在软件的主界面显示。"));
    m_box = form.box;
    m_ok = form.ok;
    connect(m_ok, &QPushButton::clicked, this, &ContactPhoneWindow::OnOkClicked);
}

void ContactPhoneWindow::OnOkClicked()
{
    const QString phone = m_box->Text();
    if (phone.isEmpty()) {
        MessageBox(QStringLiteral("请正确输入您的手机号码或固定电话号码"), Mb::Ok | Mb::Exclamation,
                   QStringLiteral("温馨提示"));
        return;
    }
    QString error;
    if (!m_db.Connect(DatabasePath(), Session().databasePassword))
        error = m_db.LastError();
    else
        SaveContactPhone(m_db, phone, &error);
    if (!error.isEmpty()) {
        MessageBox(QStringLiteral("联系电话修改失败：") + error, Mb::Ok | Mb::Exclamation, QStringLiteral("温馨提示"));
        return;
    }
    MessageBox(QStringLiteral("联系电话修改成功，谢谢您的使用！"), Mb::Ok | Mb::Exclamation,
               QStringLiteral("温馨提示"));
    emit contactPhoneSaved(phone);
    Destroy();
}
