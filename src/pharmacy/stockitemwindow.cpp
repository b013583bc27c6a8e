#include "pharmacy/stockitemwindow.h"

#include "session/session.h"
#include "session/windowdb.h"
#include "text/money.h"
#include "text/text.h"
#include "ui/colour.h"
#include "ui/controls.h"
#include "ui/messagebox.h"

#include <QLabel>
#include <QPushButton>

namespace {

constexpr quint32 ReadOnlyBoxColour = 0xF9E7DD;
constexpr quint32 DisplayTextColour = 0x312406;
constexpr quint32 EditableBoxColour = 0xFFFFFF;
constexpr int RowHeight = 24;

const QString MessageTitle = QStringLiteral("提示!");

void SetTextColour(QWidget *control, quint32 bgr)
{
    QPalette pal = control->palette();
    pal.setColor(QPalette::Text, ColourFromBgr(bgr));
    control->setPalette(pal);
}

// What the save writes for a number box: a locked box as loaded, a typed one in ASCII digits.
QString NumberBoxText(const EditBox *box)
{
    return box->isReadOnly() ? box->Text() : NormalizedNumberText(box->Text());
}

// A price box as the save writes it: a locked box as loaded, a typed price in its plain form ("-0" as 0).
QString PriceBoxText(const EditBox *box)
{
    return box->isReadOnly() ? box->Text() : PlainMoneyText(box->Text());
}

} // namespace

StockItemWindow::StockItemWindow(const QString &drugId, QWidget *parent) : Window(parent), m_openerDrugId(drugId)
{
    SetCaption(QStringLiteral("药品库存及价格修改"));
    resize(431, 243);
    SetBorderStyle(WindowBorder::Fixed);

    // Identity and names, with the time of the last stock change at the top right.
    m_drugId = AddBox(QStringLiteral("编辑框药品ID"), QStringLiteral("药品ID："), 4, 78, 8, 120, false);
    m_lastChange = AddBox(QStringLiteral("编辑框修改时间"), QStringLiteral("最后使用时间："), 206, 86, 8, 132, false);
    m_tradeName = AddBox(QStringLiteral("编辑框商品名"), QStringLiteral("商品名："), 4, 78, 36, 120, false);
    m_genericName = AddBox(QStringLiteral("编辑框通用名"), QStringLiteral("通用名："), 206, 86, 36, 132, false);
    m_tradeInitials = AddBox(QStringLiteral("编辑框商品名简码"), QStringLiteral("商品名简码："), 4, 78, 64, 120, false);
    m_genericInitials =
        AddBox(QStringLiteral("编辑框通用名简码"), QStringLiteral("通用名简码："), 206, 86, 64, 132, false);
    m_maker = AddBox(QStringLiteral("编辑框生产厂家"), QStringLiteral("生产厂家："), 4, 78, 92, 120, false);
    m_specification = AddBox(QStringLiteral("编辑框规格"), QStringLiteral("规  格："), 206, 86, 92, 132, false);

    // The three stock figures.
    m_totalIn = AddBox(QStringLiteral("编辑框累计入库"), QStringLiteral("累计入库："), 4, 68, 128, 64, false);
    m_totalOut = AddBox(QStringLiteral("编辑框累计出库"), QStringLiteral("累计出库："), 140, 70, 128, 64, false);
    m_currentStock = AddBox(QStringLiteral("编辑框现有库存"), QStringLiteral("现有库存："), 278, 70, 128, 76, true);

    // The unit and the two prices.
    m_unit = AddBox(QStringLiteral("编辑框单位"), QStringLiteral("处方单位："), 4, 68, 158, 64, true);
    m_prescriptionPrice = AddBox(QStringLiteral("编辑框处方价"), QStringLiteral("处方价："), 140, 70, 158, 64, true);
    m_reformPrice = AddBox(QStringLiteral("编辑框医改价"), QStringLiteral("医改价："), 278, 70, 158, 76, true);

    // The alert level and the buttons.
    m_alertLevel = AddBox(QStringLiteral("编辑框报警量"), QStringLiteral("库存报警量："), 4, 82, 200, 60, true);
    m_save = new QPushButton(QStringLiteral("保存修改"), this);
    NameControl(m_save, QStringLiteral("按钮保存修改"));
    m_save->setGeometry(232, 197, 92, 30);
    m_cancel = new QPushButton(QStringLiteral("取  消"), this);
    NameControl(m_cancel, QStringLiteral("按钮取消"));
    m_cancel->setGeometry(330, 197, 92, 30);

    for (EditBox *box :
         {m_totalIn, m_totalOut, m_currentStock, m_unit, m_prescriptionPrice, m_reformPrice, m_alertLevel})
        box->setAlignment(Qt::AlignCenter);

    connect(m_currentStock, &EditBox::changed, this, &StockItemWindow::OnCurrentStockChanged);
    connect(m_save, &QPushButton::clicked, this, &StockItemWindow::OnSaveChangesClicked);
    connect(m_cancel, &QPushButton::clicked, this, &StockItemWindow::OnCancelClicked);
}

