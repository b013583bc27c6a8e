/*
 * Lays out a grid as a prescription sheet and prints that same grid. OnCreated first puts the
 * visit number in a hidden box, from which the database lookup and the print title read it; it
 * then sizes and merges the cells, writes the texts, and last fits the row heights to them. The
 * patient's details and the fee come from the stored visit, the drug rows from the lines given to
 * the constructor.
 */
#include "clinic/prescriptionprintwindow.h"

#include "session/session.h"
#include "session/windowdb.h"
#include "tables/visits.h"
#include "text/money.h"
#include "text/text.h"
#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/messagebox.h"

#include <QPushButton>
#include <QTableView>

namespace {

// Row 0 is the title, row 1 the patient, row 2 a rule; items start at row 3 and must stop before
// the second rule at 17. That leaves 17 - 3 = 14 item rows, so MaxPrescriptionLines must not
// exceed 14.
constexpr int SheetRows = 19;
constexpr int SheetColumns = 10;
constexpr int FirstItemRow = 3;
constexpr int SecondRuleRow = 17;
constexpr int FooterRow = 18;

// 68 em dashes.
QString Rule()
{
    return QString(68, QChar(0x2014));
}

} // namespace

PrescriptionPrintWindow::PrescriptionPrintWindow(const QString &visitNumber, const QList<PrescriptionLine> &lines,
                                                 QWidget *parent)
    : Window(parent), m_givenVisitNumber(visitNumber), m_lines(lines)
{
    resize(627, 499);
    SetCaption(QStringLiteral("门诊处方打印"));
    m_visitNumberBox = new EditBox(QStringLiteral("编辑框1"), this);
    m_visitNumberBox->setGeometry(10, 10, 60, 22);
    m_visitNumberBox->setVisible(false);
    m_sheet = new Grid(QStringLiteral("高级表格1"), this);
    m_sheet->setGeometry(0, 0, 627, 499);
    m_printButton = new QPushButton(QStringLiteral("打印"), this);
    NameControl(m_printButton, QStringLiteral("按钮1"));
    m_printButton->setGeometry(627 - 66, 4, 60, 26);
    // The grid covers the whole window, so the button has to lie above it to be seen and clicked.
    m_printButton->raise();
    // A row grown for a long text is seen whole, however tall.
    m_sheet->BodyView()->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    connect(m_printButton, &QPushButton::clicked, this, &PrescriptionPrintWindow::OnPrintClicked);
}

PrescriptionPrintWindow::~PrescriptionPrintWindow() = default;

void PrescriptionPrintWindow::OnCreated()
{
    m_visitNumberBox->SetText(m_givenVisitNumber);
    LayoutSheet();
    FillSheetHeaderAndFooter();
    FillSheetItems();
    // A text put on more lines than its row holds (a long drug name) gets the height it needs.
    m_sheet->Model()->FitRowsToText();
}

// Reads the box, not the constructor's argument, so the number is there only once OnCreated has
// copied it in.
QString PrescriptionPrintWindow::visitNumber() const
{
    return m_visitNumberBox->Text();
}

