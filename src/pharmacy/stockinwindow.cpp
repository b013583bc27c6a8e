/*
 * Builds the window in which a stock-in receipt is entered, wires its controls to their handlers,
 * and loads the drug for the next receipt line. Creation opens the database and fills the supplier
 * combo; a supplier must then be selected before the drug picker opens. The picker's choice goes
 * through SetSelectedDrugId to OnSelectedDrugChanged, which reads dictionary, last stock-in line
 * and stock before it changes any box. The members m_selectedDrugId, m_drug and m_stockLevel hold
 * what was loaded, and the boxes display it. Edits to price and quantity recalculate the figures
 * that depend on them, and the remaining handlers open the neighbouring windows.
 */
#include "pharmacy/stockinwindow.h"

#include "pharmacy/dictionarydrugpickerwindow.h"
#include "pharmacy/drugdictionarywindow.h"
#include "pharmacy/stockinquerywindow.h"
#include "pharmacy/stockwindow.h"
#include "pharmacy/supplierwindow.h"
#include "session/helpwindow.h"
#include "session/session.h"
#include "session/windowdb.h"
#include "tables/drugs.h"
#include "tables/stock.h"
#include "tables/stockin.h"
#include "tables/suppliers.h"
#include "text/text.h"
#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/layout.h"
#include "ui/messagebox.h"

#include <QLabel>
#include <QPushButton>

namespace {

// Every stock-in window gets its own unit number for SessionState::supplierCallerUnit.
int g_lastUnit = 0;

// The form shows this in the drug boxes until the first drug is loaded.
const QString FormPlaceholder = QStringLiteral("555");

} // namespace

// The counter is raised before it is used, so the first window gets 1, the second 2, and the
// number of a closed window is not handed out again. That leaves 0, the member's default in the
// class, unused as a real unit.
StockInWindow::StockInWindow(QWidget *parent) : Window(parent), m_callerUnit(++g_lastUnit)
{
    // The coordinates in BuildControls are absolute and laid out for this size: the grid ends at x
    // = 4 + 1016 = 1020, and the bottom row of buttons at y = 676 + 30 = 706. A change of size
    // here means moving the controls there too.
    resize(1024, 738);
    BuildControls();
    ConnectHandlers();
    SetupKeyboard();
}

StockInWindow::~StockInWindow() = default;

