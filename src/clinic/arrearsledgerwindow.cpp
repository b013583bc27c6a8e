/*
 * Shows the visits that owe or have repaid money in a grid and takes repayment of the selected
 * one. Creation connects the database, sets the headings and runs RefreshArrearsList, which turns
 * the filter boxes into a query and hands it to the grid; the grid later sends its totals back to
 * ShowSummary. A cursor move or click passes the row's visit number to SelectVisit, which reads
 * that visit afresh and gives it to m_repayment. Confirming stores the amount through that panel
 * and rebuilds the list. The scope, filtered or all, lives in the session, so later refreshes keep
 * the last choice.
 */
#include "clinic/arrearsledgerwindow.h"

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
#include <QSignalBlocker>

namespace {

// The enumerators are the grid's column indexes, in screen order. A new column goes before
// LedgerColumnCount, which sizes the list in LedgerColumns, and needs its own entry there.
enum Column {
    SerialColumn = 0,
    NameColumn,
    SexColumn,
    AgeColumn,
    AddressColumn,
    VisitNumberColumn,
    DateColumn,
    TotalColumn,
    ArrearsColumn,
    RepaidColumn,
    DiscountColumn,
    RepaidTimeColumn,
    DiagnosisColumn,
    PatientIdColumn,
    LedgerColumnCount
};

constexpr int BoxHeight = 22;
// Below this many visits the list needs no scroll bar, so the diagnosis takes the bar's room.
constexpr int ShortListVisits = 22;
// The low byte is red and the next one green: 255 is full red, 32896 is 128 * 256 + 128, equal
// halves of both.
constexpr quint32 ArrearsColour = 255;  // red
constexpr quint32 RepaidColour = 32896; // olive

// An amount of a cent or more, else nothing.
QString MoneyShown(const QString &stored)
{
    return StoredMoney(stored).FormattedAboveZero(QString());
}

// Text that is empty or does not parse as a date and time is shown as stored, so an odd value
// stays visible instead of turning into a blank.
QString TimeShown(const QString &stored)
{
    const QDateTime when = Convert::ToDateTime(stored);
    return stored.isEmpty() || !when.isValid() ? stored : FormatDateTime(when);
}

// Used for the headings and again with every list shown, so both follow one definition. Entries
// are set by enumerator, which keeps them right if the enum is reordered.
ListColumns LedgerColumns()
{
    using namespace 病历资料库;
    ListColumns c(LedgerColumnCount);
    c[SerialColumn] = ListColumn::CountDown("序号", 40);
    c[NameColumn] = ListColumn::Field("姓名", 70, 姓名, Align::Left);
    c[SexColumn] = ListColumn::Field("性别", 50, 性别);
    c[AgeColumn] = ListColumn::Field("年龄", 50, 年龄);
    c[AddressColumn] = ListColumn::Field("住址", 90, 住址, Align::Left);
    c[VisitNumberColumn] = ListColumn::Field("门诊号", 50, 门诊号);
    c[DateColumn] = ListColumn::Field("就诊时间", 80, 就诊日期).Shown(ShownDate);
    c[TotalColumn] = ListColumn::Field("总金额", 60, 总金额).Shown(ShownMoney);
    c[ArrearsColumn] = ListColumn::Field("欠费金额", 60, 欠费).Shown(MoneyShown).Coloured(ArrearsColour);
    c[RepaidColumn] = ListColumn::Field("还款金额", 60, 还款金额).Shown(MoneyShown).Coloured(RepaidColour);
    // Holds its place with no stored field behind it and a width of 0, so it takes no room on
    // screen.
    c[DiscountColumn] = ListColumn::Empty("优惠或报销", 0);
    c[RepaidTimeColumn] = ListColumn::Field("还款时间", 135, 还款时间).Shown(TimeShown);
    c[DiagnosisColumn] = ListColumn::Field("临床诊断", 218, 临床诊断, Align::Left);
    c[PatientIdColumn] = ListColumn::Field("患者ID", 50, 患者ID);
    return c;
}

} // namespace

// ConnectHandlers uses the pointers BuildControls sets, so it must come second. The database is
// left alone until OnCreated.
ArrearsLedgerWindow::ArrearsLedgerWindow(QWidget *parent) : Window(parent)
{
    resize(1024, 738);
    BuildControls();
    ConnectHandlers();
}

ArrearsLedgerWindow::~ArrearsLedgerWindow() = default;