void PrescriptionPrintWindow::LayoutSheet()
{
    const int last = SheetColumns - 1;
    m_sheet->SetFixedRows(0);
    m_sheet->SetColumnCount(SheetColumns);
    m_sheet->SetRowCount(SheetRows);
    m_sheet->SetFontSize(0, 0, SheetRows - 1, last, 14);
    // Every character is shown and printed: a text wider than its cell is made smaller, then put on more lines.
    m_sheet->Model()->SetFitText({0, 0, SheetRows - 1, last}, true);

    m_sheet->Merge(0, 0, 0, last);
    m_sheet->SetRowHeight(0, 50);
    m_sheet->SetCell(0, 0, Session().institutionName + QStringLiteral("门诊处方笺"));
    m_sheet->SetAlignment(0, 0, 0, 0, Align::Centre);
    // Must follow the sheet-wide size of 14 set above, which would otherwise overwrite the title's
    // 28.
    m_sheet->SetFontSize(0, 0, 0, 0, 28);
    m_sheet->SetBold(0, 0, 0, 0);

    m_sheet->Merge(1, 0, 1, last);
    m_sheet->Merge(2, 1, 2, last - 1);
    m_sheet->SetCell(2, 1, Rule());
    m_sheet->SetAlignment(1, 0, 1, last, Align::Centre);
    m_sheet->SetRowHeight(2, 20);

    // The widths add up to 615, which fits the grid's 627.
    const int widths[SheetColumns] = {65, 80, 80, 80, 35, 35, 35, 80, 80, 45};
    for (int c = 0; c < SheetColumns; ++c)
        m_sheet->SetColumnWidth(c, widths[c]);

    // Merging gives each item row three wide cells: drug in columns 1 to 3 (240), quantity in 4 to
    // 6 (105), usage in 7 to 9 (205). Texts go to the first column of each merge.
    for (int r = FirstItemRow; r < FirstItemRow + MaxPrescriptionLines; ++r) {
        m_sheet->Merge(r, 1, r, 3);
        m_sheet->Merge(r, 4, r, 6);
        m_sheet->Merge(r, 7, r, 9);
    }

    m_sheet->Merge(SecondRuleRow, 1, SecondRuleRow, last - 1);
    m_sheet->SetCell(SecondRuleRow, 1, Rule());
    m_sheet->SetAlignment(SecondRuleRow, 1, SecondRuleRow, last - 1, Align::Centre);
    m_sheet->SetRowHeight(SecondRuleRow, 2);

    m_sheet->Merge(FooterRow, 0, FooterRow, last);
    m_sheet->SetBold(2, 0, 2, last);
    m_sheet->SetBold(SecondRuleRow, 0, SecondRuleRow, last);
}

void PrescriptionPrintWindow::FillSheetHeaderAndFooter()
{
    ConnectWindowDatabase(m_db);
    VisitRecord v;
    bool found = false;
    QString error;
    // After a failed read the patient row and the footer stay unwritten, but OnCreated still goes
    // on to the drug rows.
    if (!Tables::FindVisit(m_db, visitNumber(), &v, &found, &error)) {
        MessageBox(QStringLiteral("就诊记录读取失败：") + error, Mb::Ok | Mb::Exclamation, QStringLiteral("提示"));
        return;
    }
    m_sheet->SetCell(1, 0,
                     QStringLiteral("姓名： ") + v.姓名 + QStringLiteral("     性别： ") + v.性别 +
                         QStringLiteral("     年龄： ") + v.年龄 + QStringLiteral("     就诊日期：") +
                         ShownDate(v.就诊日期));
    // The role decides which stored total is printed as the fee.
    const QString fee = IsLeader() ? v.医改价总金额 : v.总金额;
    m_sheet->SetCell(FooterRow, 0,
                     QStringLiteral("           本次就诊费用总计：") + ShownMoney(fee) +
                         QStringLiteral("元                           医生：") + Session().currentUserName);
}

void PrescriptionPrintWindow::FillSheetItems()
{
    for (int i = 1; i <= MaxPrescriptionLines && i <= m_lines.size(); ++i) {
        const PrescriptionLine &line = m_lines[i - 1];
        if (line.drugName.isEmpty() || line.specification.isEmpty())
            continue;
        const int row = i + FirstItemRow - 1;
        m_sheet->SetCell(row, 1, line.drugName + QStringLiteral("(") + line.specification + QStringLiteral(")"));
        // U+00D7 is the multiplication sign, so quantity 2 with unit 盒 reads ×2盒.
        m_sheet->SetCell(row, 4, QChar(0x00D7) + line.quantity + line.unit);
        m_sheet->SetCell(row, 7, line.usage);
    }
}

void PrescriptionPrintWindow::OnPrintClicked()
{
    m_sheet->Print(QStringLiteral("门诊处方笺 ") + visitNumber());
}