// The helpers fix the heights: captions 22, boxes 26, buttons 30. To line up in one row, a box
// therefore sits 2 pixels above its caption and a button 4 above. In the first row the caption at
// 14, the box at 12 and the button at 10 all have their middle at y = 25. Keep these offsets when
// adding a row.
void StockInWindow::BuildControls()
{
    auto label = [this](const QString &text, int x, int y, int w) { return PlaceCaption(this, text, {x, y, w, 22}); };
    auto box = [this](const QString &name, int x, int y, int w, InputMode mode = InputMode::Normal) {
        return PlaceBox(this, name, {x, y, w, 26}, mode);
    };
    auto button = [this](const QString &name, const QString &caption, int x, int y, int w) {
        // The window is the button's Qt parent and deletes it, so the raw pointers kept in the
        // members need no delete.
        auto *b = new QPushButton(caption, this);
        NameControl(b, name);
        b->setGeometry(x, y, w, 30);
        return b;
    };

    // Receipt header.
    label(QStringLiteral("票据日期："), 4, 14, 74);
    m_billDate = new DateBox(QStringLiteral("日期框1"), this);
    m_billDate->setGeometry(80, 12, 120, 26);
    label(QStringLiteral("供货单位："), 206, 14, 74);
    m_supplier = new ComboBox(QStringLiteral("组合框厂家"), this);
    m_supplier->setGeometry(282, 12, 250, 26);
    m_manage = button(QStringLiteral("按钮管理"), QStringLiteral("管理"), 536, 10, 56);
    label(QStringLiteral("入库日期："), 600, 14, 74);
    m_stockInDate = new DateBox(QStringLiteral("日期框2"), this);
    m_stockInDate->setGeometry(676, 12, 120, 26);
    label(QStringLiteral("票据编号："), 802, 14, 74);
    m_billNumber = box(QStringLiteral("编辑框票据编号"), 878, 12, 136);

    // Finding the drug.
    label(QStringLiteral("药品名称："), 4, 52, 74);
    m_drugName = box(QStringLiteral("编辑框药品名称"), 80, 50, 200);
    m_find = button(QStringLiteral("按钮查找"), QStringLiteral("查 找"), 286, 48, 64);
    label(QStringLiteral("药品ID："), 356, 52, 60);
    // Read-only because the ID comes from the picker. The boxes for the dictionary data are
    // read-only for the same reason: a text typed there would not reach m_drug.
    m_id = box(QStringLiteral("编辑框ID"), 418, 50, 70, InputMode::ReadOnly);
    m_drugInfo = new QLabel(this);
    m_drugInfo->setObjectName(QStringLiteral("药品信息"));
    m_drugInfo->setGeometry(500, 52, 514, 22);

    // The drug's dictionary data.
    label(QStringLiteral("商品名："), 4, 88, 74);
    m_tradeName = box(QStringLiteral("编辑框商品名"), 80, 86, 150, InputMode::ReadOnly);
    label(QStringLiteral("通用名："), 236, 88, 60);
    m_genericName = box(QStringLiteral("编辑框通用名"), 298, 86, 150, InputMode::ReadOnly);
    label(QStringLiteral("商品名简码："), 452, 88, 86);
    m_tradeInitials = box(QStringLiteral("编辑框商品名简码"), 540, 86, 90, InputMode::ReadOnly);
    label(QStringLiteral("通用名简码："), 634, 88, 86);
    m_genericInitials = box(QStringLiteral("编辑框通用名简码"), 722, 86, 90, InputMode::ReadOnly);
    label(QStringLiteral("剂型："), 816, 88, 50);
    m_dosageForm = box(QStringLiteral("编辑框剂型"), 868, 86, 146, InputMode::ReadOnly);
    label(QStringLiteral("规格："), 4, 124, 74);
    m_specification = box(QStringLiteral("编辑框规格"), 80, 122, 150, InputMode::ReadOnly);
    label(QStringLiteral("生产厂家："), 236, 124, 60);
    m_maker = box(QStringLiteral("编辑框生产厂家"), 298, 122, 250, InputMode::ReadOnly);
    label(QStringLiteral("批准文号："), 552, 124, 76);
    m_approvalNumber = box(QStringLiteral("编辑框批准文号"), 630, 122, 182, InputMode::ReadOnly);

    // The line's own figures.
    label(QStringLiteral("库  存："), 4, 162, 74);
    // Read-only like the line total and the stock after the line: these three are loaded or
    // calculated, while price, quantity and unit remain open to correction.
    m_stock = box(QStringLiteral("编辑框库存"), 80, 160, 90, InputMode::ReadOnly);
    label(QStringLiteral("单 价："), 176, 162, 56);
    m_unitPrice = box(QStringLiteral("编辑框单价"), 234, 160, 90, InputMode::Decimal);
    label(QStringLiteral("数 量："), 330, 162, 56);
    m_quantity = box(QStringLiteral("编辑框数量"), 388, 160, 80, InputMode::Integer);
    label(QStringLiteral("单 位："), 474, 162, 56);
    m_unit = box(QStringLiteral("编辑框单位"), 532, 160, 70);
    label(QStringLiteral("合 计："), 608, 162, 56);
    m_lineTotal = box(QStringLiteral("编辑框合计"), 666, 160, 100, InputMode::ReadOnly);
    label(QStringLiteral("最新库存："), 772, 162, 76);
    m_stockAfter = box(QStringLiteral("编辑框最新库存"), 850, 160, 90, InputMode::ReadOnly);
    label(QStringLiteral("处方价："), 4, 198, 74);
    m_prescriptionPrice = box(QStringLiteral("编辑框处方价"), 80, 196, 90, InputMode::Decimal);
    label(QStringLiteral("医改价："), 176, 198, 56);
    m_reformPrice = box(QStringLiteral("编辑框医改价"), 234, 196, 90, InputMode::Decimal);
    label(QStringLiteral("批 号："), 330, 198, 56);
    m_batchNumber = box(QStringLiteral("编辑框批号"), 388, 196, 120);
    label(QStringLiteral("有效期："), 514, 198, 56);
    m_expiryDate = box(QStringLiteral("编辑框有效期"), 572, 196, 110, InputMode::DateTime);
    m_addToReceipt = button(QStringLiteral("按钮添加到票据"), QStringLiteral("添加到票据"), 692, 194, 110);
    auto *hint = new TransparentLabel(QStringLiteral("透明标签25"),
                                      QStringLiteral("*注意：有效期的格式为“20140307”八位数"), this);
    hint->setGeometry(80, 230, 420, 22);
    hint->setStyleSheet(QStringLiteral("color: #c00000;"));

    // Other windows.
    m_drugDictionary = button(QStringLiteral("按钮药品字典"), QStringLiteral("药品字典"), 600, 226, 90);
    m_stockInRecords = button(QStringLiteral("按钮入库记录"), QStringLiteral("入库记录查询"), 696, 226, 116);
    m_stockQuery = button(QStringLiteral("按钮库存查询"), QStringLiteral("库存查询"), 818, 226, 90);
    m_help = new TransparentLabel(QStringLiteral("透明标签26"), QStringLiteral("使用帮助"), this);
    m_help->setGeometry(930, 230, 80, 22);
    m_help->setStyleSheet(QStringLiteral("color: #0000c0; text-decoration: underline;"));
    m_help->setCursor(Qt::PointingHandCursor);

    // The receipt.
    m_grid = new Grid(QStringLiteral("高级表格1"), this);
    m_grid->setGeometry(4, 262, 1016, 404);
    m_total = new QLabel(this);
    m_total->setObjectName(QStringLiteral("透明标签13"));
    m_total->setGeometry(10, 680, 520, 24);
    m_save = button(QStringLiteral("按钮保存入库"), QStringLiteral("保存入库单"), 546, 676, 100);
    m_modify = button(QStringLiteral("按钮修改"), QStringLiteral("修 改"), 652, 676, 86);
    m_delete = button(QStringLiteral("按钮删除"), QStringLiteral("删 除"), 744, 676, 86);
    m_printPreview = button(QStringLiteral("按钮打印预览"), QStringLiteral("打印预览"), 836, 676, 86);
    m_print = button(QStringLiteral("按钮打印"), QStringLiteral("打 印"), 928, 676, 86);
    // This box is hidden straight away, so its place in the corner does not matter and it covers
    // nothing.
    m_rowCount = box(QStringLiteral("编辑框行数"), 0, 0, 40, InputMode::ReadOnly);
    m_rowCount->setVisible(false);

    // Only the texts are set here. m_selectedDrugId stays empty and m_drug stays nullopt, so code
    // that needs to know whether a drug is loaded must ask those members and not the boxes.
    for (EditBox *b : {m_id, m_tradeName, m_genericName, m_tradeInitials, m_genericInitials, m_approvalNumber,
                       m_specification, m_maker, m_dosageForm})
        b->SetText(FormPlaceholder);
}