// The controls get this window as parent, and Qt deletes them with it. The repayment panel comes
// last because it is built from four of them.
void ArrearsLedgerWindow::BuildControls()
{
    TransparentLabel *heading =
        LineCaption(this, QStringLiteral("电子记账明细"), 10, 6, 200, QStringLiteral("透明标签1"));
    heading->setGeometry(10, 6, 200, 30);
    QFont headingFont = heading->font();
    headingFont.setPointSize(16);
    headingFont.setBold(true);
    heading->setFont(headingFont);
    m_productTitle =
        LineCaption(this, QStringLiteral("青穗堂社区门诊管理系统"), 600, 10, 414, QStringLiteral("透明标签7"));
    m_productTitle->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // The selected visit and its arrears, kept where the user never sees them.
    m_visitNumberBox = new EditBox(QStringLiteral("编辑框门诊号"), this);
    m_visitNumberBox->setGeometry(300, 10, 40, BoxHeight);
    m_arrearsBox = new EditBox(QStringLiteral("编辑框欠款金额1"), this);
    m_arrearsBox->setGeometry(344, 10, 40, BoxHeight);
    m_visitNumberBox->setVisible(false);
    m_arrearsBox->setVisible(false);

    // One top edge for the whole filter row. Boxes run from 44 to 66 and the taller buttons,
    // starting at y - 2, from 42 to 69, so their middles are half a pixel apart.
    constexpr int y = 44;
    LineCaption(this, QStringLiteral("姓名或简码"), 8, y, 68);
    m_nameBox = new EditBox(QStringLiteral("编辑框1"), this);
    m_nameBox->setGeometry(76, y, 100, BoxHeight);
    LineCaption(this, QStringLiteral("就诊日期"), 186, y, 56);
    m_fromDate = new DateBox(QStringLiteral("日期框1"), this);
    m_fromDate->setGeometry(242, y, 104, BoxHeight);
    LineCaption(this, QStringLiteral("--"), 350, y, 16);
    m_toDate = new DateBox(QStringLiteral("日期框2"), this);
    m_toDate->setGeometry(368, y, 104, BoxHeight);
    m_arrearsFilter = new CheckBox(QStringLiteral("选择框有欠款"), QStringLiteral("有欠款"), this);
    m_arrearsFilter->setGeometry(484, y, 66, BoxHeight);
    m_repaidFilter = new CheckBox(QStringLiteral("选择框已还款"), QStringLiteral("已还款"), this);
    m_repaidFilter->setGeometry(552, y, 66, BoxHeight);
    m_searchButton = NamedButton(this, QStringLiteral("按钮查找"), QStringLiteral("查 找"), QRect(630, y - 2, 72, 27));
    m_showAllButton =
        NamedButton(this, QStringLiteral("按钮显示全部"), QStringLiteral("显示全部"), QRect(708, y - 2, 80, 27));
    m_printButton =
        NamedButton(this, QStringLiteral("按钮1"), QStringLiteral("打印欠款记录"), QRect(794, y - 2, 104, 27));

    m_list = new Grid(QStringLiteral("高级表格1"), this);
    m_list->setGeometry(2, 74, 1020, 588);

    m_summary = LineCaption(this, QString(), 8, 666, 640, QStringLiteral("透明标签5"));
    m_arrearsLine = LineCaption(this, QString(), 8, 694, 500, QStringLiteral("透明标签8"));
    m_arrearsLine->setStyleSheet(QStringLiteral("color: #c00000;"));
    m_repayBox = new CheckBox(QStringLiteral("选择框1"), QStringLiteral("还款"), this);
    m_repayBox->setGeometry(560, 696, 56, BoxHeight);
    m_amountCaption = LineCaption(this, QStringLiteral("还款金额"), 620, 694, 58, QStringLiteral("还款"));
    m_amountBox = new EditBox(QStringLiteral("编辑框还款金额"), this);
    m_amountBox->setGeometry(680, 696, 80, BoxHeight);
    m_amountBox->SetInputMode(InputMode::Decimal);
    m_confirmButton =
        NamedButton(this, QStringLiteral("按钮确定"), QStringLiteral("确定还款"), QRect(768, 693, 90, 27));
    // m_repayment is an optional because its controls do not exist before this point. The handlers
    // use it without a test, so it must be filled before any of them can run.
    m_repayment.emplace(m_repayBox, m_amountBox, QList<QWidget *>{m_amountCaption, m_confirmButton},
                        RepaymentPanel::Titles{QStringLiteral("提示"), QStringLiteral("提示！")});
    m_repayment->Hide();
}

