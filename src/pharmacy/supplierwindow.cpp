/*
 * Shows the suppliers in a grid and lets the user add one by name or delete the row under the
 * cursor. The database is the source of truth: after a stored change the list is read again, and
 * m_suppliers and the grid are refilled from that one read. Deleting relies on this match, because
 * it turns the cursor row into an index in m_suppliers. Openers hear of changes through
 * suppliersChanged, and the caller slots in the session are cleared when the window closes.
 */
#include "pharmacy/supplierwindow.h"

#include "session/session.h"
#include "session/windowdb.h"
#include "tables/suppliers.h"
#include "text/text.h"
#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/layout.h"
#include "ui/messagebox.h"

#include <QPainter>
#include <QPixmap>

namespace {

// Grid columns count from 0; column 0 holds the running number.
constexpr int NameColumn = 1;
constexpr int IdColumn = 2;
// Up to this many suppliers fit without a scroll bar, so the name column takes the bar's room.
constexpr int ShortListSuppliers = 5;

// The pictures of the two buttons: a plus to add, a cross to delete.
QIcon SupplierPicture(bool add)
{
    QPixmap pixmap(28, 28);
    // A new QPixmap has undefined contents, so it is cleared first; the corners outside the disc
    // stay see-through.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colour = add ? QColor(0x2e, 0x8b, 0x3a) : QColor(0xc0, 0x30, 0x30);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    // The disc spans 1 to 27, centred on (14, 14). Both signs are drawn around that point: the
    // plus runs from 7 to 21, the cross from 9 to 19.
    p.drawEllipse(1, 1, 26, 26);
    p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
    if (add) {
        p.drawLine(14, 7, 14, 21);
        p.drawLine(7, 14, 21, 14);
    } else {
        p.drawLine(9, 9, 19, 19);
        p.drawLine(19, 9, 9, 19);
    }
    return QIcon(pixmap);
}

} // namespace

SupplierWindow::SupplierWindow(QWidget *parent) : Window(parent)
{
    SetCaption(QStringLiteral("供货商管理"));
    resize(350, 220);

    m_grid = new Grid(QStringLiteral("高级表格1"), this);
    m_grid->setGeometry(2, 2, 346, 152);
    PlaceCaption(this, QStringLiteral("供货商名称："), {6, 172, 82, 24});
    m_name = PlaceBox(this, QStringLiteral("编辑框供货商"), {88, 170, 168, 28});
    m_add = new PictureButton(QStringLiteral("超级按钮添加"), QString(), SupplierPicture(true), this);
    m_add->setGeometry(262, 164, 40, 40);
    m_add->setIconSize(QSize(28, 28));
    m_add->setToolTip(QStringLiteral("添加"));
    m_delete = new PictureButton(QStringLiteral("超级按钮删除"), QString(), SupplierPicture(false), this);
    m_delete->setGeometry(306, 164, 40, 40);
    m_delete->setIconSize(QSize(28, 28));
    m_delete->setToolTip(QStringLiteral("删除"));

    connect(m_add, &PictureButton::clicked, this, &SupplierWindow::OnAddClicked);
    connect(m_delete, &PictureButton::clicked, this, &SupplierWindow::OnDeleteClicked);
}

SupplierWindow::~SupplierWindow()
{
    ForgetCaller();
}

// The connection must be opened before the first refresh, which reads through m_db.
void SupplierWindow::OnCreated()
{
    m_grid->SetColumnCount(3);
    m_grid->SetCell(0, 0, QStringLiteral("序号"));
    m_grid->SetCell(0, NameColumn, QStringLiteral("供货商全称"));
    m_grid->SetCell(0, IdColumn, QStringLiteral("ID"));
    m_grid->SetColumnWidth(0, 30);
    m_grid->SetColumnWidth(NameColumn, 295);
    // Width 0 keeps the key column in the grid but out of sight.
    m_grid->SetColumnWidth(IdColumn, 0);
    m_grid->SetAlignment(0, 0, 0, 1, Align::Centre);
    OpenDatabase();
    RefreshSupplierList();
}

// The result of connecting is not tested here; a failure shows up in the list read that follows,
// which reports the reason.
void SupplierWindow::OpenDatabase()
{
    ConnectWindowDatabase(m_db);
}