// Has to run after BuildControls: until then the control pointers are null, and a Qt connect on a
// null sender makes no connection and only logs a warning. It must also run just once per window,
// since a second run would call each handler twice per signal.
void StockInWindow::ConnectHandlers()
{
    connect(m_find, &QPushButton::clicked, this, &StockInWindow::OnFindDrugClicked);
    connect(m_unitPrice, &EditBox::changed, this, &StockInWindow::OnUnitPriceChanged);
    connect(m_quantity, &EditBox::changed, this, &StockInWindow::OnQuantityChanged);
    connect(m_drugName, &EditBox::changed, this, &StockInWindow::OnDrugNameChanged);
    connect(m_batchNumber, &EditBox::changed, this, &StockInWindow::OnBatchNumberChanged);
    connect(m_expiryDate, &EditBox::changed, this, &StockInWindow::OnExpiryDateChanged);
    connect(m_addToReceipt, &QPushButton::clicked, this, &StockInWindow::OnAddToReceiptClicked);
    connect(m_delete, &QPushButton::clicked, this, &StockInWindow::OnDeleteLineClicked);
    connect(m_grid, &Grid::cursorMoved, this, &StockInWindow::OnReceiptListCursorMoved);
    connect(m_modify, &QPushButton::clicked, this, &StockInWindow::OnModifyLineClicked);
    connect(m_save, &QPushButton::clicked, this, &StockInWindow::OnSaveReceiptClicked);
    connect(m_print, &QPushButton::clicked, this, &StockInWindow::OnPrintClicked);
    connect(m_printPreview, &QPushButton::clicked, this, &StockInWindow::OnPrintPreviewClicked);
    connect(m_manage, &QPushButton::clicked, this, &StockInWindow::OnManageSuppliersClicked);
    connect(m_drugDictionary, &QPushButton::clicked, this, &StockInWindow::OnDrugDictionaryClicked);
    connect(m_stockInRecords, &QPushButton::clicked, this, &StockInWindow::OnStockInRecordsClicked);
    connect(m_stockQuery, &QPushButton::clicked, this, &StockInWindow::OnStockQueryClicked);
    // The help entry is a label styled like a link, so it is wired through leftPressed and not
    // through a button's clicked.
    connect(m_help, &TransparentLabel::leftPressed, this, &StockInWindow::OnHelpClicked);
}

