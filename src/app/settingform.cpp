/*
 * Lays out a one-box settings form and stores the box's text through a save function given by the
 * derived window. The texts come in the same way, so the base holds no wording of its own apart
 * from the button and the message captions. StoreText does the checking, connecting and saving;
 * ShowStored is separate, so a caller can act between the store and the success message.
 */
#include "app/settingform.h"

#include "app/pictures.h"
#include "session/session.h"
#include "session/windowdb.h"
#include "ui/controls.h"
#include "ui/messagebox.h"

#include <QPushButton>

SettingFormWindow::SettingFormWindow(QWidget *parent, const SettingTexts &texts, SaveFunction save)
    : Window(parent), m_texts(texts), m_save(save)
{
    SetCaption(QString());
    resize(380, 170);
    auto *title = new TransparentLabel(QStringLiteral("透明标签1"), m_texts.heading, this);
    title->setGeometry(16, 12, 348, 32);
    SetLabelLook(title, 20, true, QColor(0x1f, 0x5f, 0x4a), Qt::AlignLeft | Qt::AlignVCenter);
    auto *note = new TransparentLabel(QStringLiteral("透明标签2"), m_texts.hint, this);
    note->setGeometry(16, 50, 348, 24);
    SetLabelLook(note, 13, false, QColor(0x4a, 0x4a, 0x4a), Qt::AlignLeft | Qt::AlignVCenter);

    m_box = new EditBox(QStringLiteral("编辑框1"), this);
    m_box->setGeometry(16, 84, 348, 28);
    m_ok = new QPushButton(QStringLiteral("确 定"), this);
    NameControl(m_ok, QStringLiteral("按钮确定"));
    m_ok->setGeometry(284, 124, 80, 30);
}

bool SettingFormWindow::StoreText(QString *text)
{
    *text = m_box->Text();
    // The text has already been handed to the caller by now, so it is set even when false is
    // returned.
    if (text->isEmpty()) {
        MessageBox(m_texts.emptyMessage, Mb::Ok | Mb::Exclamation, QStringLiteral("温馨提示"));
        return false;
    }
    QString error;
    if (!ConnectWindowDatabase(m_db))
        error = m_db.LastError();
    else
        m_save(m_db, *text, &error);
    // Success is judged by the error text alone: a save function has to fill it when it fails.
    if (!error.isEmpty()) {
        MessageBox(m_texts.failurePrefix + error, Mb::Ok | Mb::Exclamation, QStringLiteral("温馨提示"));
        return false;
    }
    return true;
}

void SettingFormWindow::ShowStored()
{
    MessageBox(m_texts.successMessage, Mb::Ok | Mb::Exclamation, QStringLiteral("温馨提示"));
}
