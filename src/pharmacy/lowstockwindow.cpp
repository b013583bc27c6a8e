/*
 * Lists the drugs that Tables::ListShortStock returns and lets the user print the list or open one
 * drug for editing. OnCreated must connect the database before SetupShortageListHeader, because
 * that call lays out the columns and then reads the rows. A refresh fills m_rows and the grid
 * together, which lets a double-click turn the cursor row back into its record. The record's drug
 * ID goes to a StockItemWindow, whose stockSaved signal runs the header setup again and so rereads
 * the list.
 */
#include "pharmacy/lowstockwindow.h"

#include "pharmacy/stockitemwindow.h"
#include "session/session.h"
#include "session/windowdb.h"
#include "tables/stock.h"
#include "text/text.h"
#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/layout.h"
#include "ui/messagebox.h"

#include <QPainter>
#include <QPixmap>

namespace {

// Entries must stay in the order of the index constants below: headings and widths come from here,
// while cells are written by those constants.
constexpr GridColumn ShortageColumns[] = {
    {"序号", 50},     {"药品名称", 203}, {"通用名", 0},     {"规格", 150},
    {"现有库存", 60}, {"单位", 50},      {"生产厂家", 210}, {"报警量", 50},
};
constexpr int NumberColumn = 0;
constexpr int NameColumn = 1;
// The hidden column carries the 药品ID, whatever its heading says.
constexpr int DrugIdColumn = 2;
constexpr int SpecificationColumn = 3;
constexpr int StockColumn = 4;
constexpr int UnitColumn = 5;
constexpr int MakerColumn = 6;
constexpr int AlertLevelColumn = 7;
// Up to this many rows fit without a scroll bar, so the name column takes the bar's room.
constexpr int ShortListRows = 20;
// 16 more than the 203 given to this column in ShortageColumns.
constexpr int ShortListNameWidth = 219;

// A printer: the picture of the print button.
QIcon PrinterPicture()
{
    QPixmap pixmap(32, 32);
    // A new QPixmap holds undefined pixels, so it is cleared before anything is painted.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x44, 0x4e, 0x5a), 1.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9.5, 3.5, 13, 9)); // paper going in
    p.setBrush(QColor(0x5b, 0x7d, 0xa8));
    // Painted after the upper sheet, so the body covers that sheet's lower edge (the sheet ends at
    // y 12.5, the body starts at 11.5).
    p.drawRoundedRect(QRectF(3.5, 11.5, 25, 11), 2, 2); // body
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8.5, 18.5, 15, 10)); // paper coming out
    p.drawLine(QPointF(11, 22), QPointF(21, 22));
    p.drawLine(QPointF(11, 25), QPointF(19, 25));
    return QIcon(pixmap);
}

} // namespace

LowStockWindow::LowStockWindow(QWidget *parent) : Window(parent)
{
    resize(800, 600);

    m_heading = new TransparentLabel(QStringLiteral("透明标签1"), QStringLiteral("药品库存报警"), this);
    m_heading->setGeometry(12, 6, 360, 42);
    QFont big = m_heading->font();
    big.setPointSize(20);
    big.setBold(true);
    m_heading->setFont(big);
    m_drugIdBox = new EditBox(QStringLiteral("编辑框药品ID"), this);
    m_drugIdBox->setGeometry(600, 14, 100, 24);
    m_drugIdBox->setVisible(false);

    m_grid = new Grid(QStringLiteral("高级表格1"), this);
    m_grid->setGeometry(4, 52, 792, 490);

    m_count = new TransparentLabel(QStringLiteral("透明标签2"), QString(), this);
    m_count->setGeometry(12, 556, 700, 28);
    m_print = new PictureButton(QStringLiteral("超级按钮3"), QString(), PrinterPicture(), this);
    m_print->setGeometry(740, 548, 44, 44);
    m_print->setIconSize(QSize(32, 32));
    m_print->setToolTip(QStringLiteral("打印"));

    connect(m_grid, &Grid::doubleClicked, this, &LowStockWindow::OnShortageListDoubleClicked);
    connect(m_print, &PictureButton::clicked, this, &LowStockWindow::OnPrintClicked);
}