StockItemWindow::~StockItemWindow() = default;

EditBox *StockItemWindow::AddBox(const QString &name, const QString &caption, int labelX, int labelWidth, int y,
                                 int boxWidth, bool editable)
{
    auto *label = new QLabel(caption, this);
    label->setGeometry(labelX, y, labelWidth, RowHeight);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *box = new EditBox(name, this);
    box->setGeometry(labelX + labelWidth, y, boxWidth, RowHeight);
    if (editable) {
        box->SetBorderStyle(BoxBorder::Entry);
        box->SetBackgroundColour(EditableBoxColour);
        SetTextColour(box, 0);
    } else {
        LockBox(box);
        SetTextColour(box, DisplayTextColour);
    }
    return box;
}

void StockItemWindow::LockBox(EditBox *box)
{
    box->SetInputMode(InputMode::ReadOnly);
    box->SetBorderStyle(BoxBorder::Display);
    box->SetBackgroundColour(ReadOnlyBoxColour);
    box->setFocusPolicy(Qt::NoFocus);
}

void StockItemWindow::OnCreated()
{
    ConnectWindowDatabase(m_db);
    LoadStockItem();
}

void StockItemWindow::LoadStockItem()
{
    if (Session().stockItemCaller == StockItemCaller::Reception) {
        // The reception shows the reform price to the leader alone.
        if (!IsLeader())
            m_reformPrice->SetInputMode(InputMode::Password);
    } else if (Session().stockItemCaller == StockItemCaller::LowStock) {
        for (EditBox *box : {m_currentStock, m_unit, m_prescriptionPrice, m_reformPrice})
            LockBox(box);
        SetCaption(QStringLiteral("缺药登记报警量修改"));
    }

    StockRecord row;
    bool found = false;
    QString error;
    if (!Tables::FindStock(m_db, m_openerDrugId, &row, &found, &error)) {
        // Saving boxes that were never filled would wipe the row: the window does not open.
        MessageBox(QStringLiteral("库存记录读取失败，无法修改。\n原因：") + error, Mb::Ok | Mb::Exclamation,
                   MessageTitle);
        Destroy();
        return;
    }
    m_tradeName->SetText(row.商品名);
    m_genericName->SetText(row.通用名);
    m_tradeInitials->SetText(row.商品名简码);
    m_genericInitials->SetText(row.通用名简码);
    m_lastChange->SetText(row.修改时间);
    m_drugIdLoaded = row.药品ID;
    m_drugId->SetText(row.药品ID);
    m_maker->SetText(row.生产厂家);
    m_specification->SetText(row.规格);
    // 累计入库 first: writing the current stock derives 累计出库 from it, replacing the stored value.
    m_totalIn->SetText(row.累计入库);
    m_totalOut->SetText(row.累计出库);
    m_currentStock->SetText(row.最新库存);
    m_unit->SetText(row.处方单位);
    m_prescriptionPrice->SetText(row.处方价);
    m_reformPrice->SetText(row.医改价);
    m_alertLevel->SetText(row.报警量);
    // Long names show from their start.
    for (EditBox *box : {m_tradeName, m_genericName, m_maker, m_specification})
        box->SetSelectionStart(0);
}

