#include "app/institutionnamewindow.h"

#include "app/settingform.h"
#include "session/session.h"
#include "tables/onerow.h"
#include "ui/controls.h"
#include "ui/messagebox.h"

#include <QPushButton>

InstitutionNameWindow::InstitutionNameWindow(QWidget *parent) : Window(parent)
{
    SetCaption(QString());
    const SettingForm form = BuildSettingForm(this, QStringLiteral("设置机构名称"),
                                              QStringLiteral("输入您的机构名称，此项目将在软件的主界面显示。"));
    m_box = form.box;
    m_ok = form.ok;
    connect(m_ok, &QPushButton::clicked, this, &InstitutionNameWindow::OnOkClicked);
}

void InstitutionNameWindow::OnOkClicked()
{
    const QString name = m_box->Text();
    if (name.isEmpty()) {
        MessageBox(QStringLiteral("请输入您的机构名称再点确定。"), Mb::Ok | Mb::Exclamation,
                   QStringLiteral("温馨提示"));
        return;
    }
    QString error;
    if (!m_db.Connect(DatabasePath(), Session().databasePassword))
        error = m_db.LastError();
    else
        SaveInstitutionName(m_db, name, &error);
    if (!error.isEmpty()) {
        MessageBox(QStringLiteral("机构名称修改失败：") + error, Mb::Ok | Mb::Exclamation, QStringLiteral("温馨提示"));
        return;
    }
    emit institutionNameSaved(name);
    m_box->SetText(QString());
    MessageBox(QStringLiteral("机构名称修改成功，谢谢您的使用。"), Mb::Ok | Mb::Exclamation,
               QStringLiteral("温馨提示"));
    Destroy();
}