LowStockWindow::~LowStockWindow() = default;

void LowStockWindow::OnCreated()
{
    SetCaption(Session().institutionName + QStringLiteral("缺药登记"));
    ConnectWindowDatabase(m_db);
    SetupShortageListHeader();
}

void LowStockWindow::SetupShortageListHeader()
{
    SetGridColumns(m_grid, ShortageColumns, MakerColumn);
    RefreshShortageList();
}

void LowStockWindow::RefreshShortageList()
{
    QList<StockRecord> rows;
    QString error;
    // A failed read returns before anything is replaced, so m_rows and the grid still match each
    // other.
    if (!Tables::ListShortStock(m_db, &rows, &error)) {
        MessageBox(QStringLiteral("库存记录读取失败。\n原因：") + error, Mb::Ok | Mb::Exclamation,
                   QStringLiteral("提示"));
        return;
    }
    m_rows = rows;
    const int count = int(rows.size());
    // Row 0 is the heading, so three drugs need four rows and stand in rows 1 to 3.
    m_grid->SetRowCount(count + 1);
    // Set on each refresh because the list can cross the limit either way: 20 drugs give width
    // 219, 21 give 203.
    m_grid->SetColumnWidth(NameColumn, count <= ShortListRows ? ShortListNameWidth : ShortageColumns[NameColumn].width);
    for (int i = 1; i <= count; ++i) {
        const StockRecord &row = rows[i - 1];
        m_grid->SetCell(i, NumberColumn, Convert::ToText(i));
        m_grid->SetCell(i, NameColumn, row.商品名);
        m_grid->SetCell(i, DrugIdColumn, row.药品ID);
        m_grid->SetCell(i, SpecificationColumn, row.规格);
        m_grid->SetCell(i, StockColumn, row.最新库存);
        m_grid->SetCell(i, UnitColumn, row.处方单位);
        m_grid->SetCell(i, MakerColumn, row.生产厂家);
        m_grid->SetCell(i, AlertLevelColumn, row.报警量);
    }
    // With no drugs the range from row 1 to row 0 would be upside down, so alignment is skipped.
    if (count > 0) {
        m_grid->SetAlignment(1, NumberColumn, count, NumberColumn, Align::Centre);
        m_grid->SetAlignment(1, StockColumn, count, UnitColumn, Align::Centre);
        m_grid->SetAlignment(1, AlertLevelColumn, count, AlertLevelColumn, Align::Centre);
    }
    m_count->setText(QStringLiteral("已有 ") + Convert::ToText(count) +
                     QStringLiteral(" 个品种库存不足，请及时补充库存。双击该药的所在行可以修改报警量。"));
}

void LowStockWindow::OnShortageListDoubleClicked()
{
    // The drug of the row, as read; the hidden column only shows its id.
    const int row = m_grid->CursorRow();
    // Row 0 is the heading, and a row past the end has no record in m_rows; both are ignored.
    if (row <= 0 || row > m_rows.size())
        return;
    m_selectedDrugId = m_rows[row - 1].药品ID;
    m_drugIdBox->SetText(m_selectedDrugId);
    if (m_selectedDrugId.isEmpty())
        return;
    // Written before the editor is built, so whatever it reads from the session already names this
    // window as caller.
    Session().stockItemCaller = StockItemCaller::LowStock;
    StockItemWindow editor(m_selectedDrugId);
    // Rebuilt at once: a drug no longer short leaves the list.
    connect(&editor, &StockItemWindow::stockSaved, this, &LowStockWindow::SetupShortageListHeader);
    // The editor is a local object, so it and its connection to this window end with this handler.
    Window::Load(&editor);
}

void LowStockWindow::OnPrintClicked()
{
    m_grid->Print();
}