void StockItemWindow::OnCurrentStockChanged()
{
    m_totalOut->SetText(
        Convert::ToText(Convert::ToNumber(m_totalIn->Text()) - Convert::ToNumber(m_currentStock->Text())));
}

bool StockItemWindow::CheckNumberBox(EditBox *box, const QString &caption, bool mayBeNegative)
{
    // A locked box goes back as it was loaded: the user could not correct it.
    if (box->isReadOnly())
        return true;
    const QString text = box->Text();
    if (text.trimmed().isEmpty() ||
        (NumberFitsColumn(text, ExactNumberDigits) && (mayBeNegative || IsNonNegativeNumberText(text))))
        return true;
    const QString why = !IsNumberText(text) ? QStringLiteral("必须填写数字，请更正后再保存。")
                        : !NumberFitsColumn(text, ExactNumberDigits) ? QStringLiteral("的数值太大，请更正后再保存。")
                                                                     : QStringLiteral("不能为负数，请更正后再保存。");
    MessageBox(caption + why, Mb::Ok | Mb::Exclamation, MessageTitle);
    SetFocus(box);
    return false;
}

bool StockItemWindow::CheckPriceBox(EditBox *box, const QString &caption)
{
    if (box->isReadOnly())
        return true;
    // The reception charges by these prices: a blank one would leave every line of the drug without an amount.
    const MoneyResult price = Money::ParsePrice(box->Text());
    if (price)
        return true;
    const QString why = price.Problem() == MoneyProblem::NoNumber ? QStringLiteral("必须填写数字") : price.Reason();
    MessageBox(caption + why + QStringLiteral("，请更正后再保存。"), Mb::Ok | Mb::Exclamation, MessageTitle);
    SetFocus(box);
    return false;
}

void StockItemWindow::OnSaveChangesClicked()
{
    // The stock may stand below zero (more was dispensed than was booked in); a price or an alert level not.
    if (!CheckNumberBox(m_currentStock, QStringLiteral("现有库存"), true) ||
        !CheckPriceBox(m_prescriptionPrice, QStringLiteral("处方价")) ||
        !CheckPriceBox(m_reformPrice, QStringLiteral("医改价")) ||
        !CheckNumberBox(m_alertLevel, QStringLiteral("库存报警量"), false))
        return;

    StockRecord row;
    row.药品ID = m_drugIdLoaded;
    row.商品名 = m_tradeName->Text();
    row.通用名 = m_genericName->Text();
    row.商品名简码 = m_tradeInitials->Text();
    row.通用名简码 = m_genericInitials->Text();
    row.规格 = m_specification->Text();
    row.生产厂家 = m_maker->Text();
    row.修改时间 = m_lastChange->Text();
    row.累计入库 = m_totalIn->Text();
    row.累计出库 = m_totalOut->Text();
    row.最新库存 = NumberBoxText(m_currentStock);
    row.处方单位 = m_unit->Text();
    row.处方价 = PriceBoxText(m_prescriptionPrice);
    row.医改价 = PriceBoxText(m_reformPrice);
    row.报警量 = NumberBoxText(m_alertLevel);

    QString error;
    if (!Tables::SaveStockItem(m_db, row, &error)) {
        MessageBox(QStringLiteral("修改未能保存，库存记录没有改动。\n原因：") + error, Mb::Ok | Mb::Exclamation,
                   MessageTitle);
        return;
    }
    MessageBox(QStringLiteral("修改成功!"), Mb::Ok | Mb::Exclamation, MessageTitle);
    Destroy();
    emit stockSaved(row);
}

void StockItemWindow::OnCancelClicked()
{
    Destroy();
}
