/*
 * Collects one scheme member's details and writes them as a new member or over an existing one, as
 * the session's mode says. OnCreated connects the database first, then either shows a forecast
 * number and the current time or loads the chosen member. Saving checks the required boxes, builds
 * a record from the form and stores it; adding then clears the form for the next member, while
 * modifying closes it. Either way memberSaved is emitted last, after the store has succeeded.
 */
#include "clinic/schemememberformwindow.h"

#include "session/session.h"
#include "session/windowdb.h"
#include "tables/scheme.h"
#include "text/text.h"
#include "ui/controls.h"
#include "ui/messagebox.h"

#include <QLabel>
#include <QPushButton>

namespace {

const QString FormTitle = QStringLiteral("参合信息");

} // namespace

SchemeMemberFormWindow::SchemeMemberFormWindow(const QString &memberId, QWidget *parent)
    : Window(parent), m_memberId(memberId)
{
    resize(440, 270);

    auto label = [this](const QString &text, int x, int y) {
        auto *l = new QLabel(text, this);
        l->setGeometry(x, y, 72, 28);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    };
    auto box = [this](const QString &name, int x, int y, int w) {
        auto *b = new EditBox(name, this);
        b->setGeometry(x, y, w, 28);
        return b;
    };
    label(QStringLiteral("编号："), 6, 16);
    m_number = box(QStringLiteral("编辑框编号"), 80, 16, 120);
    label(QStringLiteral("录入时间："), 206, 16);
    m_entryTime = box(QStringLiteral("编辑框录入时间"), 280, 16, 150);
    label(QStringLiteral("姓名："), 6, 56);
    m_name = box(QStringLiteral("编辑框姓名"), 80, 56, 120);
    label(QStringLiteral("性别："), 206, 56);
    m_sex = new ComboBox(QStringLiteral("组合框性别"), this);
    m_sex->setGeometry(280, 56, 150, 28);
    m_sex->AddItem(QStringLiteral("男"));
    m_sex->AddItem(QStringLiteral("女"));
    label(QStringLiteral("年龄："), 6, 96);
    m_age = box(QStringLiteral("编辑框年龄"), 80, 96, 120);
    label(QStringLiteral("农合证号："), 206, 96);
    m_card = box(QStringLiteral("编辑框参合证号"), 280, 96, 150);
    label(QStringLiteral("住址："), 6, 136);
    m_address = box(QStringLiteral("编辑框住址"), 80, 136, 350);
    label(QStringLiteral("身份证号："), 6, 176);
    m_idNumber = box(QStringLiteral("编辑框身份证号"), 80, 176, 350);
    m_save = new QPushButton(QStringLiteral("确定保存"), this);
    NameControl(m_save, QStringLiteral("按钮确定保存"));
    m_save->setGeometry(170, 222, 100, 32);

    // Shown until filled.
    m_number->SetText(QStringLiteral("*"));
    m_entryTime->SetText(QStringLiteral("*"));
    // For show only: the database gives the member its number.
    m_number->SetInputMode(InputMode::ReadOnly);

    connect(m_save, &QPushButton::clicked, this, &SchemeMemberFormWindow::OnSaveClicked);
}

bool SchemeMemberFormWindow::Adding() const
{
    return Session().schemeMemberFormMode == FormMode::Add;
}

void SchemeMemberFormWindow::OnCreated()
{
    ConnectWindowDatabase(m_db);
    ShowNextMemberNumber();
    if (Adding()) {
        m_entryTime->SetText(FormatDateTime(Clock::Now()));
        // Only adding fixes the box to its listed entries; a modification writes the stored text
        // into it instead. With nothing preselected, the sex has to be picked before the first
        // save gets through.
        m_sex->SetType(ComboType::FixedList);
        m_sex->SetSelectedIndex(-1);
        SetCaption(QStringLiteral("参合信息录入"));
    } else if (Session().schemeMemberFormMode == FormMode::Modify) {
        SetCaption(QStringLiteral("参合信息修改"));
        LoadMember();
    }
    SetFocus(m_name);
}

