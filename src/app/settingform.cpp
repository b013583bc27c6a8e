#include "app/settingform.h"

#include "app/pictures.h"
#include "ui/controls.h"

#include <QPushButton>

SettingForm BuildSettingForm(QWidget *window, const QString &heading, const QString &hint)
{
    window->resize(380, 170);
    auto *title = new TransparentLabel(QStringLiteral("透明标签1"), heading, window);
    title->setGeometry(16, 12, 348, 32);
    SetLabelLook(title, 20, true, QColor(0x1f, 0x5f, 0x4a), Qt::AlignLeft | Qt::AlignVCenter);
    auto *note = new TransparentLabel(QStringLiteral("透明标签2"), hint, window);
    note->setGeometry(16, 50, 348, 24);
    SetLabelLook(note, 13, false, QColor(0x4a, 0x4a, 0x4a), Qt::AlignLeft | Qt::AlignVCenter);

    SettingForm form;
    form.box = new EditBox(QStringLiteral("编辑框1"), window);
    form.box->setGeometry(16, 84, 348, 28);
    form.ok = new QPushButton(QStringLiteral("确 定"), window);
    NameControl(form.ok, QStringLiteral("按钮确定"));
    form.ok->setGeometry(284, 124, 80, 30);
    return form;
}
