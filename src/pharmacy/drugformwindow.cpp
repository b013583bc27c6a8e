/*
 * Edits one dictionary drug in a form and stores it as a new record or over an existing one. The
 * session's drugFormMode decides which: OnCreated fills the boxes from m_drug only when modifying,
 * and OnSaveClicked picks the update or the add by the same setting. A successful save emits
 * drugSaved and closes the form, while a failed one leaves it open.
 */
#include "pharmacy/drugformwindow.h"

#include "session/session.h"
#include "session/windowdb.h"
#include "tables/drugs.h"
#include "text/text.h"
#include "ui/controls.h"
#include "ui/layout.h"
#include "ui/messagebox.h"

#include <QLabel>
#include <QPushButton>

DrugFormWindow::DrugFormWindow(const DrugRecord &drug, QWidget *parent) : Window(parent), m_drug(drug)
{
    SetCaption(QStringLiteral("药品字典添加和修改"));
    resize(396, 238);

    m_heading = new TransparentLabel(QStringLiteral("透明标签3"), QStringLiteral("药品信息添加"), this);
    m_heading->setGeometry(10, 6, 376, 30);
    m_heading->setAlignment(Qt::AlignCenter);
    QFont big = m_heading->font();
    big.setPointSize(14);
    big.setBold(true);
    m_heading->setFont(big);

    // Places a caption and its box. The caption is 66 wide and the box starts 68 to the right; the
    // 2 added to y centres a caption 22 high on a box 26 high. With x 4 and w 116 the box spans 72
    // to 188, clear of the second column at 196.
    auto row = [this](const QString &caption, const QString &name, int x, int y, int w) {
        PlaceCaption(this, caption, {x, y + 2, 66, 22});
        return PlaceBox(this, name, {x + 68, y, w, 26});
    };
    m_tradeName = row(QStringLiteral("商品名："), QStringLiteral("编辑框商品名"), 4, 44, 116);
    m_genericName = row(QStringLiteral("通用名："), QStringLiteral("编辑框通用名"), 4, 78, 116);
    m_approvalNumber = row(QStringLiteral("批准文号："), QStringLiteral("编辑框批准文号"), 4, 112, 116);
    m_unit = row(QStringLiteral("单 位："), QStringLiteral("编辑框单位"), 196, 44, 124);
    m_dosageForm = row(QStringLiteral("剂 型："), QStringLiteral("编辑框剂型"), 196, 78, 124);
    m_specification = row(QStringLiteral("规 格："), QStringLiteral("编辑框规格"), 196, 112, 124);
    // Spans both columns: 4 + 68 + 316 is 388, the same right edge as 196 + 68 + 124 above.
    m_maker = row(QStringLiteral("生产厂家："), QStringLiteral("编辑框厂家"), 4, 146, 316);

    m_save = new QPushButton(QStringLiteral("确定保存"), this);
    NameControl(m_save, QStringLiteral("按钮1"));
    m_save->setGeometry(96, 190, 96, 32);
    m_cancel = new QPushButton(QStringLiteral("取  消"), this);
    NameControl(m_cancel, QStringLiteral("按钮取消"));
    m_cancel->setGeometry(204, 190, 96, 32);

    // Without this, Tab would follow the order in which the boxes were made, going from 通用名 to
    // 批准文号. Each pair links a control to the one before it, so the list has to be walked from its
    // start.
    const QList<QWidget *> order{m_tradeName,     m_genericName, m_unit, m_dosageForm, m_approvalNumber,
                                 m_specification, m_maker,       m_save, m_cancel};
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(m_save, &QPushButton::clicked, this, &DrugFormWindow::OnSaveClicked);
    connect(m_cancel, &QPushButton::clicked, this, &DrugFormWindow::OnCancelClicked);
}

void DrugFormWindow::OnCreated()
{
    // The mode alone decides; in add mode the boxes stay empty.
    if (Session().drugFormMode == FormMode::Modify) {
        m_tradeName->SetText(m_drug.商品名);
        m_genericName->SetText(m_drug.通用名);
        m_specification->SetText(m_drug.规格);
        m_unit->SetText(m_drug.单位);
        m_dosageForm->SetText(m_drug.剂型);
        m_maker->SetText(m_drug.生产厂家);
        m_approvalNumber->SetText(m_drug.批准文号);
        m_heading->setText(QStringLiteral("药品信息修改"));
        SetCaption(QStringLiteral("药品信息修改"));
    } else {
        m_heading->setText(QStringLiteral("药品信息添加"));
        SetCaption(QStringLiteral("药品信息添加"));
    }
    SetFocus(m_tradeName);
}

void DrugFormWindow::OnSaveClicked()
{
    ConnectWindowDatabase(m_db);

    // Read once, so that the store and the success message go by the same mode.
    const FormMode mode = Session().drugFormMode;
    // The id is not set here: the update takes it from m_drug, and the add passes none.
    DrugRecord drug;
    drug.商品名 = m_tradeName->Text();
    drug.通用名 = m_genericName->Text();
    drug.规格 = m_specification->Text();
    drug.单位 = m_unit->Text();
    drug.剂型 = m_dosageForm->Text();
    drug.生产厂家 = m_maker->Text();
    drug.批准文号 = m_approvalNumber->Text();
    // Worked out from the typed names at each save, so the initials follow a changed name.
    drug.商品名简码 = PinyinInitials(m_tradeName->Text()).toUpper();
    drug.通用名简码 = PinyinInitials(m_genericName->Text()).toUpper();
    QString reason;
    const bool stored = mode == FormMode::Modify ? Tables::UpdateDictionaryDrug(m_db, m_drug.药品ID, drug, &reason)
                                                 : Tables::AddDictionaryDrug(m_db, drug, &reason);
    if (!stored) {
        // Not stored: say why and keep what was typed.
        MessageBox(QStringLiteral("药品信息未能保存：") + reason, Mb::Ok | Mb::Exclamation, QStringLiteral("提示"));
        return;
    }

    // Set before the signal, so a receiver already finds the form marked as saved.
    m_saved = true;
    // The opener's list is refreshed before the success message appears.
    emit drugSaved();
    MessageBox(mode == FormMode::Modify ? QStringLiteral("修改成功！") : QStringLiteral("添加成功！"), Mb::Ok);
    Destroy();
}

void DrugFormWindow::OnCancelClicked()
{
    // Closes without drugSaved, so what was typed is dropped and the opener's list is not read
    // again.
    Destroy();
}