void StockInWindow::OnCreated()
{
    ApplySizeRule(Session().screenIs1024x768 == 1);
    SetCaption(Session().institutionName + QStringLiteral("业务管理系统"));
    SetupReceiptListHeader();
    // Must come before FillSupplierCombo, which reads the suppliers through m_db.
    OpenDatabase();
    FillSupplierCombo();
    SetBackgroundColour(StockInWindowBackground);
    SetFocus(m_drugName);
}

void StockInWindow::OpenDatabase()
{
    ConnectWindowDatabase(m_db);
}

// Appends to whatever the combo already holds, so a caller that refills it has to clear it first.
// After a failed read the message is shown and the window stays usable.
void StockInWindow::FillSupplierCombo()
{
    QList<SupplierRecord> suppliers;
    QString error;
    if (!Tables::ListSuppliers(m_db, &suppliers, &error))
        // Otherwise the empty list would later read as "no supplier chosen".
        MessageBox(QStringLiteral("无法读取供货商列表。\n原因：") + error, Mb::Ok | Mb::Exclamation,
                   QStringLiteral("提示"));
    for (const SupplierRecord &supplier : suppliers)
        m_supplier->AddItem(supplier.供货商全称);
    // Nothing is preselected, so the user has to pick the supplier deliberately; OnFindDrugClicked
    // refuses to go on while the combo's text is empty.
    m_supplier->SetSelectedIndex(-1);
}

// The text typed as drug name is handed to the picker as it stands, even when empty. The chosen ID
// comes back through the signal and not as a return value.
void StockInWindow::OnFindDrugClicked()
{
    if (m_supplier->Text().isEmpty()) {
        MessageBox(QStringLiteral("请先选择供货单位"), Mb::Ok | Mb::Exclamation, QStringLiteral(" 温馨提示"));
        return;
    }
    DictionaryDrugPickerWindow picker(m_drugName->Text());
    // Connected before Load, because the choice is made while the picker is open; a later
    // connection would miss it. The picker is a local object and is gone when this method ends.
    connect(&picker, &DictionaryDrugPickerWindow::drugChosen, this, &StockInWindow::SetSelectedDrugId);
    Window::Load(&picker);
    // Runs whether or not a drug was chosen, so after a cancelled search the focus is on the price
    // as well.
    SetFocus(m_unitPrice);
}

// The ID is stored first because OnSelectedDrugChanged takes it from the member. There is no test
// for an unchanged ID, so choosing the same drug again reads its data afresh.
void StockInWindow::SetSelectedDrugId(const QString &drugId)
{
    m_selectedDrugId = drugId;
    m_id->SetText(drugId);
    OnSelectedDrugChanged();
}

void StockInWindow::OnSelectedDrugChanged()
{
    // A reference to the member, not a copy: ForgetDrug empties it too, so the ID must not be used
    // after that call.
    const QString &id = m_selectedDrugId;

    // All three reads come first: a drug only half loaded would go into the receipt without its names or
    // with a stock of nothing.
    DrugRecord drug;
    bool inDictionary = false;
    StockInRecord last;
    bool hasLast = false;
    StockRecord stock;
    QString error;
    // A false return means the read failed; a drug that simply was not found is reported through
    // the flags. For the stock no flag is requested, since a missing row just leaves the record's
    // fields at their defaults. The chain stops at the first failure, so the error text belongs to
    // that read.
    if (!Tables::FindDictionaryDrug(m_db, id, &drug, &inDictionary, &error) ||
        !Tables::FindLastStockIn(m_db, id, &last, &hasLast, &error) ||
        !Tables::FindStock(m_db, id, &stock, nullptr, &error)) {
        // Emptied before the failure is reported, so the previous drug's data is not left standing
        // under the newly chosen ID.
        ForgetDrug();
        ReportReadFailure(QStringLiteral("药品资料"), error);
        return;
    }

    // A drug no longer in the dictionary shows empty boxes and cannot go into the receipt.
    ShowDrug(inDictionary ? std::optional<DrugRecord>(drug) : std::nullopt);

    // The drug's last stock-in line proposes quantity, price and unit; without one the boxes keep their text.
    if (hasLast) {
        m_quantity->SetText(last.采购数量);
        m_unitPrice->SetText(last.采购单价);
        m_unit->SetText(last.单位);
    }

    m_stockLevel = stock.最新库存;
    m_stock->SetText(m_stockLevel);
    // The prescription price comes from the stock record, whereas the unit price above comes from
    // the last stock-in line.
    m_prescriptionPrice->SetText(stock.处方价);

    // Calculated last, when both the new stock level and the proposed quantity are in place. Any
    // figure worked out while the quantity was being set would still rest on the previous drug's
    // stock.
    m_stockAfter->SetText(StockAfterText());
}