void SchemeMemberFormWindow::ShowNextMemberNumber()
{
    // Only the add mode shows the forecast; a modification shows the member's own number.
    if (!Adding())
        return;
    qint64 number = 0;
    QString error;
    if (!Tables::NextSchemeMemberNumber(m_db, &number, &error)) {
        MessageBox(QStringLiteral("参合信息读取失败：") + error, Mb::Ok | Mb::Exclamation, FormTitle);
        return;
    }
    // Another computer may add a member first, so this number can differ from the one finally
    // given; it is never put into the saved record.
    m_number->SetText(Convert::ToText(number));
}

void SchemeMemberFormWindow::LoadMember()
{
    SchemeMemberRecord member;
    bool found = false;
    QString error;
    // On failure the boxes keep what they had, so the number and the entry time still show "*".
    if (!Tables::FindSchemeMember(m_db, m_memberId, &member, &found, &error)) {
        MessageBox(QStringLiteral("参合信息读取失败：") + error, Mb::Ok | Mb::Exclamation, FormTitle);
        return;
    }
    // A member deleted since it was selected leaves every box empty.
    m_number->SetText(member.ID);
    m_name->SetText(member.姓名);
    m_age->SetText(member.年龄);
    m_address->SetText(member.家庭住址);
    m_card->SetText(member.参合证号);
    m_idNumber->SetText(member.身份证号);
    m_entryTime->SetText(member.添加时间);
    m_sex->SetText(member.性别);
}

void SchemeMemberFormWindow::OnSaveClicked()
{
    if (m_name->Text().isEmpty() || m_age->Text().isEmpty() || m_card->Text().isEmpty() || m_sex->Text().isEmpty()) {
        MessageBox(QStringLiteral("姓名、性别、年龄、参合证号为必填项"), Mb::Ok | Mb::Information,
                   QStringLiteral("资料不完整，请补充"));
        return;
    }
    // The ID is left unset in both modes: a new member gets its number from the database, and an
    // update is told its member by m_memberId.
    SchemeMemberRecord member;
    member.姓名 = m_name->Text();
    member.年龄 = m_age->Text();
    member.身份证号 = m_idNumber->Text();
    member.参合证号 = m_card->Text();
    member.性别 = m_sex->Text();
    member.家庭住址 = m_address->Text();
    // Worked out again at each save, so a changed name also changes the initials; "zs" would be
    // kept as "ZS".
    member.拼音简码 = PinyinInitials(m_name->Text()).toUpper();
    // When adding, this is the time the box was filled (at opening or after the previous save),
    // not the moment of the click. When modifying, the loaded time goes back unless the box was
    // edited.
    member.添加时间 = m_entryTime->Text();

    const bool adding = Adding();
    QString error;
    const bool stored = adding ? Tables::AddSchemeMember(m_db, member, &error)
                               : Tables::UpdateSchemeMember(m_db, m_memberId, member, &error);
    if (!stored) {
        // Nothing stored: say why; the form keeps what was typed.
        MessageBox(QStringLiteral("参合信息未能保存：") + error, Mb::Ok | Mb::Exclamation, FormTitle);
        return;
    }
    if (adding) {
        // The sex box is not cleared, so the next member starts with the last one's choice.
        m_name->SetText(QString());
        m_age->SetText(QString());
        m_address->SetText(QString());
        m_idNumber->SetText(QString());
        m_card->SetText(QString());
        m_entryTime->SetText(FormatDateTime(Clock::Now()));
        MessageBox(QStringLiteral("保存成功！"), Mb::Ok | Mb::Information, FormTitle);
        ShowNextMemberNumber();
    } else {
        // The form goes away before the message shows, but the object must still exist for the
        // signal below; the roster holds it as a local until Load returns.
        Destroy();
        MessageBox(QStringLiteral("保存成功！"), Mb::Ok | Mb::Information, FormTitle);
    }
    emit memberSaved();
}