void ArrearsLedgerWindow::ConnectHandlers()
{
    connect(m_searchButton, &QPushButton::clicked, this, &ArrearsLedgerWindow::OnSearchClicked);
    connect(m_showAllButton, &QPushButton::clicked, this, &ArrearsLedgerWindow::OnShowAllClicked);
    connect(m_printButton, &QPushButton::clicked, this, &ArrearsLedgerWindow::OnPrintListClicked);
    connect(m_arrearsFilter, &CheckBox::clicked, this, &ArrearsLedgerWindow::OnWithArrearsFilterClicked);
    connect(m_repaidFilter, &CheckBox::clicked, this, &ArrearsLedgerWindow::OnRepaidFilterClicked);
    connect(m_list, &Grid::cursorMoved, this, &ArrearsLedgerWindow::OnArrearsListCursorMoved);
    // After a refresh the highlight may already sit on the selected visit's row, and a click there
    // moves no cursor. This second signal lets such a click select the visit all the same.
    connect(m_list, &Grid::cursorRowClicked, this, &ArrearsLedgerWindow::OnArrearsListCursorMoved);
    connect(m_list, &Grid::listTotals, this, &ArrearsLedgerWindow::ShowSummary);
    // The label is the context object, so the connection ends with it. Old totals are wiped as
    // soon as the grid calls them stale, not left standing until new ones arrive.
    connect(m_list, &Grid::listTotalsStale, m_summary, [this] { m_summary->setText(QString()); });
    connect(m_repayBox, &CheckBox::clicked, this, &ArrearsLedgerWindow::OnRepayCheckBoxClicked);
    connect(m_amountBox, &EditBox::changed, this, &ArrearsLedgerWindow::OnRepayAmountChanged);
    connect(m_confirmButton, &QPushButton::clicked, this, &ArrearsLedgerWindow::OnConfirmRepaymentClicked);
}

// The connection comes first, since the record set attaches to it and the refresh queries it. The
// start date is set before the refresh so that the first list already begins with the year. The
// scope is not reset here: the first list uses whatever the session holds.
void ArrearsLedgerWindow::OnCreated()
{
    ApplySizeRule(Session().screenIs1024x768 == 1);
    m_productTitle->setText(Session().productTitle);
    ConnectWindowDatabase(m_db);
    m_rs1.Attach(m_db);
    SetCaption(Session().institutionName + QStringLiteral("业务管理系统   欠费管理"));
    m_fromDate->SetValue(YearStartText().date());
    SetupArrearsListHeader();
    RefreshArrearsList();
}

// Runs before the first query, so a failed read still leaves a grid with headings.
void ArrearsLedgerWindow::SetupArrearsListHeader()
{
    SetListColumns(m_list, LedgerColumns());
}

// Rebuilds the list from the current boxes and scope. The query also fills m_sums, which
// ShowSummary needs later. The repayment controls are not touched; callers that want them hidden
// do so first.
void ArrearsLedgerWindow::RefreshArrearsList()
{
    ArrearsLedgerFilter filter;
    filter.name = m_nameBox->Text();
    filter.from = m_fromDate->date();
    filter.to = m_toDate->date();
    filter.withArrears = m_arrearsFilter->Checked();
    filter.repaid = m_repaidFilter->Checked();
    ListQuery list;
    QString error;
    if (!Tables::OpenArrearsLedgerList(m_db, Session().arrearsLedgerShowAll == ListScope::All, filter, &list, &m_sums,
                                       &error)) {
        // The one row left is the heading. Rows of the previous query must not stay under filters
        // they do not match.
        m_list->SetRowCount(1);
        m_summary->setText(QString());
        MessageBox(QStringLiteral("欠费记录读取失败：") + error, Mb::Ok | Mb::Exclamation, QStringLiteral("提示"));
        return;
    }

    // With the diagnosis at 218 the columns add up to 1013 of the grid's 1020 pixels; at 202 they
    // come to 997 and leave 23 for the scroll bar. The count has to be asked here, before the list
    // is moved into the grid.
    m_list->SetColumnWidth(DiagnosisColumn, list.FewerThan(ShortListVisits) ? 218 : 202);
    // The count and the sums follow the list's first screen (ShowSummary).
    m_summary->setText(QString());
    if (!m_list->ShowList(std::move(list), LedgerColumns()))
        return;

    // The highlight stays with the selected visit (the one the arrears line names) or on no row, and selects
    // nothing by itself: a click on that row selects it afresh. Its row is found by a statement, not by reading
    // the rows before it.
    const QSignalBlocker quiet(m_list);
    // Row 0 is the heading. The blocker lives until the function returns, so neither cursor call
    // below reaches OnArrearsListCursorMoved, while signals sent during ShowList came earlier and
    // got through.
    m_list->SetCursor(0);
    // The result is dropped because the new filter may leave the visit out. m_selectedVisitNumber
    // is kept either way, so a later list can highlight it again.
    if (!m_selectedVisitNumber.isEmpty())
        (void)m_list->SelectListedRow(VisitNumberColumn, m_selectedVisitNumber, true);
}