// Keeps m_drug and the drug boxes in step, so change them through this method. With nullopt a
// default record supplies the empty texts.
void StockInWindow::ShowDrug(const std::optional<DrugRecord> &drug)
{
    m_drug = drug;
    const DrugRecord shown = drug.value_or(DrugRecord());
    m_tradeName->SetText(shown.商品名);
    m_genericName->SetText(shown.通用名);
    m_tradeInitials->SetText(shown.商品名简码);
    m_genericInitials->SetText(shown.通用名简码);
    m_approvalNumber->SetText(shown.批准文号);
    m_specification->SetText(shown.规格);
    m_maker->SetText(shown.生产厂家);
    m_dosageForm->SetText(shown.剂型);
    // The info line joins trade name, specification and maker with slashes. Without a drug it is
    // cleared, because joining three empty fields would leave "//" on display.
    if (drug)
        m_drugInfo->setText(shown.商品名 + QLatin1Char('/') + shown.规格 + QLatin1Char('/') + shown.生产厂家);
    else
        m_drugInfo->clear();
}

void StockInWindow::ForgetDrug()
{
    // "添加到票据" then asks for a drug, and choosing it again reloads it.
    m_selectedDrugId.clear();
    m_id->SetText(QString());
    ShowDrug(std::nullopt);
    // Without this, the next change of quantity would add to the stock of the drug just forgotten.
    // Quantity, unit price, unit, batch number and expiry date keep their texts.
    m_stockLevel.clear();
    for (EditBox *box : {m_stock, m_prescriptionPrice, m_stockAfter})
        box->SetText(QString());
}

// Adds to the level held in m_stockLevel, not to a fresh read: 120 loaded and 30 typed give 150.
// Stock posted elsewhere since the drug was loaded is not included, so treat the result as a
// preview.
QString StockInWindow::StockAfterText() const
{
    return Convert::ToText(Convert::ToNumber(m_stockLevel) + Convert::ToNumber(m_quantity->Text()));
}

void StockInWindow::OnUnitPriceChanged()
{
    m_lineTotal->SetText(ReceiptLine::TotalBoxText(ReceiptLine::Total(m_unitPrice->Text(), m_quantity->Text())));
    // The reform price follows each change of the unit price, which overwrites a value typed
    // earlier: with 3.10 entered there, changing the unit price to 2.50 makes it 2.50. A differing
    // reform price has to be entered after the unit price.
    m_reformPrice->SetText(m_unitPrice->Text());
}

// The quantity affects the line total and the stock after the line, but leaves the reform price
// alone, so a value typed there survives.
void StockInWindow::OnQuantityChanged()
{
    m_lineTotal->SetText(ReceiptLine::TotalBoxText(ReceiptLine::Total(m_unitPrice->Text(), m_quantity->Text())));
    m_stockAfter->SetText(StockAfterText());
}

void StockInWindow::OnManageSuppliersClicked()
{
    // Session state is shared by the windows, so the caller is recorded before the supplier window
    // is constructed. The code names the kind of window, and the unit tells several open stock-in
    // windows apart.
    Session().supplierCallerWindow = CallerWindowCode;
    Session().supplierCallerUnit = m_callerUnit;
    SupplierWindow suppliers;
    // The supplier list changed: the combo is filled again, with none selected.
    connect(&suppliers, &SupplierWindow::suppliersChanged, this, [this] {
        // FillSupplierCombo only appends, so without this the suppliers would be listed twice. The
        // supplier selected before is lost and must be picked again before the next drug search.
        m_supplier->Clear();
        FillSupplierCombo();
    });
    Window::Load(&suppliers);
}

// No signal is connected to the dictionary window, so a drug already loaded here keeps the data
// read earlier until it is chosen again.
void StockInWindow::OnDrugDictionaryClicked()
{
    Window::Load<DrugDictionaryWindow>();
}

void StockInWindow::OnStockInRecordsClicked()
{
    Window::Load<StockInQueryWindow>();
}

void StockInWindow::OnStockQueryClicked()
{
    Window::Load<StockWindow>();
}

void StockInWindow::OnHelpClicked()
{
    Window::Load<HelpWindow>();
}
