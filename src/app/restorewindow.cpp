/*
 * Builds the dialog that replaces the clinic's data with a backup file. The chooser only fills the
 * path box; the restore step reads the box at the moment of the click, so that text alone decides
 * which file is used. The window closes after a successful restore or on cancel.
 */
#include "app/restorewindow.h"

#include "app/databasebackup.h"
#include "ui/controls.h"
#include "ui/filedialog.h"
#include "ui/messagebox.h"

#include <QLabel>
#include <QPushButton>

RestoreWindow::RestoreWindow(QWidget *parent) : Window(parent)
{
    SetCaption(QString());
    resize(470, 176);

    auto *prompt = new QLabel(QStringLiteral("请选择您要恢复的数据库文件："), this);
    prompt->setGeometry(16, 12, 300, 24);
    m_path = new EditBox(QStringLiteral("编辑框1"), this);
    m_path->setGeometry(16, 40, 342, 28);
    m_choose = new QPushButton(QStringLiteral("选择文件"), this);
    NameControl(m_choose, QStringLiteral("按钮1"));
    m_choose->setGeometry(366, 39, 88, 30);
    m_restore = new QPushButton(QStringLiteral("恢复数据"), this);
    NameControl(m_restore, QStringLiteral("按钮恢复数据"));
    m_restore->setGeometry(272, 80, 88, 30);
    m_cancel = new QPushButton(QStringLiteral("取  消"), this);
    NameControl(m_cancel, QStringLiteral("按钮2"));
    m_cancel->setGeometry(366, 80, 88, 30);

    // Labels draw their text in the WindowText role, so changing that one role colours both notes
    // and nothing else.
    QPalette warning;
    warning.setColor(QPalette::WindowText, QColor(0xb0, 0x3a, 0x2e));
    auto *note1 = new QLabel(QStringLiteral("注意：数据恢复可以挽回因为您对软件的操作不当引起的数据丢失，"), this);
    note1->setGeometry(16, 120, 440, 22);
    note1->setPalette(warning);
    auto *note2 = new QLabel(QStringLiteral("恢复后将覆盖现有数据，请谨慎操作！"), this);
    note2->setGeometry(16, 142, 440, 22);
    note2->setPalette(warning);

    connect(m_choose, &QPushButton::clicked, this, &RestoreWindow::OnChooseFileClicked);
    connect(m_restore, &QPushButton::clicked, this, &RestoreWindow::OnRestoreClicked);
    connect(m_cancel, &QPushButton::clicked, this, &RestoreWindow::OnCancelClicked);
}

void RestoreWindow::OnChooseFileClicked()
{
    FileDialog dialog;
    dialog.SetInitialDirectory(BackupFolder());
    dialog.SetFilter(QStringLiteral("*.mdb"));
    dialog.ShowOpen();
    m_path->SetText(dialog.FileName());
}

void RestoreWindow::OnRestoreClicked()
{
    QString error;
    // The path is passed on as it stands, even when empty; the refusal and its reason come from
    // RestoreDatabase, and the reason goes on the line below the heading.
    if (!RestoreDatabase(m_path->Text(), nullptr, &error)) {
        MessageBox(QStringLiteral("数据库文件恢复失败！\n") + error, Mb::Ok, QStringLiteral("提示！"));
        // Leaving here keeps the window open with the path still in the box, ready for another
        // try.
        return;
    }
    MessageBox(QStringLiteral("数据库文件恢复成功！"), Mb::Ok, QStringLiteral("提示！"));
    m_path->SetText(QString());
    Destroy();
}

void RestoreWindow::OnCancelClicked()
{
    Destroy();
}
