/*
 * Shows one earlier visit with its prescription and hands it to the reception on request. The
 * constructor builds the controls and keeps what the opener passed; OnCreated then sets up the
 * grid and reads the visit into the boxes, the grid and m_lines. The copy button packs the box
 * texts, and the prescription lines if the reception had none, into a PastVisitCopy and emits it.
 * Reading and copying both depend on the session naming the reception as caller.
 */
#include "clinic/pastvisitwindow.h"

#include "session/session.h"
#include "session/windowdb.h"
#include "tables/visits.h"
#include "text/money.h"
#include "text/text.h"
#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/layout.h"
#include "ui/messagebox.h"

#include <cmath>

namespace {

// Ties the grid's width to the cells of a prescription line: cell c of a line is grid column c -
// 1. The column table in SetupPrescriptionGridHeader has to keep the same order.
constexpr int GridColumns = PrescriptionCellsPerLine;
constexpr int BoxHeight = 24;

} // namespace

// The four values are a snapshot from the moment of opening. Lines the reception adds afterwards
// do not change m_receptionPrescriptionRows, which decides whether lines are copied.
PastVisitWindow::PastVisitWindow(const QString &visitNumber, const QString &receptionName, const QString &visitDay,
                                 int receptionPrescriptionRows, QWidget *parent)
    : Window(parent), m_visitNumber(visitNumber), m_receptionName(receptionName), m_visitDay(visitDay),
      m_receptionPrescriptionRows(receptionPrescriptionRows)
{
    resize(584, 559);

    LineCaption(this, QStringLiteral("姓名："), 8, 8, 44);
    m_name = LineBox(this, QStringLiteral("编辑框姓名"), 52, 8, 110, BoxHeight);
    LineCaption(this, QStringLiteral("门诊号："), 176, 8, 58);
    m_number = LineBox(this, QStringLiteral("编辑框门诊号"), 234, 8, 90, BoxHeight);
    LineCaption(this, QStringLiteral("就诊日期："), 338, 8, 70);
    m_date = LineBox(this, QStringLiteral("编辑框就诊日期"), 408, 8, 110, BoxHeight);

    LineCaption(this, QStringLiteral("体温："), 8, 40, 44);
    m_temperature = LineBox(this, QStringLiteral("编辑框体温"), 52, 40, 50, BoxHeight);
    LineCaption(this, QStringLiteral("℃"), 104, 40, 20);
    LineCaption(this, QStringLiteral("心率："), 136, 40, 44);
    m_heartRate = LineBox(this, QStringLiteral("编辑框心率"), 180, 40, 50, BoxHeight);
    LineCaption(this, QStringLiteral("次/分"), 232, 40, 40);
    LineCaption(this, QStringLiteral("血压："), 284, 40, 44);
    m_systolic = LineBox(this, QStringLiteral("编辑框收缩压"), 328, 40, 50, BoxHeight);
    LineCaption(this, QStringLiteral("/"), 382, 40, 10);
    m_diastolic = LineBox(this, QStringLiteral("编辑框舒张压"), 394, 40, 50, BoxHeight);
    LineCaption(this, QStringLiteral("mmHg"), 448, 40, 44);

    LineCaption(this, QStringLiteral("主诉："), 8, 72, 84);
    m_complaint = LineBox(this, QStringLiteral("编辑框主诉"), 92, 72, 484, BoxHeight);
    LineCaption(this, QStringLiteral("症状及体征："), 8, 104, 84);
    m_symptoms = LineBox(this, QStringLiteral("编辑框症状及体征"), 92, 104, 484, BoxHeight);
    LineCaption(this, QStringLiteral("初步诊断："), 8, 136, 84);
    m_diagnosis = LineBox(this, QStringLiteral("编辑框临床诊断"), 92, 136, 484, BoxHeight);

    m_fee = new TransparentLabel(QStringLiteral("透明标签12"), QString(), this);
    m_fee->setGeometry(8, 168, 420, 22);
    m_rowCount = new EditBox(QStringLiteral("编辑框行数"), this);
    m_rowCount->setVisible(false);

    m_grid = new Grid(QStringLiteral("高级表格1"), this);
    m_grid->setGeometry(4, 192, 576, 324);

    m_copyButton = new PictureButton(QStringLiteral("超级按钮1"), QStringLiteral("复制到本次就诊"), QIcon(), this);
    m_copyButton->setGeometry(430, 522, 146, 30);
    connect(m_copyButton, &PictureButton::clicked, this, &PastVisitWindow::OnCopyToReceptionClicked);
}

PastVisitWindow::~PastVisitWindow() = default;

// Looks at the session on each call, so the opener must set pastVisitCaller before OnCreated runs,
// and it must still hold when the copy button is pressed.
bool PastVisitWindow::OpenedByReception() const
{
    return Session().pastVisitCaller == PastVisitCaller::Reception;
}

// The header step comes first because it creates the rows and columns that LoadPastVisit aligns
// and fills.
void PastVisitWindow::OnCreated()
{
    if (OpenedByReception() && !m_receptionName.isEmpty())
        SetCaption(m_receptionName + QStringLiteral("  ") + m_visitDay + QStringLiteral("的就诊记录"));
    SetupPrescriptionGridHeader();
    LoadPastVisit();
}

