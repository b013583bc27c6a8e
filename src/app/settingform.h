#pragma once

#include "db/database.h"
#include "ui/window.h"

#include <QString>

class EditBox;
class QPushButton;

// What a setting window says: its heading and hint, and its three messages.
struct SettingTexts
{
    QString heading;
    QString hint;
    QString emptyMessage;   // 确定 with the box empty
    QString failurePrefix;  // the write failed; the reason follows
    QString successMessage; // the text is stored
};

// The base of the institution-name and contact-phone windows: a heading, a hint, the box and 确 定, and the
// store of the box's text into the one row of its table.
class SettingFormWindow : public Window
{
protected:
    using SaveFunction = bool (*)(Database &db, const QString &text, QString *error);

    SettingFormWindow(QWidget *parent, const SettingTexts &texts, SaveFunction save);

    // Refuses an empty box and stores its text; false, with the message shown, where nothing was stored.
    [[nodiscard]] bool StoreText(QString *text);
    void ShowStored();

    EditBox *m_box = nullptr;    // 编辑框1
    QPushButton *m_ok = nullptr; // 按钮确定

private:
    SettingTexts m_texts;
    SaveFunction m_save;
    Database m_db;
};