// m_sums was filled when the list was opened and picks the two figures out of the totals, so both
// must belong to the same list.
void ArrearsLedgerWindow::ShowSummary(const ListTotals &totals)
{
    // The sums add the two-decimal figures shown; a sum nothing was added to stays empty.
    m_summary->setText(QStringLiteral("共为您找到：") + Convert::ToText(totals.count) +
                       QStringLiteral("条记录，  累计欠款：") + totals.Sum(m_sums.arrears).ShortText() +
                       QStringLiteral("元，  累计还款") + totals.Sum(m_sums.repaid).ShortText() +
                       QStringLiteral("元。"));
}

void ArrearsLedgerWindow::OnArrearsListCursorMoved()
{
    // A row of the list, read: the heading, or a row the cursor has not reached yet, selects nothing.
    const std::optional<ListRow> row = m_list->CursorListRow();
    // Just the number is taken from the row. The arrears offered for repayment come from a fresh
    // read, as the listed ones may be out of date.
    if (row)
        SelectVisit(row->Value(病历资料库::门诊号));
}

// The number must be stored before the call, because OnSelectedVisitChanged reads the member and
// not the box.
void ArrearsLedgerWindow::SelectVisit(const QString &visitNumber)
{
    m_selectedVisitNumber = visitNumber;
    m_visitNumberBox->SetText(visitNumber);
    OnSelectedVisitChanged();
}

// Reads the selected visit and passes it to the label, the session and the repayment panel. It
// also runs without a new selection, when a repayment finds that the arrears have changed.
void ArrearsLedgerWindow::OnSelectedVisitChanged()
{
    VisitRecord v;
    bool found = false;
    QString error;
    if (!Tables::FindVisit(m_db, m_selectedVisitNumber, &v, &found, &error)) {
        // The arrears of the visit selected before must not be repaid on this one.
        Session().arrearsLedgerSelectedPatientName.clear();
        Session().arrearsLedgerSelectedArrears.reset();
        m_arrearsBox->SetText(QString());
        m_arrearsLine->setText(QString());
        // With no visit in the panel, OnConfirmRepaymentClicked stops before storing anything.
        m_repayment->Show(std::nullopt, false);
        MessageBox(QStringLiteral("欠费记录读取失败：") + error, Mb::Ok | Mb::Exclamation, QStringLiteral("提示"));
        return;
    }
    // The label, the hidden box, the session and the panel all take their arrears from this one
    // reading, so they cannot disagree.
    const RepayableVisit visit{m_selectedVisitNumber, v.姓名, StoredMoney(v.欠费)};
    Session().arrearsLedgerSelectedPatientName = visit.patientName;
    Session().arrearsLedgerSelectedArrears = visit.arrears;
    const QString shown = visit.arrears.Formatted();
    m_arrearsBox->SetText(shown);
    // No line for arrears that come to 0.00; one that is no amount is named as stored.
    const std::optional<Money> owed = visit.arrears.Amount();
    // Arrears of 12.50 differ from Money() and show the line; 0.00 equals it and hides the line.
    // The !owed test comes first because *owed may not be read when there is no amount.
    if (!owed || *owed != Money()) {
        m_arrearsLine->setText(QStringLiteral("患者") + visit.patientName + QStringLiteral("本次就诊欠款") + shown +
                               QStringLiteral("元"));
        m_arrearsLine->setVisible(true);
    } else {
        m_arrearsLine->setVisible(false);
    }
    // Stored arrears that are no number are offered too: their repayment is refused, naming the visit.
    m_repayment->Show(visit, true);
}

// The scope must be set before the refresh, which reads it. The repayment controls are hidden
// since the new list may not hold the selected visit.
void ArrearsLedgerWindow::OnSearchClicked()
{
    Session().arrearsLedgerShowAll = ListScope::Filtered;
    HideRepayControls();
    RefreshArrearsList();
}

void ArrearsLedgerWindow::OnShowAllClicked()
{
    Session().arrearsLedgerShowAll = ListScope::All;
    HideRepayControls();
    RefreshArrearsList();
}