void PastVisitWindow::SetupPrescriptionGridHeader()
{
    m_grid->SetColumnCount(GridColumns);
    // One heading row and fourteen lines make 15 rows; at 21 pixels each they need 315 of the
    // grid's 324.
    m_grid->SetRowCount(MaxPrescriptionLines + 1);
    // The hidden columns still carry their cells, so a copied line reaches the reception whole.
    const bool leader = IsLeader();
    // A width of 0 hides a column. Just one of the two total columns gets 60, depending on
    // IsLeader, so the visible widths come to 550 of 576 pixels in both cases.
    const GridColumn columns[GridColumns] = {{"药品名称", 150},
                                             {"规格", 90},
                                             {"数量", 40},
                                             {"单位", 40},
                                             {"单价", 0},
                                             {"医改价", 0},
                                             {"用法", 170},
                                             {"合计价格", leader ? 0 : 60},
                                             {"总计价格", leader ? 60 : 0},
                                             {"药品ID", 0}};
    SetGridColumns(m_grid, columns, 8);
    // All fourteen lines in view at once.
    for (int row = 0; row <= MaxPrescriptionLines; ++row)
        m_grid->SetRowHeight(row, 21);
}

// Fills the window from the stored visit. Another caller gets the connection and the aligned grid
// but no data.
void PastVisitWindow::LoadPastVisit()
{
    ConnectWindowDatabase(m_db);
    // The arguments are first row, first column, last row, last column. Starting at row 1 leaves
    // the heading as it is.
    m_grid->SetAlignment(1, 0, MaxPrescriptionLines, 1, Align::Left);
    m_grid->SetAlignment(1, 2, MaxPrescriptionLines, 3, Align::Centre);
    m_grid->SetAlignment(1, 4, MaxPrescriptionLines, 8, Align::Left);
    if (!OpenedByReception())
        return;

    VisitRecord visit;
    bool found = false;
    QString error;
    if (!Tables::FindVisit(m_db, m_visitNumber, &visit, &found, &error)) {
        MessageBox(QStringLiteral("就诊记录读取失败：") + error, Mb::Ok | Mb::Exclamation, QStringLiteral("提示"));
        return;
    }
    // A visit that does not exist is no read error and gives no message. m_lines stays empty then,
    // so a copy has no lines to take.
    if (!found)
        return;

    m_name->SetText(visit.姓名);
    m_number->SetText(visit.门诊号);
    const QDate day = Convert::ToDate(visit.就诊日期);
    m_date->SetText(day.isValid() ? FormatDate(day) : QString());
    m_temperature->SetText(visit.体温);
    m_heartRate->SetText(visit.心率);
    m_systolic->SetText(visit.收缩压);
    m_diastolic->SetText(visit.舒张压);
    m_complaint->SetText(visit.主诉);
    m_storedRowCount = visit.行数;
    m_rowCount->SetText(visit.行数);
    m_symptoms->SetText(visit.症状及体征);
    m_diagnosis->SetText(visit.临床诊断);

    // The same IsLeader switch chooses the visible total column, so the fee and the grid follow
    // one price scheme.
    const QString fee = IsLeader() ? visit.医改价总金额 : visit.总金额;
    m_fee->setText(QStringLiteral("本次治疗费用总计 ") + ShownMoney(fee) + QStringLiteral("元。 "));

    for (int r = 1; r <= MaxPrescriptionLines; ++r) {
        PrescriptionLine &line = m_lines.emplace_back();
        line.lineNo = Convert::ToText(r);
        for (int c = 1; c <= PrescriptionCellsPerLine; ++c) {
            line.SetCell(c, visit.处方(r, c));
            m_grid->SetCell(r, c - 1, visit.处方(r, c));
        }
    }
}

// Collects the texts as the boxes hold them now, then adds lines if the reception had none.
void PastVisitWindow::OnCopyToReceptionClicked()
{
    if (!OpenedByReception())
        return;
    PastVisitCopy copy;
    copy.temperature = m_temperature->Text();
    copy.heartRate = m_heartRate->Text();
    copy.systolic = m_systolic->Text();
    copy.diastolic = m_diastolic->Text();
    copy.complaint = m_complaint->Text();
    copy.symptoms = m_symptoms->Text();
    copy.diagnosis = m_diagnosis->Text();
    // True when the reception's grid had no more than its heading rows. Otherwise its lines stay
    // and just the vital signs and texts go over.
    copy.withLines = m_receptionPrescriptionRows < PrescriptionHeadingRows + 1;
    if (copy.withLines) {
        // The lines as read, not as the grid shows them. A stored count beyond the lines a visit holds (a damaged
        // row) copies those lines, no more.
        const double stored = std::trunc(Convert::ToNumber(m_storedRowCount) - PrescriptionHeadingRows);
        // The stored count includes two heading rows: 7 gives 5 lines, 1 gives -1 and so none, 40
        // gives 38 and is cut to 14. The bounds are applied to the double, so a huge number never
        // reaches the conversion to int.
        const int count = int(qBound(0.0, stored, double(m_lines.size())));
        copy.lines = m_lines.mid(0, count);
    }
    // The signal goes out before the window is closed. When the reception kept its own lines, the
    // window stays open.
    emit copyToReception(copy);
    if (copy.withLines)
        Destroy();
}
