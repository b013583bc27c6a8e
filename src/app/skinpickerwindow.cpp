/*
 * Shows a grid of numbered buttons that put a skin on at once, and stores the last one tried when
 * the user confirms. A hidden box carries the pending number from the preview to both closing
 * buttons, and its being empty means that nothing has been tried yet. Both buttons save through
 * the same helper and close the window only when the save succeeds.
 */
#include "app/skinpickerwindow.h"

#include "app/skins.h"
#include "session/session.h"
#include "session/windowdb.h"
#include "tables/onerow.h"
#include "text/text.h"
#include "ui/controls.h"
#include "ui/messagebox.h"

#include <QPushButton>

namespace {
constexpr int ButtonsPerRow = 9;
constexpr int Margin = 12;
constexpr int Side = 40;
// A button's side of 40 plus a gap of 6.
constexpr int Step = 46;
} // namespace

int SkinPickerWindow::SkinNumberOfButton(int caption)
{
    return caption <= 30 ? caption : caption + 1;
}

SkinPickerWindow::SkinPickerWindow(QWidget *parent) : Window(parent)
{
    SetCaption(QStringLiteral("给您的软件换件衣服吧"));
    // The last column and row have no gap after them, hence the subtraction: 24 + 9 * 46 - 6 = 432
    // wide and 24 + 4 * 46 - 6 = 202 high.
    setFixedSize(2 * Margin + ButtonsPerRow * Step - (Step - Side), 2 * Margin + 4 * Step - (Step - Side));

    for (int caption = 1; caption <= SkinButtonCount; ++caption) {
        auto *button = new QPushButton(Convert::ToText(caption), this);
        NameControl(button, QStringLiteral("按钮皮肤%1").arg(caption));
        const int index = caption - 1;
        // Caption 28 has index 27, so column 0 of row 3, at x 12 and y 150.
        button->setGeometry(Margin + (index % ButtonsPerRow) * Step, Margin + (index / ButtonsPerRow) * Step, Side,
                            Side);
        connect(button, &QPushButton::clicked, this, [this, caption] { OnSkinButtonClicked(caption); });
    }
    // The fourth row: "28" to "32", then the two wide buttons.
    const int top = Margin + 3 * Step;
    // Five skin buttons stand in this row, so the wide ones start at 12 + 5 * 46 = 242.
    const int left = Margin + (SkinButtonCount - 3 * ButtonsPerRow) * Step;
    m_reject = new QPushButton(QStringLiteral("都不喜欢"), this);
    NameControl(m_reject, QStringLiteral("按钮不要"));
    m_reject->setGeometry(left, top, 84, Side);
    m_confirm = new QPushButton(QStringLiteral("确定就是她了"), this);
    NameControl(m_confirm, QStringLiteral("按钮确定"));
    // Fills the row up to the right margin; width() is already final because the fixed size was
    // set above.
    m_confirm->setGeometry(left + 90, top, width() - Margin - (left + 90), Side);

    m_pending = new EditBox(QStringLiteral("编辑框1"), this);
    m_pending->setVisible(false);

    connect(m_reject, &QPushButton::clicked, this, &SkinPickerWindow::OnRejectAllClicked);
    connect(m_confirm, &QPushButton::clicked, this, &SkinPickerWindow::OnConfirmClicked);
}

QString SkinPickerWindow::pendingSkinNumber() const
{
    return m_pending->Text();
}

void SkinPickerWindow::OnSkinButtonClicked(int caption)
{
    const int number = SkinNumberOfButton(caption);
    // The result is not looked at: the number becomes pending whether or not the engine could be
    // called.
    ApplySkin(number);
    m_pending->SetText(Convert::ToText(number));
}

bool SkinPickerWindow::Save(const QString &number)
{
    QString error;
    if (!ConnectWindowDatabase(m_db))
        error = m_db.LastError();
    else if (Tables::SaveSkinNumber(m_db, number, &error))
        return true;
    MessageBox(QStringLiteral("皮肤设置未能保存：") + error, Mb::Ok | Mb::Exclamation, QStringLiteral("提示"));
    return false;
}

void SkinPickerWindow::OnConfirmClicked()
{
    // With no skin tried, the click does nothing and the window stays open.
    if (pendingSkinNumber().isEmpty())
        return;
    if (!Save(pendingSkinNumber()))
        return;
    MessageBox(QStringLiteral("您的欣赏水平很高啊！"), Mb::Ok | Mb::Information, QStringLiteral("您好有品味呀！"));
    Destroy();
}

void SkinPickerWindow::OnRejectAllClicked()
{
    if (pendingSkinNumber().isEmpty())
        return;
    // Goes into the box first because Save is given the box's text. No skin is applied here, so
    // the previewed look stays on.
    m_pending->SetText(QStringLiteral("-1"));
    if (!Save(pendingSkinNumber()))
        return;
    MessageBox(QStringLiteral("O(∩_∩)O哈哈~下次重启后生效哦！"), Mb::Ok | Mb::Information,
               QStringLiteral("是您太挑剔还是您很朴实啊？"));
    Destroy();
}
