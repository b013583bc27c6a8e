#pragma once

#include "db/database.h"
#include "ui/window.h"

class EditBox;
class QPushButton;

// Previews the skins at once and saves the one chosen, or none, for the next start.
class SkinPickerWindow : public Window
{
    Q_OBJECT

public:
    // Skin buttons "1" to "32"; "31" and "32" apply skins 32 and 33 (skin 31 has no button).
    static constexpr int SkinButtonCount = 32;
    static int SkinNumberOfButton(int caption);

    explicit SkinPickerWindow(QWidget *parent = nullptr);

    void OnSkinButtonClicked(int caption);
    void OnConfirmClicked();
    void OnRejectAllClicked();

    // The number of the skin previewed last, as text (hidden box 编辑框1); "-1" after 都不喜欢.
    QString pendingSkinNumber() const;

private:
    [[nodiscard]] bool Save(const QString &number);

    EditBox *m_pending = nullptr;     // 编辑框1
    QPushButton *m_reject = nullptr;  // 按钮不要
    QPushButton *m_confirm = nullptr; // 按钮确定

    Database m_db;
};