void ArrearsLedgerWindow::HideRepayControls()
{
    m_repayment->Hide();
}

// The two filters exclude each other, though both may be off. Each handler acts just when its own
// box is ticked, so the untick it causes starts no chain. The list changes at the next search.
void ArrearsLedgerWindow::OnWithArrearsFilterClicked()
{
    if (m_arrearsFilter->Checked())
        m_repaidFilter->setChecked(false);
}

void ArrearsLedgerWindow::OnRepaidFilterClicked()
{
    if (m_repaidFilter->Checked())
        m_arrearsFilter->setChecked(false);
}

void ArrearsLedgerWindow::OnRepayCheckBoxClicked()
{
    m_repayment->Toggle();
}

// Checks while the user types. With arrears of 50.00, the entries 3 and 30 pass, and 300 is
// reported and the whole box cleared. An amount equal to the arrears passes, so a debt can be
// repaid in full.
void ArrearsLedgerWindow::OnRepayAmountChanged()
{
    // A text that is no amount of money is not over the arrears; the repayment refuses it, saying why.
    const std::optional<Money> arrears = m_repayment->Arrears();
    const std::optional<Money> amount = m_repayment->Typed();
    if (arrears && amount && *amount > *arrears) {
        MessageBox(QStringLiteral("还款金额已超出欠款金额"), Mb::Ok, QStringLiteral("提示"));
        m_amountBox->SetText(QString());
    }
}

// Asks first, then checks the input, then stores. The name in the question comes from the session,
// where OnSelectedVisitChanged put it.
void ArrearsLedgerWindow::OnConfirmRepaymentClicked()
{
    if (MessageBox(QStringLiteral("您确定患者") + Session().arrearsLedgerSelectedPatientName +
                       QStringLiteral("要还款吗？"),
                   Mb::OkCancel, QStringLiteral("警告")) != MessageResult::Ok)
        return;
    // These cases end without a message. The panel holds no visit after a stored repayment or a
    // failed read, so a further click repays nothing until a visit is selected again.
    if (m_amountBox->Text().trimmed().isEmpty() || m_selectedVisitNumber.isEmpty() || !m_repayment->Visit())
        return;
    // Whole cents, no tolerance; and an amount of zero or below would repay nothing: each is refused, saying why.
    QString reason;
    const std::optional<Money> amount = m_repayment->Typed(&reason);
    if (amount && !amount->IsPositive())
        reason = QStringLiteral("必须大于零");
    // Typed gives the reason for a text that is no amount, and the test above gives the one for
    // zero: "0" is an amount but not positive. Past this point *amount can be read.
    if (!amount || !reason.isEmpty()) {
        MessageBox(QStringLiteral("还款金额") + reason + QStringLiteral("，请重新输入。"), Mb::Ok | Mb::Exclamation,
                   QStringLiteral("提示"));
        return;
    }
    switch (m_repayment->Store(m_db, *amount)) {
    case RepaymentPanel::Result::NotStored:
        return;
    case RepaymentPanel::Result::ArrearsChanged: {
        // Repaid meanwhile from another computer: the list and the visit read again, then the user told.
        RefreshArrearsList();
        // This read puts the new arrears into the panel, so it must come before selectedArrears
        // below. If it fails, the panel is empty and the message gets an empty figure.
        OnSelectedVisitChanged();
        const std::optional<StoredMoney> now = selectedArrears();
        m_repayment->TellArrearsChanged(*amount, now ? now->Formatted() : QString());
        return;
    }
    case RepaymentPanel::Result::Stored:
        break;
    }
    m_repayment->TellStored();
    m_amountBox->SetText(QString());
    m_arrearsBox->SetText(QString());
    m_arrearsLine->setText(QString());
    // Drops the visit from the panel, so selectedArrears returns nothing from here on.
    // m_selectedVisitNumber stays, and the refresh below can still highlight the repaid visit.
    m_repayment->Show(std::nullopt, false);
    RefreshArrearsList();
    m_rs1.Close();
}

void ArrearsLedgerWindow::OnPrintListClicked()
{
    m_list->Print(QStringLiteral("欠款记录"));
}

// Asks the panel, not the session or the hidden box, so the answer is the visit that a
// confirmation would repay.
std::optional<StoredMoney> ArrearsLedgerWindow::selectedArrears() const
{
    const std::optional<RepayableVisit> &visit = m_repayment->Visit();
    return visit ? std::optional<StoredMoney>(visit->arrears) : std::nullopt;
}
