#include "clinic/visitquerywindow.h"

#include "session/session.h"
#include "session/windowdb.h"
#include "tables/visits.h"
#include "text/money.h"
#include "text/text.h"
#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/layout.h"
#include "ui/messagebox.h"

#include <QPushButton>

namespace {

// The visit list's columns.
enum Column {
    SerialColumn = 0,
    NameColumn,
    SexColumn,
    AgeColumn,
    DateColumn,
    DiagnosisColumn,
    FeeColumn,
    ReformFeeColumn,
    ArrearsColumn,
    VisitNumberColumn,
    VisitColumnCount
};

constexpr int BoxHeight = 22;
// Up to this many visits fit without a scroll bar, so the name column takes the bar's room.
constexpr int ShortListVisits = 20;

// The arrears as the list shows them: the amount when above zero, else a blank.
QString ArrearsShown(const QString &stored)
{
    return StoredMoney(stored).FormattedAboveZero(QStringLiteral(" "));
}

// The visit list's columns; the leader sees the reform-price total in place of the fee and the arrears.
ListColumns VisitColumns(bool leader)
{
    using namespace 病历资料库;
    ListColumns c(VisitColumnCount);
    c[SerialColumn] = ListColumn::CountDown("序号", 40);
    c[NameColumn] = ListColumn::Field("姓名", 78, 姓名, Align::Left);
    c[SexColumn] = ListColumn::Field("性别", 35, 性别);
    c[AgeColumn] = ListColumn::Field("年龄", 35, 年龄);
    c[DateColumn] = ListColumn::Field("就诊时间", 72, 就诊日期).Shown(ShownDate);
    c[DiagnosisColumn] = ListColumn::Field("临床诊断", leader ? 160 : 110, 临床诊断, Align::Left);
    c[FeeColumn] = ListColumn::Field("费用", leader ? 0 : 50, 总金额, Align::Left).Shown(ShownMoney);
    c[ReformFeeColumn] = ListColumn::Field("合计", leader ? 50 : 0, 医改价总金额, Align::Left).Shown(ShownMoney);
    c[ArrearsColumn] = ListColumn::Field("欠费", leader ? 0 : 50, 欠费, Align::Left).Shown(ArrearsShown);
    c[VisitNumberColumn] = ListColumn::Field("门诊号", 0, 门诊号, Align::Left);
    return c;
}

} // namespace

VisitQueryWindow::VisitQueryWindow(QWidget *parent) : Window(parent)
{
    resize(1024, 738);
    SetCaption(QStringLiteral("门诊登记查询"));
    BuildFilterBar();

    m_list = new Grid(QStringLiteral("高级表格1"), this);
    m_list->setGeometry(2, 44, 478, 616);
    m_deleteButton = NamedButton(this, QStringLiteral("按钮删除"), QStringLiteral("删除病历"), QRect(4, 664, 96, 28));

    m_detail = new Grid(QStringLiteral("高级表格2"), this);
    m_detail->setGeometry(482, 44, 540, 6 * GridModel::DefaultRowHeight + 6);
    m_prescription = new Grid(QStringLiteral("高级表格3"), this);
    m_prescription->setGeometry(482, 200, 540, 34 + 14 * GridModel::DefaultRowHeight + 6);

    BuildBottomBar();
    ConnectHandlers();
}

VisitQueryWindow::~VisitQueryWindow() = default;

void VisitQueryWindow::BuildFilterBar()
{
    LineCaption(this, QStringLiteral("姓  名："), 6, 10, 50);
    m_nameBox = LineBox(this, QStringLiteral("编辑框姓名"), 56, 10, 90, BoxHeight);
    LineCaption(this, QStringLiteral("性别："), 152, 10, 38);
    m_sexBox = LineBox(this, QStringLiteral("编辑框性别"), 190, 10, 40, BoxHeight);
    LineCaption(this, QStringLiteral("就诊时间："), 238, 10, 62);
    m_fromDate = new DateBox(QStringLiteral("日期框1"), this);
    m_fromDate->setGeometry(300, 10, 104, BoxHeight);
    LineCaption(this, QStringLiteral("---"), 408, 10, 20);
    m_toDate = new DateBox(QStringLiteral("日期框2"), this);
    m_toDate->setGeometry(430, 10, 104, BoxHeight);
    m_arrearsFilter = new CheckBox(QStringLiteral("选择框欠款"), QStringLiteral("有欠款"), this);
    m_arrearsFilter->setGeometry(546, 10, 66, BoxHeight);
    m_bloodPressureFilter = new CheckBox(QStringLiteral("选择框高血压"), QStringLiteral("高血压"), this);
    m_bloodPressureFilter->setGeometry(614, 10, 66, BoxHeight);
    m_searchButton = NamedButton(this, QStringLiteral("按钮查找"), QStringLiteral("查找"), QRect(688, 8, 72, 27));
    m_showAllButton =
        NamedButton(this, QStringLiteral("按钮显示全部"), QStringLiteral("显示全部"), QRect(766, 8, 80, 27));
    m_printButton =
        NamedButton(this, QStringLiteral("按钮病历打印"), QStringLiteral("病历打印"), QRect(930, 8, 86, 27));

    // The shown visit and its arrears, kept where the user never sees them.
    m_visitNumberBox = LineBox(this, QStringLiteral("编辑框门诊号"), 850, 10, 36, BoxHeight);
    m_arrearsBox = LineBox(this, QStringLiteral("编辑框欠款"), 888, 10, 36, BoxHeight);
    m_visitNumberBox->setVisible(false);
    m_arrearsBox->setVisible(false);
}