void SupplierWindow::RefreshSupplierList()
{
    QList<SupplierRecord> suppliers;
    QString error;
    if (!Tables::ListSuppliers(m_db, &suppliers, &error)) {
        // Not an empty list: the rows shown stay as they were.
        MessageBox(QStringLiteral("无法读取供货商列表。\n原因：") + error, Mb::Ok | Mb::Exclamation,
                   QStringLiteral("提示"));
        return;
    }
    // Replaced only after a successful read, so the list and the rows on screen change together.
    m_suppliers = suppliers;
    const int count = int(suppliers.size());
    // One row more than there are suppliers, because row 0 is the heading.
    m_grid->SetRowCount(count + 1);
    // With the 30 of column 0, the columns take 341 of the grid's 346 pixels for a short list and
    // 325 for a longer one, leaving 16 more for the scroll bar.
    m_grid->SetColumnWidth(NameColumn, count <= ShortListSuppliers ? 311 : 295);
    // With no suppliers the range would run from row 1 back to row 0, so it is skipped.
    if (count > 0)
        m_grid->SetAlignment(1, NameColumn, count, NameColumn, Align::Left);
    for (int i = 1; i <= count; ++i) {
        m_grid->SetCell(i, 0, Convert::ToText(i));
        m_grid->SetCell(i, NameColumn, suppliers[i - 1].供货商全称);
        m_grid->SetCell(i, IdColumn, suppliers[i - 1].ID);
    }
}

// Refuses an empty name and one already stored; on every refusal or failure the typed text stays
// in the box.
void SupplierWindow::OnAddClicked()
{
    const QString name = m_name->Text();
    if (name.isEmpty()) {
        MessageBox(QStringLiteral("请正确填写您要添加的供货单位"), Mb::Ok | Mb::Exclamation, QStringLiteral("提示"));
        return;
    }
    // Read afresh instead of using m_suppliers, so a name stored elsewhere since the last refresh
    // also counts as a duplicate.
    QList<SupplierRecord> suppliers;
    QString error;
    if (!Tables::ListSuppliers(m_db, &suppliers, &error)) {
        // The list that could not be read is not a list without this name.
        MessageBox(QStringLiteral("供货商未能保存：") + error, Mb::Ok | Mb::Exclamation, QStringLiteral("提示"));
        return;
    }
    for (const SupplierRecord &supplier : suppliers) {
        // An exact comparison: names differing in case or spacing count as different suppliers.
        if (supplier.供货商全称 == name) {
            MessageBox(QStringLiteral("不可重复添加!"), Mb::Ok);
            return;
        }
    }
    QString reason;
    if (!Tables::AddSupplier(m_db, name, &reason)) {
        // Not stored: say why and keep the name typed.
        MessageBox(QStringLiteral("供货商未能保存：") + reason, Mb::Ok | Mb::Exclamation, QStringLiteral("提示"));
        return;
    }
    m_name->SetText(QString());
    // Sent once the row is stored, whether or not the refresh below can read the list.
    emit suppliersChanged();
    MessageBox(QStringLiteral("保存成功！"), Mb::Ok, QStringLiteral("供货商信息"));
    RefreshSupplierList();
}

void SupplierWindow::OnDeleteClicked()
{
    // The supplier of the row, as read; the hidden column only shows its key.
    const int row = m_grid->CursorRow();
    // Row 0 is the heading. With three suppliers, rows 1 to 3 go on and use indexes 0 to 2; 0 or 4
    // does nothing.
    if (row <= 0 || row > m_suppliers.size())
        return;
    QString reason;
    if (!Tables::DeleteSupplier(m_db, m_suppliers[row - 1].ID, &reason)) {
        MessageBox(QStringLiteral("删除失败：") + reason, Mb::Ok | Mb::Exclamation, QStringLiteral("提示"));
        return;
    }
    MessageBox(QStringLiteral("删除成功!"), Mb::Ok);
    RefreshSupplierList();
    emit suppliersChanged();
}

// Clears the slots before the base class ends the dialog. The destructor clears them too, for a
// window destroyed without passing through here; doing it twice is harmless.
void SupplierWindow::done(int result)
{
    ForgetCaller();
    Window::done(result);
}

void SupplierWindow::ForgetCaller()
{
    Session().supplierCallerWindow.reset();
    Session().supplierCallerUnit = 0;
}