void VisitQueryWindow::BuildBottomBar()
{
    constexpr int y = 702;
    // The summary runs below the delete button, the whole width of the list: its sums can be long.
    m_summary = LineCaption(this, QString(), 6, y, 478, QStringLiteral("透明标签3"));
    m_feeCaption = LineCaption(this, QStringLiteral("此次就诊费用："), 486, y, 90, QStringLiteral("透明标签7"));
    m_fee = LineCaption(this, QString(), 576, y, 72, QStringLiteral("透明标签1"));
    m_feeUnit = LineCaption(this, QStringLiteral("元"), 648, y, 16, QStringLiteral("透明标签8"));
    m_arrearsCaption = LineCaption(this, QStringLiteral("欠费："), 666, y, 40, QStringLiteral("透明标签9"));
    m_arrears = LineCaption(this, QString(), 706, y, 72, QStringLiteral("透明标签欠费"));
    m_arrearsUnit = LineCaption(this, QStringLiteral("元"), 778, y, 16, QStringLiteral("透明标签10"));
    for (TransparentLabel *money : {m_fee, m_arrears}) {
        QFont bold = money->font();
        bold.setBold(true);
        money->setFont(bold);
        money->setStyleSheet(QStringLiteral("color: #c00000;"));
    }
    m_repayBox = new CheckBox(QStringLiteral("选择框还款"), QStringLiteral("还款"), this);
    m_repayBox->setGeometry(798, y + 1, 54, BoxHeight);
    m_amountBox = LineBox(this, QStringLiteral("编辑框还款金额"), 852, y + 1, 70, BoxHeight);
    m_amountBox->SetInputMode(InputMode::Decimal);
    m_amountUnit = LineCaption(this, QStringLiteral("元"), 922, y, 16, QStringLiteral("透明标签11"));
    m_confirmButton = NamedButton(this, QStringLiteral("按钮确定"), QStringLiteral("确定"), QRect(944, y - 1, 72, 27));
    m_repayment.emplace(m_repayBox, m_amountBox, QList<QWidget *>{m_amountUnit, m_confirmButton},
                        RepaymentPanel::Titles{QStringLiteral("错误提示"), QString()});
    // Offered only once a visit with arrears is shown.
    m_repayment->Hide();
}

void VisitQueryWindow::ConnectHandlers()
{
    connect(m_searchButton, &QPushButton::clicked, this, &VisitQueryWindow::OnSearchClicked);
    connect(m_showAllButton, &QPushButton::clicked, this, &VisitQueryWindow::OnShowAllClicked);
    connect(m_printButton, &QPushButton::clicked, this, &VisitQueryWindow::OnPrintPrescriptionClicked);
    connect(m_deleteButton, &QPushButton::clicked, this, &VisitQueryWindow::OnDeleteVisitClicked);
    connect(m_list, &Grid::cursorMoved, this, &VisitQueryWindow::OnVisitListCursorMoved);
    // A click on the highlighted row shows its visit again (read afresh) as a click on any other does.
    connect(m_list, &Grid::cursorRowClicked, this, &VisitQueryWindow::OnVisitListCursorMoved);
    connect(m_list, &Grid::listTotals, this, &VisitQueryWindow::ShowSummary);
    connect(m_list, &Grid::listTotalsStale, m_summary, [this] { m_summary->setText(QString()); });
    connect(m_repayBox, &CheckBox::clicked, this, &VisitQueryWindow::OnRepayCheckBoxClicked);
    connect(m_amountBox, &EditBox::changed, this, &VisitQueryWindow::OnRepayAmountChanged);
    connect(m_confirmButton, &QPushButton::clicked, this, &VisitQueryWindow::OnConfirmRepaymentClicked);
}

void VisitQueryWindow::OnCreated()
{
    ApplySizeRule(Session().screenIs1024x768 == 1);
    if (IsLeader()) {
        // The leader sees neither the fee nor the arrears, nor takes repayments.
        for (QWidget *hidden :
             {static_cast<QWidget *>(m_feeCaption), static_cast<QWidget *>(m_fee), static_cast<QWidget *>(m_feeUnit),
              static_cast<QWidget *>(m_arrearsCaption), static_cast<QWidget *>(m_arrearsUnit),
              static_cast<QWidget *>(m_arrears), static_cast<QWidget *>(m_repayBox)})
            hidden->setVisible(false);
    }
    Session().visitQueryShowAll = ListScope::Filtered;
    OpenDatabase();
    SetDefaultStartDate();
    SetupVisitListHeader();
    SetupDetailPanel();
    SetupPrescriptionGridHeader();
    RefreshVisitList();
}

void VisitQueryWindow::OpenDatabase()
{
    // The list's record set belongs to the connection being replaced.
    m_rs.Close();
    ConnectWindowDatabase(m_db);
    m_rs.Attach(m_db);
}

void VisitQueryWindow::SetDefaultStartDate()
{
    m_fromDate->SetValue(YearStartText().date());
}

void VisitQueryWindow::SetupVisitListHeader()
{
    SetListColumns(m_list, VisitColumns(IsLeader()));
}

void VisitQueryWindow::RefreshVisitList()
{
    VisitQueryFilter filter;
    filter.name = m_nameBox->Text();
    filter.sex = m_sexBox->Text();
    filter.from = m_fromDate->date();
    filter.to = m_toDate->date();
    filter.withArrears = m_arrearsFilter->Checked();
    filter.highBloodPressure = m_bloodPressureFilter->Checked();

    ListQuery list;
    QString error;
    if (!Tables::OpenVisitQueryList(m_db, Session().visitQueryShowAll == ListScope::All, filter, &list, &m_sums,
                                    &error)) {
        MessageBox(QStringLiteral("就诊记录读取失败：") + error, Mb::Ok | Mb::Exclamation, QStringLiteral("提示"));
        return;
    }
    m_list->SetColumnWidth(NameColumn, list.FewerThan(ShortListVisits + 1) ? 76 : 60);
    // The count and the sums follow the list's first screen (ShowSummary).
    m_summary->setText(QString());
    if (!m_list->ShowList(std::move(list), VisitColumns(IsLeader())))
        return;
    SelectNewestVisit();
}

void VisitQueryWindow::ShowSummary(const ListTotals &totals)
{
    const QString count = Convert::ToText(totals.count);
    // Every listed visit adds to the sums: they are empty texts only for an empty list.
    if (IsLeader())
        m_summary->setText(QStringLiteral("共计找到： ") + count + QStringLiteral(" 人次  医疗费总计 ") +
                           totals.Sum(m_sums.reformFees).ShortText() + QStringLiteral(" 元"));
    else
        m_summary->setText(QStringLiteral("共计找到： ") + count + QStringLiteral(" 人次  医疗费总计") +
                           totals.Sum(m_sums.fees).ShortText() + QStringLiteral("元  合计欠费 ") +
                           totals.Sum(m_sums.arrears).Format() + QStringLiteral("元"));
}

void VisitQueryWindow::SelectNewestVisit()
{
    // Through the cursor, so that the row highlighted is the visit shown (OnVisitListCursorMoved shows it), as soon
    // as the list holds it. An empty list keeps the visit shown before, and no row of it is highlighted.
    m_list->SetCursorWhenListed(1);
}

void VisitQueryWindow::ShowListedVisit(const QString &visitNumber)
{
    // Shown at once, no row highlighted; its row, when the list holds it, is highlighted as soon as it is found
    // (by a statement, not by reading the rows before it).
    m_list->SetCursor(0);
    SelectVisit(visitNumber);
    (void)m_list->SelectListedRow(VisitNumberColumn, visitNumber, true);
}

void VisitQueryWindow::OnVisitListCursorMoved()
{
    // A row of the list, read: the heading, or a row the cursor has not reached yet, selects nothing.
    const std::optional<ListRow> row = m_list->CursorListRow();
    if (row)
        SelectVisit(row->Value(病历资料库::门诊号));
}

void VisitQueryWindow::SelectVisit(const QString &visitNumber)
{
    m_selectedVisitNumber = visitNumber;
    m_visitNumberBox->SetText(visitNumber);
    OnSelectedVisitChanged();
}

void VisitQueryWindow::OnSearchClicked()
{
    Session().visitQueryShowAll = ListScope::Filtered;
    RefreshVisitList();
}

void VisitQueryWindow::OnShowAllClicked()
{
    Session().visitQueryShowAll = ListScope::All;
    RefreshVisitList();
}

void VisitQueryWindow::OnDeleteVisitClicked()
{
    const std::optional<ListRow> row = m_list->CursorListRow();
    if (!row)
        return;
    // The question names the one visit that goes, and that the drugs it took stay taken.
    using namespace 病历资料库;
    const QString visitNumber = row->Value(门诊号);
    const QString question =
        QStringLiteral("确定要删除") + row->Value(姓名) + QStringLiteral("的此次门诊记录吗？\n门诊号：") + visitNumber +
        QStringLiteral("  就诊时间：") + ShownDate(row->Value(就诊日期)) + QStringLiteral("\n已发出的药品不退回库存。");
    if (MessageBox(question, Mb::OkCancel | Mb::Question, QStringLiteral("警告")) != MessageResult::Ok)
        return;
    QString error;
    if (!Tables::DeleteVisit(m_db, visitNumber, &error)) {
        MessageBox(QStringLiteral("门诊记录未能删除：") + error, Mb::Ok | Mb::Exclamation, QStringLiteral("提示"));
        return;
    }
    RefreshVisitList();
}

std::optional<StoredMoney> VisitQueryWindow::selectedArrears() const
{
    return m_shown ? std::optional<StoredMoney>(m_shown->arrears) : std::nullopt;
}
